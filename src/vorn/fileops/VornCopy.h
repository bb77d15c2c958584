#ifndef VORNCOPY_H
#define VORNCOPY_H

#include <atomic>
#include <functional>

#include "quor/GWorkerThread.h"
#include "quor/util/GArray.h"
#include "quor/util/GDriveInfo.h"
#include "quor/primitives/GVArgs.h"
#include "quor/util/GEventSemaphore.h"
#include "quor/vfs/GFile.h"
#include "vorn/fileops/VornCopyFileItem.h"

class VornFilePanel;

// Copies or moves a list of files and directories to their destination
// paths as a worker job behind the copy progress dialog. The worker asks the
// user only through worker message boxes and reports only through user
// events; it never changes a panel itself.
//
// What a copy keeps: the bytes, the user's extended attributes, the OS/2
// attributes, the permission bits and the times to the nanosecond. What it
// never does: copy a file onto itself (by identity, whatever path reaches
// it), replace a file that exists before the new one is complete, follow a
// link inside a tree, open anything but a regular file, or delete the source
// of a move before its copy is safely written.
//
// Files: VornCopy.cpp (entry, preparation, the walk, one item),
// VornCopy-file.cpp (one file and its byte loop), VornCopy-tree.cpp (a
// directory tree), VornCopy-names.cpp (long names on short-name drives),
// VornCopy-monitor.cpp (the progress dialog).
class VornCopy : public GWorkerThread
{
public:
  // The job's result; any value but RESULT_RUNNING ends the walk.
  enum : unsigned char { RESULT_RUNNING = 0, RESULT_STOPPED = 1, RESULT_ABORTED = 2, RESULT_NO_THREAD = 3 };

  // Return codes of the job's own checks, beside the system's codes; each
  // has a text of its own in the messages.
  static constexpr APIRET ERROR_SAME_FILE = 0x7F01;
  static constexpr APIRET ERROR_SOURCE_CHANGED = 0x7F02;
  static constexpr APIRET ERROR_SPECIAL_FILE = 0x7F03;
  static constexpr APIRET ERROR_CIRCULARITY = 250;

  // The monitor hears of the byte loop at most this often; a block between
  // two refreshes shows with the next one.
  static constexpr int MonitorIntervalMillis = 50;
  // Directories nested deeper than this are not entered: each level is a
  // frame on the worker's stack, which a crafted tree could exhaust.
  static constexpr int MaxTreeDepth = 128;

private:
  bool move = false;
  bool moveByRename = false;
  bool removeNameEAs = false;
  bool renameOnly = false;
  VornFilePanel* panel = nullptr;
  bool untagDoneItems = false;
  bool sourceIsCdRom = false;
  GArray<VornCopyFileItem>* items = nullptr;
  long long totalBytes = 0;
  int totalCount = 0;
  // The dialog's toggles and the stop request are written by the GUI
  // thread while the worker runs.
  std::atomic<bool> noConfirmations{false};
  bool showStatistics = false;
  std::atomic<bool> waitOnFinish{false};
  std::atomic<bool> finished{false};
  GEventSemaphore finishedEvent;
  bool overwriteAll = false;
  bool overwriteSysHidRdoAll = false;
  bool mergeDirAll = false;
  bool moveReadOnlyAll = false;
  bool copyWithoutEAsAll = false;
  bool askShortenName = true;
  bool skipSpecialAll = false;
  bool threadStartFailed = false;
  int curPanelIndex = -1;
  int lastPanelIndex = -1;
  GString curSrcPath;
  GString curDstPath;
  GDriveInfo srcDrive;
  GDriveInfo dstDrive;
  int maxBuffSize = 65536;
  int activeBufferSize = 1024;
  int bufferCapacity = 0;
  unsigned char* buffer = nullptr;
  long long bytesDone = 0;
  long long lastBytesDone = 0;
  int doneCount = 0;
  int skippedCount = 0;
  long long lastUpdateMillis = 0;
  long long maxSpeed = 0;
  long long lastMonitorMillis = -MonitorIntervalMillis;
  int treeDepth = 0;
  std::atomic<unsigned char> result{RESULT_RUNNING};

public:
  explicit VornCopy(const GString& dlgID);
  virtual ~VornCopy() override;

  // ---- The job (GUI thread) ----

  // Runs the whole job: true when it ran to its end without a stop or an
  // abort. The items are the caller's; the first one decides the drives.
  // With reread both panels read their directories again and make the given
  // names (else the remembered ones) current.
  static bool CopyOrMoveFiles(GArray<VornCopyFileItem>& items, bool move, VornFilePanel& panel, bool untagDoneItems,
                              bool renameOnly, bool removeNameEAs, const GString& leftSelectName,
                              const GString& rightSelectName, int* skippedCountOut, bool reread);
  // Whether dst is the very file src is, by any path: the same entry, or the
  // same file at the end of their links.
  static bool IsSameFile(const GString& src, const GString& dst);
  // Prepares the job; false refuses it (a drive that cannot be read, or the
  // size count cancelled).
  bool reInit(GArray<VornCopyFileItem>* items, VornFilePanel& panel, bool untagDoneItems, bool move, bool renameOnly,
              bool removeNameEAs);

  unsigned char getResult() const { return result; }
  int getDoneCount() const { return doneCount; }
  int getSkippedCount() const { return skippedCount; }
  long long getTotalBytes() const { return totalBytes; }
  int getTotalCount() const { return totalCount; }
  long long getBytesDone() const { return bytesDone; }
  int getActiveBufferSize() const { return activeBufferSize; }

  // The block size the loop takes after a block of bytes that took millis:
  // about four seconds of work at that speed, within 16 and maximum, and a
  // multiple of 4096 above 4096.
  static int NextBlockSize(long long bytes, long long millis, int maximum);

  // Tests change a source while it is copied: called after every block with
  // the source's path.
  static void SetBlockHookForTesting(std::function<void(const GString&)> hook);
  // Tests answer the job's questions themselves: the message text and the
  // button letters in, the answer out.
  static void SetQuestionHookForTesting(std::function<int(const GString&, const GString&)> hook);

private:
  void clear();
  static std::function<void(const GString&)> CurrentBlockHook();

  // ---- The walk (VornCopy.cpp, worker thread) ----
  virtual void runTheWorkerThread(GWorkerThread& worker) override;
  unsigned char doCopyOrMoveItem(bool isDirectory, long long size, const GString& srcPath, const GString& dstPath,
                                 bool* skipped, bool sameName);
  void itemStarted(const GString& srcPath);
  void itemDone(const GString& srcPath);

  // ---- Questions (VornCopy.cpp) ----
  MessageBoxAnswer ask(const char* textKey, const GVArgs& args, MessageBoxType type, const char* buttons);
  static GString ErrorText(APIRET rc);
  // An error question: the arguments, then the system's text for rc; logged.
  MessageBoxAnswer askError(const char* textKey, GVArgs& args, APIRET rc, const char* buttons, const char* method);
  MessageBoxAnswer askError(const char* textKey, GVArgs&& args, APIRET rc, const char* buttons, const char* method)
  {
    return askError(textKey, args, rc, buttons, method);
  }
  void logError(const char* method, const GString& text);
  // A skip that counts: one item done and skipped, with its work units.
  void countSkipped(long long units);
  // Whether the destination is the source itself or lies inside it, by
  // identity: ERROR_CIRCULARITY or 0.
  static APIRET TestCircularity(const GString& src, const GString& dst);

  // ---- One file (VornCopy-file.cpp) ----
  unsigned char copyFile(long long size, const GFile& src, GFile& dst, bool* skipped, bool topLevel);
  unsigned char copyLink(long long size, const GFile& src, GFile& dst, bool* skipped);
  APIRET copyFile_(GSysFileHandle src, GSysFileHandle dst, const GString& srcPath, const GString& originalFName,
                   const GString& shortenedFName, const GString& dstPath, bool yesCopyEAsIfAny, bool syncAtEnd);
  APIRET copyBytes(GSysFileHandle src, GSysFileHandle dst, const GString& srcPath, long long* copied);
  unsigned char removeMovedSource(const GString& srcPath, const GString& dstPath);
  bool growBuffer(int size);
  void updateMonitorFromLoop();

  // ---- A directory tree (VornCopy-tree.cpp) ----
  unsigned char copyDirectory(const GFile& src, GFile& dst, bool* skipped, bool topLevel);
  // One level of a tree copy, in three calls around its entries; each
  // answers RESULT_RUNNING + 1 to go on, else what copyDirectory answers.
  struct DirectoryCopy {
    GString srcPath;
    GString dstPath;
    int sourceAttributes = 0;
    bool sourceMadeWritable = false;
  };
  unsigned char refuseDeeperLevel(const GFile& dst);
  unsigned char enterDirectory(const GFile& src, GFile& dst, bool topLevel, DirectoryCopy& d);
  unsigned char copyEntries(const DirectoryCopy& d);
  unsigned char leaveDirectory(const DirectoryCopy& d);

  // ---- Long names (VornCopy-names.cpp) ----
  bool drivesDiffer() const;
  // Gives the destination the long name its source was shortened from, when
  // the source carries one and the user chose no other name.
  bool restoreLongName(const GString& srcPath, GFile& dst) const;
  static GString SafeLongName(const GString& stored);
  static void RemoveNameEAs(const GString& path);
  static bool IsNameRefused(APIRET rc);
  // Asks before a name the destination refuses is shortened, then shortens
  // it: RESULT_RUNNING + 1 to go on, RESULT_RUNNING for Skip, else the
  // result that ends the job.
  unsigned char shortenName(GFile& dst, GString& shortName);

  // ---- The monitor (VornCopy-monitor.cpp, GUI thread) ----
  virtual void onWorkerThreadInitDialog(GWorkerThread& worker, GDialogPanel& dlg) override;
  virtual void onWorkerThreadUserEvent(GWorkerThread& worker, GDialogPanel& dlg, const GString& msgID,
                                       GObject* userParam) override;
  virtual void onWorkerThreadCommand(GWorkerThread& worker, GDialogPanel& dlg, const GString& cmdID) override;
  virtual void onWorkerThreadRequestStop(GWorkerThread& worker, GDialogPanel& dlg, bool success) override;
  virtual void onWorkerThreadCtrlChanged(GWorkerThread& worker, GDialogPanel& dlg, const GString& compID,
                                         const GString& newValue) override;
  virtual MessageBoxAnswer showMessageBoxInGUI(GWindow& owner, MessageBoxInfo& info) override;
  void updateMonitor(GDialogPanel& dlg, bool finishedNow);
  void markItemDone(const GString& name);
  void moveCursorTo(const GString& name);

public:
  // The monitor's figures after an update, for the tests of the statistics.
  struct Figures {
    int permille = 0;
    long long average = 0;
    long long current = 0;
    long long secondsLeft = -1;
  };
  // The statistics of one refresh from the counters and the job time.
  static Figures ComputeFigures(long long totalBytes, long long bytesDone, long long lastBytesDone, long long nowMillis,
                                long long lastUpdateMillis);
};

#endif
