// The make-directory command on a panel over a private drive W:: the levels
// it makes, its errors, the empty archive, and its dialog with the name
// and choice each panel remembers.

#include "vorn/fileops/VornMakeDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "quor/gui/GDialogFrame.h"
#include "vorn/DialogActor.h"
#include "vorn/ScriptedVfs.h"
#include "vorn/panel/VornFilePanel.h"

namespace fs = std::filesystem;

namespace {

// The command with the name typed in advance and its errors recorded.
class TypedMakeDir : public VornMakeDir
{
public:
  // Kept in the order they were shown, so a test can check how many messages came as well as their
  // text.
  std::vector<std::string> errors;
  bool dialogShown = false;

  TypedMakeDir(const char* name, bool zip)
  {
    // The real dialog is replaced below, so the entries it would have supplied are put in the
    // fields beforehand.
    dirName = name;
    createZipFile = zip;
  }
  // Returning true stands for OK and leaves both fields as the constructor set them.
  bool runDialog(GWindow&) override
  {
    dialogShown = true;
    return true;
  }
  void showError(const GString& message) override { errors.push_back(message.cstring()); }
};

class VornMakeDirTest : public vorntest::PanelDialogTest
{
protected:
  void SetUp() override
  {
    PanelDialogTest::SetUp();
    // The directory and the file are made before open(), so the panel finds them when it reads
    // W:\d.
    fs::create_directories(root / "d");
    std::ofstream(root / "d/existing.zip") << "z";
    open();
  }

  void open()
  {
    panel = std::make_unique<panelview::RecordingPanel>(*main, &options);
    // A failed ASSERT leaves only this helper, but since SetUp calls it, GoogleTest then skips the
    // test body.
    ASSERT_TRUE(panel->activateDir("W:\\d"));
  }

  std::string current() { return panel->getCurItemName().cstring(); }
};

TEST_F(VornMakeDirTest, EveryLevelIsMadeAndOnlyAWholeNameMovesTheCursor)
{
  const struct {
    const char* name;
    std::vector<const char*> made;
    bool cursorOnIt;
  } cases[] = {
      {"new", {"new"}, true},
      {"a\\b\\c", {"a", "a/b", "a/b/c"}, false},
      {"x/y", {"x", "x/y"}, false},
      {"\\\\p//q\\", {"p", "p/q"}, false},
  };
  for (const auto& c : cases) {
    // Read anew for each case, because the cursor carries over: after "new" was made it is still
    // current when a\b\c is tried.
    const std::string before = current();
    TypedMakeDir cmd(c.name, false);
    cmd.makeDirectory(*panel);
    // The streamed text is evaluated only if the check fails, which is when errors[0] exists.
    EXPECT_TRUE(cmd.errors.empty()) << c.name << ": " << cmd.errors[0];
    for (const char* level : c.made)
      EXPECT_TRUE(fs::is_directory(root / "d" / level)) << c.name << " " << level;
    EXPECT_EQ(c.cursorOnIt ? std::string(c.name) : before, current()) << c.name;
  }
}

TEST_F(VornMakeDirTest, FailuresAreShownAndMakeNothingFurther)
{
  // With d/a already there the first level of a\b fails, so b must not be tried, and the message
  // gives the whole name as typed.
  fs::create_directories(root / "d/a");
  {
    TypedMakeDir cmd("a\\b", false);
    cmd.makeDirectory(*panel);
    ASSERT_EQ(1u, cmd.errors.size());
    EXPECT_EQ(0u, cmd.errors[0].find("Could not make the directory")) << cmd.errors[0];
    EXPECT_NE(std::string::npos, cmd.errors[0].find("a\\b")) << cmd.errors[0];
    EXPECT_FALSE(fs::exists(root / "d/a/b"));
  }
  {
    TypedMakeDir cmd("existing.zip", true);
    cmd.makeDirectory(*panel);
    ASSERT_EQ(1u, cmd.errors.size());
    std::ifstream in(root / "d/existing.zip");
    // The first byte is still the 'z' from SetUp, so the archive choice did not overwrite the
    // file.
    EXPECT_EQ('z', in.get());
  }
  {
    // Inside an archive nothing is asked.
    panel->vfsStack.push(new ScriptedVfs, true);
    TypedMakeDir cmd("in", false);
    cmd.makeDirectory(*panel);
    EXPECT_FALSE(cmd.dialogShown);
    ASSERT_EQ(1u, cmd.errors.size());
    EXPECT_NE(std::string::npos, cmd.errors[0].find("archive"));
    // Back on the drive itself, as the last block needs the panel's own directory again.
    panel->vfsStack.pop();
  }
  {
    // The panel's directory went away: the panel is reread, nothing made.
    fs::remove_all(root / "d");
    TypedMakeDir cmd("late", false);
    cmd.makeDirectory(*panel);
    EXPECT_FALSE(fs::exists(root / "d"));
    EXPECT_NE(GString("W:\\d"), panel->getCurrentSysDirectory(false));
  }
}

TEST_F(VornMakeDirTest, TheEmptyArchiveIsExactlyTheEndRecord)
{
  TypedMakeDir cmd("empty.zip", true);
  cmd.makeDirectory(*panel);
  ASSERT_TRUE(cmd.errors.empty()) << cmd.errors[0];
  std::ifstream in(root / "d/empty.zip", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The lengths are given explicitly because of the zero bytes: 4 of signature and 18 zeros make
  // the 22 bytes of a ZIP end record without a comment.
  EXPECT_EQ(std::string("PK\x05\x06", 4) + std::string(18, '\0'), bytes);
  EXPECT_EQ("empty.zip", current());
}

TEST_F(VornMakeDirTest, TheDialogWaitsForANameAndEachPanelRemembersItsOwn)
{
  bool openAfterEmptyOk = false;
  // Each function handles one step of the same dialog. The second can only run its checks if OK
  // with an empty name left the dialog open.
  actor->play({[](GDialogPanel& dlg) {
                 dlg.setComponentValue("101", GString::Empty, true);
                 vorntest::DialogActor::Press(dlg, "DLG_OK");
               },
               [&](GDialogPanel& dlg) {
                 openAfterEmptyOk = dlg.getDialogFrame().isExecuting();
                 dlg.setComponentValue("101", GString("first"), true);
                 dlg.setComponentValue("103", true, true);
                 vorntest::DialogActor::Press(dlg, "DLG_OK");
               }});
  panel->cmdMakeDir();
  EXPECT_FALSE(actor->timedOut);
  EXPECT_TRUE(openAfterEmptyOk);
  EXPECT_TRUE(fs::is_regular_file(root / "d/first"));

  std::string shownName;
  bool shownZip = false;
  // Notes what the dialog shows and cancels, so looking makes nothing. It serves both panels.
  auto look = [&](GDialogPanel& dlg) {
    shownName = dlg.getComponentValue("101").cstring();
    shownZip = dlg.getComponentBoolValue("103", false);
    vorntest::DialogActor::Press(dlg, "DLG_CANCEL");
  };
  actor->play({look});
  panel->cmdMakeDir();
  EXPECT_EQ("first", shownName);
  EXPECT_TRUE(shownZip);

  // Shares the window and the options with the first panel, so an empty name here shows that the
  // memory belongs to the panel.
  panelview::RecordingPanel other(*main, &options);
  ASSERT_TRUE(other.activateDir("W:\\d"));
  actor->play({look});
  other.cmdMakeDir();
  EXPECT_EQ("", shownName);
  EXPECT_FALSE(shownZip);
}

}  // namespace
