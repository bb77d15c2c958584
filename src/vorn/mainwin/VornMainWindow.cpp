// Index: construction - keys and commands - focus - closing and user
// messages - command states. The command table and its handlers are in the
// hyphen files VornMainWindow-commands.cpp and VornMainWindow-cmd*.cpp.

#include "vorn/mainwin/VornMainWindow.h"
#include "vorn/panel/VornVfsFilePreparator.h"
#include "vorn/viewer/VornInternalViewer.h"

#include <string>

#include "os2/utf8.h"
#include "quor/exceptions/GIllegalStateException.h"
#include "quor/gui/GStatusbar.h"
#include "quor/gui/event/GKeyMessage.h"
#include "quor/gui/event/GUserMessage.h"
#include "quor/resource/GAbstractCommand.h"
#include "vorn/app/Vorn.h"
#include "vorn/console/VornCmdContainer.h"
#include "vorn/app/VornExitWorker.h"
#include "vorn/panel/VornFilePanel.h"
#include "vorn/mainwin/VornSubClient.h"

namespace {

// The status bar's information cells, in their order after the main text
// and hint cells.
const char* const CellNames[] = {"CountChildProcesses", "ConLineCurrent",  "ConLineCount", "PhysMemFree",
                                 "SysCountProcesses",   "SysCountThreads", "DriveFree"};

}  // namespace

// 1. Construction -------------------------------------------------------------

VornMainWindow::VornMainWindow(Vorn& vorn)
    : GFrameWindow("MainWin", "Tarvo", nullptr, 0, OPT_PROFILE_1 | OPT_PROFILE_2), vorn(vorn),
      strChildProcessCount("%StrStatusbar_ChildProcessCount"), strConLineCurrent("%StrStatusbar_ConsoleLineCurrent"),
      strConLineCount("%StrStatusbar_ConsoleLineCount"), strPhysMemFree("%StrStatusbar_PhysMemFree"),
      strProcessCount("%StrStatusbar_ProcessCount"), strThreadCount("%StrStatusbar_ThreadCount"),
      strDriveFree("%StrStatusbar_DriveFree")
{
  setNativeYCoordinates(true);
  // Created ahead of the bars and the layout because isCommandLineVisible and ensureFocusOK use
  // client without a null test.
  client = new VornSubClient(*this);
  // The menus take the option values as they are now; queryProfile makes them again if the stored
  // values differ.
  bool fancy = vorn.isUseFancyMenubars();
  setAccelTable("MainAccel");
  setMenubar("MainMenu", fancy, false);
  setToolbar("MainToolbar", "ToolBar");
  setKeybarVisible(true);
  setStatusbarVisible(true);
  setAutoLayoutClientWin(client);
  // The program writes and restores the position itself, under "Pos".
  setAutoStoreWindowPos(false);
  GStatusbar* bar = getStatusbar();
  for (const char* cell : CellNames) {
    // The text is stored even when there is no status bar, so that each cell name has an entry,
    // empty at first.
    cellTexts.put(cell, new GString(), true);
    if (bar != nullptr)
      (void)bar->addTextCell(cell, 0, GStatusbar::RIGHT);
  }
  setPopupMenu("UserMenu", vorn.isUseFancyPopupMenus());
  // Started last, so that a tick finds the client, the bars and the cell texts in place. The
  // destructor stops it by the same name.
  startTimer("INFOUPDATE", 1000);
}

VornMainWindow::~VornMainWindow()
{
  // Stopped first, so that no tick reaches a window that is half taken down.
  stopTimer("INFOUPDATE");
  VornInternalViewer::CloseAll();
  // The frame must let go of the client before it is deleted, or a later layout would use a dead
  // window.
  setAutoLayoutClientWin(nullptr);
  delete client;
  client = nullptr;
  // Comes after CloseAll, so that the viewers have been told to close before the directory goes.
  VornVfsFilePreparator::RemovePrivateDirectory();
}

VornMainWindow& VornMainWindow::GetMainWindow()
{
  return Vorn::GetVorn().getVornMainWindow();
}

bool VornMainWindow::isCommandLineVisible() const
{
  return client->getCmdContainer().isCommandLineVisible();
}

// 2. Keys and commands --------------------------------------------------------

bool VornMainWindow::onKeyDown(const GKeyMessage& key)
{
  bool noModifier = !key.isAltDown() && !key.isCtrlDown() && !key.isShiftDown();
  // A code point of 0 means that the key gives no character; such a key skips both searches and
  // goes on to the Delete test and the frame.
  if (key.getCodePoint() != 0 && vorn.curPanel != nullptr) {
    std::string character;
    // The panel takes text, not a code point, so the character is encoded as UTF-8 first: U+00E9
    // becomes the two bytes C3 A9.
    os2::utf8::Append(character, key.getCodePoint());
    // A key of the key table (Alt+X, Alt+1) keeps its command.
    if (key.isAltDown() && !key.isShiftDown() && !key.isCtrlDown() &&
        getAccelItemByKeyName(key.getKeyName()) == nullptr)
      return vorn.curPanel->startDynamicSearch(GString(character.c_str()));
    // With the command line shown, a plain character is typing and must go on to the frame. It
    // also goes on while a search is open, instead of starting a new lookup by first key.
    if (noModifier && !isCommandLineVisible() && !vorn.curPanel->isDynamicSearchActive())
      return vorn.curPanel->findItemByKey(GString(character.c_str()));
  }
  // Delete removes files only if the option allows it and the command line is hidden; with the
  // line shown the key is left to text editing.
  if (noModifier && key.getCode() == GKeyMessage::KEY_DELETE && vorn.options.fileDel.useDelKey &&
      !isCommandLineVisible()) {
    cmdDeleteFile();
    return true;
  }
  return GFrameWindow::onKeyDown(key);
}

bool VornMainWindow::executeAbstractCommand(GAbstractCommand* cmd)
{
  if (cmd == nullptr)
    return false;
  // Any other command acts on the item found, after the search closed.
  const GString& id = cmd->getIDString();
  // The two match commands need the open search, and cmdEscape must see it to close it; otherwise
  // the same press would go on to empty the command line. A new command that works inside a search
  // has to be added to this test.
  if (id != "cmdNavigateNextMatch" && id != "cmdNavigatePrevMatch" && id != "cmdEscape" && vorn.curPanel != nullptr &&
      vorn.curPanel->isDynamicSearchActive())
    vorn.curPanel->dismissDynamicSearch();
  return GFrameWindow::executeAbstractCommand(cmd);
}

// 3. Focus --------------------------------------------------------------------

void VornMainWindow::grabFocus(bool force)
{
  // The frame takes the focus first and ensureFocusOK then hands it to a child; the other way
  // round the frame would keep it.
  GFrameWindow::grabFocus(force);
  ensureFocusOK();
}

void VornMainWindow::ensureFocusOK()
{
  if (!vorn.isMainWindowUp())
    return;
  VornCmdContainer& console = client->getCmdContainer();
  // A panel gets the focus only if the command line is hidden, the panels are shown and one is
  // current. In any other case the entry below takes it, even when the command line is hidden too.
  if (!console.isCommandLineVisible() && vorn.options.PanelsVisible && vorn.curPanel != nullptr) {
    vorn.curPanel->grabFocus(true);
    return;
  }
  console.getCmdLine().getEntry().grabFocus(true);
}

bool VornMainWindow::onActivate()
{
  ensureFocusOK();
  return true;
}

// 4. Closing and user messages ------------------------------------------------

bool VornMainWindow::onClose()
{
  // The window never closes by itself: the exit procedure asks its
  // questions and ends the message loop.
  cmdCloseAndExit();
  return true;
}

bool VornMainWindow::onUserMessage(GUserMessage& msg)
{
  // The viewer looks at the message first; what it does not claim goes to the frame.
  if (VornInternalViewer::HandleMainWindowMessage(msg))
    return true;
  return GFrameWindow::onUserMessage(msg);
}

// 5. Command states

bool VornMainWindow::CheckSortOpt(const VornFilePanelSortOptions& sort, int key)
{
  if (sort.what[0] == key)
    return true;
  // For a sort of type, then name, both the type key and the name key give true. For name, then
  // size, the size key gives false, because a second key counts only behind type.
  return sort.what[0] == VornFilePanelSortOptions::SORT_BY_TYPE && sort.what[1] == key;
}

void VornMainWindow::updateCommandStates()
{
  const VornOptions& opt = vorn.options;
  struct PanelCommands {
    VornFilePanel* panel;
    // The position in this list is compared with viewOptions.mode, so the names must stand in the
    // order of the mode values.
    const char* modes[5];
    const char* icons;
    const char* sorts[6];
  };
  // Built anew on each call, so the rows hold the panel pointers of the moment; a row without a
  // panel is skipped below.
  const PanelCommands panels[] = {
      {vorn.leftPanel,
       {"cmdLeftModeBrief", "cmdLeftModeWide", "cmdLeftModeFull", "cmdLeftModeInfo", "cmdLeftModeTree"},
       "cmdLeftCycleIconTypes",
       {"cmdLeftSortByTime", "cmdLeftSortByName", "cmdLeftSortByExtension", "cmdLeftSortByDate", "cmdLeftSortBySize",
        "cmdLeftSortUnsorted"}},
      {vorn.rightPanel,
       {"cmdRightModeBrief", "cmdRightModeWide", "cmdRightModeFull", "cmdRightModeInfo", "cmdRightModeTree"},
       "cmdRightCycleIconTypes",
       {"cmdRightSortByTime", "cmdRightSortByName", "cmdRightSortByExtension", "cmdRightSortByDate",
        "cmdRightSortBySize", "cmdRightSortUnsorted"}},
  };
  // The keys of the sort commands, in the order of their names above.
  const int sortKeys[] = {VornFilePanelSortOptions::SORT_BY_TIME,      VornFilePanelSortOptions::SORT_BY_NAME,
                          VornFilePanelSortOptions::SORT_BY_EXTENSION, VornFilePanelSortOptions::SORT_BY_DATE,
                          VornFilePanelSortOptions::SORT_BY_SIZE,      VornFilePanelSortOptions::SORT_UNSORTED};
  for (const PanelCommands& p : panels) {
    if (p.panel == nullptr)
      continue;
    // Sets all five states, not just the active one, so that the tick of the former mode goes
    // away.
    for (int mode = 0; mode < 5; mode++)
      setCommandToggleState(p.modes[mode], p.panel->viewOptions.mode == mode);
    setCommandToggleState(p.icons, p.panel->viewOptions.showIcons);
  }
  for (const PanelCommands& p : panels) {
    if (p.panel == nullptr)
      continue;
    for (int i = 0; i < 6; i++)
      setCommandToggleState(p.sorts[i], CheckSortOpt(p.panel->sortOptions, sortKeys[i]));
  }
  // A bar that was never made counts as off, the same as a hidden one.
  setCommandToggleState("cmdToggleToolbar", getToolbar() != nullptr && isToolbarVisible());
  setCommandToggleState("cmdToggleKeybar", getKeybar() != nullptr && isKeybarVisible());
  setCommandToggleState("cmdToggleStatusbar", getStatusbar() != nullptr && isStatusbarVisible());
  setCommandToggleState("cmdToggleCommandLine", isCommandLineVisible());
  setCommandToggleState("cmdToggleFullScreen", opt.PanelsFullScreen);
  // Without a current panel this tick keeps its last state.
  if (vorn.curPanel != nullptr)
    setCommandToggleState("cmdToggleHiddenFiles", vorn.curPanel->isShowHiddenFiles());
  setCommandToggleState("cmdToggleSaveOptionsOnExit", opt.saveOnExit.All);
  const char* const alwaysDisabled[] = {"cmdLeftModeTree", "cmdRightModeTree", "cmdHelpContents", "cmdHelpIndex",
                                        "cmdHelpKeyboard"};
  // The tree commands are disabled although they got a toggle state above: the two states are set
  // separately.
  for (const char* id : alwaysDisabled)
    setCommandEnableState(id, false);
}

void VornMainWindow::setCommandEnableState(const char* commandID, bool enable)
{
  // The class name is needed: without it the call would come back to this override and never end.
  GFrameWindow::setCommandEnableState(commandID, enable);
  for (VornFilePanel* panel : {vorn.leftPanel, vorn.rightPanel})
    if (panel != nullptr)
      panel->setCommandEnableState(commandID, enable);
}

void VornMainWindow::setCommandToggleState(const char* commandID, bool toggleOn)
{
  GFrameWindow::setCommandToggleState(commandID, toggleOn);
  for (VornFilePanel* panel : {vorn.leftPanel, vorn.rightPanel})
    if (panel != nullptr)
      panel->setCommandToggleState(commandID, toggleOn);
}
