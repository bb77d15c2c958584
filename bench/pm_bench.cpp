// Message and painting rates of the window layer: 1,000,000 messages posted
// from one thread to another's window, and 10,000 text lines painted (each
// line a different text, as in a panel, so none is laid out twice in a row;
// once in Latin script, once in names of several scripts).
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
  // Latin lines, then lines of Japanese, Arabic, Hebrew, Devanagari and Greek
  // names.
  const char* const scripts[] = {
      "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.TXT", "\xD9\x85\xD9\x84\xD9\x81 \xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A.TXT",
      "\xD7\xA7\xD7\x95\xD7\x91\xD7\xA5.TXT", "\xE0\xA4\xB9\xE0\xA4\xBF\xE0\xA4\x82\xE0\xA4\xA6\xE0\xA5\x80.TXT",
      "\xCE\xB1\xCF\x81\xCF\x87\xCE\xB5\xCE\xAF\xCE\xBF.TXT"};
  for (int pass = 0; pass < 2; pass++) {
    start = std::chrono::steady_clock::now();
    char line[160];
    for (int i = 0; i < Lines; i++) {
      RECTL r{0, 580 - (i % 40) * 14, 800, 594 - (i % 40) * 14};
      const char* name = pass == 0 ? "README.TXT" : scripts[i % 5];
      (void)std::snprintf(line, sizeof line, "%s  %6d  2024-05-17  13:45  The quick brown fox", name, i);
      (void)WinDrawText(hps, -1, line, &r, 0x000000, 0xFFFFFF, DT_ERASERECT | DT_VCENTER);
    }
    double painting = seconds(std::chrono::steady_clock::now() - start);
    std::printf("painted %d text lines (%s) in %.3f s: %.0f lines/s\n", Lines, pass == 0 ? "Latin" : "five scripts",
                painting, Lines / painting);
  }
  (void)WinReleasePS(hps);
  while (WinPeekMsg(hab, &q, NULLHANDLE, 0, 0, PM_REMOVE))
    (void)WinDispatchMsg(hab, &q);
  (void)WinDestroyWindow(w);
  (void)WinDestroyWindow(target);
  (void)WinDestroyMsgQueue(hmq);
  (void)WinTerminate(hab);
  return 0;
}
