#ifndef GBITMAP_H
#define GBITMAP_H

#include "os2.h"
#include "quor/gui/GDimension.h"

class GGraphics;

// One system bitmap compatible with a graphics' device; deleted with this
// object while it is owned.
class GBitmap
{
private:
  HBITMAP handle = NULLHANDLE;
  bool owned = true;
  GDimension size;

public:
  // A bitCount of 0 or less takes the device's colour depth.
  GBitmap(const GGraphics& graphics, int width, int height, int bitCount);
  virtual ~GBitmap();
  GBitmap(const GBitmap&) = delete;
  GBitmap& operator=(const GBitmap&) = delete;

  HBITMAP getHandle() const { return handle; }
  const GDimension& getSize() const { return size; }
};

#endif
