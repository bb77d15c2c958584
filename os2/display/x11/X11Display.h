// The X11 display: top-level surfaces as X windows of an X server.
//
// The header stays free of Xlib, whose macros (None, Bool, Status) would
// leak into every file that chooses a backend.
#ifndef OS2_DISPLAY_X11_X11DISPLAY_H
#define OS2_DISPLAY_X11_X11DISPLAY_H

#include <memory>

#include "../display.h"

namespace os2::display {

class X11Display : public Display
{
public:
  struct Impl;
  explicit X11Display(std::unique_ptr<Impl> impl);
  ~X11Display() override;
  X11Display(const X11Display&) = delete;
  X11Display& operator=(const X11Display&) = delete;

  const char* name() const override { return "x11"; }
  int screenWidth() const override;
  int screenHeight() const override;
  bool createSurface(SurfaceId id, int x, int y, int width, int height) override;
  void destroySurface(SurfaceId id) override;
  void showSurface(SurfaceId id, bool show) override;
  void moveSurface(SurfaceId id, int x, int y) override;
  void resizeSurface(SurfaceId id, int width, int height) override;
  void raiseSurface(SurfaceId id) override;
  void setTitle(SurfaceId id, const std::string& title) override;
  void setPointer(SurfaceId id, int shape) override;
  void grabPointer(SurfaceId id, bool grab) override;
  void present(SurfaceId id, const uint32_t* pixels, int stride, int width, int height, int x, int y, int cx,
               int cy) override;
  void setClipboardText(const std::string& text) override;
  bool clipboardText(std::string& text) override;
  int fileDescriptor() const override;
  void dispatchEvents(InputSink& sink) override;
  void setSurfaceKind(SurfaceId id, SurfaceKind kind) override;
  bool beginMoveResize(SurfaceId id, MoveResize how, int button) override;
  void grabKeyboard(SurfaceId id, bool grab) override;
  void setIcon(SurfaceId id, int width, int height, const uint32_t* argb) override;
  void minimizeSurface(SurfaceId id, bool minimized) override;
  void bell(int kind) override;
  int doubleClickTime() const override;
  void setDoubleClick(int millis, int cx, int cy) override;
  void dragBegin(SurfaceId grab, const std::vector<std::string>& paths) override;
  ForeignTarget dragMotion(int x, int y, DragAction action, bool overOwn) override;
  bool dragDrop() override;
  void dragEnd() override;
  void dragAnswer(bool accept, DragAction action) override;
  void dragFinished(bool accepted, DragAction action) override;

  // The X window that shows a surface, 0 when there is none.
  unsigned long windowOf(SurfaceId id) const;
  // Whether back buffers reach the server through shared memory.
  bool sharedMemory() const;
  // Waits until the server has carried out every request made so far.
  void sync();

private:
  std::unique_ptr<Impl> impl;
};

// Opens the X server that displayName (or DISPLAY) names; nullptr, with a
// line on the standard error stream, when it cannot. sharedMemory false
// keeps to plain image requests even where the server offers shared memory.
std::unique_ptr<Display> openX11Display(const char* displayName = nullptr, bool sharedMemory = true);

}  // namespace os2::display

#endif
