// The panel option records: their defaults, reset, copy and comparison.

#include <gtest/gtest.h>

#include "quor/sys/GSystem.h"
#include "vorn/panel/VornFilePanelColorOptions.h"
#include "vorn/panel/VornFilePanelFilterOptions.h"
#include "vorn/panel/VornFilePanelSelectOptions.h"
#include "vorn/panel/VornFilePanelSortOptions.h"
#include "vorn/panel/VornFilePanelStartupOptions.h"
#include "vorn/panel/VornFilePanelViewOptions.h"

namespace {

using Sort = VornFilePanelSortOptions;
using View = VornFilePanelViewOptions;

// Pins what construction alone sets, as no record here has setDefaults() called on it. The reset
// tests further down compare against these same values, so a changed default has to be changed in
// both places.
TEST(VornFilePanelOptionsTest, DefaultsOfEveryRecord)
{
  const Sort sort;
  // Key 0 is the type, key 1 the extension, key 2 the name, and the last key is unused. The loop
  // indexes this list up to KEY_COUNT, so the list must have that many entries.
  const Sort::SORT_WHAT what[] = {Sort::SORT_BY_TYPE, Sort::SORT_BY_EXTENSION, Sort::SORT_BY_NAME, Sort::SORT_UNSORTED};
  for (int i = 0; i < Sort::KEY_COUNT; i++) {
    EXPECT_EQ(what[i], sort.what[i]) << "key " << i;
    EXPECT_EQ(Sort::SORT_ASCENDING, sort.how[i]) << "key " << i;
  }

  const VornFilePanelFilterOptions filter;
  EXPECT_EQ(GString("*"), filter.include);
  EXPECT_EQ(GString(""), filter.exclude);
  const VornFilePanelViewOptions view;
  const VornFilePanelStartupOptions startup;
  const VornFilePanelSelectOptions select;
  EXPECT_EQ(GString(""), startup.startupDir);
  EXPECT_EQ(GString("*"), select.pattern);
  EXPECT_EQ(View::SHOWICON_INTERNAL, view.iconType);
  EXPECT_EQ(View::VIEWMODE_BRIEF, view.mode);
  // The previous mode starts out different from the current one: brief now, wide before.
  EXPECT_EQ(View::VIEWMODE_WIDE, view.prevMode);

  // The values are copied into the table, so it is a snapshot of the three records as they were
  // built. The name is there only to say which flag failed.
  struct Flag {
    const char* name;
    bool value;
    bool expected;
  };
  const Flag flags[] = {
      {"hideArchived", filter.hideArchived, false},
      {"hideHidden", filter.hideHidden, true},
      {"hideSystem", filter.hideSystem, true},
      {"hideReadOnly", filter.hideReadOnly, false},
      {"showDirs", filter.showDirs, true},
      {"showFiles", filter.showFiles, true},
      {"showHeaderbar", view.showHeaderbar, true},
      {"showScrollbar", view.showScrollbar, true},
      {"showInfobar", view.showInfobar, true},
      {"showColumnsbar", view.showColumnsbar, true},
      {"showIcons", view.showIcons, true},
      {"showDriveButton", view.showDriveButton, true},
      {"showUpDirButton", view.showUpDirButton, true},
      {"showRootDirButton", view.showRootDirButton, true},
      {"startInCurDir", startup.startInCurDir, false},
      {"useStartupDir", startup.useStartupDir, false},
      {"tagFiles", select.tagFiles, true},
      {"tagDirs", select.tagDirs, false},
  };
  // EXPECT rather than ASSERT lets the loop go on after a wrong flag, so one run lists all the
  // wrong defaults.
  for (const Flag& f : flags)
    EXPECT_EQ(f.expected, f.value) << f.name;
}

// The numbers are written out as literals because a comparison between enumerators would still
// pass after a reordering. Inserting a value in the middle of an enum shifts those behind it and
// fails here.
TEST(VornFilePanelOptionsTest, EnumValuesAreTheStoredNumbers)
{
  // The settings store these numbers, so they must never move.
  EXPECT_EQ(0, Sort::SORT_UNSORTED);
  EXPECT_EQ(1, Sort::SORT_BY_TYPE);
  EXPECT_EQ(2, Sort::SORT_BY_NAME);
  EXPECT_EQ(3, Sort::SORT_BY_EXTENSION);
  EXPECT_EQ(4, Sort::SORT_BY_DATE);
  EXPECT_EQ(5, Sort::SORT_BY_TIME);
  EXPECT_EQ(6, Sort::SORT_BY_SIZE);
  // SORT_NONE (7) and SORT_UNSORTED (0) are two distinct values, and the default record uses the
  // second for its unused key.
  EXPECT_EQ(7, Sort::SORT_NONE);
  // The numbering starts again at 0 for each group, so a stored number has a meaning only together
  // with the setting it came from.
  EXPECT_EQ(0, Sort::SORT_ASCENDING);
  EXPECT_EQ(1, Sort::SORT_DESCENDING);
  EXPECT_EQ(2, Sort::SORT_TOGGLE);
  EXPECT_EQ(0, View::SHOWICON_INTERNAL);
  EXPECT_EQ(1, View::SHOWICON_SMALL);
  EXPECT_EQ(2, View::SHOWICON_LARGE);
  EXPECT_EQ(0, View::VIEWMODE_BRIEF);
  EXPECT_EQ(1, View::VIEWMODE_WIDE);
  EXPECT_EQ(2, View::VIEWMODE_FULL);
  EXPECT_EQ(3, View::VIEWMODE_INFO);
  EXPECT_EQ(4, View::VIEWMODE_TREE);
}

// Changes one field at a time in a copy of the same record, so a field left out of the comparison
// shows up as the one case that still compares equal.
TEST(VornFilePanelOptionsTest, FilterEqualityComparesPatternsExactlyAndEveryFlag)
{
  struct Case {
    const char* name;
    // A plain function pointer is enough, since the lambdas below capture nothing and convert to
    // it.
    void (*change)(VornFilePanelFilterOptions&);
  };
  // The two patterns differ from the base only in letter case, "*.TXT" against "*.txt", so a
  // comparison that ignores case would fail. The flags are flipped rather than set, which makes
  // each case a real change whatever the default is.
  const Case cases[] = {
      {"include case", [](VornFilePanelFilterOptions& f) { f.include = "*.TXT"; }},
      {"exclude case", [](VornFilePanelFilterOptions& f) { f.exclude = "*.BAK"; }},
      {"hideArchived", [](VornFilePanelFilterOptions& f) { f.hideArchived = !f.hideArchived; }},
      {"hideHidden", [](VornFilePanelFilterOptions& f) { f.hideHidden = !f.hideHidden; }},
      {"hideSystem", [](VornFilePanelFilterOptions& f) { f.hideSystem = !f.hideSystem; }},
      {"hideReadOnly", [](VornFilePanelFilterOptions& f) { f.hideReadOnly = !f.hideReadOnly; }},
      {"showDirs", [](VornFilePanelFilterOptions& f) { f.showDirs = !f.showDirs; }},
      {"showFiles", [](VornFilePanelFilterOptions& f) { f.showFiles = !f.showFiles; }},
  };
  VornFilePanelFilterOptions base;
  base.include = "*.txt";
  base.exclude = "*.bak";
  for (const Case& c : cases) {
    // A fresh copy for each case keeps the changes from adding up. The check for equality before
    // the change shows that a later difference comes from that change and not from the copying.
    VornFilePanelFilterOptions other(base);
    EXPECT_TRUE(other == base) << c.name;
    c.change(other);
    EXPECT_FALSE(other == base) << c.name;
    // Both operators are checked, as one can be wrong while the other is right.
    EXPECT_TRUE(other != base) << c.name;
  }
}

// The filter's reset is partial: the include pattern and the flags go back to their defaults while
// the exclude patterns stay. Each field is first moved off its default, so one that the reset
// forgets cannot pass by chance.
TEST(VornFilePanelOptionsTest, FilterResetKeepsTheExcludePatterns)
{
  VornFilePanelFilterOptions filter;
  filter.include = "*.c";
  filter.exclude = "*~;*.bak";
  filter.hideHidden = false;
  filter.hideSystem = false;
  filter.hideArchived = true;
  filter.hideReadOnly = true;
  filter.showDirs = false;
  filter.showFiles = false;
  filter.setDefaults();

  // A new record with only the exclude patterns set is what the reset should leave. Comparing
  // whole records covers the fields without naming them again.
  VornFilePanelFilterOptions expected;
  expected.exclude = "*~;*.bak";
  EXPECT_TRUE(filter == expected);
  // Checked by itself as well, so that the kept patterns do not rest on operator== alone.
  EXPECT_EQ(GString("*~;*.bak"), filter.exclude);
}

// The filter is not in this test because its reset keeps a field.
TEST(VornFilePanelOptionsTest, ResetThroughTheBasePutsDefaultsBack)
{
  Sort sort;
  // The two changes are made at different keys, 0 and 2, and in different arrays, so a reset that
  // handles just the first key or just one array is noticed.
  sort.what[0] = Sort::SORT_BY_SIZE;
  sort.how[2] = Sort::SORT_DESCENDING;
  View view;
  view.mode = View::VIEWMODE_FULL;
  view.showIcons = false;
  VornFilePanelStartupOptions startup;
  startup.useStartupDir = true;
  startup.startupDir = "/srv";
  VornFilePanelSelectOptions select;
  select.pattern = "*.o";
  select.tagDirs = true;

  // The calls go through base pointers, so they reach each record's own setDefaults() only as long
  // as it is virtual and the records override it with the same signature.
  VornAbstractOptions* records[] = {&sort, &view, &startup, &select};
  for (VornAbstractOptions* r : records)
    r->setDefaults();

  EXPECT_EQ(Sort::SORT_BY_TYPE, sort.what[0]);
  EXPECT_EQ(Sort::SORT_ASCENDING, sort.how[2]);
  EXPECT_EQ(View::VIEWMODE_BRIEF, view.mode);
  EXPECT_TRUE(view.showIcons);
  EXPECT_FALSE(startup.useStartupDir);
  EXPECT_EQ(GString(""), startup.startupDir);
  EXPECT_EQ(GString("*"), select.pattern);
  EXPECT_FALSE(select.tagDirs);
}

// Covers the copy constructor and the assignment, for a record with a string and for one with
// arrays.
TEST(VornFilePanelOptionsTest, CopiesAreIndependent)
{
  VornFilePanelSelectOptions select;
  select.pattern = "*.h";
  VornFilePanelSelectOptions copy(select);
  copy.pattern = "*.cpp";
  EXPECT_EQ(GString("*.h"), select.pattern);
  // The copy holds "*.cpp" by now, so the assignment has to overwrite a value and not just fill an
  // empty one.
  copy = select;
  EXPECT_EQ(GString("*.h"), copy.pattern);

  Sort sort;
  sort.what[1] = Sort::SORT_BY_DATE;
  Sort sortCopy;
  sortCopy = sort;
  EXPECT_EQ(Sort::SORT_BY_DATE, sortCopy.what[1]);
  // Changing the copy after the assignment shows that the array elements were copied. If the two
  // records shared the array, the original would turn to SORT_BY_SIZE too.
  sortCopy.what[1] = Sort::SORT_BY_SIZE;
  EXPECT_EQ(Sort::SORT_BY_DATE, sort.what[1]);
}

TEST(VornFilePanelOptionsTest, ColourDefaults)
{
  // A fixed grey is passed in so that the expected numbers do not depend on the system's colours.
  // The inactive header shows the derivation: 204 less 32 is 172.
  const GColor dialog(204, 204, 204);
  VornFilePanelColorOptions colors;
  colors.setDefaults(dialog);

  struct Case {
    const char* key;
    // A reference into the colour record, which must therefore outlive the table. The expected
    // colour is held by value because it is built from a temporary.
    const GColor& value;
    GColor expected;
  };
  const GColor white(255, 255, 255);
  const Case cases[] = {
      {"itemBck", colors.itemBck, GColor(231, 231, 231)},
      {"itemBckMarked", colors.itemBckMarked, GColor(207, 207, 207)},
      {"itemDirTxt", colors.itemDirTxt, GColor(127, 0, 0)},
      {"itemFileTxt", colors.itemFileTxt, GColor(0, 0, 0)},
      {"itemReadOnlyTxt", colors.itemReadOnlyTxt, GColor(0, 127, 127)},
      {"itemSysHiddenTxt", colors.itemSysHiddenTxt, GColor(127, 127, 127)},
      {"itemArchiveTxt", colors.itemArchiveTxt, GColor(0, 127, 0)},
      {"itemSelectedBckActive", colors.itemSelectedBckActive, GColor(128, 180, 246)},
      {"itemSelectedBckActiveMarked", colors.itemSelectedBckActiveMarked, GColor(183, 183, 183)},
      {"itemSelectedBckInactive", colors.itemSelectedBckInactive, GColor(237, 237, 237)},
      {"itemSelectedThinActive", colors.itemSelectedThinActive, GColor(0, 0, 0)},
      {"itemSelectedThinInactive", colors.itemSelectedThinInactive, GColor(127, 127, 127)},
      {"headerActiveBck", colors.headerActiveBck, GColor(50, 106, 198)},
      {"headerActiveTxt", colors.headerActiveTxt, white},
      {"headerActiveBckWhenInsideVfs", colors.headerActiveBckWhenInsideVfs, GColor(150, 0, 0)},
      {"headerActiveTxtWhenInsideVfs", colors.headerActiveTxtWhenInsideVfs, white},
      {"headerInactiveBck", colors.headerInactiveBck, GColor(172, 172, 172)},
      {"headerInactiveTxt", colors.headerInactiveTxt, white},
      {"headerInactiveBckWhenInsideVfs", colors.headerInactiveBckWhenInsideVfs, GColor(172, 172, 172)},
      {"headerInactiveTxtWhenInsideVfs", colors.headerInactiveTxtWhenInsideVfs, white},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.expected.getValue(), c.value.getValue()) << c.key;
}

// A record built without a colour takes the system's dialog background as its base, so the
// expected value is computed here and not written down as a number.
TEST(VornFilePanelOptionsTest, InactiveHeaderFollowsTheSystemDialogBackground)
{
  const VornFilePanelColorOptions colors;
  const GColor expected = GSystem::GetSystemColor(GSystem::SCID_DIALOGBACKGROUND).getDarker(32, true);
  EXPECT_EQ(expected, colors.headerInactiveBck);
  EXPECT_EQ(expected, colors.headerInactiveBckWhenInsideVfs);

  // A black background darkens with the library's wrap rule, not to black.
  VornFilePanelColorOptions dark;
  // Each channel is 0 here, and 0 less 32 is below the range. The wrap adds 255, which gives 223;
  // clamping would give 0.
  dark.setDefaults(GColor(0, 0, 0));
  EXPECT_EQ(GColor(223, 223, 223), dark.headerInactiveBck);
}

}  // namespace
