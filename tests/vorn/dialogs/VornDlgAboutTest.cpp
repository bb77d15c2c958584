// The about box's version and notice lines.

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "vorn/dialogs/VornDlgAbout.h"

namespace {

TEST(VornDlgAboutTest, BuildDateHasAThreeLetterMonthAndABlankPaddedDay)
{
  std::string date = VornDlgAbout::GetBuildDate().cstring();
  EXPECT_TRUE(std::regex_match(date, std::regex("(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 123][0-9] "
                                                "[0-9]{4}")))
      << date;
}

}  // namespace
