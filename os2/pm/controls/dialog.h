// Dialog units, private to the window layer.
#ifndef OS2_PM_CONTROLS_DIALOG_H
#define OS2_PM_CONTROLS_DIALOG_H

#include "os2/win.h"

namespace os2::pm {

// A dialog unit is a quarter of the dialog font's average character width
// across and an eighth of its height down; the layer's dialog font is the
// sans font at 9 points, whose cell is taken as 6 by 16 pels.
constexpr LONG DialogCharWidth = 6;
constexpr LONG DialogCharHeight = 16;

LONG dialogUnitsToPels(LONG units, bool horizontal);

// The message box's own class: its text and icon.
void registerMessageBoxClass();

}  // namespace os2::pm

#endif
