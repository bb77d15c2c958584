// Dialog windows: the program's one-frame template, dismissal and running
// again, and modal loops nested in each other with WM_QUIT ending them all.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ControlsFixture.h"
#include "os2.h"

namespace {

using controlstest::ControlsTest;

// The program's template: one frame item of 49 bytes in all, with the frame
// creation flags as its control data.
std::vector<uint8_t> frameTemplate()
{
  // The pieces are packed end to end: 14 bytes of header, 30 of item, one zero byte for the empty
  // text at 44 and four bytes of flags at 45, which makes 49. Fields not written below stay zero.
  std::vector<uint8_t> t(49, 0);
  // Values go in by memcpy because offsets such as 45 are odd, so a write through a USHORT or
  // ULONG pointer could be misaligned.
  auto put16 = [&](size_t at, USHORT v) { std::memcpy(&t[at], &v, 2); };
  auto put32 = [&](size_t at, ULONG v) { std::memcpy(&t[at], &v, 4); };
  put16(0, 49);        // cbTemplate
  put16(4, 850);       // codepage
  put16(6, 14);        // offadlgti
  put16(8, 1);         // fsTemplateStatus
  put16(10, 0xFFFF);   // iItemFocus
  // The class name length at 14 + 4 stays zero, so this field is taken as a class number and not
  // as a place in the template.
  put16(14 + 6, 1);    // offClassName: WC_FRAME
  put16(14 + 10, 44);  // offText
  put32(14 + 12, WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER);
  put16(14 + 16, 5);
  put16(14 + 18, 5);
  put16(14 + 20, 171);
  put16(14 + 22, 63);
  put16(14 + 24, 1);       // id
  put16(14 + 26, 0xFFFF);  // offPresParams
  put16(14 + 28, 45);      // offCtlData
  // The title bar and system menu asked for here are what the first test looks for in the frame;
  // it also checks that no min/max control appears.
  put32(45, FCF_TITLEBAR | FCF_SYSMENU);
  return t;
}

// What the window procedures and the tests tell each other. The procedures get no pointer to the
// test, so they read and write the global below, and a test that uses it assigns a new DialogRun
// before it creates a dialog.
struct DialogRun {
  std::vector<std::string> log;
  PVOID createParams = nullptr;
  HWND frame = 0, outer = 0, inner = 0;
  // Both start as true, so a test that expects false passes only if InnerProc really ran and saw
  // the windows disabled.
  bool frameEnabled = true, outerEnabled = true;
  HMQ hmq = 0;
  // The template is kept here for the nested test because OuterProc needs it again, long after the
  // outer dialog was made, to create the inner one.
  std::vector<uint8_t> tmpl;
};
DialogRun run;

// Private messages start above WM_USER, clear of the system's own numbers, and drive the dialogs
// from inside their modal loops.
constexpr ULONG OpenInner = WM_USER + 1;
constexpr ULONG Quit = WM_USER + 2;

// Procedure of the inner dialog. On Quit it notes which owners are disabled and posts WM_QUIT to
// the program's queue; the rest goes to the default dialog procedure. It dismisses nothing, so the
// WM_QUIT has to end the loop.
MRESULT InnerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  if (msg == Quit) {
    // The state must be taken here, while both loops run: once WinProcessDlg has returned, the
    // owners are enabled again and there is nothing left to see.
    run.frameEnabled = WinIsWindowEnabled(run.frame) != FALSE;
    run.outerEnabled = WinIsWindowEnabled(run.outer) != FALSE;
    run.log.push_back("inner quits");
    (void)WinPostQueueMsg(run.hmq, WM_QUIT, 0, 0);
    return 0;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

// Procedure of the outer dialog. It records the start-up message and, on OpenInner, runs a second
// modal loop inside its own message handling, so the outer loop stands still until the inner one
// ends.
MRESULT OuterProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  switch (msg) {
  case WM_INITDLG:
    // The pointer given last to WinCreateDlg arrives in mp2; the first test compares it with the
    // address of its own variable.
    run.createParams = PVOIDFROMMP(mp2);
    run.log.push_back("init");
    // Zero means FALSE here: the procedure has not set the focus itself and leaves that to the
    // dialog code.
    return 0;
  case OpenInner: {
    // Passing hwnd as the owner links the two dialogs, so running the inner one disables the outer
    // one.
    run.inner = WinCreateDlg(HWND_DESKTOP, hwnd, InnerProc, reinterpret_cast<PDLGTEMPLATE>(run.tmpl.data()), nullptr);
    (void)WinPostMsg(run.inner, Quit, 0, 0);
    // Quit was posted before this call and waits in the queue until the inner loop reads it.
    // Without that message nothing would end the loop.
    ULONG r = WinProcessDlg(run.inner);
    run.log.push_back("inner ended " + std::to_string(r));
    return 0;
  }
  default:
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
  }
}

TEST_F(ControlsTest, TemplateMakesADialogFrameInDialogUnits)
{
  std::vector<uint8_t> t = frameTemplate();
  int params = 42;
  run = DialogRun{};
  HWND dlg = WinCreateDlg(HWND_DESKTOP, HWND_DESKTOP, OuterProc, reinterpret_cast<PDLGTEMPLATE>(t.data()), &params);
  ASSERT_NE(dlg, 0u);
  EXPECT_EQ(run.createParams, &params);
  // WS_VISIBLE is not among the template's styles, so creating the dialog must leave it hidden.
  EXPECT_FALSE(WinIsWindowVisible(dlg));
  ULONG style = WinQueryWindowULong(dlg, QWL_STYLE);
  EXPECT_NE(style & FS_DLGBORDER, 0u);
  EXPECT_NE(WinWindowFromID(dlg, FID_TITLEBAR), 0u);
  EXPECT_NE(WinWindowFromID(dlg, FID_SYSMENU), 0u);
  EXPECT_EQ(WinWindowFromID(dlg, FID_MINMAX), 0u);
  EXPECT_EQ(WinQueryWindowUShort(dlg, QWS_ID), 1);
  SWP s{};
  ASSERT_TRUE(WinQueryWindowPos(dlg, &s));
  // A dialog unit is a quarter of a 6-pel character across and an eighth
  // of a 16-pel one up.
  EXPECT_EQ(s.cx, 171 * 6 / 4);
  // The divisions drop the remainder: 171 units across give 1026 / 4 = 256 pels, 63 up give 1008 /
  // 8 = 126, and an x of 5 gives 30 / 4 = 7.
  EXPECT_EQ(s.cy, 63 * 16 / 8);
  EXPECT_EQ(s.x, 5 * 6 / 4);
  // The window is of the frame class, yet its procedure must be the one passed to WinCreateDlg.
  EXPECT_EQ(reinterpret_cast<PFNWP>(WinQueryWindowPtr(dlg, QWP_PFNWP)), &OuterProc);
  EXPECT_TRUE(WinDestroyWindow(dlg));

  // A template that says it is shorter than its items is refused.
  std::vector<uint8_t> bad = t;
  // This overwrites the low byte of cbTemplate, turning 49 into 20, which covers the header but
  // not the 30-byte item after it.
  bad[0] = 20;
  EXPECT_EQ(WinCreateDlg(HWND_DESKTOP, HWND_DESKTOP, OuterProc, reinterpret_cast<PDLGTEMPLATE>(bad.data()), nullptr),
            0u);
  // WinDlgBox returns an answer and no window handle, so failing to make the dialog for resource
  // 100 has to show as DID_ERROR.
  EXPECT_EQ(WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, OuterProc, 0, 100, nullptr), ULONG(DID_ERROR));
}

TEST_F(ControlsTest, DismissHidesAndMarksAndTheDialogRunsAgain)
{
  makeFrame();
  std::vector<uint8_t> t = frameTemplate();
  run = DialogRun{};
  HWND dlg = WinCreateDlg(HWND_DESKTOP, frame, OuterProc, reinterpret_cast<PDLGTEMPLATE>(t.data()), nullptr);
  ASSERT_NE(dlg, 0u);
  // Ways to end the dialog and the answer for each. For WM_COMMAND the answer is the command's id,
  // and 77 shows that this holds for ids other than OK and Cancel.
  struct {
    const char* how;
    ULONG msg;
    MPARAM mp1;
    ULONG answer;
  } ways[] = {
      {"WM_COMMAND", WM_COMMAND, MPFROMSHORT(DID_OK), DID_OK},
      {"WM_CLOSE", WM_CLOSE, 0, DID_CANCEL},
      {"a command of its own", WM_COMMAND, MPFROMSHORT(77), 77},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.how);
    // The program clears the mark itself before it runs the dialog again.
    ASSERT_TRUE(WinSetWindowUShort(dlg, QWS_FLAGS, WinQueryWindowUShort(dlg, QWS_FLAGS) & ~FF_DLGDISMISSED));
    // Posted before the loop starts, so WinProcessDlg finds it in the queue and returns.
    ASSERT_TRUE(WinPostMsg(dlg, w.msg, w.mp1, 0));
    EXPECT_EQ(WinProcessDlg(dlg), w.answer);
    // The dialog is hidden but not destroyed, which lets the next round use the same handle.
    EXPECT_FALSE(WinIsWindowVisible(dlg));
    EXPECT_NE(WinQueryWindowUShort(dlg, QWS_FLAGS) & FF_DLGDISMISSED, 0);
    EXPECT_TRUE(WinIsWindowEnabled(frame));
  }
  // Dismissing runs no loop and ends none: the mark is all it leaves.
  ASSERT_TRUE(WinSetWindowUShort(dlg, QWS_FLAGS, 0));
  // No loop is run here to show the dialog, so it is shown by hand; otherwise the check that
  // dismissing hides it would prove nothing.
  ASSERT_TRUE(WinShowWindow(dlg, TRUE));
  ASSERT_TRUE(WinDismissDlg(dlg, 5));
  EXPECT_FALSE(WinIsWindowVisible(dlg));
  EXPECT_EQ(WinQueryWindowUShort(dlg, QWS_FLAGS) & FF_DLGDISMISSED, FF_DLGDISMISSED);
  // The mark is still set, so WinProcessDlg hands back the 5 at once. Nothing was posted that
  // could end a loop, which is why the rounds above have to clear the mark first.
  EXPECT_EQ(WinProcessDlg(dlg), 5u);
  EXPECT_TRUE(WinDestroyWindow(dlg));
}

TEST_F(ControlsTest, NestedModalDialogsDisableTheirOwnersAndQuitEndsThemAll)
{
  makeFrame();
  run = DialogRun{};
  // These fields are filled after the reset above, which would wipe them, and before any message
  // is handled, because the procedures read them.
  run.tmpl = frameTemplate();
  run.frame = frame;
  run.hmq = hmq;
  run.outer = WinCreateDlg(HWND_DESKTOP, frame, OuterProc, reinterpret_cast<PDLGTEMPLATE>(run.tmpl.data()), nullptr);
  ASSERT_NE(run.outer, 0u);
  ASSERT_TRUE(WinPostMsg(run.outer, OpenInner, 0, 0));
  EXPECT_EQ(WinProcessDlg(run.outer), ULONG(DID_ERROR));
  // The order shows the nesting: the inner loop ends before the outer call returns. 65535 is
  // DID_ERROR, and there is one "init" because InnerProc logs none.
  EXPECT_EQ(run.log, (std::vector<std::string>{"init", "inner quits", "inner ended 65535"}));
  // While the inner one ran, the frame and the outer dialog took no input.
  EXPECT_FALSE(run.frameEnabled);
  EXPECT_FALSE(run.outerEnabled);
  // Both owners must be usable again even though WM_QUIT, and no dismissal, ended the two loops.
  EXPECT_TRUE(WinIsWindowEnabled(frame));
  EXPECT_TRUE(WinIsWindowEnabled(run.outer));
  // The quit is passed on to the program's own loop.
  QMSG q;
  // The first call removes the WM_QUIT and the second finds none, so two loops passing it on must
  // leave exactly one. Removing it also keeps it from a later message loop.
  EXPECT_TRUE(WinPeekMsg(hab, &q, NULLHANDLE, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_FALSE(WinPeekMsg(hab, &q, NULLHANDLE, WM_QUIT, WM_QUIT, PM_REMOVE));
  // The inner dialog goes first because the outer one owns it, and PM destroys owned windows
  // together with their owner.
  EXPECT_TRUE(WinDestroyWindow(run.inner));
  EXPECT_TRUE(WinDestroyWindow(run.outer));
}

// Where InjectingProc clicks. The test sets it before the loop runs.
POINTL pressAt;
constexpr ULONG Inject = WM_USER + 3;

// Dialog procedure that plays the user: on Inject it feeds in mouse and key events from within the
// modal loop, when the owner is disabled.
MRESULT InjectingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  if (msg == Inject) {
    // The user, while the dialog runs: a click on the owner's menu bar, then
    // Esc.
    LXINPUT down{LXIN_BUTTONDOWN, run.frame, pressAt.x, pressAt.y, 1, FALSE, 0, 0, 0, 0, 0};
    LXINPUT up = down;
    up.kind = LXIN_BUTTONUP;
    // The key is aimed at the dialog and ends its loop with DID_CANCEL; without it the test would
    // hang.
    LXINPUT esc{LXIN_KEY, hwnd, 0, 0, 0, FALSE, 0, VK_ESC, 0, 0, 0};
    // EXPECT is used because a failing ASSERT returns without a value, which a function returning
    // MRESULT cannot do.
    EXPECT_TRUE(LxInjectInput(&down));
    EXPECT_TRUE(LxInjectInput(&up));
    EXPECT_TRUE(LxInjectInput(&esc));
    return 0;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

TEST_F(ControlsTest, DisabledOwnerTakesNoInputWhileADialogRuns)
{
  makeFrame();
  HWND bar = makeMenuBar();
  std::vector<uint8_t> t = frameTemplate();
  run = DialogRun{};
  run.frame = frame;
  HWND dlg = WinCreateDlg(HWND_DESKTOP, frame, InjectingProc, reinterpret_cast<PDLGTEMPLATE>(t.data()), nullptr);
  ASSERT_NE(dlg, 0u);
  RECTL f = itemRect(bar, 10);
  // Two pels inside the corner of item 10, so that the click would open its submenu if the frame
  // took input.
  pressAt = inTop(bar, f.xLeft + 2, f.yBottom + 2);
  ASSERT_TRUE(WinPostMsg(dlg, Inject, 0, 0));
  EXPECT_EQ(WinProcessDlg(dlg), ULONG(DID_CANCEL));
  // Handles whatever the click may have left in the queue before the menu is examined.
  pump();
  // SHORT1FROMMR gives an unsigned half, and the cast restores the sign so that it can equal
  // MIT_NONE.
  EXPECT_EQ(SHORT(SHORT1FROMMR(WinSendMsg(bar, MM_QUERYSELITEMID, 0, 0))), MIT_NONE);
  EXPECT_FALSE(WinIsWindowVisible(subMenuOf(bar, 10)));
  // The owner is active again afterwards.
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frame);
  EXPECT_TRUE(WinDestroyWindow(dlg));
}

TEST_F(ControlsTest, DialogItemTextGoesToTheItem)
{
  std::vector<uint8_t> t = frameTemplate();
  HWND dlg = WinCreateDlg(HWND_DESKTOP, HWND_DESKTOP, WinDefDlgProc, reinterpret_cast<PDLGTEMPLATE>(t.data()), nullptr);
  ASSERT_NE(dlg, 0u);
  HWND item = WinCreateWindow(dlg, "TestClient", "", WS_VISIBLE, 10, 10, 50, 20, dlg, HWND_TOP, 42, nullptr, nullptr);
  ASSERT_NE(item, 0u);
  ASSERT_TRUE(WinSetDlgItemText(dlg, 42, "Name"));
  char text[16];
  EXPECT_EQ(WinQueryDlgItemText(dlg, 42, sizeof text, text), 4u);
  EXPECT_STREQ(text, "Name");
  // There is no item 43. The buffer still holds "Name" from the call above, so the empty string
  // expected next shows that a failed query clears it.
  EXPECT_EQ(WinQueryDlgItemText(dlg, 43, sizeof text, text), 0u);
  EXPECT_STREQ(text, "");
  EXPECT_FALSE(WinSetDlgItemText(dlg, 43, "x"));
  EXPECT_TRUE(WinDestroyWindow(dlg));
}

// A template of a frame with an entry field and two push buttons, OK the
// default one, each item 30 bytes after the 14 of the header.
std::vector<uint8_t> formTemplate()
{
  // The varying fields of one template item; formTemplate turns each into a 30-byte record plus
  // its text.
  struct Item {
    USHORT cls;
    const char* text;
    ULONG style;
    USHORT x, y, cx, cy, id;
  };
  const Item items[] = {
      {1, "Form", WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER, 10, 10, 160, 60, 1},
      {6, "", WS_VISIBLE | WS_TABSTOP | ES_MARGIN, 8, 36, 140, 12, 10},
      {3, "~OK", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON | BS_DEFAULT, 8, 8, 40, 14, DID_OK},
      {3, "~Other", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 56, 8, 40, 14, 20},
  };
  constexpr size_t N = sizeof items / sizeof items[0];
  // Texts start after the header and four items, at 14 + 120 = 134. The vector has this size from
  // the start, so the records can be filled while texts are appended behind them.
  size_t strings = 14 + 30 * N;
  std::vector<uint8_t> t(strings, 0);
  // The index is applied to t anew in each call, so growth of the vector in the loop below cannot
  // leave a stale pointer.
  auto put16 = [&](size_t at, USHORT v) { std::memcpy(&t[at], &v, 2); };
  auto put32 = [&](size_t at, ULONG v) { std::memcpy(&t[at], &v, 4); };
  put16(4, 850);
  put16(6, 14);
  put16(8, 1);
  put16(10, 0xFFFF);
  for (size_t i = 0; i < N; i++) {
    size_t at = 14 + 30 * i;
    // The frame comes first and counts the three items after it as its children.
    put16(at + 2, i == 0 ? USHORT(N - 1) : 0);  // cChildren
    put16(at + 6, items[i].cls);                // a class number
    put16(at + 8, USHORT(std::strlen(items[i].text)));
    // The size before the insert is where the text will land: "Form" at 134, the empty text at
    // 139, "~OK" at 140 and "~Other" at 144.
    put16(at + 10, USHORT(t.size()));
    t.insert(t.end(), items[i].text, items[i].text + std::strlen(items[i].text) + 1);
    put32(at + 12, items[i].style);
    put16(at + 16, items[i].x);
    put16(at + 18, items[i].y);
    put16(at + 20, items[i].cx);
    put16(at + 22, items[i].cy);
    put16(at + 24, items[i].id);
    put16(at + 26, 0xFFFF);
    put16(at + 28, 0xFFFF);
  }
  // Replaces the 0xFFFF the loop wrote for the frame, now that the place of its flags is known:
  // 151, after the last text.
  put16(14 + 28, USHORT(t.size()));
  ULONG fcf = FCF_TITLEBAR | FCF_SYSMENU;
  t.insert(t.end(), reinterpret_cast<uint8_t*>(&fcf), reinterpret_cast<uint8_t*>(&fcf) + 4);
  // The total is known only now: 151 + 4 = 155 bytes.
  put16(0, USHORT(t.size()));
  return t;
}

TEST_F(ControlsTest, DialogOfAnEntryFieldAndPushButtonsAnswersTheKeyboard)
{
  makeFrame();
  std::vector<uint8_t> t = formTemplate();
  // Keys typed into a shown dialog, from the entry field that has the focus
  // at first, and the answer they give.
  struct {
    const char* how;
    // The focus order is entry field, OK, Other, and round again. Two Tabs therefore reach Other,
    // and so does one Shift+Tab going backwards.
    std::vector<std::pair<ULONG, ULONG>> keys;  // virtual key, flags
    ULONG answer;
  } cases[] = {
      {"Enter in the entry field presses the default button", {{VK_NEWLINE, 0}}, DID_OK},
      {"Enter on the other button presses it", {{VK_TAB, 0}, {VK_TAB, 0}, {VK_NEWLINE, 0}}, 20},
      {"Space on the other button presses it", {{VK_BACKTAB, KC_SHIFT}, {VK_SPACE, 0}}, 20},
      {"Esc cancels", {{VK_ESC, 0}}, DID_CANCEL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    // A new dialog for each case gives an empty entry field and the first focus again. The default
    // procedure serves directly as the dialog's own.
    HWND dlg = WinCreateDlg(HWND_DESKTOP, frame, WinDefDlgProc, reinterpret_cast<PDLGTEMPLATE>(t.data()), nullptr);
    ASSERT_NE(dlg, 0u);
    HWND entry = WinWindowFromID(dlg, 10), ok = WinWindowFromID(dlg, DID_OK), other = WinWindowFromID(dlg, 20);
    ASSERT_NE(entry, 0u);
    ASSERT_NE(ok, 0u);
    ASSERT_NE(other, 0u);
    EXPECT_NE(LONGFROMMR(WinSendMsg(ok, WM_QUERYDLGCODE, 0, 0)) & DLGC_DEFAULT, 0);
    // The zeros for place and size are ignored, since neither SWP_MOVE nor SWP_SIZE is given.
    ASSERT_TRUE(WinSetWindowPos(dlg, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ZORDER | SWP_ACTIVATE));
    pump();
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), entry);
    tap(dlg, 0, 0, 'a');
    tap(dlg, 0, 0, 'b');
    // Tab goes round the three and Shift+Tab back.
    HWND order[] = {ok, other, entry};
    for (HWND next : order) {
      tap(dlg, VK_TAB);
      EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), next);
    }
    // One step back and one forward leave the focus on the entry field, where the keys of each
    // case must start.
    tap(dlg, VK_BACKTAB, KC_SHIFT);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), other);
    tap(dlg, VK_TAB);
    ASSERT_EQ(WinQueryFocus(HWND_DESKTOP), entry);
    // The last key is read by the dialog's own loop.
    for (size_t i = 0; i + 1 < c.keys.size(); i++)
      tap(dlg, c.keys[i].first, c.keys[i].second);
    key(dlg, c.keys.back().first, c.keys.back().second);
    key(dlg, c.keys.back().first, c.keys.back().second | KC_KEYUP);
    EXPECT_EQ(WinProcessDlg(dlg), c.answer);
    EXPECT_FALSE(WinIsWindowVisible(dlg));
    // The keys the entry field had no use for changed nothing in it.
    char text[16];
    EXPECT_EQ(WinQueryDlgItemText(dlg, 10, sizeof text, text), 2u);
    EXPECT_STREQ(text, "ab");
    EXPECT_TRUE(WinIsWindowEnabled(frame));
    EXPECT_TRUE(WinDestroyWindow(dlg));
  }
}

TEST_F(ControlsTest, MessageBoxWithoutADisplayWritesAndAnswersAtOnce)
{
  // Styles and the answer expected when nobody can press a button. The last one yields MBID_ERROR
  // and must write nothing.
  struct {
    ULONG style;
    ULONG answer;
  } cases[] = {
      {MB_OK | MB_INFORMATION, MBID_OK}, {MB_YESNO | MB_ICONQUESTION, MBID_NO},
      {MB_OKCANCEL, MBID_CANCEL},        {MB_ABORTRETRYIGNORE | MB_ERROR, MBID_ABORT},
      {MB_YESNOCANCEL, MBID_CANCEL},     {0x000F, MBID_ERROR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    // Captured anew for each case, so a line from one box cannot satisfy the check for the next.
    testing::internal::CaptureStderr();
    ULONG answer = WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "The text", "Caption", 0, c.style);
    std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(written, c.answer == MBID_ERROR ? "" : "Caption: The text\n");
  }
}

}  // namespace
