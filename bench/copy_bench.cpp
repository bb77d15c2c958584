// The copy job against the system's tools, in one run and taking turns:
// (a) one large file, VornCopy against `cp -p`; (b) a tree of small files in
// many directories, against `cp -a`; (c) that tree moved to another directory
// of the same file system, against `mv`. VornCopy runs as the program runs
// it: a worker job behind its progress dialog with the statistics, on the
// headless display. The goals are 1.1, 1.3 and 1.2 times the tool.
//
// Usage: copy_bench [FILE_MB [FILES [DIRS [ROUNDS [BUFFER_KB]]]]]
//        (defaults 1024, 100000, 1000, 3 and the option's default block of
//        64 KB; smaller figures for a smoke run)
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "../tests/support/TempDir.h"
#include "os2.h"
#include "quor/gui/GDialogToolkit.h"
#include "quor/util/GCmdLineParameters.h"
#include "vorn/app/Vorn.h"
#include "vorn/fileops/VornCopy.h"
#include "vorn/panel/VornFilePanel.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

double Now()
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Runs a tool and answers its time in seconds, or -1 when it failed.
double Tool(const std::vector<std::string>& args)
{
  std::vector<char*> argv;
  for (const std::string& a : args)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const double start = Now();
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
    return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return -1;
  return Now() - start;
}

// The job as the panel hands it over, timed.
double Ours(Vorn& vorn, const char* src, const char* dst, bool move)
{
  GArray<VornCopyFileItem> items(1);
  GString d(dst);
  items.add(new VornCopyFileItem(GString(src), &d));
  const double start = Now();
  const bool ok = VornCopy::CopyOrMoveFiles(items, move, *vorn.leftPanel, false, false, false, GString::Empty,
                                            GString::Empty, nullptr, false);
  return ok ? Now() - start : -1;
}

void MakeTree(const fs::path& root, int files, int dirs)
{
  for (int d = 0; d < dirs; d++)
    fs::create_directories(root / ("d" + std::to_string(d)));
  for (int f = 0; f < files; f++) {
    std::ofstream out(root / ("d" + std::to_string(f % dirs)) / ("f" + std::to_string(f)));
    out << "file " << f << '\n';
  }
}

double Median(std::vector<double> v)
{
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
  const long long fileMb = argc > 1 ? std::atoll(argv[1]) : 1024;
  const int files = argc > 2 ? std::atoi(argv[2]) : 100000;
  const int dirs = argc > 3 ? std::atoi(argv[3]) : 1000;
  const int rounds = argc > 4 ? std::atoi(argv[4]) : 3;
  const int bufferKb = argc > 5 ? std::atoi(argv[5]) : 64;

  std::string base = support::MakeTempDir("copy-bench");
  if (base.empty())
    return 1;
  const fs::path root(base);
  fs::create_directories(root / "src");
  fs::create_directories(root / "dst");
  {
    // Real data, not a sparse file: the copy must move every byte.
    std::ofstream big(root / "src" / "big", std::ios::binary);
    std::string block(1 << 20, '\0');
    for (size_t i = 0; i < block.size(); i++)
      block[i] = static_cast<char>(i * 131 + 7);
    for (long long i = 0; i < fileMb; i++)
      big.write(block.data(), static_cast<std::streamsize>(block.size()));
  }
  MakeTree(root / "src" / "tree", files, dirs);
  std::ofstream(root / "vorn.ini") << "[MainWin(VfsZip)]\nsysLaunch=0\n[MainWin(FileCopyMv)]\nshowStatistics=1\n"
                                   << "maxBuffSize=" << bufferKb << "\n";

  setenv("OS2_DISPLAY", "headless", 1);
  if (LxMapDrive('W', root.c_str()) != NO_ERROR)
    return 1;
  HAB hab = WinInitialize(0);
  HMQ hmq = WinCreateMsgQueue(hab, 64);
  GDialogToolkit::Install();
  char ini[4096];
  if (LxFromNativePath((root / "vorn.ini").c_str(), ini, sizeof ini) != NO_ERROR)
    return 1;
  char rc[4096];
  if (LxFromNativePath(TARVO_SOURCE_DIR "/resources/vorn.rc", rc, sizeof rc) != NO_ERROR)
    return 1;
  GCmdLineParameters params(
      GString("-leftDir W:\\src -rightDir W:\\dst -iniFile \"%s\" -rcFile \"%s\"", GVArgs(ini).add(rc)));
  GProgram::SetCmdLineParameters(&params);
  int result = 0;
  {
    Vorn vorn;
    std::atomic<bool> done{false};
    std::thread quitter([&] {
      while (!done && !vorn.isMainWindowUp())
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      if (!done)
        (void)WinPostQueueMsg(hmq, WM_QUIT, 0, 0);
    });
    (void)vorn.mainStart();
    done = true;
    quitter.join();

    std::vector<double> a1, a2, b1, b2, c1, c2;
    for (int r = 0; r < rounds; r++) {
      fs::remove_all(root / "dst");
      fs::create_directories(root / "dst" / "moved");
      fs::create_directories(root / "dst" / "mvmoved");
      a1.push_back(Ours(vorn, "W:\\src\\big", "W:\\dst\\big", false));
      a2.push_back(Tool({"cp", "-p", (root / "src" / "big").string(), (root / "dst" / "big.cp").string()}));
      b1.push_back(Ours(vorn, "W:\\src\\tree", "W:\\dst\\tree", false));
      b2.push_back(Tool({"cp", "-a", (root / "src" / "tree").string(), (root / "dst" / "tree.cp").string()}));
      c1.push_back(Ours(vorn, "W:\\dst\\tree", "W:\\dst\\moved\\tree", true));
      c2.push_back(Tool({"mv", (root / "dst" / "tree.cp").string(), (root / "dst" / "mvmoved" / "tree").string()}));
      std::printf("round %d: file %.3f s (cp -p %.3f), tree %.3f s (cp -a %.3f), move %.4f s (mv %.4f)\n", r + 1,
                  a1.back(), a2.back(), b1.back(), b2.back(), c1.back(), c2.back());
      std::fflush(stdout);
    }
    const double a = Median(a1), ac = Median(a2), b = Median(b1), bc = Median(b2), c = Median(c1), cc = Median(c2);
    std::printf("median: (a) %lld MB file %.3f s, cp -p %.3f s, ratio %.2f (goal 1.1)\n", fileMb, a, ac,
                ac > 0 ? a / ac : 0);
    std::printf("median: (b) %d files in %d directories %.3f s, cp -a %.3f s, ratio %.2f (goal 1.3)\n", files, dirs, b,
                bc, bc > 0 ? b / bc : 0);
    std::printf("median: (c) move of the tree %.4f s, mv %.4f s, ratio %.2f (goal 1.2)\n", c, cc, cc > 0 ? c / cc : 0);
    if (a < 0 || b < 0 || c < 0 || ac < 0 || bc < 0 || cc < 0)
      result = 1;
  }
  GProgram::SetCmdLineParameters(nullptr);
  (void)WinDestroyMsgQueue(hmq);
  (void)WinTerminate(hab);
  (void)LxMapDrive('W', nullptr);
  support::RemoveTree(base);
  return result;
}
