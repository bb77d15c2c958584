#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/PmFixture.h"
#include "os2/lxtest.h"

using namespace support;

namespace {

// What the MLE's owner hears: its notification codes and the keys passed on.
std::vector<USHORT> codes;
std::vector<USHORT> keysPassed;

MRESULT OwnerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  if (msg == WM_CONTROL) {
    codes.push_back(SHORT2FROMMP(mp1));
    return 0;
  }
  if (msg == WM_CHAR) {
    keysPassed.push_back(SHORT2FROMMP(mp2));
    return MRFROMLONG(TRUE);
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class MleTest : public PmTest
{
protected:
  HWND top = 0;
  HWND mle = 0;

  void SetUp() override
  {
    PmTest::SetUp();
    ASSERT_TRUE(WinRegisterClass(hab, "MleOwner", OwnerProc, 0, 0));
    top = WinCreateWindow(HWND_DESKTOP, "MleOwner", "", WS_VISIBLE, 0, 0, 300, 200, 0, HWND_TOP, 1, nullptr, nullptr);
    ASSERT_NE(top, 0u);
    codes.clear();
    keysPassed.clear();
  }

  void TearDown() override
  {
    EXPECT_TRUE(WinDestroyWindow(top));
    PmTest::TearDown();
  }

  HWND create(ULONG style, LONG cx = 200, LONG cy = 100)
  {
    mle = WinCreateWindow(top, WC_MLE, "", WS_VISIBLE | style, 10, 10, cx, cy, top, HWND_TOP, 42, nullptr, nullptr);
    EXPECT_NE(mle, 0u);
    return mle;
  }

  LONG send(ULONG msg, MPARAM mp1 = 0, MPARAM mp2 = 0) { return LONG(LONGFROMMR(WinSendMsg(mle, msg, mp1, mp2))); }

  std::string text()
  {
    char buf[512];
    LONG n = WinQueryWindowText(mle, sizeof buf, buf);
    return std::string(buf, size_t(n));
  }

  LONG changes()
  {
    LONG n = 0;
    for (USHORT c : codes)
      n += c == MLN_CHANGE;
    codes.clear();
    return n;
  }

  // Types keys as the display would give them, then handles them.
  void key(ULONG vk, ULONG codePoint = 0, ULONG flags = 0)
  {
    LXINPUT in{LXIN_KEY, top, 0, 0, 0, FALSE, flags, vk, 0, codePoint, 0};
    ASSERT_TRUE(LxInjectInput(&in));
    pump();
  }
  void type(const std::u32string& s)
  {
    for (char32_t c : s)
      key(0, c);
  }

  std::string clipboard()
  {
    EXPECT_TRUE(WinOpenClipbrd(hab));
    uintptr_t p = WinQueryClipbrdData(hab, CF_TEXT);
    std::string r = p != 0 ? reinterpret_cast<const char*>(p) : "<none>";
    EXPECT_TRUE(WinCloseClipbrd(hab));
    return r;
  }
};

TEST_F(MleTest, InsertReplacesTheSelectionAtWholeCharacters)
{
  create(MLS_BORDER);
  // The program's window word stays its own.
  int mine = 0;
  ASSERT_TRUE(WinSetWindowPtr(mle, QWL_USER, &mine));
  // "héllo wörld": 11 characters in 13 bytes; offsets count bytes.
  EXPECT_EQ(send(MLM_INSERT, MPFROMP("h\xC3\xA9llo w\xC3\xB6rld")), 13);
  EXPECT_EQ(send(MLM_QUERYTEXTLENGTH), 13);
  EXPECT_EQ(send(MLM_QUERYSEL, MPFROMSHORT(MLFQS_CURSORSEL)), 13);
  // An offset inside a character is the start of that character.
  ASSERT_TRUE(send(MLM_SETSEL, MPFROMLONG(2), MPFROMLONG(2)));
  EXPECT_EQ(send(MLM_QUERYSEL, MPFROMSHORT(MLFQS_CURSORSEL)), 1);
  ASSERT_TRUE(send(MLM_SETSEL, MPFROMLONG(6), MPFROMLONG(1)));
  EXPECT_EQ(send(MLM_QUERYSEL, MPFROMSHORT(MLFQS_MINSEL)), 1);
  EXPECT_EQ(send(MLM_QUERYSEL, MPFROMSHORT(MLFQS_MAXSEL)), 6);
  EXPECT_EQ(send(MLM_QUERYSEL, MPFROMSHORT(MLFQS_CURSORSEL)), 1);
  EXPECT_EQ(send(MLM_INSERT, MPFROMP("\xE2\x82\xAC")), 3);  // the euro sign over "éllo"
  EXPECT_EQ(text(), "h\xE2\x82\xAC w\xC3\xB6rld");
  EXPECT_EQ(send(MLM_QUERYSEL, MPFROMSHORT(MLFQS_CURSORSEL)), 4);
  EXPECT_EQ(send(MLM_DELETE, MPFROMLONG(5), MPFROMLONG(100)), 6);
  EXPECT_EQ(text(), "h\xE2\x82\xAC ");
  // Each edit is one change; a selection is none. Bytes that are not UTF-8
  // come in as U+FFFD, one character each.
  EXPECT_EQ(changes(), 3);
  EXPECT_TRUE(WinSetWindowText(mle, "a\xFF"
                                    "b"));
  EXPECT_EQ(send(MLM_QUERYTEXTLENGTH), 5);
  EXPECT_EQ(text(), "a\xEF\xBF\xBD"
                    "b");
  EXPECT_EQ(changes(), 1);
  EXPECT_TRUE(send(MLM_QUERYCHANGED));
  EXPECT_TRUE(send(MLM_SETCHANGED, MPFROMSHORT(FALSE)));
  EXPECT_FALSE(send(MLM_QUERYCHANGED));
  EXPECT_EQ(WinQueryWindowPtr(mle, QWL_USER), &mine);
}

TEST_F(MleTest, LineAndOffsetQueriesAgreeOnUtf8Text)
{
  create(0);
  ASSERT_TRUE(WinSetWindowText(mle, "a\xC3\xB1"
                                    "b\r\n\xE2\x82\xAC"
                                    "x\n\nz"));  // "añb", "€x", "", "z"
  EXPECT_EQ(send(MLM_QUERYTEXTLENGTH), 12);
  EXPECT_EQ(send(MLM_QUERYLINECOUNT), 4);
  struct Line {
    LONG start, length;
  };
  const Line lines[] = {{0, 4}, {5, 4}, {10, 0}, {11, 1}};
  for (LONG i = 0; i < 4; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(send(MLM_CHARFROMLINE, MPFROMLONG(i)), lines[i].start);
    EXPECT_EQ(send(MLM_QUERYLINELENGTH, MPFROMLONG(lines[i].start)), lines[i].length);
    EXPECT_EQ(send(MLM_LINEFROMCHAR, MPFROMLONG(lines[i].start)), i);
    // The line end belongs to its line.
    EXPECT_EQ(send(MLM_LINEFROMCHAR, MPFROMLONG(lines[i].start + lines[i].length)), i);
  }
  EXPECT_EQ(send(MLM_CHARFROMLINE, MPFROMLONG(4)), -1);
  EXPECT_EQ(send(MLM_LINEFROMCHAR, MPFROMLONG(13)), -1);
  // -1 means the cursor's line.
  ASSERT_TRUE(send(MLM_SETSEL, MPFROMLONG(9), MPFROMLONG(9)));
  EXPECT_EQ(send(MLM_LINEFROMCHAR, MPFROMLONG(-1)), 1);
  EXPECT_EQ(send(MLM_CHARFROMLINE, MPFROMLONG(-1)), 5);
  EXPECT_EQ(send(MLM_QUERYLINELENGTH, MPFROMLONG(-1)), 4);
  ASSERT_TRUE(send(MLM_SETFIRSTCHAR, MPFROMLONG(11)));
  EXPECT_EQ(send(MLM_QUERYFIRSTCHAR), 11);
}

TEST_F(MleTest, ImportAndExportMoveTheOffsetAndCount)
{
  create(MLS_IGNORETAB);
  char buf[64] = {};
  ASSERT_TRUE(send(MLM_SETIMPORTEXPORT, MPFROMP(buf), MPFROMLONG(sizeof buf)));
  // The command line's use: one line in, one line out, not NUL-ended.
  const std::string line = "cd /t\xC3\xA4mp";
  std::memcpy(buf, line.data(), line.size());
  IPT at = 0;
  EXPECT_EQ(send(MLM_IMPORT, MPFROMP(&at), MPFROMLONG(line.size())), LONG(line.size()));
  EXPECT_EQ(at, 9);
  EXPECT_EQ(changes(), 1);
  std::memset(buf, '#', sizeof buf);
  IPT from = 0;
  ULONG count = ULONG(send(MLM_QUERYLINELENGTH, MPFROMLONG(0)));
  EXPECT_EQ(send(MLM_EXPORT, MPFROMP(&from), MPFROMP(&count)), LONG(line.size()));
  EXPECT_EQ(std::string(buf, line.size()), line);
  EXPECT_EQ(buf[line.size()], '#');
  EXPECT_EQ(from, 9);
  EXPECT_EQ(count, 0u);
  // A buffer that ends inside a character takes the characters before it;
  // the next call goes on from there.
  ASSERT_TRUE(send(MLM_SETIMPORTEXPORT, MPFROMP(buf), MPFROMLONG(6)));
  from = 0;
  count = 9;
  EXPECT_EQ(send(MLM_EXPORT, MPFROMP(&from), MPFROMP(&count)), 5);
  EXPECT_EQ(from, 5);
  EXPECT_EQ(count, 4u);
  EXPECT_EQ(send(MLM_EXPORT, MPFROMP(&from), MPFROMP(&count)), 4);
  EXPECT_EQ(std::string(buf, 4), "\xC3\xA4mp");
  EXPECT_EQ(from, 9);
  EXPECT_EQ(count, 0u);
  // A character cut at the end of an import waits for the next one.
  ASSERT_TRUE(send(MLM_SETIMPORTEXPORT, MPFROMP(buf), MPFROMLONG(sizeof buf)));
  std::memcpy(buf, "x\xE2\x82", 3);
  at = 0;
  EXPECT_EQ(send(MLM_IMPORT, MPFROMP(&at), MPFROMLONG(3)), 1);
  EXPECT_EQ(at, 1);
  // Line ends: CR LF in the default format, LF without translation.
  ASSERT_TRUE(WinSetWindowText(mle, "a\nb"));
  for (auto [format, out] : {std::pair<ULONG, std::string>{MLFIE_CFTEXT, "a\r\nb"}, {MLFIE_NOTRANS, "a\nb"}}) {
    ASSERT_TRUE(send(MLM_FORMAT, MPFROMLONG(format)));
    EXPECT_EQ(send(MLM_QUERYFORMATTEXTLENGTH, MPFROMLONG(0), MPFROMLONG(-1)), LONG(out.size()));
    from = 0;
    count = 3;
    EXPECT_EQ(send(MLM_EXPORT, MPFROMP(&from), MPFROMP(&count)), LONG(out.size()));
    EXPECT_EQ(std::string(buf, out.size()), out);
  }
}

TEST_F(MleTest, CutCopyAndPasteGoThroughTheClipboard)
{
  create(0);
  ASSERT_TRUE(WinSetWindowText(mle, "alpha b\xC3\xABta"));
  changes();
  ASSERT_TRUE(send(MLM_SETSEL, MPFROMLONG(0), MPFROMLONG(5)));
  EXPECT_TRUE(send(MLM_COPY));
  EXPECT_EQ(clipboard(), "alpha");
  EXPECT_EQ(changes(), 0);
  ASSERT_TRUE(send(MLM_SETSEL, MPFROMLONG(6), MPFROMLONG(11)));
  EXPECT_TRUE(send(MLM_CUT));
  EXPECT_EQ(clipboard(), "b\xC3\xABta");
  EXPECT_EQ(text(), "alpha ");
  EXPECT_EQ(changes(), 1);
  ASSERT_TRUE(send(MLM_SETSEL, MPFROMLONG(0), MPFROMLONG(0)));
  EXPECT_TRUE(send(MLM_PASTE));
  EXPECT_EQ(text(), "b\xC3\xABtaalpha ");
  EXPECT_EQ(send(MLM_QUERYSEL, MPFROMSHORT(MLFQS_CURSORSEL)), 5);
  EXPECT_EQ(changes(), 1);
  // The keys do the same: Shift+Delete cuts, Shift+Insert pastes.
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, mle));
  ASSERT_TRUE(send(MLM_SETSEL, MPFROMLONG(5), MPFROMLONG(10)));
  key(VK_DELETE, 0, KC_SHIFT);
  EXPECT_EQ(clipboard(), "alpha");
  key(VK_END);
  key(VK_INSERT, 0, KC_SHIFT);
  EXPECT_EQ(text(), "b\xC3\xABta alpha");
  // A read-only MLE copies but does not cut.
  ASSERT_FALSE(send(MLM_SETREADONLY, MPFROMSHORT(TRUE)));
  ASSERT_TRUE(send(MLM_SETSEL, MPFROMLONG(0), MPFROMLONG(4)));
  EXPECT_FALSE(send(MLM_CUT));
  EXPECT_EQ(text(), "b\xC3\xABta alpha");
}

TEST_F(MleTest, TypingEditsOneCharacterAtATime)
{
  create(0);
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, mle));
  changes();
  type(U"one tw\u00F6");
  EXPECT_EQ(text(), "one tw\xC3\xB6");
  EXPECT_EQ(changes(), 7);
  key(VK_BACKSPACE);
  key(VK_LEFT, 0, KC_CTRL);  // to the start of "tw"
  EXPECT_EQ(send(MLM_QUERYSEL, MPFROMSHORT(MLFQS_CURSORSEL)), 4);
  key(VK_RIGHT, 0, KC_SHIFT);
  key(VK_RIGHT, 0, KC_SHIFT);
  EXPECT_EQ(send(MLM_QUERYSEL, MPFROMSHORT(MLFQS_MINSEL)), 4);
  EXPECT_EQ(send(MLM_QUERYSEL, MPFROMSHORT(MLFQS_MAXSEL)), 6);
  type(U"2");
  EXPECT_EQ(text(), "one 2");
  key(VK_NEWLINE);
  type(U"x");
  EXPECT_EQ(send(MLM_QUERYLINECOUNT), 2);
  key(VK_UP);
  EXPECT_EQ(send(MLM_LINEFROMCHAR, MPFROMLONG(-1)), 0);
  key(VK_HOME);
  key(VK_INSERT);  // overwrite
  type(U"ON");
  EXPECT_EQ(text(), "ONe 2\nx");
  key(VK_END, 0, KC_CTRL);
  EXPECT_EQ(send(MLM_QUERYSEL, MPFROMSHORT(MLFQS_CURSORSEL)), 7);
  // Undo takes back the last edit, and a second undo brings it again.
  ASSERT_TRUE(send(MLM_UNDO));
  EXPECT_EQ(text(), "One 2\nx");
  ASSERT_TRUE(send(MLM_UNDO));
  EXPECT_EQ(text(), "ONe 2\nx");
  ASSERT_TRUE(send(MLM_RESETUNDO));
  EXPECT_FALSE(send(MLM_UNDO));
}

TEST_F(MleTest, TabGoesToTheOwnerWhenIgnoredAndTheLimitHolds)
{
  struct Case {
    ULONG style;
    const char* text;
    size_t passed;
  };
  for (const Case& c : {Case{0, "a\tb", 0}, Case{MLS_IGNORETAB, "ab", 1}}) {
    SCOPED_TRACE(c.style);
    create(c.style);
    keysPassed.clear();
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, mle));
    type(U"a");
    key(VK_TAB, 9);
    type(U"b");
    EXPECT_EQ(text(), c.text);
    EXPECT_EQ(keysPassed.size(), c.passed);
    ASSERT_TRUE(WinDestroyWindow(mle));
  }
  create(0);
  EXPECT_EQ(send(MLM_QUERYTEXTLIMIT), -1);
  ASSERT_EQ(send(MLM_SETTEXTLIMIT, MPFROMLONG(4)), 0);
  EXPECT_EQ(send(MLM_QUERYTEXTLIMIT), 4);
  codes.clear();
  // Too long a text is refused whole, with MLN_OVERFLOW and no change.
  EXPECT_EQ(send(MLM_INSERT, MPFROMP("\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F!")), 0);
  EXPECT_EQ(codes, std::vector<USHORT>{MLN_OVERFLOW});
  EXPECT_EQ(send(MLM_INSERT, MPFROMP("\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F")), 8);
  EXPECT_FALSE(WinSetWindowText(mle, "12345"));
  EXPECT_EQ(text(), "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F");
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, mle));
  codes.clear();
  type(U"x");
  EXPECT_EQ(text(), "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F");
  EXPECT_EQ(codes, std::vector<USHORT>{MLN_OVERFLOW});
}

TEST_F(MleTest, WordWrapBreaksAtTheWidth)
{
  // The width of "aaa bbb " in the control's font, plus its margins.
  HPS hps = WinGetPS(top);
  POINTL box[TXTBOX_COUNT];
  ASSERT_TRUE(GpiQueryTextBox(hps, 8, "aaa bbb ", TXTBOX_COUNT, box));
  ASSERT_TRUE(WinReleasePS(hps));
  create(MLS_WORDWRAP, box[TXTBOX_CONCAT].x + 4 + 2);
  ASSERT_TRUE(WinSetWindowText(mle, "aaa bbb ccc\nxx"));
  EXPECT_EQ(send(MLM_QUERYLINECOUNT), 3);
  EXPECT_EQ(send(MLM_CHARFROMLINE, MPFROMLONG(1)), 8);
  EXPECT_EQ(send(MLM_QUERYLINELENGTH, MPFROMLONG(0)), 8);  // the spaces stay on the line they end
  EXPECT_EQ(send(MLM_CHARFROMLINE, MPFROMLONG(2)), 12);
  EXPECT_EQ(send(MLM_LINEFROMCHAR, MPFROMLONG(9)), 1);
  // A word longer than the line breaks between characters.
  ASSERT_TRUE(WinSetWindowText(mle, std::string(40, 'w').c_str()));
  EXPECT_GT(send(MLM_QUERYLINECOUNT), 2);
  // Without wrapping a hard line is one line; wrapping follows the width.
  EXPECT_TRUE(send(MLM_SETWRAP, MPFROMSHORT(FALSE)));
  EXPECT_EQ(send(MLM_QUERYLINECOUNT), 1);
  EXPECT_FALSE(send(MLM_SETWRAP, MPFROMSHORT(TRUE)));
  ASSERT_TRUE(WinSetWindowPos(mle, 0, 0, 0, 2000, 100, SWP_SIZE));
  EXPECT_EQ(send(MLM_QUERYLINECOUNT), 1);
}

TEST_F(MleTest, MouseSelectsAndTheSelectionIsDrawn)
{
  create(MLS_BORDER, 200, 40);
  ASSERT_TRUE(WinSetWindowText(mle, "mmmmmmmmmm"));
  pump();
  codes.clear();
  LONG back = WinQuerySysColor(HWND_DESKTOP, SYSCLR_ENTRYFIELD, 0);
  LONG hilite = WinQuerySysColor(HWND_DESKTOP, SYSCLR_HILITEBACKGROUND, 0);
  ASSERT_NE(back, hilite);
  EXPECT_EQ(LxQueryPresentedPel(mle, 100, 20), back);
  // A drag from the left end to past the text selects all of it.
  LXINPUT in{LXIN_BUTTONDOWN, top, 10 + 3, 10 + 30, 1, FALSE, 0, 0, 0, 0, 0};
  ASSERT_TRUE(LxInjectInput(&in));
  in.kind = LXIN_MOTION;
  in.x = 10 + 195;
  ASSERT_TRUE(LxInjectInput(&in));
  in.kind = LXIN_BUTTONUP;
  ASSERT_TRUE(LxInjectInput(&in));
  pump();
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), mle);
  EXPECT_EQ(send(MLM_QUERYSEL, MPFROMSHORT(MLFQS_MINSEL)), 0);
  EXPECT_EQ(send(MLM_QUERYSEL, MPFROMSHORT(MLFQS_MAXSEL)), 10);
  // The highlight fills the text's rows, and no further than the text.
  HPS hps = WinGetPS(mle);
  POINTL box[TXTBOX_COUNT];
  ASSERT_TRUE(GpiQueryTextBox(hps, 10, "mmmmmmmmmm", TXTBOX_COUNT, box));
  ASSERT_TRUE(WinReleasePS(hps));
  LONG yRow = 40 - 3 - 2;
  EXPECT_EQ(LxQueryPresentedPel(mle, 3, yRow), hilite);
  EXPECT_EQ(LxQueryPresentedPel(mle, 3 + box[TXTBOX_CONCAT].x + 4, yRow), back);
  EXPECT_EQ(codes, std::vector<USHORT>{MLN_SETFOCUS});
}

TEST_F(MleTest, ItsOwnScrollBarsFollowTheText)
{
  create(MLS_BORDER | MLS_VSCROLL | MLS_HSCROLL | MLS_LIMITVSCROLL, 200, 100);
  HWND vbar = WinWindowFromID(mle, FID_VERTSCROLL), hbar = WinWindowFromID(mle, FID_HORZSCROLL);
  ASSERT_NE(vbar, 0u);
  ASSERT_NE(hbar, 0u);
  std::string text;
  for (int i = 0; i < 20; i++)
    text += "line " + std::to_string(i) + (i == 3 ? std::string(60, 'w') : "") + "\n";
  ASSERT_TRUE(WinSetWindowText(mle, text.c_str()));
  // The last line lies at the bottom at most: the range ends at the lines
  // less those that show.
  LONG range = LONG(LONGFROMMR(WinSendMsg(vbar, SBM_QUERYRANGE, 0, 0)));
  LONG shown = 21 - SHORT2FROMMP(range);
  EXPECT_EQ(SHORT1FROMMP(range), 0);
  EXPECT_GT(shown, 2);
  EXPECT_LT(shown, 8);
  EXPECT_GT(SHORT2FROMMP(LONGFROMMR(WinSendMsg(hbar, SBM_QUERYRANGE, 0, 0))), 0);
  // The bar scrolls the text, and the text's moves move the bar.
  (void)WinSendMsg(mle, WM_VSCROLL, MPFROMSHORT(FID_VERTSCROLL), MPFROM2SHORT(0, SB_LINEDOWN));
  EXPECT_EQ(send(MLM_QUERYFIRSTCHAR), 7);  // "line 1"
  EXPECT_EQ(LONGFROMMR(WinSendMsg(vbar, SBM_QUERYPOS, 0, 0)), 1u);
  (void)WinSendMsg(mle, WM_VSCROLL, MPFROMSHORT(FID_VERTSCROLL), MPFROM2SHORT(1000, SB_SLIDERPOSITION));
  EXPECT_EQ(LONG(LONGFROMMR(WinSendMsg(vbar, SBM_QUERYPOS, 0, 0))), SHORT2FROMMP(range));
  ASSERT_TRUE(send(MLM_SETSEL, MPFROMLONG(0), MPFROMLONG(0)));
  EXPECT_EQ(LONGFROMMR(WinSendMsg(vbar, SBM_QUERYPOS, 0, 0)), 0u);
  (void)WinSendMsg(mle, WM_HSCROLL, MPFROMSHORT(FID_HORZSCROLL), MPFROM2SHORT(0, SB_PAGEDOWN));
  EXPECT_GT(LONG(LONGFROMMR(WinSendMsg(hbar, SBM_QUERYPOS, 0, 0))), 0);
  // Wrapped text needs no horizontal scrolling and breaks before the bar.
  EXPECT_FALSE(send(MLM_SETWRAP, MPFROMSHORT(TRUE)));
  EXPECT_EQ(LONGFROMMR(WinSendMsg(hbar, SBM_QUERYPOS, 0, 0)), 0u);
  EXPECT_GT(send(MLM_QUERYLINECOUNT), 21);
}

}  // namespace
