#include "quor/gui/GGroupBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "quor/gui/GGraphics.h"
#include "quor/gui/GuiFixture.h"
#include "quor/gui/PelBox.h"

namespace {

// A group box of 200 x 80 pixels in a grey top-level window, read back as
// the display presents it.
class GGroupBoxTest : public guitest::GuiTest
{
protected:
  static constexpr int W = 200;
  static constexpr int H = 80;
  std::unique_ptr<GWindow> top;
  std::unique_ptr<GGroupBox> box;

  GGroupBox& make(const GString& text, bool noTop = false)
  {
    box.reset();
    top = std::make_unique<GWindow>("Top", "", nullptr, nullptr, GWindowClass::GENERIC, WS_VISIBLE,
                                    GWindow::OPT_NATIVE_Y | GWindow::OPT_FILL_BACKGROUND);
    top->setWindowBounds(0, 0, 300, 200);
    top->setBackgroundColor(GColor(0xC0C0C0));
    box = std::make_unique<GGroupBox>("Box", "", top.get(), WS_VISIBLE, 0, false, false, false, noTop, false);
    box->setWindowBounds(10, 10, W, H);
    box->setText(text);
    present();
    return *box;
  }
  void present()
  {
    (void)WinUpdateWindow(top->getHWND());
    pump();
  }
  int pel(int x, int y) const { return static_cast<int>(LxQueryPresentedPel(box->getHWND(), x, y)); }
  // The frame's geometry as the box computes it from its font.
  struct Frame {
    int cw, fh, xl, xr, yb, yt, tx;
  };
  Frame frame() const
  {
    GGraphics g(*box);
    Frame f;
    f.cw = g.getAverageCharWidth();
    f.fh = g.getFontHeight() + 6;
    f.xl = f.cw / 2;
    f.xr = W + f.cw / 2 - 1 - f.cw;
    f.yb = f.fh / 2 + 3;
    f.yt = H + f.yb - 1 - f.fh - 3;
    f.tx = f.cw / 2 + f.cw;
    return f;
  }
  // The top edge's dark row as text: "d" dark, "." anything else.
  int dark() const { return box->getBackgroundColor().getDarker(80, true).getValue(); }
  int light() const { return box->getBackgroundColor().getBrighter(80, true).getValue(); }
  std::string topRow(const Frame& f) const
  {
    const int dark = this->dark();
    std::string s;
    for (int x = f.xl; x < f.xr - 1; x++)
      s += pel(x, f.yt + 1) == dark ? 'd' : '.';
    return s;
  }
};

TEST_F(GGroupBoxTest, TheTopEdgeIsUnbrokenWithoutATitleAndGapsAroundOne)
{
  make("");
  const Frame f = frame();
  EXPECT_EQ(std::string(f.xr - 1 - f.xl, 'd'), topRow(f));

  make("Title");
  const int tw = box->getWidthOfString(" Title ");
  const int gapEnd = std::min(f.tx + tw + 1, f.xr - 1 - f.cw / 2);
  const std::string expected =
      std::string(f.tx - 1 - f.xl, 'd') + std::string(gapEnd - (f.tx - 1), '.') + std::string(f.xr - 1 - gapEnd, 'd');
  EXPECT_EQ(expected, topRow(f));
  // The left and right edges, dark outside and light inside.
  EXPECT_EQ(dark(), pel(f.xl, H / 2));
  EXPECT_EQ(light(), pel(f.xl + 1, H / 2));
  EXPECT_EQ(dark(), pel(f.xr - 1, H / 2));
  EXPECT_EQ(light(), pel(f.xr, H / 2));
  EXPECT_EQ(dark(), pel(W / 2, f.yb));
  EXPECT_EQ(light(), pel(W / 2, f.yb - 1));

  // Without its top edge the title stays, and no gap is left anywhere.
  make("Title", true);
  EXPECT_EQ(std::string(f.xr - 1 - f.xl, '.'), topRow(f));
  EXPECT_FALSE(guitest::PelBox::Presented(box->getHWND(), W, H, GColor::DARKBLUE.getValue()).empty());
}

TEST_F(GGroupBoxTest, ADisabledTitleIsDrawnTwiceAndTheFrameStays)
{
  make("Title");
  const Frame f = frame();
  const std::string enabledRow = topRow(f);
  box->setEnabled(false);
  present();
  // Only the title's own band: the light lines of the frame may be white.
  const int tw = box->getWidthOfString(" Title ");
  const auto title = [&](int rgb) {
    return guitest::PelBox::Of(W, H, rgb, [&](int x, int y) {
      return x >= f.tx && x < f.tx + tw && y > f.yt + 1 - f.fh && y < H ? pel(x, y) : -1;
    });
  };
  const guitest::PelBox white = title(0xFFFFFF);
  const guitest::PelBox gray = title(0x7F7F7F);
  ASSERT_FALSE(white.empty());
  ASSERT_FALSE(gray.empty());
  // White one pixel right of and above the grey copy.
  EXPECT_EQ(gray.right + 1, white.right);
  EXPECT_EQ(gray.top + 1, white.top);
  EXPECT_EQ(enabledRow, topRow(f));
}

TEST_F(GGroupBoxTest, TheValueIsTheTitleAndTheSameTitleDoesNotRepaint)
{
  GGroupBox& b = make("One");
  EXPECT_EQ(GString("One"), b.queryValue());
  EXPECT_FALSE(b.isEmpty());
  b.changeValue("Two", false);
  EXPECT_EQ(GString("Two"), b.getText());
  present();
  RECTL r;
  EXPECT_FALSE(WinQueryUpdateRect(b.getHWND(), &r));
  b.setText("Two");
  EXPECT_FALSE(WinQueryUpdateRect(b.getHWND(), &r)) << "the same text again";
  b.setText("Three");
  EXPECT_TRUE(WinQueryUpdateRect(b.getHWND(), &r));
  b.changeValue("", false);
  EXPECT_TRUE(b.isEmpty());
}

}  // namespace
