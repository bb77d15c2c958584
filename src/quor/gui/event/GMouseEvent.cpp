/*
 * Holds only the destructor; the event's values are set inline at construction.
 */
#include "quor/gui/event/GMouseEvent.h"

GMouseEvent::~GMouseEvent() {}
