// DosStartSession: a text program in a terminal window, a PM program on its
// own. Sessions are detached (a new session of the kernel, reparented by a
// double fork) and never waited for, so an ended one leaves no zombie.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "environment.h"
#include "errors.h"
#include "handles.h"
#include "os2/dosproc.h"
#include "process.h"

namespace os2 {
namespace {

std::atomic<ULONG> nextSessionId{1};

[[nodiscard]] bool HaveDisplay()
{
  const char* x = getenv("DISPLAY");
  const char* w = getenv("WAYLAND_DISPLAY");
  return (x != nullptr && *x != '\0') || (w != nullptr && *w != '\0');
}

[[nodiscard]] std::string Terminal()
{
  const char* chosen = getenv("TERMINAL");
  if (chosen != nullptr && *chosen != '\0') {
    std::string found = FindInNativePath(chosen);
    if (!found.empty())
      return found;
  }
  std::string found = FindInNativePath("x-terminal-emulator");
  return found.empty() ? FindInNativePath("xterm") : found;
}

// The script that keeps a terminal open after its program: the program and
// its arguments are the script's own arguments, never part of its text.
constexpr const char* HoldScript = "\"$0\" \"$@\"; printf '\\n[Press Enter to close this window.]'; read _";

// Starts the program detached: a child makes a new kernel session, starts
// the program from there and ends at once. Only async-signal-safe calls run
// between fork and exec. The pipe reports the program's process ID, and an
// errno value when its exec failed; it closes on a successful exec.
[[nodiscard]] APIRET StartDetached(const std::string& path, std::vector<std::string>& argv,
                                   std::vector<std::string>& env, const std::string& dir, pid_t* started)
{
  std::vector<char*> argp = ArgvOf(argv);
  std::vector<char*> envp = ArgvOf(env);
  UniqueFd devNull(open("/dev/null", O_RDWR | O_CLOEXEC));
  if (!devNull.valid())
    return ApiretFromErrno(errno);
  int fds[2] = {-1, -1};
  if (pipe2(fds, O_CLOEXEC) != 0)
    return ApiretFromErrno(errno);
  UniqueFd reportRead(fds[0]);
  UniqueFd reportWrite(fds[1]);

  pid_t middle = fork();
  if (middle < 0)
    return ApiretFromErrno(errno);
  if (middle == 0) {
    (void)setsid();
    pid_t program = fork();
    if (program == 0) {
      sigset_t none;
      sigemptyset(&none);
      (void)sigprocmask(SIG_SETMASK, &none, nullptr);
      for (int sig = 1; sig < NSIG; ++sig)
        if (sig != SIGKILL && sig != SIGSTOP)
          (void)signal(sig, SIG_DFL);
      for (int i = 0; i < 3; ++i)
        (void)dup2(devNull.get(), i);
      int err = chdir(dir.c_str()) == 0 ? 0 : errno;
      if (err == 0) {
        execve(path.c_str(), argp.data(), envp.data());
        err = errno;
      }
      pid_t self = getpid();
      (void)WriteAll(reportWrite.get(), &self, sizeof self);
      (void)WriteAll(reportWrite.get(), &err, sizeof err);
      _exit(127);
    }
    if (program > 0)
      (void)WriteAll(reportWrite.get(), &program, sizeof program);
    _exit(program > 0 ? 0 : 1);
  }
  reportWrite.reset();
  int status = 0;
  while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {}
  pid_t program = 0;
  int err = 0;
  char report[sizeof(pid_t) + sizeof(int)] = {};
  size_t got = 0;
  while (got < sizeof report) {
    ssize_t r = read(reportRead.get(), report + got, sizeof report - got);
    if (r < 0 && errno == EINTR)
      continue;
    if (r <= 0)
      break;
    got += static_cast<size_t>(r);
  }
  if (got < sizeof(pid_t))
    return ERROR_NOT_ENOUGH_MEMORY;  // the second fork failed
  std::memcpy(&program, report, sizeof program);
  if (got == sizeof report) {
    std::memcpy(&err, report + sizeof(pid_t), sizeof err);
    return err == ENOENT ? ERROR_FILE_NOT_FOUND : ApiretFromErrno(err);
  }
  *started = program;
  return NO_ERROR;
}

}  // namespace
}  // namespace os2

using namespace os2;

APIRET DosStartSession(PSTARTDATA sd, PULONG sessionID, PPID pid)
{
  if (sd == nullptr || sd->PgmName == nullptr || *sd->PgmName == '\0')
    return ERROR_INVALID_PARAMETER;
  if (sd->ObjectBuffer != nullptr && sd->ObjectBuffLen > 0)
    sd->ObjectBuffer[0] = '\0';
  if (!HaveDisplay())
    return ERROR_SMG_SESSION_NOT_FOUND;

  std::string program;
  APIRET rc = NativeProgramPath(sd->PgmName, &program);
  if (rc != NO_ERROR)
    return rc;
  ULONG type = sd->SessionType;
  if (type == SSF_TYPE_DEFAULT) {
    ULONG appType = 0;
    rc = DosQueryAppType(sd->PgmName, &appType);
    if (rc != NO_ERROR)
      return rc;
    type = (appType & 0x7) == FAPPTYP_WINDOWAPI ? SSF_TYPE_PM : SSF_TYPE_WINDOWABLEVIO;
  }
  std::vector<std::string> args =
      SplitArguments(sd->PgmInputs != nullptr ? reinterpret_cast<const char*>(sd->PgmInputs) : "");

  std::vector<std::string> argv;
  std::string path;
  if (type == SSF_TYPE_PM) {
    path = program;
    argv.push_back(program);
  } else {
    path = Terminal();
    if (path.empty())
      return ERROR_SMG_SESSION_NOT_FOUND;
    argv.push_back(path);
    if (sd->PgmTitle != nullptr && *sd->PgmTitle != '\0') {
      argv.emplace_back("-T");
      argv.emplace_back(sd->PgmTitle);
    }
    argv.emplace_back("-e");
    if ((sd->PgmControl & SSF_CONTROL_NOAUTOCLOSE) != 0) {
      argv.emplace_back("/bin/sh");
      argv.emplace_back("-c");
      argv.emplace_back(HoldScript);
    }
    argv.push_back(program);
  }
  for (std::string& a : args)
    argv.push_back(std::move(a));

  const char* block =
      sd->Environment != nullptr ? reinterpret_cast<const char*>(sd->Environment) : ProcessEnvironmentBlock();
  std::vector<std::string> env = NativeEnvironment(block, false);
  pid_t started = 0;
  rc = StartDetached(path, argv, env, CurrentNativeDirectory(), &started);
  if (rc != NO_ERROR)
    return rc;
  if (sessionID != nullptr)
    *sessionID = nextSessionId++;
  if (pid != nullptr)
    *pid = static_cast<PID>(started);
  return NO_ERROR;
}
