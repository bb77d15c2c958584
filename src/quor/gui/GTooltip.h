#ifndef GTOOLTIP_H
#define GTOOLTIP_H

#include "quor/primitives/GObject.h"

class GAbstractToolbarWindow;
class GToolbarButton;
class GWindow;

// The one tooltip window that the tool-bar buttons of the process share: a
// small top-level window, made on first need, that shows the text of the
// button under the mouse below or above its bar. Menus, keys and commands
// hide it. Main thread only.
class GTooltip : public GObject
{
private:
  GToolbarButton* owner = nullptr;
  bool below = true;
  GWindow* window = nullptr;

  GTooltip() = default;
  virtual ~GTooltip() override;
  static GTooltip& Instance();

public:
  GTooltip(const GTooltip&) = delete;
  GTooltip& operator=(const GTooltip&) = delete;

  // Hides the tooltip: its button releases the mouse, the hint is cleared
  // and the button repaints without its forced border.
  static void Hide();

  // The button whose tooltip shows, or null; the side it asked for.
  static GToolbarButton* GetOwner();
  static bool IsBelow();
  // The tooltip window, made (again, when the system window died) on
  // demand; null until the first tooltip was asked for.
  static GWindow* GetWindow();
  static GWindow& EnsureWindow(GAbstractToolbarWindow& bar);
  static void SetOwner(GToolbarButton* button, bool below);

  // A button or bar that dies lets go of the tooltip quietly: no hint and
  // no repaint, since its parents may be dying as well.
  static void Forget(const GToolbarButton& button);
  static void Forget(const GAbstractToolbarWindow& bar);
};

#endif
