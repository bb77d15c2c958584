/*
 * The tests move files on a temporary OS/2 drive to the trash with LxMoveToTrash and then look at
 * the result through native paths. The fixture points XDG_DATA_HOME at a directory on that same
 * drive, so the trash appears under data/Trash, with the item in files and its record in info. One
 * test works without the fixture on a mount of its own, since it needs a second file system that
 * it can make read-only.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/mount.h>
#include <sys/stat.h>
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

class TrashTest : public TestDrive
{
protected:
  std::string oldData;
  // Tells an unset variable from one set to an empty text, so that TearDown restores the right one
  // of the two.
  bool hadData = false;

  void SetUp() override
  {
    // The base comes first, because native() gives paths on the drive it sets up. TearDown goes
    // the other way round.
    TestDrive::SetUp();
    const char* old = getenv("XDG_DATA_HOME");
    hadData = old != nullptr;
    if (hadData)
      oldData = old;
    ASSERT_EQ(0, mkdir(native("data").c_str(), 0700));
    ASSERT_EQ(0, setenv("XDG_DATA_HOME", native("data").c_str(), 1));
  }
  void TearDown() override
  {
    if (hadData)
      setenv("XDG_DATA_HOME", oldData.c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
    TestDrive::TearDown();
  }
};

TEST_F(TrashTest, FileIsInTheTrashWhenTheCallReturns)
{
  MakeFile(native("doc one.txt"), "doc");
  ASSERT_EQ(NO_ERROR, LxMoveToTrash("T:\\doc one.txt"));
  EXPECT_FALSE(Exists(native("doc one.txt")));
  EXPECT_EQ("doc", ReadFile(native("data/Trash/files/doc one.txt")));
  std::string info = ReadFile(native("data/Trash/info/doc one.txt.trashinfo"));
  // A result of 0 makes this a prefix check, which leaves the changing date open. The blank of the
  // name is written as %20 in the record.
  EXPECT_EQ(0u, info.find("[Trash Info]\nPath=" + root + "/doc%20one.txt\nDeletionDate=")) << info;

  // A second file of the same name gets a name of its own.
  MakeFile(native("doc one.txt"), "again");
  ASSERT_EQ(NO_ERROR, LxMoveToTrash("T:\\doc one.txt"));
  // The number goes after the whole name, extension included, and the item trashed earlier keeps
  // its name and content.
  EXPECT_EQ("again", ReadFile(native("data/Trash/files/doc one.txt.2")));
  EXPECT_EQ("doc", ReadFile(native("data/Trash/files/doc one.txt")));
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, LxMoveToTrash("T:\\doc one.txt"));
}

TEST_F(TrashTest, DirectoriesAndLinksGoWhole)
{
  ASSERT_EQ(0, mkdir(native("dir").c_str(), 0755));
  MakeFile(native("dir/inside"), "in");
  // The target is relative. Moving the link first shows that it is not followed: the directory and
  // its content are still in place afterwards.
  ASSERT_EQ(0, symlink("dir", native("link").c_str()));
  ASSERT_EQ(NO_ERROR, LxMoveToTrash("T:\\link"));
  EXPECT_EQ("in", ReadFile(native("dir/inside")));
  ASSERT_EQ(NO_ERROR, LxMoveToTrash("T:\\dir"));
  EXPECT_EQ("in", ReadFile(native("data/Trash/files/dir/inside")));
  struct stat st {};
  // lstat looks at the link itself, where stat would follow it to the directory trashed next to
  // it.
  ASSERT_EQ(0, lstat(native("data/Trash/files/link").c_str(), &st));
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST(TrashElsewhereTest, OtherFileSystemUsesItsOwnTrashOrFailsKeepingTheFile)
{
  // The body reports through its result: 1 to 5 name the step that failed, and 77 asks for a skip.
  int rc = support::RunOnOwnMount("tmpfs", [](const std::string& dir) {
    if (LxMapDrive('R', dir.c_str()) != NO_ERROR)
      return 1;
    std::string a = dir + "/a";
    std::string b = dir + "/b";
    for (const std::string& f : {a, b}) {
      int fd = open(f.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
      if (fd < 0)
        return 2;
      // Closed at once, since a file still open for writing would make the read-only remount below
      // fail.
      close(fd);
    }
    if (LxMoveToTrash("R:\\a") != NO_ERROR || Exists(a))
      return 3;
    // Off the home file system the trash sits at the top of the mount and carries the user's
    // number, for example .Trash-1000 for user 1000.
    if (!Exists(dir + "/.Trash-" + std::to_string(geteuid()) + "/files/a"))
      return 4;
    // Where no trash can be made, the call fails and nothing is deleted.
    if (mount("none", dir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
      return 77;
    if (LxMoveToTrash("R:\\b") == NO_ERROR || !Exists(b))
      return 5;
    return 0;
  });
  if (rc == 77)
    GTEST_SKIP() << "no private mount namespace here";
  EXPECT_EQ(0, rc);
}

TEST_F(TrashTest, MissingDataDirectoryIsMadePrivateWithItsTrash)
{
  // Replaces the fixture's value. Only home is made beforehand, with 0755, so .local, share and
  // Trash have to be created by the call itself.
  ASSERT_EQ(0, setenv("XDG_DATA_HOME", native("home/.local/share").c_str(), 1));
  ASSERT_EQ(0, mkdir(native("home").c_str(), 0755));
  MakeFile(native("f"), "f");
  ASSERT_EQ(NO_ERROR, LxMoveToTrash("T:\\f"));
  EXPECT_EQ("f", ReadFile(native("home/.local/share/Trash/files/f")));
  EXPECT_TRUE(Exists(native("home/.local/share/Trash/info/f.trashinfo")));
  for (const char* dir : {"home/.local", "home/.local/share", "home/.local/share/Trash"}) {
    struct stat st {};
    ASSERT_EQ(0, stat(native(dir).c_str(), &st)) << dir;
    // The mask drops the file type but keeps the special bits, so the mode must be exactly 0700.
    EXPECT_EQ(0700u, st.st_mode & 07777) << dir;
  }
}

TEST_F(TrashTest, WithoutRenameFlagsFilesAndDirectoriesStillGo)
{
  // The switch stays on until it is reset below. The two moves use EXPECT, so a failing one still
  // reaches the reset.
  os2::SetRenameFlagsMissingForTesting(true);
  ASSERT_EQ(0, mkdir(native("dir").c_str(), 0755));
  MakeFile(native("dir/inside"), "in");
  MakeFile(native("file"), "file");
  EXPECT_EQ(NO_ERROR, LxMoveToTrash("T:\\dir"));
  EXPECT_EQ(NO_ERROR, LxMoveToTrash("T:\\file"));
  os2::SetRenameFlagsMissingForTesting(false);
  EXPECT_EQ("in", ReadFile(native("data/Trash/files/dir/inside")));
  EXPECT_EQ("file", ReadFile(native("data/Trash/files/file")));
  EXPECT_FALSE(Exists(native("dir")) || Exists(native("file")));
}

TEST_F(TrashTest, ADrivesCurrentDirectoryStays)
{
  ASSERT_EQ(0, mkdir(native("here").c_str(), 0755));
  ASSERT_EQ(NO_ERROR, DosSetCurrentDir("T:\\here"));
  EXPECT_EQ(ERROR_CURRENT_DIRECTORY, LxMoveToTrash("T:\\here"));
  EXPECT_TRUE(Exists(native("here")));
  // Back to the root, so that the directory is no longer current when the fixture takes the drive
  // down.
  ASSERT_EQ(NO_ERROR, DosSetCurrentDir("T:\\"));
}

TEST_F(TrashTest, LongNameIsCutAtACharacterInTheTrash)
{
  // The single leading byte shifts the characters so that a cut at 240 bytes falls inside one: the
  // 80th character covers bytes 239 to 241.
  std::string name = "a";
  for (int i = 0; i < 84; ++i)
    name += "\xE2\x82\xAC";  // three bytes each: 253 in all
  MakeFile(native(name), "long");
  ASSERT_EQ(NO_ERROR, LxMoveToTrash(("T:\\" + name).c_str()));
  // Room is left for ".trashinfo" and a number: at most 240 bytes, whole
  // characters only.
  const std::string kept = name.substr(0, 1 + 79 * 3);
  EXPECT_EQ("long", ReadFile(native("data/Trash/files/" + kept)));
  EXPECT_TRUE(Exists(native("data/Trash/info/" + kept + ".trashinfo")));
}

}  // namespace
