// The file panel in drag and drop: a drag of the tagged items (or the
// current one) out of the panel, and drops of files onto the panel, one of
// its subdirectories or one of its programs.
//
// Index:
//   1. Dragging out
//   2. Drag over, leave and drop
//   3. Rendering a drop
//
// A drop is taken by the drop handler and rendered from the panel's own
// queue once the drag has ended, so the copy job's dialog never runs inside
// the drag. What another program drops is trusted only as far as it names
// existing local files: the name to write is the source's base name, and a
// program dropped on is started with the files as arguments, never through
// a shell.

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "quor/GProgram.h"
#include "quor/gui/GGraphics.h"
#include "quor/gui/event/GUserMessage.h"
#include "quor/primitives/GStringl.h"
#include "quor/primitives/GVArgs.h"
#include "quor/sys/GSystem.h"
#include "quor/vfs/GFile.h"
#include "vorn/fileops/VornCopy.h"
#include "vorn/fileops/VornCopyFileItem.h"
#include "vorn/panel/VornFilePanel.h"

namespace {

constexpr const char* DropMessage = "UM_DROPFILES";
constexpr const char* FileRendering = "<DRM_OS2FILE,DRF_UNKNOWN>";
constexpr int MaxDragImages = 5;
constexpr ULONG ProgramStartPauseMillis = 25;
// Linux paths reach 4096 bytes.
constexpr ULONG PathBufferSize = 4096 * 2;

// Read by tests from other threads.
std::atomic<bool> DragRunning{false};

// Clears the drag flag however the drag ends.
class DragFlag
{
public:
  DragFlag() { DragRunning = true; }
  ~DragFlag() { DragRunning = false; }
  DragFlag(const DragFlag&) = delete;
  DragFlag& operator=(const DragFlag&) = delete;
};

GString StringOf(HSTR handle)
{
  const ULONG len = DrgQueryStrNameLen(handle);
  if (len == 0)
    return GString::Empty;
  std::string buffer(len + 1, '\0');
  const ULONG copied = DrgQueryStrName(handle, len + 1, buffer.data());
  buffer.resize(copied);
  return GString(buffer.c_str());
}

// A name that stays inside the directory it is joined to.
bool IsPlainName(const GString& name)
{
  if (name.isEmpty() || GFile::IsThisDir(name) || GFile::IsUpDir(name))
    return false;
  for (int i = 0; i < name.length(); i++)
    if (GFile::IsSlash(name[i]) || name[i] == ':')
      return false;
  return true;
}

// Whether path lies inside dir (or is dir), by the text of both.
bool IsInside(const GString& path, const GString& dir)
{
  GString prefix = dir;
  GFile::AppendSlash(prefix);
  GString full = path;
  GFile::AppendSlash(full);
  const bool ignoreCase = !GFile::IsCaseSensitiveFileSystem(dir);
  return full.length() >= prefix.length() && full.substring(0, prefix.length()).equals(prefix, ignoreCase);
}

USHORT EffectiveOperation(USHORT op)
{
  switch (op) {
  case DO_COPY:
    return DO_COPY;
  case DO_MOVE:
  case DO_DEFAULT:
  case DO_UNKNOWN:
    return DO_MOVE;
  default:
    return 0;
  }
}

}  // namespace

// --- 1. Dragging out -----------------------------------------------------------------

bool VornFilePanel::IsDragRunning()
{
  return DragRunning;
}

int VornFilePanel::makeDragImages(const std::vector<GString>& paths, DRAGIMAGE images[5]) const
{
  const int n = std::min(static_cast<int>(paths.size()), MaxDragImages);
  const SHORT step = viewOptions.iconType == VornFilePanelViewOptions::SHOWICON_LARGE ? 10 : 5;
  for (int j = 0; j < n; j++) {
    images[j] = DRAGIMAGE{};
    images[j].cb = sizeof(DRAGIMAGE);
    images[j].hImage = WinLoadFileIcon(paths[j].cstring(), FALSE);
    images[j].fl = DRG_ICON;
    images[j].cxOffset = images[j].cyOffset = static_cast<SHORT>(step * j);
  }
  return n;
}

bool VornFilePanel::onBeginDrag(const GPoint&, bool)
{
  if (DragRunning) {
    showError(GStringl("%Txt_FP_Error_CantDragWhenAnotherDrag"));
    return true;
  }
  DragFlag flag;
  // Names of the tagged items, or of the current one; ".." never goes.
  std::vector<int> dragged;
  if (numTagged > 0) {
    for (int i = 0; i < items.getItemCount(); i++)
      if (items.getItem(i).isTagged() && !items.getItem(i).isUpDir())
        dragged.push_back(i);
  } else if (curItem >= 0 && curItem < items.getItemCount() && !items.getItem(curItem).isUpDir()) {
    dragged.push_back(curItem);
  }
  const ULONG n = static_cast<ULONG>(dragged.size());
  PDRAGINFO info = DrgAllocDraginfo(n);
  if (info == nullptr)
    return true;
  const GString container = getCurrentSysDirectory(true);
  std::vector<GString> paths;
  for (ULONG i = 0; i < n; i++) {
    const VornFileItem& item = items.getItem(dragged[i]);
    const GString name = item.getFileName();
    DRAGITEM di{};
    di.hwndItem = getHWND();
    di.ulItemID = 0;
    di.hstrType = DrgAddStrHandle(item.isDirectory() ? DRT_UNKNOWN : DRT_TEXT);
    di.hstrRMF = DrgAddStrHandle(FileRendering);
    di.hstrContainerName = DrgAddStrHandle(container.cstring());
    di.hstrSourceName = DrgAddStrHandle(name.cstring());
    di.hstrTargetName = di.hstrSourceName;
    di.fsSupportedOps = DO_COPYABLE | DO_MOVEABLE | DO_LINKABLE;
    (void)DrgSetDragitem(info, &di, sizeof di, i);
    paths.push_back(container + name);
  }
  DRAGIMAGE images[MaxDragImages];
  const int imageCount = makeDragImages(paths, images);
  const HWND target =
      DrgDrag(getHWND(), info, imageCount > 0 ? images : nullptr, static_cast<ULONG>(imageCount), VK_ENDDRAG, nullptr);
  if (target == NULLHANDLE) {
    (void)DrgDeleteDraginfoStrHandles(info);
    (void)DrgFreeDraginfo(info);
  }
  // System icons stay with the icon cache that shows them.
  if (viewOptions.iconType == VornFilePanelViewOptions::SHOWICON_INTERNAL)
    for (int j = 0; j < imageCount; j++)
      if (images[j].hImage != NULLHANDLE)
        (void)WinFreeFileIcon(images[j].hImage);
  return true;
}

// --- 2. Drag over, leave and drop ----------------------------------------------------

bool VornFilePanel::onDragOver(DRAGINFO& info, GGraphics& g, int x, int y, DRAGOVERANSWER& answer)
{
  int target = calcItemIdxFromPos(x, y);
  const auto refuse = [&](unsigned char reply) {
    if (emphasisedItem >= 0 && emphasisedItem != target)
      clearEmphasisOfItem(emphasisedItem, g);
    answer.reply = reply;
    return true;
  };
  const VornFileItem* hit = target >= 0 ? &items.getItem(target) : nullptr;
  // On its own panel a drag means something only over a directory or a
  // program; elsewhere the items would stay where they are.
  if (info.hwndSource == getHWND()) {
    const bool dir = hit != nullptr && hit->isDirectory() && !hit->isUpDir();
    if (!dir && (hit == nullptr || !hit->isProgramFile()))
      return refuse(DOR_NODROP);
  }
  // The copy job writes local files only, not into an archive.
  if (!vfsStack.isRootVfsOnly())
    return refuse(DOR_NODROP);
  const USHORT op = EffectiveOperation(info.usOperation);
  if (op == 0) {
    answer.reply = DOR_NODROPOP;
    return true;
  }
  answer.reply = DOR_DROP;
  answer.operation = op;
  // A copy onto a program lands in the panel.
  if (hit != nullptr && hit->isProgramFile() && op != DO_MOVE)
    target = -1;
  if (emphasisedItem >= 0 && emphasisedItem != target)
    clearEmphasisOfItem(emphasisedItem, g);
  if (target < 0) {
    if (!panelEmphasised) {
      const GRectangle window = getWindowRect();
      g.drawEmphasiseBox(GRectangle(0, 0, window.width, window.height), GColor::BLACK, 2, true);
      panelEmphasised = true;
    }
  } else {
    GRectangle rect;
    if (calcItemRect(target, rect)) {
      if (panelEmphasised)
        clearEmphasisOfItem(-1, g);
      VornFileItem& item = items.getItem(target);
      if ((item.getFlags() & VornFileItem::FLAG_EMPHASIS) == 0) {
        drawItem(target, g, rect, true);
        item.setFlags(item.getFlags() | VornFileItem::FLAG_EMPHASIS);
      }
    }
  }
  emphasisedItem = target;
  for (ULONG i = 0; i < info.cditem; i++) {
    PDRAGITEM item = DrgQueryDragitemPtr(&info, i);
    if (item == nullptr || !DrgVerifyRMF(item, DRM_OS2FILE, nullptr)) {
      answer.reply = DOR_NEVERDROP;
      clearEmphasisOfItem(emphasisedItem, g);
      emphasisedItem = -1;
      break;
    }
    if ((op == DO_COPY && (item->fsSupportedOps & DO_COPYABLE) == 0) ||
        (op == DO_MOVE && (item->fsSupportedOps & DO_MOVEABLE) == 0)) {
      answer.reply = DOR_NODROPOP;
      break;
    }
  }
  return true;
}

bool VornFilePanel::onDragLeave(DRAGINFO&, GGraphics& g)
{
  // The panel's frame and an item's go one at a time.
  if (panelEmphasised)
    clearEmphasisOfItem(-1, g);
  if (emphasisedItem >= 0)
    clearEmphasisOfItem(emphasisedItem, g);
  emphasisedItem = -1;
  return true;
}

bool VornFilePanel::onDrop(DRAGINFO& info, GGraphics& g, int x, int y)
{
  (void)onDragLeave(info, g);
  // The point is kept in the panel's coordinates for the rendering.
  info.xDrop = static_cast<SHORT>(x);
  info.yDrop = static_cast<SHORT>(y);
  pendingDrops.push_back(&info);
  postUserMessage(DropMessage);
  return true;
}

bool VornFilePanel::onUserMessage(GUserMessage& msg)
{
  if (msg.getParam1String() != DropMessage)
    return GDecoratedWindow::onUserMessage(msg);
  renderDrops();
  return true;
}

// --- 3. Rendering a drop -------------------------------------------------------------

void VornFilePanel::freePendingDrops()
{
  for (PDRAGINFO info : pendingDrops) {
    (void)DrgDeleteDraginfoStrHandles(info);
    (void)DrgFreeDraginfo(info);
  }
  pendingDrops.clear();
}

void VornFilePanel::renderDrops()
{
  // A job below may take the next drop; each is taken off first.
  while (!pendingDrops.empty()) {
    PDRAGINFO info = pendingDrops.front();
    pendingDrops.erase(pendingDrops.begin());
    try {
      renderDrop(*info);
    } catch (...) {
      (void)DrgDeleteDraginfoStrHandles(info);
      (void)DrgFreeDraginfo(info);
      throw;
    }
    (void)DrgDeleteDraginfoStrHandles(info);
    (void)DrgFreeDraginfo(info);
  }
}

GString VornFilePanel::makeDropDestination(const GString& sourcePath, int target) const
{
  const GString name = GFile::GetFileName(sourcePath);
  if (!IsPlainName(name))
    return GString::Empty;
  GString dest = getCurrentSysDirectory(true);
  if (target >= 0 && target < items.getItemCount()) {
    const VornFileItem& item = items.getItem(target);
    if (item.isDirectory() && !item.isUpDir())
      dest += item.getFileName() + "\\";
  }
  return dest + name;
}

void VornFilePanel::renderDrop(DRAGINFO& info)
{
  const USHORT op = EffectiveOperation(info.usOperation);
  int target = calcItemIdxFromPos(info.xDrop, info.yDrop);
  const bool onProgram = target >= 0 && op == DO_MOVE && items.getItem(target).isProgramFile();
  // A copy onto a program lands in the panel, as the emphasis showed.
  if (target >= 0 && !onProgram && items.getItem(target).isProgramFile())
    target = -1;
  GArray<VornCopyFileItem> files(std::max<int>(1, info.cditem));
  bool ontoItself = false;
  for (ULONG i = 0; i < info.cditem; i++) {
    PDRAGITEM item = DrgQueryDragitemPtr(&info, i);
    bool rendered = false;
    if (item != nullptr && op != 0 && DrgVerifyRMF(item, DRM_OS2FILE, nullptr)) {
      const GString container = StringOf(item->hstrContainerName);
      const GString name = StringOf(item->hstrSourceName);
      GString source = container;
      GFile::AppendSlash(source);
      source += name;
      const GString dest = onProgram ? GString::Empty : makeDropDestination(source, target);
      if (!container.isEmpty() && IsPlainName(name) && GFile::Exist(source)) {
        if (onProgram) {
          rendered = true;
        } else if (!dest.isEmpty()) {
          // Onto itself, or a directory into its own tree, would destroy
          // what it copies.
          GString destDir = dest;
          GFile::CutFileName(destDir);
          if (VornCopy::IsSameFile(source, dest) || IsInside(destDir, source))
            ontoItself = true;
          else
            rendered = true;
        }
      }
      if (rendered)
        files.add(new VornCopyFileItem(source, onProgram ? nullptr : &dest));
    }
    if (item != nullptr && info.hwndSource != NULLHANDLE)
      (void)DrgSendTransferMsg(info.hwndSource, DM_ENDCONVERSATION, MPFROMLONG(item->ulItemID),
                               MPFROMLONG(rendered ? DMFL_TARGETSUCCESSFUL : DMFL_TARGETFAIL));
  }
  if (ontoItself)
    showError(GStringl("%Txt_Copy_Error_CantCopyToSelf"));
  if (files.getCount() == 0)
    return;
  if (onProgram) {
    const GString program = getCurrentSysDirectory(true) + items.getItem(target).getFileName();
    (void)RunProgramOnFiles(program, files);
    return;
  }
  (void)VornCopy::CopyOrMoveFiles(files, op == DO_MOVE, *this, false, false, false, GString::Empty, GString::Empty,
                                  nullptr, true);
}

bool VornFilePanel::RunProgramOnFiles(const GString& program, const GArray<VornCopyFileItem>& files)
{
  bool allStarted = true;
  for (int i = 0; i < files.getCount(); i++) {
    if (i > 0)
      (void)DosSleep(ProgramStartPauseMillis);
    // The program is a Linux program: it gets the file's Linux path, as
    // one argument of its own.
    std::vector<char> native(PathBufferSize), quoted(2 * PathBufferSize + 3);
    if (LxToNativePath(files[i].getSourcePath().cstring(), native.data(), PathBufferSize) != NO_ERROR ||
        LxQuoteArgument(native.data(), quoted.data(), static_cast<ULONG>(quoted.size())) != NO_ERROR) {
      allStarted = false;
      continue;
    }
    std::string args = program.cstring();
    args.push_back('\0');
    args += quoted.data();
    args.push_back('\0');
    args.push_back('\0');
    char failName[256] = "";
    RESULTCODES codes{};
    const APIRET rc =
        DosExecPgm(failName, sizeof failName, EXEC_ASYNC, args.data(), nullptr, &codes, program.cstring());
    if (rc != NO_ERROR) {
      allStarted = false;
      GProgram::GetProgram().showMessageBox(
          GStringl("%Txt_FP_Error_CantRunDropTarget", GVArgs(program).add(GSystem::GetApiRetString(rc))),
          GProgram::MB_TYPE_ERROR);
      break;
    }
  }
  return allStarted;
}
