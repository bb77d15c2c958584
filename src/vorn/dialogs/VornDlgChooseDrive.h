#ifndef VORNDLGCHOOSEDRIVE_H
#define VORNDLGCHOOSEDRIVE_H

#include <mutex>

#include "quor/GThread.h"
#include "quor/gui/GDialogMessageHandler.h"
#include "quor/gui/GListSelectionListener.h"
#include "quor/primitives/GString.h"
#include "quor/util/GDriveInfo.h"

class GDialogPanel;
class GWindow;
class VornFilePanel;

// Lets the user pick the drive of a panel from a list of every drive, which
// its own thread ("Drives-Info-Refresher") fills in drive by drive. The
// table outlives each showing, so the next one shows what is known at once
// and asks the drives again only when they changed or the user asks.
//
// The refresher never touches a window or the table: it queries into an
// object of its own and posts it to the dialog, tagged with the number of
// its pass. A rebuild or the end of a showing starts a new number, so a
// result of an older pass is dropped, and nobody ever waits for a drive
// that does not answer.
class VornDlgChooseDrive : public GThread, public GDialogMessageHandler, public GListSelectionListener
{
public:
  static constexpr int DRIVE_COUNT = 26;

private:
  int chosenDrive = 0;
  GString title;
  GDriveInfo drives[DRIVE_COUNT];
  bool present[DRIVE_COUNT] = {};
  // The drive mask the table was built from; 0 forces a rebuild.
  unsigned int drivesMap = 0;

  // Shared with the refresher, under lock.
  std::mutex lock;
  int pass = 0;
  bool passWanted = false;
  bool refresherBusy = false;
  unsigned int passMap = 0;
  // Results of the current pass taken in; it is complete only once every
  // drive of its map has reported, since a dialog ending skips the rest.
  int applied = 0;
  GDialogPanel* dialogPanel = nullptr;

public:
  VornDlgChooseDrive();
  virtual ~VornDlgChooseDrive() override;

  // The program's one chooser, made at the first use.
  static VornDlgChooseDrive& GetInstance();
  // Ends the refresher within a moment and frees the chooser; a refresher
  // held by a drive that does not answer is left to the end of the process.
  static void ReleaseInstance();

  // Shows the drives over the panel and switches it to the one chosen.
  static void ChangeDriveOf(VornFilePanel& panel);

  // The chosen drive (1 = A:), or 0 when nothing was chosen. currentDrive
  // is selected when it is listed.
  int execute(GWindow& owner, int currentDrive, const GString& title);

  // "IDP_DRIVE_..." for the kind of drive.
  static GString GetDriveIconName(const GDriveInfo& drive);
  // The letter, a colon, a blank and the volume label.
  static GString GetDriveItemText(int driveNumber, const GDriveInfo& drive);

  // For the tests: whether a pass still runs.
  bool isRefreshing();
  // No pass runs and every drive of the last one was taken in.
  bool isPassComplete();

  virtual bool handleDialogMessage(GDialogMessage& msg) override;
  virtual void run() override;

  virtual void onListBoxSelectionChanged(GAbstractListBox&) override {}
  virtual void onListBoxSelectionChangedByCharKey(GAbstractListBox& listBox) override;
  virtual void onListBoxSelectionDblClick(GAbstractListBox&) override {}

private:
  void fillDriveList(bool force, GDialogPanel& panel);
  void driveUpdated(GDialogMessage& msg);
  // Stops a running pass; the next showing builds the table again.
  void abandonPass();
  // True once the refresher has ended, false after about waitMillis.
  bool waitForRefresher(int waitMillis);
};

#endif
