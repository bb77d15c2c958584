// Named pipes of the \PIPE\ name space over kernel pipes.
//
// Index:
//   1. The name table
//   2. The "waits for input" state
//   3. Creating, connecting and opening
//   4. Handle state and peeking
//   5. Pipe semaphores
//
// A name lives from DosCreateNPipe until its client end has been opened
// (one instance) or its server end is closed. Both ends are created at once
// with pipe2(O_CLOEXEC); the client end waits in the table for DosOpen.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "ascii.h"
#include "errors.h"
#include "handles.h"
#include "os2/dosfile.h"
#include "os2/dosproc.h"
#include "paths.h"
#include "process.h"

namespace os2 {
namespace {

// --- 1. The name table ---------------------------------------------------------------

struct PipeName {
  // A weak pointer, so the table does not keep the server end open: once the last owner lets go it
  // expires, and prune takes that as the sign to drop the name.
  std::weak_ptr<OpenFile> server;
  UniqueFd client;         // until DosOpen takes it
  ULONG clientAccess = 0;  // OPEN_ACCESS_WRITEONLY or OPEN_ACCESS_READONLY
  // The name remains in the table after the open, so a second open or a second DosCreateNPipe
  // answers ERROR_PIPE_BUSY until the server end is gone.
  bool opened = false;
};

// Identifies a kernel pipe by what fstat reports. Both ends, and the copies a child inherits, give
// the same pair, so a group noted for one end is found from the other.
struct PipeKey {
  dev_t dev;
  ino_t ino;
  bool operator<(const PipeKey& o) const { return dev != o.dev ? dev < o.dev : ino < o.ino; }
};

struct Attachment {
  std::weak_ptr<OpenFile> end;
  ULONG key = 0;
  bool server = false;
};

class PipeTable
{
public:
  // Guards the three maps and the entries in them. IsServerEnd and prune take no lock themselves,
  // so their callers must hold it.
  std::mutex mutex;
  std::condition_variable connected;
  std::map<std::string, PipeName> names;      // upper-cased names
  std::map<PipeKey, std::set<pid_t>> groups;  // children given an end of a pipe
  std::map<HSEM, std::vector<Attachment>> semaphores;

  // Names whose server end is closed are gone.
  void prune()
  {
    for (auto it = names.begin(); it != names.end();)
      it = it->second.server.expired() ? names.erase(it) : std::next(it);
  }
};

PipeTable& Pipes()
{
  static PipeTable* table = new PipeTable();
  return *table;
}

// Both separators and either letter case lead to one key: "/pipe/Log" becomes "\PIPE\LOG".
// Creating and opening must both go through it, or one name could miss the other.
[[nodiscard]] std::string NameKey(const char* name)
{
  std::string key = AsciiUpperCase(name);
  std::replace(key.begin(), key.end(), '/', '\\');
  return key;
}

// Works from the descriptor and not from the name table, so unnamed pipes pass too. A null
// pointer, a failed fstat or anything but a FIFO gives false and leaves the key untouched.
[[nodiscard]] bool PipeOf(const std::shared_ptr<OpenFile>& f, PipeKey* key)
{
  struct stat st {};
  if (!f || fstat(f->fd.get(), &st) != 0 || !S_ISFIFO(st.st_mode))
    return false;
  *key = PipeKey{st.st_dev, st.st_ino};
  return true;
}

// Finds the name whose server end is this very object. f must not be null: an expired entry also
// locks to null and would match. With false, as for a client end, waitingForClient keeps its old
// value.
[[nodiscard]] bool IsServerEnd(PipeTable& t, const std::shared_ptr<OpenFile>& f, bool* waitingForClient)
{
  for (auto& [name, entry] : t.names) {
    if (entry.server.lock() == f) {
      *waitingForClient = !entry.opened;
      return true;
    }
  }
  return false;
}

}  // namespace

bool IsPipeName(const char* name)
{
  return name != nullptr && std::strlen(name) > 6 && IsSeparator(name[0]) &&
         EqualsIgnoringAsciiCase(std::string_view(name + 1, 4), "PIPE") && IsSeparator(name[5]);
}

APIRET OpenPipeClient(const char* name, ULONG openMode, PHFILE phf, PULONG action)
{
  PipeTable& t = Pipes();
  std::lock_guard<std::mutex> lock(t.mutex);
  t.prune();
  auto it = t.names.find(NameKey(name));
  if (it == t.names.end())
    return ERROR_PATH_NOT_FOUND;
  PipeName& entry = it->second;
  if (entry.opened)
    return ERROR_PIPE_BUSY;
  // A kernel pipe carries data one way: the client's access must be the one
  // its end allows.
  if ((openMode & 0x7) != entry.clientAccess)
    return ERROR_ACCESS_DENIED;
  APIRET rc = AdoptDescriptor(std::move(entry.client), entry.clientAccess, phf);
  if (rc != NO_ERROR)
    return rc;
  entry.opened = true;
  if (action != nullptr)
    *action = FILE_EXISTED;
  t.connected.notify_all();
  return NO_ERROR;
}

void NoteChildOfPipe(dev_t dev, ino_t ino, pid_t group)
{
  PipeTable& t = Pipes();
  std::lock_guard<std::mutex> lock(t.mutex);
  // Groups that no longer exist are forgotten here, so the table stays small.
  for (auto it = t.groups.begin(); it != t.groups.end();) {
    // Signal 0 to a negative number asks whether that process group exists. ESRCH alone means it
    // is gone; a refusal such as EPERM still proves that it is there, so the group is kept.
    for (auto g = it->second.begin(); g != it->second.end();)
      g = (kill(-*g, 0) != 0 && errno == ESRCH) ? it->second.erase(g) : std::next(g);
    it = it->second.empty() ? t.groups.erase(it) : std::next(it);
  }
  t.groups[PipeKey{dev, ino}].insert(group);
}

namespace {

// --- 2. The "waits for input" state --------------------------------------------------

[[nodiscard]] std::string ReadSmallFile(const std::string& path)
{
  std::ifstream in(path);
  std::string text;
  std::getline(in, text);
  return text;
}

[[nodiscard]] pid_t GroupOf(const std::string& pid)
{
  std::string stat = ReadSmallFile("/proc/" + pid + "/stat");
  // The command name stands in parentheses and may itself hold spaces and parentheses, so the last
  // ')' is the one that ends it: "42 (a) b) S 1 40" gives state S, parent 1 and group 40.
  size_t paren = stat.rfind(')');
  if (paren == std::string::npos)
    return -1;
  // After the name: state, parent, group.
  char state = 0;
  long parent = 0;
  long group = -1;
  if (std::sscanf(stat.c_str() + paren + 1, " %c %ld %ld", &state, &parent, &group) != 3)
    return -1;
  return static_cast<pid_t>(group);
}

[[nodiscard]] bool DescriptorIsPipe(const std::string& pid, long fd, ino_t ino)
{
  char link[64] = {};
  std::string path = "/proc/" + pid + "/fd/" + std::to_string(fd);
  ssize_t n = readlink(path.c_str(), link, sizeof link - 1);
  return n > 0 && std::string(link, static_cast<size_t>(n)) == "pipe:[" + std::to_string(ino) + "]";
}

// A task blocked in a read of a descriptor that is the pipe. The kernel's
// record of the current system call shows the call and its descriptor; where
// it cannot be read, a task asleep in a pipe read with the pipe on its
// standard input counts.
[[nodiscard]] bool TaskReadsPipe(const std::string& pid, const std::string& task, ino_t ino)
{
  const std::string base = "/proc/" + pid + "/task/" + task;
  std::string call = ReadSmallFile(base + "/syscall");
  // A blocked task's line starts with the call number and its first argument in hexadecimal: on
  // x86-64 "0 0x3 ..." is a read on descriptor 3. A task blocked in another call, poll for one,
  // answers false here without trying wchan.
  if (!call.empty() && call != "running") {
    long number = -1;
    unsigned long fd = 0;
    if (std::sscanf(call.c_str(), "%ld %lx", &number, &fd) == 2 &&
        (number == SYS_read || number == SYS_readv || number == SYS_pread64))
      return DescriptorIsPipe(pid, static_cast<long>(fd), ino);
    return false;
  }
  std::string wchan = ReadSmallFile(base + "/wchan");
  return (wchan == "pipe_read" || wchan == "pipe_wait" || wchan == "pipe_wait_readable") &&
         DescriptorIsPipe(pid, 0, ino);
}

// Walks the processes in /proc that belong to the noted groups and asks about their threads,
// stopping at the first that blocks in a read. Those that end during the walk fail a lookup and
// are passed over.
[[nodiscard]] bool SomeoneWaitsToRead(const PipeKey& key, const std::set<pid_t>& groups)
{
  DIR* proc = opendir("/proc");
  if (proc == nullptr)
    return false;
  bool waiting = false;
  while (!waiting) {
    dirent* e = readdir(proc);
    if (e == nullptr)
      break;
    if (e->d_name[0] < '0' || e->d_name[0] > '9')
      continue;
    std::string pid = e->d_name;
    if (groups.count(GroupOf(pid)) == 0)
      continue;
    DIR* tasks = opendir(("/proc/" + pid + "/task").c_str());
    if (tasks == nullptr)
      continue;
    while (dirent* t = readdir(tasks)) {
      if (t->d_name[0] >= '0' && t->d_name[0] <= '9' && TaskReadsPipe(pid, t->d_name, key.ino)) {
        waiting = true;
        break;
      }
    }
    closedir(tasks);
  }
  closedir(proc);
  return waiting;
}

}  // namespace
}  // namespace os2

using namespace os2;

// --- 3. Creating, connecting and opening ---------------------------------------------

APIRET DosCreateNPipe(PCSZ name, PHPIPE serverEnd, ULONG openMode, ULONG pipeMode, ULONG cbOutBuf, ULONG cbInBuf,
                      ULONG timeoutMillis)
{
  (void)cbOutBuf;
  (void)cbInBuf;
  (void)timeoutMillis;
  if (serverEnd == nullptr)
    return ERROR_INVALID_PARAMETER;
  *serverEnd = 0;
  if (!IsPipeName(name))
    return ERROR_PATH_NOT_FOUND;
  const ULONG access = openMode & 0x3;
  const ULONG instances = pipeMode & 0xFF;
  // A kernel pipe runs one way and carries bytes without message borders, so duplex access and the
  // message modes are refused. One pair of ends per name also means an instance count of exactly
  // 1.
  if (access == NP_ACCESS_DUPLEX || access > NP_ACCESS_DUPLEX || (pipeMode & (NP_READMODE_MESSAGE | NP_TYPE_MESSAGE)) ||
      instances != 1)
    return ERROR_INVALID_PARAMETER;
  PipeTable& t = Pipes();
  std::lock_guard<std::mutex> lock(t.mutex);
  t.prune();
  std::string key = NameKey(name);
  if (t.names.count(key) != 0)
    return ERROR_PIPE_BUSY;
  int fds[2] = {-1, -1};
  if (pipe2(fds, O_CLOEXEC) != 0)
    return ApiretFromErrno(errno);
  UniqueFd readEnd(fds[0]);
  UniqueFd writeEnd(fds[1]);
  // Inbound means the server reads and the client writes, so the server keeps the read end and the
  // write end waits in the entry; otherwise the two are swapped.
  const bool inbound = access == NP_ACCESS_INBOUND;
  UniqueFd& server = inbound ? readEnd : writeEnd;
  if ((pipeMode & NP_NOWAIT) != 0) {
    int fl = fcntl(server.get(), F_GETFL);
    if (fl < 0 || fcntl(server.get(), F_SETFL, fl | O_NONBLOCK) != 0)
      return ApiretFromErrno(errno);
  }
  PipeName entry;
  entry.clientAccess = inbound ? OPEN_ACCESS_WRITEONLY : OPEN_ACCESS_READONLY;
  entry.client = std::move(inbound ? writeEnd : readEnd);
  HFILE h = 0;
  APIRET rc = AdoptDescriptor(std::move(server), inbound ? OPEN_ACCESS_READONLY : OPEN_ACCESS_WRITEONLY, &h);
  if (rc != NO_ERROR)
    return rc;
  entry.server = LookupHandle(h);
  t.names.emplace(std::move(key), std::move(entry));
  *serverEnd = h;
  return NO_ERROR;
}

APIRET DosConnectNPipe(HPIPE pipe)
{
  std::shared_ptr<OpenFile> f = LookupHandle(pipe);
  if (!f)
    return ERROR_INVALID_HANDLE;
  PipeTable& t = Pipes();
  std::unique_lock<std::mutex> lock(t.mutex);
  bool waiting = false;
  if (!IsServerEnd(t, f, &waiting))
    return ERROR_BAD_PIPE;
  if (!waiting)
    return NO_ERROR;
  int fl = fcntl(f->fd.get(), F_GETFL);
  if (fl < 0)
    return ApiretFromErrno(errno);
  if (fl & O_NONBLOCK)
    return ERROR_PIPE_NOT_CONNECTED;
  // The wait releases the mutex, which OpenPipeClient needs in order to mark the entry opened. f
  // is held meanwhile, so the weak pointer cannot expire and prune leaves the name in place.
  t.connected.wait(lock, [&] { return !IsServerEnd(t, f, &waiting) || !waiting; });
  return NO_ERROR;
}

// --- 4. Handle state and peeking -----------------------------------------------------

APIRET DosSetNPHState(HPIPE pipe, ULONG state)
{
  std::shared_ptr<OpenFile> f = LookupHandle(pipe);
  if (!f)
    return ERROR_INVALID_HANDLE;
  PipeKey key{};
  if (!PipeOf(f, &key))
    return ERROR_BAD_PIPE;
  if ((state & ~static_cast<ULONG>(NP_NOWAIT)) != 0)
    return ERROR_INVALID_PARAMETER;
  int fl = fcntl(f->fd.get(), F_GETFL);
  if (fl < 0)
    return ApiretFromErrno(errno);
  // The flag belongs to the open file description, so duplicates of this descriptor change with
  // it, in child processes as well. The other flags read above are kept.
  fl = (state & NP_NOWAIT) ? (fl | O_NONBLOCK) : (fl & ~O_NONBLOCK);
  if (fcntl(f->fd.get(), F_SETFL, fl) != 0)
    return ApiretFromErrno(errno);
  return NO_ERROR;
}

APIRET DosPeekNPipe(HPIPE pipe, PVOID buffer, ULONG cb, PULONG cbActual, PAVAILDATA avail, PULONG state)
{
  if (cbActual == nullptr || avail == nullptr || state == nullptr || (cb > 0 && buffer == nullptr))
    return ERROR_INVALID_PARAMETER;
  *cbActual = 0;
  *avail = AVAILDATA{};
  *state = 0;
  std::shared_ptr<OpenFile> f = LookupHandle(pipe);
  if (!f)
    return ERROR_INVALID_HANDLE;
  PipeKey key{};
  if (!PipeOf(f, &key))
    return ERROR_BAD_PIPE;
  int waiting = 0;
  if (ioctl(f->fd.get(), FIONREAD, &waiting) != 0)
    return ApiretFromErrno(errno);
  avail->cbpipe = static_cast<USHORT>(std::min(waiting, 0xFFFF));

  if (cb > 0 && waiting > 0) {
    // tee copies what the pipe holds into a second pipe without taking it.
    int copy[2] = {-1, -1};
    if (pipe2(copy, O_CLOEXEC | O_NONBLOCK) != 0)
      return ApiretFromErrno(errno);
    UniqueFd copyRead(copy[0]);
    UniqueFd copyWrite(copy[1]);
    ssize_t n =
        tee(f->fd.get(), copyWrite.get(), std::min<size_t>(cb, static_cast<size_t>(waiting)), SPLICE_F_NONBLOCK);
    if (n > 0) {
      ssize_t r = read(copyRead.get(), buffer, static_cast<size_t>(n));
      if (r > 0)
        *cbActual = static_cast<ULONG>(r);
    }
  }

  PipeTable& t = Pipes();
  bool waitingForClient = false;
  {
    std::lock_guard<std::mutex> lock(t.mutex);
    // The client end waiting in the table counts as an open peer for the kernel, so poll would
    // report no hang-up; the table has to tell that nobody has opened it yet.
    if (IsServerEnd(t, f, &waitingForClient) && waitingForClient) {
      *state = NP_STATE_LISTENING;
      return NO_ERROR;
    }
  }
  pollfd p{f->fd.get(), static_cast<short>(f->access == OPEN_ACCESS_WRITEONLY ? POLLOUT : POLLIN), 0};
  if (poll(&p, 1, 0) < 0)
    return ApiretFromErrno(errno);
  // A lost writer shows as POLLHUP on the read end, a lost reader as POLLERR on the write end.
  // Bytes left in the pipe keep the state connected until they are read.
  const bool peerGone = (p.revents & (POLLHUP | POLLERR)) != 0;
  *state = peerGone && waiting == 0 ? NP_STATE_CLOSING : NP_STATE_CONNECTED;
  return NO_ERROR;
}

// --- 5. Pipe semaphores --------------------------------------------------------------

APIRET DosSetNPipeSem(HPIPE pipe, HSEM sem, ULONG key)
{
  std::shared_ptr<OpenFile> f = LookupHandle(pipe);
  if (!f)
    return ERROR_INVALID_HANDLE;
  PipeKey pk{};
  if (!PipeOf(f, &pk))
    return ERROR_BAD_PIPE;
  if (sem == 0 || key > 0xFFFF)
    return ERROR_INVALID_PARAMETER;
  PipeTable& t = Pipes();
  std::lock_guard<std::mutex> lock(t.mutex);
  bool waitingForClient = false;
  const bool server = IsServerEnd(t, f, &waitingForClient);
  // A pipe end is attached to one semaphore at a time.
  for (auto& [h, list] : t.semaphores)
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const Attachment& a) { return a.end.expired() || a.end.lock() == f; }),
               list.end());
  t.semaphores[sem].push_back(Attachment{f, key, server});
  return NO_ERROR;
}

APIRET DosQueryNPipeSemState(HSEM sem, PPIPESEMSTATE states, ULONG cb)
{
  if (states == nullptr || cb < sizeof(PIPESEMSTATE))
    return ERROR_INVALID_PARAMETER;
  std::vector<Attachment> list;
  std::map<PipeKey, std::set<pid_t>> groups;
  {
    // Copies are taken so that the system calls and the walk through /proc below run without the
    // mutex, and opens and connects are not held up.
    PipeTable& t = Pipes();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.semaphores.find(sem);
    if (it != t.semaphores.end())
      list = it->second;
    groups = t.groups;
  }
  const size_t room = cb / sizeof(PIPESEMSTATE);
  size_t used = 0;
  for (const Attachment& a : list) {
    std::shared_ptr<OpenFile> f = a.end.lock();
    PipeKey key{};
    if (!f || !PipeOf(f, &key))
      continue;
    if (used == room)
      return ERROR_BUFFER_OVERFLOW;
    int bytes = 0;
    if (ioctl(f->fd.get(), FIONREAD, &bytes) != 0)
      bytes = 0;
    const bool writer = f->access == OPEN_ACCESS_WRITEONLY;
    pollfd p{f->fd.get(), static_cast<short>(writer ? POLLOUT : POLLIN), 0};
    const bool peerGone = poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR)) != 0;
    PIPESEMSTATE s{};
    s.usKey = static_cast<USHORT>(a.key);
    s.fFlag = a.server ? NPSS_SERVER : 0;
    if (writer) {
      int capacity = fcntl(f->fd.get(), F_GETPIPE_SZ);
      s.fStatus = peerGone ? NPSS_CLOSE : NPSS_WSPACE;
      // An empty pipe of 65536 bytes gives 65535, the most the field holds. If the capacity cannot
      // be read, the -1 from fcntl ends up as 0.
      s.usAvail = static_cast<USHORT>(std::clamp(capacity - bytes, 0, 0xFFFF));
      auto g = groups.find(key);
      // The scan of /proc is costly, so it comes last, when the pipe is empty and its reader is
      // there. With bytes in the pipe a sleeping reader is about to wake and does not count as
      // waiting.
      if (!peerGone && bytes == 0 && g != groups.end() && SomeoneWaitsToRead(key, g->second))
        s.fFlag |= NPSS_WAIT;
    } else {
      // Unread bytes come before a lost writer, so the reader can drain them first. An empty pipe
      // with its writer present is NPSS_RDATA with usAvail 0.
      s.fStatus = bytes > 0 ? NPSS_RDATA : peerGone ? NPSS_CLOSE : NPSS_RDATA;
      s.usAvail = static_cast<USHORT>(std::min(bytes, 0xFFFF));
    }
    states[used++] = s;
  }
  // The end record is written when a slot is left. With 3 live ends and room for 3 there is none,
  // so the caller must also stop at the size of its buffer.
  if (used < room)
    states[used] = PIPESEMSTATE{NPSS_EOI, 0, 0, 0};
  return NO_ERROR;
}
