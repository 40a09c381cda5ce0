// An allocator for large working arrays that are read in scattered order (distance matrices): the
// blocks get huge memory pages where the system offers them, which spares most address
// translation misses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include <sys/mman.h>

template <class T>
struct TLargeBlockAllocator {
  using value_type = T;

  TLargeBlockAllocator() = default;
  template <class U>
  TLargeBlockAllocator(const TLargeBlockAllocator<U> &) {}

  T *allocate(size_t n) {
    const size_t bytes = n * sizeof(T);
    if (bytes < kHugePage) return std::allocator<T>().allocate(n);
    void *p = std::aligned_alloc(kHugePage, Rounded(bytes));
    if (!p) throw std::bad_alloc();
    madvise(p, Rounded(bytes), MADV_HUGEPAGE);
    return static_cast<T *>(p);
  }
  void deallocate(T *p, size_t n) {
    if (n * sizeof(T) < kHugePage)
      std::allocator<T>().deallocate(p, n);
    else
      std::free(p);
  }
  template <class U>
  bool operator==(const TLargeBlockAllocator<U> &) const {
    return true;
  }

 private:
  static constexpr size_t kHugePage = size_t(2) << 20;
  static size_t Rounded(size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }
};

// Huge pages for the whole ones of them that lie in the Bytes from P on: a large array written for
// the first time then faults in a few pages instead of one per 4 KB.
inline void AdviseHugePages(void *P, size_t Bytes) {
  constexpr size_t page = size_t(2) << 20;
  const uintptr_t from = (reinterpret_cast<uintptr_t>(P) + page - 1) / page * page;
  const uintptr_t to = (reinterpret_cast<uintptr_t>(P) + Bytes) / page * page;
  if (to > from) madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE);
}

// Room for Count elements in V, in huge pages when it has to grow.
template <class T>
void ReserveLarge(std::vector<T> &V, size_t Count) {
  if (V.capacity() >= Count) return;
  V.reserve(Count);
  AdviseHugePages(V.data(), Count * sizeof(T));
}

// A condensed distance matrix and the like.
using TLargeDoubleArray = std::vector<double, TLargeBlockAllocator<double>>;
