// The directory cache of a drive: its file, the pick list for a typed part
// of a name, the scan it offers when nothing matches, and when it writes.

#include "vorn/panel/VornDirCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "quor/gui/GListBox.h"
#include "vorn/DialogActor.h"
#include "vorn/VornFixture.h"
#include "vorn/dialogs/VornDlgDirCache.h"
#include "vorn/panel/VornFilePanel.h"

namespace fs = std::filesystem;

namespace {

using vorntest::DialogActor;

// Checks a drive's directory cache, from its text file through the pick dialog and the scan to a
// panel's change of directory. The tests either build a cache directly on a directory or ask the
// program for drive 23's, which reads the same file because SetUp points the program at cacheDir.
// Dialogs are answered by steps queued on the actor beforehand, message boxes by the answer set in
// toolkit, so both must be in place before the call that opens them.
class VornDirCacheTest : public vorntest::VornDriveFixture
{
protected:
  fs::path cacheDir;
  fs::path cacheFile;
  std::unique_ptr<DialogActor> actor;
  int dialogsSeen = 0;

  void SetUp() override
  {
    VornDriveFixture::SetUp();
    cacheDir = fs::path(dir.path()) / "cache" / "tarvo";
    cacheFile = cacheDir / "vorn_dc.{w}";
    start();
    // Set before a test first asks the program for a cache, so that the drive's file is looked for
    // below the test's own directory.
    vorn->dirCacheDirectory = cacheDir.c_str();
    actor = std::make_unique<DialogActor>();
  }

  void TearDown() override
  {
    // The actor goes before the base fixture takes down the program, the reverse of the order in
    // SetUp.
    actor.reset();
    VornDriveFixture::TearDown();
  }

  // Call it before the cache is built or first asked for, as the tests never tell a cache to read
  // its file again. Binary mode keeps the line ends exactly as given.
  void writeCache(const std::string& text)
  {
    fs::create_directories(cacheDir);
    std::ofstream(cacheFile, std::ios::binary) << text;
  }

  // A file that can't be opened gives an empty string, the same as an empty file.
  std::string cacheText() const
  {
    std::ifstream in(cacheFile, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Looks at the list, then presses the button on the entry.
  DialogActor::Step pick(std::vector<std::string>& shown, int& selected, int entry, const char* button)
  {
    // The step runs later, while the dialog is open, and holds references: shown and selected must
    // outlive the play. Entries are appended to shown, so a second use needs it cleared first.
    return [&shown, &selected, entry, button, this](GDialogPanel& dlg) {
      dialogsSeen++;
      auto& list = dynamic_cast<GListBox&>(dlg.getComponentByID("101"));
      for (int i = 0; i < list.getItemCount(); i++)
        shown.push_back(list.getItemText(i).cstring());
      // Read before the step moves the selection, so it is the entry the dialog itself had chosen.
      selected = list.getSelectedIndex();
      list.setSelectedIndex(entry);
      if (std::string(button) == "dblclick")
        (void)dlg.sendDialogMessage(GDialogMessageHandler::GM_LISTBOX_DBLCLICK, GString("101"));
      else
        DialogActor::Press(dlg, button);
    };
  }
};

TEST_F(VornDirCacheTest, TheFileIsPerDriveOneLineAnEntryAndAMissingOneIsEmpty)
{
  VornDirCache none(23, cacheDir.c_str());
  EXPECT_TRUE(none.getDirs().empty());
  EXPECT_EQ((cacheDir / "vorn_dc.{w}").string(), std::string(none.filePath.cstring()));
  // Drives count from 1, so 1 gives {a} and 23 gives {w}.
  EXPECT_EQ((cacheDir / "vorn_dc.{a}").string(), std::string(VornDirCache(1, cacheDir.c_str()).filePath.cstring()));

  // The blank line stays as an empty entry, and the last line counts without a newline: four
  // entries in all.
  writeCache("W:\\one\n\nW:\\two three\nW:\\last");
  VornDirCache read(23, cacheDir.c_str());
  EXPECT_EQ((std::vector<GString>{"W:\\one", "", "W:\\two three", "W:\\last"}), read.getDirs());
  EXPECT_FALSE(read.isChanged());
}

TEST_F(VornDirCacheTest, APartialNameListsEveryMatchInItsCaseAndOneMatchGoesStraightThere)
{
  writeCache("W:\\WORK\\PROJECTS\nW:\\OLD\\Proj2\nW:\\misc\n");
  VornDirCache& cache = *vorn->getDirCache(23);
  std::vector<std::string> shown;
  int selected = -1;
  GString dir;
  actor->play({pick(shown, selected, 1, "DLG_OK")});
  // The blanks around the name and its case don't matter: "proj" is found in PROJECTS and Proj2
  // but not in misc. Entry 1, the second, is the one picked.
  EXPECT_TRUE(cache.pickFromList(" proj ", dir));
  EXPECT_EQ((std::vector<std::string>{"W:\\WORK\\PROJECTS", "W:\\OLD\\Proj2"}), shown);
  EXPECT_EQ(0, selected);
  EXPECT_EQ(GString("W:\\OLD\\Proj2"), dir);

  // One match: no dialog shows.
  actor->stop();
  EXPECT_TRUE(cache.pickFromList("projects", dir));
  EXPECT_EQ(GString("W:\\WORK\\PROJECTS"), dir);
  EXPECT_EQ(1, dialogsSeen);

  // Cancel picks nothing; a double-click is OK.
  actor->play({pick(shown, selected, 0, "DLG_CANCEL")});
  // All three entries contain "W:", so the dialog opens. Cancelling also empties dir, which still
  // held the previous match.
  EXPECT_FALSE(cache.pickFromList("W:", dir));
  EXPECT_TRUE(dir.isEmpty());
  shown.clear();
  actor->play({pick(shown, selected, 2, "dblclick")});
  // An empty name matches every entry, so entry 2 is W:\misc.
  EXPECT_TRUE(cache.pickFromList("", dir));
  EXPECT_EQ(3u, shown.size());
  EXPECT_EQ(GString("W:\\misc"), dir);
  EXPECT_TRUE(toolkit.boxes.empty());
}

TEST_F(VornDirCacheTest, NoMatchOffersAScanThatListsTheDriveAndSaysWhenStillNothingMatches)
{
  fs::create_directories(root / "src/deep/er");
  fs::create_directories(root / "docs");
  std::ofstream(root / "docs/file.txt") << "x";
  VornDirCache& cache = *vorn->getDirCache(23);
  GString dir;

  toolkit.answer = GProgram::MB_ANSWER_NO;
  // No cache file exists yet, so nothing can match. Declining the scan leaves it that way: one
  // box, no file.
  EXPECT_FALSE(cache.pickFromList("nowhere", dir));
  ASSERT_EQ(1u, toolkit.boxes.size());
  EXPECT_EQ(GString(GStringl("%TxtDirCache_NoMatchAskScanNow", GVArgs("nowhere").add('W'))), toolkit.boxes[0].message);
  EXPECT_FALSE(fs::exists(cacheFile));

  toolkit.answer = GProgram::MB_ANSWER_YES;
  toolkit.boxes.clear();
  EXPECT_FALSE(cache.pickFromList("nowhere", dir));
  // The first box is the question again, the second reports that the scan went well but found no
  // match.
  ASSERT_EQ(2u, toolkit.boxes.size());
  EXPECT_EQ(GString(GStringl("%TxtDirCache_ScannedOkNotFound", GVArgs('W').add("nowhere"))), toolkit.boxes[1].message);
  // Directories only, the whole drive, written at once.
  // In the walk's order: each directory before what is below it.
  std::vector<std::string> lines;
  std::istringstream text(cacheText());
  for (std::string line; std::getline(text, line);)
    lines.push_back(line);
  const std::vector<std::string> parentFirst{"W:\\src", "W:\\src\\deep", "W:\\src\\deep\\er"};
  // The three lines must be adjacent and in this order. Where docs comes among them is left open,
  // so the full list is compared only after sorting.
  auto src = std::search(lines.begin(), lines.end(), parentFirst.begin(), parentFirst.end());
  EXPECT_NE(lines.end(), src) << cacheText();
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ((std::vector<std::string>{"W:\\docs", "W:\\src", "W:\\src\\deep", "W:\\src\\deep\\er"}), lines);
  EXPECT_EQ('\n', cacheText().back());
  EXPECT_FALSE(cache.isChanged());

  // A later pick finds what the scan found, without asking.
  toolkit.boxes.clear();
  // The part may span a backslash: "deep\e" occurs in W:\src\deep\er but not in W:\src\deep, which
  // leaves one match and no dialog.
  EXPECT_TRUE(cache.pickFromList("DEEP\\E", dir));
  EXPECT_EQ(GString("W:\\src\\deep\\er"), dir);
  EXPECT_TRUE(toolkit.boxes.empty());
}

TEST_F(VornDirCacheTest, ARelativeNameThePanelCannotEnterGoesToTheOneCachedMatch)
{
  fs::create_directories(root / "work/projects");
  fs::create_directories(root / "old/proj2");
  // The second entry names a directory that is never created, for the walk that has to fail.
  writeCache("W:\\work\\projects\nW:\\gone\\elsewhere\n");
  EXPECT_EQ(0, runToEnd());
  VornFilePanel& panel = *vorn->leftPanel;
  ASSERT_TRUE(panel.activateDir("W:\\old"));
  // A name of the directory itself wins over the cache.
  ASSERT_TRUE(panel.walkDir("proj2"));
  EXPECT_EQ(GString("W:\\old\\proj2"), panel.getCurrentSysDirectory(false));
  ASSERT_TRUE(panel.walkDir("PROJECTS"));
  // W:\old\proj2 has no such subdirectory, so the name is looked up in the cache, where one entry
  // matches whatever the case.
  EXPECT_EQ(GString("W:\\work\\projects"), panel.getCurrentSysDirectory(false));
  // A cached directory that went away is the panel's to report.
  EXPECT_FALSE(panel.walkDir("elsewhere"));
  // The failed walk leaves the panel where it was.
  EXPECT_EQ(GString("W:\\work\\projects"), panel.getCurrentSysDirectory(false));
}

TEST_F(VornDirCacheTest, ACacheThatWasNeverScannedIsNotRewrittenBySaving)
{
  // There is no newline at the end, while a scan's file ends with one, so a rewrite would show in
  // the text as well as in the time.
  writeCache("W:\\kept");
  (void)vorn->getDirCache(23);
  const auto written = fs::last_write_time(cacheFile);
  EXPECT_EQ(0, runToEnd());
  EXPECT_TRUE(vorn->writeProfile(true, false, nullptr));
  EXPECT_EQ(written, fs::last_write_time(cacheFile));
  EXPECT_EQ("W:\\kept", cacheText());
  // Valid drives are 1 to 26; the numbers just outside give no cache.
  EXPECT_EQ(nullptr, vorn->getDirCache(0));
  EXPECT_EQ(nullptr, vorn->getDirCache(27));
}

TEST_F(VornDirCacheTest, AnUnwritableCacheIsSkippedAndStaysChanged)
{
  fs::create_directories(root / "x");
  // A regular file in the place of a parent directory makes it impossible to create the cache's
  // directory below it.
  std::ofstream(dir / "blocker") << "a file where the directory should be";
  VornDirCache cache(23, (fs::path(dir.path()) / "blocker" / "tarvo").c_str());
  // The scan succeeds and its list is usable although the file couldn't be written; only the
  // changed mark tells that the result isn't stored.
  EXPECT_TRUE(cache.reScan());
  EXPECT_EQ(std::vector<GString>{"W:\\x"}, cache.getDirs());
  EXPECT_TRUE(cache.isChanged());
}

}  // namespace
