// The client area: how the height goes between the panels and the console
// area, how the width goes between the panels, the linked visibility states
// and the panels container's settings.

#include <gtest/gtest.h>

#include "quor/gui/GWindow.h"
#include "quor/gui/GuiFixture.h"
#include "quor/util/GSectionBag.h"
#include "vorn/app/VornOptions.h"
#include "vorn/mainwin/VornSubClient.h"

namespace {

// The client area stands in a plain window, without the program's real main window. Its layout
// follows options although they are never passed to it, so options and mainWindow are created
// before the client and destroyed after it.
class VornSubClientTest : public guitest::GuiTest
{
protected:
  std::unique_ptr<VornOptions> options;
  std::unique_ptr<GWindow> mainWindow;
  std::unique_ptr<VornSubClient> client;

  void SetUp() override
  {
    guitest::GuiTest::SetUp();
    options = std::make_unique<VornOptions>();
    mainWindow = std::make_unique<GWindow>("MainWin", "", nullptr, nullptr, GWindowClass::GENERIC, WS_VISIBLE,
                                           GWindow::OPT_NATIVE_Y);
    client = std::make_unique<VornSubClient>(*mainWindow);
    resize(800, 1000);
  }

  // The objects are released here by hand, because the members' own destructors would run only
  // after the base TearDown().
  void TearDown() override
  {
    client.reset();
    mainWindow.reset();
    options.reset();
    guitest::GuiTest::TearDown();
  }

  // SetUp() passes a height of 1000, so a height share in thousandths is the same number in
  // pixels. layout() is called directly, so the sizes can be read at once without running
  // messages.
  void resize(int width, int height)
  {
    ASSERT_TRUE(WinSetWindowPos(client->getHWND(), NULLHANDLE, 0, 0, width, height, SWP_SIZE | SWP_SHOW));
    client->layout();
  }

  int consoleHeight() { return client->getCmdContainer().getWindowSize().height; }
  int panelsHeight() { return client->getPanelsParent().getWindowSize().height; }
  bool cmdLineVisible() { return client->getCmdContainer().getCmdLine().isVisible(); }
};

TEST_F(VornSubClientTest, HeightGoesBetweenPanelsAndConsoleByTheVisibleStates)
{
  // The height is asked from the control and must be above 0; otherwise the full screen case and
  // the one with the hidden command line would both expect 0 and not differ.
  const int cmdLineHeight = client->getCmdContainer().getCmdLine().getPreferredHeight();
  ASSERT_GT(cmdLineHeight, 0);
  struct Case {
    const char* name;
    bool panelsVisible;
    bool fullScreen;
    bool cmdLine;
    int console;
  } cases[] = {
      {"normal", true, false, true, 360},
      {"full screen", true, true, true, cmdLineHeight},
      {"command line hidden", true, true, false, 0},
      {"panels hidden", false, false, true, 1000},
  };
  for (const Case& c : cases) {
    options->PanelsVisible = c.panelsVisible;
    options->PanelsFullScreen = c.fullScreen;
    client->getCmdContainer().getCmdLine().setVisible(c.cmdLine);
    client->layout();
    EXPECT_EQ(c.console, consoleHeight()) << c.name;
    if (c.panelsVisible) {
      EXPECT_EQ(1000 - c.console, panelsHeight()) << c.name;
    }
  }
}

// The share is in thousandths of the width: 300 gives 800 * 300 / 1000 = 240 for the left panel,
// and the right one starts at 240 with the other 560. At 1000 the left panel takes everything, and
// the right one's width is not checked.
TEST_F(VornSubClientTest, LeftPanelTakesItsShareOfTheWidth)
{
  struct Case {
    int relWidth;
    int left;
  } cases[] = {{500, 400}, {300, 240}, {1000, 800}, {0, 0}};
  for (const Case& c : cases) {
    options->Panel1RelWidth = c.relWidth;
    client->layout();
    VornPanelsParent& panels = client->getPanelsParent();
    EXPECT_EQ(c.left, panels.getLeftFrame().getWindowSize().width) << c.relWidth;
    EXPECT_EQ(c.left, panels.getRightFrame().getWindowPos().x) << c.relWidth;
    if (c.left < 800) {
      EXPECT_EQ(800 - c.left, panels.getRightFrame().getWindowSize().width) << c.relWidth;
    }
  }
}

TEST_F(VornSubClientTest, CommandLineFullScreenAndPanelsStayLinked)
{
  // Hiding the command line while not in full screen switches full screen on.
  client->setCommandLineVisible(0);
  EXPECT_FALSE(cmdLineVisible());
  EXPECT_TRUE(options->PanelsFullScreen);
  EXPECT_EQ(0, consoleHeight());

  // Leaving full screen shows the command line again.
  client->setPanelsFullScreen(0);
  EXPECT_FALSE(options->PanelsFullScreen);
  EXPECT_TRUE(cmdLineVisible());
  EXPECT_EQ(360, consoleHeight());

  // Hidden panels give the console everything; toggling the command line
  // shows them again.
  client->setPanelsVisible(0);
  EXPECT_FALSE(options->PanelsVisible);
  EXPECT_EQ(1000, consoleHeight());
  // -1 toggles a state, while 0 switches it off. The command line is visible at this point, so the
  // toggle hides it and brings the panels back.
  client->setCommandLineVisible(-1);
  EXPECT_TRUE(options->PanelsVisible);
  EXPECT_FALSE(cmdLineVisible());

  // Toggling full screen twice comes back to where it was.
  client->setPanelsFullScreen(0);
  client->setPanelsFullScreen(-1);
  EXPECT_TRUE(options->PanelsFullScreen);
  client->setPanelsFullScreen(-1);
  EXPECT_FALSE(options->PanelsFullScreen);
  EXPECT_TRUE(cmdLineVisible());
}

TEST_F(VornSubClientTest, PanelsContainerReadsItsKeys)
{
  const char* section = "MainWin.Client.FilePanels";
  GSectionBag& ini = program->getIniProperties();
  struct Case {
    const char* curPanel;
    bool leftCurrent;
  } cases[] = {{"1", true}, {"2", false}, {"7", false}, {"x", true}};
  for (const Case& c : cases) {
    // Left is set again before each case, so "2" and "7" really have to change the side, while
    // "x", which is no number, has to end with left current.
    client->getPanelsParent().setLeftPanelCurrent(true);
    ini.putString(section, "CurPanel", c.curPanel);
    client->getPanelsParent().queryProfile(section);
    EXPECT_EQ(c.leftCurrent, client->getPanelsParent().isLeftPanelCurrent()) << c.curPanel;
  }

  struct Share {
    const char* value;
    int expected;
  } shares[] = {{"250", 250}, {"-40", 0}, {"5000", 1000}};
  // Values outside 0 to 1000 are brought to the nearer end: -40 gives 0 and 5000 gives 1000.
  for (const Share& s : shares) {
    ini.putString(section, "Panel1RelWidth", s.value);
    client->getPanelsParent().queryProfile(section);
    EXPECT_EQ(s.expected, options->Panel1RelWidth) << s.value;
  }

  // Start5050 wins over whatever the shares say, at every start.
  options->ConsoleRelHeight = 200;
  // Neither share is given as 500, so finding 500 in both can come only from Start5050.
  ini.putString(section, "Panel1RelWidth", "250");
  ini.putBool(section, "Start5050", true);
  client->getPanelsParent().queryProfile(section);
  EXPECT_EQ(500, options->Panel1RelWidth);
  EXPECT_EQ(500, options->ConsoleRelHeight);
}

TEST_F(VornSubClientTest, PanelsContainerWritesEachKeyByItsCategory)
{
  const char* section = "MainWin.Client.FilePanels";
  GSectionBag& ini = program->getIniProperties();
  VornOptions::SaveOptions& save = options->saveOnExit;
  save.All = false;
  struct Case {
    const char* name;
    bool VornOptions::SaveOptions::*category;
    std::vector<const char*> keys;
  } cases[] = {
      {"PanelModesAndSortOptions",
       &VornOptions::SaveOptions::PanelModesAndSortOptions,
       {"Panel1RelWidth", "Start5050"}},
      {"VisibilityStates", &VornOptions::SaveOptions::VisibilityStates, {"PanelsFullScreen", "PanelsVisible"}},
      {"CurSelectedFileItem", &VornOptions::SaveOptions::CurSelectedFileItem, {"CurPanel"}},
  };
  for (const Case& c : cases) {
    // The section is emptied and the categories cleared, so the keys counted below come from the
    // one category switched on. The exact count also catches a key written under the wrong
    // category.
    ini.deleteSection(section);
    save.PanelModesAndSortOptions = save.VisibilityStates = save.CurSelectedFileItem = false;
    save.*c.category = true;
    client->getPanelsParent().setLeftPanelCurrent(false);
    client->getPanelsParent().writeProfile(section, false);
    GKeyBag<GString>* keys = ini.getSectionBag(section);
    ASSERT_NE(nullptr, keys) << c.name;
    EXPECT_EQ(static_cast<int>(c.keys.size()), keys->getCount()) << c.name;
    for (const char* key : c.keys)
      EXPECT_NE(nullptr, keys->get(key)) << c.name << " " << key;
  }
  // This holds only while the CurSelectedFileItem case is the last one, because each round deletes
  // the section first. "2" is the right panel, made current by setLeftPanelCurrent(false).
  EXPECT_EQ(GString("2"), ini.getString(section, "CurPanel"));
}

}  // namespace
