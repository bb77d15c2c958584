#include "quor/gui/GScrollbar.h"

#include <algorithm>

GScrollbar::GScrollbar(const GString& name, const GString& constraints, GWindow& parent, bool vertical, ULONG winStyle,
                       int options)
    : GWindow(name, constraints, &parent, &parent, GWindowClass::SCROLLBAR,
              (vertical ? SBS_VERT : SBS_HORZ) | SBS_AUTOTRACK | winStyle,
              options | OPT_NATIVE_Y | OPT_PROFILE_1 | OPT_PROFILE_2 | OPT_DEFAULT_PAINT)
{}

GScrollbar::~GScrollbar() = default;

int GScrollbar::unscalePosition(int systemPosition) const
{
  const int p = std::max(systemPosition, 0);
  if (scrollRange <= systemMaximum)
    return p;
  // In floating point: the product of a large range and a position does not
  // fit in 32 bits.
  return static_cast<int>(static_cast<double>(scrollRange) * p / systemMaximum);
}

int GScrollbar::scalePosition(int position) const
{
  const int p = std::max(position, 0);
  if (scrollRange <= systemMaximum)
    return p;
  if (p == 0)
    return 0;
  const double d = static_cast<double>(scrollRange) / p;
  return static_cast<int>(systemMaximum / d + 0.5);
}

int GScrollbar::querySystemPos() const
{
  return SHORT1FROMMR(sendMessage(SBM_QUERYPOS));
}

void GScrollbar::setSystemPos(USHORT position)
{
  (void)sendMessage(SBM_SETPOS, MPFROMSHORT(position));
}

void GScrollbar::setSystemRange(USHORT range, USHORT visible)
{
  (void)sendMessage(SBM_SETSCROLLBAR, MPFROMSHORT(0), MPFROM2SHORT(0, range));
  (void)sendMessage(SBM_SETTHUMBSIZE, MPFROM2SHORT(visible, range + visible), 0);
}

int GScrollbar::getScrollPos() const
{
  return unscalePosition(querySystemPos());
}

void GScrollbar::setScrollPos(int position)
{
  setSystemPos(static_cast<USHORT>(scalePosition(position)));
}

void GScrollbar::storeRange(int range, int visible)
{
  visibleAmount = std::max(std::min(visible, range), 0);
  scrollRange = std::max(range, 0);
}

void GScrollbar::sendThumbSize(int systemRange)
{
  // The system takes the thumb as a visible part of a total of range plus
  // visible part, each a signed 16-bit number. A total that does not fit is
  // scaled down as a whole, so the thumb keeps its share of the track.
  long long visible = visibleAmount;
  long long total = systemRange + visible;
  const long long programTotal = static_cast<long long>(scrollRange) + visibleAmount;
  if (programTotal > systemMaximum) {
    visible = (visible * systemMaximum + programTotal / 2) / programTotal;
    total = systemMaximum;
  }
  (void)sendMessage(SBM_SETTHUMBSIZE, MPFROM2SHORT(USHORT(visible), USHORT(total)), 0);
}

void GScrollbar::setScrollRange(int range, int visible)
{
  storeRange(range, visible);
  const int systemRange = std::min(scrollRange, systemMaximum);
  (void)sendMessage(SBM_SETSCROLLBAR, MPFROMSHORT(0), MPFROM2SHORT(0, systemRange));
  sendThumbSize(systemRange);
}

void GScrollbar::setScrollValues(int position, int range, int visible)
{
  storeRange(range, visible);
  const int systemRange = std::min(scrollRange, systemMaximum);
  (void)sendMessage(SBM_SETSCROLLBAR, MPFROMSHORT(scalePosition(position)), MPFROM2SHORT(0, systemRange));
  sendThumbSize(systemRange);
}
