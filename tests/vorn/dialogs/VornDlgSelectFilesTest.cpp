// The select-files dialog as the panel's group commands run it: what it
// shows, the rule that keeps one switch on, and what OK and Cancel do to the
// tags and to the panel's options.

#include "vorn/dialogs/VornDlgSelectFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "vorn/DialogActor.h"
#include "quor/gui/GTextEntry.h"
#include "quor/util/GSectionBag.h"

namespace {

using vorntest::DialogActor;

// What the dialog showed when it opened.
struct Shown {
  std::string title;
  std::string pattern;
  bool wholePatternSelected = false;
  bool files = false;
  bool dirs = false;
};

// Runs the dialog through the panel's own commands, cmdSelectGroup and cmdUnselectGroup. A script
// is usually look, which notes what the dialog opened with, followed by answer, which edits and
// ends it. The tests then compare the tags and panel->selectOptions with what went in.
class VornDlgSelectFilesTest : public vorntest::PanelDialogTest
{
protected:
  // Filled by look and overwritten at each opening, so the checks have to follow the command they
  // belong to.
  Shown shown;

  // "W:\t" holds "..", the directories "docs" and "src.txt", and the files
  // "a.txt", "b.md" and "c.bin".
  void SetUp() override
  {
    PanelDialogTest::SetUp();
    std::filesystem::create_directories(root / "t/docs");
    // A directory with a file's extension lets "*.txt" match both kinds, so the two switches and
    // not the pattern decide what is tagged.
    std::filesystem::create_directories(root / "t/src.txt");
    // Each file holds its own name, which fixes the sizes: 5 bytes for "a.txt", 4 for "b.md" and 5
    // for "c.bin". The check on sizeTagged counts on this.
    for (const char* name : {"a.txt", "b.md", "c.bin"})
      std::ofstream(root / "t" / name) << name;
    openPanel("W:\\t", 6);
  }

  // The expected texts list the names in name order with files and directories mixed, as in "a.txt
  // b.md c.bin docs src.txt".
  std::string tagged() const { return panelview::TaggedNames(*panel); }

  DialogActor::Step look()
  {
    return [this](GDialogPanel& dlg) {
      shown.title = dlg.getDialogFrame().getText().cstring();
      auto& entry = dynamic_cast<GTextEntry&>(dlg.getComponentByID("101"));
      shown.pattern = entry.getText().cstring();
      // True when the selection runs from the first character to the last, so that typing replaces
      // the old pattern. For "*.md;*.bin" that is 0 to 10.
      shown.wholePatternSelected =
          entry.getSelectionStart() == 0 && entry.getSelectionEnd() == int(shown.pattern.size());
      shown.files = dlg.getComponentBoolValue("103", false);
      shown.dirs = dlg.getComponentBoolValue("104", false);
    };
  }

  // Types the pattern and sets the switches as a user clicks them, the one
  // that ends up on first, then presses the button ("close": the window's
  // close button).
  static DialogActor::Step answer(const char* pattern, bool files, bool dirs, const char* button)
  {
    // The step copies the pointers, not the characters, and runs later when the dialog is open.
    // The texts passed in must still exist then, as string literals do.
    return [=](GDialogPanel& dlg) {
      dlg.setComponentValue("101", GString(pattern), true);
      // With one switch already on, the other can be turned off without the dialog ticking
      // anything by itself.
      if (files) {
        dlg.setComponentValue("103", true, true);
        dlg.setComponentValue("104", dirs, true);
      } else {
        // Asking for both switches off cannot hold: 104 goes off first, and unticking 103 then
        // brings 104 back.
        dlg.setComponentValue("104", dirs, true);
        dlg.setComponentValue("103", false, true);
      }
      // WM_CLOSE is posted, not sent, so the window handles it after this step has returned.
      if (std::string(button) == "close")
        (void)WinPostMsg(dlg.getDialogFrame().getHWND(), WM_CLOSE, 0, 0);
      else
        DialogActor::Press(dlg, button);
    };
  }
};

TEST_F(VornDlgSelectFilesTest, OkTagsExactlyTheMatchingItemsAndNeverTheUpDir)
{
  // The fifth row names ".." outright and the fourth matches everything, yet the up directory
  // stays out of both results. The count is given apart from the names because the panel keeps
  // numTagged as a separate counter.
  struct Case {
    const char* pattern;
    bool files;
    bool dirs;
    const char* tagged;
    int count;
  } cases[] = {
      {"*.txt;*.md", true, false, "a.txt b.md", 2},
      {"*.txt;*.md", false, true, "src.txt", 1},
      {"*.txt;*.md", true, true, "a.txt b.md src.txt", 3},
      {"*", true, true, "a.txt b.md c.bin docs src.txt", 5},
      {"..;.*;*.bin", true, true, "c.bin", 1},
      {"*.none", true, true, "", 0},
  };
  for (const Case& c : cases) {
    VornFilePanelSelectOptions all;
    // Fresh options cover files only, so without this the directories tagged by the previous case
    // would stay tagged and the assertion on numTagged would stop the test.
    all.tagDirs = true;
    (void)panel->unselect(all);
    ASSERT_EQ(0, panel->numTagged);
    actor->play({answer(c.pattern, c.files, c.dirs, "DLG_OK")});
    panel->cmdSelectGroup();
    EXPECT_FALSE(actor->timedOut) << c.pattern;
    EXPECT_EQ(std::string(c.tagged), tagged()) << c.pattern << " " << c.files << c.dirs;
    EXPECT_EQ(c.count, panel->numTagged) << c.pattern;
    // The edited options stay in the panel.
    EXPECT_EQ(GString(c.pattern), panel->selectOptions.pattern);
    EXPECT_EQ(c.files, panel->selectOptions.tagFiles) << c.pattern;
    EXPECT_EQ(c.dirs, panel->selectOptions.tagDirs) << c.pattern;
  }
}

TEST_F(VornDlgSelectFilesTest, TheDialogOpensWithTheOptionsOfTheLastUseUnderTheCommandsTitle)
{
  // look has to come first, as answer changes the very boxes it reads.
  actor->play({look(), answer("*.md;*.bin", false, true, "DLG_OK")});
  panel->cmdSelectGroup();
  EXPECT_EQ("Select Files", shown.title);
  EXPECT_EQ("*", shown.pattern);
  EXPECT_TRUE(shown.wholePatternSelected);
  EXPECT_TRUE(shown.files);
  EXPECT_FALSE(shown.dirs);

  // The next use, to untag, starts with what was edited.
  (void)panel->select(VornFilePanelSelectOptions());
  // Fresh options tag the three files and no directory, which gives the untag command something to
  // take away.
  ASSERT_EQ("a.txt b.md c.bin", tagged());
  actor->play({look(), answer("a.*;b.*", true, false, "DLG_OK")});
  panel->cmdUnselectGroup();
  EXPECT_EQ("Unselect Files", shown.title);
  EXPECT_EQ("*.md;*.bin", shown.pattern);
  EXPECT_TRUE(shown.wholePatternSelected);
  EXPECT_FALSE(shown.files);
  EXPECT_TRUE(shown.dirs);
  // "a.*;b.*" takes two of the three tags away. The tagged size must follow, down to the 5 bytes
  // of "c.bin".
  EXPECT_EQ("c.bin", tagged());
  EXPECT_EQ(1, panel->numTagged);
  EXPECT_EQ(5u, panel->sizeTagged);
}

TEST_F(VornDlgSelectFilesTest, CancelOrClosingChangesNeitherTheTagsNorTheOptions)
{
  panel->tagItem(panel->items.findItem("b.md"), true, false);
  // The last row has both switches off in the panel's options. The dialog then shows files on, but
  // that correction must not reach the options when the dialog is cancelled.
  struct Case {
    bool files;
    bool dirs;
    bool shownFiles;
  } cases[] = {{true, false, true}, {false, true, false}, {true, true, true}, {false, false, true}};
  for (const Case& c : cases) {
    // Set afresh for each case and unlike the "*" that the script types, so an edit that is kept
    // would show.
    panel->selectOptions.pattern = "b.*";
    panel->selectOptions.tagFiles = c.files;
    panel->selectOptions.tagDirs = c.dirs;
    // One flag picks both the command and the way out: selecting ends with Cancel, and unselecting
    // with the window's close button.
    for (bool unselect : {false, true}) {
      actor->play({look(), answer("*", true, true, unselect ? "close" : "DLG_CANCEL")});
      if (unselect)
        panel->cmdUnselectGroup();
      else
        panel->cmdSelectGroup();
      // Both switches off would tag nothing: the dialog opens with files on.
      EXPECT_EQ(c.shownFiles, shown.files) << c.files << c.dirs;
      EXPECT_EQ(c.dirs, shown.dirs) << c.files << c.dirs;
      EXPECT_EQ("b.md", tagged());
      EXPECT_EQ(GString("b.*"), panel->selectOptions.pattern);
      EXPECT_EQ(c.files, panel->selectOptions.tagFiles);
      EXPECT_EQ(c.dirs, panel->selectOptions.tagDirs);
    }
  }
}

TEST_F(VornDlgSelectFilesTest, UntickingTheOnlySwitchThatIsOnTicksTheOther)
{
  panel->selectOptions.tagFiles = false;
  panel->selectOptions.tagDirs = true;
  bool filesAfterDirsOff = false;
  bool dirsAfterFilesOff = false;
  actor->play({[&](GDialogPanel& dlg) {
    // Starts from directories only. Unticking 104 turns 103 on, and unticking 103 turns 104 on
    // again, so the dialog ends where it began and OK stores directories only.
    dlg.setComponentValue("104", false, true);
    filesAfterDirsOff = dlg.getComponentBoolValue("103", false);
    dlg.setComponentValue("103", false, true);
    dirsAfterFilesOff = dlg.getComponentBoolValue("104", false);
    DialogActor::Press(dlg, "DLG_OK");
  }});
  panel->cmdSelectGroup();
  EXPECT_TRUE(filesAfterDirsOff);
  EXPECT_TRUE(dirsAfterFilesOff);
  EXPECT_FALSE(panel->selectOptions.tagFiles);
  EXPECT_TRUE(panel->selectOptions.tagDirs);
}

TEST_F(VornDlgSelectFilesTest, TheEditedSwitchesAreWrittenWithThePanelsSettingsButNotThePattern)
{
  actor->play({answer("*.md", false, true, "DLG_OK")});
  panel->cmdSelectGroup();
  // Creates the file empty, so that the bag opens an existing file with no settings in it.
  std::ofstream(root / "out.ini").flush();
  GSectionBag ini("W:\\out.ini", true);
  // The qualified name calls the model's own version directly, past any override in the panel
  // class.
  panel->VornFilePanelModel::writeProfile(ini, "P.List", true);
  // The default given is the opposite of the expected value, here and in the next check, so a key
  // that was not written fails the test.
  EXPECT_FALSE(ini.getBool("P.List(Tagging)", "TagFiles", true));
  EXPECT_TRUE(ini.getBool("P.List(Tagging)", "TagDirs", false));
  // The fallback text coming back shows that no pattern was stored under this section.
  EXPECT_EQ(GString("<none>"), ini.getString("P.List(Tagging)", "Pattern", "<none>"));
}

}  // namespace
