// TIntMatrix block statistics: sums, extremes, moments, means, quartiles, percentiles, edge
// vectors, the block sorts and the fingerprint.
#include "matrix/intmatrix.h"

#include "foundation/combsort.h"
#include "foundation/errors.h"
#include "foundation/openarrays_stats.h"
#include "foundation/random.h"
#include "foundation/spreadsums.h"
#include "matrix/cellcrc.h"
#include "matrix/checkedarith.h"
#include "matrix/matrixblock.h"
#include "matrix/matrixsort.h"
#include "matrix/vector.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {
// The clamped block of either mode; false when the matrix has no cells.
bool ClampAnyBlock(const TIntMatrix &m, int LowCol, int LowRow, int HighCol, int HighRow,
                   TCellBlock &b) {
  // Dense matrices use the shared ClampBlock; the rest of the function does the same job for
  // sparse ones from the nominal size.
  if (!m.IsSparse()) return ClampBlock(m, LowCol, LowRow, HighCol, HighRow, b);
  b = TCellBlock();
  if (m.NrOfColumns() < 1 || m.NrOfRows() < 1) return false;
  m.MakeValidColRange(LowCol, HighCol);
  m.MakeValidRowRange(LowRow, HighRow);
  b = TCellBlock{LowCol, HighCol, LowRow, HighRow};
  return true;
}

// visit(x) for every cell of the block: the table when dense, GetVal when sparse.
template <class F>
void ForEachAnyCell(const TIntMatrix &m, const TCellBlock &b, F &&visit) {
  // The sparse walk visits the whole block, including cells without a stored element, so its cost
  // grows with the block and not with the element list.
  if (!m.IsSparse()) return ForEachCell(m, b, visit);
  for (int c = b.LowCol; c <= b.HighCol; ++c)
    for (int r = b.LowRow; r <= b.HighRow; ++r) visit(m.GetVal(c, r));
}

// visit(e) for the stored elements of a sparse matrix inside the block.
template <class F>
void ForEachElemIn(const TIntMatrix &m, const TCellBlock &b, F &&visit) {
  // Scans the whole element list, whatever the size of the block. Cells without an element are not
  // visited, which suits sums but not counts or means.
  for (const TSpMatElemInt &e : m.SpMat)
    if (e.colidx >= b.LowCol && e.colidx <= b.HighCol && e.rowidx >= b.LowRow &&
        e.rowidx <= b.HighRow)
      visit(e);
}

double PercentileOfInts(double prob, const TIntArray &ints) {
  // PercentileVector works on reals, so the integers are copied into a temporary array; the
  // caller's list is not touched.
  return PercentileVector(prob, TDoubleArray(ints.begin(), ints.end()));
}
}  // namespace

// Sparse cells without an element would add 0, so visiting the stored ones is enough. Each step
// goes through CheckedAdd, so a partial sum outside 32 bits matters even if later negative cells
// would bring the total back into range.
int TIntMatrix::Sum(int LoC, int LoR, int HiC, int HiR) const {
  TCellBlock b;
  int s = 0;
  if (!ClampAnyBlock(*this, LoC, LoR, HiC, HiR, b)) return 0;
  if (FIsSparse)
    ForEachElemIn(*this, b, [&](const TSpMatElemInt &e) { s = CheckedAdd(s, e.value); });
  else
    ForEachCell(*this, b, [&](int x) { s = CheckedAdd(s, x); });
  return s;
}

// A matrix that is not square gives 0. A sparse one is judged by its highest column and row, and
// its element list is searched for entries on the diagonal.
int TIntMatrix::Trace() const {
  int s = 0;
  if (FIsSparse) {
    if (FSparseHighCol != FSparseHighRow) return 0;
    for (const TSpMatElemInt &e : SpMat)
      if (e.colidx == e.rowidx) s = CheckedAdd(s, e.value);
  } else if (FNCol == FNRow && !Mat.empty()) {
    for (int i = 0; i < FNCol; ++i) s = CheckedAdd(s, Mat[i][i]);
  }
  return s;
}

// Without any value to examine the start values remain, with Minimum above Maximum, which a caller
// can test for. For a sparse matrix only the stored elements are compared.
void TIntMatrix::MinMax(int LowCol, int LowRow, int HighCol, int HighRow, int &Minimum,
                        int &Maximum) const {
  Minimum = 2147483647;
  Maximum = -2147483647;
  TCellBlock b;
  if (!ClampAnyBlock(*this, LowCol, LowRow, HighCol, HighRow, b)) return;
  // The first value examined starts both, so that the lowest Integer is found as well.
  bool seen = false;
  // Shared by both storage modes. The seen flag makes the first value replace both start values
  // without comparing.
  auto take = [&](int x) {
    if (!seen || x < Minimum) Minimum = x;
    if (!seen || x > Maximum) Maximum = x;
    seen = true;
  };
  if (FIsSparse)
    ForEachElemIn(*this, b, [&](const TSpMatElemInt &e) { take(e.value); });
  else
    ForEachCell(*this, b, take);
}

// Both results are 0 when there are no cells. In a sparse matrix the cells without an element
// count as zeros, because the walk goes through GetVal.
void TIntMatrix::MeanVar(int LowCol, int LowRow, int HighCol, int HighRow, double &Mean,
                         double &Variance) const {
  Mean = Variance = 0;
  TCellBlock b;
  if (!ClampAnyBlock(*this, LowCol, LowRow, HighCol, HighRow, b)) return;
  // The cells are handed over as a walk instead of a list, so no copy of the block is needed. The
  // double parameter of the inner lambda converts each integer before any arithmetic.
  const TSpreadSums s =
      SpreadSums([&](auto visit) { ForEachAnyCell(*this, b, [&](double x) { visit(x); }); });
  MeanVarOrOne(s, Mean, Variance);
}

// dimX gives one mean per column, any other accepted Dim one per row. Means is left untouched when
// the arguments or the table do not allow a result.
void TIntMatrix::MeanVec(TDims Dim, TVector *Means) const {
  if (!Means || (Dim != dimX && Dim != dimY) || Mat.empty() || FNCol < 1 || FNRow < 1) return;
  const bool columns = Dim == dimX;
  TIntArray sums(columns ? FNCol : FNRow, 0);
  for (int c = 0; c < FNCol; ++c)
    for (int r = 0; r < FNRow; ++r) {
      // The sums stay integers and are checked at each addition; only the finished sum is divided.
      int &s = sums[columns ? c : r];
      s = CheckedAdd(s, Mat[c][r]);
    }
  TDoubleArray means(sums.size());
  // The cast comes before the division: a column holding 1 and 2 gives 1.5, not 1. A column is
  // divided by the number of rows and a row by the number of columns.
  for (size_t i = 0; i < sums.size(); ++i) means[i] = double(sums[i]) / (columns ? FNRow : FNCol);
  StoreValues(Means, means);
}

double TIntMatrix::GeometricMean(int LowCol, int LowRow, int HighCol, int HighRow) const {
  return BlockGeometricMean(*this, LowCol, LowRow, HighCol, HighRow);
}

double TIntMatrix::HarmonicMean(int LowCol, int LowRow, int HighCol, int HighRow) const {
  return BlockHarmonicMean(*this, LowCol, LowRow, HighCol, HighRow);
}

// Both results stay 0 for a matrix without cells. Zeros of a sparse matrix take part, as in
// MeanVar.
void TIntMatrix::SkewKurt(int LowCol, int LowRow, int HighCol, int HighRow, double &Skewness,
                          double &Kurtosis) const {
  Skewness = Kurtosis = 0;
  TCellBlock b;
  if (!ClampAnyBlock(*this, LowCol, LowRow, HighCol, HighRow, b)) return;
  MomentSkewKurt(DeviationSumsOf([&](auto &&visit) { ForEachAnyCell(*this, b, visit); }), Skewness,
                 Kurtosis);
}

// Takes the plain moments from SkewKurt and corrects them for the number of cells. The block is
// clamped again here because SkewKurt works on copies of the bounds, and the correction needs the
// count of the clamped block.
void TIntMatrix::SkewKurtSample(int LowCol, int LowRow, int HighCol, int HighRow, double &Skewness,
                                double &Kurtosis) const {
  double S, K;
  SkewKurt(LowCol, LowRow, HighCol, HighRow, S, K);
  Skewness = Kurtosis = 0;
  TCellBlock b;
  if (!ClampAnyBlock(*this, LowCol, LowRow, HighCol, HighRow, b)) return;
  SampleSkewKurt(static_cast<double>(b.Count()), S, K, Skewness, Kurtosis);
}

bool TIntMatrix::Quartiles(int LowCol, int LowRow, int HighCol, int HighRow, double &Q1, double &Q2,
                           double &Q3) const {
  return BlockQuartiles(*this, LowCol, LowRow, HighCol, HighRow, Q1, Q2, Q3);
}

// A rank at or beyond the end of the list (prob near 100) gives the largest cell.
double TIntMatrix::Percentile(double prob, int LowCol, int LowRow, int HighCol, int HighRow) const {
  return BlockPercentile(*this, prob, LowCol, LowRow, HighCol, HighRow);
}

// Estimates the percentile from randomly drawn cells, so repeated calls can differ.
double TIntMatrix::Percentile(double prob, int LowCol, int LowRow, int HighCol, int HighRow,
                              int SampleSize) const {
  TCellBlock b;
  if (!ClampBlock(*this, LowCol, LowRow, HighCol, HighRow, b)) return 0;
  // A sample of no size, or one at least as large as the block, falls back to the exact
  // computation: for 100 cells, SampleSize 99 is drawn and 100 is not.
  if (SampleSize <= 0 || SampleSize >= b.Count())
    return Percentile(prob, LowCol, LowRow, HighCol, HighRow);
  return PercentileOfInts(prob, DrawBlockSample(*this, b, SampleSize));
}

// A missing Dest gives -1. Dest is also left as it was when EdgeVectorInt reports -1, because the
// values go to a local array first.
int TIntMatrix::EdgeVector(TOrientation Orient, TEdgeOp EdgeOp, const TIntArray &EdgeIx,
                           TVector *Dest) const {
  if (!Dest) return -1;
  TDoubleArray values;
  const int result = EdgeVectorInt(Mat, Orient, EdgeOp, EdgeIx, values);
  if (result != -1) StoreValues(Dest, values);
  return result;
}

void TIntMatrix::EdgeVector(TOrientation Orient, TEdgeOp EdgeOp, TVector *Dest) const {
  // Passes an empty index list and drops the result code, so a failure shows only in Dest staying
  // unchanged.
  EdgeVector(Orient, EdgeOp, TIntArray(), Dest);
}

// A sparse matrix is silently left alone, as in SortCols.
void TIntMatrix::SortRows(int SortColIx, bool Ascending, int LowCol, int LowRow, int HighCol,
                          int HighRow) {
  if (!FIsSparse) SortMatrixRows(*this, SortColIx, Ascending, LowCol, LowRow, HighCol, HighRow);
}

void TIntMatrix::SortCols(int SortRowIx, bool Ascending, int LowCol, int LowRow, int HighCol,
                          int HighRow) {
  if (!FIsSparse) SortMatrixCols(*this, SortRowIx, Ascending, LowCol, LowRow, HighCol, HighRow);
}

// One running checksum takes the columns from left to right, so the same cells in another order
// are fed differently. FNRow cells are read from each column, which requires every column to hold
// at least that many.
QString TIntMatrix::CRCofData() const {
  TCellCRC<int32_t> crc;
  for (int c = 0; c < static_cast<int>(Mat.size()); ++c) crc.Add(Mat[c].data(), FNRow);
  return crc.Text();
}
