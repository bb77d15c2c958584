/*
 * Exercises the translation between OS/2 and Linux paths, and the calls that depend on it: current
 * directories, searches, opens, deletes and file system queries. Most tests use the fixture's
 * temporary folder, mapped as T:, next to C:, which stands for the Linux root. Small helpers turn
 * a result or its error code into a string, so that one comparison covers both. Tests that need a
 * mount of their own run through RunOnOwnMount and are skipped where that is impossible. Drive
 * mappings, current directories and the drive query hook outlive a single call, so the order of
 * steps within a test matters.
 */
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "../../../os2/cp/paths.h"
#include "support/DriveFixture.h"
#include "os2.h"

namespace {

using support::TestDrive;

// A failure comes back as text, such as "rc=15" for a drive that is not mapped, so a test can
// expect an error just as it expects a path.
std::string ToNative(const char* os2Path)
{
  char buf[CCHMAXPATH * 4];
  APIRET rc = LxToNativePath(os2Path, buf, sizeof(buf));
  return rc == NO_ERROR ? std::string(buf) : "rc=" + std::to_string(rc);
}

std::string FromNative(const std::string& native)
{
  char buf[CCHMAXPATH * 4];
  APIRET rc = LxFromNativePath(native.c_str(), buf, sizeof(buf));
  return rc == NO_ERROR ? std::string(buf) : "rc=" + std::to_string(rc);
}

std::string CurrentDir(ULONG drive)
{
  BYTE buf[CCHMAXPATH];
  // Goes in as the buffer's size; on overflow it comes back as the size needed.
  ULONG cb = sizeof(buf);
  APIRET rc = DosQueryCurrentDir(drive, buf, &cb);
  return rc == NO_ERROR ? std::string(reinterpret_cast<char*>(buf)) : "rc=" + std::to_string(rc);
}

using PathTest = TestDrive;

TEST_F(PathTest, BothSeparatorsAndDotsResolveWithinTheDrive)
{
  EXPECT_EQ(root + "/a/b/c", ToNative("T:\\a/b\\c"));
  // The empty piece between the slashes and the final "." vanish and ".." takes back b, which
  // leaves a and c. The drive letter may be lower case.
  EXPECT_EQ(root + "/a/c", ToNative("t:/a//b/../c/."));
  // ".." stops at the drive's root instead of leaving the mapped folder.
  EXPECT_EQ(root + "/x", ToNative("T:\\..\\..\\x"));
  EXPECT_EQ(root, ToNative("T:\\"));
  EXPECT_EQ("/usr/bin", ToNative("C:\\usr\\bin"));
  EXPECT_EQ("rc=15", ToNative("Q:\\x"));
  EXPECT_EQ("rc=53", ToNative("\\\\server\\share"));
}

TEST_F(PathTest, NativePathsComeBackByTheLongestDriveRoot)
{
  // Everything below T:'s root is also below "/", the root of C:, so both drives match and the
  // longer root has to win.
  EXPECT_EQ("T:\\a\\b", FromNative(root + "/a/b"));
  EXPECT_EQ("T:\\", FromNative(root));
  EXPECT_EQ("C:\\usr\\bin", FromNative("/usr/bin"));
  EXPECT_EQ("C:\\", FromNative("/"));
  // The dots are resolved before the result is built, so the a does not appear in it.
  EXPECT_EQ("T:\\x", FromNative(root + "/a/../x"));
}

TEST_F(PathTest, RelativeAndDriveRelativePathsUseEachDrivesDirectory)
{
  ASSERT_EQ(0, mkdir(native("sub").c_str(), 0755));
  // Drives count from A: = 1, so 20 is T:, 19 is S:, 17 is Q: and 3 is C:. Drive 0 in a query
  // means the default drive.
  ASSERT_EQ(NO_ERROR, DosSetDefaultDisk(20));
  ASSERT_EQ(NO_ERROR, DosSetCurrentDir("sub"));
  EXPECT_EQ("sub", CurrentDir(20));
  EXPECT_EQ("sub", CurrentDir(0));
  EXPECT_EQ(root + "/sub/x", ToNative("x"));
  EXPECT_EQ(root + "/sub/y", ToNative("T:y"));
  // A leading separator without a drive letter starts at the default drive's root, not in its
  // current directory.
  EXPECT_EQ(root + "/z", ToNative("\\z"));
  char cwd[PATH_MAX];
  ASSERT_NE(nullptr, getcwd(cwd, sizeof(cwd)));
  // The working directory of the Linux process follows the default drive, so native calls with
  // relative names agree with the layer.
  EXPECT_EQ(root + "/sub", cwd);

  // Another drive keeps its own directory, and T: keeps its one meanwhile.
  ASSERT_EQ(NO_ERROR, DosSetCurrentDir("C:\\usr"));
  EXPECT_EQ("usr", CurrentDir(3));
  // Setting the directory of a drive that is not the default one leaves the process where it is;
  // only the switch of drives below moves it.
  EXPECT_EQ(root + "/sub", std::string(getcwd(cwd, sizeof(cwd))));
  ASSERT_EQ(NO_ERROR, DosSetDefaultDisk(3));
  EXPECT_EQ("/usr", std::string(getcwd(cwd, sizeof(cwd))));
  EXPECT_EQ("sub", CurrentDir(20));
  EXPECT_EQ(root + "/sub/y", ToNative("T:y"));
  // C: is the default drive by now, so this returns C: to its root and leaves T: in sub.
  ASSERT_EQ(NO_ERROR, DosSetCurrentDir("\\"));

  ULONG drive = 0, map = 0;
  ASSERT_EQ(NO_ERROR, DosQueryCurrentDisk(&drive, &map));
  EXPECT_EQ(3u, drive);
  // Bit 0 stands for A:, so drive n has bit n - 1: bit 2 for C: and bit 19 for T:.
  EXPECT_TRUE(map & (1u << 2));
  EXPECT_TRUE(map & (1u << 19));
  EXPECT_EQ(ERROR_INVALID_DRIVE, DosSetDefaultDisk(17));
}

TEST_F(PathTest, CurrentDirectoryErrors)
{
  support::MakeFile(native("file"), "x");
  EXPECT_EQ(ERROR_PATH_NOT_FOUND, DosSetCurrentDir("T:\\missing"));
  EXPECT_EQ(ERROR_PATH_NOT_FOUND, DosSetCurrentDir("T:\\file"));
  ASSERT_EQ(0, mkdir(native("a-rather-long-directory-name").c_str(), 0755));
  ASSERT_EQ(NO_ERROR, DosSetCurrentDir("T:\\a-rather-long-directory-name"));
  BYTE small[8];
  ULONG cb = sizeof(small);
  EXPECT_EQ(ERROR_BUFFER_OVERFLOW, DosQueryCurrentDir(20, small, &cb));
  // The name has 28 characters, so 29 bytes are reported as needed, the terminator included.
  EXPECT_EQ(strlen("a-rather-long-directory-name") + 1, cb);
  EXPECT_EQ("rc=15", CurrentDir(17));
}

TEST_F(PathTest, ForbiddenCharactersInLinuxNamesStayReachable)
{
  // The colon is 0x3A and is shown as U+F03A, in UTF-8 EF 80 BA; the backslash, 0x5C, becomes
  // U+F05C, EF 81 9C. The literals below are split because a hex escape would otherwise swallow a
  // following letter such as b as one more digit.
  support::MakeFile(native("a:b*c\\d"), "content");
  // U+F000 plus each character that OS/2 forbids in names.
  const std::string shown = "a\xEF\x80\xBA"
                            "b\xEF\x80\xAA"
                            "c\xEF\x81\x9C"
                            "d";
  EXPECT_EQ("T:\\" + shown, FromNative(native("a:b*c\\d")));

  FILEFINDBUF3 buf{};
  HDIR h = HDIR_CREATE;
  ULONG count = 1;
  ASSERT_EQ(NO_ERROR, DosFindFirst("T:\\a*", &h, 0x37, &buf, sizeof(buf), &count, FIL_STANDARD));
  EXPECT_EQ(shown, std::string(buf.achName));
  EXPECT_EQ(NO_ERROR, DosFindClose(h));

  HFILE hf = 0;
  ULONG action = 0;
  std::string path = "T:\\" + shown;
  ASSERT_EQ(NO_ERROR, DosOpen(path.c_str(), &hf, &action, 0, FILE_NORMAL, OPEN_ACTION_OPEN_IF_EXISTS,
                              OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE, nullptr));
  char data[16] = {};
  ULONG got = 0;
  EXPECT_EQ(NO_ERROR, DosRead(hf, data, sizeof(data), &got));
  EXPECT_EQ("content", std::string(data, got));
  EXPECT_EQ(NO_ERROR, DosClose(hf));

  // Unmapped, the characters are what they are on OS/2: not part of a name.
  FILESTATUS3 fs{};
  EXPECT_EQ(ERROR_INVALID_NAME, DosQueryPathInfo("T:\\a:b", FIL_STANDARD, &fs, sizeof(fs)));
  EXPECT_EQ(ERROR_INVALID_NAME, DosQueryPathInfo("T:\\a*", FIL_STANDARD, &fs, sizeof(fs)));
}

TEST_F(PathTest, FileSystemQueriesNameTheDrivesFileSystem)
{
  char buf[256];
  ULONG cb = sizeof(buf);
  auto* q = reinterpret_cast<PFSQBUFFER2>(buf);
  ASSERT_EQ(NO_ERROR, DosQueryFSAttach("T:", 0, FSAIL_QUERYNAME, q, &cb));
  EXPECT_EQ("T:", std::string(reinterpret_cast<char*>(q->szName)));
  // The names lie packed behind each other: the file system's name starts after the cbName
  // characters of the drive name and their terminator. Neither length counts its terminator.
  std::string fsd(reinterpret_cast<char*>(q->szName) + q->cbName + 1);
  EXPECT_EQ(q->cbFSDName, fsd.size());
  EXPECT_FALSE(fsd.empty());
  EXPECT_TRUE(q->iType == FSAT_LOCALDRV || q->iType == FSAT_REMOTEDRV);
  cb = 4;
  EXPECT_EQ(ERROR_BUFFER_OVERFLOW, DosQueryFSAttach("T:", 0, FSAIL_QUERYNAME, q, &cb));
  // cb is an input as well, so the full size must be restored before the next call; otherwise the
  // buffer would still count as 4 bytes long.
  cb = sizeof(buf);
  EXPECT_EQ(ERROR_INVALID_DRIVE, DosQueryFSAttach("Q:", 0, FSAIL_QUERYNAME, q, &cb));

  FSALLOCATE alloc{};
  ASSERT_EQ(NO_ERROR, DosQueryFSInfo(20, FSIL_ALLOC, &alloc, sizeof(alloc)));
  EXPECT_GT(alloc.cUnit, 0u);
  EXPECT_GE(alloc.cUnit, alloc.cUnitAvail);
  EXPECT_GT(alloc.cbSector, 0);
  FSINFO info{};
  EXPECT_EQ(NO_ERROR, DosQueryFSInfo(20, FSIL_VOLSER, &info, sizeof(info)));
  EXPECT_LE(info.vol.cch, 11);

  BOOL sensitive = FALSE;
  ASSERT_EQ(NO_ERROR, LxQueryCaseSensitive("T:\\", &sensitive));
  // Only a drive that reports itself as FAT is expected to ignore case.
  EXPECT_EQ(fsd == "FAT" ? FALSE : TRUE, sensitive);
}

// What the helper threads that ask a drive's file system have seen: the
// threads that asked, and one root whose question waits until released.
struct DriveAsking {
  std::mutex mutex;
  std::set<pid_t> askers;
  std::string hangingRoot;
  // Atomic because a waiting thread polls it without holding the mutex.
  std::atomic<bool> release{false};
};
DriveAsking asking;

// Runs on the thread that asks for a drive, before its question is answered. It records the
// thread's kernel id and, for the hanging root, stays here until the test releases it.
void NoteAsker(PCSZ root)
{
  bool hang;
  {
    std::lock_guard<std::mutex> lock(asking.mutex);
    asking.askers.insert(static_cast<pid_t>(syscall(SYS_gettid)));
    // Decided under the lock, but waited for outside it. Sleeping with the mutex held would block
    // the questions for other drives too, which the test must see answered.
    hang = asking.hangingRoot == root;
  }
  while (hang && !asking.release.load())
    usleep(1000);
}

// The drive cells ask every second: the threads that ask are kept for the
// next question, and one that hangs holds up no other drive.
TEST_F(PathTest, DriveQueriesKeepTheirThreadsAndAHungOneHoldsUpNoOther)
{
  const std::string other = support::MakeTempDir("other-drive");
  ASSERT_FALSE(other.empty());
  ASSERT_EQ(NO_ERROR, LxMapDrive('S', other.c_str()));
  {
    // The record is global, so whatever an earlier run left in it has to go before the hook is
    // installed.
    std::lock_guard<std::mutex> lock(asking.mutex);
    asking.askers.clear();
    asking.hangingRoot.clear();
    asking.release = false;
  }
  ASSERT_EQ(NO_ERROR, LxSetDriveQueryHook(&NoteAsker));
  FSALLOCATE alloc{};
  for (int i = 0; i < 40; ++i)
    ASSERT_EQ(NO_ERROR, DosQueryFSInfo(20, FSIL_ALLOC, &alloc, sizeof(alloc)));
  {
    std::lock_guard<std::mutex> lock(asking.mutex);
    // Forty questions from at most two threads mean that threads are reused; a new thread for each
    // question would leave far more ids.
    EXPECT_LE(asking.askers.size(), 2u);
    // From here on a question for S: hangs in the hook, while one for T: passes through.
    asking.hangingRoot = other;
  }
  // The caller gets an error instead of waiting with the hung thread. T: must still answer after
  // that, and a second question for S: must fail the same way while the first is outstanding.
  EXPECT_EQ(ERROR_NOT_READY, DosQueryFSInfo(19, FSIL_ALLOC, &alloc, sizeof(alloc)));
  EXPECT_EQ(NO_ERROR, DosQueryFSInfo(20, FSIL_ALLOC, &alloc, sizeof(alloc)));
  EXPECT_EQ(ERROR_NOT_READY, DosQueryFSInfo(19, FSIL_ALLOC, &alloc, sizeof(alloc)));
  asking.release = true;
  ULONG hanging = 1;
  // Waits up to 500 times 10 ms, or 5 seconds, for the released threads to finish. hanging starts
  // at 1 so that the loop is entered.
  for (int i = 0; i < 500 && hanging != 0; ++i) {
    usleep(10000);
    ASSERT_EQ(NO_ERROR, LxQueryHangingDriveQueries(&hanging));
  }
  EXPECT_EQ(0u, hanging);
  EXPECT_EQ(NO_ERROR, DosQueryFSInfo(19, FSIL_ALLOC, &alloc, sizeof(alloc)));
  EXPECT_EQ(NO_ERROR, LxSetDriveQueryHook(nullptr));
  // S: is unmapped before its folder is removed, so the drive never points to a folder that is
  // gone.
  EXPECT_EQ(NO_ERROR, LxMapDrive('S', nullptr));
  support::RemoveTree(other);
}

TEST(PathListTest, EmptyPiecesAreDroppedAndTheOrderKept)
{
  using Pieces = std::vector<std::string>;
  // The list splits into "/a", "", "b", "/c" and ""; the two empty pieces are dropped.
  EXPECT_EQ(Pieces({"/a", "b", "/c"}), os2::SplitPathList("/a::b:/c:", ':'));
  // Only the given separator splits, so the colon after a drive letter and the space in a name
  // stay.
  EXPECT_EQ(Pieces({"C:\\x", "D:\\y z"}), os2::SplitPathList(";C:\\x;D:\\y z", ';'));
  EXPECT_EQ(Pieces(), os2::SplitPathList("", ':'));
  EXPECT_EQ(Pieces(), os2::SplitPathList(":::", ':'));
}

TEST(PathCaseTest, RamDiskAttachesAsRamfs)
{
  // The number returned by the function tells which step failed; 0 is success and 77 means that
  // the test cannot run here.
  int rc = support::RunOnOwnMount("tmpfs", [](const std::string& dir) {
    if (LxMapDrive('R', dir.c_str()) != NO_ERROR)
      return 1;
    char buf[256];
    ULONG cb = sizeof(buf);
    auto* q = reinterpret_cast<PFSQBUFFER2>(buf);
    if (DosQueryFSAttach("R:", 0, FSAIL_QUERYNAME, q, &cb) != NO_ERROR)
      return 2;
    std::string fsd(reinterpret_cast<char*>(q->szName) + q->cbName + 1);
    // A tmpfs is reported as a remote drive named RAMFS, not as a local one.
    return q->iType == FSAT_REMOTEDRV && fsd == "RAMFS" ? 0 : 3;
  });
  if (rc == 77)
    GTEST_SKIP() << "no private mount namespace here";
  EXPECT_EQ(0, rc);
}

// The mount table is kept between queries: a mount made or undone after a
// query is seen by the next one.
TEST(PathCaseTest, AttachFollowsMountsMadeBetweenQueries)
{
  int rc = support::RunOnOwnMount("tmpfs", [](const std::string& dir) {
    const std::string inner = dir + "/inner";
    // R: is mapped to a folder inside the tmpfs, so that another file system can later be mounted
    // over exactly that folder.
    if (mkdir(inner.c_str(), 0700) != 0 || LxMapDrive('R', inner.c_str()) != NO_ERROR)
      return 1;
    auto fsdOfR = []() {
      char buf[256];
      ULONG cb = sizeof(buf);
      auto* q = reinterpret_cast<PFSQBUFFER2>(buf);
      if (DosQueryFSAttach("R:", 0, FSAIL_QUERYNAME, q, &cb) != NO_ERROR)
        return std::string("(error)");
      return std::string(reinterpret_cast<char*>(q->szName) + q->cbName + 1);
    };
    if (fsdOfR() != "RAMFS")
      return 2;
    // Covers the folder R: stands for without touching the mapping. Where mounting sysfs is
    // refused, the test is skipped rather than failed.
    if (mount("none", inner.c_str(), "sysfs", 0, nullptr) != 0)
      return 77;
    // Asked while sysfs is mounted but compared after the umount, so a wrong answer does not leave
    // the mount in place.
    const std::string mounted = fsdOfR();
    (void)umount(inner.c_str());
    if (mounted != "SYSFS")
      return 3;
    // With the cover gone, the tmpfs below must show again.
    return fsdOfR() == "RAMFS" ? 0 : 4;
  });
  if (rc == 77)
    GTEST_SKIP() << "no private mount namespace here";
  EXPECT_EQ(0, rc);
}

}  // namespace

namespace {

// The names a search of the pattern lists, one call per entry.
std::vector<std::string> Listed(const char* pattern)
{
  std::vector<std::string> names;
  FILEFINDBUF3 buf{};
  HDIR h = HDIR_CREATE;
  ULONG count = 1;
  APIRET rc = DosFindFirst(pattern, &h, FILE_NORMAL, &buf, sizeof(buf), &count, FIL_STANDARD);
  while (rc == NO_ERROR) {
    names.emplace_back(buf.achName, buf.cchName);
    // The count is also an output of the search calls, so it is set back to one entry before each
    // of them.
    count = 1;
    rc = DosFindNext(h, &buf, sizeof(buf), &count);
  }
  // The loop ends on any error, but only running out of entries means that the list is complete.
  EXPECT_EQ(ERROR_NO_MORE_FILES, rc);
  (void)DosFindClose(h);
  return names;
}

// Returns what a single read of at most 256 bytes delivers, enough for the short test files, or
// the error as "rc=" text. Because the open fails for a missing file, a wrong name cannot create
// one.
std::string ReadThroughLayer(const std::string& os2Path)
{
  HFILE hf = 0;
  ULONG action = 0;
  APIRET rc =
      DosOpen(os2Path.c_str(), &hf, &action, 0, FILE_NORMAL, OPEN_ACTION_FAIL_IF_NEW | OPEN_ACTION_OPEN_IF_EXISTS,
              OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE, nullptr);
  if (rc != NO_ERROR)
    return "rc=" + std::to_string(rc);
  char buf[256];
  ULONG got = 0;
  rc = DosRead(hf, buf, sizeof(buf), &got);
  (void)DosClose(hf);
  return rc == NO_ERROR ? std::string(buf, got) : "rc=" + std::to_string(rc);
}

}  // namespace

TEST_F(PathTest, NamesHoldingTheMappingCodesStayTheirOwnFiles)
{
  // A forbidden byte, the code point it is shown as, the escape code point,
  // and both together: each Linux name must list, open and go alone.
  const std::vector<std::string> natives = {"a:b",
                                            "a\xEF\x80\xBA"
                                            "b",
                                            "a\xEF\x80\x80"
                                            "b",
                                            "a\xEF\x80\x80\xEF\x80\xBA"
                                            "b"};
  // Each file contains its own Linux name, so reading through an OS/2 name reveals which file it
  // really reached.
  for (const std::string& n : natives)
    support::MakeFile(native(n), n);
  std::vector<std::string> listed = Listed("T:\\a*");
  ASSERT_EQ(natives.size(), listed.size());
  std::set<std::string> contents;
  for (const std::string& name : listed)
    contents.insert(ReadThroughLayer("T:\\" + name));
  // If two listed names opened the same file, the set would hold fewer than four entries and
  // differ.
  EXPECT_EQ(std::set<std::string>(natives.begin(), natives.end()), contents);

  for (const std::string& name : listed) {
    const std::string owner = ReadThroughLayer("T:\\" + name);
    ASSERT_EQ(NO_ERROR, DosDelete(("T:\\" + name).c_str())) << owner;
    // Exactly the owner may be gone; a mapping that mixes up two names would delete another file
    // or leave this one.
    for (const std::string& n : natives)
      EXPECT_EQ(n != owner, support::Exists(native(n))) << "deleting " << owner;
    // Put back so that the next round starts with all four files again.
    support::MakeFile(native(owner), owner);
  }
  // U+F000 alone has no Linux form: the name it would give belongs to the
  // doubled form.
  EXPECT_EQ(ERROR_INVALID_NAME, DosDelete("T:\\a\xEF\x80\x80"
                                          "b"));
}

TEST(NameMappingTest, EveryLinuxNameHasItsOwnOs2NameAndComesBack)
{
  // Linux allows any byte in a name except the slash and zero. The list therefore holds a control
  // character, code points from the range used for mapping, and sequences that are not valid
  // UTF-8, such as EF 80 with its last byte missing.
  const std::string names[] = {
      "plain",
      "a:b",
      "a\x01z",
      "a\xEF\x80\xBA"
      "b",
      "a\xEF\x80\x80",
      "\xEF\x80\x80\xEF\x80\x80",
      "\xEF\x80\x80:",
      "\xEF\x81\xBC",
      "\xEF\x80\xC1",
      "\xEF\x80",
      "\xFF\xFE",
      "caf\xC3\xA9",
      "\xEF\x80\xA0",
      "\xEF\x81\x80",
  };
  std::set<std::string> shown;
  for (const std::string& n : names) {
    const std::string os2Name = os2::NameToOs2(n);
    // insert reports false if an earlier name already gave the same OS/2 name, so this proves them
    // distinct; the way back is checked separately.
    EXPECT_TRUE(shown.insert(os2Name).second) << "shared OS/2 name for " << n;
    std::string back;
    ASSERT_EQ(NO_ERROR, os2::NameToNative(os2Name, &back)) << n;
    EXPECT_EQ(n, back);
  }
}
