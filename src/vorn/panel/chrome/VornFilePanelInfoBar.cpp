/*
 * Fills the status bar below a panel from the panel's tag totals and current item. updateInfo
 * picks the first state that fits, in this order: empty list, one item tagged, several tagged, no
 * valid current item, current item. Each state sets both text and hint, so neither is left over
 * from the state before. No copy of the panel's data is kept here, so a change in the panel shows
 * only after another updateInfo.
 */
#include "vorn/panel/chrome/VornFilePanelInfoBar.h"

#include "quor/GProgram.h"
#include "quor/gui/GStaticText.h"
#include "quor/primitives/GLong.h"
#include "quor/primitives/GStringl.h"
#include "quor/primitives/GVArgs.h"
#include "vorn/app/Vorn.h"
#include "vorn/panel/VornFilePanel.h"
#include "vorn/panel/chrome/VornFilePanelFrame.h"

namespace {

// The constructor adds the cells in this order. updateInfo names the same IDs as literals, so a
// change here must be made there too.
const char* const CellIDs[] = {"FileSize", "FileAttrs", "FileDate", "FileTime"};

GString ScaledSize(unsigned long long size)
{
  return GLong::ToByteCountString(static_cast<long long>(size), false, false, false);
}

}  // namespace

VornFilePanelInfoBar::VornFilePanelInfoBar(VornFilePanelFrame& frame, const GString& constraints)
    : GStatusbar("InfoBar", constraints, frame), frameWin(frame)
{
  for (const char* id : CellIDs)
    (void)addTextCell(id, 0.0, RIGHT);
  setClearHintImmediately(true);
  GWindow& hint = getHintCell().getContentWindow();
  hint.setBackgroundColor(GColor(127, 0, 0));
  hint.setForegroundColor(GColor(255, 255, 0));
}

VornFilePanelInfoBar::~VornFilePanelInfoBar() {}

VornFilePanel& VornFilePanelInfoBar::getPanel() const
{
  return frameWin.getPanel();
}

int VornFilePanelInfoBar::getPreferredHeight() const
{
  // The panel's options are read only once the frame is built; until then the bar takes no height.
  if (!frameWin.isBuilt())
    return 0;
  const VornFilePanelViewOptions& view = getPanel().viewOptions;
  if (!view.showInfobar || view.mode == VornFilePanelViewOptions::VIEWMODE_INFO)
    return 0;
  return GStatusbar::getPreferredHeight();
}

GString VornFilePanelInfoBar::AttributeLetters(const VornFileItem& item)
{
  // A read-only archive item that is neither hidden nor system gives "ar..", so each letter keeps
  // its column.
  GString s(4);
  s += item.isArchive() ? 'a' : '.';
  s += item.isReadOnly() ? 'r' : '.';
  s += item.isHidden() ? 'h' : '.';
  s += item.isSystem() ? 's' : '.';
  return s;
}

GString VornFilePanelInfoBar::SizeText(const VornFileItem& item)
{
  // A directory's size counts only once the size calculation has run on it.
  if (item.isDirectory() && (item.getFlags() & VornFileItem::FLAG_SIZE_KNOWN) == 0) {
    // The labels come from the running Vorn; when the program found is not one, the cast gives
    // null and the resource texts serve instead.
    if (Vorn* vorn = dynamic_cast<Vorn*>(GProgram::FindProgram()))
      return item.isUpDir() ? vorn->upDirText : vorn->subDirText;
    return GStringl(item.isUpDir() ? "%Txt_FP_UpDir" : "%Txt_FP_SubDir");
  }
  return ScaledSize(item.size);
}

void VornFilePanelInfoBar::updateInfo()
{
  VornFilePanel& panel = getPanel();
  auto clearCells = [this]() {
    for (const char* id : CellIDs)
      setCellValue(id, GString::Empty);
  };
  const int count = panel.items.getItemCount();
  if (count == 0) {
    setText(GStringl("%Txt_FPInfo_NoFiles"));
    setHintText(GString::Empty);
    clearCells();
  } else if (panel.numTagged == 1) {
    // Tags are tested before the current item, so they win even when that item is valid. The cells
    // are not written in the two tagged states.
    setHintText(GStringl("%Txt_FPInfo_BytesInFile", GVArgs(ScaledSize(panel.sizeTagged))));
    setText(GString::Empty);
  } else if (panel.numTagged > 1) {
    setHintText(GStringl("%Txt_FPInfo_BytesInFiles", GVArgs(ScaledSize(panel.sizeTagged)).add(panel.numTagged)));
    setText(GString::Empty);
  } else if (panel.curItem < 0 || panel.curItem >= count) {
    // This range check guards getItem below: with 5 items, only 0 to 4 pass.
    setText(GStringl("%Txt_FPInfo_NoSelectedFile"));
    setHintText(GString::Empty);
    clearCells();
  } else {
    const VornFileItem& item = panel.items.getItem(panel.curItem);
    const GTimeStamp stamp = item.timeWrite.toTimeStamp();
    setText(item.getFileName());
    setHintText(GString::Empty);
    setCellValue("FileSize", SizeText(item));
    setCellValue("FileAttrs", AttributeLetters(item));
    setCellValue("FileDate", stamp.getDateString());
    setCellValue("FileTime", stamp.getTimeString(true));
  }
  layout();
  invalidateAll(true);
}
