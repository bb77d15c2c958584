// The jobs over the directory walker as a user runs them on an X server:
// Alt+F5 compares the panels and tags what differs, Alt+F4 turns a file's
// read-only attribute on and off again.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "VornX11Support.h"
#include "support/XvfbServer.h"

namespace fs = std::filesystem;

namespace {

using namespace vornx11;

class VornX11WalkJobsTest : public JobRun
{
protected:
  VornX11WalkJobsTest()
      : JobRun("^(Compare Directories|Change Attributes|Change Name Case|Change Date and Time|Delete|Question|"
               "Information|Error|Warning)$")
  {}

  // The attributes dialog on the current item, the read-only box pressed
  // that many times (it goes clear, set, leave), then OK.
  void readOnlyBox(int presses)
  {
    ASSERT_TRUE(Press(window, "alt+F4"));
    const std::string dlg = waitForJobWindow();
    ASSERT_FALSE(dlg.empty()) << "Alt+F4 opened no dialog";
    // From OK back over the four boxes to read-only.
    for (int i = 0; i < 4; i++)
      ASSERT_TRUE(Press(dlg, "shift+Tab"));
    for (int i = 0; i < presses; i++)
      ASSERT_TRUE(Press(dlg, "space"));
    ASSERT_TRUE(Press(dlg, "Return"));
    ASSERT_TRUE(backToMain());
  }

  // The Files menu's item that many places below its first, View; the
  // dialog it opens.
  std::string filesMenuItem(int downs)
  {
    if (!Press(window, "F9"))
      return std::string();
    usleep(200000);
    // Esc closes the left panel's menu and keeps the bar; Right goes to
    // Files, Down opens it.
    for (const char* key : {"Escape", "Right", "Down"}) {
      usleep(100000);
      if (support::run({"xdotool", "key", key}) != 0)
        return std::string();
    }
    usleep(200000);
    for (int i = 0; i < downs; i++)
      if (support::run({"xdotool", "key", "Down"}) != 0)
        return std::string();
    if (support::run({"xdotool", "key", "Return"}) != 0)
      return std::string();
    return waitForJobWindow();
  }

  static void Retype(const std::string& dlg, const std::string& text)
  {
    ASSERT_TRUE(Press(dlg, "End"));
    for (int i = 0; i < 8; i++)
      ASSERT_TRUE(Press(dlg, "BackSpace"));
    ASSERT_EQ(0, support::run({"xdotool", "type", "--delay", "30", text}));
  }

  static unsigned Mode(const fs::path& p)
  {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 0777u : 0u;
  }
};

TEST_F(VornX11WalkJobsTest, AltF5TagsExactlyTheTwoFilesThatDiffer)
{
  for (const char* name : {"a", "b", "c", "d"}) {
    std::ofstream(dir / "left" / name) << "same";
    std::ofstream(dir / "right" / name) << (name[0] == 'b' || name[0] == 'd' ? "longer" : "same");
    fs::last_write_time(dir / "right" / name, fs::last_write_time(dir / "left" / name));
  }
  start("[MainWin(Confirm)]\nDelFile=1\n");
  ASSERT_TRUE(Press(window, "alt+F5"));
  const std::string dlg = waitForJobWindow();
  ASSERT_FALSE(dlg.empty()) << "Alt+F5 opened no dialog";
  ASSERT_TRUE(Press(dlg, "Return"));
  ASSERT_TRUE(backToMain());
  // The tags show in what F8 takes: the two that differ, nothing else.
  ASSERT_TRUE(Press(window, "F8"));
  EXPECT_GE(answerAllWithEnter(), 1);
  ASSERT_TRUE(backToMain());
  EXPECT_TRUE(fs::exists(dir / "left/a"));
  EXPECT_FALSE(fs::exists(dir / "left/b"));
  EXPECT_TRUE(fs::exists(dir / "left/c"));
  EXPECT_FALSE(fs::exists(dir / "left/d"));
}

TEST_F(VornX11WalkJobsTest, AltF4TurnsReadOnlyOnAndOffAgain)
{
  std::ofstream(dir / "left/f") << "f";
  fs::permissions(dir / "left/f", fs::perms(0644));
  start("");
  ASSERT_TRUE(Press(window, "Down"));
  readOnlyBox(1);
  for (int i = 0; i < 100 && (Mode(dir / "left/f") & 0222u) != 0; i++)
    usleep(20000);
  EXPECT_EQ(0u, Mode(dir / "left/f") & 0222u);
  readOnlyBox(2);
  for (int i = 0; i < 100 && (Mode(dir / "left/f") & 0200u) == 0; i++)
    usleep(20000);
  EXPECT_NE(0u, Mode(dir / "left/f") & 0200u);
}

TEST_F(VornX11WalkJobsTest, TheNameCaseDialogLowersAName)
{
  std::ofstream(dir / "left/README.TXT") << "r";
  start("");
  ASSERT_TRUE(Press(window, "Down"));
  const std::string dlg = filesMenuItem(12);
  ASSERT_FALSE(dlg.empty()) << "the menu item opened no dialog";
  EXPECT_EQ("Change Name Case", Title(dlg));
  ASSERT_TRUE(Press(dlg, "Return"));
  ASSERT_TRUE(backToMain());
  for (int i = 0; i < 100 && !fs::exists(dir / "left/readme.txt"); i++)
    usleep(20000);
  std::string names;
  for (const auto& e : fs::directory_iterator(dir / "left"))
    names += e.path().filename().string();
  EXPECT_EQ("readme.txt", names);
}

TEST_F(VornX11WalkJobsTest, TheTimeDialogSetsTheChosenTime)
{
  std::ofstream(dir / "left/f") << "f";
  start("");
  ASSERT_TRUE(Press(window, "Down"));
  const std::string dlg = filesMenuItem(13);
  ASSERT_FALSE(dlg.empty()) << "the menu item opened no dialog";
  EXPECT_EQ("Change Date and Time", Title(dlg));
  // From OK back over "Now" and the six fields to the year.
  for (int i = 0; i < 7; i++)
    ASSERT_TRUE(Press(dlg, "shift+Tab"));
  const char* values[] = {"2015", "5", "20", "10", "20", "30"};
  for (int i = 0; i < 6; i++) {
    if (i > 0) {
      ASSERT_TRUE(Press(dlg, "Tab"));
    }
    Retype(dlg, values[i]);
  }
  ASSERT_TRUE(Press(dlg, "Return"));
  ASSERT_TRUE(backToMain());
  struct tm t {};
  t.tm_year = 115;
  t.tm_mon = 4;
  t.tm_mday = 20;
  t.tm_hour = 10;
  t.tm_min = 20;
  t.tm_sec = 30;
  t.tm_isdst = -1;
  const time_t want = mktime(&t);
  struct stat st {};
  for (int i = 0; i < 100; i++) {
    if (::stat((dir / "left/f").c_str(), &st) == 0 && st.st_mtime == want)
      break;
    usleep(20000);
  }
  EXPECT_EQ(want, st.st_mtime);
}

}  // namespace
