/*
 * Keeps an int value within a range and paints it as two adjoining rectangles. Each setter stores
 * its number and invalidates the window; onPaint later works out the pixels from the stored fields
 * through ComputeSplit. Text values come in through changeValue and end in setCurrentValue, so
 * they are clamped too.
 */
#include "quor/gui/GProgressBar.h"

#include <algorithm>

#include "quor/exceptions/GNumberFormatException.h"
#include "quor/gui/GBorder.h"
#include "quor/gui/GGraphics.h"
#include "quor/primitives/GInteger.h"

GProgressBar::GProgressBar(const GString& name, const GString& constraints, GWindow& parentWin, ULONG winStyle,
                           int winOptions, int a, int b, bool horizontal)
    : GWindow(name, constraints, &parentWin, &parentWin, GWindowClass::GENERIC, winStyle, winOptions | OPT_NATIVE_Y,
              GColor(0xFFFFFF), GColor(0x7F0000), "8.Helv"),
      horizontal(horizontal), minimum(std::min(a, b)), maximum(std::max(a, b)), current(std::min(a, b))
{
  setBorder(new GLineBorder(GLineBorder::INNER), true);
  setInsets(GInsets(1, 1, 1, 1));
}

GProgressBar::~GProgressBar() {}

void GProgressBar::setMinValue(int value)
{
  minimum = value;
  invalidateRect(nullptr);
}

void GProgressBar::setMaxValue(int value)
{
  maximum = value;
  invalidateRect(nullptr);
}

void GProgressBar::setCurrentValue(int value)
{
  current = std::max(std::min(value, maximum), minimum);
  invalidateRect(nullptr);
}

void GProgressBar::changeValue(const GString& value, bool notify)
{
  int number;
  try {
    number = GInteger::ParseInt(value, 0);
  } catch (GNumberFormatException&) {
    return;
  }
  // The number is clamped on the way: "150" in a range of 0 to 100 stores 100, and queryValue then
  // returns "100".
  changeValueFiltered([&] { setCurrentValue(number); }, notify);
}

GString GProgressBar::queryValue() const
{
  return GInteger::ToString(current);
}

GProgressBar::Split GProgressBar::ComputeSplit(int length, int minimum, int maximum, int current)
{
  // In 64 bits: a range of the whole int span times 200 overflows 32.
  const long long range = static_cast<long long>(maximum) - minimum;
  const long long done = std::clamp(static_cast<long long>(current) - minimum, 0LL, std::max(range, 0LL));
  // The share is cut to steps of half a percent. With length 98, range 0 to 100 and current 33,
  // this is 66, filled is 98 * 66 / 200 = 32 and rest is 65. The range must not be 0 here.
  const long long halfPercents = done * 200 / range;
  const int filled = static_cast<int>(static_cast<long long>(length) * halfPercents / 200);
  return Split{filled, std::max(0, length - filled - 1)};
}

bool GProgressBar::onPaint(GGraphics& g, const GRectangle&)
{
  const GColor fg = getForegroundColor();
  const GColor bg = getBackgroundColor();
  GRectangle r = getWindowRect();
  r.x = 0;
  r.y = 0;
  r.inflate(-1);
  // The references pick the axis along which the bar grows; changing them changes r itself.
  int& length = horizontal ? r.width : r.height;
  int& start = horizontal ? r.x : r.y;
  // An empty or reversed range is painted in the foreground alone and never reaches the division
  // in ComputeSplit.
  if (static_cast<long long>(maximum) - minimum <= 0) {
    length -= 1;
    g.drawFilledRectangle(r, fg);
    return true;
  }
  const Split split = ComputeSplit(length, minimum, maximum, current);
  length -= split.rest;
  g.drawFilledRectangle(r, fg);
  if (split.rest > 0) {
    start += split.filled;
    length = split.rest;
    g.drawFilledRectangle(r, bg);
  }
  return true;
}
