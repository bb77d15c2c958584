// Child processes: DosExecPgm by posix_spawn, DosWaitChild, DosKillProcess,
// DosSendSignalException and DosQueryAppType.
//
// Index:
//   1. Arguments
//   2. Program paths
//   3. The table of ended children
//   4. Starting
//   5. Waiting
//   6. Signals
//   7. Application types
//
// A start never touches the parent's standard handles or its working
// directory: the child's standard handles and directory are set inside the
// child by the spawn's file actions, so two starts on two threads cannot mix
// their handles. Every descriptor of the layer has O_CLOEXEC, and the child
// closes every descriptor from 3 on as well, so only the ends it was given
// reach it.

#include "process.h"

#include <elf.h>
#include <limits.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include "environment.h"
#include "errors.h"
#include "handles.h"
#include "os2/dosenv.h"
#include "os2/dosfile.h"
#include "os2/dosproc.h"
#include "paths.h"

namespace os2 {

// --- 1. Arguments --------------------------------------------------------------------

std::vector<std::string> SplitArguments(std::string_view text)
{
  std::vector<std::string> args;
  size_t i = 0;
  const size_t n = text.size();
  for (;;) {
    while (i < n && (text[i] == ' ' || text[i] == '\t'))
      ++i;
    if (i >= n)
      break;
    std::string arg;
    bool quoted = false;
    while (i < n) {
      char c = text[i];
      if (!quoted && (c == ' ' || c == '\t'))
        break;
      if (c == '\\') {
        size_t count = 0;
        while (i < n && text[i] == '\\') {
          ++count;
          ++i;
        }
        if (i < n && text[i] == '"') {
          arg.append(count / 2, '\\');
          if (count % 2 == 1)
            arg += '"';
          else
            quoted = !quoted;
          ++i;
        } else {
          arg.append(count, '\\');
        }
        continue;
      }
      if (c == '"')
        quoted = !quoted;
      else
        arg += c;
      ++i;
    }
    args.push_back(std::move(arg));
  }
  return args;
}

namespace {

[[nodiscard]] std::string QuoteArgument(std::string_view arg)
{
  // Line ends and the other white space are quoted too: callers trim a
  // parameter text, which would take them off an argument at either end.
  if (!arg.empty() && arg.find_first_of(" \t\r\n\v\f\"") == std::string_view::npos)
    return std::string(arg);
  std::string out = "\"";
  size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled, and the quote escaped.
    if (c == '"') {
      out.append(backslashes * 2 + 1, '\\');
      out += '"';
    } else {
      out.append(backslashes, '\\');
      out += c;
    }
    backslashes = 0;
  }
  // The closing quote follows, so trailing backslashes are doubled too.
  out.append(backslashes * 2, '\\');
  out += '"';
  return out;
}

}  // namespace

std::vector<char*> ArgvOf(std::vector<std::string>& texts)
{
  std::vector<char*> out;
  out.reserve(texts.size() + 1);
  for (std::string& t : texts)
    out.push_back(t.data());
  out.push_back(nullptr);
  return out;
}

// --- 2. Program paths ----------------------------------------------------------------

APIRET NativeProgramPath(const char* os2Name, std::string* native)
{
  if (os2Name == nullptr || *os2Name == '\0')
    return ERROR_INVALID_PARAMETER;
  ResolvedPath p;
  APIRET rc = ResolvePath(os2Name, &p);
  if (rc != NO_ERROR)
    return rc;
  *native = std::move(p.native);
  return NO_ERROR;
}

std::string CurrentNativeDirectory()
{
  std::string root;
  std::string cwd;
  if (DriveDirs(CurrentDriveLetter(), &root, &cwd) && !cwd.empty())
    return cwd;
  return "/";
}

std::string FindInNativePath(const std::string& name)
{
  if (name.empty())
    return std::string();
  if (name.find('/') != std::string::npos)
    return access(name.c_str(), X_OK) == 0 ? name : std::string();
  const char* path = getenv("PATH");
  std::string list = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  // An empty piece would mean the working directory, which is never searched.
  for (const std::string& dir : SplitPathList(list, ':')) {
    std::string candidate = dir + "/" + name;
    struct stat st {};
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
      return candidate;
  }
  return std::string();
}

namespace {

// The layer's command processor splits its own command line, so it gets the
// parameter text whole. It is the file that COMSPEC names, or one of its name.
[[nodiscard]] bool IsCommandProcessor(const std::string& native, const char* env)
{
  size_t slash = native.rfind('/');
  if (native.compare(slash == std::string::npos ? 0 : slash + 1, std::string::npos, "os2cmd") == 0)
    return true;
  const char* comspec = FindEnvironmentValue(env != nullptr ? env : ProcessEnvironmentBlock(), "COMSPEC");
  std::string comspecNative;
  if (comspec == nullptr || NativeProgramPath(comspec, &comspecNative) != NO_ERROR)
    return false;
  struct stat a {};
  struct stat b {};
  return stat(native.c_str(), &a) == 0 && stat(comspecNative.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

[[nodiscard]] bool ReadAt(int fd, void* buf, size_t n, off_t off)
{
  size_t done = 0;
  while (done < n) {
    ssize_t r = pread(fd, static_cast<char*>(buf) + done, n - done, off + static_cast<off_t>(done));
    if (r < 0 && errno == EINTR)
      continue;
    if (r <= 0)
      return false;
    done += static_cast<size_t>(r);
  }
  return true;
}

// ELFCLASS64 or ELFCLASS32 for an ELF file of this machine's byte order,
// ELFCLASSNONE for anything else.
[[nodiscard]] int ElfClassOf(int fd)
{
  unsigned char ident[EI_NIDENT] = {};
  if (!ReadAt(fd, ident, sizeof ident, 0) || std::memcmp(ident, ELFMAG, SELFMAG) != 0)
    return ELFCLASSNONE;
  if (ident[EI_DATA] != (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB))
    return ELFCLASSNONE;
  return ident[EI_CLASS] == ELFCLASS64 || ident[EI_CLASS] == ELFCLASS32 ? ident[EI_CLASS] : ELFCLASSNONE;
}

// The program headers of an ELF file.
template <class Ehdr, class Phdr>
[[nodiscard]] bool ProgramHeaders(int fd, std::vector<Phdr>* ph)
{
  Ehdr eh{};
  if (!ReadAt(fd, &eh, sizeof eh, 0) || eh.e_phentsize != sizeof(Phdr) || eh.e_phnum == 0 || eh.e_phnum > 512)
    return false;
  ph->resize(eh.e_phnum);
  return ReadAt(fd, ph->data(), ph->size() * sizeof(Phdr), static_cast<off_t>(eh.e_phoff));
}

// The loader an ELF program names (PT_INTERP), empty for none.
template <class Ehdr, class Phdr>
[[nodiscard]] std::string ElfLoaderOf(int fd)
{
  std::vector<Phdr> ph;
  if (!ProgramHeaders<Ehdr>(fd, &ph))
    return std::string();
  for (const Phdr& p : ph) {
    if (p.p_type != PT_INTERP || p.p_filesz == 0 || p.p_filesz > PATH_MAX)
      continue;
    std::string path(static_cast<size_t>(p.p_filesz), '\0');
    if (!ReadAt(fd, path.data(), path.size(), static_cast<off_t>(p.p_offset)))
      return std::string();
    return path.substr(0, path.find('\0'));
  }
  return std::string();
}

[[nodiscard]] std::string ElfLoaderOf(const std::string& native)
{
  UniqueFd fd(open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd.valid())
    return std::string();
  const int elfClass = ElfClassOf(fd.get());
  if (elfClass == ELFCLASS64)
    return ElfLoaderOf<Elf64_Ehdr, Elf64_Phdr>(fd.get());
  if (elfClass == ELFCLASS32)
    return ElfLoaderOf<Elf32_Ehdr, Elf32_Phdr>(fd.get());
  return std::string();
}

// The interpreter a program needs: its "#!" line's or its ELF loader.
[[nodiscard]] std::string InterpreterOf(const std::string& native)
{
  std::ifstream in(native, std::ios::binary);
  char head[256] = {};
  in.read(head, sizeof head - 1);
  std::streamsize got = in.gcount();
  if (got > 2 && head[0] == '#' && head[1] == '!') {
    std::string line(head + 2, static_cast<size_t>(got - 2));
    line = line.substr(0, line.find('\n'));
    size_t b = line.find_first_not_of(" \t");
    if (b == std::string::npos)
      return std::string();
    line = line.substr(b);
    return line.substr(0, line.find_first_of(" \t\r"));
  }
  return ElfLoaderOf(native);
}

void WriteFailName(PCHAR failName, LONG cbFailName, const std::string& name)
{
  if (failName == nullptr || cbFailName <= 0)
    return;
  size_t n = std::min(name.size(), static_cast<size_t>(cbFailName - 1));
  std::memcpy(failName, name.data(), n);
  failName[n] = '\0';
}

// --- 3. The table of ended children --------------------------------------------------

// A child's result stays here after it was reaped, so that the launcher's
// blocking wait and a check from another thread both see it. It is dropped
// when the process ID goes to a new child. Reaping happens only under the
// mutex; a blocking wait waits without reaping first.
class Children
{
public:
  std::mutex mutex;
  std::map<pid_t, RESULTCODES> ended;
};

Children& ChildTable()
{
  static Children* table = new Children();
  return *table;
}

[[nodiscard]] RESULTCODES ResultOf(int status)
{
  RESULTCODES rc{};
  if (WIFEXITED(status)) {
    rc.codeTerminate = TC_EXIT;
    rc.codeResult = static_cast<ULONG>(WEXITSTATUS(status));
    return rc;
  }
  int sig = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  switch (sig) {
  case SIGSEGV:
  case SIGBUS:
  case SIGILL:
  case SIGFPE:
  case SIGTRAP:
  case SIGABRT:
    rc.codeTerminate = TC_TRAP;
    break;
  case SIGINT:
  case SIGQUIT:
  case SIGTERM:
  case SIGKILL:
  case SIGHUP:
    rc.codeTerminate = TC_KILLPROCESS;
    break;
  default:
    rc.codeTerminate = TC_EXCEPTION;
    break;
  }
  // As a shell reports it.
  rc.codeResult = static_cast<ULONG>(128 + sig);
  return rc;
}

// --- 4. Starting ---------------------------------------------------------------------

// Keeps a spawn's attributes and file actions with their owner.
struct SpawnSetup {
  posix_spawnattr_t attr;
  posix_spawn_file_actions_t actions;
  bool haveAttr = false;
  bool haveActions = false;
  ~SpawnSetup()
  {
    if (haveActions)
      (void)posix_spawn_file_actions_destroy(&actions);
    if (haveAttr)
      (void)posix_spawnattr_destroy(&attr);
  }
};

[[nodiscard]] int PrepareSpawn(SpawnSetup* s, const int stdFds[3], const std::string& dir)
{
  int err = posix_spawnattr_init(&s->attr);
  if (err != 0)
    return err;
  s->haveAttr = true;
  err = posix_spawn_file_actions_init(&s->actions);
  if (err != 0)
    return err;
  s->haveActions = true;
  // Each child leads a process group of its own, so that a break or a kill
  // reaches it and its children and never this program. The signals the
  // program blocks or handles are back to their defaults there.
  sigset_t none;
  sigset_t all;
  sigemptyset(&none);
  sigfillset(&all);
  sigdelset(&all, SIGKILL);
  sigdelset(&all, SIGSTOP);
  if ((err = posix_spawnattr_setflags(&s->attr,
                                      POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF)) != 0 ||
      (err = posix_spawnattr_setpgroup(&s->attr, 0)) != 0 || (err = posix_spawnattr_setsigmask(&s->attr, &none)) != 0 ||
      (err = posix_spawnattr_setsigdefault(&s->attr, &all)) != 0)
    return err;
  for (int i = 0; i < 3; ++i) {
    if (stdFds[i] >= 0 && stdFds[i] != i) {
      err = posix_spawn_file_actions_adddup2(&s->actions, stdFds[i], i);
      if (err != 0)
        return err;
    }
  }
  if ((err = posix_spawn_file_actions_addchdir_np(&s->actions, dir.c_str())) != 0 ||
      (err = posix_spawn_file_actions_addclosefrom_np(&s->actions, 3)) != 0)
    return err;
  return 0;
}

[[nodiscard]] bool IsFifo(int fd, dev_t* dev, ino_t* ino)
{
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode))
    return false;
  *dev = st.st_dev;
  *ino = st.st_ino;
  return true;
}

APIRET WaitImpl(ULONG option, PRESULTCODES result, PPID endedPid, pid_t pid);

}  // namespace

}  // namespace os2

using namespace os2;

APIRET LxQuoteArgument(PCSZ argument, PSZ buffer, ULONG cb)
{
  if (argument == nullptr || buffer == nullptr)
    return ERROR_INVALID_PARAMETER;
  std::string q = QuoteArgument(argument);
  if (q.size() + 1 > cb)
    return ERROR_BUFFER_OVERFLOW;
  std::memcpy(buffer, q.c_str(), q.size() + 1);
  return NO_ERROR;
}

APIRET LxExecPgm(PCHAR failName, LONG cbFailName, ULONG execFlags, PCSZ args, PCSZ env, PRESULTCODES result,
                 PCSZ programName, const LXEXECOPTIONS* options)
{
  WriteFailName(failName, cbFailName, std::string());
  if (result == nullptr || programName == nullptr)
    return ERROR_INVALID_PARAMETER;
  if (execFlags != EXEC_SYNC && execFlags != EXEC_ASYNC && execFlags != EXEC_ASYNCRESULT)
    return ERROR_INVALID_FUNCTION;
  *result = RESULTCODES{};

  std::string native;
  APIRET rc = NativeProgramPath(programName, &native);
  if (rc != NO_ERROR)
    return rc;
  struct stat st {};
  if (stat(native.c_str(), &st) != 0)
    return errno == ENOENT ? ERROR_FILE_NOT_FOUND : ApiretFromErrno(errno);
  if (!S_ISREG(st.st_mode))
    return ERROR_ACCESS_DENIED;

  std::string dir;
  if (options != nullptr && options->pszDirectory != nullptr && *options->pszDirectory != '\0') {
    ResolvedPath p;
    rc = ResolvePath(options->pszDirectory, &p);
    if (rc != NO_ERROR)
      return rc;
    dir = p.native;
  } else {
    dir = CurrentNativeDirectory();
  }

  // The standard handles the child gets. A descriptor below 3 that is to
  // move elsewhere is copied first, so that no dup2 overwrites it.
  std::shared_ptr<OpenFile> keep[3];
  UniqueFd moved[3];
  int stdFds[3] = {0, 1, 2};
  const HFILE given[3] = {options ? options->hfStdIn : LXEXEC_INHERIT, options ? options->hfStdOut : LXEXEC_INHERIT,
                          options ? options->hfStdErr : LXEXEC_INHERIT};
  for (int i = 0; i < 3; ++i) {
    if (given[i] == LXEXEC_INHERIT)
      continue;
    keep[i] = LookupHandle(given[i]);
    if (!keep[i])
      return ERROR_INVALID_HANDLE;
    stdFds[i] = keep[i]->fd.get();
    if (stdFds[i] < 3 && stdFds[i] != i) {
      moved[i].reset(fcntl(stdFds[i], F_DUPFD_CLOEXEC, 3));
      if (!moved[i].valid())
        return ApiretFromErrno(errno);
      stdFds[i] = moved[i].get();
    }
  }

  // The argument block: the name the program gave itself, then the text.
  std::vector<std::string> argv;
  const char* tail = "";
  if (args != nullptr) {
    std::string first = args;
    argv.push_back(first.empty() || first == programName ? native : first);
    tail = args + first.size() + 1;
  } else {
    argv.push_back(native);
  }
  if (IsCommandProcessor(native, env)) {
    std::string whole = tail;
    if (whole.find_first_not_of(" \t") != std::string::npos)
      argv.push_back(whole);
  } else {
    for (std::string& a : SplitArguments(tail))
      argv.push_back(std::move(a));
  }

  dev_t dev = 0;
  ino_t ino = 0;
  const bool toConsoleMonitor = given[1] != LXEXEC_INHERIT && IsFifo(stdFds[1], &dev, &ino);
  std::vector<std::string> envTexts =
      NativeEnvironment(env != nullptr ? env : ProcessEnvironmentBlock(), toConsoleMonitor);
  std::vector<char*> envp = ArgvOf(envTexts);

  SpawnSetup setup;
  int err = PrepareSpawn(&setup, stdFds, dir);
  if (err != 0)
    return ApiretFromErrno(err);

  pid_t pid = 0;
  {
    Children& children = ChildTable();
    std::lock_guard<std::mutex> lock(children.mutex);
    std::vector<char*> argp = ArgvOf(argv);
    err = posix_spawn(&pid, native.c_str(), &setup.actions, &setup.attr, argp.data(), envp.data());
    if (err == ENOEXEC) {
      // A script without a "#!" line is a shell script, as a shell runs it.
      std::vector<std::string> shArgv = argv;
      shArgv[0] = native;
      shArgv.insert(shArgv.begin(), "/bin/sh");
      std::vector<char*> shArgp = ArgvOf(shArgv);
      err = posix_spawn(&pid, "/bin/sh", &setup.actions, &setup.attr, shArgp.data(), envp.data());
    }
    if (err == 0)
      children.ended.erase(pid);
  }
  if (err != 0) {
    // The file is there, so what is missing is the program's interpreter.
    if (err == ENOENT)
      WriteFailName(failName, cbFailName, InterpreterOf(native));
    return err == ENOENT ? ERROR_FILE_NOT_FOUND : err == EACCES ? ERROR_ACCESS_DENIED : ApiretFromErrno(err);
  }

  for (int i = 0; i < 3; ++i)
    if (given[i] != LXEXEC_INHERIT && IsFifo(stdFds[i], &dev, &ino))
      NoteChildOfPipe(dev, ino, pid);

  if (execFlags == EXEC_SYNC) {
    PID ended = 0;
    return WaitImpl(DCWW_WAIT, result, &ended, pid);
  }
  result->codeTerminate = static_cast<ULONG>(pid);
  return NO_ERROR;
}

APIRET DosExecPgm(PCHAR failName, LONG cbFailName, ULONG execFlags, PCSZ args, PCSZ env, PRESULTCODES result,
                  PCSZ programName)
{
  return LxExecPgm(failName, cbFailName, execFlags, args, env, result, programName, nullptr);
}

// --- 5. Waiting ----------------------------------------------------------------------

namespace os2 {
namespace {

APIRET WaitImpl(ULONG option, PRESULTCODES result, PPID endedPid, pid_t pid)
{
  Children& children = ChildTable();
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(children.mutex);
      if (pid > 0) {
        auto it = children.ended.find(pid);
        if (it != children.ended.end()) {
          *result = it->second;
          *endedPid = static_cast<PID>(pid);
          return NO_ERROR;
        }
      }
      int status = 0;
      pid_t r = waitpid(pid > 0 ? pid : -1, &status, WNOHANG);
      if (r > 0) {
        children.ended[r] = ResultOf(status);
        *result = children.ended[r];
        *endedPid = static_cast<PID>(r);
        return NO_ERROR;
      }
      if (r < 0 && errno != EINTR)
        return errno == ECHILD ? ERROR_NO_CHILD_PROCESS : ApiretFromErrno(errno);
      if (r == 0 && option == DCWW_NOWAIT)
        return ERROR_CHILD_NOT_COMPLETE;
    }
    // Waits for the end without reaping, so that the reaping and the record
    // of the result happen together under the table's lock.
    siginfo_t info{};
    if (waitid(pid > 0 ? P_PID : P_ALL, static_cast<id_t>(pid > 0 ? pid : 0), &info, WEXITED | WNOWAIT) != 0 &&
        errno != EINTR && errno != ECHILD)
      return ApiretFromErrno(errno);
  }
}

}  // namespace
}  // namespace os2

APIRET DosWaitChild(ULONG action, ULONG option, PRESULTCODES result, PPID endedPid, PID pid)
{
  if (result == nullptr || endedPid == nullptr || (action != DCWA_PROCESS && action != DCWA_PROCESSTREE) ||
      (option != DCWW_WAIT && option != DCWW_NOWAIT) || static_cast<pid_t>(pid) < 0)
    return ERROR_INVALID_PARAMETER;
  return WaitImpl(option, result, endedPid, static_cast<pid_t>(pid));
}

// --- 6. Signals ----------------------------------------------------------------------

namespace os2 {
namespace {

constexpr int KillGraceMillis = 3000;

// A process that still runs (a zombie has ended and only waits for its reaping).
[[nodiscard]] bool IsAlive(pid_t pid)
{
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line))
    return false;
  size_t paren = line.rfind(')');
  return paren != std::string::npos && paren + 2 < line.size() && line[paren + 2] != 'Z';
}

// The process ID of an ended child may already belong to another process.
[[nodiscard]] bool HasEnded(pid_t pid)
{
  Children& children = ChildTable();
  std::lock_guard<std::mutex> lock(children.mutex);
  return children.ended.count(pid) != 0;
}

[[nodiscard]] APIRET SignalGroupOrProcess(pid_t pid, int sig, bool group)
{
  if (group && kill(-pid, sig) == 0)
    return NO_ERROR;
  if (group && errno != ESRCH)
    return ApiretFromErrno(errno);
  if (kill(pid, sig) == 0)
    return NO_ERROR;
  return errno == ESRCH ? ERROR_INVALID_PROCID : ApiretFromErrno(errno);
}

}  // namespace
}  // namespace os2

APIRET DosKillProcess(ULONG action, PID pid)
{
  const pid_t p = static_cast<pid_t>(pid);
  if (p <= 0 || (action != DKP_PROCESSTREE && action != DKP_PROCESS))
    return ERROR_INVALID_PARAMETER;
  const bool tree = action == DKP_PROCESSTREE;
  if (!tree && HasEnded(p))
    return ERROR_INVALID_PROCID;
  APIRET rc = SignalGroupOrProcess(p, SIGTERM, tree);
  if (rc != NO_ERROR)
    return rc;
  // A program that ignores SIGTERM is ended for certain after a grace time.
  std::thread([p, tree] {
    std::this_thread::sleep_for(std::chrono::milliseconds(KillGraceMillis));
    if (tree)
      (void)kill(-p, SIGKILL);
    if (!HasEnded(p) && IsAlive(p))
      (void)kill(p, SIGKILL);
  }).detach();
  return NO_ERROR;
}

APIRET DosSendSignalException(PID pid, ULONG exception)
{
  const pid_t p = static_cast<pid_t>(pid);
  if (p <= 0)
    return ERROR_INVALID_PARAMETER;
  int sig = 0;
  if (exception == XCPT_SIGNAL_INTR)
    sig = SIGINT;
  else if (exception == XCPT_SIGNAL_BREAK)
    sig = SIGQUIT;
  else
    return ERROR_INVALID_FUNCTION;
  if (HasEnded(p))
    return ERROR_INVALID_PROCID;
  return SignalGroupOrProcess(p, sig, true);
}

APIRET LxSignalChild(PID pid, ULONG signal, BOOL tree)
{
  const pid_t p = static_cast<pid_t>(pid);
  int sig = 0;
  if (signal == LXSIG_INTERRUPT)
    sig = SIGINT;
  else if (signal == LXSIG_TERMINATE)
    sig = SIGTERM;
  else if (signal == LXSIG_KILL)
    sig = SIGKILL;
  if (p <= 0 || sig == 0)
    return ERROR_INVALID_PARAMETER;
  // Reaping takes the table's lock: while it is held an unreaped child keeps
  // its ID, and so does the group it leads.
  Children& children = ChildTable();
  std::lock_guard<std::mutex> lock(children.mutex);
  if (children.ended.count(p) != 0)
    return ERROR_INVALID_PROCID;
  if (tree && kill(-p, sig) == 0)
    return NO_ERROR;
  const int fd = static_cast<int>(syscall(SYS_pidfd_open, p, 0));
  if (fd < 0)
    return errno == ESRCH ? ERROR_INVALID_PROCID : ApiretFromErrno(errno);
  const long rc = syscall(SYS_pidfd_send_signal, fd, sig, nullptr, 0);
  const int err = errno;
  (void)close(fd);
  if (rc == 0)
    return NO_ERROR;
  return err == ESRCH ? ERROR_INVALID_PROCID : ApiretFromErrno(err);
}

// --- 7. Application types ------------------------------------------------------------

namespace os2 {
namespace {

[[nodiscard]] bool IsWindowingLibrary(const std::string& name)
{
  auto starts = [&name](const char* prefix) { return name.rfind(prefix, 0) == 0; };
  if (starts("libX11.so") || starts("libxcb.so") || starts("libwayland-client.so") || starts("libgtk-") ||
      starts("libgtk.so") || starts("libgdk-"))
    return true;
  return starts("libQt") && (name.find("Gui") != std::string::npos || name.find("Widgets") != std::string::npos);
}

// Whether an ELF file names a windowing library among the libraries it needs.
template <class Ehdr, class Phdr, class Dyn>
[[nodiscard]] bool LinksWindowing(int fd)
{
  std::vector<Phdr> ph;
  if (!ProgramHeaders<Ehdr>(fd, &ph))
    return false;
  const Phdr* dynamic = nullptr;
  for (const Phdr& p : ph)
    if (p.p_type == PT_DYNAMIC)
      dynamic = &p;
  if (dynamic == nullptr || dynamic->p_filesz == 0 || dynamic->p_filesz > (1u << 20))
    return false;
  std::vector<Dyn> dyn(dynamic->p_filesz / sizeof(Dyn));
  if (!ReadAt(fd, dyn.data(), dyn.size() * sizeof(Dyn), static_cast<off_t>(dynamic->p_offset)))
    return false;
  unsigned long long strtab = 0;
  unsigned long long strsz = 0;
  std::vector<unsigned long long> needed;
  for (const Dyn& d : dyn) {
    if (d.d_tag == DT_NULL)
      break;
    if (d.d_tag == DT_STRTAB)
      strtab = d.d_un.d_ptr;
    else if (d.d_tag == DT_STRSZ)
      strsz = d.d_un.d_val;
    else if (d.d_tag == DT_NEEDED)
      needed.push_back(d.d_un.d_val);
  }
  if (needed.empty() || strsz == 0 || strsz > (1u << 22))
    return false;
  // The string table is named by its address; the loadable segment that
  // holds the address tells where it lies in the file.
  off_t strOffset = -1;
  for (const Phdr& p : ph)
    if (p.p_type == PT_LOAD && strtab >= p.p_vaddr && strtab < p.p_vaddr + p.p_filesz)
      strOffset = static_cast<off_t>(p.p_offset + (strtab - p.p_vaddr));
  if (strOffset < 0)
    return false;
  std::string strings(static_cast<size_t>(strsz), '\0');
  if (!ReadAt(fd, strings.data(), strings.size(), strOffset))
    return false;
  for (unsigned long long off : needed)
    if (off < strings.size() && IsWindowingLibrary(std::string(strings.c_str() + off)))
      return true;
  return false;
}

}  // namespace
}  // namespace os2

APIRET DosQueryAppType(PCSZ programName, PULONG flags)
{
  if (programName == nullptr || flags == nullptr)
    return ERROR_INVALID_PARAMETER;
  *flags = FAPPTYP_NOTSPEC;
  std::string native;
  APIRET rc = NativeProgramPath(programName, &native);
  if (rc != NO_ERROR)
    return rc;
  UniqueFd fd(open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd.valid())
    return errno == ENOENT ? ERROR_FILE_NOT_FOUND : ApiretFromErrno(errno);
  struct stat st {};
  if (fstat(fd.get(), &st) != 0)
    return ApiretFromErrno(errno);
  if (S_ISDIR(st.st_mode))
    return ERROR_ACCESS_DENIED;
  // On this platform the execute permission, not the name, makes a program.
  if (!S_ISREG(st.st_mode) || (st.st_mode & 0111) == 0)
    return ERROR_INVALID_EXE_SIGNATURE;
  bool windowing = false;
  const int elfClass = ElfClassOf(fd.get());
  if (elfClass == ELFCLASS64)
    windowing = LinksWindowing<Elf64_Ehdr, Elf64_Phdr, Elf64_Dyn>(fd.get());
  else if (elfClass == ELFCLASS32)
    windowing = LinksWindowing<Elf32_Ehdr, Elf32_Phdr, Elf32_Dyn>(fd.get());
  *flags = windowing ? FAPPTYP_WINDOWAPI : FAPPTYP_WINDOWCOMPAT;
  return NO_ERROR;
}
