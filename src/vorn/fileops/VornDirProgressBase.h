#ifndef VORNDIRPROGRESSBASE_H
#define VORNDIRPROGRESSBASE_H

#include <atomic>

#include "os2.h"
#include "quor/GWorkerThread.h"
#include "quor/gui/GDialogMessageHandler.h"
#include "quor/gui/GMessageBox.h"
#include "quor/primitives/GString.h"
#include "quor/vfs/GFileItem.h"
#include "vorn/dialogs/VornDlgFileFilterProperties.h"

class VornFilePanel;

// The engine of every job that visits the items of a panel one by one, and
// optionally everything below its directories, on a worker thread behind a
// small progress dialog: attributes, times, name case, compare and the
// directory cache's scan of a drive. A job supplies handleFileItem and
// usually an options dialog (this object is its handler; a job overrides
// handleDialogMessage and calls this one first).
//
// The walk is depth-first and pre-order. It never enters a symbolic link,
// so a link to a directory is a leaf and a loop of links ends. A drive walk
// stays on the file system it starts on and skips the kernel's pseudo file
// systems. Panel items change only on the GUI thread: the worker hands each
// change over as a synchronous event.
//
// Contents: construction - the job (GUI thread) - the options dialog -
// services for jobs - the walk (worker thread) - the monitor.
class VornDirProgressBase : public GDialogMessageHandler, public GWorkerThread
{
protected:
  VornFilePanel* panel;
  GString itemText;
  GString progressTitle;
  bool noDirectoryInSelection = false;
  bool includeSubDirs = false;
  bool useFileFilter = false;
  bool cancelled = false;
  // The start directory with a trailing backslash; during the walk the full
  // path of the item being handled.
  GString currentPath;
  bool recalcPanelWhenDone = false;
  bool skipAllErrors = false;
  const bool taggedItemsOnly;
  const bool untagHandledItems;
  GString progressText;
  VornDlgFileFilterProperties ownFilter;
  VornDlgFileFilterProperties* fileFilter = &ownFilter;
  // Drive mode: the walk starts at the drive's root plus this path.
  const bool driveMode;
  const GString rootSubPath;
  std::atomic<bool> ok{true};
  const bool listFiles;
  const bool listDirectories;
  const bool listHidden;
  const bool listSystem;
  // Whether the entries found below carry their sizes, times and
  // attributes, which cost calls per entry; else only names and kinds. The
  // jobs on panel items use them; a drive walk lists a tree. A job may
  // change it before the walk. The filter's attribute conditions and a
  // walk that leaves out hidden or system entries read them anyway.
  bool readEntryFacts;

private:
  int unreadableDirCount = 0;
  long long lastMonitorMillis = -1;
  LXFSID startFileSystem{};

public:
  // rootSubPath null: the panel's items; else drive mode (panel may then be
  // null). progressText is a text or a "%key" of the resource texts.
  VornDirProgressBase(VornFilePanel* panel, bool taggedItemsOnly, bool untagHandledItems, const char* progressText,
                      const char* rootSubPath, bool listFiles, bool listDirectories, bool listHidden, bool listSystem);
  virtual ~VornDirProgressBase() override;

  // ---- The job (GUI thread) ----

  // The whole job: setup, the options dialog dlgID (none when empty), the
  // walk behind the progress dialog, the panel's refresh. drive 1 is A: (0:
  // the panel's directory). Answers whether the job ran to its end.
  bool startTheDirectoryProcessor(const GString& dlgID, const GString& title, int drive);
  // Decides what is processed; false refuses the job.
  virtual bool setup();

  // ---- The options dialog ----

  virtual bool handleDialogMessage(GDialogMessage& msg) override;

  // ---- Services for jobs ----

  // The job's work on one item, a copy of the panel item (index in the
  // panel) or an entry found below (index -1). Setting *skipped leaves the
  // item tagged and not entered; while *updatePanelItem stays true the copy
  // goes back into the panel item. False stops the whole job.
  virtual bool handleFileItem(GFileItem& item, int index, bool* skipped, bool* updatePanelItem) = 0;
  // Writes the item's attributes and times to currentPath, asking Skip,
  // Skip all, Retry or Cancel on failure.
  bool setPathInfo(const GFileItem& item, bool* skipped, bool* updatePanelItem);
  // After a failure: asks Skip, Skip all, Retry or Cancel (or skips
  // after Skip all). True means try again; else *result is what the job's
  // handler answers.
  bool askRetry(const GString& text, bool isDirectory, bool* skipped, bool* updatePanelItem, bool* result);
  static bool MatchesFileFilter(const GFileItem& item, const VornDlgFileFilterProperties& filter);
  // Directories the walk could not read; the job tells the user at the end.
  int getUnreadableDirCount() const { return unreadableDirCount; }
  bool isOk() const { return ok.load(); }

  // ---- The walk (worker thread) ----

  virtual void runTheWorkerThread(GWorkerThread& worker) override;

protected:
  bool processFilePanel();
  bool recurseSubDir();
  bool wrapHandleFileItem(GFileItem& item, int index, bool* skipped);
  // Opens the file filter's own dialog; false when it was not confirmed.
  virtual bool editFileFilter(GDialogPanel& owner);
  // Ends an options dialog with OK; when nothing would change, asks first:
  // Yes ends the job without doing anything, No or Cancel keep the dialog.
  void dismissUnlessUnwanted(GDialogPanel& dlg, bool nothingChanges, const GString& question);
  // The offset of the first ticked of count radio buttons numbered from
  // firstID on, else none.
  static int FirstTicked(GDialogPanel& dlg, int firstID, int count, int none);
  // A question or message over a window of the GUI thread.
  virtual GMessageBox::Answer askUser(GWindow& owner, const GString& text, GMessageBox::Type type,
                                      const GString& flags);

  // ---- The monitor (GUI thread) ----

public:
  virtual void onWorkerThreadInitDialog(GWorkerThread& worker, GDialogPanel& monitor) override;
  virtual void onWorkerThreadCommand(GWorkerThread& worker, GDialogPanel& monitor, const GString& cmdID) override;
  virtual void onWorkerThreadUserEvent(GWorkerThread& worker, GDialogPanel& monitor, const GString& msgID,
                                       GObject* userParam) override;

private:
  bool mayEnter(const GString& dir);
  bool walkReadsEntryFacts() const;
};

#endif
