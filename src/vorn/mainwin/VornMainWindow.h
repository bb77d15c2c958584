#ifndef VORNMAINWINDOW_H
#define VORNMAINWINDOW_H

#include "quor/gui/GFrameWindow.h"
#include "quor/gui/GMenuCommandBag.h"
#include "quor/primitives/GStringl.h"
#include "quor/util/GKeyBag.h"
#include "vorn/panel/VornFilePanelSortOptions.h"
#include "vorn/app/VornOptions.h"

class Vorn;
class VornFilePanel;
class VornSubClient;

// The file manager's top-level window: title bar, menu bar, tool bar, key
// bar and status bar around the client area, which holds the two panels
// above the console monitor and the command line. Its command set is where
// every command ends that no focused window takes.
//
// Contents (VornMainWindow.cpp): construction, keys, commands, focus,
// closing, user messages, command states. VornMainWindow-profile.cpp: the
// settings. VornMainWindow-cells.cpp: the timer and the status bar cells.
// VornMainWindow-navigate.cpp: the commands on the panels.
class VornMainWindow : public GFrameWindow
{
  DECLARE_COMMAND_TABLE(VornMainWindow);

private:
  Vorn& vorn;
  VornSubClient* client = nullptr;
  GStringl strChildProcessCount;
  GStringl strConLineCurrent;
  GStringl strConLineCount;
  GStringl strPhysMemFree;
  GStringl strProcessCount;
  GStringl strThreadCount;
  GStringl strDriveFree;
  // The texts of the information cells, by cell name.
  GKeyBag<GString> cellTexts;

public:
  explicit VornMainWindow(Vorn& vorn);
  virtual ~VornMainWindow() override;

  // The program's main window; throws GIllegalStateException without one.
  static VornMainWindow& GetMainWindow();

  VornSubClient& getClient() const { return *client; }
  bool isCommandLineVisible() const;

  // ---- Settings ----
  virtual void queryProfile(const GString& section) override;
  virtual void writeProfile(const GString& section, bool force) override;
  void queryProgProfile(const GString& section, VornOptions::ProgOption& prog);
  void writeProgProfile(const GString& section, VornOptions::ProgOption& prog, bool force);

  // ---- Focus and command states ----
  virtual void grabFocus(bool force = false) override;
  virtual void ensureFocusOK() override;
  virtual void updateCommandStates() override;
  // The panels' popup menus show the states as well: a panel asks the main
  // window for them before its menu opens.
  virtual void setCommandEnableState(const char* commandID, bool enable) override;
  virtual void setCommandToggleState(const char* commandID, bool toggleOn) override;
  // True when the sort command of the key shows its tick for a panel that
  // sorts so: the key is its first, or its first is by type and the key is
  // its second.
  static bool CheckSortOpt(const VornFilePanelSortOptions& sort, int key);

  // ---- Status bar cells ----
  // Each does nothing while the status bar is missing or hidden.
  void updateCellCountChildProcesses();
  void updateCellConLineCurrent();
  void updateCellConLineCount();
  void updateCellDriveFree();
  // The text a cell was last given; empty before.
  GString getCellText(const char* cell) const;

  // ---- Commands ----
  void cmdCloseAndExit(GAbstractCommand* cmd = nullptr);
  void cmdDeleteFile(GAbstractCommand* cmd = nullptr);
  // Viewing, editing and the external programs (src/vorn/viewer).
  void cmdViewFile(GAbstractCommand* cmd = nullptr);
  void cmdViewTypedFileName(GAbstractCommand* cmd = nullptr);
  void cmdEditFile(GAbstractCommand* cmd = nullptr);
  void cmdEditTypedFileName(GAbstractCommand* cmd = nullptr);
  void cmdFindFile(GAbstractCommand* cmd = nullptr);
  void cmdFindDuplicateFiles(GAbstractCommand* cmd = nullptr);
  void cmdCompareFiles(GAbstractCommand* cmd = nullptr);
  void cmdUndeleteFile(GAbstractCommand* cmd = nullptr);
  void cmdEditEAs(GAbstractCommand* cmd = nullptr);
  void cmdProcessFilesByCommand(GAbstractCommand* cmd = nullptr);

  // ---- Panel commands (VornMainWindow-navigate.cpp) ----
  // Enter: the command line's text first unless itemOnly, else the current
  // item (into a directory or archive, else started).
  void enter(bool itemOnly);
  void cmdActivateOppositePanel(GAbstractCommand* cmd = nullptr);
  void cmdNavigateEnter(GAbstractCommand* cmd = nullptr);
  void cmdWalkDirectoryUp(GAbstractCommand* cmd = nullptr);
  void cmdLeftWalkDirectoryUp(GAbstractCommand* cmd = nullptr);
  void cmdRightWalkDirectoryUp(GAbstractCommand* cmd = nullptr);
  void cmdWalkRootDirectory(GAbstractCommand* cmd = nullptr);
  void cmdLeftWalkRootDirectory(GAbstractCommand* cmd = nullptr);
  void cmdRightWalkRootDirectory(GAbstractCommand* cmd = nullptr);
  void cmdCurPanelReread(GAbstractCommand* cmd = nullptr);
  void cmdLeftReread(GAbstractCommand* cmd = nullptr);
  void cmdRightReread(GAbstractCommand* cmd = nullptr);
  // The view-mode commands; the mode already shown gives back the one before.
  void cmdLeftModeBrief(GAbstractCommand* cmd = nullptr);
  void cmdLeftModeWide(GAbstractCommand* cmd = nullptr);
  void cmdLeftModeFull(GAbstractCommand* cmd = nullptr);
  void cmdLeftModeInfo(GAbstractCommand* cmd = nullptr);
  void cmdRightModeBrief(GAbstractCommand* cmd = nullptr);
  void cmdRightModeWide(GAbstractCommand* cmd = nullptr);
  void cmdRightModeFull(GAbstractCommand* cmd = nullptr);
  void cmdRightModeInfo(GAbstractCommand* cmd = nullptr);
  void cmdCurPanelModeBrief(GAbstractCommand* cmd = nullptr);
  void cmdCurPanelModeWide(GAbstractCommand* cmd = nullptr);
  void cmdCurPanelModeFull(GAbstractCommand* cmd = nullptr);
  // The info view in the other panel, or out of the current one.
  void cmdOppositePanelInfo(GAbstractCommand* cmd = nullptr);
  // The cursor commands move in the current panel while the panels show.
  void cmdNavigateUp(GAbstractCommand* cmd = nullptr);
  void cmdNavigateDown(GAbstractCommand* cmd = nullptr);
  void cmdNavigateLeft(GAbstractCommand* cmd = nullptr);
  void cmdNavigateRight(GAbstractCommand* cmd = nullptr);
  void cmdNavigateHome(GAbstractCommand* cmd = nullptr);
  void cmdNavigateEnd(GAbstractCommand* cmd = nullptr);
  void cmdNavigatePageUp(GAbstractCommand* cmd = nullptr);
  void cmdNavigatePageDown(GAbstractCommand* cmd = nullptr);
  // Tagging, not in the info view: the current item's tag flips; the
  // second form then moves down, staying on the last item.
  void cmdToggleItemMark(GAbstractCommand* cmd = nullptr);
  void cmdToggleItemMarkAndMoveDown(GAbstractCommand* cmd = nullptr);
  // The next or previous item matching the current panel's open dynamic
  // search; the search stays open.
  void cmdNavigateNextMatch(GAbstractCommand* cmd = nullptr);
  void cmdNavigatePrevMatch(GAbstractCommand* cmd = nullptr);
  // Closes the dynamic search, else empties the command line, else
  // toggles the panels.
  void cmdEscape(GAbstractCommand* cmd = nullptr);
  // Tagging by pattern, inverting the tags and the item's details, in the
  // current panel.
  void cmdSelectGroup(GAbstractCommand* cmd = nullptr);
  void cmdUnselectGroup(GAbstractCommand* cmd = nullptr);
  void cmdInvertSelection(GAbstractCommand* cmd = nullptr);
  void cmdShowFileInfo(GAbstractCommand* cmd = nullptr);

  virtual bool executeAbstractCommand(GAbstractCommand* cmd) override;

  // The handlers, public so that the program object can run the timer once
  // before the window shows.
  virtual bool onActivate() override;
  virtual bool onClose() override;
  virtual bool onKeyDown(const GKeyMessage& key) override;
  virtual bool onTimer(const GString& timerID, GObject* userData) override;
  virtual bool onUserMessage(GUserMessage& msg) override;

private:
  void setCellValue(const char* cell, const GString& text);

  // The panel a command of the left, right or current-panel form acts on;
  // null before the program has its panels.
  enum PanelSide { PANEL_LEFT, PANEL_RIGHT, PANEL_CURRENT };
  VornFilePanel* getPanel(PanelSide side) const;
  void setPanelViewMode(PanelSide side, int mode);
  void walkUp(PanelSide side);
  void walkRoot(PanelSide side);
  void reRead(PanelSide side);
  // A navigation code of the panel, for the current panel.
  void navigate(int code);
  // The current panel when tagging may act on it, else null.
  VornFilePanel* getTaggablePanel() const;
};

#endif
