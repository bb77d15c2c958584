/*
 * Asks for a date and a time and writes them as the last-write time of the items the base class
 * hands over. execute starts the base's run, and handleDialogMessage fills six entry fields. On
 * DLG_OK it reads them back, checks them and stores them in timeStamp. handleFileItem then copies
 * timeStamp into its item, so the stamp must be complete before the dialog is dismissed.
 */
#include "vorn/fileops/VornDlgFileTime.h"

#include "quor/gui/GDialogPanel.h"
#include "quor/gui/event/GDialogMessage.h"
#include "quor/primitives/GStringl.h"
#include "vorn/panel/VornFilePanel.h"

namespace {

// The six fields in the order year, month, day, hours, minutes, seconds.
const char* const FieldIDs[6] = {"110", "106", "104", "112", "114", "116"};

void ShowStamp(GDialogPanel& dlg, const GTimeStamp& t)
{
  const int values[6] = {t.getYear(), t.getMonth(), t.getDay(), t.getHours(), t.getMinutes(), t.getSeconds()};
  for (int i = 0; i < 6; i++)
    dlg.setComponentValue(FieldIDs[i], values[i]);
}

}  // namespace

VornDlgFileTime::VornDlgFileTime(VornFilePanel& panel)
    : VornDirProgressBase(&panel, true, true, " Now Updating ", nullptr, true, true, true, true)
{}

VornDlgFileTime::~VornDlgFileTime() = default;

bool VornDlgFileTime::execute()
{
  return startTheDirectoryProcessor("DlgFileTime", "%Txt_DlgFileTime_TitleProgBar", 0);
}

bool VornDlgFileTime::IsValidStamp(int year, int month, int day, int hours, int minutes, int seconds)
{
  // The range a file's packed date holds.
  if (year < 1980 || year > 2107 || month < 1 || month > 12)
    return false;
  static const int monthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // A century year is a leap year only if 400 divides it: 2000 gives February 29 days, 2100 gives
  // 28.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // The index month - 1 stays within 0 to 11 only because the month was checked above.
  const int days = monthDays[month - 1] + (month == 2 && leap ? 1 : 0);
  return day >= 1 && day <= days && hours >= 0 && hours <= 23 && minutes >= 0 && minutes <= 59 && seconds >= 0 &&
         seconds <= 59;
}

bool VornDlgFileTime::handleDialogMessage(GDialogMessage& msg)
{
  GDialogPanel& dlg = msg.getDialog();
  switch (msg.getID()) {
  case GM_INITDIALOG: {
    (void)VornDirProgressBase::handleDialogMessage(msg);
    const VornFileItem* cur = panel->getCurItem();
    // Several tagged items have no single old time to offer, and without a current item there is
    // none at all.
    if (panel->numTagged > 0 || cur == nullptr) {
      ShowStamp(dlg, GTimeStamp());
    } else {
      timeStamp = cur->timeWrite.toTimeStamp();
      ShowStamp(dlg, timeStamp);
    }
    dlg.getComponentByID("DLG_OK").grabFocus();
    return true;
  }
  case GM_COMMAND: {
    const bool handled = VornDirProgressBase::handleDialogMessage(msg);
    const GString cmd = msg.getParam1String();
    if (cmd == "118") {
      ShowStamp(dlg, GTimeStamp());
      return true;
    }
    if (cmd != "DLG_OK")
      return handled;
    int v[6];
    // The fallback -1 is below the lower bound of all six fields, so IsValidStamp refuses it
    // wherever it turns up.
    for (int i = 0; i < 6; i++)
      v[i] = dlg.getComponentIntValue(FieldIDs[i], -1);
    if (!IsValidStamp(v[0], v[1], v[2], v[3], v[4], v[5])) {
      (void)askUser(dlg, GStringl("%Txt_DlgFileTime_Invalid"), GMessageBox::TYPE_ERROR, GString::Empty);
      // Returning without a dismiss keeps the dialog open and timeStamp unchanged, so the entry
      // can be corrected.
      return true;
    }
    timeStamp.setYear(v[0]);
    timeStamp.setMonth(v[1]);
    timeStamp.setDay(v[2]);
    timeStamp.setTime(v[3], v[4], v[5], 0);
    dlg.dismiss("DLG_OK");
    return true;
  }
  default:
    return VornDirProgressBase::handleDialogMessage(msg);
  }
}

bool VornDlgFileTime::handleFileItem(GFileItem& item, int, bool* skipped, bool* updatePanelItem)
{
  item.timeWrite = timeStamp;
  return setPathInfo(item, skipped, updatePanelItem);
}
