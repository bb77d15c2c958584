// The mouse on the panels as a user moves it, with the real program on its
// own X server: clicks make rows and panels current, a double click opens a
// directory, Ctrl+click tags, dragging tagged files to the other panel
// copies (Ctrl) or moves them, a right click opens the context menu, and
// another program's URI list dropped on a panel is copied into its
// directory unless a URI names no plain local file.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <fstream>
#include <string>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "VornX11Support.h"
#include "vorn/panel/VornFilePanelColorOptions.h"

namespace {

using namespace vornx11;
namespace fs = std::filesystem;

const std::string Panels = "MainWin.Client.FilePanels";
const std::string LeftView = Panels + ".Frame1.Panel.Container.List(View)";
const std::string RightView = Panels + ".Frame2.Panel.Container.List(View)";

std::vector<std::string> Names(const fs::path& dir)
{
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class VornX11MouseTest : public Program
{
protected:
  static constexpr int Width = 700;
  static constexpr int Height = 500;
  support::Child vorn;
  std::string window;
  fs::path left, right;
  // The rows of the left panel's list: the first one's top, the distance
  // between two, and the height of the cursor bar.
  int firstRow = -1, rowPitch = 0, barHeight = 0;

  void SetUp() override
  {
    Program::SetUp();
    if (IsSkipped())
      return;
    left = dir / "left";
    right = dir / "right";
    fs::create_directories(left / "sub");
    fs::create_directories(right);
    std::ofstream(left / "sub" / "inner") << "i";
  }

  static void Write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

  // The cursor bar of the current panel down the column x, once its top
  // differs from notAt.
  int barTop(int x, int notAt)
  {
    VornFilePanelColorOptions colors;
    colors.setDefaults();
    const uint32_t bar = uint32_t(colors.itemSelectedBckActive.getRGB());
    ::Display* d = XOpenDisplay(nullptr);
    if (d == nullptr)
      return -1;
    ColorRun run;
    LookUntil(d, Window(std::stoul(window)), [&](XImage* img) {
      run = FirstRun(img, x, bar);
      return run.height > 4 && run.y != notAt;
    });
    XCloseDisplay(d);
    barHeight = run.height;
    return run.height > 4 ? run.y : -1;
  }

  // Starts the program in the wide view on both panels and measures the
  // rows from the cursor bar on ".." and on the next item.
  std::string start()
  {
    std::ofstream(ini, std::ios::trunc) << BaseSettings << "[" << LeftView << "]\nMode=1\n"
                                        << "[" << RightView << "]\nMode=1\n";
    if (support::run({"xdotool", "mousemove", "1020", "760"}) != 0)
      return "no pointer";
    if (!vorn.start({TARVO_VORN, "-leftDir", left.string(), "-rightDir", right.string()}, false, true))
      return "not started";
    window = WaitForMainWindow();
    if (window.empty())
      return "no window";
    if (support::run({"xdotool", "windowsize", "--sync", window, std::to_string(Width), std::to_string(Height)}) != 0 ||
        !WaitForTitle(window, "\\left"))
      return "no title: " + Title(window);
    if (!FirstPress(window, "Tab", "\\right") || !Press(window, "Tab") || !WaitForTitle(window, "\\left"))
      return "keys not read: " + Title(window);
    if (!Press(window, "Home"))
      return "no Home";
    firstRow = barTop(Width / 4, -1);
    if (firstRow < 0 || !Press(window, "Down"))
      return "no cursor bar";
    const int second = barTop(Width / 4, firstRow);
    if (second < 0)
      return "the cursor bar did not move";
    rowPitch = second - firstRow;
    if (!Press(window, "Home") || barTop(Width / 4, second) != firstRow)
      return "the cursor bar did not come back";
    return std::string();
  }

  // The middle of row n in the left (or right) panel, in window coordinates.
  int rowY(int n) const { return firstRow + n * rowPitch + barHeight / 2; }
  static int panelX(bool rightPanel) { return rightPanel ? 3 * Width / 4 : Width / 4; }

  bool mouse(const std::vector<std::string>& steps) const
  {
    std::vector<std::string> args{"xdotool"};
    args.insert(args.end(), steps.begin(), steps.end());
    return support::run(args) == 0;
  }

  std::vector<std::string> moveTo(bool rightPanel, int y) const
  {
    return {"mousemove", "--window", window, std::to_string(panelX(rightPanel)), std::to_string(y)};
  }

  // A click of the button on the row; a pause first, so that two clicks
  // are no double click.
  bool click(bool rightPanel, int row, int button = 1, const char* modifier = nullptr) const
  {
    usleep(600000);
    std::vector<std::string> steps = moveTo(rightPanel, rowY(row));
    if (modifier != nullptr)
      steps.insert(steps.end(), {"keydown", modifier});
    steps.insert(steps.end(), {"click", std::to_string(button)});
    if (modifier != nullptr)
      steps.insert(steps.end(), {"keyup", modifier});
    return mouse(steps);
  }

  // Drags with button 2 of the panels (the right mouse button) from the
  // left panel's row to the middle of the right panel.
  bool dragToRight(int row, const char* modifier) const
  {
    usleep(600000);
    std::vector<std::string> steps = moveTo(false, rowY(row));
    steps.insert(steps.end(), {"mousedown", "3", "sleep", "0.2"});
    if (modifier != nullptr)
      steps.insert(steps.end(), {"keydown", modifier});
    for (const std::vector<std::string>& m :
         {moveTo(false, rowY(row) + 15), moveTo(true, Height / 2), moveTo(true, Height / 2 + 3)}) {
      steps.insert(steps.end(), m.begin(), m.end());
      steps.insert(steps.end(), {"sleep", "0.2"});
    }
    steps.insert(steps.end(), {"mouseup", "3"});
    if (modifier != nullptr)
      steps.insert(steps.end(), {"keyup", modifier});
    return mouse(steps);
  }
};

TEST_F(VornX11MouseTest, ClicksPickRowsAndPanelsAndADoubleClickOpensADirectory)
{
  Write(left / "a", "a");
  Write(left / "b", "b");
  ASSERT_EQ("", start());
  // "..", sub, a, b.
  ASSERT_TRUE(click(false, 3));
  ASSERT_TRUE(click(true, 0));
  ASSERT_TRUE(WaitForTitle(window, "\\right"));
  ASSERT_TRUE(click(false, 2));
  ASSERT_TRUE(WaitForTitle(window, "\\left"));
  EXPECT_EQ(firstRow + 2 * rowPitch, barTop(Width / 4, firstRow));
  // A double click on "sub" opens it.
  usleep(600000);
  ASSERT_TRUE(mouse(moveTo(false, rowY(1))));
  ASSERT_TRUE(mouse({"click", "--repeat", "2", "--delay", "80", "1"}));
  ASSERT_TRUE(WaitForTitle(window, "\\sub"));
  int rc = -1;
  ASSERT_TRUE(QuitWithF10(vorn, window, rc));
  EXPECT_EQ(0, rc);
}

TEST_F(VornX11MouseTest, CtrlClickTagsAndDraggingTaggedFilesCopiesWithCtrlAndMovesWithout)
{
  for (const char* name : {"c1", "c2", "c3", "m1", "m2", "m3", "z"})
    Write(left / name, name);
  ASSERT_EQ("", start());
  // "..", sub, c1, c2, c3, m1, m2, m3, z.
  for (int row : {2, 3, 4})
    ASSERT_TRUE(click(false, row, 1, "ctrl"));
  ASSERT_TRUE(dragToRight(3, "ctrl"));
  ASSERT_TRUE(WaitFor([&] { return Names(right).size() == 3; }));
  EXPECT_EQ((std::vector<std::string>{"c1", "c2", "c3"}), Names(right));
  EXPECT_TRUE(fs::exists(left / "c1"));

  // Untag those, tag the next three and drag them without a key: a move.
  for (int row : {2, 3, 4, 5, 6, 7})
    ASSERT_TRUE(click(false, row, 1, "ctrl"));
  ASSERT_TRUE(dragToRight(6, nullptr));
  ASSERT_TRUE(WaitFor([&] { return Names(right).size() == 6; }));
  EXPECT_EQ((std::vector<std::string>{"c1", "c2", "c3", "m1", "m2", "m3"}), Names(right));
  EXPECT_EQ((std::vector<std::string>{"c1", "c2", "c3", "sub", "z"}), Names(left));
  int rc = -1;
  ASSERT_TRUE(QuitWithF10(vorn, window, rc));
  EXPECT_EQ(0, rc);
}

TEST_F(VornX11MouseTest, ARightClickOpensTheContextMenu)
{
  Write(left / "a", "a");
  ASSERT_EQ("", start());
  const int before = VisibleWindows();
  ASSERT_TRUE(click(false, 2, 3));
  ASSERT_TRUE(WaitFor([&] { return VisibleWindows() > before; }));
  ASSERT_TRUE(support::run({"xdotool", "key", "Escape"}) == 0);
  ASSERT_TRUE(WaitFor([&] { return VisibleWindows() == before; }));
  int rc = -1;
  ASSERT_TRUE(QuitWithF10(vorn, window, rc));
  EXPECT_EQ(0, rc);
}

TEST_F(VornX11MouseTest, AnotherProgramsUriListIsCopiedIntoThePanelUnlessItNamesNoPlainLocalFile)
{
  const fs::path from = dir / "elsewhere";
  fs::create_directories(from / "in");
  Write(from / "one.txt", "1");
  Write(from / "two words.txt", "2");
  ASSERT_EQ("", start());
  // The window's place on the screen: the source speaks in root points.
  int wx = 0, wy = 0;
  {
    ::Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(nullptr, d);
    Window child;
    XTranslateCoordinates(d, Window(std::stoul(window)), DefaultRootWindow(d), 0, 0, &wx, &wy, &child);
    XCloseDisplay(d);
  }
  const std::string x = std::to_string(wx + panelX(true)), y = std::to_string(wy + Height / 2);
  const std::string base = "file://" + from.string();
  support::Child source;
  ASSERT_TRUE(
      source.start({TARVO_XDND_SOURCE, window, x, y, base + "/one.txt", base + "/two%20words.txt"}, false, true));
  int rc = -1;
  ASSERT_TRUE(Ends(source, rc));
  EXPECT_EQ(0, rc) << source.output;
  ASSERT_TRUE(WaitFor([&] { return Names(right).size() == 2; }));
  EXPECT_EQ((std::vector<std::string>{"one.txt", "two words.txt"}), Names(right));
  EXPECT_EQ("1", support::ReadFile((from / "one.txt").string()));

  // A step up out of a directory, or another host: refused, nothing lands.
  for (const std::string& uri : {base + "/in/../one.txt", "file://elsewhere.example" + from.string() + "/one.txt"}) {
    support::Child refused;
    ASSERT_TRUE(refused.start({TARVO_XDND_SOURCE, window, x, y, uri}, false, true));
    ASSERT_TRUE(Ends(refused, rc));
    EXPECT_EQ(1, rc) << uri << ": " << refused.output;
  }
  EXPECT_EQ((std::vector<std::string>{"one.txt", "two words.txt"}), Names(right));
  ASSERT_TRUE(QuitWithF10(vorn, window, rc));
  EXPECT_EQ(0, rc);
}

}  // namespace
