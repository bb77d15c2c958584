/*
 * Checks the single-line text entry against the real system control beneath it, by comparing what
 * the entry reports with what its peer window holds. Most tests build entries directly under the
 * fixture's top window, change them through the public methods and read the text, selection, style
 * or colour back. The later ones run inside a dialog, where the same entry is also driven by key
 * presses, reports its changes as messages and is created from a script definition. Focus and key
 * effects arrive through the message queue, so those tests pump it before they check.
 */
#include <gtest/gtest.h>

#include "quor/GProgram.h"
#include <algorithm>

#include "quor/gui/ControlFixture.h"
#include "quor/gui/GMultiLineEditor.h"
#include "quor/gui/GTextEntry.h"
#include "quor/util/GSectionBag.h"

namespace {

using guitest::Counting;

class GTextEntryTest : public guitest::ControlTest
{};

// Reads the colour from the peer, which tells what is in effect now, as opposed to the enabled and
// disabled colours the entry stores.
GColor PeerBackground(const GTextEntry& e)
{
  return e.getPeer().getBackgroundColor();
}

TEST_F(GTextEntryTest, ChangeValueReportsOnceAfterTheTextAndOnlyWhenAsked)
{
  Counting<GTextEntry> entry("Name", "", *top);
  entry.changeValue("abc", false);
  EXPECT_STREQ("abc", entry.queryValue().cstring());
  // The text has changed although nothing was reported: the second argument decides only about the
  // report.
  EXPECT_EQ(0, entry.reports);
  entry.changeValue("defg", true);
  EXPECT_STREQ("defg", entry.getText().cstring());
  EXPECT_EQ(4, entry.getTextLength());
  EXPECT_EQ(1, entry.reports);
  // Typing, or any change the system control reports, is a value change.
  WinSetWindowText(entry.getPeer().getHWND(), "typed");
  EXPECT_EQ(2, entry.reports);
}

TEST_F(GTextEntryTest, EmptyEntryHasTheEmptyValue)
{
  GTextEntry entry("Name", "", *top);
  EXPECT_TRUE(entry.isEmpty());
  EXPECT_STREQ("", entry.queryValue().cstring());
  entry.appendText("ab");
  entry.appendText("cd");
  EXPECT_FALSE(entry.isEmpty());
  EXPECT_STREQ("abcd", entry.getText().cstring());
}

TEST_F(GTextEntryTest, SelectionAndTextLimit)
{
  GTextEntry entry("Name", "", *top);
  entry.setText("0123456789");
  entry.setSelection(2, 5);
  EXPECT_EQ(2, entry.getSelectionStart());
  EXPECT_EQ(5, entry.getSelectionEnd());
  entry.selectAll();
  EXPECT_EQ(0, entry.getSelectionStart());
  EXPECT_EQ(10, entry.getSelectionEnd());
  // Zero and negative limits both select 32000; a positive limit is taken as given, down to 1.
  struct {
    int given;
    int limit;
  } cases[] = {{0, 32000}, {-5, 32000}, {1, 1}, {20, 20}};
  for (const auto& c : cases) {
    entry.setMaxTextLength(c.given);
    EXPECT_EQ(c.limit, SHORT1FROMMR(entry.getPeer().sendMessage(EM_QUERYTEXTLIMIT))) << c.given;
  }
  // The last argument is the text limit. It also holds for text set by the program, so "abcdef" is
  // cut to its first 3 characters.
  GTextEntry limited("Limited", "", *top, WS_VISIBLE, 0, 3);
  limited.setText("abcdef");
  EXPECT_STREQ("abc", limited.getText().cstring());
}

TEST_F(GTextEntryTest, ClipboardAndCaretOfBothTextFields)
{
  GTextEntry entry("Entry", "", *top);
  GMultiLineEditor editor("Editor", "", *top);
  for (GAbstractTextField* field :
       {static_cast<GAbstractTextField*>(&entry), static_cast<GAbstractTextField*>(&editor)}) {
    // Worked through: copying 0 to 5 takes "hello", and pasting at the empty selection 11 inserts
    // without replacing, giving 16 characters. Cutting 5 to 11 then removes " world" and leaves
    // 10, which is where the caret must end. The cut leaves " world" in the clipboard, so the
    // second field passes only if its own copy replaces that.
    field->setText("hello world");
    field->setSelection(0, 5);
    field->copy();
    field->setSelection(11, 11);
    field->paste();
    EXPECT_STREQ("hello worldhello", field->getText().cstring()) << field->getName().cstring();
    field->setSelection(5, 11);
    field->cut();
    EXPECT_STREQ("hellohello", field->getText().cstring()) << field->getName().cstring();
    field->moveCaretHome();
    field->moveCaretWordRight();
    field->moveCaretEnd();
    EXPECT_EQ(10, field->getSelectionStart()) << field->getName().cstring();
  }
}

TEST_F(GTextEntryTest, PeerStyleFollowsTheFlags)
{
  struct {
    GTextEntry::ADJUST adjust;
    bool border, password, readOnly;
    ULONG style;
  } cases[] = {
      {GTextEntry::LEFT, true, false, false, ES_AUTOSCROLL | ES_MARGIN},
      {GTextEntry::RIGHT, false, true, false, ES_AUTOSCROLL | ES_RIGHT | ES_UNREADABLE},
      {GTextEntry::CENTER, false, false, true, ES_AUTOSCROLL | ES_CENTER | ES_READONLY},
  };
  // Gives each entry its own name, E0 to E2. It is raised while the name is built, so failure
  // messages count the cases from 1.
  int n = 0;
  for (const auto& c : cases) {
    GTextEntry entry(GString("E") + GString(char('0' + n++)), "", *top, WS_VISIBLE, 0, 0, c.adjust, c.border,
                     c.password, c.readOnly);
    const ULONG style = WinQueryWindowULong(entry.getPeer().getHWND(), QWL_STYLE);
    // The low 16 bits hold the styles of the control class; the mask drops general window styles
    // such as WS_VISIBLE.
    EXPECT_EQ(c.style, style & 0xFFFF) << n;
    EXPECT_TRUE(entry.getPeer().isFocusable());
    // Only a password entry keeps its value out of traces.
    EXPECT_EQ(c.password, entry.isValueHidden()) << n;
  }
}

TEST_F(GTextEntryTest, PreferredSize)
{
  GTextEntry entry("Name", "", *top);
  // Room for 32 letters "x" plus 8 pels: with an 8 pel wide "x" that makes 264.
  EXPECT_EQ(32 * entry.getWidthOfString("x") + 8, entry.getPreferredWidth());
  EXPECT_EQ(entry.getHeightOfString("X") + 8, entry.getPreferredHeight());
}

TEST_F(GTextEntryTest, ColoursOfTheDisabledStateAreKeptApart)
{
  GTextEntry entry("Name", "", *top);
  const GColor enabledBck = entry.getEnabledBackground();
  EXPECT_EQ(enabledBck.getRGB(), PeerBackground(entry).getRGB());
  entry.setEnabled(false);
  EXPECT_EQ(GColor(204, 204, 204).getRGB(), PeerBackground(entry).getRGB());
  // The entry is disabled here, so the colour goes to the disabled state only. The enabled colour
  // must come back unchanged on enabling, and this one on the next disabling.
  entry.setBackgroundColor(GColor(10, 20, 30));
  EXPECT_EQ(GColor(10, 20, 30).getRGB(), entry.getDisabledBackground().getRGB());
  EXPECT_EQ(enabledBck.getRGB(), entry.getEnabledBackground().getRGB());
  entry.setEnabled(true);
  EXPECT_EQ(enabledBck.getRGB(), PeerBackground(entry).getRGB());
  EXPECT_TRUE(entry.getPeer().isEnabled());
  entry.setEnabled(false);
  EXPECT_EQ(GColor(10, 20, 30).getRGB(), PeerBackground(entry).getRGB());
  EXPECT_FALSE(entry.getPeer().isEnabled());
}

TEST_F(GTextEntryTest, FocusSelectsAllAndLeavingScrollsBack)
{
  GTextEntry entry("Name", "", *top);
  GTextEntry other("Other", "", *top);
  place(entry, 200, 30);
  entry.setText("hello world");
  // Starts from an empty selection, so that the full selection seen later can only come from
  // gaining the focus.
  entry.setSelection(0, 0);
  entry.grabFocus(true);
  pump();
  EXPECT_EQ(0, entry.getSelectionStart());
  EXPECT_EQ(11, entry.getSelectionEnd());
  other.grabFocus(true);
  pump();
  EXPECT_EQ(0, entry.getSelectionStart());
  EXPECT_EQ(0, entry.getSelectionEnd());
  EXPECT_EQ(0, SHORT1FROMMR(entry.getPeer().sendMessage(EM_QUERYFIRSTCHAR)));
}

TEST_F(GTextEntryTest, ProfileKeepsTheStateColoursUnlessSwitchedOff)
{
  GSectionBag& ini = GProgram::GetProgram().getIniProperties();
  {
    GTextEntry entry("Name", "", *top);
    entry.setBackgroundColor(GColor(1, 2, 3));
    entry.writeProfile("Sect", true);
    EXPECT_STREQ(GColor(1, 2, 3).toString().cstring(),
                 ini.getString("Sect", GTextEntry::PrfItemName_BckColorEnabled, "").cstring());
    // Both states are written, though only the enabled colour was set.
    EXPECT_FALSE(ini.getString("Sect", GTextEntry::PrfItemName_BckColorDisabled, "").isEmpty());
  }
  {
    // A plain colour key loses against the pair of the current state.
    ini.putString("Sect", GWindow::PrfItemName_BckColor, GColor(9, 9, 9).toString(), true);
    GTextEntry entry("Name", "", *top);
    entry.queryProfile("Sect");
    EXPECT_EQ(GColor(1, 2, 3).getRGB(), PeerBackground(entry).getRGB());
  }
  {
    // With this option the state colours are neither read nor written. The key stored below gives
    // queryProfile something it has to ignore.
    GTextEntry entry("Off", "", *top, WS_VISIBLE, GWindow::OPT_PROFILE_1);
    const GColor before = entry.getEnabledBackground();
    ini.putString("Off", GTextEntry::PrfItemName_BckColorEnabled, GColor(7, 7, 7).toString(), true);
    entry.queryProfile("Off");
    EXPECT_EQ(before.getRGB(), entry.getEnabledBackground().getRGB());
    entry.writeProfile("Off2", true);
    EXPECT_TRUE(ini.getString("Off2", GTextEntry::PrfItemName_FrgColorEnabled, "").isEmpty());
  }
}

}  // namespace

namespace {

class GTextEntryInDialogTest : public guitest::ControlInDialogTest
{};

TEST_F(GTextEntryInDialogTest, ArrowsMoveTheCaretSidewaysAndTheFocusUpAndDown)
{
  GDialogFrame& frame = *this->frame;
  GDialogPanel& panel = this->panel();
  GTextEntry first("First", "", panel.getClientArea());
  GTextEntry second("Second", "", panel.getClientArea());
  first.setWindowBounds(5, 5, 150, 24);
  second.setWindowBounds(5, 40, 150, 24);
  first.changeValue("abcdef", false);
  // The call returns while the dialog is still open, so the test can go on to send it keys.
  frame.execute(nullptr, false, nullptr);
  pump();
  ASSERT_TRUE(first.containsFocusedWindow());
  EXPECT_EQ(0, first.getSelectionStart());
  EXPECT_EQ(6, first.getSelectionEnd());
  const HWND topHwnd = frame.getHWND();
  // The whole text is selected; Right collapses the selection at its end
  // and Left moves one character back, inside the entry.
  pressKey(topHwnd, VK_RIGHT, 0x64);
  pressKey(topHwnd, VK_LEFT, 0x63);
  pump();
  EXPECT_TRUE(first.containsFocusedWindow());
  EXPECT_EQ(5, first.getSelectionStart());
  EXPECT_EQ(5, first.getSelectionEnd());
  pressKey(topHwnd, VK_DOWN, 0x66);
  EXPECT_TRUE(pumpUntil([&] { return second.containsFocusedWindow(); }));
  // Drops earlier messages, so the one found below must come from this change.
  log.clear();
  second.changeValue("typed", true);
  pump();
  EXPECT_NE(std::find(log.begin(), log.end(), "DlgControls:GM_CTRLCHANGED Second|typed"), log.end());
  frame.dismiss("");
  pump();
}

}  // namespace

namespace {

TEST_F(GTextEntryInDialogTest, ADialogCreatesEntriesFromTheScript)
{
  GDialogPanel& panel = this->panel();
  // Without MAXTEXT the limit is the width plus one: width=20 gives 21, and no width gives 1.
  // MAXTEXT=5 is used unchanged. A margin is present unless NOBORDER is given.
  struct {
    const char* definition;
    int limit;
    ULONG style;
  } cases[] = {
      {"textentry(id=A width=20)", 21, ES_MARGIN},
      {"textentry(id=B)", 1, ES_MARGIN},
      {"textentry(id=C MAXTEXT=5 NOBORDER READONLY PASSWORD RIGHT)", 5, ES_READONLY | ES_UNREADABLE | ES_RIGHT},
      {"textentry(id=D CENTER)", 1, ES_MARGIN | ES_CENTER},
  };
  for (const auto& c : cases) {
    // The pointer form of the cast gives null for another type, so the assertion can name the
    // failing definition.
    GTextEntry* e = dynamic_cast<GTextEntry*>(&panel.addComponent(c.definition));
    ASSERT_NE(nullptr, e) << c.definition;
    EXPECT_EQ(c.limit, SHORT1FROMMR(e->getPeer().sendMessage(EM_QUERYTEXTLIMIT))) << c.definition;
    const ULONG style = WinQueryWindowULong(e->getPeer().getHWND(), QWL_STYLE);
    // Compares just the styles the definitions control; others, such as ES_AUTOSCROLL, are masked
    // out.
    EXPECT_EQ(c.style, style & (ES_MARGIN | ES_READONLY | ES_UNREADABLE | ES_RIGHT | ES_CENTER)) << c.definition;
    EXPECT_EQ((c.style & ES_UNREADABLE) != 0, e->isValueHidden()) << c.definition;
  }
  GTextEntry& withText = dynamic_cast<GTextEntry&>(panel.addComponent("textentry(id=E text=\"abc\" width=10)"));
  EXPECT_STREQ("abc", withText.queryValue().cstring());
}

}  // namespace
