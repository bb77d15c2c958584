#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "quor/GProgram.h"
#include "quor/gui/GFrameWindow.h"
#include "quor/gui/GMenu.h"
#include "quor/gui/GMenuCommandBag.h"
#include "quor/gui/GToolbarElement.h"
#include "quor/gui/GToolbar.h"
#include "quor/gui/GuiFixture.h"
#include "quor/resource/GMenuResource.h"
#include "quor/resource/GRcCompiler.h"
#include "quor/resource/GRcTokenizer.h"
#include "quor/resource/GResourceTable.h"
#include "quor/resource/GToolbarResource.h"

namespace {

const char* const Script = "Bar = menu(\n"
                           "  popup(id=FileMenu text=\"File\") (\n"
                           "    item(id=cmdOpen text=\"Open\")\n"
                           "    item(id=cmdCopy text=\"Copy\")\n"
                           "  )\n"
                           "  item(id=cmdCut text=\"Cut\")\n"
                           ")\n"
                           "Other = menu(item(id=cmdCopy text=\"Copy\"))\n"
                           "Tools = toolbar(item(id=cmdCopy text=\"Copy\") separator() item(id=cmdCut text=\"Cut\"))\n";

// A frame that runs its commands and records the hints it is asked for.
class CommandFrame : public GFrameWindow
{
  GMenuCommandBag<CommandFrame> commands;

public:
  std::vector<std::string> ran;
  std::vector<std::string> hints;
  CommandFrame() : GFrameWindow("Main", "Tarvo") {}
  void cmdCopy(GAbstractCommand*) { ran.push_back("cmdCopy"); }
  void cmdCut(GAbstractCommand*) { ran.push_back("cmdCut"); }
  virtual bool executeCommandFromMap(GAbstractCommand* cmd) override
  {
    if (commands.isEmpty()) {
      commands.addCommand("cmdCopy", &CommandFrame::cmdCopy);
      commands.addCommand("cmdCut", &CommandFrame::cmdCut);
    }
    return commands.executeCommand(this, cmd);
  }
  virtual void updateHintString(const GString& commandID) override
  {
    hints.push_back(commandID.cstring());
    GFrameWindow::updateHintString(commandID);
  }
};

class GFrameWindowBarsTest : public guitest::GuiTest
{
protected:
  aptr<GResourceTable> compiled;
  std::unique_ptr<CommandFrame> frame;

  // The script's menus and tool bars are lent to the program's table, where
  // a top-level window looks them up.
  void SetUp() override
  {
    guitest::GuiTest::SetUp();
    GRcTokenizer tokenizer{GString(Script), false};
    compiled = GRcCompiler::ParseResources(tokenizer);
    GResourceTable& theirs = GProgram::GetProgram().getResourceTable();
    for (const char* id : {"Bar", "Other"})
      (void)theirs.getMenuResources().put(id, compiled->getMenuResource(id), false);
    (void)theirs.getToolbarResources().put("Tools", compiled->getToolbarResource("Tools"), false);
    frame = std::make_unique<CommandFrame>();
    frame->setWindowBounds(100, 100, 600, 400);
    frame->setVisible(true);
  }
  void TearDown() override
  {
    frame.reset();
    GResourceTable& theirs = GProgram::GetProgram().getResourceTable();
    for (const char* id : {"Bar", "Other"})
      (void)theirs.getMenuResources().remove(id);
    (void)theirs.getToolbarResources().remove("Tools");
    guitest::GuiTest::TearDown();
  }
  HWND systemMenu() const { return WinWindowFromID(frame->getFrameHandle(), FID_MENU); }
  static bool itemDisabled(HWND menu, int id)
  {
    return (LONGFROMMR(WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(id, TRUE), MPFROMSHORT(MIA_DISABLED))) &
            MIA_DISABLED) != 0;
  }
};

TEST_F(GFrameWindowBarsTest, TheMenuBarLivesInTheSystemFrame)
{
  const int clientHeight = frame->getWindowSize().height;
  frame->setMenubar("Bar", false, true);
  ASSERT_NE(nullptr, frame->getMenubar());
  const HWND menu = frame->getMenubar()->getTheWindow().getHWND();
  EXPECT_EQ(menu, systemMenu());
  EXPECT_EQ(frame->getFrameHandle(), WinQueryWindow(menu, QW_OWNER));
  // The frame made room for it.
  EXPECT_LT(frame->getWindowSize().height, clientHeight);

  // An unknown ID leaves the menu bar; another replaces it as a whole.
  frame->setMenubar("NoSuchMenu", false, true);
  EXPECT_EQ(menu, systemMenu());
  frame->setMenubar("Other", false, true);
  ASSERT_NE(nullptr, frame->getMenubar());
  EXPECT_NE(menu, systemMenu());
  EXPECT_FALSE(WinIsWindow(hab, menu));
  EXPECT_EQ(frame->getMenubar()->getTheWindow().getHWND(), systemMenu());

  frame->removeMenubar();
  EXPECT_EQ(nullptr, frame->getMenubar());
  EXPECT_EQ(NULLHANDLE, systemMenu());
}

TEST_F(GFrameWindowBarsTest, RemovingTheMenuBarDeletesItAlsoWhenTheFrameLostItsWindow)
{
  frame->setMenubar("Bar", false, true);
  const HWND menu = systemMenu();
  ASSERT_NE(NULLHANDLE, menu);
  ASSERT_TRUE(WinSetParent(menu, HWND_OBJECT, FALSE));
  frame->removeMenubar();
  EXPECT_EQ(nullptr, frame->getMenubar());
  EXPECT_FALSE(WinIsWindow(hab, menu));
}

TEST_F(GFrameWindowBarsTest, MenuCommandsStatesAndHintsGoThroughTheMenuBar)
{
  frame->setMenubar("Bar", false, true);
  GMenu& bar = *frame->getMenubar();
  const int copy = bar.getCommandMapID("cmdCopy");
  const int cut = bar.getCommandMapID("cmdCut");
  ASSERT_GT(copy, 0);
  ASSERT_GT(cut, 0);
  (void)frame->sendMessage(WM_COMMAND, MPFROMSHORT(copy), MPFROM2SHORT(CMDSRC_MENU, FALSE));
  (void)frame->sendMessage(WM_COMMAND, MPFROMSHORT(cut), MPFROM2SHORT(CMDSRC_MENU, FALSE));
  // An ID without an entry is nobody's command.
  (void)frame->sendMessage(WM_COMMAND, MPFROMSHORT(0x7F00), MPFROM2SHORT(CMDSRC_MENU, FALSE));
  EXPECT_EQ((std::vector<std::string>{"cmdCopy", "cmdCut"}), frame->ran);

  frame->setCommandEnableState("cmdCut", false);
  EXPECT_TRUE(itemDisabled(systemMenu(), cut));
  frame->setCommandEnableState("cmdCut", true);
  EXPECT_FALSE(itemDisabled(systemMenu(), cut));

  (void)frame->sendMessage(WM_MENUSELECT, MPFROM2SHORT(copy, FALSE), MPFROMHWND(systemMenu()));
  (void)frame->sendMessage(WM_MENUSELECT, MPFROM2SHORT(0x7F00, FALSE), MPFROMHWND(systemMenu()));
  EXPECT_EQ((std::vector<std::string>{"cmdCopy", ""}), frame->hints);
}

TEST_F(GFrameWindowBarsTest, MenuBarModeOpensAtTheCommandsItem)
{
  frame->setMenubar("Bar", false, true);
  const int file = frame->getMenubar()->getCommandMapID("FileMenu");
  ASSERT_GT(file, 0);
  frame->startMenubarMode("NoSuchCommand");
  EXPECT_EQ(MIT_NONE, SHORT(SHORT1FROMMR(WinSendMsg(systemMenu(), MM_QUERYSELITEMID, MPFROMSHORT(FALSE), 0))));
  frame->startMenubarMode("FileMenu");
  EXPECT_EQ(file, SHORT1FROMMR(WinSendMsg(systemMenu(), MM_QUERYSELITEMID, MPFROMSHORT(FALSE), 0)));
  (void)WinSendMsg(systemMenu(), MM_ENDMENUMODE, MPFROMSHORT(TRUE), 0);
}

TEST_F(GFrameWindowBarsTest, TheToolBarTakesTheTopOfTheClientArea)
{
  GWindow client("Client", "", frame.get());
  frame->setAutoLayoutClientWin(&client);
  const GDimension size = frame->getWindowSize();
  frame->setToolbarVisible(false);  // nothing without a tool bar
  EXPECT_FALSE(frame->isToolbarVisible());
  frame->setToolbar("Tools", "ToolBar");
  ASSERT_NE(nullptr, frame->getToolbar());
  EXPECT_EQ(GString("ToolBar"), frame->getToolbar()->getName());
  frame->setToolbarVisible(true);
  EXPECT_TRUE(frame->isToolbarVisible());
  const int h = frame->getToolbar()->getPreferredHeight();
  ASSERT_GT(h, 0);
  EXPECT_EQ(GPoint(0, size.height - h), frame->getToolbar()->getWindowPos());
  EXPECT_EQ(GDimension(size.width, h), frame->getToolbar()->getWindowSize());
  EXPECT_EQ(GRectangle(0, 0, size.width, size.height - h), frame->getClientRect());
  EXPECT_EQ(GDimension(size.width, size.height - h), client.getWindowSize());
  // A hidden bar keeps its bounds with height 0 and gives the room back.
  frame->setToolbarVisible(false);
  EXPECT_FALSE(frame->isToolbarVisible());
  EXPECT_EQ(0, frame->getToolbar()->getWindowSize().height);
  EXPECT_EQ(GRectangle(0, 0, size.width, size.height), frame->getClientRect());
}

}  // namespace
