/*
 * Builds icons from a resource, as an image and mask bitmap pair, or wraps a system pointer
 * handle; each constructor fills just one of the two. GetIcon builds resource icons on first
 * request and keeps them in a cache. The pair is made for GGraphics::drawIcon, which ANDs the mask
 * onto the target and then ORs the image.
 */
#include "quor/gui/GIcon.h"

#include <memory>

#include "quor/GProgram.h"
#include "quor/gui/GBitmap.h"
#include "quor/gui/GGraphics.h"
#include "quor/gui/GWindow.h"
#include "quor/resource/GIconResource.h"
#include "quor/resource/GResourceTable.h"
#include "quor/util/GKeyBag.h"

namespace {

// Two bags, because the normal and the grayed icon share the same ID.
GKeyBag<GIcon>& Cache(bool grayed)
{
  static GKeyBag<GIcon> normal(32, -3, false);
  static GKeyBag<GIcon> gray(32, -3, false);
  return grayed ? gray : normal;
}

}  // namespace

GIcon::A::~A()
{
  delete image;
  delete mask;
}

GIcon::B::~B()
{
  // A file icon that failed to load has a null handle. Otherwise the release call must match the
  // handle's origin.
  if (handle == NULLHANDLE)
    return;
  if (fromFile)
    (void)WinFreeFileIcon(handle);
  else
    (void)WinDestroyPointer(handle);
}

int GIcon::GrayOf(int rgb)
{
  const int r = (rgb >> 16) & 0xFF;
  const int g = (rgb >> 8) & 0xFF;
  const int b = rgb & 0xFF;
  // Dark only if no channel exceeds 127: 0x7F7F7F becomes 0x5F5F5F, but 0x800000 becomes 0x7F7F7F.
  if (rgb == 0 || (r <= 127 && g <= 127 && b <= 127))
    return 0x5F5F5F;
  return 0x7F7F7F;
}

GIcon::GIcon(const GIconResource& res, bool grayed) : width(res.getWidth()), height(res.getHeight())
{
  GWindow* main = GProgram::GetProgram().getMainWindow();
  if (main == nullptr)
    main = &GWindow::GetHiddenDummy();
  // Held here until finished, since a constructor that throws does not run ~GIcon. The inner block
  // ends the drawing spaces first, which deselects the bitmaps.
  auto pair = std::make_unique<A>();
  {
    GGraphics mainGraphics(*main);
    pair->image = new GBitmap(mainGraphics, width, height, 0);
    pair->mask = new GBitmap(mainGraphics, width, height, 0);
    GGraphics image(*pair->image, *main, mainGraphics.getHandle());
    GGraphics mask(*pair->mask, *main, mainGraphics.getHandle());
    // Untouched pixels are transparent: AND with white keeps the target and OR with black adds
    // nothing. Each drawn pixel turns the mask black, clearing the target for its colour.
    image.drawFilledRectangle(0, 0, width, height, GColor::BLACK);
    mask.drawFilledRectangle(0, 0, width, height, GColor::WHITE);
    mask.setColor(GColor::BLACK);
    const bool rgbMode = res.getColorBits() == 0;
    const GVector<int>& pixels = res.getPixels();
    const GVector<int>& palette = res.getPalette();
    bool anySet = false;
    int lastSet = 0;
    int index = 0;
    for (int r = 0; r < height; r++) {
      // Row 0 of the resource is the top row of the bitmap.
      const int y = image.isNativeYCoordinates() ? height - 1 - r : r;
      for (int x = 0; x < width; x++) {
        const int v = pixels.get(index++);
        // A palette index outside the palette is transparent rather than an
        // error that every later paint would meet again.
        if (v == -1 || (!rgbMode && (v < 0 || v >= palette.getCount())))
          continue;
        int color = rgbMode ? v : palette.get(v);
        if (grayed)
          color = GrayOf(color);
        const int key = rgbMode || grayed ? color : v;
        // The colour is set only when the key changes. anySet is needed because a first key of 0
        // equals the initial lastSet and would otherwise be drawn in the background's black.
        if (!anySet || key != lastSet) {
          image.setColor(GColor(color));
          lastSet = key;
          anySet = true;
        }
        image.drawPixel(x, y);
        mask.drawPixel(x, y);
      }
    }
  }
  bitmaps = pair.release();
}

GIcon::GIcon(HPOINTER handle, bool fromFile) : pointer(new B(handle, fromFile)) {}

GIcon::GIcon(const GString& path) : pointer(new B(WinLoadFileIcon(path.cstring(), FALSE), true)) {}

GIcon::~GIcon()
{
  delete bitmaps;
  delete pointer;
}

GIcon* GIcon::GetIcon(const GString& iconID, bool grayed)
{
  GKeyBag<GIcon>& cache = Cache(grayed);
  // Later requests share this object, so callers must not delete it.
  if (GIcon* icon = cache.get(iconID))
    return icon;
  const GResourceTable* table = GProgram::GetProgram().findResourceTable();
  const GIconResource* res = table != nullptr ? table->getIconResource(iconID) : nullptr;
  // A miss is not cached; the next request searches again.
  if (res == nullptr)
    return nullptr;
  auto icon = std::make_unique<GIcon>(*res, grayed);
  (void)cache.put(iconID, icon.get(), true);
  return icon.release();
}
