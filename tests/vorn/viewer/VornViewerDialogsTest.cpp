// The viewer's search and go-to-line dialogs as a user meets them: the
// pattern the search dialog opens with, its OK button, and the range check
// of the go-to-line dialog.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "quor/gui/GSpinner.h"
#include "vorn/DialogActor.h"
#include "vorn/VornFixture.h"
#include "vorn/viewer/VornDlgGotoLine.h"
#include "vorn/viewer/VornDlgTextSearch.h"
#include "vorn/viewer/VornInternalViewer.h"

namespace {

using vorntest::DialogActor;

class VornViewerDialogsTest : public vorntest::VornDriveFixture
{
protected:
  std::unique_ptr<DialogActor> actor;
  VornInternalViewer* viewer = nullptr;

  void SetUp() override
  {
    VornDriveFixture::SetUp();
    start();
    actor = std::make_unique<DialogActor>();
    std::string text = "abc\nconcatenate the cat\n" + std::string(300, 'x') + "\nlast\n";
    std::ofstream(root / "t.txt", std::ios::binary) << text;
    viewer = new VornInternalViewer("W:\\t.txt");
  }

  void TearDown() override
  {
    actor.reset();
    VornInternalViewer::CloseAll();
    VornInternalViewer::ForgetFileOptions();
    VornDriveFixture::TearDown();
  }

  GTextViewer& text() { return viewer->getViewer(); }

  // Types into the spinner's entry field, as a user does.
  static void Type(GDialogPanel& dlg, const char* number)
  {
    auto& spinner = dynamic_cast<GSpinner&>(dlg.getComponentByID("101"));
    HWND entry = WinQueryWindow(spinner.getPeer().getHWND(), QW_TOP);
    ASSERT_NE(NULLHANDLE, entry);
    ASSERT_TRUE(WinSetWindowText(entry, number));
  }

  void select(int fromX, int fromLine, int toX, int toLine)
  {
    text().unselectAll();
    text().setSelectionStartPos(GTextViewer::Pos(fromX, fromLine));
    text().setSelectionEndPos(GTextViewer::Pos(toX, toLine));
  }
};

TEST_F(VornViewerDialogsTest, TheSearchPatternIsAOneLineSelectionOfUpTo256CharactersElseTheLastOne)
{
  VornDlgTextSearch& search = viewer->getDlgTextSearch();
  search.searchString = "previous";
  struct Case {
    int fromX, fromLine, toX, toLine;
    const char* pattern;
  } cases[] = {
      {0, 0, 4, 0, "abc"},         // the line end is not part of it
      {0, 0, 3, 0, "abc"},         // within the line
      {1, 0, 2, 1, "previous"},    // two lines
      {0, 2, 0, 3, "previous"},    // 300 characters
      {0, 2, 256, 2, nullptr},     // exactly 256
      {0, 2, 257, 2, "previous"},  // one more
  };
  for (const Case& c : cases) {
    select(c.fromX, c.fromLine, c.toX, c.toLine);
    const std::string expected = c.pattern != nullptr ? c.pattern : std::string(256, 'x');
    EXPECT_EQ(expected, search.choosePattern(&text()).cstring()) << c.fromLine << ":" << c.toX;
  }
  text().unselectAll();
  EXPECT_EQ(std::string("previous"), search.choosePattern(&text()).cstring());
}

TEST_F(VornViewerDialogsTest, OkStaysDisabledWhileThePatternIsEmptyAndConfirmsTheTypedSearch)
{
  bool okAtStart = true;
  bool okAfterTyping = false;
  actor->play({[&](GDialogPanel& dlg) {
                 okAtStart = dlg.isComponentEnabled("DLG_OK");
                 dlg.setComponentValue("SearchPattern", GString("cat"), true);
                 okAfterTyping = dlg.isComponentEnabled("DLG_OK");
                 dlg.setComponentValue("WholeWord", true, true);
               },
               [](GDialogPanel& dlg) { DialogActor::Press(dlg, "DLG_OK"); }});
  viewer->cmdSearch();
  EXPECT_FALSE(actor->timedOut);
  EXPECT_FALSE(okAtStart);
  EXPECT_TRUE(okAfterTyping);
  VornDlgTextSearch& search = viewer->getDlgTextSearch();
  EXPECT_EQ(GString("cat"), search.searchString);
  EXPECT_TRUE(search.wholeWord);
  // Whole word: not inside "concatenate", but the word after it.
  EXPECT_EQ(GTextViewer::Pos(16, 1), text().getSelection().selectionStart);
}

TEST_F(VornViewerDialogsTest, PresetParametersSearchWithoutAnyDialogOrBox)
{
  GTextViewer::SearchParams params;
  params.searchString = "nowhere";
  viewer->getDlgTextSearch().setSearchParams(params);
  viewer->cmdSearch();
  viewer->cmdSearchNext();
  EXPECT_TRUE(toolkit.boxes.empty());
  EXPECT_FALSE(text().isAnySelectedText());
}

TEST_F(VornViewerDialogsTest, GoToLineRefusesANumberOutOfRangeAndStaysOpen)
{
  // Four lines: a number above them is refused with the range, then 3 is
  // taken. The spinner holds what is typed to its limits, so they are
  // widened first: the dialog checks the number itself.
  GString shownFirst;
  vorntest::MessageBoxReader boxes;
  actor->skipMessageBoxes = true;
  actor->play({[&](GDialogPanel& dlg) {
                 shownFirst = dlg.getComponentValue("101");
                 dynamic_cast<GSpinner&>(dlg.getComponentByID("101")).setMaxValue(100);
                 Type(dlg, "9");
                 // Enter, not a click: the entry keeps the focus and the
                 // number as typed.
                 guitest::InjectKey(dlg.getDialogFrame().getHWND(), 0, VK_NEWLINE, 0x1C);
               },
               [&](GDialogPanel& dlg) {
                 Type(dlg, "3");
                 DialogActor::Press(dlg, "DLG_OK");
               }});
  viewer->cmdGotoLineNum();
  EXPECT_FALSE(actor->timedOut);
  EXPECT_EQ(GString("1"), shownFirst);
  ASSERT_EQ(1u, boxes.texts.size());
  EXPECT_EQ(GString("Line number must be 1 - 4."), boxes.texts[0]);
  EXPECT_EQ(2, text().getCurrentLine());

  // Cancel gives the cancel result, which moves nothing.
  actor->play({[](GDialogPanel& dlg) { DialogActor::Press(dlg, "DLG_CANCEL"); }});
  viewer->cmdGotoLineNum();
  EXPECT_EQ(2, text().getCurrentLine());
  VornDlgGotoLine dlg(1, 4, 5, 0);
  actor->play({[](GDialogPanel& d) { DialogActor::Press(d, "DLG_CANCEL"); }});
  EXPECT_EQ(0, dlg.execute(*viewer));
}

}  // namespace
