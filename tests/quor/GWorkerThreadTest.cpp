// Worker jobs behind their progress dialogs, on the headless display: the
// order of the callbacks, the stay-invisible delay and the dialog made only
// once it is due, progress, stopping by Cancel, the close box and Escape,
// errors of the job, and the thread rules.

#include "quor/GWorkerThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "quor/exceptions/GIOException.h"
#include "quor/exceptions/GIllegalStateException.h"
#include "quor/gui/DialogFixture.h"
#include "quor/gui/GDialogToolkit.h"
#include "quor/gui/GFrameWindow.h"
#include "quor/gui/event/GDialogMessage.h"
#include "quor/gui/event/GKeyMessage.h"
#include "quor/primitives/GVArgs.h"

namespace {

// Real dialogs, but message boxes are recorded and answered at once.
class RecordingDialogToolkit : public GDialogToolkit
{
public:
  std::vector<std::string> boxes;
  std::function<void()> onShow;
  virtual int showMessageBox(int, const GString& message, const GString&, const GString&, bool, const GString&,
                             const GString&, const GString&) override
  {
    boxes.push_back(message.cstring());
    if (onShow)
      onShow();
    return GProgram::MB_ANSWER_YES;
  }
};

// A worker whose message boxes are recorded with their owners and answered
// at once.
class RecordingWorker : public GWorkerThread
{
public:
  std::vector<std::string> boxes;
  std::vector<GWindow*> owners;
  std::function<void()> onShow;
  using GWorkerThread::GWorkerThread;
  MessageBoxAnswer showMessageBoxInGUI(GWindow& owner, MessageBoxInfo& info) override
  {
    boxes.push_back(info.msg.cstring());
    owners.push_back(&owner);
    if (onShow)
      onShow();
    return GProgram::MB_ANSWER_YES;
  }
};

// A job that runs a number of steps of a given length, polls the stop flag
// after each and records its callbacks.
class SteppingJob : public GWorkerThreadAdapter
{
public:
  std::vector<std::string> calls;
  int steps = 0;
  int stepMillis = 0;
  std::atomic<int> done{0};
  int doneAtCancel = -1;
  int updates = 0;
  bool sawVisible = false;
  bool stopOnCancel = true;
  bool cancelResult = false;
  bool throwIt = false;
  // Thrown instead when set: an error of the job's input.
  const char* inputError = nullptr;
  std::function<void(GWorkerThread&, GDialogPanel&)> onUpdate;
  // Called on the job's thread after each step.
  std::function<void(GWorkerThread&, int)> onStep;
  std::function<void(GDialogPanel&, const GString&, GObject*)> onEvent;

  void onWorkerThreadInitDialog(GWorkerThread&, GDialogPanel&) override { calls.push_back("InitDialog"); }
  void onWorkerThreadHasStarted(GWorkerThread&, GDialogPanel&) override { calls.push_back("HasStarted"); }
  void onWorkerThreadUpdateMonitor(GWorkerThread& w, GDialogPanel& p) override
  {
    if (calls.empty() || calls.back() != "UpdateMonitor")
      calls.push_back("UpdateMonitor");
    updates++;
    if (p.getDialogFrame().isVisible())
      sawVisible = true;
    if (onUpdate)
      onUpdate(w, p);
  }
  void onWorkerThreadHasFinished(GWorkerThread&, GDialogPanel&, bool ok) override
  {
    calls.push_back(ok ? "HasFinished(true)" : "HasFinished(false)");
  }
  void onWorkerThreadDismissDialog(GWorkerThread&, GDialogPanel&) override { calls.push_back("DismissDialog"); }
  void onWorkerThreadRequestStop(GWorkerThread&, GDialogPanel&, bool) override { calls.push_back("RequestStop"); }
  void onWorkerThreadUserEvent(GWorkerThread&, GDialogPanel& p, const GString& id, GObject* data) override
  {
    calls.push_back(std::string("Event ") + id.cstring());
    if (onEvent)
      onEvent(p, id, data);
  }
  void onWorkerThreadCommand(GWorkerThread& w, GDialogPanel&, const GString& cmd) override
  {
    calls.push_back(std::string("Command ") + cmd.cstring());
    if (cmd == "DLG_CANCEL" && stopOnCancel) {
      doneAtCancel = done.load();
      w.requestStop(cancelResult);
    }
  }
  void runTheWorkerThread(GWorkerThread& w) override
  {
    if (inputError != nullptr)
      gthrow_(GIOException(inputError));
    if (throwIt)
      gthrow_(GIllegalStateException("boom"));
    for (int i = 0; i < steps && !w.isStopRequested(); i++) {
      GThread::Sleep(stepMillis);
      done++;
      if (onStep)
        onStep(w, i);
    }
  }
};

class GWorkerThreadTest : public dialogtest::DialogTest
{
protected:
  RecordingDialogToolkit dialogs;
  std::unique_ptr<GWindow> owner;

  void SetUp() override
  {
    dialogtest::DialogTest::SetUp();
    GProgram::SetDialogToolkit(&dialogs);
    // The progress and the buttons of a real job's dialog are not needed:
    // Cancel is the command the button would send.
    addResources("DlgWork = dialog(text=\"Working\" width=30 height=5)()\n"
                 "DlgStop = dialog(text=\"Working\" width=30 height=5)(\n"
                 "  pushbutton(id=DLG_CANCEL text=\"Stop\" xpos=8 ypos=1 width=14 escape)\n"
                 ")\n"
                 "DlgText = dialog(text=\"Working\" width=30 height=5)(\n"
                 "  statictext(id=101 text=\"\" xpos=2 ypos=1 width=26 nohotkey)\n"
                 "  statictext(id=102 text=\"\" xpos=2 ypos=2 width=26 nohotkey)\n"
                 "  pushbutton(id=DLG_CANCEL text=\"Stop\" xpos=8 ypos=3 width=14 escape)\n"
                 ")\n");
    owner = std::make_unique<GWindow>("Owner", GString::Empty, nullptr);
  }

  void TearDown() override
  {
    owner.reset();
    dialogtest::DialogTest::TearDown();
  }
};

// A job that ends within its delay makes no dialog: none of the callbacks
// that take it run, and posted events and updates have nowhere to go.
TEST_F(GWorkerThreadTest, ShortJobMakesNoDialogAndCallsNoDialogCallback)
{
  SteppingJob job;
  job.steps = 2;
  job.stepMillis = 5;
  GFrameWindow frame("Frame", "Owner frame");
  GWorkerThread worker("DlgWork", 100, &job);
  std::atomic<bool> hiliteWhileRunning{false}, ownerDisabled{false};
  job.onStep = [&](GWorkerThread& w, int) {
    hiliteWhileRunning = frame.isKeepTitleBarHilite();
    ownerDisabled = !WinIsWindowEnabled(frame.getFrameHandle());
    w.updateMonitor();
    w.postUserMessageToMonitor("Posted");
  };
  EXPECT_TRUE(worker.workModal(frame, 5000));
  EXPECT_FALSE(worker.hasDialog());
  // The owner looked active, and took no input, while the job ran unseen.
  EXPECT_TRUE(hiliteWhileRunning.load());
  EXPECT_TRUE(ownerDisabled.load());
  EXPECT_TRUE(WinIsWindowEnabled(frame.getFrameHandle()));
  EXPECT_FALSE(frame.isKeepTitleBarHilite());
  EXPECT_EQ(std::vector<std::string>{}, job.calls);
  EXPECT_EQ(2, job.done.load());
  EXPECT_FALSE(worker.isExecuting());
  EXPECT_TRUE(dialogs.boxes.empty());
  // Run again, it still needs none.
  EXPECT_TRUE(worker.workModal(frame, 5000));
  EXPECT_FALSE(worker.hasDialog());

  // Without a progress period there is no last update.
  SteppingJob quiet;
  GWorkerThread second("DlgWork", 0, &quiet);
  EXPECT_TRUE(second.workModal(*owner, 0));
  EXPECT_EQ((std::vector<std::string>{"InitDialog", "HasStarted", "HasFinished(true)", "DismissDialog"}), quiet.calls);
  // The same object runs again.
  quiet.calls.clear();
  EXPECT_TRUE(second.workModal(*owner, 0));
  EXPECT_EQ(4u, quiet.calls.size());
}

TEST_F(GWorkerThreadTest, SleepingJobShowsItsDialogAfterTheDelayAndStopsOnCancelWithinOneStep)
{
  SteppingJob job;
  job.steps = 400;
  job.stepMillis = 25;
  GWorkerThread worker("DlgWork", 50, &job);
  long long shownAfter = -1;
  job.onUpdate = [&](GWorkerThread& w, GDialogPanel& panel) {
    if (shownAfter < 0 && panel.getDialogFrame().isVisible()) {
      shownAfter = w.getTimeMillisSinceStart(false);
      // The user presses Cancel once the dialog is there.
      panel.postUserMessage(new GDialogMessage(panel, GDialogMessageHandler::GM_COMMAND, "DLG_CANCEL"), true);
    }
  };
  EXPECT_FALSE(worker.workModal(*owner, 300));
  ASSERT_GE(shownAfter, 0) << "the dialog never became visible";
  EXPECT_GE(shownAfter, 250);
  EXPECT_GE(job.updates, 3);
  ASSERT_GE(job.doneAtCancel, 0);
  EXPECT_LE(job.done.load() - job.doneAtCancel, 1);
  EXPECT_LT(job.done.load(), job.steps);
}

TEST_F(GWorkerThreadTest, CloseBoxAndEscapeTakeTheCancelPath)
{
  SteppingJob job;
  job.steps = 400;
  job.stepMillis = 25;
  job.cancelResult = true;
  GWorkerThread worker("DlgWork", 50, &job);
  bool closed = false;
  job.onUpdate = [&](GWorkerThread&, GDialogPanel& panel) {
    if (!closed && job.done.load() >= 2) {
      closed = true;
      EXPECT_TRUE(WinPostMsg(panel.getDialogFrame().getHWND(), WM_CLOSE, 0, 0));
    }
  };
  EXPECT_TRUE(worker.workModal(*owner, 0));
  EXPECT_NE(job.calls.end(), std::find(job.calls.begin(), job.calls.end(), "Command DLG_CANCEL"));
  EXPECT_LT(job.done.load(), job.steps);
  EXPECT_TRUE(worker.isStopRequested());
}

TEST_F(GWorkerThreadTest, CloseBoxAndEscapeDoNothingWhileTheJobHasDisabledItsCancelButton)
{
  SteppingJob job;
  job.steps = 30;
  job.stepMillis = 10;
  GWorkerThread worker("DlgStop", 20, &job);
  bool closed = false;
  job.onUpdate = [&](GWorkerThread&, GDialogPanel& panel) {
    if (!closed && job.done.load() >= 2) {
      closed = true;
      // A job past the point where it can stop.
      panel.setComponentEnabled("DLG_CANCEL", false);
      EXPECT_TRUE(WinPostMsg(panel.getDialogFrame().getHWND(), WM_CLOSE, 0, 0));
      guitest::InjectKey(panel.getDialogFrame().getHWND(), 0, VK_ESC, 0);
    }
  };
  EXPECT_TRUE(worker.workModal(*owner, 0));
  EXPECT_TRUE(closed);
  EXPECT_EQ(job.calls.end(), std::find(job.calls.begin(), job.calls.end(), "Command DLG_CANCEL"));
  EXPECT_EQ(job.steps, job.done.load());
  EXPECT_FALSE(worker.isStopRequested());
}

TEST_F(GWorkerThreadTest, JobThatOutlivesItsDialogIsCancelledAndStillEndsCleanly)
{
  SteppingJob job;
  job.steps = 400;
  job.stepMillis = 10;
  RecordingWorker worker("DlgWork", 20, &job);
  bool dismissed = false;
  job.onUpdate = [&](GWorkerThread&, GDialogPanel& panel) {
    if (!dismissed && job.done.load() >= 3) {
      dismissed = true;
      // Someone else ends the dialog while the job runs.
      panel.getDialogFrame().dismiss("elsewhere");
    }
  };
  EXPECT_FALSE(worker.workModal(*owner, 0));
  EXPECT_TRUE(dismissed);
  EXPECT_NE(job.calls.end(), std::find(job.calls.begin(), job.calls.end(), "Command DLG_CANCEL"));
  EXPECT_LT(job.done.load(), job.steps);
  EXPECT_FALSE(worker.isWorkerRunning());
  // The worker can run again.
  job.steps = 0;
  job.onUpdate = nullptr;
  EXPECT_TRUE(worker.workModal(*owner, 0));
}

TEST_F(GWorkerThreadTest, StopResultAndSecondStopRequest)
{
  struct Case {
    bool stopWith;
    bool result;
  };
  for (const Case c : {Case{false, false}, Case{true, true}}) {
    SteppingJob job;
    job.steps = 400;
    job.stepMillis = 10;
    GWorkerThread worker("DlgWork", 20, &job);
    job.onUpdate = [&](GWorkerThread& w, GDialogPanel&) {
      if (!w.isStopRequested()) {
        w.requestStop(c.stopWith);
        // A second request changes nothing and calls nothing.
        w.requestStop(!c.stopWith);
      }
    };
    EXPECT_EQ(c.result, worker.workModal(*owner, 0));
    EXPECT_EQ(1, std::count(job.calls.begin(), job.calls.end(), "RequestStop"));
  }
}

TEST_F(GWorkerThreadTest, JobThatThrowsGivesOneErrorBoxAndFails)
{
  SteppingJob job;
  job.throwIt = true;
  RecordingWorker worker("DlgWork", 0, &job);
  EXPECT_FALSE(worker.workModal(*owner, 0));
  ASSERT_EQ(1u, worker.boxes.size());
  EXPECT_EQ(0u, worker.boxes[0].find("Unhandled exception in worker thread: ")) << worker.boxes[0];
  EXPECT_NE(std::string::npos, worker.boxes[0].find("boom"));
  // Without an owner frame the dialog owns the box.
  EXPECT_EQ(static_cast<GWindow*>(&worker.getDialog().getTopLevelPanel()), worker.owners[0]);
  EXPECT_EQ("HasFinished(false)", job.calls[job.calls.size() - 2]);
}

// A bad file is no fault of the program: its box says what is wrong only.
TEST_F(GWorkerThreadTest, AnInputErrorShowsItsMessageOnly)
{
  SteppingJob job;
  job.inputError = "This is not a ZIP archive: C:\\a.zip";
  RecordingWorker worker("DlgWork", 0, &job);
  EXPECT_FALSE(worker.workModal(*owner, 0));
  ASSERT_EQ(1u, worker.boxes.size());
  EXPECT_EQ("This is not a ZIP archive: C:\\a.zip", worker.boxes[0]);
}

TEST_F(GWorkerThreadTest, QuestionBeforeTheDelayKeepsTheDialogHiddenAndRestartsTheDelay)
{
  GFrameWindow frame("Frame", "Owner frame");
  struct AskingJob : public SteppingJob {
    int answer = 0;
    long long askedAt = -1;
    long long shownAt = -1;
    bool hiliteDuringBox = true;
    void runTheWorkerThread(GWorkerThread& w) override
    {
      askedAt = w.getTimeMillisSinceStart(false);
      answer = w.showWorkerMessageBox("Go on?", GProgram::MB_TYPE_QUESTION, "", "YN");
      SteppingJob::runTheWorkerThread(w);
    }
  } job;
  job.steps = 40;
  job.stepMillis = 25;
  RecordingWorker worker("DlgWork", 25, &job);
  bool visibleDuringBox = true;
  worker.onShow = [&] {
    // The box waits 300 ms before its answer, longer than the delay.
    visibleDuringBox = worker.getMonitorPanel() != nullptr && worker.getMonitorPanel()->getDialogFrame().isVisible();
    job.hiliteDuringBox = frame.isKeepTitleBarHilite();
    GThread::Sleep(300);
  };
  job.onUpdate = [&](GWorkerThread& w, GDialogPanel& panel) {
    if (job.shownAt < 0 && panel.getDialogFrame().isVisible())
      job.shownAt = w.getTimeMillisSinceStart(false);
  };
  EXPECT_TRUE(worker.workModal(frame, 200));
  EXPECT_EQ(GProgram::MB_ANSWER_YES, job.answer);
  EXPECT_FALSE(visibleDuringBox);
  // While the dialog is hidden the box belongs to the owner's frame, which
  // is disabled again after the answer, as the modal dialog needs it.
  ASSERT_EQ(1u, worker.owners.size());
  EXPECT_EQ(static_cast<GWindow*>(&frame), worker.owners[0]);
  EXPECT_FALSE(job.hiliteDuringBox);
  // The delay started anew once the box was answered.
  ASSERT_GE(job.shownAt, 0);
  EXPECT_GE(job.shownAt, 300 + 150);
  // The box's time does not count as the job's.
  EXPECT_LT(worker.getTimeMillisSinceStart(true), worker.getTimeMillisSinceStart(false));
  EXPECT_FALSE(frame.isKeepTitleBarHilite());
}

// The owner's window that has the focus, recording the keys it is given.
class KeyWindow : public GWindow
{
public:
  std::vector<int> keys;
  explicit KeyWindow(GWindow& parent)
      : GWindow("Keys", GString::Empty, &parent, &parent, GWindowClass::GENERIC, WS_VISIBLE, OPT_NATIVE_Y)
  {
    setFocusable(true);
  }
  bool onKeyDown(const GKeyMessage& key) override
  {
    keys.push_back(key.getCode());
    return true;
  }
};

// Keys typed while the dialog is still hidden belong to the owner and act
// after the job; once the dialog shows, the keys are its own.
TEST_F(GWorkerThreadTest, KeysTypedBeforeTheDialogShowsActAfterTheJobAndEscapeOnTheShownDialogStopsIt)
{
  struct Case {
    int delay;
    bool escapeWhenShown;
    bool result;
  };
  for (const Case c : {Case{5000, false, true}, Case{150, true, false}}) {
    SCOPED_TRACE(c.delay);
    GFrameWindow frame("Frame", "Owner frame");
    KeyWindow keysWin(frame);
    frame.setAutoLayoutClientWin(&keysWin);
    frame.setWindowBounds(100, 100, 400, 300);
    frame.setVisible(true);
    frame.setActive();
    keysWin.grabFocus(true);
    pump();
    ASSERT_EQ(keysWin.getHWND(), WinQueryFocus(HWND_DESKTOP));

    SteppingJob job;
    job.steps = c.escapeWhenShown ? 400 : 8;
    job.stepMillis = 25;
    GWorkerThread worker("DlgStop", 20, &job);
    std::atomic<bool> typed{false};
    bool escaped = false;
    size_t keysDuringJob = 0;
    // Typed while the job runs unseen, before any dialog is made.
    job.onStep = [&](GWorkerThread&, int step) {
      if (step == 1) {
        guitest::InjectKey(frame.getFrameHandle(), 0, VK_DOWN, 0);
        guitest::InjectKey(frame.getFrameHandle(), 0, VK_END, 0);
        typed = true;
      }
    };
    job.onUpdate = [&](GWorkerThread&, GDialogPanel& panel) {
      const bool shown = panel.getDialogFrame().isVisible();
      if (c.escapeWhenShown && shown && !escaped) {
        escaped = true;
        guitest::InjectKey(frame.getFrameHandle(), 0, VK_ESC, 0);
      }
      keysDuringJob += keysWin.keys.size();
    };
    EXPECT_EQ(c.result, worker.workModal(keysWin, c.delay));
    EXPECT_TRUE(typed.load());
    EXPECT_EQ(c.escapeWhenShown, escaped);
    EXPECT_EQ(0u, keysDuringJob);
    EXPECT_EQ(c.escapeWhenShown, job.done.load() < job.steps);
    pump();
    // In the order typed, to the window that had the focus; Escape was the
    // dialog's.
    EXPECT_EQ((std::vector<int>{GKeyMessage::KEY_DOWN, GKeyMessage::KEY_END}), keysWin.keys);
    EXPECT_EQ(keysWin.getHWND(), WinQueryFocus(HWND_DESKTOP));
  }
}

// The dialog of a job that outlasts its delay is made then, and shows what
// the job reported before: an event posted long before is handled after
// the dialog's init, ahead of its first update. Its Cancel stops the job.
TEST_F(GWorkerThreadTest, AJobThatOutlastsItsDelayShowsTheStateReportedBeforeAndStopsOnCancel)
{
  SteppingJob job;
  job.steps = 400;
  job.stepMillis = 10;
  GWorkerThread worker("DlgText", 20, &job);
  job.onStep = [](GWorkerThread& w, int step) {
    if (step == 1)
      w.postUserMessageToMonitor("Phase2");
  };
  job.onEvent = [](GDialogPanel& p, const GString& id, GObject*) { p.setComponentValue("101", id); };
  long long firstUpdateAt = -1;
  GString phaseWhenShown, countWhenShown;
  job.onUpdate = [&](GWorkerThread& w, GDialogPanel& p) {
    if (firstUpdateAt < 0)
      firstUpdateAt = w.getTimeMillisSinceStart(false);
    if (phaseWhenShown.isEmpty() && p.getDialogFrame().isVisible()) {
      phaseWhenShown = p.getComponentValue("101");
      countWhenShown = p.getComponentValue("102");
      p.postUserMessage(new GDialogMessage(p, GDialogMessageHandler::GM_COMMAND, "DLG_CANCEL"), true);
    }
    p.setComponentValue("102", GString("%d", GVArgs(job.done.load())));
  };
  EXPECT_FALSE(worker.workModal(*owner, 200));
  ASSERT_GE(job.calls.size(), 4u);
  EXPECT_EQ((std::vector<std::string>{"InitDialog", "HasStarted", "Event Phase2", "UpdateMonitor"}),
            std::vector<std::string>(job.calls.begin(), job.calls.begin() + 4));
  // Made once the delay had passed, not at the start.
  EXPECT_GE(firstUpdateAt, 150);
  EXPECT_TRUE(job.sawVisible);
  EXPECT_EQ("Phase2", phaseWhenShown);
  EXPECT_FALSE(countWhenShown.isEmpty());
  ASSERT_GE(job.doneAtCancel, 0);
  EXPECT_LE(job.done.load() - job.doneAtCancel, 1);
  EXPECT_EQ("DismissDialog", job.calls.back());
  EXPECT_FALSE(worker.isWorkerRunning());
}

// An event the job sends, and waits for, needs the dialog at once: it is
// made unseen, gets the event with its data, and stays unseen for the rest
// of the delay.
TEST_F(GWorkerThreadTest, AnEventSentBeforeTheDelayMakesTheDialogUnseenAndArrivesWithItsData)
{
  SteppingJob job;
  job.steps = 6;
  job.stepMillis = 10;
  GWorkerThread worker("DlgText", 20, &job);
  GString payload("payload");
  std::atomic<bool> answered{false};
  job.onStep = [&](GWorkerThread& w, int step) {
    if (step == 0) {
      w.sendUserMessageToMonitor("Sent", &payload);
      answered = true;
    }
  };
  GObject* received = nullptr;
  job.onEvent = [&](GDialogPanel& p, const GString&, GObject* data) {
    received = data;
    p.setComponentValue("101", "sent");
  };
  EXPECT_TRUE(worker.workModal(*owner, 5000));
  EXPECT_TRUE(answered.load());
  EXPECT_TRUE(worker.hasDialog());
  EXPECT_EQ(&payload, received);
  EXPECT_FALSE(job.sawVisible);
  EXPECT_FALSE(worker.getDialog().isVisible());
  EXPECT_EQ("sent", worker.getDialog().getTopLevelPanel().getComponentValue("101"));
  ASSERT_GE(job.calls.size(), 5u);
  // The dialog catches up first, then the waiting event arrives.
  EXPECT_EQ((std::vector<std::string>{"InitDialog", "HasStarted", "UpdateMonitor", "Event Sent"}),
            std::vector<std::string>(job.calls.begin(), job.calls.begin() + 4));
  EXPECT_EQ("DismissDialog", job.calls.back());
  // The dialog that stayed unseen shows at once on a run without a delay.
  EXPECT_TRUE(worker.workModal(*owner, 0));
  EXPECT_TRUE(job.sawVisible);
}

// The program ends while a job runs unseen: the job is stopped, no dialog
// is made, and the quit reaches the loop it was meant for.
TEST_F(GWorkerThreadTest, AQuitWhileTheJobRunsUnseenStopsItAndGoesOnToTheOuterLoop)
{
  SteppingJob job;
  job.steps = 400;
  job.stepMillis = 10;
  GFrameWindow frame("Frame", "Owner frame");
  GWorkerThread worker("DlgWork", 20, &job);
  const HMQ queue = hmq;
  job.onStep = [queue](GWorkerThread&, int step) {
    if (step == 2)
      (void)WinPostQueueMsg(queue, WM_QUIT, 0, 0);
  };
  EXPECT_FALSE(worker.workModal(frame, 5000));
  EXPECT_LT(job.done.load(), job.steps);
  EXPECT_TRUE(worker.isStopRequested());
  EXPECT_FALSE(worker.hasDialog());
  EXPECT_FALSE(worker.isWorkerRunning());
  EXPECT_TRUE(WinIsWindowEnabled(frame.getFrameHandle()));
  EXPECT_FALSE(frame.isKeepTitleBarHilite());
  QMSG q;
  EXPECT_TRUE(WinPeekMsg(hab, &q, NULLHANDLE, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(GWorkerThreadTest, ThreadRulesAndNames)
{
  SteppingJob job;
  job.steps = 40;
  job.stepMillis = 10;
  GWorkerThread worker("DlgWork", 20, &job, false, "Job%d");
  GWorkerThread next("DlgWork", 20, nullptr, false, "Job%d");
  // Names count the workers of the process.
  const std::string first = worker.getThreadName().cstring();
  ASSERT_EQ(0u, first.find("Job"));
  EXPECT_EQ("Job" + std::to_string(std::stoi(first.substr(3)) + 1), next.getThreadName().cstring());
  bool checked = false;
  job.onUpdate = [&](GWorkerThread& w, GDialogPanel&) {
    if (checked)
      return;
    checked = true;
    try {
      (void)w.workModal(*owner, 0);
      ADD_FAILURE() << "workModal ran while the thread runs";
    } catch (GIllegalStateException& e) {
      EXPECT_NE(std::string::npos, std::string(e.what()).find("The worker thread is already running!"));
    }
    EXPECT_THROW(w.updateMonitor(), GIllegalStateException);
    EXPECT_THROW(w.showWorkerMessageBox("x"), GIllegalStateException);
    EXPECT_GT(w.getTimeMillisSinceStart(true), -1);
  };
  EXPECT_EQ(0, worker.getTimeMillisSinceStart(true));
  EXPECT_TRUE(worker.workModal(*owner, 0));
  EXPECT_TRUE(checked);
  // An adapter-less worker runs an empty job.
  EXPECT_TRUE(next.workModal(*owner, 0));
}

}  // namespace
