// The about box: its version and build lines, notice, credits and colours.

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "quor/gui/GColor.h"
#include "vorn/DialogActor.h"
#include "vorn/dialogs/VornDlgAbout.h"

namespace {

// Covers the about box in two ways: the first test checks a static string of VornDlgAbout
// directly, the second reads the dialog while it is open. For the latter the actor is given its
// step before execute() is called, because the step has to press OK for the modal dialog to end.
// The step copies texts, colours and focus into a local struct, and the expectations run on those
// copies after the dialog has closed.
TEST(VornDlgAboutTest, BuildDateHasAThreeLetterMonthAndABlankPaddedDay)
{
  std::string date = VornDlgAbout::GetBuildDate().cstring();
  // The day's first place takes a blank, 1, 2 or 3 but no zero: "Jan  5 2024" matches, "Jan 05
  // 2024" does not. The whole string must match, so extra text at either end fails too.
  EXPECT_TRUE(std::regex_match(date, std::regex("(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 123][0-9] "
                                                "[0-9]{4}")))
      << date;
}

}  // namespace

namespace {

class VornDlgAboutBoxTest : public vorntest::PanelDialogTest
{};

TEST_F(VornDlgAboutBoxTest, ShowsItsLinesInTheirColoursAndOkEndsIt)
{
  struct Shown {
    std::string version, build, notice, thanks;
    GColor versionColor, buildColor, back, thanksBack;
    bool okFocused = false;
  } shown;
  vorntest::DialogActor actor;
  actor.play({[&](GDialogPanel& dlg) {
    shown.version = dlg.getComponentValue("111").cstring();
    shown.build = dlg.getComponentValue("102").cstring();
    shown.notice = dlg.getComponentValue("103").cstring();
    shown.thanks = dlg.getComponentValue("Acknowledgements").cstring();
    shown.versionColor = dlg.getComponentByID("111").getForegroundColor();
    shown.buildColor = dlg.getComponentByID("102").getForegroundColor();
    shown.back = dlg.getBackgroundColor();
    shown.thanksBack = dlg.getComponentByID("Acknowledgements").getBackgroundColor();
    shown.okFocused = dlg.getComponentByID("DLG_OK").containsFocusedWindow();
    vorntest::DialogActor::Press(dlg, "DLG_OK");
  }});
  VornDlgAbout().execute(main.get());
  EXPECT_FALSE(actor.timedOut);
  EXPECT_EQ(VornDlgAbout::getVersionString().cstring(), shown.version);
  EXPECT_NE(std::string::npos, shown.version.find(VornDlgAbout::GetVersion().cstring()));
  // The time needs a blank on both sides, so it must stand inside the line and not at its end.
  EXPECT_TRUE(std::regex_search(shown.build, std::regex(" [0-9]{2}:[0-9]{2}:[0-9]{2} "))) << shown.build;
  EXPECT_NE(std::string::npos, shown.build.find(VornDlgAbout::GetBuildDate().cstring())) << shown.build;
  EXPECT_EQ(VornDlgAbout::getCopyrightString().cstring(), shown.notice);
  // Credits name what the program is built on.
  for (const char* library : {"zlib", "cairo", "Pango", "fontconfig", "X11", "GNU C library"})
    EXPECT_NE(std::string::npos, shown.thanks.find(library)) << library;
  EXPECT_EQ(GColor(127, 0, 0), shown.versionColor);
  EXPECT_EQ(GColor::BLACK, shown.buildColor);
  EXPECT_EQ(shown.back, shown.thanksBack);
  EXPECT_TRUE(shown.okFocused);
}

}  // namespace
