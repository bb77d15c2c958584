// Dragging between windows of the program: the messages each side hears,
// the operation from the modifier keys, and the lifetime of every record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/PmFixture.h"
#include "os2/lxtest.h"

namespace {

using support::PmTest;

struct Heard {
  std::vector<std::string> events;   // "OVER(op)", "LEAVE", "DROP", "END(id)"
  std::vector<std::string> dropped;  // container + name of each dropped item
  // Makes the target post itself the message that destroys it, on each DM_DRAGOVER.
  bool destroyOnOver = false;
  HWND underPointer = 0;  // the top-level window just inside the pointer
};
// Global because the window procedures are plain functions without access to the fixture. SetUp
// replaces it, so events of one test do not reach the next.
Heard heard;

// The queried length leaves out the terminator, so the buffer gets one byte more and is then cut
// to the count copied. "C:\data\" has 8 characters: 9 bytes are offered and 8 kept.
std::string nameOf(HSTR h)
{
  std::string s(DrgQueryStrNameLen(h) + 1, '\0');
  s.resize(DrgQueryStrName(h, ULONG(s.size()), s.data()));
  return s;
}

// A target as the library's window class and a file panel make one: access
// and free around every message but the drop, whose information it keeps
// until it has rendered the items.
MRESULT TargetProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  // mp1 is a DRAGINFO only for the drag messages, so the pointer may be followed only inside their
  // cases.
  auto* info = static_cast<PDRAGINFO>(PVOIDFROMMP(mp1));
  switch (msg) {
  case DM_DRAGOVER: {
    EXPECT_TRUE(DrgAccessDraginfo(info));
    heard.events.push_back("OVER(" + std::to_string(info->usOperation) + ")");
    // Target emphasis, drawn while the drag runs.
    HPS hps = DrgGetPS(hwnd);
    EXPECT_NE(hps, NULLHANDLE);
    // Paints the 4 by 4 pels in the window's lower left corner red; DropPositionIsOnTheScreen
    // looks for that colour at pel (1, 1).
    RECTL corner{0, 0, 4, 4};
    (void)GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
    (void)WinFillRect(hps, &corner, 0xFF0000);
    EXPECT_TRUE(DrgReleasePS(hps));
    // mp2 holds the pointer in screen coordinates. With FALSE the search stops at children of the
    // desktop, so a window of drag images lying there is found instead of the target.
    POINTL inside{SHORT1FROMMP(mp2) + 1, SHORT2FROMMP(mp2) + 1};
    heard.underPointer = WinWindowFromPoint(HWND_DESKTOP, &inside, FALSE);
    // One item without the file mechanism is enough to turn the answer into DOR_NEVERDROP. The
    // result is kept in a local because the record may not be read after the free below.
    bool files = true;
    for (ULONG i = 0; i < info->cditem; i++)
      files = files && DrgVerifyRMF(DrgQueryDragitemPtr(info, i), DRM_OS2FILE, nullptr);
    EXPECT_TRUE(DrgFreeDraginfo(info));
    if (heard.destroyOnOver)
      (void)WinPostMsg(hwnd, WM_USER, 0, 0);
    // The destroying message above is posted, not sent, so this answer is returned while the
    // window still exists.
    return MRFROM2SHORT(files ? DOR_DROP : DOR_NEVERDROP, DO_MOVE);
  }
  case DM_DROPHELP:
    heard.events.push_back("HELP");
    return 0;
  case DM_DRAGLEAVE:
    EXPECT_TRUE(DrgAccessDraginfo(info));
    heard.events.push_back("LEAVE");
    EXPECT_TRUE(DrgFreeDraginfo(info));
    return 0;
  // The order matters: names are copied and conversations ended while the strings and items are
  // still there, then the string handles are deleted through the record, and the record is freed
  // last. On a drop this cleanup is the target's, as drag() frees only when nothing was dropped.
  case DM_DROP: {
    EXPECT_TRUE(DrgAccessDraginfo(info));
    heard.events.push_back("DROP");
    for (ULONG i = 0; i < info->cditem; i++) {
      PDRAGITEM item = DrgQueryDragitemPtr(info, i);
      // The full name is the container followed by the source name: "C:\data\" and "a.txt" give
      // "C:\data\a.txt".
      heard.dropped.push_back(nameOf(item->hstrContainerName) + nameOf(item->hstrSourceName));
      (void)DrgSendTransferMsg(info->hwndSource, DM_ENDCONVERSATION, MPFROMLONG(item->ulItemID),
                               MPFROMLONG(DMFL_TARGETSUCCESSFUL));
    }
    EXPECT_TRUE(DrgDeleteDraginfoStrHandles(info));
    EXPECT_TRUE(DrgFreeDraginfo(info));
    return 0;
  }
  case WM_USER:
    (void)WinDestroyWindow(hwnd);
    return 0;
  default:
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

// Plays the source window. It notes renders and ended conversations but not a DM_DRAGOVER of its
// own, so events from a drag across both windows show only the target's OVER entries.
MRESULT SourceProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  // A source that renders frees the transfer it was given.
  if (msg == DM_RENDER) {
    heard.events.push_back("RENDER");
    EXPECT_TRUE(DrgFreeDragtransfer(static_cast<PDRAGTRANSFER>(PVOIDFROMMP(mp1))));
    return MRFROMLONG(TRUE);
  }
  if (msg == DM_ENDCONVERSATION) {
    // The id is the ulItemID that offer() gave the item, so two dropped files end as END(10) and
    // END(11).
    heard.events.push_back("END(" + std::to_string(LONGFROMMP(mp1)) + ")");
    return 0;
  }
  // Lets a test queue the source's end, to be carried out once the drag is running.
  if (msg == WM_USER) {
    (void)WinDestroyWindow(hwnd);
    return 0;
  }
  // The source refuses a drop on itself.
  if (msg == DM_DRAGOVER)
    return MRFROM2SHORT(DOR_NODROP, 0);
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Sets up a source and a target side by side, each 100 by 100 pels, with the target's left edge at
// 200. A test places the pointer with moveTo, queues the rest of the gesture with input, and lets
// drag play it; the window procedures fill heard, and expectAllFreed checks that no record is
// left.
class DragTest : public PmTest
{
protected:
  HWND source = 0, target = 0;

  void SetUp() override
  {
    PmTest::SetUp();
    heard = Heard{};
    ASSERT_TRUE(WinRegisterClass(hab, "DragSource", SourceProc, 0, 0));
    ASSERT_TRUE(WinRegisterClass(hab, "DragTarget", TargetProc, 0, 0));
    source = WinCreateWindow(HWND_DESKTOP, "DragSource", "", WS_VISIBLE, 0, 0, 100, 100, NULLHANDLE, HWND_TOP, 1,
                             nullptr, nullptr);
    target = WinCreateWindow(HWND_DESKTOP, "DragTarget", "", WS_VISIBLE, 200, 0, 100, 100, NULLHANDLE, HWND_TOP, 2,
                             nullptr, nullptr);
    ASSERT_NE(source, 0u);
    ASSERT_NE(target, 0u);
    // Keys go to the focus window, as a user's would.
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, source));
    pump();
  }

  void TearDown() override
  {
    // A test may already have had the target destroy itself.
    if (WinIsWindow(hab, target))
      (void)WinDestroyWindow(target);
    (void)WinDestroyWindow(source);
    PmTest::TearDown();
  }

  // Two files, as a panel offers them.
  PDRAGINFO offer()
  {
    PDRAGINFO info = DrgAllocDraginfo(2);
    EXPECT_NE(info, nullptr);
    const char* names[] = {"a.txt", "b c.txt"};
    for (ULONG i = 0; i < 2; i++) {
      DRAGITEM item{};
      item.hwndItem = source;
      // Ids start at 10, so an id in the events cannot be mistaken for an item's index.
      item.ulItemID = 10 + i;
      item.hstrType = DrgAddStrHandle(DRT_TEXT);
      item.hstrRMF = DrgAddStrHandle("<DRM_OS2FILE,DRF_UNKNOWN>");
      item.hstrContainerName = DrgAddStrHandle("C:\\data\\");
      item.hstrSourceName = DrgAddStrHandle(names[i]);
      // Both names share one string handle, so it must not be deleted once for each field.
      item.hstrTargetName = item.hstrSourceName;
      // All three operations are offered, so the modifier keys alone decide which one the target
      // hears.
      item.fsSupportedOps = DO_COPYABLE | DO_MOVEABLE | DO_LINKABLE;
      EXPECT_TRUE(DrgSetDragitem(info, &item, sizeof item, i));
    }
    return info;
  }

  // Only queues an event; nothing is handled until a pump or a drag runs. Positions count from the
  // lower left corner of the given window, so (7, 9) over the target is (207, 9) on the screen.
  void input(ULONG kind, HWND top, LONG x, LONG y, ULONG vk = 0, ULONG flags = 0)
  {
    LXINPUT in{};
    in.kind = kind;
    in.hwndTop = top;
    in.x = x;
    in.y = y;
    in.button = 2;
    in.virtualKey = vk;
    in.keyFlags = flags;
    // A fatal failure leaves only this helper; the calling test goes on.
    ASSERT_TRUE(LxInjectInput(&in));
  }

  // Puts the pointer over a window before the drag starts there.
  void moveTo(HWND top, LONG x, LONG y)
  {
    input(LXIN_MOTION, top, x, y);
    pump();
  }

  // Runs a drag over input queued before it, as a user's hand comes faster
  // than the program; the source frees what was not dropped, as PM asks.
  HWND drag(PDRAGINFO info, PDRAGIMAGE images = nullptr, ULONG count = 0)
  {
    // DrgDrag runs its own message loop and returns only when the drag is over, so the input that
    // ends it must be queued by now. The result is the window dropped on, or NULLHANDLE when there
    // was no drop and the record is still the source's to free.
    HWND to = DrgDrag(source, info, images, count, VK_ENDDRAG, nullptr);
    if (to == NULLHANDLE) {
      EXPECT_TRUE(DrgDeleteDraginfoStrHandles(info));
      EXPECT_TRUE(DrgFreeDraginfo(info));
    }
    // Delivers what is still queued, so that heard is complete when the test reads it.
    pump();
    return to;
  }

  static void expectAllFreed()
  {
    // The counts start at 1 so that a query which leaves them unwritten cannot pass for zero.
    ULONG infos = 1, strings = 1, transfers = 1;
    ASSERT_TRUE(LxQueryDragResources(&infos, &strings, &transfers));
    EXPECT_EQ(infos, 0u);
    EXPECT_EQ(strings, 0u);
    EXPECT_EQ(transfers, 0u);
  }
};

TEST_F(DragTest, DropDeliversOperationItemsAndConversationEnds)
{
  // A vk of 0 means that no key is pressed. For a link Shift goes down first, and Ctrl follows
  // with both flags set.
  struct Case {
    ULONG vk;
    ULONG flags;
    USHORT op;
  } cases[] = {{0, 0, DO_DEFAULT},
               {VK_CTRL, KC_CTRL, DO_COPY},
               {VK_SHIFT, KC_SHIFT, DO_MOVE},
               {VK_CTRL, KC_CTRL | KC_SHIFT, DO_LINK}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    heard = Heard{};
    moveTo(target, 40, 40);
    if (c.flags == (KC_CTRL | KC_SHIFT))
      input(LXIN_KEY, source, 0, 0, VK_SHIFT, KC_SHIFT);
    if (c.vk != 0)
      input(LXIN_KEY, source, 0, 0, c.vk, c.flags);
    // Motion after the keys makes the target hear the operation they select.
    input(LXIN_MOTION, target, 50, 50);
    input(LXIN_BUTTONUP, target, 50, 50);
    EXPECT_EQ(drag(offer()), target);
    std::string op = "OVER(" + std::to_string(c.op) + ")";
    // The drag may start before the keys reach the layer; the motions and
    // the drop come after them.
    ASSERT_GE(heard.events.size(), 5u);
    // Only the last five events are compared, so an earlier OVER with the default operation does
    // no harm.
    EXPECT_EQ(std::vector<std::string>(heard.events.end() - 5, heard.events.end()),
              (std::vector<std::string>{op, op, "DROP", "END(10)", "END(11)"}));
    EXPECT_EQ(heard.dropped, (std::vector<std::string>{"C:\\data\\a.txt", "C:\\data\\b c.txt"}));
    // Keys are let go and pumped through before the next case, which would otherwise start with
    // the modifier still down.
    if (c.vk != 0)
      input(LXIN_KEY, source, 0, 0, c.vk, KC_KEYUP);
    if (c.flags == (KC_CTRL | KC_SHIFT))
      input(LXIN_KEY, source, 0, 0, VK_SHIFT, KC_KEYUP);
    pump();
    expectAllFreed();
  }
}

TEST_F(DragTest, DropPositionIsOnTheScreen)
{
  moveTo(target, 7, 9);
  input(LXIN_BUTTONUP, target, 7, 9);
  PDRAGINFO info = offer();
  ASSERT_EQ(drag(info), target);
  // The target freed it; its fields were read before, through the record.
  EXPECT_EQ(heard.events.back(), "END(11)");
  expectAllFreed();
  moveTo(target, 7, 9);
  PDRAGINFO again = offer();
  input(LXIN_BUTTONUP, target, 7, 9);
  // This extra hold keeps the record readable after the target's free, and the free at the end of
  // the test gives it back.
  ASSERT_TRUE(DrgAccessDraginfo(again));
  ASSERT_EQ(drag(again), target);
  // The target's left edge at 200 plus 7 within it makes 207; its bottom edge is at 0, so y stays
  // 9.
  EXPECT_EQ(again->xDrop, 207);
  EXPECT_EQ(again->yDrop, 9);
  EXPECT_EQ(again->hwndSource, source);
  EXPECT_EQ(LxQueryPresentedPel(target, 1, 1), 0xFF0000);
  EXPECT_TRUE(DrgFreeDraginfo(again));
  expectAllFreed();
}

TEST_F(DragTest, EscCancelsWithDragLeave)
{
  moveTo(target, 50, 50);
  // Esc is queued ahead of the button release, so by the time the release comes there is no drag
  // left to drop.
  input(LXIN_KEY, source, 0, 0, VK_ESC, 0);
  input(LXIN_BUTTONUP, target, 50, 50);
  EXPECT_EQ(drag(offer()), NULLHANDLE);
  EXPECT_EQ(heard.events, (std::vector<std::string>{"OVER(" + std::to_string(DO_DEFAULT) + ")", "LEAVE"}));
  EXPECT_TRUE(heard.dropped.empty());
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE);
  expectAllFreed();
}

TEST_F(DragTest, RefusedDropLeavesTheSourceOwner)
{
  // Released over the source, which refuses: nothing is dropped anywhere.
  moveTo(target, 50, 50);
  input(LXIN_MOTION, source, 50, 50);
  input(LXIN_BUTTONUP, source, 50, 50);
  EXPECT_EQ(drag(offer()), NULLHANDLE);
  // The source records no OVER, so the target's LEAVE stays the last entry although the pointer
  // went on to another window.
  EXPECT_EQ(heard.events.back(), "LEAVE");
  expectAllFreed();
}

TEST_F(DragTest, TargetDestroyedDuringDragEndsIt)
{
  moveTo(target, 50, 50);
  heard.destroyOnOver = true;
  input(LXIN_MOTION, target, 60, 60);
  EXPECT_EQ(drag(offer()), NULLHANDLE);
  EXPECT_FALSE(WinIsWindow(hab, target));
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE);
  expectAllFreed();
  // The queue is the program's again.
  EXPECT_TRUE(WinPostMsg(source, WM_USER + 5, 0, 0));
  // WM_USER + 5 is used because SourceProc destroys its window on plain WM_USER. Getting the
  // message back shows that the drag's loop no longer takes what is posted.
  QMSG q;
  EXPECT_TRUE(WinPeekMsg(hab, &q, source, WM_USER + 5, WM_USER + 5, PM_REMOVE));
}

TEST_F(DragTest, SourceDestroyedDuringDragEndsIt)
{
  moveTo(target, 50, 50);
  (void)WinPostMsg(source, WM_USER, 0, 0);
  PDRAGINFO info = offer();
  // The WM_USER posted above is still queued, so the source goes while DrgDrag is running. This
  // call bypasses drag(), which is why the strings and the record are freed by hand below.
  EXPECT_EQ(DrgDrag(source, info, nullptr, 0, VK_ENDDRAG, nullptr), NULLHANDLE);
  EXPECT_FALSE(WinIsWindow(hab, source));
  EXPECT_EQ(heard.events.back(), "LEAVE");
  EXPECT_TRUE(DrgDeleteDraginfoStrHandles(info));
  EXPECT_TRUE(DrgFreeDraginfo(info));
  expectAllFreed();
}

TEST_F(DragTest, F1AsksTheTargetForHelpAndDropsNothing)
{
  moveTo(target, 50, 50);
  // F1 comes before the release: the target gets its help request, then the leave, and the release
  // no longer drops anything.
  input(LXIN_KEY, source, 0, 0, VK_F1, 0);
  input(LXIN_BUTTONUP, target, 50, 50);
  EXPECT_EQ(drag(offer()), NULLHANDLE);
  ASSERT_GE(heard.events.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(heard.events.end() - 2, heard.events.end()),
            (std::vector<std::string>{"HELP", "LEAVE"}));
  expectAllFreed();
}

TEST_F(DragTest, ImagesFollowThePointerInAWindowOfTheirOwn)
{
  HPOINTER icon = WinQuerySysPointer(HWND_DESKTOP, SPTR_FILE, FALSE);
  DRAGIMAGE images[2] = {};
  for (SHORT j = 0; j < 2; j++) {
    images[j].cb = sizeof images[j];
    images[j].hImage = icon;
    images[j].fl = DRG_ICON;
    // The second image lies 5 pels right of and above the first.
    images[j].cxOffset = images[j].cyOffset = SHORT(5 * j);
  }
  moveTo(target, 30, 30);
  input(LXIN_BUTTONUP, target, 30, 30);
  EXPECT_EQ(drag(offer(), images, 2), target);
  // The images lay under the pointer, yet the target heard the drop.
  HWND imagesWindow = heard.underPointer;
  // TargetProc noted this window during the drag. It must be neither the target nor nothing, and
  // it must be gone once the drag has ended.
  EXPECT_NE(imagesWindow, target);
  EXPECT_NE(imagesWindow, NULLHANDLE);
  EXPECT_FALSE(WinIsWindow(hab, imagesWindow));
  expectAllFreed();
}

TEST_F(DragTest, RenderingSourceHoldsTheTransferItFrees)
{
  PDRAGTRANSFER x = DrgAllocDragtransfer(1);
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(DrgSendTransferMsg(source, DM_RENDER, MPFROMP(x), 0), MRFROMLONG(TRUE));
  // The source's free was its own; the target's is still to come.
  EXPECT_TRUE(DrgFreeDragtransfer(x));
  EXPECT_EQ(heard.events, (std::vector<std::string>{"RENDER"}));
  // A window that does not render leaves the target the only holder.
  PDRAGTRANSFER y = DrgAllocDragtransfer(1);
  // TargetProc passes DM_RENDER on to the default procedure, which answers 0 and takes no hold, so
  // one free is enough.
  EXPECT_EQ(DrgSendTransferMsg(target, DM_RENDER, MPFROMP(y), 0), 0);
  EXPECT_TRUE(DrgFreeDragtransfer(y));
  expectAllFreed();
}

TEST(DragRecordsTest, RenderingAndFormatStrings)
{
  // A null format accepts whichever format goes with the mechanism, and names match without regard
  // to case. The form (A,B)x(C,D) offers each mechanism with each format, so
  // (DRM_OS2FILE,DRM_PRINT)x(DRF_TEXT) does not offer DRF_UNKNOWN. A mechanism without a format
  // offers nothing.
  struct Case {
    const char* rmf;
    const char* mech;
    const char* fmt;
    bool offered;
  } cases[] = {
      {"<DRM_OS2FILE,DRF_UNKNOWN>", DRM_OS2FILE, nullptr, true},
      {"<DRM_OS2FILE,DRF_UNKNOWN>", "drm_os2file", DRF_UNKNOWN, true},
      {"<DRM_PRINT,DRF_UNKNOWN>", DRM_OS2FILE, nullptr, false},
      {"<DRM_PRINT,DRF_TEXT>,<DRM_OS2FILE,DRF_TEXT>", DRM_OS2FILE, "DRF_TEXT", true},
      {"(DRM_OS2FILE,DRM_PRINT)x(DRF_TEXT,DRF_UNKNOWN)", "DRM_PRINT", DRF_UNKNOWN, true},
      {"(DRM_OS2FILE,DRM_PRINT)x(DRF_TEXT)", DRM_OS2FILE, DRF_UNKNOWN, false},
      {"<DRM_OS2FILE>", DRM_OS2FILE, nullptr, false},
      {"", DRM_OS2FILE, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rmf);
    DRAGITEM item{};
    item.hstrRMF = DrgAddStrHandle(c.rmf);
    EXPECT_EQ(DrgVerifyRMF(&item, c.mech, c.fmt) != FALSE, c.offered);
    EXPECT_TRUE(DrgDeleteStrHandle(item.hstrRMF));
  }
}

TEST(DragRecordsTest, StringHandlesAndRecordsHaveOneLifetime)
{
  HSTR h = DrgAddStrHandle("C:\\some dir\\");
  ASSERT_NE(h, 0u);
  EXPECT_EQ(DrgQueryStrNameLen(h), 12u);
  char small[5];
  // A short buffer gets what fits and a terminator: 5 bytes hold 4 of the 12 characters, and 4 is
  // the count returned.
  EXPECT_EQ(DrgQueryStrName(h, sizeof small, small), 4u);
  EXPECT_STREQ(small, "C:\\s");
  EXPECT_TRUE(DrgDeleteStrHandle(h));
  EXPECT_FALSE(DrgDeleteStrHandle(h));
  EXPECT_EQ(DrgQueryStrNameLen(h), 0u);
  EXPECT_EQ(DrgAddStrHandle(nullptr), 0u);

  PDRAGINFO info = DrgAllocDraginfo(1);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->cditem, 1);
  EXPECT_EQ(info->usOperation, DO_DEFAULT);
  DRAGITEM item{};
  // The record has one item, so index 1 is past the end; the next line is refused for a size one
  // byte short.
  EXPECT_FALSE(DrgSetDragitem(info, &item, sizeof item, 1));
  EXPECT_FALSE(DrgSetDragitem(info, &item, sizeof item - 1, 0));
  EXPECT_EQ(DrgQueryDragitemPtr(info, 1), nullptr);
  // Access and free pair up; the last free ends the record.
  EXPECT_TRUE(DrgAccessDraginfo(info));
  EXPECT_TRUE(DrgFreeDraginfo(info));
  // Allocation counts as the first hold and the access as the second, so this second free ends the
  // record and later calls fail.
  EXPECT_TRUE(DrgFreeDraginfo(info));
  EXPECT_FALSE(DrgAccessDraginfo(info));
  EXPECT_FALSE(DrgFreeDraginfo(info));

  PDRAGTRANSFER x = DrgAllocDragtransfer(2);
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x[1].hwndClient, 0u);
  // One free, through the first element, releases both transfers of the array.
  EXPECT_TRUE(DrgFreeDragtransfer(x));
  EXPECT_FALSE(DrgFreeDragtransfer(x));
  ULONG infos = 1, strings = 1, transfers = 1;
  ASSERT_TRUE(LxQueryDragResources(&infos, &strings, &transfers));
  EXPECT_EQ(infos + strings + transfers, 0u);
}

}  // namespace
