// Drag and drop with another program on a real X server: a small peer of
// our own, on a connection of its own, speaks the other side of XDND. It
// drops a URI list on a program window, and takes a drag out of one.
//
// The layer keeps one display for the whole process, so each scenario runs
// in a process of its own: the test starts this program again, filtered to
// the scenario, with the variable below set.
#include <gtest/gtest.h>

#include "os2.h"

#include "support/TempDir.h"
#include "support/X11Scenario.h"
#include "support/XPeer.h"
#include "support/XdndPeer.h"
#include "support/XvfbServer.h"
#include "os2/lxtest.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <sys/stat.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char* scenarioVariable = "OS2_X11_DRAG_SCENARIO";

// Gives an empty string when the conversion fails, so a caller that appends a backslash would then
// get a bare "\\".
std::string os2Path(const std::string& native)
{
  char buf[1024];
  return LxFromNativePath(native.c_str(), buf, sizeof buf) == 0 ? buf : "";
}

using support::DropResult;
using support::XdndPeer;

using support::windowNamed;

// --- The program's side ---------------------------------------------------------------

std::vector<std::string> dropped;
// Both are written by TargetProc on the thread that pumps messages and read by the test on that
// same thread, so they need no lock.
int drops = 0;

// Takes only items that can be rendered as an OS/2 file. On a drop it records them, ends the
// conversation for each one and then releases the drag's strings and info; other messages go to
// the default procedure.
MRESULT TargetProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  auto* info = static_cast<PDRAGINFO>(PVOIDFROMMP(mp1));
  if (msg == DM_DRAGOVER) {
    if (!DrgAccessDraginfo(info))
      return MRFROM2SHORT(DOR_NEVERDROP, 0);
    // Starts false for an empty drag, so a drag without items is refused instead of passing the
    // loop untested.
    bool files = info->cditem > 0;
    for (ULONG i = 0; i < info->cditem; i++)
      files = files && DrgVerifyRMF(DrgQueryDragitemPtr(info, i), DRM_OS2FILE, DRF_UNKNOWN);
    (void)DrgFreeDraginfo(info);
    return MRFROM2SHORT(files ? DOR_DROP : DOR_NEVERDROP, DO_COPY);
  }
  if (msg == DM_DROP) {
    EXPECT_TRUE(DrgAccessDraginfo(info));
    drops++;
    for (ULONG i = 0; i < info->cditem; i++) {
      PDRAGITEM item = DrgQueryDragitemPtr(info, i);
      char container[1024], name[256];
      (void)DrgQueryStrName(item->hstrContainerName, sizeof container, container);
      (void)DrgQueryStrName(item->hstrSourceName, sizeof name, name);
      // The container keeps its trailing backslash, so a file one.txt in C:\T is recorded as
      // "C:\T\|one.txt".
      dropped.push_back(std::string(container) + "|" + name);
      (void)DrgSendTransferMsg(info->hwndSource, DM_ENDCONVERSATION, MPFROMLONG(item->ulItemID),
                               MPFROMLONG(DMFL_TARGETSUCCESSFUL));
    }
    (void)DrgDeleteDraginfoStrHandles(info);
    (void)DrgFreeDraginfo(info);
    return 0;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

struct Program {
  HAB hab = 0;
  HMQ hmq = 0;
  HWND window = 0;

  // Stops at the first failure and leaves the later handles at 0, which the destructor takes as
  // nothing to release.
  bool open(const char* title)
  {
    hab = WinInitialize(0);
    hmq = WinCreateMsgQueue(hab, 0);
    if (hab == 0 || hmq == 0 || !WinRegisterClass(hab, "X11DragWindow", TargetProc, 0, 0))
      return false;
    // OS/2 measures y from the bottom: a bottom edge at 100 and a height of 200 cover X rows 468
    // to 668 on a screen 768 high.
    window = WinCreateWindow(HWND_DESKTOP, "X11DragWindow", title, 0, 100, 100, 300, 200, NULLHANDLE, HWND_TOP, 1,
                             nullptr, nullptr);
    return window != 0 && WinSetWindowText(window, title) && WinShowWindow(window, TRUE);
  }

  // Tears down in reverse order of creation: the window needs its queue, and the queue needs the
  // anchor block.
  ~Program()
  {
    if (window != 0)
      (void)WinDestroyWindow(window);
    if (hmq != 0)
      (void)WinDestroyMsgQueue(hmq);
    if (hab != 0)
      (void)WinTerminate(hab);
  }
};

TEST(X11DragTest, DropOfAnotherProgramNamesOnlyItsLocalFiles)
{
  // In the outer process this starts the child and returns. The name passed on must match this
  // test's own, since it is the filter that selects what the child runs.
  if (!support::inScenario(scenarioVariable))
    return support::runScenario(scenarioVariable, "X11DragTest.DropOfAnotherProgramNamesOnlyItsLocalFiles",
                                {"xdotool"});

  support::TempDir temp("x11drag");
  ASSERT_TRUE(temp.valid());
  const std::string& dir = temp.path();
  ASSERT_TRUE(support::WriteFile(dir + "/one.txt", "1"));
  ASSERT_TRUE(support::WriteFile(dir + "/two words.txt", "2"));
  Program prog;
  ASSERT_TRUE(prog.open("DropTarget"));
  XdndPeer peer;
  ASSERT_TRUE(peer.open());
  peer.makeWindow(0, 0, false);
  Window target = 0;
  ASSERT_TRUE(
      support::pumpUntil(prog.hab, [&] { return (target = windowNamed(peer.d, peer.root, "DropTarget")) != 0; }));
  support::pumpMessages(prog.hab, 100);

  std::atomic<bool> done{false};
  DropResult mixed, none;
  // The peer needs its own thread because the window can answer it only while this one pumps
  // messages.
  std::thread other([&] {
    // Root point (250, 468) is inside the window, which spans y 468 to 668.
    std::string list = "file://" + dir + "/one.txt\r\n" + "http://example.com/one.txt\r\n" + "file://" + dir +
                       "/two%20words.txt\r\n" + "file://elsewhere.example" + dir + "/one.txt\r\n" + "file://" + dir +
                       "/../" + dir.substr(dir.rfind('/') + 1) + "/one.txt\r\n" + "file://" + dir + "/missing.txt\r\n";
    // Only the first and third entries may arrive, the third with %20 decoded to a space. The rest
    // are a web address, a file on another host, a path through ".." that leads back to one.txt,
    // and a missing file.
    mixed = support::PeerDrops(peer, target, list, 250, 500);
    none = support::PeerDrops(peer, target, "http://example.com/a\r\nfile://" + dir + "/gone\r\n", 250, 500);
    // Set last, so the pump goes on until both drops have been answered.
    done = true;
  });
  bool ended = support::pumpUntil(
      prog.hab, [&] { return done.load(); }, 30000);
  // Joined before the result is asserted: an assertion that returned first would destroy a
  // joinable thread and end the process.
  other.join();
  ASSERT_TRUE(ended);

  EXPECT_TRUE(mixed.served);
  EXPECT_TRUE(mixed.accepted);
  EXPECT_TRUE(mixed.finishedOk);
  std::string container = os2Path(dir) + "\\";
  EXPECT_EQ(dropped, (std::vector<std::string>{container + "|one.txt", container + "|two words.txt"}));
  // Nothing it can name: refused, and no drop reaches the window.
  EXPECT_TRUE(none.served);
  EXPECT_FALSE(none.accepted);
  EXPECT_TRUE(none.finished);
  EXPECT_FALSE(none.finishedOk);
  EXPECT_EQ(drops, 1);
  // Both start at 1 so that a query that leaves them unwritten can't pass for a count of zero.
  ULONG infos = 1, strings = 1;
  EXPECT_TRUE(LxQueryDragResources(&infos, &strings, nullptr));
  EXPECT_EQ(infos + strings, 0u);
}

TEST(X11DragTest, DragOutOffersPercentEncodedUris)
{
  if (!support::inScenario(scenarioVariable))
    return support::runScenario(scenarioVariable, "X11DragTest.DragOutOffersPercentEncodedUris", {"xdotool"});

  support::TempDir temp("x11drag");
  ASSERT_TRUE(temp.valid());
  const std::string& dir = temp.path();
  ASSERT_TRUE(support::WriteFile(dir + "/a b.txt", "1"));
  ASSERT_TRUE(support::WriteFile(dir + "/50%.txt", "2"));
  Program prog;
  ASSERT_TRUE(prog.open("DragSource"));
  XdndPeer peer;
  ASSERT_TRUE(peer.open());
  peer.makeWindow(600, 300, true);
  Window ours = 0;
  // Being listed under its name is not enough; the window must also be viewable before the drag
  // starts.
  ASSERT_TRUE(support::pumpUntil(prog.hab, [&] {
    ours = windowNamed(peer.d, peer.root, "DragSource");
    XWindowAttributes a{};
    return ours != 0 && XGetWindowAttributes(peer.d, ours, &a) && a.map_state == IsViewable;
  }));
  support::pumpMessages(prog.hab, 100);

  PDRAGINFO info = DrgAllocDraginfo(2);
  ASSERT_NE(info, nullptr);
  const char* names[] = {"a b.txt", "50%.txt"};
  for (ULONG i = 0; i < 2; i++) {
    DRAGITEM item{};
    item.hwndItem = prog.window;
    item.hstrType = DrgAddStrHandle(DRT_TEXT);
    item.hstrRMF = DrgAddStrHandle("<DRM_OS2FILE,DRF_UNKNOWN>");
    item.hstrContainerName = DrgAddStrHandle((os2Path(dir) + "\\").c_str());
    item.hstrSourceName = DrgAddStrHandle(names[i]);
    // Source and target name share one string handle, so the item holds four distinct handles at
    // most.
    item.hstrTargetName = item.hstrSourceName;
    item.fsSupportedOps = DO_COPYABLE | DO_MOVEABLE;
    ASSERT_TRUE(DrgSetDragitem(info, &item, sizeof item, i));
  }

  std::string received, action;
  bool entered = false;
  std::thread other([&] {
    // The drag has the pointer once our grab of it fails.
    for (int i = 0; i < 1000; i++) {
      // A grab that succeeds is released at once so the drag can take the pointer. With 10 ms
      // between tries, the wait lasts about ten seconds at most.
      int g = XGrabPointer(peer.d, peer.win, False, 0, GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
      if (g == AlreadyGrabbed)
        break;
      if (g == GrabSuccess)
        XUngrabPointer(peer.d, CurrentTime);
      // Sends the release to the server before the sleep; left in Xlib's buffer, it would keep the
      // pointer from the drag.
      XSync(peer.d, False);
      usleep(10000);
    }
    // Accepts the given number of positions with a copy action, noting the enter message on the
    // way. It gives up when no further message comes.
    auto answerPositions = [&](int count) {
      XEvent e;
      for (int n = 0; n < count;) {
        if (!peer.next(e, [&](const XEvent& ev) { return ev.type == ClientMessage; }))
          return;
        if (e.xclient.message_type == peer.enter)
          entered = true;
        if (e.xclient.message_type == peer.position) {
          char* a = XGetAtomName(peer.d, Atom(e.xclient.data.l[4]));
          action = a != nullptr ? a : "";
          if (a != nullptr)
            XFree(a);
          peer.send(Window(e.xclient.data.l[0]), peer.status, long(peer.win), 1, 0, 0, long(peer.copy));
          n++;
        }
      }
    };
    (void)support::run({"xdotool", "mousemove", "700", "400"});
    // Each move waits for its position to be answered, so the source has a willing target before
    // the button is clicked.
    answerPositions(1);
    (void)support::run({"xdotool", "mousemove", "705", "405"});
    answerPositions(1);
    (void)support::run({"xdotool", "click", "3"});
    XEvent e;
    Window source = 0;
    // Positions keep coming until the drop, each one answered.
    if (!peer.next(e, [&](const XEvent& ev) {
          // The filter itself answers positions as they pass and matches only the drop.
          if (ev.type == ClientMessage && ev.xclient.message_type == peer.position)
            peer.send(Window(ev.xclient.data.l[0]), peer.status, long(peer.win), 1, 0, 0, long(peer.copy));
          return ev.type == ClientMessage && ev.xclient.message_type == peer.drop;
        }))
      return;
    source = Window(e.xclient.data.l[0]);
    // The data comes indirectly: the selection's owner writes the URI list to a property on the
    // peer's window, then a SelectionNotify reports it.
    XConvertSelection(peer.d, peer.selection, peer.uriList, peer.data, peer.win, CurrentTime);
    XFlush(peer.d);
    if (!peer.next(e, [&](const XEvent& ev) { return ev.type == SelectionNotify; }))
      return;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* bytes = nullptr;
    // A property of None means the conversion was refused. The length counts 32-bit units, so up
    // to 262144 bytes are read, and True deletes the property once it is read whole.
    if (e.xselection.property != None &&
        XGetWindowProperty(peer.d, peer.win, peer.data, 0, 65536, True, AnyPropertyType, &type, &format, &count, &after,
                           &bytes) == Success &&
        bytes != nullptr)
      received.assign(reinterpret_cast<char*>(bytes), count);
    if (bytes != nullptr)
      XFree(bytes);
    // Sent even if no data could be read, so the source is not left waiting for the end of the
    // drop.
    peer.send(source, peer.finished, long(peer.win), 1, long(peer.copy), 0, 0);
  });
  // Blocks until the drag ends, which is why the peer's thread is started first. VK_ENDDRAG ties
  // the end to the drag button, which the peer clicks as X button 3.
  HWND to = DrgDrag(prog.window, info, nullptr, 0, VK_ENDDRAG, nullptr);
  other.join();
  // Nothing was dropped on a window of the program: the source frees.
  EXPECT_EQ(to, NULLHANDLE);
  EXPECT_TRUE(DrgDeleteDraginfoStrHandles(info));
  EXPECT_TRUE(DrgFreeDraginfo(info));
  EXPECT_TRUE(entered);
  EXPECT_EQ(action, "XdndActionCopy");
  // The space becomes %20 and a literal percent sign %25, so "50%.txt" is sent as "50%25.txt".
  // Items keep their order, and each line ends in CR LF, the last included.
  EXPECT_EQ(received, "file://" + dir + "/a%20b.txt\r\nfile://" + dir + "/50%25.txt\r\n");
}

}  // namespace
