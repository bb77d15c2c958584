// What the directory benchmarks measure themselves against: the least a
// native program does to list a directory, and the interleaved rounds in
// which each method takes its turn.
#ifndef BENCH_BARELISTING_H
#define BENCH_BARELISTING_H

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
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

// One round unmeasured warms the caches for all; then each method takes its
// turn in every round, so that a drift of the machine falls on all alike.
inline void RunInterleaved(std::vector<Method>& methods, int rounds)
{
  for (Method& m : methods)
    m.entries = m.body();
  for (int r = 0; r < rounds; r++)
    for (Method& m : methods) {
      auto start = std::chrono::steady_clock::now();
      m.entries = m.body();
      m.times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

// A line a method: its median, what it found and its share of the bare loop.
inline void PrintMedians(const std::vector<Method>& methods, double bare, int files, int rounds, int nameWidth)
{
  std::printf("directory of %d entries, median of %d interleaved rounds\n", files, rounds);
  for (const Method& m : methods)
    std::printf("  %-*s %8.2f ms  %7ld entries  %5.2f x bare loop\n", nameWidth, m.name, Median(m.times) * 1000,
                m.entries, Median(m.times) / bare);
}

}  // namespace bench

#endif
