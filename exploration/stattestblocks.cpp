// Collecting and pairing the blocks of the statistical tests.
#include "exploration/stattestblocks.h"

#include "datatable/datatable.h"
#include "matrix/vector.h"
#include "statistics/curvefit.h"

#include <algorithm>

namespace {

// Turns the A and B marks of table cells into input for the tests. CollectBlockData scans the
// table into two cell lists with statistics, CheckPairLayout reduces those lists to bounding boxes
// and compares marks, and FormPairs goes back to the table with the boxes to read the values.
// PairLayoutRefusal turns a failed check into a message. Nothing is kept between calls, so boxes
// and pairs describe the table only while its marks and values stay as they were at collection.
// The heading functions at the end work out and write the mark bits themselves.
bool InBlock(const TDataTable &Data, int c, int r, uint8_t mark) {
  const uint8_t state = Data.CellState(c, r);
  return (state & mark) != 0 && (state & csEmpty) == 0;
}

// The fit takes x and y together; y is fed as 0 and its results are dropped, since only the x side
// is wanted.
TBlockStats StatsOf(const std::vector<TBlockCell> &cells) {
  TCurveFit fit;
  fit.Init();
  for (const TBlockCell &cell : cells) fit.EnterStatValue(cell.Value, 0);
  TBlockStats stats;
  double meanY, sdY, meanDiff, sdDiff, r;
  fit.CalcStatistics(stats.Count, stats.Mean, meanY, stats.StdDev, sdY, meanDiff, sdDiff, r);
  fit.QuartilesX(stats.Q1, stats.Q2, stats.Q3);
  return stats;
}

// Needs a box that starts inverted, so that the first cell sets both of its limits.
void Widen(TBlockBox &box, int c, int r) {
  box.FirstCol = std::min(box.FirstCol, c);
  box.LastCol = std::max(box.LastCol, c);
  box.FirstRow = std::min(box.FirstRow, r);
  box.LastRow = std::max(box.LastRow, r);
}

// Unlike InBlock this also accepts an empty cell, so a marked gap in the data still counts as
// marked when partners are compared.
bool Marked(const TDataTable &Data, int c, int r, uint8_t mark) {
  return (Data.CellState(c, r) & mark) != 0;
}

// The partner marks agree along the span: A's mark in A's line against B's mark in B's line.
// Where they first differ, p keeps the cell without its mark and its partner.
bool MarksAgree(const TDataTable &Data, TPairCheck &p, bool columns) {
  const TBlockBox &a = p.Box[0], &b = p.Box[1];
  // Only A's box gives the span, so both boxes must cover the same one; CheckPairLayout sees to
  // that before each call.
  const int first = columns ? a.FirstRow : a.FirstCol, last = columns ? a.LastRow : a.LastCol;
  for (int i = first; i <= last; ++i) {
    // With A in column 2 and B in column 5, i = 4 compares cell (2, 4) with cell (5, 4); for rows
    // the roles of i swap.
    const int colA = columns ? a.FirstCol : i, rowA = columns ? i : a.FirstRow;
    const int colB = columns ? b.FirstCol : i, rowB = columns ? i : b.FirstRow;
    const bool markA = Marked(Data, colA, rowA, csMarkA), markB = Marked(Data, colB, rowB, csMarkB);
    // Two unmarked partners agree as well, so a gap at the same place in both lines is allowed.
    if (markA == markB) continue;
    p.UnmarkedBlock = markA ? 2 : 1;
    p.UnmarkedCol = markA ? colB : colA, p.UnmarkedRow = markA ? rowB : rowA;
    p.PartnerCol = markA ? colA : colB, p.PartnerRow = markA ? rowA : rowB;
    return false;
  }
  return true;
}

}  // namespace

TDoubleArray TStatBlocks::Values(int Block) const {
  TDoubleArray values;
  values.reserve(CellsOf(Block).size());
  for (const TBlockCell &cell : CellsOf(Block)) values.push_back(cell.Value);
  return values;
}

void FillVector(TVector &Vector, const TDoubleArray &Values) {
  // The length comes first because the copy writes straight through the pointer that Values()
  // returns.
  Vector.SetNrOfElem(static_cast<int>(Values.size()));
  std::copy(Values.begin(), Values.end(), Vector.Values());
  Vector.Changed();
}

uint8_t BlockMark(int Block) {
  return Block == 1 ? csMarkA : csMarkB;
}

TStatBlocks CollectBlockData(const TDataTable &Data) {
  TStatBlocks blocks;
  for (int c = 1; c <= Data.NrOfColumns(); ++c)
    for (int r = 1; r <= Data.NrOfRows(); ++r) {
      const bool a = InBlock(Data, c, r, csMarkA), b = InBlock(Data, c, r, csMarkB);
      if (a) blocks.Cells[0].push_back({c, r, Data.Elem(c, r)});
      if (b) blocks.Cells[1].push_back({c, r, Data.Elem(c, r)});
      if (a && b) ++blocks.OverlapCount;
      const uint8_t state = Data.CellState(c, r);
      if ((state & csEmpty) == 0) continue;
      // An empty cell with both marks counts once for each block.
      blocks.LeftOut[0] += (state & csMarkA) ? 1 : 0;
      blocks.LeftOut[1] += (state & csMarkB) ? 1 : 0;
    }
  // Count(Block) reads these statistics and not the cell lists, so it is 0 until this has run.
  for (int i = 0; i < 2; ++i) blocks.Stats[i] = StatsOf(blocks.Cells[i]);
  return blocks;
}

TPairCheck CheckPairLayout(const TDataTable &Data, const TStatBlocks &Blocks) {
  TPairCheck p;
  // An overlap rules out pairing, so the boxes stay at zero and must not be used with this layout.
  if (Blocks.OverlapCount > 0) {
    p.Layout = plOverlap;
    return p;
  }
  // The boxes start inverted. In a table of 4 columns and 10 rows that is columns 4..1 and rows
  // 10..1; a first cell at column 2, row 3 makes it 2..2 and 3..3.
  for (TBlockBox &box : p.Box) box = {Data.NrOfColumns(), 1, Data.NrOfRows(), 1};
  for (int i = 0; i < 2; ++i)
    for (const TBlockCell &cell : Blocks.Cells[i]) Widen(p.Box[i], cell.Col, cell.Row);
  const TBlockBox &a = p.Box[0], &b = p.Box[1];
  // A single-cell block is a column and a row at once. Cells (2, 3) and (2, 5) fail the column
  // test, as their rows differ, and pass as two rows over column 2.
  const bool columns = a.FirstCol == a.LastCol && b.FirstCol == b.LastCol;
  const bool rows = a.FirstRow == a.LastRow && b.FirstRow == b.LastRow;
  if (columns && a.FirstRow == b.FirstRow && a.LastRow == b.LastRow)
    p.Layout = MarksAgree(Data, p, true) ? plTwoColumns : plNoMatch;
  else if (rows && a.FirstCol == b.FirstCol && a.LastCol == b.LastCol)
    p.Layout = MarksAgree(Data, p, false) ? plTwoRows : plNoMatch;
  else if ((columns && a.FirstCol != b.FirstCol) || (rows && a.FirstRow != b.FirstRow)) {
    // Two lines over different spans: the first cell of their joint span that lacks the mark
    // of its partner says where they part.
    TPairCheck joint = p;
    // a and b refer to the boxes of p, not of the copy, so widening the first box does not disturb
    // the second. A over rows 2..6 and B over 2..8 both become 2..8.
    for (TBlockBox &box : joint.Box)
      if (columns) {
        box.FirstRow = std::min(a.FirstRow, b.FirstRow),
        box.LastRow = std::max(a.LastRow, b.LastRow);
      } else {
        box.FirstCol = std::min(a.FirstCol, b.FirstCol),
        box.LastCol = std::max(a.LastCol, b.LastCol);
      }
    // The answer is not needed, as the layout stays plNoMatch. If the marks agree after all,
    // because the spans differ only by marked empty cells, UnmarkedCol stays 0 and the refusal is
    // the general one.
    MarksAgree(Data, joint, columns);
    p.UnmarkedCol = joint.UnmarkedCol, p.UnmarkedRow = joint.UnmarkedRow;
    p.UnmarkedBlock = joint.UnmarkedBlock;
    p.PartnerCol = joint.PartnerCol, p.PartnerRow = joint.PartnerRow;
  }
  return p;
}

TBlockPairs FormPairs(const TDataTable &Data, const TPairCheck &Check) {
  TBlockPairs pairs;
  const TBlockBox &a = Check.Box[0], &b = Check.Box[1];
  const bool columns = Check.Layout == plTwoColumns;
  if (!columns && Check.Layout != plTwoRows) return pairs;
  const int first = columns ? a.FirstRow : a.FirstCol, last = columns ? a.LastRow : a.LastCol;
  for (int i = first; i <= last; ++i) {
    const int colA = columns ? a.FirstCol : i, rowA = columns ? i : a.FirstRow;
    const int colB = columns ? b.FirstCol : i, rowB = columns ? i : b.FirstRow;
    // Testing A alone is enough: both accepted layouts have passed MarksAgree, so B's partner
    // carries its mark too.
    if (!Marked(Data, colA, rowA, csMarkA)) continue;
    // The states are joined, so a pair with two empty cells is left out once, not twice.
    if (((Data.CellState(colA, rowA) | Data.CellState(colB, rowB)) & csEmpty) != 0) {
      ++pairs.LeftOut;
      continue;
    }
    pairs.A.push_back(Data.Elem(colA, rowA));
    pairs.B.push_back(Data.Elem(colB, rowB));
  }
  return pairs;
}

TInputRefusal PairLayoutRefusal(const TDataTable &Data, const TPairCheck &Check) {
  switch (Check.Layout) {
    case plOverlap:
      return {QStringLiteral("MSG_test_exact_overlap"), {}};
    case plNoMatch:
      break;
    // A refusal without a key means passed.
    default:
      return {};
  }
  if (Check.UnmarkedCol == 0) return {QStringLiteral("MSG_ROWCOLS_DONOTMATCH"), {}};
  const bool empty = Data.IsEmpty(Check.UnmarkedCol, Check.UnmarkedRow);
  const QString lacking = Check.UnmarkedBlock == 1 ? QStringLiteral("A") : QStringLiteral("B");
  const QString carried = Check.UnmarkedBlock == 1 ? QStringLiteral("B") : QStringLiteral("A");
  return {
      empty ? QStringLiteral("MSG_PAIR_UNMARKED_EMPTY") : QStringLiteral("MSG_PAIR_UNMARKED_CELL"),
      {Data.ColName(Check.UnmarkedCol), Data.RowName(Check.UnmarkedRow), lacking,
       Data.ColName(Check.PartnerCol), Data.RowName(Check.PartnerRow), carried}};
}

TPairStats PairStatistics(const TBlockPairs &Pairs) {
  TCurveFit fit;
  fit.Init();
  for (size_t i = 0; i < Pairs.A.size(); ++i) fit.EnterStatValue(Pairs.A[i], Pairs.B[i]);
  TPairStats s;
  fit.CalcStatistics(s.Count, s.MeanA, s.MeanB, s.SdA, s.SdB, s.MeanDiff, s.SdDiff, s.R);
  return s;
}

TClassGroups GroupByClass(const TDataTable &Data, int Block, int Levels) {
  TClassGroups groups;
  // One entry for each value the 0xFF mask lets through; -1 says that the class has no group yet.
  std::vector<int> groupOf(256, -1);
  const uint8_t mark = BlockMark(Block);
  for (int r = 1; r <= Data.NrOfRows(); ++r) {
    const int cls = Data.RowAttrib(r) & 0xFF;
    for (int c = 1; c <= Data.NrOfColumns(); ++c) {
      if (!InBlock(Data, c, r, mark)) continue;
      if (groupOf[cls] < 0) {
        groupOf[cls] = static_cast<int>(groups.Values.size());
        groups.Values.emplace_back();
        groups.Sizes.push_back(0);
      }
      groups.Values[groupOf[cls]].push_back(Data.Elem(c, r));
      ++groups.Sizes[groupOf[cls]];
    }
  }
  // The larger size keeps the groups found and only appends empty ones: classes 5 and 2 met in
  // that order with Levels 3 give groups 0 and 1 and an empty third.
  groups.Values.resize(std::max<size_t>(groups.Values.size(), Levels));
  groups.Sizes.resize(groups.Values.size(), 0);
  return groups;
}

uint8_t NextHeadingMarks(uint8_t LeadState) {
  // The top two bits act as a counter: 0x00, 0x40, 0x80, 0xC0, and then the carry out of the byte
  // is masked away and it is 0x00 again.
  return static_cast<uint8_t>(((LeadState & 0xC0) + 0x40) & 0xC0);
}

bool HeadingClickOf(const TDataTable &Data, int GridCol, int GridRow, THeadingClick &Click) {
  Click = {};
  if (GridCol == 0 && GridRow >= 1 && GridRow <= Data.NrOfRows()) {
    Click = {0, GridRow, NextHeadingMarks(Data.CellState(1, GridRow))};
    return true;
  }
  // Data columns start at grid column 2, so grid column 4 is data column 3. The corner cell (0, 0)
  // ends here too.
  if (GridRow != 0 || GridCol < 1 || GridCol - 1 > Data.NrOfColumns()) return false;
  if (const int c = GridCol - 1; c >= 1) Click = {c, 0, NextHeadingMarks(Data.CellState(c, 1))};
  return true;
}

void ApplyHeadingMarks(TDataTable &Data, const THeadingClick &Click) {
  const auto set = [&](int col, int row) {
    // The mask 0x3F clears the two mark bits before the new ones are set; all cells of the line
    // end with the same marks, whatever they had before.
    Data.SetCellState(col, row,
                      static_cast<uint8_t>((Data.CellState(col, row) & 0x3F) | Click.Marks));
  };
  if (Click.Col == 0 && Click.Row >= 1)
    for (int col = 1; col <= Data.NrOfColumns(); ++col) set(col, Click.Row);
  else if (Click.Col >= 1)
    for (int row = 1; row <= Data.NrOfRows(); ++row) set(Click.Col, row);
}
