// The layout commands of the Options menu and the panels' swap: the width
// and height shares in their steps and at their ends, full screen and
// hidden panels, the bars.

#include <gtest/gtest.h>

#include <vector>

#include "quor/gui/GStatusbar.h"
#include "vorn/VornFixture.h"
#include "vorn/mainwin/VornMainWindow.h"
#include "vorn/mainwin/VornSubClient.h"
#include "vorn/panel/VornFilePanel.h"
#include "vorn/panel/VornFilePanelViewOptions.h"

namespace {

class VornLayoutCommandsTest : public vorntest::VornFixture
{
protected:
  VornMainWindow* mw = nullptr;

  void SetUp() override
  {
    vorntest::VornFixture::SetUp();
    start();
    showMainWindow(800, 600);
    mw = &vorn->getVornMainWindow();
  }

  void run(const char* id)
  {
    GAbstractCommand cmd(id, "");
    EXPECT_TRUE(mw->executeAbstractCommand(&cmd)) << id;
  }

  VornOptions& opt() { return vorn->options; }
};

TEST_F(VornLayoutCommandsTest, TheLeftPanelWidensAndNarrowsInStepsOfFiftyToItsEnds)
{
  ASSERT_EQ(500, opt().Panel1RelWidth);
  for (int i = 1; i <= 10; i++) {
    run("cmdExtendLeftPanelWidth");
    EXPECT_EQ(500 + 50 * i, opt().Panel1RelWidth);
  }
  run("cmdExtendLeftPanelWidth");
  EXPECT_EQ(1000, opt().Panel1RelWidth);
  run("cmdAlignPanelsWidth");
  EXPECT_EQ(500, opt().Panel1RelWidth);
  // A share off the step comes to the end, not past it.
  opt().Panel1RelWidth = 30;
  run("cmdExtendRightPanelWidth");
  EXPECT_EQ(0, opt().Panel1RelWidth);
  run("cmdExtendRightPanelWidth");
  EXPECT_EQ(0, opt().Panel1RelWidth);
  opt().Panel1RelWidth = 980;
  run("cmdExtendLeftPanelWidth");
  EXPECT_EQ(1000, opt().Panel1RelWidth);
  // The layout follows the share.
  opt().Panel1RelWidth = 450;
  run("cmdExtendLeftPanelWidth");
  VornPanelsParent& panels = mw->getClient().getPanelsParent();
  EXPECT_EQ(panels.getWindowSize().width / 2, panels.getLeftFrame().getWindowSize().width);
}

TEST_F(VornLayoutCommandsTest, TallerPanelsStepDownToFullScreenAndBack)
{
  ASSERT_EQ(360, opt().ConsoleRelHeight);
  for (int expected : {310, 260, 210, 160}) {
    run("cmdExtendPanelsHeight");
    EXPECT_EQ(expected, opt().ConsoleRelHeight);
    EXPECT_FALSE(opt().PanelsFullScreen);
  }
  run("cmdExtendPanelsHeight");
  EXPECT_TRUE(opt().PanelsFullScreen);
  EXPECT_EQ(160, opt().ConsoleRelHeight);
  // From full screen either command first comes back to the split.
  run("cmdExtendConMonHeight");
  EXPECT_FALSE(opt().PanelsFullScreen);
  EXPECT_EQ(160, opt().ConsoleRelHeight);
  run("cmdExtendPanelsHeight");
  run("cmdExtendPanelsHeight");
  EXPECT_FALSE(opt().PanelsFullScreen);
  EXPECT_EQ(160, opt().ConsoleRelHeight);
  run("cmdAlignPanelsHeight");
  EXPECT_EQ(360, opt().ConsoleRelHeight);
}

TEST_F(VornLayoutCommandsTest, ATallerConsoleStepsUpUntilThePanelsHide)
{
  for (int expected = 410; expected <= 810; expected += 50) {
    run("cmdExtendConMonHeight");
    EXPECT_EQ(expected, opt().ConsoleRelHeight);
    EXPECT_TRUE(opt().PanelsVisible);
  }
  run("cmdExtendConMonHeight");
  EXPECT_FALSE(opt().PanelsVisible);
  EXPECT_EQ(810, opt().ConsoleRelHeight);
  // Hidden, either command shows the panels again and keeps the share.
  for (const char* id : {"cmdExtendPanelsHeight", "cmdExtendConMonHeight"}) {
    opt().PanelsVisible = false;
    run(id);
    EXPECT_TRUE(opt().PanelsVisible) << id;
    EXPECT_EQ(810, opt().ConsoleRelHeight) << id;
  }
  // 800 is the last value that still grows: to 850.
  opt().ConsoleRelHeight = 800;
  run("cmdExtendConMonHeight");
  EXPECT_EQ(850, opt().ConsoleRelHeight);
  EXPECT_TRUE(opt().PanelsVisible);
}

TEST_F(VornLayoutCommandsTest, SwappedPanelsChangeSidesAndKeepTheirWidths)
{
  VornPanelsParent& panels = mw->getClient().getPanelsParent();
  opt().Panel1RelWidth = 300;
  run("cmdAlignPanelsWidth");
  opt().Panel1RelWidth = 300;
  panels.layout();
  VornFilePanel* wasLeft = vorn->leftPanel;
  VornFilePanel* wasRight = vorn->rightPanel;
  vorn->curPanel = wasLeft;
  VornFilePanelFrame& first = panels.getLeftFrame();
  const int firstWidth = first.getWindowSize().width;
  ASSERT_EQ(0, first.getWindowPos().x);
  run("cmdSwapPanels");
  EXPECT_EQ(700, opt().Panel1RelWidth);
  EXPECT_EQ(wasRight, vorn->leftPanel);
  EXPECT_EQ(wasLeft, vorn->rightPanel);
  EXPECT_EQ(wasLeft, vorn->curPanel);
  // The first frame, with the panel that was on the left, is on the right now.
  EXPECT_EQ(firstWidth, first.getWindowSize().width);
  EXPECT_EQ(panels.getWindowSize().width - firstWidth, first.getWindowPos().x);
  // Its settings go under the name of the left side's frame.
  EXPECT_EQ(GString("Frame2"), first.getName());
  // A click into a panel makes that panel current, on its new side too.
  panels.getRightFrame().activatePanel();
  EXPECT_EQ(wasRight, vorn->curPanel);
  first.activatePanel();
  EXPECT_EQ(wasLeft, vorn->curPanel);
  // Tab still moves to the other panel, and the sides come back on a second swap.
  run("cmdActivateOppositePanel");
  EXPECT_EQ(wasRight, vorn->curPanel);
  run("cmdSwapPanels");
  EXPECT_EQ(300, opt().Panel1RelWidth);
  EXPECT_EQ(0, first.getWindowPos().x);
  EXPECT_EQ(wasLeft, vorn->leftPanel);
}

TEST_F(VornLayoutCommandsTest, SwitchesToggleThePanelsFullScreenAndTheCommandLine)
{
  run("cmdTogglePanels");
  EXPECT_FALSE(opt().PanelsVisible);
  run("cmdTogglePanels");
  EXPECT_TRUE(opt().PanelsVisible);
  run("cmdToggleFullScreen");
  EXPECT_TRUE(opt().PanelsFullScreen);
  run("cmdToggleFullScreen");
  EXPECT_FALSE(opt().PanelsFullScreen);
  run("cmdToggleCommandLine");
  EXPECT_FALSE(mw->isCommandLineVisible());
  EXPECT_TRUE(opt().PanelsFullScreen);
  run("cmdToggleCommandLine");
  EXPECT_TRUE(mw->isCommandLineVisible());
}

TEST_F(VornLayoutCommandsTest, BarsToggleAndAShownStatusBarFillsItsCellsAtOnce)
{
  struct Bar {
    const char* id;
    bool (VornMainWindow::*visible)() const;
  } bars[] = {{"cmdToggleToolbar", &VornMainWindow::isToolbarVisible},
              {"cmdToggleKeybar", &VornMainWindow::isKeybarVisible},
              {"cmdToggleStatusbar", &VornMainWindow::isStatusbarVisible}};
  for (const Bar& b : bars) {
    const bool before = (mw->*b.visible)();
    run(b.id);
    EXPECT_NE(before, (mw->*b.visible)()) << b.id;
    run(b.id);
    EXPECT_EQ(before, (mw->*b.visible)()) << b.id;
  }
  // Lines printed while the bar was hidden show as soon as it comes back.
  mw->setStatusbarVisible(false);
  vorn->conMon->appendText("one\ntwo\n");
  ASSERT_EQ(GString("of 1"), mw->getCellText("ConLineCount"));
  run("cmdToggleStatusbar");
  ASSERT_TRUE(mw->isStatusbarVisible());
  EXPECT_EQ(GString("of 3"), mw->getCellText("ConLineCount"));
}

TEST_F(VornLayoutCommandsTest, TheOppositeInfoViewComesAndGoesWithTheFormerMode)
{
  using View = VornFilePanelViewOptions;
  vorn->curPanel = vorn->leftPanel;
  vorn->rightPanel->setViewMode(View::VIEWMODE_FULL, false);
  run("cmdOppositePanelInfo");
  EXPECT_EQ(View::VIEWMODE_INFO, vorn->rightPanel->viewOptions.mode);
  run("cmdOppositePanelInfo");
  EXPECT_EQ(View::VIEWMODE_FULL, vorn->rightPanel->viewOptions.mode);
  // From a current panel in the info view, the command takes the view away.
  vorn->leftPanel->setViewMode(View::VIEWMODE_INFO, false);
  run("cmdOppositePanelInfo");
  EXPECT_NE(View::VIEWMODE_INFO, vorn->leftPanel->viewOptions.mode);
  EXPECT_EQ(View::VIEWMODE_FULL, vorn->rightPanel->viewOptions.mode);
}

}  // namespace
