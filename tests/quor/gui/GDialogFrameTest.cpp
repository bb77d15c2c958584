/*
 * Runs dialog frames built from short resource scripts and checks what the recording handler
 * hears, what execute() returns, and how the frame, its owner and the focus are left. A test
 * usually builds a GDialogFrame on the fixture's handler, gives handler.onMessage a lambda that
 * steers the run by message ID, and calls execute(), which in its modal form returns once a
 * dismissal or a quit ends the loop. Work that needs the running loop is posted from
 * GM_QUERYPROFILE and comes back as GM_USER. The lambdas capture locals by reference, so flags set
 * inside a run are checked after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "quor/GProgram.h"
#include "quor/GThread.h"
#include "quor/exceptions/GExecuteDialogException.h"
#include "quor/exceptions/GIllegalStateException.h"
#include "quor/gui/DialogFixture.h"
#include "quor/gui/event/GKeyMessage.h"
#include "quor/sys/GSystem.h"

namespace {

using dialogtest::Field;
using Strings = std::vector<std::string>;

// Widths and heights are in character units, not pixels: DlgTest comes out 40 character widths by
// 10 rows, plus borders and title bar. It names no position, so its frame is centred over the
// owner.
constexpr const char* Script = "DlgTest = dialog(text=\"Test\" width=40 height=10)()\n"
                               "DlgInner = dialog(width=20 height=4)()\n"
                               "DlgPlaced = dialog(xpos=3 ypos=2 width=30 height=5)()\n";

class GDialogFrameTest : public dialogtest::DialogTest
{
protected:
  void SetUp() override
  {
    DialogTest::SetUp();
    addResources(Script);
  }

  // Logs the messages that reach the handler only.
  Strings withoutFocus() const
  {
    Strings out;
    for (const std::string& line : log)
      if (line.find("GM_FOCUS") == std::string::npos)
        out.push_back(line);
    return out;
  }
};

TEST_F(GDialogFrameTest, TheHandlerHearsTheDialogsLifeInOrder)
{
  GDialogFrame frame(&handler, resource("DlgTest"));
  GDialogPanel& top = frame.getTopLevelPanel();
  std::vector<std::string> innerLog;
  dialogtest::Recorder innerHandler(innerLog);
  // The lambda puts the bare message name into the outer log, so that the order across both
  // handlers can be compared in one list. The Recorder itself writes the full line into innerLog.
  innerHandler.onMessage = [&](GDialogMessage& m) {
    log.push_back("Inner:" + std::string(GDialogMessage::GetMessageIDName(m.getID()).cstring()));
    return false;
  };
  Field a(top.getClientArea(), "A");
  a.value = "1";
  // The panel comes from new and the test does not delete it. The pointer is used again after the
  // run, so the object has to outlive execute() even though isAlive() then gives false.
  auto* inner = new GDialogPanel(top, top.getClientArea(), "Inner", "", &innerHandler, resource("DlgInner"));
  Field b(inner->getClientArea(), "B");
  b.value = "2";
  bool hiddenAtWrite = false;
  // The dialog ends itself once the first component has the focus, which comes after the initial
  // reports and GM_QUERYPROFILE. GM_WRITEPROFILE is the last message, so the frame's visibility
  // can be sampled there.
  handler.onMessage = [&](GDialogMessage& m) {
    if (m.getID() == GDialogMessageHandler::GM_FOCUSSET)
      m.getDialog().dismiss("DLG_OK");
    if (m.getID() == GDialogMessageHandler::GM_WRITEPROFILE)
      hiddenAtWrite = !frame.isVisible();
    return true;
  };

  // A log line is the panel's name, the message and, if it has parameters, both of them split by a
  // bar: "A|1" is component A with the value 1, and "A|" is the focus reaching A with no earlier
  // component named.
  EXPECT_EQ(frame.execute(nullptr), GString("DLG_OK"));
  // The inner panel is prepared before the outer one; each hears its own
  // initial value reports after its GM_INITDIALOG.
  EXPECT_EQ((Strings{"Inner:GM_INITDIALOG", "Inner:GM_CTRLCHANGED", "DlgTest:GM_INITDIALOG",
                     "DlgTest:GM_CTRLCHANGED A|1", "DlgTest:GM_QUERYPROFILE", "DlgTest:GM_FOCUSSET A|",
                     "DlgTest:GM_DISMISSDIALOG DLG_OK|", "Inner:GM_DISMISSDIALOG", "DlgTest:GM_WRITEPROFILE"}),
            log);
  EXPECT_EQ((Strings{"Inner:GM_INITDIALOG", "Inner:GM_CTRLCHANGED B|2", "Inner:GM_DISMISSDIALOG DLG_OK|"}), innerLog);
  EXPECT_TRUE(hiddenAtWrite);
  EXPECT_FALSE(frame.isExecuting());
  EXPECT_FALSE(frame.isAlive());
  EXPECT_FALSE(top.isAlive());
  EXPECT_FALSE(inner->isAlive());
}

// Sends a message and changes A's value both before and after the run. Outside a run
// sendDialogMessage() returns false and the handler hears nothing, so code that relies on a report
// has to wait until the run has begun.
TEST_F(GDialogFrameTest, MessagesOutsideTheRunAreDropped)
{
  GDialogFrame frame(&handler, resource("DlgTest"));
  GDialogPanel& top = frame.getTopLevelPanel();
  Field a(top.getClientArea(), "A");
  EXPECT_FALSE(top.sendDialogMessage(GDialogMessageHandler::GM_USER, "before"));
  a.changeValue("x", true);
  EXPECT_TRUE(log.empty());
  // GM_QUERYPROFILE follows the initial value reports, so a dismissal here still leaves A's report
  // of "x" in the log. A dismissal in GM_INITDIALOG would end the run before it.
  handler.onMessage = [&](GDialogMessage& m) {
    if (m.getID() == GDialogMessageHandler::GM_QUERYPROFILE)
      top.dismiss("early");
    return true;
  };
  EXPECT_EQ(frame.execute(nullptr), GString("early"));
  a.changeValue("y", true);
  EXPECT_FALSE(top.sendDialogMessage(GDialogMessageHandler::GM_USER, "after"));
  for (const std::string& line : log)
    EXPECT_EQ(line.find("GM_USER"), std::string::npos) << line;
  // Only the initial report of the run carries the value set before it.
  EXPECT_EQ(std::count(log.begin(), log.end(), "DlgTest:GM_CTRLCHANGED A|x"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "DlgTest:GM_CTRLCHANGED A|y"), 0);
}

// Calls dismiss() twice within one message. The first call fixes the result: execute() returns
// "first", the handler hears one GM_DISMISSDIALOG with that argument, and wasDismissCalled() stays
// true after the run.
TEST_F(GDialogFrameTest, ASecondDismissalKeepsTheFirstArgument)
{
  GDialogFrame frame(&handler, resource("DlgTest"));
  handler.onMessage = [&](GDialogMessage& m) {
    if (m.getID() == GDialogMessageHandler::GM_QUERYPROFILE) {
      m.getDialog().dismiss("first");
      m.getDialog().dismiss("second");
    }
    return true;
  };
  EXPECT_EQ(frame.execute(nullptr), GString("first"));
  EXPECT_EQ(std::count(log.begin(), log.end(), "DlgTest:GM_DISMISSDIALOG first|"), 1);
  EXPECT_TRUE(frame.wasDismissCalled());
}

// A dismissal in the top-level panel's GM_INITDIALOG is a normal end, and execute() returns its
// argument. The value reports, GM_QUERYPROFILE and the focus messages are skipped, but
// GM_WRITEPROFILE still comes, so a handler can be asked to write settings it was never asked to
// read.
TEST_F(GDialogFrameTest, DismissingDuringTheTopLevelInitShowsNothing)
{
  GDialogFrame frame(&handler, resource("DlgTest"));
  Field a(frame.getTopLevelPanel().getClientArea(), "A");
  handler.onMessage = [&](GDialogMessage& m) {
    if (m.getID() == GDialogMessageHandler::GM_INITDIALOG)
      m.getDialog().dismiss("init");
    return true;
  };
  EXPECT_EQ(frame.execute(nullptr), GString("init"));
  EXPECT_FALSE(frame.isVisible());
  // No initial value report follows the dismissal.
  EXPECT_EQ((Strings{"DlgTest:GM_INITDIALOG", "DlgTest:GM_DISMISSDIALOG init|", "DlgTest:GM_WRITEPROFILE"}), log);
}

// Unlike the top-level case, a dismissal while a nested panel is being prepared makes execute()
// throw GExecuteDialogException instead of returning the argument.
TEST_F(GDialogFrameTest, DismissingDuringANestedInitFailsTheExecution)
{
  GDialogFrame frame(&handler, resource("DlgTest"));
  GDialogPanel& top = frame.getTopLevelPanel();
  std::vector<std::string> innerLog;
  dialogtest::Recorder innerHandler(innerLog);
  innerHandler.onMessage = [&](GDialogMessage& m) {
    if (m.getID() == GDialogMessageHandler::GM_INITDIALOG)
      m.getDialog().dismiss("inner");
    return true;
  };
  (void)new GDialogPanel(top, top.getClientArea(), "Inner", "", &innerHandler, resource("DlgInner"));
  try {
    (void)frame.execute(nullptr);
    FAIL() << "no exception";
  } catch (GExecuteDialogException& e) {
    EXPECT_EQ(std::string(e.getMessage().cstring()), "Failed to execute the Dialog");
  }
  // The failed start has to be undone: a frame still marked as executing would refuse a later
  // execute() with GIllegalStateException.
  EXPECT_FALSE(frame.isExecuting());
}

TEST_F(GDialogFrameTest, ARepeatedExecutionReturnsTheFocusToWhereItWas)
{
  // In the first run A gets the focus, the handler hands it to B, and the posted "check" finds B
  // focused. In the second run the focus goes straight to B. Since the handler would move it from
  // A to B again, the final focus alone proves nothing; the log must also lack a GM_FOCUSSET for
  // A.
  GDialogFrame frame(&handler, resource("DlgTest"));
  GDialogPanel& top = frame.getTopLevelPanel();
  Field a(top.getClientArea(), "A");
  Field b(top.getClientArea(), "B");
  HWND focusInLoop = NULLHANDLE;
  handler.onMessage = [&](GDialogMessage& m) {
    if (m.getID() == GDialogMessageHandler::GM_QUERYPROFILE)
      postToHandler(top, "check");
    if (m.getID() == GDialogMessageHandler::GM_FOCUSSET && m.getParam1String() == "A")
      b.grabFocus();
    if (m.getID() == GDialogMessageHandler::GM_USER) {
      focusInLoop = WinQueryFocus(HWND_DESKTOP);
      m.getDialog().dismiss("end");
    }
    return true;
  };
  EXPECT_EQ(frame.execute(nullptr), GString("end"));
  EXPECT_EQ(focusInLoop, b.getHWND());
  EXPECT_FALSE(frame.isAlive());
  // The first run went A, then B: the loss and the set name both.
  EXPECT_NE(std::find(log.begin(), log.end(), "DlgTest:GM_FOCUSLOSS A|B"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "DlgTest:GM_FOCUSSET B|A"), log.end());
  log.clear();
  focusInLoop = NULLHANDLE;
  EXPECT_EQ(frame.execute(nullptr), GString("end"));
  EXPECT_EQ(focusInLoop, b.getHWND());
  EXPECT_TRUE(std::none_of(log.begin(), log.end(), [](const std::string& l) {
    return l.find("GM_FOCUSSET A") != l.npos;
  })) << ::testing::PrintToString(log);
}

// The owner is tied to the frame only while it runs: disabled and owning the dialog inside the
// loop, enabled and owning nothing afterwards. The two flags start with the opposite of the
// expected values, so a GM_USER that never arrives fails the test.
TEST_F(GDialogFrameTest, TheOwnerIsDisabledWhileTheDialogRunsAndEnabledAfterwards)
{
  GWindow owner("Owner", "", nullptr);
  ASSERT_TRUE(WinSetWindowPos(owner.getHWND(), NULLHANDLE, 0, 0, 200, 200, SWP_SIZE | SWP_MOVE | SWP_SHOW));
  GDialogFrame frame(&handler, resource("DlgTest"));
  GDialogPanel& top = frame.getTopLevelPanel();
  bool ownerEnabledInside = true;
  bool ownsTheDialog = false;
  handler.onMessage = [&](GDialogMessage& m) {
    if (m.getID() == GDialogMessageHandler::GM_QUERYPROFILE)
      postToHandler(top, "go");
    if (m.getID() == GDialogMessageHandler::GM_USER) {
      ownerEnabledInside = owner.isEnabled();
      ownsTheDialog = owner.getFirstVisibleOwnedWindow() == &frame;
      // The dismissal comes before the throw, so its argument is set when the exception leaves the
      // handler. The report of the exception is the one entry in toolkit.boxes, and execute()
      // still returns "done" and enables the owner.
      m.getDialog().dismiss("done");
      // What escapes a handler in the loop is reported there.
      gthrow_(GIllegalStateException("handler failed"));
    }
    return true;
  };
  EXPECT_EQ(frame.execute(&owner), GString("done"));
  EXPECT_FALSE(ownerEnabledInside);
  EXPECT_TRUE(ownsTheDialog);
  EXPECT_TRUE(owner.isEnabled());
  EXPECT_EQ(owner.getFirstVisibleOwnedWindow(), nullptr);
  EXPECT_EQ(frame.getOwnerWindow(), nullptr);
  EXPECT_EQ(toolkit.boxes.size(), 1u);
}

// Runs the same frame twice. The first time the dialog is active when it ends, so activation goes
// back to the owner. The second time the handler activates another window before dismissing, and
// that window has to stay active.
TEST_F(GDialogFrameTest, TheOwnerIsActivatedAgainOnlyWhenTheDialogWasActive)
{
  GWindow owner("Owner", "", nullptr);
  GWindow other("Other", "", nullptr);
  ASSERT_TRUE(WinSetWindowPos(owner.getHWND(), NULLHANDLE, 0, 0, 200, 200, SWP_SIZE | SWP_MOVE | SWP_SHOW));
  ASSERT_TRUE(WinSetWindowPos(other.getHWND(), NULLHANDLE, 300, 0, 200, 200, SWP_SIZE | SWP_MOVE | SWP_SHOW));
  GDialogFrame frame(&handler, resource("DlgTest"));
  GDialogPanel& top = frame.getTopLevelPanel();
  bool leaveFirst = false;
  HWND activeInLoop = NULLHANDLE;
  handler.onMessage = [&](GDialogMessage& m) {
    if (m.getID() == GDialogMessageHandler::GM_QUERYPROFILE)
      postToHandler(top, "go");
    if (m.getID() == GDialogMessageHandler::GM_USER) {
      activeInLoop = WinQueryActiveWindow(HWND_DESKTOP);
      if (leaveFirst)
        (void)WinSetActiveWindow(HWND_DESKTOP, other.getHWND());
      m.getDialog().dismiss("done");
    }
    return true;
  };
  owner.setActive();
  EXPECT_EQ(frame.execute(&owner), GString("done"));
  EXPECT_EQ(activeInLoop, frame.getHWND());
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), owner.getHWND());

  leaveFirst = true;
  EXPECT_EQ(frame.execute(&owner), GString("done"));
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), other.getHWND());
}

TEST_F(GDialogFrameTest, AModelessDialogRunsUntilItIsDismissed)
{
  GWindow owner("Owner", "", nullptr);
  GDialogFrame frame(&handler, resource("DlgTest"));
  // With false as its second argument execute() returns while the dialog is still running, and the
  // owner stays enabled. The answer is read later with getDismissArgument(); dismiss() ends and
  // hides the dialog before it returns.
  frame.execute(&owner, false, nullptr);
  EXPECT_TRUE(frame.isExecuting());
  EXPECT_TRUE(frame.isVisible());
  EXPECT_TRUE(owner.isEnabled());
  // It hears its messages while the caller's loop goes on.
  (void)frame.getTopLevelPanel().sendDialogMessage(GDialogMessageHandler::GM_USER, "hello");
  EXPECT_EQ(log.back(), "DlgTest:GM_USER hello|");
  frame.getTopLevelPanel().dismiss("bye");
  EXPECT_FALSE(frame.isExecuting());
  EXPECT_FALSE(frame.isVisible());
  EXPECT_EQ(frame.getDismissArgument(), GString("bye"));
}

TEST_F(GDialogFrameTest, AFrameThatStaysInvisibleStillRuns)
{
  GDialogFrame frame(&handler, resource("DlgTest"));
  frame.setStayInvisible(true);
  // Starts as true, so the check fails unless GM_USER really ran and found the frame invisible.
  bool visibleInLoop = true;
  handler.onMessage = [&](GDialogMessage& m) {
    if (m.getID() == GDialogMessageHandler::GM_QUERYPROFILE)
      postToHandler(frame.getTopLevelPanel(), "go");
    if (m.getID() == GDialogMessageHandler::GM_USER) {
      visibleInLoop = frame.isVisible();
      m.getDialog().dismiss("done");
    }
    return true;
  };
  EXPECT_EQ(frame.execute(nullptr), GString("done"));
  EXPECT_FALSE(visibleInLoop);
}

TEST_F(GDialogFrameTest, TheSystemsCloseAsksTheHandlerAndNeverQuitsTheProgram)
{
  GDialogFrame frame(&handler, resource("DlgTest"));
  GDialogPanel& top = frame.getTopLevelPanel();
  dialogtest::Field a(top.getClientArea(), "A");
  int closes = 0;
  handler.onMessage = [&](GDialogMessage& m) {
    if (m.getID() == GDialogMessageHandler::GM_QUERYPROFILE)
      postToHandler(top, "close");
    // Both close requests are injected from one GM_USER. The system's close comes first: closes
    // becomes 1, the handler returns false and the dialog stays. Esc then makes closes 2, and the
    // handler dismisses with "closed".
    if (m.getID() == GDialogMessageHandler::GM_USER) {
      LXINPUT in = {};
      in.kind = LXIN_CLOSE;
      in.hwndTop = frame.getHWND();
      EXPECT_TRUE(LxInjectInput(&in));
      // Esc on the frame itself closes the same way.
      pressKey(frame.getHWND(), VK_ESC, 0x01);
    }
    if (m.getID() == GDialogMessageHandler::GM_CLOSEWIN) {
      // The first request is refused: without an escape button the dialog
      // stays.
      if (++closes == 2)
        m.getDialog().dismiss("closed");
      return closes == 2;
    }
    return true;
  };
  EXPECT_EQ(frame.execute(nullptr), GString("closed"));
  EXPECT_EQ(closes, 2);
  // Presentation Manager's default answer to WM_CLOSE is to post WM_QUIT, which would end the
  // program's own loop. The queue is searched for that message alone.
  QMSG q;
  EXPECT_FALSE(WinPeekMsg(hab, &q, NULLHANDLE, WM_QUIT, WM_QUIT, PM_REMOVE));
}

// Calls execute() on a frame from inside its own loop. The nested call has to throw without
// disturbing the outer run, which still ends with "end", enables the owner and leaves it owning no
// visible window.
TEST_F(GDialogFrameTest, AFrameItsOwnerAlreadyRunsCannotRunAgainInside)
{
  GWindow owner("Owner", "", nullptr);
  GDialogFrame frame(&handler, resource("DlgTest"));
  bool threw = false;
  handler.onMessage = [&](GDialogMessage& m) {
    if (m.getID() == GDialogMessageHandler::GM_QUERYPROFILE && !threw)
      postToHandler(frame.getTopLevelPanel(), "again");
    if (m.getID() == GDialogMessageHandler::GM_USER) {
      threw = true;
      EXPECT_THROW(frame.execute(&owner), GIllegalStateException);
      m.getDialog().dismiss("end");
    }
    return true;
  };
  EXPECT_EQ(frame.execute(&owner), GString("end"));
  EXPECT_TRUE(threw);
  EXPECT_TRUE(owner.isEnabled());
  EXPECT_EQ(owner.getFirstVisibleOwnedWindow(), nullptr);
  EXPECT_FALSE(frame.isExecuting());
}

TEST_F(GDialogFrameTest, APlaceWrittenAtTheEndIsTheNextRunsPlace)
{
  GPoint placed;
  GDimension sized;
  // Each call builds a new frame, so the place can carry over only through the stored settings:
  // the first run moves to (50, 60) and stores that in GM_WRITEPROFILE, the second restores it in
  // GM_QUERYPROFILE. The lambda refers to the local frame, so it has to be replaced before the
  // next frame executes.
  auto run = [&](bool move) {
    GDialogFrame frame(&handler, resource("DlgTest"));
    handler.onMessage = [&](GDialogMessage& m) {
      switch (m.getID()) {
      case GDialogMessageHandler::GM_QUERYPROFILE:
        // After the frame placed itself: the settings have the last word.
        frame.restoreWindowPos("DlgTest", "Pos", true);
        postToHandler(frame.getTopLevelPanel(), "go");
        return true;
      case GDialogMessageHandler::GM_USER:
        if (move)
          frame.setWindowPosOnScreen(50, 60, true);
        placed = frame.getWindowPosOnScreen();
        sized = frame.getWindowSize();
        m.getDialog().dismiss("done");
        return true;
      case GDialogMessageHandler::GM_WRITEPROFILE:
        frame.storeWindowPos("DlgTest", "Pos");
        return true;
      default:
        return false;
      }
    };
    EXPECT_EQ(frame.execute(nullptr), GString("done"));
  };
  run(true);
  const GDimension firstSize = sized;
  // Reset so that 50 and 60 can only come from the second run, which does not move the frame.
  placed = GPoint(0, 0);
  run(false);
  EXPECT_EQ(placed.x, 50);
  EXPECT_EQ(placed.y, 60);
  EXPECT_EQ(sized.width, firstSize.width);
  EXPECT_EQ(sized.height, firstSize.height);
}

// A WM_QUIT read by the dialog's loop is meant for the whole program. The dialog ends with an
// empty argument and the quit is posted again, so that the loop outside ends too.
TEST_F(GDialogFrameTest, AQuitEndsTheLoopWithAnEmptyArgumentAndIsPostedAgain)
{
  GDialogFrame frame(&handler, resource("DlgTest"));
  handler.onMessage = [&](GDialogMessage& m) {
    if (m.getID() == GDialogMessageHandler::GM_QUERYPROFILE)
      (void)WinPostMsg(NULLHANDLE, WM_QUIT, 0, 0);
    return true;
  };
  EXPECT_EQ(frame.execute(nullptr), GString::Empty);
  QMSG q;
  // Also takes the repeated quit off the queue; left there, it would end the next loop that reads
  // this queue.
  ASSERT_TRUE(WinPeekMsg(hab, &q, NULLHANDLE, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(q.msg, static_cast<ULONG>(WM_QUIT));
  EXPECT_FALSE(frame.isExecuting());
  // The dialog ended as cancelled: hidden, and its settings were written.
  EXPECT_FALSE(frame.isAlive());
  EXPECT_FALSE(frame.isVisible());
  // With an empty argument the message has no parameters to log, so the line ends without a bar.
  EXPECT_NE(std::find(log.begin(), log.end(), "DlgTest:GM_DISMISSDIALOG"), log.end());
  EXPECT_EQ(log.back(), "DlgTest:GM_WRITEPROFILE");
}

// Nests two modal runs under one owner. The outer run disables the owner, and the inner one has to
// leave it disabled when it returns, because the outer dialog is still modal. Only the end of the
// outer run enables it.
TEST_F(GDialogFrameTest, AnInnerDialogLeavesTheOwnerToTheOuterOne)
{
  GWindow owner("Owner", "", nullptr);
  ASSERT_TRUE(WinSetWindowPos(owner.getHWND(), NULLHANDLE, 0, 0, 200, 200, SWP_SIZE | SWP_MOVE | SWP_SHOW));
  GDialogFrame outer(&handler, resource("DlgTest"));
  std::vector<std::string> innerLog;
  dialogtest::Recorder innerHandler(innerLog);
  GDialogFrame inner(&innerHandler, resource("DlgPlaced"));
  bool enabledAfterInner = true;
  bool enabledInInner = true;
  handler.onMessage = [&](GDialogMessage& m) {
    if (m.getID() == GDialogMessageHandler::GM_QUERYPROFILE)
      postToHandler(outer.getTopLevelPanel(), "inner");
    if (m.getID() == GDialogMessageHandler::GM_USER) {
      // The inner dialog shares the owner, which the outer loop disabled.
      EXPECT_EQ(inner.execute(&owner), GString("in"));
      enabledAfterInner = owner.isEnabled();
      m.getDialog().dismiss("out");
    }
    return true;
  };
  innerHandler.onMessage = [&](GDialogMessage& m) {
    if (m.getID() == GDialogMessageHandler::GM_QUERYPROFILE)
      postToHandler(inner.getTopLevelPanel(), "end");
    if (m.getID() == GDialogMessageHandler::GM_USER) {
      enabledInInner = owner.isEnabled();
      m.getDialog().dismiss("in");
    }
    return true;
  };
  EXPECT_EQ(outer.execute(&owner), GString("out"));
  EXPECT_FALSE(enabledInInner);
  EXPECT_FALSE(enabledAfterInner);
  EXPECT_TRUE(owner.isEnabled());
}

TEST_F(GDialogFrameTest, AResourceWithoutIDGivesAnUnnamedFrame)
{
  GDialogResource empty(GString::Empty);
  GDialogFrame frame(&handler, empty);
  EXPECT_EQ(frame.getName(), GString("UnnamedDialog"));
  // A frame counts as alive from its construction on, before any run; it is the end of a run that
  // makes isAlive() false.
  EXPECT_TRUE(frame.isAlive());
  EXPECT_FALSE(frame.isExecuting());
}

TEST_F(GDialogFrameTest, TheFrameIsSizedInCharacterUnitsAndCentredOverItsOwner)
{
  GWindow owner("Owner", "", nullptr);
  ASSERT_TRUE(WinSetWindowPos(owner.getHWND(), NULLHANDLE, 100, 50, 640, 480, SWP_SIZE | SWP_MOVE | SWP_SHOW));
  GDialogFrame frame(&handler, resource("DlgTest"));
  GDialogPanel& top = frame.getTopLevelPanel();
  GDimension size;
  GPoint pos, centred, offset;
  handler.onMessage = [&](GDialogMessage& m) {
    if (m.getID() == GDialogMessageHandler::GM_QUERYPROFILE) {
      size = frame.getWindowSize();
      pos = frame.getWindowPosOnScreen();
      // A fixed size makes the numbers independent of the font. The owner's centre is (100 + 320,
      // 50 + 240) = (420, 290), so a 300 by 200 frame centred on it lies at (270, 190).
      // setDialogPosition(0, 0) gives that centring, while (10, 20) counts from the owner's
      // corner: (110, 70).
      frame.setWindowSize(300, 200);
      frame.setDialogPosition(0, 0);
      centred = frame.getWindowPosOnScreen();
      frame.setDialogPosition(10, 20);
      offset = frame.getWindowPosOnScreen();
      m.getDialog().dismiss("done");
    }
    return true;
  };
  EXPECT_EQ(frame.execute(&owner), GString("done"));
  const int cx = GSystem::GetSystemMetrics(GSystem::SMID_CXDLGFRAME);
  const int cy = GSystem::GetSystemMetrics(GSystem::SMID_CYDLGFRAME);
  const int title = GSystem::GetSystemMetrics(GSystem::SMID_CYTITLEBAR);
  // The script's 40 by 10 describes the inside, so the frame adds a border on each side and the
  // title bar to the height.
  EXPECT_EQ(size.width, top.getCharWidth() * 40 + 2 * cx);
  EXPECT_EQ(size.height, top.getRowHeight() * 10 + title + 2 * cy);
  EXPECT_EQ(pos.x, 100 + 320 - size.width / 2);
  EXPECT_EQ(pos.y, 50 + 240 - size.height / 2);
  EXPECT_EQ(centred.x, 270);
  EXPECT_EQ(centred.y, 190);
  EXPECT_EQ(offset.x, 110);
  EXPECT_EQ(offset.y, 70);
}

TEST_F(GDialogFrameTest, TheProgramRunsItsDialogsThroughTheToolkit)
{
  // The fixture replaced the toolkit that the program installed; a new
  // program object installs it again.
  program.reset();
  // The old program is gone before the new one is built; assigning from make_unique alone would
  // build the new one first. With the toolkit cleared, the dialogs below depend on the one the new
  // program installs.
  GProgram::SetDialogToolkit(nullptr);
  program = std::make_unique<guitest::GuiProgram>();
  addResources(Script);
  GProgram& prog = *program;
  handler.onMessage = [&](GDialogMessage& m) {
    if (m.getID() == GDialogMessageHandler::GM_QUERYPROFILE)
      m.getDialog().dismiss("DLG_CANCEL");
    return true;
  };
  EXPECT_EQ(prog.executeDialog(nullptr, "DlgTest", &handler), GString("DLG_CANCEL"));
  // The caller owns the frame that makeDialog() returns and may run it repeatedly. The handler
  // dismisses at GM_QUERYPROFILE, so both runs end by themselves.
  aptr<GDialogFrame> kept = prog.makeDialog("DlgPlaced", &handler);
  ASSERT_NE(kept.get(), nullptr);
  EXPECT_EQ(kept->getName(), GString("DlgPlaced"));
  EXPECT_EQ(kept->execute(nullptr), GString("DLG_CANCEL"));
  EXPECT_EQ(kept->execute(nullptr), GString("DLG_CANCEL"));
}

}  // namespace

namespace {

TEST_F(GDialogFrameTest, TheTopLevelPanelsTextIsTheTitle)
{
  GDialogFrame frame(&handler, resource("DlgTest"));
  ASSERT_NE(frame.getTitlebar(), nullptr);
  EXPECT_EQ(frame.getTitlebar()->getText(), GString("Test"));
  frame.getTopLevelPanel().setTitleText("Other");
  EXPECT_EQ(frame.getTitlebar()->getText(), GString("Other"));
  EXPECT_EQ(frame.getText(), GString("Other"));
}

// A key of its own window opens a dialog (as a viewer's Ctrl+F does): the
// keys typed into the dialog reach its components in full, and the key that
// opened it is still the one being handled once it ends.
TEST_F(GDialogFrameTest, ADialogOpenedByAKeysHandlerHandlesTheKeysTypedIntoIt)
{
  // Collects typed characters from key-downs only, so that a key counts once. typedBoth is tested
  // first because calling an empty std::function throws. The timer is the way out if the keys
  // never arrive: it stops itself, then ends the dialog with a different answer.
  struct Typed : public Field {
    std::string keys;
    std::function<void()> typedBoth, deaf;
    using Field::Field;
    virtual bool onTimer(const GString&, GObject*) override
    {
      stopTimer("deaf");
      deaf();
      return true;
    }
    virtual bool onKey(const GKeyMessage& key) override
    {
      if (key.isCharacter() && !key.isKeyUp())
        keys += key.getCharacter();
      if (keys.size() == 2 && typedBoth)
        typedBoth();
      return true;
    }
  };
  struct Opener : public GWindow {
    std::function<void()> open;
    bool keyActiveAfter = false;
    Opener() : GWindow("Opener", "", nullptr) {}
    virtual bool onKey(const GKeyMessage& key) override
    {
      if (key.isCharacter() && key.getCharacter() == 'f' && !key.isKeyUp()) {
        // open() blocks here for the dialog's whole run, so the dialog's keys are handled inside
        // the handling of this one. The state read afterwards shows that the nested keys did not
        // end it.
        open();
        keyActiveAfter = GWindow::IsKeyMessageActive();
      }
      return true;
    }
  };
  Opener owner;
  ASSERT_TRUE(WinSetWindowPos(owner.getHWND(), NULLHANDLE, 0, 0, 200, 200, SWP_SIZE | SWP_MOVE | SWP_SHOW));
  owner.grabFocus();
  GDialogFrame frame(&handler, resource("DlgTest"));
  GDialogPanel& top = frame.getTopLevelPanel();
  Typed field(top.getClientArea(), "A");
  handler.onMessage = [&](GDialogMessage& m) {
    // Posted messages come before input: the keys follow the focus's arrival.
    if (m.getID() == GDialogMessageHandler::GM_FOCUSSET) {
      guitest::InjectKey(frame.getHWND(), KC_CHAR, 0, 0x2D, 'x');
      guitest::InjectKey(frame.getHWND(), KC_CHAR, 0, 0x15, 'y');
      // Timers come after input: a dialog deaf to the keys still ends.
      field.startTimer("deaf", 2000);
    }
    return true;
  };
  field.typedBoth = [&] {
    field.stopTimer("deaf");
    frame.dismiss("done");
  };
  field.deaf = [&] { frame.dismiss("deaf"); };
  GString answer;
  owner.open = [&] { answer = frame.execute(&owner); };
  guitest::InjectKey(owner.getHWND(), KC_CHAR, 0, 0x21, 'f');
  QMSG q;
  // Pumps the queue until 'f' has opened the dialog and execute() has set answer. The dialog's own
  // loop runs inside WinDispatchMsg(), so the limit of 400 rounds of 5 ms, about two seconds,
  // covers only the waiting outside it.
  for (int i = 0; i < 400 && answer.isEmpty(); i++) {
    while (WinPeekMsg(GWindow::GetHAB(), &q, NULLHANDLE, 0, 0, PM_REMOVE))
      (void)WinDispatchMsg(GWindow::GetHAB(), &q);
    GThread::Sleep(5);
  }
  EXPECT_EQ(GString("done"), answer);
  EXPECT_EQ("xy", field.keys);
  EXPECT_TRUE(owner.keyActiveAfter);
  EXPECT_FALSE(GWindow::IsKeyMessageActive());
}

}  // namespace
