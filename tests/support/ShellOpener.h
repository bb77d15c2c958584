// A desktop folder and a program in place of the desktop's opener, both in
// a folder of the test's, for as long as the object lives. The opener
// appends "<argument count>|<first argument>" to its log, a line a call.
#ifndef TESTS_SUPPORT_SHELLOPENER_H
#define TESTS_SUPPORT_SHELLOPENER_H

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace support {

class ShellOpener
{
public:
  const std::string desktop;
  const std::string log;
  const std::string program;

  explicit ShellOpener(const std::string& dir)
      : desktop(dir + "/Desktop"), log(dir + "/opened.log"), program(dir + "/opener"),
        desktopEnv("XDG_DESKTOP_DIR", desktop.c_str()), openerEnv("OS2_XDG_OPEN", program.c_str())
  {
    if (dir.empty()) {
      ADD_FAILURE() << "no folder for the desktop";
      return;
    }
    EXPECT_EQ(0, mkdir(desktop.c_str(), 0755)) << desktop;
    EXPECT_TRUE(WriteFile(program, "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" + log + "'\n", 0755));
  }

  // The log, or "<missing>" before the first call.
  std::string read() const { return ReadFile(log); }

  // The log once it has the lines, or what it has after a generous bound.
  std::string waitForLines(size_t lines) const
  {
    for (int i = 0; i < 500; i++) {
      std::string s = read();
      size_t n = 0;
      for (char c : s)
        n += c == '\n';
      if (s != "<missing>" && n >= lines)
        return s;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return read();
  }

private:
  ScopedEnv desktopEnv;
  ScopedEnv openerEnv;
};

}  // namespace support

#endif
