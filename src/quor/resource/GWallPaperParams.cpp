/*
 * Stores the given wallpaper settings; the mode is not range-checked.
 */
#include "quor/resource/GWallPaperParams.h"

GWallPaperParams::GWallPaperParams(const GString& bitmap, bool active, unsigned char mode)
    : bitmap(bitmap), mode(mode), active(active)
{}

GWallPaperParams::~GWallPaperParams() {}
