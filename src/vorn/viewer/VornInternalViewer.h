#ifndef VORNINTERNALVIEWER_H
#define VORNINTERNALVIEWER_H

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "quor/GWorkerThread.h"
#include "quor/gui/GDimension.h"
#include "quor/gui/GFrameWindow.h"
#include "quor/gui/GPoint.h"
#include "quor/gui/GTextViewer.h"
#include "quor/util/GKeyBag.h"
#include "vorn/viewer/VornDlgTextSearch.h"

class GUserMessage;

// The program's own read-only file viewer: a top-level frame around one
// text viewer control, with menu bar, tool bar, key bar, status bar and a
// search of its own. Each window loads its file behind a progress dialog
// (the file loader job) and remembers, for the rest of the run, where it was
// and where its caret stood when it closed.
//
// Contents (VornInternalViewer.cpp): construction and destruction, the open
// viewers and closing, commands, command states, status cells, settings.
// VornInternalViewer-loader.cpp: the file loader.
class VornInternalViewer : public GFrameWindow
{
  DECLARE_COMMAND_TABLE(VornInternalViewer);

public:
  // The settings section every viewer window shares.
  static const GString ProfileSection;
  // Files above this size are loaded only when the user agrees.
  static constexpr long long AskAboveBytes = 1024LL * 1024 * 1024;

  // The text viewer child.
  class Viewer : public GTextViewer
  {
  private:
    VornInternalViewer& owner;

  public:
    Viewer(VornInternalViewer& owner, GWindow& parent);
    virtual ~Viewer() override;
    virtual void onCaretPosChanged() override;
    // Asks with the go-to-line dialog, for the control's own key too.
    virtual int getUserSelectedLineNumber() override;

  protected:
    virtual bool onButton2Down(int x, int y, const GWindowMessage::InputFlags& flags) override;
  };

  // Reads the window's file into its viewer on a worker thread, handing the
  // lines over in batches of BatchSize. The worker does not wait for each
  // batch: batches queue up under a lock, with one wake-up of the GUI posted
  // at a time and not before WakeUpSpacing has passed since the GUI took
  // the last, and the GUI takes all that queued in one go. The worker waits
  // only while the GUI is QueueLimit lines behind, so that taking them never
  // holds the window up long; it ends with a sent hand-over, so every line
  // is in the viewer when the load returns.
  class FileLoader : public GWorkerThread
  {
  public:
    static constexpr int BatchSize = 128;
    static constexpr int MonitorMillis = 200;
    static constexpr int StayInvisibleMillis = 350;
    static constexpr size_t QueueLimit = 32768;

  private:
    VornInternalViewer& owner;
    int batchCount = 0;
    std::mutex queueLock;
    std::condition_variable queueTaken;
    std::vector<GString> queued;
    // A wake-up is on its way to the GUI; no other is posted meanwhile.
    bool wakeUpPosted = false;
    bool wokenYet = false;
    // When the GUI last took the queue.
    std::chrono::steady_clock::time_point lastTaken;
    static constexpr std::chrono::milliseconds WakeUpSpacing{2};

  public:
    explicit FileLoader(VornInternalViewer& owner);
    // The batches the last load handed over.
    int getBatchCount() const { return batchCount; }
    virtual ~FileLoader() override;

    // Replaces what the viewer shows by the file; returns when the load has
    // ended, was cancelled or failed (the error was shown).
    void loadFile(const GString& path);

    virtual void onWorkerThreadCommand(GWorkerThread& worker, GDialogPanel& monitor, const GString& cmdID) override;
    virtual void onWorkerThreadUpdateMonitor(GWorkerThread& worker, GDialogPanel& monitor) override;
    virtual void onWorkerThreadUserEvent(GWorkerThread& worker, GDialogPanel& monitor, const GString& msgID,
                                         GObject* userParam) override;
    virtual void runTheWorkerThread(GWorkerThread& worker) override;

  private:
    void readFile(GWorkerThread& worker);
    // Worker side: queues the batch (left empty), waking the GUI when no
    // wake-up is on its way; waits while the GUI is far behind.
    void handOver(GWorkerThread& worker, std::vector<GString>& batch, bool last);
  };

  // Where a window on a file was when it closed; kept for the run only.
  class FileOptions : public GObject
  {
  public:
    GTextViewer::Pos caretPos;
    GDimension frameSize;
    GPoint framePos;
    BYTE frameState = GFrameWindow::StateNormal;
    int firstVisibleLine = 0;
    int firstVisibleColumn = 0;
    virtual ~FileOptions() override;
  };

private:
  const GString appendLinesEvent = "appendLines";
  GString filePath;
  VornDlgTextSearch dlgTextSearch;
  GWindow wrapper;
  Viewer viewer;
  FileLoader fileLoader;
  // Set when the window has asked to be closed; nothing of it runs after.
  bool closing = false;

public:
  // Builds, shows and loads the window on the path; the caller activates it.
  explicit VornInternalViewer(const GString& filePath);
  virtual ~VornInternalViewer() override;

  Viewer& getViewer() { return viewer; }
  FileLoader& getFileLoader() { return fileLoader; }
  VornDlgTextSearch& getDlgTextSearch() { return dlgTextSearch; }
  const GString& getFilePath() const { return filePath; }
  bool isLoading() const { return fileLoader.isExecuting(); }

  // ---- The open viewers ----
  // Every viewer window open, oldest first.
  static const std::vector<VornInternalViewer*>& GetOpenViewers();
  // The remembered window and caret of a file, null when none; the key
  // ignores case.
  static FileOptions* GetFileOptions(const GString& path);
  // Forgets every remembered file, as a new run starts without any.
  static void ForgetFileOptions();
  // The main window's part in closing: "EXIT_TEXTVIEWER" writes the
  // window's settings and destroys it once its handlers have returned.
  // False for any other message.
  static bool HandleMainWindowMessage(GUserMessage& msg);
  // Closes every open viewer as the program ends, each writing the section.
  static void CloseAll();

  // ---- Settings ----
  virtual void queryProfile(const GString& section) override;
  virtual void writeProfile(const GString& section, bool force) override;

  // ---- Commands ----
  void cmdFileOpen(GAbstractCommand* cmd = nullptr);
  void cmdExit(GAbstractCommand* cmd = nullptr);
  void cmdCopy(GAbstractCommand* cmd = nullptr);
  void cmdSearch(GAbstractCommand* cmd = nullptr);
  void cmdSearchNext(GAbstractCommand* cmd = nullptr);
  void cmdGotoLineNum(GAbstractCommand* cmd = nullptr);
  void cmdSelectAll(GAbstractCommand* cmd = nullptr);
  void cmdUnselect(GAbstractCommand* cmd = nullptr);
  void cmdShowContextMenu(GAbstractCommand* cmd = nullptr);
  void cmdToggleToolbar(GAbstractCommand* cmd = nullptr);
  void cmdToggleKeybar(GAbstractCommand* cmd = nullptr);
  void cmdToggleStatusbar(GAbstractCommand* cmd = nullptr);
  void cmdToggleShowLineFeeds(GAbstractCommand* cmd = nullptr);
  void cmdToggleShowSpaces(GAbstractCommand* cmd = nullptr);
  void cmdToggleShowTabs(GAbstractCommand* cmd = nullptr);
  void cmdToggleQuickScrollMode(GAbstractCommand* cmd = nullptr);
  void cmdToggleWordWrap(GAbstractCommand* cmd = nullptr);
  void cmdOptionTextViewerFont(GAbstractCommand* cmd = nullptr);
  void cmdNavigateUp(GAbstractCommand* cmd = nullptr);
  void cmdNavigateDown(GAbstractCommand* cmd = nullptr);
  void cmdNavigateLeft(GAbstractCommand* cmd = nullptr);
  void cmdNavigateRight(GAbstractCommand* cmd = nullptr);
  void cmdNavigateHome(GAbstractCommand* cmd = nullptr);
  void cmdNavigateEnd(GAbstractCommand* cmd = nullptr);
  void cmdNavigatePrevWord(GAbstractCommand* cmd = nullptr);
  void cmdNavigateNextWord(GAbstractCommand* cmd = nullptr);
  void cmdNavigatePageUp(GAbstractCommand* cmd = nullptr);
  void cmdNavigatePageDown(GAbstractCommand* cmd = nullptr);
  void cmdNavigateTop(GAbstractCommand* cmd = nullptr);
  void cmdNavigateBottom(GAbstractCommand* cmd = nullptr);
  void cmdNavigateSelectUp(GAbstractCommand* cmd = nullptr);
  void cmdNavigateSelectDown(GAbstractCommand* cmd = nullptr);
  void cmdNavigateSelectLeft(GAbstractCommand* cmd = nullptr);
  void cmdNavigateSelectRight(GAbstractCommand* cmd = nullptr);
  void cmdNavigateSelectHome(GAbstractCommand* cmd = nullptr);
  void cmdNavigateSelectEnd(GAbstractCommand* cmd = nullptr);
  void cmdNavigateSelectPrevWord(GAbstractCommand* cmd = nullptr);
  void cmdNavigateSelectNextWord(GAbstractCommand* cmd = nullptr);
  void cmdNavigateSelectPageUp(GAbstractCommand* cmd = nullptr);
  void cmdNavigateSelectPageDown(GAbstractCommand* cmd = nullptr);
  void cmdNavigateSelectTop(GAbstractCommand* cmd = nullptr);
  void cmdNavigateSelectBottom(GAbstractCommand* cmd = nullptr);

  // ---- Frame hooks ----
  virtual void updateCommandStates() override;
  virtual void ensureFocusOK() override;
  virtual bool onActivate() override;
  virtual bool onClose() override;

private:
  void updateStatusCells();
  void readViewOptions(const GString& section);
  void placeFromProfile(const GString& section);
  void storeFileOptions() const;
};

#endif
