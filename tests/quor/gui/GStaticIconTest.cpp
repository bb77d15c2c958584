/*
 * Paints icons in a visible window and reads the presented pels back, to check where an icon lands
 * and in which colour. The icon comes from a script lent to the resource lookup at run time, a
 * plain red square whose box and pel count are easy to predict. A second window names a resource
 * that does not exist.
 */
#include "quor/gui/GStaticIcon.h"

#include <gtest/gtest.h>

#include <string>

#include "quor/gui/GIcon.h"
#include "quor/gui/GuiFixture.h"
#include "quor/gui/PelBox.h"
#include "quor/gui/ResourceLoan.h"

namespace {

class GStaticIconTest : public guitest::GuiTest
{
protected:
  void present(GWindow& top)
  {
    (void)WinUpdateWindow(top.getHWND());
    pump();
  }
  static guitest::PelBox box(const GWindow& w, int rgb)
  {
    const GDimension size = w.getWindowSize();
    return guitest::PelBox::Presented(w.getHWND(), size.width, size.height, rgb);
  }
};

TEST_F(GStaticIconTest, TheIconIsCentredAndGreyedWhenDisabled)
{
  std::string script = "T_SI_RED = icon(width=4, height=4 pixels(";
  for (int i = 0; i < 16; i++)
    script += "FF0000 ";
  script += "))";
  guitest::LendResources(script.c_str());
  GWindow top("Top", "", nullptr, nullptr, GWindowClass::GENERIC, WS_VISIBLE,
              GWindow::OPT_NATIVE_Y | GWindow::OPT_FILL_BACKGROUND);
  top.setWindowBounds(0, 0, 300, 100);
  GStaticIcon icon("Icon", "", &top, "T_SI_RED");
  icon.setWindowBounds(200, 10, 20, 20);
  GStaticIcon missing("Missing", "", &top, "T_SI_NONE");
  missing.setWindowBounds(200, 40, 20, 20);
  present(top);
  const guitest::PelBox red = box(icon, 0xFF0000);
  // 10 - 2 - 1 = 7: the 4 by 4 icon stands one pel left of and below the exact middle of the 20 by
  // 20 window.
  EXPECT_EQ(20 / 2 - 4 / 2 - 1, red.left);
  EXPECT_EQ(20 / 2 - 4 / 2 - 1, red.bottom);
  EXPECT_EQ(16, red.count);
  // No resource: only the background, and no error.
  const int bg = missing.getBackgroundColor().getValue();
  EXPECT_EQ(400, box(missing, bg).count);

  icon.setEnabled(false);
  icon.invalidateAll(true);
  present(top);
  EXPECT_TRUE(box(icon, 0xFF0000).empty());
  // The same 16 pels must still be there, now in the grey that GrayOf makes of the red.
  EXPECT_EQ(16, box(icon, GIcon::GrayOf(0xFF0000)).count);
}

}  // namespace
