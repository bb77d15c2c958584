// The external-program pages: one handler per program record, edits stored
// at once. A program without a built-in alternative is always external.

#include "quor/gui/GDialogPanel.h"
#include "quor/gui/event/GDialogMessage.h"
#include "vorn/options/VornDlgOptions.h"

namespace {

// The values a page edits, without the record's built-in defaults, which
// the assignment of whole records would overwrite.
void CopyValues(const VornOptions::ProgOption& from, VornOptions::ProgOption& to)
{
  to.hasInternalVersion = from.hasInternalVersion;
  to.UseExternal = from.UseExternal;
  to.ProgPath = from.ProgPath;
  to.ProgParams = from.ProgParams;
  to.WorkingDir = from.WorkingDir;
}

}  // namespace

VornDlgOptions::Programs::~Programs() = default;

void VornDlgOptions::Programs::updateComponents(GDialogPanel& dlg)
{
  if (!options->hasInternalVersion)
    options->UseExternal = true;
  dlg.setComponentEnabled("103", options->hasInternalVersion);
  dlg.setComponentValue("103", options->UseExternal);
  dlg.setComponentValue("101", options->ProgPath);
  dlg.setComponentValue("113", options->ProgParams);
  dlg.setComponentValue("111", options->WorkingDir);
}

bool VornDlgOptions::Programs::handleDialogMessage(GDialogMessage& msg)
{
  GDialogPanel& dlg = msg.getDialog();
  switch (msg.getID()) {
  case GM_INITDIALOG:
    CopyValues(*options, backup);
    updateComponents(dlg);
    break;
  case GM_CTRLCHANGED: {
    const GString id = msg.getParam1String();
    if (id == "101")
      options->ProgPath = dlg.getComponentValue(id);
    else if (id == "113")
      options->ProgParams = dlg.getComponentValue(id);
    else if (id == "111")
      options->WorkingDir = dlg.getComponentValue(id);
    else if (id == "103")
      options->UseExternal = dlg.getComponentBoolValue(id, options->UseExternal);
    break;
  }
  case GM_COMMAND: {
    const GString cmd = msg.getParam1String();
    if (cmd == "102") {
      // The answer is the layer's form of the path, as every stored path.
      const GString path = dlg.userChooseFile("%DlgOptProg_TitleChooseProgram", options->ProgPath);
      if (!path.isEmpty())
        dlg.setComponentValue("101", path, true);
    } else if (cmd == "DLG_UNDO") {
      CopyValues(backup, *options);
      updateComponents(dlg);
    } else if (cmd == "DLG_DEFAULT") {
      options->restore();
      updateComponents(dlg);
    }
    break;
  }
  default:
    break;
  }
  return true;
}
