// The bytes a process holds on the heap, counted by an allocator hook: an interposed malloc in
// the test build (heapcount_glibc.cpp), the sanitizer's hooks in the fuzz build.
#pragma once

#include <cstdint>

// Bytes allocated and not yet freed.
int64_t HeapInUse();
// Starts a new peak at the bytes in use now.
void ResetHeapPeak();
// The most bytes in use since the last ResetHeapPeak.
int64_t HeapPeak();

// For the hooks: a block of n bytes was taken or given back.
void CountHeapTaken(int64_t n);
void CountHeapGiven(int64_t n);
