#ifndef GMOUSEEVENT_H
#define GMOUSEEVENT_H

#include "quor/gui/event/GWindowMessage.h"

// One mouse event as the mouse listeners of a window hear it: the position
// in the window's own y direction, the keyboard state and the button.
class GMouseEvent : public GObject
{
public:
  enum Button : unsigned char { BUTTON1 = 0, BUTTON2 = 1, MOVE = 2 };

private:
  int x;
  int y;
  GWindowMessage::InputFlags flags;
  Button button;

public:
  GMouseEvent(int x, int y, const GWindowMessage::InputFlags& flags, Button button)
      : x(x), y(y), flags(flags), button(button)
  {}
  virtual ~GMouseEvent() override;

  int getX() const { return x; }
  int getY() const { return y; }
  const GWindowMessage::InputFlags& getFlags() const { return flags; }
  Button getButton() const { return button; }
};

#endif
