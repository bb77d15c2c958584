/*
 * Tests a push button in three ways: by painting it into a bitmap and reading the pels, by sending
 * it keys and clicks and recording the commands that arrive at its parent window, and by moving
 * the focus in a running dialog. In the first group make() builds the button, paint() draws it,
 * and pel(), boxOf() and inkOf() read the picture, so they need a paint() before them. Coordinates
 * count from the bottom, so a shift downwards shows as a smaller y.
 */
#include "quor/gui/GPushButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "quor/GProgram.h"
#include "quor/gui/GBitmap.h"
#include "quor/gui/GGraphics.h"
#include "quor/gui/GuiFixture.h"
#include "quor/gui/PelBox.h"
#include "quor/gui/GRadioButton.h"
#include "quor/gui/ResourceLoan.h"
#include "quor/gui/RunningDialog.h"
#include "quor/resource/GAbstractCommand.h"
#include "quor/sys/GSystem.h"

namespace {

// A top-level window that records the commands that climb up to it.
class CommandSink : public GWindow
{
public:
  // The command names in order of arrival. Tests clear the list between steps, so a comparison
  // with one name also proves that the command came just once.
  std::vector<std::string> executed;
  CommandSink() : GWindow("Sink", "", nullptr, nullptr, GWindowClass::GENERIC, WS_VISIBLE, OPT_NATIVE_Y) {}
  virtual bool executeAbstractCommand(GAbstractCommand* cmd) override
  {
    executed.push_back(cmd->getIDString().cstring());
    return true;
  }
};

// A button of 60 x 24 pixels, painted into a bitmap of the peer's size and
// read back in the system's bottom-up terms.
class GPushButtonTest : public guitest::GuiTest
{
protected:
  static constexpr int W = 60;
  static constexpr int H = 24;
  std::unique_ptr<CommandSink> sink;
  std::unique_ptr<GPushButton> button;
  std::unique_ptr<GGraphics> screen;
  std::unique_ptr<GBitmap> bitmap;
  std::unique_ptr<GGraphics> graphics;

  void SetUp() override
  {
    guitest::GuiTest::SetUp();
    sink = std::make_unique<CommandSink>();
    sink->setWindowSize(200, 100);
  }
  // Released from the user to the used: the graphics object draws on the bitmap and was made with
  // the handle of the screen graphics, and the button is a child of the sink. All of them must be
  // gone before the base class takes down its own environment.
  void TearDown() override
  {
    graphics.reset();
    bitmap.reset();
    screen.reset();
    button.reset();
    sink.reset();
    guitest::GuiTest::TearDown();
  }

  // Replaces the button of the previous call, so a reference returned earlier must not be used
  // after the next call. Note that the constructor takes noFocusPaint before the icon position and
  // noBold after it, unlike the parameters here.
  GPushButton& make(const GString& name, const GString& text, const GString& icon = GString::Empty,
                    GPushButton::IconPos pos = GPushButton::IP_LEFT, bool isDefault = false, bool noBold = false,
                    bool noFocusPaint = false, int width = W)
  {
    button.reset();
    button = std::make_unique<GPushButton>(name, "", sink.get(), WS_VISIBLE, 0, icon, isDefault, noFocusPaint, pos,
                                           noBold, false);
    button->setWindowBounds(10, 10, width, H);
    button->layout();
    button->setText(text);
    return *button;
  }

  // An icon of 6 x 6 pure red pels under that name.
  static void lendRedIcon(const char* name)
  {
    std::string script = std::string(name) + " = icon(width=6, height=6 pixels(";
    // The number of pels must match the size in the header, 6 x 6 = 36.
    for (int i = 0; i < 36; i++)
      script += "FF0000 ";
    script += "))";
    guitest::LendResources(script.c_str());
  }

  // Calls the button's paint method directly with the wanted state, so no mouse or key is needed
  // to show it pressed. Each call starts a new picture, so results of the previous one must be
  // read before.
  void paint(bool pressed)
  {
    // The old graphics object refers to the old bitmap and screen handle, so both go before the
    // screen graphics is replaced.
    graphics.reset();
    bitmap.reset();
    screen = std::make_unique<GGraphics>(button->getPeer());
    bitmap = std::make_unique<GBitmap>(*screen, W, H, 0);
    graphics = std::make_unique<GGraphics>(*bitmap, button->getPeer(), screen->getHandle());
    // A filler that differs from the colours the tests look for, so that a spot the button leaves
    // unpainted does not pass for face, ring or icon.
    graphics->drawFilledRectangle(0, 0, W, H, GColor(0x123456));
    button->paintButton(*graphics, pressed);
  }
  int pel(int x, int y) const
  {
    const POINTL pt = {x, y};
    return static_cast<int>(GpiQueryPel(graphics->getHandle(), &pt));
  }
  guitest::PelBox boxOf(int rgb) const
  {
    return guitest::PelBox::Of(W, H, rgb, [this](int x, int y) { return pel(x, y); });
  }
  // The ink inside the rings: pels that are neither the face nor the icon,
  // optionally only those brighter or darker than the face.
  enum Ink { ANY, BRIGHTER, DARKER };
  // Only the lowest byte of a pel is compared to tell brighter from darker, which is enough as
  // long as the face and the text are shades of grey.
  guitest::PelBox inkOf(Ink ink = ANY) const
  {
    const int face = button->getBackgroundColor().getValue() & 0xFF;
    return guitest::PelBox::Where(W, H, [&](int x, int y) {
      // Leaves out the four rings on each side: of 60 x 24 pels, columns 4 to 55 and rows 4 to 19
      // remain.
      if (x < 4 || y < 4 || x >= W - 4 || y >= H - 4)
        return false;
      const int p = pel(x, y);
      if (p == 0xFF0000 || p == button->getBackgroundColor().getValue())
        return false;
      return ink == ANY || (ink == BRIGHTER ? (p & 0xFF) > face : (p & 0xFF) < face);
    });
  }
};

TEST_F(GPushButtonTest, PreferredSizeFollowsTheTextInTheWindowFont)
{
  GPushButton& b = make("cmdOk", "OK");
  EXPECT_EQ(b.getHeightOfString("X") + 12, b.getPreferredHeight());
  EXPECT_EQ(b.getWidthOfString("OK") + 36, b.getPreferredWidth());
}

TEST_F(GPushButtonTest, TheRingsShowTheLookOfTheButton)
{
  const int bg = GSystem::GetSystemColor(GSystem::SCID_BUTTONMIDDLE).getValue();
  const int light = GSystem::GetSystemColor(GSystem::SCID_BUTTONLIGHT).getValue();
  const int dark = GSystem::GetSystemColor(GSystem::SCID_BUTTONDARK).getValue();
  // With equal colours the raised and the pressed look could not be told apart.
  ASSERT_NE(light, dark);
  // The four outermost columns on the left and on the right, halfway up.
  struct Case {
    const char* look;
    bool pressed, isDefault, noBold;
    // Both lists run from the outermost column inwards, so right[0] is column 59. The normal look
    // keeps the outermost ring in the face colour, the bold one turns the two outer rings black,
    // and without a bold border the rings move outwards by one and leave the face colour
    // innermost.
    std::vector<int> left, right;
  } cases[] = {
      {"normal", false, false, false, {bg, dark, light, light}, {bg, light, dark, dark}},
      {"pressed", true, false, false, {bg, dark, dark, dark}, {bg, light, light, light}},
      // No window has the focus, so the default button is the bold one.
      {"bold", false, true, false, {0, 0, light, light}, {0, 0, dark, dark}},
      {"no bold border", false, true, true, {dark, light, light, bg}, {light, dark, dark, bg}},
  };
  for (const Case& c : cases) {
    // The empty text keeps the row halfway up free of letters.
    make("cmdX", "", GString::Empty, GPushButton::IP_LEFT, c.isDefault, c.noBold);
    paint(c.pressed);
    std::vector<int> left, right;
    for (int i = 0; i < 4; i++) {
      left.push_back(pel(i, H / 2));
      right.push_back(pel(W - 1 - i, H / 2));
    }
    EXPECT_EQ(c.left, left) << c.look;
    EXPECT_EQ(c.right, right) << c.look;
    // The top edge takes the left colours, the bottom edge the right ones.
    EXPECT_EQ(c.left[1], pel(W / 2, H - 2)) << c.look;
    // Index 1 is the second pel from the edge: row 22 at the top and row 1 at the bottom.
    EXPECT_EQ(c.right[1], pel(W / 2, 1)) << c.look;
  }
}

TEST_F(GPushButtonTest, PressingMovesTheTextOnePixelRightAndDown)
{
  make("cmdX", "Hello");
  paint(false);
  const guitest::PelBox up = inkOf();
  paint(true);
  const guitest::PelBox down = inkOf();
  // A box without pels has no meaningful edges to compare.
  ASSERT_FALSE(up.empty());
  EXPECT_EQ(up.left + 1, down.left);
  EXPECT_EQ(up.right + 1, down.right);
  // Rows count from the bottom, so one pixel down is one less.
  EXPECT_EQ(up.bottom - 1, down.bottom);
  EXPECT_EQ(up.top - 1, down.top);
}

TEST_F(GPushButtonTest, ADisabledButtonEngravesItsText)
{
  GPushButton& b = make("cmdX", "Hello");
  b.setEnabled(false);
  paint(false);
  const guitest::PelBox white = inkOf(BRIGHTER);
  const guitest::PelBox gray = inkOf(DARKER);
  ASSERT_FALSE(white.empty());
  ASSERT_FALSE(gray.empty());
  // The white copy lies one pixel right of and below the grey one.
  EXPECT_EQ(gray.right + 1, white.right);
  EXPECT_EQ(gray.bottom - 1, white.bottom);
  // And a disabled button is never bold.
  EXPECT_FALSE(b.isBold());
}

TEST_F(GPushButtonTest, AnIconStandsAloneOrBesideTheText)
{
  lendRedIcon("T_PB_RED");
  const int red = 0xFF0000;
  {
    // Position 0 shows only the centred icon, even with a text.
    make("cmdX", "Hello", "T_PB_RED", GPushButton::IP_CENTER);
    paint(false);
    const guitest::PelBox icon = boxOf(red);
    // The centre of the area inside the rings less half the icon: 4 + 26 - 3 = 27 across, and 4 +
    // 8 - 3 = 9 up.
    EXPECT_EQ(4 + (W - 8) / 2 - 3, icon.left);
    EXPECT_EQ(4 + (H - 8) / 2 - 3, icon.bottom);
    // The red of the icon does not count as ink, so an empty box means that the text was not
    // drawn.
    EXPECT_TRUE(inkOf().empty());
  }
  {
    // An empty text does the same whatever the position.
    make("cmdX", "", "T_PB_RED", GPushButton::IP_RIGHT);
    paint(false);
    EXPECT_EQ(4 + (W - 8) / 2 - 3, boxOf(red).left);
  }
  {
    // Left of the text: icon and text make one block, 4 pixels apart.
    make("cmdX", "Hi", "T_PB_RED", GPushButton::IP_LEFT);
    paint(false);
    // The gap of 4 is counted with the text.
    const int tw = graphics->getWidthOfString("Hi") + 4;
    const guitest::PelBox icon = boxOf(red);
    // With a text 10 pels wide, tw is 14 and the icon starts at 26 - 10 = 16. Unlike for the
    // centred icon, the ring width of 4 is not added.
    EXPECT_EQ((W - 8) / 2 - (6 + tw) / 2, icon.left);
    const guitest::PelBox text = inkOf();
    ASSERT_FALSE(text.empty());
    EXPECT_GE(text.left, icon.right + 1 + 4);
    // Leaves up to 2 pels for the blank that a letter may have on its left side.
    EXPECT_LE(text.left, icon.right + 1 + 4 + 2);
  }
  {
    // An icon name without a resource paints as if there were none.
    make("cmdX", "Hi", "T_PB_NONE", GPushButton::IP_CENTER);
    paint(false);
    EXPECT_TRUE(boxOf(red).empty());
    // The text appears although the position asks for the icon alone, so a missing icon does not
    // leave the button blank.
    EXPECT_FALSE(inkOf().empty());
  }
}

TEST_F(GPushButtonTest, EnterAndTheHotKeyPostTheCommandUnlessDisabledOrUnnamed)
{
  GPushButton& b = make("cmdGo", "Go");
  b.doClick();
  EXPECT_TRUE(sink->executed.empty()) << "posted, not executed at once";
  pump();
  EXPECT_EQ(std::vector<std::string>{"cmdGo"}, sink->executed);

  sink->executed.clear();
  // The key is sent straight to the peer, so this step does not depend on the focus.
  const HWND peer = b.getPeer().getHWND();
  (void)WinSendMsg(peer, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY, 1, 0), MPFROM2SHORT(0, VK_NEWLINE));
  pump();
  EXPECT_EQ(std::vector<std::string>{"cmdGo"}, sink->executed);

  sink->executed.clear();
  // Both ways in, click and hot key, must check the enabled state, as neither passes through the
  // system button here.
  b.setEnabled(false);
  b.doClick();
  b.hotKeyAction();
  pump();
  EXPECT_TRUE(sink->executed.empty());

  // This destroys the button behind b, which must not be used from here on.
  GPushButton& unnamed = make("", "Go");
  unnamed.doClick();
  pump();
  EXPECT_TRUE(sink->executed.empty());
}

TEST_F(GPushButtonTest, AClickOfTheSystemButtonExecutesTheCurrentNameAtOnce)
{
  GPushButton& b = make("cmdGo", "Go");
  (void)WinSendMsg(b.getHWND(), WM_COMMAND, MPFROMSHORT(b.getPeer().getWindowID()), MPFROM2SHORT(CMDSRC_PUSHBUTTON, 0));
  // No messages are pumped before this check: unlike doClick, the system button's command is
  // executed within the send.
  EXPECT_EQ(std::vector<std::string>{"cmdGo"}, sink->executed);
  // Another ID is not the button's.
  sink->executed.clear();
  EXPECT_FALSE(b.onCommand(b.getPeer().getWindowID() + 1));
  EXPECT_TRUE(sink->executed.empty());
}

TEST_F(GPushButtonTest, TheFocusFrameLiesInsideThePeerByItsWidth)
{
  // The inset grows between a width of 20 and one of 21. At 20 the frame measures 14 x 18 (20 - 6,
  // 24 - 6), at 21 it measures 9 x 12 (21 - 12, 24 - 12).
  struct Case {
    int width;
    bool noFocusPaint;
    int inset;  // -1: no frame
  } cases[] = {{20, false, 3}, {21, false, 6}, {60, true, -1}};
  for (const Case& c : cases) {
    GPushButton& b = make("cmdX", "", GString::Empty, GPushButton::IP_LEFT, false, false, c.noFocusPaint, c.width);
    sink->setActive(true);
    b.grabFocus(true);
    pump();
    // Without the focus, a missing frame would say nothing about noFocusPaint.
    ASSERT_TRUE(b.containsFocusedWindow()) << c.width;
    (void)WinDestroyCursor(b.getPeer().getHWND());
    (void)WinSendMsg(b.getHWND(), GWindow::GM_CREATE_CARET, 0, 0);
    // The cursor was destroyed and GM_CREATE_CARET sent just before, so a cursor found now comes
    // from that message and is not left over from the focus change.
    CURSORINFO info = {};
    // The query covers the whole desktop, so the cursor counts only if it belongs to this button's
    // peer.
    const bool shown = WinQueryCursorInfo(HWND_DESKTOP, &info) && info.hwnd == b.getPeer().getHWND();
    if (c.inset < 0) {
      EXPECT_FALSE(shown) << c.width;
      continue;
    }
    ASSERT_TRUE(shown) << c.width;
    EXPECT_EQ(c.inset, info.x) << c.width;
    EXPECT_EQ(c.inset, info.y) << c.width;
    EXPECT_EQ(c.width - 2 * c.inset, info.cx) << c.width;
    EXPECT_EQ(H - 2 * c.inset, info.cy) << c.width;
    EXPECT_EQ(ULONG(CURSOR_FRAME | CURSOR_HALFTONE), info.fs & (CURSOR_FRAME | CURSOR_HALFTONE)) << c.width;
  }
}

}  // namespace

namespace {

class GPushButtonInDialogTest : public guitest::RunningDialogTest
{};

TEST_F(GPushButtonInDialogTest, TheBoldOutlineFollowsTheFocus)
{
  open({"pushbutton(id=A text=Alpha default)", "pushbutton(id=B text=Beta)", "radiobutton(id=R text=Radio)"});
  GPushButton& a = component<GPushButton>("A");
  GPushButton& b = component<GPushButton>("B");
  struct Step {
    const char* focus;
    // A focused push button takes the outline from the default button. With the focus on a radio
    // button, the outline returns to the default one.
    bool aBold, bBold;
  } steps[] = {{"B", false, true}, {"R", true, false}, {"A", true, false}};
  for (const Step& s : steps) {
    frame->getTopLevelPanel().getComponentByID(s.focus).grabFocus(true);
    pump();
    EXPECT_EQ(s.aBold, a.isBold()) << s.focus;
    EXPECT_EQ(s.bBold, b.isBold()) << s.focus;
  }
  // A disabled default button is never bold.
  component<GRadioButton>("R").grabFocus(true);
  // With the focus on the radio button A would be bold, so only the disabling can explain the
  // result below.
  a.setEnabled(false);
  EXPECT_FALSE(a.isBold());
}

}  // namespace
