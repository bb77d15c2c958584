#include "quor/gui/GFocusManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "quor/gui/GWindow.h"
#include "quor/gui/GuiFixture.h"

namespace {

class GFocusManagerTest : public guitest::GuiTest
{};

class Control : public GWindow
{
public:
  Control(const char* name, GWindow* parent, bool visible = true)
      : GWindow(name, "", parent, nullptr, GWindowClass::GENERIC, visible ? WS_VISIBLE : 0, GWindow::OPT_NOT_STATIC)
  {
    setFocusable(true);
  }
};

// A dialog-like tree: first, an invisible group with one control, a panel
// with middle, last; the group and the panel themselves take no focus.
class Tree
{
public:
  GWindow root{"", "", nullptr};
  Control first{"First", &root};
  GWindow group{"Group", "", &root, nullptr, GWindowClass::GENERIC, 0};
  Control hidden{"Hidden", &group};
  GWindow panel{"Panel", "", &root};
  Control middle{"Middle", &panel};
  Control last{"Last", &panel};
};

TEST_F(GFocusManagerTest, TabGoesRoundTheVisibleFocusableWindowsInTreeOrder)
{
  Tree t;
  struct Case {
    GWindow* from;
    GWindow* next;
    GWindow* previous;
  } cases[] = {
      {&t.first, &t.middle, &t.last},
      {&t.middle, &t.last, &t.first},
      {&t.last, &t.first, &t.middle},
      // A window that is not a stop itself still has neighbours.
      {&t.panel, &t.middle, &t.first},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.next, GFocusManager::FindNext(*c.from, false)) << c.from->getName().cstring();
    EXPECT_EQ(c.previous, GFocusManager::FindPrevious(*c.from, false)) << c.from->getName().cstring();
  }
  GFocusManager fm;
  fm.focusNextComponent(t.last, false);
  EXPECT_EQ(t.first.getHWND(), WinQueryFocus(HWND_DESKTOP));
  EXPECT_EQ(&t.first, t.root.getFocusedWindow());
  EXPECT_EQ(nullptr, t.panel.getFocusedWindow());
  fm.focusPreviousComponent(t.first, false);
  EXPECT_EQ(t.last.getHWND(), WinQueryFocus(HWND_DESKTOP));
}

TEST_F(GFocusManagerTest, OilyAndDisabledWindowsArePassedOverAndALoneStopGoesNowhere)
{
  Tree t;
  t.middle.setOily(true);
  EXPECT_EQ(&t.last, GFocusManager::FindNext(t.first, true));
  EXPECT_EQ(&t.middle, GFocusManager::FindNext(t.first, false));
  t.panel.setOily(true);
  // An oily panel hides its children too, whether they are oily or not,
  // in both directions and from inside it.
  EXPECT_EQ(nullptr, GFocusManager::FindNext(t.first, true));
  t.middle.setOily(false);
  EXPECT_EQ(nullptr, GFocusManager::FindNext(t.first, true));
  EXPECT_EQ(nullptr, GFocusManager::FindPrevious(t.first, true));
  EXPECT_EQ(&t.first, GFocusManager::FindNext(t.middle, true));
  EXPECT_EQ(&t.first, GFocusManager::FindPrevious(t.last, true));
  t.panel.setOily(false);
  t.middle.setOily(false);
  t.last.setEnabled(false);
  EXPECT_EQ(&t.first, GFocusManager::FindNext(t.middle, false));
  t.middle.setVisible(false);
  // Only First is left: Tab from it finds nothing.
  EXPECT_EQ(nullptr, GFocusManager::FindNext(t.first, false));
  EXPECT_EQ(nullptr, GFocusManager::FindPrevious(t.first, false));
  // Without a cycle root above the window there is no order at all.
  EXPECT_EQ(nullptr, GFocusManager::FindNext(t.root, false));
}

TEST_F(GFocusManagerTest, AHiddenWindowIsNeitherActiveNorActivable)
{
  GWindow top("", "", nullptr);
  Control c("C", &top);
  EXPECT_TRUE(c.isCtrlActivable());
  GWindow plain("P", "", &top);
  EXPECT_FALSE(plain.isCtrlActivable());
  c.setVisible(false);
  EXPECT_FALSE(c.isCtrlActivable());
  EXPECT_FALSE(c.isActive());
}

// Records the windows its children report as focused.
class KeybarHost : public GWindow
{
public:
  std::vector<GWindow*> reported;
  KeybarHost() : GWindow("", "", nullptr) {}
  virtual void updateKeybarCommands(GWindow& focused) override { reported.push_back(&focused); }
};

TEST_F(GFocusManagerTest, TheFocusedWindowReachesTheKeyBarHostAndModalWindowsTakeTheActivation)
{
  KeybarHost host;
  GWindow panel("P", "", &host);
  Control c("C", &panel);
  c.grabFocus();
  pump();
  ASSERT_FALSE(host.reported.empty());
  EXPECT_EQ(&c, host.reported.back());

  GWindow owner("", "", nullptr);
  GWindow modal("", "", nullptr);
  owner.addOwnedWindow(modal);
  owner.setActive();
  EXPECT_EQ(modal.getHWND(), WinQueryActiveWindow(HWND_DESKTOP));
  modal.setVisible(false);
  owner.setActive();
  EXPECT_EQ(owner.getHWND(), WinQueryActiveWindow(HWND_DESKTOP));
  owner.removeModalDialog(modal);
}

}  // namespace
