// The process launcher: statuses, children on pipes, their input, breaks, and
// concurrent launches.

#include "quor/util/GProcessLauncher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>

#include "quor/TestProgram.h"
#include "quor/io/GFileOutputStream.h"
#include "quor/io/GPipeInputStream.h"
#include "quor/sys/GSystem.h"
#include "support/TempDir.h"

namespace {

// Converts a native path for the launcher. EXPECT is used because ASSERT needs a function that
// returns void.
GString Os2Path(const char* native)
{
  char buf[1024];
  EXPECT_EQ(NO_ERROR, LxFromNativePath(native, buf, sizeof buf));
  return GString(buf);
}

// Drains the child's output while it runs and feeds it queued input, as the
// application's launcher does, and records the hooks.
class RecordingLauncher : public GProcessLauncher
{
public:
  std::string out;
  std::string err;
  std::string validatedPath;
  int launched = 0;
  int finished = 0;
  int exitCode = -1;
  bool normalExit = false;
  // Set on the launcher's thread while the test's thread is running, hence atomic.
  std::atomic<bool> sawWaiting{false};

  RecordingLauncher(const GString& prg, const GString& params, bool forceNewSession = false,
                    const GString& dir = GString::Empty)
      : GProcessLauncher(dir, prg, params, forceNewSession, true, false, false)
  {}

  bool pipes() const { return runsWithPipes; }
  APIRET sysError() const { return systemError; }

  virtual void programPathHasBeenValidated(const GString& prg, const GString&) override
  {
    validatedPath = prg.cstring();
  }
  // A launch as a child adds 1 and any other adds 100, so a test that expects 1 catches both a
  // repeated call and a wrong flag.
  virtual void processHasBeenLaunched(bool asChild) override { launched += asChild ? 1 : 100; }
  virtual void processHasFinished(bool, int code, bool normal) override
  {
    finished++;
    exitCode = code;
    normalExit = normal;
  }

  // Takes only bytes the pipe already reports, so a quiet stream does not hold up the other one.
  // With 600 bytes waiting, full reads take 256, 256 and 88. The result tells the caller whether
  // this round made progress.
  static bool drain(GPipeInputStream* pipe, std::string* into)
  {
    bool any = false;
    char buf[256];
    for (int n; (n = pipe->getBytesAvailable()) > 0;) {
      int got = pipe->read(buf, n < 256 ? n : 256);
      if (got <= 0)
        break;
      into->append(buf, static_cast<size_t>(got));
      any = true;
    }
    return any;
  }

  virtual void waitForTheChildProcessToFinish() override
  {
    bool readSomething = true;
    for (;;) {
      // The state is sampled before the pipes are looked at. If the child ends after the sample,
      // the loop goes round once more and picks up its last output; sampled afterwards, text
      // written just before the exit could be lost.
      bool running = isChildProgRunning();
      // The loop ends only after an idle round, with the child gone and both pipes empty.
      if (!readSomething && !running && stdoutReader->getBytesAvailable() == 0 &&
          stderrReader->getBytesAvailable() == 0)
        break;
      if (!readSomething)
        GThread::Sleep(20);
      readSomething = drain(stdoutReader, &out);
      // The call to drain stands left of the ||, so stderr is emptied even when stdout has just
      // given something. The other way round it would be skipped, and a child that fills the
      // stderr pipe could stall.
      readSomething = drain(stderrReader, &err) || readSomething;
      // Input is offered only in a round without output, so the child's text so far has been
      // collected before it is fed.
      if (running && !readSomething && isChildProgWaitingForInput()) {
        sawWaiting = true;
        // The wait is limited to 100 ms, so the loop returns to the pipes and notices the child's
        // end even when nobody queues text.
        if (waitForStdInText(100)) {
          GString text = takeStdInText();
          stdinWriter->write(text.cstring(), 1, text.length());
          stdinWriter->flush();
          // Feeding counts as progress: the next round does not sleep and cannot end the loop.
          readSomething = true;
        }
      }
    }
    GProcessLauncher::waitForTheChildProcessToFinish();
  }

  // Waits for the thread to exit, so the recorded fields have settled and can be read without a
  // lock.
  void runToEnd()
  {
    start();
    waitUntilTheThreadHasExited();
  }
};

// Gives each test a program object of its own, whose environment names the command processor and
// carries the search path of the test run in OS/2 form.
class GProcessLauncherTest : public ProgramTest
{
protected:
  std::unique_ptr<TestProgram> program;
  GString comspec;

  void SetUp() override
  {
    ProgramTest::SetUp();
    program = std::make_unique<TestProgram>();
    comspec = Os2Path(TARVO_OS2CMD);
    program->setEnvironmentVar(GString("COMSPEC=") + comspec);
    // The program's PATH, in OS/2 form, from the one the tests run with.
    GString path("PATH=");
    std::string native = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "/usr/bin:/bin";
    // Walks the colon-separated pieces. For the last one find gives npos, which min cuts to the
    // size. "/usr/bin:/bin" has 13 characters, giving the pieces 0 to 8 and 9 to 13; then start
    // becomes 14 and the loop ends.
    for (size_t start = 0; start <= native.size();) {
      size_t end = std::min(native.find(':', start), native.size());
      // Empty pieces, as between two colons in a row, are left out.
      if (end > start)
        path += Os2Path(native.substr(start, end - start).c_str()) + ";";
      start = end + 1;
    }
    program->setEnvironmentVar(path);
  }
  void TearDown() override
  {
    // The program goes before the base fixture is torn down, the reverse of SetUp.
    program.reset();
    ProgramTest::TearDown();
  }
};

TEST_F(GProcessLauncherTest, CommandProcessorRunsShellTextAndReportsBothStreamsAndExitCode)
{
  // Status 3 differs from both a plain success and the initial -1, so it can only have come
  // through the hook.
  RecordingLauncher l(program->getEnvironmentVar("COMSPEC", "CMD.EXE"), "/C sh -c 'echo out; echo err >&2; exit 3'");
  l.runToEnd();
  EXPECT_EQ(GProcessLauncher::ERR_NONE, l.getErrorCode());
  EXPECT_TRUE(l.pipes());
  EXPECT_EQ("out\n", l.out);
  EXPECT_EQ("err\n", l.err);
  EXPECT_EQ(1, l.launched);
  EXPECT_EQ(1, l.finished);
  EXPECT_EQ(3, l.exitCode);
  EXPECT_TRUE(l.normalExit);
  // The process id is back to 0 once the child has ended.
  EXPECT_EQ(0u, l.getChildPid());
}

TEST_F(GProcessLauncherTest, ChildReadingItsInputIsSeenWaitingAndGetsQueuedText)
{
  RecordingLauncher l(comspec, "/C read line; echo \"got $line\"");
  l.start();
  bool waiting = false;
  // Polls for about 5 seconds at most, 500 times 10 ms, so a child that is never seen waiting
  // fails the test instead of hanging here.
  for (int i = 0; i < 500 && !waiting; ++i) {
    waiting = l.isChildProgWaitingForInput();
    if (!waiting)
      GThread::Sleep(10);
  }
  EXPECT_TRUE(waiting);
  // An empty text queued first must not disturb the line that follows it.
  l.queueStdInText(GString::Empty);
  l.queueStdInText("hello $HOME;\n");
  l.waitUntilTheThreadHasExited();
  EXPECT_TRUE(l.sawWaiting);
  // The dollar sign and the semicolon come back unchanged because the line reaches the shell as
  // data, not as command text.
  EXPECT_EQ("got hello $HOME;\n", l.out);
  EXPECT_EQ(0, l.exitCode);
}

TEST_F(GProcessLauncherTest, BreakInterruptsARunningSleep)
{
  RecordingLauncher l("sleep", "100");
  // Without a running child there is nothing to break, so the call returns false, here before the
  // start and again at the end of the test.
  EXPECT_FALSE(l.breakChildProg(0, false));
  l.start();
  for (int i = 0; i < 500 && !l.isChildProgRunning(); ++i)
    GThread::Sleep(10);
  ASSERT_TRUE(l.isChildProgRunning());
  const unsigned long long start = GSystem::CurrentTimeMillis();
  EXPECT_TRUE(l.breakChildProg(0, false));
  l.waitUntilTheThreadHasExited();
  // Five seconds is far below the 100 that sleep was asked for, so the break must have ended it.
  EXPECT_LT(GSystem::CurrentTimeMillis() - start, 5000u);
  EXPECT_EQ(1, l.finished);
  EXPECT_FALSE(l.normalExit);
  EXPECT_FALSE(l.isChildProgRunning());
  EXPECT_FALSE(l.breakChildProg(2, true));
}

TEST_F(GProcessLauncherTest, ConcurrentLaunchesNeverMixTheirStandardHandles)
{
  // Each child writes 300 lines to each stream, with a letter of its own: upper case on stdout,
  // lower case on stderr. A handle that went to the wrong child shows up as a foreign letter or a
  // missing line.
  const char* loop = "/C i=0; while [ $i -lt 300 ]; do echo %c; echo %c >&2; i=$((i+1)); done";
  char textA[128];
  char textB[128];
  std::snprintf(textA, sizeof textA, loop, 'A', 'a');
  std::snprintf(textB, sizeof textB, loop, 'B', 'b');
  RecordingLauncher a(comspec, textA);
  RecordingLauncher b(comspec, textB);
  a.start();
  // The second launch follows without waiting, so that both overlap.
  b.start();
  a.waitUntilTheThreadHasExited();
  b.waitUntilTheThreadHasExited();
  std::string expectA, expectAErr, expectB, expectBErr;
  for (int i = 0; i < 300; ++i) {
    expectA += "A\n";
    expectAErr += "a\n";
    expectB += "B\n";
    expectBErr += "b\n";
  }
  EXPECT_EQ(expectA, a.out);
  EXPECT_EQ(expectAErr, a.err);
  EXPECT_EQ(expectB, b.out);
  EXPECT_EQ(expectBErr, b.err);
}

TEST_F(GProcessLauncherTest, FileNameWithQuoteDollarAndSemicolonIsOneArgument)
{
  const GString name = "it's \"a\"; $HOME `id` & x.txt";
  // The brackets mark where the argument begins and ends. printf repeats its format for further
  // arguments, so a name split in two would print a second pair of brackets.
  RecordingLauncher l("printf", GString("[%s] ") + GProcessLauncher::QuoteParameter(name));
  l.runToEnd();
  EXPECT_EQ(GProcessLauncher::ERR_NONE, l.getErrorCode());
  EXPECT_EQ(std::string("[") + name.cstring() + "]", l.out);
}

TEST_F(GProcessLauncherTest, QuotedParametersArriveExactly)
{
  // The format, itself a parameter, starts with a line end, and the last
  // argument ends with one: both ends of the parameter text.
  const char* format = "\n[%s]";
  const char* args[] = {"\nlead", "\r\nboth\r\n", "\r", "\n",     "",     " ",
                        "\t",     "a b",          "\"", "back\\", "\\\"", "trail\r\n"};
  GString params = GProcessLauncher::QuoteParameter(format);
  std::string expected;
  // printf applies the format once per argument, so the expected text grows by one bracketed piece
  // for each. The %s does not interpret backslashes, so what is printed is exactly what arrived.
  for (const char* a : args) {
    params += GString(" ") + GProcessLauncher::QuoteParameter(a);
    expected += std::string("\n[") + a + "]";
  }
  RecordingLauncher l("printf", params);
  l.runToEnd();
  EXPECT_EQ(GProcessLauncher::ERR_NONE, l.getErrorCode());
  EXPECT_EQ(expected, l.out);
}

TEST_F(GProcessLauncherTest, ProgramFoundAlongPathIsValidatedWithItsFullPath)
{
  RecordingLauncher l("true", "");
  l.runToEnd();
  EXPECT_EQ(GProcessLauncher::ERR_NONE, l.getErrorCode());
  // The hook gets the same full path that getProgramName gives afterwards, although only "true"
  // was asked for.
  EXPECT_EQ(l.getProgramName().cstring(), l.validatedPath);
  EXPECT_TRUE(l.getProgramName().endsWith("\\true")) << l.getProgramName().cstring();
  EXPECT_EQ(1, l.finished);
}

TEST_F(GProcessLauncherTest, RefusedLaunchesGiveTheirStatusAndCallNoHook)
{
  support::TempDir scratch("launcher");
  const GString plain = Os2Path((scratch / "tarvo-launcher-test.txt").c_str());
  // Each row is a launch that must be refused. The third names a program that can be found, so the
  // missing directory alone decides its status.
  struct Case {
    const char* prg;
    const char* dir;
    unsigned char status;
  } cases[] = {
      {"readme.txt", "", GProcessLauncher::ERR_NOT_A_PROGRAM},
      {"no-such-program-anywhere", "", GProcessLauncher::ERR_NOT_FOUND},
      {"true", "C:\\no\\such\\directory", GProcessLauncher::ERR_WORKING_DIR},
      // Found, but without the execute permission.
      {plain.cstring(), "", GProcessLauncher::ERR_NOT_A_PROGRAM},
  };
  HFILE h = 0;
  ULONG action = 0;
  ASSERT_EQ(NO_ERROR, DosOpen(plain.cstring(), &h, &action, 0, FILE_NORMAL,
                              OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_REPLACE_IF_EXISTS,
                              OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYNONE, nullptr));
  ASSERT_EQ(NO_ERROR, DosClose(h));
  for (const Case& c : cases) {
    RecordingLauncher l(c.prg, "a b", false, c.dir);
    l.runToEnd();
    EXPECT_EQ(c.status, l.getErrorCode()) << c.prg;
    // Both counters only grow, so a sum of 0 means that neither hook was called.
    EXPECT_EQ(0, l.launched + l.finished) << c.prg;
    // With no file found there is no full path, and the name stays as it was given.
    if (c.status == GProcessLauncher::ERR_NOT_FOUND) {
      EXPECT_STREQ(c.prg, l.getProgramName().cstring());
    }
  }
  EXPECT_EQ(NO_ERROR, DosDelete(plain.cstring()));
}

TEST_F(GProcessLauncherTest, SessionWithoutDisplayIsAFailedStart)
{
  const char* display = std::getenv("DISPLAY");
  // The value is copied before unsetenv, since the pointer from getenv need not stay valid after
  // the environment changes.
  std::string saved = display != nullptr ? display : "";
  unsetenv("DISPLAY");
  RecordingLauncher l("true", "", true);
  l.runToEnd();
  if (!saved.empty())
    setenv("DISPLAY", saved.c_str(), 1);
  // A launch forced into a session of its own does not use pipes.
  EXPECT_FALSE(l.pipes());
  EXPECT_EQ(GProcessLauncher::ERR_START_FAILED, l.getErrorCode());
  EXPECT_EQ(static_cast<APIRET>(ERROR_SMG_SESSION_NOT_FOUND), l.sysError());
  EXPECT_EQ(0, l.launched);
}

TEST_F(GProcessLauncherTest, WaitingForInputWaitsForTextOrTheTimeout)
{
  // This launcher is never started; only its input queue is used.
  RecordingLauncher l("true", "");
  unsigned long long start = GSystem::CurrentTimeMillis();
  EXPECT_FALSE(l.waitForStdInText(150));
  // The limit of 140 for a wait of 150 ms leaves some room for the clock's resolution.
  EXPECT_GE(GSystem::CurrentTimeMillis() - start, 140u);
  // Queues text from a second thread while the test's thread is already waiting for it.
  struct Feed : GRunnable {
    GProcessLauncher& l;
    explicit Feed(GProcessLauncher& l) : l(l) {}
    void run() override
    {
      GThread::Sleep(50);
      l.queueStdInText("x");
    }
  } feed(l);
  GThread thread("Feeder", 32768, &feed);
  start = GSystem::CurrentTimeMillis();
  thread.start();
  EXPECT_TRUE(l.waitForStdInText(5000));
  // The text comes after about 50 ms, so a result well under the 5000 ms timeout shows that
  // queueing wakes the waiter.
  EXPECT_LT(GSystem::CurrentTimeMillis() - start, 2000u);
  thread.waitUntilTheThreadHasExited();
  EXPECT_EQ(GString("x"), l.takeStdInText());
  // Taking the text empties the queue.
  EXPECT_EQ(GString::Empty, l.takeStdInText());
}

// The base watch, as the command line uses it: a detach ends the watch at
// once, reports no end, and leaves the child running.
TEST_F(GProcessLauncherTest, DetachEndsTheWatchAndLeavesTheChildRunning)
{
  // Overrides only the finish hook, so the launcher's own waiting code runs here, not the draining
  // loop of RecordingLauncher.
  struct Watched : GProcessLauncher {
    std::atomic<int> finished{0};
    Watched() : GProcessLauncher(GString::Empty, "sleep", "30", false, true, false, false) {}
    void processHasFinished(bool, int, bool) override { ++finished; }
  } l;
  l.start();
  for (int i = 0; i < 500 && !l.isChildProgRunning(); ++i)
    GThread::Sleep(10);
  ASSERT_TRUE(l.isChildProgRunning());
  const ULONG pid = l.getChildPid();
  const unsigned long long start = GSystem::CurrentTimeMillis();
  l.setDetached();
  l.waitUntilTheThreadHasExited();
  // The sleep lasts 30 seconds, so a return within 5 cannot come from the child's end.
  EXPECT_LT(GSystem::CurrentTimeMillis() - start, 5000u);
  EXPECT_EQ(0, l.finished.load());
  RESULTCODES codes{};
  PID ended = 0;
  // Asks without waiting. The answer "not complete" shows that the child still runs and that
  // nobody has collected its end.
  EXPECT_EQ(static_cast<APIRET>(ERROR_CHILD_NOT_COMPLETE),
            DosWaitChild(DCWA_PROCESS, DCWW_NOWAIT, &codes, &ended, pid));
  // The test ends the child itself and then waits for it, so no process is left behind.
  EXPECT_EQ(static_cast<APIRET>(NO_ERROR), DosKillProcess(DKP_PROCESS, pid));
  EXPECT_EQ(static_cast<APIRET>(NO_ERROR), DosWaitChild(DCWA_PROCESS, DCWW_WAIT, &codes, &ended, pid));
}

}  // namespace
