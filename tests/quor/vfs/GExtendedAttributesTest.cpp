/*
 * Checks a set of extended attributes from two sides: through its own getters, and through the
 * Linux xattr calls that show the bytes on the disk. The fixture plants values with setRaw and
 * reads them back with raw and rawNames, while TextValue builds the bytes expected for a text. A
 * set is loaded from a path, a GFile or an open handle, changed in memory and then written with
 * writeEAs, so the tests look at the disk after that call. The class takes names without the
 * prefix "user." that the Linux calls need.
 */
#include "quor/vfs/GExtendedAttributes.h"

#include <gtest/gtest.h>

// The test reads the Linux attributes directly, to see what other programs
// (getfattr, a backup tool) find on the disk.
#include <sys/xattr.h>

#include <algorithm>
#include <string>
#include <vector>

#include "quor/exceptions/GIllegalArgumentException.h"
#include "support/LibraryDrives.h"

namespace {

// The stored form is the type word FD FF, the length with its low byte first, and the text without
// a closing zero: "old" becomes FD FF 03 00 6F 6C 64.
std::vector<unsigned char> TextValue(const std::string& text)
{
  std::vector<unsigned char> v(text.size() + 4);
  v[0] = 0xFD;
  v[1] = 0xFF;
  v[2] = static_cast<unsigned char>(text.size() & 0xFF);
  v[3] = static_cast<unsigned char>(text.size() >> 8);
  std::copy(text.begin(), text.end(), v.begin() + 4);
  return v;
}

}  // namespace

class GExtendedAttributesTest : public support::LibraryTestDrive
{
protected:
  void SetUp() override
  {
    support::LibraryTestDrive::SetUp();
    writeFile("f.txt", "content");
    // GTEST_SKIP returns from SetUp and googletest then leaves out the test body, so a file system
    // without user attributes gives skipped tests, not failures.
    if (setxattr(native("f.txt").c_str(), "user.probe", "1", 1, 0) != 0)
      GTEST_SKIP() << "the test directory's file system keeps no user attributes";
    // A probe left behind would turn up in the sets loaded from f.txt and spoil the counts.
    removexattr(native("f.txt").c_str(), "user.probe");
  }

  // A failed read gives an empty vector, so a missing attribute looks like an empty value. The
  // tests use this to see that one is gone.
  std::vector<unsigned char> raw(const std::string& file, const std::string& name) const
  {
    std::vector<unsigned char> value(70000);
    ssize_t n = getxattr(native(file).c_str(), name.c_str(), value.data(), value.size());
    value.resize(n < 0 ? 0 : static_cast<size_t>(n));
    return value;
  }

  std::vector<std::string> rawNames(const std::string& file) const
  {
    char buffer[65536];
    ssize_t n = listxattr(native(file).c_str(), buffer, sizeof(buffer));
    std::vector<std::string> names;
    // The names lie back to back, each closed by a zero, so "user.KEEP" moves i by 10. On failure
    // n is -1 and the list stays empty.
    for (ssize_t i = 0; i < n;) {
      std::string name(buffer + i);
      i += static_cast<ssize_t>(name.size()) + 1;
      if (name.rfind("user.", 0) == 0 && name != "user.os2.attr")
        names.push_back(name);
    }
    return names;
  }

  // A failing ASSERT_EQ leaves this helper but not the calling test, which goes on with the
  // failure recorded.
  void setRaw(const std::string& file, const std::string& name, const std::vector<unsigned char>& value) const
  {
    ASSERT_EQ(setxattr(native(file).c_str(), name.c_str(), value.data(), value.size(), 0), 0);
  }
};

TEST_F(GExtendedAttributesTest, TextAttributeLandsAsUserAttributeWithTheTypeWord)
{
  GExtendedAttributes none(os2("f.txt"));
  EXPECT_EQ(none.getEACount(), 0);
  EXPECT_STREQ(none.getEAString(".LONGNAME"), "");
  none.setEAString(".LONGNAME", "A long name.txt");
  EXPECT_EQ(none.writeEAs(os2("f.txt")), 0u);

  EXPECT_EQ(rawNames("f.txt"), std::vector<std::string>{"user..LONGNAME"});
  // Fifteen characters, so the value has to start with FD FF 0F 00.
  EXPECT_EQ(raw("f.txt", "user..LONGNAME"), TextValue("A long name.txt"));

  GExtendedAttributes back{GFile(os2("f.txt"))};
  ASSERT_EQ(back.getEACount(), 1);
  EXPECT_STREQ(back.getIndexedEAName(0), ".LONGNAME");
  EXPECT_EQ(back.getIndexedEAType(0), 1);
  EXPECT_STREQ(back.getEAString(".longname"), "A long name.txt");
  EXPECT_TRUE(back.isEADefined(".LongName"));
  EXPECT_TRUE(back.hasEqualEAs(none));
}

// Names match without regard to case, and the spelling stored first stays. Linux attribute names
// are case-sensitive, so writing the new spelling would leave two attributes side by side on the
// disk.
TEST_F(GExtendedAttributesTest, SettingInOtherCaseReplacesAndKeepsTheStoredName)
{
  setRaw("f.txt", "user..LONGNAME", TextValue("old"));
  GExtendedAttributes eas(os2("f.txt"));
  eas.setEAString(".longname", "new");
  EXPECT_EQ(eas.getEACount(), 1);
  EXPECT_STREQ(eas.getIndexedEAName(0), ".LONGNAME");
  EXPECT_EQ(eas.writeEAs(os2("f.txt")), 0u);
  EXPECT_EQ(rawNames("f.txt"), std::vector<std::string>{"user..LONGNAME"});
  EXPECT_EQ(raw("f.txt", "user..LONGNAME"), TextValue("new"));
}

TEST_F(GExtendedAttributesTest, RemovalHidesTheNameUntilSetAgainAndDeletesOnWrite)
{
  setRaw("f.txt", "user.KEEP", TextValue("k"));
  setRaw("f.txt", "user.DROP", TextValue("d"));
  GExtendedAttributes eas(os2("f.txt"));
  ASSERT_EQ(eas.getEACount(), 2);
  eas.removeEA("drop");
  // Removing a name twice must count once: the set goes from 2 entries to 1, not to 0.
  eas.removeEA("DROP");
  EXPECT_EQ(eas.getEACount(), 1);
  EXPECT_FALSE(eas.isEADefined("DROP"));
  EXPECT_STREQ(eas.getEAString("DROP"), "");
  EXPECT_STREQ(eas.getIndexedEAName(0), "KEEP");
  // Indexes run over the entries still visible, so 1 is already past the end. An index outside the
  // range gives an empty name or a null pointer and throws nothing.
  EXPECT_STREQ(eas.getIndexedEAName(1), "");
  EXPECT_STREQ(eas.getIndexedEAName(-1), "");
  EXPECT_EQ(eas.getIndexedEA(1), nullptr);

  eas.setEAString("DROP", "back");
  EXPECT_EQ(eas.getEACount(), 2);
  EXPECT_STREQ(eas.getEAString("drop"), "back");

  eas.removeEA("DROP");
  EXPECT_EQ(eas.writeEAs(os2("f.txt")), 0u);
  EXPECT_EQ(rawNames("f.txt"), std::vector<std::string>{"user.KEEP"});
}

TEST_F(GExtendedAttributesTest, ValuesOfOtherTypesRoundTripByteForByte)
{
  std::vector<unsigned char> binary = {0xFE, 0xFF, 0x04, 0x00, 0x00, 0xFF, 0x0A, 0x0D};
  // This value holds a complete text, FD FF 01 00 'x', behind another type word. Only the first
  // word decides the type, so it must not be read as text.
  std::vector<unsigned char> multi = {0xDF, 0xFF, 0x00, 0x00, 0x01, 0x00, 0xFD, 0xFF, 0x01, 0x00, 'x'};
  setRaw("f.txt", "user.BIN", binary);
  setRaw("f.txt", "user.MV", multi);
  GExtendedAttributes eas(os2("f.txt"));
  ASSERT_EQ(eas.getEACount(), 2);
  for (int i = 0; i < 2; i++) {
    EXPECT_EQ(eas.getIndexedEAType(i), 0);
    EXPECT_STREQ(eas.getEAString(eas.getIndexedEAName(i)), "");
  }
  writeFile("copy.txt", "");
  EXPECT_EQ(eas.writeEAs(os2("copy.txt")), 0u);
  EXPECT_EQ(raw("copy.txt", "user.BIN"), binary);
  EXPECT_EQ(raw("copy.txt", "user.MV"), multi);

  int err = 0;
  GSysFileHandle h = GFile::OpenFile(os2("copy.txt"), &err, true, 0, 0, 0, nullptr);
  ASSERT_NE(h, 0u);
  GExtendedAttributes viaHandle(h);
  EXPECT_EQ(viaHandle.getEACount(), 2);
  // Setting a text changes the type as well: the type word of BIN becomes FD FF on the disk, while
  // MV keeps its loaded bytes.
  viaHandle.setEAString("BIN", "now text");
  EXPECT_EQ(viaHandle.writeEAs(h), 0u);
  EXPECT_EQ(GFile::CloseFile(h), 0u);
  EXPECT_EQ(raw("copy.txt", "user.BIN"), TextValue("now text"));
  EXPECT_EQ(raw("copy.txt", "user.MV"), multi);
}

// X.LONGNAME ends in both .LONGNAME and LONGNAME, so a match on the end of the name would delete
// the wrong attribute. DiscardEA works on the disk directly and answers false when it finds
// nothing to delete.
TEST_F(GExtendedAttributesTest, DiscardMatchesWholeNamesOnly)
{
  setRaw("f.txt", "user.X.LONGNAME", TextValue("x"));
  EXPECT_FALSE(GExtendedAttributes::DiscardEA(os2("f.txt"), ".LONGNAME"));
  EXPECT_FALSE(GExtendedAttributes::DiscardEA(os2("f.txt"), "LONGNAME"));
  EXPECT_EQ(rawNames("f.txt"), std::vector<std::string>{"user.X.LONGNAME"});
  EXPECT_TRUE(GExtendedAttributes::DiscardEA(os2("f.txt"), "x.longname"));
  EXPECT_TRUE(rawNames("f.txt").empty());
  EXPECT_FALSE(GExtendedAttributes::DiscardEA(os2("f.txt"), "x.longname"));
}

// Each name takes 67 or 68 bytes in the system's list, with "user." and the closing zero, so 30
// names take 2030 bytes. A search that stops after 1024 bytes could miss the one wanted.
TEST_F(GExtendedAttributesTest, DiscardFindsNamesBeyondTheFirstKilobyte)
{
  const std::string pad(60, 'n');
  for (int i = 0; i < 30; i++)
    setRaw("f.txt", "user." + pad + std::to_string(i), TextValue("v"));
  const std::string last = pad + "29";
  EXPECT_TRUE(GFile(os2("f.txt")).removeEA(last.c_str()));
  EXPECT_TRUE(raw("f.txt", "user." + last).empty());
  EXPECT_EQ(rawNames("f.txt").size(), 29u);
}

TEST_F(GExtendedAttributesTest, WriteWhereAttributesAreNotSupportedKeepsEverythingInMemory)
{
  // A device file takes no user attributes, like a file system without them.
  GExtendedAttributes eas("C:\\dev\\null");
  EXPECT_EQ(eas.getEACount(), 0);
  eas.setEAString(".LONGNAME", "x");
  // Set and removed before the write, so the failing write meets a pending removal. GONE must
  // neither come back in memory nor reach f.txt later.
  eas.setEAString("GONE", "y");
  eas.removeEA("GONE");
  EXPECT_EQ(eas.writeEAs("C:\\dev\\null"), static_cast<APIRET>(ERROR_EAS_NOT_SUPPORTED));
  EXPECT_EQ(eas.getEACount(), 1);
  EXPECT_STREQ(eas.getEAString(".LONGNAME"), "x");
  EXPECT_FALSE(eas.isEADefined("GONE"));

  // The set is intact and can still be written elsewhere.
  EXPECT_EQ(eas.writeEAs(os2("f.txt")), 0u);
  EXPECT_EQ(rawNames("f.txt"), std::vector<std::string>{"user..LONGNAME"});
}

TEST_F(GExtendedAttributesTest, ComparisonLooksAtTextValues)
{
  GExtendedAttributes a(os2("f.txt"));
  GExtendedAttributes b(os2("f.txt"));
  a.setEAString("K", "1");
  EXPECT_FALSE(a.hasEqualEAs(b));
  b.setEAString("k", "1");
  EXPECT_TRUE(a.hasEqualEAs(b));
  b.setEAString("K", "2");
  EXPECT_FALSE(a.hasEqualEAs(b));
}

// The length of a text has 16 bits for value and header together: 65532 + 4 is 65536, one more
// than fits. Names may have 1 to 255 characters, and a refused call must leave no entry behind.
TEST_F(GExtendedAttributesTest, NamesAndTextsTheSystemCannotHoldAreRefused)
{
  GExtendedAttributes eas(os2("f.txt"));
  EXPECT_THROW(eas.setEAString(GString(std::string(256, 'n').c_str()), "x"), GIllegalArgumentException);
  EXPECT_THROW(eas.setEAString("", "x"), GIllegalArgumentException);
  EXPECT_THROW(eas.setEAString("N", GString(std::string(65532, 't').c_str())), GIllegalArgumentException);
  eas.setEAString(GString(std::string(255, 'n').c_str()), "fits");
  EXPECT_EQ(eas.getEACount(), 1);
}
