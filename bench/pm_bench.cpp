// Message and painting rates of the window layer: 1,000,000 messages posted
// from one thread to another's window, and 10,000 text lines painted.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "os2.h"

namespace {

constexpr long Messages = 1000000;
constexpr int Lines = 10000;
constexpr ULONG WM_COUNT = WM_USER + 1;

long received = 0;

MRESULT CountProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  if (msg == WM_COUNT) {
    if (++received == Messages)
      (void)WinPostMsg(NULLHANDLE, WM_QUIT, 0, 0);
    return 0;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

double seconds(std::chrono::steady_clock::duration d)
{
  return std::chrono::duration<double>(d).count();
}

}  // namespace

int main()
{
  if (std::getenv("OS2_DISPLAY") == nullptr)
    (void)::setenv("OS2_DISPLAY", "headless", 1);
  HAB hab = WinInitialize(0);
  HMQ hmq = WinCreateMsgQueue(hab, 64);
  if (hab == 0 || hmq == 0 || !WinRegisterClass(hab, "Count", CountProc, 0, 0)) {
    std::fprintf(stderr, "pm_bench: no message queue\n");
    return 1;
  }
  HWND target = WinCreateWindow(HWND_OBJECT, "Count", "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, 0, nullptr, nullptr);
  auto start = std::chrono::steady_clock::now();
  long refused = 0;
  std::thread poster([&] {
    for (long i = 0; i < Messages; i++) {
      // The queue holds 64 messages; a full queue refuses, and the poster waits for room.
      while (!WinPostMsg(target, WM_COUNT, i, 0)) {
        refused++;
        std::this_thread::yield();
      }
    }
  });
  QMSG q;
  while (WinGetMsg(hab, &q, NULLHANDLE, 0, 0))
    (void)WinDispatchMsg(hab, &q);
  poster.join();
  double posting = seconds(std::chrono::steady_clock::now() - start);
  std::printf("posted %ld messages between two threads in %.3f s: %.0f messages/s (%ld refused by the full queue)\n",
              received, posting, received / posting, refused);

  HWND w = WinCreateWindow(HWND_DESKTOP, "Count", "", WS_VISIBLE, 0, 0, 800, 600, 0, HWND_TOP, 0, nullptr, nullptr);
  const char font[] = "9.WarpSans";
  (void)WinSetPresParam(w, PP_FONTNAMESIZE, sizeof font, (PVOID)font);
  HPS hps = WinGetPS(w);
  (void)GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
  start = std::chrono::steady_clock::now();
  for (int i = 0; i < Lines; i++) {
    RECTL r{0, 580 - (i % 40) * 14, 800, 594 - (i % 40) * 14};
    (void)WinDrawText(hps, -1, "README.TXT      12,345  2024-05-17  13:45  The quick brown fox", &r, 0x000000, 0xFFFFFF,
                      DT_ERASERECT | DT_VCENTER);
  }
  (void)WinReleasePS(hps);
  while (WinPeekMsg(hab, &q, NULLHANDLE, 0, 0, PM_REMOVE))
    (void)WinDispatchMsg(hab, &q);
  double painting = seconds(std::chrono::steady_clock::now() - start);
  std::printf("painted %d text lines in %.3f s: %.0f lines/s\n", Lines, painting, Lines / painting);
  (void)WinDestroyWindow(w);
  (void)WinDestroyWindow(target);
  (void)WinDestroyMsgQueue(hmq);
  (void)WinTerminate(hab);
  return 0;
}
