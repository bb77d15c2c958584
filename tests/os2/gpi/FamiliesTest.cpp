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
