#ifndef GGRAPHICS_H
#define GGRAPHICS_H

#include "os2.h"
#include "quor/gui/GColor.h"
#include "quor/gui/GRectangle.h"

class GWindow;

// Drawing on a presentation space in a window's own y direction. This holds
// what the window core itself draws; the drawing operations of the windows
// come with the graphics.
class GGraphics : public GObject
{
private:
  GWindow& window;
  HPS hps;

public:
  // The space stays its creator's: a paint ends it, a drag releases it.
  GGraphics(GWindow& window, HPS hps);
  virtual ~GGraphics() override;
  GGraphics(const GGraphics&) = delete;
  GGraphics& operator=(const GGraphics&) = delete;

  HPS getHandle() const { return hps; }
  GWindow& getWindow() const { return window; }

  // The rectangle in the window's y direction, all of its pels.
  void fillRectangle(const GRectangle& rect, const GColor& color);
};

#endif
