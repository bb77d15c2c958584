// DosQuerySysState from /proc: one process record per process with a thread
// record per task. Processes that end while /proc is read are left out.

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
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

// The parent's id from /proc/<pid>/stat; the command name in parentheses may
// hold blanks and parentheses itself, so the fields start after the last ')'.
[[nodiscard]] bool ReadParent(ULONG pid, ULONG* ppid)
{
  std::string path = "/proc/" + std::to_string(pid) + "/stat";
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return false;
  char buffer[1024];
  ssize_t n = read(fd, buffer, sizeof buffer - 1);
  (void)close(fd);
  if (n <= 0)
    return false;
  buffer[n] = '\0';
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

}  // namespace
}  // namespace os2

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
