// Attributes and times: the FIL_STANDARD levels of DosQueryPathInfo,
// DosSetPathInfo, DosQueryFileInfo and DosSetFileInfo, and the EA levels,
// which eas.cpp serves.
//
// A symbolic link shows as its target with FILE_LINK added; a dangling link
// shows as a file of size 0. Setting information by path acts on a link
// itself, never on its target: its times change, and the permission bits and
// attributes, which a link does not have, are left alone.
//
// Index:
//   1. The attribute byte and hidden names
//   2. Local time and OS/2 dates and times
//   3. File facts and applying attributes
//   4. The information levels
//   5. DosQueryPathInfo, DosSetPathInfo, DosQueryFileInfo, DosSetFileInfo

#include "attributes.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <cstring>
#include <string>

#include "eas.h"
#include "errors.h"
#include "handles.h"
#include "paths.h"

namespace os2 {

// --- 1. The attribute byte and hidden names ------------------------------------------

int ReadAttrByte(const char* path)
{
  unsigned char b = 0;
  ssize_t n = getxattr(path, AttrXattr, &b, 1);
  return n == 1 ? (b & XattrBits) : -1;
}

int ReadAttrByteFd(int fd)
{
  unsigned char b = 0;
  ssize_t n = fgetxattr(fd, AttrXattr, &b, 1);
  return n == 1 ? (b & XattrBits) : -1;
}

bool IsHiddenName(std::string_view name)
{
  return !name.empty() && name[0] == '.' && name != "." && name != "..";
}

// --- 2. Local time and OS/2 dates and times ------------------------------------------

namespace {

// Local time is UTC moved by the zone's offset at that instant. Offsets change
// only at the zone's transitions, months apart, so an hour whose first and
// last seconds have one offset has it throughout; such hours are kept here
// (hour + 1 in the high 40 bits, offset + 2^23 in the low 24), and the clock
// fields follow from the moved seconds without the library's lock. The
// offset is read from what localtime_r answers, so zones that count leap
// seconds are served too (their hours with a leap in them are not kept).
constexpr size_t OffsetSlots = 4096;
std::atomic<uint64_t> offsetCache[OffsetSlots];

// The zone the cache was filled under: a program that changes TZ and calls
// tzset (or mktime) sees its new zone, as localtime_r would show it.
struct ZoneMark {
  const char* names[2];
  long offset;
  int daylight;
  bool operator==(const ZoneMark&) const = default;
};
std::mutex zoneMutex;
ZoneMark zoneMark{};
std::atomic<bool> zoneMarked{false};

ZoneMark CurrentZone()
{
  return ZoneMark{{tzname[0], tzname[1]}, timezone, daylight};
}

int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d)
{
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The clock fields of a count of seconds since 1970 (no zone).
void CivilFromSeconds(int64_t secs, struct tm* tm)
{
  int64_t days = secs / 86400;
  int64_t rest = secs % 86400;
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  const int64_t z = days + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2);
  tm->tm_year = static_cast<int>(y - 1900);
  tm->tm_mon = static_cast<int>(m - 1);
  tm->tm_mday = static_cast<int>(d);
  tm->tm_hour = static_cast<int>(rest / 3600);
  tm->tm_min = static_cast<int>(rest / 60 % 60);
  tm->tm_sec = static_cast<int>(rest % 60);
}

// How far the local clock fields of t stand from t itself, in seconds.
bool ShownOffset(time_t t, int64_t* offset)
{
  struct tm tm {};
  if (localtime_r(&t, &tm) == nullptr)
    return false;
  const int64_t shown =
      DaysFromCivil(tm.tm_year + 1900ll, static_cast<unsigned>(tm.tm_mon + 1), static_cast<unsigned>(tm.tm_mday)) *
          86400 +
      tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec;
  *offset = shown - static_cast<int64_t>(t);
  return true;
}

bool LocalTime(time_t t, struct tm* out)
{
  constexpr int64_t MaxHour = int64_t(1) << 39;
  const int64_t hour = t >= 0 ? t / 3600 : -1;
  if (hour < 0 || hour >= MaxHour)
    return localtime_r(&t, out) != nullptr;
  if (!zoneMarked.load(std::memory_order_acquire) || !(CurrentZone() == zoneMark)) {
    std::lock_guard<std::mutex> lock(zoneMutex);
    struct tm ignored {};
    time_t now = 0;
    (void)localtime_r(&now, &ignored);  // reads the zone if nobody has yet
    if (!zoneMarked.load(std::memory_order_relaxed) || !(CurrentZone() == zoneMark)) {
      for (std::atomic<uint64_t>& slot : offsetCache)
        slot.store(0, std::memory_order_relaxed);
      zoneMark = CurrentZone();
      zoneMarked.store(true, std::memory_order_release);
    }
  }
  std::atomic<uint64_t>& slot = offsetCache[static_cast<size_t>(hour) % OffsetSlots];
  const uint64_t kept = slot.load(std::memory_order_relaxed);
  int64_t offset = 0;
  if (kept >> 24 == static_cast<uint64_t>(hour + 1)) {
    offset = static_cast<int64_t>(kept & 0xFFFFFF) - (1 << 23);
  } else {
    int64_t last = 0;
    const time_t first = static_cast<time_t>(hour * 3600);
    if (!ShownOffset(first, &offset) || !ShownOffset(first + 3599, &last))
      return localtime_r(&t, out) != nullptr;
    if (offset != last || offset <= -(1 << 23) || offset >= (1 << 23))
      return localtime_r(&t, out) != nullptr;
    slot.store(static_cast<uint64_t>(hour + 1) << 24 | static_cast<uint64_t>(offset + (1 << 23)),
               std::memory_order_relaxed);
  }
  CivilFromSeconds(static_cast<int64_t>(t) + offset, out);
  return true;
}

}  // namespace

void ToFDateTime(const struct statx_timestamp& t, FDATE* date, FTIME* time)
{
  struct tm tm {};
  if (!LocalTime(static_cast<time_t>(t.tv_sec), &tm) || tm.tm_year < 80) {
    // FDATE starts in 1980 and ends in 2107.
    *date = FDATE{1, 1, 0};
    *time = FTIME{0, 0, 0};
    return;
  }
  if (tm.tm_year > 207) {
    *date = FDATE{31, 12, 127};
    *time = FTIME{29, 59, 23};
    return;
  }
  date->day = static_cast<USHORT>(tm.tm_mday);
  date->month = static_cast<USHORT>(tm.tm_mon + 1);
  date->year = static_cast<USHORT>(tm.tm_year - 80);
  time->twosecs = static_cast<USHORT>(tm.tm_sec / 2);
  time->minutes = static_cast<USHORT>(tm.tm_min);
  time->hours = static_cast<USHORT>(tm.tm_hour);
}

bool FromFDateTime(FDATE date, FTIME time, struct timespec* out)
{
  if (date.day == 0 && date.month == 0 && date.year == 0 && time.twosecs == 0 && time.minutes == 0 && time.hours == 0)
    return false;
  struct tm tm {};
  tm.tm_year = date.year + 80;
  tm.tm_mon = date.month > 0 ? date.month - 1 : 0;
  tm.tm_mday = date.day > 0 ? date.day : 1;
  tm.tm_hour = time.hours;
  tm.tm_min = time.minutes;
  tm.tm_sec = time.twosecs * 2;
  tm.tm_isdst = -1;
  time_t t = mktime(&tm);
  out->tv_sec = t;
  out->tv_nsec = 0;
  return true;
}

// --- 3. File facts and applying attributes -------------------------------------------

FileFacts FactsOf(const struct statx& st, bool isLink, bool hiddenName, int attrByte)
{
  FileFacts f;
  const bool dir = S_ISDIR(st.stx_mode);
  if (dir)
    f.attributes |= FILE_DIRECTORY;
  if ((st.stx_mode & S_IWUSR) == 0)
    f.attributes |= FILE_READONLY;
  if (S_ISREG(st.stx_mode) && (st.stx_mode & 0111) != 0)
    f.attributes |= FILE_EXEC;
  if (isLink)
    f.attributes |= FILE_LINK;
  // Without the attribute, archive reads as set and system as clear.
  f.attributes |= attrByte >= 0 ? static_cast<ULONG>(attrByte) : FILE_ARCHIVED;
  if (hiddenName)
    f.attributes |= FILE_HIDDEN;
  const struct statx_timestamp& created = (st.stx_mask & STATX_BTIME) ? st.stx_btime : st.stx_mtime;
  ToFDateTime(created, &f.createDate, &f.createTime);
  ToFDateTime(st.stx_atime, &f.accessDate, &f.accessTime);
  ToFDateTime(st.stx_mtime, &f.writeDate, &f.writeTime);
  // OS/2 reports no size for directories.
  if (!dir) {
    f.size = st.stx_size;
    f.allocated = st.stx_blocks * 512ull;
  }
  return f;
}

FileFacts DanglingLinkFacts(const struct statx& linkSt, bool hiddenName)
{
  struct statx st = linkSt;
  st.stx_mode = S_IFREG | 0644;
  st.stx_size = 0;
  st.stx_blocks = 0;
  return FactsOf(st, true, hiddenName, -1);
}

APIRET ApplyAttributes(int fd, const char* path, ULONG attributes)
{
  struct stat st {};
  if (fd >= 0 ? fstat(fd, &st) != 0 : lstat(path, &st) != 0)
    return ApiretFromErrno(errno);
  if (S_ISLNK(st.st_mode))
    return NO_ERROR;
  const mode_t oldMode = st.st_mode & 07777;
  mode_t mode = oldMode;
  if (attributes & FILE_READONLY)
    mode &= ~static_cast<mode_t>(0222);
  else
    mode |= S_IWUSR;
  // A copy keeps a program runnable: FILE_EXEC gives execute permission to
  // those who may read. Directories keep their search permissions.
  if (S_ISREG(st.st_mode)) {
    if (attributes & FILE_EXEC)
      mode |= (mode & 0444) >> 2;
    else
      mode &= ~static_cast<mode_t>(0111);
  }

  const int wanted = static_cast<int>(attributes & XattrBits);
  const int stored = fd >= 0 ? ReadAttrByteFd(fd) : ReadAttrByte(path);
  if (wanted != (stored >= 0 ? stored : static_cast<int>(FILE_ARCHIVED))) {
    // Writing a user attribute needs write permission; the owner may lend
    // it to the file for that moment.
    const bool lend = (oldMode & S_IWUSR) == 0 && st.st_uid == geteuid();
    if (lend)
      (void)(fd >= 0 ? fchmod(fd, oldMode | S_IWUSR) : chmod(path, oldMode | S_IWUSR));
    unsigned char b = static_cast<unsigned char>(wanted);
    int r = fd >= 0 ? fsetxattr(fd, AttrXattr, &b, 1, 0) : lsetxattr(path, AttrXattr, &b, 1, 0);
    int err = errno;
    if (lend && mode == oldMode)
      (void)(fd >= 0 ? fchmod(fd, oldMode) : chmod(path, oldMode));
    // A file system without user attributes keeps these bits as FAT keeps
    // the link bit: not at all.
    if (r != 0 && err != ENOTSUP && err != EPERM)
      return ApiretFromErrno(err);
  }
  if (mode != oldMode && (fd >= 0 ? fchmod(fd, mode) : chmod(path, mode)) != 0)
    return ApiretFromErrno(errno);
  return NO_ERROR;
}

// --- 4. The information levels -------------------------------------------------------

namespace {

template <typename T>
void FillStandard(T* s, const FileFacts& f)
{
  s->fdateCreation = f.createDate;
  s->ftimeCreation = f.createTime;
  s->fdateLastAccess = f.accessDate;
  s->ftimeLastAccess = f.accessTime;
  s->fdateLastWrite = f.writeDate;
  s->ftimeLastWrite = f.writeTime;
  s->attrFile = f.attributes;
}

// The 32-bit levels cannot hold a size of 4 GiB or more; they report the
// largest size they can rather than a wrapped one.
ULONG Size32(ULONGLONG size)
{
  return size > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<ULONG>(size);
}

[[nodiscard]] APIRET FillLevel(ULONG level, const FileFacts& f, EaTarget eas, PVOID info, ULONG cbInfo)
{
  switch (level) {
  case FIL_STANDARD: {
    if (cbInfo < sizeof(FILESTATUS3))
      return ERROR_BUFFER_OVERFLOW;
    auto* s = static_cast<PFILESTATUS3>(info);
    FillStandard(s, f);
    s->cbFile = Size32(f.size);
    s->cbFileAlloc = Size32(f.allocated);
    return NO_ERROR;
  }
  case FIL_STANDARDL: {
    if (cbInfo < sizeof(FILESTATUS3L))
      return ERROR_BUFFER_OVERFLOW;
    auto* s = static_cast<PFILESTATUS3L>(info);
    FillStandard(s, f);
    s->cbFile = static_cast<LONGLONG>(f.size);
    s->cbFileAlloc = static_cast<LONGLONG>(f.allocated);
    return NO_ERROR;
  }
  case FIL_QUERYEASIZE: {
    if (cbInfo < sizeof(FILESTATUS4))
      return ERROR_BUFFER_OVERFLOW;
    auto* s = static_cast<PFILESTATUS4>(info);
    FillStandard(s, f);
    s->cbFile = Size32(f.size);
    s->cbFileAlloc = Size32(f.allocated);
    return EaListSize(eas, &s->cbList);
  }
  case FIL_QUERYEASIZEL: {
    if (cbInfo < sizeof(FILESTATUS4L))
      return ERROR_BUFFER_OVERFLOW;
    auto* s = static_cast<PFILESTATUS4L>(info);
    FillStandard(s, f);
    s->cbFile = static_cast<LONGLONG>(f.size);
    s->cbFileAlloc = static_cast<LONGLONG>(f.allocated);
    return EaListSize(eas, &s->cbList);
  }
  default:
    return ERROR_INVALID_LEVEL;
  }
}

// The attribute word and times of a set call, from either standard level.
[[nodiscard]] APIRET StandardOf(ULONG level, PVOID info, ULONG cbInfo, ULONG* attributes, FDATE dates[3],
                                FTIME times[3])
{
  if (level == FIL_STANDARD) {
    if (cbInfo < sizeof(FILESTATUS3))
      return ERROR_INSUFFICIENT_BUFFER;
    const auto* s = static_cast<PFILESTATUS3>(info);
    *attributes = s->attrFile;
    dates[0] = s->fdateCreation, times[0] = s->ftimeCreation;
    dates[1] = s->fdateLastAccess, times[1] = s->ftimeLastAccess;
    dates[2] = s->fdateLastWrite, times[2] = s->ftimeLastWrite;
    return NO_ERROR;
  }
  if (cbInfo < sizeof(FILESTATUS3L))
    return ERROR_INSUFFICIENT_BUFFER;
  const auto* s = static_cast<PFILESTATUS3L>(info);
  *attributes = s->attrFile;
  dates[0] = s->fdateCreation, times[0] = s->ftimeCreation;
  dates[1] = s->fdateLastAccess, times[1] = s->ftimeLastAccess;
  dates[2] = s->fdateLastWrite, times[2] = s->ftimeLastWrite;
  return NO_ERROR;
}

// Access and write times; zero ones stay, and the creation time cannot be
// set on Linux, so it is accepted and ignored.
void TimesOf(const FDATE dates[3], const FTIME times[3], struct timespec ts[2])
{
  for (int i = 0; i < 2; ++i)
    if (!FromFDateTime(dates[i + 1], times[i + 1], &ts[i])) {
      ts[i].tv_sec = 0;
      ts[i].tv_nsec = UTIME_OMIT;
    }
}

[[nodiscard]] APIRET FactsOfPath(const std::string& native, bool atDriveRoot, FileFacts* f)
{
  struct statx st {};
  if (statx(AT_FDCWD, native.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, StatxMask, &st) != 0) {
    if (errno != ENOENT && errno != ENOTDIR)
      return ApiretFromErrno(errno);
    size_t slash = native.rfind('/');
    std::string dir = slash == 0 ? std::string("/") : native.substr(0, slash);
    struct stat dst {};
    return stat(dir.c_str(), &dst) == 0 && S_ISDIR(dst.st_mode) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
  }
  std::string_view name = atDriveRoot ? std::string_view() : std::string_view(native).substr(native.rfind('/') + 1);
  bool hidden = IsHiddenName(name);
  if (S_ISLNK(st.stx_mode)) {
    struct statx target {};
    if (statx(AT_FDCWD, native.c_str(), AT_NO_AUTOMOUNT, StatxMask, &target) != 0) {
      *f = DanglingLinkFacts(st, hidden);
      return NO_ERROR;
    }
    *f = FactsOf(target, true, hidden, ReadAttrByte(native.c_str()));
    return NO_ERROR;
  }
  *f = FactsOf(st, false, hidden, ReadAttrByte(native.c_str()));
  return NO_ERROR;
}

}  // namespace

}  // namespace os2

// --- 5. DosQueryPathInfo, DosSetPathInfo, DosQueryFileInfo, DosSetFileInfo -----------

using namespace os2;

APIRET DosQueryPathInfo(PCSZ path, ULONG level, PVOID info, ULONG cbInfo)
{
  if (info == nullptr)
    return ERROR_INVALID_PARAMETER;
  ResolvedPath p;
  APIRET rc = ResolvePath(path, &p);
  if (rc != NO_ERROR)
    return rc;
  if (level == FIL_QUERYEASFROMLIST) {
    if (cbInfo < sizeof(EAOP2))
      return ERROR_BUFFER_OVERFLOW;
    struct stat st {};
    if (lstat(p.native.c_str(), &st) != 0)
      return ApiretFromErrno(errno);
    return QueryEas(EaTarget{-1, p.native.c_str()}, static_cast<PEAOP2>(info));
  }
  if (level != FIL_STANDARD && level != FIL_STANDARDL && level != FIL_QUERYEASIZE && level != FIL_QUERYEASIZEL)
    return ERROR_INVALID_LEVEL;
  FileFacts f;
  rc = FactsOfPath(p.native, p.atDriveRoot, &f);
  if (rc != NO_ERROR)
    return rc;
  return FillLevel(level, f, EaTarget{-1, p.native.c_str()}, info, cbInfo);
}

APIRET DosSetPathInfo(PCSZ path, ULONG level, PVOID info, ULONG cbInfo, ULONG options)
{
  (void)options;  // writes are always through to the file system
  if (info == nullptr)
    return ERROR_INVALID_PARAMETER;
  ResolvedPath p;
  APIRET rc = ResolvePath(path, &p);
  if (rc != NO_ERROR)
    return rc;
  struct stat st {};
  if (lstat(p.native.c_str(), &st) != 0) {
    FileFacts ignored;
    rc = FactsOfPath(p.native, p.atDriveRoot, &ignored);
    return rc != NO_ERROR ? rc : ApiretFromErrno(errno);
  }
  if (level == FIL_QUERYEASIZE) {
    if (cbInfo < sizeof(EAOP2))
      return ERROR_INSUFFICIENT_BUFFER;
    auto* eaop = static_cast<PEAOP2>(info);
    return SetEas(EaTarget{-1, p.native.c_str()}, eaop->fpFEA2List, &eaop->oError);
  }
  if (level != FIL_STANDARD && level != FIL_STANDARDL)
    return ERROR_INVALID_LEVEL;
  ULONG attributes = 0;
  FDATE dates[3];
  FTIME times[3];
  rc = StandardOf(level, info, cbInfo, &attributes, dates, times);
  if (rc != NO_ERROR)
    return rc;
  rc = ApplyAttributes(-1, p.native.c_str(), attributes);
  if (rc != NO_ERROR)
    return rc;
  struct timespec ts[2];
  TimesOf(dates, times, ts);
  if ((ts[0].tv_nsec != UTIME_OMIT || ts[1].tv_nsec != UTIME_OMIT) &&
      utimensat(AT_FDCWD, p.native.c_str(), ts, AT_SYMLINK_NOFOLLOW) != 0)
    return ApiretFromErrno(errno);
  return NO_ERROR;
}

APIRET DosQueryFileInfo(HFILE hf, ULONG level, PVOID info, ULONG cbInfo)
{
  if (info == nullptr)
    return ERROR_INVALID_PARAMETER;
  std::shared_ptr<OpenFile> f = LookupHandle(hf);
  if (!f)
    return ERROR_INVALID_HANDLE;
  const int fd = f->fd.get();
  if (level == FIL_QUERYEASFROMLIST) {
    if (cbInfo < sizeof(EAOP2))
      return ERROR_BUFFER_OVERFLOW;
    return QueryEas(EaTarget{fd, nullptr}, static_cast<PEAOP2>(info));
  }
  if (level != FIL_STANDARD && level != FIL_STANDARDL && level != FIL_QUERYEASIZE && level != FIL_QUERYEASIZEL)
    return ERROR_INVALID_LEVEL;
  struct statx st {};
  if (statx(fd, "", AT_EMPTY_PATH, StatxMask, &st) != 0)
    return ApiretFromErrno(errno);
  std::string_view name = f->nativePath;
  name = name.substr(name.rfind('/') == std::string_view::npos ? 0 : name.rfind('/') + 1);
  FileFacts facts = FactsOf(st, false, IsHiddenName(name), f->regular ? ReadAttrByteFd(fd) : -1);
  return FillLevel(level, facts, EaTarget{fd, nullptr}, info, cbInfo);
}

APIRET DosSetFileInfo(HFILE hf, ULONG level, PVOID info, ULONG cbInfo)
{
  if (info == nullptr)
    return ERROR_INVALID_PARAMETER;
  std::shared_ptr<OpenFile> f = LookupHandle(hf);
  if (!f)
    return ERROR_INVALID_HANDLE;
  const int fd = f->fd.get();
  if (level == FIL_QUERYEASIZE) {
    if (cbInfo < sizeof(EAOP2))
      return ERROR_INSUFFICIENT_BUFFER;
    auto* eaop = static_cast<PEAOP2>(info);
    return SetEas(EaTarget{fd, nullptr}, eaop->fpFEA2List, &eaop->oError);
  }
  if (level != FIL_STANDARD && level != FIL_STANDARDL)
    return ERROR_INVALID_LEVEL;
  ULONG attributes = 0;
  FDATE dates[3];
  FTIME times[3];
  APIRET rc = StandardOf(level, info, cbInfo, &attributes, dates, times);
  if (rc != NO_ERROR)
    return rc;
  if (f->regular) {
    rc = ApplyAttributes(fd, nullptr, attributes);
    if (rc != NO_ERROR)
      return rc;
  }
  struct timespec ts[2];
  TimesOf(dates, times, ts);
  if ((ts[0].tv_nsec != UTIME_OMIT || ts[1].tv_nsec != UTIME_OMIT) && futimens(fd, ts) != 0)
    return ApiretFromErrno(errno);
  return NO_ERROR;
}
