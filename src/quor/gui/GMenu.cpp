/*
 * Builds a whole menu and changes its items by command ID. The command map, filled by buildItems,
 * turns that ID into a numeric item ID, and a message to the top-level window then reaches the
 * item at whatever level it sits.
 */
#include "quor/gui/GMenu.h"

#include "quor/resource/GMenuResource.h"

GMenu::GMenu(const GString& name, const GString& constraints, GWindow* ownerWindow, const GMenuResource* resource,
             bool useFancyMenus, bool asMenubar, bool autoMnemonics)
    : GMenuPopup(name, constraints, this, ownerWindow, resource, autoMnemonics, 0, true, asMenubar),
      useFancyMenus(useFancyMenus), asMenubar(asMenubar)
{
  // A menu bar keeps the system's menu font.
  if (!asMenubar)
    setFontNameSize("8.Helv");
  // The base constructor is told to defer building, because buildItems fills commandMap, which is
  // constructed only after the base.
  if (resource != nullptr)
    buildItems(*resource, autoMnemonics);
}

GMenu::~GMenu() {}

void GMenu::setUseFancyMenus(bool fancy)
{
  if (fancy == useFancyMenus)
    return;
  useFancyMenus = fancy;
  GMenuPopup::setUseFancyMenus(fancy);
}

void GMenu::setCommandEnableState(const GString& commandID, bool enable)
{
  const int id = getCommandMapID(commandID);
  // Item IDs start at 1, so the -1 of an unknown command stops here.
  if (id < 1)
    return;
  (void)getTheWindow().sendMessage(MM_SETITEMATTR, MPFROM2SHORT(USHORT(id), TRUE),
                                   MPFROM2SHORT(MIA_DISABLED, enable ? 0 : MIA_DISABLED));
}

void GMenu::setCommandToggleState(const GString& commandID, bool toggleOn)
{
  const int id = getCommandMapID(commandID);
  if (id < 1)
    return;
  (void)getTheWindow().sendMessage(MM_SETITEMATTR, MPFROM2SHORT(USHORT(id), TRUE),
                                   MPFROM2SHORT(MIA_CHECKED, toggleOn ? MIA_CHECKED : 0));
}

void GMenu::setFontNameSize(const GString& font)
{
  // Submenus take over this font when HandleOwnerItem next measures one of their items.
  getTheWindow().setFontNameSize(font);
}

GString GMenu::getFontNameSize() const
{
  return getTheWindow().getFontNameSize();
}
