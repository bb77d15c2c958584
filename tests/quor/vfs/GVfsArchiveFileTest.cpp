/*
 * Checks how GVfsArchiveFile turns a flat table of entry paths into directories that can be
 * searched, entered and filtered, using an archive class that needs no real archive format. A test
 * hands TestArchive a list of names; the first search makes the base class call loadItems, which
 * fills the inherited item table, and later searches read that table without loading again. The
 * table and the current directory are shared by the calls of one test, so a test that enters a
 * directory must search first. V:\a.arc has to exist before an archive object is constructed.
 */
#include "quor/vfs/GVfsArchiveFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VfsListing.h"
#include "support/LibraryDrives.h"
#include "quor/exceptions/GFileNotFoundException.h"
#include "quor/exceptions/GIllegalStateException.h"

namespace {

// An archive whose entries are given by the test: each name with its size
// and the day of month of its time stamps.
class TestArchive : public GVfsArchiveFile
{
public:
  struct EntrySpec {
    std::string name;
    unsigned long long size;
    int day;
  };

  std::vector<EntrySpec> entrySpecs;
  int loadCount = 0;
  bool failLoading = false;

  TestArchive(const GString& path, std::vector<EntrySpec> entries)
      : GVfsArchiveFile(path), entrySpecs(std::move(entries))
  {}

  virtual void loadItems(bool* cancel, int* counter) override
  {
    (void)cancel;
    loadCount++;
    for (const EntrySpec& s : entrySpecs) {
      Item* item = new Item();
      item->path = GFile(s.name.c_str());
      item->attributes = s.name.back() == '/' ? FILE_DIRECTORY : FILE_ARCHIVED;
      item->size = s.size;
      item->allocatedSize = s.size / 2;
      for (GTimeStamp* t : {&item->timeCreate, &item->timeWrite, &item->timeAccess}) {
        t->getDate().set(2001, 1, s.day);
        t->setTime(12, 0, 0, 0);
      }
      // When put answers false the item has not been taken over and still belongs to this loop;
      // deleting it after a successful put would leave a dangling pointer in the table.
      if (!items.put(s.name.c_str(), item))
        delete item;
      if (counter != nullptr)
        (*counter)++;
      // A failure halfway keeps the entries read before it.
      if (failLoading)
        gthrow_(GIllegalStateException("reading failed"));
    }
  }

  virtual const GString& getFileSystemName() override
  {
    static const GString name("TEST");
    return name;
  }
  virtual bool isSlash(char c) const override { return c == '/' || c == '\\'; }
  virtual File* preparePhysicalFile(const GString&, WorkStatus&, const GString&) override { return nullptr; }
  virtual GString& appendSlash(GString& path) const override
  {
    if (!path.isEmpty() && !isSlash(path.lastChar()))
      path += '/';
    return path;
  }
  virtual bool supportsChangeFileNameCase() override { return false; }
  virtual bool supportsCreateDirectory() override { return false; }
  virtual bool supportsDelete() override { return false; }
  virtual bool isFileNameCasePreserving() override { return true; }
  virtual bool isFileNameCaseSensitive() override { return true; }
};

class GVfsArchiveFileTest : public support::VfsTestDrive
{
protected:
  GString archivePath;

  void SetUp() override
  {
    VfsTestDrive::SetUp();
    writeFile("a.arc", "archive");
    archivePath = "V:\\a.arc";
  }
};

TEST_F(GVfsArchiveFileTest, ListsFilesAndDirectoriesMadeOfLongerPaths)
{
  TestArchive arc(archivePath, {{"a.txt", 10, 1}, {"docs/guide/b.txt", 20, 2}, {"docs/c.txt", 30, 3}});
  // No entry names "docs" itself; it is derived from the paths below it, with size 0 and
  // attributes 0x30, FILE_DIRECTORY 0x10 plus FILE_ARCHIVED 0x20. The two files below it yield one
  // line.
  EXPECT_EQ((std::vector<Listed>{{"..", 0x10, 0, 0}, {"a.txt", 0x20, 10, 5}, {"docs", 0x30, 0, 0}}), ListDir(arc));
  EXPECT_EQ((std::vector<Listed>{{"..", 0x10, 0, 0}, {"c.txt", 0x20, 30, 15}, {"guide", 0x30, 0, 0}}),
            ListDir(arc, "docs/"));
  EXPECT_EQ((std::vector<Listed>{{"..", 0x10, 0, 0}, {"b.txt", 0x20, 20, 10}}), ListDir(arc, "docs/guide/"));
}

TEST_F(GVfsArchiveFileTest, UpDirCarriesTheArchiveTimeAndOrdinalsCount)
{
  TestArchive arc(archivePath, {{"a.txt", 1, 1}, {"b.txt", 1, 2}});
  GFileItem item;
  const int h = arc.findFirst(item);
  EXPECT_EQ(GString(".."), item.getFileName());
  EXPECT_EQ(arc.getArchiveItem().timeWrite, item.timeWrite);
  EXPECT_EQ(0, item.ordinal);
  ASSERT_TRUE(arc.findNext(h, item));
  EXPECT_EQ(1, item.ordinal);
  ASSERT_TRUE(arc.findNext(h, item));
  EXPECT_EQ(2, item.ordinal);
  EXPECT_EQ(2, item.timeWrite.getDay());
  EXPECT_FALSE(arc.findNext(h, item));
  EXPECT_FALSE(arc.findNext(h, item));
  arc.findClose(h);
}

TEST_F(GVfsArchiveFileTest, StoredDirectoryEntryIsListedOnceWithItsOwnTime)
{
  TestArchive arc(archivePath, {{"docs/", 0, 7}, {"docs/c.txt", 5, 9}, {"docs/d.txt", 5, 9}});
  GFileItem item;
  const int h = arc.findFirst(item);
  ASSERT_TRUE(arc.findNext(h, item));
  EXPECT_EQ(GString("docs"), item.getFileName());
  // loadItems stored this entry with FILE_DIRECTORY alone, yet it lists as 0x30 like a derived
  // directory. Its day is 7, from its own entry, and not 9 from the files in it.
  EXPECT_EQ(0x30, item.attributes);
  EXPECT_EQ(7, item.timeWrite.getDay());
  EXPECT_FALSE(arc.findNext(h, item));
  arc.findClose(h);
  // The directory's own entry is not listed inside it.
  EXPECT_EQ((std::vector<std::string>{"..", "c.txt", "d.txt"}), ListNames(arc, "docs/"));
}

TEST_F(GVfsArchiveFileTest, NeighbourFileIsNotPartOfTheDirectory)
{
  // '.' (0x2E) sorts directly before '/' (0x2F) and 'y' after it, so in byte order docs.txt and
  // docsy/y.txt are the neighbours of docs/x.txt. Comparing with "docs" without the slash would
  // take in all three.
  TestArchive arc(archivePath, {{"docs.txt", 1, 1}, {"docs/x.txt", 1, 1}, {"docsy/y.txt", 1, 1}});
  EXPECT_EQ((std::vector<std::string>{"..", "x.txt"}), ListNames(arc, "docs/"));
  EXPECT_EQ((std::vector<std::string>{"..", "docs.txt", "docs", "docsy"}), ListNames(arc));
}

TEST_F(GVfsArchiveFileTest, DirectoryNamesKeepTheirExtension)
{
  TestArchive arc(archivePath, {{"v1.2/readme", 1, 1}});
  GFileItem item;
  const int h = arc.findFirst(item);
  ASSERT_TRUE(arc.findNext(h, item));
  EXPECT_EQ(GString("v1"), item.getName());
  EXPECT_EQ(GString(".2"), item.getExtension());
  arc.findClose(h);
}

TEST_F(GVfsArchiveFileTest, HandlesAreTheSmallestFreeNumbers)
{
  TestArchive arc(archivePath, {{"a", 1, 1}});
  GFileItem item;
  EXPECT_EQ(1, arc.findFirst(item));
  EXPECT_EQ(2, arc.findFirst(item));
  // With 1 and 2 open, closing 1 frees it for the next search; the one after that gets 3 because 2
  // is still in use. Closing 0 or the unknown 99 is tolerated, and searching on with 99 answers
  // false.
  arc.findClose(1);
  EXPECT_EQ(1, arc.findFirst(item));
  EXPECT_EQ(3, arc.findFirst(item));
  arc.findClose(0);
  arc.findClose(99);
  EXPECT_FALSE(arc.findNext(99, item));
  EXPECT_EQ(1, arc.loadCount);
}

TEST_F(GVfsArchiveFileTest, CurrentDirectoryMovesOnlyIntoDirectoriesThatHoldEntries)
{
  TestArchive arc(archivePath, {{"docs/c.txt", 1, 1}, {"docs/guide/b.txt", 1, 1}});
  // Before the first search nothing is known but the root.
  EXPECT_EQ(ERROR_PATH_NOT_FOUND, arc.setCurrentDirectory("docs"));
  ListDir(arc);

  EXPECT_EQ(GString(""), arc.getCurrentDirectory(false));
  EXPECT_EQ(GString(""), arc.getCurrentDirectory(true));
  EXPECT_TRUE(arc.isCurrentDirectoryTheRoot());
  EXPECT_EQ(0, arc.setCurrentDirectory("docs"));
  // Inside an archive the path carries its closing slash whichever flag is passed, while the root
  // stays the empty string.
  EXPECT_EQ(GString("docs/"), arc.getCurrentDirectory(false));
  EXPECT_EQ(GString("docs/"), arc.getCurrentDirectory(true));
  EXPECT_FALSE(arc.isCurrentDirectoryTheRoot());
  EXPECT_EQ((std::vector<std::string>{"..", "c.txt", "guide"}), ListNames(arc));
  EXPECT_EQ(0, arc.setCurrentDirectory("docs/guide/"));
  EXPECT_EQ(GString("docs/guide/"), arc.getCurrentDirectory(false));

  // "doc" is the beginning of "docs/" but no directory of its own. A refused change leaves the
  // earlier directory in place.
  EXPECT_EQ(ERROR_PATH_NOT_FOUND, arc.setCurrentDirectory("doc"));
  EXPECT_EQ(ERROR_PATH_NOT_FOUND, arc.setCurrentDirectory("zzz"));
  EXPECT_EQ(GString("docs/guide/"), arc.getCurrentDirectory(false));
  EXPECT_EQ(0, arc.setCurrentDirectory("docs/"));
  EXPECT_EQ(0, arc.setCurrentDirectory(""));
  EXPECT_TRUE(arc.isCurrentDirectoryTheRoot());
  EXPECT_EQ(GString(""), arc.getRootDir());
}

TEST_F(GVfsArchiveFileTest, FailedReadingIsNotRepeatedAndKeepsWhatWasRead)
{
  TestArchive arc(archivePath, {{"a.txt", 1, 1}, {"b.txt", 1, 1}});
  arc.failLoading = true;
  GFileItem item;
  EXPECT_THROW(arc.findFirst(item), GIllegalStateException);
  // b.txt is missing since the exception left loadItems after a.txt. loadCount stays 1, so this
  // second search worked on the partly filled table.
  EXPECT_EQ((std::vector<std::string>{"..", "a.txt"}), ListNames(arc));
  EXPECT_EQ(1, arc.loadCount);
}

TEST_F(GVfsArchiveFileTest, NamesTheArchiveItLivesIn)
{
  TestArchive arc(archivePath, {});
  EXPECT_EQ(GString("V:\\a.arc"), arc.getPhysicalSelfName());
  EXPECT_EQ(GString("a.arc"), arc.getLogicalSelfName());
  EXPECT_TRUE(arc.needsPhysicalFilePreparation());
  EXPECT_TRUE(arc.findFirstMightTakeLongTime());
  EXPECT_THROW(TestArchive("V:\\missing.arc", {}), GFileNotFoundException);
}

TEST_F(GVfsArchiveFileTest, IsDirectoryEmptyLooksPastTheUpDir)
{
  TestArchive arc(archivePath, {{"docs/", 0, 1}, {"full/x", 1, 1}});
  bool flag = true;
  EXPECT_TRUE(arc.isDirectoryEmpty("docs/", &flag));
  EXPECT_FALSE(flag);
  EXPECT_FALSE(arc.isDirectoryEmpty("full/"));
  EXPECT_FALSE(arc.isDirectoryEmpty(""));
}

}  // namespace

namespace {

TEST_F(GVfsArchiveFileTest, FillListMatchesOneDirectoryOfTheArchive)
{
  // The four flags of fillList ask for files, directories, hidden and system items in that order.
  // b.TXT fails the pattern because this archive's names are case-sensitive; c.bin and sub fail it
  // too.
  TestArchive arc(archivePath,
                  {{"docs/a.txt", 1, 1}, {"docs/b.TXT", 2, 1}, {"docs/c.bin", 3, 1}, {"docs/sub/x", 1, 1}});
  GFile::List list;
  arc.fillList(list, "docs/*.txt", true, true, false, false);
  ASSERT_EQ(1, list.getCount());
  EXPECT_EQ(GString("a.txt"), list.getItem(0).getName());
  // Reusing the list shows that fillList replaces its contents: a count of 1 leaves no room for
  // the earlier a.txt, nor for "..".
  arc.fillList(list, "docs/*", false, true, false, false);
  ASSERT_EQ(1, list.getCount());
  EXPECT_EQ(GString("sub"), list.getItem(0).getName());
  EXPECT_TRUE(list.getItem(0).isDirectory());
}

}  // namespace
