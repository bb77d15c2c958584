// Copy and move as a user does them, with the real program on its own X
// server: tags, F5 and F6 with the copy dialog, a rename typed in, the
// question before an overwrite, a copy onto itself, and Escape in the
// progress dialog of a large copy.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "vorn/VornX11Support.h"

namespace {

using namespace vornx11;
namespace fs = std::filesystem;

class VornX11CopyTest : public Program
{
protected:
  fs::path src, dst;
  support::Child vorn;
  std::string window;

  void SetUp() override
  {
    Program::SetUp();
    if (IsSkipped())
      return;
    src = dir / "src";
    dst = dir / "dst";
    fs::create_directories(src);
    fs::create_directories(dst);
  }

  static void Write(const fs::path& path, const std::string& text)
  {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }

  // Starts the program on src and dst with src current, its keys read.
  bool startProgram(const std::string& extraSettings = "")
  {
    std::ofstream(ini, std::ios::trunc) << BaseSettings << extraSettings;
    if (!vorn.start({TARVO_VORN, "-leftDir", src.string(), "-rightDir", dst.string()}, false, true))
      return false;
    window = WaitForMainWindow();
    return !window.empty() && WaitForTitle(window, "\\src") && FirstPress(window, "Tab", "\\dst") &&
           Press(window, "Tab") && WaitForTitle(window, "\\src");
  }

  // The id of a visible window of that exact title, once there is one.
  static std::string WaitForWindow(const std::string& title)
  {
    for (int i = 0; i < 1000; i++) {
      std::string found = Output({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"});
      if (!found.empty())
        return found.substr(0, found.find('\n'));
      usleep(20000);
    }
    return std::string();
  }

  static bool WaitGone(const std::string& id)
  {
    for (int i = 0; i < 1000; i++) {
      if (Output({"xdotool", "getwindowname", id}).empty())
        return true;
      usleep(20000);
    }
    return false;
  }

  // Types into the window that has the focus.
  static bool Type(const std::string& text) { return support::run({"xdotool", "type", "--delay", "5", text}) == 0; }

  static bool Key(const std::string& id, const char* key)
  {
    return support::run({"xdotool", "windowfocus", "--sync", id}) == 0 && support::run({"xdotool", "key", key}) == 0;
  }

  // Confirms the copy dialog once it shows, after typing a destination.
  static bool Confirm(const char* title, const char* typed = nullptr)
  {
    std::string dlg = WaitForWindow(title);
    if (dlg.empty())
      return false;
    if (support::run({"xdotool", "windowfocus", "--sync", dlg}) != 0)
      return false;
    if (typed != nullptr && !Type(typed))
      return false;
    return Key(dlg, "Return") && WaitGone(dlg);
  }

  // Ends the program; the item current in the panel of that directory.
  std::string quit(const char* dirEnd)
  {
    int rc = -1;
    if (!QuitWithF10(vorn, window, rc))
      return "F10 did not end the program";
    if (rc != 0)
      return "exit " + std::to_string(rc);
    return SelectedItemIn(settings(), dirEnd);
  }
};

TEST_F(VornX11CopyTest, TaggedFilesAndATreeArriveByteForByteWithModesAndTimes)
{
  Write(src / "d" / "inner" / "deep", std::string(70000, 'd'));
  Write(src / "d" / "top", "top");
  Write(src / "f1", "one");
  Write(src / "f2", std::string(200000, '2'));
  Write(src / "f3", "three");
  Write(src / "not-tagged", "no");
  ASSERT_EQ(0, chmod((src / "f1").c_str(), 0751));
  const struct timespec t[2] = {{1300000000, 0}, {1300000000, 424242}};
  ASSERT_EQ(0, utimensat(AT_FDCWD, (src / "f3").c_str(), t, 0));
  ASSERT_TRUE(startProgram());
  // "..", d, f1, f2, f3, not-tagged: Insert tags and moves down.
  ASSERT_TRUE(PressInARow(window, {"Down", "Insert", "Insert", "Insert", "Insert", "F5"}));
  ASSERT_TRUE(Confirm("Copy"));
  ASSERT_TRUE(WaitFor([&] { return fs::exists(dst / "f3") && fs::exists(dst / "d" / "top"); }));
  EXPECT_EQ("not-tagged", quit("\\src"));
  EXPECT_EQ(0, support::run({"diff", "-r", (src / "d").string(), (dst / "d").string()}));
  for (const char* f : {"f1", "f2", "f3"})
    EXPECT_EQ(0, support::run({"cmp", (src / f).string(), (dst / f).string()})) << f;
  EXPECT_FALSE(fs::exists(dst / "not-tagged"));
  struct stat st {};
  ASSERT_EQ(0, stat((dst / "f1").c_str(), &st));
  EXPECT_EQ(0751u, st.st_mode & 07777);
  ASSERT_EQ(0, stat((dst / "f3").c_str(), &st));
  EXPECT_EQ(1300000000, st.st_mtim.tv_sec);
  EXPECT_EQ(424242, st.st_mtim.tv_nsec);
}

TEST_F(VornX11CopyTest, F6MovesAFileAndARenameTypedInStaysCurrent)
{
  Write(src / "a-move", "moving");
  Write(src / "b-rename", "renaming");
  ASSERT_TRUE(startProgram());
  ASSERT_TRUE(PressInARow(window, {"Down", "F6"}));
  ASSERT_TRUE(Confirm("Move"));
  ASSERT_TRUE(WaitFor([&] { return fs::exists(dst / "a-move"); }));
  EXPECT_FALSE(fs::exists(src / "a-move"));
  EXPECT_EQ((std::vector<std::string>{"a-move"}), [&] {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dst))
      names.push_back(e.path().filename().string());
    return names;
  }());
  // The cursor is on b-rename now; a new name typed renames it in place.
  ASSERT_TRUE(Press(window, "F6"));
  ASSERT_TRUE(Confirm("Move", "c-renamed"));
  ASSERT_TRUE(WaitFor([&] { return fs::exists(src / "c-renamed"); }));
  EXPECT_FALSE(fs::exists(src / "b-rename"));
  EXPECT_FALSE(fs::exists(dst / "c-renamed"));
  EXPECT_EQ("c-renamed", quit("\\src"));
}

TEST_F(VornX11CopyTest, AnOverwriteIsAskedAndACopyOntoItselfRefused)
{
  Write(src / "a", "new");
  Write(dst / "a", "old");
  ASSERT_TRUE(startProgram());
  ASSERT_TRUE(PressInARow(window, {"Down", "F5"}));
  ASSERT_TRUE(Confirm("Copy"));
  // The question comes before anything is written; Escape is Cancel.
  std::string question = WaitForWindow("Question");
  ASSERT_FALSE(question.empty());
  EXPECT_EQ("old", support::ReadFile((dst / "a").string()));
  ASSERT_TRUE(Key(question, "Escape"));
  ASSERT_TRUE(WaitGone(question));
  EXPECT_EQ("old", support::ReadFile((dst / "a").string()));

  // Onto itself: refused, and the file keeps its bytes.
  ASSERT_TRUE(Press(window, "F5"));
  ASSERT_TRUE(Confirm("Copy", "a"));
  std::string error = WaitForWindow("Error");
  ASSERT_FALSE(error.empty());
  ASSERT_TRUE(Key(error, "Return"));
  ASSERT_TRUE(WaitGone(error));
  EXPECT_EQ("new", support::ReadFile((src / "a").string()));
  EXPECT_EQ("a", quit("\\src"));
}

TEST_F(VornX11CopyTest, EscapeInTheProgressDialogStopsALargeCopyWithoutAPartialFile)
{
  {
    std::ofstream big(src / "big");
    big.seekp((1LL << 30) - 1);
    big << 'x';
  }
  // Small blocks keep the copy going long enough to be stopped.
  ASSERT_TRUE(startProgram("[MainWin(FileCopyMv)]\nmaxBuffSize=1\npreallocSpace=0\n"));
  ASSERT_TRUE(PressInARow(window, {"Down", "F5"}));
  ASSERT_TRUE(Confirm("Copy"));
  std::string progress = WaitForWindow("Copying");
  ASSERT_FALSE(progress.empty());
  ASSERT_TRUE(Key(progress, "Escape"));
  ASSERT_TRUE(WaitGone(progress));
  EXPECT_FALSE(fs::exists(dst / "big"));
  EXPECT_EQ("big", quit("\\src"));
  EXPECT_FALSE(fs::exists(dst / "big"));
}

}  // namespace
