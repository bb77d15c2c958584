// Running commands through the command line's executeCommand on the
// headless display: (a) `true` 200 times, one after the other, beside a bare
// posix_spawn and waitpid loop; (b) a child writing 100 MB of text lines
// (`cat` of a file) into the console monitor, beside `cat` of the same file
// to /dev/null.
//
// Usage: exec_bench [MEGABYTES [STARTS]]   (defaults 100 and 200)
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "../tests/support/TempDir.h"
#include "BenchSupport.h"
#include "os2.h"
#include "vorn/console/VornCmdLine.h"
#include "vorn/console/VornCmdLineEntry.h"
#include "vorn/console/VornConsoleMonitor.h"
#include "vorn/console/VornProcessLauncher.h"

// The baselines are timed first, before any window exists; then one top window holds a monitor and
// a command line, and a single entry runs all the commands. RunToTheEnd starts a command and keeps
// dispatching messages until AllFinished sees nothing left running, so handling the child's
// messages is part of the measured time. On the normal path the window objects go out of scope in
// the inner block before the queue and the anchor are destroyed.
extern char** environ;

namespace {

using namespace bench;

bool AllFinished(VornCmdLineEntry& entry)
{
  // With no children listed the loop passes at once, and the running count alone decides.
  for (int i = 0; i < entry.getChildCount(); i++)
    if (!entry.getChild(i).isFinished())
      return false;
  return entry.getRunningChildCount() == 0;
}

void RunToTheEnd(HAB hab, VornCmdLineEntry& entry, const std::string& cmd)
{
  (void)entry.executeCommand(cmd.c_str(), GString::Empty, 0);
  while (!AllFinished(entry)) {
    Pump(hab);
    (void)DosSleep(0);
  }
  // Messages queued between the last turn of the loop and the check that ended it are handled
  // here, still inside the caller's timing.
  Pump(hab);
}

}  // namespace

int main(int argc, char** argv)
{
  const long megabytes = argc > 1 ? std::max(1L, std::atol(argv[1])) : 100;
  // Text that reads as zero or less, such as "abc", becomes 1, so the divisions by starts below
  // have a divisor.
  const int starts = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;
  support::TempDir dir("exec-bench");
  if (!dir.valid()) {
    std::fprintf(stderr, "exec_bench: no temporary directory\n");
    return 1;
  }
  const std::string path = (dir / "lines.txt").string();
  {
    // The block closes the stream, which flushes the file before either cat reads it.
    std::ofstream out(path, std::ios::binary);
    const std::string line = "a line of text as a build or a listing writes it, number ";
    // Whole lines are written until the target is reached or passed; the first is 59 bytes.
    for (long n = 0, bytes = 0; bytes < megabytes * 1000000; n++) {
      const std::string l = line + std::to_string(n) + "\n";
      out << l;
      bytes += long(l.size());
    }
  }

  // The bare loop.
  const char* trueArgs[] = {"true", nullptr};
  const double bareMillis = Time([&] {
    for (int i = 0; i < starts; i++) {
      pid_t pid = 0;
      // Only a return of 0 leaves a child in pid to wait for.
      if (posix_spawnp(&pid, "true", nullptr, nullptr, const_cast<char**>(trueArgs), environ) == 0)
        (void)waitpid(pid, nullptr, 0);
    }
  });
  // The redirection needs a shell, whose start counts in this baseline.
  const double catMillis = Time([&] { (void)std::system(("cat '" + path + "' > /dev/null").c_str()); });

  if (std::getenv("OS2_DISPLAY") == nullptr)
    (void)::setenv("OS2_DISPLAY", "headless", 1);
  HAB hab = WinInitialize(0);
  HMQ hmq = WinCreateMsgQueue(hab, 64);
  if (hab == 0 || hmq == 0) {
    std::fprintf(stderr, "exec_bench: no message queue\n");
    return 1;
  }
  {
    BenchProgram program;
    GWindow top("", "", nullptr);
    (void)WinSetWindowPos(top.getHWND(), NULLHANDLE, 0, 0, 800, 600, SWP_SIZE | SWP_SHOW);
    VornConsoleMonitor monitor(top, "");
    monitor.setWindowBounds(0, 0, 800, 400);
    // Declared after the monitor it points to, so it is destroyed first.
    VornCmdLine line(top, "", &monitor);
    VornCmdLineEntry& entry = line.getEntry();
    Pump(hab);

    const double ourStarts = Time([&] {
      for (int i = 0; i < starts; i++)
        RunToTheEnd(hab, entry, "true");
    });
    const double ourCat = Time([&] { RunToTheEnd(hab, entry, "cat " + path); });
    const int n = monitor.getLinesCount();
    // The end report leaves an empty line after the output.
    if (n < 3 || !monitor.getLine(n - 3).beginsWith("a line of text")) {
      std::fprintf(stderr, "exec_bench: the output did not reach the monitor (%d lines):\n", n);
      for (int i = std::max(0, n - 5); i < n; i++)
        std::fprintf(stderr, "  %s\n", monitor.getLine(i).cstring());
      return 1;
    }

    // For example, 200 starts in 300 ms are 1.50 ms each; against 200 ms bare the ratio is 1.50.
    std::printf("(a) %d starts: executeCommand %8.1f ms (%.2f ms each)   bare spawn+wait %8.1f ms (%.2f ms each)   "
                "ratio %.2f (goal 2)\n",
                starts, ourStarts, ourStarts / starts, bareMillis, bareMillis / starts, ourStarts / bareMillis);
    std::printf("(b) %ld MB of lines: into the monitor %8.1f ms   cat to /dev/null %8.1f ms   ratio %.2f (goal 3)\n",
                megabytes, ourCat, catMillis, ourCat / catMillis);
  }
  (void)WinDestroyMsgQueue(hmq);
  (void)WinTerminate(hab);
  return 0;
}
