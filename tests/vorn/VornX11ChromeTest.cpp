// The panels' chrome as a user works it on an X server: the column buttons
// of the full view sort and resize, the split between the panels moves, and
// the info view comes and goes with its key.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "vorn/panel/VornFilePanelColorOptions.h"
#include "vorn/VornX11Support.h"

namespace {

using namespace vornx11;

// The window's picture, one 0xRRGGBB value a pixel.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

Picture Grab(const std::string& window)
{
  Picture p;
  ::Display* d = XOpenDisplay(nullptr);
  if (d == nullptr)
    return p;
  const Window w = Window(std::stoul(window));
  XWindowAttributes a;
  if (XGetWindowAttributes(d, w, &a)) {
    XImage* img = XGetImage(d, w, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
    if (img != nullptr) {
      p.width = a.width;
      p.height = a.height;
      p.pixels.resize(size_t(p.width) * size_t(p.height));
      for (int y = 0; y < p.height; y++)
        for (int x = 0; x < p.width; x++)
          p.pixels[size_t(y) * size_t(p.width) + size_t(x)] = uint32_t(XGetPixel(img, x, y)) & 0xFFFFFF;
      XDestroyImage(img);
    }
  }
  XCloseDisplay(d);
  return p;
}

// The columns bar's buttons as the screen shows them: each edge between two
// buttons is a dark shadow column followed by a light one.
struct ColumnsBar {
  int y = -1;               // a row through the buttons
  std::vector<int> starts;  // the first column of the buttons after the first
};

ColumnsBar FindColumnsBar(const Picture& p, int right)
{
  ColumnsBar bar;
  for (int y = 0; y < p.height && bar.y < 0; y++) {
    std::vector<int> starts;
    for (int x = 1; x < right; x++) {
      if (p.at(x - 1, y) == 0x000000 && p.at(x, y) == 0xFFFFFF)
        starts.push_back(x);
    }
    // Six buttons, though the last may be cut by the panel's edge.
    if (starts.size() >= 4) {
      bar.y = y + 4;
      bar.starts = starts;
    }
  }
  return bar;
}

// The left frame's line at the split: the two frames' lines stand three
// pixels apart, with the container between them.
int FindSplit(const Picture& p, int y)
{
  constexpr uint32_t line = 0x7F7F7F;
  for (int x = 40; x + 3 < p.width - 40; x++) {
    if (p.at(x, y) == line && p.at(x + 3, y) == line && p.at(x + 1, y) != line && p.at(x + 2, y) != line)
      return x;
  }
  return -1;
}

// Pixels of the colour left of the x.
int Pixels(const Picture& p, int right, const std::function<bool(uint32_t)>& colour)
{
  int n = 0;
  for (int y = 0; y < p.height; y++) {
    for (int x = 0; x < right && x < p.width; x++)
      n += colour(p.at(x, y)) ? 1 : 0;
  }
  return n;
}

// The info view's value colour, a dark red, and the cores of its glyphs.
bool DarkRed(uint32_t c)
{
  return (c >> 16) >= 0x70 && (c >> 16) <= 0x90 && ((c >> 8) & 0xFF) < 0x20 && (c & 0xFF) < 0x20;
}

const std::string LeftList = "MainWin.Client.FilePanels.Frame1.Panel.Container.List";
const std::string LeftColumns = "MainWin.Client.FilePanels.Frame1.Panel.ColumnsBar";

// The program with the left panel in the full view and its columns bar, in
// a window of a fixed size, settings of the view, the widths and the split
// written at F10.
class VornX11ChromeTest : public Program
{
protected:
  support::Child vorn;
  std::string window;

  void SetUp() override
  {
    Program::SetUp();
    if (IsSkipped())
      return;
    std::filesystem::create_directories(dir / "files");
    std::filesystem::create_directories(dir / "right");
    // Names and sizes in different orders.
    std::ofstream(dir / "files/a.txt") << std::string(30, 'a');
    std::ofstream(dir / "files/b.dat") << std::string(10, 'b');
    std::ofstream(dir / "files/c.zip") << std::string(20, 'c');
  }

  // Starts the program and waits until it reads keys; empty when it does.
  std::string start()
  {
    std::ofstream(ini, std::ios::trunc) << BaseSettings << "[MainWin(SaveSettingsOnExit)]\nVisibilityStates=1\n"
                                        << "PanelModesAndSortOptions=1\n"
                                        << "[" << LeftList
                                        << "(View)]\nMode=" << int(VornFilePanelViewOptions::VIEWMODE_FULL)
                                        << "\nColumnsbar=1\n";
    // The pointer away from where the window comes up, as the last run
    // left it over a button.
    if (support::run({"xdotool", "mousemove", "1020", "760"}) != 0)
      return "no pointer";
    if (!vorn.start({TARVO_VORN, "-leftDir", (dir / "files").string(), "-rightDir", (dir / "right").string()}, false,
                    true))
      return "not started";
    window = WaitForMainWindow();
    if (window.empty())
      return "no window";
    if (support::run({"xdotool", "windowsize", "--sync", window, "700", "500"}) != 0 ||
        !WaitForTitle(window, "\\files"))
      return "no title: " + Title(window);
    if (!FirstPress(window, "Tab", "\\right") || !Press(window, "Tab") || !WaitForTitle(window, "\\files"))
      return "keys not read: " + Title(window);
    return std::string();
  }

  // Ends the program with F10; empty when it ended well.
  std::string quit() { return QuitAndCheck(vorn, window); }

  Picture grab() const { return Grab(window); }

  // Looks at the screen a generous while until it shows what is asked.
  bool waitFor(const std::function<bool(const Picture&)>& shown) const
  {
    for (int i = 0; i < 500; i++) {
      if (shown(grab()))
        return true;
      usleep(20000);
    }
    return false;
  }

  // The screen once both panels show, split between them; a slow build may
  // still paint when the title already answers.
  Picture panelsShown() const
  {
    Picture shown;
    (void)waitFor([&](const Picture& p) {
      shown = p;
      return FindSplit(p, p.height / 2) > 0;
    });
    return shown;
  }

  // The left panel's columns bar, once it shows.
  ColumnsBar columnsBar() const
  {
    ColumnsBar bar;
    (void)waitFor([&](const Picture& p) {
      const int split = FindSplit(p, p.height / 2);
      bar = FindColumnsBar(p, split > 0 ? split : p.width / 2);
      return bar.y >= 0;
    });
    return bar;
  }

  bool click(int x, int y) const
  {
    return support::run(
               {"xdotool", "mousemove", "--window", window, std::to_string(x), std::to_string(y), "click", "1"}) == 0;
  }

  // A quick drag, as one run of the tool: the press, the move and the
  // release reach the program together.
  bool drag(int x0, int y, int x1) const
  {
    return support::run({"xdotool", "mousemove", "--window", window, std::to_string(x0), std::to_string(y), "mousedown",
                         "1", "mousemove", "--window", window, std::to_string(x1), std::to_string(y), "mouseup",
                         "1"}) == 0;
  }

  // Clicks the size column's button as often as asked, each time at
  // another point, so that two clicks are no double click; then the first
  // file in the panel's order is made current and the program ends. The
  // sort settings and the current item as F10 saves them.
  std::string sortBySize(int clicks)
  {
    std::string failed = start();
    if (!failed.empty())
      return failed;
    const ColumnsBar bar = columnsBar();
    if (bar.y < 0 || bar.starts.size() < 4)
      return "no columns bar";
    // Icon, name, extension, size: the size button is the fourth.
    const int left = bar.starts[2], right = bar.starts[3];
    for (int i = 0; i < clicks; i++) {
      // Clear of the edges, where a press resizes.
      if (!click(left + 10 + i * (right - left - 20) / std::max(1, clicks - 1), bar.y))
        return "no click";
    }
    if (!Press(window, "Home") || !Press(window, "Down"))
      return "no keys";
    failed = quit();
    if (!failed.empty())
      return failed;
    const std::string text = settings();
    const std::string sorting = LeftList + "(Sorting)";
    return "What0=" + Setting(text, sorting, "What0") + " What1=" + Setting(text, sorting, "What1") +
           " How1=" + Setting(text, sorting, "How1") + " " + SelectedItemIn(text, "\\files");
  }
};

TEST_F(VornX11ChromeTest, AClickOnAColumnButtonSortsByItAndASecondReverses)
{
  // The type stays the first key, so that folders stay in front; the
  // size comes next, ascending (b.dat the smallest) and then descending.
  EXPECT_EQ("What0=1 What1=6 How1=0 b.dat", sortBySize(1));
  EXPECT_EQ("What0=1 What1=6 How1=1 a.txt", sortBySize(2));
}

TEST_F(VornX11ChromeTest, DraggingAColumnEdgeResizesTheColumnAndF10WritesTheWidth)
{
  ASSERT_EQ("", start());
  const ColumnsBar before = columnsBar();
  ASSERT_GE(before.starts.size(), 4u) << "no columns bar";
  // The name button lies between the first two edges.
  const int nameWidth = before.starts[1] - before.starts[0];
  // Its right edge, 40 pixels to the right.
  ASSERT_TRUE(drag(before.starts[1] - 2, before.y, before.starts[1] + 38));
  ColumnsBar wider;
  EXPECT_TRUE(waitFor([&](const Picture& p) {
    wider = FindColumnsBar(p, FindSplit(p, p.height / 2));
    return wider.starts.size() >= 2 && wider.starts[1] == before.starts[1] + 40;
  })) << "the name column did not grow by 40 pixels";
  ASSERT_GE(wider.starts.size(), 2u);
  // A press at the left edge of the extension button resizes the name
  // column to its left.
  ASSERT_TRUE(drag(wider.starts[1] + 2, wider.y, wider.starts[1] - 18));
  EXPECT_TRUE(waitFor([&](const Picture& p) {
    const ColumnsBar bar = FindColumnsBar(p, FindSplit(p, p.height / 2));
    return bar.starts.size() >= 2 && bar.starts[1] == before.starts[1] + 20;
  })) << "the name column did not shrink by 20 pixels";
  ASSERT_EQ("", quit());
  EXPECT_EQ(std::to_string(nameWidth + 20), Setting(settings(), LeftColumns + ".cmdSortByName", "width")) << settings();
  EXPECT_EQ("0", Setting(settings(), LeftColumns + ".cmdSortByExtension", "width"));
}

TEST_F(VornX11ChromeTest, DraggingTheSplitFromEitherPanelMovesIt)
{
  ASSERT_EQ("", start());
  const Picture first = panelsShown();
  const int y = first.height / 2;
  const int split = FindSplit(first, y);
  ASSERT_GT(split, 0) << "no split between the panels";
  // The left frame's inner edge, then the right frame's.
  ASSERT_TRUE(drag(split + 1, y, 250));
  int moved = -1;
  EXPECT_TRUE(waitFor([&](const Picture& p) {
    moved = FindSplit(p, y);
    return moved > 0 && moved < split - 50;
  })) << "the split did not move left";
  EXPECT_NEAR(moved, 249, 3);
  ASSERT_TRUE(drag(moved + 3, y, 450));
  EXPECT_TRUE(waitFor([&](const Picture& p) {
    moved = FindSplit(p, y);
    return moved > split + 50;
  })) << "the split did not move right";
  EXPECT_NEAR(moved, 449, 3);
  ASSERT_EQ("", quit());
  const std::string share = Setting(settings(), "MainWin.Client.FilePanels", "Panel1RelWidth");
  ASSERT_FALSE(share.empty()) << settings();
  EXPECT_NEAR(450 * 1000 / 700, std::stoi(share), 10);
}

TEST_F(VornX11ChromeTest, TheInfoViewComesAndGoesWithItsKey)
{
  ASSERT_EQ("", start());
  const Picture first = panelsShown();
  const int split = FindSplit(first, first.height / 2);
  ASSERT_GT(split, 0) << "no split between the panels";
  VornFilePanelColorOptions colors;
  colors.setDefaults();
  const uint32_t cursor = uint32_t(colors.itemSelectedBckActive.getRGB());
  // The full view: the columns bar and the cursor bar of the current
  // panel. The info view: neither, and its values in dark red.
  auto full = [&](const Picture& p) {
    return FindColumnsBar(p, split).y >= 0 && Pixels(p, split, [&](uint32_t c) { return c == cursor; }) > 100;
  };
  auto info = [&](const Picture& p) {
    return FindColumnsBar(p, split).y < 0 && Pixels(p, split, [&](uint32_t c) { return c == cursor; }) == 0 &&
           Pixels(p, split, DarkRed) > 100;
  };
  EXPECT_TRUE(waitFor(full)) << "the full view did not show";
  // Ctrl+F1 shows the left panel's info view; again, the full view comes
  // back.
  ASSERT_TRUE(Press(window, "ctrl+F1"));
  EXPECT_TRUE(waitFor(info)) << "the info view did not show";
  ASSERT_TRUE(Press(window, "ctrl+F1"));
  EXPECT_TRUE(waitFor(full)) << "the full view did not come back";
  ASSERT_TRUE(Press(window, "ctrl+F1"));
  EXPECT_TRUE(waitFor(info)) << "the info view did not show again";
  ASSERT_EQ("", quit());
  EXPECT_EQ(std::to_string(int(VornFilePanelViewOptions::VIEWMODE_INFO)),
            Setting(settings(), LeftList + "(View)", "Mode"));
}

// A first start: no settings file, and a directory of 1,000 files in each
// panel.
class VornX11FirstStartTest : public Program
{
protected:
  void SetUp() override
  {
    Program::SetUp();
    if (IsSkipped())
      return;
    std::filesystem::remove(ini);
    for (const char* d : {"many", "more"}) {
      std::filesystem::create_directories(dir / d);
      for (int i = 0; i < 1000; i++)
        std::ofstream(dir / d / FileName(i)) << i;
    }
  }
};

// The runs of columns of pels left to right between from and to, where a
// pel of the band of rows is dark (the glyphs of the names): runs closer
// than a name's gap to its neighbour are one, and a run narrower than a
// short name counts not (a frame's line).
int NameColumns(const Picture& p, int from, int to)
{
  auto dark = [](uint32_t c) { return (c >> 16) < 0x50 && ((c >> 8) & 0xFF) < 0x50 && (c & 0xFF) < 0x50; };
  int runs = 0, start = -1, last = -1;
  for (int x = from; x <= to; x++) {
    bool ink = false;
    for (int y = p.height * 35 / 100; x < to && y < p.height * 60 / 100 && !ink; y++)
      ink = dark(p.at(x, y));
    if (ink) {
      if (start < 0 || x - last > 8)
        start = x;
      last = x;
    } else if (start >= 0 && x - last > 8) {
      runs += last - start >= 15 ? 1 : 0;
      start = -1;
    }
  }
  return runs;
}

TEST_F(VornX11FirstStartTest, NamesShowInColumnsInBothPanelsAndTheHeadersTellTheCurrentOne)
{
  support::Child vorn;
  ASSERT_TRUE(
      vorn.start({TARVO_VORN, "-leftDir", (dir / "many").string(), "-rightDir", (dir / "more").string()}, false, true));
  const std::string window = WaitForMainWindow();
  ASSERT_FALSE(window.empty());
  ASSERT_EQ(0, support::run({"xdotool", "windowsize", "--sync", window, "700", "500"}));
  ASSERT_TRUE(WaitForTitle(window, "\\many")) << Title(window);
  // A first start greets with the tip of the day; the user closes it.
  ASSERT_TRUE(CloseStartupTip());
  VornFilePanelColorOptions colors;
  const uint32_t blue = uint32_t(colors.headerActiveBck.getRGB());
  const uint32_t grey = uint32_t(colors.headerInactiveBck.getRGB());
  // Whether the panels show their names, the current one's header blue and
  // the other's grey.
  auto shows = [&](const Picture& p, bool leftCurrent) {
    const int split = FindSplit(p, p.height / 2);
    if (split <= 0 || NameColumns(p, 0, split) < 3 || NameColumns(p, split + 4, p.width - 1) < 3)
      return false;
    auto count = [&](uint32_t colour, int from, int to) {
      int n = 0;
      for (int y = 0; y < p.height / 3; y++)
        for (int x = from; x < to; x++)
          n += p.at(x, y) == colour ? 1 : 0;
      return n;
    };
    const int leftX = leftCurrent ? 0 : split + 4, otherX = leftCurrent ? split + 4 : 0;
    const int leftEnd = leftCurrent ? split : p.width, otherEnd = leftCurrent ? p.width : split;
    return count(blue, leftX, leftEnd) > 300 && count(blue, otherX, otherEnd) == 0 &&
           count(grey, otherX, otherEnd) > 300;
  };
  Picture last;
  auto waitFor = [&](bool leftCurrent) {
    for (int i = 0; i < 500; i++) {
      last = Grab(window);
      if (last.width > 0 && shows(last, leftCurrent))
        return true;
      usleep(20000);
    }
    return false;
  };
  EXPECT_TRUE(waitFor(true)) << "left: " << NameColumns(last, 0, last.width / 2) << " name columns";
  // Tab makes the right panel current, and again the left one.
  ASSERT_TRUE(FirstPress(window, "Tab", "\\more"));
  EXPECT_TRUE(waitFor(false)) << "after Tab";
  ASSERT_TRUE(Press(window, "Tab"));
  ASSERT_TRUE(WaitForTitle(window, "\\many"));
  EXPECT_TRUE(waitFor(true)) << "after the second Tab";
  int rc = -1;
  ASSERT_TRUE(QuitWithF10(vorn, window, rc));
  EXPECT_EQ(0, rc) << vorn.output;
}

}  // namespace
