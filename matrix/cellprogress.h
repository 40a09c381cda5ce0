// The percent reports of the binary matrix files, shared by the matrix classes.
#pragma once

#include "foundation/basetypes.h"

#include <QObject>

#include <algorithm>
#include <cmath>
#include <cstdint>

// Reports Round(100 k / N) before the k-th of N cells whenever k is a multiple of N div 100
// (at least 1). Run hands out the cells in pieces that end before the next report.
class TCellProgress {
 public:
  TCellProgress(const TOnPercentDoneEvent &event, QObject *sender, int64_t total)
      : FEvent(event), FSender(sender), FTotal(total), FStep(std::max<int64_t>(total / 100, 1)) {}

  // handle(offset, length) for pieces of count cells; stops early when handle says false.
  template <class F>
  bool Run(int64_t count, F &&handle) {
    for (int64_t done = 0; done < count;) {
      if (FNext % FStep == 0 && FEvent)
        FEvent(FSender, int(std::nearbyint(100.0 * double(FNext) / double(FTotal))));
      const int64_t len = std::min(count - done, (FNext / FStep + 1) * FStep - FNext);
      if (!handle(done, len)) return false;
      done += len;
      FNext += len;
    }
    return true;
  }

 private:
  const TOnPercentDoneEvent &FEvent;
  QObject *FSender;
  int64_t FTotal;
  int64_t FStep;
  int64_t FNext = 1;
};
