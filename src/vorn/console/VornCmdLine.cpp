/*
 * Arranges the prompt, the entry and the history button in one row and keeps the prompt equal to
 * the current panel's directory. A directory change arrives through currentPathHasChanged, which
 * renews the text and lays the row out again, because the prompt's width follows its text. The
 * prompt and the button get their preferred widths, the entry what remains between them.
 */
#include "vorn/console/VornCmdLine.h"

#include <algorithm>

#include "quor/GProgram.h"
#include "quor/gui/GBorder.h"
#include "quor/gui/GIcon.h"
#include "quor/primitives/GStringl.h"
#include "quor/resource/GResourceTable.h"
#include "vorn/app/Vorn.h"
#include "vorn/panel/VornFilePanel.h"

VornCmdLineButton::VornCmdLineButton(VornCmdLine& cmdLine, const GString& name, const GString& constraints,
                                     const GString& commandID, const GString& text, const GString& iconID,
                                     ICONPOS iconPos)
    : GToolbarButton(name, constraints, cmdLine, commandID, text, iconID, GString::Empty, iconPos), cmdLine(cmdLine)
{}

VornCmdLineButton::~VornCmdLineButton() {}

VornCmdLinePrompt::VornCmdLinePrompt(VornCmdLine& cmdLine, const GString& constraints)
    : VornCmdLineButton(cmdLine, "Prompt", constraints, "cmdDirHistory", GString::Empty, "IDP_TBDIRHIST", IP_LEFT)
{
  setForegroundColor(GColor(127, 0, 0));
  if (Vorn* vorn = Vorn::FindVorn())
    setFontNameSize(vorn->options.defaultFontPrompt);
}

VornCmdLinePrompt::~VornCmdLinePrompt() {}

void VornCmdLinePrompt::updatePromptText()
{
  Vorn* vorn = Vorn::FindVorn();
  VornFilePanel* panel = vorn != nullptr ? vorn->curPanel : nullptr;
  // Without a current panel the prompt is ">" alone.
  const GString dir = panel != nullptr ? panel->getCurrentSysDirectory(false) : GString::Empty;
  const GString text = dir + ">";
  // An unchanged text is not set again, since getPreferredWidth comes through here at each
  // measurement.
  if (text != getText())
    setText(text);
}

int VornCmdLinePrompt::getPreferredWidth() const
{
  // The text is renewed before it is measured, so the width fits the present directory even if no
  // change was reported.
  const_cast<VornCmdLinePrompt*>(this)->updatePromptText();
  int w = getWidthOfString(getText()) + 18;
  const int barWidth = cmdLine.getWindowSize().width;
  // In a bar 900 wide the text part stops at 900 - 300 = 600; the icon is added after this limit.
  w = std::min(w, barWidth - barWidth / 3);
  if (const GIcon* icon = getIcon())
    w += icon->getWidth();
  return w;
}

GString VornCmdLinePrompt::getTooltipText() const
{
  return getKeyboardShortcutKeyText() + GStringl::LoadText(("%" + getCommandID()).cstring(), LT_PREFER_TEXT, 0);
}

VornCmdLine::VornCmdLine(GWindow& parent, const GString& constraints, VornConsoleMonitor* monitor)
    : GAbstractToolbarWindow("CmdLine", constraints, parent, false, WS_VISIBLE, 0), monitor(monitor),
      prompt(new VornCmdLinePrompt(*this, "West")), entry(*this),
      cmdHistButton(new VornCmdLineButton(*this, "CmdHist", "East", "cmdCommandHistory", GString::Empty,
                                          "IDP_TBCMDHIST", GToolbarButton::IP_CENTER))
{
  (void)addButton(prompt, true);
  (void)addButton(cmdHistButton, true);
  setInsets(GInsets(2, 2, 2, 2));
  setBorder(new GLineBorder(GLineBorder::NONE), true);
  setTooltipBelow(false);
  // Until this is set, layout returns at once, so it does not run on a half-built row.
  constructed = true;
}

VornCmdLine::~VornCmdLine() {}

int VornCmdLine::getPreferredHeight() const
{
  const GInsets& ei = entry.getInsets();
  const int e = ei.top + ei.bottom + entry.getHeightOfString("X") + 12;
  const int h = std::max({prompt->getPreferredHeight(), e, cmdHistButton->getPreferredHeight()});
  return getInsets().top + h + getInsets().bottom;
}

void VornCmdLine::layout()
{
  if (!constructed)
    return;
  const GDimension size = getWindowSize();
  if (size.width <= 0 || size.height <= 0)
    return;
  const GInsets& in = getInsets();
  // Native coordinates: y grows upwards from the bottom edge.
  const int top = size.height - in.top;
  const int bottom = in.bottom;
  int left = in.left;
  int right = size.width - in.right;
  const int bw = cmdHistButton->getPreferredWidth();
  cmdHistButton->setWindowBounds(right - bw, bottom, bw, top - bottom);
  // With a width of 500, side insets of 2, a button of 20 and a prompt of 200, the entry runs from
  // 202 to 478 and is 276 wide.
  right -= bw;
  const int pw = prompt->getPreferredWidth();
  prompt->setWindowBounds(left, bottom, pw, top - bottom);
  left += pw;
  entry.setWindowBounds(left, bottom + 1, std::max(0, right - left), std::max(0, top - bottom - 2));
  invalidateAll(false);
}

void VornCmdLine::setText(const GString& text)
{
  entry.setText(text);
}

void VornCmdLine::currentPathHasChanged()
{
  // A hidden command line still takes the new text; only the layout is left out.
  prompt->updatePromptText();
  if (isVisible())
    layout();
}
