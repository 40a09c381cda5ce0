// The fuzz build's allocator hook: the sanitizer's malloc and free hooks feed the counters.
#include "../heapcount.h"

#include <sanitizer/allocator_interface.h>

namespace {
void Took(const volatile void *, size_t n) {
  CountHeapTaken(int64_t(n));
}
void Gave(const volatile void *p) {
  CountHeapGiven(int64_t(__sanitizer_get_allocated_size(const_cast<const void *>(p))));
}
const int Installed = __sanitizer_install_malloc_and_free_hooks(Took, Gave);
}  // namespace
