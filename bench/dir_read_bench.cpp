// Directory reading, the hot path of every panel. One directory of many
// files is listed through GFile::List and through DosFindFirst/DosFindNext,
// beside a plain getdents64 + statx loop and `ls -l` over the same directory,
// all in one run.
#include <os2.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "quor/vfs/GFile.h"

namespace fs = std::filesystem;

namespace {

// Best of a few rounds, in seconds; the first round warms the caches.
double Time(int rounds, const std::function<long()>& body, long* entries)
{
  *entries = body();
  double best = 1e9;
  for (int r = 0; r < rounds; r++) {
    auto start = std::chrono::steady_clock::now();
    *entries = body();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

long ListThroughFindFirst(const std::string& os2Dir)
{
  std::string spec = os2Dir + "\\*";
  std::vector<char> buffer(64 * 1024);
  HDIR hdir = HDIR_CREATE;
  ULONG count = 1000;
  APIRET rc = DosFindFirst(spec.c_str(), &hdir, 0x37, buffer.data(), buffer.size(), &count, FIL_STANDARDL);
  long entries = 0;
  while (rc == NO_ERROR) {
    entries += count;
    count = 1000;
    rc = DosFindNext(hdir, buffer.data(), buffer.size(), &count);
  }
  DosFindClose(hdir);
  return entries;
}

long ListThroughGFileList(const std::string& os2Dir)
{
  GFile::List list;
  if (list.fill(GString(os2Dir.c_str()) + "\\*", true, true, true, true) != NO_ERROR)
    return -1;
  return list.getCount();
}

// What a native program does at the least: read the names, stat each one.
long ListNatively(const std::string& dir)
{
  DIR* d = opendir(dir.c_str());
  if (d == nullptr)
    return -1;
  long entries = 0;
  int fd = dirfd(d);
  while (dirent* e = readdir(d)) {
    struct statx st;
    if (statx(fd, e->d_name, AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &st) == 0)
      entries++;
  }
  closedir(d);
  return entries;
}

}  // namespace

int main(int argc, char** argv)
{
  int files = argc > 1 ? std::atoi(argv[1]) : 100000;
  int rounds = 5;
  fs::path dir = fs::temp_directory_path() / ("tarvo-dirbench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (int i = 0; i < files; i++)
    std::ofstream(dir / ("file" + std::to_string(i) + ".txt")) << "x";

  char os2Dir[1024];
  if (LxFromNativePath(dir.c_str(), os2Dir, sizeof os2Dir) != NO_ERROR) {
    std::fprintf(stderr, "cannot map %s\n", dir.c_str());
    return 1;
  }

  long n1, n2, n3, n4;
  double list = Time(
      rounds, [&] { return ListThroughGFileList(os2Dir); }, &n1);
  double find = Time(
      rounds, [&] { return ListThroughFindFirst(os2Dir); }, &n2);
  double native = Time(
      rounds, [&] { return ListNatively(dir.string()); }, &n3);
  std::string ls = "ls -l --color=never '" + dir.string() + "' > /dev/null";
  double lsTime = Time(
      rounds, [&] { return std::system(ls.c_str()) == 0 ? 0L : -1L; }, &n4);

  std::printf("directory of %d files, best of %d rounds\n", files, rounds);
  std::printf("  GFile::List               %8.2f ms  %7ld entries\n", list * 1000, n1);
  std::printf("  DosFindFirst/DosFindNext  %8.2f ms  %7ld entries\n", find * 1000, n2);
  std::printf("  getdents64 + statx        %8.2f ms  %7ld entries\n", native * 1000, n3);
  std::printf("  ls -l (coreutils)         %8.2f ms\n", lsTime * 1000);
  fs::remove_all(dir);
  return 0;
}
