// The X11 display's drag and drop with other programs (the XDND protocol,
// version 5): files dragged out of the program as `text/uri-list`, and
// local files dragged in from other programs.
//
// Only `file://` URIs of this host that name existing local files come in;
// every other item is dropped, and a drag with none is refused. The layer
// gets the paths exactly as decoded, so a drop can name no other file.
//
// Index:
//   1. URIs: encoding (the list is read in ../urilist.cpp)
//   2. Atoms and awareness
//   3. As a source: the window under the pointer, messages, dragBegin,
//      dragMotion, dragDrop, dragEnd, serving the selection
//   4. As a target: client messages, the data, dragAnswer, dragFinished
#include "X11Display-impl.h"

#include "../../cp/percent.h"
#include "../urilist.h"

#include <poll.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace os2::display {

namespace {

// --- 1. URIs -------------------------------------------------------------------------

constexpr int xdndVersion = 5;
// Milliseconds dragDrop waits for the target's answer to the last position before it goes by the
// last answer it has.
constexpr int dropStatusTimeoutMs = 2000;
// Milliseconds dragDrop waits after the drop for the target to report the end. Fetching the list
// falls within this time too.
constexpr int dropFinishTimeoutMs = 5000;
// In bytes. XGetWindowProperty counts in units of 32 bits, so dndSelectionNotify divides this by 4
// and asks for 1048576 units.
constexpr size_t uriListLimit = size_t(4) * 1024 * 1024;

std::string encodeUri(const std::string& path)
{
  return "file://" + PercentEncode(path);
}

// Any value that is not move, link or ask goes out as a copy.
Atom actionAtom(const X11Display::Impl& m, int action)
{
  switch (action) {
  case Display::DragMove:
    return m.dnd.actionMove;
  case Display::DragLink:
    return m.dnd.actionLink;
  case Display::DragAsk:
    return m.dnd.actionAsk;
  default:
    return m.dnd.actionCopy;
  }
}

// Not a strict inverse of actionAtom: an atom outside the three compared here, None included,
// comes back as DragAsk, while actionAtom falls back to copy.
int actionOf(const X11Display::Impl& m, Atom a)
{
  if (a == m.dnd.actionMove)
    return Display::DragMove;
  if (a == m.dnd.actionLink)
    return Display::DragLink;
  if (a == m.dnd.actionCopy)
    return Display::DragCopy;
  return Display::DragAsk;
}

// Queues one client message in Xlib's buffer; the caller has to flush it. With an empty event mask
// the server hands it to the program that created the window. Format 32 data is passed as longs,
// even where a long has 64 bits.
void sendClient(::Display* dpy, ::Window to, Atom type, long l0, long l1, long l2, long l3, long l4)
{
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.display = dpy;
  ev.xclient.window = to;
  ev.xclient.message_type = type;
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = l0;
  ev.xclient.data.l[1] = l1;
  ev.xclient.data.l[2] = l2;
  ev.xclient.data.l[3] = l3;
  ev.xclient.data.l[4] = l4;
  (void)XSendEvent(dpy, to, False, NoEventMask, &ev);
}

// The XdndAware version of a window, 0 when it takes no drops.
int awareVersion(X11Display::Impl& m, ::Window w)
{
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  int version = 0;
  // Cleared first, so that a nonzero value at the end can only stem from this call. The window
  // belongs to another program and may vanish at any time. The property read is a round trip, so
  // its error has arrived by the time it returns.
  lastXError = 0;
  if (XGetWindowProperty(m.dpy, w, m.dnd.aware, 0, 1, False, XA_ATOM, &type, &format, &count, &after, &data) ==
          Success &&
      data != nullptr && format == 32 && count == 1)
    version = int(*reinterpret_cast<long*>(data));
  if (data != nullptr)
    (void)XFree(data);
  return lastXError == 0 ? version : 0;
}

}  // namespace

// --- 2. Atoms and awareness ----------------------------------------------------------

bool X11Display::Impl::initDnd()
{
  // The atoms are written straight over the dnd struct as if it were an array, so the order here
  // must be the order of its fields. The assertion below compares only the number of entries; a
  // swapped pair would still compile.
  const char* names[] = {"XdndAware",      "XdndEnter",      "XdndPosition",  "XdndStatus",    "XdndLeave",
                         "XdndDrop",       "XdndFinished",   "XdndSelection", "XdndTypeList",  "XdndActionCopy",
                         "XdndActionMove", "XdndActionLink", "XdndActionAsk", "text/uri-list", "text/plain",
                         "DELETE",         "NULL",           "OS2_DND_DATA"};
  static_assert(sizeof names / sizeof names[0] == sizeof dnd / sizeof(Atom));
  return XInternAtoms(dpy, const_cast<char**>(names), int(sizeof names / sizeof names[0]), False,
                      reinterpret_cast<Atom*>(&dnd)) != 0;
}

// Advertises the version on a window of ours, which is what makes other programs send it XDND
// messages. The value is a long because Xlib takes format 32 properties as longs.
void X11Display::Impl::makeDndAware(::Window w)
{
  long version = xdndVersion;
  (void)XChangeProperty(dpy, w, dnd.aware, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&version), 1);
}

// --- 3. As a source ------------------------------------------------------------------

namespace {

// The top-level window of another program under a root point that takes
// drops, with its version; 0 where the point is over one of ours or over
// nothing that takes them.
::Window foreignAt(X11Display::Impl& m, int x, int y, int& version)
{
  ::Window rootReturn = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(m.dpy, m.root, &rootReturn, &parent, &children, &count))
    return 0;
  ::Window found = 0;
  // The children come bottom first.
  for (unsigned i = count; i-- > 0 && found == 0;) {
    ::Window c = children[i];
    // The helper is the window our own drags are sent from, so it can't be their target.
    if (c == m.helper)
      continue;
    XWindowAttributes a{};
    lastXError = 0;
    // A window may be destroyed between the tree query and this call; it is then skipped like an
    // unmapped or an input-only one.
    if (!XGetWindowAttributes(m.dpy, c, &a) || a.map_state != IsViewable || a.c_class == InputOnly)
      continue;
    // The position is the outer corner of the border, but the width leaves the border out. A
    // window at x 100, 200 wide with a border of 1, covers x from 100 to 301.
    if (x < a.x || y < a.y || x >= a.x + a.width + 2 * a.border_width || y >= a.y + a.height + 2 * a.border_width)
      continue;
    // Our own pop-ups (the drag images) lie under the pointer: look through.
    auto own = m.byWindow.find(c);
    if (own != m.byWindow.end() && own->second->kind == Display::PopupSurface)
      continue;
    // A window manager's frame holds the program's window somewhere inside.
    ::Window w = c;
    // Each round goes one level down, to the child under the point, until a window with a version
    // turns up. The walk ends without a target at one of our own windows, at a window with no
    // child there, or after eight levels.
    for (int depth = 0; depth < 8 && w != 0; depth++) {
      if (m.byWindow.count(w) != 0)
        break;
      int v = awareVersion(m, w);
      if (v > 0) {
        found = w;
        version = v;
        break;
      }
      int wx = 0, wy = 0;
      ::Window child = 0;
      if (!XTranslateCoordinates(m.dpy, m.root, w, x, y, &wx, &wy, &child))
        break;
      w = child;
    }
    // The topmost window at the point decides, whether it takes drops or not.
    break;
  }
  if (children != nullptr)
    (void)XFree(children);
  return found;
}

}  // namespace

// Builds both texts up front and makes the helper window the owner of the XDND selection. From
// then on a target's requests for the data are answered from these texts by dndServe.
void X11Display::dragBegin(SurfaceId, const std::vector<std::string>& paths)
{
  Impl& m = *impl;
  std::lock_guard<std::mutex> g(m.lock);
  // A fresh state also clears the answers and the finished flag of the previous drag, which
  // dragDrop would otherwise take for its own.
  m.dndSource = Impl::DndSource{};
  m.dndSource.active = true;
  for (const std::string& p : paths) {
    // Lines of a URI list end in CR LF by its format; the plain text uses a bare LF. Paths /a and
    // /b give "/a\n/b\n" as plain text.
    m.dndSource.uris += encodeUri(p) + "\r\n";
    m.dndSource.plain += p + "\n";
  }
  (void)XSetSelectionOwner(m.dpy, m.dnd.selection, m.helper, m.timeNow());
  m.finish();
}

// Tells the window under the pointer about the move and returns at once. The result is the
// target's latest known answer, not the one to this position: that one arrives later, through
// dndClientMessage. A newly entered window therefore counts as refusing at first.
Display::ForeignTarget X11Display::dragMotion(int x, int y, DragAction action, bool overOwn)
{
  Impl& m = *impl;
  std::lock_guard<std::mutex> g(m.lock);
  Impl::DndSource& s = m.dndSource;
  if (!s.active)
    return NoForeignTarget;
  int version = xdndVersion;
  ::Window w = overOwn ? 0 : foreignAt(m, x, y, version);
  // The old target gets its leave before the new one gets its enter, and the answers of the old
  // one are forgotten, so that they can't count for the new window.
  if (w != s.target) {
    if (s.target != 0)
      sendClient(m.dpy, s.target, m.dnd.leave, long(m.helper), 0, 0, 0, 0);
    s.target = w;
    // Both sides speak the lower version: a target with 3 is spoken to in 3, one with 6 in 5.
    s.version = std::min(version, xdndVersion);
    s.accepted = false;
    s.statusPending = false;
    // The version sits in the top byte, so 5 is sent as 0x05000000. Bit 0 stays clear, which says
    // that the types are all in the message itself and no type list has to be read.
    if (w != 0)
      sendClient(m.dpy, w, m.dnd.enter, long(m.helper), long(s.version) << 24, long(m.dnd.uriList),
                 long(m.dnd.textPlain), 0);
  }
  if (w == 0) {
    m.finish();
    return NoForeignTarget;
  }
  // Root coordinates share one long, x in the upper half: 300,200 is sent as 300 * 65536 + 200 =
  // 19661000. The mask keeps the sign bits of a negative y out of the x half.
  sendClient(m.dpy, w, m.dnd.position, long(m.helper), 0, (long(x) << 16) | (long(y) & 0xFFFF), long(m.timeNow()),
             long(actionAtom(m, action)));
  s.statusPending = true;
  m.finish();
  return s.accepted ? ForeignAccepts : ForeignRefuses;
}

namespace {

// Hands the other program's answers and requests to the display while the
// drop waits for them, leaving every other event queued.
Bool dndEvent(::Display*, XEvent* e, XPointer arg)
{
  // Xlib calls this while it searches its queue, so it must only look at the event and make no
  // Xlib calls of its own.
  auto* m = reinterpret_cast<X11Display::Impl*>(arg);
  if (e->type == ClientMessage)
    return e->xclient.window == m->helper &&
                   (e->xclient.message_type == m->dnd.status || e->xclient.message_type == m->dnd.finished)
               ? True
               : False;
  if (e->type == SelectionRequest)
    return e->xselectionrequest.selection == m->dnd.selection ? True : False;
  return False;
}

// Serves drag events until done() holds or the time is up; returns whether it held. The caller
// holds the display's lock throughout, and the mutex isn't recursive, so nothing called from here
// may take it.
template <typename Done>
bool waitFor(X11Display::Impl& m, int timeoutMs, Done done)
{
  int64_t deadline = nowMs() + timeoutMs;
  for (;;) {
    XEvent ev;
    while (XCheckIfEvent(m.dpy, &ev, dndEvent, reinterpret_cast<XPointer>(&m))) {
      if (ev.type == ClientMessage)
        (void)m.dndClientMessage(ev.xclient);
      else
        (void)m.dndServe(ev.xselectionrequest);
      (void)XFlush(m.dpy);
    }
    // Tested after the queue has been emptied, so an answer that came just before the deadline
    // still counts.
    if (done())
      return true;
    int64_t left = deadline - nowMs();
    if (left <= 0)
      return false;
    pollfd p{ConnectionNumber(m.dpy), POLLIN, 0};
    // Sleeps at most 50 ms at a time, because an event already read into Xlib's queue no longer
    // shows on the descriptor. A signal only cuts the sleep short.
    if (::poll(&p, 1, int(std::min<int64_t>(left, 50))) < 0 && errno != EINTR)
      return false;
  }
}

}  // namespace

// Finishes a drag over another program's window and blocks until that program is done or a timeout
// passes. True means that the target reported the end and, from version 5 on, success.
bool X11Display::dragDrop()
{
  Impl& m = *impl;
  std::lock_guard<std::mutex> g(m.lock);
  Impl::DndSource& s = m.dndSource;
  if (!s.active || s.target == 0)
    return false;
  // The answer to the last position decides.
  (void)waitFor(m, dropStatusTimeoutMs, [&] { return !s.statusPending || s.target == 0; });
  // After a timeout the answer to an earlier position still stands here. A target that has not
  // accepted gets a leave instead of the drop.
  if (s.target == 0 || !s.accepted) {
    if (s.target != 0)
      sendClient(m.dpy, s.target, m.dnd.leave, long(m.helper), 0, 0, 0, 0);
    s.target = 0;
    m.finish();
    return false;
  }
  sendClient(m.dpy, s.target, m.dnd.drop, long(m.helper), 0, long(m.timeNow()), 0, 0);
  (void)XFlush(m.dpy);
  bool finished = waitFor(m, dropFinishTimeoutMs, [&] { return s.finished; });
  // Before version 5 the finished message carries no result, so its arrival alone counts as
  // success.
  bool ok = finished && (s.version < 5 || s.finishedOk);
  // With no target set, dragEnd sends no leave after the drop, and dndClientMessage ignores a
  // finished message that comes too late.
  s.target = 0;
  m.finish();
  return ok;
}

// Also covers a cancelled drag: a target is still set only if dragDrop has not dealt with it, and
// it then needs a leave.
void X11Display::dragEnd()
{
  Impl& m = *impl;
  std::lock_guard<std::mutex> g(m.lock);
  Impl::DndSource& s = m.dndSource;
  if (s.target != 0)
    sendClient(m.dpy, s.target, m.dnd.leave, long(m.helper), 0, 0, 0, 0);
  // The texts stay to answer a late request; the next drag replaces them.
  s.target = 0;
  s.active = false;
  m.finish();
}

// Answers a request for the XDND selection; false means another selection, which the event handler
// passes on to serveSelection. The requestor gets a reply in any case, but the property is filled
// in only where data was stored.
bool X11Display::Impl::dndServe(const XSelectionRequestEvent& r)
{
  if (r.selection != dnd.selection)
    return false;
  XEvent reply = selectionReply(dpy, r);
  // Old requestors may name no property; the ICCCM has the owner use the target atom as the name
  // then.
  Atom property = r.property != None ? r.property : r.target;
  bool have = !dndSource.uris.empty();
  if (have && r.target == atoms.targets) {
    long list[] = {long(atoms.targets), long(dnd.uriList), long(dnd.textPlain), long(atoms.utf8String)};
    (void)XChangeProperty(dpy, r.requestor, property, XA_ATOM, 32, PropModeReplace,
                          reinterpret_cast<unsigned char*>(list), 4);
    reply.xselection.property = property;
  } else if (have && r.target == dnd.uriList) {
    if (sendProperty(r.requestor, property, dnd.uriList, dndSource.uris))
      reply.xselection.property = property;
  } else if (have && (r.target == dnd.textPlain || r.target == atoms.utf8String)) {
    if (sendProperty(r.requestor, property, r.target, dndSource.plain))
      reply.xselection.property = property;
  } else if (have && r.target == dnd.deleteTarget) {
    // A move's target moved the files itself; there is nothing left to delete.
    (void)XChangeProperty(dpy, r.requestor, property, dnd.nullType, 8, PropModeReplace, nullptr, 0);
    reply.xselection.property = property;
  }
  (void)XSendEvent(dpy, r.requestor, False, NoEventMask, &reply);
  return true;
}

// --- 4. As a target ------------------------------------------------------------------

namespace {

// Returns 0, which stands for no surface, for a window that is not ours.
SurfaceId surfaceOf(X11Display::Impl& m, ::Window w)
{
  auto it = m.byWindow.find(w);
  return it != m.byWindow.end() ? it->second->id : 0;
}

// Turns the state of the incoming drag into an input event. It reads dndTarget, so it has to run
// before that is reset.
void pushDrag(X11Display::Impl& m, InputEvent::Kind kind)
{
  X11Display::Impl::DndTarget& t = m.dndTarget;
  InputEvent e;
  e.kind = kind;
  e.surface = surfaceOf(m, t.window);
  if (e.surface == 0)
    return;
  int wx = 0, wy = 0;
  ::Window child = 0;
  // XDND positions are in root coordinates; the event carries them relative to the window.
  if (XTranslateCoordinates(m.dpy, m.root, t.window, t.x, t.y, &wx, &wy, &child)) {
    e.x = wx;
    e.y = wy;
  }
  e.paths = t.paths;
  e.dragAction = actionOf(m, t.action);
  m.push(e);
  // Remembered so that a later leave is reported only to a window that has been told of the drag.
  if (kind == InputEvent::DragOver)
    t.delivered = true;
}

// Sends 3 for an accepted position and 2 for a refused one. The empty rectangle names no area in
// which the answer would stay the same.
void sendStatus(X11Display::Impl& m, bool accept, Atom action)
{
  X11Display::Impl::DndTarget& t = m.dndTarget;
  // Bit 1 asks for every position, so each one can be answered afresh.
  sendClient(m.dpy, t.source, m.dnd.status, long(t.window), (accept ? 1 : 0) | 2, 0, 0,
             accept ? long(action) : long(None));
}

void sendFinished(X11Display::Impl& m, bool accepted, Atom action)
{
  X11Display::Impl::DndTarget& t = m.dndTarget;
  sendClient(m.dpy, t.source, m.dnd.finished, long(t.window), accepted ? 1 : 0, accepted ? long(action) : long(None), 0,
             0);
}

// Up to three types come in the enter message, with unused places 0. Bit 0 set means that there
// are more, and the list is then read from a property on the source's window.
std::vector<Atom> offeredTypes(X11Display::Impl& m, const XClientMessageEvent& c)
{
  std::vector<Atom> types;
  if ((c.data.l[1] & 1) == 0) {
    for (int i = 2; i < 5; i++)
      if (c.data.l[i] != 0)
        types.push_back(Atom(c.data.l[i]));
    return types;
  }
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  lastXError = 0;
  if (XGetWindowProperty(m.dpy, ::Window(c.data.l[0]), m.dnd.typeList, 0, 1024, False, XA_ATOM, &type, &format, &count,
                         &after, &data) == Success &&
      data != nullptr && format == 32)
    for (unsigned long i = 0; i < count; i++)
      types.push_back(Atom(reinterpret_cast<long*>(data)[i]));
  if (data != nullptr)
    (void)XFree(data);
  return types;
}

}  // namespace

// True means that the message is used up, even if it was ignored; false leaves it to the caller's
// other checks. Both the normal event loop and waitFor come through here, with the lock held.
bool X11Display::Impl::dndClientMessage(const XClientMessageEvent& c)
{
  if (c.format != 32)
    return false;
  Atom type = c.message_type;
  DndSource& s = dndSource;
  DndTarget& t = dndTarget;
  // Answers to our own drags come to the helper window.
  if (c.window == helper && (type == dnd.status || type == dnd.finished)) {
    // An answer from a window the pointer has since left must not count for the present target.
    if (::Window(c.data.l[0]) != s.target || s.target == 0)
      return true;
    if (type == dnd.status) {
      s.accepted = (c.data.l[1] & 1) != 0;
      s.statusPending = false;
    } else {
      s.finished = true;
      s.finishedOk = (c.data.l[1] & 1) != 0;
    }
    return true;
  }
  if (type != dnd.enter && type != dnd.position && type != dnd.leave && type != dnd.drop)
    return false;
  if (byWindow.count(c.window) == 0)
    return true;
  ::Window from = ::Window(c.data.l[0]);
  if (type == dnd.enter) {
    // Starting over also drops what a source that never sent its leave had left behind.
    t = DndTarget{};
    t.source = from;
    t.window = c.window;
    t.version = int((unsigned long)c.data.l[1] >> 24);
    for (Atom a : offeredTypes(*this, c))
      t.hasUris = t.hasUris || a == dnd.uriList;
    return true;
  }
  if (from != t.source || c.window != t.window)
    return true;
  if (type == dnd.position) {
    // Undoes the packing of the position message: 19661000 gives x 300 and y 200.
    t.x = int((unsigned long)c.data.l[2] >> 16);
    t.y = int(c.data.l[2] & 0xFFFF);
    t.time = Time(c.data.l[3]);
    t.action = Atom(c.data.l[4]);
    // No list offered, or one that came without a usable path: refused here without asking the
    // window.
    if (!t.hasUris || (t.haveData && t.paths.empty())) {
      sendStatus(*this, false, None);
      return true;
    }
    if (!t.haveData) {
      if (!t.requested) {
        (void)XDeleteProperty(dpy, t.window, dnd.data);
        (void)XConvertSelection(dpy, dnd.selection, dnd.uriList, dnd.data, t.window, t.time);
        // One request per drag. Further positions that arrive before the data only update the
        // place and the action, which dndSelectionNotify then passes on.
        t.requested = true;
      }
      // Refused until the list has come and the window has been asked.
      sendStatus(*this, false, None);
      return true;
    }
    // No status goes out here; the window decides, and dragAnswer sends its answer.
    pushDrag(*this, InputEvent::DragOver);
    return true;
  }
  if (type == dnd.leave) {
    if (t.delivered)
      pushDrag(*this, InputEvent::DragLeave);
    t = DndTarget{};
    return true;
  }
  // The drop.
  if (t.version >= 1)
    t.time = Time(c.data.l[2]);
  // A drop without any earlier position is refused too, since the list is requested at the first
  // position and would never come.
  if (!t.hasUris || (t.haveData && t.paths.empty()) || !t.requested) {
    sendFinished(*this, false, None);
    if (t.delivered)
      pushDrag(*this, InputEvent::DragLeave);
    t = DndTarget{};
    return true;
  }
  if (t.haveData) {
    // From here on dragAnswer does nothing, and the source waits for dragFinished.
    t.dropped = true;
    pushDrag(*this, InputEvent::DragDrop);
  } else
    t.dropPending = true;
  return true;
}

// Takes in the list requested at the first position, then goes on with what has happened
// meanwhile: a drop that was waiting for it, or a position that so far got only a provisional
// refusal.
void X11Display::Impl::dndSelectionNotify(const XSelectionEvent& e)
{
  DndTarget& t = dndTarget;
  // Lets through only the answer to the open request; a second notice, or one for another window
  // or selection, changes nothing.
  if (t.window == 0 || e.requestor != t.window || e.selection != dnd.selection || !t.requested || t.haveData)
    return;
  std::string data;
  // No property means that the source could not deliver. The text then stays empty, as it does for
  // an incremental transfer or a format other than 8.
  if (e.property != None) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* bytes = nullptr;
    if (XGetWindowProperty(dpy, t.window, dnd.data, 0, long(uriListLimit / 4), True, AnyPropertyType, &type, &format,
                           &count, &after, &bytes) == Success &&
        bytes != nullptr && format == 8 && type != atoms.incr)
      data.assign(reinterpret_cast<const char*>(bytes), count);
    if (bytes != nullptr)
      (void)XFree(bytes);
  }
  // Set after a failure as well, so that the list isn't requested again and later positions are
  // refused at once.
  t.haveData = true;
  t.paths = parseUriList(data);
  if (t.dropPending) {
    if (t.paths.empty()) {
      sendFinished(*this, false, None);
      if (t.delivered)
        pushDrag(*this, InputEvent::DragLeave);
      t = DndTarget{};
      return;
    }
    t.dropped = true;
    pushDrag(*this, InputEvent::DragDrop);
    return;
  }
  if (t.paths.empty())
    sendStatus(*this, false, None);
  else
    pushDrag(*this, InputEvent::DragOver);
}

// The window's reply to a DragOver event. It is ignored once the drag has left or the drop has
// been handed over, when the source expects no more statuses.
void X11Display::dragAnswer(bool accept, DragAction action)
{
  Impl& m = *impl;
  std::lock_guard<std::mutex> g(m.lock);
  Impl::DndTarget& t = m.dndTarget;
  if (t.source == 0 || t.dropped)
    return;
  sendStatus(m, accept && !t.paths.empty(), actionAtom(m, action));
  m.finish();
}

// Has to follow a DragDrop event: it tells the source the result and clears the state. Without it
// the source would wait until its own timeout.
void X11Display::dragFinished(bool accepted, DragAction action)
{
  Impl& m = *impl;
  std::lock_guard<std::mutex> g(m.lock);
  Impl::DndTarget& t = m.dndTarget;
  if (t.source == 0 || !t.dropped)
    return;
  sendFinished(m, accepted, actionAtom(m, action));
  // Only after sending, since sendFinished takes the source and the window from this state.
  t = Impl::DndTarget{};
  m.finish();
}

}  // namespace os2::display
