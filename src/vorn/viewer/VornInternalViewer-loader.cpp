// The viewer's file loader: the reading loop on the worker thread, the
// batches it hands to the GUI thread, and the progress dialog.

#include <chrono>
#include <cstring>
#include <iterator>
#include <memory>

#include "os2.h"
#include "quor/exceptions/GIOException.h"
#include "quor/gui/GDialogPanel.h"
#include "quor/gui/GMessageBox.h"
#include "quor/io/GFileInputStream.h"
#include "quor/primitives/GInteger.h"
#include "quor/primitives/GStringl.h"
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
  {
    std::lock_guard<std::mutex> lock(queueLock);
    batchCount = 0;
    queued.clear();
    // A wake-up of an earlier load that the GUI never took is no longer on
    // its way to anything this load queues.
    wakeUpPosted = false;
    wokenYet = false;
  }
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
  std::vector<GString> none;
  try {
    readFile(worker);
  } catch (GIOException& e) {
    // What was queued before the failure is shown beneath the box.
    handOver(worker, none, true);
    (void)worker.showWorkerMessageBox(GStringl("%VIEWER_ERR_LOADFILE", GVArgs(owner.filePath).add(e.getMessage())));
    return;
  }
  handOver(worker, none, true);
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

  std::vector<GString> batch;
  batch.reserve(BatchSize);
  std::unique_ptr<char[]> chunk(new char[ReadChunk]);
  int chunkPos = 0;
  int chunkLen = 0;
  bool ended = false;
  // Only a line that runs over the end of a chunk is gathered here; every
  // other one is made at once with its exact length.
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
        chunkPos += take;
        complete = lf != nullptr;
        if (complete && line.isEmpty()) {
          batch.emplace_back(take);
          batch.back().append(start, take);
          break;
        }
        line.append(start, take);
        if (complete)
          batch.emplace_back(line);
      }
      if (!complete) {
        if (line.isEmpty())
          break;
        batch.emplace_back(line);
      }
    }
    if (batch.empty())
      break;
    handOver(worker, batch, false);
    if (ended)
      break;
  }
}

void VornInternalViewer::FileLoader::handOver(GWorkerThread& worker, std::vector<GString>& batch, bool last)
{
  bool send = false;
  {
    std::unique_lock<std::mutex> lock(queueLock);
    if (!batch.empty())
      batchCount++;
    if (queued.empty())
      queued.swap(batch);
    else
      queued.insert(queued.end(), std::make_move_iterator(batch.begin()), std::make_move_iterator(batch.end()));
    batch.clear();
    while (!last) {
      // The first lines go at once; later ones only a little after the GUI
      // took the last, so that its timers and painting, which wait for an
      // empty queue, get their turn between hand-overs.
      const auto now = std::chrono::steady_clock::now();
      if (!wakeUpPosted && (!wokenYet || now - lastTaken >= WakeUpSpacing)) {
        wakeUpPosted = true;
        wokenYet = true;
        worker.postUserMessageToMonitor(owner.appendLinesEvent);
      }
      if (queued.size() < QueueLimit || worker.isStopRequested())
        break;
      // Far behind: the worker waits for the GUI.
      const auto wait = wakeUpPosted ? std::chrono::steady_clock::duration(std::chrono::milliseconds(50))
                                     : lastTaken + WakeUpSpacing - now;
      (void)queueTaken.wait_for(lock, wait);
    }
    send = last && !queued.empty();
  }
  // The last hand-over is sent: when it returns, every line is in.
  if (send)
    worker.sendUserMessageToMonitor(owner.appendLinesEvent);
}

void VornInternalViewer::FileLoader::onWorkerThreadUserEvent(GWorkerThread&, GDialogPanel&, const GString& msgID,
                                                             GObject*)
{
  if (msgID != owner.appendLinesEvent)
    return;
  std::vector<GString> lines;
  {
    std::lock_guard<std::mutex> lock(queueLock);
    lines.swap(queued);
  }
  owner.viewer.appendLines(lines);
  {
    // What queued meanwhile waits for the next wake-up, which is not posted
    // before the GUI has had its pause.
    std::lock_guard<std::mutex> lock(queueLock);
    lastTaken = std::chrono::steady_clock::now();
    wakeUpPosted = false;
  }
  queueTaken.notify_all();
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
