/*
 * Sends and posts system messages to windows and checks which handler runs, what the sender gets
 * back and whether the original window procedure sees the message too. Small window classes record
 * their calls and give the answers a test has set. Other tests cover exceptions thrown in
 * handlers, messages from worker threads, painting, activation, ownership, accelerators and drags.
 * Posted messages and paints take effect only in pump() or pumpUntil(), while sent messages are
 * finished when the call returns.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "os2/lxtest.h"
#include "quor/GThread.h"
#include "quor/exceptions/GException.h"
#include "quor/gui/GGraphics.h"
#include "quor/gui/GuiFixture.h"
#include "quor/gui/GWindow.h"
#include "quor/gui/event/GKeyMessage.h"
#include "quor/gui/event/GUserMessage.h"
#include "quor/sys/GSystem.h"

namespace {

class GWindowDispatchTest : public guitest::GuiTest
{};

// The messages the foreign procedure saw, and what it answers to them.
std::vector<ULONG> foreignSeen;
// Differs from the 0 and 1 that the library answers by itself, so a 7 proves that the result came
// from the foreign procedure.
const MRESULT ForeignAnswer = 7;

// Records and answers only the messages under test. The rest goes to the system's default, so
// creating, showing and destroying the window work as usual and leave no trace in the list.
MRESULT AnsweringProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  if (msg == WM_CLOSE || msg == WM_CONTROL || msg == WM_TIMER || msg == WM_COMMAND || msg == WM_MENUSELECT ||
      msg == WM_CHAR || msg == WM_TRANSLATEACCEL || msg == WM_MOUSEMOVE || msg == WM_BUTTON1DOWN) {
    foreignSeen.push_back(msg);
    return ForeignAnswer;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Counts its destructions.
class Tracked : public GObject
{
public:
  // A reference to the test's counter, which therefore has to outlive the object.
  int& deaths;
  explicit Tracked(int& deaths) : deaths(deaths) {}
  virtual ~Tracked() override { deaths++; }
};

class TrackedMessage : public GUserMessage
{
public:
  int& deaths;
  explicit TrackedMessage(int& deaths) : GUserMessage("Tracked"), deaths(deaths) {}
  virtual ~TrackedMessage() override { deaths++; }
};

// A wrapped system window whose handlers answer as the test says.
class Probe : public GWindow
{
public:
  bool closeAnswer = true;
  bool moveAnswer = false;
  bool userAnswer = false;
  int closes = 0;
  int keys = 0;
  // Starts with a value no procedure here returns, so a nested send that never took place is
  // noticed.
  MRESULT nestedKeyResult = -1;
  std::function<void()> onUser;

  // Wraps a window that already exists instead of creating one, so unhandled messages can go on to
  // that window's former procedure.
  explicit Probe(HWND hwnd) : GWindow("Probe", hwnd, 0) {}

protected:
  virtual bool onClose() override
  {
    closes++;
    return closeAnswer;
  }
  virtual bool onMouseMove(int, int, const GWindowMessage::InputFlags&) override { return moveAnswer; }
  virtual bool onUserMessage(GUserMessage&) override
  {
    if (onUser)
      onUser();
    return userAnswer;
  }

public:
  virtual bool onKeyDown(const GKeyMessage&) override
  {
    keys++;
    // A key sent from inside a key handler goes to the default procedure.
    nestedKeyResult = WinSendMsg(getHWND(), WM_CHAR, MPFROMSH2CH(KC_CHAR, 1, 0), MPFROMCHAR('b'));
    return true;
  }
};

// Makes a visible window of a class whose procedure is AnsweringProc. The tests then wrap it in a
// Probe, which puts the library's dispatch in front of that procedure.
HWND MakeForeign(HAB hab)
{
  EXPECT_TRUE(WinRegisterClass(hab, "Answering", AnsweringProc, 0, 8));
  HWND h = WinCreateWindow(HWND_DESKTOP, "Answering", "", WS_VISIBLE, 0, 0, 100, 100, NULLHANDLE, HWND_TOP, 0, nullptr,
                           nullptr);
  EXPECT_NE(NULLHANDLE, h);
  return h;
}

// Three patterns appear in the table. WM_CLOSE and an accelerator message outside a key give 0 and
// go no further. WM_CONTROL is passed on, but its 7 is replaced by 0. The others pass on what no
// handler took and return the 7, while a handled mouse move gives 1 and stops there.
TEST_F(GWindowDispatchTest, MessageResultsFollowTheTable)
{
  HWND h = MakeForeign(hab);
  Probe probe(h);
  struct Case {
    const char* what;
    ULONG msg;
    MPARAM mp1;
    std::function<void()> setUp;
    MRESULT expected;
    // Whether the message also has to reach AnsweringProc, which the result alone does not tell
    // for WM_CONTROL.
    bool defaultSees;
  } cases[] = {
      {"WM_CLOSE handled", WM_CLOSE, 0, [&] { probe.closeAnswer = true; }, 0, false},
      {"WM_CLOSE not handled", WM_CLOSE, 0, [&] { probe.closeAnswer = false; }, 0, false},
      {"WM_CONTROL not handled", WM_CONTROL, MPFROM2SHORT(5, 1), nullptr, 0, true},
      {"WM_TIMER of the system's cursor", WM_TIMER, TID_CURSOR, nullptr, ForeignAnswer, true},
      {"WM_TIMER of no timer", WM_TIMER, 77, nullptr, ForeignAnswer, true},
      {"WM_TRANSLATEACCEL outside a key", WM_TRANSLATEACCEL, 0, nullptr, 0, false},
      {"WM_COMMAND no menu knows", WM_COMMAND, 1234, nullptr, ForeignAnswer, true},
      {"WM_MENUSELECT not handled", WM_MENUSELECT, MPFROM2SHORT(3, 1), nullptr, ForeignAnswer, true},
      {"WM_MOUSEMOVE handled", WM_MOUSEMOVE, MPFROM2SHORT(1, 1), [&] { probe.moveAnswer = true; }, 1, false},
      {"WM_MOUSEMOVE not handled", WM_MOUSEMOVE, MPFROM2SHORT(1, 1), [&] { probe.moveAnswer = false; }, ForeignAnswer,
       true},
      {"WM_BUTTON1DOWN not handled", WM_BUTTON1DOWN, MPFROM2SHORT(1, 1), nullptr, ForeignAnswer, true},
  };
  for (const Case& c : cases) {
    foreignSeen.clear();
    // The probe keeps its answers from case to case, so a case that depends on one sets it here.
    if (c.setUp)
      c.setUp();
    EXPECT_EQ(c.expected, WinSendMsg(h, c.msg, c.mp1, 0)) << c.what;
    EXPECT_EQ(c.defaultSees, !foreignSeen.empty()) << c.what;
  }
  // Both WM_CLOSE cases asked the handler, yet neither answer destroyed the window.
  EXPECT_EQ(2, probe.closes);
  EXPECT_TRUE(WinIsWindow(hab, h));
  QMSG q;
  // The system's default for WM_CLOSE posts WM_QUIT, so an empty queue shows that it was not
  // called.
  EXPECT_FALSE(WinPeekMsg(hab, &q, NULLHANDLE, WM_QUIT, WM_QUIT, PM_NOREMOVE));
}

TEST_F(GWindowDispatchTest, AKeySentDuringAKeyGoesToTheDefault)
{
  HWND h = MakeForeign(hab);
  Probe probe(h);
  foreignSeen.clear();
  // The handler sends a second WM_CHAR while this one is still being handled. That one must bypass
  // onKeyDown, or the two would call each other without end.
  EXPECT_EQ(0, WinSendMsg(h, WM_CHAR, MPFROMSH2CH(KC_CHAR, 1, 0), MPFROMCHAR('a')));
  EXPECT_EQ(1, probe.keys);
  EXPECT_EQ(ForeignAnswer, probe.nestedKeyResult);
  // A single entry: the outer key was handled and not passed on, and the nested one went straight
  // to the default.
  EXPECT_EQ(std::vector<ULONG>{WM_CHAR}, foreignSeen);
}

TEST_F(GWindowDispatchTest, PostedUserMessagesAreDeletedHandledOrNot)
{
  HWND h = MakeForeign(hab);
  Probe probe(h);
  int deaths = 0;
  probe.userAnswer = false;
  // With auto-delete on, the library owns the message from here, whatever the handler answers or
  // throws.
  probe.postUserMessage(new TrackedMessage(deaths), true);
  pump();
  EXPECT_EQ(1, deaths);
  probe.onUser = [] { throw std::runtime_error("handler failed"); };
  probe.postUserMessage(new TrackedMessage(deaths), true);
  pump();
  EXPECT_EQ(2, deaths);
  // The exception was shown once and did not keep the message from being deleted.
  EXPECT_EQ(1u, toolkit.boxes.size());

  // Without auto-delete the message stays the sender's.
  probe.onUser = nullptr;
  // A local object, which must not be deleted by the library. Its own destructor raises the
  // counter only at the end of the test, after the last comparison.
  TrackedMessage kept(deaths);
  probe.postUserMessage(&kept, false);
  pump();
  EXPECT_EQ(2, deaths);

  // A message to a window that dies first is deleted with the queue entry.
  probe.postUserMessage("owned", new Tracked(deaths), true);
  // Destroyed before pump(), so the message is still queued and no handler will ever take it over.
  EXPECT_TRUE(WinDestroyWindow(h));
  pump();
  EXPECT_EQ(3, deaths);
}

TEST_F(GWindowDispatchTest, SentUserMessagesAreHandledAtOnce)
{
  HWND h = MakeForeign(hab);
  Probe probe(h);
  probe.userAnswer = true;
  // No pump() is needed: the handler has run when the call returns, and its answer is the result.
  EXPECT_TRUE(probe.sendUserMessage("Now"));
  probe.userAnswer = false;
  GUserMessage m("Mine");
  EXPECT_FALSE(probe.sendUserMessage(m));
}

// Throws what it is given from its user-message handler.
class Thrower : public GWindow
{
public:
  // Called without a check, so it must be set before a user message is sent to this window.
  std::function<void()> body;
  explicit Thrower(GWindow* parent) : GWindow("Thrower", "", parent) {}

protected:
  virtual bool onUserMessage(GUserMessage&) override
  {
    body();
    return true;
  }
};

TEST_F(GWindowDispatchTest, AnExceptionInAHandlerIsShownAndTheMessageGetsZero)
{
  GWindow top("", "", nullptr);
  Thrower w(&top);
  // A thrown return code is explained by the system's text for it plus the number, and a type the
  // library has no text for, such as the double 3.5, gets a fixed sentence.
  struct Case {
    const char* what;
    std::function<void()> body;
    std::string explanation;
  } cases[] = {
      {"library exception", [] { gthrow_(GException("Broken state")); }, "Broken state"},
      {"standard exception", [] { throw std::runtime_error("Out of luck"); }, "Out of luck"},
      {"return code", [] { throw static_cast<APIRET>(2); },
       std::string(GSystem::GetApiRetString(2).cstring()) + " (APIRET=2)"},
      {"anything else", [] { throw 3.5; }, "Unknown exception type."},
  };
  for (const Case& c : cases) {
    toolkit.boxes.clear();
    w.body = c.body;
    // Sent under the library's own message number, so that the raw result left by the exception
    // can be read.
    EXPECT_EQ(0, WinSendMsg(w.getHWND(), GWindow::GM_USERMESSAGE, MPFROMP(new GUserMessage("x")), 1)) << c.what;
    ASSERT_EQ(1u, toolkit.boxes.size()) << c.what;
    EXPECT_EQ(GProgram::MB_TYPE_ERROR, toolkit.boxes[0].type);
    EXPECT_STREQ("aI", toolkit.boxes[0].flags.cstring());
    const std::string text = toolkit.boxes[0].message.cstring();
    EXPECT_NE(std::string::npos, text.find(c.explanation)) << text;
    // The box names the message being handled as well as the cause.
    EXPECT_NE(std::string::npos, text.find("GWindow::GM_USERMESSAGE")) << text;
  }
  // The log is read only if this run has one of its own; otherwise the count would say nothing
  // about this test.
  if (ownLog) {
    EXPECT_GE(TestLogFile::Count(TestLogFile::Text(), "Out of luck"), 1);
  }
}

TEST_F(GWindowDispatchTest, AnExceptionWhileTheBoxShowsOpensNoSecondBox)
{
  GWindow top("", "", nullptr);
  Thrower w(&top);
  w.body = [] { throw std::runtime_error("again and again"); };
  // Stands in for the nested message loop of a real box. The window throws again while the first
  // error is still on show, and without a guard each box would open another one.
  toolkit.onShow = [&] {
    // The box's own loop dispatches messages to the same faulty window.
    (void)WinSendMsg(w.getHWND(), GWindow::GM_USERMESSAGE, MPFROMP(new GUserMessage("x")), 1);
  };
  (void)WinSendMsg(w.getHWND(), GWindow::GM_USERMESSAGE, MPFROMP(new GUserMessage("x")), 1);
  EXPECT_EQ(1u, toolkit.boxes.size());
}

// Throws from every paint.
class FaultyPainter : public GWindow
{
public:
  int paints = 0;
  explicit FaultyPainter(GWindow* parent) : GWindow("Painter", "", parent) {}

protected:
  virtual bool onPaint(GGraphics&, const GRectangle&) override
  {
    paints++;
    throw std::runtime_error("paint failed");
  }
};

TEST_F(GWindowDispatchTest, APaintThatThrowsStillEndsThePaintAndStopsAfterThreeTries)
{
  GWindow top("", "", nullptr);
  ASSERT_TRUE(WinSetWindowPos(top.getHWND(), NULLHANDLE, 0, 0, 40, 40, SWP_SIZE | SWP_SHOW));
  FaultyPainter w(&top);
  ASSERT_TRUE(WinSetWindowPos(w.getHWND(), NULLHANDLE, 0, 0, 20, 20, SWP_SIZE | SWP_SHOW));
  pump();
  RECTL r;
  // The update region is empty although the handler threw. Had the paint not been ended, the
  // system would ask for it again and again.
  EXPECT_FALSE(WinQueryUpdateRect(w.getHWND(), &r));
  EXPECT_EQ(1, w.paints);
  // One paint has failed already, so the first two of these four rounds bring the count to 3 and
  // the last two no longer reach the handler.
  for (int i = 0; i < 4; i++) {
    (void)WinInvalidateRect(w.getHWND(), nullptr, FALSE);
    pump();
  }
  EXPECT_EQ(3, w.paints);
  EXPECT_EQ(3u, toolkit.boxes.size());
  // A new size lets the window try again.
  ASSERT_TRUE(WinSetWindowPos(w.getHWND(), NULLHANDLE, 0, 0, 25, 25, SWP_SIZE));
  pump();
  // The new size clears the count of failures, so the handler is called a fourth time.
  EXPECT_EQ(4, w.paints);
}

// Answers the user messages of worker threads.
class Receiver : public GWindow
{
public:
  std::atomic<int> handled{0};
  std::function<void()> body;
  explicit Receiver(GWindow* parent) : GWindow("Receiver", "", parent) {}

protected:
  // Knows one message only and answers false to others, which the test with the self-releasing
  // sender relies on.
  virtual bool onUserMessage(GUserMessage& um) override
  {
    if (um.getParam1String() != "FromWorker")
      return false;
    handled++;
    if (body)
      body();
    return true;
  }
};

class Worker : public GThread
{
public:
  GWindow& target;
  // Polled by the test's thread. It is set last, after `failure` and `failed`, so both are final
  // once it reads true.
  std::atomic<bool> released{false};
  std::atomic<bool> failed{false};
  GString failure;
  explicit Worker(GWindow& target) : GThread("Worker"), target(target) {}
  virtual void run() override
  {
    // The message lives on the worker's stack, so the window must be done with it before the call
    // returns.
    GUserMessage um("FromWorker");
    try {
      sendGuiUserMessage(target, um, true);
    } catch (GException& e) {
      failure = e.getMessage();
      failed = true;
    }
    // Reached with and without an error, so a test waiting for it ends in both cases.
    released = true;
  }
};

TEST_F(GWindowDispatchTest, AWorkersMessageIsHandledByTheWindowAndAnswered)
{
  GWindow top("", "", nullptr);
  Receiver receiver(&top);
  program->mainWindow = &top;
  Worker worker(receiver);
  worker.start();
  // The worker waits for this thread to handle its message, so this thread has to keep
  // dispatching; a plain wait for the worker would block both.
  EXPECT_TRUE(pumpUntil([&] { return worker.released.load(); }));
  // The worker object is local and must not be destroyed while its thread still uses it.
  worker.waitUntilTheThreadHasExited();
  EXPECT_EQ(1, receiver.handled.load());
  EXPECT_FALSE(worker.failed.load()) << worker.failure.cstring();
}

TEST_F(GWindowDispatchTest, AWorkerWhoseWindowDiesFirstIsReleasedWithAnError)
{
  GWindow top("", "", nullptr);
  auto receiver = std::make_unique<Receiver>(&top);
  Worker worker(*receiver);
  worker.start();
  // Wait until the message is queued, then let the window die with it.
  QMSG q;
  // Looks without removing, so the message stays queued and unhandled. The loop gives up after
  // 2000 waits of 5 ms, about 10 seconds.
  for (int i = 0; i < 2000 && !WinPeekMsg(hab, &q, NULLHANDLE, GWindow::GM_USERMESSAGE_FROM_THREAD,
                                          GWindow::GM_USERMESSAGE_FROM_THREAD, PM_NOREMOVE);
       i++)
    DosSleep(5);
  receiver.reset();
  EXPECT_TRUE(pumpUntil([&] { return worker.released.load(); }));
  worker.waitUntilTheThreadHasExited();
  // The message was never handled, so the worker must not be told that it succeeded.
  EXPECT_TRUE(worker.failed.load());
}

TEST_F(GWindowDispatchTest, AWorkerIsReleasedBeforeTheErrorBoxAppears)
{
  GWindow top("", "", nullptr);
  Receiver receiver(&top);
  receiver.body = [] { throw std::runtime_error("handler broke"); };
  Worker worker(receiver);
  bool releasedWhenShown = false;
  // Runs on the window's thread while the box is open and dispatches nothing. The worker can only
  // get free here if it was released before the box was shown.
  toolkit.onShow = [&] {
    for (int i = 0; i < 2000 && !worker.released.load(); i++)
      DosSleep(5);
    releasedWhenShown = worker.released.load();
  };
  worker.start();
  EXPECT_TRUE(pumpUntil([&] { return !toolkit.boxes.empty(); }));
  worker.waitUntilTheThreadHasExited();
  EXPECT_TRUE(releasedWhenShown);
  // The handler's exception stays with the window's thread; the worker gets a normal return.
  EXPECT_FALSE(worker.failed.load());
}

// Sends its user message without asking the window to release it.
class SelfReleasingWorker : public GThread
{
public:
  GWindow& target;
  std::atomic<bool> released{false};
  explicit SelfReleasingWorker(GWindow& target) : GThread("SelfReleasing"), target(target) {}
  virtual void run() override
  {
    GUserMessage um("NobodyKnowsMe");
    try {
      // With false the handler is expected to release the sender itself, which a handler that does
      // not know the message cannot do.
      sendGuiUserMessage(target, um, false);
    } catch (GException&) {}
    released = true;
  }
};

TEST_F(GWindowDispatchTest, AMessageTheHandlerDoesNotKnowReleasesASelfReleasingSender)
{
  GWindow top("", "", nullptr);
  Receiver receiver(&top);
  SelfReleasingWorker worker(receiver);
  worker.start();
  // The receiver answers false to this name, so the release has to come from the library, or the
  // worker would wait for ever.
  EXPECT_TRUE(pumpUntil([&] { return worker.released.load(); }));
  worker.waitUntilTheThreadHasExited();
  EXPECT_EQ(0, receiver.handled.load());
}

// Fills its background and paints a bar of rows 2 to 4 from the top.
class Painter : public GWindow
{
public:
  // The rectangle of the latest paint, as the handler received it.
  GRectangle invalid;
  explicit Painter(GWindow* parent)
      : GWindow("Painter", "", parent, nullptr, GWindowClass::GENERIC, WS_VISIBLE, GWindow::OPT_FILL_BACKGROUND,
                GColor::LIGHTRED)
  {}

protected:
  virtual bool onPaint(GGraphics& g, const GRectangle& rect) override
  {
    invalid = rect;
    // Starts at row 2 from the top and is 3 rows high and 10 columns wide.
    g.fillRectangle(GRectangle(0, 2, 10, 3), GColor::LIGHTBLUE);
    return true;
  }
};

TEST_F(GWindowDispatchTest, PaintingGivesTheInvalidRectangleTopDown)
{
  GWindow top("", "", nullptr);
  ASSERT_TRUE(WinSetWindowPos(top.getHWND(), NULLHANDLE, 0, 0, 40, 40, SWP_SIZE | SWP_SHOW));
  Painter w(&top);
  ASSERT_TRUE(WinSetWindowPos(w.getHWND(), NULLHANDLE, 0, 0, 20, 20, SWP_SIZE | SWP_SHOW));
  pump();
  EXPECT_EQ(GRectangle(0, 0, 20, 20), w.invalid);
  // System rows count from the bottom: top-down rows 2 to 4 are 15 to 17.
  EXPECT_EQ(0xFF0000, LxQueryPresentedPel(w.getHWND(), 5, 18));
  // In a window 20 high, row r from the top is system row 19 - r: 19 - 2 = 17 and 19 - 4 = 15.
  // Rows 18 and 14 on either side keep the background.
  EXPECT_EQ(0x0000FF, LxQueryPresentedPel(w.getHWND(), 5, 17));
  EXPECT_EQ(0x0000FF, LxQueryPresentedPel(w.getHWND(), 5, 15));
  EXPECT_EQ(0xFF0000, LxQueryPresentedPel(w.getHWND(), 5, 14));
  // At the height of the bar but to the right of its 10 columns, so it shows the background.
  EXPECT_EQ(0xFF0000, LxQueryPresentedPel(w.getHWND(), 15, 16));
  // The lower half, system rows 0 to 9, is rows 10 to 19 from the top.
  RECTL lower = {0, 0, 20, 10};
  ASSERT_TRUE(WinInvalidateRect(w.getHWND(), &lower, FALSE));
  pump();
  EXPECT_EQ(GRectangle(0, 10, 20, 10), w.invalid);
}

// Says when it was activated.
class Activated : public GWindow
{
public:
  int activations = 0;
  Activated() : GWindow("Owner", "", nullptr) {}

protected:
  virtual bool onActivate() override
  {
    activations++;
    return true;
  }
};

TEST_F(GWindowDispatchTest, AModalWindowKeepsTheActivationFromItsOwner)
{
  Activated owner;
  GWindow dialog("Dialog", "", nullptr, &owner);
  ASSERT_TRUE(WinSetWindowPos(owner.getHWND(), NULLHANDLE, 0, 0, 50, 50, SWP_SIZE | SWP_SHOW));
  ASSERT_TRUE(WinSetWindowPos(dialog.getHWND(), NULLHANDLE, 0, 0, 30, 30, SWP_SIZE | SWP_SHOW));
  ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, owner.getHWND()));
  pump();
  EXPECT_EQ(1, owner.activations);
  EXPECT_TRUE(owner.isActive());
  // Passing the owner to the constructor does not block it; from this call on the dialog is modal
  // to it.
  owner.addOwnedWindow(dialog);
  ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, dialog.getHWND()));
  ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, owner.getHWND()));
  pump();
  // Activating the owner was turned back to the dialog, so its handler did not hear of a second
  // activation.
  EXPECT_EQ(1, owner.activations);
  EXPECT_EQ(dialog.getHWND(), WinQueryActiveWindow(HWND_DESKTOP));
  // The modal state is ended while both windows still exist.
  owner.removeModalDialog(dialog);
}

TEST_F(GWindowDispatchTest, LibraryMessagesForFocusAndRepaint)
{
  GWindow top("", "", nullptr);
  ASSERT_TRUE(WinSetWindowPos(top.getHWND(), NULLHANDLE, 0, 0, 40, 40, SWP_SIZE | SWP_SHOW));
  GWindow child("Child", "", &top);
  ASSERT_TRUE(WinSetWindowPos(child.getHWND(), NULLHANDLE, 0, 0, 20, 20, SWP_SIZE | SWP_SHOW));
  pump();
  // Posted, not sent, so the focus moves only in the pump() that follows.
  child.postMessage(GWindow::GM_REQUEST_FOCUS);
  pump();
  EXPECT_TRUE(child.hasFocus());
  // Containing the focus includes child windows, while having it means the window itself.
  EXPECT_TRUE(top.containsFocusedWindow());
  EXPECT_FALSE(top.hasFocus());
  RECTL r;
  // There must be no update region yet, so that the one found after GM_ASYNC_PAINT is known to
  // come from it. No pump() follows, as that would paint it away.
  EXPECT_FALSE(WinQueryUpdateRect(child.getHWND(), &r));
  EXPECT_EQ(0, child.sendMessage(GWindow::GM_ASYNC_PAINT, 0, 0));
  EXPECT_TRUE(WinQueryUpdateRect(child.getHWND(), &r));
}

TEST_F(GWindowDispatchTest, AWindowDeletesTheOwnerItOwnsAfterItsOwnSystemWindow)
{
  int deaths = 0;
  class Counted : public GWindow
  {
  public:
    int& deaths;
    explicit Counted(int& deaths) : GWindow("Owner", "", nullptr), deaths(deaths) {}
    virtual ~Counted() override { deaths++; }
  };
  HWND ownedHwnd;
  {
    GWindow owned("Owned", "", nullptr);
    // The true hands the new owner over to the window, which has to delete it.
    owned.setOwnerWindow(new Counted(deaths), true);
    // Kept aside because the window object no longer exists when the handle is checked.
    ownedHwnd = owned.getHWND();
    EXPECT_NE(NULLHANDLE, WinQueryWindow(ownedHwnd, QW_OWNER));
  }
  EXPECT_EQ(1, deaths);
  EXPECT_FALSE(WinIsWindow(hab, ownedHwnd));
}

// The system frame part whose table translates the keys no window took.
class FramePart : public GWindow
{
public:
  int translations = 0;
  int commands = 0;
  explicit FramePart(HWND hwnd) : GWindow("Frame", hwnd, GWindow::OPT_NATIVE_Y) {}
  // Plays the frame's accelerator table. It rewrites the key message in place into a command and
  // returns 1 to have it carried out, or returns 0 and leaves the message as it was.
  virtual MRESULT handleWindowMessage(GWindowMessage& msg) override
  {
    if (msg.getID() == WM_TRANSLATEACCEL) {
      // Stands in for the system's table: F9 becomes command 900.
      QMSG* q = static_cast<QMSG*>(PVOIDFROMMP(msg.getParam1()));
      translations++;
      if (SHORT2FROMMP(q->mp2) != VK_F9)
        return 0;
      q->msg = WM_COMMAND;
      q->mp1 = MPFROMSHORT(900);
      q->mp2 = 0;
      return 1;
    }
    // Counts the command when it comes back as a message of its own, then lets the library handle
    // it as usual.
    if (msg.getID() == WM_COMMAND && msg.getParam1LoUShort() == 900)
      commands++;
    return GWindow::handleWindowMessage(msg);
  }
};

class FramedTop : public GWindow
{
public:
  // NULLHANDLE stands for a top window without a frame part.
  HWND framePart = NULLHANDLE;
  FramedTop() : GWindow("", "", nullptr) {}

protected:
  virtual HWND getAcceleratorFramePart() const override { return framePart; }
};

TEST_F(GWindowDispatchTest, AKeyNoWindowTookIsOfferedToTheFramesTable)
{
  FramedTop top;
  ULONG flags = FCF_TITLEBAR;
  HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, nullptr, "", 0, 0, 0, nullptr);
  ASSERT_NE(NULLHANDLE, frame);
  FramePart part(frame);
  top.framePart = frame;
  GWindow leaf("Leaf", "", &top);
  // Sends a virtual key to the innermost window. It takes no keys, so the key can go on to the
  // table.
  auto key = [&](USHORT vk) {
    return WinSendMsg(leaf.getHWND(), WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY, 1, 0), MPFROM2SHORT(0, vk));
  };
  // F9 is translated once and its command arrives once. F8 below is offered to the table as well,
  // but yields no command.
  EXPECT_EQ(0, key(VK_F9));
  EXPECT_EQ(1, part.translations);
  EXPECT_EQ(1, part.commands);
  (void)key(VK_F8);
  EXPECT_EQ(2, part.translations);
  EXPECT_EQ(1, part.commands);
  // Without a frame the key is dropped.
  top.framePart = NULLHANDLE;
  EXPECT_EQ(0, key(VK_F9));
  // Still 2: with no frame part set, the table was not asked.
  EXPECT_EQ(2, part.translations);
}

// Hears the changes of its colours and font.
class Restyled : public GWindow
{
public:
  std::vector<std::string> heard;
  explicit Restyled(GWindow* parent) : GWindow("Restyled", "", parent) {}

protected:
  virtual bool onBackgroundColorChanged(const GColor& c) override
  {
    heard.push_back(std::string("background ") + c.toString().cstring());
    return true;
  }
  virtual bool onForegroundColorChanged(const GColor& c) override
  {
    heard.push_back(std::string("foreground ") + c.toString().cstring());
    return true;
  }
  virtual bool onFontNameSizeChanged(const GString& font) override
  {
    heard.push_back(std::string("font ") + font.cstring());
    // Unlike the colour handlers, this one also lets the base class react to the new font.
    return GWindow::onFontNameSizeChanged(font);
  }
};

TEST_F(GWindowDispatchTest, PresentationParameterChangesReachTheirHandlers)
{
  GWindow top("", "", nullptr);
  Restyled w(&top);
  w.heard.clear();
  w.setBackgroundColor(GColor::DARKRED);
  w.setForegroundColor(GColor(1, 2, 3));
  w.setFontNameSize("12.Helv");
  // One entry for each setter, in the order of the calls. A colour with a name is written as the
  // name, and 1, 2, 3 as 0x010203.
  EXPECT_EQ((std::vector<std::string>{"background DarkRed", "foreground 0x010203", "font 12.Helv"}), w.heard);
}

// Uses no fixture, so there is no program that could show a box. The test therefore sets up the
// system and its message queue by itself and takes them down at the end.
TEST(GWindowDispatchWithoutProgram, AnExceptionWithNobodyToShowItIsReportedAndTheRunGoesOn)
{
  ::setenv("OS2_DISPLAY", "headless", 1);
  HAB hab = WinInitialize(0);
  HMQ hmq = WinCreateMsgQueue(hab, 64);
  ASSERT_NE(NULLHANDLE, hmq);
  {
    // The inner block makes sure that the window is gone before the queue is destroyed.
    Thrower w(nullptr);
    w.body = [] { throw std::runtime_error("nobody listens"); };
    ::testing::internal::CaptureStderr();
    // The sender gets 0 as it does with a program; only the report goes to standard error instead
    // of a box.
    EXPECT_EQ(0, WinSendMsg(w.getHWND(), GWindow::GM_USERMESSAGE, MPFROMP(new GUserMessage("x")), 1));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, err.find("nobody listens")) << err;
  }
  EXPECT_TRUE(WinDestroyMsgQueue(hmq));
  EXPECT_TRUE(WinTerminate(hab));
}

}  // namespace

namespace {

// Records the drag handlers' calls and answers as the test says.
class DragProbe : public GWindow
{
public:
  std::vector<std::string> heard;
  bool answer = true;
  // The answer as the library filled it in before the call, saved before the handler overwrites
  // it.
  DRAGOVERANSWER entered;
  DRAGOVERANSWER reply{DOR_DROP, DO_COPY};
  PDRAGINFO kept = nullptr;

  explicit DragProbe(HWND hwnd) : GWindow("DragProbe", hwnd, 0) {}

protected:
  virtual bool onDragOver(DRAGINFO& info, GGraphics&, int x, int y, DRAGOVERANSWER& a) override
  {
    heard.push_back("over " + std::to_string(x) + "," + std::to_string(y) + " op " + std::to_string(info.usOperation));
    entered = a;
    a = reply;
    return answer;
  }
  virtual bool onDragLeave(DRAGINFO&, GGraphics&) override
  {
    heard.push_back("leave");
    return answer;
  }
  virtual bool onDrop(DRAGINFO& info, GGraphics&, int x, int y) override
  {
    heard.push_back("drop " + std::to_string(x) + "," + std::to_string(y));
    // Keeps the pointer without freeing it, so the test can give back the hold that a taken drop
    // passes on.
    kept = &info;
    return answer;
  }
};

// Counts the drag structures still held, to find a hold that was not given back; the other two
// numbers are needed only for the call.
ULONG LiveDragInfos()
{
  ULONG infos = 0, strings = 0, transfers = 0;
  EXPECT_TRUE(LxQueryDragResources(&infos, &strings, &transfers));
  return infos;
}

TEST_F(GWindowDispatchTest, DragMessagesReachTheirHandlersInWindowCoordinates)
{
  ASSERT_TRUE(WinRegisterClass(hab, "DragTarget", WinDefWindowProc, 0, 8));
  HWND h = WinCreateWindow(HWND_DESKTOP, "DragTarget", "", WS_VISIBLE, 30, 40, 100, 100, NULLHANDLE, HWND_TOP, 0,
                           nullptr, nullptr);
  ASSERT_NE(NULLHANDLE, h);
  DragProbe probe(h);
  PDRAGINFO info = DrgAllocDraginfo(1);
  ASSERT_NE(nullptr, info);
  info->usOperation = DO_MOVE;
  // The drop position is read from here, in desktop coordinates: with the window at 30,40 the
  // point 35,47 becomes 5,7.
  info->xDrop = 35;
  info->yDrop = 47;
  const ULONG before = LiveDragInfos();

  // A handled drag returns the handler's reply and operation packed together, an unhandled one
  // whatever the system's default answers.
  struct Case {
    bool handled;
    MRESULT expected;
  } cases[] = {{true, MRFROM2SHORT(DOR_DROP, DO_COPY)}, {false, WinDefWindowProc(h, DM_DRAGOVER, 0, 0)}};
  for (const Case& c : cases) {
    probe.answer = c.handled;
    probe.heard.clear();
    // The desktop point 40,52 less the window's origin 30,40 gives the 10,12 expected below.
    EXPECT_EQ(c.expected, WinSendMsg(h, DM_DRAGOVER, MPFROMP(info), MPFROM2SHORT(40, 52))) << c.handled;
    // The handler starts from a refusal with no known operation, so one that leaves the answer
    // alone accepts nothing.
    EXPECT_EQ(DOR_NEVERDROP, probe.entered.reply);
    EXPECT_EQ(DO_UNKNOWN, probe.entered.operation);
    (void)WinSendMsg(h, DM_DRAGLEAVE, MPFROMP(info), 0);
    EXPECT_EQ((std::vector<std::string>{"over 10,12 op 32", "leave"}), probe.heard);
    // Both messages gave back the hold they took.
    EXPECT_EQ(before, LiveDragInfos());
  }

  // A drop hands the information to the handler, which frees it.
  probe.answer = true;
  probe.heard.clear();
  EXPECT_EQ(0, WinSendMsg(h, DM_DROP, MPFROMP(info), 0));
  EXPECT_EQ(std::vector<std::string>{"drop 5,7"}, probe.heard);
  EXPECT_EQ(info, probe.kept);
  // Gives back the hold the handler was left with. The test's own hold from the allocation
  // remains, so the count is unchanged.
  EXPECT_TRUE(DrgFreeDraginfo(info));
  EXPECT_EQ(before, LiveDragInfos());
  // A window that takes no drop gives its hold back.
  probe.answer = false;
  (void)WinSendMsg(h, DM_DROP, MPFROMP(info), 0);
  EXPECT_EQ(before, LiveDragInfos());
  EXPECT_TRUE(DrgFreeDraginfo(info));
  // This was the test's own hold, the last one, so the structure is now really gone.
  EXPECT_EQ(before - 1, LiveDragInfos());
  EXPECT_TRUE(WinDestroyWindow(h));
}

}  // namespace
