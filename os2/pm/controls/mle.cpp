// The multi-line entry field (WC_MLE).
//
// The text is kept as code points with LF line ends. The messages speak of
// byte offsets into its UTF-8 form, as the entry field does, and every one of
// them falls between whole characters: an offset inside a character means
// the start of that character. The text limit counts characters. Display
// lines are hard lines, broken again at the width when the control wraps
// words.
//
// Index:
//   1. Geometry and display lines
//   2. Scrolling, the cursor and its reveal
//   3. Edits, selection and the clipboard
//   4. Keys
//   5. Painting
//   6. Messages
//
// The text model is in mle-text.cpp.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../pm.h"
#include "control.h"
#include "mle.h"
#include "mle-text.h"
#include "os2/utf8.h"

namespace os2::pm {

namespace mle {

using controls::ControlWindowData;
using controls::passToOwner;

// Gap in pels kept between the border and the text on each side. Next to a scroll bar textRect
// gives it back, so the text runs right up to the bar.
constexpr LONG Margin = 2;

// --- 1. Geometry and display lines ---------------------------------------------------

Mle* mleOf(HWND hwnd)
{
  return controls::stateOf<Mle>(hwnd);
}

// The area text is drawn in, in window coordinates with y growing upwards. Each edge is clamped
// against its opposite, so a window smaller than its insets gives an empty rectangle and not an
// inverted one.
RECTL textRect(const Mle& m)
{
  RECTL r{0, 0, 0, 0};
  (void)WinQueryWindowRect(m.hwnd, &r);
  LONG inset = (m.border ? 1 : 0) + Margin;
  r.xLeft += inset;
  r.yBottom += inset;
  r.xRight = std::max(r.xLeft, r.xRight - inset);
  r.yTop = std::max(r.yBottom, r.yTop - inset);
  // Must agree with placeBars. With a border, a width of 200 and a bar of 16, the inset right edge
  // is 197, and 197 - 16 + 2 = 183 is exactly where the bar begins (200 - 1 - 16).
  if (m.vbar != NULLHANDLE)
    r.xRight = std::max(r.xLeft, r.xRight - WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL) + Margin);
  if (m.hbar != NULLHANDLE)
    r.yBottom = std::min(r.yTop, r.yBottom + WinQuerySysValue(HWND_DESKTOP, SV_CYHSCROLL) - Margin);
  return r;
}

// The scroll bars lie inside the border, along the right and bottom edges.
void placeBars(const Mle& m)
{
  RECTL r{0, 0, 0, 0};
  (void)WinQueryWindowRect(m.hwnd, &r);
  LONG b = m.border ? 1 : 0;
  LONG cxv = m.vbar != NULLHANDLE ? WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL) : 0;
  LONG cyh = m.hbar != NULLHANDLE ? WinQuerySysValue(HWND_DESKTOP, SV_CYHSCROLL) : 0;
  // When both bars exist, the vertical one starts above the horizontal one and the horizontal one
  // stops short of the vertical one, which leaves the corner free. The max keeps the sizes from
  // going negative in a tiny window.
  if (m.vbar != NULLHANDLE)
    (void)WinSetWindowPos(m.vbar, NULLHANDLE, r.xRight - b - cxv, r.yBottom + b + cyh, cxv,
                          std::max<LONG>(0, r.yTop - r.yBottom - 2 * b - cyh), SWP_MOVE | SWP_SIZE);
  if (m.hbar != NULLHANDLE)
    (void)WinSetWindowPos(m.hbar, NULLHANDLE, r.xLeft + b, r.yBottom + b,
                          std::max<LONG>(0, r.xRight - r.xLeft - 2 * b - cxv), cyh, SWP_MOVE | SWP_SIZE);
}

// Widths of texts in the control's font.
class Measure
{
public:
  // Holds one presentation space for the object's lifetime, so a function that measures many texts
  // makes one Measure and reuses it.
  explicit Measure(HWND hwnd) : hps(WinGetPS(hwnd)) {}
  ~Measure()
  {
    if (hps != NULLHANDLE)
      (void)WinReleasePS(hps);
  }
  // A copy would release the same presentation space twice.
  Measure(const Measure&) = delete;
  Measure& operator=(const Measure&) = delete;
  // Width of [from, to), or 0 for an empty range or a failed query. The concatenation point is
  // where the next character would start, so trailing spaces count. Tabs are measured as single
  // spaces because paint draws them that way; the two must stay alike or the cursor drifts from
  // the text.
  LONG width(const std::u32string& s, size_t from, size_t to)
  {
    if (hps == NULLHANDLE || to <= from)
      return 0;
    std::string t = toUtf8(s, from, to);
    for (char& c : t)
      if (c == '\t')
        c = ' ';
    POINTL box[TXTBOX_COUNT];
    if (!GpiQueryTextBox(hps, LONG(t.size()), t.c_str(), TXTBOX_COUNT, box))
      return 0;
    return box[TXTBOX_CONCAT].x;
  }
  // If the font cannot be queried, the heights already in the record stay. A line height below 1
  // is ruled out because visibleLines and offsetAtPoint divide by it.
  void metrics(Mle& m)
  {
    FONTMETRICS fm;
    if (hps != NULLHANDLE && GpiQueryFontMetrics(hps, sizeof fm, &fm)) {
      m.lineHeight = std::max<LONG>(1, fm.lMaxBaselineExt);
      m.ascent = fm.lMaxAscender;
    }
  }

private:
  HPS hps;
};

size_t lineEnd(const Mle& m, size_t line)
{
  size_t end = line + 1 < m.lines.size() ? m.lines[line + 1] : m.text.size();
  // A hard line's end is before its LF; a wrapped line's keeps its spaces.
  if (end > m.lines[line] && m.text[end - 1] == U'\n')
    end--;
  return end;
}

size_t lineOf(const Mle& m, size_t offset)
{
  auto it = std::upper_bound(m.lines.begin(), m.lines.end(), offset);
  return size_t(it - m.lines.begin()) - 1;
}

// Rebuilds the line starts, the font metrics and the widest width from the whole text. It has to
// run after a change to the text, the wrap mode, the font or the window size, before anything
// looks up a line. It leaves firstLine and xOffset as they are.
void layout(Mle& m)
{
  Measure meas(m.hwnd);
  meas.metrics(m);
  // Even an empty text has one line, which lineOf and lastFirstLine depend on.
  m.lines.assign(1, 0);
  RECTL r = textRect(m);
  LONG avail = r.xRight - r.xLeft;
  size_t start = 0;
  // The bound includes the text's size so that a text ending in LF gets an empty last line: "ab\n"
  // yields the starts 0 and 3.
  while (start <= m.text.size()) {
    size_t hardEnd = m.text.find(U'\n', start);
    if (hardEnd == std::u32string::npos)
      hardEnd = m.text.size();
    size_t from = start;
    // Runs only while the rest of the hard line is too wide. The search below starts at one
    // character, so a line always advances, even when a single character is wider than the window.
    while (m.wrap && avail > 0 && from < hardEnd && meas.width(m.text, from, hardEnd) > avail) {
      // The longest prefix that fits, then back to the last space in it.
      size_t lo = from + 1, hi = hardEnd;
      while (lo < hi) {
        // Rounding up is needed because lo moves to mid itself: with hi = lo + 1, rounding down
        // would pick lo again and never finish.
        size_t mid = (lo + hi + 1) / 2;
        if (meas.width(m.text, from, mid) <= avail)
          lo = mid;
        else
          hi = mid - 1;
      }
      // With no space in the prefix the word itself is broken here. For "aaa bbb" with room for
      // five characters, lo is 5 and the space at index 3 moves the cut to 4.
      size_t cut = lo;
      for (size_t i = lo; i > from; i--)
        if (m.text[i - 1] == U' ') {
          cut = i;
          break;
        }
      // Further spaces stay on the line they follow, even past the width, so the next line does
      // not start with one. With room for three characters of "aaa bbb", the cut moves from 3 to
      // 4.
      while (cut < hardEnd && m.text[cut] == U' ')
        cut++;
      // Only spaces were left over, so they need no line of their own.
      if (cut >= hardEnd)
        break;
      m.lines.push_back(cut);
      from = cut;
    }
    if (hardEnd >= m.text.size())
      break;
    start = hardEnd + 1;
    m.lines.push_back(start);
  }
  // Measuring every line is costly, so it is done only when a horizontal bar needs the result;
  // otherwise widest stays 0.
  m.widest = 0;
  if (m.hbar != NULLHANDLE && !m.wrap)
    for (size_t i = 0; i < m.lines.size(); i++) {
      // Without wrapping, each following line starts just after an LF, so one less leaves that LF
      // out.
      size_t end = i + 1 < m.lines.size() ? m.lines[i + 1] - 1 : m.text.size();
      m.widest = std::max(m.widest, meas.width(m.text, m.lines[i], end));
    }
}

// --- 2. Scrolling, the cursor and its reveal -----------------------------------------

LONG visibleLines(const Mle& m)
{
  // Counts whole lines only, and at least one so that paging and revealing still move: a height of
  // 100 with lines of 16 gives 6.
  RECTL r = textRect(m);
  return std::max<LONG>(1, (r.yTop - r.yBottom) / m.lineHeight);
}

// The largest firstLine allowed. With 20 lines and 6 visible, a limited scroll stops at 14 so the
// last page stays full; otherwise the last line, 19, may come to the top.
size_t lastFirstLine(const Mle& m)
{
  if (m.limitVScroll)
    return m.lines.size() > size_t(visibleLines(m)) ? m.lines.size() - size_t(visibleLines(m)) : 0;
  return m.lines.size() - 1;
}

// The extra pel leaves room for the cursor after the widest line: a widest line of 300 in a width
// of 200 gives 101.
LONG lastXOffset(const Mle& m)
{
  RECTL r = textRect(m);
  return std::max<LONG>(0, m.widest - (r.xRight - r.xLeft) + 1);
}

// Brings the scroll position back into range after the lines or the size change. Horizontally it
// only stops negative offsets: one beyond lastXOffset is kept, because reveal scrolls past the
// cursor by a third of the width.
void clampScroll(Mle& m)
{
  m.firstLine = std::min(m.firstLine, lastFirstLine(m));
  if (m.wrap)
    m.xOffset = 0;
  else if (m.hbar != NULLHANDLE)
    m.xOffset = std::clamp<LONG>(m.xOffset, 0, std::max(m.xOffset, lastXOffset(m)));
}

// The bar messages carry 16-bit values, hence the caps at 32767. The line lookups must be current,
// so this comes after layout and the scroll clamping.
void updateBars(const Mle& m)
{
  if (m.vbar != NULLHANDLE) {
    LONG last = LONG(lastFirstLine(m));
    (void)WinSendMsg(m.vbar, SBM_SETSCROLLBAR, MPFROMSHORT(USHORT(std::min<size_t>(m.firstLine, 32767))),
                     MPFROM2SHORT(0, USHORT(std::min<LONG>(last, 32767))));
    (void)WinSendMsg(
        m.vbar, SBM_SETTHUMBSIZE,
        MPFROM2SHORT(USHORT(std::min<LONG>(visibleLines(m), 32767)), USHORT(std::min<size_t>(m.lines.size(), 32767))),
        0);
  }
  if (m.hbar != NULLHANDLE) {
    RECTL r = textRect(m);
    // xOffset may lie beyond lastXOffset after reveal, so the range is stretched to hold it.
    LONG last = std::max(lastXOffset(m), m.xOffset);
    (void)WinSendMsg(m.hbar, SBM_SETSCROLLBAR, MPFROMSHORT(USHORT(std::min<LONG>(m.xOffset, 32767))),
                     MPFROM2SHORT(0, USHORT(std::min<LONG>(last, 32767))));
    (void)WinSendMsg(m.hbar, SBM_SETTHUMBSIZE,
                     MPFROM2SHORT(USHORT(std::min<LONG>(r.xRight - r.xLeft, 32767)),
                                  USHORT(std::min<LONG>(std::max(m.widest, r.xRight - r.xLeft), 32767))),
                     0);
  }
}

// Distance from the start of the display line, before horizontal scrolling; callers subtract
// xOffset themselves.
LONG caretX(Mle& m, size_t offset)
{
  Measure meas(m.hwnd);
  size_t line = lineOf(m, offset);
  return meas.width(m.text, m.lines[line], offset);
}

// Does nothing without the focus, since the cursor is created when the focus comes and destroyed
// when it goes.
void placeCursor(Mle& m)
{
  if (!m.focused)
    return;
  RECTL r = textRect(m);
  size_t line = lineOf(m, m.cursor);
  LONG x = r.xLeft + caretX(m, m.cursor) - m.xOffset;
  LONG y = r.yTop - LONG(line - std::min(line, m.firstLine) + 1) * m.lineHeight;
  bool shown = line >= m.firstLine && line < m.firstLine + size_t(visibleLines(m));
  (void)WinCreateCursor(m.hwnd, x, y, m.overwrite ? std::max<LONG>(2, m.lineHeight / 2) : 0, m.lineHeight,
                        CURSOR_SOLID | CURSOR_FLASH, &r);
  (void)WinShowCursor(m.hwnd, shown);
}

// Scrolls so that the cursor shows.
void reveal(Mle& m)
{
  size_t line = lineOf(m, m.cursor);
  size_t rows = size_t(visibleLines(m));
  if (line < m.firstLine)
    m.firstLine = line;
  else if (line >= m.firstLine + rows)
    m.firstLine = line - rows + 1;
  if (!m.wrap) {
    RECTL r = textRect(m);
    LONG width = r.xRight - r.xLeft;
    LONG x = caretX(m, m.cursor);
    // Horizontally it jumps by an extra third of the width, so that typing at the edge does not
    // scroll at every character. With width 300, offset 0 and the cursor at 400, the new offset is
    // 200 and the cursor shows at 200.
    if (x < m.xOffset)
      m.xOffset = std::max<LONG>(0, x - width / 3);
    else if (x >= m.xOffset + width)
      m.xOffset = x - width + width / 3;
  }
  clampScroll(m);
}

void refresh(Mle& m)
{
  (void)WinInvalidateRect(m.hwnd, nullptr, FALSE);
  updateBars(m);
  placeCursor(m);
}

// WM_VSCROLL and WM_HSCROLL from the control's own bars.
void scrollBy(Mle& m, bool vertical, USHORT cmd, SHORT pos)
{
  if (vertical) {
    // A page is one line less than the view, so one line stays in sight as context.
    LONG first = LONG(m.firstLine), page = std::max<LONG>(1, visibleLines(m) - 1);
    switch (cmd) {
    case SB_LINEUP:
      first--;
      break;
    case SB_LINEDOWN:
      first++;
      break;
    case SB_PAGEUP:
      first -= page;
      break;
    case SB_PAGEDOWN:
      first += page;
      break;
    // The position is meaningful for the slider commands alone; the others work from the current
    // firstLine.
    case SB_SLIDERTRACK:
    case SB_SLIDERPOSITION:
      first = pos;
      break;
    default:
      return;
    }
    // Negative values are cut off before the unsigned cast, which would turn them into huge ones.
    // The upper bound is left to clampScroll.
    m.firstLine = size_t(std::max<LONG>(0, first));
  } else {
    RECTL r = textRect(m);
    LONG x = m.xOffset, step = std::max<LONG>(1, m.lineHeight / 2), page = std::max<LONG>(1, r.xRight - r.xLeft - step);
    switch (cmd) {
    case SB_LINEUP:
      x -= step;
      break;
    case SB_LINEDOWN:
      x += step;
      break;
    case SB_PAGEUP:
      x -= page;
      break;
    case SB_PAGEDOWN:
      x += page;
      break;
    case SB_SLIDERTRACK:
    case SB_SLIDERPOSITION:
      x = pos;
      break;
    default:
      return;
    }
    // Scrolling by the bar stops at the widest line. This needs its own clamp because clampScroll
    // sets no upper bound.
    m.xOffset = std::clamp<LONG>(x, 0, lastXOffset(m));
  }
  clampScroll(m);
  refresh(m);
}

// --- 3. Edits, selection and the clipboard -------------------------------------------

void notify(const Mle& m, USHORT code, MPARAM mp2)
{
  (void)controls::notify(m.hwnd, code, mp2);
}

// The window text follows the control's, so that WinQueryWindowText answers it.
void syncWindowText(const Mle& m)
{
  // Goes straight to the default procedure. Setting the text through the window's own
  // WM_SETWINDOWPARAMS would come back into replace, which calls this function.
  std::string t = toUtf8(m.text, 0, m.text.size());
  WNDPARAMS p{};
  p.fsStatus = WPM_TEXT;
  p.pszText = t.data();
  (void)WinDefWindowProc(m.hwnd, WM_SETWINDOWPARAMS, MPFROMP(&p), 0);
}

// Replaces [from, to) with the text; one edit, one MLN_CHANGE. A text that
// would pass the limit is refused whole, after MLN_OVERFLOW.
bool replace(Mle& m, size_t from, size_t to, const std::u32string& with)
{
  // The range is clamped here, so callers may pass cursor + 1 at the end of the text: the range
  // then becomes empty and the edit succeeds with no notification. The read-only flag is not
  // looked at; callers that honour it test it first.
  from = std::min(from, m.text.size());
  to = std::clamp(to, from, m.text.size());
  if (from == to && with.empty())
    return true;
  // Only an edit that makes the text longer can be refused. At limit 10 with 10 characters,
  // replacing 2 by 3 fails, while replacing 2 by 2 passes even if a lowered limit is already
  // exceeded.
  if (m.limit >= 0 && with.size() > to - from && m.text.size() - (to - from) + with.size() > size_t(m.limit)) {
    notify(m, MLN_OVERFLOW, MPFROMHWND(m.hwnd));
    return false;
  }
  // The undo state is a full copy of the text with its selection, one level deep. It is taken
  // after the limit test, so a refused edit leaves the earlier undo intact.
  m.undoable = true;
  m.undoText = m.text;
  m.undoAnchor = m.anchor;
  m.undoCursor = m.cursor;
  m.text.replace(from, to - from, with);
  m.anchor = m.cursor = from + with.size();
  m.changed = true;
  m.goalX = -1;
  // The order counts: reveal needs the new line starts, and the window text is updated before
  // MLN_CHANGE so that an owner who queries it in the handler reads the new text.
  layout(m);
  reveal(m);
  syncWindowText(m);
  refresh(m);
  notify(m, MLN_CHANGE, MPFROMHWND(m.hwnd));
  return true;
}

// Moves the selection without touching the text or goalX, so vertical movement can keep its column
// and other callers reset it themselves.
void select(Mle& m, size_t anchor, size_t cursor)
{
  m.anchor = std::min(anchor, m.text.size());
  m.cursor = std::min(cursor, m.text.size());
  reveal(m);
  refresh(m);
}

// The offset on the line nearest to the column x (pels from the line start).
size_t offsetAtX(Mle& m, size_t line, LONG x)
{
  Measure meas(m.hwnd);
  size_t from = m.lines[line], end = lineEnd(m, line);
  // Widths grow with the prefix: the first boundary at or past x, or the
  // one before it, whichever is nearer.
  size_t lo = from, hi = end;
  // Finds the first boundary whose width reaches x, or the line's end if none does.
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    if (meas.width(m.text, from, mid) < x)
      lo = mid + 1;
    else
      hi = mid;
  }
  // A tie goes to the left: with characters 8 wide and x = 12, boundaries 1 and 2 are both 4 away
  // and 1 is taken.
  size_t best = lo;
  if (lo > from && std::abs(meas.width(m.text, from, lo - 1) - x) <= std::abs(meas.width(m.text, from, lo) - x))
    best = lo - 1;
  // A wrapped line's last space belongs to it, but the cursor stays before
  // the next line's first character.
  if (best == end && end < m.text.size() && end == (line + 1 < m.lines.size() ? m.lines[line + 1] : 0) && end > from)
    best = end - 1;
  return best;
}

size_t offsetAtPoint(Mle& m, LONG x, LONG y)
{
  RECTL r = textRect(m);
  // The top edge is exclusive, so with yTop 100 and lines of 16, y = 99 to 84 is row 0 and 83 is
  // row 1. A point below the window gives a row past the view, which lets a drag downwards scroll
  // through select.
  LONG row = y >= r.yTop ? 0 : (r.yTop - 1 - y) / m.lineHeight;
  size_t line = std::min(m.firstLine + size_t(std::max<LONG>(0, row)), m.lines.size() - 1);
  return offsetAtX(m, line, x - r.xLeft + m.xOffset);
}

// Returns true only if the data reached the clipboard. Cutting relies on that: it deletes the
// selection only after a true result.
bool copySelection(Mle& m)
{
  if (m.anchor == m.cursor)
    return false;
  std::string t = toUtf8(m.text, selMin(m), selMax(m));
  HAB hab = WinQueryAnchorBlock(m.hwnd);
  if (!WinOpenClipbrd(hab))
    return false;
  (void)WinEmptyClipbrd(hab);
  BOOL ok = WinSetClipbrdData(hab, uintptr_t(t.c_str()), CF_TEXT, CFI_POINTER);
  (void)WinCloseClipbrd(hab);
  return ok != FALSE;
}

bool paste(Mle& m)
{
  if (m.readOnly)
    return false;
  HAB hab = WinQueryAnchorBlock(m.hwnd);
  if (!WinOpenClipbrd(hab))
    return false;
  std::u32string t;
  // Tells a clipboard without text, which changes nothing, from an empty text, which still deletes
  // the selection.
  bool any = false;
  if (const char* p = reinterpret_cast<const char*>(WinQueryClipbrdData(hab, CF_TEXT))) {
    // Converted while the clipboard is open, since the data pointer may not be used after it is
    // closed.
    t = fromUtf8(p);
    any = true;
  }
  (void)WinCloseClipbrd(hab);
  return any && replace(m, selMin(m), selMax(m), t);
}

// --- 4. Keys -------------------------------------------------------------------------

bool handleKey(Mle& m, MPARAM mp1, MPARAM mp2)
{
  // True means the key is used up; false makes mleProc pass it to the owner.
  ULONG flags = SHORT1FROMMP(mp1);
  if ((flags & KC_KEYUP) != 0)
    return false;
  bool shift = (flags & KC_SHIFT) != 0, ctrl = (flags & KC_CTRL) != 0;
  if ((flags & KC_VIRTUALKEY) != 0) {
    USHORT vk = SHORT2FROMMP(mp2);
    size_t line = lineOf(m, m.cursor);
    // Shift keeps the anchor and so extends the selection; without it the anchor follows the
    // cursor. The goal column is dropped except for vertical moves.
    auto move = [&](size_t to, bool keepGoal = false) {
      if (!keepGoal)
        m.goalX = -1;
      select(m, shift ? m.anchor : to, to);
      return true;
    };
    // The column is measured at the first vertical move and kept for the next ones, so passing
    // through a short line does not lose it.
    auto vertical = [&](LONG delta) {
      if (m.goalX < 0)
        m.goalX = caretX(m, m.cursor);
      LONG target = std::clamp<LONG>(LONG(line) + delta, 0, LONG(m.lines.size()) - 1);
      return move(offsetAtX(m, size_t(target), m.goalX), true);
    };
    switch (vk) {
    case VK_LEFT:
      // With a selection, a plain arrow only collapses it to that side and does not step further.
      if (!shift && m.anchor != m.cursor)
        return move(selMin(m));
      return move(ctrl ? wordLeft(m, m.cursor) : (m.cursor > 0 ? m.cursor - 1 : 0));
    case VK_RIGHT:
      if (!shift && m.anchor != m.cursor)
        return move(selMax(m));
      return move(ctrl ? wordRight(m, m.cursor) : std::min(m.cursor + 1, m.text.size()));
    case VK_UP:
      return vertical(-1);
    case VK_DOWN:
      return vertical(1);
    case VK_PAGEUP:
      return vertical(-visibleLines(m));
    case VK_PAGEDOWN:
      return vertical(visibleLines(m));
    case VK_HOME:
      return move(ctrl ? 0 : m.lines[line]);
    case VK_END:
      return move(ctrl ? m.text.size() : lineEnd(m, line));
    case VK_INSERT:
      // The result is dropped on purpose of the comma: the key counts as used even if nothing
      // could be pasted.
      if (shift)
        return paste(m), true;
      if (ctrl)
        return copySelection(m), true;
      m.overwrite = !m.overwrite;
      placeCursor(m);
      return true;
    case VK_DELETE:
      // Shift+Delete cuts. In a read-only field it still copies but leaves the text.
      if (shift) {
        if (copySelection(m) && !m.readOnly)
          (void)replace(m, selMin(m), selMax(m), U"");
        return true;
      }
      if (m.readOnly)
        return true;
      if (m.anchor != m.cursor)
        (void)replace(m, selMin(m), selMax(m), U"");
      else
        (void)replace(m, m.cursor, m.cursor + 1, U"");
      return true;
    case VK_BACKSPACE:
      if (m.readOnly)
        return true;
      if (m.anchor != m.cursor)
        (void)replace(m, selMin(m), selMax(m), U"");
      else if (m.cursor > 0)
        (void)replace(m, m.cursor - 1, m.cursor, U"");
      return true;
    case VK_NEWLINE:
    case VK_ENTER:
      // In a read-only field Enter goes on to the owner, unlike Delete and Backspace, which are
      // swallowed.
      if (m.readOnly)
        return false;
      (void)replace(m, selMin(m), selMax(m), U"\n");
      return true;
    case VK_TAB:
      if (m.ignoreTab || m.readOnly || ctrl)
        return false;
      (void)replace(m, selMin(m), selMax(m), U"\t");
      return true;
    case VK_BACKTAB:
      return false;
    default:
      // Other virtual keys may carry a character as well, so they go on to the test below.
      break;
    }
  }
  if ((flags & KC_CHAR) != 0 && !ctrl && (flags & KC_ALT) == 0) {
    char32_t c = SHORT1FROMMP(mp2);
    // A read-only field swallows printable characters, while control codes go to the owner in
    // either mode.
    if (c < 0x20 || m.readOnly)
      return c >= 0x20;
    // Overwriting takes in the character after the cursor, but not an LF, which would join two
    // lines, and not when a selection is being replaced.
    size_t to = selMax(m);
    if (m.overwrite && m.anchor == m.cursor && m.cursor < m.text.size() && m.text[m.cursor] != U'\n')
      to = m.cursor + 1;
    (void)replace(m, selMin(m), to, std::u32string(1, c));
    return true;
  }
  return false;
}

// --- 5. Painting ---------------------------------------------------------------------

void paint(Mle& m)
{
  RECTL upd;
  HPS hps = controls::beginPaint(m.hwnd, upd);
  if (hps == NULLHANDLE)
    return;
  auto color = [&](ULONG pp, LONG sys) { return controls::colorOf(m.hwnd, pp, sys); };
  bool enabled = WinIsWindowEnabled(m.hwnd);
  LONG back = color(PP_BACKGROUNDCOLOR, SYSCLR_ENTRYFIELD);
  LONG fore = enabled ? color(PP_FOREGROUNDCOLOR, SYSCLR_WINDOWTEXT)
                      : WinQuerySysColor(HWND_DESKTOP, SYSCLR_MENUDISABLEDTEXT, 0);
  LONG hiBack = color(PP_HILITEBACKGROUNDCOLOR, SYSCLR_HILITEBACKGROUND);
  LONG hiFore = color(PP_HILITEFOREGROUNDCOLOR, SYSCLR_HILITEFOREGROUND);
  RECTL all;
  (void)WinQueryWindowRect(m.hwnd, &all);
  (void)WinFillRect(hps, &all, back);
  if (m.border)
    (void)WinDrawBorder(hps, &all, 1, 1, color(PP_BORDERCOLOR, SYSCLR_WINDOWFRAME), back, DB_STANDARD);
  // Clipping to the text area keeps scrolled text and the partly visible bottom line off the
  // border and margins.
  RECTL r = textRect(m);
  (void)GpiIntersectClipRectangle(hps, &r);
  Measure meas(m.hwnd);
  size_t lo = selMin(m), hi = selMax(m);
  // One more than the whole lines, for a line cut off at the bottom.
  LONG rows = visibleLines(m) + 1;
  for (LONG row = 0; row < rows && m.firstLine + size_t(row) < m.lines.size(); row++) {
    size_t line = m.firstLine + size_t(row);
    size_t from = m.lines[line], end = lineEnd(m, line);
    LONG top = r.yTop - row * m.lineHeight;
    LONG base = top - m.ascent;
    LONG x0 = r.xLeft - m.xOffset;
    // Unselected, selected and unselected again.
    size_t cuts[4] = {from, std::clamp(lo, from, end), std::clamp(hi, from, end), end};
    for (int part = 0; part < 3; part++) {
      // Empty parts are skipped, except the selected one when the selection runs past the line's
      // end: an empty line inside a selection must still show its mark.
      if (cuts[part + 1] <= cuts[part] && !(part == 1 && hi > end && lo <= end && end < m.text.size()))
        continue;
      // Both edges are measured from the line's start, as caretX does, so the highlight meets the
      // cursor exactly.
      LONG xa = x0 + meas.width(m.text, from, cuts[part]);
      LONG xb = x0 + meas.width(m.text, from, cuts[part + 1]);
      if (part == 1) {
        // A selected line end shows as a little space after the line.
        if (hi > end && lo <= end && end < m.text.size())
          xb += m.lineHeight / 3;
        RECTL sel{xa, top - m.lineHeight, xb, top};
        (void)WinFillRect(hps, &sel, hiBack);
      }
      std::string t = toUtf8(m.text, cuts[part], cuts[part + 1]);
      for (char& c : t)
        if (c == '\t')
          c = ' ';
      (void)GpiSetColor(hps, part == 1 ? hiFore : fore);
      POINTL at{xa, base};
      if (!t.empty())
        (void)GpiCharStringAt(hps, &at, LONG(t.size()), t.c_str());
    }
  }
  (void)WinEndPaint(hps);
}

// --- 6. Messages ---------------------------------------------------------------------

MRESULT mleProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  // Null before WM_CREATE has made the record and after WM_DESTROY has freed it. The first switch
  // handles those two messages; the second may rely on the record.
  Mle* m = mleOf(hwnd);
  switch (msg) {
  case WM_CREATE: {
    Mle* n = controls::createState<Mle>(hwnd);
    // A true result from WM_CREATE stops the window from being created.
    if (n == nullptr)
      return MRFROMLONG(TRUE);
    n->hwnd = hwnd;
    ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
    n->wrap = (style & MLS_WORDWRAP) != 0;
    n->readOnly = (style & MLS_READONLY) != 0;
    n->ignoreTab = (style & MLS_IGNORETAB) != 0;
    n->limitVScroll = (style & MLS_LIMITVSCROLL) != 0;
    n->border = (style & MLS_BORDER) != 0;
    n->overwrite = WinQuerySysValue(HWND_DESKTOP, SV_INSERTMODE) == 0;
    // The initial text is stored directly and not through replace, so it raises no notification,
    // sets no changed flag and is not undoable.
    const CREATESTRUCT* cs = static_cast<const CREATESTRUCT*>(PVOIDFROMMP(mp2));
    if (cs != nullptr && cs->pszText != nullptr)
      n->text = fromUtf8(cs->pszText);
    if ((style & MLS_VSCROLL) != 0)
      n->vbar = WinCreateWindow(hwnd, WC_SCROLLBAR, "", WS_VISIBLE | SBS_VERT, 0, 0, 0, 0, hwnd, HWND_TOP,
                                FID_VERTSCROLL, nullptr, nullptr);
    if ((style & MLS_HSCROLL) != 0)
      n->hbar = WinCreateWindow(hwnd, WC_SCROLLBAR, "", WS_VISIBLE | SBS_HORZ, 0, 0, 0, 0, hwnd, HWND_TOP,
                                FID_HORZSCROLL, nullptr, nullptr);
    // The bars must exist by now, as both their placement and the wrapping width depend on them.
    placeBars(*n);
    layout(*n);
    syncWindowText(*n);
    return 0;
  }
  case WM_DESTROY:
    if (m != nullptr) {
      if (m->focused)
        (void)WinDestroyCursor(hwnd);
      controls::destroyState(hwnd, m);
    }
    return 0;
  default:
    break;
  }
  if (m == nullptr)
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  switch (msg) {
  case WM_SIZE:
    placeBars(*m);
    layout(*m);
    clampScroll(*m);
    refresh(*m);
    return 0;
  case WM_PAINT:
    paint(*m);
    return 0;
  case WM_VSCROLL:
  case WM_HSCROLL:
    // The second parameter holds the slider position in its low half and the command in its high
    // half.
    scrollBy(*m, msg == WM_VSCROLL, SHORT2FROMMP(mp2), SHORT(SHORT1FROMMP(mp2)));
    return 0;
  case WM_PRESPARAMCHANGED:
    // A new font changes widths and line height, so the lines are broken and measured again.
    layout(*m);
    refresh(*m);
    return 0;
  case WM_SETWINDOWPARAMS: {
    const WNDPARAMS* p = static_cast<const WNDPARAMS*>(PVOIDFROMMP(mp1));
    if (p == nullptr || (p->fsStatus & WPM_TEXT) == 0)
      return FALSE;
    // With WPM_CCHTEXT the text may lack a terminator, so the scan stops at cchText or at a NUL,
    // whichever comes first.
    std::string t = p->pszText == nullptr              ? std::string()
                    : (p->fsStatus & WPM_CCHTEXT) != 0 ? std::string(p->pszText, strnlen(p->pszText, p->cchText))
                                                       : std::string(p->pszText);
    // A text past the limit is refused like any other edit.
    if (!replace(*m, 0, m->text.size(), fromUtf8(t)))
      return FALSE;
    // replace leaves the cursor after the new text; a text set from outside is shown from its
    // start. MLN_CHANGE has already gone out by then.
    m->anchor = m->cursor = 0;
    m->firstLine = 0;
    m->xOffset = 0;
    refresh(*m);
    return TRUE;
  }
  case WM_SETFOCUS:
    m->focused = SHORT1FROMMP(mp2) != 0;
    if (m->focused)
      placeCursor(*m);
    else
      (void)WinDestroyCursor(hwnd);
    notify(*m, m->focused ? MLN_SETFOCUS : MLN_KILLFOCUS, MPFROMHWND(hwnd));
    return 0;
  case WM_BUTTON1DOWN: {
    (void)WinSetFocus(HWND_DESKTOP, hwnd);
    // The focus is set first, so that select finds the field focused and places the cursor.
    size_t at = offsetAtPoint(*m, SHORT(SHORT1FROMMP(mp1)), SHORT(SHORT2FROMMP(mp1)));
    bool shift = (SHORT2FROMMP(mp2) & KC_SHIFT) != 0;
    m->goalX = -1;
    select(*m, shift ? m->anchor : at, at);
    (void)WinSetCapture(HWND_DESKTOP, hwnd);
    return MRFROMLONG(TRUE);
  }
  case WM_MOUSEMOVE:
    // Holding the capture is what marks a drag; the button press takes it and the release gives it
    // back.
    if (WinQueryCapture(HWND_DESKTOP) == hwnd) {
      size_t at = offsetAtPoint(*m, SHORT(SHORT1FROMMP(mp1)), SHORT(SHORT2FROMMP(mp1)));
      if (at != m->cursor)
        select(*m, m->anchor, at);
    }
    (void)WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_TEXT, FALSE));
    return MRFROMLONG(TRUE);
  case WM_BUTTON1UP:
    if (WinQueryCapture(HWND_DESKTOP) == hwnd)
      (void)WinSetCapture(HWND_DESKTOP, NULLHANDLE);
    return MRFROMLONG(TRUE);
  case WM_BUTTON1DBLCLK: {
    size_t at = offsetAtPoint(*m, SHORT(SHORT1FROMMP(mp1)), SHORT(SHORT2FROMMP(mp1)));
    // Grows both ways from the click over word characters. Between two non-word characters nothing
    // grows and the selection is empty.
    size_t a = at, b = at;
    while (a > 0 && isWordChar(m->text[a - 1]))
      a--;
    while (b < m->text.size() && isWordChar(m->text[b]))
      b++;
    select(*m, a, b);
    return MRFROMLONG(TRUE);
  }
  case WM_CHAR:
    if (handleKey(*m, mp1, mp2))
      return MRFROMLONG(TRUE);
    // Keys the control does not use go on to its owner.
    return passToOwner(hwnd, WM_CHAR, mp1, mp2);
  case MLM_SETTEXTLIMIT:
    m->limit = LONG(LONGFROMMP(mp1));
    // Any negative limit is stored as -1, meaning none. Text already longer than a new limit is
    // kept.
    if (m->limit < -1)
      m->limit = -1;
    return 0;
  case MLM_QUERYTEXTLIMIT:
    return MRFROMLONG(m->limit);
  case MLM_SETWRAP: {
    bool old = m->wrap;
    m->wrap = SHORT1FROMMP(mp1) != 0;
    // Line numbers mean something else after rewrapping, so the view is set again from the cursor.
    layout(*m);
    reveal(*m);
    refresh(*m);
    return MRFROMLONG(old);
  }
  case MLM_QUERYWRAP:
    return MRFROMLONG(m->wrap);
  case MLM_SETREADONLY: {
    bool old = m->readOnly;
    m->readOnly = SHORT1FROMMP(mp1) != 0;
    return MRFROMLONG(old);
  }
  case MLM_QUERYREADONLY:
    return MRFROMLONG(m->readOnly);
  case MLM_SETCHANGED: {
    bool old = m->changed;
    m->changed = SHORT1FROMMP(mp1) != 0;
    return MRFROMLONG(old);
  }
  case MLM_QUERYCHANGED:
    return MRFROMLONG(m->changed);
  case MLM_QUERYLINECOUNT:
    return MRFROMLONG(m->lines.size());
  case MLM_CHARFROMLINE: {
    LONG line = LONG(LONGFROMMP(mp1));
    // A negative line asks for the cursor's line; one past the end answers -1.
    if (line < 0)
      line = LONG(lineOf(*m, m->cursor));
    return size_t(line) < m->lines.size() ? MRFROMLONG(toBytes(*m, m->lines[size_t(line)])) : MRFROMLONG(-1);
  }
  case MLM_LINEFROMCHAR: {
    LONG at = LONG(LONGFROMMP(mp1));
    if (at < 0)
      return MRFROMLONG(lineOf(*m, m->cursor));
    // The offset just after the last byte is valid, as the cursor can stand there.
    return at <= toBytes(*m, m->text.size()) ? MRFROMLONG(lineOf(*m, toIndex(*m, at))) : MRFROMLONG(-1);
  }
  case MLM_QUERYLINELENGTH: {
    LONG at = LONG(LONGFROMMP(mp1));
    size_t line = lineOf(*m, at < 0 ? m->cursor : toIndex(*m, at));
    return MRFROMLONG(toBytes(*m, lineEnd(*m, line)) - toBytes(*m, m->lines[line]));
  }
  case MLM_QUERYTEXTLENGTH:
    return MRFROMLONG(toBytes(*m, m->text.size()));
  case MLM_QUERYFORMATTEXTLENGTH: {
    LONG from = std::max<LONG>(0, LONG(LONGFROMMP(mp1)));
    LONG n = LONG(LONGFROMMP(mp2));
    size_t at = toIndex(*m, from);
    // The count is capped so that the sum cannot overflow: from offset 10, a count of 0x7FFFFFFF
    // is cut to 0x7FFFFFF5. A negative count means up to the text's end.
    size_t end =
        n < 0 ? m->text.size() : toIndex(*m, toBytes(*m, at) + std::min<LONG>(n, 0x7FFFFFFF - toBytes(*m, at)));
    std::string out;
    for (size_t i = at; i < end; i++)
      appendFormatted(*m, out, m->text[i]);
    return MRFROMLONG(out.size());
  }
  case MLM_FORMAT: {
    ULONG f = LONGFROMMP(mp1);
    if (f > MLFIE_WINFMT)
      return FALSE;
    m->format = f;
    return TRUE;
  }
  case MLM_SETIMPORTEXPORT:
    m->ieBuffer = static_cast<char*>(PVOIDFROMMP(mp1));
    m->ieSize = LONGFROMMP(mp2);
    return MRFROMLONG(m->ieBuffer != nullptr);
  case MLM_IMPORT:
    return importText(*m, static_cast<PIPT>(PVOIDFROMMP(mp1)), LONGFROMMP(mp2));
  case MLM_EXPORT:
    return exportText(*m, static_cast<PIPT>(PVOIDFROMMP(mp1)), static_cast<PULONG>(PVOIDFROMMP(mp2)));
  case MLM_DELETE: {
    size_t at = toIndex(*m, std::max<LONG>(0, LONG(LONGFROMMP(mp1))));
    LONG n = std::max<LONG>(0, LONG(LONGFROMMP(mp2)));
    size_t end = toIndex(*m, toBytes(*m, at) + std::min<LONG>(n, 0x7FFFFFFF - toBytes(*m, at)));
    // Taken before the edit, because the indexes no longer match once the text is gone. Since
    // offsets snap to character starts, this can be less than was asked for.
    LONG bytes = toBytes(*m, end) - toBytes(*m, at);
    if (m->readOnly || end == at || !replace(*m, at, end, U""))
      return 0;
    return MRFROMLONG(bytes);
  }
  case MLM_INSERT: {
    const char* p = static_cast<const char*>(PVOIDFROMMP(mp1));
    if (p == nullptr)
      return 0;
    std::u32string t = fromUtf8(p);
    if (!replace(*m, selMin(*m), selMax(*m), t))
      return 0;
    // Counts the bytes of the converted text: "a\r\nb" is stored with one LF and answers 3.
    LONG n = 0;
    for (char32_t c : t)
      n += LONG(bytesOf(c));
    return MRFROMLONG(n);
  }
  case MLM_SETSEL: {
    LONG a = LONG(LONGFROMMP(mp1)), c = LONG(LONGFROMMP(mp2));
    // Negative offsets mean the text's end, so 0 and -1 select everything, with the cursor at the
    // end.
    auto clampAt = [&](LONG v) { return toIndex(*m, v); };
    m->goalX = -1;
    select(*m, clampAt(a), clampAt(c));
    return TRUE;
  }
  case MLM_QUERYSEL:
    switch (SHORT1FROMMP(mp1)) {
    case MLFQS_MINMAXSEL:
      // Each half of this answer has 16 bits; the other queries return the whole offset.
      return MRFROM2SHORT(USHORT(toBytes(*m, selMin(*m))), USHORT(toBytes(*m, selMax(*m))));
    case MLFQS_MINSEL:
      return MRFROMLONG(toBytes(*m, selMin(*m)));
    case MLFQS_MAXSEL:
      return MRFROMLONG(toBytes(*m, selMax(*m)));
    case MLFQS_ANCHORSEL:
      return MRFROMLONG(toBytes(*m, m->anchor));
    case MLFQS_CURSORSEL:
      return MRFROMLONG(toBytes(*m, m->cursor));
    default:
      return MRFROMLONG(-1);
    }
  case MLM_QUERYUNDO:
    return MRFROMLONG(m->undoable);
  case MLM_UNDO: {
    if (!m->undoable || m->readOnly)
      return FALSE;
    // Undo swaps the text with the one before the last edit, so a second undo
    // redoes it.
    std::u32string redo = m->text;
    size_t ra = m->anchor, rc = m->cursor;
    m->text.swap(m->undoText);
    m->undoText = std::move(redo);
    // The selection saved before the edit belongs to the text now restored. The present one is
    // stored in its place, which is what lets the next undo go forward again.
    m->anchor = std::min(m->undoAnchor, m->text.size());
    m->cursor = std::min(m->undoCursor, m->text.size());
    m->undoAnchor = ra;
    m->undoCursor = rc;
    m->changed = true;
    layout(*m);
    reveal(*m);
    syncWindowText(*m);
    refresh(*m);
    notify(*m, MLN_CHANGE, MPFROMHWND(hwnd));
    return TRUE;
  }
  case MLM_RESETUNDO:
    m->undoable = false;
    m->undoText.clear();
    return TRUE;
  case MLM_QUERYFIRSTCHAR:
    return MRFROMLONG(toBytes(*m, m->lines[m->firstLine]));
  case MLM_SETFIRSTCHAR: {
    size_t at = toIndex(*m, std::max<LONG>(0, LONG(LONGFROMMP(mp1))));
    // The display line holding the offset comes to the top, as far as lastFirstLine allows; the
    // cursor stays where it is.
    m->firstLine = lineOf(*m, at);
    clampScroll(*m);
    refresh(*m);
    return TRUE;
  }
  case MLM_COPY:
    return MRFROMLONG(copySelection(*m));
  case MLM_CUT:
    // An empty selection or a failed copy ends here, so nothing is deleted that is not on the
    // clipboard.
    if (m->readOnly || !copySelection(*m))
      return FALSE;
    return MRFROMLONG(replace(*m, selMin(*m), selMax(*m), U""));
  case MLM_PASTE:
    return MRFROMLONG(paste(*m));
  case MLM_CLEAR:
    if (m->readOnly || m->anchor == m->cursor)
      return FALSE;
    return MRFROMLONG(replace(*m, selMin(*m), selMax(*m), U""));
  default:
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace mle

void registerMleClass()
{
  // CS_CLIPCHILDREN matters because paint fills the whole window, which would otherwise cover the
  // scroll bars. The window data size makes room for what stateOf reads.
  registerPredefinedClass(uintptr_t(WC_MLE), "", mle::mleProc, CS_CLIPCHILDREN, controls::ControlWindowData);
}

}  // namespace os2::pm
