/*
 * Builds icons from lent resources or a file path and reads their image and mask bitmaps back pel
 * by pel; it also checks the gray form, the icon cache and drawing in both y directions. A
 * resource must be lent before it is looked up by its ID in the program's resource table, so each
 * test that uses one starts by lending it. The tests use different IDs, which keeps the icons of
 * one from answering for another in the cache.
 */
#include "quor/gui/GIcon.h"

#include <gtest/gtest.h>

#include "quor/GProgram.h"
#include "quor/gui/GBitmap.h"
#include "quor/gui/GGraphics.h"
#include "quor/gui/GuiFixture.h"
#include "quor/gui/ResourceLoan.h"

namespace {

class GIconTest : public guitest::GuiTest
{
protected:
  // The pel of a bitmap at (x, y) from the top-left corner.
  static LONG pel(const GBitmap& bitmap, int x, int yFromTop)
  {
    // A graphics on a bitmap also wants a window, and the hidden dummy serves, as nothing is
    // shown.
    GWindow& w = GWindow::GetHiddenDummy();
    GGraphics g(bitmap, w, NULLHANDLE);
    // The system counts rows from the bottom: in a bitmap of height 2 the top row 0 is system row
    // 1.
    const POINTL pt = {x, bitmap.getSize().height - 1 - yFromTop};
    return GpiQueryPel(g.getHandle(), &pt);
  }
};

TEST_F(GIconTest, AResourceIconGivesColouredImagePelsOverABlackMask)
{
  guitest::LendResources("T_ICON_RGB = icon(width=2, height=2 pixels(FF0000 ...... 00FF00 0000FF))");
  const GIconResource* res = GProgram::GetProgram().getResourceTable().getIconResource("T_ICON_RGB");
  ASSERT_NE(nullptr, res);
  GIcon icon(*res, false);
  ASSERT_EQ(2, icon.getWidth());
  // The pixels are listed row by row from the top left, and the dotted one is transparent. It is
  // black in the image and white in the mask, while the opaque ones have their colour in the image
  // and black in the mask.
  struct Case {
    int x, y;
    LONG image, mask;
  } cases[] = {{0, 0, 0xFF0000, 0x000000}, {1, 0, 0x000000, 0xFFFFFF}, {0, 1, 0x00FF00, 0}, {1, 1, 0x0000FF, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.image, pel(*icon.getImage(), c.x, c.y)) << c.x << "," << c.y;
    EXPECT_EQ(c.mask, pel(*icon.getMask(), c.x, c.y)) << c.x << "," << c.y;
  }
}

TEST_F(GIconTest, TheGrayedFormHasADarkAndALightGrey)
{
  // The two middle cases show the threshold: 7F in all three components is still dark, but 80 in
  // red alone is light. So the sum of the components does not decide, as 7F7F7F has the larger
  // one.
  struct Case {
    int rgb, gray;
  } cases[] = {{0x000000, 0x5F5F5F}, {0x7F7F7F, 0x5F5F5F}, {0x800000, 0x7F7F7F}, {0xFFFFFF, 0x7F7F7F}};
  for (const Case& c : cases)
    EXPECT_EQ(c.gray, GIcon::GrayOf(c.rgb)) << std::hex << c.rgb;
  guitest::LendResources("T_ICON_GRAY = icon(width=2, height=1 pixels(000000 800000))");
  const GIconResource* res = GProgram::GetProgram().getResourceTable().getIconResource("T_ICON_GRAY");
  ASSERT_NE(nullptr, res);
  // Built with true, the icon stores the grays in its image bitmap, so its two pels match what
  // GrayOf() gives for the same colours.
  GIcon icon(*res, true);
  EXPECT_EQ(0x5F5F5F, pel(*icon.getImage(), 0, 0));
  EXPECT_EQ(0x7F7F7F, pel(*icon.getImage(), 1, 0));
}

TEST_F(GIconTest, TheCacheKeepsOneIconPerIDAndFormAndNothingForAMissingID)
{
  guitest::LendResources("T_ICON_CACHE = icon(width=1, height=1 pixels(FF0000))");
  GIcon* normal = GIcon::GetIcon("T_ICON_CACHE", false);
  ASSERT_NE(nullptr, normal);
  // The same pointer, not just an equal icon: a second request must not build another.
  EXPECT_EQ(normal, GIcon::GetIcon("T_ICON_CACHE", false));
  GIcon* grayed = GIcon::GetIcon("T_ICON_CACHE", true);
  ASSERT_NE(nullptr, grayed);
  EXPECT_NE(normal, grayed);
  // The gray form needs a bitmap of its own; sharing one would gray the normal icon as well.
  EXPECT_NE(normal->getImage(), grayed->getImage());
  EXPECT_EQ(nullptr, GIcon::GetIcon("T_ICON_MISSING", false));
  // Asked twice, as the second request meets whatever the first one left in the cache. A miss must
  // not be kept for good either, or the request after the lending below would still fail.
  EXPECT_EQ(nullptr, GIcon::GetIcon("T_ICON_MISSING", false));
  // The icon built for an ID that gained its resource later is new.
  guitest::LendResources("T_ICON_MISSING = icon(width=1, height=1 pixels(00FF00))");
  EXPECT_NE(nullptr, GIcon::GetIcon("T_ICON_MISSING", false));
}

TEST_F(GIconTest, DrawingAnIconPaintsOnlyItsOpaquePelsWithItsBottomRowAtY)
{
  guitest::LendResources("T_ICON_DRAW = icon(width=2, height=2 pixels(FF0000 ...... 00FF00 0000FF))");
  const GIconResource* res = GProgram::GetProgram().getResourceTable().getIconResource("T_ICON_DRAW");
  ASSERT_NE(nullptr, res);
  GIcon icon(*res, false);
  for (bool native : {true, false}) {
    GWindow w("", "", nullptr, nullptr, GWindowClass::GENERIC, WS_VISIBLE, native ? GWindow::OPT_NATIVE_Y : 0);
    GGraphics screen(w);
    GBitmap target(screen, 8, 8, 0);
    GGraphics g(target, w, screen.getHandle());
    // White occurs nowhere in the icon, so a pel that is still white afterwards was not painted.
    g.drawFilledRectangle(0, 0, 8, 8, GColor::WHITE);
    // Native: the bottom row on system row 3; top-down: on row 3 from the
    // top, the system's row 4, the top row above it.
    g.drawIcon(1, 3, icon, false);
    // Top-down row 3 is system row 8 - 1 - 3 = 4. In both directions the icon grows upwards from
    // its bottom row, so its top row is one system row higher.
    const int bottom = native ? 3 : 4;
    const int top = native ? 4 : 5;
    // Takes system rows of the target, unlike the fixture's pel(), which counts from the top of
    // the bitmap.
    auto at = [&](int x, int y) {
      const POINTL pt = {x, y};
      return GpiQueryPel(g.getHandle(), &pt);
    };
    EXPECT_EQ(0x00FF00, at(1, bottom)) << native;
    EXPECT_EQ(0x0000FF, at(2, bottom)) << native;
    EXPECT_EQ(0xFF0000, at(1, top)) << native;
    // The transparent pel, at the top right of the icon, leaves the ground as it was.
    EXPECT_EQ(0xFFFFFF, at(2, top)) << native;
  }
}

}  // namespace

namespace {

TEST_F(GIconTest, AFileIconHasNoSizeOfItsOwnAndAMissingFileGivesNone)
{
  // A path that cannot be found still gives a usable object: it has a null pointer, no image and a
  // size of 0, which callers can test.
  GIcon missing(GString("/nonexistent-tarvo-path/none.txt"));
  EXPECT_EQ(NULLHANDLE, missing.getPointer());
  EXPECT_EQ(0, missing.getWidth());
  EXPECT_EQ(0, missing.getHeight());
  EXPECT_EQ(nullptr, missing.getImage());
  GWindow w("", "", nullptr, nullptr, GWindowClass::GENERIC, WS_VISIBLE, GWindow::OPT_NATIVE_Y);
  GGraphics screen(w);
  GBitmap target(screen, 4, 4, 0);
  GGraphics g(target, w, screen.getHandle());
  g.drawFilledRectangle(0, 0, 4, 4, GColor::WHITE);
  // Drawing an icon that has neither pointer nor image must leave the target as it is.
  g.drawIcon(0, 0, missing, true);
  const POINTL pt = {1, 1};
  EXPECT_EQ(0xFFFFFF, GpiQueryPel(g.getHandle(), &pt));
}

}  // namespace
