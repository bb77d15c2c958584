#include "quor/gui/GToolbarElement.h"

#include "quor/gui/GAbstractToolbarWindow.h"

GToolbarElement::GToolbarElement(const GString& name, const GString& constraints, GAbstractToolbarWindow& bar,
                                 long winStyle, int options)
    : GWindow(name, constraints, &bar, &bar, GWindowClass::GENERIC, static_cast<ULONG>(winStyle), options)
{}

GToolbarElement::~GToolbarElement()
{
  // An element its creator deletes must not stay behind in the bar's list.
  if (GAbstractToolbarWindow* bar = dynamic_cast<GAbstractToolbarWindow*>(getParentWindow()))
    bar->removeElement(*this);
}
