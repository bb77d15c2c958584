/*
 * Checks the clock and sleep calls against the C library's local time and the steady clock.
 */
#include <gtest/gtest.h>

#include <time.h>

#include <chrono>

#include "os2.h"

namespace {

TEST(DosGetDateTime, GivesTheLocalTime)
{
  // Two readings bracket the call, so the test can tell how much time the call itself may have
  // taken.
  time_t before = time(nullptr);
  DATETIME dt{};
  ASSERT_EQ(NO_ERROR, DosGetDateTime(&dt));
  time_t after = time(nullptr);

  struct tm local;
  ASSERT_NE(nullptr, localtime_r(&before, &local));
  EXPECT_EQ(local.tm_year + 1900, dt.year);
  EXPECT_EQ(local.tm_mon + 1, dt.month);
  EXPECT_EQ(local.tm_mday, dt.day);
  EXPECT_EQ(local.tm_wday, dt.weekday);
  // tm_gmtoff counts seconds east of UTC, while the field counts minutes west: one hour east gives
  // 3600 and so -60.
  EXPECT_EQ(-local.tm_gmtoff / 60, dt.timezone);
  EXPECT_LT(dt.hundredths, 100);
  int seconds = dt.hours * 3600 + dt.minutes * 60 + dt.seconds;
  int expected = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  // A day may turn between the two readings; only then may they differ by more.
  if (after - before < 2 && seconds >= expected) {
    EXPECT_LE(seconds - expected, 2);
  }
  EXPECT_EQ(ERROR_INVALID_PARAMETER, DosGetDateTime(nullptr));
}

TEST(DosSleep, SleepsAtLeastTheTime)
{
  auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(NO_ERROR, DosSleep(100));
  auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  EXPECT_GE(elapsed.count(), 100);
  // The upper bound is loose so that a busy machine does not fail the test.
  EXPECT_LT(elapsed.count(), 2000);
  EXPECT_EQ(NO_ERROR, DosSleep(0));
}

}  // namespace
