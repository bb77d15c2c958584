/*
 * Supplies a default for each mouse event that answers "not handled", so a listener overrides only
 * the events it wants.
 */
#include "quor/gui/event/GMouseListener.h"

GMouseListener::~GMouseListener() {}

bool GMouseListener::mouseMoved(const GMouseEvent&)
{
  return false;
}

bool GMouseListener::mouseClicked(const GMouseEvent&)
{
  return false;
}

bool GMouseListener::mouseDoubleClicked(const GMouseEvent&)
{
  return false;
}

bool GMouseListener::mousePressed(const GMouseEvent&)
{
  return false;
}

bool GMouseListener::mouseReleased(const GMouseEvent&)
{
  return false;
}
