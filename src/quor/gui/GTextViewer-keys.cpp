// Caret movement, the selection and the keys of the text viewer. Every move
// ends in gotoPos, which keeps the caret in view and repaints the lines a
// changing selection touches.
//
// Contents: visibility and centring - gotoPos - the moves - the selection -
// the keys.

#include <climits>

#include "quor/gui/GTextViewer.h"
#include "quor/gui/event/GKeyMessage.h"

// ---- Visibility and centring ----

bool GTextViewer::isColumnVisible(int column) const
{
  return column >= firstVisibleColumn && column < firstVisibleColumn + visibleColumnCount;
}

bool GTextViewer::isLineVisible(int line) const
{
  return line >= firstVisibleLine && line < firstVisibleLine + visibleLineCount;
}

bool GTextViewer::isPosVisible(const Pos& pos) const
{
  return isColumnVisible(columnOf(pos.line, pos.x)) && isLineVisible(pos.line);
}

void GTextViewer::centreColumn(int column)
{
  // With 40 columns in view, column 100 makes 80 the first one; column 10 would give -10 and is
  // cut to 0.
  firstVisibleColumn = std::max(0, column - visibleColumnCount / 2);
  updateScrollBarPos();
  invalidateAll(false);
}

void GTextViewer::centreLine(int line)
{
  firstVisibleLine = std::max(0, line - visibleLineCount / 2);
  updateScrollBarPos();
  invalidateAll(false);
}

// ---- gotoPos ----

void GTextViewer::gotoPos(int line, int column, bool rememberColumn)
{
  const int count = getLinesCount();
  // The line may equal the line count: the caret can stand one line past the last, which
  // navigateBottom and the end of cmdSelectAll use.
  line = std::max(0, std::min(line, count));
  // Beyond its end the caret stands right after the line's text.
  int x = std::max(0, std::min(column, getIndexedLine(line).length()));
  int displayColumn = columnOf(line, x);
  // Judged against the view before any scrolling. The flag is kept to the end, so that
  // showCaret(false) gets its showCaret(true); an early return in between would leave the caret
  // hidden.
  const bool hidden = !isColumnVisible(displayColumn) || !isLineVisible(line);
  if (hidden)
    showCaret(false);
  // A text that fits the width never lets the caret run off its right edge.
  if (displayColumn > firstVisibleColumn + visibleColumnCount - 1 && visibleColumnCount >= longestLineLength) {
    // With 80 columns from column 0 and an 80-column line, the caret after the text would be at
    // column 80; it is set to column 79 instead of scrolling the view.
    x = xOfColumn(line, std::max(0, visibleColumnCount - firstVisibleColumn - 1));
    displayColumn = columnOf(line, x);
  }
  // The steps above may land inside a multi-byte character, so the index is moved to a character
  // boundary and the column taken anew from it.
  x = snapToChar(line, x);
  displayColumn = columnOf(line, x);

  const Pos oldPos = currentPos;
  Pos newPos;
  newPos.set(x, line);
  dragSelection(newPos, oldPos);

  // Nothing to scroll before the window has a size.
  if (visibleLineCount > 0 && visibleColumnCount > 0) {
    const int oldLine = oldPos.line;
    if (isLineVisible(line)) {
      if (!isColumnVisible(displayColumn))
        centreColumn(displayColumn);
      else if (selectionMode)
        invalidateLines(oldLine > line ? line : std::max(oldLine, firstVisibleLine), oldLine > line ? oldLine : line);
    } else if (line == firstVisibleLine - 1) {
      if (!isColumnVisible(displayColumn)) {
        firstVisibleLine = std::max(0, firstVisibleLine - 1);
        centreColumn(displayColumn);
      } else {
        (void)onVScrollLineUp();
        // The scroll has put the caret's line on top; the line below it, where the caret came from
        // in a single step, also changes its selection.
        if (selectionMode)
          invalidateLine(firstVisibleLine + 1);
      }
    } else if (line == firstVisibleLine + visibleLineCount) {
      if (!isColumnVisible(displayColumn)) {
        firstVisibleLine = std::max(0, std::min(firstVisibleLine + 1, count - visibleLineCount));
        centreColumn(displayColumn);
      } else {
        (void)onVScrollLineDown();
        if (selectionMode)
          invalidateLine(firstVisibleLine + visibleLineCount - 2);
      }
    } else if (line == 0) {
      if (!isPosVisible(currentPos)) {
        firstVisibleLine = 0;
        centreColumn(displayColumn);
      } else if (selectionMode) {
        invalidateAll(false);
      }
    } else if (line == count) {
      if (!isPosVisible(currentPos)) {
        firstVisibleLine = std::max(0, count - visibleLineCount + 1);
        updateScrollBarPos();
        invalidateAll(false);
      } else if (selectionMode) {
        invalidateAll(false);
      }
    }
    // What is still out of view, such as a far jump into the middle of the text, is centred.
    if (!isColumnVisible(displayColumn))
      centreColumn(displayColumn);
    if (!isLineVisible(line))
      centreLine(line);
  }
  if (rememberColumn) {
    // Counted in characters, so that Up and Down find the same place in lines with longer or
    // shorter characters. verticalMove passes false: from character 40 through a line of 10, the
    // caret returns to 40 on the next long line.
    wantedColumn = charCountAt(line, x);
    wantedEnd = false;
  }
  if (hidden)
    showCaret(true);
}

// ---- The moves ----

void GTextViewer::verticalMove(int line)
{
  line = std::max(0, line);
  gotoPos(line, indexOfChar(line, wantedColumn, wantedEnd), false);
}

void GTextViewer::navigateUp(bool shift)
{
  if (currentPos.line == 0)
    return;
  // Runs before the move, since a new selection is anchored at the caret's present position. The
  // return above comes earlier still, so Up on the first line leaves the selection and its mode
  // alone.
  continueSelection(shift);
  if (!shift && options.quickScrollMode) {
    (void)onVScrollLineUp();
    verticalMove(firstVisibleLine);
  } else {
    verticalMove(currentPos.line - 1);
  }
}

void GTextViewer::navigateDown(bool shift)
{
  if (currentPos.line >= getLinesCount())
    return;
  continueSelection(shift);
  if (!shift && options.quickScrollMode) {
    (void)onVScrollLineDown();
    verticalMove(firstVisibleLine + visibleLineCount - 1);
  } else {
    verticalMove(currentPos.line + 1);
  }
}

void GTextViewer::navigatePageUp(bool shift)
{
  continueSelection(shift);
  (void)onVScrollPageUp();
  verticalMove(currentPos.line - visibleLineCount + 1);
}

void GTextViewer::navigatePageDown(bool shift)
{
  continueSelection(shift);
  (void)onVScrollPageDown();
  verticalMove(currentPos.line + visibleLineCount - 1);
}

void GTextViewer::navigateLeft(bool shift)
{
  continueSelection(shift);
  if (!shift && options.quickScrollMode) {
    (void)onHScrollLineUp();
    gotoPos(currentPos.line, xOfColumn(currentPos.line, firstVisibleColumn), true);
  } else {
    gotoPos(currentPos.line, prevCharIndex(currentPos.line, currentPos.x), true);
  }
}

void GTextViewer::navigateRight(bool shift)
{
  continueSelection(shift);
  if (!shift && options.quickScrollMode) {
    (void)onHScrollLineDown();
    gotoPos(currentPos.line, xOfColumn(currentPos.line, firstVisibleColumn + visibleColumnCount - 1), true);
  } else {
    gotoPos(currentPos.line, nextCharIndex(currentPos.line, currentPos.x), true);
  }
}

void GTextViewer::navigateHome(bool shift)
{
  continueSelection(shift);
  gotoPos(currentPos.line, 0, true);
}

void GTextViewer::navigateEnd(bool shift)
{
  continueSelection(shift);
  if (!shift && options.quickScrollMode)
    gotoPos(currentPos.line, xOfColumn(currentPos.line, longestLineLength), true);
  else
    gotoPos(currentPos.line, indexOfChar(currentPos.line, INT_MAX, true), true);
  // Set after gotoPos, which clears wantedEnd when it remembers a column. From now on Up and Down
  // go to the end of each line, until another move remembers a column.
  wantedEnd = true;
  wantedColumn = INT_MAX;
}

void GTextViewer::navigateTop(bool shift)
{
  continueSelection(shift);
  gotoPos(0, 0, true);
}

void GTextViewer::navigateBottom(bool shift)
{
  continueSelection(shift);
  gotoPos(getLinesCount(), 0, true);
}

bool GTextViewer::isWordChar(char c) const
{
  switch (c) {
  case ' ':
  case '\t':
  case '\n':
  case '\v':
  case '\f':
  case '\r':
    return false;
  default:
    return !wordSeparators.contains(c);
  }
}

// Separators are ASCII, so a word start found after one is never inside a
// character, and the bytes of other characters all count as word bytes.
void GTextViewer::navigateNextWord(bool shift)
{
  continueSelection(shift);
  const int count = getLinesCount();
  // The caret may stand inside a word, which must be left first: in "foo bar" from index 1 the
  // blank at 3 sets the flag and index 4 is the stop. On an empty line there is no word to leave.
  bool separatorSeen = getIndexedLine(currentPos.line).isEmpty();
  for (int line = currentPos.line, x = currentPos.x; line <= count; line++, x = 0) {
    const GString& e = getIndexedLine(line);
    for (int i = x; i < e.length(); i++) {
      if (!isWordChar(e.charAt(i)))
        separatorSeen = true;
      else if (separatorSeen) {
        gotoPos(line, i, true);
        return;
      }
    }
  }
  navigateBottom(shift);
}

void GTextViewer::navigatePrevWord(bool shift)
{
  continueSelection(shift);
  bool wordSeen = false;
  for (int line = std::min(currentPos.line, getLinesCount()); line >= 0; line--) {
    const GString& e = getIndexedLine(line);
    if (e.isEmpty())
      continue;
    // Starting one before the caret takes a caret on a word's first letter to the word before: in
    // "foo bar" from index 4 the scan begins at the blank and ends at 0. From index 0 it starts at
    // -1, which skips the line.
    const int from = line == currentPos.line ? std::min(currentPos.x - 1, e.length() - 1) : e.length() - 1;
    for (int i = from; i >= 0; i--) {
      if (isWordChar(e.charAt(i)))
        wordSeen = true;
      else if (wordSeen) {
        gotoPos(line, i + 1, true);
        return;
      }
    }
    if (wordSeen) {
      gotoPos(line, 0, true);
      return;
    }
  }
  navigateTop(shift);
}

// ---- The selection ----

void GTextViewer::startSelectionMode()
{
  // The old selection is cleared first, as unselectAll needs its lines for the repaint. Then the
  // three positions coincide, so nothing is selected yet.
  unselectAll();
  selectionMode = true;
  selection.anchor = currentPos;
  selection.selectionStart = currentPos;
  selection.selectionEnd = currentPos;
}

void GTextViewer::stopSelectionMode()
{
  selectionMode = false;
}

void GTextViewer::continueSelection(bool shift)
{
  // Without Shift only the extending ends; the selected text stays. With Shift it is taken up
  // again when the caret stands at one of its ends, and from elsewhere a new selection starts at
  // the caret.
  if (!shift) {
    stopSelectionMode();
  } else if (!isAnySelectedText()) {
    startSelectionMode();
  } else if (currentPos == selection.selectionStart || currentPos == selection.selectionEnd) {
    selectionMode = true;
  } else {
    startSelectionMode();
  }
}

void GTextViewer::dragSelection(const Pos& newPos, const Pos& oldPos)
{
  setCurrentPos(newPos);
  if (!selectionMode)
    return;
  const bool hadSelection = isAnySelectedText();
  Selection& s = selection;
  // Back at the anchor the selection is empty; it is cleared and the mode ended, and the next
  // Shift move starts afresh.
  if (newPos == s.anchor && hadSelection) {
    startSelectionMode();
    stopSelectionMode();
  } else if (oldPos == s.anchor && hadSelection) {
    // The caret left from the anchor's end, so the anchor changes over to the other end. Selected
    // 5 to 10 with anchor and caret at 10, a move to 11 sets the anchor to 5 and selects 5 to 11.
    if (s.anchor > s.selectionStart) {
      s.anchor = s.selectionStart;
      s.selectionEnd = newPos;
    } else {
      s.anchor = s.selectionEnd;
      s.selectionStart = newPos;
    }
  } else if (newPos < s.anchor) {
    s.selectionStart = newPos;
    s.selectionEnd = s.anchor;
  } else if (newPos > s.anchor) {
    s.selectionStart = s.anchor;
    s.selectionEnd = newPos;
  } else {
    startSelectionMode();
  }
}

void GTextViewer::unselectAll()
{
  if (!isAnySelectedText())
    return;
  // The lines are worked out before clear() wipes them and cut to the view: a selection from 2 to
  // 50 in a view of 10 to 29 repaints 10 to 29. If it lies outside, first exceeds last and nothing
  // is repainted.
  const int first = std::max(selection.selectionStart.line, firstVisibleLine);
  const int last = std::min(selection.selectionEnd.line, firstVisibleLine + visibleLineCount - 1);
  selection.clear();
  if (first <= last)
    invalidateLines(first, last);
}

// Both ends stand on a character start within their line.
static GTextViewer::Pos ClampedPos(const GTextViewer& v, const GTextViewer::Pos& pos)
{
  GTextViewer::Pos p;
  const int line = std::max(0, std::min(pos.line, v.getLinesCount()));
  p.set(std::max(0, std::min(pos.x, v.getIndexedLine(line).length())), line);
  return p;
}

void GTextViewer::setSelectionStartPos(const Pos& pos)
{
  Pos p = ClampedPos(*this, pos);
  p.x = snapToChar(p.line, p.x);
  if (p == selection.selectionStart)
    return;
  const bool had = isAnySelectedText();
  const Pos old = selection.selectionStart;
  const Pos oldEnd = selection.selectionEnd;
  selection.selectionStart = p;
  // The range spans the old and the new start, so that lines losing the selection are redrawn: a
  // start moved from 3 to 7 with the end at 10 repaints 3 to 10.
  invalidateLines(had ? std::min(p.line, old.line) : p.line,
                  had ? std::max(selection.selectionEnd.line, oldEnd.line) : selection.selectionEnd.line);
}

void GTextViewer::setSelectionEndPos(const Pos& pos)
{
  Pos p = ClampedPos(*this, pos);
  p.x = snapToChar(p.line, p.x);
  if (p == selection.selectionEnd)
    return;
  const bool had = isAnySelectedText();
  const Pos oldStart = selection.selectionStart;
  const Pos old = selection.selectionEnd;
  selection.selectionEnd = p;
  invalidateLines(had ? std::min(selection.selectionStart.line, oldStart.line) : selection.selectionStart.line,
                  had ? std::max(p.line, old.line) : p.line);
}

void GTextViewer::cmdSelectAll(GAbstractCommand*)
{
  if (getLinesCount() <= 0)
    return;
  navigateDown(false);
  selection.anchor.set(0, 0);
  selection.selectionStart.set(0, 0);
  // Index 0 of the line past the last takes in the whole last line, whatever its length.
  selection.selectionEnd.set(0, getLinesCount());
  invalidateAll(false);
}

void GTextViewer::cmdUnselectAll(GAbstractCommand*)
{
  unselectAll();
}

void GTextViewer::setQuickScrollMode(bool flag)
{
  options.quickScrollMode = flag;
}

// ---- The keys ----

namespace {

constexpr int Ctrl(int key)
{
  // The modified codes form a block in which key 1 comes first, hence the -1. Being constexpr, the
  // helpers can stand in case labels.
  return GKeyMessage::KEY_CTRL_FIRST + key - 1;
}

constexpr int Shift(int key)
{
  return GKeyMessage::KEY_SHIFT_FIRST + key - 1;
}

constexpr int CtrlShift(int key)
{
  return GKeyMessage::KEY_CTRL_SHIFT_FIRST + key - 1;
}

constexpr int Letter(char c)
{
  return GKeyMessage::KEY_A + (c - 'A');
}

}  // namespace

bool GTextViewer::onKeyDown(const GKeyMessage& key)
{
  using K = GKeyMessage;
  switch (key.getCode()) {
  case Ctrl(Letter('C')):
  case Ctrl(K::KEY_INSERT):
    cmdCopy();
    return true;
  case Ctrl(Letter('F')):
    cmdSearch();
    return true;
  case Ctrl(Letter('L')):
  case Ctrl(Letter('N')):
    cmdSearchNext();
    return true;
  case Ctrl(Letter('G')):
    cmdGoto();
    return true;
  case Ctrl(Letter('A')):
    cmdSelectAll();
    return true;
  case Ctrl(K::KEY_SPACE):
    cmdUnselectAll();
    return true;
  case K::KEY_UP:
  case Shift(K::KEY_UP):
    // A pair of cases shares one call; a code other than the plain key can only be the Shift one,
    // so the comparison gives the shift flag.
    navigateUp(key.getCode() != K::KEY_UP);
    return true;
  case K::KEY_DOWN:
  case Shift(K::KEY_DOWN):
    navigateDown(key.getCode() != K::KEY_DOWN);
    return true;
  case K::KEY_LEFT:
  case Shift(K::KEY_LEFT):
    navigateLeft(key.getCode() != K::KEY_LEFT);
    return true;
  case K::KEY_RIGHT:
  case Shift(K::KEY_RIGHT):
    navigateRight(key.getCode() != K::KEY_RIGHT);
    return true;
  case K::KEY_HOME:
  case Shift(K::KEY_HOME):
    navigateHome(key.getCode() != K::KEY_HOME);
    return true;
  case K::KEY_END:
  case Shift(K::KEY_END):
    navigateEnd(key.getCode() != K::KEY_END);
    return true;
  case Ctrl(K::KEY_LEFT):
  case CtrlShift(K::KEY_LEFT):
    navigatePrevWord(key.getCode() != Ctrl(K::KEY_LEFT));
    return true;
  case Ctrl(K::KEY_RIGHT):
  case CtrlShift(K::KEY_RIGHT):
    navigateNextWord(key.getCode() != Ctrl(K::KEY_RIGHT));
    return true;
  case K::KEY_PAGEUP:
  case Shift(K::KEY_PAGEUP):
    navigatePageUp(key.getCode() != K::KEY_PAGEUP);
    return true;
  case K::KEY_PAGEDOWN:
  case Shift(K::KEY_PAGEDOWN):
    navigatePageDown(key.getCode() != K::KEY_PAGEDOWN);
    return true;
  case Ctrl(K::KEY_HOME):
  case CtrlShift(K::KEY_HOME):
    navigateTop(key.getCode() != Ctrl(K::KEY_HOME));
    return true;
  case Ctrl(K::KEY_END):
  case CtrlShift(K::KEY_END):
    navigateBottom(key.getCode() != Ctrl(K::KEY_END));
    return true;
  default:
    return GDecoratedWindow::onKeyDown(key);
  }
}
