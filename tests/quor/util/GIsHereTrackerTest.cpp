/*
 * Checks a scope guard that sets a referenced flag on construction and clears it on destruction,
 * also when an exception leaves the scope. It does not restore the earlier value.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "quor/util/GIsHereTracker.h"

namespace {

TEST(GIsHereTracker, RaisesTheFlagForItsScope)
{
  bool flag = false;
  {
    GIsHereTracker tracker(flag, true);
    EXPECT_TRUE(flag);
  }
  EXPECT_FALSE(flag);
}

TEST(GIsHereTracker, ClearsTheFlagWhateverItsValue)
{
  bool flag = true;
  {
    GIsHereTracker tracker(flag, false);
    EXPECT_FALSE(flag);
    // Set again by hand, so that the clearing seen below must come from the destructor.
    flag = true;
  }
  EXPECT_FALSE(flag);
}

TEST(GIsHereTracker, InnerTrackerClearsTheFlagAtItsEnd)
{
  bool flag = false;
  {
    GIsHereTracker outer(flag, true);
    {
      GIsHereTracker inner(flag, true);
    }
    // The flag is already down while the outer tracker still lives, so nested trackers on one flag
    // end its protection early.
    EXPECT_FALSE(flag);
  }
  EXPECT_FALSE(flag);
}

TEST(GIsHereTracker, ClearsTheFlagWhenAnExceptionLeavesTheScope)
{
  bool flag = false;
  try {
    GIsHereTracker tracker(flag, true);
    throw std::runtime_error("handler failed");
  } catch (const std::runtime_error&) {}
  EXPECT_FALSE(flag);
}

// A handler that guards itself returns at once when called again from inside.
TEST(GIsHereTracker, GuardsAHandlerAgainstReentrance)
{
  bool busy = false;
  int runs = 0;
  std::function<void(int)> handler = [&](int depth) {
    if (busy)
      return;
    GIsHereTracker tracker(busy, true);
    ++runs;
    if (depth < 3)
      handler(depth + 1);
  };
  handler(0);
  EXPECT_EQ(1, runs);
  EXPECT_FALSE(busy);
  handler(0);
  EXPECT_EQ(2, runs);
}

}  // namespace
