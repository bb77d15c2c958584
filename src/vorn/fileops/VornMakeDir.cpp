/*
 * Makes a chain of directories or an empty ZIP archive in a panel's directory. makeDirectory runs
 * the name dialog, checks that the panel still stands in the same directory, creates the entry,
 * rereads the panel and selects the new name. The dialog's handler writes into the VornMakeDir it
 * points to, so that object must outlive the dialog. Creation failures go through showError.
 */
#include "vorn/fileops/VornMakeDir.h"

#include "quor/GProgram.h"
#include "quor/exceptions/GExecuteDialogException.h"
#include "quor/gui/GDialogPanel.h"
#include "quor/gui/event/GDialogMessage.h"
#include "quor/primitives/GStringl.h"
#include "quor/primitives/GVArgs.h"
#include "quor/sys/GSystem.h"
#include "quor/vfs/GFile.h"
#include "vorn/panel/VornFilePanel.h"

namespace {

// A ZIP end-of-central-directory record with no entries.
constexpr unsigned char EmptyZip[22] = {0x50, 0x4B, 0x05, 0x06};

}  // namespace

VornMakeDir::~VornMakeDir() = default;

void VornMakeDir::showError(const GString& message)
{
  (void)GProgram::GetProgram().showMessageBox(message, GProgram::MB_TYPE_ERROR);
}

bool VornMakeDir::runDialog(GWindow& owner)
{
  VornDlgCreateDirectory dlg(this);
  return dlg.execute(&owner);
}

void VornMakeDir::makeDirectory(VornFilePanel& panel)
{
  // Asked before the dialog, so that no name is typed for a file system that cannot make
  // directories.
  if (!panel.vfsStack.top().supportsCreateDirectory()) {
    showError(GStringl("%VfsErrCommandNotSupported"));
    return;
  }
  GWindow* main = GProgram::GetProgram().getMainWindow();
  if (!runDialog(main != nullptr ? *main : static_cast<GWindow&>(panel)))
    return;
  // Taken before the panel's directory is activated, because the comparison below needs the path
  // from before that step.
  const GString baseDir = panel.getCurrentSysDirectory(true);
  if (panel.vfsStack.isRootVfsOnly()) {
    // A directory removed meanwhile gets nothing made below its parent.
    bool fellBack = false;
    if (!panel.activatePanelDriveAndDir(false, &fellBack, true))
      return;
    if (fellBack || panel.getCurrentSysDirectory(true) != baseDir) {
      (void)panel.reRead(false, -1);
      return;
    }
  }
  if (!createDirectoryOrZipFile(baseDir, dirName, createZipFile))
    return;
  // The list must be read again first, since the new entry is not in the old one.
  if (!panel.reRead(false, -1))
    return;
  (void)panel.selectItem(dirName);
}

bool VornMakeDir::createDirectoryOrZipFile(const GString& baseDir, const GString& name, bool asZip)
{
  APIRET rc = NO_ERROR;
  if (asZip) {
    int error = 0;
    char action = 0;
    GSysFileHandle h = GFile::OpenFile(baseDir + name, &error, true, 1, 2, 0x04, &action);
    if (h == 0) {
      // Without this substitute, a missing handle with error code 0 would leave rc at NO_ERROR and
      // count as success.
      rc = static_cast<APIRET>(error != 0 ? error : ERROR_OPEN_FAILED);
    } else {
      int written = 0;
      rc = GFile::WriteToFile(h, EmptyZip, sizeof(EmptyZip), &written);
      // A short write can come back without an error code: 10 of the 22 bytes written becomes
      // ERROR_DISK_FULL here.
      if (rc == NO_ERROR && written != static_cast<int>(sizeof(EmptyZip)))
        rc = ERROR_DISK_FULL;
      // The handle is closed after a failed write too, and the close's own code counts only if
      // nothing failed before it.
      const APIRET closeRc = GFile::CloseFile(h);
      if (rc == NO_ERROR)
        rc = closeRc;
    }
  } else {
    GString path = baseDir;
    GString token;
    // The loop runs one round past the end, which acts like a final separator. For a name of a,
    // separator, b (length 3), round 1 makes the level a and round 3 makes b inside it.
    for (int i = 0; i <= name.length() && rc == NO_ERROR; i++) {
      if (i < name.length() && !GFile::IsSlash(name[i])) {
        token += name[i];
        continue;
      }
      // Leading, doubled and trailing separators leave an empty token and make no level.
      if (token.isEmpty())
        continue;
      GFile::AppendSlash(path);
      path += token;
      token.clear();
      rc = GFile::CreateDirectory(path);
    }
  }
  if (rc == NO_ERROR)
    return true;
  showError(GStringl("%Txt_Err_CreateDirX", GVArgs(name).add(GSystem::GetApiRetString(rc))));
  return false;
}

VornDlgCreateDirectory::~VornDlgCreateDirectory() = default;

bool VornDlgCreateDirectory::execute(GWindow* owner)
{
  GProgram& program = GProgram::GetProgram();
  try {
    // A dialog that cannot be run is reported and counts as not confirmed, so makeDirectory then
    // creates nothing.
    return program.executeDialog(owner, "DlgCreateDirectory", this) == "DLG_OK";
  } catch (GExecuteDialogException& e) {
    (void)program.showMessageBox(e.what(), GProgram::MB_TYPE_ERROR);
    return false;
  }
}

bool VornDlgCreateDirectory::handleDialogMessage(GDialogMessage& msg)
{
  GDialogPanel& dlg = msg.getDialog();
  switch (msg.getID()) {
  case GM_INITDIALOG:
    dlg.setComponentValue("101", state->dirName);
    dlg.setComponentValue("103", state->createZipFile);
    return true;
  case GM_COMMAND: {
    const GString cmd = msg.getParam1String();
    if (cmd == "DLG_OK") {
      const GString name = dlg.getComponentValue("101");
      // No name: the dialog waits for one.
      if (name.isEmpty())
        return true;
      // Stored only on confirmation, so a cancelled dialog leaves the former name and choice in
      // place. A name whose creation fails later is still offered again.
      state->dirName = name;
      state->createZipFile = dlg.getComponentBoolValue("103", false);
      dlg.dismiss("DLG_OK");
    } else if (cmd == "DLG_CANCEL") {
      dlg.dismiss("DLG_CANCEL");
    }
    return true;
  }
  default:
    return false;
  }
}
