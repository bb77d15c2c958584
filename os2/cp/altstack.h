// The alternate signal stack of a thread, shared by thread start and
// exception-handler registration.
#ifndef OS2_CP_ALTSTACK_H
#define OS2_CP_ALTSTACK_H

namespace os2 {

// Gives the calling thread an alternate signal stack unless it has one, so that
// a stack overflow still reaches the fault handlers; what was there before is
// put back when the thread ends.
void EnsureAltSignalStack();

}  // namespace os2

#endif
