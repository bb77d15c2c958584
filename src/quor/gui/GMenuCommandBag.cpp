/*
 * Defines the handler bases' destructors and the tooltip hiding that executeCommand does before a
 * handler runs.
 */
#include "quor/gui/GMenuCommandBag.h"

#include "quor/gui/GTooltip.h"

GMenuCommandImpl::~GMenuCommandImpl() {}

GMenuCommandBagImpl::~GMenuCommandBagImpl() {}

void GMenuCommandBagImpl::hideTooltip()
{
  GTooltip::Hide();
}
