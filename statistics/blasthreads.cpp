// The thread policy of OpenBLAS.
#include "statistics/blasthreads.h"

#include <mutex>

extern "C" void openblas_set_num_threads(int num_threads);
extern "C" int openblas_get_num_threads();
extern "C" int blas_thread_shutdown_();

void KeepBlasInCallingThread() {
  static std::once_flag once;
  std::call_once(once, [] {
    openblas_set_num_threads(1);
    blas_thread_shutdown_();
  });
  // The once block never repeats, so a count raised since then is put back to 1 here, on each
  // call.
  if (openblas_get_num_threads() != 1) openblas_set_num_threads(1);
}
