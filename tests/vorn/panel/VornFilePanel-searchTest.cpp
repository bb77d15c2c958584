// Finding items on a file panel: by file name, by name and extension, by
// prefix in both directions, and type-ahead.

#include <gtest/gtest.h>

#include "vorn/PanelViewFixture.h"

namespace {

using panelview::PanelViewTest;
using panelview::RecordingPanel;

// The fixture opens a small directory whose names differ in case, in extension and in having one
// at all, so that each kind of search has both a near miss and a match. The searches by file name
// and by prefix only answer an index, with -1 for no match, while selectItem and findItemByKey
// also move the cursor. The tests therefore set curItem first wherever the starting point matters.
class SearchTest : public PanelViewTest
{
protected:
  std::unique_ptr<GWindow> main;
  std::unique_ptr<RecordingPanel> panel;

  // "W:\s": "..", "Alpha.txt", "beta", "Beta.md", "gamma.txt".
  void SetUp() override
  {
    PanelViewTest::SetUp();
    std::filesystem::create_directories(root / "s");
    for (const char* name : {"Alpha.txt", "beta", "Beta.md", "gamma.txt"})
      std::ofstream(root / "s" / name);
    main = std::make_unique<GWindow>("Main", GString::Empty, nullptr);
    panel = std::make_unique<RecordingPanel>(*main, &options);
    panel->sortOptions.setDefaults();
    ASSERT_TRUE(panel->activateDir("W:\\s"));
    // The four files and "..".
    ASSERT_EQ(5, panel->items.getItemCount());
    panel->setGeometry(VornFilePanelViewOptions::VIEWMODE_WIDE, 300, 20, 16);
  }

  void TearDown() override
  {
    panel.reset();
    main.reset();
    PanelViewTest::TearDown();
  }

  // Expected indexes are looked up by name, so the tests hold whatever order the sort gives.
  int at(const char* name) const { return panel->items.findItem(name); }
};

TEST_F(SearchTest, FileNamesMatchWholeUnderTheFileSystemsCaseRule)
{
  EXPECT_EQ(-1, panel->findItem(GString("")));
  EXPECT_EQ(at("Alpha.txt"), panel->findItem(GString("Alpha.txt")));
  EXPECT_EQ(-1, panel->findItem(GString("Alpha"))) << "the name without its extension";
  EXPECT_EQ(at("beta"), panel->findItem(GString("beta")));
  // In the two-part form the extension carries its dot, and an empty one stands for a name that
  // has none.
  EXPECT_EQ(at("Beta.md"), panel->findItem(GString("Beta"), GString(".md")));
  EXPECT_EQ(at("beta"), panel->findItem(GString("beta"), GString("")));
  EXPECT_EQ(-1, panel->findItem(GString("Beta"), GString("")));
  // The file system on top of the panel's stack decides about case, so the expected answers are
  // taken from it.
  const bool sensitive = panel->vfsStack.top().isFileNameCaseSensitive();
  EXPECT_EQ(sensitive ? -1 : at("Alpha.txt"), panel->findItem(GString("ALPHA.TXT")));
  EXPECT_EQ(sensitive ? -1 : at("gamma.txt"), panel->findItem(GString("GAMMA"), GString(".TXT")));
}

TEST_F(SearchTest, PrefixSearchesWrapAndIgnoreCase)
{
  const int alpha = at("Alpha.txt");
  const int beta = at("beta");
  const int betaMd = at("Beta.md");
  struct Case {
    const char* prefix;
    int index;
    int next, prev;
  } cases[] = {
      {"a", alpha, alpha, alpha},  // only item: found after a full wrap
      {"A", -1, alpha, -1},       {"be", beta, betaMd, betaMd},  {"be", betaMd, beta, beta},
      {"zzz", 0, -1, -1},         {"alpha.txt.long", 0, -1, -1},
  };
  // A search starts beside the given index and reaches that item last, so "a" from the only match
  // comes back to it. "be" has two matches, and from either one both directions lead to the other.
  // From -1 the forward search begins at the first item; the backward one is not asked from there.
  // A prefix longer than the name, as "alpha.txt.long", does not match.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.prefix) + " " + std::to_string(c.index));
    EXPECT_EQ(c.next, panel->findNextMatchingItem(GString(c.prefix), c.index));
    if (c.index >= 0) {
      EXPECT_EQ(c.prev, panel->findPrevMatchingItem(GString(c.prefix), c.index));
    }
  }
  EXPECT_EQ(0, panel->findNextMatchingItem(GString(""), -1)) << "an empty prefix matches the first item";
}

TEST_F(SearchTest, TypeAheadMovesOnFromACurrentMatch)
{
  const int beta = at("beta");
  const int betaMd = at("Beta.md");
  panel->curItem = beta;
  // From "beta" the key goes on to "Beta.md", and from there the same letter in the other case
  // wraps round to "beta".
  EXPECT_TRUE(panel->findItemByKey('b'));
  EXPECT_EQ(betaMd, panel->curItem);
  EXPECT_TRUE(panel->findItemByKey('B'));
  EXPECT_EQ(beta, panel->curItem);
  // A key without a match answers false and leaves the cursor.
  EXPECT_FALSE(panel->findItemByKey('q'));
  EXPECT_EQ(beta, panel->curItem);
}

TEST_F(SearchTest, SelectingByFileNameAnswersTheIndexAndMissesChangeNothing)
{
  panel->curItem = at("beta");
  EXPECT_EQ(at("gamma.txt"), panel->selectItem(GString("gamma.txt")));
  EXPECT_EQ(at("gamma.txt"), panel->curItem);
  // Since 0 is a valid index, a caller has to compare the answer with -1.
  EXPECT_EQ(0, panel->selectItem(GString(".."))) << "the first item answers 0, not a truth value";
  EXPECT_EQ(0, panel->curItem);
  panel->curItem = at("beta");
  // The log is emptied here, so anything found in it below would come from the two misses.
  panel->log.clear();
  EXPECT_EQ(-1, panel->selectItem(GString("missing")));
  EXPECT_EQ(-1, panel->selectItem(GString("")));
  EXPECT_EQ(at("beta"), panel->curItem);
  EXPECT_TRUE(panel->log.empty());
}

// Names and keys beyond ASCII go by whole characters: a key is never taken
// for the first byte of some other character's encoding.
TEST_F(SearchTest, TypeAheadAndPrefixesGoByWholeCharacters)
{
  std::filesystem::create_directories(root / "u");
  // U+9000 begins with the byte E9, the code of the key e acute.
  for (const char* name : {"\u00e9t\u00e9", "\u00e9cole", "\u9000\u51fa", "plain"})
    std::ofstream(root / "u" / name);
  ASSERT_TRUE(panel->activateDir("W:\\u"));
  ASSERT_EQ(5, panel->items.getItemCount());
  const int ecole = at("\u00e9cole");
  const int ete = at("\u00e9t\u00e9");
  const int cjk = at("\u9000\u51fa");
  // The cursor starts on a name that does not begin with the key, so the first search may stop at
  // either accented name.
  panel->curItem = at("plain");
  EXPECT_TRUE(panel->findItemByKey('\xE9'));
  const int first = panel->curItem;
  EXPECT_TRUE(first == ecole || first == ete);
  // The same key given as a string moves on to the other accented name, so the single-byte and the
  // string form mean the same character.
  EXPECT_TRUE(panel->findItemByKey(GString("\u00e9")));
  EXPECT_NE(first, panel->curItem);
  EXPECT_TRUE(panel->curItem == ecole || panel->curItem == ete);
  EXPECT_TRUE(panel->findItemByKey(GString("\u9000")));
  EXPECT_EQ(cjk, panel->curItem);
  // Two characters tell the accented names apart, and one character beyond the whole name matches
  // nothing.
  EXPECT_EQ(ete, panel->findNextMatchingItem(GString("\u00e9t"), -1));
  EXPECT_EQ(-1, panel->findNextMatchingItem(GString("\u00e9t\u00e9x"), -1));
  // In UTF-8 the e acute is the bytes C3 A9, so a comparison byte by byte would take C3 alone for
  // a prefix of both accented names.
  EXPECT_EQ(-1, panel->findNextMatchingItem(GString("\xC3"), -1)) << "half a character matches nothing whole";
}

}  // namespace
