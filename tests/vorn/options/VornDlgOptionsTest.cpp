// The options dialog in the running program: the page it opens at and the
// page it remembers, and what the pages do to the panels and windows while
// the dialog runs and after a restart.

#include "vorn/options/VornDlgOptions.h"

#include <gtest/gtest.h>

#include <strings.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "quor/gui/GDialogFrame.h"
#include "quor/gui/GDialogPanel.h"
#include "quor/gui/GListBox.h"
#include "quor/gui/GTabbedPanel.h"
#include "quor/gui/ResourceLoan.h"
#include "quor/resource/GResourceTable.h"
#include "quor/util/GEnvironment.h"
#include "quor/util/GSectionBag.h"
#include "quor/vfs/GFile.h"
#include "support/DialogUser.h"
#include "vorn/DialogActor.h"
#include "vorn/VornFixture.h"
#include "vorn/console/VornAliases.h"
#include "vorn/console/VornCmdContainer.h"
#include "vorn/console/VornCmdLineEntry.h"
#include "vorn/console/VornInternalCommands.h"
#include "vorn/console/VornSepSessionApps.h"
#include "vorn/mainwin/VornMainWindow.h"
#include "vorn/mainwin/VornSubClient.h"
#include "vorn/panel/VornFilePanel.h"
#include "vorn/resources/VornRcSupport.h"

namespace {

using vorntest::DialogActor;
// A step is a callable that gets the dialog's top-level panel. The static helpers of the fixture
// build steps, and run() hands them to the actor, which plays them while the dialog is open.
typedef DialogActor::Step Step;

// Fixture that puts both panels on a small file tree behind drive W: and drives the options dialog
// with scripts. A test has to call startProgram() before anything else, because actor is null
// until then and run() dereferences it.
class VornDlgOptionsTest : public vorntest::VornFixture
{
protected:
  std::filesystem::path root;
  // The current directory from before the test. It is set again before each program start and at
  // the end, so a run that moves it does not influence the next one.
  GString savedDir;
  // Profile switch with a leading blank, ready to be appended to the directory switches. Each
  // start in a test names the same profile, which is how a second startProgram() can read what the
  // first run wrote.
  std::string iniSwitch;
  // Owned by the fixture. startProgram() and TearDown() delete it before the program it was made
  // for goes away, and set it to null so that a second delete does no harm.
  DialogActor* actor = nullptr;

  void SetUp() override
  {
    // The base has to be set up first: the lines below build on its dir and iniPath.
    vorntest::VornFixture::SetUp();
    root = dir / "drive";
    std::filesystem::create_directories(root / "left/sub");
    std::filesystem::create_directories(root / "right");
    // Name, extension and size orders all differ.
    write("left/b.txt", 300);
    // By name the order is a.zzz, b.txt, c.log. By ascending size it is c.log (10), b.txt (300),
    // a.zzz (2000), the exact reverse, so the relative position of two files tells which key and
    // direction sorted them.
    write("left/c.log", 10);
    write("left/a.zzz", 2000);
    // The dot name is what the hideHidden filter option keeps out of the panel; the filter tests
    // look for this file to see whether the option has taken effect.
    write("left/.hidden", 1);
    write("right/r.txt", 1);
    ASSERT_EQ(NO_ERROR, LxMapDrive('W', root.c_str()));
    savedDir = GFile::GetCurrentDir(0);
    char os2Ini[4096];
    // The program takes its profile path in drive-letter form, so the native path is converted
    // before it goes on the command line. The quotes added below keep a path with blanks in one
    // argument.
    ASSERT_EQ(NO_ERROR, LxFromNativePath(iniPath.c_str(), os2Ini, sizeof(os2Ini)));
    iniSwitch = std::string(" -iniFile \"") + os2Ini + "\"";
  }

  // The order matters: first the actor, then the program through the base, then the current
  // directory, and drive W: last, when nothing set up here stands on it any longer.
  void TearDown() override
  {
    delete actor;
    actor = nullptr;
    vorntest::VornFixture::TearDown();
    // An EXPECT and not an ASSERT, so that the drive is still unmapped when the directory cannot
    // be restored.
    EXPECT_EQ(NO_ERROR, GFile::SetCurrentDir(savedDir));
    EXPECT_EQ(NO_ERROR, LxMapDrive('W', nullptr));
  }

  // Creates or overwrites a file of exactly size bytes. The stream is a temporary that closes at
  // the end of the statement, so the file is complete on disk before the next line of a test lets
  // a panel read it.
  void write(const char* name, size_t size) { std::ofstream(root / name) << std::string(size, 'x'); }

  // Ends a running program, if there is one, and starts a new one with the same directories and
  // profile, so a second call is a restart. References taken from the old program, such as a panel
  // or the main window, are dead afterwards; left() and ini() look theirs up anew at each call.
  void startProgram()
  {
    delete actor;
    actor = nullptr;
    vorn.reset();
    EXPECT_EQ(NO_ERROR, GFile::SetCurrentDir(savedDir));
    start((std::string("-leftDir W:\\left -rightDir W:\\right") + iniSwitch).c_str());
    // The program object outlives runToEnd(): the following lines still use its main window and
    // panels.
    EXPECT_EQ(0, runToEnd());
    VornMainWindow& mw = vorn->getVornMainWindow();
    mw.setVisible(true);
    // The tests begin with the left panel as the current one, whatever the start made current; the
    // sort command test depends on knowing it.
    vorn->curPanel = vorn->leftPanel;
    pump();
    actor = new DialogActor();
  }

  GSectionBag& ini() { return vorn->getIniProperties(); }
  VornFilePanel& left() { return *vorn->leftPanel; }

  // Runs the dialog at the page with the script; the last step should leave.
  void run(const char* pageID, std::initializer_list<Step> script)
  {
    // play() fills actor->steps, and the loop below wraps those stored steps, so it has to come
    // first. The wrapping in turn has to be done before ExecuteAtPage() opens the dialog and the
    // steps begin to run.
    actor->play(script);
    // A step that throws would only reach the window library's dispatcher.
    for (Step& step : actor->steps)
      step = [inner = step](GDialogPanel& top) {
        // inner is copied before the assignment, so the wrapper calls the original step and not
        // itself. The reference casts in Tabs(), Page() and List() throw std::bad_cast on a
        // component of another type; caught here, that becomes a test failure with its text and
        // the later steps, Leave() among them, can still run.
        try {
          inner(top);
        } catch (std::exception& e) {
          ADD_FAILURE() << e.what();
        }
      };
    // Does not return until the dialog has been left, so the lines after a run() see the state
    // after leaving, while a Check() step sees the state with the dialog open. Many tests need
    // this difference to tell an immediate effect from one on leaving.
    VornDlgOptions::ExecuteAtPage(pageID);
    EXPECT_FALSE(actor->timedOut) << pageID;
    pump();
  }

  // The top-level panel and each group panel hold their tabs under the same ID, so this one helper
  // serves both levels of the dialog. A component of another type makes the cast throw.
  static GTabbedPanel& Tabs(GWindow& panel) { return dynamic_cast<GTabbedPanel&>(panel.getComponentByID("101")); }

  // Looks the page up in two stages, group and then page, without activating either. Steps can
  // therefore edit or read a page whose tab is not in front, and doing so does not change which
  // page is remembered on leaving.
  static GDialogPanel& Page(GDialogPanel& top, const char* pageID)
  {
    GWindow& group = Tabs(top).getTabPanel(VornDlgOptions::GroupOfPage(pageID));
    return dynamic_cast<GDialogPanel&>(Tabs(group).getTabPanel(GString(pageID)));
  }

  // Gives the ID of the active page inside the active group. With no active tab it returns a text
  // in parentheses, which no comparison expects, so the test fails with a readable message and no
  // tab is asked for at index -1.
  static GString Shown(GDialogPanel& top)
  {
    GTabbedPanel& tabs = Tabs(top);
    if (tabs.getActiveTabIndex() < 0)
      return "(no group)";
    GTabbedPanel& inner = Tabs(tabs.getTabPanel(tabs.getActiveTabIndex()));
    return inner.getActiveTabIndex() < 0 ? GString("(no page)") : inner.getTab(inner.getActiveTabIndex()).getID();
  }

  // Steps on one page of the dialog.
  static Step On(const char* pageID, std::function<void(GDialogPanel&)> act)
  {
    // Captures by value because the step runs long after this function has returned. pageID is
    // copied as a pointer, so the string behind it must outlive the script; string literals do.
    return [=](GDialogPanel& top) { act(Page(top, pageID)); };
  }
  // Set(), SetBool() and SetText() differ in the type of the value, and that type picks the
  // setComponentValue() overload. They are separate functions so that a call says which kind of
  // component it addresses.
  static Step Set(const char* pageID, const char* id, int value)
  {
    return On(pageID, [=](GDialogPanel& p) { p.setComponentValue(id, value, true); });
  }
  static Step SetBool(const char* pageID, const char* id, bool value)
  {
    return On(pageID, [=](GDialogPanel& p) { p.setComponentValue(id, value, true); });
  }
  static Step SetText(const char* pageID, const char* id, const char* value)
  {
    // The conversion to GString is needed: a plain const char* converts to bool by a standard
    // conversion, which C++ prefers to a class conversion, so the bool overload could be taken.
    return On(pageID, [=](GDialogPanel& p) { p.setComponentValue(id, GString(value), true); });
  }
  static Step Press(const char* pageID, const char* button)
  {
    return On(pageID, [=](GDialogPanel& p) { DialogActor::Press(p, button); });
  }
  // Returns its argument unchanged; the name marks a step in a script that looks and does not
  // edit. It gets the top-level panel and can thus compare several pages at once.
  static Step Check(std::function<void(GDialogPanel&)> check) { return check; }
  // Presses the button on the top-level panel and not on a page. A script needs it as its last
  // step, since otherwise the dialog stays open until the actor times out and run() reports a
  // failure.
  static Step Leave()
  {
    return [](GDialogPanel& top) { DialogActor::Press(top, "DLG_OK"); };
  }

  static GListBox& List(GDialogPanel& page, const char* id)
  {
    return dynamic_cast<GListBox&>(page.getComponentByID(id));
  }
  // Puts a bar after each item, so one comparison covers the number, the text and the order of the
  // items. An empty list gives an empty string, and a list holding just vi gives "vi|".
  static std::string Items(GListBox& list)
  {
    std::string s;
    for (int i = 0; i < list.getItemCount(); i++)
      s += std::string(list.getItemText(i).cstring()) + "|";
    return s;
  }
  static Step Select(const char* pageID, int index)
  {
    return On(pageID, [=](GDialogPanel& p) { List(p, "101").setSelectedIndex(index); });
  }

  // Text for failure messages: the names in the panel in their present order.
  std::string names(VornFilePanel& panel)
  {
    std::string s;
    for (int i = 0; i < panel.items.getItemCount(); i++)
      s += std::string(panel.items.getItem(i).getFileName().cstring()) + " ";
    return s;
  }
};

// The profile entry recentTab is both input and output here: an opening with an empty ID may take
// its page from it, and leaving writes the ID of the shown page into it. That is why the test sets
// it again before each part.
TEST_F(VornDlgOptionsTest, TheFirstEmptyOpeningTakesTheStoredPageAndLeavingStoresTheShownOne)
{
  startProgram();
  ini().putString("DlgOptions", "recentTab", "RSort");
  // A named page does not look at the stored one.
  run("LFilter", {Check([](GDialogPanel& top) { EXPECT_EQ(GString("LFilter"), Shown(top)); }), Leave()});
  EXPECT_EQ(GString("LFilter"), ini().getString("DlgOptions", "recentTab"));
  // The run before has overwritten the entry with LFilter, so RSort is put back for the empty
  // opening to find.
  ini().putString("DlgOptions", "recentTab", "RSort");
  run("", {Check([](GDialogPanel& top) {
             EXPECT_EQ(GString("DlgOptPageSort"), Tabs(top).getTab(Tabs(top).getActiveTabIndex()).getID());
             EXPECT_EQ(GString("RSort"), Shown(top));
             // The group is activated first and then the page inside it. Leaving on another page
             // than the one opened shows that the stored ID comes from the tabs and not from the
             // argument.
             Tabs(top).activateTab(GString("DlgOptPageVarious"));
             Tabs(Tabs(top).getTabPanel(GString("DlgOptPageVarious"))).activateTab(GString("Confirm"));
           }),
           Leave()});
  EXPECT_EQ(GString("Confirm"), ini().getString("DlgOptions", "recentTab"));
  // Read once a run: later the tabs keep their place, and so does an ID of
  // no page.
  ini().putString("DlgOptions", "recentTab", "LSort");
  // The stored LSort can compete only in the first pass, since leaving that pass stores Confirm
  // again. Were the entry read a second time, the empty ID would show LSort.
  for (const char* page : {"", "LColor", "NoSuchPage"})
    run(page, {Check([=](GDialogPanel& top) { EXPECT_EQ(GString("Confirm"), Shown(top)) << page; }), Leave()});
  // The current-panel sort command follows the current panel.
  vorn->curPanel = vorn->rightPanel;
  // The command opens the dialog by itself, so run() cannot be used; the actor gets its script
  // beforehand and waits for the dialog. The previous page was Confirm, so RSort can come only
  // from the changed current panel.
  actor->play({Check([](GDialogPanel& top) { EXPECT_EQ(GString("RSort"), Shown(top)); }), Leave()});
  vorn->getVornMainWindow().cmdCurPanelOptionsSort();
  EXPECT_FALSE(actor->timedOut);
}

TEST_F(VornDlgOptionsTest, EveryGroupAndPageIsReachedByItsID)
{
  startProgram();
  for (const char* page : {"LStartup", "RFilter", "LSort", "ViewCmn", "RView", "ViewStyle", "SaveOpt", "Various",
                           "FileDel", "RFont", "ProgUndel", "SSA", "VfsZip"})
    run(page, {Check([=](GDialogPanel& top) { EXPECT_EQ(GString(page), Shown(top)); }), Leave()});
  // An ID that belongs to no page gives an empty group name, not an error.
  EXPECT_EQ(GString(), VornDlgOptions::GroupOfPage("ColorCmn"));
  EXPECT_EQ(GString("DlgOptPageConsole"), VornDlgOptions::GroupOfPage("ConVarious"));
}

TEST_F(VornDlgOptionsTest, TheFilterIsCommittedOnLeavingAndRereadsOnlyWhenChanged)
{
  startProgram();
  // findItem() gives a negative index for a name that is not in the panel. The hidden file is
  // absent because hideHidden is on at the start.
  ASSERT_LT(left().findItem(".hidden"), 0);
  // A file that only a reread would show.
  write("left/new.txt", 5);
  // The box is cleared and undone again, so the filter is the same on leaving as on opening. The
  // file written just before must then stay out of the list; if it showed up, the panel would have
  // been read without need.
  run("LFilter", {SetBool("LFilter", "107", false), Press("LFilter", "DLG_UNDO"), Check([](GDialogPanel& top) {
                    EXPECT_TRUE(Page(top, "LFilter").getComponentBoolValue("107", false));
                  }),
                  Leave()});
  EXPECT_LT(left().findItem("new.txt"), 0) << names(left());
  EXPECT_TRUE(left().filterOptions.hideHidden);

  // Changed directly in the record, which does not reread the panel; these values are what the
  // page shows at the opening and what leaving compares with.
  left().filterOptions.exclude = "*.log";
  left().filterOptions.include = "*.txt";
  left().filterOptions.hideHidden = false;
  // The defaults set the include mask to * and tick the hidden box, but the exclude mask *.log
  // stays. The box is cleared again afterwards and so ends as it began, which leaves the include
  // mask, *.txt before and * now, as the change that makes the panel reread.
  run("LFilter", {Press("LFilter", "DLG_DEFAULT"), Check([](GDialogPanel& top) {
                    GDialogPanel& p = Page(top, "LFilter");
                    EXPECT_EQ(GString("*"), p.getComponentValue("103"));
                    EXPECT_EQ(GString("*.log"), p.getComponentValue("101"));
                    EXPECT_TRUE(p.getComponentBoolValue("107", false));
                  }),
                  SetBool("LFilter", "107", false), Leave()});
  EXPECT_EQ(GString("*"), left().filterOptions.include);
  EXPECT_EQ(GString("*.log"), left().filterOptions.exclude);
  EXPECT_FALSE(left().filterOptions.hideHidden);
  // All three follow from one reread: new.txt is found at last, .hidden passes because hideHidden
  // is off, and c.log falls to the exclude mask.
  EXPECT_GE(left().findItem("new.txt"), 0) << names(left());
  EXPECT_GE(left().findItem(".hidden"), 0) << names(left());
  EXPECT_LT(left().findItem("c.log"), 0) << names(left());
}

TEST_F(VornDlgOptionsTest, ASortKeyReSortsThePanelAtOnceKeepingTheCurrentItem)
{
  startProgram();
  // The current item is one that changes its place between orders, so a sort that kept the
  // position and not the item would be noticed.
  ASSERT_GE(left().selectItem(GString("c.log")), 0);
  // Directories first, then by size descending.
  run("LSort", {Set("LSort", "105", VornFilePanelSortOptions::SORT_BY_SIZE), Set("LSort", "107", 1),
                Check([this](GDialogPanel&) {
                  // Read while the dialog is still open, so the sort took place at the edit and
                  // not on leaving. Largest first means 2000, 300 and 10 bytes: a.zzz, b.txt,
                  // c.log.
                  EXPECT_EQ(GString("c.log"), left().getCurItemName());
                  const int a = left().findItem("a.zzz"), b = left().findItem("b.txt"), c = left().findItem("c.log");
                  EXPECT_LT(a, b);
                  EXPECT_LT(b, c);
                }),
                Set("LSort", "102", VornFilePanelSortOptions::SORT_BY_NAME), Set("LSort", "107", 0), Leave()});
  // Component 102 sets what[0] and 105 sets what[1]. The size key chosen earlier in the script
  // therefore remains as the second key behind the name.
  EXPECT_EQ(VornFilePanelSortOptions::SORT_BY_NAME, left().sortOptions.what[0]);
  EXPECT_EQ(VornFilePanelSortOptions::SORT_BY_SIZE, left().sortOptions.what[1]);
  EXPECT_EQ(GString("c.log"), left().getCurItemName());
  EXPECT_LT(left().findItem("a.zzz"), left().findItem("b.txt"));
  EXPECT_LT(left().findItem("b.txt"), left().findItem("c.log"));
  // Undo goes back to the opening of this execution and sorts again.
  run("LSort", {Set("LSort", "102", VornFilePanelSortOptions::SORT_BY_EXTENSION), Press("LSort", "DLG_UNDO"),
                Check([](GDialogPanel& top) {
                  // The name key was chosen in the previous execution, so it is the opening value
                  // of this one; Undo does not reach back to the start of the program.
                  EXPECT_EQ(VornFilePanelSortOptions::SORT_BY_NAME, Page(top, "LSort").getComponentIntValue("102", -1));
                }),
                Leave()});
  EXPECT_EQ(VornFilePanelSortOptions::SORT_BY_NAME, left().sortOptions.what[0]);
  // By extension the order would be log, txt, zzz and a.zzz would come after b.txt. Finding it in
  // front shows that Undo sorted the panel and did not merely reset the list box.
  EXPECT_LT(left().findItem("a.zzz"), left().findItem("b.txt"));
}

TEST_F(VornDlgOptionsTest, TheStartupPageDisablesTheDirectoryWhileStartingInTheCurrentOne)
{
  startProgram();
  // Set in the record before the opening, so that the page has to derive the disabled state of its
  // fields from it without any click.
  left().startupOptions.startInCurDir = true;
  run("LStartup",
      {Check([](GDialogPanel& top) {
         GDialogPanel& p = Page(top, "LStartup");
         EXPECT_FALSE(p.isComponentEnabled("ToggleUseSpecDir"));
         EXPECT_FALSE(p.isComponentEnabled("EntrySpecDir"));
       }),
       SetBool("LStartup", "ToggleStartInCurDir", false), SetText("LStartup", "EntrySpecDir", "W:\\right"),
       Check([](GDialogPanel& top) { EXPECT_TRUE(Page(top, "LStartup").isComponentEnabled("EntrySpecDir")); }),
       Leave()});
  EXPECT_FALSE(left().startupOptions.startInCurDir);
  EXPECT_EQ(GString("W:\\right"), left().startupOptions.startupDir);
}

TEST_F(VornDlgOptionsTest, CommonViewShowsPercentStoresThousandthsAndHidingTheCommandLineForcesFullScreen)
{
  startProgram();
  VornSubClient& client = vorn->getVornMainWindow().getClient();
  // The record counts in thousandths and the page in percent: 500 is shown as 50, and 33 typed
  // into the page is stored as 330.
  vorn->options.Panel1RelWidth = 500;
  vorn->options.PanelsFullScreen = false;
  client.setCommandLineVisible(1);
  run("ViewCmn",
      {Check([](GDialogPanel& top) { EXPECT_EQ(50, Page(top, "ViewCmn").getComponentIntValue("107", -1)); }),
       Set("ViewCmn", "107", 33), Check([this](GDialogPanel&) { EXPECT_EQ(330, vorn->options.Panel1RelWidth); }),
       SetText("ViewCmn", "115", "lots"),
       Check([this](GDialogPanel&) { EXPECT_EQ(360, vorn->options.ConsoleRelHeight); }),
       SetBool("ViewCmn", "113", false), Check([&](GDialogPanel& top) {
         // Hiding the command line through 113 makes full screen the sole choice: 112 is ticked by
         // the page itself and then disabled, and the option behind it follows, although no step
         // has touched 112.
         GDialogPanel& p = Page(top, "ViewCmn");
         EXPECT_FALSE(p.isComponentEnabled("112"));
         EXPECT_TRUE(p.getComponentBoolValue("112", false));
         EXPECT_FALSE(client.getCmdContainer().isCommandLineVisible());
         EXPECT_TRUE(vorn->options.PanelsFullScreen);
       }),
       Press("ViewCmn", "DLG_UNDO"), Check([&](GDialogPanel& top) {
         // One Undo has to take back the forced values as well as the typed ones: 112 is enabled
         // and cleared again, the command line is back, and the width returns from 33 to 50
         // percent.
         GDialogPanel& p = Page(top, "ViewCmn");
         EXPECT_TRUE(p.isComponentEnabled("112"));
         EXPECT_FALSE(p.getComponentBoolValue("112", true));
         EXPECT_TRUE(p.getComponentBoolValue("113", false));
         EXPECT_EQ(50, p.getComponentIntValue("107", -1));
       }),
       Leave()});
  EXPECT_TRUE(client.getCmdContainer().isCommandLineVisible());
  EXPECT_FALSE(vorn->options.PanelsFullScreen);
  EXPECT_EQ(500, vorn->options.Panel1RelWidth);
  // Hidden through the main window and not through the page, to show that the defaults act on the
  // real toolbar.
  vorn->getVornMainWindow().setToolbarVisible(false);
  run("ViewCmn", {Press("ViewCmn", "DLG_DEFAULT"), Leave()});
  EXPECT_TRUE(vorn->getVornMainWindow().isToolbarVisible());
  // This is the same height that was found after the text "lots", which is no number, had been
  // typed into the field.
  EXPECT_EQ(360, vorn->options.ConsoleRelHeight);
}

TEST_F(VornDlgOptionsTest, ThePanelViewPageSwitchesModesAndBarsAtOnce)
{
  startProgram();
  typedef VornFilePanelViewOptions V;
  // Starting in brief mode gives Undo a mode to return to that differs from the full mode chosen
  // in the script. Component 121 is enabled in full mode and disabled in brief mode.
  left().setViewMode(V::VIEWMODE_BRIEF, true);
  run("LView", {Check([](GDialogPanel& top) { EXPECT_FALSE(Page(top, "LView").isComponentEnabled("121")); }),
                SetBool("LView", "114", true), Check([this](GDialogPanel& top) {
                  EXPECT_EQ(V::VIEWMODE_FULL, left().viewOptions.mode);
                  EXPECT_TRUE(Page(top, "LView").isComponentEnabled("121"));
                }),
                // Choosing the shown mode again keeps it.
                SetBool("LView", "114", true),
                Check([this](GDialogPanel&) { EXPECT_EQ(V::VIEWMODE_FULL, left().viewOptions.mode); }),
                SetBool("LView", "102", false), Check([this](GDialogPanel& top) {
                  // Clearing the icons disables 103, which depends on them, just as clearing 105
                  // below disables 118.
                  EXPECT_FALSE(left().viewOptions.showIcons);
                  EXPECT_FALSE(Page(top, "LView").isComponentEnabled("103"));
                }),
                SetBool("LView", "105", false),
                Check([](GDialogPanel& top) { EXPECT_FALSE(Page(top, "LView").isComponentEnabled("118")); }),
                Press("LView", "DLG_UNDO"), Check([this](GDialogPanel&) {
                  // Undo covers the mode and the bars together, even though each had already been
                  // applied to the panel.
                  EXPECT_EQ(V::VIEWMODE_BRIEF, left().viewOptions.mode);
                  EXPECT_TRUE(left().viewOptions.showHeaderbar);
                }),
                Leave()});
}

TEST_F(VornDlgOptionsTest, StylePageDefaultsSwitchTheBarsAndStoreTheMenuFlags)
{
  startProgram();
  VornMainWindow& mw = vorn->getVornMainWindow();
  ASSERT_NE(mw.getToolbar(), nullptr);
  // Both flags are switched off first and checked, so that the defaults have something to change;
  // a test that began with them on would pass even if the button did nothing.
  run("ViewStyle", {SetBool("ViewStyle", "103", false), SetBool("ViewStyle", "111", false), Check([&](GDialogPanel&) {
                      EXPECT_FALSE(mw.getToolbar()->isFlatButtons());
                      EXPECT_FALSE(vorn->options.FancyPopupMenues);
                    }),
                    Press("ViewStyle", "DLG_DEFAULT"), Leave()});
  EXPECT_TRUE(mw.getToolbar()->isFlatButtons());
  EXPECT_TRUE(vorn->options.FancyPopupMenues);
}

TEST_F(VornDlgOptionsTest, TheConfirmationAndSaveOnExitPages)
{
  startProgram();
  // The confirmation values are the opposite of the defaults checked at the end, where Exit is off
  // and DelDir is on, so the Default button has to change both.
  vorn->options.saveOnExit.All = true;
  vorn->options.confirm.Exit = true;
  vorn->options.confirm.DelDir = false;
  run("SaveOpt", {Check([](GDialogPanel& top) {
                    GDialogPanel& p = Page(top, "SaveOpt");
                    // While All is on, the single boxes have no say and are disabled.
                    for (const char* id : {"102", "106", "110"})
                      EXPECT_FALSE(p.isComponentEnabled(id)) << id;
                  }),
                  SetBool("SaveOpt", "101", false), SetBool("SaveOpt", "109", true), Check([this](GDialogPanel& top) {
                    // Clearing All gives the single boxes back, and ticking 109 sets the Colors
                    // flag at once.
                    EXPECT_TRUE(Page(top, "SaveOpt").isComponentEnabled("102"));
                    EXPECT_FALSE(vorn->options.saveOnExit.All);
                    EXPECT_TRUE(vorn->options.saveOnExit.Colors);
                  }),
                  // Defaults switch All on but leave the boxes as they are.
                  Press("SaveOpt", "DLG_DEFAULT"), Check([this](GDialogPanel& top) {
                    // After the defaults All is on and 102 is still enabled, in contrast to the
                    // opening, where All had disabled it.
                    EXPECT_TRUE(Page(top, "SaveOpt").isComponentEnabled("102"));
                    EXPECT_TRUE(vorn->options.saveOnExit.All);
                    EXPECT_FALSE(vorn->options.saveOnExit.Colors);
                  }),
                  SetBool("Confirm", "Overwrite", false), Press("Confirm", "DLG_DEFAULT"), Leave()});
  EXPECT_FALSE(vorn->options.confirm.Exit);
  EXPECT_TRUE(vorn->options.confirm.DelDir);
  EXPECT_TRUE(vorn->options.confirm.Overwrite);
}

TEST_F(VornDlgOptionsTest, TheVariousPageKeepsAnUnknownTagAndGrowsBothPanelsItems)
{
  startProgram();
  // A tag the list on the page does not offer. It stays in the record through the opening, so its
  // loss can come only from an edit.
  vorn->options.various.tagHiddenFilesStr = "@";
  const int leftHeight = left().itemHeight, rightHeight = vorn->rightPanel->itemHeight;
  run("Various", {Set("Various", "102", 4), Check([&](GDialogPanel&) {
                    // The amount is added to the height of each panel, measured before the run,
                    // and it takes effect while the dialog is open.
                    EXPECT_EQ(4, vorn->options.various.addToItemHeight);
                    EXPECT_EQ(leftHeight + 4, left().itemHeight);
                    EXPECT_EQ(rightHeight + 4, vorn->rightPanel->itemHeight);
                    // The first change stores the item the list shows.
                    EXPECT_EQ(GString("#"), vorn->options.various.tagHiddenFilesStr);
                  }),
                  Press("Various", "DLG_UNDO"), Leave()});
  // The list cannot show @, so Undo must restore it from a copy of the record taken at the opening
  // and not from the page.
  EXPECT_EQ(GString("@"), vorn->options.various.tagHiddenFilesStr);
  EXPECT_EQ(0, vorn->options.various.addToItemHeight);
  EXPECT_EQ(leftHeight, left().itemHeight);
}

TEST_F(VornDlgOptionsTest, AModeFontIsChosenInThatModeAndTheCommonDefaultsResetTitleAndMenuFonts)
{
  startProgram();
  typedef VornFilePanelViewOptions V;
  // The panel is put in a mode other than the one whose font is chosen, so that a temporary switch
  // of modes can be observed.
  left().setViewMode(V::VIEWMODE_BRIEF, true);
  const GString brief = left().fontBrief;
  // Supplies the keys for the font dialog, which opens on top of the options dialog and is not
  // served by the actor's steps. It has to run before the script starts and is stopped after it.
  support::DialogUser user;
  user.start(hab);
  V::VIEWMODE modeDuringDialog = V::VIEWMODE_BRIEF;
  run("LFont", {Press("LFont", "DLG_DEFAULT"),
                On("LFont",
                   [&](GDialogPanel& p) {
                     // The callback and the keys are queued before the button is pressed, because
                     // the press does not return until the font dialog is closed. modeDuringDialog
                     // starts as brief, so the test also fails if the callback is never reached.
                     support::then([&](HWND) { modeDuringDialog = left().viewOptions.mode; });
                     // One size up, OK.
                     support::keys({VK_TAB, VK_DOWN, VK_NEWLINE});
                     DialogActor::Press(p, "CmdWide");
                   }),
                Leave()});
  user.stop(hab);
  EXPECT_EQ(V::VIEWMODE_WIDE, modeDuringDialog);
  EXPECT_EQ(V::VIEWMODE_BRIEF, left().viewOptions.mode);
  EXPECT_EQ(GString("9.WarpSans"), left().fontBrief);
  EXPECT_NE(GString("9.WarpSans"), left().fontWide);
  // The dialog object remains after it has been left, so its page can still be read here and must
  // show the font that the panel got.
  EXPECT_EQ(left().fontWide,
            Page(vorn->optionsDialog->getFrame().getTopLevelPanel(), "LFont").getComponentValue("TxtWide"));
  (void)brief;

  VornMainWindow& mw = vorn->getVornMainWindow();
  ASSERT_NE(mw.getTitlebar(), nullptr);
  // Changed outside the dialog before the opening. Undo without an edit must therefore keep
  // 14.Courier, while the defaults replace it by the font stored in the options.
  mw.getTitlebar()->setFontNameSize("14.Courier");
  run("FontCmn", {Press("FontCmn", "DLG_UNDO"),
                  Check([&](GDialogPanel&) { EXPECT_EQ(GString("14.Courier"), mw.getTitlebar()->getFontNameSize()); }),
                  Press("FontCmn", "DLG_DEFAULT"), Leave()});
  EXPECT_EQ(vorn->options.defaultFontTitlebar, mw.getTitlebar()->getFontNameSize());
}

TEST_F(VornDlgOptionsTest, EditsSurviveASaveAndARestart)
{
  startProgram();
  vorn->options.saveOnExit.All = true;
  support::DialogUser user;
  user.start(hab);
  GString wideFont;
  // One script edits pages of several groups but never changes the tab, so LFilter is the page
  // remembered for the restart. The values to find again: 6 is the size key, 40 percent becomes
  // 400 thousandths, and 113 selects the wide mode.
  run("LFilter", {SetBool("LFilter", "107", false), SetText("LFilter", "101", "*.log"), Set("LSort", "102", 6),
                  SetBool("LView", "113", true), SetBool("Confirm", "Exit", true), SetBool("Confirm", "DelFile", false),
                  Set("ViewCmn", "107", 40), SetBool("LStartup", "ToggleUseSpecDir", true), Set("Various", "102", 3),
                  SetBool("SaveOpt", "105", true),
                  On("LFont",
                     [&](GDialogPanel& p) {
                       // Two sizes up, OK.
                       support::keys({VK_TAB, VK_DOWN, VK_DOWN, VK_NEWLINE});
                       DialogActor::Press(p, "CmdWide");
                     }),
                  On("LFont", [&](GDialogPanel& p) { wideFont = p.getComponentValue("TxtWide"); }), Leave()});
  user.stop(hab);
  // If the keys had not reached the font dialog, the font would still be the default, and finding
  // it after the restart would prove nothing.
  ASSERT_NE(GString("9.WarpSans"), wideFont);
  // Writes the profile explicitly, so the test does not depend on what ending the program would
  // save. The restart below reads the same file.
  ASSERT_TRUE(vorn->writeProfile(true, false, nullptr));
  startProgram();
  EXPECT_EQ(wideFont, left().fontWide);
  // The panel comes up in wide mode, so the font it really uses must be the wide one and not just
  // the stored setting.
  EXPECT_EQ(wideFont, left().getFontNameSize());
  EXPECT_EQ(3, vorn->options.various.addToItemHeight);
  EXPECT_TRUE(vorn->options.saveOnExit.VisibilityStates);
  EXPECT_FALSE(left().filterOptions.hideHidden);
  EXPECT_EQ(GString("*.log"), left().filterOptions.exclude);
  EXPECT_GE(left().findItem(".hidden"), 0) << names(left());
  EXPECT_LT(left().findItem("c.log"), 0) << names(left());
  EXPECT_EQ(VornFilePanelSortOptions::SORT_BY_SIZE, left().sortOptions.what[0]);
  // Ascending size puts b.txt with 300 bytes before a.zzz with 2000, which is the reverse of the
  // order by name.
  EXPECT_LT(left().findItem("b.txt"), left().findItem("a.zzz"));
  EXPECT_EQ(VornFilePanelViewOptions::VIEWMODE_WIDE, left().viewOptions.mode);
  EXPECT_TRUE(vorn->options.confirm.Exit);
  EXPECT_FALSE(vorn->options.confirm.DelFile);
  EXPECT_EQ(400, vorn->options.Panel1RelWidth);
  EXPECT_TRUE(left().startupOptions.useStartupDir);
  // The stored page is read once per program run, and this is a new run, so the empty ID opens
  // LFilter. The checks then compare the pages with the values loaded from the profile, without an
  // edit in between.
  run("", {Check([](GDialogPanel& top) {
             EXPECT_EQ(GString("LFilter"), Shown(top));
             EXPECT_FALSE(Page(top, "LFilter").getComponentBoolValue("107", true));
             EXPECT_EQ(6, Page(top, "LSort").getComponentIntValue("102", -1));
             EXPECT_TRUE(Page(top, "LView").getComponentBoolValue("113", false));
             EXPECT_TRUE(Page(top, "Confirm").getComponentBoolValue("Exit", false));
             EXPECT_EQ(40, Page(top, "ViewCmn").getComponentIntValue("107", -1));
             EXPECT_EQ(3, Page(top, "Various").getComponentIntValue("102", -1));
             EXPECT_EQ(Page(top, "LFont").getComponentValue("TxtWide"), Vorn::GetVorn().leftPanel->fontWide);
           }),
           Leave()});
}

TEST_F(VornDlgOptionsTest, ADialogThatCannotBeBuiltIsReportedAndTriedAgainNextTime)
{
  startProgram();
  // Takes the dialog's description out of the running program, so the first attempt to build the
  // dialog must fail.
  ASSERT_TRUE(vorn->getResourceTable().getDialogResources().remove("DlgOptions"));
  const size_t before = toolkit.boxes.size();
  // Called directly and not through run(), since no dialog will open and a script would wait for
  // nothing. The failure has to arrive as exactly one message box.
  VornDlgOptions::ExecuteAtPage("LSort");
  ASSERT_EQ(before + 1, toolkit.boxes.size());
  EXPECT_EQ(GString("No such dialog resource: \"DlgOptions\""), toolkit.boxes.back().message);
  // The pointer must stay null, because a half-built dialog kept here would stop the next call
  // from building a new one.
  EXPECT_EQ(nullptr, vorn->optionsDialog);
  // Compiles the resources afresh and moves the dialogs into the program's table, which makes the
  // removed one available again for the second attempt.
  aptr<GResourceTable> table = CompileVornRc();
  guitest::MoveResources(table->getDialogResources(), vorn->getResourceTable().getDialogResources());
  run("LSort", {Check([](GDialogPanel& top) { EXPECT_EQ(GString("LSort"), Shown(top)); }), Leave()});
  EXPECT_NE(nullptr, vorn->optionsDialog);
}

TEST_F(VornDlgOptionsTest, TheCopyPageClampsTheBufferAndTheFilePagesTakeUndoAndDefaults)
{
  startProgram();
  VornOptions& o = vorn->options;
  // Text typed and size stored. The range is 1 to 1024: 0 and -5 rise to 1, 5000 falls to 1024,
  // and 1024 itself is kept. A word or an empty field counts as the lowest value, and 200 passes
  // unchanged.
  const struct {
    const char* typed;
    int stored;
  } sizes[] = {{"0", 1}, {"-5", 1}, {"5000", 1024}, {"1024", 1024}, {"many", 1}, {"", 1}, {"200", 200}};
  for (const auto& c : sizes)
    run("FileCopy", {SetText("FileCopy", "104", c.typed),
                     Check([&](GDialogPanel&) { EXPECT_EQ(c.stored, o.fileCopy.maxBuffSize) << c.typed; }), Leave()});
  // Each flag is set against its default, and the size was left at 200 by the last row above, so
  // all four values have to change when the button is pressed.
  o.fileCopy.showStatistics = false;
  o.fileCopy.waitOnFinish = true;
  o.fileCopy.preallocSpace = false;
  run("FileCopy", {Press("FileCopy", "DLG_DEFAULT"), Check([&](GDialogPanel& top) {
                     GDialogPanel& p = Page(top, "FileCopy");
                     EXPECT_TRUE(p.getComponentBoolValue("101", false));
                     EXPECT_FALSE(p.getComponentBoolValue("102", true));
                     EXPECT_TRUE(p.getComponentBoolValue("103", false));
                     EXPECT_EQ(64, p.getComponentIntValue("104", -1));
                   }),
                   Leave()});
  EXPECT_TRUE(o.fileCopy.showStatistics);
  EXPECT_FALSE(o.fileCopy.waitOnFinish);
  EXPECT_TRUE(o.fileCopy.preallocSpace);
  EXPECT_EQ(64, o.fileCopy.maxBuffSize);

  // Undo goes back to the opening, not to the defaults.
  o.fileDel.useDelKey = true;
  run("FileDel", {SetBool("FileDel", "102", false), SetBool("FileDel", "101", true), Check([&](GDialogPanel&) {
                    EXPECT_FALSE(o.fileDel.useDelKey);
                    EXPECT_TRUE(o.fileDel.defaultDeleteToTrashCan);
                  }),
                  Press("FileDel", "DLG_UNDO"), Leave()});
  EXPECT_TRUE(o.fileDel.useDelKey);
  EXPECT_FALSE(o.fileDel.defaultDeleteToTrashCan);

  // The second choice of a run list means full screen, the first does not.
  run("ConVarious", {Set("ConVarious", "RunConAs", 1), Set("ConVarious", "RunDosAs", 1),
                     Check([&](GDialogPanel&) { EXPECT_TRUE(o.conVarious.startConFullScreen); }),
                     Set("ConVarious", "RunConAs", 0), SetBool("ConVarious", "CloseOnExit", true), Leave()});
  // The console choice was set back to the first entry while the DOS choice stayed at the second,
  // which shows that the two lists write separate flags.
  EXPECT_FALSE(o.conVarious.startConFullScreen);
  EXPECT_TRUE(o.conVarious.startDosFullScreen);
  EXPECT_TRUE(o.conVarious.defaultCloseConOnExit);

  o.vfsZip.sysLaunch = false;
  // The buttons are first pressed on VfsVarious, a neighbouring page, and sysLaunch must remain
  // off. Only the Default button of VfsZip itself may switch it on.
  run("VfsZip",
      {Check([](GDialogPanel& top) { EXPECT_FALSE(Page(top, "VfsZip").getComponentBoolValue("SysLaunch", true)); }),
       Press("VfsVarious", "DLG_DEFAULT"), Press("VfsVarious", "DLG_UNDO"),
       Check([&](GDialogPanel&) { EXPECT_FALSE(o.vfsZip.sysLaunch); }), Press("VfsZip", "DLG_DEFAULT"),
       Check([](GDialogPanel& top) { EXPECT_TRUE(Page(top, "VfsZip").getComponentBoolValue("SysLaunch", false)); }),
       Leave()});
  EXPECT_TRUE(o.vfsZip.sysLaunch);
}

TEST_F(VornDlgOptionsTest, AProgramPageEditsItsRecordAndUndoAndDefaultsKeepTheirOwnValues)
{
  startProgram();
  VornOptions& o = vorn->options;
  o.viewer.ProgPath = "W:\\bin\\look";
  o.viewer.ProgParams = "-a !p";
  o.viewer.UseExternal = true;
  // The editor has no built-in alternative: always external, whatever the
  // record or a button says.
  o.editor.UseExternal = false;
  // Used after the opening, after Undo and after the defaults. The record was set to false above,
  // so the tick must come from the rule for the editor and not from the stored value.
  auto editorTicked = [](GDialogPanel& top) {
    GDialogPanel& p = Page(top, "ProgEdit");
    EXPECT_TRUE(p.getComponentBoolValue("103", false));
    EXPECT_FALSE(p.isComponentEnabled("103"));
  };
  run("ProgView", {Check([](GDialogPanel& top) {
                     GDialogPanel& p = Page(top, "ProgView");
                     EXPECT_EQ(GString("W:\\bin\\look"), p.getComponentValue("101"));
                     EXPECT_TRUE(p.isComponentEnabled("103"));
                   }),
                   SetText("ProgView", "113", "-b !p"), SetText("ProgView", "111", "!d"),
                   SetBool("ProgView", "103", false), Check([&](GDialogPanel&) {
                     // On this kind of page 101 is the path, 113 the parameters, 111 the working
                     // directory and 103 the external flag. Edits reach the record while the
                     // dialog is open.
                     EXPECT_EQ(GString("-b !p"), o.viewer.ProgParams);
                     EXPECT_EQ(GString("!d"), o.viewer.WorkingDir);
                     EXPECT_FALSE(o.viewer.UseExternal);
                   }),
                   Press("ProgView", "DLG_UNDO"), Check([&](GDialogPanel& top) {
                     // Undo must restore the field and the record alike; a page that reset just
                     // its fields would leave -b !p in use.
                     EXPECT_EQ(GString("-a !p"), Page(top, "ProgView").getComponentValue("113"));
                     EXPECT_EQ(GString("-a !p"), o.viewer.ProgParams);
                     EXPECT_TRUE(o.viewer.UseExternal);
                   }),
                   // Undo leaves the built-in defaults alone.
                   Press("ProgView", "DLG_DEFAULT"), Check([](GDialogPanel& top) {
                     // The defaults are neither the values of the opening nor those typed, so this
                     // also shows that Undo did not overwrite them with the opening record.
                     GDialogPanel& p = Page(top, "ProgView");
                     EXPECT_EQ(GString("xdg-open"), p.getComponentValue("101"));
                     EXPECT_EQ(GString("!p"), p.getComponentValue("113"));
                     EXPECT_EQ(GString("!h"), p.getComponentValue("111"));
                     EXPECT_FALSE(p.getComponentBoolValue("103", true));
                   }),
                   Check(editorTicked), Press("ProgEdit", "DLG_UNDO"), Check(editorTicked),
                   Press("ProgEdit", "DLG_DEFAULT"), Check(editorTicked), Leave()});
  EXPECT_EQ(GString("xdg-open"), o.viewer.ProgPath);
  EXPECT_FALSE(o.viewer.UseExternal);
  EXPECT_TRUE(o.editor.UseExternal);
}

TEST_F(VornDlgOptionsTest, TheBrowseButtonStoresTheChosenFileAndCancelKeepsThePath)
{
  startProgram();
  VornOptions& o = vorn->options;
  o.fdiff.ProgPath = "diff";
  support::DialogUser user;
  user.start(hab);
  run("ProgFDiff", {On("ProgFDiff",
                       [](GDialogPanel& p) {
                         // Queued before the press, because the button does not return while the
                         // file dialog is open. Escape cancels it, and both the field and the
                         // record must keep the old path.
                         support::keys({VK_ESC});
                         DialogActor::Press(p, "102");
                       }),
                    Check([&](GDialogPanel& top) {
                      EXPECT_EQ(GString("diff"), Page(top, "ProgFDiff").getComponentValue("101"));
                      EXPECT_EQ(GString("diff"), o.fdiff.ProgPath);
                    }),
                    On("ProgFDiff",
                       [](GDialogPanel& p) {
                         // The name field starts with the old path, diff. End and four backspaces
                         // remove its four letters, and then the new path is typed; another path
                         // in the record would need another number of backspaces.
                         support::keys({VK_END, VK_BACKSPACE, VK_BACKSPACE, VK_BACKSPACE, VK_BACKSPACE});
                         support::type(U"W:\\left\\b.txt");
                         support::keys({VK_NEWLINE});
                         DialogActor::Press(p, "102");
                       }),
                    Leave()});
  user.stop(hab);
  EXPECT_EQ(GString("W:\\left\\b.txt"), o.fdiff.ProgPath);
}

TEST_F(VornDlgOptionsTest, TheCommandsPageSwitchesCommandsAtOnceAndUndoRestoresTheOpening)
{
  startProgram();
  VornInternalCommands& cmds = VornCmdLineEntry::GetCmdLineEntry().getInternalCommands();
  // One command is disabled before the opening, so that restoring the opening can be told from
  // enabling everything.
  cmds.find("CLS")->setDisabled(true);
  // Finds a command by its text in one of the two lists and returns -1 if it is not there, which
  // lets the checks below test membership.
  auto index = [](GDialogPanel& p, const char* list, const char* name) {
    GListBox& l = List(p, list);
    for (int i = 0; i < l.getItemCount(); i++)
      if (l.getItemText(i) == name)
        return i;
    return -1;
  };
  // The outer lambda works by reference because it is called at once. The step it returns copies
  // what it needs, since it runs later, when the parameters are gone; the position is looked up at
  // that moment.
  auto deselect = [&](const char* list, const char* name) {
    return On("Cmd", [=](GDialogPanel& p) { List(p, list).setItemSelected(index(p, list, name), false); });
  };
  auto enabledCount = [&] {
    int n = 0;
    for (int i = 0; i < cmds.getCount(); i++)
      n += cmds.getIndexedItem(i).isDisabled() ? 0 : 1;
    return n;
  };
  const int enabledAtOpening = enabledCount();
  // Opened twice without edits: a page that filled its lists again without clearing them would
  // show more entries than there are commands the second time.
  for (int opening = 0; opening < 2; opening++)
    run("Cmd", {Check([&](GDialogPanel& top) {
                  GDialogPanel& p = Page(top, "Cmd");
                  // The two lists together hold as many lines as there are commands. A selected
                  // line means an enabled command.
                  EXPECT_EQ(cmds.getCount(), List(p, "101").getItemCount() + List(p, "103").getItemCount());
                  for (const char* own : {"CD", "ALIAS"})
                    EXPECT_GE(index(p, "101", own), 0) << own;
                  for (const char* shell : {"PWD", "EXPORT"})
                    EXPECT_GE(index(p, "103", shell), 0) << shell;
                  EXPECT_FALSE(List(p, "101").isItemSelected(index(p, "101", "CLS")));
                  EXPECT_TRUE(List(p, "101").isItemSelected(index(p, "101", "CD")));
                }),
                Leave()});
  run("Cmd", {deselect("101", "CD"), Check([&](GDialogPanel&) {
                EXPECT_TRUE(cmds.find("CD")->isDisabled());
                EXPECT_EQ(enabledAtOpening - 1, enabledCount());
              }),
              deselect("103", "PWD"),
              On("Cmd",
                 [&](GDialogPanel& p) {
                   // Clicked on and off and on again.
                   GListBox& l = List(p, "101");
                   // Ends selected after three changes, so CLS must be enabled. A page that merely
                   // flipped or counted clicks could end in the wrong state.
                   const int cls = index(p, "101", "CLS");
                   l.setItemSelected(cls, true);
                   l.setItemSelected(cls, false);
                   l.setItemSelected(cls, true);
                 }),
              Check([&](GDialogPanel&) {
                EXPECT_TRUE(cmds.find("PWD")->isDisabled());
                EXPECT_FALSE(cmds.find("CLS")->isDisabled());
              }),
              Press("Cmd", "DLG_UNDO"), Check([&](GDialogPanel& top) {
                // CD and PWD return to enabled and CLS to disabled, although they were changed in
                // opposite directions and in two different lists.
                EXPECT_FALSE(cmds.find("CD")->isDisabled());
                EXPECT_FALSE(cmds.find("PWD")->isDisabled());
                EXPECT_TRUE(cmds.find("CLS")->isDisabled());
                EXPECT_EQ(enabledAtOpening, enabledCount());
                EXPECT_FALSE(List(Page(top, "Cmd"), "101").isItemSelected(index(Page(top, "Cmd"), "101", "CLS")));
              }),
              Press("Cmd", "DLG_DEFAULT"), Leave()});
  // The defaults enable each command, including CLS, which was disabled before the dialog opened.
  EXPECT_EQ(cmds.getCount(), enabledCount());
}

TEST_F(VornDlgOptionsTest, TheTerminalPageEditsTheListAndDefaultsGiveTheSortedRows)
{
  startProgram();
  VornSepSessionAppsList& apps = VornCmdLineEntry::GetCmdLineEntry().getSepSessionApps();
  // The list is emptied first so that the program's own entries do not appear in the exact
  // comparisons below.
  apps.removeAll();
  (void)apps.put("vi", new VornSepSessionApps(true, false));
  run("SSA",
      {Check([](GDialogPanel& top) {
         GDialogPanel& p = Page(top, "SSA");
         EXPECT_EQ("vi|", Items(List(p, "101")));
         // Unlike the alias page, this one opens with no line selected.
         EXPECT_EQ(-1, List(p, "101").getSelectedIndex());
       }),
       Select("SSA", 0), Check([](GDialogPanel& top) {
         GDialogPanel& p = Page(top, "SSA");
         EXPECT_EQ(GString("vi"), p.getComponentValue("102"));
         // The entry was made with the flags true and false: 105 shows the one for commands and
         // 104 the one for program files.
         EXPECT_TRUE(p.getComponentBoolValue("105", false));
         EXPECT_FALSE(p.getComponentBoolValue("104", true));
       }),
       // Another spelling replaces the entry, under the name as typed.
       SetText("SSA", "102", "VI"), SetBool("SSA", "104", true), Press("SSA", "107"), Check([&](GDialogPanel& top) {
         EXPECT_EQ("VI|", Items(List(Page(top, "SSA"), "101")));
         // An ASSERT in a step ends only that step, so the script goes on and the dialog is still
         // left. A count of 1 shows that VI took the place of vi and was not added beside it.
         ASSERT_EQ(1, apps.getCount());
         EXPECT_EQ(GString("VI"), apps.getKey(0));
         EXPECT_TRUE(apps.getIndexedItem(0).separateSessionForProgramFile);
       }),
       // Deleting the last entry empties and disables the editing fields.
       Press("SSA", "106"), Check([&](GDialogPanel& top) {
         GDialogPanel& p = Page(top, "SSA");
         EXPECT_EQ(0, apps.getCount());
         EXPECT_EQ("", Items(List(p, "101")));
         EXPECT_EQ(GString(), p.getComponentValue("102"));
         for (const char* id : {"104", "105"})
           EXPECT_FALSE(p.getComponentBoolValue(id, true)) << id;
         for (const char* id : {"104", "105", "106", "107"})
           EXPECT_FALSE(p.isComponentEnabled(id)) << id;
       }),
       // A new name starts with both flags, and clearing it disables them.
       SetText("SSA", "102", "top"), Check([](GDialogPanel& top) {
         GDialogPanel& p = Page(top, "SSA");
         for (const char* id : {"104", "105"})
           EXPECT_TRUE(p.getComponentBoolValue(id, false)) << id;
         EXPECT_TRUE(p.isComponentEnabled("107"));
       }),
       SetText("SSA", "102", ""), Check([](GDialogPanel& top) {
         GDialogPanel& p = Page(top, "SSA");
         for (const char* id : {"104", "105", "107"})
           EXPECT_FALSE(p.isComponentEnabled(id)) << id;
       }),
       SetText("SSA", "102", "top"), Press("SSA", "107"), Press("SSA", "DLG_UNDO"), Check([&](GDialogPanel& top) {
         // Undo drops the new name and brings back the entry deleted during the script, with its
         // spelling and flags from the opening.
         EXPECT_EQ("vi|", Items(List(Page(top, "SSA"), "101")));
         ASSERT_NE(nullptr, apps.get("vi"));
         EXPECT_FALSE(apps.get("vi")->separateSessionForProgramFile);
       }),
       Press("SSA", "DLG_DEFAULT"), Check([&](GDialogPanel& top) {
         const std::vector<VornSepSessionAppsList::Row>& rows = VornSepSessionAppsList::DefaultRows();
         ASSERT_EQ(int(rows.size()), apps.getCount());
         std::vector<std::string> expected;
         for (const auto& r : rows)
           expected.push_back(r.name);
         // The page lists the names without regard to case, so the expected text is sorted the
         // same way; a plain comparison would put capitals in front.
         std::sort(expected.begin(), expected.end(),
                   [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
         std::string shown;
         for (const std::string& name : expected)
           shown += name + "|";
         EXPECT_EQ(shown, Items(List(Page(top, "SSA"), "101")));
         // Looks up each default row by name and compares both flags, since the text of the list
         // says nothing about them.
         for (const auto& r : rows) {
           VornSepSessionApps* app = apps.get(r.name);
           ASSERT_NE(nullptr, app) << r.name;
           EXPECT_EQ(r.forCommand, app->separateSessionForCommand) << r.name;
           EXPECT_EQ(r.forProgramFile, app->separateSessionForProgramFile) << r.name;
         }
       }),
       Leave()});
}

TEST_F(VornDlgOptionsTest, TheAliasPageStoresUpperCaseNamesAndDeletingTheLastEmptiesTheFields)
{
  startProgram();
  VornAliases& aliases = VornCmdLineEntry::GetCmdLineEntry().getAliases();
  aliases.removeAll();
  (void)aliases.put("la", "ls -a");
  run("Aliases",
      {Check([](GDialogPanel& top) {
         GDialogPanel& p = Page(top, "Aliases");
         // The alias was put in as la and is listed as LA, so the upper case comes from the alias
         // store and not from the page. The first line is selected at the opening and fills the
         // fields.
         EXPECT_EQ("LA=ls -a|", Items(List(p, "101")));
         EXPECT_EQ(GString("LA"), p.getComponentValue("102"));
         EXPECT_FALSE(p.isComponentEnabled("DLG_DEFAULT"));
       }),
       SetText("Aliases", "102", "ll"), SetText("Aliases", "104", "ls -l"), Press("Aliases", "107"),
       Check([&](GDialogPanel& top) {
         // The new alias is added behind the first and becomes the selected line. Looking it up as
         // ll finds the entry listed as LL, so the lookup ignores case too.
         GListBox& list = List(Page(top, "Aliases"), "101");
         EXPECT_EQ("LA=ls -a|LL=ls -l|", Items(list));
         EXPECT_EQ(1, list.getSelectedIndex());
         ASSERT_NE(nullptr, aliases.getValue(GString("ll")));
         EXPECT_EQ(GString("ls -l"), *aliases.getValue(GString("ll")));
       }),
       // A stored name in another case replaces the value and its line.
       SetText("Aliases", "102", "la"), SetText("Aliases", "104", "ls -A"), Press("Aliases", "107"),
       Check([](GDialogPanel& top) { EXPECT_EQ("LA=ls -A|LL=ls -l|", Items(List(Page(top, "Aliases"), "101"))); }),
       // Deleting the last item selects the one before it.
       Select("Aliases", 1), Press("Aliases", "106"), Check([](GDialogPanel& top) {
         GDialogPanel& p = Page(top, "Aliases");
         EXPECT_EQ(0, List(p, "101").getSelectedIndex());
         EXPECT_EQ(GString("LA"), p.getComponentValue("102"));
       }),
       Press("Aliases", "106"), Check([&](GDialogPanel& top) {
         GDialogPanel& p = Page(top, "Aliases");
         // After the last deletion the fields are empty and both buttons are disabled, as there is
         // nothing to delete and no name to store.
         EXPECT_EQ(0, aliases.getCount());
         EXPECT_EQ(GString(), p.getComponentValue("102"));
         EXPECT_EQ(GString(), p.getComponentValue("104"));
         EXPECT_FALSE(p.isComponentEnabled("106"));
         EXPECT_FALSE(p.isComponentEnabled("107"));
       }),
       Press("Aliases", "DLG_UNDO"), Leave()});
  // Undo restores the entry with the value from the opening, ls -a, and not the ls -A that
  // replaced it during the script.
  ASSERT_EQ(1, aliases.getCount());
  EXPECT_EQ(GString("ls -a"), *aliases.getValue(GString("LA")));
  // A second opening shows each entry once.
  run("Aliases",
      {Check([](GDialogPanel& top) { EXPECT_EQ("LA=ls -a|", Items(List(Page(top, "Aliases"), "101"))); }), Leave()});
}

TEST_F(VornDlgOptionsTest, TheEnvironmentPageKeepsNameCaseAndRefusesNamesThatWouldCorruptIt)
{
  startProgram();
  GEnvironment& env = vorn->getEnvironment();
  // A variable of known name and value, whose name differs only in case from the one added later.
  env.putVar("TARVO_T", "one");
  const int count = env.getCount();
  // Names that are empty or contain an equals sign cannot be told apart from the value in a
  // NAME=value line. Each attempt must bring one message box and leave the number of variables as
  // it was.
  for (const char* bad : {"", "A=B", "=x"}) {
    toolkit.boxes.clear();
    run("Env", {SetText("Env", "102", bad), SetText("Env", "104", "v"), Press("Env", "107"), Leave()});
    EXPECT_EQ(count, env.getCount()) << bad;
    EXPECT_EQ(1u, toolkit.boxes.size()) << bad;
  }
  run("Env", {SetText("Env", "102", "tarvo_t"), SetText("Env", "104", "%PATH%"), Press("Env", "107"),
              Check([&](GDialogPanel& top) {
                GListBox& list = List(Page(top, "Env"), "101");
                // The new line is selected and shows the percent signs as typed: nothing is
                // expanded when a value is stored.
                EXPECT_EQ(GString("tarvo_t=%PATH%"), list.getItemText(list.getSelectedIndex()));
              }),
              SetText("Env", "102", "TARVO_T"), SetText("Env", "104", "two"), Press("Env", "107"), Leave()});
  // A name in another case is another variable; values are kept as typed.
  EXPECT_EQ(count + 1, env.getCount());
  EXPECT_EQ(GString("%PATH%"), env.getEnvironmentVar("tarvo_t", ""));
  EXPECT_EQ(GString("two"), env.getEnvironmentVar("TARVO_T", ""));
  // The position is computed while the script is being built, before the dialog opens. It fits the
  // list because the page shows the variables in the order of the environment. Undo must then
  // bring back the deleted variable with its value, in the environment and in the list.
  run("Env", {Select("Env", env.findExactIndex("TARVO_T")), Press("Env", "106"), Press("Env", "DLG_UNDO"),
              Check([&](GDialogPanel& top) {
                EXPECT_EQ(GString("two"), env.getEnvironmentVar("TARVO_T", ""));
                EXPECT_EQ(count + 1, List(Page(top, "Env"), "101").getItemCount());
              }),
              Leave()});
}

}  // namespace
