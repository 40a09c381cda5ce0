// The class column of the data set.
#include "shell/classcolumn.h"

#include "datatable/datatable.h"
#include "matrix/matrix.h"

// Rebuilds Classes as one column with a row for each data row; clearing the states first drops old
// marks, and ChangedData follows once values, names and marks are in.
void LoadClassColumn(TDataTable &Classes, const TDataTable &Data) {
  TTableUpdate once(Classes);
  const int n = Data.NrOfRows();
  Classes.Resize(1, n);
  Classes.SetAllCellStates(0);
  double *v = Classes.NumericData()->Mat[0].data();
  for (int r = 1; r <= n; ++r) {
    v[r - 1] = Data.RowAttrib(r);
    Classes.SetRowName(r, Data.RowName(r));
    if (Data.IfRowHasCellState(r, 0xC0)) Classes.SetCellState(1, r, csMarkA);
  }
  Classes.ChangedData();
}
