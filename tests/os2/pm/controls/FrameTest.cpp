// The frame control: its controls and their order, the client kept inside
// them, minimize, maximize and restore with the restore words, activation,
// the menu bar coming and going, the system menu's Close, and moving and
// sizing by the mouse without a window manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlsFixture.h"
#include "os2.h"

namespace {

using controlstest::clientHeard;
using controlstest::ControlsTest;

struct AtCreate {
  bool sawTitle = false, sawSysMenu = false, sawMinMax = false;
  HWND parent = 0;
  std::vector<std::string> after;
};
AtCreate atCreate;

MRESULT WatchingClient(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  if (msg == WM_CREATE) {
    // The frame made its controls before its client.
    HWND frame = WinQueryWindow(hwnd, QW_PARENT);
    atCreate.parent = frame;
    atCreate.sawTitle = WinWindowFromID(frame, FID_TITLEBAR) != 0;
    atCreate.sawSysMenu = WinWindowFromID(frame, FID_SYSMENU) != 0;
    atCreate.sawMinMax = WinWindowFromID(frame, FID_MINMAX) != 0;
    atCreate.after.push_back("CREATE");
    return 0;
  }
  if (msg == WM_SIZE)
    atCreate.after.push_back("SIZE " + std::to_string(SHORT1FROMMP(mp2)) + "x" + std::to_string(SHORT2FROMMP(mp2)));
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

SWP posOf(HWND h)
{
  SWP s{};
  EXPECT_TRUE(WinQueryWindowPos(h, &s));
  return s;
}

TEST_F(ControlsTest, FrameMakesItsControlsThenTheClientAndKeepsThemInPlace)
{
  atCreate = AtCreate{};
  ASSERT_TRUE(WinRegisterClass(hab, "Watching", WatchingClient, 0, 8));
  ULONG flags = controlstest::MainFrameFlags;
  (void)WinGetLastError(hab);
  frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "Watching", "Main", 0, 0, 1, &client);
  ASSERT_NE(frame, 0u);
  // Making the frame leaves no error behind, not even of the icon that
  // could not be read.
  EXPECT_EQ(WinGetLastError(hab), 0u);
  EXPECT_EQ(atCreate.parent, frame);
  EXPECT_TRUE(atCreate.sawTitle);
  EXPECT_TRUE(atCreate.sawSysMenu);
  EXPECT_TRUE(atCreate.sawMinMax);
  SWP c = posOf(client);
  EXPECT_EQ(atCreate.after,
            (std::vector<std::string>{"CREATE", "SIZE " + std::to_string(c.cx) + "x" + std::to_string(c.cy)}));
  // The title bar shows the frame's text.
  char text[32];
  EXPECT_EQ(WinQueryWindowText(WinWindowFromID(frame, FID_TITLEBAR), sizeof text, text), 4);
  EXPECT_STREQ(text, "Main");

  // For every size the client fills what the border and the title row
  // leave, the title row is laid out left to right, and WinCalcFrameRect
  // answers the same both ways.
  LONG b = WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER);
  LONG t = WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR);
  LONG mm = 2 * WinQuerySysValue(HWND_DESKTOP, SV_CXMINMAXBUTTON);
  struct {
    LONG cx, cy;
  } sizes[] = {{400, 300}, {640, 480}, {160, 100}};
  for (const auto& s : sizes) {
    ASSERT_TRUE(WinSetWindowPos(frame, NULLHANDLE, 10, 20, s.cx, s.cy, SWP_MOVE | SWP_SIZE));
    SCOPED_TRACE(std::to_string(s.cx) + "x" + std::to_string(s.cy));
    c = posOf(client);
    EXPECT_EQ(c.x, b);
    EXPECT_EQ(c.y, b);
    EXPECT_EQ(c.cx, s.cx - 2 * b);
    EXPECT_EQ(c.cy, s.cy - 2 * b - t);
    SWP sys = posOf(WinWindowFromID(frame, FID_SYSMENU));
    SWP title = posOf(WinWindowFromID(frame, FID_TITLEBAR));
    SWP minmax = posOf(WinWindowFromID(frame, FID_MINMAX));
    EXPECT_EQ(sys.x, b);
    EXPECT_EQ(sys.y, s.cy - b - t);
    EXPECT_EQ(title.x, b + t);
    EXPECT_EQ(title.cx, s.cx - 2 * b - t - mm);
    EXPECT_EQ(minmax.x, s.cx - b - mm);
    EXPECT_EQ(title.cy, t);
    RECTL r{10, 20, 10 + s.cx, 20 + s.cy};
    ASSERT_TRUE(WinCalcFrameRect(frame, &r, TRUE));
    EXPECT_EQ(r.xLeft, 10 + c.x);
    EXPECT_EQ(r.yTop - r.yBottom, c.cy);
    ASSERT_TRUE(WinCalcFrameRect(frame, &r, FALSE));
    EXPECT_EQ(r.xRight - r.xLeft, s.cx);
    EXPECT_EQ(r.yTop - r.yBottom, s.cy);
  }
}

TEST_F(ControlsTest, DialogFrameHasAFixedBorderAndNoButtons)
{
  ULONG flags = FCF_TITLEBAR | FCF_SYSMENU;
  HWND dlg =
      WinCreateWindow(HWND_DESKTOP, WC_FRAME, "Dialog", FS_DLGBORDER, 0, 0, 200, 120, 0, HWND_TOP, 1, &flags, nullptr);
  ASSERT_NE(dlg, 0u);
  EXPECT_NE(WinWindowFromID(dlg, FID_TITLEBAR), 0u);
  EXPECT_NE(WinWindowFromID(dlg, FID_SYSMENU), 0u);
  EXPECT_EQ(WinWindowFromID(dlg, FID_MINMAX), 0u);
  LONG b = WinQuerySysValue(HWND_DESKTOP, SV_CXDLGFRAME);
  RECTL r{0, 0, 200, 120};
  ASSERT_TRUE(WinCalcFrameRect(dlg, &r, TRUE));
  EXPECT_EQ(r.xLeft, b);
  EXPECT_EQ(r.yBottom, b);
  EXPECT_EQ(r.yTop, 120 - b - WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR));
  EXPECT_TRUE(WinDestroyWindow(dlg));
}

TEST_F(ControlsTest, MinimizeMaximizeRestoreKeepTheRestoreRectangle)
{
  makeFrame();
  auto restoreWords = [&] {
    return std::vector<LONG>{
        SHORT(WinQueryWindowUShort(frame, QWS_XRESTORE)), SHORT(WinQueryWindowUShort(frame, QWS_YRESTORE)),
        SHORT(WinQueryWindowUShort(frame, QWS_CXRESTORE)), SHORT(WinQueryWindowUShort(frame, QWS_CYRESTORE))};
  };
  const std::vector<LONG> normal{100, 100, 400, 300};
  EXPECT_EQ(restoreWords(), normal);
  LONG sx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), sy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);

  struct Step {
    const char* how;
    ULONG fl;
    USHORT command;  // or a system command instead of the flags
    ULONG state;
    LONG cx, cy;
  } steps[] = {
      {"maximize", SWP_MAXIMIZE, 0, SWP_MAXIMIZE, sx, sy},   {"restore", SWP_RESTORE, 0, 0, 400, 300},
      {"minimize", SWP_MINIMIZE, 0, SWP_MINIMIZE, 400, 300}, {"restore from minimized", SWP_RESTORE, 0, 0, 400, 300},
      {"SC_MAXIMIZE", 0, SC_MAXIMIZE, SWP_MAXIMIZE, sx, sy}, {"SC_RESTORE", 0, SC_RESTORE, 0, 400, 300},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.how);
    if (s.command != 0)
      (void)WinSendMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(s.command), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    else
      ASSERT_TRUE(WinSetWindowPos(frame, NULLHANDLE, 0, 0, 0, 0, s.fl));
    SWP f = posOf(frame);
    EXPECT_EQ(f.fl & (SWP_MINIMIZE | SWP_MAXIMIZE), s.state);
    EXPECT_EQ(f.cx, s.cx);
    EXPECT_EQ(f.cy, s.cy);
    EXPECT_EQ(restoreWords(), normal);
    ULONG style = WinQueryWindowULong(frame, QWL_STYLE);
    EXPECT_EQ((style & WS_MAXIMIZED) != 0, s.state == SWP_MAXIMIZE);
    EXPECT_EQ((style & WS_MINIMIZED) != 0, s.state == SWP_MINIMIZE);
    // The client follows every size.
    if (s.state != SWP_MINIMIZE) {
      EXPECT_EQ(posOf(client).cx, f.cx - 2 * WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER));
    }
  }
  // A double click on the title bar maximizes, a second one restores.
  HWND title = WinWindowFromID(frame, FID_TITLEBAR);
  for (ULONG expect : {ULONG(SWP_MAXIMIZE), ULONG(0)}) {
    (void)WinSendMsg(title, WM_BUTTON1DBLCLK, MPFROM2SHORT(20, 5), 0);
    pump();
    EXPECT_EQ(posOf(frame).fl & SWP_MAXIMIZE, expect);
  }
  EXPECT_EQ(posOf(frame).x, 100);
}

TEST_F(ControlsTest, AMoveOrSizeWithAStateChangeIsTheRectangleToReturnTo)
{
  makeFrame();
  const LONG sx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
  for (ULONG state : {ULONG(SWP_MAXIMIZE), ULONG(SWP_MINIMIZE)}) {
    SCOPED_TRACE(state);
    ASSERT_TRUE(WinSetWindowPos(frame, NULLHANDLE, 50, 60, 320, 240, SWP_MOVE | SWP_SIZE | SWP_SHOW | state));
    EXPECT_EQ(posOf(frame).fl & (SWP_MINIMIZE | SWP_MAXIMIZE), state);
    if (state == SWP_MAXIMIZE) {
      EXPECT_EQ(posOf(frame).cx, sx);
    }
    EXPECT_EQ(SHORT(WinQueryWindowUShort(frame, QWS_XRESTORE)), 50);
    EXPECT_EQ(SHORT(WinQueryWindowUShort(frame, QWS_CYRESTORE)), 240);
    ASSERT_TRUE(WinSetWindowPos(frame, NULLHANDLE, 0, 0, 0, 0, SWP_RESTORE));
    SWP f = posOf(frame);
    EXPECT_EQ(std::vector<LONG>({f.x, f.y, f.cx, f.cy}), std::vector<LONG>({50, 60, 320, 240}));
  }
}

TEST_F(ControlsTest, ActivationHighlightsTheTitleBar)
{
  makeFrame();
  ULONG flags = controlstest::MainFrameFlags;
  HWND other = 0;
  HWND second = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "TestClient", "Other", 0, 0, 1, &other);
  ASSERT_NE(second, 0u);
  ASSERT_TRUE(WinSetWindowPos(second, HWND_TOP, 600, 100, 300, 200, SWP_MOVE | SWP_SIZE | SWP_SHOW));
  HWND t1 = WinWindowFromID(frame, FID_TITLEBAR), t2 = WinWindowFromID(second, FID_TITLEBAR);
  LONG active = WinQuerySysColor(HWND_DESKTOP, SYSCLR_ACTIVETITLE, 0);
  LONG inactive = WinQuerySysColor(HWND_DESKTOP, SYSCLR_INACTIVETITLE, 0);
  auto titlePel = [&](HWND f) {
    POINTL p = inTop(WinWindowFromID(f, FID_TITLEBAR), 3, 3);
    return LxQueryPresentedPel(f, p.x, p.y);
  };
  for (HWND target : {second, frame, second}) {
    ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, target));
    pump();
    bool firstActive = target == frame;
    EXPECT_EQ(WinSendMsg(t1, TBM_QUERYHILITE, 0, 0) != 0, firstActive);
    EXPECT_EQ(WinSendMsg(t2, TBM_QUERYHILITE, 0, 0) != 0, !firstActive);
    EXPECT_EQ((WinQueryWindowUShort(frame, QWS_FLAGS) & FF_ACTIVE) != 0, firstActive);
    EXPECT_EQ(titlePel(frame), firstActive ? active : inactive);
    EXPECT_EQ(titlePel(second), firstActive ? inactive : active);
    // Activating a frame puts the focus into its client.
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), firstActive ? client : other);
  }
  // TBM_SETHILITE overrides the state, as the program does for its own
  // reasons.
  (void)WinSendMsg(t1, TBM_SETHILITE, MPFROMSHORT(TRUE), 0);
  pump();
  EXPECT_EQ(titlePel(frame), active);
  EXPECT_TRUE(WinDestroyWindow(second));
}

TEST_F(ControlsTest, MenuBarComesAndGoesWithUpdateFrame)
{
  makeFrame();
  LONG before = posOf(client).cy;
  HWND bar = makeMenuBar();
  SWP m = posOf(bar);
  EXPECT_TRUE(WinIsWindowVisible(bar));
  EXPECT_GT(m.cy, 0);
  EXPECT_EQ(posOf(client).cy, before - m.cy);
  EXPECT_EQ(m.y + m.cy, posOf(WinWindowFromID(frame, FID_TITLEBAR)).y);
  // The help item sits at the right end of the bar.
  RECTL help = itemRect(bar, 30), edit = itemRect(bar, 20);
  EXPECT_EQ(help.xRight, m.cx);
  EXPECT_GT(help.xLeft, edit.xRight);

  // Parked under the object window, it is out of the layout.
  ASSERT_TRUE(WinSetParent(bar, HWND_OBJECT, FALSE));
  (void)WinSendMsg(frame, WM_UPDATEFRAME, MPFROMLONG(FCF_MENU), 0);
  EXPECT_EQ(posOf(client).cy, before);
  ASSERT_TRUE(WinSetParent(bar, frame, FALSE));
  (void)WinSendMsg(frame, WM_UPDATEFRAME, MPFROMLONG(FCF_MENU), 0);
  EXPECT_EQ(posOf(client).cy, before - m.cy);

  // A narrow frame puts the items in two rows, and the client makes room.
  ASSERT_TRUE(WinSetWindowPos(frame, NULLHANDLE, 0, 0, 90, 300, SWP_SIZE));
  EXPECT_EQ(posOf(bar).cy, 2 * m.cy);
}

TEST_F(ControlsTest, SystemMenuCloseReachesTheClientUnlessDisabled)
{
  makeFrame();
  HWND sys = WinWindowFromID(frame, FID_SYSMENU);
  HWND pull = subMenuOf(sys, SC_SYSMENU);
  ASSERT_NE(pull, 0u);
  for (USHORT id : {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE}) {
    MENUITEM mi{};
    EXPECT_TRUE(WinSendMsg(sys, MM_QUERYITEM, MPFROM2SHORT(id, TRUE), MPFROMP(&mi))) << id;
  }
  // Opened with a click on its button, Close chosen with a click.
  auto chooseClose = [&] {
    clickAt(frame, inTop(sys, 5, 5));
    EXPECT_TRUE(WinIsWindowVisible(pull));
    RECTL r = itemRect(pull, SC_CLOSE);
    clickAt(pull, POINTL{(r.xLeft + r.xRight) / 2, (r.yBottom + r.yTop) / 2});
  };
  chooseClose();
  EXPECT_FALSE(WinIsWindowVisible(pull));
  EXPECT_EQ(count(WM_CLOSE), 1);

  // Disabled, it is greyed, and neither it nor Alt+F4 nor the window
  // manager's close reach the client.
  clientHeard.clear();
  ASSERT_TRUE(WinSendMsg(sys, MM_SETITEMATTR, MPFROM2SHORT(SC_CLOSE, TRUE), MPFROM2SHORT(MIA_DISABLED, MIA_DISABLED)));
  EXPECT_EQ(attrOf(sys, SC_CLOSE, MIA_DISABLED), MIA_DISABLED);
  clickAt(frame, inTop(sys, 5, 5));
  RECTL r = itemRect(pull, SC_CLOSE), move = itemRect(pull, SC_MOVE);
  // Close's text is in the disabled colour and nowhere in the text colour;
  // Move's is in the text colour.
  auto pels = [&](const RECTL& at, LONG color) {
    int n = 0;
    for (LONG x = at.xLeft; x < at.xRight; x++)
      for (LONG y = at.yBottom; y < at.yTop; y++)
        n += LxQueryPresentedPel(pull, x, y) == color ? 1 : 0;
    return n;
  };
  LONG text = WinQuerySysColor(HWND_DESKTOP, SYSCLR_MENUTEXT, 0);
  LONG disabled = WinQuerySysColor(HWND_DESKTOP, SYSCLR_MENUDISABLEDTEXT, 0);
  EXPECT_GT(pels(r, disabled), 10);
  EXPECT_EQ(pels(r, text), 0);
  EXPECT_GT(pels(move, text), 10);
  clickAt(pull, POINTL{(r.xLeft + r.xRight) / 2, (r.yBottom + r.yTop) / 2});
  EXPECT_TRUE(WinIsWindowVisible(pull)) << "a disabled item cannot be chosen";
  tap(pull, VK_ESC);
  EXPECT_FALSE(WinIsWindowVisible(pull));
  tap(frame, VK_F4, KC_ALT);
  LXINPUT close{LXIN_CLOSE, frame, 0, 0, 0, FALSE, 0, 0, 0, 0, 0};
  ASSERT_TRUE(LxInjectInput(&close));
  pump();
  EXPECT_EQ(count(WM_CLOSE), 0);

  // Enabled again, Alt+F4 and the window manager close it.
  ASSERT_TRUE(WinSendMsg(sys, MM_SETITEMATTR, MPFROM2SHORT(SC_CLOSE, TRUE), MPFROM2SHORT(MIA_DISABLED, 0)));
  tap(frame, VK_F4, KC_ALT);
  EXPECT_EQ(count(WM_CLOSE), 1);
  ASSERT_TRUE(LxInjectInput(&close));
  pump();
  EXPECT_EQ(count(WM_CLOSE), 2);
}

// A client that handles no key itself and leaves them to the default.
MRESULT PlainClient(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  if (msg == WM_CLOSE || msg == WM_COMMAND || msg == WM_INITMENU) {
    clientHeard.push_back(controlstest::Heard{msg, mp1, mp2});
    return 0;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(ControlsTest, APlainClientsUnhandledKeysReachItsFrame)
{
  ASSERT_TRUE(WinRegisterClass(hab, "PlainClient", PlainClient, 0, 8));
  ULONG flags = controlstest::MainFrameFlags;
  HWND plain = 0;
  HWND f = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "PlainClient", "Plain", 0, 0, 1, &plain);
  ASSERT_NE(f, 0u);
  ASSERT_TRUE(WinSetWindowPos(f, HWND_TOP, 100, 100, 400, 300, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE));
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, plain));
  pump();
  HWND sys = WinWindowFromID(f, FID_SYSMENU);
  HWND pull = subMenuOf(sys, SC_SYSMENU);
  clientHeard.clear();
  // Alt+Space opens the system menu, Esc closes it again.
  tap(f, VK_SPACE, KC_ALT, ' ');
  EXPECT_TRUE(WinIsWindowVisible(pull));
  tap(f, VK_ESC);
  tap(f, VK_ESC);
  EXPECT_FALSE(WinIsWindowVisible(pull));
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), plain);
  // Alt+F4 closes.
  tap(f, VK_F4, KC_ALT);
  EXPECT_EQ(count(WM_CLOSE), 1);
  // Close chosen by the program outside menu mode reaches the client too.
  clientHeard.clear();
  EXPECT_TRUE(WinSendMsg(sys, MM_SELECTITEM, MPFROM2SHORT(SC_CLOSE, TRUE), MPFROM2SHORT(0, TRUE)));
  pump();
  EXPECT_EQ(count(WM_CLOSE), 1);
  EXPECT_TRUE(WinDestroyWindow(f));
}

TEST_F(ControlsTest, TitleBarAndBorderMoveAndSizeTheFrameWithoutAWindowManager)
{
  makeFrame();
  HWND title = WinWindowFromID(frame, FID_TITLEBAR);
  POINTL p = inTop(title, 40, 10);
  mouse(LXIN_MOTION, frame, p.x, p.y);
  mouse(LXIN_BUTTONDOWN, frame, p.x, p.y);
  pump();
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), title);
  // The pointer moves 30 right and 20 down the screen; the frame follows.
  mouse(LXIN_MOTION, frame, p.x + 30, p.y - 20);
  pump();
  mouse(LXIN_BUTTONUP, frame, p.x + 30 - 30, p.y - 20 + 20);
  pump();
  SWP f = posOf(frame);
  EXPECT_EQ(f.x, 130);
  EXPECT_EQ(f.y, 80);
  EXPECT_EQ(f.cx, 400);
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);

  // The lower-right corner of the sizing border.
  mouse(LXIN_MOTION, frame, 398, 1);
  mouse(LXIN_BUTTONDOWN, frame, 398, 1);
  pump();
  mouse(LXIN_MOTION, frame, 398 + 50, 1 - 40);
  pump();
  // The release is where the pointer went, seen from the frame's new place.
  mouse(LXIN_BUTTONUP, frame, 398 + 50, 1);
  pump();
  f = posOf(frame);
  EXPECT_EQ(f.x, 130);
  EXPECT_EQ(f.cx, 450);
  EXPECT_EQ(f.cy, 340);
  EXPECT_EQ(f.y, 40);
  EXPECT_EQ(posOf(client).cx, 450 - 2 * WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER));
}

}  // namespace

namespace {

using controlstest::ControlsTest;

TEST_F(ControlsTest, TitleBarTakesItsColoursAndTextFromPresentationParameters)
{
  makeFrame();
  HWND title = WinWindowFromID(frame, FID_TITLEBAR);
  RECTL r;
  ASSERT_TRUE(WinQueryWindowRect(title, &r));
  auto count = [&](LONG color) {
    int n = 0;
    for (LONG x = 0; x < r.xRight; x++)
      for (LONG y = 0; y < r.yTop; y++) {
        POINTL p = inTop(title, x, y);
        n += LxQueryPresentedPel(frame, p.x, p.y) == color ? 1 : 0;
      }
    return n;
  };
  // A plain foreground colour, which the library sets on every window it
  // wraps, changes neither state's text: the active title stays readable.
  LONG black = 0x000000;
  ASSERT_TRUE(WinSetPresParam(title, PP_FOREGROUNDCOLOR, sizeof black, &black));
  ASSERT_TRUE(WinSetWindowText(title, "WWWWWWWW"));
  (void)WinSendMsg(title, TBM_SETHILITE, MPFROMSHORT(TRUE), 0);
  pump();
  EXPECT_GT(count(WinQuerySysColor(HWND_DESKTOP, SYSCLR_ACTIVETITLETEXT, 0)), 20);
  EXPECT_EQ(count(black), 0);
  (void)WinSendMsg(title, TBM_SETHILITE, MPFROMSHORT(FALSE), 0);
  pump();
  EXPECT_GT(count(WinQuerySysColor(HWND_DESKTOP, SYSCLR_INACTIVETITLETEXT, 0)), 20);

  LONG active = 0x008040, inactive = 0x604020, activeText = 0xFFFF00, inactiveText = 0x00FFFF;
  ASSERT_TRUE(WinSetPresParam(title, PP_ACTIVECOLOR, sizeof active, &active));
  ASSERT_TRUE(WinSetPresParam(title, PP_INACTIVECOLOR, sizeof inactive, &inactive));
  ASSERT_TRUE(WinSetPresParam(title, PP_ACTIVETEXTFGNDCOLOR, sizeof activeText, &activeText));
  ASSERT_TRUE(WinSetPresParam(title, PP_INACTIVETEXTFGNDCOLOR, sizeof inactiveText, &inactiveText));
  (void)WinSendMsg(title, TBM_SETHILITE, MPFROMSHORT(TRUE), 0);
  pump();
  EXPECT_GT(count(active), r.xRight * r.yTop / 2);
  EXPECT_GT(count(activeText), 20);
  EXPECT_EQ(count(inactiveText), 0);
  (void)WinSendMsg(title, TBM_SETHILITE, MPFROMSHORT(FALSE), 0);
  pump();
  EXPECT_GT(count(inactive), r.xRight * r.yTop / 2);
  EXPECT_GT(count(inactiveText), 20);
  EXPECT_EQ(count(active), 0);
  EXPECT_EQ(count(activeText), 0);
}

}  // namespace

namespace {

using controlstest::ControlsTest;

using controlstest::FeedInput;
using controlstest::toFeed;

TEST_F(ControlsTest, MoveAndSizeFromTheSystemMenuGoByTheArrows)
{
  makeFrame();
  HWND feeder = WinCreateWindow(client, "Feeding", "", 0, 0, 0, 1, 1, client, HWND_TOP, 9, nullptr, nullptr);
  ASSERT_NE(feeder, 0u);
  auto k = [&](ULONG vk) { return LXINPUT{LXIN_KEY, frame, 0, 0, 0, FALSE, 0, vk, 0, 0, 0}; };
  struct {
    USHORT command;
    std::vector<LXINPUT> keys;
    LONG x, y, cx, cy;
  } cases[] = {
      // Each step is 8 pels.
      {SC_MOVE, {k(VK_RIGHT), k(VK_RIGHT), k(VK_UP), k(VK_NEWLINE)}, 116, 108, 400, 300},
      {SC_MOVE, {k(VK_LEFT), k(VK_ESC)}, 116, 108, 400, 300},
      // The lower-right corner: right grows the width, down the height.
      {SC_SIZE, {k(VK_RIGHT), k(VK_DOWN), k(VK_DOWN), k(VK_NEWLINE)}, 116, 92, 408, 316},
  };
  for (const auto& c : cases) {
    toFeed = c.keys;
    ASSERT_TRUE(WinPostMsg(feeder, FeedInput, 0, 0));
    (void)WinSendMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(c.command), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    SWP f{};
    ASSERT_TRUE(WinQueryWindowPos(frame, &f));
    EXPECT_EQ(f.x, c.x);
    EXPECT_EQ(f.y, c.y);
    EXPECT_EQ(f.cx, c.cx);
    EXPECT_EQ(f.cy, c.cy);
  }
}

}  // namespace
