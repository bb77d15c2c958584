// Test 4 of the self-test: the internal viewer's search, selection and
// copy. The file is written on the worker; the viewer window lives only
// on the GUI thread, for the length of one synchronous call.

#include <memory>

#include "quor/gui/GTextViewer.h"
#include "quor/io/GFileOutputStream.h"
#include "quor/sys/GSystem.h"
#include "vorn/app/VornSelfTest.h"
#include "vorn/viewer/VornDlgTextSearch.h"
#include "vorn/viewer/VornInternalViewer.h"

namespace {

constexpr int Far = 2147483647;
// Cannot be mistaken for a column, as those start at 0.
constexpr int None = -1;

// One row of the search table: the columns on line 4 in call order, None
// for a call that finds nothing.
struct SearchCase {
  bool forward;
  bool caseSensitive;
  bool wholeWord;
  const char* text;
  // The list does not own its numbers. They last here because the table has static lifetime; a
  // list copied out of a temporary row would dangle.
  std::initializer_list<int> columns;
};

const SearchCase SearchCases[] = {
    {true, true, false, "Word1", {5, 33}},          {true, true, true, "Word1", {5, None}},
    {true, true, true, "Word2 WORD2", {23, None}},  {true, false, false, "Word1", {5, 11, 33, 53, None}},
    {true, false, true, "Word1", {5, 11, None}},    {true, false, true, "word2 word2", {23, None}},
    {false, true, false, "Word1", {28, 0}},         {false, true, true, "Word1", {0, None}},
    {false, true, true, "Word2 WORD2", {12, None}}, {false, false, false, "Word1", {48, 28, 6, 0, None}},
    {false, false, true, "Word1", {6, 0, None}},    {false, false, true, "word2 word2", {12, None}},
};

GTextViewer::SearchParams Params(const char* text, bool forward, bool caseSensitive, bool wholeWord)
{
  GTextViewer::SearchParams p;
  p.searchString = text;
  p.searchForward = forward;
  p.caseSensitive = caseSensitive;
  p.wholeWord = wholeWord;
  return p;
}

bool CaretAt(const GTextViewer& viewer, int line, int column)
{
  return viewer.getCurrentLine() == line && viewer.getCurrentColumn() == column;
}

GString SelectedText(const GTextViewer& viewer)
{
  GString text;
  return viewer.getSelectedText(text);
}

// Writes five lines, numbered from 0 in the checks: two of text, the ruler, the tabbed words and
// the search line. The ruler is 11 * 8 + 1 = 89 characters long, with a bar at each multiple of 8.
// Changing a word here moves the columns that the test expects.
void WriteViewerTestFile(const GString& path)
{
  GString ruler;
  for (int i = 0; i < 11; i++)
    ruler += "|-------";
  ruler += "|";
  GFileOutputStream out(path, true, false, true);
  out.printf("This is a text file used to test the Text Viewer class of Tarvo.\n"
             "Next is a line to clearly show each tab position:\n",
             GVArgs());
  (void)out.print(ruler + "\n");
  out.printf("And\there\tis\tone\tword\tfor\teach\ttab\tposition,\tfor\ttest.\n"
             "Word1 WORD1 Word2 WORD2 LongWord1 LongWord2 LONGWORD1 LONGWORD2\n",
             GVArgs());
  out.close();
}

}  // namespace

void VornSelfTest::testTextViewer(GWorkerThread& w)
{
  const GString path = workDir + "textfile.txt";
  WriteViewerTestFile(path);
  // Declared outside the GUI call, so the window is gone before the file is removed.
  AutoFileDeleter deleter(*this, path, false);

  runOnGui(w, [&] {
    std::unique_ptr<VornInternalViewer> window(new VornInternalViewer(path));
    GTextViewer& viewer = window->getViewer();
    VornDlgTextSearch& search = window->getDlgTextSearch();
    // Without wrapping, the viewer's lines are the file's lines, which the count of 5 and the line
    // numbers below depend on.
    viewer.setWordWrap(false);
    VORN_SELFTEST_CHECK(viewer.getLinesCount() == 5);

    search.setSearchParams(Params("clearly", true, true, true));
    viewer.cmdSearch();
    VORN_SELFTEST_CHECK(CaretAt(viewer, 1, 25));

    search.setSearchParams(Params("is is", false, true, false));
    viewer.unselectAll();
    viewer.cmdSearch();
    VORN_SELFTEST_CHECK(CaretAt(viewer, 0, 2));

    viewer.cmdCopy();
    VORN_SELFTEST_CHECK(GSystem::GetClipboardText() == "is is");
    viewer.unselectAll();
    VORN_SELFTEST_CHECK(!viewer.isAnySelectedText());

    viewer.gotoPos(3, 5, true);
    VORN_SELFTEST_CHECK(CaretAt(viewer, 3, 5));

    for (const SearchCase& c : SearchCases) {
      search.setSearchParams(Params(c.text, c.forward, c.caseSensitive, c.wholeWord));
      // Each row starts from the end of the text that its direction leads away from, whatever the
      // row before left selected.
      if (c.forward)
        viewer.gotoPos(0, 0, true);
      else
        viewer.gotoPos(Far, Far, true);
      GString previous;
      for (int column : c.columns) {
        const bool found = viewer.findNextTextAndSelect();
        if (column == None) {
          VORN_SELFTEST_CHECK(!found);
          // A search that finds nothing must leave the last hit selected.
          VORN_SELFTEST_CHECK(SelectedText(viewer) == previous);
          continue;
        }
        VORN_SELFTEST_CHECK(found);
        VORN_SELFTEST_CHECK(CaretAt(viewer, 4, column));
        previous = SelectedText(viewer);
        VORN_SELFTEST_CHECK(c.caseSensitive ? previous == c.text : previous.equalsIgnoreCase(c.text));
      }
    }
  });
}
