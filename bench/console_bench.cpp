// The console monitor taking child-like output from a second thread: lines
// of mixed lengths, some UTF-8, and progress lines that rewrite themselves
// with CR (1,000,000 lines unless a count is given), handed over in pieces
// of about 4 KB as a pipe reader gets them, through appendTextFromThread,
// while the main thread appends them on the headless display. Printed
// beside `cat` of the same text to /dev/null, with the memory the monitor
// holds against its line limit.
//
// Usage: console_bench [LINES]   (or TARVO_CONSOLE_BENCH_LINES)
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "../tests/support/TempDir.h"
#include "BenchSupport.h"
#include "os2.h"
#include "quor/GProgram.h"
#include "quor/primitives/GVArgs.h"
#include "vorn/console/VornConsoleMonitor.h"

namespace {

using namespace bench;

const char* const EndMark = "end-of-bench-output";

// Compiler-like lines of 0 to about 150 bytes; every 50th line is a
// progress counter that rewrites itself ten times with CR.
std::string MakeOutput(long lines)
{
  std::mt19937 random(7);
  const char* words[] = {"src/main.c:", "warning:", "unused", "variable",     "'x'", "caf\xC3\xA9",
                         "[-Wunused]",  "note:",    "here",   "\xE6\x97\xA5", "in",  "function"};
  std::string out;
  out.reserve(size_t(lines) * 70);
  for (long i = 0; i < lines; i++) {
    if (i % 50 == 0) {
      for (int p = 0; p <= 100; p += 10)
        out += "\rprogress " + std::to_string(p) + "%";
      out += '\n';
      continue;
    }
    const size_t target = random() % 140;
    const size_t start = out.size();
    while (out.size() - start < target)
      out += std::string(words[random() % 12]) + ' ';
    out += '\n';
  }
  out += EndMark;
  out += '\n';
  return out;
}

}  // namespace

int main(int argc, char** argv)
{
  long lines = 1000000;
  if (const char* env = std::getenv("TARVO_CONSOLE_BENCH_LINES"))
    lines = std::max(1L, std::atol(env));
  if (argc > 1)
    lines = std::max(1L, std::atol(argv[1]));
  support::TempDir dir("console-bench");
  if (!dir.valid()) {
    std::fprintf(stderr, "console_bench: no temporary directory\n");
    return 1;
  }
  const std::string output = MakeOutput(lines);
  const std::string path = (dir / "output.txt").string();
  std::ofstream(path, std::ios::binary) << output;
  const double catMillis = Time([&] { (void)std::system(("cat '" + path + "' > /dev/null").c_str()); });

  if (std::getenv("OS2_DISPLAY") == nullptr)
    (void)::setenv("OS2_DISPLAY", "headless", 1);
  HAB hab = WinInitialize(0);
  HMQ hmq = WinCreateMsgQueue(hab, 64);
  if (hab == 0 || hmq == 0) {
    std::fprintf(stderr, "console_bench: no message queue\n");
    return 1;
  }
  int result = 0;
  {
    BenchProgram program;
    GWindow top("", "", nullptr);
    (void)WinSetWindowPos(top.getHWND(), NULLHANDLE, 0, 0, 800, 600, SWP_SIZE | SWP_SHOW);
    VornConsoleMonitor monitor(top, "");
    monitor.setWindowBounds(0, 0, 800, 400);
    Pump(hab);
    const long long before = Resident();

    std::atomic<bool> produced{false};
    bool seenEnd = false;
    const double ourMillis = Time([&] {
      std::thread child([&] {
        // Pieces of a pipe read: they cut lines and characters anywhere.
        constexpr size_t Piece = 4093;
        for (size_t at = 0; at < output.size(); at += Piece) {
          const int n = int(std::min(Piece, output.size() - at));
          GString piece(n);
          piece.append(output.data() + at, n);
          monitor.appendTextFromThread(program, piece, GVArgs());
        }
        produced = true;
      });
      while (!seenEnd) {
        Pump(hab);
        const int n = monitor.getLinesCount();
        seenEnd = produced && n >= 2 && monitor.getLine(n - 2) == EndMark;
        if (!seenEnd)
          (void)DosSleep(0);
      }
      child.join();
    });
    const long long held = Resident() - before;

    std::printf("output: %ld lines, %.1f MB; the monitor holds %d lines (limit %d)\n", lines + 1,
                double(output.size()) / 1e6, monitor.getLinesCount(), monitor.getLineLimit());
    std::printf("appended from a thread: %8.1f ms   cat: %8.1f ms   ratio %.2f (goal 5)\n", ourMillis, catMillis,
                ourMillis / catMillis);
    std::printf("memory held:            %8.1f MB   for the line limit of %d lines\n", double(held) / 1e6,
                monitor.getLineLimit());
    if (monitor.getLinesCount() > monitor.getLineLimit())
      result = 1;
  }
  (void)WinDestroyMsgQueue(hmq);
  (void)WinTerminate(hab);
  return result;
}
