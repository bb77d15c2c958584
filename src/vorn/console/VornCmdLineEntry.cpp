// The command-line entry.
//
// Contents: construction and the child list - running commands - settings
// - editing (paste, insert mode) - the commands - keys and the popup menu -
// file-name completion.

#include "vorn/console/VornCmdLineEntry.h"

#include <algorithm>
#include <cstring>

#include "quor/GProgram.h"
#include "quor/exceptions/GIllegalStateException.h"
#include "quor/gui/GBorder.h"
#include "quor/gui/GColor.h"
#include "quor/gui/event/GKeyMessage.h"
#include "quor/gui/event/GMouseEvent.h"
#include "quor/gui/event/GMouseListener.h"
#include "quor/primitives/GVArgs.h"
#include "quor/sys/GSystem.h"
#include "quor/util/GCmdLineParameters.h"
#include "quor/util/GSectionBag.h"
#include "vorn/app/Vorn.h"
#include "vorn/console/VornCmdLine.h"
#include "vorn/console/VornConsoleMonitor.h"
#include "vorn/console/VornProcessLauncher.h"
#include "vorn/mainwin/VornMainWindow.h"
#include "vorn/panel/VornFilePanel.h"

namespace {

// The static methods reach the entry through this pointer. The first entry built sets it and
// clears it when destroyed; an entry built while it is set does not replace it.
VornCmdLineEntry* Current = nullptr;

// Plain comparisons take any char value, whereas isspace is undefined for negative ones other than
// EOF.
bool IsBlank(char c)
{
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Where a file-name word stops.
bool IsWordBreak(char c)
{
  return IsBlank(c) || c == '/' || c == '\\' || c == '"' || c == '\'';
}

// Inside single quotes a quote is written as quote, backslash, quote, quote.
GString EscapeQuotes(const GString& s)
{
  GString out(s.length() + 4);
  for (int i = 0; i < s.length(); i++) {
    if (s[i] == '\'')
      out += "'\\''";
    else
      out += s[i];
  }
  return out;
}

// The length after escaping, which can exceed the name's own: it's has 4 characters and becomes
// it'\''s with 7. The selection in autoCompleteFileName is placed by it.
int EscapedLength(const GString& s)
{
  return EscapeQuotes(s).length();
}

bool IsQuote(char c)
{
  return c == '"' || c == '\'';
}

// A press of the second button opens the popup menu over the entry.
class PopupOnButton2 : public GMouseListener
{
  // A reference, so the listener must not be used after the entry is gone.
  VornCmdLineEntry& owner;

public:
  explicit PopupOnButton2(VornCmdLineEntry& owner) : owner(owner) {}
  virtual bool mousePressed(const GMouseEvent& ev) override
  {
    // Other buttons are reported as not handled.
    if (ev.getButton() != GMouseEvent::BUTTON2)
      return false;
    owner.grabFocus(false);
    owner.setVisiblePopupMenu(true, ev.getX(), ev.getY());
    return true;
  }
};

}  // namespace

// ---- Construction and the child list ----

VornCmdLineEntry::VornCmdLineEntry(GWindow& parent)
    : GMultiLineEditor("Entry", "Center", parent, WS_VISIBLE, 0, MaxTextLength, false, false, false, false, true),
      children(4, 4), commandHistory(*this, 256), directoryHistory(
                                                      [](const GString& dir) {
                                                        // The panel is looked up when the history calls, not
                                                        // when it is built, so a change of the current panel
                                                        // is followed. Without a panel the move counts as
                                                        // failed.
                                                        VornFilePanel* panel = Vorn::FindCurrentPanel();
                                                        return panel != nullptr && panel->activateDir(dir);
                                                      },
                                                      128),
      dirStack(8, 4), peerInsertMode(IsInsertMode())
{
  // Set early, and just by the first entry; the destructor makes the matching check.
  if (Current == nullptr)
    Current = this;
  sepSessionApps.setDefaults();
  getPeer().addMouseListener(new PopupOnButton2(*this), true);
  setInsets(GInsets(2, 2, 2, 2));
  auto* border = new GLineBorder();
  border->setBackgroundColor(GColor(127, 127, 127).getBrighter(64, true));
  setBorder(border, true);
  Vorn* vorn = Vorn::FindVorn();
  // The accelerators, the font and the popup menu come from the application object's options or
  // are set along with them; without that object the entry goes without.
  if (vorn != nullptr) {
    setAccelTable("CommandLineAccel");
    setFontNameSize(vorn->options.defaultFontCmdLine);
    setPopupMenu("CommandLineMenu", vorn->options.FancyPopupMenues);
  }
}

VornCmdLineEntry::~VornCmdLineEntry()
{
  // A launcher thread may still be on its way: it is cut off from this
  // window, and one that does not end soon is left to itself rather than
  // destroyed under its feet.
  for (int i = 0; i < children.getCount(); i++) {
    // All children are cut off before the wait for the first one begins, so that none can call
    // into this entry while another is waited for.
    children[i].entryIsGone();
    children[i].setDetached();
  }
  // Goes backwards because detach takes an element out of the list, which would shift those still
  // to be visited.
  for (int i = children.getCount() - 1; i >= 0; i--) {
    // Each child gets up to 3000 ms, looked at every 20 ms, so two that hang can hold up the
    // closing for about six seconds.
    for (int waited = 0; children[i].isRunning() && waited < 3000; waited += 20)
      GThread::Sleep(20);
    // Taken out of the list, a thread that still runs is not destroyed along with it.
    if (children[i].isRunning())
      (void)children.detach(i);
  }
  // An entry that was not the current one leaves the pointer to its holder.
  if (Current == this)
    Current = nullptr;
}

VornCmdLineEntry& VornCmdLineEntry::GetCmdLineEntry()
{
  // Throws rather than returning null, as the result is a reference; the other static methods here
  // do nothing in that case.
  if (Current == nullptr)
    gthrow_(GIllegalStateException("No command line exists."));
  return *Current;
}

void VornCmdLineEntry::AddToDirHistory(const GString& dir)
{
  // Can be called before an entry exists; the directory is then not recorded.
  if (Current != nullptr && !dir.isEmpty())
    (void)Current->directoryHistory.add(dir);
}

void VornCmdLineEntry::CurrentPathHasChanged()
{
  if (Current == nullptr)
    return;
  if (auto* line = dynamic_cast<VornCmdLine*>(Current->getParentWindow()))
    line->currentPathHasChanged();
}

VornConsoleMonitor* VornCmdLineEntry::getConsoleMonitor() const
{
  // Null when the parent is of another type or has no monitor, so each caller has to check.
  auto* line = dynamic_cast<VornCmdLine*>(getParentWindow());
  return line != nullptr ? line->getMonitor() : nullptr;
}

bool VornCmdLineEntry::isCommandLineShown() const
{
  const GWindow* line = getParentWindow();
  // An entry without a parent counts as shown; otherwise replaceSelection would refuse to change
  // it.
  return line == nullptr || line->isVisible();
}

// ---- Running commands ----

bool VornCmdLineEntry::executeTypedCommand()
{
  // The text is fetched before the line is emptied. The order of the checks matters too: the
  // waiting child comes before the test for blanks, since an empty line can be an answer to it.
  const GString command = getText();
  if (waitingLauncher != nullptr) {
    // The line is for the child that waits for it, empty or not.
    setText(GString::Empty);
    return sendLineToWaitingChild(command);
  }
  // Trims a copy, so the command that runs keeps its blanks as typed.
  if (GString(command).trim().isEmpty())
    return false;
  VornFilePanel* panel = Vorn::FindCurrentPanel();
  const GString dir = panel != nullptr ? panel->getCurrentSysDirectory(false) : GString::Empty;
  setText(GString::Empty);
  // Puts browsing back to its start; at position 0 onInitMenu disables the step towards newer
  // commands.
  commandHistory.setBrowsePos(0);
  // Moves the monitor to its end before the command starts, so that new output comes into view.
  if (VornConsoleMonitor* monitor = getConsoleMonitor())
    monitor->gotoPos(monitor->getLinesCount(), 0, true);
  Vorn* vorn = Vorn::FindVorn();
  const bool closeOnExit = vorn != nullptr && vorn->options.conVarious.defaultCloseConOnExit;
  return executeCommand(command, dir, EXEC_ECHO | (closeOnExit ? EXEC_CLOSE_ON_EXIT : 0));
}

bool VornCmdLineEntry::executeHistoricCommand(int index, const GString& workDir, int flags)
{
  // A bad index gives false and runs nothing.
  if (index < 0 || index >= commandHistory.getCount())
    return false;
  // The history changes as the command runs: work on a copy.
  const GString command = commandHistory.getItem(index);
  return executeCommand(command, workDir, flags);
}

// ---- Settings ----

namespace {

// Reading and writing share these names; a change in one place alone would lose the saved
// histories.
const GString CmdHistorySection("{ CmdHistory }");
const GString DirHistorySection("{ DirHistory }");

}  // namespace

void VornCmdLineEntry::queryProfile(const GString& section)
{
  GMultiLineEditor::queryProfile(section);
  queryColorProfile(section);
  const GSectionBag& ini = GProgram::GetProgram().getIniProperties();
  internalCommands.queryProfile(ini);
  aliases.queryProfile(ini);
  sepSessionApps.queryProfile(ini);
  commandHistory.queryProfile(ini, CmdHistorySection);
  directoryHistory.queryProfile(ini, DirHistorySection);
}

void VornCmdLineEntry::writeProfile(const GString& section, bool force)
{
  GMultiLineEditor::writeProfile(section, force);
  GSectionBag& ini = GProgram::GetProgram().getIniProperties();
  Vorn* vorn = Vorn::FindVorn();
  // Each group is saved when forced or when its option asks for it. Without the application object
  // and without force all these flags are false.
  const bool cmd = force || (vorn != nullptr && vorn->options.saveOnExit.CmdHistory);
  const bool dirs = force || (vorn != nullptr && vorn->options.saveOnExit.DirHistory);
  const bool other = force || (vorn != nullptr && vorn->options.saveOnExit.AllOther);
  writeColorProfile(section, force || (vorn != nullptr && vorn->options.saveOnExit.Colors));
  internalCommands.writeProfile(ini, other);
  aliases.writeProfile(ini, other);
  sepSessionApps.writeProfile(ini, other);
  // The histories are either written or deleted from the settings. Merely skipping the write would
  // leave an older history there, to be read again at the next start.
  if (cmd)
    commandHistory.writeProfile(ini, CmdHistorySection, true);
  else
    (void)ini.deleteSection(CmdHistorySection);
  if (dirs)
    directoryHistory.writeProfile(ini, DirHistorySection, true);
  else
    (void)ini.deleteSection(DirHistorySection);
}

// ---- Editing ----

void VornCmdLineEntry::replaceSelection(const GString& text)
{
  // A hidden command line is not changed. Clearing, pasting a part, inserting a name and
  // completion all pass through here.
  if (isCommandLineShown())
    insertText(text);
}

void VornCmdLineEntry::paste()
{
  const GString text = GSystem::GetClipboardText();
  // Finds the first line break, as just the first line is pasted: from "dir", a line break and
  // "ls" the entry takes "dir", with end = 3.
  int end = -1;
  for (int i = 0; i < text.length() && end < 0; i++)
    if (text[i] == '\r' || text[i] == '\n')
      end = i;
  // Text that starts with a line break has an empty first line: there is a beep and the entry
  // stays as it is.
  if (end == 0) {
    GSystem::Beep(400, 50);
    return;
  }
  if (end > 0) {
    replaceSelection(text.substring(0, end));
    return;
  }
  // Text beyond the limit is cut rather than refused as a whole.
  const int room = MaxTextLength - (getTextLength() - (getSelectionEnd() - getSelectionStart()));
  // The selected characters count as room because the paste replaces them: with 100 characters of
  // which 20 are selected, the room is the limit minus 80.
  if (text.length() > room) {
    replaceSelection(text.substring(0, std::max(0, room)));
    return;
  }
  GMultiLineEditor::paste();
}

bool VornCmdLineEntry::IsInsertMode()
{
  // The mode is a system value, shared by all windows of the desktop.
  return WinQuerySysValue(HWND_DESKTOP, SV_INSERTMODE) != 0;
}

void VornCmdLineEntry::setInsertMode(bool on)
{
  // There are two modes to keep in step, the system's and the control's, and each is changed just
  // when it differs.
  if (IsInsertMode() != on)
    (void)WinSetSysValue(HWND_DESKTOP, SV_INSERTMODE, on ? 1 : 0);
  // The control keeps a mode of its own, which Insert toggles.
  if (peerInsertMode != on) {
    // Insert toggles, so sending it to a control that is already in the wanted mode would turn the
    // mode round. peerInsertMode is the record of the control's mode and must change with each key
    // sent.
    sendKeyToPeer(VK_INSERT, 0x68, false);
    peerInsertMode = on;
  }
}

bool VornCmdLineEntry::hasSelection() const
{
  const int start = getSelectionStart();
  const int end = getSelectionEnd();
  // An empty range, or a negative start, does not count as a selection.
  return end > start && start >= 0 && end > 0;
}

void VornCmdLineEntry::sendKeyToPeer(int virtualKey, int scanCode, bool ctrl)
{
  // Builds the parameters of WM_CHAR: in mp1 the flags fill the low word, then come a repeat count
  // of 1 and the scan code in the top byte; in mp2 the virtual key fills the high word. Insert
  // with scan code 0x68 makes the high word of mp1 0x6801. The character code stays 0, as KC_CHAR
  // is not set.
  const ULONG flags = KC_VIRTUALKEY | KC_SCANCODE | KC_TOGGLE | (ctrl ? KC_CTRL : 0);
  const ULONG mp1 = flags | (1UL << 16) | (static_cast<ULONG>(scanCode) << 24);
  const ULONG mp2 = static_cast<ULONG>(virtualKey) << 16;
  (void)getPeer().callDefaultMsgProc(GWindowMessage(WM_CHAR, MPFROMLONG(mp1), MPFROMLONG(mp2)));
}

// ---- The commands ----

DEFINE_COMMAND_TABLE(VornCmdLineEntry)
{
  // onInitMenu uses the same strings to enable and check commands, so a name changed here must be
  // changed there as well.
  ADD_COMMAND("cmdClear", cmdClear);
  ADD_COMMAND("cmdCopy", cmdCopy);
  ADD_COMMAND("cmdCopyAllCommandLineText", cmdCopyAllCommandLineText);
  ADD_COMMAND("cmdCut", cmdCut);
  ADD_COMMAND("cmdMoveCaretRight", cmdMoveCaretRight);
  ADD_COMMAND("cmdMoveCaretLeft", cmdMoveCaretLeft);
  ADD_COMMAND("cmdMoveCaretHome", cmdMoveCaretHome);
  ADD_COMMAND("cmdMoveCaretEnd", cmdMoveCaretEnd);
  ADD_COMMAND("cmdMoveCaretWordRight", cmdMoveCaretWordRight);
  ADD_COMMAND("cmdMoveCaretWordLeft", cmdMoveCaretWordLeft);
  ADD_COMMAND("cmdPaste", cmdPaste);
  ADD_COMMAND("cmdScrollConMonHome", cmdScrollConMonHome);
  ADD_COMMAND("cmdScrollConMonTop", cmdScrollConMonTop);
  ADD_COMMAND("cmdScrollConMonEnd", cmdScrollConMonEnd);
  ADD_COMMAND("cmdScrollConMonBottom", cmdScrollConMonBottom);
  ADD_COMMAND("cmdScrollConMonUp", cmdScrollConMonUp);
  ADD_COMMAND("cmdScrollConMonDown", cmdScrollConMonDown);
  ADD_COMMAND("cmdScrollConMonLeft", cmdScrollConMonLeft);
  ADD_COMMAND("cmdScrollConMonRight", cmdScrollConMonRight);
  ADD_COMMAND("cmdScrollConMonPageUp", cmdScrollConMonPageUp);
  ADD_COMMAND("cmdScrollConMonPageDown", cmdScrollConMonPageDown);
  ADD_COMMAND("cmdSelectAll", cmdSelectAll);
  ADD_COMMAND("cmdToggleInsertMode", cmdToggleInsertMode);
}

void VornCmdLineEntry::cmdClear(GAbstractCommand*)
{
  // Deletes the selection, not the whole line, which is why the menu enables it by the selection.
  replaceSelection(GString::Empty);
}

void VornCmdLineEntry::cmdCopy(GAbstractCommand*)
{
  copy();
}

// Takes the whole line whether or not something is selected.
void VornCmdLineEntry::cmdCopyAllCommandLineText(GAbstractCommand*)
{
  (void)GSystem::CopyTextToClipboard(getText());
}

void VornCmdLineEntry::cmdCut(GAbstractCommand*)
{
  cut();
}

void VornCmdLineEntry::cmdMoveCaretRight(GAbstractCommand*)
{
  // The control moves its own caret, as if the key had been pressed in it.
  sendKeyToPeer(VK_RIGHT, 0x64, false);
}

void VornCmdLineEntry::cmdMoveCaretLeft(GAbstractCommand*)
{
  sendKeyToPeer(VK_LEFT, 0x63, false);
}

void VornCmdLineEntry::cmdMoveCaretHome(GAbstractCommand*)
{
  moveCaretHome();
}

void VornCmdLineEntry::cmdMoveCaretEnd(GAbstractCommand*)
{
  moveCaretEnd();
}

void VornCmdLineEntry::cmdMoveCaretWordRight(GAbstractCommand*)
{
  moveCaretWordRight();
}

void VornCmdLineEntry::cmdMoveCaretWordLeft(GAbstractCommand*)
{
  // Left with Ctrl is the control's own step by a word.
  sendKeyToPeer(VK_LEFT, 0x63, true);
}

void VornCmdLineEntry::cmdPaste(GAbstractCommand*)
{
  paste();
}

void VornCmdLineEntry::cmdScrollConMonHome(GAbstractCommand*)
{
  VornConsoleMonitor* m = getConsoleMonitor();
  if (m != nullptr && m->getFirstVisibleColumn() > 0)
    (void)m->onHScrollSliderTrack(0);
}

void VornCmdLineEntry::cmdScrollConMonTop(GAbstractCommand*)
{
  if (VornConsoleMonitor* m = getConsoleMonitor())
    (void)m->onVScrollSliderTrack(0);
}

void VornCmdLineEntry::cmdScrollConMonEnd(GAbstractCommand*)
{
  VornConsoleMonitor* m = getConsoleMonitor();
  if (m == nullptr)
    return;
  // The columns that do not fit. With a longest line of 200 and 80 visible, room is 120 and the
  // slider goes to 121, one column past the end of the text. Once the view stands there, nothing
  // more happens.
  const int room = m->getMaxLineLength() - m->getVisibleColumnCount();
  if (room >= m->getFirstVisibleColumn())
    (void)m->onHScrollSliderTrack(room + 1);
}

void VornCmdLineEntry::cmdScrollConMonBottom(GAbstractCommand*)
{
  VornConsoleMonitor* m = getConsoleMonitor();
  // Needs more lines than fit: 500 lines with 40 visible give position 461.
  if (m != nullptr && m->getVisibleLineCount() < m->getLinesCount())
    (void)m->onVScrollSliderTrack(m->getLinesCount() - m->getVisibleLineCount() + 1);
}

void VornCmdLineEntry::cmdScrollConMonUp(GAbstractCommand*)
{
  if (VornConsoleMonitor* m = getConsoleMonitor())
    (void)m->onVScrollLineUp();
}

void VornCmdLineEntry::cmdScrollConMonDown(GAbstractCommand*)
{
  if (VornConsoleMonitor* m = getConsoleMonitor())
    (void)m->onVScrollLineDown();
}

void VornCmdLineEntry::cmdScrollConMonLeft(GAbstractCommand*)
{
  VornConsoleMonitor* m = getConsoleMonitor();
  // A step is five columns, as it is to the right.
  if (m != nullptr && m->getFirstVisibleColumn() > 0)
    (void)m->onHScrollSliderTrack(m->getFirstVisibleColumn() - 5);
}

void VornCmdLineEntry::cmdScrollConMonRight(GAbstractCommand*)
{
  VornConsoleMonitor* m = getConsoleMonitor();
  if (m == nullptr)
    return;
  const int longest = m->getMaxLineLength();
  const int visible = m->getVisibleColumnCount();
  // Moves while text is still hidden on the right: with 200 columns and 80 visible, a view at 115
  // steps to 120 and stays there, as 120 > 120 fails.
  if (visible < longest && longest - visible > m->getFirstVisibleColumn())
    (void)m->onHScrollSliderTrack(m->getFirstVisibleColumn() + 5);
}

void VornCmdLineEntry::cmdScrollConMonPageUp(GAbstractCommand*)
{
  if (VornConsoleMonitor* m = getConsoleMonitor())
    (void)m->onVScrollPageUp();
}

void VornCmdLineEntry::cmdScrollConMonPageDown(GAbstractCommand*)
{
  if (VornConsoleMonitor* m = getConsoleMonitor())
    (void)m->onVScrollPageDown();
}

void VornCmdLineEntry::cmdSelectAll(GAbstractCommand*)
{
  selectAll();
}

void VornCmdLineEntry::cmdToggleInsertMode(GAbstractCommand*)
{
  // Goes through setInsertMode so that the system's mode and the control's change together.
  setInsertMode(!isInsertMode());
}

// ---- Keys and the popup menu ----

bool VornCmdLineEntry::onKeyDown(const GKeyMessage& key)
{
  // True means the key has been dealt with here; false leaves it to the usual handling. Cursor
  // keys and Delete are shared between the entry and the panels, and the text, the options and the
  // view mode decide who gets them.
  const int vk = key.getVirtualKey();
  const bool plain = !key.isAltDown() && !key.isCtrlDown() && !key.isShiftDown();
  const bool shiftOnly = key.isShiftDown() && !key.isAltDown() && !key.isCtrlDown();
  const bool hasText = getTextLength() > 0;
  Vorn* vorn = Vorn::FindVorn();
  const bool panelsVisible = vorn == nullptr || vorn->options.PanelsVisible;
  auto toParent = [this, &key]() { return callDefaultKeyHandler(key, false, false); };
  // Hands the original message straight to the control and reports the key as handled, so that it
  // does not act a second time elsewhere.
  auto toControl = [this, &key]() {
    (void)getPeer().callDefaultMsgProc(key.getOriginalMsg());
    return true;
  };

  // Shift with a cursor key extends the selection, which needs text; in an empty line the key is
  // passed on.
  if (shiftOnly && (vk == VK_LEFT || vk == VK_RIGHT || vk == VK_HOME || vk == VK_END))
    return hasText ? toControl() : false;
  if (!plain)
    return false;
  switch (vk) {
  case VK_LEFT:
  case VK_RIGHT: {
    VornFilePanel* panel = Vorn::FindCurrentPanel();
    if (!panelsVisible || panel == nullptr)
      return false;
    // The brief view takes Left and Right in any case, the others just when they can scroll
    // sideways, except the wide view, which leaves the keys to the entry. With the panels hidden
    // the keys stay here too.
    const auto mode = panel->viewOptions.mode;
    if (mode == VornFilePanelViewOptions::VIEWMODE_BRIEF)
      return toParent();
    if (mode != VornFilePanelViewOptions::VIEWMODE_WIDE && panel->isHScrollBarVisible())
      return toParent();
    return false;
  }
  case VK_HOME:
  case VK_END:
    return panelsVisible ? toParent() : false;
  case VK_DELETE:
    // Delete reaches the panel's file just when the line is empty and the option is on. The test
    // for text must stay, or a key meant for the line could start deleting a file.
    if (!hasText && vorn != nullptr && vorn->options.fileDel.useDelKey && vorn->isMainWindowUp()) {
      vorn->getVornMainWindow().cmdDeleteFile();
      return true;
    }
    return hasSelection() ? false : toControl();
  default:
    return false;
  }
}

bool VornCmdLineEntry::onInitMenu()
{
  // The states are worked out afresh each time, as text, selection and clipboard change between
  // two openings of the menu.
  const bool text = getTextLength() > 0;
  const bool sel = hasSelection();
  setCommandEnableState("cmdCopy", sel);
  setCommandEnableState("cmdCopyAllCommandLineText", text);
  setCommandEnableState("cmdCut", sel);
  setCommandEnableState("cmdPaste", GSystem::IsAnyTextOnClipboard());
  setCommandEnableState("cmdClear", sel);
  setCommandEnableState("cmdSelectAll", text);
  setCommandEnableState("cmdNavigateEnter", text);
  setCommandEnableState("cmdRunCommandInNewSession", text);
  // Older commands remain while the browse position is below the count: with 5 commands and
  // position 5 there is no further step up.
  setCommandEnableState("cmdScrollCmdHistUp", commandHistory.getCount() > commandHistory.getBrowsePos());
  setCommandEnableState("cmdScrollCmdHistDown", commandHistory.getBrowsePos() > 0);
  setCommandEnableState("cmdCommandHistory", true);
  setCommandToggleState("cmdToggleInsertMode", isInsertMode());
  return true;
}

void VornCmdLineEntry::insertItemText(bool fullPath)
{
  VornFilePanel* panel = Vorn::FindCurrentPanel();
  if (panel == nullptr)
    return;
  const GString name = fullPath ? panel->getCurItemPath() : panel->getCurItemName();
  if (name.isEmpty())
    return;
  // A blank keeps the inserted name apart from what was typed before it.
  const GString text = getText();
  const int caret = getCursorPos();
  GString insert = QuoteForShell(name);
  // At the start of the line, or after a blank, none is added. With the caret behind "cp", the
  // name my file is inserted as a blank, 'my file' in quotes and a closing blank.
  if (caret > 0 && caret <= text.length() && !IsBlank(text[caret - 1]))
    insert = GString(" ") + insert;
  replaceSelection(insert + " ");
}

void VornCmdLineEntry::browseHistory(bool older)
{
  if (older)
    commandHistory.retrievePrev();
  else
    commandHistory.retrieveNext();
}

// ---- File-name completion ----

GString VornCmdLineEntry::getFileNameWordAtCaret() const
{
  const int line = getCursorLine();
  const int column = getCursorColumn();
  const GString text = getLineText(line);
  // At column 0 nothing stands before the caret, and a column beyond the text has no word either.
  if (line < 0 || column <= 0 || column > text.length())
    return GString::Empty;
  // Goes back to the nearest break; what follows the caret is ignored. With the caret behind "ma"
  // in "type src/main" the result is "ma", without the directory.
  int start = column;
  while (start > 0 && !IsWordBreak(text[start - 1]))
    start--;
  return text.substring(start, column);
}

VornCmdLineEntry::CompletionRange VornCmdLineEntry::FindCompletionRange(const GString& text, int caret)
{
  CompletionRange r;
  // A caret outside the text is moved to its nearest end, so the loops below stay within bounds.
  caret = std::clamp(caret, 0, text.length());
  // The nearest quote before the caret counts as the opening one if the same sign stands at or
  // after the caret. Without such a partner the text is treated as a plain word.
  int q1 = -1;
  for (int i = caret - 1; i >= 0 && q1 < 0; i--)
    if (IsQuote(text[i]))
      q1 = i;
  const int q2 = q1 >= 0 ? text.indexOf(text[q1], caret) : -1;
  if (q1 >= 0 && q2 >= 0) {
    r.inQuotes = true;
    r.prefix = text.substring(q1 + 1, caret);
    // The range takes in both quotes, as the new name brings its own. In cp 'my fi' with the caret
    // at 9, the quotes are at 3 and 9: the prefix is "my fi", start is 3 and end 10.
    r.start = q1;
    r.end = q2 + 1;
    return r;
  }
  // A slash is a break, so the directory stays untouched: in "del src/ma" with the caret at 10,
  // start is 8 and the prefix "ma".
  int start = caret;
  while (start > 0 && !IsWordBreak(text[start - 1]))
    start--;
  // The rest of the word behind the caret belongs to the range and is replaced, but it is not part
  // of the prefix.
  int end = caret;
  while (end < text.length() && !IsWordBreak(text[end]))
    end++;
  r.prefix = text.substring(start, caret);
  r.start = start;
  r.end = end;
  return r;
}

GString VornCmdLineEntry::QuoteForShell(const GString& name)
{
  static const char* const Special = " \t\n\r\v\f|&;<>()$`\\\"'*?[]#~{}!^%=,";
  // An empty name has to be quoted, since without quotes the shell would see no argument at all.
  bool quote = name.isEmpty();
  for (int i = 0; i < name.length() && !quote; i++)
    quote = std::strchr(Special, name[i]) != nullptr;
  // A plain name comes back unchanged; autoCompleteFileName tells by this whether quotes were
  // added.
  if (!quote)
    return name;
  GString out(name.length() + 8);
  out += '\'';
  out += EscapeQuotes(name);
  out += '\'';
  return out;
}

void VornCmdLineEntry::autoCompleteFileName(bool forward, const ItemFinder& finder)
{
  // After an earlier step the selection holds the part that was not typed. Removing it first
  // brings back the typed prefix, so the text and the caret must be read after this line.
  replaceSelection(GString::Empty);
  const GString text = getText();
  const int caret = getCursorPos();
  const CompletionRange range = FindCompletionRange(text, caret);

  GString name;
  // A given finder supplies the name and the panel is left alone; otherwise the panel's cursor
  // moves to the match.
  if (finder) {
    name = finder(range.prefix, forward);
  } else {
    VornFilePanel* panel = Vorn::FindCurrentPanel();
    if (panel == nullptr)
      return;
    // The search starts from the current item, which the step before has set, so repeated calls go
    // through the matches one after another.
    const int index = forward ? panel->findNextMatchingItem(range.prefix, panel->curItem)
                              : panel->findPrevMatchingItem(range.prefix, panel->curItem);
    if (index < 0 || panel->selectItem(index) < 0)
      return;
    name = panel->getCurItemName();
  }
  if (name.isEmpty())
    return;

  const GString quoted = QuoteForShell(name);
  const bool isQuoted = quoted.length() != name.length() || quoted != name;
  // Selecting the range first makes the insertion replace the old word.
  setSelection(range.start, range.end);
  replaceSelection(quoted);
  // The untyped rest of the name is selected, without a closing quote, so
  // that the next step or the next key replaces it.
  const int typed = isQuoted ? 1 + EscapedLength(name.substring(0, range.prefix.length())) : range.prefix.length();
  // For "cp my" completed to my file, start is 3 and the quoted name has 9 characters: typed is 1
  // + 2 = 3, so 6 to 11 is selected, the blank and "file". Removing that leaves 'my' with the
  // caret before the closing quote, which FindCompletionRange recognises at the next step. The
  // prefix is measured escaped, as a quote in it takes four characters.
  const int selStart = range.start + typed;
  const int selEnd = range.start + quoted.length() - (isQuoted ? 1 : 0);
  setSelection(selStart, selEnd);
}
