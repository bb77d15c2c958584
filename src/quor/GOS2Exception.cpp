/*
 * Turns a hardware fault on a thread into a jump back to a prepared recovery point, and later into
 * a readable report. A Handler enters itself in a registry shared by all threads and then installs
 * its registration record for the current thread. When a fault is dispatched, the static routine
 * looks the record up in that registry, copies the fault's report and context into the Handler and
 * jumps to its recovery point. Ordinary code can then call getExceptionInfo, which formats those
 * copies together with data queried at that moment.
 */
#include "quor/GOS2Exception.h"

#include <atomic>
#include <cstring>
#include <thread>

#include "quor/primitives/GVArgs.h"
#include "quor/util/GVector.h"

namespace {

// The registry of handlers of all threads. The handler routine reads it from
// inside the fault dispatch, where no lock that can wait for the faulting
// thread itself may be taken; a spin lock with an owner flag serves, and it
// is held only around plain array operations.
std::atomic<GVector<GOS2Exception::Handler*>*> registry{nullptr};
std::atomic_flag registryLock = ATOMIC_FLAG_INIT;
// Kept per thread so that the fault routine can tell its own hold on the lock, which would never
// end, from another thread's hold, which it can wait out.
thread_local bool holdsRegistryLock = false;

// Holds the registry lock for one scope. The lock is not recursive: a second guard on the same
// thread would spin forever, so Registry(), which may take the lock itself, must be called before
// a guard is made.
class RegistryGuard
{
public:
  RegistryGuard()
  {
    while (registryLock.test_and_set(std::memory_order_acquire))
      std::this_thread::yield();
    holdsRegistryLock = true;
  }
  ~RegistryGuard()
  {
    holdsRegistryLock = false;
    registryLock.clear(std::memory_order_release);
  }
  RegistryGuard(const RegistryGuard&) = delete;
  RegistryGuard& operator=(const RegistryGuard&) = delete;
};

// Created on first use (never destroyed: handlers of other threads may leave
// it during exit).
GVector<GOS2Exception::Handler*>& Registry()
{
  // The acquire pairs with the release store below, so a thread that sees the pointer also sees
  // the finished vector.
  GVector<GOS2Exception::Handler*>* r = registry.load(std::memory_order_acquire);
  if (r == nullptr) {
    RegistryGuard guard;
    // Looked at again under the lock, because another thread may have created the vector since the
    // first look; without this, two threads could each make one and handlers would be lost.
    // Relaxed order is enough, as taking the lock already orders the read.
    r = registry.load(std::memory_order_relaxed);
    if (r == nullptr) {
      r = new GVector<GOS2Exception::Handler*>(64, -3);
      registry.store(r, std::memory_order_release);
    }
  }
  return *r;
}

// The last test is a numeric range: it relies on the floating-point and integer arithmetic
// exceptions being numbered consecutively up to the privileged instruction one. Numbers refused
// here go on to the next handler in the chain.
[[nodiscard]] bool IsHandledException(ULONG number)
{
  return number == XCPT_ACCESS_VIOLATION || number == XCPT_ILLEGAL_INSTRUCTION ||
         number == XCPT_INVALID_LOCK_SEQUENCE ||
         (number >= XCPT_FLOAT_DENORMAL_OPERAND && number <= XCPT_PRIVILEGED_INSTRUCTION);
}

// Sixteen upper-case hexadecimal digits of a 64-bit register or address.
[[nodiscard]] GString Hex16(unsigned long long value)
{
  static const char digits[] = "0123456789ABCDEF";
  char text[17];
  // Filled from the right, lowest four bits first, so leading zeros appear by themselves: 0x1F
  // puts F at index 15, 1 at index 14 and 0 in the rest.
  for (int i = 15; i >= 0; i--) {
    text[i] = digits[value & 0xF];
    value >>= 4;
  }
  text[16] = '\0';
  return GString(text);
}

[[nodiscard]] GString DescribeException(const EXCEPTIONREPORTRECORD& report, const CONTEXTRECORD& context)
{
  switch (report.ExceptionNum) {
  case XCPT_ACCESS_VIOLATION: {
    GString text("XCPT_ACCESS_VIOLATION: ");
    // For an access violation the first parameter holds the kind of access and the second the
    // address.
    ULONG_PTR access = report.ExceptionInfo[0];
    GString address = Hex16(report.ExceptionInfo[1]);
    GVArgs dsAndAddress(static_cast<int>(context.ctx_SegDs));
    dsAndAddress.add(address);
    // The kinds are bits tested in this order, so the first match decides the text. The unknown
    // kind is compared as a whole value because it has no bit of its own.
    if (access & XCPT_READ_ACCESS)
      text += GString("Invalid read access from 0x%04X:%s", dsAndAddress);
    else if (access & XCPT_WRITE_ACCESS)
      text += GString("Invalid write access to 0x%04X:%s", dsAndAddress);
    else if (access & XCPT_SPACE_ACCESS)
      text += GString("Invalid space access at 0x%04X",
                      GVArgs(static_cast<unsigned long long>(report.ExceptionInfo[1] & 0xFFFF)));
    else if (access & XCPT_LIMIT_ACCESS)
      text += "Invalid limit access occurred";
    else if (access == XCPT_UNKNOWN_ACCESS)
      text += GString("Unknown at 0x%04X:%s", dsAndAddress);
    return text;
  }
  case XCPT_INTEGER_DIVIDE_BY_ZERO:
    return "XCPT_INTEGER_DIVIDE_BY_ZERO";
  case XCPT_ILLEGAL_INSTRUCTION:
    return "XCPT_ILLEGAL_INSTRUCTION";
  case XCPT_PRIVILEGED_INSTRUCTION:
    return "XCPT_PRIVILEGED_INSTRUCTION";
  case XCPT_INTEGER_OVERFLOW:
    return "XCPT_INTEGER_OVERFLOW";
  case XCPT_FLOAT_DENORMAL_OPERAND:
    return "XCPT_FLOAT_DENORMAL_OPERAND";
  case XCPT_FLOAT_DIVIDE_BY_ZERO:
    return "XCPT_FLOAT_DIVIDE_BY_ZERO";
  case XCPT_FLOAT_INEXACT_RESULT:
    return "XCPT_FLOAT_INEXACT_RESULT";
  case XCPT_FLOAT_INVALID_OPERATION:
    return "XCPT_FLOAT_INVALID_OPERATION";
  case XCPT_FLOAT_OVERFLOW:
    return "XCPT_FLOAT_OVERFLOW";
  case XCPT_FLOAT_STACK_CHECK:
    return "XCPT_FLOAT_STACK_CHECK";
  case XCPT_FLOAT_UNDERFLOW:
    return "XCPT_FLOAT_UNDERFLOW";
  default:
    return "Unknown exception number. Look this up in the OS/2 header files.";
  }
}

// One register line: the name (three characters), the value, and what the
// value points into.
[[nodiscard]] GString RegisterLine(const char* name, unsigned long long value)
{
  return GString(
      "   %s = %s (%s)\n",
      GVArgs(name).add(Hex16(value)).add(GOS2Exception::GetMemoryAttributesText(static_cast<ULONG_PTR>(value))));
}

[[nodiscard]] GString SegmentLine(const char* name, ULONG value)
{
  return GString("   %s = %08X (%s)\n",
                 GVArgs(name).add(static_cast<unsigned int>(value)).add(GOS2Exception::GetMemoryAttributesText(value)));
}

}  // namespace

// A Handler starts with a zeroed context, so the report can tell from its flags that no registers
// were captured. The recovery point is only cleared here; it must be set before any code that may
// fault runs, since the routine jumps to it unconditionally.
GOS2Exception::Handler::Handler(bool logInfo) : logInfo(logInfo), registered(false)
{
  registration.prev_structure = nullptr;
  registration.ExceptionHandler = &GOS2Exception::HandlerRoutine;
  std::memset(&recoveryPoint, 0, sizeof recoveryPoint);
  std::memset(&report, 0, sizeof report);
  std::memset(&context, 0, sizeof context);
  GVector<Handler*>& handlers = Registry();
  {
    // Entered in the registry before the record is installed: a fault arriving in between would
    // otherwise find no matching Handler and be passed on.
    RegistryGuard guard;
    handlers.add(this);
  }
  APIRET rc = DosSetExceptionHandler(&registration);
  registered = rc == NO_ERROR;
  if (!registered)
    GSTATIC_TRACE_(GLog::PROD, GString("DosSetExceptionHandler() returned %d; faults in this stretch are not handled.",
                                       GVArgs(static_cast<int>(rc))));
}

// Undoes the constructor in reverse: the record leaves the thread's chain first, so no fault can
// reach it once its registry entry is gone.
GOS2Exception::Handler::~Handler()
{
  unregister();
  GVector<Handler*>& handlers = Registry();
  RegistryGuard guard;
  for (int i = 0; i < handlers.getCount(); i++) {
    if (handlers[i] == this) {
      handlers.remove(i);
      break;
    }
  }
}

// Can be called early and again by the destructor; the flag makes the second call do nothing. The
// handler chain belongs to a thread, so this must run on the thread that constructed the Handler.
void GOS2Exception::Handler::unregister()
{
  if (!registered)
    return;
  registered = false;
  APIRET rc = DosUnsetExceptionHandler(&registration);
  if (rc != NO_ERROR)
    GSTATIC_TRACE_(GLog::TEST, GString("DosUnsetExceptionHandler() returned %d.", GVArgs(static_cast<int>(rc))));
}

int GOS2Exception::GetRegisteredHandlerCount()
{
  GVector<Handler*>& handlers = Registry();
  RegistryGuard guard;
  return handlers.getCount();
}

ULONG GOS2Exception::HandlerRoutine(PEXCEPTIONREPORTRECORD report, PEXCEPTIONREGISTRATIONRECORD registration,
                                    PCONTEXTRECORD context, PVOID dispatcherContext)
{
  (void)dispatcherContext;
  // Every refusal in this routine returns XCPT_CONTINUE_SEARCH, leaving the fault to the next
  // handler.
  if (report == nullptr || registration == nullptr)
    return XCPT_CONTINUE_SEARCH;
  // Calls made while the chain is being unwound are not new faults, and a nested call comes from a
  // fault inside another handler; jumping to the recovery point would be wrong for either.
  if (report->fHandlerFlags & (EH_UNWINDING | EH_EXIT_UNWIND | EH_NESTED_CALL))
    return XCPT_CONTINUE_SEARCH;
  if (!IsHandledException(report->ExceptionNum))
    return XCPT_CONTINUE_SEARCH;
  // A fault while this thread changes the registry leaves it half changed:
  // nothing in it can be trusted then.
  GVector<Handler*>* handlers = registry.load(std::memory_order_acquire);
  // The pointer is loaded directly, not through Registry(), which could allocate memory inside the
  // fault dispatch. The flag test also keeps the guard below from waiting for a lock this very
  // thread holds.
  if (handlers == nullptr || holdsRegistryLock)
    return XCPT_CONTINUE_SEARCH;
  // The search has its own block so that the lock is released before the jump, which cannot be
  // relied on to run the guard's destructor.
  Handler* handler = nullptr;
  {
    RegistryGuard guard;
    for (int i = 0, n = handlers->getCount(); i < n; i++) {
      Handler* h = (*handlers)[i];
      // The record is matched by address alone and never read. This works only while the
      // registration is the first member of Handler, so that both share one address.
      if (reinterpret_cast<PEXCEPTIONREGISTRATIONRECORD>(h) == registration) {
        handler = h;
        break;
      }
    }
  }
  if (handler == nullptr)
    return XCPT_CONTINUE_SEARCH;
  // Copied because the jump abandons the dispatch that owns the originals.
  std::memcpy(&handler->report, report, sizeof handler->report);
  if (context != nullptr)
    std::memcpy(&handler->context, context, sizeof handler->context);
  // Does not return; the exception number becomes the value seen at the recovery point.
  LxLongJmp(handler->recoveryPoint, static_cast<int>(report->ExceptionNum));
}

// Asks the system about one byte at the address without touching it, so any register value may be
// passed. Readable, writable, committed memory gives "valid, flags: read write committed"; an
// error other than an invalid address gives an empty text.
GString GOS2Exception::GetMemoryAttributesText(ULONG_PTR address)
{
  ULONG size = 1;
  ULONG flags = 0;
  APIRET rc = DosQueryMem(reinterpret_cast<PVOID>(address), &size, &flags);
  GString text;
  if (rc == NO_ERROR) {
    text = "valid, flags: ";
    if (flags & PAG_READ)
      text += "read ";
    if (flags & PAG_WRITE)
      text += "write ";
    if (flags & PAG_EXECUTE)
      text += "execute ";
    if (flags & PAG_GUARD)
      text += "guard ";
    if (flags & PAG_COMMIT)
      text += "committed ";
    if (flags & PAG_SHARED)
      text += "shared ";
    if (flags & PAG_FREE)
      text += "free ";
    if (flags & PAG_BASE)
      text += "base ";
  } else if (rc == ERROR_INVALID_ADDRESS) {
    text = "invalid";
  }
  text.trim(GString::TrimEnds, " \t\r\n");
  return text;
}

// Works from the saved copies, but the process, thread and stack limits are those of the calling
// thread, so it should be called on the thread that faulted.
GString GOS2Exception::Handler::getExceptionInfo() const
{
  GString info(1024);

  // One query fills both elements, as it returns the range from the major to the minor number.
  // Version 20 and 40 are printed as "20.40 (Warp 4)".
  ULONG version[2] = {0, 0};
  APIRET rc = DosQuerySysInfo(QSV_VERSION_MAJOR, QSV_VERSION_MINOR, version, sizeof version);
  if (rc != NO_ERROR)
    version[0] = version[1] = 0;
  const char* versionName = "Unknown";
  if (version[0] == 20) {
    if (version[1] == 30)
      versionName = "Warp 3";
    else if (version[1] == 40)
      versionName = "Warp 4";
    else if (version[1] == 45)
      versionName = "WSeB kernel";
  }

  info += "Exception information as follows:\n";
  info += "\n";
  info += "General information:\n";
  info += GString("   OS/2 version:   %s.%s (%s)\n",
                  GVArgs(static_cast<int>(version[0])).add(static_cast<int>(version[1])).add(versionName));
  info += GString("   Exception type: %08X (%s)\n",
                  GVArgs().add(static_cast<unsigned int>(report.ExceptionNum)).add(DescribeException(report, context)));
  info += GString("   Address:        %s\n", GVArgs(Hex16(reinterpret_cast<ULONG_PTR>(report.ExceptionAddress))));
  info += "   Params:         ";
  // Limited to the size of the ExceptionInfo array, so that a larger count in the report cannot
  // lead the loop past its end.
  ULONG count = report.cParameters < EXCEPTION_MAXIMUM_PARAMETERS ? report.cParameters : EXCEPTION_MAXIMUM_PARAMETERS;
  if (count == 0)
    info += "None\n";
  for (ULONG i = 0; i < count; i++)
    info += GString("%s%s", GVArgs(Hex16(report.ExceptionInfo[i])).add(i + 1 < count ? ", " : "\n"));

  PTIB tib = nullptr;
  PPIB pib = nullptr;
  rc = DosGetInfoBlocks(&tib, &pib);
  bool haveControl = (context.ContextFlags & CONTEXT_CONTROL) != 0;
  if (rc == NO_ERROR && tib != nullptr && pib != nullptr) {
    ULONG module = 0;
    const char* moduleName = "unknown";
    // The name stays "unknown" until the layer offers DosQueryModuleName.
    if (haveControl)
      module = pib->pib_hmte;
    info += "Process information:\n";
    info += GString("   Process ID:     0x%X\n", GVArgs().add(static_cast<unsigned int>(pib->pib_ulpid)));
    info += GString("   Process module: 0x%X (%s)\n", GVArgs().add(static_cast<unsigned int>(module)).add(moduleName));
    info += "Trapping thread information:\n";
    if (tib->tib_ptib2 != nullptr) {
      info += GString("   Thread ID:      0x%X\n", GVArgs().add(static_cast<unsigned int>(tib->tib_ptib2->tib2_ultid)));
      info += GString("   Priority:       0x%X\n", GVArgs().add(static_cast<unsigned int>(tib->tib_ptib2->tib2_ulpri)));
    } else {
      info += "   Not available.\n";
    }
  }

  info += "Registers:\n";
  if (context.ContextFlags & CONTEXT_INTEGER) {
    info += SegmentLine("DS ", context.ctx_SegDs);
    info += SegmentLine("ES ", context.ctx_SegEs);
    info += SegmentLine("FS ", context.ctx_SegFs);
    info += SegmentLine("GS ", context.ctx_SegGs);
    info += RegisterLine("RAX", context.ctx_RegRax);
    info += RegisterLine("RBX", context.ctx_RegRbx);
    info += RegisterLine("RCX", context.ctx_RegRcx);
    info += RegisterLine("RDX", context.ctx_RegRdx);
    info += RegisterLine("RSI", context.ctx_RegRsi);
    info += RegisterLine("RDI", context.ctx_RegRdi);
    info += RegisterLine("R8 ", context.ctx_RegR8);
    info += RegisterLine("R9 ", context.ctx_RegR9);
    info += RegisterLine("R10", context.ctx_RegR10);
    info += RegisterLine("R11", context.ctx_RegR11);
    info += RegisterLine("R12", context.ctx_RegR12);
    info += RegisterLine("R13", context.ctx_RegR13);
    info += RegisterLine("R14", context.ctx_RegR14);
    info += RegisterLine("R15", context.ctx_RegR15);
  } else {
    info += "   Not available.\n";
  }

  // Without control registers the instruction and stack sections are left out entirely, unlike the
  // register section, which says so.
  if (haveControl) {
    info += "Instruction pointer:\n";
    info += GString("   CS:RIP = %04X:%s (%s)\n", GVArgs(static_cast<int>(context.ctx_SegCs))
                                                      .add(Hex16(context.ctx_RegRip))
                                                      .add(GetMemoryAttributesText(context.ctx_RegRip)));
    info += GString("   RFLAGS = %s\n", GVArgs(Hex16(context.ctx_RFlags)));
    info += "Stack:\n";
    // The thread block may be missing if its query failed; the limits then print as zeros.
    ULONG_PTR base = tib != nullptr ? reinterpret_cast<ULONG_PTR>(tib->tib_pstack) : 0;
    ULONG_PTR limit = tib != nullptr ? reinterpret_cast<ULONG_PTR>(tib->tib_pstacklimit) : 0;
    info += GString("   Base:         %s\n", GVArgs(Hex16(base)));
    info += GString("   Limit:        %s\n", GVArgs(Hex16(limit)));
    info += GString("   SS:RSP = %04X:%s (%s)\n", GVArgs(static_cast<int>(context.ctx_SegSs))
                                                      .add(Hex16(context.ctx_RegRsp))
                                                      .add(GetMemoryAttributesText(context.ctx_RegRsp)));
    info += GString("   RBP    =      %s (%s)\n",
                    GVArgs(Hex16(context.ctx_RegRbp)).add(GetMemoryAttributesText(context.ctx_RegRbp)));
  }
  return info;
}
