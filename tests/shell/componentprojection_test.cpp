// ProjectOntoLoadings on the components of the stored analysis against scikit-learn's scores, for
// each scaling type, with new data and with a constant column.
#include "shell/componentprojection.h"

#include "matrix/matrix.h"
#include "shell/commdata.h"
#include "statistics/covariance.h"
#include "statistics/pca.h"
#include "tests/common/testpaths.h"

#include <QFile>
#include <QMap>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// projection.txt, written by data/gen_projection.py: matrices by name, [column][row].
QMap<QString, TDouble2DArray> ReadFixture() {
  // Each matrix is a head line with name, rows and columns, followed by one line per row. A head
  // of "M 2 3" takes the next two lines, and i moves on by 3. If the file cannot be opened, the
  // only line is empty, the loop does not run and the map stays empty.
  QFile f((VareloSourceDir() + QStringLiteral("/tests/shell/data/projection.txt")));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = f.readAll().split('\n');
  QMap<QString, TDouble2DArray> m;
  for (qsizetype i = 0; i < lines.size() && !lines[i].isEmpty();) {
    const QList<QByteArray> head = lines[i].split(' ');
    const int rows = head[1].toInt(), cols = head[2].toInt();
    // The file runs row by row but the array is [column][row], so the outer size is cols and the
    // indices are swapped while filling.
    TDouble2DArray a(cols, TDoubleArray(rows));
    for (int r = 0; r < rows; ++r) {
      const QList<QByteArray> v = lines[i + 1 + r].split(' ');
      for (int c = 0; c < cols; ++c) a[c][r] = v[c].toDouble();
    }
    m[QString::fromLatin1(head[0])] = a;
    i += 1 + rows;
  }
  return m;
}

void SetMatrix(TMatrix &m, const TDouble2DArray &a) {
  m.Mat = a;
  // Mat was replaced directly, so the matrix has to take its row and column counts from the new
  // array before anyone asks for them.
  m.SetMatExtentsAfterExternalMatChange();
}

// Score columns with their largest entry positive; columns that are all but zero left out.
TDouble2DArray Normalised(TDouble2DArray s) {
  // The sign of a principal component is arbitrary, so two correct results may differ by a factor
  // of -1. Turning the entry of largest magnitude positive makes them comparable: {-3, 1} becomes
  // {3, -1}. The argument is a copy, so the caller's scores keep their signs.
  TDouble2DArray out;
  for (TDoubleArray &col : s) {
    double top = 0;
    for (const double v : col)
      if (std::fabs(v) > std::fabs(top)) top = v;
    if (std::fabs(top) < 1e-9) continue;
    for (double &v : col) v = top < 0 ? -v : v;
    out.push_back(col);
  }
  return out;
}

void ExpectScores(const TMatrix &got, const TDouble2DArray &want, const char *what) {
  const TDouble2DArray g = Normalised(got.Mat), w = Normalised(want);
  // The sizes are checked first because the loops index both arrays. The component number in a
  // message counts the columns left after Normalised, not those of the matrix.
  ASSERT_EQ(g.size(), w.size()) << what;
  for (size_t k = 0; k < w.size(); ++k) {
    ASSERT_EQ(g[k].size(), w[k].size()) << what;
    for (size_t r = 0; r < w[k].size(); ++r)
      EXPECT_NEAR(g[k][r], w[k][r], 1e-9) << what << " component " << k + 1 << " row " << r + 1;
  }
}

class ComponentProjection : public testing::Test {
 protected:
  void SetUp() override {
    Fx = ReadFixture();
    SetMatrix(X, Fx["X"]);
    SetMatrix(Y, Fx["Y"]);
    SetMatrix(X2, Fx["X2"]);
    // ProjectOntoLoadings takes its variables from these globals. They must name the same columns
    // that the tests pass to CalcPCA: element 1 is column 2, element 4 is column 5.
    PCANumVars = 4;
    PCAVarCols = std::make_unique<TIntVector>();
    PCAVarCols->SetNrOfElem(4);
    for (int e = 1; e <= 4; ++e) PCAVarCols->SetVal(e, e + 1);
  }
  // The globals outlive the fixture, so a later test would otherwise find this selection of
  // variables.
  void TearDown() override {
    PCANumVars = 0;
    PCAVarCols.reset();
  }
  QMap<QString, TDouble2DArray> Fx;
  TMatrix X, Y, X2, Scores;
};

TEST_F(ComponentProjection, CovarianceComponentsAsScikitLearn) {
  ASSERT_TRUE(CalcPCA(&X, 2, 5, 1, X.NrOfRows(), covCovariance, false));
  ProjectOntoLoadings(X, Scores, psNone);
  ExpectScores(Scores, Fx["S0"], "uncentred");
  ProjectOntoLoadings(X, Scores, psMeanCenter);
  ExpectScores(Scores, Fx["S1"], "centred");
  // The loadings still come from X, but Y is centred with its own column means, and the number of
  // score rows follows Y.
  ProjectOntoLoadings(Y, Scores, psMeanCenter);
  EXPECT_EQ(Scores.NrOfRows(), 12);
  ExpectScores(Scores, Fx["S1Y"], "new data centred on itself");
}

TEST_F(ComponentProjection, ConstantColumnDropsOutOfTheStandardisedScores) {
  ASSERT_TRUE(CalcPCA(&X2, 2, 5, 1, X2.NrOfRows(), covCorrelation, false));
  ProjectOntoLoadings(X2, Scores, psStandardize);
  // The score matrix keeps one column per stored variable even with a constant one among them;
  // ExpectScores then leaves out what is all but zero on both sides.
  EXPECT_EQ(Scores.NrOfColumns(), 4);
  ExpectScores(Scores, Fx["S2"], "standardised");
}

TEST_F(ComponentProjection, NoStoredVariablesGiveNoColumns) {
  // PCAVarCols still holds four columns, so this shows that the count alone decides. The empty
  // result is still reported once through OnChange.
  PCANumVars = 0;
  int changes = 0;
  Scores.OnChange = [&](QObject *) { ++changes; };
  ProjectOntoLoadings(X, Scores, psMeanCenter);
  EXPECT_EQ(Scores.NrOfColumns(), 0);
  EXPECT_EQ(changes, 1);
}

}  // namespace
