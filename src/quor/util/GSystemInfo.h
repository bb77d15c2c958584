#ifndef GSYSTEMINFO_H
#define GSYSTEMINFO_H

#include <memory>

#include "quor/primitives/GInteger.h"
#include "quor/util/GHashtable.h"
#include "quor/util/GTimeAmount.h"

// One process of the system and its parent.
class GProcessInfo : public GObject
{
public:
  unsigned int pid;
  unsigned int ppid;

  GProcessInfo(unsigned int pid, unsigned int ppid) : pid(pid), ppid(ppid) {}
  virtual ~GProcessInfo() override;
};

// A snapshot of the machine: physical memory, processes, threads and the time
// since the system started, refreshed by update().
class GSystemInfo : public GObject
{
public:
  // Process id (a GInteger) to its GProcessInfo; the table owns both.
  GHashtable<GProcessInfo, GObject> processes;
  int numThreads = 0;

private:
  int stateBufferSize = 0;
  std::unique_ptr<char[]> stateBuffer;

public:
  GTimeAmount upTime;

private:
  unsigned long long totalPhysicalMemory = 0;
  unsigned long long freePhysicalMemory = 0;

public:
  GSystemInfo();
  virtual ~GSystemInfo() override;
  GSystemInfo(const GSystemInfo&) = delete;
  GSystemInfo& operator=(const GSystemInfo&) = delete;

  void update();

  unsigned long long getTotalPhysicalMemory() const { return totalPhysicalMemory; }
  unsigned long long getFreePhysicalMemory() const { return freePhysicalMemory; }
  int getNumberOfProcesses() const { return processes.getCount(); }
  int getNumberOfThreads() const { return numThreads; }
  // The size of the system-state buffer, which only grows, in 4096-byte steps.
  int getStateBufferSize() const { return stateBufferSize; }

  // Splits milliseconds into days, hours, minutes, seconds and milliseconds.
  static void SplitMillis(unsigned long long millis, GTimeAmount& amount);
};

#endif
