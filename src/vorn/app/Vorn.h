#ifndef VORN_H
#define VORN_H

#include <atomic>
#include <memory>

#include "quor/GProgram.h"
#include "quor/primitives/GStringl.h"
#include "quor/util/GSystemInfo.h"
#include "quor/util/aptr.h"
#include "quor/vfs/GVfsLocal.h"
#include "vorn/app/VornOptions.h"
#include "vorn/panel/VornDirCache.h"

class GCmdLineParameters;
class GVfs;
class VornCmdContainer;
class VornCmdLine;
class VornCmdLineEntry;
class VornConsoleMonitor;
class VornDlgOptions;
class VornExitWorker;
class VornFilePanel;
class VornMainWindow;

// The file manager's program object, built on the stack of the entry and
// alive for the whole run. It owns the options and the main window, with
// every window of the program below it; its main procedure reads the
// settings, applies the start switches, shows the window, runs the message
// loop and at the end saves the settings and applies the exit switches.
//
// Contents (Vorn.cpp): construction, the main procedure, the switches,
// console output, the settings save.
class Vorn : public GProgram
{
public:
  // The start directories that the switches ask for; empty when not given.
  struct StartDirs {
    GString left;
    GString right;
  };

private:
  // Set just before the message loop; console output and the focus rule
  // wait for it.
  // Read by printF on any thread.
  std::atomic<bool> mainWindowUp{false};
  GObject consoleLock;

public:
  // Set by the panels as they are built: the first is left and current.
  VornFilePanel* leftPanel = nullptr;
  VornFilePanel* rightPanel = nullptr;
  VornFilePanel* curPanel = nullptr;
  // Read by the main window's timer, only while a cell or view shows it.
  GSystemInfo systemInfo{GSystemInfo::Start::Empty};
  // The program's own local file system, for the work that is no panel's.
  GVfsLocal localVfs;
  VornOptions options;

private:
  aptr<VornMainWindow> mainWindow;
  std::unique_ptr<VornDirCache> dirCaches[26];

public:
  GStringl upDirText;
  GStringl subDirText;
  VornCmdContainer* cmdCont = nullptr;
  VornConsoleMonitor* conMon = nullptr;
  VornCmdLine* cmdLine = nullptr;
  VornCmdLineEntry* cmdEntry = nullptr;
  // Made by the first option command and kept for the run, so that the
  // dialog shows the page it was left on.
  VornDlgOptions* optionsDialog = nullptr;

private:
  VornExitWorker* exitWorker = nullptr;

public:
  Vorn();
  virtual ~Vorn() override;

  // The running program object; throws GIllegalStateException when there is
  // none.
  static Vorn& GetVorn();
  // The program's instance and its current panel, or null while there is
  // none (at start, at exit, in tests of parts of it).
  static Vorn* FindVorn();
  static VornFilePanel* FindCurrentPanel();

  bool isMainWindowUp() const { return mainWindowUp; }
  VornMainWindow& getVornMainWindow() { return *mainWindow; }
  // Made by the first exit and kept for the next.
  VornExitWorker& getExitWorker();
  // The file system whose drive the free-space cell shows: the current
  // panel's, or the other panel's while the current one shows the info
  // view; the program's own until the panels are there.
  GVfsLocal& getDriveFreeFileSystem();

  // ---- Virtual operations of GProgram ----
  virtual GWindow* getMainWindow() override;
  virtual bool isAutoSaveColorOptions() const override;
  virtual bool isAutoSaveFontOptions() const override;
  virtual bool isAutoSaveVisibilityStateOptions() const override;
  virtual bool isUseFancyMenubars() const override;
  virtual bool isUseFancyPopupMenus() const override;
  virtual int mainStart() override;
  virtual void printF(const GString& format, const GVArgs& args) override;
  // The program writes its settings itself, in writeProfile.
  virtual void writeUserProfile() override {}

  // ---- Start and exit switches ----
  // "-leftDir" and "-rightDir", in any case, each with the next parameter
  // as its value taken unchanged; a switch that is the last parameter is
  // ignored and the later of two wins.
  static StartDirs ParseStartDirs(const GCmdLineParameters& params);
  // False when the program must end at once: the help was shown.
  bool parseStartupParams(const GCmdLineParameters& params);
  // "-delIni" deletes the settings file.
  void parseExitParams(const GCmdLineParameters& params);
  // Resolves the directory against the current drive and directory of the
  // file system and makes it current there; a failure keeps the directory
  // the file system had.
  static void SetupInitialDir(GVfs& fs, const GString& dir);
  void setupInitialDirForFilePanel(VornFilePanel& panel, const GString& dir);

  // ---- Settings ----
  // The program's one save: the save-on-exit flags always, the windows'
  // settings unless saveCategoriesOnly, then the file (toFile, else the
  // settings file when anything changed). The outcome shows on the status
  // bar; false when the file could not be written.
  bool writeProfile(bool force, bool saveCategoriesOnly, const GString* toFile);
  // The first step of the save: the settings into the bag, no file written.
  void putProfileIntoIni(bool force, bool saveCategoriesOnly);

  // ---- Directory caches ----
  // The drive's cache (1 is A:), made and read at its first use; null
  // outside A: to Z:. cacheDir (native) replaces the user's cache
  // directory, for the tests.
  VornDirCache* getDirCache(int drive);
  GString dirCacheDirectory;
  // The drive of the panel's directory; false outside A: to Z:.
  bool pickDirFromCache(const VornFilePanel& panel, const GString& match, GString& dir);
  bool reScanDirCache(const VornFilePanel& panel);

  // The number of the console's last line, for the tests of the numbering.
  static int GetConsoleLineCount();
};

#endif
