// The file manager's first frame under Xvfb: from the start of the process to
// the first picture of its main window on the server (the resource script
// compiled, the window tree built, the settings read), beside a bare Xlib +
// cairo program (bare/first_frame_bare.cpp) and xmessage, started in turns in
// one run on one server. Each start is measured from outside in the same
// way: the time until a new top-level window of the server is viewable and
// shows more than one colour.
//
// Then the start with a listing: the first frame with an empty directory
// and with directories of 10,000 and 100,000 files in the left panel, and the
// time until the program has gone quiet (no CPU for 200 ms: its listing read
// and painted), beside the bare window and, where installed, xfe; the idle
// CPU over some seconds after the first frame; and the peak memory with the
// largest listing.
// mc is a terminal program with no window of its own to time: the bench
// only says whether it is installed.
//
// Usage: vorn_first_frame_bench [ROUNDS [FILES [IDLE_SECONDS]]]
//        (default 11 rounds, 100000 files, 10 s; "1 1000 1" is a smoke run)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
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
// top-level window, or a negative number when none came within 20 s. After
// the frame, `after` is called with the program still running.
double OneRound(Display* dpy, const std::vector<std::string>& args, const std::function<void(pid_t)>& after = nullptr)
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
  if (result >= 0 && after)
    after(child.pid);
  return result;
}

// The CPU seconds (user and system) a process has used so far, or -1.
double CpuSeconds(pid_t pid)
{
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t paren = text.rfind(')');
  if (paren == std::string::npos)
    return -1;
  // utime and stime are fields 14 and 15; the one after the name is 3.
  std::vector<std::string> fields;
  size_t at = paren + 2;
  while (at < text.size() && fields.size() < 13) {
    const size_t next = text.find(' ', at);
    fields.push_back(text.substr(at, next - at));
    at = next == std::string::npos ? text.size() : next + 1;
  }
  if (fields.size() < 13)
    return -1;
  return double(std::stoull(fields[11]) + std::stoull(fields[12])) / double(sysconf(_SC_CLK_TCK));
}

// A figure of /proc/<pid>/status in kilobytes, such as "VmHWM", or -1.
long long StatusKilobytes(pid_t pid, const std::string& key)
{
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.compare(0, key.size() + 1, key + ":") == 0)
      return std::atoll(line.c_str() + key.size() + 1);
  return -1;
}

// The milliseconds until the process has used no CPU for 200 ms (its
// listing read and painted), the quiet time itself not counted; at most 20 s.
double MillisUntilQuiet(pid_t pid)
{
  const double start = NowMillis();
  double last = CpuSeconds(pid), changed = start;
  while (NowMillis() - changed < 200 && NowMillis() - start < 20000) {
    usleep(5000);
    const double now = CpuSeconds(pid);
    if (now != last) {
      last = now;
      changed = NowMillis();
    }
  }
  return changed - start;
}

// Milliseconds of CPU a second, measured over the given seconds after one
// second in which the program finishes its start.
double IdleCpu(pid_t pid, int seconds)
{
  sleep(1);
  const double before = CpuSeconds(pid);
  sleep(unsigned(seconds));
  const double after = CpuSeconds(pid);
  return before < 0 || after < 0 ? -1 : (after - before) * 1000.0 / seconds;
}

// A directory of the given number of empty files.
void MakeFiles(const std::string& dir, int count)
{
  for (int i = 0; i < count; i++) {
    const std::string path = dir + "/file" + std::to_string(i) + ".txt";
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    if (fd >= 0)
      (void)::close(fd);
  }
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
  const int files = argc > 2 ? std::max(1, std::atoi(argv[2])) : 100000;
  const int idleSeconds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 10;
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

  // The listing: an empty directory and directories of a tenth of the files
  // and of all of them.
  struct Listing {
    std::string dir;
    int files;
  };
  std::vector<Listing> listings;
  for (int count : {0, files / 10, files}) {
    const std::string dir = (home / ("files" + std::to_string(count))).string();
    std::filesystem::create_directories(dir);
    MakeFiles(dir, count);
    listings.push_back({dir, count});
  }
  const bool haveXfe = support::onPath("xfe");
  std::printf("first frame with the listing of a directory, median of %d interleaved starts\n", rounds);
  long long peakKb = -1, xfePeakKb = -1;
  for (const Listing& l : listings) {
    const std::vector<std::string> oursIn = {TARVO_VORN, "-iniFile", ini,         "-delIni",
                                             "-leftDir", l.dir,      "-rightDir", listings[0].dir};
    const std::vector<std::string> xfeIn = {"xfe", l.dir};
    std::vector<double> a, x, aQuiet, xQuiet;
    const bool largest = l.files == files;
    for (int r = -1; r < rounds; r++) {
      double quiet = 0, xfeQuiet = 0;
      auto oursAfter = [&](pid_t pid) {
        quiet = MillisUntilQuiet(pid);
        if (largest)
          peakKb = std::max(peakKb, StatusKilobytes(pid, "VmHWM"));
      };
      auto xfeAfter = [&](pid_t pid) {
        xfeQuiet = MillisUntilQuiet(pid);
        if (largest)
          xfePeakKb = std::max(xfePeakKb, StatusKilobytes(pid, "VmHWM"));
      };
      const double t = OneRound(dpy, oursIn, oursAfter);
      const double u = haveXfe ? OneRound(dpy, xfeIn, xfeAfter) : 0;
      if (r >= 0) {
        a.push_back(t);
        x.push_back(u);
        aQuiet.push_back(t + quiet);
        xQuiet.push_back(u + xfeQuiet);
      }
    }
    std::printf("  %6d files: vorn %8.2f ms (quiet after %8.2f ms)", l.files, Median(a), Median(aQuiet));
    if (haveXfe)
      std::printf(", xfe %8.2f ms (quiet after %8.2f ms; vorn against xfe: %.2f)", Median(x), Median(xQuiet),
                  Median(aQuiet) / Median(xQuiet));
    else
      std::printf(", xfe not installed");
    std::printf(", bare window %8.2f ms\n", b);
  }
  std::printf("peak memory with %d files: vorn %.1f MB", files, double(peakKb) / 1024.0);
  if (haveXfe)
    std::printf(", xfe %.1f MB\n", double(xfePeakKb) / 1024.0);
  else
    std::printf(", xfe not installed\n");

  // Idle: the CPU a program takes a second after its first frame, with
  // nothing to do but its timers.
  const std::vector<std::string> oursEmpty = {TARVO_VORN, "-iniFile",      ini,         "-delIni",
                                              "-leftDir", listings[0].dir, "-rightDir", listings[0].dir};
  double oursIdle = -1, bareIdle = -1, xfeIdle = -1;
  (void)OneRound(dpy, oursEmpty, [&](pid_t pid) { oursIdle = IdleCpu(pid, idleSeconds); });
  (void)OneRound(dpy, bare, [&](pid_t pid) { bareIdle = IdleCpu(pid, idleSeconds); });
  if (haveXfe)
    (void)OneRound(dpy, {"xfe", listings[0].dir}, [&](pid_t pid) { xfeIdle = IdleCpu(pid, idleSeconds); });
  std::printf("idle CPU over %d s after the first frame: vorn %.2f ms/s (goal: under 1), bare window %.2f ms/s",
              idleSeconds, oursIdle, bareIdle);
  if (haveXfe)
    std::printf(", xfe %.2f ms/s\n", xfeIdle);
  else
    std::printf(", xfe not installed\n");
  std::printf("mc: %s\n",
              support::onPath("mc") ? "installed, but a terminal program has no window to time here" : "not installed");
  XCloseDisplay(dpy);
  return 0;
}
