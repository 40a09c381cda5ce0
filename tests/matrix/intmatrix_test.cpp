// TIntMatrix: dense and sparse access, size, mode switches, transposition, copies, fills and
// searches.
#include "matrix/intmatrix.h"

#include "foundation/intoverflow.h"
#include "intmatrixfixture.h"
#include "matrix/intvector.h"
#include "matrix/matrix.h"
#include "testhelpers.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {
// The stored elements as (column, row) pairs in list order, so a test can check the sorting as
// well as the content.
std::vector<std::pair<int, int>> Positions(const TIntMatrix &m) {
  std::vector<std::pair<int, int>> p;
  for (const TSpMatElemInt &e : m.SpMat) p.emplace_back(e.colidx, e.rowidx);
  return p;
}

}  // namespace

TEST(IntMatrix, NewDenseMatrixIsOneByOneAndIgnoresOutsideWrites) {
  TIntMatrix m;
  TEventLog log;
  log.Watch(m);
  EXPECT_EQ(m.NrOfColumns(), 1);
  EXPECT_EQ(m.GetVal(1, 1), 0);
  // Reading outside the matrix gives 0, and writing there changes nothing and fires no event.
  EXPECT_EQ(m.GetVal(0, 1), 0);
  EXPECT_EQ(m.GetVal(2, 1), 0);
  m.SetVal(2, 1, 5);
  EXPECT_EQ(log.events, "");
  m.SetVal(1, 1, 5);
  EXPECT_EQ(log.events, "C");
  EXPECT_EQ(m.Elem(1, 1), 5);
}

TEST(IntMatrix, DenseResizeFiresResizeBeforeChange) {
  TIntMatrix m;
  m.SetVal(1, 1, 7);
  TEventLog log;
  log.Watch(m);
  EXPECT_TRUE(m.Resize(3, 2));
  EXPECT_EQ(log.events, "RC");
  // A larger size keeps the old cells and fills the new ones with 0.
  EXPECT_EQ(m.GetVal(1, 1), 7);
  EXPECT_EQ(m.GetVal(3, 2), 0);
  // Resize returns false for the size the matrix already has and for a zero extent; the setter
  // ignores a negative one.
  EXPECT_FALSE(m.Resize(3, 2));
  EXPECT_FALSE(m.Resize(0, 5));
  m.SetNrOfRows(-4);
  EXPECT_EQ(m.NrOfRows(), 2);
  log.events.clear();
  EXPECT_TRUE(m.ResizeAndClear(2, 2));
  EXPECT_EQ(log.events, "RCCCR");
  EXPECT_EQ(m.GetVal(1, 1), 0);
}

TEST(IntMatrix, SparseWritesGrowTheMatrixAndKeepTheListOrdered) {
  auto m = Sparse(0);
  // An allocation step of 0 is raised to 1.
  EXPECT_EQ(m->AllocBy(), 1);
  EXPECT_EQ(m->NrOfColumns(), 0);
  EXPECT_EQ(m->NrOfRows(), 0);
  EXPECT_EQ(m->GetVal(3, 3), 0);
  m->SetVal(5, 2, 7);
  m->SetVal(1, 9, 3);
  EXPECT_EQ(m->NrOfColumns(), 5);
  EXPECT_EQ(m->NrOfRows(), 9);
  // The list is ordered by column, so (1, 9) stands first although it was written second.
  EXPECT_EQ(Positions(*m), (std::vector<std::pair<int, int>>{{1, 9}, {5, 2}}));
  EXPECT_EQ(m->GetVal(5, 2), 7);
  EXPECT_EQ(m->GetVal(1, 2), 0);
  // Writing to a stored position replaces its value; the number of elements stays 2.
  m->SetVal(5, 2, 8);
  EXPECT_EQ(m->SparseNumElem(), 2);
  EXPECT_EQ(m->GetVal(5, 2), 8);
  // A written zero is stored as an element too, while column 0 in the next write is ignored.
  m->SetVal(3, 3, 0);
  EXPECT_EQ(m->SparseNumElem(), 3);
  m->SetVal(0, 3, 1);
  EXPECT_EQ(m->SparseNumElem(), 3);
  EXPECT_EQ(m->NumAllocated(), 3);
}

TEST(IntMatrix, SparseInsertionInTheMiddleAndAllocationSteps) {
  auto m = Sparse(4);
  // The columns come out of order, so 2 has to go in before 3, and 4 before 5.
  for (int c : {1, 3, 2, 5, 4}) m->SetVal(c, c, c * 10);
  EXPECT_EQ(Positions(*m),
            (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}));
  // Memory grows in steps of 4: the fifth element needs a second step, which makes 8.
  EXPECT_EQ(m->NumAllocated(), 8);
  for (int c = 1; c <= 5; ++c) EXPECT_EQ(m->GetVal(c, c), c * 10);
}

TEST(IntMatrix, SparseResizeDropsOutsideElementsWithoutEvents) {
  auto m = Sparse(1);
  m->SetVal(2, 2, 1);
  m->SetVal(4, 1, 2);
  m->SetVal(1, 5, 3);
  TEventLog log;
  log.Watch(*m);
  // (4, 1) lies beyond column 3 and (1, 5) beyond row 3, so (2, 2) alone remains. The high bounds
  // take the new size 3, not the 2 of that element.
  EXPECT_TRUE(m->Resize(3, 3));
  EXPECT_EQ(log.events, "");
  EXPECT_EQ(Positions(*m), (std::vector<std::pair<int, int>>{{2, 2}}));
  EXPECT_EQ(m->SparseHighCol(), 3);
  EXPECT_EQ(m->SparseHighRow(), 3);
}

TEST(IntMatrix, ModeSwitchesRoundTrip) {
  TIntMatrix m;
  SetIntRows(m, {{0, 2, 0}, {3, 0, 0}});
  TEventLog log;
  log.Watch(m);
  // The two nonzero cells become elements and the dense array is emptied, but the matrix still
  // reports its 3 columns.
  m.ArrayToSparse(0);
  EXPECT_TRUE(m.IsSparse());
  EXPECT_EQ(log.events, "R");
  EXPECT_TRUE(m.Mat.empty());
  EXPECT_EQ(m.NrOfColumns(), 3);
  EXPECT_EQ(Positions(m), (std::vector<std::pair<int, int>>{{1, 2}, {2, 1}}));
  EXPECT_EQ(m.SparseLowCol(), 1);
  EXPECT_EQ(m.SparseHighRow(), 2);
  m.SparseToArray();
  EXPECT_FALSE(m.IsSparse());
  EXPECT_EQ(m.NrOfColumns(), 2);  // the bounds of the elements, not the nominal 3
  EXPECT_EQ(m.GetVal(1, 2), 3);
  EXPECT_EQ(m.GetVal(2, 1), 2);
}

TEST(IntMatrix, ZeroMatrixToSparseHasEmptyBoundsAndBackIsOneByOne) {
  TIntMatrix m;
  m.Resize(3, 3);
  // With no nonzero cell the low bound stays at the largest int and the high bound at 1. The way
  // back then falls to the smallest dense matrix, one by one.
  m.ArrayToSparse(5);
  EXPECT_EQ(m.SparseNumElem(), 0);
  EXPECT_EQ(m.SparseLowCol(), 2147483647);
  EXPECT_EQ(m.SparseHighCol(), 1);
  m.SparseToArray();
  EXPECT_EQ(m.NrOfColumns(), 1);
  EXPECT_EQ(m.NrOfRows(), 1);
}

TEST(IntMatrix, TransposeInBothModes) {
  TIntMatrix d;
  SetIntRows(d, {{1, 2, 3}, {4, 5, 6}});
  TEventLog log;
  log.Watch(d);
  EXPECT_TRUE(d.Transpose());
  EXPECT_EQ(log.events, "CR");
  EXPECT_EQ(d.NrOfColumns(), 2);
  // The 6 moves from column 3, row 2 to column 2, row 3.
  EXPECT_EQ(d.GetVal(2, 3), 6);
  EXPECT_EQ(d.GetVal(1, 2), 2);

  auto s = Sparse(1);
  s->SetVal(1, 5, 1);
  s->SetVal(2, 1, 2);
  s->SetVal(2, 3, 3);
  s->Transpose();
  EXPECT_EQ(s->NrOfColumns(), 5);
  EXPECT_EQ(s->NrOfRows(), 2);
  // The list is sorted again after the swap: (1, 5), (2, 1), (2, 3) turn into (5, 1), (1, 2), (3,
  // 2), which are stored by column.
  EXPECT_EQ(Positions(*s), (std::vector<std::pair<int, int>>{{1, 2}, {3, 2}, {5, 1}}));
  EXPECT_EQ(s->GetVal(3, 2), 3);
}

TEST(IntMatrix, CloneNeedsTheSameMode) {
  TIntMatrix a, b;
  SetIntRows(a, {{1, 2}, {3, 4}});
  auto s = Sparse(2);
  s->SetVal(2, 2, 9);
  // A dense matrix does not take over a sparse one: b stays one by one.
  b.Clone(s.get());
  EXPECT_EQ(b.NrOfColumns(), 1);
  b.Clone(&a);
  EXPECT_EQ(b.GetVal(2, 2), 4);
  auto t = Sparse(7);
  t->Clone(s.get());
  EXPECT_EQ(t->GetVal(2, 2), 9);
  // The clone takes the allocation step of its source as well, 2 instead of 7.
  EXPECT_EQ(t->AllocBy(), 2);
}

TEST(IntMatrix, StructuralOperations) {
  TIntMatrix m;
  SetIntRows(m, {{1, 2, 3}, {4, 5, 6}});
  EXPECT_TRUE(m.RemoveColumn(2));
  EXPECT_EQ(m.NrOfColumns(), 2);
  EXPECT_EQ(m.GetVal(2, 2), 6);
  EXPECT_TRUE(m.RemoveRow(1));
  EXPECT_EQ(m.GetVal(1, 1), 4);
  // One row is left by now, and the last row cannot be removed.
  EXPECT_FALSE(m.RemoveRow(1));
  EXPECT_FALSE(m.RemoveColumn(0));
  SetIntRows(m, {{1, 2, 3}, {4, 5, 6}});
  // The four steps cancel out. The first row goes from 1 2 3 to 3 2 1, then 6 5 4, then 4 5 6 and
  // back to 1 2 3, so the top left cell shows every step.
  m.MirrorColumns();
  EXPECT_EQ(m.GetVal(1, 1), 3);
  m.MirrorRows();
  EXPECT_EQ(m.GetVal(1, 1), 6);
  m.ExchangeColumns(1, 3);
  EXPECT_EQ(m.GetVal(1, 1), 4);
  m.ExchangeRows(1, 2);
  EXPECT_EQ(m.GetVal(1, 1), 1);
  m.ExchangeRows(1, 9);  // ignored
  EXPECT_EQ(m.GetVal(1, 1), 1);
}

TEST(IntMatrix, FillsInBothModes) {
  TIntMatrix m;
  m.Resize(3, 3);
  // A zero as upper bound reaches to the edge of the matrix, so cell (3, 3) is filled.
  m.Fill(2, 3, 0, 0, 4);
  EXPECT_EQ(m.GetVal(1, 1), 0);
  EXPECT_EQ(m.GetVal(3, 3), 4);
  m.FillDiag(-1);
  EXPECT_EQ(m.GetVal(2, 2), -1);
  // Starts at 10 and adds 2 a cell, down the columns: row 2 of column 1 gets 12, and column 2
  // starts with the fourth cell, 10 + 3 * 2 = 16.
  m.FillSerial(10, 2);
  EXPECT_EQ(m.GetVal(1, 2), 12);
  EXPECT_EQ(m.GetVal(2, 1), 16);
  // The sixth cell would be 2147483650, above the largest int 2147483647; the fill throws instead
  // of wrapping round.
  EXPECT_THROW(m.FillSerial(2147483600, 10), EIntOverflow);

  auto s = Sparse(1);
  s->SetVal(1, 1, 1);
  s->SetVal(3, 2, 1);
  // Filling a sparse matrix sets the stored elements and adds none, so (2, 2) still reads 0.
  // Filling with 0 empties the list and resets the bounds.
  s->Fill(5);
  EXPECT_EQ(s->GetVal(3, 2), 5);
  EXPECT_EQ(s->GetVal(2, 2), 0);
  s->Fill(0);
  EXPECT_EQ(s->SparseNumElem(), 0);
  EXPECT_EQ(s->SparseLowRow(), 2147483647);
}

TEST(IntMatrix, CountsAndSearches) {
  TIntMatrix m;
  SetIntRows(m, {{1, 6, 3}, {4, 5, 2}});
  // Both limits count: 2, 3 and 4 lie within 2 to 4.
  EXPECT_EQ(m.CountValues(0, 0, 0, 0, 2, 4), 3);
  EXPECT_EQ(m.CountMaskedZeros(0, 0, 0, 0, 1u), 3);  // 6, 4, 2
  TBool2DArray flags;
  // Flags the values above 3, which are 4, 5 and 6; the 3 itself is not flagged.
  EXPECT_EQ(m.Dichotomize(3, flags), 3);
  EXPECT_TRUE(flags[1][0]);
  int c, r;
  // No cell holds 7, so the nearest value is found, the 6 in column 2, row 1.
  m.Find(0, 0, 0, 0, 7, c, r);
  EXPECT_EQ(std::make_pair(c, r), std::make_pair(2, 1));
  m.Find(0, 0, 0, 0, 4, c, r);
  EXPECT_EQ(std::make_pair(c, r), std::make_pair(1, 2));
  TIntMatrix s;
  // The span from the smallest to the largest int does not fit into an int, so a search that
  // subtracts in int would fail here. The value 1 is missing and leads to the 0 in row 2.
  SetIntRows(s, {{-2147483647 - 1}, {0}, {2147483647}});
  EXPECT_EQ(s.FindInSortedColumn(1, true, 2147483647), 3);
  EXPECT_EQ(s.FindInSortedColumn(1, true, -2147483647 - 1), 1);
  EXPECT_EQ(s.FindInSortedColumn(1, true, 1), 2);
}

TEST(IntMatrix, CopiesToVectorsAndArrays) {
  TIntMatrix m;
  SetIntRows(m, {{1, 2, 3}, {4, 5, 6}});
  TIntVector v;
  v.Resize(5);
  m.CopyRowToVec(&v, 2, 0, 0);
  EXPECT_EQ(ValuesOf(v), (std::vector<double>{4, 5, 6, 0, 0}));
  // Rows 1 to 2 of column 3 go to element 4 onwards, and the rest of the vector is cleared: the 4,
  // 5, 6 of the copy before are gone.
  m.CopyColToVec(&v, 3, 1, 2, 4);
  EXPECT_EQ(ValuesOf(v), (std::vector<double>{0, 0, 0, 3, 6}));
  TIntArray a(4, 9);
  // The target index counts from 0, so 2 and 3 land at 1 and 2, and the old nines around them
  // become 0.
  m.CopyRowTo1DArray(a, 1, 2, 3, 1);
  EXPECT_EQ(a, (TIntArray{0, 2, 3, 0}));
  TDouble2DArray d(2, TDoubleArray(2, 0));
  // The column bounds arrive as 3 and 2 and are put in order: columns 2 to 3 and rows 1 to 2 fill
  // the array, with the 6 last.
  EXPECT_EQ(m.CopyToArray(d, 3, 1, 2, 2, 0, 0), 0);
  EXPECT_EQ(d[1][1], 6);
  EXPECT_EQ(m.CopyToArray(d, 0, 2, 0, 1, 0, 0), -3);
  TInt2DArray dup;
  // An array without any column is refused; one of a single cell is enough and takes on the size
  // of the matrix.
  EXPECT_EQ(m.DuplicateDataAsArray(dup), -1);
  dup.assign(1, TIntArray(1));
  EXPECT_EQ(m.DuplicateDataAsArray(dup), 0);
  EXPECT_EQ(dup, m.Mat);
}

TEST(IntMatrix, CopiesIntoTheMatrixRoundHalvesToEven) {
  TIntMatrix m;
  m.Resize(1, 4);
  TEventLog log;
  log.Watch(m);
  // Halves go to the even neighbour: 10.5 gives 10, 11.5 gives 12, 2.5 gives 2 and -0.5 gives 0.
  // Every cell written fires its own change event.
  EXPECT_EQ(m.CopyFromArray(TDoubleArray{10.5, 11.5, 2.5, -0.5}, 0, 0, 1, 1, true), 0);
  EXPECT_EQ(log.events, "CCCC");
  EXPECT_EQ(m.GetVal(1, 1), 10);
  EXPECT_EQ(m.GetVal(1, 2), 12);
  EXPECT_EQ(m.GetVal(1, 3), 2);
  EXPECT_EQ(m.GetVal(1, 4), 0);
  EXPECT_EQ(m.CopyFromArray(TIntArray{10, 20, 30, 40}, 2, 3, 1, 1, true), 0);
  EXPECT_EQ(m.GetVal(1, 3), 30);
  EXPECT_EQ(m.CopyFromArray(TIntArray{1}, 0, 0, 2, 1, true), -5);
  EXPECT_EQ(m.CopyFromArray(TIntArray{}, 0, 0, 1, 1, true), -1);
  // 3e9 is beyond the int range and throws instead of being cut off.
  EXPECT_THROW(m.CopyFromArray(TDoubleArray{3e9}, 0, 0, 1, 1, true), EIntOverflow);
  // The inner array is a column: 7 goes to column 1, row 3 and 8 to the row below.
  EXPECT_EQ(m.CopyFromArray(TInt2DArray{{7, 8}}, 0, 0, 0, 0, 1, 3), 0);
  EXPECT_EQ(m.GetVal(1, 4), 8);
}

TEST(IntMatrix, CopyFromAnotherIntMatrixIntoASparseOne) {
  TIntMatrix src;
  SetIntRows(src, {{1, 2}, {3, 4}});
  auto s = Sparse(1);
  s->CopyFrom(&src, 0, 0, 2, 2, 3, 3);  // (0, 0) bounds clamp to 1
  // The block starts at (3, 3), so the 4 from (2, 2) lands at (4, 4), and the sparse matrix grows
  // to 4 columns.
  EXPECT_EQ(s->GetVal(3, 3), 1);
  EXPECT_EQ(s->GetVal(4, 4), 4);
  EXPECT_EQ(s->NrOfColumns(), 4);
}

TEST(IntMatrix, TMatrixCopiesFromIt) {
  TIntMatrix src;
  SetIntRows(src, {{1, 2}, {3, 4}});
  TMatrix m;
  m.Resize(3, 3);
  TEventLog log;
  log.Watch(m);
  m.CopyFrom(&src, 1, 1, 2, 2, 2, 2);
  // The copy of four cells fires one change event, not one a cell.
  EXPECT_EQ(log.events, "C");
  EXPECT_EQ(m.GetVal(2, 2), 1);
  EXPECT_EQ(m.GetVal(3, 3), 4);
  auto s = Sparse(1);
  s->SetVal(2, 1, -5);
  // A sparse source is read by position like a dense one: the -5 stays in column 2, row 1.
  m.CopyFrom(s.get(), 1, 1, 2, 1, 1, 1);
  EXPECT_EQ(m.GetVal(2, 1), -5);
}
