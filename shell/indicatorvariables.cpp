// CreateIndicatorVars: distinct values first, then one resize, the ones and the names, announced
// once.
#include "shell/indicatorvariables.h"

#include "controls/translator.h"
#include "datatable/datatable.h"
#include "foundation/formatting.h"
#include "matrix/matrix.h"

#include <algorithm>
#include <vector>

namespace {

QString ValueName(const TDataTable &t, int Varix, double v) {
  if (Varix == 0) return Translator->Translate(QStringLiteral("class")) + u'-' + strff(v, 1, 0);
  // The range is tested before the cast, since converting a double that does not fit an int is
  // undefined. A value outside it, or one without an identifier, is named by its number.
  const QString id =
      v >= 0 && v <= MaxNominalOrdinal ? t.NominalID(Varix, static_cast<int>(v)) : QString();
  return t.ColName(Varix) + u'.' + (id.isEmpty() ? strff(v, 1, 0) : id);
}

}  // namespace

std::vector<double> IndicatorValues(const TDataTable &Table, int Varix, int Limit,
                                    std::vector<int> *Position) {
  const int m = Table.NrOfRows();
  std::vector<double> values;
  if (Position) Position->assign(size_t(std::max(m, 0)), -1);
  for (int r = 1; r <= m; ++r) {
    if (Varix > 0 && Table.IsEmpty(Varix, r)) continue;  // no value, no level
    // + 0.0 turns a rounded -0 into 0.
    const double v = (Varix > 0 ? Table.Elem(Varix, r) : Table.RowAttrib(r)) + 0.0;
    auto it = std::find(values.begin(), values.end(), v);
    if (it == values.end()) {
      // The stop comes when one more new value turns up after Limit are held, so a result of
      // exactly Limit values means "Limit or more".
      if (int(values.size()) == Limit) break;
      it = values.insert(values.end(), v);
    }
    if (Position) (*Position)[size_t(r - 1)] = static_cast<int>(it - values.begin());
  }
  return values;
}

int CreateIndicatorVars(int Varix, int &FirstCol, int &LastCol, TDataTable &Table,
                        int64_t MaxCells) {
  const int n = Table.NrOfColumns(), m = Table.NrOfRows();
  if (Varix < 0 || Varix > n) return ivBadColumn;
  if (Varix > 0 && !Table.IsCategorial(Varix)) return ivNotCategorial;
  std::vector<int> position;
  // The checks up to the cell limit only read the table, so a refusal leaves it and both column
  // numbers unchanged.
  const std::vector<double> values = IndicatorValues(Table, Varix, MaxIndicatorValues, &position);
  if (int(values.size()) == MaxIndicatorValues) return ivTooManyValues;
  const int c = static_cast<int>(values.size());
  // The cast comes before the multiplication, so the product is formed in 64 bits and cannot wrap
  // as an int.
  if (static_cast<int64_t>(n + c) * m > MaxCells) return ivTooManyCells;
  TTableUpdate once(Table);
  Table.Resize(n + c, m);
  // With 5 columns and the source values 3, 1, 3 the new columns are 6 and 7. If every source cell
  // is empty, LastCol is one below FirstCol.
  FirstCol = n + 1;
  LastCol = n + c;
  // Mat is indexed from 0, column first, so index n is the first new column, while SetCellStates
  // and SetColName count from 1. Only ones are written; the zeros must come from Resize.
  TDouble2DArray &mat = Table.NumericData()->Mat;
  for (int r = 0; r < m; ++r)
    if (position[r] >= 0)
      mat[n + position[r]][r] = 1;
    else if (c > 0)
      Table.SetCellStates(n + 1, r + 1, n + c, r + 1, csEmpty, loOR);
  for (int k = 0; k < c; ++k) Table.SetColName(n + 1 + k, ValueName(Table, Varix, values[k]));
  Table.ChangedData();
  PCAValid = false;
  return ivOK;
}
