// The main window's command table: filled once on the first command, exact
// IDs, the first of two registrations kept, every command of the resource
// script with a handler on its way, and the one box of the commands whose
// work is still to come.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "quor/TestLogFile.h"
#include "quor/GProgram.h"
#include "quor/primitives/GStringl.h"
#include "quor/primitives/GVArgs.h"
#include "quor/resource/GAccelItem.h"
#include "quor/resource/GAccelResource.h"
#include "quor/resource/GMenuResource.h"
#include "quor/resource/GResourceTable.h"
#include "quor/resource/GToolbarResource.h"
#include "vorn/DialogActor.h"
#include "vorn/VornFixture.h"
#include "vorn/mainwin/VornMainWindow.h"
#include "vorn/mainwin/VornSubClient.h"
#include "vorn/panel/VornFilePanel.h"
#include "vorn/panel/chrome/VornFilePanelFrame.h"

namespace {

class VornCommandsTest : public vorntest::VornFixture
{
protected:
  bool run(const char* id, const char* userData = "")
  {
    GAbstractCommand cmd(id, userData);
    return vorn->getVornMainWindow().executeAbstractCommand(&cmd);
  }

  // The box of a command whose work is still to come, for its name as the
  // menus show it.
  static GString NotAvailable(const char* name) { return GStringl("%Txt_Cmd_NotAvailableYet", GVArgs(name)); }
};

void CollectMenu(const GMenuPopupParams& popup, std::vector<std::string>& ids)
{
  for (int i = 0; i < popup.getItemCount(); i++) {
    const GMenuItemParams& item = popup.getItem(i);
    if (item.isPopup())
      CollectMenu(static_cast<const GMenuPopupParams&>(item), ids);
    else if (item.isItem() && !item.getIDString().isEmpty())
      ids.push_back(item.getIDString().cstring());
  }
}

TEST_F(VornCommandsTest, TheFirstCommandFillsTheTableOnceWithAllCommands)
{
  start();
  VornMainWindow& mw = vorn->getVornMainWindow();
  EXPECT_EQ(0, mw.getCommandCount());
  EXPECT_TRUE(run("cmdTest"));
  EXPECT_EQ(222, mw.getCommandCount());
  EXPECT_TRUE(run("cmdTest"));
  EXPECT_EQ(222, mw.getCommandCount());
  // The developer's hook shows nothing and changes nothing.
  EXPECT_TRUE(toolkit.boxes.empty());
}

TEST_F(VornCommandsTest, IdsCompareWithTheirCase)
{
  start();
  VornMainWindow& mw = vorn->getVornMainWindow();
  GAbstractCommand lower("cmdrightmodetree", "");
  EXPECT_FALSE(mw.executeCommandFromMap(&lower));
  EXPECT_TRUE(toolkit.boxes.empty());
  GAbstractCommand exact("cmdRightModeTree", "");
  EXPECT_TRUE(mw.executeCommandFromMap(&exact));
  ASSERT_EQ(1u, toolkit.boxes.size());
  EXPECT_EQ(NotAvailable("Tree"), toolkit.boxes[0].message);
}

TEST_F(VornCommandsTest, ASecondRegistrationIsLoggedAndTheFirstStays)
{
  REQUIRE_TEST_LOG_();
  start();
  VornMainWindow& mw = vorn->getVornMainWindow();
  GMenuCommandBag<VornMainWindow> bag;
  bag.addCommand("cmdTest", &VornMainWindow::cmdTogglePanels);
  bag.addCommand("cmdTest", &VornMainWindow::cmdTest);
  EXPECT_EQ(1, bag.getCount());
  EXPECT_EQ(1, TestLogFile::Count(TestLogFile::Text(), "Command already defined: \"cmdTest\""));
  const bool before = vorn->options.PanelsVisible;
  GAbstractCommand cmd("cmdTest", "");
  EXPECT_TRUE(bag.executeCommand(&mw, &cmd));
  EXPECT_NE(before, vorn->options.PanelsVisible);
}

// Every command that the main window's menus, keys, tool bar, key bar and
// popup menus can send reaches a table on its way up: the window whose menu
// it is, the panel's parent or the main window.
TEST_F(VornCommandsTest, EveryCommandOfTheResourceScriptHasAHandlerOnItsWay)
{
  start();
  VornMainWindow& mw = vorn->getVornMainWindow();
  VornFilePanelParent& panelParent = vorn->leftPanel->findFrame()->panelParent;
  const GResourceTable& res = GProgram::GetProgram().getResourceTable();
  std::vector<std::string> ids;
  // The console monitor's menu and keys are the main window's commands.
  for (const char* menu : {"MainMenu", "UserMenu", "FileItemContextMenu", "ConsoleMonitorMenu"}) {
    const GMenuResource* m = res.getMenuResource(menu);
    ASSERT_NE(nullptr, m) << menu;
    CollectMenu(*m, ids);
  }
  for (const char* table : {"MainAccel", "ConsoleMonitorAccel"}) {
    const GAccelResource* a = res.getAccelResource(table);
    ASSERT_NE(nullptr, a) << table;
    for (int i = 0; i < a->getItemCount(); i++)
      ids.push_back(a->getIndexedItem(i).getIDString().cstring());
  }
  const GToolbarResource* bar = res.getToolbarResource("MainToolbar");
  ASSERT_NE(nullptr, bar);
  for (int i = 0; i < bar->getItemCount(); i++)
    if (!bar->getItem(i).getIDString().isEmpty())
      ids.push_back(bar->getItem(i).getIDString().cstring());
  ASSERT_GT(ids.size(), 200u);
  std::set<std::string> missing;
  for (const std::string& id : ids)
    if (!mw.isCommandInMap(id.c_str()) && !panelParent.isCommandInMap(id.c_str()))
      missing.insert(id);
  EXPECT_TRUE(missing.empty()) << *missing.begin();

  // The columns bar's menus end at the bar and its buttons.
  VornFilePanelColumnsBar& columns = panelParent.columnsBar;
  for (const char* menu : {"ColumnsbarContextMenu", "ColumnsbarButtonContextMenu"}) {
    std::vector<std::string> own;
    CollectMenu(*res.getMenuResource(menu), own);
    for (const std::string& id : own) {
      bool handled = columns.isCommandInMap(id.c_str());
      for (int i = 0; !handled && i < columns.getChildWindowCount(); i++) {
        GWindow& child = columns.getChildWindow(i);
        if (auto* button = dynamic_cast<VornFilePanelColumnsBar::Button*>(&child))
          handled = button->isCommandInMap(id.c_str());
      }
      EXPECT_TRUE(handled) << id;
    }
  }
}

// A command whose work comes later says so by its name, once, and changes
// nothing else.
TEST_F(VornCommandsTest, ACommandStillToComeShowsOneBoxWithItsName)
{
  start();
  EXPECT_EQ(0, runToEnd());
  struct Case {
    const char* id;
    const char* name;
  } cases[] = {{"cmdLeftModeTree", "Tree"}, {"cmdCurPanelModeTree", "Tree"}, {"cmdOptionsColor", "Options"}};
  for (const Case& c : cases) {
    toolkit.boxes.clear();
    const GString leftDir = vorn->leftPanel->getCurrentSysDirectory(false);
    EXPECT_TRUE(run(c.id)) << c.id;
    ASSERT_EQ(1u, toolkit.boxes.size()) << c.id;
    EXPECT_EQ(NotAvailable(c.name), toolkit.boxes[0].message) << c.id;
    // Owned by the main window, which takes its keys back when the box goes.
    ASSERT_FALSE(dialogs.owners.empty());
    EXPECT_EQ(&vorn->getVornMainWindow(), dialogs.owners.back()) << c.id;
    EXPECT_EQ(leftDir, vorn->leftPanel->getCurrentSysDirectory(false)) << c.id;
  }
  // The help pages are not part of this program at all.
  toolkit.boxes.clear();
  EXPECT_TRUE(run("cmdHelpContents"));
  ASSERT_EQ(1u, toolkit.boxes.size());
  EXPECT_EQ(GStringl("%Txt_Err_NotImplemented"), toolkit.boxes[0].message);
}

TEST_F(VornCommandsTest, OptionsCommandsAskForTheirPageAndTheCurrentPanelsSide)
{
  start();
  VornMainWindow& mw = vorn->getVornMainWindow();
  struct Case {
    bool leftCurrent;
    const char* id;
    const char* page;
  } cases[] = {{false, "cmdCurPanelOptionsSort", "RSort"},
               {true, "cmdCurPanelOptionsSort", "LSort"},
               {true, "cmdRightOptionsFileFilter", "RFilter"},
               {false, "cmdLeftOptionsStartup", "LStartup"},
               {true, "cmdOptionsDialog", ""},
               {true, "cmdProgOptionsFileDupFinder", "ProgCClean"},
               {true, "cmdOptionsSaveOnExit", "SaveOpt"}};
  // The options dialog that opens is left at once.
  vorntest::DialogActor actor;
  for (const Case& c : cases) {
    vorn->curPanel = c.leftCurrent ? vorn->leftPanel : vorn->rightPanel;
    actor.play({[](GDialogPanel& dlg) { dlg.dismiss("DLG_OK"); }});
    EXPECT_TRUE(run(c.id));
    EXPECT_EQ(GString(c.page), mw.getOptionsPageAsked()) << c.id << " " << c.leftCurrent;
    EXPECT_FALSE(actor.timedOut) << c.id;
    actor.stop();
  }
}

}  // namespace
