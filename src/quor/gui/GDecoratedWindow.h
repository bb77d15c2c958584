#ifndef GDECORATEDWINDOW_H
#define GDECORATEDWINDOW_H

#include "quor/gui/GWindow.h"

class GContainerWindow;
class GScrollbar;

// A window with its own vertical and horizontal scroll bar. It lives in a
// container ("Container"; a second one under the same parent is named as
// an unnamed child is) under the given parent, beside the bars "VScroll"
// (east) and "HScroll" (south); showing, hiding, enabling, moving and sizing
// act on the container, so the window and its bars go together. The bars'
// commands arrive as the virtual scroll handlers below; the line, page and
// slider handlers do nothing here.
class GDecoratedWindow : public GWindow
{
private:
  GContainerWindow* container = nullptr;
  GScrollbar* vScrollBar = nullptr;
  GScrollbar* hScrollBar = nullptr;
  // The owner wants the bar; it is shown only while there is something to
  // scroll, unless shown by setVScrollBarVisible.
  bool vScrollBarEnabled = false;
  bool hScrollBarEnabled = false;
  // The bar whose automatic show or hide is being laid out. Showing a bar
  // narrows the window, and an owner that then recomputes its range could
  // hide the bar again, and so on without end at a boundary size.
  const GScrollbar* barBeingToggled = nullptr;

public:
  GDecoratedWindow(const GString& name, const GString& constraints, GWindow* parent,
                   const GString& text = GString::Empty, ULONG winStyle = WS_VISIBLE, int options = 0);
  virtual ~GDecoratedWindow() override;

  GContainerWindow* getContainer() const { return container; }
  GScrollbar* getVScrollBar() const { return vScrollBar; }
  GScrollbar* getHScrollBar() const { return hScrollBar; }
  bool isVScrollBarVisible() const { return vScrollBarEnabled; }
  bool isHScrollBarVisible() const { return hScrollBarEnabled; }
  // Whether the bar's window is enabled; the system disables a bar that has
  // nothing to scroll.
  bool isHScrollBarEnabled() const;

  virtual bool isVisible() const override;
  virtual void setEnabled(bool enable = true, bool repaint = true) override;
  virtual void setVisible(bool flag = true) override;
  virtual void setWindowBounds(int x, int y, int width, int height) override;
  virtual void setWindowPos(int x, int y) override;
  virtual void setWindowSize(int width, int height) override;

  // Sets the bar's values; an enabled bar is then shown exactly while its
  // range is above 0, unless noAutoShow.
  void setVScrollBarValues(int position, int range, int visibleAmount, bool noAutoShow = false);
  void setHScrollBarValues(int position, int range, int visibleAmount, bool noAutoShow = false);
  // As the values, with the position put at 0.
  void setVScrollBarRange(int range, int visibleAmount, bool noAutoShow = false);
  void setHScrollBarRange(int range, int visibleAmount, bool noAutoShow = false);
  void setVScrollBarPos(int position);
  void setHScrollBarPos(int position);
  // Enables the bar and shows it, or disables and hides it.
  void setVScrollBarVisible(bool flag);
  void setHScrollBarVisible(bool flag);

  virtual MRESULT handleWindowMessage(GWindowMessage& msg) override;

  // The scroll commands (SB_*) with the position in the bar's program range;
  // a command beyond an end is handled without calling a handler.
  virtual bool onHScroll(int command, int position);
  virtual bool onHScrollLineUp() { return false; }
  virtual bool onHScrollLineDown() { return false; }
  virtual bool onHScrollPageUp() { return false; }
  virtual bool onHScrollPageDown() { return false; }
  virtual bool onHScrollSliderTrack(int) { return false; }
  virtual bool onVScroll(int command, int position);
  virtual bool onVScrollLineUp() { return false; }
  virtual bool onVScrollLineDown() { return false; }
  virtual bool onVScrollPageUp() { return false; }
  virtual bool onVScrollPageDown() { return false; }
  virtual bool onVScrollSliderTrack(int) { return false; }

private:
  // The decision shared by both bars: which handler a command calls, if any.
  struct Handlers {
    bool (GDecoratedWindow::*lineUp)();
    bool (GDecoratedWindow::*lineDown)();
    bool (GDecoratedWindow::*pageUp)();
    bool (GDecoratedWindow::*pageDown)();
    bool (GDecoratedWindow::*sliderTrack)(int);
  };
  bool dispatchScroll(const GScrollbar& bar, const Handlers& handlers, int command, int position);
  void autoShow(GScrollbar& bar, bool enabled, bool noAutoShow);
  void showBar(GScrollbar& bar, bool& enabled, bool flag);
};

#endif
