#ifndef GPROGRESSBAR_H
#define GPROGRESSBAR_H

#include "quor/gui/GWindow.h"

// A bar that the library paints itself: the share of the current value
// between the minimum and the maximum, growing from the left or the bottom.
class GProgressBar : public GWindow
{
private:
  bool horizontal;
  int minimum;
  int maximum;
  int current;

public:
  // The smaller of a and b becomes the minimum and the first value.
  GProgressBar(const GString& name, const GString& constraints, GWindow& parentWin, ULONG winStyle = WS_VISIBLE,
               int winOptions = 0, int a = 0, int b = 100, bool horizontal = true);
  virtual ~GProgressBar() override;

  // A text that is no number changes nothing and tells nobody.
  virtual void changeValue(const GString& value, bool notify = true) override;
  virtual GString queryValue() const override;
  virtual bool isEmpty() const override { return false; }

  bool isHorizontal() const { return horizontal; }
  int getMinValue() const { return minimum; }
  int getMaxValue() const { return maximum; }
  int getCurrentValue() const { return current; }
  // The current value is not moved into a new range.
  void setMinValue(int value);
  void setMaxValue(int value);
  // Kept at most the maximum, then at least the minimum.
  void setCurrentValue(int value);

  // The pixels of a bar of the given inner length that the foreground takes
  // (filled, plus one when rest is 0) and that the background takes (rest).
  struct Split {
    int filled;
    int rest;
  };
  static Split ComputeSplit(int length, int minimum, int maximum, int current);

protected:
  virtual bool onPaint(GGraphics& g, const GRectangle& rect) override;
};

#endif
