// The start-up tip: which tip each showing starts with, the walk through the
// tips, what it stores, and the program showing it at start.
#include "vorn/dialogs/VornDlgStartupTip.h"

#include <gtest/gtest.h>

#include <string>

#include "quor/GProgram.h"
#include "quor/gui/GDialogPanel.h"
#include "quor/primitives/GStringl.h"
#include "quor/util/GSectionBag.h"
#include "vorn/DialogActor.h"
#include "vorn/VornFixture.h"

namespace {

using vorntest::DialogActor;

// Runs the start-up tip dialog over the program's own settings and follows the "StartupTip"
// section from one showing to the next. A script alternates shows, which checks the tip on screen,
// with press, which moves on or closes the dialog. As the settings are shared by all showings, a
// test that needs a known start deletes or sets the stored values before it calls Execute. A
// second fixture starts the whole program and counts the tips shown.
class VornDlgStartupTipTest : public vorntest::PanelDialogTest
{
protected:
  GSectionBag& ini() { return GProgram::GetProgram().getIniProperties(); }

  static std::string tip(int index)
  {
    // Tips are numbered from 1 with three digits, so index 3 gives "%DlgStartupTip_Tip003". The
    // leading percent sign is joined on separately, since inside the format it would be read as
    // the start of a conversion.
    GString key = GString("%") + GString("DlgStartupTip_Tip%03d", GVArgs(index));
    return GStringl(key.cstring()).cstring();
  }

  // Checks that the dialog shows the tip and says so in the counter.
  static DialogActor::Step shows(int index, int count)
  {
    return [=](GDialogPanel& dlg) {
      EXPECT_EQ(tip(index), dlg.getComponentValue("TIP").cstring()) << index;
      EXPECT_EQ(std::string(GStringl("%DlgStartupTip_TipCount", GVArgs(index).add(count)).cstring()),
                dlg.getComponentValue("TipCount").cstring());
      // The previous button is off on the first tip, so going back does not wrap round, although
      // going forward does.
      EXPECT_EQ(index > 1, dlg.isComponentEnabled("CmdPrev")) << index;
    };
  }

  static DialogActor::Step press(const char* button)
  {
    return [=](GDialogPanel& dlg) { DialogActor::Press(dlg, button); };
  }
};

TEST_F(VornDlgStartupTipTest, EachShowingGoesOnAfterTheStoredTipAndWrapsAtTheEnds)
{
  // Asked from the dialog and not written down here, so the test goes on working when tips are
  // added.
  const int count = VornDlgStartupTip().getTipCount();
  // The cases need a third tip, since a stored 2 has to open on 3.
  ASSERT_GE(count, 3);
  // The stored index is the tip shown last, so a showing starts one further on: 2 opens 3. A
  // missing, negative or far too large index opens the first tip, and the largest int also checks
  // that adding one does no harm.
  struct Case {
    const char* stored;  // "Index", or null when missing
    int first;
  } cases[] = {{nullptr, 1}, {"2", 3}, {"-7", 1}, {"2147483647", 1}};
  for (const Case& c : cases) {
    (void)ini().deleteSection("StartupTip");
    if (c.stored != nullptr)
      ini().putString("StartupTip", "Index", c.stored);
    actor->play({shows(c.first, count), press("CmdOk")});
    VornDlgStartupTip::Execute(*main);
    EXPECT_FALSE(actor->timedOut);
    EXPECT_EQ(GString("%d", GVArgs(c.first)), ini().getString("StartupTip", "Index")) << c.first;
    EXPECT_TRUE(VornDlgStartupTip::IsShowAtStartup());
  }
  // The last tip: Next goes round to the first, and Previous back.
  ini().putInt("StartupTip", "Index", count - 1);
  // With count - 1 stored, the walk opens on the last tip and goes on to 1, to 2 and back to 1.
  actor->play({shows(count, count), press("CmdNext"), shows(1, count), press("CmdNext"), shows(2, count),
               press("CmdPrev"), shows(1, count), press("CmdOk")});
  VornDlgStartupTip::Execute(*main);
  EXPECT_FALSE(actor->timedOut);
  // The tip on screen at closing is the one stored, not the one the showing began with.
  EXPECT_EQ(GString("1"), ini().getString("StartupTip", "Index"));
}

TEST_F(VornDlgStartupTipTest, DoNotShowIsStoredAndShownChecked)
{
  (void)ini().deleteSection("StartupTip");
  actor->play({[](GDialogPanel& dlg) {
                 // The fallback is true and the expected value false, so a box that could not be
                 // read would fail. The second showing does the same the other way round.
                 EXPECT_FALSE(dlg.getComponentBoolValue("DontShow", true));
                 dlg.setComponentValue("DontShow", true, true);
               },
               press("CmdOk")});
  VornDlgStartupTip::Execute(*main);
  // The box and the setting are opposites: ticking "DontShow" stores 0 under "Show".
  EXPECT_EQ(GString("0"), ini().getString("StartupTip", "Show"));
  EXPECT_FALSE(VornDlgStartupTip::IsShowAtStartup());
  actor->play({[](GDialogPanel& dlg) { EXPECT_TRUE(dlg.getComponentBoolValue("DontShow", false)); }, press("CmdOk")});
  VornDlgStartupTip::Execute(*main);
  EXPECT_FALSE(actor->timedOut);
}

class VornStartupTipAtStartTest : public vorntest::VornFixture
{};

TEST_F(VornStartupTipAtStartTest, TheProgramShowsTheTipAtStartUnlessTheSettingsSayNo)
{
  // Settings without the key count as yes, so only an explicit Show=0 keeps the tip away.
  struct Case {
    const char* settings;
    int tips;
  } cases[] = {{"", 1}, {"[StartupTip]\nShow=1\n", 1}, {"[StartupTip]\nShow=0\n", 0}};
  for (const Case& c : cases) {
    writeSettings(c.settings);
    // The count runs on across starts, so it is cleared for each case.
    dialogs.startupTips = 0;
    start();
    EXPECT_EQ(0, runToEnd()) << c.settings;
    EXPECT_EQ(c.tips, dialogs.startupTips) << c.settings;
    // Ends this program before the next case writes its settings and starts another.
    vorn.reset();
  }
}

}  // namespace
