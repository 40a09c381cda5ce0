// Narrows the test's affinity mask to the first processors of the mask it had, for as long as it
// lives, so a test can run the same work on one processor and on all of them.
#pragma once

#include <sched.h>

class TNarrowAffinity {
 public:
  explicit TNarrowAffinity(int Processors) {
    if (sched_getaffinity(0, sizeof FAll, &FAll) != 0 || CPU_COUNT(&FAll) < Processors) return;
    cpu_set_t narrow;
    CPU_ZERO(&narrow);
    for (int cpu = 0, taken = 0; taken < Processors && cpu < CPU_SETSIZE; ++cpu)
      if (CPU_ISSET(cpu, &FAll)) CPU_SET(cpu, &narrow), ++taken;
    FOk = sched_setaffinity(0, sizeof narrow, &narrow) == 0;
  }
  ~TNarrowAffinity() {
    if (FOk) sched_setaffinity(0, sizeof FAll, &FAll);
  }
  TNarrowAffinity(const TNarrowAffinity &) = delete;
  TNarrowAffinity &operator=(const TNarrowAffinity &) = delete;

  // False when the mask had fewer processors or could not be set: nothing changed then.
  bool Ok() const { return FOk; }
  // The processors of the mask the test had before.
  int Before() const { return CPU_COUNT(&FAll); }

 private:
  cpu_set_t FAll;
  bool FOk = false;
};
