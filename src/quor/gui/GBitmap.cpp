/*
 * Makes a system bitmap through a memory device context and a presentation space that exist only
 * inside the constructor, and deletes it in the destructor. The graphics supplies the device that
 * the bitmap is matched to.
 */
#include "quor/gui/GBitmap.h"

#include <cstring>

#include "quor/gui/GGraphics.h"
#include "quor/gui/GWindow.h"

GBitmap::GBitmap(const GGraphics& graphics, int width, int height, int bitCount) : size(width, height)
{
  const HAB hab = GWindow::GetHAB();
  const HDC hdc = DevOpenDC(hab, OD_MEMORY, "*", 0, nullptr, GpiQueryDevice(graphics.getHandle()));
  SIZEL page = {0, 0};
  const HPS hps = GpiCreatePS(hab, hdc, &page, PU_PELS | GPIA_ASSOC | GPIT_MICRO);
  (void)GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
  // Planes and bits per pixel; these values stay if the query writes none, and a positive bitCount
  // replaces the second.
  LONG formats[2] = {1, 24};
  (void)GpiQueryDeviceBitmapFormats(hps, 2, formats);
  BITMAPINFOHEADER2 header;
  std::memset(&header, 0, sizeof header);
  header.cbFix = sizeof header;
  header.cx = static_cast<ULONG>(width);
  header.cy = static_cast<ULONG>(height);
  header.cPlanes = static_cast<USHORT>(formats[0]);
  header.cBitCount = static_cast<USHORT>(bitCount > 0 ? bitCount : formats[1]);
  handle = GpiCreateBitmap(hps, &header, 0, nullptr, nullptr);
  (void)GpiDestroyPS(hps);
  (void)DevCloseDC(hdc);
}

GBitmap::~GBitmap()
{
  if (owned && handle != NULLHANDLE)
    (void)GpiDeleteBitmap(handle);
}
