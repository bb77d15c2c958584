// Presentation spaces of windows, shared by the window layer (which hands
// them out) and the graphics calls (which draw through them).
#ifndef OS2_GPI_PS_H
#define OS2_GPI_PS_H

#include <map>
#include <memory>
#include <string>

#include "../pm/pm.h"

namespace os2::gpi {

struct Font;

struct PresentationSpace {
  HPS hps = 0;
  HWND hwnd = 0;
  bool paint = false;  // handed out by WinBeginPaint
  pm::Region clip;     // device coordinates of the top-level back buffer
  bool rgb = false;    // switched to RGB by GpiCreateLogColorTable
  LONG color = CLR_DEFAULT;
  LONG backColor = CLR_DEFAULT;
  LONG defaultColor = 0x000000;  // 0xRRGGBB behind CLR_DEFAULT
  LONG defaultBackColor = 0xFFFFFF;
  LONG mix = FM_OVERPAINT;
  LONG backMix = BM_LEAVEALONE;
  LONG lineType = LINETYPE_SOLID;
  POINTL position{0, 0};
  std::shared_ptr<const Font> font;
  // Logical fonts by local identifier; while one is selected, the font the
  // space had under LCID_DEFAULT waits in defaultFont.
  std::map<LONG, std::shared_ptr<const Font>> logFonts;
  std::shared_ptr<const Font> defaultFont;
  LONG charSet = LCID_DEFAULT;
  LONG pattern = PATSYM_SOLID;
  // Spaces over a memory device context: no window, and the bitmap drawn in.
  HDC hdc = 0;
  HBITMAP bitmap = 0;
};

// With the state lock held.
[[nodiscard]] HPS createWindowPS(pm::Window* w, const pm::Region& clip, bool paint);
PresentationSpace* findPS(HPS hps);

// Holds the layer's lock and looks the space up, reporting a bad handle as PM
// does; every Gpi call starts with one.
class Locked
{
public:
  explicit Locked(HPS hps) : g(pm::state().lock), ps(findPS(hps))
  {
    if (ps == nullptr)
      pm::setError(PMERR_INV_HPS);
  }
  std::lock_guard<std::mutex> g;
  PresentationSpace* ps;
};
// Takes a space made elsewhere (memory spaces) and names it.
HPS registerPS(std::unique_ptr<PresentationSpace> ps);
void destroyPS(HPS hps);

// The font a PM font name ("9.WarpSans", "10.Courier.Bold") stands for.
std::shared_ptr<const Font> fontFor(const std::string& pmName);
// Starts, once, the set-up that the first text would otherwise wait for
// (fontconfig's configuration and caches, the default face and its glyphs)
// on a thread of its own. The families are read from the environment here,
// on the calling thread; fonts are still made when first asked for.
void prepareFonts();

}  // namespace os2::gpi

#endif
