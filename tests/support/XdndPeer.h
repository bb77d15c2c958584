// Another program's side of drag and drop on an X server (XDND 5), on a
// connection of its own: it drops a URI list on a window, or takes a drag
// out of one.
#ifndef TESTS_SUPPORT_XDNDPEER_H
#define TESTS_SUPPORT_XDNDPEER_H

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>

namespace support {

// The other side of XDND on a connection of its own, as another program.
struct XdndPeer {
  ::Display* d = nullptr;
  Window root = 0, win = 0;
  Atom aware, enter, position, status, leave, drop, finished, selection, uriList, copy, data;

  bool open()
  {
    d = XOpenDisplay(nullptr);
    if (d == nullptr)
      return false;
    root = DefaultRootWindow(d);
    const char* names[] = {"XdndAware",    "XdndEnter",     "XdndPosition",  "XdndStatus",     "XdndLeave", "XdndDrop",
                           "XdndFinished", "XdndSelection", "text/uri-list", "XdndActionCopy", "PEER_DATA"};
    Atom* atoms[] = {&aware, &enter, &position, &status, &leave, &drop, &finished, &selection, &uriList, &copy, &data};
    for (size_t i = 0; i < sizeof names / sizeof names[0]; i++)
      *atoms[i] = XInternAtom(d, names[i], False);
    return true;
  }

  ~XdndPeer()
  {
    if (d != nullptr)
      XCloseDisplay(d);
  }

  void makeWindow(int x, int y, bool mapped)
  {
    XSetWindowAttributes a{};
    a.event_mask = StructureNotifyMask | PropertyChangeMask;
    a.override_redirect = True;
    win = XCreateWindow(d, root, x, y, 200, 200, 0, CopyFromParent, InputOutput, CopyFromParent,
                        CWEventMask | CWOverrideRedirect, &a);
    long version = 5;
    XChangeProperty(d, win, aware, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&version), 1);
    if (mapped)
      XMapRaised(d, win);
    XSync(d, False);
  }

  void send(Window to, Atom type, long l0, long l1, long l2, long l3, long l4)
  {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = to;
    e.xclient.message_type = type;
    e.xclient.format = 32;
    long l[] = {l0, l1, l2, l3, l4};
    std::memcpy(e.xclient.data.l, l, sizeof l);
    XSendEvent(d, to, False, NoEventMask, &e);
    XFlush(d);
  }

  // The next event the predicate takes, within a generous bound.
  bool next(XEvent& e, const std::function<bool(const XEvent&)>& wanted, int ms = 10000)
  {
    for (int i = 0; i < ms / 5; i++) {
      while (XPending(d) > 0) {
        XNextEvent(d, &e);
        if (wanted(e))
          return true;
      }
      usleep(5000);
    }
    return false;
  }
};

// Drops a URI list as another program would: enter, positions until
// answered, the list on request, the drop, and the end.
struct DropResult {
  bool served = false, accepted = false, finished = false, finishedOk = false;
};

inline DropResult PeerDrops(XdndPeer& p, Window target, const std::string& list, int rootX, int rootY)
{
  DropResult r;
  XSetSelectionOwner(p.d, p.selection, p.win, CurrentTime);
  p.send(target, p.enter, long(p.win), 5L << 24, long(p.uriList), 0, 0);
  for (int attempt = 0; attempt < 200 && !r.accepted; attempt++) {
    p.send(target, p.position, long(p.win), 0, (long(rootX) << 16) | rootY, CurrentTime, long(p.copy));
    XEvent e;
    if (!p.next(e, [&](const XEvent& ev) {
          if (ev.type == SelectionRequest) {
            const XSelectionRequestEvent& q = ev.xselectionrequest;
            XEvent reply{};
            reply.xselection.type = SelectionNotify;
            reply.xselection.requestor = q.requestor;
            reply.xselection.selection = q.selection;
            reply.xselection.target = q.target;
            reply.xselection.time = q.time;
            reply.xselection.property = None;
            if (q.target == p.uriList) {
              XChangeProperty(p.d, q.requestor, q.property, p.uriList, 8, PropModeReplace,
                              reinterpret_cast<const unsigned char*>(list.data()), int(list.size()));
              reply.xselection.property = q.property;
              r.served = true;
            }
            XSendEvent(p.d, q.requestor, False, NoEventMask, &reply);
            XFlush(p.d);
            return false;
          }
          return ev.type == ClientMessage && ev.xclient.message_type == p.status;
        }))
      break;
    r.accepted = (e.xclient.data.l[1] & 1) != 0;
    // Refused for good once the list has been read and answered.
    if (!r.accepted && r.served && attempt > 20)
      break;
    usleep(5000);
  }
  p.send(target, p.drop, long(p.win), 0, CurrentTime, 0, 0);
  XEvent e;
  r.finished =
      p.next(e, [&](const XEvent& ev) { return ev.type == ClientMessage && ev.xclient.message_type == p.finished; });
  r.finishedOk = r.finished && (e.xclient.data.l[1] & 1) != 0;
  return r;
}

}  // namespace support

#endif
