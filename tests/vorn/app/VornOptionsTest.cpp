// The program-wide options record: every default, the option records' reset
// and the external-program records' copy, undo and command text.

#include <gtest/gtest.h>

#include "vorn/app/VornOptions.h"

namespace {

using ProgOption = VornOptions::ProgOption;

TEST(VornOptionsTest, FontAndLayoutDefaults)
{
  const VornOptions opt;
  struct Font {
    const char* name;
    // Refers to the string inside the record, so the record has to outlive the table.
    const GString& value;
    const char* expected;
  };
  const Font fonts[] = {
      {"header bar", opt.defaultFontHeaderbar, "9.WarpSans"},
      {"title bar", opt.defaultFontTitlebar, "9.WarpSans Bold"},
      {"menu bar", opt.defaultFontMenubar, "9.WarpSans Bold"},
      {"console", opt.defaultFontConMon, "11.System VIO"},
      {"prompt", opt.defaultFontPrompt, "9.WarpSans Bold"},
      {"command line", opt.defaultFontCmdLine, "9.WarpSans"},
  };
  // The name goes into the failure message, since all rows share this one expectation.
  for (const Font& f : fonts)
    EXPECT_EQ(GString(f.expected), f.value) << f.name;

  EXPECT_EQ(500, opt.Panel1RelWidth);
  EXPECT_EQ(360, opt.ConsoleRelHeight);
  EXPECT_FALSE(opt.Start5050);
  EXPECT_FALSE(opt.PanelsFullScreen);
  EXPECT_TRUE(opt.PanelsVisible);
  EXPECT_TRUE(opt.FancyMenuBars);
  EXPECT_TRUE(opt.FancyPopupMenues);
}

TEST(VornOptionsTest, RecordDefaults)
{
  const VornOptions opt;
  struct Flag {
    const char* name;
    // Taken when the table is built; the record is const, so value and field cannot drift apart
    // afterwards.
    bool value;
    bool expected;
  };
  // Among the Save rows only All is on. A new user's settings are thus saved through All, while
  // the single categories stay off until they are chosen.
  const Flag flags[] = {
      {"Confirm.Exit", opt.confirm.Exit, false},
      {"Confirm.DelFile", opt.confirm.DelFile, true},
      {"Confirm.DelFileInSubDirs", opt.confirm.DelFileInSubDirs, true},
      {"Confirm.DelDir", opt.confirm.DelDir, true},
      {"Confirm.DelNonEmptyDir", opt.confirm.DelNonEmptyDir, true},
      {"Confirm.DelHidSysReadOnly", opt.confirm.DelHidSysReadOnly, true},
      {"Confirm.Overwrite", opt.confirm.Overwrite, true},
      {"FileCopy.showStatistics", opt.fileCopy.showStatistics, true},
      {"FileCopy.waitOnFinish", opt.fileCopy.waitOnFinish, false},
      {"FileCopy.preallocSpace", opt.fileCopy.preallocSpace, true},
      {"FileDel.defaultDeleteToTrashCan", opt.fileDel.defaultDeleteToTrashCan, false},
      {"FileDel.useDelKey", opt.fileDel.useDelKey, false},
      {"FileDel.showDirsProgressOnly", opt.fileDel.showDirsProgressOnly, false},
      {"ConVarious.defaultCloseConOnExit", opt.conVarious.defaultCloseConOnExit, false},
      {"ConVarious.startConFullScreen", opt.conVarious.startConFullScreen, false},
      {"ConVarious.startDosFullScreen", opt.conVarious.startDosFullScreen, false},
      {"VfsZip.sysLaunch", opt.vfsZip.sysLaunch, true},
      {"Save.All", opt.saveOnExit.All, true},
      {"Save.CurDir", opt.saveOnExit.CurDir, false},
      {"Save.StoredDirs", opt.saveOnExit.StoredDirs, false},
      {"Save.DirHistory", opt.saveOnExit.DirHistory, false},
      {"Save.CmdHistory", opt.saveOnExit.CmdHistory, false},
      {"Save.DirCache", opt.saveOnExit.DirCache, false},
      {"Save.CurSelectedFileItem", opt.saveOnExit.CurSelectedFileItem, false},
      {"Save.VisibilityStates", opt.saveOnExit.VisibilityStates, false},
      {"Save.PanelModesAndSortOptions", opt.saveOnExit.PanelModesAndSortOptions, false},
      {"Save.MainWinPos", opt.saveOnExit.MainWinPos, false},
      {"Save.Colors", opt.saveOnExit.Colors, false},
      {"Save.Fonts", opt.saveOnExit.Fonts, false},
      {"Save.AllOther", opt.saveOnExit.AllOther, false},
      {"Filter.operateOnFiles", opt.commonFileFilter.operateOnFiles, true},
      {"Filter.operateOnDirectories", opt.commonFileFilter.operateOnDirectories, true},
      {"Filter.useInclFilterStr", opt.commonFileFilter.useInclFilterStr, false},
      {"Filter.useExclFilterStr", opt.commonFileFilter.useExclFilterStr, false},
      {"CompareDirs.tagUnmatchedFiles", opt.tagUnmatchedFiles, true},
      {"CompareDirs.compareFileContent", opt.compareFileContent, false},
  };
  for (const Flag& f : flags)
    EXPECT_EQ(f.expected, f.value) << f.name;

  EXPECT_EQ(64, opt.fileCopy.maxBuffSize);
  EXPECT_EQ(GString("#"), opt.various.tagHiddenFilesStr);
  EXPECT_EQ(0, opt.various.addToItemHeight);
  EXPECT_EQ(0, opt.various.addToItemWidth);
  // The four attributes share one default, so they are checked in one loop against the named
  // constant and not against a number.
  const int attrs[] = {opt.commonFileFilter.archive, opt.commonFileFilter.readOnly, opt.commonFileFilter.hidden,
                       opt.commonFileFilter.system};
  for (int a : attrs)
    EXPECT_EQ(VornDlgFileFilterProperties::ATTR_EITHER, a);
  EXPECT_EQ(GString(""), opt.commonFileFilter.includeFiles);
  EXPECT_EQ(GString(""), opt.commonFileFilter.excludeFiles);
  // For both compare modes the default, 3, is also the highest value that reading from the
  // settings file lets through.
  EXPECT_EQ(3, opt.timeStampCompare);
  EXPECT_EQ(3, opt.fileSizeCompare);
  // Runs to SLOT_COUNT, so a change in the number of slots is covered without an edit here.
  for (int i = 0; i < VornDlgQuickDirList::SLOT_COUNT; i++)
    EXPECT_EQ(GString(""), opt.storedDirs.getDir(i)) << "slot " << i;
  EXPECT_EQ(0, opt.fileAssoc.items.getCount());
  // The table begins empty but with room already allocated: the count is 0 while the allocated
  // size is INITIAL_ROOM.
  EXPECT_EQ(VornFileAssocTable::INITIAL_ROOM, opt.fileAssoc.items.getAllocatedSize());
}

TEST(VornOptionsTest, SetDefaultsPutsEveryRecordBack)
{
  VornOptions opt;
  // Each field set here leaves its default, in both directions for the flags: Exit goes on,
  // Overwrite goes off. A reset that only cleared flags would fail on Overwrite.
  opt.confirm.Exit = true;
  opt.confirm.Overwrite = false;
  opt.fileCopy.maxBuffSize = 1024;
  opt.fileCopy.preallocSpace = false;
  opt.fileDel.useDelKey = true;
  opt.conVarious.startConFullScreen = true;
  opt.vfsZip.sysLaunch = false;
  opt.various.tagHiddenFilesStr = "*";
  opt.various.addToItemHeight = 4;
  opt.saveOnExit.All = false;
  opt.saveOnExit.Fonts = true;

  // The reset is called through the common base class, so each record's own setDefaults has to be
  // reached by a virtual call. The external-program records are not in this list; they go back
  // through restore().
  VornAbstractOptions* records[] = {&opt.confirm,    &opt.fileCopy, &opt.fileDel, &opt.conVarious,
                                    &opt.vfsVarious, &opt.vfsZip,   &opt.various, &opt.saveOnExit};
  for (VornAbstractOptions* r : records)
    r->setDefaults();

  // The same values as in RecordDefaults. Construction and setDefaults must agree, so a changed
  // default has to be changed in both tests.
  EXPECT_FALSE(opt.confirm.Exit);
  EXPECT_TRUE(opt.confirm.Overwrite);
  EXPECT_EQ(64, opt.fileCopy.maxBuffSize);
  EXPECT_TRUE(opt.fileCopy.preallocSpace);
  EXPECT_FALSE(opt.fileDel.useDelKey);
  EXPECT_FALSE(opt.conVarious.startConFullScreen);
  EXPECT_TRUE(opt.vfsZip.sysLaunch);
  EXPECT_EQ(GString("#"), opt.various.tagHiddenFilesStr);
  EXPECT_EQ(0, opt.various.addToItemHeight);
  EXPECT_TRUE(opt.saveOnExit.All);
  EXPECT_FALSE(opt.saveOnExit.Fonts);
}

TEST(VornOptionsTest, VariousOptionsCopyIsIndependent)
{
  VornOptions::VariousOptions various;
  various.tagHiddenFilesStr = "~";
  various.addToItemHeight = 2;
  // A negative width addition is a legal value and must come through the copy unchanged.
  various.addToItemWidth = -3;
  VornOptions::VariousOptions copy(various);
  EXPECT_EQ(GString("~"), copy.tagHiddenFilesStr);
  EXPECT_EQ(2, copy.addToItemHeight);
  EXPECT_EQ(-3, copy.addToItemWidth);
  // Changed after the copy was made: the original must keep "~", so the two records may not show
  // each other's edits.
  copy.tagHiddenFilesStr = "+";
  EXPECT_EQ(GString("~"), various.tagHiddenFilesStr);
}

TEST(VornOptionsTest, ExternalProgramDefaults)
{
  const VornOptions opt;
  struct Case {
    const char* name;
    // A reference, so the rows look at the records inside the options and not at copies, whose own
    // saved values would be set by copying.
    const ProgOption& prog;
    bool internal;
    bool useExternal;
    const char* params;
    const char* program;
  };
  // The editor's empty program is the user's VISUAL or EDITOR; the finders
  // have none.
  const Case cases[] = {
      {"Editor", opt.editor, false, true, "!p", ""},   {"Viewer", opt.viewer, true, false, "!p", "xdg-open"},
      {"FFind", opt.ffind, false, true, "!h", ""},     {"FDiff", opt.fdiff, false, true, "!l !r", "diff"},
      {"CClean", opt.cclean, false, true, "!h", ""},   {"Undel", opt.undel, true, false, "trash:///", "xdg-open"},
      {"EAs", opt.eas, true, false, "info !p", "gio"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.internal, c.prog.hasInternalVersion) << c.name;
    EXPECT_EQ(c.useExternal, c.prog.UseExternal) << c.name;
    EXPECT_EQ(GString(c.params), c.prog.ProgParams) << c.name;
    EXPECT_EQ(GString("!h"), c.prog.WorkingDir) << c.name;
    // A program without an internal one must be the one that runs.
    EXPECT_TRUE(c.prog.hasInternalVersion || c.prog.UseExternal) << c.name;
    // A bare program name: nothing that only a shell would understand.
    const GString& path = c.prog.ProgPath;
    EXPECT_EQ(GString(c.program), path) << c.name;
    // Lower-case letters and the hyphen of "xdg-open" are all that may occur; a slash, blank,
    // quote or dollar sign fails. An empty path passes, because the loop then has no turn.
    for (int i = 0; i < path.length(); i++) {
      const char ch = path[i];
      EXPECT_TRUE((ch >= 'a' && ch <= 'z') || ch == '-') << c.name << ": " << path.cstring();
    }
  }
}

TEST(VornOptionsTest, ProgramRecordUndoAndCopy)
{
  // The arguments are path, parameters, working directory, internal version and use of the
  // external program. They also form the first undo point: restore() below brings them back
  // although backup() was never called.
  ProgOption prog("tool", "!p", "!h", true, false);
  // All five fields are changed, so a field that restore() forgot would show up in the
  // expectations.
  prog.UseExternal = true;
  prog.hasInternalVersion = false;
  prog.ProgPath = "other";
  prog.ProgParams = "-x";
  prog.WorkingDir = "/tmp";
  prog.restore();
  EXPECT_TRUE(prog.hasInternalVersion);
  EXPECT_FALSE(prog.UseExternal);
  EXPECT_EQ(GString("tool"), prog.ProgPath);
  EXPECT_EQ(GString("!p"), prog.ProgParams);
  EXPECT_EQ(GString("!h"), prog.WorkingDir);

  // A copy takes the current values as its own saved ones.
  prog.ProgPath = "edited";
  // At this moment the saved path of `prog` is still "tool" while its current one is "edited". The
  // copy must restore to "edited", so copying may not carry over the saved values of the source.
  ProgOption copy(prog);
  copy.ProgPath = "changed";
  copy.restore();
  EXPECT_EQ(GString("edited"), copy.ProgPath);

  // Differs from `prog` in every field. If assignment left the old saved values in place,
  // restore() would bring back "a", "b" and the two original flags.
  ProgOption assigned("a", "b", "c", false, true);
  assigned = prog;
  assigned.UseExternal = true;
  assigned.ProgParams = "zzz";
  // Undoes only the two edits made after the assignment: UseExternal returns to false and the
  // parameters from "zzz" to "!p".
  assigned.restore();
  EXPECT_FALSE(assigned.UseExternal);
  EXPECT_TRUE(assigned.hasInternalVersion);
  EXPECT_EQ(GString("edited"), assigned.ProgPath);
  EXPECT_EQ(GString("!p"), assigned.ProgParams);

  // An explicit backup moves the undo point.
  prog.backup();
  prog.ProgPath = "later";
  prog.restore();
  EXPECT_EQ(GString("edited"), prog.ProgPath);
}

TEST(VornOptionsTest, CommandQuotesPathsWithWhiteSpace)
{
  struct Case {
    const char* path;
    const char* params;
    const char* expected;
  };
  // Only the path is quoted, and a tab counts as white space just as a blank does. The parameters
  // keep their own blanks without quotes, and their "!" marks are not replaced at this stage. One
  // blank always follows the path, so empty parameters give "xdg-open " with a blank at the end.
  const Case cases[] = {
      {"diff", "!l !r", "diff !l !r"},
      {"/opt/my tools/cmp", "!l !r", "\"/opt/my tools/cmp\" !l !r"},
      {"/opt/tab\there", "!p", "\"/opt/tab\there\" !p"},
      {"xdg-open", "", "xdg-open "},
      {"/opt/a b", "", "\"/opt/a b\" "},
  };
  for (const Case& c : cases) {
    // Only path and parameters vary; the working directory and the two flags do not appear in the
    // expected text.
    const ProgOption prog(c.path, c.params, "!h", false, true);
    EXPECT_EQ(GString(c.expected), prog.getCommand()) << c.path;
  }
}

TEST(VornOptionsTest, ExecuteFlags)
{
  // The four results are built from three bits: 0x10 is in all of them, a true first argument adds
  // 0x01, and a false second argument adds 0x40. So (true, false) gives 0x10 + 0x01 + 0x40 = 0x51.
  EXPECT_EQ(0x11, ProgOption::GetExecuteFlags(true, true));
  EXPECT_EQ(0x51, ProgOption::GetExecuteFlags(true, false));
  EXPECT_EQ(0x10, ProgOption::GetExecuteFlags(false, true));
  EXPECT_EQ(0x50, ProgOption::GetExecuteFlags(false, false));
}

TEST(VornOptionsTest, StoredDirectorySlots)
{
  VornDlgQuickDirList dirs;
  EXPECT_TRUE(dirs.setDir(0, "/home"));
  EXPECT_TRUE(dirs.setDir(9, "/srv"));
  // The nearest index on each side of 0 to 9, and one far beyond. Writing there is refused with
  // false and reading answers an empty string, so callers need no range check of their own to get
  // a defined result.
  const int outside[] = {-1, 10, 100};
  for (int i : outside) {
    EXPECT_FALSE(dirs.setDir(i, "/x")) << i;
    EXPECT_EQ(GString(""), dirs.getDir(i)) << i;
  }
  // The refused calls must not have spilled into the first or last slot.
  EXPECT_EQ(GString("/home"), dirs.getDir(0));
  EXPECT_EQ(GString("/srv"), dirs.getDir(9));
  // A copied list has slots of its own, so a copy can be edited without changing the list it came
  // from.
  VornDlgQuickDirList copy(dirs);
  copy.setDir(0, "/tmp");
  EXPECT_EQ(GString("/home"), dirs.getDir(0));
}

}  // namespace
