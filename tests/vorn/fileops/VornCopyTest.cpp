// The copy and move job against real trees: what a copy keeps, moves by
// rename and across drives, the questions and their sticky answers, trees
// into themselves and merges, and the cases where Linux could lose data: a
// file copied onto itself, links in a tree, special files, an overwrite that
// fails midway, a full disk and a source that changes while it is copied.

#include "vorn/fileops/VornCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <gtest/gtest.h>

#include <string>

#include "support/OwnMount.h"
#include "vorn/fileops/CopyFixture.h"

using namespace copytest;

namespace {

// Short names for the buttons a scripted user presses. A test lists them in answers in the order
// in which it expects the questions.
constexpr int Yes = GMessageBox::ANSWER_YES;
constexpr int YesToAll = GMessageBox::ANSWER_YESTOALL;
constexpr int No = GMessageBox::ANSWER_NO;
constexpr int Skip = GMessageBox::ANSWER_SKIP;

class VornCopyTest : public CopyFixture
{
protected:
  void SetUp() override { CopyFixture::SetUp(); }

  // Stamps a file, a directory or a link itself, since links are not followed. nsec must stay
  // below 999999999, because the access time gets one nanosecond more.
  static void SetTimes(const fs::path& path, long sec, long nsec)
  {
    // The first entry is the access time, the second the modification time. With 123456789 they
    // become 123456790 and 123456789, so a copy that mixed the two up fails the nanosecond check.
    const struct timespec t[2] = {{sec, nsec + 1}, {sec, nsec}};
    ASSERT_EQ(0, utimensat(AT_FDCWD, path.c_str(), t, AT_SYMLINK_NOFOLLOW));
  }
};

TEST_F(VornCopyTest, CopiesATreeByteForByteWithModesTimesAndAttributes)
{
  const fs::path src = root / "left" / "tree";
  // One byte differs in 300000 equal ones. Without it, blocks written in the wrong order would
  // still compare equal.
  std::string big(300000, 'b');
  big[123456] = 'x';
  Write(src / "big.bin", big, 0640);
  Write(src / "empty", "", 0600);
  Write(src / "run.sh", "#!/bin/sh\n", 0751);
  Write(src / "sub" / "deep.txt", "deep");
  // The value is not valid UTF-8 and has a zero byte in the middle, so its length of 6 is given
  // explicitly. A copy that took it for a C string would stop after three bytes.
  ASSERT_EQ(0, setxattr((src / "big.bin").c_str(), "user.note", "\xFD\xFF\x02\x00hi", 6, 0));
  SetTimes(src / "big.bin", 1500000000, 123456789);
  // Done after deep.txt exists, since creating an entry changes the directory's own modification
  // time. For the same reason the copy has to stamp a directory after filling it.
  SetTimes(src / "sub", 1400000000, 5);
  // A read-only directory: its copy can still be filled, and ends up
  // read-only too.
  Write(src / "ro" / "inside", "in");
  // The mode is taken away only after "inside" is written, because an ordinary user cannot create
  // files in a directory with mode 0555.
  ASSERT_EQ(0, chmod((src / "ro").c_str(), 0555));
  startProgram();

  // Each pair is a source and its destination. The flag after the list is false for a copy and
  // true for a move.
  ASSERT_TRUE(run({{"W:\\left\\tree", "W:\\right\\tree"}}, false));
  EXPECT_TRUE(toolkit.boxes.empty()) << (toolkit.boxes.empty() ? "" : toolkit.boxes[0].message.cstring());
  const fs::path dst = root / "right" / "tree";
  EXPECT_EQ(big, Read(dst / "big.bin"));
  EXPECT_EQ("", Read(dst / "empty"));
  EXPECT_EQ("deep", Read(dst / "sub" / "deep.txt"));
  EXPECT_EQ("in", Read(dst / "ro" / "inside"));
  // The mask drops the file type bits and keeps the permissions with setuid, setgid and sticky.
  EXPECT_EQ(0640u, Stat(dst / "big.bin").st_mode & 07777);
  EXPECT_EQ(0751u, Stat(dst / "run.sh").st_mode & 07777);
  EXPECT_EQ(0555u, Stat(dst / "ro").st_mode & 07777);
  EXPECT_EQ(123456789, Stat(dst / "big.bin").st_mtim.tv_nsec);
  EXPECT_EQ(1500000000, Stat(dst / "big.bin").st_mtim.tv_sec);
  EXPECT_EQ(1400000000, Stat(dst / "sub").st_mtim.tv_sec);
  char value[16] = {};
  // The buffer is larger than the value, so an attribute that came out too long would show as a
  // size other than 6.
  EXPECT_EQ(6, getxattr((dst / "big.bin").c_str(), "user.note", value, sizeof(value)));
  EXPECT_EQ(std::string("\xFD\xFF\x02\x00hi", 6), std::string(value, 6));
  // The source is untouched.
  EXPECT_EQ(big, Read(src / "big.bin"));
  (void)chmod((dst / "ro").c_str(), 0755);
  (void)chmod((src / "ro").c_str(), 0755);
}

TEST_F(VornCopyTest, LinksInATreeAreCopiedAsLinksAndSpecialFilesNeverOpened)
{
  const fs::path src = root / "left" / "tree";
  Write(src / "file", "f");
  Write(root / "outside" / "secret", "s");
  // The target is relative to the directory that holds the link: from left/tree, two levels up is
  // the root, then "outside".
  ASSERT_EQ(0, symlink("../../outside", (src / "outlink").c_str()));
  ASSERT_EQ(0, symlink("file", (src / "filelink").c_str()));
  // A link to an ancestor would make the walk endless if it were entered.
  ASSERT_EQ(0, symlink("..", (src / "loop").c_str()));
  // Opening a fifo for reading blocks until a writer comes. A copy that opened it would hang here
  // instead of reporting an error.
  ASSERT_EQ(0, mkfifo((src / "fifo").c_str(), 0600));
  startProgram();

  // The fifo is the one entry that raises a question. The links, the loop included, pass without
  // any.
  answers = {Skip};
  ASSERT_TRUE(run({{"W:\\left\\tree", "W:\\right\\tree"}}, false));
  ASSERT_EQ(1u, toolkit.boxes.size());
  EXPECT_NE(std::string::npos, boxTexts()[0].find("no regular file")) << boxTexts()[0];
  const fs::path dst = root / "right" / "tree";
  // The fifo is missing from the list and "loop" is a single entry, so the skip left no
  // placeholder and the walk did not go round.
  EXPECT_EQ((std::vector<std::string>{"file", "filelink", "loop", "outlink"}), Names(dst));
  EXPECT_TRUE(fs::is_symlink(dst / "outlink"));
  // The text of the link is kept as it was, not made absolute or adapted to the new place.
  EXPECT_EQ("../../outside", fs::read_symlink(dst / "outlink").string());
  EXPECT_EQ("file", fs::read_symlink(dst / "filelink").string());
  EXPECT_TRUE(fs::is_symlink(dst / "loop"));
}

TEST_F(VornCopyTest, AFileIsNeverCopiedOntoItself)
{
  const fs::path l = root / "left";
  Write(l / "data", "precious");
  ASSERT_EQ(0, link((l / "data").c_str(), (root / "right" / "hard").c_str()));
  ASSERT_EQ(0, symlink("../left/data", (root / "right" / "soft").c_str()));
  fs::create_directories(root / "right" / "dirlink-target");
  ASSERT_EQ(0, symlink("../left", (root / "right" / "viadir").c_str()));
  startProgram();
  // Four ways to reach one inode: the same path, a hard link, a symbolic link to the file and a
  // path through a linked directory. Comparing the path strings would catch only the first.
  struct Case {
    const char* dst;
  } cases[] = {{"W:\\left\\data"}, {"W:\\right\\hard"}, {"W:\\right\\soft"}, {"W:\\right\\viadir\\data"}};
  for (const Case& c : cases) {
    toolkit.boxes.clear();
    answers = {Skip};
    int skipped = 0;
    EXPECT_TRUE(run({{"W:\\left\\data", c.dst}}, false, &skipped)) << c.dst;
    ASSERT_FALSE(toolkit.boxes.empty()) << c.dst;
    // The last box is checked, not the number of boxes: the refusal has to be the final question
    // whatever was asked before it.
    EXPECT_NE(std::string::npos, boxTexts().back().find("same file")) << c.dst << ": " << boxTexts().back();
    EXPECT_EQ(1, skipped) << c.dst;
    // Source and destination share their contents, so opening the destination with truncation
    // would already have emptied the source.
    EXPECT_EQ("precious", Read(l / "data")) << c.dst;
  }
  // No temporary file may remain beside the source either, as two of the destinations lie in this
  // same directory.
  EXPECT_EQ((std::vector<std::string>{"data"}), Names(l));
}

TEST_F(VornCopyTest, OverwriteAsksAndNoKeepsTheOldFileWithoutCountingASkip)
{
  Write(root / "left" / "a", "new text");
  Write(root / "right" / "a", "old");
  startProgram();
  // Starts at -1, so the 0 expected below shows that the job really wrote the counter.
  int skipped = -1;
  answers = {No};
  EXPECT_TRUE(run({{"W:\\left\\a", "W:\\right\\a"}}, false, &skipped));
  EXPECT_EQ((std::vector<std::string>{"Yy!nc"}), boxFlags());
  EXPECT_EQ("old", Read(root / "right" / "a"));
  // No is a decision about this file, not a failure. Skip is what raises the count in the other
  // tests.
  EXPECT_EQ(0, skipped);

  toolkit.boxes.clear();
  answers = {Yes};
  EXPECT_TRUE(run({{"W:\\left\\a", "W:\\right\\a"}}, false));
  EXPECT_EQ("new text", Read(root / "right" / "a"));
  // No temporary file stays beside it.
  EXPECT_EQ((std::vector<std::string>{"a"}), Names(root / "right"));
}

TEST_F(VornCopyTest, YesToAllForOverwriteStillAsksAboutAReadOnlyFile)
{
  for (const char* n : {"a", "b", "c"}) {
    Write(root / "left" / n, std::string("new ") + n);
    // Only "b" is read-only. It stands between two plain files, so "c" shows that the sticky
    // answer still holds after the separate question about "b".
    Write(root / "right" / n, "old", std::string(n) == "b" ? 0444 : 0644);
  }
  startProgram();
  // Two answers for three files: YesToAll covers the overwriting of all three, Yes is for the
  // read-only "b", and "c" asks nothing.
  answers = {YesToAll, Yes};
  EXPECT_TRUE(
      run({{"W:\\left\\a", "W:\\right\\a"}, {"W:\\left\\b", "W:\\right\\b"}, {"W:\\left\\c", "W:\\right\\c"}}, false));
  EXPECT_EQ((std::vector<std::string>{"Yy!nc", "Yy!sc"}), boxFlags());
  EXPECT_EQ("new a", Read(root / "right" / "a"));
  EXPECT_EQ("new b", Read(root / "right" / "b"));
  EXPECT_EQ("new c", Read(root / "right" / "c"));
}

TEST_F(VornCopyTest, AnOverwriteThatFailsMidwayKeepsTheOldFile)
{
  // The source grows while it is copied: the copy is refused as no copy of
  // it, and the old destination stays as it was.
  Write(root / "left" / "log", std::string(200000, 'L'));
  Write(root / "right" / "log", "old log");
  startProgram();
  const std::string srcNative = (root / "left" / "log").string();
  int blocks = 0;
  // The hook runs inside the copy and makes the change happen at a fixed point. It needs a copy of
  // at least two blocks; with fewer, the source would never grow and the second question would be
  // missing.
  VornCopy::SetBlockHookForTesting([&](const GString&) {
    // Equality, not "at least", so the source grows just once, from 200000 to 200004 bytes.
    if (++blocks == 2) {
      int fd = ::open(srcNative.c_str(), O_WRONLY | O_APPEND);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(4, ::write(fd, "more", 4));
      ::close(fd);
    }
  });
  int skipped = 0;
  // Yes allows the overwrite, and Skip answers the report that the source changed.
  answers = {Yes, Skip};
  EXPECT_TRUE(run({{"W:\\left\\log", "W:\\right\\log"}}, false, &skipped));
  ASSERT_EQ(2u, toolkit.boxes.size());
  EXPECT_NE(std::string::npos, boxTexts()[1].find("changed while it was copied")) << boxTexts()[1];
  EXPECT_EQ(1, skipped);
  // The old contents can only survive if the new data goes elsewhere until the whole copy is known
  // to be good.
  EXPECT_EQ("old log", Read(root / "right" / "log"));
  EXPECT_EQ((std::vector<std::string>{"log"}), Names(root / "right"));
}

TEST_F(VornCopyTest, BlockSizeFollowsTheSpeedOfTheLastBlock)
{
  // The next block is what the last speed would move in 4 seconds: bytes * 4000 / millis, held
  // between 16 and the maximum. A result above 4096 is rounded down to a multiple of 4096: 3000
  // bytes in 1000 ms give 12000, which becomes 8192.
  struct Case {
    long long bytes, millis;
    int maximum, expected;
  } cases[] = {
      {65536, 2000, 65536, 65536},     // 128 KB would take 4 s: clamped
      {65536, 8000, 65536, 32768},     // half the block in 4 s
      {1024, 0, 65536, 65536},         // 0 ms counts as 1
      {1048576, 1, 1048576, 1048576},  // a fast disk stays at the maximum
      {10, 5000, 65536, 16},           // never below 16
      {3000, 1000, 65536, 12000 - 12000 % 4096},
      {1000, 1000, 65536, 4000},  // up to 4096 no rounding
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, VornCopy::NextBlockSize(c.bytes, c.millis, c.maximum)) << c.bytes << " in " << c.millis;
}

TEST_F(VornCopyTest, MoveWithinADriveRenamesAndNeverReplaces)
{
  Write(root / "left" / "f", "file");
  Write(root / "left" / "d" / "x", "x");
  Write(root / "left" / "taken", "mine");
  Write(root / "right" / "taken", "theirs");
  // A rename keeps the inode number, while a copy followed by a delete would give the directory a
  // new one. Comparing it afterwards tells the two apart.
  const ino_t inode = Stat(root / "left" / "d").st_ino;
  startProgram();
  int skipped = 0;
  // One answer is enough, since "f" and "d" find their destination free and only "taken" meets an
  // existing file.
  answers = {Skip};
  EXPECT_TRUE(
      run({{"W:\\left\\f", "W:\\right\\f"}, {"W:\\left\\d", "W:\\right\\d"}, {"W:\\left\\taken", "W:\\right\\taken"}},
          true, &skipped));
  EXPECT_EQ("file", Read(root / "right" / "f"));
  EXPECT_EQ(inode, Stat(root / "right" / "d").st_ino);
  EXPECT_FALSE(fs::exists(root / "left" / "f"));
  EXPECT_FALSE(fs::exists(root / "left" / "d"));
  // The rename onto an existing file is refused with Retry, Skip, Abort.
  EXPECT_EQ((std::vector<std::string>{"Rsa"}), boxFlags());
  EXPECT_EQ(1, skipped);
  EXPECT_EQ("mine", Read(root / "left" / "taken"));
  EXPECT_EQ("theirs", Read(root / "right" / "taken"));
}

TEST_F(VornCopyTest, MoveToAnotherDriveCopiesThenDeletesAndASkippedFileStaysWithItsDirectories)
{
  Write(root / "left" / "t" / "a", "a");
  Write(root / "left" / "t" / "sub" / "keep", "keep me");
  Write(root / "left" / "t" / "sub" / "b", "b");
  // The directory behind drive V: already holds t/sub/keep, so both the tree and one file in it
  // collide with the move.
  Write(other / "t" / "sub" / "keep", "there");
  startProgram();
  // Merge into the existing tree, No to replacing "keep", then Skip for the
  // directories that cannot go because "keep" stayed.
  answers = {Yes, No, Skip, Skip};
  // Here V: is another drive, so the tree is copied and its sources deleted afterwards. A source
  // may go only when its own copy was made, which is why "keep" has to stay after No.
  EXPECT_TRUE(run({{"W:\\left\\t", "V:\\t"}}, true));
  // The last two questions come from the inside out: "sub" cannot go because "keep" is in it, and
  // then "t" cannot go because "sub" is.
  EXPECT_EQ((std::vector<std::string>{"Yy!cs", "Yy!nc", "Rsa", "Rsa"}), boxFlags());
  EXPECT_EQ("a", Read(other / "t" / "a"));
  EXPECT_EQ("b", Read(other / "t" / "sub" / "b"));
  EXPECT_EQ("there", Read(other / "t" / "sub" / "keep"));
  // Each file is in one place only.
  EXPECT_EQ((std::vector<std::string>{"sub"}), Names(root / "left" / "t"));
  EXPECT_EQ((std::vector<std::string>{"keep"}), Names(root / "left" / "t" / "sub"));
  EXPECT_EQ("keep me", Read(root / "left" / "t" / "sub" / "keep"));
}

TEST_F(VornCopyTest, AReadOnlySourceOfAMoveIsAskedAboutBeforeAnythingIsWritten)
{
  Write(root / "left" / "ro", "read only", 0444);
  startProgram();
  int skipped = 0;
  answers = {Skip};
  EXPECT_TRUE(run({{"W:\\left\\ro", "V:\\ro"}}, true, &skipped));
  // The one question is about the read-only source. It has to come first, because asking after the
  // copy would leave the file on both drives when the user says Skip.
  EXPECT_EQ((std::vector<std::string>{"Yy!sc"}), boxFlags());
  EXPECT_EQ(1, skipped);
  EXPECT_TRUE(Names(other).empty());
  // The skipped source must keep its mode, too: nothing may be made writable before the user
  // agrees.
  EXPECT_EQ(0444u, Stat(root / "left" / "ro").st_mode & 07777);

  answers = {Yes};
  EXPECT_TRUE(run({{"W:\\left\\ro", "V:\\ro"}}, true));
  EXPECT_FALSE(fs::exists(root / "left" / "ro"));
  EXPECT_EQ("read only", Read(other / "ro"));
  // The read-only mode arrives with the file, although the source had to be deleted to complete
  // the move.
  EXPECT_EQ(0444u, Stat(other / "ro").st_mode & 07777);
}

TEST_F(VornCopyTest, ATreeIsNeverCopiedIntoItselfWhateverPathLeadsThere)
{
  Write(root / "left" / "d" / "sub" / "f", "f");
  ASSERT_EQ(0, symlink("../left/d/sub", (root / "right" / "alias").c_str()));
  startProgram();
  // Both destinations are the same place, left/d/sub/d. The second goes through the alias, so the
  // text of the path does not show that it lies below the source.
  for (const char* dst : {"W:\\left\\d\\sub\\d", "W:\\right\\alias\\d"}) {
    toolkit.boxes.clear();
    // Abort ends the job, and run then returns false. After a Skip it returns true.
    answers = {GMessageBox::ANSWER_ABORT};
    EXPECT_FALSE(run({{"W:\\left\\d", dst}}, false)) << dst;
    ASSERT_EQ(1u, toolkit.boxes.size()) << dst;
    // The flags have no R as in "Rsa": Retry is not offered, as a second try would meet the same
    // tree.
    EXPECT_EQ("As", boxFlags()[0]);
    EXPECT_NE(std::string::npos, boxTexts()[0].find("into itself")) << boxTexts()[0];
    // Not even an empty "d" may appear in there. Once it existed, the walk could find its own
    // output and go on copying it.
    EXPECT_EQ((std::vector<std::string>{"f"}), Names(root / "left" / "d" / "sub")) << dst;
  }
}

TEST_F(VornCopyTest, ATreeDeeperThanTheWorkerCanHoldIsCutWithAQuestion)
{
  fs::path deep = root / "left" / "deep";
  // Twenty levels more than the limit, so the cut falls well inside the tree and "bottom" is never
  // reached.
  for (int i = 0; i < VornCopy::MaxTreeDepth + 20; i++)
    deep /= "d";
  Write(deep / "bottom", "b");
  startProgram();
  answers = {Skip};
  EXPECT_TRUE(run({{"W:\\left\\deep", "W:\\right\\deep"}}, false));
  EXPECT_EQ((std::vector<std::string>{"Sa"}), boxFlags());
  int levels = 0;
  for (fs::path p = root / "right" / "deep"; fs::exists(p / "d"); p /= "d")
    levels++;
  // The top directory "deep" counts as the first level, which leaves one less for the "d"
  // directories below it. Were the limit 100, the source would have 120 of them and the copy 99.
  EXPECT_EQ(VornCopy::MaxTreeDepth - 1, levels);
}

TEST_F(VornCopyTest, YesToAllInTheMergeQuestionMergesTheRestWithoutAsking)
{
  for (const char* d : {"one", "two"}) {
    Write(root / "left" / d / "new", d);
    Write(root / "right" / d / "old", "old");
  }
  startProgram();
  // A single answer for two trees. A second merge question would show up in the number of boxes.
  answers = {YesToAll};
  EXPECT_TRUE(run({{"W:\\left\\one", "W:\\right\\one"}, {"W:\\left\\two", "W:\\right\\two"}}, false));
  EXPECT_EQ(1u, toolkit.boxes.size());
  // Merging adds to the directory: the old file stays beside the new one.
  EXPECT_EQ((std::vector<std::string>{"new", "old"}), Names(root / "right" / "two"));
  // A file where the directory should go is not merged into.
  Write(root / "left" / "three" / "x", "x");
  Write(root / "right" / "three", "a file");
  toolkit.boxes.clear();
  answers = {Skip};
  EXPECT_TRUE(run({{"W:\\left\\three", "W:\\right\\three"}}, false));
  // An error question with Retry, Skip and Abort, not the merge question: a directory cannot take
  // the place of a file.
  EXPECT_EQ((std::vector<std::string>{"Rsa"}), boxFlags());
  EXPECT_EQ("a file", Read(root / "right" / "three"));
}

TEST_F(VornCopyTest, AMissingSourceIsSkippedOrEndsTheJob)
{
  Write(root / "left" / "here", "h");
  startProgram();
  int skipped = 0;
  // The missing source comes first in the list, so the arrival of "here" shows that the job goes
  // on after Skip.
  answers = {Skip};
  EXPECT_TRUE(run({{"W:\\left\\gone", "W:\\right\\gone"}, {"W:\\left\\here", "W:\\right\\here"}}, false, &skipped));
  EXPECT_EQ((std::vector<std::string>{"Sa"}), boxFlags());
  EXPECT_EQ(1, skipped);
  EXPECT_EQ("h", Read(root / "right" / "here"));
}

TEST_F(VornCopyTest, ADiskFullLeavesNoPartialCopyAndAnOldFileIntact)
{
  // 2 << 20 is 2097152 bytes, four times the 512 KB of the file system below, so this file can
  // never fit.
  Write(root / "left" / "big", std::string(2 << 20, 'B'));
  Write(root / "left" / "small", "small");
  // Everything runs in a child with a small file system of its own.
  int rc = support::RunOnOwnMount(
      "tmpfs",
      [this](const std::string& mount) {
        // Failed checks in a child process do not reach the test in the parent, so each one
        // returns its own number. 77 means that the drive could not be mapped and turns into a
        // skipped test.
        if (LxMapDrive('V', mount.c_str()) != NO_ERROR)
          return 77;
        support::WriteFile(mount + "/old", "old contents");
        startProgram();
        // A fatal failure inside startProgram only leaves that function, so it has to be asked for
        // here.
        if (HasFatalFailure())
          return 2;
        // A tree too large for the file system: Skip the file that does
        // not fit, the rest arrives.
        answers = {Skip, Yes, Skip};
        // The answers in order: Skip for "big" when the space runs out, Yes to overwriting "old",
        // and Skip when that runs out of space as well.
        bool ok =
            run({{"W:\\left\\big", "V:\\big"}, {"W:\\left\\small", "V:\\small"}, {"W:\\left\\big", "V:\\old"}}, false);
        if (!ok)
          return 3;
        if (support::Exists(mount + "/big"))
          return 4;
        if (support::ReadFile(mount + "/small") != "small")
          return 5;
        // The overwrite was allowed and then failed, and the old file must outlive it.
        if (support::ReadFile(mount + "/old") != "old contents")
          return 6;
        // Nothing but the two files is left on the file system.
        int count = 0;
        for (const auto& e : fs::directory_iterator(mount)) {
          (void)e;
          count++;
        }
        // The two are "old" and "small". A forgotten temporary file would make it three.
        return count == 2 ? 0 : 7;
      },
      "size=512k");
  if (rc == 77)
    GTEST_SKIP() << "no private mount here";
  EXPECT_EQ(0, rc);
}

}  // namespace
