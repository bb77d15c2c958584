// The console monitor's lines: line feeds, carriage returns, the view that
// follows the end, and text handed over from another thread.

#include <gtest/gtest.h>

#include <thread>

#include "quor/GThread.h"
#include "quor/gui/GuiFixture.h"
#include "quor/primitives/GVArgs.h"
#include "vorn/console/VornConsoleMonitor.h"

namespace {

class VornConsoleMonitorTest : public guitest::GuiTest
{
protected:
  std::unique_ptr<GWindow> parent;
  std::unique_ptr<VornConsoleMonitor> monitor;

  void SetUp() override
  {
    guitest::GuiTest::SetUp();
    parent = std::make_unique<GWindow>("Parent", "", nullptr, nullptr, GWindowClass::GENERIC, WS_VISIBLE,
                                       GWindow::OPT_NATIVE_Y);
    monitor = std::make_unique<VornConsoleMonitor>(*parent, "Center");
    ASSERT_TRUE(
        WinSetWindowPos(monitor->getHWND(), NULLHANDLE, 0, 0, 400, 10 * monitor->getLineHeight(), SWP_SIZE | SWP_SHOW));
  }

  void TearDown() override
  {
    monitor.reset();
    parent.reset();
    guitest::GuiTest::TearDown();
  }

  std::vector<std::string> lines() const
  {
    std::vector<std::string> out;
    for (int i = 0; i < monitor->getLinesCount(); i++)
      out.emplace_back(monitor->getLine(i).cstring());
    return out;
  }
};

TEST_F(VornConsoleMonitorTest, LineFeedsAndCarriageReturnsShapeTheLines)
{
  struct Case {
    const char* text;
    std::vector<std::string> expected;
  } cases[] = {
      {"", {}},
      {"one", {"one"}},
      {"one\n", {"one"}},
      {"one\ntwo", {"one", "two"}},
      {"\n\n", {"", ""}},
      {"10%\r50%\r100%\n", {"100%"}},
      {"a\r\nb", {"", "b"}},
  };
  for (const Case& c : cases) {
    monitor.reset();
    monitor = std::make_unique<VornConsoleMonitor>(*parent, "Center");
    monitor->appendText(c.text);
    EXPECT_EQ(c.expected, lines()) << c.text;
  }
  // Text appended later goes on an open line, not on a finished one.
  monitor->appendText("ab");
  monitor->appendText("cd\n");
  monitor->appendText("ef");
  EXPECT_EQ((std::vector<std::string>{"", "babcd", "ef"}), lines());
}

TEST_F(VornConsoleMonitorTest, TheViewFollowsTheEnd)
{
  const int visible = monitor->getVisibleLineCount();
  ASSERT_EQ(10, visible);
  EXPECT_EQ(0, monitor->getFirstVisibleLine());
  EXPECT_EQ(0, monitor->getCurrentLine());
  for (int i = 0; i < 25; i++)
    monitor->appendText(GString("line %d\n", GVArgs(i)));
  EXPECT_EQ(25, monitor->getLinesCount());
  EXPECT_EQ(15, monitor->getFirstVisibleLine());
  EXPECT_EQ(24, monitor->getCurrentLine());
}

TEST_F(VornConsoleMonitorTest, TextFromAnotherThreadArrivesThroughTheQueue)
{
  std::thread other([&] {
    GThread& thread = *program;
    monitor->appendTextFromThread(thread, "%s and %d\n", GVArgs("text").add(7));
  });
  other.join();
  // Nothing is touched on the other thread: the main thread appends it.
  EXPECT_EQ(0, monitor->getLinesCount());
  ASSERT_TRUE(pumpUntil([&] { return monitor->getLinesCount() == 1; }));
  EXPECT_EQ(GString("text and 7"), monitor->getLine(0));
}

}  // namespace
