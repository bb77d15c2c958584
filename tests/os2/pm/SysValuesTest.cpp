/*
 * Checks the alarm sound and the settable system colours, both of them state shared by the whole
 * desktop. For the alarm, a display that records its bells takes the place of the current one, and
 * the old display is put back before the result is compared. For the colours, values are read,
 * changed in both table formats, attacked with bad tables that must change nothing, and finally
 * reset, so that later tests find the defaults again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../../../os2/display/headless/HeadlessDisplay.h"
#include "../../../os2/pm/input.h"
#include "support/PmFixture.h"

using namespace support;

namespace {

// A display with a bell of its own, as the X11 display has.
class BellDisplay : public os2::display::HeadlessDisplay
{
public:
  const char* name() const override { return "bell"; }
  void bell(int kind) override { bells.push_back(kind); }
  // The kinds rung so far, in order; a refused alarm must add nothing.
  std::vector<int> bells;
};

using SysValuesTest = PmTest;

TEST_F(SysValuesTest, AlarmRingsTheDisplaysBell)
{
  auto own = std::make_unique<BellDisplay>();
  // Ownership moves to the PM side in the next line, so this plain pointer is the only way left to
  // reach the recorder.
  BellDisplay* rec = own.get();
  std::unique_ptr<os2::display::Display> old = os2::pm::replaceDisplay(std::move(own));
  EXPECT_TRUE(WinAlarm(HWND_DESKTOP, WA_ERROR));
  EXPECT_TRUE(WinAlarm(HWND_DESKTOP, WA_WARNING));
  EXPECT_FALSE(WinAlarm(HWND_DESKTOP, WA_ERROR + 1));
  // Copied while the recorder is still installed: putting the old display back gives up the
  // recorder, and rec must not be used after that.
  std::vector<int> rung = rec->bells;
  (void)os2::pm::replaceDisplay(std::move(old));
  EXPECT_EQ(rung, (std::vector<int>{WA_ERROR, WA_WARNING}));
}

TEST_F(SysValuesTest, SetSysColorsChangesColoursUntilResetAndRefusesBadIndexesWhole)
{
  HWND top = make("Top", HWND_DESKTOP, WS_VISIBLE, 10, 10, 50, 50);
  // The colours before any change, to compare with after the reset.
  const LONG menu = WinQuerySysColor(HWND_DESKTOP, SYSCLR_MENU, 0);
  const LONG hilite = WinQuerySysColor(HWND_DESKTOP, SYSCLR_MENUHILITEBGND, 0);
  const LONG pairs[] = {SYSCLR_MENU, 0x123456, SYSCLR_MENUHILITEBGND, 0x123456};
  // The count is that of the table's entries, not of its pairs: two pairs of index and colour make
  // 4.
  ASSERT_TRUE(WinSetSysColors(HWND_DESKTOP, 0, LCOLF_INDRGB, 0, 4, pairs));
  EXPECT_EQ(0x123456, WinQuerySysColor(HWND_DESKTOP, SYSCLR_MENU, 0));
  EXPECT_EQ(0x123456, WinQuerySysColor(HWND_DESKTOP, SYSCLR_MENUHILITEBGND, 0));
  pump();
  std::vector<std::string> heard = taken();
  // A top-level window is told of the change; other messages may stand around it in the list.
  EXPECT_NE(std::find(heard.begin(), heard.end(), "Top:" + messageName(WM_SYSCOLORCHANGE)), heard.end());
  // Consecutive indexes count upwards: MENUHILITE is one above
  // MENUDISABLEDTEXT.
  const LONG two[] = {0x010101, 0x020202};
  ASSERT_TRUE(WinSetSysColors(HWND_DESKTOP, 0, LCOLF_CONSECRGB, SYSCLR_MENUDISABLEDTEXT, 2, two));
  EXPECT_EQ(0x010101, WinQuerySysColor(HWND_DESKTOP, SYSCLR_MENUDISABLEDTEXT, 0));
  EXPECT_EQ(0x020202, WinQuerySysColor(HWND_DESKTOP, SYSCLR_MENUHILITE, 0));
  // Each case is refused as a whole. The first one matters most: its pair for SYSCLR_MENU is valid
  // and comes before the bad index 5, so a call that applied entries as it read them would leave
  // the menu white.
  struct Bad {
    ULONG format;
    LONG first;
    std::vector<LONG> table;
  } bad[] = {
      {LCOLF_INDRGB, 0, {SYSCLR_MENU, 0xFFFFFF, 5, 0xFFFFFF}},     // an index that is no system colour
      {LCOLF_INDRGB, 0, {SYSCLR_MENU}},                            // half a pair
      {LCOLF_CONSECRGB, SYSCLR_HELPHILITE, {0xFFFFFF, 0xFFFFFF}},  // runs past the last colour
      {LCOLF_INDRGB, 0, {SYSCLR_MENU, 0x1000000}},                 // no RGB value
      {LCOLF_RGB, 0, {SYSCLR_MENU, 0xFFFFFF}},
  };
  for (const Bad& b : bad) {
    EXPECT_FALSE(WinSetSysColors(HWND_DESKTOP, 0, b.format, b.first, ULONG(b.table.size()), b.table.data()));
    EXPECT_EQ(PMERR_PARAMETER_OUT_OF_RANGE, ERRORIDERROR(WinGetLastError(hab)));
    EXPECT_EQ(0x123456, WinQuerySysColor(HWND_DESKTOP, SYSCLR_MENU, 0));
  }
  // LCOL_RESET works without a table, hence the count of 0 and the null pointer.
  ASSERT_TRUE(WinSetSysColors(HWND_DESKTOP, LCOL_RESET, LCOLF_INDRGB, 0, 0, nullptr));
  EXPECT_EQ(menu, WinQuerySysColor(HWND_DESKTOP, SYSCLR_MENU, 0));
  EXPECT_EQ(hilite, WinQuerySysColor(HWND_DESKTOP, SYSCLR_MENUHILITEBGND, 0));
  (void)WinDestroyWindow(top);
}

}  // namespace
