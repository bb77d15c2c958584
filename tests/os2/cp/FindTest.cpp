/*
 * Checks directory searches on a Linux folder shown as drive T:: which names a pattern finds, how
 * attribute masks filter them, and what each returned entry contains. FindAll runs a whole search,
 * from DosFindFirst through DosFindNext to DosFindClose, and copies the entries out of the chained
 * buffers; Names reduces them to a set for the pattern tests, and Listing keeps order and fields
 * for comparing large directories. Searches refused at the start hand their code back to the
 * caller. Some tests fork, because they need another user or a process without helper threads.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <dirent.h>

#include <map>
#include <set>
#include <thread>
#include <string>
#include <vector>

#include "../../../os2/cp/find.h"
#include "support/DriveFixture.h"
#include "os2.h"

namespace {

using support::MakeFile;
using support::TestDrive;

// Hidden entries and directories are left out of a search unless the mask allows them, so this
// mask lets everything through. It demands nothing; that takes the MUST_HAVE bits.
constexpr ULONG AllAttributes = FILE_ARCHIVED | FILE_DIRECTORY | FILE_SYSTEM | FILE_HIDDEN | FILE_READONLY;

// Every entry a search returns, by name, walking the chains of all calls.
template <typename Buf>
std::vector<Buf> FindAll(const std::string& spec, ULONG mask, ULONG level, APIRET* firstRc, ULONG perCall = 100)
{
  std::vector<Buf> out;
  // Room for perCall entries of full size, names at their longest included, so a batch is limited
  // by the count and not by the space.
  std::vector<char> buffer(sizeof(Buf) * perCall);
  HDIR h = HDIR_CREATE;
  ULONG count = perCall;
  *firstRc = DosFindFirst(spec.c_str(), &h, mask, buffer.data(), buffer.size(), &count, level);
  // A search that did not start has no handle to close. The caller tells this from an empty result
  // by the code in firstRc.
  if (*firstRc != NO_ERROR)
    return out;
  APIRET rc = NO_ERROR;
  // The first pass handles the batch DosFindFirst returned, and later passes those of DosFindNext.
  while (rc == NO_ERROR) {
    const char* p = buffer.data();
    for (ULONG i = 0; i < count; ++i) {
      Buf b{};
      // Entries are packed, so the last one may begin less than a whole Buf before the end of the
      // buffer. The copy stops there, and the zeroed Buf covers the rest.
      memcpy(&b, p, std::min(sizeof(Buf), static_cast<size_t>(buffer.data() + buffer.size() - p)));
      out.push_back(b);
      if (b.oNextEntryOffset == 0) {
        EXPECT_EQ(i + 1, count) << "the chain ends with the last entry";
        break;
      }
      // The offset counts from the start of the current entry, not from the start of the buffer.
      // Zero marks the last entry, which is why it is tested before this step.
      p += b.oNextEntryOffset;
    }
    // The count goes both ways: the call replaced it with the number of entries returned. Left as
    // it was, a short batch would shrink the following ones.
    count = perCall;
    rc = DosFindNext(h, buffer.data(), buffer.size(), &count);
  }
  // Running out of entries is the one proper end. Any other code means the search broke off and
  // the list is incomplete.
  EXPECT_EQ(ERROR_NO_MORE_FILES, rc);
  EXPECT_EQ(NO_ERROR, DosFindClose(h));
  return out;
}

// A failed search puts its code into the set as a name, so one comparison covers both outcomes:
// "rc=2" is file not found, "rc=3" path not found and "rc=18" no more files. A set also hides
// order and duplicates, which other tests check.
std::set<std::string> Names(const std::string& spec, ULONG mask = AllAttributes)
{
  APIRET rc = 0;
  std::set<std::string> names;
  for (const FILEFINDBUF3& b : FindAll<FILEFINDBUF3>(spec, mask, FIL_STANDARD, &rc))
    names.insert(std::string(b.achName, b.cchName));
  if (rc != NO_ERROR)
    names.insert("rc=" + std::to_string(rc));
  return names;
}

using FindTest = TestDrive;

TEST_F(FindTest, WildcardsFollowOs2Rules)
{
  ASSERT_EQ(0, mkdir(native("d").c_str(), 0755));
  for (const char* n : {"README", "cmd.exe", "SETUP.NEW.EXE", "a.txt", "ab.txt", "abc.txt", "noext", "x.y.z"})
    MakeFile(native(std::string("d/") + n), "");
  using S = std::set<std::string>;
  const S every = {".", "..", "README", "cmd.exe", "SETUP.NEW.EXE", "a.txt", "ab.txt", "abc.txt", "noext", "x.y.z"};
  struct Case {
    const char* pattern;
    S expected;
  } cases[] = {
      {"*", every},
      {"*.*", every},
      {"*.exe", {"cmd.exe", "SETUP.NEW.EXE"}},
      {"*.EXE", {"cmd.exe", "SETUP.NEW.EXE"}},
      {"a?.txt", {"a.txt", "ab.txt"}},
      {"???.txt", {"a.txt", "ab.txt", "abc.txt"}},
      {"*.", {".", "..", "README", "noext"}},
      {"readme.*", {"README"}},
      {"A*", {"a.txt", "ab.txt", "abc.txt"}},
      {"*.y.*", {"x.y.z"}},
      {"CMD.EX?", {"cmd.exe"}},
      {"q*", {"rc=18"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, Names(std::string("T:\\d\\") + c.pattern)) << c.pattern;
}

TEST_F(FindTest, DotEntriesOnlyBelowADrivesRoot)
{
  ASSERT_EQ(0, mkdir(native("sub").c_str(), 0755));
  // A drive's root has no parent to show, although the native folder behind it does contain both
  // dot entries.
  EXPECT_EQ((std::set<std::string>{"sub"}), Names("T:\\*.*"));
  EXPECT_EQ((std::set<std::string>{".", ".."}), Names("T:\\sub\\*"));
  FILEFINDBUF3 b{};
  HDIR h = HDIR_CREATE;
  ULONG count = 1;
  // Asked for by name and without a wildcard, ".." must come back under that name and not under
  // the name of the directory it leads to.
  ASSERT_EQ(NO_ERROR, DosFindFirst("T:\\sub\\..", &h, AllAttributes, &b, sizeof(b), &count, FIL_STANDARD));
  EXPECT_EQ(std::string(".."), b.achName);
  EXPECT_EQ(static_cast<ULONG>(FILE_DIRECTORY), b.attrFile & FILE_DIRECTORY);
  EXPECT_EQ(NO_ERROR, DosFindClose(h));
}

TEST_F(FindTest, HiddenSystemAndDirectoriesNeedTheirMaskBits)
{
  ASSERT_EQ(0, mkdir(native("dir").c_str(), 0755));
  MakeFile(native(".hidden"), "");
  MakeFile(native("plain"), "");
  MakeFile(native("ro"), "", 0444);
  EXPECT_EQ((std::set<std::string>{"plain", "ro"}), Names("T:\\*", FILE_READONLY | FILE_ARCHIVED));
  // "ro" appears although its bit is not in the mask: read-only files are never held back, unlike
  // hidden ones and directories.
  EXPECT_EQ((std::set<std::string>{"plain", "ro", "dir"}), Names("T:\\*", FILE_DIRECTORY));
  EXPECT_EQ((std::set<std::string>{"plain", "ro", ".hidden", "dir"}), Names("T:\\*", AllAttributes));
  EXPECT_EQ((std::set<std::string>{"dir"}), Names("T:\\*", MUST_HAVE_DIRECTORY | FILE_DIRECTORY));
  // A MUST_HAVE bit narrows the result instead of widening it, so "plain" drops out.
  EXPECT_EQ((std::set<std::string>{"ro"}), Names("T:\\*", MUST_HAVE_READONLY));
}

TEST_F(FindTest, ManyEntriesComeInChainedBatches)
{
  // Each file is as long as the number in its name, which lets the size be checked against the
  // name later. An entry that received another one's fields would show.
  for (int i = 0; i < 250; ++i)
    MakeFile(native("f" + std::to_string(i)), std::string(static_cast<size_t>(i), 'x'));
  APIRET rc = 0;
  std::vector<FILEFINDBUF3L> all = FindAll<FILEFINDBUF3L>("T:\\*.*", AllAttributes, FIL_STANDARDL, &rc);
  ASSERT_EQ(NO_ERROR, rc);
  // At 100 entries a call, 250 need at least three calls. The total finds entries lost between
  // batches, and the set of names below finds one that was returned twice.
  ASSERT_EQ(250u, all.size());
  std::set<std::string> seen;
  for (const FILEFINDBUF3L& b : all) {
    std::string name(b.achName, b.cchName);
    EXPECT_EQ(std::stoll(name.substr(1)), b.cbFile) << name;
    seen.insert(name);
  }
  EXPECT_EQ(250u, seen.size());

  // A buffer too small for a single entry says so.
  char tiny[20];
  HDIR h = HDIR_CREATE;
  ULONG count = 1;
  EXPECT_EQ(ERROR_BUFFER_OVERFLOW, DosFindFirst("T:\\*", &h, AllAttributes, tiny, sizeof(tiny), &count, FIL_STANDARD));
}

TEST_F(FindTest, EntryFieldsAreFilledExactly)
{
  MakeFile(native("Data.Bin"), std::string(12345, 'd'), 0755);
  // The first element is the access time, left alone; the second is the time of the last write,
  // filled in below.
  struct timespec times[2] = {{0, UTIME_OMIT}, {0, 0}};
  struct tm tm {};
  // struct tm counts years from 1900 and months from 0, so 5 is June. With tm_isdst at -1, mktime
  // works out daylight saving itself, and the hour comes back as the local 10.
  tm.tm_year = 2021 - 1900;
  tm.tm_mon = 5;
  tm.tm_mday = 15;
  tm.tm_hour = 10;
  tm.tm_min = 20;
  tm.tm_sec = 31;
  tm.tm_isdst = -1;
  times[1].tv_sec = mktime(&tm);
  ASSERT_EQ(0, utimensat(AT_FDCWD, native("Data.Bin").c_str(), times, 0));
  FILEFINDBUF3 b{};
  HDIR h = HDIR_CREATE;
  // More entries are asked for than exist, and the count must come back as 1.
  ULONG count = 5;
  ASSERT_EQ(NO_ERROR, DosFindFirst("T:\\Data.Bin", &h, AllAttributes, &b, sizeof(b), &count, FIL_STANDARD));
  EXPECT_EQ(1u, count);
  EXPECT_EQ(0u, b.oNextEntryOffset);
  EXPECT_EQ("Data.Bin", std::string(b.achName));
  EXPECT_EQ(8, b.cchName);
  EXPECT_EQ(12345u, b.cbFile);
  EXPECT_GE(b.cbFileAlloc, 12345u);
  // An exact comparison, so no further bit may be set. FILE_EXEC comes with the file's mode of
  // 0755.
  EXPECT_EQ(static_cast<ULONG>(FILE_ARCHIVED | FILE_EXEC), b.attrFile);
  EXPECT_EQ(2021 - 1980, b.fdateLastWrite.year);
  EXPECT_EQ(6, b.fdateLastWrite.month);
  EXPECT_EQ(15, b.fdateLastWrite.day);
  EXPECT_EQ(10, b.ftimeLastWrite.hours);
  EXPECT_EQ(20, b.ftimeLastWrite.minutes);
  // OS/2 dates count years from 1980, so 2021 is stored as 41, and seconds are kept in steps of
  // two: 31 becomes 15, which reads back as 30.
  EXPECT_EQ(15, b.ftimeLastWrite.twosecs);
  EXPECT_EQ(NO_ERROR, DosFindClose(h));
  EXPECT_EQ(ERROR_INVALID_HANDLE, DosFindClose(h));
  // Linux names differ by case, so a name alone must match exactly.
  h = HDIR_CREATE;
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, DosFindFirst("T:\\data.bin", &h, AllAttributes, &b, sizeof(b), &count, FIL_STANDARD));
}

TEST_F(FindTest, LinksShowTheirTargetAndCarryFileLink)
{
  ASSERT_EQ(0, mkdir(native("dir").c_str(), 0755));
  MakeFile(native("file"), "12345");
  ASSERT_EQ(0, symlink("dir", native("dirlink").c_str()));
  ASSERT_EQ(0, symlink("file", native("filelink").c_str()));
  ASSERT_EQ(0, symlink("nowhere", native("dangling").c_str()));
  APIRET rc = 0;
  // A link takes size and directory bit from its target and adds FILE_LINK. One that leads nowhere
  // must still be listed, as an empty file, and must not fail the search.
  for (const FILEFINDBUF3L& b : FindAll<FILEFINDBUF3L>("T:\\*", AllAttributes, FIL_STANDARDL, &rc)) {
    std::string n = b.achName;
    if (n == "dirlink")
      EXPECT_EQ(static_cast<ULONG>(FILE_DIRECTORY | FILE_LINK), b.attrFile & (FILE_DIRECTORY | FILE_LINK));
    else if (n == "filelink")
      EXPECT_TRUE(b.cbFile == 5 && (b.attrFile & FILE_LINK) && !(b.attrFile & FILE_DIRECTORY));
    else if (n == "dangling")
      EXPECT_TRUE(b.cbFile == 0 && (b.attrFile & FILE_LINK) && !(b.attrFile & FILE_DIRECTORY));
    else
      EXPECT_FALSE(b.attrFile & FILE_LINK) << n;
  }
  EXPECT_EQ(NO_ERROR, rc);
}

TEST_F(FindTest, TheKindsLevelGivesNamesAndKindsAndNothingElse)
{
  ASSERT_EQ(0, mkdir(native("dir").c_str(), 0755));
  MakeFile(native("file"), "12345");
  MakeFile(native(".hidden"), "x");
  ASSERT_EQ(0, chmod(native("file").c_str(), 0444));
  ASSERT_EQ(0, symlink("dir", native("dirlink").c_str()));
  ASSERT_EQ(0, symlink("nowhere", native("dangling").c_str()));
  // The kinds a full search gives, and nothing of sizes, times or the
  // other attributes.
  const ULONG kinds = FILE_DIRECTORY | FILE_LINK | FILE_HIDDEN;
  APIRET rc = 0;
  std::map<std::string, ULONG> full;
  // The full search also reports attributes that the kinds level leaves out, such as read-only for
  // "file", so it is cut down to the three bits before comparing.
  for (const FILEFINDBUF3L& b : FindAll<FILEFINDBUF3L>("T:\\*", AllAttributes, FIL_STANDARDL, &rc))
    full[b.achName] = b.attrFile & kinds;
  ASSERT_EQ(NO_ERROR, rc);
  std::map<std::string, ULONG> found;
  for (const FILEFINDBUF3L& b : FindAll<FILEFINDBUF3L>("T:\\*", AllAttributes, FIL_LXKINDSL, &rc, 2)) {
    // Stored without a mask on purpose: if the kinds level set any other bit, the two maps would
    // differ. Two entries a call also take this level through several batches.
    found[b.achName] = b.attrFile;
    EXPECT_EQ(0, b.cbFile) << b.achName;
    EXPECT_EQ(0, b.fdateLastWrite.year + b.fdateLastWrite.month + b.fdateLastWrite.day) << b.achName;
  }
  ASSERT_EQ(NO_ERROR, rc);
  EXPECT_EQ(full, found);
  EXPECT_EQ(5u, found.size());
  // Only the directory bit may be asked for as a must.
  for (ULONG mask : {ULONG(MUST_HAVE_HIDDEN), ULONG(MUST_HAVE_READONLY), ULONG(MUST_HAVE_SYSTEM)}) {
    FILEFINDBUF3L b{};
    HDIR h = HDIR_CREATE;
    ULONG count = 1;
    EXPECT_EQ(ERROR_INVALID_PARAMETER,
              DosFindFirst("T:\\*", &h, AllAttributes | mask, &b, sizeof(b), &count, FIL_LXKINDSL));
  }
  ASSERT_EQ(0, mkdir(native("dir/sub").c_str(), 0755));
  MakeFile(native("dir/plain"), "x");
  for (const char* spec : {"T:\\*", "T:\\dir\\*"}) {
    std::set<std::string> dirs;
    for (const FILEFINDBUF3L& b : FindAll<FILEFINDBUF3L>(spec, AllAttributes | MUST_HAVE_DIRECTORY, FIL_LXKINDSL, &rc))
      dirs.insert(b.achName);
    // "dirlink" counts as a directory because its target is one; "dangling" does not. Below the
    // root the dot entries pass as directories too.
    const std::set<std::string> wanted = std::string(spec) == "T:\\*" ? std::set<std::string>{"dir", "dirlink"}
                                                                      : std::set<std::string>{".", "..", "sub"};
    EXPECT_EQ(wanted, dirs) << spec;
  }
}

TEST_F(FindTest, OneNameSearchesAndTheirErrors)
{
  MakeFile(native("here"), "");
  EXPECT_EQ((std::set<std::string>{"here"}), Names("T:\\here"));
  EXPECT_EQ((std::set<std::string>{"rc=2"}), Names("T:\\gone"));
  // A missing directory gives the path error whether a plain name or a pattern follows it. Only a
  // missing last name is "file not found".
  EXPECT_EQ((std::set<std::string>{"rc=3"}), Names("T:\\nodir\\gone"));
  EXPECT_EQ((std::set<std::string>{"rc=3"}), Names("T:\\nodir\\*"));
  char buf[sizeof(FILEFINDBUF3)];
  HDIR h = HDIR_CREATE;
  ULONG count = 1;
  EXPECT_EQ(ERROR_INVALID_LEVEL, DosFindFirst("T:\\*", &h, AllAttributes, buf, sizeof(buf), &count, 7));
  EXPECT_EQ(ERROR_INVALID_HANDLE, DosFindNext(12345, buf, sizeof(buf), &count));
}

TEST_F(FindTest, PatternsOfManyStarsMatchWithoutTryingEverySplit)
{
  // Trying every way to split the name takes hours for these; the matcher
  // must answer at once.
  const std::string name(200, 'a');
  MakeFile(native(name), "");
  // Every star can stop at any of the 200 letters, and the missing "b" at the end makes each
  // attempt fail. A matcher that goes back to every earlier star would not finish; the last star
  // is the only one worth retrying.
  EXPECT_EQ((std::set<std::string>{"rc=18"}), Names("T:\\*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b"));
  EXPECT_EQ((std::set<std::string>{name}), Names("T:\\*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a"));
  // Two further rules on the same long name: each "?" takes one letter, and the closing ".*" is
  // met although the name has no dot.
  EXPECT_EQ((std::set<std::string>{name}), Names("T:\\*a?*?a*.*"));
}

TEST_F(FindTest, EntriesWithoutUserAttributesLeaveTheOthersTheirBits)
{
  MakeFile(native("probe"), "");
  // Not every file system stores user attributes. A trial write finds out, and without them there
  // is nothing to test.
  if (setxattr(native("probe").c_str(), "user.probe", "1", 1, 0) != 0)
    GTEST_SKIP() << "no user attributes on this file system";
  // Files first: a file system that lists the newest first shows the links
  // into /proc before them.
  std::set<std::string> files;
  for (int i = 0; i < 10; ++i) {
    std::string f = "f" + std::to_string(i);
    MakeFile(native(f), "");
    // The attribute value is a single byte with the OS/2 bits, which the search reads back to
    // report FILE_SYSTEM.
    const unsigned char system = FILE_SYSTEM;
    ASSERT_EQ(0, setxattr(native(f).c_str(), "user.os2.attr", &system, 1, 0));
    files.insert(f);
  }
  // The targets lie in /proc, which has no user attributes, so reading them fails for the links.
  // That answer must not be applied to the ordinary files, all of which still have to show their
  // system bit.
  for (int i = 0; i < 10; ++i)
    ASSERT_EQ(0, symlink("/proc/self/status", native("l" + std::to_string(i)).c_str()));
  EXPECT_EQ(files, Names("T:\\*", MUST_HAVE_SYSTEM | AllAttributes));
}

TEST_F(FindTest, DirectoryThatCanBeReadButNotSearchedIsRefused)
{
  ASSERT_EQ(0, mkdir(native("locked").c_str(), 0755));
  MakeFile(native("locked/inside"), "");
  // Read permission without search permission lets the names be listed, but nothing can be learned
  // about the entries. The search must report that and not return half-filled ones.
  ASSERT_EQ(0, chmod(native("locked").c_str(), 0444));
  // The child may run as another user, who has to get through the drive's own folder to reach
  // "locked".
  ASSERT_EQ(0, chmod(root.c_str(), 0755));
  // Root searches every directory; the check runs as another user then.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The group is changed first, because after giving up the root user the process may no longer
    // change it.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
      _exit(90);
    APIRET rc = 0;
    (void)FindAll<FILEFINDBUF3>("T:\\locked\\*", AllAttributes, FIL_STANDARD, &rc);
    // The code travels as the exit status, which keeps only the low 8 bits; access denied is 5 and
    // fits. A setup failure uses 90, so the two cannot be confused.
    _exit(static_cast<int>(rc));
  }
  int status = 0;
  ASSERT_EQ(pid, waitpid(pid, &status, 0));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(static_cast<int>(ERROR_ACCESS_DENIED), WEXITSTATUS(status));
  ASSERT_EQ(0, chmod(native("locked").c_str(), 0755));
}

TEST_F(FindTest, StoredSpellingIsTheDirectorysOwn)
{
  // What a one-name search reports on a file system that ignores case: the
  // entry as stored, found by its identity, the asked name where it is
  // stored as it stands.
  MakeFile(native("Stored.TXT"), "");
  MakeFile(native("other"), "");
  // Two names now share one inode, so identity alone cannot choose between them. The asked name,
  // compared without regard to case, has to decide.
  ASSERT_EQ(0, link(native("Stored.TXT").c_str(), native("Twin.txt").c_str()));
  struct statx stored {};
  struct statx other {};
  ASSERT_EQ(0, statx(AT_FDCWD, native("Stored.TXT").c_str(), AT_SYMLINK_NOFOLLOW, STATX_INO, &stored));
  ASSERT_EQ(0, statx(AT_FDCWD, native("other").c_str(), AT_SYMLINK_NOFOLLOW, STATX_INO, &other));
  // For "TWIN.TXT" the inode fits two entries and the name picks "Twin.txt". For "missing" no name
  // fits, and the inode alone leads to "other".
  struct Case {
    const char* asked;
    const struct statx* st;
    const char* expected;
  } cases[] = {
      {"STORED.txt", &stored, "Stored.TXT"},
      {"Stored.TXT", &stored, "Stored.TXT"},
      {"TWIN.TXT", &stored, "Twin.txt"},
      {"Twin.txt", &stored, "Twin.txt"},
      {"OTHER", &other, "other"},
      {"missing", &other, "other"},
  };
  for (const Case& c : cases) {
    std::string found;
    ASSERT_TRUE(os2::StoredSpelling(root, c.asked, *c.st, &found)) << c.asked;
    EXPECT_EQ(c.expected, found) << c.asked;
  }
  struct statx gone = other;
  // No entry has inode 0 and none is called "nothing", so neither way finds a match and the
  // function must say so.
  gone.stx_ino = 0;
  std::string found;
  EXPECT_FALSE(os2::StoredSpelling(root, "nothing", gone, &found));
  // A file system that keeps case answers the name it was asked for.
  EXPECT_EQ((std::set<std::string>{"Twin.txt"}), Names("T:\\Twin.txt"));
}

// One entry as a search shows it, for comparing listings.
struct Shown {
  std::string name;
  ULONG attributes;
  LONGLONG size;
  USHORT writeDate, writeTime;
  // Compares all members, so two listings are equal only if names, attributes, sizes and times
  // agree in the same order.
  bool operator==(const Shown&) const = default;
};

// Lets the test framework print readable entries when two listings differ, instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Shown& s)
{
  return os << s.name << " " << s.attributes << " " << s.size << " " << s.writeDate << " " << s.writeTime;
}

std::vector<Shown> Listing(const std::string& spec, ULONG perCall)
{
  APIRET rc = 0;
  std::vector<Shown> out;
  for (const FILEFINDBUF3L& b : FindAll<FILEFINDBUF3L>(spec, AllAttributes, FIL_STANDARDL, &rc, perCall)) {
    USHORT date = 0, time = 0;
    // Date and time are bit fields. Copied as whole 16-bit values they can be compared and printed
    // as one number each.
    memcpy(&date, &b.fdateLastWrite, sizeof date);
    memcpy(&time, &b.ftimeLastWrite, sizeof time);
    out.push_back(Shown{std::string(b.achName, b.cchName), b.attrFile, b.cbFile, date, time});
  }
  EXPECT_EQ(NO_ERROR, rc) << spec;
  return out;
}

TEST_F(FindTest, LargeDirectoriesListInDirectoryOrderWhateverTheBatches)
{
  // Enough entries for several reads of the directory, each examined on
  // several threads; of every kind a panel shows.
  ASSERT_EQ(0, mkdir(native("big").c_str(), 0755));
  // Remembered as a flag instead of skipping the test: without user attributes the entries are
  // made all the same, only without their stored bits.
  const bool userAttributes = setxattr(native("big").c_str(), "user.probe", "1", 1, 0) == 0;
  for (int i = 0; i < 3000; ++i) {
    const std::string n = std::to_string(i);
    const std::string path = native("big/");
    switch (i % 9) {
    case 0:
      ASSERT_EQ(0, mkdir((path + "Dir" + n).c_str(), 0755));
      break;
    case 1:
      ASSERT_EQ(0, symlink(("file" + std::to_string(i + 1) + ".txt").c_str(), (path + "link" + n).c_str()));
      break;
    case 2:
      ASSERT_EQ(0, symlink("nowhere", (path + "dangling" + n).c_str()));
      break;
    case 3:
      MakeFile(path + ".hidden" + n, "h");
      break;
    case 4:
      // These names hold characters OS/2 does not allow, so the search has to show them under a
      // converted spelling.
      MakeFile(path + "odd?" + n + ":|name", "odd");
      break;
    case 5:
      MakeFile(path + "ro" + n, "r", 0444);
      break;
    case 6: {
      MakeFile(path + "File" + n + ".TXT", std::string(static_cast<size_t>(i % 300), 'x'));
      const unsigned char bits = FILE_SYSTEM | FILE_HIDDEN;
      if (userAttributes) {
        ASSERT_EQ(0, setxattr((path + "File" + n + ".TXT").c_str(), "user.os2.attr", &bits, 1, 0));
      }
      break;
    }
    default:
      MakeFile(path + "file" + n + ".txt", std::string(static_cast<size_t>(i % 500), 'y'), i % 2 ? 0755 : 0644);
      // The step is one day and 13 seconds, so both date and time change from file to file. An
      // entry given its neighbour's time would be noticed.
      struct timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(400000000) + i * 86413, 0}};
      ASSERT_EQ(0, utimensat(AT_FDCWD, (path + "file" + n + ".txt").c_str(), times, 0));
    }
  }
  // What each entry shows by itself, in the order the directory holds them.
  std::vector<Shown> expected, startingWithF;
  DIR* d = opendir(native("big").c_str());
  ASSERT_NE(nullptr, d);
  while (const dirent* e = readdir(d)) {
    char os2Path[CCHMAXPATH];
    ASSERT_EQ(NO_ERROR, LxFromNativePath((native("big/") + e->d_name).c_str(), os2Path, sizeof os2Path));
    std::string name = os2Path;
    // The conversion works on whole paths, so only the part after the last backslash is kept. The
    // dot entries are then set to their own names, whatever the conversion made of them.
    name = name.substr(name.rfind('\\') + 1);
    if (std::string_view(e->d_name) == "." || std::string_view(e->d_name) == "..")
      name = e->d_name;
    FILESTATUS3L st{};
    ASSERT_EQ(NO_ERROR, DosQueryPathInfo(("T:\\big\\" + name).c_str(), FIL_STANDARDL, &st, sizeof st)) << name;
    USHORT date = 0, time = 0;
    memcpy(&date, &st.fdateLastWrite, sizeof date);
    memcpy(&time, &st.ftimeLastWrite, sizeof time);
    expected.push_back(Shown{name, st.attrFile, st.cbFile, date, time});
    // Both letter cases are collected, because the pattern "F*" ignores case. The order stays that
    // of the directory.
    if (name[0] == 'f' || name[0] == 'F')
      startingWithF.push_back(expected.back());
  }
  closedir(d);
  // The 3000 entries made above and the two dot entries.
  ASSERT_EQ(3002u, expected.size());

  // The sizes run from one entry a call to more than the directory holds, so batches end at many
  // different places. None of them may change order or content.
  for (ULONG perCall : {1u, 7u, 1000u, 5000u}) {
    EXPECT_EQ(expected, Listing("T:\\big\\*", perCall)) << perCall;
    EXPECT_EQ(expected, Listing("T:\\big\\*.*", perCall)) << perCall;
    EXPECT_EQ(startingWithF, Listing("T:\\big\\F*", perCall)) << perCall;
  }
  // Searches at once on several threads, and in a child made by fork, which
  // has no helper threads.
  std::vector<std::vector<Shown>> results(4);
  std::vector<std::thread> threads;
  // Each thread writes only to its own element, and the vector keeps its size while they run, so
  // no lock is needed. The batch sizes from 100 to 103 make the searches break at different
  // entries.
  for (size_t i = 0; i < results.size(); ++i)
    threads.emplace_back([&results, i] { results[i] = Listing("T:\\big\\*", 100 + static_cast<ULONG>(i)); });
  for (std::thread& t : threads)
    t.join();
  for (const std::vector<Shown>& r : results)
    EXPECT_EQ(expected, r);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0)
    _exit(Listing("T:\\big\\*", 1000) == expected ? 0 : 1);
  int status = 0;
  ASSERT_EQ(pid, waitpid(pid, &status, 0));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
