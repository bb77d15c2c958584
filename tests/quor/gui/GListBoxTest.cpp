/*
 * Exercises a list box in a live window: its items, its selection, its answers to keys and clicks,
 * its painting and what it reports to listeners and to a dialog. A test fills the list, acts on it
 * by direct calls or injected input, and reads the result back from the list, from recorded events
 * or from pels on the screen. Injected input and repainting pass through the message queue, so
 * pump() has to stand between such an action and its check. Direct calls change the selection at
 * once and are mostly checked without it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "os2/lxtest.h"
#include "quor/exceptions/GArrayIndexOutOfBoundsException.h"
#include "quor/gui/ControlFixture.h"
#include "quor/gui/GListBox.h"

namespace {

using guitest::Counting;

class GListBoxTest : public guitest::ControlTest
{};

// Each callback becomes one string made of its kind and the selected index at the moment of the
// call, so a test can compare the order of events as well as their number.
class Recorder : public GListSelectionListener
{
public:
  std::vector<std::string> events;
  GAbstractListBox* list = nullptr;
  virtual void onListBoxSelectionChanged(GAbstractListBox& l) override
  {
    events.push_back("changed:" + std::to_string(l.getSelectedIndex()));
  }
  virtual void onListBoxSelectionChangedByCharKey(GAbstractListBox& l) override
  {
    events.push_back("char:" + std::to_string(l.getSelectedIndex()));
  }
  virtual void onListBoxSelectionDblClick(GAbstractListBox& l) override
  {
    events.push_back("dblclick:" + std::to_string(l.getSelectedIndex()));
  }
};

void Fill(GListBox& list, std::initializer_list<const char*> texts)
{
  for (const char* t : texts)
    list.addItem(t);
}

// Commas stand between the texts only: rows "a" and "b" give "a,b", and an empty list gives an
// empty string.
std::string Texts(const GListBox& list)
{
  std::string s;
  for (int i = 0; i < list.getItemCount(); i++)
    s += std::string(i > 0 ? "," : "") + list.getItemText(i).cstring();
  return s;
}

// The event is aimed at the top window, so the list must have the focus to receive it. A letter is
// sent with virtualKey 0 and its code in codePoint. A failed ASSERT_TRUE leaves only this helper;
// the calling test runs on.
void Key(HWND top, ULONG virtualKey, ULONG codePoint = 0, ULONG flags = 0)
{
  LXINPUT in{};
  in.kind = LXIN_KEY;
  in.hwndTop = top;
  in.keyFlags = flags;
  in.virtualKey = virtualKey;
  in.codePoint = codePoint;
  ASSERT_TRUE(LxInjectInput(&in));
}

TEST_F(GListBoxTest, InsertAtTheSelectionOrAppend)
{
  GListBox list("List", "", *top);
  Fill(list, {"a", "b", "c"});
  // Nothing is selected yet, so -1 appends.
  list.insertItem(-1, "end");
  EXPECT_EQ("a,b,c,end", Texts(list));
  list.setSelectedIndex(2);
  // With row 2 selected the same -1 means "in front of the selection", which puts the new row
  // between "b" and "c".
  list.insertItem(-1, "before-c");
  EXPECT_EQ("a,b,before-c,c,end", Texts(list));
  // Indexes outside the list append as well, whether they lie past the end or are negative like
  // -7.
  list.insertItem(99, "far");
  list.insertItem(-7, "negative");
  EXPECT_EQ("a,b,before-c,c,end,far,negative", Texts(list));
  list.insertItem(0, "first");
  EXPECT_STREQ("first", list.getItemText(0).cstring());
  // The system list holds the same rows in the same order.
  for (int i = 0; i < list.getItemCount(); i++)
    EXPECT_EQ(static_cast<uintptr_t>(reinterpret_cast<uintptr_t>(&list.getItem(i))),
              uintptr_t(list.getPeer().sendMessage(LM_QUERYITEMHANDLE, MPFROMSHORT(i))));
}

TEST_F(GListBoxTest, BadIndexes)
{
  GListBox list("List", "", *top);
  Fill(list, {"a", "b"});
  // Only getItem throws on a bad index. The other getters below answer with an empty text or null,
  // removeItem with false, and the setters leave the list as it was.
  EXPECT_THROW(list.getItem(-1), GArrayIndexOutOfBoundsException);
  EXPECT_THROW(list.getItem(2), GArrayIndexOutOfBoundsException);
  EXPECT_STREQ("", list.getItemText(5).cstring());
  EXPECT_EQ(nullptr, list.getItemUserData(-1));
  EXPECT_FALSE(list.removeItem(2));
  list.setItemText(7, "x");
  // No row is selected here, so -1 names no row and the texts stay "a,b".
  list.setItemUserData(-1, new GString("lost"), true);
  EXPECT_EQ("a,b", Texts(list));
  // The value of a list is its selected index as text, hence "-1" without a selection.
  EXPECT_STREQ("-1", list.queryValue().cstring());
  // From here -1 resolves to row 1: the same index that threw above now renames, reads and removes
  // "b".
  list.setSelectedIndex(1);
  list.setItemText(-1, "B");
  EXPECT_STREQ("B", list.getItem(-1).getText().cstring());
  EXPECT_TRUE(list.removeItem(-1));
  EXPECT_EQ("a", Texts(list));
}

TEST_F(GListBoxTest, ChangeValueSelectsAndReportsOnce)
{
  Counting<GListBox> list("List", "", *top);
  Recorder rec;
  list.addListSelectionListener(&rec);
  // Adding a listener a second time must not double its events; the single "changed:2" below
  // depends on that.
  list.addListSelectionListener(&rec);
  Fill(list, {"a", "b", "c"});
  list.changeValue("2", false);
  EXPECT_EQ(2, list.getSelectedIndex());
  EXPECT_EQ(0, list.reports);
  // The listeners hear the selection even while the dialog does not.
  EXPECT_EQ((std::vector<std::string>{"changed:2"}), rec.events);
  // A value that is no number clears the selection, and true lets the change be reported.
  list.changeValue("none", true);
  EXPECT_EQ(-1, list.getSelectedIndex());
  EXPECT_EQ(1, list.reports);
  // The selection is already -1, yet the report count still goes from 1 to 2: with true, a report
  // does not depend on a real change.
  list.changeValue("none", true);
  EXPECT_EQ(2, list.reports);
  // Hexadecimal input is accepted, but the value reads back in decimal.
  list.changeValue("0x1", false);
  EXPECT_STREQ("1", list.queryValue().cstring());
}

TEST_F(GListBoxTest, CharacterSearchSkipsBlanksAndWraps)
{
  GListBox list("List", "", *top);
  Recorder rec;
  list.addListSelectionListener(&rec);
  Fill(list, {"apple", "  Banana", "berry", " x"});
  list.setSelectedIndex(0);
  // The search starts after the selected row and ignores case. From row 0, 'b' finds "  Banana"
  // behind its blanks, 'B' goes on to "berry", and the next 'b' wraps round to row 1. 'z' fails
  // and leaves row 1 selected. The final 'X' finds row 3 again, the only match, and still counts
  // as found.
  struct {
    char c;
    bool found;
    int selected;
  } steps[] = {{'b', true, 1}, {'B', true, 2}, {'b', true, 1}, {'z', false, 1}, {' ', true, 3}, {'X', true, 3}};
  for (const auto& s : steps) {
    EXPECT_EQ(s.found, list.selectItemByCharacter(s.c)) << s.c;
    EXPECT_EQ(s.selected, list.getSelectedIndex()) << s.c;
  }
  // Five of the six steps succeed. The failed 'z' sends no event, while 'X' sends one although the
  // selection stays on row 3. Testing the prefix leaves events of other kinds out of the count.
  EXPECT_EQ(5, std::count_if(rec.events.begin(), rec.events.end(),
                             [](const std::string& e) { return e.rfind("char:", 0) == 0; }));
}

TEST_F(GListBoxTest, ArrowKeysStayInside)
{
  GListBox list("List", "", *top);
  place(list, 120, 100);
  Fill(list, {"one", "two", "three"});
  list.grabFocus(true);
  pump();
  // Without a selection the first Down picks row 0 rather than row 1, and Up from there has
  // nowhere to go.
  Key(top->getHWND(), VK_DOWN);
  pump();
  EXPECT_EQ(0, list.getSelectedIndex());
  Key(top->getHWND(), VK_UP);
  pump();
  EXPECT_EQ(0, list.getSelectedIndex());
  // Three presses from row 0 give 1, 2 and 2 again: the last row stops the selection instead of
  // wrapping it.
  Key(top->getHWND(), VK_DOWN);
  Key(top->getHWND(), VK_DOWN);
  Key(top->getHWND(), VK_DOWN);
  pump();
  EXPECT_EQ(2, list.getSelectedIndex());
  // One typed letter moves the selection once.
  Key(top->getHWND(), 0, 'o');
  pump();
  EXPECT_EQ(0, list.getSelectedIndex());
}

TEST_F(GListBoxTest, ItemHeightAndTicksWithoutIcons)
{
  GListBox single("Single", "", *top);
  EXPECT_EQ(0, single.getTickWidth());
  EXPECT_EQ(single.getPeer().getFontHeight(), single.getItemHeight());
  GListBox multi("Multi", "", *top, true);
  EXPECT_EQ(GListBox::DefaultTickSize, multi.getTickWidth());
  EXPECT_EQ(GListBox::DefaultTickSize, multi.getTickHeight());
  // The tick sets a lower limit for the row: a font height of 12 would give 16, one of 20 would
  // give 20.
  EXPECT_EQ(std::max(multi.getPeer().getFontHeight(), 16), multi.getItemHeight());
  EXPECT_NE(0u, WinQueryWindowULong(multi.getPeer().getHWND(), QWL_STYLE) & LS_MULTIPLESEL);
}

TEST_F(GListBoxTest, MultipleSelectionDrawsCrossedSquares)
{
  GListBox multi("Multi", "", *top, true);
  place(multi, 160, 100);
  Fill(multi, {"one", "two"});
  multi.setItemSelected(1, true);
  EXPECT_TRUE(multi.isItemSelected(1));
  EXPECT_FALSE(multi.isItemSelected(0));
  multi.invalidateAll(true);
  pump();
  // Each row starts with a 14 x 14 square 2 pixels from the left, centred;
  // a selected row's square is crossed, so its centre is drawn too.
  const HWND peer = multi.getPeer().getHWND();
  RECTL rect;
  ASSERT_TRUE(WinQueryWindowRect(peer, &rect));
  const int h = multi.getItemHeight();
  // Window coordinates grow upwards and yTop lies one above the top pel row. With yTop 100 and a
  // row height of 16, the centres are 91 for row 0 and 75 for row 1.
  auto rowCentreY = [&](int row) { return int(rect.yTop) - 1 - h * row - h / 2; };
  bool crossedSelected = false, crossedOther = false;
  // The square covers columns 2 to 15, so 5 to 12 stays clear of its left and right sides and sees
  // only what is drawn inside. One pel up and down allows for rounding of the centre.
  for (int dx = 5; dx <= 12; dx++) {
    for (int dy = -1; dy <= 1; dy++) {
      for (int row = 0; row < 2; row++) {
        const LONG pel = LxQueryPresentedPel(peer, dx, rowCentreY(row) + dy);
        if (pel == 0x000000)
          (row == 1 ? crossedSelected : crossedOther) = true;
      }
    }
  }
  EXPECT_TRUE(crossedSelected);
  EXPECT_FALSE(crossedOther);
}

TEST_F(GListBoxTest, SelectedRowOfASingleListIsDarkCyan)
{
  GListBox list("List", "", *top);
  place(list, 160, 100);
  Fill(list, {"one", "two"});
  list.setSelectedIndex(0);
  pump();
  const HWND peer = list.getPeer().getHWND();
  RECTL rect;
  ASSERT_TRUE(WinQueryWindowRect(peer, &rect));
  const int h = list.getItemHeight();
  // Column 100 lies to the right of the short texts, so the pel shows the row's background and not
  // a letter.
  EXPECT_EQ(0x007F7F, LxQueryPresentedPel(peer, 100, int(rect.yTop) - 1 - h / 2));
  EXPECT_EQ(0xFFFFFF, LxQueryPresentedPel(peer, 100, int(rect.yTop) - 1 - h - h / 2));
}

TEST_F(GListBoxTest, SingleSelectionItemSelected)
{
  Counting<GListBox> list("List", "", *top);
  Fill(list, {"a", "b", "c"});
  list.setItemSelected(1, true);
  EXPECT_EQ(1, list.getSelectedIndex());
  // Deselecting a row that is not selected changes nothing. Deselecting row 1 clears the
  // selection, and row 3 does not exist, so selecting it is ignored. That leaves two changes to
  // report: -1 to 1, and 1 to -1.
  list.setItemSelected(2, false);
  EXPECT_EQ(1, list.getSelectedIndex());
  list.setItemSelected(1, false);
  EXPECT_EQ(-1, list.getSelectedIndex());
  list.setItemSelected(3, true);
  EXPECT_EQ(-1, list.getSelectedIndex());
  // Each change of the first selected index was reported once.
  EXPECT_EQ(2, list.reports);
}

TEST_F(GListBoxTest, UserDataIsOwnedWhenAsked)
{
  GListBox list("List", "", *top);
  GString kept("kept");
  // The string lives on the stack, so the list must not take ownership of it; reading it after
  // removeAllItems shows that it survived.
  list.addItem("a", "", &kept, false);
  list.addItem("b", "", new GString("owned"), true);
  EXPECT_EQ(&kept, list.getItemUserData(0));
  EXPECT_STREQ("owned", list.getItemUserData(1)->toString().cstring());
  list.setItemUserData(1, new GString("again"), true);
  list.removeAllItems();
  EXPECT_EQ(0, list.getItemCount());
  EXPECT_TRUE(list.isEmpty());
  EXPECT_STREQ("kept", kept.cstring());
}

TEST_F(GListBoxTest, DoubleClickTellsTheListenersButEnterDoesNot)
{
  GListBox list("List", "", *top);
  Recorder rec;
  list.addListSelectionListener(&rec);
  place(list, 120, 100);
  Fill(list, {"one", "two"});
  list.setSelectedIndex(0);
  list.grabFocus(true);
  pump();
  // Selecting row 0 above already caused an event, which would spoil the check for silence after
  // Enter.
  rec.events.clear();
  Key(top->getHWND(), VK_ENTER);
  Key(top->getHWND(), VK_NEWLINE);
  pump();
  EXPECT_TRUE(rec.events.empty());
  POINTL p = {20, 0};
  RECTL rect;
  ASSERT_TRUE(WinQueryWindowRect(list.getPeer().getHWND(), &rect));
  // This is the middle of row 1, counted down from the top edge.
  p.y = rect.yTop - 2 - list.getItemHeight() - list.getItemHeight() / 2;
  // Injected positions are relative to the top window, so the point has to be mapped out of the
  // list first.
  ASSERT_TRUE(WinMapWindowPoints(list.getPeer().getHWND(), top->getHWND(), &p, 1));
  // A double click arrives as an ordinary press and release followed by a press marked as double.
  // The first click selects row 1, so its events come earlier and only the last one is compared.
  for (BOOL dbl : {FALSE, TRUE}) {
    LXINPUT in{};
    in.hwndTop = top->getHWND();
    in.x = p.x;
    in.y = p.y;
    in.button = 1;
    in.doubleClick = dbl;
    in.kind = LXIN_BUTTONDOWN;
    ASSERT_TRUE(LxInjectInput(&in));
    in.kind = LXIN_BUTTONUP;
    ASSERT_TRUE(LxInjectInput(&in));
  }
  pump();
  EXPECT_EQ(1, list.getSelectedIndex());
  ASSERT_FALSE(rec.events.empty());
  EXPECT_EQ("dblclick:1", rec.events.back());
}

}  // namespace

namespace {

class GListBoxInDialogTest : public guitest::ControlInDialogTest
{};

TEST_F(GListBoxInDialogTest, DoubleClickIsADialogMessageAndSelectionAValueChange)
{
  GDialogFrame& frame = *this->frame;
  GDialogPanel& panel = this->panel();
  GListBox list("Files", "", panel.getClientArea());
  list.setWindowBounds(5, 5, 150, 100);
  Fill(list, {"one", "two", "three"});
  frame.execute(nullptr, false, nullptr);
  pump();
  // Opening the dialog can log messages of its own; only those caused by the selection and the
  // double click count.
  log.clear();
  list.setSelectedIndex(2);
  pump();
  (void)list.sendMessage(WM_CONTROL, MPFROM2SHORT(list.getPeer().getWindowID(), LN_ENTER),
                         MPFROMHWND(list.getPeer().getHWND()));
  pump();
  const std::vector<std::string> wanted = {"DlgControls:GM_CTRLCHANGED Files|2",
                                           "DlgControls:GM_LISTBOX_DBLCLICK Files|2"};
  // Focus messages are left out, so that only the order of the value change and the double click
  // is compared.
  std::vector<std::string> got;
  for (const std::string& line : log)
    if (line.find("GM_FOCUS") == std::string::npos)
      got.push_back(line);
  EXPECT_EQ(wanted, got);
  // The dialog is dismissed and the queue emptied while the list, a local of this test, still
  // exists.
  frame.dismiss("");
  pump();
}

}  // namespace

namespace {

TEST_F(GListBoxInDialogTest, ADialogCreatesListsFromTheScript)
{
  GDialogPanel& panel = this->panel();
  // A cast to a reference throws on a wrong type, so the test also fails if the script creates
  // some other component.
  GListBox& single = dynamic_cast<GListBox&>(panel.addComponent("listbox(id=A)"));
  GListBox& multi = dynamic_cast<GListBox&>(panel.addComponent("listbox(id=B MULTISEL)"));
  EXPECT_FALSE(single.isMultipleSelection());
  EXPECT_TRUE(multi.isMultipleSelection());
}

}  // namespace
