// The file panel's data model against real directories and archives on a
// mapped drive: reading and filtering, tags across re-reads, sorting,
// walking into and out of directories and archives, and the settings.

#include "vorn/panel/VornFilePanelModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "quor/vfs/ZipBuilder.h"
#include "support/LibraryDrives.h"

namespace {

using Sort = VornFilePanelSortOptions;

// Records what the model asks of its window.
class RecordingHost : public VornFilePanelModel::Host
{
public:
  // One entry for each showError call, so the tests can tell a single report from none or from a
  // repeated one.
  std::vector<std::string> errors;
  std::vector<std::string> started;
  std::vector<std::string> history;
  // Lets a test tell a request that read the directory again from one that changed nothing.
  int reads = 0;

  // Counts the job and then runs the base class's version, so the list is really filled.
  bool runReadJob(VornFilePanelModel& model) override
  {
    reads++;
    return VornFilePanelModel::Host::runReadJob(model);
  }
  void showError(const GString& message) override { errors.push_back(message.cstring()); }
  void addToDirHistory(const GString& dir) override { history.push_back(dir.cstring()); }
  // The answer startProgram gives; false stands for a desktop that has no program for the file.
  bool opens = true;
  // Notes the path and starts nothing, so a test can enter a program without running it.
  bool startProgram(const GString& path) override
  {
    started.push_back(path.cstring());
    return opens;
  }
};

// Sets up models over the mapped drive V:. A test creates its files below root with touch and
// mkdir, then lets panelAt open the same place by its OS/2 path, so each check passes through the
// name mapping. The models get pointers to host and options, which are members here and therefore
// outlive the models made inside a test. One host serves all models of a test, so its errors add
// up across them.
class VornFilePanelModelTest : public support::VfsTestDrive
{
protected:
  RecordingHost host;
  VornOptions options;

  void SetUp() override
  {
    VfsTestDrive::SetUp();
    // With the overall flag off, the flags of the single groups decide what writeProfile stores; a
    // test switches on the ones it needs.
    options.saveOnExit.All = false;
    // Archives are opened, not started, unless a test says otherwise.
    options.vfsZip.sysLaunch = false;
  }

  void touch(const std::string& relative, const std::string& content = "x") { writeFile(relative, content); }
  // Creates missing parents too, so "d/e" also makes "d".
  void mkdir(const std::string& relative) { std::filesystem::create_directories(root / relative); }

  // Keeps the order of the list, so comparing with an expected vector checks the content and the
  // sorting at once.
  static std::vector<std::string> Names(const VornFilePanelModel& model)
  {
    std::vector<std::string> names;
    for (int i = 0; i < model.items.getItemCount(); i++)
      names.push_back(model.items.getItem(i).getFileName().cstring());
    return names;
  }

  // A panel that shows the directory (an OS/2 path on V:).
  std::unique_ptr<VornFilePanelModel> panelAt(const GString& dir)
  {
    auto model = std::make_unique<VornFilePanelModel>(&host, &options);
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
    // return the model. The directory is set on the root file system first, and fillList then
    // reads whatever is current there.
    EXPECT_EQ(0, model->vfsStack.getRootVfs().setCurrentDirectory(dir)) << dir.cstring();
    EXPECT_TRUE(model->fillList(true));
    return model;
  }

  // Replaces the default keys, which group by type and extension, with the name alone. Directories
  // then stand among the files, and an expected order needs just the names.
  static void SortByNameOnly(VornFilePanelModel& model)
  {
    for (int i = 0; i < Sort::KEY_COUNT; i++) {
      model.sortOptions.what[i] = i == 0 ? Sort::SORT_BY_NAME : Sort::SORT_UNSORTED;
      model.sortOptions.how[i] = Sort::SORT_ASCENDING;
    }
    model.sortList(false);
  }
};

TEST_F(VornFilePanelModelTest, UpDirIsListedBelowTheRootOnly)
{
  mkdir("d");
  touch("d/f");
  auto atRoot = panelAt("V:\\");
  for (const std::string& name : Names(*atRoot))
    EXPECT_NE("..", name);
  auto below = panelAt("V:\\d");
  EXPECT_EQ((std::vector<std::string>{"..", "f"}), Names(*below));
  EXPECT_EQ(0, below->curItem);
  // The path of ".." is the directory with the item's name appended; it is not resolved to the
  // parent.
  EXPECT_EQ(GString("V:\\d\\.."), below->getCurItemPath());
}

TEST_F(VornFilePanelModelTest, FilterDecidesWhatIsListed)
{
  mkdir("d/sub.bak");
  // ".profile" is all extension: its name part is empty and sorts first.
  mkdir("d/.hiddendir");
  touch("d/a.txt");
  touch("d/b.doc");
  touch("d/c.bak");
  touch("d/.profile");
  // One filter setting and the names it must leave, in order. The rows share the same files and
  // each gets its own model, so no setting carries over from one row to the next.
  struct Case {
    const char* include;
    const char* exclude;
    bool hideHidden;
    bool showDirs;
    bool showFiles;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"*", "", false, true, true, {"..", ".profile", ".hiddendir", "a.txt", "b.doc", "c.bak", "sub.bak"}},
      {"*", "", true, true, true, {"..", "a.txt", "b.doc", "c.bak", "sub.bak"}},
      // Directories are never filtered by name.
      {"*.txt", "", true, true, true, {"..", "a.txt", "sub.bak"}},
      {"*", "*.bak", true, true, true, {"..", "a.txt", "b.doc", "sub.bak"}},
      {"*.txt;*.doc", "", true, true, true, {"..", "a.txt", "b.doc", "sub.bak"}},
      // ".." stays when directories are hidden.
      {"*", "", true, false, true, {"..", "a.txt", "b.doc", "c.bak"}},
      {"*", "", true, true, false, {"..", "sub.bak"}},
  };
  for (const Case& c : cases) {
    VornFilePanelModel model(&host, &options);
    model.filterOptions.include = c.include;
    model.filterOptions.exclude = c.exclude;
    model.filterOptions.hideHidden = c.hideHidden;
    // Both flags follow the one column of the table, so a row either hides or shows the names with
    // a leading dot.
    model.filterOptions.hideSystem = c.hideHidden;
    model.filterOptions.showDirs = c.showDirs;
    model.filterOptions.showFiles = c.showFiles;
    ASSERT_EQ(0, model.vfsStack.getRootVfs().setCurrentDirectory("V:\\d"));
    ASSERT_TRUE(model.fillList(true));
    // By name alone the directory "sub.bak" comes after "c.bak"; with the default keys it would
    // stand before the files.
    SortByNameOnly(model);
    EXPECT_EQ(c.expected, Names(model)) << c.include << " / " << c.exclude << " hidden " << c.hideHidden;
  }
}

TEST_F(VornFilePanelModelTest, ShowingHiddenFilesClearsBothFlagsAndRereads)
{
  mkdir("d");
  touch("d/.secret");
  touch("d/plain");
  auto model = panelAt("V:\\d");
  model->filterOptions.hideHidden = true;
  // One of the two flags is enough for isShowHiddenFiles to answer false.
  model->filterOptions.hideSystem = false;
  ASSERT_TRUE(model->reRead(-1));
  EXPECT_FALSE(model->isShowHiddenFiles());
  // ".." and "plain"; "d/.secret" makes it three once hidden files are shown.
  EXPECT_EQ(2, model->items.getItemCount());
  // The model has read before this point, so the checks below count from here.
  int reads = host.reads;
  model->setShowHiddenFiles(true);
  EXPECT_FALSE(model->filterOptions.hideHidden);
  EXPECT_FALSE(model->filterOptions.hideSystem);
  EXPECT_EQ(reads + 1, host.reads);
  EXPECT_EQ(3, model->items.getItemCount());
  // Asking for what is already so reads nothing.
  model->setShowHiddenFiles(true);
  EXPECT_EQ(reads + 1, host.reads);
}

TEST_F(VornFilePanelModelTest, TagsSurviveRereadOfTheSameDirectoryOnly)
{
  mkdir("d/e");
  // Five bytes, while the other files have one, so the size total shows which tag was kept.
  touch("d/keep", "12345");
  touch("d/gone");
  touch("d/other");
  auto model = panelAt("V:\\d");
  for (const char* name : {"keep", "gone"}) {
    int index = model->items.findItem(name);
    ASSERT_GE(index, 0);
    model->tagItem(index, true);
  }
  EXPECT_EQ(2, model->numTagged);
  model->selectItem(model->items.findItem("other"));
  // The file disappears behind the model's back. Its tag must leave the totals with it, while the
  // tag of "keep" is carried over by name.
  std::filesystem::remove(root / "d/gone");
  ASSERT_TRUE(model->reRead(-1));
  // The cursor stays on its name.
  EXPECT_EQ(GString("other"), model->getCurItemName());
  EXPECT_EQ(1, model->numTagged);
  EXPECT_EQ(5u, model->sizeTagged);
  EXPECT_TRUE(model->items.getItem(model->items.findItem("keep")).isTagged());
  EXPECT_FALSE(model->items.getItem(model->items.findItem("other")).isTagged());

  // Entering another directory drops the tags, and coming back does not restore them: they belong
  // to the list shown, not to the directory.
  ASSERT_TRUE(model->walkDir("e"));
  EXPECT_EQ(0, model->numTagged);
  ASSERT_TRUE(model->walkDir(".."));
  EXPECT_EQ(0, model->numTagged);
  EXPECT_FALSE(model->items.getItem(model->items.findItem("keep")).isTagged());

  // When the current item is gone, the cursor keeps its place.
  int place = model->items.findItem("keep");
  model->selectItem(place);
  std::filesystem::remove(root / "d/keep");
  ASSERT_TRUE(model->reRead(-1));
  EXPECT_EQ(std::min(place, model->items.getItemCount() - 1), model->curItem);
}

TEST_F(VornFilePanelModelTest, DefaultKeysGroupDirectoriesThenExtensionsThenNames)
{
  mkdir("d/zdir");
  mkdir("d/Adir.x");
  touch("d/b.txt");
  touch("d/A.txt");
  touch("d/c.doc");
  touch("d/noext");
  auto model = panelAt("V:\\d");
  // The defaults: type, extension, name, unsorted.
  EXPECT_EQ((std::vector<std::string>{"..", "Adir.x", "zdir", "noext", "c.doc", "A.txt", "b.txt"}), Names(*model));

  // Name becomes key 1 behind the type; a second toggle reverses it.
  model->sortBy(Sort::SORT_BY_NAME, Sort::SORT_TOGGLE);
  // Key 0 stays, name is put in at 1, and the keys behind it move down one: type, extension, name,
  // unsorted becomes type, name, extension, name. The last key drops out, and the second name key
  // changes nothing, as equal names were already settled at key 1.
  EXPECT_EQ(Sort::SORT_BY_TYPE, model->sortOptions.what[0]);
  EXPECT_EQ(Sort::SORT_BY_NAME, model->sortOptions.what[1]);
  EXPECT_EQ(Sort::SORT_BY_EXTENSION, model->sortOptions.what[2]);
  EXPECT_EQ(Sort::SORT_BY_NAME, model->sortOptions.what[3]);
  // Case does not count in the order: "A.txt", "b.txt", "c.doc".
  EXPECT_EQ((std::vector<std::string>{"..", "Adir.x", "zdir", "A.txt", "b.txt", "c.doc", "noext"}), Names(*model));
  model->sortBy(Sort::SORT_BY_NAME, Sort::SORT_TOGGLE);
  // Just key 1 is reversed. The type key keeps its direction, so the directories stay before the
  // files, and ".." stays on top.
  EXPECT_EQ((std::vector<std::string>{"..", "zdir", "Adir.x", "noext", "c.doc", "b.txt", "A.txt"}), Names(*model));
  // The same key and direction again changes nothing.
  model->sortBy(Sort::SORT_BY_NAME, Sort::SORT_DESCENDING);
  // SORT_TOGGLE would have turned the direction back; an explicit direction may be asked for
  // twice.
  EXPECT_EQ(Sort::SORT_DESCENDING, model->sortOptions.how[1]);
}

TEST_F(VornFilePanelModelTest, EachKeyOrdersAndUnknownKeysCompareEqual)
{
  mkdir("d");
  // All three are files without an extension, so the type and extension keys find them equal, and
  // size and name put them in different orders.
  touch("d/big", std::string(300, 'x'));
  touch("d/small", "x");
  touch("d/mid", std::string(20, 'x'));
  auto model = panelAt("V:\\d");
  // These refer to items in the model's own list, so the direct comparisons come before the sorts
  // that rearrange it.
  const VornFileItem& big = model->items.getItem(model->items.findItem("big"));
  const VornFileItem& small = model->items.getItem(model->items.findItem("small"));
  const VornFileItem& up = model->items.getItem(model->items.findItem(".."));
  Sort options;
  struct Case {
    // Held as a number so that the table can also contain 99, which is no key at all.
    unsigned char what;
    unsigned char how;
    int expected;  // sign of compare(big, small)
  };
  const Case cases[] = {
      {Sort::SORT_BY_SIZE, Sort::SORT_ASCENDING, 1},
      {Sort::SORT_BY_SIZE, Sort::SORT_DESCENDING, -1},
      {Sort::SORT_BY_NAME, Sort::SORT_ASCENDING, -1},
      {Sort::SORT_BY_TYPE, Sort::SORT_ASCENDING, 0},
      {Sort::SORT_BY_EXTENSION, Sort::SORT_ASCENDING, 0},
      {Sort::SORT_NONE, Sort::SORT_ASCENDING, 0},
      {99, Sort::SORT_ASCENDING, 0},
  };
  for (const Case& c : cases) {
    options.what[0] = static_cast<Sort::SORT_WHAT>(c.what);
    options.how[0] = static_cast<Sort::SORT_HOW>(c.how);
    // The last argument picks the key to compare by, here key 0, which was just set.
    int r = VornFileItemContainer::CompareItems_(big, small, options, 0);
    // Reduces the result to -1, 0 or 1, since a comparison promises a sign and not a certain
    // value.
    EXPECT_EQ(c.expected, (r > 0) - (r < 0)) << "key " << int(c.what) << " how " << int(c.how);
    // ".." is first whatever the keys say.
    EXPECT_LT(VornFileItemContainer::CompareItems(up, big, options), 0);
    // ".." is tried on both sides, because a sort relies on the two answers agreeing.
    EXPECT_GT(VornFileItemContainer::CompareItems(small, up, options), 0);
  }
  model->sortBy(Sort::SORT_BY_SIZE, Sort::SORT_ASCENDING);
  EXPECT_EQ((std::vector<std::string>{"..", "small", "mid", "big"}), Names(*model));
  // The files turn round but ".." does not: it is placed before the keys are looked at.
  model->reverseSortOrder();
  EXPECT_EQ((std::vector<std::string>{"..", "big", "mid", "small"}), Names(*model));
}

TEST_F(VornFilePanelModelTest, WalkingUpPutsTheCursorOnTheDirectoryLeft)
{
  mkdir("A/B/C");
  mkdir("A/Other");
  auto model = panelAt("V:\\A\\B");
  // "Other" is in the same parent, so finding the cursor on "B" shows that the name of the
  // directory just left was looked up.
  ASSERT_TRUE(model->walkUpDir());
  EXPECT_EQ(GString("V:\\A"), model->getCurrentSysDirectory(false));
  EXPECT_EQ(GString("B"), model->getCurItemName());
  EXPECT_EQ(GString("V:\\A\\B"), model->previousDir);
  ASSERT_TRUE(model->walkUpDir());
  EXPECT_EQ(GString("A"), model->getCurItemName());
  // At the drive's root there is nowhere to go.
  EXPECT_FALSE(model->walkUpDir());
  EXPECT_EQ(GString("V:\\"), model->getCurrentSysDirectory(true));
  // Being at the root is no failure: walkUpDir returns false there without a message.
  EXPECT_TRUE(host.errors.empty());
}

TEST_F(VornFilePanelModelTest, ActivateDirTakesAbsoluteAndRelativeNamesAndGoesBack)
{
  mkdir("x/y");
  mkdir("z");
  auto model = panelAt("V:\\x");
  // A name without a drive is taken from the directory shown.
  ASSERT_TRUE(model->activateDir("y"));
  EXPECT_EQ(GString("V:\\x\\y"), model->getCurrentSysDirectory(false));
  // Forward slashes are accepted and come back as backslashes.
  ASSERT_TRUE(model->activateDir("V:/z"));
  EXPECT_EQ(GString("V:\\z"), model->getCurrentSysDirectory(false));
  EXPECT_EQ(GString("V:\\x\\y"), model->previousDir);
  // previousDir is "V:\x\y" after the step to "V:\z", so this returns there.
  ASSERT_TRUE(model->activatePreviousDir());
  EXPECT_EQ(GString("V:\\x\\y"), model->getCurrentSysDirectory(false));

  EXPECT_FALSE(model->activateDir("V:\\missing"));
  // One message, and the panel stays where it was: a failed change must not leave it between two
  // directories.
  EXPECT_EQ(1u, host.errors.size());
  EXPECT_EQ(GString("V:\\x\\y"), model->getCurrentSysDirectory(false));

  // A bare drive goes to that drive's current directory.
  ASSERT_TRUE(model->activateDir("C:"));
  // The test does not set the current directory of C:, so just the drive letter is compared.
  EXPECT_EQ('C', model->getCurrentSysDirectory(false)[0]);
  // Each drive keeps its own current directory, so V: comes back at "V:\x\y" and not at its root.
  // The letter's case does not matter.
  ASSERT_TRUE(model->activateDir("v:"));
  EXPECT_EQ(GString("V:\\x\\y"), model->getCurrentSysDirectory(false));
}

TEST_F(VornFilePanelModelTest, VanishedDirectoryFallsBackToTheRootAndSparesTheOtherPanel)
{
  // The directory is removed, or a file takes its name.
  for (bool replaced : {false, true}) {
    SCOPED_TRACE(replaced ? "replaced by a file" : "removed");
    host.errors.clear();
    // Made anew in each round; the previous round ends by removing it.
    mkdir("gone/inner");
    mkdir("stays");
    touch("stays/f");
    auto left = panelAt("V:\\gone\\inner");
    auto right = panelAt("V:\\stays");
    std::filesystem::remove_all(root / "gone");
    if (replaced)
      touch("gone");

    // The re-read succeeds although the directory is gone, because the panel goes to the root and
    // reads that. The user gets one message about it.
    EXPECT_TRUE(left->reRead(-1));
    EXPECT_EQ(1u, host.errors.size());
    EXPECT_EQ(GString("V:\\"), left->getCurrentSysDirectory(true));
    // In the second round the root holds a plain file named "gone", which has to be listed like
    // any other.
    EXPECT_EQ(replaced, left->items.findItem("gone") >= 0);

    // The other panel still shows its directory, and reads it again.
    EXPECT_EQ(GString("V:\\stays"), right->getCurrentSysDirectory(false));
    // Both panels use the same drive, so the left one's fall to the root must not move the right
    // one. The error count below is still 1 because this read adds no message.
    ASSERT_TRUE(right->reRead(-1));
    EXPECT_EQ((std::vector<std::string>{"..", "f"}), Names(*right));
    EXPECT_EQ(1u, host.errors.size());
    std::filesystem::remove_all(root / "gone");
  }
}

TEST_F(VornFilePanelModelTest, UnreadableDirectoryIsReportedWhenEntered)
{
  if (geteuid() == 0)
    GTEST_SKIP() << "permissions do not bind the superuser";
  mkdir("locked");
  // Without any permission the directory still appears in its parent's list, but its own content
  // cannot be read.
  ASSERT_EQ(0, chmod((root / "locked").c_str(), 0));
  auto model = panelAt("V:\\");
  int index = model->items.findItem("locked");
  ASSERT_GE(index, 0);
  model->selectItem(index);
  // The step down fails and the panel stays at the root, with the list it had.
  EXPECT_FALSE(model->walkDownDir());
  EXPECT_EQ(GString("V:\\"), model->getCurrentSysDirectory(true));
  // Gives the owner access again so that the tree can be removed after the test.
  ASSERT_EQ(0, chmod((root / "locked").c_str(), 0700));
}

TEST_F(VornFilePanelModelTest, NamesWithEveryCharacterAreListedSortedAndEntered)
{
  // Every byte Linux allows in a name but '/' and NUL is somewhere here.
  const std::vector<std::string> names = {"with blank", "quote\"s'",        "back\\slash", "co:lon",   "st*r?",
                                          "new\nline",  "bad\xff\xfe utf8", "tab\there",   "<>|&;$()", "tr\xc3\xa4ume",
                                          " lead",      "trail.",           "%s%n"};
  // Each file contains its own native name, so whoever reads it back knows which file was opened.
  for (const std::string& n : names)
    touch("w/" + n, n);
  // The directory's name mixes characters that OS/2 paths treat specially with a byte that is not
  // valid UTF-8, so entering it tests the mapping in a middle part of a path too.
  mkdir("w/dir \\:*\n\xff");
  touch("w/dir \\:*\n\xff/inside");

  auto model = panelAt("V:\\w");
  // The 13 files, the directory and "..".
  EXPECT_EQ(static_cast<int>(names.size()) + 2, model->items.getItemCount());
  SortByNameOnly(*model);
  EXPECT_EQ(GString(".."), model->items.getItem(0).getFileName());
  // Every file is found again by its OS/2 path.
  for (int i = 0; i < model->items.getItemCount(); i++) {
    model->selectItem(i);
    VornFileItem* item = model->getCurItem();
    if (item->isDirectory())
      continue;
    char native[4096];
    // Goes the whole way back from the listed name to the file on disk. A name that was mapped to
    // something ambiguous or cut short would fail here or open nothing known.
    ASSERT_EQ(NO_ERROR, LxToNativePath(model->getCurItemPath().cstring(), native, sizeof native));
    std::string content = ReadNative(native);
    EXPECT_NE(names.end(), std::find(names.begin(), names.end(), content)) << native;
  }
  // The directory is looked for by its kind, because its listed name is not the native one spelled
  // out above.
  int dir = -1;
  for (int i = 0; i < model->items.getItemCount(); i++)
    if (model->items.getItem(i).isDirectory() && !model->items.getItem(i).isUpDir())
      dir = i;
  ASSERT_GE(dir, 0);
  model->selectItem(dir);
  // Kept from the list itself, so the check after walkUpDir compares listed name with listed name.
  GString dirName = model->getCurItemName();
  ASSERT_TRUE(model->enterItem());
  EXPECT_EQ((std::vector<std::string>{"..", "inside"}), Names(*model));
  ASSERT_TRUE(model->walkUpDir());
  EXPECT_EQ(dirName, model->getCurItemName());
}

TEST_F(VornFilePanelModelTest, ArchivesAreEnteredAndLeftLikeDirectories)
{
  std::vector<ziptest::Entry> entries;
  entries.push_back({"top.txt", "hello", 0});
  entries.push_back({"src/", "", 0});
  entries.push_back({"src/main.c", "int main;", 8});
  writeFile("X/a.zip", ziptest::Build(entries));
  auto model = panelAt("V:\\X");
  ASSERT_GE(model->items.findItem("a.zip"), 0);
  model->selectItem(model->items.findItem("a.zip"));
  // Entering the archive puts another file system on top of the root one, so isRootVfsOnly turns
  // false while the directory on V: stays "V:\X".
  ASSERT_TRUE(model->enterItem());
  EXPECT_FALSE(model->vfsStack.isRootVfsOnly());
  // The full path joins the archive's file name and the place inside it, as if the archive were a
  // directory.
  EXPECT_EQ(GString("V:\\X\\a.zip"), model->vfsStack.getFullVirtualPath());
  EXPECT_EQ((std::vector<std::string>{"..", "src", "top.txt"}), Names(*model));

  ASSERT_TRUE(model->walkDir("src"));
  EXPECT_EQ(GString("V:\\X\\a.zip\\src"), model->vfsStack.getFullVirtualPath());
  EXPECT_EQ((std::vector<std::string>{"..", "main.c"}), Names(*model));
  // activateDir does nothing inside an archive.
  EXPECT_TRUE(model->activateDir("V:\\"));
  EXPECT_EQ(GString("V:\\X\\a.zip\\src"), model->vfsStack.getFullVirtualPath());

  ASSERT_TRUE(model->walkUpDir());
  // Inside the archive the cursor goes to the directory just left, as it does on a real drive.
  EXPECT_EQ(GString("src"), model->getCurItemName());
  // From the archive's top directory the step up closes the archive. The panel is back in "V:\X"
  // with the cursor on the archive's file.
  ASSERT_TRUE(model->walkUpDir());
  EXPECT_TRUE(model->vfsStack.isRootVfsOnly());
  EXPECT_EQ(GString("V:\\X"), model->vfsStack.getFullVirtualPath());
  EXPECT_EQ(GString("a.zip"), model->getCurItemName());
}

TEST_F(VornFilePanelModelTest, ArchiveAtTheDriveRootHasOneBackslashInItsPath)
{
  writeFile("r.zip", ziptest::Build({{"d/", "", 0}, {"d/x", "1", 0}}));
  auto model = panelAt("V:\\");
  ASSERT_TRUE(model->walkDir("r.zip"));
  // The root's path already ends in a backslash, unlike "V:\X", so joining with a fixed separator
  // would put two before "r.zip".
  EXPECT_EQ(GString("V:\\r.zip"), model->vfsStack.getFullVirtualPath());
  ASSERT_TRUE(model->walkDir("d"));
  EXPECT_EQ(GString("V:\\r.zip\\d"), model->vfsStack.getFullVirtualPath());
  // The first step up leads from "d" to the top of the archive, the second out of it to the
  // drive's root.
  ASSERT_TRUE(model->walkUpDir());
  ASSERT_TRUE(model->walkUpDir());
  EXPECT_EQ(GString("r.zip"), model->getCurItemName());
  // Back at the drive's root there is nowhere further up.
  EXPECT_FALSE(model->walkUpDir());
}

TEST_F(VornFilePanelModelTest, EnterStartsProgramsAndWithSysLaunchArchives)
{
  writeFile("p/a.zip", ziptest::Build({{"f", "x", 0}}));
  touch("p/run me");
  // The execute permission makes the file a program here; its name has no extension that could
  // tell.
  ASSERT_EQ(0, chmod((root / "p/run me").c_str(), 0755));
  options.vfsZip.sysLaunch = true;
  auto model = panelAt("V:\\p");
  model->selectItem(model->items.findItem("a.zip"));
  EXPECT_TRUE(model->enterItem());
  // With sysLaunch the archive went to startProgram, so no file system was opened for it and the
  // panel has not moved.
  EXPECT_TRUE(model->vfsStack.isRootVfsOnly());
  model->selectItem(model->items.findItem("run me"));
  EXPECT_TRUE(model->getCurItem()->isProgramFile());
  EXPECT_TRUE(model->enterItem());
  // Full paths in the order of the two calls. The blank in "run me" is passed on without quotes.
  EXPECT_EQ((std::vector<std::string>{"V:\\p\\a.zip", "V:\\p\\run me"}), host.started);
}

// Where the desktop has no program for a file, the user is told so rather
// than left with nothing happening.
TEST_F(VornFilePanelModelTest, AFileTheDesktopCannotOpenIsReported)
{
  writeFile("p/a.zip", ziptest::Build({{"f", "x", 0}}));
  options.vfsZip.sysLaunch = true;
  // Makes startProgram answer false, which enterItem has to pass on to its caller.
  host.opens = false;
  auto model = panelAt("V:\\p");
  model->selectItem(model->items.findItem("a.zip"));
  EXPECT_FALSE(model->enterItem());
  // The text itself is the resource script's (its format is checked there).
  ASSERT_EQ(1u, host.errors.size());
  EXPECT_NE(std::string::npos, host.errors[0].find("CantOpenWithDesktop")) << host.errors[0];
}

TEST_F(VornFilePanelModelTest, ArchiveThatCannotBeOpenedLeavesThePanelWhereItWas)
{
  // The name says archive and the content does not, so the failure comes from opening the file and
  // not from finding it.
  touch("q/broken.zip", "this is no archive");
  mkdir("q/dir.zip");
  auto model = panelAt("V:\\q");
  EXPECT_FALSE(model->walkDir("broken.zip"));
  EXPECT_EQ(1u, host.errors.size());
  // The failed archive must not stay on the stack, or later paths and steps up would go through
  // it.
  EXPECT_TRUE(model->vfsStack.isRootVfsOnly());
  EXPECT_EQ(GString("V:\\q"), model->getCurrentSysDirectory(false));
  // A directory with an archive's name is a directory.
  EXPECT_TRUE(model->walkDir("dir.zip"));
  EXPECT_EQ(GString("V:\\q\\dir.zip"), model->getCurrentSysDirectory(false));
}

TEST_F(VornFilePanelModelTest, ActivateDriveFallsBackToTheRootOfAVanishedDirectory)
{
  mkdir("m/n");
  auto model = panelAt("V:\\m\\n");
  // Makes C: the drive shown while V: still remembers "V:\m\n", which the next line removes.
  ASSERT_EQ(0, model->vfsStack.getRootVfs().setCurrentDirectory("C:\\"));
  std::filesystem::remove_all(root / "m");
  // The remembered directory no longer exists, so the drive is entered at its root instead of the
  // change failing.
  ASSERT_TRUE(model->activateDrive('v', false));
  EXPECT_EQ(GString("V:\\"), model->getCurrentSysDirectory(true));
  // previousDir is the place the panel came from, not the directory that was missing.
  EXPECT_EQ(GString("C:\\"), model->previousDir);
}

// ---- Settings ----

class VornFilePanelSettingsTest : public VornFilePanelModelTest
{
protected:
  // Writes the text as an ini file and opens it through its OS/2 path. All calls use the same
  // file, so a later bag replaces the text of an earlier one.
  std::unique_ptr<GSectionBag> bag(const std::string& text)
  {
    writeFile("tmp/vorn.ini", text);
    return std::make_unique<GSectionBag>("V:\\tmp\\vorn.ini", true);
  }
};

TEST_F(VornFilePanelSettingsTest, ReadsCorrectWhatTheFileCannotMean)
{
  mkdir("stored");
  struct Case {
    const char* text;
    // Runs after the profile was read into a fresh model, so fields the text does not name still
    // have their defaults.
    std::function<void(VornFilePanelModel&)> check;
  };
  using View = VornFilePanelViewOptions;
  const Case cases[] = {
      {"[Main.List(View)]\nMode=2\nPrevMode=2\n",
       [](VornFilePanelModel& m) {
         // Both entries name the full view. Were they kept equal, choosing the shown mode again
         // would lead back to itself, so the previous mode becomes brief.
         EXPECT_EQ(View::VIEWMODE_FULL, m.viewOptions.mode);
         EXPECT_EQ(View::VIEWMODE_BRIEF, m.viewOptions.prevMode);
       }},
      // A mode no view knows keeps the one the panel has.
      {"[Main.List(View)]\nMode=9\nPrevMode=-1\nIconType=7\n",
       [](VornFilePanelModel& m) {
         EXPECT_EQ(View::VIEWMODE_BRIEF, m.viewOptions.mode);
         EXPECT_EQ(View::VIEWMODE_WIDE, m.viewOptions.prevMode);
         EXPECT_EQ(View::SHOWICON_INTERNAL, m.viewOptions.iconType);
         // The font belongs to the mode, so a mode outside the known ones would have none to give.
         EXPECT_NE(nullptr, m.getFontNameSizePtr());
       }},
      {"[Main.List(Tagging)]\nTagFiles=0\nTagDirs=0\n",
       [](VornFilePanelModel& m) {
         // With both kinds off no pattern could tag anything, so files are switched on again and
         // directories stay off.
         EXPECT_TRUE(m.selectOptions.tagFiles);
         EXPECT_FALSE(m.selectOptions.tagDirs);
       }},
      {"[Main.List(Startup)]\nStartupInCurDir=1\n[Main.List]\nCurDir=V:\\stored\nPrevDir=V:\\x\n",
       [](VornFilePanelModel& m) {
         // StartupInCurDir keeps the panel in the current directory, which the loop sets to "V:\".
         // The stored previous directory is passed over as well.
         EXPECT_EQ(GString("V:\\"), m.getCurrentSysDirectory(true));
         EXPECT_EQ(GString(""), m.previousDir);
       }},
      {"[Main.List]\nCurDir=V:\\stored\nPrevDir=V:\\x\nSelectedItem=it\n",
       [](VornFilePanelModel& m) {
         EXPECT_EQ(GString("V:\\stored"), m.getCurrentSysDirectory(false));
         EXPECT_EQ(GString("V:\\x"), m.previousDir);
         // The list has not been read yet, so the name waits here until fillList can look for it.
         EXPECT_EQ(GString("it"), m.pendingSelectedItem);
       }},
      // A start directory that is gone leaves the panel where it was.
      {"[Main.List]\nCurDir=V:\\nowhere\n",
       [](VornFilePanelModel& m) { EXPECT_EQ(GString("V:\\"), m.getCurrentSysDirectory(true)); }},
      {"[Main.List(Sorting)]\nWhat0=6\nHow0=1\n",
       [](VornFilePanelModel& m) {
         EXPECT_EQ(Sort::SORT_BY_SIZE, m.sortOptions.what[0]);
         EXPECT_EQ(Sort::SORT_DESCENDING, m.sortOptions.how[0]);
         // Keys the text leaves out keep their defaults; here extension is still key 1.
         EXPECT_EQ(Sort::SORT_BY_EXTENSION, m.sortOptions.what[1]);
       }},
      // A sort key or direction no sort knows keeps the one the panel has;
      // a byte of it would be some other key.
      {"[Main.List(Sorting)]\nWhat0=42\nWhat1=2147483647\nWhat2=-1\nHow0=2\nHow1=-255\n",
       [](VornFilePanelModel& m) {
         EXPECT_EQ(Sort::SORT_BY_TYPE, m.sortOptions.what[0]);
         EXPECT_EQ(Sort::SORT_BY_EXTENSION, m.sortOptions.what[1]);
         EXPECT_EQ(Sort::SORT_BY_NAME, m.sortOptions.what[2]);
         EXPECT_EQ(Sort::SORT_ASCENDING, m.sortOptions.how[0]);
         // A direction of 1 means descending, and -255 cut down to one byte is also 1. The range
         // is therefore checked on the whole number, before it is made smaller.
         EXPECT_EQ(Sort::SORT_ASCENDING, m.sortOptions.how[1]);
       }},
  };
  for (const Case& c : cases) {
    // One of the cases moves to "V:\stored", while others expect to be left at "V:\", so each
    // starts from there.
    ASSERT_EQ(NO_ERROR, GFile::SetCurrentDir("V:\\"));
    VornFilePanelModel model(&host, &options);
    // The temporary bag lives until the end of this statement, so the model must have taken over
    // all it needs by the time check runs.
    model.queryProfile(*bag(c.text), "Main.List");
    SCOPED_TRACE(c.text);
    c.check(model);
  }
}

TEST_F(VornFilePanelSettingsTest, WritesEachGroupByItsCategoryOrWhenForced)
{
  mkdir("here");
  touch("here/sel");
  auto model = panelAt("V:\\here");
  model->selectItem(model->items.findItem("sel"));
  // A colour unlike a likely default, so that finding it in the copy further down means it went
  // through the file.
  model->colorOptions.itemBck = GColor(1, 2, 3);
  model->viewOptions.mode = VornFilePanelViewOptions::VIEWMODE_WIDE;

  // Just these two flags are on, so the unforced write may store the directory and the selected
  // item and no other group.
  options.saveOnExit.CurDir = true;
  options.saveOnExit.CurSelectedFileItem = true;
  auto quiet = bag("");
  model->writeProfile(*quiet, "P.List", false);
  EXPECT_EQ(GString("V:\\here"), quiet->getString("P.List", "CurDir"));
  EXPECT_EQ(GString("sel"), quiet->getString("P.List", "SelectedItem"));
  EXPECT_EQ(GString("<none>"), quiet->getString("P.List(Colors)", "itemBck", "<none>"));
  EXPECT_EQ(GString("<none>"), quiet->getString("P.List(View)", "Mode", "<none>"));

  auto forced = bag("");
  model->writeProfile(*forced, "P.List", true);
  // The forced write stores the view group although its flag is off; 1 is the number of the wide
  // view.
  EXPECT_EQ(GString("1"), forced->getString("P.List(View)", "Mode"));
  EXPECT_EQ(GString("1"), forced->getString("P.List(Filter)", "HideHidden"));

  // What was written forced reads back into an equal panel.
  ASSERT_EQ(NO_ERROR, GFile::SetCurrentDir("V:\\"));
  VornFilePanelModel copy(&host, &options);
  copy.queryProfile(*forced, "P.List");
  EXPECT_EQ(GString("V:\\here"), copy.getCurrentSysDirectory(false));
  EXPECT_EQ(model->colorOptions.itemBck, copy.colorOptions.itemBck);
  EXPECT_EQ(VornFilePanelViewOptions::VIEWMODE_WIDE, copy.viewOptions.mode);
  EXPECT_TRUE(copy.filterOptions == model->filterOptions);
  // The selected item was merely noted by queryProfile; the first fill finds it in the list and
  // puts the cursor on it.
  copy.fillList(true);
  EXPECT_EQ(GString("sel"), copy.getCurItemName());
}

}  // namespace
