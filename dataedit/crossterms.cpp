// Products of columns with the union of their cell states.
#include "dataedit/crossterms.h"

#include "datatable/datatable.h"
#include "matrix/matrix.h"

#include <vector>

// Multiplies chosen columns of a table into new product columns and appends such columns to a
// table. MakeCrossTerms sizes its result by CrossTermCount and then fills one column per term in
// nested loops, so formula and loops must agree for each kind: three columns give 3 squares, 3
// mixed and 10 third-order terms. AppendTerms copies a finished result behind the existing
// columns.
int CrossTermCount(int n, unsigned Kinds) {
  int count = 0;
  if (Kinds & ctSquares) count += n;
  if (Kinds & ctMixed) count += n * (n - 1) / 2;
  if (Kinds & ctThirdOrder) count += n * (n + 1) * (n + 2) / 6;
  return count;
}

int MakeCrossTerms(const TDataTable &Source, const TIntArray &Cols, unsigned Kinds,
                   TDataTable &Terms) {
  const int n = int(Cols.size()), rows = Source.NrOfRows();
  int leftEmpty = 0;
  TTableUpdate once(Terms);
  Terms.Resize(CrossTermCount(n, Kinds), rows);
  // Taken after Resize, because the lambda writes through pointers into these columns.
  TDouble2DArray &mat = Terms.NumericData()->Mat;
  int out = 0;
  const auto term = [&](std::initializer_list<int> factors, const QString &name) {
    ++out;
    Terms.SetColName(out, name);
    double *col = mat[size_t(out - 1)].data();
    for (int r = 1; r <= rows; ++r) {
      double v = 1;
      uint8_t state = 0;
      for (const int f : factors) {
        const int c = Cols[size_t(f)];
        v *= Source.Elem(c, r);
        state |= Source.CellState(c, r);
      }
      // the stored number of a factor without one means nothing
      col[r - 1] = state & csNotNumber ? 0.0 : v;
      // Counts cells, not columns: a gap in one row adds one for each term that uses its column.
      leftEmpty += state & csNotNumber ? 1 : 0;
      Terms.SetCellState(out, r, state);
    }
  };
  const auto name = [&](int i) { return Source.ColName(Cols[size_t(i)]); };
  if (Kinds & ctSquares)
    for (int i = 0; i < n; ++i) term({i, i}, QStringLiteral("sqr(") + name(i) + u')');
  if (Kinds & ctMixed)
    for (int i = 0; i < n; ++i)
      for (int j = i + 1; j < n; ++j) term({i, j}, name(i) + u'*' + name(j));
  if (Kinds & ctThirdOrder)
    for (int i = 0; i < n; ++i)
      for (int j = i; j < n; ++j)
        for (int k = j; k < n; ++k) term({i, j, k}, name(i) + u'*' + name(j) + u'*' + name(k));
  Terms.ChangedData();
  return leftEmpty;
}

void AppendTerms(TDataTable &Table, const TDataTable &Terms) {
  const int n = Table.NrOfColumns(), add = Terms.NrOfColumns();
  if (add == 0) return;
  TTableUpdate once(Table);
  Table.Resize(n + add, Table.NrOfRows());
  Table.CopyFrom(&Terms, 1, 1, add, Terms.NrOfRows(), n + 1, 1);
  for (int k = 1; k <= add; ++k) Table.SetColName(n + k, Terms.ColName(k));
}
