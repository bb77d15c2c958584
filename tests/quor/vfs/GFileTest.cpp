// GFile: path strings, filters and the file services on a private drive.
//
// Index:
//   1. Path parts, joining, filters and short names
//   2. The file system fixture: unique names, programs, opening, sizes, moves
//   3. Attributes, existence, removing, links and the trash
//   4. Temporary files and contents
//   5. Current directories and drive queries
#include "quor/vfs/GFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "quor/exceptions/GFileNotFoundException.h"
#include "quor/exceptions/GIllegalArgumentException.h"
#include "quor/io/GRandomAccessFile.h"
#include "quor/TestProgram.h"
#include "support/LibraryDrives.h"

namespace fs = std::filesystem;

namespace {

// One path and the parts it splits into. The drive keeps its colon, the directory its separators
// and the extension its dot, so the four parts in a row give the path again.
struct SplitCase {
  const char* path;
  const char* drive;
  const char* dir;
  const char* name;
  const char* ext;
};

// The last dot starts the extension, so REPORT.OLD.TXT gives REPORT.OLD and .TXT. Two dots are a
// name in either place, but a single dot is a name when it stands alone and an extension after a
// directory. Both kinds of slash end a directory, and a server and share belong to the directory,
// with an empty drive.
const SplitCase SplitCases[] = {
    {"C:\\DIR\\NAME.EXT", "C:", "\\DIR\\", "NAME", ".EXT"},
    {"C:\\DATA\\REPORT.OLD.TXT", "C:", "\\DATA\\", "REPORT.OLD", ".TXT"},
    {"C:\\DATA\\", "C:", "\\DATA\\", "", ""},
    {"C:REPORT.TXT", "C:", "", "REPORT", ".TXT"},
    {".profile", "", "", "", ".profile"},
    {"C:\\DIR\\..", "C:", "\\DIR\\", "..", ""},
    {"C:\\DIR\\.", "C:", "\\DIR\\", "", "."},
    {"C:", "C:", "", "", ""},
    {"", "", "", "", ""},
    {".", "", "", ".", ""},
    {"..", "", "", "..", ""},
    {"name.ext", "", "", "name", ".ext"},
    {"a/b\\c.d", "", "a/b\\", "c", ".d"},
    {"/usr/lib/x", "", "/usr/lib/", "x", ""},
    {"\\\\server\\share\\f.txt", "", "\\\\server\\share\\", "f", ".txt"},
    {"d:noext", "d:", "", "noext", ""},
};

}  // namespace

// ---- Path parts ----

TEST(GFileTest, SplitKeepsEveryCharacter)
{
  for (const SplitCase& c : SplitCases) {
    SCOPED_TRACE(c.path);
    GFile f{GString(c.path)};
    EXPECT_STREQ(f.getDrive(), c.drive);
    EXPECT_STREQ(f.getDirectory(), c.dir);
    EXPECT_STREQ(f.getName(), c.name);
    EXPECT_STREQ(f.getExtension(), c.ext);
    EXPECT_STREQ(f.getFullPath(), c.path);
    EXPECT_STREQ(f.toString(), c.path);
    GString d, di, n, e;
    // A null pointer leaves out a part the caller does not want.
    GFile::SplitPath(c.path, &d, nullptr, &n, nullptr);
    EXPECT_STREQ(d, c.drive);
    EXPECT_STREQ(n, c.name);
  }
}

TEST(GFileTest, DotEntriesAreRecognisedOnlyWithoutExtension)
{
  EXPECT_TRUE(GFile(GString("C:\\DIR\\..")).isUpDir());
  // Behind a directory the single dot goes into the extension and the name is empty, so isThisDir
  // says no, unlike for "." alone.
  EXPECT_FALSE(GFile(GString("C:\\DIR\\.")).isThisDir());
  EXPECT_TRUE(GFile(GString(".")).isThisDir());
  EXPECT_TRUE(GFile::IsUpDir(".."));
  EXPECT_FALSE(GFile::IsUpDir("..."));
}

TEST(GFileTest, DriveNumberIgnoresCase)
{
  EXPECT_EQ(GFile(GString("c:")).getDriveNum(), 3);
  EXPECT_EQ(GFile(GString("Z:\\x")).getDriveNum(), 26);
  // 0 means that the path has no drive letter, be it that the drive is missing or that a digit
  // stands before the colon.
  EXPECT_EQ(GFile(GString("\\x\\y")).getDriveNum(), 0);
  EXPECT_EQ(GFile(GString("1:x")).getDriveNum(), 0);
}

TEST(GFileTest, JoinMovesDriveAndAddsOneSeparator)
{
  GFile a("C:\\DATA", "REPORT.TXT");
  EXPECT_STREQ(a.getDrive(), "C:");
  EXPECT_STREQ(a.getDirectory(), "\\DATA\\");
  EXPECT_STREQ(a.getName(), "REPORT");
  EXPECT_STREQ(a.getExtension(), ".TXT");

  // An empty directory must add no separator, since \REPORT.TXT would name a file in the root.
  GFile b("", "REPORT.TXT");
  EXPECT_FALSE(b.containsDrive());
  EXPECT_FALSE(b.containsDirectory());
  EXPECT_STREQ(b.getFullPath(), "REPORT.TXT");

  // No separator goes behind a bare drive: C:REPORT.TXT lies in the current directory of C:, while
  // C:\REPORT.TXT would lie in its root.
  EXPECT_STREQ(GFile("C:", "REPORT.TXT").getFullPath(), "C:REPORT.TXT");
  // A forward slash already counts as a separator, so no second one is added, and it is kept as it
  // is.
  EXPECT_STREQ(GFile("C:/x/", "a.b.c").getFullPath(), "C:/x/a.b.c");
  EXPECT_STREQ(GFile("C:/x/", "a.b.c").getExtension(), ".c");
  EXPECT_TRUE(GFile("C:\\x", "..").isUpDir());
  EXPECT_STREQ(GFile("C:\\x", "*.*").getFullPath(), "C:\\x\\*.*");
}

TEST(GFileTest, SettersReplaceOnlyTheirPart)
{
  GFile f{GString("C:\\DIR\\NAME.EXT")};
  // The argument is split like any file name, into other.tar and .gz. So setExtension below
  // replaces .gz alone, and setName then replaces other.tar, which leaves x.bz2.
  f.setFileName("other.tar.gz");
  EXPECT_STREQ(f.getFullPath(), "C:\\DIR\\other.tar.gz");
  EXPECT_STREQ(f.getExtension(), ".gz");
  f.setExtension(".bz2");
  f.setName("x");
  EXPECT_STREQ(f.getFullPath(), "C:\\DIR\\x.bz2");
  f.setFullPath("D:y");
  EXPECT_STREQ(f.getDrive(), "D:");
  EXPECT_STREQ(f.getName(), "y");
  GFile copy(f);
  f = GString("E:\\z.q");
  EXPECT_STREQ(copy.getFullPath(), "D:y");
  EXPECT_STREQ(f.getFileName(), "z.q");
}

TEST(GFileTest, CutFileNameAndAppendSlash)
{
  // An empty path stays empty with AppendSlash, because a lone separator would mean the root.
  // CutFileName keeps what stands before the name, so C:FILE leaves C: and FILE leaves nothing.
  struct Case {
    const char* in;
    const char* cut;
    const char* appended;
  } cases[] = {
      {"C:\\DIR\\FILE", "C:\\DIR\\", "C:\\DIR\\FILE\\"},
      {"C:FILE", "C:", "C:FILE\\"},
      {"FILE", "", "FILE\\"},
      {"", "", ""},
      {"C:/dir/", "C:/dir/", "C:/dir/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    GString a(c.in), b(c.in);
    EXPECT_STREQ(GFile::CutFileName(a), c.cut);
    EXPECT_STREQ(GFile::AppendSlash(b), c.appended);
  }
}

TEST(GFileTest, WildcardFilterMakesOneForwardPass)
{
  // A star stops at the first place where the next filter character fits, and the match never goes
  // back. For SETUP.NEW.EXE and *.exe it stops at the first dot, then N meets e and the match
  // fails. The dot in *.* must be in the name, so README fails. A question mark at the end also
  // accepts no character: ab fits ab?.
  struct Case {
    const char* name;
    const char* filter;
    bool match;
  } cases[] = {
      {"anything.at.all", "*", true},
      {"", "*", true},
      {"CMD.EXE", "*.exe", true},
      {"cmd.exe", "*.EXE", true},
      {"SETUP.NEW.EXE", "*.exe", false},
      {"README", "*.*", false},
      {"README.TXT", "*.*", true},
      {"ab", "ab?", true},
      {"a", "ab?", false},
      {"abc", "a?c", true},
      {"abd", "a?c", false},
      {"X.HPP", "*.h*", true},
      {"", "", true},
      {"a", "", false},
      {"abc", "abcd", false},
      {"abcd", "abc", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " / " + c.filter);
    EXPECT_EQ(GFile::IsFileNameInFilter(c.name, c.filter), c.match);
  }
}

TEST(GFileTest, FilterListSplitsAtSeparatorAndHonoursQuotes)
{
  // Four spellings of the same two filters: plain, with blanks around them, in quotes, and with
  // empty entries. An empty entry must not let x.txt through.
  for (const char* list : {"*.exe;*.dll", " *.exe ; *.dll ", "\"*.exe\";\"*.dll\"", ";;*.dll;*.exe;"}) {
    SCOPED_TRACE(list);
    EXPECT_TRUE(GFile::IsFileNameInFilterList("CMD.EXE", list, ';'));
    EXPECT_TRUE(GFile::IsFileNameInFilterList("cmd.exe", list, ';'));
    EXPECT_TRUE(GFile::IsFileNameInFilterList("x.DLL", list, ';'));
    EXPECT_FALSE(GFile::IsFileNameInFilterList("x.txt", list, ';'));
  }
  // Between quotes the separator is an ordinary character, so the first filter is a;b.* and not
  // two filters.
  EXPECT_TRUE(GFile::IsFileNameInFilterList("a;b.txt", "\"a;b.*\";x", ';'));
  EXPECT_FALSE(GFile::IsFileNameInFilterList("a", "", ';'));
}

TEST(GFileTest, ShortenedNameIsAnEightDotThreeName)
{
  const GString shortened = GFile::GetShortenedDirOrPath("D:\\WEB\\LONGFILENAME.HTML");
  // The x's only hold the place of three characters that can differ from call to call, so just the
  // length is taken from this string.
  ASSERT_EQ(shortened.length(), static_cast<int>(std::string("D:\\WEB\\LONG~xxx.HTM").size()));
  EXPECT_TRUE(shortened.beginsWith("D:\\WEB\\LONG~"));
  EXPECT_TRUE(shortened.endsWith(".HTM"));
  // The beginning up to the tilde has 12 characters, so the three free ones stand at 12 to 14.
  // LONG, the tilde and these three make up the eight.
  for (int i = 12; i < 15; i++)
    EXPECT_NE(std::string("abcdefguijklmnopqerstuvxyz1234567890_").find(shortened.charAt(i)), std::string::npos);

  // Names that already fit come back unchanged, with their case. ABCDEFGH has just the eight
  // characters allowed, while the nine of ABCDEFGHI below are shortened.
  for (const char* same : {"Q:\\README.TXT", "Q:\\dir\\abcd.TxT", "Q:\\ab1", "x.c", "Q:\\ABCDEFGH.TXT"})
    EXPECT_STREQ(GFile::GetShortenedDirOrPath(same), same);

  EXPECT_TRUE(GFile::GetShortenedDirOrPath("Q:\\ABCDEFGHI.TXT").beginsWith("Q:\\ABCD~"));
  // The blank goes before the first four characters are taken, so "my file" starts with myfi.
  EXPECT_TRUE(GFile::GetShortenedDirOrPath("Q:\\my file.txt").beginsWith("Q:\\myfi~"));
  EXPECT_TRUE(GFile::GetShortenedDirOrPath("Q:\\a.text").endsWith(".tex"));
  // None of the four bytes outside ASCII is taken over, so the name starts with the tilde and is
  // filled up to eight characters behind the five of Q:\d\.
  const GString strange = GFile::GetShortenedDirOrPath("Q:\\d\\\xC3\xA4\xC3\xB6");
  EXPECT_TRUE(strange.beginsWith("Q:\\d\\~"));
  EXPECT_EQ(strange.length(), 5 + 8);
}

// ---- File system fixture ----

class GFileFsTest : public support::LibraryTestDrive
{};

TEST_F(GFileFsTest, UniqueNameAvoidsExistingFilesAndEnds)
{
  const GString path = GFile::GetUniqueFileName(os2(""), "ab", ".tmp");
  EXPECT_TRUE(path.beginsWith(os2("ab")));
  // The prefix is filled up to eight characters, so two given ones leave six free; .tmp adds four.
  EXPECT_EQ(path.length(), os2("").length() + 8 + 4);
  EXPECT_FALSE(GFile::Exist(path));

  // A prefix of eight characters leaves none free, so there is just one candidate. If it is taken,
  // the call has to throw, as a further search could not end; if it is free, it comes back as it
  // is.
  writeFile("abcdefgh.x", "");
  EXPECT_THROW(GFile::GetUniqueFileName(os2(""), "abcdefgh", ".x"), GIOException);
  EXPECT_STREQ(GFile::GetUniqueFileName(os2(""), "abcdefgi", ".x"), os2("abcdefgi.x"));
}

TEST_F(GFileFsTest, LocateExecutableTriesProgramExtensionsAndExecutableFiles)
{
  // The search is for the bare name, so prog has to be found through its extension and tool
  // through its execute bit. data exists as well but has neither.
  writeFile("bin/prog.cmd", "");
  writeFile("bin/tool", "#!/bin/sh\n");
  fs::permissions(native("bin/tool"), fs::perms::owner_exec, fs::perm_options::add);
  writeFile("bin/data", "");
  GFile found;
  EXPECT_TRUE(GFile::LocateExecutableFileInDir(os2("bin"), "prog", found));
  EXPECT_STREQ(found.getFullPath(), os2("bin\\prog.cmd"));
  EXPECT_TRUE(GFile::LocateExecutableFileInDir(os2("bin"), "tool", found));
  EXPECT_STREQ(found.getFullPath(), os2("bin\\tool"));
  EXPECT_FALSE(GFile::LocateExecutableFileInDir(os2("bin"), "data", found));
  EXPECT_FALSE(GFile::LocateExecutableFileInDir(os2("bin"), "missing.exe", found));
}

TEST_F(GFileFsTest, OpenRefusesImpossibleCombinationsWithoutTouchingTheFileSystem)
{
  // Each case contradicts itself: appending without write access, 0x01 together with 0x02, and
  // creating without write access.
  struct Case {
    bool writable;
    char createMode;
    char flags;
  } cases[] = {{false, 0, 0x02}, {true, 3, 0x03}, {false, 1, 0}};
  for (const Case& c : cases) {
    // Neither start value is an expected result, so the checks prove that OpenFile sets both even
    // when it refuses.
    int err = -1;
    char action = 9;
    EXPECT_EQ(GFile::OpenFile(os2("new.txt"), &err, c.writable, c.createMode, 0, c.flags, &action), 0u);
    EXPECT_EQ(err, ERROR_INVALID_PARAMETER);
    EXPECT_EQ(action, 0);
    EXPECT_FALSE(exists("new.txt"));
  }
}

// The action tells what the open did: 3 for an existing file that was emptied, 2 for a new one, 1
// for one opened as it is, and 0 after a failure. Mode 3 takes a file whether it exists or not,
// mode 0 needs it to exist, and mode 1 fails if it does.
TEST_F(GFileFsTest, OpenReportsItsAction)
{
  writeFile("old.txt", "content");
  int err = -1;
  char action = 0;
  GSysFileHandle h = GFile::OpenFile(os2("old.txt"), &err, true, 3, 2, 0, &action);
  ASSERT_NE(h, 0u);
  EXPECT_EQ(action, 3);
  EXPECT_EQ(GFile::GetFileSize(h), 0);
  EXPECT_EQ(GFile::CloseFile(h), 0u);

  h = GFile::OpenFile(os2("fresh.txt"), &err, true, 3, 2, 0, &action);
  ASSERT_NE(h, 0u);
  EXPECT_EQ(action, 2);
  EXPECT_EQ(GFile::CloseFile(h), 0u);

  h = GFile::OpenFile(os2("fresh.txt"), &err, false, 0, 0, 0, &action);
  ASSERT_NE(h, 0u);
  EXPECT_EQ(action, 1);
  EXPECT_EQ(GFile::CloseFile(h), 0u);

  EXPECT_EQ(GFile::OpenFile(os2("absent.txt"), &err, false, 0, 0, 0, &action), 0u);
  EXPECT_EQ(err, ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(action, 0);
  EXPECT_EQ(GFile::OpenFile(os2("fresh.txt"), &err, true, 1, 0, 0, &action), 0u);
  EXPECT_NE(err, 0);
}

// With flag 0x04 an existing file is an expected outcome: the handle is 0 and so is err. A caller
// must therefore look at the handle, not at err alone. A directory of that name is still an error.
TEST_F(GFileFsTest, FailIfExistsFlagAppliesToFilesOnly)
{
  writeFile("there.txt", "x");
  int err = -1;
  char action = 9;
  EXPECT_EQ(GFile::OpenFile(os2("there.txt"), &err, true, 1, 2, 0x04, &action), 0u);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(action, 0);
  EXPECT_EQ(readFile("there.txt"), "x");

  makeDir("dir.txt");
  EXPECT_EQ(GFile::OpenFile(os2("dir.txt"), &err, true, 1, 2, 0x04, &action), 0u);
  EXPECT_NE(err, 0);
}

TEST_F(GFileFsTest, AppendOpensAtTheEnd)
{
  writeFile("log.txt", "abc");
  int err = 0;
  // Flag 0x02 puts the position at the end. From the start, the two bytes would overwrite "ab" and
  // leave "dec".
  GSysFileHandle h = GFile::OpenFile(os2("log.txt"), &err, true, 0, 0, 0x02, nullptr);
  ASSERT_NE(h, 0u);
  int written = 0;
  EXPECT_EQ(GFile::WriteToFile(h, "de", 2, &written), 0u);
  EXPECT_EQ(written, 2);
  EXPECT_EQ(GFile::CloseFile(h), 0u);
  EXPECT_EQ(readFile("log.txt"), "abcde");
}

// All three names lead to the same data, so the conflict has to be found by the file and not by
// its path. Mode 3 empties a file on opening, which means the refusal must come before anything is
// cut; the content at the end proves it.
TEST_F(GFileFsTest, FileBeingReadCannotBeReplacedThroughAnyName)
{
  writeFile("src.txt", "precious");
  fs::create_hard_link(native("src.txt"), native("hard.txt"));
  fs::create_symlink(native("src.txt"), native("soft.txt"));
  int err = 0;
  GSysFileHandle source = GFile::OpenFile(os2("src.txt"), &err, false, 0, 2, 0, nullptr);
  ASSERT_NE(source, 0u);
  for (const char* target : {"src.txt", "hard.txt", "soft.txt"}) {
    SCOPED_TRACE(target);
    EXPECT_EQ(GFile::OpenFile(os2(target), &err, true, 3, 2, 0, nullptr), 0u);
    EXPECT_EQ(err, ERROR_SHARING_VIOLATION);
  }
  EXPECT_EQ(GFile::CloseFile(source), 0u);
  EXPECT_EQ(readFile("src.txt"), "precious");
}

TEST_F(GFileFsTest, SizesAndSeeksAre64Bit)
{
  const long long big = 5LL * 1024 * 1024 * 1024;
  int err = 0;
  GSysFileHandle h = GFile::OpenFile(os2("sparse.bin"), &err, true, 3, 2, 0x01, nullptr);
  ASSERT_NE(h, 0u);
  GFile::SetFileSize(h, big);
  EXPECT_EQ(GFile::GetFileSize(h), big);
  // The last byte of the file lies at big - 1, so writing it leaves the size unchanged.
  EXPECT_EQ(GFile::SeekFromStart(h, big - 1), 0u);
  int written = 0;
  EXPECT_EQ(GFile::WriteToFile(h, "Z", 1, &written), 0u);
  EXPECT_EQ(GFile::GetFileSize(h), big);
  // Two back from the end and one forward leads to big - 1 again, where the Z was written.
  EXPECT_EQ(GFile::SeekFromEnd(h, -2), 0u);
  EXPECT_EQ(GFile::SeekFromCurrent(h, 1), 0u);
  char c = 0;
  int got = 0;
  EXPECT_EQ(GFile::ReadFromFile(h, &c, 1, &got), 0u);
  EXPECT_EQ(got, 1);
  EXPECT_EQ(c, 'Z');
  EXPECT_EQ(GFile::CloseFile(h), 0u);
  // The handle is closed by now. These two calls return no error code, so they report the failure
  // with an exception, unlike the reads, writes and seeks.
  EXPECT_THROW(GFile::GetFileSize(h), GIOException);
  EXPECT_THROW(GFile::SetFileSize(h, 1), GIOException);
}

TEST_F(GFileFsTest, MoveNeverReplacesTarget)
{
  writeFile("a", "first");
  writeFile("b", "second");
  // A plain rename on Linux replaces an existing file silently, so both contents are checked along
  // with the code.
  EXPECT_NE(GFile::MoveFile(os2("a"), os2("b")), 0u);
  EXPECT_EQ(readFile("a"), "first");
  EXPECT_EQ(readFile("b"), "second");

  EXPECT_EQ(GFile::MoveFile(os2("a"), os2("c")), 0u);
  EXPECT_FALSE(exists("a"));
  EXPECT_EQ(readFile("c"), "first");
}

TEST_F(GFileFsTest, MoveAcrossDrivesAnswers17)
{
  writeFile("a", "x");
  // The drive letters differ, and that alone decides: C:\A in the next line need not exist for the
  // same answer.
  EXPECT_EQ(GFile::MoveFile(os2("a"), "q:\\b"), static_cast<APIRET>(ERROR_NOT_SAME_DEVICE));
  EXPECT_EQ(GFile::MoveFile("C:\\A", "d:\\B"), static_cast<APIRET>(ERROR_NOT_SAME_DEVICE));
  EXPECT_NE(GFile::MoveFile(os2("a"), "C:\\tarvo-never-there\\b", true), 0u);
  // The lower-case letter has to count as the same drive, or the move would answer
  // ERROR_NOT_SAME_DEVICE.
  GString lower = os2("a");
  lower.setCharAt(0, 't');
  EXPECT_EQ(GFile::MoveFile(lower, os2("moved")), 0u);
  EXPECT_TRUE(exists("moved"));
}

TEST_F(GFileFsTest, AttributesReadAndSet)
{
  writeFile("f.txt", "x");
  int err = -1;
  // -1 marks the failure and err holds the reason. The result must be compared with -1 before its
  // bits are used, because -1 has all of them set.
  EXPECT_EQ(GFile::GetFileAttributes(os2("missing"), &err), -1);
  EXPECT_EQ(err, ERROR_FILE_NOT_FOUND);
  const int attributes = GFile::GetFileAttributes(os2("f.txt"), &err);
  ASSERT_NE(attributes, -1);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(attributes & FILE_READONLY, 0);
  EXPECT_EQ(GFile::SetFileAttributes(os2("f.txt"), attributes | FILE_READONLY), 0u);
  EXPECT_NE(GFile::GetFileAttributes(os2("f.txt")) & FILE_READONLY, 0);
  EXPECT_EQ(GFile::SetFileAttributes(os2("f.txt"), attributes), 0u);
  EXPECT_EQ(GFile::GetFileAttributes(os2("f.txt")) & FILE_READONLY, 0);
  makeDir("d");
  EXPECT_NE(GFile::GetFileAttributes(os2("d")) & FILE_DIRECTORY, 0);
  // An existing directory answers ERROR_ACCESS_DENIED, so a caller cannot tell from the code alone
  // that it is already there.
  EXPECT_EQ(GFile::CreateDirectory(os2("d")), static_cast<APIRET>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(GFile::CreateDirectory(os2("d\\e")), 0u);
  EXPECT_TRUE(fs::is_directory(native("d/e")));
}

TEST_F(GFileFsTest, ExistenceTests)
{
  writeFile("f.txt", "");
  writeFile(".hidden", "");
  makeDir("d");
  makeDir("empty");
  // A separator at the end suits ExistDirectory alone; the other two say no to d\. A pattern
  // counts as existing when an entry matches it, as *.txt does through f.txt. Hidden files are
  // found like others.
  struct Case {
    GString path;
    bool exist, file, dir;
  } cases[] = {
      {os2("f.txt"), true, true, false}, {os2(".hidden"), true, true, false},    {os2("d"), true, false, true},
      {os2("d\\"), false, false, true},  {os2("empty"), true, false, true},      {os2("none"), false, false, false},
      {os2("*.txt"), true, true, false}, {os2("f.txt\\x"), false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.cstring());
    EXPECT_EQ(GFile::Exist(c.path), c.exist);
    EXPECT_EQ(GFile::ExistFile(c.path), c.file);
    EXPECT_EQ(GFile::ExistDirectory(c.path), c.dir);
  }
  EXPECT_TRUE(GFile(os2("f.txt")).exist());
  // A root answers without asking the system, even for a drive that is not there.
  EXPECT_TRUE(GFile::ExistDirectory("Q:\\"));
  EXPECT_TRUE(GFile::ExistDirectory("q:/"));
  EXPECT_TRUE(GFile::ExistDirectory(os2("")));
}

TEST_F(GFileFsTest, RemoveFileAndDirectoryCheckTheKind)
{
  writeFile("f.txt", "");
  makeDir("DIR");
  // An entry of the wrong kind answers a code and stays, while a missing one throws, as the last
  // two lines show. Callers have to be ready for both.
  EXPECT_EQ(GFile::RemoveFile(os2("DIR")), static_cast<APIRET>(ERROR_FILE_NOT_FOUND));
  EXPECT_TRUE(exists("DIR"));
  EXPECT_EQ(GFile::RemoveDirectory(os2("f.txt")), static_cast<APIRET>(ERROR_FILE_NOT_FOUND));
  EXPECT_TRUE(exists("f.txt"));
  EXPECT_EQ(GFile::RemoveDirectory(os2("DIR\\")), 0u);
  EXPECT_FALSE(exists("DIR"));
  EXPECT_EQ(GFile(os2("f.txt")).removeFile(), 0u);
  EXPECT_FALSE(exists("f.txt"));
  EXPECT_THROW(GFile::RemoveFile(os2("f.txt")), GFileNotFoundException);
  EXPECT_THROW(GFile::RemoveDirectory(os2("DIR")), GFileNotFoundException);
}

TEST_F(GFileFsTest, RemovingALinkNeverTouchesItsTarget)
{
  writeFile("tree/keep/data.txt", "data");
  writeFile("tree/file.txt", "file");
  fs::create_directory_symlink(native("tree/keep"), native("dirlink"));
  fs::create_symlink(native("tree/file.txt"), native("filelink"));
  fs::create_symlink(native("tree/gone"), native("dangling"));

  // A link to a directory shows as a directory, and goes as a link.
  EXPECT_EQ(GFile::RemoveFile(os2("dirlink")), static_cast<APIRET>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(GFile::RemoveDirectory(os2("dirlink")), 0u);
  EXPECT_FALSE(exists("dirlink"));
  EXPECT_EQ(readFile("tree/keep/data.txt"), "data");

  EXPECT_EQ(GFile::RemoveFile(os2("filelink")), 0u);
  EXPECT_FALSE(exists("filelink"));
  EXPECT_EQ(readFile("tree/file.txt"), "file");

  // The target of this link was never made, so a check that follows the link would take the entry
  // for missing. The link itself must still be found and removed.
  EXPECT_EQ(GFile::RemoveFile(os2("dangling")), 0u);
  EXPECT_FALSE(exists("dangling"));
}

TEST_F(GFileFsTest, TrashDeletionIsDoneWhenItAnswers)
{
  // The old value is copied into a string, because setenv can make the pointer from getenv
  // invalid. XDG_DATA_HOME says where the Linux trash lies, so the test gets a trash of its own.
  const std::optional<std::string> savedXdg =
      std::getenv("XDG_DATA_HOME") ? std::optional<std::string>(std::getenv("XDG_DATA_HOME")) : std::nullopt;
  setenv("XDG_DATA_HOME", native("xdg").c_str(), 1);
  makeDir("xdg");
  writeFile("doomed.txt", "bye");
  makeDir("doomed-dir/sub");
  // The results are kept and checked after the variable is restored. A failing ASSERT_EQ returns
  // from the test at once and would otherwise leave the changed variable to the tests that follow.
  const APIRET fileRc = GFile::RemoveFile(os2("doomed.txt"), true);
  const APIRET dirRc = GFile::RemoveDirectory(os2("doomed-dir"), true);
  if (savedXdg)
    setenv("XDG_DATA_HOME", savedXdg->c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  ASSERT_EQ(fileRc, 0u);
  EXPECT_FALSE(exists("doomed.txt"));
  EXPECT_EQ(readFile("xdg/Trash/files/doomed.txt"), "bye");
  EXPECT_TRUE(exists("xdg/Trash/info/doomed.txt.trashinfo"));
  ASSERT_EQ(dirRc, 0u);
  EXPECT_TRUE(exists("xdg/Trash/files/doomed-dir/sub"));
}

TEST_F(GFileFsTest, TemporaryFileIsNewPrivateAndNamedByPrefix)
{
  makeDir("tmp");
  const GString made = GFile::CreateTemporaryFile("abcdefg", os2("tmp"));
  const GString prefix = os2("tmp\\abcd");
  ASSERT_TRUE(made.beginsWith(prefix));
  // The prefix is cut to four characters, then come four hexadecimal digits and .tmp, which keeps
  // the name in the 8.3 form.
  ASSERT_EQ(made.length(), prefix.length() + 4 + 4);
  EXPECT_TRUE(made.endsWith(".tmp"));
  for (int i = prefix.length(); i < prefix.length() + 4; i++)
    EXPECT_NE(std::string("0123456789abcdef").find(made.charAt(i)), std::string::npos) << made.cstring();
  const std::string name = made.substring(os2("tmp\\").length()).cstring();
  EXPECT_EQ(fs::file_size(native("tmp/" + name)), 0u);
  // Only the owner may read or write the file, and this is so from the moment the caller learns
  // its name.
  EXPECT_EQ(fs::status(native("tmp/" + name)).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  // Without a prefix all eight characters are free. The separator at the end of the directory must
  // not be doubled, or the length would be one more.
  const GString eight = GFile::CreateTemporaryFile("", os2("tmp\\"));
  EXPECT_EQ(eight.length(), os2("tmp\\").length() + 8 + 4);
  EXPECT_NE(eight, made);
}

TEST_F(GFileFsTest, TemporaryFileFailsFastWhereNoFileCanBeMade)
{
  try {
    // Another name cannot help when the directory is missing, so the system's code has to come
    // back in place of further attempts.
    GFile::CreateTemporaryFile("vorn", os2("missing"));
    FAIL() << "no exception";
  } catch (GIOException& e) {
    EXPECT_EQ(e.getErrorCode(), ERROR_PATH_NOT_FOUND);
  }
}

TEST_F(GFileFsTest, TemporaryFileGoesWhereTheProgramsEnvironmentSays)
{
  // Before any program object: the environment the process started with,
  // where the layer always sets TMP in OS/2 form, whatever Linux has.
  PSZ startTmp = nullptr;
  ASSERT_EQ(NO_ERROR, DosScanEnv("TMP", &startTmp));
  GString startDir = startTmp;
  GFile::AppendSlash(startDir);
  const GString atStart = GFile::CreateTemporaryFile("vorn");
  EXPECT_TRUE(atStart.beginsWith(startDir)) << atStart.cstring();
  EXPECT_TRUE(GFile::ExistFile(atStart)) << atStart.cstring();
  (void)GFile::RemoveFile(atStart);

  // With a program: its own copy, as SET commands change it.
  TestProgram program;
  makeDir("viaTmp");
  makeDir("viaTemp");
  // TMP goes before TEMP, and TEMP is used when TMP is not set. With neither, no directory is left
  // to choose and the call throws.
  const struct {
    const char* tmp;
    const char* temp;
    const char* dir;
  } cases[] = {{"viaTmp", "viaTemp", "viaTmp"}, {nullptr, "viaTemp", "viaTemp"}, {nullptr, nullptr, nullptr}};
  for (const auto& c : cases) {
    // NAME= with nothing behind it takes the variable away, so the last case runs with neither of
    // them.
    program.setEnvironmentVar(GString("TMP=") + (c.tmp != nullptr ? os2(c.tmp) : GString::Empty));
    program.setEnvironmentVar(GString("TEMP=") + (c.temp != nullptr ? os2(c.temp) : GString::Empty));
    if (c.dir == nullptr) {
      try {
        GFile::CreateTemporaryFile("vorn");
        ADD_FAILURE() << "no exception";
      } catch (GIOException& e) {
        EXPECT_STREQ(e.getMessage(), "Could not create temporary file. Environment variable TMP or TEMP is not set.");
        // The code is 0 because the failure is a missing setting and not an error from a system
        // call.
        EXPECT_EQ(e.getErrorCode(), 0);
      }
      continue;
    }
    const GString made = GFile::CreateTemporaryFile("vorn");
    EXPECT_TRUE(made.beginsWith(os2(c.dir) + "\\vorn")) << made.cstring();
    EXPECT_TRUE(GFile::ExistFile(made)) << made.cstring();
  }
}

TEST_F(GFileFsTest, SameContentComparesEveryByte)
{
  writeFile("e1", "");
  writeFile("e2", "");
  // The difference comes after 4096 equal bytes, so comparing the sizes or only the first 4 KiB
  // would take a and b for the same.
  const std::string body(4096, 'k');
  writeFile("a", body + "1");
  writeFile("b", body + "2");
  writeFile("c", body + "1");
  writeFile("short", body);
  EXPECT_TRUE(GFile::IsSameContent(os2("e1"), os2("e2")));
  EXPECT_FALSE(GFile::IsSameContent(os2("a"), os2("b")));
  EXPECT_TRUE(GFile::IsSameContent(GFile(os2("a")), GFile(os2("c"))));
  EXPECT_FALSE(GFile::IsSameContent(os2("a"), os2("short")));
  EXPECT_THROW(GFile::IsSameContent(os2("a"), os2("missing")), GFileNotFoundException);
}

TEST_F(GFileFsTest, CurrentDirectoryIsCachedPerDrive)
{
  makeDir("Sub/Deeper");
  // Drives count from A as 1, and 0 asks for the current drive, as used below.
  const int t = Letter - 'A' + 1;
  EXPECT_STREQ(GFile::GetCurrentDir(t), os2(""));
  EXPECT_EQ(GFile::SetCurrentDir(os2("Sub\\Deeper")), 0u);
  // SetCurrentDir changes the current drive as well, not just the directory on it.
  EXPECT_EQ(GFile::GetCurrentDriveNum(), t);
  EXPECT_STREQ(GFile::GetCurrentDir(0), os2("Sub\\Deeper"));
  EXPECT_STREQ(GFile::GetCurrentDir(t), os2("Sub\\Deeper"));

  // A failed change keeps the cache in step with the system.
  EXPECT_EQ(GFile::SetCurrentDir(os2("nowhere")), static_cast<APIRET>(ERROR_PATH_NOT_FOUND));
  EXPECT_STREQ(GFile::GetCurrentDir(t), os2("Sub\\Deeper"));

  // A change made by other means is not seen.
  EXPECT_EQ(DosSetCurrentDir(os2("Sub").cstring()), 0u);
  EXPECT_STREQ(GFile::GetCurrentDir(t), os2("Sub\\Deeper"));

  // Going through GFile again brings the cache back in step with the system after the direct call
  // above.
  EXPECT_EQ(GFile::SetCurrentDir(os2("")), 0u);
  EXPECT_STREQ(GFile::GetCurrentDir(t), os2(""));
  // Leaves the test drive, so that the process does not go on with it as its current drive.
  EXPECT_EQ(GFile::SetCurrentDir("C:\\"), 0u);
  EXPECT_EQ(GFile::GetCurrentDriveNum(), 3);
}

TEST(GFileTest, CurrentDirRejectsBadDriveNumbers)
{
  // The numbers just outside the range: 26 is Z, so 27 has no letter, and 0 already means the
  // current drive, which leaves -1 below it.
  for (int drive : {27, -1}) {
    try {
      GFile::GetCurrentDir(drive);
      FAIL() << drive;
    } catch (GIllegalArgumentException& e) {
      EXPECT_STREQ(e.getMessage(), GString("drive=") + drive);
    }
  }
}

TEST(GFileTest, FailedDriveQueryThrowsAnIOExceptionWithTheCode)
{
  // Q: is no drive in the tests, so the system's query of it fails.
  ASSERT_EQ(LxMapDrive('Q', ""), 0u);
  try {
    GFile::GetCurrentDir('Q' - 'A' + 1);
    FAIL();
  } catch (GFile::DriveQueryException& e) {
    EXPECT_EQ(e.getErrorCode(), ERROR_INVALID_DRIVE);
    // Handlers written for GIOException must catch this type too, so the test checks the base
    // class at run time.
    EXPECT_NE(dynamic_cast<GIOException*>(&e), nullptr);
  }
  // The same missing drive comes back as a code here, where GetCurrentDir throws.
  EXPECT_EQ(GFile::SetCurrentDir("Q:\\"), static_cast<APIRET>(ERROR_INVALID_DRIVE));
}

TEST_F(GFileFsTest, LinuxFileSystemsAreCaseSensitive)
{
  EXPECT_TRUE(GFile::IsCaseSensitiveFileSystem(os2("")));
}

// A Linux path keeps naming the same file after the current drive moves.
TEST_F(GFileFsTest, AUserPathFromLinuxKeepsItsFileAcrossDriveChanges)
{
  std::ofstream(native("given.ini")) << "x";
  const GString linuxPath(native("given.ini").c_str());
  // Drive 3 is C:, so the first conversion runs with another current drive than the second. The
  // result has to name its drive in full, since a path without the letter would be looked up on
  // whichever drive is current.
  ASSERT_EQ(NO_ERROR, DosSetDefaultDisk(3));
  EXPECT_EQ(os2("given.ini"), GFile::FromUserPath(linuxPath));
  ASSERT_EQ(NO_ERROR, DosSetDefaultDisk(Letter - 'A' + 1));
  EXPECT_EQ(os2("given.ini"), GFile::FromUserPath(linuxPath));
  EXPECT_TRUE(GFile::ExistFile(GFile::FromUserPath(linuxPath)));
  // Paths in OS/2 form, relative ones and nothing stay as they are.
  for (const char* kept : {"C:\\x\\y.ini", "\\root.ini", "rel\\a.ini", ""})
    EXPECT_EQ(GString(kept), GFile::FromUserPath(kept)) << kept;
}
