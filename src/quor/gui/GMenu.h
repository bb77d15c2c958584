#ifndef GMENU_H
#define GMENU_H

#include "quor/gui/GCommandMap.h"
#include "quor/gui/GMenuPopup.h"

class GMenuResource;

// A whole menu: a frame's menu bar or a window's popup menu. It is the top
// level of its tree and keeps the map from the item IDs of every level to
// their items.
class GMenu : public GMenuPopup
{
private:
  bool useFancyMenus;
  bool asMenubar;
  GCommandMap commandMap;

public:
  GMenu(const GString& name, const GString& constraints, GWindow* ownerWindow, const GMenuResource* resource,
        bool useFancyMenus, bool asMenubar, bool autoMnemonics);
  virtual ~GMenu() override;

  virtual bool isMenubar() const override { return asMenubar; }
  virtual void setUseFancyMenus(bool fancy) override;
  bool isUseFancyMenus() const { return useFancyMenus; }

  GCommandMap& getCommandMap() { return commandMap; }
  GAbstractCommand* getCommand(int id) const { return commandMap.getCommand(id); }
  // -1 for a command the menu does not hold.
  int getCommandMapID(const GString& commandID) const { return commandMap.getCommandMapID(commandID.cstring()); }

  // Both search every level; an unknown command changes nothing.
  void setCommandEnableState(const GString& commandID, bool enable);
  void setCommandToggleState(const GString& commandID, bool toggleOn);

  void setFontNameSize(const GString& font);
  GString getFontNameSize() const;
};

#endif
