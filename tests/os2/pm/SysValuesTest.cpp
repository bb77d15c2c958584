#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../../../os2/display/headless/HeadlessDisplay.h"
#include "../../../os2/pm/input.h"
#include "support/PmFixture.h"

using namespace pmtest;

namespace {

// A display with a bell of its own, as the X11 display has.
class BellDisplay : public os2::display::HeadlessDisplay
{
public:
  const char* name() const override { return "bell"; }
  void bell(int kind) override { bells.push_back(kind); }
  std::vector<int> bells;
};

using SysValuesTest = PmTest;

TEST_F(SysValuesTest, AlarmRingsTheDisplaysBell)
{
  auto own = std::make_unique<BellDisplay>();
  BellDisplay* rec = own.get();
  std::unique_ptr<os2::display::Display> old = os2::pm::replaceDisplay(std::move(own));
  EXPECT_TRUE(WinAlarm(HWND_DESKTOP, WA_ERROR));
  EXPECT_TRUE(WinAlarm(HWND_DESKTOP, WA_WARNING));
  EXPECT_FALSE(WinAlarm(HWND_DESKTOP, WA_ERROR + 1));
  std::vector<int> rung = rec->bells;
  (void)os2::pm::replaceDisplay(std::move(old));
  EXPECT_EQ(rung, (std::vector<int>{WA_ERROR, WA_WARNING}));
}

}  // namespace
