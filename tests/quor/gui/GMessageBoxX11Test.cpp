// Message boxes built from button letters over a frame on a real X server:
// each is answered by a key a user types - Enter for the default button, Esc
// for the escape button, Alt and a button's hot key, Tab and Space - or closes by itself
// when its time runs out.
//
// The layer keeps one display for the whole process, so the scenario runs in
// a process of its own under a fresh Xvfb.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "quor/gui/GDialogToolkit.h"
#include "quor/gui/GMessageBox.h"
#include "quor/gui/GuiFixture.h"
#include "quor/gui/ResourceLoan.h"
#include "support/X11Scenario.h"
#include "support/XPeer.h"

namespace {

constexpr const char* ScenarioVariable = "TARVO_MESSAGEBOX_X11_SCENARIO";

// The user: waits until the box of that title is on the screen, notes
// whether its owner takes input meanwhile, then types the keys.
void TypeAtBox(const std::string& title, const std::vector<std::string>& keys, HWND owner,
               std::atomic<bool>& ownerDisabled)
{
  ::Display* d = XOpenDisplay(nullptr);
  if (d == nullptr)
    return;
  ::Window w = 0;
  for (int i = 0; i < 1000 && w == 0; i++) {
    w = support::windowNamed(d, DefaultRootWindow(d), title.c_str());
    if (w == 0)
      usleep(10000);
  }
  for (int i = 0; i < 300 && w != 0; i++) {
    XWindowAttributes a{};
    if (XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable)
      break;
    usleep(10000);
  }
  usleep(200000);
  ownerDisabled = w != 0 && !WinIsWindowEnabled(owner);
  for (const std::string& key : keys)
    (void)support::run({"xdotool", "key", key});
  XCloseDisplay(d);
}

TEST(GMessageBoxX11Test, ABoxFromLettersAnswersItsKeysAndClosesByItsTimeOut)
{
  if (!support::inScenario(ScenarioVariable)) {
    support::runScenario(ScenarioVariable, "GMessageBoxX11Test.ABoxFromLettersAnswersItsKeysAndClosesByItsTimeOut",
                         {"xdotool"});
    return;
  }
  HAB hab = WinInitialize(0);
  HMQ hmq = WinCreateMsgQueue(hab, 0);
  ASSERT_NE(0u, hmq);
  ASSERT_STREQ("x11", LxQueryDisplayName());
  {
    guitest::GuiProgram program;
    GDialogToolkit::Install();
    guitest::LendResources(guitest::MessageBoxTexts);

    ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_TASKLIST;
    HWND frameHwnd = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, nullptr, "Box Owner", 0, 0, 1, nullptr);
    ASSERT_NE(0u, frameHwnd);
    (void)WinSetWindowPos(frameHwnd, HWND_TOP, 50, 50, 500, 350, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE);
    GWindow owner("Owner", frameHwnd, GWindow::OPT_NATIVE_Y);
    support::pumpMessages(hab, 300);

    struct Case {
      const char* title;
      const char* flags;
      std::vector<std::string> keys;
      GMessageBox::Answer answer;
    } cases[] = {
        // Enter presses the default button, the last one without a capital.
        {"Enter answers", "ync", {"Return"}, GMessageBox::ANSWER_CANCEL},
        {"Enter on the capital", "Yy!nc", {"Return"}, GMessageBox::ANSWER_YES},
        {"Esc answers", "Ync", {"Escape"}, GMessageBox::ANSWER_CANCEL},
        // "Yes" took Y and "Yes to All" the E; "No" has N.
        {"A hot key answers", "Yy!nc", {"alt+n"}, GMessageBox::ANSWER_NO},
        {"Another hot key", "Yy!nc", {"alt+e"}, GMessageBox::ANSWER_YESTOALL},
        // Space and Enter press the focused button, which Tab moves on.
        {"Space presses", "yNc", {"space"}, GMessageBox::ANSWER_NO},
        {"Tab moves on", "Ync", {"Tab", "Return"}, GMessageBox::ANSWER_NO},
        {"Time runs out", "Ot2", {}, GMessageBox::ANSWER_TIMEOUT},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.title);
      std::atomic<bool> ownerDisabled{false};
      std::thread user(TypeAtBox, std::string(c.title), c.keys, frameHwnd, std::ref(ownerDisabled));
      GMessageBox box(GMessageBox::TYPE_QUESTION, "Go on with the copy?", c.title, c.flags);
      const GMessageBox::Answer answer = box.show(&owner);
      user.join();
      EXPECT_EQ(c.answer, answer);
      EXPECT_TRUE(ownerDisabled.load()) << "the box is modal over its owner";
      EXPECT_TRUE(WinIsWindowEnabled(frameHwnd));
    }
    EXPECT_TRUE(WinDestroyWindow(frameHwnd));
    GProgram::SetDialogToolkit(nullptr);
  }
  EXPECT_TRUE(WinDestroyMsgQueue(hmq));
  EXPECT_TRUE(WinTerminate(hab));
}

}  // namespace
