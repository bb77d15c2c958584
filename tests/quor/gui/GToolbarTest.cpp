/*
 * Drives a tool bar through building from a resource script, layout, measuring, painting and
 * keeping its flags in a profile. The fixture replaces the base fixture's program with one whose
 * auto-save answer can be switched, lends the script and opens the shared `bar`; some tests build
 * further bars on `top` from the script instead. Tests that read pixels or update regions call
 * pump() first, so that earlier paints are finished and only the effect under test is seen.
 */
#include "quor/gui/GToolbar.h"

#include <gtest/gtest.h>

#include <string>

#include "quor/gui/GToolbarButton.h"
#include "quor/gui/GToolbarSeparator.h"
#include "quor/gui/ResourceLoan.h"
#include "quor/gui/ToolbarFixture.h"
#include "quor/util/GSectionBag.h"

namespace {

// The first item has no text and the second overrides its command's "Beta" with "Second", so one
// bar covers both sources of a label.
const char* const Script = "tbCmdA = text(\"Alpha\")\n"
                           "tbCmdB = text(\"Beta\")\n"
                           "TbThree = toolbar(item(id=tbCmdA) separator() item(id=tbCmdB text=\"Second\"))\n";

// A program whose automatic saving of visibility states can be switched.
class SwitchableProgram : public guitest::GuiProgram
{
public:
  bool autoSaveVisibility = true;
  virtual bool isAutoSaveVisibilityStateOptions() const override { return autoSaveVisibility; }
};

class GToolbarTest : public guitest::ToolbarTest
{
protected:
  SwitchableProgram* prog = nullptr;

  void SetUp() override
  {
    ToolbarTest::SetUp();
    // The old program is destroyed before its replacement is made, so the two never exist
    // together. Afterwards `program` owns the new one and `prog` only points to it with its full
    // type.
    program.reset();
    auto p = std::make_unique<SwitchableProgram>();
    prog = p.get();
    program = std::move(p);
    guitest::LendResources(Script);
    open();
  }
  void TearDown() override
  {
    // The bar goes before the base class takes down the rest of the fixture.
    bar.reset();
    ToolbarTest::TearDown();
  }

  // Takes system coordinates, with y counted up from the window's bottom edge, and returns the
  // colour as 0xRRGGBB.
  LONG pel(const GWindow& w, int x, int y) const { return LxQueryPresentedPel(w.getHWND(), x, y); }
  static bool hasUpdate(const GWindow& w)
  {
    RECTL r;
    return WinQueryUpdateRect(w.getHWND(), &r) != FALSE;
  }
};

TEST_F(GToolbarTest, AResourceFillsTheBarSideBySideAtTheFullInnerHeight)
{
  // The second set has four different values, so a side that is mixed up or left out gives a wrong
  // position or size.
  for (const GInsets& in : {GInsets(), GInsets(3, 5, 2, 7)}) {
    GToolbar t("Three", GString::Empty, *top, "TbThree");
    ASSERT_EQ(3, t.getElementCount());
    GToolbarButton* first = dynamic_cast<GToolbarButton*>(&t.getElement(0));
    GToolbarButton* second = dynamic_cast<GToolbarButton*>(&t.getElement(2));
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, dynamic_cast<GToolbarSeparator*>(&t.getElement(1)));
    ASSERT_NE(nullptr, second);
    EXPECT_EQ("tbCmdA", std::string(first->getName().cstring()));
    EXPECT_EQ("tbCmdA", std::string(first->getCommandID().cstring()));
    EXPECT_EQ("Second", std::string(second->getText().cstring()));
    // An item without a text of its own is labelled with its command's text.
    EXPECT_EQ("Alpha", std::string(first->getText().cstring()));
    t.setInsets(in);
    t.setWindowBounds(0, 0, 300, 40);
    t.layout();
    const int w1 = first->getPreferredWidth();
    // Each element starts where the one before it ends: with a left inset of 3 and a first button
    // 50 wide, at 3, 53 and 61, the separator being 8 wide.
    const int x[] = {in.left, in.left + w1, in.left + w1 + 8};
    for (int i = 0; i < 3; i++) {
      const GPoint pos = t.getElement(i).getWindowPos();
      const GDimension size = t.getElement(i).getWindowSize();
      EXPECT_EQ(x[i], pos.x) << i;
      EXPECT_EQ(in.bottom, pos.y) << i;
      EXPECT_EQ(t.getElement(i).getPreferredWidth(), size.width) << i;
      EXPECT_EQ(40 - in.top - in.bottom, size.height) << i;
    }
  }
}

TEST_F(GToolbarTest, AMissingOrEmptyResourceGivesAnEmptyBarWithoutAMessage)
{
  // An empty id and an id that no resource has must both end in no elements.
  for (const char* id : {"", "TbNoSuchBar"}) {
    GToolbar t("Empty", GString::Empty, *top, id);
    EXPECT_EQ(0, t.getElementCount()) << id;
  }
  EXPECT_TRUE(toolkit.boxes.empty());
}

TEST_F(GToolbarTest, APreferredSizeOfNothingWhileHiddenElseTheElementsPlusTwo)
{
  // Without elements the two extra pixels of height remain, while the width has no such addition.
  EXPECT_EQ(2, bar->getPreferredHeight());
  EXPECT_EQ(0, bar->getPreferredWidth());
  GToolbar t("Three", GString::Empty, *top, "TbThree");
  int tallest = 0, sum = 0;
  for (int i = 0; i < t.getElementCount(); i++) {
    tallest = std::max(tallest, t.getElement(i).getPreferredHeight());
    sum += t.getElement(i).getPreferredWidth();
  }
  EXPECT_EQ(28, tallest);  // the separator's
  EXPECT_EQ(tallest + 2, t.getPreferredHeight());
  EXPECT_EQ(sum, t.getPreferredWidth());
  // The preferred size follows the flag and not the window: 28 + 2 = 30 drops to 0, although
  // isVisible() still answers true below.
  t.setVisibleFlag(false);
  EXPECT_EQ(0, t.getPreferredHeight());
  EXPECT_EQ(0, t.getPreferredWidth());
  EXPECT_TRUE(t.isVisible());
}

TEST_F(GToolbarTest, FlatButtonsRepaintTheBarOnlyWhenTheyChange)
{
  (void)bar->addSeparator(GString::Empty);
  bar->layout();
  pump();
  GToolbarElement& sep = bar->getElement(0);
  // Nothing may be left to paint here, or an old update region would pass for one caused by the
  // setter.
  ASSERT_FALSE(hasUpdate(*bar));
  // The bar is flat from the start, so this call changes nothing and must not invalidate anything.
  bar->setFlatButtons(true);
  EXPECT_FALSE(hasUpdate(*bar));
  EXPECT_FALSE(hasUpdate(sep));
  bar->setFlatButtons(false);
  EXPECT_TRUE(hasUpdate(*bar));
  EXPECT_TRUE(hasUpdate(sep));
  EXPECT_FALSE(bar->isFlatButtons());
}

TEST_F(GToolbarTest, TheSeparatorIsAGrooveWithFlatButtonsAndAGapWithRaisedOnes)
{
  (void)bar->addSeparator(GString::Empty);
  bar->layout();
  pump();
  GToolbarElement& sep = bar->getElement(0);
  // With a height of 28, for example, the groove covers rows 1 to 25, which leaves row 0 free
  // below it and rows 26 and 27 above it.
  const int h = sep.getWindowSize().height;
  const LONG back = bar->getBackgroundColor().getRGB();
  // Columns 4 and 5 of 8, rows 1 to h - 3: grey, then white.
  EXPECT_EQ(back, pel(sep, 4, 0));
  EXPECT_EQ(0x7F7F7F, pel(sep, 4, 1));
  EXPECT_EQ(0x7F7F7F, pel(sep, 4, h - 3));
  EXPECT_EQ(back, pel(sep, 4, h - 2));
  EXPECT_EQ(0xFFFFFF, pel(sep, 5, 1));
  EXPECT_EQ(0xFFFFFF, pel(sep, 5, h - 3));
  EXPECT_EQ(back, pel(sep, 3, 5));
  EXPECT_EQ(back, pel(sep, 6, 5));
  bar->setFlatButtons(false);
  pump();
  // Row 5 crosses the place where the groove was, so the check covers the full width of 8.
  for (int x = 0; x < 8; x++)
    EXPECT_EQ(back, pel(sep, x, 5)) << x;
}

TEST_F(GToolbarTest, AColourGivenToASeparatorGoesToTheWholeBar)
{
  (void)bar->addSeparator(GString::Empty);
  bar->layout();
  GToolbarElement& sep = bar->getElement(0);
  sep.setBackgroundColor(GColor(10, 20, 30));
  pump();
  EXPECT_EQ(GColor(10, 20, 30), bar->getBackgroundColor());
  // Column 200 lies beyond the separator and so shows the bar's own surface; 10, 20, 30 is
  // 0x0A141E.
  EXPECT_EQ(0x0A141E, LxQueryPresentedPel(bar->getHWND(), 200, 5));
  // The separator paints in the bar's colour, whatever its own.
  bar->setBackgroundColor(GColor(40, 50, 60));
  pump();
  EXPECT_EQ(0x28323C, pel(sep, 0, 5));
  EXPECT_EQ(0x28323C, LxQueryPresentedPel(bar->getHWND(), 200, 5));
}

TEST_F(GToolbarTest, TheProfileKeepsTheThreeFlagsWhenForcedOrSavedAutomatically)
{
  GSectionBag& ini = GProgram::GetProgram().getIniProperties();
  const GString section = "Main.Bar";
  // Either condition is enough to write the flags: a forced write ignores the program's answer,
  // and an unforced one depends on it.
  struct Case {
    bool force, autoSave, written;
  } cases[] = {{false, false, false}, {true, false, true}, {false, true, true}};
  for (const Case& c : cases) {
    (void)ini.deleteSection(section);
    // A key that the window's own part removes, as its font is the initial one.
    ini.putString(section, "Font", "12.Courier");
    prog->autoSaveVisibility = c.autoSave;
    bar->setVisibleFlag(false);
    bar->setFlatButtons(false);
    bar->setShowTooltip(true);
    bar->writeProfile(section, c.force);
    const char* keys[] = {"Visible", "FlatButtons", "ShowTooltip"};
    for (const char* key : keys)
      EXPECT_EQ(c.written, !ini.getString(section, key).isEmpty()) << key << c.force << c.autoSave;
    // The font key goes in all three cases, even when the flags are not written, so the window's
    // own part does not depend on either condition.
    EXPECT_TRUE(ini.getString(section, "Font").isEmpty()) << c.force << c.autoSave;
  }
  // Read back, each flag defaulting to its current value.
  bar->setVisibleFlag(true);
  bar->setFlatButtons(true);
  bar->setShowTooltip(false);
  // The last case stored hidden, not flat and tooltips on. The bar now holds the opposite of each,
  // so the values expected below can only come from the profile.
  bar->queryProfile(section);
  EXPECT_FALSE(bar->isVisibleFlag());
  EXPECT_FALSE(bar->isFlatButtons());
  EXPECT_TRUE(bar->isShowTooltip());
  (void)ini.deleteSection(section);
  // The section is gone, so there is no stored value and the false set here has to survive the
  // query.
  bar->setShowTooltip(false);
  bar->queryProfile(section);
  EXPECT_FALSE(bar->isShowTooltip());
}

}  // namespace
