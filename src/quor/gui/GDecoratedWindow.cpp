/*
 * Puts a window and its two scroll bars inside a container window that stands for it towards the
 * parent. Position, size, visibility and enabling go to the container, whose layout divides the
 * space among window and bars. New scroll values go to a bar and then to autoShow, which shows or
 * hides it by its range. Scroll messages come back from the container to handleWindowMessage and
 * pass through onVScroll or onHScroll to the line, page and slider handlers.
 */
#include "quor/gui/GDecoratedWindow.h"

#include "quor/gui/GContainerWindow.h"
#include "quor/gui/GScrollbar.h"

namespace {

// Names are unique among a parent's children: a second decorated window
// under the same parent takes the name that any unnamed child gets.
GString ContainerName(const GWindow* parent)
{
  if (parent != nullptr)
    for (int i = 0; i < parent->getChildWindowCount(); i++)
      if (parent->getChildWindow(i).getName() == "Container")
        return GString::Empty;
  return "Container";
}

}  // namespace

GDecoratedWindow::GDecoratedWindow(const GString& name, const GString& constraints, GWindow* parent,
                                   const GString& text, ULONG winStyle, int options)
    : GWindow(GWindowClass::GENERIC, constraints, true)
{
  // Only the visibility bit of the style goes to the container. It must exist before init, which
  // takes it as the parent.
  container = new GContainerWindow(ContainerName(parent), "Center", parent, winStyle & WS_VISIBLE, OPT_NATIVE_Y);
  try {
    container->setClient(this);
    // The container carries the visibility: a window created hidden inside
    // it could never be shown through the forwarding setVisible.
    init(name, container, container, winStyle | WS_VISIBLE, options | OPT_NATIVE_Y, GColor::UNDEFINED,
         GColor::UNDEFINED, GString::Empty);
    setText(text);
    setBackgroundColor(container->getBackgroundColor());
    setForegroundColor(container->getForegroundColor());
    vScrollBar = new GScrollbar("VScroll", "East", *container, true);
    hScrollBar = new GScrollbar("HScroll", "South", *container, false);
  } catch (...) {
    delete vScrollBar;
    delete container;
    throw;
  }
}

GDecoratedWindow::~GDecoratedWindow()
{
  // The bars are children of the container and go before it. Clearing the pointers lets the
  // container's layout see them as absent.
  delete hScrollBar;
  hScrollBar = nullptr;
  delete vScrollBar;
  vScrollBar = nullptr;
  if (container != nullptr) {
    container->setClient(nullptr);
    // The container's system window would take this window's along and
    // leave the base a dead handle; the base destroys its own.
    if (getHWND() != NULLHANDLE)
      (void)WinSetParent(getHWND(), HWND_OBJECT, FALSE);
  }
  delete container;
  container = nullptr;
}

bool GDecoratedWindow::isHScrollBarEnabled() const
{
  // Asks the bar itself and not hScrollBarEnabled, the flag that lets autoShow show or hide the
  // bar.
  return hScrollBar->isEnabled();
}

bool GDecoratedWindow::isVisible() const
{
  return container->isVisible();
}

void GDecoratedWindow::setEnabled(bool enable, bool repaint)
{
  container->setEnabled(enable, repaint);
}

void GDecoratedWindow::setVisible(bool flag)
{
  container->setVisible(flag);
}

void GDecoratedWindow::setWindowBounds(int x, int y, int width, int height)
{
  container->setWindowBounds(x, y, width, height);
}

void GDecoratedWindow::setWindowPos(int x, int y)
{
  container->setWindowPos(x, y);
}

void GDecoratedWindow::setWindowSize(int width, int height)
{
  container->setWindowSize(width, height);
}

void GDecoratedWindow::autoShow(GScrollbar& bar, bool enabled, bool noAutoShow)
{
  // Showing or hiding a bar resizes this window, and a resize can set new scroll values and so
  // come back here. A call for the bar being toggled then returns at once instead of toggling it
  // again.
  if (!enabled || noAutoShow || barBeingToggled == &bar)
    return;
  // A range of 40 wants the bar shown and 0 wants it hidden; if it is so already, no layout is
  // needed.
  const bool wanted = bar.getScrollRange() > 0;
  if (wanted == bar.isVisible())
    return;
  // The other bar may be toggled inside this call, so the earlier mark is kept and put back, also
  // when an exception passes through.
  const GScrollbar* outer = barBeingToggled;
  barBeingToggled = &bar;
  try {
    bar.setVisible(wanted);
    container->layout();
  } catch (...) {
    barBeingToggled = outer;
    throw;
  }
  barBeingToggled = outer;
}

void GDecoratedWindow::setVScrollBarValues(int position, int range, int visibleAmount, bool noAutoShow)
{
  // The values must reach the bar first, because autoShow reads the range from it.
  vScrollBar->setScrollValues(position, range, visibleAmount);
  autoShow(*vScrollBar, vScrollBarEnabled, noAutoShow);
}

void GDecoratedWindow::setHScrollBarValues(int position, int range, int visibleAmount, bool noAutoShow)
{
  hScrollBar->setScrollValues(position, range, visibleAmount);
  autoShow(*hScrollBar, hScrollBarEnabled, noAutoShow);
}

void GDecoratedWindow::setVScrollBarRange(int range, int visibleAmount, bool noAutoShow)
{
  vScrollBar->setScrollRange(range, visibleAmount);
  autoShow(*vScrollBar, vScrollBarEnabled, noAutoShow);
}

void GDecoratedWindow::setHScrollBarRange(int range, int visibleAmount, bool noAutoShow)
{
  hScrollBar->setScrollRange(range, visibleAmount);
  autoShow(*hScrollBar, hScrollBarEnabled, noAutoShow);
}

void GDecoratedWindow::setVScrollBarPos(int position)
{
  vScrollBar->setScrollPos(position);
}

void GDecoratedWindow::setHScrollBarPos(int position)
{
  hScrollBar->setScrollPos(position);
}

void GDecoratedWindow::showBar(GScrollbar& bar, bool& enabled, bool flag)
{
  // The flag also governs later updates: after false autoShow leaves the bar alone, after true it
  // may hide it again when the range is 0. The layout follows setVisible because it gives room
  // only to visible bars.
  enabled = flag;
  bar.setVisible(flag);
  container->layout();
  invalidateAll(true);
}

void GDecoratedWindow::setVScrollBarVisible(bool flag)
{
  showBar(*vScrollBar, vScrollBarEnabled, flag);
}

void GDecoratedWindow::setHScrollBarVisible(bool flag)
{
  showBar(*hScrollBar, hScrollBarEnabled, flag);
}

MRESULT GDecoratedWindow::handleWindowMessage(GWindowMessage& msg)
{
  const ULONG id = msg.getID();
  if (id == WM_VSCROLL || id == WM_HSCROLL) {
    const GScrollbar* bar = id == WM_VSCROLL ? vScrollBar : hScrollBar;
    // The second parameter holds the command in its high half and the slider position in its low
    // half; unscalePosition converts that 16-bit position to the bar's own range.
    const int command = msg.getParam2HiUShort();
    const int position = bar != nullptr ? bar->unscalePosition(msg.getParam2LoUShort()) : 0;
    if (id == WM_VSCROLL)
      (void)onVScroll(command, position);
    else
      (void)onHScroll(command, position);
    return 0;
  }
  return GWindow::handleWindowMessage(msg);
}

bool GDecoratedWindow::dispatchScroll(const GScrollbar& bar, const Handlers& h, int command, int position)
{
  // With a range of 40, a line down at position 40 calls nothing and returns true, while at 39 it
  // calls the handler. This method itself does not move the bar.
  const int cur = bar.getScrollPos();
  const int max = bar.getScrollRange();
  // A command beyond an end has nothing to do, and says so by being handled.
  switch (command) {
  case SB_LINEUP:
    return cur > 0 ? (this->*h.lineUp)() : true;
  case SB_LINEDOWN:
    return cur < max ? (this->*h.lineDown)() : true;
  case SB_PAGEUP:
    return cur > 0 ? (this->*h.pageUp)() : true;
  case SB_PAGEDOWN:
    return cur < max ? (this->*h.pageDown)() : true;
  case SB_SLIDERTRACK:
  case SB_SLIDERPOSITION:
    // Tracking and the final position share one handler; a position outside 0 to max, or a range
    // of 0, is dropped and reported as handled.
    return max > 0 && position >= 0 && position <= max ? (this->*h.sliderTrack)(position) : true;
  default:
    return false;
  }
}

bool GDecoratedWindow::onHScroll(int command, int position)
{
  // One table serves all objects, since dispatchScroll applies the member pointers to its own
  // object.
  static const Handlers horizontal = {&GDecoratedWindow::onHScrollLineUp, &GDecoratedWindow::onHScrollLineDown,
                                      &GDecoratedWindow::onHScrollPageUp, &GDecoratedWindow::onHScrollPageDown,
                                      &GDecoratedWindow::onHScrollSliderTrack};
  return dispatchScroll(*hScrollBar, horizontal, command, position);
}

bool GDecoratedWindow::onVScroll(int command, int position)
{
  static const Handlers vertical = {&GDecoratedWindow::onVScrollLineUp, &GDecoratedWindow::onVScrollLineDown,
                                    &GDecoratedWindow::onVScrollPageUp, &GDecoratedWindow::onVScrollPageDown,
                                    &GDecoratedWindow::onVScrollSliderTrack};
  return dispatchScroll(*vScrollBar, vertical, command, position);
}
