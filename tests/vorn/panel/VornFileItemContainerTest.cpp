// The panel's item records and their container: the name pool, measuring,
// stopping a read part-way, and the archive's own "..".

#include "vorn/panel/VornFileItemContainer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "quor/exceptions/GArrayIndexOutOfBoundsException.h"
#include "quor/vfs/GVfsZip.h"
#include "quor/vfs/ZipBuilder.h"
#include "support/LibraryDrives.h"
#include "vorn/ScriptedVfs.h"

namespace {

// The pool hands out plain pointers that the item records go on using, so a name must never move
// once it is stored. All names are added first and compared only afterwards, so a block that was
// moved or overwritten by a later add would show.
TEST(VornFileItemContainerTest, NamePoolKeepsEveryNameInPlaceAcrossBlocks)
{
  VornFileItemContainer::NamePool pool;
  std::vector<std::pair<const char*, std::string>> kept;
  // Enough names to fill several blocks, one larger than a block, and an
  // empty one.
  for (int i = 0; i < 20000; i++) {
    std::string name = "name" + std::to_string(i);
    // Name and extension are passed separately and come back as one string, "name3" and ".txt" as
    // "name3.txt".
    std::string ext = i % 3 == 0 ? ".txt" : "";
    // Neither 7000 nor 7001 is divisible by 3, so these two have no extension: one is exactly
    // 70000 characters long and the other is really empty.
    if (i == 7000)
      name.assign(70000, 'L');
    if (i == 7001)
      name.clear();
    kept.emplace_back(pool.add(name.data(), static_cast<int>(name.size()), ext.data(), static_cast<int>(ext.size())),
                      name + ext);
  }
  // The string is built from the bare pointer, so this also checks that each name ends with a null
  // character.
  for (const auto& [stored, expected] : kept)
    ASSERT_EQ(expected, std::string(stored));
  // The largest name alone needs 70000 characters and its terminator. The pointers in kept must
  // not be read after the clear() below.
  EXPECT_GE(pool.getAllocatedBytes(), 70001u);
  pool.clear();
  EXPECT_EQ(0u, pool.getAllocatedBytes());
}

// The width table is indexed by a character's first byte. As a signed char, 0xC3 would be -61 and
// read in front of the table, so the distinct widths for the high bytes show that the index is
// unsigned.
TEST(VornFileItemContainerTest, WidthsIndexEveryByteAsUnsignedAndCountCharactersOnce)
{
  int widths[256];
  for (int& w : widths)
    w = 1;
  widths[0xC3] = 7;  // the first byte of "ä"
  widths[0xFF] = 5;  // a byte that starts no UTF-8 character
  widths[static_cast<unsigned char>('W')] = 3;
  struct Case {
    const char* text;
    int width;
  };
  // "a\xc3\xa4z" gives 1 + 7 + 1 = 9: the second byte of the two-byte character adds nothing,
  // although its own table entry is 1.
  const Case cases[] = {{"abc", 3}, {"W", 3}, {"\xc3\xa4", 7}, {"a\xc3\xa4z", 9}, {"\xff", 5}, {"", 0}};
  for (const Case& c : cases)
    EXPECT_EQ(c.width, VornFileItemContainer::MeasureBytes(c.text, static_cast<int>(strlen(c.text)), widths)) << c.text;
  // Without a table there is nothing to measure with, and the width is 0.
  EXPECT_EQ(0, VornFileItemContainer::MeasureBytes("abc", 3, nullptr));
}

// An item does not look for the dot itself: nameLength says where the name ends and the rest is
// the extension. With length 0 the whole of ".zip" is extension and counts as an archive, while
// "a.zip.bak" split at 5 does not.
TEST(VornFileItemContainerTest, ItemRecordAnswersFromItsPooledName)
{
  struct Case {
    const char* fileName;
    int nameLength;
    bool upDir;
    bool zip;
    const char* name;
    const char* ext;
  };
  const Case cases[] = {
      {"..", 2, true, false, "..", ""},
      {"a.ZiP", 1, false, true, "a", ".ZiP"},
      {"a.zip.bak", 5, false, false, "a.zip", ".bak"},
      {".zip", 0, false, true, "", ".zip"},
      {"...", 3, false, false, "...", ""},
  };
  for (const Case& c : cases) {
    VornFileItem item(c.fileName, static_cast<int>(strlen(c.fileName)), c.nameLength);
    EXPECT_EQ(c.upDir, item.isUpDir()) << c.fileName;
    EXPECT_EQ(c.zip, item.isZipFile()) << c.fileName;
    EXPECT_EQ(GString(c.name), item.getName()) << c.fileName;
    EXPECT_EQ(GString(c.ext), item.getExtension()) << c.fileName;
    EXPECT_EQ(GString(c.fileName), item.getFileName());
  }
  VornFileItem program("run", 3, 3);
  program.attributes = FILE_EXEC;
  EXPECT_TRUE(program.isProgramFile());
  // A directory is never a program, even with the execute attribute set.
  program.attributes = FILE_EXEC | FILE_DIRECTORY;
  EXPECT_FALSE(program.isProgramFile());
}

TEST(VornFileItemContainerTest, TimeStampsSurviveTheirPackedForm)
{
  // The two stamps span the years an OS/2 file date can hold, 1980 to 1980 + 127 = 2107. The 990
  // milliseconds show that the packed time keeps more than whole seconds.
  GTimeStamp stamp(GDate(2107, 12, 31), GTime(23, 59, 58, 990));
  VornFileItem::Stamp packed = VornFileItem::Stamp::From(stamp);
  EXPECT_TRUE(stamp == packed.toTimeStamp());
  VornFileItem::Stamp earlier = VornFileItem::Stamp::From(GTimeStamp(GDate(1980, 1, 1), GTime(0, 0, 0, 0)));
  // The packed numbers grow with the date and the time, so they can be compared without unpacking
  // them.
  EXPECT_LT(earlier.date, packed.date);
  EXPECT_LT(earlier.time, packed.time);
}

// Reads real directories of the test drive with fixed settings. Each byte value has the width 2,
// so an expected width is simply twice the number of characters.
class VornFileItemContainerReadTest : public support::VfsTestDrive
{
protected:
  VornFilePanelFilterOptions filter;
  int widths[256];

  void SetUp() override
  {
    VfsTestDrive::SetUp();
    filter.hideHidden = false;
    filter.hideSystem = false;
    for (int& w : widths)
      w = 2;
  }

  // The context only borrows the file system, the filter and the width table by address, so all
  // three must live as long as it is used for reading.
  VornFileItemContainer::ReadContext context(GVfs& vfs, bool atRoot)
  {
    VornFileItemContainer::ReadContext c;
    c.vfs = &vfs;
    c.atRoot = atRoot;
    c.filter = &filter;
    c.charWidths = widths;
    return c;
  }
};

TEST_F(VornFileItemContainerReadTest, StopKeepsWhatWasReadAndStillAddsUpDir)
{
  for (int i = 0; i < 10; i++)
    writeFile("many/f" + std::to_string(i), "x");
  GVfsLocal local;
  ASSERT_EQ(0, local.setCurrentDirectory("V:\\many"));
  VornFileItemContainer items;
  VornFileItemContainer::ReadContext c = context(local, false);
  int polls = 0;
  // The fourth question is answered with yes. That polls is still 4 after the read shows that the
  // container stops at once and does not ask again.
  c.isStopRequested = [&polls] { return ++polls >= 4; };
  std::vector<std::string> events;
  c.sendEvent = [&events](const char* e) { events.push_back(e); };
  items.read(c, "V:\\many", 0);
  EXPECT_EQ(4, polls);
  // Four entries were looked at; "." and ".." of the directory may be
  // among them, and ".." is there in any case.
  EXPECT_LE(items.getItemCount(), 5);
  EXPECT_GE(items.getItemCount(), 3);
  EXPECT_GE(items.findItem(".."), 0);
  EXPECT_TRUE(events.empty());  // the local search is never slow
}

TEST_F(VornFileItemContainerReadTest, MeasuresItemsAndTheWidestNameAndExtension)
{
  writeFile("m/abc.de", "");
  writeFile("m/x", "");
  std::filesystem::create_directories(root / "m/dir.ext");
  GVfsLocal local;
  ASSERT_EQ(0, local.setCurrentDirectory("V:\\m"));
  VornFileItemContainer items;
  VornFileItemContainer::ReadContext c = context(local, false);
  c.extraItemWidth = 10;
  c.hiddenIndicatorWidth = 4;
  VornFileItemContainer::ReadResult r = items.read(c, "V:\\m", 0);
  // A directory's extension belongs to its name.
  EXPECT_EQ(2 * 7, r.maxNameWidth);
  EXPECT_EQ(2 * 3, r.maxExtWidth);
  // Twice the 6 characters of "abc.de", a fixed 2, the extra 10 and the indicator's 4 make 28. "x"
  // has no extension but gets the same fixed 2, which makes 18.
  EXPECT_EQ(2 * 6 + 2 + 10 + 4, items.getItem(items.findItem("abc.de")).itemWidth);
  EXPECT_EQ(2 * 1 + 2 + 10 + 4, items.getItem(items.findItem("x")).itemWidth);
  c.extraItemWidth = 0;
  items.read(c, "V:\\m", 0);
  // Never narrower than 6 before the hidden indicator.
  EXPECT_EQ(6 + 4, items.getItem(items.findItem("x")).itemWidth);
  // Valid indexes run from 0 to the count less one; both neighbours of that range must throw and
  // not reach into the records.
  EXPECT_THROW(items.getItem(items.getItemCount()), GArrayIndexOutOfBoundsException);
  EXPECT_THROW(items.getItem(-1), GArrayIndexOutOfBoundsException);
}

TEST_F(VornFileItemContainerReadTest, ArchiveTopLevelGetsUpDirAndSlowSearchIsAnnounced)
{
  // The archive has no entry of its own for "sub"; the directory is known only from the path of
  // "two.txt" and must still be listed, once.
  writeFile("z/a.zip", ziptest::Build({{"one.txt", "1", 0}, {"sub/two.txt", "22", 0}}));
  ASSERT_EQ(NO_ERROR, GFile::SetCurrentDir("V:\\z"));
  GVfsZip zip("V:\\z\\a.zip");
  VornFileItemContainer items;
  VornFileItemContainer::ReadContext c = context(zip, false);
  std::vector<std::string> events;
  c.sendEvent = [&events](const char* e) { events.push_back(e); };
  items.read(c, "V:\\z\\a.zip", 0);
  std::vector<std::string> names;
  for (int i = 0; i < items.getItemCount(); i++)
    names.push_back(items.getItem(i).getFileName().cstring());
  // The order in which the archive hands out its entries does not matter here, so the names are
  // sorted before they are compared.
  std::sort(names.begin(), names.end());
  EXPECT_EQ((std::vector<std::string>{"..", "one.txt", "sub"}), names);
  // The events are expected only if the file system itself says that its first search may be slow,
  // and then exactly one pair, in this order.
  if (zip.findFirstMightTakeLongTime()) {
    EXPECT_EQ((std::vector<std::string>{"STARTING_FINDFIRST", "FINISHED_FINDFIRST"}), events);
  }
}

}  // namespace

namespace {

// What a scripted file system's root reads into items, with no filter.
struct ScriptedRoot {
  VornFilePanelFilterOptions filter;
  VornFileItemContainer::ReadContext context;

  // With atRoot set no ".." is added, so the items are exactly the scripted entries, and the tests
  // below compare counts and orders on that basis. The context points to this object's own filter,
  // so a copy of the struct would still read with the filter of the first one.
  explicit ScriptedRoot(ScriptedVfs& vfs)
  {
    context.vfs = &vfs;
    context.filter = &filter;
    context.atRoot = true;
  }
  void read(VornFileItemContainer& items) { items.read(context, "X", 0); }
};

// Files prefix0 .. prefix<count - 1>, read in an order far from theirs
// (step and count share no factor).
void AddScrambledFiles(ScriptedVfs& vfs, const char* prefix, int count, int step)
{
  // With 200 files and step 61 the order is f0, f61, f122, f183, f44 and so on. If step and count
  // had a common factor, some numbers would come twice and others not at all.
  for (int i = 0; i < count; i++)
    vfs.entries.emplace_back(prefix + std::to_string((i * step) % count), 0);
}

std::vector<std::string> NamesOf(const VornFileItemContainer& items)
{
  std::vector<std::string> names;
  for (int i = 0; i < items.getItemCount(); i++)
    names.push_back(items.getItem(i).getFileName().cstring());
  return names;
}

// One key, ascending; the others sort nothing.
VornFilePanelSortOptions SortBy(VornFilePanelSortOptions::SORT_WHAT what)
{
  VornFilePanelSortOptions options;
  // Each key is set here, so a test does not depend on the default sort options and no other key
  // can decide between equal items.
  for (int i = 0; i < VornFilePanelSortOptions::KEY_COUNT; i++) {
    options.what[i] = VornFilePanelSortOptions::SORT_NONE;
    options.how[i] = VornFilePanelSortOptions::SORT_ASCENDING;
  }
  options.what[0] = what;
  return options;
}

TEST(VornFileItemContainerScriptedTest, NamesEqualButForCaseKeepTheirReadingOrder)
{
  ScriptedVfs vfs;
  vfs.entries = {{"b", 0}, {"A", 0}, {"B", 0}, {"a", 0}, {"c", 0}};
  VornFileItemContainer items;
  ScriptedRoot root(vfs);
  root.read(items);
  // With each key set to the name, nothing else can break the tie between "b" and "B". "b" was
  // read first and stays first, and so does "A" before "a".
  VornFilePanelSortOptions byName;
  for (int i = 0; i < VornFilePanelSortOptions::KEY_COUNT; i++)
    byName.what[i] = VornFilePanelSortOptions::SORT_BY_NAME;
  items.sort(byName);
  std::vector<std::string> names;
  for (int i = 0; i < items.getItemCount(); i++)
    names.push_back(items.getItem(i).getFileName().cstring());
  EXPECT_EQ((std::vector<std::string>{"A", "a", "b", "B", "c"}), names);
}

// The records move into place along long cycles of the permutation: every
// record lands once, with its own name, and equal keys keep reading order.
TEST(VornFileItemContainerScriptedTest, SortMovesEveryRecordIntoPlaceKeepingEqualKeysInOrder)
{
  ScriptedVfs vfs;
  const char* const exts[] = {"c", "a", "", "b", "a"};
  std::vector<std::pair<std::string, std::string>> read;  // extension, name
  // 37 and 300 have no common factor, so all 300 names differ. The extensions go round in fives: i
  // = 0 gives "n0.c", i = 1 gives "n37" with none, i = 2 gives "n74.a". Each extension is
  // therefore shared by many records, which is what tests the order of equal keys.
  for (int i = 0; i < 300; i++) {
    std::string ext = exts[(i * 7) % 5];
    std::string name = "n" + std::to_string((i * 37) % 300) + (ext.empty() ? "" : "." + ext);
    vfs.entries.emplace_back(name, 0);
    read.emplace_back(ext, name);
  }
  VornFileItemContainer items;
  ScriptedRoot root(vfs);
  struct Case {
    VornFilePanelSortOptions::SORT_HOW how;
  };
  for (Case k : {Case{VornFilePanelSortOptions::SORT_ASCENDING}, Case{VornFilePanelSortOptions::SORT_DESCENDING}}) {
    // Read anew for each direction: the expected order starts from the reading order, and a second
    // sort of the same items would start from the result of the first.
    root.read(items);
    VornFilePanelSortOptions byExtension;
    for (int i = 0; i < VornFilePanelSortOptions::KEY_COUNT; i++) {
      byExtension.what[i] = VornFilePanelSortOptions::SORT_NONE;
      byExtension.how[i] = k.how;
    }
    byExtension.what[0] = VornFilePanelSortOptions::SORT_BY_EXTENSION;
    items.sort(byExtension);
    std::vector<std::pair<std::string, std::string>> expected = read;
    // Descending swaps the operands and does not reverse the result; reversing would also turn
    // round the order of equal keys, which has to stay the reading order.
    std::stable_sort(expected.begin(), expected.end(), [&k](const auto& a, const auto& b) {
      return k.how == VornFilePanelSortOptions::SORT_ASCENDING ? a.first < b.first : b.first < a.first;
    });
    ASSERT_EQ(static_cast<int>(expected.size()), items.getItemCount());
    std::vector<std::string> got, want;
    for (int i = 0; i < items.getItemCount(); i++) {
      got.push_back(items.getItem(i).getFileName().cstring());
      want.push_back(expected[static_cast<size_t>(i)].second);
    }
    EXPECT_EQ(want, got) << "direction " << int(k.how);
  }
}

// A second sort by a number keeps the order of the first among equal
// numbers (the present order, not the reading order), whichever number it
// reads from the items.
TEST(VornFileItemContainerScriptedTest, ReSortByANumberKeepsThePresentOrderOfEqualNumbers)
{
  ScriptedVfs vfs;
  AddScrambledFiles(vfs, "f", 200, 61);
  VornFileItemContainer items;
  ScriptedRoot root(vfs);
  const VornFilePanelSortOptions byName = SortBy(VornFilePanelSortOptions::SORT_BY_NAME);
  struct Case {
    VornFilePanelSortOptions::SORT_WHAT what;
    VornFilePanelSortOptions::SORT_HOW how;
  };
  for (Case k : {Case{VornFilePanelSortOptions::SORT_BY_SIZE, VornFilePanelSortOptions::SORT_ASCENDING},
                 Case{VornFilePanelSortOptions::SORT_BY_SIZE, VornFilePanelSortOptions::SORT_DESCENDING},
                 Case{VornFilePanelSortOptions::SORT_BY_DATE, VornFilePanelSortOptions::SORT_DESCENDING}}) {
    root.read(items);
    // Three numbers, spread over the reading order.
    for (int i = 0; i < items.getItemCount(); i++) {
      VornFileItem& item = items.getItem(i);
      // Size and date get the same number, 0, 1 or 2, so the expected rows can be built from the
      // size even in the case that sorts by date.
      item.size = static_cast<unsigned long long>((i * 7) % 3);
      item.timeWrite.date = static_cast<unsigned int>((i * 7) % 3);
    }
    items.sort(byName);
    // Collected after the sort by name, because that is the order which equal numbers must keep.
    std::vector<std::pair<unsigned long long, std::string>> expected;  // number, name
    for (int i = 0; i < items.getItemCount(); i++)
      expected.emplace_back(items.getItem(i).size, items.getItem(i).getFileName().cstring());
    std::stable_sort(expected.begin(), expected.end(), [&k](const auto& a, const auto& b) {
      return k.how == VornFilePanelSortOptions::SORT_ASCENDING ? a.first < b.first : b.first < a.first;
    });
    // Only the first key is replaced and the others stay at SORT_NONE, so the names themselves
    // have no say among equal numbers.
    VornFilePanelSortOptions byNumber = byName;
    byNumber.what[0] = k.what;
    byNumber.how[0] = k.how;
    items.sort(byNumber);
    std::vector<std::string> want;
    for (const auto& row : expected)
      want.push_back(row.second);
    EXPECT_EQ(want, NamesOf(items)) << "key " << int(k.what) << ", direction " << int(k.how);
  }
}

// The first number of a sort is held beside the names, the next ones are
// read from the items: both decide.
TEST(VornFileItemContainerScriptedTest, ASecondNumberOrdersWhatTheFirstLeavesEqual)
{
  ScriptedVfs vfs;
  AddScrambledFiles(vfs, "g", 120, 37);
  VornFileItemContainer items;
  ScriptedRoot root(vfs);
  root.read(items);
  struct Row {
    unsigned long long size;
    unsigned int date;
    std::string name;
  };
  std::vector<Row> expected;
  for (int i = 0; i < items.getItemCount(); i++) {
    VornFileItem& item = items.getItem(i);
    // Sizes alternate between 0 and 4096 and the dates take five values, so the 120 items fall
    // into ten groups of 12. Within a group neither number decides and the reading order remains.
    item.size = static_cast<unsigned long long>(i % 2) * 4096;
    item.timeWrite.date = static_cast<unsigned int>((i * 7) % 5);
    expected.push_back({item.size, item.timeWrite.date, item.getFileName().cstring()});
  }
  VornFilePanelSortOptions options = SortBy(VornFilePanelSortOptions::SORT_BY_SIZE);
  options.what[1] = VornFilePanelSortOptions::SORT_BY_DATE;
  options.how[1] = VornFilePanelSortOptions::SORT_DESCENDING;
  items.sort(options);
  // The model for the sort: size ascending, then date descending among equal sizes. The two
  // directions differ so that a direction applied to the wrong key would show.
  std::stable_sort(expected.begin(), expected.end(),
                   [](const Row& a, const Row& b) { return a.size != b.size ? a.size < b.size : a.date > b.date; });
  std::vector<std::string> want;
  for (const Row& row : expected)
    want.push_back(row.name);
  EXPECT_EQ(want, NamesOf(items));
}

TEST(VornFileItemContainerScriptedTest, FoldsCaseAnnouncesSlowSearchAndKeepsItemsOfAFailedRead)
{
  ScriptedVfs vfs;
  vfs.entries = {{"README.TXT", 0}, {"Src", FILE_DIRECTORY}, {"..", FILE_DIRECTORY | FILE_HIDDEN}, {"b.C", 0}};
  // A file system that does not preserve case has its names shown in lower case, directories as
  // well as files.
  vfs.casePreserving = false;
  vfs.slow = true;
  VornFilePanelFilterOptions filter;
  VornFileItemContainer items;
  VornFileItemContainer::ReadContext c;
  c.vfs = &vfs;
  c.filter = &filter;
  std::vector<std::string> events;
  c.sendEvent = [&events](const char* e) { events.push_back(e); };
  items.read(c, "X", 0);
  std::vector<std::string> names;
  for (int i = 0; i < items.getItemCount(); i++)
    names.push_back(items.getItem(i).getFileName().cstring());
  // The hidden ".." is kept although hidden entries are filtered out.
  EXPECT_EQ((std::vector<std::string>{"readme.txt", "src", "..", "b.c"}), names);
  EXPECT_EQ((std::vector<std::string>{"STARTING_FINDFIRST", "FINISHED_FINDFIRST"}), events);
  EXPECT_EQ(4, items.getPreloadCount());

  // The read gives two entries and then throws. The list must hold just "one" and "two"
  // afterwards: nothing of the four items read before, and no half-built third record.
  vfs.failAfter = 2;
  vfs.entries = {{"one", 0}, {"two", 0}, {"three", 0}};
  EXPECT_THROW(items.read(c, "X", 0), GIOException);
  ASSERT_EQ(2, items.getItemCount());
  EXPECT_EQ(GString("two"), items.getItem(1).getFileName());
}

}  // namespace
