// GMenuPopup: one level of a menu.
//
//   1. Item IDs
//   2. The level's system window: construction, mnemonic keys, painting
//   3. Building a level
//   4. Owner-drawn items: measuring, painting, the owner's messages
//   5. Switching between plain and fancy menus

#include "quor/gui/GMenuPopup.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_map>

#include "quor/exceptions/GIllegalStateException.h"
#include "quor/gui/GGraphics.h"
#include "quor/gui/GIcon.h"
#include "quor/gui/GMenu.h"
#include "quor/gui/event/GKeyMessage.h"
#include "quor/primitives/GCharacter.h"
#include "quor/resource/GAccelItem.h"
#include "quor/resource/GMenuPopupParams.h"
#include "quor/sys/GSystem.h"

namespace {

// The live items by ID. The system menu keeps 16-bit IDs, so a counter
// that only grows would run out in a long run that builds a context menu
// on every click; IDs come from a counter that wraps and skips the IDs of
// live items. An owner-drawn record names its item by address, which is
// trusted only when the ID maps to that very item.
std::unordered_map<int, GMenuPopupItem*>& LiveItems()
{
  static std::unordered_map<int, GMenuPopupItem*> items;
  return items;
}

int nextMenuItemID = 0;

const char* const MnemonicLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// The attribute bits of an owner-drawn item that the owner, not the
// system, shows: highlight, disabled, tick and frame.
constexpr ULONG OwnerAttributeBits = 0xF000;

// The columns of an owner-drawn item. Every item of a level keeps the same
// ones, ticked or not, so that the labels stand in one line; an icon wider
// than its column widens it.
int TickColumn(const GIcon* tick)
{
  return std::max(16, tick != nullptr ? tick->getWidth() : 0);
}

int IconColumn(const GIcon* icon)
{
  return std::max(20, icon != nullptr ? icon->getWidth() : 0);
}

// paintItem's rectangle lies this far inside the item at either side.
constexpr int ItemInset = 2;
// Between the icon column and the label.
constexpr int LabelGap = 4;
// After a label with nothing to its right, and between a label and its key
// text or submenu arrow.
constexpr int LabelMargin = 8;
constexpr int KeyGap = 16;
// The key text ends this far inside paintItem's rectangle; the arrow
// stands this far in from it.
constexpr int KeyMargin = 5;
constexpr int ArrowMargin = 6;

}  // namespace

// 1. Item IDs ---------------------------------------------------------------------

int GMenuPopup::NewMenuItemID()
{
  std::unordered_map<int, GMenuPopupItem*>& live = LiveItems();
  for (int tries = 0; tries < MaxMenuItemID; tries++) {
    nextMenuItemID = nextMenuItemID >= MaxMenuItemID ? 1 : nextMenuItemID + 1;
    if (live.find(nextMenuItemID) == live.end()) {
      live[nextMenuItemID] = nullptr;
      return nextMenuItemID;
    }
  }
  gthrow_(GIllegalStateException("No free menu item ID: too many menu items at once!"));
}

void GMenuPopup::ReleaseMenuItemID(int id)
{
  (void)LiveItems().erase(id);
}

// 2. The level's system window -------------------------------------------------------

GMenuPopup::TheWindow::TheWindow(GMenuPopup& popup, const GString& name, GWindow* ownerWindow,
                                 const GString& constraints, int level)
    : GWindow(GWindowClass::MENU, constraints, true), popup(popup)
{
  // The system paints the level until its items turn out to be owner-drawn
  // (buildItems), since the root menu's own settings do not exist yet while
  // its top level is being made.
  int options =
      OPT_KEEP_KEYS | OPT_NATIVE_Y | OPT_NO_SYSTEM_WINDOW | OPT_INITIAL_FONT | OPT_PROFILE_1 | OPT_DEFAULT_PAINT;
  if (level > 0)
    options |= OPT_PROFILE_2;
  init(name, ownerWindow, ownerWindow, WS_VISIBLE, options, GColor::UNDEFINED, GColor::UNDEFINED, GString::Empty);
  const HWND h = WinCreateMenu(ownerWindow != nullptr ? ownerWindow->getHWND() : HWND_DESKTOP, nullptr);
  if (h == NULLHANDLE) {
    CheckSystemErrorLevel(this, __FILE__, __LINE__);
    gthrow_(GIllegalStateException("Internal error creating the menu window!"));
  }
  // The dispatcher knows the owner-drawn items of library menus by this ID.
  (void)WinSetWindowUShort(h, QWS_ID, FID_MENU);
  adoptSystemWindow(h);
}

GMenuPopup::TheWindow::~TheWindow() {}

bool GMenuPopup::TheWindow::onKey(const GKeyMessage& key)
{
  if (key.isKeyDown() && onKeyDown(key))
    return true;
  // Arrows, Enter, Esc, the mnemonics of text items and the Alt that
  // leaves the menu are the menu window's own; no accelerator table of the
  // owner's may take them while a menu is open.
  return callDefaultKeyHandler(key, true, false);
}

bool GMenuPopup::TheWindow::onKeyDown(const GKeyMessage& key)
{
  if (!key.isCharacter())
    return false;
  const char c = GCharacter::ToUpperCase(key.getCharacter());
  for (int i = 0, n = popup.getItemCount(); i < n; i++) {
    const GMenuPopupItem& item = popup.getItem(i);
    const int at = item.getMnemonicIndex();
    if (at < 0 || at >= item.getText().length() || GCharacter::ToUpperCase(item.getText().charAt(at)) != c)
      continue;
    // Dismissing runs an item; for a submenu it only opens the level.
    const bool dismiss = !item.isSubmenu();
    (void)sendMessage(MM_SELECTITEM, MPFROM2SHORT(USHORT(item.getID()), FALSE), MPFROM2SHORT(0, dismiss));
    return true;
  }
  return false;
}

bool GMenuPopup::TheWindow::onPaint(GGraphics& g, const GRectangle& rect)
{
  g.drawFilledRectangle(rect, GSystem::GetSystemColor(GSystem::SCID_MENU));
  const GRectangle all = getWindowRect();
  const int w = all.width;
  const int h = all.height;
  g.setLineType(GGraphics::LTSolid);
  // A raised frame of three lines.
  g.setColor(GColor::DARKGRAY);
  g.setPosition(0, 0);
  g.drawLineTo(0, h - 2);
  g.drawLineTo(w - 1, h - 2);
  g.setColor(GColor::WHITE);
  g.setPosition(1, 0);
  g.drawLineTo(1, h - 3);
  g.drawLineTo(w - 3, h - 3);
  g.setColor(GColor::BLACK);
  g.setPosition(w - 2, h - 3);
  g.drawLineTo(w - 2, 0);
  g.drawLineTo(1, 0);
  g.setColor(GColor::PALEGRAY);
  g.setPosition(2, 1);
  g.drawLineTo(2, h - 4);
  g.drawLineTo(w - 4, h - 4);
  g.setColor(GColor::DARKGRAY);
  g.setPosition(w - 3, h - 4);
  g.drawLineTo(w - 3, 1);
  g.drawLineTo(2, 1);
  for (int i = 0, n = popup.getItemCount(); i < n; i++) {
    const GMenuPopupItem& item = popup.getItem(i);
    RECTL r = {0, 0, 0, 0};
    MENUITEM mi = {};
    if (sendMessage(MM_QUERYITEMRECT, MPFROM2SHORT(USHORT(item.getID()), FALSE), MPFROMP(&r)) == 0 ||
        sendMessage(MM_QUERYITEM, MPFROM2SHORT(USHORT(item.getID()), FALSE), MPFROMP(&mi)) == 0)
      continue;
    // The layer's item rectangles leave out their right and top edges.
    if ((mi.afStyle & MIS_SEPARATOR) != 0) {
      const int y = r.yTop - (r.yTop - r.yBottom) / 2;
      g.setColor(GColor::DARKGRAY);
      g.drawLine(2, y, r.xRight - 2, y);
      g.setColor(GColor::WHITE);
      g.drawLine(2, y - 1, r.xRight - 2, y - 1);
      continue;
    }
    const GRectangle ir(r.xLeft + 2, r.yBottom, r.xRight - r.xLeft - 4, r.yTop - r.yBottom);
    popup.paintItem(g, item, ir, (mi.afAttribute & MIA_DISABLED) != 0, (mi.afAttribute & MIA_HILITED) != 0,
                    (mi.afAttribute & MIA_CHECKED) != 0);
  }
  return true;
}

// 3. Building a level ----------------------------------------------------------------

GMenuPopup::GMenuPopup(const GString& name, const GString& constraints, GMenu* rootMenu, GWindow* ownerWindow,
                       const GMenuPopupParams* resource, bool autoMnemonics, int level, bool deferBuild, bool asMenubar)
    : level(level), rootMenu(rootMenu), items(18, 8), ownerWindow(ownerWindow),
      theWindow(*this, name, ownerWindow, constraints, level)
{
  (void)asMenubar;
  if (!deferBuild && resource != nullptr)
    buildItems(*resource, autoMnemonics);
}

GMenuPopup::~GMenuPopup()
{
  // The submenus go first: the system destroys the submenu windows of a
  // menu window with it, and each must be destroyed once, by its owner.
  items.removeAll();
}

bool GMenuPopup::isOwnerDrawn() const
{
  return !isMenubar() && rootMenu->isUseFancyMenus();
}

void GMenuPopup::buildItems(const GMenuPopupParams& resource, bool autoMnemonics)
{
  theWindow.setOption(GWindow::OPT_DEFAULT_PAINT, isMenubar() || !rootMenu->isUseFancyMenus());
  tickIcon = GIcon::GetIcon("%STDICON_MENUITEMTOGGLEMARK_ON", false);
  submenuIcon = GIcon::GetIcon("%STDICON_MENUITEM_SUBMENU", false);
  GString used;
  for (int i = 0, n = resource.getItemCount(); i < n; i++) {
    const GMenuItemParams& entry = resource.getItem(i);
    const int id = NewMenuItemID();
    GMenuPopupItem* item;
    try {
      item = new GMenuPopupItem(this, &entry, id);
    } catch (...) {
      ReleaseMenuItemID(id);
      throw;
    }
    items.add(item);
    LiveItems()[id] = item;
    rootMenu->getCommandMap().addCommand(id, item);
    if (autoMnemonics && !item->isSeparator()) {
      const GString& text = item->getText();
      for (int at = 0; at < text.length(); at++) {
        const char c = GCharacter::ToUpperCase(text.charAt(at));
        if (c == '\t')
          break;
        if (c == ' ' || used.indexOf(c) >= 0 || GString(MnemonicLetters).indexOf(c) < 0)
          continue;
        used += c;
        item->mnemonicIndex = at;
        break;
      }
    }
    if (item->isSubmenu()) {
      // An entry of the submenu kind that holds no entries fails the cast.
      const GMenuPopupParams& sub = dynamic_cast<const GMenuPopupParams&>(entry);
      item->submenu =
          new GMenuPopup(GString::Empty, GString::Empty, rootMenu, ownerWindow, &sub, true, level + 1, false, false);
    }
    insertItem(*item);
  }
}

void GMenuPopup::insertItem(GMenuPopupItem& item)
{
  MENUITEM mi = {};
  mi.iPosition = MIT_END;
  mi.id = USHORT(item.getID());
  const bool ownerDrawn = isOwnerDrawn();
  GString text;
  MPARAM param = 0;
  USHORT style;
  if (ownerDrawn) {
    style = MIS_OWNERDRAW;
    mi.hItem = reinterpret_cast<uintptr_t>(&item);
    param = MPFROMP(&item);
  } else {
    style = MIS_TEXT;
    text = item.getMenuText();
    param = MPFROMP(text.cstring());
  }
  mi.afStyle = style;
  if (item.isSeparator()) {
    mi.afStyle = MIS_SEPARATOR;
    mi.hItem = reinterpret_cast<uintptr_t>(&item);
    param = 0;
  } else if (item.submenu != nullptr) {
    mi.afStyle = USHORT(style | MIS_SUBMENU | (item.getIDString() == "HELPMENU" ? MIS_HELP : 0));
    mi.hwndSubMenu = item.submenu->theWindow.getHWND();
  }
  (void)theWindow.sendMessage(MM_INSERTITEM, MPFROMP(&mi), param);
}

// 4. Owner-drawn items ------------------------------------------------------------------

GDimension GMenuPopup::measureItem(GGraphics& g, const GMenuPopupItem& item) const
{
  // The item is as wide as paintItem draws it: its columns, the label, and
  // the key text or arrow at the right, never running into the label.
  int height = 0;
  if (tickIcon != nullptr)
    height = std::max(height, tickIcon->getHeight());
  if (item.getIcon() != nullptr)
    height = std::max(height, item.getIcon()->getHeight());
  const GDimension textDim = g.getTextDim(item.getText());
  height = std::max(height, textDim.height);
  int right = LabelMargin;
  if (const GAccelItem* accel = item.getKeyAccelItem(); accel != nullptr && !accel->getKeyText().isEmpty())
    right = KeyGap + g.getWidthOfString(accel->getKeyText()) + KeyMargin + ItemInset;
  if (item.isSubmenu() && submenuIcon != nullptr)
    right = std::max(right, LabelMargin + submenuIcon->getWidth() + ArrowMargin + ItemInset);
  const int textX = ItemInset + TickColumn(tickIcon) + 2 + IconColumn(item.getIcon()) + 2 + LabelGap;
  return GDimension(textX + textDim.width + right, height + 2);
}

void GMenuPopup::paintItem(GGraphics& g, const GMenuPopupItem& item, const GRectangle& r, bool disabled,
                           bool highlighted, bool ticked) const
{
  if (item.isSeparator()) {
    g.setLineType(GGraphics::LTSolid);
    const int y = r.y + r.height / 2;
    g.setColor(GColor::DARKGRAY);
    g.drawLine(2, y, r.x + r.width - 1, y);
    g.setColor(GColor::WHITE);
    g.drawLine(2, y - 1, r.x + r.width - 1, y - 1);
    return;
  }
  const GColor menuBack = GSystem::GetSystemColor(GSystem::SCID_MENU);
  GColor back = menuBack;
  GColor fore = GSystem::GetSystemColor(disabled ? GSystem::SCID_MENUDISABLEDTEXT : GSystem::SCID_MENUTEXT);
  if (highlighted) {
    back = GSystem::GetSystemColor(GSystem::SCID_MENUHILITEBGND);
    // A highlight in the menu's own background colour would not show.
    const bool unseen = back.getRGB() == menuBack.getRGB();
    if (unseen)
      back = GColor::DARKBLUE;
    if (disabled)
      fore = unseen ? GColor::DARKGRAY : GSystem::GetSystemColor(GSystem::SCID_MENUDISABLEDTEXT);
    else
      fore = unseen ? GColor::WHITE : GSystem::GetSystemColor(GSystem::SCID_MENUHILITE);
  }
  g.drawFilledRectangle(r, back);
  int x = r.x;
  const int midY = r.y + r.height / 2;
  if (ticked && tickIcon != nullptr)
    g.drawIcon(x, midY - tickIcon->getHeight() / 2, *tickIcon, false);
  x += TickColumn(tickIcon) + 2;
  if (const GIcon* icon = item.getIcon())
    g.drawIcon(x, midY - icon->getHeight() / 2, *icon, false);
  x += IconColumn(item.getIcon()) + 2;
  GRectangle t = r;
  t.x = x + LabelGap;
  t.width = r.width - (x - r.x + 1);
  if (item.getMnemonicIndex() < 0) {
    g.drawText(item.getText(), t, fore, GColor::UNDEFINED, GGraphics::LEFT, GGraphics::VCENTER);
  } else {
    g.setColor(fore);
    g.drawTextMnemonic(t.x, t.y + t.height / 2 - g.getFontHeight() / 2, item.getText(), item.getMnemonicIndex());
  }
  t.width -= LabelGap + KeyMargin - 1;
  if (const GAccelItem* accel = item.getKeyAccelItem(); accel != nullptr && !accel->getKeyText().isEmpty())
    g.drawText(accel->getKeyText(), t, GColor::DARKGRAY, GColor::UNDEFINED, GGraphics::RIGHT, GGraphics::VCENTER);
  if (item.isSubmenu() && submenuIcon != nullptr)
    g.drawIcon(r.x + r.width - submenuIcon->getWidth() - ArrowMargin, midY - submenuIcon->getHeight() / 2, *submenuIcon,
               false);
  if (disabled) {
    g.setPattern(PATSYM_HALFTONE);
    g.drawFilledRectangle(r, back);
    g.setPattern(PATSYM_SOLID);
  }
}

MRESULT GMenuPopup::HandleOwnerItem(ULONG msg, OWNERITEM* oi)
{
  const bool draw = msg == WM_DRAWITEM;
  GMenuPopupItem* item = nullptr;
  if (oi != nullptr && oi->hItem != 0 && oi->idItem > 0) {
    auto it = LiveItems().find(int(oi->idItem));
    if (it != LiveItems().end() && reinterpret_cast<uintptr_t>(it->second) == oi->hItem)
      item = it->second;
  }
  if (item != nullptr && item->getPopup() != nullptr) {
    GMenuPopup& popup = *item->getPopup();
    TheWindow& w = popup.theWindow;
    const RECTL& rc = oi->rclItem;
    if (draw) {
      GGraphics g(oi->hps, w);
      // The menu window counts bottom-up; the layer's rectangles leave out
      // their right and top edges.
      const GRectangle r(rc.xLeft + 2, rc.yBottom, rc.xRight - rc.xLeft - 4, rc.yTop - rc.yBottom);
      popup.paintItem(g, *item, r, (oi->fsAttribute & MIA_DISABLED) != 0, (oi->fsAttribute & MIA_HILITED) != 0,
                      (oi->fsAttribute & MIA_CHECKED) != 0);
    } else {
      const GString font = popup.rootMenu->getTheWindow().getFontNameSize();
      if (&popup != popup.rootMenu && w.getFontNameSize() != font)
        w.setFontNameSize(font);
      GGraphics g(w);
      const GDimension d = popup.measureItem(g, *item);
      oi->rclItem.xRight = rc.xLeft + d.width;
      oi->rclItem.yTop = rc.yBottom + d.height;
    }
  }
  if (!draw)
    return 0;
  if (oi != nullptr) {
    // The item shows its state itself: the system must see no change left
    // to draw a frame, tick or highlight of its own.
    oi->fsAttribute &= ~OwnerAttributeBits;
    oi->fsAttributeOld = oi->fsAttribute;
  }
  return 1;
}

// 5. Switching between plain and fancy menus ----------------------------------------------

void GMenuPopup::setUseFancyMenus(bool fancy)
{
  const bool bar = isMenubar();
  if (!bar)
    theWindow.setOption(GWindow::OPT_DEFAULT_PAINT, !fancy);
  for (int i = 0, n = items.getCount(); i < n; i++) {
    GMenuPopupItem& item = items.get(i);
    MENUITEM mi = {};
    if (theWindow.sendMessage(MM_QUERYITEM, MPFROM2SHORT(USHORT(item.getID()), FALSE), MPFROMP(&mi)) == 0 ||
        (mi.afStyle & MIS_SEPARATOR) != 0)
      continue;
    if (!bar) {
      if (fancy) {
        mi.afStyle = USHORT((mi.afStyle | MIS_OWNERDRAW) & ~MIS_TEXT);
        mi.hItem = reinterpret_cast<uintptr_t>(&item);
        (void)theWindow.sendMessage(MM_SETITEM, 0, MPFROMP(&mi));
      } else {
        mi.afStyle = USHORT((mi.afStyle | MIS_TEXT) & ~MIS_OWNERDRAW);
        mi.hItem = 0;
        (void)theWindow.sendMessage(MM_SETITEM, 0, MPFROMP(&mi));
        const GString text = item.getMenuText();
        (void)theWindow.sendMessage(MM_SETITEMTEXT, MPFROMSHORT(USHORT(item.getID())), MPFROMP(text.cstring()));
      }
    }
    if ((mi.afStyle & MIS_SUBMENU) != 0 && item.submenu != nullptr)
      item.submenu->setUseFancyMenus(fancy);
  }
}
