// The X11 display's clipboard: owning and serving the CLIPBOARD selection
// (in increments for large text), and reading it from another program.
//
// Index:
//   setClipboardText, clipboardText
//   reading: waitForEvent, readProperty, readSelection
//   serving: sendProperty, continueIncrement, serveSelection
#include "X11Display-impl.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "os2/utf8.h"
#include "../incoming.h"

namespace os2::display {

namespace x11 {

// Old clients take STRING, which is Latin-1: other characters become '?'.
std::string utf8ToLatin1(const std::string& s)
{
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    char32_t c = utf8::NextOrReplacement(s, i);
    out += c < 0x100 ? char(c) : '?';
  }
  return out;
}

std::string latin1ToUtf8(const std::string& s)
{
  std::string out;
  out.reserve(s.size());
  for (char ch : s)
    utf8::Append(out, static_cast<unsigned char>(ch));
  return out;
}

}  // namespace x11

void X11Display::setClipboardText(const std::string& text)
{
  Impl& m = *impl;
  std::lock_guard<std::mutex> g(m.lock);
  m.clipText = text;
  m.ownTime = m.timeNow();
  (void)XSetSelectionOwner(m.dpy, m.atoms.clipboard, m.helper, m.ownTime);
  m.owning = XGetSelectionOwner(m.dpy, m.atoms.clipboard) == m.helper;
  if (!m.owning)
    std::fprintf(stderr, "os2 display: the X server did not give us the clipboard\n");
  m.finish();
}

bool X11Display::clipboardText(std::string& text)
{
  Impl& m = *impl;
  std::lock_guard<std::mutex> g(m.lock);
  // The news that another program took the clipboard may still be on its
  // way: the server's answer counts.
  ::Window owner = XGetSelectionOwner(m.dpy, m.atoms.clipboard);
  if (m.owning && owner == m.helper) {
    text = m.clipText;
    m.finish();
    return true;
  }
  m.owning = false;
  bool ok = false;
  if (owner != None) {
    std::string got;
    bool answered = false;
    if (m.readSelection(m.atoms.utf8String, got, answered))
      ok = true;
    // An owner that refused the text in UTF-8 may have it in Latin-1; one
    // that did not answer at all is not asked again.
    else if (answered && m.readSelection(XA_STRING, got, answered)) {
      got = latin1ToUtf8(got);
      ok = true;
    }
    if (ok)
      text = std::move(got);
  }
  m.finish();
  return ok;
}

namespace {

struct Wanted {
  ::Window window;
  Atom property;
  int type;
};

Bool matches(::Display*, XEvent* e, XPointer arg)
{
  const Wanted* w = reinterpret_cast<const Wanted*>(arg);
  if (e->type != w->type)
    return False;
  if (e->type == SelectionNotify)
    return e->xselection.requestor == w->window ? True : False;
  return e->xproperty.window == w->window && e->xproperty.atom == w->property && e->xproperty.state == PropertyNewValue
             ? True
             : False;
}

// Waits for an event that the predicate takes, leaving every other event in
// Xlib's queue for the event loop.
bool waitForEvent(::Display* d, Wanted& w, XEvent& out, int timeoutMs)
{
  int64_t deadline = nowMs() + timeoutMs;
  for (;;) {
    if (XCheckIfEvent(d, &out, matches, reinterpret_cast<XPointer>(&w)))
      return true;
    int64_t left = deadline - nowMs();
    if (left <= 0)
      return false;
    pollfd p{ConnectionNumber(d), POLLIN, 0};
    if (::poll(&p, 1, int(std::min<int64_t>(left, 100))) < 0 && errno != EINTR)
      return false;
  }
}

}  // namespace

bool X11Display::Impl::readProperty(Atom property, std::string& out, bool& incr)
{
  auto fetch = [&](long offset, PropertyRead& read) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy, helper, property, offset, 1 << 16, False, AnyPropertyType, &type, &format, &count,
                           &after, &data) != Success)
      return false;
    size_t unit = format == 32 ? sizeof(long) : size_t(format / 8);
    read.incr = type == atoms.incr;
    read.format = format;
    read.after = after;
    if (data != nullptr) {
      read.data.assign(reinterpret_cast<const char*>(data), count * unit);
      (void)XFree(data);
    }
    return true;
  };
  bool failed = false;
  const bool ok = ReadWholeProperty(fetch, clipboardLimit, out, incr, failed);
  if (!failed)
    (void)XDeleteProperty(dpy, helper, property);
  return ok;
}

bool X11Display::Impl::readSelection(Atom target, std::string& out, bool& answered)
{
  (void)XDeleteProperty(dpy, helper, atoms.transfer);
  (void)XConvertSelection(dpy, atoms.clipboard, target, atoms.transfer, helper, timeNow());
  XEvent ev{};
  Wanted notify{helper, atoms.transfer, SelectionNotify};
  answered = waitForEvent(dpy, notify, ev, selectionTimeoutMs);
  if (!answered || ev.xselection.property == None)
    return false;
  // Changes of our property that came before the answer are not chunks.
  Wanted chunk{helper, atoms.transfer, PropertyNotify};
  XEvent stale{};
  while (XCheckIfEvent(dpy, &stale, matches, reinterpret_cast<XPointer>(&chunk)))
    ;
  bool incr = false;
  std::string first;
  if (!readProperty(atoms.transfer, first, incr))
    return false;
  if (!incr) {
    out = std::move(first);
    return true;
  }
  // In increments: each deletion asks for the next chunk, an empty one ends.
  auto nextChunk = [&](std::string& part) {
    bool partIncr = false;
    return waitForEvent(dpy, chunk, ev, incrementalTimeoutMs) && readProperty(atoms.transfer, part, partIncr);
  };
  return ReceiveIncrements(nextChunk, clipboardLimit, out);
}

bool X11Display::Impl::sendProperty(::Window requestor, Atom property, Atom type, const std::string& data)
{
  size_t limit = std::min(clipboardChunk, size_t(XMaxRequestSize(dpy)) * 4 - 256);
  if (data.size() <= limit) {
    (void)XChangeProperty(dpy, requestor, property, type, 8, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(data.data()), int(data.size()));
    return true;
  }
  // Too large for one request: announce the size and send chunks as the
  // requestor deletes the property.
  (void)XSelectInput(dpy, requestor, PropertyChangeMask);
  long size = long(data.size());
  (void)XChangeProperty(dpy, requestor, property, atoms.incr, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&size), 1);
  increments.push_back(Increment{requestor, property, type, data, 0, nowMs()});
  return true;
}

void X11Display::Impl::continueIncrement(const XPropertyEvent& p)
{
  if (p.state != PropertyDelete)
    return;
  for (size_t i = 0; i < increments.size(); i++) {
    Increment& t = increments[i];
    if (t.requestor != p.window || t.property != p.atom)
      continue;
    size_t limit = std::min(clipboardChunk, size_t(XMaxRequestSize(dpy)) * 4 - 256);
    size_t n = std::min(limit, t.data.size() - t.offset);
    (void)XChangeProperty(dpy, t.requestor, t.property, t.type, 8, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(t.data.data() + t.offset), int(n));
    t.offset += n;
    t.lastActivity = nowMs();
    // The empty chunk that ends the transfer has been sent.
    if (n == 0) {
      (void)XSelectInput(dpy, t.requestor, NoEventMask);
      increments.erase(increments.begin() + long(i));
    }
    return;
  }
}

void X11Display::Impl::serveSelection(const XSelectionRequestEvent& r)
{
  XEvent reply = selectionReply(dpy, r);
  // Obsolete clients name no property: the target is the property.
  Atom property = r.property != None ? r.property : r.target;
  bool current = r.time == CurrentTime || ownTime == CurrentTime || r.time >= ownTime;
  if (r.selection == atoms.clipboard && owning && current) {
    bool done = false;
    if (r.target == atoms.targets) {
      long list[] = {long(atoms.targets), long(atoms.timestamp), long(atoms.utf8String), long(XA_STRING),
                     long(atoms.text)};
      (void)XChangeProperty(dpy, r.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(list), 5);
      done = true;
    } else if (r.target == atoms.timestamp) {
      long t = long(ownTime);
      (void)XChangeProperty(dpy, r.requestor, property, XA_INTEGER, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(&t), 1);
      done = true;
    } else if (r.target == atoms.utf8String || r.target == atoms.text)
      done = sendProperty(r.requestor, property, atoms.utf8String, clipText);
    else if (r.target == XA_STRING)
      done = sendProperty(r.requestor, property, XA_STRING, utf8ToLatin1(clipText));
    if (done)
      reply.xselection.property = property;
  }
  (void)XSendEvent(dpy, r.requestor, False, NoEventMask, &reply);
}

}  // namespace os2::display
