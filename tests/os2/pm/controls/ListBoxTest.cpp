/*
 * Drives a list box control through its messages, the mouse and the keyboard, and checks the
 * answers, what its owner is told and the pels drawn. A test makes its list with the fixture's
 * control(), fills it by LM_INSERTITEM and reads it back through the static helpers, which use
 * messages alone. What the owner receives gathers in one log that heard() hands over and empties,
 * so a test calls it first to drop what the setup caused. Owner-drawn tests set measureAnswer and
 * drawItem before they make the list that asks for them. Window y grows upwards, so rows are
 * counted down from 161, the top inside the border.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "ControlFixture.h"

using namespace controltest;
using Log = std::vector<std::string>;

namespace {

// A list 150 by 162 with rows of 16: ten rows inside its one-pel border,
// its vertical bar at the right.
class ListBoxTest : public ControlTest
{
protected:
  HWND list(ULONG style = 0, ULONG id = 60)
  {
    // LS_NOADJUSTPOS keeps the height at 162: the list is created before its row height is set to
    // 16, and without the style it may trim itself to whole rows of another height.
    HWND h = control(WC_LISTBOX, "", style | LS_NOADJUSTPOS, 10, 10, 150, 162, id);
    (void)WinSendMsg(h, LM_SETITEMHEIGHT, MPFROMSHORT(16), 0);
    return h;
  }
  // Appends n items numbered from 0. Each text is a temporary that is gone after the send, so the
  // list has to keep its own copy.
  static void fill(HWND h, int n, const char* prefix = "item ")
  {
    for (int i = 0; i < n; i++)
      (void)WinSendMsg(h, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP((prefix + std::to_string(i)).c_str()));
  }
  // max is the buffer size told to the list, terminator included, and must not exceed the 64 bytes
  // of buf. The buffer starts zeroed, so a query that writes nothing yields an empty string.
  static std::string itemText(HWND h, int i, int max = 64)
  {
    char buf[64] = {};
    (void)WinSendMsg(h, LM_QUERYITEMTEXT, MPFROM2SHORT(i, max), MPFROMP(buf));
    return buf;
  }
  static std::vector<std::string> texts(HWND h)
  {
    std::vector<std::string> r;
    int n = int(LONGFROMMR(WinSendMsg(h, LM_QUERYITEMCOUNT, 0, 0)));
    for (int i = 0; i < n; i++)
      r.push_back(itemText(h, i));
    return r;
  }
  // Collects the selected indexes in ascending order by asking for the first and then for the next
  // one after each answer. The walk ends only at LIT_NONE, which a single-selection list must also
  // give on the second question. Indexes pass through a SHORT, so this suits lists of up to 32767
  // items.
  static std::vector<int> selection(HWND h)
  {
    std::vector<int> r;
    SHORT i = SHORT(SHORT1FROMMR(WinSendMsg(h, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), 0)));
    while (i != LIT_NONE) {
      r.push_back(i);
      i = SHORT(SHORT1FROMMR(WinSendMsg(h, LM_QUERYSELECTION, MPFROMSHORT(i), 0)));
    }
    return r;
  }
  // The cast to SHORT restores the sign, so that an empty list's LIT_NONE compares equal.
  static int topIndex(HWND h) { return SHORT(SHORT1FROMMR(WinSendMsg(h, LM_QUERYTOPINDEX, 0, 0))); }
  // A point in the row shown at a place from the top.
  void clickRow(HWND h, int row) { click(h, 20, 161 - 16 * row - 8); }
};

TEST_F(ListBoxTest, ItemsAreInsertedSortedSearchedChangedAndDeleted)
{
  HWND h = list();
  struct Insert {
    SHORT where;
    const char* text;
    // The index the insertion must return. A position past the end appends: 99 in a list of three
    // gives 3. Inserting banana at 1 afterwards moves pear, Apple and kiwi down by one.
    int index;
  } inserts[] = {{LIT_END, "pear", 0}, {LIT_END, "Apple", 1}, {0, "fig", 0}, {99, "kiwi", 3}, {1, "banana", 1}};
  for (const Insert& in : inserts)
    EXPECT_EQ(SHORT(SHORT1FROMMR(WinSendMsg(h, LM_INSERTITEM, MPFROMSHORT(in.where), MPFROMP(in.text)))), in.index)
        << in.text;
  EXPECT_EQ(texts(h), (std::vector<std::string>{"fig", "banana", "pear", "Apple", "kiwi"}));
  HWND sorted = list(0, 61);
  HWND down = list(0, 62);
  for (const char* t : {"pear", "Apple", "fig", "apple", "Banana"}) {
    (void)WinSendMsg(sorted, LM_INSERTITEM, MPFROMSHORT(LIT_SORTASCENDING), MPFROMP(t));
    (void)WinSendMsg(down, LM_INSERTITEM, MPFROMSHORT(LIT_SORTDESCENDING), MPFROMP(t));
  }
  // Case is ignored first and bytes break the tie, so Apple stands before apple although it was
  // inserted earlier only by chance of the data; the descending list is the exact reverse.
  EXPECT_EQ(texts(sorted), (std::vector<std::string>{"Apple", "apple", "Banana", "fig", "pear"}));
  EXPECT_EQ(texts(down), (std::vector<std::string>{"pear", "fig", "Banana", "apple", "Apple"}));
  // Searches: whole, prefix or part of a text, with or without case, round
  // the list from the item after the start.
  struct Search {
    USHORT cmd;
    // The search begins after this item and wraps. From 2, the prefix "ap" passes 3 and 4 and
    // finds 0; from 0 it finds 1, although item 0 matches too. LIT_FIRST includes item 0.
    SHORT start;
    const char* what;
    SHORT found;
  } searches[] = {
      {0, LIT_FIRST, "APPLE", 0},       {LSS_CASESENSITIVE, LIT_FIRST, "apple", 1},
      {LSS_PREFIX, LIT_FIRST, "ba", 2}, {LSS_SUBSTRING, LIT_FIRST, "EA", 4},
      {LSS_PREFIX, 2, "ap", 0},         {LSS_PREFIX, 0, "ap", 1},
      {0, LIT_FIRST, "plum", LIT_NONE},
  };
  for (const Search& s : searches)
    EXPECT_EQ(SHORT(SHORT1FROMMR(WinSendMsg(sorted, LM_SEARCHSTRING, MPFROM2SHORT(s.cmd, s.start), MPFROMP(s.what)))),
              s.found)
        << s.what << " from " << s.start;
  // Text, handles, lengths, and a short buffer that takes whole characters.
  EXPECT_TRUE(LONGFROMMR(WinSendMsg(h, LM_SETITEMTEXT, MPFROMSHORT(2), MPFROMP("\xD0\x96\xD0\x96"))));
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(h, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(2), 0)), 4);
  // Four bytes leave three for text beside the terminator. The second two-byte character does not
  // fit whole, so only the first is returned.
  EXPECT_EQ(itemText(h, 2, 4), "\xD0\x96");
  EXPECT_EQ(SHORT(SHORT1FROMMR(WinSendMsg(h, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(9), 0))), LIT_ERROR);
  int datum = 0;
  // The handle must travel with its item: once item 0 is deleted, the handle set on item 3 is
  // found on item 2. The deletion itself answers with the number of items left, 4.
  EXPECT_TRUE(LONGFROMMR(WinSendMsg(h, LM_SETITEMHANDLE, MPFROMSHORT(3), MPFROMP(&datum))));
  EXPECT_EQ(PVOIDFROMMR(WinSendMsg(h, LM_QUERYITEMHANDLE, MPFROMSHORT(3), 0)), &datum);
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(h, LM_DELETEITEM, MPFROMSHORT(0), 0)), 4);
  EXPECT_EQ(PVOIDFROMMR(WinSendMsg(h, LM_QUERYITEMHANDLE, MPFROMSHORT(2), 0)), &datum);
  EXPECT_TRUE(LONGFROMMR(WinSendMsg(h, LM_DELETEALL, 0, 0)));
  EXPECT_EQ(LONGFROMMR(WinSendMsg(h, LM_QUERYITEMCOUNT, 0, 0)), 0u);
  EXPECT_EQ(topIndex(h), LIT_NONE);
}

TEST_F(ListBoxTest, SingleSelectionByProgramMouseAndKeys)
{
  HWND h = list();
  fill(h, 30);
  (void)heard();
  // LN_SELECT comes before LM_SELECTITEM returns.
  (void)WinSendMsg(h, LM_SELECTITEM, MPFROMSHORT(4), MPFROMSHORT(TRUE));
  // An entry gives the window id and the notification code, here LN_SELECT as 1. ownerLog is read
  // straight after the send, so a notification that came later would be missed here.
  EXPECT_EQ(ownerLog, (Log{"CONTROL 60 1"}));
  (void)heard();
  (void)WinSendMsg(h, LM_SELECTITEM, MPFROMSHORT(6), MPFROMSHORT(TRUE));
  EXPECT_EQ(selection(h), std::vector<int>{6});
  (void)WinSendMsg(h, LM_SELECTITEM, MPFROMSHORT(LIT_NONE), MPFROMSHORT(FALSE));
  EXPECT_EQ(selection(h), std::vector<int>{});
  // Selecting item 6 and clearing the selection with LIT_NONE each notify once; losing item 4 to
  // item 6 adds no notification of its own.
  EXPECT_EQ(heard(), (Log{"CONTROL 60 1", "CONTROL 60 1"}));
  // A click focuses and selects; a double click enters.
  clickRow(h, 2);
  EXPECT_EQ(selection(h), std::vector<int>{2});
  // Code 2 is the focus arriving, and it precedes the selection. The double click below brings no
  // second one, since the list already has the focus.
  EXPECT_EQ(heard(), (Log{"CONTROL 60 2", "CONTROL 60 1"}));
  doubleClick(h, 20, 161 - 16 * 3 - 8);
  EXPECT_EQ(heard(), (Log{"CONTROL 60 1", "CONTROL 60 5"}));
  // Keys move the selection and scroll it into view.
  struct Key {
    ULONG vk;
    // The cursor starts on item 3, left there by the double click. A page is nine rows, one less
    // than the ten shown: from 0 to 9 nothing scrolls, from 9 to 18 the top becomes 9, and going
    // back to 9 needs no scrolling as that row is still in view.
    int selected, top;
  } keys[] = {{VK_DOWN, 4, 0},     {VK_UP, 3, 0},        {VK_END, 29, 20}, {VK_HOME, 0, 0},
              {VK_PAGEDOWN, 9, 0}, {VK_PAGEDOWN, 18, 9}, {VK_PAGEUP, 9, 9}};
  for (const Key& k : keys) {
    key(k.vk);
    EXPECT_EQ(selection(h), std::vector<int>{k.selected}) << k.vk;
    EXPECT_EQ(topIndex(h), k.top) << k.vk;
  }
  (void)heard();
  // Enter is the list's, inside the key's own dispatch; Tab is the owner's.
  key(VK_ENTER);
  key(VK_TAB);
  // The owner hears of Enter as LN_ENTER, code 5, and not as a key, while Tab arrives as a
  // character message with the virtual key 6, VK_TAB.
  EXPECT_EQ(heard(), (Log{"CONTROL 60 5", "CHAR 6"}));
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, top));
  EXPECT_EQ(heard(), (Log{"CONTROL 60 3"}));
}

TEST_F(ListBoxTest, MultipleAndExtendedSelection)
{
  HWND m = list(LS_MULTIPLESEL);
  fill(m, 10);
  clickRow(m, 1);
  clickRow(m, 3);
  EXPECT_EQ(selection(m), (std::vector<int>{1, 3}));
  // In this style a click toggles its row and leaves the others alone. It also puts the cursor on
  // row 1, from which the next key starts.
  clickRow(m, 1);
  EXPECT_EQ(selection(m), (std::vector<int>{3}));
  // Down moves only the cursor, to row 2; the selection changes when Space toggles the row under
  // it.
  key(VK_DOWN);
  key(VK_SPACE, 0, ' ');
  EXPECT_EQ(selection(m), (std::vector<int>{2, 3}));
  (void)WinSendMsg(m, LM_SELECTITEM, MPFROMSHORT(7), MPFROMSHORT(TRUE));
  EXPECT_EQ(selection(m), (std::vector<int>{2, 3, 7}));
  (void)WinSendMsg(m, LM_SELECTITEM, MPFROMSHORT(3), MPFROMSHORT(FALSE));
  EXPECT_EQ(selection(m), (std::vector<int>{2, 7}));
  // The cursor is still on item 2: selecting 7 and deselecting 3 by message did not move it.
  EXPECT_EQ(SHORT(SHORT1FROMMR(WinSendMsg(m, LM_QUERYSELECTION, MPFROMSHORT(LIT_CURSOR), 0))), 2);

  HWND x = control(WC_LISTBOX, "", LS_EXTENDEDSEL | LS_NOADJUSTPOS, 170, 10, 140, 162, 62);
  (void)WinSendMsg(x, LM_SETITEMHEIGHT, MPFROMSHORT(16), 0);
  fill(x, 10);
  clickRow(x, 2);
  // A plain click replaces the selection and sets the anchor from which Shift with the arrows
  // extends: 5 grows to 5, 6, 7. Up without Shift then moves the cursor from 7 to 6 and selects
  // that item alone.
  clickRow(x, 5);
  EXPECT_EQ(selection(x), std::vector<int>{5});
  key(VK_DOWN, KC_SHIFT);
  key(VK_DOWN, KC_SHIFT);
  EXPECT_EQ(selection(x), (std::vector<int>{5, 6, 7}));
  key(VK_UP);
  EXPECT_EQ(selection(x), std::vector<int>{6});
  key(VK_SPACE, 0, ' ');
  EXPECT_EQ(selection(x), std::vector<int>{});
}

TEST_F(ListBoxTest, ScrollingByIndexBarWheelAndResize)
{
  HWND h = list();
  fill(h, 50);
  (void)heard();
  (void)WinSendMsg(h, LM_SETTOPINDEX, MPFROMSHORT(45), 0);
  // With 50 items and ten rows shown, the last possible top is 40, so 45 is cut back to it.
  EXPECT_EQ(topIndex(h), 40);
  EXPECT_EQ(heard(), (Log{"CONTROL 60 4"}));
  (void)WinSendMsg(h, LM_SETTOPINDEX, MPFROMSHORT(0), 0);
  HWND bar = WinWindowFromID(h, FID_VERTSCROLL);
  ASSERT_NE(bar, 0u);
  // The low word is the first position and the high word the last, which is the last possible top
  // index and not the last item.
  EXPECT_EQ(LONGFROMMR(WinSendMsg(bar, SBM_QUERYRANGE, 0, 0)), MAKEULONG(0, 40));
  // The bar's down arrow, its shaft, and the wheel over the rows or the bar.
  click(bar, 8, 2);
  EXPECT_EQ(topIndex(h), 1);
  // The shaft below the slider pages by the full ten rows, from 1 to 11, unlike the Page Down key
  // with its nine.
  click(bar, 8, 40);
  EXPECT_EQ(topIndex(h), 11);
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(bar, SBM_QUERYPOS, 0, 0)), 11);
  // A negative count turns the wheel towards the end of the list, one row a notch: 11 to 14 here,
  // and two back to 12 over the bar.
  wheel(h, 20, 80, -3);
  EXPECT_EQ(topIndex(h), 14);
  wheel(bar, 8, 80, 2);
  EXPECT_EQ(topIndex(h), 12);
  // Deleting items at the end pulls the last page back into view.
  for (int i = 0; i < 30; i++)
    (void)WinSendMsg(h, LM_DELETEITEM, MPFROMSHORT(0), 0);
  // Twenty items remain, so the last full page starts at 10 and the former top of 12 is no longer
  // possible.
  EXPECT_EQ(topIndex(h), 10);
  // Without LS_NOADJUSTPOS a list shrinks to whole rows.
  HWND a = control(WC_LISTBOX, "", 0, 170, 10, 100, 100, 63);
  (void)WinSendMsg(a, LM_SETITEMHEIGHT, MPFROMSHORT(16), 0);
  ASSERT_TRUE(WinSetWindowPos(a, NULLHANDLE, 0, 0, 100, 90, SWP_SIZE));
  SWP swp;
  ASSERT_TRUE(WinQueryWindowPos(a, &swp));
  // Of the 90 pels asked for, 88 lie inside the border and hold five whole rows, so the height
  // becomes 82.
  EXPECT_EQ(swp.cy, 5 * 16 + 2);
  ASSERT_TRUE(WinSetWindowPos(h, NULLHANDLE, 0, 0, 150, 90, SWP_SIZE));
  ASSERT_TRUE(WinQueryWindowPos(h, &swp));
  EXPECT_EQ(swp.cy, 90);
}

// The bars follow sorted inserts, and a bar moved from outside is put back
// where the list stands at the list's next change, also when its range
// stays as it was.
TEST_F(ListBoxTest, TheBarsFollowInsertsAndArePutBackAfterAMoveFromOutside)
{
  // The owner's answer to the measuring message: rows 20 high and 600 wide.
  measureAnswer = MRFROM2SHORT(20, 600);
  HWND h = control(WC_LISTBOX, "", LS_OWNERDRAW | LS_HORZSCROLL | LS_NOADJUSTPOS, 10, 10, 150, 162, 65);
  for (int i = 0; i < 20; i++)
    (void)WinSendMsg(h, LM_INSERTITEM, MPFROMSHORT(LIT_SORTASCENDING), MPFROMP(i % 2 == 0 ? "b" : "a"));
  HWND vbar = WinWindowFromID(h, FID_VERTSCROLL);
  HWND hbar = WinWindowFromID(h, FID_HORZSCROLL);
  ASSERT_NE(vbar, 0u);
  ASSERT_NE(hbar, 0u);
  const ULONG vrange = LONGFROMMR(WinSendMsg(vbar, SBM_QUERYRANGE, 0, 0));
  EXPECT_GT(SHORT2FROMMR(MRFROMLONG(vrange)), 0);
  const ULONG hrange = LONGFROMMR(WinSendMsg(hbar, SBM_QUERYRANGE, 0, 0));
  // The range is the part of the 600 pels that does not fit: 150 less the border of 2 and the
  // vertical bar of 16 shows 132, leaving 468.
  EXPECT_EQ(hrange, MAKEULONG(0, 600 - (150 - 2 - 16)));
  (void)WinSendMsg(h, LM_INSERTITEM, MPFROMSHORT(LIT_SORTASCENDING), MPFROMP("c"));
  // The last position is in the high word, so adding 0x10000 raises it by one, for the one item
  // added.
  EXPECT_EQ(LONGFROMMR(WinSendMsg(vbar, SBM_QUERYRANGE, 0, 0)), vrange + 0x10000u);
  (void)WinSendMsg(hbar, SBM_SETPOS, MPFROMSHORT(200), 0);
  ASSERT_EQ(SHORT1FROMMR(WinSendMsg(hbar, SBM_QUERYPOS, 0, 0)), 200);
  (void)WinSendMsg(h, LM_INSERTITEM, MPFROMSHORT(LIT_SORTASCENDING), MPFROMP("d"));
  // The list itself never scrolled sideways, so its next insertion returns the bar from 200 to 0,
  // even though the new item is no wider and the range stays the same.
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(hbar, SBM_QUERYPOS, 0, 0)), 0);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(hbar, SBM_QUERYRANGE, 0, 0)), hrange);
}

TEST_F(ListBoxTest, ListsBeyondSixteenBitsScaleTheirBar)
{
  HWND h = list();
  for (int i = 0; i < 40000; i++)
    (void)WinSendMsg(h, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP("x"));
  EXPECT_EQ(LONGFROMMR(WinSendMsg(h, LM_QUERYITEMCOUNT, 0, 0)), 40000u);
  (void)WinSendMsg(h, LM_SELECTITEM, MPFROMLONG(35000), MPFROMSHORT(TRUE));
  // The whole LONG is read here, since 35000 does not fit a signed SHORT. The item is scrolled in
  // as the lowest of ten rows, which makes the top 34991.
  EXPECT_EQ(LONGFROMMR(WinSendMsg(h, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), 0)), 35000u);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(h, LM_QUERYTOPINDEX, 0, 0)), 34991u);
  HWND bar = WinWindowFromID(h, FID_VERTSCROLL);
  // Scroll bar positions are 16-bit, so the 39990 possible steps are mapped onto 0 to 32767. The
  // slider at 32767 must therefore mean the last top, 39990, and not 32767.
  EXPECT_EQ(LONGFROMMR(WinSendMsg(bar, SBM_QUERYRANGE, 0, 0)), MAKEULONG(0, 32767));
  (void)WinSendMsg(h, WM_VSCROLL, MPFROMSHORT(FID_VERTSCROLL), MPFROM2SHORT(32767, SB_SLIDERPOSITION));
  EXPECT_EQ(LONGFROMMR(WinSendMsg(h, LM_QUERYTOPINDEX, 0, 0)), 39990u);
}

TEST_F(ListBoxTest, OwnerDrawnRowsAreMeasuredDrawnAndHighlightedOnlyWhenLeftToTheList)
{
  measureAnswer = MRFROM2SHORT(20, 600);
  // Captured by reference in both drawing callbacks, so that the test can switch their behaviour
  // later without setting them again.
  bool clearStates = false;
  drawItem = [&](OWNERITEM* oi) {
    (void)GpiCreateLogColorTable(oi->hps, 0, LCOLF_RGB, 0, 0, nullptr);
    (void)WinFillRect(oi->hps, &oi->rclItem, 0x00FF00);
    // Clearing both states tells the list that the owner has taken care of the highlighting;
    // otherwise the list inverts a selected row by itself.
    if (clearStates)
      oi->fsState = oi->fsStateOld = 0;
    return MRFROMLONG(TRUE);
  };
  HWND h = control(WC_LISTBOX, "", LS_OWNERDRAW | LS_HORZSCROLL | LS_NOADJUSTPOS, 10, 10, 150, 162, 64);
  for (int i = 0; i < 3; i++)
    (void)WinSendMsg(h, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP("owned"));
  (void)WinSendMsg(h, LM_SETITEMHANDLE, MPFROMSHORT(1), MPFROMLONG(77));
  Log log = heard();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log[0], "MEASUREITEM 64");
  // Three insertions and a changed handle still lead to a single drawing of the first row.
  EXPECT_EQ(std::count(log.begin(), log.end(), "DRAWITEM 0"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "DRAWITEM 3"), 0);
  // Rows are 20 high; the horizontal range is the widest measured width.
  HWND hbar = WinWindowFromID(h, FID_HORZSCROLL);
  ASSERT_NE(hbar, 0u);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(hbar, SBM_QUERYRANGE, 0, 0)), MAKEULONG(0, 600 - (150 - 2 - 16)));
  std::vector<uintptr_t> handles;
  drawItem = [&](OWNERITEM* oi) {
    handles.push_back(oi->hItem);
    (void)GpiCreateLogColorTable(oi->hps, 0, LCOLF_RGB, 0, 0, nullptr);
    (void)WinFillRect(oi->hps, &oi->rclItem, 0x00FF00);
    if (clearStates)
      oi->fsState = oi->fsStateOld = 0;
    return MRFROMLONG(TRUE);
  };
  // Rows are 20 high here, so y 136 falls into row 1, which spans 121 to 141; clickRow counts in
  // rows of 16 and would not fit.
  click(h, 20, 161 - 20 - 5);
  EXPECT_EQ(selection(h), std::vector<int>{1});
  EXPECT_NE(std::find(handles.begin(), handles.end(), uintptr_t(77)), handles.end());
  // The list inverts the row its owner left selected...
  EXPECT_EQ(pel(h, 100, 161 - 30), 0xFF00FF);
  // Inverting green 0x00FF00 gives the 0xFF00FF seen in row 1, while the unselected row 0 keeps
  // the owner's green.
  EXPECT_EQ(pel(h, 100, 161 - 10), 0x00FF00);
  // ...and leaves it alone when the owner cleared the states.
  clearStates = true;
  // Nothing in the list has changed, so the rows have to be invalidated for the callback to run
  // with the new setting.
  ASSERT_TRUE(WinInvalidateRect(h, nullptr, FALSE));
  pump();
  EXPECT_EQ(pel(h, 100, 161 - 30), 0x00FF00);
  // The cursor row keeps the list's focus frame.
  int dots = 0;
  // Runs along y 140, the topmost pel line of row 1. The owner filled the row with plain green and
  // no inversion takes place, so other colours there come from the focus frame.
  for (LONG x = 1; x < 130; x++)
    dots += pel(h, x, 161 - 21) != 0x00FF00 ? 1 : 0;
  EXPECT_GT(dots, 30);
}

TEST_F(ListBoxTest, PicturesOfRowsSelectionFocusAndDisabledLists)
{
  HWND h = list();
  fill(h, 3, "row ");
  pump();
  LONG back = WinQuerySysColor(HWND_DESKTOP, SYSCLR_ENTRYFIELD, 0);
  LONG hilite = WinQuerySysColor(HWND_DESKTOP, SYSCLR_HILITEBACKGROUND, 0);
  // Narrow strips at the left of rows 0 and 1, where the text is; the single pels at x 100 lie to
  // the right of it and show the row's background.
  RECTL row0{3, 161 - 16, 60, 161}, row1{3, 161 - 32, 60, 161 - 16};
  EXPECT_GT(pelsNear(h, row0, 0x000000), 5);
  EXPECT_EQ(pel(h, 100, 50), back);
  EXPECT_EQ(pel(h, 0, 50), 0x000000);
  (void)WinSendMsg(h, LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE));
  pump();
  EXPECT_EQ(pel(h, 100, 161 - 24), hilite);
  EXPECT_GT(pelsNear(h, row1, 0xFFFFFF, 0x20), 5);
  EXPECT_EQ(pel(h, 100, 161 - 8), back);
  ASSERT_TRUE(WinEnableWindow(h, FALSE));
  pump();
  EXPECT_EQ(pelsNear(h, row0, 0x000000), 0);
  EXPECT_GT(pelsNear(h, row0, WinQuerySysColor(HWND_DESKTOP, SYSCLR_MENUDISABLEDTEXT, 0)), 5);
}

TEST_F(ListBoxTest, OnlyWhatChangedIsDrawnAgain)
{
  HWND h = list();
  fill(h, 20);
  (void)WinSendMsg(h, LM_SELECTITEM, MPFROMSHORT(2), MPFROMSHORT(TRUE));
  // Everything pending must be painted first, or the update rectangle read later would still
  // include it.
  pump();
  RECTL r;
  EXPECT_FALSE(WinQueryUpdateRect(h, &r));
  // The rows that lost and gained the selection, and nothing below them.
  (void)WinSendMsg(h, LM_SELECTITEM, MPFROMSHORT(5), MPFROMSHORT(TRUE));
  ASSERT_TRUE(WinQueryUpdateRect(h, &r));
  // The update region is reported as one bounding rectangle, so it reaches from the top of row 2
  // to the bottom of row 5 and takes in the rows between.
  EXPECT_EQ(r.yTop, 161 - 16 * 2);
  EXPECT_EQ(r.yBottom, 161 - 16 * 6);
  pump();
  // A row of text changed: that row only.
  (void)WinSendMsg(h, LM_SETITEMTEXT, MPFROMSHORT(7), MPFROMP("seven"));
  ASSERT_TRUE(WinQueryUpdateRect(h, &r));
  EXPECT_EQ(r.yTop - r.yBottom, 16);
  pump();
  // Items added below the last row shown draw nothing.
  fill(h, 5);
  // Ten of the 20 items are shown, so the new ones start far below the window. The scroll bar is a
  // window of its own and does not count in the list's update rectangle.
  EXPECT_FALSE(WinQueryUpdateRect(h, &r));
}

// Thousands of items, so that they fill many chunks: against a plain
// vector, sorted insertion (ASCII case first, then bytes, equal texts in
// their order of insertion), handles and selections that follow their items
// while chunks split, texts set again and again, and deletions.
TEST_F(ListBoxTest, ManyItemsKeepTheirOrderHandlesAndSelectionsAcrossChunks)
{
  // What the list should hold for one item; the vector of these is changed in step with the list.
  struct Entry {
    std::string text;
    uintptr_t handle = 0;
    bool selected = false;
  };
  // The sort key: the text with ASCII letters in upper case, then the text itself to break ties.
  // Folding to upper case matters for "_", which sorts after "B" but would sort before "b". Bytes
  // outside a to z stay as they are.
  auto key = [](const std::string& t) {
    std::string upper = t;
    for (char& c : upper)
      c = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    return std::pair(upper, t);
  };
  // The fixed seed gives the same texts on every run. One to four pieces out of seven make at most
  // 2800 different texts, so 3000 insertions are certain to contain equal ones.
  std::mt19937 random(11);
  const char* pieces[] = {"a", "A", "b", "B", "_", "\xC3\xA9", "1"};
  auto randomText = [&] {
    std::string t;
    for (size_t n = 1 + random() % 4; n > 0; n--)
      t += pieces[random() % std::size(pieces)];
    return t;
  };
  for (SHORT order : {LIT_SORTASCENDING, LIT_SORTDESCENDING}) {
    SCOPED_TRACE(order == LIT_SORTASCENDING ? "ascending" : "descending");
    HWND h = list(LS_MULTIPLESEL, order == LIT_SORTASCENDING ? 70 : 71);
    std::vector<Entry> model;
    // A failed ASSERT leaves only this lambda and not the test, so later steps still run after a
    // mismatch.
    auto insert = [&](int count) {
      for (int i = 0; i < count; i++) {
        const std::string t = randomText();
        // After the equal texts.
        auto at = order == LIT_SORTASCENDING
                      ? std::upper_bound(model.begin(), model.end(), t,
                                         [&](const std::string& a, const Entry& b) { return key(a) < key(b.text); })
                      : std::upper_bound(model.begin(), model.end(), t,
                                         [&](const std::string& a, const Entry& b) { return key(b.text) < key(a); });
        // The index the list must answer with. upper_bound gives the place behind all equal texts,
        // which is what keeps those in their order of insertion.
        const long expected = long(at - model.begin());
        model.insert(at, Entry{t});
        ASSERT_EQ(long(SHORT(SHORT1FROMMR(WinSendMsg(h, LM_INSERTITEM, MPFROMSHORT(order), MPFROMP(t.c_str()))))),
                  expected)
            << t;
      }
    };
    auto check = [&] {
      ASSERT_EQ(LONGFROMMR(WinSendMsg(h, LM_QUERYITEMCOUNT, 0, 0)), model.size());
      std::vector<int> chosen;
      for (size_t i = 0; i < model.size(); i++) {
        ASSERT_EQ(itemText(h, int(i)), model[i].text) << i;
        ASSERT_EQ(uintptr_t(WinSendMsg(h, LM_QUERYITEMHANDLE, MPFROMSHORT(i), 0)), model[i].handle) << i;
        if (model[i].selected)
          chosen.push_back(int(i));
      }
      EXPECT_EQ(selection(h), chosen);
    };
    insert(1500);
    for (size_t i = 0; i < model.size(); i++) {
      // Handles differ even where texts are equal, so two swapped equal items are noticed. Items
      // inserted later keep the handle 0.
      model[i].handle = 1000 + i;
      (void)WinSendMsg(h, LM_SETITEMHANDLE, MPFROMSHORT(i), MPARAM(model[i].handle));
      if (i % 7 == 0) {
        model[i].selected = true;
        (void)WinSendMsg(h, LM_SELECTITEM, MPFROMSHORT(i), MPFROMSHORT(TRUE));
      }
    }
    // These insertions land between the marked items and shift their indexes, so handles and
    // selections must move along with the items.
    insert(1500);
    check();
    // One text set again and again, then texts of every item.
    for (int n = 0; n < 300; n++) {
      // A new text leaves the item where it is, in the model as in the list. From here on the
      // model is no longer sorted, so insert() must not be called again: upper_bound needs an
      // ordered range.
      model[40].text = "set again " + std::to_string(n) + std::string(30, 'x');
      ASSERT_TRUE(LONGFROMMR(WinSendMsg(h, LM_SETITEMTEXT, MPFROMSHORT(40), MPFROMP(model[40].text.c_str()))));
    }
    for (size_t i = 0; i < model.size(); i += 3) {
      model[i].text = "text " + std::to_string(i);
      (void)WinSendMsg(h, LM_SETITEMTEXT, MPFROMSHORT(i), MPFROMP(model[i].text.c_str()));
    }
    // Going from the end keeps the indexes still to be visited valid in both the model and the
    // list. One item in four stays, 750 of 3000.
    for (size_t i = model.size(); i-- > 0;)
      if (i % 4 != 1) {
        model.erase(model.begin() + long(i));
        (void)WinSendMsg(h, LM_DELETEITEM, MPFROMSHORT(i), 0);
      }
    check();
  }
}

}  // namespace
