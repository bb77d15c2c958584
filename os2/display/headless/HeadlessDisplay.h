// A display that keeps its surfaces in memory. Tests inject input through it
// and read or save the pixels that were presented.
#ifndef OS2_DISPLAY_HEADLESS_HEADLESSDISPLAY_H
#define OS2_DISPLAY_HEADLESS_HEADLESSDISPLAY_H

#include <deque>
#include <map>
#include <mutex>
#include <vector>

#include "../../cp/fd.h"
#include "../display.h"

namespace os2::display {

class HeadlessDisplay : public Display
{
public:
  struct Surface {
    int x = 0, y = 0, width = 0, height = 0;
    bool shown = false;
    std::string title;
    int pointer = 0;
    std::vector<uint32_t> pixels;  // width * height, top-down
  };

  HeadlessDisplay(int screenWidth = 1280, int screenHeight = 1024);
  ~HeadlessDisplay() override;
  HeadlessDisplay(const HeadlessDisplay&) = delete;
  HeadlessDisplay& operator=(const HeadlessDisplay&) = delete;

  bool isOpen() const { return eventFd.valid(); }

  const char* name() const override { return "headless"; }
  int screenWidth() const override { return width; }
  int screenHeight() const override { return height; }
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
  int fileDescriptor() const override { return eventFd.get(); }
  void dispatchEvents(InputSink& sink) override;

  // The test's side. Any thread may inject.
  void inject(const InputEvent& event);
  // A copy of a surface as last presented; false when there is none.
  bool snapshot(SurfaceId id, Surface& out) const;
  // One pixel of a surface as last presented.
  bool pixel(SurfaceId id, int x, int y, uint32_t& out) const;
  // Writes the surface as presented to a PNG file.
  [[nodiscard]] bool writePng(SurfaceId id, const std::string& path) const;

private:
  int width, height;
  UniqueFd eventFd;
  mutable std::mutex lock;
  std::map<SurfaceId, Surface> surfaces;
  std::deque<InputEvent> pending;
  std::string clipboard;
  bool hasClipboard = false;
};

}  // namespace os2::display

#endif
