// The clipboard and resizing on a real X server: text copied in the program
// is pasted by xclip and text copied by xclip is read by the program; a grown
// window repaints its new area in one paint that reaches the screen, and an
// idle program sleeps.
//
// The layer keeps one display for the whole process, so each scenario runs in
// a process of its own: the test starts this program again, filtered to the
// scenario, with the variable below set.
#include <gtest/gtest.h>

#include "os2.h"
#include "os2/lxtest.h"

#include "support/X11Scenario.h"
#include "support/XPeer.h"
#include "support/XvfbServer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr const char* scenarioVariable = "OS2_X11_CLIPBOARD_SCENARIO";

void runScenario(const char* filter, const std::vector<const char*>& tools)
{
  xvfb::runScenario(scenarioVariable, filter, tools);
}

bool inScenario()
{
  return xvfb::inScenario(scenarioVariable);
}

using xvfb::pumpMessages;
using xvfb::pumpUntil;
using xvfb::runPumping;

// The same while the program sleeps in WinGetMsg: a window-less timer lets
// it look at the child now and then, but only the X connection's descriptor
// wakes it for a paste.
int runWaiting(HAB hab, xvfb::Child& c)
{
  ULONG timer = WinStartTimer(hab, NULLHANDLE, 0, 50);
  if (timer == 0)
    return -2;
  int rc = -1;
  bool ended = false;
  QMSG q;
  for (int ticks = 0; ticks < 600 && !ended && WinGetMsg(hab, &q, NULLHANDLE, 0, 0);) {
    if (q.msg == WM_TIMER) {
      ticks++;
      ended = c.finished(rc);
    } else
      (void)WinDispatchMsg(hab, &q);
  }
  (void)WinStopTimer(hab, NULLHANDLE, timer);
  return ended ? rc : -1;
}

std::string copyInProgram(HAB hab, const std::string& text)
{
  if (!WinOpenClipbrd(hab))
    return "open failed";
  if (!WinEmptyClipbrd(hab) ||
      !WinSetClipbrdData(hab, reinterpret_cast<uintptr_t>(text.c_str()), CF_TEXT, CFI_POINTER)) {
    (void)WinCloseClipbrd(hab);
    return "set failed";
  }
  return WinCloseClipbrd(hab) ? std::string() : "close failed";
}

bool pasteInProgram(HAB hab, std::string& text)
{
  if (!WinOpenClipbrd(hab))
    return false;
  uintptr_t data = WinQueryClipbrdData(hab, CF_TEXT);
  if (data != 0)
    text = reinterpret_cast<const char*>(data);
  return WinCloseClipbrd(hab) && data != 0;
}

TEST(X11ClipboardTest, TextCrossesBetweenTheProgramAndXclipBothWays)
{
  if (!inScenario())
    return runScenario("X11ClipboardTest.TextCrossesBetweenTheProgramAndXclipBothWays", {"xclip"});

  HAB hab = WinInitialize(0);
  ASSERT_NE(hab, 0u);
  HMQ hmq = WinCreateMsgQueue(hab, 0);
  ASSERT_NE(hmq, 0u);
  ASSERT_STREQ(LxQueryDisplayName(), "x11");
  ::Display* peer = XOpenDisplay(nullptr);
  ASSERT_NE(peer, nullptr);
  Atom clipboard = XInternAtom(peer, "CLIPBOARD", False);

  // Short text, text beyond Latin-1, and text large enough that the program
  // hands it out in increments.
  std::string large;
  for (int i = 0; large.size() < 700 * 1024; i++)
    large += "line " + std::to_string(i) + " \xc3\xa4\xe2\x9c\x93\n";
  const std::vector<std::string> texts = {"hello",
                                          "Gr\xc3\xbc\xc3\x9f"
                                          "e \xe2\x9c\x93 \xe6\x97\xa5",
                                          large};

  for (const std::string& text : texts) {
    SCOPED_TRACE(text.size());
    // Copied in the program, pasted by xclip while the program polls and
    // while it sleeps.
    ASSERT_EQ(copyInProgram(hab, text), "");
    for (bool sleeping : {false, true}) {
      SCOPED_TRACE(sleeping ? "in WinGetMsg" : "in WinPeekMsg");
      xvfb::Child paste;
      ASSERT_TRUE(paste.start({"xclip", "-o", "-selection", "clipboard"}, false, true));
      EXPECT_EQ(sleeping ? runWaiting(hab, paste) : runPumping(hab, paste), 0);
      EXPECT_TRUE(paste.output == text) << paste.output.size() << " bytes, wanted " << text.size();
    }

    // Copied by xclip, pasted in the program. xclip stays in the foreground
    // and serves one paste; the program may only ask once it owns the
    // clipboard.
    std::string theirs = "from xclip: " + text;
    // The owner before xclip starts: xclip may take the clipboard as soon as
    // its input ends, before the test could look.
    Window ours = XGetSelectionOwner(peer, clipboard);
    xvfb::Child copy;
    ASSERT_TRUE(copy.start({"xclip", "-quiet", "-loops", "1", "-selection", "clipboard"}, true, false));
    {
      size_t off = 0;
      while (off < theirs.size()) {
        ssize_t n = ::write(copy.in, theirs.data() + off, theirs.size() - off);
        ASSERT_GT(n, 0);
        off += size_t(n);
      }
      copy.closeInput();
    }
    ASSERT_TRUE(pumpUntil(hab, [&] {
      Window now = XGetSelectionOwner(peer, clipboard);
      return now != None && now != ours;
    }));
    std::string got;
    EXPECT_TRUE(pasteInProgram(hab, got));
    EXPECT_TRUE(got == theirs) << got.size() << " bytes, wanted " << theirs.size();
    EXPECT_EQ(runPumping(hab, copy), 0);
  }

  XCloseDisplay(peer);
  EXPECT_TRUE(WinDestroyMsgQueue(hmq));
  EXPECT_TRUE(WinTerminate(hab));
}

// --- Resizing and idling ----------------------------------------------------

struct Paint {
  HWND hwnd;
  RECTL rect;
};
std::vector<Paint> paints;
HWND topWindow = 0;
LONG paintColour = 0x2040A0;

MRESULT ResizeProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  if (msg == WM_PAINT) {
    RECTL r{};
    HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &r);
    if (hps != NULLHANDLE) {
      paints.push_back(Paint{hwnd, r});
      (void)GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
      RECTL all;
      (void)WinQueryWindowRect(hwnd, &all);
      (void)WinFillRect(hps, &all, paintColour);
      (void)WinEndPaint(hps);
    }
    return 0;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

using xpeer::pixelAt;
using xpeer::windowNamed;

int64_t processCpuMicros()
{
  timespec t{};
  if (::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0)
    return -1;
  return int64_t(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

TEST(X11ResizeTest, GrownWindowRepaintsInOnePaintAndIdleProgramSleeps)
{
  if (!inScenario())
    return runScenario("X11ResizeTest.GrownWindowRepaintsInOnePaintAndIdleProgramSleeps", {});

  HAB hab = WinInitialize(0);
  ASSERT_NE(hab, 0u);
  HMQ hmq = WinCreateMsgQueue(hab, 0);
  ASSERT_NE(hmq, 0u);
  ASSERT_STREQ(LxQueryDisplayName(), "x11");
  ASSERT_TRUE(WinRegisterClass(hab, "X11Resize", ResizeProc, 0, 0));
  topWindow = WinCreateWindow(HWND_DESKTOP, "X11Resize", "Resize", 0, 100, 100, 300, 200, NULLHANDLE, HWND_TOP, 1,
                              nullptr, nullptr);
  ASSERT_NE(topWindow, 0u);
  ASSERT_TRUE(WinSetWindowText(topWindow, "Resize"));
  ASSERT_TRUE(WinShowWindow(topWindow, TRUE));

  ::Display* peer = XOpenDisplay(nullptr);
  ASSERT_NE(peer, nullptr);
  Window w = 0;
  ASSERT_TRUE(pumpUntil(hab, [&] { return (w = windowNamed(peer, DefaultRootWindow(peer), "Resize")) != 0; }));
  ASSERT_TRUE(pumpUntil(hab, [&] { return pixelAt(peer, w, 5, 5) == 0x2040A0; }));
  pumpMessages(hab, 200);

  // Grown by 200 pels both ways; the bottom left corner stays, so the new
  // area is the strip at the right (x from 300) and the one at the top (y
  // from 200).
  paints.clear();
  paintColour = 0x30C060;
  ASSERT_TRUE(WinSetWindowPos(topWindow, NULLHANDLE, 0, 0, 500, 400, SWP_SIZE));
  ASSERT_TRUE(pumpUntil(hab, [&] { return !paints.empty(); }));
  pumpMessages(hab, 300);
  ASSERT_EQ(paints.size(), 1u);
  const RECTL& r = paints[0].rect;
  EXPECT_EQ(paints[0].hwnd, topWindow);
  EXPECT_LE(r.xLeft, 0);
  EXPECT_LE(r.yBottom, 0);
  EXPECT_GE(r.xRight, 500);
  EXPECT_GE(r.yTop, 400);

  XWindowAttributes a{};
  ASSERT_TRUE(XGetWindowAttributes(peer, w, &a));
  EXPECT_EQ(a.width, 500);
  EXPECT_EQ(a.height, 400);
  int wx = 0, wy = 0;
  Window child;
  ASSERT_TRUE(XTranslateCoordinates(peer, w, DefaultRootWindow(peer), 0, 0, &wx, &wy, &child));
  EXPECT_EQ(wx, 100);
  EXPECT_EQ(wy, 768 - 100 - 400);
  // X counts rows from the top: the new area's corners and its middle.
  struct Spot {
    int x, y;
  };
  for (Spot p : {Spot{5, 5}, Spot{495, 5}, Spot{495, 395}, Spot{400, 300}, Spot{5, 150}})
    EXPECT_TRUE(pumpUntil(
        hab, [&] { return pixelAt(peer, w, p.x, p.y) == 0x30C060; }, 10000))
        << p.x << "," << p.y << ": " << std::hex << pixelAt(peer, w, p.x, p.y);

  // Idle: the queue sleeps until the timer, with no message before it and
  // next to no processor time.
  ASSERT_NE(WinStartTimer(hab, topWindow, 7, 300), 0u);
  int64_t cpuBefore = processCpuMicros();
  ASSERT_GE(cpuBefore, 0);
  std::vector<ULONG> got;
  QMSG q;
  while (WinGetMsg(hab, &q, NULLHANDLE, 0, 0)) {
    got.push_back(q.msg);
    if (q.msg == WM_TIMER)
      break;
    (void)WinDispatchMsg(hab, &q);
  }
  int64_t cpuUsed = processCpuMicros() - cpuBefore;
  EXPECT_EQ(got, std::vector<ULONG>{WM_TIMER});
  EXPECT_LT(cpuUsed, 30000) << "microseconds of processor time over 300 ms idle";
  EXPECT_TRUE(WinStopTimer(hab, topWindow, 7));

  XCloseDisplay(peer);
  EXPECT_TRUE(WinDestroyWindow(topWindow));
  EXPECT_TRUE(WinDestroyMsgQueue(hmq));
  EXPECT_TRUE(WinTerminate(hab));
}

}  // namespace
