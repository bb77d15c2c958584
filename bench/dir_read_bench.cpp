// Directory reading, the hot path of every panel: DosFindFirst/DosFindNext
// over a directory of many files, beside `ls -l` of the same directory.
#include <os2.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

double Seconds(std::chrono::steady_clock::time_point since)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// One full listing through the layer; returns the number of entries.
long ListOnce(const std::string& os2Dir)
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

}  // namespace

int main(int argc, char** argv)
{
  int files = argc > 1 ? std::atoi(argv[1]) : 20000;
  int rounds = 10;
  fs::path dir = fs::temp_directory_path() / ("tarvo-dirbench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (int i = 0; i < files; i++)
    std::ofstream(dir / ("file" + std::to_string(i) + ".txt")) << "x";

  char os2Dir[1024];
  if (LxFromNativePath(dir.c_str(), os2Dir, sizeof os2Dir) != NO_ERROR) {
    std::fprintf(stderr, "cannot map %s\n", dir.c_str());
    return 1;
  }

  ListOnce(os2Dir);  // warm the caches for both sides alike
  auto start = std::chrono::steady_clock::now();
  long entries = 0;
  for (int r = 0; r < rounds; r++)
    entries = ListOnce(os2Dir);
  double ours = Seconds(start) / rounds;

  std::string ls = "ls -l --color=never '" + dir.string() + "' > /dev/null";
  if (std::system(ls.c_str()) != 0)
    std::fprintf(stderr, "ls failed\n");
  start = std::chrono::steady_clock::now();
  for (int r = 0; r < rounds; r++)
    if (std::system(ls.c_str()) != 0)
      break;
  double theirs = Seconds(start) / rounds;

  std::printf("directory of %d files (%ld entries listed)\n", files, entries);
  std::printf("  DosFindFirst/DosFindNext: %8.2f ms  (%.0f entries/s)\n", ours * 1000, entries / ours);
  std::printf("  ls -l (coreutils)       : %8.2f ms\n", theirs * 1000);
  fs::remove_all(dir);
  return 0;
}
