/*
 * Keeps one window, its owner button and the side it shows on in a single function-local static
 * that the static methods share. GetWindow drops a window whose system window is gone, and
 * EnsureWindow then builds a new one. The owner is a plain pointer that Hide dereferences, so a
 * button must pass through Forget before it dies.
 */
#include "quor/gui/GTooltip.h"

#include "quor/gui/GAbstractToolbarWindow.h"
#include "quor/gui/GBorder.h"
#include "quor/gui/GBorderLayout.h"
#include "quor/gui/GToolbarButton.h"
#include "quor/gui/GWindow.h"

GTooltip::~GTooltip()
{
  delete window;
}

GTooltip& GTooltip::Instance()
{
  static GTooltip instance;
  return instance;
}

GToolbarButton* GTooltip::GetOwner()
{
  return Instance().owner;
}

bool GTooltip::IsBelow()
{
  return Instance().below;
}

GWindow* GTooltip::GetWindow()
{
  GTooltip& t = Instance();
  // The system window dies with the window system (a test's session, the
  // end of the program) while this object lives on.
  if (t.window != nullptr && !WinIsWindow(GWindow::GetHAB(), t.window->getHWND())) {
    delete t.window;
    t.window = nullptr;
    // The owner goes with the window, so after this Hide finds neither and has no button to
    // release or repaint.
    t.owner = nullptr;
  }
  return t.window;
}

GWindow& GTooltip::EnsureWindow(GAbstractToolbarWindow& bar)
{
  GTooltip& t = Instance();
  if (GetWindow() == nullptr) {
    GWindow* w = new GWindow("Tooltip", GString::Empty, nullptr, &bar, GWindowClass::GENERIC, 0,
                             GWindow::OPT_NATIVE_Y | GWindow::OPT_FILL_BACKGROUND | GWindow::OPT_PAINT_TEXT,
                             GColor(255, 255, 180), GColor::BLACK, GWindow::DefaultFont);
    w->setLayoutManager(new GBorderLayout());
    GLineBorder* border = new GLineBorder(GLineBorder::INNER);
    border->setColor(GColor::BLACK);
    w->setBorder(border);
    w->setInsets(GInsets(1, 1, 1, 1));
    t.window = w;
  } else if (t.window->getOwnerWindow() != &bar) {
    // The bar under the mouse owns the window, so that the window follows
    // its frame and dies with no bar that is gone.
    t.window->setOwnerWindow(&bar);
  }
  return *t.window;
}

void GTooltip::SetOwner(GToolbarButton* button, bool below)
{
  GTooltip& t = Instance();
  t.owner = button;
  t.below = below;
}

void GTooltip::Hide()
{
  GTooltip& t = Instance();
  if (GetWindow() == nullptr)
    return;
  if (GToolbarButton* o = t.owner) {
    // Cleared before the calls below, so that code they run no longer finds this button through
    // GetOwner.
    t.owner = nullptr;
    (void)o->captureMouse(false);
    if (GWindow* p = o->getToolbar().getParentWindow())
      p->updateHintString(GString::Empty);
    o->invalidateAll(false);
  }
  t.window->setVisible(false);
}

void GTooltip::Forget(const GToolbarButton& button)
{
  GTooltip& t = Instance();
  if (t.owner != &button)
    return;
  t.owner = nullptr;
  if (t.window != nullptr && t.window->getHWND() != NULLHANDLE)
    t.window->setVisible(false);
}

void GTooltip::Forget(const GAbstractToolbarWindow& bar)
{
  GTooltip& t = Instance();
  // This reads the owner button, so it must still be alive when its bar is forgotten.
  if (t.owner != nullptr && &t.owner->getToolbar() == &bar)
    Forget(*t.owner);
  // A null owner differs from any bar's address, so the next EnsureWindow gives the window its new
  // bar.
  if (t.window != nullptr && t.window->getOwnerWindow() == &bar)
    t.window->setOwnerWindow(nullptr);
}
