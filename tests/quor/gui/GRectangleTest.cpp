/*
 * Checks the edge arithmetic of a rectangle, and the text forms and comparison of the geometry
 * types. Two of the tests are tables whose rows pair an operation or a ready-made string with its
 * expected result, so a new case needs just another row.
 */
#include <gtest/gtest.h>

#include "quor/gui/GDimension.h"
#include "quor/gui/GInsets.h"
#include "quor/gui/GPoint.h"
#include "quor/gui/GRectangle.h"
#include "quor/resource/GComponentSize.h"

namespace {

TEST(GRectangleTest, EdgesMoveAsTheOperationsSay)
{
  struct Case {
    const char* what;
    // The lambdas in the table capture nothing, which is what lets them convert to this plain
    // function pointer.
    void (*apply)(GRectangle&);
    GRectangle expected;
  } cases[] = {
      {"inflate 5", [](GRectangle& r) { r.inflate(5); }, GRectangle(5, 15, 110, 60)},
      {"inflate 2, -3", [](GRectangle& r) { r.inflate(2, -3); }, GRectangle(8, 23, 104, 44)},
      {"shrinkLeft 10", [](GRectangle& r) { r.shrinkLeft(10); }, GRectangle(20, 20, 90, 50)},
      {"shrinkBottom 10", [](GRectangle& r) { r.shrinkBottom(10); }, GRectangle(10, 30, 100, 40)},
      {"clear", [](GRectangle& r) { r.clear(); }, GRectangle(0, 0, 0, 0)},
      {"setBounds", [](GRectangle& r) { r.setBounds(1, 2, 3, 4); }, GRectangle(1, 2, 3, 4)},
  };
  for (const Case& c : cases) {
    // A fresh rectangle for each row keeps one operation from feeding the next. Shrinking the
    // bottom by 10 raises y from 20 to 30 and cuts the height from 50 to 40, because y grows
    // upwards.
    GRectangle r(10, 20, 100, 50);
    c.apply(r);
    EXPECT_EQ(c.expected, r) << c.what << ": " << r.toString().cstring();
  }
}

TEST(GRectangleTest, TextFormsOfTheGeometryTypes)
{
  GComponentSize size(1.5, 2.0);
  struct Case {
    GString text;
    const char* expected;
  } cases[] = {
      {GPoint(3, -4).toString(), "[x=3, y=-4]"},
      {GDimension(250, 25).toString(), "[250,25]"},
      {GRectangle(1, 2, 3, 4).toString(), "[x=1, y=2, width=3, height=4]"},
      {GInsets(1, 2, 3, 4).toString(), "[l=2, r=4, b=3, t=1]"},
      {size.toString(), "[1.500000,2.000000]"},
  };
  for (const Case& c : cases)
    EXPECT_STREQ(c.expected, c.text.cstring());
}

TEST(GRectangleTest, InsetsCompareAllFourMargins)
{
  EXPECT_EQ(GInsets(1, 2, 3, 4), GInsets(1, 2, 3, 4));
  EXPECT_NE(GInsets(1, 2, 3, 4), GInsets(1, 2, 3, 5));
  GInsets a;
  a = GInsets(1, 2, 3, 4);
  EXPECT_EQ(GInsets(1, 2, 3, 4), a);
}

}  // namespace
