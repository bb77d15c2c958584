/*
 * Checks the file system layer over the local drives: wildcard matching, purely textual path
 * rewriting, searches, current directories and the temporary-file rule of GVfs::File. The drive
 * tests work on V:, whose root is the native directory held in root, so files are made with native
 * calls and then looked at through drive-letter paths. Current directories and drive mappings
 * outlive a GVfsLocal object, so a test that maps another drive has to undo it. Where the host
 * file system decides, as with case rules and attributes, it is asked first and the expectation
 * adjusted or the test skipped.
 */
#include "quor/vfs/GVfsLocal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "VfsListing.h"
#include "support/LibraryDrives.h"
#include "support/TempDir.h"

namespace {

class GVfsLocalTest : public support::VfsTestDrive
{};

TEST(GVfsWildcardTest, MatchesStarsAndQuestionMarks)
{
  struct Case {
    const char* name;
    const char* pattern;
    bool caseSensitive;
    bool matches;
  };
  const Case cases[] = {
      {"a.b.txt", "*.txt", true, true},
      {"a.txt.bak", "*.txt", true, false},
      {"ab", "ab?", true, true},
      {"", "*", true, true},
      {"", "???", true, true},
      {"abx", "*?x", true, true},
      {"A.TXT", "*.txt", false, true},
      {"A.TXT", "*.txt", true, false},
      {"abc", "a*c", true, true},
      {"abcbc", "a*bc", true, true},
      {"abcd", "a*c", true, false},
      {"readme", "*", true, true},
      {"abc", "abcd", true, false},
      {"abcd", "abc", true, false},
      {"x.y", "?.?", true, true},
      {"aXbXc", "a*X*c", true, true},
      {"a.txt.txt", "*.txt", true, true},
      {"a.txt.bak", "*.t?t", true, false},
      {"abc", "**c", true, true},
      {"abc", "", true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.matches, GVfs::WildcardMatch(c.name, c.pattern, c.caseSensitive))
        << c.name << " / " << c.pattern << " / " << c.caseSensitive;
}

TEST_F(GVfsLocalTest, WalkPathRewritesDirectoriesLexically)
{
  struct Case {
    const char* dir;
    const char* walk;
    const char* result;
    bool ok;
  };
  // The walk is applied part by part: from C:\a\b\c, "..\..\d" drops c and b and appends d. A ".."
  // too many answers false but still leaves the path at its root. Dots inside a name such as a..b
  // are plain characters, and a drive letter in the walk is not treated as one. None of these
  // directories needs to exist.
  const Case cases[] = {
      {"C:\\a\\b", "..\\c", "C:\\a\\c", true},
      {"C:\\a", "..\\..", "C:\\", false},
      {"C:\\a", ".\\b\\.", "C:\\a\\b\\", true},
      {"C:\\a", "\\x", "C:\\x", true},
      {"C:\\a", "..", "C:\\", true},
      {"C:\\a\\b\\c", "..\\..\\d", "C:\\a\\d", true},
      {"C:\\a", "b/../c", "C:\\a\\c", true},
      {"C:\\a..b", "", "C:\\a..b", true},
      {"C:\\a\\..x", "", "C:\\a\\..x", true},
      {"C:\\a", "E:\\z", "C:\\a\\E:\\z", true},
      {"rel", "..\\..", "", false},
      {"C:\\a\\.", "", "C:\\a\\", true},
  };
  GVfsLocal local;
  for (const Case& c : cases) {
    GString dir = c.dir;
    EXPECT_EQ(c.ok, local.walkPath(dir, c.walk)) << c.dir << " + " << c.walk;
    EXPECT_EQ(GString(c.result), dir) << c.dir << " + " << c.walk;
  }
}

TEST_F(GVfsLocalTest, GetWalkedPathResolvesAgainstTheCurrentDirectories)
{
  std::filesystem::create_directories(root / "work" / "deeper");
  std::filesystem::create_directories(root / "w" / "x");
  ASSERT_EQ(NO_ERROR, LxMapDrive('W', (root / "w").c_str()));
  // Each drive keeps its own current directory. The last call makes V: the current drive, while W:
  // still remembers \x, which is what "W:sub" resolves against.
  ASSERT_EQ(NO_ERROR, GFile::SetCurrentDir("W:\\x"));
  ASSERT_EQ(NO_ERROR, GFile::SetCurrentDir("V:\\work"));

  GVfsLocal local;
  GString dest;
  EXPECT_EQ(0, local.getWalkedPath("\\tmp", dest));
  EXPECT_EQ(GString("V:\\tmp"), dest);
  EXPECT_EQ(0, local.getWalkedPath("sub", dest));
  EXPECT_EQ(GString("V:\\work\\sub"), dest);
  EXPECT_EQ(0, local.getWalkedPath("W:sub", dest));
  EXPECT_EQ(GString("W:\\x\\sub"), dest);
  // From V:\work: deeper is entered and left again, the second ".." leaves work, and y lands in
  // the root.
  EXPECT_EQ(0, local.getWalkedPath("deeper\\..\\..\\y", dest));
  EXPECT_EQ(GString("V:\\y"), dest);
  EXPECT_EQ(0, local.getWalkedPath("W:\\abs", dest));
  EXPECT_EQ(GString("W:\\abs"), dest);

  // Both drives go back to their roots before W: loses its mapping, so no current directory is
  // left inside a drive that is gone.
  EXPECT_EQ(NO_ERROR, GFile::SetCurrentDir("W:\\"));
  EXPECT_EQ(NO_ERROR, GFile::SetCurrentDir("V:\\"));
  EXPECT_EQ(NO_ERROR, LxMapDrive('W', nullptr));
}

TEST_F(GVfsLocalTest, CircularityRespectsTheCaseRulesOfTheDrive)
{
  GVfsLocal local;
  // 250 is the answer when the destination is the source or lies below it, 0 otherwise.
  EXPECT_EQ(250, local.testDirectoryCircularity("V:\\a", "V:\\a\\b"));
  EXPECT_EQ(250, local.testDirectoryCircularity("V:\\a", "V:\\a"));
  EXPECT_EQ(250, local.testDirectoryCircularity("V:\\a", "V:\\a\\"));
  // V:\a is the beginning of the text V:\ab but not its parent, so a plain prefix comparison would
  // be wrong here.
  EXPECT_EQ(0, local.testDirectoryCircularity("V:\\a", "V:\\ab"));
  EXPECT_EQ(0, local.testDirectoryCircularity("V:\\a\\b", "V:\\a"));
  // Everything on a drive lies inside its root, and a source written with
  // a trailing separator still has its subdirectories inside it.
  EXPECT_EQ(250, local.testDirectoryCircularity("V:\\", "V:\\x"));
  EXPECT_EQ(250, local.testDirectoryCircularity("V:\\a\\", "V:\\a\\b"));
  EXPECT_EQ(250, local.testDirectoryCircularity("V:\\a\\..\\b", "V:\\b\\c"));

  BOOL caseSensitive = TRUE;
  ASSERT_EQ(NO_ERROR, LxQueryCaseSensitive("V:\\", &caseSensitive));
  // C:\a and c:\A\b are two unrelated directories where case tells names
  // apart, and one inside the other where it does not.
  EXPECT_EQ(caseSensitive ? 0 : 250, local.testDirectoryCircularity("V:\\a", "v:\\A\\b"));
}

TEST_F(GVfsLocalTest, ListsTheEntriesOfADirectory)
{
  writeFile("d/one.txt", "12345");
  // 70000 does not fit in 16 bits; a size cut to that width would come back as 4464.
  writeFile("d/two.bin", std::string(70000, 'x'));
  std::filesystem::create_directories(root / "d" / "sub");
  GVfsLocal local;
  std::vector<Listed> listed = ListDir(local, "V:\\d");
  std::sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) { return a.name < b.name; });
  ASSERT_EQ(5u, listed.size());
  EXPECT_EQ(".", listed[0].name);
  EXPECT_EQ("..", listed[1].name);
  EXPECT_EQ("one.txt", listed[2].name);
  EXPECT_EQ(5u, listed[2].size);
  EXPECT_EQ("sub", listed[3].name);
  EXPECT_NE(0, listed[3].attributes & FILE_DIRECTORY);
  EXPECT_EQ(70000u, listed[4].size);
  // A trailing separator and the current directory name the same place.
  EXPECT_EQ(5u, ListDir(local, "V:\\d\\").size());
  ASSERT_EQ(0, local.setCurrentDirectory("V:\\d"));
  EXPECT_EQ(5u, ListDir(local).size());
  EXPECT_TRUE(ListDir(local, "V:\\missing").empty());
}

TEST_F(GVfsLocalTest, FillListLeavesOutSystemAndHiddenItemsUnlessAsked)
{
  writeFile("f/plain.txt", "p");
  writeFile("f/sys.txt", "s");
  // This file is given no attribute; its leading dot is enough to make it count as hidden.
  writeFile("f/.hidden", "h");
  std::filesystem::create_directories(root / "f" / "dir");
  ASSERT_EQ(NO_ERROR, GFile::SetFileAttributes("V:\\f\\sys.txt", FILE_SYSTEM | FILE_ARCHIVED));
  // Without a stored system attribute the expectations below cannot hold, so the attribute is read
  // back before going on.
  if ((GFile::GetFileAttributes("V:\\f\\sys.txt") & FILE_SYSTEM) == 0)
    GTEST_SKIP() << "the file system keeps no system attribute";
  GVfsLocal local;
  auto names = [&](bool files, bool dirs, bool hidden, bool system) {
    GFile::List list;
    local.fillList(list, "V:\\f\\*", files, dirs, hidden, system);
    std::vector<std::string> out;
    for (int i = 0; i < list.getCount(); i++)
      out.push_back(list.getItem(i).getName().cstring());
    std::sort(out.begin(), out.end());
    return out;
  };
  EXPECT_EQ((std::vector<std::string>{"dir", "plain.txt"}), names(true, true, false, false));
  EXPECT_EQ((std::vector<std::string>{"dir", "plain.txt", "sys.txt"}), names(true, true, false, true));
  EXPECT_EQ((std::vector<std::string>{".hidden", "dir", "plain.txt", "sys.txt"}), names(true, true, true, true));
  EXPECT_EQ((std::vector<std::string>{"dir"}), names(false, true, true, true));
}

TEST_F(GVfsLocalTest, DirectoryIsEmptyWithOnlyDotEntriesOrWhenUnreadable)
{
  std::filesystem::create_directories(root / "empty");
  writeFile("full/x", "x");
  GVfsLocal local;
  bool flag = true;
  EXPECT_TRUE(local.isDirectoryEmpty("V:\\empty", &flag));
  EXPECT_FALSE(flag);
  EXPECT_FALSE(local.isDirectoryEmpty("V:\\full"));
  // A directory that cannot be read also counts as empty, so the answer true does not prove that
  // the directory exists.
  EXPECT_TRUE(local.isDirectoryEmpty("V:\\missing"));
  // "..x" begins like a dot entry but is a real file, so matching the dot entries by their
  // beginning would be wrong.
  writeFile("dotty/..x", "x");
  EXPECT_FALSE(local.isDirectoryEmpty("V:\\dotty"));
}

TEST_F(GVfsLocalTest, CurrentDirectoryChangesOnlyOnSuccess)
{
  std::filesystem::create_directories(root / "a" / "b");
  GVfsLocal local;
  ASSERT_EQ(0, local.setCurrentDirectory("V:\\a"));
  EXPECT_EQ(GString("V:\\a"), local.getCurrentDirectory(false));
  EXPECT_EQ(GString("V:\\a\\"), local.getCurrentDirectory(true));
  EXPECT_EQ(GString("V:\\"), local.getRootDir());
  EXPECT_FALSE(local.isCurrentDirectoryTheRoot());
  EXPECT_EQ('V', local.getCurrentDriveLetter());
  EXPECT_EQ(GString("V:"), local.getCurrentDriveStr());

  EXPECT_NE(0, local.setCurrentDirectory("V:\\a\\nothing"));
  EXPECT_EQ(GString("V:\\a"), local.getCurrentDirectory(false));

  ASSERT_EQ(0, local.setCurrentDirectory("b"));
  EXPECT_EQ(GString("V:\\a\\b"), local.getCurrentDirectory(false));
  // The system's view is shared: a new local file system starts here.
  EXPECT_EQ(GString("V:\\a\\b"), GVfsLocal().getCurrentDirectory(false));
  ASSERT_EQ(0, local.setCurrentDirectory("V:\\"));
  EXPECT_TRUE(local.isCurrentDirectoryTheRoot());
  EXPECT_EQ(GString("V:\\"), local.getCurrentDirectory(true));
}

TEST_F(GVfsLocalTest, PreparedFileIsTheFileWhereItIs)
{
  std::filesystem::create_directories(root / "p");
  GVfsLocal local;
  ASSERT_EQ(0, local.setCurrentDirectory("V:\\p"));
  GVfs::WorkStatus status;
  // none.txt does not exist: the call just joins the current directory and the name.
  // deleteOnDestroy has to be false, because the object points at the user's own file and not at a
  // copy.
  std::unique_ptr<GVfs::File> file(local.preparePhysicalFile("none.txt", status, "x"));
  ASSERT_TRUE(file);
  EXPECT_EQ(GString("none.txt"), file->virtualName);
  EXPECT_EQ(GString("V:\\p\\none.txt"), file->physicalPath);
  EXPECT_FALSE(file->deleteOnDestroy);
  EXPECT_FALSE(file->isDirectory);
  EXPECT_FALSE(local.needsPhysicalFilePreparation());
  EXPECT_FALSE(local.findFirstMightTakeLongTime());
  EXPECT_EQ(GString(""), local.getPhysicalSelfName());
}

TEST_F(GVfsLocalTest, CapabilitiesFollowTheDriveOfTheCurrentDirectory)
{
  GVfsLocal local;
  // Being on C: and asking for the file system name first gives any remembered drive data a chance
  // to be wrong after the move to V:.
  ASSERT_EQ(0, local.setCurrentDirectory("C:\\"));
  (void)local.getFileSystemName();
  ASSERT_EQ(0, local.setCurrentDirectory("V:\\"));
  // Asked at once after the change, the answer is already V:'s.
  GDriveInfo fresh;
  // Drives are numbered from A: as 1, which makes V: 22.
  ASSERT_EQ(NO_ERROR, fresh.update(22));
  EXPECT_EQ(fresh.fsName, local.getFileSystemName());
  EXPECT_EQ(22, local.getDriveInfo().drive);
  const bool fat = fresh.fsName == "FAT";
  EXPECT_EQ(!fat, local.supportsChangeFileNameCase());
  EXPECT_EQ(!fat, local.isFileNameCasePreserving());
  EXPECT_TRUE(local.supportsCreateDirectory());
  EXPECT_TRUE(local.supportsDelete());
  BOOL caseSensitive = TRUE;
  ASSERT_EQ(NO_ERROR, LxQueryCaseSensitive("V:\\", &caseSensitive));
  EXPECT_EQ(caseSensitive != FALSE, local.isFileNameCaseSensitive());
}

TEST(GVfsFileTest, DeletesOnlyATemporaryCopy)
{
  support::TempDir scratch("vfsfile");
  std::filesystem::path dir = scratch.path();
  char os2[1024];
  ASSERT_EQ(NO_ERROR, LxFromNativePath(dir.c_str(), os2, sizeof os2));
  const GString base = GString(os2) + "\\";
  std::ofstream(dir / "keep.txt") << "k";
  std::ofstream(dir / "copy.txt") << "c";
  delete new GVfs::File("keep.txt", base + "keep.txt", false, false);
  // The last argument makes the object owner of the file, so destroying it deletes copy.txt;
  // keep.txt is passed with false and survives its object.
  delete new GVfs::File("copy.txt", base + "copy.txt", false, true);
  // Already gone: destroying the object is still no error.
  delete new GVfs::File("gone.txt", base + "gone.txt", false, true);
  EXPECT_TRUE(std::filesystem::exists(dir / "keep.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir / "copy.txt"));
}

}  // namespace
