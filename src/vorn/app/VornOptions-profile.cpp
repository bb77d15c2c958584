// The program-wide options in the settings file: the save-on-exit flags, the
// external programs and the option groups, each group in a sub-section of
// the main window's section ("MainWin(Confirm)").
//
// Index: the tables; external-program records; defaults; save-on-exit flags;
// reading; writing.

#include "vorn/app/VornOptions.h"

#include "quor/primitives/GVArgs.h"
#include "quor/util/GSectionBag.h"
#include "vorn/app/VornSettingsTable.h"

namespace {

// Plain concatenation: the group names bring their own parentheses.
GString Group(const GString& section, const char* group)
{
  return section + group;
}

// The external-program records in read order. The section of the last one
// is written "Programs.EAs" and read "Programs.Eas"; section names ignore
// case, so both name the same section.
struct ProgRecord {
  // A pointer to member, so that one loop in queryProfile and one in writeProfile can serve all
  // the program fields.
  VornOptions::ProgOption VornOptions::*field;
  const char* readSection;
  const char* writeSection;
};

// A program field without a row here is neither read nor written. These section names are complete
// and do not get the main window's section in front.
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

typedef VornOptions O;

// Each row ties a field to its key in the file and its default. The key is the stored format:
// renaming it makes existing files lose that setting. Nothing in this file applies these two
// defaults; the fields start as true through their initializers in VornOptions, so both places
// should agree.
constexpr VornSetting<O> GlobalRows[] = {
    Flag<&O::FancyMenuBars>("FancyMenuBars", true),
    Flag<&O::FancyPopupMenues>("FancyPopupMenues", true),
};

// All starts on and the single categories off, so a fresh record saves everything through All
// alone.
constexpr VornSetting<O::SaveOptions> SaveRows[] = {
    Flag<&O::SaveOptions::All>("All", true),
    Flag<&O::SaveOptions::CurDir>("CurDir", false),
    Flag<&O::SaveOptions::StoredDirs>("StoredDirs", false),
    Flag<&O::SaveOptions::DirHistory>("DirHistory", false),
    Flag<&O::SaveOptions::CmdHistory>("CmdHistory", false),
    Flag<&O::SaveOptions::DirCache>("DirCache", false),
    Flag<&O::SaveOptions::CurSelectedFileItem>("CurSelectedFileItem", false),
    Flag<&O::SaveOptions::VisibilityStates>("VisibilityStates", false),
    Flag<&O::SaveOptions::PanelModesAndSortOptions>("PanelModesAndSortOptions", false),
    Flag<&O::SaveOptions::MainWinPos>("MainWinPos", false),
    Flag<&O::SaveOptions::Colors>("Colors", false),
    Flag<&O::SaveOptions::Fonts>("Fonts", false),
    Flag<&O::SaveOptions::AllOther>("AllOther", false),
};

// Exit is the one confirmation that starts off, so by default VornExitWorker does not ask its
// general exit question.
constexpr VornSetting<O::ConfirmOptions> ConfirmRows[] = {
    Flag<&O::ConfirmOptions::Exit>("Exit", false),
    Flag<&O::ConfirmOptions::DelFile>("DelFile", true),
    Flag<&O::ConfirmOptions::DelFileInSubDirs>("DelFileInSubDirs", true),
    Flag<&O::ConfirmOptions::DelDir>("DelDir", true),
    Flag<&O::ConfirmOptions::DelNonEmptyDir>("DelNonEmptyDir", true),
    Flag<&O::ConfirmOptions::DelHidSysReadOnly>("DelHidSysReadOnly", true),
    Flag<&O::ConfirmOptions::Overwrite>("Overwrite", true),
};

// The buffer row also carries its default of 64 and the two bounds, which keeps default and range
// in one place.
constexpr VornSetting<O::FileCopyOptions> FileCopyRows[] = {
    Flag<&O::FileCopyOptions::showStatistics>("showStatistics", true),
    Flag<&O::FileCopyOptions::waitOnFinish>("waitOnFinish", false),
    Flag<&O::FileCopyOptions::preallocSpace>("preallocSpace", true),
    Number<&O::FileCopyOptions::maxBuffSize>("maxBuffSize", 64, MinBuffSize, MaxBuffSize),
};

constexpr VornSetting<O::FileDelOptions> FileDelRows[] = {
    Flag<&O::FileDelOptions::defaultDeleteToTrashCan>("defaultDeleteToTrashCan", false),
    Flag<&O::FileDelOptions::useDelKey>("useDelKey", false),
    Flag<&O::FileDelOptions::showDirsProgressOnly>("showDirsProgressOnly", false),
};

constexpr VornSetting<O::ConVariousOptions> ConVariousRows[] = {
    Flag<&O::ConVariousOptions::defaultCloseConOnExit>("defaultCloseConOnExit", false),
    Flag<&O::ConVariousOptions::startConFullScreen>("startConFullScreen", false),
    Flag<&O::ConVariousOptions::startDosFullScreen>("startDosFullScreen", false),
};

constexpr VornSetting<O::VfsZipOptions> VfsZipRows[] = {
    Flag<&O::VfsZipOptions::sysLaunch>("sysLaunch", true),
};

// The item sizes are bounded where the panels use them.
constexpr VornSetting<O::VariousOptions> VariousRows[] = {
    Text<&O::VariousOptions::tagHiddenFilesStr>("tagHiddenFilesStr", "#"),
    Number<&O::VariousOptions::addToItemHeight>("addToItemHeight", 0),
    Number<&O::VariousOptions::addToItemWidth>("addToItemWidth", 0),
};

typedef VornDlgFileFilterProperties F;
// The four attribute rows hold a choice between ATTR_CLEAR and ATTR_EITHER instead of a flag, and
// start at ATTR_EITHER. The keys with blanks are spelled as they stand in the file.
constexpr VornSetting<F> FileFilterRows[] = {
    Flag<&F::operateOnFiles>("Operate on files", true),
    Flag<&F::operateOnDirectories>("Operate on directories", true),
    Number<&F::archive>("Archive", F::ATTR_EITHER, F::ATTR_CLEAR, F::ATTR_EITHER),
    Number<&F::readOnly>("Read Only", F::ATTR_EITHER, F::ATTR_CLEAR, F::ATTR_EITHER),
    Number<&F::hidden>("Hidden", F::ATTR_EITHER, F::ATTR_CLEAR, F::ATTR_EITHER),
    Number<&F::system>("System", F::ATTR_EITHER, F::ATTR_CLEAR, F::ATTR_EITHER),
    Flag<&F::useInclFilterStr>("useInclFilterStr", false),
    Flag<&F::useExclFilterStr>("useExclFilterStr", false),
    Text<&F::includeFiles>("Include Files", ""),
    Text<&F::excludeFiles>("Exclude Files", ""),
};

// These fields sit directly in VornOptions, so the table is typed on O and has no setDefaults of
// its own. The defaults repeat the initializers in the class. The range 0 to 3 also fits the
// unsigned char fields.
constexpr VornSetting<O> CompareDirsRows[] = {
    Number<&O::timeStampCompare>("Time Stamp Compare", 3, 0, 3),
    Number<&O::fileSizeCompare>("File Size Compare", 3, 0, 3),
    Flag<&O::tagUnmatchedFiles>("Tag Unmatched Files", true),
    Flag<&O::compareFileContent>("Compare File Content", false),
};

// The groups that the category "AllOther" saves, each with the sub-section
// of the main window's section it is kept in.
template <class Visit>
void ForEachOtherGroup(VornOptions& o, Visit visit)
{
  // Reading and writing both come through this list, so a group cannot be read from one section
  // and written to another. Each call passes a different table and record type, so visit has to be
  // a generic callable.
  visit(ConfirmRows, "(Confirm)", o.confirm);
  visit(FileCopyRows, "(FileCopyMv)", o.fileCopy);
  visit(FileDelRows, "(FileDel)", o.fileDel);
  visit(ConVariousRows, "(ConVarious)", o.conVarious);
  visit(VfsZipRows, "(VfsZip)", o.vfsZip);
  visit(VariousRows, "(Various)", o.various);
  visit(FileFilterRows, "(CommonFileFilter)", o.commonFileFilter);
  // The whole options object is the record here, since this group has no nested one.
  visit(CompareDirsRows, "(CompareDirs)", o);
}

}  // namespace

// 1. External-program records ------------------------------------------------

void VornOptions::ProgOption::queryProfile(const GSectionBag& ini, const GString& section)
{
  // The current value is passed as the fallback, which is how a missing key keeps the field.
  // hasInternalVersion is not stored; it stays as the constructor set it.
  UseExternal = ini.getBool(section, "UseExternal", UseExternal);
  ProgPath = ini.getString(section, "ProgPath", ProgPath);
  ProgParams = ini.getString(section, "ProgParams", ProgParams);
  WorkingDir = ini.getString(section, "WorkingDir", WorkingDir);
}

// doWrite goes down to each put call, so the caller needs no branch of its own.
void VornOptions::ProgOption::writeProfile(GSectionBag& ini, const GString& section, bool doWrite) const
{
  ini.putBool(section, "UseExternal", UseExternal, doWrite);
  ini.putString(section, "ProgPath", ProgPath, doWrite);
  ini.putString(section, "ProgParams", ProgParams, doWrite);
  ini.putString(section, "WorkingDir", WorkingDir, doWrite);
}

// 2. Defaults ------------------------------------------------------------------

void VornOptions::SaveOptions::setDefaults()
{
  // The constructor calls this too, so a new record has All true and the other twelve flags false,
  // whatever the initializers in the class say.
  SetDefaultSettings(SaveRows, *this);
}

void VornOptions::ConfirmOptions::setDefaults()
{
  // Overrides the false initializers: a new record has every confirmation on except Exit.
  SetDefaultSettings(ConfirmRows, *this);
}

void VornOptions::FileCopyOptions::setDefaults()
{
  // Sets maxBuffSize to 64; the 0 in the class lies outside the allowed range and is replaced
  // before the constructor ends.
  SetDefaultSettings(FileCopyRows, *this);
}

void VornOptions::FileDelOptions::setDefaults()
{
  SetDefaultSettings(FileDelRows, *this);
}

void VornOptions::ConVariousOptions::setDefaults()
{
  SetDefaultSettings(ConVariousRows, *this);
}

void VornOptions::VfsZipOptions::setDefaults()
{
  // Turns sysLaunch on, although its initializer in the class is false.
  SetDefaultSettings(VfsZipRows, *this);
}

void VornOptions::VariousOptions::setDefaults()
{
  // Restores "#" as the hidden-file tag and 0 for both item size additions.
  SetDefaultSettings(VariousRows, *this);
}

// 3. Save-on-exit flags --------------------------------------------------------

void VornOptions::querySaveOnExit(const GSectionBag& ini, const GString& section)
{
  // Kept apart from queryProfile, which does not load these flags. They must be read before
  // writeProfile runs, because that method decides by them what to save.
  ReadSettings(SaveRows, ini, Group(section, "(SaveSettingsOnExit)"), saveOnExit);
}

void VornOptions::writeSaveOnExit(GSectionBag& ini, const GString& section) const
{
  // The fixed true writes the flags even when every category is off; otherwise switching saving
  // off could not itself be saved.
  WriteSettings(SaveRows, ini, Group(section, "(SaveSettingsOnExit)"), saveOnExit, true);
}

// 4. Reading -------------------------------------------------------------------

void VornOptions::queryProfile(GSectionBag& ini, const GString& section)
{
  ReadSettings(GlobalRows, ini, Group(section, "(Global)"), *this);
  // The program sections ignore the section argument; only the groups are placed under it.
  for (const ProgRecord& r : ProgRecords)
    (this->*r.field).queryProfile(ini, r.readSection);
  fileAssoc.queryProfile(ini, section);
  // The generic lambda is instantiated once for each table and record type. The record comes in as
  // a mutable reference, so the values land directly in this object.
  ForEachOtherGroup(*this, [&](const auto& rows, const char* group, auto& record) {
    ReadSettings(rows, ini, Group(section, group), record);
  });

  storedDirs.queryProfile(ini, Group(section, "(StoredDirs)"));
}

// 5. Writing -------------------------------------------------------------------

void VornOptions::writeProfile(GSectionBag& ini, const GString& section, bool force)
{
  const SaveOptions& s = saveOnExit;
  // This group follows VisibilityStates and not AllOther. With force false, VisibilityStates true
  // and AllOther false, it is written while the programs and the other groups are not.
  WriteSettings(GlobalRows, ini, Group(section, "(Global)"), *this, force || s.VisibilityStates);

  // The flag All is not tested in this method; the caller has to turn it into force. With fresh
  // defaults, where only All is true, a call with force false leaves every condition here false.
  bool doWrite = force || s.AllOther;
  for (const ProgRecord& r : ProgRecords)
    (this->*r.field).writeProfile(ini, r.writeSection, doWrite);
  // The table's writeProfile has no doWrite parameter, so the condition stands at the call.
  if (doWrite)
    fileAssoc.writeProfile(ini, section);
  ForEachOtherGroup(*this, [&](const auto& rows, const char* group, const auto& record) {
    WriteSettings(rows, ini, Group(section, group), record, doWrite);
  });

  // The stored directories have a category of their own, so they can be saved while AllOther is
  // off, and the other way round.
  storedDirs.writeProfile(ini, Group(section, "(StoredDirs)"), force || s.StoredDirs);
}
