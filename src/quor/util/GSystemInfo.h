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
// since the system started. update() also lists every process with its
// parent; updateFigures() reads only the figures, from the cheapest source.
class GSystemInfo : public GObject
{
public:
  // Process id (a GInteger) to its GProcessInfo; the table owns both.
  GHashtable<GProcessInfo, GObject> processes;
  int numThreads = 0;

private:
  int numProcesses = 0;
  bool figuresRead = false;

private:
  int stateBufferSize = 0;
  std::unique_ptr<char[]> stateBuffer;

public:
  GTimeAmount upTime;

private:
  unsigned long long totalPhysicalMemory = 0;
  unsigned long long freePhysicalMemory = 0;

public:
  // Whether the constructor takes a first snapshot or leaves every figure
  // zero until the first update.
  enum class Start { Update, Empty };

  explicit GSystemInfo(Start start = Start::Update);
  virtual ~GSystemInfo() override;
  GSystemInfo(const GSystemInfo&) = delete;
  GSystemInfo& operator=(const GSystemInfo&) = delete;

  void update();
  // The memory, the counts of processes and threads and the time since the
  // start, without the table of processes, which it empties.
  void updateFigures();

  // Whether an update has read the figures yet.
  bool hasFigures() const { return figuresRead; }
  unsigned long long getTotalPhysicalMemory() const { return totalPhysicalMemory; }
  unsigned long long getFreePhysicalMemory() const { return freePhysicalMemory; }
  int getNumberOfProcesses() const { return numProcesses; }
  int getNumberOfThreads() const { return numThreads; }
  // The size of the system-state buffer, which only grows, in 4096-byte steps.
  int getStateBufferSize() const { return stateBufferSize; }

  // Splits milliseconds into days, hours, minutes, seconds and milliseconds.
  static void SplitMillis(unsigned long long millis, GTimeAmount& amount);

private:
  void readMemoryAndUpTime();
};

#endif
