// Helpers shared by the datatable*.cpp files: handler guards, rounding and range loops.
#pragma once

#include "foundation/spreadsums.h"

#include "datatable/datatable.h"
#include "datatable/tablefill.h"
#include "matrix/matrix.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

// Halves to the even neighbour (the default rounding mode).
inline double RoundHalfEven(double x) {
  return std::nearbyint(x);
}

// Rounded and kept within the 32-bit range; NaN gives 0.
inline int32_t RoundToInt32(double x) {
  const double r = std::nearbyint(x);
  if (!(r == r)) return 0;
  if (r <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  if (r >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(r);
}

// While alive, the table's five change notifications are silent (neither the On... events nor the
// listeners hear them) and, optionally, the value matrix's OnChange is detached and put back.
class TMutedTable {
 public:
  TMutedTable(TDataTable &t, bool handlers, bool matrix) : FTable(t), FHandlers(handlers) {
    if (handlers) ++t.FMuted;
    if (matrix) {
      FMatrix = t.FNumericData;
      FMatrixHandler = std::move(FMatrix->OnChange);
      FMatrix->OnChange = nullptr;
    }
  }
  ~TMutedTable() {
    if (FHandlers) --FTable.FMuted;
    if (FMatrix) FMatrix->OnChange = std::move(FMatrixHandler);
  }
  TMutedTable(const TMutedTable &) = delete;
  TMutedTable &operator=(const TMutedTable &) = delete;

 private:
  TDataTable &FTable;
  bool FHandlers;
  TMatrix *FMatrix = nullptr;
  TNotifyEvent FMatrixHandler;
};
