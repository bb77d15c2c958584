// The delete job, in the order a deletion passes through it.
//
//   1. The command (GUI thread): questions, items, count, the run, reread
//   2. The walk (worker thread): top items, questions, files, directories
//   3. The monitor (GUI thread): path, count left, time left, Cancel

#include "vorn/fileops/VornDelete.h"

#include <cmath>

#include "quor/GProgram.h"
#include "quor/exceptions/GFileNotFoundException.h"
#include "quor/exceptions/GIllegalStateException.h"
#include "quor/exceptions/GThreadStartException.h"
#include "quor/gui/GDialogPanel.h"
#include "quor/gui/GProgressBar.h"
#include "quor/primitives/GStringl.h"
#include "quor/primitives/GVArgs.h"
#include "quor/sys/GSystem.h"
#include "quor/util/GLog.h"
#include "quor/vfs/GFile.h"
#include "vorn/fileops/VornDlgConfirmFileDelete.h"
#include "vorn/panel/VornFilePanel.h"

namespace {

// The message carries no data. The handler reads curPath and deletedCount from the job object
// itself.
const GString MonitorEvent("updtMonitor");
// Masks what goes to SetFileAttributes(), so that the directory and link bits of a listing are not
// passed on.
constexpr int AttrBits = FILE_READONLY | FILE_HIDDEN | FILE_SYSTEM | FILE_ARCHIVED;
// The monitor shows the path at most this often; each update is a round
// trip through the GUI thread.
constexpr long long MonitorMillis = 40;

using Answer = GMessageBox::Answer;

// A link to a directory gives false, which sends it to deleteCurFile() and keeps both the walk and
// the count from going behind it.
bool IsDir(int attributes)
{
  return (attributes & FILE_DIRECTORY) != 0 && (attributes & FILE_LINK) == 0;
}

}  // namespace

// Copies the options into members, so the worker does not read them from the panel while it walks.
// toTrashCan is only a default here: confirmDelete() replaces it with the choice made in the
// dialog.
VornDelete::VornDelete(VornFilePanel& panel)
    : GWorkerThread("DlgFileDelProgressBar", 0, nullptr, false, "WorkerThread%d"), panel(panel)
{
  const VornOptions& options = static_cast<VornFilePanelModel&>(panel).getOptions();
  toTrashCan = options.fileDel.defaultDeleteToTrashCan;
  showDirsProgressOnly = options.fileDel.showDirsProgressOnly;
  confirmFile = options.confirm.DelFile;
  confirmFileInSubDirs = options.confirm.DelFileInSubDirs;
  confirmDir = options.confirm.DelDir;
  confirmNonEmptyDir = options.confirm.DelNonEmptyDir;
  confirmHidSysReadOnly = options.confirm.DelHidSysReadOnly;
}

VornDelete::~VornDelete() = default;

// 1. The command (GUI thread) -------------------------------------------------

bool VornDelete::CmdDelete(VornFilePanel& panel)
{
  VornDelete job(panel);
  return job.run();
}

void VornDelete::showError(const GString& message)
{
  (void)GProgram::GetProgram().showMessageBox(message, GProgram::MB_TYPE_ERROR);
}

// True says that the worker ran, not that anything went: a job cancelled half way also returns
// true. False means that it stopped before the walk.
bool VornDelete::run()
{
  GVfs& vfs = panel.vfsStack.top();
  if (!vfs.supportsDelete()) {
    showError(GStringl("%VfsErrCommandNotSupported"));
    return false;
  }
  // Tagged items are asked about whatever the options say. For a single item the text can stay
  // empty; then no dialog opens, toTrashCan keeps its default and askPerItem stays true, so the
  // worker may still ask.
  GString question;
  if (panel.numTagged > 0) {
    question = GStringl("%Txt_Del_Confirm_DelTaggedFiles", GVArgs(panel.numTagged));
  } else {
    VornFileItem* cur = panel.getCurItem();
    if (cur == nullptr || cur->isUpDir())
      return false;
    const GString name = cur->getFileName();
    if (cur->isDirectory() && !cur->isLink()) {
      // The stronger question wins: with both options on, a filled directory gets only this one,
      // and an empty directory falls through to the plain question.
      if (confirmNonEmptyDir && !vfs.isDirectoryEmpty(panel.getCurItemPath()))
        question = GStringl("%Txt_Del_Confirm_DelNonEmptyDir", GVArgs(name));
      else if (confirmDir)
        question = GStringl("%Txt_Del_Confirm_DelDir", GVArgs(name));
    } else if (confirmFile) {
      question = GStringl("%Txt_Del_Confirm_DelFile", GVArgs(name));
    }
    // This very item was confirmed.
    if (!question.isEmpty())
      askPerItem = false;
  }
  if (!question.isEmpty() && !confirmDelete(question, nullptr))
    return false;

  // Names and attributes are copied, so the worker walks its own list and not the panel's items,
  // which belong to the GUI thread.
  topItems.clear();
  if (panel.numTagged > 0) {
    for (int i = 0; i < panel.items.getItemCount(); i++) {
      const VornFileItem& item = panel.items.getItem(i);
      if (item.isTagged() && !item.isUpDir())
        topItems.push_back({item.getFileName(), item.attributes});
    }
  } else if (VornFileItem* cur = panel.getCurItem()) {
    topItems.push_back({cur->getFileName(), cur->attributes});
  }
  if (topItems.empty())
    return false;

  // The separator at the end matters, because item names are appended to baseDir directly.
  baseDir = panel.getCurrentSysDirectory(true);
  // An item goes into the trash as a unit and counts one: three tagged directories give 3,
  // whatever they hold. Deleting for good counts each entry below them as well.
  if (toTrashCan)
    totalCount = static_cast<int>(topItems.size());
  else if (!countEntries(&totalCount))
    return false;

  // The panel's directory must still be there: a panel whose directory was
  // removed from outside is reread and nothing is deleted.
  if (panel.vfsStack.isRootVfsOnly()) {
    bool fellBack = false;
    if (!panel.activatePanelDriveAndDir(false, &fellBack, true))
      return false;
    // The directory is compared even without the fallback flag, since the items and the count were
    // taken from baseDir.
    if (fellBack || panel.getCurrentSysDirectory(true) != baseDir) {
      (void)panel.reRead(false, -1);
      return false;
    }
  }

  // The cursor is remembered by index and by name, because the reread after the job may move or
  // drop the item.
  savedCurIndex = panel.curItem;
  const GString curName = panel.getCurItemName();
  GWindow* main = GProgram::GetProgram().getMainWindow();
  try {
    (void)workModal(main != nullptr ? *main : static_cast<GWindow&>(panel), 800);
  } catch (GThreadStartException&) {
    showError(GStringl("%Txt_Del_Error_CreateThread"));
    return false;
  }

  // A job cancelled part way still has a count above 0 and rereads; one that removed nothing
  // leaves the listings alone.
  if (deletedCount > 0) {
    (void)panel.reRead(false, -1);
    try {
      VornFilePanel& other = panel.getOppositePanel();
      if (&other != &panel && other.getCurrentSysDirectory(true) == baseDir)
        (void)other.reRead(false, -1);
    } catch (GIllegalStateException&) {
      // A panel on its own has no opposite one.
    }
  }
  // If the named item is gone, the cursor stays at its old index, or goes to the new last item.
  // With 10 items and the last one (index 9) deleted, 9 remain, 9 < 9 fails and index 8 is
  // selected.
  if (panel.selectItem(curName) < 0) {
    const int count = panel.items.getItemCount();
    if (count > 0)
      (void)panel.selectItem(savedCurIndex < count ? savedCurIndex : count - 1);
  }
  return true;
}

// A refusal leaves lastAnswer and toTrashCan untouched. A Yes to all is kept in lastAnswer, where
// the worker finds it and leaves out its own confirmations.
bool VornDelete::confirmDelete(const GString& question, GMessageBox::Answer* answer)
{
  GProgram& program = GProgram::GetProgram();
  GWindow* owner = program.getMainWindow();
  VornDlgConfirmFileDelete dlg(question, toTrashCan);
  const Answer result = dlg.execute(owner != nullptr ? *owner : static_cast<GWindow&>(panel));
  if (answer != nullptr)
    *answer = result;
  if (result != GMessageBox::ANSWER_YES && result != GMessageBox::ANSWER_YESTOALL)
    return false;
  lastAnswer = result;
  toTrashCan = dlg.getToTrashCan();
  return true;
}

bool VornDelete::countEntries(int* count)
{
  *count = 0;
  for (const TopItem& item : topItems)
    *count += CountTree(baseDir + item.name, item.attributes);
  return true;
}

// Matches the steps of deletedCount, one for each removed entry. A directory with two files and a
// subdirectory holding one file gives 1 + 1 + 1 + (1 + 1) = 5.
int VornDelete::CountTree(const GString& path, int attributes)
{
  if (!IsDir(attributes))
    return 1;
  int count = 1;
  GFile::List list;
  // A directory that cannot be listed still counts as itself. The total feeds only the monitor, so
  // a wrong count does not change what is deleted.
  if (list.fill(path + "\\*", true, true, true, true) != NO_ERROR)
    return count;
  for (int i = 0; i < list.getCount(); i++) {
    const GFile::List::Item& entry = list.getItem(i);
    count += CountTree(path + "\\" + entry.getName(), entry.getAttributes());
  }
  return count;
}

// 2. The walk (worker thread) -------------------------------------------------

void VornDelete::runTheWorkerThread(GWorkerThread&)
{
  for (const TopItem& item : topItems) {
    if (isStopRequested() || !keepRunning)
      break;
    noMoreQuestionsHere = false;
    if (!deleteTopLevelItem(item))
      break;
  }
  // Forced, because the last removal may fall within the interval of the previous update and would
  // otherwise not be shown.
  updateMonitor(true);
}

void VornDelete::updateMonitor(bool always)
{
  const long long now = getTimeMillisSinceStart(false);
  // An update that comes too early is dropped, not queued: after one at 1000 ms, 1030 is left out
  // and 1040 goes through. The initial -1 lets the first one pass.
  if (!always && lastMonitorMillis >= 0 && now - lastMonitorMillis < MonitorMillis)
    return;
  lastMonitorMillis = now;
  sendUserMessageToMonitor(MonitorEvent);
}

// In the whole walk, false stops the job (Cancel, Abort or a failure that was reported), while
// true means go on, also when the item was declined or skipped.
bool VornDelete::deleteTopLevelItem(const TopItem& item)
{
  GTRACE_(GLog::DEBUG, GString("Deleting %s", GVArgs(item.name)));
  // Appended to baseDir, these names would lead to the panel's directory itself or to its parent.
  if (item.name == "." || item.name == "..")
    return true;
  curPath = baseDir + item.name;
  updateMonitor(true);
  if (IsDir(item.attributes)) {
    noMoreQuestionsHere = false;
    return deleteCurDir(item.attributes, true);
  }
  return deleteCurFile(item.attributes, true);
}

// The forced update comes first, so the monitor shows the very entry the question is about while
// the worker waits for the answer.
Answer VornDelete::ask(const GString& text, const GString& flags, GProgram::MessageBoxType type)
{
  updateMonitor(true);
  return static_cast<Answer>(showWorkerMessageBox(text, type, GString::Empty, flags));
}

// Keeps the parent's separator, so the next name can be appended at once: "C:\a\b.txt" becomes
// "C:\a\". The first character goes unconditionally, because "C:\a\b\" would otherwise stop at its
// own trailing separator.
void VornDelete::cutToParent()
{
  if (!curPath.isEmpty())
    curPath.removeLastChar();
  while (curPath.length() > 0 && !GFile::IsSlash(curPath.lastChar()))
    curPath.removeLastChar();
}

// The error code alone is not enough: if the entry can still be found, the failure is a real one
// and goes to the user.
bool VornDelete::isGone(APIRET rc) const
{
  return (rc == ERROR_FILE_NOT_FOUND || rc == ERROR_PATH_NOT_FOUND) && !GFile::Exist(curPath);
}

// Clears the read-only bit before a deletion. False, after its message,
// stops the job; *cleared means the bit comes back where the entry stays.
bool VornDelete::makeWritable(const GString& path, int attributes, bool* cleared, bool* gone)
{
  *cleared = false;
  *gone = false;
  // Only the read-only bit drops. Read-only plus hidden is written back as hidden, so a deletion
  // that fails later loses nothing else.
  const APIRET rc = GFile::SetFileAttributes(path, attributes & AttrBits & ~FILE_READONLY);
  if (rc == NO_ERROR) {
    *cleared = true;
    return true;
  }
  // The same test as isGone(), but on path: when deleteCurDir() calls, curPath already has a
  // trailing separator.
  if ((rc == ERROR_FILE_NOT_FOUND || rc == ERROR_PATH_NOT_FOUND) && !GFile::Exist(path)) {
    *gone = true;
    return true;
  }
  (void)ask(GStringl("%Txt_Del_Error_RemoveReadOnlyAttr", GVArgs(path).add(GSystem::GetApiRetString(rc))),
            GString::Empty, GProgram::MB_TYPE_ERROR);
  return false;
}

APIRET VornDelete::removeCurrent(bool isDir, bool trash)
{
  // The listing said what the entry is, so deleting for good needs no
  // second look; the system still refuses a directory given as a file and
  // removes a link as a link.
  if (!trash)
    return isDir ? DosDeleteDir(curPath.cstring()) : DosDelete(curPath.cstring());
  try {
    return isDir ? GFile::RemoveDirectory(curPath, true) : GFile::RemoveFile(curPath, true);
  } catch (GFileNotFoundException&) {
    // Turned into a return code, so that callers treat a vanished entry alike for both kinds of
    // removal, through isGone().
    return ERROR_FILE_NOT_FOUND;
  }
}

// Asks about a read-only, hidden or system entry. False for Cancel;
// *passOver for No, with curPath back at the parent.
bool VornDelete::askAttributes(int attributes, bool* passOver)
{
  *passOver = false;
  // A link's read-only bit is its target's, which the delete leaves alone.
  if ((attributes & FILE_LINK) != 0)
    attributes &= ~FILE_READONLY;
  if ((attributes & (FILE_READONLY | FILE_HIDDEN | FILE_SYSTEM)) == 0 || lastAnswer == GMessageBox::ANSWER_YESTOALL ||
      !confirmHidSysReadOnly)
    return true;
  GString words;
  const struct {
    int bit;
    const char* key;
  } names[] = {{FILE_READONLY, "%TxtFileAttrReadOnly"},
               {FILE_HIDDEN, "%TxtFileAttrHidden"},
               {FILE_SYSTEM, "%TxtFileAttrSystem"}};
  // An entry that is both read-only and system gets the two words joined with "+", in the order of
  // the table.
  for (const auto& n : names) {
    if ((attributes & n.bit) == 0)
      continue;
    if (!words.isEmpty())
      words += "+";
    words += GStringl(n.key);
  }
  lastAnswer = ask(GStringl("%Txt_Del_Confirm_DelSysFile", GVArgs(curPath).add(words)), questionButtons,
                   GProgram::MB_TYPE_QUESTION);
  if (lastAnswer == GMessageBox::ANSWER_CANCEL)
    return false;
  *passOver = lastAnswer != GMessageBox::ANSWER_YES && lastAnswer != GMessageBox::ANSWER_YESTOALL;
  // curPath may be a file or a directory with its trailing separator here; cutToParent() handles
  // both.
  if (*passOver)
    cutToParent();
  return true;
}

// The Retry, Skip and Abort question of a failed removal; false for Abort.
bool VornDelete::handleRemoveFailure(APIRET rc, bool* retry, bool* skip)
{
  *retry = false;
  *skip = false;
  // The answer stays in a local variable. Stored in lastAnswer, a Retry or Skip would wipe out an
  // earlier Yes to all and bring the confirmations back.
  const Answer a = ask(GStringl("%Txt_Del_Error_DelFileOrDir", GVArgs(curPath).add(GSystem::GetApiRetString(rc))),
                       "Rsa", GProgram::MB_TYPE_ERROR);
  if (a == GMessageBox::ANSWER_RETRY)
    *retry = true;
  else if (a == GMessageBox::ANSWER_SKIP)
    *skip = true;
  else
    return false;
  return true;
}

// A top-level item into the trash. False stops the job; *deleteForGood
// when the user chose to delete an item no trash can take.
bool VornDelete::trashTopLevel(int attributes, bool isDir, bool* deleteForGood)
{
  (void)attributes;
  *deleteForGood = false;
  // Retry is the only way round again. A true result covers three outcomes: trashed or already
  // gone, skipped, and *deleteForGood. The caller tells the first two apart by whether
  // deletedCount moved.
  for (;;) {
    const APIRET rc = removeCurrent(isDir, true);
    if (rc == NO_ERROR || isGone(rc)) {
      deletedCount++;
      askPerItem = true;
      return true;
    }
    if (rc == ERROR_NOT_SUPPORTED) {
      // Asked even after Yes to all, since that answer was given for the trash and not for a
      // permanent deletion.
      const Answer a = ask(GStringl("%Txt_Del_Confirm_NoTrashCan", GVArgs(curPath)), "ySa", GProgram::MB_TYPE_WARNING);
      if (a == GMessageBox::ANSWER_YES) {
        *deleteForGood = true;
        return true;
      }
      return a == GMessageBox::ANSWER_SKIP;
    }
    bool retry, skip;
    if (!handleRemoveFailure(rc, &retry, &skip))
      return false;
    if (skip)
      return true;
  }
}

// Removes what curPath names: a file, a link, or a directory that deleteCurDir() has emptied.
// Whenever it returns true, curPath is back at the parent with its separator, which the loop in
// deleteCurDir() relies on.
bool VornDelete::deleteCurFile(int attributes, bool topLevel, bool attributesAsked)
{
  GTRACE_(GLog::DEBUG, curPath);
  if (!keepRunning)
    return false;
  // An emptied directory arrives with a trailing separator. The length check keeps a path that is
  // nothing but a separator.
  while (curPath.length() > 1 && GFile::IsSlash(curPath.lastChar()))
    curPath.removeLastChar();
  // Unlike IsDir(), this is also true for a link to a directory, and it selects the directory call
  // in removeCurrent().
  const bool isDirEntry = (attributes & FILE_DIRECTORY) != 0;
  const bool isLink = (attributes & FILE_LINK) != 0;
  if (isDirEntry || !showDirsProgressOnly)
    updateMonitor(false);

  // A single file confirmed before the job has askPerItem false and is not asked about twice. With
  // confirmFile on and confirmFileInSubDirs off, a tagged file gets the question, but files inside
  // a tagged directory do not.
  if (!isDirEntry && !noMoreQuestionsHere && (askPerItem || !topLevel) && lastAnswer != GMessageBox::ANSWER_YESTOALL &&
      (confirmFileInSubDirs || (confirmFile && topLevel))) {
    lastAnswer =
        ask(GStringl("%Txt_Del_Confirm_DelFile", GVArgs(curPath)), questionButtons, GProgram::MB_TYPE_QUESTION);
    if (lastAnswer == GMessageBox::ANSWER_CANCEL)
      return false;
    if (lastAnswer != GMessageBox::ANSWER_YES && lastAnswer != GMessageBox::ANSWER_YESTOALL) {
      cutToParent();
      return true;
    }
  }
  bool passOver = false;
  if (!attributesAsked && !askAttributes(attributes, &passOver))
    return false;
  if (passOver)
    return true;

  bool clearedReadOnly = false;
  bool gone = false;
  // gone needs no branch of its own: the removal below meets the same missing entry and counts it
  // through isGone().
  if ((attributes & FILE_READONLY) != 0 && !isLink && !makeWritable(curPath, attributes, &clearedReadOnly, &gone))
    return false;
  // Every path that leaves the entry where it is gives its bit back.
  auto restoreReadOnly = [&] {
    if (clearedReadOnly)
      (void)GFile::SetFileAttributes(curPath, attributes & AttrBits);
  };

  if (toTrashCan && topLevel) {
    bool forGood = false;
    const int before = deletedCount;
    if (!trashTopLevel(attributes, isDirEntry, &forGood)) {
      restoreReadOnly();
      return false;
    }
    if (!forGood) {
      // An unchanged count means Skip, so the entry is still there. The bit must be restored
      // before cutToParent(), because restoreReadOnly() works on curPath.
      if (deletedCount == before)
        restoreReadOnly();
      cutToParent();
      return true;
    }
  }
  for (;;) {
    const APIRET rc = removeCurrent(isDirEntry, false);
    if (rc == NO_ERROR || isGone(rc)) {
      deletedCount++;
      // The confirmation given before the job holds back questions only until the first removal;
      // later directories are asked about again.
      askPerItem = true;
      break;
    }
    bool retry, skip;
    if (!handleRemoveFailure(rc, &retry, &skip)) {
      restoreReadOnly();
      return false;
    }
    if (skip) {
      restoreReadOnly();
      break;
    }
  }
  cutToParent();
  return true;
}

// Works depth first: the directory's own questions, then its entries, and last the directory
// itself through deleteCurFile(). A directory that the trash takes goes whole, without a walk.
bool VornDelete::deleteCurDir(int attributes, bool topLevel)
{
  GTRACE_(GLog::DEBUG, curPath);
  if (!keepRunning)
    return false;
  if (!noMoreQuestionsHere && askPerItem && lastAnswer != GMessageBox::ANSWER_YESTOALL && confirmDir) {
    lastAnswer = ask(GStringl("%Txt_Del_Confirm_DelDir", GVArgs(curPath)), questionButtons, GProgram::MB_TYPE_QUESTION);
    if (lastAnswer == GMessageBox::ANSWER_CANCEL)
      return false;
    if (lastAnswer == GMessageBox::ANSWER_YESTOALL) {
      noMoreQuestionsHere = true;
    } else if (lastAnswer != GMessageBox::ANSWER_YES) {
      cutToParent();
      return true;
    }
  }
  // curPath moves with each entry and stays at a child when the job stops there, so the questions
  // and the restoring of the bit use this fixed copy.
  const GString dirPath = curPath;
  curPath += "\\";
  updateMonitor(false);

  if (toTrashCan && topLevel) {
    // Has to be asked here, because a directory that goes whole into the trash does not reach the
    // loop below, where the same question is put.
    if (askPerItem && lastAnswer != GMessageBox::ANSWER_YESTOALL && confirmNonEmptyDir &&
        !panel.vfsStack.getRootVfs().isDirectoryEmpty(dirPath)) {
      lastAnswer = ask(GStringl("%Txt_Del_Confirm_DelNonEmptyDir", GVArgs(dirPath)), questionButtons,
                       GProgram::MB_TYPE_QUESTION);
      if (lastAnswer == GMessageBox::ANSWER_CANCEL)
        return false;
      if (lastAnswer != GMessageBox::ANSWER_YES && lastAnswer != GMessageBox::ANSWER_YESTOALL) {
        cutToParent();
        return true;
      }
    }
    // The removal takes the path without its separator. If the user chooses to delete for good,
    // the separator is put back for the listing.
    curPath = dirPath;
    bool forGood = false;
    if (!trashTopLevel(attributes, true, &forGood))
      return false;
    if (!forGood) {
      cutToParent();
      return true;
    }
    curPath += "\\";
  }

  // On Linux a directory without write permission keeps its entries, so it
  // is asked about, and made writable, before they go.
  bool passOver = false;
  if (!askAttributes(attributes, &passOver))
    return false;
  if (passOver)
    return true;
  bool clearedReadOnly = false;
  if ((attributes & FILE_READONLY) != 0) {
    bool gone = false;
    if (!makeWritable(dirPath, attributes, &clearedReadOnly, &gone))
      return false;
    if (gone) {
      deletedCount++;
      cutToParent();
      return true;
    }
  }
  auto restoreReadOnly = [&] {
    // The check is needed because this also runs after a successful removal, when there is no
    // directory left to change.
    if (clearedReadOnly && GFile::ExistDirectory(dirPath))
      (void)GFile::SetFileAttributes(dirPath, attributes & AttrBits);
  };

  GFile::List list;
  // The list is complete before the first entry goes, so deletions do not disturb the loop. If it
  // cannot be read, the loop is passed over and the removal of the directory itself reports the
  // error.
  const bool listed = list.fill(curPath + "*", true, true, true, true) == NO_ERROR;
  for (int i = 0; listed && i < list.getCount() && keepRunning && !isStopRequested(); i++) {
    // A first entry in hand proves that the directory is not empty, so no separate check is made.
    // Subdirectories do not get this question.
    if (i == 0 && !noMoreQuestionsHere && askPerItem && topLevel && lastAnswer != GMessageBox::ANSWER_YESTOALL &&
        confirmNonEmptyDir) {
      lastAnswer = ask(GStringl("%Txt_Del_Confirm_DelNonEmptyDir", GVArgs(dirPath)), questionButtons,
                       GProgram::MB_TYPE_QUESTION);
      if (lastAnswer == GMessageBox::ANSWER_CANCEL) {
        restoreReadOnly();
        return false;
      }
      if (lastAnswer == GMessageBox::ANSWER_YESTOALL) {
        noMoreQuestionsHere = true;
      } else if (lastAnswer != GMessageBox::ANSWER_YES) {
        restoreReadOnly();
        cutToParent();
        return true;
      }
    }
    const GFile::List::Item& entry = list.getItem(i);
    // curPath ends in a separator at the start of each round: "C:\a\" becomes "C:\a\b.txt", and
    // the call brings it back to "C:\a\".
    curPath += entry.getName();
    const bool done = IsDir(entry.getAttributes()) ? deleteCurDir(entry.getAttributes(), false)
                                                   : deleteCurFile(entry.getAttributes(), false);
    if (!done) {
      restoreReadOnly();
      return false;
    }
  }
  // A cancel also ends the loop, with entries left over; the directory must not be tried then.
  if (!keepRunning || isStopRequested()) {
    restoreReadOnly();
    return false;
  }
  // The read-only bit was dealt with above, so it is masked out, and the last argument keeps the
  // attribute question from coming twice. Passing false for topLevel keeps the trash out of it.
  const bool result = deleteCurFile(attributes & ~FILE_READONLY, false, true);
  restoreReadOnly();
  return result;
}

// 3. The monitor (GUI thread) -------------------------------------------------

void VornDelete::onWorkerThreadInitDialog(GWorkerThread&, GDialogPanel& monitor)
{
  lastEta = 0;
  monitor.setComponentText("RemainingCount", GString::ValueOf(totalCount));
  // The time left stays hidden until there are enough deletions to estimate from.
  monitor.setComponentVisible("EtaLeader", false);
  monitor.setComponentVisible("Eta", false);
  if (auto* bar = dynamic_cast<GProgressBar*>(&monitor.getComponentByID("Progress"))) {
    bar->setMinValue(0);
    bar->setMaxValue(totalCount);
    bar->setCurrentValue(0);
  }
}

void VornDelete::onWorkerThreadUserEvent(GWorkerThread&, GDialogPanel& monitor, const GString& msgID, GObject*)
{
  if (msgID != MonitorEvent)
    return;
  // Read once, because the worker may raise the count meanwhile and the text and the bar should
  // agree.
  const int deleted = deletedCount;
  // The count can pass the total: an item counted as one for the trash but then deleted for good
  // adds each of its entries. The text then stays at 0.
  const int remaining = totalCount > deleted ? totalCount - deleted : 0;
  monitor.setComponentText("102", curPath);
  monitor.setComponentText("RemainingCount", GString::ValueOf(remaining));
  if (auto* bar = dynamic_cast<GProgressBar*>(&monitor.getComponentByID("Progress")))
    bar->setCurrentValue(deleted);
  const double seconds = static_cast<double>(getTimeMillisSinceStart(true)) / 1000.0;
  // No estimate before the third deletion and the first full second.
  if (deleted <= 2 || seconds < 1.0)
    return;
  // Average time per deletion times what is left, plus one second: 100 deleted in 10 s with 300
  // left gives 300 * 0.1 + 1 = 31 s.
  const double eta = remaining * (seconds / deleted) + 1.0;
  // Keeps the text from flickering. lastEta does not move on these returns, so small changes add
  // up until they reach a second.
  if (std::fabs(eta - lastEta) < 1.0)
    return;
  lastEta = eta;
  GString text;
  // 86400 seconds are 24 hours. In the first 4 seconds such a high estimate leaves text empty, and
  // the display stays as it was.
  if (eta > 86400.0) {
    if (seconds > 4.0)
      text = GStringl("%Txt_DlgFileCopyProgressBar_MoreThan24HoursLeft");
  } else if (eta < 1.0) {
    monitor.setComponentVisible("Eta", false);
    monitor.setComponentVisible("EtaLeader", false);
  } else {
    text = GProgram::GetProgram().getLocaleData().getTimeAmountString(static_cast<unsigned long long>(eta * 1000.0),
                                                                      false);
  }
  if (!text.isEmpty()) {
    monitor.setComponentText("Eta", text);
    monitor.setComponentVisible("Eta", true);
    monitor.setComponentVisible("EtaLeader", true);
  }
}

void VornDelete::onWorkerThreadCommand(GWorkerThread&, GDialogPanel& monitor, const GString& cmdID)
{
  if (cmdID == "DLG_CANCEL") {
    // Disabled at once, as one request is enough. The walk tests both flags between entries, so a
    // removal already under way is finished first.
    monitor.setComponentEnabled("DLG_CANCEL", false);
    requestStop(false);
    keepRunning = false;
  }
}
