// Filling the dendrogram tables of the cluster windows.
#include "exploration/clustertables.h"

#include "datatable/datatable.h"
#include "foundation/openarrays_stats.h"
#include "foundation/spreadsums.h"
#include "matrix/matrix.h"

#include <cmath>

namespace {

// The values standardized as TMatrix.StandardizeRows does a line: the variance of fewer than three
// values counts as 1, so they are only centred; values without spread stay as they are.
void Standardize(TDoubleArray &Values) {
  if (Values.empty()) return;
  // The deviation itself: the variance of tiny data is no normal double.
  const TSpreadSums s = ArraySpreadSums(Values.data(), long(Values.size()));
  const double mean = s.MeanX, sd = StdDevOrOne(s);
  // Also catches a NaN deviation. Values without spread are not even centred: 5, 5, 5 stays 5, 5,
  // 5.
  if (!(sd > 0)) return;
  for (double &x : Values) x = (x - mean) / sd;
}

}  // namespace

std::vector<int> LoadHCATable(TDataTable &Dest, const TDataTable &Data,
                              const std::vector<int> &Columns, bool Standardize) {
  TTableUpdate once(Dest);
  std::vector<int> rows;
  for (int r = 1; r <= Data.NrOfRows(); ++r) {
    bool complete = true;
    // With an empty column list each row counts as complete.
    for (int col : Columns) complete = complete && !Data.IsEmpty(col, r);
    if (complete) rows.push_back(r);
  }
  Dest.Resize(int(Columns.size()), int(rows.size()));
  Dest.SetAllCellStates(0);
  for (int i = 1; i <= int(Columns.size()); ++i) {
    const int col = Columns[i - 1];
    Dest.SetColName(i, Data.ColName(col));
    // Row k of Dest comes from data row rows[k - 1]; the caller needs the returned list to get
    // back from an object to its data row.
    for (int k = 1; k <= int(rows.size()); ++k) Dest.SetElem(i, k, Data.Elem(col, rows[k - 1]));
  }
  for (int k = 1; k <= int(rows.size()); ++k) {
    Dest.SetRowName(k, Data.RowName(rows[k - 1]));
    Dest.SetRowAttrib(k, Data.RowAttrib(rows[k - 1]));
  }
  // Runs after copying, so that left-out rows do not influence mean and deviation. The bool
  // parameter hides the helper function of the same name here.
  if (Standardize) Dest.NumericData()->StandardizeColumns(nullptr, nullptr);
  return rows;
}

void LoadCorrStructTable(TDataTable &Dest, const TDataTable &Data, const std::vector<int> &Rows) {
  TTableUpdate once(Dest);
  const int vars = Data.NrOfColumns();
  Dest.Resize(int(Rows.size()), vars);
  Dest.SetAllCellStates(0);
  for (int j = 1; j <= vars; ++j) {
    Dest.SetRowName(j, Data.ColName(j));
    Dest.SetRowAttrib(j, 0);
    // Only the filled cells are collected, so empty ones do not affect the standardization.
    TDoubleArray values;
    for (int row : Rows)
      if (!Data.IsEmpty(j, row)) values.push_back(Data.Elem(j, row));
    Standardize(values);
    // Deals the standardized values back in the order they were collected. It advances at filled
    // cells only, by the same test as above, so it cannot run past the end. The cells 2, empty, 4
    // become -1, empty, 1.
    auto next = values.begin();
    for (int i = 1; i <= int(Rows.size()); ++i)
      if (Data.IsEmpty(j, Rows[i - 1])) {
        // The 0 is a mere placeholder; the cell state marks the cell as empty.
        Dest.SetElem(i, j, 0);
        Dest.SetCellState(i, j, csEmpty);
      } else {
        Dest.SetElem(i, j, *next++);
      }
  }
  for (int i = 1; i <= int(Rows.size()); ++i) Dest.SetColName(i, Data.RowName(Rows[i - 1]));
}

// Looks at all columns of Data; a row listed twice is counted twice.
int EmptyCellsAt(const TDataTable &Data, const std::vector<int> &Rows) {
  int n = 0;
  for (int row : Rows)
    for (int j = 1; j <= Data.NrOfColumns(); ++j) n += Data.IsEmpty(j, row) ? 1 : 0;
  return n;
}

// Incomplete pairs are dropped before standardizing, so a and b stay aligned and are scaled over
// the shared rows only. The result can therefore differ from a distance between rows of
// LoadCorrStructTable.
double PairwiseProfileDistance(const TDataTable &Data, const std::vector<int> &Rows, int Var1,
                               int Var2, bool Squared) {
  TDoubleArray a, b;
  for (int row : Rows)
    if (!Data.IsEmpty(Var1, row) && !Data.IsEmpty(Var2, row)) {
      a.push_back(Data.Elem(Var1, row));
      b.push_back(Data.Elem(Var2, row));
    }
  Standardize(a);
  Standardize(b);
  double sum = 0;
  // The sum is not scaled up for dropped rows, and no shared row gives 0. Profiles 1, 3 and 4, 2
  // become -1, 1 and 1, -1: the sum is 8, the distance about 2.83.
  for (size_t i = 0; i < a.size(); ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
  return Squared ? sum : std::sqrt(sum);
}
