/*
 * Runs the OS/2 file calls against a Linux folder that the fixture presents as drive T:, and
 * checks the outcome from both sides. A test sets up files with native calls on the path native()
 * returns, makes the Dos call on the matching T: name, compares the return code, then looks at the
 * folder natively to see what really changed. Opens go mostly through one helper that supplies the
 * arguments the tests do not vary. Handles, the umask, a drive's current directory and the rename
 * switch outlive a single call, so tests close or restore them, and the file size limit is set in
 * a forked child.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "../../../os2/cp/rename.h"
#include "support/DriveFixture.h"
#include "os2.h"

namespace {

using support::Exists;
using support::MakeFile;
using support::ReadFile;
using support::TestDrive;

// Each value pairs an answer for a missing file with one for an existing file, since DosOpen takes
// both in one argument. Only Replace succeeds in both cases, and it empties what it finds.
constexpr ULONG OpenExisting = OPEN_ACTION_FAIL_IF_NEW | OPEN_ACTION_OPEN_IF_EXISTS;
constexpr ULONG Replace = OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_REPLACE_IF_EXISTS;
constexpr ULONG CreateNew = OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_FAIL_IF_EXISTS;
// Errors are to come back as return codes instead of going to a system error handler, and child
// processes do not get the handle.
constexpr ULONG BaseMode = OPEN_FLAGS_FAIL_ON_ERROR | OPEN_FLAGS_NOINHERIT;

// The mode must carry a share flag, because BaseMode has none and DosOpen refuses an open without
// one. Size and extended attributes are fixed at 0 and null, and a caller that does not care about
// the action taken may leave it out.
APIRET Open(const std::string& path, HFILE* hf, ULONG flags, ULONG mode, ULONG* action = nullptr)
{
  ULONG ignored = 0;
  return DosOpen(path.c_str(), hf, action != nullptr ? action : &ignored, 0, FILE_NORMAL, flags, BaseMode | mode,
                 nullptr);
}

using FileTest = TestDrive;

TEST_F(FileTest, OpenActionsCreateReplaceAndOpen)
{
  HFILE hf = 0;
  ULONG action = 0;
  ASSERT_EQ(NO_ERROR, Open("T:\\new.txt", &hf, CreateNew, OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYWRITE, &action));
  EXPECT_EQ(FILE_CREATED, action);
  // Numbers 0 to 2 belong to standard input, output and error, so a newly opened file must not be
  // given one of them.
  EXPECT_GE(hf, 3u);
  ULONG written = 0;
  ASSERT_EQ(NO_ERROR, DosWrite(hf, "hello", 5, &written));
  EXPECT_EQ(5u, written);
  ASSERT_EQ(NO_ERROR, DosClose(hf));
  // Closing has to retire the number: a second close must be told apart from a valid one and not
  // succeed quietly.
  EXPECT_EQ(ERROR_INVALID_HANDLE, DosClose(hf));

  EXPECT_EQ(ERROR_OPEN_FAILED, Open("T:\\new.txt", &hf, CreateNew, OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYWRITE));
  EXPECT_EQ("hello", ReadFile(native("new.txt")));

  // No access flag is given here. Read-only is the zero value in OS/2, so this handle reads, and
  // the write further down is refused.
  ASSERT_EQ(NO_ERROR, Open("T:\\new.txt", &hf, OpenExisting, OPEN_SHARE_DENYNONE, &action));
  EXPECT_EQ(FILE_EXISTED, action);
  char buf[16];
  ULONG got = 0;
  ASSERT_EQ(NO_ERROR, DosRead(hf, buf, sizeof(buf), &got));
  EXPECT_EQ("hello", std::string(buf, got));
  // The first read took all 5 bytes although 16 were asked for. At the end of the file a read
  // still succeeds, and only the count of 0 tells the caller to stop.
  ASSERT_EQ(NO_ERROR, DosRead(hf, buf, sizeof(buf), &got));
  EXPECT_EQ(0u, got);
  EXPECT_EQ(ERROR_ACCESS_DENIED, DosWrite(hf, "x", 1, &written));
  ASSERT_EQ(NO_ERROR, DosClose(hf));

  ASSERT_EQ(NO_ERROR, Open("T:\\new.txt", &hf, Replace, OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYWRITE, &action));
  EXPECT_EQ(FILE_TRUNCATED, action);
  ASSERT_EQ(NO_ERROR, DosClose(hf));
  EXPECT_EQ("", ReadFile(native("new.txt")));

  // A missing last name and a missing directory on the way give different codes. Replace could
  // create a file but not the directory above it, so it gets the path error too.
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, Open("T:\\missing", &hf, OpenExisting, OPEN_SHARE_DENYNONE));
  EXPECT_EQ(ERROR_PATH_NOT_FOUND, Open("T:\\nodir\\x", &hf, OpenExisting, OPEN_SHARE_DENYNONE));
  EXPECT_EQ(ERROR_PATH_NOT_FOUND, Open("T:\\nodir\\x", &hf, Replace, OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYWRITE));
  EXPECT_EQ(ERROR_INVALID_PARAMETER, Open("T:\\new.txt", &hf, OpenExisting, OPEN_ACCESS_READONLY));
  ASSERT_EQ(0, mkdir(native("dir").c_str(), 0755));
  EXPECT_EQ(ERROR_ACCESS_DENIED, Open("T:\\dir", &hf, OpenExisting, OPEN_SHARE_DENYNONE));
}

TEST_F(FileTest, EveryDescriptorIsClosedOnExec)
{
  MakeFile(native("f"), "x");
  HFILE hf = 0;
  ASSERT_EQ(NO_ERROR, Open("T:\\f", &hf, OpenExisting, OPEN_SHARE_DENYNONE));
  // This value asks DosDupHandle to pick a free handle. Any other value would name the handle to
  // be used as the duplicate.
  HFILE dup = 0xFFFFFFFF;
  ASSERT_EQ(NO_ERROR, DosDupHandle(hf, &dup));
  int seen = 0;
  DIR* d = opendir("/proc/self/fd");
  ASSERT_NE(nullptr, d);
  while (dirent* e = readdir(d)) {
    char link[PATH_MAX] = {};
    std::string p = std::string("/proc/self/fd/") + e->d_name;
    // readlink writes no terminating zero, so one byte of the zeroed buffer is held back for it.
    // Entries whose link cannot be read, or that lead to other files, are passed over.
    if (readlink(p.c_str(), link, sizeof(link) - 1) > 0 && native("f") == link) {
      ++seen;
      EXPECT_TRUE(fcntl(atoi(e->d_name), F_GETFD) & FD_CLOEXEC);
    }
  }
  closedir(d);
  // One descriptor for the handle and one for its duplicate. Without this count the loop would
  // also pass if it had found neither.
  EXPECT_EQ(2, seen);
  EXPECT_EQ(NO_ERROR, DosClose(dup));
  EXPECT_EQ(NO_ERROR, DosClose(hf));
}

// Both handles move one position. Reading 2 bytes through the first leaves it at 2, so the
// duplicate reads "cd"; seeking the duplicate to -1 from the end of 6 bytes gives 5, and the first
// handle then gets just "f" although it asks for 3.
TEST_F(FileTest, DuplicateSharesThePosition)
{
  MakeFile(native("f"), "abcdef");
  HFILE hf = 0;
  ASSERT_EQ(NO_ERROR, Open("T:\\f", &hf, OpenExisting, OPEN_SHARE_DENYNONE));
  HFILE dup = 0xFFFFFFFF;
  ASSERT_EQ(NO_ERROR, DosDupHandle(hf, &dup));
  EXPECT_NE(hf, dup);
  char c[3];
  ULONG got = 0;
  ASSERT_EQ(NO_ERROR, DosRead(hf, c, 2, &got));
  ASSERT_EQ(NO_ERROR, DosRead(dup, c, 2, &got));
  EXPECT_EQ("cd", std::string(c, got));
  ULONG pos = 0;
  ASSERT_EQ(NO_ERROR, DosSetFilePtr(dup, -1, FILE_END, &pos));
  EXPECT_EQ(5u, pos);
  ASSERT_EQ(NO_ERROR, DosRead(hf, c, 3, &got));
  EXPECT_EQ("f", std::string(c, got));
  // One byte before the start is refused with its own code.
  EXPECT_EQ(ERROR_NEGATIVE_SEEK, DosSetFilePtr(hf, -1, FILE_BEGIN, &pos));
  EXPECT_EQ(NO_ERROR, DosClose(dup));
  EXPECT_EQ(NO_ERROR, DosClose(hf));
}

TEST_F(FileTest, ConflictingOpenOfTheSameInodeIsASharingViolation)
{
  MakeFile(native("data"), "precious");
  // Both links lead to the inode of "data", one as a second directory entry and one by its path. A
  // check that compared only names would miss them.
  ASSERT_EQ(0, link(native("data").c_str(), native("hardlink").c_str()));
  ASSERT_EQ(0, symlink(native("data").c_str(), native("symlink").c_str()));
  HFILE reader = 0;
  ASSERT_EQ(NO_ERROR, Open("T:\\data", &reader, OpenExisting, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYWRITE));

  // Copying the file onto itself, by any of its names, must not empty it.
  for (const char* target : {"T:\\data", "T:\\HARDLINK", "T:\\hardlink", "T:\\symlink"}) {
    HFILE writer = 0;
    APIRET rc = Open(target, &writer, Replace, OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYWRITE);
    // No file has this upper-case name yet, so Replace creates a new, unrelated one. It has to be
    // closed here, as the handle is valid only in this case.
    if (std::string(target) == "T:\\HARDLINK") {
      EXPECT_EQ(NO_ERROR, rc) << "names differ by case on Linux";
      EXPECT_EQ(NO_ERROR, DosClose(writer));
      continue;
    }
    EXPECT_EQ(ERROR_SHARING_VIOLATION, rc) << target;
    // Read after each refused open, because the sharing check must come before the truncation. In
    // the opposite order the code would be right and the contents gone.
    EXPECT_EQ("precious", ReadFile(native("data")));
  }
  // A second reader that allows what the first does is fine; one that
  // denies reading to others is not, nor one that writes.
  HFILE second = 0;
  EXPECT_EQ(NO_ERROR, Open("T:\\hardlink", &second, OpenExisting, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE));
  EXPECT_EQ(NO_ERROR, DosClose(second));
  // The conflict is tested in both directions. This open would deny the reading that the first
  // handle already does; the next one wants to write, which the first handle denies.
  EXPECT_EQ(ERROR_SHARING_VIOLATION,
            Open("T:\\data", &second, OpenExisting, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYREAD));
  EXPECT_EQ(ERROR_SHARING_VIOLATION,
            Open("T:\\data", &second, OpenExisting, OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYNONE));

  // A duplicate keeps the open alive after the original handle is closed.
  HFILE dup = 0xFFFFFFFF;
  ASSERT_EQ(NO_ERROR, DosDupHandle(reader, &dup));
  ASSERT_EQ(NO_ERROR, DosClose(reader));
  // The sharing claim belongs to the open file and not to one handle number. It holds while the
  // duplicate lives, and the same Replace goes through once the last handle is closed.
  EXPECT_EQ(ERROR_SHARING_VIOLATION, Open("T:\\data", &second, Replace, OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYWRITE));
  ASSERT_EQ(NO_ERROR, DosClose(dup));
  ASSERT_EQ(NO_ERROR, Open("T:\\data", &second, Replace, OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYWRITE));
  EXPECT_EQ(NO_ERROR, DosClose(second));
  EXPECT_EQ("", ReadFile(native("data")));
}

TEST_F(FileTest, PrivateOpenMakesMode0600AndRefusesALink)
{
  // With a umask of 022 a file created with the usual mode 0666 would end up as 0644, so a result
  // of 0600 has to come from the private flag. The mask is process-wide and is put back at the
  // end.
  mode_t old = umask(022);
  HFILE hf = 0;
  ULONG action = 0;
  ASSERT_EQ(NO_ERROR,
            DosOpen("T:\\log.txt", &hf, &action, 0, FILE_NORMAL, Replace,
                    BaseMode | OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYWRITE | OPEN_FLAGS_LX_PRIVATE, nullptr));
  EXPECT_EQ(NO_ERROR, DosClose(hf));
  struct stat st {};
  ASSERT_EQ(0, stat(native("log.txt").c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 0777);

  MakeFile(native("victim"), "keep");
  ASSERT_EQ(0, symlink(native("victim").c_str(), native("planted").c_str()));
  // Following the link would truncate "victim" through a name somebody else had placed there. The
  // open must fail on the link itself, and the contents show that nothing was emptied first.
  EXPECT_EQ(ERROR_ACCESS_DENIED,
            DosOpen("T:\\planted", &hf, &action, 0, FILE_NORMAL, Replace,
                    BaseMode | OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYWRITE | OPEN_FLAGS_LX_PRIVATE, nullptr));
  EXPECT_EQ("keep", ReadFile(native("victim")));
  umask(old);
}

TEST_F(FileTest, SizesAndSeeksBeyondFourGiBOnASparseFile)
{
  constexpr LONGLONG k5G = 5LL * 1024 * 1024 * 1024;
  HFILE hf = 0;
  ASSERT_EQ(NO_ERROR, Open("T:\\big", &hf, Replace, OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYWRITE));
  ASSERT_EQ(NO_ERROR, DosSetFileSizeL(hf, k5G));
  LONGLONG pos = 0;
  // Writing one byte at 5 GiB - 1 fills the last position, so the size stays exactly 5 GiB. The
  // rest of the file is a hole that takes no disk space.
  ASSERT_EQ(NO_ERROR, DosSetFilePtrL(hf, k5G - 1, FILE_BEGIN, &pos));
  EXPECT_EQ(k5G - 1, pos);
  ULONG written = 0;
  ASSERT_EQ(NO_ERROR, DosWrite(hf, "z", 1, &written));
  ASSERT_EQ(NO_ERROR, DosSetFilePtrL(hf, -1, FILE_END, &pos));
  char c = 0;
  ULONG got = 0;
  ASSERT_EQ(NO_ERROR, DosRead(hf, &c, 1, &got));
  EXPECT_EQ('z', c);

  FILESTATUS3L st{};
  ASSERT_EQ(NO_ERROR, DosQueryFileInfo(hf, FIL_STANDARDL, &st, sizeof(st)));
  EXPECT_EQ(k5G, st.cbFile);
  // The 32-bit forms neither wrap the size nor move to where they cannot say.
  FILESTATUS3 st32{};
  ASSERT_EQ(NO_ERROR, DosQueryFileInfo(hf, FIL_STANDARD, &st32, sizeof(st32)));
  // A size that does not fit in 32 bits is reported as the largest value. Cutting off the high
  // bits would give 1 GiB here, which looks like a real size.
  EXPECT_EQ(0xFFFFFFFFu, st32.cbFile);
  ULONG pos32 = 0;
  EXPECT_EQ(ERROR_SEEK, DosSetFilePtr(hf, 0, FILE_END, &pos32));
  // Moving by 0 from the current position is how the position is queried. Reading the last byte
  // left it at 5 GiB.
  ASSERT_EQ(NO_ERROR, DosSetFilePtrL(hf, 0, FILE_CURRENT, &pos));
  EXPECT_EQ(k5G, pos);
  ASSERT_EQ(NO_ERROR, DosClose(hf));

  FILEFINDBUF3L found{};
  HDIR h = HDIR_CREATE;
  ULONG count = 1;
  ASSERT_EQ(NO_ERROR, DosFindFirst("T:\\big", &h, 0x37, &found, sizeof(found), &count, FIL_STANDARDL));
  EXPECT_EQ(k5G, found.cbFile);
  // The allocated size counts stored blocks, not length. With one byte written it stays far below
  // 1 MiB, while cbFile shows the full 5 GiB.
  EXPECT_LT(found.cbFileAlloc, 1024 * 1024);
  EXPECT_EQ(NO_ERROR, DosFindClose(h));
}

TEST_F(FileTest, MoveNeverReplacesTarget)
{
  MakeFile(native("a"), "A");
  MakeFile(native("b"), "B");
  EXPECT_NE(NO_ERROR, DosMove("T:\\a", "T:\\b"));
  EXPECT_EQ("A", ReadFile(native("a")));
  EXPECT_EQ("B", ReadFile(native("b")));

  ASSERT_EQ(0, mkdir(native("dir").c_str(), 0755));
  // A directory as the target is not taken to mean "move into it". The full new name has to be
  // given, as in the next call.
  EXPECT_NE(NO_ERROR, DosMove("T:\\a", "T:\\dir"));
  EXPECT_EQ(NO_ERROR, DosMove("T:\\a", "T:\\dir\\a2"));
  EXPECT_EQ("A", ReadFile(native("dir/a2")));
  EXPECT_FALSE(Exists(native("a")));
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, DosMove("T:\\a", "T:\\c"));
  EXPECT_EQ(ERROR_PATH_NOT_FOUND, DosMove("T:\\b", "T:\\nodir\\c"));
  // Drives are different devices, even where one folder lies below another.
  std::string viaC = "C:" + native("b");
  // Both names lead to the same folder, so a native rename would succeed. The drive letters alone
  // must decide, and "b" stays where it was.
  EXPECT_EQ(ERROR_NOT_SAME_DEVICE, DosMove(viaC.c_str(), "T:\\c"));
  EXPECT_EQ("B", ReadFile(native("b")));
}

TEST_F(FileTest, RenameAcrossFileSystemsAnswersNotSameDevice)
{
  // The callback answers 0 for a pass, 77 when the bind mount cannot be set up, which becomes a
  // skip, 2 when the source file cannot be made and 3 for a wrong result.
  int rc = support::RunOnOwnMount("tmpfs", [this](const std::string& dir) {
    // The other file system is mounted below drive T:'s folder.
    std::string mountPoint = native("mnt");
    if (mkdir(mountPoint.c_str(), 0755) != 0 || mount(dir.c_str(), mountPoint.c_str(), nullptr, MS_BIND, nullptr) != 0)
      return 77;
    int fd = open((root + "/f").c_str(), O_CREAT | O_WRONLY, 0644);
    if (fd < 0)
      return 2;
    close(fd);
    // Both names are on T:, so the drive letters agree and only the file systems differ. The move
    // must report that and leave the source in place, without copying it across.
    APIRET r = DosMove("T:\\f", "T:\\mnt\\f");
    (void)umount(mountPoint.c_str());
    return r == ERROR_NOT_SAME_DEVICE && Exists(root + "/f") ? 0 : 3;
  });
  if (rc == 77)
    GTEST_SKIP() << "no private mount namespace here";
  EXPECT_EQ(0, rc);
}

TEST_F(FileTest, DeletingALinkNeverTouchesItsTarget)
{
  ASSERT_EQ(0, mkdir(native("dir").c_str(), 0755));
  MakeFile(native("dir/inside"), "in");
  MakeFile(native("file"), "f");
  ASSERT_EQ(0, symlink(native("dir").c_str(), native("dirlink").c_str()));
  ASSERT_EQ(0, symlink(native("file").c_str(), native("filelink").c_str()));

  EXPECT_EQ(NO_ERROR, DosDelete("T:\\filelink"));
  EXPECT_EQ("f", ReadFile(native("file")));
  EXPECT_FALSE(Exists(native("filelink")));

  // Natively, rmdir refuses a symbolic link even if it leads to a directory. The call therefore
  // has to remove the link itself, and the file inside the target shows that it went no further.
  EXPECT_EQ(NO_ERROR, DosDeleteDir("T:\\dirlink"));
  EXPECT_FALSE(Exists(native("dirlink")));
  EXPECT_EQ("in", ReadFile(native("dir/inside")));
}

TEST_F(FileTest, DeleteRulesForDirectoriesAndReadOnlyFiles)
{
  ASSERT_EQ(0, mkdir(native("dir").c_str(), 0755));
  MakeFile(native("dir/inside"), "in");
  MakeFile(native("ro"), "r", 0444);
  EXPECT_EQ(ERROR_ACCESS_DENIED, DosDelete("T:\\dir"));
  EXPECT_EQ(ERROR_DIR_NOT_EMPTY, DosDeleteDir("T:\\dir"));
  EXPECT_EQ(ERROR_PATH_NOT_FOUND, DosDeleteDir("T:\\ro"));
  // On Linux, removing a name depends on the rights to its directory and not on the file's own
  // mode. The refusal must come from looking at the read-only state first.
  EXPECT_EQ(ERROR_ACCESS_DENIED, DosDelete("T:\\ro"));
  EXPECT_TRUE(Exists(native("ro")));
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, DosDelete("T:\\missing"));
  EXPECT_EQ(NO_ERROR, DosDelete("T:\\dir\\inside"));
  // An empty directory is still refused while it is the drive's current one. Stepping back to the
  // root lifts that, and the trailing backslash in the last call must not matter.
  ASSERT_EQ(NO_ERROR, DosSetCurrentDir("T:\\dir"));
  EXPECT_EQ(ERROR_CURRENT_DIRECTORY, DosDeleteDir("T:\\dir"));
  ASSERT_EQ(NO_ERROR, DosSetCurrentDir("T:\\"));
  EXPECT_EQ(NO_ERROR, DosDeleteDir("T:\\dir\\"));
  EXPECT_FALSE(Exists(native("dir")));
}

TEST_F(FileTest, CreateDirRefusesAnExistingName)
{
  EXPECT_EQ(NO_ERROR, DosCreateDir("T:\\new", nullptr));
  EXPECT_EQ(ERROR_ACCESS_DENIED, DosCreateDir("T:\\new", nullptr));
  EXPECT_EQ(ERROR_PATH_NOT_FOUND, DosCreateDir("T:\\no\\new", nullptr));
  EXPECT_EQ(ERROR_INVALID_NAME, DosCreateDir("T:\\a|b", nullptr));
  // Longer than the 255 bytes Linux allows for one name, so this gets the length error and not the
  // invalid name error that the forbidden character gives.
  std::string longName(300, 'x');
  EXPECT_EQ(ERROR_FILENAME_EXCED_RANGE, DosCreateDir(("T:\\" + longName).c_str(), nullptr));
}

TEST_F(FileTest, WritingToAPipeWithoutReaderAnswersBrokenPipe)
{
  ASSERT_EQ(0, mkfifo(native("fifo").c_str(), 0600));
  HFILE reader = 0, writer = 0;
  // Opening a pipe for reading normally waits for a writer. Here one thread opens both ends in
  // turn, so the test would hang if this open waited.
  ASSERT_EQ(NO_ERROR, Open("T:\\fifo", &reader, OpenExisting, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE));
  ASSERT_EQ(NO_ERROR, Open("T:\\fifo", &writer, OpenExisting, OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYNONE));
  ASSERT_EQ(NO_ERROR, DosClose(reader));
  ULONG written = 0;
  // Writing to a pipe nobody reads raises SIGPIPE, which ends a process by default. The caller
  // must get a return code instead.
  EXPECT_EQ(ERROR_BROKEN_PIPE, DosWrite(writer, "x", 1, &written));
  EXPECT_EQ(NO_ERROR, DosClose(writer));
}

}  // namespace

namespace {

// Takes the path of file systems without rename flags while it lives.
struct WithoutRenameFlags {
  // The switch is reset in the destructor, so a failed ASSERT, which returns from the test early,
  // does not leave it on for later tests. It is set to false, not to its former value, so two of
  // these must not be nested.
  WithoutRenameFlags() { os2::SetRenameFlagsMissingForTesting(true); }
  ~WithoutRenameFlags() { os2::SetRenameFlagsMissingForTesting(false); }
};

}  // namespace

TEST_F(FileTest, MoveWithoutRenameFlagsStillNeverReplaces)
{
  WithoutRenameFlags fallback;
  MakeFile(native("a"), "A");
  MakeFile(native("b"), "B");
  ASSERT_EQ(0, mkdir(native("dir").c_str(), 0755));
  MakeFile(native("dir/in"), "in");
  ASSERT_EQ(0, mkdir(native("empty").c_str(), 0755));
  ASSERT_EQ(0, symlink("a", native("link").c_str()));

  // The order matters. The refused moves come first and must leave their sources for the later
  // ones, and "a" is gone by the time "link" is moved, so the link then dangles and has to be
  // renamed without being followed.
  struct Case {
    const char* from;
    const char* to;
    APIRET rc;
  } cases[] = {
      {"T:\\a", "T:\\b", ERROR_ACCESS_DENIED},        // an existing file stays
      {"T:\\dir", "T:\\empty", ERROR_ACCESS_DENIED},  // an existing directory stays
      {"T:\\a", "T:\\a2", NO_ERROR},
      {"T:\\dir", "T:\\dir2", NO_ERROR},
      {"T:\\link", "T:\\link2", NO_ERROR},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.rc, DosMove(c.from, c.to)) << c.from << " to " << c.to;
  EXPECT_EQ("A", ReadFile(native("a2")));
  EXPECT_EQ("B", ReadFile(native("b")));
  EXPECT_EQ("in", ReadFile(native("dir2/in")));
  EXPECT_TRUE(Exists(native("empty")));
  EXPECT_FALSE(Exists(native("a")) || Exists(native("dir")) || Exists(native("link")));
  char target[16] = {};
  // The result is the length of the link text, one byte for "a". The zeroed array supplies the
  // terminator that readlink leaves out.
  EXPECT_EQ(1, readlink(native("link2").c_str(), target, sizeof(target)));
  EXPECT_STREQ("a", target);
}

TEST_F(FileTest, ADrivesCurrentDirectoryIsNeitherMovedNorDeleted)
{
  ASSERT_EQ(0, mkdir(native("here").c_str(), 0755));
  ASSERT_EQ(NO_ERROR, DosSetCurrentDir("T:\\here"));
  EXPECT_EQ(ERROR_CURRENT_DIRECTORY, DosMove("T:\\here", "T:\\there"));
  EXPECT_EQ(ERROR_CURRENT_DIRECTORY, DosDeleteDir("T:\\here"));
  EXPECT_TRUE(Exists(native("here")));
  // The directory is free again once the drive's current directory is elsewhere, and the same move
  // that was refused now succeeds.
  ASSERT_EQ(NO_ERROR, DosSetCurrentDir("T:\\"));
  EXPECT_EQ(NO_ERROR, DosMove("T:\\here", "T:\\there"));
}

TEST_F(FileTest, ReadOnlyFileRefusesEveryWriteOpenWhoeverRuns)
{
  MakeFile(native("ro"), "keep", 0444);
  // Root may write to a file of mode 0444, so the refusal cannot be left to the kernel. All four
  // combinations are tried, and with Replace the check must also come before the file is emptied.
  for (ULONG flags : {OpenExisting, Replace})
    for (ULONG access : {OPEN_ACCESS_WRITEONLY, OPEN_ACCESS_READWRITE}) {
      HFILE hf = 0;
      EXPECT_EQ(ERROR_ACCESS_DENIED, Open("T:\\ro", &hf, flags, access | OPEN_SHARE_DENYNONE))
          << flags << " " << access;
    }
  EXPECT_EQ("keep", ReadFile(native("ro")));
  HFILE hf = 0;
  ASSERT_EQ(NO_ERROR, Open("T:\\ro", &hf, OpenExisting, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE));
  EXPECT_EQ(NO_ERROR, DosClose(hf));
}

TEST_F(FileTest, WriteBeyondTheFileSizeLimitAnswersDiskFull)
{
  // In a child, since the limit and a fatal signal would hit the whole test.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    struct rlimit limit {};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0)
      _exit(90);
    // Only the soft limit is lowered to 4096 bytes.
    limit.rlim_cur = 4096;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
      _exit(91);
    HFILE hf = 0;
    if (Open("T:\\big", &hf, CreateNew, OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYNONE) != NO_ERROR)
      _exit(92);
    std::string block(8192, 'x');
    ULONG written = 0;
    APIRET rc = DosWrite(hf, block.data(), static_cast<ULONG>(block.size()), &written);
    // Of the 8192 bytes the first 4096 fit. Going on past the limit raises SIGXFSZ, fatal by
    // default, so the call must survive it, answer disk full and still report the 4096 bytes
    // stored. _exit leaves without the test program's own cleanup, and the codes from 90 to 93
    // tell which step failed.
    _exit(rc == ERROR_DISK_FULL && written == 4096 ? 0 : 93);
  }
  int status = 0;
  ASSERT_EQ(pid, waitpid(pid, &status, 0));
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(0, WEXITSTATUS(status));
}
