/*
 * Joins the panel model to a window. The model does the reading and keeps the settings, and calls
 * back through its Host interface for repaints, error messages, the main window's title and
 * opening files or folders. fillList and reRead pass their repaint wish to runReadJob through
 * updateNowOnRead.
 */
#include "vorn/VornFilePanel.h"

#include "quor/GProgram.h"
#include "quor/primitives/GStringl.h"
#include "quor/primitives/GVArgs.h"
#include "quor/sys/GSystem.h"
#include "quor/util/GLog.h"

int VornFilePanel::ConstructionCounter = 0;

// leftPanel is set before the body raises the counter, so the first panel sees 0 and becomes the
// left one. The destructor does not lower the counter, so a panel built after that counts as a
// right one.
VornFilePanel::VornFilePanel(GWindow& parentWin, const GString& constraints, const VornOptions* options)
    : GWindow("List", constraints, &parentWin, nullptr, GWindowClass::GENERIC, WS_VISIBLE, OPT_NATIVE_Y),
      VornFilePanelModel(this, options), leftPanel(ConstructionCounter == 0)
{
  ConstructionCounter++;
  setBackgroundColor(colorOptions.itemBck);
  setForegroundColor(colorOptions.itemFileTxt);
  if (GString* font = getFontNameSizePtr())
    setFontNameSize(*font);
  // The panel starts in the process's current directory; the settings and
  // the start switches move it.
  (void)queryCurrentDir();
}

VornFilePanel::~VornFilePanel() = default;

GString VornFilePanel::getPanelName() const
{
  return GStringl(leftPanel ? "%Txt_FP_LeftPanel" : "%Txt_FP_RightPanel");
}

bool VornFilePanel::fillList(bool showErrors, bool updateNow)
{
  // Set before the model's call, which has no parameter for it and reaches runReadJob from within.
  updateNowOnRead = updateNow;
  return VornFilePanelModel::fillList(showErrors);
}

bool VornFilePanel::reRead(bool updateNow, int selectIndex)
{
  updateNowOnRead = updateNow;
  return VornFilePanelModel::reRead(selectIndex);
}

void VornFilePanel::queryProfile(const GString& section)
{
  // The model reads its settings first, because the font asked for next comes from them.
  VornFilePanelModel::queryProfile(GProgram::GetProgram().getIniProperties(), section);
  if (GString* font = getFontNameSizePtr())
    setFontNameSize(*font);
  GWindow::queryProfile(section);
}

void VornFilePanel::writeProfile(const GString& section, bool force)
{
  VornFilePanelModel::writeProfile(GProgram::GetProgram().getIniProperties(), section, force);
  GWindow::writeProfile(section, force);
}

// ---- Host ----

bool VornFilePanel::runReadJob(VornFilePanelModel& model)
{
  // The flag serves one reading only. It is cleared here so that a later reading does not repaint
  // early unless its caller asks again.
  if (updateNowOnRead) {
    invalidateAll(true);
    updateWindow();
    updateNowOnRead = false;
  }
  return VornFilePanelModel::Host::runReadJob(model);
}

void VornFilePanel::showError(const GString& message)
{
  GProgram& program = GProgram::GetProgram();
  // While the panels are being built the program does not hold its main window yet, so the message
  // goes to the log instead of a box.
  if (program.getMainWindow() == nullptr) {
    GTRACE_(GLog::PROD, message);
    return;
  }
  (void)program.showMessageBox(message, GProgram::MB_TYPE_ERROR);
}

void VornFilePanel::currentDirectoryChanged()
{
  GWindow* main = GProgram::GetProgram().getMainWindow();
  if (main != nullptr)
    main->setText(GString("%s - %s", GVArgs("Tarvo").add(getCurrentSysDirectory(false))));
}

void VornFilePanel::itemsChanged()
{
  invalidateAll(true);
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
