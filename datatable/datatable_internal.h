// Helpers shared by the datatable*.cpp files: handler guards, rounding and range loops.
#pragma once

#include "datatable/datatable.h"
#include "matrix/matrix.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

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

// Mean S / n (0 for n = 0); variance 1 below three values, else (Q - S^2 / n) / (n - 1), 0
// instead of a negative value.
inline void MeanVarFrom(int n, double S, double Q, double &Mean, double &Variance) {
  Mean = n > 0 ? S / n : 0.0;
  Variance = n < 3 ? 1.0 : std::max((Q - S * S / n) / (n - 1), 0.0);
}

// While alive, the table's five change handlers are set to none and, optionally, the value
// matrix's OnChange is detached; both are put back as they were.
class TMutedTable {
 public:
  TMutedTable(TDataTable &t, bool handlers, bool matrix) : FTable(t) {
    if (handlers) {
      FHandlers = true;
      FSaved[0] = std::move(t.OnChange);
      FSaved[1] = std::move(t.OnChangeSetup);
      FSaved[2] = std::move(t.OnChangeNames);
      FSaved[3] = std::move(t.OnChangeCellState);
      FSaved[4] = std::move(t.OnChangeAttrib);
      t.OnChange = t.OnChangeSetup = t.OnChangeNames = t.OnChangeCellState = t.OnChangeAttrib =
          nullptr;
    }
    if (matrix) {
      FMatrix = t.FNumericData;
      FMatrixHandler = std::move(FMatrix->OnChange);
      FMatrix->OnChange = nullptr;
    }
  }
  ~TMutedTable() {
    if (FHandlers) {
      FTable.OnChange = std::move(FSaved[0]);
      FTable.OnChangeSetup = std::move(FSaved[1]);
      FTable.OnChangeNames = std::move(FSaved[2]);
      FTable.OnChangeCellState = std::move(FSaved[3]);
      FTable.OnChangeAttrib = std::move(FSaved[4]);
    }
    if (FMatrix) FMatrix->OnChange = std::move(FMatrixHandler);
  }
  TMutedTable(const TMutedTable &) = delete;
  TMutedTable &operator=(const TMutedTable &) = delete;

 private:
  TDataTable &FTable;
  bool FHandlers = false;
  TNotifyEvent FSaved[5];
  TMatrix *FMatrix = nullptr;
  TNotifyEvent FMatrixHandler;
};
