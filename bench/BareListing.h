// What the directory benchmarks measure themselves against: the least a
// native program does to list a directory, and the interleaved rounds in
// which each method takes its turn.
#ifndef BENCH_BARELISTING_H
#define BENCH_BARELISTING_H

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace bench {

// Read the names, stat each one.
inline long ListNatively(const std::string& dir)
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

struct Method {
  const char* name;
  std::function<long()> body;
  std::vector<double> times;
  long entries = 0;
};

inline double Median(std::vector<double> v)
{
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace bench

#endif
