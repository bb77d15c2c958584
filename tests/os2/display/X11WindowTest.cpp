// The window layer on a real X server: a top-level window with a child takes
// keys and clicks from xdotool as WM_CHAR and button messages, its paint
// reaches the screen, and the window manager's close becomes WM_CLOSE.
//
// The layer keeps one display for the whole process, so the scenario runs in
// a process of its own: the test starts this program again, filtered to the
// scenario, with the variable below set.
#include <gtest/gtest.h>

#include "os2.h"
#include "os2/lxtest.h"

#include "support/X11Scenario.h"
#include "support/XPeer.h"
#include "support/XvfbServer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/wait.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr const char* scenarioVariable = "OS2_X11_WINDOW_SCENARIO";

struct Seen {
  HWND hwnd;
  ULONG msg;
  MPARAM mp1, mp2;
};
// Messages in order of arrival. A push_back may move the elements, so a pointer into this vector
// holds only until the next recorded message or clear().
std::vector<Seen> seen;
// Both stay 0 in the pop-up test, where SmokeProc therefore paints its windows in the frame
// colour.
HWND frameWindow = 0, childWindow = 0;

MRESULT SmokeProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  if (msg == WM_CHAR || msg == WM_BUTTON1DOWN || msg == WM_BUTTON1UP || msg == WM_CLOSE)
    seen.push_back(Seen{hwnd, msg, mp1, mp2});
  // Answering the close here keeps the default processing away from it, so the window is still
  // there for the test to destroy.
  if (msg == WM_CLOSE)
    return 0;
  if (msg == WM_PAINT) {
    RECTL r;
    HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &r);
    if (hps != NULLHANDLE) {
      (void)GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
      RECTL all;
      (void)WinQueryWindowRect(hwnd, &all);
      (void)WinFillRect(hps, &all, hwnd == childWindow ? 0xC08020 : 0x2040A0);
      (void)WinEndPaint(hps);
    }
    return 0;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

using xvfb::pumpMessages;
using xvfb::pumpUntil;

// Returns the oldest match, or null. The pointer is into seen and dies with the next change to it.
const Seen* find(ULONG msg, HWND hwnd)
{
  for (const Seen& s : seen)
    if (s.msg == msg && s.hwnd == hwnd)
      return &s;
  return nullptr;
}

using xpeer::pixelAt;
using xpeer::windowNamed;

TEST(X11WindowTest, KeysClicksPaintAndCloseReachTheProgram)
{
  // In the parent the whole test is this one call, and the return keeps the parent out of the
  // steps below, even when runScenario skips.
  if (!xvfb::inScenario(scenarioVariable))
    return xvfb::runScenario(scenarioVariable, "X11WindowTest.KeysClicksPaintAndCloseReachTheProgram", {"xdotool"});

  HAB hab = WinInitialize(0);
  ASSERT_NE(hab, 0u);
  HMQ hmq = WinCreateMsgQueue(hab, 0);
  ASSERT_NE(hmq, 0u);
  ASSERT_STREQ(LxQueryDisplayName(), "x11");
  ASSERT_TRUE(WinRegisterClass(hab, "X11Smoke", SmokeProc, 0, 0));
  // The desktop's y grows upwards: the window's top is at 768 - 100 - 200.
  frameWindow = WinCreateWindow(HWND_DESKTOP, "X11Smoke", "Smoke", 0, 100, 100, 300, 200, NULLHANDLE, HWND_TOP, 1,
                                nullptr, nullptr);
  ASSERT_NE(frameWindow, 0u);
  childWindow = WinCreateWindow(frameWindow, "X11Smoke", "", WS_VISIBLE, 50, 40, 200, 100, frameWindow, HWND_TOP, 2,
                                nullptr, nullptr);
  ASSERT_NE(childWindow, 0u);
  ASSERT_TRUE(WinSetWindowText(frameWindow, "Smoke"));
  ASSERT_TRUE(WinShowWindow(frameWindow, TRUE));
  // Key messages go to the focus window, so the child and not the frame must record the Ctrl+F5
  // below.
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, childWindow));

  ::Display* peer = XOpenDisplay(nullptr);
  ASSERT_NE(peer, nullptr);
  Window w = 0;
  ASSERT_TRUE(pumpUntil(hab, [&] { return (w = windowNamed(peer, DefaultRootWindow(peer), "Smoke")) != 0; }));
  int wx = 0, wy = 0;
  Window child;
  ASSERT_TRUE(XTranslateCoordinates(peer, w, DefaultRootWindow(peer), 0, 0, &wx, &wy, &child));
  EXPECT_EQ(wx, 100);
  EXPECT_EQ(wy, 768 - 100 - 200);

  // The paint is on the screen: the frame's colour around the child's.
  ASSERT_TRUE(pumpUntil(hab, [&] { return pixelAt(peer, w, 5, 5) == 0x2040A0; })) << std::hex << pixelAt(peer, w, 5, 5);
  // X counts from the top: y 60 from the frame's bottom is 200 - 1 - 60 = 139 from its top. Less
  // the child's origin (50, 40), the frame's (60, 60) is the child's pel (10, 20).
  ASSERT_TRUE(pumpUntil(hab, [&] { return pixelAt(peer, w, 60, 200 - 1 - 60) == 0xC08020; }));

  // Ctrl+F5 reaches the focus window as the virtual key, with the Ctrl flag.
  ASSERT_EQ(xvfb::run({"xdotool", "key", "ctrl+F5"}), 0);
  const Seen* f5 = nullptr;
  // find() cannot tell one key from another, so this looks for the virtual key itself and leaves
  // out the release. f5 stays usable after the wait because nothing is pumped before its last use.
  ASSERT_TRUE(pumpUntil(hab, [&] {
    for (const Seen& s : seen)
      if (s.msg == WM_CHAR && s.hwnd == childWindow && SHORT2FROMMP(s.mp2) == VK_F5 &&
          (SHORT1FROMMP(s.mp1) & KC_KEYUP) == 0)
        f5 = &s;
    return f5 != nullptr;
  }));
  EXPECT_EQ(SHORT1FROMMP(f5->mp1) & (KC_VIRTUALKEY | KC_CTRL | KC_SHIFT | KC_ALT), KC_VIRTUALKEY | KC_CTRL);
  EXPECT_EQ(CHAR4FROMMP(f5->mp1), 0x3F);
  EXPECT_EQ(CHAR3FROMMP(f5->mp1), 1);

  // A click on the child, in its own bottom-up coordinates.
  seen.clear();
  // The child's (10, 20) is (60, 60) in the frame, so with the frame's top-left at (100, 468) the
  // click lands at root (160, 607).
  int rootX = wx + 50 + 10, rootY = wy + (200 - 1 - (40 + 20));
  ASSERT_EQ(xvfb::run({"xdotool", "mousemove", std::to_string(rootX), std::to_string(rootY), "click", "1"}), 0);
  ASSERT_TRUE(pumpUntil(hab, [&] { return find(WM_BUTTON1UP, childWindow) != nullptr; }));
  const Seen* down = find(WM_BUTTON1DOWN, childWindow);
  ASSERT_NE(down, nullptr);
  EXPECT_EQ(SHORT1FROMMP(down->mp1), 10);
  EXPECT_EQ(SHORT2FROMMP(down->mp1), 20);

  // The window manager's close.
  XEvent e{};
  // The ICCCM close request: the protocol atom travels in the first data word of a WM_PROTOCOLS
  // message, and format 32 makes the words longs.
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(peer, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = long(XInternAtom(peer, "WM_DELETE_WINDOW", False));
  XSendEvent(peer, w, False, NoEventMask, &e);
  // Pushes the event out of Xlib's buffer; the wait below drives the layer's connection and would
  // not flush this one.
  XSync(peer, False);
  ASSERT_TRUE(pumpUntil(hab, [&] { return find(WM_CLOSE, frameWindow) != nullptr; }));

  XCloseDisplay(peer);
  EXPECT_TRUE(WinDestroyWindow(frameWindow));
  EXPECT_TRUE(WinDestroyMsgQueue(hmq));
  EXPECT_TRUE(WinTerminate(hab));
}

TEST(X11WindowTest, AnOwnedTopLevelWindowThatIsNoFrameIsAPopUp)
{
  if (!xvfb::inScenario(scenarioVariable))
    return xvfb::runScenario(scenarioVariable, "X11WindowTest.AnOwnedTopLevelWindowThatIsNoFrameIsAPopUp", {});

  HAB hab = WinInitialize(0);
  ASSERT_NE(hab, 0u);
  HMQ hmq = WinCreateMsgQueue(hab, 0);
  ASSERT_NE(hmq, 0u);
  ::Display* peer = XOpenDisplay(nullptr);
  ASSERT_NE(peer, nullptr);
  ASSERT_TRUE(WinRegisterClass(hab, "X11Kinds", SmokeProc, 0, 0));
  HWND owner = WinCreateWindow(HWND_DESKTOP, "X11Kinds", "Owner", WS_VISIBLE, 10, 10, 200, 100, NULLHANDLE, HWND_TOP, 1,
                               nullptr, nullptr);
  HWND popup = WinCreateWindow(HWND_DESKTOP, "X11Kinds", "Owned", WS_VISIBLE, 20, 300, 80, 20, owner, HWND_TOP, 2,
                               nullptr, nullptr);
  HWND frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "Owned frame", WS_VISIBLE, 300, 10, 200, 100, owner, HWND_TOP, 3,
                               nullptr, nullptr);
  ASSERT_NE(owner, 0u);
  ASSERT_NE(popup, 0u);
  ASSERT_NE(frame, 0u);
  struct Case {
    const char* title;
    bool popup;
  } cases[] = {{"Owner", false}, {"Owned", true}, {"Owned frame", false}};
  for (const Case& c : cases) {
    XWindowAttributes a{};
    // The window may be missing or not yet mapped, so the name lookup is repeated too. The
    // successful try leaves the attributes in a.
    ASSERT_TRUE(pumpUntil(hab, [&] {
      ::Window w = windowNamed(peer, DefaultRootWindow(peer), c.title);
      return w != 0 && XGetWindowAttributes(peer, w, &a) && a.map_state == IsViewable;
    })) << c.title;
    // override_redirect tells the window manager to leave a window alone: set for the owned plain
    // window, clear for the one without an owner and for the owned WC_FRAME.
    EXPECT_EQ(c.popup, a.override_redirect != False) << c.title;
  }
  XCloseDisplay(peer);
  // Owned windows go before their owner, so each handle is still live when its destroy is checked.
  EXPECT_TRUE(WinDestroyWindow(frame));
  EXPECT_TRUE(WinDestroyWindow(popup));
  EXPECT_TRUE(WinDestroyWindow(owner));
  EXPECT_TRUE(WinDestroyMsgQueue(hmq));
  EXPECT_TRUE(WinTerminate(hab));
}

}  // namespace
