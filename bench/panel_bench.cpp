// A file panel's hot path: filling a panel from a directory of many files
// through the real reader (filter, measuring, tags) and the real sort, by
// name and by extension, beside a bare getdents64 + statx loop and `ls -l`
// over the same directory, round by round in one process. Also prints the
// panel's memory per entry against the size of its item record and names.
//
// Then the panel window in the full view on the headless display: 1,000
// cursor steps, 100 page downs, tagging and untagging all, in a directory of
// FILES entries beside the same steps in one of 100, whose times should be
// alike since painting must not grow with the directory.
//
// Usage: panel_bench [FILES] [--rounds N]
#include <os2.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
#include "vorn/VornFilePanel.h"
#include "vorn/VornFilePanelModel.h"
#include "vorn/VornPanelsParent.h"

namespace fs = std::filesystem;
using bench::ListNatively;
using bench::Median;
using bench::Method;

namespace {

// Files of a dozen extensions and a few directories, names of typical
// length.
void MakeData(const fs::path& dir, int files)
{
  const char* const extensions[] = {".txt", ".c", ".h", ".cpp", ".o", ".png", ".zip", ".md", "", ".tar.gz", ".log"};
  fs::create_directories(dir);
  for (int i = 0; i < files; i++) {
    if (i % 211 == 3) {
      fs::create_directory(dir / ("directory_" + std::to_string(i)));
      continue;
    }
    std::string name = "some_file_name_" + std::to_string((i * 7919) % files) + extensions[i % 11];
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

struct ViewTimes {
  double steps = 0;
  double pages = 0;
  double tagAll = 0;
  double untagAll = 0;
  int entries = 0;
};

// The view's steps on a panel over the directory, each followed by the
// repaints it caused. With the bar, the panel stands in its frame below the
// columns bar, whose heads paint the cells of the rows.
ViewTimes TimeViewSteps(HAB hab, const char* os2Dir, const VornOptions& options, bool withBar)
{
  using Clock = std::chrono::steady_clock;
  auto since = [](Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); };
  ViewTimes t;
  GWindow top("Top", GString::Empty, nullptr, nullptr, GWindowClass::GENERIC, WS_VISIBLE, GWindow::OPT_NATIVE_Y);
  top.setWindowBounds(0, 0, 800, 700);
  std::unique_ptr<VornPanelsParent> panels;
  std::unique_ptr<VornFilePanel> own;
  if (withBar) {
    panels = std::make_unique<VornPanelsParent>(top, GString::Empty);
    panels->setWindowBounds(0, 0, 1600, 700);
    panels->layout();
  } else {
    own = std::make_unique<VornFilePanel>(top, GString::Empty, &options);
    own->setWindowBounds(0, 0, 800, 700);
  }
  VornFilePanel& panel = withBar ? panels->getLeftPanel() : *own;
  panel.viewOptions.mode = VornFilePanelViewOptions::VIEWMODE_FULL;
  panel.viewOptions.showColumnsbar = true;
  panel.filterOptions.hideHidden = false;
  if (!panel.activateDir(os2Dir))
    return t;
  panel.setViewMode(VornFilePanelViewOptions::VIEWMODE_FULL, true);
  panel.layout();
  t.entries = panel.items.getItemCount();
  Pump(hab);
  // Both lists make the same steps: from a row past the first screen, down
  // and up in turn, so every second step scrolls by one row in both.
  const int last = t.entries - 1;
  panel.selectItem(std::min(60, std::max(0, last - 2)));
  Pump(hab);
  auto start = Clock::now();
  for (int i = 0; i < 1000; i++) {
    panel.selectItem(i % 2 == 0 ? VornFilePanel::NAVIGATE_DOWN : VornFilePanel::NAVIGATE_UP);
    Pump(hab);
  }
  t.steps = since(start);
  panel.selectItem(0);
  Pump(hab);
  start = Clock::now();
  for (int i = 0; i < 100; i++) {
    panel.selectItem(panel.curItem == last ? VornFilePanel::NAVIGATE_HOME : VornFilePanel::NAVIGATE_PAGEDOWN);
    Pump(hab);
  }
  t.pages = since(start);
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

}  // namespace

int main(int argc, char** argv)
{
  int files = 100000;
  int rounds = 7;
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    if (a == "--rounds" && i + 1 < argc)
      rounds = std::max(1, std::atoi(argv[++i]));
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
  VornFilePanelModel panel(nullptr, &options);
  panel.filterOptions.hideHidden = false;
  panel.filterOptions.hideSystem = false;
  if (panel.vfsStack.getRootVfs().setCurrentDirectory(os2Dir) != 0) {
    std::fprintf(stderr, "cannot enter %s\n", os2Dir);
    return 1;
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
      const ViewTimes big = TimeViewSteps(hab, os2Dir, options, withBar);
      const ViewTimes peer = TimeViewSteps(hab, os2Small, options, withBar);
      std::printf("full view%s, %d entries against %d entries:\n", withBar ? " in its frame, cells by the heads" : "",
                  big.entries, peer.entries);
      std::printf("  1,000 cursor steps  %8.2f ms  %8.2f ms\n", big.steps * 1000, peer.steps * 1000);
      std::printf("  100 page downs      %8.2f ms  %8.2f ms\n", big.pages * 1000, peer.pages * 1000);
      std::printf("  tag all             %8.2f ms  %8.2f ms\n", big.tagAll * 1000, peer.tagAll * 1000);
      std::printf("  untag all           %8.2f ms  %8.2f ms\n", big.untagAll * 1000, peer.untagAll * 1000);
    }
  }
  (void)WinDestroyMsgQueue(hmq);
  (void)WinTerminate(hab);
  fs::remove_all(small);
  fs::remove_all(dir);
  return result;
}
