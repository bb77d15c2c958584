// The panel's settings: read at start in a fixed order, written back by
// save-on-exit category.
#include "quor/primitives/GVArgs.h"
#include "vorn/panel/VornFilePanelModel.h"

namespace {

// Every read passes the current value as default, so that a missing key
// leaves the field as it was.
void GetBool(const GSectionBag& ini, const GString& section, const char* key, bool& field)
{
  field = ini.getBool(section, key, field);
}

void GetString(const GSectionBag& ini, const GString& section, const char* key, GString& field)
{
  field = ini.getString(section, key, field);
}

template <class E>
void GetInRange(const GSectionBag& ini, const GString& section, const char* key, E& field, int max)
{
  // A value out of range keeps the field: an unknown mode or icon type
  // would leave the views without a font or a geometry.
  int v = ini.getInt(section, key, static_cast<int>(field));
  if (v >= 0 && v <= max)
    field = static_cast<E>(v);
}

struct ColorKey {
  const char* key;
  GColor VornFilePanelColorOptions::*field;
};

// The colour keys in the order the settings read and write them.
const ColorKey ColorKeys[] = {
    {"itemBck", &VornFilePanelColorOptions::itemBck},
    {"itemBckMarked", &VornFilePanelColorOptions::itemBckMarked},
    {"itemDirTxt", &VornFilePanelColorOptions::itemDirTxt},
    {"itemFileTxt", &VornFilePanelColorOptions::itemFileTxt},
    {"itemReadOnlyTxt", &VornFilePanelColorOptions::itemReadOnlyTxt},
    {"itemSysHiddenTxt", &VornFilePanelColorOptions::itemSysHiddenTxt},
    {"itemArchiveTxt", &VornFilePanelColorOptions::itemArchiveTxt},
    {"itemSelectedBckActive", &VornFilePanelColorOptions::itemSelectedBckActive},
    {"itemSelectedBckActiveMarked", &VornFilePanelColorOptions::itemSelectedBckActiveMarked},
    {"itemSelectedBckInactive", &VornFilePanelColorOptions::itemSelectedBckInactive},
    {"itemSelectedThinInactive", &VornFilePanelColorOptions::itemSelectedThinInactive},
    {"itemSelectedThinActive", &VornFilePanelColorOptions::itemSelectedThinActive},
    {"headerActiveBck", &VornFilePanelColorOptions::headerActiveBck},
    {"headerActiveTxt", &VornFilePanelColorOptions::headerActiveTxt},
    {"headerInactiveBck", &VornFilePanelColorOptions::headerInactiveBck},
    {"headerInactiveTxt", &VornFilePanelColorOptions::headerInactiveTxt},
    {"headerActiveBckWhenInsideVfs", &VornFilePanelColorOptions::headerActiveBckWhenInsideVfs},
    {"headerActiveTxtWhenInsideVfs", &VornFilePanelColorOptions::headerActiveTxtWhenInsideVfs},
    {"headerInactiveBckWhenInsideVfs", &VornFilePanelColorOptions::headerInactiveBckWhenInsideVfs},
    {"headerInactiveTxtWhenInsideVfs", &VornFilePanelColorOptions::headerInactiveTxtWhenInsideVfs},
};

}  // namespace

void VornFilePanelModel::queryProfile(const GSectionBag& ini, const GString& section)
{
  typedef VornFilePanelViewOptions V;
  const GString fonts = section + "(Fonts)";
  GetString(ini, fonts, "Brief", fontBrief);
  GetString(ini, fonts, "Wide", fontWide);
  GetString(ini, fonts, "Full", fontFull);
  GetString(ini, fonts, "Tree", fontTree);
  GetString(ini, fonts, "Info", fontInfo);

  // Sort keys are taken as read: an unknown key compares equal.
  const GString sorting = section + "(Sorting)";
  for (int i = 0; i < VornFilePanelSortOptions::KEY_COUNT; i++)
    sortOptions.what[i] = static_cast<VornFilePanelSortOptions::SORT_WHAT>(
        ini.getInt(sorting, GString("What%d", GVArgs(i)), sortOptions.what[i]));
  for (int i = 0; i < VornFilePanelSortOptions::KEY_COUNT; i++)
    sortOptions.how[i] = static_cast<VornFilePanelSortOptions::SORT_HOW>(
        ini.getInt(sorting, GString("How%d", GVArgs(i)), sortOptions.how[i]));

  const GString view = section + "(View)";
  GetBool(ini, view, "Headerbar", viewOptions.showHeaderbar);
  GetBool(ini, view, "Scrollbar", viewOptions.showScrollbar);
  GetBool(ini, view, "Infobar", viewOptions.showInfobar);
  GetBool(ini, view, "Icons", viewOptions.showIcons);
  GetBool(ini, view, "Columnsbar", viewOptions.showColumnsbar);
  GetInRange(ini, view, "IconType", viewOptions.iconType, V::SHOWICON_LARGE);
  GetBool(ini, view, "DriveButt", viewOptions.showDriveButton);
  GetBool(ini, view, "UpDirButt", viewOptions.showUpDirButton);
  GetBool(ini, view, "RootDirButt", viewOptions.showRootDirButton);
  GetInRange(ini, view, "Mode", viewOptions.mode, V::VIEWMODE_TREE);
  GetInRange(ini, view, "PrevMode", viewOptions.prevMode, V::VIEWMODE_TREE);
  if (viewOptions.prevMode == viewOptions.mode)
    viewOptions.prevMode = viewOptions.mode == V::VIEWMODE_BRIEF ? V::VIEWMODE_WIDE : V::VIEWMODE_BRIEF;

  const GString startup = section + "(Startup)";
  GetString(ini, startup, "StartupDir", startupOptions.startupDir);
  GetBool(ini, startup, "StartupInCurDir", startupOptions.startInCurDir);
  GetBool(ini, startup, "UseStartupDir", startupOptions.useStartupDir);

  // A start directory that cannot be activated leaves the panel where it
  // is: in the process's current directory.
  GVfsLocal& root = vfsStack.getRootVfs();
  if (!startupOptions.startInCurDir) {
    if (startupOptions.useStartupDir) {
      (void)root.setCurrentDirectory(startupOptions.startupDir);
    } else {
      GString dir = ini.getString(section, "CurDir", root.getCurrentDirectory(false));
      (void)root.setCurrentDirectory(dir);
    }
    GetString(ini, section, "PrevDir", previousDir);
  }

  pendingSelectedItem = ini.getString(section, "SelectedItem", GString::Empty);

  const GString filter = section + "(Filter)";
  GetString(ini, filter, "Include", filterOptions.include);
  GetString(ini, filter, "Exclude", filterOptions.exclude);
  GetBool(ini, filter, "HideArchived", filterOptions.hideArchived);
  GetBool(ini, filter, "HideHidden", filterOptions.hideHidden);
  GetBool(ini, filter, "HideSystem", filterOptions.hideSystem);
  GetBool(ini, filter, "HideReadOnly", filterOptions.hideReadOnly);
  GetBool(ini, filter, "ShowDirs", filterOptions.showDirs);
  GetBool(ini, filter, "ShowFiles", filterOptions.showFiles);

  const GString tagging = section + "(Tagging)";
  GetBool(ini, tagging, "TagFiles", selectOptions.tagFiles);
  GetBool(ini, tagging, "TagDirs", selectOptions.tagDirs);
  if (!selectOptions.tagFiles && !selectOptions.tagDirs)
    selectOptions.tagFiles = true;

  const GString colors = section + "(Colors)";
  for (const ColorKey& c : ColorKeys)
    colorOptions.*c.field = ini.getColor(colors, c.key, colorOptions.*c.field);
}

void VornFilePanelModel::writeProfile(GSectionBag& ini, const GString& section, bool force)
{
  const VornOptions::SaveOptions& save = getOptions().saveOnExit;
  bool curDir = force || isSaved(save.CurDir);
  GString dir = getCurrentSysDirectory(false);
  ini.putString(section, "CurDir", dir, curDir);
  ini.putString(section, "PrevDir", previousDir, curDir);
  ini.putString(section, "SelectedItem", getCurItemName(), force || isSaved(save.CurSelectedFileItem));

  bool fonts = force || isSaved(save.Fonts);
  const GString fontSection = section + "(Fonts)";
  ini.putString(fontSection, "Brief", fontBrief, fonts);
  ini.putString(fontSection, "Wide", fontWide, fonts);
  ini.putString(fontSection, "Full", fontFull, fonts);
  ini.putString(fontSection, "Tree", fontTree, fonts);
  ini.putString(fontSection, "Info", fontInfo, fonts);

  bool sort = force || isSaved(save.PanelModesAndSortOptions);
  const GString sorting = section + "(Sorting)";
  for (int i = 0; i < VornFilePanelSortOptions::KEY_COUNT; i++)
    ini.putInt(sorting, GString("What%d", GVArgs(i)), sortOptions.what[i], sort);
  for (int i = 0; i < VornFilePanelSortOptions::KEY_COUNT; i++)
    ini.putInt(sorting, GString("How%d", GVArgs(i)), sortOptions.how[i], sort);

  bool vis = force || isSaved(save.VisibilityStates);
  const GString view = section + "(View)";
  ini.putBool(view, "Headerbar", viewOptions.showHeaderbar, vis);
  ini.putBool(view, "Scrollbar", viewOptions.showScrollbar, vis);
  ini.putBool(view, "Infobar", viewOptions.showInfobar, vis);
  ini.putBool(view, "Icons", viewOptions.showIcons, vis);
  ini.putBool(view, "Columnsbar", viewOptions.showColumnsbar, vis);
  ini.putInt(view, "IconType", viewOptions.iconType, vis);
  ini.putInt(view, "Mode", viewOptions.mode, vis);
  ini.putInt(view, "PrevMode", viewOptions.prevMode, vis);
  ini.putBool(view, "DriveButt", viewOptions.showDriveButton, vis);
  ini.putBool(view, "UpDirButt", viewOptions.showUpDirButton, vis);
  ini.putBool(view, "RootDirButt", viewOptions.showRootDirButton, vis);

  bool other = force || isSaved(save.AllOther);
  const GString startup = section + "(Startup)";
  ini.putString(startup, "StartupDir", startupOptions.startupDir, other);
  ini.putBool(startup, "StartupInCurDir", startupOptions.startInCurDir, other);
  ini.putBool(startup, "UseStartupDir", startupOptions.useStartupDir, other);

  const GString filter = section + "(Filter)";
  ini.putString(filter, "Include", filterOptions.include, other);
  ini.putString(filter, "Exclude", filterOptions.exclude, other);
  ini.putBool(filter, "HideArchived", filterOptions.hideArchived, other);
  ini.putBool(filter, "HideHidden", filterOptions.hideHidden, other);
  ini.putBool(filter, "HideSystem", filterOptions.hideSystem, other);
  ini.putBool(filter, "HideReadOnly", filterOptions.hideReadOnly, other);
  ini.putBool(filter, "ShowDirs", filterOptions.showDirs, other);
  ini.putBool(filter, "ShowFiles", filterOptions.showFiles, other);

  const GString tagging = section + "(Tagging)";
  ini.putBool(tagging, "TagFiles", selectOptions.tagFiles, other);
  ini.putBool(tagging, "TagDirs", selectOptions.tagDirs, other);

  bool colors = force || isSaved(save.Colors);
  const GString colorSection = section + "(Colors)";
  for (const ColorKey& c : ColorKeys)
    ini.putObject(colorSection, c.key, colorOptions.*c.field, colors);
}
