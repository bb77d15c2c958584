// The time job on real files: the time the dialog starts with, a chosen
// time set on a tree, and fields that no file time can hold.

#include "vorn/fileops/VornDlgFileTime.h"

#include <gtest/gtest.h>

#include <ctime>

#include "WalkJobFixture.h"

namespace {

using namespace walkjob;
using Job = Scripted<VornDlgFileTime>;

// Gives real files known write times, runs the time job with scripted dialog input and compares
// the times read back from disk. Expected values go through Local(), because the dialog's fields
// are local calendar time while the files hold seconds since the epoch. The tests cover the time
// offered at the start, a time applied to a whole tree, and input that is refused until a valid
// date arrives.
class VornDlgFileTimeTest : public WalkJobTest
{
protected:
  static time_t Local(int y, int mo, int d, int h, int mi, int s)
  {
    struct tm t {};
    // The structure counts years from 1900 and months from 0, so February 2001 is stored as 101
    // and 1.
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
    // With -1 mktime works out itself whether daylight saving applies; a fixed 0 would move the
    // June time by an hour in zones that observe it.
    t.tm_isdst = -1;
    return mktime(&t);
  }

  static void SetWriteTime(const fs::path& p, time_t when)
  {
    struct timespec ts[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(0, ::utimensat(AT_FDCWD, p.c_str(), ts, AT_SYMLINK_NOFOLLOW));
  }

  static void Fill(GDialogPanel& dlg, std::initializer_list<const char*> values)
  {
    // The order is year, month, day, hour, minute, second, which is not the order of the IDs.
    // Callers must pass values in this order, and no more than six.
    const char* ids[] = {"110", "106", "104", "112", "114", "116"};
    int i = 0;
    for (const char* v : values)
      dlg.setComponentValue(ids[i++], v);
  }
};

TEST_F(VornDlgFileTimeTest, NothingTaggedShowsTheCurrentItemsTimeAndOkKeepsIt)
{
  const fs::path f = file("d/f");
  // Month to second all have different values, so two swapped fields would show in the text
  // compared below.
  SetWriteTime(f, Local(2001, 2, 3, 4, 5, 6));
  openPanel();
  current("f");
  Job job(*panel);
  std::string shown;
  actor->play({[&](GDialogPanel& dlg) {
    for (const char* id : {"110", "106", "104", "112", "114", "116"})
      shown += std::string(dlg.getComponentValue(id).cstring()) + " ";
    vorntest::DialogActor::Press(dlg, "DLG_OK");
  }});
  EXPECT_TRUE(job.execute());
  EXPECT_FALSE(actor->timedOut);
  EXPECT_EQ("2001 2 3 4 5 6 ", shown);
  EXPECT_EQ(Local(2001, 2, 3, 4, 5, 6), WriteTime(f));
}

TEST_F(VornDlgFileTimeTest, TaggedItemsStartAtNowAndTheChosenTimeGoesToEverythingBelow)
{
  const fs::path a = file("d/t/sub/a");
  const fs::path b = file("d/b");
  const fs::path outside = file("outside");
  fs::create_symlink(outside, root / "d/t/link");
  SetWriteTime(outside, Local(1999, 1, 1, 0, 0, 0));
  openPanel();
  tag({"t", "b"});
  Job job(*panel);
  int year = 0;
  actor->play({[&](GDialogPanel& dlg) {
    // Read before Fill overwrites the field, since this is the starting value under test.
    year = dlg.getComponentIntValue("110", 0);
    dlg.setComponentValue("101", true);
    Fill(dlg, {"2010", "6", "15", "12", "30", "40"});
    vorntest::DialogActor::Press(dlg, "DLG_OK");
  }});
  EXPECT_TRUE(job.execute());
  EXPECT_FALSE(actor->timedOut);
  // Only the year is compared, because the finer fields move on while the test runs.
  EXPECT_EQ(GTimeStamp().getYear(), year);
  const time_t want = Local(2010, 6, 15, 12, 30, 40);
  // The list includes the directories t and sub, which must receive the time as well as the files.
  for (const fs::path& p : {root / "d/t", root / "d/t/sub", a, b})
    EXPECT_EQ(want, WriteTime(p)) << p;
  // The link's target is outside the tree and keeps its time.
  EXPECT_EQ(Local(1999, 1, 1, 0, 0, 0), WriteTime(outside));
  EXPECT_EQ(0, panel->numTagged);
}

TEST_F(VornDlgFileTimeTest, AnInvalidDateKeepsTheDialogOpenWithAMessage)
{
  const fs::path f = file("d/f");
  SetWriteTime(f, Local(2001, 2, 3, 4, 5, 6));
  openPanel();
  current("f");
  // Each refused in turn; the last one is valid.
  const std::vector<std::vector<const char*>> bad = {
      {"2023", "13", "1", "0", "0", "0"},  {"2023", "2", "29", "0", "0", "0"}, {"2023", "4", "31", "0", "0", "0"},
      {"2023", "1", "0", "0", "0", "0"},   {"2023", "1", "1", "24", "0", "0"}, {"2023", "1", "1", "0", "60", "0"},
      {"1979", "12", "31", "0", "0", "0"}, {"2108", "1", "1", "0", "0", "0"},  {"x", "1", "1", "0", "0", "0"},
  };
  Job job(*panel);
  size_t step = 0;
  std::vector<vorntest::DialogActor::Step> steps;
  auto each = [&](GDialogPanel& dlg) {
    const char* ids[] = {"110", "106", "104", "112", "114", "116"};
    // Each opening of the dialog takes the next row. After the nine bad ones step is 9, and the
    // tenth opening enters 29 February 2024, a leap day that 2023 does not have.
    const std::vector<const char*> v =
        step < bad.size() ? bad[step] : std::vector<const char*>{"2024", "2", "29", "23", "59", "58"};
    for (int i = 0; i < 6; i++)
      dlg.setComponentValue(ids[i], v[static_cast<size_t>(i)]);
    step++;
    vorntest::DialogActor::Press(dlg, "DLG_OK");
  };
  // Nine refusals and one valid entry need ten steps, so a row added to the bad list needs one
  // more here.
  actor->play({each, each, each, each, each, each, each, each, each, each});
  EXPECT_TRUE(job.execute());
  EXPECT_FALSE(actor->timedOut);
  // One message for each refused row shows that none was accepted early, which would have ended
  // the dialog.
  EXPECT_EQ(bad.size(), job.questions.size());
  EXPECT_EQ(Local(2024, 2, 29, 23, 59, 58), WriteTime(f));
}

}  // namespace
