// The name case job on real files: the case rules, names that mix cases,
// a tree renamed while it is walked, and a rename that would replace
// another file.

#include "vorn/fileops/VornDlgFNameCase.h"

#include <gtest/gtest.h>

#include "WalkJobFixture.h"
#include "quor/primitives/GVArgs.h"

namespace {

using namespace walkjob;
using Job = Scripted<VornDlgFNameCase>;

// Checks the static case conversion on plain strings, then runs the whole job on real files. The
// job tests create the files, open the panel, tag items by name and queue the dialog step before
// execute() runs. Results are then read from the directory on disk, from the panel's items and
// tags, and from the questions the job asked.
TEST(VornDlgFNameCase, ConvertCase)
{
  // The CASE_WORDS rows raise a letter that follows a non-letter and lower one that follows a
  // letter: in MY_FILE-NAME2X the Y after M becomes y, while the X after the digit stays upper.
  const struct {
    const char* text;
    int conversion;
    const char* want;
  } cases[] = {
      {"MiXeD.Txt", VornDlgFNameCase::CASE_LOWER, "mixed.txt"},
      {"MiXeD.Txt", VornDlgFNameCase::CASE_UPPER, "MIXED.TXT"},
      {"MiXeD.Txt", VornDlgFNameCase::CASE_KEEP, "MiXeD.Txt"},
      {"MY_FILE-NAME2X", VornDlgFNameCase::CASE_WORDS, "My_File-Name2X"},
      {"two words.and dots", VornDlgFNameCase::CASE_WORDS, "Two Words.And Dots"},
      // Bytes beyond ASCII are never changed, nor do they count as letters.
      {"\xc3\xa4"
       "bc",
       VornDlgFNameCase::CASE_UPPER,
       "\xc3\xa4"
       "BC"},
      {"x\xc3\xa4Y", VornDlgFNameCase::CASE_WORDS, "X\xc3\xa4Y"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.want, std::string(VornDlgFNameCase::ConvertCase(c.text, c.conversion).cstring()))
        << c.text << " " << c.conversion;
}

class VornDlgFNameCaseTest : public WalkJobTest
{
protected:
  // Ticks the radio buttons and the mixed-case box, then OK.
  void choose(int nameID, int extID, bool mixed)
  {
    // This only queues the step, which runs when the dialog opens inside execute(), so each call
    // must come first and serves one dialog. The IDs are captured by value because the step
    // outlives this call.
    actor->play({[=](GDialogPanel& dlg) {
      dlg.setComponentValue(GString("%d", GVArgs(nameID)), true);
      dlg.setComponentValue(GString("%d", GVArgs(extID)), true);
      dlg.setComponentValue("105", mixed);
      vorntest::DialogActor::Press(dlg, "DLG_OK");
    }});
  }

  std::string names(const fs::path& dir)
  {
    std::vector<std::string> v;
    for (const auto& e : fs::directory_iterator(dir))
      v.push_back(e.path().filename().string());
    // A directory is listed in no fixed order. Sorting by byte puts upper case first, which is why
    // the expected text is "README readme".
    std::sort(v.begin(), v.end());
    std::string s;
    for (const std::string& n : v)
      s += (s.empty() ? "" : " ") + n;
    return s;
  }
};

TEST_F(VornDlgFNameCaseTest, MixedNamesAreLeftUnlessAskedAndThePanelShowsTheNewNames)
{
  file("d/readme.TXT");
  file("d/MY_FILE-NAME2X.DOC");
  openPanel();
  {
    // The defaults: lower case, names that mix cases left alone (and
    // untagged like handled ones).
    tag({"readme.TXT"});
    Job job(*panel);
    choose(110, 115, false);
    EXPECT_TRUE(job.execute());
    EXPECT_FALSE(actor->timedOut);
    // Name and extension are judged together: "readme" and "TXT" each have a single case, yet the
    // whole counts as mixed.
    EXPECT_EQ("MY_FILE-NAME2X.DOC readme.TXT", names(root / "d"));
    EXPECT_EQ(0, panel->numTagged);
  }
  {
    // The previous job untagged the file although it left the name alone, so it has to be tagged
    // again.
    tag({"readme.TXT"});
    Job job(*panel);
    choose(110, 115, true);
    EXPECT_TRUE(job.execute());
    EXPECT_EQ("MY_FILE-NAME2X.DOC readme.txt", names(root / "d"));
    EXPECT_GE(panel->findItem("readme.txt"), 0);
  }
  {
    tag({"MY_FILE-NAME2X.DOC"});
    Job job(*panel);
    // Name and extension are converted separately: 112 capitalises the words of the name while 115
    // lowers DOC to doc.
    choose(112, 115, true);
    EXPECT_TRUE(job.execute());
    EXPECT_EQ("My_File-Name2X.doc readme.txt", names(root / "d"));
    EXPECT_GE(panel->findItem("My_File-Name2X.doc"), 0);
    EXPECT_TRUE(job.questions.empty());
  }
}

TEST_F(VornDlgFNameCaseTest, ATreeIsRenamedFromTheTopDown)
{
  file("d/DIR/SUB/FILE.TXT");
  file("d/DIR/TOP");
  openPanel();
  tag({"DIR"});
  Job job(*panel);
  actor->play({[](GDialogPanel& dlg) {
    // Only the subdirectories box is touched; lower case for name and extension comes from the
    // dialog's defaults.
    dlg.setComponentValue("101", true);
    vorntest::DialogActor::Press(dlg, "DLG_OK");
  }});
  EXPECT_TRUE(job.execute());
  EXPECT_FALSE(actor->timedOut);
  // DIR is renamed before its contents are reached, so the walk has to go on below the new name to
  // find SUB and FILE.TXT.
  EXPECT_TRUE(fs::exists(root / "d/dir/sub/file.txt"));
  EXPECT_TRUE(fs::exists(root / "d/dir/top"));
  EXPECT_GE(panel->findItem("dir"), 0);
}

TEST_F(VornDlgFNameCaseTest, ARenameOntoAnotherFileIsRefusedAndNothingIsLost)
{
  file("d/README", "upper");
  file("d/readme", "lower");
  // Where case is ignored, the second write lands in the first file and a single name is listed,
  // so no collision can be set up.
  if (!fs::exists(root / "d/README") || names(root / "d") != "README readme")
    GTEST_SKIP() << "the file system ignores case";
  openPanel();
  tag({"README"});
  {
    // Retry fails again; Skip keeps the file, its name and its tag.
    Job job(*panel);
    job.answers = {GMessageBox::ANSWER_RETRY, GMessageBox::ANSWER_SKIP};
    choose(110, 115, false);
    EXPECT_TRUE(job.execute());
    ASSERT_EQ(2u, job.questions.size());
    EXPECT_NE(std::string::npos, job.questions[0].find("Ss!rc|Failed on rename file 'README' to 'readme'"))
        << job.questions[0];
    EXPECT_EQ("README", panelview::TaggedNames(*panel));
  }
  {
    // The tag that Skip left in place is what this job works on. Cancel makes execute() return
    // false, where Skip let it return true.
    Job job(*panel);
    job.answers = {GMessageBox::ANSWER_CANCEL};
    choose(110, 115, false);
    EXPECT_FALSE(job.execute());
    EXPECT_EQ("README", panelview::TaggedNames(*panel));
  }
  // The two contents differ so that a replaced or swapped file would show even with both names
  // present.
  std::ifstream upper(root / "d/README"), lower(root / "d/readme");
  std::string u, l;
  upper >> u;
  lower >> l;
  EXPECT_EQ("upper", u);
  EXPECT_EQ("lower", l);
}

TEST_F(VornDlgFNameCaseTest, NoCaseChosenIsAskedAndYesDoesNothing)
{
  file("d/A.TXT");
  openPanel();
  tag({"A.TXT"});
  Job job(*panel);
  // No brings the dialog up again and Yes ends the job, hence two queued steps, two questions and
  // a false result.
  job.answers = {GMessageBox::ANSWER_NO, GMessageBox::ANSWER_YES};
  auto keepBoth = [](GDialogPanel& dlg) {
    dlg.setComponentValue("113", true);
    dlg.setComponentValue("118", true);
    vorntest::DialogActor::Press(dlg, "DLG_OK");
  };
  actor->play({keepBoth, keepBoth});
  EXPECT_FALSE(job.execute());
  EXPECT_FALSE(actor->timedOut);
  ASSERT_EQ(2u, job.questions.size());
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(0u, job.questions[0].rfind("Ync|", 0));
  EXPECT_EQ("A.TXT", names(root / "d"));
  EXPECT_EQ(1, panel->numTagged);
}

}  // namespace
