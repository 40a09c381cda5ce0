// TMat4D layer scaling and reshaping: cut, resample, transpose, mirror.
#include "matrix/mat4d.h"

#include "foundation/errors.h"
#include "matrix/mat4dblock.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace {
// A bound of MultiplyLayersByArray: (0, 0) is everything, otherwise both must lie inside.
bool CheckedBounds(int &Lo, int &Hi, int count) {
  if (Lo == 0 && Hi == 0) {
    Lo = 1;
    Hi = count;
    return true;
  }
  if (Lo < 1 || Lo > count || Hi < 1 || Hi > count) return false;
  if (Hi < Lo) std::swap(Lo, Hi);
  return true;
}

// Exchanges index i with n + 1 - i of the dimension picked by cell(); progress per pair and outer
// pair (d1, d2), step trunc(0.005 x volume) + 1.
template <class Cell>
void MirrorPairs(int n, int d1, int d2, double volume, Cell &&cell, int inner) {
  const int64_t step = static_cast<int64_t>(0.005 * volume) + 1;
  int64_t count = 0;
  for (int lo = 1, hi = n; lo < hi; ++lo, --hi)
    for (int a = 1; a <= d1; ++a)
      for (int b = 1; b <= d2; ++b) {
        for (int c = 1; c <= inner; ++c) std::swap(cell(lo, a, b, c), cell(hi, a, b, c));
        if (++count % step == 0) AdvanceCalcProgress();
      }
}

}  // namespace

int TMat4D::MultiplyLayersByArray(const TDouble2DArray &FactorArray, int LowCol, int HighCol,
                                  int LowRow, int HighRow, int LowLayer, int HighLayer,
                                  int LowTimeSlot, int HighTimeSlot) {
  int res = 0;
  if (static_cast<int>(FactorArray.size()) != FNCol || FactorArray.empty() ||
      static_cast<int>(FactorArray[0].size()) != FNRow)
    res = -1;
  if (!CheckedBounds(LowCol, HighCol, FNCol)) res = -2;
  if (!CheckedBounds(LowRow, HighRow, FNRow)) res = -3;
  if (!CheckedBounds(LowLayer, HighLayer, FNumZ)) res = -4;
  if (!CheckedBounds(LowTimeSlot, HighTimeSlot, FNumT)) res = -5;
  if (res != 0) return res;
  for (int c = LowCol; c <= HighCol; ++c)
    if (static_cast<int>(FactorArray[c - 1].size()) < HighRow) return -1;
  for (int t = LowTimeSlot; t <= HighTimeSlot; ++t)
    for (int c = LowCol; c <= HighCol; ++c)
      for (int r = LowRow; r <= HighRow; ++r)
        for (int l = LowLayer; l <= HighLayer; ++l)
          Mat[t - 1][l - 1][r - 1][c - 1] *= FactorArray[c - 1][r - 1];
  return 0;
}

// The block goes to a new store that then replaces the old one, so an error leaves the array
// as it was.
void TMat4D::Cut(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer, int HighLayer,
                 int LowTimeslot, int HighTimeslot) {
  if (Mat.empty()) return;
  const TBlock4D b = ClampBlock4D(*this, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer,
                                  LowTimeslot, HighTimeslot);
  const int nc = b.X1 - b.X0 + 1, nr = b.Y1 - b.Y0 + 1, nl = b.Z1 - b.Z0 + 1, nt = b.T1 - b.T0 + 1;
  TDouble4DArray cells = NewStore4D(*this, nc, nr, nl, nt);
  const int64_t n = 2 * int64_t(nt) * nl;
  int64_t k = 0;
  for (int t = 0; t < nt; ++t)
    for (int l = 0; l < nl; ++l) {
      for (int r = 0; r < nr; ++r)
        std::copy_n(Mat[b.T0 - 1 + t][b.Z0 - 1 + l][b.Y0 - 1 + r].begin() + (b.X0 - 1), nc,
                    cells[t][l][r].begin());
      PercentStep(++k, n);
    }
  // The second pass of the two-store form is the move; it reports the remaining steps.
  while (k < n) PercentStep(++k, n);
  ReplaceStore(std::move(cells));
}

void TMat4D::Resample(int XDiv, int XOffset, int YDiv, int YOffset, int ZDiv, int ZOffset, int TDiv,
                      int TOffset, bool Average) {
  if (Mat.empty()) return;
  const int div[4] = {std::max(XDiv, 1), std::max(YDiv, 1), std::max(ZDiv, 1), std::max(TDiv, 1)};
  const int oldN[4] = {FNCol, FNRow, FNumZ, FNumT};
  int off[4] = {XOffset, YOffset, ZOffset, TOffset}, newN[4];
  for (int d = 0; d < 4; ++d) {
    off[d] = std::max(off[d], 0) % div[d];
    // An offset beyond the count still keeps one index, as the count formula gives at least 1.
    newN[d] = std::max((oldN[d] - off[d] - 1) / div[d] + 1, 1);
  }
  TDouble4DArray cells = NewStore4D(*this, newN[0], newN[1], newN[2], newN[3]);
  const double group = double(div[0]) * div[1] * div[2] * div[3];
  const int64_t n = int64_t(newN[3]) * newN[2];
  int64_t k = 0;
  for (int t = 0; t < newN[3]; ++t)
    for (int z = 0; z < newN[2]; ++z) {
      for (int y = 0; y < newN[1]; ++y)
        for (int x = 0; x < newN[0]; ++x) {
          const int x0 = x * div[0] + off[0], y0 = y * div[1] + off[1], z0 = z * div[2] + off[2],
                    t0 = t * div[3] + off[3];
          if (!Average) {
            cells[t][z][y][x] = GetVal(x0 + 1, y0 + 1, z0 + 1, t0 + 1);
            continue;
          }
          double s = 0;
          for (int m = 1; m <= div[3]; ++m)
            for (int kk = 1; kk <= div[2]; ++kk)
              for (int j = 1; j <= div[1]; ++j)
                for (int i = 1; i <= div[0]; ++i) s += GetVal(x0 + i, y0 + j, z0 + kk, t0 + m);
          cells[t][z][y][x] = s / group;
        }
      PercentStep(++k, n);
    }
  ReplaceStore(std::move(cells));
}

// The new store is built aside and replaces the old only when complete, so an abort (or a lack of
// memory) leaves the array untouched.
bool TMat4D::Transpose() {
  if (Mat.empty()) return true;
  TDouble4DArray cells = NewStore4D(*this, FNRow, FNCol, FNumZ, FNumT);
  const int64_t n = 2 * int64_t(FNCol) * FNRow;
  int64_t k = 0;
  for (int c = 0; c < FNCol; ++c) {
    if (CalcAbort.load()) return false;
    for (int r = 0; r < FNRow; ++r) {
      for (int t = 0; t < FNumT; ++t)
        for (int l = 0; l < FNumZ; ++l) cells[t][l][c][r] = Mat[t][l][r][c];
      PercentStep(k += 2, n);
    }
  }
  ReplaceStore(std::move(cells));
  return true;
}

void TMat4D::MirrorColumns() {
  MirrorPairs(
      FNCol, FNRow, FNumZ, double(FNCol) * FNRow * FNumZ,
      [this](int x, int y, int z, int t) -> double & { return Mat[t - 1][z - 1][y - 1][x - 1]; },
      FNumT);
  Changed();
}

void TMat4D::MirrorRows() {
  MirrorPairs(
      FNRow, FNCol, FNumZ, double(FNCol) * FNRow * FNumZ,
      [this](int y, int x, int z, int t) -> double & { return Mat[t - 1][z - 1][y - 1][x - 1]; },
      FNumT);
  Changed();
}

void TMat4D::MirrorLayers() {
  MirrorPairs(
      FNumZ, FNCol, FNRow, double(FNCol) * FNRow * FNumZ,
      [this](int z, int x, int y, int t) -> double & { return Mat[t - 1][z - 1][y - 1][x - 1]; },
      FNumT);
  Changed();
}

void TMat4D::MirrorTimeSlots() {
  MirrorPairs(
      FNumT, FNCol, FNRow, double(FNCol) * FNRow * FNumT,
      [this](int t, int x, int y, int z) -> double & { return Mat[t - 1][z - 1][y - 1][x - 1]; },
      FNumZ);
  Changed();
}
