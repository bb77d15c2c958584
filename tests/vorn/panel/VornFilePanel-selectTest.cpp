// Tagging on a file panel: single items, inversion, patterns, the totals
// and the ".." item that is never tagged.

#include <gtest/gtest.h>

#include <algorithm>

#include "vorn/PanelViewFixture.h"

namespace {

using panelview::PanelViewTest;
using panelview::RecordingPanel;

// Tags items of a panel over a real six-item directory and checks three results together: the
// tagged names, the totals numTagged and sizeTagged, and the repaints recorded in log. SetUp
// writes the files before activateDir reads them, then empties the log so that it holds what the
// test itself caused. The tests look items up by name through index(), which keeps them
// independent of the sort order; item 0 is the fixed exception, being "..".
class TaggingTest : public PanelViewTest
{
protected:
  std::unique_ptr<GWindow> main;
  std::unique_ptr<RecordingPanel> panel;

  // "W:\t" holds "..", the directories "docs" and "src.txt", and the files
  // "a.txt" (1 byte), "b.md" (2), "c.bin" (3).
  void SetUp() override
  {
    PanelViewTest::SetUp();
    std::filesystem::create_directories(root / "t/docs");
    std::filesystem::create_directories(root / "t/src.txt");
    std::ofstream(root / "t/a.txt") << "1";
    std::ofstream(root / "t/b.md") << "22";
    std::ofstream(root / "t/c.bin") << "333";
    main = std::make_unique<GWindow>("Main", GString::Empty, nullptr);
    panel = std::make_unique<RecordingPanel>(*main, &options);
    ASSERT_TRUE(panel->activateDir("W:\\t"));
    // The ".." item, two directories and three files; the counts of 5 in the tests are these six
    // without "..".
    ASSERT_EQ(6, panel->items.getItemCount());
    ASSERT_TRUE(panel->items.getItem(0).isUpDir());
    panel->log.clear();
  }

  void TearDown() override
  {
    // The panel was built on *main, so it goes before the window, and both go before the base
    // fixture takes down what they stand on.
    panel.reset();
    main.reset();
    PanelViewTest::TearDown();
  }

  int index(const char* name) const { return panel->items.findItem(name); }

  std::string tagged() const { return panelview::TaggedNames(*panel); }

  VornFilePanelSelectOptions opts(const char* pattern, bool files, bool dirs) const
  {
    VornFilePanelSelectOptions o;
    o.pattern = pattern;
    o.tagFiles = files;
    o.tagDirs = dirs;
    return o;
  }
};

TEST_F(TaggingTest, UpDirIsNeverTaggedByAnyPath)
{
  EXPECT_FALSE(panel->toggleTag(0, true));
  panel->tagItem(0, true, true);
  EXPECT_EQ(5, panel->select(opts("*", true, true)));
  EXPECT_FALSE(panel->items.getItem(0).isTagged());
  EXPECT_EQ(5, panel->numTagged);
  // With directories included, the inversion clears all five tags. Without this flag "docs" and
  // "src.txt" would stay tagged and the count would be 2.
  panel->selectOptions.tagDirs = true;
  panel->cmdInvertSelection();
  EXPECT_FALSE(panel->items.getItem(0).isTagged());
  EXPECT_EQ(0, panel->numTagged);
  EXPECT_EQ(0u, panel->sizeTagged);
}

TEST_F(TaggingTest, SingleTagsCountOnceAndRepaintOneItem)
{
  const int a = index("a.txt");
  panel->tagItem(a, true, true);
  // Tagging a tagged item again must add neither to the totals nor to the log, which still holds
  // one entry below.
  panel->tagItem(a, true, true);
  EXPECT_EQ(1, panel->numTagged);
  EXPECT_EQ(1u, panel->sizeTagged);
  EXPECT_EQ((std::vector<std::string>{"item " + std::to_string(a)}), panel->log);
  EXPECT_TRUE(panel->toggleTag(index("c.bin"), false));
  EXPECT_EQ(2, panel->numTagged);
  // 1 byte of "a.txt" plus 3 of "c.bin".
  EXPECT_EQ(4u, panel->sizeTagged);
  EXPECT_TRUE(panel->toggleTag(a, false));
  EXPECT_EQ(1, panel->numTagged);
  EXPECT_EQ(3u, panel->sizeTagged);
  // Valid indexes run from 0 to 5, so 6 is the first one past the end. Such calls return false and
  // leave the totals alone.
  EXPECT_FALSE(panel->toggleTag(6, false));
  EXPECT_FALSE(panel->toggleTag(-1, false));
  panel->tagItem(99, true, true);
  EXPECT_EQ(1, panel->numTagged);
}

TEST_F(TaggingTest, InvertWithoutDirectoriesFlipsOnlyFiles)
{
  panel->tagItem(index("docs"), true, false);
  panel->tagItem(index("a.txt"), true, false);
  panel->selectOptions.tagDirs = false;
  panel->selectOptions.tagFiles = false;  // files flip whatever this says
  panel->cmdInvertSelection();
  // "a.txt" loses its tag while "b.md" and "c.bin" gain one, which makes 2 + 3 = 5 bytes. "docs"
  // adds to the count but nothing to the size.
  EXPECT_EQ("b.md c.bin docs", tagged());
  EXPECT_EQ(3, panel->numTagged) << "the kept directory still counts";
  EXPECT_EQ(5u, panel->sizeTagged);
  EXPECT_EQ((std::vector<std::string>{"all"}), panel->log);
}

TEST_F(TaggingTest, PatternsTagEitherFilterAndFollowTheKindFlags)
{
  struct Case {
    const char* pattern;
    bool files, dirs;
    int count;
    const char* tagged;
  } cases[] = {
      {"*.txt;*.md", true, false, 2, "a.txt b.md"},
      {"*.txt", false, true, 1, "src.txt"},
      {"*.txt", true, true, 2, "a.txt src.txt"},
      {"*.none", true, true, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    panel->log.clear();
    EXPECT_EQ(c.count, panel->select(opts(c.pattern, c.files, c.dirs)));
    EXPECT_EQ(c.tagged, tagged());
    EXPECT_EQ(c.count, panel->numTagged);
    // A pattern that tags nothing must not repaint either, so the log stays empty for "*.none".
    EXPECT_EQ(c.count > 0 ? std::vector<std::string>{"all"} : std::vector<std::string>{}, panel->log);
    // Returns how many tags it removed and leaves the panel untagged for the next case.
    EXPECT_EQ(c.count, panel->unselect(opts("*", true, true)));
    EXPECT_EQ(0, panel->numTagged);
    EXPECT_EQ(0u, panel->sizeTagged);
  }
  EXPECT_EQ(0, panel->unselect(opts("*", true, true))) << "nothing tagged, nothing untagged";
}

TEST_F(TaggingTest, SizeBeyondFourGigabytesIsExact)
{
  // Sparse files: their size is what counts, not their blocks.
  const unsigned long long big = 3ull << 30;
  // 3 GB fits in 32 unsigned bits, but the sum of two such files, 6442450944, does not. A total
  // kept in 32 bits would come out 4294967296 too small.
  std::filesystem::resize_file(root / "t/a.txt", big);
  std::filesystem::resize_file(root / "t/b.md", big);
  // The panel read the old sizes in SetUp, so it has to read the directory again before tagging.
  ASSERT_TRUE(panel->reRead(false, -1));
  EXPECT_EQ(3, panel->select(opts("*", true, false)));
  EXPECT_EQ(2 * big + 3, panel->sizeTagged);
  panel->tagItem(index("b.md"), false, false);
  EXPECT_EQ(big + 3, panel->sizeTagged);
}

TEST_F(TaggingTest, SelectItemTakesIndexesCodesAndNames)
{
  panel->setGeometry(VornFilePanelViewOptions::VIEWMODE_WIDE, 300, 20, 16);
  panel->curItem = 3;
  EXPECT_EQ(0, panel->selectItem(RecordingPanel::NAVIGATE_HOME));
  EXPECT_EQ(5, panel->selectItem(RecordingPanel::NAVIGATE_END));
  // One past the last index gives -1 and leaves the cursor on item 5, where NAVIGATE_END put it.
  EXPECT_EQ(-1, panel->selectItem(6));
  EXPECT_EQ(5, panel->curItem);
  EXPECT_LE(0, panel->selectItem(GString("b.md")));
  EXPECT_EQ(index("b.md"), panel->curItem);
}

}  // namespace
