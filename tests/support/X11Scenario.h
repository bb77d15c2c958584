// Scenarios on a real X server. The layer keeps one display for the whole
// process, so each scenario runs in a process of its own: the test starts
// its own program again under a fresh Xvfb, filtered to the scenario, with a
// variable set that the scenario looks for.
#ifndef TESTS_SUPPORT_X11SCENARIO_H
#define TESTS_SUPPORT_X11SCENARIO_H

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/XvfbServer.h"
#include "os2.h"

namespace support {

// Runs the named test of this program in a child under a fresh Xvfb, or
// skips when the server or the tools are missing.
inline void runScenario(const char* variable, const char* filter, const std::vector<const char*>& tools)
{
  XvfbServer server;
  if (!server.start())
    GTEST_SKIP() << "no X server can be started here (Xvfb)";
  for (const char* tool : tools)
    if (!onPath(tool))
      GTEST_SKIP() << tool << " is not installed";
  ::setenv(variable, "1", 1);
  ::setenv("OS2_DISPLAY", "x11", 1);
  char self[4096];
  ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  self[n] = '\0';
  Child scenario;
  bool started = scenario.start({self, std::string("--gtest_filter=") + filter}, false, true);
  ::unsetenv(variable);
  ::unsetenv("OS2_DISPLAY");
  ASSERT_TRUE(started);
  int rc = -1;
  for (int i = 0; i < 9000 && !scenario.finished(rc); i++)
    usleep(10000);
  EXPECT_EQ(rc, 0) << scenario.output;
}

inline bool inScenario(const char* variable)
{
  return std::getenv(variable) != nullptr;
}

// The X11 backend serves the clipboard from the event loop of the thread that
// owns the display, so every wait keeps that loop running.
inline void pumpMessages(HAB hab, int ms)
{
  for (int i = 0; i < ms / 10; i++) {
    QMSG q;
    while (WinPeekMsg(hab, &q, NULLHANDLE, 0, 0, PM_REMOVE))
      (void)WinDispatchMsg(hab, &q);
    usleep(10000);
  }
}

// The limits are generous: under the sanitizers and a full parallel suite,
// xclip alone can take seconds to read 700 KB and take the selection.
template <class Pred>
bool pumpUntil(HAB hab, Pred done, int ms = 20000)
{
  for (int i = 0; i < ms / 10; i++) {
    pumpMessages(hab, 10);
    if (done())
      return true;
  }
  return false;
}

// Runs an X program to its end while the program's messages are pumped;
// its exit status, -1 when it did not end in time.
inline int runPumping(HAB hab, Child& c)
{
  int rc = -1;
  if (!pumpUntil(
          hab, [&] { return c.finished(rc); }, 30000))
    return -1;
  return rc;
}

}  // namespace support

#endif
