// Exception handlers over POSIX signals, and memory attributes from
// /proc/self/maps.
//
// Index:
//   1. The alternate signal stack
//   2. Report and context records
//   3. Passing a fault on, the signal handler and its installation
//   4. Memory mappings from /proc/self/maps
//   5. Registering and removing handlers, and the jump out
//   6. DosQueryMem
//   7. Alternate stacks for new threads
//
// A processor fault arrives as SIGSEGV, SIGBUS, SIGILL or SIGFPE on the
// faulting thread's alternate signal stack. The signal handler copies the
// signal information and the register context into OS/2's report and context
// records on that stack and calls the thread's registered handlers, newest
// first; a handler recovers by jumping out (LxLongJmp). The signal handler
// allocates nothing and writes nothing, and neither may the handlers it
// calls: whatever they want to report, they report after the jump.
//
// A fault that no handler takes goes to the signal's previous disposition,
// so that a process without handlers dies as it would have (or a sanitizer
// run-time that was there first still sees it).

#include <fcntl.h>
#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>

#include "altstack.h"
#include "fd.h"
#include "os2/dossem.h"
#include "os2/dosexcept.h"

namespace os2 {
namespace {

constexpr int FaultSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE};
constexpr int FaultSignalCount = sizeof FaultSignals / sizeof FaultSignals[0];

// --- 1. The alternate signal stack ---------------------------------------------------

// The fault handler's frames plus a sanitizer's instrumentation fit easily.
constexpr size_t AltStackSize = 64 * 1024;

// Addresses below this are never mapped (the kernel's mmap_min_addr), and
// addresses from the top bound on are outside the user address space.
constexpr uintptr_t LowestValidAddress = 0x10000;
constexpr uintptr_t UserSpaceEnd = 0x00007FFFFFFFF000ULL;

struct sigaction previousActions[FaultSignalCount];
std::once_flag installOnce;
bool installed = false;

// The calling thread's information block, kept where the signal handler can
// read it without running any initialisation code.
thread_local PTIB faultTib = nullptr;

// An alternate signal stack for the calling thread, so that a stack overflow
// still reaches the handlers; put back to what was there when the thread ends.
class AltSignalStack
{
public:
  AltSignalStack() = default;
  AltSignalStack(const AltSignalStack&) = delete;
  AltSignalStack& operator=(const AltSignalStack&) = delete;

  void ensure()
  {
    if (checked)
      return;
    checked = true;
    stack_t current{};
    if (sigaltstack(nullptr, &current) != 0 || !(current.ss_flags & SS_DISABLE))
      return;  // The thread has one already.
    memory.reset(new (std::nothrow) char[AltStackSize]);
    if (!memory)
      return;
    stack_t mine{};
    mine.ss_sp = memory.get();
    mine.ss_size = AltStackSize;
    if (sigaltstack(&mine, nullptr) != 0)
      memory.reset();
  }

  ~AltSignalStack()
  {
    if (!memory)
      return;
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    // When the stack cannot be switched off it must stay allocated.
    if (sigaltstack(&off, nullptr) != 0)
      (void)memory.release();
  }

private:
  bool checked = false;
  std::unique_ptr<char[]> memory;
};

thread_local AltSignalStack altSignalStack;

[[nodiscard]] int SignalIndex(int sig)
{
  for (int i = 0; i < FaultSignalCount; i++)
    if (FaultSignals[i] == sig)
      return i;
  return -1;
}

// --- 2. Report and context records ---------------------------------------------------

// The exception number and parameters of a fault signal.
void FillReport(int sig, const siginfo_t* info, const ucontext_t* uc, EXCEPTIONREPORTRECORD& report)
{
  // A code of 0 or less means the signal was sent (kill, raise, tgkill),
  // not raised by the processor: its details are unknown.
  bool byProcessor = info != nullptr && info->si_code > 0;
  bool pageFault = false;
  unsigned long long errorCode = 0;
#if defined(__x86_64__)
  if (byProcessor && uc != nullptr) {
    pageFault = uc->uc_mcontext.gregs[REG_TRAPNO] == 14;
    errorCode = static_cast<unsigned long long>(uc->uc_mcontext.gregs[REG_ERR]);
  }
  report.ExceptionAddress = uc != nullptr ? reinterpret_cast<PVOID>(uc->uc_mcontext.gregs[REG_RIP]) : nullptr;
#else
  (void)uc;
  report.ExceptionAddress = nullptr;
#endif

  switch (sig) {
  case SIGSEGV:
  case SIGBUS: {
    report.ExceptionNum = XCPT_ACCESS_VIOLATION;
    report.cParameters = 2;
    ULONG access = XCPT_UNKNOWN_ACCESS;
    // Bit 1 of a page fault's error code is a write, bit 4 an instruction
    // fetch. A protection fault (SI_KERNEL) names no address.
    if (pageFault)
      access = (errorCode & 0x10) ? XCPT_EXECUTE_ACCESS : (errorCode & 0x02) ? XCPT_WRITE_ACCESS : XCPT_READ_ACCESS;
    report.ExceptionInfo[0] = access;
    report.ExceptionInfo[1] =
        byProcessor && info->si_code != SI_KERNEL ? reinterpret_cast<ULONG_PTR>(info->si_addr) : 0;
    break;
  }
  case SIGILL:
    report.ExceptionNum = byProcessor && (info->si_code == ILL_PRVOPC || info->si_code == ILL_PRVREG)
                              ? XCPT_PRIVILEGED_INSTRUCTION
                              : XCPT_ILLEGAL_INSTRUCTION;
    break;
  case SIGFPE:
    report.ExceptionNum = XCPT_FLOAT_INVALID_OPERATION;
    if (byProcessor) {
      switch (info->si_code) {
      case FPE_INTDIV:
        report.ExceptionNum = XCPT_INTEGER_DIVIDE_BY_ZERO;
        break;
      case FPE_INTOVF:
        report.ExceptionNum = XCPT_INTEGER_OVERFLOW;
        break;
      case FPE_FLTDIV:
        report.ExceptionNum = XCPT_FLOAT_DIVIDE_BY_ZERO;
        break;
      case FPE_FLTOVF:
        report.ExceptionNum = XCPT_FLOAT_OVERFLOW;
        break;
      case FPE_FLTUND:
        report.ExceptionNum = XCPT_FLOAT_UNDERFLOW;
        break;
      case FPE_FLTRES:
        report.ExceptionNum = XCPT_FLOAT_INEXACT_RESULT;
        break;
      case FPE_FLTSUB:
        report.ExceptionNum = XCPT_ARRAY_BOUNDS_EXCEEDED;
        break;
      default:
        break;
      }
    }
    break;
  default:
    break;
  }
}

#if defined(__x86_64__)
[[nodiscard]] ULONG SegmentDs()
{
  unsigned short v;
  __asm__ volatile("mov %%ds, %0" : "=r"(v));
  return v;
}
[[nodiscard]] ULONG SegmentEs()
{
  unsigned short v;
  __asm__ volatile("mov %%es, %0" : "=r"(v));
  return v;
}
[[nodiscard]] ULONG SegmentSs()
{
  unsigned short v;
  __asm__ volatile("mov %%ss, %0" : "=r"(v));
  return v;
}

// The kernel saves CS, GS, FS and (when it says so) SS in one word.
constexpr unsigned long SigcontextSsFlag = 0x2;

void FillContext(const ucontext_t* uc, CONTEXTRECORD& ctx)
{
  const greg_t* g = uc->uc_mcontext.gregs;
  ctx.ContextFlags = CONTEXT_CONTROL | CONTEXT_INTEGER | CONTEXT_SEGMENTS;
  unsigned long long csgsfs = static_cast<unsigned long long>(g[REG_CSGSFS]);
  ctx.ctx_SegCs = static_cast<ULONG>(csgsfs & 0xFFFF);
  ctx.ctx_SegGs = static_cast<ULONG>((csgsfs >> 16) & 0xFFFF);
  ctx.ctx_SegFs = static_cast<ULONG>((csgsfs >> 32) & 0xFFFF);
  ctx.ctx_SegSs = (uc->uc_flags & SigcontextSsFlag) ? static_cast<ULONG>((csgsfs >> 48) & 0xFFFF) : SegmentSs();
  // 64-bit mode ignores DS and ES and the kernel does not save them; they
  // are the same in the handler as at the fault.
  ctx.ctx_SegDs = SegmentDs();
  ctx.ctx_SegEs = SegmentEs();
  ctx.ctx_RegRax = static_cast<ULONGLONG>(g[REG_RAX]);
  ctx.ctx_RegRbx = static_cast<ULONGLONG>(g[REG_RBX]);
  ctx.ctx_RegRcx = static_cast<ULONGLONG>(g[REG_RCX]);
  ctx.ctx_RegRdx = static_cast<ULONGLONG>(g[REG_RDX]);
  ctx.ctx_RegRsi = static_cast<ULONGLONG>(g[REG_RSI]);
  ctx.ctx_RegRdi = static_cast<ULONGLONG>(g[REG_RDI]);
  ctx.ctx_RegR8 = static_cast<ULONGLONG>(g[REG_R8]);
  ctx.ctx_RegR9 = static_cast<ULONGLONG>(g[REG_R9]);
  ctx.ctx_RegR10 = static_cast<ULONGLONG>(g[REG_R10]);
  ctx.ctx_RegR11 = static_cast<ULONGLONG>(g[REG_R11]);
  ctx.ctx_RegR12 = static_cast<ULONGLONG>(g[REG_R12]);
  ctx.ctx_RegR13 = static_cast<ULONGLONG>(g[REG_R13]);
  ctx.ctx_RegR14 = static_cast<ULONGLONG>(g[REG_R14]);
  ctx.ctx_RegR15 = static_cast<ULONGLONG>(g[REG_R15]);
  ctx.ctx_RegRbp = static_cast<ULONGLONG>(g[REG_RBP]);
  ctx.ctx_RegRip = static_cast<ULONGLONG>(g[REG_RIP]);
  ctx.ctx_RFlags = static_cast<ULONGLONG>(g[REG_EFL]);
  ctx.ctx_RegRsp = static_cast<ULONGLONG>(g[REG_RSP]);
}

// A handler that answers XCPT_CONTINUE_EXECUTION resumes the thread with the
// registers it left in the context record.
void StoreContext(const CONTEXTRECORD& ctx, ucontext_t* uc)
{
  greg_t* g = uc->uc_mcontext.gregs;
  g[REG_RAX] = static_cast<greg_t>(ctx.ctx_RegRax);
  g[REG_RBX] = static_cast<greg_t>(ctx.ctx_RegRbx);
  g[REG_RCX] = static_cast<greg_t>(ctx.ctx_RegRcx);
  g[REG_RDX] = static_cast<greg_t>(ctx.ctx_RegRdx);
  g[REG_RSI] = static_cast<greg_t>(ctx.ctx_RegRsi);
  g[REG_RDI] = static_cast<greg_t>(ctx.ctx_RegRdi);
  g[REG_R8] = static_cast<greg_t>(ctx.ctx_RegR8);
  g[REG_R9] = static_cast<greg_t>(ctx.ctx_RegR9);
  g[REG_R10] = static_cast<greg_t>(ctx.ctx_RegR10);
  g[REG_R11] = static_cast<greg_t>(ctx.ctx_RegR11);
  g[REG_R12] = static_cast<greg_t>(ctx.ctx_RegR12);
  g[REG_R13] = static_cast<greg_t>(ctx.ctx_RegR13);
  g[REG_R14] = static_cast<greg_t>(ctx.ctx_RegR14);
  g[REG_R15] = static_cast<greg_t>(ctx.ctx_RegR15);
  g[REG_RBP] = static_cast<greg_t>(ctx.ctx_RegRbp);
  g[REG_RIP] = static_cast<greg_t>(ctx.ctx_RegRip);
  g[REG_EFL] = static_cast<greg_t>(ctx.ctx_RFlags);
  g[REG_RSP] = static_cast<greg_t>(ctx.ctx_RegRsp);
}
#else
void FillContext(const ucontext_t*, CONTEXTRECORD& ctx)
{
  ctx.ContextFlags = 0;  // The records describe x86-64 registers only.
}
void StoreContext(const CONTEXTRECORD&, ucontext_t*) {}
#endif

// --- 3. Passing a fault on, the signal handler and its installation ------------------

// Hands an unhandled fault to the disposition that was there before ours.
void PassOn(int sig, siginfo_t* info, void* uc)
{
  int index = SignalIndex(sig);
  const struct sigaction& previous = previousActions[index];
  if ((previous.sa_flags & SA_SIGINFO) && previous.sa_sigaction != nullptr) {
    previous.sa_sigaction(sig, info, uc);
    return;
  }
  if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
    previous.sa_handler(sig);
    return;
  }
  // The default action: a fault that is ignored would only come back.
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  (void)sigemptyset(&dfl.sa_mask);
  (void)sigaction(sig, &dfl, nullptr);
  // A processor fault happens again when the instruction is retried; a sent
  // signal must be sent again, and arrives once this handler has returned.
  if (info == nullptr || info->si_code <= 0)
    (void)raise(sig);
}

void FaultHandler(int sig, siginfo_t* info, void* ucv)
{
  int savedErrno = errno;
  ucontext_t* uc = static_cast<ucontext_t*>(ucv);
  PTIB tib = faultTib;
  if (tib != nullptr && uc != nullptr) {
    EXCEPTIONREPORTRECORD report{};
    CONTEXTRECORD context{};
    FillReport(sig, info, uc, report);
    FillContext(uc, context);
    auto* record = static_cast<PEXCEPTIONREGISTRATIONRECORD>(tib->tib_pexchain);
    while (record != nullptr && record != END_OF_CHAIN) {
      PEXCEPTIONREGISTRATIONRECORD previous = record->prev_structure;
      if (record->ExceptionHandler != nullptr) {
        ULONG rc = record->ExceptionHandler(&report, record, &context, nullptr);
        if (rc == XCPT_CONTINUE_EXECUTION) {
          StoreContext(context, uc);
          errno = savedErrno;
          return;
        }
      }
      record = previous;
    }
  }
  PassOn(sig, info, ucv);
  errno = savedErrno;
}

void InstallHandlers()
{
  struct sigaction action {};
  action.sa_sigaction = FaultHandler;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  (void)sigemptyset(&action.sa_mask);
  bool ok = true;
  for (int i = 0; i < FaultSignalCount; i++)
    if (sigaction(FaultSignals[i], &action, &previousActions[i]) != 0)
      ok = false;
  installed = ok;
}

// --- 4. Memory mappings from /proc/self/maps -----------------------------------------

// One line of /proc/self/maps.
struct Mapping {
  uintptr_t start;
  uintptr_t end;
  ULONG flags;
};

[[nodiscard]] bool ParseHex(const char*& p, const char* end, uintptr_t& value)
{
  value = 0;
  const char* begin = p;
  while (p < end) {
    char c = *p;
    int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0)
      break;
    value = value * 16 + static_cast<uintptr_t>(digit);
    p++;
  }
  return p > begin;
}

[[nodiscard]] bool ParseMapping(const char* p, const char* end, Mapping& m)
{
  if (!ParseHex(p, end, m.start) || p >= end || *p++ != '-' || !ParseHex(p, end, m.end))
    return false;
  if (end - p < 5 || *p++ != ' ')
    return false;
  m.flags = PAG_COMMIT;
  if (p[0] == 'r')
    m.flags |= PAG_READ;
  if (p[1] == 'w')
    m.flags |= PAG_WRITE;
  if (p[2] == 'x')
    m.flags |= PAG_EXECUTE;
  if (p[3] == 's')
    m.flags |= PAG_SHARED;
  return true;
}

// Finds the mapping that holds the address, or the first one above it.
// False when the table cannot be read.
[[nodiscard]] bool FindMapping(uintptr_t address, Mapping& found, bool& inside)
{
  UniqueFd fd(open("/proc/self/maps", O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0)
    return false;
  inside = false;
  bool haveNext = false;
  char buffer[8192];
  size_t filled = 0;
  for (;;) {
    ssize_t n = read(fd.get(), buffer + filled, sizeof buffer - filled);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      return false;
    }
    filled += static_cast<size_t>(n);
    size_t lineStart = 0;
    for (size_t i = 0; i < filled; i++) {
      if (buffer[i] != '\n')
        continue;
      Mapping m{};
      if (ParseMapping(buffer + lineStart, buffer + i, m)) {
        if (address >= m.start && address < m.end) {
          found = m;
          inside = true;
          return true;
        }
        if (m.start > address && !haveNext) {
          found = m;
          haveNext = true;
        }
      }
      lineStart = i + 1;
    }
    if (n == 0)
      break;
    // Keep the unfinished line; a line longer than the buffer is dropped.
    if (lineStart == 0 && filled == sizeof buffer)
      filled = 0;
    else {
      std::memmove(buffer, buffer + lineStart, filled - lineStart);
      filled -= lineStart;
    }
  }
  if (!haveNext)
    found = Mapping{UserSpaceEnd, UserSpaceEnd, 0};
  return true;
}

// --- 5. Registering and removing handlers, and the jump out --------------------------

// The records this thread registered, oldest first. Unregistering works from
// this list and never follows the chain: records that a recovery jump
// abandoned lie in stack memory that later calls have reused.
struct RegisteredRecords {
  static constexpr int MaxRecords = 256;
  PEXCEPTIONREGISTRATIONRECORD records[MaxRecords];
  int count = 0;
};

thread_local RegisteredRecords registered;

}  // namespace
}  // namespace os2

APIRET DosSetExceptionHandler(PEXCEPTIONREGISTRATIONRECORD registration)
{
  if (registration == nullptr || registration->ExceptionHandler == nullptr)
    return ERROR_INVALID_PARAMETER;
  PTIB tib = nullptr;
  APIRET rc = DosGetInfoBlocks(&tib, nullptr);
  if (rc != NO_ERROR || tib == nullptr)
    return rc != NO_ERROR ? rc : ERROR_INVALID_PARAMETER;
  std::call_once(os2::installOnce, os2::InstallHandlers);
  if (!os2::installed)
    return ERROR_NOT_SUPPORTED;
  os2::RegisteredRecords& list = os2::registered;
  if (list.count == os2::RegisteredRecords::MaxRecords)
    return ERROR_NOT_ENOUGH_MEMORY;
  os2::altSignalStack.ensure();
  os2::faultTib = tib;
  registration->prev_structure = static_cast<PEXCEPTIONREGISTRATIONRECORD>(tib->tib_pexchain);
  // The signal handler of this very thread reads the chain: the record must
  // be complete before it becomes the head.
  std::atomic_signal_fence(std::memory_order_seq_cst);
  tib->tib_pexchain = registration;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  list.records[list.count++] = registration;
  return NO_ERROR;
}

APIRET DosUnsetExceptionHandler(PEXCEPTIONREGISTRATIONRECORD registration)
{
  if (registration == nullptr)
    return ERROR_INVALID_PARAMETER;
  PTIB tib = nullptr;
  APIRET rc = DosGetInfoBlocks(&tib, nullptr);
  if (rc != NO_ERROR || tib == nullptr)
    return rc != NO_ERROR ? rc : ERROR_INVALID_PARAMETER;
  os2::RegisteredRecords& list = os2::registered;
  int index = list.count - 1;
  while (index >= 0 && list.records[index] != registration)
    index--;
  if (index < 0)
    return ERROR_INVALID_PARAMETER;
  // The record and every record registered after it leave the chain.
  list.count = index;
  tib->tib_pexchain = index > 0 ? list.records[index - 1] : END_OF_CHAIN;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  return NO_ERROR;
}

void LxLongJmp(LXJMPBUF buf, int value)
{
  siglongjmp(buf, value);
}

// --- 6. DosQueryMem ------------------------------------------------------------------

APIRET DosQueryMem(PVOID address, PULONG size, PULONG flags)
{
  if (size == nullptr || flags == nullptr)
    return ERROR_INVALID_PARAMETER;
  uintptr_t a = reinterpret_cast<uintptr_t>(address);
  if (a < os2::LowestValidAddress || a >= os2::UserSpaceEnd)
    return ERROR_INVALID_ADDRESS;
  os2::Mapping m{};
  bool inside = false;
  if (!os2::FindMapping(a, m, inside))
    return ERROR_ACCESS_DENIED;
  uintptr_t runEnd = inside ? m.end : m.start;
  ULONG f = inside ? m.flags : PAG_FREE;
  if (inside && a == m.start)
    f |= PAG_BASE;
  uintptr_t wanted = *size;
  uintptr_t run = runEnd - a;
  *size = static_cast<ULONG>(run < wanted ? run : wanted);
  *flags = f;
  return NO_ERROR;
}

// --- 7. Alternate stacks for new threads ---------------------------------------------

namespace os2 {

void EnsureAltSignalStack()
{
  altSignalStack.ensure();
}

}  // namespace os2
