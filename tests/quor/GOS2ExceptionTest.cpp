/*
 * These tests let code fault and check how GOS2Exception turns the fault into an OS/2 exception.
 * TrapNumber registers a handler, marks a recovery point with LxSetJmp and runs the body; a trap
 * brings control back to that point, where the exception number and the crash report are read.
 * Some tests use real processor faults and others raise signals, because the two carry different
 * details. The rest call the handler routine directly, count the registered handlers, check the
 * texts for memory attributes and follow a fault in a GThread through the log.
 */
#include "quor/GOS2Exception.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <functional>
#include <string>

#include "quor/GThread.h"
#include "quor/TestLogFile.h"
#include "support/Sanitizers.h"

namespace {

// Faults made in inline assembly: the sanitizers neither see nor stop them,
// so the processor itself faults in every build.
void WriteToNullPointer()
{
#if defined(__x86_64__)
  // The address reaches the instruction in a register, so the compiler sees no null-pointer write
  // that it could remove or change.
  void* address = nullptr;
  __asm__ volatile("movl $1, (%0)" : : "r"(address) : "memory");
#else
  std::raise(SIGSEGV);
#endif
}

void DivideByZero()
{
#if defined(__x86_64__)
  int divisor = 0;
  // idivl divides the pair edx:eax, so cltd first extends the 1 in eax into edx. Naming both
  // registers as changed keeps the compiler from placing the divisor in either of them.
  __asm__ volatile("movl $1, %%eax\n\tcltd\n\tidivl %0" : : "r"(divisor) : "eax", "edx", "cc");
#else
  std::raise(SIGFPE);
#endif
}

// Runs body under a handler in the calling thread and answers the exception
// number of the trap, or 0 without one, and the crash report.
ULONG TrapNumber(const std::function<void()>& body, GString* reportText = nullptr)
{
  // Volatile, because LxSetJmp can return a second time, and a value held in a register need not
  // survive the jump.
  volatile ULONG number = 0;
  GOS2Exception::Handler handler(false);
  // The handler must be registered and the recovery point filled before body runs. The first
  // return is 0 and runs it; after a trap the same call returns another value, and the rest of
  // body is never executed.
  if (LxSetJmp(handler.getRecoveryPoint()) == 0) {
    body();
  } else {
    // The handler leaves the registry here, yet its report can still be read afterwards.
    handler.unregister();
    number = handler.getReport().ExceptionNum;
    // Written only after a trap. Without one the caller's text keeps its former content.
    if (reportText != nullptr)
      *reportText = handler.getExceptionInfo();
  }
  return number;
}

class LambdaThread : public GThread
{
public:
  std::function<void()> body;
  // In the initializer the inner body is the parameter, which hides the member of the same name
  // and is moved into it.
  LambdaThread(const char* name, std::function<void()> body) : GThread(name, 65536), body(std::move(body)) {}
  // The body is a member of this class: the thread must end before it goes.
  virtual ~LambdaThread() override { waitUntilTheThreadHasExited(); }
  virtual void run() override { body(); }
};

bool Contains(const GString& text, const char* part)
{
  return std::strstr(text.cstring(), part) != nullptr;
}

}  // namespace

TEST(GOS2Exception, RealNullWriteInTheMainThreadResumesAtTheRecoveryPoint)
{
  GString report;
  EXPECT_EQ(XCPT_ACCESS_VIOLATION, TrapNumber(WriteToNullPointer, &report));
  // The digits between "0x" and the colon are left open. The next check covers the null address
  // that follows the colon.
  EXPECT_TRUE(Contains(report, "Invalid write access to 0x")) << report.cstring();
  EXPECT_TRUE(Contains(report, ":0000000000000000)")) << report.cstring();
}

#if !defined(SUPPORT_ADDRESS_SANITIZER)
// Read through a volatile pointer, so that the compiler cannot see the null.
static int* volatile nullTarget = nullptr;
#endif

TEST(GOS2Exception, PlainNullPointerWriteIsHandled)
{
#if defined(SUPPORT_ADDRESS_SANITIZER)
  GTEST_SKIP() << "the sanitizers stop a plain null-pointer write before the processor faults";
#else
  // An ordinary C++ write, unlike the assembly one: it shows that code as the compiler makes it is
  // handled too.
  EXPECT_EQ(XCPT_ACCESS_VIOLATION, TrapNumber([] { *nullTarget = 1; }));
#endif
}

TEST(GOS2Exception, SecondFaultInTheSameThreadIsHandledToo)
{
  // Six traps in one thread, of two alternating kinds. If a signal stayed blocked after the first
  // recovery, the next real fault of its kind would end the process.
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(XCPT_ACCESS_VIOLATION, TrapNumber(WriteToNullPointer)) << i;
    EXPECT_EQ(XCPT_INTEGER_DIVIDE_BY_ZERO, TrapNumber(DivideByZero)) << i;
  }
}

TEST(GOS2Exception, RaisedFaultSignalsBecomeTheirExceptions)
{
  const struct {
    int signal;
    ULONG number;
  } cases[] = {{SIGSEGV, XCPT_ACCESS_VIOLATION},
               {SIGBUS, XCPT_ACCESS_VIOLATION},
               {SIGILL, XCPT_ILLEGAL_INSTRUCTION},
               {SIGFPE, XCPT_FLOAT_INVALID_OPERATION}};
  for (const auto& c : cases)
    EXPECT_EQ(c.number, TrapNumber([&] { std::raise(c.signal); })) << c.signal;
}

TEST(GOS2Exception, BodyWithoutFaultRunsOnceAndLeavesNoHandler)
{
  // Compared with the count before rather than with 0, so handlers registered elsewhere do not
  // matter.
  int before = GOS2Exception::GetRegisteredHandlerCount();
  int runs = 0;
  bool trapped = GOS2Exception::RunProtected([&] { runs++; }, __FILE__, __LINE__, "test");
  EXPECT_FALSE(trapped);
  EXPECT_EQ(1, runs);
  EXPECT_EQ(before, GOS2Exception::GetRegisteredHandlerCount());
}

TEST(GOS2Exception, CrashReportKeepsItsHeadingsAndShowsTheRegisters)
{
  GString report;
  ASSERT_EQ(XCPT_ACCESS_VIOLATION, TrapNumber(WriteToNullPointer, &report));
  // Each entry stops where a value begins that changes from run to run. The Params line is
  // complete, because a write to address null fixes both values: 2 goes with the write and 0 is
  // the address.
  const char* lines[] = {"Exception information as follows:\n\nGeneral information:\n",
                         "   OS/2 version:   20.45 (WSeB kernel)\n",
                         "   Exception type: C0000005 (XCPT_ACCESS_VIOLATION: Invalid write access to 0x",
                         "   Address:        ",
                         "   Params:         0000000000000002, 0000000000000000\n",
                         "Process information:\n   Process ID:     0x",
                         "   Process module: 0x",
                         "Trapping thread information:\n   Thread ID:      0x1\n   Priority:       0x",
                         "Registers:\n   DS  = ",
                         "   ES  = ",
                         "   FS  = ",
                         "   GS  = ",
                         "   RAX = ",
                         "   RDI = ",
                         "   R8  = ",
                         "   R15 = ",
                         "Instruction pointer:\n   CS:RIP = ",
                         "   RFLAGS = ",
                         "Stack:\n   Base:         ",
                         "   Limit:        ",
                         "   SS:RSP = ",
                         "   RBP    =      "};
  // The search for each line starts behind the one before it, so the headings must appear in this
  // order and not merely somewhere in the report.
  const char* at = report.cstring();
  for (const char* line : lines) {
    const char* found = std::strstr(at, line);
    // ASSERT, because found is the base of the next search and must not be null.
    ASSERT_NE(nullptr, found) << "missing in order: " << line << "\n" << report.cstring();
    at = found + std::strlen(line);
  }
  // The stack pointer points into the thread's stack.
  EXPECT_TRUE(Contains(report, "(valid, flags: read write committed)")) << report.cstring();
}

TEST(GOS2Exception, ReportWithoutParametersSaysNone)
{
  GString report;
  ASSERT_EQ(XCPT_ILLEGAL_INSTRUCTION, TrapNumber([] { std::raise(SIGILL); }, &report));
  // The bracket closes right after the name: this exception has no details to add, unlike an
  // access violation with its kind of access and its address.
  EXPECT_TRUE(Contains(report, "   Exception type: C000001C (XCPT_ILLEGAL_INSTRUCTION)\n")) << report.cstring();
  EXPECT_TRUE(Contains(report, "   Params:         None\n")) << report.cstring();
}

TEST(GOS2Exception, ExceptionDescriptionsFollowTheNumber)
{
  GString report;
  ASSERT_EQ(XCPT_INTEGER_DIVIDE_BY_ZERO, TrapNumber(DivideByZero, &report));
  EXPECT_TRUE(Contains(report, "(XCPT_INTEGER_DIVIDE_BY_ZERO)")) << report.cstring();
  // The same exception as a real null write, but a raised signal does not tell whether it was a
  // read or a write, so the text says "Unknown".
  ASSERT_EQ(XCPT_ACCESS_VIOLATION, TrapNumber([] { std::raise(SIGSEGV); }, &report));
  EXPECT_TRUE(Contains(report, "(XCPT_ACCESS_VIOLATION: Unknown at 0x")) << report.cstring();
}

// The routine is called here as the system would call it, with records made by hand. No recovery
// point has been set, so each call has to come back with its answer.
TEST(GOS2Exception, RoutinePassesOnWhatItDoesNotHandle)
{
  GOS2Exception::Handler handler(false);
  // The routine is passed the registration record and has to find its handler from it. The cast
  // holds only while that record lies at the start of the Handler object.
  EXCEPTIONREGISTRATIONRECORD* registration = reinterpret_cast<EXCEPTIONREGISTRATIONRECORD*>(&handler);
  CONTEXTRECORD context{};
  const struct {
    ULONG number;
    ULONG flags;
  } cases[] = {{XCPT_ACCESS_VIOLATION, EH_UNWINDING},
               {XCPT_ACCESS_VIOLATION, EH_EXIT_UNWIND},
               {XCPT_ACCESS_VIOLATION, EH_NESTED_CALL},
               {XCPT_SIGNAL, 0},  // Ctrl+C and Ctrl+Break
               {XCPT_GUARD_PAGE_VIOLATION, 0},
               {XCPT_ARRAY_BOUNDS_EXCEEDED, 0},
               {0xE0000001, 0}};  // raised by software
  for (const auto& c : cases) {
    EXCEPTIONREPORTRECORD report{};
    report.ExceptionNum = c.number;
    report.fHandlerFlags = c.flags;
    report.cParameters = 1;
    // Gives the XCPT_SIGNAL entry its argument. The other entries carry it along without needing
    // it.
    report.ExceptionInfo[0] = XCPT_SIGNAL_BREAK;
    EXPECT_EQ(static_cast<ULONG>(XCPT_CONTINUE_SEARCH),
              GOS2Exception::HandlerRoutine(&report, registration, &context, nullptr))
        << std::hex << c.number;
  }
  // A record that is no handler of the library is not looked at either.
  EXCEPTIONREGISTRATIONRECORD stranger{END_OF_CHAIN, &GOS2Exception::HandlerRoutine};
  EXCEPTIONREPORTRECORD report{};
  report.ExceptionNum = XCPT_ACCESS_VIOLATION;
  EXPECT_EQ(static_cast<ULONG>(XCPT_CONTINUE_SEARCH),
            GOS2Exception::HandlerRoutine(&report, &stranger, &context, nullptr));
  // None of the calls above left a trace in the handler, whose report is still empty.
  EXPECT_EQ(0u, handler.getReport().ExceptionNum);
}

TEST(GOS2Exception, HandlersOfThreadsLeaveTheRegistryInAnyOrder)
{
  int before = GOS2Exception::GetRegisteredHandlerCount();
  // Starts at 0. A sets it to 1 once registered and B sets it to 2, which lets A go. The main
  // thread sets 3 after A has ended, which lets B go. A is therefore first in and first out, the
  // order a plain stack of handlers would not allow.
  std::atomic<int> step{0};
  auto waitFor = [&](int s) {
    while (step < s)
      GThread::Sleep(1);
  };
  // A registers, B registers, A leaves, B leaves.
  LambdaThread a("A", [&] {
    // Lives until the lambda ends, so A stays registered while it waits for B.
    GOS2Exception::Handler h(false);
    step = 1;
    waitFor(2);
  });
  LambdaThread b("B", [&] {
    waitFor(1);
    GOS2Exception::Handler h(false);
    step = 2;
    waitFor(3);
  });
  a.start();
  b.start();
  a.waitUntilTheThreadHasExited();
  // Only after A has gone. Setting it earlier could let B leave first and make this the easy
  // order.
  step = 3;
  b.waitUntilTheThreadHasExited();
  EXPECT_EQ(before, GOS2Exception::GetRegisteredHandlerCount());

  // A trap in a fresh thread shows that the handlers are still found after that unusual order, not
  // just that the count is right.
  std::atomic<ULONG> trapInC{0};
  LambdaThread c("C", [&] { trapInC = TrapNumber(WriteToNullPointer); });
  c.start();
  c.waitUntilTheThreadHasExited();
  EXPECT_EQ(XCPT_ACCESS_VIOLATION, trapInC);
  EXPECT_EQ(before, GOS2Exception::GetRegisteredHandlerCount());
}

TEST(GOS2Exception, MemoryAttributesTexts)
{
  // A local variable lies on the stack, so its address is sure to be mapped, readable and
  // writable.
  int local = 0;
  EXPECT_EQ(GString("valid, flags: read write committed"),
            GOS2Exception::GetMemoryAttributesText(reinterpret_cast<ULONG_PTR>(&local)));
  EXPECT_EQ(GString("invalid"), GOS2Exception::GetMemoryAttributesText(0));
  EXPECT_EQ(GString("invalid"), GOS2Exception::GetMemoryAttributesText(0x10));
  // Only "execute" is checked, as the rest of the text for a code page is left open.
  GString code = GOS2Exception::GetMemoryAttributesText(reinterpret_cast<ULONG_PTR>(&WriteToNullPointer));
  EXPECT_TRUE(Contains(code, "execute")) << code.cstring();
  // Nothing is ever mapped at the lowest usable address of a position-
  // independent program.
  EXPECT_EQ(GString("valid, flags: free"), GOS2Exception::GetMemoryAttributesText(0x10000));
}

TEST(GOS2Exception, NullWriteInAThreadLogsReportThenTrapThenUnhandledException)
{
  REQUIRE_TEST_LOG_();
  // Atomic, since the faulting thread would write it and the test thread reads it.
  std::atomic<bool> afterFault{false};
  LambdaThread thread("faulty", [&] {
    WriteToNullPointer();
    afterFault = true;  // Never reached: faulting code is not resumed.
  });
  thread.start();
  // The log is read only after the thread has ended, since the last of the three entries reports
  // how it ended.
  thread.waitUntilTheThreadHasExited();
  EXPECT_FALSE(afterFault);

  std::string log = TestLogFile::Text();
  size_t report = log.find("Exception information as follows:\n");
  // Each search begins where the one before it matched, which proves the order. After a miss it
  // begins at 0 again, so that the assertions below name the entry that is really absent.
  size_t trap = log.find("System trap in thread 'faulty'.", report == std::string::npos ? 0 : report);
  size_t unhandled =
      log.find("Unhandled exception in thread 'faulty'. Message is: GException: System trap in thread 'faulty'.",
               trap == std::string::npos ? 0 : trap);
  ASSERT_NE(std::string::npos, report) << log;
  ASSERT_NE(std::string::npos, trap) << log;
  ASSERT_NE(std::string::npos, unhandled) << log;
  EXPECT_NE(std::string::npos, log.find("XCPT_ACCESS_VIOLATION: Invalid write access to 0x", report));

  // The process and other threads go on: a second thread faults the same way.
  LambdaThread again("faulty-again", [] { WriteToNullPointer(); });
  again.start();
  again.waitUntilTheThreadHasExited();
  EXPECT_NE(std::string::npos, TestLogFile::Text().find("Unhandled exception in thread 'faulty-again'."));
}
