// Data sets and reference numbers for the regression tests.
#include "regressionfixture.h"

#include "charts/deridicore.h"
#include "foundation/scanning.h"
#include "matrix/fileparts.h"
#include "matrix/matrix.h"
#include "regression/pcacalc.h"
#include "shell/componentprojection.h"
#include "tests/common/testpaths.h"

#include <QFile>

// Supplies the regression tests with tables, reference numbers and inputs, and reads curves back
// out of drawn charts. ReadReference parses a text file into named number lists, which LoadLongley
// passes on to FillTable as columns; PCRInputOf turns a finished PCA run into the input of a
// regression on its components. ExpectROCCurveThroughThePoints rebuilds the expected curve from
// the marks and compares it with what PolylineOf finds. Table rows and columns count from 1 and
// vectors from 0, so the loops between them shift by one.
bool LoadWineWithCultivarOne(TDataTable &Table) {
  bool cut = false;
  if (Table.ImportASC((VareloSourceDir() + QStringLiteral("/resources/samples/wine.asc")), 1'000'000, cut) != ascOK)
    return false;
  // The column has to exist before its name and cells are set.
  Table.SetNrOfColumns(15);
  Table.SetColName(15, QStringLiteral("Cultivar1"));
  for (int r = 1; r <= Table.NrOfRows(); ++r) {
    Table.SetElem(15, r, Table.Elem(14, r) == 1 ? 1.0 : 0.0);
    Table.SetCellState(15, r, 0);
  }
  return true;
}

QMap<QString, std::vector<double>> ReadReference(const char *File) {
  QMap<QString, std::vector<double>> values;
  QFile f((VareloTestData() + QStringLiteral("/")) + QLatin1String(File));
  if (!f.open(QIODevice::ReadOnly)) return values;
  for (const QByteArray &line : f.readAll().split('\n')) {
    const QStringList parts = QString::fromLatin1(line).split(u' ', Qt::SkipEmptyParts);
    // Skips blank lines and names without numbers.
    if (parts.size() < 2) continue;
    // A name that comes again adds to its list, so "a 1 2" and "a 3" together give 1, 2, 3.
    std::vector<double> &v = values[parts[0]];
    for (qsizetype i = 1; i < parts.size(); ++i) v.push_back(ParseFloat(parts[i]));
  }
  return values;
}

TPCRInput PCRInputOf(const TDataTable &Table, const TPCARun &Run, int Target, TMatrix &Scores) {
  // Fills Scores first; the input below keeps only its address.
  ProjectOntoLoadings(*Table.NumericData(), Scores, Run.Scaling, Run.Eigen, Run.Columns);
  TPCRInput in;
  in.Scores = &Scores;
  for (int r = 1; r <= Table.NrOfRows(); ++r) in.Y.push_back(Table.Elem(Target, r));
  const int d = Run.Eigen.Dim;
  in.Eigenvalues = Run.Eigen.Values;
  in.Loadings.assign(size_t(d), TDoubleArray(size_t(d)));
  // The eigenvectors lie in one flat array and are transposed here: with d = 3, Loadings[1][2] is
  // Vectors[2 * 3 + 1], element 7.
  for (int i = 0; i < d; ++i)
    for (int j = 0; j < d; ++j)
      in.Loadings[size_t(i)][size_t(j)] = Run.Eigen.Vectors[size_t(j * d + i)];
  return in;
}

void FillTable(TDataTable &Table, const std::vector<std::vector<double>> &Columns) {
  // The first column sets the number of rows, so the others must be at least as long.
  const int rows = Columns.empty() ? 0 : int(Columns[0].size());
  Table.Resize(int(Columns.size()), rows);
  for (int c = 1; c <= int(Columns.size()); ++c) {
    Table.SetMScaleType(c, stInterval);
    Table.SetColName(c, QStringLiteral("v%1").arg(c));
    for (int r = 1; r <= rows; ++r) {
      Table.SetElem(c, r, Columns[size_t(c - 1)][size_t(r - 1)]);
      Table.SetCellState(c, r, 0);
    }
  }
  for (int r = 1; r <= rows; ++r) Table.SetRowName(r, QStringLiteral("r%1").arg(r));
}

std::vector<QPointF> PolylineOf(const TDEridiCore &Chart, TColor Color) {
  std::vector<QPointF> points;
  for (int i = 0; i < Chart.NumItems(); ++i) {
    const TrcChartItem item = Chart.GetChartItem(i);
    if (item.Color != Color) continue;
    // Each MoveTo starts the list afresh, so of several polylines in this colour the last is
    // returned.
    if (item.ItemKind == tkMoveTo) points.assign(1, QPointF(item.x, item.y));
    if (item.ItemKind == tkLineto && !points.empty()) points.emplace_back(item.x, item.y);
  }
  return points;
}

void ExpectROCCurveThroughThePoints(const TDEridiCore &Chart, bool ToCorner) {
  std::vector<QPointF> marks;
  TColor color = 0;
  for (int i = 0; i < Chart.NumItems(); ++i) {
    const TrcChartItem item = Chart.GetChartItem(i);
    if (item.ItemKind != tkMarkAt || item.ItemClass != 0) continue;
    if (marks.empty()) color = item.Color;
    marks.emplace_back(item.x, item.y);
  }
  // A failed ASSERT leaves this helper only, not the test that called it.
  ASSERT_GE(marks.size(), 2u);
  marks.pop_back();
  std::vector<QPointF> expected{{0, 0}};
  expected.insert(expected.end(), marks.begin(), marks.end());
  if (ToCorner) expected.emplace_back(1, 1);
  EXPECT_EQ(PolylineOf(Chart, color), expected);
}

bool LoadLongley(TDataTable &Table, QMap<QString, std::vector<double>> &Ref) {
  // The same path from the data folder of any test program.
  Ref = ReadReference("../../regression/data/longley.txt");
  // Stops before the lookups below, since operator[] of a QMap adds an empty list for a missing
  // name.
  if (Ref.isEmpty()) return false;
  FillTable(Table, {Ref["col.GNPDEFL"], Ref["col.GNP"], Ref["col.UNEMP"], Ref["col.ARMED"],
                    Ref["col.POP"], Ref["col.YEAR"], Ref["col.TOTEMP"]});
  return true;
}
