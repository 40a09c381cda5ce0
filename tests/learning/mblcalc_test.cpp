// The memory-based learner window's calculations against scikit-learn and numpy
// (data/gen_mbl.py), against the learner's own ApplyModel on data full of ties, and the texts,
// k-trace, contingency table and model store and load.
#include "learning/mblcalc.h"

#include "datatable/datatable.h"
#include "foundation/calcprogress.h"
#include "statistics/curvefit.h"
#include "tests/regression/regressionfixture.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// The reference file is read once, on the first call, and every test shares the map. A tag it
// lacks yields an empty vector through value(), which the estimate and contingency tests catch by
// comparing sizes before elements.
const QMap<QString, std::vector<double>> &MblRef() {
  static const QMap<QString, std::vector<double>> ref = ReadReference("mbl_ref.txt");
  return ref;
}

// Takes the place of the translator and keeps key and parameters visible, so a test can check
// which message was chosen and with which numbers: the key K with the parameters 2 and 40 becomes
// "K <1>=2 <2>=40".
QString Tr(const QString &Key, const QStringList &Params) {
  QString s = Key;
  for (int i = 0; i < Params.size(); ++i) s += QStringLiteral(" <%1>=").arg(i + 1) + Params[i];
  return s;
}

// Column numbers count from 1. Neither target is among the predictors, so no model sees the value
// it has to estimate.
constexpr int kProline = 13, kCultivar = 14;
const std::vector<int> kPredictors = {1, 2, 7, 10};

// The data come first because the variable types refer to their columns. All columns are then set
// to ignored, so that just the listed ones take part.
void SetUpLearner(TMemBasedLearner &L, const TDataTable &Data, const std::vector<int> &Preds,
                  const std::vector<int> &Targets) {
  L.ModelData->Clone(&Data);
  L.SetAllVars(mblVarIgnore);
  for (int c : Preds) L.SetVarType(c, mblVarIndep);
  for (int c : Targets) L.SetVarType(c, mblVarTarget);
}

// Tag is the ending of the keys in the reference file and has to agree with the three switches,
// which set up the learner for the same case. With LeaveOneOut false an object may count among its
// own neighbours.
struct TMblRefCase {
  const char *Tag;
  bool Standardized, Manhattan, LeaveOneOut;
};

class MBLReference : public testing::TestWithParam<TMblRefCase> {};

TEST_P(MBLReference, EstimatesMatchSklearnAndNumpy) {
  const TMblRefCase &c = GetParam();
  TDataTable wine;
  ASSERT_TRUE(LoadWineWithCultivarOne(wine));
  const QString tag = QLatin1String(c.Tag);
  // Objects listed under this key are left out of the comparison. The list counts from 1, hence
  // the o + 1 at the lookup below.
  std::set<int> ambiguous;
  for (double o : MblRef().value(QStringLiteral("ambiguous_") + tag)) ambiguous.insert(int(o));
  struct TModel {
    const char *Prefix;
    TMBLLocalModel Model;
    int k, Target;
  };
  // The voting model estimates the class column, the other three the continuous one. Regression
  // gets 12 neighbours instead of 5, well above its four predictors; MBLWarning objects when the
  // two numbers are equal.
  for (const TModel &m :
       {TModel{"avg_", mblLMAverage, 5, kProline}, TModel{"wgt_", mblLMWgtGauss, 5, kProline},
        TModel{"vote_", mblLMMajority, 5, kCultivar}, TModel{"reg_", mblLMRegress, 12, kProline}}) {
    TMemBasedLearner L;
    SetUpLearner(L, wine, kPredictors, {m.Target});
    L.SetScalingMode(c.Standardized ? mblStandardized : mblUnscaled);
    L.SetDistMode(c.Manhattan ? mblDistManhattan : mblDistEuclid);
    L.SetLocalModel(m.Model);
    L.SetNumNearestNb(m.k);
    const TMBLEstimates e = CalcMBLEstimates(L, m.Target, c.LeaveOneOut, false, {});
    // The key joins model and case, for example "avg_" and "raw_euc_loo".
    const std::vector<double> want = MblRef().value(QLatin1String(m.Prefix) + tag);
    ASSERT_EQ(want.size(), e.Estimate.size()) << m.Prefix << c.Tag;
    for (size_t o = 0; o < want.size(); ++o)
      if (!ambiguous.count(int(o) + 1)) {
        // The tolerance is relative for large values and absolute for small ones: an expected 1000
        // may be off by 1e-6, an expected 0.2 by 1e-9.
        EXPECT_NEAR(e.Estimate[o], want[o], 1e-9 * std::max(1.0, std::fabs(want[o])))
            << m.Prefix << c.Tag << " object " << o + 1;
      }
  }
}

// The eight cases are all combinations of scaling, distance and leave-one-out. The flags stand in
// the order of the tag's parts, so "std_man_res" is true, true, false; a mismatch would compare
// against the values of another case.
INSTANTIATE_TEST_SUITE_P(Wine, MBLReference,
                         testing::Values(TMblRefCase{"raw_euc_loo", false, false, true},
                                         TMblRefCase{"raw_euc_res", false, false, false},
                                         TMblRefCase{"raw_man_loo", false, true, true},
                                         TMblRefCase{"raw_man_res", false, true, false},
                                         TMblRefCase{"std_euc_loo", true, false, true},
                                         TMblRefCase{"std_euc_res", true, false, false},
                                         TMblRefCase{"std_man_loo", true, true, true},
                                         TMblRefCase{"std_man_res", true, true, false}));

// Points on a small integer grid: many equal distances, duplicates included.
void FillTies(TDataTable &T) {
  // The predictors repeat every 12 rows, so the 40 rows fall on 12 points, each used three or four
  // times. Rows 1 and 13 share the point (0, 0) but differ in y, so taking another one of two tied
  // neighbours shows in the estimate.
  std::vector<double> x1, x2, y, cls;
  for (int i = 0; i < 40; ++i) {
    x1.push_back(i % 4);
    x2.push_back((i / 4) % 3);
    y.push_back(std::sin(i * 0.7) * 10 + i % 5);
    cls.push_back(1 + (i * 7) % 3);
  }
  FillTable(T, {x1, x2, y, cls});
}

// ApplyModel, called object by object, is the yardstick for the calculation over the whole table.
// Codes, estimates and neighbour lines are compared for exact equality, which holds under ties
// just if both pick the same neighbours in the same order.
TEST(MBLQuery, EqualsApplyModelForEveryKWithTies) {
  TDataTable data;
  FillTies(data);
  for (int model = mblLMAverage; model <= mblLMRegress; ++model)
    for (int dist = mblDistEuclid; dist <= mblDistMahalanobis; ++dist)
      for (bool loo : {true, false}) {
        TMemBasedLearner L;
        SetUpLearner(L, data, {1, 2}, {3, 4});
        L.SetLocalModel(TMBLLocalModel(model));
        L.SetDistMode(TMBLDistMode(dist));
        L.SetScalingMode(mblStandardized);
        // With leave-one-out an object has 39 others, and 40 is the size of the whole table, so
        // the last two values compare the error codes at the limit as well as the estimates.
        for (int k : {1, 2, 3, 5, 8, 13, 39, 40}) {
          L.SetNumNearestNb(k);
          // The fourth argument asks for the neighbour lines, which are compared below. The last
          // one is 3 here and 1 in the repeat further down, and must not change the result.
          const TMBLEstimates e = CalcMBLEstimates(L, 3, loo, true, {}, 3);
          QString lines;
          // ApplyModel reports its neighbours through this callback only. Tag is the object number
          // given as its third argument, so the collected text lists the objects in the order of
          // the loop.
          L.OnModelApplied = [&](QObject *, int Tag, const TIntArray &Nix, const TDoubleArray &D,
                                 int err) {
            lines +=
                MBLNeighbourLine(Tag, L.ModelData->RowName(Tag), L.ModelData->MaxRowNameLength(),
                                 L.NumNearestNb(), Nix, D, err);
          };
          for (int o = 1; o <= 40; ++o) {
            // One slot for each of the four columns, counted from 0, with the predictors in the
            // first two. ApplyModel returns just a code; the array as it stands after the call is
            // what gets compared with Yhat.
            TDoubleArray sensor(4, 0.0);
            sensor[0] = data.Elem(1, o);
            sensor[1] = data.Elem(2, o);
            // The second argument names the object to leave out of the search, and 0 leaves out
            // none.
            const int code = L.ApplyModel(sensor, loo ? o : 0, o);
            EXPECT_EQ(e.ErrNum[o - 1], code) << model << dist << loo << k << " " << o;
            EXPECT_EQ(e.Yhat[o - 1], sensor) << model << dist << loo << k << " " << o;
          }
          // The callback refers to the local text, so it is removed before that text goes out of
          // scope and before the learner is used again.
          L.OnModelApplied = {};
          EXPECT_EQ(e.NeighbourLines, lines) << model << dist << loo << k;
          const TMBLEstimates one = CalcMBLEstimates(L, 3, loo, true, {}, 1);
          EXPECT_EQ(one.Yhat, e.Yhat);
          EXPECT_EQ(one.NeighbourLines, e.NeighbourLines);
        }
      }
}

// The trace has to give for each k what a separate calculation with that k gives, so any work it
// shares between values of k must not show in the statistics.
TEST(MBLKTrace, EqualsOneCalculationPerK) {
  TDataTable data;
  FillTies(data);
  for (int model : {mblLMAverage, mblLMWgtGauss, mblLMRegress}) {
    TMemBasedLearner L;
    SetUpLearner(L, data, {1, 2}, {3});
    L.SetLocalModel(TMBLLocalModel(model));
    const int first = MBLKTraceStart(L.LocalModel(), 2);
    const std::vector<TMBLKTracePoint> trace = MBLKTrace(L, 3, true, first, 100);
    // The trace runs to the k asked for, although the table has just 40 objects: one point for
    // each k from first to 100, none dropped at the upper end.
    ASSERT_EQ(int(trace.size()), 100 - first + 1);
    for (const TMBLKTracePoint &p : trace) {
      L.SetNumNearestNb(p.k);
      const TMBLEstimates e = CalcMBLEstimates(L, 3, true, false, {});
      TCurveFit stats;
      // All 40 objects enter the statistics for every k, including values of k that the table
      // cannot serve, since the trace has points there too.
      for (int o = 0; o < 40; ++o) stats.EnterStatValue(e.Actual[o], e.Estimate[o]);
      EXPECT_DOUBLE_EQ(p.RMS, stats.RMSDiff()) << model << " k " << p.k;
      EXPECT_DOUBLE_EQ(p.R2, stats.CorrCoeff() * stats.CorrCoeff()) << model << " k " << p.k;
    }
  }
  EXPECT_EQ(MBLKTraceStart(mblLMRegress, 4), 3);
  EXPECT_EQ(MBLKTraceStart(mblLMAverage, 4), 1);
}

// Twenty values of k make each one worth 5 percent, so the callback sets the abort flag at 15
// percent, after the third. The points finished by then are kept.
TEST(MBLKTrace, AbortEndsBetweenTwoK) {
  TDataTable data;
  FillTies(data);
  TMemBasedLearner L;
  SetUpLearner(L, data, {1, 2}, {3});
  const std::vector<TMBLKTracePoint> trace =
      MBLKTrace(L, 3, true, 1, 20, [](int Percent) { CalcAbort = Percent >= 15; });
  // CalcAbort is global and would stop the calculations of later tests if it stayed set.
  CalcAbort = false;
  EXPECT_EQ(trace.size(), 3u);
}

// The table counts, for the class of an object, the classes of its neighbours; its fourth row and
// column hold the sums.
TEST(MBLContingency, MatchesNumpyAndSklearn) {
  TDataTable wine;
  ASSERT_TRUE(LoadWineWithCultivarOne(wine));
  for (bool standardized : {false, true}) {
    const QString tag =
        standardized ? QStringLiteral("std_euc_res") : QStringLiteral("raw_euc_res");
    TMemBasedLearner L;
    SetUpLearner(L, wine, kPredictors, {kCultivar});
    L.SetScalingMode(standardized ? mblStandardized : mblUnscaled);
    const TMBLContingency c = MBLContingency(L, kCultivar, 5);
    ASSERT_EQ(c.Code, 0);
    const std::vector<double> tab = MblRef().value(QStringLiteral("conttab_") + tag);
    // The reference stores the 3 by 3 table row after row, so cell (1, 2) is element 1 * 3 + 2 =
    // 5.
    ASSERT_EQ(tab.size(), 9u);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) EXPECT_EQ(c.Table[i][j], int(tab[i * 3 + j])) << i << j;
    // Each of the 178 objects adds one count for each of its 5 neighbours, 890 in all.
    EXPECT_EQ(c.Table[3][3], 178 * 5);
    EXPECT_NEAR(c.RandIx, MblRef().value(QStringLiteral("ari_") + tag)[0], 1e-12);
    // The reference holds two lambda values under one key, the one for rows first.
    EXPECT_NEAR(c.LambdaRow, MblRef().value(QStringLiteral("lambda_") + tag)[0], 1e-12);
    EXPECT_NEAR(c.LambdaCol, MblRef().value(QStringLiteral("lambda_") + tag)[1], 1e-12);
    EXPECT_EQ(c.Names.size(), 4);
    EXPECT_EQ(c.Names.last(), QStringLiteral("Sum"));
  }
  // A continuous target has no classes to tabulate and must be answered with a code other than 0.
  TMemBasedLearner L;
  SetUpLearner(L, wine, kPredictors, {kProline});
  EXPECT_NE(MBLContingency(L, kProline, 5).Code, 0);
  EXPECT_EQ(MBLContingencyCellColor(3, 0, 4), 0xFFFFFFu);
  EXPECT_EQ(MBLContingencyCellColor(0, 10, 4), 0xFFFFFFu);
}

TEST(MBLTexts, DetailsHeaderAndWarnings) {
  TDataTable data;
  FillTies(data);
  TMemBasedLearner L;
  SetUpLearner(L, data, {1, 2}, {3});
  L.SetScalingMode(mblStandardized);
  L.SetDistMode(mblDistManhattan);
  L.SetLocalModel(mblLMRegress);
  // Two neighbours for two predictors are too few for a regression, so the header must carry the
  // warning between the settings and the list.
  const QString header = MBLDetailsHeader(L, QStringLiteral("ties.asc"), 2, Tr);
  const QString eq(60, QLatin1Char('='));
  EXPECT_EQ(header, eq + "\r\nMemory Based Learner: ties.asc\r\n" + eq +
                        "\r\n\r\n"
                        "   No. of nearest neighbors: 2\r\n"
                        "               Scaling mode: Standardized\r\n"
                        "           Distance measure: Manhattan\r\n"
                        "                Local model: Regression\r\n"
                        "            Equal distances: MSG_MBL_TIEORDER\r\n"
                        "\r\nMSG_MBL_TOOFEWNN <1>=2 <2>=2\r\n"
                        "\r\nList of nearest neighbors: \r\n" +
                        QString(45, QLatin1Char('-')) + "\r\n");
  // The arguments after the model are predictors, neighbours and objects. Regression warns at 3
  // neighbours for 3 predictors but not for 2; the other warning already starts when k equals the
  // number of objects, 40 of 40, whatever the model.
  EXPECT_EQ(MBLWarning(mblLMRegress, 3, 3, 40, Tr), "MSG_MBL_TOOFEWNN <1>=3 <2>=3");
  EXPECT_EQ(MBLWarning(mblLMRegress, 2, 3, 40, Tr), "");
  EXPECT_EQ(MBLWarning(mblLMAverage, 5, 40, 40, Tr), "MSG_MBL_K_GT_NOBJ <1>=40 <2>=40");
  EXPECT_EQ(MBLWarning(mblLMRegress, 5, 40, 40, Tr), "MSG_MBL_K_GT_NOBJ <1>=40 <2>=40");
  // The rule under the heading stops at 255 characters, however many neighbours are listed.
  EXPECT_EQ(MBLDashLine(100, 11), QString(255, QLatin1Char('-')));
  // Just the first k neighbours are printed, each with its number in four places and its distance
  // with three decimals, so 1.23456 becomes 1.235E+00. An error code puts two asterisks after the
  // name and its reason at the end of the line: -2 for too many neighbours, -1 for a singular
  // matrix.
  EXPECT_EQ(MBLNeighbourLine(7, "W007", 5, 2, {3, 12}, {0.5, 1.23456}, 0),
            "   7[W007]:       3 5.000E-01     12 1.235E+00  \r\n");
  EXPECT_EQ(MBLNeighbourLine(12, "ab", 4, 1, {3}, {2}, -2),
            "  12[ab]:  **    3 2.000E+00   no. of neighbors > no. of objects\r\n");
  EXPECT_EQ(MBLNeighbourLine(1, "a", 1, 0, {}, {}, -1),
            "   1[a]:** sing. matrix (result set to 0.0)\r\n");
}

// All settings differ from one another in kind, so a field lost or swapped in the file shows after
// loading.
TEST(MBLModelFile, StoreLoadAndMatchByName) {
  TDataTable wine;
  ASSERT_TRUE(LoadWineWithCultivarOne(wine));
  TMemBasedLearner L;
  SetUpLearner(L, wine, {1, 2}, {kProline, kCultivar});
  L.SetNumNearestNb(9);
  L.SetDistMode(mblDistManhattan);
  L.SetLocalModel(mblLMWgtGauss);
  L.SetScalingMode(mblStandardized);
  // This comment must not reach the file: StoreMBLModel writes a fixed one, which is what the
  // loaded model shows below.
  L.SetComment(QStringLiteral("something else"));
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("wine.mbl"));
  ASSERT_TRUE(StoreMBLModel(L, file));
  TMemBasedLearner loaded;
  QString id;
  ASSERT_EQ(loaded.LoadModelBin(file, id), 0);
  EXPECT_EQ(id, QStringLiteral("MBLVarelo"));
  EXPECT_EQ(loaded.Comment(), QStringLiteral("dummy comment"));
  EXPECT_EQ(loaded.NumNearestNb(), 9);
  EXPECT_EQ(loaded.DistMode(), mblDistManhattan);
  EXPECT_EQ(loaded.LocalModel(), mblLMWgtGauss);
  EXPECT_EQ(loaded.ScalingMode(), mblStandardized);

  // Another data set: names differ in case and blanks, one predictor twice, a response missing.
  TDataTable other;
  // Each inner list is a column, so the table has four columns of two rows. The values play no
  // part, as matching goes by names alone.
  FillTable(other, {{1, 2}, {3, 4}, {5, 6}, {7, 8}});
  other.SetColName(1, QStringLiteral("  malic ACID "));
  other.SetColName(2, QStringLiteral("alcohol"));
  other.SetColName(3, QStringLiteral("PROLINE"));
  other.SetColName(4, QStringLiteral("Alcohol "));
  // Matches come in the order of the model's columns and then of the data's. Alcohol, model column
  // 1, is found in data columns 2 and 4, malic acid in column 1, giving three entries for two
  // predictors. The cultivar has no column here, which shortens the responses but leaves
  // AllPredictorsFound true.
  TMBLMatch m = MatchMBLModelColumns(loaded, other);
  EXPECT_TRUE(m.AllPredictorsFound);
  ASSERT_EQ(m.Predictors.size(), 3u);
  EXPECT_EQ(m.Predictors[0].DataCol, 2);
  EXPECT_EQ(m.Predictors[1].DataCol, 4);
  EXPECT_EQ(m.Predictors[2].DataCol, 1);
  EXPECT_EQ(m.Predictors[2].ModelCol, 2);
  ASSERT_EQ(m.Responses.size(), 1u);
  EXPECT_EQ(m.Responses[0].DataCol, 3);
  // Part of a name is no match, so one predictor is now missing.
  other.SetColName(1, QStringLiteral("Malic"));
  m = MatchMBLModelColumns(loaded, other);
  EXPECT_FALSE(m.AllPredictorsFound);
}

}  // namespace
