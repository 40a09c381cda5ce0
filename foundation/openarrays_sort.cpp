/*
 * Sorts arrays in place, shuffles them, fills them with random integers and draws random samples
 * of a table's columns and rows. Distinct random values come from shuffling the full list of
 * candidates and keeping its head, a step shared by the integer fill and the table resampling.
 * Arguments are checked before an output is written, except that the paired sort sets its index
 * even for short input.
 */
#include "foundation/openarrays_sort.h"

#include "foundation/combsort.h"
#include "foundation/openarrays_extents.h"
#include "foundation/random.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <utility>

using openarrays::NrColsOf;
using openarrays::NrRowsOf;

namespace {
// Uniform in 0..n-1 for any n >= 1 a 64-bit range difference can give.
int64_t RandomBelow(int64_t n) {
  if (n <= std::numeric_limits<int>::max()) return Random(static_cast<int>(n));
  return std::uniform_int_distribution<int64_t>(0, n - 1)(RandomEngine());
}

// Distinct values of low..high in random order, as many as arr has elements (no size limit).
void FillDistinct(TIntArray &arr, int low, int high) {
  // The whole range is held in memory, and arr must not be longer than it. The 64-bit difference
  // keeps high - low from overflowing.
  TIntArray all(static_cast<size_t>(high - static_cast<int64_t>(low) + 1));
  for (size_t i = 0; i < all.size(); ++i)
    all[i] = static_cast<int32_t>(low + static_cast<int64_t>(i));
  ShuffleIntArray(all);
  std::copy_n(all.begin(), arr.size(), arr.begin());
}

// Round(count*pct/100) with halves to even; 0 when pct is not a number.
int64_t PercentOf(int count, double pct) {
  const double v = std::nearbyint(count * pct / 100);
  return v > 0 ? static_cast<int64_t>(v) : 0;
}
}  // namespace

int SortVector(bool Ascending, TDoubleArray &Data, TIntArray &Index) {
  const int n = static_cast<int>(Data.size());
  Index.resize(n);
  for (int i = 0; i < n; ++i) Index[i] = i + 1;
  if (n < 2) return -1;
  int gap = n - 1;
  bool exchanged;
  // Ends only after a pass with gap 1 that swapped nothing, so no neighbouring pair is left out of
  // order. For n = 10 the gaps run 6, 4, 3, 2, 1.
  do {
    gap = std::max(1, static_cast<int>(gap / 1.3));
    exchanged = false;
    for (int i = 0; i + gap < n; ++i) {
      // Strict comparisons leave equal values alone; swapping them would keep exchanged true for
      // ever.
      const bool outOfOrder = Ascending ? Data[i] > Data[i + gap] : Data[i] < Data[i + gap];
      if (!outOfOrder) continue;
      std::swap(Data[i], Data[i + gap]);
      std::swap(Index[i], Index[i + gap]);
      exchanged = true;
    }
  } while (gap > 1 || exchanged);
  return 0;
}

int SortUniqueIntArray(TIntArray &Data, bool Ascending) {
  if (Data.size() < 2) return -1;
  TIntArray sorted = Data;
  CombSortInts(sorted, Ascending);
  size_t kept = 0;
  // Keeps the first of each run of equal values: {3, 1, 3} ascending sorts to 1, 3, 3, leaves {1,
  // 3} and returns 1.
  for (size_t i = 0; i < sorted.size(); ++i)
    if (i == 0 || sorted[i] != sorted[i - 1]) Data[kept++] = sorted[i];
  const int dropped = static_cast<int>(Data.size() - kept);
  Data.resize(kept);
  return dropped;
}

int ShuffleIntArray(TIntArray &Data) {
  if (Data.size() < 2) return -1;
  // The draw covers 0..k, so an element may stay where it is; leaving k out would make some
  // permutations impossible.
  for (int k = static_cast<int>(Data.size()) - 1; k >= 1; --k)
    std::swap(Data[k], Data[Random(k + 1)]);
  return 0;
}

int RandomFillIntArray(TIntArray &Arr, int RangeLow, int RangeHigh, bool DupsAllowed) {
  if (Arr.empty()) return -1;
  if (RangeHigh < RangeLow) return -2;
  const int64_t n = static_cast<int64_t>(RangeHigh) - RangeLow + 1;
  if (!DupsAllowed) {
    // Tested before the call because FillDistinct allocates the whole range.
    if (n > 1000000) return -4;
    if (n < static_cast<int64_t>(Arr.size())) return -3;
    FillDistinct(Arr, RangeLow, RangeHigh);
    return 0;
  }
  for (int32_t &x : Arr) x = static_cast<int32_t>(RangeLow + RandomBelow(n));
  return 0;
}

int ResampleMatrix(const TDouble2DArray &SrcMat, TDouble2DArray &DstMat, double colpct,
                   double rowpct, bool BootStrap, TIntArray &RndColIx, TIntArray &RndRowIx) {
  if (SrcMat.empty()) return -3;
  if (DstMat.empty()) return -4;
  if (RndColIx.empty() || RndRowIx.empty()) return -5;
  const int nc = NrColsOf(SrcMat), nr = NrRowsOf(SrcMat);
  // Rounding can leave nothing: 10 % of 5 columns is 0.5, which becomes 0 and leads to -1.
  const int64_t NC = PercentOf(nc, colpct), NR = PercentOf(nr, rowpct);
  int result = 0;
  if (NC <= 0 || colpct > 100) result = -1;
  if (NR <= 0 || rowpct > 100) result = -2;
  if (result != 0) return result;
  RndColIx.resize(NC);
  if (NC == nc) {
    for (int i = 0; i < nc; ++i) RndColIx[i] = i + 1;
  } else {
    FillDistinct(RndColIx, 1, nc);
  }
  RndRowIx.resize(NR);
  if (BootStrap)
    RandomFillIntArray(RndRowIx, 1, nr, true);
  else
    FillDistinct(RndRowIx, 1, nr);
  // Built apart from DstMat, so SrcMat and DstMat may be the same table.
  TDouble2DArray out(NC, TDoubleArray(NR));
  for (int i = 0; i < NC; ++i)
    for (int j = 0; j < NR; ++j) out[i][j] = SrcMat[RndColIx[i] - 1][RndRowIx[j] - 1];
  DstMat = std::move(out);
  return 0;
}
