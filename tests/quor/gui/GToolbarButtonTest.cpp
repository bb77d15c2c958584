/*
 * Runs toolbar buttons in a real window and checks their clicks, their size and drawing, and the
 * tooltip and hint that follow the mouse. The fixture supplies a top window, which records
 * commands and hints, and a bar that add() fills with buttons. Mouse steps are sent to a button,
 * and the results are read from the recorded lists, from presented pels and from the tooltip,
 * whose single window and current owner are shared by the buttons. Coordinates count from the
 * lower left corner.
 */
#include "quor/gui/GToolbarButton.h"

#include <gtest/gtest.h>

#include <string>

#include "quor/gui/GFrameWindow.h"
#include "quor/gui/GIcon.h"
#include "quor/gui/ResourceLoan.h"
#include "quor/gui/ToolbarFixture.h"
#include "quor/sys/GSystem.h"

namespace {

// An 8 x 8 red square, and the texts and keys of two commands.
std::string Script()
{
  std::string red;
  for (int i = 0; i < 64; i++)
    red += " FF0000";
  // tbbCopy has a key and a hint while tbbMove has neither, so the tests can tell a tooltip with a
  // key from one without.
  return "TBB_RED = icon(width=8 height=8 pixels(" + red +
         "))\n"
         "tbbCopy = text(\"Copy\" hint=\"Copy the file\")\n"
         "tbbMove = text(\"Move\")\n"
         "TbbKeys = acceltable(tbbCopy(key=C control))\n";
}

class GToolbarButtonTest : public guitest::ToolbarTest
{
protected:
  void SetUp() override
  {
    ToolbarTest::SetUp();
    // The resources are lent before the window opens and before the key table is set by its name,
    // which is defined in them.
    guitest::LendResources(Script().c_str());
    open();
    top->setAccelTable("TbbKeys");
  }
  void TearDown() override
  {
    // The bar goes first, while the window it stands in still exists.
    bar.reset();
    ToolbarTest::TearDown();
  }

  GToolbarButton& add(const char* id, const char* text, const char* icon = "",
                      GToolbarButton::ICONPOS pos = GToolbarButton::IP_CENTER)
  {
    // The command ID also serves as the button's name. With true the bar takes over the button, so
    // the reference returned is good only as long as the bar lives.
    GToolbarButton* b = new GToolbarButton(id, GString::Empty, *bar, id, text, icon, GString::Empty, pos);
    (void)bar->addButton(b, true);
    bar->layout();
    pump();
    return *b;
  }

  LONG pel(const GWindow& w, int x, int y) const { return LxQueryPresentedPel(w.getHWND(), x, y); }
  // How many pels of the window's inner part show the colour, or a colour
  // that the test accepts.
  template <class Pred>
  int countIf(const GWindow& w, Pred accept) const
  {
    // Two pels are left out on each side, because the border there is drawn in black and white and
    // would be counted as label or icon.
    const GDimension size = w.getWindowSize();
    int n = 0;
    for (int y = 2; y < size.height - 2; y++)
      for (int x = 2; x < size.width - 2; x++)
        n += accept(pel(w, x, y)) ? 1 : 0;
    return n;
  }
  int count(const GWindow& w, LONG color) const
  {
    return countIf(w, [color](LONG p) { return p == color; });
  }
};

TEST_F(GToolbarButtonTest, AClickRunsTheCommandOnlyWhenPressAndReleaseMeetOnTheButton)
{
  GToolbarButton& b = add("tbbCopy", "Copy");
  GToolbarButton& other = add("tbbMove", "Move");
  const int w = b.getWindowSize().width, h = b.getWindowSize().height;
  struct Step {
    char what;  // p(ress), m(ove), r(elease)
    int x, y;
    bool pressedAfter;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    size_t commands;
  } cases[] = {
      {"press and release on it", {{'p', 3, 3, true}, {'r', 3, 3, false}}, 1},
      {"dragged off before the release", {{'p', 3, 3, true}, {'m', w + 30, 3, false}, {'r', w + 30, 3, false}}, 0},
      {"dragged off and back", {{'p', 3, 3, true}, {'m', 3, h + 40, false}, {'m', 4, 4, true}, {'r', 4, 4, false}}, 1},
  };
  for (const Case& c : cases) {
    top->commands.clear();
    for (const Step& s : c.steps) {
      if (s.what == 'p') {
        enter(b, s.x, s.y);
        press(b, s.x, s.y);
      } else if (s.what == 'm')
        moveTo(b, s.x, s.y);
      else
        release(b, s.x, s.y);
      EXPECT_EQ(s.pressedAfter, b.isPressed()) << c.name << ", step " << s.what << " " << s.x << "," << s.y;
    }
    // Messages still in the queue are handled before the commands are counted.
    pump();
    EXPECT_EQ(c.commands, top->commands.size()) << c.name;
    if (!top->commands.empty()) {
      EXPECT_EQ("tbbCopy", top->commands[0]) << c.name;
    }
    EXPECT_FALSE(b.isMouseDown()) << c.name;
    // The mouse is moved to the other button, so that the next case enters this one afresh.
    enter(other, 3, 3);
  }
}

TEST_F(GToolbarButtonTest, ADisabledButtonIgnoresPressesAndEngravesItsLabel)
{
  GToolbarButton& b = add("tbbCopy", "Copy");
  b.setEnabled(false);
  pump();
  // Given to its handler directly too, since the system gives a disabled
  // window no input at all.
  (void)WinSendMsg(b.getHWND(), WM_BUTTON1DOWN, MPFROM2SHORT(3, 3), 0);
  EXPECT_FALSE(b.isPressed());
  EXPECT_FALSE(b.isMouseCaptured());
  (void)WinSendMsg(b.getHWND(), WM_BUTTON1UP, MPFROM2SHORT(3, 3), 0);
  pump();
  EXPECT_TRUE(top->commands.empty());
  // Glyph edges blend with the background, so the white copy shows as pels
  // lighter than the background in every channel.
  const LONG back = bar->getBackgroundColor().getRGB();
  // Each of the three colour channels must be brighter than the background's; a pel that is
  // brighter in one channel but equal in another does not count.
  auto lighter = [back](LONG p) {
    for (int shift : {0, 8, 16})
      if (((p >> shift) & 0xFF) <= ((back >> shift) & 0xFF))
        return false;
    return true;
  };
  EXPECT_GT(countIf(b, lighter), 0);
  EXPECT_GT(count(b, 0x7F7F7F), 0);
  // The normal label colour must be gone: a disabled label consists of a grey copy and a white
  // one.
  EXPECT_EQ(0, count(b, 0x000000));
  // Its icon shows in the grayed form.
  GToolbarButton& withIcon = add("tbbMove", "Move", "TBB_RED", GToolbarButton::IP_LEFT);
  withIcon.setEnabled(false);
  pump();
  EXPECT_EQ(0, count(withIcon, 0xFF0000));
  // At least the 8 x 8 = 64 pels of the icon must have the grey that its red turns into.
  EXPECT_LE(64, count(withIcon, GIcon::GrayOf(0xFF0000)));
}

TEST_F(GToolbarButtonTest, TheIconPositionDecidesTheSizeAndWhatShows)
{
  const int iconSide = 8;
  GToolbarButton& plain = add("tbbCopy", "Copy");
  const int textWidth = plain.getWidthOfString("Copy");
  const int xHeight = plain.getHeightOfString("X");
  struct Case {
    GToolbarButton::ICONPOS pos;
    const char* icon;
    int width, height;
  } cases[] = {
      {GToolbarButton::IP_CENTER, "", textWidth + 8, xHeight + 8},
      {GToolbarButton::IP_CENTER, "TBB_RED", iconSide + 8, iconSide + 8},
      {GToolbarButton::IP_BOTTOM, "TBB_RED", iconSide + 8, iconSide + xHeight + 8},
      {GToolbarButton::IP_TOP, "TBB_RED", iconSide + 8, iconSide + xHeight + 8},
      {GToolbarButton::IP_LEFT, "TBB_RED", iconSide + textWidth + 4 + 8, iconSide + 8},
      {GToolbarButton::IP_RIGHT, "TBB_RED", iconSide + textWidth + 4 + 8, iconSide + 8},
  };
  for (const Case& c : cases) {
    // Built only to be measured: it is not added to the bar and goes away at the end of each
    // round.
    GToolbarButton b("B", GString::Empty, *bar, "tbbCopy", "Copy", c.icon, GString::Empty, c.pos);
    EXPECT_EQ(c.width, b.getPreferredWidth()) << int(c.pos) << c.icon;
    EXPECT_EQ(c.height, b.getPreferredHeight()) << int(c.pos) << c.icon;
  }
  // Icon alone: its pels and none of the label, but the tooltip keeps it.
  GToolbarButton& iconOnly = add("tbbMove", "Move", "TBB_RED");
  // The 40 extra pels would give the label room to show, so finding no black pel means that it is
  // not drawn, rather than cut off.
  iconOnly.setWindowSize(iconOnly.getPreferredWidth() + 40, iconOnly.getPreferredHeight());
  pump();
  EXPECT_EQ(64, count(iconOnly, 0xFF0000));
  EXPECT_EQ(0, count(iconOnly, 0x000000));
  EXPECT_EQ("Move", std::string(iconOnly.getTooltipText().cstring()));
}

TEST_F(GToolbarButtonTest, TheTooltipShowsTheKeyAndTheLabelOrTheCommandsText)
{
  struct Case {
    const char* id;
    const char* text;
    const char* tooltip;
  } cases[] = {
      {"tbbCopy", "Copy", "Ctrl+C: Copy"},
      {"tbbCopy", "", "Ctrl+C: Copy"},
      {"tbbMove", "", "Move"},
      {"tbbMove", "Other", "Other"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    GToolbarButton b("B", GString::Empty, *bar, c.id, c.text, GString::Empty, GString::Empty);
    EXPECT_EQ(c.tooltip, std::string(b.getTooltipText().cstring())) << c.id << "/" << c.text;
  }
  // The shown tooltip and the hint follow the mouse.
  GToolbarButton& copy = add("tbbCopy", "");
  GToolbarButton& empty = add("", "");
  enter(copy, 2, 2);
  EXPECT_EQ("Ctrl+C: Copy", tooltipText());
  EXPECT_EQ(&copy, GTooltip::GetOwner());
  ASSERT_FALSE(top->hints.empty());
  EXPECT_EQ("tbbCopy", top->hints.back());
  // Leaving a button hides its tooltip and clears the hint; a button without
  // label and command opens none.
  enter(empty, 2, 2);
  EXPECT_EQ("", tooltipText());
  EXPECT_EQ(nullptr, GTooltip::GetOwner());
  EXPECT_EQ("", top->hints.back());
  // The mouse is captured even where no tooltip opens, since the button must still notice when the
  // mouse leaves it.
  EXPECT_TRUE(empty.isMouseCaptured());
}

TEST_F(GToolbarButtonTest, AShowingTooltipWhoseTextGoesEmptySaysSo)
{
  GToolbarButton& b = add("", "Label");
  enter(b, 2, 2);
  ASSERT_EQ("Label", tooltipText());
  b.setText("");
  // The refresh reaches the button through the tooltip's owner. An empty text shows as "---" here,
  // and the tooltip stays open with the same owner.
  GToolbarButton::UpdateActiveTooltip();
  EXPECT_EQ("---", tooltipText());
  EXPECT_EQ(&b, GTooltip::GetOwner());
}

TEST_F(GToolbarButtonTest, TheTooltipOpensOnTheSideOfTheBarThatHasRoom)
{
  const int screenHeight = GSystem::GetScreenSize().height;
  struct Case {
    const char* name;
    int topY;
    bool below;
    bool expectBelow;
  } cases[] = {
      {"below, with room", 300, true, true},
      {"below, bar at the bottom of the screen", -BarY, true, false},
      {"above, with room", 300, false, false},
      {"above, bar at the top of the screen", screenHeight - 50, false, true},
  };
  for (const Case& c : cases) {
    // The bar is released before its window, as in TearDown. The new window has no key table yet,
    // so it is set again, or the tooltip would lack its "Ctrl+C: ".
    bar.reset();
    top.reset();
    open(100, c.topY);
    top->setAccelTable("TbbKeys");
    GToolbarButton& b = add("tbbCopy", "Copy");
    bar->setTooltipBelow(c.below);
    enter(b, 2, 2);
    GWindow* tip = GTooltip::GetWindow();
    ASSERT_NE(nullptr, tip) << c.name;
    ASSERT_TRUE(tip->isVisible()) << c.name;
    const GPoint at = tip->getWindowPosOnScreen();
    const GPoint barAt = bar->getWindowPosOnScreen();
    const GDimension size = tip->getWindowSize();
    EXPECT_EQ(b.getWindowPosOnScreen().x, at.x) << c.name;
    EXPECT_EQ(tip->getWidthOfString("Ctrl+C: Copy") + 15, size.width) << c.name;
    EXPECT_EQ(tip->getHeightOfString("Ctrl+C: Copy") + 4, size.height) << c.name;
    // y is the tooltip's lower edge. For a bar at 300 that is 40 high and a tooltip of 20, below
    // means 300 - 20 - 2 = 278, which leaves a gap of 2, and above means 340, right on the bar's
    // upper edge.
    const int expected = c.expectBelow ? barAt.y - size.height - 2 : barAt.y + bar->getWindowSize().height;
    EXPECT_EQ(expected, at.y) << c.name;
  }
}

TEST_F(GToolbarButtonTest, FlatButtonsShowABorderOnlyUnderTheMouseRaisedOnesAlways)
{
  GToolbarButton& a = add("tbbCopy", "Copy");
  GToolbarButton& b = add("tbbMove", "Move");
  const LONG back = bar->getBackgroundColor().getRGB();
  // The outer frame's upper-left corner is white where a border shows.
  const int hA = a.getWindowSize().height, hB = b.getWindowSize().height;
  // y counts upwards, so height - 1 is the top row.
  EXPECT_EQ(back, pel(a, 0, hA - 1));
  EXPECT_EQ(back, pel(b, 0, hB - 1));
  enter(a, 3, 3);
  EXPECT_EQ(0xFFFFFF, pel(a, 0, hA - 1));
  EXPECT_EQ(back, pel(b, 0, hB - 1));
  enter(b, 3, 3);
  EXPECT_EQ(back, pel(a, 0, hA - 1));
  EXPECT_EQ(0xFFFFFF, pel(b, 0, hB - 1));
  // Raised buttons keep their border wherever the mouse is, so both corners must now be white.
  bar->setFlatButtons(false);
  enter(b, 3, 45);
  EXPECT_EQ(0xFFFFFF, pel(a, 0, hA - 1));
  EXPECT_EQ(0xFFFFFF, pel(b, 0, hB - 1));
  // Pressed, the frame turns: black above and at the left.
  enter(a, 3, 3);
  press(a, 3, 3);
  EXPECT_EQ(0x000000, pel(a, 0, hA - 1));
  release(a, 3, 3);
}

TEST_F(GToolbarButtonTest, RepeatedMovesToOnePositionDoNothing)
{
  GToolbarButton& b = add("tbbCopy", "Copy");
  enter(b, 3, 4);
  ASSERT_EQ("Ctrl+C: Copy", tooltipText());
  // The tooltip is hidden by hand, so that a move which is taken as new would show by opening it
  // again. The first move below must change nothing, the second must bring it back.
  GTooltip::Hide();
  const size_t hints = top->hints.size();
  (void)WinSendMsg(b.getHWND(), WM_MOUSEMOVE, MPFROM2SHORT(4, 4), 0);
  EXPECT_EQ("", tooltipText());
  EXPECT_EQ(hints, top->hints.size());
  (void)WinSendMsg(b.getHWND(), WM_MOUSEMOVE, MPFROM2SHORT(5, 4), 0);
  EXPECT_EQ("Ctrl+C: Copy", tooltipText());
}

TEST_F(GToolbarButtonTest, TheTooltipCanBeSwitchedOffAndRefreshedForItsButton)
{
  GToolbarButton& b = add("tbbCopy", "Copy");
  bar->setShowTooltip(false);
  enter(b, 4, 4);
  EXPECT_EQ("", tooltipText());
  // The switch affects the tooltip alone; the hint is still sent to the window.
  EXPECT_EQ("tbbCopy", top->hints.back());
  // The mouse goes elsewhere first, because a repeated move to the same position would be ignored.
  enter(b, 4, 45);
  bar->setShowTooltip(true);
  enter(b, 4, 4);
  ASSERT_EQ("Ctrl+C: Copy", tooltipText());
  b.setText("Duplicate");
  GToolbarButton::UpdateActiveTooltip();
  EXPECT_EQ("Ctrl+C: Duplicate", tooltipText());
  // The new label changes the tooltip, but the hint is the command ID and stays the same.
  EXPECT_EQ("tbbCopy", top->hints.back());
}

TEST_F(GToolbarButtonTest, ADestroyedButtonOrBarLetsGoOfTheTooltip)
{
  GToolbarButton* b = new GToolbarButton("Gone", GString::Empty, *bar, "tbbCopy", "Copy", "", GString::Empty);
  (void)bar->addButton(b, false);
  bar->layout();
  pump();
  enter(*b, 4, 4);
  ASSERT_EQ(b, GTooltip::GetOwner());
  const int elements = bar->getElementCount();
  delete b;
  EXPECT_EQ(elements - 1, bar->getElementCount());
  EXPECT_EQ(nullptr, GTooltip::GetOwner());
  EXPECT_EQ("", tooltipText());
  GTooltip::Hide();
  // The window lives on without the bar that owned it, and serves the next.
  GToolbarButton& c = add("tbbMove", "Move");
  enter(c, 4, 4);
  ASSERT_EQ("Move", tooltipText());
  // This also deletes the button c, which the bar owns, so c must not be used afterwards. The
  // tooltip window stays but must have no owner window left.
  bar.reset();
  EXPECT_EQ(nullptr, GTooltip::GetOwner());
  ASSERT_NE(nullptr, GTooltip::GetWindow());
  EXPECT_EQ(nullptr, GTooltip::GetWindow()->getOwnerWindow());
  GTooltip::Hide();
}

}  // namespace

namespace {

TEST_F(GToolbarButtonTest, AButtonNeverReleasesACaptureThatAnotherWindowTook)
{
  GToolbarButton& b = add("tbbCopy", "Copy");
  enter(b, 3, 3);
  ASSERT_EQ(b.getHWND(), WinQueryCapture(HWND_DESKTOP));
  // A menu, say, takes the mouse while the button still counts it as held,
  // and a command hides the tooltip.
  GWindow menu("Grabber", GString::Empty, top.get());
  ASSERT_TRUE(WinSetCapture(HWND_DESKTOP, menu.getHWND()));
  // Hiding the tooltip normally goes along with giving up the mouse, but the capture now belongs
  // to the menu and must stay there.
  GTooltip::Hide();
  EXPECT_EQ(menu.getHWND(), WinQueryCapture(HWND_DESKTOP));
  // Either return value is accepted, but after true the capture must still be the menu's.
  EXPECT_FALSE(b.dismissMouseCapture() && WinQueryCapture(HWND_DESKTOP) != menu.getHWND());
  ASSERT_TRUE(WinSetCapture(HWND_DESKTOP, NULLHANDLE));
  // Back over the button, it holds the mouse again and shows its tooltip.
  (void)WinSendMsg(b.getHWND(), WM_MOUSEMOVE, MPFROM2SHORT(4, 4), 0);
  EXPECT_EQ(b.getHWND(), WinQueryCapture(HWND_DESKTOP));
  EXPECT_EQ("Ctrl+C: Copy", tooltipText());
}

}  // namespace

namespace {

// Records the command IDs whose hints the frame is asked to show, so that a test can count the
// requests and compare them.
class HintFrame : public GFrameWindow
{
public:
  std::vector<std::string> hints;
  HintFrame() : GFrameWindow("HintFrame", "Hints") {}
  virtual void updateHintString(const GString& commandID) override { hints.push_back(commandID.cstring()); }
};

TEST_F(GToolbarButtonTest, RefreshingTheTooltipShowsTheHintInTheFrameOfTheBar)
{
  HintFrame frame;
  frame.setWindowBounds(100, 100, 300, 200);
  // The bar is declared after its frame and is therefore destroyed before it.
  GToolbar frameBar("FrameBar", GString::Empty, frame, GString::Empty);
  frameBar.setWindowBounds(0, 0, 300, 40);
  GToolbarButton* b = frameBar.addButton(
      new GToolbarButton("B", GString::Empty, frameBar, "tbbMove", "Move", GString::Empty, GString::Empty), true);
  frameBar.layout();
  b->showTooltip(true);
  ASSERT_EQ(b, GTooltip::GetOwner());
  // Opening the tooltip may already have sent a hint. With the list cleared, the single entry
  // expected below can only come from the refresh.
  frame.hints.clear();
  GToolbarButton::UpdateActiveTooltip();
  EXPECT_EQ("Move", tooltipText());
  ASSERT_EQ(1u, frame.hints.size());
  EXPECT_EQ("tbbMove", frame.hints[0]);
  GTooltip::Hide();
}

}  // namespace
