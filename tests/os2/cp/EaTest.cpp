/*
 * Writes, reads and lists extended attributes through the Dos calls and compares them with the raw
 * Linux attributes of the same file. Fea2List lays out the input for WriteEa, ReadEa asks for one
 * attribute by name, and EnumNames lists what is there. The fixture makes one file, reached as
 * T:\f by the Dos calls and through native("f") by the Linux calls, so each side can check the
 * other. Values carry a type word in front, which AsciiValue builds for text; the later tests
 * cover values that lack it.
 */
#include <gtest/gtest.h>

#include <sys/xattr.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "support/DriveFixture.h"
#include "os2.h"

namespace {

using support::MakeFile;
using support::TestDrive;

// One attribute as an FEA2LIST: header, name and its zero, value.
std::vector<char> Fea2List(const std::string& name, const std::string& value, BYTE flags = 0)
{
  // The size is summed from field offsets, not from sizeof, because the name and value start right
  // at szName and padding would spoil the count. NAME with "value" adds 4 + 1 + 5 = 10 bytes to
  // the two offsets.
  std::vector<char> buf(offsetof(FEA2LIST, list) + offsetof(FEA2, szName) + name.size() + 1 + value.size());
  auto* list = reinterpret_cast<PFEA2LIST>(buf.data());
  list->cbList = static_cast<ULONG>(buf.size());
  FEA2* e = list->list;
  e->oNextEntryOffset = 0;
  e->fEA = flags;
  // cbName leaves out the terminating zero. The casts keep only the low bits, so a name must stay
  // within 255 bytes and a value within 65535.
  e->cbName = static_cast<BYTE>(name.size());
  e->cbValue = static_cast<USHORT>(value.size());
  char* p = buf.data() + offsetof(FEA2LIST, list) + offsetof(FEA2, szName);
  // Copying by size, not up to the first zero, lets a test pass a name or value with a zero byte
  // inside.
  memcpy(p, name.c_str(), name.size() + 1);
  memcpy(p + name.size() + 1, value.data(), value.size());
  return buf;
}

// Builds a text value: the type word as the bytes FD FF, the length in two bytes, low byte first,
// then the text. "A long name" has 11 characters and becomes FD FF 0B 00 and the text, 15 bytes in
// all.
std::string AsciiValue(const std::string& text)
{
  std::string v = "\xFD\xFF";
  v += static_cast<char>(text.size() & 0xFF);
  v += static_cast<char>(text.size() >> 8);
  return v + text;
}

// Sets a single attribute by path and returns the call's own code. The EAOP2 only points into the
// local vector, which therefore has to live until the call returns. An empty value removes the
// attribute.
APIRET WriteEa(const char* path, const std::string& name, const std::string& value, BYTE flags = 0)
{
  std::vector<char> list = Fea2List(name, value, flags);
  EAOP2 eaop{nullptr, reinterpret_cast<PFEA2LIST>(list.data()), 0};
  return DosSetPathInfo(path, FIL_QUERYEASIZE, &eaop, sizeof(eaop), DSPI_WRTTHRU);
}

// The value of one attribute by name, as FIL_QUERYEASFROMLIST answers it.
APIRET ReadEa(const char* path, const std::string& name, std::string* storedName, std::string* value,
              BYTE* flags = nullptr)
{
  std::vector<char> gea(offsetof(GEA2LIST, list) + offsetof(GEA2, szName) + name.size() + 1);
  auto* g = reinterpret_cast<PGEA2LIST>(gea.data());
  g->cbList = static_cast<ULONG>(gea.size());
  g->list[0].oNextEntryOffset = 0;
  g->list[0].cbName = static_cast<BYTE>(name.size());
  memcpy(gea.data() + offsetof(GEA2LIST, list) + offsetof(GEA2, szName), name.c_str(), name.size() + 1);
  // Large enough for the longest possible entry: a value of 65535 bytes and a name of 255 with its
  // zero still leave room for the headers.
  std::vector<char> fea(70000);
  auto* f = reinterpret_cast<PFEA2LIST>(fea.data());
  // On entry cbList states the room in the buffer; the answer is then written over the same list.
  f->cbList = static_cast<ULONG>(fea.size());
  EAOP2 eaop{g, f, 0};
  APIRET rc = DosQueryPathInfo(path, FIL_QUERYEASFROMLIST, &eaop, sizeof(eaop));
  // On failure the output strings and the flags keep what they held before.
  if (rc != NO_ERROR)
    return rc;
  const FEA2* e = f->list;
  const char* p = fea.data() + offsetof(FEA2LIST, list) + offsetof(FEA2, szName);
  *storedName = std::string(p, e->cbName);
  *value = std::string(p + e->cbName + 1, e->cbValue);
  // The flags are optional, since most callers compare just the name and the value.
  if (flags != nullptr)
    *flags = e->fEA;
  return NO_ERROR;
}

// Lists the attribute names in the order the call gives them. A failed call returns the single
// entry "error" and not an empty list, so that a test expecting no attributes cannot pass by
// accident.
std::vector<std::string> EnumNames(const char* path)
{
  std::vector<std::string> names;
  char buf[4096];
  // The largest count asks for as many entries as the buffer holds; the call replaces it with the
  // number it returned.
  ULONG count = 0xFFFFFFFF;
  if (DosEnumAttribute(ENUMEA_REFTYPE_PATH, path, 1, buf, sizeof(buf), &count, ENUMEA_LEVEL_NO_VALUE) != NO_ERROR)
    return {"error"};
  const char* p = buf;
  for (ULONG i = 0; i < count; ++i) {
    const auto* d = reinterpret_cast<const DENA2*>(p);
    names.emplace_back(d->szName, d->cbName);
    // The offset counts from the current entry, not from the start of the buffer. The loop ends by
    // count, so the last entry's offset does not matter.
    p += d->oNextEntryOffset;
  }
  return names;
}

class EaTest : public TestDrive
{
protected:
  // Skips the test where the file system refuses user attributes. The probe is removed again
  // because several tests expect the file to start with no attributes.
  void SetUp() override
  {
    TestDrive::SetUp();
    MakeFile(native("f"), "x");
    if (setxattr(native("f").c_str(), "user.probe", "1", 1, 0) != 0)
      GTEST_SKIP() << "no user attributes on this file system";
    ASSERT_EQ(0, removexattr(native("f").c_str(), "user.probe"));
  }
};

TEST_F(EaTest, TextAttributeIsStoredRawUnderUserName)
{
  ASSERT_EQ(NO_ERROR, WriteEa("T:\\f", ".LONGNAME", AsciiValue("A long name")));
  char raw[64];
  // The Linux name is "user." followed by the name as given, hence the two dots here.
  ssize_t n = getxattr(native("f").c_str(), "user..LONGNAME", raw, sizeof(raw));
  ASSERT_GT(n, 0);
  EXPECT_EQ(AsciiValue("A long name"), std::string(raw, static_cast<size_t>(n)));
  EXPECT_EQ(std::vector<std::string>{".LONGNAME"}, EnumNames("T:\\f"));
}

TEST_F(EaTest, BinaryValuesRoundTripByteForByte)
{
  std::string value = "\xFE\xFF";
  // Adding each byte from 0 to 255 after the type word puts zeros and high bytes into the value,
  // 258 bytes in all, so a copy that stops at a zero would show.
  for (int i = 0; i < 256; ++i)
    value += static_cast<char>(i);
  ASSERT_EQ(NO_ERROR, WriteEa("T:\\f", "BIN", value));
  std::string name, got;
  ASSERT_EQ(NO_ERROR, ReadEa("T:\\f", "bin", &name, &got));
  EXPECT_EQ("BIN", name);
  EXPECT_EQ(value, got);
  // Asking for a missing attribute is no error: the answer repeats the name as asked, with an
  // empty value.
  ASSERT_EQ(NO_ERROR, ReadEa("T:\\f", "absent", &name, &got));
  EXPECT_EQ("absent", name);
  EXPECT_EQ("", got);
}

TEST_F(EaTest, NamesDifferingOnlyInCaseAreOneAttribute)
{
  ASSERT_EQ(NO_ERROR, WriteEa("T:\\f", ".LONGNAME", AsciiValue("first")));
  ASSERT_EQ(NO_ERROR, WriteEa("T:\\f", ".longname", AsciiValue("second")));
  // The second write replaces the value, but the attribute keeps the spelling it was first stored
  // under.
  EXPECT_EQ(std::vector<std::string>{".LONGNAME"}, EnumNames("T:\\f"));
  std::string name, got;
  ASSERT_EQ(NO_ERROR, ReadEa("T:\\f", ".LongName", &name, &got));
  EXPECT_EQ(AsciiValue("second"), got);
  // An empty value removes it, by any case of its name.
  ASSERT_EQ(NO_ERROR, WriteEa("T:\\f", ".longNAME", ""));
  EXPECT_TRUE(EnumNames("T:\\f").empty());
  // Removing an attribute that does not exist succeeds too.
  EXPECT_EQ(NO_ERROR, WriteEa("T:\\f", "never.there", ""));
}

TEST_F(EaTest, EnumerationCountsFromAnyEntryWithValueSizes)
{
  ASSERT_EQ(NO_ERROR, WriteEa("T:\\f", "ONE", AsciiValue("1")));
  ASSERT_EQ(NO_ERROR, WriteEa("T:\\f", "TWO", AsciiValue("22")));
  // The order of the two names is left open, so the full listing serves as the reference for the
  // single steps below.
  std::vector<std::string> all = EnumNames("T:\\f");
  ASSERT_EQ(2u, all.size());
  char buf[512];
  // Entries count from 1. With two attributes, entry 3 lies just past the end and must answer
  // success with a count of 0, which is how a caller stepping one by one finds the end.
  for (ULONG entry = 1; entry <= 3; ++entry) {
    ULONG count = 1;
    ASSERT_EQ(NO_ERROR,
              DosEnumAttribute(ENUMEA_REFTYPE_PATH, "T:\\f", entry, buf, sizeof(buf), &count, ENUMEA_LEVEL_NO_VALUE));
    if (entry == 3) {
      EXPECT_EQ(0u, count);
      continue;
    }
    ASSERT_EQ(1u, count);
    const auto* d = reinterpret_cast<const DENA2*>(buf);
    std::string name(d->szName, d->cbName);
    EXPECT_EQ(all[entry - 1], name);
    // The size includes the type word and the length: 2 + 2 + 1 = 5 for "1" and 6 for "22".
    EXPECT_EQ(name == "ONE" ? 5 : 6, d->cbValue);
  }
  ULONG count = 1;
  // Six bytes cannot hold even one entry with its name, so the call must report the overflow and
  // not an empty result.
  EXPECT_EQ(ERROR_BUFFER_OVERFLOW,
            DosEnumAttribute(ENUMEA_REFTYPE_PATH, "T:\\f", 1, buf, 6, &count, ENUMEA_LEVEL_NO_VALUE));
}

TEST_F(EaTest, HandleCallsReadAndWriteTheOpenFile)
{
  HFILE hf = 0;
  ULONG action = 0;
  ASSERT_EQ(NO_ERROR, DosOpen("T:\\f", &hf, &action, 0, FILE_NORMAL, OPEN_ACTION_OPEN_IF_EXISTS,
                              OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYWRITE, nullptr));
  std::vector<char> list = Fea2List("Subject", AsciiValue("via handle"));
  EAOP2 eaop{nullptr, reinterpret_cast<PFEA2LIST>(list.data()), 0};
  ASSERT_EQ(NO_ERROR, DosSetFileInfo(hf, FIL_QUERYEASIZE, &eaop, sizeof(eaop)));
  char buf[256];
  ULONG count = 0xFFFFFFFF;
  // For a handle the reference argument is the address of the HFILE, not the handle itself.
  ASSERT_EQ(NO_ERROR,
            DosEnumAttribute(ENUMEA_REFTYPE_FHANDLE, &hf, 1, buf, sizeof(buf), &count, ENUMEA_LEVEL_NO_VALUE));
  EXPECT_EQ(1u, count);
  FILESTATUS4 fs4{};
  ASSERT_EQ(NO_ERROR, DosQueryFileInfo(hf, FIL_QUERYEASIZE, &fs4, sizeof(fs4)));
  // The size is that of a full list with this one entry: beyond the headers, 7 for "Subject", 1
  // for its zero and 4 + 10 for the value, 22 bytes.
  EXPECT_EQ(offsetof(FEA2LIST, list) + offsetof(FEA2, szName) + 7 + 1 + AsciiValue("via handle").size(), fs4.cbList);
  EXPECT_EQ(NO_ERROR, DosClose(hf));
  std::string name, got;
  // Reading by path after the close shows that the write through the handle reached the file
  // itself.
  ASSERT_EQ(NO_ERROR, ReadEa("T:\\f", "SUBJECT", &name, &got));
  EXPECT_EQ(AsciiValue("via handle"), got);
}

// File systems differ in how large a value they hold, so two results pass: the value is kept
// whole, or the write fails and leaves nothing behind. A shortened value fails on either path.
TEST_F(EaTest, ValueTooLargeIsAnErrorNotACut)
{
  std::string huge(60000, 'v');
  // The first two bytes form the type word of a binary value, so the rest is not taken for text.
  huge[0] = '\xFE';
  huge[1] = '\xFF';
  APIRET rc = WriteEa("T:\\f", "HUGE", huge);
  if (rc == NO_ERROR) {
    std::string name, got;
    ASSERT_EQ(NO_ERROR, ReadEa("T:\\f", "HUGE", &name, &got));
    EXPECT_EQ(huge, got) << "a file system that holds it keeps it whole";
    return;
  }
  EXPECT_EQ(ERROR_EAS_DIDNT_FIT, rc);
  EXPECT_TRUE(EnumNames("T:\\f").empty());
}

TEST_F(EaTest, ListsThatOverrunTheirSizeAreRefused)
{
  std::vector<char> list = Fea2List("NAME", "value");
  // The name and value alone take 10 bytes, and with the headers before them the entry runs past
  // the 12 claimed here.
  reinterpret_cast<PFEA2LIST>(list.data())->cbList = 12;
  EAOP2 eaop{nullptr, reinterpret_cast<PFEA2LIST>(list.data()), 0};
  EXPECT_EQ(ERROR_EA_LIST_INCONSISTENT, DosSetPathInfo("T:\\f", FIL_QUERYEASIZE, &eaop, sizeof(eaop), 0));
  EXPECT_EQ(ERROR_INVALID_EA_NAME, WriteEa("T:\\f", "OS2.ATTR", "\x02"));
}

TEST(EaUnsupportedTest, FileSystemWithoutUserAttributesAnswers282)
{
  // Each failed step returns its own number, so the final comparison with 0 tells which one it
  // was. 77 is kept apart to mean a skip.
  int rc = support::RunOnOwnMount("ramfs", [](const std::string& dir) {
    if (LxMapDrive('R', dir.c_str()) != NO_ERROR)
      return 1;
    std::string file = dir + "/f";
    int fd = open(file.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0)
      return 2;
    close(fd);
    if (setxattr(file.c_str(), "user.probe", "1", 1, 0) == 0)
      return 77;  // this ramfs keeps them after all
    if (WriteEa("R:\\f", ".LONGNAME", AsciiValue("x")) != ERROR_EAS_NOT_SUPPORTED)
      return 3;
    // Reading finds nothing and fails nothing; attributes fall back.
    if (!EnumNames("R:\\f").empty())
      return 4;
    // The attribute byte cannot be stored here, yet setting it must succeed. FILE_SYSTEM is then
    // not read back: the query has to overwrite it with FILE_ARCHIVED.
    FILESTATUS3 fs{};
    fs.attrFile = FILE_SYSTEM;
    if (DosSetPathInfo("R:\\f", FIL_STANDARD, &fs, sizeof(fs), 0) != NO_ERROR)
      return 5;
    if (DosQueryPathInfo("R:\\f", FIL_STANDARD, &fs, sizeof(fs)) != NO_ERROR || fs.attrFile != FILE_ARCHIVED)
      return 6;
    return 0;
  });
  if (rc == 77)
    GTEST_SKIP() << "cannot mount a file system without user attributes here";
  EXPECT_EQ(0, rc);
}

TEST_F(EaTest, NamesWithAZeroByteOrTheLayersOwnAreRefused)
{
  // The explicit lengths 10 and 3 keep the zero byte and what follows it; a plain literal would
  // end at the zero and test a different name.
  const std::string names[] = {"os2.attr", "OS2.Attr", std::string("os2.attr\0x", 10), std::string("a\0b", 3)};
  for (const std::string& name : names)
    EXPECT_EQ(ERROR_INVALID_EA_NAME, WriteEa("T:\\f", name, AsciiValue("v"))) << name.size();
  char raw[8];
  // A name cut at its zero byte would have landed under one of these two Linux names, so both must
  // be absent.
  EXPECT_LT(getxattr(native("f").c_str(), "user.os2.attr", raw, sizeof(raw)), 0);
  EXPECT_LT(getxattr(native("f").c_str(), "user.a", raw, sizeof(raw)), 0);
  EXPECT_TRUE(EnumNames("T:\\f").empty());
  std::string stored, value;
  EXPECT_EQ(ERROR_INVALID_EA_NAME, ReadEa("T:\\f", std::string("a\0b", 3), &stored, &value));
}

// Values set by other Linux programs (setfattr) carry no type word: text
// reads as EAT_ASCII, flagged, and anything else as the bytes it is.
TEST_F(EaTest, UntypedTextOfOtherProgramsReadsAsFlaggedText)
{
  struct Case {
    std::string raw, shown;
    BYTE flags;
  };
  // The literal is split because "b" is a hex digit and would be read as part of the \xFF escape.
  const std::string typedBinary = std::string("\xFE\xFF") + "bin";
  const Case cases[] = {
      {"hello", AsciiValue("hello"), LXFEA_UNTYPED},
      {"gr\xC3\xBC\xC3\x9F \xE2\x9C\x93", AsciiValue("gr\xC3\xBC\xC3\x9F \xE2\x9C\x93"), LXFEA_UNTYPED},
      {std::string("a\0b", 3), std::string("a\0b", 3), 0},  // a zero byte: binary
      {"\x80\x01", "\x80\x01", 0},                          // no UTF-8
      {"\xC0\xAF", "\xC0\xAF", 0},                          // an overlong form
      {AsciiValue("typed"), AsciiValue("typed"), 0},
      {typedBinary, typedBinary, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    ASSERT_EQ(0, setxattr(native("f").c_str(), "user.comment", c.raw.data(), c.raw.size(), 0));
    std::string name, got;
    // Starts at a value no case expects, so a call that leaves the flags alone is noticed.
    BYTE flags = 0xFF;
    ASSERT_EQ(NO_ERROR, ReadEa("T:\\f", "comment", &name, &got, &flags));
    EXPECT_EQ(c.shown, got);
    EXPECT_EQ(c.flags, flags);
    char buf[256];
    ULONG count = 1;
    ASSERT_EQ(NO_ERROR,
              DosEnumAttribute(ENUMEA_REFTYPE_PATH, "T:\\f", 1, buf, sizeof(buf), &count, ENUMEA_LEVEL_NO_VALUE));
    ASSERT_EQ(1u, count);
    // The sizes must be those of the value as shown, not as stored: "hello" takes 5 bytes in the
    // file but counts as 9 with type word and length. A caller sizes its buffer by them.
    EXPECT_EQ(c.shown.size(), reinterpret_cast<const DENA2*>(buf)->cbValue);
    EXPECT_EQ(c.flags, reinterpret_cast<const DENA2*>(buf)->fEA);
    FILESTATUS4 fs4{};
    ASSERT_EQ(NO_ERROR, DosQueryPathInfo("T:\\f", FIL_QUERYEASIZE, &fs4, sizeof(fs4)));
    EXPECT_EQ(offsetof(FEA2LIST, list) + offsetof(FEA2, szName) + 7 + 1 + c.shown.size(), fs4.cbList);
  }
}

// Text written over untyped text, or with the flag (a copy of such a value
// to another file), is stored as the text alone; anything else keeps its type
// word.
TEST_F(EaTest, TextWrittenAsUntypedIsStoredWithoutTypeWord)
{
  struct Case {
    const char* what;
    std::optional<std::string> before;  // the raw value, if any
    std::string written;
    BYTE flags;
    std::string stored;
  };
  const std::string binary = std::string("\xFE\xFF") + "xy";
  // The type word is dropped only if reading can rebuild the same value. "changed" alone reads
  // back as FD FF 07 00 and the text. Text with a zero byte would come back as binary, an empty
  // text would leave no bytes at all, and "abcd" would come back with length 4 where 3 was
  // written, so these keep it.
  const Case cases[] = {
      {"edited text of another program", "hello", AsciiValue("changed"), 0, "changed"},
      {"edited, flag kept", "hello", AsciiValue("changed"), LXFEA_UNTYPED, "changed"},
      {"a copy to a new file", std::nullopt, AsciiValue("hello"), LXFEA_UNTYPED, "hello"},
      {"a new text of ours", std::nullopt, AsciiValue("hello"), 0, AsciiValue("hello")},
      {"our typed text", AsciiValue("z"), AsciiValue("new"), 0, AsciiValue("new")},
      {"binary over untyped text", "hello", binary, LXFEA_UNTYPED, binary},
      {"text with a zero byte", "hello", AsciiValue(std::string("a\0b", 3)), LXFEA_UNTYPED,
       AsciiValue(std::string("a\0b", 3))},
      {"empty text", "hello", AsciiValue(""), LXFEA_UNTYPED, AsciiValue("")},
      {"a length that does not fill the value", "hello", AsciiValue("abc") + "d", LXFEA_UNTYPED,
       AsciiValue("abc") + "d"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    (void)removexattr(native("f").c_str(), "user.comment");
    // Without a value in before the attribute does not exist when the write comes, so only the
    // flag can mark the text as untyped.
    if (c.before) {
      ASSERT_EQ(0, setxattr(native("f").c_str(), "user.comment", c.before->data(), c.before->size(), 0));
    }
    ASSERT_EQ(NO_ERROR, WriteEa("T:\\f", "comment", c.written, c.flags));
    char raw[64];
    ssize_t n = getxattr(native("f").c_str(), "user.comment", raw, sizeof(raw));
    ASSERT_GE(n, 0);
    EXPECT_EQ(c.stored, std::string(raw, static_cast<size_t>(n)));
    // Whatever was stored reads back as written.
    std::string name, got;
    ASSERT_EQ(NO_ERROR, ReadEa("T:\\f", "comment", &name, &got));
    EXPECT_EQ(c.written, got);
  }
}

}  // namespace
