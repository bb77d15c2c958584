// Index: launches and macros - running a record - the commands.

#include "vorn/viewer/VornViewCommands.h"

#include <memory>

#include "os2.h"
#include "quor/GProgram.h"
#include "quor/gui/GWindow.h"
#include "quor/primitives/GStringl.h"
#include "quor/sys/GSystem.h"
#include "quor/util/GEnvironment.h"
#include "quor/util/GProcessLauncher.h"
#include "quor/vfs/GFile.h"
#include "vorn/app/Vorn.h"
#include "vorn/dialogs/VornDlgEAEditor.h"
#include "vorn/panel/VornFileItem.h"
#include "vorn/panel/VornFilePanel.h"
#include "vorn/panel/VornVfsFilePreparator.h"
#include "vorn/viewer/VornInternalViewer.h"

namespace {

// 1. Launches and macros --------------------------------------------------------

std::vector<std::unique_ptr<GProcessLauncher>>& Launchers()
{
  // Allocated once and not deleted, so no launcher is destroyed by static cleanup at exit while
  // its program may still run.
  static auto* launchers = new std::vector<std::unique_ptr<GProcessLauncher>>();
  return *launchers;
}

// Drops the launchers whose programs have ended. Only Start and GetRunningLaunchCount call it, so
// a finished one stays in the list until the next of these calls.
void CollectFinished()
{
  auto& all = Launchers();
  for (size_t i = 0; i < all.size();) {
    // The index moves on only past a launcher that is kept. After erasing number 0 the former
    // number 1 stands there and is looked at next.
    if (!all[i]->isRunning())
      all.erase(all.begin() + static_cast<long>(i));
    else
      i++;
  }
}

GString NativePath(const GString& os2Path)
{
  if (os2Path.isEmpty())
    return GString::Empty;
  char buffer[CCHMAXPATH * 4] = "";
  // A path that cannot be converted is passed on as it came, rather than lost.
  if (LxToNativePath(os2Path.cstring(), buffer, sizeof(buffer)) != NO_ERROR)
    return os2Path;
  return GString(buffer);
}

// The item's real file: its prepared copy, else its path on a local drive;
// empty inside an archive without a copy.
GString ItemPath(VornFilePanel* panel)
{
  if (panel == nullptr)
    return GString::Empty;
  VornFileItem* item = panel->getCurItem();
  if (item == nullptr)
    return GString::Empty;
  // The prepared copy goes first even on a local drive, so a launched program gets the file that
  // was made ready for it.
  if (GVfs::File* prepared = item->getPreparedFile())
    return NativePath(prepared->physicalPath);
  if (!panel->vfsStack.isRootVfsOnly())
    return GString::Empty;
  return NativePath(panel->getCurItemPath());
}

// The words of a text as the user typed them: blanks separate, double
// quotes group, a backslash before a quote makes it part of the word.
std::vector<GString> SplitWords(const GString& text)
{
  std::vector<GString> words;
  GString word;
  // Kept apart from the word's length so that an empty pair of quotes still gives a word: -t "a b"
  // "" yields three, the last one empty.
  bool inWord = false;
  bool quoted = false;
  for (int i = 0, n = text.length(); i < n; i++) {
    const char c = text[i];
    // A backslash counts as itself anywhere else, so C:\dir\file stays whole. A folder written in
    // quotes must not end in one, since the closing quote would then become part of the word.
    if (c == '\\' && i + 1 < n && text[i + 1] == '"') {
      word += '"';
      inWord = true;
      i++;
    } else if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (inWord)
        words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  // The last word has no blank after it to end it. An unclosed quote runs to the end of the text
  // and gives its word here too.
  if (inWord)
    words.push_back(word);
  return words;
}

// Through the program, as the main window's other errors.
void ShowError(GWindow& /*owner*/, const GString& text)
{
  (void)GProgram::GetProgram().showMessageBox(text, GProgram::MB_TYPE_ERROR);
}

VornFilePanel* CurrentPanel()
{
  return Vorn::GetVorn().curPanel;
}

}  // namespace

const char* VornViewCommands::OptionPageOf(const Vorn& vorn, const VornOptions::ProgOption& record)
{
  const VornOptions& o = vorn.options;
  // Records are told apart by address, not by content. A copy of a record matches none of these
  // and gets the editor's page, so callers must pass the one inside the options.
  if (&record == &o.viewer)
    return "%cmdProgOptionsViewer";
  if (&record == &o.ffind)
    return "%cmdProgOptionsFileFinder";
  if (&record == &o.cclean)
    return "%cmdProgOptionsFileDupFinder";
  if (&record == &o.fdiff)
    return "%cmdProgOptionsFileDiff";
  if (&record == &o.undel)
    return "%cmdProgOptionsUndeleter";
  if (&record == &o.eas)
    return "%cmdProgOptionsEABrowser";
  return "%cmdProgOptionsEditor";
}

std::vector<GString> VornViewCommands::ExpandParameters(const GString& params, const MacroValues& values)
{
  std::vector<GString> out;
  // The text is split before the macros are replaced, so a path with blanks stays one argument: -r
  // !p with /tmp/my file.txt gives -r and /tmp/my file.txt.
  for (const GString& word : SplitWords(params)) {
    GString expanded;
    for (int i = 0, n = word.length(); i < n; i++) {
      const char c = word[i];
      // At the last character there is no letter to follow, so a closing "!" is kept as it is.
      const char m = i + 1 < n ? word[i + 1] : '\0';
      const GString* value = nullptr;
      if (c == '!') {
        switch (m) {
        case 'p':
        case 'P':
          value = &values.current;
          break;
        case 'l':
        case 'L':
          value = &values.left;
          break;
        case 'r':
        case 'R':
          value = &values.right;
          break;
        case 'd':
        case 'D':
          value = &values.directory;
          break;
        default:
          break;
        }
      }
      // The pointer is tested, not the text: a macro whose value is empty still vanishes from the
      // word, and a word of nothing else becomes an empty argument. An unknown letter keeps its
      // "!", so !!p gives "!" and then the path. Inserted values are not searched for macros
      // again.
      if (value != nullptr) {
        expanded += *value;
        i++;
      } else {
        expanded += c;
      }
    }
    out.push_back(expanded);
  }
  return out;
}

VornViewCommands::MacroValues VornViewCommands::CurrentMacroValues(Vorn& vorn)
{
  MacroValues v;
  // Each value may come out empty, as ItemPath accepts a missing panel and a panel without an
  // item.
  v.current = ItemPath(vorn.curPanel);
  v.left = ItemPath(vorn.leftPanel);
  v.right = ItemPath(vorn.rightPanel);
  if (vorn.curPanel != nullptr)
    v.directory = NativePath(vorn.curPanel->getCurrentSysDirectory(false));
  return v;
}

// 2. Running a record ------------------------------------------------------------

bool VornViewCommands::MakeLaunch(const VornOptions::ProgOption& record, bool isEditor, const MacroValues& values,
                                  Launch& launch)
{
  // Clears what an earlier use left, so that a false result leaves no half-filled launch.
  launch = Launch();
  std::vector<GString> programWords;
  GString program = record.ProgPath;
  program.trim();
  if (program.isEmpty() && isEditor) {
    GEnvironment& env = GProgram::GetProgram().getEnvironment();
    const GString visual = env.getEnvironmentVar("VISUAL", "");
    const GString editor = env.getEnvironmentVar("EDITOR", "");
    // Testing the words rather than the text makes a variable of blanks count as unset. It may
    // hold arguments as well: "myeditor -w" gives the program myeditor and the argument -w.
    if (!SplitWords(visual).empty()) {
      // A window of its own or the desktop's: the program starts as it is.
      programWords = SplitWords(visual);
      launch.newSession = false;
    } else if (!SplitWords(editor).empty()) {
      programWords = SplitWords(editor);
      // EDITOR by custom names a terminal program, so it gets a session of its own that closes
      // with it.
      launch.newSession = true;
      launch.closeOnExit = true;
    } else {
      // The last resort leaves the choice of program to the desktop's own file association.
      programWords.push_back("xdg-open");
      launch.newSession = false;
    }
  } else if (program.isEmpty()) {
    // Only a record other than the editor's can fail here; RunRecord turns this into a message
    // naming the option page.
    return false;
  } else {
    // A configured path is not split, so it may contain blanks; its arguments belong in the
    // parameters field.
    programWords.push_back(program);
  }
  // VISUAL and EDITOR name Linux paths.
  launch.program = programWords[0];
  // Only an absolute Linux path is converted. A bare name is left for the search through the path,
  // and a failed conversion keeps the name unchanged.
  if (launch.program.beginsWith("/")) {
    char buffer[CCHMAXPATH * 4] = "";
    if (LxFromNativePath(launch.program.cstring(), buffer, sizeof(buffer)) == NO_ERROR)
      launch.program = buffer;
  }
  // Arguments from the variable come before those of the record, so "myeditor -w" with the
  // parameter !p gives -w and then the file.
  launch.arguments.assign(programWords.begin() + 1, programWords.end());
  for (const GString& a : ExpandParameters(record.ProgParams, values))
    launch.arguments.push_back(a);

  GString dir = record.WorkingDir;
  dir.trim();
  // Here a macro counts only as the whole field, in either case; "!h" stands for the program's own
  // folder.
  if (dir.equalsIgnoreCase("!h")) {
    const GString found = GProgram::GetProgram().getEnvironment().locateExecutableFileInPath(launch.program);
    dir = found;
    while (!dir.isEmpty() && dir.lastChar() != '\\' && dir.lastChar() != '/')
      dir.removeLastChar();
    if (dir.length() > 3)
      dir.removeLastChar();
  } else if (dir.equalsIgnoreCase("!d")) {
    VornFilePanel* panel = Vorn::GetVorn().curPanel;
    // Taken as the panel gives it, whereas the !d of the parameters is converted to a native path.
    dir = panel != nullptr ? panel->getCurrentSysDirectory(false) : GString::Empty;
  }
  launch.workingDir = dir;
  return true;
}

bool VornViewCommands::Start(const Launch& launch, GWindow& owner)
{
  CollectFinished();
  GEnvironment& env = GProgram::GetProgram().getEnvironment();
  // Checked before the start, so that a missing program gives a message with its name.
  if (env.locateExecutableFileInPath(launch.program).isEmpty()) {
    ShowError(owner, GStringl("%Txt_Viewer_ProgramNotFound", GVArgs(launch.program)));
    return false;
  }
  GString params;
  for (const GString& a : launch.arguments) {
    if (!params.isEmpty())
      params += ' ';
    // The launcher takes one string, so each argument is quoted before joining to keep its blanks
    // from splitting it.
    params += GProcessLauncher::QuoteParameter(a);
  }
  auto launcher = std::make_unique<GProcessLauncher>(launch.workingDir, launch.program, params, launch.newSession,
                                                     launch.closeOnExit, false, false);
  launcher->start();
  // Kept in the list so that the launcher outlives this call and can be asked whether its program
  // still runs. Moving the pointer does not move the launcher itself.
  Launchers().push_back(std::move(launcher));
  return true;
}

int VornViewCommands::GetRunningLaunchCount()
{
  CollectFinished();
  return static_cast<int>(Launchers().size());
}

bool VornViewCommands::RunRecord(const VornOptions::ProgOption& record, GWindow& owner)
{
  Vorn& vorn = Vorn::GetVorn();
  Launch launch;
  // The editor is recognised by address as well, so its fallback to VISUAL, EDITOR and the desktop
  // applies to the record in the options, not to a copy.
  if (!MakeLaunch(record, &record == &vorn.options.editor, CurrentMacroValues(vorn), launch)) {
    ShowError(owner, GStringl("%Txt_Viewer_NoProgram", GVArgs(GStringl(OptionPageOf(vorn, record)))));
    return false;
  }
  return Start(launch, owner);
}

// 3. The commands ------------------------------------------------------------------

void VornViewCommands::StartViewer(const VornOptions::ProgOption& viewer, GWindow& owner)
{
  if (viewer.UseExternal || !viewer.hasInternalVersion) {
    (void)RunRecord(viewer, owner);
    return;
  }
  // For the internal viewer this field holds one file path, not a command line; it is neither
  // split nor expanded.
  if (viewer.ProgParams.isEmpty())
    return;
  // Not deleted here: the window stays in the open list and is destroyed by its closing messages
  // or by CloseAll. The constructor returns only when the load has ended, so activation comes
  // after it.
  auto* window = new VornInternalViewer(GFile(viewer.ProgParams).getFullPath());
  window->setActive(false);
}

void VornViewCommands::ViewFile(GWindow& owner)
{
  VornFilePanel* panel = CurrentPanel();
  if (panel == nullptr)
    return;
  // A directory, ".." among them, is no text to view.
  const VornFileItem* item = panel->getCurItem();
  if (item != nullptr && (item->isDirectory() || item->isUpDir()))
    return;
  VornVfsFilePreparator preparator(*panel);
  // Must come before RunRecord, whose macro values look for the item's prepared copy first.
  GVfs::File* file = preparator.prepareCurItem(owner);
  if (file == nullptr)
    return;
  const VornOptions::ProgOption& record = Vorn::GetVorn().options.viewer;
  if (record.UseExternal || !record.hasInternalVersion) {
    // The record itself, so that its option page is named when it lacks
    // a program; "!p" gives the prepared copy.
    (void)RunRecord(record, owner);
    return;
  }
  // A copy, so that putting the file into the parameters leaves the user's options unchanged.
  VornOptions::ProgOption viewer(record);
  viewer.ProgParams = file->physicalPath;
  StartViewer(viewer, owner);
}

namespace {

// The file a typed-name command works on, chosen in the file dialog from
// the current panel; empty when the panel is inside an archive (said so) or
// the dialog was cancelled.
GString ChooseLocalFile(GWindow& owner, const char* titleKey, bool fullPath, VornFilePanel*& panel)
{
  // Set before the first return. A file name in the result therefore means that the panel is not
  // null, and callers use it without a test of their own.
  panel = CurrentPanel();
  if (panel == nullptr)
    return GString::Empty;
  if (!panel->vfsStack.isRootVfsOnly()) {
    ShowError(owner, GStringl("%VfsErrCommandNotSupported"));
    return GString::Empty;
  }
  return owner.userChooseFile(GStringl(titleKey), fullPath ? panel->getCurItemPath() : panel->getCurItemName());
}

}  // namespace

void VornViewCommands::ViewTypedFileName(GWindow& owner)
{
  VornFilePanel* panel = nullptr;
  const GString chosen = ChooseLocalFile(owner, "%cmdViewTypedFileName", true, panel);
  if (chosen.isEmpty())
    return;
  VornOptions::ProgOption viewer(Vorn::GetVorn().options.viewer);
  viewer.WorkingDir = panel->getCurrentSysDirectory(false);
  if (viewer.UseExternal || !viewer.hasInternalVersion) {
    // The chosen file is the one argument, whatever its name holds.
    viewer.ProgParams.clear();
    Launch launch;
    // This fails only when no program is set. The original record is then run merely for its
    // message, since the copy would be named with the wrong option page.
    if (!MakeLaunch(viewer, false, MacroValues(), launch)) {
      (void)RunRecord(Vorn::GetVorn().options.viewer, owner);
      return;
    }
    // Added after the macros were expanded, so a "!p" or a blank in the file's name stays as it
    // is.
    launch.arguments.push_back(NativePath(GFile(chosen).getFullPath()));
    (void)Start(launch, owner);
    return;
  }
  viewer.ProgParams = chosen;
  StartViewer(viewer, owner);
}

// The file is not passed here; it reaches the editor through the macros in the record's
// parameters.
void VornViewCommands::EditFile(GWindow& owner)
{
  (void)RunRecord(Vorn::GetVorn().options.editor, owner);
}

void VornViewCommands::EditTypedFileName(GWindow& owner)
{
  Vorn& vorn = Vorn::GetVorn();
  VornFilePanel* panel = nullptr;
  const GString chosen = ChooseLocalFile(owner, "%cmdEditTypedFileName", false, panel);
  if (chosen.isEmpty())
    return;
  VornOptions::ProgOption editor(vorn.options.editor);
  editor.WorkingDir = panel->getCurrentSysDirectory(false);
  // The chosen path replaces the parameters, as one argument.
  editor.ProgParams.clear();
  Launch launch;
  // The editor flag is given outright because this copy would not be recognised by its address.
  if (!MakeLaunch(editor, true, MacroValues(), launch))
    return;
  launch.arguments.push_back(NativePath(GFile(chosen).getFullPath()));
  (void)Start(launch, owner);
}

void VornViewCommands::FindFile(GWindow& owner)
{
  (void)RunRecord(Vorn::GetVorn().options.ffind, owner);
}

void VornViewCommands::FindDuplicateFiles(GWindow& owner)
{
  (void)RunRecord(Vorn::GetVorn().options.cclean, owner);
}

void VornViewCommands::CompareFiles(GWindow& owner)
{
  (void)RunRecord(Vorn::GetVorn().options.fdiff, owner);
}

void VornViewCommands::UndeleteFile(GWindow& owner)
{
  const VornOptions::ProgOption& record = Vorn::GetVorn().options.undel;
  // Without an external program the desktop's trash is opened instead, and a message appears if
  // that fails.
  if (record.UseExternal) {
    (void)RunRecord(record, owner);
    return;
  }
  if (!GSystem::OpenRecycleBinObject())
    ShowError(owner, GStringl("%Txt_Viewer_NoTrash"));
}

void VornViewCommands::EditEAs(GWindow& owner)
{
  const VornOptions::ProgOption& record = Vorn::GetVorn().options.eas;
  if (record.UseExternal) {
    (void)RunRecord(record, owner);
    return;
  }
  VornDlgEAEditor::EditCurItemEAs(&owner);
}

void VornViewCommands::ProcessFilesByCommand(GWindow& owner)
{
  (void)owner;
  (void)GProgram::GetProgram().showMessageBox(GStringl("%Txt_Err_NotImplemented"), GProgram::MB_TYPE_LOGO);
}
