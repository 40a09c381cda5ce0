// The test build's allocator hook: malloc and its relatives replaced by counting wrappers around
// glibc's own allocator, so that every heap block (operator new and Qt's containers alike) is
// counted. glibc lets a program replace these functions and uses the replacements itself.
#include "heapcount.h"

#include <malloc.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>

extern "C" {
void *__libc_malloc(size_t n);
void *__libc_calloc(size_t count, size_t n);
void *__libc_realloc(void *p, size_t n);
void __libc_free(void *p);
void *__libc_memalign(size_t alignment, size_t n);
}

namespace {
void *Taken(void *p) {
  if (p) CountHeapTaken(int64_t(malloc_usable_size(p)));
  return p;
}
void *Aligned(size_t alignment, size_t n) {
  return Taken(__libc_memalign(alignment, n));
}
}  // namespace

extern "C" {

void *malloc(size_t n) {
  return Taken(__libc_malloc(n));
}

void *calloc(size_t count, size_t n) {
  return Taken(__libc_calloc(count, n));
}

void free(void *p) {
  if (p) CountHeapGiven(int64_t(malloc_usable_size(p)));
  __libc_free(p);
}

void *realloc(void *p, size_t n) {
  const int64_t old = p ? int64_t(malloc_usable_size(p)) : 0;
  void *q = __libc_realloc(p, n);
  // glibc frees the block for n == 0; a failed growth keeps it
  if (q || n == 0) CountHeapGiven(old);
  return Taken(q);
}

void *reallocarray(void *p, size_t count, size_t n) {
  size_t bytes = 0;
  if (__builtin_mul_overflow(count, n, &bytes)) {
    errno = ENOMEM;
    return nullptr;
  }
  return realloc(p, bytes);
}

void *memalign(size_t alignment, size_t n) {
  return Aligned(alignment, n);
}

void *aligned_alloc(size_t alignment, size_t n) {
  return Aligned(alignment, n);
}

int posix_memalign(void **out, size_t alignment, size_t n) {
  if (alignment % sizeof(void *) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
  void *p = Aligned(alignment, n);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}

void *valloc(size_t n) {
  return Aligned(size_t(sysconf(_SC_PAGESIZE)), n);
}

void *pvalloc(size_t n) {
  const size_t page = size_t(sysconf(_SC_PAGESIZE));
  return Aligned(page, (n + page - 1) / page * page);
}
}
