#ifndef VORNDLGCALCDIRSIZE_H
#define VORNDLGCALCDIRSIZE_H

#include <atomic>
#include <mutex>

#include "quor/GWorkerThread.h"
#include "quor/util/GArray.h"
#include "quor/util/GEventSemaphore.h"
#include "quor/vfs/GVfs.h"
#include "vorn/fileops/VornCopyFileItem.h"

class VornFilePanel;

// The size of files and directories, summed on a worker thread behind the
// dialog "DlgCalcDirSize": for the panel's size command (its tagged items or
// the current one), for the whole drive of a panel, and, without a wait at
// the end, for the totals of a copy, move or delete job. A walk never enters
// a linked directory: a link counts its own size.
//
// Contents: the counters - the entry points (GUI thread) - the summing
// (worker thread) - the dialog.
class VornDlgCalcDirSize : public GWorkerThread
{
public:
  // What a walk counted. Directories that could not be read add nothing and
  // are counted apart, so a total that misses them says so.
  class Result : public GObject
  {
  public:
    int fileCount = 0;
    int dirCount = 0;
    int unreadableDirCount = 0;
    long long totalBytes = 0;
    long long allocatedBytes = 0;
    virtual ~Result() override;
  };

  // What one job sums, called on the worker thread.
  class RootEntry
  {
  public:
    virtual ~RootEntry() {}
    virtual void calculate(VornDlgCalcDirSize& worker) = 0;
  };

private:
  VornFilePanel* panel;
  GVfs& vfs;
  RootEntry* rootEntry;
  // The worker writes these and the dialog's refresh reads them; both go
  // through the lock, the dialog taking a copy.
  mutable std::mutex lock;
  GString currentPath;
  Result result;
  std::atomic<bool> ok{true};
  std::atomic<bool> finished{false};
  bool waitWhenFinished = false;
  int depth = 0;
  GEventSemaphore finishSemaphore;

public:
  // The worker and its dialog; the panel may be null (sizes of paths only).
  VornDlgCalcDirSize(VornFilePanel* panel, GVfs& vfs, const GString& startPath, RootEntry& rootEntry);
  virtual ~VornDlgCalcDirSize() override;

  // ---- Entry points (GUI thread) ----

  // The tagged items of the panel, or its current item, each directory's
  // size stored in its panel item; the totals stay until the user closes
  // the dialog. False after Cancel.
  static bool CalcDirSize(VornFilePanel& panel);
  // The whole drive of the panel's directory.
  static bool CalcRootDirSize(VornFilePanel& panel);
  // The bytes of every file in the items and the count of their files and
  // directories, for a job about to copy, move or delete them; the dialog
  // shows only when the count takes a while. False after Cancel.
  static bool CalcSizeOfItems(VornFilePanel& panel, GArray<VornCopyFileItem>& items, long long* totalBytes,
                              int* itemCount);
  // The same without a panel or a dialog, on the calling thread.
  static Result SumPaths(GArray<VornCopyFileItem>& items);

  Result getResult() const;
  bool isOk() const { return ok; }

  // ---- The summing (worker thread) ----

  void calcItems(GArray<VornCopyFileItem>& items);
  // One item by its full path; a panel index of -1 for none.
  void calcPath(const GString& path, int panelIndex);
  // The directory in currentPath with everything below it; false after Cancel.
  bool calcDirectory();

private:
  bool isCancelled() const;
  void fillDialog(GDialogPanel& dlg);

  virtual void runTheWorkerThread(GWorkerThread& worker) override;
  virtual void onWorkerThreadInitDialog(GWorkerThread& worker, GDialogPanel& dlg) override;
  virtual void onWorkerThreadUpdateMonitor(GWorkerThread& worker, GDialogPanel& dlg) override;
  virtual void onWorkerThreadUserEvent(GWorkerThread& worker, GDialogPanel& dlg, const GString& msgID,
                                       GObject* userParam) override;
  virtual void onWorkerThreadCommand(GWorkerThread& worker, GDialogPanel& dlg, const GString& cmdID) override;

  static bool Run(VornFilePanel& panel, GVfs& vfs, const GString& startPath, RootEntry& entry, bool wait,
                  int delayMillis, Result* out);
};

#endif
