// Index: construction - execution - the top-level panel - shared helpers.

#include "vorn/options/VornDlgOptions.h"

#include <algorithm>
#include <climits>
#include <typeinfo>

#include "quor/GProgram.h"
#include "quor/exceptions/GException.h"
#include "quor/gui/GDialogFrame.h"
#include "quor/gui/GDialogPanel.h"
#include "quor/gui/GTabbedPanel.h"
#include "quor/gui/event/GDialogMessage.h"
#include "quor/primitives/GVArgs.h"
#include "quor/primitives/GStringl.h"
#include "quor/util/GSectionBag.h"
#include "vorn/app/Vorn.h"
#include "vorn/mainwin/VornMainWindow.h"
#include "vorn/panel/VornFilePanel.h"

namespace {

// Used at both levels: the dialog's own tabs and the tabs inside each group panel are found by
// this id.
const GString TabsID("101");
const char* const Section = "DlgOptions";
const char* const RecentTabKey = "recentTab";

// The group tabs in the order of the tabs, each with its pages.
struct Group {
  const char* id;
  // The longest group has seven pages. Entries not listed are null, which GroupIndexOfPage tests
  // for before it compares.
  const char* pages[8];
};
const Group Groups[VornDlgOptions::GROUP_COUNT] = {
    {"DlgOptPageStartup", {"LStartup", "RStartup"}},
    {"DlgOptPageFilter", {"LFilter", "RFilter"}},
    {"DlgOptPageSort", {"LSort", "RSort"}},
    {"DlgOptPageView", {"ViewCmn", "LView", "RView", "ViewStyle"}},
    {"DlgOptPageVarious", {"Confirm", "SaveOpt", "FileCopy", "FileDel", "Various"}},
    {"DlgOptPageFonts", {"FontCmn", "LFont", "RFont"}},
    {"DlgOptPagePrograms", {"ProgEdit", "ProgView", "ProgFFind", "ProgFDiff", "ProgCClean", "ProgUndel", "ProgEAEdit"}},
    {"DlgOptPageConsole", {"Cmd", "Env", "Aliases", "SSA", "ConVarious"}},
    {"DlgOptPageVfs", {"VfsVarious", "VfsZip"}},
};

// Returns the index shared by Groups and groupTabs: "LView" gives 3. An empty or unknown id gives
// -1, which must not be used as an index.
int GroupIndexOfPage(const GString& pageID)
{
  for (int g = 0; g < VornDlgOptions::GROUP_COUNT; g++)
    for (const char* page : Groups[g].pages)
      if (page != nullptr && pageID == page)
        return g;
  return -1;
}

// A reference cast, so a component of another type throws std::bad_cast; ExecuteAtPage reports it
// when it happens during construction.
GTabbedPanel& InnerTabs(GWindow& groupPanel)
{
  return dynamic_cast<GTabbedPanel&>(groupPanel.getComponentByID(TabsID));
}

}  // namespace

// 1. Construction -------------------------------------------------------------

VornDlgOptions::VornDlgOptions()
    : confirm(&Vorn::GetVorn().options.confirm), saveOpt(&Vorn::GetVorn().options.saveOnExit),
      various(&Vorn::GetVorn().options.various), progEdit(Vorn::GetVorn().options.editor),
      progView(Vorn::GetVorn().options.viewer), progFFind(Vorn::GetVorn().options.ffind),
      progFDiff(Vorn::GetVorn().options.fdiff), progCClean(Vorn::GetVorn().options.cclean),
      progUndel(Vorn::GetVorn().options.undel), progEAEdit(Vorn::GetVorn().options.eas),
      envBag(GProgram::GetProgram().getEnvironment()), fileCopy(Vorn::GetVorn().options.fileCopy),
      fileDel(Vorn::GetVorn().options.fileDel), conVarious(Vorn::GetVorn().options.conVarious),
      vfsVarious(Vorn::GetVorn().options.vfsVarious), vfsZip(Vorn::GetVorn().options.vfsZip)
{
  dialog = GProgram::GetProgram().makeDialog("DlgOptions", this);
  tabs = &dynamic_cast<GTabbedPanel&>(dialog->getTopLevelPanel().getComponentByID(TabsID));
  // Fills groupTabs before the handlers are attached, as the last loop finds each page's panel
  // through it.
  for (int g = 0; g < GROUP_COUNT; g++)
    groupTabs[g] = &InnerTabs(tabs->getTabPanel(GString(Groups[g].id)));
  // Each page in Groups has a row here, and each id here must also be in Groups: the loop below
  // uses the result of GroupIndexOfPage as an index, and -1 would lie outside groupTabs. The
  // handlers are members of this object, so the dialog must not call them once they are destroyed.
  const std::pair<const char*, GDialogMessageHandler*> handlers[] = {{"LStartup", &startupLeft},
                                                                     {"RStartup", &startupRight},
                                                                     {"LFilter", &filterLeft},
                                                                     {"RFilter", &filterRight},
                                                                     {"LSort", &sortLeft},
                                                                     {"RSort", &sortRight},
                                                                     {"ViewCmn", &viewCmn},
                                                                     {"LView", &viewLeft},
                                                                     {"RView", &viewRight},
                                                                     {"ViewStyle", &viewStyle},
                                                                     {"Confirm", &confirm},
                                                                     {"SaveOpt", &saveOpt},
                                                                     {"FileCopy", &fileCopy},
                                                                     {"FileDel", &fileDel},
                                                                     {"Various", &various},
                                                                     {"FontCmn", &fontCmn},
                                                                     {"LFont", &fontLeft},
                                                                     {"RFont", &fontRight},
                                                                     {"ProgEdit", &progEdit},
                                                                     {"ProgView", &progView},
                                                                     {"ProgFFind", &progFFind},
                                                                     {"ProgFDiff", &progFDiff},
                                                                     {"ProgCClean", &progCClean},
                                                                     {"ProgUndel", &progUndel},
                                                                     {"ProgEAEdit", &progEAEdit},
                                                                     {"Cmd", &commands},
                                                                     {"Env", &env},
                                                                     {"Aliases", &aliases},
                                                                     {"SSA", &ssa},
                                                                     {"ConVarious", &conVarious},
                                                                     {"VfsVarious", &vfsVarious},
                                                                     {"VfsZip", &vfsZip}};
  for (const auto& [page, handler] : handlers) {
    const GString id(page);
    groupTabs[GroupIndexOfPage(id)]->getTabPanel(id).setDialogMessageHandler(handler);
  }
}

VornDlgOptions::~VornDlgOptions()
{
  // Lets go of the dialog in the destructor's body, while the page handlers are still alive;
  // members are destroyed only after the body ends.
  dialog = aptr<GDialogFrame>();
}

// 2. Execution ----------------------------------------------------------------

void VornDlgOptions::ExecuteAtPage(const GString& pageID)
{
  Vorn& vorn = Vorn::GetVorn();
  try {
    // One object is built at the first call and kept for later ones, so the page members last
    // between openings. If the constructor throws, the assignment does not take place and the
    // pointer stays null.
    if (vorn.optionsDialog == nullptr)
      vorn.optionsDialog = new VornDlgOptions();
  } catch (GException& e) {
    // The next option command tries to build the dialog again.
    (void)vorn.showMessageBox(e.getMessage(), GProgram::MB_TYPE_ERROR);
    return;
  } catch (std::bad_cast& e) {
    (void)vorn.showMessageBox(GString(e.what()), GProgram::MB_TYPE_ERROR);
    return;
  }
  // Outside the try block: the handlers above cover building the dialog, not running it.
  vorn.optionsDialog->execute(pageID);
}

void VornDlgOptions::execute(const GString& pageID)
{
  // Set before the dialog runs, because GM_INITDIALOG reads it to choose the tabs. An empty id
  // asks for no particular page.
  pageToOpen = pageID;
  (void)dialog->execute(GProgram::GetProgram().getMainWindow());
}

// 3. The top-level panel ------------------------------------------------------

GString VornDlgOptions::GroupOfPage(const GString& pageID)
{
  // "RSort" gives "DlgOptPageSort"; an id in no group gives the empty string.
  const int g = GroupIndexOfPage(pageID);
  return g < 0 ? GString::Empty : GString(Groups[g].id);
}

GString VornDlgOptions::getShownPage() const
{
  // Goes from the active group tab to the active page tab inside it. A negative index at either
  // level means no active tab, and the result is empty.
  const int g = tabs->getActiveTabIndex();
  if (g < 0)
    return GString::Empty;
  GTabbedPanel& inner = InnerTabs(tabs->getTabPanel(g));
  const int p = inner.getActiveTabIndex();
  return p < 0 ? GString::Empty : inner.getTab(p).getID();
}

bool VornDlgOptions::handleDialogMessage(GDialogMessage& msg)
{
  GSectionBag& ini = GProgram::GetProgram().getIniProperties();
  switch (msg.getID()) {
  case GM_INITDIALOG: {
    // The stored page is loaded once, and only if the caller named none. At later openings without
    // a page the id stays empty, GroupIndexOfPage gives -1 and no tab is activated here.
    if (pageToOpen.isEmpty() && !recentTabLoaded) {
      recentTabLoaded = true;
      pageToOpen = ini.getString(Section, RecentTabKey);
    }
    const int g = GroupIndexOfPage(pageToOpen);
    // A stored id that no group lists ends here too, with the tabs left as they are.
    if (g >= 0) {
      tabs->activateTab(GString(Groups[g].id));
      groupTabs[g]->activateTab(pageToOpen);
    }
    return true;
  }
  case GM_DISMISSDIALOG:
    // Pairs with the read in GM_INITDIALOG: the page shown at closing is the one stored.
    ini.putString(Section, RecentTabKey, getShownPage(), true);
    return true;
  case GM_CLOSEWIN:
    msg.getDialog().dismiss(GString::Empty);
    return true;
  case GM_COMMAND: {
    // Every edit is made already; OK only leaves.
    const GString cmd = msg.getParam1String();
    // Cancel closes just as OK does and takes nothing back; undoing is left to the pages' own
    // commands.
    if (cmd == "DLG_OK" || cmd == "DLG_CANCEL") {
      msg.getDialog().dismiss(cmd);
      return true;
    }
    return false;
  }
  default:
    return false;
  }
}

// 4. Shared helpers -----------------------------------------------------------

int VornDlgOptions::ReadNumber(GDialogPanel& dlg, const GString& id, int current, int lower, int upper)
{
  // INT_MIN marks a text that is no number, so it must lie outside any range a caller means to
  // accept. The clamp needs lower to be no greater than upper.
  const int value = dlg.getComponentIntValue(id, INT_MIN);
  if (value != INT_MIN)
    return std::clamp(value, lower, upper);
  // The status bar message carries the text that could not be read. If the main window is no
  // GFrameWindow the message is left out; current is returned either way, without clamping.
  if (auto* main = dynamic_cast<GFrameWindow*>(GProgram::GetProgram().getMainWindow()))
    main->setStatusbarText(GStringl("%Txt_DlgOpt_NotANumber", GVArgs(dlg.getComponentValue(id))));
  return current;
}

// Returns a reference, so the panel of the chosen side must exist before a caller asks for it.
VornFilePanel& VornDlgOptions::SidePanel(bool right)
{
  Vorn& vorn = Vorn::GetVorn();
  return right ? *vorn.rightPanel : *vorn.leftPanel;
}
