// Drags of other programs over the program's windows: the display's events
// become PM's messages, with DRAGITEMs of the file rendering.
//
// A window of the layer stands in for the other program as the source: it
// owns the items' window handle and answers the conversation's messages.
// The items name exactly the local paths that the display accepted from the
// other program, each split into its directory and name.
#include <sys/stat.h>

#include <cstring>

#include "../pm.h"
#include "drag.h"
#include "os2/dosfile.h"

using namespace os2::pm;
namespace display = os2::display;

namespace {

constexpr const char* ProxyClass = "Lx.ForeignDragSource";

// The other program renders nothing on request: its files are there.
MRESULT ProxyProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  switch (msg) {
  case DM_RENDER:
  case DM_ENDCONVERSATION:
    return 0;
  default:
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

// The state of the one foreign drag, kept from event to event. The info belongs to this struct
// until a drop hands it over, and paths is the list it was built from, which tells whether the
// next event still carries the same files. The target, reply and answerOp hold the outcome of the
// last dragOver.
struct Foreign {
  HWND proxy = NULLHANDLE;
  PDRAGINFO info = nullptr;
  std::vector<std::string> paths;
  HWND target = NULLHANDLE;
  USHORT reply = DOR_NODROP;
  USHORT answerOp = 0;
};
Foreign foreign;

// Takes the state lock itself, so a caller that already holds that lock would deadlock.
bool alive(HWND h)
{
  std::lock_guard<std::mutex> g(state().lock);
  Window* w = find(h);
  return w != nullptr && !w->destroying;
}

// The proxy outlives a drag and is made again only when it has died. A failed creation stores
// NULLHANDLE, so the next call tries once more.
HWND proxyWindow()
{
  if (foreign.proxy != NULLHANDLE && alive(foreign.proxy))
    return foreign.proxy;
  HAB hab = thread().hab;
  if (!WinRegisterClass(hab, ProxyClass, ProxyProc, 0, 0))
    return NULLHANDLE;
  foreign.proxy =
      WinCreateWindow(HWND_OBJECT, ProxyClass, "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_BOTTOM, 0, nullptr, nullptr);
  return foreign.proxy;
}

// The string handles go first, because they are found through the items of the information that is
// freed next.
void freeInfo()
{
  if (foreign.info == nullptr)
    return;
  (void)DrgDeleteDraginfoStrHandles(foreign.info);
  (void)DrgFreeDraginfo(foreign.info);
  foreign.info = nullptr;
  foreign.paths.clear();
}

// Returns null when there is no proxy, no path, or no path that can be named. The caller owns the
// result.
PDRAGINFO makeInfo(const std::vector<std::string>& paths)
{
  HWND proxy = proxyWindow();
  if (proxy == NULLHANDLE || paths.empty())
    return nullptr;
  PDRAGINFO info = DrgAllocDraginfo(ULONG(paths.size()));
  if (info == nullptr)
    return nullptr;
  info->hwndSource = proxy;
  ULONG n = 0;
  for (const std::string& path : paths) {
    char os2Path[4096];
    // A skipped path does not advance n, so the items that remain are numbered without gaps.
    if (LxFromNativePath(path.c_str(), os2Path, sizeof os2Path) != 0)
      continue;
    std::string full = os2Path;
    size_t cut = full.rfind('\\');
    if (cut == std::string::npos || cut + 1 >= full.size())
      continue;
    struct stat st {};
    bool dir = ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    DRAGITEM item{};
    item.hwndItem = proxy;
    item.ulItemID = n;
    item.hstrType = DrgAddStrHandle(dir ? DRT_UNKNOWN : DRT_TEXT);
    item.hstrRMF = DrgAddStrHandle("<" DRM_OS2FILE "," DRF_UNKNOWN ">");
    item.hstrContainerName = DrgAddStrHandle(full.substr(0, cut + 1).c_str());
    item.hstrSourceName = DrgAddStrHandle(full.substr(cut + 1).c_str());
    item.hstrTargetName = item.hstrSourceName;
    item.fsSupportedOps = DO_COPYABLE | DO_MOVEABLE | DO_LINKABLE;
    (void)DrgSetDragitem(info, &item, sizeof item, n);
    n++;
  }
  // Paths that could not be named leave no empty items behind.
  info->cditem = USHORT(n);
  // No item was filled in, so there are no string handles to delete before the free.
  if (n == 0) {
    (void)DrgFreeDraginfo(info);
    return nullptr;
  }
  return info;
}

USHORT operationOf(int action)
{
  switch (action) {
  case display::Display::DragCopy:
    return DO_COPY;
  case display::Display::DragMove:
    return DO_MOVE;
  case display::Display::DragLink:
    return DO_LINK;
  default:
    return DO_DEFAULT;
  }
}

// A target that names none of the three operations, such as by the answer 0 or DO_DEFAULT, gets
// the action that the other program asked for.
display::Display::DragAction actionOf(USHORT op, int asked)
{
  switch (op) {
  case DO_COPY:
    return display::Display::DragCopy;
  case DO_MOVE:
    return display::Display::DragMove;
  case DO_LINK:
    return display::Display::DragLink;
  default:
    return display::Display::DragAction(asked);
  }
}

// The window under the event's point hears DM_DRAGOVER, when the drag has a
// file it can name.
void dragOver(const display::InputEvent& e)
{
  // When makeInfo failed, the info stays null and each further event tries again, even with the
  // same paths.
  if (foreign.info == nullptr || e.paths != foreign.paths) {
    if (foreign.target != NULLHANDLE && alive(foreign.target) && foreign.info != nullptr)
      (void)WinSendMsg(foreign.target, DM_DRAGLEAVE, MPFROMP(foreign.info), 0);
    // Cleared so that the comparison below sends no second DM_DRAGLEAVE, this time with the new
    // information.
    foreign.target = NULLHANDLE;
    freeInfo();
    foreign.info = makeInfo(e.paths);
    foreign.paths = e.paths;
  }
  POINTL p{0, 0};
  HWND now = NULLHANDLE;
  {
    std::lock_guard<std::mutex> g(state().lock);
    Window* top = find(e.surface);
    if (top != nullptr && isTopLevel(top)) {
      // Surface rows count downwards, screen y upwards: with top->y 100 and cy 200, row 0 is y 299
      // and row 199 is y 100.
      p = POINTL{top->x + e.x, top->y + top->cy - 1 - e.y};
      now = os2::pm::drag::targetAt(p, NULLHANDLE);
    }
  }
  if (foreign.info == nullptr)
    now = NULLHANDLE;
  if (now != foreign.target && foreign.target != NULLHANDLE && alive(foreign.target))
    (void)WinSendMsg(foreign.target, DM_DRAGLEAVE, MPFROMP(foreign.info), 0);
  foreign.target = now;
  // Reset before the early return, so that a point over no window is answered as a refusal and not
  // with the previous window's reply.
  foreign.reply = DOR_NODROP;
  foreign.answerOp = 0;
  if (now == NULLHANDLE)
    return;
  foreign.info->usOperation = operationOf(e.dragAction);
  foreign.info->xDrop = SHORT(p.x);
  foreign.info->yDrop = SHORT(p.y);
  MRESULT r = WinSendMsg(now, DM_DRAGOVER, MPFROMP(foreign.info), MPFROM2SHORT(SHORT(p.x), SHORT(p.y)));
  foreign.reply = SHORT1FROMMR(r);
  foreign.answerOp = SHORT2FROMMR(r);
}

display::Display* currentDisplay()
{
  std::lock_guard<std::mutex> g(state().lock);
  return displayOf();
}

}  // namespace

namespace os2::pm::drag {

void foreignEvent(const display::InputEvent& e)
{
  display::Display* d = currentDisplay();
  switch (e.kind) {
  case display::InputEvent::DragOver:
    dragOver(e);
    if (d != nullptr)
      d->dragAnswer(foreign.reply == DOR_DROP, actionOf(foreign.answerOp, e.dragAction));
    return;
  case display::InputEvent::DragLeave:
    if (foreign.target != NULLHANDLE && alive(foreign.target) && foreign.info != nullptr)
      (void)WinSendMsg(foreign.target, DM_DRAGLEAVE, MPFROMP(foreign.info), 0);
    foreign.target = NULLHANDLE;
    freeInfo();
    return;
  case display::InputEvent::DragDrop: {
    // Asks the target again at the final point, so the decision does not rest on an earlier
    // motion.
    dragOver(e);
    bool accepted = foreign.target != NULLHANDLE && foreign.reply == DOR_DROP && alive(foreign.target);
    display::Display::DragAction action = actionOf(foreign.answerOp, e.dragAction);
    if (accepted) {
      PDRAGINFO info = foreign.info;
      // Detached before DM_DROP is sent, so that an event handled meanwhile cannot free or reuse
      // what the target is reading.
      foreign.info = nullptr;
      foreign.paths.clear();
      (void)WinSendMsg(foreign.target, DM_DROP, MPFROMP(info), 0);
      // From here the target owns the information.
      os2::pm::drag::releaseSourceHold(info);
    } else {
      // A refused drop ends like a leave: the target lets go first, and then the information,
      // still owned here, is freed.
      if (foreign.target != NULLHANDLE && alive(foreign.target) && foreign.info != nullptr)
        (void)WinSendMsg(foreign.target, DM_DRAGLEAVE, MPFROMP(foreign.info), 0);
      freeInfo();
    }
    foreign.target = NULLHANDLE;
    if (d != nullptr)
      d->dragFinished(accepted, action);
    return;
  }
  default:
    return;
  }
}

}  // namespace os2::pm::drag
