#include "quor/vfs/GVfsZip.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "VfsListing.h"
#include "support/LibraryDrives.h"
#include "ZipBuilder.h"
#include "quor/exceptions/GFileNotFoundException.h"

namespace {

using ziptest::Entry;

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

class GVfsZipTest : public VfsTestDrive
{
protected:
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
    return ReadOs2(file->physicalPath);
  }

  // The message of the GIOException an extraction raises, "" without one.
  std::string extractionError(GVfsZip& zip, const GString& name)
  {
    try {
      GVfs::WorkStatus status;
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

  std::vector<Listed> root = ListDir(zip);
  ASSERT_EQ(4u, root.size());
  EXPECT_EQ((Listed{"..", 0x10, 0, 0}), root[0]);
  EXPECT_EQ((Listed{"docs", 0x30, 0, 0}), root[1]);
  EXPECT_EQ((Listed{"empty.bin", 0x20, 0, 0}), root[2]);
  EXPECT_EQ((Listed{"readme.txt", 0x20, 13, 13}), root[3]);

  std::vector<Listed> docs = ListDir(zip, "docs/");
  ASSERT_EQ(3u, docs.size());
  EXPECT_EQ("c.txt", docs[1].name);
  EXPECT_EQ(0x20, docs[1].attributes);
  EXPECT_EQ(3u, docs[1].size);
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
  GVfsZip found(writeZip(ziptest::Build(entries, std::string(65534, 'c')), "long.zip"));
  EXPECT_EQ((std::vector<std::string>{"..", "a.txt"}), ListNames(found));

  GString tooLong = writeZip(ziptest::Build(entries, std::string(65535, 'c')), "toolong.zip");
  GVfsZip notFound(tooLong);
  GFileItem item;
  try {
    notFound.findFirst(item);
    FAIL() << "no exception";
  } catch (GIOException& e) {
    EXPECT_EQ(GString("End-Of-Central-Directory not found in ZIP-file: ") + tooLong, e.getMessage());
  }
}

TEST_F(GVfsZipTest, FilesThatAreNoArchiveRaiseEndRecordNotFound)
{
  const std::vector<std::string> contents = {"", std::string(21, 'P'), std::string(5000, 'x'), "PK\x05\x06"};
  for (size_t i = 0; i < contents.size(); i++) {
    GString path = writeZip(contents[i], "bad" + std::to_string(i) + ".zip");
    GVfsZip zip(path);
    GFileItem item;
    try {
      zip.findFirst(item);
      ADD_FAILURE() << "case " << i;
    } catch (GIOException& e) {
      EXPECT_EQ(GString("End-Of-Central-Directory not found in ZIP-file: ") + path, e.getMessage()) << i;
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
  EXPECT_EQ(5u, root[1].size);
  EXPECT_EQ("first", extract(zip, "a.txt"));
  EXPECT_EQ(1, zip.getItemCount());
}

TEST_F(GVfsZipTest, NamesDifferingInCaseAreTwoItems)
{
  GVfsZip zip(writeZip(ziptest::Build({{.name = "Read.me", .data = "upper"}, {.name = "read.me", .data = "lower"}})));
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
  const std::string data = Pattern(200000, 3);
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
  const size_t dataStart = 30 + e.name.size();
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
  const std::string data(32 * 1024 * 1024, 'z');
  for (uint16_t method : {uint16_t(0), uint16_t(8)}) {
    GVfsZip zip(writeZip(ziptest::Build({{.name = "big.bin", .data = data, .method = method}})));
    ListDir(zip);
    GVfs::WorkStatus status;
    std::thread canceller([&status] {
      while (status.getProgress() == 0)
        std::this_thread::yield();
      status.requestCancel();
    });
    GVfs::File* file = zip.preparePhysicalFile("big.bin", status, "t");
    canceller.join();
    EXPECT_EQ(nullptr, file) << method;
    delete file;
    EXPECT_GT(status.getProgress(), 0) << method;
    EXPECT_LT(status.getProgress(), static_cast<long long>(data.size())) << method;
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
  EXPECT_EQ((std::vector<std::string>{"..", "a", "abs", "evil.txt"}), ListNames(zip));
  EXPECT_EQ((std::vector<std::string>{"..", "b.txt"}), ListNames(zip, "a/"));
  EXPECT_EQ("e", extract(zip, "evil.txt"));
  EXPECT_EQ("b", extract(zip, "a/b.txt"));
}

TEST_F(GVfsZipTest, OverlongNameEndsTheListingWithAnError)
{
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
  bytes[second + 2] = 'X';
  GVfsZip zip(writeZip(bytes));
  EXPECT_EQ((std::vector<std::string>{"..", "a.txt"}), ListNames(zip));

  // A directory offset beyond the end of the file: nothing to list.
  std::string beyond = ziptest::Build({{.name = "a.txt", .data = "1"}});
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

  const std::string zipCommand = "cd '" + (root / "src").string() +
                                 "' && zip -q -r -z ../info.zip . >/dev/null 2>&1 <<'EOF'\ninfo comment\n.\nEOF";
  if (std::system(zipCommand.c_str()) != 0)
    GTEST_SKIP() << "Info-ZIP's zip is not available";
  GVfsZip info("V:\\info.zip");
  EXPECT_EQ((std::vector<std::string>{"..", "sub", "top.txt"}), ListNames(info));
  EXPECT_EQ(Pattern(100000, 22), extract(info, "sub/deep/nested.txt"));
  EXPECT_EQ("stored bytes", extract(info, "sub/store.bin"));
}

}  // namespace
