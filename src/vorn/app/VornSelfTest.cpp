// The self-test's job: its dialog, the order of the tests, the steps on
// the test file and the tests that work on it.
//
// Index:
//   1. Running, the dialog's side (GUI thread)
//   2. The job (worker thread)
//   3. Test 1: low-level APIs
//   4. File steps
//   5. Tests 7 to 9: name case, attributes, times

#include "vorn/app/VornSelfTest.h"

#include <mutex>

#include "os2.h"
#include "quor/exceptions/GException.h"
#include "quor/exceptions/GIllegalArgumentException.h"
#include "quor/gui/GDialogPanel.h"
#include "quor/gui/GWindow.h"
#include "quor/io/GFileInputStream.h"
#include "quor/io/GFileOutputStream.h"
#include "quor/primitives/GCharacter.h"
#include "quor/primitives/GInteger.h"
#include "quor/sys/GSystem.h"
#include "quor/util/GArray.h"
#include "quor/util/GDate.h"
#include "quor/util/GLog.h"
#include "quor/util/GTime.h"
#include "quor/util/GTimeStamp.h"
#include "quor/vfs/GExtendedAttributes.h"
#include "quor/vfs/GFile.h"
#include "quor/vfs/GFileItem.h"
#include "vorn/app/Vorn.h"
#include "vorn/fileops/VornCopy.h"
#include "vorn/fileops/VornCopyFileItem.h"

namespace {

// Ties runOnGui(), which sends it, to onWorkerThreadUserEvent(), which ignores messages with
// another ID.
const char* const GuiCallMessage = "SELFTEST_GUI_CALL";

// A body for the GUI thread and what it threw.
class GuiCall : public GObject
{
public:
  // A reference, not a copy: it holds because runOnGui() keeps the caller's function and this
  // object alive until the synchronous message returns.
  const std::function<void()>& body;
  // Stays null when the body ends normally; runOnGui() tests for that.
  std::exception_ptr error;
  explicit GuiCall(const std::function<void()>& body) : body(body) {}
};

std::mutex& HookLock()
{
  static std::mutex lock;
  return lock;
}

// To be used with HookLock() held, as the hook may be set on one thread while the worker reads it.
VornSelfTest::StepHook& Hook()
{
  static VornSelfTest::StepHook hook;
  return hook;
}

}  // namespace

void VornSelfTest::SetStepHookForTesting(StepHook hook)
{
  std::lock_guard<std::mutex> lock(HookLock());
  Hook() = std::move(hook);
}

// File and line are those of the caller, handed in by VORN_SELFTEST_CHECK; taken here, they would
// name this function for every failure.
void VornSelfTest::Check(bool condition, const char* file, int line)
{
  if (!condition)
    GThrow(GIllegalArgumentException("Assert error!"), file, line);
}

// The removal steps throw when they fail. A destructor that let this out would end the program,
// the more so while a failed check is already unwinding the stack.
VornSelfTest::AutoFileDeleter::~AutoFileDeleter()
{
  try {
    if (isDir)
      owner.removeTestDirectory(path);
    else
      owner.removeTestFile(path);
  } catch (...) {
    // Already logged where it was thrown; the run's own outcome counts.
  }
}

// 1. Running, the dialog's side (GUI thread) ----------------------------------

void VornSelfTest::Run(GWindow& owner, TestID id)
{
  // The worker is given the address of test, so test is declared first and thereby destroyed last.
  VornSelfTest test(id);
  GWorkerThread worker("DlgSelfTestMon", 0, &test, false, "SelfTestWork");
  (void)worker.workModal(owner, 0);
}

// Asks for the stop and returns. The job sees the request where it next looks, between tests or in
// the garbage collector's loops, so a file test under way is finished first. The disabled button
// keeps the request from being repeated.
void VornSelfTest::onWorkerThreadCommand(GWorkerThread& w, GDialogPanel& monitor, const GString& cmdID)
{
  if (cmdID != "DLG_CANCEL")
    return;
  monitor.setComponentDisabled("DLG_CANCEL", true);
  w.requestStop(true);
}

void VornSelfTest::onWorkerThreadUpdateMonitor(GWorkerThread&, GDialogPanel& monitor)
{
  GString text = curStepText;
  // An empty step text is the sign of success that runTheWorkerThread() leaves. After a cancel or
  // an error the last test's text stays.
  if (text.isEmpty()) {
    text = "Finished!";
    monitor.setComponentDisabled("DLG_CANCEL", true);
  }
  monitor.setComponentText("Descr", text);
}

void VornSelfTest::onWorkerThreadUserEvent(GWorkerThread&, GDialogPanel&, const GString& msgID, GObject* userParam)
{
  if (msgID != GuiCallMessage)
    return;
  auto* call = dynamic_cast<GuiCall*>(userParam);
  if (call == nullptr)
    return;
  try {
    call->body();
  } catch (...) {
    // Kept for the worker instead of passing through the GUI thread's message handling; runOnGui()
    // throws it again.
    call->error = std::current_exception();
  }
}

// The body may capture the caller's locals by reference, since the call returns after the body has
// run. A failed check in the body therefore ends the test just as one on the worker does.
void VornSelfTest::runOnGui(GWorkerThread& w, const std::function<void()>& body)
{
  GuiCall call(body);
  w.sendUserMessageToMonitor(GuiCallMessage, &call);
  if (call.error)
    std::rethrow_exception(call.error);
}

// 2. The job (worker thread) --------------------------------------------------

void VornSelfTest::print(const char* format, const GVArgs& args)
{
  Vorn::GetVorn().printF(format, args);
}

void VornSelfTest::stepDone(const char* step, const GString& path)
{
  // The hook is copied under the lock and called after its release. A hook that calls
  // SetStepHookForTesting() would otherwise block on a mutex its own thread holds.
  StepHook hook;
  {
    std::lock_guard<std::mutex> lock(HookLock());
    hook = Hook();
  }
  if (hook && worker != nullptr)
    hook(*this, *worker, step, path);
}

// What the tests throw is caught here and not passed on, so the log filter level is put back and
// worker is cleared after a failure as well. The outcome is printed as OK, CANCEL or an error
// text.
void VornSelfTest::runTheWorkerThread(GWorkerThread& w)
{
  worker = &w;
  const int filterLevel = GLog::GetFilterLevel();
  GLog::SetFilterLevel(GLog::TEST);
  print("----------------------------------------------------------");
  try {
    runTests(w);
    // A cancelled run returns from runTests() normally, so the request has to be looked at before
    // success is reported.
    if (w.isStopRequested()) {
      print("CANCEL");
    } else {
      print(OkText);
      // Must come before updateMonitor(), which shows "Finished!" when it finds this text empty.
      curStepText = GString::Empty;
      w.updateMonitor();
      (void)w.showWorkerMessageBox(OkText, GProgram::MB_TYPE_INFO);
    }
  } catch (GException& e) {
    GString msg("ERROR - Self Test Failed:\n%s\n\nSee the error log for details.\nThe error log is contained in the "
                "file:\n'%s'.",
                GVArgs(e.toString()).add(GLog::GetLogFileName()));
    // Passed as an argument, not as the format: the error text or the file name may contain a
    // percent sign.
    print("%s", GVArgs(msg));
    try {
      (void)w.showWorkerMessageBox(msg, GProgram::MB_TYPE_ERROR);
    } catch (...) {
      // The dialog is gone: the printed text is all that is left.
    }
  } catch (...) {
    print("UNKNOWN ERROR");
  }
  GLog::SetFilterLevel(filterLevel);
  worker = nullptr;
}

// The step text is set before the monitor is updated from it. "Preparing" and "Cleanup" come
// through here too, so a step hook sees them like tests, with the name in place of a path.
void VornSelfTest::announceTest(GWorkerThread& w, const GString& name)
{
  print(">>> Test '%s'", GVArgs(name));
  curStepText = GString("Testing now: %s ...", GVArgs(name));
  w.updateMonitor();
  stepDone("announce", name);
}

// The request is looked at before each test, so after a cancel no further one starts, whichever
// was chosen.
bool VornSelfTest::shouldRun(GWorkerThread& w, TestID id) const
{
  return !w.isStopRequested() && (testID == TEST_ALL || testID == id);
}

// Tests 1 to 3 need no files. What follows them, the work directory and the making and checking of
// file1, is not tied to a test ID: it runs for a single chosen test too, even for test 1, unless a
// stop was requested before it.
void VornSelfTest::runTests(GWorkerThread& w)
{
  if (shouldRun(w, TEST_LOW_LEVEL_APIS)) {
    announceTest(w, "Low Level APIs");
    testLowLevelAPIs();
  }
  if (shouldRun(w, TEST_GARBAGE_COLLECTOR)) {
    announceTest(w, "Garbage Collector");
    testGarbageCollector(w);
  }
  if (shouldRun(w, TEST_OBJECT_SYNCH)) {
    announceTest(w, "Object Synchronization");
    testObjectSynchronization();
  }
  if (w.isStopRequested())
    return;

  // The work directory is made private in one step: a name tested first
  // and made later could be taken by someone else in a shared directory.
  announceTest(w, "Preparing");
  const GString parent = GFile::GetTemporaryDirectory();
  if (parent.isEmpty())
    gthrow_(GIllegalArgumentException("Neither TMP nor TEMP names a directory for temporary files."));
  char buffer[CCHMAXPATH] = "";
  const APIRET rc = LxCreatePrivateDir(parent.cstring(), "vorn", buffer, sizeof(buffer));
  if (rc != NO_ERROR)
    gthrow_(GIllegalArgumentException(
        GString("Could not create a directory in '%s': %s", GVArgs(parent).add(GSystem::GetApiRetString(rc)))));
  workDir = buffer;
  // Takes its copy of the path before the slash is appended, while the file names below need the
  // slash. Being declared before the deleter of file1, it runs after it, when that file is out of
  // the directory.
  AutoFileDeleter dirDeleter(*this, workDir, true);
  GFile::AppendSlash(workDir);
  print("Created directory '%s'", GVArgs(workDir));

  if (shouldRun(w, TEST_TEXT_VIEWER)) {
    announceTest(w, "Text Viewer");
    testTextViewer(w);
  }

  const GString file1 = workDir + "file1.txt";
  createTestFile(file1);
  AutoFileDeleter fileDeleter(*this, file1, false);
  // Attributes and content are verified before any copy or move, so a later mismatch points to
  // that operation and not to the source.
  addTestEAs(file1);
  verifyTestEAs(file1);
  verifyTestFile(file1);

  if (shouldRun(w, TEST_COPY_SINGLE_FILE)) {
    announceTest(w, "Copy Single File");
    const GString file2 = workDir + "file2.txt";
    copyTestFile(w, file1, file2);
    compareFileContents(file1, file2);
    compareFileTimeAndAttributes(file1, file2);
    removeTestFile(file2);
  }
  if (shouldRun(w, TEST_MOVE_SINGLE_FILE)) {
    announceTest(w, "Move Single File");
    const GString other = workDir + "SomeOtherFileName.txt";
    moveTestFile(w, file1, other);
    VORN_SELFTEST_CHECK(!GFile::ExistFile(file1));
    VORN_SELFTEST_CHECK(GFile::ExistFile(other));
    // Moved back because the tests below and fileDeleter expect the file under its first name.
    moveTestFile(w, other, file1);
    verifyTestFile(file1);
  }
  if (shouldRun(w, TEST_CHANGE_FILENAME_CASE)) {
    announceTest(w, "Change Filename Case");
    testChangeFilenameCase(file1);
  }
  if (shouldRun(w, TEST_CHANGE_FILE_ATTRIBUTES)) {
    announceTest(w, "Change File Attributes");
    testChangeFileAttributes(file1);
  }
  if (shouldRun(w, TEST_CHANGE_FILE_TIME)) {
    announceTest(w, "Change File Time");
    testChangeFileTime(file1);
  }
  // Only announces: the removal happens on return, when the deleters run, file1 first and the
  // directory after it.
  announceTest(w, "Cleanup");
}

// 3. Test 1: low-level APIs ---------------------------------------------------

void VornSelfTest::testLowLevelAPIs()
{
  // The smallest int is written as a difference because 2147483648 does not fit an int, and the
  // minus sign would be applied to it only afterwards.
  for (int value : {2147483647, static_cast<int>(-2147483647 - 1)}) {
    GInteger integer(value);
    const GString expected = value > 0 ? "2147483647" : "-2147483648";
    GVArgs args;
    args.addObject(new GInteger(value));
    const GString formatted("%s", args);
    VORN_SELFTEST_CHECK(formatted == expected);
    VORN_SELFTEST_CHECK(integer.toString() == formatted);
  }

  const GString plain("Test1\b\n\r\t\\\"\x01\x80"
                      "Test2");
  const GString escaped = GString::MakeEscapedString(plain, '"');
  // The result is put in quotes; characters without a letter escape become three octal digits, so
  // 0x01 gives \001 and 0x80 gives \200. Unescaping must restore the plain text, quotes removed.
  VORN_SELFTEST_CHECK(escaped == "\"Test1\\b\\n\\r\\t\\\\\\\"\\001\\200Test2\"");
  VORN_SELFTEST_CHECK(GString::MakeUnescapedString(escaped) == plain);
}

// 4. File steps ---------------------------------------------------------------

void VornSelfTest::createTestFile(const GString& path)
{
  GFileOutputStream out(path, true, false, true);
  for (int i = 1; i <= 99; i++) {
    const GString number("%02d", GVArgs(i));
    for (int n = 1; n <= i; n++) {
      (void)out.print(number);
      (void)out.print(n < i ? GString(" ") : GString("\n"));
    }
  }
  out.close();
  print("Created file '%s'", GVArgs(path));
  stepDone("createTestFile", path);
}

void VornSelfTest::verifyTestFile(const GString& path)
{
  // Read as bytes: the text mode would turn the CR LF that the writing's
  // text mode made back into LF, and the line ends are what is checked.
  GFileInputStream in(path, false);
  for (int i = 1; i <= 99; i++) {
    GString line;
    in.readLine(line);
    VORN_SELFTEST_CHECK(line.endsWith("\r\n"));
    VORN_SELFTEST_CHECK(line.endsWith("\n"));
    (void)line.stripTrailingLinefeeds();
    VORN_SELFTEST_CHECK(line.length() == 3 * i - 1);
    VORN_SELFTEST_CHECK(GInteger::ParseInt(line.substring(0, 2)) == i);
  }
  print("Veryfied content of file '%s'", GVArgs(path));
  stepDone("verifyTestFile", path);
}

// EA4 is set and taken out again before the write, so the count of 3 in verifyTestEAs() also shows
// that a removed attribute does not reach the file.
void VornSelfTest::addTestEAs(const GString& path)
{
  GExtendedAttributes eas(path);
  for (int i = 1; i <= 4; i++)
    eas.setEAString(GString("EA%d", GVArgs(i)), GString("Test value %d", GVArgs(i)));
  eas.removeEA("EA4");
  VORN_SELFTEST_CHECK(eas.writeEAs(path) == NO_ERROR);
  print("Added some Extended Attributes to file '%s'", GVArgs(path));
  stepDone("addTestEAs", path);
}

void VornSelfTest::verifyTestEAs(const GString& path)
{
  GExtendedAttributes eas(path);
  VORN_SELFTEST_CHECK(eas.getEACount() == 3);
  for (int i = 1; i <= 3; i++)
    VORN_SELFTEST_CHECK(eas.getEAString(GString("EA%d", GVArgs(i))) == GString("Test value %d", GVArgs(i)));
  print("Verifyed Extended Attributes in file '%s'", GVArgs(path));
  stepDone("verifyTestEAs", path);
}

void VornSelfTest::copyTestFile(GWorkerThread& w, const GString& src, const GString& dst)
{
  copyOrMoveTestFile(w, src, dst, false);
  print("Copied file '%s' to '%s'", GVArgs(src).add(dst));
  // The hook is given the destination, the file that this step has made.
  stepDone("copyTestFile", dst);
}

void VornSelfTest::moveTestFile(GWorkerThread& w, const GString& src, const GString& dst)
{
  copyOrMoveTestFile(w, src, dst, true);
  print("Moved file '%s' to '%s'", GVArgs(src).add(dst));
  stepDone("moveTestFile", dst);
}

// The copy engine runs its own dialog, so it runs on the GUI thread.
void VornSelfTest::copyOrMoveTestFile(GWorkerThread& w, const GString& src, const GString& dst, bool move)
{
  // Filled in on the GUI thread and read after runOnGui() has returned, so no lock is needed.
  bool done = false;
  int skipped = 0;
  runOnGui(w, [&] {
    VornFilePanel* panel = Vorn::GetVorn().curPanel;
    if (panel == nullptr)
      gthrow_(GIllegalArgumentException("There is no file panel to copy with."));
    GArray<VornCopyFileItem> items(64);
    items.add(new VornCopyFileItem(src, &dst));
    done = VornCopy::CopyOrMoveFiles(items, move, *panel, false, false, false, GString::Empty, GString::Empty, &skipped,
                                     false);
  });
  // Both are checked: the engine's result, and that it did not leave the one file out as skipped.
  VORN_SELFTEST_CHECK(done);
  VORN_SELFTEST_CHECK(skipped == 0);
}

void VornSelfTest::compareFileContents(const GString& path1, const GString& path2)
{
  VORN_SELFTEST_CHECK(GFile::IsSameContent(path1, path2));
  print("Compared content of file '%s' and '%s'", GVArgs(path1).add(path2));
  stepDone("compareFileContents", path1);
}

// A copy is a new file, born now: what it keeps of its source is the last
// write, so that is the time compared.
void VornSelfTest::compareFileTimeAndAttributes(const GString& path1, const GString& path2)
{
  int rc1 = 0, rc2 = 0;
  const int attr1 = GFile::GetFileAttributes(path1, &rc1);
  const int attr2 = GFile::GetFileAttributes(path2, &rc2);
  // The return codes come first, as attributes from a failed query would say nothing about the
  // files.
  VORN_SELFTEST_CHECK(rc1 == 0 && rc2 == 0);
  VORN_SELFTEST_CHECK(attr1 == attr2);
  GFileItem item1(path1);
  GFileItem item2(path2);
  VORN_SELFTEST_CHECK(item1.timeWrite == item2.timeWrite);
  GExtendedAttributes eas1(path1);
  GExtendedAttributes eas2(path2);
  VORN_SELFTEST_CHECK(eas1.hasEqualEAs(eas2));
  print("Compared file time and attributes of file '%s' and '%s'", GVArgs(path1).add(path2));
  stepDone("compareFileTimeAndAttributes", path1);
}

// Throws on failure, whether called as a step or by AutoFileDeleter, which swallows it. Removals
// do not reach the step hook.
void VornSelfTest::removeTestFile(const GString& path)
{
  VORN_SELFTEST_CHECK(GFile::RemoveFile(path, false) == NO_ERROR);
  print("Removed file '%s'", GVArgs(path));
}

void VornSelfTest::removeTestDirectory(const GString& path)
{
  const APIRET rc = GFile::RemoveDirectory(path, false);
  // Printed before the check, whose "Assert error!" would not tell the reason.
  if (rc != NO_ERROR)
    print("Error removing directory '%s': %s", GVArgs(path).add(GSystem::GetApiRetString(rc)));
  VORN_SELFTEST_CHECK(rc == NO_ERROR);
  print("Removed directory '%s'", GVArgs(path));
}

// 5. Tests 7 to 9: name case, attributes, times -------------------------------

// Each rename goes from the name the file has now; the check reads the
// directory for the new name, and where names differ by case the old one
// must be gone.
void VornSelfTest::testChangeFilenameCase(const GString& file1)
{
  GFile file(file1);
  const GString name = file.getFileName();
  GString upper = name;
  upper.toUpperCase();
  GString capital = name;
  capital.toLowerCase();
  // An empty name has no first character to change.
  if (capital.length() > 0)
    capital.setCharAt(0, GCharacter::ToUpperCase(capital[0]));
  GString lower = name;
  lower.toLowerCase();

  const bool caseSensitive = GFile::IsCaseSensitiveFileSystem(file1);
  GString current = file1;
  // For "file1.txt" the names are "FILE1.TXT", "File1.txt" and "file1.txt". The lower-case one
  // comes last because it is the name the file began with: later tests and the deleter still use
  // file1, which on a case-sensitive file system would not exist under another spelling.
  for (const GString& newName : {upper, capital, lower}) {
    file.setFileName(newName);
    const GString target = file.getFullPath();
    (void)GFile::MoveFile(current, target);
    GFileItem item(target);
    VORN_SELFTEST_CHECK(item.getFileName() == newName);
    // Where case does not count, the old spelling still finds the renamed file, so its absence can
    // be asked for only here. Equal names are left out because nothing was renamed.
    if (caseSensitive && current != target)
      VORN_SELFTEST_CHECK(!GFile::Exist(current));
    current = target;
  }
}

void VornSelfTest::testChangeFileAttributes(const GString& file1)
{
  GFileItem item(file1);
  // Sets the read-only flag and clears it again. Ending with false matters: the file's times are
  // changed next and the file is removed at the end.
  for (bool readOnly : {false, true, false}) {
    item.setArchive(false);
    item.setHidden(false);
    item.setSystem(false);
    item.setReadOnly(readOnly);
    (void)item.setPathInfo(file1);
    int rc = 0;
    const int attr = GFile::GetFileAttributes(file1, &rc);
    VORN_SELFTEST_CHECK(rc == 0);
    VORN_SELFTEST_CHECK((attr & FILE_ARCHIVED) == 0);
    VORN_SELFTEST_CHECK((attr & FILE_HIDDEN) == 0);
    VORN_SELFTEST_CHECK((attr & FILE_SYSTEM) == 0);
    VORN_SELFTEST_CHECK(((attr & FILE_READONLY) != 0) == readOnly);
  }
}

// The creation time cannot be set here: the times that can, the last
// write and the last access, are set and read back.
void VornSelfTest::testChangeFileTime(const GString& file1)
{
  const GTimeStamp stamp(GDate(1980, 6, 1), GTime(18, 30, 0, 0));
  GFileItem item(file1);
  item.timeWrite = stamp;
  item.timeAccess = stamp;
  (void)item.setPathInfo(file1);
  // A new item, so that the times compared come from the file and not from the values just set in
  // memory.
  GFileItem reread(file1);
  // The value labelled file2 is the time stamp asked for; there is no second file in this test.
  print("Time stamp file1=%s, file2=%s", GVArgs(reread.timeWrite.toString()).add(stamp.toString()));
  VORN_SELFTEST_CHECK(reread.timeWrite == stamp);
  VORN_SELFTEST_CHECK(reread.timeAccess == stamp);
}
