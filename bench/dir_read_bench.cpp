// Directory reading, the hot path of every panel. One directory of many
// files is listed through DosFindFirst/DosFindNext and GFile::List, beside a
// plain getdents64 + statx loop and `ls -l` over the same directory. The
// methods take turns round by round in one process, so that a change in the
// load of a shared machine touches all of them alike, and the medians are
// compared.
//
// Usage: dir_read_bench [FILES] [--rounds N] [--dir DIR] [--dump FILE]
//   --dir DIR    lists DIR, made first if it does not exist, and keeps it;
//                without it a private directory is made and removed.
//   --dump FILE  writes the DosFindFirst listing (names, attributes, sizes,
//                write and access times) to FILE, to compare builds.
#include <os2.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "BareListing.h"
#include "quor/vfs/GFile.h"

namespace fs = std::filesystem;
using bench::ListNatively;
using bench::Median;
using bench::Method;

namespace {

// Mostly plain files with a few days' spread of times, as a real directory
// has; among them hidden names, directories, links (some dangling), names
// with characters that need mapping, read-only and runnable files, kept
// attribute bits, and times from before 1980 to after 2107.
void MakeData(const fs::path& dir, int files)
{
  fs::create_directories(dir);
  const time_t base = 1750000000;
  for (int i = 0; i < files; i++) {
    std::string name = "file" + std::to_string(i) + ".txt";
    if (i % 97 == 1)
      name = ".hidden" + std::to_string(i);
    else if (i % 107 == 2)
      name = "q?" + std::to_string(i) + ":x|y";
    const fs::path p = dir / name;
    if (i % 101 == 3) {
      fs::create_directory(dir / ("dir" + std::to_string(i)));
      continue;
    }
    if (i % 103 == 4) {
      std::string target = i % 509 == 4 ? "missing" + std::to_string(i) : "file" + std::to_string(i - 4) + ".txt";
      if (symlink(target.c_str(), (dir / ("link" + std::to_string(i))).c_str()) != 0)
        std::perror("symlink");
      continue;
    }
    std::ofstream(p) << std::string(static_cast<size_t>(i % 1000), 'x');
    time_t t = base - (i % 5000) * 61;
    if (i % 53 == 5)
      t = 200000000 + static_cast<time_t>((i * 2654435761u) % 4000000000u);
    struct timespec times[2] = {{t - 3600, 0}, {t, 0}};
    (void)utimensat(AT_FDCWD, p.c_str(), times, 0);
    if (i % 109 == 6)
      (void)chmod(p.c_str(), 0444);
    if (i % 113 == 7)
      (void)chmod(p.c_str(), 0755);
    if (i % 127 == 8) {
      unsigned char bits = FILE_SYSTEM | FILE_HIDDEN;
      (void)setxattr(p.c_str(), "user.os2.attr", &bits, 1, 0);
    }
  }
}

long ListThroughFindFirst(const std::string& os2Dir, FILE* dump)
{
  std::string spec = os2Dir + "\\*";
  std::vector<char> buffer(64 * 1024);
  HDIR hdir = HDIR_CREATE;
  ULONG count = 1000;
  APIRET rc = DosFindFirst(spec.c_str(), &hdir, 0x37, buffer.data(), buffer.size(), &count, FIL_STANDARDL);
  long entries = 0;
  while (rc == NO_ERROR) {
    entries += count;
    if (dump != nullptr) {
      const char* at = buffer.data();
      for (ULONG i = 0; i < count; i++) {
        const auto* e = reinterpret_cast<const FILEFINDBUF3L*>(at);
        std::fprintf(dump, "%s %04x %lld %lld %u-%u-%u %u:%u:%u %u-%u-%u %u:%u:%u\n", e->achName,
                     static_cast<unsigned>(e->attrFile), static_cast<long long>(e->cbFile),
                     static_cast<long long>(e->cbFileAlloc), e->fdateLastWrite.year, e->fdateLastWrite.month,
                     e->fdateLastWrite.day, e->ftimeLastWrite.hours, e->ftimeLastWrite.minutes,
                     e->ftimeLastWrite.twosecs, e->fdateLastAccess.year, e->fdateLastAccess.month,
                     e->fdateLastAccess.day, e->ftimeLastAccess.hours, e->ftimeLastAccess.minutes,
                     e->ftimeLastAccess.twosecs);
        at += e->oNextEntryOffset;
      }
    }
    count = 1000;
    rc = DosFindNext(hdir, buffer.data(), buffer.size(), &count);
  }
  DosFindClose(hdir);
  return rc == ERROR_NO_MORE_FILES ? entries : -1;
}

long ListThroughGFileList(const std::string& os2Dir)
{
  GFile::List list;
  if (list.fill(GString(os2Dir.c_str()) + "\\*", true, true, true, true) != NO_ERROR)
    return -1;
  return list.getCount();
}

}  // namespace

int main(int argc, char** argv)
{
  int files = 100000;
  int rounds = 11;
  std::string keptDir, dumpPath;
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    if (a == "--rounds" && i + 1 < argc)
      rounds = std::max(1, std::atoi(argv[++i]));
    else if (a == "--dir" && i + 1 < argc)
      keptDir = argv[++i];
    else if (a == "--dump" && i + 1 < argc)
      dumpPath = argv[++i];
    else
      files = std::atoi(argv[i]);
  }
  fs::path dir = keptDir.empty() ? fs::temp_directory_path() / ("tarvo-dirbench-" + std::to_string(::getpid()))
                                 : fs::path(keptDir);
  if (!fs::exists(dir))
    MakeData(dir, files);

  char os2Dir[1024];
  if (LxFromNativePath(fs::absolute(dir).c_str(), os2Dir, sizeof os2Dir) != NO_ERROR) {
    std::fprintf(stderr, "cannot map %s\n", dir.c_str());
    return 1;
  }
  if (!dumpPath.empty()) {
    FILE* dump = std::fopen(dumpPath.c_str(), "w");
    if (dump == nullptr || ListThroughFindFirst(os2Dir, dump) < 0) {
      std::fprintf(stderr, "cannot dump the listing to %s\n", dumpPath.c_str());
      return 1;
    }
    std::fclose(dump);
  }

  std::string ls = "ls -l --color=never '" + dir.string() + "' > /dev/null";
  std::vector<Method> methods;
  methods.push_back({"DosFindFirst/DosFindNext", [&] { return ListThroughFindFirst(os2Dir, nullptr); }, {}});
  methods.push_back({"GFile::List", [&] { return ListThroughGFileList(os2Dir); }, {}});
  methods.push_back({"getdents64 + statx", [&] { return ListNatively(dir.string()); }, {}});
  methods.push_back({"ls -l (coreutils)", [&] { return std::system(ls.c_str()) == 0 ? 0L : -1L; }, {}});
  bench::RunInterleaved(methods, rounds);

  const double bare = Median(methods[2].times);
  bench::PrintMedians(methods, bare, files, rounds, 26);
  std::printf("DosFindFirst/DosFindNext against getdents64 + statx: %.2f (goal 1.20)\n",
              Median(methods[0].times) / bare);
  if (keptDir.empty())
    fs::remove_all(dir);
  return 0;
}
