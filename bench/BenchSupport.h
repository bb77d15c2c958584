// What the benchmarks on the headless display share: a program object
// without a main window, wall-clock timing, a shell command timed, the
// message pump and the process's resident memory.
#ifndef BENCH_BENCHSUPPORT_H
#define BENCH_BENCHSUPPORT_H

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "os2.h"
#include "quor/GProgram.h"

namespace bench {

// With the resource script when asked: a job's dialogs come from it.
class BenchProgram : public GProgram
{
public:
  explicit BenchProgram(bool loadResourceScript = false) : GProgram(false, loadResourceScript, false) {}
  virtual GWindow* getMainWindow() override { return nullptr; }
};

inline double Millis(std::chrono::steady_clock::duration d)
{
  return std::chrono::duration<double, std::milli>(d).count();
}

template <class F>
double Time(F f)
{
  const auto start = std::chrono::steady_clock::now();
  f();
  return Millis(std::chrono::steady_clock::now() - start);
}

inline void Pump(HAB hab)
{
  QMSG q;
  while (WinPeekMsg(hab, &q, NULLHANDLE, 0, 0, PM_REMOVE))
    (void)WinDispatchMsg(hab, &q);
}

// The resident set of the process in bytes.
inline long long Resident()
{
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      long long kb = 0;
      status >> kb;
      return kb * 1024;
    }
    status.ignore(1 << 20, '\n');
  }
  return 0;
}

using Clock = std::chrono::steady_clock;

inline double Since(Clock::time_point start)
{
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The seconds the command took; a failure is said on stderr.
inline double Shell(const std::string& command)
{
  auto start = Clock::now();
  if (std::system(command.c_str()) != 0)
    std::fprintf(stderr, "failed: %s\n", command.c_str());
  return Since(start);
}

}  // namespace bench

#endif
