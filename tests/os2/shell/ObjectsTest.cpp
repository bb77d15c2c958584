/*
 * Checks the shell object calls by their effect on the native file system. Os2 turns a native path
 * into the form the calls take, WinQueryObject makes a handle of it, and opening that handle
 * starts the program named in OS2_XDG_OPEN. Created programs and shadows are looked for as desktop
 * entries and symbolic links in the fixture's own desktop directory.
 */
#include <gtest/gtest.h>

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "os2.h"
#include "support/ShellOpener.h"
#include "support/TempDir.h"

namespace {

std::string Os2(const std::string& native)
{
  char buffer[PATH_MAX * 2];
  EXPECT_EQ(NO_ERROR, LxFromNativePath(native.c_str(), buffer, sizeof buffer)) << native;
  return buffer;
}

// A desktop and an opener of our own: the opener records how many arguments
// it got and what they were.
class ShellObjectsTest : public ::testing::Test
{
protected:
  support::TempDir dir{"objects"};
  // The members build on each other in this order: root comes from dir, opener from root, and
  // desktop refers into opener.
  const std::string root = dir.path();
  support::ShellOpener opener{root};
  const std::string& desktop = opener.desktop;
};

TEST_F(ShellObjectsTest, QueryFindsExistingPathsAndKnownIds)
{
  std::string file = root + "/a file";
  std::ofstream(file) << "x";
  HOBJECT h = WinQueryObject(Os2(file).c_str());
  EXPECT_NE(0u, h);
  // Asking twice for the same path gives the same handle.
  EXPECT_EQ(h, WinQueryObject(Os2(file).c_str()));
  EXPECT_EQ(0u, WinQueryObject(Os2(root + "/missing").c_str()));
  EXPECT_NE(0u, WinQueryObject("<WP_DESKTOP>"));
  EXPECT_EQ(0u, WinQueryObject("<NO_SUCH_OBJECT>"));
  EXPECT_EQ(0u, WinQueryObject(""));
}

TEST_F(ShellObjectsTest, OpenPassesThePathAsOneArgumentAndSurfacesASecondOpen)
{
  // If the name ever went through a shell, it would split at the semicolon and the substitution
  // would create a file called pwned.
  std::string file = root + "/name; $(touch pwned) `x` \"q\" -n";
  std::ofstream(file) << "x";
  HOBJECT h = WinQueryObject(Os2(file).c_str());
  ASSERT_NE(0u, h);
  EXPECT_TRUE(WinOpenObject(h, OPEN_DEFAULT, TRUE));
  EXPECT_TRUE(WinOpenObject(h, OPEN_DEFAULT, TRUE));
  // A line holds the argument count, a bar and the arguments, so "1|" shows that the blanks and
  // quotes did not split the path.
  EXPECT_EQ("1|" + file + "\n", opener.waitForLines(1));
  // Gives a wrongly started second opener time to write its line before the record is read again.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ("1|" + file + "\n", opener.read()) << "the second open only surfaces the first";
  EXPECT_NE(0, access((root + "/pwned").c_str(), F_OK));
  EXPECT_FALSE(WinOpenObject(0, OPEN_DEFAULT, TRUE));
}

TEST_F(ShellObjectsTest, OpenFailsWhenNoOpenerCanRun)
{
  ASSERT_EQ(0, setenv("OS2_XDG_OPEN", (root + "/no-such-opener").c_str(), 1));
  HOBJECT h = WinQueryObject(Os2(root).c_str());
  ASSERT_NE(0u, h);
  EXPECT_FALSE(WinOpenObject(h, OPEN_DEFAULT, TRUE));
}

// The desktop's opener that knows no program for a file says so by its
// status: the open fails. One that runs on is taken as a success.
TEST_F(ShellObjectsTest, OpenFailsWhenTheOpenerReportsAFailure)
{
  // A nonzero status and death by a signal both count as failure. The sleeping script is still
  // running when the open returns, which counts as success.
  struct Case {
    const char* script;
    bool opened;
  } cases[] = {{"exit 3", false}, {"exit 0", true}, {"kill -9 $$", false}, {"sleep 5", true}};
  for (const Case& c : cases) {
    std::string opener = root + "/answering";
    std::ofstream(opener, std::ios::trunc) << "#!/bin/sh\n" << c.script << "\n";
    ASSERT_EQ(0, chmod(opener.c_str(), 0755));
    ASSERT_EQ(0, setenv("OS2_XDG_OPEN", opener.c_str(), 1));
    // Each case opens a file of its own, because a second open of the same object may only surface
    // the first.
    std::string file = root + "/" + c.script;
    std::ofstream(file) << "x";
    HOBJECT h = WinQueryObject(Os2(file).c_str());
    ASSERT_NE(0u, h);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(c.opened, WinOpenObject(h, OPEN_DEFAULT, TRUE) != FALSE) << c.script;
    // The limit lies below the script's 5 seconds, so an open that waited for the opener to end
    // would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4)) << c.script;
  }
}

TEST_F(ShellObjectsTest, ProgramObjectIsAnEscapedDesktopEntry)
{
  std::string dir = root + "/my dir";
  ASSERT_EQ(0, mkdir(dir.c_str(), 0755));
  std::string prog = dir + "/p;q$1 \"x\"\\y%z";
  std::ofstream(prog) << "#!/bin/sh\n";
  // The setup string's own escape keeps ";" and "^" inside a value.
  std::string exe;
  // A ";" would otherwise end the value, so "p;q" is passed as "p^;q", and a "^" is doubled.
  for (char c : Os2(prog)) {
    if (c == ';' || c == '^')
      exe += '^';
    exe += c;
  }
  std::string setup = "EXENAME=" + exe + ";STARTUPDIR=" + Os2(dir);
  HOBJECT h = WinCreateObject("WPProgram", "My Tool", setup.c_str(), "<WP_DESKTOP>", CO_FAILIFEXISTS);
  ASSERT_NE(0u, h);
  // The Exec value is escaped twice: quoting puts a backslash before $, the double quote and the
  // backslash, and the entry's string rules then double each backslash. So $ gets two backslashes
  // in the file, one backslash becomes four, and % becomes %%. Path is written without quotes.
  EXPECT_EQ("[Desktop Entry]\n"
            "Type=Application\n"
            "Name=My Tool\n"
            "Exec=\"" +
                root +
                "/my dir/p;q\\\\$1 \\\\\"x\\\\\"\\\\\\\\y%%z\"\n"
                "Path=" +
                dir +
                "\n"
                "Terminal=false\n",
            support::ReadFile(desktop + "/My Tool.desktop"));
  EXPECT_EQ(0u, WinCreateObject("WPProgram", "My Tool", setup.c_str(), "<WP_DESKTOP>", CO_FAILIFEXISTS))
      << "an existing object is not replaced";
}

TEST_F(ShellObjectsTest, ProgramObjectRefusesLineBreaksAndUnknownClasses)
{
  std::string prog = root + "/tool";
  std::ofstream(prog) << "#!/bin/sh\n";
  std::string setup = "EXENAME=" + Os2(prog);
  // A line break in the title would start a new line in the entry and add an Exec key of its own;
  // the next call tries the same through STARTUPDIR.
  EXPECT_EQ(0u, WinCreateObject("WPProgram", "Evil\nExec=rm", setup.c_str(), "<WP_DESKTOP>", CO_FAILIFEXISTS));
  std::string evil = setup + ";STARTUPDIR=C:\\\nExec=x";
  EXPECT_EQ(0u, WinCreateObject("WPProgram", "Tool", evil.c_str(), "<WP_DESKTOP>", CO_FAILIFEXISTS));
  EXPECT_EQ(0u, WinCreateObject("WPFolder", "Tool", setup.c_str(), "<WP_DESKTOP>", CO_FAILIFEXISTS));
  // Refused because a program object needs an EXENAME.
  EXPECT_EQ(0u, WinCreateObject("WPProgram", "Tool", "STARTUPDIR=C:\\", "<WP_DESKTOP>", CO_FAILIFEXISTS));
  EXPECT_EQ("<missing>", support::ReadFile(desktop + "/Tool.desktop"));
}

TEST_F(ShellObjectsTest, ShadowIsALinkInTheFolder)
{
  std::string file = root + "/doc.txt";
  std::ofstream(file) << "x";
  HOBJECT obj = WinQueryObject(Os2(file).c_str());
  HOBJECT desk = WinQueryObject("<WP_DESKTOP>");
  ASSERT_NE(0u, WinCreateShadow(obj, desk, 0));
  char target[PATH_MAX] = {};
  // readlink writes no terminator; the zeroed buffer and the byte held back supply it.
  ASSERT_GT(readlink((desktop + "/doc.txt").c_str(), target, sizeof target - 1), 0);
  EXPECT_EQ(file, target);
  // The link's name is taken now, so a second shadow fails.
  EXPECT_EQ(0u, WinCreateShadow(obj, desk, 0));
}

}  // namespace
