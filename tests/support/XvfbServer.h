// A virtual X server for the tests of the X11 display, and the small
// helpers that run the X programs (xdotool, xclip) against it.
#ifndef TESTS_SUPPORT_XVFBSERVER_H
#define TESTS_SUPPORT_XVFBSERVER_H

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

// Runs programs as child processes and keeps a virtual X server up for a test. Child spawns one
// program and gathers its output while the caller polls finished; run does that polling for
// callers who want only the status. XvfbServer waits for the server to report its number and puts
// it in DISPLAY, which programs started later inherit through environ, until stop restores the
// former value.
extern char** environ;

namespace support {

inline bool onPath(const char* program)
{
  // With "/usr/bin:/bin" the first colon is at 8, so "/usr/bin" is tried, then start becomes 9 and
  // "/bin" is the last part. Empty parts are skipped.
  const char* path = std::getenv("PATH");
  std::string p = path != nullptr ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= p.size()) {
    size_t end = p.find(':', start);
    std::string dir = p.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0)
      return true;
    if (end == std::string::npos)
      break;
    start = end + 1;
  }
  return false;
}

// A child program, with its standard input and output as pipes when asked.
struct Child {
  pid_t pid = -1;
  int in = -1, out = -1;
  std::string output;

  // The first argument is the program, looked up on PATH, so args must not be empty. Standard
  // error is discarded, as is output that was not asked for.
  bool start(const std::vector<std::string>& args, bool withInput, bool withOutput)
  {
    int inPipe[2] = {-1, -1}, outPipe[2] = {-1, -1};
    // O_CLOEXEC keeps the raw pipe ends out of the child; the copies made by dup2 lose the flag
    // and stay open. Otherwise the child would hold the write end of its own input and never see
    // it end.
    if ((withInput && ::pipe2(inPipe, O_CLOEXEC) != 0) || (withOutput && ::pipe2(outPipe, O_CLOEXEC) != 0))
      return false;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    if (withInput)
      posix_spawn_file_actions_adddup2(&fa, inPipe[0], 0);
    else
      posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    if (withOutput)
      posix_spawn_file_actions_adddup2(&fa, outPipe[1], 1);
    else
      posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    // The pointers borrow the strings in args, which outlive the spawn call.
    for (const std::string& a : args)
      argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (withInput) {
      ::close(inPipe[0]);
      in = inPipe[1];
    }
    // The parent must drop its copy of the write end, or the last read in finished would never
    // reach the end of the pipe.
    if (withOutput) {
      ::close(outPipe[1]);
      out = outPipe[0];
      (void)::fcntl(out, F_SETFL, O_NONBLOCK);
    }
    // The pipe ends are stored before this result is known, so the destructor closes them after a
    // failed spawn too.
    return rc == 0;
  }

  // Closing the pipe is how the child learns that its input has ended. A second call does nothing.
  void closeInput()
  {
    if (in >= 0)
      ::close(in);
    in = -1;
  }

  // Reads what is there; true once the program has ended (status in rc).
  bool finished(int& rc)
  {
    // Emptying the pipe on each poll matters: a child that fills it would block in its write and
    // never exit.
    if (out >= 0) {
      char buf[65536];
      ssize_t n;
      while ((n = ::read(out, buf, sizeof buf)) > 0)
        output.append(buf, size_t(n));
    }
    int status = 0;
    pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r != pid)
      return false;
    pid = -1;
    // Collects what was written between the read above and the exit. Blocking mode makes this read
    // on to the end of the pipe.
    if (out >= 0) {
      char buf[65536];
      ssize_t n;
      (void)::fcntl(out, F_SETFL, 0);
      while ((n = ::read(out, buf, sizeof buf)) > 0)
        output.append(buf, size_t(n));
      ::close(out);
      out = -1;
    }
    // A program that exits with 3 gives 3; one ended by a signal gives -1.
    rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
  }

  ~Child()
  {
    closeInput();
    // Nothing outlives the object: a child still running is killed, and the wait keeps it from
    // staying a zombie.
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      (void)::waitpid(pid, nullptr, 0);
    }
    if (out >= 0)
      ::close(out);
  }
};

// Runs a program to its end.
inline int run(const std::vector<std::string>& args)
{
  Child c;
  if (!c.start(args, false, false))
    return -1;
  int rc = -1;
  // Polls 1000 times at 10 ms, about 10 seconds; after that rc is still -1 and the destructor of c
  // kills the program.
  for (int i = 0; i < 1000 && !c.finished(rc); i++)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return rc;
}

// The server chooses a free display number itself and tells it on a pipe,
// so that test processes running side by side never share one. DISPLAY
// names it while it runs, for the programs the tests start.
class XvfbServer
{
public:
  XvfbServer() = default;
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;
  ~XvfbServer() { stop(); }

  bool start()
  {
    if (!onPath("Xvfb"))
      return false;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
      return false;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // Descriptor 3 here must match the number after -displayfd below.
    posix_spawn_file_actions_adddup2(&fa, fds[1], 3);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    // With -noreset the server keeps its state when its last client disconnects, so programs can
    // come and go in turn.
    const char* argv[] = {"Xvfb",        "-displayfd", "3",   "-screen",  "0",
                          "1024x768x24", "-nolisten",  "tcp", "-noreset", nullptr};
    int rc = posix_spawnp(&pid, "Xvfb", &fa, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&fa);
    ::close(fds[1]);
    if (rc != 0) {
      pid = -1;
      ::close(fds[0]);
      return false;
    }
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // Waits up to 10 seconds for each byte. "99" and a newline give the display ":99". As the
    // write end is closed here, a server that dies ends the loop at once.
    while (::poll(&p, 1, 10000) == 1) {
      char c;
      if (::read(fds[0], &c, 1) != 1 || c == '\n')
        break;
      number += c;
    }
    ::close(fds[0]);
    if (number.empty()) {
      stop();
      return false;
    }
    display = ":" + number;
    const char* old = std::getenv("DISPLAY");
    // Tells an unset DISPLAY from an empty one, so that stop can restore either.
    hadDisplay = old != nullptr;
    savedDisplay = old != nullptr ? old : "";
    ::setenv("DISPLAY", display.c_str(), 1);
    return true;
  }

  void stop()
  {
    // Makes a repeated stop harmless, and keeps -1 from reaching kill, where it would mean every
    // process the user may signal.
    if (pid <= 0)
      return;
    ::kill(pid, SIGTERM);
    (void)::waitpid(pid, nullptr, 0);
    pid = -1;
    if (hadDisplay)
      ::setenv("DISPLAY", savedDisplay.c_str(), 1);
    else
      ::unsetenv("DISPLAY");
  }

  // Empty until start has succeeded, then in the form ":99".
  const std::string& name() const { return display; }

private:
  pid_t pid = -1;
  std::string display, savedDisplay;
  bool hadDisplay = false;
};

}  // namespace support

#endif
