// The compare job on two real directories: what it tags in the current
// panel under each criterion, the identical-result message, and the tags
// it starts from.

#include "vorn/fileops/VornDlgCompareDirs.h"

#include <gtest/gtest.h>

#include "WalkJobFixture.h"
#include "quor/primitives/GVArgs.h"
#include "vorn/app/VornOptions.h"

namespace {

using namespace walkjob;
using Job = Scripted<VornDlgCompareDirs>;

class VornDlgCompareDirsTest : public WalkJobTest
{
protected:
  std::unique_ptr<panelview::RecordingPanel> other;
  VornOptions compare;

  void TearDown() override
  {
    other.reset();
    WalkJobTest::TearDown();
  }

  // Both sides with the same time stamp unless a test moves one.
  fs::path both(const char* name, const std::string& mine, const std::string& theirs)
  {
    const fs::path a = file(fs::path("d") / name, mine);
    const fs::path b = file(fs::path("e") / name, theirs);
    Stamp(a, 1000000000);
    Stamp(b, 1000000000);
    return a;
  }

  static void Stamp(const fs::path& p, time_t when)
  {
    struct timespec ts[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(0, ::utimensat(AT_FDCWD, p.c_str(), ts, AT_SYMLINK_NOFOLLOW));
  }

  void openBoth()
  {
    openPanel("W:\\d");
    other = std::make_unique<panelview::RecordingPanel>(*main, &options);
    ASSERT_TRUE(other->activateDir("W:\\e"));
  }

  // Runs the job from the given side with time mode, size mode, unmatched
  // and content as the dialog's choices.
  std::string run(VornFilePanel& mine, VornFilePanel& theirs, int time, int size, bool unmatched, bool content,
                  std::vector<std::string>* questions = nullptr)
  {
    Job job(mine, theirs, compare);
    actor->play({[=](GDialogPanel& dlg) {
      dlg.setComponentValue(GString("%d", GVArgs(122 + time)), true);
      dlg.setComponentValue(GString("%d", GVArgs(105 + size)), true);
      dlg.setComponentValue("111", unmatched);
      dlg.setComponentValue("113", content);
      vorntest::DialogActor::Press(dlg, "DLG_OK");
    }});
    job.answers = {GMessageBox::ANSWER_OK};
    EXPECT_TRUE(job.execute());
    EXPECT_FALSE(actor->timedOut);
    if (questions != nullptr)
      *questions = job.questions;
    return panelview::TaggedNames(mine);
  }
};

TEST_F(VornDlgCompareDirsTest, IdenticalDirectoriesTagNothingAndSaySo)
{
  both("a", "one", "one");
  both("b", "two", "two");
  openBoth();
  std::vector<std::string> questions;
  EXPECT_EQ("", run(*panel, *other, 3, 3, true, true, &questions));
  ASSERT_EQ(1u, questions.size());
  EXPECT_NE(std::string::npos, questions[0].find("identical")) << questions[0];
  // The choices went into the options.
  EXPECT_TRUE(compare.compareFileContent);
}

TEST_F(VornDlgCompareDirsTest, EachCriterionTagsItsOwnSet)
{
  both("same", "abc", "abc");
  both("bytes", "abc", "abd");
  both("bigger", "abcd", "abc");
  Stamp(both("newer", "abc", "abc"), 1000000100);
  file("d/only");
  file("d/kind");
  fs::create_directories(root / "e/kind");
  openBoth();
  const struct {
    int time, size;
    bool unmatched, content;
    const char* want;
  } cases[] = {
      {3, 3, true, false, "bigger kind newer only"},
      {0, 0, false, false, ""},
      {0, 0, false, true, "bigger bytes"},
      {1, 0, false, false, "newer"},
      {2, 0, false, false, ""},
      {0, 1, false, false, "bigger"},
      {0, 2, false, false, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.want, run(*panel, *other, c.time, c.size, c.unmatched, c.content))
        << c.time << " " << c.size << " " << c.unmatched << " " << c.content;
  // From the other side the reverse: its item is the older, the smaller.
  EXPECT_EQ("newer", run(*other, *panel, 2, 0, false, false));
  EXPECT_EQ("bigger", run(*other, *panel, 0, 2, false, false));
  // Those tags were reset when the job started from this side again.
  EXPECT_EQ("", run(*panel, *other, 0, 0, false, false));
  EXPECT_EQ("", panelview::TaggedNames(*other));
}

TEST_F(VornDlgCompareDirsTest, ADirectoryKeepsItsTagUntilItDiffers)
{
  fs::create_directories(root / "d/same");
  fs::create_directories(root / "e/same");
  fs::create_directories(root / "d/gone");
  both("f", "x", "x");
  openBoth();
  tag({"same", "gone", "f"});
  // "same" keeps its tag, "gone" is unmatched so the toggle takes it off,
  // the file starts untagged, and ".." (unmatched too) is never tagged.
  EXPECT_EQ("same", run(*panel, *other, 0, 0, true, false));
}

}  // namespace
