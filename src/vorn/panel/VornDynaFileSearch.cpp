/*
 * Runs the entry field that lies over a panel's header and moves the panel's cursor while the user
 * types. Each text change searches the panel and selects the item found. Losing the focus hides
 * the field, and gaining it while hidden sends a message to itself, whose handler passes the focus
 * on through the main window.
 */
#include "vorn/panel/VornDynaFileSearch.h"

#include <string>

#include "os2/utf8.h"
#include "quor/GProgram.h"
#include "quor/gui/GBorder.h"
#include "quor/gui/GFrameWindow.h"
#include "quor/gui/event/GKeyMessage.h"
#include "quor/gui/event/GUserMessage.h"
#include "vorn/panel/VornFilePanel.h"
#include "vorn/panel/chrome/VornFilePanelFrame.h"
#include "vorn/panel/chrome/VornFilePanelHeader.h"

namespace {

const char* const EnsureFocusMessage = "ENSURE_FOCUS";

}  // namespace

VornDynaFileSearch::VornDynaFileSearch(VornFilePanelHeader& header)
    : GMultiLineEditor("DynaSearch", GString::Empty, header, 0, OPT_PROFILE_2, TextLimit, false, false, false, true,
                       true),
      header(header)
{
  setInsets(GInsets(1, 2, 1, 2));
  setBorder(new GLineBorder(GLineBorder::INNER), true);
  setBackgroundColor(GColor(255, 255, 0));
  setForegroundColor(GColor(0, 0, 0));
}

VornDynaFileSearch::~VornDynaFileSearch() {}

void VornDynaFileSearch::fireValueChangeListeners()
{
  GMultiLineEditor::fireValueChangeListeners();
  // The frame builds the header before the panel it reaches it through.
  if (!header.frameWin.isBuilt())
    return;
  VornFilePanel& panel = header.getPanel();
  // From the item before the current one, so that a current item that
  // still matches stays current.
  const int found = panel.findNextMatchingItem(getText(), panel.curItem - 1);
  // With current item 5 the search is given 4, so a match at 5 changes nothing. A negative result
  // means no match and leaves the cursor where it is.
  if (found >= 0 && found != panel.curItem)
    (void)panel.selectItem(found);
}

void VornDynaFileSearch::onFocusKill()
{
  GMultiLineEditor::onFocusKill();
  setVisible(false);
}

void VornDynaFileSearch::onFocusSet()
{
  GMultiLineEditor::onFocusSet();
  // The focus is handed on from onUserMessage, not from within this focus change.
  if (!isVisible())
    (void)sendUserMessage(EnsureFocusMessage);
}

bool VornDynaFileSearch::onKeyDown(const GKeyMessage& key)
{
  // Alt may stay held while the name is typed.
  if (key.isAltDown() && !key.isCtrlDown() && key.getCodePoint() != 0) {
    std::string text;
    // insertText takes a string, so the code point is first encoded as UTF-8. Keys with Ctrl held
    // or without a character go to the base editor.
    os2::utf8::Append(text, key.getCodePoint());
    insertText(GString(text.c_str()));
    return true;
  }
  return GMultiLineEditor::onKeyDown(key);
}

bool VornDynaFileSearch::onUserMessage(GUserMessage& msg)
{
  if (msg.getParam1String() != EnsureFocusMessage)
    return GMultiLineEditor::onUserMessage(msg);
  EnsureMainWindowFocus();
  return true;
}

void VornDynaFileSearch::EnsureMainWindowFocus()
{
  GProgram* program = GProgram::FindProgram();
  // Does nothing when there is no program or its main window is not a frame window.
  if (GFrameWindow* main = program != nullptr ? dynamic_cast<GFrameWindow*>(program->getMainWindow()) : nullptr)
    main->ensureFocusOK();
}
