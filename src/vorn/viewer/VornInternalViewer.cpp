// Index: the open viewers and the remembered files - construction and
// destruction - closing - the command table and commands - command states and
// status cells - settings - the viewer control.

#include "vorn/viewer/VornInternalViewer.h"

#include <algorithm>

#include "quor/GProgram.h"
#include "quor/gui/GBorder.h"
#include "quor/gui/GBorderLayout.h"
#include "quor/gui/GInsets.h"
#include "quor/gui/GStatusbar.h"
#include "quor/gui/event/GUserMessage.h"
#include "quor/primitives/GStringl.h"
#include "quor/util/GSectionBag.h"
#include "quor/vfs/GFile.h"
#include "vorn/viewer/VornDlgGotoLine.h"

// Shows a file in a read-only frame window and keeps two lists shared by all such windows: the
// viewers now open, and for each file the place its last window closed at. Construction applies
// the settings, enters the window in the first list and then loads the file; destruction records
// the place and takes the window out again. Closing runs in two messages, the first saving the
// settings and hiding the window, the second deleting it. Commands come in through the command
// table and mostly go on to the text control, which reports caret moves back so that the status
// cells follow.
const GString VornInternalViewer::ProfileSection("TextViewer");

namespace {

// Carries the closing viewer as its second parameter. cmdExit sends it, and
// HandleMainWindowMessage answers with the settings written, the window hidden and the destroy
// message posted.
const GString ExitMessage("EXIT_TEXTVIEWER");
// Posted by the main window to itself: the window is destroyed only once
// every handler of the closing command has returned.
const GString DestroyMessage("DESTROY_TEXTVIEWER");

// 1. The open viewers and the remembered files --------------------------------

std::vector<VornInternalViewer*>& OpenViewers()
{
  // Built on first use, so it does not depend on the order in which static objects are
  // initialised. The pointers do not own: the constructor adds a window and the destructor removes
  // it.
  static std::vector<VornInternalViewer*> viewers;
  return viewers;
}

GKeyBag<VornInternalViewer::FileOptions>& FileOptionsBag()
{
  // An entry outlives the window it describes; it is replaced when another window on the same path
  // is destroyed.
  static GKeyBag<VornInternalViewer::FileOptions> bag(16, -3, true);
  return bag;
}

bool IsOpen(VornInternalViewer* v)
{
  // Compares addresses only, without reading the object, and searches the list from its start.
  const auto& all = OpenViewers();
  return std::find(all.begin(), all.end(), v) != all.end();
}

// The window a closing message is sent to: the program's main window, else
// the viewer itself (a program without one).
GWindow& CloseTarget(VornInternalViewer& v)
{
  GWindow* main = GProgram::GetProgram().getMainWindow();
  return main != nullptr ? *main : static_cast<GWindow&>(v);
}

}  // namespace

VornInternalViewer::FileOptions::~FileOptions() = default;

const std::vector<VornInternalViewer*>& VornInternalViewer::GetOpenViewers()
{
  // This is the live list, and destroying a viewer shortens it. Code that closes viewers while
  // walking the list needs a copy, as CloseAll makes.
  return OpenViewers();
}

VornInternalViewer::FileOptions* VornInternalViewer::GetFileOptions(const GString& path)
{
  // The result points at the bag's own entry, which storeFileOptions replaces when a window on the
  // same path goes. Copy what is needed before that can happen.
  return FileOptionsBag().get(path);
}

void VornInternalViewer::ForgetFileOptions()
{
  // The next viewer on any path then takes its place from the settings section again.
  FileOptionsBag().removeAll();
}

// 2. Construction and destruction ----------------------------------------------

VornInternalViewer::VornInternalViewer(const GString& path)
    : GFrameWindow(GString::Empty, path, nullptr), filePath(path), wrapper("Wrapper", GString::Empty, this, this),
      viewer(*this, wrapper), fileLoader(*this)
{
  setNativeYCoordinates(true);
  wrapper.setInsets(GInsets(2, 2, 2, 2));
  wrapper.setBorder(new GLineBorder(GLineBorder::INNER), true);
  wrapper.setLayoutManager(new GBorderLayout(), true);

  GProgram& program = GProgram::GetProgram();
  setAccelTable("ViewerAccel");
  setMenubar("ViewerMenu", program.isUseFancyMenubars(), false);
  setToolbar("ViewerToolbar", "ToolBar");
  viewer.setPopupMenu("ViewerContextMenu", program.isUseFancyPopupMenus());
  setKeybarVisible(true);
  setStatusbarVisible(true);
  // The frame gets a pointer to a member of this object, so the destructor has to take it back
  // before the members go.
  setAutoLayoutClientWin(&wrapper);
  if (GStatusbar* bar = getStatusbar()) {
    // The names are the keys updateStatusCells writes to, so the cells must exist before its first
    // call below.
    for (const char* cell : {"CurrentColumn", "CurrentLine", "LineCount"})
      (void)bar->addTextCell(cell, 0, GStatusbar::RIGHT);
  }
  updateStatusCells();

  // A window on a file seen before comes up where that one closed; its view
  // options still come from the section, so that closing it writes back
  // what it read.
  FileOptions* remembered = GetFileOptions(filePath);
  if (remembered == nullptr) {
    // Inside a constructor a virtual call reaches this class's own version, whatever a derived
    // class overrides.
    queryProfile(ProfileSection);
  } else {
    // These are the first two steps of queryProfile. Its third, restoreWindowPos, is left out
    // because the remembered place is set instead.
    readViewOptions(ProfileSection);
    GFrameWindow::queryProfile(ProfileSection);
    // A window closed while minimized would come up with nothing of its text to see, so it opens
    // in the normal state. Any other state is kept.
    BYTE state = remembered->frameState == StateMinimized ? StateNormal : remembered->frameState;
    setFramePosAndState(remembered->framePos, remembered->frameSize, state);
  }
  // Copies: loading may replace the entry's owner window meanwhile.
  FileOptions restore;
  if (remembered != nullptr) {
    restore.caretPos = remembered->caretPos;
    restore.firstVisibleLine = remembered->firstVisibleLine;
    restore.firstVisibleColumn = remembered->firstVisibleColumn;
  }

  // Listed before the load, which returns only when it has ended, so the window counts as open
  // while its lines arrive.
  OpenViewers().push_back(this);
  fileLoader.loadFile(filePath);

  // From here on the pointer only tells whether there was an entry. It may no longer be valid
  // after the load, so the values come from the copy.
  if (remembered != nullptr) {
    const int lines = viewer.getLinesCount();
    // The file may have shrunk since, or the load may have been cancelled. With 200 lines now, a
    // remembered first line of 199 is used, while 200 or 500 leaves the view where the load put
    // it.
    const int first = restore.firstVisibleLine >= 0 && restore.firstVisibleLine < lines ? restore.firstVisibleLine
                                                                                        : viewer.getFirstVisibleLine();
    const int longest = viewer.getMaxLineLength();
    // The same test for the column, against the longest line: in a text whose longest line is
    // empty even column 0 fails it, and the current column stays.
    const int column = restore.firstVisibleColumn >= 0 && restore.firstVisibleColumn < longest
                           ? restore.firstVisibleColumn
                           : viewer.getFirstVisibleColumn();
    viewer.gotoPosAndView(restore.caretPos, first, column);
  }
  ensureFocusOK();
}

VornInternalViewer::~VornInternalViewer()
{
  // Must run in the destructor body, while the text control and the frame it asks can still
  // answer.
  storeFileOptions();
  auto& all = OpenViewers();
  // remove keeps the order of the others, so the list stays oldest first.
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
  // Members are destroyed before the base class, so without this the frame would still point at a
  // wrapper that is gone.
  setAutoLayoutClientWin(nullptr);
}

// Takes down the frame's place and state, the caret and the scroll position under the file's path.
// With two windows on one file, the one destroyed last decides where the next one opens.
void VornInternalViewer::storeFileOptions() const
{
  auto* options = new FileOptions();
  queryFramePosAndState(options->framePos, options->frameSize, options->frameState);
  options->caretPos = viewer.getCurrentPos();
  options->firstVisibleLine = viewer.getFirstVisibleLine();
  options->firstVisibleColumn = viewer.getFirstVisibleColumn();
  GKeyBag<FileOptions>& bag = FileOptionsBag();
  // An existing key is updated and a new one put, so each path has one entry.
  if (bag.get(filePath) != nullptr)
    (void)bag.update(filePath, options, true);
  else
    (void)bag.put(filePath, options, true);
}

// 3. Closing -------------------------------------------------------------------

bool VornInternalViewer::HandleMainWindowMessage(GUserMessage& msg)
{
  const GString id = msg.getParam1String();
  // False leaves the message to the caller, which can go on to test it for its own purposes.
  if (id != ExitMessage && id != DestroyMessage)
    return false;
  auto* v = dynamic_cast<VornInternalViewer*>(msg.getParam2());
  // A viewer asking twice, or one gone already, has nothing left to do.
  if (v == nullptr || !IsOpen(v))
    return true;
  if (id == DestroyMessage) {
    // The destructor also takes the viewer out of the open list, which is what makes IsOpen turn
    // down a later message for it.
    delete v;
    // The keyboard would otherwise be left with no window at all.
    if (GWindow* main = GProgram::GetProgram().getMainWindow())
      main->setActive(true);
    return true;
  }
  // Between hiding and destruction the viewer is still in the list, so a second exit request gets
  // this far. Without the flag it would write the settings and post the destroy message again.
  if (v->closing)
    return true;
  v->closing = true;
  // Written before the window is hidden, while it still stands as the user left it.
  v->writeProfile(ProfileSection, false);
  v->setVisible(false);
  CloseTarget(*v).postUserMessage(DestroyMessage, v, false);
  return true;
}

void VornInternalViewer::CloseAll()
{
  // Each closes as the user would close it, so each writes the section in
  // turn; they are destroyed here, the message loop being over.
  std::vector<VornInternalViewer*> all = OpenViewers();
  // The loop walks a copy, since each delete removes an element from the live list and would upset
  // an iteration over it.
  for (VornInternalViewer* v : all) {
    // A viewer already closing wrote its settings when it got the exit message, and was only
    // waiting to be destroyed.
    if (!v->closing)
      v->writeProfile(ProfileSection, false);
    delete v;
  }
}

void VornInternalViewer::cmdExit(GAbstractCommand*)
{
  if (closing)
    return;
  pushStatusbarText(GStringl("%StrTVStatusbar_Status_Closing"));
  GUserMessage msg(ExitMessage, this);
  // Without a main window the target is this window itself and the handler is called directly. In
  // both cases the delete waits for the posted message, so this object still exists when the
  // command returns.
  GWindow& target = CloseTarget(*this);
  if (&target == this)
    (void)HandleMainWindowMessage(msg);
  else
    (void)target.sendUserMessage(msg);
  // Nothing of this window is used from here on.
}

// Closing the frame takes the same route as the exit command, with its settings, flag and delayed
// delete.
bool VornInternalViewer::onClose()
{
  cmdExit();
  return true;
}

bool VornInternalViewer::onActivate()
{
  (void)GFrameWindow::onActivate();
  // Keys are meant for the text control, so the focus is passed on from the frame to it.
  viewer.grabFocus();
  return true;
}

void VornInternalViewer::ensureFocusOK()
{
  viewer.grabFocus();
}

// 4. The command table and commands --------------------------------------------

DEFINE_COMMAND_TABLE(VornInternalViewer)
{
  // The names are plain strings that updateCommandStates repeats for some commands. A name changed
  // in one place only still compiles, but the command's state is then set under an ID that no
  // entry has.
  ADD_COMMAND("cmdFileOpen", cmdFileOpen);
  ADD_COMMAND("cmdExit", cmdExit);
  ADD_COMMAND("cmdCopy", cmdCopy);
  ADD_COMMAND("cmdSearch", cmdSearch);
  ADD_COMMAND("cmdSearchNext", cmdSearchNext);
  ADD_COMMAND("cmdGotoLineNum", cmdGotoLineNum);
  ADD_COMMAND("cmdSelectAll", cmdSelectAll);
  ADD_COMMAND("cmdUnselect", cmdUnselect);
  ADD_COMMAND("cmdShowContextMenu", cmdShowContextMenu);
  ADD_COMMAND("cmdToggleToolbar", cmdToggleToolbar);
  ADD_COMMAND("cmdToggleKeybar", cmdToggleKeybar);
  ADD_COMMAND("cmdToggleStatusbar", cmdToggleStatusbar);
  ADD_COMMAND("cmdToggleShowLineFeeds", cmdToggleShowLineFeeds);
  ADD_COMMAND("cmdToggleShowSpaces", cmdToggleShowSpaces);
  ADD_COMMAND("cmdToggleShowTabs", cmdToggleShowTabs);
  ADD_COMMAND("cmdToggleQuickScrollMode", cmdToggleQuickScrollMode);
  ADD_COMMAND("cmdToggleWordWrap", cmdToggleWordWrap);
  ADD_COMMAND("cmdOptionTextViewerFont", cmdOptionTextViewerFont);
  ADD_COMMAND("cmdNavigateUp", cmdNavigateUp);
  ADD_COMMAND("cmdNavigateDown", cmdNavigateDown);
  ADD_COMMAND("cmdNavigateLeft", cmdNavigateLeft);
  ADD_COMMAND("cmdNavigateRight", cmdNavigateRight);
  ADD_COMMAND("cmdNavigateHome", cmdNavigateHome);
  ADD_COMMAND("cmdNavigateEnd", cmdNavigateEnd);
  ADD_COMMAND("cmdNavigatePrevWord", cmdNavigatePrevWord);
  ADD_COMMAND("cmdNavigateNextWord", cmdNavigateNextWord);
  ADD_COMMAND("cmdNavigatePageUp", cmdNavigatePageUp);
  ADD_COMMAND("cmdNavigatePageDown", cmdNavigatePageDown);
  ADD_COMMAND("cmdNavigateTop", cmdNavigateTop);
  ADD_COMMAND("cmdNavigateBottom", cmdNavigateBottom);
  ADD_COMMAND("cmdNavigateSelectUp", cmdNavigateSelectUp);
  ADD_COMMAND("cmdNavigateSelectDown", cmdNavigateSelectDown);
  ADD_COMMAND("cmdNavigateSelectLeft", cmdNavigateSelectLeft);
  ADD_COMMAND("cmdNavigateSelectRight", cmdNavigateSelectRight);
  ADD_COMMAND("cmdNavigateSelectHome", cmdNavigateSelectHome);
  ADD_COMMAND("cmdNavigateSelectEnd", cmdNavigateSelectEnd);
  ADD_COMMAND("cmdNavigateSelectPrevWord", cmdNavigateSelectPrevWord);
  ADD_COMMAND("cmdNavigateSelectNextWord", cmdNavigateSelectNextWord);
  ADD_COMMAND("cmdNavigateSelectPageUp", cmdNavigateSelectPageUp);
  ADD_COMMAND("cmdNavigateSelectPageDown", cmdNavigateSelectPageDown);
  ADD_COMMAND("cmdNavigateSelectTop", cmdNavigateSelectTop);
  ADD_COMMAND("cmdNavigateSelectBottom", cmdNavigateSelectBottom);
}

void VornInternalViewer::cmdFileOpen(GAbstractCommand*)
{
  GString start = filePath;
  if (start.isEmpty())
    start = GFile::GetCurrentDir(0);
  // The dialog starts at the file now shown, or in the current directory when there is none. An
  // empty answer leaves the present text alone.
  const GString chosen = userChooseFile(GStringl("%cmdFileOpen"), start);
  if (chosen.isEmpty())
    return;
  // The file replaces the text in this same window; no second viewer is opened.
  fileLoader.loadFile(GFile(chosen).getFullPath());
}

void VornInternalViewer::cmdCopy(GAbstractCommand* cmd)
{
  viewer.cmdCopy(cmd);
}

void VornInternalViewer::cmdSearch(GAbstractCommand* cmd)
{
  viewer.cmdSearch(cmd);
}

void VornInternalViewer::cmdSearchNext(GAbstractCommand* cmd)
{
  viewer.cmdSearchNext(cmd);
}

void VornInternalViewer::cmdGotoLineNum(GAbstractCommand*)
{
  const int count = viewer.getLinesCount();
  const int line = viewer.getUserSelectedLineNumber();
  // The dialog counts lines from 1 and the control from 0, so an answer of 12 goes to position 11.
  // An answer outside 1 to the line count is dropped. The caret takes the first visible column, so
  // that the view need not move sideways.
  if (line >= 1 && line <= count)
    viewer.gotoPos(line - 1, viewer.getFirstVisibleColumn(), true);
}

void VornInternalViewer::cmdSelectAll(GAbstractCommand* cmd)
{
  viewer.cmdSelectAll(cmd);
}

void VornInternalViewer::cmdUnselect(GAbstractCommand*)
{
  viewer.unselectAll();
}

void VornInternalViewer::cmdShowContextMenu(GAbstractCommand*)
{
  // Opened from a command there is no mouse point to go by, so the menu appears at the caret, 5
  // units to its right.
  viewer.setVisiblePopupMenu(true, viewer.getCaretXPos() + 5, viewer.getCaretYPos());
}

void VornInternalViewer::cmdToggleToolbar(GAbstractCommand*)
{
  setToolbarVisible(!isToolbarVisible());
}

void VornInternalViewer::cmdToggleKeybar(GAbstractCommand*)
{
  setKeybarVisible(!isKeybarVisible());
}

void VornInternalViewer::cmdToggleStatusbar(GAbstractCommand*)
{
  setStatusbarVisible(!isStatusbarVisible());
}

void VornInternalViewer::cmdToggleShowLineFeeds(GAbstractCommand*)
{
  // This toggle and the four after it change this window only. writeProfile puts them in the
  // section all viewers share, so the window closed last sets what a new one starts with.
  viewer.setShowLinefeeds(!viewer.isShowLinefeeds());
}

void VornInternalViewer::cmdToggleShowSpaces(GAbstractCommand*)
{
  viewer.setShowSpaces(!viewer.isShowSpaces());
}

void VornInternalViewer::cmdToggleShowTabs(GAbstractCommand*)
{
  viewer.setShowTabs(!viewer.isShowTabs());
}

void VornInternalViewer::cmdToggleQuickScrollMode(GAbstractCommand*)
{
  viewer.setQuickScrollMode(!viewer.isQuickScrollMode());
}

void VornInternalViewer::cmdToggleWordWrap(GAbstractCommand*)
{
  viewer.setWordWrap(!viewer.isWordWrap());
}

// Unlike the toggles above, the font has no key of its own in readViewOptions and writeProfile
// below.
void VornInternalViewer::cmdOptionTextViewerFont(GAbstractCommand*)
{
  (void)viewer.userChooseFont(GStringl("%DlgOptFontCmn_TitleChooseTextViewer"), true, this, viewer.getFontNameSize(),
                              true);
}

// Defines a member that hands the command to the control's method of the same name. A new name
// also needs its declaration in the class and an entry in the command table.
#define VORN_VIEWER_FORWARD(name)                      \
  void VornInternalViewer::name(GAbstractCommand* cmd) \
  {                                                    \
    viewer.name(cmd);                                  \
  }
VORN_VIEWER_FORWARD(cmdNavigateUp)
VORN_VIEWER_FORWARD(cmdNavigateDown)
VORN_VIEWER_FORWARD(cmdNavigateLeft)
VORN_VIEWER_FORWARD(cmdNavigateRight)
VORN_VIEWER_FORWARD(cmdNavigateHome)
VORN_VIEWER_FORWARD(cmdNavigateEnd)
VORN_VIEWER_FORWARD(cmdNavigatePrevWord)
VORN_VIEWER_FORWARD(cmdNavigateNextWord)
VORN_VIEWER_FORWARD(cmdNavigatePageUp)
VORN_VIEWER_FORWARD(cmdNavigatePageDown)
VORN_VIEWER_FORWARD(cmdNavigateTop)
VORN_VIEWER_FORWARD(cmdNavigateBottom)
VORN_VIEWER_FORWARD(cmdNavigateSelectUp)
VORN_VIEWER_FORWARD(cmdNavigateSelectDown)
VORN_VIEWER_FORWARD(cmdNavigateSelectLeft)
VORN_VIEWER_FORWARD(cmdNavigateSelectRight)
VORN_VIEWER_FORWARD(cmdNavigateSelectHome)
VORN_VIEWER_FORWARD(cmdNavigateSelectEnd)
VORN_VIEWER_FORWARD(cmdNavigateSelectPrevWord)
VORN_VIEWER_FORWARD(cmdNavigateSelectNextWord)
VORN_VIEWER_FORWARD(cmdNavigateSelectPageUp)
VORN_VIEWER_FORWARD(cmdNavigateSelectPageDown)
VORN_VIEWER_FORWARD(cmdNavigateSelectTop)
VORN_VIEWER_FORWARD(cmdNavigateSelectBottom)
#undef VORN_VIEWER_FORWARD

// 5. Command states and status cells -------------------------------------------

void VornInternalViewer::updateCommandStates()
{
  // Copying depends on the selection alone, while the commands below depend on there being text.
  setCommandEnableState("cmdCopy", viewer.isAnySelectedText());
  // One line is the empty text's pseudo line: nothing to search or go to.
  const bool text = viewer.getLinesCount() > 1;
  for (const char* id : {"cmdSearch", "cmdSearchNext", "cmdGotoLineNum", "cmdSelectAll"})
    setCommandEnableState(id, text);
  // A bar that does not exist shows as switched off, whatever its visible flag says.
  setCommandToggleState("cmdToggleToolbar", getToolbar() != nullptr && isToolbarVisible());
  setCommandToggleState("cmdToggleKeybar", getKeybar() != nullptr && isKeybarVisible());
  setCommandToggleState("cmdToggleStatusbar", getStatusbar() != nullptr && isStatusbarVisible());
  setCommandToggleState("cmdToggleShowLineFeeds", viewer.isShowLinefeeds());
  setCommandToggleState("cmdToggleShowSpaces", viewer.isShowSpaces());
  setCommandToggleState("cmdToggleShowTabs", viewer.isShowTabs());
  setCommandToggleState("cmdToggleQuickScrollMode", viewer.isQuickScrollMode());
  setCommandToggleState("cmdToggleWordWrap", viewer.isWordWrap());
}

void VornInternalViewer::updateStatusCells()
{
  // Lines are still being added while the loader runs, so the figures would be out of date at
  // once.
  if (fileLoader.isExecuting())
    return;
  GStatusbar* bar = getStatusbar();
  if (bar == nullptr)
    return;
  // A caret beyond the end of its line stands right after it.
  const GString& text = viewer.getIndexedLine(viewer.getCurrentLine());
  int end = text.length();
  while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r'))
    end--;
  // For the line "abc" with a carriage return and a line feed the length is 5 and end drops to 3.
  // A caret at column 7 is then taken as 3 and shown as 4, since the cells count from 1.
  const int column = std::min(viewer.getCurrentColumn(), end);
  bar->setCellValue("CurrentColumn", GStringl("%StrTVStatusbar_CurColumn", GVArgs(column + 1)));
  bar->setCellValue("CurrentLine", GStringl("%StrTVStatusbar_CurLine", GVArgs(viewer.getCurrentLine() + 1)));
  bar->setCellValue("LineCount", GStringl("%StrTVStatusbar_LineCount", GVArgs(viewer.getLinesCount() + 1)));
}

// 6. Settings ------------------------------------------------------------------

void VornInternalViewer::readViewOptions(const GString& section)
{
  GSectionBag& ini = GProgram::GetProgram().getIniProperties();
  // Here and below the present value is the default, so a missing key leaves the control as it is.
  viewer.setShowLinefeeds(ini.getBool(section, "showLinefeeds", viewer.isShowLinefeeds()));
  viewer.setShowSpaces(ini.getBool(section, "showSpaces", viewer.isShowSpaces()));
  viewer.setShowTabs(ini.getBool(section, "showTabs", viewer.isShowTabs()));
  // A code outside one byte would not be a character of the text.
  auto chr = [&](const char* key, char current) {
    // The cast keeps the default in range where char is signed: the byte 183 would otherwise be
    // passed as -73.
    const int code = ini.getInt(section, key, 0, 255, static_cast<unsigned char>(current));
    return static_cast<char>(code);
  };
  viewer.setChrShowLinefeed(chr("chrShowLinefeed", viewer.getChrShowLinefeed()));
  viewer.setChrShowSpace(chr("chrShowSpace", viewer.getChrShowSpace()));
  viewer.setChrShowTab(chr("chrShowTab", viewer.getChrShowTab()));
  viewer.setQuickScrollMode(ini.getBool(section, "quickScrollMode", viewer.isQuickScrollMode()));
  viewer.setWordWrap(ini.getBool(section, "wordWrap", viewer.isWordWrap()));
}

void VornInternalViewer::queryProfile(const GString& section)
{
  readViewOptions(section);
  GFrameWindow::queryProfile(section);
  // Reads what storeWindowPos wrote under the same "Pos" key. The constructor skips this method
  // for a remembered file because of this step.
  restoreWindowPos(section, "Pos", true);
}

void VornInternalViewer::writeProfile(const GString& section, bool force)
{
  // The keys below must match those in readViewOptions, or a setting is written but not found
  // again.
  GFrameWindow::writeProfile(section, force);
  storeWindowPos(section.cstring(), "Pos");
  GSectionBag& ini = GProgram::GetProgram().getIniProperties();
  ini.putBool(section, "showLinefeeds", viewer.isShowLinefeeds());
  ini.putBool(section, "showSpaces", viewer.isShowSpaces());
  ini.putBool(section, "showTabs", viewer.isShowTabs());
  // Stored as 0 to 255, the range readViewOptions accepts; a plain char could give a negative
  // number.
  ini.putInt(section, "chrShowLinefeed", static_cast<unsigned char>(viewer.getChrShowLinefeed()));
  ini.putInt(section, "chrShowSpace", static_cast<unsigned char>(viewer.getChrShowSpace()));
  ini.putInt(section, "chrShowTab", static_cast<unsigned char>(viewer.getChrShowTab()));
  ini.putBool(section, "quickScrollMode", viewer.isQuickScrollMode());
  ini.putBool(section, "wordWrap", viewer.isWordWrap());
}

// 7. The viewer control --------------------------------------------------------

VornInternalViewer::Viewer::Viewer(VornInternalViewer& owner, GWindow& parent)
    : GTextViewer(&owner.dlgTextSearch, "Viewer", GString::Empty, parent, false, false), owner(owner)
{}

VornInternalViewer::Viewer::~Viewer() = default;

void VornInternalViewer::Viewer::onCaretPosChanged()
{
  owner.updateStatusCells();
}

int VornInternalViewer::Viewer::getUserSelectedLineNumber()
{
  // The dialog offers 1 to the line count and starts at the caret's line, so a caret on index 40
  // presets 41. The result counts from 1 too, and cmdGotoLineNum checks its range.
  VornDlgGotoLine dlg(1, getLinesCount(), getCurrentLine() + 1, 0);
  return dlg.execute(owner);
}

bool VornInternalViewer::Viewer::onButton2Down(int x, int y, const GWindowMessage::InputFlags& flags)
{
  (void)GTextViewer::onButton2Down(x, y, flags);
  // While the mouse is captured, as in a drag, the button opens no menu. It still counts as
  // handled.
  if (isMouseCaptured())
    return true;
  if (owner.isVisiblePopupMenu())
    setVisiblePopupMenu(false, 0, 0);
  else
    setVisiblePopupMenu(true, x, y);
  return true;
}
