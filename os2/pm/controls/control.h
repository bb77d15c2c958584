// What the built-in controls share: their state word, colours from
// presentation parameters, painting in RGB, and notifications to the owner.
#ifndef OS2_PM_CONTROLS_CONTROL_H
#define OS2_PM_CONTROLS_CONTROL_H

#include <string>
#include <string_view>

#include "os2/gpi.h"
#include "os2/win.h"

namespace os2::pm::controls {

// A control keeps its state behind the word after QWL_USER, which stays the
// program's own.
constexpr LONG StateWord = 8;
constexpr ULONG ControlWindowData = 16;

template <typename T>
T* stateOf(HWND hwnd)
{
  return static_cast<T*>(WinQueryWindowPtr(hwnd, StateWord));
}

// Gives a new control its state at WM_CREATE; null when the window words
// cannot take it (the creation then fails).
template <typename T>
T* createState(HWND hwnd)
{
  auto* s = new T;
  if (!WinSetWindowPtr(hwnd, StateWord, s)) {
    delete s;
    return nullptr;
  }
  return s;
}

// Ends a control's state at WM_DESTROY, with the capture it may still hold.
void releaseCapture(HWND hwnd);
template <typename T>
void destroyState(HWND hwnd, T* s)
{
  releaseCapture(hwnd);
  (void)WinSetWindowPtr(hwnd, StateWord, nullptr);
  delete s;
}

ULONG styleOf(HWND hwnd);
USHORT idOf(HWND hwnd);
bool hasFocus(HWND hwnd);

// The colour of a presentation parameter (the window's or an ancestor's),
// else the system colour, as 0xRRGGBB.
LONG colorOf(HWND hwnd, ULONG pp, LONG sysColor);

// WinBeginPaint or WinGetPS with an RGB colour table, so that colorOf's
// values can be drawn directly.
HPS beginPaint(HWND hwnd, RECTL& update);
HPS getPS(HWND hwnd);

// WM_CONTROL (id, code) sent to the owner; its answer.
MRESULT notify(HWND hwnd, USHORT code, MPARAM mp2);
// Hands a message the control does not use to its owner, as PM's controls
// do with keys they leave alone.
MRESULT passToOwner(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Outline and bevels, one pel wide each, inside the rectangle.
void drawFrame(HPS hps, const RECTL& r, LONG color);
void drawBevel(HPS hps, const RECTL& r, LONG topLeft, LONG bottomRight, int width);
// A dotted rectangle inside r: the keyboard focus.
void drawFocusFrame(HPS hps, const RECTL& r, LONG color);
void drawLine(HPS hps, LONG x0, LONG y0, LONG x1, LONG y1, LONG color);

// The width of a text in the space's font, in pels.
LONG textWidth(HPS hps, std::string_view text);
// The height of a line of the space's font, and its descent.
LONG lineHeight(HPS hps);

// The repeat of a held arrow: the first after SV_FIRSTSCROLLRATE, the rest
// every SV_SCROLLRATE, on the control's own timer.
class Repeater
{
public:
  explicit Repeater(ULONG timer) : timer(timer) {}
  ULONG id() const { return timer; }
  void start(HWND hwnd);
  // Called at each of the timer's ticks: after the first, the steady rate.
  void tick(HWND hwnd);
  void stop(HWND hwnd);

private:
  ULONG timer;
  bool steady = false;
};

// Where the pointer is now, in the window's coordinates.
POINTL pointerIn(HWND hwnd);

// Whole mouse positions of a mouse message's first parameter.
inline POINTL pointOf(MPARAM mp1)
{
  return POINTL{SHORT(SHORT1FROMMP(mp1)), SHORT(SHORT2FROMMP(mp1))};
}

// The window's text, as the window reports it.
std::string windowText(HWND hwnd);

}  // namespace os2::pm::controls

#endif
