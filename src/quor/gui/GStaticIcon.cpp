/*
 * Fills the background and draws one icon in the middle; the icon is looked up by name at each
 * paint, so the enabled state at that moment picks its form.
 */
#include "quor/gui/GStaticIcon.h"

#include <algorithm>

#include "quor/gui/GGraphics.h"
#include "quor/gui/GIcon.h"

GStaticIcon::GStaticIcon(const GString& name, const GString& constraints, GWindow* parent, const GString& iconName,
                         ULONG winStyle, int options)
    : GWindow(name, constraints, parent, parent, GWindowClass::GENERIC, winStyle, options | OPT_NATIVE_Y),
      iconName(iconName)
{}

GStaticIcon::~GStaticIcon() {}

bool GStaticIcon::onPaintBackground(GGraphics& g, const GRectangle& rect)
{
  g.drawFilledRectangle(rect, getBackgroundColor());
  return true;
}

bool GStaticIcon::onPaint(GGraphics& g, const GRectangle&)
{
  // An icon name without a resource paints nothing; that is no error.
  const GIcon* icon = iconName.isEmpty() ? nullptr : GIcon::GetIcon(iconName, !isEnabled());
  if (icon == nullptr)
    return true;
  const GDimension size = getWindowSize();
  // A window 40 wide and an icon 32 wide give 20 - 16 - 1 = 3; an icon larger than the window
  // starts at 0.
  const int x = std::max(0, size.width / 2 - icon->getWidth() / 2 - 1);
  const int y = std::max(0, size.height / 2 - icon->getHeight() / 2 - 1);
  g.drawIcon(x, y, *icon, false);
  return true;
}
