#ifndef GFONTMETRICS_H
#define GFONTMETRICS_H

#include "os2.h"
#include "quor/primitives/GObject.h"

// The system's font metrics record of a presentation space, all zero for a
// graphics without one.
class GFontMetrics : public GObject
{
public:
  FONTMETRICS fm;

  GFontMetrics();
  explicit GFontMetrics(HPS hps);
  virtual ~GFontMetrics() override;

  int getMaxBaselineExt() const { return static_cast<int>(fm.lMaxBaselineExt); }
  int getAverageCharWidth() const { return static_cast<int>(fm.lAveCharWidth); }
};

#endif
