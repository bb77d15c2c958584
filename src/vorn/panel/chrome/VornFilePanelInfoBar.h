#ifndef VORNFILEPANELINFOBAR_H
#define VORNFILEPANELINFOBAR_H

#include "quor/gui/GStatusbar.h"

class VornFileItem;
class VornFilePanel;
class VornFilePanelFrame;

// The status bar below a panel: the current item's name, size, attribute
// letters, date and time, or, while items are tagged, a hint with how many
// bytes in how many files are tagged.
class VornFilePanelInfoBar : public GStatusbar
{
public:
  VornFilePanelFrame& frameWin;

  VornFilePanelInfoBar(VornFilePanelFrame& frame, const GString& constraints);
  virtual ~VornFilePanelInfoBar() override;

  VornFilePanel& getPanel() const;
  // Refreshes every cell from the panel; the contents follow the panel
  // even while the bar has no room.
  void updateInfo();
  virtual int getPreferredHeight() const override;

  // "a", "r", "h", "s" in that order, a dot for each attribute not set.
  static GString AttributeLetters(const VornFileItem& item);
  // The item's size scaled with short units, or the program's directory
  // label for a directory whose size was not calculated.
  static GString SizeText(const VornFileItem& item);
};

#endif
