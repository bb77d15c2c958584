// An owner window that records what the built-in controls tell it, and
// mouse and key input through the display's entry.
#ifndef TESTS_OS2_PM_CONTROLS_CONTROLFIXTURE_H
#define TESTS_OS2_PM_CONTROLS_CONTROLFIXTURE_H

#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "os2/utf8.h"
#include "../../../../os2/display/display.h"
#include "support/PmFixture.h"
#include "os2/lxtest.h"

namespace controltest {

inline std::vector<std::string> ownerLog;
// What the owner answers to WM_MEASUREITEM, and how it draws items.
inline MRESULT measureAnswer = 0;
inline std::function<MRESULT(OWNERITEM*)> drawItem;
// What the owner paints a user button with, by state.
inline bool paintUserButtons = true;

inline MRESULT OwnerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  switch (msg) {
  case WM_COMMAND:
    ownerLog.push_back("COMMAND " + std::to_string(SHORT1FROMMP(mp1)) + " " + std::to_string(SHORT1FROMMP(mp2)));
    return 0;
  case WM_CONTROL: {
    std::string r = "CONTROL " + std::to_string(SHORT1FROMMP(mp1)) + " " + std::to_string(SHORT2FROMMP(mp1));
    HWND from = WinWindowFromID(hwnd, SHORT1FROMMP(mp1));
    bool button = from != NULLHANDLE && (LONGFROMMR(WinSendMsg(from, WM_QUERYDLGCODE, 0, 0)) & DLGC_BUTTON) != 0;
    if (button && SHORT2FROMMP(mp1) == BN_PAINT) {
      const USERBUTTON* ub = static_cast<const USERBUTTON*>(PVOIDFROMMP(mp2));
      r += " state " + std::to_string(ub->fsState & 0xFFFF) + " old " + std::to_string(ub->fsStateOld & 0xFFFF);
      if (paintUserButtons) {
        RECTL all;
        (void)WinQueryWindowRect(ub->hwnd, &all);
        (void)GpiCreateLogColorTable(ub->hps, 0, LCOLF_RGB, 0, 0, nullptr);
        (void)WinFillRect(ub->hps, &all, (ub->fsState & BDS_HILITED) != 0 ? 0xFF0000 : 0x00FF00);
      }
    }
    ownerLog.push_back(r);
    return 0;
  }
  case WM_VSCROLL:
  case WM_HSCROLL:
    ownerLog.push_back(std::string(msg == WM_VSCROLL ? "VSCROLL " : "HSCROLL ") + std::to_string(SHORT1FROMMP(mp1)) +
                       " " + std::to_string(SHORT2FROMMP(mp2)) + " " + std::to_string(SHORT(SHORT1FROMMP(mp2))));
    return 0;
  case WM_MEASUREITEM:
    ownerLog.push_back("MEASUREITEM " + std::to_string(SHORT1FROMMP(mp1)));
    return measureAnswer;
  case WM_DRAWITEM: {
    OWNERITEM* oi = static_cast<OWNERITEM*>(PVOIDFROMMP(mp2));
    ownerLog.push_back("DRAWITEM " + std::to_string(oi->idItem));
    return drawItem ? drawItem(oi) : 0;
  }
  case WM_CHAR:
    if ((SHORT1FROMMP(mp1) & KC_KEYUP) == 0)
      ownerLog.push_back("CHAR " + std::to_string(SHORT2FROMMP(mp2)));
    return 0;
  case WM_PAINT: {
    RECTL r;
    HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &r);
    if (hps != NULLHANDLE) {
      (void)WinFillRect(hps, &r, SYSCLR_DIALOGBACKGROUND);
      (void)WinEndPaint(hps);
    }
    return 0;
  }
  default:
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

class ControlTest : public support::PmTest
{
protected:
  HWND top = 0;
  ULONG clock = 100000;

  void SetUp() override
  {
    PmTest::SetUp();
    ASSERT_TRUE(WinRegisterClass(hab, "Owner", OwnerProc, 0, 8));
    top = WinCreateWindow(HWND_DESKTOP, "Owner", "", WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 320, 240, NULLHANDLE, HWND_TOP,
                          1, nullptr, nullptr);
    ASSERT_NE(top, 0u);
    ownerLog.clear();
    measureAnswer = 0;
    drawItem = nullptr;
    paintUserButtons = true;
  }

  void TearDown() override
  {
    EXPECT_TRUE(WinDestroyWindow(top));
    drawItem = nullptr;
    PmTest::TearDown();
  }

  HWND control(PCSZ cls, PCSZ text, ULONG style, LONG x, LONG y, LONG cx, LONG cy, ULONG id, PVOID ctl = nullptr)
  {
    HWND h = WinCreateWindow(top, cls, text, style | WS_VISIBLE, x, y, cx, cy, top, HWND_BOTTOM, id, ctl, nullptr);
    EXPECT_NE(h, 0u);
    return h;
  }

  // What the owner heard since the last call, after everything queued ran.
  std::vector<std::string> heard()
  {
    pump();
    std::vector<std::string> r = ownerLog;
    ownerLog.clear();
    return r;
  }

  POINTL inTop(HWND hwnd, LONG x, LONG y) const
  {
    POINTL p{x, y};
    (void)WinMapWindowPoints(hwnd, top, &p, 1);
    return p;
  }

  void mouse(ULONG kind, HWND hwnd, LONG x, LONG y, bool dbl = false)
  {
    POINTL p = inTop(hwnd, x, y);
    // Presses a second apart are never a double click unless asked for.
    clock += dbl ? 50 : 1000;
    LXINPUT in{kind, top, p.x, p.y, 1, BOOL(dbl ? TRUE : FALSE), 0, 0, 0, 0, clock};
    ASSERT_TRUE(LxInjectInput(&in));
    pump();
  }

  // The wheel turned by notches over a point of the window, away from the
  // user when positive.
  void wheel(HWND hwnd, LONG x, LONG y, int notches)
  {
    POINTL p = inTop(hwnd, x, y);
    RECTL r;
    (void)WinQueryWindowRect(top, &r);
    os2::display::InputEvent e;
    e.kind = os2::display::InputEvent::Wheel;
    e.surface = top;
    e.x = p.x;
    e.y = r.yTop - 1 - p.y;
    e.wheel = notches;
    ASSERT_TRUE(os2::display::injectHeadless(e));
    pump();
  }

  void click(HWND hwnd, LONG x, LONG y)
  {
    mouse(LXIN_BUTTONDOWN, hwnd, x, y);
    mouse(LXIN_BUTTONUP, hwnd, x, y);
  }

  void doubleClick(HWND hwnd, LONG x, LONG y)
  {
    click(hwnd, x, y);
    mouse(LXIN_BUTTONDOWN, hwnd, x, y, true);
    mouse(LXIN_BUTTONUP, hwnd, x, y);
  }

  // A key pressed and released; a code point makes it a typed character.
  void key(ULONG vk, ULONG flags = 0, ULONG cp = 0)
  {
    press(vk, flags, cp);
    release(vk, flags);
  }

  void press(ULONG vk, ULONG flags = 0, ULONG cp = 0)
  {
    LXINPUT in{LXIN_KEY, top, 0, 0, 0, FALSE, flags, vk, 0, cp, 0};
    ASSERT_TRUE(LxInjectInput(&in));
    pump();
  }

  void release(ULONG vk, ULONG flags = 0)
  {
    LXINPUT in{LXIN_KEY, top, 0, 0, 0, FALSE, flags | KC_KEYUP, vk, 0, 0, 0};
    ASSERT_TRUE(LxInjectInput(&in));
    pump();
  }

  // Types text character by character.
  void type(std::string_view utf8)
  {
    for (size_t i = 0; i < utf8.size();)
      key(0, 0, ULONG(os2::utf8::Next(utf8, i)));
  }

  LONG pel(HWND hwnd, LONG x, LONG y) { return LxQueryPresentedPel(hwnd, x, y); }

  // Pels in a rectangle of the window near a colour (text is smoothed, so
  // few of its pels are the colour itself).
  int pelsNear(HWND hwnd, const RECTL& r, LONG colour, int tolerance = 0x40)
  {
    int n = 0;
    for (LONG x = r.xLeft; x < r.xRight; x++)
      for (LONG y = r.yBottom; y < r.yTop; y++) {
        LONG p = pel(hwnd, x, y);
        bool near = p >= 0;
        for (int shift = 0; shift <= 16 && near; shift += 8)
          near = std::abs(((p >> shift) & 0xFF) - ((colour >> shift) & 0xFF)) <= tolerance;
        n += near ? 1 : 0;
      }
    return n;
  }
};

}  // namespace controltest

#endif
