// The options dialog in the running program: the page it opens at and the
// page it remembers, and what the pages do to the panels and windows while
// the dialog runs and after a restart.

#include "vorn/options/VornDlgOptions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "quor/gui/GDialogFrame.h"
#include "quor/gui/GDialogPanel.h"
#include "quor/gui/GTabbedPanel.h"
#include "quor/gui/ResourceLoan.h"
#include "quor/resource/GResourceTable.h"
#include "quor/util/GSectionBag.h"
#include "quor/vfs/GFile.h"
#include "support/DialogUser.h"
#include "vorn/DialogActor.h"
#include "vorn/VornFixture.h"
#include "vorn/console/VornCmdContainer.h"
#include "vorn/mainwin/VornMainWindow.h"
#include "vorn/mainwin/VornSubClient.h"
#include "vorn/panel/VornFilePanel.h"
#include "vorn/resources/VornRcSupport.h"

namespace {

using vorntest::DialogActor;
typedef DialogActor::Step Step;

class VornDlgOptionsTest : public vorntest::VornFixture
{
protected:
  std::filesystem::path root;
  GString savedDir;
  std::string iniSwitch;
  DialogActor* actor = nullptr;

  void SetUp() override
  {
    vorntest::VornFixture::SetUp();
    root = dir / "drive";
    std::filesystem::create_directories(root / "left/sub");
    std::filesystem::create_directories(root / "right");
    // Name, extension and size orders all differ.
    write("left/b.txt", 300);
    write("left/c.log", 10);
    write("left/a.zzz", 2000);
    write("left/.hidden", 1);
    write("right/r.txt", 1);
    ASSERT_EQ(NO_ERROR, LxMapDrive('W', root.c_str()));
    savedDir = GFile::GetCurrentDir(0);
    char os2Ini[4096];
    ASSERT_EQ(NO_ERROR, LxFromNativePath(iniPath.c_str(), os2Ini, sizeof(os2Ini)));
    iniSwitch = std::string(" -iniFile \"") + os2Ini + "\"";
  }

  void TearDown() override
  {
    delete actor;
    actor = nullptr;
    vorntest::VornFixture::TearDown();
    EXPECT_EQ(NO_ERROR, GFile::SetCurrentDir(savedDir));
    EXPECT_EQ(NO_ERROR, LxMapDrive('W', nullptr));
  }

  void write(const char* name, size_t size) { std::ofstream(root / name) << std::string(size, 'x'); }

  void startProgram()
  {
    delete actor;
    actor = nullptr;
    vorn.reset();
    EXPECT_EQ(NO_ERROR, GFile::SetCurrentDir(savedDir));
    start((std::string("-leftDir W:\\left -rightDir W:\\right") + iniSwitch).c_str());
    EXPECT_EQ(0, runToEnd());
    VornMainWindow& mw = vorn->getVornMainWindow();
    mw.setVisible(true);
    vorn->curPanel = vorn->leftPanel;
    pump();
    actor = new DialogActor();
  }

  GSectionBag& ini() { return vorn->getIniProperties(); }
  VornFilePanel& left() { return *vorn->leftPanel; }

  // Runs the dialog at the page with the script; the last step should leave.
  void run(const char* pageID, std::initializer_list<Step> script)
  {
    actor->play(script);
    // A step that throws would only reach the window library's dispatcher.
    for (Step& step : actor->steps)
      step = [inner = step](GDialogPanel& top) {
        try {
          inner(top);
        } catch (std::exception& e) {
          ADD_FAILURE() << e.what();
        }
      };
    VornDlgOptions::ExecuteAtPage(pageID);
    EXPECT_FALSE(actor->timedOut) << pageID;
    pump();
  }

  static GTabbedPanel& Tabs(GWindow& panel) { return dynamic_cast<GTabbedPanel&>(panel.getComponentByID("101")); }

  static GDialogPanel& Page(GDialogPanel& top, const char* pageID)
  {
    GWindow& group = Tabs(top).getTabPanel(VornDlgOptions::GroupOfPage(pageID));
    return dynamic_cast<GDialogPanel&>(Tabs(group).getTabPanel(GString(pageID)));
  }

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
    return [=](GDialogPanel& top) { act(Page(top, pageID)); };
  }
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
    return On(pageID, [=](GDialogPanel& p) { p.setComponentValue(id, GString(value), true); });
  }
  static Step Press(const char* pageID, const char* button)
  {
    return On(pageID, [=](GDialogPanel& p) { DialogActor::Press(p, button); });
  }
  static Step Check(std::function<void(GDialogPanel&)> check) { return check; }
  static Step Leave()
  {
    return [](GDialogPanel& top) { DialogActor::Press(top, "DLG_OK"); };
  }

  std::string names(VornFilePanel& panel)
  {
    std::string s;
    for (int i = 0; i < panel.items.getItemCount(); i++)
      s += std::string(panel.items.getItem(i).getFileName().cstring()) + " ";
    return s;
  }
};

TEST_F(VornDlgOptionsTest, TheFirstEmptyOpeningTakesTheStoredPageAndLeavingStoresTheShownOne)
{
  startProgram();
  ini().putString("DlgOptions", "recentTab", "RSort");
  // A named page does not look at the stored one.
  run("LFilter", {Check([](GDialogPanel& top) { EXPECT_EQ(GString("LFilter"), Shown(top)); }), Leave()});
  EXPECT_EQ(GString("LFilter"), ini().getString("DlgOptions", "recentTab"));
  ini().putString("DlgOptions", "recentTab", "RSort");
  run("", {Check([](GDialogPanel& top) {
             EXPECT_EQ(GString("DlgOptPageSort"), Tabs(top).getTab(Tabs(top).getActiveTabIndex()).getID());
             EXPECT_EQ(GString("RSort"), Shown(top));
             Tabs(top).activateTab(GString("DlgOptPageVarious"));
             Tabs(Tabs(top).getTabPanel(GString("DlgOptPageVarious"))).activateTab(GString("Confirm"));
           }),
           Leave()});
  EXPECT_EQ(GString("Confirm"), ini().getString("DlgOptions", "recentTab"));
  // Read once a run: later the tabs keep their place, and so does an ID of
  // no page.
  ini().putString("DlgOptions", "recentTab", "LSort");
  for (const char* page : {"", "LColor", "NoSuchPage"})
    run(page, {Check([=](GDialogPanel& top) { EXPECT_EQ(GString("Confirm"), Shown(top)) << page; }), Leave()});
  // The current-panel sort command follows the current panel.
  vorn->curPanel = vorn->rightPanel;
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
  EXPECT_EQ(GString(), VornDlgOptions::GroupOfPage("ColorCmn"));
  EXPECT_EQ(GString("DlgOptPageConsole"), VornDlgOptions::GroupOfPage("ConVarious"));
}

TEST_F(VornDlgOptionsTest, TheFilterIsCommittedOnLeavingAndRereadsOnlyWhenChanged)
{
  startProgram();
  ASSERT_LT(left().findItem(".hidden"), 0);
  // A file that only a reread would show.
  write("left/new.txt", 5);
  run("LFilter", {SetBool("LFilter", "107", false), Press("LFilter", "DLG_UNDO"), Check([](GDialogPanel& top) {
                    EXPECT_TRUE(Page(top, "LFilter").getComponentBoolValue("107", false));
                  }),
                  Leave()});
  EXPECT_LT(left().findItem("new.txt"), 0) << names(left());
  EXPECT_TRUE(left().filterOptions.hideHidden);

  left().filterOptions.exclude = "*.log";
  left().filterOptions.include = "*.txt";
  left().filterOptions.hideHidden = false;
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
  EXPECT_GE(left().findItem("new.txt"), 0) << names(left());
  EXPECT_GE(left().findItem(".hidden"), 0) << names(left());
  EXPECT_LT(left().findItem("c.log"), 0) << names(left());
}

TEST_F(VornDlgOptionsTest, ASortKeyReSortsThePanelAtOnceKeepingTheCurrentItem)
{
  startProgram();
  ASSERT_GE(left().selectItem(GString("c.log")), 0);
  // Directories first, then by size descending.
  run("LSort", {Set("LSort", "105", VornFilePanelSortOptions::SORT_BY_SIZE), Set("LSort", "107", 1),
                Check([this](GDialogPanel&) {
                  EXPECT_EQ(GString("c.log"), left().getCurItemName());
                  const int a = left().findItem("a.zzz"), b = left().findItem("b.txt"), c = left().findItem("c.log");
                  EXPECT_LT(a, b);
                  EXPECT_LT(b, c);
                }),
                Set("LSort", "102", VornFilePanelSortOptions::SORT_BY_NAME), Set("LSort", "107", 0), Leave()});
  EXPECT_EQ(VornFilePanelSortOptions::SORT_BY_NAME, left().sortOptions.what[0]);
  EXPECT_EQ(VornFilePanelSortOptions::SORT_BY_SIZE, left().sortOptions.what[1]);
  EXPECT_EQ(GString("c.log"), left().getCurItemName());
  EXPECT_LT(left().findItem("a.zzz"), left().findItem("b.txt"));
  EXPECT_LT(left().findItem("b.txt"), left().findItem("c.log"));
  // Undo goes back to the opening of this execution and sorts again.
  run("LSort", {Set("LSort", "102", VornFilePanelSortOptions::SORT_BY_EXTENSION), Press("LSort", "DLG_UNDO"),
                Check([](GDialogPanel& top) {
                  EXPECT_EQ(VornFilePanelSortOptions::SORT_BY_NAME, Page(top, "LSort").getComponentIntValue("102", -1));
                }),
                Leave()});
  EXPECT_EQ(VornFilePanelSortOptions::SORT_BY_NAME, left().sortOptions.what[0]);
  EXPECT_LT(left().findItem("a.zzz"), left().findItem("b.txt"));
}

TEST_F(VornDlgOptionsTest, TheStartupPageDisablesTheDirectoryWhileStartingInTheCurrentOne)
{
  startProgram();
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
  vorn->options.Panel1RelWidth = 500;
  vorn->options.PanelsFullScreen = false;
  client.setCommandLineVisible(1);
  run("ViewCmn",
      {Check([](GDialogPanel& top) { EXPECT_EQ(50, Page(top, "ViewCmn").getComponentIntValue("107", -1)); }),
       Set("ViewCmn", "107", 33), Check([this](GDialogPanel&) { EXPECT_EQ(330, vorn->options.Panel1RelWidth); }),
       SetText("ViewCmn", "115", "lots"),
       Check([this](GDialogPanel&) { EXPECT_EQ(360, vorn->options.ConsoleRelHeight); }),
       SetBool("ViewCmn", "113", false), Check([&](GDialogPanel& top) {
         GDialogPanel& p = Page(top, "ViewCmn");
         EXPECT_FALSE(p.isComponentEnabled("112"));
         EXPECT_TRUE(p.getComponentBoolValue("112", false));
         EXPECT_FALSE(client.getCmdContainer().isCommandLineVisible());
         EXPECT_TRUE(vorn->options.PanelsFullScreen);
       }),
       Press("ViewCmn", "DLG_UNDO"), Check([&](GDialogPanel& top) {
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
  vorn->getVornMainWindow().setToolbarVisible(false);
  run("ViewCmn", {Press("ViewCmn", "DLG_DEFAULT"), Leave()});
  EXPECT_TRUE(vorn->getVornMainWindow().isToolbarVisible());
  EXPECT_EQ(360, vorn->options.ConsoleRelHeight);
}

TEST_F(VornDlgOptionsTest, ThePanelViewPageSwitchesModesAndBarsAtOnce)
{
  startProgram();
  typedef VornFilePanelViewOptions V;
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
                  EXPECT_FALSE(left().viewOptions.showIcons);
                  EXPECT_FALSE(Page(top, "LView").isComponentEnabled("103"));
                }),
                SetBool("LView", "105", false),
                Check([](GDialogPanel& top) { EXPECT_FALSE(Page(top, "LView").isComponentEnabled("118")); }),
                Press("LView", "DLG_UNDO"), Check([this](GDialogPanel&) {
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
  vorn->options.saveOnExit.All = true;
  vorn->options.confirm.Exit = true;
  vorn->options.confirm.DelDir = false;
  run("SaveOpt", {Check([](GDialogPanel& top) {
                    GDialogPanel& p = Page(top, "SaveOpt");
                    for (const char* id : {"102", "106", "110"})
                      EXPECT_FALSE(p.isComponentEnabled(id)) << id;
                  }),
                  SetBool("SaveOpt", "101", false), SetBool("SaveOpt", "109", true), Check([this](GDialogPanel& top) {
                    EXPECT_TRUE(Page(top, "SaveOpt").isComponentEnabled("102"));
                    EXPECT_FALSE(vorn->options.saveOnExit.All);
                    EXPECT_TRUE(vorn->options.saveOnExit.Colors);
                  }),
                  // Defaults switch All on but leave the boxes as they are.
                  Press("SaveOpt", "DLG_DEFAULT"), Check([this](GDialogPanel& top) {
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
  vorn->options.various.tagHiddenFilesStr = "@";
  const int leftHeight = left().itemHeight, rightHeight = vorn->rightPanel->itemHeight;
  run("Various", {Set("Various", "102", 4), Check([&](GDialogPanel&) {
                    EXPECT_EQ(4, vorn->options.various.addToItemHeight);
                    EXPECT_EQ(leftHeight + 4, left().itemHeight);
                    EXPECT_EQ(rightHeight + 4, vorn->rightPanel->itemHeight);
                    // The first change stores the item the list shows.
                    EXPECT_EQ(GString("#"), vorn->options.various.tagHiddenFilesStr);
                  }),
                  Press("Various", "DLG_UNDO"), Leave()});
  EXPECT_EQ(GString("@"), vorn->options.various.tagHiddenFilesStr);
  EXPECT_EQ(0, vorn->options.various.addToItemHeight);
  EXPECT_EQ(leftHeight, left().itemHeight);
}

TEST_F(VornDlgOptionsTest, AModeFontIsChosenInThatModeAndTheCommonDefaultsResetTitleAndMenuFonts)
{
  startProgram();
  typedef VornFilePanelViewOptions V;
  left().setViewMode(V::VIEWMODE_BRIEF, true);
  const GString brief = left().fontBrief;
  dialogtest::DialogUser user;
  user.start(hab);
  V::VIEWMODE modeDuringDialog = V::VIEWMODE_BRIEF;
  run("LFont", {Press("LFont", "DLG_DEFAULT"),
                On("LFont",
                   [&](GDialogPanel& p) {
                     dialogtest::then([&](HWND) { modeDuringDialog = left().viewOptions.mode; });
                     // One size up, OK.
                     dialogtest::keys({VK_TAB, VK_DOWN, VK_NEWLINE});
                     DialogActor::Press(p, "CmdWide");
                   }),
                Leave()});
  user.stop(hab);
  EXPECT_EQ(V::VIEWMODE_WIDE, modeDuringDialog);
  EXPECT_EQ(V::VIEWMODE_BRIEF, left().viewOptions.mode);
  EXPECT_EQ(GString("9.WarpSans"), left().fontBrief);
  EXPECT_NE(GString("9.WarpSans"), left().fontWide);
  EXPECT_EQ(left().fontWide,
            Page(vorn->optionsDialog->getFrame().getTopLevelPanel(), "LFont").getComponentValue("TxtWide"));
  (void)brief;

  VornMainWindow& mw = vorn->getVornMainWindow();
  ASSERT_NE(mw.getTitlebar(), nullptr);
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
  dialogtest::DialogUser user;
  user.start(hab);
  GString wideFont;
  run("LFilter", {SetBool("LFilter", "107", false), SetText("LFilter", "101", "*.log"), Set("LSort", "102", 6),
                  SetBool("LView", "113", true), SetBool("Confirm", "Exit", true), SetBool("Confirm", "DelFile", false),
                  Set("ViewCmn", "107", 40), SetBool("LStartup", "ToggleUseSpecDir", true), Set("Various", "102", 3),
                  SetBool("SaveOpt", "105", true),
                  On("LFont",
                     [&](GDialogPanel& p) {
                       // Two sizes up, OK.
                       dialogtest::keys({VK_TAB, VK_DOWN, VK_DOWN, VK_NEWLINE});
                       DialogActor::Press(p, "CmdWide");
                     }),
                  On("LFont", [&](GDialogPanel& p) { wideFont = p.getComponentValue("TxtWide"); }), Leave()});
  user.stop(hab);
  ASSERT_NE(GString("9.WarpSans"), wideFont);
  ASSERT_TRUE(vorn->writeProfile(true, false, nullptr));
  startProgram();
  EXPECT_EQ(wideFont, left().fontWide);
  EXPECT_EQ(wideFont, left().getFontNameSize());
  EXPECT_EQ(3, vorn->options.various.addToItemHeight);
  EXPECT_TRUE(vorn->options.saveOnExit.VisibilityStates);
  EXPECT_FALSE(left().filterOptions.hideHidden);
  EXPECT_EQ(GString("*.log"), left().filterOptions.exclude);
  EXPECT_GE(left().findItem(".hidden"), 0) << names(left());
  EXPECT_LT(left().findItem("c.log"), 0) << names(left());
  EXPECT_EQ(VornFilePanelSortOptions::SORT_BY_SIZE, left().sortOptions.what[0]);
  EXPECT_LT(left().findItem("b.txt"), left().findItem("a.zzz"));
  EXPECT_EQ(VornFilePanelViewOptions::VIEWMODE_WIDE, left().viewOptions.mode);
  EXPECT_TRUE(vorn->options.confirm.Exit);
  EXPECT_FALSE(vorn->options.confirm.DelFile);
  EXPECT_EQ(400, vorn->options.Panel1RelWidth);
  EXPECT_TRUE(left().startupOptions.useStartupDir);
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
  ASSERT_TRUE(vorn->getResourceTable().getDialogResources().remove("DlgOptions"));
  const size_t before = toolkit.boxes.size();
  VornDlgOptions::ExecuteAtPage("LSort");
  ASSERT_EQ(before + 1, toolkit.boxes.size());
  EXPECT_EQ(GString("No such dialog resource: \"DlgOptions\""), toolkit.boxes.back().message);
  EXPECT_EQ(nullptr, vorn->optionsDialog);
  aptr<GResourceTable> table = CompileVornRc();
  guitest::MoveResources(table->getDialogResources(), vorn->getResourceTable().getDialogResources());
  run("LSort", {Check([](GDialogPanel& top) { EXPECT_EQ(GString("LSort"), Shown(top)); }), Leave()});
  EXPECT_NE(nullptr, vorn->optionsDialog);
}

}  // namespace
