// The PLS calculation on copies of the data: against R's pls package (SIMPLS) on the wine data,
// the input checks, the factor limit and the texts made from a model.
#include "regression/plscalc.h"

#include "datatable/datatable.h"
#include "matrix/matrix.h"
#include "matrix/vector.h"
#include "regressionfixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>

namespace {

// Ten predictors; columns 4, 5 and 13 are left out because the tests use them as responses.
const std::vector<int> PLSPredictors = {1, 2, 3, 6, 7, 8, 9, 10, 11, 12};

// The tolerance is relative for values above 1 and absolute below: with 1e-8 an expected 200
// allows 2e-6, an expected 0.01 allows 1e-8. A difference in length ends only this helper, and the
// calling test goes on.
void ExpectNear(const std::vector<double> &Expected, const std::vector<double> &Actual,
                double RelTol, const char *What) {
  ASSERT_EQ(Expected.size(), Actual.size()) << What;
  for (size_t i = 0; i < Expected.size(); ++i)
    EXPECT_NEAR(Actual[i], Expected[i], RelTol * std::max(1.0, std::fabs(Expected[i])))
        << What << " [" << i << "]";
}

// Copies the rows FirstRow to LastRow of one column, both included and counted from 1.
std::vector<double> Column(const TMatrix &M, int Col, int FirstRow, int LastRow) {
  std::vector<double> v;
  for (int r = FirstRow; r <= LastRow; ++r) v.push_back(M.Elem(Col, r));
  return v;
}

// Tag is the prefix of the reference keys. The order of Responses must be that of the reference,
// because the values are compared response by response.
struct TRCase {
  const char *Tag;
  std::vector<int> Responses;
  TPLSSclMode Scaling;
};

}  // namespace

// Each case fits three factors and flattens the model into the order of the reference: first all
// values of one response, then those of the next. Three responses thus give 3 intercepts and 30
// coefficients.
TEST(PLSCalc, MatchesRSimplsOnWine) {
  TDataTable wine;
  ASSERT_TRUE(LoadWineWithCultivarOne(wine));
  const auto ref = ReadReference("wine_pls.txt");
  ASSERT_FALSE(ref.isEmpty());
  const TRCase cases[] = {{"one_cen", {13}, scmCenter},
                          {"one_std", {13}, scmStandardize},
                          {"three_cen", {13, 5, 4}, scmCenter},
                          {"three_std", {13, 5, 4}, scmStandardize}};
  for (const TRCase &c : cases) {
    SCOPED_TRACE(c.Tag);
    const QString tag = QLatin1String(c.Tag);
    const TPLSSetup setup = TakePLSSetup(wine, PLSPredictors, c.Responses, 3, c.Scaling, false);
    const TPLSResult r = CalcPLS(setup);
    const TMatrix &coeff = *r.Model->RegCoeff();
    const int p = int(PLSPredictors.size()), q = int(c.Responses.size());
    std::vector<double> intercepts, coeffs, fitted, varx, vary;
    for (int j = 1; j <= q; ++j) {
      // Each response has its own column in the coefficient matrix, with the p coefficients first
      // and the intercept in row p + 1, here row 11.
      intercepts.push_back(coeff.Elem(j, p + 1));
      for (double v : Column(coeff, j, 1, p)) coeffs.push_back(v);
      for (double v : r.YHat[size_t(j - 1)]) fitted.push_back(v);
    }
    // Explained variance is kept separately for each factor, not accumulated.
    for (int f = 1; f <= 3; ++f) {
      varx.push_back(r.Model->VarX()->Elem(f));
      vary.push_back(r.Model->VarY()->Elem(f));
    }
    ExpectNear(ref[tag + "_intercepts"], intercepts, 1e-8, "intercepts");
    ExpectNear(ref[tag + "_coeffs"], coeffs, 1e-8, "coefficients");
    ExpectNear(ref[tag + "_fitted"], fitted, 1e-8, "fitted");
    ExpectNear(ref[tag + "_varx"], varx, 1e-8, "explained X variance");
    ExpectNear(ref[tag + "_vary"], vary, 1e-8, "explained Y variance");
  }
}

TEST(PLSCalc, LeaveOneOutRmsepMatchesR) {
  TDataTable wine;
  ASSERT_TRUE(LoadWineWithCultivarOne(wine));
  const auto ref = ReadReference("wine_pls.txt");
  for (const auto &[tag, responses] :
       {std::pair{"one", std::vector<int>{13}}, {"three", std::vector<int>{13, 5, 4}}}) {
    SCOPED_TRACE(tag);
    // Five factor counts for each response, one response after the other: the second response with
    // three factors goes to index 1 · 5 + 2 = 7.
    std::vector<double> rmsep(responses.size() * 5);
    for (int f = 1; f <= 5; ++f) {
      // A cross-validated model yields one RMSEP per response for its own number of factors, so a
      // new model is set up for every f.
      TPLSSetup setup = TakePLSSetup(wine, PLSPredictors, responses, f, scmCenter, false);
      auto model = NewPLSModel(setup);
      // Segments of one row make this leave-one-out. The result must be positive before the RMSEP
      // values are read.
      ASSERT_GT(model->CrossValidateModel(1), 0);
      for (size_t j = 0; j < responses.size(); ++j)
        rmsep[j * 5 + size_t(f - 1)] = model->CvdRmsEP()->Elem(int(j + 1));
    }
    ExpectNear(ref[QLatin1String(tag) + "_loo_rmsep"], rmsep, 1e-8, "LOO RMSEP");
  }
}

TEST(PLSCalc, InputChecksNameTheLastBadCell) {
  TDataTable t;
  FillTable(t, {{1, 2, 3, 4}, {2, 1, 4, 3}, {0, 1, 0, 1}, {1, 2, 1, 2}, {1, 1, 1, 1}});
  struct TCase {
    // Spoil changes the table before the check. Param is the one expected parameter; empty cells
    // and no-number cells are named as "column,row".
    const char *Name;
    std::function<void(TDataTable &)> Spoil;
    std::vector<int> Responses;
    bool Discriminant;
    QString Key, Param;
  } cases[] = {
      {"passes", [](TDataTable &) {}, {3}, true, {}, {}},
      {"one row", [](TDataTable &d) { d.SetNrOfRows(1); }, {3}, false, "MSG_PLS_TOOFEWROWS", "1"},
      {"empty cells, the last reported",
       [](TDataTable &d) {
         d.SetIsEmpty(1, 2, true);
         d.SetIsEmpty(3, 4, true);
       },
       {3},
       false,
       "MSG_PLS_EMPTYCELLS",
       "3,4"},
      {"values 1 and 2", [](TDataTable &) {}, {4}, true, "MSG_PLSDA_NOTDICHOTOMOUS", "v4"},
      {"only the value 1", [](TDataTable &) {}, {5}, true, "MSG_PLSDA_NOTDICHOTOMOUS", "v5"},
      {"1 and 2 pass in regression", [](TDataTable &) {}, {4}, false, {}, {}},
      {"no-number cells in other rows",
       [](TDataTable &d) {
         // Column 1 loses row 1 and column 2 loses rows 2 and 3, so the predictors no longer cover
         // the same rows. The last such cell, column 2 and row 3, is reported.
         d.SetCellState(1, 1, 0x01);
         d.SetCellState(2, 2, 0x01);
         d.SetCellState(2, 3, 0x01);
       },
       {3},
       false,
       "MSG_PLS_NONEQUALROWS",
       "2,3"},
      {"no-number cells in the same rows",
       [](TDataTable &d) {
         // Row 2 drops out of both predictors. The response in column 3 still has a number there,
         // and the input passes nevertheless.
         d.SetCellState(1, 2, 0x01);
         d.SetCellState(2, 2, 0x01);
       },
       {3},
       false,
       {},
       {}},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Name);
    TDataTable d;
    // A fresh table for each case, so that the changes of one do not reach the next.
    FillTable(d, {{1, 2, 3, 4}, {2, 1, 4, 3}, {0, 1, 0, 1}, {1, 2, 1, 2}, {1, 1, 1, 1}});
    c.Spoil(d);
    const TPLSCheck check = CheckPLSInput(d, {1, 2}, c.Responses, c.Discriminant);
    EXPECT_EQ(check.ErrorKey, c.Key);
    if (!c.Param.isEmpty()) {
      ASSERT_EQ(check.ErrorParams.size(), 1);
      EXPECT_EQ(check.ErrorParams[0], c.Param);
    }
  }
}

// Column 2 is both predictor and response in the second check. It is listed by its name, but
// Passed stays true, so a caller has to look at the list to notice it.
TEST(PLSCalc, AResponseAmongThePredictorsIsAWarningOnly) {
  TDataTable t;
  FillTable(t, {{1, 2, 3, 4}, {2, 1, 4, 3}, {1, 3, 2, 5}});
  const TPLSCheck alone = CheckPLSInput(t, {1, 2}, {3}, false);
  EXPECT_TRUE(alone.ResponsesAmongPredictors.isEmpty());
  const TPLSCheck among = CheckPLSInput(t, {1, 2}, {2, 3}, false);
  EXPECT_TRUE(among.Passed());
  EXPECT_EQ(among.ResponsesAmongPredictors, QStringList{"v2"});
}

// The limit is the smaller of the number of predictors and the number of rows. Five predictors on
// three rows allow three factors, so the 20 asked for become 3 in the setup.
TEST(PLSCalc, FactorsAreCutToTheLimit) {
  TDataTable t;
  FillTable(t, {{1, 2, 4}, {3, 1, 2}, {5, 5, 1}, {2, 7, 1}, {0, 1, 3}, {1, 2, 2}});
  EXPECT_EQ(PLSFactorLimit(5, 3), 3);
  EXPECT_EQ(PLSFactorLimit(2, 30), 2);
  const TPLSSetup s = TakePLSSetup(t, {1, 2, 3, 4, 5}, {6}, 20, scmCenter, false);
  EXPECT_EQ(s.Factors, 3);
  EXPECT_EQ(s.Rows(), 3);
}

TEST(PLSCalc, ResidualCaption) {
  // The divisor is n - factors - 1: it is 0 for 4 rows and 3 factors and -1 for 3 rows, so no s
  // can be given.
  EXPECT_EQ(ResidualSCaption(2.0, 4, 3), QStringLiteral("s=undef."));
  EXPECT_EQ(ResidualSCaption(2.0, 3, 3), QStringLiteral("s=undef."));
  // The square root of 12 / (5 - 1 - 1) is 2. A very small result, as in the next line, switches
  // to exponent notation instead of showing zeros.
  EXPECT_EQ(ResidualSCaption(12.0, 5, 1), QStringLiteral("s=2.000"));
  EXPECT_EQ(ResidualSCaption(1.2e-9, 5, 1), QStringLiteral("s=2.000E-05"));
}

// Nothing is calculated here: the summary needs only the explained variances, so they are set by
// hand.
TEST(PLSCalc, FactorSummaryStarsCumulativeVarianceAboveOne) {
  TPLSModel m;
  m.VarX()->Resize(3);
  m.VarY()->Resize(3);
  const double vx[] = {0.6, 0.3, 0.2}, vy[] = {0.5, 0.25, 0.125};
  for (int f = 1; f <= 3; ++f) {
    m.VarX()->SetElem(f, vx[f - 1]);
    m.VarY()->SetElem(f, vy[f - 1]);
  }
  const auto rows = FactorSummary(m, 3);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1].PctX, QStringLiteral("30.00"));
  EXPECT_EQ(rows[1].CumX, QStringLiteral("90.00"));
  // The X shares add up to 0.6 + 0.3 + 0.2 = 1.1, more than the whole, so the third factor shows
  // stars for its own share too and ShowX is false. Y reaches only 0.875 and is shown normally.
  EXPECT_EQ(rows[2].PctX, QStringLiteral("*****"));
  EXPECT_EQ(rows[2].CumX, QStringLiteral("*****"));
  EXPECT_FALSE(rows[2].ShowX);
  EXPECT_EQ(rows[2].PctY, QStringLiteral("12.50"));
  EXPECT_EQ(rows[2].CumY, QStringLiteral("87.50"));
  EXPECT_TRUE(rows[2].ShowY);
}

TEST(PLSCalc, ProtocolLayout) {
  TDataTable t;
  std::vector<std::vector<double>> cols;
  // Sines with shifted phases and a small product term give columns that differ from each other
  // without random numbers. Eleven predictors are one more than fit on a line of coefficients.
  for (int c = 0; c < 12; ++c) {
    std::vector<double> v;
    for (int r = 0; r < 14; ++r) v.push_back(std::sin(1.3 * r + 0.7 * c) + 0.01 * r * c);
    cols.push_back(v);
  }
  FillTable(t, cols);
  const TPLSSetup s =
      TakePLSSetup(t, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {12}, 2, scmCenter, false);
  const TPLSResult r = CalcPLS(s);
  const QStringList lines =
      PLSProtocol(*r.Model, QStringLiteral("PLS of "), QStringLiteral("x.asc"))
          .split(QStringLiteral("\r\n"));
  EXPECT_EQ(lines[0], QString(60, u'='));
  EXPECT_EQ(lines[1], QStringLiteral("PLS of x.asc"));
  EXPECT_EQ(lines[2], QString(60, u'='));
  EXPECT_EQ(lines[3], QString());
  EXPECT_EQ(lines[4], QStringLiteral("Regression Coefficients - Variable 1: \"v12\""));
  EXPECT_TRUE(lines[5].startsWith(QStringLiteral("Intercept: ")));
  // The label "Intercept: " takes 11 characters and the number 10.
  EXPECT_EQ(lines[5].size(), 21);
  // Eleven coefficients: ten on the first line, one on the second, then an empty line.
  EXPECT_EQ(lines[6].size(), 130);
  // A coefficient takes 13 characters, so ten fill the 130 of the line before.
  EXPECT_EQ(lines[7].size(), 13);
  EXPECT_EQ(lines[8], QString());
  const QStringList titles = {"Loadings of X-Block - Factor 1", "Loadings of X-Block - Factor 2",
                              "Scores of X-Block - Factor 1",   "Scores of X-Block - Factor 2",
                              "Loadings of Y-Block - Factor 1", "Loadings of Y-Block - Factor 2",
                              "Scores of Y-Block - Factor 1",   "Scores of Y-Block - Factor 2"};
  int at = 0;
  for (const QString &title : titles) {
    // The titles must follow each other in this order. A missing one gives -1 and fails as well.
    const int found = int(lines.indexOf(title));
    EXPECT_GT(found, at) << title.toStdString();
    at = found;
  }
}

// The window's calculation hands its columns to the model: the same model, estimates and
// protocol as the calculation on a copy, and the setup still counts its rows.
TEST(PLSCalc, WindowCalculationMatchesTheOneOnACopy) {
  TDataTable wine;
  ASSERT_TRUE(LoadWineWithCultivarOne(wine));
  for (const TPLSSclMode scaling : {scmCenter, scmStandardize}) {
    TPLSSetup setup = TakePLSSetup(wine, PLSPredictors, {13, 5}, 4, scaling, false);
    // The copying calculation has to run first: it leaves the columns in setup, whereas the next
    // one moves them out and leaves X empty.
    const TPLSResult copied = CalcPLS(setup);
    const QString header = QStringLiteral("PLS of ");
    QString protocol;
    const TPLSResult handed = CalcPLSWithProtocol(setup, header, QStringLiteral("w.asc"), protocol);
    EXPECT_TRUE(setup.X.empty());
    EXPECT_EQ(setup.Rows(), wine.NrOfRows());
    // Compared exactly, without a tolerance: both ways must do the same arithmetic on the same
    // numbers.
    EXPECT_EQ(handed.Model->XMat()->Mat, copied.Model->XMat()->Mat);
    EXPECT_EQ(handed.Model->RegCoeff()->Mat, copied.Model->RegCoeff()->Mat);
    EXPECT_EQ(handed.YHat, copied.YHat);
    EXPECT_EQ(protocol, PLSProtocol(*copied.Model, header, QStringLiteral("w.asc")));
  }
}

// The filter index decides the format, 1 for .asc and 2 for .csv, and replaces whatever extension
// the name had. An empty result from ExportPLSResults means success.
TEST(PLSCalc, ExportTakesTheFiltersExtension) {
  EXPECT_EQ(PLSExportFileName(QStringLiteral("/d/res.asc"), 2), QStringLiteral("/d/res.csv"));
  EXPECT_EQ(PLSExportFileName(QStringLiteral("/d/res.csv"), 1), QStringLiteral("/d/res.asc"));
  QTemporaryDir dir;
  TPLSExport e;
  e.RespNames = {QStringLiteral("Y1")};
  e.RowNames = {QStringLiteral("a"), QStringLiteral("b")};
  e.Y = {{1, 0}};
  e.YHat = {{0.75, 0.25}};
  ASSERT_TRUE(ExportPLSResults(e, dir.filePath("res.asc"), 2, csvSemicolon).isEmpty());
  // The name passed in ended in .asc, but filter 2 writes res.csv and must leave no file under the
  // given name.
  EXPECT_FALSE(QFile::exists(dir.filePath("res.asc")));
  QFile csv(dir.filePath("res.csv"));
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  const QString text = QString::fromLatin1(csv.readAll());
  EXPECT_TRUE(text.contains(QStringLiteral("Est(Y1)")));
  EXPECT_TRUE(text.contains(QStringLiteral("0.750000000000")));
  ASSERT_TRUE(ExportPLSResults(e, dir.filePath("res.csv"), 1, csvSemicolon).isEmpty());
  TDataTable back;
  // Reading the file back proves the layout: each response is followed by its estimate, so column
  // 2 is Est(Y1), and its first row holds 0.75. ImportASC returns 0 on success.
  ASSERT_EQ(back.ImportASC(dir.filePath("res.asc")), 0);
  EXPECT_EQ(back.NrOfColumns(), 2);
  EXPECT_EQ(back.ColName(2), QStringLiteral("Est(Y1)"));
  EXPECT_EQ(back.RowName(2), QStringLiteral("b"));
  EXPECT_DOUBLE_EQ(back.Elem(2, 1), 0.75);
}
