#ifndef GFOCUSMANAGER_H
#define GFOCUSMANAGER_H

class GWindow;

// The Tab order of a window tree: depth first through the visible windows
// below the nearest focus cycle root, round from the last to the first.
class GFocusManager
{
public:
  virtual ~GFocusManager() = default;
  // With skipOily oily windows are passed over, forward their children too.
  virtual void focusNextComponent(GWindow& win, bool skipOily);
  virtual void focusPreviousComponent(GWindow& win, bool skipOily);

  // The window that Tab or Shift+Tab would go to, or null.
  static GWindow* FindNext(GWindow& win, bool skipOily);
  static GWindow* FindPrevious(GWindow& win, bool skipOily);
};

#endif
