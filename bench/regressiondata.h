// The data of the regression benchmarks: Rows x Cols uniform descriptors and a target of their
// weighted sum plus noise, taken as a regression set-up with a constant.
#pragma once

#include "datatable/datatable.h"
#include "foundation/random.h"
#include "regression/mlrcalc.h"

inline TMLRSetup RandomRegressionSetup(int Rows, int Cols, uint64_t Seed) {
  TDataTable t;
  t.Resize(Cols + 1, Rows);
  SetRandSeed(Seed);
  for (int r = 1; r <= Rows; ++r) {
    double y = 0;
    for (int c = 1; c <= Cols; ++c) {
      const double x = Random();
      t.SetElem(c, r, x);
      y += c * x;
    }
    t.SetElem(Cols + 1, r, y + Random());
  }
  std::vector<int> cols;
  for (int c = 1; c <= Cols; ++c) cols.push_back(c);
  return TakeMLRSetup(t, cols, Cols + 1, false, false);
}
