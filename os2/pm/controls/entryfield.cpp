// The entry field. Its text is UTF-8 and every offset it keeps or answers
// is a byte offset that falls between whole characters: the caret, the
// selection, the first character shown, cuts and pastes all step by
// characters. The text limit counts characters.
//
// A password field (ES_UNREADABLE) shows one mark per character and never
// gives its text to the clipboard.
//
// Index:
//   1. The record and the text area
//   2. Caret, scrolling and editing
//   3. Words
//   4. Clipboard
//   5. Keys
//   6. Painting and the text
//   7. Messages
#include "entryfield.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "os2/utf8.h"
#include "../pm.h"
#include "control.h"

namespace os2::pm {

namespace {

using namespace controls;

constexpr USHORT DefaultLimit = 32000;
// Space between a margin field's border and its text.
constexpr LONG MarginInset = 3;

// --- 1. The record and the text area -------------------------------------------------

struct EntryField {
  std::string text;
  size_t anchor = 0, cursor = 0;  // the selection runs between them
  size_t first = 0;               // the first character shown
  size_t limit = DefaultLimit;
  bool insert = true;
  bool changed = false;
  bool selecting = false;  // the mouse is selecting

  size_t selMin() const { return std::min(anchor, cursor); }
  size_t selMax() const { return std::max(anchor, cursor); }
};

bool readOnly(HWND hwnd)
{
  return (styleOf(hwnd) & ES_READONLY) != 0;
}

// The offset moved back onto the start of the character it falls in.
size_t snap(std::string_view s, size_t i)
{
  if (i >= s.size())
    return s.size();
  size_t at = 0;
  while (at < s.size()) {
    size_t next = at + utf8::Length(s, at);
    if (next > i)
      return at;
    at = next;
  }
  return s.size();
}

RECTL textArea(HWND hwnd)
{
  RECTL r;
  (void)WinQueryWindowRect(hwnd, &r);
  if ((styleOf(hwnd) & ES_MARGIN) != 0)
    (void)WinInflateRect(0, &r, -MarginInset, -MarginInset);
  else
    (void)WinInflateRect(0, &r, -1, 0);
  if (r.xRight < r.xLeft)
    r.xRight = r.xLeft;
  return r;
}

// Positions of the text along the field, measured in the field's font.
// Every measure runs from the first character shown, so that a long text
// costs what is shown of it, not all of it, for each step.
class Metrics
{
public:
  Metrics(HWND hwnd, const EntryField& e)
      : e(e), hps(getPS(hwnd)), area(textArea(hwnd)), style(styleOf(hwnd)), room(area.xRight - area.xLeft)
  {}
  ~Metrics()
  {
    if (hps != NULLHANDLE)
      (void)WinReleasePS(hps);
  }
  Metrics(const Metrics&) = delete;
  Metrics& operator=(const Metrics&) = delete;

  // What the field shows of the text between two offsets: the text, or one
  // mark per character.
  std::string shown(size_t a, size_t b) const
  {
    std::string_view part(e.text.data() + a, b - a);
    if ((style & ES_UNREADABLE) != 0)
      return std::string(utf8::Count(part), '*');
    return std::string(part);
  }

  LONG between(size_t a, size_t b) const
  {
    if (a >= b || hps == NULLHANDLE)
      return 0;
    return textWidth(hps, shown(a, b));
  }

  // The offset n characters after from, or the end.
  size_t advance(size_t from, size_t n) const
  {
    while (n-- > 0 && from < e.text.size())
      from += utf8::Length(e.text, from);
    return from;
  }

  // Whether the text between a and b is wider than limit. No character is
  // narrower than a pel, so a long stretch is wider without measuring it.
  bool wider(size_t a, size_t b, LONG limit) const
  {
    if (a >= b)
      return limit < 0;
    if (advance(a, size_t(std::max<LONG>(limit, 0)) + 1) < b)
      return true;
    return between(a, b) > limit;
  }

  // Where a text offset beyond either edge may be said to be: past the edge.
  LONG offRight() const { return area.xRight + 1; }
  LONG offLeft() const { return area.xLeft - room - 1; }

  // Where the first character shown starts: aligned while all of the text
  // fits, else at the left.
  LONG firstX() const
  {
    if (e.first == 0 && (style & (ES_RIGHT | ES_CENTER)) != 0 && !wider(0, e.text.size(), room)) {
      LONG all = between(0, e.text.size());
      return (style & ES_RIGHT) != 0 ? area.xRight - all : area.xLeft + (room - all) / 2;
    }
    return area.xLeft;
  }

  LONG xOf(size_t offset) const
  {
    LONG f = firstX();
    if (offset >= e.first)
      return wider(e.first, offset, room) ? offRight() : f + between(e.first, offset);
    return wider(offset, e.first, room) ? offLeft() : f - between(offset, e.first);
  }

  // The end of what can show from an offset on.
  size_t visibleEnd(size_t from) const { return advance(from, size_t(room) + 1); }

  // The character boundary nearest to x; beyond either edge, the one just
  // past it, so that a drag scrolls a character at a time.
  size_t offsetAt(LONG x) const
  {
    LONG f = firstX();
    if (x < f)
      return e.first > 0 ? utf8::Previous(e.text, e.first) : 0;
    size_t best = e.first;
    LONG bestDistance = x - f;
    for (size_t i = e.first; i < e.text.size();) {
      i += utf8::Length(e.text, i);
      LONG xi = f + between(e.first, i);
      if (std::abs(x - xi) < bestDistance) {
        best = i;
        bestDistance = std::abs(x - xi);
      }
      if (xi >= x || xi > area.xRight)
        break;
    }
    return best;
  }

  LONG lineHeight() const { return hps != NULLHANDLE ? controls::lineHeight(hps) : 16; }

  const EntryField& e;
  HPS hps;
  RECTL area;
  ULONG style;
  LONG room;
};

// --- 2. Caret, scrolling and editing -------------------------------------------------

void placeCaret(HWND hwnd, const EntryField& e)
{
  if (!hasFocus(hwnd))
    return;
  // A disabled field keeps the focus but shows no caret.
  if (!WinIsWindowEnabled(hwnd)) {
    (void)WinDestroyCursor(hwnd);
    return;
  }
  Metrics m(hwnd, e);
  LONG h = std::min(m.lineHeight(), m.area.yTop - m.area.yBottom);
  LONG y = m.area.yBottom + (m.area.yTop - m.area.yBottom - h) / 2;
  LONG x = m.xOf(e.cursor);
  LONG w = 2;
  ULONG fs = CURSOR_SOLID | CURSOR_FLASH;
  if (!e.insert && e.cursor < e.text.size()) {
    // Overwriting: the caret covers the character it replaces.
    w = std::max<LONG>(2, m.xOf(e.cursor + utf8::Length(e.text, e.cursor)) - x);
    fs = CURSOR_HALFTONE | CURSOR_FLASH;
  }
  (void)WinCreateCursor(hwnd, x, y, w, h, fs, &m.area);
  (void)WinShowCursor(hwnd, TRUE);
}

// Scrolls so that the caret shows; a field without ES_AUTOSCROLL jumps by a
// third of its width.
bool scrollToCursor(HWND hwnd, EntryField& e)
{
  Metrics m(hwnd, e);
  size_t before = e.first;
  bool jump = (styleOf(hwnd) & ES_AUTOSCROLL) == 0;
  if (e.cursor < e.first) {
    e.first = e.cursor;
    while (jump && e.first > 0 && m.between(utf8::Previous(e.text, e.first), e.cursor) <= m.room / 3)
      e.first = utf8::Previous(e.text, e.first);
  } else if (m.wider(e.first, e.cursor, m.room - 2)) {
    // The caret at the right edge, or two thirds along after a jump.
    LONG keep = jump ? m.room * 2 / 3 : m.room - 2;
    size_t j = e.cursor;
    while (j > 0 && m.between(utf8::Previous(e.text, j), e.cursor) <= keep)
      j = utf8::Previous(e.text, j);
    e.first = j;
  }
  // No room is left unused at the right while text is hidden at the left.
  while (e.first > 0 && !m.wider(utf8::Previous(e.text, e.first), e.text.size(), m.room - 2))
    e.first = utf8::Previous(e.text, e.first);
  return e.first != before;
}

void invalidateText(HWND hwnd)
{
  RECTL r = textArea(hwnd);
  (void)WinInvalidateRect(hwnd, &r, FALSE);
}

// Repaints the span between two offsets.
void invalidateSpan(HWND hwnd, const EntryField& e, size_t a, size_t b)
{
  if (a == b)
    return;
  Metrics m(hwnd, e);
  RECTL r = m.area;
  r.xLeft = std::max(r.xLeft, m.xOf(std::min(a, b)) - 1);
  r.xRight = std::min(r.xRight, m.xOf(std::max(a, b)) + 1);
  if (r.xRight > r.xLeft)
    (void)WinInvalidateRect(hwnd, &r, FALSE);
}

// Moves the caret, extending the selection or collapsing it.
void moveTo(HWND hwnd, EntryField& e, size_t to, bool extend)
{
  to = snap(e.text, to);
  size_t oldMin = e.selMin(), oldMax = e.selMax();
  e.cursor = to;
  if (!extend)
    e.anchor = to;
  if (scrollToCursor(hwnd, e)) {
    invalidateText(hwnd);
  } else if (oldMin != e.selMin() || oldMax != e.selMax()) {
    // Only the parts whose selection changed are drawn again.
    if (oldMin == oldMax) {
      invalidateSpan(hwnd, e, e.selMin(), e.selMax());
    } else if (e.selMin() == e.selMax()) {
      invalidateSpan(hwnd, e, oldMin, oldMax);
    } else {
      invalidateSpan(hwnd, e, oldMin, e.selMin());
      invalidateSpan(hwnd, e, oldMax, e.selMax());
    }
  }
  placeCaret(hwnd, e);
}

void changedText(HWND hwnd, EntryField& e, size_t from)
{
  e.changed = true;
  bool scrolled = scrollToCursor(hwnd, e);
  Metrics m(hwnd, e);
  RECTL r = m.area;
  // Aligned text moves as a whole; left-aligned text only from the change on.
  if (!scrolled && (styleOf(hwnd) & (ES_RIGHT | ES_CENTER)) == 0)
    r.xLeft = std::max(r.xLeft, m.xOf(from) - 1);
  (void)WinInvalidateRect(hwnd, &r, FALSE);
  placeCaret(hwnd, e);
  (void)notify(hwnd, EN_CHANGE, MPFROMHWND(hwnd));
}

// Replaces the selection with text (already free of line breaks), keeping
// to the limit by whole characters. False when nothing could change.
bool replaceSelection(HWND hwnd, EntryField& e, std::string_view with)
{
  if (readOnly(hwnd))
    return false;
  size_t a = e.selMin(), b = e.selMax();
  std::string_view w = with;
  size_t keep = utf8::Count(e.text) - utf8::Count(std::string_view(e.text).substr(a, b - a));
  if (keep + utf8::Count(w) > e.limit) {
    // The owner may raise the limit when told.
    (void)notify(hwnd, EN_OVERFLOW, MPFROMHWND(hwnd));
    size_t room = e.limit > keep ? e.limit - keep : 0;
    size_t cut = 0;
    for (size_t n = 0; n < room && cut < w.size(); n++)
      cut += utf8::Length(w, cut);
    w = w.substr(0, cut);
    if (w.empty() && a == b) {
      (void)WinAlarm(HWND_DESKTOP, WA_WARNING);
      return false;
    }
  }
  if (a == b && w.empty())
    return false;
  e.text.replace(a, b - a, w);
  e.anchor = e.cursor = a + w.size();
  e.first = snap(e.text, std::min(e.first, a));
  changedText(hwnd, e, a);
  return true;
}

void typeChar(HWND hwnd, EntryField& e, char32_t c)
{
  std::string s;
  utf8::Append(s, c);
  if (!e.insert && e.anchor == e.cursor && e.cursor < e.text.size())
    e.cursor += utf8::Length(e.text, e.cursor);
  if (!replaceSelection(hwnd, e, s))
    e.cursor = e.anchor;
}

// --- 3. Words ------------------------------------------------------------------------

bool isSpace(char32_t c)
{
  return c == ' ' || c == '\t' || c == 0xA0 || c == 0x3000;
}

// Word characters: letters, digits and everything beyond ASCII that is not
// a space; ASCII punctuation stands alone.
int classOf(char32_t c)
{
  if (isSpace(c))
    return 0;
  if (c < 0x80 && !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'))
    return 2;
  return 1;
}

int classAt(const std::string& s, size_t i)
{
  size_t j = i;
  return classOf(utf8::Next(s, j));
}

size_t nextWord(const std::string& s, size_t i)
{
  if (i >= s.size())
    return s.size();
  int c = classAt(s, i);
  while (i < s.size() && c != 0 && classAt(s, i) == c)
    i += utf8::Length(s, i);
  while (i < s.size() && classAt(s, i) == 0)
    i += utf8::Length(s, i);
  return i;
}

size_t previousWord(const std::string& s, size_t i)
{
  while (i > 0 && classAt(s, utf8::Previous(s, i)) == 0)
    i = utf8::Previous(s, i);
  if (i == 0)
    return 0;
  int c = classAt(s, utf8::Previous(s, i));
  while (i > 0 && classAt(s, utf8::Previous(s, i)) == c)
    i = utf8::Previous(s, i);
  return i;
}

void selectWordAt(HWND hwnd, EntryField& e, size_t at)
{
  if (e.text.empty())
    return;
  size_t i = std::min(at, utf8::Previous(e.text, e.text.size()));
  int c = classAt(e.text, i);
  size_t start = i, end = i + utf8::Length(e.text, i);
  while (start > 0 && classAt(e.text, utf8::Previous(e.text, start)) == c)
    start = utf8::Previous(e.text, start);
  while (end < e.text.size() && classAt(e.text, end) == c)
    end += utf8::Length(e.text, end);
  moveTo(hwnd, e, start, false);
  moveTo(hwnd, e, end, true);
}

// --- 4. Clipboard --------------------------------------------------------------------

HAB habOf(HWND hwnd)
{
  return WinQueryAnchorBlock(hwnd);
}

bool copySelection(HWND hwnd, const EntryField& e)
{
  if (e.selMin() == e.selMax() || (styleOf(hwnd) & ES_UNREADABLE) != 0)
    return false;
  std::string s = e.text.substr(e.selMin(), e.selMax() - e.selMin());
  HAB hab = habOf(hwnd);
  if (!WinOpenClipbrd(hab))
    return false;
  (void)WinEmptyClipbrd(hab);
  BOOL ok = WinSetClipbrdData(hab, reinterpret_cast<uintptr_t>(s.c_str()), CF_TEXT, CFI_POINTER);
  (void)WinCloseClipbrd(hab);
  return ok != FALSE;
}

bool clearSelection(HWND hwnd, EntryField& e)
{
  if (e.selMin() == e.selMax())
    return false;
  return replaceSelection(hwnd, e, "");
}

// The clipboard's text up to its first line break, without control
// characters: what one line can hold.
bool paste(HWND hwnd, EntryField& e)
{
  if (readOnly(hwnd))
    return false;
  HAB hab = habOf(hwnd);
  if (!WinOpenClipbrd(hab))
    return false;
  std::string text;
  if (const char* p = reinterpret_cast<const char*>(WinQueryClipbrdData(hab, CF_TEXT)); p != nullptr)
    text = p;
  (void)WinCloseClipbrd(hab);
  std::string line;
  for (size_t i = 0; i < text.size();) {
    size_t at = i;
    char32_t c = utf8::Next(text, i);
    if (c == '\r' || c == '\n')
      break;
    if (c == utf8::Invalid || c >= 0x20)
      line.append(text, at, i - at);
  }
  return replaceSelection(hwnd, e, line);
}

// --- 5. Keys -------------------------------------------------------------------------

char32_t codePointOf(MPARAM mp2)
{
  // The bits of a code point above 16 ride above the virtual key.
  return char32_t(SHORT1FROMMP(mp2)) | (char32_t((uint64_t(uintptr_t(mp2)) >> 32) & 0x1F) << 16);
}

MRESULT onChar(HWND hwnd, EntryField& e, MPARAM mp1, MPARAM mp2)
{
  USHORT flags = SHORT1FROMMP(mp1);
  USHORT vk = SHORT2FROMMP(mp2);
  if ((flags & KC_KEYUP) != 0)
    return passToOwner(hwnd, WM_CHAR, mp1, mp2);
  bool shift = (flags & KC_SHIFT) != 0, ctrl = (flags & KC_CTRL) != 0, alt = (flags & KC_ALT) != 0;
  if ((flags & KC_VIRTUALKEY) != 0 && !alt) {
    switch (vk) {
    case VK_LEFT:
      if (!shift && e.anchor != e.cursor && !ctrl)
        moveTo(hwnd, e, e.selMin(), false);
      else
        moveTo(hwnd, e,
               ctrl           ? previousWord(e.text, e.cursor)
               : e.cursor > 0 ? utf8::Previous(e.text, e.cursor)
                              : 0,
               shift);
      return MRFROMLONG(TRUE);
    case VK_RIGHT:
      if (!shift && e.anchor != e.cursor && !ctrl)
        moveTo(hwnd, e, e.selMax(), false);
      else
        moveTo(hwnd, e,
               ctrl                       ? nextWord(e.text, e.cursor)
               : e.cursor < e.text.size() ? e.cursor + utf8::Length(e.text, e.cursor)
                                          : e.cursor,
               shift);
      return MRFROMLONG(TRUE);
    case VK_HOME:
      moveTo(hwnd, e, 0, shift);
      return MRFROMLONG(TRUE);
    case VK_END:
      moveTo(hwnd, e, e.text.size(), shift);
      return MRFROMLONG(TRUE);
    case VK_BACKSPACE:
      if (!readOnly(hwnd) && e.anchor == e.cursor && e.cursor > 0)
        e.anchor = ctrl ? previousWord(e.text, e.cursor) : utf8::Previous(e.text, e.cursor);
      (void)clearSelection(hwnd, e);
      return MRFROMLONG(TRUE);
    case VK_DELETE:
      if (shift) {
        if (copySelection(hwnd, e))
          (void)clearSelection(hwnd, e);
        return MRFROMLONG(TRUE);
      }
      if (!readOnly(hwnd) && e.anchor == e.cursor && e.cursor < e.text.size())
        e.anchor = ctrl ? nextWord(e.text, e.cursor) : e.cursor + utf8::Length(e.text, e.cursor);
      (void)clearSelection(hwnd, e);
      return MRFROMLONG(TRUE);
    case VK_INSERT:
      if (ctrl)
        (void)copySelection(hwnd, e);
      else if (shift)
        (void)paste(hwnd, e);
      else {
        e.insert = !e.insert;
        placeCaret(hwnd, e);
        (void)notify(hwnd, EN_INSERTMODETOGGLE, MPFROMHWND(hwnd));
      }
      return MRFROMLONG(TRUE);
    default:
      break;
    }
  }
  char32_t c = codePointOf(mp2);
  if (ctrl && !alt && !shift && (c == 'c' || c == 'x' || c == 'v' || c == 'C' || c == 'X' || c == 'V')) {
    // The keys every Linux program copies, cuts and pastes with.
    if (c == 'c' || c == 'C')
      (void)copySelection(hwnd, e);
    else if (c == 'x' || c == 'X') {
      if (!readOnly(hwnd) && copySelection(hwnd, e))
        (void)clearSelection(hwnd, e);
    } else
      (void)paste(hwnd, e);
    return MRFROMLONG(TRUE);
  }
  if ((flags & KC_CHAR) != 0 && !ctrl && !alt && c >= 0x20 && c != 0x7F) {
    if (!readOnly(hwnd))
      typeChar(hwnd, e, c);
    return MRFROMLONG(TRUE);
  }
  // Tab, Enter, Esc, Up, Down and the rest are the owner's.
  return passToOwner(hwnd, WM_CHAR, mp1, mp2);
}

// --- 6. Painting and the text --------------------------------------------------------

void paint(HWND hwnd, EntryField& e)
{
  RECTL update;
  HPS hps = beginPaint(hwnd, update);
  if (hps == NULLHANDLE)
    return;
  RECTL all;
  (void)WinQueryWindowRect(hwnd, &all);
  bool enabled = WinIsWindowEnabled(hwnd) != FALSE;
  LONG back = colorOf(hwnd, PP_BACKGROUNDCOLOR, SYSCLR_ENTRYFIELD);
  LONG fore = enabled ? colorOf(hwnd, PP_FOREGROUNDCOLOR, SYSCLR_WINDOWTEXT)
                      : colorOf(hwnd, PP_DISABLEDFOREGROUNDCOLOR, SYSCLR_MENUDISABLEDTEXT);
  LONG hiBack = colorOf(hwnd, PP_HILITEBACKGROUNDCOLOR, SYSCLR_HILITEBACKGROUND);
  LONG hiFore = colorOf(hwnd, PP_HILITEFOREGROUNDCOLOR, SYSCLR_HILITEFOREGROUND);
  (void)WinFillRect(hps, &all, back);
  if ((styleOf(hwnd) & ES_MARGIN) != 0) {
    RECTL b = all;
    drawBevel(hps, b, WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONDARK, 0),
              WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONLIGHT, 0), 1);
    (void)WinInflateRect(0, &b, -1, -1);
    drawFrame(hps, b, colorOf(hwnd, PP_BORDERCOLOR, SYSCLR_WINDOWFRAME));
  }
  {
    Metrics m(hwnd, e);
    (void)GpiIntersectClipRectangle(hps, &m.area);
    // Only what lies from the first character shown on is drawn.
    auto part = [&](size_t from, size_t to, LONG fg, LONG bg, bool erase) {
      from = std::max(from, e.first);
      to = std::min(to, m.visibleEnd(from));
      if (from >= to)
        return;
      LONG x0 = m.xOf(from);
      if (x0 >= m.area.xRight)
        return;
      LONG x1 = m.xOf(to);
      RECTL r{x0, m.area.yBottom, std::max(x1, x0 + 1), m.area.yTop};
      if (erase)
        (void)WinFillRect(hps, &r, bg);
      std::string t = m.shown(from, to);
      RECTL at{x0, m.area.yBottom, m.area.xRight + 0x4000, m.area.yTop};
      (void)WinDrawText(hps, LONG(t.size()), t.c_str(), &at, fg, bg, DT_LEFT | DT_VCENTER);
    };
    part(0, e.selMin(), fore, back, false);
    part(e.selMin(), e.selMax(), hiFore, hiBack, true);
    part(e.selMax(), e.text.size(), fore, back, false);
  }
  (void)WinEndPaint(hps);
}

void setText(HWND hwnd, EntryField& e, std::string_view text)
{
  // A program's text is held to the limit too, by whole characters.
  size_t cut = 0;
  for (size_t n = 0; n < e.limit && cut < text.size(); n++)
    cut += utf8::Length(text, cut);
  e.text.assign(text.substr(0, cut));
  e.anchor = e.cursor = 0;
  e.first = 0;
  changedText(hwnd, e, 0);
}

MRESULT onQueryParams(HWND hwnd, const EntryField& e, WNDPARAMS* p)
{
  if (p == nullptr)
    return FALSE;
  if ((p->fsStatus & WPM_CCHTEXT) != 0)
    p->cchText = ULONG(e.text.size());
  if ((p->fsStatus & WPM_TEXT) != 0 && p->pszText != nullptr && p->cchText > 0) {
    // Whole characters only, in a buffer that may be too short.
    size_t n = snap(e.text, std::min<size_t>(e.text.size(), p->cchText - 1));
    if (n < e.text.size() && n + utf8::Length(e.text, n) <= p->cchText - 1)
      n += utf8::Length(e.text, n);
    std::copy_n(e.text.data(), n, p->pszText);
    p->pszText[n] = '\0';
    p->cchText = ULONG(n);
  }
  if ((p->fsStatus & WPM_CBCTLDATA) != 0)
    p->cbCtlData = sizeof(ENTRYFDATA);
  if ((p->fsStatus & WPM_CTLDATA) != 0 && p->pCtlData != nullptr && p->cbCtlData >= sizeof(ENTRYFDATA)) {
    auto* d = static_cast<ENTRYFDATA*>(p->pCtlData);
    *d = ENTRYFDATA{USHORT(sizeof(ENTRYFDATA)), USHORT(std::min<size_t>(e.limit, 0xFFFF)),
                    USHORT(std::min<size_t>(e.selMin(), 0xFFFF)), USHORT(std::min<size_t>(e.selMax(), 0xFFFF))};
  }
  (void)hwnd;
  return TRUE;
}

// --- 7. Messages ---------------------------------------------------------------------

MRESULT entryFieldProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  EntryField* e = stateOf<EntryField>(hwnd);
  if (e == nullptr && msg != WM_CREATE)
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  switch (msg) {
  case WM_CREATE: {
    auto* created = createState<EntryField>(hwnd);
    if (created == nullptr)
      return MRFROMLONG(TRUE);
    if (const ENTRYFDATA* d = static_cast<const ENTRYFDATA*>(PVOIDFROMMP(mp1)); d != nullptr && d->cb >= 4)
      created->limit = d->cchEditLimit;
    const CREATESTRUCT* cs = static_cast<const CREATESTRUCT*>(PVOIDFROMMP(mp2));
    if (cs != nullptr && cs->pszText != nullptr) {
      std::string_view t = cs->pszText;
      size_t cut = 0;
      for (size_t n = 0; n < created->limit && cut < t.size(); n++)
        cut += utf8::Length(t, cut);
      created->text.assign(t.substr(0, cut));
    }
    created->insert = WinQuerySysValue(HWND_DESKTOP, SV_INSERTMODE) != 0;
    return 0;
  }
  case WM_DESTROY:
    destroyState(hwnd, e);
    return 0;
  case WM_PAINT:
    paint(hwnd, *e);
    return 0;
  case WM_SETFOCUS:
    if (SHORT1FROMMP(mp2) != 0) {
      placeCaret(hwnd, *e);
      (void)notify(hwnd, EN_SETFOCUS, MPFROMHWND(hwnd));
    } else {
      (void)WinDestroyCursor(hwnd);
      (void)notify(hwnd, EN_KILLFOCUS, MPFROMHWND(hwnd));
    }
    return 0;
  case WM_BUTTON1DOWN: {
    if (!hasFocus(hwnd))
      (void)WinSetFocus(HWND_DESKTOP, hwnd);
    size_t at;
    {
      Metrics m(hwnd, *e);
      at = m.offsetAt(pointOf(mp1).x);
    }
    bool shift = (SHORT2FROMMP(mp2) & KC_SHIFT) != 0;
    moveTo(hwnd, *e, at, shift);
    e->selecting = true;
    (void)WinSetCapture(HWND_DESKTOP, hwnd);
    return MRFROMLONG(TRUE);
  }
  case WM_BUTTON1DBLCLK: {
    size_t at;
    {
      Metrics m(hwnd, *e);
      at = m.offsetAt(pointOf(mp1).x);
    }
    // The word is the one the pointer is on: the character after the boundary.
    {
      Metrics m(hwnd, *e);
      if (at > 0 && m.xOf(at) > pointOf(mp1).x)
        at = utf8::Previous(e->text, at);
    }
    selectWordAt(hwnd, *e, at);
    return MRFROMLONG(TRUE);
  }
  case WM_MOUSEMOVE:
    if (e->selecting) {
      size_t at;
      {
        Metrics m(hwnd, *e);
        at = m.offsetAt(pointOf(mp1).x);
      }
      moveTo(hwnd, *e, at, true);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  case WM_BUTTON1UP:
    if (e->selecting) {
      e->selecting = false;
      (void)WinSetCapture(HWND_DESKTOP, NULLHANDLE);
    }
    return MRFROMLONG(TRUE);
  case WM_CHAR:
    return onChar(hwnd, *e, mp1, mp2);
  case WM_SETWINDOWPARAMS: {
    const WNDPARAMS* p = static_cast<const WNDPARAMS*>(PVOIDFROMMP(mp1));
    if (p == nullptr || (p->fsStatus & WPM_TEXT) == 0)
      return FALSE;
    std::string_view t;
    if (p->pszText != nullptr)
      t = (p->fsStatus & WPM_CCHTEXT) != 0 ? std::string_view(p->pszText, strnlen(p->pszText, p->cchText))
                                           : std::string_view(p->pszText);
    setText(hwnd, *e, t);
    return TRUE;
  }
  case WM_QUERYWINDOWPARAMS:
    return onQueryParams(hwnd, *e, static_cast<WNDPARAMS*>(PVOIDFROMMP(mp1)));
  case WM_ENABLE:
  case WM_PRESPARAMCHANGED:
  case WM_SIZE:
    (void)scrollToCursor(hwnd, *e);
    (void)WinInvalidateRect(hwnd, nullptr, FALSE);
    placeCaret(hwnd, *e);
    return 0;
  case WM_CONTROLPOINTER:
    return MRFROMLONG(WinQuerySysPointer(HWND_DESKTOP, SPTR_TEXT, FALSE));
  case WM_QUERYDLGCODE:
    return MRFROMLONG(DLGC_ENTRYFIELD);
  case EM_QUERYCHANGED: {
    bool was = e->changed;
    e->changed = false;
    return MRFROMLONG(was ? TRUE : FALSE);
  }
  case EM_QUERYSEL:
    return MRFROM2SHORT(USHORT(std::min<size_t>(e->selMin(), 0xFFFF)), USHORT(std::min<size_t>(e->selMax(), 0xFFFF)));
  case EM_SETSEL:
    moveTo(hwnd, *e, SHORT1FROMMP(mp1), false);
    moveTo(hwnd, *e, SHORT2FROMMP(mp1), true);
    return MRFROMLONG(TRUE);
  case EM_SETTEXTLIMIT:
    // Text beyond a lowered limit is kept; nothing more can be added.
    e->limit = SHORT1FROMMP(mp1);
    return MRFROMLONG(TRUE);
  case EM_QUERYTEXTLIMIT:
    return MRFROMLONG(ULONG(e->limit));
  case EM_COPY:
    return MRFROMLONG(copySelection(hwnd, *e) ? TRUE : FALSE);
  case EM_CUT:
    if (readOnly(hwnd) || !copySelection(hwnd, *e))
      return FALSE;
    return MRFROMLONG(clearSelection(hwnd, *e) ? TRUE : FALSE);
  case EM_CLEAR:
    return MRFROMLONG(clearSelection(hwnd, *e) ? TRUE : FALSE);
  case EM_PASTE:
    return MRFROMLONG(paste(hwnd, *e) ? TRUE : FALSE);
  case EM_QUERYFIRSTCHAR:
    return MRFROMSHORT(USHORT(std::min<size_t>(e->first, 0xFFFF)));
  case EM_SETFIRSTCHAR: {
    size_t f = snap(e->text, SHORT1FROMMP(mp1));
    if (f != e->first) {
      e->first = f;
      invalidateText(hwnd);
      placeCaret(hwnd, *e);
    }
    return MRFROMLONG(TRUE);
  }
  case EM_QUERYREADONLY:
    return MRFROMLONG(readOnly(hwnd) ? TRUE : FALSE);
  case EM_SETREADONLY: {
    bool was = readOnly(hwnd);
    (void)WinSetWindowBits(hwnd, QWL_STYLE, SHORT1FROMMP(mp1) != 0 ? ES_READONLY : 0, ES_READONLY);
    return MRFROMLONG(was ? TRUE : FALSE);
  }
  case EM_SETINSERTMODE: {
    bool was = e->insert;
    e->insert = SHORT1FROMMP(mp1) != 0;
    placeCaret(hwnd, *e);
    return MRFROMLONG(was ? TRUE : FALSE);
  }
  default:
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

void registerEntryFieldClass()
{
  registerPredefinedClass(uintptr_t(WC_ENTRYFIELD), "", entryFieldProc, 0, ControlWindowData);
}

}  // namespace os2::pm
