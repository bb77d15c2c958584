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
// time until the program has gone quiet (no CPU for 200 ms, in clock ticks:
// its listing read and painted), beside the bare window and, where
// installed, the file-manager peers xfe and mc; the idle CPU over some
// seconds after the first frame; and the peak memory (VmHWM) with the
// largest listing. The programs take turns in every round.
//
// mc runs on a pseudo-terminal of the bench's own, 80 x 25 cells, TERM=xterm,
// with a fresh private HOME and XDG directories at every start (so it reads no
// one's setup, as ours starts with -delIni), without DISPLAY (so it makes no
// X connection of its own), with -u (no subshell) and --nomouse, in the
// listed directory. Its first frame is its first full screen: the time of
// the last output written before the screen falls silent for 50 ms after the
// function-key bar's last label ("10Quit", escape sequences left out) has
// been written. Its quiet time is watched from that moment on like the
// others'.
//
// Idle CPU is read from the process's CPU-time clock (clock_getcpuclockid):
// nanoseconds, summed by the kernel over all its threads, ended ones
// included, rather than the clock ticks of /proc/<pid>/stat.
//
// Usage: vorn_first_frame_bench [ROUNDS [FILES [IDLE_SECONDS]]]
//        (default 11 rounds, 100000 files, 10 s; "1 1000 1" is a smoke run)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <utility>
#include <string>
#include <thread>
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

// The moment (of NowMillis) after which the process has used no CPU for
// 200 ms, watched from `changed`, when it had used `last` CPU seconds; at
// most 20 s from `changed`.
double QuietMoment(pid_t pid, double last, double changed)
{
  const double start = changed;
  while (NowMillis() - changed < 200 && NowMillis() - start < 20000) {
    usleep(5000);
    const double now = CpuSeconds(pid);
    if (now != last) {
      last = now;
      changed = NowMillis();
    }
  }
  return changed;
}

// The milliseconds until the process has used no CPU for 200 ms (its
// listing read and painted), the quiet time itself not counted.
double MillisUntilQuiet(pid_t pid)
{
  const double start = NowMillis();
  return QuietMoment(pid, CpuSeconds(pid), start) - start;
}

// The CPU nanoseconds of all threads of a process, ended ones included, or
// -1 when the process is gone.
double CpuNanos(pid_t pid)
{
  clockid_t clock{};
  timespec t{};
  if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &t) != 0)
    return -1;
  return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

// Milliseconds of CPU a second, measured over the given seconds after one
// second in which the program finishes its start.
double IdleCpu(pid_t pid, int seconds)
{
  sleep(1);
  const double before = CpuNanos(pid);
  const double start = NowMillis();
  sleep(unsigned(seconds));
  const double after = CpuNanos(pid);
  const double elapsed = NowMillis() - start;
  return before < 0 || after < 0 ? -1 : (after - before) / 1e6 / (elapsed / 1000.0);
}

// A terminal program on a pseudo-terminal of its own: a thread reads all it
// writes (so it never waits on a full terminal) and notes when it last wrote
// and whether the given text has appeared on the screen, escape sequences
// left out.
class TerminalChild
{
public:
  TerminalChild() = default;
  TerminalChild(const TerminalChild&) = delete;
  TerminalChild& operator=(const TerminalChild&) = delete;
  ~TerminalChild()
  {
    if (pid > 0) {
      (void)::kill(pid, SIGKILL);
      (void)::waitpid(pid, nullptr, 0);
    }
    stop_ = true;
    if (reader_.joinable())
      reader_.join();
    if (master_ >= 0)
      (void)::close(master_);
  }

  // Starts the program in `dir` with exactly the environment `env`, in a
  // session of its own whose controlling terminal is the new one.
  bool start(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& dir,
             unsigned short columns, unsigned short rows, const std::string& watched)
  {
    watched_ = watched;
    winsize size{};
    size.ws_col = columns;
    size.ws_row = rows;
    int slave = -1;
    char name[256] = {};
    if (::openpty(&master_, &slave, name, nullptr, &size) != 0)
      return false;
    (void)::fcntl(master_, F_SETFD, FD_CLOEXEC);
    (void)::fcntl(slave, F_SETFD, FD_CLOEXEC);
    posix_spawnattr_t attr;
    posix_spawn_file_actions_t fa;
    posix_spawnattr_init(&attr);
    posix_spawn_file_actions_init(&fa);
    // The session comes first; the terminal opened after it becomes its
    // controlling terminal.
    bool ok = posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID) == 0 &&
              posix_spawn_file_actions_addchdir_np(&fa, dir.c_str()) == 0 &&
              posix_spawn_file_actions_addopen(&fa, 0, name, O_RDWR, 0) == 0 &&
              posix_spawn_file_actions_adddup2(&fa, 0, 1) == 0 && posix_spawn_file_actions_adddup2(&fa, 0, 2) == 0;
    std::vector<char*> argv, envp;
    for (const std::string& a : args)
      argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env)
      envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    started_ = NowMillis();
    ok = ok && posix_spawnp(&pid, argv[0], &fa, &attr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&fa);
    posix_spawnattr_destroy(&attr);
    (void)::close(slave);
    if (!ok) {
      pid = -1;
      return false;
    }
    reader_ = std::thread([this] { drain(); });
    return true;
  }

  double started() const { return started_; }

  // Whether the watched text has been written, and when output last came.
  bool seen() const { return seen_; }
  double lastOutput() const { return lastOutput_; }

  pid_t pid = -1;

private:
  void drain()
  {
    std::string tail;
    enum { Text, Escape, Csi, Osc, OscEscape, Charset } state = Text;
    char buf[65536];
    while (!stop_) {
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, 10) <= 0)
        continue;
      const ssize_t n = ::read(master_, buf, sizeof buf);
      if (n <= 0)
        return;  // The program has ended and closed the terminal.
      lastOutput_ = NowMillis();
      for (ssize_t i = 0; i < n; i++) {
        const unsigned char c = static_cast<unsigned char>(buf[i]);
        switch (state) {
        case Text:
          if (c == 0x1b)
            state = Escape;
          else
            tail.push_back(char(c));
          break;
        case Escape:
          state = c == '[' ? Csi : c == ']' ? Osc : (c == '(' || c == ')') ? Charset : Text;
          break;
        case Csi:
          if (c >= 0x40 && c <= 0x7e)
            state = Text;
          break;
        case Osc:
          state = c == 0x07 ? Text : c == 0x1b ? OscEscape : Osc;
          break;
        case OscEscape:
        case Charset:
          state = Text;
          break;
        }
      }
      if (tail.find(watched_) != std::string::npos)
        seen_ = true;
      if (tail.size() > watched_.size())
        tail.erase(0, tail.size() - watched_.size());
    }
  }

  int master_ = -1;
  std::string watched_;
  double started_ = 0;
  std::atomic<bool> stop_{false}, seen_{false};
  std::atomic<double> lastOutput_{0};
  std::thread reader_;
};

// mc's environment: the bench's own without DISPLAY, the terminal's
// settings or anyone's setup, with a fresh HOME of its own.
std::vector<std::string> McEnvironment(const std::string& home)
{
  static const char* const dropped[] = {
      "DISPLAY",       "HOME",           "TERM",           "COLUMNS",         "LINES",   "XDG_CONFIG_HOME",
      "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_CONFIG_DIRS", "MC_SKIN", "MC_HOME"};
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; e++) {
    const std::string entry = *e;
    const std::string key = entry.substr(0, entry.find('='));
    if (std::find_if(std::begin(dropped), std::end(dropped), [&](const char* d) { return key == d; }) ==
        std::end(dropped))
      env.push_back(entry);
  }
  for (const char* dir : {"", "/.config", "/.local/share", "/.cache", "/.local/state"})
    std::filesystem::create_directories(home + dir);
  env.push_back("HOME=" + home);
  env.push_back("XDG_CONFIG_HOME=" + home + "/.config");
  env.push_back("XDG_DATA_HOME=" + home + "/.local/share");
  env.push_back("XDG_CACHE_HOME=" + home + "/.cache");
  env.push_back("XDG_STATE_HOME=" + home + "/.local/state");
  env.push_back("TERM=xterm");
  return env;
}

// Milliseconds from the start of mc in `dir` (the right panel in `other`)
// to its first full screen, or a negative number when none came within
// 20 s; *quiet is the milliseconds from the start until it has gone quiet.
// After that, `after` is called with the program still running.
double McRound(const std::string& home, const std::string& dir, const std::string& other, double* quiet,
               const std::function<void(pid_t)>& after = nullptr)
{
  TerminalChild child;
  if (!child.start({"mc", "-u", "--nomouse", dir, other}, McEnvironment(home), dir, 80, 25, "10Quit"))
    return -1;
  const double start = child.started();
  double cpu = CpuSeconds(child.pid), cpuChanged = start;
  while (NowMillis() - start < 20000 && !(child.seen() && NowMillis() - child.lastOutput() >= 50)) {
    usleep(500);
    const double now = CpuSeconds(child.pid);
    if (now != cpu) {
      cpu = now;
      cpuChanged = NowMillis();
    }
  }
  if (!child.seen())
    return -1;
  const double frame = child.lastOutput() - start;
  // The CPU is watched on from the frame, or from its last change after it.
  const double from = std::max(child.lastOutput(), cpuChanged);
  *quiet = QuietMoment(child.pid, cpu, from) - start;
  if (after)
    after(child.pid);
  return frame;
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
  const bool haveXfe = support::onPath("xfe"), haveMc = support::onPath("mc");
  int mcStarts = 0;
  auto mcHome = [&] { return (home / ("mc-home" + std::to_string(mcStarts++))).string(); };
  std::printf("first frame with the listing of a directory, median of %d interleaved starts\n", rounds);
  long long peakKb = -1, xfePeakKb = -1, mcPeakKb = -1;
  double oursEmptyFrame = -1, xfeEmptyFrame = -1, mcEmptyFrame = -1;
  for (const Listing& l : listings) {
    const std::vector<std::string> oursIn = {TARVO_VORN, "-iniFile", ini,         "-delIni",
                                             "-leftDir", l.dir,      "-rightDir", listings[0].dir};
    const std::vector<std::string> xfeIn = {"xfe", l.dir};
    std::vector<double> a, x, m, aQuiet, xQuiet, mQuiet;
    const bool largest = l.files == files;
    for (int r = -1; r < rounds; r++) {
      double quiet = 0, xfeQuiet = 0, mcQuiet = 0;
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
      auto mcAfter = [&](pid_t pid) {
        if (largest)
          mcPeakKb = std::max(mcPeakKb, StatusKilobytes(pid, "VmHWM"));
      };
      const double t = OneRound(dpy, oursIn, oursAfter);
      const double u = haveXfe ? OneRound(dpy, xfeIn, xfeAfter) : 0;
      const double v = haveMc ? McRound(mcHome(), l.dir, listings[0].dir, &mcQuiet, mcAfter) : 0;
      if (t < 0 || u < 0 || v < 0) {
        std::fprintf(stderr, "vorn_first_frame_bench: round %d with %d files failed (%s)\n", r + 1, l.files,
                     t < 0   ? "vorn"
                     : u < 0 ? "xfe"
                             : "mc");
        return 1;
      }
      if (r >= 0) {
        a.push_back(t);
        x.push_back(u);
        m.push_back(v);
        aQuiet.push_back(t + quiet);
        xQuiet.push_back(u + xfeQuiet);
        mQuiet.push_back(mcQuiet);
      }
    }
    std::printf("  %6d files: vorn %8.2f ms (quiet after %8.2f ms)\n", l.files, Median(a), Median(aQuiet));
    if (haveXfe)
      std::printf("                xfe  %8.2f ms (quiet after %8.2f ms; vorn against xfe: %.2f)\n", Median(x),
                  Median(xQuiet), Median(aQuiet) / Median(xQuiet));
    else
      std::printf("                xfe  not installed\n");
    if (haveMc)
      std::printf("                mc   %8.2f ms (quiet after %8.2f ms; vorn against mc: %.2f)\n", Median(m),
                  Median(mQuiet), Median(aQuiet) / Median(mQuiet));
    else
      std::printf("                mc   not installed\n");
    std::printf("                bare window %8.2f ms\n", b);
    if (l.files == 0) {
      oursEmptyFrame = Median(a);
      xfeEmptyFrame = haveXfe ? Median(x) : -1;
      mcEmptyFrame = haveMc ? Median(m) : -1;
    }
  }
  auto megabytes = [](long long kb) { return double(kb) / 1024.0; };
  std::printf("peak memory with %d files: vorn %.1f MB", files, megabytes(peakKb));
  if (haveXfe)
    std::printf(", xfe %.1f MB", megabytes(xfePeakKb));
  else
    std::printf(", xfe not installed");
  if (haveMc)
    std::printf(", mc %.1f MB\n", megabytes(mcPeakKb));
  else
    std::printf(", mc not installed\n");

  // Idle: the CPU a program takes a second after its first frame, with
  // nothing to do but its timers.
  const std::vector<std::string> oursEmpty = {TARVO_VORN, "-iniFile",      ini,         "-delIni",
                                              "-leftDir", listings[0].dir, "-rightDir", listings[0].dir};
  double oursIdle = -1, bareIdle = -1, xfeIdle = -1, mcIdle = -1;
  (void)OneRound(dpy, oursEmpty, [&](pid_t pid) { oursIdle = IdleCpu(pid, idleSeconds); });
  (void)OneRound(dpy, bare, [&](pid_t pid) { bareIdle = IdleCpu(pid, idleSeconds); });
  if (haveXfe)
    (void)OneRound(dpy, {"xfe", listings[0].dir}, [&](pid_t pid) { xfeIdle = IdleCpu(pid, idleSeconds); });
  if (haveMc) {
    double ignored = 0;
    (void)McRound(mcHome(), listings[0].dir, listings[0].dir, &ignored,
                  [&](pid_t pid) { mcIdle = IdleCpu(pid, idleSeconds); });
  }
  std::printf("idle CPU over %d s after the first frame: vorn %.3f ms/s, bare window %.3f ms/s", idleSeconds, oursIdle,
              bareIdle);
  if (haveXfe)
    std::printf(", xfe %.3f ms/s", xfeIdle);
  else
    std::printf(", xfe not installed");
  if (haveMc)
    std::printf(", mc %.3f ms/s\n", mcIdle);
  else
    std::printf(", mc not installed\n");

  // The goals, each against figures of this run.
  auto verdict = [](bool met) { return met ? "met" : "not met"; };
  std::printf("goals\n");
  // The fastest file-manager peer, with the ratio against each peer.
  std::string peers;
  double fastestPeer = -1;
  const char* fastestName = "";
  for (const auto& [name, frame] : {std::pair{"xfe", xfeEmptyFrame}, std::pair{"mc", mcEmptyFrame}}) {
    if (frame <= 0)
      continue;
    char text[96];
    std::snprintf(text, sizeof text, "%s %s %.2f ms (%.2f times)", peers.empty() ? "" : ",", name, frame,
                  oursEmptyFrame / frame);
    peers += text;
    if (fastestPeer < 0 || frame < fastestPeer) {
      fastestPeer = frame;
      fastestName = name;
    }
  }
  if (fastestPeer > 0)
    std::printf("  an empty directory's first frame within 1.0 times the fastest peer measured: vorn %.2f ms;%s; "
                "against %s: %s\n",
                oursEmptyFrame, peers.c_str(), fastestName, verdict(oursEmptyFrame <= fastestPeer));
  else
    std::printf("  an empty directory's first frame within 1.0 times the fastest peer measured: vorn %.2f ms, no "
                "peer installed: not measured\n",
                oursEmptyFrame);
  std::printf("  idle CPU under 1 ms a second: vorn %.3f ms/s: %s\n", oursIdle,
              verdict(oursIdle >= 0 && oursIdle < 1.0));
  if (haveXfe)
    std::printf("  peak memory with %d entries at most xfe's: vorn %.1f MB, xfe %.1f MB: %s\n", files,
                megabytes(peakKb), megabytes(xfePeakKb), verdict(peakKb >= 0 && peakKb <= xfePeakKb));
  else
    std::printf("  peak memory with %d entries at most xfe's: vorn %.1f MB, xfe not installed: not measured\n", files,
                megabytes(peakKb));
  XCloseDisplay(dpy);
  return 0;
}
