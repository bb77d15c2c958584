// Mouse selection: a press of button 1 places the caret, a drag selects,
// holding the mouse outside the text area scrolls on a timer, a double click
// selects a word, button 2 copies during a drag or shows the popup menu.

#include "quor/gui/GTextViewer.h"

bool GTextViewer::handleMouseMovement(int x, int y, bool rememberPoint)
{
  if (rememberPoint)
    mousePos = GPoint(x, y);
  x = std::max(0, x);
  y = std::max(0, y);
  // Rows count from the bottom. Without bottom alignment the margin rows lie
  // below the last visible row, and a point there belongs to the line after.
  int row = options.bottomAligned ? y / lineHeight : (y - marginHeight) / lineHeight;
  if (!options.bottomAligned && row == 0 && y < marginHeight)
    row = -1;
  const int line = std::max(0, std::min(firstVisibleLine + visibleLineCount - row - 1, getLinesCount()));
  const int column = std::max(0, x / charWidth + firstVisibleColumn);
  Pos at;
  at.set(column, line);
  const Pos p = toCharPos(at);
  setCurrentPos(p);
  wantedColumn = charCountAt(p.line, p.x);

  if (!isMouseCaptured()) {
    unselectAll();
    selection.anchor = p;
    selection.selectionStart = p;
    selection.selectionEnd = p;
    return true;
  }
  const Pos oldStart = selection.selectionStart;
  const Pos oldEnd = selection.selectionEnd;
  if (p <= selection.anchor) {
    selection.selectionStart = p;
    selection.selectionEnd = selection.anchor;
  } else {
    selection.selectionStart = selection.anchor;
    selection.selectionEnd = p;
  }
  const Pos& start = selection.selectionStart;
  const Pos& end = selection.selectionEnd;
  const int anchorLine = selection.anchor.line;
  auto paintRange = [this](int a, int b) { paintLine(std::min(a, b), std::abs(b - a) + 1); };
  if (start.line != oldStart.line && end.line != oldEnd.line) {
    if (oldEnd.line < p.line)
      paintRange(oldStart.line, p.line);
    else
      paintRange(p.line, oldEnd.line);
  } else if (start.line == oldStart.line && end.line == oldEnd.line) {
    if (start.x != oldStart.x || end.x != oldEnd.x)
      paintRange(p.line, p.line);
  } else if (oldStart.line < anchorLine && p.line < anchorLine) {
    paintRange(oldStart.line, p.line);
  } else if (oldEnd.line > anchorLine && p.line > anchorLine) {
    paintRange(oldEnd.line, p.line);
  } else {
    paintRange(std::min(oldStart.line, p.line), std::max(oldEnd.line, p.line));
  }
  return true;
}

bool GTextViewer::onButton1Down(int x, int y, const GWindowMessage::InputFlags&)
{
  (void)handleMouseMovement(x, y, true);
  if (isActive()) {
    grabFocus();
    (void)captureMouse(true);
    startTimer(MouseSelectorTimer, 30);
  } else {
    // The click that activates the window moves the caret but starts no drag.
    setActive(true);
  }
  return true;
}

bool GTextViewer::onMouseMove(int x, int y, const GWindowMessage::InputFlags&)
{
  if (isMouseCaptured())
    (void)handleMouseMovement(x, y, true);
  return false;
}

bool GTextViewer::onButton1Up(int, int, const GWindowMessage::InputFlags&)
{
  if (isMouseCaptured()) {
    stopTimer(MouseSelectorTimer);
    (void)captureMouse(false);
  }
  return true;
}

bool GTextViewer::onTimer(const GString& timerID, GObject* userData)
{
  if (timerID != MouseSelectorTimer)
    return GDecoratedWindow::onTimer(timerID, userData);
  if (!isMouseCaptured())
    return true;
  const int mx = mousePos.x;
  const int my = mousePos.y;
  const GRectangle& r = rectScrollClip;
  if (my >= r.y && my <= r.y + r.height - 1) {
    if (mx < r.x && firstVisibleColumn > 0) {
      (void)onHScrollLineUp();
      (void)handleMouseMovement(r.x, my, false);
    } else if (mx > r.x + r.width - 1 && longestLineLength > firstVisibleColumn + visibleColumnCount) {
      (void)onHScrollLineDown();
      (void)handleMouseMovement(r.x + r.width - 1, my, false);
    }
  } else if (mx >= r.x && mx <= r.x + r.width - 1) {
    if (my > r.y + r.height - 1) {
      if (firstVisibleLine > 0)
        (void)onVScrollLineUp();
      (void)handleMouseMovement(mx, visibleLineCount * lineHeight - 1, false);
    } else if (my < r.y && firstVisibleLine <= getLinesCount() - visibleLineCount + 1) {
      (void)onVScrollLineDown();
      (void)handleMouseMovement(mx, r.y, false);
    }
  }
  return true;
}

// Word limits here are the wrap break characters, not the separators of
// the keyboard's word moves.
bool GTextViewer::onButton1DblClk(int, int y, const GWindowMessage::InputFlags&)
{
  if (y >= visibleLineCount * lineHeight)
    return true;
  const int line = currentPos.line;
  const GString& e = getIndexedLine(line);
  const int x = currentPos.x;
  if (e.isEmpty() || x >= e.length() || isWrapBreakChar(e.charAt(x)))
    return true;
  int start = x;
  while (start >= 0 && !isWrapBreakChar(e.charAt(start)))
    start--;
  start++;
  int end = start;
  while (end < e.length() && !isWrapBreakChar(e.charAt(end)))
    end++;
  gotoPos(line, end, true);
  selection.anchor.set(start, line);
  selection.selectionStart.set(start, line);
  selection.selectionEnd.set(end, line);
  invalidateLine(line);
  return true;
}

bool GTextViewer::onButton2Down(int x, int y, const GWindowMessage::InputFlags&)
{
  if (isMouseCaptured()) {
    cmdCopy();
    return true;
  }
  grabFocus();
  setVisiblePopupMenu(!isVisiblePopupMenu(), x, y);
  return true;
}
