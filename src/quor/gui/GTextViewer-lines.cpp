// Display lines: the columns of UTF-8 text with tabs, what is drawn for it,
// the splitting of long lines and word wrap, and the conversions between
// byte indexes and display columns.
//
// Contents: character widths - walking a line - makeVirtualLine - splitting
// and wrap - the display options - positions and columns.

#include <cstdint>
#include <cstring>
#include <deque>
#include <iterator>
#include <vector>

#include "os2/utf8.h"
#include "quor/gui/GTextViewer.h"

namespace {

// Both bounds are inclusive. InRanges searches by halving, so a table of these must stay sorted
// with no two entries overlapping; an entry added out of order could make its neighbours
// unfindable.
struct Range {
  char32_t first;
  char32_t last;
};

// East Asian wide and fullwidth characters, and the common emoji blocks.
constexpr Range WideRanges[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},   {0x23F0, 0x23F0},
    {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},   {0x2648, 0x2653},   {0x267F, 0x267F},
    {0x2693, 0x2693},   {0x26A1, 0x26A1},   {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},
    {0x26CE, 0x26CE},   {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},
    {0x26FA, 0x26FA},   {0x26FD, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},   {0x2728, 0x2728},
    {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},   {0x2757, 0x2757},   {0x2795, 0x2797},
    {0x27B0, 0x27B0},   {0x27BF, 0x27BF},   {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},
    {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},
    {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},
    {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x16FE0, 0x16FE4}, {0x17000, 0x18AFF}, {0x1B000, 0x1B16F},
    {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F200, 0x1F251},
    {0x1F300, 0x1F64F}, {0x1F680, 0x1F6FF}, {0x1F7E0, 0x1F7EB}, {0x1F900, 0x1F9FF}, {0x1FA70, 0x1FAFF},
    {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

// Combining marks, zero-width characters and variation selectors: drawn on
// the character before them.
constexpr Range ZeroRanges[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x05BF, 0x05BF},   {0x05C1, 0x05C2}, {0x05C4, 0x05C5},
    {0x05C7, 0x05C7}, {0x0610, 0x061A}, {0x064B, 0x065F}, {0x0670, 0x0670},   {0x06D6, 0x06DC}, {0x06DF, 0x06E4},
    {0x06E7, 0x06E8}, {0x06EA, 0x06ED}, {0x0900, 0x0902}, {0x093A, 0x093A},   {0x093C, 0x093C}, {0x0941, 0x0948},
    {0x094D, 0x094D}, {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E},   {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF},
    {0x200B, 0x200F}, {0x202A, 0x202E}, {0x2060, 0x2064}, {0x20D0, 0x20FF},   {0x302A, 0x302D}, {0x3099, 0x309A},
    {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0xFEFF, 0xFEFF}, {0xE0100, 0xE01EF},
};

// Binary search over the half-open index span [lo, hi). A character below the middle entry drops
// the upper half, one above it drops the lower half and the middle itself, and the search fails
// when the span is empty. N is deduced from the array, so a longer table needs no other change.
template <size_t N>
bool InRanges(const Range (&ranges)[N], char32_t c)
{
  size_t lo = 0;
  size_t hi = N;
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    if (c < ranges[mid].first)
      hi = mid;
    else if (c > ranges[mid].last)
      lo = mid + 1;
    else
      return true;
  }
  return false;
}

}  // namespace

int GTextViewer::CharColumns(char32_t c)
{
  // Both tables begin at or above 0x300, so Latin text skips the two searches. Control characters
  // also count as one column here.
  if (c < 0x300)
    return 1;
  // This has to come before the wide test because the tables overlap: 0x3099 lies in the wide
  // range 0x3041 to 0x33FF but is a combining mark and must take no column.
  if (InRanges(ZeroRanges, c))
    return 0;
  if (InRanges(WideRanges, c))
    return 2;
  return 1;
}

namespace {

// Steps i over the character at s[i] and answers the column after it.
inline int Advance(const char* s, int len, int& i, int column, int tabWidth)
{
  const unsigned char b = static_cast<unsigned char>(s[i]);
  // One-byte characters are handled without decoding. A tab goes to the next multiple of tabWidth,
  // even from a column that is already one: with width 8, column 10 becomes 16 and column 16
  // becomes 24. tabWidth must be at least 1, which the callers ensure, or the remainder would
  // divide by zero.
  if (b < 0x80) {
    i++;
    return b == '\t' ? column + tabWidth - column % tabWidth : column + 1;
  }
  size_t at = static_cast<size_t>(i);
  const char32_t c = os2::utf8::Next(std::string_view(s, static_cast<size_t>(len)), at);
  i = static_cast<int>(at);
  // An invalid sequence takes one column because makeVirtualLine draws a single replacement
  // character for it. The two must agree, or the caret and the selection would drift away from the
  // drawn text.
  return column + (c == os2::utf8::Invalid ? 1 : GTextViewer::CharColumns(c));
}

bool IsLineEnd(char c)
{
  return c == '\n' || c == '\r';
}

// Every byte from the index on is a line end.
bool OnlyLineEnds(const char* s, int from, int len)
{
  for (int i = from; i < len; i++)
    if (!IsLineEnd(s[i]))
      return false;
  return true;
}

// The display column after the first end bytes of the entry.
int ColumnAt(const GString& e, int end, int tabWidth)
{
  int column = 0;
  // Passing end as the length keeps the decoder from looking at bytes past it. The walk starts at
  // column 0, so end counts from the beginning of the entry.
  for (int i = 0; i < end;)
    column = Advance(e.cstring(), end, i, column, tabWidth);
  return column;
}

}  // namespace

// ---- makeVirtualLine ----

const GString& GTextViewer::makeVirtualLine(const GString& line, int startColumn) const
{
  // An empty line comes back as the caller's own object. Any other result refers to
  // virtualLineBuffer, which the next call overwrites, so a caller that needs the text longer has
  // to copy it, as paintLineImpl does.
  if (line.isEmpty())
    return line;
  const int tabWidth = std::max(1, options.tabWidth);
  const char* s = line.cstring();
  const int len = line.length();
  virtualLineBuffer.clear();
  int column = startColumn;
  for (int i = 0; i < len;) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    if (b == '\t') {
      // n runs from 1 to tabWidth. It depends on startColumn, so a piece taken from the middle of
      // a line still puts its tabs on the stops of the whole line: with width 4 and startColumn 6,
      // a leading tab becomes 2 cells.
      const int n = tabWidth - column % tabWidth;
      if (options.showTabs) {
        virtualLineBuffer += options.chrShowTab;
        // The marker takes the first of the n cells, so switching showTabs leaves all later
        // columns where they were.
        virtualLineBuffer.append(' ', n - 1);
      } else {
        virtualLineBuffer.append(' ', n);
      }
      column += n;
      i++;
    } else if (b < 0x80) {
      virtualLineBuffer += b == ' ' && options.showSpaces ? options.chrShowSpace : static_cast<char>(b);
      column++;
      i++;
    } else {
      size_t at = static_cast<size_t>(i);
      const char32_t c = os2::utf8::Next(std::string_view(s, static_cast<size_t>(len)), at);
      if (c == os2::utf8::Invalid) {
        // A byte that starts no character shows as the replacement character.
        virtualLineBuffer.append("\xEF\xBF\xBD", 3);
        column++;
      } else {
        virtualLineBuffer.append(s + i, static_cast<int>(at) - i);
        column += GTextViewer::CharColumns(c);
      }
      i = static_cast<int>(at);
    }
  }
  // The loop above has copied the line end bytes as one column each. They are now replaced by the
  // same number of printable cells, which keeps the width equal to getDisplayLength: for "ab\r\n",
  // k is 2 and the result is "ab", the marker or a space, and one more space.
  if (virtualLineBuffer.endsWithLinefeed()) {
    const int before = virtualLineBuffer.length();
    (void)virtualLineBuffer.stripTrailingLinefeeds();
    const int k = before - virtualLineBuffer.length();
    if (options.showLinefeeds) {
      virtualLineBuffer += options.chrShowLinefeed;
      virtualLineBuffer.append(' ', k - 1);
    } else {
      virtualLineBuffer.append(' ', k);
    }
  }
  return virtualLineBuffer;
}

int GTextViewer::getDisplayLength(const GString& line, int startColumn) const
{
  const int tabWidth = std::max(1, options.tabWidth);
  const char* s = line.cstring();
  const int len = line.length();
  int column = startColumn;
  for (int i = 0; i < len;) {
    // Eight bytes at a time while none is a tab or starts a longer character.
    if (i + 8 <= len) {
      // The copy through memcpy allows the read at any address, where a cast pointer would need
      // alignment.
      uint64_t w;
      std::memcpy(&w, s + i, 8);
      // The exclusive or turns each tab byte into zero and leaves the others nonzero.
      const uint64_t tabs = w ^ 0x0909090909090909ull;
      // Subtracting 1 from each byte and masking with the complement sets a high bit when some
      // byte is zero, that is, a tab. Joining w adds the high bits of bytes from 0x80 up. A result
      // of zero therefore means eight plain one-column bytes. Which byte matched is not needed, so
      // byte order plays no part.
      if (((w | ((tabs - 0x0101010101010101ull) & ~tabs)) & 0x8080808080808080ull) == 0) {
        column += 8;
        i += 8;
        continue;
      }
    }
    const unsigned char b = static_cast<unsigned char>(s[i]);
    // One character is taken here and then the eight-byte test is tried again, so a single tab
    // slows down just the bytes up to and including it.
    if (b >= 0x80 || b == '\t') {
      column = Advance(s, len, i, column, tabWidth);
    } else {
      column++;
      i++;
    }
  }
  return column;
}

// ---- Splitting and wrap ----

bool GTextViewer::isWrapBreakChar(char c) const
{
  // The cast matters where char is signed: bytes from 0x80 up would be negative, pass as 32 or
  // less, and allow a break inside a UTF-8 character. Tabs and line ends count as break characters
  // through this test.
  return static_cast<unsigned char>(c) <= 32 || options.wrapChars.contains(c);
}

// The byte index where an entry of the given bytes is to be cut, or -1. Both
// rules cut only between characters and never leave an empty head or a rest
// of nothing but line ends, so every cut makes progress.
static int FindLongSplit(const char* s, int len, int maxLineLength, int tabWidth)
{
  // A limit of zero or less means lines of any length.
  if (maxLineLength <= 0)
    return -1;
  int column = 0;
  for (int i = 0; i < len;) {
    const int start = i;
    column = Advance(s, len, i, column, tabWidth);
    if (column > maxLineLength) {
      // The cut goes before the character that crossed the limit: "abcdef" with a limit of 4
      // crosses at index 4 and gives "abcd" and "ef". If the very first character is already too
      // wide, it is kept whole and the cut goes after it, since a cut at 0 would make no progress.
      const int split = start > 0 ? start : i;
      return split < len ? split : -1;
    }
  }
  return -1;
}

// Walks until the column reaches limit, remembering the last break character on the way, and cuts
// there or, without one, before the character that reached the limit. With limit 11 and
// maxLineLength 10, "hello world foo" reaches column 11 at the "d"; the remembered space at index
// 5 moves the cut to 6, giving "hello " and "world foo".
int FindWrapSplit(const GTextViewer& v, const char* s, int len, int limit, int maxLineLength, int tabWidth)
{
  int column = 0;
  int breakIndex = -1;
  int breakColumn = 0;
  for (int i = 0; i < len;) {
    const int start = i;
    const char c = s[i];
    column = Advance(s, len, i, column, tabWidth);
    if (v.isWrapBreakChar(c)) {
      // The byte index and the column after the character are kept together, so the run of break
      // characters can be measured below without walking from the start again.
      breakIndex = start;
      breakColumn = column;
    }
    if (column < limit)
      continue;
    int split = start;
    if (breakIndex >= 0) {
      split = breakIndex;
      // A run of break characters stays at the end of the upper piece.
      while (split < len && v.isWrapBreakChar(s[split]) && breakColumn <= maxLineLength) {
        breakColumn = s[split] == '\t' ? breakColumn + tabWidth - breakColumn % tabWidth : breakColumn + 1;
        split++;
      }
    }
    // A cut at 0 is refused, as are a rest of one byte and a rest made of line ends, which would
    // otherwise show as a row of its own. Refusing ends the search, and the entry stays as it is.
    if (split > 0 && split < len - 1 && !OnlyLineEnds(s, split, len))
      return split;
    return -1;
  }
  return -1;
}

bool GTextViewer::splitLine(int index)
{
  // One call makes at most one cut. The rest becomes the entry at index + 1 and may itself still
  // be too long.
  return options.wordWrap ? wrapLine(index) : splitLongLine(index);
}

static bool SplitAt(std::deque<GString>& lines, int index, int split)
{
  // Both finders answer -1 for no cut, which ends here with the container untouched.
  if (split <= 0)
    return false;
  const auto at = lines.begin() + index;
  // The rest is copied out before the entry is shortened, because cutting the tail drops those
  // bytes. The insertion comes last, as it invalidates iterators and references into the deque.
  GString rest(*at, split);
  at->cutTailFrom(split);
  (void)lines.insert(at + 1, std::move(rest));
  return true;
}

bool GTextViewer::splitLongLine(int index)
{
  if (index < 0 || index >= getLinesCount())
    return false;
  // This reference is good until SplitAt inserts. It is used just for computing the split index,
  // which is finished before SplitAt starts.
  const GString& e = lines[index];
  return SplitAt(lines, index,
                 FindLongSplit(e.cstring(), e.length(), options.maxLineLength, std::max(1, options.tabWidth)));
}

static int WrapLimit(int maxLineLength, int visibleColumnCount)
{
  // FindWrapSplit acts when the column reaches the limit, not when it passes it, so the added 1
  // lets a line use all maxLineLength columns. With 100 allowed and 80 visible the result is 80;
  // with 60 allowed it is 61.
  const int limit = maxLineLength > 0 ? std::min(maxLineLength + 1, visibleColumnCount) : visibleColumnCount;
  return std::max(0, limit);
}

bool GTextViewer::wrapLine(int index)
{
  if (index < 0 || index >= getLinesCount())
    return false;
  const GString& e = lines[index];
  return SplitAt(lines, index,
                 FindWrapSplit(*this, e.cstring(), e.length(), WrapLimit(options.maxLineLength, visibleColumnCount),
                               options.maxLineLength, std::max(1, options.tabWidth)));
}

// Cuts the entries from index on into their pieces in one walk each: a
// megabyte without a line end becomes its pieces without copying its rest
// once per piece.
void GTextViewer::splitFrom(int index, bool measure)
{
  const int tabWidth = std::max(1, options.tabWidth);
  const int limit = WrapLimit(options.maxLineLength, visibleColumnCount);
  // The line count is read again in each round, so pieces inserted behind i are visited next and,
  // with measure set, measured as lines of their own.
  for (int i = index; i < getLinesCount(); i++) {
    GString& e = lines[i];
    const char* s = e.cstring();
    const int len = e.length();
    std::vector<int> cuts;
    // No character is wider than a tab: most lines need no walk to know
    // that they fit.
    const bool fits = !options.wordWrap && (options.maxLineLength <= 0 || len <= options.maxLineLength / tabWidth);
    // A line that surely fits skips the search: with maxLineLength 1000 and tabs of 8, that is any
    // line of up to 125 bytes while wrap is off. Each search starts at column 0 from the last cut,
    // so tabs are measured as they will stand in the piece.
    for (int start = 0; !fits;) {
      const int k = options.wordWrap
                        ? FindWrapSplit(*this, s + start, len - start, limit, options.maxLineLength, tabWidth)
                        : FindLongSplit(s + start, len - start, options.maxLineLength, tabWidth);
      if (k <= 0)
        break;
      // k counts from start, while cuts holds indexes into the whole entry.
      start += k;
      cuts.push_back(start);
    }
    if (!cuts.empty()) {
      std::vector<GString> pieces;
      pieces.reserve(cuts.size());
      for (size_t c = 0; c < cuts.size(); c++) {
        // Each piece runs to the next cut, the last one to the end. With cuts 4 and 8 in 10 bytes,
        // the pieces are [4, 8) and [8, 10), and the entry keeps [0, 4).
        const int from = cuts[c];
        const int to = c + 1 < cuts.size() ? cuts[c + 1] : len;
        pieces.emplace_back(e, from, to - from);
      }
      // The head is shortened after the pieces have been copied from it. The insertion that
      // follows moves all pieces in at once and invalidates e, so the measuring below goes by
      // index.
      e.cutTailFrom(cuts[0]);
      (void)lines.insert(lines.begin() + i + 1, std::make_move_iterator(pieces.begin()),
                         std::make_move_iterator(pieces.end()));
    }
    if (measure)
      updateLongestLine(i);
  }
}

void GTextViewer::updateLongestLine(int index)
{
  if (index < 0 || index >= getLinesCount())
    return;
  // The maximum can just grow here. Whoever rebuilds the lines has to reset it first, as
  // setWordWrapImpl does.
  const int length = getDisplayLength(lines[index]);
  if (length > longestLineLength)
    longestLineLength = length;
}

void GTextViewer::setWordWrap(bool wrap)
{
  if (wrap != options.wordWrap)
    setWordWrapImpl(wrap, false);
}

// Joins wrapped pieces back into whole lines if wrap was on, then splits everything by the new
// setting. With temporary set, it skips measuring, scroll bars and repainting; onSize uses that
// for the first half of its unwrap and wrap pair, whose second call does this work.
void GTextViewer::setWordWrapImpl(bool wrap, bool temporary)
{
  navigateTop(false);
  // Rebuilt into a fresh container: inserting pieces into the middle of a
  // long text one by one would move its tail once per piece.
  std::deque<GString> old;
  old.swap(lines);
  // The option still holds the old state here. An entry without a line end was cut by wrapping, so
  // the following ones are appended until a line end appears: "hello " and "world\n" become one
  // entry again.
  if (options.wordWrap) {
    size_t kept = 0;
    for (size_t i = 0; i < old.size(); i++) {
      GString entry = std::move(old[i]);
      while (!entry.endsWithLinefeed() && i + 1 < old.size())
        entry += old[++i];
      // kept is never ahead of i, so joined entries go into slots that have already been read.
      old[kept++] = std::move(entry);
    }
    old.resize(kept);
  }
  longestLineLength = 0;
  // splitFrom reads this option, so it has to change after the joining and before the splitting.
  options.wordWrap = wrap;
  while (!old.empty()) {
    // The entry goes in last, so splitFrom handles just this one and its pieces, and inserts at
    // the end of the deque where it is cheap. Removing it from old at once avoids holding the text
    // twice.
    const int at = getLinesCount();
    lines.push_back(std::move(old.front()));
    old.pop_front();
    splitFrom(at, !temporary);
  }
  // Selection positions are line numbers and byte indexes of the old layout and would point at
  // other text now.
  stopSelectionMode();
  unselectAll();
  if (!temporary) {
    updateScrollBarPosAndRange();
    invalidateAll(false);
  }
}

// ---- The display options ----

template <class T>
static bool Change(T& field, T value)
{
  // The answer tells the setters below whether a repaint is needed, so setting the same value
  // again costs nothing.
  if (field == value)
    return false;
  field = value;
  return true;
}

// A repaint is enough for this and the other marker options: makeVirtualLine gives a marker the
// cell that a space or the character would take, so widths, splits and the longest line stay
// valid.
void GTextViewer::setShowTabs(bool flag)
{
  if (Change(options.showTabs, flag))
    invalidateAll(false);
}

void GTextViewer::setShowSpaces(bool flag)
{
  if (Change(options.showSpaces, flag))
    invalidateAll(false);
}

void GTextViewer::setShowLinefeeds(bool flag)
{
  if (Change(options.showLinefeeds, flag))
    invalidateAll(false);
}

void GTextViewer::setChrShowTab(char c)
{
  if (Change(options.chrShowTab, c))
    invalidateAll(false);
}

void GTextViewer::setChrShowSpace(char c)
{
  if (Change(options.chrShowSpace, c))
    invalidateAll(false);
}

void GTextViewer::setChrShowLinefeed(char c)
{
  if (Change(options.chrShowLinefeed, c))
    invalidateAll(false);
}

// ---- Positions and columns ----

static int LengthWithoutLineEnds(const GString& e)
{
  int len = e.length();
  // Takes off the whole trailing run, so "\r\n" counts as one line end.
  while (len > 0 && IsLineEnd(e.charAt(len - 1)))
    len--;
  return len;
}

GTextViewer::Pos GTextViewer::toDisplayPos(const Pos& pos) const
{
  const GString& e = getIndexedLine(pos.line);
  // With wantedEnd set, the caret belongs behind the last visible character, so the line end bytes
  // are left out. An x past the end is clamped here, whereas columnOf goes on counting.
  const int len = wantedEnd ? LengthWithoutLineEnds(e) : e.length();
  Pos p;
  p.set(ColumnAt(e, std::min(pos.x, len), std::max(1, options.tabWidth)), pos.line);
  return p;
}

GTextViewer::Pos GTextViewer::toCharPos(const Pos& pos) const
{
  const GString& e = getIndexedLine(pos.line);
  const int len = e.length();
  const int tabWidth = std::max(1, options.tabWidth);
  int column = 0;
  int i = 0;
  // Stops at the first character boundary at or after the wanted column, so a column inside a tab
  // or a wide character gives the index behind it: in "\tab" with tabs of 8, column 3 gives index
  // 1. A column past the end gives the entry's length.
  while (column < pos.x && i < len)
    column = Advance(e.cstring(), len, i, column, tabWidth);
  Pos p;
  p.set(i, pos.line);
  return p;
}

int GTextViewer::charCountAt(int line, int x) const
{
  const GString& e = getIndexedLine(line);
  const std::string_view s(e.cstring(), static_cast<size_t>(e.length()));
  const int end = std::min(x, e.length());
  int n = 0;
  for (size_t i = 0; i < static_cast<size_t>(end); i += os2::utf8::Length(s, i))
    n++;
  // Positions past the end count as one character each: with 5 one-byte characters, x = 8 gives 8.
  return n + std::max(0, x - e.length());
}

int GTextViewer::indexOfChar(int line, int chars, bool withoutLineEnds) const
{
  const GString& e = getIndexedLine(line);
  const int len = withoutLineEnds ? LengthWithoutLineEnds(e) : e.length();
  const std::string_view s(e.cstring(), static_cast<size_t>(len));
  size_t i = 0;
  // Stops at the end of the text, so a count that is too large gives its length, unlike
  // charCountAt, which goes on past the end.
  for (int n = 0; n < chars && i < s.size(); n++)
    i += os2::utf8::Length(s, i);
  return static_cast<int>(i);
}

int GTextViewer::columnOf(int line, int x) const
{
  const GString& e = getIndexedLine(line);
  const int end = std::min(std::max(0, x), e.length());
  // Past the end, each position is one column: "\tab" with tabs of 8 ends at column 10, so x = 5
  // gives 12.
  return ColumnAt(e, end, std::max(1, options.tabWidth)) + std::max(0, x - e.length());
}

int GTextViewer::xOfColumn(int line, int column) const
{
  const GString& e = getIndexedLine(line);
  const int endColumn = getDisplayLength(e);
  // The reverse of columnOf past the end: for the same "\tab", column 12 gives 3 + 12 - 10 = 5.
  if (column > endColumn)
    return e.length() + column - endColumn;
  Pos p;
  p.set(column, line);
  return toCharPos(p).x;
}

int GTextViewer::snapToChar(int line, int x) const
{
  const GString& e = getIndexedLine(line);
  if (x <= 0 || x >= e.length())
    return x;
  const std::string_view s(e.cstring(), static_cast<size_t>(e.length()));
  size_t i = 0;
  // Walks from the start, as character starts are known from there, and keeps the last one not
  // behind x. An x on the second byte of a two-byte character moves back to its first.
  for (size_t next = 0; next <= static_cast<size_t>(x); next += os2::utf8::Length(s, next))
    i = next;
  return static_cast<int>(i);
}

int GTextViewer::nextCharIndex(int line, int x) const
{
  const GString& e = getIndexedLine(line);
  // Outside the text there are no characters to measure, so positions advance by one. The index
  // equal to the length counts as outside.
  if (x < 0 || x >= e.length())
    return x + 1;
  const std::string_view s(e.cstring(), static_cast<size_t>(e.length()));
  return static_cast<int>(static_cast<size_t>(x) + os2::utf8::Length(s, static_cast<size_t>(x)));
}

int GTextViewer::prevCharIndex(int line, int x) const
{
  const GString& e = getIndexedLine(line);
  // Here the length itself still counts as inside, because the character before it is in the text.
  // At 0 the result is -1, which the caller has to handle.
  if (x <= 0 || x > e.length())
    return x - 1;
  const std::string_view s(e.cstring(), static_cast<size_t>(e.length()));
  return static_cast<int>(os2::utf8::Previous(s, static_cast<size_t>(x)));
}
