/*
 * Wraps a system check box in an outer window: the inner peer is the real control, and the outer
 * window carries the value and the listeners. The state lives in the system control alone and is
 * queried by message each time, so there is no copy to keep in step. A click arrives in onControl
 * after the state has changed, whereas new values and the hot key go through setToggleState, which
 * changes the control and reports the change itself.
 */
#include "quor/gui/GToggleButton.h"

#include "quor/gui/GBorderLayout.h"
#include "quor/gui/GCheckValue.h"
#include "quor/primitives/GVArgs.h"
#include "quor/util/GLog.h"

GToggleButton::Peer::Peer(GToggleButton& owner, bool threeState, bool noCursorSelect)
    : GWindow("Peer", GBorderLayout::CENTER, &owner, &owner, GWindowClass::BUTTON,
              WS_VISIBLE | (threeState ? BS_AUTO3STATE : BS_AUTOCHECKBOX) | (noCursorSelect ? BS_NOCURSORSELECT : 0),
              OPT_DEFAULT_PAINT | OPT_NATIVE_Y)
{
  setFocusable(true);
}

GToggleButton::Peer::~Peer() {}

GToggleButton::GToggleButton(const GString& name, const GString& constraints, GWindow* parent, ULONG winStyle,
                             int options, bool threeState, bool noCursorSelect, bool hotKey)
    : GWindow(name, constraints, parent, parent, GWindowClass::GENERIC, winStyle,
              options | OPT_DEFAULT_PAINT | OPT_NATIVE_Y | OPT_NOT_STATIC),
      threeState(threeState), hotKey(hotKey), peer(*this, threeState, noCursorSelect)
{
  setLayoutManager(new GBorderLayout(), true);
}

GToggleButton::~GToggleButton() {}

int GToggleButton::getToggleState() const
{
  return static_cast<int>(LONGFROMMR(peer.sendMessage(BM_QUERYCHECK)));
}

void GToggleButton::setToggleState(int state)
{
  if (state != CLEARED && state != SET && !(state == INDETERMINATE && threeState)) {
    GTRACE_(GLog::PROD, GString("Unsupported state: %d", GVArgs(state)));
    return;
  }
  // Setting the current state again ends here, so the listeners hear of real changes and not of
  // repeated calls.
  if (state == getToggleState())
    return;
  (void)peer.sendMessage(BM_SETCHECK, MPFROMSHORT(state));
  fireValueChangeListeners();
}

void GToggleButton::setIndeterminate()
{
  // The filter must be open while setToggleState runs and closed again before the message is sent,
  // which leaves one message for the whole step. It is sent even if the button was indeterminate
  // already.
  enterCtrlChangedFilter();
  setToggleState(INDETERMINATE);
  exitCtrlChangedFilter();
  sendCtrlChanged();
}

void GToggleButton::changeValue(const GString& value, bool notify)
{
  int state = CLEARED;
  // On a two-state button "2" gets no special treatment and is judged by IsCheckedValue like other
  // text.
  if (threeState && value == "2")
    state = INDETERMINATE;
  else if (gcheck::IsCheckedValue(value))
    state = SET;
  changeValueFiltered(
      [&] {
        if (state == INDETERMINATE)
          setIndeterminate();
        else
          setToggleState(state);
      },
      notify);
}

GString GToggleButton::queryValue() const
{
  const int state = getToggleState();
  if (threeState && state == INDETERMINATE)
    return "2";
  return state != CLEARED ? "1" : "0";
}

void GToggleButton::grabFocus(bool force)
{
  peer.grabFocus(force);
}

void GToggleButton::setEnabled(bool enable, bool repaint)
{
  // The peer is a window of its own, so both windows have to be switched.
  GWindow::setEnabled(enable, repaint);
  peer.setEnabled(enable, repaint);
}

void GToggleButton::setOily(bool flag)
{
  peer.setOily(flag);
  GWindow::setOily(flag);
}

void GToggleButton::setText(const GString& text)
{
  if (text == getText())
    return;
  GWindow::setText(text);
  gcheck::ShowLabel(*this, peer, hotKey);
}

void GToggleButton::hotKeyAction()
{
  grabFocus(false);
  // A three-state button goes from 0 to 1, from 1 to 2 and from 2 back to 0; a two-state one swaps
  // 0 and 1.
  const int state = getToggleState();
  if (threeState) {
    if (state == INDETERMINATE)
      setToggleState(CLEARED);
    else if (state == SET)
      setIndeterminate();
    else
      setToggleState(SET);
  } else {
    setToggleState(state == SET ? CLEARED : SET);
  }
}

bool GToggleButton::onControl(int id, int notifyCode, MPARAM)
{
  if (id != peer.getWindowID())
    return false;
  // The system check box has changed its state already.
  if (notifyCode == BN_CLICKED || notifyCode == BN_DBLCLICKED)
    fireValueChangeListeners();
  return true;
}
