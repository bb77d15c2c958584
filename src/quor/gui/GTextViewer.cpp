/*
 * Holds the viewer's text as a deque of entries and keeps caret, selection and view in step with
 * it. Text comes in through the append methods, which make each line end in LF and pass the new
 * entries to splitFrom(), so one line can become several entries. The caret, the selection and
 * firstVisibleLine are indexes into that deque, so code that drops entries has to shift or reset
 * them as well. Appending without a repaint leaves the scroll bars alone; refreshView() brings
 * them up to date afterwards. The command table ties command names to handlers, and the navigation
 * handlers differ only in the shift flag they pass on.
 */
#include "quor/gui/GTextViewer.h"

#include "quor/exceptions/GArrayIndexOutOfBoundsException.h"
#include "quor/primitives/GVArgs.h"

// Contents: the small value classes - construction - text operations - the
// command table and the handlers that only forward.

const GString GTextViewer::ViewerFont = "11.System VIO";
const GString GTextViewer::MouseSelectorTimer = "MOUSESELECTOR";

// ---- The small value classes ----

GTextViewer::Pos::Pos(int x, int line) : x(x < 0 ? 0 : x), line(line < 0 ? 0 : line) {}

GTextViewer::Pos::~Pos() = default;

GString GTextViewer::Pos::toString() const
{
  // The byte index comes first although comparisons look at the line first: x 5 in entry 2 gives
  // "[5, 2]".
  return GString("[%d, %d]", GVArgs(x).add(line));
}

GTextViewer::Selection::~Selection() = default;

// Equal start and end mean that nothing is selected, so isAnySelectedText() is false afterwards.
void GTextViewer::Selection::clear()
{
  anchor.set(0, 0);
  selectionStart.set(0, 0);
  selectionEnd.set(0, 0);
}

GTextViewer::ViewerOptions::~ViewerOptions() = default;

GTextViewer::SearchParams::~SearchParams() = default;

// The default declines, so cmdSearch() does nothing until a derived class overrides this and
// returns true.
bool GTextViewer::SearchParams::userEditSearchParams(GWindow&)
{
  return false;
}

void GTextViewer::SearchParams::onSearchStringNotFound(GWindow&) {}

// ---- Construction ----

GTextViewer::GTextViewer(SearchParams* searchParams, const GString& name, const GString& constraints, GWindow& parent,
                         bool followEnd, bool bottomAligned)
    : GDecoratedWindow(name, constraints, &parent, GString::Empty, WS_VISIBLE | WS_SYNCPAINT,
                       OPT_NOT_STATIC | OPT_NATIVE_Y),
      wordSeparators(",.-+;:/*\"'%&()=!?|{}[]\\^"), searchParams(searchParams), options(followEnd, bottomAligned),
      virtualLineBuffer(1024)
{
  setFocusable(true);
  setBackgroundColor(GColor(255, 255, 255));
  setForegroundColor(GColor(0, 0, 0));
  setFontNameSize(ViewerFont);
  setCaretOn(true);
  setCurrentPos(Pos(0, 0));
  setHScrollBarVisible(true);
  setVScrollBarVisible(true);
}

// searchParams is a plain pointer that is not deleted here: its owner has to keep it alive as long
// as the viewer uses it. It may be null, which the search methods check for.
GTextViewer::~GTextViewer() = default;

// ---- Text operations ----

void GTextViewer::appendLine(const GString& line)
{
  // Without adopt the other overload only copies from the pointer, so the caller's constant string
  // is not changed.
  appendLine(const_cast<GString*>(&line), false, true);
}

void GTextViewer::appendLine(GString* line, bool adopt, bool repaint)
{
  stopSelectionMode();
  // This is also the index of the first new entry, and it has to be taken before anything is
  // added.
  const int oldCount = getLinesCount();
  if (adopt) {
    lines.emplace_back(std::move(*line));
    // The text has been moved out, so only the empty holder goes. An adopted string must therefore
    // come from new, and the caller must not touch it after the call.
    delete line;
  } else {
    lines.emplace_back(*line);
  }
  GString& entry = lines.back();
  if (entry.lastChar() != '\n')
    entry += '\n';
  // From here on the line may take up several entries, so the code below works with newCount -
  // oldCount and not with 1.
  splitFrom(oldCount);

  if (!repaint || !isVisible() || visibleLineCount <= 0)
    return;
  const int newCount = getLinesCount();
  bool paintNew = true;
  if (options.followEnd && !hasFocus()) {
    // With 100 old entries and 20 visible rows, the last entry is in view from firstVisibleLine 80
    // on; 79 or less lands here.
    if (firstVisibleLine < oldCount - visibleLineCount) {
      // The end was not in view: going there repaints everything.
      paintNew = false;
    } else {
      // New entries first fill the free rows below the old text, and only the rest scrolls. With
      // 20 rows, view at 0 and 10 old entries, 2 new ones give 2 - 10 = -8: no scroll. With the
      // view at 80 and 100 old entries, 3 new ones give 3 - 0 = 3.
      const int rows = (newCount - oldCount) - (firstVisibleLine + visibleLineCount - oldCount);
      if (rows > 0) {
        firstVisibleLine += rows;
        scrollText(0, rows * lineHeight);
      }
    }
    gotoPos(newCount, 0, true);
  }
  updateScrollBarPosAndRange();
  if (!paintNew)
    return;
  // Only new entries inside the view are painted; when they all lie below it, first exceeds last
  // and nothing is left to do.
  const int first = std::max(oldCount, firstVisibleLine);
  const int last = std::min(newCount - 1, firstVisibleLine + visibleLineCount - 1);
  if (first > last)
    return;
  paintLine(first, last - first + 1);
  // These lines have just been painted directly, so their areas are taken out of the pending
  // update to avoid painting them twice.
  for (int i = first; i <= last; i++) {
    const GRectangle r = getLineRect(i);
    validateRect(&r);
  }
}

void GTextViewer::appendLines(std::vector<GString>& batch)
{
  // An empty batch returns before selection mode is stopped, so it does not disturb a selection in
  // progress.
  if (batch.empty())
    return;
  stopSelectionMode();
  const int oldCount = getLinesCount();
  for (GString& line : batch) {
    lines.emplace_back(std::move(line));
    GString& entry = lines.back();
    if (entry.lastChar() != '\n')
      entry += '\n';
  }
  // The strings were moved from and hold nothing useful any more.
  batch.clear();
  // One pass over all new entries, after the loop, because splitting inside it would add entries
  // behind the one being handled.
  splitFrom(oldCount);
}

void GTextViewer::updateLine(int index, const GString& text)
{
  stopSelectionMode();
  if (index < 0 || index >= getLinesCount())
    gthrow_(GArrayIndexOutOfBoundsException(""));
  // An entry stored without a line end counts as continued in the next one, and a copy joins the
  // two. Pass the LF along if the line is to stand alone.
  lines[static_cast<size_t>(index)] = text;
  updateLongestLine(index);
  if (isVisible() && isLineVisible(index))
    paintLine(index, 1);
}

void GTextViewer::removeAllText()
{
  wantedColumn = 0;
  wantedEnd = false;
  firstVisibleColumn = 0;
  longestLineLength = 0;
  firstVisibleLine = 0;
  selection.clear();
  selectionMode = false;
  // Swapping with a temporary also releases the deque's memory, which clear() need not do.
  std::deque<GString>().swap(lines);
  // With no entries left, (0, 0) is the empty pseudo line after the text.
  setCurrentPos(Pos(0, 0));
  updateScrollBarPosAndRange();
  invalidateAll(false);
}

void GTextViewer::removeFirstLines(int count)
{
  count = std::min(count, getLinesCount());
  if (count <= 0)
    return;
  stopSelectionMode();
  (void)lines.erase(lines.begin(), lines.begin() + count);
  auto shift = [count](Pos& p) {
    p.line -= count;
    if (p.line < 0)
      p.set(0, 0);
  };
  shift(selection.anchor);
  shift(selection.selectionStart);
  shift(selection.selectionEnd);
  Pos pos = currentPos;
  shift(pos);
  // Only a view that showed some of the dropped lines changes on screen.
  const bool repaint = firstVisibleLine < count;
  // With count 10, a view at 50 moves to 40 and shows the same text, so no repaint is needed; a
  // view at 5 is held at 0 and shows other lines.
  firstVisibleLine = std::max(0, firstVisibleLine - count);
  currentPos = pos;
  updateScrollBarPosAndRange();
  if (repaint)
    invalidateAll(false);
}

const GString& GTextViewer::getIndexedLine(int index) const
{
  // The pseudo line after the text is a valid caret position, so callers such as getCharAt() rely
  // on getting an empty string for it.
  if (index < 0 || index >= getLinesCount())
    return GString::Empty;
  return lines[static_cast<size_t>(index)];
}

void GTextViewer::gotoPosAndView(const Pos& pos, int firstLine, int firstColumn)
{
  // The caret is placed first so that the view set below has the last word. A first line or column
  // out of range, such as -1, leaves that part of the view as it is.
  gotoPos(pos, true);
  if (firstLine >= 0 && firstLine < getLinesCount())
    firstVisibleLine = firstLine;
  if (firstColumn >= 0 && firstColumn < longestLineLength)
    firstVisibleColumn = firstColumn;
  updateScrollBarPosAndRange();
  invalidateAll(true);
}

void GTextViewer::refreshView()
{
  updateScrollBarPosAndRange();
  updateWindow();
}

// ---- The command table ----

DEFINE_COMMAND_TABLE(GTextViewer)
{
  ADD_COMMAND("cmdCopy", cmdCopy);
  ADD_COMMAND("cmdSearch", cmdSearch);
  ADD_COMMAND("cmdSearchNext", cmdSearchNext);
  ADD_COMMAND("cmdGoto", cmdGoto);
  ADD_COMMAND("cmdSelectAll", cmdSelectAll);
  ADD_COMMAND("cmdUnselectAll", cmdUnselectAll);
  ADD_COMMAND("cmdNavigateUp", cmdNavigateUp);
  ADD_COMMAND("cmdNavigateDown", cmdNavigateDown);
  ADD_COMMAND("cmdNavigateLeft", cmdNavigateLeft);
  ADD_COMMAND("cmdNavigateRight", cmdNavigateRight);
  ADD_COMMAND("cmdNavigateHome", cmdNavigateHome);
  ADD_COMMAND("cmdNavigateEnd", cmdNavigateEnd);
  ADD_COMMAND("cmdNavigatePrevWord", cmdNavigatePrevWord);
  ADD_COMMAND("cmdNavigateNextWord", cmdNavigateNextWord);
  ADD_COMMAND("cmdNavigatePageUp", cmdNavigatePageUp);
  ADD_COMMAND("cmdNavigatePageDown", cmdNavigatePageDown);
  ADD_COMMAND("cmdNavigateTop", cmdNavigateTop);
  ADD_COMMAND("cmdNavigateBottom", cmdNavigateBottom);
  ADD_COMMAND("cmdNavigateSelectUp", cmdNavigateSelectUp);
  ADD_COMMAND("cmdNavigateSelectDown", cmdNavigateSelectDown);
  ADD_COMMAND("cmdNavigateSelectLeft", cmdNavigateSelectLeft);
  ADD_COMMAND("cmdNavigateSelectRight", cmdNavigateSelectRight);
  ADD_COMMAND("cmdNavigateSelectHome", cmdNavigateSelectHome);
  ADD_COMMAND("cmdNavigateSelectEnd", cmdNavigateSelectEnd);
  ADD_COMMAND("cmdNavigateSelectPrevWord", cmdNavigateSelectPrevWord);
  ADD_COMMAND("cmdNavigateSelectNextWord", cmdNavigateSelectNextWord);
  ADD_COMMAND("cmdNavigateSelectPageUp", cmdNavigateSelectPageUp);
  ADD_COMMAND("cmdNavigateSelectPageDown", cmdNavigateSelectPageDown);
  ADD_COMMAND("cmdNavigateSelectTop", cmdNavigateSelectTop);
  ADD_COMMAND("cmdNavigateSelectBottom", cmdNavigateSelectBottom);
}

void GTextViewer::cmdNavigateUp(GAbstractCommand*)
{
  navigateUp(false);
}

void GTextViewer::cmdNavigateDown(GAbstractCommand*)
{
  navigateDown(false);
}

void GTextViewer::cmdNavigateLeft(GAbstractCommand*)
{
  navigateLeft(false);
}

void GTextViewer::cmdNavigateRight(GAbstractCommand*)
{
  navigateRight(false);
}

void GTextViewer::cmdNavigateHome(GAbstractCommand*)
{
  navigateHome(false);
}

void GTextViewer::cmdNavigateEnd(GAbstractCommand*)
{
  navigateEnd(false);
}

void GTextViewer::cmdNavigatePrevWord(GAbstractCommand*)
{
  navigatePrevWord(false);
}

void GTextViewer::cmdNavigateNextWord(GAbstractCommand*)
{
  navigateNextWord(false);
}

void GTextViewer::cmdNavigatePageUp(GAbstractCommand*)
{
  navigatePageUp(false);
}

void GTextViewer::cmdNavigatePageDown(GAbstractCommand*)
{
  navigatePageDown(false);
}

void GTextViewer::cmdNavigateTop(GAbstractCommand*)
{
  navigateTop(false);
}

void GTextViewer::cmdNavigateBottom(GAbstractCommand*)
{
  navigateBottom(false);
}

// The Select handlers make the same moves as the plain ones above, but as if Shift were held.
void GTextViewer::cmdNavigateSelectUp(GAbstractCommand*)
{
  navigateUp(true);
}

void GTextViewer::cmdNavigateSelectDown(GAbstractCommand*)
{
  navigateDown(true);
}

void GTextViewer::cmdNavigateSelectLeft(GAbstractCommand*)
{
  navigateLeft(true);
}

void GTextViewer::cmdNavigateSelectRight(GAbstractCommand*)
{
  navigateRight(true);
}

void GTextViewer::cmdNavigateSelectHome(GAbstractCommand*)
{
  navigateHome(true);
}

void GTextViewer::cmdNavigateSelectEnd(GAbstractCommand*)
{
  navigateEnd(true);
}

void GTextViewer::cmdNavigateSelectPrevWord(GAbstractCommand*)
{
  navigatePrevWord(true);
}

void GTextViewer::cmdNavigateSelectNextWord(GAbstractCommand*)
{
  navigateNextWord(true);
}

void GTextViewer::cmdNavigateSelectPageUp(GAbstractCommand*)
{
  navigatePageUp(true);
}

void GTextViewer::cmdNavigateSelectPageDown(GAbstractCommand*)
{
  navigatePageDown(true);
}

void GTextViewer::cmdNavigateSelectTop(GAbstractCommand*)
{
  navigateTop(true);
}

void GTextViewer::cmdNavigateSelectBottom(GAbstractCommand*)
{
  navigateBottom(true);
}
