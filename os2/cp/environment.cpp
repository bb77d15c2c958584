// The process environment: the Linux one in OS/2 form at start, and back to
// Linux form for each child.
//
// Only PATH, HOME, TMP, TEMP and COMSPEC hold paths that the program reads or
// writes; those, and only those under their exact Linux names, are converted.
// Names are case-sensitive on Linux (http_proxy and HTTP_PROXY may both be
// set), so no name is ever folded to one case.

#include "environment.h"

#include <limits.h>
#include <unistd.h>

#include <cstring>

#include "ascii.h"
#include "os2/dosenv.h"
#include "os2/dosfile.h"
#include "paths.h"

extern char** environ;

namespace os2 {
namespace {

enum class Kind { Other, PathList, Path };

[[nodiscard]] Kind KindOf(std::string_view name)
{
  if (name == "PATH")
    return Kind::PathList;
  if (name == "HOME" || name == "TMP" || name == "TEMP" || name == "COMSPEC")
    return Kind::Path;
  return Kind::Other;
}

[[nodiscard]] bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i]))
      return false;
  }
  return true;
}

// A path that cannot be converted is kept as it stands, so that nothing of the
// user's environment is lost on the way.
[[nodiscard]] std::string PathToOs2(const std::string& native)
{
  std::string out;
  if (native.empty() || NativeToOs2(native, &out) != NO_ERROR)
    return native;
  return out;
}

[[nodiscard]] std::string PathToNative(const std::string& os2Path)
{
  if (os2Path.empty())
    return os2Path;
  std::vector<char> buffer(os2Path.size() * 3 + PATH_MAX);
  if (LxToNativePath(os2Path.c_str(), buffer.data(), static_cast<ULONG>(buffer.size())) != NO_ERROR)
    return os2Path;
  return buffer.data();
}

// Empty pieces of a Linux PATH mean the current directory. They are dropped,
// since the program searches bare names along PATH only, never in the
// directory the user happens to browse.
[[nodiscard]] std::string PathListToOs2(const std::string& list)
{
  std::string out;
  for (const std::string& piece : SplitPathList(list, ':')) {
    if (!out.empty())
      out += ';';
    out += PathToOs2(piece);
  }
  return out;
}

[[nodiscard]] std::string PathListToNative(const std::string& list)
{
  std::string out;
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(';', start);
    if (end == std::string::npos)
      end = list.size();
    std::string piece = list.substr(start, end - start);
    // OS/2 lists may quote a directory that holds blanks.
    while (!piece.empty() && (piece.front() == ' ' || piece.front() == '\t' || piece.front() == '"'))
      piece.erase(0, 1);
    while (!piece.empty() && (piece.back() == ' ' || piece.back() == '\t' || piece.back() == '"'))
      piece.pop_back();
    if (!piece.empty()) {
      if (!out.empty())
        out += ':';
      out += PathToNative(piece);
    }
    start = end + 1;
  }
  return out;
}

// The command processor of os2/tools/, installed beside the executable.
[[nodiscard]] std::string CommandProcessorPath()
{
  char exe[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0)
    return "/usr/bin/os2cmd";
  std::string path(exe, static_cast<size_t>(n));
  size_t slash = path.rfind('/');
  path.erase(slash == std::string::npos ? 0 : slash + 1);
  return path + "os2cmd";
}

void Append(std::string* block, std::string_view name, const std::string& value)
{
  block->append(name);
  block->push_back('=');
  block->append(value);
  block->push_back('\0');
}

}  // namespace

std::string MakeOs2EnvironmentBlock(const std::vector<std::string>& nativeEntries)
{
  std::string block;
  bool haveTmp = false;
  bool haveTemp = false;
  bool haveComspec = false;
  const std::string* tmpdir = nullptr;
  for (const std::string& entry : nativeEntries) {
    size_t eq = entry.find('=');
    if (eq == std::string::npos || eq == 0)
      continue;
    std::string_view name(entry.data(), eq);
    std::string value = entry.substr(eq + 1);
    if (name == "TMP")
      haveTmp = true;
    else if (name == "TEMP")
      haveTemp = true;
    else if (name == "COMSPEC")
      haveComspec = true;
    else if (name == "TMPDIR")
      tmpdir = &entry;
    switch (KindOf(name)) {
    case Kind::PathList:
      Append(&block, name, PathListToOs2(value));
      break;
    case Kind::Path:
      Append(&block, name, PathToOs2(value));
      break;
    case Kind::Other:
      Append(&block, name, value);
      break;
    }
  }
  std::string temp = "/tmp";
  if (tmpdir != nullptr && tmpdir->size() > 7)
    temp = tmpdir->substr(7);
  if (!haveTmp)
    Append(&block, "TMP", PathToOs2(temp));
  if (!haveTemp)
    Append(&block, "TEMP", PathToOs2(temp));
  if (!haveComspec)
    Append(&block, "COMSPEC", PathToOs2(CommandProcessorPath()));
  block.push_back('\0');
  return block;
}

const char* ProcessEnvironmentBlock()
{
  static const std::string block = [] {
    std::vector<std::string> entries;
    for (char** e = environ; e != nullptr && *e != nullptr; ++e)
      entries.emplace_back(*e);
    return MakeOs2EnvironmentBlock(entries);
  }();
  return block.data();
}

std::vector<std::string> NativeEnvironment(const char* os2Block, bool consoleMonitor)
{
  std::vector<std::string> out;
  bool haveTerm = false;
  for (const char* p = os2Block; p != nullptr && *p != '\0'; p += std::strlen(p) + 1) {
    std::string entry(p);
    size_t eq = entry.find('=');
    if (eq == std::string::npos) {
      out.push_back(entry);
      continue;
    }
    std::string name = entry.substr(0, eq);
    std::string value = entry.substr(eq + 1);
    if (consoleMonitor && name == "TERM") {
      if (haveTerm)
        continue;
      haveTerm = true;
      value = "dumb";
    }
    switch (KindOf(name)) {
    case Kind::PathList:
      out.push_back(name + "=" + PathListToNative(value));
      break;
    case Kind::Path:
      out.push_back(name + "=" + PathToNative(value));
      break;
    case Kind::Other:
      out.push_back(name + "=" + value);
      break;
    }
  }
  if (consoleMonitor && !haveTerm)
    out.emplace_back("TERM=dumb");
  return out;
}

const char* FindEnvironmentValue(const char* block, std::string_view name)
{
  const char* folded = nullptr;
  int foldedCount = 0;
  for (const char* p = block; p != nullptr && *p != '\0'; p += std::strlen(p) + 1) {
    const char* eq = std::strchr(p, '=');
    if (eq == nullptr)
      continue;
    std::string_view entryName(p, static_cast<size_t>(eq - p));
    if (entryName == name)
      return eq + 1;
    if (EqualsIgnoreCase(entryName, name)) {
      folded = eq + 1;
      ++foldedCount;
    }
  }
  return foldedCount == 1 ? folded : nullptr;
}

}  // namespace os2

APIRET DosScanEnv(PCSZ name, PSZ* value)
{
  if (name == nullptr || value == nullptr)
    return ERROR_INVALID_PARAMETER;
  const char* found = os2::FindEnvironmentValue(os2::ProcessEnvironmentBlock(), name);
  if (found == nullptr)
    return ERROR_ENVVAR_NOT_FOUND;
  *value = const_cast<PSZ>(found);
  return NO_ERROR;
}
