// The built-in self-test run from its commands in a headless program: what
// each ID runs, what it prints in the console monitor, its final box, a
// cancel, and a failing check with the files it leaves.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "os2.h"
#include "quor/gc/DefaultHeapManager.h"
#include "quor/gc/GGlue.h"
#include "quor/gui/GDialogPanel.h"
#include "quor/resource/GAbstractCommand.h"
#include "vorn/DialogActor.h"
#include "vorn/VornFixture.h"
#include "vorn/app/VornSelfTest.h"
#include "vorn/console/VornConsoleMonitor.h"

namespace {

// Turns a path as the program names it into one that stat and the standard streams accept. When
// the mapping reports an error the answer is an empty string, not whatever the buffer holds.
std::string Native(const GString& os2Path)
{
  char buffer[CCHMAXPATH] = "";
  if (LxToNativePath(os2Path.cstring(), buffer, sizeof buffer) != NO_ERROR)
    return std::string();
  return buffer;
}

bool Contains(const std::string& text, const std::string& part)
{
  return text.find(part) != std::string::npos;
}

// Reads and closes the boxes of a run, however long the run takes before
// its box comes.
class BoxReader : public GWindow
{
public:
  // In the order in which the boxes came up.
  std::vector<GString> texts;
  // Runs when a box is up, before it is closed.
  std::function<void()> onBox;

  // The reader polls with a timer because the command that starts a run does not return before the
  // final box is closed; the test cannot answer the box from its own next line.
  BoxReader() : GWindow("SelfTestBoxReader", GString::Empty, nullptr) { startTimer("read", 10); }
  virtual ~BoxReader() override { stopTimer("read"); }

  virtual bool onTimer(const GString&, GObject*) override
  {
    // The cast of a null pointer is null again, so "no active window" and "active window is no
    // dialog frame" end in the same check below.
    auto* frame = dynamic_cast<GDialogFrame*>(GWindow::GetWindowFromHWND(WinQueryActiveWindow(HWND_DESKTOP)));
    // The worker's monitor can be the active dialog as well, and IsMessageBox keeps it from being
    // dismissed. When nothing fits, the next tick simply looks again.
    if (frame == nullptr || !frame->isExecuting() || !vorntest::DialogActor::IsMessageBox(*frame))
      return true;
    // The text has to be taken before dismiss(), while the box and its panel are still in use.
    texts.push_back(frame->getTopLevelPanel().getComponentByID("Txt").getText());
    if (onBox)
      onBox();
    frame->dismiss("read");
    return true;
  }
};

class VornSelfTestTest : public vorntest::VornFixture
{
protected:
  // Declared before the glue that is built on it. Members are destroyed in reverse order, so the
  // heap outlives the glue.
  DefaultHeapManager heap;
  std::unique_ptr<GGlue> glue;
  // The texts of the boxes the run showed, closed as they came.
  std::vector<GString> boxes;
  // Set by a test before runSelfTest, which hands it to the reader of that run.
  std::function<void()> onBox;

  void SetUp() override
  {
    VornFixture::SetUp();
    glue = std::make_unique<GGlue>(heap);
    start();
    // The program's main loop has ended here, but the object and its windows stay, and the tests
    // give their commands to them. A non-zero result stops the test before its body runs.
    ASSERT_EQ(0, runToEnd());
  }

  void TearDown() override
  {
    // Comes first because the hooks hold references to local variables of the test body, which no
    // longer exist at this point.
    VornSelfTest::SetStepHookForTesting(nullptr);
    // The program goes before the collector glue it ran with, and both go before the fixture below
    // them is taken down.
    vorn.reset();
    glue.reset();
    VornFixture::TearDown();
  }

  // Runs the command and answers for the console's lines, without their
  // numbers, from the self-test's opening rule on.
  std::vector<std::string> runSelfTest(const char* cmdID)
  {
    const int first = vorn->conMon->getLinesCount();
    GAbstractCommand cmd(cmdID, "");
    {
      // The reader lives just as long as the command, so its timer cannot close a box outside the
      // run; its texts are copied out before the block ends.
      BoxReader reader;
      reader.onBox = onBox;
      EXPECT_TRUE(vorn->getVornMainWindow().executeAbstractCommand(&cmd));
      boxes = reader.texts;
    }
    pump();
    std::vector<std::string> lines;
    // The monitor's last line stays open for the next output, so the run's first text lands in a
    // line that was already counted. With 5 lines before the run, reading starts at index 4; with
    // none it starts at 0.
    for (int i = first > 0 ? first - 1 : 0; i < vorn->conMon->getLinesCount(); i++) {
      std::string line = vorn->conMon->getLine(i).cstring();
      // Only the first ": " is cut, the one after the line number: "00007: Error: x" becomes
      // "Error: x". A line without it, such as the open last one, is skipped.
      const size_t colon = line.find(": ");
      if (colon == std::string::npos)
        continue;
      line = line.substr(colon + 2);
      while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }

  static std::vector<std::string> Announced(const std::vector<std::string>& lines)
  {
    std::vector<std::string> names;
    // The lead `>>> Test '` has 10 characters and one quote closes the line. For "Preparing" the
    // line is 20 long, and substr(10, 9) is the bare name.
    for (const std::string& l : lines)
      if (l.rfind(">>> Test '", 0) == 0)
        names.push_back(l.substr(10, l.size() - 11));
    return names;
  }

  static std::string Joined(const std::vector<std::string>& lines)
  {
    // One string for searching, with a line end after each entry, so a search text cannot match
    // across two lines unnoticed; it also serves as the failure message.
    std::string all;
    for (const std::string& l : lines)
      all += l + "\n";
    return all;
  }

  // The work directory as the run printed it.
  static std::string WorkDir(const std::vector<std::string>& lines)
  {
    const std::string lead = "Created directory '";
    // Takes the first such line and drops the closing quote. The separator the run puts at the end
    // is kept, so a file name can be appended directly. Without such a line the answer is empty,
    // which callers check before using it.
    for (const std::string& l : lines)
      if (l.rfind(lead, 0) == 0)
        return l.substr(lead.size(), l.size() - lead.size() - 1);
    return std::string();
  }
};

}  // namespace

TEST_F(VornSelfTestTest, AllTestsRunInOrderAndEndWithTheOkBoxAndNothingLeft)
{
  const std::vector<std::string> lines = runSelfTest("cmdSelfTestAll");
  const std::string all = Joined(lines);
  EXPECT_EQ((std::vector<std::string>{"Low Level APIs", "Garbage Collector", "Object Synchronization", "Preparing",
                                      "Text Viewer", "Copy Single File", "Move Single File", "Change Filename Case",
                                      "Change File Attributes", "Change File Time", "Cleanup"}),
            Announced(lines))
      << all;
  ASSERT_FALSE(lines.empty());
  // The opening rule of 58 dashes. It must be the very first line collected, which also proves
  // that runSelfTest starts at the right place.
  EXPECT_EQ(std::string(58, '-'), lines.front());
  EXPECT_EQ(VornSelfTest::OkText, lines.back()) << all;
  // An assertion, because the next line indexes the vector.
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(GString(VornSelfTest::OkText), boxes[0]);

  // The collector leaves as many objects as it had before the threads.
  const std::string before = "Number of objects in the GC-pool before GC-test starts: ";
  const std::string after = "Number of objects in the GC-pool after collecting objects: ";
  std::string countBefore, countAfter;
  for (const std::string& l : lines) {
    if (l.rfind(before, 0) == 0)
      countBefore = l.substr(before.size());
    if (l.rfind(after, 0) == 0)
      countAfter = l.substr(after.size());
  }
  // Checked apart from the comparison, since two counts that were never found would be equal as
  // well.
  EXPECT_FALSE(countBefore.empty()) << all;
  EXPECT_EQ(countBefore, countAfter);
  for (const char* expected : {"Thread 'THR5' starting iteration 5 of 5", "Notifying thread 'MyThread2'",
                               "Thread 'MyThread1' has been notified", "Moved file '", "Removed directory '"})
    EXPECT_TRUE(Contains(all, expected)) << expected;

  const std::string dir = WorkDir(lines);
  ASSERT_FALSE(dir.empty());
  struct stat st {};
  // A stat that fails here means that the directory the run named is gone again.
  EXPECT_NE(0, stat(Native(dir.c_str()).c_str(), &st));
}

TEST_F(VornSelfTestTest, LowLevelApisRunWithTheFileStepsOnlyInAPrivateDirectory)
{
  std::string mode, line50;
  std::vector<std::string> shown;
  // Null until the hook is first called. onBox may use it only because the steps that set it come
  // before the final box.
  GWorkerThread* worker = nullptr;
  std::string atTheEnd;
  onBox = [&] {
    GDialogPanel& monitor = *worker->getMonitorPanel();
    atTheEnd = monitor.getComponentByID("Descr").getText().cstring();
    atTheEnd += monitor.isComponentDisabled("DLG_CANCEL") ? ", cancel disabled" : ", cancel enabled";
  };
  VornSelfTest::SetStepHookForTesting([&](VornSelfTest& t, GWorkerThread& w, const GString& step, const GString& path) {
    worker = &w;
    // The hook is called on the worker's side, so the monitor's text is read through runOnGui and
    // not directly.
    if (step == "announce")
      t.runOnGui(w, [&] { shown.push_back(w.getMonitorPanel()->getComponentByID("Descr").getText().cstring()); });
    if (step != "createTestFile")
      return;
    // Mode and content have to be taken at this step, while directory and file exist; the run
    // removes both before it ends.
    struct stat st {};
    // The mask leaves the permission bits and drops those for the file type.
    if (stat(Native(t.getWorkDir()).c_str(), &st) == 0)
      mode = std::to_string(st.st_mode & 0777);
    std::ifstream in(Native(path), std::ios::binary);
    // getline removes only the line feed, so the carriage return stays in line50 and is part of
    // the comparison below. The loop stops after the fiftieth line.
    for (int i = 1; i <= 50 && std::getline(in, line50); i++) {}
  });
  const std::vector<std::string> lines = runSelfTest("cmdSelfTestLowLevelAPIs");
  const std::string all = Joined(lines);
  EXPECT_EQ((std::vector<std::string>{"Low Level APIs", "Preparing", "Cleanup"}), Announced(lines)) << all;
  // The monitor shows each test while it runs.
  EXPECT_EQ((std::vector<std::string>{"Testing now: Low Level APIs ...", "Testing now: Preparing ...",
                                      "Testing now: Cleanup ..."}),
            shown);
  // Under the final box the monitor says it has finished.
  EXPECT_EQ("Finished!, cancel disabled", atTheEnd);
  // Both sides are decimal text of the same bits: octal 0700, access for the owner alone, is
  // "448".
  EXPECT_EQ(std::to_string(0700), mode);
  // The fiftieth line of the test file is the number 50 written fifty times with single blanks
  // between.
  std::string fifty;
  for (int i = 0; i < 50; i++)
    fifty += i == 0 ? "50" : " 50";
  EXPECT_EQ(fifty + "\r", line50);
  // The spellings are those the program prints. They are matched letter by letter, so a corrected
  // message has to be corrected here too.
  for (const char* step :
       {"Created file '", "Added some Extended Attributes to file '", "Verifyed Extended Attributes in file '",
        "Veryfied content of file '", "Removed file '", "Removed directory '"})
    EXPECT_TRUE(Contains(all, step)) << step;
  EXPECT_EQ(VornSelfTest::OkText, lines.back());
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(GString(VornSelfTest::OkText), boxes[0]);
}

TEST_F(VornSelfTestTest, CancelInTheCollectorTestPrintsCancelShowsNoBoxAndPreparesNothing)
{
  bool cancelDisabled = false;
  VornSelfTest::SetStepHookForTesting([&](VornSelfTest& t, GWorkerThread& w, const GString& step, const GString& name) {
    if (step != "announce" || name != "Garbage Collector")
      return;
    // Sends the cancel command to the run's own handler in the GUI, as a press of the button
    // would. The button's state is read in the same call, so it must be disabled at once and not
    // only when the worker stops.
    t.runOnGui(w, [&] {
      GDialogPanel& monitor = *w.getMonitorPanel();
      t.onWorkerThreadCommand(w, monitor, "DLG_CANCEL");
      cancelDisabled = monitor.isComponentDisabled("DLG_CANCEL");
    });
  });
  const std::vector<std::string> lines = runSelfTest("cmdSelfTestAll");
  const std::string all = Joined(lines);
  EXPECT_TRUE(cancelDisabled);
  // The test under way is the last one announced: neither the synchronization test nor the
  // preparation follows.
  EXPECT_EQ((std::vector<std::string>{"Low Level APIs", "Garbage Collector"}), Announced(lines)) << all;
  EXPECT_FALSE(Contains(all, "The test appears to have succeeded.")) << all;
  // The cancel came before the preparation, so no directory was made and none has to be removed.
  EXPECT_FALSE(Contains(all, "Created directory")) << all;
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ("CANCEL", lines.back());
  EXPECT_TRUE(boxes.empty());
}

TEST_F(VornSelfTestTest, AFailingCopyCheckLeavesTheCopyReportsTheDirectoryAndEndsWithTheErrorBox)
{
  GString copy;
  VornSelfTest::SetStepHookForTesting([&](VornSelfTest&, GWorkerThread&, const GString& step, const GString& path) {
    if (step != "copyTestFile")
      return;
    copy = path;
    // Appending changes both length and content of the copy. The temporary stream closes at the
    // end of the statement, so the change is in the file before the run goes on to compare.
    std::ofstream(Native(path), std::ios::app) << "changed";
  });
  const std::vector<std::string> lines = runSelfTest("cmdSelfTestCopySingleFile");
  const std::string all = Joined(lines);
  const std::string dir = WorkDir(lines);
  ASSERT_FALSE(dir.empty()) << all;
  // The directory is named without the separator the run appends.
  EXPECT_TRUE(Contains(all, "Error removing directory '" + dir.substr(0, dir.size() - 1) + "': ")) << all;
  // This message belongs after a successful comparison; the failed check leaves the step before
  // reaching it.
  EXPECT_FALSE(Contains(all, "Compared content")) << all;
  EXPECT_FALSE(Contains(all, VornSelfTest::OkText));
  ASSERT_EQ(1u, boxes.size());
  const std::string box = boxes[0].cstring();
  // Position 0, so the box opens with the heading and the details follow it.
  EXPECT_EQ(0u, box.find("ERROR - Self Test Failed:\n")) << box;
  EXPECT_TRUE(Contains(box, "Assert error!")) << box;
  EXPECT_TRUE(Contains(all, "ERROR - Self Test Failed:"));

  // Only the copy is left: the test file went with its deleter.
  struct stat st {};
  // The changed copy is what keeps the directory from being removed, while file1.txt is deleted
  // even though the step failed.
  EXPECT_EQ(0, stat(Native(copy).c_str(), &st));
  EXPECT_NE(0, stat(Native((dir + "file1.txt").c_str()).c_str(), &st));
  // The run could not remove its directory, so the test does it, to leave nothing behind on the
  // machine.
  std::filesystem::remove_all(Native(dir.c_str()));
}
