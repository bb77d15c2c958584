/*
 * Arranges a decorated window and its two scroll bars and passes scroll messages on to that
 * window. The client is set after construction and cleared before the decorated window deletes
 * this container, so layout, painting and message handling test it for null first.
 */
#include "quor/gui/GContainerWindow.h"

#include "quor/gui/GDecoratedWindow.h"
#include "quor/gui/GGraphics.h"
#include "quor/gui/GScrollbar.h"
#include "quor/sys/GSystem.h"

GContainerWindow::GContainerWindow(const GString& name, const GString& constraints, GWindow* parent, ULONG winStyle,
                                   int options)
    : GWindow(name, constraints, parent, parent, GWindowClass::GENERIC, winStyle, options)
{}

GContainerWindow::~GContainerWindow() = default;

void GContainerWindow::layout()
{
  if (client == nullptr)
    return;
  const GDimension size = getWindowSize();
  const int w = size.width;
  const int h = size.height;
  GScrollbar* vbar = client->getVScrollBar();
  GScrollbar* hbar = client->getHScrollBar();
  // A hidden bar takes no room. With both bars 16 thick in a 200 by 100 container, the vertical
  // bar gets (184, 16, 16, 84), the horizontal one (0, 0, 184, 16) and the client (0, 16, 184,
  // 84).
  const int vw = vbar != nullptr && vbar->isVisible() ? GWindow::GetVScrollbarWidth() : 0;
  const int hh = hbar != nullptr && hbar->isVisible() ? GSystem::GetHScrollBarHeight() : 0;
  // The container counts y from the bottom.
  if (hbar != nullptr)
    hbar->setWindowBounds(0, 0, w - vw, hh);
  if (vbar != nullptr)
    vbar->setWindowBounds(w - vw, hh, vw, h - hh);
  // The window's own operation, not the override that moves this container.
  client->GWindow::setWindowBounds(0, hh, w - vw, h - hh);
}

bool GContainerWindow::onPaint(GGraphics& g, const GRectangle&)
{
  // Only with both bars showing is there a corner that neither a bar nor the client covers.
  if (client != nullptr && client->isVScrollBarVisible() && client->isHScrollBarVisible()) {
    const int vw = GWindow::GetVScrollbarWidth();
    const int hh = GSystem::GetHScrollBarHeight();
    const int w = getWindowSize().width;
    g.drawFilledRectangle(w - vw, 0, vw, hh, getBackgroundColor());
  }
  return true;
}

MRESULT GContainerWindow::handleWindowMessage(GWindowMessage& msg)
{
  // The scroll bars tell their owner, this container; the decorated window
  // is the one that scrolls.
  if (client != nullptr && (msg.getID() == WM_VSCROLL || msg.getID() == WM_HSCROLL))
    return client->handleWindowMessage(msg);
  return GWindow::handleWindowMessage(msg);
}
