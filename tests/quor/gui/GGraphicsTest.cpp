/*
 * Draws lines, rectangles, emphasis boxes and text through GGraphics into a small memory bitmap
 * and compares the pels that result; also checks text shortening, word wrap and rectangle
 * conversion. Each test starts with open(), which builds window, screen graphics, bitmap and
 * bitmap graphics in that order, since each needs the ones before it. The reading helpers look at
 * the fixture's current graphics, so they see the picture of the latest open(). Expected texts of
 * lines and rectangles are written as strings of 16 characters, one for each pel.
 */
#include "quor/gui/GGraphics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "quor/gui/GBitmap.h"
#include "quor/gui/GWindow.h"
#include "quor/gui/GuiFixture.h"

namespace {

// Draws into a 16 x 16 bitmap, in the y direction of a native or a top-down
// window, and reads the pels back in the system's bottom-up terms.
class GGraphicsTest : public guitest::GuiTest
{
protected:
  static constexpr int Size = 16;
  std::unique_ptr<GWindow> window;
  std::unique_ptr<GGraphics> screen;
  std::unique_ptr<GBitmap> bitmap;

  // The reference returned points into the fixture. The next call replaces that object, so a test
  // must finish with one picture, expectations included, before it opens another.
  GGraphics& open(bool native)
  {
    window = std::make_unique<GWindow>("", "", nullptr, nullptr, GWindowClass::GENERIC, WS_VISIBLE,
                                       native ? GWindow::OPT_NATIVE_Y : 0);
    screen = std::make_unique<GGraphics>(*window);
    bitmap = std::make_unique<GBitmap>(*screen, Size, Size, 0);
    graphics = std::make_unique<GGraphics>(*bitmap, *window, screen->getHandle());
    // White ground first, then black as the current colour: the helpers look for pels equal to 0,
    // so a new picture counts none until the test draws.
    graphics->drawFilledRectangle(0, 0, Size, Size, GColor::WHITE);
    graphics->setColor(GColor::BLACK);
    return *graphics;
  }
  // Declared after the window, screen and bitmap it is built from, and so destroyed before them.
  std::unique_ptr<GGraphics> graphics;

  // systemY goes to GpiQueryPel unconverted, so row 0 is the bottom one even when the window
  // counts from the top.
  LONG pel(int x, int systemY) const
  {
    const POINTL pt = {x, systemY};
    return GpiQueryPel(graphics->getHandle(), &pt);
  }
  // The system rows that hold a black pel in column x, or the columns of a
  // row: the picture as text, "x" for black.
  std::string row(int systemY) const
  {
    std::string s;
    for (int x = 0; x < Size; x++)
      s += pel(x, systemY) == 0 ? 'x' : '.';
    return s;
  }
  std::string column(int x) const
  {
    // Character 0 is the bottom row, so the string reads upwards.
    std::string s;
    for (int y = 0; y < Size; y++)
      s += pel(x, y) == 0 ? 'x' : '.';
    return s;
  }
  int blackCount() const
  {
    // Counting the whole bitmap catches stray pels outside the row or column a test compares.
    int n = 0;
    for (int y = 0; y < Size; y++)
      for (int x = 0; x < Size; x++)
        n += pel(x, y) == 0 ? 1 : 0;
    return n;
  }
};

TEST_F(GGraphicsTest, LinesCoverFromTheSmallerCoordinateUpToTheLarger)
{
  // The range is half open: from 0 to 10 gives the ten pels 0 to 9, whichever end comes first, and
  // equal ends give no pel at all.
  struct Case {
    int x1, y1, x2, y2;
    const char* row3;
  } cases[] = {
      {0, 3, 10, 3, "xxxxxxxxxx......"},
      {10, 3, 0, 3, "xxxxxxxxxx......"},
      {5, 3, 5, 3, "................"},
      {4, 3, 5, 3, "....x..........."},
  };
  for (const Case& c : cases) {
    GGraphics& g = open(true);
    g.drawLine(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(c.row3, row(3)) << c.x1 << "->" << c.x2;
    // The total must equal the number of x in row 3, which proves that no other row was touched.
    EXPECT_EQ(static_cast<int>(std::string(c.row3).find_first_not_of('.') == std::string::npos
                                   ? 0
                                   : std::count(c.row3, c.row3 + Size, 'x')),
              blackCount());
  }
  GGraphics& g = open(true);
  // Drawn downwards from 9 to 1, the line holds rows 1 to 8: the larger coordinate is left out
  // here too.
  g.drawLine(2, 9, 2, 1);
  EXPECT_EQ(".xxxxxxxx.......", column(2));
  // A step of one column is the vertical run at the first x.
  GGraphics& g2 = open(true);
  // Row 6 is excluded as the larger y, which leaves rows 2 to 5, all of them in column 4.
  g2.drawLine(4, 2, 5, 6);
  EXPECT_EQ("..xxxx..........", column(4));
  EXPECT_EQ(std::string(Size, '.'), column(5));
  // A diagonal keeps its direction, given either way round.
  for (bool reversed : {false, true}) {
    GGraphics& d = open(true);
    if (reversed)
      d.drawLine(5, 0, 0, 5);
    else
      d.drawLine(0, 5, 5, 0);
    // The pels of this line satisfy x + y = 5, as (0,5) and (4,1) do. (0,0) and (4,4) lie on the
    // opposite diagonal and would turn black if sorting the ends had swapped x and y separately.
    EXPECT_EQ(0, pel(0, 5)) << reversed;
    EXPECT_EQ(0, pel(4, 1)) << reversed;
    EXPECT_NE(0, pel(0, 0)) << reversed;
    EXPECT_NE(0, pel(4, 4)) << reversed;
  }
}

TEST_F(GGraphicsTest, RectanglesCoverExactlyTheirPelsInBothDirections)
{
  GGraphics& g = open(true);
  g.drawRectangle(4, 5, 1, 1);
  EXPECT_EQ(1, blackCount());
  EXPECT_EQ(0, pel(4, 5));

  GGraphics& g2 = open(true);
  // An outline of 4 x 3 has 12 - 2 = 10 pels; the two inside, at x 3 and 4 of row 3, stay white.
  g2.drawRectangle(2, 2, 4, 3);
  EXPECT_EQ(10, blackCount());
  EXPECT_EQ("..xxxx..........", row(2));
  EXPECT_EQ("..x..x..........", row(3));
  EXPECT_EQ("..xxxx..........", row(4));

  // Top-down: the top three rows are the system's rows 13 to 15.
  GGraphics& g3 = open(false);
  // Top-down row 0 becomes 16 - 1 - 0 = 15, the highest system row.
  EXPECT_EQ(15, g3.convertY(0));
  g3.drawFilledRectangle(0, 0, Size, 3, GColor::BLACK);
  EXPECT_EQ(3 * Size, blackCount());
  EXPECT_EQ(std::string(Size, 'x'), row(13));
  EXPECT_EQ(std::string(Size, '.'), row(12));
}

TEST_F(GGraphicsTest, TheUndefinedColourIsKnownByIdentityNotByValue)
{
  GGraphics& g = open(true);
  g.setColor(GColor::LIGHTRED);
  // Setting the undefined colour leaves the current one in force, so light red is still reported.
  g.setColor(GColor::UNDEFINED);
  EXPECT_EQ(GColor::LIGHTRED, g.getColor());
  // A colour built from the value 0 is a real black and must replace light red, not be passed over
  // as undefined.
  const GColor black(0);
  g.setColor(black);
  EXPECT_EQ(0, g.getColor().getRGB());
}

TEST_F(GGraphicsTest, AnInvertingEmphasisBoxDrawnTwiceRestoresThePels)
{
  GGraphics& g = open(true);
  g.drawFilledRectangle(0, 0, 8, Size, GColor::BLACK);
  const int before = blackCount();
  // The box spans x 2 to 11, over six black columns and four white ones. With equal shares the
  // number of black pels could stay the same after inverting, and the count would prove nothing.
  const GRectangle box(2, 2, 10, 10);
  g.drawEmphasiseBox(box, GColor::BLACK, 2, true);
  EXPECT_NE(before, blackCount());
  g.drawEmphasiseBox(box, GColor::BLACK, 2, true);
  EXPECT_EQ(before, blackCount());
  // An equal count could still hide moved pels, so one row through the box is compared in full.
  EXPECT_EQ("xxxxxxxx........", row(5));
}

TEST_F(GGraphicsTest, TextWithABackgroundFillsItsWholeRectangle)
{
  GGraphics& g = open(true);
  // The background colour covers 6 x 4 = 24 pels, the whole rectangle. With an undefined
  // background, as below, nothing is filled.
  g.drawText("", GRectangle(1, 1, 6, 4), GColor::UNDEFINED, GColor::BLACK, GGraphics::LEFT, GGraphics::TOP);
  EXPECT_EQ(24, blackCount());
  GGraphics& g2 = open(true);
  g2.drawText("", GRectangle(1, 1, 6, 4), GColor::UNDEFINED, GColor::UNDEFINED, GGraphics::LEFT, GGraphics::TOP);
  EXPECT_EQ(0, blackCount());
}

TEST_F(GGraphicsTest, ShortenedTextIsTheFirstCandidateThatFits)
{
  GGraphics& g = open(true);
  const GString text("abcdef");
  // The width offered is that of the expected result itself, so the cases hold for any font.
  // Cutting at the end keeps the start of the text; otherwise the middle goes and both ends stay,
  // as in "ab...ef".
  struct Case {
    const char* fits;
    bool cutEnd;
  } cases[] = {
      {"abcde...", true}, {"abc...", true}, {"...", true}, {"ab...ef", false}, {"a...f", false}, {"...", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GString(c.fits), g.getShortenedText(text, g.getWidthOfString(c.fits), c.cutEnd)) << c.fits;
  // Even with no room the dots remain: they are the last candidate and are returned whether or not
  // they fit.
  EXPECT_EQ(GString("..."), g.getShortenedText(text, 0, true));
  EXPECT_EQ(GString("..."), g.getShortenedText(text, 0, false));
  // A character of several bytes goes whole.
  const GString wide("ab\xC3\xA9\xC3\xA9");
  EXPECT_EQ(GString("ab\xC3\xA9..."), g.getShortenedText(wide, g.getWidthOfString("ab\xC3\xA9..."), true));
}

TEST_F(GGraphicsTest, WordWrapBreaksAtBlanksOrInsideAWordAndAlwaysEnds)
{
  GGraphics& g = open(true);
  auto wrap = [&](const char* text, int width) {
    GArray<GString> lines;
    std::vector<std::string> out;
    // The count is taken once, from the call that does the wrapping; the texts are then read from
    // the array passed in.
    for (int i = 0, n = g.getWordWrappedText(text, width, lines).getCount(); i < n; i++)
      out.push_back(lines.get(i).cstring());
    return out;
  };
  using V = std::vector<std::string>;
  // Wide enough that only the line ends in these short texts cause a break; "\r\n" counts as one
  // break, not two.
  const int wide = 100000;
  EXPECT_EQ(V({""}), wrap("", wide));
  EXPECT_EQ(V({"a", "b"}), wrap("a\nb", wide));
  EXPECT_EQ(V({"a", ""}), wrap("a\r\n", wide));
  // The blank at the break belongs to neither line: "one two" has none at its end and "three" none
  // at its start.
  EXPECT_EQ(V({"one two", "three"}), wrap("one two three", g.getWidthOfString("one two") + 1));
  // No blank: each line ends before the character that would overflow.
  const int three = g.getWidthOfString("mmm") + 1;
  EXPECT_EQ(V({"mmm", "mmm", "m"}), wrap("mmmmmmm", three));
  // Nothing fits a width of 0 or 1, and still every character is kept.
  EXPECT_EQ(V({"ab", "c"}), wrap("ab\nc", 0));
  // A width of 0 breaks only at line ends, so "ab" stays whole above, while a width of 1 puts one
  // character on each line.
  EXPECT_EQ(V({"a", "b", "c"}), wrap("abc", 1));
}

TEST_F(GGraphicsTest, SystemRectanglesOfTopDownRectanglesCountFromTheBottom)
{
  open(false);
  // Rows 1 to 5 from the top are system rows 14 down to 10, as 16 - 1 - 1 = 14 and 16 - 1 - 5 =
  // 10. The exclusive form adds one to the last column and row, giving 7 and 15; the inclusive
  // form keeps 6 and 14. Left and bottom are the same in both.
  struct Case {
    bool inclusive;
    RECTL expected;
  } cases[] = {{false, {2, 10, 7, 15}}, {true, {2, 10, 6, 14}}};
  for (const Case& c : cases) {
    const RECTL r = GGraphics::ToSystemRect(GRectangle(2, 1, 5, 5), *graphics, c.inclusive);
    EXPECT_EQ(c.expected.xLeft, r.xLeft);
    EXPECT_EQ(c.expected.yBottom, r.yBottom);
    EXPECT_EQ(c.expected.xRight, r.xRight);
    EXPECT_EQ(c.expected.yTop, r.yTop);
  }
}

}  // namespace
