// Scenarios of the window layer on a real X server. The layer keeps one
// display for the whole process, so each scenario runs in a process of its
// own: the test starts this program again, filtered to the scenario, with a
// variable set, under a fresh Xvfb. Also the waits that keep the program's
// messages flowing, and finding a top-level X window by its name.
#ifndef TESTS_OS2_DISPLAY_X11SCENARIO_H
#define TESTS_OS2_DISPLAY_X11SCENARIO_H

#include <gtest/gtest.h>

#include "os2.h"

#include "XvfbServer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace x11test {

inline bool inScenario(const char* variable)
{
  return std::getenv(variable) != nullptr;
}

// Runs the tests the filter names in a child under a fresh Xvfb, waiting up
// to the given time, or skips when the server or the tools are missing.
inline void runScenario(const char* variable, const std::string& filter, const std::vector<const char*>& tools,
                        int seconds = 90)
{
  xvfb::XvfbServer server;
  if (!server.start())
    GTEST_SKIP() << "no X server can be started here (Xvfb)";
  for (const char* tool : tools)
    if (!xvfb::onPath(tool))
      GTEST_SKIP() << tool << " is not installed";
  ::setenv(variable, "1", 1);
  ::setenv("OS2_DISPLAY", "x11", 1);
  char self[4096];
  ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  self[n] = '\0';
  xvfb::Child scenario;
  bool started = scenario.start({self, "--gtest_filter=" + filter}, false, true);
  ::unsetenv(variable);
  ::unsetenv("OS2_DISPLAY");
  ASSERT_TRUE(started);
  int rc = -1;
  for (int i = 0; i < seconds * 100 && !scenario.finished(rc); i++)
    usleep(10000);
  EXPECT_EQ(rc, 0) << scenario.output;
}

// The X11 backend serves the display from the event loop of the thread that
// owns it, so every wait keeps that loop running.
inline void pumpMessages(HAB hab, int ms)
{
  for (int i = 0; i < ms / 10; i++) {
    QMSG q;
    while (WinPeekMsg(hab, &q, NULLHANDLE, 0, 0, PM_REMOVE))
      (void)WinDispatchMsg(hab, &q);
    usleep(10000);
  }
}

template <class Pred>
bool pumpUntil(HAB hab, Pred done, int ms)
{
  for (int i = 0; i < ms / 10; i++) {
    pumpMessages(hab, 10);
    if (done())
      return true;
  }
  return false;
}

// The X window below parent whose name is the title, 0 when there is none.
inline ::Window windowNamed(::Display* d, ::Window parent, const char* title)
{
  ::Window root, up, *kids = nullptr;
  unsigned n = 0;
  if (!XQueryTree(d, parent, &root, &up, &kids, &n))
    return 0;
  ::Window found = 0;
  for (unsigned i = 0; i < n && found == 0; i++) {
    char* name = nullptr;
    if (XFetchName(d, kids[i], &name) && name != nullptr) {
      if (std::strcmp(name, title) == 0)
        found = kids[i];
      XFree(name);
    }
    if (found == 0)
      found = windowNamed(d, kids[i], title);
  }
  if (kids != nullptr)
    XFree(kids);
  return found;
}

}  // namespace x11test

#endif
