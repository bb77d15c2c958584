#ifndef VORNSELFTEST_H
#define VORNSELFTEST_H

#include <exception>
#include <functional>

#include "quor/GWorkerThread.h"
#include "quor/GWorkerThreadAdapter.h"
#include "quor/primitives/GString.h"
#include "quor/primitives/GVArgs.h"

class GWindow;

// The program's built-in self-test: a worker job behind "DlgSelfTestMon"
// that exercises the class library and the program's own file operations
// on the running system and reports every step in the console monitor.
//
// The worker never touches a window: the text viewer's test and the copy
// engine run on the GUI thread through the worker's synchronous user
// messages, and the job waits for them.
//
// Files: VornSelfTest.cpp (the job, the order of the tests, the file
// steps, tests 1 and 5 to 9), VornSelfTest-threads.cpp (tests 2 and 3: the
// garbage collector and object monitors), VornSelfTest-viewer.cpp (test 4).
class VornSelfTest : public GWorkerThreadAdapter
{
public:
  enum TestID : unsigned char {
    TEST_ALL = 0,
    TEST_LOW_LEVEL_APIS = 1,
    TEST_GARBAGE_COLLECTOR = 2,
    TEST_OBJECT_SYNCH = 3,
    TEST_TEXT_VIEWER = 4,
    TEST_COPY_SINGLE_FILE = 5,
    TEST_MOVE_SINGLE_FILE = 6,
    TEST_CHANGE_FILENAME_CASE = 7,
    TEST_CHANGE_FILE_ATTRIBUTES = 8,
    TEST_CHANGE_FILE_TIME = 9
  };

  static constexpr const char* OkText = "OK - Everything that was tested seems to work just fine.";

  // Removes a path when the run leaves the scope that made it, however it
  // leaves; a failure there is reported, never thrown.
  class AutoFileDeleter : public GObject
  {
  private:
    VornSelfTest& owner;
    GString path;
    bool isDir;

  public:
    AutoFileDeleter(VornSelfTest& owner, const GString& path, bool isDir) : owner(owner), path(path), isDir(isDir) {}
    virtual ~AutoFileDeleter() override;
    AutoFileDeleter(const AutoFileDeleter&) = delete;
    AutoFileDeleter& operator=(const AutoFileDeleter&) = delete;
  };

  // Tests watch the run: called on the worker thread after each
  // announcement ("announce", the test's name) and after each file step
  // (its name, its first path).
  using StepHook = std::function<void(VornSelfTest&, GWorkerThread&, const GString& step, const GString& path)>;
  static void SetStepHookForTesting(StepHook hook);

private:
  GString workDir;
  GString curStepText;
  TestID testID;
  GWorkerThread* worker = nullptr;

public:
  explicit VornSelfTest(TestID id) : testID(id) {}
  virtual ~VornSelfTest() override = default;

  // Runs the test (or all) behind its dialog, modal over the owner.
  static void Run(GWindow& owner, TestID id);

  virtual void onWorkerThreadCommand(GWorkerThread& worker, GDialogPanel& monitor, const GString& cmdID) override;
  virtual void onWorkerThreadUpdateMonitor(GWorkerThread& worker, GDialogPanel& monitor) override;
  virtual void onWorkerThreadUserEvent(GWorkerThread& worker, GDialogPanel& monitor, const GString& msgID,
                                       GObject* userParam) override;
  virtual void runTheWorkerThread(GWorkerThread& worker) override;

  // Runs the body on the GUI thread and waits for it; what it throws is
  // thrown again here, on the worker.
  void runOnGui(GWorkerThread& worker, const std::function<void()>& body);

  const GString& getWorkDir() const { return workDir; }

  // Throws GIllegalArgumentException "Assert error!" when the condition
  // fails; the throw logs where.
  static void Check(bool condition, const char* file, int line);

private:
  void print(const char* format, const GVArgs& args = GVArgs());
  void announceTest(GWorkerThread& worker, const GString& name);
  void runTests(GWorkerThread& worker);
  bool shouldRun(GWorkerThread& worker, TestID id) const;
  void stepDone(const char* step, const GString& path);

  // ---- Tests (VornSelfTest.cpp, -threads.cpp, -viewer.cpp) ----
  void testLowLevelAPIs();
  void testGarbageCollector(GWorkerThread& worker);
  void testObjectSynchronization();
  void testTextViewer(GWorkerThread& worker);
  void testChangeFilenameCase(const GString& file1);
  void testChangeFileAttributes(const GString& file1);
  void testChangeFileTime(const GString& file1);

  // ---- File steps (VornSelfTest.cpp) ----
  void createTestFile(const GString& path);
  void verifyTestFile(const GString& path);
  void addTestEAs(const GString& path);
  void verifyTestEAs(const GString& path);
  void copyTestFile(GWorkerThread& worker, const GString& src, const GString& dst);
  void moveTestFile(GWorkerThread& worker, const GString& src, const GString& dst);
  void copyOrMoveTestFile(GWorkerThread& worker, const GString& src, const GString& dst, bool move);
  void compareFileContents(const GString& path1, const GString& path2);
  void compareFileTimeAndAttributes(const GString& path1, const GString& path2);
  void removeTestFile(const GString& path);
  void removeTestDirectory(const GString& path);
};

#define VORN_SELFTEST_CHECK(cond) VornSelfTest::Check((cond), __FILE__, __LINE__)

#endif
