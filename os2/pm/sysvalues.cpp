// System values, system colours, rectangle helpers and the alarm.
#include <atomic>
#include <cstdio>
#include <cstring>
#include <vector>

#include "pm.h"

namespace os2::pm {

namespace {

// Colours in PM's default scheme, as 0xRRGGBB, indexed by -index - 10.
const LONG defaultColors[] = {
    0x000080,  // -10 HELPHILITE
    0x000000,  // -11 HELPTEXT
    0xFFFFFF,  // -12 HELPBACKGROUND
    0xCCCCCC,  // -13 APPWORKSPACE
    0xCCCCCC,  // -14 INACTIVEBORDER
    0xFFFF00,  // -15 ACTIVEBORDER
    0xFFFFFF,  // -16 TITLETEXT
    0x000000,  // -17 WINDOWTEXT
    0x000000,  // -18 MENUTEXT
    0x000000,  // -19 WINDOWFRAME
    0xFFFFFF,  // -20 WINDOW
    0xCCCCCC,  // -21 MENU
    0xCCCCCC,  // -22 INACTIVETITLE
    0x000080,  // -23 ACTIVETITLE
    0x808080,  // -24 BACKGROUND
    0xCCCCCC,  // -25 SCROLLBAR
    0x000000,  // -26 WINDOWSTATICTEXT
    0x000000,  // -27 OUTPUTTEXT
    0xFFFFFF,  // -28 ACTIVETITLETEXT
    0x808080,  // -29 INACTIVETITLETEXT
    0x000080,  // -30 ACTIVETITLETEXTBGND
    0xCCCCCC,  // -31 INACTIVETITLETEXTBGND
    0x808080,  // -32 HILITEBACKGROUND
    0xFFFFFF,  // -33 HILITEFOREGROUND
    0xCCCCCC,  // -34 DIALOGBACKGROUND
    0x000000,  // -35 ICONTEXT
    0x808080,  // -36 SHADOW
    0x000080,  // -37 TITLEBOTTOM
    0x000000,  // -38 BUTTONDEFAULT
    0x808080,  // -39 BUTTONDARK
    0xCCCCCC,  // -40 BUTTONMIDDLE
    0xFFFFFF,  // -41 BUTTONLIGHT
    0xFFFFFF,  // -42 FIELDBACKGROUND
    0xCCCCCC,  // -43 PAGEBACKGROUND
    0x000080,  // -44 MENUHILITEBGND
    0xFFFFFF,  // -45 MENUHILITE
    0x808080,  // -46 MENUDISABLEDTEXT
    0xFFFFFF,  // -47 ENTRYFIELD
    0x808080,  // -48 SHADOWTEXT
    0xFFFFFF,  // -49 SHADOWHILITEFGND
    0x000080,  // -50 SHADOWHILITEBGND
};

// The table must stay without gaps, from -10 down to -50: that makes 41 entries, and -index - 10
// turns an index straight into a subscript from 0 to 40.
constexpr size_t ColorCount = sizeof defaultColors / sizeof defaultColors[0];

// The current colours. Painting on any thread reads them while
// WinSetSysColors may change them, so each is an atomic of its own.
std::atomic<LONG>* currentColors()
{
  static std::atomic<LONG> colors[ColorCount];
  // The initialiser of a function-local static runs once, even when several threads arrive
  // together, and the others wait for it. So no caller gets the array before it is filled, and
  // later calls leave colours alone that WinSetSysColors has stored.
  static const bool filled = [] {
    for (size_t i = 0; i < ColorCount; i++)
      colors[i].store(defaultColors[i]);
    return true;
  }();
  (void)filled;
  return colors;
}

// The indices are negative, so the first entry of the table is the upper bound and the last one
// the lower. Whoever subscripts the colour arrays must pass this test first: -10 gives 0 and -50
// gives 40, while -9 would give -1.
bool isSysColor(LONG index)
{
  return index <= SYSCLR_HELPHILITE && index >= SYSCLR_SHADOWHILITEBGND;
}

std::vector<LONG>& values()
{
  State& s = state();
  if (s.sysValues.empty()) {
    s.sysValues.assign(SV_CSYSVALUES, 0);
    auto& v = s.sysValues;
    v[SV_DBLCLKTIME] = 500;
    v[SV_CXDBLCLK] = 4;
    v[SV_CYDBLCLK] = 4;
    v[SV_CXSIZEBORDER] = 4;
    v[SV_CYSIZEBORDER] = 4;
    v[SV_ALARM] = 1;
    v[SV_CURSORRATE] = 500;
    v[SV_FIRSTSCROLLRATE] = 200;
    v[SV_SCROLLRATE] = 50;
    v[SV_CXVSCROLL] = 16;
    v[SV_CYHSCROLL] = 16;
    v[SV_CYVSCROLLARROW] = 16;
    v[SV_CXHSCROLLARROW] = 16;
    v[SV_CXBORDER] = 1;
    v[SV_CYBORDER] = 1;
    v[SV_CXDLGFRAME] = 3;
    v[SV_CYDLGFRAME] = 3;
    v[SV_CYTITLEBAR] = 20;
    v[SV_CYVSLIDER] = 16;
    v[SV_CXHSLIDER] = 16;
    v[SV_CXMINMAXBUTTON] = 20;
    v[SV_CYMINMAXBUTTON] = 20;
    v[SV_CYMENU] = 20;
    v[SV_CXICON] = 32;
    v[SV_CYICON] = 32;
    v[SV_CXPOINTER] = 32;
    v[SV_CYPOINTER] = 32;
    v[SV_CMOUSEBUTTONS] = 3;
    v[SV_CTIMERS] = 1000;
    v[SV_MOUSEPRESENT] = 1;
    v[SV_INSERTMODE] = 1;
  }
  return s.sysValues;
}

}  // namespace

// WinSetSysValue calls this with state().lock held, so it must not take that mutex again. With
// adopt false the stored time goes to the display unchanged; otherwise the display's own time
// could replace the value the program has just set.
void shareDoubleClick(bool adopt)
{
  State& s = state();
  if (!s.display)
    return;
  std::vector<LONG>& v = values();
  // The display's own setting wins when it has one; the display then
  // recognises double clicks as the layer does.
  if (int ms = s.display->doubleClickTime(); adopt && ms > 0)
    v[SV_DBLCLKTIME] = ms;
  s.display->setDoubleClick(v[SV_DBLCLKTIME], v[SV_CXDBLCLK], v[SV_CYDBLCLK]);
}

// Reads the stored table alone: the screen sizes that WinQuerySysValue takes from the desktop are
// not substituted here. An index out of range gives 0 and sets no error.
LONG sysValueOf(LONG index)
{
  std::vector<LONG>& v = values();
  return index >= 0 && size_t(index) < v.size() ? v[size_t(index)] : 0;
}

// Stored colours lie between 0 and 0xFFFFFF, so -1 cannot be mistaken for one. The read is atomic
// and needs no lock.
LONG sysColor(LONG index)
{
  if (!isSysColor(index))
    return -1;
  return currentColors()[-index - 10].load();
}

}  // namespace os2::pm

using namespace os2::pm;

LONG WinQuerySysValue(HWND, LONG iSysValue)
{
  std::lock_guard<std::mutex> g(state().lock);
  if (iSysValue < 0 || iSysValue >= SV_CSYSVALUES) {
    setError(PMERR_PARAMETER_OUT_OF_RANGE);
    return 0;
  }
  // The screen is the display's, whatever was set.
  if (iSysValue == SV_CXSCREEN || iSysValue == SV_CXFULLSCREEN)
    return state().desktop.cx;
  if (iSysValue == SV_CYSCREEN)
    return state().desktop.cy;
  // Worked out at each query, so it follows both the desktop and the title bar value: a desktop
  // 768 high with the default title bar of 20 gives 748.
  if (iSysValue == SV_CYFULLSCREEN)
    return state().desktop.cy - values()[SV_CYTITLEBAR];
  return values()[iSysValue];
}

BOOL WinSetSysValue(HWND, LONG iSysValue, LONG lValue)
{
  std::lock_guard<std::mutex> g(state().lock);
  if (iSysValue < 0 || iSysValue >= SV_CSYSVALUES || iSysValue == SV_CXSCREEN || iSysValue == SV_CYSCREEN) {
    setError(PMERR_PARAMETER_OUT_OF_RANGE);
    return FALSE;
  }
  values()[iSysValue] = lValue;
  // The display recognises double clicks by itself, so a change to one of these three has to be
  // passed on at once. The lock is still held here, as shareDoubleClick needs.
  if (iSysValue == SV_DBLCLKTIME || iSysValue == SV_CXDBLCLK || iSysValue == SV_CYDBLCLK)
    shareDoubleClick(false);
  return TRUE;
}

LONG WinQuerySysColor(HWND, LONG clr, LONG)
{
  LONG c = sysColor(clr);
  // The 0 returned for a bad index is also the value of black, so a caller can tell them apart by
  // the error alone.
  if (c < 0) {
    setError(PMERR_PARAMETER_OUT_OF_RANGE);
    return 0;
  }
  return c;
}

BOOL WinSetSysColors(HWND, ULONG flOptions, ULONG flFormat, LONG clrFirst, ULONG cclrTable, const LONG* pclrTable)
{
  // An index table is read in pairs, and an odd count would make the loop below read one element
  // past its end. An empty table is allowed, even with a null pointer, so that LCOL_RESET can be
  // used alone.
  if ((flFormat != LCOLF_INDRGB && flFormat != LCOLF_CONSECRGB) || (cclrTable > 0 && pclrTable == nullptr) ||
      (flFormat == LCOLF_INDRGB && cclrTable % 2 != 0)) {
    setError(PMERR_PARAMETER_OUT_OF_RANGE);
    return FALSE;
  }
  // Every index is checked before any colour changes.
  std::vector<std::pair<LONG, LONG>> changes;
  // With LCOLF_INDRGB, {-20, 0xFF0000, -17, 0x00FF00} and a count of 4 give two changes, for -20
  // and -17. With LCOLF_CONSECRGB and clrFirst -20, three colours go to -20, -19 and -18: the
  // index rises towards the start of the defaults table.
  for (ULONG i = 0; i < cclrTable; i += flFormat == LCOLF_INDRGB ? 2 : 1) {
    const LONG index = flFormat == LCOLF_INDRGB ? pclrTable[i] : clrFirst + LONG(i);
    const LONG rgb = flFormat == LCOLF_INDRGB ? pclrTable[i + 1] : pclrTable[i];
    // Refusing negative colours also keeps sysColor's -1 free to mean failure.
    if (!isSysColor(index) || rgb < 0 || rgb > 0xFFFFFF) {
      setError(PMERR_PARAMETER_OUT_OF_RANGE);
      return FALSE;
    }
    changes.emplace_back(index, rgb);
  }
  std::atomic<LONG>* colors = currentColors();
  // The reset goes before the new colours, which would otherwise be overwritten by the defaults.
  // If an index occurs twice, the later entry stands.
  if ((flOptions & LCOL_RESET) != 0)
    for (size_t i = 0; i < ColorCount; i++)
      colors[i].store(defaultColors[i]);
  for (const auto& [index, rgb] : changes)
    colors[-index - 10].store(rgb);
  // As in PM, every top-level window hears of the change and is repainted.
  std::vector<HWND> tops;
  // The handles are gathered before anything is posted, so the walk along the siblings is finished
  // by the time windows begin to react.
  for (HWND h = WinQueryWindow(HWND_DESKTOP, QW_TOP); h != NULLHANDLE; h = WinQueryWindow(h, QW_NEXT))
    tops.push_back(h);
  for (HWND h : tops) {
    (void)WinPostMsg(h, WM_SYSCOLORCHANGE, MPFROMLONG(flOptions), 0);
    (void)WinInvalidateRect(h, nullptr, TRUE);
  }
  return TRUE;
}

BOOL WinAlarm(HWND, ULONG rgfType)
{
  if (rgfType > WA_ERROR) {
    setError(PMERR_PARAMETER_OUT_OF_RANGE);
    return FALSE;
  }
  {
    // The lock is held while the bell rings, since the display belongs to the shared state. The
    // block ends before the fallback, so the write to stderr happens without it.
    std::lock_guard<std::mutex> g(state().lock);
    os2::display::Display* d = state().display.get();
    if (d != nullptr && std::strcmp(d->name(), "headless") != 0) {
      d->bell(int(rgfType));
      return TRUE;
    }
  }
  // Without a screen the terminal bell is the one sound there is.
  std::fputc('\a', stderr);
  return TRUE;
}

BOOL WinSetRect(HAB, PRECTL prcl, LONG xLeft, LONG yBottom, LONG xRight, LONG yTop)
{
  if (prcl == nullptr)
    return FALSE;
  *prcl = RECTL{xLeft, yBottom, xRight, yTop};
  return TRUE;
}

BOOL WinSetRectEmpty(HAB, PRECTL prcl)
{
  if (prcl == nullptr)
    return FALSE;
  *prcl = RECTL{0, 0, 0, 0};
  return TRUE;
}

// The right and top edges lie outside the rectangle, so equal edges already make it empty: {10, 0,
// 10, 20} has no width. Inverted edges and a null pointer count as empty too.
BOOL WinIsRectEmpty(HAB, const RECTL* prcl)
{
  return prcl == nullptr || prcl->xRight <= prcl->xLeft || prcl->yTop <= prcl->yBottom;
}

BOOL WinIntersectRect(HAB hab, PRECTL prclDst, const RECTL* a, const RECTL* b)
{
  if (prclDst == nullptr || a == nullptr || b == nullptr)
    return FALSE;
  // The result is built apart from the destination, which may therefore be a or b. {0, 0, 10, 10}
  // and {5, 5, 20, 20} give {5, 5, 10, 10}; {0, 0, 10, 10} and {10, 0, 20, 10} merely touch, which
  // leaves xLeft and xRight both 10 and so counts as empty.
  RECTL r{std::max(a->xLeft, b->xLeft), std::max(a->yBottom, b->yBottom), std::min(a->xRight, b->xRight),
          std::min(a->yTop, b->yTop)};
  if (WinIsRectEmpty(hab, &r)) {
    *prclDst = RECTL{0, 0, 0, 0};
    return FALSE;
  }
  *prclDst = r;
  return TRUE;
}

BOOL WinUnionRect(HAB hab, PRECTL prclDst, const RECTL* a, const RECTL* b)
{
  if (prclDst == nullptr || a == nullptr || b == nullptr)
    return FALSE;
  // An empty rectangle must not take part in the minimum and maximum, or its coordinates would
  // stretch the result: {0, 0, 0, 0} with {50, 50, 60, 60} gives the second one, not {0, 0, 60,
  // 60}. If both are empty, b is copied and the return is FALSE.
  if (WinIsRectEmpty(hab, a))
    *prclDst = *b;
  else if (WinIsRectEmpty(hab, b))
    *prclDst = *a;
  else
    *prclDst = RECTL{std::min(a->xLeft, b->xLeft), std::min(a->yBottom, b->yBottom), std::max(a->xRight, b->xRight),
                     std::max(a->yTop, b->yTop)};
  return !WinIsRectEmpty(hab, prclDst);
}

BOOL WinOffsetRect(HAB, PRECTL prcl, LONG cx, LONG cy)
{
  if (prcl == nullptr)
    return FALSE;
  prcl->xLeft += cx;
  prcl->xRight += cx;
  prcl->yBottom += cy;
  prcl->yTop += cy;
  return TRUE;
}

// Every side moves, so the width grows by twice cx. Negative amounts shrink and may turn the edges
// over: {0, 0, 10, 10} by -6 becomes {6, 6, 4, 4}, which WinIsRectEmpty reports as empty.
BOOL WinInflateRect(HAB, PRECTL prcl, LONG cx, LONG cy)
{
  if (prcl == nullptr)
    return FALSE;
  prcl->xLeft -= cx;
  prcl->xRight += cx;
  prcl->yBottom -= cy;
  prcl->yTop += cy;
  return TRUE;
}

// Left and bottom edges belong to the rectangle, right and top do not, so a point on the border of
// two adjoining rectangles is in one of them: x = 10 is outside {0, 0, 10, 10} but inside {10, 0,
// 20, 10}.
BOOL WinPtInRect(HAB, const RECTL* prcl, const POINTL* pptl)
{
  return prcl != nullptr && pptl != nullptr && pptl->x >= prcl->xLeft && pptl->x < prcl->xRight &&
         pptl->y >= prcl->yBottom && pptl->y < prcl->yTop;
}

// Compares coordinates, not areas: two empty rectangles at different places are unequal.
BOOL WinEqualRect(HAB, const RECTL* a, const RECTL* b)
{
  return a != nullptr && b != nullptr && a->xLeft == b->xLeft && a->yBottom == b->yBottom && a->xRight == b->xRight &&
         a->yTop == b->yTop;
}

BOOL WinCopyRect(HAB, PRECTL prclDst, const RECTL* prclSrc)
{
  if (prclDst == nullptr || prclSrc == nullptr)
    return FALSE;
  *prclDst = *prclSrc;
  return TRUE;
}
