// A text viewer with fixed cell metrics (8 by 16 pels unless a test says
// otherwise) in a shown top-level window, and input for it as the display
// would give it.
#ifndef TESTS_QUOR_GUI_TEXTVIEWERFIXTURE_H
#define TESTS_QUOR_GUI_TEXTVIEWERFIXTURE_H

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "os2/lxtest.h"
#include "quor/gui/ControlFixture.h"
#include "quor/gui/GScrollbar.h"
#include "quor/gui/GTextViewer.h"

namespace guitest {

class FixedViewer : public GTextViewer
{
public:
  int cellWidth = 8;
  int cellHeight = 16;
  int userLine = 0;
  int caretMoves = 0;

  FixedViewer(GWindow& parent, bool followEnd, bool bottomAligned, SearchParams* params)
      : GTextViewer(params, "Viewer", "", parent, followEnd, bottomAligned)
  {
    setFontMetrics(cellWidth, cellHeight);
  }
  void setCell(int width, int height)
  {
    cellWidth = width;
    cellHeight = height;
    setFontMetrics(width, height);
  }
  virtual int getUserSelectedLineNumber() override { return userLine; }
  std::map<std::string, bool> enabled;
  virtual void setCommandEnableState(const char* commandID, bool enable) override { enabled[commandID] = enable; }
  bool initMenu() { return onInitMenu(); }
  // The press as the window gets it, whatever the display does first.
  void press(int x, int y) { (void)onButton1Down(x, y, GWindowMessage::InputFlags()); }
  virtual void onCaretPosChanged() override { caretMoves++; }

protected:
  // The font of the machine never changes the cell a test counts with.
  virtual bool onFontNameSizeChanged(const GString&) override
  {
    setFontMetrics(cellWidth, cellHeight);
    return true;
  }
};

// Search parameters that record what the viewer asked of them.
class RecordingSearch : public GTextViewer::SearchParams
{
public:
  int edits = 0;
  int notFound = 0;
  bool confirm = true;
  virtual bool userEditSearchParams(GWindow&) override
  {
    edits++;
    return confirm;
  }
  virtual void onSearchStringNotFound(GWindow&) override { notFound++; }
};

class TextViewerTest : public ControlTest
{
protected:
  RecordingSearch search;
  std::unique_ptr<FixedViewer> viewer;

  // A viewer of the client size (the scroll bars come on top of it).
  FixedViewer& make(int width = 200, int height = 100, bool followEnd = false, bool bottomAligned = false)
  {
    viewer = std::make_unique<FixedViewer>(*top, followEnd, bottomAligned, &search);
    resize(width, height);
    return *viewer;
  }

  // Sizes the container so that the text window itself gets the size, with
  // room for whichever bars show.
  void resize(int width, int height)
  {
    for (int round = 0; round < 3; round++) {
      const int barW = viewer->getVScrollBar()->isVisible() ? GWindow::GetVScrollbarWidth() : 0;
      const int barH = viewer->getHScrollBar()->isVisible() ? GWindow::GetVScrollbarWidth() : 0;
      place(*viewer, width + barW, height + barH);
      const GDimension size = viewer->getWindowSize();
      if (size.width == width && size.height == height)
        return;
    }
  }

  void fill(std::initializer_list<const char*> texts)
  {
    for (const char* t : texts)
      viewer->appendLine(t);
    pump();
  }

  std::vector<std::string> entries() const
  {
    std::vector<std::string> out;
    for (int i = 0; i < viewer->getLinesCount(); i++)
      out.emplace_back(viewer->getIndexedLine(i).cstring());
    return out;
  }

  std::string selected() const
  {
    GString s;
    return viewer->getSelectedText(s).cstring();
  }

  static std::string pos(const GTextViewer::Pos& p) { return p.toString().cstring(); }
  std::string caret() const { return pos(viewer->getCurrentPos()); }
  std::string selectionText() const
  {
    const GTextViewer::Selection& s = viewer->getSelection();
    return pos(s.selectionStart) + "-" + pos(s.selectionEnd);
  }

  // A key pressed and released, given to the focused viewer.
  void key(ULONG virtualKey, ULONG flags = 0, ULONG codePoint = 0)
  {
    viewer->grabFocus();
    InjectKey(top->getHWND(), flags, virtualKey, 0, codePoint);
    pump();
  }
  void ctrlLetter(char c) { key(0, KC_CTRL, static_cast<ULONG>(c)); }

  // Mouse input at a point of the viewer (its own bottom-up pels).
  void mouse(ULONG kind, int x, int y, ULONG button = 1, bool doubleClick = false)
  {
    POINTL p = {x, y};
    ASSERT_TRUE(WinMapWindowPoints(viewer->getHWND(), top->getHWND(), &p, 1));
    LXINPUT in{};
    in.kind = kind;
    in.hwndTop = top->getHWND();
    in.x = p.x;
    in.y = p.y;
    in.button = button;
    in.doubleClick = doubleClick;
    ASSERT_TRUE(LxInjectInput(&in));
    pump();
  }
  // The middle of a visible row's cell at a display column.
  int rowY(int row) const { return viewer->getLineTopY(viewer->getFirstVisibleLine() + row) - 8; }
  int colX(int column) const { return column * viewer->getCharWidth() + 2; }
};

}  // namespace guitest

#endif
