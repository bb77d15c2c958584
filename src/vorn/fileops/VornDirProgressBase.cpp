// The directory processor, in the order a job passes through it.
//
//   1. The job (GUI thread): setup, options dialog, run, panel refresh
//   2. The options dialog
//   3. Services for jobs: the update with its question, the filter
//   4. The walk (worker thread): panel items, entries below, drive walks
//   5. The monitor (GUI thread): the path, panel item changes, Cancel

#include "vorn/fileops/VornDirProgressBase.h"

#include <vector>

#include "quor/GProgram.h"
#include "quor/exceptions/GExecuteDialogException.h"
#include "quor/exceptions/GFileNotFoundException.h"
#include "quor/exceptions/GThreadStartException.h"
#include "quor/gui/GDialogFrame.h"
#include "quor/gui/GDialogPanel.h"
#include "quor/gui/GMessageBox.h"
#include "quor/gui/event/GDialogMessage.h"
#include "quor/primitives/GStringl.h"
#include "quor/primitives/GVArgs.h"
#include "quor/sys/GSystem.h"
#include "quor/util/GLog.h"
#include "quor/vfs/GVfsLocal.h"
#include "vorn/panel/VornFilePanel.h"

namespace {

// Runs one job over a panel's items or a drive's tree, with the work on a worker thread and all
// panel changes on the GUI thread. startTheDirectoryProcessor settles selection, options and start
// path before workModal starts the walk, so the worker finds them complete. processFilePanel or
// recurseSubDir then passes entries to wrapHandleFileItem, which filters, calls the job's handler
// and descends again. The threads share currentPath and ok: the worker extends the path by one
// name and cuts it back after each entry, and the loops stop when they find ok false.
const GString MonitorEvent("updtMonitor");
const GString PanelItemEvent("panelItem");
// The path shown is brought up to date at most this often: each update is
// a round trip through the GUI thread, which would cost more than the work
// on a small file.
constexpr long long MonitorMillis = 40;

// One change of a panel item, made on the GUI thread.
class PanelItemChange : public GObject
{
public:
  // Position in panel->items; the GUI thread checks it against the item count before use.
  int index;
  // Null leaves the item's data alone. Otherwise it points at a local copy of the worker, which
  // stays valid because the worker waits until the event has been handled.
  const GFileItem* update;
  bool select;
  bool untag;

  PanelItemChange(int index, const GFileItem* update, bool select, bool untag)
      : index(index), update(update), select(select), untag(untag)
  {}
  virtual ~PanelItemChange() override;
};

PanelItemChange::~PanelItemChange() = default;

// Cuts the last name off a path, keeping its separator.
void CutToParent(GString& path)
{
  // Works on the path and not on the item's name, so it still fits when a handler has changed the
  // last name. "C:\data\a.txt" becomes "C:\data\"; a path without a separator shrinks to its first
  // character.
  while (path.length() > 1 && !GFile::IsSlash(path.lastChar()))
    path.removeLastChar();
}

}  // namespace

// Null and empty rootSubPath differ: null selects the panel's items, "" a drive walk from the
// root. The mode also presets readEntryFacts, true for panel jobs and false for drive walks.
VornDirProgressBase::VornDirProgressBase(VornFilePanel* panel, bool taggedItemsOnly, bool untagHandledItems,
                                         const char* progressText, const char* rootSubPath, bool listFiles,
                                         bool listDirectories, bool listHidden, bool listSystem)
    : GWorkerThread("DlgDirProgressBase", 0, nullptr, false, "WorkerThread%d"), panel(panel),
      taggedItemsOnly(taggedItemsOnly), untagHandledItems(untagHandledItems),
      progressText(progressText != nullptr ? progressText : ""), driveMode(rootSubPath != nullptr),
      rootSubPath(rootSubPath != nullptr ? rootSubPath : ""), listFiles(listFiles), listDirectories(listDirectories),
      listHidden(listHidden), listSystem(listSystem), readEntryFacts(rootSubPath == nullptr)
{
  if (panel != nullptr)
    ownFilter = static_cast<VornFilePanelModel*>(panel)->getOptions().commonFileFilter;
}

VornDirProgressBase::~VornDirProgressBase() = default;

// 1. The job (GUI thread) -----------------------------------------------------

bool VornDirProgressBase::startTheDirectoryProcessor(const GString& dlgID, const GString& title, int drive)
{
  // Comes first because it fills itemText and the flags that the dialog shows when it opens.
  if (!setup())
    return false;
  if (driveMode && drive > 0) {
    // Drive 3 gives 'A' - 1 + 3 = 'C'. With an empty rootSubPath the result "C:\" already ends in
    // its separator; with "data" it is "C:\data" and still needs one.
    currentPath = GString("%c:\\%s", GVArgs(static_cast<char>('A' - 1 + drive)).add(rootSubPath));
    if (!rootSubPath.isEmpty())
      GFile::AppendSlash(currentPath);
  } else if (panel != nullptr) {
    // Drive mode with drive 0 lands here too, and then walks this directory as a tree instead of
    // the panel's items.
    currentPath = panel->getCurrentSysDirectory(true);
  } else {
    return false;
  }
  progressTitle = title;
  GProgram& program = GProgram::GetProgram();
  GWindow* owner = program.getMainWindow();
  if (owner == nullptr)
    owner = panel != nullptr ? static_cast<GWindow*>(panel) : &GWindow::GetHiddenDummy();
  if (!dlgID.isEmpty()) {
    try {
      (void)program.executeDialog(owner, dlgID, this);
    } catch (GExecuteDialogException& e) {
      (void)program.showMessageBox(e.what(), GProgram::MB_TYPE_ERROR);
      return false;
    }
    // A dialog closed by dismissUnlessUnwanted ends with DLG_OK even when the user chose to do
    // nothing, so the flag is tested and not the way the dialog closed.
    if (cancelled)
      return false;
  }
  try {
    // A job that ended on an exception did not run to its end either.
    if (!workModal(*owner, 800))
      ok = false;
  } catch (GThreadStartException&) {
    (void)program.showMessageBox("Failed on create secondary worker thread!", GProgram::MB_TYPE_ERROR);
    return false;
  }
  // Also reached after a cancelled walk, as some items may have changed by then. calcItems goes
  // before the redraw and the info bar, which show its outcome.
  if (panel != nullptr) {
    if (recalcPanelWhenDone)
      panel->calcItems();
    panel->invalidateAll(false);
    panel->refreshInfoBar();
    panel->onItemSelectionHasChanged();
  }
  return ok;
}

bool VornDirProgressBase::setup()
{
  if (driveMode || panel == nullptr)
    return true;
  if (panel->numTagged > 0) {
    includeSubDirs = false;
    noDirectoryInSelection = true;
    // One tagged directory is enough to enable the subdirectories box, so the search ends there.
    // With three tagged files and no directory the flag stays true and the box is disabled.
    for (int i = 0; i < panel->items.getItemCount(); i++) {
      const VornFileItem& item = panel->items.getItem(i);
      if (item.isTagged() && item.isDirectory()) {
        noDirectoryInSelection = false;
        break;
      }
    }
    itemText = GString("%d file(s)", GVArgs(panel->numTagged));
    return true;
  }
  VornFileItem* cur = panel->getCurItem();
  // The parent entry is refused only for jobs on tagged items, where the cursor item stands in for
  // missing tags. A job on all items runs over the whole panel, and processFilePanel leaves that
  // entry out.
  if (cur == nullptr || (cur->isUpDir() && taggedItemsOnly))
    return false;
  itemText = cur->getFileName();
  if (!cur->isDirectory()) {
    includeSubDirs = false;
    noDirectoryInSelection = true;
  }
  return true;
}

// 2. The options dialog -------------------------------------------------------

bool VornDirProgressBase::handleDialogMessage(GDialogMessage& msg)
{
  GDialogPanel& dlg = msg.getDialog();
  switch (msg.getID()) {
  case GM_INITDIALOG:
    dlg.setComponentValue("103", itemText);
    dlg.setComponentValue("101", includeSubDirs);
    dlg.setComponentEnabled("101", !noDirectoryInSelection);
    dlg.setComponentValue("120", useFileFilter);
    return true;
  case GM_COMMAND: {
    const GString cmd = msg.getParam1String();
    if (cmd == "121") {
      // Confirming the filter's dialog ticks the box as well, since the filter is applied only if
      // the box is ticked at DLG_OK.
      if (editFileFilter(dlg))
        dlg.setComponentValue("120", true);
      return true;
    }
    // Takes the settings over without dismissing the dialog, unlike DLG_CANCEL. A job that
    // overrides this method can test them first and close through dismissUnlessUnwanted.
    if (cmd == "DLG_OK") {
      includeSubDirs = dlg.getComponentBoolValue("101", false);
      useFileFilter = dlg.getComponentBoolValue("120", false);
      return true;
    }
    if (cmd == "DLG_CANCEL") {
      cancelled = true;
      dlg.dismiss("DLG_CANCEL");
      return true;
    }
    return false;
  }
  default:
    return false;
  }
}

bool VornDirProgressBase::editFileFilter(GDialogPanel& owner)
{
  return fileFilter->execute(owner);
}

void VornDirProgressBase::dismissUnlessUnwanted(GDialogPanel& dlg, bool nothingChanges, const GString& question)
{
  if (nothingChanges) {
    if (askUser(dlg, question, GMessageBox::TYPE_QUESTION, "Ync") != GMessageBox::ANSWER_YES)
      return;
    cancelled = true;
  }
  dlg.dismiss("DLG_OK");
}

int VornDirProgressBase::FirstTicked(GDialogPanel& dlg, int firstID, int count, int none)
{
  // With firstID 130 and count 3 the buttons 130, 131 and 132 are asked in turn; a tick on 131
  // answers 1.
  for (int i = 0; i < count; i++)
    if (dlg.getComponentBoolValue(GString("%d", GVArgs(firstID + i)), false))
      return i;
  return none;
}

GMessageBox::Answer VornDirProgressBase::askUser(GWindow& owner, const GString& text, GMessageBox::Type type,
                                                 const GString& flags)
{
  return owner.showMessageBox(text, type, flags);
}

// 3. Services for jobs --------------------------------------------------------

bool VornDirProgressBase::setPathInfo(const GFileItem& item, bool* skipped, bool* updatePanelItem)
{
  // Each turn writes the same item to the same path again, until it succeeds or askRetry answers
  // false. The number of retries has no limit.
  for (;;) {
    APIRET rc = item.setPathInfo(currentPath);
    if (rc == NO_ERROR)
      return true;
    GString text("Failed on update: '%s'\nMessage from the system: %s",
                 GVArgs(currentPath).add(GSystem::GetApiRetString(rc)));
    bool result = true;
    if (!askRetry(text, item.isDirectory(), skipped, updatePanelItem, &result))
      return result;
  }
}

bool VornDirProgressBase::askRetry(const GString& text, bool isDirectory, bool* skipped, bool* updatePanelItem,
                                   bool* result)
{
  MessageBoxAnswer answer = GMessageBox::ANSWER_SKIP;
  // After Skip all the preset answer stands, so later failures take the skip branch without a
  // message.
  if (!skipAllErrors)
    answer = showWorkerMessageBox(text, GProgram::MB_TYPE_ERROR, GString::Empty, "Ss!rc");
  switch (answer) {
  case GMessageBox::ANSWER_CANCEL:
    ok = false;
    *result = false;
    return false;
  case GMessageBox::ANSWER_SKIPALL:
    skipAllErrors = true;
    [[fallthrough]];
  // The write failed, so the panel item must not take the copy's new values. The true result lets
  // the job go on with the next item.
  case GMessageBox::ANSWER_SKIP:
    *updatePanelItem = false;
    // A directory that kept its old values is still entered.
    if (!isDirectory)
      *skipped = true;
    *result = true;
    return false;
  default:
    return true;
  }
}

// All conditions must hold, and the exclude list wins: a name found in both lists is rejected.
bool VornDirProgressBase::MatchesFileFilter(const GFileItem& item, const VornDlgFileFilterProperties& f)
{
  if (!f.operateOnDirectories && item.isDirectory())
    return false;
  if (!f.operateOnFiles && !item.isDirectory())
    return false;
  const struct {
    int want;
    bool has;
  } conditions[] = {
      {f.archive, item.isArchive()},
      {f.hidden, item.isHidden()},
      {f.system, item.isSystem()},
      {f.readOnly, item.isReadOnly()},
  };
  // ATTR_EITHER accepts both states. If archive is ATTR_SET and the item lacks the flag, true
  // differs from false and the item is rejected; any other value asks for the flag to be absent.
  for (const auto& c : conditions)
    if (c.want != VornDlgFileFilterProperties::ATTR_EITHER &&
        (c.want == VornDlgFileFilterProperties::ATTR_SET) != c.has)
      return false;
  const GString name = item.getFileName();
  if (f.useInclFilterStr && !GFile::IsFileNameInFilterList(name, f.includeFiles, ';'))
    return false;
  if (f.useExclFilterStr && GFile::IsFileNameInFilterList(name, f.excludeFiles, ';'))
    return false;
  return true;
}

// 4. The walk (worker thread) -------------------------------------------------

void VornDirProgressBase::runTheWorkerThread(GWorkerThread&)
{
  unreadableDirCount = 0;
  if (driveMode) {
    // The file system is queried without the closing backslash, except for a bare drive: "C:\" has
    // length 3 and stays, "C:\data\" becomes "C:\data".
    GString root = currentPath;
    if (root.length() > 3 && GFile::IsSlash(root.lastChar()))
      root.removeLastChar();
    // startFileSystem must be filled before the walk, as mayEnter compares directories with it. A
    // failed query or a pseudo file system ends the walk before its first entry.
    if (LxQueryFileSystemId(root.cstring(), &startFileSystem) != NO_ERROR || startFileSystem.pseudo)
      return;
    (void)recurseSubDir();
  } else {
    (void)processFilePanel();
  }
  if (unreadableDirCount > 0)
    GTRACE_(GLog::PROD, GString("%d directories could not be read.", GVArgs(unreadableDirCount)));
}

bool VornDirProgressBase::processFilePanel()
{
  if (panel == nullptr)
    return ok;
  const GString dir = panel->getCurrentSysDirectory(true);
  // The loop serves tagged items and jobs on all items; with nothing tagged, a job on tagged items
  // takes the cursor item alone.
  if (panel->numTagged > 0 || !taggedItemsOnly) {
    const int count = panel->items.getItemCount();
    for (int i = 0; i < count && ok; i++) {
      const VornFileItem& pitem = panel->items.getItem(i);
      if ((taggedItemsOnly && !pitem.isTagged()) || pitem.isUpDir())
        continue;
      if (untagHandledItems) {
        PanelItemChange change(i, nullptr, true, false);
        sendUserMessageToMonitor(PanelItemEvent, &change);
      }
      GFileItem item = pitem.toFileItem(dir);
      bool skipped = false;
      ok = wrapHandleFileItem(item, i, &skipped);
      // An item that the filter turned away does not count as skipped, so it loses its tag like a
      // handled one.
      if (ok && !skipped && untagHandledItems) {
        PanelItemChange change(i, nullptr, false, true);
        sendUserMessageToMonitor(PanelItemEvent, &change);
      }
    }
  } else {
    const int cur = panel->curItem;
    // ok is answered as it stands: no cursor item, or the parent entry under the cursor, is not a
    // failure.
    if (cur < 0 || cur >= panel->items.getItemCount() || panel->items.getItem(cur).isUpDir())
      return ok;
    GFileItem item = panel->items.getItem(cur).toFileItem(dir);
    bool skipped = false;
    ok = wrapHandleFileItem(item, cur, &skipped);
  }
  return ok;
}

// Leaves currentPath as it found it, ending in a separator, because the caller appends the next
// name to it. From "C:\data\" and the item "sub", the handler sees "C:\data\sub", the level below
// starts with "C:\data\sub\", and the caller gets "C:\data\" back.
bool VornDirProgressBase::wrapHandleFileItem(GFileItem& item, int index, bool* skipped)
{
  currentPath += item.getFileName();
  // The handler works on this copy, so item keeps its old values unless the change is accepted
  // below.
  GFileItem copy(item);
  bool updatePanelItem = true;
  bool result = true;
  // The filter decides about handling, not about descending: a directory that fails it is still
  // entered, and its contents are tested one by one.
  const bool passes = !useFileFilter || MatchesFileFilter(item, *fileFilter);
  if (passes) {
    const long long now = getTimeMillisSinceStart(false);
    // The start value -1 lets the first entry through at once. After an update at 100 ms, an entry
    // at 139 ms is not shown and one at 140 ms is.
    if (lastMonitorMillis < 0 || now - lastMonitorMillis >= MonitorMillis) {
      lastMonitorMillis = now;
      sendUserMessageToMonitor(MonitorEvent);
    }
    result = handleFileItem(copy, index, skipped, &updatePanelItem);
  } else {
    updatePanelItem = false;
  }
  if (result && !*skipped) {
    // An entry found below has no panel item to take the change.
    if (updatePanelItem && index >= 0) {
      item = copy;
      PanelItemChange change(index, &copy, false, false);
      sendUserMessageToMonitor(PanelItemEvent, &change);
    }
    // A link is never entered: its target is outside the tree, or is the
    // tree itself.
    if (!isStopRequested() && item.isDirectory() && !item.isLink() && includeSubDirs) {
      currentPath += "\\";
      if (mayEnter(currentPath))
        result = recurseSubDir();
      // Without this, CutToParent would stop at the added separator and leave the directory's name
      // in the path.
      currentPath.removeLastChar();
    }
  }
  CutToParent(currentPath);
  return result;
}

// Keeps a drive walk from entering another file system mounted below its root. A failed query
// counts as a no.
bool VornDirProgressBase::mayEnter(const GString& dir)
{
  if (!driveMode)
    return true;
  GString path = dir;
  path.removeLastChar();
  BOOL on = FALSE;
  return LxIsOnFileSystem(path.cstring(), &startFileSystem, &on) == NO_ERROR && on;
}

// Chooses between the full and the cheaper listing. A filter that has only name lists works with
// names and kinds; one attribute condition is enough to need the full one.
bool VornDirProgressBase::walkReadsEntryFacts() const
{
  if (readEntryFacts || !listHidden || !listSystem)
    return true;
  if (!useFileFilter)
    return false;
  const VornDlgFileFilterProperties& f = *fileFilter;
  for (int want : {f.archive, f.hidden, f.system, f.readOnly})
    if (want != VornDlgFileFilterProperties::ATTR_EITHER)
      return true;
  return false;
}

// Lists the directory in currentPath and hands its entries to wrapHandleFileItem, which calls back
// here for subdirectories. Every level keeps its own list until its loop ends.
bool VornDirProgressBase::recurseSubDir()
{
  // One pass over the directory gives every entry with what the job needs;
  // the listing is read whole before anything is handled, as a handler may
  // rename what it handles.
  std::vector<GFileItem> entries;
  GVfsLocal local;
  GFileItem found;
  const int handle =
      walkReadsEntryFacts() ? local.findFirst(found, currentPath) : local.findFirstNamesAndKinds(found, currentPath);
  if (handle == 0) {
    // An empty directory answers the same as an unreadable one; only the
    // second counts.
    if (!GFile::ExistDirectory(currentPath))
      unreadableDirCount++;
    return ok;
  }
  for (bool more = true; more; more = local.findNext(handle, found)) {
    const GString name = found.getFileName();
    if (name == "." || name == "..")
      continue;
    // An entry left out here is not descended into either, so with listDirectories false the walk
    // stays on this level.
    const bool take = (found.isDirectory() ? listDirectories : listFiles) && (listHidden || !found.isHidden()) &&
                      (listSystem || !found.isSystem());
    // Like the panel's items, an entry carries its name; currentPath has
    // the whole path.
    if (take)
      entries.push_back(found);
  }
  // Closed before the entries are handled, so a deep walk does not hold one open search per level.
  local.findClose(handle);
  for (size_t i = 0; i < entries.size() && ok && !isStopRequested(); i++) {
    bool skipped = false;
    ok = wrapHandleFileItem(entries[i], -1, &skipped);
  }
  return ok;
}

// 5. The monitor (GUI thread) -------------------------------------------------

void VornDirProgressBase::onWorkerThreadInitDialog(GWorkerThread&, GDialogPanel& monitor)
{
  // ok stays as it is: the worker may already have started.
  monitor.getDialogFrame().setText(progressTitle);
  monitor.setComponentText("200", GStringl(progressText.cstring()));
}

void VornDirProgressBase::onWorkerThreadCommand(GWorkerThread&, GDialogPanel& monitor, const GString& cmdID)
{
  if (cmdID == "DLG_CANCEL") {
    // Disabled at once so that Cancel cannot be pressed twice. The walk looks for a stop between
    // its steps; a handler already running is not interrupted from here.
    monitor.setComponentEnabled("DLG_CANCEL", false);
    requestStop(false);
    ok = false;
  }
}

void VornDirProgressBase::onWorkerThreadUserEvent(GWorkerThread&, GDialogPanel& monitor, const GString& msgID,
                                                  GObject* userParam)
{
  if (msgID == MonitorEvent) {
    // Needs no lock: the worker waits in its synchronous send while this runs, so the path does
    // not change.
    monitor.setComponentText("102", currentPath);
    return;
  }
  auto* change = dynamic_cast<PanelItemChange*>(userParam);
  // The cast also gives null for a null userParam, so one test covers both a missing and a foreign
  // object.
  if (msgID != PanelItemEvent || change == nullptr || panel == nullptr || change->index < 0 ||
      change->index >= panel->items.getItemCount())
    return;
  if (change->select)
    (void)panel->selectItem(change->index);
  if (change->update != nullptr) {
    VornFileItem& item = panel->items.getItem(change->index);
    item.setEntry(*change->update);
    // A job may rename what it handles.
    if (item.getFileName() != change->update->getFileName())
      panel->items.renameItem(change->index, change->update->getName(), change->update->getExtension());
  }
  if (change->untag) {
    panel->tagItem(change->index, false, true);
    panel->refreshInfoBar();
  }
}
