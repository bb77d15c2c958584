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
// Contents:
//   VornMainWindow.cpp              construction, keys, the command entry, focus,
//                                   closing, user messages, command states
//   VornMainWindow-profile.cpp      the settings
//   VornMainWindow-cells.cpp        the timer and the status bar cells
//   VornMainWindow-commands.cpp     the command table, one line a command, and
//                                   the handlers' shared steps
//   VornMainWindow-cmdPanel.cpp     the left and right panel menus
//   VornMainWindow-cmdFile.cpp      the Files menu
//   VornMainWindow-cmdCommand.cpp   the Commands menu
//   VornMainWindow-cmdConsole.cpp   its console submenu, the command line's keys
//   VornMainWindow-cmdOptions.cpp   the Options menu: pages, bars, layout
//   VornMainWindow-cmdHelp.cpp      the Help menu and the self-tests
//   VornMainWindow-cmdNavigate.cpp  keys without a menu item: the cursor, Enter,
//                                   Esc, the menus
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
  GString optionsPageAsked;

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
  // The handlers of the command table (VornMainWindow-commands.cpp), one
  // file a menu, in the menu's order. A handler whose work comes with a
  // later part of the program says so in a message box (notAvailable).

  // The left and right panel menus, with their current-panel forms
  // (VornMainWindow-cmdPanel.cpp).
  void cmdCurPanelCycleIconTypes(GAbstractCommand* cmd = nullptr);
  void cmdCurPanelGotoRecentDir(GAbstractCommand* cmd = nullptr);
  void cmdCurPanelModeBrief(GAbstractCommand* cmd = nullptr);
  void cmdCurPanelModeFull(GAbstractCommand* cmd = nullptr);
  void cmdCurPanelModeTree(GAbstractCommand* cmd = nullptr);
  void cmdCurPanelModeWide(GAbstractCommand* cmd = nullptr);
  void cmdCurPanelOptionsSort(GAbstractCommand* cmd = nullptr);
  void cmdCurPanelReread(GAbstractCommand* cmd = nullptr);
  void cmdCurPanelRescanDrive(GAbstractCommand* cmd = nullptr);
  void cmdCurPanelSortByDate(GAbstractCommand* cmd = nullptr);
  void cmdCurPanelSortByExtension(GAbstractCommand* cmd = nullptr);
  void cmdCurPanelSortByName(GAbstractCommand* cmd = nullptr);
  void cmdCurPanelSortBySize(GAbstractCommand* cmd = nullptr);
  void cmdCurPanelSortByTime(GAbstractCommand* cmd = nullptr);
  void cmdCurPanelSortReverse(GAbstractCommand* cmd = nullptr);
  void cmdCurPanelSortUnsorted(GAbstractCommand* cmd = nullptr);
  void cmdLeftChooseDrive(GAbstractCommand* cmd = nullptr);
  void cmdLeftCycleIconTypes(GAbstractCommand* cmd = nullptr);
  void cmdLeftGotoRecentDir(GAbstractCommand* cmd = nullptr);
  void cmdLeftModeBrief(GAbstractCommand* cmd = nullptr);
  void cmdLeftModeFull(GAbstractCommand* cmd = nullptr);
  void cmdLeftModeInfo(GAbstractCommand* cmd = nullptr);
  void cmdLeftModeTree(GAbstractCommand* cmd = nullptr);
  void cmdLeftModeWide(GAbstractCommand* cmd = nullptr);
  void cmdLeftOptionsColor(GAbstractCommand* cmd = nullptr);
  void cmdLeftOptionsFileFilter(GAbstractCommand* cmd = nullptr);
  void cmdLeftOptionsFont(GAbstractCommand* cmd = nullptr);
  void cmdLeftOptionsSort(GAbstractCommand* cmd = nullptr);
  void cmdLeftOptionsStartup(GAbstractCommand* cmd = nullptr);
  void cmdLeftOptionsView(GAbstractCommand* cmd = nullptr);
  void cmdLeftReread(GAbstractCommand* cmd = nullptr);
  void cmdLeftRescanDrive(GAbstractCommand* cmd = nullptr);
  void cmdLeftSortByDate(GAbstractCommand* cmd = nullptr);
  void cmdLeftSortByExtension(GAbstractCommand* cmd = nullptr);
  void cmdLeftSortByName(GAbstractCommand* cmd = nullptr);
  void cmdLeftSortBySize(GAbstractCommand* cmd = nullptr);
  void cmdLeftSortByTime(GAbstractCommand* cmd = nullptr);
  void cmdLeftSortReverse(GAbstractCommand* cmd = nullptr);
  void cmdLeftSortUnsorted(GAbstractCommand* cmd = nullptr);
  void cmdLeftWalkDirectoryUp(GAbstractCommand* cmd = nullptr);
  void cmdLeftWalkRootDirectory(GAbstractCommand* cmd = nullptr);
  void cmdRightChooseDrive(GAbstractCommand* cmd = nullptr);
  void cmdRightCycleIconTypes(GAbstractCommand* cmd = nullptr);
  void cmdRightGotoRecentDir(GAbstractCommand* cmd = nullptr);
  void cmdRightModeBrief(GAbstractCommand* cmd = nullptr);
  void cmdRightModeFull(GAbstractCommand* cmd = nullptr);
  void cmdRightModeInfo(GAbstractCommand* cmd = nullptr);
  void cmdRightModeTree(GAbstractCommand* cmd = nullptr);
  void cmdRightModeWide(GAbstractCommand* cmd = nullptr);
  void cmdRightOptionsColor(GAbstractCommand* cmd = nullptr);
  void cmdRightOptionsFileFilter(GAbstractCommand* cmd = nullptr);
  void cmdRightOptionsFont(GAbstractCommand* cmd = nullptr);
  void cmdRightOptionsSort(GAbstractCommand* cmd = nullptr);
  void cmdRightOptionsStartup(GAbstractCommand* cmd = nullptr);
  void cmdRightOptionsView(GAbstractCommand* cmd = nullptr);
  void cmdRightReread(GAbstractCommand* cmd = nullptr);
  void cmdRightRescanDrive(GAbstractCommand* cmd = nullptr);
  void cmdRightSortByDate(GAbstractCommand* cmd = nullptr);
  void cmdRightSortByExtension(GAbstractCommand* cmd = nullptr);
  void cmdRightSortByName(GAbstractCommand* cmd = nullptr);
  void cmdRightSortBySize(GAbstractCommand* cmd = nullptr);
  void cmdRightSortByTime(GAbstractCommand* cmd = nullptr);
  void cmdRightSortReverse(GAbstractCommand* cmd = nullptr);
  void cmdRightSortUnsorted(GAbstractCommand* cmd = nullptr);
  void cmdRightWalkDirectoryUp(GAbstractCommand* cmd = nullptr);
  void cmdRightWalkRootDirectory(GAbstractCommand* cmd = nullptr);

  // The Files menu (VornMainWindow-cmdFile.cpp).
  void cmdViewFile(GAbstractCommand* cmd = nullptr);
  void cmdEditFile(GAbstractCommand* cmd = nullptr);
  void cmdCopyFile(GAbstractCommand* cmd = nullptr);
  void cmdMoveFile(GAbstractCommand* cmd = nullptr);
  void cmdMakeDir(GAbstractCommand* cmd = nullptr);
  void cmdDeleteFile(GAbstractCommand* cmd = nullptr);
  void cmdCopyFileToSameDir(GAbstractCommand* cmd = nullptr);
  void cmdRenameFile(GAbstractCommand* cmd = nullptr);
  void cmdViewTypedFileName(GAbstractCommand* cmd = nullptr);
  void cmdEditTypedFileName(GAbstractCommand* cmd = nullptr);
  void cmdToggleItemMark(GAbstractCommand* cmd = nullptr);
  void cmdSelectGroup(GAbstractCommand* cmd = nullptr);
  void cmdUnselectGroup(GAbstractCommand* cmd = nullptr);
  void cmdInvertSelection(GAbstractCommand* cmd = nullptr);
  void cmdChooseFileAttrib(GAbstractCommand* cmd = nullptr);
  void cmdChooseFileNameCase(GAbstractCommand* cmd = nullptr);
  void cmdChooseFileTime(GAbstractCommand* cmd = nullptr);
  void cmdShowFileInfo(GAbstractCommand* cmd = nullptr);
  void cmdCalcDirSize(GAbstractCommand* cmd = nullptr);
  void cmdCalcRootDirSize(GAbstractCommand* cmd = nullptr);
  void cmdCopyCurFileName(GAbstractCommand* cmd = nullptr);
  void cmdCopyCurFilePath(GAbstractCommand* cmd = nullptr);
  void cmdOpenSysFolder(GAbstractCommand* cmd = nullptr);
  void cmdCreateSysObject(GAbstractCommand* cmd = nullptr);
  void cmdCloseAndExit(GAbstractCommand* cmd = nullptr);

  // The Commands menu (VornMainWindow-cmdCommand.cpp).
  void cmdFindFile(GAbstractCommand* cmd = nullptr);
  void cmdCompareDirs(GAbstractCommand* cmd = nullptr);
  void cmdFindDuplicateFiles(GAbstractCommand* cmd = nullptr);
  void cmdCompareFiles(GAbstractCommand* cmd = nullptr);
  void cmdUndeleteFile(GAbstractCommand* cmd = nullptr);
  void cmdEditEAs(GAbstractCommand* cmd = nullptr);
  void cmdProcessFilesByCommand(GAbstractCommand* cmd = nullptr);
  void cmdSwapPanels(GAbstractCommand* cmd = nullptr);
  void cmdActivateOppositePanel(GAbstractCommand* cmd = nullptr);
  void cmdOppositePanelInfo(GAbstractCommand* cmd = nullptr);
  void cmdWalkLeftToRightDir(GAbstractCommand* cmd = nullptr);
  void cmdWalkRightToLeftDir(GAbstractCommand* cmd = nullptr);
  void cmdWalkCurDirIntoOppositePanel(GAbstractCommand* cmd = nullptr);
  void cmdWalkOppositeDirectory(GAbstractCommand* cmd = nullptr);
  void cmdStoredDirs(GAbstractCommand* cmd = nullptr);
  void cmdStoreDirIntoFirstFreeIndex(GAbstractCommand* cmd = nullptr);
  void cmdActivateStoredDir0(GAbstractCommand* cmd = nullptr);
  void cmdActivateStoredDir1(GAbstractCommand* cmd = nullptr);
  void cmdActivateStoredDir2(GAbstractCommand* cmd = nullptr);
  void cmdActivateStoredDir3(GAbstractCommand* cmd = nullptr);
  void cmdActivateStoredDir4(GAbstractCommand* cmd = nullptr);
  void cmdActivateStoredDir5(GAbstractCommand* cmd = nullptr);
  void cmdActivateStoredDir6(GAbstractCommand* cmd = nullptr);
  void cmdActivateStoredDir7(GAbstractCommand* cmd = nullptr);
  void cmdActivateStoredDir8(GAbstractCommand* cmd = nullptr);
  void cmdActivateStoredDir9(GAbstractCommand* cmd = nullptr);
  void cmdStoreDir0(GAbstractCommand* cmd = nullptr);
  void cmdStoreDir1(GAbstractCommand* cmd = nullptr);
  void cmdStoreDir2(GAbstractCommand* cmd = nullptr);
  void cmdStoreDir3(GAbstractCommand* cmd = nullptr);
  void cmdStoreDir4(GAbstractCommand* cmd = nullptr);
  void cmdStoreDir5(GAbstractCommand* cmd = nullptr);
  void cmdStoreDir6(GAbstractCommand* cmd = nullptr);
  void cmdStoreDir7(GAbstractCommand* cmd = nullptr);
  void cmdStoreDir8(GAbstractCommand* cmd = nullptr);
  void cmdStoreDir9(GAbstractCommand* cmd = nullptr);
  void cmdDirHistory(GAbstractCommand* cmd = nullptr);
  void cmdUserMenu(GAbstractCommand* cmd = nullptr);
  void cmdUserCommand(GAbstractCommand* cmd = nullptr);
  void cmdCloneProgramInstance(GAbstractCommand* cmd = nullptr);

  // The console menu and the command line's keys (VornMainWindow-cmdConsole.cpp).
  void cmdCommandHistory(GAbstractCommand* cmd = nullptr);
  void cmdRunCommandInNewSession(GAbstractCommand* cmd = nullptr);
  void cmdNavigateBetwConAndCmdLine(GAbstractCommand* cmd = nullptr);
  void cmdInsertItemNameInCmdLine(GAbstractCommand* cmd = nullptr);
  void cmdInsertItemPathInCmdLine(GAbstractCommand* cmd = nullptr);
  void cmdBreak(GAbstractCommand* cmd = nullptr);
  void cmdAppendEndOfStream(GAbstractCommand* cmd = nullptr);
  void cmdSearch(GAbstractCommand* cmd = nullptr);
  void cmdSearchNext(GAbstractCommand* cmd = nullptr);
  void cmdGotoLineNum(GAbstractCommand* cmd = nullptr);
  void cmdSelectAll(GAbstractCommand* cmd = nullptr);
  void cmdUnselectInConMon(GAbstractCommand* cmd = nullptr);
  void cmdCopy(GAbstractCommand* cmd = nullptr);
  void cmdScrollCmdHistUp(GAbstractCommand* cmd = nullptr);
  void cmdScrollCmdHistDown(GAbstractCommand* cmd = nullptr);
  void cmdAutoFilenameBackward(GAbstractCommand* cmd = nullptr);
  void cmdAutoFilenameForeward(GAbstractCommand* cmd = nullptr);

  // The Options menu: options pages, bars and the panels' layout
  // (VornMainWindow-cmdOptions.cpp).
  void cmdOptionsDialog(GAbstractCommand* cmd = nullptr);
  void cmdOptionsConfirmations(GAbstractCommand* cmd = nullptr);
  void cmdOptionsFileCopyMv(GAbstractCommand* cmd = nullptr);
  void cmdOptionsFileDel(GAbstractCommand* cmd = nullptr);
  void cmdOptionsView(GAbstractCommand* cmd = nullptr);
  void cmdOptionsStyle(GAbstractCommand* cmd = nullptr);
  void cmdOptionsFont(GAbstractCommand* cmd = nullptr);
  void cmdOptionsColor(GAbstractCommand* cmd = nullptr);
  void cmdOptionsConsoleVarious(GAbstractCommand* cmd = nullptr);
  void cmdOptionsInternalCommands(GAbstractCommand* cmd = nullptr);
  void cmdOptionsAliases(GAbstractCommand* cmd = nullptr);
  void cmdOptionsEnvironmentVars(GAbstractCommand* cmd = nullptr);
  void cmdOptionsSSA(GAbstractCommand* cmd = nullptr);
  void cmdOptionsVfsVarious(GAbstractCommand* cmd = nullptr);
  void cmdOptionsVfsZip(GAbstractCommand* cmd = nullptr);
  void cmdOptionsVarious(GAbstractCommand* cmd = nullptr);
  void cmdProgOptionsViewer(GAbstractCommand* cmd = nullptr);
  void cmdProgOptionsEditor(GAbstractCommand* cmd = nullptr);
  void cmdProgOptionsFileFinder(GAbstractCommand* cmd = nullptr);
  void cmdProgOptionsFileDupFinder(GAbstractCommand* cmd = nullptr);
  void cmdProgOptionsFileDiff(GAbstractCommand* cmd = nullptr);
  void cmdProgOptionsUndeleter(GAbstractCommand* cmd = nullptr);
  void cmdProgOptionsEABrowser(GAbstractCommand* cmd = nullptr);
  void cmdToggleHiddenFiles(GAbstractCommand* cmd = nullptr);
  void cmdToggleToolbar(GAbstractCommand* cmd = nullptr);
  void cmdToggleKeybar(GAbstractCommand* cmd = nullptr);
  void cmdToggleStatusbar(GAbstractCommand* cmd = nullptr);
  void cmdToggleCommandLine(GAbstractCommand* cmd = nullptr);
  void cmdTogglePanels(GAbstractCommand* cmd = nullptr);
  void cmdToggleFullScreen(GAbstractCommand* cmd = nullptr);
  void cmdAlignPanelsWidth(GAbstractCommand* cmd = nullptr);
  void cmdExtendLeftPanelWidth(GAbstractCommand* cmd = nullptr);
  void cmdExtendRightPanelWidth(GAbstractCommand* cmd = nullptr);
  void cmdAlignPanelsHeight(GAbstractCommand* cmd = nullptr);
  void cmdExtendPanelsHeight(GAbstractCommand* cmd = nullptr);
  void cmdExtendConMonHeight(GAbstractCommand* cmd = nullptr);
  void cmdSaveOptions(GAbstractCommand* cmd = nullptr);
  void cmdOptionsSaveOnExit(GAbstractCommand* cmd = nullptr);
  void cmdToggleSaveOptionsOnExit(GAbstractCommand* cmd = nullptr);

  // The Help menu and the self-tests (VornMainWindow-cmdHelp.cpp).
  void cmdHelpContents(GAbstractCommand* cmd = nullptr);
  void cmdHelpIndex(GAbstractCommand* cmd = nullptr);
  void cmdHelpKeyboard(GAbstractCommand* cmd = nullptr);
  void cmdHelpShowTip(GAbstractCommand* cmd = nullptr);
  void cmdSelfTestAll(GAbstractCommand* cmd = nullptr);
  void cmdSelfTestLowLevelAPIs(GAbstractCommand* cmd = nullptr);
  void cmdSelfTestGarbageCollector(GAbstractCommand* cmd = nullptr);
  void cmdSelfTestObjectSynch(GAbstractCommand* cmd = nullptr);
  void cmdSelfTestTextViewer(GAbstractCommand* cmd = nullptr);
  void cmdSelfTestCopySingleFile(GAbstractCommand* cmd = nullptr);
  void cmdSelfTestMoveSingleFile(GAbstractCommand* cmd = nullptr);
  void cmdSelfTestChangeFilenameCase(GAbstractCommand* cmd = nullptr);
  void cmdSelfTestChangeFileAttributes(GAbstractCommand* cmd = nullptr);
  void cmdSelfTestChangeFileTime(GAbstractCommand* cmd = nullptr);
  void cmdTest(GAbstractCommand* cmd = nullptr);
  void cmdHelpAbout(GAbstractCommand* cmd = nullptr);

  // Keys without a menu item: the cursor, Enter, Esc, the menus
  // (VornMainWindow-cmdNavigate.cpp).
  void cmdEscape(GAbstractCommand* cmd = nullptr);
  void cmdNavigateDown(GAbstractCommand* cmd = nullptr);
  void cmdNavigateEnd(GAbstractCommand* cmd = nullptr);
  void cmdNavigateEnter(GAbstractCommand* cmd = nullptr);
  void cmdNavigateEnterSysObj(GAbstractCommand* cmd = nullptr);
  void cmdNavigateHome(GAbstractCommand* cmd = nullptr);
  void cmdNavigateLeft(GAbstractCommand* cmd = nullptr);
  void cmdNavigateNextMatch(GAbstractCommand* cmd = nullptr);
  void cmdNavigatePageDown(GAbstractCommand* cmd = nullptr);
  void cmdNavigatePageUp(GAbstractCommand* cmd = nullptr);
  void cmdNavigatePrevMatch(GAbstractCommand* cmd = nullptr);
  void cmdNavigateRight(GAbstractCommand* cmd = nullptr);
  void cmdNavigateUp(GAbstractCommand* cmd = nullptr);
  void cmdPullDownMenu(GAbstractCommand* cmd = nullptr);
  void cmdShowContextMenu(GAbstractCommand* cmd = nullptr);
  void cmdToggleItemMarkAndMoveDown(GAbstractCommand* cmd = nullptr);
  void cmdWalkDirectoryDown(GAbstractCommand* cmd = nullptr);
  void cmdWalkDirectoryUp(GAbstractCommand* cmd = nullptr);
  void cmdWalkRootDirectory(GAbstractCommand* cmd = nullptr);

  // Enter: the command line's text first unless itemOnly, else the current
  // item (into a directory or archive, else started).
  void enter(bool itemOnly);
  // The page the last options command asked for; empty before.
  const GString& getOptionsPageAsked() const { return optionsPageAsked; }
  // The commands registered so far: none before the first command arrives.
  int getCommandCount() const { return commandTable_.getCount(); }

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
  void sortPanel(PanelSide side, int what);
  void reverseSort(PanelSide side);
  void cycleIconTypes(PanelSide side);
  void gotoRecentDir(PanelSide side);
  // The directory of one panel into another.
  void walkDirInto(VornFilePanel* source, VornFilePanel* target);
  // The page of the current panel's side: "L" or "R" before the name.
  GString curPanelPage(const char* page) const;

  // The one message box of a command whose work is still to come: it names
  // the command, so that nothing a user asks for is dropped in silence.
  void notAvailable(const char* commandID);
  // A command of the console monitor's own, given by a key of the main
  // window; nothing in full screen, where the console is hidden.
  void forwardToConsole(const char* commandID);
  // The bar is shown when hidden or missing, else hidden.
  void toggleBar(bool visible, void (GFrameWindow::*setVisible)(bool));
  // The program's options dialog at a page ("" for no page chosen).
  void showOptionsPage(const GString& pageID);
  // The box of the commands that this program does not offer.
  void showNotImplemented();
  // The current item's name or path onto the clipboard.
  void copyItemToClipboard(bool fullPath);
  // Opens the window's popup menu, when it has one, at the point.
  void showPopupMenuAt(GWindow& win, int x, int y);
};

#endif
