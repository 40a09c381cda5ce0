// Class numbers from a variable and the class editor's bulk operations.
#include "dataedit/classnumbers.h"

#include "datatable/datatable.h"
#include "matrix/matrix.h"

#include <algorithm>
#include <cmath>

namespace {

// Maps the values of a data column linearly onto classes, counts them for a histogram, and edits a
// one-column table of class numbers. ClassMappingOf sets up the mapping that MappedClassCounts and
// ExtractClasses then apply. The selector functions build row sets, and the editing commands hand
// such a set and a rule for the new value to Rewrite. Table values may carry fractions or lie
// outside 0..127, so counting, comparing and storing round them first. StoreClassColumn finally
// writes them, limited, to the data rows.
int Limited(double Class) {
  return int(std::clamp(Class, 0.0, double(NrOfClasses - 1)));
}

// Gives direct access to the values of column 1, row r at index r - 1, so the table must have a
// column. Writing this way bypasses the table's setters, which is why the writers call ChangedData
// afterwards.
double *ClassValues(TDataTable &Classes) {
  return Classes.NumericData()->Mat[0].data();
}

const double *ClassValues(const TDataTable &Classes) {
  return Classes.NumericData()->Mat[0].data();
}

// f(old value) for every affected row.
template <class F>
void Rewrite(TDataTable &Classes, const TRowSet &Rows, F f) {
  if (Classes.NrOfColumns() < 1) return;
  double *v = ClassValues(Classes);
  // A row set shorter than the table leaves the remaining rows alone; a longer one is cut off.
  const int n = std::min<int>(Classes.NrOfRows(), int(Rows.size()));
  for (int r = 0; r < n; ++r)
    if (Rows[r]) v[r] = f(v[r]);
  Classes.ChangedData();
}

}  // namespace

double TClassMapping::ClassOf(double x) const {
  // With Min 0, Max 10, Low 1 and High 5, x = 2 gives 0.2 * 4 + 1 = 1.8, so class 2. Nothing is
  // limited here: x = 20 gives 9. High below Low reverses the direction.
  return std::nearbyint((x - Min) / (Max - Min) * (High - Low) + Low);
}

TClassMapping ClassMappingOf(const TDataTable &Data, int Col, double Low, double High) {
  TClassMapping m;
  if (Data.MinMaxOfValidCells(Col, 1, Col, Data.NrOfRows(), m.Min, m.Max) == 0) m.Min = m.Max = 0;
  // Keeps the divisor in ClassOf from being zero; in a constant column every value then maps to
  // Low.
  if (m.Max == m.Min) m.Max = m.Min + 1;
  m.Low = int(std::nearbyint(Low));
  m.High = int(std::nearbyint(High));
  return m;
}

TClassCounts MappedClassCounts(const TDataTable &Data, int Col, const TClassMapping &Mapping) {
  TClassCounts counts{};
  for (int r = 1; r <= Data.NrOfRows(); ++r)
    if (Data.IsNumber(Col, r)) ++counts[Limited(Mapping.ClassOf(Data.Elem(Col, r)))];
  return counts;
}

THistogramFrame ClassHistogramFrame(const TClassCounts &Counts) {
  THistogramFrame f;
  // The searches leave out class 127 here and class 0 below because the defaults of First and Last
  // already stand for them. With class 0 alone in use, First becomes 0 and Last stays 0.
  for (int d = 0; d < NrOfClasses - 1; ++d)
    if (Counts[d] > 0) {
      f.First = d;
      break;
    }
  for (int d = NrOfClasses - 1; d >= 1; --d)
    if (Counts[d] > 0) {
      f.Last = d;
      break;
    }
  // Widens a narrow range to ten classes. It also settles the case of no counts at all, where
  // First 127 and Last 0 become 127 and 137.
  if (f.Last - f.First < 10) f.Last = f.First + 10;
  f.XLow = f.First - 0.8;
  f.XHigh = f.Last + 0.8;
  // The added 1 keeps the axis from having zero height when all counts are zero.
  f.YHigh = *std::max_element(Counts.begin(), Counts.end()) + 1;
  return f;
}

TRowSet AllClassRows(const TDataTable &Classes) {
  return TRowSet(size_t(Classes.NrOfRows()), true);
}

TRowSet ClassRowRange(const TDataTable &Classes, int First, int Last) {
  TRowSet rows(size_t(Classes.NrOfRows()), false);
  // Both bounds are cut to the table, and First above Last gives an empty selection.
  for (int r = std::max(First, 1); r <= std::min(Last, Classes.NrOfRows()); ++r) rows[r - 1] = true;
  return rows;
}

TRowSet MarkedClassRows(const TDataTable &Data) {
  TRowSet rows(size_t(Data.NrOfRows()), false);
  for (int r = 1; r <= Data.NrOfRows(); ++r) rows[r - 1] = Data.IfRowHasCellState(r, 0xC0);
  return rows;
}

TClassCounts ClassColumnCounts(const TDataTable &Classes) {
  TClassCounts counts{};
  if (Classes.NrOfColumns() < 1) return counts;
  const double *v = ClassValues(Classes);
  for (int r = 1; r <= Classes.NrOfRows(); ++r)
    if (Classes.CellState(1, r) != csNaN) ++counts[Limited(std::nearbyint(v[r - 1]))];
  return counts;
}

void StepClasses(TDataTable &Classes, const TRowSet &Rows, int Step) {
  // The old value is tested, not the result: at a step of +1, 126 still rises to 127 while 127
  // stays.
  Rewrite(Classes, Rows,
          [Step](double v) { return (Step > 0 ? v < NrOfClasses - 1 : v > 0) ? v + Step : v; });
}

void SetClasses(TDataTable &Classes, const TRowSet &Rows, double Value) {
  // Only the upper end is limited; a negative value goes into the table as it is and counts as 0
  // once StoreClassColumn limits it.
  const double c = std::min(std::nearbyint(Value), double(NrOfClasses - 1));
  Rewrite(Classes, Rows, [c](double) { return c; });
}

void MapClass(TDataTable &Classes, double From, double To) {
  // Both numbers are rounded once, before the loop. A cell of 2.6 matches From = 3 and is replaced
  // by the whole number To, which is not limited.
  const double from = std::nearbyint(From), to = std::nearbyint(To);
  Rewrite(Classes, AllClassRows(Classes),
          [&](double v) { return std::nearbyint(v) == from ? to : v; });
}

void RemapClasses(TDataTable &Classes) {
  TClassCounts counts{};
  if (Classes.NrOfColumns() < 1) return;
  const double *v = ClassValues(Classes);
  for (int r = 0; r < Classes.NrOfRows(); ++r) ++counts[Limited(std::nearbyint(v[r]))];
  std::array<int, NrOfClasses> to;
  for (int c = 0; c < NrOfClasses; ++c) to[c] = c;
  const int top = NrOfClasses - 1;
  auto nextEmpty = [&](int from) {
    while (from < top && counts[from] > 0) ++from;
    return from;
  };
  auto nextUsed = [&](int from) {
    while (from < top && counts[from] == 0) ++from;
    return from;
  };
  // j is the lowest free class and k the next used one above it. With 0, 1, 3 and 5 in use, j = 2
  // and k = 3 give 3 -> 2, then j = 3 and k = 5 give 5 -> 3.
  int j = nextEmpty(0), k = nextUsed(j + 1);
  while (k < top) {
    to[k] = j;
    // Moving the count marks j as taken and k as free, which the next two searches depend on.
    counts[j] = counts[k];
    counts[k] = 0;
    j = nextEmpty(j + 1);
    k = nextUsed(j);
  }
  // Both searches stop at the top class without looking at its count, so the loop cannot tell
  // whether it is used; it is handled here.
  if (counts[top] > 0) to[top] = j;
  Rewrite(Classes, AllClassRows(Classes), [&](double x) {
    const double c = std::nearbyint(x);
    return c >= 0 && c <= top ? double(to[int(c)]) : x;
  });
}

int ExtractClasses(TDataTable &Classes, const TDataTable &Data, int Col,
                   const TClassMapping &Mapping) {
  if (Classes.NrOfColumns() < 1) return 0;
  double *v = ClassValues(Classes);
  // Rows are matched by number between the two tables, and the loop follows the class table's
  // rows.
  int kept = 0;
  for (int r = 1; r <= Classes.NrOfRows(); ++r)
    if (Data.IsNumber(Col, r))
      v[r - 1] = Mapping.ClassOf(Data.Elem(Col, r));
    else
      ++kept;
  Classes.ChangedData();
  return kept;
}

void RevertClassColumn(TDataTable &Classes, const std::vector<int> &Backup,
                       const TDataTable &Data) {
  TTableUpdate once(Classes);
  // Old marks go first, so that afterwards only rows marked in Data carry one. Mark A or B there
  // becomes mark A here, added to the cell's other state bits.
  Classes.UnmarkAllCells();
  double *v = ClassValues(Classes);
  const int n = std::min<int>(Classes.NrOfRows(), int(Backup.size()));
  for (int r = 1; r <= n; ++r) {
    v[r - 1] = Backup[r - 1];
    if (Data.IfRowHasCellState(r, 0xC0))
      Classes.SetCellState(1, r, Classes.CellState(1, r) | csMarkA);
  }
  Classes.ChangedData();
}

std::vector<int> RowClasses(const TDataTable &Data) {
  // Row r goes to index r - 1, the layout RevertClassColumn expects of its backup.
  std::vector<int> classes(size_t(Data.NrOfRows()));
  for (int r = 1; r <= Data.NrOfRows(); ++r) classes[r - 1] = Data.RowAttrib(r);
  return classes;
}

void StoreClassColumn(const TDataTable &Classes, TDataTable &Data) {
  TTableUpdate once(Data);
  const double *v = ClassValues(Classes);
  const int n = std::min(Classes.NrOfRows(), Data.NrOfRows());
  for (int r = 1; r <= n; ++r) Data.SetRowAttrib(r, Limited(std::nearbyint(v[r - 1])));
}
