/*
 * Builds a bar from a tool-bar resource and lines its elements up in one row. The constructor
 * turns each resource item into a button or a separator, and the base class keeps the resulting
 * list, which the size methods and layout walk in the same order. Widths come from the elements
 * themselves, while the height is shared by all of them.
 */
#include "quor/gui/GToolbar.h"

#include <algorithm>

#include "quor/exceptions/GIllegalStateException.h"
#include "quor/gui/GToolbarButton.h"
#include "quor/primitives/GVArgs.h"
#include "quor/resource/GResourceTable.h"
#include "quor/resource/GToolbarResource.h"

GToolbar::GToolbar(const GString& name, const GString& constraints, GWindow& parent, const GString& toolbarID)
    : GAbstractToolbarWindow(name, constraints, parent, false, WS_VISIBLE, 0)
{
  if (toolbarID.isEmpty())
    return;
  GResourceTable* resources = getResourceTable();
  GToolbarResource* res = resources != nullptr ? resources->getToolbarResource(toolbarID) : nullptr;
  if (res == nullptr)
    return;
  for (int i = 0, n = res->getItemCount(); i < n; i++) {
    const GToolbarButtonParams& item = res->getItem(i);
    const int type = item.isButton ? 1 : 0;
    switch (type) {
    case 0:
      (void)addSeparator(GString::Empty);
      break;
    case 1:
      (void)addButton(item.getIDString(), item.text, item.iconID, GString::Empty, GString::Empty);
      break;
    default:
      gthrow_(GIllegalStateException(GString("Uknown type of toolbar item: %d", GVArgs(type))));
    }
  }
}

GToolbar::~GToolbar() {}

GToolbarButton* GToolbar::addButton(const GString& id, const GString& text, const GString& iconID,
                                    const GString& userData, const GString& constraints)
{
  // The ID is used twice, as the name of the window and as the ID of the command that the button
  // posts.
  GToolbarButton* button =
      new GToolbarButton(id, constraints, *this, id, text, iconID, userData, GToolbarButton::IP_CENTER, WS_VISIBLE);
  return GAbstractToolbarWindow::addButton(button, true);
}

int GToolbar::getPreferredHeight() const
{
  if (!isVisibleFlag())
    return 0;
  // Elements 24 and 30 high give 32; a visible bar without elements gives 2.
  int height = 0;
  for (int i = 0, n = getElementCount(); i < n; i++)
    height = std::max(height, getElement(i).getPreferredHeight());
  return height + 2;
}

int GToolbar::getPreferredWidth() const
{
  if (!isVisibleFlag())
    return 0;
  int width = 0;
  for (int i = 0, n = getElementCount(); i < n; i++)
    width += getElement(i).getPreferredWidth();
  return width;
}

void GToolbar::layout()
{
  const GInsets& in = getInsets();
  const int height = getWindowRect().height - in.bottom - in.top;
  // With a left inset of 2 and elements 30 and 40 wide, the first starts at 2, the second at 32
  // and a third would start at 72. The vertical position is the bottom inset because y counts
  // upwards from the lower edge.
  int x = in.left;
  for (int i = 0, n = getElementCount(); i < n; i++) {
    GToolbarElement& element = getElement(i);
    const int width = element.getPreferredWidth();
    element.setWindowBounds(x, in.bottom, width, height);
    x += width;
  }
}
