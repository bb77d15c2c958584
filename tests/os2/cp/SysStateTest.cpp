/*
 * Looks at the process and thread lists of DosQuerySysState, at the plain counts of
 * LxQueryTaskCounts and at the disk parameters of DosDevIOCtl. QueryState fills a buffer and
 * FindProcess walks the records in it, so the buffer has to stay alive and unchanged during the
 * walk. A BusyThread gives this process a known second thread while a reading is taken. Counts
 * from separate readings are compared with a margin, since other processes start and end
 * meanwhile.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

#include "os2.h"

namespace {

// Walks the chain as its readers do: each record behind the thread records
// of the one before.
const QSPREC* FindProcess(const QSPTRREC* ptr, ULONG pid, int* count)
{
  const QSPREC* found = nullptr;
  *count = 0;
  // A thread record takes 28 bytes, so with 2 threads the next process record starts 56 bytes
  // after pThrdRec. A record of another type ends the chain.
  for (const QSPREC* p = ptr->pProcRec; p != nullptr && p->RecType == QS_PROCREC_TYPE;
       p = reinterpret_cast<const QSPREC*>(reinterpret_cast<const char*>(p->pThrdRec) + p->cTCB * 28)) {
    ++*count;
    // The walk goes on after a match, because the count must cover the whole chain.
    if (p->pid == pid)
      found = p;
  }
  return found;
}

// A second thread of this process, running until the object goes.
struct BusyThread {
  // The flag is declared before the thread, so it is initialised before the worker first reads it.
  std::atomic<bool> stop{false};
  std::thread worker{[this] {
    while (!stop)
      std::this_thread::yield();
  }};
  ~BusyThread()
  {
    // The flag must be set before the join, or the join would wait for ever.
    stop = true;
    worker.join();
  }
};

APIRET QueryState(std::vector<char>& buffer)
{
  // One MiB leaves room for the records of many processes, and refilling it with zeros removes an
  // earlier answer.
  buffer.assign(1 << 20, 0);
  return DosQuerySysState(QS_PROCESS | QS_THREAD, 0, 0, 0, buffer.data(), static_cast<ULONG>(buffer.size()));
}

TEST(SysStateTest, ListsThisProcessWithParentAndThreads)
{
  std::vector<char> buffer;
  APIRET rc;
  {
    // The inner block keeps the second thread alive just for the query; the records checked later
    // are a snapshot.
    BusyThread busy;
    rc = QueryState(buffer);
  }
  ASSERT_EQ(NO_ERROR, rc);
  const auto* ptr = reinterpret_cast<const QSPTRREC*>(buffer.data());
  int count = 0;
  const QSPREC* self = FindProcess(ptr, static_cast<ULONG>(getpid()), &count);
  ASSERT_NE(nullptr, self);
  EXPECT_EQ(static_cast<ULONG>(getppid()), self->ppid);
  EXPECT_GE(self->cTCB, 2u);
  EXPECT_NE(nullptr, FindProcess(ptr, static_cast<ULONG>(getppid()), &count));
  EXPECT_GE(ptr->pGlobalRec->cThrds, static_cast<ULONG>(count));
  bool mainThreadListed = false;
  // On Linux the main thread has the same ID as its process.
  for (ULONG i = 0; i < self->cTCB; i++)
    mainThreadListed |= self->pThrdRec[i].tid == static_cast<ULONG>(getpid());
  EXPECT_TRUE(mainThreadListed);
}

// The counts without the records agree with the records' counts, taken
// while a thread of this process is running; other processes may come and
// go between the two readings.
TEST(SysStateTest, TaskCountsAgreeWithTheRecords)
{
  std::vector<char> buffer;
  APIRET rc, countRc;
  ULONG processes = 0, threads = 0;
  {
    BusyThread busy;
    rc = QueryState(buffer);
    countRc = LxQueryTaskCounts(&processes, &threads);
  }
  ASSERT_EQ(NO_ERROR, rc);
  ASSERT_EQ(NO_ERROR, countRc);
  const auto* ptr = reinterpret_cast<const QSPTRREC*>(buffer.data());
  int count = 0;
  (void)FindProcess(ptr, static_cast<ULONG>(getpid()), &count);
  const ULONG recordThreads = ptr->pGlobalRec->cThrds;
  // The margin grows with the machine: 200 processes allow a difference of 40.
  EXPECT_NEAR(double(count), double(processes), 20.0 + count * 0.1);
  EXPECT_NEAR(double(recordThreads), double(threads), 40.0 + recordThreads * 0.1);
  EXPECT_GE(threads, processes);
  EXPECT_EQ(static_cast<APIRET>(ERROR_INVALID_PARAMETER), LxQueryTaskCounts(nullptr, &threads));
}

// Counted again, the processes started and ended since the last count are
// seen, however the count was kept in between.
TEST(SysStateTest, TaskCountsSeeProcessesStartAndEnd)
{
  constexpr int Children = 60;
  ULONG before = 0, during = 0, after = 0, threads = 0;
  ASSERT_EQ(NO_ERROR, LxQueryTaskCounts(&before, &threads));
  // The pipe holds the children back: each blocks in its read until every writing end is closed.
  // That is why a child first closes its own copy, and why the parent's close lets them all go.
  int gate[2];
  ASSERT_EQ(0, pipe(gate));
  std::vector<pid_t> children;
  for (int i = 0; i < Children; i++) {
    pid_t pid = fork();
    if (pid == 0) {
      char c;
      (void)close(gate[1]);
      (void)!read(gate[0], &c, 1);
      // _exit leaves without the exit handlers and buffered output that the child has copied from
      // the test program.
      _exit(0);
    }
    if (pid > 0)
      children.push_back(pid);
  }
  ASSERT_EQ(NO_ERROR, LxQueryTaskCounts(&during, &threads));
  (void)close(gate[1]);
  // An ended child stays in the process table until it is waited for, so the last count has to
  // come after these waits.
  for (pid_t pid : children)
    (void)waitpid(pid, nullptr, 0);
  (void)close(gate[0]);
  ASSERT_EQ(NO_ERROR, LxQueryTaskCounts(&after, &threads));
  ASSERT_EQ(size_t(Children), children.size());
  // Other processes of the machine come and go meanwhile.
  EXPECT_GT(long(during), long(before) + Children / 2);
  // Half of the 60 children is the margin: the count must fall by more than 30 even if other
  // processes start.
  EXPECT_LT(long(after), long(during) - Children / 2);
}

TEST(SysStateTest, SmallBufferAnswersOverflow)
{
  char small[64];
  EXPECT_EQ(static_cast<APIRET>(ERROR_BUFFER_OVERFLOW), DosQuerySysState(0x101, 0, 0, 0, small, sizeof small));
  EXPECT_EQ(static_cast<APIRET>(ERROR_INVALID_PARAMETER), DosQuerySysState(0x101, 0, 0, 0, nullptr, 0));
}

TEST(DevIoctlTest, DiskParametersOfTheBootDrive)
{
  BYTE params[2] = {0, 2};  // C:
  BIOSPARAMETERBLOCK bpb{};
  ULONG cbParams = 2, cbData = sizeof bpb;
  // The handle -1 stands for no open file; the drive comes from the second parameter byte, which
  // counts from A as 0.
  APIRET rc = DosDevIOCtl(static_cast<HFILE>(-1), IOCTL_DISK, DSK_GETDEVICEPARAMS, params, 2, &cbParams, &bpb,
                          sizeof bpb, &cbData);
  if (rc == ERROR_NOT_SUPPORTED)
    GTEST_SKIP() << "the root file system has no block device here";
  ASSERT_EQ(NO_ERROR, rc);
  EXPECT_GE(bpb.usBytesPerSector, 512);
  EXPECT_TRUE(bpb.bDeviceType == DEVTYPE_FIXED || bpb.bDeviceType == DEVTYPE_UNKNOWN);
}

TEST(DevIoctlTest, RefusesWhatItDoesNotServe)
{
  BYTE params[2] = {0, 25};  // Z:, not mapped
  BIOSPARAMETERBLOCK bpb{};
  EXPECT_EQ(static_cast<APIRET>(ERROR_INVALID_DRIVE),
            DosDevIOCtl(static_cast<HFILE>(-1), IOCTL_DISK, DSK_GETDEVICEPARAMS, params, 2, nullptr, &bpb, sizeof bpb,
                        nullptr));
  // The drive is now a mapped one, so the refusal comes from handle 3.
  params[1] = 2;
  EXPECT_EQ(static_cast<APIRET>(ERROR_NOT_SUPPORTED),
            DosDevIOCtl(3, IOCTL_DISK, DSK_GETDEVICEPARAMS, params, 2, nullptr, &bpb, sizeof bpb, nullptr));
  // Handle and drive are right here; the 10 bytes offered for the result are too few.
  EXPECT_EQ(
      static_cast<APIRET>(ERROR_INVALID_PARAMETER),
      DosDevIOCtl(static_cast<HFILE>(-1), IOCTL_DISK, DSK_GETDEVICEPARAMS, params, 2, nullptr, &bpb, 10, nullptr));
}

}  // namespace
