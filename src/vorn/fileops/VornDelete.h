#ifndef VORNDELETE_H
#define VORNDELETE_H

#include <atomic>
#include <vector>

#include "quor/GWorkerThread.h"
#include "quor/gui/GMessageBox.h"
#include "quor/primitives/GString.h"

class VornFilePanel;

// Deletes the tagged items of a panel, or its current item, for good or into
// the trash, as a worker job behind "DlgFileDelProgressBar".
//
// Every path is absolute, built from the panel's directory as it was when
// the job started, so nothing depends on the process's current directory.
// The walk never enters a symbolic link: a link is removed as a link. An
// entry that vanished meanwhile counts as deleted. Where no trash serves an
// item, the user is asked before it is deleted for good. A read-only
// directory is asked about and made writable before its entries go, and
// gets its bit back when it stays.
//
// Contents: the command (GUI thread) - the walk (worker thread) - the
// monitor (GUI thread).
class VornDelete : public GWorkerThread
{
public:
  // One item the job starts from, taken from the panel on the GUI thread.
  struct TopItem {
    GString name;
    int attributes;
  };

protected:
  VornFilePanel& panel;
  int savedCurIndex = 0;
  std::atomic<bool> keepRunning{true};
  // The panel's directory with a trailing separator, and the entry being
  // handled below it.
  GString baseDir;
  GString curPath;
  GMessageBox::Answer lastAnswer = GMessageBox::Answer(0);
  bool noMoreQuestionsHere = false;
  bool askPerItem = true;
  bool toTrashCan;
  std::vector<TopItem> topItems;
  int totalCount = 0;
  std::atomic<int> deletedCount{0};
  double lastEta = 0;
  long long lastMonitorMillis = -1;
  const GString questionButtons = "Yncy!";
  // The options, read once on the GUI thread.
  bool confirmFile, confirmFileInSubDirs, confirmDir, confirmNonEmptyDir, confirmHidSysReadOnly;
  bool showDirsProgressOnly;

public:
  explicit VornDelete(VornFilePanel& panel);
  virtual ~VornDelete() override;

  // ---- The command (GUI thread) ----

  // The panel's delete command; true when the job ran.
  static bool CmdDelete(VornFilePanel& panel);
  bool run();
  int getDeletedCount() const { return deletedCount.load(); }

protected:
  // The confirmation dialog; answer may be null. True for Yes and Yes to
  // all, which also take the dialog's trash choice.
  virtual bool confirmDelete(const GString& question, GMessageBox::Answer* answer);
  // The number of entries the job deletes, for the progress bar; false
  // when the count was cancelled.
  virtual bool countEntries(int* count);
  // Where the message boxes of the command go (GUI thread).
  virtual void showError(const GString& message);

  // ---- The walk (worker thread) ----

public:
  virtual void runTheWorkerThread(GWorkerThread& worker) override;

protected:
  bool deleteTopLevelItem(const TopItem& item);
  bool deleteCurFile(int attributes, bool topLevel, bool attributesAsked = false);
  bool deleteCurDir(int attributes, bool topLevel);

private:
  // The question loops share these.
  GMessageBox::Answer ask(const GString& text, const GString& flags, GProgram::MessageBoxType type);
  bool askAttributes(int attributes, bool* passOver);
  bool handleRemoveFailure(APIRET rc, bool* retry, bool* skip);
  bool trashTopLevel(int attributes, bool isDir, bool* deleteForGood);
  bool isGone(APIRET rc) const;
  bool makeWritable(const GString& path, int attributes, bool* cleared, bool* gone);
  APIRET removeCurrent(bool isDir, bool trash);
  void cutToParent();
  void updateMonitor(bool always);

  // ---- The monitor (GUI thread) ----

public:
  virtual void onWorkerThreadCommand(GWorkerThread& worker, GDialogPanel& monitor, const GString& cmdID) override;
  virtual void onWorkerThreadInitDialog(GWorkerThread& worker, GDialogPanel& monitor) override;
  virtual void onWorkerThreadUserEvent(GWorkerThread& worker, GDialogPanel& monitor, const GString& msgID,
                                       GObject* userParam) override;

  // Counts the entries of a tree as the delete would meet them: links and
  // the items themselves count one each, nothing behind a link.
  static int CountTree(const GString& path, int attributes);
};

#endif
