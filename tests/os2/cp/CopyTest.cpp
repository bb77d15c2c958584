// The layer's copy calls: kernel copies, reserved space, exact times and
// modes, links copied as links, the rename over a finished copy and path
// identities.

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "os2.h"
#include "support/DriveFixture.h"

using namespace support;

namespace {

// Adds file handles on the fixture's drive T: to the native paths, so a test can act through the
// layer and check the result on the Linux side.
class CopyCallsTest : public TestDrive
{
protected:
  // Opening for writing creates the file or replaces an existing one, and the handle cannot read.
  // A failure is recorded but does not stop the test, which then goes on with whatever handle it
  // got. The caller closes the handle.
  HFILE open(const std::string& rel, bool write)
  {
    HFILE hf = 0;
    ULONG action = 0;
    const ULONG flags = write ? OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_REPLACE_IF_EXISTS : OPEN_ACTION_OPEN_IF_EXISTS;
    const ULONG mode = (write ? OPEN_ACCESS_WRITEONLY : OPEN_ACCESS_READONLY) | OPEN_SHARE_DENYWRITE;
    EXPECT_EQ(NO_ERROR, DosOpenL(("T:\\" + rel).c_str(), &hf, &action, 0, 0, flags, mode, nullptr)) << rel;
    return hf;
  }
};

TEST_F(CopyCallsTest, KernelCopyMovesTheBytesAndBothPositions)
{
  std::string text(100000, 'x');
  // The odd byte lies beyond the first 65536, so a second call that copied from the start again
  // would be noticed.
  text[77777] = 'y';
  WriteFile(native("a"), text);
  HFILE in = open("a", false), out = open("b", true);
  ULONG got = 0, total = 0;
  // A call may move less than asked, so only a count of 0 marks the end. With full chunks the
  // counts are 65536, 34464 and 0.
  do {
    ASSERT_EQ(NO_ERROR, LxCopyFileRange(in, out, 65536, &got));
    total += got;
  } while (got != 0);
  EXPECT_EQ(text.size(), total);
  // Writing through the plain calls goes on where the kernel copy ended.
  ULONG written = 0;
  ASSERT_EQ(NO_ERROR, DosWrite(out, "z", 1, &written));
  EXPECT_EQ(NO_ERROR, DosClose(in));
  EXPECT_EQ(NO_ERROR, DosClose(out));
  EXPECT_EQ(text + "z", ReadFile(native("b")));
  // A handle that cannot write is refused.
  HFILE r1 = open("a", false), r2 = open("b", false);
  // The target was opened read-only; the source is fine.
  EXPECT_EQ(ERROR_ACCESS_DENIED, LxCopyFileRange(r1, r2, 10, &got));
  EXPECT_EQ(NO_ERROR, DosClose(r1));
  EXPECT_EQ(NO_ERROR, DosClose(r2));
}

TEST_F(CopyCallsTest, AllocationReservesOrSaysItCannot)
{
  HFILE out = open("big", true);
  APIRET rc = LxAllocateFile(out, 1 << 20);
  // Not every file system can reserve space, so both answers pass, but each has its own size: the
  // full 1 MiB after success, still 0 after a refusal.
  ASSERT_TRUE(rc == NO_ERROR || rc == ERROR_NOT_SUPPORTED) << rc;
  struct stat st {};
  ASSERT_EQ(0, stat(native("big").c_str(), &st));
  if (rc == NO_ERROR)
    EXPECT_EQ(1 << 20, st.st_size);
  else
    EXPECT_EQ(0, st.st_size);
  EXPECT_EQ(NO_ERROR, DosClose(out));
}

TEST_F(CopyCallsTest, AllocationBeyondTheFreeSpaceAnswersDiskFull)
{
  // The callback's result tells the cases apart: 77 skips the test, 2 means the file could not be
  // opened, 3 a wrong answer to the allocation, 0 success.
  int rc = RunOnOwnMount(
      "tmpfs",
      [](const std::string& dir) {
        if (LxMapDrive('U', dir.c_str()) != NO_ERROR)
          return 77;
        HFILE hf = 0;
        ULONG action = 0;
        if (DosOpenL("U:\\f", &hf, &action, 0, 0, OPEN_ACTION_CREATE_IF_NEW,
                     OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYWRITE, nullptr) != NO_ERROR)
          return 2;
        // Asks for 8 MiB on a file system limited to 1 MiB.
        APIRET got = LxAllocateFile(hf, 8LL << 20);
        (void)DosClose(hf);
        return got == ERROR_DISK_FULL ? 0 : 3;
      },
      "size=1m");
  if (rc == 77)
    GTEST_SKIP() << "no private mount here";
  EXPECT_EQ(0, rc);
}

TEST_F(CopyCallsTest, PathInfoCarriesModeAndNanosecondTimesAndLinksCopyAsLinks)
{
  WriteFile(native("src"), "s", 0751);
  WriteFile(native("dst"), "d", 0600);
  // The first entry is the access time, the second the modification time. Their nanoseconds
  // differ, so swapped or truncated times would be caught.
  const struct timespec times[2] = {{1000000000, 123456789}, {1200000000, 987654321}};
  ASSERT_EQ(0, utimensat(AT_FDCWD, native("src").c_str(), times, 0));
  ASSERT_EQ(NO_ERROR, LxCopyPathInfo("T:\\src", "T:\\dst"));
  struct stat st {};
  ASSERT_EQ(0, stat(native("dst").c_str(), &st));
  EXPECT_EQ(0751u, st.st_mode & 07777);
  EXPECT_EQ(1200000000, st.st_mtim.tv_sec);
  EXPECT_EQ(987654321, st.st_mtim.tv_nsec);
  EXPECT_EQ(123456789, st.st_atim.tv_nsec);

  // The target need not exist: the copy must carry the link's text unchanged and not resolve it.
  ASSERT_EQ(0, symlink("../elsewhere", native("link").c_str()));
  ASSERT_EQ(NO_ERROR, LxCopyLink("T:\\link", "T:\\copy"));
  char target[64] = {};
  // readlink adds no zero byte; the zeroed array and the byte held back supply it. The text is 12
  // characters long.
  ASSERT_EQ(12, readlink(native("copy").c_str(), target, sizeof(target) - 1));
  EXPECT_STREQ("../elsewhere", target);
  // An existing name is not replaced, and in the next line a source that is no link is refused.
  EXPECT_EQ(ERROR_ACCESS_DENIED, LxCopyLink("T:\\link", "T:\\copy"));
  EXPECT_EQ(ERROR_ACCESS_DENIED, LxCopyLink("T:\\src", "T:\\other"));
}

TEST_F(CopyCallsTest, RenameOverReplacesOnlyAFileAndNeverItself)
{
  WriteFile(native("new"), "new");
  WriteFile(native("old"), "old");
  ASSERT_EQ(NO_ERROR, LxRenameOver("T:\\new", "T:\\old"));
  EXPECT_EQ("new", ReadFile(native("old")));
  EXPECT_FALSE(Exists(native("new")));

  // The first rename used up this name, so the refusals below need a new source.
  WriteFile(native("new"), "new");
  ASSERT_EQ(0, mkdir(native("dir").c_str(), 0755));
  ASSERT_EQ(0, symlink("old", native("link").c_str()));
  ASSERT_EQ(0, link(native("new").c_str(), native("hard").c_str()));
  EXPECT_EQ(ERROR_ACCESS_DENIED, LxRenameOver("T:\\new", "T:\\dir"));
  EXPECT_EQ(ERROR_ACCESS_DENIED, LxRenameOver("T:\\new", "T:\\link"));
  // Both names belong to one file. Linux rename reports success for that and leaves both in place,
  // so the layer has to refuse it itself.
  EXPECT_EQ(ERROR_ACCESS_DENIED, LxRenameOver("T:\\new", "T:\\hard"));
  // Here the source is at fault: a directory is refused even though the new name is free.
  EXPECT_EQ(ERROR_ACCESS_DENIED, LxRenameOver("T:\\dir", "T:\\gone"));
  // None of the refused calls may have moved or emptied the source.
  EXPECT_EQ("new", ReadFile(native("new")));
}

TEST_F(CopyCallsTest, PathIdentityFollowsALinkOnlyWhenAsked)
{
  WriteFile(native("f"), "x");
  ASSERT_EQ(0, symlink("f", native("l").c_str()));
  ASSERT_EQ(0, link(native("f").c_str(), native("h").c_str()));
  ASSERT_EQ(0, mkfifo(native("p").c_str(), 0600));
  LXPATHID f{}, l{}, lf{}, h{}, p{};
  ASSERT_EQ(NO_ERROR, LxQueryPathId("T:\\f", FALSE, &f));
  ASSERT_EQ(NO_ERROR, LxQueryPathId("T:\\l", FALSE, &l));
  ASSERT_EQ(NO_ERROR, LxQueryPathId("T:\\l", TRUE, &lf));
  ASSERT_EQ(NO_ERROR, LxQueryPathId("T:\\h", FALSE, &h));
  // The FIFO has no writer, so a lookup that opened it for reading in blocking mode would hang
  // here.
  ASSERT_EQ(NO_ERROR, LxQueryPathId("T:\\p", FALSE, &p));
  EXPECT_EQ(static_cast<ULONG>(LXPK_FILE), f.kind);
  EXPECT_EQ(static_cast<ULONG>(LXPK_LINK), l.kind);
  EXPECT_EQ(static_cast<ULONG>(LXPK_OTHER), p.kind);
  // The link has an inode of its own; followed, it gives the file's, as the hard link does without
  // following.
  EXPECT_NE(f.inode, l.inode);
  EXPECT_EQ(f.inode, lf.inode);
  EXPECT_EQ(f.inode, h.inode);
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, LxQueryPathId("T:\\none", FALSE, &f));
}

TEST_F(CopyCallsTest, WithinFollowsEveryLinkOnThePath)
{
  ASSERT_EQ(0, mkdir(native("d").c_str(), 0755));
  ASSERT_EQ(0, mkdir(native("d/sub").c_str(), 0755));
  ASSERT_EQ(0, mkdir(native("other").c_str(), 0755));
  ASSERT_EQ(0, symlink("d/sub", native("alias").c_str()));
  struct Case {
    const char* path;
    BOOL within;
  } cases[] = {{"T:\\d", TRUE},        {"T:\\d\\sub\\new\\deeper", TRUE},
               {"T:\\alias\\x", TRUE}, {"T:\\other\\d", FALSE},
               {"T:\\dd", FALSE},      {"T:\\", FALSE}};
  for (const Case& c : cases) {
    // Starts as neither TRUE nor FALSE, so a call that succeeds without storing an answer fails
    // the comparison.
    BOOL within = 2;
    ASSERT_EQ(NO_ERROR, LxQueryPathWithin("T:\\d", c.path, &within)) << c.path;
    EXPECT_EQ(c.within, within) << c.path;
  }
}

}  // namespace
