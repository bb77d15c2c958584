// Facts read about the device behind a mount, kept while the mount table
// stays the same (and, when a lifetime is given, for at most that long): the
// drive cells ask about the current drive every second.
#ifndef OS2_CP_MOUNTFACTS_H
#define OS2_CP_MOUNTFACTS_H

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "paths.h"

namespace os2 {

template <class Facts>
class MountFacts
{
public:
  using Clock = std::chrono::steady_clock;

  // A lifetime of zero keeps the facts as long as the mount.
  explicit MountFacts(Clock::duration lifetime = Clock::duration::zero()) : lifetime(lifetime) {}

  // The kept facts of the mount's device, or what read(mount) gives.
  template <class Read>
  Facts get(const Mount& m, Read read)
  {
    const Clock::time_point now = Clock::now();
    {
      std::lock_guard<std::mutex> lock(mutex);
      for (const Known& k : known)
        if (k.source == m.source && k.generation == m.generation &&
            (lifetime == Clock::duration::zero() || now - k.read < lifetime))
          return k.facts;
    }
    Facts facts = read(m);
    std::lock_guard<std::mutex> lock(mutex);
    known.erase(std::remove_if(known.begin(), known.end(),
                               [&](const Known& k) { return k.source == m.source || k.generation != m.generation; }),
                known.end());
    known.push_back(Known{m.source, m.generation, now, facts});
    return facts;
  }

private:
  struct Known {
    std::string source;
    unsigned long generation = 0;
    Clock::time_point read;
    Facts facts;
  };

  const Clock::duration lifetime;
  std::mutex mutex;
  std::vector<Known> known;
};

}  // namespace os2

#endif
