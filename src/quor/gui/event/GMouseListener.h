#ifndef GMOUSELISTENER_H
#define GMOUSELISTENER_H

#include "quor/gui/event/GMouseEvent.h"

// An object of another class that hears the mouse events of a window
// besides the window's own handlers. Each operation answers "handled".
class GMouseListener : public GObject
{
public:
  virtual ~GMouseListener() override;
  virtual bool mouseMoved(const GMouseEvent& ev);
  virtual bool mouseClicked(const GMouseEvent& ev);
  virtual bool mouseDoubleClicked(const GMouseEvent& ev);
  virtual bool mousePressed(const GMouseEvent& ev);
  virtual bool mouseReleased(const GMouseEvent& ev);
};

#endif
