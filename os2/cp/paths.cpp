// Paths at the border: OS/2 paths (X:\A\B, either separator, relative or
// drive-relative) into Linux paths and back.
//
// Paths are resolved lexically, as OS/2 knows no links: "C:\LINK\.." is the
// root of C: whatever LINK points to, and ".." never climbs above a drive's
// root. A Linux name holding a character that OS/2 forbids in names (control
// characters, \ : * ? " < > |) shows that character as the private-use code
// point U+F000 plus the character, which the way back turns into the byte
// again, so every file stays reachable. A Linux name that holds such a code
// point itself, or U+F000, shows it after a U+F000, so that no two Linux
// names share an OS/2 name and each OS/2 name leads back to its own file.

#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ascii.h"
#include "errors.h"
#include "os2/dosfile.h"
#include "paths.h"
#include "os2/utf8.h"

namespace os2 {
namespace {

constexpr size_t MaxNameBytes = 255;

bool IsForbiddenInName(unsigned char c)
{
  return (c >= 0x01 && c <= 0x1F) || c == '"' || c == '*' || c == ':' || c == '<' || c == '>' || c == '?' ||
         c == '\\' || c == '|';
}

constexpr char32_t MappedBase = 0xF000;

// The code point a forbidden character is shown as.
char32_t Mapped(unsigned char c)
{
  return MappedBase + c;
}

// Code points that stand for something else in OS/2 form: the mapped
// characters and the escape U+F000 itself.
bool IsMappingCode(char32_t c)
{
  return c == MappedBase || (c > MappedBase && c < MappedBase + 0x80 && IsForbiddenInName(c - MappedBase));
}

// strict: a forbidden character that was not mapped is refused. Paths handed
// to Linux programs are converted leniently, since a user may type wildcards
// for the program to expand.
APIRET NameToNativeImpl(std::string_view os2Name, std::string* native, bool strict)
{
  native->clear();
  native->reserve(os2Name.size());
  for (size_t i = 0; i < os2Name.size();) {
    const size_t start = i;
    const char32_t c = utf8::Next(os2Name, i);
    if (c == MappedBase) {
      // U+F000 before a mapping code stands for that code point as it is.
      size_t end = i;
      if (i < os2Name.size() && IsMappingCode(utf8::Next(os2Name, end))) {
        native->append(os2Name.substr(i, end - i));
        i = end;
        continue;
      }
      // Alone it has no Linux form of its own: the name it would give is
      // already the form of "U+F000 U+F000".
      if (strict)
        return ERROR_INVALID_NAME;
    } else if (IsMappingCode(c)) {
      *native += static_cast<char>(c - MappedBase);
      continue;
    } else if (strict && c < 0x80 && IsForbiddenInName(static_cast<unsigned char>(c))) {
      return ERROR_INVALID_NAME;
    }
    native->append(os2Name.substr(start, i - start));
  }
  return NO_ERROR;
}

void SplitComponents(std::string_view s, std::vector<std::string_view>* out, char sep1, char sep2)
{
  size_t start = 0;
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == sep1 || s[i] == sep2) {
      if (i > start)
        out->push_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
}

// The part shared by paths and patterns. With pattern non-null the last
// component is not resolved but handed back as it stands.
APIRET Resolve(const char* os2Path, ResolvedPath* out, std::string* pattern, bool strict)
{
  if (os2Path == nullptr || out == nullptr)
    return ERROR_INVALID_PARAMETER;
  std::string_view s(os2Path);
  if (s.empty())
    return ERROR_PATH_NOT_FOUND;
  char drive;
  if (s.size() >= 2 && IsAsciiLetter(s[0]) && s[1] == ':') {
    drive = AsciiUpper(s[0]);
    s.remove_prefix(2);
  } else {
    // \\server\share names need a network redirector, which is not here.
    if (s.size() >= 2 && s[0] == '\\' && s[1] == '\\')
      return ERROR_BAD_NETPATH;
    drive = CurrentDriveLetter();
  }
  std::string root, cwd;
  if (!DriveDirs(drive, &root, &cwd))
    return ERROR_INVALID_DRIVE;
  bool absolute = !s.empty() && IsSeparator(s[0]);
  std::vector<std::string_view> comps;
  SplitComponents(s, &comps, '\\', '/');
  if (pattern != nullptr) {
    pattern->clear();
    if (!s.empty() && !IsSeparator(s.back()) && !comps.empty()) {
      *pattern = std::string(comps.back());
      comps.pop_back();
    }
  }
  // The stack holds Linux names below the drive's root.
  std::vector<std::string> stack;
  if (!absolute && cwd.size() > root.size()) {
    std::vector<std::string_view> base;
    SplitComponents(std::string_view(cwd).substr(root.size()), &base, '/', '/');
    for (std::string_view b : base)
      stack.emplace_back(b);
  }
  std::string name;
  for (std::string_view c : comps) {
    if (c == ".")
      continue;
    if (c == "..") {
      if (!stack.empty())
        stack.pop_back();
      continue;
    }
    APIRET rc = NameToNativeImpl(c, &name, strict);
    if (rc != NO_ERROR)
      return rc;
    if (name.size() > MaxNameBytes)
      return ERROR_FILENAME_EXCED_RANGE;
    stack.push_back(name);
  }
  std::string native = root;
  for (const std::string& c : stack) {
    if (native.back() != '/')
      native += '/';
    native += c;
  }
  if (native.size() >= PATH_MAX)
    return ERROR_FILENAME_EXCED_RANGE;
  out->native = std::move(native);
  out->drive = drive;
  out->atDriveRoot = stack.empty();
  return NO_ERROR;
}

}  // namespace

bool IsSeparator(char c)
{
  return c == '\\' || c == '/';
}

bool HasWildcards(std::string_view s)
{
  return s.find_first_of("*?") != std::string_view::npos;
}

bool NameNeedsMapping(std::string_view native)
{
  for (char c : native)
    if (IsForbiddenInName(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) == 0xEF)
      return true;
  return false;
}

std::string NameToOs2(std::string_view native)
{
  std::string out;
  out.reserve(native.size());
  for (size_t i = 0; i < native.size();) {
    const size_t start = i;
    const char32_t c = utf8::Next(native, i);
    if (c != utf8::Invalid && c < 0x80 && IsForbiddenInName(static_cast<unsigned char>(c))) {
      utf8::Append(out, Mapped(static_cast<unsigned char>(c)));
      continue;
    }
    if (IsMappingCode(c))
      utf8::Append(out, MappedBase);
    out.append(native.substr(start, i - start));
  }
  return out;
}

APIRET NameToNative(std::string_view os2Name, std::string* native)
{
  return NameToNativeImpl(os2Name, native, true);
}

APIRET ResolvePath(const char* os2Path, ResolvedPath* out)
{
  return Resolve(os2Path, out, nullptr, true);
}

APIRET ResolvePattern(const char* os2Path, ResolvedPath* dir, std::string* pattern)
{
  return Resolve(os2Path, dir, pattern, true);
}

std::string NativeParentOf(const std::string& native)
{
  size_t slash = native.rfind('/');
  return slash == 0 || slash == std::string::npos ? std::string("/") : native.substr(0, slash);
}

std::string NormaliseNative(std::string_view native)
{
  std::vector<std::string_view> comps, stack;
  SplitComponents(native, &comps, '/', '/');
  for (std::string_view c : comps) {
    if (c == ".")
      continue;
    if (c == "..") {
      if (!stack.empty())
        stack.pop_back();
      continue;
    }
    stack.push_back(c);
  }
  std::string out;
  for (std::string_view c : stack) {
    out += '/';
    out += c;
  }
  return out.empty() ? std::string("/") : out;
}

APIRET NativeToOs2(const std::string& native, std::string* os2Path)
{
  std::string abs;
  if (native.empty() || native[0] != '/') {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof(cwd)) == nullptr)
      return ApiretFromErrno(errno);
    abs = std::string(cwd) + "/" + native;
  } else {
    abs = native;
  }
  abs = NormaliseNative(abs);
  std::string rest;
  char drive = DriveOfNative(abs, &rest);
  std::string out;
  out += drive;
  out += ":\\";
  std::vector<std::string_view> comps;
  SplitComponents(rest, &comps, '/', '/');
  for (size_t i = 0; i < comps.size(); ++i) {
    if (i > 0)
      out += '\\';
    out += NameToOs2(comps[i]);
  }
  *os2Path = std::move(out);
  return NO_ERROR;
}

std::vector<std::string> SplitPathList(std::string_view list, char separator)
{
  std::vector<std::string> pieces;
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(separator, start);
    if (end == std::string_view::npos)
      end = list.size();
    if (end > start)
      pieces.emplace_back(list.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

}  // namespace os2

using namespace os2;

namespace {

APIRET CopyOut(const std::string& s, PCHAR buffer, ULONG cbBuffer)
{
  if (buffer == nullptr || s.size() + 1 > cbBuffer)
    return ERROR_BUFFER_OVERFLOW;
  memcpy(buffer, s.c_str(), s.size() + 1);
  return NO_ERROR;
}

}  // namespace

APIRET LxToNativePath(PCSZ os2Path, PCHAR buffer, ULONG cbBuffer)
{
  ResolvedPath p;
  APIRET rc = Resolve(os2Path, &p, nullptr, false);
  if (rc != NO_ERROR)
    return rc;
  return CopyOut(p.native, buffer, cbBuffer);
}

APIRET LxNameFromNative(PCSZ nativeName, PCHAR buffer, ULONG cbBuffer)
{
  if (nativeName == nullptr || std::strchr(nativeName, '/') != nullptr)
    return ERROR_INVALID_PARAMETER;
  return CopyOut(os2::NameToOs2(nativeName), buffer, cbBuffer);
}

APIRET LxFromNativePath(PCSZ nativePath, PCHAR buffer, ULONG cbBuffer)
{
  if (nativePath == nullptr)
    return ERROR_INVALID_PARAMETER;
  std::string out;
  APIRET rc = NativeToOs2(nativePath, &out);
  if (rc != NO_ERROR)
    return rc;
  return CopyOut(out, buffer, cbBuffer);
}

APIRET LxCreatePrivateDir(PCSZ parentDir, PCSZ prefix, PCHAR buffer, ULONG cbBuffer)
{
  if (parentDir == nullptr || prefix == nullptr || std::strchr(prefix, '/') != nullptr ||
      std::strchr(prefix, '\\') != nullptr)
    return ERROR_INVALID_PARAMETER;
  ResolvedPath p;
  APIRET rc = Resolve(parentDir, &p, nullptr, false);
  if (rc != NO_ERROR)
    return rc;
  std::string templ = p.native;
  if (templ.empty() || templ.back() != '/')
    templ += '/';
  templ += prefix;
  templ += "XXXXXX";
  // mkdtemp makes the directory 0700 under a name no other user can have
  // taken beforehand.
  if (mkdtemp(templ.data()) == nullptr)
    return ApiretFromErrno(errno);
  std::string out;
  rc = NativeToOs2(templ.c_str(), &out);
  if (rc == NO_ERROR)
    rc = CopyOut(out, buffer, cbBuffer);
  if (rc != NO_ERROR)
    (void)rmdir(templ.c_str());
  return rc;
}
