// The delete job and the directory processor against the system's tools, in
// one run: a tree of FILES small files in FILES / 100 directories deleted
// through VornDelete as a worker job on the headless display with its
// progress dialog, (a) for good beside `rm -rf` of an identical tree and
// (b) into the trash beside one rename of the top directory into the trash
// (and `gio trash` where it is installed); then a walk of WALKDIR (default
// /usr) by the directory processor counting entries beside `find | wc -l`
// and beside a find that reads every entry's size and time, as the walk does.
//
// Usage: delete_bench [FILES] [--walk DIR]
#include <os2.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchSupport.h"
#include "quor/GProgram.h"
#include "quor/gui/GDialogToolkit.h"
#include "quor/gui/GWindow.h"
#include "vorn/fileops/VornDelete.h"
#include "vorn/fileops/VornDirProgressBase.h"
#include "vorn/panel/VornFilePanel.h"

namespace fs = std::filesystem;

namespace {

using namespace bench;

void MakeTree(const fs::path& top, int files)
{
  const int dirs = std::max(1, files / 100);
  for (int d = 0; d < dirs; d++) {
    fs::path sub = top / ("dir" + std::to_string(d));
    fs::create_directories(sub);
    for (int f = d; f < files; f += dirs) {
      int fd = ::open((sub / ("file" + std::to_string(f) + ".txt")).c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
      if (fd >= 0) {
        (void)!::write(fd, "data\n", 5);
        ::close(fd);
      }
    }
  }
}

std::string Os2Path(const fs::path& p)
{
  char buffer[4096];
  if (LxFromNativePath(fs::absolute(p).c_str(), buffer, sizeof buffer) != NO_ERROR)
    return std::string();
  return buffer;
}

// Deletes dir/tree through the job as F8 does, every question off.
double DeleteThroughJob(GWindow& top, const fs::path& dir, bool toTrash)
{
  VornOptions options;
  options.confirm.DelFile = options.confirm.DelFileInSubDirs = options.confirm.DelDir = false;
  options.confirm.DelNonEmptyDir = options.confirm.DelHidSysReadOnly = false;
  options.fileDel.defaultDeleteToTrashCan = toTrash;
  VornFilePanel panel(top, GString::Empty, &options);
  if (!panel.activateDir(Os2Path(dir).c_str()) || panel.selectItem(GString("tree")) < 0) {
    std::fprintf(stderr, "no panel on %s\n", dir.c_str());
    return -1;
  }
  auto start = Clock::now();
  VornDelete job(panel);
  const bool ran = job.run();
  const double seconds = Since(start);
  if (!ran || fs::exists(dir / "tree"))
    std::fprintf(stderr, "the job did not delete %s\n", (dir / "tree").c_str());
  return seconds;
}

// Counts every entry below a drive's directory, as the directory cache's
// scan walks a drive.
class Counter : public VornDirProgressBase
{
public:
  long long count = 0;
  explicit Counter(const char* subPath)
      : VornDirProgressBase(nullptr, false, false, "", subPath, true, true, true, true)
  {
    includeSubDirs = true;
  }
  bool handleFileItem(GFileItem&, int, bool*, bool*) override
  {
    count++;
    return true;
  }
};

}  // namespace

int main(int argc, char** argv)
{
  int files = 100000;
  std::string walk = "/usr";
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    if (a == "--walk" && i + 1 < argc)
      walk = argv[++i];
    else
      files = std::max(1, std::atoi(argv[i]));
  }
  if (std::getenv("OS2_DISPLAY") == nullptr)
    (void)::setenv("OS2_DISPLAY", "headless", 1);
  (void)::setenv("delete_bench_rcFile", TARVO_VORN_RC, 1);
  fs::path root = fs::temp_directory_path() / ("tarvo-deletebench-" + std::to_string(::getpid()));
  fs::create_directories(root / "data");
  (void)::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);

  HAB hab = WinInitialize(0);
  HMQ hmq = WinCreateMsgQueue(hab, 64);
  if (hab == 0 || hmq == 0) {
    std::fprintf(stderr, "delete_bench: no message queue\n");
    return 1;
  }
  int rc = 0;
  {
    BenchProgram program(true);
    GDialogToolkit::Install();
    GWindow top("Top", GString::Empty, nullptr);
    std::printf("tree: %d files in %d directories\n", files, std::max(1, files / 100));

    MakeTree(root / "a/tree", files);
    MakeTree(root / "rm/tree", files);
    const double ours = DeleteThroughJob(top, root / "a", false);
    const double rm = Shell("rm -rf '" + (root / "rm/tree").string() + "'");
    std::printf("(a) for good:  delete job %.3f s   rm -rf %.3f s   ratio %.2f (goal 1.2)\n", ours, rm, ours / rm);

    MakeTree(root / "b/tree", files);
    MakeTree(root / "mv/tree", files);
    const double trashed = DeleteThroughJob(top, root / "b", true);
    fs::create_directories(root / "data/Trash/files");
    auto start = Clock::now();
    fs::rename(root / "mv/tree", root / "data/Trash/files/tree-renamed");
    const double rename = Since(start);
    std::printf("(b) to trash:  delete job %.6f s   one rename %.6f s   ratio %.2f (goal 1.2)\n", trashed, rename,
                trashed / rename);
    if (std::system("command -v gio > /dev/null 2>&1") == 0) {
      MakeTree(root / "gio/tree", files);
      std::printf("               gio trash %.6f s\n", Shell("gio trash '" + (root / "gio/tree").string() + "'"));
    }

    // The walk, warm: find once before it is timed.
    const std::string find = "find '" + walk + "' | wc -l > /dev/null";
    (void)Shell(find);
    const double findSeconds = Shell(find);
    const std::string os2Walk = Os2Path(walk);
    if (os2Walk.size() < 3 || os2Walk[1] != ':') {
      std::fprintf(stderr, "cannot map %s\n", walk.c_str());
      rc = 1;
    } else {
      const std::string sub = os2Walk.size() > 3 ? os2Walk.substr(3) : std::string();
      Counter counter(sub.c_str());
      start = Clock::now();
      (void)counter.startTheDirectoryProcessor("", "Walk", os2Walk[0] - 'A' + 1);
      const double walkSeconds = Since(start);
      std::printf("walk of %s: directory processor %.3f s (%lld entries)   find %.3f s   ratio %.2f (goal 1.3)\n",
                  walk.c_str(), walkSeconds, counter.count, findSeconds, walkSeconds / findSeconds);
      // The walk reads every entry's attributes and times; so does this.
      const double statSeconds = Shell("find '" + walk + "' -printf '%s %T@\\n' | wc -l > /dev/null");
      std::printf("               find reading each entry's size and time %.3f s   ratio %.2f\n", statSeconds,
                  walkSeconds / statSeconds);
    }
  }
  fs::remove_all(root);
  (void)WinDestroyMsgQueue(hmq);
  (void)WinTerminate(hab);
  return rc;
}
