/*
 * Builds and paints a column of text lines about the opposite panel and the machine, and keeps
 * them current. The constructor creates the lines once and gives value lines a function that
 * fetches their text; layout places them and paint draws them. The update calls renew drive or
 * system figures where needed, then go through refresh, which updates a range of groups and
 * repaints the lines that report a change. getInfoText takes another path: it asks each line for
 * its text, and value lines are read anew for it, so it does not depend on the view being shown.
 */
#include "vorn/panel/VornInfoPanel.h"

#include <algorithm>

#include "quor/GProgram.h"
#include "quor/gui/GGraphics.h"
#include "quor/primitives/GLong.h"
#include "quor/primitives/GStringl.h"
#include "quor/primitives/GVArgs.h"
#include "os2.h"
#include "vorn/app/Vorn.h"
#include "vorn/dialogs/VornDlgAbout.h"
#include "vorn/panel/VornFilePanel.h"

namespace {

const GColor Grey(127, 127, 127);
constexpr unsigned long long OneMegabyte = 1048576ULL;

GString Bytes(unsigned long long value)
{
  return GLong::ToByteCountString(static_cast<long long>(value), false, false, true);
}

// Null when there is no program or it is of another type, so callers test the result.
Vorn* FindVorn()
{
  return dynamic_cast<Vorn*>(GProgram::FindProgram());
}

}  // namespace

// --- 1. Lines ------------------------------------------------------------------------

namespace {

// Count, label, size, label; a change of either value counts. No line
// feed, so INFO continues it with the directory.
class StatisticItem : public VornInfoPanel::AbstractItem
{
public:
  explicit StatisticItem(VornInfoPanel& panel) : AbstractItem(panel, VornInfoPanel::GROUP_FILES)
  {
    texts[1] = GStringl("%Txt_FPInfoMode_PanelFilesStatistic1");
    texts[3] = GStringl("%Txt_FPInfoMode_PanelFilesStatistic2");
    colors[0] = emphasisColor;
    colors[2] = emphasisColor;
  }

  // Walks all items of the opposite panel on each call, so the cost grows with the list; without a
  // data panel it shows a count of 0. The texts are compared as formatted, so a change too small
  // to alter them causes no repaint.
  virtual bool update() override
  {
    VornFilePanel* p = panel->getDataPanel();
    const int n = p != nullptr ? p->items.getItemCount() : 0;
    unsigned long long sum = 0;
    for (int i = 0; i < n; i++)
      sum += p->items.getItem(i).size;
    GString count("%d", GVArgs(n));
    GString size = Bytes(sum);
    if (count == texts[0] && size == texts[2])
      return false;
    texts[0] = count;
    texts[2] = size;
    return true;
  }

  virtual GString getText() override
  {
    (void)update();
    return texts[0] + texts[1] + texts[2] + texts[3];
  }
};

}  // namespace

// valueColor has its in-class value before this body runs. The four colours are copies, so
// changing valueColor later does not recolour the line.
VornInfoPanel::AbstractItem::AbstractItem(VornInfoPanel& panel, GROUP group) : group(group), panel(&panel)
{
  for (GColor& c : colors)
    c = valueColor;
}

VornInfoPanel::AbstractItem::~AbstractItem() {}

int VornInfoPanel::AbstractItem::getHeight() const
{
  return panel->owner.getHeightOfString("X");
}

int VornInfoPanel::AbstractItem::calcLineWidth() const
{
  int w = 0;
  for (const GString& t : texts) {
    if (!t.isEmpty())
      w += panel->owner.getWidthOfString(t);
  }
  return w;
}

void VornInfoPanel::AbstractItem::drawLine(GGraphics& g) const
{
  int widths[4];
  int total = 0;
  for (int i = 0; i < 4; i++) {
    widths[i] = texts[i].isEmpty() ? 0 : g.getWidthOfString(texts[i]);
    total += widths[i];
  }
  const GRectangle& area = panel->owner.itemsRect;
  const int h = getHeight();
  // Centres the four texts as one block: in an area at x 0 and 400 wide, a total of 100 starts at
  // 150. A total of 500 would start at -50 and so begins at 1, and only then is the scroll
  // position taken off.
  int x = area.width / 2 + area.x - total / 2;
  // A line wider than the area starts at its left edge instead.
  if (x <= area.x)
    x = area.x + 1;
  x -= panel->hScrollPos;
  // The band stays over the area while the text moves: a band moved with
  // the text would leave a stale strip at the right and clip off the end
  // of a wide line that the scrolling is meant to bring into view.
  GRectangle r(area.x, y + panel->vScrollPos - h, area.width, h);
  g.drawFilledRectangle(r, panel->owner.colorOptions.itemBck);
  for (int i = 0; i < 4; i++) {
    if (!texts[i].isEmpty()) {
      // The box ends at the area's right edge; a text that starts beyond it gets width 0 instead
      // of a negative one.
      GRectangle tr(x, r.y, std::max(0, r.x + r.width - x), h);
      g.drawText(texts[i], tr, colors[i], GColor::UNDEFINED, GGraphics::LEFT, GGraphics::VCENTER);
    }
    x += widths[i];
  }
}

// Draws at once into the owner's window. The update calls therefore test isShown before refresh,
// or a line could be painted over a file list.
void VornInfoPanel::AbstractItem::repaint()
{
  GGraphics g(panel->owner);
  paint(g);
}

VornInfoPanel::ValueItem::ValueItem(VornInfoPanel& panel, GROUP group, int valueIndex, bool onChangeOnly, bool forInfo,
                                    bool lineFeed)
    : AbstractItem(panel, group), valueIndex(valueIndex), onChangeOnly(onChangeOnly), lineFeed(lineFeed),
      forInfo(forInfo)
{}

// Without a read function the line keeps its fixed text and reports no change. The function runs
// before the comparison and may set other texts of its line, as the drive size lines do with
// texts[2].
bool VornInfoPanel::ValueItem::update()
{
  if (!read)
    return false;
  GString value = read();
  if (onChangeOnly && value == texts[valueIndex])
    return false;
  texts[valueIndex] = value;
  return true;
}

// Reads the value first, because lines are not refreshed while the view is hidden. The result of
// update is of no use here: the texts are current either way.
GString VornInfoPanel::ValueItem::getText()
{
  if (!forInfo)
    return GString::Empty;
  (void)update();
  GString s = texts[0] + texts[1] + texts[2] + texts[3];
  if (lineFeed)
    s += "\n";
  return s;
}

// --- 2. The view ---------------------------------------------------------------------

VornInfoPanel::VornInfoPanel(VornFilePanel& owner) : owner(owner), items(25, 10)
{
  // A separator keeps the empty getText of its base class, so INFO leaves it out.
  auto separator = [this]() {
    auto* item = new AbstractItem(*this, GROUP_FIXED);
    item->texts[0] = GStringl("%Txt_FPInfoMode_Separator");
    item->colors[0] = Grey;
    items.add(item);
  };
  auto fixed = [this](const GString& text) {
    ValueItem& item = add(GROUP_FIXED, nullptr, false, nullptr, false);
    item.texts[0] = text;
  };
  // The helpers look up the opposite panel at each call instead of keeping a pointer: the two
  // panels may not both be set yet while this constructor runs.
  auto cur = [this]() -> VornFileItem* {
    VornFilePanel* p = getDataPanel();
    return p != nullptr ? p->getCurItem() : nullptr;
  };
  // The stack is tested for being empty before its root is asked for; null then makes the drive
  // lines show empty values.
  auto root = [this]() -> GVfsLocal* {
    VornFilePanel* p = getDataPanel();
    return p != nullptr && !p->vfsStack.isEmpty() ? &p->vfsStack.getRootVfs() : nullptr;
  };
  auto drive = [root]() {
    GVfsLocal* r = root();
    return r != nullptr ? r->getCurrentDriveStr() : GString::Empty;
  };
  // Looked up once and kept by the lambdas that use sys. If no program is found at this point,
  // their lines stay empty.
  Vorn* vorn = FindVorn();
  GSystemInfo* sys = vorn != nullptr ? &vorn->systemInfo : nullptr;

  separator();
  fixed(VornDlgAbout::getVersionString());
  fixed(VornDlgAbout::getCopyrightString());
  separator();
  add(
      GROUP_CURRENT_FILE, nullptr, false,
      [cur]() {
        VornFileItem* i = cur();
        return i != nullptr ? i->getFileName() : GString::Empty;
      },
      false, false);
  add(
      GROUP_CURRENT_FILE, "%Txt_FPInfoMode_CurrentFileCreated", true,
      [cur]() {
        VornFileItem* i = cur();
        return i != nullptr ? i->timeCreate.toTimeStamp().toString(true) : GString::Empty;
      },
      false, false);
  add(
      GROUP_CURRENT_FILE, "%Txt_FPInfoMode_CurrentFileUpdated", true,
      [cur]() {
        VornFileItem* i = cur();
        return i != nullptr ? i->timeWrite.toTimeStamp().toString(true) : GString::Empty;
      },
      false, false);
  add(
      GROUP_CURRENT_FILE, "%Txt_FPInfoMode_CurrentFileAccessed", true,
      [cur]() {
        VornFileItem* i = cur();
        return i != nullptr ? i->timeAccess.toTimeStamp().toString(true) : GString::Empty;
      },
      false, false);
  add(
      GROUP_CURRENT_FILE, "%Txt_FPInfoMode_CurrentFileAttributes", true,
      [cur]() {
        VornFileItem* i = cur();
        return i != nullptr ? i->getAttributesText() : GString::Empty;
      },
      false, false);
  add(
      GROUP_CURRENT_FILE, "%Txt_FPInfoMode_CurrentFileSize", true,
      [cur]() {
        VornFileItem* i = cur();
        return i != nullptr ? FormatFileSize(i->size) : GString::Empty;
      },
      false, false);
  separator();
  // The function needs its own line to set the drive in texts[2], so it is assigned after add. The
  // reference stays good as the list grows, because add allocates each line separately with new.
  // onChange is false, so a new drive with an equal size is still repainted.
  ValueItem& total = add(GROUP_LIST, "%Txt_FPInfoMode_TotalBytesOnDrive", false, nullptr, false);
  total.read = [root, drive, &total]() {
    GVfsLocal* r = root();
    total.texts[2] = drive();
    return r != nullptr ? Bytes(r->getDriveInfo().diskSize) : GString::Empty;
  };
  ValueItem& free = add(GROUP_TIMER, "%Txt_FPInfoMode_BytesFreeOnDrive", false, nullptr, true);
  free.read = [root, drive, &free]() {
    GVfsLocal* r = root();
    free.texts[2] = drive();
    return r != nullptr ? Bytes(r->getDriveInfo().diskFree) : GString::Empty;
  };
  items.add(new StatisticItem(*this));
  ValueItem& dir = add(
      GROUP_LIST, nullptr, false,
      [this]() {
        VornFilePanel* p = getDataPanel();
        return p != nullptr ? p->getCurrentSysDirectory(false) : GString::Empty;
      },
      false);
  // Takes back the emphasis colour that add gives to a value.
  dir.colors[0] = dir.valueColor;
  separator();
  add(
      GROUP_LIST, "%Txt_FPInfoMode_DriveLabel", true,
      [root]() { return root() != nullptr ? root()->getDriveInfo().volumeName : GString::Empty; }, false);
  add(
      GROUP_LIST, "%Txt_FPInfoMode_DriveFileSystem", true,
      [root]() { return root() != nullptr ? root()->getDriveInfo().fsName : GString::Empty; }, false);
  add(
      GROUP_LIST, "%Txt_FPInfoMode_DriveSerialNumber", true,
      [root]() { return root() != nullptr ? FormatSerial(root()->getDriveInfo().serialNo) : GString::Empty; }, false);
  separator();
  add(
      GROUP_TIMER, "%Txt_FPInfoMode_Uptime", true,
      [sys]() {
        if (sys == nullptr)
          return GString::Empty;
        const GTimeAmount& t = sys->upTime;
        return FormatUptime(t.days, t.hours, t.minutes, t.seconds,
                            GProgram::GetProgram().getLocaleData().getTimeSeparator());
      },
      true)
      .update();
  // No update call covers GROUP_FIXED, so the value must be read here; otherwise the view would
  // show the label alone until INFO reads the line.
  add(
      GROUP_FIXED, "%Txt_FPInfoMode_TotalPhysMem", false,
      [sys]() { return sys != nullptr ? Bytes(sys->getTotalPhysicalMemory()) : GString::Empty; }, false)
      .update();
  add(
      GROUP_TIMER, "%Txt_FPInfoMode_FreeVirtMem", false,
      [sys]() { return sys != nullptr ? Bytes(sys->getFreePhysicalMemory()) : GString::Empty; }, true)
      .update();
  add(
      GROUP_TIMER, "%Txt_FPInfoMode_NumberOfProcesses", true,
      [sys]() { return sys != nullptr ? GString("%d", GVArgs(sys->getNumberOfProcesses())) : GString::Empty; }, true)
      .update();
  add(
      GROUP_TIMER, "%Txt_FPInfoMode_NumberOfThreads", true,
      [sys]() { return sys != nullptr ? GString("%d", GVArgs(sys->getNumberOfThreads())) : GString::Empty; }, true)
      .update();
  // Linux keeps its swap in areas the kernel counts; there is no swap file
  // with a reserve to read.
  add(
      GROUP_LIST, "%Txt_FPInfoMode_SwapFileSize", true,
      []() {
        // The query's result is ignored, so the zeros are what shows if it leaves them untouched.
        ULONGLONG total = 0, freeBytes = 0;
        (void)LxQuerySwap(&total, &freeBytes);
        return Bytes(total);
      },
      true)
      .update();
  add(
      GROUP_LIST, "%Txt_FPInfoMode_FreeSwapSpace", true,
      []() {
        ULONGLONG total = 0, freeBytes = 0;
        (void)LxQuerySwap(&total, &freeBytes);
        // With a reserve of 0 the free bytes pass through unchanged.
        return Bytes(FreeSwapLessReserve(freeBytes, 0));
      },
      true)
      .update();
  separator();
}

VornInfoPanel::~VornInfoPanel() {}

// Places the label and the value within the line. With labelFirst the label is texts[0] and the
// value texts[1]; otherwise the value is texts[0], the label texts[1], and texts[2] is left for
// the drive. Without a label the value is texts[0] whatever labelFirst says. The returned
// reference lets the caller adjust the line further.
VornInfoPanel::ValueItem& VornInfoPanel::add(GROUP group, const char* label, bool labelFirst,
                                             std::function<GString()> read, bool onChange, bool forInfo, bool lineFeed)
{
  const int valueIndex = label != nullptr && labelFirst ? 1 : 0;
  auto* item = new ValueItem(*this, group, valueIndex, onChange, forInfo, lineFeed);
  item->read = std::move(read);
  if (label != nullptr)
    item->texts[labelFirst ? 0 : 1] = GStringl(label);
  item->colors[valueIndex] = item->emphasisColor;
  if (!labelFirst && label != nullptr)
    item->colors[2] = item->emphasisColor;  // the drive after the label
  items.add(item);
  return *item;
}

// Null until both panels are set, since an opposite panel can only be asked for then. Each line
// that shows panel data has to cope with that.
VornFilePanel* VornInfoPanel::getDataPanel() const
{
  Vorn* vorn = FindVorn();
  if (vorn == nullptr || vorn->leftPanel == nullptr || vorn->rightPanel == nullptr)
    return nullptr;
  return &owner.getOppositePanel();
}

bool VornInfoPanel::isShown() const
{
  return owner.viewOptions.mode == VornFilePanelViewOptions::VIEWMODE_INFO;
}

// y counts upwards, so lines are stacked by subtracting. With the area at y 0, 200 high, and lines
// of 16, the first gets 199 and the second 183. Scrolling is not included; drawLine adds it.
void VornInfoPanel::layout()
{
  const GRectangle& area = owner.itemsRect;
  int y = area.y + area.height - 1;
  for (int i = 0; i < items.getCount(); i++) {
    AbstractItem& item = items.get(i);
    item.y = y;
    y -= item.getHeight();
  }
}

void VornInfoPanel::paint(GGraphics& g)
{
  for (int i = 0; i < items.getCount(); i++)
    items.get(i).paint(g);
}

// The extra pixel matches drawLine, which starts a line too wide for the area one pixel in from
// the left edge.
int VornInfoPanel::calcWidth() const
{
  int w = 0;
  for (int i = 0; i < items.getCount(); i++)
    w = std::max(w, items.get(i).getWidth() + 1);
  return w;
}

int VornInfoPanel::calcHeight() const
{
  int h = 0;
  for (int i = 0; i < items.getCount(); i++)
    h += items.get(i).getHeight();
  return h;
}

// Relies on the numeric order of GROUP: a range from GROUP_LIST to GROUP_CURRENT_FILE also takes
// in GROUP_FILES. The group is tested before update, so lines outside the range are not read at
// all.
void VornInfoPanel::refresh(int firstGroup, int lastGroup)
{
  for (int i = 0; i < items.getCount(); i++) {
    AbstractItem& item = items.get(i);
    if (item.group >= firstGroup && item.group <= lastGroup && item.update())
      item.repaint();
  }
}

void VornInfoPanel::updateOnTimer()
{
  if (!isShown())
    return;
  // The drive information is renewed before refresh, since the free space line only reads what is
  // stored there.
  if (VornFilePanel* p = getDataPanel(); p != nullptr && !p->vfsStack.isEmpty())
    p->vfsStack.getRootVfs().updateDriveInfo(false);
  refresh(GROUP_TIMER, GROUP_TIMER);
}

void VornInfoPanel::updateOnShow()
{
  if (!isShown())
    return;
  // Has to come before updateOnTimer, whose refresh puts these figures into the lines.
  if (Vorn* vorn = FindVorn())
    vorn->systemInfo.updateFigures();
  updateOnTimer();
}

// For a change of the whole list: it covers the drive, the directory, the statistics and the
// current item, while the two calls below cover ever fewer groups.
void VornInfoPanel::updateListItems()
{
  if (!isShown())
    return;
  if (VornFilePanel* p = getDataPanel(); p != nullptr && !p->vfsStack.isEmpty())
    p->vfsStack.getRootVfs().updateDriveInfo(true);
  refresh(GROUP_LIST, GROUP_CURRENT_FILE);
}

void VornInfoPanel::updateFileItems()
{
  if (isShown())
    refresh(GROUP_FILES, GROUP_CURRENT_FILE);
}

void VornInfoPanel::updateCurrentFileItems()
{
  if (isShown())
    refresh(GROUP_CURRENT_FILE, GROUP_CURRENT_FILE);
}

// Collects texts in pending until one ends with a line feed, and only then gives out a number. The
// statistic and the directory after it thus share one number, and skipped empty lines leave no gap
// in the count.
GString VornInfoPanel::getInfoText()
{
  GString out;
  GString pending;
  int number = 0;
  for (int i = 0; i < items.getCount(); i++) {
    GString text = items.get(i).getText();
    if (text.isEmpty())
      continue;
    pending += text;
    if (text.endsWith("\n")) {
      out += GString("%02d: %s", GVArgs(++number).add(pending));
      pending.clear();
    }
  }
  // Text left without a closing line feed still gets its number and is not lost.
  if (!pending.isEmpty())
    out += GString("%02d: %s", GVArgs(++number).add(pending));
  return out;
}

// The short form in brackets starts at exactly 1048576 bytes; 1048575 shows the byte count alone.
GString VornInfoPanel::FormatFileSize(unsigned long long size)
{
  GString s = Bytes(size);
  if (size >= OneMegabyte)
    s += GString(" (%s)", GVArgs(GLong::ToByteCountString(static_cast<long long>(size), true)));
  return s;
}

// 0 days, 5 hours, 7 minutes and 9 seconds with ":" give "05:07:09"; with 1 day it is "1 Day,
// 05:07:09", with 2 "2 Days, 05:07:09".
GString VornInfoPanel::FormatUptime(int days, int hours, int minutes, int seconds, const GString& sep)
{
  GString clock("%02d%s%02d%s%02d", GVArgs(hours).add(sep).add(minutes).add(sep).add(seconds));
  if (days == 0)
    return clock;
  return GString("%d %s, %s", GVArgs(days).add(days == 1 ? "Day" : "Days").add(clock));
}

// Splits the number into its upper and lower 16 bits, each padded to four digits: 0x1A2B3C4D
// becomes "1A2B:3C4D".
GString VornInfoPanel::FormatSerial(unsigned int serial)
{
  return GString("%04X:%04X", GVArgs(static_cast<int>(serial >> 16)).add(static_cast<int>(serial & 0xFFFF)));
}

// The comparison comes before the subtraction because unsigned values would wrap. 5000 bytes free
// with a reserve of 4 KB leave 904; with 5 KB, which is 5120 bytes, the result is 0.
unsigned long long VornInfoPanel::FreeSwapLessReserve(unsigned long long freeBytes, unsigned long long reserveKB)
{
  const unsigned long long reserve = reserveKB * 1024ULL;
  return freeBytes < reserve ? 0 : freeBytes - reserve;
}
