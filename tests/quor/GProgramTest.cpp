/*
 * These tests build small TestProgram objects and check GProgram around them: the singleton rule,
 * paths, options, settings, resource scripts, the run, dialogs and the message loop. A program
 * reads its command line while it is being built, so a TestCommandLine has to exist before it. Its
 * three flags choose whether the settings, the main resource script and the locale script are
 * loaded. As only one program may exist at a time, each must go out of scope before the next is
 * built. Fixtures supply a recording dialog toolkit and a message queue where a test needs them.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "quor/TestLogFile.h"
#include "quor/TestProgram.h"
#include "quor/exceptions/GExecuteDialogException.h"
#include "quor/exceptions/GIOException.h"
#include "quor/exceptions/GIllegalStateException.h"
#include "quor/exceptions/GNoSuchResourceException.h"
#include "quor/sys/GSystem.h"
#include "quor/resource/GDialogResource.h"
#include "quor/resource/GResourceTable.h"
#include "quor/resource/GTextResource.h"
#include "quor/resource/RcTestSupport.h"
#include "quor/sys/QuorSys_OS2.h"
#include "quor/util/GSectionBag.h"
#include "quor/vfs/GFile.h"

namespace {

// Makes an expected exception comparable as text. The fixed answer for a body that throws nothing
// cannot be mistaken for a real message. Exceptions that are not a GException pass through.
std::string MessageOf(const std::function<void()>& body)
{
  try {
    body();
  } catch (GException& e) {
    return e.getMessage().cstring();
  }
  return "(nothing thrown)";
}

}  // namespace

// ---- The singleton ---------------------------------------------------------

TEST_F(ProgramTest, SecondProgramThrowsAndFirstStaysTheSingleton)
{
  TestProgram first;
  try {
    // The constructor has to throw, and its failure must not take the registration of the first
    // program with it.
    TestProgram second;
    FAIL() << "a second program object was built";
  } catch (GIllegalStateException& e) {
    EXPECT_STREQ(e.getMessage().cstring(), "GProgram is a singleton that can be instantiated only once!");
  }
  EXPECT_EQ(&GProgram::GetProgram(), &first);
  EXPECT_TRUE(first.isMainThread());
}

TEST_F(ProgramTest, ProgramCanBeBuiltAgainAfterTheFirstIsGone)
{
  {
    // Destroyed at the end of the block, which frees the place of the singleton.
    TestProgram first;
  }
  EXPECT_EQ(MessageOf([] { GProgram::GetProgram(); }), "GProgram not instantiated!");
  TestProgram again;
  EXPECT_EQ(&GProgram::GetProgram(), &again);
}

TEST_F(ProgramTest, FailedConstructionLeavesNoProgramBehind)
{
  // Only the name of a file in it is used. The script is never written, so the constructor fails
  // while loading it.
  RcScriptDir dir;
  TestCommandLine line(GString("-rcFile %s", GVArgs(dir.path("missing.rc"))));
  EXPECT_THROW(TestProgram(false, true, false), GException);
  EXPECT_EQ(MessageOf([] { GProgram::GetProgram(); }), "GProgram not instantiated!");
  // The command line still names the missing script, but without flags this program does not read
  // it.
  TestProgram next;
  EXPECT_EQ(&GProgram::GetProgram(), &next);
}

// ---- Paths and the environment -------------------------------------------------

TEST_F(ProgramTest, ModulePathsDescribeTheExecutable)
{
  TestProgram program;
  const GString& path = program.getProgramPath();
  EXPECT_TRUE(GFile::ContainsDrive(path)) << path.cstring();
  // The directory ends with a backslash, so plain joining gives the full path back.
  EXPECT_EQ(program.getProgramDirectory() + program.getProgramFileName(), path);
  EXPECT_TRUE(program.getProgramDirectory().endsWith('\\'));
  // The name of the test executable without its extension. The default settings file further down,
  // quor_tests.ini, is named after it.
  EXPECT_STREQ(program.getBaseName().cstring(), "quor_tests");
  EXPECT_EQ(program.toString(), path);
  EXPECT_NE(program.getProcessID(), 0u);
}

TEST_F(ProgramTest, EnvironmentCopyChangesWithoutTouchingTheProcess)
{
  TestProgram program;
  // Set in mixed case and read in capitals: the case of a variable's name does not matter. An
  // empty value removes the variable, so the default comes back.
  program.setEnvironmentVar("Tarvo_Program_Test=one");
  EXPECT_STREQ(program.getEnvironmentVar("TARVO_PROGRAM_TEST", "none").cstring(), "one");
  program.setEnvironmentVar("Tarvo_Program_Test=");
  EXPECT_STREQ(program.getEnvironmentVar("Tarvo_Program_Test", "none").cstring(), "none");

  // Defined again on purpose. Otherwise the check on the process would pass merely because the
  // variable had been removed.
  program.setEnvironmentVar("Tarvo_Program_Test=two");
  GEnvironment process;
  EXPECT_FALSE(process.isEnvironmentVarDefined("Tarvo_Program_Test"));
}

// ---- Options -------------------------------------------------------------------

TEST_F(ProgramTest, OptionTakesSwitchThenVariableThenDefault)
{
  TestProgram program;
  // The switch counts before the variable, and the variable before the default. Both names are
  // matched without regard to case, as "-OPTION" and "tarvo_option_test" show.
  GProgram::Parameter option(program, "Tarvo_Option_Test", "-option", "default");
  GCmdLineParameters none(GString::Empty);
  GCmdLineParameters given(GString("-OPTION fromSwitch"));

  EXPECT_STREQ(option.getValue(&none).cstring(), "default");
  program.setEnvironmentVar("tarvo_option_test=fromVariable");
  EXPECT_STREQ(option.getValue(&none).cstring(), "fromVariable");
  // Without a command line the search goes on to the variable.
  EXPECT_STREQ(option.getValue(nullptr).cstring(), "fromVariable");
  EXPECT_STREQ(option.getValue(&given).cstring(), "fromSwitch");

  // An empty name turns its source off: this option ignores the switch in given, and noVariable
  // below ignores the variable although it is still set.
  GProgram::Parameter noSwitch(program, "Tarvo_Option_Test", GString::Empty, "default");
  EXPECT_STREQ(noSwitch.getValue(&given).cstring(), "fromVariable");
  GProgram::Parameter noVariable(program, GString::Empty, "-option", "default");
  EXPECT_STREQ(noVariable.getValue(&none).cstring(), "default");
}

TEST_F(ProgramTest, LogFilterFollowsTheFirstLevelNameTheValueBeginsWith)
{
  // The value only has to begin with a level name, so "debugging" gives DEBUG and "TESTS" gives
  // TEST. An unknown name, a missing value, or another switch in the value's place leaves PROD.
  const struct {
    const char* commandLine;
    int level;
  } cases[] = {
      {"-logFilter debugging", GLog::DEBUG},     {"-LOGFILTER off", GLog::LOGGING_OFF},
      {"-logFilter TESTS", GLog::TEST},          {"-logFilter MAXIMUM", GLog::LOGGING_MAX},
      {"-logFilter verbose", GLog::PROD},        {"-logFilter", GLog::PROD},
      {"-logFilter -iniFile x.ini", GLog::PROD}, {"", GLog::PROD},
  };
  for (const auto& c : cases) {
    // Starts from a level other than the expected one, so a case cannot pass on what was set
    // before.
    GLog::SetFilterLevel(GLog::DEBUG == c.level ? GLog::PROD : GLog::DEBUG);
    {
      TestCommandLine line(c.commandLine);
      TestProgram program;
      EXPECT_EQ(GLog::GetFilterLevel(), c.level) << c.commandLine;
    }
    // The level outlives the program, so it is put back for the tests that follow.
    GLog::SetFilterLevel(GLog::PROD);
  }
}

TEST_F(ProgramTest, RelativeSettingsNameIsTakenFromTheCurrentDirectory)
{
  GString cwd = GFile::GetCurrentDir(0);
  // With the slash in place, a relative name can simply be appended to form the expected path.
  GFile::AppendSlash(cwd);
  GString drive = GFile::GetDrive(cwd);
  // Relative names are put behind the current directory, and "sub\..\.\" is folded away. A forward
  // slash stays as written, and a name that starts at a root or a drive is not changed.
  const struct {
    const char* commandLine;
    GString path;
  } cases[] = {
      {"-iniFile settings.ini", cwd + "settings.ini"},     {"-iniFile sub\\..\\.\\other.ini", cwd + "other.ini"},
      {"-iniFile sub/deeper.ini", cwd + "sub/deeper.ini"}, {"-iniFile \\rooted.ini", "\\rooted.ini"},
      {"-iniFile Q:\\abs\\set.ini", "Q:\\abs\\set.ini"},
  };
  for (const auto& c : cases) {
    TestCommandLine line(c.commandLine);
    // Only the settings are loaded here, as the first flag says.
    TestProgram program(true, false, false);
    EXPECT_STREQ(program.getIniProperties().getPath().cstring(), c.path.cstring()) << c.commandLine;
    EXPECT_EQ(program.getIniProperties().getSectionCount(), 0);
  }
}

TEST_F(ProgramTest, SettingsSwitchWithoutValueFallsBackToTheDefault)
{
  // A switch that follows directly is not taken as the file name, so both lines fall back to the
  // default in the user's data directory.
  for (const char* commandLine : {"-iniFile", "-iniFile -rcFile x.rc"}) {
    TestCommandLine line(commandLine);
    TestProgram program(true, false, false);
    GString dir = GSystem::GetUserApplicationDataDirectory();
    EXPECT_STREQ(program.getIniProperties().getPath().cstring(), (dir + "quor_tests.ini").cstring()) << commandLine;
  }
}

TEST_F(ProgramTest, WithoutFlagsTheProgramHasEmptySettingsAndResources)
{
  TestProgram program;
  EXPECT_TRUE(program.getIniProperties().getPath().isEmpty());
  EXPECT_EQ(program.getResourceTable().getTextResources().getCount(), 0);
  EXPECT_TRUE(program.getRcFilePath().isEmpty());
  EXPECT_TRUE(program.getLocaleRcFilePath().isEmpty());
}

// ---- Resource scripts ------------------------------------------------------------

TEST_F(ProgramTest, LocaleTextsReplaceTheMainTextsTheyShare)
{
  RcScriptDir dir;
  // A stands in both scripts, B only in the main one and C only in the locale one. A takes the
  // locale's text, B keeps its own and C is dropped, which leaves two texts.
  GString mainScript = dir.write("main.rc", "A = text(\"main A\")\nB = text(\"main B\")\n");
  GString localeScript = dir.write("locale.rc", "A = text(\"locale A\")\nC = text(\"locale C\")\n");
  // The notes about B and C are checked below, so the filter must already let them through while
  // the scripts are loaded.
  TestCommandLine line(GString("-rcFile %s -rcFileLocale %s -logFilter test", GVArgs(mainScript).add(localeScript)));
  TestProgram program(false, true, true);
  // The scripts have been loaded by now, so the filter can go back.
  GLog::SetFilterLevel(GLog::PROD);

  GResourceTable& table = program.getResourceTable();
  ASSERT_NE(table.getTextResource("A"), nullptr);
  EXPECT_STREQ(table.getTextResource("A")->getText().cstring(), "locale A");
  EXPECT_STREQ(table.getTextResource("B")->getText().cstring(), "main B");
  EXPECT_EQ(table.getTextResource("C"), nullptr);
  EXPECT_EQ(table.getTextResources().getCount(), 2);
  EXPECT_EQ(program.getRcFilePath(), mainScript);
  EXPECT_EQ(program.getLocaleRcFilePath(), localeScript);

  // The counts cover the whole log, so they are made only when ownLog is set.
  if (ownLog) {
    std::string log = TestLogFile::Text();
    EXPECT_EQ(TestLogFile::Count(log, "Text 'B' not overridden."), 1);
    EXPECT_EQ(TestLogFile::Count(log, "Text 'A' not overridden."), 0);
    EXPECT_EQ(TestLogFile::Count(log, "Locale specific text 'C' is not part of the standard text resources."), 1);
  }
}

TEST_F(ProgramTest, MissingResourceScriptNamesItsPath)
{
  RcScriptDir dir;
  // Forms a path without creating the file.
  GString missing = dir.path("nowhere.rc");
  TestCommandLine line(GString("-rcFile %s", GVArgs(missing)));
  std::string message = MessageOf([] { TestProgram program(false, true, false); });
  EXPECT_NE(message.find("nowhere.rc"), std::string::npos) << message;
}

// ---- The run -----------------------------------------------------------------------

TEST_F(ProgramTest, RunCallsMainStartThenWritesTheSettings)
{
  // The run calls body and counts its settings writes in profileWrites, which lets the tests below
  // observe the order of both.
  TestProgram program;
  int calls = 0;
  program.body = [&] {
    calls++;
    // Checked inside the body: the settings are written after the main part has returned, not
    // before it.
    EXPECT_EQ(program.profileWrites, 0);
    return 42;
  };
  // The program object is always running, so the run's result reads 0.
  EXPECT_EQ(program.runTheProgram(), 0);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(program.profileWrites, 1);
  EXPECT_TRUE(program.isRunning());
}

TEST_F(ProgramTest, ExceptionFromMainStartPassesThroughWithoutWritingSettings)
{
  TestProgram program;
  // The result type is spelled out because the body only throws and gives the compiler none to
  // deduce.
  program.body = []() -> int { gthrow_(GIOException("from mainStart")); };
  EXPECT_EQ(MessageOf([&] { program.runTheProgram(); }), "from mainStart");
  // A run that fails does not save settings, and the exception reaches the caller with its own
  // message.
  EXPECT_EQ(program.profileWrites, 0);
  // The run is over; another one may start.
  program.body = [] { return 0; };
  program.runTheProgram();
  EXPECT_EQ(program.profileWrites, 1);
}

TEST_F(ProgramTest, NestedRunReturnsAtOnce)
{
  TestProgram program;
  int calls = 0;
  program.body = [&] {
    // Only the first call starts a nested run. If that run did call the body again, calls would
    // reach 2 and the test would fail instead of recursing without end.
    if (++calls == 1)
      program.run();
    return 0;
  };
  program.runTheProgram();
  EXPECT_EQ(calls, 1);
}

TEST_F(ProgramTest, TrapInMainStartBecomesAnExceptionAfterItsReport)
{
  TestProgram program;
  program.body = [] {
    // The trap does not end the process. It comes out of runTheProgram as an exception with a
    // fixed message, and as after other failures no settings are written.
    std::raise(SIGSEGV);
    return 0;
  };
  EXPECT_EQ(MessageOf([&] { program.runTheProgram(); }), "System trap in application main thread.");
  EXPECT_EQ(program.profileWrites, 0);
  if (ownLog) {
    std::string log = TestLogFile::Text();
    // Searched from the end, so that the entry of this run is found. The second search runs
    // backwards from there, which proves that the crash report was written earlier.
    size_t thrown = log.rfind("System trap in application main thread.");
    ASSERT_NE(thrown, std::string::npos);
    EXPECT_NE(log.rfind("Exception information as follows:", thrown), std::string::npos);
  }
  // The program runs normally afterwards.
  program.body = [] { return 0; };
  EXPECT_EQ(program.runTheProgram(), 0);
}

TEST_F(ProgramTest, SettingsThatCannotBeWrittenDoNotEndTheRun)
{
  RcScriptDir dir;
  // The directory is never made, so the file cannot be created.
  GString unwritable = dir.path("no-such-dir") + "\\settings.ini";
  TestCommandLine line(GString("-iniFile %s", GVArgs(unwritable)));
  TestProgram program(true, false, false);
  // Gives the settings a change to save. The failed write must leave them marked as changed, as
  // the last check shows.
  program.getIniProperties().putString("Section", "Key", "Value");
  program.body = [] { return 0; };
  EXPECT_NO_THROW(program.runTheProgram());
  EXPECT_TRUE(program.getIniProperties().isDirty());
}

// ---- Dialogs ---------------------------------------------------------------------------

namespace {

// Stands in for the real dialogs: it records each call as one line of text and answers at once, so
// the tests need no windows.
class FakeToolkit : public GProgram::DialogToolkit
{
public:
  std::vector<std::string> calls;
  // Can be replaced by a test, for example to let a dialog fail while it is executing.
  std::function<GString()> execute = [] { return GString("OK"); };

  virtual GDialogFrame* newDialogFrame(GDialogMessageHandler*, const GDialogResource& resource) override
  {
    calls.push_back("new " + std::string(resource.getIDString().cstring()));
    // No frame is built. The tests look only at the recorded call and do not use the result.
    return nullptr;
  }
  virtual GString executeDialogFrame(GWindow*, GDialogMessageHandler*, const GDialogResource& resource) override
  {
    calls.push_back("execute " + std::string(resource.getIDString().cstring()));
    return execute();
  }
  virtual int showMessageBox(int type, const GString& message, const GString& title, const GString& flags,
                             bool monospace, const GString& u1, const GString& u2, const GString& u3) override
  {
    // The fields go in the order in which the toolkit receives them, so two swapped arguments show
    // in the text.
    calls.push_back(std::string(
        GString(
            "box %d|%s|%s|%s|%s|%s|%s|%s",
            GVArgs(type).add(message).add(title).add(flags).add(GString::ValueOf(monospace)).add(u1).add(u2).add(u3))
            .cstring()));
    return GProgram::MB_ANSWER_YES;
  }
};

class DialogTest : public ProgramTest
{
protected:
  FakeToolkit toolkit;
  RcScriptDir dir;

  void SetUp() override
  {
    ProgramTest::SetUp();
    // Installed before a test builds its program. The calls still arrive here, so building a
    // program does not replace a toolkit that is already set.
    GProgram::SetDialogToolkit(&toolkit);
  }
  void TearDown() override
  {
    // The pointer must be cleared before the fixture's toolkit is destroyed, or it would be left
    // pointing at a dead object.
    GProgram::SetDialogToolkit(nullptr);
    ProgramTest::TearDown();
  }
};

}  // namespace

TEST_F(DialogTest, MakeDialogBuildsFramesOfKnownAndEmptyIDs)
{
  // The script is written while the command line is put together, and so before the program loads
  // it.
  TestCommandLine line(GString("-rcFile %s", GVArgs(dir.write("dlg.rc", "DlgOne = dialog()()\n"))));
  TestProgram program(false, true, false);
  program.newDialogFrame("DlgOne", nullptr);
  // An empty ID is no error for a new frame: it gives a resource with an empty ID, recorded as
  // "new " with nothing behind it.
  program.newDialogFrame("", nullptr);
  ASSERT_EQ(toolkit.calls.size(), 2u);
  EXPECT_EQ(toolkit.calls[0], "new DlgOne");
  EXPECT_EQ(toolkit.calls[1], "new ");
}

TEST_F(DialogTest, UnknownDialogIDsThrowTheirOwnKinds)
{
  TestProgram program;
  try {
    program.newDialogFrame("DlgMissing", nullptr);
    FAIL();
  } catch (GNoSuchResourceException& e) {
    EXPECT_STREQ(e.getMessage().cstring(), "No such dialog resource: \"DlgMissing\"");
  }
  // Executing is stricter than building a frame: here an empty ID fails like an unknown one, and
  // with another exception class.
  for (const char* id : {"DlgMissing", ""}) {
    try {
      program.executeDialog(nullptr, id, nullptr);
      FAIL() << id;
    } catch (GExecuteDialogException& e) {
      EXPECT_EQ(std::string(e.getMessage().cstring()), "No such dialog resource: \"" + std::string(id) + "\"");
    }
  }
  // The lookup fails before the toolkit is reached.
  EXPECT_TRUE(toolkit.calls.empty());
}

TEST_F(DialogTest, ExecuteDialogReturnsTheDismissTextAndWrapsFailures)
{
  TestCommandLine line(GString("-rcFile %s", GVArgs(dir.write("dlg.rc", "DlgOne = dialog()()\n"))));
  TestProgram program(false, true, false);
  EXPECT_STREQ(program.executeDialog(nullptr, "DlgOne", nullptr).cstring(), "OK");

  // The failure inside the dialog is wrapped, and the new message puts the name of the original
  // class before its text.
  toolkit.execute = []() -> GString { gthrow_(GIOException("disk gone")); };
  try {
    program.executeDialog(nullptr, "DlgOne", nullptr);
    FAIL();
  } catch (GExecuteDialogException& e) {
    EXPECT_STREQ(e.getMessage().cstring(), "GIOException: disk gone");
  }
}

TEST_F(DialogTest, MessageBoxHandsItsArgumentsOnInTheBoxsOrder)
{
  TestProgram program;
  // The caller passes text, type, flags, title, while the toolkit receives type, text, title,
  // flags. The record checked below shows that rearrangement.
  EXPECT_EQ(program.showMessageBox("text", GProgram::MB_TYPE_QUESTION, "Yn", "title", true, "u1", "u2", "u3"),
            GProgram::MB_ANSWER_YES);
  ASSERT_EQ(toolkit.calls.size(), 1u);
  EXPECT_EQ(toolkit.calls[0], "box 2|text|title|Yn|true|u1|u2|u3");
}

TEST_F(ProgramTest, MessageBoxWithoutToolkitUsesTheSystemBoxAndNeverAnswersYes)
{
  TestProgram program;
  // The program object installs the library's toolkit; this is the path
  // before it exists.
  GProgram::SetDialogToolkit(nullptr);
  // The answers lean away from consent: a "c" in the flags gives CANCEL, otherwise an "n" gives
  // NO, and OK is left for a box with neither. "Yy!nc" has both letters and gives CANCEL.
  const struct {
    const char* flags;
    int answer;
  } cases[] = {{"", GProgram::MB_ANSWER_OK},
               {"O", GProgram::MB_ANSWER_OK},
               {"Yn", GProgram::MB_ANSWER_NO},
               {"Yy!nc", GProgram::MB_ANSWER_CANCEL},
               {"oc", GProgram::MB_ANSWER_CANCEL}};
  for (const auto& c : cases) {
    ::testing::internal::CaptureStderr();
    int answer = program.showMessageBox("Delete it?", GProgram::MB_TYPE_QUESTION, c.flags, "Question");
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer, c.answer) << c.flags;
    // The box puts its title and text on the error output, so neither is lost without a toolkit.
    EXPECT_NE(err.find("Question"), std::string::npos) << err;
    EXPECT_NE(err.find("Delete it?"), std::string::npos) << err;
  }
}

// ---- The message loop ----------------------------------------------------------

namespace {

// Gives a test a real message queue and enters it as the main one before the program is built,
// because the program takes both handles over.
class MessageLoopTest : public ProgramTest
{
protected:
  HAB hab = NULLHANDLE;
  HMQ hmq = NULLHANDLE;

  void SetUp() override
  {
    ProgramTest::SetUp();
    hab = WinInitialize(0);
    ASSERT_NE(hab, NULLHANDLE);
    hmq = WinCreateMsgQueue(hab, 64);
    ASSERT_NE(hmq, NULLHANDLE);
    QuorSys_OS2::MainHAB = hab;
    QuorSys_OS2::MainHMQ = hmq;
  }
  void TearDown() override
  {
    // Cleared before the queue is destroyed, so the library is not left holding handles that no
    // longer exist.
    QuorSys_OS2::MainHAB = NULLHANDLE;
    QuorSys_OS2::MainHMQ = NULLHANDLE;
    // TearDown also runs when SetUp stopped at a failed assertion, so each handle is tested first.
    // The queue goes before the anchor block it was created with.
    if (hmq != NULLHANDLE) {
      EXPECT_TRUE(WinDestroyMsgQueue(hmq));
    }
    if (hab != NULLHANDLE) {
      EXPECT_TRUE(WinTerminate(hab));
    }
    ProgramTest::TearDown();
  }
};

}  // namespace

TEST_F(MessageLoopTest, ProgramCopiesTheMainQueue)
{
  TestProgram program;
  EXPECT_EQ(program.getHAB(), hab);
  EXPECT_EQ(program.getHMQ(), hmq);
}

TEST_F(MessageLoopTest, SetFlagEndsTheLoopBeforeAnyMessageIsFetched)
{
  TestProgram program;
  ASSERT_TRUE(WinPostQueueMsg(hmq, WM_USER + 1, 0, 0));
  bool flag = true;
  // The flag is already set, so the loop returns without touching the queue, and the message
  // posted above is still there to be peeked.
  program.enterModalMessageLoop(&flag);
  QMSG qmsg;
  ASSERT_TRUE(WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE));
  EXPECT_EQ(qmsg.msg, static_cast<ULONG>(WM_USER + 1));
}

TEST_F(MessageLoopTest, QuitEndsTheLoopWhileTheFlagIsClear)
{
  TestProgram program;
  // Three messages around a quit: the first is dispatched, the quit ends the loop, and the last
  // must still be waiting afterwards.
  ASSERT_TRUE(WinPostQueueMsg(hmq, WM_USER + 1, 0, 0));
  ASSERT_TRUE(WinPostQueueMsg(hmq, WM_QUIT, 0, 0));
  ASSERT_TRUE(WinPostQueueMsg(hmq, WM_USER + 2, 0, 0));
  bool flag = false;
  program.enterModalMessageLoop(&flag);
  // The message before the quit was dispatched, the one after it is left.
  QMSG qmsg;
  ASSERT_TRUE(WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE));
  EXPECT_EQ(qmsg.msg, static_cast<ULONG>(WM_USER + 2));

  // Without a flag the quit is what ends the loop here. It has to be posted first, or the call
  // would wait for ever.
  ASSERT_TRUE(WinPostQueueMsg(hmq, WM_QUIT, 0, 0));
  program.enterModalMessageLoop(nullptr);
}
