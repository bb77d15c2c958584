/*
 * Splits a text control between the field window and the system control inside it, which the
 * subclass supplies through getPeer. Text, focus, font and colours go to the peer, while four
 * stored colours decide what it shows as the field is enabled or disabled. A colour change lands
 * in the pair of the current state, and the profile methods load and save both pairs. Caret moves
 * are key messages sent to the peer, not computed positions.
 */
#include "quor/gui/GAbstractTextField.h"

#include <vector>

#include "quor/GProgram.h"
#include "quor/util/GSectionBag.h"

const GString GAbstractTextField::PrfItemName_BckColorEnabled("BckColorEnabled");
const GString GAbstractTextField::PrfItemName_FrgColorEnabled("FrgColorEnabled");
const GString GAbstractTextField::PrfItemName_BckColorDisabled("BckColorDisabled");
const GString GAbstractTextField::PrfItemName_FrgColorDisabled("FrgColorDisabled");

// The pairs start as black on white when enabled and black on light grey when disabled. The peer
// cannot be touched here, since getPeer is still pure virtual while this constructor runs.
GAbstractTextField::GAbstractTextField(GWindow& parent, const GString& name, const GString& constraints, ULONG winStyle,
                                       int options)
    : GWindow(name, constraints, &parent, &parent, GWindowClass::GENERIC, winStyle,
              options | OPT_FILL_BACKGROUND | OPT_NATIVE_Y | OPT_NOT_STATIC),
      enabledBackground(255, 255, 255), disabledBackground(204, 204, 204), enabledForeground(0, 0, 0),
      disabledForeground(0, 0, 0)
{}

GAbstractTextField::~GAbstractTextField() {}

void GAbstractTextField::changeValue(const GString& value, bool notify)
{
  // The lambda holds value by reference, so it may only run before this call returns.
  changeValueFiltered([&] { setText(value); }, notify);
}

GString GAbstractTextField::queryValue() const
{
  return getText();
}

GString GAbstractTextField::getText() const
{
  const HWND h = getPeer().getHWND();
  if (h == NULLHANDLE)
    return GString::Empty;
  const LONG length = WinQueryWindowTextLength(h);
  if (length <= 0)
    return GString::Empty;
  // Leaves room for the terminating zero that the query also writes: a text of 3 characters gets 5
  // bytes, and got is 3, without the zero.
  std::vector<char> buffer(static_cast<size_t>(length) + 2, '\0');
  const LONG got = WinQueryWindowText(h, static_cast<LONG>(buffer.size()), buffer.data());
  return GString(buffer.data(), 0, got > 0 ? static_cast<int>(got) : 0);
}

bool GAbstractTextField::isEmpty() const
{
  return getTextLength() <= 0;
}

void GAbstractTextField::grabFocus(bool force)
{
  getPeer().grabFocus(force);
}

void GAbstractTextField::setOily(bool flag)
{
  getPeer().setOily(flag);
  GWindow::setOily(flag);
}

void GAbstractTextField::setEnabled(bool enable, bool repaint)
{
  if (isEnabled() == enable)
    return;
  // Both windows change with repaint off, so that the new colours are in place before the single
  // repaint at the end.
  GWindow::setEnabled(enable, false);
  // A disabled parent does not stop the keyboard from reaching its child.
  getPeer().setEnabled(enable, false);
  getPeer().setBackgroundColor(enable ? enabledBackground : disabledBackground);
  getPeer().setForegroundColor(enable ? enabledForeground : disabledForeground);
  if (repaint)
    invalidateAll(true);
}

// A colour set while the field is disabled changes only the disabled pair: the enabled background
// stays as it was and returns with the next setEnabled(true).
bool GAbstractTextField::onBackgroundColorChanged(const GColor& color)
{
  if (isEnabled())
    enabledBackground = color;
  else
    disabledBackground = color;
  getPeer().setBackgroundColor(color);
  return true;
}

bool GAbstractTextField::onForegroundColorChanged(const GColor& color)
{
  if (isEnabled())
    enabledForeground = color;
  else
    disabledForeground = color;
  getPeer().setForegroundColor(color);
  return true;
}

bool GAbstractTextField::onFontNameSizeChanged(const GString& font)
{
  getPeer().setFontNameSize(font);
  return true;
}

void GAbstractTextField::queryProfile(const GString& section)
{
  const bool withColors = !hasOption(OPT_PROFILE_1);
  if (withColors) {
    GSectionBag& ini = GProgram::GetProgram().getIniProperties();
    enabledBackground = ini.getColor(section, PrfItemName_BckColorEnabled, enabledBackground);
    enabledForeground = ini.getColor(section, PrfItemName_FrgColorEnabled, enabledForeground);
    disabledBackground = ini.getColor(section, PrfItemName_BckColorDisabled, disabledBackground);
    disabledForeground = ini.getColor(section, PrfItemName_FrgColorDisabled, disabledForeground);
  }
  // The plain colour keys that the window part reads come back through
  // onBackgroundColorChanged; they must not win over the state pairs.
  const GColor bckEnabled = enabledBackground, frgEnabled = enabledForeground;
  const GColor bckDisabled = disabledBackground, frgDisabled = disabledForeground;
  // On a disabled field with a plain background of red, this call can put red in
  // disabledBackground; the copies taken above then restore the pair's own colour.
  GWindow::queryProfile(section);
  if (withColors) {
    enabledBackground = bckEnabled;
    enabledForeground = frgEnabled;
    disabledBackground = bckDisabled;
    disabledForeground = frgDisabled;
    const bool enabled = isEnabled();
    // Copies, since the setters below can reach the hooks that assign these very members.
    const GColor bck = enabled ? enabledBackground : disabledBackground;
    const GColor frg = enabled ? enabledForeground : disabledForeground;
    setBackgroundColor(bck);
    setForegroundColor(frg);
  }
}

void GAbstractTextField::writeProfile(const GString& section, bool force)
{
  if (!hasOption(OPT_PROFILE_1)) {
    GProgram& program = GProgram::GetProgram();
    GSectionBag& ini = program.getIniProperties();
    // The pairs are handed over even when write is false; force overrides the program's auto-save
    // setting.
    const bool write = force || program.isAutoSaveColorOptions();
    ini.putObject(section, PrfItemName_BckColorEnabled, enabledBackground, write);
    ini.putObject(section, PrfItemName_FrgColorEnabled, enabledForeground, write);
    ini.putObject(section, PrfItemName_BckColorDisabled, disabledBackground, write);
    ini.putObject(section, PrfItemName_FrgColorDisabled, disabledForeground, write);
  }
  GWindow::writeProfile(section, force);
}

void GAbstractTextField::selectAll()
{
  setSelection(0, getTextLength());
}

void GAbstractTextField::sendKeyToPeer(int virtualKey, int scanCode, bool ctrl)
{
  const ULONG flags = KC_VIRTUALKEY | KC_SCANCODE | KC_TOGGLE | (ctrl ? KC_CTRL : 0);
  // The low word holds the flags, the next byte a repeat count of 1 and the top byte the scan
  // code: for Home the upper half is 0x6001.
  const ULONG mp1 = flags | (1UL << 16) | (static_cast<ULONG>(scanCode) << 24);
  const ULONG mp2 = static_cast<ULONG>(virtualKey) << 16;
  (void)getPeer().callDefaultMsgProc(GWindowMessage(WM_CHAR, MPFROMLONG(mp1), MPFROMLONG(mp2)));
}

void GAbstractTextField::moveCaretHome()
{
  sendKeyToPeer(VK_HOME, 0x60, false);
}

void GAbstractTextField::moveCaretEnd()
{
  sendKeyToPeer(VK_END, 0x65, false);
}

void GAbstractTextField::moveCaretWordRight()
{
  sendKeyToPeer(VK_RIGHT, 0x64, true);
}
