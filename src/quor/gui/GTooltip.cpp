#include "quor/gui/GTooltip.h"

namespace {

GTooltip::Hider TheHider = nullptr;

}  // namespace

void GTooltip::SetHider(Hider hider)
{
  TheHider = hider;
}

void GTooltip::Hide()
{
  if (TheHider != nullptr)
    TheHider();
}
