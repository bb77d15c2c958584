#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os2/utf8.h"
#include "quor/exceptions/GArrayIndexOutOfBoundsException.h"
#include "quor/gui/TextViewerFixture.h"
#include "quor/resource/GAbstractCommand.h"

namespace {

class GTextViewerTest : public guitest::TextViewerTest
{};

// Joins the entries back into the stored lines.
std::string Joined(const std::vector<std::string>& entries)
{
  std::string s;
  for (const std::string& e : entries)
    s += e;
  return s;
}

TEST_F(GTextViewerTest, EveryAppendedLineEndsWithALineFeed)
{
  make();
  fill({"abc", "def\n", "ghi\r\n", ""});
  EXPECT_EQ((std::vector<std::string>{"abc\n", "def\n", "ghi\r\n", "\n"}), entries());
  EXPECT_EQ("", std::string(viewer->getIndexedLine(-1).cstring()));
  EXPECT_EQ("", std::string(viewer->getIndexedLine(4).cstring()));
  EXPECT_THROW(viewer->updateLine(4, "x"), GArrayIndexOutOfBoundsException);
  EXPECT_EQ(4, viewer->getLinesCount());
  // An adopted string becomes the entry; the control deletes it.
  viewer->appendLine(new GString("own"), true, true);
  EXPECT_STREQ("own\n", viewer->getIndexedLine(4).cstring());
}

TEST_F(GTextViewerTest, LinesSplitAtTheDisplayLimit)
{
  make();
  const std::string exact(8192, 'a');
  const std::string shorter(8191, 'b');
  viewer->appendLine(exact.c_str());
  viewer->appendLine(shorter.c_str());
  EXPECT_TRUE((std::vector<std::string>{exact, "\n", shorter + "\n"}) == entries());
  EXPECT_EQ(8192, viewer->getMaxLineLength());
  // A two-column character that crosses the limit goes to the next piece
  // whole.
  viewer->removeAllText();
  viewer->appendLine((std::string(8191, 'c') + "\xE6\x97\xA5").c_str());
  EXPECT_TRUE((std::vector<std::string>{std::string(8191, 'c'), "\xE6\x97\xA5\n"}) == entries());
}

TEST_F(GTextViewerTest, ABatchOfLinesIsStoredAsTheSameLinesAppendedOneByOne)
{
  // Line ends added, over-long lines split, the longest measured, also when
  // the batch follows text that is there already.
  const std::vector<std::string> lines = {"abc", "tab\there\n", "", "\xE6\x97\xA5\r\n", std::string(8200, 'l')};
  make();
  viewer->appendLine("before");
  for (const std::string& l : lines)
    viewer->appendLine(l.c_str());
  const std::vector<std::string> oneByOne = entries();
  const int longest = viewer->getMaxLineLength();

  viewer->removeAllText();
  viewer->appendLine("before");
  std::vector<GString> batch;
  for (const std::string& l : lines)
    batch.emplace_back(l.c_str());
  viewer->appendLines(batch);
  EXPECT_TRUE(batch.empty());
  EXPECT_TRUE(oneByOne == entries());
  EXPECT_EQ(longest, viewer->getMaxLineLength());
  std::vector<GString> none;
  viewer->appendLines(none);
  EXPECT_TRUE(oneByOne == entries());
}

TEST_F(GTextViewerTest, AMegabyteWithoutALineEndIsSplitAndNeverHangs)
{
  make();
  const std::string plain(1 << 20, 'x');
  viewer->appendLine(plain.c_str());
  EXPECT_EQ(129, viewer->getLinesCount());
  EXPECT_TRUE(plain + "\n" == Joined(entries()));

  // Two-column characters split between characters, at 4096 of them.
  std::string wide;
  while (wide.size() < (1u << 20))
    wide += "\xE6\x97\xA5";
  viewer->removeAllText();
  viewer->appendLine(wide.c_str());
  const std::vector<std::string> pieces = entries();
  EXPECT_TRUE(wide + "\n" == Joined(pieces));
  EXPECT_EQ(std::string(4096 * 3, 'x').size(), pieces[0].size());
  for (const std::string& p : pieces)
    EXPECT_TRUE(os2::utf8::IsValid(p));

  // Word wrap at ten columns makes a hundred thousand pieces in one walk.
  viewer->removeAllText();
  viewer->setWordWrap(true);
  resize(80, 100);
  viewer->appendLine(plain.c_str());
  // The bar that the long text brings narrows the window, and the new width
  // wraps each piece of the display limit on its own: pieces of the columns
  // then visible, less the one a line end may need.
  const size_t piece = static_cast<size_t>(viewer->getVisibleColumnCount() - 1);
  const std::vector<std::string> wrapped = entries();
  EXPECT_EQ(128 * ((8192 + piece - 1) / piece) + 1, wrapped.size());
  EXPECT_EQ(piece, wrapped[0].size());
  EXPECT_TRUE(plain + "\n" == Joined(wrapped));
}

TEST_F(GTextViewerTest, RemoveAllTextResetsViewCaretAndSelection)
{
  make(80, 100);
  for (int i = 0; i < 20; i++)
    viewer->appendLine("a line longer than the window is wide");
  viewer->gotoPos(15, 12, true);
  viewer->navigateEnd(true);
  ASSERT_TRUE(viewer->isAnySelectedText());
  ASSERT_GT(viewer->getFirstVisibleLine(), 0);
  ASSERT_GT(viewer->getFirstVisibleColumn(), 0);
  viewer->removeAllText();
  EXPECT_EQ(0, viewer->getLinesCount());
  EXPECT_EQ("[0, 0]", caret());
  EXPECT_EQ(0, viewer->getFirstVisibleLine());
  EXPECT_EQ(0, viewer->getFirstVisibleColumn());
  EXPECT_EQ(0, viewer->getMaxLineLength());
  EXPECT_FALSE(viewer->isAnySelectedText());
  EXPECT_FALSE(viewer->isSelectionMode());
}

TEST_F(GTextViewerTest, FollowEndKeepsTheEndInViewWhileUnfocused)
{
  make(200, 100, true, true);
  fill({"1", "2", "3"});
  EXPECT_EQ("[0, 3]", caret());
  for (int i = 4; i <= 10; i++)
    viewer->appendLine(std::to_string(i).c_str());
  pump();
  EXPECT_EQ("[0, 10]", caret());
  // The pseudo line after the text is the bottom row.
  EXPECT_EQ(5, viewer->getFirstVisibleLine());

  // From a view of earlier text the next line still brings the end.
  viewer->gotoPosAndView(GTextViewer::Pos(0, 0), 0, 0);
  ASSERT_EQ(0, viewer->getFirstVisibleLine());
  viewer->appendLine("11");
  pump();
  EXPECT_EQ("[0, 11]", caret());
  EXPECT_TRUE(viewer->isLineVisible(10));
}

TEST_F(GTextViewerTest, WithoutFollowEndAppendingNeverMovesCaretOrView)
{
  make(200, 100);
  fill({"1", "2"});
  viewer->gotoPos(1, 1, true);
  for (int i = 0; i < 20; i++)
    viewer->appendLine("more");
  pump();
  EXPECT_EQ("[1, 1]", caret());
  EXPECT_EQ(0, viewer->getFirstVisibleLine());
}

TEST_F(GTextViewerTest, TheCommandMapHandlesItsCommandsOnly)
{
  make();
  fill({"one", "two"});
  GAbstractCommand selectAll("cmdSelectAll", "");
  EXPECT_TRUE(viewer->executeCommandFromMap(&selectAll));
  EXPECT_EQ("[0, 0]-[0, 2]", selectionText());
  GAbstractCommand down("cmdNavigateSelectDown", "");
  viewer->gotoPos(0, 0, true);
  EXPECT_TRUE(viewer->executeCommandFromMap(&down));
  EXPECT_TRUE(viewer->isSelectionMode());
  GAbstractCommand other("cmdOpenFile", "");
  EXPECT_FALSE(viewer->executeCommandFromMap(&other));
  EXPECT_FALSE(viewer->executeCommandFromMap(nullptr));
}

TEST_F(GTextViewerTest, PositionsClampAndOrder)
{
  const GTextViewer::Pos p(-3, -1);
  EXPECT_EQ("[0, 0]", pos(p));
  GTextViewer::Pos q;
  q.set(-3, 2);
  EXPECT_EQ("[-3, 2]", pos(q));
  EXPECT_TRUE(GTextViewer::Pos(9, 1) < GTextViewer::Pos(0, 2));
  EXPECT_TRUE(GTextViewer::Pos(1, 2) > GTextViewer::Pos(0, 2));
  EXPECT_TRUE(GTextViewer::Pos(1, 2) <= GTextViewer::Pos(1, 2));
}

}  // namespace
