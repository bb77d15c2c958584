/*
 * Puts a system spin button inside a generic window and converts between program values and what
 * the button counts. The peer fills the window and does the spinning; keys, steps and text values
 * all end in setCurrentValue, and change notifications come back through onControl to the
 * listeners. While texts are shown the button counts them from 0, so getCurrentValue adds the
 * lower limit and setCurrentValue subtracts it.
 */
#include "quor/gui/GSpinner.h"

#include <vector>

#include "quor/exceptions/GNumberFormatException.h"
#include "quor/gui/GBorderLayout.h"
#include "quor/gui/event/GKeyMessage.h"
#include "quor/primitives/GInteger.h"

namespace {

ULONG JustificationStyle(GTextEntry::ADJUST adjust)
{
  switch (adjust) {
  case GTextEntry::LEFT:
    return SPBS_JUSTLEFT;
  case GTextEntry::CENTER:
    return SPBS_JUSTCENTER;
  default:
    return SPBS_JUSTRIGHT;
  }
}

}  // namespace

// The spinner's own limits are not set yet when this runs, because peer is its first member, so
// only the window part of owner may be used here.
GSpinner::Peer::Peer(GSpinner& owner, GTextEntry::ADJUST adjust)
    : GWindow(GString::Empty, GBorderLayout::CENTER, &owner, &owner, GWindowClass::SPINBUTTON,
              WS_VISIBLE | SPBS_MASTER | SPBS_FASTSPIN | JustificationStyle(adjust),
              OPT_NOT_STATIC | OPT_NATIVE_Y | OPT_DEFAULT_PAINT),
      owner(owner)
{}

GSpinner::Peer::~Peer() {}

GSpinner::GSpinner(const GString& name, const GString& constraints, GWindow& parentWin, ULONG winStyle, int winOptions,
                   GTextEntry::ADJUST adjust, int minimum, int maximum, const GArray<GString>& valueTexts)
    : GWindow(name, constraints, &parentWin, &parentWin, GWindowClass::GENERIC, winStyle,
              winOptions | OPT_FILL_BACKGROUND | OPT_NATIVE_Y | OPT_NOT_STATIC),
      peer(*this, adjust), minimum(minimum), maximum(maximum), valueTexts(valueTexts)
{
  peer.setFocusable(true);
  (void)peer.sendMessage(SPBM_SETLIMITS, MPFROMLONG(maximum), MPFROMLONG(minimum));
  // The member is meant, not the parameter of the same name: hasValueTexts reads the member, and
  // it decides later whether values are converted.
  const int count = this->valueTexts.getCount();
  // Counted in 64 bits, since maximum - minimum + 1 can overflow an int. Limits 5 and 7 need
  // exactly 3 texts.
  if (count > 0 && static_cast<long long>(count) == static_cast<long long>(maximum) - minimum + 1) {
    std::vector<PCSZ> texts(static_cast<size_t>(count));
    for (int i = 0; i < count; i++)
      texts[static_cast<size_t>(i)] = this->valueTexts.get(i).cstring();
    (void)peer.sendMessage(SPBM_SETARRAY, MPFROMP(texts.data()), MPFROMLONG(count));
  } else {
    // Kept texts that the control does not show would shift every value by
    // the lower limit.
    this->valueTexts.removeAll();
  }
  setLayoutManager(new GBorderLayout(), true);
}

GSpinner::~GSpinner() {}

int GSpinner::getCurrentValue() const
{
  LONG value = static_cast<LONG>(minimum) - 1;
  (void)peer.sendMessage(SPBM_QUERYVALUE, MPFROMP(&value), MPFROM2SHORT(0, SPBQ_ALWAYSUPDATE));
  // With a lower limit of 5, index 2 is the value 7.
  if (hasValueTexts())
    return static_cast<int>(value + minimum);
  return static_cast<int>(value);
}

void GSpinner::setCurrentValue(int value, bool notify)
{
  if (value < minimum || value > maximum)
    return;
  const LONG systemValue = hasValueTexts() ? value - minimum : value;
  changeValueFiltered([&] { (void)peer.sendMessage(SPBM_SETCURRENTVALUE, MPFROMLONG(systemValue)); }, notify);
}

void GSpinner::setMinValue(int value)
{
  if (value == minimum)
    return;
  minimum = value;
  (void)peer.sendMessage(SPBM_SETLIMITS, MPFROMLONG(maximum), MPFROMLONG(minimum));
}

void GSpinner::setMaxValue(int value)
{
  if (value == maximum)
    return;
  maximum = value;
  (void)peer.sendMessage(SPBM_SETLIMITS, MPFROMLONG(maximum), MPFROMLONG(minimum));
}

int GSpinner::stepUp()
{
  int v = getCurrentValue();
  // In 0 .. 100, 99 goes to 100 and 100 to 0, so the result does not pass the upper limit.
  v = v < maximum ? v + 1 : minimum;
  setCurrentValue(v, true);
  return v;
}

int GSpinner::stepDown()
{
  int v = getCurrentValue();
  v = v > minimum ? v - 1 : maximum;
  setCurrentValue(v, true);
  return v;
}

void GSpinner::changeValue(const GString& value, bool notify)
{
  // A text that is no number leaves the value alone, and setCurrentValue drops a number outside
  // the limits.
  int number;
  try {
    number = GInteger::ParseInt(value, 0);
  } catch (GNumberFormatException&) {
    return;
  }
  changeValueFiltered([&] { setCurrentValue(number, true); }, notify);
}

GString GSpinner::queryValue() const
{
  // The number even while texts are shown, which is the form changeValue reads.
  return GInteger::ToString(getCurrentValue());
}

void GSpinner::grabFocus(bool force)
{
  peer.grabFocus(force);
}

void GSpinner::setEnabled(bool enable, bool repaint)
{
  // The peer is switched without a repaint of its own; the caller's wish goes to the outer window.
  peer.setEnabled(enable, false);
  GWindow::setEnabled(enable, repaint);
}

void GSpinner::setOily(bool flag)
{
  peer.setOily(flag);
  GWindow::setOily(flag);
}

bool GSpinner::onControl(int ctrlID, int notifyID, MPARAM)
{
  if (ctrlID != peer.getWindowID())
    return false;
  if (notifyID == SPBN_CHANGE)
    fireValueChangeListeners();
  return true;
}

bool GSpinner::onKeyDown(const GKeyMessage& key)
{
  switch (key.getCode()) {
  case GKeyMessage::KEY_CTRL_FIRST + GKeyMessage::KEY_UP - 1:
    (void)stepUp();
    return true;
  case GKeyMessage::KEY_CTRL_FIRST + GKeyMessage::KEY_DOWN - 1:
    (void)stepDown();
    return true;
  default:
    return GWindow::onKeyDown(key);
  }
}
