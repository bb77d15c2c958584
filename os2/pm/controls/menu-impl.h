// What the menu window's files share: the records of a menu and its items,
// the state of the one menu mode, and the calls between the layout and
// painting (menu.cpp) and the menu mode (menu-mode.cpp). Private to the
// control.
#ifndef OS2_PM_CONTROLS_MENU_IMPL_H
#define OS2_PM_CONTROLS_MENU_IMPL_H

#include <string>
#include <vector>

#include "../pm.h"

namespace os2::pm::menu {

constexpr LONG MenuDataWord = 8;  // pointer to the Menu record
constexpr ULONG MenuWindowData = 16;
constexpr LONG PopupBorder = 3;  // the raised three-line frame of a pull-down
constexpr LONG TickColumn = 16;
constexpr LONG ArrowColumn = 16;
constexpr LONG KeyGap = 16;
constexpr LONG BarPadding = 7;
constexpr LONG SeparatorHeight = 8;

struct Item {
  USHORT id = 0;
  USHORT style = 0;
  USHORT attr = 0;
  HWND sub = 0;
  uintptr_t handle = 0;
  std::string text;
  RECTL rect{0, 0, 0, 0};  // window coordinates; right and top excluded
};

struct Menu {
  std::vector<Item> items;
  bool laidOut = false;
  LONG laidOutWidth = -1;
  // A submenu of another menu, or a pop-up: never a bar, whatever its ID
  // and parent (a program may give every menu window the ID FID_MENU).
  bool pullDown = false;
};

// An item by ID in the menu, and with includeSub in its submenus too.
struct Found {
  HWND hwnd = 0;
  Menu* menu = nullptr;
  int index = -1;
  explicit operator bool() const { return menu != nullptr && index >= 0; }
  Item& item() const { return menu->items[size_t(index)]; }
};

struct Mode {
  bool active = false;
  std::vector<HWND> levels;  // the first is the menu that began the mode
  HWND notify = 0;           // hears WM_COMMAND, WM_MENUSELECT and the rest
  bool keyboard = false;
  bool popup = false;      // began by WinPopupMenu
  bool armed = false;      // a release may choose: the pointer pressed or moved here
  bool dragging = false;   // a button is down
  bool toggleOff = false;  // the press was on the bar item whose pull-down was open
  bool ending = false;     // endMode runs: it says MIT_NONE once for all levels
  HWND oldCapture = 0;
};

extern Mode mode;

// Where a screen point falls: the deepest level over it and its item there.
struct Hit {
  int level = -1;
  int index = -1;
};

// menu.cpp
Menu* dataOf(HWND hwnd);
ULONG styleOf(HWND hwnd);
bool isFrame(HWND hwnd);
bool isTitleButton(HWND hwnd);
bool isBar(HWND hwnd);
bool isVertical(HWND hwnd);
HWND ownerOf(HWND hwnd);
bool selectable(const Item& it);
std::string labelOf(const Item& it);
std::string keyTextOf(const Item& it);
uint32_t mnemonicOf(const Item& it);
uint32_t foldKey(uint32_t c);
int indexOf(const Menu& m, USHORT id);
Found findItem(HWND hwnd, USHORT id, bool includeSub, int depth = 0);
HPS measuringPS(HWND hwnd);
SIZEL measureOwnerItem(HWND hwnd, const Item& it, HPS hps);
LONG rowHeight(HPS hps);
SIZEL layoutVertical(HWND hwnd, Menu& m);
LONG layoutBar(HWND hwnd, Menu& m, LONG width, bool place);
void ensureLayout(HWND hwnd);
void changed(HWND hwnd);
void drawTick(HPS hps, const RECTL& r, LONG rgb);
void drawArrow(HPS hps, const RECTL& r, LONG rgb);
bool ownerDraw(HWND hwnd, HPS hps, const Item& it, USHORT attrOld, USHORT& left);
void drawOwnState(HPS hps, const RECTL& r, USHORT attr);
void drawTitleButton(HPS hps, const RECTL& r, bool pressed);
void drawTextItem(HWND hwnd, HPS hps, const Item& it, bool vertical);
void drawItem(HWND hwnd, HPS hps, const Item& it, USHORT attrOld, bool full);
void paintMenu(HWND hwnd);
void redrawItem(HWND hwnd, int index, USHORT attrOld);

// menu-mode.cpp
int selectedOf(HWND hwnd);
void sendNotify(ULONG msg, MPARAM mp1, MPARAM mp2);
void setSelection(HWND hwnd, int index);
void syncKeyboard();
int levelOf(HWND hwnd);
void closeAfter(size_t level);
void endMode();
void beginMode(HWND root, bool keyboard, bool popup);
void placeAsPopup(HWND hwnd, LONG x, LONG y, LONG cx, LONG cy);
RECTL screenRectOf(HWND hwnd);
int firstSelectable(HWND hwnd, int from, int step);
void openSub(size_t level, int index, bool selectFirst);
void choose(size_t level, int index, bool byPointer);
Hit hitTest(POINTL screen);
void modeMouse(HWND hwnd, ULONG msg, MPARAM mp1);
bool modeKey(HWND hwnd, MPARAM mp1, MPARAM mp2);

}  // namespace os2::pm::menu

#endif
