#include "vorn/console/VornCmdLine.h"

#include "quor/gui/GBorderLayout.h"

namespace {

// The entry's frame and the room around the text, in pixels.
constexpr int FrameHeight = 6;

}  // namespace

VornCmdLine::VornCmdLine(GWindow& parent, const GString& constraints)
    : GWindow("CmdLine", constraints, &parent, &parent, GWindowClass::GENERIC, WS_VISIBLE, OPT_NATIVE_Y), entry(*this)
{
  setLayoutManager(new GBorderLayout(), true);
}

VornCmdLine::~VornCmdLine() {}

int VornCmdLine::getPreferredHeight() const
{
  return entry.getFontHeight() + FrameHeight;
}
