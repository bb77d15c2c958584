/*
 * Checks the file item record: how it is filled from a path, an open handle or a find buffer, how
 * it carries a time and attributes over to another file, and how its flag and name tests decide.
 * The tests on the fixture use real files on a test drive, while those under GFileItemPlainTest
 * work in memory. Errors arrive in two ways: building an item from a missing path throws, whereas
 * the query and set calls answer a return code.
 */
#include "quor/vfs/GFileItem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "quor/exceptions/GFileNotFoundException.h"
#include "support/LibraryDrives.h"

namespace fs = std::filesystem;

class GFileItemTest : public support::LibraryTestDrive
{};

// The path serves to find the entry, but the item holds the entry's name alone. So the directory
// path is empty and the full path is just Readme.TXT.
TEST_F(GFileItemTest, ItemFromPathHoldsTheStoredName)
{
  writeFile("Dir/Readme.TXT", "hello");
  GFileItem item(os2("Dir\\Readme.TXT"));
  EXPECT_STREQ(item.getName(), "Readme");
  EXPECT_STREQ(item.getExtension(), ".TXT");
  EXPECT_STREQ(item.getFileName(), "Readme.TXT");
  EXPECT_STREQ(item.getDirectoryPath(), "");
  EXPECT_STREQ(item.getFullPath(), "Readme.TXT");
  EXPECT_EQ(item.size, 5u);
  EXPECT_FALSE(item.isDirectory());
  EXPECT_EQ(item.ordinal, 0);

  GFileItem dir(os2("Dir"));
  EXPECT_TRUE(dir.isDirectory());
}

TEST_F(GFileItemTest, MissingPathThrowsWithThePath)
{
  try {
    GFileItem item(os2("nothing.here"));
    FAIL();
  } catch (GFileNotFoundException& e) {
    EXPECT_STREQ(e.getMessage(), os2("nothing.here"));
  }
}

TEST_F(GFileItemTest, LargeFileKeepsItsFullSize)
{
  // 5 GiB is 5368709120; cut to 32 bits it would read 1073741824, so a lost upper half shows up
  // both by path and by handle.
  const unsigned long long big = 5ULL * 1024 * 1024 * 1024;
  writeFile("big.bin", "");
  fs::resize_file(native("big.bin"), big);
  EXPECT_EQ(GFileItem(os2("big.bin")).size, big);

  int err = 0;
  GSysFileHandle h = GFile::OpenFile(os2("big.bin"), &err, false, 0, 0, 0, nullptr);
  ASSERT_NE(h, 0u);
  GFileItem item;
  EXPECT_EQ(item.queryFileInfo(h), 0u);
  EXPECT_EQ(item.size, big);
  EXPECT_EQ(GFile::CloseFile(h), 0u);
}

TEST_F(GFileItemTest, InformationTravelsFromOneFileToAnother)
{
  writeFile("src", "s");
  writeFile("dst", "d");
  // Only src gets the execute bit here, so dst can have it in the end only through setFileInfo.
  fs::permissions(native("src"), fs::perms::owner_exec, fs::perm_options::add);
  int err = 0;
  GSysFileHandle src = GFile::OpenFile(os2("src"), &err, false, 0, 0, 0, nullptr);
  GSysFileHandle dst = GFile::OpenFile(os2("dst"), &err, true, 0, 0, 0, nullptr);
  ASSERT_NE(src, 0u);
  ASSERT_NE(dst, 0u);
  GFileItem item;
  ASSERT_EQ(item.queryFileInfo(src), 0u);
  EXPECT_TRUE(item.isExecutable());
  // The second is even, as OS/2 file times count in steps of two seconds.
  item.timeWrite = GTimeStamp(GDate(2001, 2, 3), GTime(4, 5, 6, 0));
  EXPECT_EQ(item.setFileInfo(dst), 0u);
  EXPECT_EQ(GFile::CloseFile(src), 0u);
  EXPECT_EQ(GFile::CloseFile(dst), 0u);

  GFileItem copy(os2("dst"));
  EXPECT_EQ(copy.timeWrite, item.timeWrite);
  EXPECT_TRUE(copy.isExecutable());

  item.timeWrite = GTimeStamp(GDate(1999, 12, 31), GTime(23, 58, 0, 0));
  EXPECT_EQ(item.setPathInfo(os2("dst")), 0u);
  EXPECT_EQ(GFileItem(os2("dst")).timeWrite, item.timeWrite);

  GFileItem stale;
  // dst was closed above, so the query has to fail, and the size must stay at its initial 0.
  EXPECT_NE(stale.queryFileInfo(dst), 0u);
  EXPECT_EQ(stale.size, 0u);
}

TEST_F(GFileItemTest, SetPathInfoOnAMissingFileAnswersTheSystemsCode)
{
  GFileItem item;
  const APIRET rc = item.setPathInfo(os2("none"));
  // Either code will do when the last part of the path is missing. With a missing directory in
  // front of it, as below, it has to be ERROR_PATH_NOT_FOUND.
  EXPECT_TRUE(rc == ERROR_FILE_NOT_FOUND || rc == ERROR_PATH_NOT_FOUND) << rc;
  EXPECT_EQ(item.setPathInfo(os2("no\\such\\dir")), static_cast<APIRET>(ERROR_PATH_NOT_FOUND));
}

TEST(GFileItemPlainTest, ZipAndProgramNamesIgnoreCase)
{
  // The end of the path decides: x.zip.bak and x.zipx both contain .zip and are still no zip
  // files.
  struct Case {
    const char* path;
    bool zip;
  } zips[] = {{"x.ZIP", true}, {"x.zip", true}, {"C:\\a\\b.Zip", true}, {"x.zip.bak", false}, {"x.zipx", false}};
  for (const auto& c : zips)
    EXPECT_EQ(GFileItem::IsZipFilePath(c.path), c.zip) << c.path;

  // A known extension or FILE_EXEC makes a program, but FILE_DIRECTORY overrules the latter. The
  // extension has to match as a whole, so run.cmdx fails.
  struct ProgramCase {
    const char* fileName;
    int attributes;
    bool program;
  } programs[] = {{"RUN.CMD", 0, true},
                  {"run.cmdx", 0, false},
                  {"a.Exe", 0, true},
                  {"b.bat", 0, true},
                  {"c.com", 0, true},
                  {"tool", FILE_EXEC, true},
                  {"dir", FILE_EXEC | FILE_DIRECTORY, false},
                  {"notes", 0, false}};
  for (const auto& c : programs) {
    GFileItem item;
    item.path.setFileName(c.fileName);
    item.attributes = c.attributes;
    EXPECT_EQ(item.isProgramFile(), c.program) << c.fileName;
  }
}

TEST(GFileItemPlainTest, AttributeSettersChangeOnlyTheirBit)
{
  GFileItem item;
  item.setReadOnly(true);
  item.setHidden(true);
  item.setSystem(true);
  item.setDirectory(true);
  item.setArchive(true);
  // Read-only 0x01, hidden 0x02, system 0x04, directory 0x10 and archive 0x20 add up to 0x37.
  // Without hidden, 0x35 remains.
  EXPECT_EQ(item.attributes, 0x37);
  item.setHidden(false);
  EXPECT_EQ(item.attributes, 0x35);
  EXPECT_TRUE(item.isReadOnly());
  EXPECT_FALSE(item.isHidden());
  EXPECT_TRUE(item.isSystem());
  EXPECT_TRUE(item.isDirectory());
  EXPECT_TRUE(item.isArchive());
}

TEST(GFileItemPlainTest, ClearLeavesNoDateUnlikeTheDefault)
{
  GFileItem fresh;
  EXPECT_NE(fresh.timeWrite.getYear(), 0);
  fresh.path = GString("C:\\x\\y.z");
  fresh.size = 7;
  EXPECT_STREQ(fresh.getDirectoryPath(), "C:\\x\\");
  // The copy is taken before clear, so its unchanged path and size below show that clearing one
  // item leaves the other alone.
  GFileItem copy(fresh);
  fresh.clear();
  EXPECT_EQ(fresh.timeWrite.getYear(), 0);
  EXPECT_EQ(fresh.size, 0u);
  EXPECT_STREQ(fresh.getFullPath(), "");
  EXPECT_STREQ(copy.getFullPath(), "C:\\x\\y.z");
  EXPECT_EQ(copy.size, 7u);
}

TEST(GFileItemPlainTest, FindBufferFillsEveryField)
{
  FILEFINDBUF3 buffer{};
  buffer.attrFile = FILE_ARCHIVED;
  // With all 32 bits set, a size widened by way of a signed int would not come out as 4294967295.
  buffer.cbFile = 0xFFFFFFFF;
  buffer.cbFileAlloc = 4096;
  // The year field counts from 1980, so 20 stands for 2000.
  buffer.fdateLastWrite.year = 20;
  buffer.fdateLastWrite.month = 5;
  buffer.fdateLastWrite.day = 6;
  buffer.cchName = 5;
  // Six bytes include the closing zero, whereas cchName counts the five characters alone.
  std::memcpy(buffer.achName, "a.txt", 6);
  GFileItem item;
  item.ordinal = 4;
  item.setFromFindBuffer(buffer);
  EXPECT_EQ(item.ordinal, 0);
  EXPECT_EQ(item.size, 0xFFFFFFFFull);
  EXPECT_EQ(item.allocatedSize, 4096u);
  EXPECT_EQ(item.timeWrite.getYear(), 2000);
  EXPECT_EQ(item.timeWrite.getMonth(), 5);
  EXPECT_STREQ(item.getFileName(), "a.txt");
  EXPECT_TRUE(item.isArchive());
}
