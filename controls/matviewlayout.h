// The matrix view's layout: sampling steps, cell sizes and centres, the cell under a point, the
// box of a value and the marks of a regular selection.
#pragma once

#include <vector>

struct TMatViewLayout {
  int W = 0, H = 0;                  // control size
  int L = 0, T = 0, Rr = 0, Br = 0;  // rims
  int M = 1;                         // margin
  int Cols = 0, Rows = 0;            // table size
  int cs = 1, rs = 1;                // column and row sampling steps
  double fx = 10, fy = 10;           // column width and row height

  // Steps and cell sizes for the table size.
  void Compute(int NrCols, int NrRows);
  int CenterX(int q) const;
  int CenterY(int k) const;
  // Left edge of column q + 1 (q = 0 is the first column's left edge) and top edge of row k + 1.
  int ColumnEdge(int q) const;
  // 1-based, clipped to the table; 1 without a table.
  int ColumnAt(int x) const;
  int RowAt(int y) const;
  // Width and height of a box of relative size s (0..1).
  void BoxSize(double s, int &bw, int &bh) const;
};

// The relative box size of value v in [lo, hi]: sqrt(|v - lo| / (hi - lo)) / 1.1.
double MatViewBoxScale(double v, double lo, double hi);

// FirstIx, FirstIx + Distance, ... up to n (FirstIx itself always); Distance < 1 gives FirstIx
// alone, so the loop always ends.
std::vector<int> RegularSelectionIndices(int FirstIx, int Distance, int n);
