/*
 * Checks how keys, commands, timers, the mouse and the caret travel through GWindow. Small window
 * classes append what they handle to one shared list, so a test compares the exact order of
 * events, not just their presence. A key goes to the focus window first, then up to the
 * accelerator table that binds it, whose window gets the command as a posted message. Posted
 * commands run only when the test pumps, while a menu command runs inside the sent message. The
 * list outlives a single test, so tests that use it clear it before the part they compare.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quor/exceptions/GIllegalArgumentException.h"
#include "quor/exceptions/GIllegalStateException.h"
#include "os2/lxtest.h"
#include "quor/gui/GCommandMap.h"
#include "quor/gui/GMenuCommandBag.h"
#include "quor/gui/GuiFixture.h"
#include "quor/gui/GWindow.h"
#include "quor/gui/event/GKeyMessage.h"
#include "quor/gui/event/GMouseListener.h"
#include "quor/resource/GAccelItem.h"
#include "quor/resource/GAccelResource.h"

namespace {

class GWindowInputTest : public guitest::GuiTest
{};

// Shared by the window classes below. Being global, it keeps entries from earlier tests until it
// is cleared.
std::vector<std::string> events;

std::string MessageOf(const GException& e)
{
  return e.getMessage().cstring();
}

// The top-level window: its accelerator table binds the keys, and its map
// knows two commands.
class Top : public GWindow
{
  DECLARE_COMMAND_TABLE(Top);

public:
  Top() : GWindow("", "", nullptr) {}
  // The user data goes into the entry, so a test can see that it survived the way from the key or
  // the caller. A command without data leaves the bare "Top.cmdCopy:".
  void cmdCopy(GAbstractCommand* cmd) { events.push_back(std::string("Top.cmdCopy:") + cmd->getUserData().cstring()); }
  void cmdOnlyTop(GAbstractCommand*) { events.push_back("Top.cmdOnlyTop"); }
};

DEFINE_COMMAND_TABLE(Top)
{
  ADD_COMMAND("cmdCopy", cmdCopy);
  ADD_COMMAND("cmdOnlyTop", cmdOnlyTop);
  // A second registration is ignored; the first handler stays.
  ADD_COMMAND("cmdCopy", cmdOnlyTop);
}

class Panel : public GWindow
{
  DECLARE_COMMAND_TABLE(Panel);

public:
  Panel(const GString& name, GWindow* parent, int options = 0)
      : GWindow(name, "", parent, nullptr, GWindowClass::GENERIC, WS_VISIBLE, options)
  {}
  // Same command name as in Top but a different entry, which shows whose map answered.
  void cmdCopy(GAbstractCommand*) { events.push_back("Panel.cmdCopy"); }
};

DEFINE_COMMAND_TABLE(Panel)
{
  ADD_COMMAND("cmdCopy", cmdCopy);
}

// No map of its own: it reaches Panel's.
class SubPanel : public Panel
{
public:
  SubPanel(const GString& name, GWindow* parent) : Panel(name, parent) {}
};

// A map of its own: Panel's is out of its reach.
class OwnMapPanel : public Panel
{
  DECLARE_COMMAND_TABLE(OwnMapPanel);

public:
  OwnMapPanel(const GString& name, GWindow* parent) : Panel(name, parent) {}
  void cmdOther(GAbstractCommand*) { events.push_back("OwnMapPanel.cmdOther"); }
};

DEFINE_COMMAND_TABLE(OwnMapPanel)
{
  ADD_COMMAND("cmdOther", cmdOther);
}

// The focus window: it sees every key first and takes none.
class Leaf : public GWindow
{
public:
  Leaf(GWindow* parent, int options = 0)
      : GWindow("Leaf", "", parent, nullptr, GWindowClass::GENERIC, WS_VISIBLE, options)
  {}
  // Returning false leaves the key unhandled, so the search for an accelerator goes on after this
  // entry.
  virtual bool onKeyDown(const GKeyMessage& key) override
  {
    events.push_back(std::string("Leaf.key:") + key.getKeyName().cstring());
    return false;
  }
  virtual MRESULT handleWindowMessage(GWindowMessage& msg) override
  {
    // The base class does its work first, so "Leaf.charDone" marks the end of a WM_CHAR. Press and
    // release both send one, but only the press reaches onKeyDown: one key stroke gives one
    // "Leaf.key" and two "Leaf.charDone" entries.
    MRESULT r = GWindow::handleWindowMessage(msg);
    if (msg.getID() == WM_CHAR)
      events.push_back("Leaf.charDone");
    return r;
  }
};

using guitest::InjectKey;

class KeyRouting : public GWindowInputTest
{
protected:
  // The windows keep using this table after setAccelTable. As a fixture member it outlives the
  // windows, which are locals of the test bodies.
  GAccelResource keys{"Keys"};

  void SetUp() override
  {
    GWindowInputTest::SetUp();
    events.clear();
    // Binds one key to one command; of the modifiers only Ctrl varies. ASSERT_TRUE leaves just the
    // lambda, so a failed bind does not stop SetUp.
    auto bind = [&](const char* command, const char* key, bool ctrl, const char* userData) {
      GAccelItem* item = new GAccelItem(command);
      item->setKey(key, ctrl, false, false, false, false);
      item->setUserData(userData);
      ASSERT_TRUE(keys.addAccelItem(item));
    };
    bind("cmdCopy", "VK_F5", true, "fromKey");
    bind("cmdOnlyTop", "VK_F6", false, "");
  }
};

TEST_F(KeyRouting, AKeyFromTheDisplayRunsItsCommandAfterTheKeyWasHandled)
{
  Top top;
  Panel panel("Panel", &top);
  Leaf leaf(&panel);
  top.setAccelTable(&keys);
  ASSERT_TRUE(WinSetWindowPos(top.getHWND(), NULLHANDLE, 0, 0, 100, 100, SWP_SIZE | SWP_SHOW));
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, leaf.getHWND()));
  // Drains what showing and focusing have queued, so that the key meets a settled focus.
  pump();
  // The focus decides who gets the key: Leaf logs it although the call names Top's window. The
  // command is posted, not called, so the press finishes with "Leaf.charDone" before
  // "Top.cmdCopy:fromKey" appears.
  InjectKey(top.getHWND(), KC_CTRL, VK_F5, 0x3F);
  pump();
  // The table that matched belongs to Top: the command is posted there and
  // runs in Top's map, not in Panel's nearer one. Posted messages come
  // before input, so it runs before the key's release is handled.
  EXPECT_EQ((std::vector<std::string>{"Leaf.key:VK_F5_C", "Leaf.charDone", "Top.cmdCopy:fromKey", "Leaf.charDone"}),
            events);
  EXPECT_TRUE(toolkit.boxes.empty());
}

TEST_F(KeyRouting, AWindowThatKeepsItsKeysPassesNoneToItsParent)
{
  Top top;
  // F6 is bound in Top's table, but with this option the key stops at the leaf and no command
  // entry appears.
  Leaf leaf(&top, GWindow::OPT_KEEP_KEYS);
  top.setAccelTable(&keys);
  ASSERT_TRUE(WinSetWindowPos(top.getHWND(), NULLHANDLE, 0, 0, 100, 100, SWP_SIZE | SWP_SHOW));
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, leaf.getHWND()));
  pump();
  InjectKey(top.getHWND(), 0, VK_F6, 0x40);
  pump();
  EXPECT_EQ((std::vector<std::string>{"Leaf.key:VK_F6", "Leaf.charDone", "Leaf.charDone"}), events);
  // The key bar's lookup still climbs.
  ASSERT_NE(nullptr, leaf.getAccelItemByKeyName("VK_F6"));
  EXPECT_STREQ("cmdOnlyTop", leaf.getAccelItemByCommandID("cmdOnlyTop")->getIDString().cstring());
  EXPECT_EQ(nullptr, leaf.getAccelItemByKeyName("VK_F7"));
}

TEST_F(GWindowInputTest, CommandsClimbToTheNearestMapThatKnowsThem)
{
  Top top;
  Panel panel("Panel", &top);
  SubPanel sub("Sub", &panel);
  OwnMapPanel own("Own", &top);
  GWindow plain("Plain", "", &sub);
  // The search starts at the target and climbs through the parents. "plain" has no commands, and
  // its parent "sub" answers with the map inherited from Panel. "own" has a map without cmdCopy,
  // and Panel's map is not tried for it, so Top answers. Names are compared with case, so
  // "cmdcopy" finds nobody, just like "cmdNobody".
  struct Case {
    GWindow& target;
    const char* command;
    std::vector<std::string> expected;
  } cases[] = {
      {plain, "cmdCopy", {"Panel.cmdCopy"}},
      {sub, "cmdCopy", {"Panel.cmdCopy"}},
      {own, "cmdCopy", {"Top.cmdCopy:"}},
      {own, "cmdOther", {"OwnMapPanel.cmdOther"}},
      {plain, "cmdOnlyTop", {"Top.cmdOnlyTop"}},
      {plain, "cmdNobody", {}},
      {plain, "cmdcopy", {}},
  };
  for (const Case& c : cases) {
    events.clear();
    GAbstractCommand cmd(c.command, GString::Empty);
    c.target.postCommand(&cmd);
    pump();
    EXPECT_EQ(c.expected, events) << c.command;
  }
  // A null command answers false instead of failing, and the unknown names above have opened no
  // message box.
  EXPECT_FALSE(plain.executeAbstractCommand(nullptr));
  EXPECT_TRUE(toolkit.boxes.empty());
}

TEST_F(GWindowInputTest, APostedCommandOutlivesTheObjectItWasMadeFrom)
{
  Top top;
  {
    GAbstractCommand shortLived("cmdCopy", "copied");
    // The object is gone before the pump delivers the message, so postCommand must keep a copy of
    // the name and of the user data.
    top.postCommand(&shortLived);
  }
  events.clear();
  pump();
  EXPECT_EQ(std::vector<std::string>{"Top.cmdCopy:copied"}, events);
}

TEST_F(GWindowInputTest, AMenuCommandRunsInsideWmCommand)
{
  Top top;
  Leaf leaf(&top);
  GAbstractCommand item("cmdOnlyTop", GString::Empty);
  GCommandMap menu;
  menu.addCommand(100, &item);
  top.setMenuCommandMap(&menu);
  events.clear();
  // Sent to the leaf although the map hangs on its parent, so the lookup has to climb. No pump is
  // needed: the handler has run when WinSendMsg returns.
  EXPECT_EQ(0, WinSendMsg(leaf.getHWND(), WM_COMMAND, MPFROMSHORT(100), 0));
  EXPECT_EQ(std::vector<std::string>{"Top.cmdOnlyTop"}, events);
  // Number 101 is not in the map, so nothing may run.
  events.clear();
  (void)WinSendMsg(leaf.getHWND(), WM_COMMAND, MPFROMSHORT(101), 0);
  EXPECT_TRUE(events.empty());
  // The map is declared after the window and so destroyed before it. Taking it out here keeps the
  // window from holding a dangling pointer while it is destroyed.
  top.setMenuCommandMap(nullptr);
}

// Says which timers fired.
class Ticking : public GWindow
{
public:
  std::vector<std::string> fired;
  Ticking() : GWindow("", "", nullptr) {}

protected:
  virtual bool onTimer(const GString& name, GObject*) override
  {
    fired.push_back(name.cstring());
    return true;
  }
};

TEST_F(GWindowInputTest, TimersAreNamedAndNumberedPerWindow)
{
  Ticking w;
  EXPECT_FALSE(w.isTimerStarted("A"));
  EXPECT_EQ(nullptr, w.getTimerData("A", false));
  // A minute is far longer than the test runs, so these timers hold their numbers without firing.
  w.startTimer("A", 60000);
  w.startTimer("B", 60000);
  EXPECT_EQ(1, w.getTimerData("A", true)->timerID);
  EXPECT_EQ(2, w.getTimerData("B", true)->timerID);
  w.stopTimer("A");
  w.startTimer("C", 60000);
  // The lowest free number is used again: A had 1, B still has 2, so C gets 1 and not 3.
  EXPECT_EQ(1, w.getTimerData("C", true)->timerID);

  // Misuse throws and the message quotes the name. With true, getTimerData throws for an unknown
  // name, where false gave a null pointer above.
  struct Case {
    const char* expected;
    std::function<void()> call;
  } cases[] = {
      {"TimerID already in use: 'B'", [&] { w.startTimer("B", 10); }},
      {"Unknown timerID: 'x'", [&] { w.stopTimer("x"); }},
      {"Unknown timerID: 'A'", [&] { (void)w.getTimerData("A", true); }},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << "no exception for " << c.expected;
    } catch (GIllegalArgumentException& e) {
      EXPECT_EQ(c.expected, MessageOf(e));
    }
  }

  // The other window still has B and C running, yet this one takes the full number of timers, so
  // the limit counts per window.
  Ticking full;
  for (int i = 0; i < GWindow::MaxTimers; i++)
    full.startTimer(GString("T%d", GVArgs(i)), 60000);
  try {
    full.startTimer("OneTooMany", 60000);
    ADD_FAILURE() << "the 1001st timer started";
  } catch (GIllegalStateException& e) {
    EXPECT_EQ("Too many active timers. Max is 1000.", MessageOf(e));
  }
}

TEST_F(GWindowInputTest, ARunningTimerFiresAndAStoppedOneNever)
{
  Ticking w;
  w.startTimer("Fast", 5);
  EXPECT_TRUE(pumpUntil([&] { return !w.fired.empty(); }));
  EXPECT_EQ("Fast", w.fired.front());
  w.stopTimer("Fast");
  w.fired.clear();
  w.startTimer("Slow", 60000);
  w.stopTimer("Slow");
  // Twenty rounds of 5 ms cover about twenty periods of the stopped "Fast" timer, so a tick that
  // outlived stopTimer would show up here.
  for (int i = 0; i < 20; i++) {
    pump();
    DosSleep(5);
  }
  EXPECT_TRUE(w.fired.empty());
}

// Records the mouse events it hears and answers as told.
class Listener : public GMouseListener
{
public:
  // A reference to the test's own list: both listeners write to it, which makes their order
  // visible.
  std::vector<std::string>& log;
  std::string name;
  bool answer;
  Listener(std::vector<std::string>& log, const std::string& name, bool answer) : log(log), name(name), answer(answer)
  {}
  virtual bool mousePressed(const GMouseEvent& ev) override
  {
    log.push_back(name + ".pressed y=" + std::to_string(ev.getY()) + " button=" + std::to_string(ev.getButton()));
    return answer;
  }
  virtual bool mouseMoved(const GMouseEvent&) override
  {
    log.push_back(name + ".moved");
    return answer;
  }
};

TEST_F(GWindowInputTest, EveryListenerHearsTheMouseAndTheirAnswerCountsForButtonsOnly)
{
  GWindow w("", "", nullptr);
  ASSERT_TRUE(WinSetWindowPos(w.getHWND(), NULLHANDLE, 0, 0, 100, 100, SWP_SIZE));
  std::vector<std::string> log;
  Listener first(log, "first", true);
  Listener second(log, "second", true);
  w.addMouseListener(&first);
  w.addMouseListener(&second);
  // Adding a listener twice must not make it hear twice; the expected log has one entry for it.
  w.addMouseListener(&first);
  // System y 0 is the bottom row. In a window 100 high that is row 100 - 1 - 0 = 99 from the top.
  // The first listener answers true and the second still hears the press.
  EXPECT_EQ(0, WinSendMsg(w.getHWND(), WM_BUTTON1DOWN, MPFROM2SHORT(5, 0), 0));
  EXPECT_EQ((std::vector<std::string>{"first.pressed y=99 button=0", "second.pressed y=99 button=0"}), log);
  log.clear();
  // A move that only listeners handled still gets the default result.
  EXPECT_EQ(WinDefWindowProc(w.getHWND(), WM_MOUSEMOVE, MPFROM2SHORT(5, 5), 0),
            WinSendMsg(w.getHWND(), WM_MOUSEMOVE, MPFROM2SHORT(5, 5), 0));
  EXPECT_EQ((std::vector<std::string>{"first.moved", "second.moved"}), log);
}

TEST_F(GWindowInputTest, CaptureIsTakenAndReleasedOnce)
{
  GWindow w("", "", nullptr);
  EXPECT_FALSE(w.captureMouse(false));
  EXPECT_TRUE(w.captureMouse(true));
  EXPECT_EQ(w.getHWND(), WinQueryCapture(HWND_DESKTOP));
  // Taking a capture the window already holds succeeds but does not nest: one release frees it,
  // and the next release answers false.
  EXPECT_TRUE(w.captureMouse(true));
  EXPECT_TRUE(w.isMouseCaptured());
  EXPECT_TRUE(w.captureMouse(false));
  EXPECT_EQ(NULLHANDLE, WinQueryCapture(HWND_DESKTOP));
  EXPECT_FALSE(w.captureMouse(false));
  // A window that dies with the capture gives it back.
  {
    GWindow holder("", "", nullptr);
    EXPECT_TRUE(holder.captureMouse(true));
  }
  EXPECT_EQ(NULLHANDLE, WinQueryCapture(HWND_DESKTOP));
}

TEST_F(GWindowInputTest, TheCaretFollowsItsPositionAndSize)
{
  GWindow w("", "", nullptr);
  ASSERT_TRUE(WinSetWindowPos(w.getHWND(), NULLHANDLE, 0, 0, 100, 100, SWP_SIZE));
  w.setCaretPos(10, 20);
  w.showCaret(true);
  CURSORINFO info = {};
  // Position and visibility alone make no caret, as it has neither a size nor been switched on.
  // Another window may own the system's cursor, so both outcomes are accepted.
  EXPECT_TRUE(!WinQueryCursorInfo(HWND_DESKTOP, &info) || info.hwnd != w.getHWND());
  w.setCaretSize(2, 16);
  w.setCaretOn(true);
  ASSERT_TRUE(WinQueryCursorInfo(HWND_DESKTOP, &info));
  EXPECT_EQ(w.getHWND(), info.hwnd);
  EXPECT_EQ(10, info.x);
  // Rows 20 to 35 from the top are system rows 64 to 79.
  EXPECT_EQ(64, info.y);
  EXPECT_EQ(16, info.cy);
  // A new size while the caret is on must reach the system cursor at once, without switching it
  // off and on.
  w.setCaretSize(3, 10);
  ASSERT_TRUE(WinQueryCursorInfo(HWND_DESKTOP, &info));
  EXPECT_EQ(3, info.cx);
  EXPECT_EQ(10, info.cy);
  w.setCaretOn(false);
  EXPECT_FALSE(w.isCaretOn());
}

}  // namespace
