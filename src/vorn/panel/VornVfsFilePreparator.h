#ifndef VORNVFSFILEPREPARATOR_H
#define VORNVFSFILEPREPARATOR_H

#include "quor/GWorkerThread.h"
#include "quor/vfs/GVfs.h"

class VornFilePanel;

// Makes the current item of a panel available as a real file: for an
// archive member a copy extracted behind a progress dialog with a cancel
// button, for a local file the file itself. The item keeps the result, so a
// second use extracts nothing. Copies live in a private directory of the
// program's own, one sub-directory per copy, under the member's own name.
class VornVfsFilePreparator : public GWorkerThread
{
public:
  static constexpr int MonitorMillis = 250;
  static constexpr int StayInvisibleMillis = 800;
  // The delay an extraction's dialog waits for; a test that presses its
  // Cancel sets 0 and puts it back.
  static inline int DialogDelayMillis = StayInvisibleMillis;

private:
  GString itemName;
  GVfs::File* result = nullptr;
  unsigned long long itemSize = 0;
  VornFilePanel* panel;
  GVfs* vfs;
  GVfs::WorkStatus workStatus;

public:
  explicit VornVfsFilePreparator(VornFilePanel& panel);
  virtual ~VornVfsFilePreparator() override;

  // The prepared file of the current item, owned by the item; null when
  // there is no current item or the extraction was cancelled or failed.
  GVfs::File* prepareCurItem(GWindow& owner);

  // The per-mille value of the progress bar; a member of no bytes shows
  // none done until it is.
  static int ProgressPerMille(long long done, unsigned long long size);
  // The name a copy is given in its directory: the member's last name
  // part, unless that could reach outside (empty, "." or "..").
  static GString SafeCopyName(const GString& memberName);
  // The program's private directory of copies, made on first use; empty
  // when it cannot be made.
  static GString GetPrivateDirectory();
  // Removes the private directory, empty once the panels are gone; the program
  // calls it as it ends.
  static void RemovePrivateDirectory();

  virtual void runTheWorkerThread(GWorkerThread& worker) override;
  virtual void onWorkerThreadInitDialog(GWorkerThread& worker, GDialogPanel& monitor) override;
  virtual void onWorkerThreadUpdateMonitor(GWorkerThread& worker, GDialogPanel& monitor) override;
  virtual void onWorkerThreadCommand(GWorkerThread& worker, GDialogPanel& monitor, const GString& cmdID) override;

private:
  GVfs::File* prepare();
  // Moves an extracted copy into a directory of its own under the private
  // directory; a copy that cannot be moved stays where it was made.
  GVfs::File* moveToPrivateDirectory(GVfs::File* file) const;
};

#endif
