// A file panel's hot path: filling a panel from a directory of many files
// through the real reader (filter, measuring, tags) and the real sort, by
// name and by extension, beside a bare getdents64 + statx loop and `ls -l`
// over the same directory, round by round in one process. Also prints the
// panel's memory per entry against the size of its item record and names.
//
// Then the panel window in the full view on the headless display: 1,000
// cursor steps, 100 page downs, tagging and untagging all, in a directory of
// FILES entries beside the same keys in one of 100, whose times should be
// alike since painting must not grow with the directory. --view leaves out
// the reading, for a profiler.
//
// Usage: panel_bench [FILES] [--rounds N] [--view]
#include <os2.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BareListing.h"
#include "quor/GProgram.h"
#include "vorn/panel/VornFilePanel.h"
#include "vorn/panel/VornFilePanelModel.h"
#include "vorn/mainwin/VornPanelsParent.h"

namespace fs = std::filesystem;
using bench::ListNatively;
using bench::Median;
using bench::Method;

namespace {

// Files of a dozen extensions and a few directories, names of typical
// length; the numbers have six digits, so a small directory's names are as
// long as a large one's.
void MakeData(const fs::path& dir, int files)
{
  auto number = [](int n) {
    std::string digits = std::to_string(n);
    return std::string(digits.size() < 6 ? 6 - digits.size() : 0, '0') + digits;
  };
  const char* const extensions[] = {".txt", ".c", ".h", ".cpp", ".o", ".png", ".zip", ".md", "", ".tar.gz", ".log"};
  fs::create_directories(dir);
  for (int i = 0; i < files; i++) {
    if (i % 211 == 3) {
      fs::create_directory(dir / ("directory_" + number(i)));
      continue;
    }
    std::string name = "some_file_name_" + number((i * 7919) % files) + extensions[i % 11];
    int fd = ::open((dir / name).c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    if (fd >= 0) {
      if (i % 3 == 0)
        (void)!::write(fd, "data", 4);
      ::close(fd);
    }
  }
}

class BenchProgram : public GProgram
{
public:
  GWindow* mainWindow = nullptr;
  BenchProgram() : GProgram(false, false, false) {}
  virtual GWindow* getMainWindow() override { return mainWindow; }
};

void Pump(HAB hab)
{
  QMSG msg;
  while (WinPeekMsg(hab, &msg, NULLHANDLE, 0, 0, PM_REMOVE))
    (void)WinDispatchMsg(hab, &msg);
}

// The view's times of one round, each key followed by the repaints it
// caused.
struct ViewTimes {
  double steps = 0;
  double pages = 0;
  double tagAll = 0;
  double untagAll = 0;
  double onward = 0;
};

// A panel in the full view over a directory, in a top window of its own;
// with the bar, in its frame below the columns bar, whose heads paint the
// cells of the rows, with the frame's info bar and scroll bar.
struct ViewPanel {
  std::unique_ptr<GWindow> top;
  std::unique_ptr<VornPanelsParent> panels;
  std::unique_ptr<VornFilePanel> own;
  VornFilePanel* panel = nullptr;
  int entries = 0;
};

std::unique_ptr<ViewPanel> OpenViewPanel(HAB hab, const char* os2Dir, const VornOptions& options, bool withBar)
{
  auto v = std::make_unique<ViewPanel>();
  v->top = std::make_unique<GWindow>("Top", GString::Empty, nullptr, nullptr, GWindowClass::GENERIC, WS_VISIBLE,
                                     GWindow::OPT_NATIVE_Y);
  v->top->setWindowBounds(0, 0, 800, 700);
  if (withBar) {
    v->panels = std::make_unique<VornPanelsParent>(*v->top, GString::Empty);
    v->panels->setWindowBounds(0, 0, 1600, 700);
    v->panels->layout();
    v->panel = &v->panels->getLeftPanel();
  } else {
    v->own = std::make_unique<VornFilePanel>(*v->top, GString::Empty, &options);
    v->own->setWindowBounds(0, 0, 800, 700);
    v->panel = v->own.get();
  }
  VornFilePanel& panel = *v->panel;
  panel.viewOptions.mode = VornFilePanelViewOptions::VIEWMODE_FULL;
  panel.viewOptions.showColumnsbar = true;
  panel.filterOptions.hideHidden = false;
  if (!panel.activateDir(os2Dir))
    return nullptr;
  panel.setViewMode(VornFilePanelViewOptions::VIEWMODE_FULL, true);
  panel.layout();
  v->entries = panel.items.getItemCount();
  Pump(hab);
  return v;
}

// The directories sort first, and a large list has more of them.
int FirstFileRow(const VornFilePanel& panel)
{
  int first = 0;
  while (first < panel.items.getItemCount() - 1 && panel.items.getItem(first).isDirectory())
    first++;
  return first;
}

// The same keys on every panel, over rows of files alike in both lists:
// from the first file at the top, runs of `run` steps down and up again, so
// that the steps past the first screen scroll by one row; then two page
// downs, timed, and two page ups back, each page a scroll past the shown
// rows. Onward, a long list also pages down a hundred times over rows not
// shown before, which the same rows again and again cannot tell: what it
// costs to reach new items in memory.
ViewTimes TimeViewRound(HAB hab, VornFilePanel& panel, int run, bool onward)
{
  using Clock = std::chrono::steady_clock;
  auto since = [](Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); };
  auto key = [&](int code) {
    panel.selectItem(code);
    Pump(hab);
  };
  const int first = FirstFileRow(panel);
  panel.curItem = first;
  panel.firstVisibleItem = first;
  panel.repaintAll();
  Pump(hab);
  ViewTimes t;
  auto start = Clock::now();
  for (int steps = 0; steps < 1000; steps += 2 * run)
    for (int direction = 0; direction < 2; direction++)
      for (int i = 0; i < run; i++)
        key(direction == 0 ? VornFilePanel::NAVIGATE_DOWN : VornFilePanel::NAVIGATE_UP);
  t.steps = since(start);
  for (int i = 0; i < 50; i++) {
    start = Clock::now();
    key(VornFilePanel::NAVIGATE_PAGEDOWN);
    key(VornFilePanel::NAVIGATE_PAGEDOWN);
    t.pages += since(start);
    key(VornFilePanel::NAVIGATE_PAGEUP);
    key(VornFilePanel::NAVIGATE_PAGEUP);
  }
  if (onward) {
    panel.curItem = first;
    panel.firstVisibleItem = first;
    panel.repaintAll();
    Pump(hab);
    start = Clock::now();
    for (int i = 0; i < 100; i++)
      key(VornFilePanel::NAVIGATE_PAGEDOWN);
    t.onward = since(start);
  }
  VornFilePanelSelectOptions all;
  all.pattern = "*";
  all.tagFiles = true;
  all.tagDirs = true;
  start = Clock::now();
  panel.select(all);
  Pump(hab);
  t.tagAll = since(start);
  start = Clock::now();
  panel.unselect(all);
  Pump(hab);
  t.untagAll = since(start);
  return t;
}

// Both panels in turn, round by round after one unmeasured round; prints the
// medians of the large panel beside those of its peer.
void TimeViews(HAB hab, ViewPanel& big, ViewPanel& peer, int rounds, const char* where)
{
  // Steps past the first screen: a third of a page more than it shows, as
  // long as the small list has the rows for it and for two pages.
  const int rows = big.panel->itemsPerColumn;
  const int peerRows = peer.entries - FirstFileRow(*peer.panel);
  const int run = std::max(1, std::min(rows + rows / 3, peerRows - 1));
  if (2 * rows >= peerRows)
    std::printf("(the peer list has fewer files than two pages of %d rows)\n", rows);
  const bool onward = big.entries - FirstFileRow(*big.panel) > 101 * rows;
  std::vector<ViewTimes> bigTimes, peerTimes;
  for (int r = 0; r <= rounds; r++) {
    const ViewTimes b = TimeViewRound(hab, *big.panel, run, onward);
    const ViewTimes p = TimeViewRound(hab, *peer.panel, run, false);
    if (r > 0) {
      bigTimes.push_back(b);
      peerTimes.push_back(p);
    }
  }
  auto median = [](const std::vector<ViewTimes>& v, double ViewTimes::*field) {
    std::vector<double> values;
    for (const ViewTimes& t : v)
      values.push_back(t.*field);
    return Median(values) * 1000;
  };
  std::printf("full view%s of %d rows, %d entries against %d entries, median of %d interleaved rounds:\n", where, rows,
              big.entries, peer.entries, rounds);
  const struct {
    const char* name;
    double ViewTimes::*field;
  } lines[] = {{"1,000 cursor steps", &ViewTimes::steps},
               {"100 page downs", &ViewTimes::pages},
               {"tag all", &ViewTimes::tagAll},
               {"untag all", &ViewTimes::untagAll}};
  for (const auto& line : lines) {
    const double b = median(bigTimes, line.field);
    const double p = median(peerTimes, line.field);
    std::printf("  %-20s %8.2f ms  %8.2f ms  %5.2f x peer\n", line.name, b, p, p > 0 ? b / p : 0);
  }
  if (onward) {
    const double o = median(bigTimes, &ViewTimes::onward);
    const double same = median(bigTimes, &ViewTimes::pages);
    std::printf(
        "  100 page downs onward over new rows of the large list %8.2f ms, %5.2f x its pages over the same rows\n", o,
        same > 0 ? o / same : 0);
  }
}

// The reader and the sort against the bare loop and ls, and the memory the
// list takes.
bool TimeReading(const fs::path& dir, const char* os2Dir, int files, int rounds, const VornOptions& options)
{
  VornFilePanelModel panel(nullptr, &options);
  panel.filterOptions.hideHidden = false;
  panel.filterOptions.hideSystem = false;
  if (panel.vfsStack.getRootVfs().setCurrentDirectory(os2Dir) != 0) {
    std::fprintf(stderr, "cannot enter %s\n", os2Dir);
    return false;
  }
  auto fill = [&](VornFilePanelSortOptions::SORT_WHAT key) {
    for (int i = 0; i < VornFilePanelSortOptions::KEY_COUNT; i++)
      panel.sortOptions.what[i] = VornFilePanelSortOptions::SORT_UNSORTED;
    panel.sortOptions.what[0] = VornFilePanelSortOptions::SORT_BY_TYPE;
    panel.sortOptions.what[1] = key;
    return panel.fillList(false) ? static_cast<long>(panel.items.getItemCount()) : -1L;
  };

  std::string ls = "ls -l --color=never '" + dir.string() + "' > /dev/null";
  std::vector<Method> methods;
  methods.push_back({"panel, sorted by name", [&] { return fill(VornFilePanelSortOptions::SORT_BY_NAME); }, {}});
  methods.push_back(
      {"panel, sorted by extension", [&] { return fill(VornFilePanelSortOptions::SORT_BY_EXTENSION); }, {}});
  // Reading order is already sorted by the unsorted key: the reader alone.
  methods.push_back({"panel, reading order", [&] { return fill(VornFilePanelSortOptions::SORT_UNSORTED); }, {}});
  methods.push_back({"getdents64 + statx", [&] { return ListNatively(dir.string()); }, {}});
  methods.push_back({"ls -l (coreutils)", [&] { return std::system(ls.c_str()) == 0 ? 0L : -1L; }, {}});
  bench::RunInterleaved(methods, rounds);

  const double bare = Median(methods[3].times);
  bench::PrintMedians(methods, bare, files, rounds, 28);
  std::printf("panel by name against getdents64 + statx: %.2f (goal 1.30)\n", Median(methods[0].times) / bare);

  // Memory: the item array holds the records in one block; the pool holds
  // the names in blocks of 64 KiB.
  const int count = panel.items.getItemCount();
  size_t nameBytes = 0;
  for (int i = 0; i < count; i++)
    nameBytes += static_cast<size_t>(panel.items.getItem(i).getFileNameLength()) + 1;
  const double perEntry = static_cast<double>(panel.items.getItemBytes() + panel.items.getNamePoolBytes()) / count;
  std::printf("memory per entry: %.1f bytes (record %zu bytes + names %.1f bytes, pool %.1f bytes per entry)\n",
              perEntry, sizeof(VornFileItem), static_cast<double>(nameBytes) / count,
              static_cast<double>(panel.items.getNamePoolBytes()) / count);
  return true;
}

}  // namespace

int main(int argc, char** argv)
{
  int files = 100000;
  int rounds = 7;
  bool viewOnly = false;
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    if (a == "--rounds" && i + 1 < argc)
      rounds = std::max(1, std::atoi(argv[++i]));
    else if (a == "--view")
      viewOnly = true;
    else
      files = std::max(1, std::atoi(argv[i]));
  }
  fs::path dir = fs::temp_directory_path() / ("tarvo-panelbench-" + std::to_string(::getpid()));
  MakeData(dir, files);
  char os2Dir[4096];
  if (LxFromNativePath(fs::absolute(dir).c_str(), os2Dir, sizeof os2Dir) != NO_ERROR) {
    std::fprintf(stderr, "cannot map %s\n", dir.c_str());
    return 1;
  }

  VornOptions options;
  if (!viewOnly && !TimeReading(dir, os2Dir, files, rounds, options)) {
    fs::remove_all(dir);
    return 1;
  }

  // The view, against a directory of 100 entries in the same run.
  if (std::getenv("OS2_DISPLAY") == nullptr)
    (void)::setenv("OS2_DISPLAY", "headless", 1);
  HAB hab = WinInitialize(0);
  HMQ hmq = WinCreateMsgQueue(hab, 64);
  if (hab == 0 || hmq == 0) {
    std::fprintf(stderr, "panel_bench: no message queue\n");
    fs::remove_all(dir);
    return 1;
  }
  fs::path small = dir.string() + "-small";
  MakeData(small, 100);
  char os2Small[4096];
  int result = 0;
  if (LxFromNativePath(fs::absolute(small).c_str(), os2Small, sizeof os2Small) != NO_ERROR) {
    std::fprintf(stderr, "cannot map %s\n", small.c_str());
    result = 1;
  } else {
    auto program = std::make_unique<BenchProgram>();
    for (bool withBar : {false, true}) {
      auto big = OpenViewPanel(hab, os2Dir, options, withBar);
      auto peer = OpenViewPanel(hab, os2Small, options, withBar);
      if (big == nullptr || peer == nullptr) {
        std::fprintf(stderr, "panel_bench: a panel cannot read its directory\n");
        result = 1;
        break;
      }
      TimeViews(hab, *big, *peer, rounds, withBar ? " in its frame, cells by the heads," : "");
    }
  }
  (void)WinDestroyMsgQueue(hmq);
  (void)WinTerminate(hab);
  fs::remove_all(small);
  fs::remove_all(dir);
  return result;
}
