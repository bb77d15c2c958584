#ifndef VORNFILEPANEL_H
#define VORNFILEPANEL_H

#include <memory>
#include <vector>

#include "quor/gui/GDecoratedWindow.h"
#include "quor/gui/GIcon.h"
#include "quor/gui/GRectangle.h"
#include "quor/util/GArray.h"
#include "quor/util/aptr.h"
#include "vorn/fileops/VornMakeDir.h"
#include "vorn/panel/VornFilePanelModel.h"
#include "vorn/panel/VornInfoPanel.h"

class GWorkerThread;
class VornFileReaderJob;
class VornSelect;
class VornFilePanelColumnsBar;
class VornFilePanelFrame;
class VornFilePanelHeader;
class VornCopyFileItem;

// One column of the brief view, or the one row of the wide and full views:
// x is the left edge from column 0's left edge, not counting scrolling.
class FileColumn : public GObject
{
public:
  int width;
  int x;

  FileColumn(int width, int x) : width(width), x(x) {}
  virtual ~FileColumn() override;
};

// One of the two file panels of the main window: the window that shows a
// directory of a local drive or of an archive. What it knows (items, the
// current item, tags, the file-system stack, options, settings) is its
// model, which it is; the window adds the reading job with its progress
// dialog, the error boxes, the repaints and the program's panel pointers.
//
// Contents (VornFilePanel.cpp): construction, left and current panel,
// reading, activation, settings, the host. VornFilePanel-view.cpp: item
// geometry, layout, view modes and icons. VornFilePanel-paint.cpp: painting.
// VornFilePanel-scroll.cpp: scrolling and scroll bars.
// VornFilePanel-search.cpp: item search and the dynamic search.
// VornFilePanel-select.cpp: the current item, tagging and the details.
// VornSelect.cpp: the cursor's movement per view mode.
// VornFilePanel-mouse.cpp: clicks, strokes and the popup menu.
// VornFilePanel-dnd.cpp: drag and drop.
class VornFilePanel : public GDecoratedWindow, public VornFilePanelModel, private VornFilePanelModel::Host
{
private:
  // The reading job and its dialog, made at the first reading; a program
  // without the dialog toolkit reads without them.
  aptr<VornFileReaderJob> readerJob;
  aptr<GWorkerThread> reader;
  bool readerTried = false;

public:
  // The program's own item icons, from the icon cache (not owned); null
  // when the resource script has none.
  GIcon* iconDirUp;
  GIcon* iconDir;
  GIcon* iconZip;
  GIcon* iconExe;
  GIcon* iconDoc;
  GIcon* iconFile;
  // What the panel shows in the info view, about the opposite panel.
  VornInfoPanel infoPanel;

  // ---- Item geometry ----

  // The navigation codes selectItem takes besides item indexes.
  enum : int {
    NAVIGATE_UP = -10000,
    NAVIGATE_DOWN = -9999,
    NAVIGATE_LEFT = -9998,
    NAVIGATE_RIGHT = -9997,
    NAVIGATE_PAGEUP = -9996,
    NAVIGATE_PAGEDOWN = -9995,
    NAVIGATE_HOME = -9994,
    NAVIGATE_END = -9993
  };

  GRectangle itemsRect;
  int itemHeight = 6;
  int itemsPerColumn = 1;
  int sizeColumnWidth = 0;
  int dateColumnWidth = 0;
  int timeColumnWidth = 0;
  int iconColumnWidth = 0;
  GArray<FileColumn> columns{200};

  void calcItems();
  int calcIconSize();
  void calcDefaultColumnWidths();
  void calcAllColumns();
  int calcColumnXPos(int column) const;
  bool calcItemRect(int index, GRectangle& rect) const;
  int calcItemIdxFromPos(int x, int y) const;
  int calcLastVisibleItemNC() const;
  virtual void layout() override;
  virtual bool onFontNameSizeChanged(const GString& fontNameSize) override;
  void setViewMode(VornFilePanelViewOptions::VIEWMODE mode, bool force);
  void cmdSetIconMode(VornFilePanelViewOptions::SHOWICON type, bool show, bool force);
  void cmdToggleShowIcons(int what);
  static VornFilePanel* GetRightPanel();

  // Width of the full view's row: the columns bar's buttons together; the
  // sum of the default column widths while the panel has no bar.
  virtual int getFullRowWidth() const;
  // The columns bar above the panel, null for a panel outside a frame.
  VornFilePanelColumnsBar* findColumnsBar() const;
  // The frame holding the panel's header and info bar, null for a panel
  // outside one.
  VornFilePanelFrame* findFrame() const;

  // ---- Painting ----

  // The item showing the drop-target emphasis, -1 for none, and whether the
  // whole panel shows it.
  int emphasisedItem = -1;
  bool panelEmphasised = false;

  virtual bool onPaint(GGraphics& g, const GRectangle& invalidRect) override;
  virtual bool onBackgroundColorChanged(const GColor& color) override;
  virtual bool onForegroundColorChanged(const GColor& color) override;
  int drawColumns(GGraphics& g, int firstColumn, int count);
  int drawColumn(GGraphics& g, int column);
  // Paints the item into rect, or with dropEmphasis toggles its drop-target
  // emphasis, an inverting frame that a second call removes.
  void drawItem(int index, GGraphics& g, const GRectangle& rect, bool dropEmphasis);
  void clearEmphasisOfItem(int index, GGraphics& g);
  // The item's icon by the icon type, cached in the item.
  GIcon* getItemIcon(VornFileItem& item);
  void drawItemIcon(GGraphics& g, VornFileItem& item, int x, int y);
  void drawItemSizeText(GGraphics& g, const VornFileItem& item, const GRectangle& rect, const GColor& txt,
                        bool leftAligned);
  const GColor& getItemTextColor(const VornFileItem& item) const;
  // The full view's row: each head of the columns bar paints its cell.
  void drawFullViewCells(GGraphics& g, VornFilePanelColumnsBar& bar, VornFileItem& item, const GRectangle& row,
                         const GColor& bck, const GColor& txt, bool current);

  // Repaints of single items and columns on a drawing context of their own,
  // as the cursor strategies ask for them.
  virtual void drawItem(int index);
  virtual void drawColumn(int column);
  virtual void repaintAll();
  // Moves the pixels of the item area by dx without invalidating anything.
  virtual void scrollItemsHorizontally(int dx);
  // Moves the pixels of the band by dy without invalidating anything.
  virtual void scrollItemsVertically(int dy, const GRectangle& band);

  // ---- Scrolling ----

  void scrollHorizontal(int dx);
  void scrollVertical(int dy);
  int calcBriefHorScrollPos() const;
  void updateScrollBarRange();
  void updateScrollBarVisibility();
  void updateScrollBarPos();
  void updateHScrollBarPos();
  void updateVScrollBarPos();
  virtual bool onHScrollLineUp() override;
  virtual bool onHScrollLineDown() override;
  virtual bool onHScrollPageUp() override;
  virtual bool onHScrollPageDown() override;
  virtual bool onHScrollSliderTrack(int position) override;
  virtual bool onVScrollLineUp() override;
  virtual bool onVScrollLineDown() override;
  virtual bool onVScrollPageUp() override;
  virtual bool onVScrollPageDown() override;
  virtual bool onVScrollSliderTrack(int position) override;
  // Moves the pixels of rect and invalidates the part they uncover.
  virtual void scrollArea(int dx, int dy, const GRectangle& rect);
  // The info view's last scroll position in pixels, and its line step.
  int calcInfoScrollLimit(bool horizontal) const;
  int getInfoLineHeight() const;
  // Runs one of the info view's refresh calls; when its widest line changed
  // width, the scroll ranges follow.
  void refreshInfoView(void (VornInfoPanel::*refresh)());

private:
  void scrollInfo(int delta, bool horizontal);

public:
  // ---- Search ----

  // The item of that file name, or of that name and extension (with its
  // dot); case counts where the file system says it does. -1 for none.
  int findItem(const GString& fileName) const;
  int findItem(const GString& name, const GString& extension) const;
  // The first item after (before) index, wrapping, whose file name begins
  // with prefix in any case; index itself is tested last. -1 for none.
  int findNextMatchingItem(const GString& prefix, int index) const;
  int findPrevMatchingItem(const GString& prefix, int index) const;
  // Type-ahead: the next item beginning with key becomes current. A byte
  // above ASCII stands for the character of that code.
  bool findItemByKey(char key);
  bool findItemByKey(const GString& character);
  // Opens the dynamic search with its first character in the header's
  // entry; false, and nothing changes, while the panels are hidden, in the
  // info view, without a header or while the search is open already.
  bool startDynamicSearch(char key);
  bool startDynamicSearch(const GString& character);
  // The header holding the dynamic search, null for a panel outside a frame.
  VornFilePanelHeader* findHeader() const;
  bool isDynamicSearchActive() const;
  void dismissDynamicSearch();
  // Makes the next (or previous) item matching the open search current.
  void navigateToMatch(bool next);

  // ---- Selection and tagging ----

  using VornFilePanelModel::selectItem;
  // An item index or a navigation code; the new current index or -1.
  int selectItem(int index);
  // The item of that file name (by findItem) becomes current; its index, or
  // -1 and nothing changes.
  int selectItem(const GString& fileName);
  using VornFilePanelModel::tagItem;
  void tagItem(int index, bool tag, bool repaint);
  bool toggleTag(int index, bool repaint);
  void cmdInvertSelection();
  int select(const VornFilePanelSelectOptions& opts);
  int unselect(const VornFilePanelSelectOptions& opts);
  // Ask for the pattern in the select-files dialog, then tag or untag by
  // the panel's own options, which keep what was edited.
  void cmdSelectGroup();
  void cmdUnselectGroup();
  // The details dialog of the current item; nothing in the info view.
  void cmdShowFileInfo();
  // The main window's command states, so that the popup menu shows them.
  virtual bool onInitMenu() override;
  // Refreshes the current-file lines of the opposite panel's info view.
  virtual void onItemSelectionHasChanged();
  // The info bar of the panel's frame, when the panel has one.
  void refreshInfoBar();

private:
  std::unique_ptr<VornSelect> selectBrief;
  std::unique_ptr<VornSelect> selectWide;
  std::unique_ptr<VornSelect> selectFull;
  std::unique_ptr<VornSelect> selectInfo;
  VornSelect* getSelect() const;
  int changeTags(const VornFilePanelSelectOptions& opts, bool tag);

  bool updateNowOnRead = false;
  bool leftPanel;

  // Counts the panels of the process: the first built is the left one.
  static int ConstructionCounter;

public:
  VornFilePanel(GWindow& parentWin, const GString& constraints, const VornOptions* options);
  virtual ~VornFilePanel() override;

  // Reads the panel's directory; updateNow repaints the panel as soon as
  // the reading starts.
  bool fillList(bool showErrors, bool updateNow);
  bool reRead(bool updateNow, int selectIndex);

  // The program object's panels decide; before it has them, the order of
  // construction does.
  bool isLeftPanel() const;
  bool isCurrentPanel() const;
  // The right panel for the left one, the left panel for any other.
  VornFilePanel& getOppositePanel();
  // "%Txt_FP_LeftPanel" or "%Txt_FP_RightPanel".
  GString getPanelName() const;
  // Makes this panel the current one through the main window's command and
  // answers true; when it already is, the main window puts the focus right
  // and the answer is false.
  bool activatePanel();
  // Repaints what tells the active panel from the other: the cursor bar and
  // the header.
  void activePanelChanged();

  // ---- File operations (VornFilePanel-delete.cpp) ----

  // The panel's own make-directory state: the last name and ZIP choice.
  VornMakeDir makeDir;
  // F7: a new directory (or empty archive) here; F8: delete the tagged
  // items or the current one.
  void cmdMakeDir();
  void cmdDeleteFile();

  // ---- Copy and move (VornFilePanel-copy.cpp) ----

  // The tagged items, or the current one, never "..": null when there is
  // none. The caller owns the array.
  aptr<GArray<VornCopyFileItem>> makeArrayOfCopyFileItems();
  // Copy or move to another directory, a copy under a new name or a rename
  // in the same directory: asks for the destination, checks it and runs
  // the job; true when the job ran to its end or nothing had to be done.
  bool copyOrMovePanelFiles(bool move, bool sameDir);
  bool copyOrMovePanelFiles_(bool move, bool sameDir, GArray<VornCopyFileItem>& items);

  // ---- Mouse (VornFilePanel-mouse.cpp) ----

  bool isInfoView() const;
  // The cursor moves to the item under the pointer without scrolling; the
  // old and the new item repaint when it moved, or with always.
  void moveCursorByMouse(int index, bool always);

protected:
  virtual bool onButton1DblClk(int x, int y, const GWindowMessage::InputFlags& flags) override;
  virtual bool onButton1Down(int x, int y, const GWindowMessage::InputFlags& flags) override;
  virtual bool onButton1Up(int x, int y, const GWindowMessage::InputFlags& flags) override;
  virtual bool onButton2Click(int x, int y, const GWindowMessage::InputFlags& flags) override;
  virtual bool onButton2Down(int x, int y, const GWindowMessage::InputFlags& flags) override;
  virtual bool onMouseMove(int x, int y, const GWindowMessage::InputFlags& flags) override;

public:
  // ---- Drag and drop (VornFilePanel-dnd.cpp) ----

  // True while a drag that a panel started runs; a second one is refused.
  static bool IsDragRunning();
  // Drags the tagged items, or the current one, never "..".
  virtual bool onBeginDrag(const GPoint& pos, bool byPointer) override;
  virtual bool onDragOver(DRAGINFO& info, GGraphics& g, int x, int y, DRAGOVERANSWER& answer) override;
  virtual bool onDragLeave(DRAGINFO& info, GGraphics& g) override;
  virtual bool onDrop(DRAGINFO& info, GGraphics& g, int x, int y) override;
  virtual bool onUserMessage(GUserMessage& msg) override;
  // Renders the drops that arrived: each item is checked, told to its
  // source, then copied or moved here, or given to the program it was
  // dropped on.
  void renderDrops();
  // The destination of a dropped item of that source path in this panel,
  // for a drop on the item at target (-1 for none); empty when the name
  // may not be used here.
  GString makeDropDestination(const GString& sourcePath, int target) const;
  // Starts the program once per file, the file as its one argument.
  static bool RunProgramOnFiles(const GString& program, const GArray<VornCopyFileItem>& files);

  // The pictures of a drag of these paths: up to five icons, stacked
  // diagonally; the count made.
  int makeDragImages(const std::vector<GString>& paths, DRAGIMAGE images[5]) const;

private:
  // Drops taken and not yet rendered, each with the drop point in the
  // panel's coordinates; the panel frees them.
  std::vector<PDRAGINFO> pendingDrops;
  void renderDrop(DRAGINFO& info);
  void freePendingDrops();

public:
  // Opens the panel's directory as a desktop folder.
  void cmdOpenSysFolderCurDir();
  // Asks for a title and puts a desktop shortcut to the current item.
  void cmdCreateSysObject();

  virtual void queryProfile(const GString& section) override;
  virtual void writeProfile(const GString& section, bool force) override;

  // The panels built so far in this process, for the tests.
  static int GetConstructionCount() { return ConstructionCounter; }

private:
  // ---- Host ----
  virtual bool runReadJob(VornFilePanelModel& model) override;
  virtual void showError(const GString& message) override;
  virtual void currentDirectoryChanged() override;
  virtual void addToDirHistory(const GString& dir) override;
  virtual void itemsChanged() override;
  virtual void makeItemCurrent(VornFilePanelModel& model, int index) override;
  virtual bool startProgram(const GString& path) override;
  virtual bool openFolder(const GString& path) override;
  virtual bool pickDirFromCache(const GString& match, GString& dir) override;
};

#endif
