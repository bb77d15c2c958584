// What the benchmarks that time a job beside a system tool share: a clock,
// a shell command timed, and a program object without a main window.
#ifndef BENCH_BENCHSUPPORT_H
#define BENCH_BENCHSUPPORT_H

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "quor/GProgram.h"

namespace benchsupport {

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

class BenchProgram : public GProgram
{
public:
  BenchProgram() : GProgram(false, true, false) {}
  virtual GWindow* getMainWindow() override { return nullptr; }
};

}  // namespace benchsupport

#endif
