// The program with both panels shown on the headless display, and input
// given to them as the display gives a user's: presses, releases and moves
// at an item's place, and modifier keys held down.
#ifndef TESTS_VORN_PANEL_PANELINPUTFIXTURE_H
#define TESTS_VORN_PANEL_PANELINPUTFIXTURE_H

#include "os2/lxtest.h"
#include "quor/gui/GRectangle.h"
#include "vorn/fileops/CopyFixture.h"

namespace vorntest {

class PanelInputFixture : public copytest::CopyFixture
{
protected:
  HWND top = NULLHANDLE;
  // The input's own clock, so that two clicks make a double click only
  // when a test says so.
  ULONG clock = 100000;

  // Starts the program over W:\left and W:\right and shows it.
  void startShownProgram(const std::string& settings = "")
  {
    startProgram(settings);
    if (HasFatalFailure())
      return;
    showMainWindow(900, 600);
    vorn->getVornMainWindow().getClient().getPanelsParent().layout();
    pump();
    top = vorn->getVornMainWindow().getHWND();
    while (WinQueryWindow(top, QW_PARENT) != NULLHANDLE &&
           WinQueryWindow(top, QW_PARENT) != WinQueryDesktopWindow(hab, NULLHANDLE))
      top = WinQueryWindow(top, QW_PARENT);
  }

  // A point of the panel (its own bottom-up coordinates) in the top-level
  // window's coordinates, as the display gives input.
  POINTL toTop(VornFilePanel& panel, int x, int y) const
  {
    const GPoint p = panel.getWindowPosOnScreen();
    SWP swp{};
    (void)WinQueryWindowPos(top, &swp);
    return POINTL{p.x - swp.x + x, p.y - swp.y + y};
  }

  // The middle of the item's row.
  POINTL itemPoint(VornFilePanel& panel, int index) const
  {
    GRectangle r;
    EXPECT_TRUE(panel.calcItemRect(index, r)) << index;
    return toTop(panel, r.x + std::min(r.width / 2, 30), r.y + r.height / 2);
  }

  // Space of the panel below its last item.
  POINTL emptyPoint(VornFilePanel& panel) const { return toTop(panel, 20, panel.itemsRect.y + 3); }

  void input(ULONG kind, POINTL at, ULONG button = 1, bool doubleClick = false)
  {
    LXINPUT in{};
    in.kind = kind;
    in.hwndTop = top;
    in.x = at.x;
    in.y = at.y;
    in.button = button;
    in.doubleClick = doubleClick;
    in.time = clock += 10;
    ASSERT_TRUE(LxInjectInput(&in));
  }

  // A modifier key pressed (or released) as the user holds it.
  void key(ULONG vk, bool down)
  {
    LXINPUT in{};
    in.kind = LXIN_KEY;
    in.hwndTop = top;
    in.virtualKey = vk;
    const ULONG flag = vk == VK_CTRL ? KC_CTRL : vk == VK_SHIFT ? KC_SHIFT : KC_ALT;
    in.keyFlags = down ? flag : KC_KEYUP;
    in.time = clock += 10;
    ASSERT_TRUE(LxInjectInput(&in));
  }

  void click(POINTL at, ULONG button = 1)
  {
    clock += 5000;
    input(LXIN_MOTION, at, button);
    input(LXIN_BUTTONDOWN, at, button);
    input(LXIN_BUTTONUP, at, button);
    pump();
  }

  // The item names of the panel that are tagged, in list order.
  static std::vector<std::string> Tagged(VornFilePanel& panel)
  {
    std::vector<std::string> names;
    for (int i = 0; i < panel.items.getItemCount(); i++)
      if (panel.items.getItem(i).isTagged())
        names.push_back(panel.items.getItem(i).getFileName().cstring());
    return names;
  }

  static int Index(VornFilePanel& panel, const char* name)
  {
    const int index = panel.findItem(name);
    EXPECT_GE(index, 0) << name;
    return index;
  }
};

}  // namespace vorntest

#endif
