// GVfsZip: listing and extracting archives on a private drive.
//
// Index:
//   1. The fixture: archives built for each test
//   2. Listing and extracting stored and deflated members, times, the end
//      record, missing files and names
//   3. Unsupported, encrypted, damaged and corrupted members; data descriptors
//   4. Cancelling and concurrent extractions
//   5. Names kept inside their directory; short directories; capabilities
//   6. Archives of other writers, ZIP64, prepended data
//   7. Name decoding and mapping, overlapping members, multi-part archives,
//      directories listed once
//   8. The entry table: names split as paths, a large archive against a
//      model of its paths

#include "quor/vfs/GVfsZip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "VfsListing.h"
#include "support/LibraryDrives.h"
#include "ZipBuilder.h"
#include "quor/exceptions/GFileNotFoundException.h"

namespace {

using ziptest::Entry;

// A linear congruential generator: the same size and seed give the same bytes in each run, and
// unsigned overflow wraps as the arithmetic needs. The index comes from bits 16 and up, because
// the low bits of such a generator repeat after short periods; % 14 covers the 14 characters of
// the table. None of them is 'P' or 'K', so a search for ZIP signatures cannot hit inside such
// data when it is stored uncompressed.
std::string Pattern(size_t size, unsigned seed)
{
  std::string s(size, '\0');
  unsigned x = seed;
  for (size_t i = 0; i < size; i++) {
    x = x * 1103515245u + 12345u;
    // Text-like bytes compress, so the deflated members are real streams.
    s[i] = static_cast<char>("abcdefgh \n0123"[(x >> 16) % 14]);
  }
  return s;
}

class GVfsZipTest : public support::VfsTestDrive
{
protected:
  // Writing under a name used before replaces that file. Tests that keep two archives open at once
  // therefore pass different names; loops that destroy the archive object in each round can reuse
  // the default.
  GString writeZip(const std::string& bytes, const std::string& name = "test.zip")
  {
    writeFile(name, bytes);
    return GString("V:\\") + name.c_str();
  }

  // Extracts and answers the content; the temporary file goes with the
  // returned object.
  std::string extract(GVfsZip& zip, const GString& name)
  {
    GVfs::WorkStatus status;
    std::unique_ptr<GVfs::File> file(zip.preparePhysicalFile(name, status, "test"));
    if (!file)
      return "<cancelled>";
    // The content is read before file goes out of scope, since its destructor deletes the
    // temporary file.
    return ReadOs2(file->physicalPath);
  }

  // The message of the GIOException an extraction raises, "" without one.
  std::string extractionError(GVfsZip& zip, const GString& name)
  {
    try {
      GVfs::WorkStatus status;
      // Held by a unique_ptr so that an extraction that unexpectedly succeeds leaves no temporary
      // file. Exceptions that are no GIOException pass through and fail the test.
      std::unique_ptr<GVfs::File> file(zip.preparePhysicalFile(name, status, "test"));
      return "";
    } catch (GIOException& e) {
      return e.getMessage().cstring();
    }
  }
};

TEST_F(GVfsZipTest, ListsAndExtractsStoredAndDeflatedMembersByteForByte)
{
  const std::string big = Pattern(300000, 7);  // several chunks both ways
  std::vector<Entry> entries = {
      {.name = "readme.txt", .data = "hello\r\nworld\n", .method = 0},
      {.name = "docs/", .data = "", .method = 0},
      {.name = "docs/guide/big.txt", .data = big, .method = 8},
      {.name = "docs/c.txt", .data = "see", .method = 8},
      {.name = "empty.bin", .data = "", .method = 0},
  };
  GVfsZip zip(writeZip(ziptest::Build(entries, "an archive comment")));

  // The listing is ordered by name and not by position in the archive, where readme.txt comes
  // first. docs has an entry of its own, while guide exists just through the path of big.txt; both
  // list alike.
  std::vector<Listed> root = ListDir(zip);
  ASSERT_EQ(4u, root.size());
  EXPECT_EQ((Listed{"..", 0x10, 0, 0}), root[0]);
  EXPECT_EQ((Listed{"docs", 0x30, 0, 0}), root[1]);
  EXPECT_EQ((Listed{"empty.bin", 0x20, 0, 0}), root[2]);
  // 13 bytes are 5 + 2 + 5 + 1 for the two words and their line ends. A stored member takes as
  // much room as its content, so both sizes agree.
  EXPECT_EQ((Listed{"readme.txt", 0x20, 13, 13}), root[3]);

  std::vector<Listed> docs = ListDir(zip, "docs/");
  ASSERT_EQ(3u, docs.size());
  EXPECT_EQ("c.txt", docs[1].name);
  EXPECT_EQ(0x20, docs[1].attributes);
  EXPECT_EQ(3u, docs[1].size);
  // allocatedSize reports the compressed size, here the length of the raw deflate stream for
  // "see", which the test computes for itself.
  EXPECT_EQ(ziptest::RawDeflate("see").size(), docs[1].allocatedSize);
  EXPECT_EQ((Listed{"guide", 0x30, 0, 0}), docs[2]);

  EXPECT_EQ("hello\r\nworld\n", extract(zip, "readme.txt"));
  EXPECT_EQ("see", extract(zip, "docs/c.txt"));
  EXPECT_EQ(big, extract(zip, "docs/guide/big.txt"));
  EXPECT_EQ("", extract(zip, "empty.bin"));
  EXPECT_EQ(0, temporaryFileCount());
}

TEST_F(GVfsZipTest, ExtractedFileCarriesTheEntryTimeAndGoesWithItsObject)
{
  Entry e{.name = "t.txt", .data = "x"};
  // DOS dates pack the years since 1980 from bit 9, the month from bit 5 and the day below: 19 *
  // 512 + 12 * 32 + 31 = 10143. Times use bits 11 and 5 for hours and minutes and count seconds in
  // steps of two, so 58 survives the round trip while an odd second could not be stored.
  e.dosDate = ((1999 - 1980) << 9) | (12 << 5) | 31;
  e.dosTime = (23 << 11) | (59 << 5) | (58 / 2);
  GVfsZip zip(writeZip(ziptest::Build({e})));
  ListDir(zip);
  GVfs::WorkStatus status;
  std::unique_ptr<GVfs::File> file(zip.preparePhysicalFile("t.txt", status, "abcdefg"));
  ASSERT_TRUE(file);
  EXPECT_EQ(GString("t.txt"), file->virtualName);
  EXPECT_TRUE(file->deleteOnDestroy);
  EXPECT_FALSE(file->isDirectory);
  EXPECT_TRUE(file->physicalPath.beginsWith("V:\\tmp\\abcd"));
  EXPECT_EQ(1, status.getProgress());
  GFileItem extracted(file->physicalPath);
  EXPECT_EQ(1999, extracted.timeWrite.getYear());
  EXPECT_EQ(12, extracted.timeWrite.getMonth());
  EXPECT_EQ(31, extracted.timeWrite.getDay());
  EXPECT_EQ(23, extracted.timeWrite.getHours());
  EXPECT_EQ(59, extracted.timeWrite.getMinutes());
  EXPECT_EQ(58, extracted.timeWrite.getSeconds());
  EXPECT_EQ(1, temporaryFileCount());
  // Destroying the object is what removes the extracted file, so a caller must keep it as long as
  // the file is in use.
  file.reset();
  EXPECT_EQ(0, temporaryFileCount());
}

TEST_F(GVfsZipTest, ListedItemsCarryTheDecodedDosTime)
{
  Entry e{.name = "docs/a.txt", .data = "a"};
  e.dosDate = ((2010 - 1980) << 9) | (3 << 5) | 4;
  e.dosTime = (5 << 11) | (6 << 5) | (8 / 2);
  GVfsZip zip(writeZip(ziptest::Build({e})));
  GFileItem item;
  // findFirst delivers "..", so the entry itself comes from the findNext after it. The handle can
  // be closed before the checks because item keeps its values.
  int h = zip.findFirst(item, "docs/");
  ASSERT_TRUE(zip.findNext(h, item));
  zip.findClose(h);
  for (const GTimeStamp* t : {&item.timeCreate, &item.timeWrite, &item.timeAccess}) {
    EXPECT_EQ(2010, t->getYear());
    EXPECT_EQ(3, t->getMonth());
    EXPECT_EQ(4, t->getDay());
    EXPECT_EQ(5, t->getHours());
    EXPECT_EQ(6, t->getMinutes());
    EXPECT_EQ(8, t->getSeconds());
  }
}

TEST_F(GVfsZipTest, EndRecordIsFoundBehindTheLongestComment)
{
  const std::vector<Entry> entries = {{.name = "a.txt", .data = "a"}};
  // The end record stands in front of the comment, so the comment's length decides how far from
  // the end of the file it has to be looked for. 65534 bytes are still covered; with 65535 the
  // file is reported as no archive.
  GVfsZip found(writeZip(ziptest::Build(entries, std::string(65534, 'c')), "long.zip"));
  EXPECT_EQ((std::vector<std::string>{"..", "a.txt"}), ListNames(found));

  GString tooLong = writeZip(ziptest::Build(entries, std::string(65535, 'c')), "toolong.zip");
  GVfsZip notFound(tooLong);
  GFileItem item;
  try {
    notFound.findFirst(item);
    FAIL() << "no exception";
  } catch (GIOException& e) {
    EXPECT_EQ(GString("This is not a ZIP archive: ") + tooLong, e.getMessage());
  }
}

TEST_F(GVfsZipTest, FilesThatAreNoArchiveRaiseEndRecordNotFound)
{
  // An end record takes at least 22 bytes: 21 is one too few, 5000 bytes without the signature
  // hold none, and a bare signature lacks the rest of its record.
  const std::vector<std::string> contents = {"", std::string(21, 'P'), std::string(5000, 'x'), "PK\x05\x06"};
  for (size_t i = 0; i < contents.size(); i++) {
    GString path = writeZip(contents[i], "bad" + std::to_string(i) + ".zip");
    GVfsZip zip(path);
    GFileItem item;
    try {
      zip.findFirst(item);
      ADD_FAILURE() << "case " << i;
    } catch (GIOException& e) {
      EXPECT_EQ(GString("This is not a ZIP archive: ") + path, e.getMessage()) << i;
    }
    // The reading is not repeated: a second search lists nothing but "..".
    EXPECT_EQ((std::vector<std::string>{".."}), ListNames(zip)) << i;
  }
}

TEST_F(GVfsZipTest, MissingArchiveRaisesFileNotFound)
{
  EXPECT_THROW(GVfsZip("V:\\nothing.zip"), GFileNotFoundException);
}

TEST_F(GVfsZipTest, DuplicateNameKeepsTheFirstEntry)
{
  GVfsZip zip(writeZip(ziptest::Build({{.name = "a.txt", .data = "first"}, {.name = "a.txt", .data = "second!"}})));
  std::vector<Listed> root = ListDir(zip);
  ASSERT_EQ(2u, root.size());
  // 5 is the length of "first"; "second!" would give 7. The later entry is dropped from the table,
  // so the count is 1 as well.
  EXPECT_EQ(5u, root[1].size);
  EXPECT_EQ("first", extract(zip, "a.txt"));
  EXPECT_EQ(1, zip.getItemCount());
}

TEST_F(GVfsZipTest, NamesDifferingInCaseAreTwoItems)
{
  GVfsZip zip(writeZip(ziptest::Build({{.name = "Read.me", .data = "upper"}, {.name = "read.me", .data = "lower"}})));
  // Uppercase letters sort before lowercase ones in byte order, which puts Read.me first. A third
  // spelling matches neither, since names are compared with case.
  EXPECT_EQ((std::vector<std::string>{"..", "Read.me", "read.me"}), ListNames(zip));
  EXPECT_EQ("upper", extract(zip, "Read.me"));
  EXPECT_EQ("lower", extract(zip, "read.me"));
  GVfs::WorkStatus status;
  EXPECT_THROW(zip.preparePhysicalFile("READ.ME", status, "t"), GFileNotFoundException);
}

TEST_F(GVfsZipTest, RelativeNamesAreTakenInTheCurrentDirectory)
{
  GVfsZip zip(writeZip(ziptest::Build({{.name = "docs/c.txt", .data = "c"}, {.name = "c.txt", .data = "root"}})));
  ListDir(zip);
  ASSERT_EQ(0, zip.setCurrentDirectory("docs"));
  EXPECT_EQ("c", extract(zip, "c.txt"));
  ASSERT_EQ(0, zip.setCurrentDirectory(""));
  EXPECT_EQ("root", extract(zip, "c.txt"));
}

// Data that would come out as garbage looking like a good file is refused,
// and no temporary file stays behind.
TEST_F(GVfsZipTest, UnsupportedEncryptedAndDamagedMembersAreErrors)
{
  struct Case {
    Entry entry;
    const char* messagePart;
  };
  // At 200000 bytes the data spans more than three chunks of 65536. A CRC can be judged at the end
  // of the data, when output has already been produced, which is why the count of temporary files
  // matters after each error.
  const std::string data = Pattern(200000, 3);
  // recordedSizeDelta makes the recorded size differ from the data: +10 records 200010 bytes where
  // 200000 are present, -10 records 199990 and the stream yields more.
  std::vector<Case> cases = {
      {{.name = "m12.bin", .data = data, .method = 12}, "compression method 12 is not supported"},
      {{.name = "m9.bin", .data = data, .method = 9}, "compression method 9 is not supported"},
      {{.name = "enc.bin", .data = data, .method = 8, .flags = 1}, "encrypted"},
      {{.name = "enc0.bin", .data = data, .method = 0, .flags = 1}, "encrypted"},
      {{.name = "crc.bin", .data = data, .method = 0, .wrongCrc = true}, "CRC error"},
      {{.name = "crc8.bin", .data = data, .method = 8, .wrongCrc = true}, "CRC error"},
      {{.name = "flip0.bin", .data = data, .method = 0, .corruptData = true}, "CRC error"},
      {{.name = "short.bin", .data = data, .method = 0, .recordedSizeDelta = 10}, "shorter than recorded"},
      {{.name = "long.bin", .data = data, .method = 8, .recordedSizeDelta = -10}, "larger than recorded"},
  };
  std::vector<Entry> entries;
  for (const Case& c : cases)
    entries.push_back(c.entry);
  GVfsZip zip(writeZip(ziptest::Build(entries)));
  ListDir(zip);
  for (const Case& c : cases) {
    const std::string message = extractionError(zip, c.entry.name.c_str());
    EXPECT_NE(std::string::npos, message.find(c.messagePart)) << c.entry.name << ": " << message;
    EXPECT_EQ(0, temporaryFileCount()) << c.entry.name;
  }
}

TEST_F(GVfsZipTest, CorruptedDeflateStreamIsAnError)
{
  // A run of 0xFF bytes is no valid deflate block.
  Entry e{.name = "bad.bin", .data = std::string(1000, 'a'), .method = 8};
  std::string bytes = ziptest::Build({e});
  // A local header has 30 fixed bytes followed by the name, so the data of "bad.bin" starts at 30
  // + 7 = 37. This holds because the entry is the first in the file and has no extra field.
  const size_t dataStart = 30 + e.name.size();
  // With all bits set the first block has type 3, which deflate reserves, so inflate fails with
  // zlib's Z_DATA_ERROR, -3.
  for (size_t i = 0; i < 6; i++)
    bytes[dataStart + i] = static_cast<char>(0xFF);
  GVfsZip zip(writeZip(bytes));
  ListDir(zip);
  const std::string message = extractionError(zip, "bad.bin");
  EXPECT_EQ("ZLib::inflate() returned: -3", message);
  EXPECT_EQ(0, temporaryFileCount());
}

TEST_F(GVfsZipTest, DataDescriptorMembersTakeTheirSizesFromTheDirectory)
{
  // With a data descriptor the CRC and sizes follow the data, so the local header cannot be relied
  // on for them. A stored member has no end mark in its data either; the directory's size is what
  // ends the copy of dd0.txt.
  GVfsZip zip(writeZip(ziptest::Build({{.name = "dd.txt", .data = Pattern(70000, 1), .dataDescriptor = true},
                                       {.name = "dd0.txt", .data = "stored", .method = 0, .dataDescriptor = true}})));
  ListDir(zip);
  EXPECT_EQ(Pattern(70000, 1), extract(zip, "dd.txt"));
  EXPECT_EQ("stored", extract(zip, "dd0.txt"));
}

TEST_F(GVfsZipTest, CancelBeforeTheStartGivesNullAndNoFile)
{
  GVfsZip zip(writeZip(ziptest::Build({{.name = "a.txt", .data = "abc"}})));
  ListDir(zip);
  GVfs::WorkStatus status;
  status.requestCancel();
  EXPECT_EQ(nullptr, zip.preparePhysicalFile("a.txt", status, "t"));
  EXPECT_EQ(0, status.getProgress());
  EXPECT_EQ(0, temporaryFileCount());
}

TEST_F(GVfsZipTest, CancelDuringExtractionRemovesTheTemporaryFile)
{
  // 32 MB are 512 chunks of 65536 bytes, which gives the other thread time to ask for the end long
  // before the data runs out.
  const std::string data(32 * 1024 * 1024, 'z');
  for (uint16_t method : {uint16_t(0), uint16_t(8)}) {
    GVfsZip zip(writeZip(ziptest::Build({{.name = "big.bin", .data = data, .method = method}})));
    ListDir(zip);
    GVfs::WorkStatus status;
    std::thread canceller([&status] {
      // Waiting for the first progress makes sure the request arrives after the extraction has
      // begun; the test before this one covers a request made earlier.
      while (status.getProgress() == 0)
        std::this_thread::yield();
      status.requestCancel();
    });
    GVfs::File* file = zip.preparePhysicalFile("big.bin", status, "t");
    // Joined before status is read for the checks and before it goes out of scope, since the
    // thread works on it by reference.
    canceller.join();
    EXPECT_EQ(nullptr, file) << method;
    delete file;
    EXPECT_GT(status.getProgress(), 0) << method;
    EXPECT_LT(status.getProgress(), static_cast<long long>(data.size())) << method;
    // Progress moves in whole chunks, so a cancelled extraction stops at a multiple of 65536.
    EXPECT_EQ(0, status.getProgress() % 65536) << method;
    EXPECT_EQ(0, temporaryFileCount()) << method;
  }
}

// Two extractions on two threads share the archive's file position; each
// seek and read keeps it to itself, so neither sees the other's bytes.
TEST_F(GVfsZipTest, ConcurrentExtractionsNeverMixTheirData)
{
  const std::string a = Pattern(400000, 11);
  const std::string b = Pattern(400000, 12);
  GVfsZip zip(writeZip(ziptest::Build({{.name = "a.bin", .data = a, .method = 0}, {.name = "b.bin", .data = b}})));
  ListDir(zip);
  std::atomic<int> failures{0};
  auto worker = [&](const char* name, const std::string& expected) {
    for (int i = 0; i < 15; i++) {
      // An exception that left a thread function would end the whole program, so exceptions and
      // wrong data alike are counted in the atomic and judged after both joins.
      try {
        GVfs::WorkStatus status;
        std::unique_ptr<GVfs::File> file(zip.preparePhysicalFile(name, status, "c"));
        if (!file || ReadOs2(file->physicalPath) != expected)
          failures++;
      } catch (GException&) {
        failures++;
      }
    }
  };
  std::thread t1(worker, "a.bin", std::cref(a));
  std::thread t2(worker, "b.bin", std::cref(b));
  t1.join();
  t2.join();
  EXPECT_EQ(0, failures.load());
}

// Names that would climb out of a target directory are kept inside it.
TEST_F(GVfsZipTest, EntryNamesNeverLeaveTheirDirectory)
{
  struct Case {
    const char* stored;
    const char* kept;
  };
  // A ".." part is dropped and not resolved: "a/../../b.txt" becomes "a/b.txt", where resolving
  // would leave a altogether. A leading drive or slash goes too, backslashes become slashes, and a
  // colon further on becomes '_'. "..." is an ordinary name. A closing slash is kept for "keep/",
  // but "a/.." ends as plain "a".
  const Case cases[] = {
      {"../evil.txt", "evil.txt"},
      {"/abs/x.txt", "abs/x.txt"},
      {"C:/win/y.txt", "win/y.txt"},
      {"C:z.txt", "z.txt"},
      {"a/../../b.txt", "a/b.txt"},
      {"dir\\sub\\c.txt", "dir/sub/c.txt"},
      {"./d/./e.txt", "d/e.txt"},
      {"x//y.txt", "x/y.txt"},
      {"f/g:h.txt", "f/g_h.txt"},
      {"keep/", "keep/"},
      {"docs/a.txt", "docs/a.txt"},
      {"a/..", "a"},
      {"a/.", "a"},
      {".../b", ".../b"},
      {"/", ""},
      {"..", ""},
      {"/", ""},
      {"C:", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GString(c.kept), GVfsZip::MakeSafeEntryName(c.stored)) << c.stored;

  GVfsZip zip(writeZip(ziptest::Build({{.name = "../evil.txt", .data = "e"},
                                       {.name = "/abs/x.txt", .data = "x"},
                                       {.name = "a/../../b.txt", .data = "b"},
                                       {.name = "../", .data = "", .method = 0}})));
  // The entry "../" has no name left after this mapping and is not listed; b.txt shows up in a
  // instead of the root.
  EXPECT_EQ((std::vector<std::string>{"..", "a", "abs", "evil.txt"}), ListNames(zip));
  EXPECT_EQ((std::vector<std::string>{"..", "b.txt"}), ListNames(zip, "a/"));
  EXPECT_EQ("e", extract(zip, "evil.txt"));
  EXPECT_EQ("b", extract(zip, "a/b.txt"));
}

TEST_F(GVfsZipTest, OverlongNameEndsTheListingWithAnError)
{
  // 1024 characters are one more than a name may have. Reading stops there with an error, so
  // first.txt stays listed and third.txt is not reached.
  GString path = writeZip(ziptest::Build({{.name = "first.txt", .data = "1"},
                                          {.name = std::string(1024, 'n'), .data = "2"},
                                          {.name = "third.txt", .data = "3"}}));
  GVfsZip zip(path);
  GFileItem item;
  try {
    zip.findFirst(item);
    FAIL() << "no exception";
  } catch (GIOException& e) {
    EXPECT_EQ(GString("Central-Directory filename too long in ZIP-file: ") + path, e.getMessage());
  }
  EXPECT_EQ((std::vector<std::string>{"..", "first.txt"}), ListNames(zip));

  GVfsZip fits(writeZip(ziptest::Build({{.name = std::string(1023, 'n'), .data = "2"}}), "fits.zip"));
  EXPECT_EQ(2u, ListNames(fits).size());
}

TEST_F(GVfsZipTest, DirectoryThatEndsEarlyListsWhatWasRead)
{
  std::string bytes = ziptest::Build({{.name = "a.txt", .data = "1"}, {.name = "b.txt", .data = "2"}});
  // Break the signature of the second central header.
  const size_t second = bytes.rfind("PK\x01\x02");
  ASSERT_NE(std::string::npos, second);
  // The last central header is that of b.txt. A broken signature ends the reading without an
  // exception, unlike an overlong name, and the entries before it stay.
  bytes[second + 2] = 'X';
  GVfsZip zip(writeZip(bytes));
  EXPECT_EQ((std::vector<std::string>{"..", "a.txt"}), ListNames(zip));

  // A directory offset beyond the end of the file: nothing to list.
  std::string beyond = ziptest::Build({{.name = "a.txt", .data = "1"}});
  // The directory offset is the four bytes before the two-byte comment length that closes the
  // record, so without a comment it starts 6 bytes from the end of the file. 0xF0F0F0F0 lies far
  // behind that end.
  for (size_t i = 0; i < 4; i++)
    beyond[beyond.size() - 6 + i] = static_cast<char>(0xF0);
  GVfsZip empty(writeZip(beyond, "beyond.zip"));
  EXPECT_EQ((std::vector<std::string>{".."}), ListNames(empty));
}

TEST_F(GVfsZipTest, LoadingCountsEntriesAndStopsOnCancel)
{
  GVfsZip zip(writeZip(ziptest::Build({{.name = "a"}, {.name = "b"}, {.name = "c"}})));
  bool cancel = false;
  int counter = 0;
  zip.loadItems(&cancel, &counter);
  EXPECT_EQ(3, counter);
  EXPECT_EQ(3, zip.getItemCount());
  cancel = true;
  counter = 0;
  // A new load does not add to the old one: with the flag already set it reads nothing, and the 3
  // items of the first load are gone.
  zip.loadItems(&cancel, &counter);
  EXPECT_EQ(0, counter);
  EXPECT_EQ(0, zip.getItemCount());
}

TEST_F(GVfsZipTest, AnswersTheCapabilitiesOfAReadOnlyArchive)
{
  GVfsZip zip(writeZip(ziptest::Build({{.name = "a"}})));
  EXPECT_EQ(GString("ZIP"), zip.getFileSystemName());
  EXPECT_TRUE(zip.isSlash('/'));
  EXPECT_TRUE(zip.isSlash('\\'));
  EXPECT_FALSE(zip.isSlash(':'));
  EXPECT_FALSE(zip.supportsChangeFileNameCase());
  EXPECT_FALSE(zip.supportsCreateDirectory());
  EXPECT_FALSE(zip.supportsDelete());
  EXPECT_TRUE(zip.isFileNameCasePreserving());
  EXPECT_TRUE(zip.isFileNameCaseSensitive());
  EXPECT_TRUE(zip.needsPhysicalFilePreparation());
  EXPECT_TRUE(zip.findFirstMightTakeLongTime());
  EXPECT_EQ(GString("V:\\test.zip"), zip.getPhysicalSelfName());
  EXPECT_EQ(GString("test.zip"), zip.getLogicalSelfName());
  // appendSlash changes its argument and returns it, so it needs a variable. A backslash at the
  // end counts as a slash already, and the empty root path gains none.
  GString p = "a";
  EXPECT_EQ(GString("a/"), zip.appendSlash(p));
  GString q = "b\\";
  EXPECT_EQ(GString("b\\"), zip.appendSlash(q));
  GString e;
  EXPECT_EQ(GString(""), zip.appendSlash(e));
}

// Archives from real writers: Python's zipfile (stored and deflated, with a
// comment, directories, nested paths and times) and Info-ZIP's zip.
TEST_F(GVfsZipTest, ReadsArchivesOfPythonAndInfoZip)
{
  writeFile("src/top.txt", Pattern(5000, 21));
  writeFile("src/sub/deep/nested.txt", Pattern(100000, 22));
  writeFile("src/sub/store.bin", "stored bytes");
  // The script stamps its entries with even seconds, as DOS times hold no odd ones, and writes an
  // explicit entry for sub/ but none for sub/deep/, which has to be derived.
  const std::string script =
      "import zipfile,sys,os\n"
      "r=sys.argv[1]\n"
      "z=zipfile.ZipFile(os.path.join(r,'py.zip'),'w')\n"
      "z.comment=b'made by python'\n"
      "z.writestr(zipfile.ZipInfo('sub/',(2001,2,3,4,5,6)),'')\n"
      "i=zipfile.ZipInfo('sub/store.bin',(2002,3,4,5,6,8)); i.compress_type=zipfile.ZIP_STORED\n"
      "z.writestr(i,open(os.path.join(r,'src/sub/store.bin'),'rb').read())\n"
      "i=zipfile.ZipInfo('sub/deep/nested.txt',(2003,4,5,6,7,10)); i.compress_type=zipfile.ZIP_DEFLATED\n"
      "z.writestr(i,open(os.path.join(r,'src/sub/deep/nested.txt'),'rb').read())\n"
      "z.write(os.path.join(r,'src/top.txt'),'top.txt',zipfile.ZIP_DEFLATED)\n"
      "z.close()\n";
  writeFile("make.py", script);
  const std::string command = "python3 '" + (root / "make.py").string() + "' '" + root.string() + "' 2>/dev/null";
  if (std::system(command.c_str()) != 0)
    GTEST_SKIP() << "python3 is not available";

  GVfsZip py("V:\\py.zip");
  EXPECT_EQ((std::vector<std::string>{"..", "sub", "top.txt"}), ListNames(py));
  EXPECT_EQ((std::vector<std::string>{"..", "deep", "store.bin"}), ListNames(py, "sub/"));
  EXPECT_EQ(Pattern(5000, 21), extract(py, "top.txt"));
  EXPECT_EQ("stored bytes", extract(py, "sub/store.bin"));
  EXPECT_EQ(Pattern(100000, 22), extract(py, "sub/deep/nested.txt"));
  GVfs::WorkStatus status;
  std::unique_ptr<GVfs::File> nested(py.preparePhysicalFile("sub/deep/nested.txt", status, "t"));
  GFileItem stamp(nested->physicalPath);
  EXPECT_EQ(2003, stamp.timeWrite.getYear());
  EXPECT_EQ(10, stamp.timeWrite.getSeconds());

  // -z makes zip read the archive comment from its input up to a line with a single dot, which the
  // here-document supplies. Running inside src keeps the entry names relative to it.
  const std::string zipCommand = "cd '" + (root / "src").string() +
                                 "' && zip -q -r -z ../info.zip . >/dev/null 2>&1 <<'EOF'\ninfo comment\n.\nEOF";
  if (std::system(zipCommand.c_str()) != 0)
    GTEST_SKIP() << "Info-ZIP's zip is not available";
  GVfsZip info("V:\\info.zip");
  EXPECT_EQ((std::vector<std::string>{"..", "sub", "top.txt"}), ListNames(info));
  EXPECT_EQ(Pattern(100000, 22), extract(info, "sub/deep/nested.txt"));
  EXPECT_EQ("stored bytes", extract(info, "sub/store.bin"));
}

// Runs a Python script with the test drive's root as its argument; false
// when Python is missing or the script failed.
bool RunPython(const std::filesystem::path& root, const std::string& script)
{
  // The temporary stream is closed at the end of this statement, so the script is complete on disk
  // before Python opens it.
  std::ofstream(root / "make.py") << script;
  const std::string command = "python3 '" + (root / "make.py").string() + "' '" + root.string() + "' 2>/dev/null";
  return std::system(command.c_str()) == 0;
}

void Patch32(std::string& bytes, size_t at, uint32_t v)
{
  // Writes in little-endian order whatever the host's own is, as ZIP fields are stored: 0x12345678
  // becomes 78 56 34 12. The bytes are replaced in place, so at + 3 must lie inside the string.
  for (int i = 0; i < 4; i++)
    bytes[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void Patch16(std::string& bytes, size_t at, uint16_t v)
{
  bytes[at] = static_cast<char>(v & 0xFF);
  bytes[at + 1] = static_cast<char>(v >> 8);
}

// The first search's GIOException message, "" without one.
std::string ListingError(GVfsZip& zip)
{
  // The reading error is raised once per archive object, so this has to be the first search on it;
  // a later call would find the table as it was left and answer "". A successful search is closed
  // at once to give back its handle.
  try {
    GFileItem item;
    zip.findClose(zip.findFirst(item));
    return "";
  } catch (GIOException& e) {
    return e.getMessage().cstring();
  }
}

// Sizes and offsets in ZIP64 fields are refused before anything is listed;
// ZIP64 fields in the local headers alone (a writer that could not seek
// back) hide nothing, and the central directory's sizes serve.
TEST_F(GVfsZipTest, Zip64ArchivesAreRefusedAndLocalZip64FieldsAreRead)
{
  // Lowering Python's ZIP64_LIMIT to 8 makes it write ZIP64 sizes for the 21 bytes of big.txt, and
  // a file count limit of 1 makes two entries enough for a ZIP64 end record, so no huge files are
  // needed.
  const std::string script = "import zipfile,sys,os,io\n"
                             "r=sys.argv[1]\n"
                             "z=zipfile.ZipFile(os.path.join(r,'local.zip'),'w',zipfile.ZIP_DEFLATED)\n"
                             "with z.open('a.txt','w',force_zip64=True) as f: f.write(b'hello zip64 '*100)\n"
                             "z.writestr('b.txt','plain')\n"
                             "z.close()\n"
                             "class Pipe(io.RawIOBase):\n"
                             "  def __init__(s,f): s.f=f\n"
                             "  def writable(s): return True\n"
                             "  def write(s,d): return s.f.write(d)\n"
                             "with open(os.path.join(r,'pipe.zip'),'wb') as out:\n"
                             "  z=zipfile.ZipFile(Pipe(out),'w',zipfile.ZIP_DEFLATED)\n"
                             "  with z.open('a.txt','w',force_zip64=True) as f: f.write(b'hello zip64 '*100)\n"
                             "  z.close()\n"
                             "zipfile.ZIP64_LIMIT=8\n"
                             "z=zipfile.ZipFile(os.path.join(r,'member.zip'),'w')\n"
                             "z.writestr('small.txt','1234'); z.writestr('big.txt','more than eight bytes')\n"
                             "z.close()\n"
                             "zipfile.ZIP64_LIMIT=(1<<31)-1; zipfile.ZIP_FILECOUNT_LIMIT=1\n"
                             "z=zipfile.ZipFile(os.path.join(r,'end.zip'),'w')\n"
                             "z.writestr('a.txt','1'); z.writestr('b.txt','2')\n"
                             "z.close()\n";
  if (!RunPython(root, script))
    GTEST_SKIP() << "python3 is not available";

  for (const char* name : {"local.zip", "pipe.zip"}) {
    GVfsZip zip(GString("V:\\") + name);
    std::vector<Listed> listed = ListDir(zip);
    ASSERT_LE(2u, listed.size()) << name;
    EXPECT_EQ(1200u, listed[1].size) << name;
    std::string expected;
    for (int i = 0; i < 100; i++)
      expected += "hello zip64 ";
    EXPECT_EQ(expected, extract(zip, "a.txt")) << name;
  }

  // The end record of a real ZIP64 archive: the fields that overflowed
  // hold their largest value and the ZIP64 locator stands in front.
  const std::string end = ReadNative(root / "end.zip");
  const size_t record = end.rfind("PK\x05\x06");
  ASSERT_NE(std::string::npos, record);
  // The locator is 20 bytes long and directly precedes the end record, so finding it here proves
  // that Python really wrote a ZIP64 archive.
  ASSERT_EQ("PK\x06\x07", end.substr(record - 20, 4));
  struct Case {
    const char* label;
    std::string bytes;
  };
  std::vector<Case> cases = {{"member sizes", ReadNative(root / "member.zip")}};
  std::string disks = end;
  // Each patched copy sets one kind of field in the end record to its largest value: the disk
  // numbers at 4 and 6, the directory size at 12, or its offset at 16. One kind alone is enough
  // for the refusal.
  Patch16(disks, record + 4, 0xFFFF);
  Patch16(disks, record + 6, 0xFFFF);
  cases.push_back({"disk numbers", disks});
  std::string offset = end;
  Patch32(offset, record + 16, 0xFFFFFFFF);
  cases.push_back({"directory offset", offset});
  std::string size = end;
  Patch32(size, record + 12, 0xFFFFFFFF);
  cases.push_back({"directory size", size});
  for (const Case& c : cases) {
    GString path = writeZip(c.bytes, "zip64.zip");
    GVfsZip zip(path);
    EXPECT_EQ("ZIP64 archives are not supported. ZIP-file: " + std::string(path.cstring()), ListingError(zip))
        << c.label;
    EXPECT_EQ(0, zip.getItemCount()) << c.label;
    EXPECT_EQ((std::vector<std::string>{".."}), ListNames(zip)) << c.label;
  }
  // Counts in the ZIP64 record alone (more than 65535 entries) hide nothing:
  // the directory is read to its last header.
  std::string counts = end;
  Patch16(counts, record + 8, 0xFFFF);
  Patch16(counts, record + 10, 0xFFFF);
  // end itself is unpatched and still carries the ZIP64 locator, so the locator alone is no ground
  // for refusal; the fields needed to find the directory fit.
  for (const std::string& bytes : {end, counts}) {
    GVfsZip plain(writeZip(bytes, "end.zip"));
    EXPECT_EQ((std::vector<std::string>{"..", "a.txt", "b.txt"}), ListNames(plain));
    EXPECT_EQ("2", extract(plain, "b.txt"));
  }
}

// Data in front of an archive whose offsets were left as they were: the
// directory is found where it really ends, and every offset moves with it.
// Offsets that were adjusted stay as they are.
TEST_F(GVfsZipTest, ArchiveBehindPrependedDataIsListedAndExtracted)
{
  const std::string big = Pattern(150000, 5);
  const std::string archive = ziptest::Build({{.name = "docs/a.txt", .data = "first", .method = 0},
                                              {.name = "big.bin", .data = big},
                                              {.name = "z.txt", .data = "last"}},
                                             "comment");
  const std::string stub = "MZ" + Pattern(70001, 9);
  // The adjusted variant adds the 70003 bytes of the stub to the directory offset in the end
  // record and to each local header offset, as a tool does that knows about the stub. The other
  // variant leaves them counting from the start of the archive part.
  std::string adjusted = stub + archive;
  const size_t record = adjusted.rfind("PK\x05\x06");
  const size_t centralStart = stub.size() + archive.find("PK\x01\x02");
  Patch32(adjusted, record + 16, static_cast<uint32_t>(centralStart));
  // Steps from one central header to the next by signature. After the last one find answers npos,
  // which is larger than record and ends the loop; the local header offset sits 42 bytes into each
  // header.
  for (size_t at = centralStart; at < record; at = adjusted.find("PK\x01\x02", at + 4)) {
    // char may be signed, so each byte goes through uint8_t first; 0xF0 would otherwise become
    // 0xFFFFFFF0 and overwrite the higher bytes. The top byte is widened to uint32_t because
    // shifting it by 24 as an int could overflow.
    const uint32_t offset = static_cast<uint8_t>(adjusted[at + 42]) | (static_cast<uint8_t>(adjusted[at + 43]) << 8) |
                            (static_cast<uint8_t>(adjusted[at + 44]) << 16) |
                            (static_cast<uint32_t>(static_cast<uint8_t>(adjusted[at + 45])) << 24);
    Patch32(adjusted, at + 42, static_cast<uint32_t>(offset + stub.size()));
  }
  for (const std::string& bytes : {stub + archive, adjusted}) {
    GVfsZip zip(writeZip(bytes, "sfx.zip"));
    EXPECT_EQ((std::vector<std::string>{"..", "big.bin", "docs", "z.txt"}), ListNames(zip));
    EXPECT_EQ("first", extract(zip, "docs/a.txt"));
    EXPECT_EQ(big, extract(zip, "big.bin"));
    EXPECT_EQ("last", extract(zip, "z.txt"));
  }

  // Info-ZIP's zip reads such an archive too and can adjust it.
  writeFile("stub.bin", stub);
  writeFile("src/one.txt", "one");
  const std::string command = "cd '" + root.string() +
                              "' && (cd src && zip -q ../inner.zip one.txt) && cat stub.bin inner.zip > sfx1.zip && "
                              "cp sfx1.zip sfx2.zip && zip -q -A sfx2.zip >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0)
    GTEST_SKIP() << "Info-ZIP's zip is not available";
  for (const char* name : {"V:\\sfx1.zip", "V:\\sfx2.zip"}) {
    GVfsZip zip(name);
    EXPECT_EQ((std::vector<std::string>{"..", "one.txt"}), ListNames(zip)) << name;
    EXPECT_EQ("one", extract(zip, "one.txt")) << name;
  }
}

// Names are UTF-8 when the flag says so, else the Unicode-path field's name
// when it belongs to the stored name, else the stored name when it is UTF-8,
// else code page 437.
TEST_F(GVfsZipTest, EntryNamesAreDecodedToUtf8)
{
  struct Case {
    std::string raw;
    uint16_t flags;
    std::string extra;
    std::string shown;
  };
  const std::string cp437 = "\x80\x81\x9b\xa5\xb3\xe1\xeb\xfe\xff";  // Çü¢Ñ│ßδ■ and no-break space
  const std::string cp437Utf8 = "\xC3\x87\xC3\xBC\xC2\xA2\xC3\x91\xE2\x94\x82\xC3\x9F\xCE\xB4\xE2\x96\xA0\xC2\xA0";
  const std::string umlaut = "\xC3\xA4rger.txt";  // ärger.txt
  // Each fallback has a case. 0x84 is no valid UTF-8 by itself, so a name with the 0x0800 flag and
  // that byte falls back to code page 437, where it is ä (C3 A4). The "stale" field was made for
  // another stored name and is ignored, and so is a field whose own name is not UTF-8; a matching
  // field wins even over a plain ASCII name.
  const std::vector<Case> cases = {
      {"flag-" + umlaut, 0x0800, "", "flag-" + umlaut},
      {"plain-" + umlaut, 0, "", "plain-" + umlaut},
      {"cp437-" + cp437 + ".txt", 0, "", "cp437-" + cp437Utf8 + ".txt"},
      {"bad-flag-\x84.txt", 0x0800, "", "bad-flag-\xC3\xA4.txt"},
      {"field-\x84.txt", 0, ziptest::UnicodePathField("field-" + umlaut, "field-\x84.txt"), "field-" + umlaut},
      {"stale-\x84.txt", 0, ziptest::UnicodePathField("other-" + umlaut, "renamed"), "stale-\xC3\xA4.txt"},
      {"ascii-field.txt", 0, ziptest::UnicodePathField("real-" + umlaut, "ascii-field.txt"), "real-" + umlaut},
      {"bad-field-\x84.txt", 0, ziptest::UnicodePathField("\xFF", "bad-field-\x84.txt"), "bad-field-\xC3\xA4.txt"},
  };
  std::vector<Entry> entries;
  std::vector<std::string> expected = {".."};
  for (const Case& c : cases) {
    // The raw name doubles as the content, so extracting by the shown name proves that it leads to
    // the right entry.
    entries.push_back({.name = c.raw, .data = c.raw, .method = 0, .flags = c.flags, .extra = c.extra});
    expected.push_back(c.shown);
  }
  std::sort(expected.begin() + 1, expected.end());
  GVfsZip zip(writeZip(ziptest::Build(entries)));
  EXPECT_EQ(expected, ListNames(zip));
  for (const Case& c : cases)
    EXPECT_EQ(c.raw, extract(zip, c.shown.c_str())) << c.shown;

  // The whole upper half of the code page against Python's codec.
  std::string all;
  for (int c = 0x80; c <= 0xFF; c++)
    all += static_cast<char>(c);
  writeFile("cp437.bin", all);
  const std::string script = "import sys,os\n"
                             "r=sys.argv[1]\n"
                             "t=open(os.path.join(r,'cp437.bin'),'rb').read().decode('cp437')\n"
                             "open(os.path.join(r,'cp437.txt'),'wb').write(t.encode('utf-8'))\n";
  if (!RunPython(root, script))
    GTEST_SKIP() << "python3 is not available";
  GVfsZip table(writeZip(ziptest::Build({{.name = "x" + all, .data = ""}}), "table.zip"));
  EXPECT_EQ((std::vector<std::string>{"..", "x" + ReadNative(root / "cp437.txt")}), ListNames(table));
}

// The characters that names may not hold are mapped as in the names of
// local files, so that an entry can be copied out under its listed name.
TEST_F(GVfsZipTest, ForbiddenCharactersAreMappedAsInLocalNames)
{
  const std::vector<std::string> names = {"star*.txt", "what?.txt",  "say\"hi\".txt", "a<b>c.txt",
                                          "pipe|.txt", "tab\tx.txt", "bell\x07.txt"};
  std::vector<Entry> entries;
  for (const std::string& n : names)
    entries.push_back({.name = "dir/" + n, .data = n});
  GVfsZip zip(writeZip(ziptest::Build(entries)));
  ListDir(zip);
  std::vector<std::string> listed = ListNames(zip, "dir/");
  ASSERT_EQ(names.size() + 1, listed.size());
  for (const std::string& n : names) {
    // A local file of that name, as the layer shows it.
    writeFile("local/" + n, "");
    char os2Path[4096];
    // The name the layer gives a real local file is taken as the standard, so no mapping table is
    // repeated here.
    ASSERT_EQ(NO_ERROR, LxFromNativePath((root / "local" / n).c_str(), os2Path, sizeof os2Path));
    const std::string local = std::string(os2Path).substr(std::string("V:\\local\\").size());
    // Had the local name come back unchanged, the comparison would prove nothing about the
    // mapping.
    EXPECT_NE(n, local);
    EXPECT_NE(listed.end(), std::find(listed.begin(), listed.end(), local)) << n;
    EXPECT_EQ(n, extract(zip, ("dir/" + local).c_str())) << n;
  }
}

// A member whose data reaches into the record of another, or two members
// that share one record, make a small archive expand without end: they are
// refused, while the members around them are extracted.
TEST_F(GVfsZipTest, MembersThatOverlapAreRefused)
{
  const std::string data = Pattern(5000, 4);
  const std::vector<Entry> entries = {{.name = "a.txt", .data = data, .method = 0},
                                      {.name = "b.txt", .data = "bee", .method = 0},
                                      {.name = "c.txt", .data = "sea", .method = 0}};
  const std::string bytes = ziptest::Build(entries);
  const size_t centralA = bytes.find("PK\x01\x02");
  const size_t centralB = bytes.find("PK\x01\x02", centralA + 4);
  const size_t centralC = bytes.find("PK\x01\x02", centralB + 4);
  const uint32_t recordB = static_cast<uint32_t>(bytes.find("PK\x03\x04", 4));

  struct Case {
    const char* label;
    std::string bytes;
    std::vector<std::string> refused;
  };
  std::vector<Case> cases;
  // a.txt's sizes take in b.txt's record and data.
  std::string reaching = bytes;
  // Offsets 20 and 24 of a central header hold the compressed and the uncompressed size. b.txt's
  // record takes 30 + 5 + 3 = 38 bytes, so 40 bytes more than a.txt's own data swallow it whole.
  // Both sizes are changed alike because a stored member needs them equal.
  Patch32(reaching, centralA + 20, static_cast<uint32_t>(data.size() + 40));
  Patch32(reaching, centralA + 24, static_cast<uint32_t>(data.size() + 40));
  cases.push_back({"reaching", reaching, {"a.txt"}});
  // c.txt points at b.txt's record.
  std::string shared = bytes;
  Patch32(shared, centralC + 42, recordB);
  cases.push_back({"shared", shared, {"b.txt", "c.txt"}});
  // The last member reaching into the central directory.
  std::string last = bytes;
  // c.txt has 3 bytes of data in front of the central directory; a recorded 30 run 27 bytes into
  // it.
  Patch32(last, centralC + 20, 30);
  Patch32(last, centralC + 24, 30);
  cases.push_back({"into the directory", last, {"c.txt"}});

  for (const Case& c : cases) {
    GVfsZip zip(writeZip(c.bytes));
    EXPECT_EQ((std::vector<std::string>{"..", "a.txt", "b.txt", "c.txt"}), ListNames(zip)) << c.label;
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
      const bool refused = std::find(c.refused.begin(), c.refused.end(), name) != c.refused.end();
      const std::string message = extractionError(zip, name);
      EXPECT_EQ(refused, message.find("overlaps another entry") != std::string::npos)
          << c.label << " " << name << ": " << message;
    }
    EXPECT_EQ(0, temporaryFileCount()) << c.label;
  }
  // The same archive without a patch: members that touch end to end, as these do, are no overlap.
  GVfsZip good(writeZip(bytes, "good.zip"));
  ListDir(good);
  EXPECT_EQ(data, extract(good, "a.txt"));
  EXPECT_EQ("sea", extract(good, "c.txt"));
}

// One part of an archive split over several files or disks says so.
TEST_F(GVfsZipTest, PartOfAMultiPartArchiveIsNamedAsSuch)
{
  const std::string bytes = ziptest::Build({{.name = "a.txt", .data = "1"}});
  const size_t record = bytes.rfind("PK\x05\x06");
  std::vector<std::string> parts;
  // The pairs are offsets in the end record and values: 4 holds the number of this disk, 6 that of
  // the disk where the directory starts. A nonzero value in either is enough.
  for (const auto& [field, value] : std::vector<std::pair<size_t, uint16_t>>{{4, 1}, {6, 1}, {4, 2}}) {
    std::string part = bytes;
    Patch16(part, record + field, value);
    parts.push_back(part);
  }
  for (size_t i = 0; i < parts.size(); i++) {
    GVfsZip zip(writeZip(parts[i], "part" + std::to_string(i) + ".zip"));
    EXPECT_NE(std::string::npos, ListingError(zip).find("one part of a multi-part archive")) << i;
  }

  writeFile("src/random.bin", Pattern(200000, 8) + std::string(1, '\0') + Pattern(200000, 3));
  const std::string command =
      "cd '" + (root / "src").string() + "' && zip -q -0 -s 64k ../split.zip random.bin >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0 || !std::filesystem::exists(root / "split.z01"))
    GTEST_SKIP() << "Info-ZIP's zip is not available";
  GVfsZip split("V:\\split.zip");
  EXPECT_NE(std::string::npos, ListingError(split).find("one part of a multi-part archive"));
}

// A file and a directory of the same name list once, and a directory
// holding many entries lists once.
TEST_F(GVfsZipTest, EachNameOfADirectoryIsListedOnce)
{
  // '!' (0x21) sorts before '/' (0x2F) and '0' (0x30) right after it. In byte order docs!x
  // therefore stands between the file docs and the paths below docs/, so the two uses of the name
  // are not neighbours and dropping adjacent repeats would not be enough.
  GVfsZip zip(writeZip(ziptest::Build({{.name = "docs", .data = "file"},
                                       {.name = "docs!x", .data = "!"},
                                       {.name = "docs/a.txt", .data = "a"},
                                       {.name = "docs/b/c.txt", .data = "c"},
                                       {.name = "docs/b/d.txt", .data = "d"},
                                       {.name = "docs/b/e/f.txt", .data = "f"},
                                       {.name = "docs/bb/g.txt", .data = "g"},
                                       {.name = "docs0/h.txt", .data = "h"}})));
  EXPECT_EQ((std::vector<std::string>{"..", "docs", "docs!x", "docs0"}), ListNames(zip));
  EXPECT_EQ((std::vector<std::string>{"..", "a.txt", "b", "bb"}), ListNames(zip, "docs/"));
  EXPECT_EQ((std::vector<std::string>{"..", "c.txt", "d.txt", "e"}), ListNames(zip, "docs/b/"));
}

// --- 8. The entry table -------------------------------------------------------------

// One listed item as name, extension and whether it is a directory.
struct Parts {
  std::string name;
  std::string extension;
  bool directory;
  bool operator==(const Parts& o) const = default;
};

std::ostream& operator<<(std::ostream& os, const Parts& p)
{
  return os << "{" << p.name << "|" << p.extension << (p.directory ? "|dir}" : "}");
}

std::vector<Parts> ListParts(GVfs& vfs, const GString& dir = GString::Empty)
{
  std::vector<Parts> out;
  GFileItem item;
  const int handle = vfs.findFirst(item, dir);
  // The item from findFirst, "..", is not recorded, because findNext overwrites it before the
  // first push_back. Handle 0 means that the search found nothing.
  while (handle != 0 && vfs.findNext(handle, item))
    out.push_back({item.getName().cstring(), item.getExtension().cstring(), item.isDirectory()});
  vfs.findClose(handle);
  return out;
}

// The extension is taken from the last part of a path only, from its last
// dot on, as the paths of local files split.
TEST_F(GVfsZipTest, NamesSplitIntoNameAndExtensionAsPathsDo)
{
  // A leading dot also starts an extension, which leaves ".profile" without a name, and a closing
  // dot is an extension by itself. In "v1.2/readme" the dot belongs to the directory, so readme
  // has none.
  const std::vector<std::string> names = {".profile", "a.",          "archive.tar.gz", "dir.d/",
                                          "noext",    "v1.2/readme", "v1.2/n.o.txt",   "x/y.z/w.q"};
  std::vector<Entry> entries;
  for (const std::string& name : names)
    entries.push_back({.name = name, .data = name.back() == '/' ? "" : "data of " + name});
  GVfsZip zip(writeZip(ziptest::Build(entries)));
  EXPECT_EQ((std::vector<Parts>{{"", ".profile", false},
                                {"a", ".", false},
                                {"archive.tar", ".gz", false},
                                {"dir", ".d", true},
                                {"noext", "", false},
                                {"v1", ".2", true},
                                {"x", "", true}}),
            ListParts(zip));
  EXPECT_EQ((std::vector<Parts>{{"n.o", ".txt", false}, {"readme", "", false}}), ListParts(zip, "v1.2/"));
  EXPECT_EQ((std::vector<Parts>{{"y", ".z", true}}), ListParts(zip, "x/"));
  EXPECT_EQ((std::vector<Parts>{{"w", ".q", false}}), ListParts(zip, "x/y.z/"));
  for (const std::string& name : names) {
    if (name.back() != '/') {
      EXPECT_EQ("data of " + name, extract(zip, name.c_str())) << name;
    }
  }
}

// Many entries with names that share prefixes, names up to the longest
// kept, repeated names and directories that only their members imply:
// every directory lists each of its files and subdirectories once, and
// every name extracts the data of its first entry.
TEST_F(GVfsZipTest, ALargeArchiveListsAsAModelOfItsPaths)
{
  // The characters '-', '.', '/' and '0' are 0x2D to 0x30, so a-b, a.b, a/ and a0 lie next to each
  // other in byte order, where a wrong end of a directory's range would show. Four 300-character
  // parts and three slashes make 1203, which goes past the length limit.
  const std::vector<std::string> parts = {"a", "a.b", "a-b", "ab", "b", "a0", std::string(300, 'L')};
  unsigned x = 7;
  auto next = [&x](unsigned n) {
    x = x * 1103515245u + 12345u;
    return (x >> 16) % n;
  };
  std::vector<Entry> entries;
  std::map<std::string, std::string> firstData;
  for (int i = 0; i < 3000; i++) {
    std::string name;
    const unsigned depth = next(4);
    for (unsigned d = 0; d < depth; d++)
      name += parts[next(static_cast<unsigned>(parts.size()))] + "/";
    name += parts[next(static_cast<unsigned>(parts.size()))];
    if (next(3) == 0)
      name += ".txt";
    // Cut to the longest name that is kept; a longer one would end the reading with an error.
    // Cutting can make two names equal, which then count as repeated.
    if (name.size() >= static_cast<size_t>(GVfsZip::MaxNameLength))
      name.resize(GVfsZip::MaxNameLength - 1);
    const std::string data = std::to_string(i);
    // emplace keeps the value that is already there, as the archive keeps the first of repeated
    // names.
    firstData.emplace(name, data);
    entries.push_back({.name = name, .data = data, .method = 0});
  }
  GVfsZip zip(writeZip(ziptest::Build(entries)));
  ListDir(zip);
  EXPECT_EQ(static_cast<int>(firstData.size()), zip.getItemCount());

  // The model: each directory's files, and its subdirectories that no file
  // of the same name hides.
  std::map<std::string, std::set<std::pair<std::string, bool>>> model;
  // For "a/b.txt" the inner loop enters a as a directory of "" and moves start behind the slash;
  // the line after the loop then enters b.txt as a file of "a/".
  for (const auto& [name, data] : firstData) {
    size_t start = 0;
    for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', start)) {
      const std::string dir = name.substr(0, start);
      const std::string sub = name.substr(start, slash - start);
      if (firstData.count(dir + sub) == 0)
        model[dir].insert({sub, true});
      start = slash + 1;
    }
    model[name.substr(0, start)].insert({name.substr(start), false});
  }
  for (const auto& [dir, expected] : model) {
    std::vector<Listed> listed = ListDir(zip, dir.c_str());
    ASSERT_FALSE(listed.empty()) << dir;
    listed.erase(listed.begin());
    std::set<std::pair<std::string, bool>> got;
    for (const Listed& l : listed)
      got.insert({l.name, (l.attributes & FILE_DIRECTORY) != 0});
    // The set swallows repeats, so the size comparison is what detects a name listed twice.
    EXPECT_EQ(listed.size(), got.size()) << dir;
    EXPECT_EQ(expected, got) << dir;
  }
  int checked = 0;
  for (const auto& [name, data] : firstData) {
    // Extracts a sample to limit the time: each 17th name, plus those over 600 characters, which
    // have at least two of the long parts. The counter moves for each name because it stands on
    // the left of ||.
    if (checked++ % 17 == 0 || name.size() > 600) {
      EXPECT_EQ(data, extract(zip, name.c_str())) << name;
    }
  }
}

}  // namespace
