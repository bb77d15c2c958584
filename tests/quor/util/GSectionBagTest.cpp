/*
 * Checks how a section bag reads settings text into named sections, converts values, tracks
 * changes and saves without losing the old file. The file tests write raw bytes natively, give the
 * bag the OS/2 form of the same path, and read the result back natively, so the bag's own reader
 * is not the only witness. The dirty flag ties the steps together: a real change sets it, a
 * successful write clears it and a failed one leaves it. Checks that need other rights or a tiny
 * disk may run in a child process, which answers through its exit status.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <grp.h>
#include <fcntl.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "os2.h"
#include "quor/exceptions/GArrayIndexOutOfBoundsException.h"
#include "quor/exceptions/GIOException.h"
#include "quor/exceptions/GNumberFormatException.h"
#include "quor/io/GInputStream.h"
#include "quor/primitives/GVArgs.h"
#include "quor/util/GSectionBag.h"
#include "support/OwnMount.h"
#include "support/TempDir.h"

namespace {

// Reads the raw bytes, so line ends can be compared exactly. A file that cannot be opened gives a
// marker text, which keeps it apart from an empty one.
std::string ReadAll(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return "<missing>";
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteAll(const std::string& path, const std::string& content)
{
  // The temporary stream is closed at the end of this statement, so the text is in the file when
  // the function returns.
  std::ofstream(path, std::ios::binary) << content;
}

// Counts the names that do not start with a dot, which leaves out "." and ".." but also any hidden
// file. A directory that cannot be opened counts as 0.
int CountEntries(const std::string& dir)
{
  int n = 0;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d))
      n += e->d_name[0] != '.';
    closedir(d);
  }
  return n;
}

// A failed conversion gives an empty name, and a bag built with that starts without sections.
GString Os2Path(const std::string& native)
{
  char buffer[4096];
  if (LxFromNativePath(native.c_str(), buffer, sizeof buffer) != NO_ERROR)
    return GString::Empty;
  return buffer;
}

// Runs check as it is when the tests run as an ordinary user; under root, in
// a child that has become the user nobody. The answer is check's.
int RunAsOrdinaryUser(const std::function<int()>& check)
{
  if (geteuid() != 0)
    return check();
  // The rights are given up in a child, because the test process could not take them back after
  // setuid.
  pid_t pid = fork();
  if (pid < 0)
    return 1;
  if (pid == 0) {
    // The order matters: once the user id is changed, the process may no longer change its groups.
    if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
      _exit(1);
    // _exit skips the exit handlers and the buffered output that the child inherited from the test
    // process. The status carries only the low 8 bits, so check has to answer with small numbers.
    _exit(check());
  }
  int status = 0;
  // A child ended by a signal has no exit status and counts as failed.
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
    return 1;
  return WEXITSTATUS(status);
}

// A fresh directory for the files of one test.
class GSectionBagFileTest : public ::testing::Test
{
protected:
  std::string dir;

  void SetUp() override
  {
    dir = support::MakeTempDir("sectionbag");
    ASSERT_FALSE(dir.empty());
  }

  void TearDown() override { support::RemoveTree(dir); }

  std::string native(const char* name) const { return dir + "/" + name; }
  GString path(const char* name) const { return Os2Path(native(name)); }

  // Reads the text through a bag built on a file that holds it.
  void Load(const std::string& text, std::unique_ptr<GSectionBag>* bag, bool ignoreCase = true)
  {
    // The file has to be in place before the bag is built on it. A second Load in the same test
    // overwrites it.
    WriteAll(native("in.ini"), text);
    *bag = std::make_unique<GSectionBag>(path("in.ini"), ignoreCase);
  }
};

TEST(GSectionBagTest, EmptyFileNameGivesAnEmptyMap)
{
  GSectionBag bag("", true);
  EXPECT_EQ(0, bag.getSectionCount());
  EXPECT_FALSE(bag.isDirty());
  EXPECT_EQ("def", bag.getString("S", "k", "def"));
  bag.putString("S", "k", "v", false);
  EXPECT_EQ(0, bag.getSectionCount()) << "a false do-write flag does nothing";
  EXPECT_FALSE(bag.isDirty());
  bag.putString("S", "k", "v", true);
  EXPECT_EQ(1, bag.getSectionCount());
  EXPECT_TRUE(bag.isDirty());
  EXPECT_EQ("S", bag.getIndexedSectionName(0));
  EXPECT_EQ("v", bag.getIndexedSectionBag(0).getIndexedItem(0));
  // Valid indexes run from 0 to the count less one, so with one section both 1 and -1 throw.
  EXPECT_THROW(bag.getIndexedSectionName(1), GArrayIndexOutOfBoundsException);
  EXPECT_THROW(bag.getIndexedSectionBag(-1), GArrayIndexOutOfBoundsException);
}

TEST_F(GSectionBagFileTest, MissingFileGivesNoSectionsAndEmptyFileTheUnnamedOne)
{
  GSectionBag missing(path("nosuch.ini"), true);
  EXPECT_EQ(0, missing.getSectionCount());
  WriteAll(native("empty.ini"), "");
  GSectionBag empty(path("empty.ini"), true);
  // A file that was read yields the unnamed section even if nothing stands in it. Later tests
  // therefore find named sections from index 1 on and count one more than they put in.
  ASSERT_EQ(1, empty.getSectionCount());
  EXPECT_EQ("", empty.getIndexedSectionName(0));
  EXPECT_EQ(0, empty.getIndexedSectionBag(0).getCount());
  EXPECT_FALSE(empty.isDirty());
}

TEST_F(GSectionBagFileTest, ParsesLinesAsTheFormatSays)
{
  std::unique_ptr<GSectionBag> bag;
  // The lines cover these rules: a header must start in the first column and have its closing
  // bracket, or the current section goes on; text after the bracket is read as a line of the new
  // section; the first equals sign after the key splits it from the value, and blanks around both
  // are dropped.
  Load("a=1\r\n"
       "[S]\r\n"
       "a=2\r\n"
       "a=3\r\n"
       " key = some value = x \r\n"
       "noequals\r\n"
       ";c=semi\r\n"
       " =q=1\r\n"
       "=b\r\n"
       "empty=\r\n"
       "  [NotAHeader]\r\n"
       "stillS=yes\r\n"
       "[Unclosed\r\n"
       "alsoS=1\r\n"
       "[ T ]y=2\r\n"
       "[s]\r\n"
       "more=1\r\n"
       "v=[x]=y\r\n"
       "last=12",
       &bag);
  EXPECT_EQ("1", bag->getString("", "a"));
  EXPECT_EQ("2", bag->getString("S", "a")) << "the first of two equal keys wins";
  EXPECT_EQ("some value = x", bag->getString("S", "key"));
  EXPECT_EQ("semi", bag->getString("S", ";c"));
  // The leading equals sign is skipped and the rest read afresh, so " =q=1" becomes q=1.
  EXPECT_EQ("1", bag->getString("S", "q"));
  // After the leading sign only "b" is left, with no equals sign of its own, so no entry is made;
  // "empty=" does make one, with an empty value.
  EXPECT_EQ("<none>", bag->getString("S", "b", "<none>"));
  EXPECT_EQ("", bag->getString("S", "empty", "<none>"));
  EXPECT_EQ("yes", bag->getString("S", "stillS"));
  EXPECT_EQ("1", bag->getString("S", "alsoS"));
  EXPECT_EQ("2", bag->getString("T", "y"));
  EXPECT_EQ("1", bag->getString("S", "more")) << "a repeated header in another case adds to the section";
  EXPECT_EQ("[x]=y", bag->getString("S", "v"));
  EXPECT_EQ("12", bag->getString("S", "last")) << "a last line without line end is read in full";
  EXPECT_EQ("<none>", bag->getString("NotAHeader", "stillS", "<none>"));
  EXPECT_FALSE(bag->isDirty());
}

TEST_F(GSectionBagFileTest, LeadingEqualsAndEmptyKeysStartTheLineAgain)
{
  std::unique_ptr<GSectionBag> bag;
  Load(" =a=1\n=a\n", &bag);
  EXPECT_EQ("1", bag->getString("", "a"));
  // "=a" leaves a bare "a" and adds nothing, so the entry from the first line is the only one.
  EXPECT_EQ(1, bag->getIndexedSectionBag(0).getCount());
}

TEST_F(GSectionBagFileTest, SectionsIgnoreCaseAndKeysDoNot)
{
  std::unique_ptr<GSectionBag> bag;
  Load("[Programs.EAs]\na=1\n", &bag);
  EXPECT_EQ("1", bag->getString("Programs.Eas", "a"));
  EXPECT_EQ("<none>", bag->getString("Programs.Eas", "A", "<none>"));
  EXPECT_EQ("Programs.EAs", bag->getIndexedSectionName(1)) << "the first spelling is kept";

  std::unique_ptr<GSectionBag> exact;
  Load("[Programs.EAs]\na=1\n", &exact, false);
  // With the flag off, section names must match exactly too.
  EXPECT_EQ("<none>", exact->getString("Programs.Eas", "a", "<none>"));
}

TEST_F(GSectionBagFileTest, WritesSortedSectionsWithCrLf)
{
  std::unique_ptr<GSectionBag> bag;
  Load("a=1\n[S]\na=2\n", &bag);
  bag->write(path("out.ini"));
  // Entries of the unnamed section come first and without a header. Each named section is led in
  // by an empty line, and the bare line feeds of the input become CR LF.
  EXPECT_EQ("a=1\r\n\r\n[S]\r\na=2\r\n", ReadAll(native("out.ini")));
  Load("[S]\na=2\n[B]\nz=1\ny=2\n", &bag);
  bag->write(path("out.ini"));
  // B is written before S and y before z, against the order in the input. The unnamed section is
  // empty, so the text begins with the empty line before the first header.
  EXPECT_EQ("\r\n[B]\r\ny=2\r\nz=1\r\n\r\n[S]\r\na=2\r\n", ReadAll(native("out.ini")));

  GSectionBag noUnnamed("", true);
  noUnnamed.putString("X", "k", "v");
  noUnnamed.putString("Y", "k", "v");
  // Deleting the last key keeps the section, so Y is still written as a bare header.
  EXPECT_TRUE(noUnnamed.deleteKey("Y", "k"));
  noUnnamed.write(path("out2.ini"));
  EXPECT_EQ("\r\n[X]\r\nk=v\r\n\r\n[Y]\r\n", ReadAll(native("out2.ini")));
  EXPECT_FALSE(noUnnamed.isDirty());
}

TEST_F(GSectionBagFileTest, LineEndsInKeysAndValuesCannotMakeNewEntries)
{
  GSectionBag bag("", true);
  bag.putString("S", "k", "one\r\n[Evil]\r\ninjected=1");
  bag.putString("S", "multi\nkey", "v");
  bag.putString("Sec\ntion", "k", "v");
  bag.write(path("out.ini"));
  GSectionBag back(path("out.ini"), true);
  EXPECT_EQ(nullptr, back.getSectionBag("Evil"));
  // CR and LF each become one blank, which is why two blanks stand on either side of [Evil].
  EXPECT_EQ("one  [Evil]  injected=1", back.getString("S", "k"));
  EXPECT_EQ("v", back.getString("S", "multi key"));
  EXPECT_EQ("v", back.getString("Sec tion", "k"));
  // The three are the unnamed section, S and "Sec tion".
  EXPECT_EQ(3, back.getSectionCount());
}

TEST_F(GSectionBagFileTest, WriteReplacesTheOldFileAndLeavesNoOtherFile)
{
  WriteAll(native("vorn.ini"), "[Old]\nx=1\n");
  GSectionBag bag(path("vorn.ini"), true);
  bag.putString("Old", "x", "2");
  bag.writeIfDirty();
  EXPECT_FALSE(bag.isDirty());
  EXPECT_EQ("\r\n[Old]\r\nx=2\r\n", ReadAll(native("vorn.ini")));
  // A single entry shows that no temporary or backup file was left beside the settings.
  EXPECT_EQ(1, CountEntries(dir));
  bag.writeIfDirty();
  EXPECT_EQ(1, CountEntries(dir));
}

TEST_F(GSectionBagFileTest, FailedWriteKeepsTheOldFileAndTheDirtyFlag)
{
  // A file marked read-only is not overwritten, also not by root.
  WriteAll(native("vorn.ini"), "[Old]\nx=1\n");
  ASSERT_EQ(0, chmod(native("vorn.ini").c_str(), 0444));
  GSectionBag bag(path("vorn.ini"), true);
  bag.putString("Old", "x", "2");
  EXPECT_THROW(bag.write(path("vorn.ini")), GIOException);
  // The change is still unsaved, so the flag has to stay set for a later attempt.
  EXPECT_TRUE(bag.isDirty());
  EXPECT_EQ("[Old]\nx=1\n", ReadAll(native("vorn.ini")));
  EXPECT_EQ(1, CountEntries(dir));

  // So is one in a directory that takes no new file.
  ASSERT_EQ(0, mkdir(native("ro").c_str(), 0755));
  WriteAll(native("ro/vorn.ini"), "[Old]\nx=1\n");
  ASSERT_EQ(0, chmod(native("ro/vorn.ini").c_str(), 0444));
  ASSERT_EQ(0, chmod(native("ro").c_str(), 0555));
  GSectionBag inRo(path("ro/vorn.ini"), true);
  inRo.putString("Old", "x", "2");
  EXPECT_THROW(inRo.write(path("ro/vorn.ini")), GIOException);
  EXPECT_TRUE(inRo.isDirty());
  EXPECT_EQ("[Old]\nx=1\n", ReadAll(native("ro/vorn.ini")));
  // Write permission is given back so that TearDown can empty the directory.
  ASSERT_EQ(0, chmod(native("ro").c_str(), 0755));
}

TEST_F(GSectionBagFileTest, EndOfFileMarkInAValueCannotHideLaterSections)
{
  GSectionBag bag("", true);
  // The literal is split because a hex escape takes in all hex digits that follow, and the "af" of
  // "after" would become part of it.
  bag.putString("A", "k",
                "before\x1a"
                "after");
  bag.putString("B", "k\x1a", "v");
  bag.putString("Z", "last", "kept");
  bag.write(path("out.ini"));
  GSectionBag back(path("out.ini"), true);
  EXPECT_EQ("before after", back.getString("A", "k"));
  // The mark at the end of the key became a blank, which reading drops again, so the key is found
  // as plain "k".
  EXPECT_EQ("v", back.getString("B", "k"));
  EXPECT_EQ("kept", back.getString("Z", "last"));
  EXPECT_EQ(4, back.getSectionCount());
}

TEST_F(GSectionBagFileTest, WriteKeepsWhatTheUserSetUp)
{
  // A link stays a link, and its target gets the text and keeps its mode.
  ASSERT_EQ(0, mkdir(native("real").c_str(), 0755));
  WriteAll(native("real/vorn.ini"), "[Old]\nx=1\n");
  ASSERT_EQ(0, chmod(native("real/vorn.ini").c_str(), 0640));
  ASSERT_EQ(0, symlink("real/vorn.ini", native("vorn.ini").c_str()));
  GSectionBag bag(path("vorn.ini"), true);
  bag.putString("Old", "x", "2");
  bag.write(path("vorn.ini"));
  struct stat st {};
  // lstat looks at the link itself, where stat would follow it to the target.
  ASSERT_EQ(0, lstat(native("vorn.ini").c_str(), &st));
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ("\r\n[Old]\r\nx=2\r\n", ReadAll(native("real/vorn.ini")));
  ASSERT_EQ(0, lstat(native("real/vorn.ini").c_str(), &st));
  EXPECT_EQ(0640u, st.st_mode & 07777);
  EXPECT_EQ(1, CountEntries(dir + "/real"));

  // A file with a second name is written in place, so both names see it.
  ASSERT_EQ(0, link(native("real/vorn.ini").c_str(), native("copy.ini").c_str()));
  bag.putString("Old", "x", "3");
  // Putting a new file in place of the old would leave copy.ini with the former text, x=2.
  bag.write(path("vorn.ini"));
  EXPECT_EQ("\r\n[Old]\r\nx=3\r\n", ReadAll(native("copy.ini")));
  EXPECT_FALSE(bag.isDirty());

  // A directory that takes no new file: the file itself is written. Root
  // may write anywhere, so then the write runs as an ordinary user.
  ASSERT_EQ(0, chmod(dir.c_str(), 0755));
  ASSERT_EQ(0, mkdir(native("ro").c_str(), 0755));
  WriteAll(native("ro/vorn.ini"), "[Old]\nx=1\n");
  // The file may be written by anyone, but its directory refuses new names, so a save by way of a
  // temporary file is impossible.
  ASSERT_EQ(0, chmod(native("ro/vorn.ini").c_str(), 0666));
  ASSERT_EQ(0, chmod(native("ro").c_str(), 0555));
  const GString roPath = path("ro/vorn.ini");
  // A failed expectation inside a forked child would not reach this process, so the check answers
  // in numbers: 2 for a write that threw, 3 for a bag still dirty, 0 for success. The helper
  // itself uses 1.
  const int rc = RunAsOrdinaryUser([&] {
    GSectionBag inRo(roPath, true);
    inRo.putString("Old", "x", "2");
    try {
      inRo.write(roPath);
    } catch (GIOException&) {
      return 2;
    }
    return inRo.isDirty() ? 3 : 0;
  });
  EXPECT_EQ(0, rc);
  EXPECT_EQ("\r\n[Old]\r\nx=2\r\n", ReadAll(native("ro/vorn.ini")));
  EXPECT_EQ(1, CountEntries(dir + "/ro"));
  ASSERT_EQ(0, chmod(native("ro").c_str(), 0755));
}

TEST_F(GSectionBagFileTest, TheSettingsFileNeverGoesMissingWhileItIsSaved)
{
  WriteAll(native("vorn.ini"), "[S]\nk=0\n");
  std::atomic<bool> done{false};
  std::atomic<int> bad{0};
  // Reads the file over and over during the saves. A missing file gives the marker text and a
  // half-written one may lack its header; either counts as bad.
  std::thread reader([&] {
    while (!done.load())
      if (ReadAll(native("vorn.ini")).find("[S]") == std::string::npos)
        bad++;
  });
  GSectionBag bag(path("vorn.ini"), true);
  for (int i = 1; i <= 200; i++) {
    // Each round stores a number different from the last, so there is a real change to save each
    // time.
    bag.putInt("S", "k", i);
    bag.write(path("vorn.ini"));
  }
  // The reader loops until this is set, so it must come before the join.
  done = true;
  reader.join();
  EXPECT_EQ(0, bad.load());
  EXPECT_EQ(1, CountEntries(dir));
}

// Runs check in a child with a private mount namespace and a tiny tmpfs, so
// that a write runs out of room midway. 0 passed, 77 could not mount.
int RunOnFullDisk(const std::function<int(const std::string&)>& check)
{
  // The size option limits the file system to 64 KB.
  return support::RunOnOwnMount("tmpfs", check, "size=64k");
}

TEST(GSectionBagDiskTest, WriteThatFailsMidwayLeavesTheOldFileIntact)
{
  // Each failed check has a number of its own, because only the exit status comes back. 77 is kept
  // for a mount that could not be made, which skips the test.
  int rc = RunOnFullDisk([](const std::string& mnt) {
    const std::string file = mnt + "/vorn.ini";
    const std::string old = "[Old]\r\nx=1\r\n";
    WriteAll(file, old);
    GSectionBag bag(Os2Path(file), true);
    // Far more text than the file system holds.
    for (int i = 0; i < 2000; i++)
      bag.putString("Big", GString("key%d", GVArgs(i)), GString('v') + GString(std::string(100, 'x').c_str()));
    // The bag now holds 2000 lines of more than 100 characters, over 200,000 bytes against the
    // 65,536 that fit, so the write has to fail.
    try {
      bag.write(Os2Path(file));
      return 2;
    } catch (GIOException&) {}
    if (!bag.isDirty())
      return 3;
    if (ReadAll(file) != old)
      return 4;
    // The unfinished new file must be gone as well, not only the old one intact.
    if (CountEntries(mnt) != 1)
      return 5;
    return 0;
  });
  if (rc == 77)
    GTEST_SKIP() << "no private tmpfs mount here";
  EXPECT_EQ(0, rc);
}

TEST(GSectionBagTest, PuttersStoreTextForms)
{
  GSectionBag bag("", true);
  bag.putBool("S", "b", true);
  bag.putBool("S", "f", false);
  bag.putChar("S", "c", static_cast<char>(200));
  bag.putInt("S", "i", -5);
  bag.putInt("S", "z", 0);
  bag.putObject("S", "o", GColor(0x7F7F00));
  bag.putObject("S", "o2", GColor(1, 2, 3));
  EXPECT_EQ("1", bag.getString("S", "b"));
  EXPECT_EQ("0", bag.getString("S", "f"));
  // A character is stored as its unsigned code, so 200 does not turn into -56 where char is
  // signed.
  EXPECT_EQ("200", bag.getString("S", "c"));
  EXPECT_EQ("-5", bag.getString("S", "i"));
  EXPECT_EQ("0", bag.getString("S", "z"));
  // A colour that has a name is stored under it. The next check only goes there and back, without
  // fixing the text form of an unnamed colour.
  EXPECT_EQ("Brown", bag.getString("S", "o"));
  EXPECT_EQ(GColor(1, 2, 3), bag.getColor("S", "o2", GColor::WHITE));
}

TEST_F(GSectionBagFileTest, OnlyRealChangesMarkTheBagDirty)
{
  std::unique_ptr<GSectionBag> bag;
  Load("[S]\nk=v\n", &bag);
  // The section is found in another case, so this sets the stored value again and does not create
  // a second section.
  bag->putString("s", "k", "v");
  EXPECT_FALSE(bag->isDirty()) << "the value already stored";
  EXPECT_FALSE(bag->deleteKey("S", "missing"));
  EXPECT_FALSE(bag->deleteKey("Missing", "k"));
  EXPECT_FALSE(bag->deleteSection("Missing"));
  EXPECT_FALSE(bag->isDirty());
  bag->putString("S", "k", "V");
  EXPECT_TRUE(bag->isDirty()) << "values compare with case";
  // Writing under another name than the one loaded clears the flag too.
  bag->write(path("out.ini"));
  EXPECT_FALSE(bag->isDirty());
  EXPECT_TRUE(bag->deleteKey("S", "k"));
  EXPECT_TRUE(bag->isDirty());
  bag->write(path("out.ini"));
  // S lost its only key above but still exists, so deleting it is a real change.
  EXPECT_TRUE(bag->deleteSection("s"));
  EXPECT_TRUE(bag->isDirty());
  EXPECT_EQ(nullptr, bag->getSectionBag("S"));
}

TEST(GSectionBagTest, TypedGettersConvertOrFallBack)
{
  GSectionBag bag("", true);
  bag.putString("S", "hex", "0x1F");
  bag.putString("S", "abc", "abc");
  bag.putString("S", "big", "99");
  bag.putString("S", "yes", "Yes");
  bag.putString("S", "zero", "0.0");
  bag.putString("S", "two", "2.5");
  bag.putString("S", "empty", "");
  bag.putString("S", "A", "65");
  bag.putString("S", "col1", "LightRed");
  bag.putString("S", "col2", "0x00FF80");
  bag.putString("S", "col3", "1,2,3");
  EXPECT_EQ(31, bag.getInt("S", "hex", 7));
  EXPECT_EQ(7, bag.getInt("S", "abc", 7));
  // The arguments are lowest, highest, default: 99 is cut to 10.
  EXPECT_EQ(10, bag.getInt("S", "big", 1, 10, 5));
  // The default 0 lies below the range and is raised to 1.
  EXPECT_EQ(1, bag.getInt("S", "missing", 1, 10, 0));
  EXPECT_EQ(10, bag.getInt("S", "abc", 1, 10, 50)) << "the default is clamped too";
  EXPECT_TRUE(bag.getBool("S", "yes", false));
  // Numeric text counts by its value, so "0.0" is false and "2.5" below is true.
  EXPECT_FALSE(bag.getBool("S", "zero", true));
  EXPECT_TRUE(bag.getBool("S", "two", false));
  // Text that is neither a number nor a known word gives the default. Both defaults are tried, so
  // a fixed answer cannot pass.
  EXPECT_TRUE(bag.getBool("S", "abc", true));
  EXPECT_FALSE(bag.getBool("S", "abc", false));
  EXPECT_TRUE(bag.getBool("S", "empty", true));
  EXPECT_EQ('A', bag.getChar("S", "A", 'x'));
  EXPECT_EQ('x', bag.getChar("S", "missing", 'x'));
  // Unlike getInt, getChar throws on text that is no number; only a missing key gives its default.
  EXPECT_THROW(bag.getChar("S", "abc", 'x'), GNumberFormatException);
  const GColor def(0x123456);
  EXPECT_EQ(GColor::LIGHTRED, bag.getColor("S", "col1", def));
  // The hex digits are red, green and blue in that order: 00, FF and 80 give 0, 255 and 128.
  EXPECT_EQ(GColor(0, 255, 128), bag.getColor("S", "col2", def));
  EXPECT_EQ(GColor(1, 2, 3), bag.getColor("S", "col3", def));
  EXPECT_EQ(def, bag.getColor("S", "empty", def));
  EXPECT_EQ(def, bag.getColor("S", "missing", def));
  EXPECT_EQ(def, bag.getColor("S", "abc", def));
}

}  // namespace

namespace {

// A file that is no settings text is neither parsed nor lost: the bag
// starts empty and its first write keeps the file beside the new one.
TEST_F(GSectionBagFileTest, AnUnreadableFileIsKeptBesideTheNewOne)
{
  // One text breaks the limit on line length, the other only that on file size, as its lines are
  // all empty. Each goes just past its limit.
  const std::string longLine = "[S]\nk=" + std::string(GInputStream::MaxLineLength + 1, 'v') + "\n";
  const std::string tooLarge(GSectionBag::MaxFileSize + 1, '\n');
  for (const std::string* text : {&longLine, &tooLarge}) {
    WriteAll(native("vorn.ini"), *text);
    GSectionBag bag(path("vorn.ini"), true);
    EXPECT_EQ(0, bag.getSectionCount());
    EXPECT_FALSE(bag.getUnreadableReason().isEmpty());
  }
  // Random bytes hold zero bytes; a second bad file does not replace the
  // first one kept.
  const std::string random("[S]\nk=v\n\x01\x00\xff\x7f[T]\n", 14);
  // The text was built with an explicit length, because a plain C string would end at the zero
  // byte.
  WriteAll(native("vorn.ini"), random);
  WriteAll(native("vorn.ini.bad"), "older");
  GSectionBag bag(path("vorn.ini"), true);
  EXPECT_EQ(0, bag.getSectionCount());
  bag.putString("S", "k", "new");
  bag.write(path("vorn.ini"));
  EXPECT_EQ("\r\n[S]\r\nk=new\r\n", ReadAll(native("vorn.ini")));
  EXPECT_EQ("older", ReadAll(native("vorn.ini.bad")));
  // The plain .bad name is taken by the older file, so the bad one is kept under a longer name.
  // Its ending is not fixed here, so the directory is searched by prefix.
  int kept = 0;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d))
      if (std::string(e->d_name).rfind("vorn.ini.bad-", 0) == 0) {
        EXPECT_EQ(random, ReadAll(dir + "/" + e->d_name));
        kept++;
      }
    closedir(d);
  }
  EXPECT_EQ(1, kept);
  // Kept once: the next write replaces the file it wrote.
  bag.putString("S", "k", "newer");
  bag.write(path("vorn.ini"));
  // The three are the settings file, the older .bad file and the one kept copy; a second copy
  // would make four.
  EXPECT_EQ(3, CountEntries(dir));
}

// A save cut short leaves its temporary file; the next save removes such
// files once they have stood a while, and nothing else.
TEST_F(GSectionBagFileTest, ASaveRemovesTheStaleTemporariesOfEarlierSaves)
{
  // Only the first two names have the form of a save's temporary file. The other two share just
  // the prefix and the extension.
  for (const char* name : {"ini0a1b2.tmp", "ini0a1b3.tmp", "ini-notes.tmp", "inizzzzz.tmp"})
    WriteAll(native(name), "x");
  const time_t old = time(nullptr) - 3600;
  // Three of the files are set back by an hour. ini0a1b3.tmp stays young and could belong to a
  // save still running.
  for (const char* name : {"ini0a1b2.tmp", "ini-notes.tmp", "inizzzzz.tmp"}) {
    struct timespec times[2] = {{old, 0}, {old, 0}};
    ASSERT_EQ(0, utimensat(AT_FDCWD, native(name).c_str(), times, 0));
  }
  GSectionBag bag(path("vorn.ini"), true);
  bag.putString("S", "k", "v");
  bag.write(path("vorn.ini"));
  // Only the file that has both the right form of name and the age is removed; each of the others
  // fails one of the two conditions.
  EXPECT_EQ("<missing>", ReadAll(native("ini0a1b2.tmp")));
  EXPECT_EQ("x", ReadAll(native("ini0a1b3.tmp")));
  EXPECT_EQ("x", ReadAll(native("ini-notes.tmp")));
  EXPECT_EQ("x", ReadAll(native("inizzzzz.tmp")));
}

}  // namespace
