// Geometry, painting and scrolling of the text viewer, in the window's native
// coordinates: y grows upwards from the bottom edge.
//
// Contents: font metrics and layout - painting - invalidation and the
// caret - the scroll bars and their handlers.

#include "os2/utf8.h"
#include "quor/gui/GGraphics.h"
#include "quor/gui/GTextViewer.h"

// ---- Font metrics and layout ----

bool GTextViewer::onFontNameSizeChanged(const GString&)
{
  // The cell width is the sample's average, rounded down by the integer division.
  const GString& sample = SampleTextForAverageCharWidth;
  setFontMetrics(getWidthOfString(sample) / sample.length(), getHeightOfString("X"));
  return true;
}

void GTextViewer::setFontMetrics(int width, int height)
{
  // Both values are used as divisors by onSize and the mouse handling, so a failed measurement
  // must not leave zero in them.
  charWidth = width > 0 ? width : 1;
  lineHeight = height > 0 ? height : 1;
  setCaretSize(std::max(2, charWidth / 10), lineHeight);
  invalidateAll(false);
  // The visible rows and columns depend on the cell size, so the layout is computed again for the
  // unchanged window size.
  const GDimension size = getWindowSize();
  (void)onSize(size.width, size.height);
}

bool GTextViewer::onSize(int width, int height)
{
  // Whole cells only: a height of 100 with lines of 16 gives 6 rows and a margin of 4.
  visibleColumnCount = width / charWidth;
  visibleLineCount = height / lineHeight;
  marginHeight = height % lineHeight;
  // As y grows upwards, bottom alignment starts the text at 0 and leaves the margin at the top.
  // Otherwise the text starts above the margin, which lies at the bottom.
  rectScrollClip = GRectangle(0, options.bottomAligned ? 0 : marginHeight, width, height - marginHeight);
  if (options.followEnd && !hasFocus()) {
    // The added 1 leaves one empty row after the last line, where the caret is then placed.
    firstVisibleLine = std::max(0, getLinesCount() - visibleLineCount + 1);
    gotoPos(getLinesCount(), 0, true);
  }
  // This has to follow the new rectScrollClip, from which the caret position is computed.
  updateScrollBarPosAndRange();
  // Bottom-aligned rows hang on the lower edge, so a new height changes their distance from the
  // top and everything is repainted.
  if (options.bottomAligned) {
    if (height != prevWindowRect.height)
      invalidateAll(false);
  } else if (height == prevWindowRect.height) {
    invalidateAll(false);
  } else {
    // The lines keep their places from the top; only the bottom row, and
    // what the window grew by, change.
    const int strip = height < prevWindowRect.height ? lineHeight : lineHeight + height - prevWindowRect.height;
    // Growing from 100 to 120 with lines of 16 repaints the lowest 36 pixels; shrinking repaints
    // one line height.
    const GRectangle r(0, 0, width, strip);
    invalidateRect(&r);
  }
  // Stored after the comparisons above, which need the previous height.
  prevWindowRect = GRectangle(0, 0, width, height);
  // The wrap limit depends on the visible columns. Unwrapping first restores whole lines, so a
  // wider window can join what a narrower one had cut.
  if (options.wordWrap) {
    setWordWrapImpl(false, true);
    setWordWrapImpl(true, false);
  }
  return true;
}

// ---- Painting ----

bool GTextViewer::onPaint(GGraphics& g, const GRectangle& updateRect)
{
  const GDimension size = getWindowSize();
  const GColor bck = getBackgroundColor();
  // y is the top pixel row of the line being painted and moves down by one line height per line.
  int y = size.height - 1;
  if (options.bottomAligned) {
    y -= marginHeight;
    g.fillRectangle(GRectangle(0, size.height - marginHeight, size.width, marginHeight), bck);
  }
  const int count = getLinesCount();
  for (int line = firstVisibleLine; line <= firstVisibleLine + visibleLineCount - 1 && line < count; line++) {
    // A line covers y - lineHeight + 1 to y. The test is true exactly when that span meets the
    // update rectangle.
    if (updateRect.y <= y && y < updateRect.y + updateRect.height - 1 + lineHeight)
      paintLineImpl(g, line, size.width, y);
    y -= lineHeight;
  }
  // What is left under the last line is cleared: unused rows and, without bottom alignment, the
  // margin.
  if (y >= 0)
    g.fillRectangle(GRectangle(0, 0, size.width, y + 1), bck);
  return true;
}

// Draws text whose first character belongs in the cell at x: runs of ASCII
// at once, every other character in cells of its own columns, so that a
// glyph from a fallback face of another width never shifts the grid.
void GTextViewer::drawCells(GGraphics& g, const GString& text, int x, int bottom, const GColor& frg) const
{
  const std::string_view s(text.cstring(), static_cast<size_t>(text.length()));
  auto ascii = [&s](size_t k) { return static_cast<unsigned char>(s[k]) < 0x80; };
  auto isMark = [&s, &ascii](size_t k) {
    if (k >= s.size() || ascii(k))
      return false;
    // k is the lambda's own copy, so looking ahead does not move the caller's index.
    return CharColumns(os2::utf8::NextOrReplacement(s, k)) == 0;
  };
  auto draw = [&](size_t from, size_t to, int columns) {
    const GString cell(text, static_cast<int>(from), static_cast<int>(to - from));
    // The rectangle is one cell wider than the text, but x advances by the text's own columns. The
    // background is already filled by paintLineImpl.
    g.drawText(cell, GRectangle(x, bottom, (columns + 1) * charWidth, lineHeight), frg, GColor::UNDEFINED,
               GGraphics::LEFT, GGraphics::TOP);
    x += columns * charWidth;
  };
  size_t i = 0;
  while (i < s.size()) {
    size_t run = i;
    while (run < s.size() && ascii(run))
      run++;
    // The last letter of a run goes into a cell with the marks that follow.
    if (run > i && isMark(run))
      run--;
    if (run > i) {
      draw(i, run, static_cast<int>(run - i));
      i = run;
      continue;
    }
    const size_t start = i;
    const int columns = CharColumns(os2::utf8::NextOrReplacement(s, i));
    // Takes all following marks into the same cell, since they add no columns of their own.
    while (isMark(i))
      (void)os2::utf8::NextOrReplacement(s, i);
    draw(start, i, columns);
  }
}

void GTextViewer::paintLineImpl(GGraphics& g, int line, int width, int topY)
{
  const GString& e = getIndexedLine(line);
  const int len = e.length();
  // The selected bytes [a, b) of this line.
  int a = len;
  // With a and b both at len, the selected and the last part are empty and the whole line is drawn
  // as unselected.
  int b = len;
  if (isAnySelectedText() && line >= selection.selectionStart.line && line <= selection.selectionEnd.line) {
    a = line == selection.selectionStart.line ? selection.selectionStart.x : 0;
    b = line == selection.selectionEnd.line ? selection.selectionEnd.x : len;
    // The clamps keep 0 <= a <= b <= len, on which the three parts rely, even if a selection
    // position lies past the end of the line.
    a = std::max(0, std::min(a, len));
    b = std::max(a, std::min(b, len));
  }
  const GColor bck = getBackgroundColor();
  const GColor frg = getForegroundColor();
  // Negative when scrolled to the right, which puts the hidden columns left of the window.
  const int x0 = -charWidth * firstVisibleColumn;
  const int bottom = topY - lineHeight + 1;
  // The line is drawn as text before, inside and after the selection. With bytes 3 to 6 of 10
  // selected, the parts are [0, 3), [3, 6) and [6, 10).
  const int bounds[4] = {0, a, b, len};
  int column = 0;
  for (int part = 0; part < 3; part++) {
    const int from = bounds[part];
    const int to = bounds[part + 1];
    if (to <= from)
      continue;
    const GString text(e, from, to - from);
    // Measured from the column where the part starts, so a tab in it has the same width as in the
    // undivided line.
    const int endColumn = getDisplayLength(text, column);
    const int x = x0 + column * charWidth;
    const int w = (endColumn - column) * charWidth;
    // Parts outside the window are not drawn, but column still advances past them below.
    if (x < width && x + w > 0) {
      const bool selected = part == 1;
      const GString shown(makeVirtualLine(text, column));
      g.fillRectangle(GRectangle(x, bottom, w, lineHeight), selected ? frg : bck);
      drawCells(g, shown, x, bottom, selected ? bck : frg);
    }
    column = endColumn;
  }
  const int rest = x0 + column * charWidth;
  // The end of the text is negative when the line is scrolled out to the left; then the whole
  // width is cleared.
  if (rest < width)
    g.fillRectangle(GRectangle(std::max(0, rest), bottom, width - std::max(0, rest), lineHeight), bck);
  if (options.showMarginLine && options.maxLineLength > 0) {
    // The right edge of the last allowed column: with 80 columns of 8 pixels and 10 scrolled away,
    // x is 560. It is drawn after the text so that the fills do not cover it.
    const int x = charWidth * options.maxLineLength - charWidth * firstVisibleColumn;
    if (x >= 0 && x < width) {
      g.setColor(options.marginLineColor);
      g.drawLine(x, topY, x, topY - lineHeight);
    }
  }
}

void GTextViewer::paintLine(int firstLine, int count)
{
  if (firstLine < firstVisibleLine) {
    count -= firstVisibleLine - firstLine;
    firstLine = firstVisibleLine;
  }
  if (count <= 0 || getHWND() == NULLHANDLE)
    return;
  // The caret is hidden while the window is drawn to directly. The inner block ends the life of g
  // before the caret comes back.
  showCaret(false);
  {
    GGraphics g(*this);
    const int width = getWindowSize().width;
    const int lastVisible = firstVisibleLine + visibleLineCount - 1;
    for (int line = firstLine; line < firstLine + count && line <= lastVisible; line++) {
      // The range may reach past the text, for example to the empty row after the last line, which
      // is just cleared.
      if (line >= getLinesCount())
        g.fillRectangle(getLineRect(line), getBackgroundColor());
      else
        paintLineImpl(g, line, width, getLineTopY(line));
    }
  }
  showCaret(true);
}

// ---- Invalidation and the caret ----

void GTextViewer::invalidateLines(int a, int b)
{
  // The two lines may come in either order. They are cut to the visible rows, and nothing is
  // invalidated if none remain.
  int first = std::max(std::min(a, b), firstVisibleLine);
  int last = std::min(std::max(a, b), firstVisibleLine + visibleLineCount - 1);
  if (first > last)
    return;
  const int top = getLineTopY(first);
  // The later line is lower on the screen and so has the smaller y.
  const int bottom = getLineTopY(last) - lineHeight + 1;
  const GRectangle r(0, bottom, getWindowSize().width, top - bottom + 1);
  invalidateRect(&r);
}

void GTextViewer::setCurrentPos(const Pos& pos)
{
  currentPos = pos;
  // A caret beyond the end of a short line stands right after it.
  const GString& e = getIndexedLine(pos.line);
  // Only the drawn caret is limited to the line's length; currentPos keeps the x it was given.
  const int column = columnOf(pos.line, std::min(pos.x, e.length()));
  const int x = (column - firstVisibleColumn) * charWidth;
  // The lower edge of the line's row, the same value as the y of getLineRect.
  const int y = rectScrollClip.y + rectScrollClip.height - (pos.line - firstVisibleLine + 1) * lineHeight;
  setCaretPos(x, y);
  onCaretPosChanged();
}

void GTextViewer::onFocusSet()
{
  setCurrentPos(currentPos);
  GWindow::onFocusSet();
}

int GTextViewer::getLineTopY(int line) const
{
  // With a text area of y 4 and height 96 and lines of 16, the first visible line has its top at
  // 99 and the next at 83.
  return rectScrollClip.y + rectScrollClip.height - 1 - (line - firstVisibleLine) * lineHeight;
}

GRectangle GTextViewer::getLineRect(int line) const
{
  return GRectangle(rectScrollClip.x, getLineTopY(line) - lineHeight + 1, rectScrollClip.width, lineHeight);
}

void GTextViewer::scrollText(int dx, int dy)
{
  // Scrolling and clipping use the text area, so the margin's pixels are not moved into it.
  scrollWindow(dx, dy, true, &rectScrollClip, &rectScrollClip);
}

// ---- The scroll bars and their handlers ----

void GTextViewer::updateScrollBarPosAndRange()
{
  // The caret is placed relative to the first visible line and column, so it has to follow when
  // they change.
  setCurrentPos(currentPos);
  setVScrollBarValues(firstVisibleLine, getLinesCount() - visibleLineCount + 1, visibleLineCount);
  setHScrollBarValues(firstVisibleColumn, longestLineLength - visibleColumnCount + 1, visibleColumnCount);
}

void GTextViewer::updateScrollBarPos()
{
  setCurrentPos(currentPos);
  setVScrollBarPos(firstVisibleLine);
  setHScrollBarPos(firstVisibleColumn);
}

static int Clamp(int value, int max)
{
  // The order matters: text shorter than the view makes max negative, and the outer bound turns
  // that into 0. Five lines in 20 rows give a max of -14.
  return std::max(0, std::min(value, max));
}

bool GTextViewer::onVScrollLineUp()
{
  const int line = Clamp(firstVisibleLine - 1, getLinesCount() - visibleLineCount + 1);
  if (line != firstVisibleLine) {
    firstVisibleLine = line;
    // Going back one line moves the text down, which is a negative distance as y grows upwards.
    scrollText(0, -lineHeight);
    updateScrollBarPos();
  }
  return true;
}

bool GTextViewer::onVScrollLineDown()
{
  const int line = Clamp(firstVisibleLine + 1, getLinesCount() - visibleLineCount + 1);
  if (line != firstVisibleLine) {
    firstVisibleLine = line;
    scrollText(0, lineHeight);
    updateScrollBarPos();
  }
  return true;
}

bool GTextViewer::onVScrollPageUp()
{
  // One row of the old page stays in view for orientation, and a view of one row still moves.
  const int page = std::max(1, visibleLineCount - 1);
  const int line = Clamp(firstVisibleLine - page, getLinesCount() - visibleLineCount + 1);
  if (line != firstVisibleLine) {
    firstVisibleLine = line;
    updateScrollBarPos();
    invalidateAll(false);
  }
  return true;
}

bool GTextViewer::onVScrollPageDown()
{
  const int page = std::max(1, visibleLineCount - 1);
  const int line = Clamp(firstVisibleLine + page, getLinesCount() - visibleLineCount + 1);
  if (line != firstVisibleLine) {
    firstVisibleLine = line;
    updateScrollBarPos();
    invalidateAll(false);
  }
  return true;
}

bool GTextViewer::onVScrollSliderTrack(int pos)
{
  const int line = Clamp(pos, getLinesCount() - visibleLineCount + 1);
  const int delta = line - firstVisibleLine;
  if (delta != 0) {
    firstVisibleLine = line;
    // After a jump of a full page or more, no row on the screen can be reused, so everything is
    // repainted.
    if (std::abs(delta) >= visibleLineCount)
      invalidateAll(false);
    else
      scrollText(0, delta * lineHeight);
  }
  // Done even without a move, which puts the slider back when pos was outside the range.
  updateScrollBarPos();
  return true;
}

bool GTextViewer::onHScrollLineUp()
{
  if (firstVisibleColumn <= 0)
    return true;
  const int column = Clamp(firstVisibleColumn - 1, longestLineLength - visibleColumnCount + 1);
  if (column != firstVisibleColumn) {
    firstVisibleColumn = column;
    updateScrollBarPos();
    scrollText(charWidth, 0);
  }
  return true;
}

bool GTextViewer::onHScrollLineDown()
{
  // Stops once the end of the longest line is in view.
  if (longestLineLength <= firstVisibleColumn + visibleColumnCount)
    return true;
  const int column = Clamp(firstVisibleColumn + 1, longestLineLength - visibleColumnCount + 1);
  if (column != firstVisibleColumn) {
    firstVisibleColumn = column;
    updateScrollBarPos();
    scrollText(-charWidth, 0);
  }
  return true;
}

static int HorizontalPage(int visibleColumnCount)
{
  // At most 10 columns, fewer in a narrow view and at least 1: 80 visible columns give 10, 6 give
  // 5.
  return std::max(1, std::min(10, visibleColumnCount - 1));
}

bool GTextViewer::onHScrollPageUp()
{
  const int column =
      Clamp(firstVisibleColumn - HorizontalPage(visibleColumnCount), longestLineLength - visibleColumnCount + 1);
  if (column != firstVisibleColumn) {
    firstVisibleColumn = column;
    updateScrollBarPos();
    invalidateAll(false);
  }
  return true;
}

bool GTextViewer::onHScrollPageDown()
{
  const int column =
      Clamp(firstVisibleColumn + HorizontalPage(visibleColumnCount), longestLineLength - visibleColumnCount + 1);
  if (column != firstVisibleColumn) {
    firstVisibleColumn = column;
    updateScrollBarPos();
    invalidateAll(false);
  }
  return true;
}

bool GTextViewer::onHScrollSliderTrack(int pos)
{
  const int column = Clamp(pos, longestLineLength - visibleColumnCount + 1);
  const int delta = column - firstVisibleColumn;
  if (delta != 0) {
    firstVisibleColumn = column;
    if (std::abs(delta) >= visibleColumnCount)
      invalidateAll(false);
    else
      scrollText(-delta * charWidth, 0);
  }
  updateScrollBarPos();
  return true;
}
