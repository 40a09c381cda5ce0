// Global script functions for element-wise arithmetic, statistics of blocks and rings of cells,
// extremes, norms and the linear algebra of plain arrays.
#include "foundation/openarrays.h"
#include "foundation/spreadsums.h"
#include "learning/multiclasslda.h"
#include "matrix/matrix.h"
#include "scripting/library/arrayargs.h"
#include "scripting/library/libraryapi.h"
#include "scripting/library/scriptapi.h"
#include "scripting/library/scriptstate.h"
#include "statistics/covariance.h"
#include "statistics/regression.h"

#include <cmath>

namespace {

using D1 = TDoubleArray;
using D2 = TDouble2DArray;
using I1 = TIntArray;
using I2 = TInt2DArray;
using B2 = TBool2DArray;

// Makes matrix and vector routines callable from scripts. Typically a wrapper copies the script's
// arrays into native ones, calls the routine, hands its code back as the result and stores the
// changed arrays, since the copies are not tied to the script's values. Arrays are indexed column
// first, then row. Some functions are computed here instead: ElementWise carries the cell by cell
// operations, ForEachElement changes script values in place, and TMeanVar gathers cells for mean
// and variance. Argument numbers count the parameters of the registered heads from 0.
void NAccumulateMatrix(TPsCall &c) {
  D2 mat = ArgArray<D2>(c, 0);
  c.SetInt(AccumulateMatrix(mat, ArgArray<D2>(c, 1), c.Real(2)));
  StoreArray(c.Arg(0), mat);
}

// Works on a copy of Vec, so the sum reaches the script only through the final StoreArray.
void NAccumulateVector(TPsCall &c) {
  D1 vec = ArgArray<D1>(c, 0);
  c.SetInt(AccumulateVector(vec, ArgArray<D1>(c, 1), c.Real(2)));
  StoreArray(c.Arg(0), vec);
}

// The var arguments are read before the call and written back whatever code it returns, so their
// former contents go into the routine and come back unless it changes them.
void NClassScatterMatrices(TPsCall &c) {
  int nClasses = ArgI(c, 2);
  I1 clCnt = ArgArray<I1>(c, 3);
  D2 means = ArgArray<D2>(c, 4), vars = ArgArray<D2>(c, 5), between = ArgArray<D2>(c, 6),
     within = ArgArray<D2>(c, 7);
  c.SetInt(ClassScatterMatrices(ArgArray<D2>(c, 0), ArgArray<I1>(c, 1), nClasses, clCnt, means,
                                vars, between, within));
  SetVarInt(c, 2, nClasses);
  StoreArray(c.Arg(3), clCnt);
  StoreArray(c.Arg(4), means);
  StoreArray(c.Arg(5), vars);
  StoreArray(c.Arg(6), between);
  StoreArray(c.Arg(7), within);
}

void NMultiClassLDA(TPsCall &c) {
  D2 data = ArgArray<D2>(c, 0);
  int nClasses = ArgI(c, 2);
  // These outputs start empty: what the script had in them is not read and is replaced after the
  // call, also when the code reports a failure.
  I1 clCnt;
  D2 means, vars, dirs;
  D1 eigenVals;
  c.SetInt(MultiClassLDA(data, ArgArray<I1>(c, 1), nClasses, clCnt, means, vars, dirs, eigenVals));
  // The routine centres its data, and the script's array is shared with the caller's.
  StoreArray(c.Arg(0), data);
  SetVarInt(c, 2, nClasses);
  StoreArray(c.Arg(3), clCnt);
  StoreArray(c.Arg(4), means);
  StoreArray(c.Arg(5), vars);
  StoreArray(c.Arg(6), dirs);
  StoreArray(c.Arg(7), eigenVals);
}

void NDeterminant(TPsCall &c) {
  c.SetReal(Determinant(ArgArray<D2>(c, 0)));
}

// The trace shows the distance mode by a readable name instead of its ordinal.
void NDistanceOfObjects(TPsCall &c) {
  static const char *const names[] = {"Jaccard coefficient", "Manhattan",        "Euclidean",
                                      "squared Euclidean",   "Dice coefficient", "user defined"};
  const int mode = ArgI(c, 1);
  // Starting from the script's own value means dist keeps it if the routine does not write one.
  double dist = c.Real(6);
  c.SetInt(DistanceOfObjects(ArgArray<D2>(c, 0), TDistMode(mode), ArgI(c, 2), ArgI(c, 3),
                             ArgI(c, 4), ArgI(c, 5), dist));
  SetVarReal(c, 6, dist);
  // The order of names must follow the ordinals 0 to 5 of the mode. Any other mode gets no name
  // and the trace keeps the argument as it is.
  if (mode >= 0 && mode < 6) ShowInTrace(c, 1, TPsValue::Str(QString::fromLatin1(names[mode])));
}

// Vectors and values go in with the script's contents and are stored after the call regardless of
// the code.
void NEigenDecomposition(TPsCall &c) {
  D2 vectors = ArgArray<D2>(c, 2);
  D1 values = ArgArray<D1>(c, 3);
  c.SetInt(EigenDecomposition(ArgArray<D2>(c, 0), c.Bool(1), vectors, values));
  StoreArray(c.Arg(2), vectors);
  StoreArray(c.Arg(3), values);
}

// Arguments 9 to 12 are var parameters: they are copied to locals, changed by the call and written
// back one by one. Leaving out one of the SetVarInt calls would silently drop that counter for the
// script.
void NFrequDistOfMatrix(TPsCall &c) {
  I1 dist = ArgArray<I1>(c, 9);
  int under = ArgI(c, 10), over = ArgI(c, 11), maxCnt = ArgI(c, 12);
  c.SetInt(FrequDistOfMatrix(ArgArray<D2>(c, 0), ArgArray<B2>(c, 1), ArgI(c, 2), ArgI(c, 3),
                             ArgI(c, 4), ArgI(c, 5), c.Real(6), c.Real(7), c.Real(8), dist, under,
                             over, maxCnt));
  StoreArray(c.Arg(9), dist);
  SetVarInt(c, 10, under);
  SetVarInt(c, 11, over);
  SetVarInt(c, 12, maxCnt);
}

// The matrix is overwritten by the routine's output, and the copy is stored back even when the
// code signals a failure.
void NInvertMatrix(TPsCall &c) {
  D2 data = ArgArray<D2>(c, 0);
  c.SetInt(InvertMatrix(data));
  StoreArray(c.Arg(0), data);
}

// Gives n columns of n zeros, where n is the length of the first column of data. The
// decompositions get their outputs in this size beforehand, so the sizes of the script's own
// arrays play no part.
D2 SquareOfFirstColumn(const TPsValue &data) {
  const size_t n = size_t(RowsOf(data));
  return D2(n, D1(n, 0.0));
}

void NLUdecomposition(TPsCall &c) {
  // l is complete before u is copied from it, so both start as separate zero matrices of the same
  // size.
  D2 l = SquareOfFirstColumn(c.Arg(0)), u = l;
  c.SetInt(LUdecomposition(ArgArray<D2>(c, 0), l, u));
  StoreArray(c.Arg(1), l);
  StoreArray(c.Arg(2), u);
}

void NLUPdecomposition(TPsCall &c) {
  D2 l = SquareOfFirstColumn(c.Arg(0)), u = l;
  // The permutation matrix takes the same n by n size from l, with integer zeros.
  I2 p(l.size(), I1(l.size(), 0));
  int numPerm = ArgI(c, 4);
  c.SetInt(LUPdecomposition(ArgArray<D2>(c, 0), l, u, p, numPerm));
  StoreArray(c.Arg(1), l);
  StoreArray(c.Arg(2), u);
  StoreArray(c.Arg(3), p);
  SetVarInt(c, 4, numPerm);
}

// Every element of a script array of one or two dimensions, in place.
template <class F>
void ForEachElement(const TPsValue &array, F f) {
  // Writing through the items themselves spares the copy and StoreArray used elsewhere. The
  // recursion goes down until it meets a value that is not a block, so columns may differ in
  // length.
  for (TPsValue &x : MutableItems(array)) {
    if (x.K == vkBlock) {
      ForEachElement(x, f);
    } else {
      f(x);
    }
  }
}

// A procedure, so no result is set.
void NMatrixAbs(TPsCall &c) {
  ForEachElement(c.Arg(0), [](TPsValue &x) { PutReal(x, std::fabs(RealOf(x))); });
}

// The recursion in ForEachElement treats a vector as readily as a matrix, so one body serves both.
void NVectorAbs(TPsCall &c) {
  NMatrixAbs(c);
}

// The size test of the element-wise operations: -1 when Mat1 and Mat2 differ in their columns
// or the length of their first columns; then both must be rectangular.
bool SameSize(const TPsCall &c) {
  // Only first columns are compared here. The rectangular test below extends that to the other
  // columns, which ElementWise needs when it indexes Mat2 with the bounds of Mat1.
  if (ColsOf(c.Arg(0)) != ColsOf(c.Arg(1)) || RowsOf(c.Arg(0)) != RowsOf(c.Arg(1))) {
    c.SetInt(-1);
    return false;
  }
  RequireRectangular(c.Arg(0));
  RequireRectangular(c.Arg(1));
  return true;
}

// Target cell by cell from the cells of Mat1 and Mat2; cell returns false for a cell it leaves
// unwritten. The result is the count of those.
template <class T, class F>
void ElementWise(TPsCall &c, int targetArg, F cell) {
  if (!SameSize(c)) return;
  using M = std::vector<std::vector<T>>;
  // Both sources are copied before anything is stored, so the target may be the same script array
  // as Mat1 or Mat2.
  const M a = ArgArray<M>(c, 0), b = ArgArray<M>(c, 1);
  // The target's old contents are loaded because a skipped cell must keep its former value. Cells
  // added by the resizing start at 0.
  M target = ArgArray<M>(c, targetArg);
  // The target takes the shape of Mat1: surplus columns and rows are cut off, missing ones are
  // added.
  target.resize(a.size());
  int skipped = 0;
  for (size_t col = 0; col < a.size(); ++col) {
    target[col].resize(a[col].size());
    for (size_t r = 0; r < a[col].size(); ++r)
      skipped += cell(a[col][r], b[col][r], target[col][r]) ? 0 : 1;
  }
  StoreArray(c.Arg(targetArg), target);
  c.SetInt(skipped);
}

// Each cell becomes Wgt * x / (Offs + y): with Wgt 2, Offs 1, x 3 and y 5 that is 6 / 6 = 1.
void NMatrixDivElem(TPsCall &c) {
  const double wgt = c.Real(2), offs = c.Real(3);
  ElementWise<double>(c, 4, [&](double x, double y, double &t) {
    // A zero divisor, such as Offs 1 with y -1, leaves the target cell alone and adds one to the
    // function's result.
    if (offs + y == 0) return false;
    t = wgt * x / (offs + y);
    return true;
  });
}

// The offset is added to the cell of Mat2 before multiplying: Wgt 2, Offs 1, x 3 and y 5 give 2 *
// 6 * 3 = 36. No cell is skipped, so the result is 0 for matrices of equal size.
void NMatrixMultElem(TPsCall &c) {
  const double wgt = c.Real(2), offs = c.Real(3);
  ElementWise<double>(c, 4, [&](double x, double y, double &t) {
    t = wgt * (offs + y) * x;
    return true;
  });
}

// A weighted sum, so weights 1 and -1 give the difference Mat1 - Mat2.
void NMatrixSum(TPsCall &c) {
  const double w1 = c.Real(2), w2 = c.Real(3);
  ElementWise<double>(c, 4, [&](double x, double y, double &t) {
    t = w1 * x + w2 * y;
    return true;
  });
}

void NMatrixSumInt(TPsCall &c) {
  ElementWise<int32_t>(c, 2, [](int32_t x, int32_t y, int32_t &t) {
    // Adding as unsigned makes an overflow wrap around, 2147483647 + 1 giving -2147483648, where a
    // signed addition would be undefined behaviour.
    t = int32_t(uint32_t(x) + uint32_t(y));
    return true;
  });
}

void NMatrixMult(TPsCall &c) {
  D2 target = ArgArray<D2>(c, 2);
  // a and b are copies of their own, so a target that names the same script array as a factor does
  // not disturb the factors during the multiplication.
  const D2 a = ArgArray<D2>(c, 0), b = ArgArray<D2>(c, 1);
  ClearUpperVectorState();
  c.SetInt(MatrixMult(a, b, target));
  StoreArray(c.Arg(2), target);
}

void NMatrixMultScalar(TPsCall &c) {
  const double wgt = c.Real(1), offs = c.Real(2);
  // The target starts as a copy of InMat and thereby takes its shape, with each column keeping its
  // own length. The former contents of TargetMat are not read.
  D2 target = ArgArray<D2>(c, 0);
  for (D1 &col : target)
    for (double &x : col) x = offs + wgt * x;
  StoreArray(c.Arg(3), target);
}

// A negative element does not stop the loop: 4, -9, 16 become 2, -9, 4 and the result is -1. A
// script that gets -1 therefore holds a matrix of roots and untouched negative values.
void NMatrixSqrt(TPsCall &c) {
  bool negative = false;
  ForEachElement(c.Arg(0), [&](TPsValue &x) {
    const double v = RealOf(x);
    if (v < 0) {
      negative = true;
    } else {
      PutReal(x, std::sqrt(v));
    }
  });
  c.SetInt(negative ? -1 : 0);
}

void NMatrixTranspose(TPsCall &c) {
  // The number of rows is taken from the first column and used for the others, so a shorter column
  // would be read past its end without this test.
  RequireRectangular(c.Arg(0));
  const D2 data = ArgArray<D2>(c, 0);
  const size_t rows = data.empty() ? 0 : data[0].size();
  // Columns and rows trade places: 2 columns of 3 values become 3 columns of 2. An empty matrix,
  // or one whose columns are empty, becomes an empty array.
  D2 t(rows, D1(data.size()));
  for (size_t col = 0; col < data.size(); ++col)
    for (size_t r = 0; r < rows; ++r) t[r][col] = data[col][r];
  StoreArray(c.Arg(0), t);
  c.SetInt(0);
}

// Data is a value parameter whose elements the script sees changed (dynamic arrays are shared).
void MeanCenter(TPsCall &c, bool byColumns) {
  D2 data = ArgArray<D2>(c, 0);
  // One mean per column or per row, sized before the call. The former contents and length of the
  // script's means are ignored.
  D1 means(size_t(byColumns ? ColsOf(c.Arg(0)) : RowsOf(c.Arg(0))), 0.0);
  // With nothing to average the routine is not called; the data go back as they came and means
  // becomes empty.
  if (!means.empty()) {
    auto center = byColumns ? MeanCenterColumnsOfMatrix : MeanCenterRowsOfMatrix;
    center(data, means);
  }
  StoreArray(c.Arg(0), data);
  StoreArray(c.Arg(1), means);
}

void NMeanCenterColumnsOfMatrix(TPsCall &c) {
  MeanCenter(c, true);
}

void NMeanCenterRowsOfMatrix(TPsCall &c) {
  MeanCenter(c, false);
}

// The values taken: mean, and the variance (divisor n - 1) about it in two passes.
struct TMeanVar {
  TDoubleArray values;
  int n = 0;
  void Add(double x) {
    values.push_back(x);
    ++n;
  }
  // Writes the mean to meanArg and the variance to the argument right behind it, so the two must
  // stay neighbours in the heads. The divisor n - 1 needs at least two values; the callers here
  // let no fewer than three through.
  void StoreIn(const TPsCall &c, int meanArg) const {
    const TSpreadSums s = ArraySpreadSums(values.data(), n);
    SetVarReal(c, meanArg, s.MeanX);
    SetVarReal(c, meanArg + 1, s.VarianceX());
  }
};

// First and Last are both included. Any code other than 0 returns before the var parameters are
// written, so the script's Mean and Variance stay as they were.
void NMeanVarVector(TPsCall &c) {
  const auto &data = Items(c.Arg(0));
  const int first = ArgI(c, 1), last = ArgI(c, 2), n = int(data.size());
  int code = first < 0 || first >= n || last < 0 || last >= n ? -1 : 0;
  // Fewer than three values, or bounds in reverse order, give -2, and this takes precedence over
  // -1. In a vector of 10, bounds 8 and 10 give -1, but 9 and 10 give -2.
  if (last - first < 2) code = -2;
  c.SetInt(code);
  if (code != 0) return;
  TMeanVar mv;
  for (int i = first; i <= last; ++i) mv.Add(RealOf(data[size_t(i)]));
  mv.StoreIn(c, 3);
}

// Puts the bounds at args lo and hi in order; the trace shows them so.
void OrderBounds(TPsCall &c, int lo, int hi, int &a, int &b) {
  // The ordered values live in a and b; the caller must go on with these and not read the
  // arguments again.
  a = ArgI(c, lo);
  b = ArgI(c, hi);
  if (b >= a) return;
  std::swap(a, b);
  ShowInTrace(c, lo, TPsValue::Int(a));
  ShowInTrace(c, hi, TPsValue::Int(b));
}

void NMeanVarMatrix(TPsCall &c) {
  RequireRectangular(c.Arg(0));
  int c1, c2, r1, r2;
  // The head lists column, row, column, row, so the columns are arguments 1 and 3 and the rows 2
  // and 4.
  OrderBounds(c, 1, 3, c1, c2);
  OrderBounds(c, 2, 4, r1, r2);
  const int nc = ColsOf(c.Arg(0)), nr = RowsOf(c.Arg(0));
  // After the ordering it is enough to test the lower bound against 0 and the upper one against
  // the size.
  int code = c1 < 0 || c2 >= nc || r1 < 0 || r2 >= nr ? -1 : 0;
  // The block is counted with both bounds included: columns 0 to 1 in a single row are 2 cells and
  // give -2, which replaces a -1 from the line above.
  if ((c2 - c1 + 1) * (r2 - r1 + 1) < 3) code = -2;
  c.SetInt(code);
  if (code != 0) return;
  const auto &cols = Items(c.Arg(0));
  // Reached only with all bounds inside the matrix, so the indexing below needs no further test.
  TMeanVar mv;
  for (int x = c1; x <= c2; ++x)
    for (int y = r1; y <= r2; ++y) mv.Add(RealOf(Items(cols[size_t(x)])[size_t(y)]));
  mv.StoreIn(c, 5);
}

// Fewer than 3 cells in the ring give -2 with Mean and Variance unchanged, as for a block.
void NMeanVarMatrixRing(TPsCall &c) {
  RequireRectangular(c.Arg(0));
  const int cx = ArgI(c, 1), cy = ArgI(c, 2);
  const int nc = ColsOf(c.Arg(0)), nr = RowsOf(c.Arg(0));
  int rad1, rad2;
  // From here on rad1 is the inner and rad2 the outer radius, in whatever order the script passed
  // them.
  OrderBounds(c, 3, 4, rad1, rad2);
  int code = cx < 0 || cx >= nc || cy < 0 || cy >= nr ? -1 : 0;
  // A negative radius or two zero radii give -2, even if the centre lies outside too.
  if (rad1 < 0 || rad2 <= 0) code = -2;
  TMeanVar mv;
  if (code == 0) {
    const auto &cols = Items(c.Arg(0));
    // Squared distances are compared, which needs no root and keeps the limits exact. The 64-bit
    // type leaves room for squares that an int could not hold.
    const int64_t in2 = int64_t(rad1) * rad1, out2 = int64_t(rad2) * rad2;
    // The square around the centre is clipped to the matrix, so a ring over the edge uses just the
    // cells that exist.
    for (int x = std::max(cx - rad2, 0); x <= std::min(cx + rad2, nc - 1); ++x) {
      for (int y = std::max(cy - rad2, 0); y <= std::min(cy + rad2, nr - 1); ++y) {
        const int64_t d2 = int64_t(x - cx) * (x - cx) + int64_t(y - cy) * (y - cy);
        // Both radii belong to the ring. Radii 0 and 1 take the centre and its 4 direct
        // neighbours, radii 1 and 1 the neighbours alone.
        if (in2 <= d2 && d2 <= out2) mv.Add(RealOf(Items(cols[size_t(x)])[size_t(y)]));
      }
    }
    // The count is known only after the collection: radii 1 and 1 around the corner cell 0,0 find
    // 2 cells at most and give -2.
    if (mv.n < 3) code = -2;
  }
  // Set last, because the code can still change while the cells are gathered.
  c.SetInt(code);
  if (code == 0) mv.StoreIn(c, 5);
}

void NMinMaxMatrix(TPsCall &c) {
  const D2 data = ArgArray<D2>(c, 0);
  double mn = c.Real(5), mx = c.Real(6);
  // Four zeros stand for the whole matrix, not for the single cell 0,0.
  if (ArgI(c, 1) == 0 && ArgI(c, 2) == 0 && ArgI(c, 3) == 0 && ArgI(c, 4) == 0) {
    c.SetInt(MinMaxOf2DArray(data, mn, mx));
    // The trace shows the last column and row that were really covered in place of the zeros
    // passed.
    ShowInTrace(c, 3, TPsValue::Int(ColsOf(c.Arg(0)) - 1));
    ShowInTrace(c, 4, TPsValue::Int(RowsOf(c.Arg(0)) - 1));
  } else {
    // The range routine also reports where the extremes lie. The script function has no parameters
    // for these positions, so they are dropped.
    int minCol, minRow, maxCol, maxRow;
    c.SetInt(MinMaxOf2DArrayRange(data, ArgI(c, 1), ArgI(c, 2), ArgI(c, 3), ArgI(c, 4), mn, mx,
                                  minCol, minRow, maxCol, maxRow));
  }
  SetVarReal(c, 5, mn);
  SetVarReal(c, 6, mx);
}

void NMinMaxVector(TPsCall &c) {
  // The var parameters provide the starting values and are written back without regard to the
  // code, so whatever the routine leaves unset returns unchanged.
  double mn = c.Real(3), mx = c.Real(4);
  int minIdx = ArgI(c, 5), maxIdx = ArgI(c, 6);
  c.SetInt(MinMaxVector(ArgArray<D1>(c, 0), ArgI(c, 1), ArgI(c, 2), mn, mx, minIdx, maxIdx));
  SetVarReal(c, 3, mn);
  SetVarReal(c, 4, mx);
  SetVarInt(c, 5, minIdx);
  SetVarInt(c, 6, maxIdx);
}

// Arr is replaced by the processed copy whatever code the routine returns.
void NNormalizeColumns(TPsCall &c) {
  D2 arr = ArgArray<D2>(c, 0);
  c.SetInt(NormalizeColumns(arr));
  StoreArray(c.Arg(0), arr);
}

void NNormalizeRows(TPsCall &c) {
  D2 arr = ArgArray<D2>(c, 0);
  c.SetInt(NormalizeRows(arr));
  StoreArray(c.Arg(0), arr);
}

// PData is the only array stored; Data and PermMat are passed as copies and stay as the script has
// them.
void NPermuteMatrix(TPsCall &c) {
  D2 pdata = ArgArray<D2>(c, 4);
  c.SetInt(PermuteMatrix(ArgArray<D2>(c, 0), ArgArray<I2>(c, 1), TApplyColRow(c.Int(2)), c.Bool(3),
                         pdata));
  StoreArray(c.Arg(4), pdata);
}

void NVarInflatFact(TPsCall &c) {
  RequireRectangular(c.Arg(0));
  TMatrix data;
  data.Mat = ArgArray<D2>(c, 0);
  // Mat was assigned directly, so the matrix object has to bring its extents in line with it
  // before the routine uses them.
  data.SetMatExtentsAfterExternalMatChange();
  I1 vars;
  // The offset list goes into a separate array, so the script's VarList is not altered.
  OffsetIntArray(ArgArray<I1>(c, 1), 1, vars);
  D1 vifs = ArgArray<D1>(c, 2);
  c.SetInt(VarInflatFact(&data, vars, vifs, ScriptProgressEvent(c.Bool(3))));
  StoreArray(c.Arg(2), vifs);
}

// The product comes back through the var parameter, while the function result carries the
// routine's code.
void NVectorDotProduct(TPsCall &c) {
  double product = c.Real(2);
  c.SetInt(VectorDotProduct(ArgArray<D1>(c, 0), ArgArray<D1>(c, 1), product));
  SetVarReal(c, 2, product);
}

void NVectorMultiply(TPsCall &c) {
  D2 product = ArgArray<D2>(c, 2);
  c.SetInt(VectorMultiply(ArgArray<D1>(c, 0), ArgArray<D1>(c, 1), product));
  StoreArray(c.Arg(2), product);
}

// The square root of the sum of squares: 3 and 4 give 5, an empty vector gives 0. The elements are
// read directly from the script array, without a native copy.
void NVectorNorm(TPsCall &c) {
  double sum = 0;
  for (const TPsValue &x : Items(c.Arg(0))) sum += RealOf(x) * RealOf(x);
  c.SetReal(std::sqrt(sum));
}

}  // namespace

// Registers one row per function: the Pascal head, the wrapper and the trace template. A parameter
// added to a head or moved in it changes the argument numbers its wrapper must use: in
// MatrixDivElem the matrices are 0 and 1, Wgt and Offs 2 and 3, TargetMat 4. Names in braces must
// match the head exactly, or TTraceTemplate keeps the placeholder as text; names outside braces,
// used for large arrays, are printed as they stand.
void AddMatrixFunctionsApi() {
  TScriptApiProvider p;
  p.Name = QStringLiteral("library matrices");
  p.LibraryHeads = {
      {"function AccumulateMatrix (var Mat: TDouble2DArray; Src: TDouble2DArray; Wgt: double): "
       "integer;",
       NAccumulateMatrix, "AccumulateMatrix (Vec,Src,{Wgt:r}): {R}"},
      {"function AccumulateVector (var Vec: TDoubleArray; Src: TDoubleArray; Wgt: double): "
       "integer;",
       NAccumulateVector, "AccumulateVector (Vec,Src,{Wgt:r}): {R}"},
      {"function ClassScatterMatrices (InData: TDouble2DArray; ClassVec: TIntArray; var NClasses: "
       "integer; var ClCnt: TIntArray; var ClMeans, ClVars, SBetwCl, SWithinCl: TDouble2DArray): "
       "integer;",
       NClassScatterMatrices,
       "ClassScatterMatrices (InData,ClassVec,{NClasses},ClCnt,ClMeans,ClVars,SBetwCl, SWithinCl): "
       "{R}"},
      {"function MultiClassLDA (InData: TDouble2DArray; ClassVec: TIntArray; var NClasses: "
       "integer; var ClCnt: TIntArray; var ClMeans, ClVars, DiscrimDirs: TDouble2DArray; var "
       "EigenVals: TDoubleArray): integer;",
       NMultiClassLDA,
       "MultiClassLDA (InData,ClassVec,{NClasses},ClCnt,ClMeans,ClVars,DiscrimDirs,EigenVals): "
       "{R}"},
      {"function Determinant (InData: TDouble2DArray): double;", NDeterminant,
       "Determinant (InData): {R:r}"},
      {"function DistanceOfObjects (Mat: TDouble2DArray; Mode: TDistMode; obj1, obj2: integer; "
       "feat1, feat2: integer; var dist: double): integer;",
       NDistanceOfObjects, "DistanceOfObjects (Mat,{Mode},{obj1,obj2,feat1,feat2},{dist:r}): {R}"},
      {"function EigenDecomposition (Data: TDouble2DArray; SortEV: boolean; var EigenVectors: "
       "TDouble2DArray; var EigenValues: TDoubleArray): integer;",
       NEigenDecomposition, "EigenDecomposition (Data,{SortEV:b},EigenVectors,EigenValues): {R}"},
      {"function FrequDistOfMatrix (Data: TDouble2DArray; Mask: TBool2DArray; LoX, LoY, HiX, HiY: "
       "longint; FirstBin, LastBin, BinWidth: double; var FrequDist: TIntArray; var Underflow, "
       "Overflow, MaxCnt: longint): integer;",
       NFrequDistOfMatrix,
       "FrequDistOfMatrix "
       "(Data,Mask,[{LoX,LoY,HiX,HiY}],[{FirstBin,LastBin,BinWidth:r}],FrequDist,[{Underflow,"
       "Overflow,MaxCnt}]): {R}"},
      {"function InvertMatrix (var Data: TDouble2DArray): integer;", NInvertMatrix,
       "InvertMatrix (Data): {R}"},
      {"function LUdecomposition (data: TDouble2DArray; var MatL, MatU: TDouble2DArray): integer;",
       NLUdecomposition, "LUdecomposition (Data,MatL,MatU): {R}"},
      {"function LUPdecomposition (data: TDouble2DArray; var MatL, MatU: TDouble2DArray; var MatP: "
       "TInt2DArray; var NumPerm: integer): integer;",
       NLUPdecomposition, "LUPdecomposition (Data,MatL,MatU,MatP,{NumPerm}): {R}"},
      {"procedure MatrixAbs (var Data: TDouble2DArray);", NMatrixAbs, "MatrixAbs (Data)"},
      {"function MatrixDivElem (Mat1, Mat2: TDouble2DArray; Wgt, Offs: double; var TargetMat: "
       "TDouble2DArray): integer;",
       NMatrixDivElem, "MatrixDivElem (Mat1,Mat2,[{Wgt,Offs:r}],TargetMat): {R}"},
      {"function MatrixMult (Mat1, Mat2: TDouble2DArray; var TargetMat: TDouble2DArray): integer;",
       NMatrixMult, "MatrixMult (Mat1,Mat2,TargetMat): {R}"},
      {"function MatrixMultElem (Mat1, Mat2: TDouble2DArray; Wgt, Offs: double; var TargetMat: "
       "TDouble2DArray): integer;",
       NMatrixMultElem, "MatrixMultElem (Mat1,Mat2,[{Wgt,Offs:r}],TargetMat): {R}"},
      {"procedure MatrixMultScalar (InMat: TDouble2DArray; Wgt, Offs: double; var TargetMat: "
       "TDouble2DArray);",
       NMatrixMultScalar, "MatrixMultScalar (InMat,[{Wgt,Offs:r}],TargetMat);"},
      {"function MatrixSqrt (var Data: TDouble2DArray): integer;", NMatrixSqrt,
       "MatrixSqrt (Data): {R}"},
      {"function MatrixSum (Mat1, Mat2: TDouble2DArray; Wgt1, Wgt2: double; var TargetMat: "
       "TDouble2DArray): integer;",
       NMatrixSum, "MatrixSum (Mat1,Mat2,[{Wgt1,Wgt2:r}],TargetMat): {R}"},
      {"function MatrixSumInt (Mat1, Mat2: TInt2DArray; var TargetMat: TInt2DArray): integer;",
       NMatrixSumInt, "MatrixSumInt (Mat1,Mat2,TargetMat): {R}"},
      {"function MatrixTranspose (var Data: TDouble2DArray): integer;", NMatrixTranspose,
       "MatrixTranspose (Data): 0"},
      {"procedure MeanCenterColumnsOfMatrix (Data: TDouble2DArray; var means: TDoubleArray);",
       NMeanCenterColumnsOfMatrix, "MeanCenterColumnsOfMatrix (Data, Means);"},
      {"procedure MeanCenterRowsOfMatrix (Data: TDouble2DArray; var means: TDoubleArray);",
       NMeanCenterRowsOfMatrix, "MeanCenterRowsOfMatrix (Data, Means);"},
      {"function MeanVarMatrix (Data: TDouble2DArray; FirstCol, FirstRow, LastCol, LastRow: "
       "integer; var Mean, Variance: double): integer;",
       NMeanVarMatrix,
       "MeanVarMatrix (Data,[{FirstCol,FirstRow,LastCol,LastRow}],[{Mean,Variance:r}]): {R}"},
      {"function MeanVarMatrixRing (Data: TDouble2DArray; CentX, CentY, Rad1, Rad2: integer; var "
       "Mean, Variance: double): integer;",
       NMeanVarMatrixRing,
       "MeanVarMatrixRing (Data,[{CentX,CentY,Rad1,Rad2}],[{Mean,Variance:r}]): {R}"},
      {"function MeanVarVector (Data: TDoubleArray; First, Last: integer; var Mean, Variance: "
       "double): integer;",
       NMeanVarVector, "MeanVarVector (Data,[{First,Last}],[{Mean,Variance:r}]): {R}"},
      {"function MinMaxMatrix (Data: TDouble2DArray; FirstCol, FirstRow, LastCol, LastRow: "
       "integer; var min, max: double): integer;",
       NMinMaxMatrix,
       "MinMaxMatrix (Data,[{FirstCol,FirstRow,LastCol,LastRow}],[{min,max:r}]): {R}"},
      {"function MinMaxVector (Data: TDoubleArray; First, Last: integer; var min, max: double; var "
       "MinIdx, MaxIdx: integer): integer;",
       NMinMaxVector, "MinMaxVector (Data,[{First,Last}],[{min,max:r}],[{MinIdx,MaxIdx}]): {R}"},
      {"function NormalizeColumns (var Arr: TDouble2DArray): integer;", NNormalizeColumns,
       "NormalizeColumns (Arr): {R}"},
      {"function NormalizeRows (var Arr: TDouble2DArray): integer;", NNormalizeRows,
       "NormalizeRows (Arr): {R}"},
      {"function PermuteMatrix (Data: TDouble2DArray; PermMat: TInt2DArray; Mode: TApplyColRow; "
       "TransposeP: boolean; var PData: TDouble2DArray): integer;",
       NPermuteMatrix, "PermuteMatrix (Data,PermMat,{Mode},{TransposeP:b},PData): {R:r}"},
      {"function VarInflatFact (Data: TDouble2DArray; VarList: TIntArray; var VIFs: TDoubleArray; "
       "Feedback: boolean): integer;",
       NVarInflatFact, "VarInflatFact (Data,{VarList:list},{VIFs:list},{Feedback:b}): {R}"},
      {"procedure VectorAbs (var Vec: TDoubleArray);", NVectorAbs, "VectorAbs (Vec)"},
      {"function VectorDotProduct (Vec1, Vec2: TDoubleArray; var Product: double): integer;",
       NVectorDotProduct, "VectorDotProduct(Vec1,Vec2,{Product:r}): {R}"},
      {"function VectorMultiply (InVec1, InVec2: TDoubleArray; var Product: TDouble2DArray): "
       "integer;",
       NVectorMultiply, "VectorMultiply(InVec1,InVec2,Product): {R}"},
      {"function VectorNorm (Data: TDoubleArray): double;", NVectorNorm, "VectorNorm(Data):{R:r}"},
  };
  // The provider is moved into the table, so p must be complete by now and not be used afterwards.
  AddScriptApiProvider(std::move(p));
}
