/*
 * Feeds display events into the PM layer and checks the messages, window positions and key states
 * that come out. An injected event has its effect once the queue is read, so the tests inject
 * first and then call run or pump; run also keeps chosen messages in got, while taken gives the
 * window procedures' own records. Event positions count y from the top, PM positions from the
 * bottom, so expected values are flipped. Two tests put a recording display in the layer's place
 * and must hand the old one back at the end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../../os2/display/headless/HeadlessDisplay.h"
#include "os2/lxtest.h"
#include "../../../os2/pm/input.h"
#include "support/PmFixture.h"

using namespace support;
using os2::display::InputEvent;
using Seq = std::vector<std::string>;

namespace {

// A display that is not the headless one, as the X11 display is to the
// layer: it keeps surfaces in memory but records what the layer asks of it.
class RecordingDisplay : public os2::display::HeadlessDisplay
{
public:
  const char* name() const override { return "recording"; }
  // Notes the surface and then passes the call on, so the headless behaviour stays as it is.
  void setPointer(os2::display::SurfaceId id, int shape) override
  {
    pointerSurfaces.push_back(id);
    HeadlessDisplay::setPointer(id, shape);
  }
  std::vector<os2::display::SurfaceId> pointerSurfaces;
};

class InputTest : public PmInputTest
{
protected:
  // A failed ASSERT leaves only this helper; the test goes on with the failure recorded.
  static void inject(InputEvent e) { ASSERT_TRUE(os2::display::injectHeadless(e)); }

  // Builds an event on the top-level window's surface, also when the position lies over the child
  // C. The caller fills in what else the kind needs, such as wheel or button.
  InputEvent at(InputEvent::Kind kind, int x, int yTopDown) const
  {
    InputEvent e;
    e.kind = kind;
    e.surface = top;
    e.x = x;
    e.y = yTopDown;
    return e;
  }

  // A locks value of -1 says the display does not know the lock states, and the layer then keeps
  // those it has; 0 says that all are off.
  static InputEvent key(unsigned flags, unsigned vk, int locks = -1)
  {
    InputEvent e;
    e.kind = InputEvent::Key;
    e.keyFlags = flags;
    e.virtualKey = vk;
    e.locks = locks;
    return e;
  }

  // Dispatches everything and keeps the messages of the kinds asked for.
  void run(std::vector<ULONG> kinds)
  {
    // The zero filters let every message through, and those not asked for are dispatched too.
    // Messages are added to got, so a test that runs twice clears it in between.
    QMSG q;
    while (WinPeekMsg(hab, &q, NULLHANDLE, 0, 0, PM_REMOVE)) {
      if (std::find(kinds.begin(), kinds.end(), q.msg) != kinds.end())
        got.push_back(q);
      (void)WinDispatchMsg(hab, &q);
    }
  }
};

TEST_F(InputTest, KeyFlagsFromTheDisplayReachTheWindow)
{
  InputEvent held = key(KC_PREVDOWN, 'A');
  held.repeat = 3;
  inject(held);
  inject(key(KC_KEYUP, 'A'));
  inject(key(KC_ALT, VK_ALT));
  // Alt goes down and up with no other key between, which the display marks with KC_LONEKEY; the
  // flag must arrive on the release and not on the press.
  inject(key(KC_ALT | KC_KEYUP | KC_LONEKEY, VK_ALT));
  run({WM_CHAR});
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].hwnd, c);
  EXPECT_NE(SHORT1FROMMP(got[0].mp1) & KC_PREVDOWN, 0);
  EXPECT_EQ(CHAR3FROMMP(got[0].mp1), 3);
  EXPECT_EQ(SHORT1FROMMP(got[1].mp1) & (KC_PREVDOWN | KC_LONEKEY), 0);
  EXPECT_EQ(SHORT1FROMMP(got[2].mp1) & KC_LONEKEY, 0);
  EXPECT_EQ(SHORT1FROMMP(got[3].mp1) & (KC_LONEKEY | KC_KEYUP), KC_LONEKEY | KC_KEYUP);
  EXPECT_EQ(SHORT2FROMMP(got[3].mp2), VK_ALT);
}

// As on PM, what a handler posts comes before input already queued, and
// input handed on with LxPostInput queues behind that input.
TEST_F(InputTest, PostedMessagesComeBeforeInputAndHandedOnInputQueuesLast)
{
  inject(key(0, 'A'));
  inject(key(KC_KEYUP, 'A'));
  // Keys from the display are queued when the display is read.
  QMSG q;
  // The filter finds no WM_USER, but the call reads the display and so queues both A events.
  // Without it, B below could be queued ahead of them.
  ASSERT_TRUE(WinPeekMsg(hab, &q, NULLHANDLE, WM_USER, WM_USER, PM_NOREMOVE) == FALSE);
  ASSERT_TRUE(LxPostInput(c, WM_CHAR, MPFROMSHORT(KC_VIRTUALKEY), MPFROM2SHORT(0, 'B')));
  ASSERT_TRUE(WinPostMsg(c, WM_USER, 0, 0));
  run({WM_CHAR, WM_USER});
  ASSERT_EQ(got.size(), 4u);
  // The posted message was made last yet comes first; then follow A down, A up and B in the order
  // they were queued.
  EXPECT_EQ(got[0].msg, ULONG(WM_USER));
  EXPECT_EQ(SHORT2FROMMP(got[1].mp2), 'A');
  EXPECT_EQ(SHORT1FROMMP(got[2].mp1) & KC_KEYUP, KC_KEYUP);
  EXPECT_EQ(SHORT2FROMMP(got[3].mp2), 'B');
  EXPECT_EQ(got[3].hwnd, c);

  // A handle that names no window is refused.
  EXPECT_FALSE(LxPostInput(0x7FFF0001, WM_CHAR, 0, 0));
}

TEST_F(InputTest, LockStatesFollowTheDisplay)
{
  // Bit 0x0001 is the toggle state; bit 0x8000, tested further down, says that the key is held.
  auto toggled = [](LONG vk) { return (WinGetKeyState(HWND_DESKTOP, vk) & 0x0001) != 0; };
  struct Case {
    const char* what;
    InputEvent event;
    bool caps, num, scroll;
  } cases[] = {
      {"num lock on", key(0, 'A', InputEvent::LockNum), false, true, false},
      {"unknown keeps", key(0, 'B', -1), false, true, false},
      {"caps and scroll", key(KC_KEYUP, 'B', InputEvent::LockCaps | InputEvent::LockScroll), true, false, true},
      // The press of Caps Lock toggles once, by the display's word.
      {"caps pressed off", key(0, VK_CAPSLOCK, InputEvent::LockScroll), false, false, true},
      {"caps released", key(KC_KEYUP, VK_CAPSLOCK, InputEvent::LockScroll), false, false, true},
      {"caps pressed on", key(0, VK_CAPSLOCK, InputEvent::LockCaps | InputEvent::LockScroll), true, false, true},
      {"all off", key(KC_KEYUP, VK_CAPSLOCK, 0), false, false, false},
  };
  // The order of the cases matters, as each starts from the states the one before left: "unknown
  // keeps" expects Num Lock on only because the first case set it.
  for (const Case& k : cases) {
    inject(k.event);
    pump();
    EXPECT_EQ(toggled(VK_CAPSLOCK), k.caps) << k.what;
    EXPECT_EQ(toggled(VK_NUMLOCK), k.num) << k.what;
    EXPECT_EQ(toggled(VK_SCRLLOCK), k.scroll) << k.what;
  }
  // The down bit stays the key's own.
  inject(key(0, VK_NUMLOCK, InputEvent::LockNum));
  pump();
  EXPECT_NE(WinGetKeyState(HWND_DESKTOP, VK_NUMLOCK) & 0x8000, 0);
  inject(key(KC_KEYUP, VK_NUMLOCK, InputEvent::LockNum));
  pump();
  // Compares the whole value: the release clears 0x8000 and the toggle bit stays, as the display
  // still reports the lock on.
  EXPECT_EQ(WinGetKeyState(HWND_DESKTOP, VK_NUMLOCK), 0x0001);
}

TEST_F(InputTest, WheelNotchesScrollTheWindowUnderThePointerByLines)
{
  // The sign of wheel gives the direction and its size the number of messages: -3 horizontal gives
  // three SB_LINEUP in WM_HSCROLL, while 100000 stops at 64.
  struct Case {
    const char* what;
    int wheel;
    bool horizontal;
    ULONG msg;
    USHORT cmd;
    size_t count;
  } cases[] = {
      {"away from the user", 2, false, WM_VSCROLL, SB_LINEUP, 2},
      {"towards the user", -1, false, WM_VSCROLL, SB_LINEDOWN, 1},
      {"to the right", 1, true, WM_HSCROLL, SB_LINEDOWN, 1},
      {"to the left", -3, true, WM_HSCROLL, SB_LINEUP, 3},
      {"a wild spin is bounded", 100000, false, WM_VSCROLL, SB_LINEUP, 64},
  };
  for (const Case& k : cases) {
    got.clear();
    InputEvent e = at(InputEvent::Wheel, 30, 50);  // inside C
    e.wheel = k.wheel;
    e.horizontal = k.horizontal;
    inject(e);
    run({WM_VSCROLL, WM_HSCROLL});
    ASSERT_EQ(got.size(), k.count) << k.what;
    for (const QMSG& q : got) {
      EXPECT_EQ(q.hwnd, c) << k.what;
      EXPECT_EQ(q.msg, k.msg) << k.what;
      EXPECT_EQ(SHORT2FROMMP(q.mp2), k.cmd) << k.what;
    }
  }
  // Outside the child the top-level window scrolls; a disabled child gets
  // nothing.
  got.clear();
  InputEvent e = at(InputEvent::Wheel, 5, 5);
  e.wheel = 1;
  inject(e);
  ASSERT_TRUE(WinEnableWindow(c, FALSE));
  e = at(InputEvent::Wheel, 30, 50);
  e.wheel = 1;
  inject(e);
  // Two notches went in and one message comes out: the notch over the disabled C is dropped and
  // not passed up to its parent.
  run({WM_VSCROLL, WM_HSCROLL});
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].hwnd, top);
}

TEST_F(InputTest, ConfigureMovesAndSizesThroughTheLayer)
{
  LONG screen = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  // The event gives the top edge, PM wants the bottom one: 100 down plus a height of 150 puts it
  // at screen - 250.
  InputEvent e = at(InputEvent::Configure, 50, 100);
  e.width = 300;
  e.height = 150;
  inject(e);
  pump();
  SWP swp;
  ASSERT_TRUE(WinQueryWindowPos(top, &swp));
  EXPECT_EQ(swp.x, 50);
  EXPECT_EQ(swp.y, screen - 250);
  EXPECT_EQ(swp.cx, 300);
  EXPECT_EQ(swp.cy, 150);
  // Taking the records also empties them, so the SIZE seen here cannot turn up in the check after
  // the second move.
  Seq seen = taken();
  for (const char* m : {"T:ADJUSTWINDOWPOS", "T:WINDOWPOSCHANGED", "T:SIZE", "T:MOVE"})
    EXPECT_NE(std::find(seen.begin(), seen.end(), m), seen.end()) << m;
  // A move alone keeps the size; the same place again changes nothing.
  e = at(InputEvent::Configure, 60, 10);
  inject(e);
  pump();
  ASSERT_TRUE(WinQueryWindowPos(top, &swp));
  EXPECT_EQ(swp.x, 60);
  // The kept height counts here as well: 10 + 150 = 160 below the top of the screen.
  EXPECT_EQ(swp.y, screen - 160);
  EXPECT_EQ(swp.cx, 300);
  EXPECT_EQ(swp.cy, 150);
  seen = taken();
  EXPECT_NE(std::find(seen.begin(), seen.end(), "T:MOVE"), seen.end());
  EXPECT_EQ(std::find(seen.begin(), seen.end(), "T:SIZE"), seen.end());
}

TEST_F(InputTest, EnterAndLeaveSetThePointerState)
{
  auto own = std::make_unique<RecordingDisplay>();
  // The layer takes ownership below, so rec is a plain pointer, good only until the old display is
  // put back.
  RecordingDisplay* rec = own.get();
  std::unique_ptr<os2::display::Display> old = os2::pm::replaceDisplay(std::move(own));
  ASSERT_NE(old, nullptr);
  HPOINTER arrow = WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE);
  InputEvent e = at(InputEvent::Enter, 10, 20);
  rec->inject(e);
  pump();
  POINTL p;
  ASSERT_TRUE(WinQueryPointerPos(HWND_DESKTOP, &p));
  EXPECT_EQ(p.x, 10);
  // Row 20 from the top is row 79 from the bottom, 99 - 20.
  EXPECT_EQ(p.y, 79);
  // Cleared so that only the surfaces touched by the next WinSetPointer are counted.
  rec->pointerSurfaces.clear();
  ASSERT_TRUE(WinSetPointer(HWND_DESKTOP, arrow));
  EXPECT_EQ(rec->pointerSurfaces, std::vector<os2::display::SurfaceId>{top});
  // Once the pointer has left, no window of ours shows it.
  rec->inject(at(InputEvent::Leave, -5, 20));
  pump();
  ASSERT_TRUE(WinQueryPointerPos(HWND_DESKTOP, &p));
  // The leave event still moves the known position, even to a negative x outside the window.
  EXPECT_EQ(p.x, -5);
  rec->pointerSurfaces.clear();
  ASSERT_TRUE(WinSetPointer(HWND_DESKTOP, arrow));
  EXPECT_TRUE(rec->pointerSurfaces.empty());
  (void)os2::pm::replaceDisplay(std::move(old));
}

TEST_F(InputTest, ADisplayThatTimesClicksDecidesDoubleClicks)
{
  auto own = std::make_unique<RecordingDisplay>();
  RecordingDisplay* rec = own.get();
  std::unique_ptr<os2::display::Display> old = os2::pm::replaceDisplay(std::move(own));
  // All presses hit the same spot in C, so only the times and the display's flag differ.
  auto press = [&](InputEvent::Kind kind, bool dbl, uint32_t time) {
    InputEvent e = at(kind, 30, 50);
    e.button = 1;
    e.doubleClick = dbl;
    e.time = time;
    rec->inject(e);
  };
  // Quick presses the display calls single stay single...
  press(InputEvent::ButtonDown, false, 1000);
  press(InputEvent::ButtonUp, false, 1010);
  // 50 ms after the first press at the same place, which would be a double click if the layer did
  // the timing.
  press(InputEvent::ButtonDown, false, 1050);
  press(InputEvent::ButtonUp, false, 1060);
  // ...and a late one it calls double is double.
  press(InputEvent::ButtonDown, true, 9000);
  press(InputEvent::ButtonUp, false, 9010);
  // Must run before the old display returns, as the events were injected into rec.
  run({WM_BUTTON1DOWN, WM_BUTTON1DBLCLK});
  (void)os2::pm::replaceDisplay(std::move(old));
  // Checked only now because a failed ASSERT returns at once and would leave the recording display
  // in place.
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].msg, ULONG(WM_BUTTON1DOWN));
  EXPECT_EQ(got[1].msg, ULONG(WM_BUTTON1DOWN));
  EXPECT_EQ(got[2].msg, ULONG(WM_BUTTON1DBLCLK));
  EXPECT_EQ(got[2].hwnd, c);
}

TEST_F(InputTest, TheDisplaysDoubleClickFlagHoldsOnTheHeadlessDisplayToo)
{
  // The two presses lie 19000 ms apart, far too long for a double click by time, so only the flag
  // can make the second one double.
  LXINPUT down{LXIN_BUTTONDOWN, top, 30, 50, 1, FALSE, 0, 0, 0, 0, 1000};
  ASSERT_TRUE(LxInjectInput(&down));
  down.time = 20000;
  down.doubleClick = TRUE;
  ASSERT_TRUE(LxInjectInput(&down));
  run({WM_BUTTON1DBLCLK});
  ASSERT_EQ(got.size(), 1u);
}

}  // namespace
