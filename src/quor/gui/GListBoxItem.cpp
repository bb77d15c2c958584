/*
 * Holds a list row's data and deletes user data it owns, on replacement or destruction.
 */
#include "quor/gui/GListBoxItem.h"

GListBoxItem::GListBoxItem(const GString& text, const GIcon* icon) : text(text), icon(icon) {}

GListBoxItem::~GListBoxItem()
{
  if (autoDeleteUserData)
    delete userData;
}

void GListBoxItem::setUserData(GObject* data, bool autoDelete)
{
  // Setting the same pointer again keeps the object and changes only its ownership.
  if (autoDeleteUserData && userData != data)
    delete userData;
  userData = data;
  autoDeleteUserData = autoDelete;
}
