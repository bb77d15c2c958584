// The copy and move job: its entry, the preparation, the walk over the
// items, one top-level item, and the questions.
//
// Contents: 1. construction - 2. the entry (GUI thread) - 3. the
// preparation - 4. the walk (worker thread) - 5. one item - 6. questions and
// counting.

#include "vorn/fileops/VornCopy.h"

#include <mutex>

#include "quor/exceptions/GFileNotFoundException.h"
#include "quor/exceptions/GThreadStartException.h"
#include "quor/gui/GMessageBox.h"
#include "quor/primitives/GStringl.h"
#include "quor/sys/GSystem.h"
#include "quor/util/GLog.h"
#include "quor/vfs/GFileItem.h"
#include "vorn/app/Vorn.h"
#include "vorn/fileops/VornDlgCalcDirSize.h"
#include "vorn/panel/VornFilePanel.h"

namespace {

// The hooks belong to the process, not to one job, so a test may set one while a worker or the GUI
// thread reads it. Setters and readers hold this lock only to store or copy the function; the copy
// is called with the lock released.
std::mutex HookLock;
std::function<void(const GString&)> BlockHook;
std::function<int(const GString&, const GString&)> QuestionHook;

// Turns the drive letter of a path into the number that GDriveInfo::update takes: a drive starting
// with "c" is raised to "C" and gives 'C' - 'A' + 1 = 3. A path without a drive, or one whose
// drive does not start with a letter, gives 0.
int DriveNumOf(const GString& path)
{
  GString drive = GFile::GetDrive(path);
  if (drive.isEmpty())
    return 0;
  char c = drive.charAt(0);
  if (c >= 'a' && c <= 'z')
    c = static_cast<char>(c - 'a' + 'A');
  return c >= 'A' && c <= 'Z' ? c - 'A' + 1 : 0;
}

// Makes the item of that name current again after a reread, else the
// remembered index, else the last item.
void Reselect(VornFilePanel* panel, const GString& name, int index)
{
  if (panel == nullptr)
    return;
  (void)panel->reRead(false, -2);
  const int count = panel->items.getItemCount();
  if (count <= 0)
    return;
  // The name wins over the index because a reread can shift the entries. With index 9 remembered
  // and 7 entries left, 9 is out of range and entry 6, the last, becomes current.
  if (!name.isEmpty() && panel->selectItem(name) >= 0)
    return;
  (void)panel->selectItem(index >= 0 && index < count ? index : count - 1);
}

}  // namespace

// 1. Construction -------------------------------------------------------------

VornCopy::VornCopy(const GString& dlgID) : GWorkerThread(dlgID, 0)
{
  clear();
}

VornCopy::~VornCopy()
{
  clear();
}

// Brings the job back to its starting state. The constructor, the destructor and reInit all call
// it, so it must bear being called repeatedly: the buffer pointer is nulled right after the
// delete, and the capacity goes to 0 with it.
void VornCopy::clear()
{
  delete[] buffer;
  buffer = nullptr;
  bufferCapacity = 0;
  move = moveByRename = removeNameEAs = renameOnly = untagDoneItems = sourceIsCdRom = false;
  panel = nullptr;
  items = nullptr;
  totalBytes = 0;
  totalCount = 0;
  noConfirmations = false;
  showStatistics = false;
  waitOnFinish = false;
  finished = false;
  // The "to all" answers last for one job only; the next job asks again.
  overwriteAll = overwriteSysHidRdoAll = mergeDirAll = moveReadOnlyAll = copyWithoutEAsAll = false;
  skipSpecialAll = false;
  askShortenName = true;
  threadStartFailed = false;
  curPanelIndex = lastPanelIndex = -1;
  maxBuffSize = 65536;
  activeBufferSize = 1024;
  bytesDone = lastBytesDone = 0;
  doneCount = skippedCount = 0;
  lastUpdateMillis = 0;
  maxSpeed = 0;
  // One interval before time zero, so that a refresh at job time 0 already counts as due: 0 -
  // (-50) = 50 milliseconds.
  lastMonitorMillis = -MonitorIntervalMillis;
  result = RESULT_RUNNING;
}

std::function<void(const GString&)> VornCopy::CurrentBlockHook()
{
  std::lock_guard<std::mutex> guard(HookLock);
  return BlockHook;
}

void VornCopy::SetBlockHookForTesting(std::function<void(const GString&)> hook)
{
  std::lock_guard<std::mutex> guard(HookLock);
  BlockHook = std::move(hook);
}

void VornCopy::SetQuestionHookForTesting(std::function<int(const GString&, const GString&)> hook)
{
  std::lock_guard<std::mutex> guard(HookLock);
  QuestionHook = std::move(hook);
}

// A question hook, when one is set, answers in place of the dialog; its int is taken as the answer
// of the message box.
GWorkerThread::MessageBoxAnswer VornCopy::showMessageBoxInGUI(GWindow& owner, MessageBoxInfo& info)
{
  // The hook is copied out and called after the inner block has released the lock. Called under
  // it, a hook that sets or clears a hook itself would lock the same mutex twice.
  std::function<int(const GString&, const GString&)> hook;
  {
    std::lock_guard<std::mutex> guard(HookLock);
    hook = QuestionHook;
  }
  return hook ? hook(info.msg, info.flags) : GWorkerThread::showMessageBoxInGUI(owner, info);
}

// 2. The entry (GUI thread) ---------------------------------------------------

bool VornCopy::CopyOrMoveFiles(GArray<VornCopyFileItem>& items, bool move, VornFilePanel& panel, bool untagDoneItems,
                               bool renameOnly, bool removeNameEAs, const GString& leftSelectName,
                               const GString& rightSelectName, int* skippedCountOut, bool reread)
{
  if (skippedCountOut != nullptr)
    *skippedCountOut = 0;
  Vorn& vorn = Vorn::GetVorn();
  // The dialog is chosen before the job exists because its ID goes to the constructor.
  const char* dlgID = vorn.options.fileCopy.showStatistics ? "DlgFileCopyProgressBar" : "DlgFileCopyProgressBarNoStat";
  VornCopy job(dlgID);
  VornFilePanel* left = vorn.leftPanel;
  VornFilePanel* right = vorn.rightPanel;
  // Names and indexes are taken before the job runs, since a move or rename can remove the very
  // entries they point to.
  const GString leftName = left != nullptr ? left->getCurItemName() : GString::Empty;
  const GString rightName = right != nullptr ? right->getCurItemName() : GString::Empty;
  const int leftIndex = left != nullptr ? left->curItem : -1;
  const int rightIndex = right != nullptr ? right->curItem : -1;

  // A refused job ends here: no thread has been started, no panel is reread and the caller's
  // skipped count stays 0.
  if (!job.reInit(&items, panel, untagDoneItems, move, renameOnly, removeNameEAs))
    return false;
  try {
    (void)job.workModal(panel.getTopLevelWindow(), 800);
  } catch (GThreadStartException& e) {
    // The result still reads RESULT_RUNNING from clear(), which the return below takes for
    // success. A job whose thread did not start must therefore be marked here.
    job.result = RESULT_NO_THREAD;
    job.threadStartFailed = true;
    (void)vorn.showMessageBox(e.toString(), GProgram::MB_TYPE_ERROR);
  }
  if (skippedCountOut != nullptr)
    *skippedCountOut = job.skippedCount;

  // A job that did nothing leaves the panels alone. countSkipped raises doneCount too, so a copy
  // whose only item was skipped that way still rereads. A rename does not: one refused and skipped
  // name gives doneCount 1 and skippedCount 1, and the second condition fails.
  if (reread && job.doneCount >= 1 && (!renameOnly || job.skippedCount <= 0)) {
    Reselect(left, leftSelectName.isEmpty() ? leftName : leftSelectName, leftIndex);
    Reselect(right, rightSelectName.isEmpty() ? rightName : rightSelectName, rightIndex);
  }
  if (vorn.curPanel != nullptr)
    (void)vorn.curPanel->activatePanelDriveAndDir(false, nullptr, false);
  return job.result == RESULT_RUNNING;
}

// 3. The preparation ----------------------------------------------------------

bool VornCopy::reInit(GArray<VornCopyFileItem>* items, VornFilePanel& panel, bool untagDoneItems, bool move,
                      bool renameOnly, bool removeNameEAs)
{
  // This must come before the parameters are stored, as it would wipe them again.
  clear();
  this->move = move;
  this->renameOnly = renameOnly;
  this->removeNameEAs = removeNameEAs;
  this->untagDoneItems = untagDoneItems;
  this->panel = &panel;
  this->items = items;
  const VornOptions& options = Vorn::GetVorn().options;
  showStatistics = options.fileCopy.showStatistics;
  waitOnFinish = options.fileCopy.waitOnFinish;
  // The settings may hold anything; the copy buffer takes 1 KB to 1 MB.
  int kilobytes = options.fileCopy.maxBuffSize;
  // A setting of 0 becomes 1, a buffer limit of 1024 bytes; 5000 becomes 1024, a limit of 1048576
  // bytes.
  kilobytes = kilobytes < 1 ? 1 : (kilobytes > 1024 ? 1024 : kilobytes);
  maxBuffSize = kilobytes * 1024;
  activeBufferSize = 1024;
  (void)growBuffer(4096);
  // The drives are read from item 0 below, so an empty list has to be refused first.
  if (items == nullptr || items->getCount() <= 0)
    return false;

  const GString& firstSrc = items->get(0).getSourcePath();
  const GString& firstDst = items->get(0).getDestPath();
  const int srcNum = DriveNumOf(firstSrc);
  const int dstNum = DriveNumOf(firstDst);
  // Either drive that cannot be read refuses the job, named by its letter.
  int failedNum = srcNum;
  APIRET rc = srcDrive.update(srcNum);
  if (rc == NO_ERROR) {
    // leaveDirectory uses this to take the read-only attribute off directories copied from such a
    // drive.
    sourceIsCdRom = srcDrive.fsName == "CDFS";
    // From here on a failure belongs to the destination, so the message must name its letter.
    // Adding 64 turns the number back into one: 3 gives 67, which is 'C'.
    failedNum = dstNum;
    rc = dstDrive.update(dstNum);
  }
  if (rc != NO_ERROR) {
    (void)GProgram::GetProgram().showMessageBox(
        GStringl("%Txt_Copy_Error_QueryDriveInfo", GVArgs(static_cast<char>(failedNum + 64)).add(ErrorText(rc))),
        GProgram::MB_TYPE_ERROR);
    return false;
  }

  // Chooses how progress is measured. A rename is one unit, and a move within one drive is one
  // unit for each item, whatever its size: three directories give a total of 3. Otherwise the data
  // has to be copied, so the sizes are summed first.
  if (move && renameOnly) {
    totalCount = 1;
    moveByRename = true;
  } else if (move && srcNum == dstNum) {
    totalCount = items->getCount();
    moveByRename = true;
  } else {
    // The count goes on top of the bytes below, so one file of 100 bytes makes 101 units. An empty
    // file thus still moves the progress.
    long long bytes = 0;
    int count = 0;
    if (!VornDlgCalcDirSize::CalcSizeOfItems(panel, *items, &bytes, &count))
      return false;
    totalBytes = bytes;
    totalCount = count;
    moveByRename = false;
  }
  // Every file and directory is one unit of work more than its bytes.
  totalBytes += totalCount;
  return true;
}

// 4. The walk (worker thread) -------------------------------------------------

void VornCopy::runTheWorkerThread(GWorkerThread&)
{
  // The result is read anew before each item, because a stop request can change it from the GUI
  // thread.
  for (int i = 0; items != nullptr && i < items->getCount() && result == RESULT_RUNNING; i++) {
    const GString srcPath = items->get(i).getSourcePath();
    const GString dstPath = items->get(i).getDestPath();
    GFileItem entry;
    // The source may have vanished since the list was made; the constructor reports that by
    // throwing. Skip goes on with the next item, and another answer ends the job.
    try {
      entry = GFileItem(srcPath);
    } catch (GFileNotFoundException&) {
      MessageBoxAnswer answer = ask("%Txt_Copy_Error_SrcNotFound", GVArgs(srcPath), GProgram::MB_TYPE_ERROR, "Sa");
      if (answer == GMessageBox::ANSWER_SKIP) {
        skippedCount++;
        continue;
      }
      result = RESULT_ABORTED;
      break;
    }
    itemStarted(srcPath);
    // Only a change of letter case: the one case where a rename to a name
    // that "exists" is meant.
    const bool sameName = srcPath != dstPath && srcPath.equalsIgnoreCase(dstPath);
    // A linked directory goes the way of a file, so that the link itself is copied and its target
    // is not entered.
    const bool isDirectory = entry.isDirectory() && !entry.isLink();
    bool skipped = false;
    APIRET circle = 0;
    // A change of letter case is left out: where case does not tell names apart, both paths reach
    // the same directory, and the identity test would refuse the rename as a copy into itself.
    if (isDirectory && !sameName) {
      circle = panel != nullptr ? panel->vfsStack.getRootVfs().testDirectoryCircularity(srcPath, dstPath) : 0;
      if (circle == 0)
        circle = TestCircularity(srcPath, dstPath);
    }
    if (circle != 0) {
      MessageBoxAnswer answer = ask(move ? "%Txt_Copy_Error_UnknownMoveErr" : "%Txt_Copy_Error_UnknownCopyErr",
                                    GVArgs(srcPath).add(dstPath).add(ErrorText(circle)), GProgram::MB_TYPE_ERROR, "As");
      if (answer == GMessageBox::ANSWER_SKIP) {
        skippedCount++;
        skipped = true;
      } else {
        result = RESULT_ABORTED;
      }
    } else {
      unsigned char r =
          doCopyOrMoveItem(isDirectory, static_cast<long long>(entry.size), srcPath, dstPath, &skipped, sameName);
      // A stop request noticed late still counts as the stop it was.
      if (result == RESULT_RUNNING)
        result = r;
    }
    // This stands before the untagging, so an item cut short by a stop or an abort keeps its tag.
    if (result != RESULT_RUNNING)
      break;
    if (!skipped && untagDoneItems)
      itemDone(srcPath);
  }
  if (result == RESULT_RUNNING) {
    // The reset comes before the message. Done after it, the reset could wipe a signal that had
    // already been given in answer, and the wait below would not return.
    finishedEvent.reset();
    sendUserMessageToMonitor("FINISHED!");
    if (waitOnFinish) {
      finished = true;
      (void)finishedEvent.wait();
    }
  }
}

void VornCopy::itemStarted(const GString& srcPath)
{
  if (!untagDoneItems)
    return;
  GString name = GFile::GetFileName(srcPath);
  sendUserMessageToMonitor("ItemStarted", &name);
}

void VornCopy::itemDone(const GString& srcPath)
{
  GString name = GFile::GetFileName(srcPath);
  sendUserMessageToMonitor("ItemDone", &name);
}

// 5. One item -----------------------------------------------------------------

unsigned char VornCopy::doCopyOrMoveItem(bool isDirectory, long long size, const GString& srcPath,
                                         const GString& dstPath, bool* skipped, bool sameName)
{
  *skipped = false;
  // A move first tries a rename, even between drives, and lets the return code decide. Leaving
  // this loop by its break falls through to the copy below, where the move flag, still set, has
  // the source removed after the copy.
  if (move) {
    for (;;) {
      APIRET rc = GFile::MoveFile(srcPath, dstPath);
      if (GLog::Filter(GLog::DEBUG))
        GLog::Log(nullptr, this, __FILE__, __LINE__, "VornCopy::doCopyOrMoveItem()",
                  GString("\tReturned %d (%s)", GVArgs(static_cast<int>(rc)).add(ErrorText(rc))));
      if (rc == NO_ERROR) {
        doneCount++;
        bytesDone++;
        if (removeNameEAs)
          RemoveNameEAs(dstPath);
        return RESULT_RUNNING;
      }
      // Another file system, also one under the same drive letter: copy,
      // then delete. A name the drive refuses is an error where the move
      // was to be a rename.
      const bool otherDevice = rc == ERROR_NOT_SAME_DEVICE;
      // A plain rename or a change of case does not fall back to copying. A different device does;
      // a name that is too long does so only when the drives differ, since the copy can shorten it
      // there.
      if (!renameOnly && !sameName && (otherDevice || (rc == ERROR_FILENAME_EXCED_RANGE && !moveByRename))) {
        if (moveByRename) {
          // The total counted this item as one unit; now its bytes count.
          GArray<VornCopyFileItem> one(1);
          one.add(new VornCopyFileItem(srcPath, &dstPath));
          VornDlgCalcDirSize::Result sum = VornDlgCalcDirSize::SumPaths(one);
          // A directory holding two files of 300 bytes together makes 300 + 2 + 1 = 303 units. One
          // was already in the total, so 302 are added.
          totalBytes += sum.totalBytes + sum.fileCount + sum.dirCount - 1;
        }
        break;
      }
      MessageBoxAnswer answer =
          askError(sameName ? "%Txt_Copy_Error_RenameFileOrDir" : "%Txt_Copy_Error_UnknownMoveErr",
                   GVArgs(srcPath).add(dstPath), rc, "Rsa", "VornCopy::doCopyOrMoveItem()");
      if (answer == GMessageBox::ANSWER_RETRY)
        continue;
      if (answer == GMessageBox::ANSWER_SKIP) {
        *skipped = true;
        countSkipped(1);
        return RESULT_RUNNING;
      }
      return RESULT_ABORTED;
    }
  }

  GFile src(srcPath);
  GFile dst(dstPath);
  if (!isDirectory)
    return copyFile(size, src, dst, skipped, true);
  if (GFile::ExistDirectory(dstPath) && !mergeDirAll && !noConfirmations) {
    MessageBoxAnswer answer = ask("%Txt_Copy_Confirm_MergeDir", GVArgs(dstPath), GProgram::MB_TYPE_QUESTION, "Yy!cs");
    if (answer == GMessageBox::ANSWER_YESTOALL) {
      mergeDirAll = true;
    } else if (answer == GMessageBox::ANSWER_SKIP) {
      *skipped = true;
      GArray<VornCopyFileItem> one(1);
      one.add(new VornCopyFileItem(srcPath, &dstPath));
      VornDlgCalcDirSize::Result sum = VornDlgCalcDirSize::SumPaths(one);
      // The whole tree's units are booked as done, since the total counted them: progress can
      // still reach its end although nothing was copied.
      countSkipped(sum.totalBytes + sum.fileCount + sum.dirCount);
      return RESULT_RUNNING;
    } else if (answer != GMessageBox::ANSWER_YES) {
      return RESULT_ABORTED;
    }
  }
  // As the top level, this directory may be reached through a link at the destination; copyEntries
  // passes false for the levels below, where such a link is in the way.
  return copyDirectory(src, dst, skipped, true);
}

// 6. Questions and counting ---------------------------------------------------

GWorkerThread::MessageBoxAnswer VornCopy::ask(const char* textKey, const GVArgs& args, MessageBoxType type,
                                              const char* buttons)
{
  return showWorkerMessageBox(GStringl(textKey, args), type, GString::Empty, buttons);
}

// The job's own codes have texts in the messages; the remaining codes are left to the system's
// text.
GString VornCopy::ErrorText(APIRET rc)
{
  switch (rc) {
  case ERROR_SAME_FILE:
    return GStringl("%Txt_Copy_Error_SameFile");
  case ERROR_SOURCE_CHANGED:
    return GStringl("%Txt_Copy_Error_SourceChanged");
  case ERROR_SPECIAL_FILE:
    return GStringl("%Txt_Copy_Error_SpecialFile");
  case ERROR_CIRCULARITY:
    return GStringl("%Txt_Copy_Error_IntoItself");
  default:
    return GSystem::GetApiRetString(rc);
  }
}

GWorkerThread::MessageBoxAnswer VornCopy::askError(const char* textKey, GVArgs& args, APIRET rc, const char* buttons,
                                                   const char* method)
{
  const GString text = ErrorText(rc);
  // The error text becomes the last argument of the message. The caller's list is changed by this,
  // so a retry has to build a new one, as the loops here do by creating it in the call.
  args.add(text);
  MessageBoxAnswer answer = ask(textKey, args, GProgram::MB_TYPE_ERROR, buttons);
  logError(method, text);
  return answer;
}

void VornCopy::logError(const char* method, const GString& text)
{
  if (GLog::Filter(GLog::PROD))
    GLog::Log(nullptr, this, __FILE__, __LINE__, method, GString("error: %s", GVArgs(text)));
}

// The units must match what the total holds for the item: 1 for a move by rename, its bytes and
// entries where sizes were summed.
void VornCopy::countSkipped(long long units)
{
  doneCount++;
  skippedCount++;
  bytesDone += units;
}

APIRET VornCopy::TestCircularity(const GString& src, const GString& dst)
{
  // By identity, through whatever links the destination's path holds.
  BOOL within = FALSE;
  // ERROR_CIRCULARITY needs both a query that succeeded and a positive finding; a query that fails
  // gives 0, and the job goes on.
  if (LxQueryPathWithin(src.cstring(), dst.cstring(), &within) == NO_ERROR && within)
    return ERROR_CIRCULARITY;
  return 0;
}
