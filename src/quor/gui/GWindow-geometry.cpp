// GWindow: size queries, position and size, states, layout, painting
// requests, the border, and the focus and activation queries.

#include <algorithm>
#include <cstring>
#include <limits>

#include "quor/gui/GBorder.h"
#include "quor/gui/GGraphics.h"
#include "quor/gui/GLayoutManager.h"
#include "quor/gui/GLayoutSums.h"
#include "quor/gui/GWindow.h"
#include "quor/sys/GSystem.h"

namespace {

// Answers and changes a window's size, place, state, layout and border, mostly by asking the
// system window afresh instead of keeping copies. Methods that need the system window do nothing,
// or answer an empty or default value, while there is no handle. The system counts y from the
// bottom, whereas a window without native coordinates counts from the top, so the methods that
// place, scroll or paint turn y round where the two meet. The size queries add the insets to a set
// size, to the layout manager's answer or to a default.
constexpr int DefaultPreferredWidth = 250;
// Used when there is neither a set size nor a layout manager. With insets of 2 at the top and 3 at
// the bottom, the preferred height is then 30.
constexpr int DefaultPreferredHeight = 25;
constexpr ULONG StyleBit8 = 0x8;

}  // namespace

// Size queries -----------------------------------------------------------------

int GWindow::getPreferredWidth() const
{
  int w = DefaultPreferredWidth;
  // A size set by setPreferredSize wins over the layout manager, which is then not asked at all.
  // The default is left for windows that have neither.
  if (preferredSize != nullptr)
    w = preferredSize->width;
  else if (layoutManager != nullptr)
    w = layoutManager->preferredLayoutWidth(const_cast<GWindow&>(*this));
  return glayout::CappedSum(w, insets.left, insets.right);
}

int GWindow::getPreferredHeight() const
{
  int h = DefaultPreferredHeight;
  // Must keep the same order of choice as the width; otherwise a window could take its width from
  // one source and its height from another.
  if (preferredSize != nullptr)
    h = preferredSize->height;
  else if (layoutManager != nullptr)
    h = layoutManager->preferredLayoutHeight(const_cast<GWindow&>(*this));
  return glayout::CappedSum(h, insets.top, insets.bottom);
}

int GWindow::getMinimumWidth() const
{
  // Without a set minimum the insets alone count, so insets of 4 and 4 give a minimum width of 8.
  const int w = minimumSize != nullptr ? minimumSize->width : 0;
  return glayout::CappedSum(w, insets.left, insets.right);
}

int GWindow::getMinimumHeight() const
{
  const int h = minimumSize != nullptr ? minimumSize->height : 0;
  return glayout::CappedSum(h, insets.top, insets.bottom);
}

int GWindow::getMaximumWidth() const
{
  // No set maximum means the largest int. A plain addition of a positive inset would overflow
  // there, which is why the sum goes through CappedSum.
  const int w = maximumSize != nullptr ? maximumSize->width : std::numeric_limits<int>::max();
  return glayout::CappedSum(w, insets.left, insets.right);
}

int GWindow::getMaximumHeight() const
{
  const int h = maximumSize != nullptr ? maximumSize->height : std::numeric_limits<int>::max();
  return glayout::CappedSum(h, insets.top, insets.bottom);
}

// Stores a heap copy that the window owns, so the caller's object may go away. The size excludes
// the insets, which the queries add. Unlike setInsets, this starts no new layout.
void GWindow::setPreferredSize(const GDimension& size)
{
  delete preferredSize;
  preferredSize = new GDimension(size);
}

void GWindow::setInsets(const GInsets& newInsets)
{
  // Equal insets end here, which spares a repaint and a layout of the whole window.
  if (newInsets == insets)
    return;
  // Must be stored before layout(), because the size queries and getInnerRect() read the insets
  // from here.
  insets = newInsets;
  layout();
}

// Takes the insets off the window rectangle. For a 100 by 50 window with insets left 5, right 5,
// top 10 and bottom 3, the result is 90 by 37 at x 5, with y 3 when native and y 10 when not. The
// result is not clamped, so insets larger than the window give a negative width or height.
GRectangle GWindow::getInnerRect() const
{
  GRectangle r = getWindowRect();
  r.x += insets.left;
  r.width -= insets.left + insets.right;
  // The rectangle is in the window's own direction: its y is the bottom
  // edge when native, else the top row.
  r.y += nativeY ? insets.bottom : insets.top;
  r.height -= insets.bottom + insets.top;
  return r;
}

// Position and size ------------------------------------------------------------

GPoint GWindow::getWindowPos() const
{
  SWP swp;
  // The answer is the system's own: relative to the parent and with y counted from the bottom,
  // whatever direction the parent uses. setWindowPos does turn y round, so the two are not mirror
  // images for a parent without native coordinates.
  if (hwnd == NULLHANDLE || !WinQueryWindowPos(hwnd, &swp))
    return GPoint(0, 0);
  return GPoint(swp.x, swp.y);
}

// Adds up the positions along the chain of system parents, each being relative to the next. A
// window at (10, 20) in a frame at (100, 200) is at (110, 220) on the screen, counted from the
// lower left corner.
GPoint GWindow::getWindowPosOnScreen() const
{
  GPoint pt(0, 0);
  for (HWND h = hwnd; h != NULLHANDLE; h = WinQueryWindow(h, QW_PARENT)) {
    SWP swp;
    if (WinQueryWindowPos(h, &swp)) {
      pt.x += swp.x;
      pt.y += swp.y;
    }
  }
  return pt;
}

GDimension GWindow::getWindowSize() const
{
  RECTL r;
  if (hwnd == NULLHANDLE || !WinQueryWindowRect(hwnd, &r))
    return GDimension(0, 0);
  // A RECTL leaves out its right and top edges, so the plain difference is the size, without
  // adding 1.
  return GDimension(r.xRight - r.xLeft, r.yTop - r.yBottom);
}

GRectangle GWindow::getWindowRect() const
{
  RECTL r;
  if (hwnd == NULLHANDLE || !WinQueryWindowRect(hwnd, &r))
    return GRectangle();
  // A window without native coordinates answers its top row, 0, as y, the
  // way the graphics reads the y of its rectangles.
  const int height = r.yTop - r.yBottom;
  // The system's rectangle starts at 0, 0, so for a height of 40 both branches give y 0. They
  // still mean opposite edges: the bottom when native, the top row when not.
  return GRectangle(r.xLeft, nativeY ? r.yBottom : height - r.yTop, r.xRight - r.xLeft, height);
}

void GWindow::setWindowPos(int x, int y)
{
  if (hwnd == NULLHANDLE)
    return;
  // Turns a distance from the parent's top into one from its bottom. In a parent 300 high, a
  // window 50 high placed at y 10 goes to 300 - 10 - 50 = 240.
  if (parent != nullptr && !parent->isNativeYCoordinates())
    y = parent->getWindowSize().height - y - getWindowSize().height;
  (void)WinSetWindowPos(hwnd, NULLHANDLE, x, y, 0, 0, SWP_MOVE);
}

// The system keeps the lower left corner in place, since SWP_MOVE is not given. In a parent that
// counts from the top, a window growing from 50 to 80 therefore moves its top up by 30;
// setWindowBounds can hold the top still.
void GWindow::setWindowSize(int width, int height)
{
  if (hwnd == NULLHANDLE)
    return;
  (void)WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, width, height, SWP_SIZE);
}

void GWindow::setWindowBounds(int x, int y, int width, int height)
{
  if (hwnd == NULLHANDLE)
    return;
  // Uses the new height, not the current one, because place and size change in one call. With a
  // parent 300 high, y 10 and height 80 give 210.
  if (parent != nullptr && !parent->isNativeYCoordinates())
    y = parent->getWindowSize().height - y - height;
  (void)WinSetWindowPos(hwnd, NULLHANDLE, x, y, width, height, SWP_MOVE | SWP_SIZE);
}

void GWindow::setWindowPosOnScreen(int x, int y, bool keepOnScreen)
{
  if (hwnd == NULLHANDLE)
    return;
  if (keepOnScreen) {
    // The upper bound first: a window larger than the screen keeps its far
    // edge on the screen.
    const GDimension screen = GSystem::GetScreenSize();
    const GDimension size = getWindowSize();
    // On a screen 1000 wide, a window 1200 wide asked for x 0 gets x -200, and the else keeps the
    // second test from moving it back to 0.
    if (x > screen.width - size.width)
      x = screen.width - size.width;
    else if (x < 0)
      x = 0;
    if (y > screen.height - size.height)
      y = screen.height - size.height;
    else if (y < 0)
      y = 0;
  }
  // The system takes positions relative to the parent, so the parent's own place on the screen
  // comes off: screen x 500 in a parent at 120 becomes 380. No turn of y is needed, as both values
  // count from the bottom.
  if (parent != nullptr) {
    const GPoint p = parent->getWindowPosOnScreen();
    x -= p.x;
    y -= p.y;
  }
  (void)WinSetWindowPos(hwnd, NULLHANDLE, x, y, 0, 0, SWP_MOVE);
}

// States -------------------------------------------------------------------------

bool GWindow::isVisible() const
{
  return hwnd != NULLHANDLE && (WinQueryWindowULong(hwnd, QWL_STYLE) & WS_VISIBLE) != 0;
}

void GWindow::setVisible(bool flag)
{
  if (hwnd == NULLHANDLE)
    return;
  (void)WinShowWindow(hwnd, flag);
  // A hidden window must not go on receiving the mouse. The capture is also released when a window
  // inside this one holds it, but not when an unrelated window does.
  if (!flag) {
    const HWND capture = WinQueryCapture(HWND_DESKTOP);
    if (capture != NULLHANDLE && (capture == hwnd || isParentOf(capture))) {
      (void)WinSetCapture(HWND_DESKTOP, NULLHANDLE);
      mouseCaptured = false;
    }
  }
}

bool GWindow::isEnabled() const
{
  return hwnd != NULLHANDLE && WinIsWindowEnabled(hwnd);
}

void GWindow::setEnabled(bool enable, bool repaint)
{
  // Asking for the present state ends here, so a repeated call causes no repaint.
  if (hwnd == NULLHANDLE || isEnabled() == enable)
    return;
  (void)WinEnableWindow(hwnd, enable);
  if (repaint)
    invalidateAll(true);
}

bool GWindow::isMinimized() const
{
  SWP swp;
  // The order matters: swp has no defined content until the query has succeeded, so its flags are
  // tested last.
  return hwnd != NULLHANDLE && WinQueryWindowPos(hwnd, &swp) && (swp.fl & SWP_MINIMIZE) != 0;
}

bool GWindow::isMaximized() const
{
  SWP swp;
  return hwnd != NULLHANDLE && WinQueryWindowPos(hwnd, &swp) && (swp.fl & SWP_MAXIMIZE) != 0;
}

// Clearing the state uses SWP_RESTORE, which also brings a maximized window back to its normal
// size. setMaximized(false) makes the same call.
void GWindow::setMinimized(bool flag)
{
  if (hwnd != NULLHANDLE)
    (void)WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, 0, 0, flag ? SWP_MINIMIZE : SWP_RESTORE);
}

void GWindow::setMaximized(bool flag)
{
  if (hwnd != NULLHANDLE)
    (void)WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, 0, 0, flag ? SWP_MAXIMIZE : SWP_RESTORE);
}

bool GWindow::isWindowStyleBit8() const
{
  return hwnd != NULLHANDLE && (WinQueryWindowULong(hwnd, QWL_STYLE) & StyleBit8) != 0;
}

void GWindow::setWindowStyleBit8(bool flag)
{
  if (hwnd == NULLHANDLE || isWindowStyleBit8() == flag)
    return;
  // Reads the full style word and changes one bit, so the other style bits, such as the visible
  // flag, survive the write.
  ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
  style = flag ? (style | StyleBit8) : (style & ~StyleBit8);
  (void)WinSetWindowULong(hwnd, QWL_STYLE, style);
}

// Layout -------------------------------------------------------------------------

void GWindow::setLayoutManager(GLayoutManager* manager, bool autoDelete)
{
  // The old manager is deleted when the window owns it and a different one comes in. Passing the
  // same pointer again just changes who owns it. No layout is started here.
  if (autoDeleteLayoutManager && layoutManager != manager)
    delete layoutManager;
  layoutManager = manager;
  autoDeleteLayoutManager = autoDelete;
}

void GWindow::setLayoutConstraints(const GString& constraints, bool relayoutParent)
{
  layoutConstraints = constraints;
  // The constraints matter to the parent's layout, not to this window's own, so it is the parent
  // that is laid out again.
  if (relayoutParent && parent != nullptr)
    parent->layout();
}

// Looks at direct children and answers the first match, so of two children with equal constraints
// the later one is not found.
GWindow* GWindow::getChildWindowByLayoutConstraints(const GString& constraints) const
{
  for (int i = 0, n = children.getCount(); i < n; i++) {
    GWindow& child = children.get(i);
    if (child.layoutConstraints == constraints)
      return &child;
  }
  return nullptr;
}

void GWindow::layout()
{
  // Happens before the manager runs, and also without one, so layout() repaints the window and its
  // children in either case.
  invalidateAll(true);
  if (layoutManager != nullptr)
    layoutManager->layoutWindow(*this);
}

void GWindow::postLayout()
{
  GSynchronizer lock(this);
  // Further requests end here while one is pending, so a burst of them leads to one delayed
  // layout.
  if (layoutPending)
    return;
  layoutPending = true;
  // The timer may still be there although no layout is pending, and startTimer throws for a name
  // already in use.
  if (getTimerData("_PostLayout", false) == nullptr)
    startTimer("_PostLayout", 250);
}

// Painting requests ----------------------------------------------------------------

void GWindow::invalidateRect(const GRectangle* rect) const
{
  if (hwnd == NULLHANDLE)
    return;
  if (rect == nullptr) {
    (void)WinInvalidateRect(hwnd, nullptr, false);
    return;
  }
  const RECTL r = GGraphics::ToSystemRect(*rect, *this, false);
  (void)WinInvalidateRect(hwnd, &r, false);
}

void GWindow::validateRect(const GRectangle* rect) const
{
  if (hwnd == NULLHANDLE)
    return;
  if (rect == nullptr) {
    (void)WinValidateRect(hwnd, nullptr, false);
    return;
  }
  // The layer's RECTLs leave out their top and right edges, for validating
  // as for invalidating.
  const RECTL r = GGraphics::ToSystemRect(*rect, *this, false);
  (void)WinValidateRect(hwnd, &r, false);
}

void GWindow::invalidateAll(bool includeChildren) const
{
  invalidateRect(nullptr);
  // The system call is told not to include children the window clips out, so they are reached by
  // walking the tree.
  if (includeChildren)
    for (int i = 0, n = children.getCount(); i < n; i++)
      children.get(i).invalidateAll(true);
}

void GWindow::validateAll(bool includeChildren) const
{
  validateRect(nullptr);
  if (includeChildren)
    for (int i = 0, n = children.getCount(); i < n; i++)
      children.get(i).validateAll(true);
}

// Invalidating merely marks an area for later; this makes the system paint what is marked right
// away.
void GWindow::updateWindow() const
{
  if (hwnd != NULLHANDLE)
    (void)WinUpdateWindow(hwnd);
}

void GWindow::scrollWindow(int dx, int dy, bool invalidate, const GRectangle* scrollRect, const GRectangle* clipRect)
{
  if (hwnd == NULLHANDLE)
    return;
  RECTL scroll;
  if (scrollRect != nullptr)
    scroll = GGraphics::ToSystemRect(*scrollRect, *this, false);
  else
    (void)WinQueryWindowRect(hwnd, &scroll);
  // Without a clip rectangle the scrolled area is its own limit, so nothing outside it is drawn
  // over.
  const RECTL clip = clipRect != nullptr ? GGraphics::ToSystemRect(*clipRect, *this, false) : scroll;
  // The system scrolls upwards for a positive dy. In a window that counts from the top, positive
  // means downwards, so 5 is passed on as -5.
  if (!nativeY)
    dy = -dy;
  (void)WinScrollWindow(hwnd, dx, dy, &scroll, &clip, NULLHANDLE, nullptr, invalidate ? SW_INVALIDATERGN : 0);
}

void GWindow::setBorder(GBorder* newBorder, bool autoDelete)
{
  // Ownership works as in setLayoutManager: an owned border goes when a different one replaces it,
  // and setting the same one again just updates the flag.
  if (autoDeleteBorder && border != newBorder)
    delete border;
  border = newBorder;
  autoDeleteBorder = autoDelete;
}

bool GWindow::onPaintBorder(GGraphics& g)
{
  if (border == nullptr)
    return false;
  const GRectangle r = getWindowRect();
  const int t = insets.top;
  const int l = insets.left;
  const int b = insets.bottom;
  const int rt = insets.right;
  g.setColor(parent != nullptr ? parent->getBackgroundColor() : getBackgroundColor());
  // The strips are worked out bottom-up and then turned into the window's
  // own direction.
  const int wh = r.height;
  // With a window 100 high, a bottom strip 10 high has yBottom 0 and lands at y 90 when counted
  // from the top. A side without an inset gets an empty rectangle.
  auto strip = [&](int inset, int x, int yBottom, int w, int h) {
    if (inset <= 0)
      return GRectangle();
    return GRectangle(x, nativeY ? yBottom : wh - yBottom - h, w, h);
  };
  border->top = strip(t, r.x, r.height - t, r.width - r.x, t);
  border->bottom = strip(b, r.x, 0, r.width - r.x, b);
  // The side strips leave out the height of the top and bottom strips, so the corners belong to
  // those two and are not covered twice.
  border->left = strip(l, r.x, b, l, r.height - t - b);
  border->right = strip(rt, r.x + r.width - rt, b, rt, r.height - t - b);
  // The strips must be stored in the border before this call. The clipping below must come after
  // it, or the border itself would be cut off; it keeps later painting with the same graphics out
  // of the strips.
  border->paintBorder(g, r, insets);
  g.excludeClipRect(border->left);
  g.excludeClipRect(border->right);
  g.excludeClipRect(border->top);
  g.excludeClipRect(border->bottom);
  return true;
}

int GWindow::trackHSplit(int minPos, int maxPos, int curPos, int noChange)
{
  return trackSplit(true, minPos, maxPos, curPos, noChange);
}

int GWindow::trackVSplit(int minPos, int maxPos, int curPos, int noChange)
{
  return trackSplit(false, minPos, maxPos, curPos, noChange);
}

// Lets the user drag one edge of a tracking rectangle: the top edge for a horizontal bar, the
// right edge for a vertical one. noChange comes back when there is no system window, when the drag
// is cancelled and when the bar ends where it began, so callers need one test.
int GWindow::trackSplit(bool horizontal, int minPos, int maxPos, int curPos, int noChange)
{
  if (hwnd == NULLHANDLE)
    return noChange;
  // The bar's border width, twice it, and half of it.
  constexpr int b = 4;
  constexpr int d = 2 * b;
  constexpr int h = b / 2;
  const GRectangle r = getWindowRect();
  TRACKINFO ti;
  // Clears the fields that are not set below, which would otherwise hold stray values.
  std::memset(&ti, 0, sizeof ti);
  ti.cxBorder = b;
  ti.cyBorder = b;
  ti.cxGrid = 1;
  ti.cyGrid = 1;
  ti.cxKeyboard = d;
  ti.cyKeyboard = d;
  ti.rclBoundary.xLeft = r.x - b;
  ti.rclBoundary.yBottom = r.y - b;
  ti.rclBoundary.xRight = r.x + r.width - 1 + (horizontal ? b : h);
  ti.rclBoundary.yTop = r.y + r.height - 1 + (horizontal ? h : b);
  ti.rclTrack = ti.rclBoundary;
  if (horizontal) {
    // The minimum and maximum are equal across the bar, so the rectangle can change in one
    // direction only. With d 8 and h 2, a minPos of 50 asks for a least height of 57.
    ti.ptlMinTrackSize = {ti.rclBoundary.xRight + d, minPos + d - h + 1};
    ti.ptlMaxTrackSize = {ti.rclBoundary.xRight + d, maxPos + d - h + 1};
    ti.rclTrack.yTop = curPos + h;
    ti.fs = TF_TOP | TF_ALLINBOUNDARY;
  } else {
    ti.ptlMinTrackSize = {minPos + d - h + 1, ti.rclBoundary.yTop + d};
    ti.ptlMaxTrackSize = {maxPos + d - h + 1, ti.rclBoundary.yTop + d};
    ti.rclTrack.xRight = curPos + h;
    ti.fs = TF_RIGHT | TF_ALLINBOUNDARY;
  }
  if (!WinTrackRect(hwnd, NULLHANDLE, &ti))
    return noChange;
  // Takes off the half bar that was added to curPos. A bar at 80 starts with its edge at 82, and
  // if it is not moved, 82 - 2 = 80 gives noChange.
  const int pos = static_cast<int>(horizontal ? ti.rclTrack.yTop : ti.rclTrack.xRight) - h;
  return pos == curPos ? noChange : pos;
}

int GWindow::GetVScrollbarWidth()
{
  return GSystem::GetSystemMetrics(6);
}

// Focus and activation ----------------------------------------------------------

GWindow* GWindow::getFocusedWindow() const
{
  const HWND focus = WinQueryFocus(HWND_DESKTOP);
  // The focus counts when it is on this window or on one inside it; elsewhere the answer is null.
  if (focus == NULLHANDLE || (focus != hwnd && !isParentOf(focus)))
    return nullptr;
  return GetWindowFromHWND(focus);
}

bool GWindow::isActive() const
{
  const GWindow* top = this;
  // The active flag is read from the topmost window, so all windows below it share its answer.
  // Visibility is still this window's own.
  while (top->parent != nullptr)
    top = top->parent;
  return isVisible() && top->active;
}

void GWindow::setActive(bool flag)
{
  // A visible modal window owned by this one gets the request instead. The first in the list ends
  // the search, and it checks its own modal windows in the same way.
  for (int i = 0, n = ownedModalWindows.getCount(); i < n; i++) {
    GWindow& modal = ownedModalWindows.get(i);
    if (modal.isVisible()) {
      modal.setActive(flag);
      return;
    }
  }
  if (hwnd == NULLHANDLE || !isEnabled())
    return;
  // A frame window is activated through its system frame part.
  const HWND framePart = getAcceleratorFramePart();
  (void)WinSetActiveWindow(HWND_DESKTOP, framePart != NULLHANDLE ? framePart : hwnd);
}

void GWindow::updateKeybarCommands(GWindow& focused)
{
  // Passes the focused window up unchanged, and the call ends quietly at a window without a
  // parent.
  if (parent != nullptr)
    parent->updateKeybarCommands(focused);
}
