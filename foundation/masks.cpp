// Boolean masks on tables: shapes, masked fills, flood fill and negation.
#include "foundation/masks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>

namespace {

// Calls set(x, y) for every cell of the mask inside the box that inside(dx, dy) accepts, with
// dx, dy the offsets from (cx, cy). The box is clipped to the mask.
void ForCellsInBox(TBool2DArray &mask, int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t cx,
                   int64_t cy, const std::function<bool(int64_t, int64_t)> &inside) {
  // An empty mask gives lastCol -1, so the loop never starts; the signed 64-bit type is what makes
  // that comparison work.
  const int64_t lastCol = int64_t(mask.size()) - 1;
  for (int64_t x = std::max<int64_t>(x1, 0); x <= std::min(x2, lastCol); ++x) {
    TBoolArray &col = mask[x];
    // The row limit is taken for each column, so columns of different lengths are clipped at their
    // own ends.
    const int64_t lastRow = int64_t(col.size()) - 1;
    for (int64_t y = std::max<int64_t>(y1, 0); y <= std::min(y2, lastRow); ++y)
      if (inside(x - cx, y - cy)) col[y] = true;
  }
}

void Ellipse(TBool2DArray &mask, int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  const int64_t a = (x2 - x1) * (x2 - x1) / 2;
  const int64_t b = (y2 - y1) * (y2 - y1) / 2;
  // A divisor of 0 (a box one or two cells across) leaves that direction to the box alone.
  const auto term = [](int64_t d, int64_t div) { return div == 0 ? 0.0 : double(d * d) / div; };
  ForCellsInBox(mask, x1, y1, x2, y2, (x1 + x2) / 2, (y1 + y2) / 2,
                [&](int64_t dx, int64_t dy) { return term(dx, a) + term(dy, b) <= 1; });
}

// Squared distances are compared in whole numbers, so no root is rounded, and cells on either
// radius belong to the ring. With r1 = 0 and r2 = 2 the offset (1, 1) gives 2 <= 4 and is set, (2,
// 1) gives 5 and is not.
void Ring(TBool2DArray &mask, int64_t cx, int64_t cy, int64_t r1, int64_t r2) {
  if (r1 > r2) std::swap(r1, r2);
  ForCellsInBox(mask, cx - r2, cy - r2, cx + r2, cy + r2, cx, cy, [&](int64_t dx, int64_t dy) {
    const int64_t d = dx * dx + dy * dy;
    return r1 * r1 <= d && d <= r2 * r2;
  });
}

bool IsEmpty(const auto &mat) {
  return mat.empty() || mat[0].empty();
}

}  // namespace

int CreateMaskShape(TBool2DArray &MaskArray, TShapeKind Shape, const TIntArray &Params) {
  const size_t n = Params.size();
  const auto negative = [&](size_t i) { return n > i && Params[i] < 0; };
  // This runs before the count is checked, so a negative radius gives -2 even in a list of the
  // wrong length; negative() tests the length itself before it reads.
  if ((Shape == skCircle && negative(2)) || (Shape == skRing && (negative(2) || negative(3))))
    return -2;
  const size_t wanted = Shape == skCircle ? 3 : 4;
  if (n != wanted || Shape < skRectangle || Shape > skRing) return -1;
  // At least three parameters are certain here; Params[3] is read only for the shapes that need
  // four.
  const int64_t p0 = Params[0], p1 = Params[1], p2 = Params[2];
  switch (Shape) {
    case skRectangle:
      ForCellsInBox(MaskArray, p0, p1, Params[2], Params[3], 0, 0,
                    [](int64_t, int64_t) { return true; });
      break;
    case skEllipse:
      Ellipse(MaskArray, p0, p1, p2, Params[3]);
      break;
    case skCircle:
      Ring(MaskArray, p0, p1, 0, p2);
      break;
    case skRing:
      Ring(MaskArray, p0, p1, p2, Params[3]);
      break;
  }
  return 0;
}

int FillMatrixMasked(TDouble2DArray &Mat, double Value, const TBool2DArray &MaskArray) {
  if (IsEmpty(Mat)) return -2;
  // All sizes are compared before the first write, so -1 leaves Mat unchanged.
  if (!MaskArray.empty()) {
    if (MaskArray.size() != Mat.size()) return -1;
    for (size_t x = 0; x < Mat.size(); ++x)
      if (MaskArray[x].size() != Mat[x].size()) return -1;
  }
  int count = 0;
  for (size_t x = 0; x < Mat.size(); ++x) {
    for (size_t y = 0; y < Mat[x].size(); ++y) {
      if (!MaskArray.empty() && MaskArray[x][y]) continue;
      Mat[x][y] = Value;
      ++count;
    }
  }
  return count;
}

// Each seed taken from the stack grows into a run of columns in its row, and the fillable cells
// above and below that run become new seeds.
int FloodFillMatrix(int px, int py, double Tolerance, double Target, TDouble2DArray &Data,
                    int &ATop, int &ABot, int &ALeft, int &ARight) {
  const auto exists = [&](int x, int y) {
    return x >= 0 && size_t(x) < Data.size() && y >= 0 && size_t(y) < Data[x].size();
  };
  if (!exists(px, py)) return -1;
  const double tol = std::abs(Tolerance);
  // The seed value is copied because its cell is overwritten by the first run. A NaN here matches
  // nothing, so the count stays 0 and the bounding box stays at the seed.
  const double v = Data[px][py];
  TBool2DArray filled(Data.size());
  for (size_t x = 0; x < Data.size(); ++x) filled[x].assign(Data[x].size(), false);
  const auto fillable = [&](int x, int y) {
    if (!exists(x, y) || filled[x][y]) return false;
    const double d = Data[x][y];
    return v - tol <= d && d <= v + tol;
  };
  ALeft = ARight = px;
  ATop = ABot = py;
  int count = 0;
  std::vector<std::pair<int, int>> work{{px, py}};
  while (!work.empty()) {
    const auto [x, y] = work.back();
    work.pop_back();
    // A cell can be filled between being pushed and popped, for instance as part of a neighbour's
    // run, so it is tested again; otherwise it would be counted twice.
    if (!fillable(x, y)) continue;
    int left = x, right = x;
    while (fillable(left - 1, y)) --left;
    while (fillable(right + 1, y)) ++right;
    for (int m = left; m <= right; ++m) {
      Data[m][y] = Target;
      filled[m][y] = true;
    }
    count += right - left + 1;
    ALeft = std::min(ALeft, left);
    ARight = std::max(ARight, right);
    ATop = std::min(ATop, y);
    ABot = std::max(ABot, y);
    for (int m = left; m <= right; ++m) {
      if (fillable(m, y - 1)) work.emplace_back(m, y - 1);
      if (fillable(m, y + 1)) work.emplace_back(m, y + 1);
    }
  }
  return count;
}

int InvertBoolMatrix(TBool2DArray &Mat) {
  if (IsEmpty(Mat)) return -1;
  for (TBoolArray &col : Mat) col.flip();
  return 0;
}
