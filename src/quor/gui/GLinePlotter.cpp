#include "quor/gui/GLinePlotter.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "quor/gui/GGraphics.h"

namespace {

const GColor GraphColor(255, 255, 0);

// Truncates toward zero, as a cast would, but keeps results beyond the
// range at its ends instead of leaving them undefined.
int ClampedTrunc(double v, int lowest = INT_MIN, int highest = INT_MAX)
{
  if (!(v > double(lowest)))
    return lowest;
  if (!(v < double(highest)))
    return highest;
  return static_cast<int>(v);
}

// A row far off the window would have its segment drawn pel by pel, so rows
// stay within the 16-bit range of the screen's coordinates.
constexpr int LowestRow = -32768;
constexpr int HighestRow = 32767;

}  // namespace

GLinePlotter::Pt::~Pt() {}

GLinePlotter::GLinePlotter(const GString& name, const GString& constraints, GWindow* parent, long winStyle, int options)
    : GWindow(name, constraints, parent, parent, GWindowClass::GENERIC, static_cast<ULONG>(winStyle),
              options | OPT_NATIVE_Y)
{
  setForegroundColor(GColor(0, 255, 0));
  setBackgroundColor(GColor(0, 0, 0));
}

GLinePlotter::~GLinePlotter() {}

GArray<GLinePlotter::Pt>* GLinePlotter::newPointList(int count) const
{
  GArray<Pt>* list = new GArray<Pt>(count, -3);
  for (int i = 0; i < count; i++)
    list->add(new Pt(), true);
  return list;
}

int GLinePlotter::rowOf(double value, int bottom, int plotHeight) const
{
  return ClampedTrunc(value / maximum * plotHeight + bottom, LowestRow, HighestRow);
}

void GLinePlotter::addValue(double value)
{
  // NaN or an infinity has no row and no level; it would also poison the
  // maximum for the rest of the run.
  if (!std::isfinite(value))
    return;
  lastValue = value;
  const GDimension size = getWindowSize();
  const int w = std::max(size.width, 1);
  const int h = std::max(size.height, 1);
  const bool heightChanged = h != prevHeight;
  if (w != prevWidth || heightChanged) {
    prevWidth = w;
    prevHeight = h;
    pointCount = w - scaleWidth - 5;
    if (pointCount <= 0)
      return;
    if (points.get() == nullptr) {
      points = aptr<GArray<Pt>>(newPointList(pointCount));
      pointsUsed = 0;
    } else if (points->getCount() != pointCount) {
      GArray<Pt>* list = newPointList(pointCount);
      const int keep = std::min({pointsUsed, points->getCount(), pointCount});
      for (int i = 0; i < keep; i++)
        list->get(i) = points->get(i);
      // Points used may now exceed the new length; the shift below brings
      // it back.
      points = aptr<GArray<Pt>>(list);
    }
  } else if (points.get() == nullptr) {
    if (pointCount <= 0)
      return;
    points = aptr<GArray<Pt>>(newPointList(pointCount));
    pointsUsed = 0;
  }

  const int bottom = getFontHeight();
  const int plotHeight = static_cast<int>(double(prevHeight) - 2 * bottom - 0.5);
  bool rescale = heightChanged;
  if (lastValue > maximum) {
    maximum = lastValue;
    rescale = true;
  }
  GArray<Pt>& list = *points;
  const int length = list.getCount();
  if (rescale) {
    for (int i = 0; i < length; i++)
      list.get(i).y = rowOf(list.get(i).value, bottom, plotHeight);
  }
  if (pointsUsed >= length) {
    for (int i = 1; i < length; i++)
      list.get(i - 1) = list.get(i);
    pointsUsed = length - 1;
  }
  Pt& newest = list.get(pointsUsed);
  newest.value = lastValue;
  newest.y = rowOf(lastValue, bottom, plotHeight);
  pointsUsed += 1;
  invalidateRect(nullptr);
}

void GLinePlotter::clearPoints()
{
  points = aptr<GArray<Pt>>();
  pointsUsed = 0;
  pointCount = 0;
  prevWidth = 0;
  prevHeight = 0;
  lastValue = 0.0;
  maximum = 1.0;
  gridOffset = 0;
  invalidateRect(nullptr);
}

bool GLinePlotter::onPaint(GGraphics& g, const GRectangle&)
{
  const GRectangle all = getWindowRect();
  const int W = all.width, H = all.height;
  g.drawFilledRectangle(all, getBackgroundColor());

  // The meter: ten cells from the bottom up, lit up to the level.
  const int inner = H - 8;
  const int cell = inner / 10, rest = inner % 10;
  const int level = ClampedTrunc(lastValue / (maximum / 10.0));
  const GColor lit = getForegroundColor();
  int y = 4;
  for (int i = 0; i < 10; i++) {
    const int ch = i < rest ? cell + 1 : cell;
    g.drawFilledRectangle(4, y, 14, ch - 1, i <= level ? lit : dimColor);
    y += ch;
  }

  // The plot frame and its grids. A plot too small for a grid step has no
  // grid in that direction.
  const int plotWidth = W - scaleWidth - 5;
  g.setColor(gridColor);
  g.drawRectangle(scaleWidth, 4, plotWidth, inner);
  const int step = inner / 10;
  if (step > 0) {
    for (int gy = 4; gy <= inner + 4; gy += step)
      g.drawLine(scaleWidth, gy, scaleWidth + plotWidth - 1, gy);
  }
  const int stepX = plotWidth / 15;
  if (stepX > 0) {
    if (gridOffset == 0)
      gridOffset = stepX;
    for (int gx = scaleWidth + gridOffset; gx < scaleWidth + plotWidth; gx += stepX)
      g.drawLine(gx, 4, gx, inner + 3);
    gridOffset -= 1;
  }

  // The graph, newest value at the right edge.
  if (points.get() != nullptr) {
    const GArray<Pt>& list = *points;
    const int used = std::min(pointsUsed, list.getCount());
    g.setColor(GraphColor);
    for (int i = 1; i < used; i++) {
      const int x = scaleWidth + plotWidth - used + i;
      g.drawLine(x - 1, list.get(i - 1).y, x, list.get(i).y);
    }
  }
  return true;
}
