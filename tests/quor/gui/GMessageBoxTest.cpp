/*
 * Builds message boxes from short flag strings and checks the buttons, title, icon, time-out and
 * size read from them, then runs boxes and checks the answers. show() returns only when its box is
 * closed, so whatever is to close it must be arranged beforehand: a click, a time-out in the flags
 * or a timer of a helper window that fires while the box runs. The helper windows dismiss the
 * panel or inject keys from onTimer(), and the tests then compare the answer, the focus and the
 * labels noted on the way.
 */
#include "quor/gui/GMessageBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quor/TestLogFile.h"
#include "quor/exceptions/GAddComponentException.h"
#include "quor/exceptions/GIllegalArgumentException.h"
#include "quor/gui/DialogFixture.h"
#include "quor/gui/GDialogToolkit.h"
#include "quor/gui/GFrameWindow.h"
#include "quor/gui/GPushButton.h"
#include "quor/gui/GStaticText.h"
#include "quor/gui/ResourceLoan.h"
#include "quor/primitives/GVArgs.h"
#include "quor/sys/GSystem.h"

namespace {

class GMessageBoxTest : public dialogtest::DialogTest
{
protected:
  void SetUp() override
  {
    dialogtest::DialogTest::SetUp();
    GDialogToolkit::Install();
    guitest::LendResources(guitest::MessageBoxTexts);
    // The tests name this text as "%T_MB_USER" and expect "From a key" in its place.
    guitest::LendResources("T_MB_USER = text(\"From a key\")");
  }
  // Writes the buttons as one line for comparison, such as "Yes=4,No=6,Cancel=7*!". A button that
  // is both default and escape gets the star before the exclamation mark.
  static std::string buttons(const GMessageBox& box)
  {
    std::string s;
    for (int i = 0; i < box.getButtonCount(); i++) {
      if (i > 0)
        s += ",";
      s += box.getButtonText(i).cstring();
      s += "=" + std::to_string(box.getButtonAnswer(i));
      if (i == box.getDefaultButton())
        s += "*";
      if (i == box.getEscapeButton())
        s += "!";
    }
    return s;
  }
  // Asks the dialog's system menu whether its Close item is disabled, so the check covers what the
  // user can choose and not just the box's own fields.
  static bool closeEnabled(const GMessageBox& box)
  {
    const HWND sysMenu = WinWindowFromID(box.getDialog().getHWND(), FID_SYSMENU);
    const ULONG attr =
        LONGFROMMR(WinSendMsg(sysMenu, MM_QUERYITEMATTR, MPFROM2SHORT(SC_CLOSE, TRUE), MPFROMSHORT(MIA_DISABLED)));
    return (attr & MIA_DISABLED) == 0;
  }
};

// A capital letter makes its button the default; without one the last button is it, so "ync"
// starts on Cancel. An exclamation mark turns y into Yes to All and s into Skip All, and is not
// the escape mark of the expected text. (u1) to (u3) take their labels from the last three
// arguments, empty parentheses add nothing, and no flags at all give a single OK.
TEST_F(GMessageBoxTest, TheLettersMakeTheButtonsInTheirOrder)
{
  struct Case {
    const char* flags;
    const char* expected;  // label=answer, * default, ! escape
  } cases[] = {
      {"", "OK=8*"},
      {"Yy!nc", "Yes=4*,Yes to All=5,No=6,Cancel=7!"},
      {"ync", "Yes=4,No=6,Cancel=7*!"},
      {"(U1)(u2)(u3)c", "One=14*,Two=15,From a key=16,Cancel=7!"},
      {"arihfS!", "Abort=1,Retry=2,Ignore=3,Help=12,Fail=13,Skip All=10*"},
      {"o()s", "OK=8,Skip=9*"},
      {"Cn", "Cancel=7*!,No=6"},
  };
  for (const Case& c : cases) {
    GMessageBox box(GMessageBox::TYPE_INFO, "Message", "", c.flags, false, "One", "Two", "%T_MB_USER");
    EXPECT_EQ(std::string(c.expected), buttons(box)) << c.flags;
    // Close is available exactly when there is an escape button; in this table that is Cancel.
    EXPECT_EQ(box.getEscapeButton() >= 0, closeEnabled(box)) << c.flags;
  }
}

// The bad strings are an unknown letter, an exclamation mark after a letter that has no "all"
// form, a user button beyond the third and an unclosed parenthesis. The constructor itself throws,
// so there is no box left to show, and the message quotes the whole flag string.
TEST_F(GMessageBoxTest, UnreadableFlagsNameThemselvesAndShowNothing)
{
  for (const char* flags : {"Ox", "n!", "(u4)", "o!", "(u1"}) {
    try {
      GMessageBox box(GMessageBox::TYPE_INFO, "Message", "", flags);
      ADD_FAILURE() << flags;
    } catch (GIllegalArgumentException& e) {
      EXPECT_EQ(GString("Illegal flags: \"%s\"", GVArgs(flags)), e.getMessage()) << flags;
    }
  }
  // Two buttons of one label: the panel refuses the second.
  EXPECT_THROW(GMessageBox(GMessageBox::TYPE_INFO, "Message", "", "oO"), GAddComponentException);
}

// An empty title gives way to the type's own, while "Mine" is kept. The 3 in "3O" puts the error
// icon on an information box without changing its title. The type is held as an int so that 42,
// which is no named type, can be tried; it ends up with the title and icon of TYPE_NONE.
TEST_F(GMessageBoxTest, TheTypeChoosesTitleAndIconAndDigitsOverrideTheIcon)
{
  struct Case {
    int type;
    const char* title;
    const char* flags;
    const char* expectedTitle;
    const char* expectedIcon;
  } cases[] = {
      {GMessageBox::TYPE_QUESTION, "", "yn", "Question", "ICON_QUESTION"},
      {GMessageBox::TYPE_ERROR, "", "O", "Error", "ICON_ERROR"},
      {GMessageBox::TYPE_WARNING, "Mine", "O", "Mine", "ICON_WARNING"},
      {GMessageBox::TYPE_INFO, "", "3O", "Information", "ICON_ERROR"},
      {GMessageBox::TYPE_NONE, "", "O", "Tarvo", "ICON_LOGO"},
      {GMessageBox::TYPE_CRITICAL, "", "O", "Critical Error", ""},
      {42, "", "O", "Tarvo", "ICON_LOGO"},
  };
  for (const Case& c : cases) {
    GMessageBox box(static_cast<GMessageBox::Type>(c.type), "Message", c.title, c.flags);
    EXPECT_EQ(GString(c.expectedTitle), box.getTitle()) << c.type;
    EXPECT_EQ(GString(c.expectedIcon), box.getIconName()) << c.type;
  }
}

// The number after t or T is the time-out in seconds, so "OT12b" gives 12. Without a t the
// time-out is 0, and a t without digits falls back to 60 and leaves a line in the log.
TEST_F(GMessageBoxTest, TimeOutsAndTheBeepAreRead)
{
  REQUIRE_TEST_LOG_();
  const std::string line = "Illegal timeout string: \\\"t\\\". Defaults to 60 seconds.";
  struct Case {
    const char* flags;
    int timeout;
    bool beep;
  } cases[] = {{"Ot5", 5, false}, {"OT12b", 12, false}, {"bO", 0, true}, {"Ot", 60, false}};
  for (const Case& c : cases) {
    GMessageBox box(GMessageBox::TYPE_INFO, "Message", "", c.flags);
    EXPECT_EQ(c.timeout, box.getTimeout()) << c.flags;
    EXPECT_EQ(c.beep || GString(c.flags).contains('b'), box.isBeep()) << c.flags;
  }
  // The log line quotes just the unreadable part, "t", and not the whole string "Ot".
  EXPECT_NE(std::string::npos, TestLogFile::Text().find("Illegal timeout string: \"t\". Defaults to 60 seconds."));
}

TEST_F(GMessageBoxTest, TheSizeFollowsTheButtonsAndTheMessage)
{
  // Four buttons of at most 12 characters and a message of 20.
  GMessageBox four(GMessageBox::TYPE_INFO, "Twenty characters!!!", "", "ynca");
  EXPECT_EQ(62, four.getDialogWidth());
  EXPECT_EQ(46, four.getTextWidth());

  GMessageBox small(GMessageBox::TYPE_INFO, "Hi", "", "O");
  // The sums are 19 and 20, so the second decides and a width of 20 is expected.
  EXPECT_EQ(std::max(2 + 17, 14 + 6), small.getDialogWidth());
  EXPECT_GE(small.getDialogHeight(), 4.0);
  // A critical box has no icon, which lets its height fall below the 4.0 that a box with an icon
  // keeps, but not below 3.5.
  GMessageBox noIcon(GMessageBox::TYPE_CRITICAL, "Hi", "", "O");
  EXPECT_GE(noIcon.getDialogHeight(), 3.5);
  EXPECT_LT(noIcon.getDialogHeight(), 4.0);

  // A long message widens by steps of 10 while it wraps into too many lines.
  std::string words;
  // Forty times "word " makes the 200 characters, with a space after each word where the text can
  // wrap.
  while (words.size() < 200)
    words += "word ";
  words.resize(200);
  GMessageBox wide(GMessageBox::TYPE_INFO, words.c_str(), "", "O");
  // Together the four checks describe the widening: a width of 50 may stay only with at most 6
  // lines, 60 and 70 only with at most 10, and at 80 it stops whatever the number of lines.
  EXPECT_EQ(0, (wide.getTextWidth() - 50) % 10);
  EXPECT_LE(wide.getTextWidth(), 80);
  EXPECT_TRUE(wide.getTextWidth() >= 80 || wide.getLineCount() <= 10);
  EXPECT_TRUE(wide.getTextWidth() >= 60 || wide.getLineCount() <= 6);
}

TEST_F(GMessageBoxTest, TheMessageAndTheLabelsAreShownAsTheyStand)
{
  // Reads the message back from the control "Txt" in the finished dialog. The cast to a reference
  // throws if that control is not a static text, so a wrong control cannot pass unnoticed.
  const auto text = [](GMessageBox& box) {
    return dynamic_cast<GStaticText&>(box.getDialog().getTopLevelPanel().getComponentByID("Txt")).getText();
  };
  // A key is resolved once.
  GMessageBox key(GMessageBox::TYPE_INFO, "%T_MB_USER", "", "O");
  EXPECT_EQ(GString("From a key"), text(key));
  // Quotes, backslashes and letters beyond ASCII stay what they are, in the
  // message and in a label, which is also the button's ID.
  const GString data("Data \"quoted\" C:\\dir\\ \xC3\xA4\xC3\xB6");
  GMessageBox box(GMessageBox::TYPE_INFO, data, "", "(u1)", false, data);
  EXPECT_EQ(data, text(box));
  EXPECT_EQ(data, box.getButtonText(0));
  // The raw label has to work as a lookup key too: quotes or backslashes altered on the way into
  // the ID would keep the button from being found.
  GWindow& button = box.getDialog().getTopLevelPanel().getComponentByID(data);
  EXPECT_NE(nullptr, dynamic_cast<GPushButton*>(&button));

  // The last argument asks for a fixed-width font, which the message control then carries.
  GMessageBox mono(GMessageBox::TYPE_INFO, "Columns", "", "O", true);
  EXPECT_EQ(GString("8.Courier"), mono.getDialog().getTopLevelPanel().getComponentByID("Txt").getFontNameSize());
}

TEST_F(GMessageBoxTest, ShowAnswersThePressedButton)
{
  GMessageBox box(GMessageBox::TYPE_QUESTION, "Sure?", "", "Yy!nc");
  GDialogPanel& panel = box.getDialog().getTopLevelPanel();
  GPushButton& no = dynamic_cast<GPushButton&>(panel.getComponentByID("No"));
  // The click happens before show() is called, and show() must still come back with that button's
  // answer.
  no.doClick();
  EXPECT_EQ(GMessageBox::ANSWER_NO, box.show(nullptr));

  // A dismissal that names no button answers as Esc would.
  struct Dismisser : GWindow {
    GDialogPanel* panel = nullptr;
    Dismisser() : GWindow("Dismisser", "", nullptr) {}
    virtual bool onTimer(const GString&, GObject*) override
    {
      stopTimer("go");
      panel->dismiss("Nobody");
      return true;
    }
  } dismisser;
  GMessageBox other(GMessageBox::TYPE_QUESTION, "Sure?", "", "Ync");
  dismisser.panel = &other.getDialog().getTopLevelPanel();
  dismisser.startTimer("go", 10);
  EXPECT_EQ(GMessageBox::ANSWER_CANCEL, other.show(nullptr));
  // Without an escape button it is never answered yes for the user.
  struct Case {
    const char* flags;
    GMessageBox::Answer answer;
  } cases[] = {
      {"Yn", GMessageBox::ANSWER_NO},
      {"nY", GMessageBox::ANSWER_NO},
      {"Yy!", GMessageBox::ANSWER_CANCEL},
      {"O", GMessageBox::ANSWER_OK},
  };
  for (const Case& c : cases) {
    GMessageBox noEscape(GMessageBox::TYPE_QUESTION, "Sure?", "", c.flags);
    dismisser.panel = &noEscape.getDialog().getTopLevelPanel();
    dismisser.startTimer("go", 10);
    EXPECT_EQ(c.answer, noEscape.show(nullptr)) << c.flags;
  }
}

// Two boxes, the second opened over the first; Enter closes each.
struct Stacker : GWindow {
  GMessageBox* outer = nullptr;
  GMessageBox* inner = nullptr;
  HWND focusInOuter = NULLHANDLE, focusAfterInner = NULLHANDLE;
  Stacker() : GWindow("Stacker", "", nullptr) {}
  // The first tick, "open", notes the focus and shows the inner box, which keeps this call
  // waiting. The second tick, "close", arrives during that wait and sends Enter to the inner box.
  // Then the first call goes on, notes the focus again and sends Enter to the outer box.
  virtual bool onTimer(const GString& timer, GObject*) override
  {
    // Stopping the timer frees its name.
    const GString id = timer;
    stopTimer(id);
    if (id == "open") {
      focusInOuter = WinQueryFocus(HWND_DESKTOP);
      // Has to be started before show(), which does not return until this timer has closed the
      // inner box.
      startTimer("close", 10);
      (void)inner->show(&outer->getDialog());
      focusAfterInner = WinQueryFocus(HWND_DESKTOP);
      guitest::InjectKey(outer->getDialog().getHWND(), 0, VK_NEWLINE, 0x1C);
    } else {
      guitest::InjectKey(inner->getDialog().getHWND(), 0, VK_NEWLINE, 0x1C);
    }
    return true;
  }
};

TEST_F(GMessageBoxTest, TheFocusGoesBackToTheWindowThatHadItWhenABoxCloses)
{
  // The focus is put two levels deep, in a child of the client window, so giving it back merely to
  // the frame or the client would fail the test.
  GFrameWindow frame("Main", "Main");
  GWindow client("Client", "", &frame);
  GWindow inside("Inside", "", &client);
  frame.setAutoLayoutClientWin(&client);
  frame.setWindowBounds(100, 100, 400, 300);
  frame.setVisible(true);
  client.setVisible(true);
  inside.setVisible(true);
  // A box of the frame, and one of nobody, as the program shows for
  // commands it has not got.
  for (GWindow* owner : {static_cast<GWindow*>(&frame), static_cast<GWindow*>(nullptr)}) {
    SCOPED_TRACE(owner != nullptr ? "owned" : "without owner");
    frame.setActive();
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, inside.getHWND()));
    GMessageBox outer(GMessageBox::TYPE_INFO, "One", "", "Oc");
    GMessageBox inner(GMessageBox::TYPE_INFO, "Two", "", "Oc");
    Stacker stacker;
    stacker.outer = &outer;
    stacker.inner = &inner;
    // The outer show() blocks as well, so the chain of timers must be under way before it is
    // called.
    stacker.startTimer("open", 10);
    (void)outer.show(owner);
    // Without this check two null handles would compare equal below and hide that no window had
    // the focus.
    ASSERT_NE(NULLHANDLE, stacker.focusInOuter);
    // Either the dialog itself or a window inside it may hold the focus; which control it is does
    // not matter here.
    EXPECT_TRUE(WinIsChild(stacker.focusInOuter, outer.getDialog().getHWND()) ||
                stacker.focusInOuter == outer.getDialog().getHWND());
    EXPECT_EQ(stacker.focusInOuter, stacker.focusAfterInner);
    EXPECT_EQ(inside.getHWND(), WinQueryFocus(HWND_DESKTOP));
  }
}

TEST_F(GMessageBoxTest, ATimeOutClosesTheBoxWithAnswer11)
{
  GMessageBox box(GMessageBox::TYPE_INFO, "Soon gone", "", "Ot1");
  const unsigned long long start = GSystem::CurrentTimeMillis();
  EXPECT_EQ(GMessageBox::ANSWER_TIMEOUT, box.show(nullptr));
  const unsigned long long took = GSystem::CurrentTimeMillis() - start;
  // "Ot1" asks for one second, so the box must not close sooner. The upper limit leaves room for a
  // slow machine but stays below the 60 seconds used when the number cannot be read.
  EXPECT_GE(took, 1000u);
  EXPECT_LT(took, 30000u);
}

// Goes through the convenience calls of the program and of a window. The one-second time-out in
// the flags brings each call back without a key press, and its answer shows that the flags arrived
// in the right place.
TEST_F(GMessageBoxTest, TheProgramAndEveryWindowShowTheLibrarysBox)
{
  // The arguments come in the callers' order: message, type, letters, title.
  EXPECT_EQ(GMessageBox::ANSWER_TIMEOUT,
            GProgram::GetProgram().showMessageBox("Gone soon", GProgram::MB_TYPE_INFO, "Ot1", "Program"));
  GWindow owner("Owner", "", nullptr);
  EXPECT_EQ(GMessageBox::ANSWER_TIMEOUT, owner.showMessageBox("Gone soon", GMessageBox::TYPE_WARNING, "ct1"));
  EXPECT_TRUE(owner.isEnabled()) << "the owner takes input again";
}

// Types at the box that is open, a key a tick, and notes which button has
// the focus before each key.
class Typist : public GWindow
{
public:
  // The members stand in the order in which InjectKey() takes them after the window.
  struct Key {
    ULONG flags, vk, scan, codePoint;
  };
  std::vector<Key> keys;
  std::string focused;
  Typist() : GWindow("Typist", "", nullptr) {}
  virtual bool onTimer(const GString&, GObject*) override
  {
    const HWND top = WinQueryActiveWindow(HWND_DESKTOP);
    GDialogFrame* frame = dynamic_cast<GDialogFrame*>(GWindow::GetWindowFromHWND(top));
    // Ticks that come before the box runs are passed over and use up no key, so the timer can be
    // started before the box is even built.
    if (frame == nullptr || !frame->isExecuting())
      return true;
    if (keys.empty()) {
      stopTimer("type");
      return true;
    }
    // The focus lies on a window inside the button, so the button's name is that of the parent. It
    // is noted before the key is sent: Tab and then Enter on "Ync" give "Yes,No".
    GWindow* focus = GWindow::GetWindowFromHWND(WinQueryFocus(HWND_DESKTOP));
    const GWindow* button = focus != nullptr ? focus->getParentWindow() : nullptr;
    focused += std::string(focused.empty() ? "" : ",") + (button != nullptr ? button->getName().cstring() : "?");
    const Key k = keys.front();
    // The key leaves the list before it is sent, so a later tick goes on with the next one.
    keys.erase(keys.begin());
    guitest::InjectKey(top, k.flags, k.vk, k.scan, k.codePoint);
    return true;
  }
};

TEST_F(GMessageBoxTest, TheKeysOfTheOpenBoxAnswerIt)
{
  const Typist::Key enter{0, VK_NEWLINE, 0x1C, 0}, esc{0, VK_ESC, 0x01, 0}, tab{0, VK_TAB, 0x0F, 0},
      space{0, VK_SPACE, 0x39, ' '}, altN{KC_ALT, 0, 0x31, 'n'};
  // Esc answers Cancel wherever the focus is, and Alt+N picks No by its mnemonic while the focus
  // is on Yes. In the last row Tab moves from Yes to No, and Enter then presses No, the button
  // with the focus, not the default Yes.
  struct Case {
    const char* flags;
    std::vector<Typist::Key> keys;
    const char* focused;
    GMessageBox::Answer answer;
  } cases[] = {
      // The focus starts on the default button.
      {"ync", {enter}, "Cancel", GMessageBox::ANSWER_CANCEL},  {"Ync", {esc}, "Yes", GMessageBox::ANSWER_CANCEL},
      {"Yy!nc", {altN}, "Yes", GMessageBox::ANSWER_NO},        {"yNc", {space}, "No", GMessageBox::ANSWER_NO},
      {"Ync", {tab, enter}, "Yes,No", GMessageBox::ANSWER_NO},
  };
  for (const Case& c : cases) {
    Typist typist;
    typist.keys = c.keys;
    typist.startTimer("type", 20);
    // A box that does not hear its keys ends by its time-out.
    GMessageBox box(GMessageBox::TYPE_QUESTION, "Go on?", "", GString(c.flags) + "t5");
    EXPECT_EQ(int(c.answer), int(box.show(nullptr))) << c.flags;
    EXPECT_EQ(std::string(c.focused), typist.focused) << c.flags;
  }
}

}  // namespace
