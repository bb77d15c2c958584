// Threads of the layer's own: a few helpers that share out work the caller
// would otherwise do alone, for the hot loops (reading a directory's
// entries), and work started early in the background (font set-up).
#ifndef OS2_CP_WORKERS_H
#define OS2_CP_WORKERS_H

#include <cstddef>
#include <functional>

namespace os2 {

// Runs body over [0, count) in runs of at most `grain` indices, on the
// calling thread and the helpers, and returns when every run is done. The
// runs may finish in any order; body must touch only what its indices own.
// Where the helpers serve another caller, or in a child made by fork (which
// has none of them), the caller does all the runs itself.
void RunShared(size_t count, size_t grain, const std::function<void(size_t begin, size_t end)>& body);

// Starts a detached thread of the layer's own, with every signal blocked (a
// signal meant for the program must reach one of its threads). False when
// no thread can be made.
[[nodiscard]] bool StartDetached(std::function<void()> body);

}  // namespace os2

#endif
