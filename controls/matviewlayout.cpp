// Matrix view layout arithmetic.
#include "controls/matviewlayout.h"

#include "controls/drawing/pixelpaint.h"

#include <algorithm>
#include <cmath>

// Derives the cell size and sampling steps from the control and table sizes, then maps cells to
// pixels and back. Compute needs W, H, the rims and M set first, because the other methods read
// the fx, fy, cs and rs it leaves.
void TMatViewLayout::Compute(int NrCols, int NrRows) {
  Cols = NrCols;
  Rows = NrRows;
  // Integer division: 350 columns in a 200 pixel wide control give 350 / 100 = 3, so every third
  // column is drawn.
  cs = Cols > W / 2 && W / 2 > 0 ? Cols / (W / 2) : 1;
  rs = Rows > H / 2 && H / 2 > 0 ? Rows / (H / 2) : 1;
  fx = Cols > 0 ? double(W - 4 - L - Rr - 2 * M - 2) / Cols : 10;
  fy = Rows > 0 ? double(H - 4 - T - Br - 2 * M - 2) / Rows : 10;
}

int TMatViewLayout::CenterX(int q) const {
  return L + M + 2 + RoundInt((q - 0.5) * fx);
}
int TMatViewLayout::CenterY(int k) const {
  return T + M + 2 + RoundInt((k - 0.5) * fy);
}
int TMatViewLayout::ColumnEdge(int q) const {
  return L + M + 2 + RoundInt(q * fx);
}

int TMatViewLayout::ColumnAt(int x) const {
  if (Cols < 1 || fx == 0) return 1;
  return std::clamp(RoundInt((x - L - M) / fx + 0.5), 1, Cols);
}

int TMatViewLayout::RowAt(int y) const {
  if (Rows < 1 || fy == 0) return 1;
  return std::clamp(RoundInt((y - T - M) / fy + 0.5), 1, Rows);
}

void TMatViewLayout::BoxSize(double s, int &bw, int &bh) const {
  bh = int(rs * fy * s) + 1;
  bw = int(cs * fx * s) + 1;
}

double MatViewBoxScale(double v, double lo, double hi) {
  return std::sqrt(std::abs(v - lo) / (hi - lo)) / 1.1;
}

std::vector<int> RegularSelectionIndices(int FirstIx, int Distance, int n) {
  std::vector<int> ix{FirstIx};
  if (Distance < 1) return ix;
  // Counting in long long keeps the last addition from overflowing when n is close to the int
  // limit.
  for (long long i = FirstIx + (long long)Distance; i <= n; i += Distance) ix.push_back(int(i));
  return ix;
}
