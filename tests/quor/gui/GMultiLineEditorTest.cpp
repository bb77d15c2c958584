/*
 * Checks a multi-line editor against the system control it wraps: what the editor is told is read
 * back from its peer as style bits, text limit, first visible character and focus. The first group
 * builds editors directly on a plain top window, while the dialog group builds them from script
 * definitions or in a dialog's client area. Several tests first put the control into a state that
 * differs from the expected one, so the order of calls inside a test matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "quor/gui/ControlFixture.h"
#include "quor/gui/GMultiLineEditor.h"
#include "quor/primitives/GVArgs.h"

namespace {

using guitest::Counting;

class GMultiLineEditorTest : public guitest::ControlTest
{};

// The style bits under test belong to the peer's window, so the query goes to the peer's handle
// and not to the editor's own.
ULONG PeerStyle(const GMultiLineEditor& e)
{
  return WinQueryWindowULong(e.getPeer().getHWND(), QWL_STYLE);
}

TEST_F(GMultiLineEditorTest, SetAndAppendShowTheFirstCharacter)
{
  GMultiLineEditor mle("Text", "", *top);
  place(mle, 120, 40);
  GString text;
  for (int i = 0; i < 40; i++)
    text += GString("line %d\n", GVArgs(i));
  mle.setText(text);
  // Scrolls away from the start first. A control that had never been scrolled would report 0 below
  // even if setText left the position alone.
  mle.getPeer().sendMessage(MLM_SETFIRSTCHAR, MPFROMLONG(100));
  mle.setText("one\ntwo");
  EXPECT_EQ(0, LONGFROMMR(mle.getPeer().sendMessage(MLM_QUERYFIRSTCHAR)));
  EXPECT_STREQ("one\ntwo", mle.getText().cstring());
  mle.getPeer().sendMessage(MLM_SETFIRSTCHAR, MPFROMLONG(4));
  mle.appendText("\nthree");
  EXPECT_EQ(0, LONGFROMMR(mle.getPeer().sendMessage(MLM_QUERYFIRSTCHAR)));
  // The cursor goes to the end although the view stays at the start. The length is 7 for
  // "one\ntwo" plus 6 for "\nthree", so a line feed counts as one character.
  EXPECT_EQ(mle.getTextLength(), mle.getCursorPos());
  EXPECT_EQ(13, mle.getTextLength());
}

TEST_F(GMultiLineEditorTest, CursorLineColumnAndLineText)
{
  GMultiLineEditor mle("Text", "", *top);
  mle.setText("ab\ncdef\nghijkl\n");
  struct {
    int offset, line, column;
  } cases[] = {{0, 0, 0}, {3, 1, 0}, {8, 2, 0}, {11, 2, 3}, {5, 1, 2}};
  for (const auto& c : cases) {
    mle.setSelection(c.offset, c.offset);
    EXPECT_EQ(c.line, mle.getCursorLine()) << c.offset;
    EXPECT_EQ(c.column, mle.getCursorColumn()) << c.offset;
  }
  // Whether the exported line keeps its line end is the control's affair.
  GString line = mle.getLineText(1);
  (void)line.stripTrailingLinefeeds();
  EXPECT_STREQ("cdef", line.cstring());
  // A line number past the last line gives an empty string.
  EXPECT_STREQ("", mle.getLineText(99).cstring());
  // The end of a selection is exclusive: 3 to 7 covers just "cdef", and offset 7 is its line feed.
  mle.setSelection(3, 7);
  EXPECT_EQ(3, mle.getSelectionStart());
  EXPECT_EQ(7, mle.getSelectionEnd());
}

TEST_F(GMultiLineEditorTest, ScrollBarsFollowWrapAndCompact)
{
  struct {
    bool wordWrap, compact;
    // Every bit in wanted must be set and every bit in unwanted clear. Word wrap drops the
    // horizontal scroll bar; a compact editor has neither bar, wrapped or not.
    ULONG wanted, unwanted;
  } cases[] = {
      {false, false, MLS_VSCROLL | MLS_HSCROLL, MLS_WORDWRAP},
      {true, false, MLS_VSCROLL | MLS_WORDWRAP, MLS_HSCROLL},
      {false, true, 0, MLS_VSCROLL | MLS_HSCROLL},
      {true, true, MLS_WORDWRAP, MLS_VSCROLL | MLS_HSCROLL},
  };
  int n = 0;
  for (const auto& c : cases) {
    // The counter gives each editor a name of its own, N0 to N3. It has already moved on when the
    // checks print it, so a failure marked 1 belongs to the first case.
    GMultiLineEditor editor(GString("N") + GString(char('0' + n++)), "", *top, WS_VISIBLE, 0, 0, c.wordWrap, true,
                            false, false, c.compact);
    EXPECT_EQ(c.wanted, PeerStyle(editor) & c.wanted) << n;
    EXPECT_EQ(0u, PeerStyle(editor) & c.unwanted) << n;
  }
  GMultiLineEditor tabs("Tabs", "", *top, WS_VISIBLE, 0, 0, false, false, true, true);
  // MLS_BORDER is in the mask but not in the expected value, so the comparison also proves that
  // this editor has no border.
  EXPECT_EQ(ULONG(MLS_IGNORETAB | MLS_READONLY), PeerStyle(tabs) & (MLS_IGNORETAB | MLS_READONLY | MLS_BORDER));
}

TEST_F(GMultiLineEditorTest, PreferredSizeAndLimit)
{
  GMultiLineEditor mle("Text", "", *top);
  // Room for 32 letters "x" and 8 pixels more: with an "x" 6 pixels wide that is 200.
  EXPECT_EQ(32 * mle.getWidthOfString("x") + 8, mle.getPreferredWidth());
  EXPECT_EQ(mle.getHeightOfString("X") + 12, mle.getPreferredHeight());
  // An editor made without a limit answers -1. The cast to LONG gives the reply its sign back
  // before the comparison.
  EXPECT_EQ(-1, LONG(LONGFROMMR(mle.getPeer().sendMessage(MLM_QUERYTEXTLIMIT))));
  GMultiLineEditor limited("Limited", "", *top, WS_VISIBLE, 0, 5);
  EXPECT_EQ(5, LONG(LONGFROMMR(limited.getPeer().sendMessage(MLM_QUERYTEXTLIMIT))));
}

TEST_F(GMultiLineEditorTest, EveryChangeOfTheControlIsReportedWithoutValue)
{
  Counting<GMultiLineEditor> mle("Text", "", *top);
  EXPECT_TRUE(mle.hasOption(GWindow::OPT_EMPTY_CTRLCHANGED));
  mle.setText("abc");
  // How many reports setText causes is left open, so the count after it serves as the base for the
  // exact checks that follow.
  const int afterSet = mle.reports;
  EXPECT_GE(afterSet, 1);
  // Without notification the text still changes, but the control's own change message must not
  // reach the counter.
  mle.changeValue("xyz", false);
  EXPECT_EQ(afterSet, mle.reports);
  EXPECT_STREQ("xyz", mle.queryValue().cstring());
  mle.changeValue("uvw", true);
  EXPECT_EQ(afterSet + 1, mle.reports);
}

// The focus lands on the system control; a subclass of the editor still
// hears of it.
class FocusEditor : public GMultiLineEditor
{
public:
  std::string log;
  explicit FocusEditor(GWindow& parent) : GMultiLineEditor("Text", "", parent) {}

protected:
  void onFocusSet() override { log += "set "; }
  void onFocusKill() override { log += "kill "; }
};

TEST_F(GMultiLineEditorTest, TheOwnerHearsOfThePeersFocus)
{
  FocusEditor mle(*top);
  GMultiLineEditor other("Other", "", *top);
  mle.grabFocus(true);
  EXPECT_EQ(mle.getPeer().getHWND(), WinQueryFocus(HWND_DESKTOP));
  // Moving the focus to a second editor is what produces the "kill" entry in the log of the first.
  other.grabFocus(true);
  EXPECT_EQ("set kill ", mle.log);
}

}  // namespace

namespace {

class GMultiLineEditorInDialogTest : public guitest::ControlInDialogTest
{};

TEST_F(GMultiLineEditorInDialogTest, ADialogCreatesEditorsFromTheScript)
{
  GDialogPanel& panel = this->panel();
  struct {
    const char* definition;
    LONG limit;
    ULONG style;
    const char* font;
  } cases[] = {
      {"multilineedit(id=A)", 1024, MLS_BORDER | MLS_HSCROLL | MLS_IGNORETAB, nullptr},
      {"multilineedit(id=B WORDWRAP NOBORDER READONLY MAXTEXT=7 FONT=helv)", 7,
       MLS_WORDWRAP | MLS_READONLY | MLS_IGNORETAB, "9.WarpSans"},
      {"multilineedit(id=C FONT=Courier)", 1024, MLS_BORDER | MLS_HSCROLL | MLS_IGNORETAB, "11.System VIO"},
  };
  // MLS_VSCROLL is left out of the mask, so these cases say nothing about the vertical scroll bar.
  const ULONG mask = MLS_BORDER | MLS_HSCROLL | MLS_WORDWRAP | MLS_READONLY | MLS_IGNORETAB;
  for (const auto& c : cases) {
    // The cast is made on a pointer, so a component of another type gives null and the assertion
    // stops the test before e is used.
    GMultiLineEditor* e = dynamic_cast<GMultiLineEditor*>(&panel.addComponent(c.definition));
    ASSERT_NE(nullptr, e) << c.definition;
    EXPECT_EQ(c.limit, LONG(LONGFROMMR(e->getPeer().sendMessage(MLM_QUERYTEXTLIMIT)))) << c.definition;
    EXPECT_EQ(c.style, WinQueryWindowULong(e->getPeer().getHWND(), QWL_STYLE) & mask) << c.definition;
    EXPECT_TRUE(e->isTabMovesFocus());
    // A case without a font expects the editor to take over the font of its panel.
    EXPECT_STREQ(c.font != nullptr ? c.font : panel.getFontNameSize().cstring(), e->getFontNameSize().cstring())
        << c.definition;
  }
}

}  // namespace

namespace {

TEST_F(GMultiLineEditorInDialogTest, EnterPressesTheDefaultButtonOnlyInACompactEditor)
{
  GMultiLineEditor full("B", "", panel().getClientArea());
  (void)panel().addComponent("pushbutton(id=OK text=\"OK\" default)");
  GMultiLineEditor oneLine("C", "", panel().getClientArea(), WS_VISIBLE, 0, 0, false, true, false, false, true);
  // The call returns while the dialog is still open, so the test pumps the messages itself until
  // it dismisses the dialog at the end.
  frame->execute(nullptr, false, nullptr);
  pump();
  struct {
    GMultiLineEditor* editor;
    bool pressed;
  } cases[] = {{&full, false}, {&oneLine, true}};
  for (const auto& c : cases) {
    c.editor->setText("ab");
    c.editor->grabFocus(true);
    pump();
    // Puts the cursor between "a" and "b". If the editor takes Enter, the text becomes "a\nb" with
    // length 3; if the default button takes it, the length stays 2.
    c.editor->setSelection(1, 1);
    // Cleared after the text and the focus have been set, so that a command found below can only
    // come from the key.
    log.clear();
    pressKey(frame->getHWND(), VK_NEWLINE, 0x1C);
    pump();
    const bool pressed = std::find(log.begin(), log.end(), "DlgControls:GM_COMMAND OK|") != log.end();
    EXPECT_EQ(c.pressed, pressed) << c.editor->getName().cstring();
    EXPECT_EQ(c.pressed ? 2 : 3, c.editor->getTextLength()) << c.editor->getName().cstring();
  }
  frame->dismiss("");
  pump();
}

}  // namespace
