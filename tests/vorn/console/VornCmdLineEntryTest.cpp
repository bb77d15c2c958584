// The command-line entry on its own: pasting, the text limit, insertion
// while hidden, the insert mode, and file-name completion with the quoting
// of the shell.

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "quor/gui/GuiFixture.h"
#include "quor/sys/GSystem.h"
#include "vorn/console/VornCmdLineEntry.h"

namespace {

// The states the popup menu would show.
class MenuEntry : public VornCmdLineEntry
{
public:
  // Holds the last state set for each command id. Reading an id that was not set yields false, so
  // an expectation of false also passes for a command the entry did not mention.
  std::map<std::string, bool> enabled;
  std::map<std::string, bool> toggled;
  using VornCmdLineEntry::VornCmdLineEntry;
  virtual void setCommandEnableState(const char* id, bool enable) override { enabled[id] = enable; }
  virtual void setCommandToggleState(const char* id, bool on) override { toggled[id] = on; }
};

// Gives each test an entry on a parent window of its own. Tests reach the entry directly, with no
// program or panels around it, so completion has to be given its finder by the test.
class VornCmdLineEntryTest : public guitest::GuiTest
{
protected:
  std::unique_ptr<GWindow> parent;
  std::unique_ptr<VornCmdLineEntry> entry;

  void SetUp() override
  {
    guitest::GuiTest::SetUp();
    // The parent is created visible because an entry under a hidden parent refuses insertions.
    parent = std::make_unique<GWindow>("Parent", "", nullptr, nullptr, GWindowClass::GENERIC, WS_VISIBLE,
                                       GWindow::OPT_NATIVE_Y);
    entry = std::make_unique<VornCmdLineEntry>(*parent);
    entry->setWindowBounds(0, 0, 400, 24);
  }

  void TearDown() override
  {
    // The entry was built on a reference to the parent, so it has to go first, and both go before
    // the base fixture is taken down.
    entry.reset();
    parent.reset();
    guitest::GuiTest::TearDown();
  }

  // The text, with the caret at the offset.
  void type(const char* text, int caret = -1)
  {
    entry->setText(text);
    // A negative caret stands for the end of the text. Equal start and end offsets below leave a
    // caret with nothing selected.
    const int at = caret < 0 ? entry->getTextLength() : caret;
    entry->setSelection(at, at);
  }

  // A typed X as the edit control gets it.
  void typeX()
  {
    (void)entry->getPeer().callDefaultMsgProc(
        GWindowMessage(WM_CHAR, MPFROMSH2CH(KC_CHAR, 1, 0), MPFROM2SHORT('X', 0)));
  }

  std::string selected() const
  {
    const GString text = entry->getText();
    // The end offset is exclusive: in "copy foo.txt" a selection from 7 to 12 reads "o.txt".
    return text.substring(entry->getSelectionStart(), entry->getSelectionEnd()).cstring();
  }
};

// The paste goes in at the caret, behind the "x", and is cut at the first carriage return or line
// feed, whichever comes first. Clipboard text that begins with a line end therefore adds nothing.
TEST_F(VornCmdLineEntryTest, PasteTakesTheFirstLineOnly)
{
  struct Case {
    const char* clipboard;
    const char* expected;
  } cases[] = {
      {"a\r\nb", "xa"}, {"a\nb", "xa"}, {"a\rb", "xa"}, {"\r\nb", "x"}, {"plain text", "xplain text"},
  };
  for (const Case& c : cases) {
    type("x");
    ASSERT_TRUE(GSystem::CopyTextToClipboard(c.clipboard));
    entry->paste();
    EXPECT_EQ(GString(c.expected), entry->getText()) << c.clipboard;
  }
  // The entry takes no more than its limit.
  type("");
  ASSERT_TRUE(GSystem::CopyTextToClipboard(GString(std::string(1025, 'x').c_str())));
  entry->paste();
  // A paste that is too long is cut to what fits, not refused as a whole: 1025 characters leave
  // the entry exactly full.
  EXPECT_EQ(VornCmdLineEntry::MaxTextLength, entry->getTextLength());
}

TEST_F(VornCmdLineEntryTest, NothingGoesInWhileTheCommandLineIsHidden)
{
  type("ab", 1);
  entry->replaceSelection("X");
  EXPECT_EQ(GString("aXb"), entry->getText());
  // Hiding the parent is enough, the entry itself is not touched. Both insertion and clearing must
  // then leave the text as it was.
  parent->setVisible(false);
  entry->replaceSelection("Y");
  entry->cmdClear();
  EXPECT_EQ(GString("aXb"), entry->getText());
}

TEST_F(VornCmdLineEntryTest, TogglingTheInsertModeTwiceRestoresIt)
{
  entry->grabFocus(true);
  // The test doesn't assume which mode the entry starts in. The expected texts below are chosen
  // from this value: with insert mode on at first, the toggled entry overtypes, and X at offset 0
  // turns "abc" into "Xbc".
  const bool before = entry->isInsertMode();
  entry->cmdToggleInsertMode();
  EXPECT_NE(before, entry->isInsertMode());
  // Typing over the text follows the mode.
  type("abc", 0);
  typeX();
  EXPECT_EQ(GString(before ? "Xbc" : "Xabc"), entry->getText());
  entry->cmdToggleInsertMode();
  EXPECT_EQ(before, entry->isInsertMode());
  type("abc", 0);
  typeX();
  EXPECT_EQ(GString(before ? "Xabc" : "Xbc"), entry->getText());
}

// Inside single quotes the shell takes every character literally except the single quote itself.
// That one is written by closing the quotes, adding an escaped quote and opening them again, so
// it's becomes 'it'\''s'. Names made of letters, digits, dots, dashes and underscores stay bare.
TEST(VornCmdLineQuotingTest, NamesTheShellWouldChangeAreSingleQuoted)
{
  struct Case {
    const char* name;
    const char* quoted;
  } cases[] = {
      {"foo.txt", "foo.txt"},
      {"my file.txt", "'my file.txt'"},
      {"a$b", "'a$b'"},
      {"x;rm -rf ~", "'x;rm -rf ~'"},
      {"$(cmd)", "'$(cmd)'"},
      {"a>b", "'a>b'"},
      {"say \"hi\"", "'say \"hi\"'"},
      {"it's", "'it'\\''s'"},
      {"back\\slash", "'back\\slash'"},
      {"*.c", "'*.c'"},
      {"-dash_and.dots-1", "-dash_and.dots-1"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GString(c.quoted), VornCmdLineEntry::QuoteForShell(c.name)) << c.name;
}

// The prefix ends at the caret, but the range to replace runs to the end of the word: in "copy fo
// bar" with the caret at 6 the prefix is "f" and the range 5 to 7. A path keeps its directory, as
// the range starts behind the last slash. For a quoted name the range takes in both quotes, single
// or double, so that a completion can replace them; blanks inside the quotes do not end it.
TEST(VornCmdLineQuotingTest, TheRangeToCompleteIsTheWordOrTheQuotedName)
{
  struct Case {
    const char* text;
    int caret;
    const char* prefix;
    int start;
    int end;
    bool inQuotes;
  } cases[] = {
      {"copy fo", 7, "fo", 5, 7, false},       {"copy fo bar", 6, "f", 5, 7, false},
      {"copy src/fo", 11, "fo", 9, 11, false}, {"", 0, "", 0, 0, false},
      {"copy 'my'", 8, "my", 5, 9, true},      {"copy \"my x\" y", 8, "my", 5, 11, true},
  };
  for (const Case& c : cases) {
    const auto r = VornCmdLineEntry::FindCompletionRange(c.text, c.caret);
    EXPECT_EQ(GString(c.prefix), r.prefix) << c.text;
    EXPECT_EQ(c.start, r.start) << c.text;
    EXPECT_EQ(c.end, r.end) << c.text;
    EXPECT_EQ(c.inQuotes, r.inQuotes) << c.text;
  }
}

TEST_F(VornCmdLineEntryTest, CompletionSelectsTheUntypedRestOfTheName)
{
  std::vector<std::string> asked;
  std::vector<const char*> names;
  size_t next = 0;
  // Stands in for the panel: it records the prefix it was asked for and hands out the names in
  // turn, whatever the direction. An empty string means that nothing matches. Whoever changes the
  // names must also set next back to 0, or the new list is read from the old position.
  auto finder = [&](const GString& prefix, bool) {
    asked.emplace_back(prefix.cstring());
    return next < names.size() ? GString(names[next++]) : GString();
  };

  names = {"foo.txt", "fob"};
  type("copy fo");
  entry->autoCompleteFileName(true, finder);
  EXPECT_EQ(GString("copy foo.txt"), entry->getText());
  EXPECT_EQ("o.txt", selected());
  // The next step takes the selection away first: the same prefix again.
  entry->autoCompleteFileName(true, finder);
  EXPECT_EQ(GString("copy fob"), entry->getText());
  EXPECT_EQ("b", selected());
  // Had the completed "o.txt" still been in the text, the second search would have asked for
  // "foo.txt" and could not have moved on to "fob".
  EXPECT_EQ((std::vector<std::string>{"fo", "fo"}), asked);

  // A name with a blank goes in quoted; the selection stops at the quote.
  names = {"my file.txt"};
  next = 0;
  type("copy my");
  entry->autoCompleteFileName(true, finder);
  EXPECT_EQ(GString("copy 'my file.txt'"), entry->getText());
  // The opening quote moves the typed "my" to offsets 6 and 7, so the selection runs from 8 to 17,
  // just before the closing quote.
  EXPECT_EQ(" file.txt", selected());
  // From inside the quotes, a plain name replaces the quotes too.
  names = {"myfile"};
  next = 0;
  // Without its selection the text is 'my' in quotes with the caret before the closing one. The
  // prefix is "my" again, and the range of the quoted name is replaced as a whole.
  entry->autoCompleteFileName(true, finder);
  EXPECT_EQ(GString("copy myfile"), entry->getText());
  EXPECT_EQ("file", selected());

  // A quote in the name is written the shell's way.
  names = {"it's here"};
  next = 0;
  type("cat it");
  entry->autoCompleteFileName(false, finder);
  EXPECT_EQ(GString("cat 'it'\\''s here'"), entry->getText());
  // The selection is measured in the quoted text, so it holds the whole escape sequence for the
  // quote and not just the one character of the name.
  EXPECT_EQ("'\\''s here", selected());

  // No match changes nothing but the selection taken away.
  names.clear();
  type("ls zz");
  entry->autoCompleteFileName(true, finder);
  EXPECT_EQ(GString("ls zz"), entry->getText());
}

TEST_F(VornCmdLineEntryTest, ThePopupMenuFollowsTextSelectionAndHistory)
{
  // The fixture's entry makes way for the recording one on the same parent.
  entry.reset();
  MenuEntry menu(*parent);
  // Text on the clipboard is what lets cmdPaste be enabled below, although the entry is empty.
  ASSERT_TRUE(GSystem::CopyTextToClipboard("clip"));
  // With no text, no selection and no history, the commands that need one of them are off. Paste
  // and the history dialog do not depend on the entry's own content.
  ASSERT_TRUE(menu.onInitMenu());
  for (const char* id : {"cmdCopy", "cmdCut", "cmdClear", "cmdCopyAllCommandLineText", "cmdSelectAll",
                         "cmdNavigateEnter", "cmdScrollCmdHistUp", "cmdScrollCmdHistDown"})
    EXPECT_FALSE(menu.enabled[id]) << id;
  EXPECT_TRUE(menu.enabled["cmdPaste"]);
  EXPECT_TRUE(menu.enabled["cmdCommandHistory"]);
  EXPECT_EQ(menu.isInsertMode(), menu.toggled["cmdToggleInsertMode"]);

  menu.setText("some text");
  menu.setSelection(0, 4);
  (void)menu.getCommandHistory().add("older");
  ASSERT_TRUE(menu.onInitMenu());
  for (const char* id : {"cmdCopy", "cmdCut", "cmdClear", "cmdCopyAllCommandLineText", "cmdSelectAll",
                         "cmdNavigateEnter", "cmdScrollCmdHistUp"})
    EXPECT_TRUE(menu.enabled[id]) << id;
  // Nothing has been retrieved yet, so there is no newer entry to step to, while the one entry
  // added can be reached by stepping back.
  EXPECT_FALSE(menu.enabled["cmdScrollCmdHistDown"]);
  // Stepping back to the only entry turns the two scroll commands around: nothing older is left,
  // but a step forward is now possible.
  menu.getCommandHistory().retrievePrev();
  ASSERT_TRUE(menu.onInitMenu());
  EXPECT_TRUE(menu.enabled["cmdScrollCmdHistDown"]);
  EXPECT_FALSE(menu.enabled["cmdScrollCmdHistUp"]);
}

}  // namespace
