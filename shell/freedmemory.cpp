// The allocator's hold on freed memory.
#include "shell/freedmemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void SetUpAllocator() {
#if defined(__GLIBC__)
  // Worker threads would get heaps of their own, and the top of such a heap does not go back to
  // the system on a trim: what the loaders' threads leave there when a data set goes would stay.
  // In the one heap of the program a trim gives back all that is free; the threads' caches of
  // small blocks keep them from waiting on each other.
  mallopt(M_ARENA_MAX, 1);
#endif
}

void ReturnFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}
