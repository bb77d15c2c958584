// DosQuerySysState from /proc: one process record per process with a thread
// record per task. Processes that end while /proc is read are left out.
// LxQueryTaskCounts: the same counts from the cheapest source.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "errors.h"
#include "os2/dosmisc.h"

namespace os2 {
namespace {

struct DirCloser {
  void operator()(DIR* d) const { (void)closedir(d); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

struct ProcessState {
  ULONG pid = 0;
  ULONG ppid = 0;
  std::vector<ULONG> tids;
};

[[nodiscard]] bool ParseNumber(const char* s, ULONG* value)
{
  if (*s < '0' || *s > '9')
    return false;
  char* end = nullptr;
  unsigned long v = std::strtoul(s, &end, 10);
  if (*end != '\0' || v > 0xFFFFFFFFul)
    return false;
  *value = static_cast<ULONG>(v);
  return true;
}

// The start of a small file of /proc, zero-terminated; false when it cannot
// be read (its process has ended).
template <size_t N>
[[nodiscard]] bool ReadProcFile(const std::string& path, char (&buffer)[N])
{
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return false;
  ssize_t n = read(fd, buffer, N - 1);
  (void)close(fd);
  if (n <= 0)
    return false;
  buffer[n] = '\0';
  return true;
}

[[nodiscard]] std::string StatPath(ULONG pid)
{
  return "/proc/" + std::to_string(pid) + "/stat";
}

// The parent's id from /proc/<pid>/stat; the command name in parentheses may
// hold blanks and parentheses itself, so the fields start after the last ')'.
[[nodiscard]] bool ReadParent(ULONG pid, ULONG* ppid)
{
  char buffer[1024];
  if (!ReadProcFile(StatPath(pid), buffer))
    return false;
  char* paren = std::strrchr(buffer, ')');
  if (paren == nullptr)
    return false;
  char state = 0;
  unsigned long parent = 0;
  if (std::sscanf(paren + 1, " %c %lu", &state, &parent) != 2)
    return false;
  *ppid = static_cast<ULONG>(parent);
  return true;
}

[[nodiscard]] std::vector<ULONG> ReadTasks(ULONG pid)
{
  std::vector<ULONG> tids;
  std::string path = "/proc/" + std::to_string(pid) + "/task";
  DirHandle d(opendir(path.c_str()));
  if (!d)
    return tids;
  while (dirent* e = readdir(d.get())) {
    ULONG tid = 0;
    if (ParseNumber(e->d_name, &tid))
      tids.push_back(tid);
  }
  return tids;
}

[[nodiscard]] APIRET ReadProcesses(std::vector<ProcessState>* out)
{
  DirHandle d(opendir("/proc"));
  if (!d)
    return ApiretFromErrno(errno);
  while (dirent* e = readdir(d.get())) {
    ProcessState p;
    if (!ParseNumber(e->d_name, &p.pid) || !ReadParent(p.pid, &p.ppid))
      continue;
    p.tids = ReadTasks(p.pid);
    out->push_back(std::move(p));
  }
  return NO_ERROR;
}

// The inode of the first PID namespace, fixed by the kernel: there the
// thread total of /proc/loadavg counts exactly the tasks /proc lists.
constexpr ino_t InitialPidNamespace = 0xEFFFFFFCu;

[[nodiscard]] bool InInitialPidNamespace()
{
  // A process never changes its own PID namespace (only its children's), so
  // the answer holds for as long as the process id does; a forked child asks
  // again.
  static std::atomic<pid_t> askedBy{0};
  static std::atomic<bool> answer{false};
  const pid_t self = getpid();
  if (askedBy.load() == self)
    return answer.load();
  struct stat st {};
  const bool initial = stat("/proc/self/ns/pid", &st) == 0 && st.st_ino == InitialPidNamespace;
  answer.store(initial);
  askedBy.store(self);
  return initial;
}

// The kernel's count of threads, the total after the '/' of /proc/loadavg,
// and the last process id it gave out, the field after it.
[[nodiscard]] bool ReadThreadTotal(ULONG* threads, ULONG* lastPid)
{
  char buffer[128];
  if (!ReadProcFile("/proc/loadavg", buffer))
    return false;
  const char* slash = std::strchr(buffer, '/');
  unsigned long total = 0, last = 0;
  if (slash == nullptr || std::sscanf(slash + 1, "%lu %lu", &total, &last) != 2 || total > 0xFFFFFFFFul ||
      last > 0xFFFFFFFFul)
    return false;
  *threads = static_cast<ULONG>(total);
  *lastPid = static_cast<ULONG>(last);
  return true;
}

// The last count of processes, with the thread total and last process id
// it was counted at: while neither has changed, no task has started (each
// takes a new id) and none has ended (the total would have dropped), so the
// count still holds without listing /proc again.
struct CountedProcesses {
  std::mutex mutex;
  bool known = false;
  ULONG threads = 0;
  ULONG lastPid = 0;
  ULONG processes = 0;
};

CountedProcesses& Counted()
{
  static CountedProcesses counted;
  return counted;
}

// The thread count of one process, field 20 of /proc/<pid>/stat; 0 when it
// has ended.
[[nodiscard]] ULONG ReadThreadCount(ULONG pid)
{
  char buffer[1024];
  if (!ReadProcFile(StatPath(pid), buffer))
    return 0;
  const char* at = std::strrchr(buffer, ')');
  if (at == nullptr)
    return 0;
  // After the name come the fields from 3 (the state) on, each after a
  // blank.
  for (int field = 3; field <= 20 && at != nullptr; field++)
    at = std::strchr(at + 1, ' ');
  unsigned long count = 0;
  if (at == nullptr || std::sscanf(at, " %lu", &count) != 1)
    return 0;
  return static_cast<ULONG>(count);
}

}  // namespace
}  // namespace os2

APIRET LxQueryTaskCounts(ULONG* processes, ULONG* threads)
{
  if (processes == nullptr || threads == nullptr)
    return ERROR_INVALID_PARAMETER;
  *processes = 0;
  *threads = 0;
  // In another PID namespace the kernel's total counts tasks that /proc does
  // not list; there each process tells its own count.
  ULONG lastPid = 0;
  const bool total = os2::InInitialPidNamespace() && os2::ReadThreadTotal(threads, &lastPid);
  os2::CountedProcesses& counted = os2::Counted();
  std::lock_guard<std::mutex> lock(counted.mutex);
  if (total && counted.known && counted.threads == *threads && counted.lastPid == lastPid) {
    *processes = counted.processes;
    return NO_ERROR;
  }
  os2::DirHandle d(opendir("/proc"));
  if (!d)
    return os2::ApiretFromErrno(errno);
  ULONG count = 0, tasks = 0;
  while (dirent* e = readdir(d.get())) {
    ULONG pid = 0;
    if (!os2::ParseNumber(e->d_name, &pid))
      continue;
    count++;
    if (!total)
      tasks += os2::ReadThreadCount(pid);
  }
  *processes = count;
  if (!total)
    *threads = tasks;
  counted.known = total;
  counted.threads = *threads;
  counted.lastPid = lastPid;
  counted.processes = count;
  return NO_ERROR;
}

APIRET DosQuerySysState(ULONG entityList, ULONG entityLevel, PID pid, TID tid, PVOID buffer, ULONG cbBuffer)
{
  (void)entityLevel;
  if (buffer == nullptr || pid != 0 || tid != 0 || (entityList & ~static_cast<ULONG>(QS_PROCESS | QS_THREAD)) != 0)
    return ERROR_INVALID_PARAMETER;
  std::vector<os2::ProcessState> processes;
  APIRET rc = os2::ReadProcesses(&processes);
  if (rc != NO_ERROR)
    return rc;

  size_t need = sizeof(QSPTRREC) + sizeof(QSGREC) + sizeof(ULONG);
  for (const os2::ProcessState& p : processes)
    need += sizeof(QSPREC) + p.tids.size() * sizeof(QSTREC);
  if (need > cbBuffer)
    return ERROR_BUFFER_OVERFLOW;

  std::memset(buffer, 0, need);
  char* base = static_cast<char*>(buffer);
  auto* pointers = reinterpret_cast<PQSPTRREC>(base);
  auto* global = reinterpret_cast<PQSGREC>(base + sizeof(QSPTRREC));
  char* at = base + sizeof(QSPTRREC) + sizeof(QSGREC);
  pointers->pGlobalRec = global;
  pointers->pProcRec = reinterpret_cast<PQSPREC>(at);
  ULONG threads = 0;
  for (const os2::ProcessState& p : processes) {
    auto* rec = reinterpret_cast<PQSPREC>(at);
    rec->RecType = QS_PROCREC_TYPE;
    rec->pid = p.pid;
    rec->ppid = p.ppid;
    rec->cTCB = static_cast<ULONG>(p.tids.size());
    at += sizeof(QSPREC);
    rec->pThrdRec = reinterpret_cast<PQSTREC>(at);
    if ((entityList & QS_THREAD) != 0) {
      ULONG slot = 0;
      for (ULONG t : p.tids) {
        auto* trec = reinterpret_cast<PQSTREC>(at);
        trec->RecType = 0x100;
        trec->tid = t;
        trec->slot = ++slot;
        at += sizeof(QSTREC);
      }
    } else {
      at += p.tids.size() * sizeof(QSTREC);
    }
    threads += rec->cTCB;
  }
  global->cThrds = threads;
  // The ULONG at the end, left zero, is the type that ends the chain.
  return NO_ERROR;
}
