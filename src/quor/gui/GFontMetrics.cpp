/*
 * Fills the font metrics record from a presentation space and zeroes it again when the query
 * fails.
 */
#include "quor/gui/GFontMetrics.h"

#include <cstring>

GFontMetrics::GFontMetrics()
{
  std::memset(&fm, 0, sizeof fm);
}

GFontMetrics::GFontMetrics(HPS hps) : GFontMetrics()
{
  if (hps != NULLHANDLE && !GpiQueryFontMetrics(hps, sizeof fm, &fm))
    std::memset(&fm, 0, sizeof fm);
}

GFontMetrics::~GFontMetrics() {}
