// The file panel and the mouse, through the display's input: clicks move
// the cursor and the current panel, Ctrl strokes tag and untag runs,
// button 2 picks items for the popup menu, a double click enters.

#include <gtest/gtest.h>

#include "support/ShellOpener.h"
#include "vorn/mainwin/VornMainWindow.h"
#include "vorn/panel/PanelInputFixture.h"

namespace {

using vorntest::PanelInputFixture;

// Each test injects pointer and key input at the display, pumps the queue, and only then reads the
// panel's state, since the effect of a stroke is checked after its messages have been handled. The
// tests share the directory made in SetUp: six one-letter files and a subdirectory with one file
// in it. Items are named rather than counted, and their points are worked out afresh from the
// index, so the tests do not depend on the sort order.
class PanelMouseTest : public PanelInputFixture
{
protected:
  void SetUp() override
  {
    PanelInputFixture::SetUp();
    for (const char* name : {"a", "b", "c", "d", "e", "f"})
      Write(root / "left" / name, name);
    std::filesystem::create_directories(root / "left" / "sub");
    Write(root / "left" / "sub" / "inner", "i");
    // The program starts only after the files are written, so the panels find them on their first
    // read and no reRead is needed.
    startShownProgram();
  }

  // A button 1 stroke from one item over the next ones, Ctrl held or not.
  void stroke(const std::vector<const char*>& names, bool ctrl)
  {
    // The clock goes forward first, which sets this stroke apart in time from whatever input came
    // before it.
    clock += 5000;
    if (ctrl)
      key(VK_CTRL, true);
    input(LXIN_MOTION, itemPoint(left(), Index(left(), names[0])));
    input(LXIN_BUTTONDOWN, itemPoint(left(), Index(left(), names[0])));
    // The press already stands on the first name, so the motions start at the second. A stroke of
    // one name, such as "..", has no motion at all and is released where it was pressed. The list
    // must not be empty.
    for (size_t i = 1; i < names.size(); i++)
      input(LXIN_MOTION, itemPoint(left(), Index(left(), names[i])));
    input(LXIN_BUTTONUP, itemPoint(left(), Index(left(), names.back())));
    // Ctrl goes up after the button, so the whole stroke, its release included, counts as a Ctrl
    // stroke.
    if (ctrl)
      key(VK_CTRL, false);
    pump();
  }
};

TEST_F(PanelMouseTest, AClickMakesTheItemAndThePanelCurrentAndMovingWithoutAButtonDoesNothing)
{
  click(itemPoint(left(), Index(left(), "c")));
  EXPECT_EQ(GString("c"), left().getCurItemName());
  EXPECT_EQ(vorn->leftPanel, vorn->curPanel);
  EXPECT_FALSE(left().isMouseCaptured());

  // The pointer passing over items without a button moves nothing.
  input(LXIN_MOTION, itemPoint(left(), Index(left(), "e")));
  pump();
  EXPECT_EQ(GString("c"), left().getCurItemName());

  // A click on empty space has no item to go to: it may change the current panel but must leave
  // that panel's cursor where it was.
  const int rightCur = right().curItem;
  click(emptyPoint(right()));
  EXPECT_EQ(vorn->rightPanel, vorn->curPanel);
  EXPECT_EQ(rightCur, right().curItem);
}

TEST_F(PanelMouseTest, APressOnEmptySpaceHoldsTheMouseSoThatMovingOntoItemsMovesTheCursor)
{
  // The cursor starts on "b", so that both staying there after the press and going to "d" after
  // the motion can be told apart.
  click(itemPoint(left(), Index(left(), "b")));
  clock += 5000;
  input(LXIN_MOTION, emptyPoint(left()));
  input(LXIN_BUTTONDOWN, emptyPoint(left()));
  pump();
  EXPECT_EQ(GString("b"), left().getCurItemName());
  EXPECT_TRUE(left().isMouseCaptured());
  input(LXIN_MOTION, itemPoint(left(), Index(left(), "d")));
  pump();
  EXPECT_EQ(GString("d"), left().getCurItemName());
  input(LXIN_BUTTONUP, itemPoint(left(), Index(left(), "d")));
  pump();
  EXPECT_FALSE(left().isMouseCaptured());
  EXPECT_TRUE(Tagged(left()).empty());
}

TEST_F(PanelMouseTest, CtrlStrokesTagAndUntagRuns)
{
  struct Case {
    std::vector<const char*> stroke;
    std::vector<std::string> taggedAfter;
  } cases[] = {
      // From an untagged item every item passed is tagged.
      {{"a", "b", "c", "d"}, {"a", "b", "c", "d"}},
      // From a tagged one the run is untagged; untagged items stay so.
      {{"c", "d", "e", "f"}, {"a", "b"}},
      // ".." never takes a tag, yet it becomes current.
      {{".."}, {"a", "b"}},
  };
  // The cases run on one panel and build on each other, so their order matters. The second starts
  // on "c", which the first has tagged, so "c" and "d" lose their tags while "e" and "f" stay
  // untagged, leaving "a" and "b".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stroke[0]);
    stroke(c.stroke, true);
    EXPECT_EQ(c.taggedAfter, Tagged(left()));
    EXPECT_EQ(GString(c.stroke.back()), left().getCurItemName());
  }
  // Without Ctrl a stroke only moves the cursor.
  stroke({"e", "f", "sub"}, false);
  // The stroke began on the untagged "e", so with Ctrl it would have tagged "e" and "f"; the tags
  // of the earlier cases must be unchanged.
  EXPECT_EQ((std::vector<std::string>{"a", "b"}), Tagged(left()));
  EXPECT_EQ(GString("sub"), left().getCurItemName());
}

TEST_F(PanelMouseTest, Button2AddsTheItemOnlyWhileSomethingIsTaggedAndItsClickOpensTheMenu)
{
  click(itemPoint(left(), Index(left(), "b")), 2);
  EXPECT_EQ(GString("b"), left().getCurItemName());
  EXPECT_TRUE(Tagged(left()).empty());
  EXPECT_TRUE(left().isVisiblePopupMenu());
  left().setVisiblePopupMenu(false, 0, 0);
  pump();

  left().tagItem(Index(left(), "d"), true, true);
  left().tagItem(Index(left(), "e"), true, true);
  click(itemPoint(left(), Index(left(), "a")), 2);
  EXPECT_EQ(GString("a"), left().getCurItemName());
  EXPECT_EQ((std::vector<std::string>{"a", "d", "e"}), Tagged(left()));
  // The count is kept beside the tags themselves, so it is checked too: two tagged by call and one
  // added by the click.
  EXPECT_EQ(3, left().numTagged);
  left().setVisiblePopupMenu(false, 0, 0);
  pump();
}

TEST_F(PanelMouseTest, ADoubleClickOnADirectoryEntersItAndWithAltShiftOpensItOnTheDesktop)
{
  const auto doubleClick = [this](const char* name) {
    const POINTL at = itemPoint(left(), Index(left(), name));
    clock += 5000;
    input(LXIN_MOTION, at);
    input(LXIN_BUTTONDOWN, at);
    input(LXIN_BUTTONUP, at);
    // Only the second press is flagged as a double click; the first press and release arrive as a
    // plain click and make the item current.
    input(LXIN_BUTTONDOWN, at, 1, true);
    input(LXIN_BUTTONUP, at);
    pump();
  };
  // The opener has to stand before the double click so that it can record what is opened. The line
  // it gets names the directory by its host path, not by its path on W:, and the panel itself
  // stays in the parent directory.
  support::ShellOpener opener(dir.path());
  key(VK_ALT, true);
  key(VK_SHIFT, true);
  doubleClick("sub");
  key(VK_SHIFT, false);
  key(VK_ALT, false);
  pump();
  EXPECT_EQ("1|" + (root / "left" / "sub").string() + "\n", opener.waitForLines(1));
  EXPECT_EQ(GString("W:\\left"), left().getCurrentSysDirectory(false));

  doubleClick("sub");
  EXPECT_EQ(GString("W:\\left\\sub"), left().getCurrentSysDirectory(false));
  // Finding "inner" shows that the items were read again and not just the path changed.
  EXPECT_GE(left().findItem("inner"), 0);
}

TEST_F(PanelMouseTest, InTheInfoViewTheMouseOnlyMakesThePanelCurrent)
{
  right().setViewMode(VornFilePanelViewOptions::VIEWMODE_INFO, true);
  pump();
  ASSERT_TRUE(right().isInfoView());
  const int before = right().curItem;
  // A Ctrl stroke over 40 pixels is the gesture that tags on a file list; here it may change
  // neither the cursor nor the tag count, nor leave the mouse captured.
  clock += 5000;
  key(VK_CTRL, true);
  input(LXIN_MOTION, toTop(right(), 30, right().getWindowSize().height - 20));
  input(LXIN_BUTTONDOWN, toTop(right(), 30, right().getWindowSize().height - 20));
  input(LXIN_MOTION, toTop(right(), 30, right().getWindowSize().height - 60));
  input(LXIN_BUTTONUP, toTop(right(), 30, right().getWindowSize().height - 60));
  key(VK_CTRL, false);
  pump();
  EXPECT_EQ(vorn->rightPanel, vorn->curPanel);
  EXPECT_EQ(before, right().curItem);
  EXPECT_EQ(0, right().numTagged);
  EXPECT_FALSE(right().isMouseCaptured());
}

}  // namespace
