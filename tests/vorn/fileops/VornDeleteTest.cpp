// The delete job on real trees below a private drive W:, run as the panel
// runs it (worker thread, progress dialog on the headless display), with a
// scripted user for the confirmation and the questions.

#include "vorn/fileops/VornDelete.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "quor/gui/GMessageBox.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "vorn/DialogActor.h"
#include "vorn/ScriptedVfs.h"

namespace fs = std::filesystem;

namespace {

using Answer = GMessageBox::Answer;

// The job with a scripted user: the confirmation answers confirmAnswer with
// the trash choice toTrash; each question takes the next answer (Yes when
// the script has run out) and is recorded as "flags|text".
class ScriptedDelete : public VornDelete
{
public:
  Answer confirmAnswer = GMessageBox::ANSWER_YES;
  // Reaches the job only when the confirmation is answered with Yes or YesToAll.
  bool trashChoice = false;
  int confirmations = 0;
  std::string confirmText;
  std::deque<Answer> answers;
  std::vector<std::string> questions;
  std::vector<std::string> errors;
  // Runs in the GUI thread while a question is open, before it is answered.
  std::function<void(size_t)> duringQuestion;

  explicit ScriptedDelete(VornFilePanel& panel) : VornDelete(panel) {}

  // Stands in for the dialog. The return value tells the job whether to go on; on any refusal,
  // lastAnswer and toTrashCan keep their values.
  bool confirmDelete(const GString& question, Answer* answer) override
  {
    confirmations++;
    confirmText = question.cstring();
    // The caller may pass null when it does not want the answer itself.
    if (answer != nullptr)
      *answer = confirmAnswer;
    if (confirmAnswer != GMessageBox::ANSWER_YES && confirmAnswer != GMessageBox::ANSWER_YESTOALL)
      return false;
    lastAnswer = confirmAnswer;
    toTrashCan = trashChoice;
    return true;
  }

  void showError(const GString& message) override { errors.push_back(message.cstring()); }

  // Takes the place of the real message box, so no window waits for a click.
  MessageBoxAnswer showMessageBoxInGUI(GWindow&, MessageBoxInfo& info) override
  {
    // Recorded before the callback runs, so duringQuestion gets a number that starts at 1 and can
    // already read the text.
    questions.push_back(std::string(info.flags.cstring()) + "|" + info.msg.cstring());
    if (duringQuestion)
      duringQuestion(questions.size());
    // An unexpected question gets Yes instead of blocking the test. It is still recorded, so the
    // tests find it by the number of questions.
    if (answers.empty())
      return GMessageBox::ANSWER_YES;
    Answer a = answers.front();
    answers.pop_front();
    return a;
  }

  // The user's Cancel button in the progress dialog.
  void pressCancel() { onWorkerThreadCommand(*this, *getMonitorPanel(), "DLG_CANCEL"); }
};

class VornDeleteTest : public vorntest::PanelDialogTest
{
protected:
  fs::path outside;

  void SetUp() override
  {
    PanelDialogTest::SetUp();
    // Lies apart from the tree behind W:, so a test can tell when a deletion leaves the drive.
    outside = support::MakeTempDir("delete-outside");
    // Every question off unless a test turns it on.
    options.confirm.DelFile = false;
    options.confirm.DelFileInSubDirs = false;
    options.confirm.DelDir = false;
    options.confirm.DelNonEmptyDir = false;
    options.confirm.DelHidSysReadOnly = false;
  }

  void TearDown() override
  {
    support::RemoveTree(outside);
    PanelDialogTest::TearDown();
  }

  // Creates missing parent directories as well. The stream is closed at the end of its statement,
  // so the text is written when this returns.
  void file(const fs::path& p, const std::string& text = "x")
  {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }

  // The panel lists the directory at this moment. Files made later are not found by tag or
  // cursorOn until reRead is called.
  void open(const char* dir)
  {
    panel = std::make_unique<panelview::RecordingPanel>(*main, &options);
    ASSERT_TRUE(panel->activateDir(dir));
  }

  void tag(std::initializer_list<const char*> names)
  {
    for (const char* name : names) {
      const int i = panel->findItem(GString(name));
      ASSERT_GE(i, 0) << name;
      panel->tagItem(i, true, false);
    }
  }

  void cursorOn(const char* name) { ASSERT_GE(panel->selectItem(GString(name)), 0) << name; }

  // An index past the end gives false instead of a crash, so it can follow a size check that does
  // not stop the test.
  static bool Has(const std::vector<std::string>& v, const std::string& part, size_t at)
  {
    return at < v.size() && v[at].find(part) != std::string::npos;
  }
};

TEST_F(VornDeleteTest, LinksAreRemovedAsLinksAndNothingBehindThemIsTouched)
{
  // Outside the tree: a directory with a file, and a read-only file.
  file(outside / "keep/inner.txt");
  file(outside / "ro.txt");
  // Read-only on purpose: a job that made entries writable before deleting them could change this
  // file through the link.
  ASSERT_EQ(0, chmod((outside / "ro.txt").c_str(), 0444));
  file(root / "d/t/a.txt");
  fs::create_directories(root / "d/t/sub");
  fs::create_directory_symlink(outside / "keep", root / "d/t/sub/toDir");
  fs::create_symlink(outside / "ro.txt", root / "d/t/toFile");
  // The target does not exist. A check that follows links would take the link for missing and
  // leave it behind.
  fs::create_symlink(root / "gone", root / "d/t/dangling");
  // A loop back to the tree itself and to its parent.
  fs::create_directory_symlink(root / "d/t", root / "d/t/sub/loop");
  fs::create_directory_symlink(root / "d", root / "d/t/up");
  open("W:\\d");
  cursorOn("t");
  ScriptedDelete job(*panel);
  ASSERT_TRUE(job.run());
  // symlink_status looks at the entry itself, so a link left in this place would not pass for a
  // deleted one.
  EXPECT_FALSE(fs::exists(fs::symlink_status(root / "d/t")));
  EXPECT_TRUE(fs::exists(outside / "keep/inner.txt"));
  EXPECT_TRUE(fs::exists(outside / "ro.txt"));
  // The mode is compared too, since a chmod through "toFile" would leave the file in place but
  // writable.
  EXPECT_EQ(0444u, static_cast<unsigned>(fs::status(outside / "ro.txt").permissions()) & 0777u);
  EXPECT_TRUE(fs::exists(root / "d"));
  // t, a.txt, sub, toDir, loop, toFile, dangling, up.
  EXPECT_EQ(8, job.getDeletedCount());
  // The streamed text is evaluated only when the check fails, so questions[0] is not touched while
  // the list is empty.
  EXPECT_TRUE(job.questions.empty()) << job.questions[0];
  // The panel has read its directory again after the job and no longer lists the tree.
  EXPECT_EQ(-1, panel->findItem(GString("t")));
}

TEST_F(VornDeleteTest, OneConfirmedFileIsAskedOnceTaggedFilesAgainUntilYesToAll)
{
  options.confirm.DelFile = true;
  options.confirm.DelHidSysReadOnly = true;
  for (const char* name : {"a", "b", "c"})
    file(root / "d" / name);
  ASSERT_EQ(0, chmod((root / "d/c").c_str(), 0444));
  open("W:\\d");
  {
    cursorOn("a");
    ScriptedDelete job(*panel);
    ASSERT_TRUE(job.run());
    EXPECT_EQ(1, job.confirmations);
    EXPECT_NE(std::string::npos, job.confirmText.find("a"));
    // For a single file the confirmation already named it, so the question for each file is left
    // out.
    EXPECT_TRUE(job.questions.empty());
    EXPECT_FALSE(fs::exists(root / "d/a"));
  }
  {
    tag({"b", "c"});
    ScriptedDelete job(*panel);
    // Yes deletes "b" and No keeps "c". The second answer also ends the matter for "c", with no
    // further question about its read-only mode.
    job.answers = {GMessageBox::ANSWER_YES, GMessageBox::ANSWER_NO};
    ASSERT_TRUE(job.run());
    // Each file again; c is read-only, so after No to it nothing more.
    ASSERT_EQ(2u, job.questions.size());
    EXPECT_TRUE(Has(job.questions, "b", 0) && Has(job.questions, "Yncy!|", 0));
    EXPECT_TRUE(Has(job.questions, "c", 1));
    EXPECT_FALSE(fs::exists(root / "d/b"));
    EXPECT_TRUE(fs::exists(root / "d/c"));
    EXPECT_EQ(0444u, static_cast<unsigned>(fs::status(root / "d/c").permissions()) & 0777u);
  }
  {
    file(root / "d/e");
    // "e" was created after the panel had read the directory, so tagging it needs a new listing.
    ASSERT_TRUE(panel->reRead(false, -1));
    tag({"c", "e"});
    ScriptedDelete job(*panel);
    // YesToAll in the confirmation also covers the attribute question: "c" still has mode 0444 and
    // goes without being asked about.
    job.confirmAnswer = GMessageBox::ANSWER_YESTOALL;
    ASSERT_TRUE(job.run());
    EXPECT_TRUE(job.questions.empty()) << job.questions[0];
    EXPECT_FALSE(fs::exists(root / "d/c"));
    EXPECT_FALSE(fs::exists(root / "d/e"));
  }
}

TEST_F(VornDeleteTest, NoToTheNonEmptyQuestionKeepsTheDirectoryAndGoesOn)
{
  options.confirm.DelDir = true;
  options.confirm.DelNonEmptyDir = true;
  file(root / "d/full/x");
  file(root / "d/next/y");
  open("W:\\d");
  tag({"full", "next"});
  ScriptedDelete job(*panel);
  // Two questions for each directory, first whether to delete it and then whether to do so
  // although it is not empty. The No belongs to "full", and the job goes on with "next".
  job.answers = {GMessageBox::ANSWER_YES, GMessageBox::ANSWER_NO, GMessageBox::ANSWER_YES, GMessageBox::ANSWER_YES};
  ASSERT_TRUE(job.run());
  ASSERT_EQ(4u, job.questions.size());
  EXPECT_TRUE(Has(job.questions, "Delete the directory", 0) && Has(job.questions, "full", 0));
  EXPECT_TRUE(Has(job.questions, "not empty", 1) && Has(job.questions, "full", 1));
  EXPECT_TRUE(Has(job.questions, "next", 2));
  EXPECT_TRUE(fs::exists(root / "d/full/x"));
  EXPECT_FALSE(fs::exists(root / "d/next"));
}

TEST_F(VornDeleteTest, AFileKeptInsideMakesTheDirectoryFailWithRetrySkipAbort)
{
  options.confirm.DelFileInSubDirs = true;
  for (const char* name : {"1", "2", "3"})
    file(root / "d/t" / name);
  open("W:\\d");
  cursorOn("t");
  ScriptedDelete job(*panel);
  // Listing order is the file system's: No to whichever file comes second.
  job.answers = {GMessageBox::ANSWER_YES, GMessageBox::ANSWER_NO, GMessageBox::ANSWER_YES, GMessageBox::ANSWER_SKIP};
  ASSERT_TRUE(job.run());
  ASSERT_EQ(4u, job.questions.size());
  EXPECT_TRUE(Has(job.questions, "Rsa|Could not delete", 3)) << job.questions[3];
  int left = 0;
  for (const char* name : {"1", "2", "3"})
    left += fs::exists(root / "d/t" / name) ? 1 : 0;
  EXPECT_EQ(1, left);
  // The two deleted files. Neither the kept file nor the skipped directory counts.
  EXPECT_EQ(2, job.getDeletedCount());
}

TEST_F(VornDeleteTest, AttributeQuestionNamesEveryWordAndReadOnlyDirectoriesAreOpenedAndRestored)
{
  options.confirm.DelHidSysReadOnly = true;
  file(root / "d/.x");
  // Sets all three attributes at once, so the question has to join three words.
  ASSERT_EQ(NO_ERROR, GFile::SetFileAttributes("W:\\d\\.x", FILE_READONLY | FILE_HIDDEN | FILE_SYSTEM));
  file(root / "d/ro/inner");
  ASSERT_EQ(0, chmod((root / "d/ro").c_str(), 0555));
  open("W:\\d");
  // Without this the panel would leave out ".x", and the cursor could not be placed on it. The
  // listing is read again for the setting to take effect.
  panel->setShowHiddenFiles(true);
  ASSERT_TRUE(panel->reRead(false, -1));
  {
    cursorOn(".x");
    ScriptedDelete job(*panel);
    job.answers = {GMessageBox::ANSWER_NO};
    ASSERT_TRUE(job.run());
    ASSERT_EQ(1u, job.questions.size());
    EXPECT_TRUE(Has(job.questions, "read-only+hidden+system", 0)) << job.questions[0];
    EXPECT_TRUE(fs::exists(root / "d/.x"));
  }
  {
    cursorOn("ro");
    ScriptedDelete job(*panel);
    job.answers = {GMessageBox::ANSWER_NO};
    ASSERT_TRUE(job.run());
    ASSERT_EQ(1u, job.questions.size());
    EXPECT_TRUE(Has(job.questions, "read-only", 0));
    EXPECT_TRUE(fs::exists(root / "d/ro/inner"));
    // After No the directory is still read-only, whether the job never opened it or closed it
    // again.
    EXPECT_EQ(0555u, static_cast<unsigned>(fs::status(root / "d/ro").permissions()) & 0777u);
  }
  {
    cursorOn("ro");
    ScriptedDelete job(*panel);
    // No answers are scripted, so each question gets Yes. "inner" can go only once its directory
    // is writable, as deleting a file changes the directory and not the file.
    ASSERT_TRUE(job.run());
    EXPECT_FALSE(fs::exists(root / "d/ro"));
    EXPECT_EQ(2, job.getDeletedCount());
  }
}

TEST_F(VornDeleteTest, CancelInADeepTreeStopsAtTheNextEntryAndTheWorkDoesNotFollowTheCurrentDirectory)
{
  options.confirm.DelFileInSubDirs = true;
  fs::path deep = root / "d/t";
  // Six nested directories, l0 to l5, each with one file "f", so six questions would come if
  // nothing stopped the job.
  for (int level = 0; level < 6; level++) {
    deep /= "l" + std::to_string(level);
    file(deep / "f");
  }
  // A decoy with the same relative path, t/l0/f, below another directory. A job that worked with
  // relative paths would delete it once the current directory has changed.
  file(root / "elsewhere/t/l0/f");
  open("W:\\d");
  cursorOn("t");
  ScriptedDelete job(*panel);
  job.duringQuestion = [&](size_t n) {
    // Another part of the program moves the process elsewhere.
    if (n == 1) {
      ASSERT_EQ(NO_ERROR, GFile::SetCurrentDir("W:\\elsewhere"));
    }
    // Cancel is pressed while the third question is open, and that question is then still answered
    // with Yes. So the third file goes and no fourth question appears.
    if (n == 3)
      job.pressCancel();
  };
  // A job that was started and then cancelled still returns true; false is for one that never
  // began.
  ASSERT_TRUE(job.run());
  EXPECT_EQ(3u, job.questions.size());
  EXPECT_EQ(3, job.getDeletedCount());
  int left = 0;
  for (const auto& e : fs::recursive_directory_iterator(root / "d/t"))
    left += e.path().filename() == "f" ? 1 : 0;
  // Six files less the three confirmed ones. Only the name "f" is counted, so the directories in
  // the walk do not matter.
  EXPECT_EQ(3, left);
  EXPECT_TRUE(fs::exists(root / "elsewhere/t/l0/f"));
  // Reread: the tree is still there and shown.
  EXPECT_GE(panel->findItem(GString("t")), 0);
}

TEST_F(VornDeleteTest, AnEntryGoneMeanwhileCountsAsDeleted)
{
  options.confirm.DelFileInSubDirs = true;
  file(root / "d/t/only");
  open("W:\\d");
  cursorOn("t");
  ScriptedDelete job(*panel);
  // The file vanishes between the question and its answer. The Yes that follows makes the job
  // delete something that is no longer there.
  job.duringQuestion = [&](size_t) { fs::remove(root / "d/t/only"); };
  ASSERT_TRUE(job.run());
  ASSERT_EQ(1u, job.questions.size());
  EXPECT_FALSE(fs::exists(root / "d/t"));
  // The vanished file and its directory. The goal was reached for both, so no error question is
  // raised.
  EXPECT_EQ(2, job.getDeletedCount());
}

TEST_F(VornDeleteTest, RefusedCasesDeleteNothing)
{
  file(root / "d/a");
  open("W:\\d");
  {
    // An archive's file system cannot delete.
    panel->vfsStack.push(new ScriptedVfs, true);
    ScriptedDelete job(*panel);
    EXPECT_FALSE(job.run());
    ASSERT_EQ(1u, job.errors.size());
    EXPECT_NE(std::string::npos, job.errors[0].find("archive"));
    // The refusal comes before the confirmation: the user is not asked about something that cannot
    // be done.
    EXPECT_EQ(0, job.confirmations);
    // Back to the real file system, which the cases below need.
    panel->vfsStack.pop();
  }
  {
    // The cursor on "..".
    ASSERT_EQ(0, panel->selectItem(0));
    ScriptedDelete job(*panel);
    EXPECT_FALSE(job.run());
  }
  {
    // No at the confirmation.
    cursorOn("a");
    // SetUp turned this question off. With it off, the Cancel scripted below would have no
    // confirmation to answer.
    options.confirm.DelFile = true;
    ScriptedDelete job(*panel);
    job.confirmAnswer = GMessageBox::ANSWER_CANCEL;
    EXPECT_FALSE(job.run());
    EXPECT_TRUE(fs::exists(root / "d/a"));
  }
  {
    // The panel's directory was removed from outside.
    fs::remove_all(root / "d");
    ScriptedDelete job(*panel);
    EXPECT_FALSE(job.run());
    EXPECT_EQ(0, job.getDeletedCount());
    // The panel must not stay in a directory that is gone. This case comes last because it removes
    // the tree that the others use.
    EXPECT_NE(GString("W:\\d"), panel->getCurrentSysDirectory(false));
  }
}

TEST_F(VornDeleteTest, TheTrashTakesTheTopItemsWithTheirInformationFiles)
{
  fs::path data = root / "data";
  fs::create_directories(data);
  // Leads the home trash into the test's own tree, so the real trash of whoever runs this stays
  // untouched. It has to be set before the job looks for the trash.
  support::ScopedEnv xdg("XDG_DATA_HOME", data.c_str());
  file(root / "d/my file.txt", "kept");
  file(root / "d/tree/deep/f");
  open("W:\\d");
  tag({"my file.txt", "tree"});
  ScriptedDelete job(*panel);
  job.trashChoice = true;
  ASSERT_TRUE(job.run());
  EXPECT_TRUE(job.questions.empty()) << job.questions[0];
  EXPECT_FALSE(fs::exists(root / "d/my file.txt"));
  EXPECT_TRUE(fs::exists(data / "Trash/files/my file.txt"));
  // The tree arrives whole under its own name, with its inner structure kept.
  EXPECT_TRUE(fs::exists(data / "Trash/files/tree/deep/f"));
  std::ifstream info(data / "Trash/info/my file.txt.trashinfo");
  std::string text((std::istreambuf_iterator<char>(info)), std::istreambuf_iterator<char>());
  // The path in the information file is percent-encoded, so the space in the name appears as %20.
  EXPECT_NE(std::string::npos, text.find("Path=" + (root / "d").string() + "/my%20file.txt")) << text;
  // Only the two tagged items count. The trash takes "tree" in one piece, while deleting for good
  // counts each entry inside.
  EXPECT_EQ(2, job.getDeletedCount());
}

TEST_F(VornDeleteTest, WithoutATrashTheUserIsAskedBeforeDeletingForGood)
{
  // A drive on another file system, whose own trash place is taken by a
  // file, and the home trash elsewhere.
  fs::path shm = "/dev/shm";
  fs::path blocker = shm / (".Trash-" + std::to_string(geteuid()));
  // symlink_status also notices a dangling link of that name. If anything is there already, the
  // test steps back, as it may be somebody's real trash.
  if (!fs::is_directory(shm) || fs::exists(fs::symlink_status(blocker)))
    GTEST_SKIP() << "no free tmpfs to stand for another file system";
  // A writable array, because mkdtemp puts the final name in place of the X characters.
  char pattern[] = "/dev/shm/delete-XXXXXX";
  ASSERT_NE(nullptr, mkdtemp(pattern));
  const fs::path other = pattern;
  // A plain file where a trash directory would have to be made, so making one fails.
  std::ofstream(blocker) << "";
  // Whatever happens, the drive, the blocker and the tree go again.
  struct Cleanup {
    // A reference, because the panel on V: is created only after this object. A copy of the
    // pointer's state now would miss it.
    std::unique_ptr<panelview::RecordingPanel>& panel;
    fs::path blocker, other;
    // Runs after the job and the environment setting below are gone, as locals are destroyed in
    // reverse order. The job refers to the panel, so it must not outlive it. The panel and the
    // current directory leave V: before the drive is unmapped and its tree removed.
    ~Cleanup()
    {
      panel.reset();
      (void)GFile::SetCurrentDir("W:\\");
      (void)LxMapDrive('V', nullptr);
      fs::remove(blocker);
      support::RemoveTree(other);
    }
  } cleanup{panel, blocker, other};
  ASSERT_EQ(NO_ERROR, LxMapDrive('V', other.c_str()));
  fs::path data = root / "data";
  fs::create_directories(data);
  support::ScopedEnv xdg("XDG_DATA_HOME", data.c_str());
  file(other / "a");
  file(other / "b");
  panel = std::make_unique<panelview::RecordingPanel>(*main, &options);
  ASSERT_TRUE(panel->activateDir("V:\\"));
  tag({"a", "b"});
  ScriptedDelete job(*panel);
  job.trashChoice = true;
  // The question comes for each item: Skip keeps the first one and Yes deletes the second for
  // good.
  job.answers = {GMessageBox::ANSWER_SKIP, GMessageBox::ANSWER_YES};
  EXPECT_TRUE(job.run());
  EXPECT_EQ(2u, job.questions.size());
  EXPECT_TRUE(Has(job.questions, "ySa|There is no trash", 0)) << (job.questions.empty() ? "" : job.questions[0]);
  const bool aLeft = fs::exists(other / "a");
  const bool bLeft = fs::exists(other / "b");
  // Exactly one file is left. Which one is not fixed here, so the check does not depend on the
  // order of the items.
  EXPECT_EQ(1, (aLeft ? 1 : 0) + (bLeft ? 1 : 0));
}

}  // namespace
