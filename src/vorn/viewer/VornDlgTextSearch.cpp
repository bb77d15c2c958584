/*
 * Keeps the parameters of a text search and lets the user edit them in a dialog.
 * userEditSearchParams runs the dialog with this object as its handler: the init message copies
 * the fields into the controls, and only OK copies them back, so a cancelled dialog leaves the
 * last search intact. Once setSearchParams has supplied the values, the search runs without dialog
 * or message box.
 */
#include "vorn/viewer/VornDlgTextSearch.h"

#include "quor/GProgram.h"
#include "quor/exceptions/GExecuteDialogException.h"
#include "quor/gui/GDialogPanel.h"
#include "quor/gui/event/GDialogMessage.h"
#include "quor/primitives/GStringl.h"

namespace {
const GString PatternID("SearchPattern");
const GString ForwardID("Foreward");
const GString BackwardID("Backward");
const GString CaseID("CaseSen");
const GString WholeWordID("WholeWord");
const GString OkID("DLG_OK");
const GString CancelID("DLG_CANCEL");
}  // namespace

VornDlgTextSearch::VornDlgTextSearch() = default;

VornDlgTextSearch::~VornDlgTextSearch() = default;

bool VornDlgTextSearch::userEditSearchParams(GWindow& parent)
{
  if (paramsPreset)
    return true;
  GProgram& program = GProgram::GetProgram();
  // Null when the parent is no GTextViewer; choosePattern then offers the last search string.
  searchViewer = dynamic_cast<GTextViewer*>(&parent);
  GString result;
  try {
    result = program.executeDialog(&parent, "DlgTextSearch", this);
  } catch (GExecuteDialogException& e) {
    // Cleared on failure as well as after a normal end, so that no pointer to the viewer outlives
    // the dialog.
    searchViewer = nullptr;
    (void)program.showMessageBox(e.what(), GProgram::MB_TYPE_ERROR);
    return false;
  }
  searchViewer = nullptr;
  return result == OkID;
}

void VornDlgTextSearch::onSearchStringNotFound(GWindow& parent)
{
  if (paramsPreset)
    return;
  GStringl text("%Txt_DlgTextSearch_MsgTxtNotFound", GVArgs(searchString));
  (void)parent.showMessageBox(text, GMessageBox::TYPE_INFO, GString::Empty, GStringl("%Txt_DlgTextSearch_Title"));
}

void VornDlgTextSearch::setSearchParams(const GTextViewer::SearchParams& params)
{
  searchString = params.searchString;
  searchForward = params.searchForward;
  caseSensitive = params.caseSensitive;
  wholeWord = params.wholeWord;
  // Nothing in this class resets the flag, so the object stays preset for the rest of its life.
  paramsPreset = true;
}

GString VornDlgTextSearch::choosePattern(const GTextViewer* viewer) const
{
  if (viewer == nullptr || !viewer->isAnySelectedText() || !viewer->isSelectionOnOneLine())
    return searchString;
  GString selected;
  (void)viewer->getSelectedText(selected);
  // The line end goes before the length is measured: 256 characters plus CR and LF still fit,
  // while 257 characters fall back to searchString. A selection of nothing but a line end becomes
  // empty and falls back too.
  while (!selected.isEmpty() && (selected.lastChar() == '\n' || selected.lastChar() == '\r'))
    selected.removeLastChar();
  if (selected.isEmpty() || selected.length() > MaxSelectionPattern)
    return searchString;
  return selected;
}

bool VornDlgTextSearch::handleDialogMessage(GDialogMessage& msg)
{
  GDialogPanel& dlg = msg.getDialog();
  switch (msg.getID()) {
  case GM_INITDIALOG:
    dlg.setComponentValue(PatternID, choosePattern(searchViewer), true);
    dlg.setComponentValue(CaseID, caseSensitive, true);
    dlg.setComponentValue(WholeWordID, wholeWord, true);
    dlg.setComponentValue(ForwardID, searchForward, true);
    // Both direction buttons are set explicitly from the one flag; OK reads back only ForwardID,
    // since the other is its opposite.
    dlg.setComponentValue(BackwardID, !searchForward, true);
    // The notification of an empty pattern does not come from every
    // entry, so the button's state is set here as well.
    dlg.setComponentEnabled(OkID, !dlg.isComponentEmpty(PatternID));
    // Typing goes into the pattern at once.
    (void)dlg.setComponentFocus(PatternID);
    return true;
  case GM_CTRLCHANGED:
    // Follows each change of the pattern, so OK is enabled exactly while there is something to
    // search for.
    if (msg.getParam1String() == PatternID)
      dlg.setComponentEnabled(OkID, !dlg.isComponentEmpty(PatternID));
    return true;
  case GM_COMMAND: {
    const GString cmd = msg.getParam1String();
    if (cmd == OkID) {
      // Enter in the entry presses the default button even while disabled.
      if (dlg.isComponentEmpty(PatternID))
        return true;
      // The fields are stored before the dialog is dismissed, so they are current when
      // userEditSearchParams returns true.
      searchString = dlg.getComponentValue(PatternID);
      caseSensitive = dlg.getComponentBoolValue(CaseID, false);
      wholeWord = dlg.getComponentBoolValue(WholeWordID, false);
      searchForward = dlg.getComponentBoolValue(ForwardID, true);
      dlg.dismiss(OkID);
    } else if (cmd == CancelID) {
      dlg.dismiss(CancelID);
    }
    return true;
  }
  default:
    return false;
  }
}
