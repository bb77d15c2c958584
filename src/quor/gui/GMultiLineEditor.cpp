/*
 * Wraps the system's multi-line edit control in a text field. The control lives in a child window,
 * the peer, which fills the editor through a border layout. Text, selection and cursor are not
 * cached here: the methods send MLM_ messages to the peer, so the control holds the only state. In
 * the other direction the peer passes on focus changes and sorts the keys between control and
 * dialog, and onControl() turns change notifications into listener calls.
 */
#include "quor/gui/GMultiLineEditor.h"

#include <vector>

#include "quor/gui/GBorderLayout.h"
#include "quor/gui/GDialogFrame.h"
#include "quor/gui/event/GKeyMessage.h"
#include "quor/sys/GSystem.h"

GMultiLineEditor::Peer::Peer(GMultiLineEditor& owner) : GWindow(GWindowClass::MLE, GString::Empty, true), owner(owner)
{}

GMultiLineEditor::Peer::~Peer() {}

void GMultiLineEditor::Peer::create(ULONG winStyle)
{
  init("Peer", &owner, &owner, winStyle, OPT_DEFAULT_PAINT | OPT_PROFILE_1 | OPT_PROFILE_2 | OPT_NATIVE_Y,
       GColor::UNDEFINED, GColor::UNDEFINED, GString::Empty);
}

void GMultiLineEditor::Peer::onFocusSet()
{
  GWindow::onFocusSet();
  // The peer holds the keyboard focus, so the editor would not learn of the change unless told.
  owner.onFocusSet();
}

void GMultiLineEditor::Peer::onFocusKill()
{
  GWindow::onFocusKill();
  owner.onFocusKill();
}

bool GMultiLineEditor::Peer::onKeyDown(const GKeyMessage& key)
{
  // Only inside a dialog do keys need sorting, as arrows, Tab and Enter have a meaning there too;
  // elsewhere the base class handles them.
  if (dynamic_cast<GDialogFrame*>(&getTopLevelWindow()) == nullptr)
    return GWindow::onKeyDown(key);
  switch (key.getCode()) {
  case GKeyMessage::KEY_LEFT:
  case GKeyMessage::KEY_RIGHT:
    return callDefaultKeyHandler(key, true, true);
  case GKeyMessage::KEY_TAB:
    // A Tab that does not move the focus is treated like Up, Down and Enter: a multi-line editor
    // keeps it as input, a compact one still gives it to the dialog.
    if (owner.tabMovesFocus)
      return GWindow::onKeyDown(key);
    [[fallthrough]];
  case GKeyMessage::KEY_UP:
  case GKeyMessage::KEY_DOWN:
  case GKeyMessage::KEY_ENTER:
    // A compact editor leaves these to the dialog: focus moves, the default
    // button answers Enter.
    if (owner.compact)
      return GWindow::onKeyDown(key);
    return callDefaultKeyHandler(key, true, true);
  default:
    return GWindow::onKeyDown(key);
  }
}

GMultiLineEditor::GMultiLineEditor(const GString& name, const GString& constraints, GWindow& parentWin, ULONG winStyle,
                                   int winOptions, int textLimit, bool wordWrap, bool border, bool readOnly,
                                   bool tabMovesFocus, bool compact)
    : GAbstractTextField(parentWin, name, constraints, winStyle, winOptions | OPT_EMPTY_CTRLCHANGED), peer(*this),
      tabMovesFocus(tabMovesFocus), compact(compact)
{
  setBackgroundColor(GSystem::GetSystemColor(GSystem::SCID_ENTRYFIELD));
  setForegroundColor(GSystem::GetSystemColor(GSystem::SCID_WINDOWTEXT));
  ULONG style = WS_VISIBLE | WS_SYNCPAINT | MLS_LIMITVSCROLL;
  if (border)
    style |= MLS_BORDER;
  if (!compact)
    style |= MLS_VSCROLL;
  // Wrapped lines never run past the edge, so a horizontal scroll bar is added only without word
  // wrap, and a compact editor gets neither bar.
  if (wordWrap)
    style |= MLS_WORDWRAP;
  else if (!compact)
    style |= MLS_HSCROLL;
  if (readOnly)
    style |= MLS_READONLY;
  if (tabMovesFocus)
    style |= MLS_IGNORETAB;
  // The control must exist before the text limit below can be sent to it.
  peer.create(style);
  peer.setFocusable(true);
  setLayoutManager(new GBorderLayout(), true);
  // A limit of zero or less becomes -1, which the control takes as no limit.
  setMaxTextLength(textLimit > 0 ? textLimit : -1);
}

GMultiLineEditor::~GMultiLineEditor() {}

int GMultiLineEditor::getPreferredHeight() const
{
  return getHeightOfString("X") + 12;
}

int GMultiLineEditor::getPreferredWidth() const
{
  return 32 * getWidthOfString("x") + 8;
}

int GMultiLineEditor::getTextLength() const
{
  return static_cast<int>(LONGFROMMR(peer.sendMessage(MLM_QUERYTEXTLENGTH)));
}

void GMultiLineEditor::setText(const GString& text)
{
  // Selecting the whole text first makes the insertion replace it; afterwards the view goes back
  // to the top.
  const int length = getTextLength();
  (void)peer.sendMessage(MLM_SETSEL, MPFROMLONG(0), MPFROMLONG(length));
  insertText(text);
  (void)peer.sendMessage(MLM_SETFIRSTCHAR, MPFROMLONG(0));
}

// The control replaces the current selection, or inserts at the cursor when nothing is selected.
// setText() and appendText() rely on this and set the selection first.
void GMultiLineEditor::insertText(const GString& text)
{
  (void)peer.sendMessage(MLM_INSERT, MPFROMP(text.cstring()));
}

void GMultiLineEditor::appendText(const GString& text)
{
  // An empty selection behind the last character makes the insertion an append: with "abc" it is 3
  // to 3, and nothing is replaced.
  const int length = getTextLength();
  (void)peer.sendMessage(MLM_SETSEL, MPFROMLONG(length), MPFROMLONG(length));
  insertText(text);
  (void)peer.sendMessage(MLM_SETFIRSTCHAR, MPFROMLONG(0));
}

void GMultiLineEditor::copy()
{
  (void)peer.sendMessage(MLM_COPY);
}

void GMultiLineEditor::cut()
{
  (void)peer.sendMessage(MLM_CUT);
}

void GMultiLineEditor::paste()
{
  (void)peer.sendMessage(MLM_PASTE);
}

int GMultiLineEditor::getSelectionStart() const
{
  // The lower end of the selection, whichever way it was made; the cursor may stand at either end,
  // so getCursorPos() asks for it separately.
  return static_cast<int>(LONGFROMMR(peer.sendMessage(MLM_QUERYSEL, MPFROMSHORT(MLFQS_MINSEL))));
}

int GMultiLineEditor::getSelectionEnd() const
{
  return static_cast<int>(LONGFROMMR(peer.sendMessage(MLM_QUERYSEL, MPFROMSHORT(MLFQS_MAXSEL))));
}

void GMultiLineEditor::setSelection(int start, int end)
{
  (void)peer.sendMessage(MLM_SETSEL, MPFROMLONG(start), MPFROMLONG(end));
}

void GMultiLineEditor::setMaxTextLength(int length)
{
  (void)peer.sendMessage(MLM_SETTEXTLIMIT, MPFROMLONG(length));
}

GWindow& GMultiLineEditor::getPeer() const
{
  return const_cast<Peer&>(peer);
}

int GMultiLineEditor::getCursorPos() const
{
  return static_cast<int>(LONGFROMMR(peer.sendMessage(MLM_QUERYSEL, MPFROMSHORT(MLFQS_CURSORSEL))));
}

int GMultiLineEditor::getCursorLine() const
{
  return static_cast<int>(LONGFROMMR(peer.sendMessage(MLM_LINEFROMCHAR, MPFROMLONG(getCursorPos()))));
}

int GMultiLineEditor::getCursorColumn() const
{
  // Counted from 0: a cursor at offset 15 in a line that starts at offset 12 is in column 3.
  const int lineStart = static_cast<int>(LONGFROMMR(peer.sendMessage(MLM_CHARFROMLINE, MPFROMLONG(getCursorLine()))));
  return getCursorPos() - lineStart;
}

GString GMultiLineEditor::getLineText(int index) const
{
  IPT start = static_cast<IPT>(LONGFROMMR(peer.sendMessage(MLM_CHARFROMLINE, MPFROMLONG(index))));
  // An unknown line answers -1, which the length query would take for the
  // caret's line.
  if (index < 0 || start < 0)
    return GString::Empty;
  const LONG n = static_cast<LONG>(LONGFROMMR(peer.sendMessage(MLM_QUERYLINELENGTH, MPFROMLONG(start))));
  if (n <= 0)
    return GString::Empty;
  // The additional zero byte ends the string, as the exported text brings no terminator.
  std::vector<char> buffer(static_cast<size_t>(n) + 1, '\0');
  (void)peer.sendMessage(MLM_SETIMPORTEXPORT, MPFROMP(buffer.data()), MPFROMLONG(n + 1));
  // The control updates both start and count during the export, so they are passed by address and
  // the end of the text is taken from n afterwards.
  ULONG count = static_cast<ULONG>(n);
  (void)peer.sendMessage(MLM_EXPORT, MPFROMP(&start), MPFROMP(&count));
  // The buffer belongs to this call only.
  (void)peer.sendMessage(MLM_SETIMPORTEXPORT, MPFROMP(nullptr), MPFROMLONG(0));
  buffer[static_cast<size_t>(n)] = '\0';
  return GString(buffer.data());
}

bool GMultiLineEditor::onControl(int ctrlID, int notifyID, MPARAM)
{
  // Notifications of other controls are left to the caller. Those of the peer all count as
  // handled, though only a change reaches the listeners.
  if (ctrlID != peer.getWindowID())
    return false;
  if (notifyID == MLN_CHANGE)
    fireValueChangeListeners();
  return true;
}
