/*
 * Checks static texts by what they look like: labels are created in a top-level window, presented,
 * and their pels read back from the display. Most checks use the bounding box of one colour or of
 * pels darker than the background, while the colon leaders are compared pel by pel with a label
 * that has its colon typed in. Rows count from the bottom edge upwards. A test must call present()
 * after its last change, or it reads a stale picture.
 */
#include "quor/gui/GStaticText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "quor/gui/GGraphics.h"
#include "quor/gui/GuiFixture.h"
#include "quor/primitives/GVArgs.h"
#include "quor/gui/PelBox.h"
#include "quor/gui/ResourceLoan.h"

namespace {

// Labels in a top-level window, read back as the display presents
// them.
class GStaticTextTest : public guitest::GuiTest
{
protected:
  std::unique_ptr<GWindow> top;
  std::vector<std::unique_ptr<GWindow>> labels;

  void SetUp() override
  {
    guitest::GuiTest::SetUp();
    top = std::make_unique<GWindow>("Top", "", nullptr, nullptr, GWindowClass::GENERIC, WS_VISIBLE,
                                    GWindow::OPT_NATIVE_Y | GWindow::OPT_FILL_BACKGROUND);
    top->setWindowBounds(0, 0, 400, 300);
  }
  void TearDown() override
  {
    // The labels go first because they were created with the top window as their parent.
    labels.clear();
    top.reset();
    guitest::GuiTest::TearDown();
  }

  // Creates the next label, named L0, L1 and so on, 40 pels above the one before. The fixture owns
  // it, and the reference stays good until TearDown: when the vector grows it moves the pointers,
  // not the labels.
  GStaticText& label(const GString& text, int width, int height, bool leader = false, int style = 0,
                     bool wordWrap = false, GStaticText::ADJUST adjust = GStaticText::ADJUST_LEFT,
                     GStaticText::VADJUST vadjust = GStaticText::VADJUST_CENTER)
  {
    auto st = std::make_unique<GStaticText>(GString("L%d", GVArgs(static_cast<int>(labels.size()))), "", top.get(),
                                            WS_VISIBLE, 0, adjust, leader, false,
                                            static_cast<GStaticText::LSTYLE>(style), wordWrap, vadjust);
    st->setWindowBounds(10, 10 + 40 * static_cast<int>(labels.size()), width, height);
    st->setText(text);
    GStaticText& ref = *st;
    labels.push_back(std::move(st));
    return ref;
  }
  void present()
  {
    (void)WinUpdateWindow(top->getHWND());
    pump();
  }
  static guitest::PelBox box(const GWindow& w, int rgb)
  {
    const GDimension size = w.getWindowSize();
    return guitest::PelBox::Presented(w.getHWND(), size.width, size.height, rgb);
  }
  // The picture of a window as text, one character per pel: the foreground
  // "x", anything else ".".
  static std::string picture(const GWindow& w, int rgb)
  {
    const GDimension size = w.getWindowSize();
    std::string s;
    // Rows are joined without a separator, so only pictures of windows of the same size can be
    // compared in a meaningful way.
    for (int y = 0; y < size.height; y++)
      for (int x = 0; x < size.width; x++)
        s += LxQueryPresentedPel(w.getHWND(), x, y) == rgb ? 'x' : '.';
    return s;
  }
};

TEST_F(GStaticTextTest, AKeyShowsItsTextAndTheSameTextDoesNotRepaint)
{
  guitest::LendResources("T_ST_KEY = text(\"Resolved\")");
  GStaticText& st = label("%T_ST_KEY", 100, 20);
  EXPECT_EQ(GString("Resolved"), st.getText());
  EXPECT_EQ(GString("Resolved"), st.queryValue());
  present();
  RECTL r;
  // Nothing may be left to paint here; otherwise the next check could not tell an old update area
  // from a new one.
  EXPECT_FALSE(WinQueryUpdateRect(st.getHWND(), &r));
  // The key resolves to "Resolved", which is already shown. The comparison has to be made with the
  // resolved text, since the key itself differs from it.
  st.changeValue("%T_ST_KEY", true);
  EXPECT_FALSE(WinQueryUpdateRect(st.getHWND(), &r)) << "the same text again";
  // A literal text keeps its leading "%".
  st.setLiteralText("%T_ST_KEY");
  EXPECT_EQ(GString("%T_ST_KEY"), st.getText());
  EXPECT_TRUE(WinQueryUpdateRect(st.getHWND(), &r));
  st.setText("");
  EXPECT_TRUE(st.isEmpty());
}

TEST_F(GStaticTextTest, ColonLeadersEndInOneColonOnTheLastLineOnly)
{
  // The last label has its colon typed in and serves as the pattern. The second must gain a colon
  // and the third must not gain another one, so both have to look like the pattern. The first has
  // none and must differ, which also rules out that blank pictures are being compared.
  GStaticText& plain = label("Name", 120, 20);
  GStaticText& colon = label("Name", 120, 20, true, GStaticText::LSTYLE_LEFT_COLON);
  GStaticText& has = label("Name:", 120, 20, true, GStaticText::LSTYLE_LEFT_COLON);
  GStaticText& wide = label("Name:", 120, 20);
  for (GStaticText* st : {&plain, &colon, &has, &wide})
    st->setForegroundColor(GColor::BLACK);
  // The leaders' bold font would make any comparison with the plain ones
  // moot, so the plain ones take it too.
  plain.setFontNameSize(GStaticText::LeaderFont);
  wide.setFontNameSize(GStaticText::LeaderFont);
  present();
  EXPECT_EQ(picture(wide, 0), picture(colon, 0));
  EXPECT_EQ(picture(wide, 0), picture(has, 0));
  EXPECT_NE(picture(plain, 0), picture(colon, 0));

  // Wrapped: the colon follows the last line and no other.
  GStaticText& wrapped = label("aaaa bbbb", 0, 40, true, GStaticText::LSTYLE_LEFT_COLON, true, GStaticText::ADJUST_LEFT,
                               GStaticText::VADJUST_TOP);
  GStaticText& ref = label("aaaa bbbb:", 0, 40, false, 0, true, GStaticText::ADJUST_LEFT, GStaticText::VADJUST_TOP);
  for (GStaticText* st : {&wrapped, &ref}) {
    st->setForegroundColor(GColor::BLACK);
    st->setFontNameSize(GStaticText::LeaderFont);
    // One pel less than both words need forces a break between them. The width is measured after
    // the font is set, since it depends on the font, and without the colon in both cases, so that
    // the two labels get the same size.
    st->setWindowSize(st->getWidthOfString("aaaa bbbb") - 1, 40);
  }
  present();
  EXPECT_EQ(picture(ref, 0), picture(wrapped, 0));
}

TEST_F(GStaticTextTest, ADottedLeaderFillsTheLineAndEndsWithAColon)
{
  GStaticText& st = label("Size", 200, 20, true, GStaticText::LSTYLE_DOTS);
  st.setForegroundColor(GColor::BLACK);
  present();
  const guitest::PelBox b = box(st, 0);
  ASSERT_FALSE(b.empty());
  const int colonW = st.getWidthOfString(":");
  EXPECT_GE(b.right, 200 - 2 - colonW);
  EXPECT_LE(b.right, 199);
  // Dots all along the way: ink in every stretch of 10 columns after the
  // text.
  const int tw = st.getWidthOfString("Size");
  // Stops short of the closing colon, so that its ink cannot stand in for missing dots.
  for (int x0 = tw + 2; x0 + 10 < 200 - colonW; x0 += 10) {
    bool ink = false;
    for (int x = x0; x < x0 + 10 && !ink; x++)
      for (int y = 0; y < 20 && !ink; y++)
        ink = LxQueryPresentedPel(st.getHWND(), x, y) == 0;
    EXPECT_TRUE(ink) << x0;
  }
}

TEST_F(GStaticTextTest, ATagLeaderIsALightYellowArrowWithABlankBeforeTheText)
{
  GStaticText& st = label("Tag", 100, 20, true, GStaticText::LSTYLE_TAG);
  present();
  const guitest::PelBox yellow = box(st, 0xFFFF99);
  ASSERT_FALSE(yellow.empty());
  EXPECT_EQ(0, yellow.left);
  // The yellow must reach nearly to the right edge, within the width of an "x" and two pels.
  EXPECT_GT(yellow.right, 100 - st.getWidthOfString("x") - 2);
  // The arrow's tip narrows towards the right edge.
  EXPECT_EQ(0xFFFF99, LxQueryPresentedPel(st.getHWND(), 1, 18));
  EXPECT_NE(0xFFFF99, LxQueryPresentedPel(st.getHWND(), 99, 18));
  // The shadow under it and the leading blank before the title.
  EXPECT_EQ(0, LxQueryPresentedPel(st.getHWND(), 5, 0));
  const guitest::PelBox text = box(st, GColor::DARKBLUE.getValue());
  ASSERT_FALSE(text.empty());
  EXPECT_GE(text.left, st.getWidthOfString(" ") - 1);
}

TEST_F(GStaticTextTest, ADisabledTextIsEmbossedInItsBackground)
{
  GStaticText& st = label("Hello", 100, 20);
  st.setEnabled(false);
  present();
  // The text is smoothed: its pels are told by being brighter or darker
  // than the background.
  const int bg = st.getBackgroundColor().getValue() & 0xFF;
  // Yields the box around the pels brighter than the background, or around the darker ones. Only
  // the lowest colour byte is compared, here and for the background.
  const auto ink = [&](bool brighter) {
    return guitest::PelBox::Where(100, 20, [&](int x, int y) {
      const int p = static_cast<int>(LxQueryPresentedPel(st.getHWND(), x, y)) & 0xFF;
      return brighter ? p > bg : p < bg;
    });
  };
  const guitest::PelBox light = ink(true);
  const guitest::PelBox dark = ink(false);
  ASSERT_FALSE(light.empty());
  ASSERT_FALSE(dark.empty());
  // The light copy of the text lies one pel to the right of the dark one and one pel lower.
  EXPECT_EQ(dark.right + 1, light.right);
  EXPECT_EQ(dark.bottom - 1, light.bottom);
}

TEST_F(GStaticTextTest, WrappedLinesBelowTheBottomEdgeAreLeftOut)
{
  GStaticText& probe = label("", 10, 10);
  GGraphics g(probe);
  const int lineH = g.getFontHeight();
  const int width = probe.getWidthOfString("wwww ");
  // Two and a half lines high, and about one word wide so that the words wrap. With a line height
  // of 16 the window is 40 high: the first line stands at 24, the second at 8, and the third would
  // start at -8 and has to be left out whole.
  GStaticText& st = label("aaaa bbbb cccc dddd", width, lineH * 5 / 2, false, 0, true, GStaticText::ADJUST_LEFT,
                          GStaticText::VADJUST_TOP);
  st.setForegroundColor(GColor::BLACK);
  present();
  const int bg = st.getBackgroundColor().getValue() & 0xFF;
  // Counts a pel as text only if it is more than 40 darker than the background, so that the faint
  // rims of smoothed letters do not widen the box.
  const guitest::PelBox b = guitest::PelBox::Where(width, lineH * 5 / 2, [&](int x, int y) {
    return (static_cast<int>(LxQueryPresentedPel(st.getHWND(), x, y)) & 0xFF) < bg - 40;
  });
  ASSERT_FALSE(b.empty());
  const int h = lineH * 5 / 2;
  // The second line stands at h - 2 lineH, the third would below 0.
  EXPECT_LT(b.bottom, h - lineH);
  EXPECT_GE(b.bottom, h - 2 * lineH - 1);
}

TEST_F(GStaticTextTest, TextKeepsInsideTheInsetsWhereABorderIsPainted)
{
  GStaticText& probe = label("", 10, 10);
  GGraphics g(probe);
  const int lineH = g.getFontHeight();
  // Just wide enough for the first two words without insets, so the 16 pels taken off at the sides
  // affect where the line breaks.
  const int width = probe.getWidthOfString("Insert tags ");
  const int height = lineH * 3;
  GStaticText& st =
      label("Insert tags the file", width, height, false, 0, true, GStaticText::ADJUST_LEFT, GStaticText::VADJUST_TOP);
  // The order is top, left, bottom, right: 6 above and below, 8 on either side.
  st.setInsets(GInsets(6, 8, 6, 8));
  st.setForegroundColor(GColor::BLACK);
  present();
  const int bg = st.getBackgroundColor().getValue() & 0xFF;
  const guitest::PelBox b = guitest::PelBox::Where(width, height, [&](int x, int y) {
    return (static_cast<int>(LxQueryPresentedPel(st.getHWND(), x, y)) & 0xFF) < bg - 40;
  });
  ASSERT_FALSE(b.empty());
  // The first letter starts right of the left inset, the first line below
  // the top one, and the words wrap before the right inset.
  EXPECT_GE(b.left, 8);
  EXPECT_LT(b.left, 8 + 4);
  // The topmost row is height - 1, and the inset takes six rows off it. With a line height of 16
  // the window is 48 high, and the highest ink must lie between rows 26 and 41, that is, within
  // the first line.
  EXPECT_LE(b.top, height - 1 - 6);
  EXPECT_GE(b.top, height - 6 - lineH);
  EXPECT_LT(b.right, width - 8);
}

}  // namespace
