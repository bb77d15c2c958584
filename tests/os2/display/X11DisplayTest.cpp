// The X11 display against a virtual X server that the tests start for
// themselves. Keys and clicks come from xdotool, the other side of the
// clipboard is xclip; the tests skip where those programs are missing.
//
// Index:
//   1. The fixture and its event readers
//   2. Presenting
//   3. Keys
//   4. Mouse
//   5. Clipboard
//   6. The window manager's side
//   7. The event loop
#include <gtest/gtest.h>

#include "os2/win.h"

#include "../../../os2/display/display.h"
#include "../../../os2/display/x11/X11Display.h"
#include "support/XvfbServer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using support::Child;
using support::onPath;
using support::run;
using support::XvfbServer;

using os2::display::InputEvent;
using os2::display::X11Display;

// The events as a reader of a failure wants them.
std::string describe(const std::vector<InputEvent>& events)
{
  std::string out;
  // snprintf cuts a line that does not fit, so a very long event would lose its tail, newline
  // included, and nothing is written past the buffer.
  char line[160];
  for (const InputEvent& e : events) {
    std::snprintf(line, sizeof line,
                  "kind %d surface %u at %d,%d button %d dbl %d flags %#x vk %#x scan %#x char %#x rep %u wheel %d\n",
                  int(e.kind), e.surface, e.x, e.y, e.button, int(e.doubleClick), e.keyFlags, e.virtualKey, e.scanCode,
                  e.codePoint, e.repeat, e.wheel);
    out += line;
  }
  return out;
}

// Keeps a copy of what dispatchEvents delivers, in order of arrival. The list grows until a test
// clears it, so a test clears it before the step it wants to look at, and the conditions given to
// pump() go through the whole list again on each call.
struct Recorder : os2::display::InputSink {
  std::vector<InputEvent> events;
  void deliver(const InputEvent& e) override { events.push_back(e); }
};

// One server and one peer connection serve the whole suite, while the display under test is opened
// anew for each test. The peer is a separate client, so it sees what the server holds and not what
// the display believes. Requests are buffered on both sides: display->sync() comes before the peer
// looks, and XSync(peer) before the display is expected to notice something.
class X11DisplayTest : public ::testing::Test
{
protected:
  static inline XvfbServer server;
  static inline ::Display* peer = nullptr;  // the test's own connection

  // If the server does not start or the connection fails, peer stays null, which SetUp takes as
  // the sign to skip.
  static void SetUpTestSuite()
  {
    if (server.start())
      peer = XOpenDisplay(server.name().c_str());
  }

  static void TearDownTestSuite()
  {
    // The connection is closed while the server still runs. Xlib's default handler for a broken
    // connection ends the process, so the other order could take the test program down.
    if (peer != nullptr)
      XCloseDisplay(peer);
    peer = nullptr;
    server.stop();
  }

  void SetUp() override
  {
    if (peer == nullptr)
      GTEST_SKIP() << "no X server can be started here (Xvfb)";
    open(true);
  }

  void open(bool shm)
  {
    // The old display goes before the new one is opened, so a test that calls open() again starts
    // without the surfaces of the first and may use the same IDs.
    display.reset();
    std::unique_ptr<os2::display::Display> d = os2::display::openX11Display(server.name().c_str(), shm);
    ASSERT_NE(d, nullptr);
    // release() passes on the ownership together with the pointer. The static_cast checks nothing
    // at run time; it relies on openX11Display making an X11Display.
    display.reset(static_cast<X11Display*>(d.release()));
  }

  void TearDown() override
  {
    display.reset();
    // GoogleTest calls TearDown after a skipped SetUp too, and then there is no connection to
    // reset.
    if (peer != nullptr) {
      // A grab or a focus left by one test must not reach the next.
      XUngrabPointer(peer, CurrentTime);
      XSetInputFocus(peer, PointerRoot, RevertToPointerRoot, CurrentTime);
      XSync(peer, False);
    }
  }

  // Hands events to the recorder until the condition holds or time runs out.
  bool pump(const std::function<bool()>& until, int timeoutMs = 3000)
  {
    // Callers that pass a condition which stays false use this as a wait of fixed length in which
    // events are still served.
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      // The wait is cut into pieces of 20 ms, and events are dispatched whatever poll answers,
      // since some may already lie in Xlib's queue with nothing left to read on the descriptor.
      pollfd p{display->fileDescriptor(), POLLIN, 0};
      (void)::poll(&p, 1, 20);
      display->dispatchEvents(recorder);
      // The condition is tested before the clock, so a last round that brings the awaited event
      // still counts, and at least one round runs however short the timeout.
      if (until())
        return true;
      if (std::chrono::steady_clock::now() > end)
        return false;
    }
  }

  // A shown surface that has the keyboard, with the pointer over it.
  os2::display::SurfaceId shownSurface(int x = 100, int y = 80, int w = 200, int h = 120)
  {
    // Some tests name surface 7 directly, in windowOf(7) or when they check an event's surface, so
    // the number must not change alone. A second call on the same display would fail, as an ID in
    // use is refused.
    const os2::display::SurfaceId id = 7;
    EXPECT_TRUE(display->createSurface(id, x, y, w, h));
    display->showSurface(id, true);
    display->sync();
    (void)pump([] { return false; }, 100);
    // Raised after a first wait that gives the window time to be mapped, because X refuses the
    // input focus to a window that is not viewable.
    display->raiseSurface(id);
    display->sync();
    (void)pump([] { return false; }, 100);
    // Events caused by showing and raising are dropped, so the test starts with an empty list.
    recorder.events.clear();
    return id;
  }

  std::vector<InputEvent> keyEvents() const
  {
    // The result is a new vector on each call. An element taken from keyEvents()[0] has to be
    // copied, because a reference would dangle once the statement is over.
    std::vector<InputEvent> keys;
    for (const InputEvent& e : recorder.events)
      if (e.kind == InputEvent::Key)
        keys.push_back(e);
    return keys;
  }

  // The pixels of a window as the server has them, 0x00RRGGBB.
  std::vector<uint32_t> windowPixels(unsigned long window, int w, int h)
  {
    std::vector<uint32_t> px;
    XImage* img = XGetImage(peer, window, 0, 0, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
    // Without an image the result is empty, which fails a comparison with a full picture and
    // leaves no null pointer to be used.
    if (img == nullptr)
      return px;
    // Rows run from the top and pixels from the left, the order in which pattern() fills its
    // vector, so the two can be compared directly. The mask clears the top byte, which pattern()
    // leaves at zero as well.
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++)
        px.push_back(uint32_t(XGetPixel(img, x, y)) & 0xFFFFFF);
    XDestroyImage(img);
    return px;
  }

  std::unique_ptr<X11Display> display;
  Recorder recorder;
};

// Red follows the column, green the row and blue the sum of both, so a shifted, transposed or
// wrongly coloured picture does not match. With seed 1, the pixel at x 2, y 3 has red 2 * 7 + 1 =
// 15, green 3 * 5 + 1 = 16 and blue 5 ^ 1 = 4, which makes 0x0F1004.
std::vector<uint32_t> pattern(int w, int h, uint32_t seed)
{
  std::vector<uint32_t> px(size_t(w) * size_t(h));
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++)
      px[size_t(y) * size_t(w) + size_t(x)] = ((uint32_t(x) * 7 + seed) & 0xFF) << 16 |
                                              ((uint32_t(y) * 5 + seed) & 0xFF) << 8 |
                                              ((uint32_t(x + y) ^ seed) & 0xFF);
  return px;
}

// --- Presenting --------------------------------------------------------------------------

TEST_F(X11DisplayTest, PresentShowsTheBackBufferAndLeavesTheRestAlone)
{
  for (bool shm : {true, false}) {
    SCOPED_TRACE(shm ? "shared memory" : "image requests");
    open(shm);
    // The virtual server has shared memory, so both paths are taken here.
    EXPECT_EQ(display->sharedMemory(), shm);
    const int w = 160, h = 90;
    ASSERT_TRUE(display->createSurface(3, 50, 40, w, h));
    display->showSurface(3, true);
    display->sync();
    std::vector<uint32_t> first = pattern(w, h, 1);
    // After the pixels come the length of a row in bytes, four to a pixel, the size of the buffer,
    // and then the rectangle to show as x, y, width and height.
    display->present(3, first.data(), w * 4, w, h, 0, 0, w, h);
    display->sync();
    EXPECT_EQ(windowPixels(display->windowOf(3), w, h), first);

    // Only the named rectangle changes on the screen, whatever the buffer holds.
    std::vector<uint32_t> second = pattern(w, h, 99);
    display->present(3, second.data(), w * 4, w, h, 20, 10, 30, 15);
    display->sync();
    // The rectangle at 20,10 of 30 by 15 covers columns 20 to 49 and rows 10 to 24. The second
    // buffer differs from the first outside it too, so copying too much would be seen.
    std::vector<uint32_t> expected = first;
    for (int y = 10; y < 25; y++)
      for (int x = 20; x < 50; x++)
        expected[size_t(y) * w + x] = second[size_t(y) * w + x];
    EXPECT_EQ(windowPixels(display->windowOf(3), w, h), expected);

    // A rectangle that reaches out of the surface is clipped, not refused.
    display->present(3, second.data(), w * 4, w, h, w - 10, h - 10, 50, 50);
    display->sync();
    // The rectangle starts at 150,80 and would reach to 200,130. Within 160 by 90 its corner of 10
    // by 10 pixels is left. expected carries on from the step before, just as the window does.
    for (int y = h - 10; y < h; y++)
      for (int x = w - 10; x < w; x++)
        expected[size_t(y) * w + x] = second[size_t(y) * w + x];
    EXPECT_EQ(windowPixels(display->windowOf(3), w, h), expected);
  }
}

// There is no second present(): once the cover is gone, the picture has to return from the server
// or from what the display does by itself while pump() dispatches.
TEST_F(X11DisplayTest, CoveredPartsComeBackWithoutTheLayer)
{
  const int w = 120, h = 80;
  ASSERT_TRUE(display->createSurface(4, 200, 200, w, h));
  display->showSurface(4, true);
  display->sync();
  std::vector<uint32_t> px = pattern(w, h, 5);
  display->present(4, px.data(), w * 4, w, h, 0, 0, w, h);
  display->sync();
  // Another program's window covers ours and goes away again.
  Window cover = XCreateSimpleWindow(peer, DefaultRootWindow(peer), 210, 210, 60, 40, 0, 0, 0xFF00FF);
  XSetWindowAttributes a{};
  // Set before the window is mapped, so that a window manager would not take hold of it and the
  // cover stays exactly where it was put.
  a.override_redirect = True;
  XChangeWindowAttributes(peer, cover, CWOverrideRedirect, &a);
  XMapRaised(peer, cover);
  // Makes sure that the server has mapped the cover before the request to destroy it follows.
  XSync(peer, False);
  XDestroyWindow(peer, cover);
  XSync(peer, False);
  (void)pump([] { return false; }, 200);
  display->sync();
  EXPECT_EQ(windowPixels(display->windowOf(4), w, h), px);
}

TEST_F(X11DisplayTest, ResizeKeepsThePictureAndTakesTheNewSize)
{
  ASSERT_TRUE(display->createSurface(5, 10, 10, 100, 60));
  display->showSurface(5, true);
  std::vector<uint32_t> px = pattern(100, 60, 3);
  display->present(5, px.data(), 100 * 4, 100, 60, 0, 0, 100, 60);
  display->resizeSurface(5, 300, 260);
  std::vector<uint32_t> big = pattern(300, 260, 8);
  // The two calls present the new area alone: first the strip of columns 100 to 299 over the full
  // height, then columns 0 to 99 from row 60 down. The old 100 by 60 corner is not sent again, so
  // it has to survive the resize by itself.
  display->present(5, big.data(), 300 * 4, 300, 260, 100, 0, 200, 260);
  display->present(5, big.data(), 300 * 4, 300, 260, 0, 60, 100, 200);
  display->sync();
  std::vector<uint32_t> shown = windowPixels(display->windowOf(5), 300, 260);
  // Must stop the test on failure: windowPixels() may return an empty vector, and the loop below
  // indexes it.
  ASSERT_EQ(shown.size(), big.size());
  for (int y = 0; y < 260; y++)
    for (int x = 0; x < 300; x++) {
      // The old picture has rows of 100 pixels and the new one rows of 300, so each is indexed
      // with its own width.
      uint32_t want = x < 100 && y < 60 ? px[size_t(y) * 100 + x] : big[size_t(y) * 300 + x];
      ASSERT_EQ(shown[size_t(y) * 300 + x], want) << x << "," << y;
    }
  // Our own resizing is no news to the layer.
  (void)pump([] { return false; }, 200);
  for (const InputEvent& e : recorder.events)
    EXPECT_NE(e.kind, InputEvent::Configure);
}

// --- Keys ----------------------------------------------------------------------------

struct KeyCase {
  const char* keys;  // as xdotool names them
  unsigned flags;    // of the press of the last key (besides the ones the layer sets)
  unsigned virtualKey;
  unsigned scanCode;
  uint32_t codePoint;
};

// Each combination is sent by xdotool and awaited until all its keys are up again. The press and
// release of the main key are then picked out of the recorded events and compared with the table,
// and after them the events of Shift and Ctrl themselves.
TEST_F(X11DisplayTest, KeysArriveWithPmFlagsVirtualKeysAndScanCodes)
{
  if (!onPath("xdotool"))
    GTEST_SKIP() << "xdotool is not installed";
  (void)shownSurface();
  // A virtualKey of 0 means that the event has no virtual key and a codePoint of 0 that it has no
  // character. The checks of KC_VIRTUALKEY and KC_CHAR are derived from these columns, so a new
  // row needs no flag for them.
  const KeyCase cases[] = {
      {"a", 0, 0, 0x1E, 'a'},
      {"shift+a", KC_SHIFT, 0, 0x1E, 'A'},
      {"ctrl+a", KC_CTRL, 0, 0x1E, 'a'},
      // Ctrl with Shift keeps a digit key's digit; Shift alone gives its sign.
      {"ctrl+shift+3", KC_CTRL | KC_SHIFT, 0, 0x04, '3'},
      {"ctrl+shift+0", KC_CTRL | KC_SHIFT, 0, 0x0B, '0'},
      {"ctrl+3", KC_CTRL, 0, 0x04, '3'},
      {"shift+3", KC_SHIFT, 0, 0x04, '#'},
      {"alt+x", KC_ALT, 0, 0x2D, 'x'},
      {"ctrl+F5", KC_CTRL, VK_F5, 0x3F, 0},
      {"F1", 0, VK_F1, 0x3B, 0},
      {"F12", 0, VK_F12, 0x58, 0},
      {"shift+F10", KC_SHIFT, VK_F10, 0x44, 0},
      {"ctrl+shift+Home", KC_CTRL | KC_SHIFT, VK_HOME, 0x60, 0},
      {"Home", 0, VK_HOME, 0x60, 0},
      {"End", 0, VK_END, 0x65, 0},
      {"Up", 0, VK_UP, 0x61, 0},
      {"Down", 0, VK_DOWN, 0x66, 0},
      {"Left", 0, VK_LEFT, 0x63, 0},
      {"Right", 0, VK_RIGHT, 0x64, 0},
      {"Prior", 0, VK_PAGEUP, 0x62, 0},
      {"Next", 0, VK_PAGEDOWN, 0x67, 0},
      {"Insert", 0, VK_INSERT, 0x68, 0},
      {"Delete", 0, VK_DELETE, 0x69, 0},
      {"Return", 0, VK_NEWLINE, 0x1C, 0x0D},
      {"KP_Enter", 0, VK_ENTER, 0x5A, 0x0D},
      {"BackSpace", 0, VK_BACKSPACE, 0x0E, 0x08},
      {"Tab", 0, VK_TAB, 0x0F, 0x09},
      {"shift+Tab", KC_SHIFT, VK_BACKTAB, 0x0F, 0},
      {"Escape", 0, VK_ESC, 0x01, 0x1B},
      {"space", 0, VK_SPACE, 0x39, ' '},
      {"KP_Home", 0, VK_HOME, 0x47, 0},
      {"KP_Up", 0, VK_UP, 0x48, 0},
      {"KP_Divide", 0, 0, 0x5C, '/'},
      {"KP_Multiply", 0, 0, 0x37, '*'},
      {"KP_Add", 0, 0, 0x4E, '+'},
      {"1", 0, 0, 0x02, '1'},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.keys);
    recorder.events.clear();
    ASSERT_EQ(run({"xdotool", "key", "--clearmodifiers", c.keys}), 0);
    // Every press has its release.
    ASSERT_TRUE(pump([&] {
      // Modifiers are held around the main key, so the counts meet when the last key is up. For
      // ctrl+a they run 1 and 0, 2 and 0, 2 and 1, 2 and 2. This way no row has to state how many
      // events it causes.
      size_t downs = 0, ups = 0;
      for (const InputEvent& e : keyEvents())
        ((e.keyFlags & KC_KEYUP) != 0 ? ups : downs)++;
      return downs > 0 && downs == ups;
    }));
    std::vector<InputEvent> keys = keyEvents();
    // The main key is the last one pressed.
    const InputEvent* press = nullptr;
    // Both pointers lead into keys, which stays unchanged until the end of the round. Modifiers go
    // down first, so the last press found is the main key's.
    const InputEvent* release = nullptr;
    for (const InputEvent& e : keys)
      if ((e.keyFlags & KC_KEYUP) == 0)
        press = &e;
    ASSERT_NE(press, nullptr);
    // The release is matched by scan code because releases of modifiers are in the list too.
    for (const InputEvent& e : keys)
      if ((e.keyFlags & KC_KEYUP) != 0 && e.scanCode == press->scanCode)
        release = &e;
    ASSERT_NE(release, nullptr);
    const unsigned modifiers = KC_SHIFT | KC_CTRL | KC_ALT;
    // The mask takes in all three modifiers, so one that is set without being part of the
    // combination fails as well.
    EXPECT_EQ(press->keyFlags & modifiers, c.flags);
    EXPECT_EQ(press->virtualKey, c.virtualKey);
    EXPECT_EQ(press->scanCode, c.scanCode);
    EXPECT_EQ(press->codePoint, c.codePoint);
    EXPECT_EQ(press->repeat, 1u);
    EXPECT_EQ((press->keyFlags & KC_VIRTUALKEY) != 0, c.virtualKey != 0);
    EXPECT_NE(press->keyFlags & KC_SCANCODE, 0u);
    // Ctrl or Alt takes KC_CHAR away but leaves the code point: ctrl+a has 'a' without the flag,
    // while shift+a has 'A' with it.
    EXPECT_EQ((press->keyFlags & KC_CHAR) != 0, c.codePoint != 0 && (c.flags & (KC_CTRL | KC_ALT)) == 0);
    // A release is of the key pressed, even after its modifier went up.
    EXPECT_EQ(release->virtualKey, c.virtualKey);
    // The modifiers themselves arrive as virtual keys, with their own flag.
    if ((c.flags & KC_SHIFT) != 0) {
      // The press of Shift must already carry KC_SHIFT, so the flags are those after the key went
      // down, not those before.
      bool shift = false;
      for (const InputEvent& e : keys)
        shift = shift ||
                (e.virtualKey == VK_SHIFT && (e.keyFlags & (KC_KEYUP | KC_SHIFT)) == KC_SHIFT && e.scanCode == 0x2A);
      EXPECT_TRUE(shift);
    }
    if ((c.flags & KC_CTRL) != 0) {
      bool ctrl = false;
      for (const InputEvent& e : keys)
        ctrl = ctrl || (e.virtualKey == VK_CTRL && (e.keyFlags & KC_KEYUP) == 0 && e.scanCode == 0x1D);
      EXPECT_TRUE(ctrl);
    }
  }
}

TEST_F(X11DisplayTest, AltAloneIsALoneKeyAndAltWithAKeyIsNot)
{
  if (!onPath("xdotool"))
    GTEST_SKIP() << "xdotool is not installed";
  (void)shownSurface();
  ASSERT_EQ(run({"xdotool", "key", "Alt_L"}), 0);
  ASSERT_TRUE(pump([&] { return keyEvents().size() >= 2; })) << describe(recorder.events);
  std::vector<InputEvent> keys = keyEvents();
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].virtualKey, unsigned(VK_ALT));
  EXPECT_EQ(keys[0].keyFlags & (KC_ALT | KC_KEYUP), unsigned(KC_ALT));
  EXPECT_EQ(keys[0].scanCode, 0x38u);
  // KC_ALT is in the mask but not in the expected value: on its own release Alt no longer counts
  // as held.
  EXPECT_EQ(keys[1].keyFlags & (KC_KEYUP | KC_LONEKEY | KC_ALT), unsigned(KC_KEYUP | KC_LONEKEY));

  recorder.events.clear();
  ASSERT_EQ(run({"xdotool", "key", "alt+f"}), 0);
  // Two keys give four events, and waiting for all of them brings the release of Alt into the
  // check, where KC_LONEKEY would appear.
  ASSERT_TRUE(pump([&] { return keyEvents().size() >= 4; })) << describe(recorder.events);
  for (const InputEvent& e : keyEvents())
    EXPECT_EQ(e.keyFlags & KC_LONEKEY, 0u);
}

TEST_F(X11DisplayTest, NumLockMakesKeypadDigitsCharacters)
{
  if (!onPath("xdotool"))
    GTEST_SKIP() << "xdotool is not installed";
  (void)shownSurface();
  ASSERT_EQ(run({"xdotool", "key", "Num_Lock"}), 0);
  ASSERT_TRUE(pump([&] { return keyEvents().size() >= 2; })) << describe(recorder.events);
  EXPECT_EQ(keyEvents()[0].virtualKey, unsigned(VK_NUMLOCK));
  EXPECT_EQ(keyEvents()[0].scanCode, 0x45u);
  // A negative value must be ruled out first, since -1 has all bits set and would pass the bit
  // test below.
  ASSERT_GE(keyEvents()[0].locks, 0);
  // This is the press that turns Num Lock on, and it has to report the new state already.
  EXPECT_NE(keyEvents()[0].locks & InputEvent::LockNum, 0);

  // With Num Lock on, the keypad's 8 key gives the digit.
  recorder.events.clear();
  // Sent by key code and not by name, so that the lock state decides between the digit and the
  // arrow.
  KeyCode kp8 = XKeysymToKeycode(peer, XK_KP_Up);
  ASSERT_NE(kp8, 0);
  ASSERT_EQ(run({"xdotool", "key", std::to_string(kp8)}), 0);
  ASSERT_TRUE(pump([&] { return keyEvents().size() >= 2; })) << describe(recorder.events);
  InputEvent digit = keyEvents()[0];
  EXPECT_EQ(digit.codePoint, uint32_t('8'));
  EXPECT_EQ(digit.virtualKey, 0u);
  EXPECT_EQ(digit.scanCode, 0x48u);
  EXPECT_NE(digit.locks & InputEvent::LockNum, 0);

  recorder.events.clear();
  // The lock belongs to the server, which the whole suite shares. Turning it off restores the
  // state for later tests and also shows that the same key code gives the arrow again.
  ASSERT_EQ(run({"xdotool", "key", "Num_Lock"}), 0);
  ASSERT_TRUE(pump([&] { return keyEvents().size() >= 2; })) << describe(recorder.events);
  EXPECT_EQ(keyEvents()[0].locks & InputEvent::LockNum, 0);
  recorder.events.clear();
  ASSERT_EQ(run({"xdotool", "key", std::to_string(kp8)}), 0);
  ASSERT_TRUE(pump([&] { return keyEvents().size() >= 2; })) << describe(recorder.events);
  EXPECT_EQ(keyEvents()[0].virtualKey, unsigned(VK_UP));
  EXPECT_EQ(keyEvents()[0].codePoint, 0u);
}

TEST_F(X11DisplayTest, TextArrivesAsCodePoints)
{
  if (!onPath("xdotool"))
    GTEST_SKIP() << "xdotool is not installed";
  (void)shownSurface();
  // A spare key takes each symbol in turn, as a keyboard layout would have it.
  int low = 0, high = 0, per = 0;
  XDisplayKeycodes(peer, &low, &high);
  // The table holds per symbols for each key code, so those of key k start at (k - low) * per.
  // With low 8 and per 7, key 10 starts at index 14.
  KeySym* map = XGetKeyboardMapping(peer, KeyCode(low), high - low + 1, &per);
  ASSERT_NE(map, nullptr);
  int spare = 0;
  for (int k = high; k >= std::max(low, 9) && spare == 0; k--) {
    // A key counts as spare when all its columns are empty; one symbol on any level means that the
    // layout uses it.
    bool empty = true;
    for (int i = 0; i < per; i++)
      empty = empty && map[(k - low) * per + i] == NoSymbol;
    if (empty)
      spare = k;
  }
  XFree(map);
  ASSERT_NE(spare, 0);
  // The last symbol has no name of its own here: X writes a Unicode character as 0x1000000 plus
  // its code point, so 0x1004E2D stands for 0x4E2D.
  struct {
    KeySym sym;
    uint32_t codePoint;
  } cases[] = {
      {XK_eacute, 0xE9}, {XK_Cyrillic_zhe, 0x436}, {XK_Greek_omega, 0x3C9}, {XK_EuroSign, 0x20AC}, {0x1004E2D, 0x4E2D},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.codePoint);
    KeySym syms[1] = {c.sym};
    XChangeKeyboardMapping(peer, spare, 1, syms, 1);
    // The server announces a changed mapping to its clients. The wait after this gives the display
    // time to take that in before the key is pressed.
    XSync(peer, False);
    (void)pump([] { return false; }, 100);
    recorder.events.clear();
    ASSERT_EQ(run({"xdotool", "key", std::to_string(spare)}), 0);
    ASSERT_TRUE(pump([&] { return keyEvents().size() >= 2; })) << describe(recorder.events);
    InputEvent press = keyEvents()[0];
    EXPECT_EQ(press.codePoint, c.codePoint);
    EXPECT_NE(press.keyFlags & KC_CHAR, 0u);
    EXPECT_EQ(press.virtualKey, 0u);
  }
  // The key is emptied again because the server and its mapping outlive this test.
  KeySym none[1] = {NoSymbol};
  XChangeKeyboardMapping(peer, spare, 1, none, 1);
  XSync(peer, False);
}

TEST_F(X11DisplayTest, HeldKeyRepeatsAsOnePressWithACount)
{
  (void)shownSurface();
  // Repeats queued before the layer looks arrive as one event; a fresh
  // press after a release stays a press of its own.
  KeyCode a = XKeysymToKeycode(peer, XK_a);
  Window w = display->windowOf(7);
  // Writes key events straight to the window, so the number of repeats does not depend on how long
  // a key is held or on the server's repeat rate.
  auto send = [&](int type) {
    XEvent e{};
    e.xkey.type = type;
    e.xkey.display = peer;
    e.xkey.window = w;
    e.xkey.root = DefaultRootWindow(peer);
    e.xkey.keycode = a;
    // All events bear the same time, so the time cannot tell a repeat from a fresh press; the
    // release in between has to.
    e.xkey.time = 1000;
    e.xkey.same_screen = True;
    XSendEvent(peer, w, False, KeyPressMask | KeyReleaseMask, &e);
  };
  // Seven events are sent and five expected: the first press, the other three presses as one event
  // with repeat 3, the release, and then the second press and its release.
  for (int i = 0; i < 4; i++)
    send(KeyPress);
  send(KeyRelease);
  send(KeyPress);
  send(KeyRelease);
  // Puts all seven in the server's hands before the first dispatch. If the display read them one
  // by one, there would be no queued repeats to join.
  XSync(peer, False);
  ASSERT_TRUE(pump([&] { return keyEvents().size() >= 5; })) << describe(recorder.events);
  std::vector<InputEvent> keys = keyEvents();
  ASSERT_EQ(keys.size(), 5u) << describe(keys);
  EXPECT_EQ(keys[0].repeat, 1u);
  EXPECT_EQ(keys[0].keyFlags & KC_PREVDOWN, 0u);
  EXPECT_EQ(keys[1].repeat, 3u);
  EXPECT_NE(keys[1].keyFlags & KC_PREVDOWN, 0u);
  EXPECT_NE(keys[2].keyFlags & KC_KEYUP, 0u);
  EXPECT_EQ(keys[2].codePoint, uint32_t('a'));
  // Neither flag may be set: the release before it ended the repeat, so this press counts from 1
  // again.
  EXPECT_EQ(keys[3].keyFlags & (KC_KEYUP | KC_PREVDOWN), 0u);
  EXPECT_EQ(keys[3].repeat, 1u);
  EXPECT_NE(keys[4].keyFlags & KC_KEYUP, 0u);
}

// --- Mouse -------------------------------------------------------------------------------

TEST_F(X11DisplayTest, ButtonsArriveAtSurfaceCoordinates)
{
  if (!onPath("xdotool"))
    GTEST_SKIP() << "xdotool is not installed";
  (void)shownSurface(100, 80, 200, 120);
  // X numbers the middle button 2 and the right one 3, while the events number the right one 2 and
  // the middle one 3.
  struct {
    int xbutton, pmButton;
  } cases[] = {{1, 1}, {3, 2}, {2, 3}};
  int x = 30;
  for (auto c : cases) {
    SCOPED_TRACE(c.xbutton);
    recorder.events.clear();
    // Moves on by 20 so that no click lands where the last one did. The first is at 50, which is
    // 150 on the screen because the surface starts at 100; screen row 120 is row 40, as the
    // surface starts at 80.
    x += 20;
    ASSERT_EQ(run({"xdotool", "mousemove", std::to_string(100 + x), "120", "click", std::to_string(c.xbutton)}), 0);
    std::vector<InputEvent> buttons;
    ASSERT_TRUE(pump([&] {
      // Emptied in each round, since pump() calls the condition many times and the recorder still
      // holds the events counted before.
      buttons.clear();
      for (const InputEvent& e : recorder.events)
        if (e.kind == InputEvent::ButtonDown || e.kind == InputEvent::ButtonUp)
          buttons.push_back(e);
      return buttons.size() >= 2;
    }));
    EXPECT_EQ(buttons[0].kind, InputEvent::ButtonDown);
    EXPECT_EQ(buttons[1].kind, InputEvent::ButtonUp);
    for (const InputEvent& b : buttons) {
      EXPECT_EQ(b.button, c.pmButton);
      EXPECT_EQ(b.x, x);
      EXPECT_EQ(b.y, 40);
      EXPECT_EQ(b.surface, 7u);
      EXPECT_FALSE(b.doubleClick);
    }
  }
}

TEST_F(X11DisplayTest, DoubleClicksFollowTheDoubleClickTime)
{
  if (!onPath("xdotool"))
    GTEST_SKIP() << "xdotool is not installed";
  (void)shownSurface();
  auto downs = [&] {
    std::vector<bool> d;
    for (const InputEvent& e : recorder.events)
      if (e.kind == InputEvent::ButtonDown)
        d.push_back(e.doubleClick);
    return d;
  };
  ASSERT_EQ(run({"xdotool", "mousemove", "150", "130"}), 0);
  // The third press after a double click starts a new one.
  ASSERT_EQ(run({"xdotool", "click", "--repeat", "3", "--delay", "40", "1"}), 0);
  ASSERT_TRUE(pump([&] { return downs().size() >= 3; })) << describe(recorder.events);
  EXPECT_EQ(downs(), (std::vector<bool>{false, true, false}));

  // Slower than the system's time is two clicks.
  display->setDoubleClick(100, 4, 4);
  // Longer than the 100 ms just set, so the first click below cannot pair with the last one of the
  // triple click.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  recorder.events.clear();
  // 250 ms between the clicks is beyond the 100 ms limit, so neither may count as double.
  ASSERT_EQ(run({"xdotool", "click", "--repeat", "2", "--delay", "250", "1"}), 0);
  ASSERT_TRUE(pump([&] { return downs().size() >= 2; })) << describe(recorder.events);
  EXPECT_EQ(downs(), (std::vector<bool>{false, false}));
}

TEST_F(X11DisplayTest, WheelTurnsArriveAsNotches)
{
  if (!onPath("xdotool"))
    GTEST_SKIP() << "xdotool is not installed";
  (void)shownSurface();
  ASSERT_EQ(run({"xdotool", "mousemove", "150", "130"}), 0);
  (void)pump([] { return false; }, 100);
  recorder.events.clear();
  // X has no wheel events of this kind: a turn up is a click of button 4 and a turn down one of
  // button 5.
  ASSERT_EQ(run({"xdotool", "click", "--repeat", "3", "--delay", "1", "4"}), 0);
  ASSERT_EQ(run({"xdotool", "click", "5"}), 0);
  int total = 0;
  std::vector<int> turns;
  ASSERT_TRUE(pump([&] {
    turns.clear();
    total = 0;
    for (const InputEvent& e : recorder.events) {
      // The wheel must not come through as a press of a button as well.
      EXPECT_NE(e.kind, InputEvent::ButtonDown);
      if (e.kind == InputEvent::Wheel) {
        turns.push_back(e.wheel);
        // Notches may arrive singly or joined, as three events of 1 or one of 3, so upward turns
        // are added up and not counted.
        total += e.wheel > 0 ? e.wheel : 0;
      }
    }
    // The downward turn was sent last and has to stay an event of its own; joined with the others
    // it would leave no -1 at the end.
    return total >= 3 && !turns.empty() && turns.back() == -1;
  })) << describe(recorder.events);
  for (const InputEvent& e : recorder.events)
    if (e.kind == InputEvent::Wheel) {
      EXPECT_FALSE(e.horizontal);
      // The pointer is at 150,130 on the screen and the surface at 100,80, so both coordinates are
      // 50.
      EXPECT_EQ(e.x, 50);
      EXPECT_EQ(e.y, 50);
    }
}

TEST_F(X11DisplayTest, MovesQueuedTogetherArriveAsTheLastPosition)
{
  if (!onPath("xdotool"))
    GTEST_SKIP() << "xdotool is not installed";
  (void)shownSurface();
  // Starts outside the surface, so that the moves below cause the one Enter that is counted.
  ASSERT_EQ(run({"xdotool", "mousemove", "10", "10"}), 0);
  (void)pump([] { return false; }, 100);
  recorder.events.clear();
  std::vector<std::string> args = {"xdotool"};
  // All twenty moves go to one xdotool run, which has ended before the first dispatch, so they
  // wait in the queue together. The last is at 139,119, or 39,39 in the surface.
  for (int i = 0; i < 20; i++) {
    args.push_back("mousemove");
    args.push_back(std::to_string(120 + i));
    args.push_back(std::to_string(100 + i));
  }
  ASSERT_EQ(run(args), 0);
  display->sync();
  ASSERT_TRUE(pump([&] {
    for (const InputEvent& e : recorder.events)
      if (e.kind == InputEvent::Motion && e.x == 139 - 100 && e.y == 119 - 80)
        return true;
    return false;
  }));
  int motions = 0, enters = 0;
  for (const InputEvent& e : recorder.events) {
    motions += e.kind == InputEvent::Motion;
    enters += e.kind == InputEvent::Enter;
  }
  EXPECT_EQ(enters, 1);
  // A bound and not an exact number: the joining may leave a few moves, but clearly fewer than the
  // twenty sent.
  EXPECT_LT(motions, 5);

  recorder.events.clear();
  // Outside the surface, which ends before 300,200, but still on the screen of 1024 by 768.
  ASSERT_EQ(run({"xdotool", "mousemove", "800", "600"}), 0);
  ASSERT_TRUE(pump([&] {
    for (const InputEvent& e : recorder.events)
      if (e.kind == InputEvent::Leave)
        return true;
    return false;
  }));
}

TEST_F(X11DisplayTest, GrabKeepsThePointerForTheSurface)
{
  os2::display::SurfaceId id = shownSurface();
  display->grabPointer(id, true);
  display->sync();
  Window other = XCreateSimpleWindow(peer, DefaultRootWindow(peer), 0, 0, 10, 10, 0, 0, 0);
  // A window must be viewable to be grabbed for. Unmapped, the second attempt below would answer
  // GrabNotViewable and not GrabSuccess.
  XMapWindow(peer, other);
  XSync(peer, False);
  // One client at a time can hold the pointer, so the peer's own attempt shows whether the display
  // has it.
  EXPECT_EQ(XGrabPointer(peer, other, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime),
            AlreadyGrabbed);
  display->grabPointer(id, false);
  display->sync();
  EXPECT_EQ(XGrabPointer(peer, other, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime),
            GrabSuccess);
  // Gives up the peer's grab, which would otherwise take the clicks meant for later surfaces.
  XUngrabPointer(peer, CurrentTime);
  XDestroyWindow(peer, other);
  XSync(peer, False);
}

// --- Clipboard ---------------------------------------------------------------------------

TEST_F(X11DisplayTest, ClipboardTextReachesOtherPrograms)
{
  if (!onPath("xclip"))
    GTEST_SKIP() << "xclip is not installed";
  // A megabyte with a changing letter at each 97th byte, so that a piece lost, doubled or out of
  // order is noticed.
  std::string big(1 << 20, 'x');
  for (size_t i = 0; i < big.size(); i += 97)
    big[i] = char('a' + i % 26);
  struct {
    std::string text, target, expected;
  } cases[] = {
      {"C:\\TARVO\\caf\xC3\xA9 \xD0\xB6.txt", "UTF8_STRING", "C:\\TARVO\\caf\xC3\xA9 \xD0\xB6.txt"},
      // Old clients get Latin-1; what it cannot hold becomes '?'.
      {"caf\xC3\xA9 \xD0\xB6", "STRING", "caf\xE9 ?"},
      // Larger than one request: it goes in increments.
      {big, "UTF8_STRING", big},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target + " " + std::to_string(c.text.size()));
    display->setClipboardText(c.text);
    Child xclip;
    // The two flags ask for a pipe to the program's input and one from its output. xclip must run
    // beside the test, because its request is answered from dispatchEvents(); a plain wait for its
    // end would leave it without an answer.
    ASSERT_TRUE(xclip.start({"xclip", "-o", "-selection", "clipboard", "-t", c.target}, false, true));
    int rc = -1;
    // The event loop serves the request.
    ASSERT_TRUE(pump([&] { return xclip.finished(rc); }, 10000)) << describe(recorder.events);
    EXPECT_EQ(rc, 0);
    // Compared inside EXPECT_TRUE so that a failure prints the length and not a megabyte of text.
    EXPECT_TRUE(xclip.output == c.expected) << xclip.output.size() << " bytes";
    std::string own;
    // The display owns the clipboard here, so it must give back the full text, even after handing
    // out a Latin-1 form of it.
    EXPECT_TRUE(display->clipboardText(own));
    EXPECT_EQ(own, c.text);
  }
}

TEST_F(X11DisplayTest, ClipboardTextOfOtherProgramsIsRead)
{
  if (!onPath("xclip"))
    GTEST_SKIP() << "xclip is not installed";
  std::string big(600000, 'y');
  for (size_t i = 0; i < big.size(); i += 13)
    big[i] = char('A' + i % 26);
  for (const std::string& text : {std::string("D:\\Music\\\xE2\x82\xAC 5"), big}) {
    SCOPED_TRACE(text.size());
    // Makes the display the owner first, so the test covers losing the clipboard as well, and
    // "ours" marks an outdated answer.
    display->setClipboardText("ours");
    (void)pump([] { return false; }, 50);
    Child xclip;
    ASSERT_TRUE(xclip.start({"xclip", "-i", "-selection", "clipboard"}, true, false));
    size_t done = 0;
    while (done < text.size()) {
      // A pipe may take less than it is offered, so the rest is written in further rounds.
      ssize_t n = ::write(xclip.in, text.data() + done, text.size() - done);
      ASSERT_GT(n, 0);
      done += size_t(n);
    }
    // xclip reads to the end of its input before it offers the text, so without this it would wait
    // on.
    xclip.closeInput();
    int rc = -1;
    ASSERT_TRUE(pump([&] { return xclip.finished(rc); }, 5000)) << describe(recorder.events);
    // Losing the selection is news that the event loop hears.
    std::string got;
    // Asked again until the answer is something other than "ours", because the display may hear
    // only later that it lost the clipboard.
    ASSERT_TRUE(pump([&] { return display->clipboardText(got) && got != "ours"; }, 5000)) << describe(recorder.events);
    EXPECT_TRUE(got == text) << got.size() << " bytes";
  }
}

TEST_F(X11DisplayTest, LargeClipboardTextGoesInIncrementsBetweenTwoPrograms)
{
  // Another program of ours owns the clipboard and serves it from its own
  // event loop; the text is several times one request.
  std::unique_ptr<os2::display::Display> owner = os2::display::openX11Display(server.name().c_str());
  ASSERT_NE(owner, nullptr);
  std::string big(1500000, 'q');
  for (size_t i = 0; i < big.size(); i += 7)
    big[i] = char('a' + (i / 7) % 26);
  // Ends on a character of two bytes plus two letters, so a text cut short or changed at its end
  // does not compare equal.
  big += "\xC3\xA9nd";
  owner->setClipboardText(big);
  std::atomic<bool> stop{false};
  // The owner needs a thread of its own: clipboardText() below blocks until the answer is there,
  // and the owner answers from dispatchEvents(). From here until join() this thread alone uses the
  // owner's connection.
  std::thread loop([&] {
    Recorder ignored;
    while (!stop) {
      pollfd p{owner->fileDescriptor(), POLLIN, 0};
      (void)::poll(&p, 1, 10);
      owner->dispatchEvents(ignored);
    }
  });
  std::string got;
  bool ok = display->clipboardText(got);
  stop = true;
  // Joined before the result is asserted, since a failed ASSERT returns and destroying a thread
  // that was not joined ends the process.
  loop.join();
  ASSERT_TRUE(ok);
  EXPECT_TRUE(got == big) << got.size() << " bytes";
}

TEST_F(X11DisplayTest, EventsReadWhileWaitingForTheClipboardAreNotLost)
{
  os2::display::SurfaceId id = shownSurface();
  display->setClipboardText("mine");
  (void)pump([] { return false; }, 50);
  // Another program takes the clipboard but never answers.
  Atom clipboard = XInternAtom(peer, "CLIPBOARD", False);
  // The peer owns this window and does not read its events in this test, so the request for the
  // text stays unanswered.
  Window mute = XCreateSimpleWindow(peer, DefaultRootWindow(peer), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(peer, clipboard, mute, CurrentTime);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = display->windowOf(id);
  e.xclient.message_type = XInternAtom(peer, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = long(XInternAtom(peer, "WM_DELETE_WINDOW", False));
  XSendEvent(peer, display->windowOf(id), False, NoEventMask, &e);
  XSync(peer, False);
  // Gives the close message time to reach the display's connection before the wait for the
  // clipboard starts to read from it.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::string got;
  // The wait reads our events off the connection into Xlib's queue, and
  // gives up in time.
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(display->clipboardText(got));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  // The message may have left the connection for Xlib's queue by now. The descriptor must be
  // readable all the same, or a program that sleeps on it would not hear of the close until
  // something else arrived.
  pollfd p{display->fileDescriptor(), POLLIN, 0};
  EXPECT_EQ(::poll(&p, 1, 0), 1);
  display->dispatchEvents(recorder);
  bool closed = false;
  for (const InputEvent& ev : recorder.events)
    closed = closed || ev.kind == InputEvent::CloseRequest;
  EXPECT_TRUE(closed);
  XDestroyWindow(peer, mute);
  XSync(peer, False);
}

TEST_F(X11DisplayTest, ClipboardOfNobodyIsNoText)
{
  Atom clipboard = XInternAtom(peer, "CLIPBOARD", False);
  XSetSelectionOwner(peer, clipboard, None, CurrentTime);
  XSync(peer, False);
  // A recognisable text, to show that a failed call leaves the caller's string as it was.
  std::string got = "unchanged";
  EXPECT_FALSE(display->clipboardText(got));
  EXPECT_EQ(got, "unchanged");
}

// --- The window manager's side -----------------------------------------------------------

TEST_F(X11DisplayTest, WindowManagerCloseBecomesCloseRequest)
{
  os2::display::SurfaceId id = shownSurface();
  Window w = display->windowOf(id);
  // The protocol is announced, as window managers look for it.
  Atom* protocols = nullptr;
  int count = 0;
  ASSERT_TRUE(XGetWMProtocols(peer, w, &protocols, &count));
  Atom del = XInternAtom(peer, "WM_DELETE_WINDOW", False);
  bool announced = false;
  for (int i = 0; i < count; i++)
    announced = announced || protocols[i] == del;
  XFree(protocols);
  EXPECT_TRUE(announced);

  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(peer, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = long(del);
  e.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server sends the message to the client that created the window,
  // whatever events that client selected.
  XSendEvent(peer, w, False, NoEventMask, &e);
  XSync(peer, False);
  ASSERT_TRUE(pump([&] {
    for (const InputEvent& ev : recorder.events)
      if (ev.kind == InputEvent::CloseRequest && ev.surface == id)
        return true;
    return false;
  }));
}

TEST_F(X11DisplayTest, MovesBySomeoneElseArriveAsConfigure)
{
  os2::display::SurfaceId id = shownSurface(100, 80, 200, 120);
  display->moveSurface(id, 130, 90);
  display->sync();
  (void)pump([] { return false; }, 100);
  for (const InputEvent& e : recorder.events)
    EXPECT_NE(e.kind, InputEvent::Configure) << "our own move came back";
  XMoveResizeWindow(peer, display->windowOf(id), 300, 200, 250, 150);
  XSync(peer, False);
  // The first Configure event found decides, so it must already hold the new place and the new
  // size together.
  ASSERT_TRUE(pump([&] {
    for (const InputEvent& e : recorder.events)
      if (e.kind == InputEvent::Configure)
        return e.x == 300 && e.y == 200 && e.width == 250 && e.height == 150;
    return false;
  }));
}

TEST_F(X11DisplayTest, SurfacesCarryTitleKindAndNoDecorations)
{
  ASSERT_TRUE(display->createSurface(1, 0, 0, 50, 50));
  ASSERT_TRUE(display->createSurface(2, 0, 0, 50, 50));
  // An ID in use is refused, and so is a surface without width; neither call may disturb surface
  // 2, whose window is looked at below.
  EXPECT_FALSE(display->createSurface(2, 0, 0, 50, 50));
  EXPECT_FALSE(display->createSurface(3, 0, 0, 0, 50));
  display->setTitle(1, "Tarvo \xE2\x80\x93 C:\\");
  display->setSurfaceKind(2, os2::display::Display::PopupSurface);
  display->sync();

  Atom type;
  int format;
  unsigned long n, after;
  unsigned char* data = nullptr;
  ASSERT_EQ(XGetWindowProperty(peer, display->windowOf(1), XInternAtom(peer, "_NET_WM_NAME", False), 0, 100, False,
                               XInternAtom(peer, "UTF8_STRING", False), &type, &format, &n, &after, &data),
            Success);
  ASSERT_NE(data, nullptr);
  // Built from the returned length, n, which counts bytes for this property.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data), n), "Tarvo \xE2\x80\x93 C:\\");
  XFree(data);

  Atom motif = XInternAtom(peer, "_MOTIF_WM_HINTS", False);
  ASSERT_EQ(
      XGetWindowProperty(peer, display->windowOf(1), motif, 0, 5, False, motif, &type, &format, &n, &after, &data),
      Success);
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(n, 5u);
  // Xlib hands out 32-bit property items as an array of long, whatever the size of long, so the
  // data is read through long pointers. Item 0 holds the flags and item 2 the decorations.
  EXPECT_EQ(reinterpret_cast<long*>(data)[0] & 2, 2);  // decorations given
  EXPECT_EQ(reinterpret_cast<long*>(data)[2], 0);      // and none of them
  XFree(data);

  XWindowAttributes a;
  ASSERT_TRUE(XGetWindowAttributes(peer, display->windowOf(2), &a));
  // The popup bypasses a window manager, while the ordinary surface stays under its control.
  EXPECT_TRUE(a.override_redirect);
  ASSERT_TRUE(XGetWindowAttributes(peer, display->windowOf(1), &a));
  EXPECT_FALSE(a.override_redirect);

  // Pointer shapes, and pointer 0 that hides it, for one surface or all.
  display->setPointer(1, SPTR_TEXT);
  display->setPointer(0, SPTR_SIZEWE);
  display->setPointer(2, 0);
  display->sync();

  display->destroySurface(1);
  EXPECT_EQ(display->windowOf(1), 0u);
  EXPECT_EQ(display->screenWidth(), 1024);
  EXPECT_EQ(display->screenHeight(), 768);
  // Without a window manager, moving by the mouse is the layer's own.
  EXPECT_FALSE(display->beginMoveResize(2, os2::display::Display::Move, 1));
}

// --- The event loop ----------------------------------------------------------------------

TEST_F(X11DisplayTest, IdleDisplayDescriptorIsNotReadable)
{
  os2::display::SurfaceId id = shownSurface();
  std::vector<uint32_t> px = pattern(200, 120, 2);
  display->present(id, px.data(), 200 * 4, 200, 120, 0, 0, 200, 120);
  display->setTitle(id, "idle");
  display->sync();  // a round trip may bring events into Xlib's queue
  display->dispatchEvents(recorder);
  pollfd p{display->fileDescriptor(), POLLIN, 0};
  // 200 ms without anything to read: a descriptor that stayed readable would keep an event loop
  // turning instead of sleeping.
  EXPECT_EQ(::poll(&p, 1, 200), 0);

  // An event makes it readable, dispatching makes it quiet again.
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = display->windowOf(id);
  e.xclient.message_type = XInternAtom(peer, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = long(XInternAtom(peer, "WM_DELETE_WINDOW", False));
  XSendEvent(peer, display->windowOf(id), False, NoEventMask, &e);
  XSync(peer, False);
  EXPECT_EQ(::poll(&p, 1, 2000), 1);
  display->dispatchEvents(recorder);
  EXPECT_EQ(::poll(&p, 1, 100), 0);
}

TEST_F(X11DisplayTest, OpenDisplayChoosesTheX11Backend)
{
  display.reset();
  const char* old = std::getenv("OS2_DISPLAY");
  // Copied because setenv may replace the storage that the pointer from getenv leads to.
  std::string saved = old != nullptr ? old : "";
  ::setenv("OS2_DISPLAY", "x11", 1);
  std::unique_ptr<os2::display::Display> d = os2::display::openDisplay();
  ASSERT_NE(d, nullptr);
  EXPECT_STREQ(d->name(), "x11");
  ::setenv("OS2_DISPLAY", "headless", 1);
  // The new display is opened before the assignment closes the old one, so both exist for a
  // moment.
  d = os2::display::openDisplay();
  ASSERT_NE(d, nullptr);
  EXPECT_STREQ(d->name(), "headless");
  // old is tested and not saved, because an empty value and an unset variable look the same in
  // saved.
  if (old != nullptr)
    ::setenv("OS2_DISPLAY", saved.c_str(), 1);
  else
    ::unsetenv("OS2_DISPLAY");
}

}  // namespace
