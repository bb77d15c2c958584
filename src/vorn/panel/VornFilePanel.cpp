// The file panel's core: construction, which panel is left and current,
// reading through the progress dialog, activation, settings and what the
// model asks of the window.

#include "vorn/panel/VornFilePanel.h"

#include "quor/GProgram.h"
#include "quor/GWorkerThread.h"
#include "quor/exceptions/GIllegalStateException.h"
#include "quor/gui/GFrameWindow.h"
#include "quor/gui/GUserStringDlg.h"
#include "quor/primitives/GStringl.h"
#include "quor/primitives/GVArgs.h"
#include "quor/resource/GAbstractCommand.h"
#include "quor/sys/GSystem.h"
#include "quor/util/GLog.h"
#include "vorn/app/Vorn.h"
#include "vorn/panel/chrome/VornFilePanelColumnsBar.h"
#include "vorn/console/VornCmdLineEntry.h"
#include "vorn/panel/chrome/VornFilePanelFrame.h"
#include "vorn/panel/VornFileReaderJob.h"
#include "vorn/panel/VornSelect.h"

namespace {

// Null both when there is no program object yet and when the program is of another class, so
// callers test the result before they use the panel pointers.
Vorn* FindVorn()
{
  return dynamic_cast<Vorn*>(GProgram::FindProgram());
}

}  // namespace

int VornFilePanel::ConstructionCounter = 0;

// leftPanel is set in the initialiser list, before the body raises the counter: the first panel
// sees 0 and becomes the left one, the second sees 1 and does not. The destructor does not lower
// the counter, so a panel built after another was destroyed is not the left one either.
VornFilePanel::VornFilePanel(GWindow& parentWin, const GString& constraints, const VornOptions* options)
    : GDecoratedWindow("List", constraints, &parentWin, GString::Empty, WS_VISIBLE, OPT_NATIVE_Y),
      VornFilePanelModel(this, options), iconDirUp(GIcon::GetIcon("IDP_DIRUP", false)),
      iconDir(GIcon::GetIcon("IDP_DIRDIR", false)), iconZip(GIcon::GetIcon("IDP_DIRZIP", false)),
      iconExe(GIcon::GetIcon("IDP_FILEEXE", false)), iconDoc(GIcon::GetIcon("IDP_FILEDOC", false)),
      iconFile(GIcon::GetIcon("IDP_FILEFILE", false)), infoPanel(*this),
      selectBrief(std::make_unique<VornSelectBrief>(*this)), selectWide(std::make_unique<VornSelectWide>(*this)),
      selectFull(std::make_unique<VornSelectFull>(*this)), selectInfo(std::make_unique<VornSelectInfo>(*this)),
      leftPanel(ConstructionCounter == 0)
{
  ConstructionCounter++;
  setBackgroundColor(colorOptions.itemBck);
  setForegroundColor(colorOptions.itemFileTxt);
  if (GString* font = getFontNameSizePtr())
    setFontNameSize(*font);
  updateScrollBarVisibility();
  setPopupMenu("FileItemContextMenu", GProgram::GetProgram().isUseFancyPopupMenus());
  // The panel starts in the process's current directory; the settings and
  // the start switches move it.
  (void)queryCurrentDir();
}

VornFilePanel::~VornFilePanel()
{
  freePendingDrops();
  // The worker refers to the job; it goes first.
  delete reader.release();
}

bool VornFilePanel::isLeftPanel() const
{
  // The program's pointer wins over the order of construction. The member leftPanel only answers
  // while the program has no left panel set.
  Vorn* vorn = FindVorn();
  if (vorn != nullptr && vorn->leftPanel != nullptr)
    return vorn->leftPanel == this;
  return leftPanel;
}

bool VornFilePanel::isCurrentPanel() const
{
  // Until the program names a current panel, the panel that was built first counts as current.
  Vorn* vorn = FindVorn();
  if (vorn != nullptr && vorn->curPanel != nullptr)
    return vorn->curPanel == this;
  return leftPanel;
}

VornFilePanel& VornFilePanel::getOppositePanel()
{
  Vorn* vorn = FindVorn();
  // Both pointers are required, since either may be the answer. The test also makes isLeftPanel
  // below decide by the program's pointer and not by the order of construction.
  if (vorn == nullptr || vorn->leftPanel == nullptr || vorn->rightPanel == nullptr)
    gthrow_(GIllegalStateException("The program has no panels yet."));
  return isLeftPanel() ? *vorn->rightPanel : *vorn->leftPanel;
}

GString VornFilePanel::getPanelName() const
{
  return GStringl(isLeftPanel() ? "%Txt_FP_LeftPanel" : "%Txt_FP_RightPanel");
}

bool VornFilePanel::fillList(bool showErrors, bool updateNow)
{
  // The model's fillList takes no such argument, so the flag waits in a member until the model
  // calls back into runReadJob, which uses and clears it. It has to be set before the call.
  updateNowOnRead = updateNow;
  return VornFilePanelModel::fillList(showErrors);
}

bool VornFilePanel::reRead(bool updateNow, int selectIndex)
{
  updateNowOnRead = updateNow;
  return VornFilePanelModel::reRead(selectIndex);
}

void VornFilePanel::cmdOpenSysFolderCurDir()
{
  (void)openFolder(getCurrentSysDirectory(true));
}

void VornFilePanel::cmdCreateSysObject()
{
  GString path = getCurItemPath();
  if (path.isEmpty())
    return;
  // A GIOException from examining the path or from creating the object ends in the error box and
  // does not leave the command.
  try {
    GFileItem entry(path);
    GString title = GUserStringDlg::GetUserString(
        this, GStringl("%TxtDlgCreateObjectOnDesktop_Title"), GStringl("%TxtDlgCreateObjectOnDesktop_Leader"),
        GStringl("%TxtDlgCreateObjectOnDesktop_DefaultName_OS2", GVArgs(entry.getFileName())), GString::Empty, 0);
    // An empty title creates nothing.
    if (!title.isEmpty())
      GSystem::CreateSystemShellObject(path, entry.getDirectoryPath(), title);
  } catch (GIOException& e) {
    showError(GString(e.what()));
  }
}

bool VornFilePanel::activatePanel()
{
  GWindow* main = GProgram::GetProgram().getMainWindow();
  if (!isCurrentPanel()) {
    // The main window's command moves the title, the current directory and
    // the focus along with the cursor bar.
    if (main != nullptr) {
      GAbstractCommand cmd("cmdActivateOppositePanel", GString::Empty);
      (void)main->executeAbstractCommand(&cmd);
    }
    return true;
  }
  // The cast gives null for a missing main window as well as for one that is no frame window, so
  // main needs no test of its own here.
  if (auto* frame = dynamic_cast<GFrameWindow*>(main))
    frame->ensureFocusOK();
  return false;
}

void VornFilePanel::activePanelChanged()
{
  invalidateAll(true);
  if (VornFilePanelFrame* frame = findFrame())
    frame->header.invalidateContent();
}

void VornFilePanel::queryProfile(const GString& section)
{
  // The model reads first: the font applied next and the scroll bars chosen at the end depend on
  // the settings it has loaded.
  VornFilePanelModel::queryProfile(GProgram::GetProgram().getIniProperties(), section);
  if (GString* font = getFontNameSizePtr())
    setFontNameSize(*font);
  GDecoratedWindow::queryProfile(section);
  // The mode read decides which bars the panel has.
  updateScrollBarVisibility();
}

void VornFilePanel::writeProfile(const GString& section, bool force)
{
  VornFilePanelModel::writeProfile(GProgram::GetProgram().getIniProperties(), section, force);
  GDecoratedWindow::writeProfile(section, force);
}

// ---- Host ----

bool VornFilePanel::runReadJob(VornFilePanelModel& model)
{
  if (!readerTried) {
    // Set before the attempt, so that a failure is final: later readings go straight to the path
    // without a dialog and do not try again.
    readerTried = true;
    try {
      // The local pointer owns the job while the worker is built. If that throws, the job is freed
      // and both members stay null; otherwise ownership moves to readerJob, and the plain pointer
      // the worker was given stays valid because the object itself does not move.
      aptr<VornFileReaderJob> job(new VornFileReaderJob(model, this));
      reader = aptr<GWorkerThread>(
          new GWorkerThread("DlgFileNameReaderStatus", VornFileReaderJob::MonitorMillis, job.get(), false));
      readerJob = std::move(job);
    } catch (std::exception& e) {
      GTRACE_(GLog::PROD, GString("Reading without a progress dialog: %s", GVArgs(e.what())));
    }
  }
  if (reader.get() == nullptr) {
    // This reading runs without the worker, so the requested repaint has to be done before it
    // starts: invalidateAll marks the panel and updateWindow paints it.
    if (updateNowOnRead) {
      invalidateAll(true);
      updateWindow();
      updateNowOnRead = false;
    }
    // The qualified name calls the base version directly. A plain call would be dispatched to this
    // override again and never end.
    return VornFilePanelModel::Host::runReadJob(model);
  }
  GFrameWindow* main = dynamic_cast<GFrameWindow*>(GProgram::GetProgram().getMainWindow());
  if (main != nullptr)
    main->pushStatusbarText(GStringl("%StrStatusbar_Status_ReadingFilenames"));
  bool ok = false;
  // Whatever is thrown, the status text pushed above must be popped and the flag cleared before
  // the exception goes on. Otherwise the text would stay in the status bar and the repaint request
  // could leak into a later reading.
  try {
    ok = readerJob->run(*reader, *this, updateNowOnRead);
  } catch (...) {
    if (main != nullptr)
      main->popStatusbarText();
    updateNowOnRead = false;
    throw;
  }
  updateNowOnRead = false;
  if (main != nullptr)
    main->popStatusbarText();
  return ok;
}

void VornFilePanel::showError(const GString& message)
{
  GProgram& program = GProgram::GetProgram();
  // Without a main window there is no owner for the box, so the message only goes to the log.
  if (program.getMainWindow() == nullptr) {
    GTRACE_(GLog::PROD, message);
    return;
  }
  // Owned by the main window, which takes no keys meanwhile.
  (void)program.showOwnedMessageBox(program.getMainWindow(), message, GProgram::MB_TYPE_ERROR);
}

// The climb ends at the nearest frame. If that frame holds another panel the answer is null, and
// frames further out are not tried.
VornFilePanelFrame* VornFilePanel::findFrame() const
{
  // Between the panel and its frame stand its scroll-bar container and the
  // panel parent.
  for (GWindow* w = getParentWindow(); w != nullptr; w = w->getParentWindow())
    if (auto* frame = dynamic_cast<VornFilePanelFrame*>(w))
      return &frame->getPanel() == this ? frame : nullptr;
  return nullptr;
}

void VornFilePanel::currentDirectoryChanged()
{
  GWindow* main = GProgram::GetProgram().getMainWindow();
  if (main != nullptr)
    main->setText(GString("%s - %s", GVArgs("Tarvo").add(getCurrentSysDirectory(false))));
  if (VornFilePanelFrame* frame = findFrame()) {
    VornFilePanelHeader& header = frame->header;
    const bool atRoot = vfsStack.isRootVfsOnly() && getCurrentSysDirectory(false).length() <= 3;
    header.upDirButton->setEnabled(!atRoot);
    header.rootButton->setEnabled(!atRoot);
    header.driveButton->invalidateAll(false);
    header.invalidateContent();
  }
  VornCmdLineEntry::CurrentPathHasChanged();
}

void VornFilePanel::addToDirHistory(const GString& dir)
{
  VornCmdLineEntry::AddToDirHistory(dir);
}

void VornFilePanel::itemsChanged()
{
  // The columns, the row and the heads follow the new list or order from
  // the unscrolled start; the old ones would cut or hide names.
  firstVisibleColumn = 0;
  firstColumnOffset = 0;
  VornFilePanelColumnsBar* bar = findColumnsBar();
  // The bar is laid out before calcAllColumns because the full view's row takes its width from the
  // bar's buttons; in the other order the row would get the old width.
  if (bar != nullptr && viewOptions.mode == VornFilePanelViewOptions::VIEWMODE_FULL)
    bar->layout();
  calcAllColumns();
  // The sort arrows move with the order.
  if (bar != nullptr)
    bar->invalidateAll(true);
  invalidateAll(true);
  refreshInfoBar();
  // The other panel's info view tells about this one.
  Vorn* vorn = FindVorn();
  // getOppositePanel throws while either pointer is null, and a list can change before the program
  // has both panels, so this is tested first.
  if (vorn != nullptr && vorn->leftPanel != nullptr && vorn->rightPanel != nullptr)
    getOppositePanel().refreshInfoView(&VornInfoPanel::updateListItems);
}

void VornFilePanel::makeItemCurrent(VornFilePanelModel& /*model*/, int index)
{
  (void)selectItem(index);
}

bool VornFilePanel::startProgram(const GString& path)
{
  // The desktop's opener gets the path as one argument; no shell reads it.
  return GSystem::OpenShellObject(path);
}

bool VornFilePanel::openFolder(const GString& path)
{
  return GSystem::OpenShellObject(path);
}

bool VornFilePanel::pickDirFromCache(const GString& match, GString& dir)
{
  Vorn* vorn = FindVorn();
  // Without the program object the answer is false and dir is left as it was.
  return vorn != nullptr && vorn->pickDirFromCache(*this, match, dir);
}
