// The first frame of a window under Xvfb: from the start of the process to
// the frame sent to the server, for a program of the layer (WinInitialize, a
// window, its first WM_PAINT presented) and for a bare Xlib + cairo program
// drawing the same window (bare/first_frame_bare.cpp). Each start is a
// process of its own, the two take turns in one run on one server, and the
// medians are compared.
//
// Usage: first_frame_bench [ROUNDS]   (default 21)
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../tests/support/XvfbServer.h"
#include "os2.h"

namespace {

constexpr const char* ChildVariable = "TARVO_FIRST_FRAME_CHILD";
bool painted = false;
long long mainEntered = 0;

long long NowNanos()
{
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

MRESULT FrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  if (msg == WM_PAINT) {
    RECTL r;
    HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &r);
    RECTL all;
    (void)WinQueryWindowRect(hwnd, &all);
    (void)WinFillRect(hps, &all, CLR_WHITE);
    POINTL at{10, all.yTop - 20};
    const char text[] = "Tarvo: the first frame of a window";
    (void)GpiSetColor(hps, CLR_BLACK);
    (void)GpiCharStringAt(hps, &at, sizeof text - 1, text);
    (void)WinEndPaint(hps);
    painted = true;
    return 0;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// The program of the layer: its frame is presented when the queue has
// nothing left to do, which a peek that finds nothing waits for.
int RunOurs()
{
  HAB hab = WinInitialize(0);
  HMQ hmq = WinCreateMsgQueue(hab, 0);
  if (hab == 0 || hmq == 0 || !WinRegisterClass(hab, "FirstFrame", FrameProc, CS_SIZEREDRAW, 0))
    return 1;
  HWND w = WinCreateWindow(HWND_DESKTOP, "FirstFrame", "First frame", 0, 100, 100, 640, 480, NULLHANDLE, HWND_TOP, 1,
                           nullptr, nullptr);
  if (w == NULLHANDLE || !WinShowWindow(w, TRUE))
    return 1;
  QMSG q;
  while (!painted && WinGetMsg(hab, &q, NULLHANDLE, 0, 0))
    (void)WinDispatchMsg(hab, &q);
  while (WinPeekMsg(hab, &q, NULLHANDLE, 0, 0, PM_REMOVE))
    (void)WinDispatchMsg(hab, &q);
  std::printf("%lld %lld\n", mainEntered, NowNanos());
  std::fflush(stdout);
  (void)WinDestroyWindow(w);
  (void)WinDestroyMsgQueue(hmq);
  (void)WinTerminate(hab);
  return 0;
}

// Milliseconds from the start of the child to the frame it reports (and,
// in *toMain, to its main), or a negative number when the round failed.
double OneRound(const std::vector<std::string>& args, double* toMain)
{
  support::Child child;
  const long long start = NowNanos();
  if (!child.start(args, false, true))
    return -1;
  int rc = -1;
  for (int i = 0; i < 3000 && !child.finished(rc); i++)
    usleep(1000);
  long long entered = 0, done = 0;
  if (rc != 0 || std::sscanf(child.output.c_str(), "%lld %lld", &entered, &done) != 2)
    return -1;
  *toMain = static_cast<double>(entered - start) / 1e6;
  return static_cast<double>(done - start) / 1e6;
}

double Median(std::vector<double> v)
{
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
  mainEntered = NowNanos();
  if (std::getenv(ChildVariable) != nullptr)
    return RunOurs();
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
  support::XvfbServer server;
  if (!server.start()) {
    std::fprintf(stderr, "first_frame_bench: no X server (Xvfb) can be started\n");
    return 1;
  }
  ::setenv("OS2_DISPLAY", "x11", 1);
  ::setenv(ChildVariable, "1", 1);
  char self[4096];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0)
    return 1;
  self[n] = '\0';
  const std::vector<std::string> ours = {self};
  const std::vector<std::string> bare = {TARVO_FIRST_FRAME_BARE};
  std::vector<double> oursTimes, bareTimes, oursMain, bareMain;
  // One start of each unmeasured brings the programs and fonts into memory.
  for (int r = -1; r < rounds; r++) {
    double aMain = 0, bMain = 0;
    const double a = OneRound(ours, &aMain);
    const double b = OneRound(bare, &bMain);
    if (a < 0 || b < 0) {
      std::fprintf(stderr, "first_frame_bench: round %d failed (%s)\n", r + 1, a < 0 ? "ours" : "bare");
      return 1;
    }
    if (r >= 0) {
      oursTimes.push_back(a);
      bareTimes.push_back(b);
      oursMain.push_back(aMain);
      bareMain.push_back(bMain);
    }
  }
  const double o = Median(oursTimes), b = Median(bareTimes);
  std::printf("first frame of a 640 x 480 window under Xvfb, median of %d interleaved starts\n", rounds);
  std::printf("  WinInitialize .. first WM_PAINT presented  %7.2f ms  (%5.2f ms of it before main)\n", o,
              Median(oursMain));
  std::printf("  bare Xlib + cairo                          %7.2f ms  (%5.2f ms of it before main)\n", b,
              Median(bareMain));
  std::printf("ours against the bare window: %.2f (goal: at most 1.2): %s\n", o / b, o <= 1.2 * b ? "met" : "not met");
  return 0;
}
