// The size count: entry points, the walk, and the dialog that shows it.
//
// Contents: 1. entry points - 2. the walk (worker thread) - 3. the dialog
// (GUI thread).

#include "vorn/fileops/VornDlgCalcDirSize.h"

#include <memory>

#include "quor/exceptions/GFileNotFoundException.h"
#include "quor/exceptions/GThreadStartException.h"
#include "quor/gui/GDialogPanel.h"
#include "quor/gui/GMessageBox.h"
#include "quor/primitives/GVArgs.h"
#include "quor/primitives/GInteger.h"
#include "quor/primitives/GLong.h"
#include "quor/primitives/GStringl.h"
#include "quor/util/GLog.h"
#include "quor/vfs/GFileItem.h"
#include "quor/vfs/GVfsLocal.h"
#include "vorn/app/Vorn.h"
#include "vorn/fileops/VornCopy.h"
#include "vorn/panel/VornFilePanel.h"

namespace {

// Counts files, directories and bytes below chosen paths, normally on a worker thread while a
// dialog shows the running totals. The entry points with a dialog wrap their start set in a
// RootEntry and give it to Run; the worker calls its calculate, which leads through calcPath or
// directly into the recursive calcDirectory. SumPaths does the same walk on the caller's thread.
// The totals and currentPath are shared and guarded by lock, which is released before a recursion
// or a message to the GUI thread. Sizes of panel items travel as ItemSize messages and are written
// on the GUI thread.
GString Join(const GString& dir, const GString& name)
{
  GString path = dir;
  path += name;
  return path;
}

// A size the walk found for an item of the panel, handed to the GUI thread,
// which alone changes panel items.
class ItemSize : public GObject
{
public:
  // The item is named, not numbered: the GUI thread looks it up when the message arrives and drops
  // the message if it finds none.
  GString name;
  long long size;
  long long allocated;
  bool directory;
  ItemSize(const GString& name, long long size, long long allocated, bool directory)
      : name(name), size(size), allocated(allocated), directory(directory)
  {}
  virtual ~ItemSize() override = default;
};

}  // namespace

VornDlgCalcDirSize::Result::~Result() = default;

// The entry is kept as a pointer, so it must outlive the job. The callers hold it in a local
// variable until the job is done.
VornDlgCalcDirSize::VornDlgCalcDirSize(VornFilePanel* panel, GVfs& vfs, const GString& startPath, RootEntry& rootEntry)
    : GWorkerThread("DlgCalcDirSize", 200), panel(panel), vfs(vfs), rootEntry(&rootEntry), currentPath(startPath)
{}

VornDlgCalcDirSize::~VornDlgCalcDirSize() = default;

// 1. Entry points -------------------------------------------------------------

bool VornDlgCalcDirSize::Run(VornFilePanel& panel, GVfs& vfs, const GString& startPath, RootEntry& entry, bool wait,
                             int delayMillis, Result* out)
{
  GWindow& owner = *GProgram::GetProgram().getMainWindow();
  const bool tagged = panel.numTagged > 0;
  // Starts from zero because the dialog's handler adds the size of each tagged item as it comes
  // in.
  if (tagged)
    panel.sizeTagged = 0;
  bool ok = false;
  try {
    VornDlgCalcDirSize job(&panel, vfs, startPath, entry);
    job.waitWhenFinished = wait;
    (void)job.workModal(owner, delayMillis);
    // Read after workModal has returned, when the count is over. If the worker cannot start, this
    // is not reached and *out keeps what the caller put there.
    ok = job.ok;
    if (out != nullptr)
      *out = job.getResult();
  } catch (GThreadStartException& e) {
    (void)GProgram::GetProgram().showMessageBox(e.toString(), GProgram::MB_TYPE_ERROR);
    ok = false;
  }
  // A count stopped halfway leaves some items with new sizes and some
  // without: the tagged total is summed again from what the items hold.
  if (tagged) {
    // If a cancelled count measured one tagged item with 100 bytes and never reached another that
    // holds 50, the running total is 100, while this sum gives 150.
    unsigned long long sum = 0;
    for (int i = 0; i < panel.items.getItemCount(); i++)
      if (panel.items.getItem(i).isTagged())
        sum += panel.items.getItem(i).size;
    panel.sizeTagged = sum;
  }
  panel.invalidateRect(nullptr);
  panel.refreshInfoBar();
  panel.getOppositePanel().infoPanel.updateFileItems();
  return ok;
}

// Counts the tagged items, or the cursor item when nothing is tagged. The start path is empty
// because calcPath sets currentPath for each directory it walks.
bool VornDlgCalcDirSize::CalcDirSize(VornFilePanel& panel)
{
  struct MyRootEntry : public RootEntry {
    VornFilePanel& panel;
    explicit MyRootEntry(VornFilePanel& panel) : panel(panel) {}
    void calculate(VornDlgCalcDirSize& worker) override
    {
      // The names are taken on this thread; the GUI thread changes no item
      // while its modal dialog runs.
      GString dir = panel.getCurrentSysDirectory(true);
      bool any = false;
      for (int i = 0; i < panel.items.getItemCount() && !worker.isCancelled(); i++) {
        const VornFileItem& item = panel.items.getItem(i);
        if (!item.isTagged() || item.isUpDir())
          continue;
        any = true;
        worker.calcPath(Join(dir, item.getFileName()), i);
      }
      // Both tests are needed: a cancel before the first tagged item also leaves any false, and
      // the cursor item must not be counted in its place.
      if (!any && panel.numTagged == 0 && panel.curItem >= 0) {
        const VornFileItem& item = panel.items.getItem(panel.curItem);
        if (!item.isUpDir())
          worker.calcPath(Join(dir, item.getFileName()), panel.curItem);
      }
    }
  } entry(panel);
  return Run(panel, panel.vfsStack.top(), GString::Empty, entry, true, 0, nullptr);
}

// Walks straight from the root directory that the constructor put into currentPath. The root
// itself is not added to the directory count, as only calcPath and the level above an entry do
// that.
bool VornDlgCalcDirSize::CalcRootDirSize(VornFilePanel& panel)
{
  struct MyRootEntry : public RootEntry {
    void calculate(VornDlgCalcDirSize& worker) override { (void)worker.calcDirectory(); }
  } entry;
  const bool tagged = panel.numTagged;
  // Saved before Run, which resets the total and then sums it again from the items.
  const unsigned long long sizeTagged = panel.sizeTagged;
  GVfs& vfs = panel.vfsStack.top();
  bool ok = Run(panel, vfs, vfs.getRootDir(), entry, true, 0, nullptr);
  // The drive's count leaves the tagged total alone.
  if (tagged)
    panel.sizeTagged = sizeTagged;
  return ok;
}

// Passes wait as false, so the worker ends as soon as it has counted and the caller goes on
// without a button being pressed.
bool VornDlgCalcDirSize::CalcSizeOfItems(VornFilePanel& panel, GArray<VornCopyFileItem>& items, long long* totalBytes,
                                         int* itemCount)
{
  struct MyRootEntry : public RootEntry {
    GArray<VornCopyFileItem>& items;
    explicit MyRootEntry(GArray<VornCopyFileItem>& items) : items(items) {}
    void calculate(VornDlgCalcDirSize& worker) override { worker.calcItems(items); }
  } entry(items);
  Result result;
  // The items are local paths, whatever the panel shows.
  bool ok = Run(panel, panel.vfsStack.getRootVfs(), GString::Empty, entry, false, 800, &result);
  if (totalBytes != nullptr)
    *totalBytes = result.totalBytes;
  // A directory that holds three files makes 4 items.
  if (itemCount != nullptr)
    *itemCount = result.fileCount + result.dirCount;
  return ok;
}

// With a null panel, calcPath sends no item sizes, which matters because no dialog is there to
// receive them.
VornDlgCalcDirSize::Result VornDlgCalcDirSize::SumPaths(GArray<VornCopyFileItem>& items)
{
  // A worker object for its walk only: nothing is started.
  struct NoEntry : public RootEntry {
    void calculate(VornDlgCalcDirSize&) override {}
  } entry;
  GVfsLocal local;
  VornDlgCalcDirSize job(nullptr, local, GString::Empty, entry);
  job.calcItems(items);
  return job.getResult();
}

VornDlgCalcDirSize::Result VornDlgCalcDirSize::getResult() const
{
  // The guard lives until the copy is made, so the counters in it belong to the same moment.
  std::lock_guard<std::mutex> guard(lock);
  return result;
}

// 2. The walk (worker thread) -------------------------------------------------

bool VornDlgCalcDirSize::isCancelled() const
{
  // The dialog's Cancel clears ok, while a stop request comes through the thread; either one ends
  // the walk at its next test.
  return !ok || isStopRequested();
}

void VornDlgCalcDirSize::runTheWorkerThread(GWorkerThread&)
{
  finished = false;
  rootEntry->calculate(*this);
  // From here on the button releases the wait below instead of cancelling, and the periodic
  // updates no longer touch the dialog.
  finished = true;
  // Holds the worker, and with it the dialog, until the user has read the result. A stopped count
  // does not wait.
  if (waitWhenFinished && !isStopRequested()) {
    finishSemaphore.reset();
    sendUserMessageToMonitor("FINISHED");
    (void)finishSemaphore.wait();
  }
}

void VornDlgCalcDirSize::calcItems(GArray<VornCopyFileItem>& items)
{
  for (int i = 0; i < items.getCount() && !isCancelled(); i++) {
    const GString& path = items.get(i).getSourcePath();
    if (GLog::Filter(GLog::DEBUG))
      GLog::Log(nullptr, this, __FILE__, __LINE__, "VornDlgCalcDirSize::calcItems()",
                GString("Item %d: %s", GVArgs(i).add(path)));
    calcPath(path, -1);
  }
}

// Counts one chosen path. A directory's size is the growth of the totals during its walk; a file
// or a link adds the sizes of its own entry.
void VornDlgCalcDirSize::calcPath(const GString& path, int panelIndex)
{
  GFileItem entry;
  try {
    entry = GFileItem(path);
  } catch (GFileNotFoundException&) {
    // Gone since it was chosen: nothing to count.
    return;
  }
  if (entry.isUpDir())
    return;
  // A size goes into a panel item only when the path lies in the panel's
  // own directory: items dropped from elsewhere may share a name with one.
  GString dir = path;
  GFile::CutFileName(dir);
  const bool inPanel = panel != nullptr && dir == panel->getCurrentSysDirectory(true);
  if (entry.isDirectory() && !entry.isLink()) {
    // With a total of 1000 bytes before the walk and 1600 after it, the directory gets 600.
    long long bytesBefore, allocBefore;
    {
      std::lock_guard<std::mutex> guard(lock);
      bytesBefore = result.totalBytes;
      allocBefore = result.allocatedBytes;
      currentPath = path;
    }
    // Called with the lock released, since calcDirectory takes the same std::mutex and a thread
    // must not lock it twice. A cancelled walk returns here, so no partial size reaches the panel
    // item.
    if (!calcDirectory())
      return;
    long long size, allocated;
    {
      std::lock_guard<std::mutex> guard(lock);
      size = result.totalBytes - bytesBefore;
      allocated = result.allocatedBytes - allocBefore;
      result.dirCount++;
    }
    if (inPanel) {
      // Sent outside the lock: fillDialog takes it on the GUI thread, and a worker waiting for
      // that thread while holding it would block both.
      ItemSize update(entry.getFileName(), size, allocated, true);
      sendUserMessageToMonitor("UpdtItemSize", &update);
    }
  } else {
    {
      std::lock_guard<std::mutex> guard(lock);
      result.fileCount++;
      result.totalBytes += static_cast<long long>(entry.size);
      result.allocatedBytes += static_cast<long long>(entry.allocatedSize);
    }
    if (inPanel) {
      ItemSize update(entry.getFileName(), static_cast<long long>(entry.size),
                      static_cast<long long>(entry.allocatedSize), false);
      sendUserMessageToMonitor("UpdtItemSize", &update);
    }
  }
  (void)panelIndex;
}

// Adds everything below currentPath to the totals and answers false only when cancelled; an
// unreadable directory is counted and the walk goes on.
bool VornDlgCalcDirSize::calcDirectory()
{
  GString pattern;
  {
    std::lock_guard<std::mutex> guard(lock);
    pattern = currentPath;
  }
  vfs.appendSlash(pattern);
  // Join adds no separator, so prefix keeps the slash. It is a local because each subdirectory
  // overwrites currentPath: from "C:\data\" the entries a and b give "C:\data\a" and "C:\data\b",
  // whatever was walked in between.
  const GString prefix = pattern;
  pattern += "*";
  // On the heap, so that the list object does not take room in a stack frame that the recursion
  // repeats per level.
  auto owned = std::make_unique<GFile::List>();
  GFile::List& list = *owned;
  if (dynamic_cast<GVfsLocal*>(&vfs) != nullptr) {
    APIRET rc = list.fill(pattern, true, true, true, true);
    // ERROR_NO_MORE_FILES stands for an empty directory, which is not a failure.
    if (rc != NO_ERROR && rc != ERROR_NO_MORE_FILES) {
      std::lock_guard<std::mutex> guard(lock);
      result.unreadableDirCount++;
    }
  } else {
    vfs.fillList(list, pattern, true, true, true, true);
  }
  for (int i = 0; i < list.getCount(); i++) {
    if (isCancelled())
      return false;
    const GFile::List::Item& item = list.getItem(i);
    {
      std::lock_guard<std::mutex> guard(lock);
      // Done for directories too: the entry's own size is added here, its contents by the
      // recursion.
      result.totalBytes += static_cast<long long>(item.getSize());
      result.allocatedBytes += static_cast<long long>(item.getAllocatedSize());
      if (!item.isDirectory() || item.isLink()) {
        result.fileCount++;
        continue;
      }
      result.dirCount++;
      // Serves both as the argument of the recursive call and as the path the dialog shows, hence
      // the lock.
      currentPath = Join(prefix, item.getName());
    }
    // A linked directory is counted as the entry it is, never entered; a
    // tree deeper than the worker's stack allows is counted as unread.
    if (depth >= VornCopy::MaxTreeDepth) {
      std::lock_guard<std::mutex> guard(lock);
      result.unreadableDirCount++;
      continue;
    }
    depth++;
    const bool goOn = calcDirectory();
    // Restored before the answer is tested, so that depth is right on the cancelled way out as
    // well.
    depth--;
    if (!goOn)
      return false;
  }
  // Catches a cancel that came during the last entry or in an empty directory.
  return !isCancelled();
}

// 3. The dialog (GUI thread) --------------------------------------------------

void VornDlgCalcDirSize::fillDialog(GDialogPanel& dlg)
{
  // One short lock copies everything, so the figures match each other and the worker is not held
  // up while the components are set.
  Result r;
  GString path;
  {
    std::lock_guard<std::mutex> guard(lock);
    r = result;
    path = currentPath;
  }
  if (!finished)
    dlg.setComponentValue("102", path);
  dlg.setComponentValue("115", GLong::ToByteCountString(r.fileCount, true));
  dlg.setComponentValue("114", GLong::ToByteCountString(r.dirCount, true));
  // Widened before the addition, so the sum is formed as a long long.
  dlg.setComponentValue("123", GLong::ToByteCountString(static_cast<long long>(r.fileCount) + r.dirCount, true));
  dlg.setComponentValue("107", GLong::ToByteCountString(r.totalBytes));
  dlg.setComponentValue("106", GLong::ToByteCountString(r.allocatedBytes));
  // 5000 bytes in 8192 allocated show 3192. The difference is negative when less is allocated than
  // the sizes say, as with sparse files.
  dlg.setComponentValue("109", GLong::ToByteCountString(r.allocatedBytes - r.totalBytes));
}

void VornDlgCalcDirSize::onWorkerThreadInitDialog(GWorkerThread&, GDialogPanel& dlg)
{
  ok = true;
  dlg.setComponentValue("121", GStringl("%Txt_DlgCalcDirSize_Alloc", GVArgs(vfs.getFileSystemName())));
}

void VornDlgCalcDirSize::onWorkerThreadUpdateMonitor(GWorkerThread&, GDialogPanel& dlg)
{
  if (!finished)
    fillDialog(dlg);
}

void VornDlgCalcDirSize::onWorkerThreadUserEvent(GWorkerThread&, GDialogPanel& dlg, const GString& msgID,
                                                 GObject* userParam)
{
  if (msgID == "UpdtItemSize" && panel != nullptr) {
    auto* update = dynamic_cast<ItemSize*>(userParam);
    if (update == nullptr)
      return;
    const int index = panel->findItem(update->name);
    if (index < 0)
      return;
    VornFileItem& item = panel->items.getItem(index);
    item.size = static_cast<unsigned long long>(update->size);
    // A directory takes its allocated size and the flag from the walk; a file's item takes its
    // size alone.
    if (update->directory) {
      item.allocatedSize = static_cast<unsigned long long>(update->allocated);
      item.setFlags(item.getFlags() | VornFileItem::FLAG_SIZE_KNOWN);
    }
    // Builds on the zero set in Run: tagged items of 300 and 200 bytes bring the total to 500.
    if (panel->numTagged > 0 && item.isTagged())
      panel->sizeTagged += item.size;
    GRectangle rect;
    if (panel->calcItemRect(index, rect))
      panel->invalidateRect(&rect);
    panel->refreshInfoBar();
  } else if (msgID == "FINISHED") {
    fillDialog(dlg);
    Result r = getResult();
    if (waitWhenFinished) {
      dlg.setComponentVisible("200", false);
      GString text = GStringl("%Txt_DlgCalcDirSize_Finished");
      if (r.unreadableDirCount > 0)
        text = GStringl("%Txt_DlgCalcDirSize_FinishedUnreadable", GVArgs(r.unreadableDirCount));
      dlg.setComponentValue("102", text);
      // Only the label changes. The button still sends DLG_CANCEL, which onWorkerThreadCommand
      // treats as the release once finished is set.
      dlg.setComponentText("DLG_CANCEL", "%DLG_OK");
    }
  }
}

void VornDlgCalcDirSize::onWorkerThreadCommand(GWorkerThread&, GDialogPanel&, const GString& cmdID)
{
  if (cmdID != "DLG_CANCEL")
    return;
  // After the count the button just ends the worker's wait, and ok stays as it is, so closing the
  // result is not taken for a cancel.
  if (finished) {
    finishSemaphore.notifyAll();
    return;
  }
  // Ends the walk through isCancelled and becomes the false that Run answers.
  ok = false;
  requestStop(true);
}
