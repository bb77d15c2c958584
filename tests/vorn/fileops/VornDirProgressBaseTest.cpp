// The directory processor on real trees below a private drive W:, run as
// its jobs run it: which items it hands over and in which order, what the
// filter and the subdirectories choice change, Skip and Skip all, links,
// and the drive walk that stays on its file system.

#include "vorn/fileops/VornDirProgressBase.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "quor/gui/GMessageBox.h"
#include "quor/gui/event/GDialogMessage.h"
#include "vorn/DialogActor.h"

namespace fs = std::filesystem;

namespace {

using Answer = GMessageBox::Answer;

// Records the path of every item handed over, relative to the start ("+"
// marks the panel's own items); the handler's behaviour is the test's.
class RecordingProcessor : public VornDirProgressBase
{
public:
  std::vector<std::string> seen;
  // The start directory, cut off the recorded paths.
  std::string start = "W:\\d\\";
  std::function<bool(GFileItem&, int, bool*, bool*)> onItem;
  std::deque<Answer> answers;
  int boxes = 0;

  RecordingProcessor(VornFilePanel* panel, bool taggedOnly, bool untag, const char* rootSubPath = nullptr,
                     bool files = true)
      : VornDirProgressBase(panel, taggedOnly, untag, " Now Updating ", rootSubPath, files, true, true, true)
  {}

  // Drive walks take the choice directly; panel jobs through the dialog.
  void subDirs(bool on) { includeSubDirs = on; }
  void filter(const VornDlgFileFilterProperties& f)
  {
    ownFilter = f;
    useFileFilter = true;
  }
  bool isSubDirsDisabled() const { return noDirectoryInSelection; }
  void entryFacts(bool on) { readEntryFacts = on; }

  bool handleFileItem(GFileItem& item, int index, bool* skipped, bool* update) override
  {
    std::string path = currentPath.cstring();
    seen.push_back((index >= 0 ? "+" : "") + path.substr(std::min(path.size(), start.size())));
    return onItem ? onItem(item, index, skipped, update) : true;
  }

  // The jobs' own dialogs end themselves on OK.
  bool handleDialogMessage(GDialogMessage& msg) override
  {
    const bool handled = VornDirProgressBase::handleDialogMessage(msg);
    if (msg.getID() == GM_COMMAND && msg.getParam1String() == "DLG_OK")
      msg.getDialog().dismiss("DLG_OK");
    return handled;
  }

  // Presses Cancel in the progress dialog once that many items were
  // untagged (0: never).
  int cancelAfterUntagged = 0;
  int untagged = 0;
  void onWorkerThreadUserEvent(GWorkerThread& w, GDialogPanel& monitor, const GString& msgID, GObject* param) override
  {
    const int before = panel != nullptr ? panel->numTagged : 0;
    VornDirProgressBase::onWorkerThreadUserEvent(w, monitor, msgID, param);
    if (panel != nullptr && panel->numTagged < before && ++untagged == cancelAfterUntagged)
      onWorkerThreadCommand(w, monitor, "DLG_CANCEL");
  }

  bool pathInfo(const GFileItem& item, bool* skipped, bool* update) { return setPathInfo(item, skipped, update); }

  MessageBoxAnswer showMessageBoxInGUI(GWindow&, MessageBoxInfo&) override
  {
    boxes++;
    if (answers.empty())
      return GMessageBox::ANSWER_CANCEL;
    Answer a = answers.front();
    answers.pop_front();
    return a;
  }
};

class VornDirProgressBaseTest : public vorntest::PanelDialogTest
{
protected:
  void file(const fs::path& p)
  {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "x";
  }

  // W:\d holds the directory "a" (with "a1" and the directory "sub" with
  // "s1"), the directory "b" (with "b1"), and the files "c.txt" and "d.log".
  void makeTree()
  {
    file(root / "d/a/a1");
    file(root / "d/a/sub/s1");
    file(root / "d/b/b1");
    file(root / "d/c.txt");
    file(root / "d/d.log");
    panel = std::make_unique<panelview::RecordingPanel>(*main, &options);
    ASSERT_TRUE(panel->activateDir("W:\\d"));
  }

  void tag(std::initializer_list<const char*> names)
  {
    for (const char* name : names) {
      const int i = panel->findItem(GString(name));
      ASSERT_GE(i, 0) << name;
      panel->tagItem(i, true, false);
    }
  }

  // Runs the job through an options dialog with subdirectories ticked.
  bool runWithSubDirs(RecordingProcessor& job)
  {
    actor->play({[](GDialogPanel& dlg) {
      dlg.setComponentValue("101", true, true);
      vorntest::DialogActor::Press(dlg, "DLG_OK");
    }});
    const bool result = job.startTheDirectoryProcessor("DlgFileTime", "Title", 0);
    EXPECT_FALSE(actor->timedOut);
    return result;
  }

  static std::string Joined(const std::vector<std::string>& v)
  {
    std::string s;
    for (const std::string& x : v)
      s += (s.empty() ? "" : " ") + x;
    return s;
  }
};

TEST_F(VornDirProgressBaseTest, TheWalkIsPreOrderAndTheFilterChoosesItemsNotWhereTheWalkGoes)
{
  makeTree();
  tag({"a", "b", "c.txt"});
  {
    RecordingProcessor job(panel.get(), true, true);
    ASSERT_TRUE(runWithSubDirs(job));
    // Each directory before its contents, and its contents before the next
    // tagged item; entries within a directory come in the file system's
    // order, so they are compared as a set per directory.
    ASSERT_EQ(7u, job.seen.size()) << Joined(job.seen);
    EXPECT_EQ("+a", job.seen[0]);
    const std::vector<std::string> below(job.seen.begin() + 1, job.seen.begin() + 4);
    for (const char* p : {"a\\a1", "a\\sub", "a\\sub\\s1"})
      EXPECT_NE(below.end(), std::find(below.begin(), below.end(), p)) << p;
    const auto sub = std::find(below.begin(), below.end(), "a\\sub");
    const auto s1 = std::find(below.begin(), below.end(), "a\\sub\\s1");
    EXPECT_EQ(sub + 1, s1);
    EXPECT_EQ("+b", job.seen[4]);
    EXPECT_EQ("b\\b1", job.seen[5]);
    EXPECT_EQ("+c.txt", job.seen[6]);
    // Handled items are untagged.
    EXPECT_EQ(0, panel->numTagged);
  }
  {
    // Directories off, an include and an exclude list: files inside the
    // directories are still reached.
    tag({"a", "b", "c.txt", "d.log"});
    VornDlgFileFilterProperties f;
    f.operateOnDirectories = false;
    f.useInclFilterStr = true;
    f.includeFiles = "*1;*.txt;*.log";
    f.useExclFilterStr = true;
    f.excludeFiles = "b*;*.log";
    RecordingProcessor job(panel.get(), true, true);
    job.filter(f);
    ASSERT_TRUE(runWithSubDirs(job));
    std::vector<std::string> got = job.seen;
    std::sort(got.begin(), got.end());
    EXPECT_EQ("+c.txt a\\a1 a\\sub\\s1", Joined(got));
  }
}

TEST_F(VornDirProgressBaseTest, WhatIsRefusedAndTheSubdirectoriesChoice)
{
  makeTree();
  // The cursor on "..": refused for the tagged-item jobs, not for the
  // jobs over every item.
  panel->selectItem(0);
  {
    RecordingProcessor job(panel.get(), true, true);
    EXPECT_FALSE(job.startTheDirectoryProcessor("", "Title", 0));
    EXPECT_TRUE(job.seen.empty());
  }
  {
    RecordingProcessor job(panel.get(), false, false);
    EXPECT_TRUE(job.startTheDirectoryProcessor("", "Title", 0));
    EXPECT_EQ(4u, job.seen.size()) << Joined(job.seen);
  }
  {
    // Only files tagged: the subdirectories box is off and disabled.
    tag({"c.txt", "d.log"});
    RecordingProcessor job(panel.get(), true, true);
    bool shownEnabled = true, shownTicked = true;
    actor->play({[&](GDialogPanel& dlg) {
      shownEnabled = dlg.isComponentEnabled("101");
      shownTicked = dlg.getComponentBoolValue("101", true);
      vorntest::DialogActor::Press(dlg, "DLG_CANCEL");
    }});
    EXPECT_FALSE(job.startTheDirectoryProcessor("DlgFileTime", "Title", 0));
    EXPECT_FALSE(actor->timedOut);
    EXPECT_FALSE(shownEnabled);
    EXPECT_FALSE(shownTicked);
    EXPECT_TRUE(job.seen.empty());
  }
}

TEST_F(VornDirProgressBaseTest, SkipKeepsAFileTaggedSkipAllStopsAskingCancelEnds)
{
  makeTree();
  file(root / "d/e.txt");
  ASSERT_TRUE(panel->reRead(false, -1));
  tag({"c.txt", "d.log", "e.txt", "a"});
  // The update fails because the file went away just before it.
  auto failing = [this](RecordingProcessor& job) {
    return [this, &job](GFileItem& item, int, bool* skipped, bool* update) {
      if (!item.isDirectory())
        fs::remove(root / "d" / item.getFileName().cstring());
      return job.pathInfo(item, skipped, update);
    };
  };
  {
    RecordingProcessor job(panel.get(), true, true);
    job.onItem = failing(job);
    job.answers = {GMessageBox::ANSWER_SKIP, GMessageBox::ANSWER_SKIPALL};
    EXPECT_TRUE(job.startTheDirectoryProcessor("", "Title", 0));
    EXPECT_EQ(2, job.boxes);
    // "a" was updated and untagged; the files stay tagged, and after Skip
    // all the third failure is not asked.
    EXPECT_EQ("c.txt d.log e.txt", panelview::TaggedNames(*panel));
  }
  {
    RecordingProcessor job(panel.get(), true, true);
    job.onItem = failing(job);
    job.answers = {GMessageBox::ANSWER_CANCEL};
    EXPECT_FALSE(job.startTheDirectoryProcessor("", "Title", 0));
    EXPECT_EQ(1, job.boxes);
    EXPECT_EQ(1u, job.seen.size());
  }
}

TEST_F(VornDirProgressBaseTest, CancelFinishesTheItemInHandAndKeepsWhatWasDone)
{
  makeTree();
  tag({"a", "b", "c.txt", "d.log"});
  RecordingProcessor job(panel.get(), true, true);
  job.cancelAfterUntagged = 2;
  EXPECT_FALSE(job.startTheDirectoryProcessor("", "Title", 0));
  EXPECT_EQ(2u, job.seen.size()) << Joined(job.seen);
  EXPECT_EQ(2, panel->numTagged);
}

TEST_F(VornDirProgressBaseTest, LinksAreHandedOverButNeverEntered)
{
  makeTree();
  fs::create_directory_symlink(root / "d", root / "d/a/loop");
  fs::create_directory_symlink("/usr", root / "d/a/usr");
  fs::create_directories(root / "d/a/empty");
  tag({"a"});
  RecordingProcessor job(panel.get(), true, true);
  std::vector<bool> links;
  job.onItem = [&](GFileItem& item, int, bool*, bool*) {
    links.push_back(item.isLink());
    return true;
  };
  ASSERT_TRUE(runWithSubDirs(job));
  std::vector<std::string> got = job.seen;
  std::sort(got.begin(), got.end());
  EXPECT_EQ("+a a\\a1 a\\empty a\\loop a\\sub a\\sub\\s1 a\\usr", Joined(got));
  EXPECT_EQ(2, std::count(links.begin(), links.end(), true));
  // An empty directory is no unreadable one.
  EXPECT_EQ(0, job.getUnreadableDirCount());
}

TEST_F(VornDirProgressBaseTest, ADriveWalkReadsOnlyWhatItNeedsAndStillEntersNoLink)
{
  makeTree();
  fs::create_directory_symlink(root / "d", root / "d/a/loop");
  fs::permissions(root / "d/c.txt", fs::perms::owner_read);
  const std::string all = "a a\\a1 a\\loop a\\sub a\\sub\\s1 b b\\b1 c.txt d.log";
  struct Case {
    const char* name;
    bool facts;
    int readOnly;
    std::string seen;
    // What c.txt and the link carried.
    bool sized, readOnlySeen;
  } cases[] = {
      {"names and kinds", false, VornDlgFileFilterProperties::ATTR_EITHER, all, false, false},
      {"the filter asks", false, VornDlgFileFilterProperties::ATTR_SET, "c.txt", true, true},
      {"the job asks", true, VornDlgFileFilterProperties::ATTR_EITHER, all, true, true},
  };
  for (const Case& c : cases) {
    RecordingProcessor job(nullptr, false, false, "d");
    job.subDirs(true);
    job.entryFacts(c.facts);
    VornDlgFileFilterProperties f;
    f.operateOnDirectories = true;
    f.readOnly = c.readOnly;
    job.filter(f);
    bool sized = false, readOnly = false, linkIsDir = false;
    job.onItem = [&](GFileItem& item, int, bool*, bool*) {
      if (item.getFileName() == "c.txt") {
        sized = item.size == 1;
        readOnly = item.isReadOnly();
      }
      if (item.getFileName() == "loop")
        linkIsDir = item.isLink() && item.isDirectory();
      return true;
    };
    ASSERT_TRUE(job.startTheDirectoryProcessor("", "Title", 'W' - 'A' + 1)) << c.name;
    std::vector<std::string> got = job.seen;
    std::sort(got.begin(), got.end());
    EXPECT_EQ(c.seen, Joined(got)) << c.name;
    EXPECT_EQ(c.sized, sized) << c.name;
    EXPECT_EQ(c.readOnlySeen, readOnly) << c.name;
    if (c.readOnly == VornDlgFileFilterProperties::ATTR_EITHER) {
      EXPECT_TRUE(linkIsDir) << c.name;
    }
  }
}

TEST_F(VornDirProgressBaseTest, ADriveWalkStaysOnItsFileSystemAndSkipsPseudoOnes)
{
  LXFSID devId{}, shmId{};
  if (LxQueryFileSystemId("C:\\dev", &devId) != NO_ERROR || LxQueryFileSystemId("C:\\dev\\shm", &shmId) != NO_ERROR ||
      (devId.deviceLow == shmId.deviceLow && devId.deviceHigh == shmId.deviceHigh))
    GTEST_SKIP() << "no file system mounted below /dev";
  {
    RecordingProcessor job(nullptr, false, false, "dev", false);
    job.start = "C:\\dev\\";
    job.subDirs(true);
    ASSERT_TRUE(job.startTheDirectoryProcessor("", "Title", 3));
    EXPECT_NE(job.seen.end(), std::find(job.seen.begin(), job.seen.end(), "shm")) << Joined(job.seen);
    for (const std::string& p : job.seen)
      EXPECT_NE(0u, p.rfind("shm\\", 0)) << p;
  }
  {
    RecordingProcessor job(nullptr, false, false, "proc", false);
    job.subDirs(true);
    ASSERT_TRUE(job.startTheDirectoryProcessor("", "Title", 3));
    EXPECT_TRUE(job.seen.empty()) << Joined(job.seen);
  }
}

}  // namespace
