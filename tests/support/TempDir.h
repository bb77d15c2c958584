// Private temporary directories and files for tests: each is made fresh
// under $TMPDIR with a unique name and removed with everything in it when
// its owner goes, so a whole run leaves nothing behind.
#ifndef TESTS_SUPPORT_TEMPDIR_H
#define TESTS_SUPPORT_TEMPDIR_H

#include <fcntl.h>
#include <ftw.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace support {

inline int RemoveEntry(const char* path, const struct stat* st, int type, struct FTW*)
{
  // A test may have taken the write right away; give it back so that the
  // entries inside can go. Links are removed, never followed.
  if (type == FTW_DP && st != nullptr && (st->st_mode & S_IRWXU) != S_IRWXU)
    (void)chmod(path, st->st_mode | S_IRWXU);
  return remove(path);
}

// Removes a tree without following a link out of it.
inline void RemoveTree(const std::string& path)
{
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0)
    return;
  if (S_ISDIR(st.st_mode)) {
    // Directories that lost their read or search right are opened first.
    (void)nftw(
        path.c_str(),
        [](const char* p, const struct stat* s, int type, struct FTW*) {
          if ((type == FTW_D || type == FTW_DNR) && s != nullptr && (s->st_mode & S_IRWXU) != S_IRWXU)
            (void)chmod(p, s->st_mode | S_IRWXU);
          return 0;
        },
        16, FTW_PHYS);
  }
  (void)nftw(path.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

// The temporary directory the environment names, else /tmp.
inline std::string TempRoot()
{
  const char* dir = std::getenv("TMPDIR");
  return dir != nullptr && dir[0] == '/' ? std::string(dir) : std::string("/tmp");
}

// A new directory of the caller's alone (mode 0700), by its real path, or
// an empty text where none could be made.
inline std::string MakeTempDir(const std::string& prefix)
{
  std::string pattern = TempRoot() + "/tarvo-" + prefix + "-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr)
    return std::string();
  char real[PATH_MAX];
  if (realpath(pattern.c_str(), real) == nullptr)
    return pattern;
  return real;
}

// A temporary directory that lives as long as the object.
class TempDir
{
private:
  std::string dir;

public:
  explicit TempDir(const std::string& prefix = "test") : dir(MakeTempDir(prefix)) {}
  ~TempDir()
  {
    if (!dir.empty())
      RemoveTree(dir);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  bool valid() const { return !dir.empty(); }
  const std::string& path() const { return dir; }
  std::filesystem::path operator/(const std::string& relative) const { return std::filesystem::path(dir) / relative; }
};

inline bool WriteFile(const std::string& path, const std::string& content, mode_t mode = 0644)
{
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0)
    return false;
  bool ok = write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
  return close(fd) == 0 && ok;
}

// The file's content, or "<missing>" where it cannot be read.
inline std::string ReadFile(const std::string& path)
{
  std::string out;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return "<missing>";
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof(buf))) > 0)
    out.append(buf, static_cast<size_t>(n));
  close(fd);
  return out;
}

inline bool Exists(const std::string& path)
{
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

}  // namespace support

#endif
