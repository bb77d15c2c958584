// The main window's once-a-second timer and the information cells of its
// status bar.

#include <algorithm>

#include "quor/gui/GStatusbar.h"
#include "quor/primitives/GInteger.h"
#include "quor/primitives/GLong.h"
#include "quor/primitives/GVArgs.h"
#include "quor/vfs/GVfsLocal.h"
#include "vorn/app/Vorn.h"
#include "vorn/console/VornCmdContainer.h"
#include "vorn/panel/VornFilePanel.h"
#include "vorn/mainwin/VornMainWindow.h"
#include "vorn/mainwin/VornSubClient.h"

namespace {

GString ByteCount(unsigned long long bytes)
{
  return GLong::ToByteCountString(static_cast<long long>(bytes), false, false, true);
}

}  // namespace

// Handles the INFOUPDATE timer and leaves other timers to the base class. The system figures are
// refreshed before the info views and the status cells, so what is drawn in a tick comes from that
// tick's reading.
bool VornMainWindow::onTimer(const GString& timerID, GObject* userData)
{
  if (timerID != "INFOUPDATE")
    return GFrameWindow::onTimer(timerID, userData);
  // The figures cost a walk of /proc: after the first tick they are read
  // only while something shows them.
  const bool panels = vorn.leftPanel != nullptr && vorn.rightPanel != nullptr;
  const bool bar = getStatusbar() != nullptr && isStatusbarVisible();
  if (bar || !vorn.systemInfo.hasFigures() ||
      (panels && (vorn.leftPanel->infoPanel.isShown() || vorn.rightPanel->infoPanel.isShown())))
    vorn.systemInfo.updateFigures();
  // Both panels must exist before either view is refreshed; the status cells below do not depend
  // on them.
  if (panels) {
    vorn.leftPanel->refreshInfoView(&VornInfoPanel::updateOnTimer);
    vorn.rightPanel->refreshInfoView(&VornInfoPanel::updateOnTimer);
  }
  if (bar) {
    updateCellCountChildProcesses();
    updateCellConLineCurrent();
    updateCellConLineCount();
    const GSystemInfo& info = vorn.systemInfo;
    setCellValue("PhysMemFree", GString(strPhysMemFree, GVArgs(ByteCount(info.getFreePhysicalMemory()))));
    setCellValue("SysCountProcesses", GString(strProcessCount, GVArgs(info.getNumberOfProcesses())));
    setCellValue("SysCountThreads", GString(strThreadCount, GVArgs(info.getNumberOfThreads())));
    updateCellDriveFree();
  }
  return true;
}

// Writes a cell's text to the status bar and keeps a copy in cellTexts, from which getCellText
// answers. While the bar is missing or hidden neither one changes, so getCellText then gives the
// text set last.
void VornMainWindow::setCellValue(const char* cell, const GString& text)
{
  GStatusbar* bar = getStatusbar();
  if (bar == nullptr || !isStatusbarVisible())
    return;
  // The constructor made an entry for every cell; another name gets its own.
  GString* value = new GString(text);
  // The map keeps the new string if update or put accepts it. If both refuse, it is still owned
  // here and must be freed.
  if (!cellTexts.update(cell, value, true) && !cellTexts.put(cell, value, true))
    delete value;
  bar->setCellValue(cell, text);
}

// A cell without a stored text answers with the empty string, so callers need no null check.
GString VornMainWindow::getCellText(const char* cell) const
{
  const GString* text = cellTexts.get(cell);
  return text != nullptr ? *text : GString::Empty;
}

void VornMainWindow::updateCellCountChildProcesses()
{
  int count = client->getCmdContainer().getCmdLine().getEntry().getRunningChildCount();
  setCellValue("CountChildProcesses", GString(strChildProcessCount, GVArgs(count)));
}

void VornMainWindow::updateCellConLineCurrent()
{
  const VornConsoleMonitor& monitor = client->getCmdContainer().getConsoleMonitor();
  // With the focus the cell follows the caret, and without it the first visible line, so it moves
  // with scrolling.
  int line = monitor.hasFocus() ? monitor.getCurrentLine() : monitor.getFirstVisibleLine();
  // The caret may stand just past the last line.
  line = std::max(0, std::min(line, monitor.getLinesCount() - 1));
  // Lines count from 0 inside and from 1 on display. With 100 lines and the caret at 100, the
  // limit gives 99 and the cell shows 100. With no lines the limit gives 0 and the cell shows 1,
  // which agrees with the minimum in updateCellConLineCount.
  setCellValue("ConLineCurrent", GString(strConLineCurrent, GVArgs(line + 1)));
}

void VornMainWindow::updateCellConLineCount()
{
  // The last line is always there, open for output.
  int count = std::max(1, client->getCmdContainer().getConsoleMonitor().getLinesCount());
  setCellValue("ConLineCount", GString(strConLineCount, GVArgs(count)));
}

void VornMainWindow::updateCellDriveFree()
{
  // setCellValue makes the same test, but only after the drive has been queried; testing here
  // spares that query while the bar is hidden.
  if (getStatusbar() == nullptr || !isStatusbarVisible())
    return;
  GVfsLocal& fs = vorn.getDriveFreeFileSystem();
  fs.updateDriveInfo(false);
  GString drive = fs.getCurrentDriveStr();
  setCellValue("DriveFree", GString(strDriveFree, GVArgs(drive).add(ByteCount(fs.getDriveInfo().diskFree))));
}
