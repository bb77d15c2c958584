// The program-wide options in the settings file: the save-on-exit flags, the
// external programs and the option groups, each group in a sub-section of
// the main window's section ("MainWin(Confirm)").
//
// Index: external-program records; save-on-exit flags; reading; writing.

#include "vorn/app/VornOptions.h"

#include "quor/primitives/GVArgs.h"
#include "quor/util/GSectionBag.h"

namespace {

GString Group(const GString& section, const char* group)
{
  return section + group;
}

// The external-program records in read order. The section of the last one
// is written "Programs.EAs" and read "Programs.Eas"; section names ignore
// case, so both name the same section.
struct ProgRecord {
  VornOptions::ProgOption VornOptions::*field;
  const char* readSection;
  const char* writeSection;
};

const ProgRecord ProgRecords[] = {
    {&VornOptions::editor, "Programs.Editor", "Programs.Editor"},
    {&VornOptions::viewer, "Programs.Viewer", "Programs.Viewer"},
    {&VornOptions::ffind, "Programs.FFind", "Programs.FFind"},
    {&VornOptions::fdiff, "Programs.FDiff", "Programs.FDiff"},
    {&VornOptions::cclean, "Programs.CClean", "Programs.CClean"},
    {&VornOptions::undel, "Programs.Undel", "Programs.Undel"},
    {&VornOptions::eas, "Programs.Eas", "Programs.EAs"},
};

// The copy buffer is 1 to 1024 kilobytes; a value outside would make the
// copy job allocate nothing or far too much.
constexpr int MinBuffSize = 1;
constexpr int MaxBuffSize = 1024;

}  // namespace

// 1. External-program records ------------------------------------------------

void VornOptions::ProgOption::queryProfile(const GSectionBag& ini, const GString& section)
{
  UseExternal = ini.getBool(section, "UseExternal", UseExternal);
  ProgPath = ini.getString(section, "ProgPath", ProgPath);
  ProgParams = ini.getString(section, "ProgParams", ProgParams);
  WorkingDir = ini.getString(section, "WorkingDir", WorkingDir);
}

void VornOptions::ProgOption::writeProfile(GSectionBag& ini, const GString& section, bool doWrite) const
{
  ini.putBool(section, "UseExternal", UseExternal, doWrite);
  ini.putString(section, "ProgPath", ProgPath, doWrite);
  ini.putString(section, "ProgParams", ProgParams, doWrite);
  ini.putString(section, "WorkingDir", WorkingDir, doWrite);
}

// 2. Save-on-exit flags --------------------------------------------------------

void VornOptions::querySaveOnExit(const GSectionBag& ini, const GString& section)
{
  GString sect = Group(section, "(SaveSettingsOnExit)");
  SaveOptions& s = saveOnExit;
  s.All = ini.getBool(sect, "All", s.All);
  s.CurDir = ini.getBool(sect, "CurDir", s.CurDir);
  s.StoredDirs = ini.getBool(sect, "StoredDirs", s.StoredDirs);
  s.DirHistory = ini.getBool(sect, "DirHistory", s.DirHistory);
  s.CmdHistory = ini.getBool(sect, "CmdHistory", s.CmdHistory);
  s.DirCache = ini.getBool(sect, "DirCache", s.DirCache);
  s.CurSelectedFileItem = ini.getBool(sect, "CurSelectedFileItem", s.CurSelectedFileItem);
  s.VisibilityStates = ini.getBool(sect, "VisibilityStates", s.VisibilityStates);
  s.PanelModesAndSortOptions = ini.getBool(sect, "PanelModesAndSortOptions", s.PanelModesAndSortOptions);
  s.MainWinPos = ini.getBool(sect, "MainWinPos", s.MainWinPos);
  s.Colors = ini.getBool(sect, "Colors", s.Colors);
  s.Fonts = ini.getBool(sect, "Fonts", s.Fonts);
  s.AllOther = ini.getBool(sect, "AllOther", s.AllOther);
}

void VornOptions::writeSaveOnExit(GSectionBag& ini, const GString& section) const
{
  GString sect = Group(section, "(SaveSettingsOnExit)");
  const SaveOptions& s = saveOnExit;
  ini.putBool(sect, "All", s.All);
  ini.putBool(sect, "CurDir", s.CurDir);
  ini.putBool(sect, "StoredDirs", s.StoredDirs);
  ini.putBool(sect, "DirHistory", s.DirHistory);
  ini.putBool(sect, "CmdHistory", s.CmdHistory);
  ini.putBool(sect, "DirCache", s.DirCache);
  ini.putBool(sect, "CurSelectedFileItem", s.CurSelectedFileItem);
  ini.putBool(sect, "VisibilityStates", s.VisibilityStates);
  ini.putBool(sect, "PanelModesAndSortOptions", s.PanelModesAndSortOptions);
  ini.putBool(sect, "MainWinPos", s.MainWinPos);
  ini.putBool(sect, "Colors", s.Colors);
  ini.putBool(sect, "Fonts", s.Fonts);
  ini.putBool(sect, "AllOther", s.AllOther);
}

// 3. Reading -------------------------------------------------------------------

void VornOptions::queryProfile(GSectionBag& ini, const GString& section)
{
  GString sect = Group(section, "(Global)");
  FancyMenuBars = ini.getBool(sect, "FancyMenuBars", FancyMenuBars);
  FancyPopupMenues = ini.getBool(sect, "FancyPopupMenues", FancyPopupMenues);

  for (const ProgRecord& r : ProgRecords)
    (this->*r.field).queryProfile(ini, r.readSection);
  fileAssoc.queryProfile(ini, section);

  sect = Group(section, "(Confirm)");
  confirm.Exit = ini.getBool(sect, "Exit", confirm.Exit);
  confirm.DelFile = ini.getBool(sect, "DelFile", confirm.DelFile);
  confirm.DelFileInSubDirs = ini.getBool(sect, "DelFileInSubDirs", confirm.DelFileInSubDirs);
  confirm.DelDir = ini.getBool(sect, "DelDir", confirm.DelDir);
  confirm.DelNonEmptyDir = ini.getBool(sect, "DelNonEmptyDir", confirm.DelNonEmptyDir);
  confirm.DelHidSysReadOnly = ini.getBool(sect, "DelHidSysReadOnly", confirm.DelHidSysReadOnly);
  confirm.Overwrite = ini.getBool(sect, "Overwrite", confirm.Overwrite);

  sect = Group(section, "(FileCopyMv)");
  fileCopy.showStatistics = ini.getBool(sect, "showStatistics", fileCopy.showStatistics);
  fileCopy.waitOnFinish = ini.getBool(sect, "waitOnFinish", fileCopy.waitOnFinish);
  fileCopy.preallocSpace = ini.getBool(sect, "preallocSpace", fileCopy.preallocSpace);
  fileCopy.maxBuffSize = ini.getInt(sect, "maxBuffSize", MinBuffSize, MaxBuffSize, fileCopy.maxBuffSize);

  sect = Group(section, "(FileDel)");
  fileDel.defaultDeleteToTrashCan = ini.getBool(sect, "defaultDeleteToTrashCan", fileDel.defaultDeleteToTrashCan);
  fileDel.useDelKey = ini.getBool(sect, "useDelKey", fileDel.useDelKey);
  fileDel.showDirsProgressOnly = ini.getBool(sect, "showDirsProgressOnly", fileDel.showDirsProgressOnly);

  sect = Group(section, "(ConVarious)");
  conVarious.defaultCloseConOnExit = ini.getBool(sect, "defaultCloseConOnExit", conVarious.defaultCloseConOnExit);
  conVarious.startConFullScreen = ini.getBool(sect, "startConFullScreen", conVarious.startConFullScreen);
  conVarious.startDosFullScreen = ini.getBool(sect, "startDosFullScreen", conVarious.startDosFullScreen);

  sect = Group(section, "(VfsZip)");
  vfsZip.sysLaunch = ini.getBool(sect, "sysLaunch", vfsZip.sysLaunch);

  sect = Group(section, "(Various)");
  various.tagHiddenFilesStr = ini.getString(sect, "tagHiddenFilesStr", various.tagHiddenFilesStr);
  various.addToItemHeight = ini.getInt(sect, "addToItemHeight", various.addToItemHeight);
  various.addToItemWidth = ini.getInt(sect, "addToItemWidth", various.addToItemWidth);

  sect = Group(section, "(CommonFileFilter)");
  VornDlgFileFilterProperties& f = commonFileFilter;
  f.operateOnFiles = ini.getBool(sect, "Operate on files", f.operateOnFiles);
  f.operateOnDirectories = ini.getBool(sect, "Operate on directories", f.operateOnDirectories);
  f.archive = ini.getInt(sect, "Archive", 0, 2, f.archive);
  f.readOnly = ini.getInt(sect, "Read Only", 0, 2, f.readOnly);
  f.hidden = ini.getInt(sect, "Hidden", 0, 2, f.hidden);
  f.system = ini.getInt(sect, "System", 0, 2, f.system);
  f.useInclFilterStr = ini.getBool(sect, "useInclFilterStr", f.useInclFilterStr);
  f.useExclFilterStr = ini.getBool(sect, "useExclFilterStr", f.useExclFilterStr);
  f.includeFiles = ini.getString(sect, "Include Files", f.includeFiles);
  f.excludeFiles = ini.getString(sect, "Exclude Files", f.excludeFiles);

  sect = Group(section, "(CompareDirs)");
  timeStampCompare = static_cast<unsigned char>(ini.getInt(sect, "Time Stamp Compare", 0, 3, timeStampCompare));
  fileSizeCompare = static_cast<unsigned char>(ini.getInt(sect, "File Size Compare", 0, 3, fileSizeCompare));
  tagUnmatchedFiles = ini.getBool(sect, "Tag Unmatched Files", tagUnmatchedFiles);
  compareFileContent = ini.getBool(sect, "Compare File Content", compareFileContent);

  sect = Group(section, "(StoredDirs)");
  for (int i = 0; i < VornDlgQuickDirList::SLOT_COUNT; i++)
    storedDirs.setDir(i, ini.getString(sect, GString("%02d", GVArgs(i + 1)), GString::Empty));
}

// 4. Writing -------------------------------------------------------------------

void VornOptions::writeProfile(GSectionBag& ini, const GString& section, bool force)
{
  const SaveOptions& s = saveOnExit;
  GString sect = Group(section, "(Global)");
  bool doWrite = force || s.VisibilityStates;
  ini.putBool(sect, "FancyMenuBars", FancyMenuBars, doWrite);
  ini.putBool(sect, "FancyPopupMenues", FancyPopupMenues, doWrite);

  doWrite = force || s.AllOther;
  for (const ProgRecord& r : ProgRecords)
    (this->*r.field).writeProfile(ini, r.writeSection, doWrite);
  if (doWrite)
    fileAssoc.writeProfile(ini, section);

  sect = Group(section, "(Confirm)");
  ini.putBool(sect, "Exit", confirm.Exit, doWrite);
  ini.putBool(sect, "DelFile", confirm.DelFile, doWrite);
  ini.putBool(sect, "DelFileInSubDirs", confirm.DelFileInSubDirs, doWrite);
  ini.putBool(sect, "DelDir", confirm.DelDir, doWrite);
  ini.putBool(sect, "DelNonEmptyDir", confirm.DelNonEmptyDir, doWrite);
  ini.putBool(sect, "DelHidSysReadOnly", confirm.DelHidSysReadOnly, doWrite);
  ini.putBool(sect, "Overwrite", confirm.Overwrite, doWrite);

  sect = Group(section, "(FileCopyMv)");
  ini.putBool(sect, "showStatistics", fileCopy.showStatistics, doWrite);
  ini.putBool(sect, "waitOnFinish", fileCopy.waitOnFinish, doWrite);
  ini.putBool(sect, "preallocSpace", fileCopy.preallocSpace, doWrite);
  ini.putInt(sect, "maxBuffSize", fileCopy.maxBuffSize, doWrite);

  sect = Group(section, "(FileDel)");
  ini.putBool(sect, "defaultDeleteToTrashCan", fileDel.defaultDeleteToTrashCan, doWrite);
  ini.putBool(sect, "useDelKey", fileDel.useDelKey, doWrite);
  ini.putBool(sect, "showDirsProgressOnly", fileDel.showDirsProgressOnly, doWrite);

  sect = Group(section, "(ConVarious)");
  ini.putBool(sect, "defaultCloseConOnExit", conVarious.defaultCloseConOnExit, doWrite);
  ini.putBool(sect, "startConFullScreen", conVarious.startConFullScreen, doWrite);
  ini.putBool(sect, "startDosFullScreen", conVarious.startDosFullScreen, doWrite);

  sect = Group(section, "(VfsZip)");
  ini.putBool(sect, "sysLaunch", vfsZip.sysLaunch, doWrite);

  sect = Group(section, "(Various)");
  ini.putString(sect, "tagHiddenFilesStr", various.tagHiddenFilesStr, doWrite);
  ini.putInt(sect, "addToItemHeight", various.addToItemHeight, doWrite);
  ini.putInt(sect, "addToItemWidth", various.addToItemWidth, doWrite);

  sect = Group(section, "(CommonFileFilter)");
  const VornDlgFileFilterProperties& f = commonFileFilter;
  ini.putBool(sect, "Operate on files", f.operateOnFiles, doWrite);
  ini.putBool(sect, "Operate on directories", f.operateOnDirectories, doWrite);
  ini.putInt(sect, "Archive", f.archive, doWrite);
  ini.putInt(sect, "Read Only", f.readOnly, doWrite);
  ini.putInt(sect, "Hidden", f.hidden, doWrite);
  ini.putInt(sect, "System", f.system, doWrite);
  ini.putBool(sect, "useInclFilterStr", f.useInclFilterStr, doWrite);
  ini.putBool(sect, "useExclFilterStr", f.useExclFilterStr, doWrite);
  ini.putString(sect, "Include Files", f.includeFiles, doWrite);
  ini.putString(sect, "Exclude Files", f.excludeFiles, doWrite);

  sect = Group(section, "(CompareDirs)");
  ini.putInt(sect, "Time Stamp Compare", timeStampCompare, doWrite);
  ini.putInt(sect, "File Size Compare", fileSizeCompare, doWrite);
  ini.putBool(sect, "Tag Unmatched Files", tagUnmatchedFiles, doWrite);
  ini.putBool(sect, "Compare File Content", compareFileContent, doWrite);

  sect = Group(section, "(StoredDirs)");
  doWrite = force || s.StoredDirs;
  for (int i = 0; i < VornDlgQuickDirList::SLOT_COUNT; i++)
    ini.putString(sect, GString("%02d", GVArgs(i + 1)), storedDirs.getDir(i), doWrite);
}
