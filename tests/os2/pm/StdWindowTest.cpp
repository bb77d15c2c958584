// WinCreateStdWindow: the frame, its client as FID_CLIENT, their sizes, the
// title, WM_CLOSE and what the client hears while it is created.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/PmFixture.h"
#include "os2.h"

namespace {

using support::PmTest;

// The flags a program's main frame is made with.
constexpr ULONG MainFrameFlags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINBUTTON | FCF_MAXBUTTON |
                                 FCF_SHELLPOSITION | FCF_TASKLIST | FCF_NOBYTEALIGN | FCF_ICON;

// Keeps what ClientProc hears, in order of arrival, together with two switches that tests set
// beforehand to steer its answers to WM_CREATE and WM_CLOSE.
struct Heard {
  std::vector<std::string> messages;
  // A shallow copy: the numbers and handles are kept, but the string pointers still refer to the
  // creator's strings.
  CREATESTRUCT create{};
  // Keeps the handle even when creation is refused, so a test can ask afterwards whether that
  // window still exists.
  HWND createdAs = 0;
  bool refuseCreate = false;
  bool handleClose = true;
};
// Global because ClientProc is a plain function with no test object to reach; SetUp resets it, so
// nothing carries over between tests.
Heard heard;

// Creation, sizing and a handled close are answered here. The other recorded messages are only
// noted and then passed to the default procedure, so the window behaves as usual.
MRESULT ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  switch (msg) {
  case WM_CREATE:
    heard.messages.push_back("CREATE");
    heard.create = *static_cast<const CREATESTRUCT*>(PVOIDFROMMP(mp2));
    heard.createdAs = hwnd;
    // A nonzero answer to WM_CREATE makes the creation of the window fail.
    return heard.refuseCreate ? MRFROMLONG(TRUE) : 0;
  case WM_SIZE:
    // mp2 carries the new size, width in the low half and height in the high half; 150 by 70 is
    // recorded as "SIZE 150x70".
    heard.messages.push_back("SIZE " + std::to_string(SHORT1FROMMP(mp2)) + "x" + std::to_string(SHORT2FROMMP(mp2)));
    return 0;
  case WM_CLOSE:
    heard.messages.push_back("CLOSE");
    // With handleClose off, the message is recorded and then left to the default procedure, which
    // is what the second half of the close test needs.
    if (heard.handleClose)
      return 0;
    break;
  case WM_SHOW:
  case WM_ADJUSTWINDOWPOS:
  case WM_WINDOWPOSCHANGED:
  case WM_MOVE:
  case WM_DESTROY:
    heard.messages.push_back(support::messageName(msg));
    break;
  default:
    break;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class StdWindowTest : public PmTest
{
protected:
  // The class gets eight bytes of window words, room for the 64-bit pointer that a test stores at
  // QWL_USER.
  void SetUp() override
  {
    PmTest::SetUp();
    heard = Heard{};
    ASSERT_TRUE(WinRegisterClass(hab, "Client", ClientProc, 0, 8));
  }

  // Takes the flags by value because WinCreateStdWindow wants a pointer to them; the parameter
  // serves as that variable. Each frame made here has the id 1, and a null cls asks for no client.
  HWND create(ULONG style, ULONG flags, HWND* client, PCSZ title = "Tarvo", PCSZ cls = "Client")
  {
    return WinCreateStdWindow(HWND_DESKTOP, style, &flags, cls, title, 0, 0, 1, client);
  }

  // Looks for WM_QUIT without removing it, so asking does not change what a later peek finds.
  bool quitQueued()
  {
    QMSG q;
    return WinPeekMsg(hab, &q, NULLHANDLE, WM_QUIT, WM_QUIT, PM_NOREMOVE) != FALSE;
  }
};

TEST_F(StdWindowTest, AnswersFrameAndClientAsFidClient)
{
  HWND client = 0;
  HWND frame = create(WS_CLIPCHILDREN | WS_ANIMATE | WS_VISIBLE, MainFrameFlags, &client);
  ASSERT_NE(frame, 0u);
  ASSERT_NE(client, 0u);
  EXPECT_NE(frame, client);
  EXPECT_EQ(WinQueryWindow(frame, QW_PARENT), HWND_DESKTOP);
  EXPECT_EQ(WinQueryWindow(client, QW_PARENT), frame);
  EXPECT_EQ(WinQueryWindow(client, QW_OWNER), frame);
  EXPECT_EQ(WinWindowFromID(frame, FID_CLIENT), client);
  EXPECT_EQ(WinQueryWindowUShort(client, QWS_ID), FID_CLIENT);
  // The 1 is the id that create() passes for the frame.
  EXPECT_EQ(WinQueryWindowUShort(frame, QWS_ID), 1u);

  // The frame is of the predefined frame class, the client of its own.
  CLASSINFO frameClass{};
  ASSERT_TRUE(WinQueryClassInfo(hab, WC_FRAME, &frameClass));
  EXPECT_NE(frameClass.pfnWindowProc, nullptr);
  // Comparing procedures shows which class each window really belongs to.
  EXPECT_EQ(reinterpret_cast<PFNWP>(WinQueryWindowPtr(frame, QWP_PFNWP)), frameClass.pfnWindowProc);
  EXPECT_EQ(reinterpret_cast<PFNWP>(WinQueryWindowPtr(client, QWP_PFNWP)), &ClientProc);

  // The style asked for, with the frame styles of the flags that have one.
  ULONG style = WinQueryWindowULong(frame, QWL_STYLE);
  for (ULONG s :
       {WS_CLIPCHILDREN, WS_ANIMATE, WS_VISIBLE, FS_NOBYTEALIGN, FS_SIZEBORDER, FS_TASKLIST, FS_SHELLPOSITION, FS_ICON})
    EXPECT_EQ(style & s, s) << std::hex << s;
  // The sizing border was asked for, so neither of the other two border styles may be set.
  EXPECT_EQ(style & (FS_DLGBORDER | FS_BORDER), 0u);
  EXPECT_TRUE(WinIsWindowVisible(frame));
  EXPECT_TRUE(WinIsWindowVisible(client));

  // Both keep the window words the library stores its entries in.
  EXPECT_TRUE(WinSetWindowPtr(client, QWL_USER, &heard));
  EXPECT_EQ(WinQueryWindowPtr(client, QWL_USER), &heard);
  EXPECT_TRUE(WinSetWindowPtr(frame, QWL_USER, &heard));
  // The mask names the bits to change and the data gives their new values, so data 0 clears
  // FS_NOBYTEALIGN and leaves the other styles alone.
  EXPECT_TRUE(WinSetWindowBits(frame, QWL_STYLE, 0, FS_NOBYTEALIGN));
  EXPECT_EQ(WinQueryWindowULong(frame, QWL_STYLE) & FS_NOBYTEALIGN, 0u);

  EXPECT_TRUE(WinDestroyWindow(frame));
  // The client is a child of the frame and goes with it, without a call of its own.
  EXPECT_FALSE(WinIsWindow(hab, client));
  EXPECT_EQ(heard.messages.back(), "DESTROY");
}

TEST_F(StdWindowTest, ClientFillsFrameInsideItsControlsAfterCreationAndResize)
{
  HWND client = 0;
  HWND frame = create(WS_VISIBLE, MainFrameFlags, &client);
  ASSERT_NE(client, 0u);
  SWP f, c;
  ASSERT_TRUE(WinQueryWindowPos(frame, &f));
  ASSERT_TRUE(WinQueryWindowPos(client, &c));
  // The shell gives a top-level frame a place on the screen.
  EXPECT_GT(f.cx, 0);
  EXPECT_GT(f.cy, 0);
  EXPECT_LE(f.x + f.cx, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN));
  // The client fills what the sizing border and the title row leave.
  RECTL inner{0, 0, f.cx, f.cy};
  // With TRUE the call turns the frame's rectangle into the client's. It starts at (0, 0) because
  // a child's position is relative to its parent.
  ASSERT_TRUE(WinCalcFrameRect(frame, &inner, TRUE));
  EXPECT_EQ(c.x, inner.xLeft);
  EXPECT_EQ(c.y, inner.yBottom);
  EXPECT_EQ(c.cx, inner.xRight - inner.xLeft);
  EXPECT_EQ(c.cy, inner.yTop - inner.yBottom);

  heard.messages.clear();
  ASSERT_TRUE(WinSetWindowPos(frame, NULLHANDLE, 30, 40, 320, 200, SWP_MOVE | SWP_SIZE));
  ASSERT_TRUE(WinQueryWindowPos(client, &c));
  LONG border = WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER);
  LONG title = WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR);
  EXPECT_EQ(c.x, border);
  EXPECT_EQ(c.y, border);
  // The border is taken off on both sides, the title row only from the height. With a border of 4
  // and a title of 20, say, 320 by 200 would leave 312 by 172.
  EXPECT_EQ(c.cx, 320 - 2 * border);
  EXPECT_EQ(c.cy, 200 - 2 * border - title);
  std::string size = "SIZE " + std::to_string(c.cx) + "x" + std::to_string(c.cy);
  // The whole list is compared, so a second WM_SIZE or an added WM_MOVE would fail the test as
  // well.
  EXPECT_EQ(heard.messages, (std::vector<std::string>{"ADJUSTWINDOWPOS", "WINDOWPOSCHANGED", size}));

  // A move alone leaves the client where it is.
  heard.messages.clear();
  // The zero sizes are ignored because SWP_SIZE is not given.
  ASSERT_TRUE(WinSetWindowPos(frame, NULLHANDLE, 50, 60, 0, 0, SWP_MOVE));
  EXPECT_TRUE(heard.messages.empty());
  EXPECT_TRUE(WinDestroyWindow(frame));
}

TEST_F(StdWindowTest, FrameWithoutShellPositionStartsEmptyUntilPlaced)
{
  HWND client = 0;
  // Without FCF_SHELLPOSITION nobody gives the frame a size, so the client has none either, and
  // without WS_VISIBLE both stay hidden.
  HWND frame = create(0, FCF_TITLEBAR | FCF_SYSMENU, &client);
  ASSERT_NE(client, 0u);
  RECTL r;
  ASSERT_TRUE(WinQueryWindowRect(client, &r));
  EXPECT_EQ(r.xRight, 0);
  EXPECT_EQ(r.yTop, 0);
  EXPECT_FALSE(WinIsWindowVisible(frame));
  EXPECT_FALSE(WinIsWindowVisible(client));

  ASSERT_TRUE(WinSetWindowPos(frame, HWND_TOP, 10, 10, 150, 90, SWP_MOVE | SWP_SIZE | SWP_SHOW));
  ASSERT_TRUE(WinQueryWindowRect(client, &r));
  // These flags ask for no sizing border, so the client gets the full width of 150 and loses only
  // the title row from the height of 90.
  EXPECT_EQ(r.xRight, 150);
  EXPECT_EQ(r.yTop, 90 - WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR));
  EXPECT_TRUE(WinIsWindowVisible(client));
  EXPECT_TRUE(WinDestroyWindow(frame));
}

TEST_F(StdWindowTest, TitleIsTheFramesText)
{
  HWND client = 0;
  HWND frame = create(0, MainFrameFlags, &client, "Tarvo - C:\\");
  ASSERT_NE(frame, 0u);
  char text[64];
  // The answer counts the characters without the closing null: 5 for the name, 3 for " - " and 3
  // for the drive, as the escaped backslash is a single character.
  EXPECT_EQ(WinQueryWindowText(frame, sizeof text, text), 11);
  EXPECT_STREQ(text, "Tarvo - C:\\");
  // The title goes to the frame alone; the client starts with no text.
  EXPECT_EQ(WinQueryWindowText(client, sizeof text, text), 0);
  ASSERT_TRUE(WinSetWindowText(frame, "Other"));
  EXPECT_EQ(WinQueryWindowText(frame, sizeof text, text), 5);
  EXPECT_TRUE(WinDestroyWindow(frame));

  frame = create(0, MainFrameFlags, &client, nullptr);
  ASSERT_NE(frame, 0u);
  // A null title is accepted and reads back as empty text.
  EXPECT_EQ(WinQueryWindowText(frame, sizeof text, text), 0);
  EXPECT_TRUE(WinDestroyWindow(frame));
}

// WM_CLOSE is addressed to the frame, which hands it to its client. The client's answer decides:
// handling it queues no WM_QUIT, leaving it to the default queues one. Both the sent and the
// posted message take this way.
TEST_F(StdWindowTest, CloseReachesTheClient)
{
  HWND client = 0;
  HWND frame = create(WS_VISIBLE, MainFrameFlags, &client);
  ASSERT_NE(client, 0u);
  heard.messages.clear();
  (void)WinSendMsg(frame, WM_CLOSE, 0, 0);
  EXPECT_EQ(heard.messages, std::vector<std::string>{"CLOSE"});
  EXPECT_FALSE(quitQueued());

  // A client that leaves closing to the default ends the message loop once.
  heard.handleClose = false;
  heard.messages.clear();
  EXPECT_TRUE(WinPostMsg(frame, WM_CLOSE, 0, 0));
  QMSG q;
  ASSERT_TRUE(WinPeekMsg(hab, &q, frame, WM_CLOSE, WM_CLOSE, PM_REMOVE));
  (void)WinDispatchMsg(hab, &q);
  EXPECT_EQ(heard.messages, std::vector<std::string>{"CLOSE"});
  ASSERT_TRUE(WinPeekMsg(hab, &q, NULLHANDLE, WM_QUIT, WM_QUIT, PM_REMOVE));
  // The first WM_QUIT was removed just above, so finding another would mean that closing had
  // queued two.
  EXPECT_FALSE(quitQueued());
  EXPECT_TRUE(WinDestroyWindow(frame));
}

TEST_F(StdWindowTest, ClientHearsItsCreationInOrder)
{
  HWND client = 0;
  HWND frame = create(WS_VISIBLE, MainFrameFlags, &client);
  ASSERT_NE(client, 0u);
  SWP f;
  ASSERT_TRUE(WinQueryWindowPos(client, &f));
  // Created at its final size: WM_CREATE, then WM_SIZE, then the showing
  // inside the still hidden frame; the frame shows afterwards.
  std::string size = "SIZE " + std::to_string(f.cx) + "x" + std::to_string(f.cy);
  EXPECT_EQ(heard.messages, (std::vector<std::string>{"CREATE", size, "WINDOWPOSCHANGED"}));
  EXPECT_EQ(heard.createdAs, client);
  EXPECT_EQ(heard.create.hwndParent, frame);
  EXPECT_EQ(heard.create.hwndOwner, frame);
  EXPECT_EQ(heard.create.id, ULONG(FID_CLIENT));
  // The size given with WM_CREATE is already the final one, so the client can lay itself out at
  // once.
  EXPECT_EQ(heard.create.cx, f.cx);
  EXPECT_EQ(heard.create.cy, f.cy);
  // The title belongs to the frame, so the client is created without a text.
  EXPECT_EQ(heard.create.pszText, nullptr);
  EXPECT_STREQ(heard.create.pszClass, "Client");
  EXPECT_TRUE(WinDestroyWindow(frame));
}

TEST_F(StdWindowTest, FailureLeavesNoFrame)
{
  // The topmost window is remembered so that a frame left behind by a failed call would show up as
  // a different one.
  HWND before = WinQueryWindow(HWND_DESKTOP, QW_TOP);
  // A nonzero start value proves that the failing call itself sets the client handle to 0; it is
  // put back before each attempt.
  HWND client = 0x1234;
  // A null pointer for the flags is refused outright.
  EXPECT_EQ(WinCreateStdWindow(HWND_DESKTOP, 0, nullptr, "Client", "T", 0, 0, 1, &client), 0u);
  EXPECT_EQ(client, 0u);
  EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab)), ULONG(PMERR_PARAMETER_OUT_OF_RANGE));

  // An unknown client class and a client that refuses to be created both
  // take the frame with them and report the client's error.
  client = 0x1234;
  EXPECT_EQ(create(WS_VISIBLE, MainFrameFlags, &client, "T", "NoSuchClass"), 0u);
  EXPECT_EQ(client, 0u);
  EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab)), ULONG(PMERR_INVALID_STRING_PARM));
  EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_TOP), before);

  heard.refuseCreate = true;
  client = 0x1234;
  EXPECT_EQ(create(WS_VISIBLE, MainFrameFlags, &client), 0u);
  EXPECT_EQ(client, 0u);
  // A nonzero handle shows that WM_CREATE did reach ClientProc, so the refusal and not an earlier
  // error stopped the creation.
  EXPECT_NE(heard.createdAs, 0u);
  EXPECT_FALSE(WinIsWindow(hab, heard.createdAs));
  EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_TOP), before);
}

TEST_F(StdWindowTest, NoClientClassMakesAFrameAlone)
{
  HWND client = 0x1234;
  HWND frame = create(0, MainFrameFlags, &client, "T", nullptr);
  ASSERT_NE(frame, 0u);
  EXPECT_EQ(client, 0u);
  EXPECT_EQ(WinWindowFromID(frame, FID_CLIENT), 0u);
  // Walks the frame's children from the top one down until there is no next; those found must have
  // ids in the range of the frame controls.
  for (HWND c = WinQueryWindow(frame, QW_TOP); c != 0; c = WinQueryWindow(c, QW_NEXT))
    EXPECT_GE(WinQueryWindowUShort(c, QWS_ID), FID_SYSMENU);
  // Resizing a frame without a client is harmless; closing it ends the loop.
  EXPECT_TRUE(WinSetWindowPos(frame, NULLHANDLE, 0, 0, 100, 100, SWP_SIZE));
  (void)WinSendMsg(frame, WM_CLOSE, 0, 0);
  QMSG q;
  EXPECT_TRUE(WinPeekMsg(hab, &q, NULLHANDLE, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_TRUE(WinDestroyWindow(frame));
}

}  // namespace
