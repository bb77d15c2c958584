#ifndef GLINEPLOTTER_H
#define GLINEPLOTTER_H

#include "quor/gui/GWindow.h"
#include "quor/util/GArray.h"
#include "quor/util/aptr.h"

// A running graph of one quantity beside a level meter of its latest value.
// The history holds one point per pixel column of the plot area; a new
// value enters at the right edge and the graph moves one column to the
// left. The vertical scale grows to the largest value seen and never
// shrinks. The window repaints itself whole on every value and takes no
// input. y counts from the bottom.
class GLinePlotter : public GWindow
{
public:
  class Pt : public GObject
  {
  public:
    double value = 0.0;
    // The point's row in the window.
    int y = 0;
    Pt() = default;
    Pt(const Pt& src) : GObject(), value(src.value), y(src.y) {}
    Pt& operator=(const Pt& src)
    {
      value = src.value;
      y = src.y;
      return *this;
    }
    virtual ~Pt() override;
  };

  // The meter stands in the columns left of the plot area.
  static constexpr int ScaleWidth = 23;

private:
  int prevWidth = 0;
  int prevHeight = 0;
  int scaleWidth = ScaleWidth;
  // The length the history must have: the plot area's width.
  int pointCount = 0;
  double lastValue = 0.0;
  double maximum = 1.0;
  // The phase of the vertical grid lines; they move with the graph.
  int gridOffset = 0;
  // Oldest first; its length always equals its allocated size.
  aptr<GArray<Pt>> points;
  // How many entries at the start of the history hold values.
  int pointsUsed = 0;
  GColor gridColor = GColor(46, 139, 87);
  GColor dimColor = GColor(0, 100, 0);

  GArray<Pt>* newPointList(int count) const;
  int rowOf(double value, int bottom, int plotHeight) const;

public:
  GLinePlotter(const GString& name, const GString& constraints, GWindow* parent, long winStyle = 0, int options = 0);
  virtual ~GLinePlotter() override;

  // Adds a value to the history, rescales when needed and repaints. A value
  // that is not a finite number is ignored.
  void addValue(double value);
  // Forgets the history: no points, the scale back to 1.0, the counters 0.
  void clearPoints();

  double getLastValue() const { return lastValue; }
  double getMaximum() const { return maximum; }
  int getPointCount() const { return pointCount; }
  int getPointsUsed() const { return pointsUsed; }
  // The history, or null before the first value that found room.
  const GArray<Pt>* getPoints() const { return points.get(); }
  int getGridOffset() const { return gridOffset; }

protected:
  virtual bool onPaint(GGraphics& g, const GRectangle& area) override;
};

#endif
