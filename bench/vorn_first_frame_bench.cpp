// The file manager's first frame under Xvfb: from the start of the process to
// the first picture of its main window on the server (the resource script
// compiled, the window tree built, the settings read), beside a bare Xlib +
// cairo program (bare/first_frame_bare.cpp) and xmessage, started in turns in
// one run on one server. Each start is measured from outside in the same
// way: the time until a new top-level window of the server is viewable and
// shows more than one colour.
//
// Usage: vorn_first_frame_bench [ROUNDS]   (default 11)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "../tests/support/TempDir.h"
#include "../tests/support/XvfbServer.h"

namespace {

double NowMillis()
{
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::set<Window> TopLevels(Display* dpy)
{
  Window root = DefaultRootWindow(dpy), parent = 0, *children = nullptr;
  unsigned int count = 0;
  std::set<Window> out;
  if (XQueryTree(dpy, root, &root, &parent, &children, &count)) {
    for (unsigned int i = 0; i < count; i++)
      out.insert(children[i]);
    XFree(children);
  }
  return out;
}

// A window counts as presented when it is viewable, at least 100 pixels
// wide and high, and its picture holds more than one colour.
bool Presented(Display* dpy, Window w)
{
  XWindowAttributes a{};
  if (!XGetWindowAttributes(dpy, w, &a) || a.map_state != IsViewable || a.width < 100 || a.height < 100)
    return false;
  XImage* image = XGetImage(dpy, w, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
  if (image == nullptr)
    return false;
  const unsigned long first = XGetPixel(image, 0, 0);
  bool varied = false;
  for (int y = 0; y < a.height && !varied; y += 3)
    for (int x = 0; x < a.width && !varied; x += 3)
      varied = XGetPixel(image, x, y) != first;
  XDestroyImage(image);
  return varied;
}

// Milliseconds from the start to the first presented frame of a new
// top-level window, or a negative number when none came within 20 s.
double OneRound(Display* dpy, const std::vector<std::string>& args)
{
  const std::set<Window> before = TopLevels(dpy);
  support::Child child;
  const double start = NowMillis();
  if (!child.start(args, false, false))
    return -1;
  double result = -1;
  while (NowMillis() - start < 20000 && result < 0) {
    for (Window w : TopLevels(dpy)) {
      if (before.count(w) == 0 && Presented(dpy, w)) {
        result = NowMillis() - start;
        break;
      }
    }
    if (result < 0)
      usleep(500);
  }
  return result;
}

// Windows come and go while the bench looks at them; a window gone between
// the listing and the query is no error of the bench.
int IgnoreErrors(Display*, XErrorEvent*)
{
  return 0;
}

double Median(std::vector<double> v)
{
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
  support::XvfbServer server;
  if (!server.start()) {
    std::fprintf(stderr, "vorn_first_frame_bench: no X server (Xvfb) can be started\n");
    return 1;
  }
  Display* dpy = XOpenDisplay(server.name().c_str());
  if (dpy == nullptr)
    return 1;
  XSetErrorHandler(IgnoreErrors);
  support::TempDir home("vorn-first-frame");
  ::setenv("OS2_DISPLAY", "x11", 1);
  ::setenv("XDG_STATE_HOME", (home / "state").c_str(), 1);
  const std::string ini = (home / "vorn.ini").string();
  // -delIni: every start finds no settings, as on a fresh machine.
  const std::vector<std::string> ours = {TARVO_VORN, "-iniFile", ini, "-delIni"};
  const std::vector<std::string> bare = {TARVO_FIRST_FRAME_BARE, "--stay"};
  const bool haveXmessage = support::onPath("xmessage");
  const std::vector<std::string> xmessage = {"xmessage", "-geometry", "640x480+100+100",
                                             "Tarvo: the first frame of a window"};
  std::vector<double> oursTimes, bareTimes, xmessageTimes;
  // One start of each unmeasured brings the programs and fonts into memory.
  for (int r = -1; r < rounds; r++) {
    const double a = OneRound(dpy, ours);
    const double b = OneRound(dpy, bare);
    const double c = haveXmessage ? OneRound(dpy, xmessage) : 0;
    if (a < 0 || b < 0 || c < 0) {
      std::fprintf(stderr, "vorn_first_frame_bench: round %d failed (%s)\n", r + 1,
                   a < 0   ? "vorn"
                   : b < 0 ? "bare"
                           : "xmessage");
      return 1;
    }
    // The children end when the server goes; each round's windows stay
    // until then and are no new windows for the next round.
    if (r >= 0) {
      oursTimes.push_back(a);
      bareTimes.push_back(b);
      xmessageTimes.push_back(c);
    }
  }
  const double o = Median(oursTimes), b = Median(bareTimes);
  std::printf("first frame of the main window under Xvfb, median of %d interleaved starts\n", rounds);
  std::printf("  vorn (resource script, window tree, settings)  %8.2f ms  (goal: under 150 ms)\n", o);
  std::printf("  bare Xlib + cairo window                        %8.2f ms\n", b);
  if (haveXmessage)
    std::printf("  xmessage                                        %8.2f ms\n", Median(xmessageTimes));
  else
    std::printf("  xmessage                                        not installed\n");
  std::printf("vorn against the bare window: %.2f\n", o / b);
  XCloseDisplay(dpy);
  return 0;
}
