// Index: construction and the singleton - virtual operations - the main
// procedure - start and exit switches - console output - the settings save.

#include "vorn/app/Vorn.h"

#include "quor/exceptions/GIOException.h"
#include "quor/exceptions/GIllegalStateException.h"
#include "quor/exceptions/GNoSuchResourceException.h"
#include "quor/gui/GStatusbar.h"
#include "quor/primitives/GVArgs.h"
#include "quor/sys/GSystem.h"
#include "quor/util/GCmdLineParameters.h"
#include "quor/util/GLog.h"
#include "quor/util/GSectionBag.h"
#include "quor/vfs/GFile.h"
#include "quor/vfs/GVfs.h"
#include "vorn/console/VornCmdContainer.h"
#include "vorn/dialogs/VornDlgChooseDrive.h"
#include "vorn/dialogs/VornDlgStartupTip.h"
#include "vorn/options/VornDlgOptions.h"
#include "vorn/app/VornExitWorker.h"
#include "vorn/app/VornRequiredResources.h"
#include "vorn/panel/VornFilePanel.h"
#include "vorn/mainwin/VornMainWindow.h"
#include "vorn/mainwin/VornSubClient.h"

namespace {

// The console's line counter of the run; the first line is number 1.
int ConsoleLineCount = 0;

// Applies the exit switches on every way out of the main procedure, also
// when an exception leaves it.
class ExitSwitchGuard
{
private:
  // Both are references, so the program and the parameters must outlive the guard.
  Vorn& vorn;
  const GCmdLineParameters& params;

public:
  ExitSwitchGuard(Vorn& vorn, const GCmdLineParameters& params) : vorn(vorn), params(params) {}
  ~ExitSwitchGuard() { vorn.parseExitParams(params); }
  ExitSwitchGuard(const ExitSwitchGuard&) = delete;
  ExitSwitchGuard& operator=(const ExitSwitchGuard&) = delete;
};

}  // namespace

// 1. Construction and the singleton -------------------------------------------

Vorn::Vorn() : GProgram(true, true, true), upDirText("%Txt_FP_UpDir"), subDirText("%Txt_FP_SubDir")
{
  // Checked before a window is built, so a lacking resource ends the start with one message that
  // names it. An empty result means nothing is missing.
  const GString missing = VornMissingResources(getResourceTable());
  if (!missing.isEmpty())
    gthrow_(GNoSuchResourceException(
        GString("The resource script %s lacks what the program needs: %s.", GVArgs(getRcFilePath()).add(missing))));
  mainWindow = aptr<VornMainWindow>(new VornMainWindow(*this));
  VornSubClient& client = mainWindow->getClient();
  VornPanelsParent& panels = client.getPanelsParent();
  // These pointers own nothing. They lead into the window tree below mainWindow, so they can be
  // taken only once that tree is complete.
  leftPanel = &panels.getLeftPanel();
  rightPanel = &panels.getRightPanel();
  curPanel = panels.isLeftPanelCurrent() ? leftPanel : rightPanel;
  cmdCont = &client.getCmdContainer();
  conMon = &cmdCont->getConsoleMonitor();
  cmdLine = &cmdCont->getCmdLine();
  cmdEntry = &cmdLine->getEntry();
}

Vorn::~Vorn()
{
  // The dialog's pages reach into the windows, so it goes first.
  delete optionsDialog;
  optionsDialog = nullptr;
  delete exitWorker;
  exitWorker = nullptr;
  // Cleared before the windows go, so that output during the teardown finds no console: printF
  // returns when conMon is null.
  cmdCont = nullptr;
  conMon = nullptr;
  cmdLine = nullptr;
  cmdEntry = nullptr;
  VornDlgChooseDrive::ReleaseInstance();
  mainWindow = aptr<VornMainWindow>();
}

VornExitWorker& Vorn::getExitWorker()
{
  if (exitWorker == nullptr)
    exitWorker = new VornExitWorker();
  return *exitWorker;
}

Vorn* Vorn::FindVorn()
{
  // The cast gives null both when there is no program and when the running program is of another
  // class.
  return dynamic_cast<Vorn*>(GProgram::FindProgram());
}

VornFilePanel* Vorn::FindCurrentPanel()
{
  Vorn* vorn = FindVorn();
  return vorn != nullptr ? vorn->curPanel : nullptr;
}

Vorn& Vorn::GetVorn()
{
  Vorn* vorn = dynamic_cast<Vorn*>(GProgram::FindProgram());
  if (vorn == nullptr)
    gthrow_(GIllegalStateException("The file manager's program object does not exist."));
  return *vorn;
}

GVfsLocal& Vorn::getDriveFreeFileSystem()
{
  VornFilePanel* panel = curPanel;
  // An info view tells about the opposite panel. With the left panel current and in that mode, the
  // answer is the right panel's root file system.
  if (panel != nullptr && panel->viewOptions.mode == VornFilePanelViewOptions::VIEWMODE_INFO)
    panel = panel == leftPanel ? rightPanel : leftPanel;
  return panel != nullptr ? panel->vfsStack.getRootVfs() : localVfs;
}

// 2. Virtual operations -------------------------------------------------------

GWindow* Vorn::getMainWindow()
{
  return mainWindow.get();
}

bool Vorn::isAutoSaveColorOptions() const
{
  // All stands in for the single flags: with Colors off and All on the answer is still true.
  return options.saveOnExit.Colors || options.saveOnExit.All;
}

bool Vorn::isAutoSaveFontOptions() const
{
  return options.saveOnExit.Fonts || options.saveOnExit.All;
}

bool Vorn::isAutoSaveVisibilityStateOptions() const
{
  return options.saveOnExit.VisibilityStates || options.saveOnExit.All;
}

bool Vorn::isUseFancyMenubars() const
{
  return options.FancyMenuBars;
}

bool Vorn::isUseFancyPopupMenus() const
{
  return options.FancyPopupMenues;
}

// 3. The main procedure -------------------------------------------------------

int Vorn::mainStart()
{
  // Stands in when the program has no parameters, which spares the code below a null check. It is
  // declared before the guard and so still exists when the guard's destructor reads it.
  GCmdLineParameters noParams(GString::Empty);
  const GCmdLineParameters* given = getCmdLineParameters();
  const GCmdLineParameters& params = given != nullptr ? *given : noParams;
  ExitSwitchGuard guard(*this, params);

  VornMainWindow& mw = *mainWindow;
  // The settings are read before the switches, so a directory given with "-leftDir" or "-rightDir"
  // replaces the saved one.
  mw.queryProfile(mw.getName());
  if (!parseStartupParams(params))
    return 0;
  setPriority(1);
  // Calls the timer's handler once by hand, so the information is filled in without waiting for
  // the first tick.
  mw.onTimer("INFOUPDATE", nullptr);
  if (GStatusbar* bar = mw.getStatusbar())
    bar->layout();
  mw.restoreWindowPos(mw.getName(), "Pos", true);
  leftPanel->fillList(true, true);
  rightPanel->fillList(true, true);
  mw.invalidateAll(true);
  (void)curPanel->activatePanelDriveAndDir(true, nullptr, true);
  if (VornDlgStartupTip::IsShowAtStartup())
    VornDlgStartupTip::Execute(mw);
  // From here on printF also writes to the console; earlier text can reach only the log.
  mainWindowUp = true;
  mw.ensureFocusOK();

  enterModalMessageLoop(nullptr);

  // Saved before the window is hidden, since the outcome is reported on its status bar. The result
  // is ignored, so a failed save does not hold up the exit. The guard applies the exit switches
  // after this.
  writeProfile(false, false, nullptr);
  mw.setVisible(false);
  return 0;
}

// 4. Start and exit switches --------------------------------------------------

Vorn::StartDirs Vorn::ParseStartDirs(const GCmdLineParameters& params)
{
  StartDirs dirs;
  // Stopping one short of the end keeps the ++i below within range. For "-leftDir -rightDir X" the
  // left directory becomes "-rightDir", i then moves on to 2, the loop ends and the right one
  // stays empty.
  for (int i = 0; i < params.getCount() - 1; i++) {
    const GString& param = params.getParameter(i);
    if (param.equalsIgnoreCase("-leftDir")) {
      dirs.left = params.getParameter(++i);
    } else if (param.equalsIgnoreCase("-rightDir")) {
      dirs.right = params.getParameter(++i);
    }
  }
  return dirs;
}

bool Vorn::parseStartupParams(const GCmdLineParameters& params)
{
  if (params.isHelpRequested()) {
    showMessageBox(GStringl("%TxtSupportedCommandLineArguments"), MB_TYPE_LOGO);
    return false;
  }
  StartDirs dirs = ParseStartDirs(params);
  if (!dirs.left.isEmpty() && leftPanel != nullptr)
    setupInitialDirForFilePanel(*leftPanel, dirs.left);
  if (!dirs.right.isEmpty() && rightPanel != nullptr)
    setupInitialDirForFilePanel(*rightPanel, dirs.right);
  return true;
}

void Vorn::parseExitParams(const GCmdLineParameters& params)
{
  if (!params.containsParameter("-delIni", true))
    return;
  // At the end of a normal run this comes after the save, so the file just written is the one
  // removed. An empty path means there is no file to remove.
  GString path = getIniProperties().getPath();
  if (!path.isEmpty())
    (void)GFile::RemoveFile(path, false);
}

void Vorn::setupInitialDirForFilePanel(VornFilePanel& panel, const GString& dir)
{
  SetupInitialDir(panel.vfsStack.getRootVfs(), dir);
}

void Vorn::SetupInitialDir(GVfs& fs, const GString& given)
{
  const GString dir = GFile::FromUserPath(given);
  GString walked;
  // A result of 0 means the path was walked and walked holds it; otherwise the directory is tried
  // as converted.
  const GString& path = fs.getWalkedPath(dir, walked) == 0 ? walked : dir;
  (void)fs.setCurrentDirectory(path);
}

// 5. Console output -----------------------------------------------------------

void Vorn::printF(const GString& format, const GVArgs& args)
{
  GString text(format, args);
  // Logged ahead of the console test, so the log also gets text from before the window is up.
  if (GLog::Filter(GLog::TEST))
    GLog::Log(&typeid(*this), this, __FILE__, __LINE__, __PRETTY_FUNCTION__, text);
  // Text dropped here takes no number, so the console's numbering has no gaps.
  if (!mainWindowUp || conMon == nullptr)
    return;
  // Covers both the counting and the append, so that lines from several threads are handed over in
  // the order of their numbers. The first line reads "00001: " and its text.
  GSynchronizer lock(&consoleLock);
  GString line("%05d: %s\n", GVArgs(++ConsoleLineCount).add(text));
  GThread* current = GThread::GetCurrentThread();
  // Only the program's own thread appends directly; others go through the call made for threads. A
  // thread without a thread object is represented by the program itself.
  if (GThread::GetCurrentThreadID() == getThreadID())
    conMon->appendText(line);
  else
    conMon->appendTextFromThread(current != nullptr ? *current : *this, line, GVArgs());
}

int Vorn::GetConsoleLineCount()
{
  return ConsoleLineCount;
}

// 6. The settings save --------------------------------------------------------

void Vorn::putProfileIntoIni(bool force, bool saveCategoriesOnly)
{
  // The section bears the main window's name, the same one mainStart reads the settings from.
  const GString section = mainWindow->getName();
  options.writeSaveOnExit(getIniProperties(), section);
  if (saveCategoriesOnly)
    return;
  mainWindow->writeProfile(section, force);
  // A cache is rewritten only when a scan changed it.
  if (force || options.saveOnExit.All || options.saveOnExit.DirCache)
    for (auto& cache : dirCaches)
      if (cache)
        cache->writeToProfile();
}

VornDirCache* Vorn::getDirCache(int drive)
{
  if (drive < 1 || drive > 26)
    return nullptr;
  // A reference to the slot, so the new cache stays in the array. Drive 3, which is C:, uses slot
  // 2. dirCacheDirectory is passed on only at creation, so it must be set before a drive's first
  // use.
  std::unique_ptr<VornDirCache>& cache = dirCaches[drive - 1];
  if (!cache)
    cache = std::make_unique<VornDirCache>(drive, dirCacheDirectory);
  return cache.get();
}

namespace {
// Turns the drive letter into a number from 1 to 26, in either case: "C:\dir" and "c:\dir" both
// give 3. A path without a drive letter gives 0, for which getDirCache returns null.
int PanelDrive(const VornFilePanel& panel)
{
  const GString dir = panel.getCurrentSysDirectory(false);
  if (dir.length() < 2 || dir[1] != ':')
    return 0;
  const char c = dir[0];
  return c >= 'A' && c <= 'Z' ? c - 'A' + 1 : (c >= 'a' && c <= 'z' ? c - 'a' + 1 : 0);
}
}  // namespace

bool Vorn::pickDirFromCache(const VornFilePanel& panel, const GString& match, GString& dir)
{
  // Without a cache the answer is false and dir is left as it was.
  VornDirCache* cache = getDirCache(PanelDrive(panel));
  return cache != nullptr && cache->pickFromList(match, dir);
}

bool Vorn::reScanDirCache(const VornFilePanel& panel)
{
  VornDirCache* cache = getDirCache(PanelDrive(panel));
  return cache != nullptr && cache->reScan();
}

bool Vorn::writeProfile(bool force, bool saveCategoriesOnly, const GString* toFile)
{
  GSectionBag& ini = getIniProperties();
  VornMainWindow& mw = *mainWindow;
  // Comes before the question whether the bag is dirty, because this step puts the changed
  // settings into it.
  putProfileIntoIni(force, saveCategoriesOnly);
  try {
    if (toFile != nullptr) {
      // A named file is written whether or not anything changed.
      ini.write(*toFile);
    } else if (ini.isDirty()) {
      // The user's settings directory is made, private, only when the file
      // is about to be written there.
      GString userDir = GSystem::GetUserApplicationDataDirectory();
      if (ini.getPath().beginsWith(userDir, true))
        (void)GSystem::GetUserApplicationDataDirectory(true);
      ini.writeIfDirty();
    } else {
      // Nothing to save counts as success.
      mw.setStatusbarText(GStringl("%StrStatusbar_Status_IniNotDirty", GVArgs(ini.getPath())));
      return true;
    }
  } catch (GIOException& e) {
    showMessageBox(GStringl("%StrStatusbar_Status_IniSaveErr", GVArgs(e.getMessage())), MB_TYPE_ERROR);
    return false;
  }
  mw.setStatusbarText(GStringl("%StrStatusbar_Status_IniSavedOk", GVArgs(ini.getPath())));
  return true;
}
