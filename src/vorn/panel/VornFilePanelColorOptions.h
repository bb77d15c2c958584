#ifndef VORNFILEPANELCOLOROPTIONS_H
#define VORNFILEPANELCOLOROPTIONS_H

#include "quor/gui/GColor.h"
#include "vorn/app/VornAbstractOptions.h"

// The twenty colours of a panel. The field names are also the settings keys.
class VornFilePanelColorOptions : public VornAbstractOptions
{
public:
  GColor itemBck;
  GColor itemBckMarked;
  GColor itemDirTxt;
  GColor itemFileTxt;
  GColor itemReadOnlyTxt;
  GColor itemSysHiddenTxt;
  GColor itemArchiveTxt;
  GColor itemSelectedBckActive;
  GColor itemSelectedBckActiveMarked;
  GColor itemSelectedBckInactive;
  GColor itemSelectedThinActive;
  GColor itemSelectedThinInactive;
  GColor headerActiveBck;
  GColor headerActiveTxt;
  GColor headerActiveBckWhenInsideVfs;
  GColor headerActiveTxtWhenInsideVfs;
  GColor headerInactiveBck;
  GColor headerInactiveTxt;
  GColor headerInactiveBckWhenInsideVfs;
  GColor headerInactiveTxtWhenInsideVfs;

  VornFilePanelColorOptions();
  VornFilePanelColorOptions(const VornFilePanelColorOptions& src) = default;
  virtual ~VornFilePanelColorOptions() override;

  VornFilePanelColorOptions& operator=(const VornFilePanelColorOptions& src) = default;

  // The inactive header follows the window system's dialog background, so
  // it is read anew at every reset.
  virtual void setDefaults() override;

  // The defaults for a given dialog background.
  void setDefaults(const GColor& dialogBackground);
};

#endif
