/*
 * Checks that a GCommandPalette takes its coordinate direction, colours and font from the parent
 * window, and that giving it a menu or tool bar leaves it without either.
 */
#include "quor/gui/GCommandPalette.h"

#include <gtest/gtest.h>

#include "quor/gui/GuiFixture.h"
#include "quor/resource/GMenuResource.h"
#include "quor/resource/GToolbarResource.h"

namespace {

class GCommandPaletteTest : public guitest::GuiTest
{};

TEST_F(GCommandPaletteTest, APaletteTakesItsParentsLookAndHoldsNoBars)
{
  // Distinct colours and a font are set on the parent, so that equal values in the palette show
  // where they came from.
  GWindow panel("Panel", GString::Empty, nullptr, nullptr, GWindowClass::GENERIC, WS_VISIBLE, GWindow::OPT_NATIVE_Y,
                GColor(1, 2, 3), GColor(4, 5, 6), "10.Helv");
  GCommandPalette palette(panel, "CmdPalette", "North");
  EXPECT_EQ(&panel, palette.getParentWindow());
  EXPECT_EQ(&panel, palette.getOwnerWindow());
  EXPECT_EQ("North", std::string(palette.getLayoutConstraints().cstring()));
  EXPECT_TRUE(palette.isVisible());
  EXPECT_TRUE(palette.isNativeYCoordinates());
  EXPECT_EQ(GColor(1, 2, 3), palette.getBackgroundColor());
  EXPECT_EQ(GColor(4, 5, 6), palette.getForegroundColor());
  EXPECT_EQ("10.Helv", std::string(palette.getFontNameSize().cstring()));
  GMenuResource menu("M");
  GToolbarResource bar("T");
  // Both setters accept their resource, yet no menu bar is kept and no child window appears.
  palette.setMenubar(menu, true, nullptr, true);
  palette.setToolbar(bar, nullptr);
  EXPECT_EQ(nullptr, palette.getMenubar());
  EXPECT_EQ(0, palette.getChildWindowCount());
}

}  // namespace
