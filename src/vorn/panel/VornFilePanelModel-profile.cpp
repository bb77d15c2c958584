// The panel's settings: read at start in a fixed order, written back by
// save-on-exit category; one table a group, the colours in one of their own.
#include "vorn/panel/VornFilePanelModel.h"

#include "vorn/app/VornSettingsTable.h"

namespace {

typedef VornFilePanelModel M;
typedef VornFilePanelSortOptions S;
typedef VornFilePanelViewOptions V;
typedef VornFilePanelStartupOptions U;
typedef VornFilePanelFilterOptions F;
typedef VornFilePanelSelectOptions T;

// The font names are fields of the model itself, so this table is bound to M and is read and
// written with *this, where the other groups pass an option record. The second text in a row
// repeats the field's initialiser in the class; change both together.
constexpr VornSetting<M> FontRows[] = {
    Text<&M::fontBrief>("Brief", "9.WarpSans"), Text<&M::fontWide>("Wide", "9.WarpSans"),
    Text<&M::fontFull>("Full", "9.WarpSans"),   Text<&M::fontTree>("Tree", "9.WarpSans"),
    Text<&M::fontInfo>("Info", "9.WarpSans"),
};

// An unknown sort key or direction keeps the key as it was.
static_assert(S::KEY_COUNT == 4);
// Row What n and row How n describe the same key, with key 0 the leading one, as sortBy fills
// them. A fifth key would need a What4 and a How4 row, and the assertion above stops the build
// until this table is looked at.
constexpr VornSetting<S> SortRows[] = {
    ChoiceAt<&S::what, 0>("What0", S::SORT_BY_TYPE, S::SORT_NONE),
    ChoiceAt<&S::what, 1>("What1", S::SORT_BY_EXTENSION, S::SORT_NONE),
    ChoiceAt<&S::what, 2>("What2", S::SORT_BY_NAME, S::SORT_NONE),
    ChoiceAt<&S::what, 3>("What3", S::SORT_UNSORTED, S::SORT_NONE),
    ChoiceAt<&S::how, 0>("How0", S::SORT_ASCENDING, S::SORT_DESCENDING),
    ChoiceAt<&S::how, 1>("How1", S::SORT_ASCENDING, S::SORT_DESCENDING),
    ChoiceAt<&S::how, 2>("How2", S::SORT_ASCENDING, S::SORT_DESCENDING),
    ChoiceAt<&S::how, 3>("How3", S::SORT_ASCENDING, S::SORT_DESCENDING),
};

// An unknown mode or icon type keeps the field: it would leave the views
// without a font or a geometry.
constexpr VornSetting<V> ViewRows[] = {
    Flag<&V::showHeaderbar>("Headerbar", true),
    Flag<&V::showScrollbar>("Scrollbar", true),
    Flag<&V::showInfobar>("Infobar", true),
    Flag<&V::showIcons>("Icons", true),
    Flag<&V::showColumnsbar>("Columnsbar", true),
    Choice<&V::iconType>("IconType", V::SHOWICON_INTERNAL, V::SHOWICON_LARGE),
    Choice<&V::mode>("Mode", V::VIEWMODE_BRIEF, V::VIEWMODE_TREE),
    Choice<&V::prevMode>("PrevMode", V::VIEWMODE_WIDE, V::VIEWMODE_TREE),
    Flag<&V::showDriveButton>("DriveButt", true),
    Flag<&V::showUpDirButton>("UpDirButt", true),
    Flag<&V::showRootDirButton>("RootDirButt", true),
};

// The two flags are not equals: queryProfile tests startInCurDir first, so with both set the
// StartupDir text has no effect.
constexpr VornSetting<U> StartupRows[] = {
    Text<&U::startupDir>("StartupDir", ""),
    Flag<&U::startInCurDir>("StartupInCurDir", false),
    Flag<&U::useStartupDir>("UseStartupDir", false),
};

constexpr VornSetting<F> FilterRows[] = {
    Text<&F::include>("Include", "*"),
    Text<&F::exclude>("Exclude", ""),
    Flag<&F::hideArchived>("HideArchived", false),
    Flag<&F::hideHidden>("HideHidden", true),
    Flag<&F::hideSystem>("HideSystem", true),
    Flag<&F::hideReadOnly>("HideReadOnly", false),
    Flag<&F::showDirs>("ShowDirs", true),
    Flag<&F::showFiles>("ShowFiles", true),
};

// Both flags can come out of the settings as false; queryProfile corrects that pair after reading,
// so a new row here should be checked against that rule.
constexpr VornSetting<T> TaggingRows[] = {
    Flag<&T::tagFiles>("TagFiles", true),
    Flag<&T::tagDirs>("TagDirs", false),
};

// Ties a settings key to a colour field, so that the reading and the writing loop share one list
// and cannot drift apart. A colour added to the array is handled by both.
struct ColorKey {
  const char* key;
  // A pointer to member names the field without an object; it yields a colour only when applied to
  // one, as in colorOptions.*c.field.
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

// Loads the settings and sets the directory, but reads no items: that is left to a later fillList.
// Each group lives in a section derived from the panel's own, so for section "P" the sort keys are
// in "P(Sorting)" while CurDir, PrevDir and SelectedItem are in "P" itself.
void VornFilePanelModel::queryProfile(const GSectionBag& ini, const GString& section)
{
  ReadSettings(FontRows, ini, section + "(Fonts)", *this);
  ReadSettings(SortRows, ini, section + "(Sorting)", sortOptions);
  ReadSettings(ViewRows, ini, section + "(View)", viewOptions);
  // The current and the previous mode must differ after loading. If both were read as Brief, the
  // previous one becomes Wide; if both were Wide, it becomes Brief.
  if (viewOptions.prevMode == viewOptions.mode)
    viewOptions.prevMode = viewOptions.mode == V::VIEWMODE_BRIEF ? V::VIEWMODE_WIDE : V::VIEWMODE_BRIEF;
  ReadSettings(StartupRows, ini, section + "(Startup)", startupOptions);

  // A start directory that cannot be activated leaves the panel where it
  // is: in the process's current directory.
  GVfsLocal& root = vfsStack.getRootVfs();
  // When starting in the current directory, PrevDir is not read either, and previousDir keeps the
  // value it had.
  if (!startupOptions.startInCurDir) {
    if (startupOptions.useStartupDir) {
      (void)root.setCurrentDirectory(startupOptions.startupDir);
    } else {
      // Without a stored CurDir the root file system's own directory is used, so the call below
      // sets what is already set.
      GString dir = ini.getString(section, "CurDir", root.getCurrentDirectory(false));
      (void)root.setCurrentDirectory(dir);
    }
    previousDir = ini.getString(section, "PrevDir", previousDir);
  }

  // The items are not read yet, so the name can only be noted. fillList selects it after a reading
  // and then clears it.
  pendingSelectedItem = ini.getString(section, "SelectedItem", GString::Empty);

  ReadSettings(FilterRows, ini, section + "(Filter)", filterOptions);
  ReadSettings(TaggingRows, ini, section + "(Tagging)", selectOptions);
  // At least one kind must stay taggable: a stored pair of false and false becomes files only.
  if (!selectOptions.tagFiles && !selectOptions.tagDirs)
    selectOptions.tagFiles = true;

  // The colour already in the record is passed as the default, so colorOptions has to hold usable
  // colours before this loop.
  const GString colors = section + "(Colors)";
  for (const ColorKey& c : ColorKeys)
    colorOptions.*c.field = ini.getColor(colors, c.key, colorOptions.*c.field);
}

// The put and write calls are made for all groups, whatever the options say; whether a category is
// to be saved travels as the last argument. With force that argument is true throughout.
void VornFilePanelModel::writeProfile(GSectionBag& ini, const GString& section, bool force)
{
  const VornOptions::SaveOptions& save = getOptions().saveOnExit;
  bool curDir = force || isSaved(save.CurDir);
  // This is the local directory even while an archive is open: in C:\Work\a.zip\src the value is
  // C:\Work.
  GString dir = getCurrentSysDirectory(false);
  ini.putString(section, "CurDir", dir, curDir);
  ini.putString(section, "PrevDir", previousDir, curDir);
  ini.putString(section, "SelectedItem", getCurItemName(), force || isSaved(save.CurSelectedFileItem));

  WriteSettings(FontRows, ini, section + "(Fonts)", *this, force || isSaved(save.Fonts));
  WriteSettings(SortRows, ini, section + "(Sorting)", sortOptions, force || isSaved(save.PanelModesAndSortOptions));
  WriteSettings(ViewRows, ini, section + "(View)", viewOptions, force || isSaved(save.VisibilityStates));
  // Startup, filter and tagging have no category of their own and share this one.
  const bool other = force || isSaved(save.AllOther);
  WriteSettings(StartupRows, ini, section + "(Startup)", startupOptions, other);
  WriteSettings(FilterRows, ini, section + "(Filter)", filterOptions, other);
  WriteSettings(TaggingRows, ini, section + "(Tagging)", selectOptions, other);

  bool colors = force || isSaved(save.Colors);
  const GString colorSection = section + "(Colors)";
  for (const ColorKey& c : ColorKeys)
    ini.putObject(colorSection, c.key, colorOptions.*c.field, colors);
}
