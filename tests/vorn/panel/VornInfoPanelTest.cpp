// The info view: its formats, the refresh rules by update group, and its
// figures against the kernel's own and the system tools'.

#include "vorn/panel/VornInfoPanel.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "quor/gui/GScrollbar.h"
#include "quor/primitives/GLong.h"
#include "quor/primitives/GStringl.h"
#include "quor/vfs/GFile.h"
#include "vorn/VornFixture.h"
#include "vorn/mainwin/VornMainWindow.h"
#include "vorn/mainwin/VornPanelsParent.h"
#include "vorn/mainwin/VornSubClient.h"
#include "vorn/VornX11Support.h"

namespace {

using View = VornFilePanelViewOptions;

TEST(VornInfoPanelFormats, SizesUptimesSerialsAndSwap)
{
  // Sizes from one megabyte on carry their exact count.
  EXPECT_TRUE(VornInfoPanel::FormatFileSize(1048576).endsWith(" (1,048,576)"));
  EXPECT_FALSE(VornInfoPanel::FormatFileSize(1048575).endsWith(")"));
  struct Uptime {
    int days, hours, minutes, seconds;
    const char* text;
  } uptimes[] = {
      {0, 3, 4, 5, "03:04:05"},
      {1, 0, 0, 9, "1 Day, 00:00:09"},
      {2, 23, 59, 59, "2 Days, 23:59:59"},
  };
  for (const Uptime& u : uptimes)
    EXPECT_EQ(GString(u.text), VornInfoPanel::FormatUptime(u.days, u.hours, u.minutes, u.seconds, ":"));
  EXPECT_EQ(GString("00AB:0C0D"), VornInfoPanel::FormatSerial(0x00AB0C0D));
  EXPECT_EQ(GString("FFFF:0000"), VornInfoPanel::FormatSerial(0xFFFF0000));
  EXPECT_EQ(0ULL, VornInfoPanel::FreeSwapLessReserve(1000, 1));
  // Beyond 4 GB the figure stays whole.
  EXPECT_EQ(6ULL * 1024 * 1024 * 1024 - 2048, VornInfoPanel::FreeSwapLessReserve(6ULL * 1024 * 1024 * 1024, 2));
}

class VornInfoPanelTest : public vorntest::VornDriveFixture
{
protected:
  void SetUp() override
  {
    vorntest::VornDriveFixture::SetUp();
    std::ofstream(root / "one.dat") << std::string(1500, 'x');
    start();
    ASSERT_TRUE(right().activateDir("W:\\"));
    pump();
    left().viewOptions.mode = View::VIEWMODE_INFO;
  }

  VornPanelsParent& panels() { return vorn->getVornMainWindow().getClient().getPanelsParent(); }
  VornFilePanel& left() { return panels().getLeftPanel(); }
  VornFilePanel& right() { return panels().getRightPanel(); }

  static GString Texts(VornInfoPanel& info)
  {
    GString all;
    for (int i = 0; i < info.items.getCount(); i++) {
      const VornInfoPanel::AbstractItem& item = info.items.get(i);
      all += item.texts[0] + item.texts[1] + item.texts[2] + item.texts[3] + "|";
    }
    return all;
  }
};

TEST_F(VornInfoPanelTest, RefreshCallsDoNothingOutsideTheInfoView)
{
  VornInfoPanel info(left());
  left().viewOptions.mode = View::VIEWMODE_BRIEF;
  const GString before = Texts(info);
  info.updateListItems();
  info.updateFileItems();
  info.updateCurrentFileItems();
  info.updateOnTimer();
  EXPECT_EQ(before, Texts(info));
}

TEST_F(VornInfoPanelTest, LinesShowTheOppositePanelAndAnUnchangedListReportsNoChange)
{
  VornInfoPanel info(left());
  info.updateListItems();
  const GString text = info.getInfoText();
  EXPECT_NE(-1, text.indexOf("W:\\")) << text.cstring();
  EXPECT_NE(-1, text.indexOf("1,500")) << text.cstring();
  ASSERT_LE(0, right().selectItem(GString("one.dat")));
  info.updateCurrentFileItems();
  EXPECT_NE(-1, Texts(info).indexOf("one.dat"));
  // The statistic line is the one that compares.
  int stat = -1;
  for (int i = 0; i < info.items.getCount(); i++) {
    if (info.items.get(i).group == VornInfoPanel::GROUP_FILES)
      stat = i;
  }
  ASSERT_NE(-1, stat);
  ASSERT_TRUE(right().reRead(false, -1));
  EXPECT_FALSE(info.items.get(stat).update());
  std::ofstream(root / "two.dat") << "y";
  ASSERT_TRUE(right().reRead(false, -1));
  EXPECT_TRUE(info.items.get(stat).update());
  // Numbered lines; the statistic runs on into the directory line.
  EXPECT_TRUE(text.beginsWith("01: "));
  EXPECT_NE(-1, text.indexOf(" bytesW:\\"));
}

TEST_F(VornInfoPanelTest, SystemFiguresAgreeWithTheKernels)
{
  VornInfoPanel info(left());
  vorn->systemInfo.update();
  info.updateOnTimer();
  info.updateListItems();
  // Processes: the numbered folders of /proc, within what starts and ends
  // between the two readings.
  int procs = 0;
  for (const auto& e : std::filesystem::directory_iterator("/proc")) {
    const std::string name = e.path().filename().string();
    if (!name.empty() && name.find_first_not_of("0123456789") == std::string::npos)
      procs++;
  }
  EXPECT_NEAR(procs, vorn->systemInfo.getNumberOfProcesses(), 20);
  double uptime = 0;
  std::ifstream("/proc/uptime") >> uptime;
  const GTimeAmount& t = vorn->systemInfo.upTime;
  const double shown = ((t.days * 24.0 + t.hours) * 60 + t.minutes) * 60 + t.seconds;
  EXPECT_NEAR(uptime, shown, 5.0);
  // Swap as the kernel counts it.
  ULONGLONG total = 0, freeBytes = 0;
  ASSERT_EQ(NO_ERROR, LxQuerySwap(&total, &freeBytes));
  const GString text = info.getInfoText();
  EXPECT_NE(-1, text.indexOf(GString("Swap size: ") + GLong::ToByteCountString(total, false, false, true)))
      << text.cstring();
}

// The bytes a scaled count such as "21,764 M" stands for: the lowest value
// and the unit, as the count is cut, not rounded. -1 when it is no count.
struct Shown {
  double low = -1;
  double unit = 1;
};

Shown ParseByteCount(const std::string& text)
{
  Shown s;
  std::string digits;
  size_t i = 0;
  // Digits and the locale's thousands separators.
  for (; i < text.size() && text[i] != ' '; i++) {
    if (std::isdigit(static_cast<unsigned char>(text[i])))
      digits += text[i];
  }
  if (digits.empty())
    return s;
  while (i < text.size() && text[i] == ' ')
    i++;
  const std::string units = "KMGT";
  const size_t u = i < text.size() ? units.find(text[i]) : std::string::npos;
  s.unit = u == std::string::npos ? 1 : std::pow(1024.0, double(u + 1));
  s.low = std::stod(digits) * s.unit;
  return s;
}

// The figures the system's own tools print.
struct ToolReading {
  double memTotal = -1, memAvailable = -1, swapTotal = -1, swapFree = -1, uptime = -1;
  double diskTotal = -1, diskAvailable = -1;
  int processes = -1, threads = -1;
};

int Lines(const std::string& text)
{
  return int(std::count(text.begin(), text.end(), '\n'));
}

ToolReading ReadTools(const std::string& folder)
{
  ToolReading r;
  std::istringstream free(vornx11::Output({"free", "-b"}));
  std::string word;
  while (free >> word) {
    if (word == "Mem:") {
      double used, freeBytes, shared, cache;
      free >> r.memTotal >> used >> freeBytes >> shared >> cache >> r.memAvailable;
    } else if (word == "Swap:") {
      double used;
      free >> r.swapTotal >> used >> r.swapFree;
    }
  }
  std::istringstream(vornx11::Output({"cat", "/proc/uptime"})) >> r.uptime;
  std::istringstream df(vornx11::Output({"df", "-B1", "--output=size,avail", folder}));
  std::getline(df, word);
  df >> r.diskTotal >> r.diskAvailable;
  const std::string ps = vornx11::Output({"ps", "-e", "--no-headers", "-o", "pid"});
  r.processes = ps.empty() ? -1 : Lines(ps);
  const std::string psl = vornx11::Output({"ps", "-eL", "--no-headers", "-o", "lwp"});
  r.threads = psl.empty() ? -1 : Lines(psl);
  return r;
}

// Within the two readings of the tools, widened by the count's cut and a
// margin for what moves on a busy machine.
void ExpectBetween(const char* what, double shownLow, double shownUnit, double before, double after, double margin)
{
  ASSERT_GE(before, 0) << what << ": the tool gave no figure";
  ASSERT_GE(after, 0) << what << ": the tool gave no figure";
  const double lo = std::min(before, after) - margin;
  const double hi = std::max(before, after) + margin;
  EXPECT_LE(shownLow, hi) << what;
  EXPECT_GE(shownLow + shownUnit, lo) << what;
}

TEST_F(VornInfoPanelTest, FiguresAgreeWithTheSystemTools)
{
  for (const char* tool : {"free", "df", "ps", "cat"}) {
    if (!support::onPath(tool))
      GTEST_SKIP() << tool << " is not installed";
  }
  VornInfoPanel info(left());
  // The line whose label reads so, and its value text.
  auto value = [&info](const char* label) -> std::string {
    const GString text = GStringl(label);
    for (int i = 0; i < info.items.getCount(); i++) {
      const VornInfoPanel::AbstractItem& item = info.items.get(i);
      if (item.texts[1] == text)
        return item.texts[0].cstring();
      if (item.texts[0] == text)
        return item.texts[1].cstring();
    }
    ADD_FAILURE() << "no line " << label;
    return std::string();
  };

  const ToolReading before = ReadTools(root.string());
  vorn->systemInfo.update();
  info.updateListItems();
  info.updateOnTimer();
  // The constructor's figures are fixed; this one is read again.
  (void)info.getInfoText();
  const ToolReading after = ReadTools(root.string());

  const double MB = 1024.0 * 1024.0;
  Shown s = ParseByteCount(value("%Txt_FPInfoMode_TotalPhysMem"));
  ExpectBetween("total memory", s.low, s.unit, before.memTotal, after.memTotal, 0);
  // Free memory is what the kernel counts as available, not free plus
  // caches plus swap.
  s = ParseByteCount(value("%Txt_FPInfoMode_FreeVirtMem"));
  ExpectBetween("free memory", s.low, s.unit, before.memAvailable, after.memAvailable, 256 * MB);
  s = ParseByteCount(value("%Txt_FPInfoMode_TotalBytesOnDrive"));
  ExpectBetween("drive size", s.low, s.unit, before.diskTotal, after.diskTotal, 0);
  s = ParseByteCount(value("%Txt_FPInfoMode_BytesFreeOnDrive"));
  ExpectBetween("drive free", s.low, s.unit, before.diskAvailable, after.diskAvailable, 256 * MB);

  s = ParseByteCount(value("%Txt_FPInfoMode_SwapFileSize"));
  ExpectBetween("swap size", s.low, s.unit, before.swapTotal, after.swapTotal, 0);
  s = ParseByteCount(value("%Txt_FPInfoMode_FreeSwapSpace"));
  ExpectBetween("swap free", s.low, s.unit, before.swapFree, after.swapFree, 256 * MB);

  int days = 0, h = 0, m = 0, sec = 0;
  const std::string up = value("%Txt_FPInfoMode_Uptime");
  char unit[8] = {};
  if (std::sscanf(up.c_str(), "%d %7[^,], %d:%d:%d", &days, unit, &h, &m, &sec) != 5) {
    days = 0;
    ASSERT_EQ(3, std::sscanf(up.c_str(), "%d:%d:%d", &h, &m, &sec)) << up;
  }
  ExpectBetween("uptime", ((days * 24.0 + h) * 60 + m) * 60 + sec, 1, before.uptime, after.uptime, 5);

  const int processes = std::stoi("0" + value("%Txt_FPInfoMode_NumberOfProcesses"));
  ExpectBetween("processes", processes, 0, before.processes, after.processes, 30);
  const int threads = std::stoi("0" + value("%Txt_FPInfoMode_NumberOfThreads"));
  ExpectBetween("threads", threads, 0, before.threads, after.threads, 60);
}

TEST_F(VornInfoPanelTest, SwitchingToTheViewRefreshesTheClockedLinesToo)
{
  vorn->systemInfo.update();
  left().viewOptions.mode = View::VIEWMODE_BRIEF;
  left().setViewMode(View::VIEWMODE_INFO, false);
  VornInfoPanel& info = left().infoPanel;
  int clocked = 0;
  for (int i = 0; i < info.items.getCount(); i++) {
    const VornInfoPanel::AbstractItem& item = info.items.get(i);
    if (item.group != VornInfoPanel::GROUP_TIMER)
      continue;
    clocked++;
    auto* value = dynamic_cast<const VornInfoPanel::ValueItem*>(&item);
    ASSERT_NE(nullptr, value) << i;
    EXPECT_FALSE(value->texts[value->valueIndex].isEmpty()) << i;
  }
  EXPECT_EQ(5, clocked);
}

TEST_F(VornInfoPanelTest, FollowsTheOtherPanelsCursorAndItsRangesTheWidestLine)
{
  const std::string longName(150, 'n');
  std::ofstream(root / longName) << "z";
  ASSERT_TRUE(right().reRead(false, -1));
  ASSERT_TRUE(WinSetWindowPos(panels().getHWND(), NULLHANDLE, 0, 0, 801, 400, SWP_SIZE | SWP_SHOW));
  pump();
  left().viewOptions.mode = View::VIEWMODE_BRIEF;
  left().setViewMode(View::VIEWMODE_INFO, false);
  ASSERT_EQ(View::VIEWMODE_INFO, left().viewOptions.mode);
  // The lines were last refreshed for an earlier state of the other panel;
  // the switch refreshes them and the range follows what they are now.
  EXPECT_EQ(left().calcInfoScrollLimit(true), left().getHScrollBar()->getScrollRange());
  // By index: the cursor moves through the panel's view.
  auto select = [this](const GString& name) { return right().selectItem(right().findItem(name)); };
  const int ownCursor = left().curItem;
  ASSERT_GE(select("one.dat"), 0);
  VornInfoPanel& info = left().infoPanel;
  const int narrow = info.calcWidth();
  const int narrowRange = left().getHScrollBar()->getScrollRange();
  EXPECT_NE(-1, Texts(info).indexOf("one.dat"));

  // A name wider than every other line widens what there is to scroll.
  ASSERT_GE(select(longName.c_str()), 0);
  EXPECT_NE(-1, Texts(info).indexOf(longName.c_str()));
  const int wide = info.calcWidth();
  ASSERT_GT(wide, narrow);
  ASSERT_GT(wide, left().itemsRect.width);
  EXPECT_EQ(wide - left().itemsRect.width - 1, left().getHScrollBar()->getScrollRange());
  EXPECT_EQ(left().calcInfoScrollLimit(false), left().getVScrollBar()->getScrollRange());

  // Scrolled to its end, the view comes back when the line narrows again.
  left().onHScrollSliderTrack(100000);
  EXPECT_EQ(wide - left().itemsRect.width - 1, info.hScrollPos);
  ASSERT_GE(select("one.dat"), 0);
  EXPECT_EQ(narrow, info.calcWidth());
  EXPECT_EQ(narrowRange, left().getHScrollBar()->getScrollRange());
  EXPECT_LE(info.hScrollPos, std::max(0, narrowRange));
  // The panel whose cursor moved keeps it, and the info view's own panel
  // its own.
  EXPECT_EQ(GString("one.dat"), right().getCurItem()->getFileName());
  EXPECT_EQ(ownCursor, left().curItem);
}

}  // namespace
