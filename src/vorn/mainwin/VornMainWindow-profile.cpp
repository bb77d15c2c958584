// The main window's settings: the program-wide options in sub-sections of
// its section, the frame with its bars and child windows, and "Pos".

#include "quor/gui/GMenu.h"
#include "quor/util/GSectionBag.h"
#include "vorn/app/Vorn.h"
#include "vorn/mainwin/VornMainWindow.h"

void VornMainWindow::queryProfile(const GString& section)
{
  GWindow::SetDefaultLeaderStyle(4);
  GSectionBag& ini = vorn.getIniProperties();
  VornOptions& opt = vorn.options;
  bool fancyMenus = opt.FancyMenuBars;
  bool fancyPopups = opt.FancyPopupMenues;
  opt.querySaveOnExit(ini, section);
  opt.queryProfile(ini, section);
  // The menus were made with the defaults; only a change makes them again.
  if (opt.FancyMenuBars != fancyMenus)
    setMenubar("MainMenu", opt.FancyMenuBars, false);
  if (opt.FancyPopupMenues != fancyPopups)
    setPopupMenu("UserMenu", opt.FancyPopupMenues);
  GFrameWindow::queryProfile(section);
  // A hidden command line always goes with full-screen panels.
  if (!isCommandLineVisible())
    opt.PanelsFullScreen = true;
}

void VornMainWindow::writeProfile(const GString& section, bool force)
{
  VornOptions& opt = vorn.options;
  if (opt.saveOnExit.All)
    force = true;
  GFrameWindow::writeProfile(section, force);
  if (force || opt.saveOnExit.MainWinPos)
    storeWindowPos(section.cstring(), "Pos");
  opt.writeProfile(vorn.getIniProperties(), section, force);
}

void VornMainWindow::queryProgProfile(const GString& section, VornOptions::ProgOption& prog)
{
  prog.queryProfile(vorn.getIniProperties(), section);
}

void VornMainWindow::writeProgProfile(const GString& section, VornOptions::ProgOption& prog, bool force)
{
  prog.writeProfile(vorn.getIniProperties(), section, force || vorn.options.saveOnExit.AllOther);
}
