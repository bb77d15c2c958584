/*
 * Checks the frame window against the window system beneath it, in its two forms: a client wrapped
 * in a separate system frame, or, as a dialog, a window that is itself the system frame. Many
 * checks ask the system directly for positions, highlight or window handles instead of trusting
 * the frame's own answers. Positions, fonts and colours travel through the program's ini
 * properties: a test puts an entry there, lets the frame read it, and compares what is shown or
 * written back. Tests of activation and closing use a frame that records which handlers ran.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "quor/GProgram.h"
#include "quor/gui/GFrameWindow.h"
#include "quor/gui/GFramePlacement.h"
#include "quor/gui/GuiFixture.h"
#include "quor/util/GSectionBag.h"

namespace {

// Records the activation handlers the frame runs.
class RecordingFrame : public GFrameWindow
{
public:
  // Handler names in the order of their calls. The activation handlers record first and then go on
  // to the base class, so the frame behaves as usual.
  std::vector<std::string> calls;
  explicit RecordingFrame(const char* name, bool isDialog = false) : GFrameWindow(name, name, nullptr, 0, 0, isDialog)
  {}

protected:
  virtual bool onActivate() override
  {
    calls.push_back("activate");
    return GFrameWindow::onActivate();
  }
  virtual bool onDeactivate() override
  {
    calls.push_back("deactivate");
    return GFrameWindow::onDeactivate();
  }
  virtual bool onClose() override
  {
    // The base class is not called, so the close ends here and the window is still there for the
    // test to look at.
    calls.push_back("close");
    return true;
  }
};

class GFrameWindowTest : public guitest::GuiTest
{
protected:
  GSectionBag& ini() { return GProgram::GetProgram().getIniProperties(); }
  // Gives the place of the system frame, not of the client inside it. The structure starts zeroed,
  // so a failed query yields zeros and not random values.
  static SWP framePos(const GFrameWindow& f)
  {
    SWP swp{};
    (void)WinQueryWindowPos(f.getFrameHandle(), &swp);
    return swp;
  }
  static bool titleHilited(const GFrameWindow& f)
  {
    return WinSendMsg(WinWindowFromID(f.getFrameHandle(), FID_TITLEBAR), TBM_QUERYHILITE, 0, 0) != 0;
  }
};

TEST_F(GFrameWindowTest, TheNormalWayWrapsTheSystemFrameAroundThisClient)
{
  GFrameWindow frame("Main", "Tarvo");
  ASSERT_NE(NULLHANDLE, frame.getFrameHandle());
  // The frame object's own handle is the client, while getFrameHandle gives the window around it;
  // the two must not be mixed up in calls to the system.
  EXPECT_EQ(frame.getHWND(), WinWindowFromID(frame.getFrameHandle(), FID_CLIENT));
  EXPECT_EQ(&frame, GWindow::GetWindowFromHWND(frame.getHWND()));
  EXPECT_EQ(GString("Frame"), frame.getFrameWindow().getName());
  EXPECT_EQ(frame.getFrameHandle(), frame.getFrameWindow().getHWND());
  ASSERT_NE(nullptr, frame.getTitlebar());
  EXPECT_EQ(GString("TitleBar"), frame.getTitlebar()->getName());
  // Hidden until shown, and shown through the system frame.
  EXPECT_FALSE(frame.isVisible());
  EXPECT_EQ(GString("Tarvo"), frame.getText());
  frame.setVisible(true);
  EXPECT_TRUE(WinIsWindowVisible(frame.getFrameHandle()));
  frame.setText("Other");
  char title[32] = {};
  (void)WinQueryWindowText(frame.getTitlebar()->getHWND(), sizeof title, title);
  // The text is read from the title bar control itself, so this shows that it got there and was
  // not just remembered by the frame.
  EXPECT_STREQ("Other", title);
  EXPECT_EQ(GString("Other"), frame.getText());
  // Geometry goes to the system frame.
  frame.setWindowBounds(30, 40, 500, 400);
  SWP swp = framePos(frame);
  EXPECT_EQ(30, swp.x);
  EXPECT_EQ(40, swp.y);
  EXPECT_EQ(500, swp.cx);
  EXPECT_EQ(400, swp.cy);
}

TEST_F(GFrameWindowTest, TheDialogWayMakesThisWindowTheSystemFrame)
{
  GFrameWindow frame("Dlg", "", nullptr, 0, 0, true);
  ASSERT_NE(NULLHANDLE, frame.getHWND());
  // Here both handles are the same window, and getFrameWindow returns the object itself, so code
  // for both forms must not expect a separate wrapper.
  EXPECT_EQ(frame.getHWND(), frame.getFrameHandle());
  EXPECT_EQ(&frame, &frame.getFrameWindow());
  EXPECT_NE(NULLHANDLE, WinWindowFromID(frame.getHWND(), FID_TITLEBAR));
  EXPECT_NE(NULLHANDLE, WinWindowFromID(frame.getHWND(), FID_SYSMENU));
  EXPECT_EQ(NULLHANDLE, WinWindowFromID(frame.getHWND(), FID_MINMAX));
  EXPECT_EQ(&frame, GWindow::GetWindowFromHWND(frame.getHWND()));
  // A second frame uses the same template.
  GFrameWindow second("Dlg2", "", nullptr, 0, 0, true);
  EXPECT_NE(NULLHANDLE, second.getHWND());
}

TEST_F(GFrameWindowTest, DestructionTakesTheSystemFrameCleanly)
{
  for (bool isDialog : {false, true}) {
    auto frame = std::make_unique<GFrameWindow>("Main", "Tarvo", nullptr, 0, 0, isDialog);
    // The handles are kept because they cannot be asked for once the object is gone.
    const HWND client = frame->getHWND();
    const HWND system = frame->getFrameHandle();
    (void)WinGetLastError(hab);
    frame.reset();
    // Reading the last error also resets it, so the call before the reset drops old errors and
    // this one sees only those of the destruction, such as a window destroyed twice.
    EXPECT_EQ(0u, WinGetLastError(hab)) << isDialog;
    EXPECT_FALSE(WinIsWindow(hab, system)) << isDialog;
    EXPECT_FALSE(WinIsWindow(hab, client)) << isDialog;
    EXPECT_EQ(nullptr, GWindow::GetWindowFromHWND(client)) << isDialog;
  }
}

TEST_F(GFrameWindowTest, WithoutBarsTheClientGetsTheWholeArea)
{
  GFrameWindow frame("Main", "Tarvo");
  GWindow client("Client", "", &frame);
  frame.setVisible(true);
  frame.setAutoLayoutClientWin(&client);
  const GDimension size = frame.getWindowSize();
  // Without bars and with no insets set yet, the rectangle is the whole client window and starts
  // at 0, 0.
  EXPECT_EQ(GRectangle(0, 0, size.width, size.height), frame.getClientRect());
  EXPECT_EQ(size.width, client.getWindowSize().width);
  EXPECT_EQ(size.height, client.getWindowSize().height);
  frame.setInsets(GInsets(3, 4, 5, 6));
  frame.layout();
  const GRectangle& r = frame.getClientRect();
  // The rectangle starts at the lower left corner, so x follows from the left inset and y from the
  // bottom one.
  EXPECT_EQ(frame.getInsets().left, r.x);
  EXPECT_EQ(frame.getInsets().bottom, r.y);
  EXPECT_EQ(size.width - frame.getInsets().left - frame.getInsets().right, r.width);
  EXPECT_EQ(size.height - frame.getInsets().top - frame.getInsets().bottom, r.height);
}

TEST_F(GFrameWindowTest, APosEntryPlacesSizesAndShowsTheFrame)
{
  struct Case {
    const char* value;
    bool noMinimize;
    BYTE state;
  };
  // The last field is the state. 0 means minimized, but noMinimize turns it into normal; an
  // unknown value such as 7 reads as normal too. 256 must be judged before it is narrowed to a
  // BYTE, where it would become 0 and minimize the frame.
  const Case cases[] = {
      {"100 50 640 480 1", true, GFrameWindow::StateNormal},
      {"100 50 640 480 0", true, GFrameWindow::StateNormal},
      {"100 50 640 480 0", false, GFrameWindow::StateMinimized},
      {"100 50 640 480 2", true, GFrameWindow::StateMaximized},
      {"100\t50\n640 480 7 extra", true, GFrameWindow::StateNormal},
      {"100 50 640 480 256", false, GFrameWindow::StateNormal},
  };
  for (const Case& c : cases) {
    GFrameWindow frame("Main", "Tarvo");
    ini().putString("Main", "Pos", c.value);
    frame.restoreWindowPos("Main", "Pos", c.noMinimize);
    EXPECT_TRUE(frame.isVisible()) << c.value;
    EXPECT_EQ(c.state, frame.getFrameState()) << c.value;
    GPoint pos;
    GDimension size;
    // No case expects 9, so a query that left the state untouched would be noticed.
    BYTE state = 9;
    frame.queryFramePosAndState(pos, size, state);
    EXPECT_EQ(c.state, state) << c.value;
    // The query gives the rectangle of the normal state, also while the frame is minimized or
    // maximized.
    EXPECT_EQ(GPoint(100, 50), pos) << c.value;
    EXPECT_EQ(GDimension(640, 480), size) << c.value;
    // A frame out of its normal state comes back to the stored rectangle.
    frame.setFramePosAndState(pos, size, GFrameWindow::StateNormal);
    SWP swp = framePos(frame);
    EXPECT_EQ(100, swp.x) << c.value;
    EXPECT_EQ(50, swp.y) << c.value;
    EXPECT_EQ(640, swp.cx) << c.value;
    EXPECT_EQ(480, swp.cy) << c.value;
  }
}

TEST_F(GFrameWindowTest, AShortOrMalformedPosEntryOnlyShowsTheFrame)
{
  // The last entry is well formed but lies wholly off the screen: its right edge is at -5000 + 640
  // = -4360. It is dropped like the malformed ones.
  for (const char* value : {"", "100 50 640", "100 50 640 x 1", "100 50 0 480 1", "-5000 -5000 640 480 1"}) {
    GFrameWindow frame("Main", "Tarvo");
    // Taken before the restore, since the frame has to keep the place it was created with,
    // whatever that is.
    const SWP before = framePos(frame);
    ini().putString("Main", "Pos", value);
    frame.restoreWindowPos("Main", "Pos", true);
    EXPECT_TRUE(frame.isVisible()) << value;
    const SWP after = framePos(frame);
    EXPECT_EQ(before.x, after.x) << value;
    EXPECT_EQ(before.y, after.y) << value;
    EXPECT_EQ(before.cx, after.cx) << value;
    EXPECT_EQ(before.cy, after.cy) << value;
    EXPECT_EQ(GFrameWindow::StateNormal, frame.getFrameState()) << value;
  }
}

// An entry written on a larger screen, or by hand, never hides the frame,
// and what is written back is on the screen.
TEST_F(GFrameWindowTest, APosEntryOffTheScreenIsBroughtOntoItAndStoredSo)
{
  const LONG cx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
  const LONG cy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  ASSERT_GT(cx, 0);
  // Both entries reach into the screen but are far larger than it, so they are cut down and not
  // dropped.
  for (const char* value : {"-5000 -5000 99999 99999 7", "0 0 2000000000 2000000000 1"}) {
    GFrameWindow frame("Main", "Tarvo");
    ini().putString("Main", "Pos", value);
    frame.restoreWindowPos("Main", "Pos", true);
    const SWP swp = framePos(frame);
    EXPECT_LE(swp.cx, cx) << value;
    EXPECT_LE(swp.cy, cy) << value;
    // At least a third of the width stays to the right of the left screen edge. On a screen 1000
    // wide, the first entry is cut to a width of 1000 and moved to x -667, which leaves 333 pels
    // in sight.
    EXPECT_GE(swp.x + swp.cx, swp.cx / 3) << value;
    EXPECT_LE(swp.y + swp.cy, cy) << value;
    // y + cy is the upper edge, where the title bar is. It has to lie at least one title bar
    // height above the bottom of the screen, so that the frame can still be dragged.
    EXPECT_GE(swp.y + swp.cy, WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR)) << value;
    frame.storeWindowPos("Main", "Pos");
    GFramePlacement stored;
    // Goes through the parser, so what is stored must also be an entry that can be read again.
    ASSERT_TRUE(GFramePlacement::Parse(ini().getString("Main", "Pos"), stored)) << value;
    EXPECT_EQ(swp.cx, stored.width) << value;
    EXPECT_EQ(swp.cy, stored.height) << value;
  }
}

TEST_F(GFrameWindowTest, TheProfileStoresThePosOnlyWhenAsked)
{
  {
    GFrameWindow frame("Main", "Tarvo");
    ini().putString("Main", "Pos", "100 50 640 480 2");
    frame.queryProfile("Main");
    EXPECT_TRUE(frame.isMaximized());
    // Wipes the entry that was read, so the text compared below can only come from writeProfile.
    ini().putString("Main", "Pos", "");
    frame.writeProfile("Main", false);
    // A maximized frame writes the rectangle it returns to.
    EXPECT_EQ(GString("100 50 640 480 2"), ini().getString("Main", "Pos"));
  }
  GFrameWindow frame("Other", "Tarvo");
  frame.setAutoStoreWindowPos(false);
  ini().putString("Other", "Pos", "100 50 640 480 1");
  frame.queryProfile("Other");
  // With automatic storing off the entry is not even read, and so the frame is not shown by it
  // either.
  EXPECT_FALSE(frame.isVisible());
  ini().putString("Other", "Pos", "keep");
  frame.writeProfile("Other", false);
  EXPECT_EQ(GString("keep"), ini().getString("Other", "Pos"));
}

TEST_F(GFrameWindowTest, TheSystemFramesActivationRunsTheFramesHandlers)
{
  for (bool isDialog : {false, true}) {
    RecordingFrame a("A", isDialog);
    RecordingFrame b("B", isDialog);
    a.setVisible(true);
    b.setVisible(true);
    a.setActive();
    b.setActive();
    a.setActive();
    // Showing the frames adds no entry. The first and third calls activate a, and the second one
    // activates b and so deactivates a.
    EXPECT_EQ((std::vector<std::string>{"activate", "deactivate", "activate"}), a.calls) << isDialog;
    EXPECT_TRUE(a.isActive()) << isDialog;
    EXPECT_FALSE(b.isActive()) << isDialog;
  }
}

// The window manager's close arrives at the system frame.
TEST_F(GFrameWindowTest, AClosedSystemFrameAsksTheFrameWindowOnce)
{
  for (bool isDialog : {false, true}) {
    RecordingFrame frame("F", isDialog);
    frame.setVisible(true);
    (void)WinSendMsg(frame.getFrameHandle(), WM_CLOSE, 0, 0);
    // One entry means that the close was not reported a second time on its way from the system
    // frame to the client.
    EXPECT_EQ((std::vector<std::string>{"close"}), frame.calls) << isDialog;
    // The handler has answered the close itself, so the system frame must not be destroyed behind
    // its back.
    EXPECT_TRUE(WinIsWindow(0, frame.getFrameHandle())) << isDialog;
  }
}

TEST_F(GFrameWindowTest, KeepingTheTitleBarHighlightedSurvivesDeactivation)
{
  GFrameWindow a("A", "A");
  GFrameWindow b("B", "B");
  a.setVisible(true);
  b.setVisible(true);
  a.setActive();
  ASSERT_TRUE(a.isActive());
  EXPECT_TRUE(titleHilited(a));
  a.setKeepTitleBarHilite(true);
  b.setActive();
  EXPECT_FALSE(a.isActive());
  // The frame is truly inactive here; only the look of its title bar is held.
  EXPECT_TRUE(titleHilited(a));
  // Clearing the flag shows the true state again.
  a.setKeepTitleBarHilite(false);
  EXPECT_FALSE(titleHilited(a));
  a.setActive();
  b.setActive();
  EXPECT_FALSE(titleHilited(a));
}

TEST_F(GFrameWindowTest, ADialogFrameKeepsItsActiveLookWhileAsked)
{
  RecordingFrame a("A", true);
  GFrameWindow b("B", "B");
  a.setVisible(true);
  b.setVisible(true);
  a.setActive();
  a.setKeepTitleBarHilite(true);
  b.setActive();
  EXPECT_TRUE(titleHilited(a));
  // In the dialog form the system frame's own active flag stays set as well, not just the
  // highlight.
  EXPECT_NE(0, WinQueryWindowUShort(a.getHWND(), QWS_FLAGS) & FF_ACTIVE);
  // The deactivation was not processed at all.
  EXPECT_EQ(std::vector<std::string>{"activate"}, a.calls);
  a.setKeepTitleBarHilite(false);
  // The deactivation was swallowed before, so the frame is activated once more to let a regular
  // one follow with the flag cleared.
  a.setActive();
  b.setActive();
  EXPECT_FALSE(titleHilited(a));
}

TEST_F(GFrameWindowTest, TheTitleBarAndTheFrameHaveProfileSectionsOfTheirOwn)
{
  GFrameWindow frame("Main", "Tarvo");
  frame.setAutoStoreWindowPos(false);
  frame.getTitlebar()->setFontNameSize("12.Courier");
  frame.writeProfile("Main", false);
  // The title bar writes to a section of its own, made of the frame's section and the title bar's
  // name.
  EXPECT_EQ(GString("12.Courier"), ini().getString("Main.TitleBar", "Font"));

  GFrameWindow other("Other", "Tarvo");
  other.setAutoStoreWindowPos(false);
  // This frame is named "Other" but reads "Main", so the section passed in decides and not the
  // window's name.
  other.queryProfile("Main");
  EXPECT_EQ(GString("12.Courier"), other.getTitlebar()->getFontNameSize());
}

TEST_F(GFrameWindowTest, TheActiveTitleIsReadableAndAColourNobodySetIsNotStored)
{
  // Ten wide letters give the pel count below enough text to find.
  GFrameWindow frame("Main", "WWWWWWWWWW");
  frame.setAutoStoreWindowPos(false);
  frame.queryProfile("Main");
  frame.setVisible(true);
  frame.setActive();
  pump();
  HWND title = WinWindowFromID(frame.getFrameHandle(), FID_TITLEBAR);
  RECTL r;
  ASSERT_TRUE(WinQueryWindowRect(title, &r));
  // Counts the pels of one colour in what is really presented on the title bar, so a wrong colour
  // shows even if the colour settings look right.
  auto count = [&](LONG color) {
    int n = 0;
    for (LONG x = 0; x < r.xRight; x++)
      for (LONG y = 0; y < r.yTop; y++)
        n += LxQueryPresentedPel(title, x, y) == color ? 1 : 0;
    return n;
  };
  // Background has to fill more than half of the bar; more than 20 pels in the text colour then
  // show that the title is drawn on it, and no black ones may appear.
  ASSERT_GT(count(WinQuerySysColor(HWND_DESKTOP, SYSCLR_ACTIVETITLE, 0)), r.xRight * r.yTop / 2);
  EXPECT_GT(count(WinQuerySysColor(HWND_DESKTOP, SYSCLR_ACTIVETITLETEXT, 0)), 20);
  EXPECT_EQ(count(0x000000), 0);

  frame.writeProfile("Main", true);
  // The title bar was painted in system colours that nobody chose. Written to the profile, they
  // would come back later as if the user had set them.
  EXPECT_TRUE(ini().getString("Main.TitleBar", "BckColor").isEmpty());
  EXPECT_TRUE(ini().getString("Main.TitleBar", "FrgColor").isEmpty());
  // A colour the user did set still makes the round trip.
  ini().putString("Other.TitleBar", "FrgColor", "0xFF0000");
  GFrameWindow other("Other", "Tarvo");
  other.setAutoStoreWindowPos(false);
  other.queryProfile("Other");
  // The mask drops the byte above the 24-bit colour, which is not part of what the entry sets.
  EXPECT_EQ(0xFF0000, other.getTitlebar()->getForegroundColor().getValue() & 0xFFFFFF);
}

TEST_F(GFrameWindowTest, TheInfoLineOfAFrameWindowTellsTheFramesPlace)
{
  GFrameWindow frame("Main", "Tarvo");
  frame.setAutoStoreWindowPos(false);
  ASSERT_TRUE(WinSetWindowPos(frame.getFrameHandle(), HWND_TOP, 120, 90, 400, 300, SWP_MOVE | SWP_SIZE));
  const GPoint pos = frame.getWindowPos();
  // The client sits inside the frame's border, so its place is another.
  SWP client{};
  ASSERT_TRUE(WinQueryWindowPos(frame.getHWND(), &client));
  // If both places were the same, the check below could not tell which of them the info line
  // shows.
  ASSERT_NE(GPoint(client.x, client.y).toString(), pos.toString());
  const GString info = frame.getWindowInfoString();
  // The comma after the position makes the match end there, so a longer number with the same start
  // does not pass.
  EXPECT_GE(info.indexOf(GString("Pos=") + pos.toString() + ", "), 0) << info.cstring();
}

TEST_F(GFrameWindowTest, ADialogFrameIsMadeWithoutAWindowSystemError)
{
  REQUIRE_TEST_LOG_();
  GLog::SetFilterLevel(GLog::TEST);
  // Remembers the length of the log so far, so errors logged earlier are not counted against this
  // dialog.
  const size_t before = TestLogFile::Text().size();
  {
    // The inner block also destroys the dialog before the log is read, so errors on the way out
    // are counted too.
    GFrameWindow dialog("Dlg", "Dialog", nullptr, 0, 0, true);
    EXPECT_NE(NULLHANDLE, dialog.getFrameHandle());
  }
  const std::string log = TestLogFile::Text().substr(before);
  EXPECT_EQ(0, TestLogFile::Count(log, "SysError")) << log;
}

}  // namespace
