// The copy job's progress dialog and its figures, a stop in mid-file, long
// names given back on another drive, and the size count that gives the job
// its totals.

#include <sys/xattr.h>

#include <gtest/gtest.h>

#include <string>

#include "quor/gui/GDialogFrame.h"
#include "quor/gui/GDialogPanel.h"
#include "quor/primitives/GStringl.h"
#include "quor/GThread.h"
#include "vorn/fileops/CopyFixture.h"
#include "vorn/fileops/VornDlgCalcDirSize.h"

using namespace copytest;

namespace {

// Drives copy jobs and the size count through their progress dialogs, on real files under the two
// mapped drives. A test writes its files, starts the program with INI text, queues dialog steps
// and then runs the job, which returns when its dialog is done. Steps note the dialog's values in
// locals, and the checks afterwards compare these and the files on disk. Hooks on questions and on
// copied blocks let a test act in the middle of a job.
class VornCopyMonitorTest : public CopyFixture
{
protected:
  // An extended attribute as the system stores a text value.
  static void SetTextEA(const fs::path& path, const char* name, const std::string& text)
  {
    // The value is two fixed bytes, the length in two bytes with the low one first, and then the
    // text. For "a:b?c" the length bytes are 05 00.
    std::string value("\xFD\xFF", 2);
    value += static_cast<char>(text.size() & 0xFF);
    value += static_cast<char>(text.size() >> 8);
    value += text;
    // The system's name goes behind "user.", so ".LONGNAME" is stored as "user..LONGNAME", with
    // two dots.
    ASSERT_EQ(0, setxattr(path.c_str(), (std::string("user.") + name).c_str(), value.data(), value.size(), 0));
  }

  // A script of idle ticks, then the step.
  void playAfter(int ticks, vorntest::DialogActor::Step step)
  {
    // Starts with an empty script and appends to it, because the number of ticks is known only at
    // run time and cannot stand in a braced list.
    actor->play({});
    for (int i = 0; i < ticks; i++)
      actor->steps.push_back([](GDialogPanel&) {});
    actor->steps.push_back(step);
  }
};

TEST_F(VornCopyMonitorTest, FiguresFollowTheCounters)
{
  // Times are in milliseconds and rates per second. In the first row 500 of 1000 are done after 2
  // s, an average of 250; the last second moved 500 - 250, so the current rate is 250 too, and the
  // 500 left take 2 s. With nothing done and no time passed, the time left is -1 for unknown, and
  // nothing may divide by zero.
  struct Case {
    long long total, done, lastDone, now, lastUpdate;
    int permille;
    long long average, current, secondsLeft;
  } cases[] = {
      {1000, 500, 250, 2000, 1000, 500, 250, 250, 2},
      {1000, 1000, 1000, 4000, 3000, 1000, 250, 0, 0},
      {0, 0, 0, 0, 0, 0, 0, 0, -1},
      // Far too slow: more than a day left.
      {100000000, 1, 0, 1000, 0, 0, 1, 1, 99999999},
  };
  for (const Case& c : cases) {
    VornCopy::Figures f = VornCopy::ComputeFigures(c.total, c.done, c.lastDone, c.now, c.lastUpdate);
    EXPECT_EQ(c.permille, f.permille) << c.done;
    EXPECT_EQ(c.average, f.average) << c.done;
    EXPECT_EQ(c.current, f.current) << c.done;
    EXPECT_EQ(c.secondsLeft, f.secondsLeft) << c.done;
  }
}

TEST_F(VornCopyMonitorTest, AFinishedJobWaitsWithItsFiguresUntilTheButton)
{
  Write(root / "left" / "t" / "a", std::string(5000, 'a'));
  Write(root / "left" / "t" / "b", std::string(3000, 'b'));
  // With waitOnFinish set, the dialog stays open after the last file, so the script can read the
  // final figures.
  startProgram("[MainWin(FileCopyMv)]\nwaitOnFinish=1\nshowStatistics=1\n");
  std::string progress, percent, done, button;
  // The ticks give the job time to finish. The same button then closes the dialog instead of
  // stopping the job, which is why run still answers true.
  playAfter(40, [&](GDialogPanel& dlg) {
    progress = dlg.getComponentValue("106").cstring();
    percent = dlg.getComponentValue("119").cstring();
    done = dlg.getComponentValue("135").cstring();
    button = dlg.getComponentByID("DLG_CANCEL").getText().cstring();
    vorntest::DialogActor::Press(dlg, "DLG_CANCEL");
  });
  EXPECT_TRUE(run({{"W:\\left\\t", "W:\\right\\t"}}, false));
  EXPECT_FALSE(actor->timedOut);
  EXPECT_EQ("1000", progress);
  EXPECT_EQ("100%", percent);
  // Counts entries, not just files: the directory "t" and the two files in it.
  EXPECT_EQ("3", done);
  EXPECT_EQ(std::string(GStringl("%Txt_DlgFileCopyProgressBar_Finished").cstring()), button);
  EXPECT_EQ(std::string(5000, 'a'), Read(root / "right" / "t" / "a"));
}

TEST_F(VornCopyMonitorTest, NoConfirmationsSwitchedOnDuringTheJobSilencesTheRest)
{
  // Each target exists already, so each of the three copies would raise its own question.
  for (const char* n : {"a", "b", "c"}) {
    Write(root / "left" / n, std::string("new ") + n);
    Write(root / "right" / n, "old");
  }
  startProgram();
  // The first question is answered in the dialog's own way: the user ticks
  // the toggle while it is open, then says Yes.
  int asked = 0;
  // Replaces the fixture's hook, so the scripted answers are not used here. The fixture's TearDown
  // removes it again.
  VornCopy::SetQuestionHookForTesting([&](const GString&, const GString&) {
    asked++;
    // The question comes up while the progress dialog is the active window, which is how the hook
    // finds the frame whose box 120 it ticks.
    auto* frame = dynamic_cast<GDialogFrame*>(GWindow::GetWindowFromHWND(WinQueryActiveWindow(HWND_DESKTOP)));
    if (frame != nullptr)
      frame->getTopLevelPanel().setComponentValue("120", true, true);
    return static_cast<int>(GMessageBox::ANSWER_YES);
  });
  EXPECT_TRUE(
      run({{"W:\\left\\a", "W:\\right\\a"}, {"W:\\left\\b", "W:\\right\\b"}, {"W:\\left\\c", "W:\\right\\c"}}, false));
  // One question for three files: "b" and "c" are overwritten without asking, as the loop below
  // checks by their contents.
  EXPECT_EQ(1, asked);
  for (const char* n : {"a", "b", "c"})
    EXPECT_EQ(std::string("new ") + n, Read(root / "right" / n)) << n;
}

TEST_F(VornCopyMonitorTest, CancelInMidFileLeavesNoPartialCopy)
{
  Write(root / "left" / "big", std::string(16 << 20, 'x'));
  startProgram("[MainWin(FileCopyMv)]\nmaxBuffSize=64\n");
  // The pause at each block, with the small buffer and the 16 MiB file, keeps the copy running
  // long enough for the button to be pressed in the middle.
  VornCopy::SetBlockHookForTesting([](const GString&) { GThread::Sleep(10); });
  playAfter(2, [](GDialogPanel& dlg) { vorntest::DialogActor::Press(dlg, "DLG_CANCEL"); });
  EXPECT_FALSE(run({{"W:\\left\\big", "W:\\right\\big"}}, false));
  EXPECT_FALSE(actor->timedOut);
  // The target was already being written, so the stopped job has to remove it. The source must
  // still have its full size.
  EXPECT_TRUE(Names(root / "right").empty());
  EXPECT_EQ(size_t(16 << 20), Read(root / "left" / "big").size());
}

TEST_F(VornCopyMonitorTest, ALongNameComesBackOnAnotherDriveOnlyWhenItIsOneSafeName)
{
  // A colon and a question mark are each replaced by "!", so "a:b?c" arrives as "a!b!c". A stored
  // ".." or a name with a control character is dropped whole, and the file keeps the name it has.
  struct Case {
    const char* stored;
    const char* arrives;
  } cases[] = {
      {"Quarterly Report 2004.text", "Quarterly Report 2004.text"},
      {"a:b?c", "a!b!c"},
      {"..", "QUAR~ab1.TEX"},
      {"x\x01y", "QUAR~ab1.TEX"},
  };
  for (const Case& c : cases) {
    // Clears the target drive, as the check below compares the full list of names and a leftover
    // from the previous case would fail it.
    fs::remove_all(other);
    fs::create_directories(other);
    const fs::path src = root / "left" / "QUAR~ab1.TEX";
    Write(src, "report");
    SetTextEA(src, ".LONGNAME", c.stored);
    SetTextEA(src, "VORN_SHORTNAME", "QUAR~ab1.TEX");
    // The program is started once, on the first pass, and serves the later cases too.
    if (vorn == nullptr)
      startProgram();
    EXPECT_TRUE(run({{"W:\\left\\QUAR~ab1.TEX", "V:\\QUAR~ab1.TEX"}}, false)) << c.stored;
    EXPECT_EQ((std::vector<std::string>{c.arrives}), Names(other)) << c.stored;
  }
  // Within one drive the name stays, whatever the attributes say.
  EXPECT_TRUE(run({{"W:\\left\\QUAR~ab1.TEX", "W:\\right\\QUAR~ab1.TEX"}}, false));
  EXPECT_EQ((std::vector<std::string>{"QUAR~ab1.TEX"}), Names(root / "right"));
}

TEST_F(VornCopyMonitorTest, SizeCountCountsFilesAndDirectoriesAndNeverEntersALink)
{
  const fs::path t = root / "left" / "t";
  Write(t / "a", "12345");
  Write(t / "b", "123");
  Write(t / "c", "");
  Write(t / "sub" / "d", "1234567");
  Write(t / "sub" / "e", "1");
  Write(root / "elsewhere" / "huge", std::string(100000, 'h'));
  // The target is relative to the link's own directory, left/t, so it leads to the 100000-byte
  // file in root/elsewhere.
  ASSERT_EQ(0, symlink("../../elsewhere", (t / "link").c_str()));
  startProgram();
  GArray<VornCopyFileItem> items(1);
  // No destination is given, as counting needs only the source path.
  items.add(new VornCopyFileItem("W:\\left\\t", nullptr));
  VornDlgCalcDirSize::Result r = VornDlgCalcDirSize::SumPaths(items);
  // The link counts as the one entry it is.
  EXPECT_EQ(6, r.fileCount);
  EXPECT_EQ(2, r.dirCount);
  // The five files hold 5 + 3 + 0 + 7 + 1 = 16 bytes. The range leaves room for the link's own
  // small size but not for the file behind it.
  EXPECT_LT(r.totalBytes, 1000);
  EXPECT_GE(r.totalBytes, 16);

  // The panel's command stores the size in the tagged directory's item.
  VornFilePanel& panel = left();
  ASSERT_TRUE(panel.reRead(false, -1));
  const int index = panel.findItem("t");
  ASSERT_GE(index, 0);
  panel.tagItem(index, true, false);
  std::string total;
  playAfter(30, [&](GDialogPanel& dlg) {
    total = dlg.getComponentValue("123").cstring();
    vorntest::DialogActor::Press(dlg, "DLG_CANCEL");
  });
  EXPECT_TRUE(VornDlgCalcDirSize::CalcDirSize(panel));
  // The dialog shows files and directories together, 6 + 2.
  EXPECT_EQ("8", total);
  const VornFileItem& item = panel.items.getItem(panel.findItem("t"));
  EXPECT_EQ(static_cast<unsigned long long>(r.totalBytes), item.size);
  EXPECT_NE(0, item.getFlags() & VornFileItem::FLAG_SIZE_KNOWN);
  // "t" is the only tagged item, so the panel's tagged size must equal the size just stored in it.
  EXPECT_EQ(item.size, panel.sizeTagged);
}

}  // namespace
