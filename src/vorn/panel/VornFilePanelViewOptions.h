/*
 * Holds the display settings of one panel as plain values that are copied as a whole. The
 * constructor calls setDefaults, which replaces the initialisers given here, so a new object has
 * its bars on although they are declared false.
 */
#ifndef VORNFILEPANELVIEWOPTIONS_H
#define VORNFILEPANELVIEWOPTIONS_H

#include "vorn/app/VornAbstractOptions.h"

// What a panel shows: its bars, its icons and its view mode.
class VornFilePanelViewOptions : public VornAbstractOptions
{
public:
  enum SHOWICON : unsigned char { SHOWICON_INTERNAL = 0, SHOWICON_SMALL = 1, SHOWICON_LARGE = 2 };
  enum VIEWMODE : unsigned char {
    VIEWMODE_BRIEF = 0,
    VIEWMODE_WIDE = 1,
    VIEWMODE_FULL = 2,
    VIEWMODE_INFO = 3,
    VIEWMODE_TREE = 4
  };

  bool showHeaderbar = false;
  bool showScrollbar = false;
  bool showInfobar = false;
  bool showColumnsbar = false;
  bool showIcons = false;
  SHOWICON iconType = SHOWICON_INTERNAL;
  VIEWMODE mode = VIEWMODE_BRIEF;
  // Starts as wide after setDefaults, not as the brief given here.
  VIEWMODE prevMode = VIEWMODE_BRIEF;
  bool showDriveButton = false;
  bool showUpDirButton = false;
  bool showRootDirButton = false;

  VornFilePanelViewOptions();
  VornFilePanelViewOptions(const VornFilePanelViewOptions& src) = default;
  virtual ~VornFilePanelViewOptions() override;

  VornFilePanelViewOptions& operator=(const VornFilePanelViewOptions& src) = default;

  virtual void setDefaults() override;
};

#endif
