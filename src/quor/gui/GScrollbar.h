#ifndef GSCROLLBAR_H
#define GSCROLLBAR_H

#include "quor/gui/GWindow.h"

// The system scroll bar, with a program range of any size. The system
// control counts in 16 bits, so a range above 32767 is compressed into
// 0 .. 32767 and positions are converted on the way in and out.
class GScrollbar : public GWindow
{
private:
  int systemMaximum = 0x7FFF;
  // Positions run from 0 to scrollRange; both fields are never negative and
  // visibleAmount never exceeds scrollRange.
  int scrollRange = 0;
  int visibleAmount = 0;

public:
  GScrollbar(const GString& name, const GString& constraints, GWindow& parent, bool vertical, ULONG winStyle = 0,
             int options = 0);
  virtual ~GScrollbar() override;

  int getSystemMaximum() const { return systemMaximum; }
  int getScrollRange() const { return scrollRange; }
  int getVisibleAmount() const { return visibleAmount; }

  // The program position of a system position, and the inverse.
  int unscalePosition(int systemPosition) const;
  int scalePosition(int position) const;

  // The system control's own position and range, unconverted.
  int querySystemPos() const;
  void setSystemPos(USHORT position);
  void setSystemRange(USHORT range, USHORT visible);

  int getScrollPos() const;
  void setScrollPos(int position);
  // Sets the range and the thumb size and puts the position at 0.
  void setScrollRange(int range, int visibleAmount);
  void setScrollValues(int position, int range, int visibleAmount);

private:
  // Stores the range and thumb size as given, within their bounds.
  void storeRange(int range, int visible);
  void sendThumbSize(int systemRange);
};

#endif
