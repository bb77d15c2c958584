#ifndef GTEXTVIEWER_H
#define GTEXTVIEWER_H

#include <deque>
#include <vector>

#include "quor/gui/GColor.h"
#include "quor/gui/GDecoratedWindow.h"
#include "quor/gui/GMenuCommandBag.h"
#include "quor/gui/GPoint.h"
#include "quor/gui/GRectangle.h"
#include "quor/primitives/GString.h"

class GAbstractCommand;
class GGraphics;
class GKeyMessage;

// A read-only text control: lines of UTF-8 text held in memory, shown with
// both scroll bars, a caret and a selection, keyboard and mouse navigation,
// search, go to line and copy. The owner supplies the text by appending
// lines, replacing single lines or clearing everything.
//
// A stored line that is too long, or too wide for the window under word
// wrap, is held as several consecutive entries; every entry but the last
// piece lacks a line end, so an entry not ending in LF or CR continues in the
// next. Positions count bytes of an entry (x) and entries (line), but every
// step the control takes moves over whole characters. The caret may stand on
// the empty pseudo line after the text (line == getLinesCount()).
//
// Sources: GTextViewer.cpp (data, text operations, commands),
// -lines.cpp (display lines, tabs, wrap, columns), -paint.cpp (geometry,
// painting, scrolling), -keys.cpp (caret moves, selection, keys),
// -mouse.cpp (mouse selection), -search.cpp (search, go to, clipboard).
class GTextViewer : public GDecoratedWindow
{
public:
  class Pos : public GObject
  {
  public:
    int x = 0;
    int line = 0;

    Pos() = default;
    // Negative values become 0.
    Pos(int x, int line);
    Pos(const Pos& src) : GObject(), x(src.x), line(src.line) {}
    virtual ~Pos() override;
    Pos& operator=(const Pos& src)
    {
      x = src.x;
      line = src.line;
      return *this;
    }
    // Stores both values as they are.
    void set(int x, int line)
    {
      this->x = x;
      this->line = line;
    }
    bool operator<(const Pos& p) const { return line < p.line || (line == p.line && x < p.x); }
    bool operator>(const Pos& p) const { return p < *this; }
    bool operator<=(const Pos& p) const { return !(p < *this); }
    bool operator==(const Pos& p) const { return line == p.line && x == p.x; }
    bool operator!=(const Pos& p) const { return !(*this == p); }
    virtual GString toString() const override;
  };

  // The selected text runs from selectionStart up to, not including,
  // selectionEnd; start never lies after end.
  class Selection : public GObject
  {
  public:
    Pos anchor;
    Pos selectionStart;
    Pos selectionEnd;

    Selection() = default;
    virtual ~Selection() override;
    void clear();
  };

  class ViewerOptions : public GObject
  {
  public:
    int tabWidth = 8;
    int maxLineLength = 8192;
    // While the control has no focus, appended text and resizing keep the
    // view and caret at the end of the text.
    bool followEnd;
    // Lines end flush with the bottom edge; the rows no whole line fills
    // are at the top.
    bool bottomAligned;
    bool showMarginLine = true;
    GColor marginLineColor = GColor(127, 127, 127);
    bool showTabs = false;
    bool showSpaces = false;
    bool showLinefeeds = false;
    char chrShowTab = '.';
    char chrShowSpace = '.';
    char chrShowLinefeed = '.';
    bool quickScrollMode = false;
    bool wordWrap = false;
    // Besides these, every character up to the space breaks a line.
    GString wrapChars = "-+/*=!?.,:;%&\\^";

    ViewerOptions(bool followEnd, bool bottomAligned) : followEnd(followEnd), bottomAligned(bottomAligned) {}
    virtual ~ViewerOptions() override;
  };

  // The parameters a viewer searches with; the owner's dialog object
  // derives from it and may be shared by several viewers.
  class SearchParams : public GObject
  {
  public:
    GString searchString;
    bool searchForward = true;
    bool caseSensitive = false;
    bool wholeWord = false;

    SearchParams() = default;
    virtual ~SearchParams() override;
    // Lets the user edit the parameters; true when the search is to run.
    virtual bool userEditSearchParams(GWindow& parent);
    virtual void onSearchStringNotFound(GWindow& parent);
  };

  // The font every viewer starts with.
  static const GString ViewerFont;
  static const GString MouseSelectorTimer;

private:
  // The display lines by value: a holder and a string object of their own
  // for each line would double the memory a large log takes. A deque keeps
  // every entry where it is while lines are added.
  std::deque<GString> lines;
  GString wordSeparators;
  SearchParams* searchParams;
  ViewerOptions options;
  int firstVisibleColumn = 0;
  int firstVisibleLine = 0;
  int visibleColumnCount = 0;
  int visibleLineCount = 0;
  int longestLineLength = 0;
  int charWidth = 1;
  int lineHeight = 1;
  int marginHeight = 0;
  GRectangle rectScrollClip;
  GRectangle prevWindowRect;
  Selection selection;
  Pos currentPos;
  // Characters from the line start that vertical moves try to keep.
  int wantedColumn = 0;
  bool wantedEnd = false;
  GPoint mousePos;
  bool selectionMode = false;
  mutable GString virtualLineBuffer;

  DECLARE_COMMAND_TABLE(GTextViewer);

public:
  GTextViewer(SearchParams* searchParams, const GString& name, const GString& constraints, GWindow& parent,
              bool followEnd, bool bottomAligned);
  virtual ~GTextViewer() override;

  // ---- Text operations (GTextViewer.cpp) ----
  void appendLine(const GString& line);
  // With adopt the control takes the string and deletes it later.
  void appendLine(GString* line, bool adopt, bool repaint);
  // Takes over every line of the batch (left empty) without repainting, as
  // many calls of the adopting append would.
  void appendLines(std::vector<GString>& batch);
  // Replaces the entry as given: no line end is added, nothing is split.
  // Throws GArrayIndexOutOfBoundsException for an index outside the lines.
  void updateLine(int index, const GString& text);
  void removeAllText();
  // Drops the oldest entries; the view, the caret and the selection keep to
  // the text they showed, as far as it is left.
  void removeFirstLines(int count);
  // The empty string outside the lines.
  const GString& getIndexedLine(int index) const;
  void gotoPosAndView(const Pos& pos, int firstLine, int firstColumn);
  void refreshView();

  int getLinesCount() const { return static_cast<int>(lines.size()); }
  int getCurrentLine() const { return currentPos.line; }
  int getCurrentColumn() const { return currentPos.x; }
  Pos getCurrentPos() const { return currentPos; }
  int getFirstVisibleLine() const { return firstVisibleLine; }
  int getFirstVisibleColumn() const { return firstVisibleColumn; }
  int getVisibleLineCount() const { return visibleLineCount; }
  int getVisibleColumnCount() const { return visibleColumnCount; }
  int getLineHeight() const { return lineHeight; }
  int getCharWidth() const { return charWidth; }
  int getMaxLineLength() const { return longestLineLength; }
  const Selection& getSelection() const { return selection; }
  const ViewerOptions& getViewerOptions() const { return options; }
  bool isAnySelectedText() const { return selection.selectionStart != selection.selectionEnd; }
  bool isSelectionOnOneLine() const
  {
    return isAnySelectedText() && selection.selectionStart.line == selection.selectionEnd.line;
  }
  bool isSelectionMode() const { return selectionMode; }
  bool isWordWrap() const { return options.wordWrap; }
  bool isQuickScrollMode() const { return options.quickScrollMode; }
  bool isShowTabs() const { return options.showTabs; }
  bool isShowSpaces() const { return options.showSpaces; }
  bool isShowLinefeeds() const { return options.showLinefeeds; }
  char getChrShowTab() const { return options.chrShowTab; }
  char getChrShowSpace() const { return options.chrShowSpace; }
  char getChrShowLinefeed() const { return options.chrShowLinefeed; }

  // Called at the end of every caret placement.
  virtual void onCaretPosChanged() {}
  // The 1-based line the user wants to go to, or 0 for none.
  virtual int getUserSelectedLineNumber() { return 0; }

  // ---- Display lines, tabs and word wrap (GTextViewer-lines.cpp) ----
  // The characters to draw for a text that starts at display column
  // startColumn; valid until the next call.
  const GString& makeVirtualLine(const GString& line, int startColumn) const;
  // The display columns of the text when it starts at startColumn, line
  // ends included.
  int getDisplayLength(const GString& line, int startColumn = 0) const;
  // Columns of a character: 2 for East Asian wide ones, 0 for combining
  // marks, else 1.
  static int CharColumns(char32_t c);
  bool isWrapBreakChar(char c) const;
  bool splitLine(int index);
  bool splitLongLine(int index);
  bool wrapLine(int index);
  void updateLongestLine(int index);
  void setWordWrap(bool wrap);
  void setWordWrapImpl(bool wrap, bool temporary);
  void setShowTabs(bool flag);
  void setShowSpaces(bool flag);
  void setShowLinefeeds(bool flag);
  void setChrShowTab(char c);
  void setChrShowSpace(char c);
  void setChrShowLinefeed(char c);
  // x from a byte index to a display column, and back (to the start of the
  // first character that reaches the column).
  Pos toDisplayPos(const Pos& pos) const;
  Pos toCharPos(const Pos& pos) const;

  // ---- Painting, geometry and scrolling (GTextViewer-paint.cpp) ----
  void paintLineImpl(GGraphics& g, int line, int width, int topY);
  void paintLine(int firstLine, int count);
  void invalidateLines(int a, int b);
  void invalidateLine(int line) { invalidateLines(line, line); }
  void setCurrentPos(const Pos& pos);
  void updateScrollBarPosAndRange();
  void updateScrollBarPos();
  int getLineTopY(int line) const;
  GRectangle getLineRect(int line) const;
  const GRectangle& getTextArea() const { return rectScrollClip; }

  virtual bool onHScrollLineUp() override;
  virtual bool onHScrollLineDown() override;
  virtual bool onHScrollPageUp() override;
  virtual bool onHScrollPageDown() override;
  virtual bool onHScrollSliderTrack(int pos) override;
  virtual bool onVScrollLineUp() override;
  virtual bool onVScrollLineDown() override;
  virtual bool onVScrollPageUp() override;
  virtual bool onVScrollPageDown() override;
  virtual bool onVScrollSliderTrack(int pos) override;

  // ---- Caret movement, selection and keys (GTextViewer-keys.cpp) ----
  void gotoPos(int line, int column, bool rememberColumn);
  void gotoPos(const Pos& pos, bool rememberColumn) { gotoPos(pos.line, pos.x, rememberColumn); }
  void navigateUp(bool shift);
  void navigateDown(bool shift);
  void navigateLeft(bool shift);
  void navigateRight(bool shift);
  void navigateHome(bool shift);
  void navigateEnd(bool shift);
  void navigatePageUp(bool shift);
  void navigatePageDown(bool shift);
  void navigateTop(bool shift);
  void navigateBottom(bool shift);
  void navigatePrevWord(bool shift);
  void navigateNextWord(bool shift);
  void startSelectionMode();
  void stopSelectionMode();
  void continueSelection(bool shift);
  void dragSelection(const Pos& newPos, const Pos& oldPos);
  void setSelectionStartPos(const Pos& pos);
  void setSelectionEndPos(const Pos& pos);
  void unselectAll();
  void setQuickScrollMode(bool flag);
  bool isColumnVisible(int column) const;
  bool isLineVisible(int line) const;
  // Compares the display column of the position.
  bool isPosVisible(const Pos& pos) const;

  void cmdSelectAll(GAbstractCommand* cmd = nullptr);
  void cmdUnselectAll(GAbstractCommand* cmd = nullptr);
  void cmdNavigateUp(GAbstractCommand* cmd = nullptr);
  void cmdNavigateDown(GAbstractCommand* cmd = nullptr);
  void cmdNavigateLeft(GAbstractCommand* cmd = nullptr);
  void cmdNavigateRight(GAbstractCommand* cmd = nullptr);
  void cmdNavigateHome(GAbstractCommand* cmd = nullptr);
  void cmdNavigateEnd(GAbstractCommand* cmd = nullptr);
  void cmdNavigatePrevWord(GAbstractCommand* cmd = nullptr);
  void cmdNavigateNextWord(GAbstractCommand* cmd = nullptr);
  void cmdNavigatePageUp(GAbstractCommand* cmd = nullptr);
  void cmdNavigatePageDown(GAbstractCommand* cmd = nullptr);
  void cmdNavigateTop(GAbstractCommand* cmd = nullptr);
  void cmdNavigateBottom(GAbstractCommand* cmd = nullptr);
  void cmdNavigateSelectUp(GAbstractCommand* cmd = nullptr);
  void cmdNavigateSelectDown(GAbstractCommand* cmd = nullptr);
  void cmdNavigateSelectLeft(GAbstractCommand* cmd = nullptr);
  void cmdNavigateSelectRight(GAbstractCommand* cmd = nullptr);
  void cmdNavigateSelectHome(GAbstractCommand* cmd = nullptr);
  void cmdNavigateSelectEnd(GAbstractCommand* cmd = nullptr);
  void cmdNavigateSelectPrevWord(GAbstractCommand* cmd = nullptr);
  void cmdNavigateSelectNextWord(GAbstractCommand* cmd = nullptr);
  void cmdNavigateSelectPageUp(GAbstractCommand* cmd = nullptr);
  void cmdNavigateSelectPageDown(GAbstractCommand* cmd = nullptr);
  void cmdNavigateSelectTop(GAbstractCommand* cmd = nullptr);
  void cmdNavigateSelectBottom(GAbstractCommand* cmd = nullptr);

  // ---- Mouse (GTextViewer-mouse.cpp) ----
  bool handleMouseMovement(int x, int y, bool rememberPoint);

  // ---- Search, go to line and clipboard (GTextViewer-search.cpp) ----
  // Steps one byte over every entry, line ends included; false at an end.
  bool stepPos(Pos& pos, bool forward) const;
  // The byte at the position, 0 past the end of the entry.
  char getCharAt(const Pos& pos) const;
  // ASCII letters fold when case does not count; other bytes compare as
  // they are.
  static bool CharsEqual(char a, char b, bool caseSensitive);
  bool findNextText(Pos& pos) const;
  bool matchesAt(const GString& text, const Pos& start, bool wholeWord, bool caseSensitive, bool forward) const;
  bool findNextTextAndSelect();
  bool hasSearchString() const;
  // The selection, its line ends as CR LF.
  GString& getSelectedText(GString& out) const;
  void cmdSearch(GAbstractCommand* cmd = nullptr);
  void cmdSearchNext(GAbstractCommand* cmd = nullptr);
  void cmdGoto(GAbstractCommand* cmd = nullptr);
  void cmdCopy(GAbstractCommand* cmd = nullptr);

  virtual bool onKeyDown(const GKeyMessage& key) override;

protected:
  // The cell of one character and a line: what a font change measures.
  // Sets the caret size and lays the window out again.
  void setFontMetrics(int charWidth, int lineHeight);

  virtual bool onButton1DblClk(int x, int y, const GWindowMessage::InputFlags& flags) override;
  virtual bool onButton1Down(int x, int y, const GWindowMessage::InputFlags& flags) override;
  virtual bool onButton1Up(int x, int y, const GWindowMessage::InputFlags& flags) override;
  virtual bool onButton2Down(int x, int y, const GWindowMessage::InputFlags& flags) override;
  virtual void onFocusSet() override;
  virtual bool onFontNameSizeChanged(const GString& font) override;
  virtual bool onInitMenu() override;
  virtual bool onMouseMove(int x, int y, const GWindowMessage::InputFlags& flags) override;
  virtual bool onPaint(GGraphics& g, const GRectangle& updateRect) override;
  virtual bool onSize(int width, int height) override;
  virtual bool onTimer(const GString& timerID, GObject* userData) override;

private:
  // Characters from the entry's start up to byte x (beyond its end, one
  // per missing byte), and the byte index of the n-th character.
  int charCountAt(int line, int x) const;
  int indexOfChar(int line, int chars, bool withoutLineEnds) const;
  // Display column of byte x in the entry, a position beyond the end one
  // column per byte; and the inverse.
  int columnOf(int line, int x) const;
  int xOfColumn(int line, int column) const;
  // The start of the character that holds byte x, x itself beyond the end.
  int snapToChar(int line, int x) const;
  int nextCharIndex(int line, int x) const;
  int prevCharIndex(int line, int x) const;
  // Cuts the entries from index on into their pieces; measure raises the
  // longest line.
  void splitFrom(int index, bool measure = true);
  void drawCells(GGraphics& g, const GString& text, int x, int bottom, const GColor& frg) const;
  void centreColumn(int column);
  void centreLine(int line);
  void verticalMove(int line);
  bool isWordChar(char c) const;
  void scrollText(int dx, int dy);
};

#endif
