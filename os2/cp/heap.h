// The allocator's policy, which the layer sets before a program's threads
// start.
#ifndef OS2_CP_HEAP_H
#define OS2_CP_HEAP_H

namespace os2::cp {

// Blocks of 256 KiB and more are mapped on their own and go back to the
// system when freed. The allocator would otherwise raise that bound to the
// largest block freed so far, and a thread's large temporaries (a sort of a
// big directory, a grown list) would then stay resident in its arena. Runs
// once; later calls do nothing.
void settleHeapPolicy();

}  // namespace os2::cp

#endif
