#ifndef VORNFILEPANELMODEL_H
#define VORNFILEPANELMODEL_H

#include <algorithm>

#include "quor/util/GSectionBag.h"
#include "quor/util/GStack.h"
#include "quor/vfs/GVfsLocal.h"
#include "vorn/panel/VornFileItemContainer.h"
#include "vorn/panel/VornFilePanelColorOptions.h"
#include "vorn/panel/VornFilePanelFilterOptions.h"
#include "vorn/panel/VornFilePanelSelectOptions.h"
#include "vorn/panel/VornFilePanelSortOptions.h"
#include "vorn/panel/VornFilePanelStartupOptions.h"
#include "vorn/panel/VornFilePanelViewOptions.h"
#include "vorn/app/VornOptions.h"

// Everything a file panel knows apart from its window: the stack of file
// systems it is in, the items of its directory, the current item and the
// tags, the option records and the settings. The panel window owns one and
// lends it a Host for what only a window can do (message boxes, repaints,
// the reading job's dialog), so that the model runs and is tested without
// a display.
//
// Index:
//   1. Items and the current item
//   2. Reading and sorting
//   3. Navigation
//   4. Settings
class VornFilePanelModel
{
public:
  // The stack of file systems: the local file system at the bottom, one
  // archive on top of it per archive entered.
  class VfsStack : public GStack<GVfs>
  {
  public:
    VfsStack();
    virtual ~VfsStack() override;

    GVfsLocal& getRootVfs() const;
    bool isRootVfsOnly() const { return getCount() == 1; }
    // Removes and deletes the top unless it is the root.
    void pop();
    GVfsLocal& popToRoot();
    // The local directory, then each archive's name and current
    // directory, joined with backslashes: "C:\Work\a.zip\src".
    GString getFullVirtualPath() const;
  };

  // What the model asks of the window and the program around it. Every
  // operation has a quiet default, which is what a panel without a window
  // gets.
  class Host
  {
  public:
    virtual ~Host() {}
    // Runs the read as the progress-dialog job and returns when it has
    // ended; false when the file system failed (the error was shown). The
    // default reads on the calling thread.
    virtual bool runReadJob(VornFilePanelModel& model);
    // An error message box owned by the main window, when it is up.
    virtual void showError(const GString& /*message*/) {}
    // The panel's directory was activated: the header, the main window's
    // title ("Tarvo - <dir>"), the prompt and the free-space cell follow.
    virtual void currentDirectoryChanged() {}
    // The items were replaced or re-sorted: the columns follow them.
    virtual void itemsChanged() {}
    // The item at a valid index becomes current; a window also scrolls it
    // into view and tells the info bar.
    virtual void makeItemCurrent(VornFilePanelModel& model, int index) { model.curItem = index; }
    // The directory history of the command line.
    virtual void addToDirHistory(const GString& /*dir*/) {}
    // The drive's directory cache; false when nothing was picked.
    virtual bool pickDirFromCache(const GString& /*match*/, GString& /*dir*/) { return false; }
    // Starts a file as a program, or opens a directory as a desktop folder;
    // the path is one argument, never command-line text.
    virtual bool startProgram(const GString& /*path*/) { return false; }
    virtual bool openFolder(const GString& /*path*/) { return false; }
  };

  // The default widths of the 256 byte values until the views measure the
  // font: every character counts 1.
  static constexpr int CharWidthCount = 256;

  // The settings "addToItemWidth" and "addToItemHeight" in pels, kept to a
  // range that no sum of widths or heights overflows.
  static constexpr int MaxItemExtra = 255;
  static int ClampItemExtra(int pels) { return pels < -MaxItemExtra ? -MaxItemExtra : std::min(pels, MaxItemExtra); }

private:
  Host* host;
  const VornOptions* options;

public:
  VornFileItemContainer items;
  VfsStack vfsStack;
  GString previousDir;
  GString pendingSelectedItem;
  int curItem = -1;
  int firstVisibleItem = -1;
  int firstVisibleColumn = 0;
  int firstColumnOffset = 0;
  int maxNameWidth = 0;
  int maxExtWidth = 0;
  int hiddenIndicatorWidth = 0;
  int iconSize = 0;
  int numTagged = 0;
  unsigned long long sizeTagged = 0;
  GString fontBrief = "9.WarpSans";
  GString fontWide = "9.WarpSans";
  GString fontFull = "9.WarpSans";
  GString fontTree = "9.WarpSans";
  GString fontInfo = "9.WarpSans";
  VornFilePanelColorOptions colorOptions;
  VornFilePanelSelectOptions selectOptions;
  VornFilePanelSortOptions sortOptions;
  VornFilePanelFilterOptions filterOptions;
  VornFilePanelStartupOptions startupOptions;
  VornFilePanelViewOptions viewOptions;
  int charWidths[CharWidthCount];

  // Both may be null: no host is the quiet default, no options the
  // defaults of VornOptions.
  VornFilePanelModel(Host* host, const VornOptions* options);
  ~VornFilePanelModel();
  VornFilePanelModel(const VornFilePanelModel&) = delete;
  VornFilePanelModel& operator=(const VornFilePanelModel&) = delete;

  Host& getHost() const;
  const VornOptions& getOptions() const;

  // --- 1. Items and the current item -------------------------------------------------

  VornFileItem* getCurItem();
  GString getCurItemName();
  GString getCurItemPath();
  // Makes the item of that exact name current; false when there is none.
  // Both go through the host, so that a window shows the item.
  bool selectItem(const GString& fileName);
  void selectItem(int index);
  // Tags or untags one item and keeps the counts.
  void tagItem(int index, bool tag);
  bool isShowHiddenFiles() const;
  void setShowHiddenFiles(bool show);
  // The font of the current view mode; null outside the five modes.
  GString* getFontNameSizePtr();

  // --- 2. Reading and sorting --------------------------------------------------------

  bool fillList(bool showErrors);
  // selectIndex -1 keeps the current item by name, -2 leaves it as the
  // reading set it, n >= 0 makes item n current.
  bool reRead(int selectIndex = -1);
  // The reading itself, on whatever thread the host runs it; stop and
  // sendEvent may be empty.
  void readItems(const std::function<bool()>& isStopRequested, const std::function<void(const char*)>& sendEvent);
  // True while a reading runs; the worker thread then writes the items and
  // the counters, so a repaint must not read them meanwhile.
  bool isReading() const { return reading; }
  // False when the last read ended with an error of the file system.
  bool wasLastReadComplete() const { return lastReadComplete; }
  void sortList(bool keepCurItem);
  void sortBy(VornFilePanelSortOptions::SORT_WHAT what, VornFilePanelSortOptions::SORT_HOW how);
  void reverseSortOrder();

  // --- 3. Navigation -----------------------------------------------------------------

  GString getCurrentSysDirectory(bool withSlash) const;
  bool queryCurrentDir();
  bool activatePanelDriveAndDir(bool reRead, bool* fellBack, bool showErrors);
  bool activateDir(const GString& dir);
  bool walkDir(const GString& dir);
  bool walkUpDir();
  bool walkDownDir();
  bool activatePreviousDir();
  // Drive 1 is A:.
  bool activateDrive(int drive, bool quiet);
  bool activateDrive(char letter, bool quiet);
  // Enter on the current item: into a directory or archive, else start it.
  bool enterItem();
  bool startSelectedProgram();

  // --- 4. Settings -------------------------------------------------------------------

  void queryProfile(const GSectionBag& ini, const GString& section);
  void writeProfile(GSectionBag& ini, const GString& section, bool force);

private:
  bool reading = false;
  bool lastReadComplete = true;
  bool isSaved(bool category) const;
};

#endif
