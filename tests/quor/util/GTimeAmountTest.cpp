/*
 * Checks that a time amount starts at zero, adds its units up to milliseconds and prints them as
 * one duration through the shared locale data.
 */
#include "quor/util/GTimeAmount.h"

#include <gtest/gtest.h>

#include "ProfileFixture.h"
#include "quor/util/GLocaleData.h"

namespace {

class GTimeAmountTest : public ProfileFixture
{};

}  // namespace

TEST_F(GTimeAmountTest, StartsClearedAndPrintsTheWholeDuration)
{
  GLocaleData defaults;
  GLocaleData::SetShared(&defaults);
  GTimeAmount uptime;
  EXPECT_EQ(0ULL, uptime.getTotalMillis());
  EXPECT_STREQ("00:00:00.000", uptime.toString().cstring());
  uptime.days = 2;
  uptime.hours = 3;
  uptime.minutes = 4;
  uptime.seconds = 5;
  uptime.millis = 60;
  EXPECT_EQ(2ULL * 86400000ULL + 3ULL * 3600000ULL + 4ULL * 60000ULL + 5060ULL, uptime.getTotalMillis());
  // Days go into the hours: 2 * 24 + 3 = 51.
  EXPECT_STREQ("51:04:05.060", uptime.toString().cstring());
  // Reset before defaults goes out of scope, or the shared pointer would dangle.
  GLocaleData::SetShared(nullptr);
}
