/*
 * Sets or clears four attribute bits on the items of a walk. execute picks the starting states,
 * the dialog lets the user change them, and handleFileItem applies them to the items it is given
 * and writes an item back when a bit really changed. The four states link these steps: STATE_LEAVE
 * in one of them keeps that bit as it is.
 */
#include "vorn/fileops/VornDlgFileAttributes.h"

#include "quor/gui/GDialogPanel.h"
#include "quor/gui/event/GDialogMessage.h"
#include "quor/primitives/GStringl.h"
#include "vorn/panel/VornFilePanel.h"

namespace {

// A state the box cannot give (no number, out of range) changes nothing.
int ReadState(GDialogPanel& dlg, const char* id)
{
  const int v = dlg.getComponentIntValue(id, VornDlgFileAttributes::STATE_LEAVE);
  return v == VornDlgFileAttributes::STATE_CLEAR || v == VornDlgFileAttributes::STATE_SET
             ? v
             : VornDlgFileAttributes::STATE_LEAVE;
}

// Applies one state to one bit; answers whether the bit changed.
bool Apply(int& attributes, int bit, int state)
{
  // The answer compares values, so setting a bit already set counts as no change: with attributes
  // 5 and bit 4, STATE_SET gives 5 and false, STATE_CLEAR gives 1 and true.
  const int before = attributes;
  if (state == VornDlgFileAttributes::STATE_CLEAR)
    attributes &= ~bit;
  else if (state == VornDlgFileAttributes::STATE_SET)
    attributes |= bit;
  return attributes != before;
}

}  // namespace

VornDlgFileAttributes::VornDlgFileAttributes(VornFilePanel& panel)
    : VornDirProgressBase(&panel, true, true, " Now Updating ", nullptr, true, true, true, true)
{}

VornDlgFileAttributes::~VornDlgFileAttributes() = default;

bool VornDlgFileAttributes::execute()
{
  // Tagged items may differ among themselves, so nothing is preset from one of them; a single item
  // shows its own bits.
  if (panel->numTagged > 0) {
    archiveState = hiddenState = systemState = readOnlyState = STATE_LEAVE;
  } else {
    const VornFileItem* cur = panel->getCurItem();
    if (cur == nullptr)
      return false;
    readOnlyState = cur->isReadOnly() ? STATE_SET : STATE_CLEAR;
    archiveState = cur->isArchive() ? STATE_SET : STATE_CLEAR;
    hiddenState = cur->isHidden() ? STATE_SET : STATE_CLEAR;
    systemState = cur->isSystem() ? STATE_SET : STATE_CLEAR;
  }
  return startTheDirectoryProcessor("DlgFileAttributes", "%Txt_DlgFileAttributes_TitleProgBar", 0);
}

bool VornDlgFileAttributes::handleDialogMessage(GDialogMessage& msg)
{
  GDialogPanel& dlg = msg.getDialog();
  switch (msg.getID()) {
  case GM_INITDIALOG:
    (void)VornDirProgressBase::handleDialogMessage(msg);
    dlg.setComponentValue("104", readOnlyState);
    dlg.setComponentValue("105", archiveState);
    dlg.setComponentValue("106", hiddenState);
    dlg.setComponentValue("107", systemState);
    dlg.getComponentByID("DLG_OK").grabFocus();
    return true;
  case GM_COMMAND: {
    const bool handled = VornDirProgressBase::handleDialogMessage(msg);
    if (msg.getParam1String() != "DLG_OK")
      return handled;
    readOnlyState = ReadState(dlg, "104");
    archiveState = ReadState(dlg, "105");
    hiddenState = ReadState(dlg, "106");
    systemState = ReadState(dlg, "107");
    // All four on STATE_LEAVE would change nothing, so that case is passed as the unwanted one
    // with its text.
    dismissUnlessUnwanted(dlg,
                          readOnlyState == STATE_LEAVE && archiveState == STATE_LEAVE && hiddenState == STATE_LEAVE &&
                              systemState == STATE_LEAVE,
                          GStringl("%Txt_DlgFileAttributes_ConfirmNoChange"));
    return true;
  }
  default:
    return VornDirProgressBase::handleDialogMessage(msg);
  }
}

bool VornDlgFileAttributes::handleFileItem(GFileItem& item, int, bool* skipped, bool* updatePanelItem)
{
  bool changed = Apply(item.attributes, FILE_READONLY, readOnlyState);
  // Apply stands left of || because a true changed would otherwise skip the call and leave this
  // bit untouched.
  changed = Apply(item.attributes, FILE_ARCHIVED, archiveState) || changed;
  changed = Apply(item.attributes, FILE_HIDDEN, hiddenState) || changed;
  changed = Apply(item.attributes, FILE_SYSTEM, systemState) || changed;
  // All four bits are settled before the one write; without a change the item is not written and
  // ok keeps its value.
  if (changed)
    ok = setPathInfo(item, skipped, updatePanelItem);
  return ok;
}
