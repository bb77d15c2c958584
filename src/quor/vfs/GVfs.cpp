// GVfs: the companion classes and the operations that every file system
// shares: list filling, path walking, the wildcard match and the emptiness
// and circularity tests.
//
// Index:
//   1. Companion classes
//   2. Shared operations

#include "quor/vfs/GVfs.h"

#include <memory>

#include "quor/primitives/GCharacter.h"
#include "quor/primitives/GVArgs.h"
#include "quor/util/GLog.h"

// --- 1. Companion classes ------------------------------------------------------------

GVfs::File::File(const GString& virtualName, const GString& physicalPath, bool isDirectory, bool deleteOnDestroy)
    : virtualName(virtualName), physicalPath(physicalPath), isDirectory(isDirectory), deleteOnDestroy(deleteOnDestroy)
{}

GVfs::File::~File()
{
  if (!deleteOnDestroy)
    return;
  // A destructor must not throw; a file that is already gone is no error.
  try {
    APIRET rc = isDirectory ? GFile::RemoveDirectory(physicalPath, false) : GFile::RemoveFile(physicalPath, false);
    if (rc != NO_ERROR)
      GTRACE_(GLog::PROD, GString("Could not remove %s: %d", GVArgs(physicalPath).add(static_cast<int>(rc))));
  } catch (GException& e) {
    GTRACE_(GLog::PROD, GString("Could not remove %s: %s", GVArgs(physicalPath).add(e.getMessage())));
  }
}

GVfs::WorkStatus::WorkStatus() {}

GVfs::WorkStatus::~WorkStatus() {}

GVfs::GVfs() {}

GVfs::~GVfs() {}

// --- 2. Shared operations ------------------------------------------------------------

void GVfs::fillList(GFile::List& list, const GString& pathPattern, bool includeFiles, bool includeDirs,
                    bool includeHidden, bool includeSystem)
{
  list.clear();
  GFile split(pathPattern);
  const GString dir = split.getDirectory();
  const GString pattern = split.getFileName();
  const bool caseSensitive = isFileNameCaseSensitive();
  GFileItem item;
  const int handle = findFirst(item, dir, nullptr, nullptr);
  if (handle == 0)
    return;
  // The search is closed on every way out, exceptions included.
  struct Closer {
    GVfs* vfs;
    int handle;
    ~Closer() { vfs->findClose(handle); }
  } closer{this, handle};
  bool more = true;
  while (more) {
    const GString fileName = item.getFileName();
    bool take = item.isDirectory() ? includeDirs && fileName != "." && fileName != ".." : includeFiles;
    if (item.isHidden() && !includeHidden)
      take = false;
    if (item.isSystem() && !includeSystem)
      take = false;
    if (take && WildcardMatch(fileName, pattern, caseSensitive)) {
      const ULONG sizeLow = static_cast<ULONG>(item.size & 0xFFFFFFFFu);
      const ULONG sizeHigh = static_cast<ULONG>(item.size >> 32);
      const ULONG allocLow = static_cast<ULONG>(item.allocatedSize & 0xFFFFFFFFu);
      const ULONG allocHigh = static_cast<ULONG>(item.allocatedSize >> 32);
      list.add(new GFile::List::Item(fileName, item.attributes, sizeLow, sizeHigh, allocLow, allocHigh));
    }
    more = findNext(handle, item);
  }
}

int GVfs::getWalkedPath(const GString& srcDir, GString& dest) const
{
  try {
    GString full;
    if (srcDir.length() >= 2 && GCharacter::IsLetter(srcDir.charAt(0)) && srcDir.charAt(1) == ':') {
      if (srcDir.length() > 2 && isSlash(srcDir.charAt(2))) {
        full = srcDir;
      } else {
        full = GFile::GetCurrentDir(GCharacter::ToUpperCase(srcDir.charAt(0)) - 'A' + 1);
        GFile::AppendSlash(full);
        full += srcDir.substring(2);
      }
    } else if (!srcDir.isEmpty() && isSlash(srcDir.charAt(0))) {
      full = GString("%c:%s", GVArgs(static_cast<char>(GFile::GetCurrentDriveNum() + 64)).add(srcDir));
    } else {
      GString current = GFile::GetCurrentDir(0);
      GFile::AppendSlash(current);
      full = GString("%s%s", GVArgs(current).add(srcDir));
    }
    (void)walkPath(full, GString::Empty);
    dest = full;
    return 0;
  } catch (GFile::DriveQueryException& e) {
    return e.getErrorCode();
  }
}

bool GVfs::walkPath(GString& dir, const GString& walk) const
{
  GString prefix;
  GString rest = dir;
  if (rest.length() >= 2 && rest.charAt(1) == ':') {
    prefix = rest.substring(0, 2);
    rest = rest.substring(2);
  }
  if (!walk.isEmpty()) {
    if (isSlash(walk.charAt(0))) {
      rest = walk;
    } else {
      GFile::AppendSlash(rest);
      rest += walk;
    }
  }
  if (!rest.isEmpty() && isSlash(rest.charAt(0))) {
    prefix += rest.charAt(0);
    rest.removeFirstChar();
  }

  bool ok = true;
  GString out(rest.length() + 1);
  const int len = rest.length();
  int k = 0;
  while (k < len) {
    const bool partStart = k == 0 || isSlash(rest.charAt(k - 1));
    if (partStart && rest.charAt(k) == '.' && k + 1 < len && rest.charAt(k + 1) == '.' &&
        (k + 2 == len || isSlash(rest.charAt(k + 2)))) {
      if (!out.isEmpty())
        out.removeLastChar();
      if (out.isEmpty())
        ok = false;
      while (!out.isEmpty() && !isSlash(out.lastChar()))
        out.removeLastChar();
      k += 2;
      if (k < len)
        k++;
      continue;
    }
    if (partStart && rest.charAt(k) == '.' && (k + 1 == len || isSlash(rest.charAt(k + 1)))) {
      k++;
      if (k < len)
        k++;
      continue;
    }
    out += rest.charAt(k);
    k++;
  }
  dir = prefix + out;
  return ok;
}

bool GVfs::isDirectoryEmpty(const GString& dir, bool* flag)
{
  if (flag != nullptr)
    *flag = false;
  GFileItem item;
  const int handle = findFirst(item, dir, nullptr, nullptr);
  if (handle == 0)
    return true;
  bool empty = true;
  bool more = true;
  try {
    while (more) {
      // The whole file name: "..x" splits into the name "." and the
      // extension ".x", and is a real entry all the same.
      const GString name = item.getFileName();
      if (name != "." && name != "..") {
        empty = false;
        break;
      }
      more = findNext(handle, item);
    }
  } catch (...) {
    findClose(handle);
    throw;
  }
  findClose(handle);
  return empty;
}

int GVfs::testDirectoryCircularity(const GString& srcDir, const GString& dstDir) const
{
  GString src;
  GString dst;
  int rc = getWalkedPath(srcDir, src);
  if (rc != 0)
    return rc;
  rc = getWalkedPath(dstDir, dst);
  if (rc != 0)
    return rc;
  // Linux file systems mostly tell names apart by case: C:\a and C:\A are
  // two directories there, and copying one into the other is no circle.
  const bool ignoreCase = !GFile::IsCaseSensitiveFileSystem(src);
  if (dst.length() < src.length())
    return 0;
  if (!GString(dst, 0, src.length()).equals(src, ignoreCase))
    return 0;
  if (dst.length() == src.length() || isSlash(dst.charAt(src.length())))
    return CircularityRequested;
  // A source with a trailing separator ends on a part boundary already.
  if (!src.isEmpty() && isSlash(src.lastChar()))
    return CircularityRequested;
  return 0;
}

bool GVfs::WildcardMatch(GString name, GString pattern, bool caseSensitive)
{
  if (!caseSensitive) {
    name.toUpperCase();
    pattern.toUpperCase();
  }
  const int nameLen = name.length();
  const int patternLen = pattern.length();
  int n = 0;
  int i = 0;
  int starPattern = -1;  // the last '*' met, or none
  int starName = 0;      // the name position that star has reached
  while (n < nameLen) {
    if (i == patternLen) {
      // The pattern ran out with name left over: a star met before may
      // still take more of the name (a.txt.txt matches *.txt).
      if (starPattern < 0)
        break;
      n = ++starName;
      i = starPattern;
      continue;
    }
    const char p = pattern.charAt(i);
    if (p == '?') {
      n++;
      i++;
    } else if (p == '*') {
      starPattern = i;
      while (i < patternLen && pattern.charAt(i) == '*')
        i++;
      if (i == patternLen)
        return true;
      starName = n;
      const char next = pattern.charAt(i);
      while (n < nameLen && next != '?' && name.charAt(n) != next)
        n++;
    } else if (p == name.charAt(n)) {
      n++;
      i++;
    } else {
      if (starPattern < 0)
        return false;
      n = ++starName;
      i = starPattern;
    }
  }
  for (; i < patternLen; i++) {
    const char p = pattern.charAt(i);
    if (p != '*' && p != '?')
      return false;
  }
  return n == nameLen;
}
