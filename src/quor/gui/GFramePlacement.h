#ifndef GFRAMEPLACEMENT_H
#define GFRAMEPLACEMENT_H

#include "quor/primitives/GString.h"

// A frame's place as the settings keep it: "x y width height state", in
// desktop coordinates (bottom-up), the state 0 minimized, 1 normal, 2
// maximized. The text comes from a file anybody can edit, so the numbers are
// only trusted once fitToScreen has brought them onto the screen.
struct GFramePlacement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int state = 1;

  // False when the text does not start with five integers or the size is
  // empty; blanks, tabs and line ends separate them, more text may follow.
  static bool Parse(const GString& text, GFramePlacement& placement);

  // Brings the rectangle onto a screen of the given size: the size at most
  // the screen's, the whole title bar (the top titleBarHeight pels) and at
  // least a third of the width on the screen. False, leaving the
  // rectangle as it is, when it lay wholly off the screen: the screen was
  // elsewhere when the entry was written. An unknown screen size (0 or less)
  // leaves only the size bounded.
  bool fitToScreen(int screenWidth, int screenHeight, int titleBarHeight);
};

#endif
