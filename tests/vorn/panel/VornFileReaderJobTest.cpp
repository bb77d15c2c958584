// Reading a panel as a worker job behind the reading dialog: the dialog
// is not made for a short reading, appears after its delay for a long one,
// ignores Stop in the first 250 ms and then ends the reading.

#include "vorn/panel/VornFileReaderJob.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quor/GWorkerThread.h"
#include "quor/gui/DialogFixture.h"
#include "quor/gui/GDialogToolkit.h"
#include "quor/primitives/GVArgs.h"
#include "vorn/ScriptedVfs.h"
#include "vorn/panel/VornFilePanelModel.h"

namespace {

// The job as the panel runs it, which presses Stop at given times.
class PressingJob : public VornFileReaderJob
{
public:
  std::vector<int> pressAt;
  std::vector<int> readAtPress;
  long long shownAt = -1;
  PressingJob(VornFilePanelModel& model) : VornFileReaderJob(model, nullptr) {}
  void onWorkerThreadUpdateMonitor(GWorkerThread& w, GDialogPanel& panel) override
  {
    VornFileReaderJob::onWorkerThreadUpdateMonitor(w, panel);
    long long now = w.getTimeMillisSinceStart(false);
    if (shownAt < 0 && panel.getDialogFrame().isVisible())
      shownAt = now;
    if (!pressAt.empty() && now >= pressAt.front()) {
      pressAt.erase(pressAt.begin());
      readAtPress.push_back(panel.getComponentIntValue("102", -1));
      panel.postUserMessage(new GDialogMessage(panel, GDialogMessageHandler::GM_COMMAND, "DLG_CANCEL"), true);
    }
  }
};

class VornFileReaderJobTest : public dialogtest::DialogTest
{
protected:
  std::unique_ptr<GWindow> owner;

  void SetUp() override
  {
    dialogtest::DialogTest::SetUp();
    GDialogToolkit::Install();
    // The program's own reading dialog.
    addResources("DlgFileNameReaderStatus = dialog(text=\"Reading\" width=44 height=5)(\n"
                 "  statictext(id=101 text=\"\" xpos=2 ypos=1 width=40)\n"
                 "  statictext(id=102 text=\"\" xpos=2 ypos=2 width=40)\n"
                 "  pushbutton(id=DLG_CANCEL text=\"Cancel\" xpos=16 ypos=3.5 width=14 escape default)\n"
                 ")\n");
    owner = std::make_unique<GWindow>("Owner", GString::Empty, nullptr);
  }

  void TearDown() override
  {
    owner.reset();
    dialogtest::DialogTest::TearDown();
  }
};

TEST_F(VornFileReaderJobTest, StopIsIgnoredAtFirstThenEndsTheReadingAndTheDialogWaitsItsDelay)
{
  struct Case {
    int delay;
    std::vector<int> pressAt;
  };
  // Shown at once, the first press falls in the first 250 ms and is
  // ignored; with the usual delay the dialog, and its Stop, come only after
  // it.
  for (const Case& c : {Case{0, {150, 400}}, Case{VornFileReaderJob::StayInvisibleMillis, {1000}}}) {
    SCOPED_TRACE(c.delay);
    VornFilePanelModel model(nullptr, nullptr);
    ScriptedVfs* slow = new ScriptedVfs;
    slow->addFiles(400);
    slow->pauseMillis = 5;
    model.vfsStack.push(slow, true);
    PressingJob job(model);
    job.pressAt = c.pressAt;
    GWorkerThread worker("DlgFileNameReaderStatus", VornFileReaderJob::MonitorMillis, &job);
    EXPECT_TRUE(job.run(worker, *owner, false, c.delay));
    ASSERT_EQ(c.pressAt.size(), job.readAtPress.size());
    EXPECT_GE(job.readAtPress[0], 0);
    ASSERT_GE(job.shownAt, 0);
    EXPECT_GE(job.shownAt, c.delay - 50);
    // Stopped after the last press: fewer than all, ".." added, sorted.
    EXPECT_LT(model.items.getItemCount(), 400);
    EXPECT_GT(model.items.getItemCount(), job.readAtPress.back());
    EXPECT_EQ(GString(".."), model.items.getItem(0).getFileName());
  }
}

TEST_F(VornFileReaderJobTest, ShortReadingNeverShowsTheDialog)
{
  VornFilePanelModel model(nullptr, nullptr);
  ScriptedVfs* quick = new ScriptedVfs;
  quick->addFiles(50);
  model.vfsStack.push(quick, true);
  PressingJob job(model);
  GWorkerThread worker("DlgFileNameReaderStatus", VornFileReaderJob::MonitorMillis, &job);
  EXPECT_TRUE(job.run(worker, *owner, false));
  EXPECT_LT(job.shownAt, 0);
  // Not even made: its phases were posted, and waited for a dialog that
  // never came.
  EXPECT_FALSE(worker.hasDialog());
  EXPECT_EQ(51, model.items.getItemCount());
}

}  // namespace
