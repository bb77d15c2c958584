// The helper threads of RunShared. They start with the first call and live
// as long as the process; a caller that finds them busy does its work alone
// rather than wait.

#include "workers.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace os2 {
namespace {

// Measured on a shared machine of 15 cores: with three helpers a large
// directory lists at 1.2 to 1.9 times a bare loop's time as the load
// changes, with five at 1.0 to 1.25.
constexpr unsigned MaxHelpers = 5;

class Pool
{
public:
  Pool() : owner(getpid())
  {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned wanted = std::min(MaxHelpers, cores - 1);
    // Fewer helpers, or none, where no more threads can be made: the caller
    // still does the work.
    for (unsigned i = 0; i < wanted && StartDetached([this] { serve(); }); ++i)
      ++helpers;
  }

  const pid_t owner;
  unsigned helpers = 0;
  std::mutex busy;  // held by the one caller the helpers serve

  void run(size_t count, size_t grain, const std::function<void(size_t, size_t)>& body)
  {
    {
      std::lock_guard<std::mutex> lock(mutex);
      job = &body;
      jobCount = count;
      jobGrain = grain;
      next.store(0);
      ++generation;
    }
    wake.notify_all();
    share(body, count, grain);
    // A helper that wakes only now finds no job and is not waited for: on a
    // loaded machine a helper may not run for a while.
    std::unique_lock<std::mutex> lock(mutex);
    job = nullptr;
    done.wait(lock, [this] { return working == 0; });
  }

private:
  std::mutex mutex;
  std::condition_variable wake, done;
  unsigned long generation = 0;
  const std::function<void(size_t, size_t)>* job = nullptr;
  size_t jobCount = 0, jobGrain = 1;
  unsigned working = 0;  // helpers inside the job
  std::atomic<size_t> next{0};

  void share(const std::function<void(size_t, size_t)>& body, size_t count, size_t grain)
  {
    for (;;) {
      const size_t begin = next.fetch_add(grain);
      if (begin >= count)
        return;
      body(begin, std::min(count, begin + grain));
    }
  }

  void serve()
  {
    unsigned long seen = 0;
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      wake.wait(lock, [&] { return generation != seen; });
      seen = generation;
      const auto* body = job;
      if (body == nullptr)
        continue;
      const size_t count = jobCount, grain = jobGrain;
      ++working;
      lock.unlock();
      share(*body, count, grain);
      lock.lock();
      if (--working == 0)
        done.notify_one();
    }
  }
};

Pool& ThePool()
{
  // Never destroyed: helpers may still wait on it while the process ends.
  static Pool* pool = new Pool();
  return *pool;
}

}  // namespace

bool StartDetached(std::function<void()> body)
{
  sigset_t all, previous;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  bool started = true;
  try {
    std::thread(std::move(body)).detach();
  } catch (const std::system_error&) {
    started = false;
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return started;
}

void RunShared(size_t count, size_t grain, const std::function<void(size_t begin, size_t end)>& body)
{
  grain = std::max<size_t>(1, grain);
  if (count > grain) {
    Pool& pool = ThePool();
    if (pool.helpers > 0 && pool.owner == getpid() && pool.busy.try_lock()) {
      std::lock_guard<std::mutex> held(pool.busy, std::adopt_lock);
      pool.run(count, grain, body);
      return;
    }
  }
  for (size_t begin = 0; begin < count; begin += grain)
    body(begin, std::min(count, begin + grain));
}

}  // namespace os2
