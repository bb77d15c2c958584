// The run-time library's heap services beyond malloc and free.
#ifndef OS2_HEAP_H
#define OS2_HEAP_H

// Gives idle pages at the top and in the middle of the heap back to the
// system. Answers 0; the heap stays usable whatever the system does.
int _heapmin(void);

#endif
