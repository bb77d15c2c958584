// Directory search: DosFindFirst, DosFindNext, DosFindClose.
//
// This is the hot path of every panel: entries come from getdents64, the
// pattern is tested on the name before anything else, and a matching entry
// costs one statx (a link one more, for its target) and one read of
// user.os2.attr, relative to the directory, where the file system keeps user
// attributes. The entries of each read are examined on a few threads at once
// and handed out in directory order. The layer's kinds level takes the kind
// from the directory entry and calls nothing more, except for a link (its
// target's kind) and where the file system does not tell the kind.
//
// Patterns follow OS/2's rules: case is ignored (ASCII), '*' matches any run
// of characters, '?' one character or nothing at a dot or at the end, and a
// '.' also matches the end of a name without a dot, so "*.*" matches every
// name and "*." the names without one. "." and ".." are entries like any
// other, except at a drive's root.
//
// Index:
//   1. Pattern matching
//   2. Search state
//   3. Filling the buffer

#include <dirent.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ascii.h"
#include "attributes.h"
#include "find.h"
#include "errors.h"
#include "handles.h"
#include "os2/dosfile.h"
#include "paths.h"
#include "os2/utf8.h"
#include "workers.h"

namespace os2 {
namespace {

// --- 1. Pattern matching -------------------------------------------------------------

// Code points of a UTF-8 name; a byte that starts no valid sequence stands
// for itself as a code of its own, so every name can be matched and two
// invalid bytes never match each other.
std::u32string Decode(std::string_view s)
{
  std::u32string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const size_t start = i;
    const char32_t c = utf8::Next(s, i);
    out += c != utf8::Invalid ? c : static_cast<char32_t>(0xDC00 + static_cast<unsigned char>(s[start]));
  }
  return out;
}

// Matching remembers the positions (pattern, name) known to fail, so each
// pair is tried once and a pattern of many stars stays quick.
class Matcher
{
public:
  Matcher(const std::u32string& pattern, const std::u32string& name)
      : p(pattern), n(name), nameHasDot(name.find(U'.') != std::u32string::npos),
        failed((pattern.size() + 1) * (name.size() + 1), false)
  {}

  [[nodiscard]] bool from(size_t pi, size_t ni)
  {
    const size_t key = pi * (n.size() + 1) + ni;
    if (failed[key])
      return false;
    const bool ok = step(pi, ni);
    if (!ok)
      failed[key] = true;
    return ok;
  }

private:
  const std::u32string& p;
  const std::u32string& n;
  const bool nameHasDot;
  std::vector<bool> failed;

  [[nodiscard]] bool step(size_t pi, size_t ni)
  {
    if (pi == p.size())
      return ni == n.size();
    const char32_t c = p[pi];
    if (c == '*') {
      size_t next = pi;
      while (next < p.size() && p[next] == '*')
        ++next;
      if (next == p.size())
        return true;
      // The star matches nothing here, or one more character.
      return from(next, ni) || (ni < n.size() && from(pi, ni + 1));
    }
    if (c == '?') {
      if (ni < n.size() && from(pi + 1, ni + 1))
        return true;
      return (ni == n.size() || n[ni] == '.') && from(pi + 1, ni);
    }
    if (c == '.') {
      if (ni < n.size() && n[ni] == '.')
        return from(pi + 1, ni + 1);
      return ni == n.size() && !nameHasDot && from(pi + 1, ni);
    }
    return ni < n.size() && AsciiUpper(c) == AsciiUpper(n[ni]) && from(pi + 1, ni + 1);
  }
};

bool Matches(const std::u32string& pattern, std::string_view os2Name)
{
  const std::u32string n = Decode(os2Name);
  return Matcher(pattern, n).from(0, 0);
}

// Entries with the hidden, system or directory bit come only when the mask
// allows them; bits in the second byte must be set.
bool Wanted(ULONG attributes, ULONG mask)
{
  const ULONG must = (mask >> 8) & 0x37;
  const ULONG may = (mask & 0x37) | must;
  for (ULONG bit :
       {static_cast<ULONG>(FILE_HIDDEN), static_cast<ULONG>(FILE_SYSTEM), static_cast<ULONG>(FILE_DIRECTORY)})
    if ((attributes & bit) && !(may & bit))
      return false;
  return (attributes & must) == must;
}

// --- 2. Search state -----------------------------------------------------------------

struct Found {
  std::string name;  // OS/2 form
  FileFacts facts;
};

struct LinuxDirent64 {
  uint64_t d_ino;
  int64_t d_off;
  unsigned short d_reclen;
  unsigned char d_type;
  char d_name[1];
};

constexpr size_t DirentBuffer = 64 * 1024;
// Entries of one read examined together; fewer are not worth the helpers.
constexpr size_t SharedFrom = 64;
constexpr size_t SharedGrain = 32;

// getxattrat (Linux 6.13) reads an attribute relative to a directory, which
// spares the kernel the walk of the full path; where the kernel lacks it the
// full path serves.
struct XattrArgs {
  uint64_t value;
  uint32_t size;
  uint32_t flags;
};
#ifndef SYS_getxattrat
#if defined(__x86_64__) || defined(__aarch64__) || defined(__riscv)
#define SYS_getxattrat 464
#endif
#endif
std::atomic<bool> noGetxattrat{false};

ssize_t AttrByteAt(int dfd, const char* name, const std::string& dirPath, unsigned char* b)
{
#ifdef SYS_getxattrat
  if (!noGetxattrat.load(std::memory_order_relaxed)) {
    XattrArgs args{reinterpret_cast<uint64_t>(b), 1, 0};
    const long n = syscall(SYS_getxattrat, dfd, name, 0, AttrXattr, &args, sizeof args);
    if (n >= 0 || errno != ENOSYS)
      return n;
    noGetxattrat.store(true, std::memory_order_relaxed);
  }
#else
  (void)dfd;
#endif
  const std::string full = dirPath == "/" ? "/" + std::string(name) : dirPath + "/" + name;
  return getxattr(full.c_str(), AttrXattr, b, 1);
}

class Search
{
public:
  std::mutex mutex;
  UniqueFd dir;
  std::string dirPath;
  std::u32string pattern;
  // "*" and "*.*" match every name: nothing to decode or match.
  bool matchAll = false;
  ULONG mask = 0;
  ULONG level = FIL_STANDARD;
  bool atRoot = false;
  bool literal = false;        // one name looked up, no directory read
  std::vector<Found> pending;  // found by a literal search, not yet handed out

  // The next matching entry, left in place until advance(); null at the end
  // of the directory or on an error, which *rc then tells.
  [[nodiscard]] const Found* peek(APIRET* rc);
  void advance();

private:
  // Devices found without user attributes. The answer for an entry holds for
  // its own file system only, and one read through a link is never taken
  // as a file system's answer. Entries are examined on several threads, so
  // the list only grows, slot by slot.
  static constexpr size_t MaxDevices = 8;
  std::atomic<dev_t> withoutXattrs[MaxDevices] = {};
  std::atomic<size_t> devicesWithout{0};

  std::vector<char> buffer;
  bool ended = false;
  APIRET endRc = NO_ERROR;
  // The entries of the last read, in directory order, and which matched.
  struct Entry {
    const char* name;
    unsigned char type;
  };
  std::vector<Entry> entries;
  std::vector<Found> found;
  std::vector<char> matched;
  size_t at = 0;

  [[nodiscard]] bool readBatch();
  [[nodiscard]] bool examine(const char* name, unsigned char type, Found* out);
  [[nodiscard]] bool examineKind(const char* name, unsigned char type, bool hidden, Found* out) const;
  [[nodiscard]] bool keepsXattrs(dev_t device) const;
  void noteWithoutXattrs(dev_t device);
};

const Found* Search::peek(APIRET* rc)
{
  *rc = NO_ERROR;
  if (!pending.empty())
    return &pending.front();
  for (;;) {
    while (at < entries.size()) {
      if (matched[at])
        return &found[at];
      ++at;
    }
    if (literal || ended || !readBatch()) {
      *rc = endRc;
      return nullptr;
    }
  }
}

void Search::advance()
{
  if (!pending.empty())
    pending.erase(pending.begin());
  else
    ++at;
}

bool Search::readBatch()
{
  if (buffer.empty())
    buffer.resize(DirentBuffer);
  const ssize_t n = getdents64(dir.get(), buffer.data(), buffer.size());
  if (n <= 0) {
    endRc = n < 0 ? ApiretFromErrno(errno) : NO_ERROR;
    ended = true;
    return false;
  }
  entries.clear();
  for (size_t pos = 0; pos < static_cast<size_t>(n);) {
    const auto* d = reinterpret_cast<const LinuxDirent64*>(buffer.data() + pos);
    entries.push_back(Entry{d->d_name, d->d_type});
    pos += d->d_reclen;
  }
  // The Found records keep their strings from batch to batch, so names of
  // any length stop costing an allocation once the first batch is done.
  if (found.size() < entries.size())
    found.resize(entries.size());
  matched.assign(entries.size(), 0);
  at = 0;
  const auto examineRun = [this](size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i)
      matched[i] = examine(entries[i].name, entries[i].type, &found[i]) ? 1 : 0;
  };
  // The kinds level mostly calls nothing per entry: not worth the helpers.
  if (entries.size() >= SharedFrom && level != FIL_LXKINDSL)
    RunShared(entries.size(), SharedGrain, examineRun);
  else
    examineRun(0, entries.size());
  return true;
}

bool Search::keepsXattrs(dev_t device) const
{
  const size_t n = std::min(devicesWithout.load(std::memory_order_acquire), MaxDevices);
  for (size_t i = 0; i < n; ++i)
    if (withoutXattrs[i].load(std::memory_order_relaxed) == device)
      return false;
  return true;
}

void Search::noteWithoutXattrs(dev_t device)
{
  // Two threads may note one device twice; a full list just asks again.
  size_t i = devicesWithout.load(std::memory_order_relaxed);
  if (i < MaxDevices) {
    withoutXattrs[i].store(device, std::memory_order_relaxed);
    (void)devicesWithout.compare_exchange_strong(i, i + 1, std::memory_order_release);
  }
}

bool Search::examine(const char* name, unsigned char type, Found* out)
{
  const bool dotEntry = name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
  if (dotEntry && atRoot)
    return false;
  const std::string_view native(name);
  const bool mapped = NameNeedsMapping(native);
  if (mapped) {
    out->name = NameToOs2(native);
    // A name that OS/2's one-byte length cannot hold stays out of sight.
    if (out->name.size() > 255)
      return false;
  } else {
    out->name.assign(native);
  }
  if (!matchAll && !Matches(pattern, out->name))
    return false;
  if (level == FIL_LXKINDSL)
    return examineKind(name, dotEntry ? static_cast<unsigned char>(DT_DIR) : type, IsHiddenName(native), out);
  struct statx st {};
  const int dfd = dir.get();
  bool isLink = type == DT_LNK;
  int flags = AT_NO_AUTOMOUNT | (isLink || dotEntry ? 0 : AT_SYMLINK_NOFOLLOW);
  int r = statx(dfd, name, flags, StatxMask, &st);
  if (r == 0 && !isLink && S_ISLNK(st.stx_mode)) {
    // The directory entry did not tell its type.
    isLink = true;
    r = statx(dfd, name, AT_NO_AUTOMOUNT, StatxMask, &st);
  }
  const bool hidden = IsHiddenName(native);
  if (r != 0) {
    if (!isLink)
      return false;  // gone since the directory was read
    struct statx linkSt {};
    if (statx(dfd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, StatxMask, &linkSt) != 0)
      return false;
    out->facts = DanglingLinkFacts(linkSt, hidden);
  } else {
    int attrByte = -1;
    const dev_t device = makedev(st.stx_dev_major, st.stx_dev_minor);
    if (keepsXattrs(device)) {
      unsigned char b = 0;
      const ssize_t n = AttrByteAt(dfd, name, dirPath, &b);
      if (n == 1)
        attrByte = b & XattrBits;
      else if (n < 0 && errno == ENOTSUP && !isLink)
        noteWithoutXattrs(device);
    }
    out->facts = FactsOf(st, isLink, hidden, attrByte);
  }
  return Wanted(out->facts.attributes, mask);
}

bool Search::examineKind(const char* name, unsigned char type, bool hidden, Found* out) const
{
  const int dfd = dir.get();
  struct statx st {};
  if (type == DT_UNKNOWN) {
    if (statx(dfd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_TYPE, &st) != 0)
      return false;  // gone since the directory was read
    type = S_ISLNK(st.stx_mode) ? DT_LNK : S_ISDIR(st.stx_mode) ? DT_DIR : DT_REG;
  }
  ULONG attributes = hidden ? FILE_HIDDEN : 0;
  if (type == DT_DIR) {
    attributes |= FILE_DIRECTORY;
  } else if (type == DT_LNK) {
    // As at the other levels, the other bits describe the target; a
    // dangling link is a file.
    attributes |= FILE_LINK;
    if (statx(dfd, name, AT_NO_AUTOMOUNT, STATX_TYPE, &st) == 0 && S_ISDIR(st.stx_mode))
      attributes |= FILE_DIRECTORY;
  }
  out->facts = FileFacts{};
  out->facts.attributes = attributes;
  return Wanted(attributes, mask);
}

class SearchTable
{
public:
  std::mutex mutex;
  std::map<HDIR, std::shared_ptr<Search>> searches;
};

SearchTable& Searches()
{
  static SearchTable* table = new SearchTable();
  return *table;
}

// --- 3. Filling the buffer -----------------------------------------------------------

size_t AlignUp(size_t n, size_t to)
{
  return (n + to - 1) & ~(to - 1);
}

ULONG Size32(ULONGLONG size)
{
  return size > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<ULONG>(size);
}

template <typename T>
void FillEntry(T* e, const Found& f)
{
  e->oNextEntryOffset = 0;
  e->fdateCreation = f.facts.createDate;
  e->ftimeCreation = f.facts.createTime;
  e->fdateLastAccess = f.facts.accessDate;
  e->ftimeLastAccess = f.facts.accessTime;
  e->fdateLastWrite = f.facts.writeDate;
  e->ftimeLastWrite = f.facts.writeTime;
  e->attrFile = f.facts.attributes;
  e->cchName = static_cast<UCHAR>(f.name.size());
  memcpy(e->achName, f.name.c_str(), f.name.size() + 1);
}

// Writes entries until the count or the buffer is full. An entry that does
// not fit waits for the next call.
[[nodiscard]] APIRET Fill(Search& s, char* buffer, ULONG cbBuffer, PULONG count)
{
  const ULONG wanted = *count;
  ULONG filled = 0;
  size_t off = 0;
  ULONG* previousNext = nullptr;
  char* previous = nullptr;
  APIRET rc = NO_ERROR;
  while (filled < wanted) {
    const Found* found = s.peek(&rc);
    if (found == nullptr)
      break;
    const Found& f = *found;
    const bool longLayout = s.level != FIL_STANDARD;
    const size_t header = longLayout ? offsetof(FILEFINDBUF3L, achName) : offsetof(FILEFINDBUF3, achName);
    size_t entryOff = previous == nullptr ? 0 : AlignUp(off, longLayout ? 8 : 4);
    size_t need = header + f.name.size() + 1;
    if (entryOff + need > cbBuffer) {
      if (filled == 0) {
        *count = 0;
        return ERROR_BUFFER_OVERFLOW;
      }
      break;
    }
    char* at = buffer + entryOff;
    if (longLayout) {
      auto* e = reinterpret_cast<FILEFINDBUF3L*>(at);
      FillEntry(e, f);
      e->cbFile = static_cast<LONGLONG>(f.facts.size);
      e->cbFileAlloc = static_cast<LONGLONG>(f.facts.allocated);
    } else {
      auto* e = reinterpret_cast<FILEFINDBUF3*>(at);
      FillEntry(e, f);
      e->cbFile = Size32(f.facts.size);
      e->cbFileAlloc = Size32(f.facts.allocated);
    }
    if (previousNext != nullptr) {
      ULONG next = static_cast<ULONG>(at - previous);
      memcpy(previousNext, &next, sizeof(next));
    }
    previous = at;
    previousNext = reinterpret_cast<ULONG*>(at);
    off = entryOff + need;
    ++filled;
    s.advance();
  }
  *count = filled;
  if (filled > 0)
    return NO_ERROR;
  return rc != NO_ERROR ? rc : ERROR_NO_MORE_FILES;
}

// The name with the case of every ASCII letter turned.
std::string TurnedCase(std::string_view name)
{
  std::string out(name);
  for (char& c : out)
    c = IsAsciiLower(c) ? AsciiUpper(c) : AsciiLower(c);
  return out;
}

// Whether the file system finds the same entry under the name with its case
// turned, that is whether it ignores case there.
bool IgnoresCase(const std::string& native, size_t nameStart, const struct statx& st)
{
  std::string turned = native.substr(0, nameStart) + TurnedCase(std::string_view(native).substr(nameStart));
  if (turned == native)
    return false;
  struct statx other {};
  return statx(AT_FDCWD, turned.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_INO, &other) == 0 &&
         other.stx_ino == st.stx_ino && other.stx_dev_major == st.stx_dev_major &&
         other.stx_dev_minor == st.stx_dev_minor;
}

// A search for one name without wildcards: one lookup, no directory read
// (but on a file system that ignores case, where the stored spelling is
// looked up).
[[nodiscard]] APIRET FindLiteral(Search& s, const ResolvedPath& dir, const std::string& pattern)
{
  std::string native;
  std::string name = pattern;
  if (pattern == "." || pattern == "..") {
    if (dir.atDriveRoot)
      return ERROR_NO_MORE_FILES;
    native = pattern == "." ? dir.native : dir.native.substr(0, std::max<size_t>(1, dir.native.rfind('/')));
  } else {
    std::string nativeName;
    APIRET rc = NameToNative(pattern, &nativeName);
    if (rc != NO_ERROR)
      return rc;
    native = dir.native == "/" ? "/" + nativeName : dir.native + "/" + nativeName;
    name = NameToOs2(nativeName);
    if (name.size() > 255)
      return ERROR_FILENAME_EXCED_RANGE;
  }
  struct statx st {};
  if (statx(AT_FDCWD, native.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, StatxMask, &st) != 0) {
    int err = errno;
    struct stat dst {};
    if (err == ENOENT || err == ENOTDIR)
      return stat(dir.native.c_str(), &dst) == 0 && S_ISDIR(dst.st_mode) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
    return ApiretFromErrno(err);
  }
  if (pattern != "." && pattern != "..") {
    const size_t nameStart = native.rfind('/') + 1;
    if (IgnoresCase(native, nameStart, st)) {
      std::string stored;
      if (StoredSpelling(dir.native, native.substr(nameStart), st, &stored)) {
        native = native.substr(0, nameStart) + stored;
        name = NameToOs2(stored);
        if (name.size() > 255)
          return ERROR_FILENAME_EXCED_RANGE;
      }
    }
  }
  const bool hidden = IsHiddenName(name);
  Found f;
  if (S_ISLNK(st.stx_mode)) {
    struct statx target {};
    if (statx(AT_FDCWD, native.c_str(), AT_NO_AUTOMOUNT, StatxMask, &target) != 0)
      f.facts = DanglingLinkFacts(st, hidden);
    else
      f.facts = FactsOf(target, true, hidden, ReadAttrByte(native.c_str()));
  } else {
    f.facts = FactsOf(st, false, hidden, ReadAttrByte(native.c_str()));
  }
  if (!Wanted(f.facts.attributes, s.mask))
    return ERROR_NO_MORE_FILES;
  f.name = std::move(name);
  s.pending.push_back(std::move(f));
  return NO_ERROR;
}

}  // namespace

bool StoredSpelling(const std::string& dir, const std::string& asked, const struct statx& st, std::string* stored)
{
  UniqueFd fd(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.valid())
    return false;
  DIR* d = fdopendir(fd.get());
  if (d == nullptr)
    return false;
  (void)fd.release();
  // The asked name as stored wins, then an entry of the same identity whose
  // name differs in ASCII case, then one that differs otherwise (a file
  // system that folds all of Unicode); hard links share the identity.
  int best = 0;
  while (const dirent* e = readdir(d)) {
    const std::string_view n(e->d_name);
    if (n == asked) {
      *stored = asked;
      best = 3;
      break;
    }
    const int rank = EqualsIgnoringAsciiCase(n, asked) ? 2 : 1;
    if (rank <= best || (rank == 1 && e->d_ino != st.stx_ino))
      continue;
    struct statx other {};
    if (statx(dirfd(d), e->d_name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_INO, &other) == 0 &&
        other.stx_ino == st.stx_ino && other.stx_dev_major == st.stx_dev_major &&
        other.stx_dev_minor == st.stx_dev_minor) {
      *stored = std::string(n);
      best = rank;
    }
  }
  (void)closedir(d);
  return best > 0;
}

}  // namespace os2

using namespace os2;

APIRET DosFindFirst(PCSZ fileSpec, PHDIR phdir, ULONG attribute, PVOID buffer, ULONG cbBuffer, PULONG count,
                    ULONG level)
{
  if (phdir == nullptr || count == nullptr || buffer == nullptr || *count == 0)
    return ERROR_INVALID_PARAMETER;
  if (level != FIL_STANDARD && level != FIL_STANDARDL && level != FIL_LXKINDSL)
    return ERROR_INVALID_LEVEL;
  if (level == FIL_LXKINDSL && (attribute & ~static_cast<ULONG>(MUST_HAVE_DIRECTORY) & 0xFF00) != 0)
    return ERROR_INVALID_PARAMETER;
  const HDIR requested = *phdir;
  if (requested != HDIR_CREATE && requested != HDIR_SYSTEM) {
    SearchTable& t = Searches();
    std::lock_guard<std::mutex> lock(t.mutex);
    if (t.searches.find(requested) == t.searches.end())
      return ERROR_INVALID_HANDLE;
  }
  // A handle given again starts a new search on it.
  if (requested != HDIR_CREATE) {
    SearchTable& t = Searches();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.searches.erase(requested);
  }

  ResolvedPath dir;
  std::string pattern;
  APIRET rc = ResolvePattern(fileSpec, &dir, &pattern);
  if (rc != NO_ERROR)
    return rc;
  auto s = std::make_shared<Search>();
  s->mask = attribute;
  s->level = level;
  s->atRoot = dir.atDriveRoot;
  s->dirPath = dir.native;
  if (pattern.empty())
    return ERROR_FILE_NOT_FOUND;
  if (!HasWildcards(pattern)) {
    s->literal = true;
    rc = FindLiteral(*s, dir, pattern);
    if (rc != NO_ERROR)
      return rc;
  } else {
    s->matchAll = pattern == "*" || pattern == "*.*";
    if (!s->matchAll)
      s->pattern = Decode(pattern);
    s->dir.reset(open(dir.native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!s->dir.valid())
      return errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ApiretFromErrno(errno);
    // A directory that may be read but not searched lists names whose
    // entries cannot be examined; it is refused, not shown empty.
    // Asked of the directory opened: no second walk of the path.
    if (faccessat(s->dir.get(), ".", X_OK, AT_EACCESS) != 0)
      return ApiretFromErrno(errno);
  }
  rc = Fill(*s, static_cast<char*>(buffer), cbBuffer, count);
  if (rc != NO_ERROR)
    return rc;

  SearchTable& t = Searches();
  std::lock_guard<std::mutex> lock(t.mutex);
  HDIR h = requested;
  if (h == HDIR_CREATE) {
    h = 2;
    for (auto it = t.searches.lower_bound(2); it != t.searches.end() && it->first == h; ++it)
      ++h;
  }
  t.searches[h] = std::move(s);
  *phdir = h;
  return NO_ERROR;
}

APIRET DosFindNext(HDIR hdir, PVOID buffer, ULONG cbBuffer, PULONG count)
{
  if (count == nullptr || buffer == nullptr || *count == 0)
    return ERROR_INVALID_PARAMETER;
  std::shared_ptr<Search> s;
  {
    SearchTable& t = Searches();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.searches.find(hdir);
    if (it == t.searches.end())
      return ERROR_INVALID_HANDLE;
    s = it->second;
  }
  std::lock_guard<std::mutex> lock(s->mutex);
  return Fill(*s, static_cast<char*>(buffer), cbBuffer, count);
}

APIRET DosFindClose(HDIR hdir)
{
  SearchTable& t = Searches();
  std::lock_guard<std::mutex> lock(t.mutex);
  if (t.searches.erase(hdir) == 0)
    return ERROR_INVALID_HANDLE;
  return NO_ERROR;
}
