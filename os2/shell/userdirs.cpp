// The user's configuration and state directories of the system's programs:
// "tarvo" below the XDG configuration and state directories, made private
// only when the caller is about to write there.

#include "userdirs.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "../cp/paths.h"
#include "os2/dosfile.h"

namespace os2 {

std::string UserHomeDir()
{
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/')
    return home;
  passwd entry{};
  passwd* found = nullptr;
  std::vector<char> buffer(16384);
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && found->pw_dir[0] == '/')
    return found->pw_dir;
  return std::string();
}

std::string XdgBaseDir(const char* variable, const char* homeFallback)
{
  // The XDG rules ignore a relative value.
  const char* value = std::getenv(variable);
  if (value != nullptr && value[0] == '/')
    return value;
  std::string home = UserHomeDir();
  if (home.empty())
    return std::string();
  return home + homeFallback;
}

std::vector<std::string> XdgDataDirs()
{
  std::vector<std::string> dirs;
  const char* value = std::getenv("XDG_DATA_DIRS");
  for (std::string& dir : SplitPathList(value != nullptr ? value : "", ':'))
    if (dir[0] == '/')
      dirs.push_back(std::move(dir));
  if (dirs.empty())
    dirs = {"/usr/local/share", "/usr/share"};
  return dirs;
}

namespace {

// Every missing level is made with mode 0700, as the XDG rules ask of the
// base directories; levels that exist keep their modes. A link to a
// directory is accepted, since users keep their configuration that way.
[[nodiscard]] bool MakePrivateDirs(const std::string& dir)
{
  struct stat st {};
  if (stat(dir.c_str(), &st) == 0)
    return S_ISDIR(st.st_mode);
  size_t slash = dir.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !MakePrivateDirs(dir.substr(0, slash)))
    return false;
  if (mkdir(dir.c_str(), 0700) == 0)
    return true;
  return errno == EEXIST && stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

}  // namespace os2

APIRET LxQueryUserDir(ULONG kind, PCHAR buffer, ULONG cbBuffer)
{
  if (buffer == nullptr || cbBuffer == 0)
    return ERROR_INVALID_PARAMETER;
  bool make = (kind & LXUD_MAKE) != 0;
  kind &= ~static_cast<ULONG>(LXUD_MAKE);
  std::string base;
  if (kind == LXUD_CONFIG)
    base = os2::XdgBaseDir("XDG_CONFIG_HOME", "/.config");
  else if (kind == LXUD_STATE)
    base = os2::XdgBaseDir("XDG_STATE_HOME", "/.local/state");
  else
    return ERROR_INVALID_PARAMETER;
  if (base.empty())
    return ERROR_PATH_NOT_FOUND;
  std::string dir = base + "/tarvo";
  if (make && !os2::MakePrivateDirs(dir))
    return ERROR_ACCESS_DENIED;
  std::string os2Path;
  APIRET rc = os2::NativeToOs2(dir, &os2Path);
  if (rc != NO_ERROR)
    return rc;
  if (os2Path.size() >= cbBuffer)
    return ERROR_BUFFER_OVERFLOW;
  std::memcpy(buffer, os2Path.c_str(), os2Path.size() + 1);
  return NO_ERROR;
}
