// The file filter dialog: the two boxes of which one stays on, OK and
// Cancel on the record, what the record passes, and the dialog opened
// from a walker job's own dialog.

#include "vorn/dialogs/VornDlgFileFilterProperties.h"

#include <gtest/gtest.h>

#include "vorn/fileops/VornDirProgressBase.h"
#include "vorn/fileops/VornDlgFileAttributes.h"
#include "vorn/fileops/WalkJobFixture.h"

namespace {

using namespace walkjob;
using Filter = VornDlgFileFilterProperties;

// Checks the file filter from three sides: the record tested directly against made-up entries, its
// dialog ended by OK and by Cancel, and a walker job that applies it to real files. The record is
// its own dialog, since execute both shows it and says whether OK ended it. Each dialog test
// queues its steps with actor->play before the call that opens the dialog, because that call comes
// back after the steps have run. Checks on what the steps saw therefore go through captured locals
// read afterwards.
TEST(VornDlgFileFilterProperties, WhatTheRecordPasses)
{
  auto entry = [](const char* name, bool dir) {
    GFileItem item;
    item.path = GFile(name);
    item.attributes = dir ? FILE_DIRECTORY : 0;
    return item;
  };
  const Filter defaults;
  // The three names cover an extension, no dot at all and a leading dot, each as a file and as a
  // directory, so a default pattern that demanded a dot would show here.
  for (const char* name : {"a.txt", "b", ".hidden"}) {
    EXPECT_TRUE(VornDirProgressBase::MatchesFileFilter(entry(name, false), defaults)) << name;
    EXPECT_TRUE(VornDirProgressBase::MatchesFileFilter(entry(name, true), defaults)) << name;
  }
  Filter lists;
  lists.useInclFilterStr = true;
  lists.includeFiles = "*.txt;*.doc";
  lists.useExclFilterStr = true;
  // The exclude list wins over the include list: "a.txt" matches both and is refused, "b.txt"
  // matches the include list alone and passes, and "b.exe" is refused for not being included.
  lists.excludeFiles = "a*";
  EXPECT_TRUE(VornDirProgressBase::MatchesFileFilter(entry("b.txt", false), lists));
  EXPECT_FALSE(VornDirProgressBase::MatchesFileFilter(entry("a.txt", false), lists));
  EXPECT_FALSE(VornDirProgressBase::MatchesFileFilter(entry("b.exe", false), lists));
  // The lists play no part while their boxes are off.
  lists.useInclFilterStr = lists.useExclFilterStr = false;
  // "a.exe" would fail on both lists, as it is not included and starts with "a", so one list still
  // at work is enough to refuse it.
  EXPECT_TRUE(VornDirProgressBase::MatchesFileFilter(entry("a.exe", false), lists));
}

class VornDlgFileFilterPropertiesTest : public WalkJobTest
{};

TEST_F(VornDlgFileFilterPropertiesTest, OneOfFilesAndDirectoriesStaysOnAndCancelKeepsTheRecord)
{
  Filter f;
  f.operateOnDirectories = false;
  f.hidden = Filter::ATTR_SET;
  f.includeFiles = "*.c";
  // The copy is taken before the dialog opens, as the record itself is what a faulty Cancel would
  // change.
  const Filter before = f;
  bool dirsAgain = false, filesAgain = false;
  actor->play({[&](GDialogPanel& dlg) {
    // The record starts with directories off, so unticking 102 would leave neither box on and 103
    // has to come on by itself. The script then ticks 102, unticks 103 and unticks 102 again to
    // see the rule work a second time.
    dlg.setComponentValue("102", false, true);
    dirsAgain = dlg.getComponentBoolValue("103", false);
    dlg.setComponentValue("102", true, true);
    dlg.setComponentValue("103", false, true);
    dlg.setComponentValue("102", false, true);
    filesAgain = dlg.getComponentBoolValue("103", false);
    // These values differ from the record's "*.c" and ATTR_SET, so that any edit getting past
    // Cancel shows in the comparisons.
    dlg.setComponentValue("109", "*.h");
    dlg.setComponentValue("105", 0);
    vorntest::DialogActor::Press(dlg, "DLG_CANCEL");
  }});
  EXPECT_FALSE(f.execute(*main));
  EXPECT_FALSE(actor->timedOut);
  EXPECT_TRUE(dirsAgain);
  EXPECT_TRUE(filesAgain);
  EXPECT_EQ(before.operateOnDirectories, f.operateOnDirectories);
  EXPECT_EQ(before.hidden, f.hidden);
  EXPECT_EQ(GString("*.c"), f.includeFiles);
}

TEST_F(VornDlgFileFilterPropertiesTest, OkReadsEveryBox)
{
  Filter f;
  actor->play({[&](GDialogPanel& dlg) {
    dlg.setComponentValue("102", false, true);
    // The choice boxes hold numbers: 1 in 104 comes back as ATTR_SET for read-only, and 0 in 107
    // as ATTR_CLEAR for archive.
    dlg.setComponentValue("104", 1);
    dlg.setComponentValue("107", 0);
    dlg.setComponentValue("113", true);
    dlg.setComponentValue("109", "*.txt");
    dlg.setComponentValue("110", true);
    dlg.setComponentValue("111", "a*");
    vorntest::DialogActor::Press(dlg, "DLG_OK");
  }});
  EXPECT_TRUE(f.execute(*main));
  EXPECT_FALSE(f.operateOnFiles);
  EXPECT_TRUE(f.operateOnDirectories);
  EXPECT_EQ(Filter::ATTR_SET, f.readOnly);
  EXPECT_EQ(Filter::ATTR_CLEAR, f.archive);
  // The script leaves the hidden choice alone, so this checks that reading an untouched box keeps
  // the default.
  EXPECT_EQ(Filter::ATTR_EITHER, f.hidden);
  EXPECT_TRUE(f.useInclFilterStr && f.useExclFilterStr);
  EXPECT_EQ(GString("*.txt"), f.includeFiles);
  EXPECT_EQ(GString("a*"), f.excludeFiles);
}

TEST_F(VornDlgFileFilterPropertiesTest, AJobsFilterButtonEditsTheFilterAndTicksItsUse)
{
  const fs::path keep = file("d/t/keep.log");
  const fs::path hit = file("d/t/hit.txt");
  ::chmod(keep.c_str(), 0444);
  ::chmod(hit.c_str(), 0444);
  openPanel();
  tag({"t"});
  Scripted<VornDlgFileAttributes> job(*panel);
  bool useTicked = false;
  // The steps run in two nested dialogs: 121 in the job's dialog opens the filter, the second step
  // ends the filter with OK, and the third is back in the job's dialog.
  actor->play({[](GDialogPanel& dlg) { vorntest::DialogActor::Press(dlg, "121"); },
               [](GDialogPanel& dlg) {
                 dlg.setComponentValue("113", true);
                 dlg.setComponentValue("109", "*.txt");
                 vorntest::DialogActor::Press(dlg, "DLG_OK");
               },
               [&](GDialogPanel& dlg) {
                 // Read before this step sets anything, so the tick can come only from the
                 // filter's OK.
                 useTicked = dlg.getComponentBoolValue("120", false);
                 dlg.setComponentValue("101", true);
                 dlg.setComponentValue("104", 0);
                 vorntest::DialogActor::Press(dlg, "DLG_OK");
               }});
  EXPECT_TRUE(job.execute());
  EXPECT_FALSE(actor->timedOut);
  EXPECT_TRUE(useTicked);
  // Both files began as 0444 and the job clears read-only, so the owner's write bit on hit.txt
  // shows that the job ran, and the unchanged keep.log that the filter held it back.
  EXPECT_NE(0u, Mode(hit) & 0200u);
  EXPECT_EQ(0444u, Mode(keep));
}

}  // namespace
