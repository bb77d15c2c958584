#ifndef GTOOLTIP_H
#define GTOOLTIP_H

// The one tooltip window that the tool-bar buttons share. Menus, keys and
// commands hide it; the tooltip window itself comes with the tool bars.
class GTooltip
{
public:
  GTooltip() = delete;

  // The tool bars install what hides their tooltip; until then there is
  // nothing on the screen to hide.
  typedef void (*Hider)();
  static void SetHider(Hider hider);

  static void Hide();
};

#endif
