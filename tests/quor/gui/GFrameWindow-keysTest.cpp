/*
 * Feeds key presses into the window system and checks what the frame makes of them: the Alt tap
 * that opens the menu bar, the modifiers shown by the key bar, and the hint built from accelerator
 * and text resources. Keys are injected at the system frame and pumped through the queue, so they
 * take the same way as real input. The key bar holds the state in between: its modifiers and the
 * time at which Alt went down, which the tests shift to imitate short and long holds without
 * waiting.
 */
#include <gtest/gtest.h>

#include "os2/lxtest.h"
#include "quor/gui/FrameFixture.h"
#include "quor/gui/GKeyBar.h"
#include "quor/gui/GStatusbar.h"
#include "quor/resource/GAccelItem.h"
#include "quor/resource/GTextResource.h"
#include "quor/resource/GAccelResource.h"
#include "quor/sys/GSystem.h"

namespace {

class GFrameWindowKeysTest : public frametest::FrameTest
{
protected:
  // The pump delivers the injected key before the caller checks its effect. A failing ASSERT in
  // here leaves only this helper; the test itself runs on.
  void key(ULONG vk, ULONG flags)
  {
    LXINPUT in = {};
    in.kind = LXIN_KEY;
    in.hwndTop = frame->getFrameHandle();
    in.keyFlags = flags;
    in.virtualKey = vk;
    ASSERT_TRUE(LxInjectInput(&in));
    pump();
  }
  void altDown() { key(VK_ALT, KC_ALT); }
  // KC_LONEKEY marks a release with no other key pressed in between, which is what makes it a tap.
  void altUp() { key(VK_ALT, KC_ALT | KC_LONEKEY | KC_KEYUP); }
  SHORT selected() const
  {
    // The cast to SHORT lets the result compare equal to the negative MIT_NONE when nothing is
    // selected.
    return SHORT(SHORT1FROMMR(WinSendMsg(systemMenu(), MM_QUERYSELITEMID, MPFROMSHORT(FALSE), 0)));
  }
  void leaveMenu() { (void)WinSendMsg(systemMenu(), MM_ENDMENUMODE, MPFROMSHORT(TRUE), 0); }
  void SetUp() override
  {
    frametest::FrameTest::SetUp();
    frame->setMenubar("Bar", false, true);
    frame->setActive();
    pump();
  }
};

TEST_F(GFrameWindowKeysTest, AShortAltTapOpensTheMenuBarAndALongHoldDoesNot)
{
  frame->setKeybarVisible(true);
  GKeyBar& bar = *frame->getKeybar();
  const int file = frame->getMenubar()->getCommandMapID("FileMenu");

  altDown();
  EXPECT_EQ(GKeyBar::MOD_ALT, bar.getModifiers());
  const unsigned long long pressed = bar.getAltDownTime();
  EXPECT_NE(0u, pressed);
  // A repeated press keeps the time of the first.
  bar.setAltDownTime(pressed - 50);
  altDown();
  EXPECT_EQ(pressed - 50, bar.getAltDownTime());
  // Starts the hold afresh, so that a slow run does not turn the tap into a long hold.
  bar.setAltDownTime(GSystem::CurrentTimeMillis());
  altUp();
  EXPECT_EQ(0, bar.getModifiers());
  EXPECT_EQ(0u, bar.getAltDownTime());
  EXPECT_EQ(file, selected());
  leaveMenu();

  // Held longer than the tap: the release is the frame's.
  altDown();
  // One millisecond past the limit is enough for a long hold, and the test need not sleep.
  bar.setAltDownTime(GSystem::CurrentTimeMillis() - GFrameWindow::AltTapMillis - 1);
  altUp();
  EXPECT_EQ(MIT_NONE, selected());
  EXPECT_EQ(0, bar.getModifiers());
  EXPECT_EQ(0u, bar.getAltDownTime());
}

TEST_F(GFrameWindowKeysTest, WithoutAKeyBarTheModifiersTakeTheDefaultWay)
{
  ASSERT_EQ(nullptr, frame->getKeybar());
  key(VK_SHIFT, KC_SHIFT);
  key(VK_SHIFT, KC_SHIFT | KC_KEYUP);
  altDown();
  altUp();
  EXPECT_EQ(frame->getMenubar()->getCommandMapID("FileMenu"), selected());
  leaveMenu();
  EXPECT_EQ(nullptr, frame->getKeybar());
}

TEST_F(GFrameWindowKeysTest, TheKeyBarShowsTheHeldModifiersUntilTheFrameLetsGo)
{
  frame->setKeybarVisible(true);
  GKeyBar& bar = *frame->getKeybar();
  key(VK_SHIFT, KC_SHIFT);
  key(VK_CTRL, KC_SHIFT | KC_CTRL);
  EXPECT_EQ(GKeyBar::MOD_SHIFT | GKeyBar::MOD_CTRL, bar.getModifiers());
  // The flags give the state after the release: Shift is gone and Ctrl is still held.
  key(VK_SHIFT, KC_CTRL | KC_KEYUP);
  EXPECT_EQ(GKeyBar::MOD_CTRL, bar.getModifiers());
  // Going away with Ctrl held: the user comes back to the plain labels.
  GFrameWindow other("Other", "Other");
  other.setVisible(true);
  other.setActive();
  pump();
  EXPECT_EQ(0, bar.getModifiers());

  frame->setActive();
  key(VK_CTRL, KC_CTRL);
  // Ctrl has to be shown again first, or the reset by the menu selection below would prove
  // nothing.
  ASSERT_EQ(GKeyBar::MOD_CTRL, bar.getModifiers());
  (void)frame->sendMessage(WM_MENUSELECT, MPFROM2SHORT(frame->getMenubar()->getCommandMapID("cmdCut"), FALSE),
                           MPFROMHWND(systemMenu()));
  EXPECT_EQ(0, bar.getModifiers());
  EXPECT_EQ(std::vector<std::string>{"cmdCut"}, frame->hints);
}

TEST_F(GFrameWindowKeysTest, TheKeyBarFollowsTheFocusedWindow)
{
  frame->setKeybarVisible(true);
  GWindow child("Child", "", frame.get());
  child.setFocusable(true);
  child.grabFocus(true);
  pump();
  EXPECT_EQ(&child, frame->getKeybar()->getBoundWindow());
}

TEST_F(GFrameWindowKeysTest, AMenuHintIsTheKeyTextAndTheCommandsHint)
{
  guitest::LendResources("Keys = acceltable(cmdCopy(key=VK_F5 control) cmdCut(key=VK_F6 control))\n"
                         "cmdCopy = text(\"Copy\" hint=\"Copies the file\")\n"
                         "cmdOpen = text(\"Open\" hint=\"Opens the file\")\n");
  frame->setAccelTable("Keys");
  frame->setStatusbarVisible(true);
  // An empty hint clears at once, not after the bar's delay.
  frame->getStatusbar()->setClearHintImmediately(true);
  const GString ctrlF5 = frame->getAccelItemByCommandID("cmdCopy")->getKeyText();
  const GString ctrlF6 = frame->getAccelItemByCommandID("cmdCut")->getKeyText();
  EXPECT_EQ(GString("Ctrl+F5"), ctrlF5);
  struct Case {
    const char* commandID;
    GString hint;
  };
  // A command with key and text gets both, joined by a colon. cmdCut has a key but no text
  // resource, so its name appears with a percent sign; cmdOpen has no key, so its hint stands
  // alone. Without either, the hint is empty.
  const Case cases[] = {
      {"cmdCopy", ctrlF5 + ": Copies the file"},
      {"cmdCut", ctrlF6 + ": %cmdCut"},
      {"cmdOpen", "Opens the file"},
      {"cmdNeither", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    // A leftover text makes sure that the empty results come from clearing and not from a hint
    // that was never set.
    frame->setStatusbarHint("stale");
    frame->updateHintString(c.commandID);
    EXPECT_EQ(c.hint, frame->getStatusbar()->getHintText()) << c.commandID;
  }
  // The cast picks the overload that takes a resource, since a bare nullptr would also fit a name.
  frame->setAccelTable(static_cast<GAccelResource*>(nullptr));
}

}  // namespace
