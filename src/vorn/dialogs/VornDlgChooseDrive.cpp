// Index: the program's instance - showing the dialog - its messages - the
// list - the refresher thread.

#include "vorn/dialogs/VornDlgChooseDrive.h"

#include <bit>

#include "quor/GProgram.h"
#include "quor/exceptions/GException.h"
#include "quor/exceptions/GExecuteDialogException.h"
#include "quor/gui/GDialogFrame.h"
#include "quor/gui/GDialogPanel.h"
#include "quor/gui/GListBox.h"
#include "quor/gui/event/GDialogMessage.h"
#include "quor/primitives/GCharacter.h"
#include "quor/primitives/GStringl.h"
#include "quor/primitives/GVArgs.h"
#include "quor/util/GLog.h"
#include "vorn/panel/VornFilePanel.h"

namespace {

const GString ListID("101");
const GString OkID("DLG_OK");
const GString CancelID("DLG_CANCEL");
const GString RefreshID("DLG_REFRESH");
const GString UpdatedMsg("UM_DRIVEINFO_UPDATED");

// What the refresher found for one drive in one pass.
class DriveUpdate : public GObject
{
public:
  // The value of the chooser's pass counter when the query began; driveUpdated compares it with
  // the current one to tell stale results.
  const int pass;
  const int index;
  GDriveInfo info;
  DriveUpdate(int pass, int index) : pass(pass), index(index) {}
};

VornDlgChooseDrive* Instance = nullptr;

// The cast is to a reference, so a component of another type throws std::bad_cast instead of
// giving null.
GListBox& ListOf(GDialogPanel& dlg)
{
  return dynamic_cast<GListBox&>(dlg.getComponentByID(ListID));
}

}  // namespace

// ---- The program's instance ----

VornDlgChooseDrive::VornDlgChooseDrive() : GThread("Drives-Info-Refresher", 32768) {}

// The refresher uses the lock and the other members, so it must have ended before they are
// destroyed. After one second of polling the wait has no limit.
VornDlgChooseDrive::~VornDlgChooseDrive()
{
  abandonPass();
  // Outside ReleaseInstance (in the tests) nobody may be left behind.
  if (!waitForRefresher(1000))
    waitUntilTheThreadHasExited();
}

VornDlgChooseDrive& VornDlgChooseDrive::GetInstance()
{
  if (Instance == nullptr)
    Instance = new VornDlgChooseDrive();
  return *Instance;
}

void VornDlgChooseDrive::ReleaseInstance()
{
  VornDlgChooseDrive* chooser = Instance;
  // Cleared before the wait, so a later GetInstance makes a new chooser and does not return the
  // one being released.
  Instance = nullptr;
  if (chooser == nullptr)
    return;
  chooser->abandonPass();
  if (chooser->waitForRefresher(500)) {
    delete chooser;
    return;
  }
  // A drive that does not answer holds the refresher in the system; the
  // program ends without it, and its results have nowhere to go.
  GSTATIC_TRACE_(GLog::PROD, "The drive refresher did not end in time; it is left to the end of the process.");
}

void VornDlgChooseDrive::ChangeDriveOf(VornFilePanel& panel)
{
  const GString dir = panel.getCurrentSysDirectory(false);
  int current = 0;
  // "C:\\work" gives 'C' - 'A' + 1 = 3. A path without a drive letter leaves 0, which matches no
  // row, as drives count from 1.
  if (dir.length() >= 2 && dir[1] == ':')
    current = GCharacter::ToUpperCase(dir[0]) - 'A' + 1;
  const GString title = GStringl("%Txt_DlgChooseDrive_Title", GVArgs(panel.getPanelName()));
  const int drive = GetInstance().execute(panel, current, title);
  if (drive > 0)
    (void)panel.activateDrive(drive, false);
}

// ---- Showing the dialog ----

int VornDlgChooseDrive::execute(GWindow& owner, int currentDrive, const GString& title)
{
  // Until the user confirms, this is only the drive that fillDriveList selects; the OK command
  // overwrites it.
  chosenDrive = currentDrive;
  this->title = title;
  GProgram& program = GProgram::GetProgram();
  GString answer;
  try {
    answer = program.executeDialog(&owner, "DlgChooseDrive", this);
  } catch (GExecuteDialogException& e) {
    (void)program.showMessageBox(e.what(), GProgram::MB_TYPE_ERROR);
  }
  {
    std::lock_guard<std::mutex> g(lock);
    // Cleared here too, so the pointer is null however executeDialog ended, an exception included.
    dialogPanel = nullptr;
  }
  // A pass that had not reported every drive leaves entries unknown, so the
  // next showing asks again.
  if (!isPassComplete()) {
    abandonPass();
    // No drive has been taken in for certain, so the differing mask makes fillDriveList rebuild
    // the table and ask for a new pass.
    drivesMap = 0;
  }
  // chosenDrive alone does not tell a choice, because it starts as the current drive; the dialog's
  // answer decides.
  return answer == OkID ? chosenDrive : 0;
}

bool VornDlgChooseDrive::isRefreshing()
{
  std::lock_guard<std::mutex> g(lock);
  return refresherBusy;
}

// With C: and D: in the mask, passMap has two bits set, so two results must have been applied.
// Before the first pass both sides are 0 and the answer is true.
bool VornDlgChooseDrive::isPassComplete()
{
  std::lock_guard<std::mutex> g(lock);
  return !refresherBusy && applied == std::popcount(passMap);
}

// The new number makes the refresher leave its drive loop at the next check and makes driveUpdated
// drop results still queued. Clearing passWanted lets the thread end instead of taking up another
// pass.
void VornDlgChooseDrive::abandonPass()
{
  std::lock_guard<std::mutex> g(lock);
  pass++;
  passWanted = false;
}

bool VornDlgChooseDrive::waitForRefresher(int waitMillis)
{
  // Polls every 10 ms, so 500 allows about 50 sleeps. The lock is held only inside isRefreshing,
  // never while sleeping, or the refresher could not clear its flag.
  for (int waited = 0; isRefreshing(); waited += 10) {
    if (waited >= waitMillis)
      return false;
    GThread::Sleep(10);
  }
  // The run has said it is done; what is left of it takes no time.
  waitUntilTheThreadHasExited();
  return true;
}

// ---- Its messages ----

bool VornDlgChooseDrive::handleDialogMessage(GDialogMessage& msg)
{
  GDialogPanel& dlg = msg.getDialog();
  switch (msg.getID()) {
  case GM_INITDIALOG:
    dlg.getDialogFrame().setText(title);
    ListOf(dlg).addListSelectionListener(this, false);
    fillDriveList(false, dlg);
    return true;
  case GM_DISMISSDIALOG: {
    // No result may reach the panel once it goes.
    std::lock_guard<std::mutex> g(lock);
    // The refresher posts while it holds the same lock, so no post to this panel is under way once
    // the pointer is cleared.
    dialogPanel = nullptr;
    return false;
  }
  case GM_LISTBOX_DBLCLICK:
    if (msg.getParam1String() == ListID)
      (void)dlg.sendDialogMessage(GM_COMMAND, OkID);
    return true;
  case GM_COMMAND: {
    const GString cmd = msg.getParam1String();
    if (cmd == RefreshID) {
      fillDriveList(true, dlg);
    } else if (cmd == OkID) {
      GListBox& list = ListOf(dlg);
      const int sel = list.getSelectedIndex();
      if (sel < 0)
        return true;
      // The user data is the pointer into drives that fillDriveList attached to the row.
      auto* entry = dynamic_cast<GDriveInfo*>(list.getItemUserData(sel));
      if (entry == nullptr) {
        GTRACE_(GLog::PROD, GString("list.getItemUserData(%d) returned null", GVArgs(sel)));
        return true;
      }
      // The offset in the table gives the drive: the entry at drives[2] yields 3, which is C:.
      chosenDrive = static_cast<int>(entry - drives) + 1;
      dlg.dismiss(OkID);
    } else if (cmd == CancelID) {
      chosenDrive = 0;
      dlg.dismiss(CancelID);
    }
    return true;
  }
  case GM_USER:
    if (msg.getParam1String() == UpdatedMsg)
      driveUpdated(msg);
    return true;
  default:
    return false;
  }
}

void VornDlgChooseDrive::onListBoxSelectionChangedByCharKey(GAbstractListBox& listBox)
{
  // Typing a drive's letter picks it.
  if (auto* panel = dynamic_cast<GListBox&>(listBox).getParentDialogPanel())
    (void)panel->sendDialogMessage(GM_COMMAND, OkID);
}

// ---- The list ----

GString VornDlgChooseDrive::GetDriveIconName(const GDriveInfo& drive)
{
  switch (drive.type) {
  case GDriveInfo::TYPE_FLOPPY:
    return "IDP_DRIVE_FLOPPY";
  case GDriveInfo::TYPE_CDROM:
    return "IDP_DRIVE_CDROM";
  case GDriveInfo::TYPE_HARDDISK:
    return "IDP_DRIVE_HARDDISK";
  case GDriveInfo::TYPE_NETWORK:
    return "IDP_DRIVE_NETWORK";
  case GDriveInfo::TYPE_REMOVABLE:
    return "IDP_DRIVE_REMOVABLE";
  case GDriveInfo::TYPE_RAMDRIVE:
    return "IDP_DRIVE_RAMDRIVE";
  default:
    return "IDP_DRIVE_UNKNOWN";
  }
}

// Drive 3 with the label "DATA" gives "C: DATA"; before the refresher has reported, the text comes
// from the cleared entry.
GString VornDlgChooseDrive::GetDriveItemText(int driveNumber, const GDriveInfo& drive)
{
  return GString("%c: %s", GVArgs(static_cast<char>('A' + driveNumber - 1)).add(drive.volumeName));
}

// Rebuilds the table when forced or when the set of drives changed, then fills the list from it in
// either case. Only a rebuild asks for a new pass, so otherwise the rows show what is already
// known.
void VornDlgChooseDrive::fillDriveList(bool force, GDialogPanel& panel)
{
  const unsigned int map = GDriveInfo::GetAvailableDrivesMap();
  const bool rebuild = force || map != drivesMap;
  if (rebuild) {
    drivesMap = map;
    for (int i = 0; i < DRIVE_COUNT; i++) {
      drives[i].clear();
      // Bit 0 stands for A:, so a mask of 0xC marks C: and D: as present.
      present[i] = (map & (1u << i)) != 0;
      if (present[i])
        drives[i].drive = i + 1;
    }
  }
  GListBox& list = ListOf(panel);
  list.removeAllItems();
  for (int i = 0; i < DRIVE_COUNT; i++) {
    if (!present[i])
      continue;
    // The row refers to the table entry itself, which outlives the dialog. Rows are added in drive
    // order without gaps; driveUpdated counts on that to find a row again.
    list.addItem(GetDriveItemText(i + 1, drives[i]), GetDriveIconName(drives[i]), &drives[i], false);
    if (i + 1 == chosenDrive)
      list.setSelectedIndex(list.getItemCount() - 1);
  }
  list.invalidateAll(true);

  bool startThread = false;
  {
    std::lock_guard<std::mutex> g(lock);
    dialogPanel = &panel;
    if (rebuild) {
      // A pass still running drops what it has and takes up this one.
      pass++;
      passMap = map;
      passWanted = true;
      applied = 0;
      // Read before the flag is set below. A refresher that is still busy finds passWanted at the
      // top of its loop and needs no second start.
      startThread = !refresherBusy;
      refresherBusy = true;
    }
  }
  if (!startThread)
    return;
  try {
    // The flag is cleared inside run, so the thread may still be on its way out; it must be gone
    // before it is started again.
    waitUntilTheThreadHasExited();
    start();
  } catch (GException& e) {
    GTRACE_(GLog::PROD, GString("The drive refresher did not start: %s", GVArgs(e.what())));
    std::lock_guard<std::mutex> g(lock);
    // Without this, later refills would take the refresher for running and never start it. As
    // nothing was applied, execute also resets the table when the dialog closes.
    refresherBusy = false;
  }
}

void VornDlgChooseDrive::driveUpdated(GDialogMessage& msg)
{
  auto* update = dynamic_cast<DriveUpdate*>(msg.getParam2());
  if (update == nullptr || update->index < 0 || update->index >= DRIVE_COUNT)
    return;
  {
    std::lock_guard<std::mutex> g(lock);
    // The result belongs to an abandoned or replaced pass; counting it would make the current pass
    // look complete too early.
    if (update->pass != pass)
      return;
    applied++;
  }
  const int i = update->index;
  if (!present[i])
    return;
  drives[i] = update->info;
  // The assignment replaced the whole entry, so the drive number is set again.
  drives[i].drive = i + 1;
  // The row is the number of present drives up to this one, less one: with A:, C: and D: present,
  // D: (i = 3) is at row 2.
  int position = -1;
  for (int k = 0; k <= i; k++)
    if (present[k])
      position++;
  GListBox& list = ListOf(msg.getDialog());
  if (position >= 0 && position < list.getItemCount())
    list.setItemTextAndIcon(position, GetDriveItemText(i + 1, drives[i]), GetDriveIconName(drives[i]));
}

// ---- The refresher thread ----

void VornDlgChooseDrive::run()
{
  // Each round takes one requested pass; a rebuild during a pass is picked up in the next round.
  for (;;) {
    int myPass;
    unsigned int map;
    {
      std::lock_guard<std::mutex> g(lock);
      if (!passWanted) {
        // Cleared under the same lock as the test above. Otherwise fillDriveList could request a
        // pass in between, see the refresher as busy and start nobody.
        refresherBusy = false;
        return;
      }
      passWanted = false;
      myPass = pass;
      map = passMap;
    }
    for (int i = 0; i < DRIVE_COUNT; i++) {
      if ((map & (1u << i)) == 0)
        continue;
      {
        std::lock_guard<std::mutex> g(lock);
        if (pass != myPass)
          break;
      }
      // The query runs without the lock, so a slow drive does not block the GUI thread when it
      // needs the lock.
      auto* update = new DriveUpdate(myPass, i);
      (void)update->info.update(i + 1);
      std::lock_guard<std::mutex> g(lock);
      // The pass or the dialog may have gone during the query, so both are checked again, and the
      // lock stays held until the message is posted.
      if (pass != myPass || dialogPanel == nullptr) {
        delete update;
        if (pass != myPass)
          break;
        // The dialog has closed but the pass is still current. The result is not counted, so the
        // pass stays incomplete and execute discards the table.
        continue;
      }
      // Posted, never sent: the dialog may end at any time, and a message to
      // a panel that has gone is dropped with its payload.
      auto* um = new GDialogMessage(*dialogPanel, GM_USER, UpdatedMsg, update);
      // From here the message owns the update and deletes it.
      um->setAutoDeleteParam2(true);
      dialogPanel->postUserMessage(um, true);
    }
  }
}
