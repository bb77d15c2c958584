#include "quor/gui/GToolbarElement.h"

#include "quor/gui/GAbstractToolbarWindow.h"

GToolbarElement::GToolbarElement(const GString& name, const GString& constraints, GAbstractToolbarWindow& bar,
                                 long winStyle, int options)
    : GWindow(name, constraints, &bar, &bar, GWindowClass::GENERIC, static_cast<ULONG>(winStyle), options)
{}

GToolbarElement::~GToolbarElement() {}
