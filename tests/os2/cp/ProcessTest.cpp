// Child processes: arguments, standard handles, directories, waiting, signals,
// application types and sessions.

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "support/DriveFixture.h"
#include "os2.h"

namespace {

using support::MakeFile;
using support::ReadFile;

// Prints every argument in brackets.
constexpr const char* EchoArgs = "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done\n";

// Child starts take two routes here. run goes through LxExecPgm, waits for the end and returns the
// captured output; startAsync goes through DosExecPgm and gives a process ID that waitFor later
// turns into result codes. Programs are named by their path on drive T: while native gives the
// Linux path of the same file, so a script written on one side can be started from the other.
class ProcessTest : public support::TestDrive
{
protected:
  // Starts the program with the parameter text, its standard output into the
  // file out, waits, and returns what it wrote.
  std::string run(const std::string& program, const std::string& params, RESULTCODES* res = nullptr,
                  const char* dir = nullptr, const char* env = nullptr)
  {
    HFILE out = 0;
    ULONG action = 0;
    EXPECT_EQ(NO_ERROR, DosOpen("T:\\out", &out, &action, 0, FILE_NORMAL,
                                OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_REPLACE_IF_EXISTS,
                                OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYNONE, nullptr));
    // The block holds the program name, a zero, the parameter text, a zero and one more zero that
    // closes it. The string keeps its length, so the zeros inside survive until c_str hands the
    // whole block over.
    std::string block = program + '\0' + params + '\0' + '\0';
    // Just the output is redirected; the two other standard handles stay those of the parent. A
    // null dir leaves the choice of the starting directory to the call.
    LXEXECOPTIONS opts{LXEXEC_INHERIT, out, LXEXEC_INHERIT, dir};
    RESULTCODES codes{};
    char fail[256] = "x";
    // EXEC_SYNC returns after the child has ended, so the output file is complete when it is read
    // below.
    EXPECT_EQ(NO_ERROR, LxExecPgm(fail, sizeof fail, EXEC_SYNC, block.c_str(), env, &codes, program.c_str(), &opts));
    EXPECT_EQ(NO_ERROR, DosClose(out));
    if (res != nullptr)
      *res = codes;
    return ReadFile(native("out"));
  }

  std::string script(const std::string& name, const std::string& text)
  {
    // The execute bits matter: without them the file would not count as a program.
    MakeFile(native(name), text, 0755);
    return "T:\\" + name;
  }

  static PID startAsync(const std::string& program, const std::string& params)
  {
    std::string block = program + '\0' + params + '\0' + '\0';
    RESULTCODES codes{};
    char fail[256];
    EXPECT_EQ(NO_ERROR,
              DosExecPgm(fail, sizeof fail, EXEC_ASYNCRESULT, block.c_str(), nullptr, &codes, program.c_str()));
    // After an asynchronous start this field carries the process ID of the child, not a reason for
    // its end.
    return codes.codeTerminate;
  }

  static RESULTCODES waitFor(PID pid)
  {
    RESULTCODES codes{};
    PID ended = 0;
    // DCWA_PROCESS waits for the one process and not for its descendants. The ID that comes back
    // must be the one asked for.
    EXPECT_EQ(NO_ERROR, DosWaitChild(DCWA_PROCESS, DCWW_WAIT, &codes, &ended, pid));
    EXPECT_EQ(pid, ended);
    return codes;
  }
};

TEST_F(ProcessTest, ParameterTextSplitsAsAnOs2ProgramSplitsIt)
{
  const std::string echo = script("echo.sh", EchoArgs);
  // Quotes may open inside a word, so a"b c"d is the one argument ab cd. A backslash is special
  // only before a quote: a\\b keeps both, while in "a\\" the pair becomes one backslash and the
  // quote then closes. Shell signs such as $ ; ' and ` pass through as plain text, and empty text
  // gives no argument at all, unlike a pair of quotes.
  const struct {
    const char* params;
    const char* expected;
  } cases[] = {
      {"a b", "[a][b]"},
      {"  a\t\tb  ", "[a][b]"},
      {"\"a b\" c", "[a b][c]"},
      {"a\"b c\"d", "[ab cd]"},
      {"\\\"x\\\"", "[\"x\"]"},
      {"a\\\\b", "[a\\\\b]"},
      {"\"a\\\\\" b", "[a\\][b]"},
      {"\"\"", "[]"},
      {"$HOME;ls 'x' `id`", "[$HOME;ls]['x'][`id`]"},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, run(echo, c.params)) << c.params;
}

TEST_F(ProcessTest, QuotedArgumentsComeBackExactly)
{
  const std::string echo = script("echo.sh", EchoArgs);
  // These are the hard cases for quoting: quotes with and without backslashes before them,
  // backslashes at the end that would swallow a closing quote, the empty argument, and white space
  // of several kinds at either end.
  const char* args[] = {"it's \"q\" $HOME; rm -rf x",
                        "a\\",
                        "a\\\\\"b",
                        "",
                        "\t",
                        "plain",
                        "x\"",
                        "C:\\dir\\",
                        "\nlead",
                        "trail\n",
                        "\r",
                        "x\r\n",
                        "\v\f"};
  std::string params;
  std::string expected;
  for (const char* a : args) {
    char quoted[256];
    ASSERT_EQ(NO_ERROR, LxQuoteArgument(a, quoted, sizeof quoted));
    // The blank separates one quoted argument from the next; the one after the last argument must
    // not produce an extra empty argument.
    params += std::string(quoted) + " ";
    expected += std::string("[") + a + "]";
  }
  EXPECT_EQ(expected, run(echo, params));
  // Three bytes hold the letters and the blank but not the closing zero, so the text cannot fit
  // even before quotes are added.
  char tiny[3];
  EXPECT_EQ(ERROR_BUFFER_OVERFLOW, LxQuoteArgument("a b", tiny, sizeof tiny));
}

TEST_F(ProcessTest, CommandProcessorGetsItsCommandLineWhole)
{
  // The text after /C reaches the shell unsplit: it computes 1+2, and the two blanks inside the
  // single quotes are still two in the output. Splitting the text into words first would lose
  // them.
  std::string out = run(TARVO_OS2CMD, " /C echo $((1+2)) 'a  b'; exit 4");
  EXPECT_EQ("3 a  b\n", out);
  RESULTCODES codes{};
  run(TARVO_OS2CMD, "/C exit 4", &codes);
  EXPECT_EQ(static_cast<ULONG>(TC_EXIT), codes.codeTerminate);
  EXPECT_EQ(4u, codes.codeResult);
  // /S removes only a pair of quotes around the whole text.
  EXPECT_EQ("a b\n", run(TARVO_OS2CMD, "/s /c \"echo a b\""));
  // The text after /C starts with echo and not with a quote, so /S has nothing to strip. The shell
  // itself takes the quotes away and prints x y.
  EXPECT_EQ("x y\n", run(TARVO_OS2CMD, "/Q /S /C echo \"x\" \"y\""));
}

TEST_F(ProcessTest, ChildStartsInTheGivenDirectoryAndParentKeepsItsOwn)
{
  ASSERT_EQ(0, mkdir(native("sub").c_str(), 0755));
  // The directory belongs to the whole process, so a start that changed it in the parent, even for
  // a moment, could disturb other threads. The comparison shows that it is unchanged after the
  // start.
  char before[PATH_MAX];
  ASSERT_NE(nullptr, getcwd(before, sizeof before));
  EXPECT_EQ(native("sub") + "\n", run("/bin/sh", "-c pwd", nullptr, "T:\\sub"));
  char after[PATH_MAX];
  ASSERT_NE(nullptr, getcwd(after, sizeof after));
  EXPECT_STREQ(before, after);
  // Without a directory the child starts in the current one of the current drive.
  ASSERT_EQ(NO_ERROR, DosSetDefaultDisk(20));
  // Drives count from A as 1, so drive 20 is T: and the current directory is now T:\sub.
  ASSERT_EQ(NO_ERROR, DosSetCurrentDir("\\sub"));
  // The program is named on C: while the current drive is T:, which shows that the starting
  // directory does not follow the drive of the program.
  EXPECT_EQ(native("sub") + "\n", run("C:\\bin\\sh", "-c pwd"));
}

TEST_F(ProcessTest, StartsNeverChangeTheParentsStandardHandles)
{
  struct stat before[3];
  int flags[3];
  // Inode and device together identify the open file behind each descriptor, and F_GETFD gives its
  // close-on-exec flag. A start that moved the parent's descriptors about and put them back
  // carelessly would change one of these.
  for (int fd = 0; fd < 3; ++fd) {
    ASSERT_EQ(0, fstat(fd, &before[fd]));
    flags[fd] = fcntl(fd, F_GETFD);
  }
  EXPECT_EQ("[x]", run(script("echo.sh", EchoArgs), "x"));
  for (int fd = 0; fd < 3; ++fd) {
    struct stat now {};
    ASSERT_EQ(0, fstat(fd, &now));
    EXPECT_EQ(before[fd].st_ino, now.st_ino) << fd;
    EXPECT_EQ(before[fd].st_dev, now.st_dev) << fd;
    EXPECT_EQ(flags[fd], fcntl(fd, F_GETFD)) << fd;
  }
}

TEST_F(ProcessTest, ChildGetsOnlyItsStandardHandles)
{
  // The parent holds a descriptor without O_CLOEXEC; it must not leak either.
  int leaky = open("/dev/null", O_RDONLY);
  // Descriptors 0 to 2 belong to the child anyway, so the probe proves something only from 3
  // upwards.
  ASSERT_GE(leaky, 3);
  // The shell replaces $$ by its own process ID, so the listing is that of the child and not of
  // this test.
  std::string out = run("/bin/sh", "-c \"ls /proc/$$/fd\"");
  close(leaky);
  EXPECT_EQ("0\n1\n2\n", out);
}

TEST_F(ProcessTest, ChildRunsInAProcessGroupOfItsOwn)
{
  // The first line is the process group, with the padding of ps removed, and the second the
  // process ID of the shell. They are equal when the shell leads its group.
  std::string out = run("/bin/sh", "-c \"ps -o pgid= -p $$ | tr -d ' '; echo $$\"");
  size_t nl = out.find('\n');
  ASSERT_NE(std::string::npos, nl);
  // Both parts keep their newline, so they compare as whole lines, such as 123 and 123.
  EXPECT_EQ(out.substr(0, nl + 1), out.substr(nl + 1));
  EXPECT_NE(std::to_string(getpgrp()) + "\n", out.substr(0, nl + 1));
}

TEST_F(ProcessTest, EnvironmentBlockReachesTheChildInLinuxForm)
{
  const char env[] = "Mixed_Case=v 1\0PATH=C:\\usr\\bin;C:\\bin\0\0";
  EXPECT_EQ("v 1|/usr/bin:/bin\n", run("/bin/sh", "-c \"echo \\\"$Mixed_Case|$PATH\\\"\"", nullptr, nullptr, env));
}

TEST_F(ProcessTest, WaitReportsExitCodeAndKeepsIt)
{
  // The short sleep leaves time for the check below to find the child still running.
  PID pid = startAsync("/bin/sh", "-c \"sleep 0.3; exit 3\"");
  ASSERT_GT(pid, 0u);
  RESULTCODES codes{};
  PID ended = 0;
  EXPECT_EQ(ERROR_CHILD_NOT_COMPLETE, DosWaitChild(DCWA_PROCESS, DCWW_NOWAIT, &codes, &ended, pid));
  // A check from another thread reaps the child while this one waits; both
  // see the same result.
  std::thread checker([pid] {
    RESULTCODES c{};
    PID e = 0;
    APIRET rc = ERROR_CHILD_NOT_COMPLETE;
    // Polling ends at the first answer other than "not complete", so an error also leaves the loop
    // and fails the check after it.
    while ((rc = DosWaitChild(DCWA_PROCESS, DCWW_NOWAIT, &c, &e, pid)) == ERROR_CHILD_NOT_COMPLETE)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(NO_ERROR, rc);
    EXPECT_EQ(3u, c.codeResult);
  });
  codes = waitFor(pid);
  checker.join();
  EXPECT_EQ(static_cast<ULONG>(TC_EXIT), codes.codeTerminate);
  EXPECT_EQ(3u, codes.codeResult);
  // The child has been reaped by now, so this answer must come from a kept result; the system
  // itself gives an exit status once.
  codes = waitFor(pid);
  EXPECT_EQ(3u, codes.codeResult);
}

TEST_F(ProcessTest, SignalsReachTheChildsGroup)
{
  // Ctrl+C reaches the sleep that the shell started, not only the shell.
  PID pid = startAsync("/bin/sh", "-c \"sleep 100; exit 0\"");
  // The shell needs a moment to start its sleep; a signal sent earlier might find the shell alone.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(NO_ERROR, DosSendSignalException(pid, XCPT_SIGNAL_INTR));
  RESULTCODES codes = waitFor(pid);
  // The sleep would last 100 seconds, so an end within 5 shows that the signal cut it short.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(static_cast<ULONG>(TC_KILLPROCESS), codes.codeTerminate);
  EXPECT_EQ(ERROR_INVALID_PROCID, DosSendSignalException(pid, XCPT_SIGNAL_INTR));
  // The process has ended, yet the answer is about the function: the signal number is checked
  // before the process ID.
  EXPECT_EQ(ERROR_INVALID_FUNCTION, DosSendSignalException(pid, XCPT_SIGNAL_KILLPROC));
}

TEST_F(ProcessTest, TheLayersSignalReachesTheChildOrItsTreeAndNeverAnEndedOne)
{
  // The expected code is 128 plus the Linux signal number, as shells report it: 130 for interrupt,
  // 143 for terminate and 137 for kill.
  struct Case {
    ULONG signal;
    BOOL tree;
    ULONG code;
  } cases[] = {{LXSIG_INTERRUPT, TRUE, 128 + 2}, {LXSIG_TERMINATE, FALSE, 128 + 15}, {LXSIG_KILL, TRUE, 128 + 9}};
  for (const Case& c : cases) {
    // The shell becomes the sleep: no process outlives the case.
    PID pid = startAsync("/bin/sh", "-c \"exec sleep 100\"");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(NO_ERROR, LxSignalChild(pid, c.signal, c.tree)) << c.signal;
    RESULTCODES codes = waitFor(pid);
    EXPECT_EQ(static_cast<ULONG>(TC_KILLPROCESS), codes.codeTerminate) << c.signal;
    EXPECT_EQ(c.code, codes.codeResult) << c.signal;
    EXPECT_EQ(ERROR_INVALID_PROCID, LxSignalChild(pid, c.signal, c.tree)) << c.signal;
  }
  // Process 0 must be refused outright, since to the Linux kill call it means the caller's own
  // process group.
  EXPECT_EQ(ERROR_INVALID_PARAMETER, LxSignalChild(0, LXSIG_KILL, FALSE));
  // Signal 7 is none of the layer's three. The answer is a bad parameter and not a bad process, so
  // nothing is sent to process 1.
  EXPECT_EQ(ERROR_INVALID_PARAMETER, LxSignalChild(1, 7, FALSE));
}

TEST_F(ProcessTest, KillEndsAProgramThatIgnoresTermination)
{
  // An ignored signal stays ignored in the programs the shell starts, so neither the loop nor its
  // sleeps react to TERM.
  PID pid = startAsync("/bin/sh", "-c \"trap '' TERM; while :; do sleep 0.1; done\"");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(NO_ERROR, DosKillProcess(DKP_PROCESSTREE, pid));
  RESULTCODES codes = waitFor(pid);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_EQ(static_cast<ULONG>(TC_KILLPROCESS), codes.codeTerminate);
  // Result 137 shows that signal 9 made the end, as TERM could not.
  EXPECT_EQ(128u + 9u, codes.codeResult);
  EXPECT_EQ(ERROR_INVALID_PROCID, DosKillProcess(DKP_PROCESS, pid));
}

TEST_F(ProcessTest, ScriptWithoutInterpreterLineRunsInTheShell)
{
  // Linux refuses to execute a text file without a #! line, so the start has to hand it to the
  // shell itself.
  EXPECT_EQ("plain\n", run(script("plain", "echo plain\n"), ""));
}

TEST_F(ProcessTest, MissingInterpreterIsNamedAsTheFailingModule)
{
  std::string prog = script("broken", "#!/nonexistent/interp -x\necho\n");
  std::string block = prog + '\0' + '\0' + '\0';
  char fail[256] = "";
  RESULTCODES codes{};
  EXPECT_EQ(ERROR_FILE_NOT_FOUND,
            DosExecPgm(fail, sizeof fail, EXEC_ASYNCRESULT, block.c_str(), nullptr, &codes, prog.c_str()));
  // The name is the interpreter's path alone, without its option -x.
  EXPECT_STREQ("/nonexistent/interp", fail);
  // Here the program itself is missing. The buffer still holds the interpreter's name from the
  // call before, so the empty string checked next shows that it was cleared.
  EXPECT_EQ(ERROR_FILE_NOT_FOUND,
            DosExecPgm(fail, sizeof fail, EXEC_ASYNCRESULT, "x\0\0", nullptr, &codes, "T:\\missing"));
  EXPECT_STREQ("", fail);
}

TEST_F(ProcessTest, AppTypeComesFromThePermissionAndTheLibraries)
{
  // Name and content mislead on purpose: data.exe lacks the execute bits and is refused, while
  // tool.txt has them and counts as a program.
  MakeFile(native("data.exe"), "MZ", 0644);
  MakeFile(native("tool.txt"), "#!/bin/sh\n", 0755);
  ASSERT_EQ(0, mkdir(native("dir").c_str(), 0755));
  ULONG flags = 0xFFFF;
  EXPECT_NE(NO_ERROR, DosQueryAppType("T:\\data.exe", &flags));
  EXPECT_EQ(NO_ERROR, DosQueryAppType("T:\\tool.txt", &flags));
  EXPECT_EQ(static_cast<ULONG>(FAPPTYP_WINDOWCOMPAT), flags);
  EXPECT_EQ(NO_ERROR, DosQueryAppType("/bin/sh", &flags));
  EXPECT_EQ(static_cast<ULONG>(FAPPTYP_WINDOWCOMPAT), flags);
  EXPECT_EQ(ERROR_ACCESS_DENIED, DosQueryAppType("T:\\dir", &flags));
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, DosQueryAppType("T:\\none", &flags));
  // One installed program of the list is enough; the return after its check keeps the test from
  // reaching the skip.
  for (const char* x : {"/usr/bin/xdpyinfo", "/usr/bin/xev", "/usr/bin/editres", "/usr/bin/appres"}) {
    if (access(x, X_OK) != 0)
      continue;
    EXPECT_EQ(NO_ERROR, DosQueryAppType(x, &flags));
    EXPECT_EQ(static_cast<ULONG>(FAPPTYP_WINDOWAPI), flags) << x;
    return;
  }
  GTEST_SKIP() << "no program that links X11 is installed";
}

TEST_F(ProcessTest, SessionWithoutDisplayFails)
{
  // The values are copied because the pointers from getenv need not stay valid once the variables
  // are removed.
  std::string display = getenv("DISPLAY") ? getenv("DISPLAY") : "";
  std::string wayland = getenv("WAYLAND_DISPLAY") ? getenv("WAYLAND_DISPLAY") : "";
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  // The text x is there so that the empty string expected after the failure can come only from the
  // call.
  char object[64] = "x";
  char name[] = "/bin/sh";
  STARTDATA sd{};
  sd.Length = sizeof sd;
  sd.PgmName = name;
  sd.SessionType = SSF_TYPE_WINDOWABLEVIO;
  sd.ObjectBuffer = object;
  sd.ObjectBuffLen = sizeof object;
  ULONG session = 0;
  PID pid = 0;
  EXPECT_EQ(ERROR_SMG_SESSION_NOT_FOUND, DosStartSession(&sd, &session, &pid));
  EXPECT_STREQ("", object);
  // The environment belongs to the whole test process, so values that were set go back for the
  // tests that follow.
  if (!display.empty())
    setenv("DISPLAY", display.c_str(), 1);
  if (!wayland.empty())
    setenv("WAYLAND_DISPLAY", wayland.c_str(), 1);
}

TEST_F(ProcessTest, MissingElfLoaderIsNamedAsTheFailingModule)
{
  // A program of this machine's kind that asks for a loader that is not
  // there: this test program's own header with one PT_INTERP entry.
  Elf64_Ehdr eh{};
  int self = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(self, 0);
  // The copied header brings the right machine, class and byte order without naming any of them
  // here.
  ASSERT_EQ(static_cast<ssize_t>(sizeof eh), read(self, &eh, sizeof eh));
  close(self);
  if (eh.e_ident[EI_CLASS] != ELFCLASS64)
    GTEST_SKIP() << "a 64-bit program is built here";
  const std::string loader = "/nonexistent/ld-tarvo.so.1";
  // The file is laid out as header, one program header, then the loader's path with its zero. With
  // the usual 64 and 56 bytes the path starts at offset 120.
  eh.e_phoff = sizeof eh;
  eh.e_phentsize = sizeof(Elf64_Phdr);
  eh.e_phnum = 1;
  // The copied header still describes the sections of the test program, which this small file does
  // not have.
  eh.e_shoff = 0;
  eh.e_shnum = 0;
  eh.e_shstrndx = 0;
  Elf64_Phdr ph{};
  ph.p_type = PT_INTERP;
  ph.p_offset = sizeof eh + sizeof ph;
  // The size counts the closing zero, which Linux requires at the end of an interpreter path.
  ph.p_filesz = loader.size() + 1;
  ph.p_memsz = ph.p_filesz;
  std::string image(reinterpret_cast<const char*>(&eh), sizeof eh);
  image.append(reinterpret_cast<const char*>(&ph), sizeof ph);
  image += loader;
  image += '\0';
  std::string prog = script("noloader", image);
  std::string block = prog + '\0' + '\0' + '\0';
  char fail[256] = "";
  RESULTCODES codes{};
  EXPECT_EQ(ERROR_FILE_NOT_FOUND,
            DosExecPgm(fail, sizeof fail, EXEC_ASYNCRESULT, block.c_str(), nullptr, &codes, prog.c_str()));
  // Linux gives the same error for a missing loader as for a missing program, so only this name
  // tells the user what is absent.
  EXPECT_EQ(loader, fail);
}

}  // namespace
