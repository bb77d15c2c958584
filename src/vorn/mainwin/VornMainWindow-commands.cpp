// The main window's command table: every command ID that reaches the main
// window, with its handler. A command no focused window takes ends here; an
// ID missing from the table is left to the library's routing.

#include "vorn/mainwin/VornMainWindow.h"
#include "vorn/options/VornDlgOptions.h"

#include "quor/primitives/GStringl.h"
#include "quor/primitives/GVArgs.h"
#include "vorn/app/Vorn.h"
#include "vorn/console/VornCmdContainer.h"
#include "vorn/console/VornConsoleMonitor.h"
#include "vorn/mainwin/VornSubClient.h"

// Ties command IDs, given as text, to the main window's handler methods, and holds the steps those
// handlers share. A command is looked up by its ID and runs the method of the matching entry.
// Handlers for options pages go through showOptionsPage, which either opens the dialog at the page
// or turns to notAvailable, and notAvailable shows a message box with the command's own text.
// forwardToConsole goes the other way: it makes a command object from an ID and hands it to the
// console monitor to run.
DEFINE_COMMAND_TABLE(VornMainWindow)
{
  ADD_COMMAND("cmdActivateOppositePanel", cmdActivateOppositePanel);
  // An entry ties one ID to one method and carries no argument, so the ten stored directories need
  // an entry for each digit from 0 to 9. The cmdStoreDir entries further down mirror them: a slot
  // added here needs its partner there.
  ADD_COMMAND("cmdActivateStoredDir0", cmdActivateStoredDir0);
  ADD_COMMAND("cmdActivateStoredDir1", cmdActivateStoredDir1);
  ADD_COMMAND("cmdActivateStoredDir2", cmdActivateStoredDir2);
  ADD_COMMAND("cmdActivateStoredDir3", cmdActivateStoredDir3);
  ADD_COMMAND("cmdActivateStoredDir4", cmdActivateStoredDir4);
  ADD_COMMAND("cmdActivateStoredDir5", cmdActivateStoredDir5);
  ADD_COMMAND("cmdActivateStoredDir6", cmdActivateStoredDir6);
  ADD_COMMAND("cmdActivateStoredDir7", cmdActivateStoredDir7);
  ADD_COMMAND("cmdActivateStoredDir8", cmdActivateStoredDir8);
  ADD_COMMAND("cmdActivateStoredDir9", cmdActivateStoredDir9);
  // This entry and the next put a share back to its default, ConsoleRelHeight to 360 and
  // Panel1RelWidth to 500. The cmdExtend entries below move the same two values in steps of 50.
  ADD_COMMAND("cmdAlignPanelsHeight", cmdAlignPanelsHeight);
  ADD_COMMAND("cmdAlignPanelsWidth", cmdAlignPanelsWidth);
  ADD_COMMAND("cmdAppendEndOfStream", cmdAppendEndOfStream);
  ADD_COMMAND("cmdExtendLeftPanelWidth", cmdExtendLeftPanelWidth);
  ADD_COMMAND("cmdExtendRightPanelWidth", cmdExtendRightPanelWidth);
  // The two height commands pull ConsoleRelHeight in opposite directions: this one lowers it in
  // favour of the panels, cmdExtendConMonHeight raises it.
  ADD_COMMAND("cmdExtendPanelsHeight", cmdExtendPanelsHeight);
  ADD_COMMAND("cmdExtendConMonHeight", cmdExtendConMonHeight);
  ADD_COMMAND("cmdAutoFilenameBackward", cmdAutoFilenameBackward);
  ADD_COMMAND("cmdAutoFilenameForeward", cmdAutoFilenameForeward);
  ADD_COMMAND("cmdBreak", cmdBreak);
  ADD_COMMAND("cmdEditEAs", cmdEditEAs);
  ADD_COMMAND("cmdCalcDirSize", cmdCalcDirSize);
  ADD_COMMAND("cmdCalcRootDirSize", cmdCalcRootDirSize);
  ADD_COMMAND("cmdChooseFileAttrib", cmdChooseFileAttrib);
  ADD_COMMAND("cmdChooseFileNameCase", cmdChooseFileNameCase);
  ADD_COMMAND("cmdChooseFileTime", cmdChooseFileTime);
  ADD_COMMAND("cmdCloneProgramInstance", cmdCloneProgramInstance);
  ADD_COMMAND("cmdCloseAndExit", cmdCloseAndExit);
  ADD_COMMAND("cmdCommandHistory", cmdCommandHistory);
  ADD_COMMAND("cmdCompareDirs", cmdCompareDirs);
  ADD_COMMAND("cmdCompareFiles", cmdCompareFiles);
  ADD_COMMAND("cmdCopy", cmdCopy);
  ADD_COMMAND("cmdCopyCurFileName", cmdCopyCurFileName);
  ADD_COMMAND("cmdCopyCurFilePath", cmdCopyCurFilePath);
  ADD_COMMAND("cmdCopyFile", cmdCopyFile);
  ADD_COMMAND("cmdCopyFileToSameDir", cmdCopyFileToSameDir);
  ADD_COMMAND("cmdCreateSysObject", cmdCreateSysObject);
  // The cmdCurPanel commands act on the panel that is current when they run, the cmdLeft and
  // cmdRight ones on a fixed side. For sorting and view modes all three forms call the same helper
  // with a different side.
  ADD_COMMAND("cmdCurPanelCycleIconTypes", cmdCurPanelCycleIconTypes);
  ADD_COMMAND("cmdCurPanelGotoRecentDir", cmdCurPanelGotoRecentDir);
  ADD_COMMAND("cmdCurPanelModeBrief", cmdCurPanelModeBrief);
  ADD_COMMAND("cmdCurPanelModeFull", cmdCurPanelModeFull);
  ADD_COMMAND("cmdCurPanelModeTree", cmdCurPanelModeTree);
  ADD_COMMAND("cmdCurPanelModeWide", cmdCurPanelModeWide);
  ADD_COMMAND("cmdCurPanelOptionsSort", cmdCurPanelOptionsSort);
  ADD_COMMAND("cmdCurPanelReread", cmdCurPanelReread);
  ADD_COMMAND("cmdCurPanelRescanDrive", cmdCurPanelRescanDrive);
  ADD_COMMAND("cmdCurPanelSortByDate", cmdCurPanelSortByDate);
  ADD_COMMAND("cmdCurPanelSortByExtension", cmdCurPanelSortByExtension);
  ADD_COMMAND("cmdCurPanelSortByName", cmdCurPanelSortByName);
  ADD_COMMAND("cmdCurPanelSortBySize", cmdCurPanelSortBySize);
  ADD_COMMAND("cmdCurPanelSortByTime", cmdCurPanelSortByTime);
  ADD_COMMAND("cmdCurPanelSortReverse", cmdCurPanelSortReverse);
  ADD_COMMAND("cmdCurPanelSortUnsorted", cmdCurPanelSortUnsorted);
  ADD_COMMAND("cmdDeleteFile", cmdDeleteFile);
  ADD_COMMAND("cmdDirHistory", cmdDirHistory);
  ADD_COMMAND("cmdEditFile", cmdEditFile);
  ADD_COMMAND("cmdEditTypedFileName", cmdEditTypedFileName);
  // One ID with several uses: the handler looks at the dynamic search first, then at the command
  // line's text, and toggles the panels only when neither has anything to clear.
  ADD_COMMAND("cmdEscape", cmdEscape);
  ADD_COMMAND("cmdFindDuplicateFiles", cmdFindDuplicateFiles);
  ADD_COMMAND("cmdFindFile", cmdFindFile);
  ADD_COMMAND("cmdGotoLineNum", cmdGotoLineNum);
  ADD_COMMAND("cmdHelpAbout", cmdHelpAbout);
  ADD_COMMAND("cmdHelpContents", cmdHelpContents);
  ADD_COMMAND("cmdHelpIndex", cmdHelpIndex);
  ADD_COMMAND("cmdHelpKeyboard", cmdHelpKeyboard);
  ADD_COMMAND("cmdHelpShowTip", cmdHelpShowTip);
  ADD_COMMAND("cmdInsertItemNameInCmdLine", cmdInsertItemNameInCmdLine);
  ADD_COMMAND("cmdInsertItemPathInCmdLine", cmdInsertItemPathInCmdLine);
  ADD_COMMAND("cmdInvertSelection", cmdInvertSelection);
  // Each cmdLeft entry has a cmdRight entry with the same ending. A command added for one side
  // needs its twin in this table and among the panel handlers.
  ADD_COMMAND("cmdLeftChooseDrive", cmdLeftChooseDrive);
  ADD_COMMAND("cmdLeftCycleIconTypes", cmdLeftCycleIconTypes);
  ADD_COMMAND("cmdLeftGotoRecentDir", cmdLeftGotoRecentDir);
  ADD_COMMAND("cmdLeftModeBrief", cmdLeftModeBrief);
  ADD_COMMAND("cmdLeftModeFull", cmdLeftModeFull);
  ADD_COMMAND("cmdLeftModeInfo", cmdLeftModeInfo);
  ADD_COMMAND("cmdLeftModeTree", cmdLeftModeTree);
  ADD_COMMAND("cmdLeftModeWide", cmdLeftModeWide);
  ADD_COMMAND("cmdLeftOptionsColor", cmdLeftOptionsColor);
  ADD_COMMAND("cmdLeftOptionsFileFilter", cmdLeftOptionsFileFilter);
  ADD_COMMAND("cmdLeftOptionsFont", cmdLeftOptionsFont);
  ADD_COMMAND("cmdLeftOptionsSort", cmdLeftOptionsSort);
  ADD_COMMAND("cmdLeftOptionsStartup", cmdLeftOptionsStartup);
  ADD_COMMAND("cmdLeftOptionsView", cmdLeftOptionsView);
  ADD_COMMAND("cmdLeftReread", cmdLeftReread);
  ADD_COMMAND("cmdLeftRescanDrive", cmdLeftRescanDrive);
  ADD_COMMAND("cmdLeftSortByDate", cmdLeftSortByDate);
  ADD_COMMAND("cmdLeftSortByExtension", cmdLeftSortByExtension);
  ADD_COMMAND("cmdLeftSortByName", cmdLeftSortByName);
  ADD_COMMAND("cmdLeftSortBySize", cmdLeftSortBySize);
  ADD_COMMAND("cmdLeftSortByTime", cmdLeftSortByTime);
  ADD_COMMAND("cmdLeftSortReverse", cmdLeftSortReverse);
  ADD_COMMAND("cmdLeftSortUnsorted", cmdLeftSortUnsorted);
  ADD_COMMAND("cmdLeftWalkDirectoryUp", cmdLeftWalkDirectoryUp);
  ADD_COMMAND("cmdLeftWalkRootDirectory", cmdLeftWalkRootDirectory);
  ADD_COMMAND("cmdMakeDir", cmdMakeDir);
  ADD_COMMAND("cmdMoveFile", cmdMoveFile);
  ADD_COMMAND("cmdNavigateBetwConAndCmdLine", cmdNavigateBetwConAndCmdLine);
  ADD_COMMAND("cmdNavigateDown", cmdNavigateDown);
  ADD_COMMAND("cmdNavigateEnd", cmdNavigateEnd);
  // This command may run the text typed on the command line before it turns to the item.
  // cmdNavigateEnterSysObj, the next entry, goes straight to the panel.
  ADD_COMMAND("cmdNavigateEnter", cmdNavigateEnter);
  ADD_COMMAND("cmdNavigateEnterSysObj", cmdNavigateEnterSysObj);
  ADD_COMMAND("cmdNavigateHome", cmdNavigateHome);
  ADD_COMMAND("cmdNavigateLeft", cmdNavigateLeft);
  ADD_COMMAND("cmdNavigateNextMatch", cmdNavigateNextMatch);
  ADD_COMMAND("cmdNavigatePageDown", cmdNavigatePageDown);
  ADD_COMMAND("cmdNavigatePageUp", cmdNavigatePageUp);
  ADD_COMMAND("cmdNavigatePrevMatch", cmdNavigatePrevMatch);
  ADD_COMMAND("cmdNavigateRight", cmdNavigateRight);
  ADD_COMMAND("cmdNavigateUp", cmdNavigateUp);
  ADD_COMMAND("cmdOpenSysFolder", cmdOpenSysFolder);
  ADD_COMMAND("cmdOppositePanelInfo", cmdOppositePanelInfo);
  ADD_COMMAND("cmdOptionsAliases", cmdOptionsAliases);
  ADD_COMMAND("cmdOptionsColor", cmdOptionsColor);
  ADD_COMMAND("cmdOptionsConfirmations", cmdOptionsConfirmations);
  // This ID has a second use: showOptionsPage passes it to notAvailable, so its text names the
  // command in the notice shown for a colour page.
  ADD_COMMAND("cmdOptionsDialog", cmdOptionsDialog);
  ADD_COMMAND("cmdOptionsEnvironmentVars", cmdOptionsEnvironmentVars);
  ADD_COMMAND("cmdOptionsFont", cmdOptionsFont);
  ADD_COMMAND("cmdOptionsInternalCommands", cmdOptionsInternalCommands);
  ADD_COMMAND("cmdOptionsSSA", cmdOptionsSSA);
  ADD_COMMAND("cmdOptionsSaveOnExit", cmdOptionsSaveOnExit);
  ADD_COMMAND("cmdOptionsFileCopyMv", cmdOptionsFileCopyMv);
  ADD_COMMAND("cmdOptionsFileDel", cmdOptionsFileDel);
  ADD_COMMAND("cmdOptionsStyle", cmdOptionsStyle);
  ADD_COMMAND("cmdOptionsVarious", cmdOptionsVarious);
  ADD_COMMAND("cmdOptionsView", cmdOptionsView);
  ADD_COMMAND("cmdOptionsConsoleVarious", cmdOptionsConsoleVarious);
  ADD_COMMAND("cmdOptionsVfsVarious", cmdOptionsVfsVarious);
  ADD_COMMAND("cmdOptionsVfsZip", cmdOptionsVfsZip);
  ADD_COMMAND("cmdProcessFilesByCommand", cmdProcessFilesByCommand);
  ADD_COMMAND("cmdProgOptionsEditor", cmdProgOptionsEditor);
  ADD_COMMAND("cmdProgOptionsViewer", cmdProgOptionsViewer);
  ADD_COMMAND("cmdProgOptionsFileDiff", cmdProgOptionsFileDiff);
  ADD_COMMAND("cmdProgOptionsFileDupFinder", cmdProgOptionsFileDupFinder);
  ADD_COMMAND("cmdProgOptionsFileFinder", cmdProgOptionsFileFinder);
  ADD_COMMAND("cmdProgOptionsEABrowser", cmdProgOptionsEABrowser);
  ADD_COMMAND("cmdProgOptionsUndeleter", cmdProgOptionsUndeleter);
  ADD_COMMAND("cmdPullDownMenu", cmdPullDownMenu);
  ADD_COMMAND("cmdRenameFile", cmdRenameFile);
  ADD_COMMAND("cmdRightChooseDrive", cmdRightChooseDrive);
  ADD_COMMAND("cmdRightCycleIconTypes", cmdRightCycleIconTypes);
  ADD_COMMAND("cmdRightGotoRecentDir", cmdRightGotoRecentDir);
  ADD_COMMAND("cmdRightModeBrief", cmdRightModeBrief);
  ADD_COMMAND("cmdRightModeFull", cmdRightModeFull);
  ADD_COMMAND("cmdRightModeInfo", cmdRightModeInfo);
  ADD_COMMAND("cmdRightModeTree", cmdRightModeTree);
  ADD_COMMAND("cmdRightModeWide", cmdRightModeWide);
  ADD_COMMAND("cmdRightOptionsColor", cmdRightOptionsColor);
  ADD_COMMAND("cmdRightOptionsFileFilter", cmdRightOptionsFileFilter);
  ADD_COMMAND("cmdRightOptionsFont", cmdRightOptionsFont);
  ADD_COMMAND("cmdRightOptionsSort", cmdRightOptionsSort);
  ADD_COMMAND("cmdRightOptionsStartup", cmdRightOptionsStartup);
  ADD_COMMAND("cmdRightOptionsView", cmdRightOptionsView);
  ADD_COMMAND("cmdRightReread", cmdRightReread);
  ADD_COMMAND("cmdRightRescanDrive", cmdRightRescanDrive);
  ADD_COMMAND("cmdRightSortByDate", cmdRightSortByDate);
  ADD_COMMAND("cmdRightSortByExtension", cmdRightSortByExtension);
  ADD_COMMAND("cmdRightSortByName", cmdRightSortByName);
  ADD_COMMAND("cmdRightSortBySize", cmdRightSortBySize);
  ADD_COMMAND("cmdRightSortByTime", cmdRightSortByTime);
  ADD_COMMAND("cmdRightSortReverse", cmdRightSortReverse);
  ADD_COMMAND("cmdRightSortUnsorted", cmdRightSortUnsorted);
  ADD_COMMAND("cmdRightWalkDirectoryUp", cmdRightWalkDirectoryUp);
  ADD_COMMAND("cmdRightWalkRootDirectory", cmdRightWalkRootDirectory);
  ADD_COMMAND("cmdRunCommandInNewSession", cmdRunCommandInNewSession);
  // Writes the profile at once. cmdToggleSaveOptionsOnExit also writes it, but only after flipping
  // its flag.
  ADD_COMMAND("cmdSaveOptions", cmdSaveOptions);
  ADD_COMMAND("cmdScrollCmdHistDown", cmdScrollCmdHistDown);
  ADD_COMMAND("cmdScrollCmdHistUp", cmdScrollCmdHistUp);
  ADD_COMMAND("cmdSearch", cmdSearch);
  ADD_COMMAND("cmdSearchNext", cmdSearchNext);
  ADD_COMMAND("cmdSelectAll", cmdSelectAll);
  ADD_COMMAND("cmdSelectGroup", cmdSelectGroup);
  ADD_COMMAND("cmdSelfTestAll", cmdSelfTestAll);
  ADD_COMMAND("cmdSelfTestLowLevelAPIs", cmdSelfTestLowLevelAPIs);
  ADD_COMMAND("cmdSelfTestGarbageCollector", cmdSelfTestGarbageCollector);
  ADD_COMMAND("cmdSelfTestObjectSynch", cmdSelfTestObjectSynch);
  ADD_COMMAND("cmdSelfTestTextViewer", cmdSelfTestTextViewer);
  ADD_COMMAND("cmdSelfTestCopySingleFile", cmdSelfTestCopySingleFile);
  ADD_COMMAND("cmdSelfTestMoveSingleFile", cmdSelfTestMoveSingleFile);
  ADD_COMMAND("cmdSelfTestChangeFilenameCase", cmdSelfTestChangeFilenameCase);
  ADD_COMMAND("cmdSelfTestChangeFileAttributes", cmdSelfTestChangeFileAttributes);
  ADD_COMMAND("cmdSelfTestChangeFileTime", cmdSelfTestChangeFileTime);
  // The window whose menu opens is chosen in the handler, by the focus and by whether the panels
  // are visible.
  ADD_COMMAND("cmdShowContextMenu", cmdShowContextMenu);
  ADD_COMMAND("cmdShowFileInfo", cmdShowFileInfo);
  ADD_COMMAND("cmdStoreDir0", cmdStoreDir0);
  ADD_COMMAND("cmdStoreDir1", cmdStoreDir1);
  ADD_COMMAND("cmdStoreDir2", cmdStoreDir2);
  ADD_COMMAND("cmdStoreDir3", cmdStoreDir3);
  ADD_COMMAND("cmdStoreDir4", cmdStoreDir4);
  ADD_COMMAND("cmdStoreDir5", cmdStoreDir5);
  ADD_COMMAND("cmdStoreDir6", cmdStoreDir6);
  ADD_COMMAND("cmdStoreDir7", cmdStoreDir7);
  ADD_COMMAND("cmdStoreDir8", cmdStoreDir8);
  ADD_COMMAND("cmdStoreDir9", cmdStoreDir9);
  ADD_COMMAND("cmdStoreDirIntoFirstFreeIndex", cmdStoreDirIntoFirstFreeIndex);
  ADD_COMMAND("cmdStoredDirs", cmdStoredDirs);
  ADD_COMMAND("cmdSwapPanels", cmdSwapPanels);
  ADD_COMMAND("cmdTest", cmdTest);
  ADD_COMMAND("cmdToggleCommandLine", cmdToggleCommandLine);
  ADD_COMMAND("cmdToggleFullScreen", cmdToggleFullScreen);
  ADD_COMMAND("cmdToggleHiddenFiles", cmdToggleHiddenFiles);
  ADD_COMMAND("cmdToggleItemMark", cmdToggleItemMark);
  // At the last item the cursor stays where it is, so pressing the key again toggles that same
  // item once more.
  ADD_COMMAND("cmdToggleItemMarkAndMoveDown", cmdToggleItemMarkAndMoveDown);
  ADD_COMMAND("cmdToggleKeybar", cmdToggleKeybar);
  // Makes the same client call as the last step of cmdEscape, so a change to how the panels are
  // hidden reaches both.
  ADD_COMMAND("cmdTogglePanels", cmdTogglePanels);
  ADD_COMMAND("cmdToggleSaveOptionsOnExit", cmdToggleSaveOptionsOnExit);
  ADD_COMMAND("cmdToggleStatusbar", cmdToggleStatusbar);
  ADD_COMMAND("cmdToggleToolbar", cmdToggleToolbar);
  ADD_COMMAND("cmdUndeleteFile", cmdUndeleteFile);
  ADD_COMMAND("cmdUnselectGroup", cmdUnselectGroup);
  ADD_COMMAND("cmdUnselectInConMon", cmdUnselectInConMon);
  ADD_COMMAND("cmdUserCommand", cmdUserCommand);
  ADD_COMMAND("cmdUserMenu", cmdUserMenu);
  ADD_COMMAND("cmdViewFile", cmdViewFile);
  ADD_COMMAND("cmdViewTypedFileName", cmdViewTypedFileName);
  ADD_COMMAND("cmdWalkCurDirIntoOppositePanel", cmdWalkCurDirIntoOppositePanel);
  ADD_COMMAND("cmdWalkDirectoryDown", cmdWalkDirectoryDown);
  // Uses the same walkUp as the left and right menu commands, with the current panel as its side.
  ADD_COMMAND("cmdWalkDirectoryUp", cmdWalkDirectoryUp);
  ADD_COMMAND("cmdWalkOppositeDirectory", cmdWalkOppositeDirectory);
  ADD_COMMAND("cmdWalkRootDirectory", cmdWalkRootDirectory);
  ADD_COMMAND("cmdWalkLeftToRightDir", cmdWalkLeftToRightDir);
  ADD_COMMAND("cmdWalkRightToLeftDir", cmdWalkRightToLeftDir);
}

// The handlers' shared steps ----------------------------------------------------

void VornMainWindow::notAvailable(const char* commandID)
{
  // The command's own text names it, without the dots of a dialog command.
  GString name = GStringl(GString("%") + commandID);
  // Menu texts of commands that open a dialog end in three dots. "Options..." has 10 characters,
  // so the first 7 are kept and the box says "Options". Only three separate full stops at the very
  // end are cut, and other texts stay whole.
  if (name.endsWith("..."))
    name = name.substring(0, name.length() - 3);
  (void)vorn.showOwnedMessageBox(this, GStringl("%Txt_Cmd_NotAvailableYet", GVArgs(name)), Vorn::MB_TYPE_INFO);
}

// Runs a console command by its ID on behalf of the main window. The ID must be one that the
// console monitor itself knows, as the table above is not consulted.
void VornMainWindow::forwardToConsole(const char* commandID)
{
  // With the panels in full screen the command is dropped without a message, as it is when there
  // is no console monitor.
  if (vorn.options.PanelsFullScreen || vorn.conMon == nullptr)
    return;
  // The command object lives on the stack and is gone when this method returns, so a handler may
  // use the pointer during the call but must not keep it.
  GAbstractCommand cmd(commandID, "");
  (void)vorn.conMon->executeCommandFromMap(&cmd);
}

void VornMainWindow::showOptionsPage(const GString& pageID)
{
  // Recorded before the test below, so optionsPageAsked holds the last page asked for even when a
  // notice took the place of the dialog.
  optionsPageAsked = pageID;
  // The colour pages are still to come: their commands say so rather than
  // open a page whose edits would go nowhere.
  static const char* const pagesToCome[] = {"ColorCmn", "LColor", "RColor"};
  // The whole ID has to match, so "FontCmn" passes although it shares its ending with "ColorCmn".
  // A page is released by taking its ID out of the list, with no change to the commands that ask
  // for it.
  for (const char* page : pagesToCome) {
    if (pageID == page) {
      // The notice is given the ID of the options dialog and not that of the page, because
      // notAvailable looks up the text of a command and a page ID is not one.
      notAvailable("cmdOptionsDialog");
      return;
    }
  }
  // Reached by each page that is not in the list. The ID is passed on unchanged.
  VornDlgOptions::ExecuteAtPage(pageID);
}

// Unlike notAvailable this box names no command: its text is fixed and takes no argument, and it
// passes a title of its own. The box only informs, so its result is dropped.
void VornMainWindow::showNotImplemented()
{
  (void)vorn.showOwnedMessageBox(this, GStringl("%Txt_Err_NotImplemented"), Vorn::MB_TYPE_INFO, GString::Empty,
                                 GStringl("%MSG_TITLE_LOGO"));
}
