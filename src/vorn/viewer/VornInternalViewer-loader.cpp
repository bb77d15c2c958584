// The viewer's file loader: the reading loop on the worker thread, the
// batches it hands to the GUI thread, and the progress dialog.

#include <cstring>
#include <memory>

#include "os2.h"
#include "quor/exceptions/GIOException.h"
#include "quor/gui/GDialogPanel.h"
#include "quor/gui/GMessageBox.h"
#include "quor/io/GFileInputStream.h"
#include "quor/primitives/GInteger.h"
#include "quor/primitives/GStringl.h"
#include "quor/util/GArray.h"
#include "quor/vfs/GFile.h"
#include "vorn/viewer/VornInternalViewer.h"

namespace {

// Large reads: the loader's speed is the viewer's first screen.
constexpr int ReadChunk = 256 * 1024;

// The error text of a file that is no regular file; reading it could block
// or never end.
GString NotAFileText()
{
  return GStringl("%Txt_Viewer_NotARegularFile");
}

}  // namespace

VornInternalViewer::FileLoader::FileLoader(VornInternalViewer& owner)
    : GWorkerThread("DlgTextViewerFileLoadProgress", MonitorMillis, nullptr, false, "WorkerThread%d"), owner(owner)
{}

VornInternalViewer::FileLoader::~FileLoader() = default;

void VornInternalViewer::FileLoader::loadFile(const GString& path)
{
  owner.pushStatusbarText(GStringl("%StrTVStatusbar_Status_Loading", GVArgs(path)));
  owner.setText(path);
  owner.viewer.removeAllText();
  owner.filePath = path;
  batchCount = 0;
  (void)workModal(owner, StayInvisibleMillis);
  owner.viewer.invalidateAll(true);
  owner.viewer.refreshView();
  owner.viewer.onCaretPosChanged();
  owner.popStatusbarText();
}

void VornInternalViewer::FileLoader::runTheWorkerThread(GWorkerThread& worker)
{
  // Reading a large file must not slow the window that shows it.
  if (GThread* self = GThread::GetCurrentThread())
    self->setPriority(-1);
  try {
    readFile(worker);
  } catch (GIOException& e) {
    (void)worker.showWorkerMessageBox(GStringl("%VIEWER_ERR_LOADFILE", GVArgs(owner.filePath).add(e.getMessage())));
  }
}

void VornInternalViewer::FileLoader::readFile(GWorkerThread& worker)
{
  GFileInputStream in(owner.filePath, false);
  ULONG type = 0;
  ULONG attribute = 0;
  if (DosQueryHType(in.getHandle(), &type, &attribute) != NO_ERROR || type != HANDTYPE_FILE)
    gthrow_(GIOException(NotAFileText()));
  if (GFile::GetFileSize(in.getHandle()) > AskAboveBytes) {
    GStringl question("%Txt_Viewer_AskLoadLargeFile", GVArgs(owner.filePath));
    if (worker.showWorkerMessageBox(question, GProgram::MB_TYPE_QUESTION, GString::Empty, "Yn") !=
        GMessageBox::ANSWER_YES)
      return;
  }

  // The batch does not own its lines: each passes to the viewer when the GUI
  // thread appends it.
  GArray<GString> batch(BatchSize, -3);
  std::unique_ptr<char[]> chunk(new char[ReadChunk]);
  int chunkPos = 0;
  int chunkLen = 0;
  bool ended = false;
  GString line(1024);
  while (!worker.isStopRequested()) {
    for (int i = 0; i < BatchSize && !worker.isStopRequested(); i++) {
      line.clear();
      bool complete = false;
      while (!complete && !ended) {
        if (chunkPos >= chunkLen) {
          chunkLen = in.read(chunk.get(), ReadChunk);
          chunkPos = 0;
          if (chunkLen <= 0) {
            ended = true;
            break;
          }
        }
        const char* start = chunk.get() + chunkPos;
        const char* lf = static_cast<const char*>(memchr(start, '\n', static_cast<size_t>(chunkLen - chunkPos)));
        const int take = lf != nullptr ? static_cast<int>(lf - start) + 1 : chunkLen - chunkPos;
        line.append(start, take);
        chunkPos += take;
        complete = lf != nullptr;
      }
      if (line.isEmpty())
        break;
      batch.add(new GString(line), false);
    }
    if (batch.isEmpty())
      break;
    worker.sendUserMessageToMonitor(owner.appendLinesEvent, &batch);
    batch.removeAll();
    if (ended)
      break;
  }
}

void VornInternalViewer::FileLoader::onWorkerThreadUserEvent(GWorkerThread&, GDialogPanel&, const GString& msgID,
                                                             GObject* userParam)
{
  if (msgID != owner.appendLinesEvent)
    return;
  auto* batch = dynamic_cast<GArray<GString>*>(userParam);
  if (batch == nullptr)
    return;
  batchCount++;
  for (int i = 0, n = batch->getCount(); i < n; i++)
    owner.viewer.appendLine(&batch->get(i), true, false);
}

void VornInternalViewer::FileLoader::onWorkerThreadUpdateMonitor(GWorkerThread&, GDialogPanel& monitor)
{
  monitor.setComponentValue("LINE_COUNT", GInteger::ToString(owner.viewer.getLinesCount()), true);
}

void VornInternalViewer::FileLoader::onWorkerThreadCommand(GWorkerThread&, GDialogPanel& monitor, const GString& cmdID)
{
  if (cmdID != "DLG_CANCEL")
    return;
  monitor.setComponentEnabled("DLG_CANCEL", false);
  requestStop(true);
}
