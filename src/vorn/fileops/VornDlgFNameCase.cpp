/*
 * Renames items so that name and extension get the chosen case. execute checks that the file
 * system supports this and that the panel's directory can be activated, then starts the base
 * class's processor. The dialog sets the two conversions and the mixed-case choice, which
 * handleFileItem applies to the items it is given. A failed rename goes to askRetry, which decides
 * between another try and returning to the walk.
 */
#include "vorn/fileops/VornDlgFNameCase.h"

#include "quor/GProgram.h"
#include "quor/gui/GDialogPanel.h"
#include "quor/gui/event/GDialogMessage.h"
#include "quor/primitives/GStringl.h"
#include "quor/primitives/GVArgs.h"
#include "quor/sys/GSystem.h"
#include "quor/vfs/GExtendedAttributes.h"
#include "vorn/panel/VornFilePanel.h"

namespace {

bool IsAsciiLetter(char c)
{
  // Explicit ranges keep the test independent of the locale, and bytes outside ASCII never count
  // as letters.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char ToLower(char c)
{
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char ToUpper(char c)
{
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

VornDlgFNameCase::VornDlgFNameCase(VornFilePanel& panel)
    : VornDirProgressBase(&panel, true, true, " Now Updating ", nullptr, true, true, true, true)
{
  recalcPanelWhenDone = true;
}

VornDlgFNameCase::~VornDlgFNameCase() = default;

void VornDlgFNameCase::showError(const GString& message)
{
  (void)GProgram::GetProgram().showMessageBox(message, GProgram::MB_TYPE_ERROR);
}

GString VornDlgFNameCase::ConvertCase(const GString& text, int conversion)
{
  // CASE_KEEP, 3, lies just outside the range and so returns the text unchanged, like any unknown
  // value.
  if (conversion < CASE_LOWER || conversion > CASE_WORDS)
    return text;
  GString out = text;
  bool afterLetter = false;
  for (int i = 0; i < out.length(); i++) {
    const char c = out[i];
    char to = c;
    if (conversion == CASE_LOWER)
      to = ToLower(c);
    else if (conversion == CASE_UPPER)
      to = ToUpper(c);
    else if (IsAsciiLetter(c))
      to = afterLetter ? ToLower(c) : ToUpper(c);
    // Tracks letters, not words: with CASE_WORDS "hELLO2go" becomes "Hello2Go", since the digit
    // clears the flag and the g starts anew.
    afterLetter = IsAsciiLetter(c);
    if (to != c)
      out.setCharAt(i, to);
  }
  return out;
}

bool VornDlgFNameCase::execute()
{
  if (!panel->vfsStack.top().supportsChangeFileNameCase()) {
    showError(GStringl("%VfsErrCommandNotSupported"));
    return false;
  }
  bool fellBack = false;
  if (!panel->activatePanelDriveAndDir(false, &fellBack, true))
    return false;
  return startTheDirectoryProcessor("DlgFNameCase", "%Txt_DlgFNameCase_TitleProgBar", 0);
}

bool VornDlgFNameCase::handleDialogMessage(GDialogMessage& msg)
{
  GDialogPanel& dlg = msg.getDialog();
  switch (msg.getID()) {
  case GM_INITDIALOG:
    (void)VornDirProgressBase::handleDialogMessage(msg);
    dlg.setComponentValue(GString("%d", GVArgs(110 + nameCase)), true);
    dlg.setComponentValue(GString("%d", GVArgs(115 + extensionCase)), true);
    dlg.setComponentValue("105", includeMixedCaseNames);
    dlg.getComponentByID("DLG_OK").grabFocus();
    return true;
  case GM_COMMAND: {
    const bool handled = VornDirProgressBase::handleDialogMessage(msg);
    if (msg.getParam1String() != "DLG_OK")
      return handled;
    includeMixedCaseNames = dlg.getComponentBoolValue("105", false);
    // Ids 110 to 112 stand for the three conversions; keeping the case is id 113 at start and
    // comes back as the fallback value.
    nameCase = FirstTicked(dlg, 110, 3, CASE_KEEP);
    extensionCase = FirstTicked(dlg, 115, 3, CASE_KEEP);
    dismissUnlessUnwanted(dlg, nameCase == CASE_KEEP && extensionCase == CASE_KEEP,
                          GStringl("%Txt_DlgFNameCase_NoChange"));
    return true;
  }
  default:
    return VornDirProgressBase::handleDialogMessage(msg);
  }
}

bool VornDlgFNameCase::handleFileItem(GFileItem& item, int, bool* skipped, bool* updatePanelItem)
{
  const GString oldName = item.getFileName();
  // The whole name is tested as well as its parts: "README.txt" mixes cases although neither part
  // does.
  if (!includeMixedCaseNames &&
      (item.getName().isMixedCase() || item.getExtension().isMixedCase() || oldName.isMixedCase()))
    return true;
  item.setName(ConvertCase(item.getName(), nameCase));
  item.setExtension(ConvertCase(item.getExtension(), extensionCase));
  const GString newName = item.getFileName();
  if (newName == oldName)
    return true;
  GString newPath = currentPath;
  // currentPath ends in the old name, so cutting that length leaves the directory: "/a/README" has
  // 9 characters, the last 6 go, and "/a/" takes the new name.
  newPath.cutTailFrom(newPath.length() - oldName.length());
  newPath += newName;
  // A further pass tries the same rename again; the loop ends on success or when askRetry returns
  // false, and then result is what the walk gets.
  for (;;) {
    const APIRET rc = GFile::MoveFile(currentPath, newPath);
    if (rc == NO_ERROR) {
      // The walk goes on below the new name.
      currentPath = newPath;
      // Written by path, the attribute would land on a link's target.
      if (!item.isLink())
        (void)GExtendedAttributes::DiscardEA(newPath, ".LONGNAME");
      return true;
    }
    const GString text(GStringl("%Txt_DlgFNameCase_RenameFailed"),
                       GVArgs(oldName).add(newName).add(GSystem::GetApiRetString(rc)));
    bool result = true;
    if (!askRetry(text, item.isDirectory(), skipped, updatePanelItem, &result))
      return result;
  }
}
