/*
 * Fills a panel's colour set with its defaults, at construction and at every reset. The version
 * without arguments fetches the system's dialog background and hands it to the other, which sets
 * all the fields, some fixed and some derived.
 */
#include "vorn/panel/VornFilePanelColorOptions.h"

#include "quor/sys/GSystem.h"

VornFilePanelColorOptions::VornFilePanelColorOptions()
{
  // Inside a constructor this runs this class's own version, even while a derived object is being
  // built.
  setDefaults();
}

VornFilePanelColorOptions::~VornFilePanelColorOptions() = default;

void VornFilePanelColorOptions::setDefaults()
{
  setDefaults(GSystem::GetSystemColor(GSystem::SCID_DIALOGBACKGROUND));
}

void VornFilePanelColorOptions::setDefaults(const GColor& dialogBackground)
{
  const GColor white(255, 255, 255);
  const GColor black(0, 0, 0);
  const GColor grey(127, 127, 127);
  const GColor headerInactive = dialogBackground.getDarker(32, true);
  itemBck = white.getDarker(24, true);
  // Derived from itemBck, like two of the selection colours below, so itemBck must be assigned
  // first.
  itemBckMarked = itemBck.getDarker(24, true);
  itemDirTxt = GColor(127, 0, 0);
  itemFileTxt = black;
  itemReadOnlyTxt = GColor(0, 127, 127);
  itemSysHiddenTxt = grey;
  itemArchiveTxt = GColor(0, 127, 0);
  itemSelectedBckActive = GColor(128, 180, 246);
  itemSelectedBckActiveMarked = itemBck.getDarker(48, true);
  itemSelectedBckInactive = itemBck.getBrighter(6, true);
  itemSelectedThinActive = black;
  itemSelectedThinInactive = grey;
  headerActiveBck = GColor(50, 106, 198);
  headerActiveTxt = white;
  headerActiveBckWhenInsideVfs = GColor(150, 0, 0);
  headerActiveTxtWhenInsideVfs = white;
  headerInactiveBck = headerInactive;
  headerInactiveTxt = white;
  headerInactiveBckWhenInsideVfs = headerInactive;
  headerInactiveTxtWhenInsideVfs = white;
}
