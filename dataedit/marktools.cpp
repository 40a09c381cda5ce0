// Marking and navigation of the data editor's tool panel.
#include "dataedit/marktools.h"

#include "datatable/datatable.h"
#include "foundation/bitfield.h"
#include "foundation/scanning.h"
#include "matrix/matrix.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// Column c's values as the table reads them (nominal and ordinal ones rounded).
struct TColumnReader {
  // Points into the table's own matrix, so a reader must not be kept across a change of the
  // table's size.
  const double *Values;
  bool Rounded;
  // Rows count from 1. In the default rounding mode halves go to the even neighbour, so 2.5 reads
  // as 2.
  double operator()(int r) const { return Rounded ? std::nearbyint(Values[r - 1]) : Values[r - 1]; }
};

TColumnReader Column(const TDataTable &Data, int c) {
  return {Data.NumericData()->Mat[c - 1].data(), Data.IsCategorial(c)};
}

// Callers test this before touching cells, since the column pointer is read without a range check.
bool Valid(const TDataTable &Data, const TCellBlock &b) {
  return b.FirstCol >= 1 && b.FirstRow >= 1 && b.LastCol <= Data.NrOfColumns() &&
         b.LastRow <= Data.NrOfRows() && b.Width() > 0 && b.Height() > 0;
}

// Visits every number cell of the block whose value passes Wanted, column by column, with its
// value; the value is tested first, so the cell's state is read only for the wanted ones.
template <class Wanted, class Visit>
void VisitNumbers(const TDataTable &Data, const TCellBlock &b, Wanted wanted, Visit visit) {
  for (int c = b.FirstCol; c <= b.LastCol; ++c) {
    const TColumnReader value = Column(Data, c);
    for (int r = b.FirstRow; r <= b.LastRow; ++r) {
      const double v = value(r);
      if (wanted(v) && (Data.CellState(c, r) & csNotNumber) == 0) visit(c, r, v);
    }
  }
}

// Adds the bit to the state, so the cell's other bits survive.
void MarkA(TDataTable &Data, int c, int r) {
  Data.SetCellState(c, r, Data.CellState(c, r) | csMarkA);
}

}  // namespace

// The grid's column numbers are one higher than the table's, while rows agree: grid columns 2 to 4
// are table columns 1 to 3.
TCellBlock SelectedBlock(int Left, int Top, int Right, int Bottom) {
  return {Left - 1, Top, Right - 1, Bottom};
}

// A selection of a single cell stands for the whole table.
TCellBlock ToolBlock(const TDataTable &Data, int Left, int Top, int Right, int Bottom) {
  if (Left == Right && Top == Bottom) return {1, 1, Data.NrOfColumns(), Data.NrOfRows()};
  return SelectedBlock(Left, Top, Right, Bottom);
}

int MarkByThreshold(TDataTable &Data, const TCellBlock &Block, double Threshold, bool Above) {
  TTableUpdate once(Data);
  // Old marks go before the block is tested, so an invalid block still leaves the table unmarked.
  Data.UnmarkAllCells();
  if (!Valid(Data, Block)) return 0;
  int n = 0;
  VisitNumbers(
      Data, Block, [&](double v) { return Above ? v >= Threshold : v <= Threshold; },
      [&](int c, int r, double) { MarkA(Data, c, r), ++n; });
  return n;
}

bool MarkExtremes(TDataTable &Data, const TCellBlock &Block, bool Maximum, int &Col, int &Row) {
  TTableUpdate once(Data);
  Data.UnmarkAllCells();
  if (!Valid(Data, Block)) return false;
  // Starts at the far end of the range, so the first ordinary number replaces it. A NaN fails both
  // comparisons and is passed over.
  double extreme = Maximum ? -1.7e308 : 1.7e308;
  // The cells holding the extreme so far, in visiting order: one pass instead of two.
  std::vector<std::pair<int, int>> at;
  VisitNumbers(
      Data, Block, [&](double v) { return Maximum ? v >= extreme : v <= extreme; },
      [&](int c, int r, double v) {
        // The visitor sees values at least as good as extreme, so a different one is better and
        // voids the list. For a maximum over 3, 5, 5, 4, the first 5 drops the 3, the second joins
        // it and the 4 is not visited.
        if (v != extreme) {
          extreme = v;
          at.clear();
        }
        at.emplace_back(c, r);
      });
  if (at.empty()) return false;
  // Marking waits until the pass is over, because a candidate may still be displaced.
  for (const auto &[c, r] : at) MarkA(Data, c, r);
  // The visit runs column by column, so this is the topmost hit in the leftmost column that has
  // one.
  Col = at.front().first;
  Row = at.front().second;
  return true;
}

int RandomMarkCount(bool Percent, double Size, int Cells) {
  // NaN would pass through the clamp, and its conversion to int is undefined.
  if (std::isnan(Size) || Cells <= 0) return 0;
  // 12.5 percent of 30 cells is 3.75, which rounds to 4.
  const double n = Percent ? std::clamp(Size, 0.0, 100.0) * 0.01 * Cells : Size;
  return int(std::nearbyint(std::clamp(n, 0.0, double(Cells))));
}

void MarkRandomly(TDataTable &Data, const TCellBlock &Block, int Count, uint8_t Mark) {
  if (!Valid(Data, Block)) return;
  const int w = Block.Width(), h = Block.Height();
  TBitFld bits;
  // w * h bits: the field's size is its highest index.
  bits.SetSize(w * h - 1);
  bits.RandomFill(Count);
  TTableUpdate once(Data);
  for (int i = 0; i < w; ++i)
    for (int j = 0; j < h; ++j) {
      const int c = Block.FirstCol + i, r = Block.FirstRow + j;
      const uint8_t s = Data.CellState(c, r);
      // Cells that were not drawn lose the mark, so a new draw replaces the earlier one inside the
      // block and leaves cells outside it alone.
      Data.SetCellState(c, r, bits.GetBit(i + j * w) ? (s | Mark) : (s & ~Mark));
    }
}

double AbsoluteRandSize(double Size) {
  return std::nearbyint(Size);
}

// Caps the top without rounding, so fractions of a percent remain; RandomMarkCount raises negative
// sizes to 0.
double PercentRandSize(double Size) {
  return std::min(Size, 100.0);
}

std::array<QString, 4> SelectionStatus(int Left, int Top, int Right, int Bottom) {
  const int w = Right - Left + 1, h = Bottom - Top + 1;
  return {QStringLiteral("%1/%2-%3/%4").arg(Left - 1).arg(Top).arg(Right - 1).arg(Bottom),
          QString::number(qint64(w) * h), QString::number(w), QString::number(h)};
}

bool ReadRangeStart(const QString &RangeText, int &Col, int &Row) {
  int pos = 1;
  Col = ScanIntAt(RangeText, pos);
  const int afterCol = pos;
  ++pos;  // the separator
  Row = ScanIntAt(RangeText, pos);
  // Each number must have moved pos, or it was missing: "12/7" leaves afterCol at 3 and pos at 5.
  // Col and Row are overwritten even when the result is false.
  return afterCol > 1 && pos > afterCol + 1;
}

TGridJump CornerJump(TGridCorner Corner, int NrCols, int NrRows, int VisibleCols, int VisibleRows) {
  const bool right = Corner == gcTopRight || Corner == gcBottomRight;
  const bool bottom = Corner == gcBottomLeft || Corner == gcBottomRight;
  TGridJump jump;
  // The extra 1 is the grid's column offset: with 100 columns, the selection goes to grid column
  // 101. Rows need none.
  if (right) jump.LeftCol = NrCols - VisibleCols + 1, jump.SelCol = NrCols + 1;
  if (bottom) jump.TopRow = NrRows - VisibleRows + 1, jump.SelRow = NrRows;
  return jump;
}

int CentredStart(int Start, int Count, int Visible) {
  int first = Start - Visible / 2;
  // Keeps the last page full: with Count 100 and Visible 20, Start 50 gives 40, but Start 95 would
  // give 85 and is pulled back to 81.
  if (Count - first + 1 < Visible) first = Count - Visible + 1;
  // Reached when fewer items exist than fit, or when Start is near the beginning.
  return std::max(first, 1);
}
