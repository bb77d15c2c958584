/*
 * Walks the user through numbered tip texts and remembers where the walk stopped. Execute keeps
 * the handler on its stack for the whole modal run, and the constructor has counted the texts
 * before the dialog asks for anything. Loading the profile sets tipIndex and steps to the
 * following tip, the two step buttons go through the same showTip, and writing the profile stores
 * the number reached.
 */
#include "vorn/dialogs/VornDlgStartupTip.h"

#include <algorithm>

#include "quor/GProgram.h"
#include "quor/exceptions/GExecuteDialogException.h"
#include "quor/gui/GBorder.h"
#include "quor/gui/GDialogPanel.h"
#include "quor/gui/GInsets.h"
#include "quor/gui/event/GDialogMessage.h"
#include "quor/primitives/GStringl.h"
#include "quor/primitives/GVArgs.h"
#include "quor/resource/GResourceTable.h"
#include "quor/util/GSectionBag.h"

namespace {

const char* const Section = "StartupTip";

GString TipKey(int index)
{
  // Three digits with leading zeros: 7 gives "DlgStartupTip_Tip007".
  return GString("DlgStartupTip_Tip%03d", GVArgs(index));
}

bool HasTip(int index)
{
  return GProgram::GetProgram().getResourceTable().getTextResource(TipKey(index)) != nullptr;
}

}  // namespace

VornDlgStartupTip::VornDlgStartupTip()
{
  // Counting ends at the first missing number: with 001, 002 and 004 the count is 2.
  while (HasTip(tipCount + 1))
    tipCount++;
}

VornDlgStartupTip::~VornDlgStartupTip() = default;

void VornDlgStartupTip::Execute(GWindow& owner)
{
  GProgram& program = GProgram::GetProgram();
  VornDlgStartupTip handler;
  try {
    (void)program.executeDialog(&owner, "DlgStartupTip", &handler);
  } catch (GExecuteDialogException& e) {
    (void)program.showMessageBox(e.what(), GProgram::MB_TYPE_ERROR);
  }
}

bool VornDlgStartupTip::IsShowAtStartup()
{
  return GProgram::GetProgram().getIniProperties().getBool(Section, "Show", true);
}

void VornDlgStartupTip::showTip(GDialogPanel& dlg, int step)
{
  // A number past either end, a stored one included, starts with the first.
  tipIndex += step;
  // With three tips, a step on from 3 gives 4, which has no text, so tip 1 follows.
  if (tipIndex < 1 || !HasTip(tipIndex))
    tipIndex = 1;
  dlg.setComponentValue("TIP", GStringl((GString("%") + TipKey(tipIndex)).cstring()), false);
  dlg.setComponentValue("TipCount", GStringl("%DlgStartupTip_TipCount", GVArgs(tipIndex).add(tipCount)), false);
  dlg.setComponentEnabled("CmdPrev", tipIndex > 1);
}

bool VornDlgStartupTip::handleDialogMessage(GDialogMessage& msg)
{
  GDialogPanel& dlg = msg.getDialog();
  GSectionBag& ini = GProgram::GetProgram().getIniProperties();
  switch (msg.getID()) {
  case GM_INITDIALOG: {
    GWindow& tip = dlg.getComponentByID("TIP");
    tip.setInsets(GInsets(4, 4, 4, 4));
    tip.setBorder(new GLineBorder(GLineBorder::OUTER), true);
    const GColor back = dlg.getBackgroundColor();
    // Each channel is 16 lighter than the dialog and held at 255, so 250 becomes 255 and not 266.
    tip.setBackgroundColor(GColor(std::min(255, back.getRed() + 16), std::min(255, back.getGreen() + 16),
                                  std::min(255, back.getBlue() + 16)));
    tip.setForegroundColor(dlg.getForegroundColor());
    return true;
  }
  case GM_QUERYPROFILE:
    dlg.setComponentValue("DontShow", !IsShowAtStartup(), false);
    // Past the last tip, the showing starts again with the first.
    tipIndex = ini.getInt(Section, "Index", 0, tipCount, tipIndex);
    // A stored 4 shows tip 5.
    showTip(dlg, 1);
    return true;
  case GM_WRITEPROFILE:
    ini.putBool(Section, "Show", !dlg.getComponentBoolValue("DontShow", false), true);
    // The number on view is stored as it is; the step to the next one belongs to loading.
    ini.putInt(Section, "Index", tipIndex, true);
    return true;
  case GM_CLOSEWIN:
    dlg.dismiss(GString::Empty);
    return true;
  case GM_COMMAND: {
    const GString cmd = msg.getParam1String();
    if (cmd == "CmdOk")
      dlg.dismiss(GString::Empty);
    else if (cmd == "CmdNext")
      showTip(dlg, 1);
    else if (cmd == "CmdPrev")
      showTip(dlg, -1);
    return true;
  }
  default:
    return false;
  }
}
