// Frames, pop-up menus and message boxes on a real X server without a window
// manager: the title and icon on the X window, dragging the title bar, a
// pop-up as an override-redirect window that a click outside closes, and a
// message box answered from the keyboard and by a click.
//
// The layer keeps one display for the whole process, so each scenario runs
// in a process of its own: the test starts this program again, filtered to
// the scenario, with the variable below set.
#include <gtest/gtest.h>

#include "os2.h"
#include "os2/lxtest.h"

#include "support/X11Scenario.h"
#include "support/XvfbServer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char* scenarioVariable = "OS2_X11_FRAME_SCENARIO";

// The argument has to be the calling test's own name, as it forms the filter that picks the test
// in the child process.
void runAsChild(const char* test)
{
  xvfb::runScenario(scenarioVariable, (std::string("X11FrameTest.") + test).c_str(), {"xdotool"});
}

// False in the process that was started first, where a test only launches its child and returns;
// true in the child, where the body runs.
bool inScenario()
{
  return xvfb::inScenario(scenarioVariable);
}

// Paints the client white, so a test window has defined contents, and leaves the rest to the
// default procedure.
MRESULT ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  if (msg == WM_PAINT) {
    RECTL r;
    HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &r);
    // The colour table call comes before the fill because 0xFFFFFF is meant as an RGB value, not
    // as an index into a palette.
    if (hps != NULLHANDLE) {
      (void)GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
      (void)WinQueryWindowRect(hwnd, &r);
      (void)WinFillRect(hps, &r, 0xFFFFFF);
      (void)WinEndPaint(hps);
    }
    return 0;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

using xvfb::pumpMessages;

// The predicate may be called many times and may store what it finds, as several tests do to keep
// a window handle or attributes for later steps.
template <class Pred>
bool pumpUntil(HAB hab, Pred done, int ms = 5000)
{
  return xvfb::pumpUntil(hab, done, ms);
}

// The top-level X window of that name, 0 when there is none.
::Window windowNamed(::Display* d, ::Window root, const char* title)
{
  ::Window parent, *kids = nullptr;
  unsigned n = 0;
  // Only direct children of the root are listed. That is enough here, because without a window
  // manager no frame is reparented into another window.
  if (!XQueryTree(d, root, &root, &parent, &kids, &n))
    return 0;
  ::Window found = 0;
  for (unsigned i = 0; i < n && found == 0; i++) {
    char* name = nullptr;
    // XFetchName allocates the name, so it is freed for each child, matching or not; the loop ends
    // at the first match.
    if (XFetchName(d, kids[i], &name) && name != nullptr) {
      found = std::strcmp(name, title) == 0 ? kids[i] : 0;
      XFree(name);
    }
  }
  // The list is null when the root has no children.
  if (kids != nullptr)
    XFree(kids);
  return found;
}

// Reads a whole property as raw bytes; type, format and items are filled in for the caller. The
// result is empty when the property is missing or the call fails.
std::string property(::Display* d, ::Window w, const char* name, Atom& type, int& format, unsigned long& items)
{
  Atom prop = XInternAtom(d, name, False);
  unsigned char* data = nullptr;
  unsigned long after = 0;
  std::string out;
  // The length counts 32-bit units, so 1 << 20 allows 4 MiB. False keeps the property on the
  // window, and AnyPropertyType accepts whatever type it has.
  if (XGetWindowProperty(d, w, prop, 0, 1 << 20, False, AnyPropertyType, &type, &format, &items, &after, &data) ==
          Success &&
      data != nullptr) {
    // Xlib returns items of format 32 as longs, whatever their size in memory. With 8-byte longs,
    // 1026 items are 8208 bytes; counting 4 bytes each would cut the data in half.
    size_t unit = format == 32 ? sizeof(long) : size_t(format / 8);
    out.assign(reinterpret_cast<const char*>(data), items * unit);
    XFree(data);
  }
  return out;
}

// The screen point, top-down as X has it, of a point of a window.
POINTL onScreen(HWND hwnd, LONG x, LONG y)
{
  POINTL p{x, y};
  (void)WinMapWindowPoints(hwnd, HWND_DESKTOP, &p, 1);
  // Window coordinates count y from the bottom and X from the top. On a screen 768 high, y 200
  // becomes 768 - 1 - 200 = 567.
  return POINTL{p.x, WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) - 1 - p.y};
}

// What a scenario needs: the library's anchor and message queue, and a second X connection, peer,
// that sees the windows as any other X client would. start() has to succeed before frame(), since
// it registers the class the frames use.
struct Session {
  HAB hab = 0;
  HMQ hmq = 0;
  ::Display* peer = nullptr;
  bool start()
  {
    hab = WinInitialize(0);
    hmq = WinCreateMsgQueue(hab, 0);
    peer = XOpenDisplay(nullptr);
    // The display name is checked too, so a scenario cannot pass on some other display than X.
    return hab != 0 && hmq != 0 && peer != nullptr && std::strcmp(LxQueryDisplayName(), "x11") == 0 &&
           WinRegisterClass(hab, "X11Client", ClientProc, 0, 8);
  }
  // Releases in the reverse order of start(). The tests on each handle let it follow a start()
  // that stopped short.
  ~Session()
  {
    if (peer != nullptr)
      XCloseDisplay(peer);
    if (hmq != 0)
      (void)WinDestroyMsgQueue(hmq);
    if (hab != 0)
      (void)WinTerminate(hab);
  }
  // Makes a frame with its lower left corner at 100, 200 and a size of 400 by 300, which the drag
  // and restore checks rely on. It returns 0 on failure; the caller destroys the frame.
  HWND frame(const char* title, HWND* client)
  {
    ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINBUTTON | FCF_MAXBUTTON | FCF_TASKLIST | FCF_ICON;
    HWND f = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "X11Client", title, 0, 0, 1, client);
    if (f != 0)
      (void)WinSetWindowPos(f, HWND_TOP, 100, 200, 400, 300, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE);
    return f;
  }
};

TEST(X11FrameTest, FrameShowsItsTitleAndIconAndItsTitleBarDragsIt)
{
  if (!inScenario()) {
    runAsChild("FrameShowsItsTitleAndIconAndItsTitleBarDragsIt");
    return;
  }
  Session s;
  ASSERT_TRUE(s.start());
  HWND client = 0;
  HWND frame = s.frame("Tarvo Frame", &client);
  ASSERT_NE(frame, 0u);
  ::Window w = 0;
  // The wait also stores the X window in w for the checks that follow.
  ASSERT_TRUE(
      pumpUntil(s.hab, [&] { return (w = windowNamed(s.peer, DefaultRootWindow(s.peer), "Tarvo Frame")) != 0; }));
  Atom type = 0;
  int format = 0;
  unsigned long items = 0;
  EXPECT_EQ(property(s.peer, w, "_NET_WM_NAME", type, format, items), "Tarvo Frame");
  std::string icon = property(s.peer, w, "_NET_WM_ICON", type, format, items);
  // The first two cells are read below, so the property has to hold at least those.
  ASSERT_GE(items, 2u);
  const long* cells = reinterpret_cast<const long*>(icon.data());
  EXPECT_EQ(cells[0], 32);
  EXPECT_EQ(cells[1], 32);
  // Width and height come first, then one cell for each pixel: 2 + 1024 = 1026.
  EXPECT_EQ(items, 2u + 32u * 32u);

  // Press on the title bar, drag 40 right and 30 down, release.
  HWND title = WinWindowFromID(frame, FID_TITLEBAR);
  POINTL p = onScreen(title, 60, 10);
  // A press sent before the window is viewable would miss it.
  ASSERT_TRUE(pumpUntil(s.hab, [&] {
    XWindowAttributes a{};
    return XGetWindowAttributes(s.peer, w, &a) && a.map_state == IsViewable;
  }));
  ASSERT_EQ(xvfb::run({"xdotool", "mousemove", std::to_string(p.x), std::to_string(p.y), "mousedown", "1"}), 0);
  // The capture shows that the press has been handled and the drag has begun; only then does the
  // pointer move.
  ASSERT_TRUE(pumpUntil(s.hab, [&] { return WinQueryCapture(HWND_DESKTOP) == title; }));
  ASSERT_EQ(xvfb::run({"xdotool", "mousemove", std::to_string(p.x + 40), std::to_string(p.y + 30)}), 0);
  // Moving 30 down on the X screen lowers y from 200 to 170, while x grows from 100 to 140.
  ASSERT_TRUE(pumpUntil(s.hab, [&] {
    SWP f{};
    (void)WinQueryWindowPos(frame, &f);
    return f.x == 140 && f.y == 170;
  }));
  ASSERT_EQ(xvfb::run({"xdotool", "mouseup", "1"}), 0);
  ASSERT_TRUE(pumpUntil(s.hab, [&] { return WinQueryCapture(HWND_DESKTOP) == 0; }));
  int wx = 0, wy = 0;
  ::Window child;
  // The library's own position is already right here; this waits for the X server's window to
  // follow.
  ASSERT_TRUE(pumpUntil(s.hab, [&] {
    XSync(s.peer, False);
    return XTranslateCoordinates(s.peer, w, DefaultRootWindow(s.peer), 0, 0, &wx, &wy, &child) && wx == 140;
  }));
  // X gives the top edge: the screen height less the bottom at 170 and the height of 300. On a
  // screen 768 high that is 298.
  EXPECT_EQ(wy, WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) - 170 - 300);
  EXPECT_TRUE(WinDestroyWindow(frame));
}

// The active title as the X server shows it: its text in the active title
// text colour, even with the plain foreground colour the library sets.
TEST(X11FrameTest, TheActiveTitleIsReadableOnTheServer)
{
  if (!inScenario()) {
    runAsChild("TheActiveTitleIsReadableOnTheServer");
    return;
  }
  Session s;
  ASSERT_TRUE(s.start());
  HWND client = 0;
  // Ten wide letters give the pixel count below plenty of text to find.
  HWND frame = s.frame("WWWWWWWWWW", &client);
  ASSERT_NE(frame, 0u);
  HWND title = WinWindowFromID(frame, FID_TITLEBAR);
  // Black is set as the title's foreground so that text drawn with it can be told from text in the
  // active title colour.
  LONG black = 0x000000;
  ASSERT_TRUE(WinSetPresParam(title, PP_FOREGROUNDCOLOR, sizeof black, &black));
  ::Window w = 0;
  ASSERT_TRUE(
      pumpUntil(s.hab, [&] { return (w = windowNamed(s.peer, DefaultRootWindow(s.peer), "WWWWWWWWWW")) != 0; }));
  ASSERT_TRUE(pumpUntil(s.hab, [&] {
    XWindowAttributes a{};
    return XGetWindowAttributes(s.peer, w, &a) && a.map_state == IsViewable;
  }));
  (void)WinSendMsg(title, TBM_SETHILITE, MPFROMSHORT(TRUE), 0);
  RECTL r;
  ASSERT_TRUE(WinQueryWindowRect(title, &r));
  // The title bar's top left corner, which the next call turns into frame coordinates.
  POINTL corner{0, r.yTop - 1};
  (void)WinMapWindowPoints(title, frame, &corner, 1);
  SWP f{};
  ASSERT_TRUE(WinQueryWindowPos(frame, &f));
  // Flips y for the image, which counts from the top: in a frame 300 high, a corner at 295 lies in
  // row 4.
  const int x0 = int(corner.x), y0 = int(f.cy - 1 - corner.y);
  const LONG textColor = WinQuerySysColor(HWND_DESKTOP, SYSCLR_ACTIVETITLETEXT, 0);
  // Counts the title bar's pixels of exactly one colour as the server holds them. A failed capture
  // gives -1, which satisfies neither the wait for more than 20 nor the check for 0.
  auto count = [&](LONG color) {
    XSync(s.peer, False);
    XImage* image = XGetImage(s.peer, w, x0, y0, unsigned(r.xRight), unsigned(r.yTop), AllPlanes, ZPixmap);
    if (image == nullptr)
      return -1;
    int n = 0;
    for (int y = 0; y < int(r.yTop); y++)
      for (int x = 0; x < int(r.xRight); x++)
        n += LONG(XGetPixel(image, x, y) & 0xFFFFFF) == color ? 1 : 0;
    XDestroyImage(image);
    return n;
  };
  // Drawing may lag behind the highlight message, so the count is repeated until the text appears.
  EXPECT_TRUE(pumpUntil(s.hab, [&] { return count(textColor) > 20; }));
  EXPECT_EQ(count(black), 0);
  EXPECT_TRUE(WinDestroyWindow(frame));
}

TEST(X11FrameTest, PopupIsOverrideRedirectAndAClickOutsideClosesIt)
{
  if (!inScenario()) {
    runAsChild("PopupIsOverrideRedirectAndAClickOutsideClosesIt");
    return;
  }
  Session s;
  ASSERT_TRUE(s.start());
  HWND client = 0;
  HWND frame = s.frame("Popup Owner", &client);
  ASSERT_NE(frame, 0u);
  ASSERT_TRUE(pumpUntil(s.hab, [&] { return windowNamed(s.peer, DefaultRootWindow(s.peer), "Popup Owner") != 0; }));
  HWND menu = WinCreateMenu(client, nullptr);
  ASSERT_NE(menu, 0u);
  // The menu gets a window text only so that windowNamed can find its X window.
  ASSERT_TRUE(WinSetWindowText(menu, "Popup Menu"));
  for (USHORT id : {1, 2}) {
    MENUITEM mi{MIT_END, MIS_TEXT, 0, id, 0, 0};
    (void)WinSendMsg(menu, MM_INSERTITEM, MPFROMP(&mi), MPFROMP(id == 1 ? "~Copy" : "~Paste"));
  }
  ASSERT_TRUE(
      WinPopupMenu(client, client, menu, 30, 200, 0, PU_HCONSTRAIN | PU_VCONSTRAIN | PU_MOUSEBUTTON1 | PU_KEYBOARD));
  ::Window pw = 0;
  // Being viewable matters as well as existing: the click below has to meet a menu that is really
  // open.
  ASSERT_TRUE(pumpUntil(s.hab, [&] {
    pw = windowNamed(s.peer, DefaultRootWindow(s.peer), "Popup Menu");
    XWindowAttributes a{};
    return pw != 0 && XGetWindowAttributes(s.peer, pw, &a) && a.map_state == IsViewable;
  }));
  XWindowAttributes a{};
  ASSERT_TRUE(XGetWindowAttributes(s.peer, pw, &a));
  EXPECT_TRUE(a.override_redirect);

  // A click on the client, outside the menu.
  POINTL out = onScreen(client, 300, 20);
  ASSERT_EQ(xvfb::run({"xdotool", "mousemove", std::to_string(out.x), std::to_string(out.y), "click", "1"}), 0);
  // First the library hides the menu, then the server unmaps its window; the two are awaited
  // separately because the second may come later.
  ASSERT_TRUE(pumpUntil(s.hab, [&] { return !WinIsWindowVisible(menu); }));
  ASSERT_TRUE(pumpUntil(s.hab, [&] {
    XWindowAttributes b{};
    return XGetWindowAttributes(s.peer, pw, &b) && b.map_state != IsViewable;
  }));
  // A capture left behind would keep sending the mouse to the closed menu.
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
  EXPECT_TRUE(WinDestroyWindow(menu));
  EXPECT_TRUE(WinDestroyWindow(frame));
}

// Waits until the display window of the given title is mapped.
void waitForMapped(::Display* d, const char* title)
{
  ::Window w = 0;
  // Polls for up to 5 seconds for the window and then up to 3 more for it to be viewable. It
  // sleeps instead of pumping messages, because it runs on the user's thread while the test's own
  // thread is inside the message box.
  for (int i = 0; i < 500 && w == 0; i++) {
    w = windowNamed(d, DefaultRootWindow(d), title);
    if (w == 0)
      usleep(10000);
  }
  for (int i = 0; i < 300; i++) {
    XWindowAttributes a{};
    if (XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable)
      break;
    usleep(10000);
  }
  // A further tenth of a second lets the box settle before keys or clicks are sent.
  usleep(100000);
}

// The user's side of a message box: waits for it, checks its buttons, then
// answers by a key or by a click on Yes.
void answerBox(const char* title, bool byClick, std::atomic<int>& buttons)
{
  ::Display* d = XOpenDisplay(nullptr);
  if (d == nullptr)
    return;
  // The connection d belongs to this thread alone; the session's peer stays with the test's
  // thread.
  waitForMapped(d, title);
  HWND box = WinQueryActiveWindow(HWND_DESKTOP);
  HWND yes = WinWindowFromID(box, MBID_YES), no = WinWindowFromID(box, MBID_NO);
  // Yes and No add one each and OK adds ten, so 2 means exactly Yes and No, while 12 would mean an
  // OK button as well.
  buttons = (yes != 0 ? 1 : 0) + (no != 0 ? 1 : 0) + (WinWindowFromID(box, MBID_OK) != 0 ? 10 : 0);
  if (byClick && yes != 0) {
    SWP b{};
    (void)WinQueryWindowPos(yes, &b);
    // The middle of the button, in screen coordinates for xdotool.
    POINTL p = onScreen(yes, b.cx / 2, b.cy / 2);
    (void)xvfb::run({"xdotool", "mousemove", std::to_string(p.x), std::to_string(p.y), "click", "1"});
  } else {
    (void)xvfb::run({"xdotool", "key", "y"});
  }
  XCloseDisplay(d);
}

// A frame to own message boxes, once the display shows it.
HWND mappedOwner(Session& s, const char* title)
{
  HWND client = 0;
  HWND frame = s.frame(title, &client);
  if (frame == 0)
    return 0;
  // A frame that is not viewable in time also gives 0, so one check in the caller covers both
  // creating and showing it.
  bool mapped = pumpUntil(s.hab, [&] {
    ::Window w = windowNamed(s.peer, DefaultRootWindow(s.peer), title);
    XWindowAttributes a{};
    return w != 0 && XGetWindowAttributes(s.peer, w, &a) && a.map_state == IsViewable;
  });
  pumpMessages(s.hab, 100);
  return mapped ? frame : 0;
}

TEST(X11FrameTest, MessageBoxIsADialogAnsweredByKeyOrClick)
{
  if (!inScenario()) {
    runAsChild("MessageBoxIsADialogAnsweredByKeyOrClick");
    return;
  }
  Session s;
  ASSERT_TRUE(s.start());
  HWND frame = mappedOwner(s, "Box Owner");
  ASSERT_NE(frame, 0u);
  for (bool byClick : {false, true}) {
    SCOPED_TRACE(byClick ? "a click on Yes" : "the key Y");
    std::string title = byClick ? "Question by click" : "Question by key";
    std::atomic<int> buttons{0};
    // WinMessageBox returns only once the box is answered, so the answer has to come from a second
    // thread. That thread uses title and buttons by reference, and both outlive it because it is
    // joined in the same round.
    std::thread user(answerBox, title.c_str(), byClick, std::ref(buttons));
    ULONG answer = WinMessageBox(HWND_DESKTOP, frame, "Delete the file?", title.c_str(), 0,
                                 MB_YESNO | MB_ICONQUESTION | MB_MOVEABLE);
    user.join();
    EXPECT_EQ(answer, ULONG(MBID_YES));
    // Two means Yes and No without OK, as answerBox counts them.
    EXPECT_EQ(buttons.load(), 2);
    // The box is gone and its owner takes input again.
    EXPECT_TRUE(WinIsWindowEnabled(frame));
    EXPECT_EQ(windowNamed(s.peer, DefaultRootWindow(s.peer), title.c_str()), 0u);
  }
  EXPECT_TRUE(WinDestroyWindow(frame));
}

// Types keys at a message box one at a time, each after the focus has
// settled on the button it should reach (0 where it stays).
void typeAtBox(const char* title, const std::vector<std::pair<const char*, USHORT>>& keys)
{
  ::Display* d = XOpenDisplay(nullptr);
  if (d == nullptr)
    return;
  waitForMapped(d, title);
  HWND box = WinQueryActiveWindow(HWND_DESKTOP);
  for (const auto& [key, focusId] : keys) {
    (void)xvfb::run({"xdotool", "key", key});
    // Waits up to 5 seconds for the focus to arrive, so the next key does not overtake it. An id
    // of 0 skips the wait, as for a key that closes the box.
    for (int i = 0; i < 500 && focusId != 0; i++) {
      HWND focus = WinQueryFocus(HWND_DESKTOP);
      // The id alone is not enough: the focus has to be on a child of this very box.
      if (WinQueryWindow(focus, QW_PARENT) == box && WinQueryWindowUShort(focus, QWS_ID) == focusId)
        break;
      usleep(10000);
    }
  }
  XCloseDisplay(d);
}

TEST(X11FrameTest, MessageBoxButtonsAnswerTabArrowsEnterSpaceAndEsc)
{
  if (!inScenario()) {
    runAsChild("MessageBoxButtonsAnswerTabArrowsEnterSpaceAndEsc");
    return;
  }
  Session s;
  ASSERT_TRUE(s.start());
  HWND frame = mappedOwner(s, "Keys Owner");
  ASSERT_NE(frame, 0u);
  // Each title names the box and is also what typeAtBox searches for, so the titles have to
  // differ. In the first case Right moves from Yes to No and Return then answers No; the second
  // starts on the third button, Cancel.
  struct {
    const char* title;
    ULONG style;
    std::vector<std::pair<const char*, USHORT>> keys;
    ULONG answer;
  } cases[] = {
      {"Right then Enter", MB_YESNOCANCEL, {{"Right", MBID_NO}, {"Return", 0}}, MBID_NO},
      {"Enter on the default", MB_YESNOCANCEL | MB_DEFBUTTON3, {{"Return", 0}}, MBID_CANCEL},
      {"Tab then Space", MB_YESNO, {{"Tab", MBID_NO}, {"space", 0}}, MBID_NO},
      {"Left back then Space", MB_OKCANCEL | MB_DEFBUTTON2, {{"Left", MBID_OK}, {"space", 0}}, MBID_OK},
      {"Esc", MB_OKCANCEL, {{"Escape", 0}}, MBID_CANCEL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    // The thread holds a reference to the case's keys, so it is joined before the loop moves on.
    std::thread user(typeAtBox, c.title, std::cref(c.keys));
    ULONG answer = WinMessageBox(HWND_DESKTOP, frame, "Go on?", c.title, 0, c.style);
    user.join();
    EXPECT_EQ(answer, c.answer);
  }
  EXPECT_TRUE(WinDestroyWindow(frame));
}

// A global, since a window procedure has no other link to the test. Each scenario has its own
// process, so it starts out empty.
std::vector<ULONG> commands;

// A client that takes no key itself: its keys go to the frame for the
// system keys, as the program's windows do, and its commands are counted.
MRESULT KeyClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  if (msg == WM_COMMAND) {
    commands.push_back(SHORT1FROMMP(mp1));
    return 0;
  }
  // Offers the key to the frame as if it had been sent there. When the frame translates it, q has
  // been rewritten into the resulting message, and that one is sent on; otherwise the key is
  // dropped.
  if (msg == WM_CHAR) {
    HWND frame = WinQueryWindow(hwnd, QW_PARENT);
    QMSG q{frame, msg, mp1, mp2, WinQueryMsgTime(0), POINTL{0, 0}, 0};
    if (WinSendMsg(frame, WM_TRANSLATEACCEL, MPFROMP(&q), 0) != 0)
      (void)WinSendMsg(q.hwnd, q.msg, q.mp1, q.mp2);
    return 0;
  }
  return ClientProc(hwnd, msg, mp1, mp2);
}

TEST(X11FrameTest, MenuBarAnswersAltF10AndMnemonicsFromTheKeyboard)
{
  if (!inScenario()) {
    runAsChild("MenuBarAnswersAltF10AndMnemonicsFromTheKeyboard");
    return;
  }
  Session s;
  ASSERT_TRUE(s.start());
  ASSERT_TRUE(WinRegisterClass(s.hab, "X11KeyClient", KeyClientProc, 0, 8));
  ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINBUTTON | FCF_MAXBUTTON;
  HWND client = 0;
  HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "X11KeyClient", "Keys", 0, 0, 1, &client);
  ASSERT_NE(frame, 0u);
  // The menu bar is built by hand: the submenu first, because the bar's item needs its handle. The
  // bar then gets the id FID_MENU, by which the frame finds it when told to update.
  HWND bar = WinCreateMenu(frame, nullptr), file = WinCreateMenu(frame, nullptr);
  MENUITEM open{MIT_END, MIS_TEXT, 0, 101, 0, 0};
  (void)WinSendMsg(file, MM_INSERTITEM, MPFROMP(&open), MPFROMP("~Open"));
  // Item 10 is File, the id the selection checks below wait for; Open's id 101 is the command
  // expected at the end.
  MENUITEM top{MIT_END, MIS_TEXT | MIS_SUBMENU, 0, 10, file, 0};
  (void)WinSendMsg(bar, MM_INSERTITEM, MPFROMP(&top), MPFROMP("~File"));
  (void)WinSetWindowUShort(bar, QWS_ID, FID_MENU);
  (void)WinSendMsg(frame, WM_UPDATEFRAME, MPFROMLONG(FCF_MENU), 0);
  (void)WinSetWindowPos(frame, HWND_TOP, 100, 200, 400, 300, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE);
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, client));
  ASSERT_TRUE(pumpUntil(s.hab, [&] {
    ::Window w = windowNamed(s.peer, DefaultRootWindow(s.peer), "Keys");
    XWindowAttributes a{};
    return w != 0 && XGetWindowAttributes(s.peer, w, &a) && a.map_state == IsViewable;
  }));
  pumpMessages(s.hab, 100);
  // The result is read as a signed SHORT so that it compares equal to a negative MIT_NONE.
  auto selected = [&] { return SHORT(SHORT1FROMMR(WinSendMsg(bar, MM_QUERYSELITEMID, 0, 0))); };
  // Either key alone has to select File in the bar, and Esc has to leave the bar with nothing
  // selected, so the second round starts like the first.
  for (const char* enter : {"alt", "F10"}) {
    SCOPED_TRACE(enter);
    ASSERT_EQ(xvfb::run({"xdotool", "key", enter}), 0);
    ASSERT_TRUE(pumpUntil(s.hab, [&] { return selected() == 10; }));
    ASSERT_EQ(xvfb::run({"xdotool", "key", "Escape"}), 0);
    ASSERT_TRUE(pumpUntil(s.hab, [&] { return selected() == MIT_NONE; }));
  }
  // Alt+F opens File, O chooses Open: one command.
  ASSERT_EQ(xvfb::run({"xdotool", "key", "alt+f"}), 0);
  // O is a mnemonic of the open submenu, so it is sent only once File is showing.
  ASSERT_TRUE(pumpUntil(s.hab, [&] { return WinIsWindowVisible(file) != FALSE; }));
  ASSERT_EQ(xvfb::run({"xdotool", "key", "o"}), 0);
  ASSERT_TRUE(pumpUntil(s.hab, [&] { return !commands.empty(); }));
  // A little more pumping after the first command gives a wrongly repeated one time to show up in
  // the list.
  pumpMessages(s.hab, 100);
  EXPECT_EQ(commands, std::vector<ULONG>{101});
  EXPECT_FALSE(WinIsWindowVisible(file));
  EXPECT_TRUE(WinDestroyWindow(frame));
}

TEST(X11FrameTest, MinimizeGoesToTheWindowManagerAndComesBackFromIt)
{
  if (!inScenario()) {
    runAsChild("MinimizeGoesToTheWindowManagerAndComesBackFromIt");
    return;
  }
  Session s;
  ASSERT_TRUE(s.start());
  HWND client = 0;
  HWND frame = s.frame("Iconic", &client);
  ASSERT_NE(frame, 0u);
  ::Window w = 0;
  ASSERT_TRUE(pumpUntil(s.hab, [&] {
    w = windowNamed(s.peer, DefaultRootWindow(s.peer), "Iconic");
    XWindowAttributes a{};
    return w != 0 && XGetWindowAttributes(s.peer, w, &a) && a.map_state == IsViewable;
  }));
  // The peer plays the window manager from here on.
  ::Window root = DefaultRootWindow(s.peer);
  // Selecting SubstructureRedirectMask on the root makes this client the window manager. X grants
  // it to one client at a time, so this works because no other manager runs.
  XSelectInput(s.peer, root, SubstructureRedirectMask | SubstructureNotifyMask);
  XSync(s.peer, False);
  Atom changeState = XInternAtom(s.peer, "WM_CHANGE_STATE", False);
  Atom wmState = XInternAtom(s.peer, "WM_STATE", False);
  auto minimized = [&] {
    SWP f{};
    (void)WinQueryWindowPos(frame, &f);
    return (f.fl & SWP_MINIMIZE) != 0;
  };
  // Writes WM_STATE as a window manager does: the state and an icon window, here none. The state 1
  // is normal and 3 is iconic; format 32 data is passed as longs.
  auto setState = [&](long state) {
    long data[2] = {state, 0};
    XChangeProperty(s.peer, w, wmState, wmState, 32, PropModeReplace, reinterpret_cast<unsigned char*>(data), 2);
    XSync(s.peer, False);
  };

  // The program minimizes: the window manager is asked to iconify.
  (void)WinSendMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_MINIMIZE), MPFROM2SHORT(CMDSRC_MENU, FALSE));
  EXPECT_TRUE(minimized());
  bool asked = false;
  // Looks for the request to iconify: a WM_CHANGE_STATE message for this window whose first value
  // is 3, the iconic state. Other client messages are read and passed over.
  ASSERT_TRUE(pumpUntil(s.hab, [&] {
    XEvent e;
    while (XCheckTypedEvent(s.peer, ClientMessage, &e))
      asked = asked || (e.xclient.message_type == changeState && e.xclient.window == w && e.xclient.data.l[0] == 3);
    return asked;
  }));
  // The manager confirms what was asked for, which must not turn the frame back.
  setState(3);
  pumpMessages(s.hab, 100);
  EXPECT_TRUE(minimized());
  // The user restores it through the window manager, then the window
  // manager minimizes it by itself.
  setState(1);
  ASSERT_TRUE(pumpUntil(s.hab, [&] { return !minimized(); }));
  SWP f{};
  ASSERT_TRUE(WinQueryWindowPos(frame, &f));
  // The old width is back after restoring, not the minimized size.
  EXPECT_EQ(f.cx, 400);
  setState(3);
  ASSERT_TRUE(pumpUntil(s.hab, [&] { return minimized(); }));
  // Gives up the manager's role before the frame is destroyed, so the server no longer redirects
  // requests to this client.
  XSelectInput(s.peer, root, 0);
  XSync(s.peer, False);
  EXPECT_TRUE(WinDestroyWindow(frame));
}

}  // namespace
