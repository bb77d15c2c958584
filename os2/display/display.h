// The one interface between the window layer and a display: top-level
// surfaces, presenting their back buffers, and input turned into the layer's
// own events. Backends: headless (in memory) and x11.
#ifndef OS2_DISPLAY_DISPLAY_H
#define OS2_DISPLAY_DISPLAY_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace os2::display {

// A surface is named by the layer's own number (the top-level window's
// handle); the backend keeps whatever it needs under that number.
typedef uint32_t SurfaceId;

// Input and surface events, in the surface's top-down pixel coordinates.
// The X11 backend makes them from its events; tests inject them into the
// headless backend through the same entry.
struct InputEvent {
  enum Kind {
    Key,           // a key press or release
    ButtonDown,    // button 1 to 3 pressed
    ButtonUp,      // button released
    Motion,        // pointer moved
    Expose,        // part of the surface must be repainted from the back buffer
    CloseRequest,  // the user asked to close the surface
    FocusIn,       // the surface got the keyboard focus of the display
    FocusOut,
    Configure,  // the surface was moved or resized by someone else
    Wheel,      // the wheel turned by `wheel` notches over the surface
    Enter,      // the pointer came into the surface
    Leave,      // the pointer left the surface
    Minimized,  // the window manager iconified the surface
    Restored,   // the window manager showed the iconified surface again
    // Another program drags files over the surface (x, y), leaves it, or
    // drops them; `paths` are local Linux paths it sent, `dragAction` its
    // suggested action. The layer answers with dragAnswer and dragFinished.
    DragOver,
    DragLeave,
    DragDrop
  };
  Kind kind = Key;
  SurfaceId surface = 0;
  int x = 0, y = 0;           // pointer position, or the rectangle's origin
  int width = 0, height = 0;  // for Expose and Configure
  int button = 0;             // 1, 2 or 3
  bool doubleClick = false;   // ButtonDown that completes a double click
  // Keys: PM's flags (KC_SHIFT, KC_CTRL, KC_ALT; KC_KEYUP for releases),
  // virtual key or 0, PC scan code, and the character's code point or 0.
  unsigned keyFlags = 0;
  unsigned virtualKey = 0;
  unsigned scanCode = 0;
  uint32_t codePoint = 0;
  unsigned repeat = 1;
  uint32_t time = 0;  // milliseconds; 0 lets the layer stamp it
  // Wheel: notches, positive away from the user (or to the right when
  // horizontal).
  int wheel = 0;
  bool horizontal = false;
  // Keys: the lock keys' state after the event (LockCaps | LockNum |
  // LockScroll), or -1 where the display does not know it.
  enum { LockCaps = 1, LockNum = 2, LockScroll = 4 };
  int locks = -1;
  // Drags from other programs.
  std::vector<std::string> paths;
  int dragAction = 0;  // Display::DragAction
};

// Where a backend delivers events; the window layer implements it.
class InputSink
{
public:
  virtual ~InputSink() = default;
  virtual void deliver(const InputEvent& event) = 0;
};

// A backend. Every call is made from the thread that opened the display.
class Display
{
public:
  virtual ~Display() = default;

  virtual const char* name() const = 0;
  virtual int screenWidth() const = 0;
  virtual int screenHeight() const = 0;

  [[nodiscard]] virtual bool createSurface(SurfaceId id, int x, int y, int width, int height) = 0;
  virtual void destroySurface(SurfaceId id) = 0;
  virtual void showSurface(SurfaceId id, bool show) = 0;
  // Position of the top-left corner on the screen, top-down.
  virtual void moveSurface(SurfaceId id, int x, int y) = 0;
  virtual void resizeSurface(SurfaceId id, int width, int height) = 0;
  virtual void raiseSurface(SurfaceId id) = 0;
  virtual void setTitle(SurfaceId id, const std::string& title) = 0;
  // The pointer shape by the layer's own pointer number (SPTR_*).
  virtual void setPointer(SurfaceId id, int shape) = 0;
  virtual void grabPointer(SurfaceId id, bool grab) = 0;

  // Copies a rectangle of the back buffer (32-bit pixels 0x00RRGGBB, rows
  // top-down, stride in bytes) to the surface.
  virtual void present(SurfaceId id, const uint32_t* pixels, int stride, int width, int height, int x, int y, int cx,
                       int cy) = 0;

  // Text clipboard (UTF-8).
  virtual void setClipboardText(const std::string& text) = 0;
  virtual bool clipboardText(std::string& text) = 0;

  // A descriptor that becomes readable when events are pending, and the call
  // that hands pending events to the sink.
  virtual int fileDescriptor() const = 0;
  virtual void dispatchEvents(InputSink& sink) = 0;

  // Menus, tool tips and drag images are pop-ups: the window manager neither
  // decorates nor places them. Called before the surface is first shown.
  enum SurfaceKind { FrameSurface, PopupSurface };
  virtual void setSurfaceKind(SurfaceId, SurfaceKind) {}
  // Moving or sizing by the mouse, handed to the window manager while a
  // button is held; false when there is none that can, and the layer tracks
  // the pointer itself. The order is the window manager protocol's.
  enum MoveResize {
    SizeTopLeft,
    SizeTop,
    SizeTopRight,
    SizeRight,
    SizeBottomRight,
    SizeBottom,
    SizeBottomLeft,
    SizeLeft,
    Move
  };
  [[nodiscard]] virtual bool beginMoveResize(SurfaceId, MoveResize, int /*button*/) { return false; }
  // The keyboard goes to the surface wherever the display's focus is, while
  // a menu is up.
  virtual void grabKeyboard(SurfaceId, bool) {}
  // A frame minimized (iconified by the window manager) or restored.
  virtual void minimizeSurface(SurfaceId, bool /*minimized*/) {}
  // The icon the window manager shows for a frame: pels 0xAARRGGBB, rows
  // top-down.
  virtual void setIcon(SurfaceId, int /*width*/, int /*height*/, const uint32_t* /*argb*/) {}
  // The display's own sound for WinAlarm (WA_WARNING, WA_NOTE, WA_ERROR).
  virtual void bell(int /*kind*/) {}
  // The display's double-click time in milliseconds, 0 when it has none; and
  // the values the layer's system values hold, which the display uses to
  // recognise double clicks.
  virtual int doubleClickTime() const { return 0; }
  virtual void setDoubleClick(int /*millis*/, int /*cx*/, int /*cy*/) {}

  // Drag and drop with other programs. A display without them keeps every
  // drag within the program.
  enum DragAction { DragCopy, DragMove, DragLink, DragAsk };
  enum ForeignTarget { NoForeignTarget, ForeignRefuses, ForeignAccepts };
  // As a source: the layer's drag loop offers local paths while the pointer
  // is grabbed by `grab`. dragMotion tells where the pointer is (screen,
  // top-down); over one of the program's own windows (`overOwn`) it leaves
  // any other program's window. dragDrop drops on the other program's window
  // and answers whether it took the drop; dragEnd ends the drag.
  virtual void dragBegin(SurfaceId /*grab*/, const std::vector<std::string>& /*paths*/) {}
  virtual ForeignTarget dragMotion(int /*x*/, int /*y*/, DragAction /*action*/, bool /*overOwn*/)
  {
    return NoForeignTarget;
  }
  [[nodiscard]] virtual bool dragDrop() { return false; }
  virtual void dragEnd() {}
  // As a target: the answer to the last DragOver event, and the end of a
  // DragDrop or DragLeave event.
  virtual void dragAnswer(bool /*accept*/, DragAction /*action*/) {}
  virtual void dragFinished(bool /*accepted*/, DragAction /*action*/) {}
};

// Whether openDisplay will try the X11 display (OS2_DISPLAY=x11, or DISPLAY
// set without OS2_DISPLAY).
[[nodiscard]] bool x11Wanted();

// Opens the backend OS2_DISPLAY names (x11 or headless); without the
// variable, x11 when DISPLAY is set, else headless. A backend that cannot be
// opened falls back to headless, with a line on the standard error stream.
std::unique_ptr<Display> openDisplay();

// Hands an event to the headless display as if it came from a real one;
// false when the display in use is not the headless one.
bool injectHeadless(const InputEvent& event);

}  // namespace os2::display

#endif
