/*
 * Builds one side of the two-panel view and turns drags on its edges into stored proportions. The
 * frame stacks header, panel parent and info bar; the panel parent stacks the columns bar over the
 * file panel and carries out the sort commands. A tracked drag ends as a per mille share in the
 * shared VornOptions, and for the split between the panels getPreferredWidth reads that share
 * back. Whether a frame is the left one is asked of its panel at the time of use, because a swap
 * can change the answer. Both classes set built as the last step of construction; until then the
 * panel must not be reached.
 */
#include "vorn/panel/chrome/VornFilePanelFrame.h"

#include <algorithm>

#include "quor/GProgram.h"
#include "quor/gui/GBorder.h"
#include "quor/gui/GBorderLayout.h"
#include "quor/gui/GGraphics.h"
#include "quor/sys/GSystem.h"
#include "vorn/app/Vorn.h"
#include "vorn/console/VornCmdContainer.h"
#include "vorn/app/VornOptions.h"
#include "vorn/mainwin/VornPanelsParent.h"
#include "vorn/mainwin/VornSubClient.h"

namespace {

constexpr int MaxShare = 1000;
// A console share above this leaves the panels too little to show.
constexpr int MaxConsoleShare = 950;
// The system's horizontal and vertical sizing pointers.
constexpr int PointerSizeWE = 6;
constexpr int PointerSizeNS = 7;

}  // namespace

// --- 1. Panel parent -----------------------------------------------------------------

VornFilePanelParent::VornFilePanelParent(VornFilePanelFrame& frame, const GString& constraints)
    : GWindow("Panel", constraints, &frame, &frame, GWindowClass::GENERIC, WS_VISIBLE,
              OPT_NATIVE_Y | OPT_PROFILE_1 | OPT_PROFILE_2),
      columnsBar(*this, GBorderLayout::NORTH), panel(*this, GBorderLayout::CENTER, VornOptions::FindOptions())
{
  setInsets(GInsets(1, 1, 1, 1));
  setBorder(new GEmptyBorder(GColor(127, 127, 127).getBrighter(64, false)), true);
  setLayoutManager(new GBorderLayout(), true);
  built = true;
}

VornFilePanelParent::~VornFilePanelParent() {}

DEFINE_COMMAND_TABLE(VornFilePanelParent)
{
  ADD_COMMAND("cmdCycleIconTypes", cmdCycleIconTypes);
  ADD_COMMAND("cmdSortByType", cmdSortByType);
  ADD_COMMAND("cmdSortByDate", cmdSortByDate);
  ADD_COMMAND("cmdSortByExtension", cmdSortByExtension);
  ADD_COMMAND("cmdSortByName", cmdSortByName);
  ADD_COMMAND("cmdSortBySize", cmdSortBySize);
  ADD_COMMAND("cmdSortByTime", cmdSortByTime);
}

// The sort commands share this path. The repaint is asked for after the sort, so that it shows the
// new order.
void VornFilePanelParent::sortPanel(VornFilePanelSortOptions::SORT_WHAT what)
{
  panel.sortBy(what, VornFilePanelSortOptions::SORT_TOGGLE);
  panel.invalidateAll(true);
}

void VornFilePanelParent::cmdCycleIconTypes(GAbstractCommand* /*cmd*/)
{
  panel.cmdToggleShowIcons(-1);
}

void VornFilePanelParent::cmdSortByType(GAbstractCommand* /*cmd*/)
{
  sortPanel(VornFilePanelSortOptions::SORT_BY_TYPE);
}

void VornFilePanelParent::cmdSortByDate(GAbstractCommand* /*cmd*/)
{
  sortPanel(VornFilePanelSortOptions::SORT_BY_DATE);
}

void VornFilePanelParent::cmdSortByExtension(GAbstractCommand* /*cmd*/)
{
  sortPanel(VornFilePanelSortOptions::SORT_BY_EXTENSION);
}

void VornFilePanelParent::cmdSortByName(GAbstractCommand* /*cmd*/)
{
  sortPanel(VornFilePanelSortOptions::SORT_BY_NAME);
}

void VornFilePanelParent::cmdSortBySize(GAbstractCommand* /*cmd*/)
{
  sortPanel(VornFilePanelSortOptions::SORT_BY_SIZE);
}

void VornFilePanelParent::cmdSortByTime(GAbstractCommand* /*cmd*/)
{
  sortPanel(VornFilePanelSortOptions::SORT_BY_TIME);
}

// --- 2. Frame ------------------------------------------------------------------------

VornFilePanelFrame::VornFilePanelFrame(const GString& name, const GString& constraints, VornPanelsParent& parent)
    : GWindow(name, constraints, &parent, &parent, GWindowClass::GENERIC, WS_VISIBLE, OPT_NATIVE_Y),
      panelsParent(parent), header(*this, GBorderLayout::NORTH), panelParent(*this, GBorderLayout::CENTER),
      infoBar(*this, GBorderLayout::SOUTH)
{
  setInsets(GInsets(2, 2, 2, 2));
  setBorder(new GLineBorder(GLineBorder::INNER), true);
  setLayoutManager(new GBorderLayout(), true);
  // Set last: until now getName answers the frame's own name, and the header skips its layout and
  // painting and reports a height of 0.
  built = true;
}

VornFilePanelFrame::~VornFilePanelFrame() {}

bool VornFilePanelFrame::holdsLeftPanel() const
{
  // getPanel has no const form, so the cast is there just to ask the panel for its side.
  return const_cast<VornFilePanelFrame*>(this)->getPanel().isLeftPanel();
}

void VornFilePanelFrame::activatePanel()
{
  (void)getPanel().activatePanel();
  // The side saved with the settings follows, also without a main window.
  panelsParent.setLeftPanelCurrent(holdsLeftPanel());
  // Header colours depend on which panel is current, so the header that loses that state must
  // repaint as well as the one that gains it.
  panelsParent.getLeftFrame().header.invalidateContent();
  panelsParent.getRightFrame().header.invalidateContent();
}

GString VornFilePanelFrame::getName() const
{
  const bool first = this == &panelsParent.getLeftFrame();
  // Before the program knows its panels, no swap has happened.
  Vorn* vorn = dynamic_cast<Vorn*>(GProgram::FindProgram());
  // built is tested before holdsLeftPanel is called below, because that call reaches into the
  // panel.
  if (!built || vorn == nullptr || vorn->leftPanel == nullptr || vorn->rightPanel == nullptr)
    return GWindow::getName();
  const VornFilePanelFrame& other = first ? panelsParent.getRightFrame() : panelsParent.getLeftFrame();
  const bool swapped = first != holdsLeftPanel();
  if (!swapped)
    return GWindow::getName();
  // The qualified call matters: the virtual getName of the other frame would find itself swapped
  // too and call back here without end. Example: the left frame, holding the right panel after a
  // swap, answers the right frame's own name.
  return other.GWindow::getName();
}

int VornFilePanelFrame::getPreferredWidth() const
{
  const int width = panelsParent.getWindowSize().width;
  // The stored share belongs to the left panel and is clamped, so that a value out of range cannot
  // give a negative width or one beyond the parent.
  const int share = std::clamp(VornOptions::GetOptions().Panel1RelWidth, 0, MaxShare);
  const int left = share * width / MaxShare;
  // The right side takes the remainder instead of its own rounded share, so the two widths add up
  // exactly. With share 333 and width 1000 the left gets 333 and the right 667; with width 1001 it
  // is 333 and 668.
  return holdsLeftPanel() ? left : width - left;
}

bool VornFilePanelFrame::isInPanelsSplitter(int x, int /*y*/) const
{
  const int width = getWindowSize().width;
  // The inner edge is the right one for the left panel and the left one for the right panel. In a
  // frame 300 wide that is x from 297 up, or x up to 3.
  return holdsLeftPanel() ? x >= width - 3 : x <= 3;
}

bool VornFilePanelFrame::isInConsoleSplitter(int /*x*/, int y) const
{
  // The window uses native coordinates with y counted from the bottom, so small values are the
  // edge above the console.
  return y <= 3;
}

void VornFilePanelFrame::setPanelsSplit(int pos)
{
  const int mainWidth = getTopLevelWindow().getWindowRect().width;
  if (mainWidth <= 0)
    return;
  // A position of 400 in a main window 1280 wide gives 400000 / 1280, stored as 312.
  const int rel = std::clamp(pos * MaxShare / mainWidth, 0, MaxShare);
  VornOptions& opt = VornOptions::GetOptions();
  if (rel == opt.Panel1RelWidth)
    return;
  // Stored before the layout runs, since getPreferredWidth computes both frames' widths from it.
  opt.Panel1RelWidth = rel;
  panelsParent.layout();
  for (VornFilePanel* panel : {&panelsParent.getLeftPanel(), &panelsParent.getRightPanel()}) {
    // Selecting the item again scrolls it into the new width.
    const int cur = panel->curItem;
    // A panel without a current item stays at -1 and just has its scroll range and painting
    // renewed.
    panel->curItem = -1;
    if (cur >= 0)
      panel->selectItem(cur);
    panel->updateScrollBarRange();
    panel->invalidateAll(true);
  }
}

void VornFilePanelFrame::setConsoleHeight(int height)
{
  VornSubClient* sub = dynamic_cast<VornSubClient*>(panelsParent.getParentWindow());
  if (sub == nullptr)
    return;
  const int total = sub->getWindowSize().height;
  if (total <= 0)
    return;
  // The share is taken from what is left of the total after height and 3 pixels, so it grows as
  // height shrinks; a height too large for the total ends at 0. trackConsoleSplit passes total - p
  // - 4, which makes this (p + 1) per total: with total 500 and p 199, height is 297 and the share
  // 400.
  const int rel = std::max(0, (total - height - 3) * MaxShare / total);
  if (rel > MaxConsoleShare) {
    sub->setPanelsFullScreen(1);
    return;
  }
  VornOptions& opt = VornOptions::GetOptions();
  // An unchanged share skips the scroll reset and the new layout.
  if (rel != opt.ConsoleRelHeight) {
    opt.ConsoleRelHeight = rel;
    sub->resetPanelsScrollAndLayout();
  }
}

void VornFilePanelFrame::trackConsoleSplit()
{
  VornSubClient* sub = dynamic_cast<VornSubClient*>(panelsParent.getParentWindow());
  if (sub == nullptr)
    return;
  const int total = sub->getWindowSize().height;
  const int consoleHeight = sub->getCmdContainer().getWindowSize().height;
  const int lineHeight = sub->getCmdContainer().getCmdLine().getPreferredHeight();
  const int p = sub->trackHSplit(0, total, consoleHeight - 1, -1);
  // -1 means that tracking gave no new position, so everything stays as it was.
  if (p == -1)
    return;
  // The tests run from small to large and rely on that order. With a line height of 20, p of 15
  // hides the command line as well, 20 to 39 leaves the command line alone below the panels, and
  // from 40 on the console gets a height of its own.
  if (lineHeight > p) {
    sub->setPanelsFullScreen(1);
    sub->setCommandLineVisible(0);
  } else if (p < 2 * lineHeight) {
    sub->setPanelsFullScreen(1);
    sub->setCommandLineVisible(1);
  } else if (p > total) {
    sub->setPanelsVisible(0);
  } else {
    // Full screen has to end before the new height is applied, and the command line may have been
    // hidden with it.
    if (VornOptions::GetOptions().PanelsFullScreen) {
      sub->setPanelsFullScreen(0);
      sub->setCommandLineVisible(1);
    }
    setConsoleHeight(total - p - 4);
  }
}

bool VornFilePanelFrame::onMouseMove(int x, int y, const GWindowMessage::InputFlags& /*flags*/)
{
  // The panels splitter is tested first, as in onButton1Down, so in the corner where both match
  // the pointer announces the drag that a press would start.
  if (isInPanelsSplitter(x, y))
    (void)GSystem::SetMouseCursorShape(PointerSizeWE);
  else if (isInConsoleSplitter(x, y))
    (void)GSystem::SetMouseCursorShape(PointerSizeNS);
  return true;
}

bool VornFilePanelFrame::onButton1DblClk(int x, int y, const GWindowMessage::InputFlags& flags)
{
  // The second press of a quick pair arrives as a double click; handled like a single press, it
  // can start a drag too.
  return onButton1Down(x, y, flags);
}

bool VornFilePanelFrame::onButton1Down(int x, int y, const GWindowMessage::InputFlags& flags)
{
  getTopLevelWindow().setActive();
  if (isInPanelsSplitter(x, y)) {
    if (holdsLeftPanel()) {
      const int p = panelsParent.trackVSplit(2, panelsParent.getWindowSize().width, getWindowSize().width, -1);
      if (p != -1)
        setPanelsSplit(p + 1);
    } else {
      // Both inner edges move the one split, which the left frame tracks.
      VornFilePanelFrame& left =
          &panelsParent.getLeftFrame() == this ? panelsParent.getRightFrame() : panelsParent.getLeftFrame();
      // The x handed over lies within the last three pixels of the other frame, which holds the
      // left panel, so the call ends in the tracking branch above and is not passed on again.
      return left.onButton1Down(left.getWindowSize().width - 1, y, flags);
    }
  } else if (isInConsoleSplitter(x, y)) {
    trackConsoleSplit();
  }
  return true;
}

bool VornFilePanelFrame::onPaint(GGraphics& g, const GRectangle& /*area*/)
{
  GDimension size = getWindowSize();
  // The whole window is filled whatever area was asked for, in the panel's own item background, so
  // the margin matches the list.
  g.drawFilledRectangle(0, 0, size.width, size.height, getPanel().colorOptions.itemBck);
  return true;
}
