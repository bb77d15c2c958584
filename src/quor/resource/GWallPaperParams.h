#ifndef GWALLPAPERPARAMS_H
#define GWALLPAPERPARAMS_H

#include "quor/primitives/GString.h"

// The wallpaper settings of a dialog panel as the settings file gives them.
class GWallPaperParams : public GObject
{
public:
  enum Mode : unsigned char { MODE_TILE = 0, MODE_STRETCH = 1, MODE_CENTER = 2 };

  GString bitmap;
  unsigned char mode;
  bool active;

  GWallPaperParams(const GString& bitmap, bool active, unsigned char mode);
  virtual ~GWallPaperParams() override;
};

#endif
