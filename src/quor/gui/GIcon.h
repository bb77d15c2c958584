#ifndef GICON_H
#define GICON_H

#include "os2.h"
#include "quor/primitives/GString.h"

class GBitmap;
class GIconResource;

// An image to draw: either the two bitmaps of an icon resource (image and
// mask) or a system pointer, the icon the shell shows for a file.
class GIcon : public GObject
{
public:
  // The bitmaps of a resource icon: the colours of the opaque pixels on
  // black, and a mask black on the opaque pixels and white elsewhere.
  class A : public GObject
  {
  public:
    GBitmap* image = nullptr;
    GBitmap* mask = nullptr;
    virtual ~A() override;
  };

  // A system pointer; fromFile tells how it is freed.
  class B : public GObject
  {
  public:
    HPOINTER handle = NULLHANDLE;
    bool fromFile = false;
    B(HPOINTER handle, bool fromFile) : handle(handle), fromFile(fromFile) {}
    virtual ~B() override;
  };

private:
  A* bitmaps = nullptr;
  B* pointer = nullptr;
  int width = 0;
  int height = 0;

public:
  GIcon(const GIconResource& resource, bool grayed);
  // The shell's icon of the file or directory; it draws nothing when there
  // is none. Its size is the system's, so width and height are 0.
  explicit GIcon(const GString& path);
  // Takes the pointer; one of the shell's file icons when fromFile.
  GIcon(HPOINTER handle, bool fromFile);
  virtual ~GIcon() override;
  GIcon(const GIcon&) = delete;
  GIcon& operator=(const GIcon&) = delete;

  int getWidth() const { return width; }
  int getHeight() const { return height; }
  const GBitmap* getImage() const { return bitmaps != nullptr ? bitmaps->image : nullptr; }
  const GBitmap* getMask() const { return bitmaps != nullptr ? bitmaps->mask : nullptr; }
  HPOINTER getPointer() const { return pointer != nullptr ? pointer->handle : NULLHANDLE; }

  // The icon of the program's resource in the normal or the grayed form,
  // built on the first request and kept for the run; null, and nothing
  // cached, when there is no such resource. The cache owns it.
  static GIcon* GetIcon(const GString& iconID, bool grayed);

  // The grey that the grayed form paints instead of the colour.
  static int GrayOf(int rgb);
};

#endif
