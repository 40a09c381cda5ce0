// TIntMatrix construction, element access in both modes, size, mode switches, transposition and
// whole-matrix copies.
#include "matrix/intmatrix.h"

#include "foundation/combsortby.h"
#include "foundation/errors.h"
#include "matrix/rangeclamp.h"

#include <algorithm>
#include <limits>
#include <new>

namespace {
// Low bound of an empty sparse list: the first element written replaces it through std::min,
// whatever its column or row.
constexpr int EmptyLowBound = std::numeric_limits<int32_t>::max();

// True when element e comes before the cell (Nc, Nr) in the list order.
bool Before(const TSpMatElemInt &e, int Nc, int Nr) {
  // Columns come first, then rows within a column. The binary search, the insertion in SetVal and
  // the sort in Transpose all depend on this one order.
  return e.colidx < Nc || (e.colidx == Nc && e.rowidx < Nr);
}

// Runs f and turns a failed allocation into the component's error.
template <class F>
void Allocating(const QObject *m, F &&f) {
  // A size beyond what a vector can hold throws length_error instead of bad_alloc, so both are
  // caught. Resize, the mode switches and the dense Transpose build their new storage in a local
  // variable inside f, so the matrix is still intact when the error is raised.
  try {
    f();
  } catch (const std::bad_alloc &) {
    RaiseComponentError<EQKTMatrixError>(m, MsgNotEnoughMemory);
  } catch (const std::length_error &) {
    RaiseComponentError<EQKTMatrixError>(m, MsgNotEnoughMemory);
  }
}
}  // namespace

TIntMatrix::TIntMatrix(QObject *owner) : TMatrixCore(owner), Mat(1, TIntArray(1, 0)) {}

TIntMatrix *TIntMatrix::CreateSparse(QObject *owner, int AllocBy) {
  auto *m = new TIntMatrix(owner);
  m->Mat.clear();
  m->FIsSparse = true;
  // The step must be at least 1, since the loops that raise FNumAllocated by it would not end with
  // 0. It is set before ClearSparseList, which copies it.
  m->FAllocBy = std::max(AllocBy, 1);
  m->FNCol = m->FNRow = 0;
  m->ClearSparseList();
  return m;
}

void TIntMatrix::ClearSparseList() {
  SpMat.clear();
  SpMat.shrink_to_fit();
  FNumAllocated = FAllocBy;
  FSparseLowCol = FSparseLowRow = EmptyLowBound;
  // The high bounds start at 1, not 0, so an empty list turned into an array gives a single zero
  // cell.
  FSparseHighCol = FSparseHighRow = 1;
}

void TIntMatrix::WidenBounds(int Nc, int Nr) {
  FSparseLowCol = std::min(FSparseLowCol, Nc);
  FSparseHighCol = std::max(FSparseHighCol, Nc);
  FSparseLowRow = std::min(FSparseLowRow, Nr);
  FSparseHighRow = std::max(FSparseHighRow, Nr);
}

void TIntMatrix::SetNrOfColumns(int Value) {
  // A negative value becomes 0, which Resize refuses, so the matrix keeps its size.
  Resize(std::max(Value, 0), FNRow);
}

void TIntMatrix::SetNrOfRows(int Value) {
  Resize(FNCol, std::max(Value, 0));
}

size_t TIntMatrix::SparseLowerBound(int Nc, int Nr) const {
  // Elements written in order arrive behind the last one: no search needed.
  if (SpMat.empty() || Before(SpMat.back(), Nc, Nr)) return SpMat.size();
  // Gives the index of the first element not before the cell, which is either the cell itself or
  // the place to insert it. In the list (1,1), (1,4), (3,2) the cell (2,5) gets index 2.
  const auto it = std::partition_point(SpMat.begin(), SpMat.end(),
                                       [&](const TSpMatElemInt &e) { return Before(e, Nc, Nr); });
  return static_cast<size_t>(it - SpMat.begin());
}

int TIntMatrix::GetVal(int Nc, int Nr) const {
  if (!FIsSparse) return InRange(Nc, Nr) ? Mat[Nc - 1][Nr - 1] : 0;
  // Cells outside the bounds are answered without a search. The bounds may be wider than the
  // elements need, but must not be narrower, or stored values would read as 0.
  if (SpMat.empty() || Nc < FSparseLowCol || Nc > FSparseHighCol || Nr < FSparseLowRow ||
      Nr > FSparseHighRow)
    return 0;
  const size_t lo = SparseLowerBound(Nc, Nr);
  if (lo < SpMat.size() && SpMat[lo].colidx == Nc && SpMat[lo].rowidx == Nr) return SpMat[lo].value;
  return 0;
}

void TIntMatrix::SetVal(int Nc, int Nr, int Value) {
  if (!FIsSparse) {
    // An array ignores writes outside its size, whereas the sparse list below takes any cell with
    // indexes from 1 up and grows.
    if (!InRange(Nc, Nr)) return;
    Mat[Nc - 1][Nr - 1] = Value;
    Changed();
    return;
  }
  if (Nc < 1 || Nr < 1) return;
  const size_t lo = SparseLowerBound(Nc, Nr);
  if (lo < SpMat.size() && SpMat[lo].colidx == Nc && SpMat[lo].rowidx == Nr) {
    // Writing 0 keeps the element in the list with the value 0.
    SpMat[lo].value = Value;
    Changed();
    return;
  }
  // Inserting at the lower bound keeps the list sorted without a sort.
  Allocating(this, [&] { SpMat.insert(SpMat.begin() + lo, TSpMatElemInt{Nc, Nr, Value}); });
  while (static_cast<int64_t>(SpMat.size()) > FNumAllocated) FNumAllocated += FAllocBy;
  WidenBounds(Nc, Nr);
  FNCol = FSparseHighCol;
  FNRow = FSparseHighRow;
  Changed();
}

bool TIntMatrix::Resize(int Nc, int Nr) {
  if (Nc <= 0 || Nr <= 0 || (Nc == FNCol && Nr == FNRow)) return false;
  if (FIsSparse) {
    FNCol = Nc;
    FNRow = Nr;
    FSparseHighCol = std::min(FSparseHighCol, Nc);
    FSparseHighRow = std::min(FSparseHighRow, Nr);
    // The high bounds may just have dropped below the low ones, so the low bounds follow. For an
    // empty list this also replaces the large starting value.
    FSparseLowCol = std::min(FSparseLowCol, FSparseHighCol);
    FSparseLowRow = std::min(FSparseLowRow, FSparseHighRow);
    std::erase_if(SpMat, [&](const TSpMatElemInt &e) { return e.colidx > Nc || e.rowidx > Nr; });
    return true;
  }
  TInt2DArray cells;
  Allocating(this, [&] {
    cells.assign(Nc, TIntArray(Nr, 0));
    // Only the overlap is copied. Going from 3 columns of 2 rows to 2 columns of 4 rows copies two
    // values into each of two columns and leaves the other two cells of each at 0.
    const int nc = std::min<int>(Nc, static_cast<int>(Mat.size()));
    for (int c = 0; c < nc; ++c)
      std::copy_n(Mat[c].begin(), std::min<int>(Nr, static_cast<int>(Mat[c].size())),
                  cells[c].begin());
  });
  Mat = std::move(cells);
  FNCol = Nc;
  FNRow = Nr;
  Resized();
  Changed();
  return true;
}

bool TIntMatrix::ResizeAndClear(int Nc, int Nr) {
  if (!Resize(Nc, Nr)) return false;
  Fill(0);
  Changed();
  Resized();
  return true;
}

void TIntMatrix::SetMatExtentsAfterExternalMatChange() {
  FNCol = static_cast<int>(Mat.size());
  // The first column decides the number of rows. With columns of 3, 1 and 5 cells there are 3
  // rows: the second is padded to 3, and the third keeps its 5 cells.
  FNRow = Mat.empty() ? 0 : static_cast<int>(Mat[0].size());
  // A ragged replacement would let reads run past a short column: pad those with zeros.
  for (TIntArray &column : Mat)
    if (static_cast<int>(column.size()) < FNRow) column.resize(FNRow, 0);
}

void TIntMatrix::ArrayToSparse(int AllocBy) {
  if (FIsSparse) return;
  std::vector<TSpMatElemInt> elems;
  Allocating(this, [&] {
    // Going through the columns outside and the rows inside yields the elements already in list
    // order, with indexes counted from 1.
    for (int c = 0; c < FNCol; ++c)
      for (int r = 0; r < FNRow; ++r)
        if (Mat[c][r] != 0) elems.push_back({c + 1, r + 1, Mat[c][r]});
  });
  FIsSparse = true;
  FAllocBy = std::max(AllocBy, 1);
  // Has to run before the new elements are moved in, because it empties SpMat; the bounds are then
  // rebuilt from the elements.
  ClearSparseList();
  SpMat = std::move(elems);
  for (const TSpMatElemInt &e : SpMat) WidenBounds(e.colidx, e.rowidx);
  while (static_cast<int64_t>(SpMat.size()) > FNumAllocated) FNumAllocated += FAllocBy;
  Mat.clear();
  Mat.shrink_to_fit();
  Resized();
}

void TIntMatrix::SparseToArray() {
  if (!FIsSparse) return;
  TInt2DArray cells;
  // The array is sized by the high bounds, not by FNCol and FNRow: if the last element is at
  // column 2 and the highest row is 3, the result has 2 columns and 3 rows.
  Allocating(this, [&] { cells.assign(FSparseHighCol, TIntArray(FSparseHighRow, 0)); });
  for (const TSpMatElemInt &e : SpMat) cells[e.colidx - 1][e.rowidx - 1] = e.value;
  FIsSparse = false;
  FNCol = FSparseHighCol;
  FNRow = FSparseHighRow;
  Mat = std::move(cells);
  SpMat.clear();
  SpMat.shrink_to_fit();
  FNumAllocated = 0;
  Resized();
}

bool TIntMatrix::Transpose() {
  if (FIsSparse) {
    for (TSpMatElemInt &e : SpMat) std::swap(e.colidx, e.rowidx);
    std::swap(FSparseLowCol, FSparseLowRow);
    std::swap(FSparseHighCol, FSparseHighRow);
    // Swapping the indexes breaks the order: (1,2), (2,1) becomes (2,1), (1,2). The first function
    // tells whether element j belongs before element i, the second exchanges them.
    CombSortBy(
        0, static_cast<int>(SpMat.size()) - 1,
        [&](int i, int j) { return Before(SpMat[j], SpMat[i].colidx, SpMat[i].rowidx); },
        [&](int i, int j) { std::swap(SpMat[i], SpMat[j]); });
  } else {
    TInt2DArray cells;
    Allocating(this, [&] { cells.assign(FNRow, TIntArray(FNCol, 0)); });
    for (int c = 0; c < FNCol; ++c)
      for (int r = 0; r < FNRow; ++r) cells[r][c] = Mat[c][r];
    Mat = std::move(cells);
  }
  // The sizes are exchanged last, since the loops above still need the old ones.
  std::swap(FNCol, FNRow);
  Changed();
  Resized();
  return true;
}

void TIntMatrix::Clone(const TIntMatrix *MatSource) {
  // A source in the other storage mode is ignored, as are a null source and the matrix itself; no
  // event is raised then.
  if (!MatSource || MatSource->FIsSparse != FIsSparse || MatSource == this) return;
  if (FIsSparse) {
    Allocating(this, [&] { SpMat = MatSource->SpMat; });
    FNumAllocated = MatSource->FNumAllocated;
    FAllocBy = MatSource->FAllocBy;
    FSparseLowCol = MatSource->FSparseLowCol;
    FSparseHighCol = MatSource->FSparseHighCol;
    FSparseLowRow = MatSource->FSparseLowRow;
    FSparseHighRow = MatSource->FSparseHighRow;
    FNCol = MatSource->FNCol;
    FNRow = MatSource->FNRow;
    Changed();
    Resized();
    return;
  }
  // Resize returns false when the sizes already agree, so its result is not checked.
  Resize(MatSource->FNCol, MatSource->FNRow);
  for (int c = 1; c <= FNCol; ++c)
    for (int r = 1; r <= FNRow; ++r) SetVal(c, r, MatSource->GetVal(c, r));
  Changed();
}
