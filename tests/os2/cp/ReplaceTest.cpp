/*
 * Replaces files through LxReplaceFile and checks what becomes of the target, of its links and of
 * the temporary file. The fixture's replace writes the new text beside the target on drive T: and
 * then makes the call, while the results are read back through Linux paths. Success must use up
 * the temporary file and keep the target's mode, attributes and links; failure must leave both
 * files alone. Two tests go further, one with a reader running during the replacements and one
 * with the target on another file system.
 */
#include <dirent.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "support/DriveFixture.h"
#include "os2.h"

using namespace support;

namespace {

class ReplaceTest : public TestDrive
{
protected:
  // Writes the new text into a temporary file beside the target, as a saving
  // program does, and replaces the target with it.
  APIRET replace(const std::string& target, const std::string& text, const std::string& tempName = "new.tmp")
  {
    // Mode 0600 differs from the 0640 and 0604 of the targets below, so a result with the
    // temporary file's mode would be noticed.
    MakeFile(native(tempName), text, 0600);
    return LxReplaceFile(("T:\\" + tempName).c_str(), ("T:\\" + target).c_str());
  }

  mode_t modeOf(const std::string& rel) const
  {
    // lstat does not follow a link, so a link shows as a link here. A missing file gives 0, which
    // matches no file type.
    struct stat st {};
    return lstat(native(rel).c_str(), &st) == 0 ? st.st_mode : 0;
  }
};

TEST_F(ReplaceTest, ReplacesOrCreatesTheFileAndLeavesNoTemporaryFile)
{
  ASSERT_EQ(NO_ERROR, replace("a.ini", "first"));
  EXPECT_EQ("first", ReadFile(native("a.ini")));
  MakeFile(native("b.ini"), "old", 0640);
  ASSERT_EQ(NO_ERROR, replace("b.ini", "new"));
  EXPECT_EQ("new", ReadFile(native("b.ini")));
  // The mask drops the file type and leaves the permission bits.
  EXPECT_EQ(0640u, modeOf("b.ini") & 07777);
  EXPECT_FALSE(Exists(native("new.tmp")));
}

TEST_F(ReplaceTest, KeepsTheUsersSetUp)
{
  // A link is followed and stays a link.
  ASSERT_EQ(0, mkdir(native("real").c_str(), 0755));
  MakeFile(native("real/vorn.ini"), "old", 0604);
  // The relative target is resolved from the directory of the link, not from the current directory
  // of the process.
  ASSERT_EQ(0, symlink("real/vorn.ini", native("vorn.ini").c_str()));
  ASSERT_EQ(NO_ERROR, replace("vorn.ini", "through the link"));
  EXPECT_TRUE(S_ISLNK(modeOf("vorn.ini")));
  EXPECT_EQ("through the link", ReadFile(native("real/vorn.ini")));
  EXPECT_EQ(0604u, modeOf("real/vorn.ini") & 07777);
  EXPECT_FALSE(Exists(native("new.tmp")));

  // A dangling link makes its target.
  ASSERT_EQ(0, symlink("real/later.ini", native("later.ini").c_str()));
  ASSERT_EQ(NO_ERROR, replace("later.ini", "made"));
  EXPECT_TRUE(S_ISLNK(modeOf("later.ini")));
  EXPECT_EQ("made", ReadFile(native("real/later.ini")));

  // Extended attributes come over to the new file.
  MakeFile(native("ea.ini"), "old");
  // Some file systems have no user attributes; this part is then passed over.
  if (setxattr(native("ea.ini").c_str(), "user.os2.attr", "\x21\x00", 2, 0) == 0) {
    ASSERT_EQ(0, setxattr(native("ea.ini").c_str(), "user.NOTE", "kept", 4, 0));
    ASSERT_EQ(NO_ERROR, replace("ea.ini", "new"));
    // The zeroed buffer ends the four bytes of "kept", which are stored without a closing zero.
    char value[16] = {};
    EXPECT_EQ(4, getxattr(native("ea.ini").c_str(), "user.NOTE", value, sizeof value));
    EXPECT_STREQ("kept", value);
    EXPECT_EQ(2, getxattr(native("ea.ini").c_str(), "user.os2.attr", value, sizeof value));
  }

  // Every hard link goes on seeing the one file.
  MakeFile(native("linked.ini"), "old");
  // Renaming a new file over linked.ini would leave other.ini with the old text, so here the text
  // has to go into the existing file.
  ASSERT_EQ(0, link(native("linked.ini").c_str(), native("other.ini").c_str()));
  ASSERT_EQ(NO_ERROR, replace("linked.ini", "shared"));
  EXPECT_EQ("shared", ReadFile(native("other.ini")));
  EXPECT_EQ("shared", ReadFile(native("linked.ini")));
  EXPECT_FALSE(Exists(native("new.tmp")));
}

TEST_F(ReplaceTest, RefusesWhatItMustNotReplace)
{
  ASSERT_EQ(0, mkdir(native("dir").c_str(), 0755));
  MakeFile(native("ro.ini"), "old", 0444);
  // Each case writes new.tmp afresh, so a file left by one failure does not affect the next.
  const struct {
    const char* target;
    APIRET rc;
  } cases[] = {{"ro.ini", ERROR_ACCESS_DENIED}, {"dir", ERROR_ACCESS_DENIED}, {"missing\\x.ini", ERROR_PATH_NOT_FOUND}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.rc, replace(c.target, "new")) << c.target;
    EXPECT_TRUE(Exists(native("new.tmp"))) << "the caller's file stays after a failure: " << c.target;
  }
  EXPECT_EQ("old", ReadFile(native("ro.ini")));
  // The target is read-only too, yet the missing source decides the error.
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, LxReplaceFile("T:\\none.tmp", "T:\\ro.ini"));
}

TEST_F(ReplaceTest, TheNameNeverGoesMissing)
{
  MakeFile(native("busy.ini"), "version 0");
  std::atomic<bool> done{false};
  std::atomic<int> bad{0};
  std::thread reader([&] {
    // Every version starts with the same word, so a text without it means that the reader met a
    // missing, empty or half-written file.
    while (!done.load()) {
      const std::string text = ReadFile(native("busy.ini"));
      if (text.rfind("version ", 0) != 0)
        bad++;
    }
  });
  for (int i = 1; i <= 200; i++)
    ASSERT_EQ(NO_ERROR, replace("busy.ini", "version " + std::to_string(i)));
  done = true;
  // The join comes before the count is read, so the reader's last round is included.
  reader.join();
  EXPECT_EQ(0, bad.load());
  EXPECT_EQ("version 200", ReadFile(native("busy.ini")));
}

TEST_F(ReplaceTest, FollowsALinkOntoAnotherFileSystem)
{
  // The function runs with the path of a private mount. Its results 2 to 6 tell which step failed,
  // and 77 means that no mount could be made.
  int rc = RunOnOwnMount("tmpfs", [this](const std::string& mnt) {
    MakeFile(mnt + "/vorn.ini", "old", 0640);
    if (symlink((mnt + "/vorn.ini").c_str(), native("vorn.ini").c_str()) != 0)
      return 2;
    // The temporary file is on T: and the real target on the tmpfs. A rename cannot cross file
    // systems, so the text must be carried over.
    if (replace("vorn.ini", "across") != NO_ERROR)
      return 3;
    if (ReadFile(mnt + "/vorn.ini") != "across" || Exists(native("new.tmp")))
      return 4;
    struct stat st {};
    if (lstat((mnt + "/vorn.ini").c_str(), &st) != 0 || (st.st_mode & 07777) != 0640)
      return 5;
    // Only the replaced file is left on the other file system.
    int entries = 0;
    if (DIR* d = opendir(mnt.c_str())) {
      // Entries other than the two directory names are counted; a second one would be a leftover
      // helper file.
      while (dirent* e = readdir(d))
        entries += std::string(e->d_name) != "." && std::string(e->d_name) != "..";
      closedir(d);
    }
    return entries == 1 ? 0 : 6;
  });
  if (rc == 77)
    GTEST_SKIP() << "no private tmpfs mount here";
  EXPECT_EQ(0, rc);
}

}  // namespace
