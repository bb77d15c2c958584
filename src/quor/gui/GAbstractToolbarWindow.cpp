/*
 * Holds a bar's elements in one list, together with the flags they consult, and paints the
 * background behind them. The add methods record with each element whether the bar owns it, and
 * the destructor deletes only the owned ones; removeElement takes out an element that dies
 * earlier. The flags are loaded and saved with the window's profile. A change of colour or of the
 * flat style only invalidates the bar and leaves the drawing to the next paint.
 */
#include "quor/gui/GAbstractToolbarWindow.h"

#include "quor/GProgram.h"
#include "quor/gui/GGraphics.h"
#include "quor/gui/GToolbarButton.h"
#include "quor/gui/GToolbarSeparator.h"
#include "quor/gui/GTooltip.h"
#include "quor/sys/GSystem.h"
#include "quor/util/GSectionBag.h"

const GString GAbstractToolbarWindow::PrfItemName_Visible("Visible");
const GString GAbstractToolbarWindow::PrfItemName_FlatButtons("FlatButtons");
const GString GAbstractToolbarWindow::PrfItemName_ShowTooltip("ShowTooltip");

// With clipChildren the bar's own painting leaves out the areas of its child windows.
GAbstractToolbarWindow::GAbstractToolbarWindow(const GString& name, const GString& constraints, GWindow& parent,
                                               bool clipChildren, long winStyle, int options)
    : GWindow(name, constraints, &parent, &parent, GWindowClass::GENERIC,
              static_cast<ULONG>(winStyle) | (clipChildren ? WS_CLIPCHILDREN : 0), options | OPT_NATIVE_Y,
              GSystem::GetSystemColor(GSystem::SCID_DIALOGBACKGROUND),
              GSystem::GetSystemColor(GSystem::SCID_WINDOWTEXT), DefaultToolbarFont),
      elements(32, -3)
{}

GAbstractToolbarWindow::~GAbstractToolbarWindow()
{
  // The tooltip may show for one of the buttons, and its window may be owned
  // by this bar.
  GTooltip::Forget(*this);
  // Each element leaves the list before it dies, so that its destructor
  // finds nothing to remove.
  while (elements.getCount() > 0) {
    // Asked before detach, because afterwards the list no longer holds the element or its
    // ownership.
    const bool owned = elements.isOwned(0);
    GToolbarElement* e = elements.detach(0);
    if (owned)
      delete e;
  }
}

void GAbstractToolbarWindow::removeElement(GToolbarElement& element)
{
  // A negative index means the element is not listed, as for those the bar's destructor has
  // already detached.
  const int index = elements.indexOf(&element);
  if (index >= 0)
    elements.remove(index, 1, false);
}

GToolbarElement* GAbstractToolbarWindow::addElement(GToolbarElement* element, bool autoDelete)
{
  elements.add(element, autoDelete);
  return element;
}

void GAbstractToolbarWindow::addElement(GToolbarElement& element)
{
  elements.add(&element, false);
}

GToolbarButton* GAbstractToolbarWindow::addButton(GToolbarButton* button, bool autoDelete)
{
  elements.add(button, autoDelete);
  return button;
}

GToolbarElement* GAbstractToolbarWindow::addSeparator(const GString& constraints)
{
  GToolbarSeparator* separator = new GToolbarSeparator(*this, constraints);
  // The bar owns the separators it makes and deletes them in its destructor; the caller gets the
  // pointer only to use it.
  elements.add(separator, true);
  return separator;
}

void GAbstractToolbarWindow::setFontNameSizeOfElements(const GString& fontNameSize)
{
  // The count is read once, so setFontNameSize must not add or remove elements of this bar.
  for (int i = 0, n = elements.getCount(); i < n; i++)
    elements.get(i).setFontNameSize(fontNameSize);
}

void GAbstractToolbarWindow::setFlatButtons(bool flag)
{
  if (flag == flatButtons)
    return;
  flatButtons = flag;
  invalidateAll(true);
}

void GAbstractToolbarWindow::queryProfile(const GString& section)
{
  GSectionBag& ini = GProgram::GetProgram().getIniProperties();
  // The present flag is the fallback for each key. The members are set directly, so setFlatButtons
  // and its repaint are not involved here.
  visible = ini.getBool(section, PrfItemName_Visible, visible);
  flatButtons = ini.getBool(section, PrfItemName_FlatButtons, flatButtons);
  showTooltip = ini.getBool(section, PrfItemName_ShowTooltip, showTooltip);
  GWindow::queryProfile(section);
}

void GAbstractToolbarWindow::writeProfile(const GString& section, bool force)
{
  GProgram& program = GProgram::GetProgram();
  GSectionBag& ini = program.getIniProperties();
  const bool write = force || program.isAutoSaveVisibilityStateOptions();
  ini.putBool(section, PrfItemName_Visible, visible, write);
  ini.putBool(section, PrfItemName_FlatButtons, flatButtons, write);
  ini.putBool(section, PrfItemName_ShowTooltip, showTooltip, write);
  GWindow::writeProfile(section, force);
}

bool GAbstractToolbarWindow::onBackgroundColorChanged(const GColor&)
{
  // The new colour is not needed here, as onPaintBackground asks for the current one each time it
  // paints.
  invalidateAll(true);
  return true;
}

bool GAbstractToolbarWindow::onForegroundColorChanged(const GColor&)
{
  invalidateAll(true);
  return true;
}

bool GAbstractToolbarWindow::onPaintBackground(GGraphics& g, const GRectangle& area)
{
  g.drawFilledRectangle(area, getBackgroundColor());
  return true;
}
