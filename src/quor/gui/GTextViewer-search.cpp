// Search, go to line, copy and the menu states of the text viewer. Search
// compares bytes, folding ASCII letters only when case does not count: a
// pattern of whole UTF-8 characters can then only match whole characters.
//
// Contents: positions - matching - search and select - commands - copy.

#include <cstring>

#include "quor/gui/GTextViewer.h"
#include "quor/sys/GSystem.h"

// ---- Positions ----

bool GTextViewer::stepPos(Pos& pos, bool forward) const
{
  const int count = getLinesCount();
  if (forward) {
    if (pos.line >= count)
      return false;
    if (pos.line < 0) {
      pos.set(0, 0);
      return true;
    }
    if (pos.x < lines[pos.line].length() - 1) {
      pos.x++;
      return true;
    }
    if (pos.line + 1 < count) {
      pos.set(0, pos.line + 1);
      return true;
    }
    return false;
  }
  if (pos.line < 0)
    return false;
  if (pos.line >= count) {
    if (count == 0)
      return false;
    pos.set(lines[count - 1].length() - 1, count - 1);
    return true;
  }
  if (pos.x > 0) {
    pos.x--;
    return true;
  }
  if (pos.line > 0) {
    pos.set(lines[pos.line - 1].length() - 1, pos.line - 1);
    return true;
  }
  return false;
}

char GTextViewer::getCharAt(const Pos& pos) const
{
  const GString& e = getIndexedLine(pos.line);
  return pos.x >= 0 && pos.x < e.length() ? e.charAt(pos.x) : '\0';
}

// ---- Matching ----

static char FoldAscii(char c)
{
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool GTextViewer::CharsEqual(char a, char b, bool caseSensitive)
{
  return caseSensitive ? a == b : FoldAscii(a) == FoldAscii(b);
}

bool GTextViewer::matchesAt(const GString& text, const Pos& start, bool wholeWord, bool caseSensitive,
                            bool forward) const
{
  if (text.isEmpty())
    return false;
  Pos p = start;
  const int n = text.length();
  bool stepped = false;
  for (int k = 0; k < n; k++) {
    if (!CharsEqual(text.charAt(k), getCharAt(p), caseSensitive))
      return false;
    stepped = stepPos(p, forward);
    if (!stepped && k < n - 1)
      return false;
  }
  // A match that ends at the edge of the text is whole.
  return !wholeWord || !stepped || isWrapBreakChar(getCharAt(p));
}

// The next byte from `from` towards the end (or the start) of [0, len) that
// equals c as CharsEqual has it, or -1.
static int FindByte(const char* s, int len, int from, char c, bool caseSensitive, bool forward)
{
  const char lower = FoldAscii(c);
  const char upper = lower >= 'a' && lower <= 'z' ? static_cast<char>(lower - 'a' + 'A') : lower;
  const bool both = !caseSensitive && lower != upper;
  const char one = caseSensitive ? c : lower;
  if (forward) {
    if (from >= len)
      return -1;
    const size_t n = static_cast<size_t>(len - from);
    const void* a = std::memchr(s + from, one, n);
    const void* b = both ? std::memchr(s + from, upper, n) : nullptr;
    const char* hit = static_cast<const char*>(a == nullptr ? b : b == nullptr ? a : std::min(a, b));
    return hit == nullptr ? -1 : static_cast<int>(hit - s);
  }
  if (from < 0)
    return -1;
  const size_t n = static_cast<size_t>(from + 1);
  const void* a = memrchr(s, one, n);
  const void* b = both ? memrchr(s, upper, n) : nullptr;
  const char* hit = static_cast<const char*>(a == nullptr ? b : b == nullptr ? a : std::max(a, b));
  return hit == nullptr ? -1 : static_cast<int>(hit - s);
}

bool GTextViewer::findNextText(Pos& pos) const
{
  if (!hasSearchString())
    return false;
  const bool forward = searchParams->searchForward;
  const bool caseSensitive = searchParams->caseSensitive;
  const bool wholeWord = searchParams->wholeWord;
  GString text(searchParams->searchString);
  // Backwards, the reversed text matches while stepping towards the start.
  if (!forward)
    text.reverse();
  const int count = getLinesCount();
  if (pos.line >= count || pos.x >= getIndexedLine(pos.line).length())
    (void)stepPos(pos, forward);
  if (count == 0 || pos.line >= count)
    return false;

  if (!wholeWord) {
    // Only where the first byte matches can a match start: jump there.
    const char first = text.charAt(0);
    Pos p = pos;
    if (p.line < 0)
      p.set(0, 0);
    for (;;) {
      const GString& e = lines[p.line];
      for (int i = FindByte(e.cstring(), e.length(), p.x, first, caseSensitive, forward); i >= 0;
           i = FindByte(e.cstring(), e.length(), forward ? i + 1 : i - 1, first, caseSensitive, forward)) {
        Pos at;
        at.set(i, p.line);
        if (matchesAt(text, at, false, caseSensitive, forward)) {
          pos = at;
          return true;
        }
      }
      if (forward ? p.line + 1 >= count : p.line <= 0)
        return false;
      p.line += forward ? 1 : -1;
      p.x = forward ? 0 : lines[p.line].length() - 1;
    }
  }

  for (;;) {
    // Move to the next word start: a break must be passed first.
    bool breakPassed = false;
    for (;;) {
      const char c = getCharAt(pos);
      if (!isWrapBreakChar(c) && breakPassed)
        break;
      if (!stepPos(pos, forward))
        return false;
      if (isWrapBreakChar(c))
        breakPassed = true;
    }
    if (matchesAt(text, pos, true, caseSensitive, forward))
      return true;
    if (!stepPos(pos, forward))
      return false;
  }
}

// ---- Search and select ----

bool GTextViewer::findNextTextAndSelect()
{
  Pos pos = currentPos;
  if (!findNextText(pos)) {
    if (searchParams != nullptr)
      searchParams->onSearchStringNotFound(*this);
    return false;
  }
  stopSelectionMode();
  const int n = searchParams->searchString.length();
  // The step past the last byte of the text has no position of its own.
  auto advance = [this](Pos& p) {
    if (!stepPos(p, true))
      p.x++;
  };
  Pos start = pos;
  Pos end = pos;
  if (searchParams->searchForward) {
    for (int k = 0; k < n; k++)
      advance(end);
    gotoPos(end, true);
  } else {
    advance(end);
    start = end;
    for (int k = 0; k < n; k++)
      (void)stepPos(start, false);
    gotoPos(start, true);
  }
  setSelectionStartPos(start);
  setSelectionEndPos(end);
  // The caret's edge is the anchor, so that a Shift move from it extends
  // the match from its other edge.
  selection.anchor = currentPos;
  return true;
}

bool GTextViewer::hasSearchString() const
{
  return searchParams != nullptr && !searchParams->searchString.isEmpty();
}

// ---- Commands ----

void GTextViewer::cmdSearch(GAbstractCommand*)
{
  if (searchParams != nullptr && searchParams->userEditSearchParams(*this))
    (void)findNextTextAndSelect();
}

void GTextViewer::cmdSearchNext(GAbstractCommand*)
{
  if (searchParams == nullptr)
    return;
  if (searchParams->searchString.isEmpty())
    cmdSearch();
  else
    (void)findNextTextAndSelect();
}

void GTextViewer::cmdGoto(GAbstractCommand*)
{
  const int n = getUserSelectedLineNumber();
  if (n >= 1 && n <= getLinesCount())
    gotoPos(n - 1, xOfColumn(n - 1, firstVisibleColumn), true);
}

bool GTextViewer::onInitMenu()
{
  const bool hasLines = getLinesCount() > 0;
  setCommandEnableState("cmdEditCopy", isAnySelectedText());
  setCommandEnableState("cmdEditSearch", hasLines);
  setCommandEnableState("cmdEditSearchNext", hasLines && hasSearchString());
  setCommandEnableState("cmdEditGotoLineNum", hasLines);
  setCommandEnableState("cmdEditSelectAll", hasLines);
  return true;
}

// ---- Copy ----

GString& GTextViewer::getSelectedText(GString& out) const
{
  out = "";
  if (!isAnySelectedText())
    return out;
  const Pos& s = selection.selectionStart;
  const Pos& e = selection.selectionEnd;
  // Pieces of a split line have no line end and join up again; every line
  // end becomes CR LF.
  auto add = [&out](GString piece) {
    (void)piece.normalizeTrailingLinefeeds();
    out += piece;
  };
  const GString& first = getIndexedLine(s.line);
  if (first.length() > s.x)
    add(first.substring(s.x, e.line == s.line ? std::min(e.x, first.length()) : first.length()));
  for (int line = s.line + 1; line < e.line; line++)
    add(getIndexedLine(line));
  if (e.line > s.line && e.line < getLinesCount()) {
    const GString& last = getIndexedLine(e.line);
    add(last.substring(0, std::min(e.x, last.length())));
  }
  return out;
}

void GTextViewer::cmdCopy(GAbstractCommand*)
{
  GString text(4096);
  (void)getSelectedText(text);
  if (!text.isEmpty())
    (void)GSystem::CopyTextToClipboard(text);
}
