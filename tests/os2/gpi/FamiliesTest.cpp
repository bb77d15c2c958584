/*
 * Checks the family lists of os2::gpi and its two readers of font names, one for face names and
 * one for size-and-face settings text. The lists depend on the fonts the machine has, so that test
 * needs DejaVu Sans and DejaVu Sans Mono installed. The two readers run over tables of input and
 * expected result, and most failures name the row they come from.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../../os2/cp/ascii.h"
#include "../../../os2/gpi/families.h"

namespace {

bool has(const std::vector<std::string>& v, const std::string& s)
{
  return std::find(v.begin(), v.end(), s) != v.end();
}

TEST(FamiliesTest, MonospacedFamiliesAreASortedPartOfAll)
{
  std::vector<std::string> all = os2::gpi::fontFamilies(false);
  std::vector<std::string> mono = os2::gpi::fontFamilies(true);
  // The test fonts: DejaVu Sans and its monospaced sister.
  EXPECT_TRUE(has(all, "DejaVu Sans"));
  EXPECT_TRUE(has(all, "DejaVu Sans Mono"));
  EXPECT_TRUE(has(mono, "DejaVu Sans Mono"));
  EXPECT_FALSE(has(mono, "DejaVu Sans"));
  for (const std::string& m : mono)
    EXPECT_TRUE(has(all, m)) << m;
  // The order ignores ASCII case, while adjacent_find compares exact bytes. Two names that differ
  // only in case may therefore stand side by side, but an exact repeat fails.
  for (const auto* v : {&all, &mono}) {
    EXPECT_TRUE(std::is_sorted(v->begin(), v->end(), [](const std::string& a, const std::string& b) {
      return os2::AsciiUpperCase(a) < os2::AsciiUpperCase(b);
    }));
    EXPECT_EQ(std::adjacent_find(v->begin(), v->end()), v->end());
  }
}

TEST(FamiliesTest, StyleWordsLeaveTheFamily)
{
  struct Case {
    const char* face;
    const char* family;
    bool bold, italic;
  };
  // A style counts only as a word of its own at the end: "Tms Rmn Bold Italic" loses both words
  // and sets both flags, while "Boldface" stays whole.
  for (const Case& c :
       {Case{"WarpSans Bold", "WarpSans", true, false}, Case{"DejaVu Sans", "DejaVu Sans", false, false},
        Case{"Tms Rmn Bold Italic", "Tms Rmn", true, true}, Case{"Boldface", "Boldface", false, false}}) {
    bool bold = false, italic = false;
    EXPECT_EQ(os2::gpi::familyOfFace(c.face, bold, italic), c.family);
    EXPECT_EQ(bold, c.bold) << c.face;
    EXPECT_EQ(italic, c.italic) << c.face;
  }
}

}  // namespace

namespace {

// Font names come from settings files: any size in them makes a font of a
// size the text layer can take.
TEST(FontNameTest, TheSizeIsBroughtIntoRangeAndTheAttributesRead)
{
  struct Case {
    const char* name;
    int points;
    const char* face;
    bool bold, italic;
  };
  // A name without leading digits gets 10 points, and its text up to the first dot is the face. So
  // "-5.WarpSans.Bold" gives face "-5", passes over "WarpSans" as an unknown attribute and takes
  // Bold. In "12x.Face" the digits count and the x is dropped.
  const Case cases[] = {
      {"9.WarpSans", 9, "WarpSans", false, false},
      {"10.System VIO.BOLD.italic", 10, "System VIO", true, true},
      {"2147483647.WarpSans", os2::gpi::MaxFontPoints, "WarpSans", false, false},
      {"99999999999999999999999.WarpSans", os2::gpi::MaxFontPoints, "WarpSans", false, false},
      {"0.WarpSans", 1, "WarpSans", false, false},
      {"-5.WarpSans.Bold", 10, "-5", true, false},
      {"WarpSans Bold", 10, "WarpSans Bold", false, false},
      {"12x.Face", 12, "Face", false, false},
  };
  for (const Case& c : cases) {
    const os2::gpi::FontName n = os2::gpi::parseFontName(c.name);
    EXPECT_EQ(c.points, n.points) << c.name;
    EXPECT_EQ(c.face, n.face) << c.name;
    EXPECT_EQ(c.bold, n.bold) << c.name;
    EXPECT_EQ(c.italic, n.italic) << c.name;
  }
}

}  // namespace
