/*
 * Puts a single-line entry field inside a text field window and forwards text, selection and
 * clipboard calls to it. The inner peer is built in two steps: create makes the system window only
 * once the styles are known, so no message may be sent to it before that. Changes travel the other
 * way, as EN_CHANGE reaches onControl and goes on to the listeners. The peer also steers the caret
 * and the selection when the focus comes and goes.
 */
#include "quor/gui/GTextEntry.h"

#include "quor/gui/GBorderLayout.h"
#include "quor/gui/GDialogFrame.h"
#include "quor/gui/event/GKeyMessage.h"
#include "quor/sys/GSystem.h"

namespace {

// The system's own limit of an entry field.
constexpr int MaxEntryLength = 32000;

}  // namespace

GTextEntry::Peer::Peer(GTextEntry& owner) : GWindow(GWindowClass::ENTRYFIELD, GString::Empty, true), owner(owner) {}

GTextEntry::Peer::~Peer() {}

void GTextEntry::Peer::create(ULONG winStyle)
{
  init("Peer", &owner, &owner, winStyle, OPT_DEFAULT_PAINT | OPT_PROFILE_1 | OPT_NATIVE_Y, GColor::UNDEFINED,
       GColor::UNDEFINED, GString::Empty);
}

void GTextEntry::Peer::onFocusSet()
{
  GWindow::onFocusSet();
  owner.moveCaretEnd();
  owner.selectAll();
}

void GTextEntry::Peer::onFocusKill()
{
  GWindow::onFocusKill();
  // Without the focus the field shows the start of its text with nothing selected, even when the
  // text is longer than the field.
  owner.moveCaretHome();
  owner.setSelection(0, 0);
}

bool GTextEntry::Peer::onKeyDown(const GKeyMessage& key)
{
  // In a dialog the arrows would move the focus; here they move the caret.
  const int code = key.getCode();
  if ((code == GKeyMessage::KEY_LEFT || code == GKeyMessage::KEY_RIGHT) &&
      dynamic_cast<GDialogFrame*>(&getTopLevelWindow()) != nullptr)
    return callDefaultKeyHandler(key, true, true);
  return GWindow::onKeyDown(key);
}

GTextEntry::GTextEntry(const GString& name, const GString& constraints, GWindow& parentWin, ULONG winStyle,
                       int winOptions, int maxTextLength, ADJUST adjust, bool border, bool isPassword, bool readOnly)
    : GAbstractTextField(parentWin, name, constraints, winStyle, winOptions), peer(*this), password(isPassword)
{
  ULONG style = WS_VISIBLE | ES_AUTOSCROLL;
  if (adjust == RIGHT)
    style |= ES_RIGHT;
  else if (adjust == CENTER)
    style |= ES_CENTER;
  if (border)
    style |= ES_MARGIN;
  if (isPassword)
    style |= ES_UNREADABLE;
  if (readOnly)
    style |= ES_READONLY;
  // From here on the peer has a window; setMaxTextLength below sends it a message and so has to
  // come after.
  peer.create(style);
  setInsets(GInsets(3, 3, 3, 3));
  peer.setFocusable(true);
  setLayoutManager(new GBorderLayout(), true);
  setMaxTextLength(maxTextLength);
  setBackgroundColor(GSystem::GetSystemColor(GSystem::SCID_ENTRYFIELD));
  setForegroundColor(GSystem::GetSystemColor(GSystem::SCID_WINDOWTEXT2));
}

GTextEntry::~GTextEntry() {}

int GTextEntry::getPreferredHeight() const
{
  return getHeightOfString("X") + 8;
}

int GTextEntry::getPreferredWidth() const
{
  // Room for 32 letters: with an x 6 pixels wide this is 32 * 6 + 8 = 200.
  return 32 * getWidthOfString("x") + 8;
}

int GTextEntry::getTextLength() const
{
  return getText().length();
}

void GTextEntry::setText(const GString& text)
{
  peer.setText(text);
}

bool GTextEntry::onControl(int ctrlID, int notifyID, MPARAM)
{
  if (ctrlID != peer.getWindowID())
    return false;
  if (notifyID == EN_CHANGE)
    fireValueChangeListeners();
  return true;
}

void GTextEntry::appendText(const GString& text)
{
  // The whole text is set anew, so the caret has to be moved to the end afterwards.
  setText(getText() + text);
  moveCaretEnd();
}

void GTextEntry::copy()
{
  (void)peer.sendMessage(EM_COPY);
}

void GTextEntry::cut()
{
  (void)peer.sendMessage(EM_CUT);
}

void GTextEntry::paste()
{
  (void)peer.sendMessage(EM_PASTE);
}

void GTextEntry::setReadOnly(bool flag)
{
  (void)peer.sendMessage(EM_SETREADONLY, MPFROMSHORT(flag ? TRUE : FALSE));
}

int GTextEntry::getSelectionStart() const
{
  // EM_QUERYSEL answers with both ends in one value, the start in the low half and the end in the
  // high half, which getSelectionEnd reads.
  return SHORT1FROMMR(peer.sendMessage(EM_QUERYSEL));
}

int GTextEntry::getSelectionEnd() const
{
  return SHORT2FROMMR(peer.sendMessage(EM_QUERYSEL));
}

void GTextEntry::setSelection(int start, int end)
{
  (void)peer.sendMessage(EM_SETSEL, MPFROM2SHORT(USHORT(start), USHORT(end)));
}

void GTextEntry::setMaxTextLength(int length)
{
  (void)peer.sendMessage(EM_SETTEXTLIMIT, MPFROMSHORT(USHORT(length > 0 ? length : MaxEntryLength)));
}

GWindow& GTextEntry::getPeer() const
{
  return const_cast<Peer&>(peer);
}
