/*
 * Offers the cached directories that match a typed text and returns the one picked. The
 * constructor prepares the search text, execute runs the dialog, and the handler filters the cache
 * on GM_INITDIALOG, where it may close the dialog before the user has a choice to make. The answer
 * travels as the dialog's dismiss text, so the path itself, "?" or an empty text comes back from
 * executeDialog. The cache is only pointed to and must outlive this object.
 */
#include "vorn/dialogs/VornDlgDirCache.h"

#include "quor/GProgram.h"
#include "quor/exceptions/GExecuteDialogException.h"
#include "quor/gui/GDialogPanel.h"
#include "quor/gui/GListBox.h"
#include "quor/gui/event/GDialogMessage.h"
#include "vorn/panel/VornDirCache.h"

namespace {
const GString ListID("101");
const GString OkID("DLG_OK");
const GString CancelID("DLG_CANCEL");
}  // namespace

VornDlgDirCache::VornDlgDirCache(const VornDirCache* dirCache, const GString& typedText)
    : dirCache(dirCache), match(typedText)
{
  match.trim();
  match.toUpperCase();
}

VornDlgDirCache::~VornDlgDirCache() = default;

GString VornDlgDirCache::execute(GWindow* owner)
{
  GProgram& program = GProgram::GetProgram();
  try {
    return program.executeDialog(owner, "DlgDirCache", this);
  } catch (GExecuteDialogException& e) {
    (void)program.showMessageBox(e.what(), GProgram::MB_TYPE_ERROR);
    return GString::Empty;
  }
}

bool VornDlgDirCache::handleDialogMessage(GDialogMessage& msg)
{
  GDialogPanel& dlg = msg.getDialog();
  switch (msg.getID()) {
  case GM_INITDIALOG: {
    auto& list = dynamic_cast<GListBox&>(dlg.getComponentByID(ListID));
    for (const GString& path : dirCache->getDirs()) {
      // toUpperCase changes the string in place, so a copy is compared and the list keeps the path
      // as spelt.
      GString upper = path;
      if (upper.toUpperCase().indexOf(match) >= 0)
        list.addItem(path);
    }
    const int count = list.getItemCount();
    if (count == 1) {
      dlg.dismiss(list.getItemText(0));
    } else if (count == 0) {
      dlg.dismiss("?");
    } else {
      list.setSelectedIndex(0);
      list.grabFocus();
    }
    return true;
  }
  case GM_LISTBOX_DBLCLICK:
    (void)dlg.sendDialogMessage(GM_COMMAND, OkID);
    return true;
  case GM_COMMAND: {
    const GString cmd = msg.getParam1String();
    if (cmd == OkID) {
      auto& list = dynamic_cast<GListBox&>(dlg.getComponentByID(ListID));
      const int sel = list.getSelectedIndex();
      // OK without a selection answers like Cancel.
      dlg.dismiss(sel >= 0 ? list.getItemText(sel) : GString::Empty);
    } else if (cmd == CancelID) {
      dlg.dismiss(GString::Empty);
    }
    return true;
  }
  default:
    return false;
  }
}
