/*
 * Checks the key bar, a row of ten function keys whose commands come from the accelerator tables
 * of a window and change with Shift, Alt and Ctrl. The fixture lends the tables and texts, then
 * makes the parent window and the bar on it. updateKeyCommands() binds the keys to a window, after
 * which the modifier setters choose which of the eight commands in each key is shown and run.
 * Commands that run reach the parent, which notes them in a list the tests compare.
 */
#include "quor/gui/GKeyBar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "os2/lxtest.h"
#include "quor/GProgram.h"
#include "quor/gui/GGraphics.h"
#include "quor/gui/GMenuCommandBag.h"
#include "quor/gui/GuiFixture.h"
#include "quor/gui/ResourceLoan.h"

namespace {

// At file scope because Host writes it and the tests read it; SetUp() clears it so that no test
// sees the commands of another.
std::vector<std::string> ran;

// The bar's parent: it runs every command it is given.
class Host : public GWindow
{
public:
  Host() : GWindow("Host", "", nullptr, nullptr, GWindowClass::GENERIC, WS_VISIBLE, OPT_NATIVE_Y)
  {
    setWindowBounds(10, 10, 805, 200);
  }
  // Only notes the ID, so a test can tell which commands ran, and in which order.
  virtual bool executeCommandFromMap(GAbstractCommand* cmd) override
  {
    ran.push_back(cmd->getIDString().cstring());
    return true;
  }
};

// F5 has a command plain, with control and with control and shift. F3 has only a plain one, but a
// different one in each table, and F4 has none. The tests below rest on these differences.
const char* const Script = "HostKeys = acceltable(cmdCopy(key=VK_F5) cmdCopyAs(key=VK_F5 control)\n"
                           "  cmdCopyAll(key=VK_F5 control shift) cmdView(key=VK_F3))\n"
                           "OtherKeys = acceltable(cmdEdit(key=VK_F3))\n"
                           "TxtKeyBarTestLong = text(\"Copy\" alt1=\"Copy the files\" alt2=\"Copy it\")\n"
                           "TxtKeyBarTestDots = text(\"Ab.cdef\")\n";

class GKeyBarTest : public guitest::GuiTest
{
protected:
  std::unique_ptr<Host> host;
  std::unique_ptr<GKeyBar> bar;

  void SetUp() override
  {
    guitest::GuiTest::SetUp();
    ran.clear();
    // The resources come first, as the window asks for its table by name two lines later.
    guitest::LendResources(Script);
    host = std::make_unique<Host>();
    host->setAccelTable("HostKeys");
    bar = std::make_unique<GKeyBar>("KeyBar", "", *host);
  }

  void TearDown() override
  {
    // The bar goes before the parent it refers to, and both before the base fixture ends. Left to
    // the destructor, they would outlive the base TearDown().
    bar.reset();
    host.reset();
    guitest::GuiTest::TearDown();
  }

  // n is the number on the key, from 1 to 10, while the bar counts from 0: f(5) is key 4.
  GKeyBar::Key& f(int n) const { return bar->getKey(n - 1); }
};

TEST_F(GKeyBarTest, TenKeysShareTheWidthTheFirstOnesOnePixelWider)
{
  ASSERT_EQ(10, bar->getKeyCount());
  bar->setWindowBounds(0, 0, 805, 24);
  bar->layout();
  // 805 = 10 x 80 + 5, so the five pixels left over go to the first five keys. These are 81 wide
  // and end at 405; the others follow in steps of 80.
  const int xs[] = {0, 81, 162, 243, 324, 405, 485, 565, 645, 725};
  for (int i = 0; i < 10; i++) {
    EXPECT_EQ(xs[i], bar->getKey(i).getWindowPos().x) << i;
    EXPECT_EQ(0, bar->getKey(i).getWindowPos().y) << i;
    EXPECT_EQ(i < 5 ? 81 : 80, bar->getKey(i).getWindowSize().width) << i;
    EXPECT_EQ(24, bar->getKey(i).getWindowSize().height) << i;
    EXPECT_EQ(GString("IDP_F") + (i + 1), bar->getKey(i).getIconID());
  }
  EXPECT_FALSE(bar->isTooltipBelow());
}

TEST_F(GKeyBarTest, EachKeyHoldsOneCommandPerCombinationOfModifiers)
{
  // The index is a sum: shift 1, alt 2, ctrl 4. Shift with ctrl gives 5. The suffixes of the name
  // have a fixed order of their own, C before A before S, so that case is "VK_F5_C_S".
  struct Case {
    bool shift, alt, ctrl;
    int index;
    const char* keyName;
  } cases[] = {
      {false, false, false, 0, "VK_F5"},   {true, false, false, 1, "VK_F5_S"},   {false, true, false, 2, "VK_F5_A"},
      {true, true, false, 3, "VK_F5_A_S"}, {false, false, true, 4, "VK_F5_C"},   {true, false, true, 5, "VK_F5_C_S"},
      {false, true, true, 6, "VK_F5_C_A"}, {true, true, true, 7, "VK_F5_C_A_S"},
  };
  for (const Case& c : cases) {
    bar->setShiftKeyDown(c.shift);
    bar->setAltKeyDown(c.alt);
    bar->setCtrlKeyDown(c.ctrl);
    EXPECT_EQ(c.index, bar->getModifiers());
    EXPECT_EQ(GString(c.keyName), f(5).getButton(c.index).getKeyName());
  }
}

TEST_F(GKeyBarTest, KeysShowAndRunTheCommandOfTheModifiersHeld)
{
  bar->updateKeyCommands(host.get());
  EXPECT_EQ(GString("cmdCopy"), f(5).getCommandID());
  EXPECT_EQ(GString("cmdView"), f(3).getCommandID());
  EXPECT_EQ(GString(""), f(4).getCommandID());
  bar->setCtrlKeyDown(true);
  EXPECT_EQ(GString("cmdCopyAs"), f(5).getCommandID());
  // The plain command does not stand in for a missing one: with control held, F3 has nothing to
  // offer.
  EXPECT_EQ(GString(""), f(3).getCommandID());
  f(5).performAction();
  f(3).performAction();  // no command: nothing
  // Lets waiting messages be handled before the list is compared, so a late command from F3 would
  // show up as well.
  pump();
  EXPECT_EQ(std::vector<std::string>{"cmdCopyAs"}, ran);
  bar->setShiftKeyDown(true);
  EXPECT_EQ(GString("cmdCopyAll"), f(5).getCommandID());
  // Shift is released while control is still held, then control: each setter changes its own
  // modifier only.
  bar->setShiftKeyDown(false);
  bar->setCtrlKeyDown(false);
  EXPECT_EQ(GString("cmdCopy"), f(5).getCommandID());
}

TEST_F(GKeyBarTest, TheKeysFollowTheFocusedWindowsTablesAndRebindOnlyForAnotherWindow)
{
  GWindow other("Other", "", host.get(), host.get(), GWindowClass::GENERIC, WS_VISIBLE, GWindow::OPT_NATIVE_Y);
  other.setAccelTable("OtherKeys");
  // F3 is in both tables and the window's own wins; F5 is only in the parent's.
  bar->updateKeyCommands(&other);
  EXPECT_EQ(&other, bar->getBoundWindow());
  EXPECT_EQ(GString("cmdEdit"), f(3).getCommandID());
  // The parent's tables count after the window's own.
  EXPECT_EQ(GString("cmdCopy"), f(5).getCommandID());
  bar->updateKeyCommands(nullptr);  // the bar's parent
  EXPECT_EQ(host.get(), bar->getBoundWindow());
  EXPECT_EQ(GString("cmdView"), f(3).getCommandID());
  // The same window again leaves the keys as they are, even when its
  // tables changed meanwhile.
  host->setAccelTable("OtherKeys");
  // Had the tables been read again, F3 would now be cmdEdit. A caller that changes the tables of
  // the bound window cannot rely on this call to show the change.
  bar->updateKeyCommands(host.get());
  EXPECT_EQ(GString("cmdView"), f(3).getCommandID());
  EXPECT_EQ(GString("cmdCopy"), f(5).getCommandID());
}

TEST_F(GKeyBarTest, KeyTextsAreTheLongestShortTextThatFitsCutWithoutTrailingDots)
{
  GWindow& w = f(1);
  GGraphics g(w);
  // All eight slots get the same text, so the result does not depend on which modifiers count as
  // held.
  for (int b = 0; b < 8; b++)
    f(1).getButton(b).setIDString("TxtKeyBarTestLong");
  const int all = g.getWidthOfString("Copy the files");
  // The length asked for counts average characters of the width.
  EXPECT_EQ(GString("Copy the files"), f(1).getFittedText(g, 1000));
  // One pixel short of the longest text, the next longest that fits is taken: "Copy it", not
  // "Copy".
  EXPECT_EQ(GString("Copy it"), f(1).getFittedText(g, all - 1));
  // Here not even "Copy" fits, so the text is cut to the characters that do, and no dots are
  // added.
  EXPECT_EQ(GString("Cop"), f(1).getFittedText(g, g.getWidthOfString("Cop")));
  for (int b = 0; b < 8; b++)
    f(1).getButton(b).setIDString("TxtKeyBarTestDots");
  // "Ab.cdef" is cut to "Ab.", whose dot goes too.
  EXPECT_EQ(GString("Ab"), f(1).getFittedText(g, g.getWidthOfString("Ab.") - 1));
  EXPECT_EQ(GString(""), f(1).getFittedText(g, 0));
  for (int b = 0; b < 8; b++)
    f(1).getButton(b).setIDString("");
  EXPECT_EQ(GString(""), f(1).getFittedText(g, 500));
}

TEST_F(GKeyBarTest, OnlyKeysWithACommandShowAButtonFrameAndAText)
{
  bar->updateKeyCommands(host.get());
  // Raised buttons are needed here, as the test looks for the frame at a corner of the key.
  bar->setFlatButtons(false);
  bar->setWindowBounds(0, 0, 805, 30);
  bar->layout();
  pump();
  auto frameCorner = [](GKeyBar::Key& key) {
    const GRectangle r = key.getInnerRect();
    // Brings the key up to date before its pels are read. textPels() does not do this itself, so
    // frameCorner() is called first for both keys.
    key.updateWindow();
    return LxQueryPresentedPel(key.getHWND(), r.x + r.width - 1, r.y);
  };
  auto textPels = [](GKeyBar::Key& key) {
    const GRectangle r = key.getInnerRect();
    const LONG fore = key.getForegroundColor().getRGB();
    // The first 20 columns are left out, so that pels of the foreground colour there cannot pass
    // for text.
    int n = 0;
    for (int y = r.y; y < r.y + r.height; y++)
      for (int x = r.x + 20; x < r.x + r.width; x++)
        n += LxQueryPresentedPel(key.getHWND(), x, y) == fore ? 1 : 0;
    return n;
  };
  EXPECT_EQ(0x000000, frameCorner(f(5)));
  EXPECT_EQ(f(4).getBackgroundColor().getRGB(), frameCorner(f(4)));
  EXPECT_GT(textPels(f(5)), 0);
  EXPECT_EQ(0, textPels(f(4)));
}

TEST_F(GKeyBarTest, AHiddenBarTakesNoRoom)
{
  // One line of text plus 10 pixels. Hidden, the bar reports 0, so a layout that asks for its
  // height leaves no gap.
  EXPECT_EQ(bar->getHeightOfString("X") + 10, bar->getPreferredHeight());
  bar->setVisibleFlag(false);
  EXPECT_EQ(0, bar->getPreferredHeight());
}

}  // namespace
