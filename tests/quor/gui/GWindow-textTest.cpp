/*
 * Checks how a window's text, font and colours are set, inherited, saved and chosen. The profile
 * tests write windows to the program's ini properties and look at the stored keys or read them
 * into other windows. The font choice test converts between font strings, point sizes and style
 * bits without a window. The dialog tests queue their keys and callbacks first and open the dialog
 * last, because that call returns only when the dialog has ended.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quor/GProgram.h"
#include "quor/gui/GWindow.h"
#include "quor/gui/GuiFixture.h"
#include "quor/util/GSectionBag.h"
#include "support/DialogUser.h"
#include "support/TempDir.h"

namespace {

// A program whose automatic saving of fonts can be switched off.
class SavingProgram : public guitest::GuiProgram
{
public:
  bool autoSaveFonts = true;
  virtual bool isAutoSaveFontOptions() const override { return autoSaveFonts; }
};

class GWindowTextTest : public guitest::GuiTest
{
protected:
  // Borrowed from program, which owns the object, so it is valid only as long as that program is.
  SavingProgram* saving = nullptr;

  void SetUp() override
  {
    guitest::GuiTest::SetUp();
    // The fixture's program is destroyed before its successor is built, so the two never exist
    // side by side.
    program.reset();
    auto p = std::make_unique<SavingProgram>();
    saving = p.get();
    program = std::move(p);
  }
  GSectionBag& ini() { return GProgram::GetProgram().getIniProperties(); }
  // The default text marks a missing key, which tells it apart from a key stored with an empty
  // value.
  GString stored(const char* section, const char* key) { return ini().getString(section, key, "<none>"); }
};

TEST_F(GWindowTextTest, TheProfileHoldsOnlyWhatDiffersFromTheInitialValues)
{
  GWindow top("Top", "", nullptr);
  GWindow left("Left", "", &top);
  // Stale keys of an unchanged window are deleted.
  ini().putString("Main", "Font", "8.Helv");
  // Sections follow the window tree: the child Left is stored under the section given for its
  // parent, a dot and its own name.
  ini().putString("Main.Left", "BckColor", "Red");
  top.writeProfile("Main", false);
  for (const char* key : {"Font", "BckColor", "FrgColor"}) {
    EXPECT_EQ(GString("<none>"), stored("Main", key)) << key;
    EXPECT_EQ(GString("<none>"), stored("Main.Left", key)) << key;
  }

  top.setFontNameSize("12.Courier");
  left.setBackgroundColor(GColor::DARKBLUE);
  left.setForegroundColor(GColor(0x123456));
  top.writeProfile("Main", false);
  EXPECT_EQ(GString("12.Courier"), stored("Main", "Font"));
  // DARKBLUE is written by name and 0x123456 as hexadecimal text; the fresh tree below has to read
  // both forms.
  EXPECT_EQ(GString("DarkBlue"), stored("Main.Left", "BckColor"));
  EXPECT_EQ(GString("0x123456"), stored("Main.Left", "FrgColor"));
  // The child keeps the font it was given as its own parameter.
  EXPECT_EQ(GString("9.WarpSans"), left.getFontNameSize());

  // Going back to the initial font must remove the key written before, or a later read would bring
  // 12.Courier back.
  top.setFontNameSize(top.getInitialFontNameSize());
  top.writeProfile("Main", false);
  EXPECT_EQ(GString("<none>"), stored("Main", "Font"));

  // Read back by a fresh tree.
  GWindow top2("Top", "", nullptr);
  // The child has to exist before queryProfile, since its values are read through the call on its
  // parent.
  GWindow left2("Left", "", &top2);
  top2.queryProfile("Main");
  EXPECT_EQ(GColor::DARKBLUE, left2.getBackgroundColor());
  EXPECT_EQ(GColor(0x123456), left2.getForegroundColor());
  // The top window's colour was never changed, so nothing was stored for it and the initial colour
  // stays.
  EXPECT_EQ(top2.getInitialBackgroundColor(), top2.getBackgroundColor());
}

TEST_F(GWindowTextTest, TheSaveOptionsAndTheWindowOptionsKeepValuesOut)
{
  GWindow w("W", "", nullptr);
  w.setFontNameSize("14.Helv");
  // With false as its second argument writeProfile respects this switch and leaves the font out;
  // with true it writes the font all the same.
  saving->autoSaveFonts = false;
  w.writeProfile("S", false);
  EXPECT_EQ(GString("<none>"), stored("S", "Font"));
  w.writeProfile("S", true);
  EXPECT_EQ(GString("14.Helv"), stored("S", "Font"));

  // With these options colours are neither written nor read: the prepared Red survives the write,
  // and YELLOW survives the query.
  GWindow noColours("N", "", nullptr, nullptr, GWindowClass::GENERIC, WS_VISIBLE, GWindow::OPT_PROFILE_1);
  noColours.setBackgroundColor(GColor::YELLOW);
  ini().putString("T", "BckColor", "Red");
  noColours.writeProfile("T", true);
  EXPECT_EQ(GString("Red"), stored("T", "BckColor"));
  noColours.queryProfile("T");
  EXPECT_EQ(GColor::YELLOW, noColours.getBackgroundColor());
}

TEST_F(GWindowTextTest, FontsAndColoursAreReadBackThroughTheParents)
{
  GWindow top("", "", nullptr);
  GWindow child("C", "", &top);
  top.setFontNameSize("10.Helv");
  // The child was given the initial font as its own parameter.
  EXPECT_EQ(GString("9.WarpSans"), child.getFontNameSize());
  // An empty font does not make the child take up the 10.Helv of its parent; it still answers
  // 9.WarpSans.
  child.setFontNameSize("");
  EXPECT_EQ(GString("9.WarpSans"), child.getFontNameSize());
  child.setBackgroundColor(GColor::LIGHTGREEN);
  EXPECT_EQ(GColor::LIGHTGREEN, child.getBackgroundColor());
  EXPECT_NE(GColor::LIGHTGREEN, child.getInitialBackgroundColor());

  // With neither a system window nor a parent to ask, the getters answer with an empty font and
  // the value 0 instead of failing.
  GWindow none("", "", nullptr, nullptr, GWindowClass::GENERIC, WS_VISIBLE, GWindow::OPT_NO_SYSTEM_WINDOW);
  EXPECT_EQ(GString(""), none.getFontNameSize());
  EXPECT_EQ(0, none.getBackgroundColor().getValue());
}

TEST_F(GWindowTextTest, TextGoesToTheSystemWindowAndAttributesFollowTheChain)
{
  GWindow top("", "", nullptr);
  GWindow child("C", "", &top);
  child.setText("Hello");
  EXPECT_EQ(GString("Hello"), child.getText());
  EXPECT_EQ(5, child.getTextLength());
  char buffer[16] = {0};
  // Asking the system directly shows that the text reached its window and is not merely held by
  // the object.
  EXPECT_EQ(5, WinQueryWindowText(child.getHWND(), sizeof buffer, buffer));
  EXPECT_STREQ("Hello", buffer);
  EXPECT_GT(child.getWidthOfString("Hello"), child.getWidthOfString("Hell"));
  EXPECT_GT(child.getFontHeight(), 0);

  // The child's answer moves from 4 to 2 with the default, until its parent is given 1, which then
  // goes before the default.
  EXPECT_EQ(4, child.getLeaderStyle());
  GWindow::SetDefaultLeaderStyle(2);
  EXPECT_EQ(2, child.getLeaderStyle());
  top.setLeaderStyle(1);
  EXPECT_EQ(1, child.getLeaderStyle());
  // The default is static and outlives these windows, so the 2 must not stay behind for other
  // tests.
  GWindow::SetDefaultLeaderStyle(0);
}

TEST(GWindowFontChoiceTest, TheStartingFontGivesPointsAndEachSuffixOnceInTableOrder)
{
  // A suffix counts only if it ends what is left of the string when its turn comes. In
  // "10.X.Italic.Bold" Bold (0x20) is found and cut off, then Italic (0x01) ends the rest, giving
  // 0x21. In "9.X.Bold.Italic" Bold's turn has passed before Italic is cut off, giving 0x01. A
  // string without leading digits yields 12 points.
  struct Case {
    const char* font;
    int points;
    int selection;
  } cases[] = {
      {"9.WarpSans", 9, 0},
      // Bold is tested first, while Italic still ends the string.
      {"9.X.Bold.Italic", 9, 0x0001},
      {"10.X.Italic.Bold", 10, 0x0021},
      {"11.System VIO.underscore", 11, 0x0002},
      {"Helv.Bold", 12, 0x0020},
      {"", 12, 0},
  };
  for (const Case& c : cases) {
    // No case expects -1, so a result that ParseFontChoice fails to set is noticed.
    int points = -1;
    int selection = -1;
    GWindow::ParseFontChoice(c.font, points, selection);
    EXPECT_EQ(c.points, points) << c.font;
    EXPECT_EQ(c.selection, selection) << c.font;
  }
  // 0x0031 is made up of 0x20 for Bold, 0x01 for Italic and 0x10 for Strikeout.
  EXPECT_EQ(GString("14.Helv.Bold.Italic.Strikeout"), GWindow::FormatFontChoice(14, "Helv", 0x0031));
  EXPECT_EQ(GString("8.Courier"), GWindow::FormatFontChoice(8, "Courier", 0));
}

// The standard dialogs run over a window of the library while a user plays
// a script at the keyboard.
class GWindowChooseTest : public guitest::GuiTest
{
protected:
  support::DialogUser user;

  void SetUp() override
  {
    guitest::GuiTest::SetUp();
    // The user works with the fixture's hab, so it starts after the fixture is set up and stops
    // before it is torn down.
    user.start(hab);
  }
  void TearDown() override
  {
    user.stop(hab);
    guitest::GuiTest::TearDown();
  }
  static bool checked(HWND dlg, USHORT id)
  {
    // The reply is 0 for unchecked, 1 for checked and 2 for indeterminate; the last two both count
    // as checked here.
    return SHORT1FROMMR(WinSendMsg(WinWindowFromID(dlg, id), BM_QUERYCHECK, 0, 0)) != 0;
  }
  // The selected item of a list.
  static std::string selected(HWND dlg, USHORT id)
  {
    HWND list = WinWindowFromID(dlg, id);
    LONG i = SHORT1FROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), 0));
    return i < 0 ? std::string() : support::item(list, i);
  }
};

TEST_F(GWindowChooseTest, AFamilySizeAndBoldChosenBecomeTheFontString)
{
  GWindow top("Top", "", nullptr);
  const GString before = top.getFontNameSize();
  std::string title, family, size;
  // Both start as the opposite of what is expected, so a callback that never runs fails the test.
  bool bold = true, italic = false;
  // The callback runs inside userChooseFont, before the keys queued after it. It only copies
  // values out; they are checked once the dialog is closed.
  support::then([&](HWND dlg) {
    char buf[64] = {};
    (void)WinQueryWindowText(dlg, sizeof buf, buf);
    title = buf;
    bold = checked(dlg, 103);
    italic = checked(dlg, 104);
    // Item 1 is the entry that one press of Down is expected to reach from the top of the list.
    family = support::item(WinWindowFromID(dlg, 101), 1);
  });
  // Next family, one size up, Bold on, OK.
  support::keys({VK_DOWN, VK_TAB, VK_DOWN, VK_TAB, VK_SPACE});
  // Read after Down has moved the size from 9 to 10 and before the dialog closes.
  support::then([&](HWND dlg) { size = selected(dlg, 102); });
  support::keys({VK_NEWLINE});
  // Bold is tested first, while Italic still ends the string: italic only.
  GString chosen = top.userChooseFont("Font", true, nullptr, "9.Anything.Bold.Italic", false);
  EXPECT_EQ(title, "Font");
  EXPECT_FALSE(bold);
  EXPECT_TRUE(italic);
  EXPECT_EQ(size, "10");
  ASSERT_FALSE(family.empty());
  // Searching backwards from position 0 can match only there, so this tests that the string begins
  // with the size and the family.
  EXPECT_EQ(std::string(chosen.cstring()).rfind("10." + family, 0), 0u) << chosen.cstring();
  EXPECT_TRUE(chosen.endsWith(".Bold.Italic")) << chosen.cstring();
  EXPECT_EQ(chosen, top.getFontNameSize());
  EXPECT_NE(before, chosen);
  // A modal dialog disables its owner while it runs, so the window must be usable again
  // afterwards.
  EXPECT_TRUE(WinIsWindowEnabled(top.getHWND()));
}

TEST_F(GWindowChooseTest, AStartWithoutDigitsProposesTwelvePointsAndCancelChangesNothing)
{
  GWindow top("Top", "", nullptr);
  const GString before = top.getFontNameSize();
  std::string size;
  support::then([&](HWND dlg) { size = selected(dlg, 102); });
  // Family and size are moved before Esc, so the cancel has real changes to discard.
  support::keys({VK_DOWN, VK_TAB, VK_DOWN, VK_ESC});
  EXPECT_EQ(GString::Empty, top.userChooseFont("Font", true, nullptr, "Helv", true));
  EXPECT_EQ(size, "12");
  EXPECT_EQ(before, top.getFontNameSize());
}

TEST_F(GWindowChooseTest, AFileIsPickedOrCancelled)
{
  support::TempDir dir{"choosefile"};
  for (const char* f : {"alpha.txt", "beta.txt"})
    ASSERT_TRUE(support::WriteFile(dir.path() + "/" + f, "x"));
  // Mapping the directory to a drive lets the dialog work with drive letter paths; 0 means
  // success.
  ASSERT_EQ(LxMapDrive('T', dir.path().c_str()), 0u);
  GWindow top("Top", "", nullptr);
  std::string title;
  support::then([&](HWND dlg) {
    char buf[64] = {};
    (void)WinQueryWindowText(dlg, sizeof buf, buf);
    title = buf;
  });
  support::keys({VK_TAB, VK_TAB, VK_TAB, VK_END, VK_ENTER});  // name, drives, directories, files
  EXPECT_EQ(GString("T:\\beta.txt"), top.userChooseFile("Open a file", "T:\\*.txt"));
  EXPECT_EQ(title, "Open a file");

  // The script and the position in it are shared, so both are reset; otherwise the second dialog
  // would not start at the first of its own keys.
  support::steps.clear();
  support::nextStep = 0;
  support::keys({VK_TAB, VK_ESC});
  EXPECT_EQ(GString::Empty, top.userChooseFile("Open a file", "T:\\*.txt"));
  (void)LxMapDrive('T', nullptr);
}

}  // namespace
