// The console monitor's lines: line feeds and carriage returns as on a
// terminal, characters and escape sequences split across texts, the line
// limit, the view that follows the end, and text handed over from other
// threads.

#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "quor/GThread.h"
#include "quor/gui/GuiFixture.h"
#include "quor/primitives/GVArgs.h"
#include "vorn/console/VornConsoleMonitor.h"

namespace {

// The menu states the monitor sets, as it sets them.
class MenuMonitor : public VornConsoleMonitor
{
public:
  std::map<std::string, bool> enabled;
  using VornConsoleMonitor::VornConsoleMonitor;
  virtual void setCommandEnableState(const char* commandID, bool enable) override { enabled[commandID] = enable; }
  bool initMenu() { return onInitMenu(); }
};

class VornConsoleMonitorTest : public guitest::GuiTest
{
protected:
  std::unique_ptr<GWindow> parent;
  std::unique_ptr<MenuMonitor> monitor;

  void SetUp() override
  {
    guitest::GuiTest::SetUp();
    parent = std::make_unique<GWindow>("Parent", "", nullptr, nullptr, GWindowClass::GENERIC, WS_VISIBLE,
                                       GWindow::OPT_NATIVE_Y);
    make();
  }

  void TearDown() override
  {
    monitor.reset();
    parent.reset();
    guitest::GuiTest::TearDown();
  }

  void make()
  {
    monitor.reset();
    monitor = std::make_unique<MenuMonitor>(*parent, "Center");
    monitor->setWindowBounds(0, 0, 400, 200);
    monitor->layout();
    pump();
  }

  // The lines as stored, line ends included.
  std::vector<std::string> raw() const
  {
    std::vector<std::string> out;
    for (int i = 0; i < monitor->getLinesCount(); i++)
      out.emplace_back(monitor->getIndexedLine(i).cstring());
    return out;
  }
};

using Lines = std::vector<std::string>;

TEST_F(VornConsoleMonitorTest, LineFeedsAndCarriageReturnsWorkAsOnATerminal)
{
  struct Case {
    std::vector<const char*> texts;
    Lines expected;
    int column;
  } cases[] = {
      {{"abc"}, {"abc"}, 3},
      {{"abc", "\n"}, {"abc\r\n", ""}, 0},
      {{"a\r\nb"}, {"a\r\n", "b"}, 1},
      {{"a\nb"}, {"a\r\n", "b"}, 1},
      {{"12345\rab"}, {"ab345\r\n"}, 2},
      // However often a line starts over, it keeps one line end.
      {{"50%\r60%\r"}, {"60%\r\n"}, 0},
      {{"50%\r", "60%\r", "70%\r"}, {"70%\r\n"}, 0},
      // Output in pieces continues the open line.
      {{"ab", "cd\n", "ef"}, {"abcd\r\n", "ef"}, 2},
      {{"\n\n"}, {"\r\n", "\r\n", ""}, 0},
      {{""}, {}, 0},
  };
  for (const Case& c : cases) {
    make();
    std::string all;
    for (const char* t : c.texts) {
      monitor->appendText(t);
      all += t;
    }
    EXPECT_EQ(c.expected, raw()) << all;
    EXPECT_EQ(c.column, monitor->getOutputColumn()) << all;
  }
  make();
  monitor->appendText("12345\rab");
  EXPECT_EQ(GString("ab345"), monitor->getLine(0));
}

TEST_F(VornConsoleMonitorTest, AProgressCounterDoesNotGrowItsLine)
{
  for (int i = 0; i <= 5000; i++)
    monitor->appendText(GString("\r%d", GVArgs(i % 90 + 10)) + "%");
  ASSERT_EQ(1, monitor->getLinesCount());
  EXPECT_EQ(GString("60%\r\n"), monitor->getIndexedLine(0));
}

TEST_F(VornConsoleMonitorTest, CharactersAndEscapeSequencesSplitAcrossTextsAreJoined)
{
  struct Case {
    std::vector<const char*> texts;
    const char* expected;
  } cases[] = {
      // "é" in two reads, and a three-byte character in three.
      {{"caf\xC3", "\xA9!"}, "caf\xC3\xA9!"},
      {{"\xE2", "\x82",
        "\xAC"
        "5"},
       "\xE2\x82\xAC"
       "5"},
      // Colours, cursor moves and window titles are dropped.
      {{"\x1B[1;31mred\x1B[0m plain"}, "red plain"},
      {{"go\x1B[", "32m", "!"}, "go!"},
      {{"\x1B]0;title\x07x"}, "x"},
      {{"\x1B]0;ti", "tle\x1B\\y"}, "y"},
      {{"a\x1B(Bb"}, "ab"},
      // Overwriting replaces whole characters.
      {{"\xC3\xBC"
        "ber\rU"},
       "Uber"},
      {{"abc\r\xC3\xA9"},
       "\xC3\xA9"
       "bc"},
  };
  for (const Case& c : cases) {
    make();
    for (const char* t : c.texts)
      monitor->appendText(t);
    EXPECT_EQ(GString(c.expected), monitor->getLine(0)) << c.expected;
  }
}

TEST_F(VornConsoleMonitorTest, TheOldestLinesGoBeyondTheLimit)
{
  monitor->setLineLimit(10);
  for (int i = 0; i < 100; i++)
    monitor->appendText(GString("line %d\n", GVArgs(i)));
  ASSERT_EQ(10, monitor->getLinesCount());
  EXPECT_EQ(GString("line 91"), monitor->getLine(0));
  EXPECT_EQ(GString("line 99"), monitor->getLine(8));
  EXPECT_EQ(GString(""), monitor->getLine(9));
  // The view still shows the end.
  EXPECT_GE(monitor->getFirstVisibleLine() + monitor->getVisibleLineCount(), monitor->getLinesCount());
  // An endless line is cut into lines of its own rather than grow without end.
  make();
  const int longest = monitor->getViewerOptions().maxLineLength / monitor->getViewerOptions().tabWidth - 2;
  monitor->appendText(GString(std::string(size_t(longest) * 2 + 5, 'x').c_str()));
  EXPECT_EQ(3, monitor->getLinesCount());
  EXPECT_EQ(longest, monitor->getLine(0).length());
  EXPECT_EQ(longest, monitor->getLine(1).length());
  EXPECT_EQ(5, monitor->getLine(2).length());
}

TEST_F(VornConsoleMonitorTest, TheViewFollowsTheEnd)
{
  const int visible = monitor->getVisibleLineCount();
  ASSERT_GT(visible, 2);
  for (int i = 0; i < visible * 3; i++)
    monitor->appendText(GString("line %d\n", GVArgs(i)));
  pump();
  EXPECT_EQ(visible * 3 + 1, monitor->getLinesCount());
  EXPECT_GT(monitor->getFirstVisibleLine(), 0);
  EXPECT_GE(monitor->getFirstVisibleLine() + visible, monitor->getLinesCount());
}

TEST_F(VornConsoleMonitorTest, TextFromOtherThreadsArrivesWholeAndInOrder)
{
  constexpr int PerThread = 300;
  auto produce = [&](char tag) {
    GThread& thread = *program;
    for (int i = 0; i < PerThread; i++)
      monitor->appendTextFromThread(thread, "%c%d-end\n", GVArgs(tag).add(i));
  };
  std::thread a(produce, 'a');
  std::thread b(produce, 'b');
  a.join();
  b.join();
  ASSERT_TRUE(pumpUntil([&] { return monitor->getLinesCount() == 2 * PerThread + 1; })) << monitor->getLinesCount();
  int next[2] = {0, 0};
  for (int i = 0; i < 2 * PerThread; i++) {
    const GString line = monitor->getLine(i);
    const int who = line[0] == 'a' ? 0 : 1;
    // Each text is a line of its own, never mixed with the other thread's.
    EXPECT_EQ(GString("%c%d-end", GVArgs(line[0]).add(next[who])), line);
    next[who]++;
  }
  // Finished text needs no arguments.
  std::thread c([&] { monitor->appendTextFromThread(*program, "100% done\n", GVArgs()); });
  c.join();
  ASSERT_TRUE(pumpUntil([&] { return monitor->getLinesCount() == 2 * PerThread + 2; }));
  EXPECT_EQ(GString("100% done"), monitor->getLine(2 * PerThread));
}

TEST_F(VornConsoleMonitorTest, TheMenuNeedsMoreThanOneLine)
{
  monitor->appendText("one line");
  ASSERT_TRUE(monitor->initMenu());
  for (const char* id : {"cmdSearch", "cmdSearchNext", "cmdGotoLineNum", "cmdSelectAll", "cmdCopy"})
    EXPECT_FALSE(monitor->enabled[id]) << id;
  monitor->appendText("\nand another");
  ASSERT_TRUE(monitor->initMenu());
  for (const char* id : {"cmdSearch", "cmdSearchNext", "cmdGotoLineNum", "cmdSelectAll"})
    EXPECT_TRUE(monitor->enabled[id]) << id;
  EXPECT_FALSE(monitor->enabled["cmdCopy"]);
}

}  // namespace
