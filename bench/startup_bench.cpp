// Start-up: the time from main to the start of the message loop, with an
// empty program object (no settings, no resource scripts). Each round is a
// process of its own, as every real start is; the first argument is the
// number of rounds (default 20).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <algorithm>

#include "quor/GProgram.h"
#include "quor/sys/QuorSys_OS2.h"
#include "quor/util/GCmdLineParameters.h"

namespace {

using Clock = std::chrono::steady_clock;
Clock::time_point mainEntered;

class EmptyProgram : public GProgram
{
public:
  EmptyProgram() : GProgram(false, false, false) {}
  virtual GWindow* getMainWindow() override { return nullptr; }
  virtual int mainStart() override
  {
    double micros = std::chrono::duration<double, std::micro>(Clock::now() - mainEntered).count();
    std::printf("%.1f\n", micros);
    if (!WinPostQueueMsg(getHMQ(), WM_QUIT, 0, 0))
      return 1;
    enterModalMessageLoop(nullptr);
    return 0;
  }
};

// One start in a child process; its time in microseconds, or a negative
// number when the round failed.
double OneRound(const char* self)
{
  std::string command = std::string("TARVO_STARTUP_BENCH_CHILD=1 '") + self + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr)
    return -1;
  double micros = -1;
  if (std::fscanf(pipe, "%lf", &micros) != 1)
    micros = -1;
  if (pclose(pipe) != 0)
    return -1;
  return micros;
}

}  // namespace

int ApplicationMain(GCmdLineParameters&)
{
  EmptyProgram program;
  return program.runTheProgram();
}

int main(int argc, char* argv[])
{
  if (std::getenv("TARVO_STARTUP_BENCH_CHILD") != nullptr) {
    mainEntered = Clock::now();
    return QuorSys_OS2::Main(1, argv, ApplicationMain);
  }
  int rounds = argc > 1 ? std::atoi(argv[1]) : 20;
  std::vector<double> times;
  for (int i = 0; i < rounds; i++) {
    double micros = OneRound(argv[0]);
    if (micros < 0) {
      std::fprintf(stderr, "round %d failed\n", i + 1);
      return 1;
    }
    times.push_back(micros);
  }
  std::sort(times.begin(), times.end());
  std::printf("main to message loop, empty program object, %d starts: median %.1f us, min %.1f us, max %.1f us\n",
              rounds, times[times.size() / 2], times.front(), times.back());
  return 0;
}
