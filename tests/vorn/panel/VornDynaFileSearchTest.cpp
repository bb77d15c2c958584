// The panel's dynamic search through the program's keys: the entry opening
// in the header with its first character, narrowing, no match, the ends,
// next and previous match, what refuses it, and names beyond ASCII.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "os2/utf8.h"
#include "quor/vfs/GFile.h"
#include "vorn/console/VornCmdContainer.h"
#include "vorn/console/VornCmdLineEntry.h"
#include "vorn/panel/VornDynaFileSearch.h"
#include "vorn/panel/VornFilePanel.h"
#include "vorn/panel/chrome/VornFilePanelFrame.h"
#include "vorn/panel/chrome/VornFilePanelHeader.h"
#include "vorn/VornFixture.h"
#include "vorn/mainwin/VornMainWindow.h"
#include "vorn/mainwin/VornSubClient.h"

namespace {

// Each test runs the whole program on a small drive, sends it keys through the main window's
// frame, and reads the outcome from the left panel and its header. The accessors go through vorn
// at each call and keep no pointer of their own, so they work again after a test has reset vorn
// and started a new program, but only once startProgram() has run.
class VornDynaFileSearchTest : public vorntest::VornDriveFixture
{
protected:
  // "W:\d": "..", the directory "bdir", then the files.
  void SetUp() override
  {
    vorntest::VornDriveFixture::SetUp();
    std::filesystem::create_directories(root / "d/bdir");
    std::filesystem::create_directories(root / "other");
    // Each temporary stream creates an empty file and closes it at once; only the names matter to
    // the search.
    for (const char* name : {"alpha", "beta", "bravo", "brown.txt", "echo", "zulu", "\u00e9mile"})
      std::ofstream(root / "d" / name);
  }

  // Leaves the program in the state the key tests count on: the left panel current and focused,
  // and the command line hidden, since a shown command line would take the plain letters.
  VornMainWindow& startProgram()
  {
    char os2Ini[4096];
    // The program reads its arguments as OS/2 paths, so the host path is converted first; the
    // quotes around it below keep a path with spaces in one argument.
    EXPECT_EQ(NO_ERROR, LxFromNativePath(iniPath.c_str(), os2Ini, sizeof(os2Ini)));
    std::string line = std::string("-leftDir W:\\d -rightDir W:\\other -iniFile \"") + os2Ini + "\"";
    start(line.c_str());
    EXPECT_EQ(0, runToEnd());
    VornMainWindow& mw = vorn->getVornMainWindow();
    mw.setVisible(true);
    vorn->curPanel = vorn->leftPanel;
    mw.getClient().setCommandLineVisible(0);
    mw.ensureFocusOK();
    pump();
    return mw;
  }

  VornFilePanel& panel() { return *vorn->leftPanel; }
  VornFilePanelHeader& header() { return *panel().findHeader(); }
  VornDynaFileSearch& entry() { return *header().dynaSearch; }
  // Looked up at each call, so the expectations name items and do not depend on fixed positions in
  // the sorted list.
  int at(const char* name) { return panel().items.findItem(name); }
  std::string text() { return entry().getText().cstring(); }
  HWND focus() { return WinQueryFocus(HWND_DESKTOP); }

  // For keys without a character: the virtual key and scan code are given and the character is
  // left out. The pump handles the key before the helper returns, so a test can check the result
  // on its next line.
  void press(ULONG vk, ULONG scan, ULONG flags = 0)
  {
    guitest::InjectKey(vorn->getVornMainWindow().getFrameHandle(), flags, vk, scan);
    pump();
  }

  // For characters: virtual key and scan code are 0, so the character alone says which key it was.
  void type(char32_t c, ULONG flags = 0)
  {
    guitest::InjectKey(vorn->getVornMainWindow().getFrameHandle(), flags, 0, 0, c);
    pump();
  }

  void typeAlt(char32_t c) { type(c, KC_ALT); }

  // A failed assertion in here leaves only this helper; the test that called it goes on with the
  // old current item.
  void current(const char* name) { ASSERT_LE(0, panel().selectItem(GString(name))); }
};

TEST_F(VornDynaFileSearchTest, AltOpensTheEntryWithItsCharacterAndEachCharacterNarrows)
{
  startProgram();
  // header() dereferences what findHeader() returns, so a missing header has to end the test here.
  ASSERT_NE(nullptr, panel().findHeader());
  EXPECT_FALSE(entry().isVisible());
  current("alpha");
  typeAlt('b');
  ASSERT_TRUE(header().isDynamicSearchActive());
  EXPECT_EQ("b", text());
  EXPECT_EQ(entry().getPeer().getHWND(), focus());
  // "bdir" also begins with "b" but stands before "alpha", so a search that started at the top of
  // the list would stop there instead.
  EXPECT_EQ(at("beta"), panel().curItem) << "the first match at or after the current item";
  // The entry lies over the whole bar, in the bar's font.
  GRectangle inner = header().getInnerRect();
  // Without this, a bar and an entry that are both of width 0 would pass the comparisons below.
  EXPECT_GT(inner.width, 0);
  EXPECT_EQ(inner.x, entry().getWindowPos().x);
  EXPECT_EQ(inner.width, entry().getWindowSize().width);
  EXPECT_EQ(inner.height, entry().getWindowSize().height);
  EXPECT_EQ(header().getFontNameSize(), entry().getFontNameSize());
  // Black on yellow, on the control that paints the text.
  EXPECT_EQ(0xFFFF00, entry().getPeer().getBackgroundColor().getRGB());
  EXPECT_EQ(0x000000, entry().getPeer().getForegroundColor().getRGB());
  // It lies over the drive and root buttons too.
  for (GWindow* button : {static_cast<GWindow*>(header().driveButton), static_cast<GWindow*>(header().rootButton)}) {
    // Window coordinates start at the bottom left, so this point is just inside the button's left
    // edge and 3 above the bottom of the bar. TRUE makes the lookup descend into children of
    // children, which is why the entry's inner control may be the window found.
    POINTL p = {button->getWindowPos().x + 2, 3};
    HWND hit = WinWindowFromPoint(header().getHWND(), &p, TRUE);
    EXPECT_TRUE(hit == entry().getHWND() || hit == entry().getPeer().getHWND()) << button->getName().cstring();
  }

  typeAlt('r');
  EXPECT_EQ("br", text());
  // "beta" no longer matches "br", so the cursor moves on to the next item that does; "bro" then
  // passes over "bravo" in the same way.
  EXPECT_EQ(at("bravo"), panel().curItem);
  type('o');
  EXPECT_EQ("bro", text());
  EXPECT_EQ(at("brown.txt"), panel().curItem);
  // No match: the cursor stays, the text stays as typed.
  type('x');
  EXPECT_EQ("brox", text());
  EXPECT_EQ(at("brown.txt"), panel().curItem);
  // Deleting searches again from the current item, which matches.
  press(VK_BACKSPACE, 0x0E);
  EXPECT_EQ("bro", text());
  EXPECT_EQ(at("brown.txt"), panel().curItem);
  press(VK_BACKSPACE, 0x0E);
  EXPECT_EQ(at("brown.txt"), panel().curItem) << "\"br\" still matches the current item";
  EXPECT_TRUE(header().isDynamicSearchActive());
}

TEST_F(VornDynaFileSearchTest, TheSearchEndsOnEscAnyOtherCommandAndFocusLoss)
{
  // act ends the search, currentAfter is the item expected then, and focusBack says whether the
  // panel must have the focus again. It is false where the focus was sent elsewhere on purpose.
  struct Case {
    const char* what;
    std::function<void()> act;
    const char* currentAfter;
    bool focusBack;
  } cases[] = {
      {"Esc closes only the search", [this] { press(VK_ESC, 0x01); }, "beta", true},
      {"Down closes it and then moves", [this] { press(VK_DOWN, 0x50); }, "bravo", true},
      {"the focus going elsewhere", [this] { vorn->rightPanel->grabFocus(true); }, "beta", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    startProgram();
    current("alpha");
    typeAlt('b');
    ASSERT_TRUE(header().isDynamicSearchActive());
    c.act();
    EXPECT_FALSE(entry().isVisible());
    EXPECT_EQ(at(c.currentAfter), panel().curItem);
    EXPECT_TRUE(vorn->options.PanelsVisible) << "Esc during a search does not hide the panels";
    if (c.focusBack) {
      EXPECT_EQ(panel().getHWND(), focus());
    }
    // The old text stays in the entry until the next search replaces it.
    EXPECT_EQ("b", text());
    // The case that moves the focus may have made the right panel the current one; the next search
    // has to start in the left panel again.
    vorn->curPanel = &panel();
    current("alpha");
    typeAlt('e');
    // The entry still held "b", so appending instead of replacing would give "be", and no item
    // matches that.
    EXPECT_EQ("e", text());
    EXPECT_EQ(at("echo"), panel().curItem);
    // The next case starts its own program, so this one has to be gone first.
    vorn.reset();
  }
}

TEST_F(VornDynaFileSearchTest, EnterActsOnTheItemFound)
{
  startProgram();
  // Starting from the top makes the directory "bdir" the first match, as directories stand before
  // the files.
  current("..");
  typeAlt('b');
  ASSERT_EQ(at("bdir"), panel().curItem);
  press(VK_NEWLINE, 0x1C);
  EXPECT_FALSE(entry().isVisible());
  EXPECT_EQ(GString("W:\\d\\bdir"), panel().vfsStack.getFullVirtualPath());
}

TEST_F(VornDynaFileSearchTest, NextAndPreviousMatchWrapAndLeaveTheSearchOpen)
{
  startProgram();
  current("alpha");
  typeAlt('b');
  ASSERT_EQ(at("beta"), panel().curItem);
  // The matches in list order are "bdir", "beta", "bravo" and "brown.txt". From "beta" the third
  // step runs past the end of the list and comes round to "bdir".
  for (const char* expected : {"bravo", "brown.txt", "bdir", "beta"}) {
    press(VK_DOWN, 0x50, KC_CTRL);
    EXPECT_EQ(at(expected), panel().curItem) << "next " << expected;
  }
  // Back from "beta": first "bdir", then over the top of the list to the last match, "brown.txt".
  for (const char* expected : {"bdir", "brown.txt"}) {
    press(VK_UP, 0x48, KC_CTRL);
    EXPECT_EQ(at(expected), panel().curItem) << "previous " << expected;
  }
  EXPECT_TRUE(entry().isVisible());
  EXPECT_EQ(entry().getPeer().getHWND(), focus());
  // Without an open search the commands do nothing.
  press(VK_ESC, 0x01);
  press(VK_DOWN, 0x50, KC_CTRL);
  EXPECT_EQ(at("brown.txt"), panel().curItem);
}

TEST_F(VornDynaFileSearchTest, TheSearchRefusesToStartAndChangesNothing)
{
  struct Case {
    const char* what;
    std::function<void()> arrange;
  } cases[] = {
      {"already open", [this] { typeAlt('z'); }},
      {"info view", [this] { panel().viewOptions.mode = VornFilePanelViewOptions::VIEWMODE_INFO; }},
      {"panels hidden", [this] { vorn->getVornMainWindow().getClient().setPanelsVisible(0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    startProgram();
    current("alpha");
    c.arrange();
    // Taken after arrange(), because the first case opens the search itself: there the entry is
    // visible with "z" and "zulu" is current, and all that must survive the refusal.
    const bool open = entry().isVisible();
    const int before = panel().curItem;
    const std::string textBefore = text();
    // Called directly and not through a key, so that the return value can be checked too.
    EXPECT_FALSE(panel().startDynamicSearch('b'));
    EXPECT_EQ(open, entry().isVisible());
    EXPECT_EQ(before, panel().curItem);
    EXPECT_EQ(textBefore, text());
    vorn.reset();
  }
}

TEST_F(VornDynaFileSearchTest, KeysOfTheKeyTableAndTheCommandLineKeepTheirMeaning)
{
  VornMainWindow& mw = startProgram();
  current("alpha");
  // Alt+1 is a key of the key table, not a search for "1".
  typeAlt('1');
  EXPECT_FALSE(entry().isVisible());
  // A plain letter with the command line shown goes to the command line.
  mw.getClient().setCommandLineVisible(1);
  pump();
  type('b');
  EXPECT_EQ(at("alpha"), panel().curItem);
  EXPECT_FALSE(entry().isVisible());
  // Alt with a letter searches even then.
  typeAlt('z');
  EXPECT_TRUE(entry().isVisible());
  EXPECT_EQ(at("zulu"), panel().curItem);
}

TEST_F(VornDynaFileSearchTest, NamesBeyondAsciiAndTheTextLimitCountWholeCharacters)
{
  startProgram();
  current("alpha");
  typeAlt(U'\u00e9');
  EXPECT_EQ("\u00e9", text());
  EXPECT_EQ(at("\u00e9mile"), panel().curItem);
  typeAlt('m');
  EXPECT_EQ(at("\u00e9mile"), panel().curItem);
  // The text already holds two characters, so this types more than fits. Each of these characters
  // takes two bytes in UTF-8, so a limit counted in bytes would stop too early.
  for (int i = 0; i < VornDynaFileSearch::TextLimit + 5; i++)
    typeAlt(U'\u00e9');
  EXPECT_EQ(size_t(VornDynaFileSearch::TextLimit), os2::utf8::Count(text()));
  // The long text matches nothing, and the cursor stays on the last item found.
  EXPECT_EQ(at("\u00e9mile"), panel().curItem);
}

TEST_F(VornDynaFileSearchTest, EscWithoutASearchEmptiesTheCommandLineAndThenTogglesThePanels)
{
  VornMainWindow& mw = startProgram();
  VornCmdLineEntry& line = mw.getClient().getCmdContainer().getCmdLine().getEntry();
  // One Esc does one thing: while there is text it only empties the line, and the panels are
  // toggled only when the line is already empty.
  line.setText("dir");
  press(VK_ESC, 0x01);
  EXPECT_TRUE(line.getText().isEmpty());
  EXPECT_TRUE(vorn->options.PanelsVisible);
  press(VK_ESC, 0x01);
  EXPECT_FALSE(vorn->options.PanelsVisible);
  press(VK_ESC, 0x01);
  EXPECT_TRUE(vorn->options.PanelsVisible);
}

TEST_F(VornDynaFileSearchTest, AHiddenEntryGivesTheFocusBack)
{
  startProgram();
  // The entry gets the focus without a search having been started, so it is hidden and must hand
  // the focus on to the panel without showing itself.
  entry().grabFocus(true);
  pump();
  EXPECT_EQ(panel().getHWND(), focus());
  EXPECT_FALSE(entry().isVisible());
}

}  // namespace
