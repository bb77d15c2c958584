// The font pages: the main window's bars and the console, and one panel's
// header, view modes and info bar. A font is chosen in the system's font
// dialog and applied to its window at once.

#include "quor/gui/GDialogFrame.h"
#include "quor/gui/GDialogPanel.h"
#include "quor/gui/GKeyBar.h"
#include "quor/gui/GMenu.h"
#include "quor/gui/GStatusbar.h"
#include "quor/gui/GToolbar.h"
#include "quor/gui/GToolbarElement.h"
#include "quor/gui/event/GDialogMessage.h"
#include "vorn/app/Vorn.h"
#include "vorn/console/VornCmdLineEntry.h"
#include "vorn/console/VornConsoleMonitor.h"
#include "vorn/mainwin/VornMainWindow.h"
#include "vorn/options/VornDlgOptions.h"
#include "vorn/panel/VornFilePanel.h"
#include "vorn/panel/chrome/VornFilePanelFrame.h"

namespace {

typedef VornFilePanelViewOptions V;

const GString UndoID("DLG_UNDO");
const GString DefaultID("DLG_DEFAULT");
// The library's fonts of windows and of bars.
const GString WindowFont("9.WarpSans");
const GString BarFont("8.Helv");

// The label shows the font by name, drawn in it; an empty font is a window
// that does not exist.
void ShowFont(GDialogPanel& dlg, const char* labelID, const GString& font)
{
  GWindow& label = dlg.getComponentByID(labelID);
  // With an empty name the label keeps the font it had and just its text is cleared.
  if (!font.isEmpty())
    label.setFontNameSize(font);
  label.setText(font);
}

// Turns a window that may not exist into a text that ShowFont accepts: null gives an empty font.
GString FontOf(const GWindow* win)
{
  return win != nullptr ? win->getFontNameSize() : GString::Empty;
}

// Runs the font dialog on the window over the options dialog and makes the
// choice its font; empty when the user cancels.
GString Choose(GDialogPanel& dlg, GWindow* win, const char* titleKey)
{
  // A missing window gives the same answer as a cancelled dialog, so callers can pass null without
  // a check.
  if (win == nullptr)
    return GString::Empty;
  return win->userChooseFont(titleKey, true, &dlg.getDialogFrame(), GString::Empty, false);
}

// Elements carry fonts of their own, so the first one stands for the whole bar. A missing bar and
// one without elements both give an empty font.
GString KeybarFont(const GKeyBar* bar)
{
  if (bar == nullptr || bar->getElementCount() == 0)
    return GString::Empty;
  return bar->getElement(0).getFontNameSize();
}

}  // namespace

// 1. The main window's bars and the console -----------------------------------

VornDlgOptions::FontCmn::~FontCmn() = default;

// Reads the fonts from the live windows, not from the saved copies, so the labels are right after
// a choice, a cancel, Undo or Defaults alike.
void VornDlgOptions::FontCmn::updateLabels(GDialogPanel& dlg)
{
  Vorn& vorn = Vorn::GetVorn();
  VornMainWindow& main = vorn.getVornMainWindow();
  ShowFont(dlg, "TxtToolbar", FontOf(main.getToolbar()));
  ShowFont(dlg, "TxtConMon", FontOf(vorn.conMon));
  // The command line has no prompt window of its own.
  ShowFont(dlg, "TxtPrompt", GString::Empty);
  ShowFont(dlg, "TxtCmdLine", FontOf(vorn.cmdEntry));
  ShowFont(dlg, "TxtKeybar", KeybarFont(main.getKeybar()));
  ShowFont(dlg, "TxtStatusbar", FontOf(main.getStatusbar()));
}

// The fonts are saved when the page opens, and each command then changes the windows directly;
// Undo writes the saved fonts back. The windows are fetched anew for each message and any of the
// pointers may be null, which is why each use is guarded here or in Choose.
bool VornDlgOptions::FontCmn::handleDialogMessage(GDialogMessage& msg)
{
  GDialogPanel& dlg = msg.getDialog();
  Vorn& vorn = Vorn::GetVorn();
  VornMainWindow& main = vorn.getVornMainWindow();
  GToolbar* toolbar = main.getToolbar();
  GKeyBar* keybar = main.getKeybar();
  GStatusbar* statusbar = main.getStatusbar();
  switch (msg.getID()) {
  case GM_INITDIALOG:
    toolbarFont = FontOf(toolbar);
    conMonFont = FontOf(vorn.conMon);
    promptFont = GString::Empty;
    cmdLineFont = FontOf(vorn.cmdEntry);
    statusbarFont = FontOf(statusbar);
    // Emptied first, because Undo pairs fonts with elements by index: fonts left from an earlier
    // opening would take the first places.
    keybarFonts.removeAll();
    if (keybar != nullptr)
      for (int i = 0; i < keybar->getElementCount(); i++)
        keybarFonts.add(new GString(keybar->getElement(i).getFontNameSize()));
    // The prompt has no window to set a font on, and no branch below handles its button.
    dlg.setComponentEnabled("CmdPrompt", false);
    updateLabels(dlg);
    break;
  case GM_COMMAND: {
    const GString cmd = msg.getParam1String();
    if (cmd == "CmdToolbar") {
      (void)Choose(dlg, toolbar, "%DlgOptFontCmn_TitleChooseToolbar");
    } else if (cmd == "CmdStatusbar") {
      (void)Choose(dlg, statusbar, "%DlgOptFontCmn_TitleChooseStatusbar");
    } else if (cmd == "CmdConMon") {
      (void)Choose(dlg, vorn.conMon, "%DlgOptFontCmn_TitleChooseConMon");
    } else if (cmd == "CmdCmdLine") {
      (void)Choose(dlg, vorn.cmdEntry, "%DlgOptFontCmn_TitleChooseCmdLine");
    } else if (cmd == "CmdKeybar") {
      // Choose puts the font on the bar itself; the elements need it separately. After a cancel
      // the result is empty and they keep their fonts.
      const GString font = Choose(dlg, keybar, "%DlgOptFontCmn_TitleChooseKeybar");
      if (!font.isEmpty())
        keybar->setFontNameSizeOfElements(font);
    } else if (cmd == UndoID) {
      if (toolbar != nullptr)
        toolbar->setFontNameSize(toolbarFont);
      if (vorn.conMon != nullptr)
        vorn.conMon->setFontNameSize(conMonFont);
      if (vorn.cmdEntry != nullptr)
        vorn.cmdEntry->setFontNameSize(cmdLineFont);
      if (statusbar != nullptr)
        statusbar->setFontNameSize(statusbarFont);
      // Bounded by both counts, as the bar may have changed since the page opened. With 8 saved
      // fonts and 10 elements the loop ends after index 7 and leaves the last two alone.
      if (keybar != nullptr)
        for (int i = 0; i < keybar->getElementCount() && i < keybarFonts.getCount(); i++)
          keybar->getElement(i).setFontNameSize(keybarFonts.get(i));
    } else if (cmd == DefaultID) {
      // Some defaults come from the program's options, the others from the two library fonts named
      // at the top.
      const VornOptions& opt = vorn.options;
      if (GWindow* title = main.getTitlebar())
        title->setFontNameSize(opt.defaultFontTitlebar);
      if (GMenu* menu = main.getMenubar())
        menu->setFontNameSize(opt.defaultFontMenubar);
      if (toolbar != nullptr)
        toolbar->setFontNameSize(BarFont);
      if (vorn.conMon != nullptr)
        vorn.conMon->setFontNameSize(opt.defaultFontConMon);
      if (vorn.cmdEntry != nullptr)
        vorn.cmdEntry->setFontNameSize(opt.defaultFontCmdLine);
      if (keybar != nullptr) {
        // Both levels are set, because the label shows the first element's font and not the bar's.
        keybar->setFontNameSize(BarFont);
        keybar->setFontNameSizeOfElements(BarFont);
      }
      if (statusbar != nullptr)
        statusbar->setFontNameSize(WindowFont);
    }
    // Runs after a cancelled choice too, which costs a redraw but needs no tracking of what
    // changed.
    updateLabels(dlg);
    break;
  }
  default:
    break;
  }
  return true;
}

// 2. One panel ----------------------------------------------------------------

VornDlgOptions::Font::~Font() = default;

namespace {

// Links a view mode to the panel's field that holds its font and to the label that shows it.
struct ModeFont {
  V::VIEWMODE mode;
  GString VornFilePanelModel::*font;
  const char* label;
};
// The order fixes the places in savedFonts: row i is kept in slot 1 + i, so the full view, row 2,
// is in slot 3. A sixth row would need the loops that count to 5 changed and the info bar moved
// out of slot 6.
const ModeFont ModeFonts[] = {{V::VIEWMODE_BRIEF, &VornFilePanelModel::fontBrief, "TxtBrief"},
                              {V::VIEWMODE_WIDE, &VornFilePanelModel::fontWide, "TxtWide"},
                              {V::VIEWMODE_FULL, &VornFilePanelModel::fontFull, "TxtFull"},
                              {V::VIEWMODE_TREE, &VornFilePanelModel::fontTree, "TxtTree"},
                              {V::VIEWMODE_INFO, &VornFilePanelModel::fontInfo, "TxtInfo"}};

}  // namespace

// The header and info bar belong to the frame and show as empty without one. The mode fonts are
// the panel's own fields and show either way.
void VornDlgOptions::Font::updateLabels(GDialogPanel& dlg)
{
  VornFilePanelFrame* frame = panel->findFrame();
  ShowFont(dlg, "TxtHeaderbar", frame != nullptr ? frame->header.getFontNameSize() : GString::Empty);
  for (const ModeFont& m : ModeFonts)
    ShowFont(dlg, m.label, panel->*m.font);
  ShowFont(dlg, "TxtInfobar", frame != nullptr ? frame->infoBar.getFontNameSize() : GString::Empty);
}

void VornDlgOptions::Font::chooseModeFont(GDialogPanel& dlg, V::VIEWMODE mode, const char* titleKey)
{
  // The panel keeps a font per view mode and stores a new one under the
  // mode it shows, so it shows the chosen mode while the dialog runs.
  const V::VIEWMODE remembered = panel->viewOptions.mode;
  // Must come before the font dialog: a font chosen earlier would be stored under the mode the
  // panel was showing.
  panel->setViewMode(mode, true);
  (void)Choose(dlg, panel, titleKey);
  // Done whatever the dialog's outcome, so a cancel also leaves the panel in the mode it had.
  panel->setViewMode(remembered, true);
}

// The panel pointer is set when the page opens and cleared when it is dismissed; commands are
// handled just between the two. Each handled command ends in updateLabels, which needs that
// pointer.
bool VornDlgOptions::Font::handleDialogMessage(GDialogMessage& msg)
{
  GDialogPanel& dlg = msg.getDialog();
  if (msg.getID() == GM_INITDIALOG) {
    // The page serves either side, and rightPanel picks which. The pointer then stays the same
    // until the dialog is dismissed.
    panel = &SidePanel(rightPanel);
    VornFilePanelFrame* frame = panel->findFrame();
    // Slot 0 holds the header's font, slots 1 to 5 the view modes' and slot 6 the info bar's. Undo
    // reads them back by the same numbers.
    savedFonts[0] = frame != nullptr ? frame->header.getFontNameSize() : GString::Empty;
    for (int i = 0; i < 5; i++)
      savedFonts[1 + i] = panel->*ModeFonts[i].font;
    savedFonts[6] = frame != nullptr ? frame->infoBar.getFontNameSize() : GString::Empty;
    updateLabels(dlg);
    return true;
  }
  if (msg.getID() == GM_DISMISSDIALOG) {
    // A command arriving after this finds null and is dropped by the check below.
    panel = nullptr;
    return true;
  }
  if (msg.getID() != GM_COMMAND || panel == nullptr)
    return true;
  // Looked up for each command and not kept, and it may be null: then the header and info bar
  // branches do nothing.
  VornFilePanelFrame* frame = panel->findFrame();
  const GString cmd = msg.getParam1String();
  if (cmd == "CmdHeaderbar") {
    (void)Choose(dlg, frame != nullptr ? &frame->header : nullptr, "%DlgOptFont_TitleChooseHeaderbar");
  } else if (cmd == "CmdInfobar") {
    (void)Choose(dlg, frame != nullptr ? &frame->infoBar : nullptr, "%DlgOptFont_TitleChooseInfobar");
  } else if (cmd == "CmdBrief") {
    // Goes through chooseModeFont and not straight to Choose, since the panel must show this mode
    // while its font is picked.
    chooseModeFont(dlg, V::VIEWMODE_BRIEF, "%DlgOptFont_TitleChooseBrief");
  } else if (cmd == "CmdWide") {
    chooseModeFont(dlg, V::VIEWMODE_WIDE, "%DlgOptFont_TitleChooseWide");
  } else if (cmd == "CmdFull") {
    chooseModeFont(dlg, V::VIEWMODE_FULL, "%DlgOptFont_TitleChooseFull");
  } else if (cmd == "CmdTree") {
    chooseModeFont(dlg, V::VIEWMODE_TREE, "%DlgOptFont_TitleChooseTree");
  } else if (cmd == "CmdInfo") {
    chooseModeFont(dlg, V::VIEWMODE_INFO, "%DlgOptFont_TitleChooseInfo");
  } else if (cmd == UndoID || cmd == DefaultID) {
    // One branch serves both buttons, so they cover exactly the same fonts and differ just in the
    // source: the saved slots or the defaults.
    const bool undo = cmd == UndoID;
    if (frame != nullptr)
      frame->header.setFontNameSize(undo ? savedFonts[0] : Vorn::GetVorn().options.defaultFontHeaderbar);
    // Writes the fields of all five modes directly, without switching the panel through them.
    for (int i = 0; i < 5; i++)
      panel->*ModeFonts[i].font = undo ? savedFonts[1 + i] : WindowFont;
    // The loop above changed just the stored names, so the panel is now given its current font to
    // show it. The name is copied first, because setting the font may write to the very string the
    // pointer refers to.
    if (GString* font = panel->getFontNameSizePtr())
      panel->setFontNameSize(GString(*font));
    if (frame != nullptr)
      frame->infoBar.setFontNameSize(undo ? savedFonts[6] : WindowFont);
  }
  updateLabels(dlg);
  return true;
}
