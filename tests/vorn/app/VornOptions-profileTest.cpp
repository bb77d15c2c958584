// The program-wide options in the settings file: which groups a save writes
// under which conditions, the clamps on reading and the round trip.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "quor/util/GSectionBag.h"
#include "support/TempDir.h"
#include "vorn/app/VornOptions.h"

namespace {

// Gathers the group names into a set, so the comparison with an expected set depends neither on
// the order in which the groups were written nor on a name that turns up twice.
std::set<std::string> SectionsOf(const GSectionBag& ini)
{
  std::set<std::string> names;
  for (int i = 0; i < ini.getSectionCount(); i++)
    names.insert(ini.getIndexedSectionName(i).cstring());
  return names;
}

// Every category off, as a user who saves nothing would have it.
void SaveNothing(VornOptions& opt)
{
  VornOptions::SaveOptions& s = opt.saveOnExit;
  // The chain clears all thirteen flags, All included. A new record starts with All on, so a test
  // that left it set could not tell what one category writes by itself.
  s.All = s.CurDir = s.StoredDirs = s.DirHistory = s.CmdHistory = s.DirCache = s.CurSelectedFileItem =
      s.VisibilityStates = s.PanelModesAndSortOptions = s.MainWinPos = s.Colors = s.Fonts = s.AllOther = false;
}

// The fifteen groups that AllOther stands for. They are compared as a whole set, so a group added
// to or dropped from that part of writeProfile must be changed here too.
const std::set<std::string> OtherGroups = {
    "Programs.Editor",  "Programs.Viewer",           "Programs.FFind",
    "Programs.FDiff",   "Programs.CClean",           "Programs.Undel",
    "Programs.EAs",     "MainWin(Confirm)",          "MainWin(FileCopyMv)",
    "MainWin(FileDel)", "MainWin(ConVarious)",       "MainWin(VfsZip)",
    "MainWin(Various)", "MainWin(CommonFileFilter)", "MainWin(CompareDirs)",
};

TEST(VornOptionsProfileTest, EachCategoryWritesItsOwnGroupsOnly)
{
  struct Case {
    const char* name;
    // A pointer to member lets each row name the one flag it switches on; the loop applies it to
    // its own record with `.*`.
    bool VornOptions::SaveOptions::*category;
    bool force;
    std::set<std::string> expected;
  };
  // What a forced save writes: the fifteen groups above plus the two that belong to
  // VisibilityStates and StoredDirs, seventeen in all.
  std::set<std::string> everything = OtherGroups;
  everything.insert("MainWin(Global)");
  everything.insert("MainWin(StoredDirs)");
  // MainWinPos expects no group at all, because writeProfile of the options does not store the
  // window position. The forced row turns on Colors only, so the groups of the other categories
  // can come from nothing but the force argument.
  const Case cases[] = {
      {"MainWinPos", &VornOptions::SaveOptions::MainWinPos, false, {}},
      {"VisibilityStates", &VornOptions::SaveOptions::VisibilityStates, false, {"MainWin(Global)"}},
      {"StoredDirs", &VornOptions::SaveOptions::StoredDirs, false, {"MainWin(StoredDirs)"}},
      {"AllOther", &VornOptions::SaveOptions::AllOther, false, OtherGroups},
      {"forced", &VornOptions::SaveOptions::Colors, true, everything},
  };
  for (const Case& c : cases) {
    VornOptions opt;
    SaveNothing(opt);
    opt.saveOnExit.*c.category = true;
    // Record and bag are new for each row; a shared bag would still hold the groups of the rows
    // before.
    GSectionBag ini(GString::Empty, true);
    opt.writeProfile(ini, "MainWin", c.force);
    EXPECT_EQ(c.expected, SectionsOf(ini)) << c.name;
  }
}

TEST(VornOptionsProfileTest, SaveOnExitFlagsAreAlwaysWrittenAndReadBack)
{
  VornOptions opt;
  SaveNothing(opt);
  // Two flags on and eleven off, so that both stored forms occur in the group.
  opt.saveOnExit.MainWinPos = true;
  opt.saveOnExit.Fonts = true;
  GSectionBag ini(GString::Empty, true);
  opt.writeSaveOnExit(ini, "MainWin");
  GKeyBag<GString>* flags = ini.getSectionBag("MainWin(SaveSettingsOnExit)");
  // A null bag has to end the test here, since the next line dereferences it.
  ASSERT_NE(nullptr, flags);
  // One entry for each flag that SaveNothing clears: a flag that is off is stored as "0" and not
  // left out.
  EXPECT_EQ(13, flags->getCount());
  EXPECT_EQ(GString("0"), ini.getString("MainWin(SaveSettingsOnExit)", "All"));
  EXPECT_EQ(GString("1"), ini.getString("MainWin(SaveSettingsOnExit)", "MainWinPos"));

  // A new record has All on and MainWinPos and Fonts off. The expectations on these three
  // therefore hold only if the read replaced the defaults.
  VornOptions back;
  back.querySaveOnExit(ini, "MainWin");
  EXPECT_FALSE(back.saveOnExit.All);
  EXPECT_TRUE(back.saveOnExit.MainWinPos);
  EXPECT_TRUE(back.saveOnExit.Fonts);
  EXPECT_FALSE(back.saveOnExit.AllOther);
}

TEST(VornOptionsProfileTest, OutOfRangeValuesAreClampedOnReading)
{
  struct Case {
    const char* group;
    const char* key;
    const char* value;
    int expected;
    // Reads the field a row is about. Lambdas without a capture convert to this plain function
    // pointer, and the int() casts bring the compare fields to the same return type.
    int (*field)(const VornOptions&);
  };
  // Each bound is approached from outside: "7" ends at 2 and "-3" at 0 for a filter attribute,
  // "300" at 3 for a compare mode, and the buffer size stops at 1 and 1024. The 64 in the last row
  // is the default of a new record.
  const Case cases[] = {
      {"(CommonFileFilter)", "Archive", "7", 2, [](const VornOptions& o) { return o.commonFileFilter.archive; }},
      {"(CommonFileFilter)", "Hidden", "-3", 0, [](const VornOptions& o) { return o.commonFileFilter.hidden; }},
      {"(CompareDirs)", "File Size Compare", "-1", 0, [](const VornOptions& o) { return int(o.fileSizeCompare); }},
      {"(CompareDirs)", "Time Stamp Compare", "300", 3, [](const VornOptions& o) { return int(o.timeStampCompare); }},
      // A copy buffer outside 1 to 1024 kilobytes would break the copy job.
      {"(FileCopyMv)", "maxBuffSize", "-5", 1, [](const VornOptions& o) { return o.fileCopy.maxBuffSize; }},
      {"(FileCopyMv)", "maxBuffSize", "99999999", 1024, [](const VornOptions& o) { return o.fileCopy.maxBuffSize; }},
      // A value that is no number keeps the field.
      {"(FileCopyMv)", "maxBuffSize", "many", 64, [](const VornOptions& o) { return o.fileCopy.maxBuffSize; }},
  };
  for (const Case& c : cases) {
    GSectionBag ini(GString::Empty, true);
    // The group name is the prefix given to queryProfile plus the suffix in the row, such as
    // "MainWin(FileCopyMv)".
    ini.putString(GString("MainWin") + c.group, c.key, c.value);
    VornOptions opt;
    opt.queryProfile(ini, "MainWin");
    EXPECT_EQ(c.expected, c.field(opt)) << c.key << "=" << c.value;
  }
}

TEST(VornOptionsProfileTest, RoundTripThroughTheFileKeepsEveryGroup)
{
  support::TempDir dir("vorn-options-profile");
  std::string path = (dir / "vorn.ini").string();
  {
    // The writing record and its bag end with this block, so what is read below can only have come
    // from the file.
    VornOptions opt;
    // FancyMenuBars, Exit, maxBuffSize, the tag string and timeStampCompare all get values other
    // than their defaults; otherwise a group lost on the way would go unnoticed.
    opt.FancyMenuBars = false;
    opt.eas.ProgPath = "/usr/bin/attr";
    opt.eas.UseExternal = false;
    opt.confirm.Exit = true;
    opt.fileCopy.maxBuffSize = 256;
    opt.various.tagHiddenFilesStr = "*.bak";
    opt.commonFileFilter.includeFiles = "*.txt";
    opt.commonFileFilter.readOnly = 1;
    opt.timeStampCompare = 1;
    // Slots 0 and 9 are the first and last of the ten, stored under keys that count from one with
    // two digits.
    opt.storedDirs.setDir(0, "C:\\home");
    opt.storedDirs.setDir(9, "C:\\srv");
    GSectionBag ini(path.c_str(), true);
    // Forced, so the groups are written whatever the saveOnExit flags of this record say.
    opt.writeProfile(ini, "MainWin", true);
    ini.write(path.c_str());
  }
  GSectionBag ini(path.c_str(), true);
  // The record that is written "Programs.EAs" is read under "Programs.Eas".
  EXPECT_EQ(GString("/usr/bin/attr"), ini.getString("Programs.Eas", "ProgPath"));
  VornOptions opt;
  // Filled before the read, to show that an empty entry in the file replaces a value and does not
  // merely leave it alone.
  opt.storedDirs.setDir(5, "C:\\stale");
  opt.queryProfile(ini, "MainWin");
  EXPECT_FALSE(opt.FancyMenuBars);
  EXPECT_EQ(GString("/usr/bin/attr"), opt.eas.ProgPath);
  EXPECT_FALSE(opt.eas.UseExternal);
  EXPECT_TRUE(opt.confirm.Exit);
  EXPECT_EQ(256, opt.fileCopy.maxBuffSize);
  EXPECT_EQ(GString("*.bak"), opt.various.tagHiddenFilesStr);
  EXPECT_EQ(GString("*.txt"), opt.commonFileFilter.includeFiles);
  EXPECT_EQ(1, opt.commonFileFilter.readOnly);
  EXPECT_EQ(1, int(opt.timeStampCompare));
  EXPECT_EQ(GString("C:\\home"), opt.storedDirs.getDir(0));
  EXPECT_EQ(GString("C:\\srv"), opt.storedDirs.getDir(9));
  // The file holds "06" empty: the slot takes what the file says.
  EXPECT_EQ(GString(""), opt.storedDirs.getDir(5));
}

TEST(VornOptionsProfileTest, AStoredDirectoryKeyMissingFromTheFileEmptiesItsSlot)
{
  // Only key "02" is present, which is slot 1. Slot 0 has no key and must lose "C:\old": the read
  // replaces the list as a whole and does not merge it with what was there.
  GSectionBag ini(GString::Empty, true);
  ini.putString("MainWin(StoredDirs)", "02", "C:\\kept");
  VornOptions opt;
  opt.storedDirs.setDir(0, "C:\\old");
  opt.storedDirs.setDir(1, "C:\\older");
  opt.queryProfile(ini, "MainWin");
  EXPECT_EQ(GString(""), opt.storedDirs.getDir(0));
  EXPECT_EQ(GString("C:\\kept"), opt.storedDirs.getDir(1));
}

TEST(VornOptionsProfileTest, TheFirstRecordBuiltIsTheProgramsOptions)
{
  // The order of these two lines is the point: building a second record while the first is alive
  // must not change what GetOptions refers to.
  VornOptions first;
  VornOptions second;
  EXPECT_EQ(&first, &VornOptions::GetOptions());
}

}  // namespace
