/*
 * Checks windows from both ends: the exact order of the messages they receive, and the state the
 * query calls report afterwards. Windows come from make, whose label prefixes the log entries of
 * their messages; clear empties that log, and taken returns what has gathered since it was last
 * read. Creation and setup messages land in the same log, so they must be dropped before the call
 * under test or they appear in its expected list. Each test destroys its top-level windows at the
 * end, which takes the children with them.
 */
#include <gtest/gtest.h>

#include "support/PmFixture.h"
#include "os2/lxtest.h"

using namespace support;
using Seq = std::vector<std::string>;

namespace {

class WindowTest : public PmTest
{};

// Kept outside the test because the hook is a plain function that receives only the message and
// has nowhere to carry test state.
std::vector<QMSG> discardedMessages;
void rememberDiscarded(const QMSG* m)
{
  // Stores a copy, so the test can look at the message after the destroying call has returned.
  discardedMessages.push_back(*m);
}

TEST_F(WindowTest, CreationSendsCreateSizeThenShow)
{
  HWND w = make("W", HWND_DESKTOP, WS_VISIBLE, 10, 20, 100, 50);
  // The label is still "?" here, because these messages arrive while the window is being created,
  // before make can tie a name to its handle.
  EXPECT_EQ(taken(), (Seq{"?:CREATE", "?:SIZE", "?:MOVE", "?:SHOW(1)", "?:WINDOWPOSCHANGED"}));
  SWP swp;
  ASSERT_TRUE(WinQueryWindowPos(w, &swp));
  EXPECT_EQ(swp.x, 10);
  EXPECT_EQ(swp.y, 20);
  EXPECT_EQ(swp.cx, 100);
  EXPECT_EQ(swp.cy, 50);
  EXPECT_TRUE(WinIsWindowVisible(w));
  EXPECT_EQ(WinQueryWindow(w, QW_PARENT), HWND_DESKTOP);
  EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_PARENT), 0u);
  EXPECT_TRUE(WinDestroyWindow(w));
}

TEST_F(WindowTest, SetWindowPosAdjustsThenReportsSizeAndMove)
{
  HWND w = make("W", HWND_DESKTOP, 0, 0, 0, 100, 50);
  clear();
  // The window starts hidden at 0,0 with size 100 by 50, so position, size and visibility all
  // change in one call. Without SWP_ZORDER the insertion handle plays no part.
  ASSERT_TRUE(WinSetWindowPos(w, NULLHANDLE, 5, 6, 70, 80, SWP_MOVE | SWP_SIZE | SWP_SHOW));
  // Unlike at creation, the size and move reports follow WINDOWPOSCHANGED. A change to this order
  // breaks programs that lay out their children in one of these messages.
  EXPECT_EQ(taken(), (Seq{"W:ADJUSTWINDOWPOS", "W:SHOW(1)", "W:WINDOWPOSCHANGED", "W:SIZE", "W:MOVE"}));
  RECTL r;
  ASSERT_TRUE(WinQueryWindowRect(w, &r));
  // The rectangle is in the window's own coordinates and starts at 0,0, so these are the width and
  // height, not 5 + 70 and 6 + 80.
  EXPECT_EQ(r.xRight, 70);
  EXPECT_EQ(r.yTop, 80);
  // A repeated position changes nothing and reports no size or move.
  ASSERT_TRUE(WinSetWindowPos(w, NULLHANDLE, 5, 6, 70, 80, SWP_MOVE | SWP_SIZE));
  EXPECT_EQ(taken(), (Seq{"W:ADJUSTWINDOWPOS", "W:WINDOWPOSCHANGED"}));
  // The zeros are ignored, as neither SWP_MOVE nor SWP_SIZE is given; the maximized size comes
  // from the screen.
  ASSERT_TRUE(WinSetWindowPos(w, NULLHANDLE, 0, 0, 0, 0, SWP_MAXIMIZE));
  SWP swp;
  ASSERT_TRUE(WinQueryWindowPos(w, &swp));
  EXPECT_NE(swp.fl & SWP_MAXIMIZE, 0u);
  EXPECT_EQ(swp.cx, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN));
  // Restoring must bring back the place held before maximizing, x 5 and width 70, and not the
  // zeros passed here.
  ASSERT_TRUE(WinSetWindowPos(w, NULLHANDLE, 0, 0, 0, 0, SWP_RESTORE));
  ASSERT_TRUE(WinQueryWindowPos(w, &swp));
  EXPECT_EQ(swp.fl & (SWP_MAXIMIZE | SWP_MINIMIZE), 0u);
  EXPECT_EQ(swp.x, 5);
  EXPECT_EQ(swp.cx, 70);
  EXPECT_TRUE(WinDestroyWindow(w));
}

TEST_F(WindowTest, DestroyTellsTheWindowBeforeItsChildrenAndNeverReusesHandles)
{
  HWND top = make("T", HWND_DESKTOP, 0, 0, 0, 100, 100);
  HWND a = make("A", top, WS_VISIBLE, 0, 0, 10, 10);
  HWND b = make("B", a, WS_VISIBLE, 0, 0, 5, 5);
  ASSERT_TRUE(LxSetDiscardHook(rememberDiscarded));
  discardedMessages.clear();
  // Posted and deliberately not pumped, so the message is still queued for B when its window goes
  // away.
  ASSERT_TRUE(WinPostMsg(b, WM_USER + 7, 0, 0));
  clear();
  ASSERT_TRUE(WinDestroyWindow(top));
  // Only T is destroyed by name; A and B follow from the outside in, each parent hearing of it
  // before its child.
  EXPECT_EQ(taken(), (Seq{"T:DESTROY", "A:DESTROY", "B:DESTROY"}));
  ASSERT_EQ(discardedMessages.size(), 1u);
  EXPECT_EQ(discardedMessages[0].msg, ULONG(WM_USER + 7));
  for (HWND h : {top, a, b}) {
    EXPECT_FALSE(WinIsWindow(hab, h));
    EXPECT_FALSE(WinPostMsg(h, WM_USER, 0, 0));
    EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab)), PMERR_INVALID_HWND);
  }
  HWND again = make("N", HWND_DESKTOP, 0, 0, 0, 10, 10);
  EXPECT_NE(again, top);
  EXPECT_NE(again, a);
  EXPECT_NE(again, b);
  QMSG q;
  // The range includes WM_USER + 7, so finding nothing shows that the message left the queue as
  // well as reaching the hook.
  EXPECT_FALSE(WinPeekMsg(hab, &q, NULLHANDLE, WM_USER, WM_USER + 100, PM_REMOVE));
  EXPECT_TRUE(WinDestroyWindow(again));
  // Removes the hook, so that windows destroyed by later tests do not add to the vector.
  ASSERT_TRUE(LxSetDiscardHook(nullptr));
}

TEST_F(WindowTest, WindowWordsSubclassingAndRelations)
{
  HWND top = make("T", HWND_DESKTOP, 0, 0, 0, 100, 100);
  // Created directly because the checks below depend on the text, the owner and the ID 42.
  HWND a = WinCreateWindow(top, "Recorder", "text", WS_VISIBLE, 0, 0, 10, 10, top, HWND_TOP, 42, nullptr, nullptr);
  ASSERT_NE(a, 0u);
  int value = 0;
  EXPECT_TRUE(WinSetWindowPtr(a, QWL_USER, &value));
  EXPECT_EQ(WinQueryWindowPtr(a, QWL_USER), &value);
  EXPECT_FALSE(WinSetWindowPtr(a, 8, &value));  // beyond the class's 8 bytes
  EXPECT_EQ(WinQueryWindowUShort(a, QWS_ID), 42);
  EXPECT_EQ(WinWindowFromID(top, 42), a);
  EXPECT_NE(WinQueryWindowULong(a, QWL_STYLE) & WS_VISIBLE, 0u);
  EXPECT_EQ(WinQueryWindow(a, QW_OWNER), top);
  char text[16];
  EXPECT_EQ(WinQueryWindowText(a, sizeof text, text), 4);
  EXPECT_STREQ(text, "text");
  EXPECT_TRUE(WinSetWindowText(a, "changed"));
  EXPECT_EQ(WinQueryWindowTextLength(a), 7);
  // With the default procedure in place of the recording one, a message sent to the window leaves
  // no trace in the log. The procedure returned here is what puts recording back afterwards.
  PFNWP old = WinSubclassWindow(a, WinDefWindowProc);
  EXPECT_EQ(old, RecordingProc);
  clear();
  (void)WinSendMsg(a, WM_USER, 0, 0);
  EXPECT_TRUE(taken().empty());
  EXPECT_EQ(WinSubclassWindow(a, old), WinDefWindowProc);
  POINTL p{3, 4};
  ASSERT_TRUE(WinSetWindowPos(top, NULLHANDLE, 100, 200, 0, 0, SWP_MOVE));
  ASSERT_TRUE(WinSetWindowPos(a, NULLHANDLE, 10, 20, 0, 0, SWP_MOVE));
  // Each level adds its own origin: x is 3 + 10 + 100 = 113 and y is 4 + 20 + 200 = 224.
  ASSERT_TRUE(WinMapWindowPoints(a, HWND_DESKTOP, &p, 1));
  EXPECT_EQ(p.x, 113);
  EXPECT_EQ(p.y, 224);
  POINTL inTop{12, 22};
  // The top window was created without WS_VISIBLE, and a hidden window is not found under a point.
  // The point 12,22 is in its coordinates and falls inside the child, which covers 10 to 20 by 20
  // to 30.
  ASSERT_TRUE(WinShowWindow(top, TRUE));
  EXPECT_EQ(WinWindowFromPoint(top, &inTop, TRUE), a);
  EXPECT_TRUE(WinEnableWindow(a, FALSE));
  EXPECT_FALSE(WinIsWindowEnabled(a));
  EXPECT_TRUE(WinDestroyWindow(top));
}

TEST_F(WindowTest, PresentationParametersAreInheritedAndChangesReachInheritors)
{
  HWND top = make("T", HWND_DESKTOP, 0, 0, 0, 100, 100);
  HWND a = make("A", top, 0, 0, 0, 10, 10);
  HWND b = make("B", top, 0, 0, 0, 10, 10);
  const char font[] = "8.Helv";
  // B gets its own font first, so the later change on the parent does not affect what B uses.
  ASSERT_TRUE(WinSetPresParam(b, PP_FONTNAMESIZE, sizeof "10.Courier", (PVOID) "10.Courier"));
  clear();
  ASSERT_TRUE(WinSetPresParam(top, PP_FONTNAMESIZE, sizeof font, (PVOID)font));
  // B is absent because its own value hides the parent's; only windows whose effective font
  // changed are told.
  EXPECT_EQ(taken(), (Seq{"T:PRESPARAMCHANGED", "A:PRESPARAMCHANGED"}));
  char buf[32] = {};
  ULONG id = 0;
  // The returned length counts the terminating zero, so it is 7 for "8.Helv".
  EXPECT_EQ(WinQueryPresParam(a, PP_FONTNAMESIZE, 0, &id, sizeof buf, buf, 0), sizeof font);
  EXPECT_STREQ(buf, "8.Helv");
  EXPECT_EQ(id, ULONG(PP_FONTNAMESIZE));
  EXPECT_EQ(WinQueryPresParam(a, PP_FONTNAMESIZE, 0, &id, sizeof buf, buf, QPF_NOINHERIT), 0u);
  EXPECT_EQ(WinQueryPresParam(b, PP_FONTNAMESIZE, 0, &id, sizeof buf, buf, 0), sizeof "10.Courier");
  EXPECT_TRUE(WinDestroyWindow(top));
}

TEST_F(WindowTest, FocusMovesWithFocusChangeSetFocusAndActivation)
{
  HWND a = make("A", HWND_DESKTOP, WS_VISIBLE, 0, 0, 100, 100);
  HWND a1 = make("A1", a, WS_VISIBLE, 0, 0, 10, 10);
  HWND b = make("B", HWND_DESKTOP, WS_VISIBLE, 200, 0, 100, 100);
  clear();
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, a1));
  // Focus on a child first activates its top-level window, then reaches the child.
  EXPECT_EQ(taken(), (Seq{"A:ACTIVATE(1)", "A1:FOCUSCHANGE(1)", "A1:SETFOCUS(1)"}));
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), a1);
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), a);
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, b));
  // The old side finishes losing focus and activation before the new side gains either.
  EXPECT_EQ(taken(), (Seq{"A1:FOCUSCHANGE(0)", "A1:SETFOCUS(0)", "A:ACTIVATE(0)", "B:ACTIVATE(1)", "B:FOCUSCHANGE(1)",
                          "B:SETFOCUS(1)"}));
  // Activating A again gives the focus back to where it was.
  ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, a));
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), a1);
  clear();
  // Destroying the focus window hands the focus on before the end.
  ASSERT_TRUE(WinDestroyWindow(a1));
  // A was already active, so no ACTIVATE appears; the focus passes to the parent while A1 still
  // exists.
  EXPECT_EQ(taken(), (Seq{"A1:FOCUSCHANGE(0)", "A1:SETFOCUS(0)", "A:FOCUSCHANGE(1)", "A:SETFOCUS(1)", "A1:DESTROY"}));
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), a);
  EXPECT_TRUE(WinDestroyWindow(a));
  EXPECT_TRUE(WinDestroyWindow(b));
}

TEST_F(WindowTest, KeysGoToTheFocusAndClicksToTheWindowUnderThePointer)
{
  HWND top = make("T", HWND_DESKTOP, WS_VISIBLE, 0, 0, 100, 100);
  HWND c = make("C", top, WS_VISIBLE, 50, 50, 20, 20);
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, c));
  pump();
  clear();
  std::vector<QMSG> got;
  // The key is injected at the top window but belongs to C, which has the focus.
  LXINPUT key{LXIN_KEY, top, 0, 0, 0, FALSE, 0, 0, 0x1E, 'a', 0};
  ASSERT_TRUE(LxInjectInput(&key));
  LXINPUT down{LXIN_BUTTONDOWN, top, 55, 60, 1, FALSE, 0, 0, 0, 0, 0};
  LXINPUT up = down;
  up.kind = LXIN_BUTTONUP;
  ASSERT_TRUE(LxInjectInput(&down));
  ASSERT_TRUE(LxInjectInput(&up));
  QMSG q;
  // Runs the queue by hand instead of with pump, so that the message parameters can be kept before
  // dispatch.
  while (WinPeekMsg(hab, &q, NULLHANDLE, 0, 0, PM_REMOVE)) {
    if (q.msg == WM_CHAR || q.msg == WM_BUTTON1DOWN)
      got.push_back(q);
    (void)WinDispatchMsg(hab, &q);
  }
  EXPECT_EQ(taken(), (Seq{"C:CHAR", "C:BUTTON1DOWN", "C:BUTTON1UP", "C:BUTTON1CLICK"}));
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].hwnd, c);
  EXPECT_EQ(SHORT1FROMMP(got[0].mp1) & (KC_CHAR | KC_SCANCODE), KC_CHAR | KC_SCANCODE);
  EXPECT_EQ(CHAR4FROMMP(got[0].mp1), 0x1E);
  EXPECT_EQ(SHORT1FROMMP(got[0].mp2), 'a');
  // The press at 55,60 in T becomes 5,10 in C, whose origin is 50,50.
  EXPECT_EQ(SHORT1FROMMP(got[1].mp1), 5);   // x in C
  EXPECT_EQ(SHORT2FROMMP(got[1].mp1), 10);  // y in C, bottom-up
  // A disabled window gets no input.
  ASSERT_TRUE(WinEnableWindow(c, FALSE));
  clear();
  ASSERT_TRUE(LxInjectInput(&down));
  pump();
  // T is recorded too, so an empty log also shows that the press did not fall through to the
  // parent.
  EXPECT_TRUE(taken().empty());
  EXPECT_TRUE(WinDestroyWindow(top));
}

}  // namespace
