#ifndef GMENUPOPUP_H
#define GMENUPOPUP_H

#include "os2.h"
#include "quor/gui/GDimension.h"
#include "quor/gui/GRectangle.h"
#include "quor/gui/GWindow.h"
#include "quor/gui/GMenuPopupItem.h"
#include "quor/util/GArray.h"

class GGraphics;
class GIcon;
class GKeyMessage;
class GMenu;
class GMenuPopupParams;

// One level of a menu: the bar or top of a popup menu, or a submenu. Each
// level has a system menu window of its own.
class GMenuPopup : public GObject
{
public:
  // The system menu window of one level, subclassed so that owner-drawn
  // items get mnemonics and a fancy level paints itself.
  class TheWindow : public GWindow
  {
    friend class GMenuPopup;

  private:
    GMenuPopup& popup;

  public:
    TheWindow(GMenuPopup& popup, const GString& name, GWindow* ownerWindow, const GString& constraints, int level);
    virtual ~TheWindow() override;

    GMenuPopup& getPopup() const { return popup; }

    virtual bool onKey(const GKeyMessage& key) override;

  protected:
    virtual bool onKeyDown(const GKeyMessage& key) override;
    virtual bool onPaint(GGraphics& g, const GRectangle& rect) override;
  };

  // The item IDs the system menu control can carry: 16 bits, and positive so
  // that they never read as MIT_NONE.
  static constexpr int MaxMenuItemID = 0x7FFF;

private:
  int level;
  GMenu* rootMenu;
  GArray<GMenuPopupItem> items;
  GWindow* ownerWindow;
  GIcon* tickIcon = nullptr;
  GIcon* submenuIcon = nullptr;
  TheWindow theWindow;

  // The items draw themselves when this level is no bar and its menu is
  // fancy; the system draws them from their texts otherwise.
  bool isOwnerDrawn() const;
  void insertItem(GMenuPopupItem& item);

protected:
  void buildItems(const GMenuPopupParams& resource, bool autoMnemonics);

public:
  // With deferBuild the caller builds the items (a GMenu, once its own
  // fields exist).
  GMenuPopup(const GString& name, const GString& constraints, GMenu* rootMenu, GWindow* ownerWindow,
             const GMenuPopupParams* resource, bool autoMnemonics, int level, bool deferBuild, bool asMenubar);
  virtual ~GMenuPopup() override;
  GMenuPopup(const GMenuPopup&) = delete;
  GMenuPopup& operator=(const GMenuPopup&) = delete;

  virtual bool isMenubar() const { return false; }
  virtual void setUseFancyMenus(bool fancy);

  TheWindow& getTheWindow() { return theWindow; }
  const TheWindow& getTheWindow() const { return theWindow; }
  GWindow* getOwnerWindow() const { return ownerWindow; }
  GMenu& getRootMenu() const { return *rootMenu; }
  int getLevel() const { return level; }
  int getItemCount() const { return items.getCount(); }
  // Throws GArrayIndexOutOfBoundsException outside 0 .. count - 1.
  GMenuPopupItem& getItem(int index) const { return items.get(index); }
  GIcon* getTickIcon() const { return tickIcon; }
  GIcon* getSubmenuIcon() const { return submenuIcon; }

  // The size of an owner-drawn item in the font of the graphics.
  GDimension measureItem(GGraphics& g, const GMenuPopupItem& item) const;
  // Paints an owner-drawn item in r, bottom-up, already narrowed by 2 at
  // the left and the right.
  void paintItem(GGraphics& g, const GMenuPopupItem& item, const GRectangle& r, bool disabled, bool highlighted,
                 bool ticked) const;

  // WM_MEASUREITEM and WM_DRAWITEM of an owner-drawn library item, which the
  // system sends to the menu's owner window; the answer of the message.
  static MRESULT HandleOwnerItem(ULONG msg, OWNERITEM* item);

  // The process's item IDs: a new one, never one a live menu holds, and the
  // release of one whose item is gone.
  static int NewMenuItemID();
  static void ReleaseMenuItemID(int id);
};

#endif
