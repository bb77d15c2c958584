// The directory cache's scan of a drive and its pick-list lookup on the
// headless display: a generated tree of DIRS directories (default 50,000)
// on a drive of its own, scanned as the rescan command does, beside
// `find -type d | wc -l` of the same tree; then a partial name looked up in
// the cache (one match, so no dialog waits), beside a `grep -c` of the
// cache file.
//
// Usage: dircache_bench [DIRS]
#include <os2.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "BenchSupport.h"
#include "quor/GProgram.h"
#include "quor/gui/GDialogToolkit.h"
#include "vorn/panel/VornDirCache.h"

namespace fs = std::filesystem;

namespace {

using namespace bench;

}  // namespace

int main(int argc, char** argv)
{
  const int dirs = argc > 1 ? std::max(100, std::atoi(argv[1])) : 50000;
  if (std::getenv("OS2_DISPLAY") == nullptr)
    (void)::setenv("OS2_DISPLAY", "headless", 1);
  (void)::setenv("dircache_bench_rcFile", TARVO_VORN_RC, 1);
  const fs::path root = fs::temp_directory_path() / ("tarvo-dircachebench-" + std::to_string(::getpid()));
  const fs::path tree = root / "tree";
  // Top directories of 100 each, the last one named apart for the lookup.
  const int tops = std::max(1, dirs / 100);
  for (int t = 0; t < tops; t++)
    for (int d = 0; d < 99 && t * 100 + d + 1 < dirs; d++)
      fs::create_directories(tree / ("top" + std::to_string(t)) / ("dir" + std::to_string(d)));
  fs::create_directories(tree / "top0" / "the-one-to-find");

  HAB hab = WinInitialize(0);
  HMQ hmq = WinCreateMsgQueue(hab, 64);
  if (hab == 0 || hmq == 0 || LxMapDrive('Q', tree.c_str()) != NO_ERROR) {
    std::fprintf(stderr, "dircache_bench: no message queue or drive\n");
    return 1;
  }
  {
    BenchProgram program(true);
    GDialogToolkit::Install();
    const std::string find = "find '" + tree.string() + "' -type d | wc -l";
    (void)Shell(find + " > /dev/null");
    std::printf("find -type d | wc -l: ");
    std::fflush(stdout);
    const double findSeconds = Shell(find);

    VornDirCache cache(17, (root / "cache").c_str());
    auto start = Clock::now();
    (void)cache.reScan();
    const double scanSeconds = Since(start);
    std::printf("scan of Q: %.3f s (%zu directories)   find %.3f s   ratio %.2f (goal 1.3)\n", scanSeconds,
                cache.getDirs().size(), findSeconds, scanSeconds / findSeconds);

    GString dir;
    start = Clock::now();
    const bool found = cache.pickFromList("one-to-f", dir);
    const double lookupMs = Since(start) * 1000;
    std::printf("lookup: %.2f ms (%s) (goal 20 ms)   grep -c of the cache file: ", lookupMs,
                found ? dir.cstring() : "not found");
    std::fflush(stdout);
    (void)Shell("grep -c 'one-to-f' '" + std::string(cache.filePath.cstring()) + "'");
  }
  (void)LxMapDrive('Q', nullptr);
  fs::remove_all(root);
  (void)WinDestroyMsgQueue(hmq);
  (void)WinTerminate(hab);
  return 0;
}
