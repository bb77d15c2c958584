/*
 * Drives a drop list inside a real window and checks what its text entry, button and popup list do
 * together. The tests build a list on the fixture's top window, change it through calls or
 * injected keys, then compare the selected index with the text shown. Opening, closing and focus
 * changes are awaited by pumping messages until a condition holds. Two tests check the size
 * arithmetic through static functions without needing a popup, and the last one builds lists from
 * dialog script text.
 */
#include <gtest/gtest.h>

#include <string>

#include "os2/lxtest.h"
#include "quor/gui/ControlFixture.h"
#include "quor/gui/GDropList.h"

namespace {

using guitest::Counting;

class GDropListTest : public guitest::ControlTest
{
protected:
  // Queues one key for the top window and pumps so that it is handled before returning. A failed
  // ASSERT_TRUE leaves only this helper, so the calling test carries on.
  void key(ULONG virtualKey, ULONG flags = 0)
  {
    LXINPUT in{};
    in.kind = LXIN_KEY;
    in.hwndTop = top->getHWND();
    in.keyFlags = flags;
    in.virtualKey = virtualKey;
    ASSERT_TRUE(LxInjectInput(&in));
    pump();
  }
};

// Copying into std::string makes EXPECT_EQ compare characters rather than pointers.
std::string Shown(GDropList& d)
{
  return d.getTextEntry().getText().cstring();
}

TEST_F(GDropListTest, FirstItemIsSelectedAndShown)
{
  GDropList d("Drop", "", *top);
  EXPECT_TRUE(d.isEmpty());
  d.addItem("one");
  EXPECT_EQ(0, d.getSelectedIndex());
  EXPECT_EQ("one", Shown(d));
  d.addItem("two");
  // Inserting in front moves "one" to index 1, yet the text shown must stay with it.
  d.insertItem(0, "zero");
  EXPECT_EQ("one", Shown(d));
  EXPECT_STREQ("zero", d.getItemText(0).cstring());
  d.removeAllItems();
  EXPECT_EQ("", Shown(d));
  EXPECT_EQ(0, d.getItemCount());
}

TEST_F(GDropListTest, ChangeValueIgnoresTextsThatAreNoNumber)
{
  Counting<GDropList> d("Drop", "", *top);
  for (const char* t : {"a", "b", "c", "d"})
    d.addItem(t);
  // Taken after the adds, so that reports they may cause are not counted.
  const int start = d.reports;
  // The order matters: "0" moves the selection away so that "0x2" must really move it back to 2.
  // "two" then leaves 2 in place but still counts as one report.
  struct {
    const char* value;
    int selected;
  } cases[] = {{"2", 2}, {"0", 0}, {"0x2", 2}, {"two", 2}};
  for (const auto& c : cases) {
    const int before = d.reports;
    d.changeValue(c.value, true);
    EXPECT_EQ(c.selected, d.getSelectedIndex()) << c.value;
    EXPECT_EQ(before + 1, d.reports) << c.value;
  }
  EXPECT_EQ(start + 4, d.reports);
  EXPECT_STREQ("2", d.queryValue().cstring());
  EXPECT_EQ("c", Shown(d));
}

TEST_F(GDropListTest, SelectingTheSelectedIndexStillRefreshesAndReports)
{
  Counting<GDropList> d("Drop", "", *top);
  d.addItem("a");
  d.addItem("b");
  // Index 0 is already selected, so only a text that differs from the item can reveal the refresh.
  d.getTextEntry().setText("changed");
  const int before = d.reports;
  d.setSelectedIndex(0);
  EXPECT_EQ("a", Shown(d));
  EXPECT_EQ(before + 1, d.reports);
}

TEST_F(GDropListTest, RemovingItems)
{
  GDropList d("Drop", "", *top);
  for (const char* t : {"a", "b", "c"})
    d.addItem(t);
  d.setSelectedIndex(2);
  // Removing the selected item steps the index down by one: 2 becomes 1 here, and 0 becomes -1
  // below although "b" is still in the list.
  EXPECT_TRUE(d.removeItem(2));
  EXPECT_EQ(1, d.getSelectedIndex());
  EXPECT_EQ("b", Shown(d));
  d.setSelectedIndex(0);
  EXPECT_TRUE(d.removeItem(0));
  EXPECT_EQ(-1, d.getSelectedIndex());
  EXPECT_EQ("", Shown(d));
  d.addItem("x");
  d.setSelectedIndex(0);
  EXPECT_TRUE(d.removeItem(1));
  EXPECT_EQ(0, d.getSelectedIndex());
  EXPECT_EQ("", Shown(d));
  EXPECT_FALSE(d.removeItem(5));
}

TEST_F(GDropListTest, ButtonWidth)
{
  // The rows fit the smaller of width / 2 and scroll + 1: width 30 gives min(15, 21) = 15, width
  // 200 gives min(100, 21) = 21, and width 1 rounds down to 0.
  struct {
    int width, scroll, button;
  } cases[] = {{30, 20, 15}, {200, 20, 21}, {0, 20, 0}, {1, 20, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(c.button, GDropList::ComputeButtonWidth(c.width, c.scroll)) << c.width;
  GDropList d("Drop", "", *top);
  place(d, 200, 24);
  const int bw = GDropList::ComputeButtonWidth(200, GWindow::GetVScrollbarWidth());
  EXPECT_EQ(200 - bw, d.getTextEntry().getWindowSize().width);
  EXPECT_EQ(bw, d.getButton().getWindowSize().width);
  EXPECT_EQ(200 - bw, d.getButton().getWindowPos().x);
}

TEST_F(GDropListTest, DropDownBounds)
{
  const GDimension screen(1000, 800);
  const GDimension size(100, 20);
  // Y grows upwards, so a list below starts at pos.y minus its height: 400 - 56 = 344. A hundred
  // rows are capped at 800 / 2 = 400, plus 15 and 6 makes 421. At y = 10 there is no room for 56,
  // so the list starts at 10 + 20 = 30. At x = 950 the right edge would be 1050, hence 900.
  struct {
    const char* what;
    GPoint pos;
    int count;
    GRectangle wanted;
  } cases[] = {
      // 3 rows of 10 plus half a row, the scroll bar of 15 and 6.
      {"below", GPoint(50, 400), 3, GRectangle(50, 400 - 56, 100, 56)},
      {"at most half the screen", GPoint(50, 700), 100, GRectangle(50, 700 - 421, 100, 421)},
      {"at least one row", GPoint(50, 400), 0, GRectangle(50, 400 - 31, 100, 31)},
      {"above when no room below", GPoint(50, 10), 3, GRectangle(50, 30, 100, 56)},
      {"shifted left", GPoint(950, 400), 3, GRectangle(900, 344, 100, 56)},
      {"never left of the screen", GPoint(-30, 400), 3, GRectangle(0, 344, 100, 56)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.wanted, GDropList::ComputeDropBounds(c.pos, size, screen, c.count, 10, 15)) << c.what;
}

TEST_F(GDropListTest, OpensAndClosesWithTheKeys)
{
  GDropList d("Drop", "", *top);
  place(d, 150, 24);
  for (const char* t : {"a", "b", "c"})
    d.addItem(t);
  d.grabFocus(true);
  pump();
  struct {
    ULONG key, flags;
  } closers[] = {{VK_ESC, 0}, {VK_ENTER, 0}, {VK_UP, KC_ALT}, {VK_DOWN, KC_ALT}};
  for (const auto& c : closers) {
    key(VK_DOWN, KC_ALT);
    // Must stop the test on failure: with the list still closed, the Alt+Down closer would open it
    // instead.
    ASSERT_TRUE(pumpUntil([&] { return d.isDropListVisible(); })) << c.key;
    EXPECT_TRUE(d.getDropListBox().containsFocusedWindow());
    key(c.key, c.flags);
    ASSERT_TRUE(pumpUntil([&] { return !d.isDropListVisible(); })) << c.key;
    EXPECT_TRUE(pumpUntil([&] { return d.getTextEntry().containsFocusedWindow(); })) << c.key;
  }
  // Ctrl with the arrows walks the items while the list is closed.
  key(VK_DOWN, KC_CTRL);
  EXPECT_EQ(1, d.getSelectedIndex());
  EXPECT_EQ("b", Shown(d));
  // The second press comes at index 0 and must stay there rather than wrap or clear the selection.
  key(VK_UP, KC_CTRL);
  key(VK_UP, KC_CTRL);
  EXPECT_EQ(0, d.getSelectedIndex());
}

TEST_F(GDropListTest, AnOpenDropListCanBeDestroyed)
{
  GTextEntry other("Other", "", *top);
  {
    GDropList d("Drop", "", *top);
    place(d, 150, 24);
    d.addItem("a");
    d.addItem("b");
    d.cmdDrop();
    ASSERT_TRUE(pumpUntil([&] { return d.isDropListVisible(); }));
    // Nothing is pumped between this selection and the end of the block, so the list is destroyed
    // while open, and messages still waiting are handled only afterwards.
    d.getDropListBox().setSelectedIndex(1);
  }
  pump();
  other.grabFocus(true);
  pump();
  EXPECT_TRUE(other.containsFocusedWindow());
}

TEST_F(GDropListTest, CommandTogglesAndFocusElsewhereCloses)
{
  GDropList d("Drop", "", *top);
  GTextEntry other("Other", "", *top);
  place(d, 150, 24);
  other.setWindowBounds(0, 100, 100, 24);
  d.addItem("a");
  d.cmdDrop();
  ASSERT_TRUE(pumpUntil([&] { return d.isDropListVisible(); }));
  d.cmdDrop();
  ASSERT_TRUE(pumpUntil([&] { return !d.isDropListVisible(); }));
  d.cmdDrop();
  ASSERT_TRUE(pumpUntil([&] { return d.isDropListVisible(); }));
  other.grabFocus(true);
  ASSERT_TRUE(pumpUntil([&] { return !d.isDropListVisible(); }));
  // Closing through a focus change must not pull the focus back to the drop list's own entry,
  // unlike closing by key.
  EXPECT_TRUE(other.containsFocusedWindow());
}

}  // namespace

namespace {

class GDropListInDialogTest : public guitest::ControlInDialogTest
{};

TEST_F(GDropListInDialogTest, ADialogCreatesDropListsFromTheScript)
{
  // Items are numbered from 1 and reading ends at the first gap, so 4 is lost without a 3. U2
  // belongs to item 2, which is index 1. A text that is no number leaves the first item selected.
  struct {
    const char* definition;
    int count;
    int selected;
    const char* data;
  } cases[] = {
      {"droplist(id=A 1=\"one\" 2=\"two\" U2=\"second\" 4=\"lost\")", 2, 0, "second"},
      {"droplist(id=B 1=\"one\" 2=\"two\" 3=\"three\" text=\"3\")", 3, 2, nullptr},
      {"droplist(id=C 1=\"one\" text=\"0\")", 1, 0, nullptr},
      {"droplist(id=D 1=\"one\" text=\"many\")", 1, 0, nullptr},
      {"droplist(id=E)", 0, -1, nullptr},
  };
  for (const auto& c : cases) {
    GDropList* d = dynamic_cast<GDropList*>(&panel().addComponent(c.definition));
    ASSERT_NE(nullptr, d) << c.definition;
    EXPECT_EQ(c.count, d->getItemCount()) << c.definition;
    EXPECT_EQ(c.selected, d->getSelectedIndex()) << c.definition;
    GObject* data = d->getItemUserData(1);
    if (c.data != nullptr) {
      // Missing data is compared as "", so it fails the check instead of dereferencing null.
      EXPECT_STREQ(c.data, data != nullptr ? data->toString().cstring() : "") << c.definition;
    }
    // Holds for the empty list too, where index 0 does not exist.
    EXPECT_EQ(nullptr, d->getItemUserData(0)) << c.definition;
  }
}

}  // namespace
