/*
 * Drives an entry field control with keys, mouse events and messages, and checks its text,
 * selection, owner notifications, clipboard and painted pels. The fixture creates a field, reads
 * its state through messages, and reads or fills the clipboard. Offsets in selections and text
 * lengths are in bytes of UTF-8, while the text limit counts characters, so many tests use
 * characters of two to four bytes. Most tests set the focus first, since typed keys go to the
 * focus window, and pump the queue where drawing has to be finished before it is examined.
 */
#include <gtest/gtest.h>

#include <utility>

#include "ControlFixture.h"

using namespace controltest;
using Log = std::vector<std::string>;

namespace {

// Ж is two bytes, 中 three, 😀 four.
const std::string Mixed = "a\xD0\x96\xE4\xB8\xAD\xF0\x9F\x98\x80"
                          "b";

class EntryFieldTest : public ControlTest
{
protected:
  // Pumps after creation so that a test starts with a settled field. The height is 24 pels, which
  // is why the mouse tests press at y = 12.
  HWND field(ULONG style = ES_MARGIN | ES_AUTOSCROLL, PCSZ text = "", ULONG id = 50, LONG cx = 200)
  {
    HWND h = control(WC_ENTRYFIELD, text, style, 10, 10, cx, 24, id);
    pump();
    return h;
  }
  static std::string text(HWND h)
  {
    // Text beyond 511 bytes would be cut here, so the test of a full field compares lengths
    // instead.
    char buf[512];
    (void)WinQueryWindowText(h, sizeof buf, buf);
    return buf;
  }
  static std::pair<int, int> sel(HWND h)
  {
    // One result carries both ends, the start in the low half and the end in the high half. The
    // start is the smaller one whichever way the selection was made.
    MRESULT r = WinSendMsg(h, EM_QUERYSEL, 0, 0);
    return {SHORT1FROMMR(r), SHORT2FROMMR(r)};
  }
  static void setSel(HWND h, int a, int b) { (void)WinSendMsg(h, EM_SETSEL, MPFROM2SHORT(a, b), 0); }
  // Returns void because the ASSERT macros leave the function on failure.
  static void setClipboard(const char* s)
  {
    HAB hab = WinQueryAnchorBlock(HWND_DESKTOP);
    ASSERT_TRUE(WinOpenClipbrd(hab));
    ASSERT_TRUE(WinEmptyClipbrd(hab));
    ASSERT_TRUE(WinSetClipbrdData(hab, reinterpret_cast<uintptr_t>(s), CF_TEXT, CFI_POINTER));
    ASSERT_TRUE(WinCloseClipbrd(hab));
  }
  static std::string clipboardText()
  {
    HAB hab = WinQueryAnchorBlock(HWND_DESKTOP);
    // EXPECT and not ASSERT, since the function returns a string and the clipboard has to be
    // closed again below.
    EXPECT_TRUE(WinOpenClipbrd(hab));
    const char* p = reinterpret_cast<const char*>(WinQueryClipbrdData(hab, CF_TEXT));
    // The text is copied into r before the clipboard is closed, because the pointer belongs to the
    // clipboard. No text in it gives an empty string.
    std::string r = p != nullptr ? p : "";
    EXPECT_TRUE(WinCloseClipbrd(hab));
    return r;
  }
};

TEST_F(EntryFieldTest, TypingAndProgramChangesNotifyTheOwnerAndOtherKeysPassOn)
{
  HWND e = field();
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, e));
  // Log entries are the control's id and the notification code: 1 for gaining the focus, 2 for
  // losing it, 4 for a change of text. Each check covers what was heard since the one before.
  EXPECT_EQ(heard(), (Log{"CONTROL 50 1"}));
  type("ab");
  EXPECT_EQ(text(e), "ab");
  EXPECT_EQ(heard(), (Log{"CONTROL 50 4", "CONTROL 50 4"}));
  EXPECT_TRUE(LONGFROMMR(WinSendMsg(e, EM_QUERYCHANGED, 0, 0)));
  // The second query is false because the first one reset the change mark.
  EXPECT_FALSE(LONGFROMMR(WinSendMsg(e, EM_QUERYCHANGED, 0, 0)));
  ASSERT_TRUE(WinSetWindowText(e, "hello"));
  EXPECT_EQ(heard(), (Log{"CONTROL 50 4"}));
  EXPECT_TRUE(LONGFROMMR(WinSendMsg(e, EM_QUERYCHANGED, 0, 0)));
  EXPECT_EQ(WinQueryWindowTextLength(e), 5);
  for (ULONG vk : {VK_TAB, VK_NEWLINE, VK_ESC, VK_UP, VK_DOWN})
    key(vk);
  // Keys a one-line field has no use for go on to the owner as their virtual key codes, in the
  // order pressed; a dialog depends on this for Tab, Enter and Esc.
  EXPECT_EQ(heard(), (Log{"CHAR 6", "CHAR 8", "CHAR 15", "CHAR 22", "CHAR 24"}));
  // Keys that only move change nothing.
  key(VK_END);
  // End put the caret at 5, so Shift+Home selects from there back to 0.
  key(VK_HOME, KC_SHIFT);
  EXPECT_EQ(sel(e), std::make_pair(0, 5));
  EXPECT_EQ(heard(), Log{});
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, top));
  EXPECT_EQ(heard(), (Log{"CONTROL 50 2"}));
  EXPECT_EQ(LONGFROMMR(WinSendMsg(e, WM_QUERYDLGCODE, 0, 0)), ULONG(DLGC_ENTRYFIELD));
}

TEST_F(EntryFieldTest, EveryStepEditAndSelectionIsByWholeCharacters)
{
  HWND e = field(ES_MARGIN | ES_AUTOSCROLL, Mixed.c_str());
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, e));
  std::vector<int> rights;
  for (int i = 0; i < 6; i++) {
    key(VK_RIGHT);
    rights.push_back(sel(e).second);
  }
  // The characters take 1, 2, 3, 4 and 1 bytes, so the caret stops at 1, 3, 6, 10 and 11. The
  // sixth press finds the end and stays.
  EXPECT_EQ(rights, (std::vector<int>{1, 3, 6, 10, 11, 11}));
  std::vector<int> lefts;
  for (int i = 0; i < 6; i++) {
    key(VK_LEFT, KC_SHIFT);
    lefts.push_back(sel(e).first);
  }
  // With Shift held the anchor stays at 11 while the moving end goes back through the same stops,
  // and the last press stays at 0.
  EXPECT_EQ(lefts, (std::vector<int>{10, 6, 3, 1, 0, 0}));
  EXPECT_EQ(sel(e), std::make_pair(0, 11));
  // Offsets inside a character fall back to its start.
  struct Case {
    int from, to;
    std::pair<int, int> sel;
  } cases[] = {{2, 8, {1, 6}}, {4, 5, {3, 3}}, {7, 99, {6, 11}}, {11, 0, {0, 11}}};
  // From 2 to 8, for example, 2 lies inside the character at 1 to 3 and 8 inside the one at 6 to
  // 10, which gives 1 and 6. 99 is cut to the length 11, and reversed ends are put in order.
  for (const Case& c : cases) {
    setSel(e, c.from, c.to);
    EXPECT_EQ(sel(e), c.sel) << c.from << "-" << c.to;
  }
  // Backspace and Delete take one character each.
  setSel(e, 6, 6);
  // The caret at 6 follows the three-byte character, which goes whole. That leaves the caret at 3,
  // where Delete takes the four-byte one.
  key(VK_BACKSPACE);
  EXPECT_EQ(text(e), "a\xD0\x96\xF0\x9F\x98\x80"
                     "b");
  key(VK_DELETE);
  EXPECT_EQ(text(e), "a\xD0\x96"
                     "b");
  // A character beyond the first plane can be typed.
  type("\xF0\x9F\x98\x80");
  EXPECT_EQ(text(e), "a\xD0\x96\xF0\x9F\x98\x80"
                     "b");
  // The limit counts characters and cuts between them.
  ASSERT_TRUE(WinSetWindowText(e, ""));
  (void)WinSendMsg(e, EM_SETTEXTLIMIT, MPFROMSHORT(3), 0);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(e, EM_QUERYTEXTLIMIT, 0, 0)), 3u);
  type(Mixed);
  // Three characters are one, two and three bytes long, six in all; the other two are refused.
  EXPECT_EQ(text(e), Mixed.substr(0, 6));
  setClipboard(Mixed.c_str());
  setSel(e, 1, 3);
  EXPECT_TRUE(LONGFROMMR(WinSendMsg(e, EM_PASTE, 0, 0)));
  // Replacing the selected second character leaves two of the three allowed, so a single "a" of
  // the pasted text fits.
  EXPECT_EQ(text(e), "aa\xE4\xB8\xAD");
  // A short buffer gets whole characters only.
  char small[3];
  EXPECT_EQ(WinQueryWindowText(e, sizeof small, small), 2);
  EXPECT_EQ(std::string(small), "aa");
  char four[4];
  // Beside the terminator there is room for three bytes. "aa" takes two, and the next character
  // needs three, so it is left out whole.
  EXPECT_EQ(WinQueryWindowText(e, sizeof four, four), 2);
}

TEST_F(EntryFieldTest, WordsHomeEndAndTheInsertMode)
{
  HWND e = field(ES_MARGIN | ES_AUTOSCROLL, "one two, \xD0\xB4\xD0\xB2\xD0\xB0 end");
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, e));
  std::vector<int> words;
  for (int i = 0; i < 6; i++) {
    key(VK_RIGHT, KC_CTRL);
    words.push_back(sel(e).second);
  }
  // The words start at 0, 4, 9 and 16, and the comma at 7 is a stop of its own. The third word has
  // three letters but six bytes, from 9 to 15.
  EXPECT_EQ(words, (std::vector<int>{4, 7, 9, 16, 19, 19}));
  words.clear();
  for (int i = 0; i < 3; i++) {
    key(VK_LEFT, KC_CTRL | KC_SHIFT);
    words.push_back(sel(e).first);
  }
  EXPECT_EQ(words, (std::vector<int>{16, 9, 7}));
  EXPECT_EQ(sel(e), std::make_pair(7, 19));
  key(VK_HOME);
  EXPECT_EQ(sel(e), std::make_pair(0, 0));
  key(VK_END, KC_SHIFT);
  EXPECT_EQ(sel(e), std::make_pair(0, 19));
  // Overwriting replaces the character under the caret, or adds at the end.
  ASSERT_TRUE(WinSetWindowText(e, "ab\xE4\xB8\xAD"));
  EXPECT_TRUE(LONGFROMMR(WinSendMsg(e, EM_SETINSERTMODE, MPFROMSHORT(FALSE), 0)));
  setSel(e, 1, 1);
  type("XYZ");
  // X and Y replace "b" and the three-byte character, one for one. Z finds the end of the text and
  // is added.
  EXPECT_EQ(text(e), "aXYZ");
  // Switches back to inserting; otherwise the "-" typed at the start would replace the "a".
  key(VK_INSERT);
  key(VK_HOME);
  type("-");
  EXPECT_EQ(text(e), "-aXYZ");
  // Ctrl+Backspace takes the word before the caret.
  key(VK_END);
  key(VK_BACKSPACE, KC_CTRL);
  // The "-" survives because punctuation does not belong to the word after it.
  EXPECT_EQ(text(e), "-");
}

TEST_F(EntryFieldTest, ReadOnlyFieldsMoveAndCopyButChangeNothing)
{
  HWND e = field(ES_MARGIN | ES_READONLY, "fixed");
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, e));
  (void)heard();
  type("x");
  key(VK_BACKSPACE);
  key(VK_DELETE);
  // With something selected, the refusals below come from the field being read-only and not from
  // an empty selection.
  setSel(e, 1, 3);
  EXPECT_FALSE(LONGFROMMR(WinSendMsg(e, EM_CUT, 0, 0)));
  EXPECT_FALSE(LONGFROMMR(WinSendMsg(e, EM_CLEAR, 0, 0)));
  EXPECT_FALSE(LONGFROMMR(WinSendMsg(e, EM_PASTE, 0, 0)));
  EXPECT_EQ(text(e), "fixed");
  // No change may be reported either. The focus notification was taken out of the log before the
  // keys were pressed.
  EXPECT_EQ(heard(), Log{});
  EXPECT_TRUE(LONGFROMMR(WinSendMsg(e, EM_COPY, 0, 0)));
  EXPECT_EQ(clipboardText(), "ix");
  EXPECT_TRUE(LONGFROMMR(WinSendMsg(e, EM_SETREADONLY, MPFROMSHORT(FALSE), 0)));
  EXPECT_FALSE(LONGFROMMR(WinSendMsg(e, EM_QUERYREADONLY, 0, 0)));
  type("!");
  // The selection from 1 to 3 outlived the refused edits and the copy, so the first key allowed
  // replaces "ix".
  EXPECT_EQ(text(e), "f!ed");
}

TEST_F(EntryFieldTest, ClipboardKeysAndMessagesCutCopyAndPasteOneLine)
{
  HWND e = field(ES_MARGIN | ES_AUTOSCROLL, "copy me");
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, e));
  setSel(e, 0, 4);
  // Shift+Delete cuts and Shift+Insert pastes; further down Ctrl with c, x and v does the same
  // work as character keys.
  key(VK_DELETE, KC_SHIFT);
  EXPECT_EQ(text(e), " me");
  EXPECT_EQ(clipboardText(), "copy");
  key(VK_END);
  key(VK_INSERT, KC_SHIFT);
  EXPECT_EQ(text(e), " mecopy");
  setSel(e, 1, 3);
  key(0, KC_CTRL, 'c');
  EXPECT_EQ(clipboardText(), "me");
  key(0, KC_CTRL, 'x');
  EXPECT_EQ(text(e), " copy");
  key(VK_HOME);
  key(0, KC_CTRL, 'v');
  EXPECT_EQ(text(e), "me copy");
  // Only the first line, without control characters, goes in.
  setClipboard("one\ttwo\nthree");
  EXPECT_TRUE(LONGFROMMR(WinSendMsg(e, EM_PASTE, 0, 0)));
  // The caret stood at 2 after the paste of "me". The tab is dropped and the line break ends the
  // text, so "onetwo" goes in there.
  EXPECT_EQ(text(e), "meonetwo copy");
  // A password never reaches the clipboard.
  HWND pw = field(ES_MARGIN | ES_UNREADABLE, "secret", 51);
  setSel(pw, 0, 6);
  EXPECT_FALSE(LONGFROMMR(WinSendMsg(pw, EM_COPY, 0, 0)));
  EXPECT_FALSE(LONGFROMMR(WinSendMsg(pw, EM_CUT, 0, 0)));
  EXPECT_EQ(text(pw), "secret");
  // Still the text set earlier, with its tab and line break, so the refused copy and cut did not
  // even empty the clipboard.
  EXPECT_EQ(clipboardText(), "one\ttwo\nthree");
}

TEST_F(EntryFieldTest, TheMouseSelectsByDraggingShiftAndDoubleClick)
{
  HWND e = field(ES_MARGIN, "alpha beta gamma");
  // The focus starts elsewhere so that the press itself has to bring it to the field.
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, top));
  mouse(LXIN_BUTTONDOWN, e, 1, 12);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), e);
  EXPECT_EQ(sel(e), std::make_pair(0, 0));
  mouse(LXIN_MOTION, e, 199, 12);
  mouse(LXIN_BUTTONUP, e, 199, 12);
  // Dragging to x = 199, past the end of the text, selects all 16 characters.
  EXPECT_EQ(sel(e), std::make_pair(0, 16));
  // The caret follows a click; Shift extends from the anchor.
  CURSORINFO before{};
  mouse(LXIN_BUTTONDOWN, e, 4, 12);
  mouse(LXIN_BUTTONUP, e, 4, 12);
  ASSERT_TRUE(WinQueryCursorInfo(HWND_DESKTOP, &before));
  EXPECT_EQ(before.hwnd, e);
  // Shift is pressed as an input event of its own and stays down over the click, because the mouse
  // events carry no Shift here. It is released before the selection is checked.
  LXINPUT shiftDown{LXIN_KEY, top, 0, 0, 0, FALSE, KC_SHIFT, VK_SHIFT, 0, 0, 0};
  ASSERT_TRUE(LxInjectInput(&shiftDown));
  mouse(LXIN_BUTTONDOWN, e, 199, 12);
  mouse(LXIN_BUTTONUP, e, 199, 12);
  release(VK_SHIFT);
  EXPECT_EQ(sel(e), std::make_pair(0, 16));
  CURSORINFO after{};
  ASSERT_TRUE(WinQueryCursorInfo(HWND_DESKTOP, &after));
  EXPECT_GT(after.x, before.x + 50);
  // A double click on "beta" selects it.
  RECTL probe{0, 0, 1000, 100};
  HPS hps = WinGetPS(e);
  (void)WinDrawText(hps, -1, "alpha be", &probe, 0, 0, DT_QUERYEXTENT);
  (void)WinReleasePS(hps);
  // DT_QUERYEXTENT measures without drawing, so the width of "alpha be" plus 3 lands inside "beta"
  // whatever the font. The word runs from 6 to 10.
  doubleClick(e, 3 + probe.xRight - probe.xLeft, 12);
  EXPECT_EQ(sel(e), std::make_pair(6, 10));
}

TEST_F(EntryFieldTest, LongTextScrollsToTheCaretAndFirstCharCanBeSet)
{
  std::string longText(60, 'w');
  HWND e = field(ES_MARGIN | ES_AUTOSCROLL, longText.c_str(), 50, 80);
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, e));
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(e, EM_QUERYFIRSTCHAR, 0, 0)), 0);
  key(VK_END);
  int first = SHORT1FROMMR(WinSendMsg(e, EM_QUERYFIRSTCHAR, 0, 0));
  // Of 60 wide letters fewer than 20 may fit in 80 pels, so the first one shown lies beyond 40.
  EXPECT_GT(first, 40);
  CURSORINFO c{};
  ASSERT_TRUE(WinQueryCursorInfo(HWND_DESKTOP, &c));
  EXPECT_GT(c.x, 50);
  // The caret must stand inside the field, near its right edge, and not at its place in the
  // unscrolled text.
  EXPECT_LT(c.x, 80);
  key(VK_HOME);
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(e, EM_QUERYFIRSTCHAR, 0, 0)), 0);
  (void)WinSendMsg(e, EM_SETFIRSTCHAR, MPFROMSHORT(10), 0);
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(e, EM_QUERYFIRSTCHAR, 0, 0)), 10);
}

TEST_F(EntryFieldTest, AlignmentPutsShortTextLeftCentredOrRight)
{
  struct Case {
    ULONG style;
    // Ranges and not exact places, since the width of "ab" depends on the font. In a field 200
    // wide they lie at the left edge, around the middle and at the right edge.
    LONG minX, maxX;  // where the caret stands at the end of "ab"
  } cases[] = {{ES_LEFT, 3, 30}, {ES_CENTER, 95, 125}, {ES_RIGHT, 180, 198}};
  for (const Case& c : cases) {
    HWND e = field(ES_MARGIN | c.style, "ab");
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, e));
    key(VK_END);
    CURSORINFO ci{};
    ASSERT_TRUE(WinQueryCursorInfo(HWND_DESKTOP, &ci));
    EXPECT_GE(ci.x, c.minX) << c.style;
    EXPECT_LE(ci.x, c.maxX) << c.style;
    ASSERT_TRUE(WinDestroyWindow(e));
  }
}

TEST_F(EntryFieldTest, PicturesOfTextSelectionPasswordsAndDisabledFields)
{
  HWND e = field(ES_MARGIN, "Text");
  RECTL text{4, 4, 60, 20};
  LONG back = WinQuerySysColor(HWND_DESKTOP, SYSCLR_ENTRYFIELD, 0);
  LONG hilite = WinQuerySysColor(HWND_DESKTOP, SYSCLR_HILITEBACKGROUND, 0);
  EXPECT_GT(pelsNear(e, text, 0x000000), 10);
  EXPECT_EQ(pel(e, 150, 12), back);
  // With a tolerance of 0 the exact highlight colour must be absent now, so the count after
  // selecting can come only from the selection.
  EXPECT_EQ(pelsNear(e, text, hilite, 0), 0);
  setSel(e, 0, 4);
  pump();
  EXPECT_GT(pelsNear(e, text, hilite, 0), 50);
  // A password shows the same marks for any text of its length.
  HWND p1 = control(WC_ENTRYFIELD, "abcd", ES_MARGIN | ES_UNREADABLE, 10, 50, 200, 24, 52);
  HWND p2 = control(WC_ENTRYFIELD, "WXYZ", ES_MARGIN | ES_UNREADABLE, 10, 80, 200, 24, 53);
  pump();
  int differ = 0, ink = 0;
  for (LONG x = 0; x < 80; x++)
    for (LONG y = 0; y < 24; y++) {
      differ += pel(p1, x, y) != pel(p2, x, y) ? 1 : 0;
      ink += pel(p1, x, y) == 0x000000 ? 1 : 0;
    }
  EXPECT_EQ(differ, 0);
  // Two empty fields would also be equal, so some ink is required.
  EXPECT_GT(ink, 5);
  // Disabled: the text greys; presentation colours are inherited.
  ULONG blue = 0x0000FF;
  ASSERT_TRUE(WinSetPresParam(top, PP_FOREGROUNDCOLOR, sizeof blue, &blue));
  pump();
  // Takes the selection off the word, so that its letters appear in the foreground colour counted
  // next.
  setSel(e, 0, 0);
  pump();
  EXPECT_GT(pelsNear(e, text, 0x0000FF), 10);
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, e));
  CURSORINFO ci{};
  ASSERT_TRUE(WinQueryCursorInfo(HWND_DESKTOP, &ci));
  EXPECT_EQ(ci.hwnd, e);
  ASSERT_TRUE(WinEnableWindow(e, FALSE));
  pump();
  // Disabled, it keeps the focus but shows no caret.
  ci = CURSORINFO{};
  // Either no window has a caret or another one has it; both count as this field showing none.
  EXPECT_TRUE(!WinQueryCursorInfo(HWND_DESKTOP, &ci) || ci.hwnd != e);
  // The disabled colour wins over the inherited blue, so no blue may remain.
  EXPECT_EQ(pelsNear(e, text, 0x0000FF), 0);
  EXPECT_GT(pelsNear(e, text, WinQuerySysColor(HWND_DESKTOP, SYSCLR_MENUDISABLEDTEXT, 0)), 10);
}

TEST_F(EntryFieldTest, MovingTheCaretDrawsNothingAndSelectingDrawsTheSpan)
{
  HWND e = field(ES_MARGIN, "one two three four");
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, e));
  pump();
  RECTL r;
  // Keys are sent straight to the field and not through the queue, so no painting happens in
  // between and the update rectangle can still be read.
  auto send = [&](ULONG vk, ULONG flags) {
    (void)WinSendMsg(e, WM_CHAR, MPFROMSH2CH(USHORT(KC_VIRTUALKEY | flags), 1, 0), MPFROM2SHORT(0, vk));
  };
  send(VK_RIGHT, 0);
  send(VK_END, 0);
  EXPECT_FALSE(WinQueryUpdateRect(e, &r));
  send(VK_HOME, 0);
  send(VK_RIGHT, KC_SHIFT);
  ASSERT_TRUE(WinQueryUpdateRect(e, &r));
  RECTL probe{0, 0, 1000, 100};
  HPS hps = WinGetPS(e);
  (void)WinDrawText(hps, -1, "o", &probe, 0, 0, DT_QUERYEXTENT);
  (void)WinReleasePS(hps);
  // Only the "o" was selected, so the area to redraw may be no wider than that letter and a few
  // pels.
  EXPECT_LE(r.xRight - r.xLeft, probe.xRight - probe.xLeft + 4);
  pump();
  // Typing at the end draws from the new character on.
  send(VK_END, 0);
  pump();
  RECTL all{0, 0, 1000, 100};
  hps = WinGetPS(e);
  (void)WinDrawText(hps, -1, "one two three four", &all, 0, 0, DT_QUERYEXTENT);
  (void)WinReleasePS(hps);
  (void)WinSendMsg(e, WM_CHAR, MPFROMSH2CH(KC_CHAR, 1, 0), MPFROM2SHORT('!', 0));
  EXPECT_EQ(text(e), "one two three four!");
  ASSERT_TRUE(WinQueryUpdateRect(e, &r));
  // The left edge of the area lies at or beyond the width of the old text, so the letters already
  // there are not drawn again.
  EXPECT_GE(r.xLeft, all.xRight - all.xLeft);
}

TEST_F(EntryFieldTest, TheFontComesFromTheInheritedPresentationParameters)
{
  HWND e = control(WC_ENTRYFIELD, "HHHH", 0, 10, 10, 200, 60, 50);
  pump();
  // Counts the rows of pels that hold any dark ink, a measure of letter height that does not
  // depend on the font's exact shapes. A row is left at its first dark pel.
  auto inkRows = [&] {
    int rows = 0;
    for (LONG y = 0; y < 60; y++) {
      bool ink = false;
      for (LONG x = 0; x < 200 && !ink; x++)
        ink = pelsNear(e, RECTL{x, y, x + 1, y + 1}, 0x000000, 0x60) > 0;
      rows += ink ? 1 : 0;
    }
    return rows;
  };
  int small = inkRows();
  const char font[] = "28.Helv";
  // Set on the parent and not on the field, so the larger letters show that the font is inherited.
  ASSERT_TRUE(WinSetPresParam(top, PP_FONTNAMESIZE, sizeof font, const_cast<char*>(font)));
  pump();
  EXPECT_GT(small, 4);
  EXPECT_GT(inkRows(), 2 * small);
}

TEST_F(EntryFieldTest, AFullFieldOfTheDefaultLimitEditsAndScrolls)
{
  // 32000 characters of two and three bytes, pasted at once.
  std::string full;
  for (int i = 0; i < 32000; i++)
    full += i % 2 == 0 ? "\xD0\x96" : "\xE4\xB8\xAD";
  HWND e = field(ES_MARGIN | ES_AUTOSCROLL, "", 50, 120);
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, e));
  setClipboard(full.c_str());
  EXPECT_TRUE(LONGFROMMR(WinSendMsg(e, EM_PASTE, 0, 0)));
  // 16000 characters of two bytes and 16000 of three make 80000 bytes: the length is in bytes
  // while the limit is in characters.
  EXPECT_EQ(WinQueryWindowTextLength(e), LONG(full.size()));
  EXPECT_GT(SHORT1FROMMR(WinSendMsg(e, EM_QUERYFIRSTCHAR, 0, 0)), 30000);
  // At the limit nothing more goes in, and the owner hears of the overflow.
  (void)heard();
  type("x");
  EXPECT_EQ(heard(), (Log{"CONTROL 50 " + std::to_string(EN_OVERFLOW)}));
  key(VK_HOME);
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(e, EM_QUERYFIRSTCHAR, 0, 0)), 0);
  mouse(LXIN_BUTTONDOWN, e, 60, 12);
  // The field is 120 wide, so this point is 40 pels beyond its right edge and the drag goes on
  // outside it.
  mouse(LXIN_MOTION, e, 119 + 40, 12);
  mouse(LXIN_BUTTONUP, e, 119 + 40, 12);
  std::pair<int, int> s = sel(e);
  // Each pair of characters takes 5 bytes, so they start at multiples of 5 and 2 after them. Any
  // other remainder would mean a selection starting inside a character.
  EXPECT_EQ(s.first % 5 == 0 || s.first % 5 == 2, true);
  EXPECT_GT(s.second, s.first);
  key(VK_END, KC_SHIFT);
  key(VK_DELETE);
  // Shift+End stretches the selection from its start to the end of the text, so deleting it leaves
  // just the bytes before that start.
  EXPECT_EQ(WinQueryWindowTextLength(e), s.first);
}

}  // namespace
