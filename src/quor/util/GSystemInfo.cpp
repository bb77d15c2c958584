/*
 * Takes snapshots of the machine's processes, threads, memory and uptime, in a full and a cheap
 * way. update() walks the system-state buffer and rebuilds the process table, while
 * updateFigures() asks for the two counts alone and leaves the table empty. Both finish in
 * readMemoryAndUpTime(), which runs inside its caller's GSynchronizer scope. A failed query for
 * processes and threads is not thrown: the counts are left at zero and the reason can be logged.
 */
#include "quor/util/GSystemInfo.h"

#include <cstring>

#include "QSHIM16.h"
#include "os2.h"
#include "quor/primitives/GVArgs.h"
#include "quor/sys/GSystem.h"
#include "quor/util/GLog.h"

namespace {

constexpr int StateBufferStep = 4096;
// Far above what any machine needs; it only keeps a broken answer from
// growing the buffer for ever.
constexpr int StateBufferLimit = 64 * 1024 * 1024;
constexpr int ThreadRecordSize = 28;

}  // namespace

GProcessInfo::~GProcessInfo() {}

GSystemInfo::GSystemInfo(Start start) : processes(256, 0.75f)
{
  if (start == Start::Update)
    update();
}

GSystemInfo::~GSystemInfo() {}

// Each step divides by the largest unit left and carries the remainder on: 90061001 ms gives 1 day
// with 3661001 left, then 1 hour, 1 minute, 1 second and 1 ms.
void GSystemInfo::SplitMillis(unsigned long long millis, GTimeAmount& amount)
{
  amount.days = static_cast<int>(millis / 86400000ULL);
  millis %= 86400000ULL;
  amount.hours = static_cast<int>(millis / 3600000ULL);
  millis %= 3600000ULL;
  amount.minutes = static_cast<int>(millis / 60000ULL);
  millis %= 60000ULL;
  amount.seconds = static_cast<int>(millis / 1000ULL);
  amount.millis = static_cast<int>(millis % 1000ULL);
}

void GSystemInfo::update()
{
  GTRACE_(GLog::DEBUG, nullptr);
  processes.removeAll();
  numThreads = 0;
  numProcesses = 0;

  GSynchronizer sync(this);
  if (stateBufferSize <= 0) {
    stateBufferSize = StateBufferStep;
    stateBuffer = std::make_unique<char[]>(static_cast<size_t>(stateBufferSize));
  }
  APIRET rc;
  for (;;) {
    // Clearing keeps records of an earlier, longer answer from being read as part of this one.
    std::memset(stateBuffer.get(), 0, static_cast<size_t>(stateBufferSize));
    rc = DosQuerySysState(QS_PROCESS | QS_THREAD, 0, 0, 0, stateBuffer.get(), static_cast<ULONG>(stateBufferSize));
    // Only an overflow is worth another try, one step larger; at the limit it ends the loop and is
    // logged like other errors.
    if (rc != ERROR_BUFFER_OVERFLOW || stateBufferSize >= StateBufferLimit)
      break;
    stateBufferSize += StateBufferStep;
    stateBuffer = std::make_unique<char[]>(static_cast<size_t>(stateBufferSize));
  }
  if (rc == NO_ERROR) {
    const auto* pointers = reinterpret_cast<const QSPTRREC*>(stateBuffer.get());
    numThreads = static_cast<int>(pointers->pGlobalRec->cThrds);
    const QSPREC* rec = pointers->pProcRec;
    // The thread records of a process lie between it and the next process, so the walk steps over
    // them: with 3 threads the next record starts 84 bytes after pThrdRec. The first record of
    // another type ends the walk.
    while (rec != nullptr && rec->RecType == QS_PROCREC_TYPE) {
      processes.put(new GInteger(static_cast<int>(rec->pid)), new GProcessInfo(rec->pid, rec->ppid));
      rec = reinterpret_cast<const QSPREC*>(reinterpret_cast<const char*>(rec->pThrdRec) +
                                            static_cast<size_t>(rec->cTCB) * ThreadRecordSize);
    }
    numProcesses = processes.getCount();
  } else if (GLog::Filter(GLog::PROD)) {
    GLog::Log(&typeid(*this), this, __FILE__, __LINE__, "GSystemInfo::update()",
              GString("DosQuerySysState failed: %s", GVArgs(GSystem::GetApiRetString(rc))));
  }
  readMemoryAndUpTime();
}

void GSystemInfo::updateFigures()
{
  GTRACE_(GLog::DEBUG, nullptr);
  GSynchronizer sync(this);
  processes.removeAll();
  ULONG count = 0, threads = 0;
  const APIRET rc = LxQueryTaskCounts(&count, &threads);
  numProcesses = rc == NO_ERROR ? static_cast<int>(count) : 0;
  numThreads = rc == NO_ERROR ? static_cast<int>(threads) : 0;
  if (rc != NO_ERROR && GLog::Filter(GLog::PROD)) {
    GLog::Log(&typeid(*this), this, __FILE__, __LINE__, "GSystemInfo::updateFigures()",
              GString("LxQueryTaskCounts failed: %s", GVArgs(GSystem::GetApiRetString(rc))));
  }
  readMemoryAndUpTime();
}

void GSystemInfo::readMemoryAndUpTime()
{
  // Set before the queries, so it tells that an update ran, not that each figure could be read; a
  // total that could not be read stays zero.
  figuresRead = true;
  totalPhysicalMemory = 0;
  freePhysicalMemory = 0;
  // The 32-bit figures of the system queries stop at 4 GB; the layer gives
  // them in full.
  ULONGLONG total = 0, available = 0;
  const bool full = LxQueryMemory(&total, &available) == NO_ERROR;
  if (full) {
    totalPhysicalMemory = total;
  } else {
    ULONG total32 = 0;
    if (DosQuerySysInfo(QSV_TOTPHYSMEM, QSV_TOTPHYSMEM, &total32, sizeof total32) == NO_ERROR)
      totalPhysicalMemory = total32;
  }

  // The 16-bit call reads the same figure as the full one, cut at 4 GB.
  ULONG freeBytes = 0;
  if (!full)
    (void)QSHIM16_GetFreePhysicalRam(&freeBytes);
  freePhysicalMemory = full ? available : freeBytes;

  // The 32-bit counter behind CurrentTimeMillis wraps after 49.7 days, and
  // its first reading is all it knows of the time before.
  ULONGLONG sinceBoot = 0;
  SplitMillis(LxQueryUptime(&sinceBoot) == NO_ERROR ? sinceBoot : GSystem::CurrentTimeMillis(), upTime);
}
