// The panel's searches as a user types them on an X server, in a directory
// of 1,000 files: a letter with Alt opens the dynamic search and the cursor
// jumps to the first match, as the settings written at F10 and the cursor
// bar on the screen show.

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "VornX11Support.h"
#include "vorn/panel/VornFilePanelColorOptions.h"
#include "vorn/panel/VornFilePanelViewOptions.h"

namespace {

using namespace vornx11;

class VornX11SearchTest : public ManyFiles
{
protected:
  static constexpr int Wide = VornFilePanelViewOptions::VIEWMODE_WIDE;

  // The cursor bar in the left panel after the keys.
  ColorRun cursorBar(const std::vector<const char*>& keys, std::string& name)
  {
    VornFilePanelColorOptions colors;
    colors.setDefaults();
    const uint32_t bar = uint32_t(colors.itemSelectedBckActive.getRGB());
    ColorRun run;
    name = ManyFiles::run(Wide, keys, [&](::Display* d, Window w) {
      LookUntil(d, w, [&](XImage* img) {
        // A column through the left panel's names, clear of its border.
        run = FirstRun(img, img->width / 4, bar);
        return run.height > 0;
      });
    });
    return run;
  }
};

TEST_F(VornX11SearchTest, AltStartsTheSearchAndTheCursorJumpsToTheFirstMatch)
{
  struct Case {
    std::vector<const char*> keys;
    int expected;
  };
  const Case cases[] = {
      // Once open, the entry takes plain keys as well as keys with Alt.
      {{"alt+f", "0", "5"}, 501},
      {{"alt+f", "alt+0", "alt+9", "alt+9", "alt+9"}, 1000},
      // A character that matches nothing leaves the cursor on the last match.
      {{"alt+f", "0", "5", "x"}, 501},
      {{"alt+f", "0", "0", "1", "ctrl+Down"}, 12},
      // Esc closes the search; Down then moves from the item found.
      {{"alt+f", "0", "0", "2", "Escape", "Down"}, 22},
  };
  for (const Case& c : cases) {
    std::string keys;
    for (const char* k : c.keys)
      keys += std::string(" ") + k;
    EXPECT_EQ(item(c.expected), ManyFiles::run(Wide, c.keys)) << keys;
  }
}

TEST_F(VornX11SearchTest, TheCursorBarShowsOnTheRowOfTheMatch)
{
  std::string first, found;
  const ColorRun bar1 = cursorBar({"Down"}, first);
  ASSERT_EQ(item(1), first);
  ASSERT_GT(bar1.height, 4) << "no cursor bar on item 1";
  // "f0003" is item 4, on the first page.
  const ColorRun bar4 = cursorBar({"alt+f", "0", "0", "0", "3"}, found);
  ASSERT_EQ(item(4), found);
  ASSERT_GT(bar4.height, 4) << "no cursor bar after the search";
  // The bar fills its item inside a one-pixel frame.
  const int itemHeight = bar1.height + 2;
  EXPECT_EQ(bar1.height, bar4.height);
  EXPECT_EQ(bar1.y + 3 * itemHeight, bar4.y);
}

}  // namespace
