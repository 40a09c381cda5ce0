// Filling the dendrogram tables of the cluster windows.
#include "exploration/clustertables.h"

#include "datatable/datatable.h"
#include "matrix/matrix.h"

void LoadHCATable(TDataTable &Dest, const TDataTable &Data, const std::vector<int> &Columns,
                  bool Standardize) {
  TTableUpdate once(Dest);
  const int rows = Data.NrOfRows();
  Dest.Resize(int(Columns.size()), rows);
  Dest.SetAllCellStates(0);
  for (int i = 1; i <= int(Columns.size()); ++i) {
    const int col = Columns[i - 1];
    Dest.SetColName(i, Data.ColName(col));
    for (int r = 1; r <= rows; ++r) Dest.SetElem(i, r, Data.Elem(col, r));
  }
  for (int r = 1; r <= rows; ++r) {
    Dest.SetRowName(r, Data.RowName(r));
    Dest.SetRowAttrib(r, Data.RowAttrib(r));
  }
  if (Standardize) Dest.NumericData()->StandardizeColumns(nullptr, nullptr);
}

void LoadCorrStructTable(TDataTable &Dest, const TDataTable &Data, const std::vector<int> &Rows) {
  TTableUpdate once(Dest);
  const int vars = Data.NrOfColumns();
  Dest.Resize(int(Rows.size()), vars);
  Dest.SetAllCellStates(0);
  for (int j = 1; j <= vars; ++j) {
    Dest.SetRowName(j, Data.ColName(j));
    Dest.SetRowAttrib(j, 0);
    for (int i = 1; i <= int(Rows.size()); ++i) Dest.SetElem(i, j, Data.Elem(j, Rows[i - 1]));
  }
  for (int i = 1; i <= int(Rows.size()); ++i) Dest.SetColName(i, Data.RowName(Rows[i - 1]));
  Dest.NumericData()->StandardizeRows(nullptr, nullptr);
}
