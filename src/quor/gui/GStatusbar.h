#ifndef GSTATUSBAR_H
#define GSTATUSBAR_H

#include "quor/gui/GStaticText.h"
#include "quor/gui/GWindow.h"
#include "quor/util/GArray.h"

// The bottom line of a frame: a main text between cells at the left and the
// right end, and in place of all of them, while one is set, the hint of the
// menu item or tool-bar button under the pointer. Hints come and go with a
// delay, so that a pointer moving quickly does not make the bar flicker.
class GStatusbar : public GWindow
{
public:
  // Where a cell stands: from the left end, or (any other value) from the
  // right end.
  enum CellPos : unsigned char { LEFT = 0, RIGHT = 1 };

  // The delay of showing and of clearing a hint.
  static constexpr int HintDelayMillis = 500;

  // One cell: a small window that holds one content window and draws a line
  // border around it.
  class Cell : public GWindow
  {
  private:
    GStatusbar& statusbar;
    CellPos position;
    GWindow* window;
    bool autoDelete;

  public:
    Cell(GStatusbar& statusbar, CellPos position, GWindow* window, bool autoDelete, int options);
    virtual ~Cell() override;
    GStatusbar& getStatusbar() const { return statusbar; }
    CellPos getPosition() const { return position; }
    GWindow& getContentWindow() const { return *window; }
  };

private:
  GArray<Cell> cells;
  bool clearHintImmediately = false;
  GStaticText hintText;
  GStaticText mainText;
  Cell hintCell;
  Cell mainCell;

public:
  GStatusbar(const GString& name, const GString& constraints, GWindow& parent);
  virtual ~GStatusbar() override;

  // Throws GIllegalArgumentException when an added cell holds a window of
  // that name; the bar is then unchanged.
  Cell& addCell(GWindow* window, CellPos position, bool autoDelete);
  // A text cell width average characters wide (0 or less: as wide as its
  // text); the bar owns it.
  GStaticText& addTextCell(const GString& cellID, double width, CellPos position);
  // The content window of the added cell of that name (with case), or null.
  GWindow* getCellWindow(const GString& cellID) const;
  int getCellCount() const { return cells.getCount(); }
  Cell& getCell(int index) const { return cells.get(index); }
  Cell& getHintCell() { return hintCell; }
  Cell& getMainCell() { return mainCell; }

  void setClearHintImmediately(bool flag) { clearHintImmediately = flag; }
  bool isClearHintImmediately() const { return clearHintImmediately; }

  virtual GString getHintText() const;
  virtual GString getMainText() const;
  virtual void setCellValue(const GString& cellID, const GString& value);
  virtual void setHintText(const GString& text);

  virtual int getPreferredHeight() const override;
  virtual void layout() override;
  virtual void queryProfile(const GString& section) override;
  virtual void setText(const GString& text) override;
  virtual void writeProfile(const GString& section, bool force) override;

protected:
  virtual bool onFontNameSizeChanged(const GString& font) override;
  virtual bool onTimer(const GString& timerID, GObject* userData) override;
};

#endif
