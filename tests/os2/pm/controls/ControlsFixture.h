// A frame with a client that answers keys as the program's windows do (a key
// it does not take goes to its frame as WM_TRANSLATEACCEL), a log of what the
// client hears, and input through the headless display.
#ifndef TESTS_OS2_PM_CONTROLS_CONTROLSFIXTURE_H
#define TESTS_OS2_PM_CONTROLS_CONTROLSFIXTURE_H

#include <string>
#include <vector>

#include "support/PmFixture.h"
#include "os2.h"
#include "os2/lxtest.h"

namespace controlstest {

constexpr ULONG MainFrameFlags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINBUTTON | FCF_MAXBUTTON |
                                 FCF_SHELLPOSITION | FCF_TASKLIST | FCF_NOBYTEALIGN | FCF_ICON;

struct Heard {
  ULONG msg;
  MPARAM mp1, mp2;
};
inline std::vector<Heard> clientHeard;
inline LONG clientColor = 0xFFFFFF;

inline std::string nameOf(ULONG msg)
{
  switch (msg) {
  case WM_COMMAND:
    return "COMMAND";
  case WM_SYSCOMMAND:
    return "SYSCOMMAND";
  case WM_CLOSE:
    return "CLOSE";
  case WM_INITMENU:
    return "INITMENU";
  case WM_MENUSELECT:
    return "MENUSELECT";
  case WM_MENUEND:
    return "MENUEND";
  case WM_HELP:
    return "HELP";
  default:
    return support::messageName(msg);
  }
}

inline MRESULT ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  switch (msg) {
  case WM_COMMAND:
  case WM_CLOSE:
  case WM_INITMENU:
  case WM_MENUSELECT:
  case WM_MENUEND:
  case WM_HELP:
  case WM_CREATE:
  case WM_SIZE:
    clientHeard.push_back(Heard{msg, mp1, mp2});
    return 0;
  case WM_PAINT: {
    RECTL r;
    HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &r);
    if (hps != NULLHANDLE) {
      (void)GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
      (void)WinQueryWindowRect(hwnd, &r);
      (void)WinFillRect(hps, &r, clientColor);
      (void)WinEndPaint(hps);
    }
    return 0;
  }
  case WM_CHAR: {
    // The program's way: a key nobody took goes to the frame for its system
    // keys, and the translated message is sent on.
    HWND frame = WinQueryWindow(hwnd, QW_PARENT);
    QMSG q{frame, msg, mp1, mp2, WinQueryMsgTime(0), POINTL{0, 0}, 0};
    if (WinSendMsg(frame, WM_TRANSLATEACCEL, MPFROMP(&q), 0) != 0) {
      (void)WinSendMsg(q.hwnd, q.msg, q.mp1, q.mp2);
      return MRFROMLONG(TRUE);
    }
    return 0;
  }
  default:
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

// A window that hands the user's input to the display when it is told to,
// so that input arrives while a loop of the layer's own (tracking, a dialog)
// runs.
inline std::vector<LXINPUT> toFeed;
constexpr ULONG FeedInput = WM_USER + 5;

inline MRESULT FeedingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  if (msg == FeedInput) {
    for (const LXINPUT& in : toFeed)
      EXPECT_TRUE(LxInjectInput(&in));
    return 0;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class ControlsTest : public support::PmTest
{
protected:
  HWND frame = 0, client = 0;

  void SetUp() override
  {
    PmTest::SetUp();
    clientHeard.clear();
    clientColor = 0xFFFFFF;
    ASSERT_TRUE(WinRegisterClass(hab, "TestClient", ClientProc, 0, 8));
    ASSERT_TRUE(WinRegisterClass(hab, "Feeding", FeedingProc, 0, 8));
    toFeed.clear();
  }

  void TearDown() override
  {
    if (frame != 0 && WinIsWindow(hab, frame)) {
      EXPECT_TRUE(WinDestroyWindow(frame));
    }
    PmTest::TearDown();
  }

  // A shown, active main frame at a known place.
  void makeFrame(ULONG flags = MainFrameFlags, LONG x = 100, LONG y = 100, LONG cx = 400, LONG cy = 300)
  {
    frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "TestClient", "Test", 0, 0, 1, &client);
    ASSERT_NE(frame, 0u);
    ASSERT_TRUE(WinSetWindowPos(frame, HWND_TOP, x, y, cx, cy, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE));
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, client));
    pump();
    clientHeard.clear();
  }

  // A menu bar of "~File" (items Open and a disabled Save) and "~Edit" (Copy
  // with its key text), attached as the program does it.
  HWND makeMenuBar()
  {
    HWND bar = WinCreateMenu(frame, nullptr);
    EXPECT_NE(bar, 0u);
    // As the program does, every menu window carries the ID FID_MENU.
    HWND file = WinCreateMenu(frame, nullptr);
    HWND edit = WinCreateMenu(frame, nullptr);
    (void)WinSetWindowUShort(file, QWS_ID, FID_MENU);
    (void)WinSetWindowUShort(edit, QWS_ID, FID_MENU);
    insert(file, 101, MIS_TEXT, "~Open");
    insert(file, 102, MIS_TEXT, "~Save", MIA_DISABLED);
    insert(file, 103, MIS_SEPARATOR, nullptr);
    insert(file, 104, MIS_TEXT, "E~xit");
    insert(edit, 201, MIS_TEXT, "~Copy\tCtrl+C");
    insert(edit, 202, MIS_TEXT, "~Paste\tCtrl+V");
    insert(bar, 10, MIS_TEXT | MIS_SUBMENU, "~File", 0, file);
    insert(bar, 20, MIS_TEXT | MIS_SUBMENU, "~Edit", 0, edit);
    insert(bar, 30, MIS_TEXT | MIS_HELP, "~Help");
    (void)WinSetWindowUShort(bar, QWS_ID, FID_MENU);
    EXPECT_TRUE(WinSetParent(bar, frame, FALSE));
    EXPECT_TRUE(WinSetOwner(bar, frame));
    (void)WinSendMsg(frame, WM_UPDATEFRAME, MPFROMLONG(FCF_MENU), 0);
    pump();
    clientHeard.clear();
    return bar;
  }

  static void insert(HWND menu, USHORT id, USHORT style, const char* text, USHORT attr = 0, HWND sub = 0,
                     uintptr_t handle = 0)
  {
    MENUITEM mi{MIT_END, style, attr, id, sub, handle != 0 ? handle : uintptr_t(text)};
    EXPECT_NE(SHORT(SHORT1FROMMR(WinSendMsg(menu, MM_INSERTITEM, MPFROMP(&mi), MPFROMP(text)))), MIT_ERROR);
  }

  static void key(HWND top, ULONG vk, ULONG flags = 0, ULONG cp = 0)
  {
    LXINPUT in{LXIN_KEY, top, 0, 0, 0, FALSE, flags, vk, 0, cp, 0};
    ASSERT_TRUE(LxInjectInput(&in));
  }

  // A key pressed and released.
  void tap(HWND top, ULONG vk, ULONG flags = 0, ULONG cp = 0)
  {
    key(top, vk, flags, cp);
    key(top, vk, flags | KC_KEYUP, 0);
    pump();
  }

  // Mouse input at a point of a top-level window, in its coordinates.
  static void mouse(ULONG kind, HWND top, LONG x, LONG y, ULONG button = 1)
  {
    LXINPUT in{kind, top, x, y, button, FALSE, 0, 0, 0, 0, 0};
    ASSERT_TRUE(LxInjectInput(&in));
  }

  // A point of a window in the coordinates of its top-level window.
  static POINTL inTop(HWND hwnd, LONG x, LONG y)
  {
    POINTL p{x, y};
    HWND top = hwnd;
    while (WinQueryWindow(top, QW_PARENT) != HWND_DESKTOP && WinQueryWindow(top, QW_PARENT) != 0)
      top = WinQueryWindow(top, QW_PARENT);
    (void)WinMapWindowPoints(hwnd, top, &p, 1);
    return p;
  }

  void clickAt(HWND top, POINTL p)
  {
    mouse(LXIN_MOTION, top, p.x, p.y);
    mouse(LXIN_BUTTONDOWN, top, p.x, p.y);
    mouse(LXIN_BUTTONUP, top, p.x, p.y);
    pump();
  }

  static std::vector<std::string> heardNames()
  {
    std::vector<std::string> r;
    for (const Heard& h : clientHeard)
      r.push_back(nameOf(h.msg));
    return r;
  }

  static int count(ULONG msg)
  {
    int n = 0;
    for (const Heard& h : clientHeard)
      n += h.msg == msg ? 1 : 0;
    return n;
  }

  static const Heard* last(ULONG msg)
  {
    for (auto it = clientHeard.rbegin(); it != clientHeard.rend(); ++it)
      if (it->msg == msg)
        return &*it;
    return nullptr;
  }

  // The item's rectangle in its menu window.
  static RECTL itemRect(HWND menu, USHORT id)
  {
    RECTL r{0, 0, 0, 0};
    EXPECT_TRUE(WinSendMsg(menu, MM_QUERYITEMRECT, MPFROM2SHORT(id, FALSE), MPFROMP(&r)));
    return r;
  }

  static HWND subMenuOf(HWND menu, USHORT id)
  {
    MENUITEM mi{};
    EXPECT_TRUE(WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(id, FALSE), MPFROMP(&mi)));
    return mi.hwndSubMenu;
  }

  static USHORT attrOf(HWND menu, USHORT id, USHORT mask)
  {
    return SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(id, TRUE), MPFROMSHORT(mask)));
  }
};

}  // namespace controlstest

#endif
