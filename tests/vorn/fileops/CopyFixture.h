// The program over drive W: (folders "left" and "right", the two panels'
// directories) and drive V: (another folder, so another drive), with
// message boxes answered from a script and recorded, for the copy jobs.
#ifndef TESTS_VORN_FILEOPS_COPYFIXTURE_H
#define TESTS_VORN_FILEOPS_COPYFIXTURE_H

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "vorn/DialogActor.h"
#include "vorn/VornFixture.h"
#include "quor/gui/GMessageBox.h"
#include "support/TempDir.h"
#include "vorn/fileops/VornCopy.h"
#include "vorn/panel/VornFilePanel.h"

namespace copytest {

namespace fs = std::filesystem;

using Answer = GMessageBox::Answer;

class CopyFixture : public vorntest::VornFixture
{
protected:
  fs::path root;
  fs::path other;
  GString savedDir;
  std::string iniSwitch;
  // The answers to the coming boxes, in order; a box beyond them is
  // answered Abort, so that a question nobody expected ends the job.
  std::deque<int> answers;
  std::unique_ptr<vorntest::DialogActor> actor;

  void SetUp() override
  {
    VornFixture::SetUp();
    root = dir / "drive";
    other = dir / "other";
    fs::create_directories(root / "left");
    fs::create_directories(root / "right");
    fs::create_directories(other);
    ASSERT_EQ(NO_ERROR, LxMapDrive('W', root.c_str()));
    ASSERT_EQ(NO_ERROR, LxMapDrive('V', other.c_str()));
    savedDir = GFile::GetCurrentDir(0);
    char os2Ini[4096];
    ASSERT_EQ(NO_ERROR, LxFromNativePath(iniPath.c_str(), os2Ini, sizeof(os2Ini)));
    iniSwitch = std::string(" -iniFile \"") + os2Ini + "\"";
    VornCopy::SetQuestionHookForTesting([](const GString& message, const GString& flags) {
      return GProgram::GetProgram().showMessageBox(message, GProgram::MB_TYPE_QUESTION, flags);
    });
    toolkit.onShow = [this] {
      toolkit.answer = answers.empty() ? GMessageBox::ANSWER_ABORT : answers.front();
      if (!answers.empty())
        answers.pop_front();
    };
  }

  void TearDown() override
  {
    VornCopy::SetBlockHookForTesting(nullptr);
    VornCopy::SetQuestionHookForTesting(nullptr);
    actor.reset();
    vorn.reset();
    EXPECT_EQ(NO_ERROR, GFile::SetCurrentDir(savedDir));
    EXPECT_EQ(NO_ERROR, LxMapDrive('W', nullptr));
    EXPECT_EQ(NO_ERROR, LxMapDrive('V', nullptr));
    VornFixture::TearDown();
  }

  // Starts the program with the panels in W:\left and W:\right, the left
  // one current; settings are given as INI text.
  void startProgram(const std::string& settings = "")
  {
    writeSettings("[MainWin(VfsZip)]\nsysLaunch=0\n" + settings);
    EXPECT_EQ(NO_ERROR, GFile::SetCurrentDir(savedDir));
    std::string line = "-leftDir W:\\left -rightDir W:\\right" + iniSwitch;
    start(line.c_str());
    ASSERT_EQ(0, runToEnd());
    vorn->curPanel = vorn->leftPanel;
    actor = std::make_unique<vorntest::DialogActor>();
  }

  VornFilePanel& left() { return *vorn->leftPanel; }
  VornFilePanel& right() { return *vorn->rightPanel; }

  // Runs a job over (source, destination) pairs of OS/2 paths.
  bool run(const std::vector<std::pair<std::string, std::string>>& pairs, bool move, int* skipped = nullptr,
           bool untag = false)
  {
    GArray<VornCopyFileItem> items(4);
    for (const auto& p : pairs) {
      GString dst(p.second.c_str());
      items.add(new VornCopyFileItem(GString(p.first.c_str()), &dst));
    }
    int skippedCount = 0;
    bool ok = VornCopy::CopyOrMoveFiles(items, move, left(), untag, false, false, GString::Empty, GString::Empty,
                                        &skippedCount, false);
    if (skipped != nullptr)
      *skipped = skippedCount;
    return ok;
  }

  std::vector<std::string> boxTexts() const
  {
    std::vector<std::string> texts;
    for (const auto& b : toolkit.boxes)
      texts.push_back(b.message.cstring());
    return texts;
  }

  std::vector<std::string> boxFlags() const
  {
    std::vector<std::string> flags;
    for (const auto& b : toolkit.boxes)
      flags.push_back(b.flags.cstring());
    return flags;
  }

  static void Write(const fs::path& path, const std::string& text, mode_t mode = 0644)
  {
    fs::create_directories(path.parent_path());
    ASSERT_TRUE(support::WriteFile(path.string(), text, mode)) << path;
  }

  static std::string Read(const fs::path& path) { return support::ReadFile(path.string()); }

  static struct stat Stat(const fs::path& path)
  {
    struct stat st {};
    EXPECT_EQ(0, lstat(path.c_str(), &st)) << path;
    return st;
  }

  // Whether the directory holds nothing but the given names.
  static std::vector<std::string> Names(const fs::path& dir)
  {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

}  // namespace copytest

#endif
