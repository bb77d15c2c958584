/*
 * Checks how GFile::List collects the entries that match a pattern: which ones the flags let
 * through, what an item reports, and which code fill answers. The tests on the fixture build
 * entries on the test drive, call fill and then read the items by index; the last test builds an
 * item directly. The order of the entries is not checked, which is why names are compared as sets.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "quor/exceptions/GArrayIndexOutOfBoundsException.h"
#include "quor/vfs/GFile.h"
#include "support/LibraryDrives.h"

namespace fs = std::filesystem;

namespace {

// Equal names fall together in the set, so its size matches getCount only if no entry came twice.
std::set<std::string> NamesOf(const GFile::List& list)
{
  std::set<std::string> names;
  for (int i = 0; i < list.getCount(); i++)
    names.insert(list.getItem(i).getName().cstring());
  return names;
}

}  // namespace

class GFileListTest : public support::LibraryTestDrive
{};

// An empty directory still has the entries . and .., which the list leaves out. The pattern has
// matched something, so the answer is 0 and not the code for no match.
TEST_F(GFileListTest, DirectoryWithOnlyDotsIsEmpty)
{
  makeDir("empty");
  GFile::List list;
  EXPECT_EQ(list.fill(os2("empty\\*.*"), true, true, true, true), 0u);
  EXPECT_EQ(list.getCount(), 0);
}

TEST_F(GFileListTest, PatternMatchingNothingAnswersTheSystemsCode)
{
  writeFile("a.txt", "");
  GFile::List list;
  ASSERT_EQ(list.fill(os2("*.*"), true, true, true, true), 0u);
  ASSERT_EQ(list.getCount(), 1);
  // A refill replaces the content.
  const APIRET rc = list.fill(os2("*.none"), true, true, true, true);
  EXPECT_TRUE(rc == ERROR_NO_MORE_FILES || rc == ERROR_FILE_NOT_FOUND) << rc;
  EXPECT_EQ(list.getCount(), 0);
  EXPECT_EQ(list.fill(os2("missing\\*.*"), true, true, true, true), static_cast<APIRET>(ERROR_PATH_NOT_FOUND));
}

TEST_F(GFileListTest, EveryEntryArrivesAcrossSeveralCalls)
{
  // Both the count and the number of different names are compared, so an entry lost or repeated
  // between two calls to the system would show.
  for (int count : {100, 250}) {
    SCOPED_TRACE(count);
    const std::string dir = "many" + std::to_string(count);
    for (int i = 0; i < count; i++)
      writeFile(dir + "/f" + std::to_string(i), "");
    GFile::List list;
    EXPECT_EQ(list.fill(os2(dir + "\\*.*"), true, true, true, true), 0u);
    EXPECT_EQ(list.getCount(), count);
    EXPECT_EQ(NamesOf(list).size(), static_cast<size_t>(count));
  }
}

TEST_F(GFileListTest, KindAndHiddenFlagsFilter)
{
  writeFile("file.txt", "abc");
  // A leading dot is the Linux mark for a hidden entry, and it counts as the hidden flag here.
  writeFile(".hidden.txt", "");
  makeDir("dir");
  makeDir(".hiddendir");
  // The hidden flag widens the kinds asked for and selects nothing by itself: with files and
  // directories both off, the list stays empty and fill still answers 0.
  struct Case {
    bool files, dirs, hidden;
    std::set<std::string> expected;
  } cases[] = {
      {true, false, false, {"file.txt"}}, {true, false, true, {"file.txt", ".hidden.txt"}},
      {false, true, false, {"dir"}},      {false, true, true, {"dir", ".hiddendir"}},
      {false, false, true, {}},           {true, true, true, {"file.txt", ".hidden.txt", "dir", ".hiddendir"}},
  };
  for (const Case& c : cases) {
    GFile::List list;
    EXPECT_EQ(list.fill(os2("*"), c.files, c.dirs, c.hidden, true), 0u);
    EXPECT_EQ(NamesOf(list), c.expected) << c.files << c.dirs << c.hidden;
  }
  GFile::List list;
  ASSERT_EQ(list.fill(os2("file.txt"), true, true, true, true), 0u);
  ASSERT_EQ(list.getCount(), 1);
  EXPECT_EQ(list.getItem(0).getSize(), 3u);
  EXPECT_FALSE(list.getItem(0).isDirectory());
  EXPECT_THROW(list.getItem(1), GArrayIndexOutOfBoundsException);
  EXPECT_THROW(list.getItem(-1), GArrayIndexOutOfBoundsException);
}

TEST_F(GFileListTest, SizesAre64BitAtTheLongLevel)
{
  const unsigned long long big = 5ULL * 1024 * 1024 * 1024;
  writeFile("big.bin", "");
  fs::resize_file(native("big.bin"), big);
  GFile::List list;
  ASSERT_EQ(list.fill(os2("big.bin"), true, false, false, false), 0u);
  ASSERT_EQ(list.getCount(), 1);
  EXPECT_EQ(list.getItem(0).getSize(), big);

  // The old level has 32 bits for a size; the upper half stays 0.
  ASSERT_EQ(list.fill(os2("big.bin"), true, false, false, false, FIL_STANDARD), 0u);
  ASSERT_EQ(list.getCount(), 1);
  // The file has 5 GiB, so its true size cannot be reported here. The test asks only that the
  // value stays within 32 bits and the entry is listed.
  EXPECT_LE(list.getItem(0).getSize(), 0xFFFFFFFFull);
  EXPECT_EQ(list.getItem(0).getName(), "big.bin");
}

TEST_F(GFileListTest, LinkedDirectoryIsMarkedSoWalksStopThere)
{
  writeFile("outside/secret.txt", "x");
  makeDir("tree");
  fs::create_directory_symlink(native("outside"), native("tree/link"));
  GFile::List list;
  ASSERT_EQ(list.fill(os2("tree\\*"), true, true, true, true), 0u);
  ASSERT_EQ(list.getCount(), 1);
  const GFile::List::Item& item = list.getItem(0);
  // Both marks are set together. A walk that goes by isDirectory alone would follow the link out
  // of the tree.
  EXPECT_TRUE(item.isDirectory());
  EXPECT_TRUE(item.isLink());
  // Removing the tree's entry removes the link and leaves what it points to.
  EXPECT_EQ(GFile::RemoveDirectory(os2("tree\\") + item.getName()), 0u);
  EXPECT_EQ(readFile("outside/secret.txt"), "x");
}

TEST(GFileListItemTest, SizesJoinTheirHalves)
{
  GFile::List::Item item("x", FILE_DIRECTORY | FILE_LINK, 1, 2, 3, 4);
  // The lower half comes first in each pair: 1 and 2 give 2 * 4294967296 + 1 = 8589934593, and 3
  // and 4 give 17179869187.
  EXPECT_EQ(item.getSize(), (2ULL << 32) | 1);
  EXPECT_EQ(item.getAllocatedSize(), (4ULL << 32) | 3);
  EXPECT_TRUE(item.isDirectory());
  EXPECT_TRUE(item.isLink());
  EXPECT_EQ(item.getAttributes(), FILE_DIRECTORY | FILE_LINK);
}
