#ifndef GCOMMANDPALETTE_H
#define GCOMMANDPALETTE_H

#include "quor/gui/GWindow.h"

class GMenu;
class GMenuResource;
class GToolbarResource;

// The plain child window at the top of a dialog panel that would hold the
// panel's menu bar and tool bar. Dialog panels show neither: the palette
// keeps no menu bar and no tool bar, and its set-up operations do nothing.
// It takes its parent's colours and font.
class GCommandPalette : public GWindow
{
public:
  GCommandPalette(GWindow& parent, const GString& name, const GString& constraints);
  virtual ~GCommandPalette() override;

  GMenu* getMenubar() const { return nullptr; }
  void setMenubar(GMenuResource& menu, bool useFancyMenus, GResourceTable* resources, bool topMnemonicsOn);
  void setToolbar(GToolbarResource& toolbar, GResourceTable* resources);
};

#endif
