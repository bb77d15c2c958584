/*
 * Marks the differences between two panels by tagging items of the current one. execute starts the
 * directory processor of the base class; OK in the dialog stores the chosen criteria in the shared
 * options and clears the file tags of both panels. For the items handed to handleFileItem, differs
 * makes the decision, and a ToggleTag message carries the index to onWorkerThreadUserEvent, which
 * alone touches the tag. When no tag is left at the end, execute tells the user that the
 * directories appear identical.
 */
#include "vorn/fileops/VornDlgCompareDirs.h"

#include "quor/GProgram.h"
#include "quor/exceptions/GIOException.h"
#include "quor/gui/GDialogPanel.h"
#include "quor/gui/event/GDialogMessage.h"
#include "quor/primitives/GStringl.h"
#include "quor/primitives/GVArgs.h"
#include "vorn/app/VornOptions.h"
#include "vorn/panel/VornFilePanel.h"
#include "vorn/panel/VornFilePanelSelectOptions.h"

namespace {

const GString ToggleEvent("toggleTag");

// The panel item whose tag the GUI thread toggles.
class ToggleTag : public GObject
{
public:
  int index;
  explicit ToggleTag(int index) : index(index) {}
  virtual ~ToggleTag() override;
};

ToggleTag::~ToggleTag() = default;

// 1 newer or bigger, 2 older or smaller, 3 different.
template <class T>
bool Fires(int mode, const T& mine, const T& theirs)
{
  // Mode 0 and any unknown value fall to the default, which switches the criterion off. With sizes
  // 10 here and 12 there, mode 1 gives false, modes 2 and 3 give true.
  switch (mode) {
  case 1:
    return mine > theirs;
  case 2:
    return mine < theirs;
  case 3:
    return mine != theirs;
  default:
    return false;
  }
}

}  // namespace

VornDlgCompareDirs::VornDlgCompareDirs(VornFilePanel& panel, VornFilePanel& opposite, VornOptions& options)
    : VornDirProgressBase(&panel, false, false, "%TxtCompareDirs_NowComparing", nullptr, true, true, true, true),
      compareOptions(&options), currentPanel(&panel), oppositePanel(&opposite)
{}

VornDlgCompareDirs::~VornDlgCompareDirs() = default;

bool VornDlgCompareDirs::execute()
{
  if (!startTheDirectoryProcessor("DlgCompareDirs", "%Txt_DlgCompareDirs_TitleProgBar", 0))
    return false;
  if (currentPanel->numTagged == 0) {
    GWindow* main = GProgram::GetProgram().getMainWindow();
    (void)askUser(main != nullptr ? *main : static_cast<GWindow&>(*currentPanel),
                  GStringl("%TxtCompareDirs_DirsAppearIdentical"), GMessageBox::TYPE_INFO, GString::Empty);
  }
  return true;
}

bool VornDlgCompareDirs::handleDialogMessage(GDialogMessage& msg)
{
  GDialogPanel& dlg = msg.getDialog();
  VornOptions& o = *compareOptions;
  switch (msg.getID()) {
  case GM_INITDIALOG:
    (void)VornDirProgressBase::handleDialogMessage(msg);
    // The option is an offset from the first control id: timeStampCompare 2 ticks "124". The mask
    // keeps a bad stored value within the four ids 122 to 125.
    dlg.setComponentValue(GString("%d", GVArgs(122 + (o.timeStampCompare & 3))), true);
    dlg.setComponentValue(GString("%d", GVArgs(105 + (o.fileSizeCompare & 3))), true);
    dlg.setComponentValue("111", o.tagUnmatchedFiles);
    dlg.setComponentValue("113", o.compareFileContent);
    dlg.getComponentByID("DLG_OK").grabFocus();
    return true;
  case GM_COMMAND: {
    // The base class sees the command first, and for anything but OK its result is final.
    const bool handled = VornDirProgressBase::handleDialogMessage(msg);
    if (msg.getParam1String() != "DLG_OK")
      return handled;
    o.timeStampCompare = static_cast<unsigned char>(FirstTicked(dlg, 122, 4, o.timeStampCompare));
    o.fileSizeCompare = static_cast<unsigned char>(FirstTicked(dlg, 105, 4, o.fileSizeCompare));
    o.tagUnmatchedFiles = dlg.getComponentBoolValue("111", false);
    o.compareFileContent = dlg.getComponentBoolValue("113", false);
    // Files start untagged on both sides; directories keep their tags.
    VornFilePanelSelectOptions files;
    files.setDefaults();
    (void)currentPanel->unselect(files);
    (void)oppositePanel->unselect(files);
    dlg.dismiss("DLG_OK");
    return true;
  }
  default:
    return VornDirProgressBase::handleDialogMessage(msg);
  }
}

bool VornDlgCompareDirs::differs(const GFileItem& item)
{
  const int other = oppositePanel->findItem(item.getName(), item.getExtension());
  if (other < 0)
    return compareOptions->tagUnmatchedFiles;
  const VornFileItem& theirs = oppositePanel->items.getItem(other);
  // A file and a directory of the same name are no match, so they follow the option for unmatched
  // items and their times and sizes are not compared.
  if (item.isDirectory() != theirs.isDirectory())
    return compareOptions->tagUnmatchedFiles;
  if (Fires(compareOptions->timeStampCompare, item.timeWrite, theirs.timeWrite.toTimeStamp()))
    return true;
  if (Fires(compareOptions->fileSizeCompare, item.size, theirs.size))
    return true;
  // Content comes last because it means reading both files; equal times and sizes do not end the
  // test while this option is on.
  if (!compareOptions->compareFileContent || item.isDirectory())
    return false;
  const GString theirPath = oppositePanel->getCurrentSysDirectory(true) + theirs.getFileName();
  try {
    return !GFile::IsSameContent(currentPath, theirPath);
  } catch (GIOException&) {
    // What cannot be read cannot be shown to be the same.
    return true;
  }
}

bool VornDlgCompareDirs::handleFileItem(GFileItem& item, int index, bool*, bool* updatePanelItem)
{
  *updatePanelItem = false;
  // Entries below a directory have no panel item to tag.
  if (index >= 0 && differs(item)) {
    // The object lives in this block alone, so the receiver has to be done with it before the send
    // returns.
    ToggleTag toggle(index);
    sendUserMessageToMonitor(ToggleEvent, &toggle);
  }
  return ok;
}

void VornDlgCompareDirs::onWorkerThreadUserEvent(GWorkerThread& worker, GDialogPanel& monitor, const GString& msgID,
                                                 GObject* userParam)
{
  auto* toggle = dynamic_cast<ToggleTag*>(userParam);
  if (msgID == ToggleEvent && toggle != nullptr) {
    (void)currentPanel->toggleTag(toggle->index, true);
    return;
  }
  VornDirProgressBase::onWorkerThreadUserEvent(worker, monitor, msgID, userParam);
}
