// Deleting and making directories as a user does it on an X server: F8 with
// the trash chosen or not, F8 on tagged files and a tree with every
// question answered, and F7 with one level, two levels and a name that is
// taken.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "VornX11Support.h"
#include "support/XvfbServer.h"

namespace fs = std::filesystem;

namespace {

using namespace vornx11;

class VornX11DeleteTest : public Program
{
protected:
  std::unique_ptr<xvfb::Child> vorn;
  std::string window;

  void SetUp() override
  {
    Program::SetUp();
    if (IsSkipped())
      return;
    fs::create_directories(dir / "left");
    fs::create_directories(dir / "right");
    fs::create_directories(dir / "data");
  }

  void TearDown() override
  {
    if (!window.empty()) {
      int rc = -1;
      EXPECT_TRUE(QuitWithF10(*vorn, window, rc)) << "F10 did not end the program";
      EXPECT_EQ(0, rc) << vorn->output;
    }
  }

  // Starts the program on the settings with the left panel current and its
  // cursor on "..".
  void start(const std::string& extraSettings)
  {
    std::ofstream(ini, std::ios::trunc) << BaseSettings << extraSettings;
    std::vector<std::string> args{TARVO_VORN, "-leftDir", (dir / "left").string(), "-rightDir",
                                  (dir / "right").string()};
    vorn = std::make_unique<xvfb::Child>();
    ASSERT_TRUE(vorn->start(args, false, true));
    window = WaitForMainWindow();
    ASSERT_FALSE(window.empty()) << "the main window did not appear";
    ASSERT_EQ(0, xvfb::run({"xdotool", "windowsize", "--sync", window, "700", "500"}));
    ASSERT_TRUE(WaitForTitle(window, "\\left")) << Title(window);
    ASSERT_TRUE(FirstPress(window, "Tab", "\\right")) << Title(window);
    ASSERT_TRUE(Press(window, "Tab"));
    ASSERT_TRUE(WaitForTitle(window, "\\left")) << Title(window);
    ASSERT_TRUE(Press(window, "Home"));
  }

  // A visible dialog or message box of the job, other than the one given;
  // empty when none comes. There is no window manager to say which window
  // is active, so the titles tell.
  static constexpr const char* JobWindows = "^(Delete|Make Directory|Question|Error|Warning)$";

  std::string waitForOtherWindow(const std::string& notThis = std::string())
  {
    return WaitForWindowMatching(JobWindows, {window, notThis}, 250);
  }

  bool backToMain()
  {
    for (int i = 0; i < 250; i++) {
      if (Output({"xdotool", "search", "--onlyvisible", "--name", JobWindows}).empty())
        return true;
      usleep(20000);
    }
    return false;
  }

  // Answers every dialog and question with Enter until the main window is
  // active again; the number answered.
  int answerAllWithEnter()
  {
    int answered = 0;
    std::string last;
    for (int i = 0; i < 40; i++) {
      std::string w = waitForOtherWindow(last);
      if (w.empty())
        break;
      if (!Press(w, "Return"))
        break;
      answered++;
      last = w;
    }
    return answered;
  }

  // A title round trip: every key pressed before it has been handled.
  void settle()
  {
    ASSERT_TRUE(backToMain());
    ASSERT_TRUE(Press(window, "Tab"));
    ASSERT_TRUE(WaitForTitle(window, "\\right")) << Title(window);
    ASSERT_TRUE(Press(window, "Tab"));
    ASSERT_TRUE(WaitForTitle(window, "\\left")) << Title(window);
  }

  std::string currentAfterExit()
  {
    int rc = -1;
    EXPECT_TRUE(QuitWithF10(*vorn, window, rc));
    window.clear();
    return SelectedItemIn(settings(), "\\left");
  }

  // F7, the name typed, Enter: the dialog's window, empty when none came.
  std::string makeDirWithF7(const std::string& name)
  {
    if (!Press(window, "F7"))
      return std::string();
    const std::string dlg = waitForOtherWindow();
    if (dlg.empty())
      return dlg;
    typeName(dlg, name);
    return Press(dlg, "Return") ? dlg : std::string();
  }

  void typeName(const std::string& dlg, const std::string& name)
  {
    // The entry offers the name of the last use.
    ASSERT_TRUE(Press(dlg, "End"));
    for (int i = 0; i < 20; i++)
      ASSERT_TRUE(Press(dlg, "BackSpace"));
    ASSERT_EQ(0, xvfb::run({"xdotool", "type", "--delay", "30", name}));
  }
};

TEST_F(VornX11DeleteTest, F8WithTheTrashTickedMovesTheFileThereAndWithoutItDeletesForGood)
{
  support::ScopedEnv xdg("XDG_DATA_HOME", (dir / "data").c_str());
  for (const char* name : {"a.txt", "trash.txt", "z.txt"})
    std::ofstream(dir / "left" / name) << name;
  start("[MainWin(FileDel)]\ndefaultDeleteToTrashCan=1\n");
  ASSERT_TRUE(Press(window, "Down"));
  ASSERT_TRUE(Press(window, "Down"));
  ASSERT_TRUE(Press(window, "F8"));
  // One confirmation, nothing asked after it.
  EXPECT_EQ(1, answerAllWithEnter());
  settle();
  EXPECT_FALSE(fs::exists(dir / "left/trash.txt"));
  EXPECT_TRUE(fs::exists(dir / "data/Trash/files/trash.txt"));
  std::ifstream info(dir / "data/Trash/info/trash.txt.trashinfo");
  std::string text((std::istreambuf_iterator<char>(info)), std::istreambuf_iterator<char>());
  EXPECT_NE(std::string::npos, text.find("Path=" + (dir / "left/trash.txt").string())) << text;
  // Gone from the panel: the cursor is on the item that took its place.
  EXPECT_EQ("z.txt", currentAfterExit());

  start("");
  ASSERT_TRUE(Press(window, "Down"));
  ASSERT_TRUE(Press(window, "F8"));
  EXPECT_EQ(1, answerAllWithEnter());
  settle();
  EXPECT_FALSE(fs::exists(dir / "left/a.txt"));
  EXPECT_FALSE(fs::exists(dir / "data/Trash/files/a.txt"));
}

TEST_F(VornX11DeleteTest, F8OnTaggedFilesAndATreeAsksAsTheOptionsSay)
{
  for (const char* name : {"a1", "a2", "a3", "z.keep"})
    std::ofstream(dir / "left" / name) << name;
  fs::create_directories(dir / "left/tree/sub");
  std::ofstream(dir / "left/tree/sub/x") << "x";
  // Every question on, but none for files inside directories.
  start("[MainWin(Confirm)]\nDelFile=1\nDelFileInSubDirs=0\nDelDir=1\nDelNonEmptyDir=1\nDelHidSysReadOnly=1\n");
  // "..", tree, a1, a2, a3, z.keep: tag the tree and the three files.
  ASSERT_TRUE(Press(window, "Down"));
  for (int i = 0; i < 4; i++)
    ASSERT_TRUE(Press(window, "Insert"));
  ASSERT_TRUE(Press(window, "F8"));
  // The confirmation; the tree, its not-empty question and the one below
  // (after a deletion the questions come again); each file.
  EXPECT_EQ(1 + 3 + 3, answerAllWithEnter());
  settle();
  for (const char* name : {"a1", "a2", "a3", "tree"})
    EXPECT_FALSE(fs::exists(dir / "left" / name)) << name;
  EXPECT_TRUE(fs::exists(dir / "left/z.keep"));
}

TEST_F(VornX11DeleteTest, F7MakesOneOrTwoLevelsAndRefusesANameThatIsTaken)
{
  start("");
  ASSERT_FALSE(makeDirWithF7("newdir").empty()) << "F7 opened no dialog";
  settle();
  EXPECT_TRUE(fs::is_directory(dir / "left/newdir"));

  ASSERT_FALSE(makeDirWithF7("one/two").empty());
  settle();
  EXPECT_TRUE(fs::is_directory(dir / "left/one/two"));

  const std::string dlg = makeDirWithF7("newdir");
  ASSERT_FALSE(dlg.empty());
  // The error box, over the main window.
  std::string box = waitForOtherWindow(dlg);
  EXPECT_FALSE(box.empty()) << "no error for a name that is taken";
  if (!box.empty()) {
    ASSERT_TRUE(Press(box, "Return"));
  }
  settle();
  int entries = 0;
  for (const auto& e : fs::directory_iterator(dir / "left")) {
    (void)e;
    entries++;
  }
  EXPECT_EQ(2, entries);
  // The new single level became current; the nested one moved nothing.
  EXPECT_EQ("newdir", currentAfterExit());
}

}  // namespace
