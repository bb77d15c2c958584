/*
 * Wraps a system radio button and keeps at most one button of a run checked when a check goes
 * through setChecked. Clicks, Space, the hot key and changeValue all end there; it sets the system
 * check, then uncheckRestOfGroup clears the neighbours and fires the listeners. The checked state
 * is held by the peer alone, so it can be read and set only through messages to it.
 */
#include "quor/gui/GRadioButton.h"

#include "quor/gui/GBorderLayout.h"
#include "quor/gui/GCheckValue.h"
#include "quor/gui/GDialogPanel.h"
#include "quor/gui/event/GKeyMessage.h"

GRadioButton::Peer::Peer(GRadioButton& owner, bool noCursorSelect)
    : GWindow("Peer", GBorderLayout::CENTER, &owner, &owner, GWindowClass::BUTTON,
              WS_VISIBLE | BS_RADIOBUTTON | (noCursorSelect ? BS_NOCURSORSELECT : 0), OPT_DEFAULT_PAINT | OPT_NATIVE_Y)
{
  setFocusable(true);
}

GRadioButton::Peer::~Peer() {}

GRadioButton::GRadioButton(const GString& name, const GString& constraints, GWindow* parent, ULONG winStyle,
                           int options, bool noCursorSelect, bool hotKey)
    : GWindow(name, constraints, parent, parent, GWindowClass::GENERIC, winStyle,
              options | OPT_NATIVE_Y | OPT_NOT_STATIC),
      hotKey(hotKey), peer(*this, noCursorSelect)
{
  setLayoutManager(new GBorderLayout(), true);
}

GRadioButton::~GRadioButton() {}

bool GRadioButton::isChecked() const
{
  return LONGFROMMR(peer.sendMessage(BM_QUERYCHECK)) != 0;
}

void GRadioButton::setChecked(bool checked, bool withoutGroup)
{
  // This test also keeps the listeners quiet when a checked button is checked again.
  if (isChecked() == checked)
    return;
  (void)peer.sendMessage(BM_SETCHECK, MPFROMSHORT(checked ? 1 : 0));
  if (checked && !withoutGroup)
    uncheckRestOfGroup();
}

void GRadioButton::uncheckRestOfGroup()
{
  // The dialog panel supplies the component order; without one the owner window does.
  GWindow* container = getParentDialogPanel();
  if (container == nullptr)
    container = getOwnerWindow();
  if (container == nullptr)
    return;
  // The filter is left again before the listeners are fired, so they hear of the change when the
  // whole group is settled.
  enterCtrlChangedFilter();
  // The group is the run of radio buttons around this one in component
  // order; any other component ends it.
  GArray<GRadioButton> group(10);
  // In the order R1, R2, R3, label, R4, checking R2 collects R1 and R3; the label keeps R4 out. If
  // the name is not found, the group stays empty, but the listeners are still fired.
  const int index = container->getComponentIndex(getName());
  if (index >= 0) {
    for (int i = index - 1; i >= 0; i--) {
      GRadioButton* rb = dynamic_cast<GRadioButton*>(&container->getComponentByIndex(i));
      if (rb == nullptr)
        break;
      group.add(rb, false);
    }
    const int count = container->getComponentCount();
    for (int i = index + 1; i < count; i++) {
      GRadioButton* rb = dynamic_cast<GRadioButton*>(&container->getComponentByIndex(i));
      if (rb == nullptr)
        break;
      group.add(rb, false);
    }
  }
  for (int i = 0; i < group.getCount(); i++)
    group.get(i).setChecked(false, true);
  exitCtrlChangedFilter();
  fireValueChangeListeners();
}

void GRadioButton::changeValue(const GString& value, bool notify)
{
  // A checking value clears the rest of the group as a click does; an unchecking one touches this
  // button alone.
  changeValueFiltered([&] { setChecked(gcheck::IsCheckedValue(value)); }, notify);
}

GString GRadioButton::queryValue() const
{
  return isChecked() ? "1" : "0";
}

void GRadioButton::grabFocus(bool force)
{
  peer.grabFocus(force);
}

void GRadioButton::setEnabled(bool enable, bool repaint)
{
  GWindow::setEnabled(enable, repaint);
  peer.setEnabled(enable, repaint);
}

void GRadioButton::setOily(bool flag)
{
  peer.setOily(flag);
  GWindow::setOily(flag);
}

void GRadioButton::setText(const GString& text)
{
  if (text == getText())
    return;
  GWindow::setText(text);
  gcheck::ShowLabel(*this, peer, hotKey);
}

bool GRadioButton::onKeyDown(const GKeyMessage& key)
{
  // The code of Space is that of the key alone: with Alt, Ctrl or Shift it
  // is another code. A space typed as a virtual key carries no character.
  if (key.getCode() == GKeyMessage::KEY_SPACE) {
    // Space on a checked button is consumed but never unchecks it.
    if (!isChecked())
      setChecked(true);
    return true;
  }
  return GWindow::onKeyDown(key);
}

void GRadioButton::hotKeyAction()
{
  grabFocus(false);
  if (!isChecked())
    setChecked(true);
}

void GRadioButton::sendCtrlChanged()
{
  if (isChecked())
    GWindow::sendCtrlChanged();
}

bool GRadioButton::onControl(int id, int notifyCode, MPARAM)
{
  if (id != peer.getWindowID())
    return false;
  // The system's plain radio button only reports the click, so the check is set here. The second
  // click of a double click finds the button checked and changes nothing.
  if (notifyCode == BN_CLICKED || notifyCode == BN_DBLCLICKED)
    setChecked(true);
  return true;
}
