/*
 * Raises faults and signals and checks the OS/2 exceptions the registered handlers get, then
 * checks DosQueryMem against known mappings. Trapped drives most tests: it registers a Recovery,
 * runs the body, and RecoveringHandler saves what it was given and jumps back into Trapped. The
 * saved report and context are compared after that. Records form a chain per thread with the
 * newest first, so each one must be removed before its stack frame goes away.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "os2.h"

namespace {

// A registration record with its recovery point and what the handler saw.
struct Recovery {
  EXCEPTIONREGISTRATIONRECORD registration;  // first: the handler gets its address
  LXJMPBUF jump;
  EXCEPTIONREPORTRECORD report;
  CONTEXTRECORD context;
  int calls;
};

// Gets back to the whole Recovery from the record's address, which works because the record is its
// first member. The report and context are copied before the jump, since it abandons the call that
// supplied them. The jump does not come back, so there is no return value.
ULONG RecoveringHandler(PEXCEPTIONREPORTRECORD report, PEXCEPTIONREGISTRATIONRECORD registration,
                        PCONTEXTRECORD context, PVOID)
{
  Recovery* r = reinterpret_cast<Recovery*>(registration);
  r->calls++;
  r->report = *report;
  r->context = *context;
  LxLongJmp(r->jump, 1);
}

// Counts across all tests, so a test that checks it has to reset it first.
std::atomic<int> passingCalls{0};

ULONG PassingHandler(PEXCEPTIONREPORTRECORD, PEXCEPTIONREGISTRATIONRECORD, PCONTEXTRECORD, PVOID)
{
  passingCalls++;
  return XCPT_CONTINUE_SEARCH;
}

// Faults in inline assembly, which the sanitizers do not instrument.
void WriteTo(volatile void* address)
{
#if defined(__x86_64__)
  __asm__ volatile("movl $1, (%0)" : : "r"(address) : "memory");
#else
  (void)address;
  // A raised signal carries no fault address, so the tests check access kind and address of real
  // faults on x86-64 alone.
  raise(SIGSEGV);
#endif
}

int ReadFrom(volatile void* address)
{
#if defined(__x86_64__)
  int value;
  __asm__ volatile("movl (%1), %0" : "=r"(value) : "r"(address) : "memory");
  return value;
#else
  (void)address;
  raise(SIGSEGV);
  return 0;
#endif
}

// Runs the body with a recovering record registered; true when it trapped.
template <class Body>
bool Trapped(Recovery& r, Body body)
{
  // Clearing the record makes calls start at 0 and leaves exception number 0 when nothing trapped.
  std::memset(&r, 0, sizeof r);
  r.registration.ExceptionHandler = RecoveringHandler;
  EXPECT_EQ(NO_ERROR, DosSetExceptionHandler(&r.registration));
  bool trapped = false;
  // Returns 0 at first and 1 when the handler jumps back. Trapped itself has to make this call,
  // since its frame must still be live at the time of the jump.
  if (LxSetJmp(r.jump) == 0)
    body();
  else
    trapped = true;
  // This also drops records the body registered and left behind when the jump cut it short.
  EXPECT_EQ(NO_ERROR, DosUnsetExceptionHandler(&r.registration));
  return trapped;
}

}  // namespace

TEST(ExceptionHandler, NullWriteReportsWriteAccessAtAddressZero)
{
  Recovery r;
  ASSERT_TRUE(Trapped(r, [] { WriteTo(nullptr); }));
  EXPECT_EQ(1, r.calls);
  EXPECT_EQ(XCPT_ACCESS_VIOLATION, r.report.ExceptionNum);
  // An access violation has two parameters: the kind of access and the address it was aimed at.
  EXPECT_EQ(2u, r.report.cParameters);
#if defined(__x86_64__)
  EXPECT_EQ(static_cast<ULONG_PTR>(XCPT_WRITE_ACCESS), r.report.ExceptionInfo[0]);
  EXPECT_EQ(0u, r.report.ExceptionInfo[1]);
  EXPECT_EQ(static_cast<ULONG>(CONTEXT_CONTROL | CONTEXT_INTEGER | CONTEXT_SEGMENTS), r.context.ContextFlags);
  // The report and the saved registers must name the same instruction.
  EXPECT_EQ(reinterpret_cast<ULONG_PTR>(r.report.ExceptionAddress), r.context.ctx_RegRip);
  EXPECT_NE(0u, r.context.ctx_RegRsp);
  EXPECT_NE(0u, r.context.ctx_SegCs);
#endif
}

TEST(ExceptionHandler, ReadOfAnInaccessiblePageReportsReadAccessAndItsAddress)
{
  // A page without access stays reserved, so nothing else can be mapped there
  // before the read.
  long page = sysconf(_SC_PAGESIZE);
  void* mapped = mmap(nullptr, static_cast<size_t>(page), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(MAP_FAILED, mapped);
  // Eight bytes into the page, so that reporting just the start of the page would be noticed.
  char* target = static_cast<char*>(mapped) + 8;
  Recovery r;
  ASSERT_TRUE(Trapped(r, [&] { (void)ReadFrom(target); }));
#if defined(__x86_64__)
  EXPECT_EQ(static_cast<ULONG_PTR>(XCPT_READ_ACCESS), r.report.ExceptionInfo[0]);
  EXPECT_EQ(reinterpret_cast<ULONG_PTR>(target), r.report.ExceptionInfo[1]);
#endif
  EXPECT_EQ(0, munmap(mapped, static_cast<size_t>(page)));
}

// Leaving a signal handler by a jump can leave its signal blocked, and a real fault on a blocked
// signal ends the process. Repeating both kinds shows that each recovery makes the next one
// possible.
TEST(ExceptionHandler, FaultsAfterARecoveryAreCaughtAgain)
{
  for (int i = 0; i < 5; i++) {
    Recovery r;
    EXPECT_TRUE(Trapped(r, [] { WriteTo(nullptr); })) << i;
    EXPECT_TRUE(Trapped(r, [] { raise(SIGFPE); })) << i;
  }
}

TEST(ExceptionHandler, SentSignalsBecomeExceptionsWithUnknownDetails)
{
  const struct {
    int signal;
    ULONG number;
  } cases[] = {{SIGSEGV, XCPT_ACCESS_VIOLATION},
               {SIGBUS, XCPT_ACCESS_VIOLATION},
               {SIGILL, XCPT_ILLEGAL_INSTRUCTION},
               {SIGFPE, XCPT_FLOAT_INVALID_OPERATION}};
  for (const auto& c : cases) {
    Recovery r;
    ASSERT_TRUE(Trapped(r, [&] { raise(c.signal); })) << c.signal;
    EXPECT_EQ(c.number, r.report.ExceptionNum) << c.signal;
    // A sent signal has no access behind it, so the kind is unknown and the address 0.
    if (c.number == XCPT_ACCESS_VIOLATION) {
      EXPECT_EQ(static_cast<ULONG_PTR>(XCPT_UNKNOWN_ACCESS), r.report.ExceptionInfo[0]);
      EXPECT_EQ(0u, r.report.ExceptionInfo[1]);
    }
  }
}

TEST(ExceptionHandler, IntegerDivisionByZeroIsItsOwnException)
{
#if defined(__x86_64__)
  Recovery r;
  ASSERT_TRUE(Trapped(r, [] {
    int divisor = 0;
    // Divides 1 by 0; cltd extends the sign of eax into edx, which idivl takes as the upper half.
    // The processor's fault also arrives as SIGFPE, but a merely raised SIGFPE is reported as a
    // floating-point exception, so the two must be told apart.
    __asm__ volatile("movl $1, %%eax\n\tcltd\n\tidivl %0" : : "r"(divisor) : "eax", "edx", "cc");
  }));
  EXPECT_EQ(XCPT_INTEGER_DIVIDE_BY_ZERO, r.report.ExceptionNum);
  EXPECT_EQ(0u, r.report.cParameters);
#else
  GTEST_SKIP() << "x86-64 only";
#endif
}

TEST(ExceptionHandler, NewestRecordIsAskedFirstAndMayPassOn)
{
  Recovery outer;
  passingCalls = 0;
  ASSERT_TRUE(Trapped(outer, [] {
    // The inner record lives in the body's frame, which the jump abandons. It is never unset here;
    // removing the outer record in Trapped takes it off the chain too.
    EXCEPTIONREGISTRATIONRECORD inner{};
    inner.ExceptionHandler = PassingHandler;
    EXPECT_EQ(NO_ERROR, DosSetExceptionHandler(&inner));
    raise(SIGSEGV);
  }));
  EXPECT_EQ(1, passingCalls);
  EXPECT_EQ(1, outer.calls);
}

TEST(ExceptionHandler, UnsetRemovesTheRecordAndTheRecordsAfterIt)
{
  PTIB tib = nullptr;
  ASSERT_EQ(NO_ERROR, DosGetInfoBlocks(&tib, nullptr));
  // The chain need not be empty before the test, so the old head is kept for the comparison.
  void* head = tib->tib_pexchain;
  EXCEPTIONREGISTRATIONRECORD first{};
  EXCEPTIONREGISTRATIONRECORD second{};
  first.ExceptionHandler = PassingHandler;
  second.ExceptionHandler = PassingHandler;
  ASSERT_EQ(NO_ERROR, DosSetExceptionHandler(&first));
  ASSERT_EQ(NO_ERROR, DosSetExceptionHandler(&second));
  EXPECT_EQ(&second, tib->tib_pexchain);
  EXPECT_EQ(NO_ERROR, DosUnsetExceptionHandler(&first));
  EXPECT_EQ(head, tib->tib_pexchain);
  // Removing the first record took the second with it, so the second is no longer in the chain and
  // cannot be removed again.
  EXPECT_EQ(static_cast<APIRET>(ERROR_INVALID_PARAMETER), DosUnsetExceptionHandler(&second));
  EXPECT_EQ(static_cast<APIRET>(ERROR_INVALID_PARAMETER), DosSetExceptionHandler(nullptr));
}

namespace {

// Carries the outcome from the thread to the test. The outcome is written before done is set under
// the lock, so a waiter that sees done sees it too.
struct ThreadResult {
  std::mutex lock;
  std::condition_variable cv;
  bool done = false;
  bool trapped = false;
  ULONG number = 0;
  int depth = 0;
};

int Recurse(int depth)
{
  // No stack holds this many frames; the bound only tells the compiler that
  // the recursion ends.
  if (depth > 100000000)
    return 0;
  // The volatile array and the addition after the call keep a real frame for each level; a plain
  // tail call could become a loop and never fill the stack.
  volatile char frame[512];
  frame[0] = static_cast<char>(depth);
  return Recurse(depth + 1) + frame[0];
}

void OverflowEntry(void* arg)
{
  ThreadResult* result = static_cast<ThreadResult*>(arg);
  Recovery r;
  result->trapped = Trapped(r, [] { (void)Recurse(0); });
  result->number = r.report.ExceptionNum;
  std::lock_guard<std::mutex> guard(result->lock);
  result->done = true;
  result->cv.notify_all();
}

}  // namespace

TEST(ExceptionHandler, StackOverflowOfAThreadIsCaughtOnTheAlternateStack)
{
  ThreadResult result;
  // The small stack makes the overflow quick to reach. The handler cannot run on the full stack,
  // so it needs another one.
  ASSERT_NE(-1, _beginthread(OverflowEntry, nullptr, 65536, &result));
  std::unique_lock<std::mutex> guard(result.lock);
  // The time limit turns a thread that never reports back into a failure and not a hang.
  ASSERT_TRUE(result.cv.wait_for(guard, std::chrono::seconds(20), [&] { return result.done; }));
  EXPECT_TRUE(result.trapped);
  EXPECT_EQ(XCPT_ACCESS_VIOLATION, result.number);
}

TEST(ExceptionHandlerDeathTest, FaultWithoutAHandlerEndsTheProcess)
{
  // This style starts the test program anew for each death check, which avoids forking a process
  // that may already have other threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Install the layer's signal handlers first, then fault with none registered.
  EXCEPTIONREGISTRATIONRECORD record{};
  record.ExceptionHandler = PassingHandler;
  ASSERT_EQ(NO_ERROR, DosSetExceptionHandler(&record));
  ASSERT_EQ(NO_ERROR, DosUnsetExceptionHandler(&record));
  EXPECT_DEATH(raise(SIGSEGV), "");
  // A real fault happens again when its handler returns, but a raised signal does not, so both
  // ways of ending are checked.
  EXPECT_DEATH(WriteTo(nullptr), "");
}

TEST(QueryMem, AnswersFromTheProcessMappings)
{
  long page = sysconf(_SC_PAGESIZE);
  size_t size = static_cast<size_t>(page) * 4;
  char* block = static_cast<char*>(mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(MAP_FAILED, static_cast<void*>(block));
  // Makes the third of four pages read-only, which splits the block into runs of two, one and one
  // pages.
  ASSERT_EQ(0, mprotect(block + 2 * page, static_cast<size_t>(page), PROT_READ));

  ULONG length = 0x100000;
  ULONG flags = 0;
  ASSERT_EQ(NO_ERROR, DosQueryMem(block, &length, &flags));
  // PAG_BASE appears because the address is the start of the mapping; the query inside the third
  // page below must not have it.
  EXPECT_EQ(static_cast<ULONG>(PAG_READ | PAG_WRITE | PAG_COMMIT | PAG_BASE), flags);
  EXPECT_EQ(static_cast<ULONG>(2 * page), length);  // The run ends where the attributes change.

  // The length is both input and output, so it is set anew before each group. The address is in
  // the middle of a page, and the answer stays at the single byte asked for.
  length = 1;
  ASSERT_EQ(NO_ERROR, DosQueryMem(block + 2 * page + 5, &length, &flags));
  EXPECT_EQ(static_cast<ULONG>(PAG_READ | PAG_COMMIT), flags);
  EXPECT_EQ(1u, length);

  ASSERT_EQ(0, munmap(block, size));
  length = 1;
  // Unmapped memory is a valid question with the answer free, not an error.
  ASSERT_EQ(NO_ERROR, DosQueryMem(block + 100, &length, &flags));
  EXPECT_EQ(static_cast<ULONG>(PAG_FREE), flags);

  length = 1;
  // Addresses a program cannot use are errors: null, the very low range, and the upper half that
  // x86-64 keeps for the kernel.
  EXPECT_EQ(static_cast<APIRET>(ERROR_INVALID_ADDRESS), DosQueryMem(nullptr, &length, &flags));
  EXPECT_EQ(static_cast<APIRET>(ERROR_INVALID_ADDRESS), DosQueryMem(reinterpret_cast<PVOID>(0x1000), &length, &flags));
  EXPECT_EQ(static_cast<APIRET>(ERROR_INVALID_ADDRESS),
            DosQueryMem(reinterpret_cast<PVOID>(0xFFFF800000000000ULL), &length, &flags));

  length = 1;
  // A function of this program gives an address in mapped code, which can be executed but not
  // written.
  ASSERT_EQ(NO_ERROR, DosQueryMem(reinterpret_cast<PVOID>(&WriteTo), &length, &flags));
  EXPECT_TRUE(flags & PAG_EXECUTE);
  EXPECT_FALSE(flags & PAG_WRITE);
}
