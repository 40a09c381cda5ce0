// The counters behind the allocator hooks.
#include "heapcount.h"

#include <atomic>

namespace {
// Constant-initialised: the hooks run before any constructor of the program.
constinit std::atomic<int64_t> InUse{0};
constinit std::atomic<int64_t> Peak{0};
}  // namespace

int64_t HeapInUse() {
  return InUse.load(std::memory_order_relaxed);
}

void ResetHeapPeak() {
  Peak.store(HeapInUse(), std::memory_order_relaxed);
}

int64_t HeapPeak() {
  return Peak.load(std::memory_order_relaxed);
}

void CountHeapTaken(int64_t n) {
  const int64_t now = InUse.fetch_add(n, std::memory_order_relaxed) + n;
  int64_t peak = Peak.load(std::memory_order_relaxed);
  while (now > peak && !Peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
  }
}

void CountHeapGiven(int64_t n) {
  InUse.fetch_sub(n, std::memory_order_relaxed);
}
