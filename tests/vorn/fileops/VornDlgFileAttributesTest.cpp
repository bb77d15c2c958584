// The attributes job on real files: what the dialog starts with, the
// question when nothing would change, a tree below a tagged directory, a
// Skip, and a link that is never written through.

#include "vorn/fileops/VornDlgFileAttributes.h"

#include <gtest/gtest.h>

#include "WalkJobFixture.h"

namespace {

using namespace walkjob;
using Job = Scripted<VornDlgFileAttributes>;

class VornDlgFileAttributesTest : public WalkJobTest
{};

TEST_F(VornDlgFileAttributesTest, TheCurrentItemsBitsAreShownAndOkUnchangedWritesNothing)
{
  const fs::path f = file("d/f");
  ASSERT_EQ(NO_ERROR, GFile::SetFileAttributes("W:\\d\\f", FILE_READONLY | FILE_HIDDEN));
  openPanel();
  current("f");
  const struct timespec before = ChangeTime(f);
  Job job(*panel);
  int shown[4] = {-1, -1, -1, -1};
  actor->play({[&](GDialogPanel& dlg) {
    int i = 0;
    for (const char* id : {"104", "105", "106", "107"})
      shown[i++] = dlg.getComponentIntValue(id, -1);
    vorntest::DialogActor::Press(dlg, "DLG_OK");
  }});
  EXPECT_TRUE(job.execute());
  EXPECT_FALSE(actor->timedOut);
  // Read-only and hidden ticked, archive and system as the file has them.
  EXPECT_EQ(1, shown[0]);
  EXPECT_EQ(0, shown[1]);
  EXPECT_EQ(1, shown[2]);
  EXPECT_EQ(0, shown[3]);
  EXPECT_TRUE(job.questions.empty());
  const struct timespec after = ChangeTime(f);
  EXPECT_TRUE(before.tv_sec == after.tv_sec && before.tv_nsec == after.tv_nsec);
}

TEST_F(VornDlgFileAttributesTest, TaggedItemsStartLeftAloneAndNoChangeIsAsked)
{
  const fs::path a = file("d/a");
  const fs::path b = file("d/b");
  openPanel();
  tag({"a", "b"});
  {
    // No keeps the dialog open; the user then ticks read-only.
    Job job(*panel);
    job.answers = {GMessageBox::ANSWER_NO};
    bool allLeave = false;
    actor->play({[&](GDialogPanel& dlg) {
                   allLeave = true;
                   for (const char* id : {"104", "105", "106", "107"})
                     allLeave = allLeave && dlg.getComponentIntValue(id, -1) == 2;
                   vorntest::DialogActor::Press(dlg, "DLG_OK");
                 },
                 [&](GDialogPanel& dlg) {
                   dlg.setComponentValue("104", 1);
                   vorntest::DialogActor::Press(dlg, "DLG_OK");
                 }});
    EXPECT_TRUE(job.execute());
    EXPECT_FALSE(actor->timedOut);
    EXPECT_TRUE(allLeave);
    ASSERT_EQ(1u, job.questions.size());
    EXPECT_EQ(0u, job.questions[0].rfind("Ync|", 0)) << job.questions[0];
    EXPECT_EQ(0u, Mode(a) & 0222u);
    EXPECT_EQ(0u, Mode(b) & 0222u);
    EXPECT_TRUE(panel->items.getItem(panel->findItem("a")).isReadOnly());
    EXPECT_EQ(0, panel->numTagged);
  }
  {
    // Yes to the question ends the job without touching anything.
    tag({"a"});
    Job job(*panel);
    job.answers = {GMessageBox::ANSWER_YES};
    actor->play({[&](GDialogPanel& dlg) {
      dlg.setComponentValue("104", 2);
      vorntest::DialogActor::Press(dlg, "DLG_OK");
    }});
    EXPECT_FALSE(job.execute());
    EXPECT_EQ(1u, job.questions.size());
    EXPECT_EQ(0u, Mode(a) & 0222u);
    EXPECT_EQ(1, panel->numTagged);
  }
}

// Clearing read-only below a tagged directory, one file of it going away
// first (Skip), and a link out of the tree.
class FailingJob : public Job
{
public:
  using Job::Job;
  fs::path victim;
  bool handleFileItem(GFileItem& item, int index, bool* skipped, bool* update) override
  {
    if (index >= 0 && item.getFileName() == "gone")
      fs::remove(victim);
    return Job::handleFileItem(item, index, skipped, update);
  }
};

TEST_F(VornDlgFileAttributesTest, ATreeIsClearedSkipKeepsTheTagAndLinksAreNotFollowed)
{
  const fs::path inner = file("d/t/sub/s");
  const fs::path outside = file("outside");
  ::chmod(file("d/gone").c_str(), 0444);
  fs::create_symlink(outside, root / "d/t/link");
  ::chmod(inner.c_str(), 0444);
  ::chmod(outside.c_str(), 0444);
  ::chmod((root / "d/t/sub").c_str(), 0555);
  openPanel();
  tag({"t", "gone"});
  FailingJob job(*panel);
  job.victim = root / "d/gone";
  job.answers = {GMessageBox::ANSWER_SKIP};
  actor->play({[&](GDialogPanel& dlg) {
    dlg.setComponentValue("101", true);
    dlg.setComponentValue("104", 0);
    vorntest::DialogActor::Press(dlg, "DLG_OK");
  }});
  EXPECT_TRUE(job.execute());
  EXPECT_FALSE(actor->timedOut);
  // The directory first, so its file could be changed too.
  EXPECT_NE(0u, Mode(root / "d/t/sub") & 0200u);
  EXPECT_NE(0u, Mode(inner) & 0200u);
  EXPECT_EQ(0444u, Mode(outside));
  ASSERT_EQ(1u, job.questions.size());
  EXPECT_EQ(0u, job.questions[0].rfind("Ss!rc|", 0)) << job.questions[0];
  EXPECT_EQ("gone", panelview::TaggedNames(*panel));
}

}  // namespace
