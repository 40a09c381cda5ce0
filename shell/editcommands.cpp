// The Edit menu's changes of the data table, done on the value and state runs of the table.
#include "shell/editcommands.h"

#include "datatable/datatable.h"
#include "matrix/matrix.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Column c's values (1-based), as the table reads them: categorial columns rounded.
double ValueOf(bool Categorial, const std::vector<double> &Column, int Row) {
  // In the default rounding mode halves go to the even neighbour: 2.5 reads as 2, 3.5 as 4.
  const double v = Column[Row - 1];
  return Categorial ? std::nearbyint(v) : v;
}

// Gives the column's own storage, one vector per column, without a range check. Writing through it
// goes past the table's setters, so callers either finish with ChangedData or fill a temporary
// table that is handed over as a whole.
std::vector<double> &ValuesOf(TDataTable &Data, int Col) {
  return Data.NumericData()->Mat[Col - 1];
}
const std::vector<double> &ValuesOf(const TDataTable &Data, int Col) {
  return Data.NumericData()->Mat[Col - 1];
}

void CopyColumnHeadings(const TDataTable &Src, int SrcCol, TDataTable &Dest, int DestCol) {
  Dest.SetColName(DestCol, Src.ColName(SrcCol));
  Dest.SetColAttrib(DestCol, Src.ColAttrib(SrcCol));
  Dest.SetMScaleType(DestCol, Src.MScaleType(SrcCol));
  if (!Src.IsCategorial(SrcCol)) return;
  for (int ord = 0; ord < NrOfNominalSlots; ++ord)
    if (const QString id = Src.NominalID(SrcCol, ord); !id.isEmpty())
      Dest.SetNominalID(DestCol, ord, id);
}

// The 1-based numbers of the entries not flagged: {false, true, false} gives 1 and 3. Columns or
// rows beyond the end of Remove are not in the result, so Remove needs one entry for each of them.
std::vector<int> Kept(const std::vector<bool> &Remove) {
  std::vector<int> kept;
  for (size_t i = 0; i < Remove.size(); ++i)
    if (!Remove[i]) kept.push_back(int(i) + 1);
  return kept;
}

std::vector<int> OneToN(int n) {
  std::vector<int> all(std::max(n, 0));
  for (int i = 0; i < n; ++i) all[i] = i + 1;
  return all;
}

// The value nearest to zero within the limits: 2..5 gives 2, -5..-1 gives -1. Both limits 0 means
// no limits. Low must not exceed High, as std::clamp requires.
double ClampZero(double Low, double High) {
  return (Low == 0 && High == 0) ? 0.0 : std::clamp(0.0, Low, High);
}

int RoundToInt(double v) {
  const double r = std::nearbyint(v);
  // Only NaN differs from itself; it becomes 0. The clamp comes before the cast because converting
  // a double outside the range of int is undefined.
  if (!(r == r)) return 0;
  return int(std::clamp(r, double(std::numeric_limits<int>::min()),
                        double(std::numeric_limits<int>::max())));
}

}  // namespace

// Builds the result in a second table, since the dimensions swap and the old values are needed
// until the last row is done. Data changes only at the final TakeContentsOf, so the column
// pointers collected in src stay valid throughout the loop.
void TransposeTable(TDataTable &Data) {
  const int C = Data.NrOfColumns(), R = Data.NrOfRows();
  TDataTable t;
  t.Resize(R, C);
  t.SetComment(Data.Comment());
  std::vector<const double *> src(C);
  std::vector<char> cat(C);
  for (int c = 1; c <= C; ++c) {
    src[c - 1] = ValuesOf(Data, c).data();
    cat[c - 1] = Data.IsCategorial(c);
    t.SetRowName(c, Data.ColName(c));
    t.SetRowAttrib(c, Data.ColAttrib(c));
  }
  // Row by row, so that each new column is written in one run while the old ones are read in
  // step.
  for (int r = 1; r <= R; ++r) {
    double *dst = ValuesOf(t, r).data();
    // Rounding happens here because the new columns do not take over the scale types, so the
    // categorial reading of a value would otherwise be lost.
    for (int c = 0; c < C; ++c) dst[c] = cat[c] ? std::nearbyint(src[c][r - 1]) : src[c][r - 1];
    for (int c = 1; c <= C; ++c)
      if (const uint8_t s = Data.CellState(c, r)) t.SetCellState(r, c, s);
    t.SetColName(r, Data.RowName(r));
    t.SetColAttrib(r, Data.RowAttrib(r));
  }
  Data.TakeContentsOf(t);
}

std::vector<int> MarkedColumns(const TDataTable &Data, bool Marked) {
  std::vector<int> cols;
  for (int c = 1; c <= Data.NrOfColumns(); ++c)
    if (Data.IfColHasCellState(c, MarkMask) == Marked) cols.push_back(c);
  return cols;
}

// One marked cell in any column is enough to flag the row, so the flags are collected over the
// whole table first. The last loop then picks the flagged rows or, with Marked false, the others,
// in ascending order.
std::vector<int> MarkedRows(const TDataTable &Data, bool Marked) {
  std::vector<bool> marked(Data.NrOfRows(), false);
  for (int c = 1; c <= Data.NrOfColumns(); ++c)
    for (int r = 1; r <= Data.NrOfRows(); ++r)
      if (Data.CellState(c, r) & MarkMask) marked[r - 1] = true;
  std::vector<int> rows;
  for (int r = 1; r <= Data.NrOfRows(); ++r)
    if (marked[r - 1] == Marked) rows.push_back(r);
  return rows;
}

std::vector<int> AllColumns(const TDataTable &Data) {
  return OneToN(Data.NrOfColumns());
}

std::vector<int> AllRows(const TDataTable &Data) {
  return OneToN(Data.NrOfRows());
}

// Dest may be the same table as Src, as in DeleteColumns and DeleteRows, because everything is
// collected in t before Dest is touched. The order of Cols and Rows decides the new order: Cols
// {3, 1} makes old column 3 the first. The numbers are not checked, so they must lie within Src.
void ExtractTable(const TDataTable &Src, const std::vector<int> &Cols, const std::vector<int> &Rows,
                  uint8_t StateMask, bool WithComment, TDataTable &Dest) {
  TDataTable t;
  t.Resize(int(Cols.size()), int(Rows.size()));
  if (WithComment) t.SetComment(Src.Comment());
  for (size_t j = 0; j < Cols.size(); ++j) {
    const int c = Cols[j], dc = int(j) + 1;
    CopyColumnHeadings(Src, c, t, dc);
    const bool cat = Src.IsCategorial(c);
    const std::vector<double> &src = ValuesOf(Src, c);
    std::vector<double> &dst = ValuesOf(t, dc);
    for (size_t i = 0; i < Rows.size(); ++i) {
      dst[i] = ValueOf(cat, src, Rows[i]);
      if (const uint8_t s = Src.CellState(c, Rows[i]) & StateMask)
        t.SetCellState(dc, int(i) + 1, s);
    }
  }
  for (size_t i = 0; i < Rows.size(); ++i) {
    t.SetRowName(int(i) + 1, Src.RowName(Rows[i]));
    t.SetRowAttrib(int(i) + 1, Src.RowAttrib(Rows[i]));
  }
  Dest.TakeContentsOf(t);
}

// Deleting is extracting what remains, with mask 0xFF so that each state bit survives. An empty
// Remove also leaves nothing to keep and gives false.
bool DeleteColumns(TDataTable &Data, const std::vector<bool> &Remove) {
  const std::vector<int> kept = Kept(Remove);
  if (kept.empty()) return false;
  ExtractTable(Data, kept, AllRows(Data), 0xFF, true, Data);
  return true;
}

bool DeleteRows(TDataTable &Data, const std::vector<bool> &Remove) {
  const std::vector<int> kept = Kept(Remove);
  if (kept.empty()) return false;
  ExtractTable(Data, AllColumns(Data), kept, 0xFF, true, Data);
  return true;
}

bool CopyColumn(TDataTable &Data, int Src, int Dest) {
  if (Src == Dest || Src < 1 || Dest < 1 || Src > Data.NrOfColumns() || Dest > Data.NrOfColumns())
    return false;
  Data.CopyColumnFrom(&Data, Src, Dest);
  return true;
}

bool CopyRow(TDataTable &Data, int Src, int Dest) {
  if (Src == Dest || Src < 1 || Dest < 1 || Src > Data.NrOfRows() || Dest > Data.NrOfRows())
    return false;
  // The guard lives until the return, so the setters and the closing ChangedData all run within
  // one update. ChangedData is needed because the values are written directly into the columns.
  TTableUpdate once(Data);
  Data.SetRowName(Dest, Data.RowName(Src));
  Data.SetRowAttrib(Dest, Data.RowAttrib(Src));
  for (int c = 1; c <= Data.NrOfColumns(); ++c) {
    std::vector<double> &v = ValuesOf(Data, c);
    v[Dest - 1] = v[Src - 1];
    Data.SetCellState(c, Dest, Data.CellState(c, Src));
  }
  Data.ChangedData();
  return true;
}

int ClassOffsetBase(const TDataTable &Data, int Col) {
  // 1.7e38 is the start value of the search and afterwards the sign that no number was found. A
  // minimum of -2.6 gives -3.
  double m = 1.7e38;
  for (int r = 1; r <= Data.NrOfRows(); ++r)
    if (Data.IsNumber(Col, r)) m = std::min(m, Data.Elem(Col, r));
  return m == 1.7e38 ? 0 : RoundToInt(m);
}

void ColumnToClassNumbers(TDataTable &Data, int Col, int Offset) {
  TTableUpdate once(Data);
  // The offset is added after rounding and the limits come last: with Offset 3, 2.6 becomes 6, -5
  // becomes 0 and 200 becomes 127.
  for (int r = 1; r <= Data.NrOfRows(); ++r)
    Data.SetRowAttrib(r, std::clamp(RoundToInt(Data.Elem(Col, r)) + Offset, 0, 127));
}

void ClassNumbersToColumn(TDataTable &Data, int Col, const QString &Name) {
  if (Col < 1 || Col > Data.NrOfColumns()) return;
  TTableUpdate once(Data);
  Data.SetColName(Col, Name);
  Data.SetMScaleType(Col, stNominal);
  Data.SetColAttrib(Col, 0);
  std::vector<double> &v = ValuesOf(Data, Col);
  for (int r = 1; r <= Data.NrOfRows(); ++r) v[r - 1] = Data.RowAttrib(r);
  // ANDing with 0 clears all state bits of the column, so neither marks nor other states of the
  // old values stay on the new ones.
  Data.SetCellStates(Col, 1, Col, Data.NrOfRows(), 0, loAND);
  Data.ClearNominalIDs(Col);
  Data.ChangedData();
}

// Numbers outside the table are skipped and not counted, while a column listed twice counts twice.
// Listeners hear of the change only when something was written.
int ZeroColumns(TDataTable &Data, const std::vector<int> &Cols, double Low, double High) {
  const double zero = ClampZero(Low, High);
  int n = 0;
  for (int c : Cols) {
    if (c < 1 || c > Data.NrOfColumns()) continue;
    std::vector<double> &v = ValuesOf(Data, c);
    // The fill ends at NrOfRows and not at the end of the vector, so only the table's rows are
    // touched.
    std::fill(v.begin(), v.begin() + Data.NrOfRows(), zero);
    ++n;
  }
  if (n > 0) Data.ChangedData();
  return n;
}

int ZeroRows(TDataTable &Data, const std::vector<int> &Rows, double Low, double High) {
  const double zero = ClampZero(Low, High);
  int n = 0;
  for (int r : Rows) {
    if (r < 1 || r > Data.NrOfRows()) continue;
    // Values are stored by column, so a row is written with one access into each column's vector.
    for (int c = 1; c <= Data.NrOfColumns(); ++c) ValuesOf(Data, c)[r - 1] = zero;
    ++n;
  }
  if (n > 0) Data.ChangedData();
  return n;
}

bool CanSerialize(const TDataTable &Data, int64_t Cap) {
  // The conversion comes first so that the whole product is computed in 64 bits: 40000 rows by
  // 20000 columns times 4 is 3.2 billion, too much for a 32-bit int.
  return int64_t(Data.NrOfRows()) * Data.NrOfColumns() * 4 <= Cap;
}

std::vector<int> ClassCounts(const TDataTable &Data) {
  std::vector<int> counts(256, 0);
  // The mask keeps the index within the 256 counters.
  for (int r = 1; r <= Data.NrOfRows(); ++r) ++counts[Data.RowAttrib(r) & 0xFF];
  return counts;
}

std::vector<int> RowsOfClasses(const TDataTable &Data, const std::vector<bool> &Classes) {
  std::vector<int> rows;
  for (int r = 1; r <= Data.NrOfRows(); ++r) {
    const int k = Data.RowAttrib(r) & 0xFF;
    // Classes may be shorter than 256 entries; class numbers beyond its end count as not chosen.
    if (k < int(Classes.size()) && Classes[k]) rows.push_back(r);
  }
  return rows;
}
