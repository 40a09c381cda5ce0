// Every calculation of the nets' rows run on the net's table times 2^-520 and times 2^500, where
// squares of the data underflow or overflow. Multiplying by a power of two is exact, so every
// number of the result is the unscaled one times a power of the factor (the same for r, t, p and
// counts; once for means, deviations and fitted values; twice for variances and sums of squares;
// its inverse for slopes), within 1e-12 and the digits the texts show, wherever that is a normal
// double. Shown numbers keep their significant digits (four, or as many as unscaled). The
// statistics that do not change with a shift hold their digits on the table plus 2^30. The rows are
// those of the empty-cell net, which holds them to the window registry and the script's table; a
// row the net cannot judge that way stands on a list below with its reason, so that a calculation
// added later joins it.
#include "netrows.h"
#include "scripting/bindings/classtables.h"
#include "scripting/chartbook/chartbindings.h"
#include "scripting/host/hostapi.h"
#include "scripting/library/scriptapi.h"
#include "scripting/python/pythonapi.h"
#include "scripting/windowbindings/windowbindings.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

using namespace netrows;

// The net's table with each number cell x replaced by Map(x); for a row that refuses the empty
// cell, the table with it filled, so that the calculation runs.
template <class Map>
std::unique_ptr<TDataTable> MappedTable(const TNetRow &Row, Map &&map) {
  auto t = Row.rule == ruRefuses ? FilledNetTable() : NetTable(0);
  for (int c = 1; c <= t->NrOfColumns(); ++c)
    for (int r = 1; r <= t->NrOfRows(); ++r)
      if (t->IsNumber(c, r)) t->SetElem(c, r, map(t->Elem(c, r)));
  return t;
}

std::unique_ptr<TDataTable> ScaledTable(const TNetRow &Row, double Factor) {
  return MappedTable(Row, [Factor](double x) { return x * Factor; });
}

// A number as a text shows it: its value, its significant digits and half the unit of its last
// digit.
struct TShown {
  bool IsNumber = false;
  double Value = 0, HalfUnit = 0;
  int Digits = 0;
};

TShown Shown(const QString &Token) {
  static const QRegularExpression number(
      QStringLiteral("^[-+]?(\\d*)(?:\\.(\\d*))?(?:[eE]([-+]?\\d+))?$"));
  TShown s;
  if (const QString t = Token.toLower(); t == "inf" || t == "-inf" || t == "nan") {
    s.IsNumber = true;
    s.Value = t == "nan" ? NAN : t == "inf" ? HUGE_VAL : -HUGE_VAL;
    return s;
  }
  const QRegularExpressionMatch m = number.match(Token);
  if (!m.hasMatch() || (m.captured(1).isEmpty() && m.captured(2).isEmpty())) return s;
  bool ok = false;
  s.Value = Token.toDouble(&ok);
  if (!ok) return s;
  s.IsNumber = true;
  QString digits = m.captured(1) + m.captured(2);
  while (digits.startsWith(u'0')) digits.remove(0, 1);
  s.Digits = int(digits.size());
  s.HalfUnit = 0.5 * std::pow(10.0, m.captured(3).toInt() - int(m.captured(2).size()));
  return s;
}

QStringList Tokens(const QString &Text) {
  static const QRegularExpression separators(QStringLiteral("(?:[\\s,:;=()<>|/\\[\\]{}]|\\+/-)+"));
  return Text.split(separators, Qt::SkipEmptyParts);
}

// The powers k (-4..4) for which Got is Want times Factor^k, or, where that product is no normal
// double, no normal double itself; a bit a power.
unsigned ScaledPowers(const TShown &Got, const TShown &Want, double Factor) {
  unsigned powers = 0;
  for (int k = -4; k <= 4; ++k) {
    const double f = std::pow(Factor, k), e = Want.Value * f;
    const double tol = Got.HalfUnit + Want.HalfUnit * std::fabs(f) + 1e-12 * std::fabs(e);
    const bool ok = Want.Value != 0 && !std::isnormal(e)
                        ? !std::isnormal(Got.Value)
                        : std::fabs(Got.Value - e) <= tol && Got.Digits >= std::min(4, Want.Digits);
    if (ok) powers |= 1u << (k + 4);
  }
  return powers;
}

// The factors the net scales by: squares of the first underflow, of the second overflow the
// doubles' range only beyond 2^1024.
const double Factors[2] = {std::ldexp(1.0, -520), std::ldexp(1.0, 500)};

// The first place where the results Got of the tables times Factors are not Want scaled by one
// power of the factor, or an empty text.
QString FirstDifference(const QString (&Got)[2], const QString &Want) {
  const QStringList w = Tokens(Want);
  QStringList g[2];
  for (int j = 0; j < 2; ++j) {
    g[j] = Tokens(Got[j]);
    if (g[j].size() != w.size())
      return QStringLiteral("times %1: %2 parts instead of %3")
          .arg(Factors[j])
          .arg(g[j].size())
          .arg(w.size());
  }
  for (int i = 0; i < w.size(); ++i) {
    const TShown want = Shown(w[i]);
    unsigned powers = ~0u;
    for (int j = 0; j < 2; ++j) {
      const TShown got = Shown(g[j][i]);
      if (!want.IsNumber || !got.IsNumber)
        powers &= g[j][i] == w[i] ? ~0u : 0u;
      else
        powers &= ScaledPowers(got, want, Factors[j]);
    }
    if (powers == 0)
      return QStringLiteral("part %1: %2 and %3 for %4").arg(i).arg(g[0][i], g[1][i], w[i]);
  }
  return {};
}

// Rows whose results do not scale with the data by their nature.
const QSet<QString> &NotScaleFree() {
  static const QSet<QString> rows = {
      // Groups, categories and frequencies are the values as they stand (rounded): levels 1, 2
      // and 3 times a factor are other levels, frequencies times a factor no counts.
      "AnovaByColumn", "AnovaEmptyTreatment", "Contingency", "IndicatorVariables",
      "Script_CreateContingencyTable_OfTheColumn", "Script_CreateContingencyTable_OfTheTable",
      "Script_ElemNominal_OfTheColumn", "Script_ElemNominal_OfTheTable", "StatTests_SbutChi2TestFq",
      // The KS statistic compares the values as they stand with the standard normal distribution.
      "StatTests_SBKolmogSmirnov", "ScriptFunction_PerformKSNormalityTest",
      // Fisher's quotient takes the sum of the squared deviations as 1e-6 where it is smaller.
      "ScriptFunction_CalcFishQ",
      // scikit-learn's trees take their data as 32-bit floats (TinyHugeAndFarDataGetOneFit).
      "TrainAdaBoost",
      // Models made from the unscaled table, a class threshold in the data's unit.
      "ApplyLinearModel", "ApplyPLSModel", "ApplyRandomForest", "ApplyMemoryBasedLearner",
      "ClassifierMetrics",
      // Written and shown with the decimals the user sets (the exponent form with as many).
      "Script_ExportAsASCFile", "TextExport", "RowHeadings"};
  return rows;
}

// Rows whose results change with the data's unit by the rule of their calculation, though not
// with a shift: the centre search of the RBF networks (also those the growing network trains)
// weighs the centred target divided by its variance, not by its deviation, against the
// standardised inputs. Their results on the scaled tables are still finite.
const QSet<QString> &ScaleDependentByTheirRule() {
  static const QSet<QString> rows = {"TrainRBFNetwork", "TrainGrowingNetwork"};
  return rows;
}

class ScaledNet : public testing::TestWithParam<TNetRow> {};

TEST_P(ScaledNet, ResultsAreTheScaledResults) {
  const TNetRow &row = GetParam();
  const QString name = QString::fromStdString(row.name);
  if (NotScaleFree().contains(name)) GTEST_SKIP() << "does not scale with the data";
  if (ScaleDependentByTheirRule().contains(name)) {
    // Their rule's result is a finite number wherever the data are.
    for (const double factor : Factors)
      for (const QString &token : Tokens(row.run(*ScaledTable(row, factor)))) {
        const TShown shown = Shown(token);
        EXPECT_TRUE(!shown.IsNumber || std::isfinite(shown.Value))
            << factor << ": " << token.toStdString();
      }
    return;
  }
  const QString got[2] = {row.run(*ScaledTable(row, Factors[0])),
                          row.run(*ScaledTable(row, Factors[1]))};
  const QString difference = FirstDifference(got, row.run(*ScaledTable(row, 1)));
  EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
}

// The shift of the shifted tables: 2^30 leaves the net's values 23 bits below the point.
constexpr double Shift = 1 << 30;

// The first place where Got, the result of the table plus Shift, is not Want, the result of the
// same values without it, or Want moved by the shift once, within 1e-9.
QString FirstShiftDifference(const QString &Got, const QString &Want) {
  const QStringList g = Tokens(Got), w = Tokens(Want);
  if (g.size() != w.size())
    return QStringLiteral("%1 parts instead of %2").arg(g.size()).arg(w.size());
  for (int i = 0; i < w.size(); ++i) {
    const TShown got = Shown(g[i]), want = Shown(w[i]);
    bool same = g[i] == w[i];
    if (!same && got.IsNumber && want.IsNumber)
      for (const double m : {0.0, 1.0, -1.0}) {
        const double e = want.Value + m * Shift;
        same = same || std::fabs(got.Value - e) <=
                           got.HalfUnit + want.HalfUnit + 1e-9 * std::max(std::fabs(e), 1.0);
      }
    if (!same) return QStringLiteral("part %1: %2 for %3").arg(i).arg(g[i], w[i]);
  }
  return {};
}

INSTANTIATE_TEST_SUITE_P(Calculations, ScaledNet, testing::ValuesIn(NetRows()),
                         [](const testing::TestParamInfo<TNetRow> &info) {
                           return info.param.name;
                         });

// Rows whose results change with a shift of the data by their nature (sums, products, values
// through the origin, the shifted values themselves), each with its reason.
const QSet<QString> &NotShiftFree() {
  static const QSet<QString> rows = {
      // The reference mean and deviation are taken in the unit of the first cell, as are the
      // script functions' borders, targets, means and deviations given as arguments.
      "StatTests_SBtTest", "StatTests_SBChiSquare", "ScriptFunction_Perform1SampleTTest",
      "ScriptFunction_Perform1SampleChi2Test", "ScriptFunction_ConfidenceInterval",
      "ScriptFunction_EstimateProbDensity", "ScriptFunction_FrequDistOfMatrix",
      // Relative to the values as they stand: the Gini coefficient to their mean, Durbin and
      // Watson's statistic to their squares, a vector's length and its unit vector, sums, sums of
      // squares and products and the values scaled to them or to their largest magnitude, Fourier
      // coefficients (the mean is the first), matrices as they stand and their inverses,
      // decompositions and eigenvectors.
      "ScriptFunction_GiniCoeff", "ScriptFunction_DurbinWatsonTest", "ScriptFunction_VectorNorm",
      "ScriptFunction_NormalizeColumns", "ScriptFunction_NormalizeRows",
      "ScriptFunction_VectorDotProduct", "ScriptFunction_FFT", "ScriptFunction_Determinant",
      "ScriptFunction_InvertMatrix", "ScriptFunction_LUdecomposition",
      "ScriptFunction_LUPdecomposition", "ScriptFunction_EigenDecomposition",
      "ScriptFunction_EdgeVector_eopSumorVert", "ScriptFunction_EdgeVector_eopSumorHoriz",
      "ScriptFunction_RescaleVector_sctConstSum", "ScriptFunction_RescaleMatrix_sctConstSum",
      "ScriptFunction_RescaleVector_sctConstSquaredSum",
      "ScriptFunction_RescaleMatrix_sctConstSquaredSum", "ScriptFunction_RescaleVector_sctMaxAbs",
      "ScriptFunction_RescaleMatrix_sctMaxAbs",
      // Sums, products and values as they stand; the descriptors hold the sum, their frequency
      // classes are relative to the values' size.
      "UnivariateStatistics", "Formula", "Script_PythonDataSet", "Integration", "CrossTerms",
      "CorrelationTable_Scatter", "Script_HarmonicMeanOfNumCells_OfTheTable",
      "Script_SumOfMarkedCells_OfTheColumn", "Script_SumOfMarkedCells_OfTheTable",
      "Script_SumOfNumCells_OfTheColumn", "Script_SumOfNumCells_OfTheTable"};
  return rows;
}

class ShiftedNet : public testing::TestWithParam<TNetRow> {};

// The statistics that do not change with a shift, on the table plus 2^30 against the same values
// without it (x + 2^30 - 2^30, exact): a shift costs no digits.
TEST_P(ShiftedNet, ResultsDoNotChangeWithAShift) {
  const TNetRow &row = GetParam();
  const QString name = QString::fromStdString(row.name);
  if (NotScaleFree().contains(name) || NotShiftFree().contains(name))
    GTEST_SKIP() << "changes with a shift";
  // Without the part that depends on the origin by nature.
  const auto run = [&row](auto map) {
    const QString text = row.run(*MappedTable(row, map));
    return text.left(text.indexOf(OriginPart));
  };
  const QString got = run([](double x) { return x + Shift; });
  const QString want = run([](double x) { return (x + Shift) - Shift; });
  const QString difference = FirstShiftDifference(got, want);
  EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Calculations, ShiftedNet, testing::ValuesIn(NetRows()),
                         [](const testing::TestParamInfo<TNetRow> &info) {
                           return info.param.name;
                         });

TEST(ScaledNetLists, NameRowsOfTheNet) {
  QSet<QString> names;
  for (const TNetRow &row : NetRows()) names.insert(QString::fromStdString(row.name));
  for (const QSet<QString> *list : {&NotScaleFree(), &NotShiftFree(), &ScaleDependentByTheirRule()})
    for (const QString &name : *list) EXPECT_TRUE(names.contains(name)) << name.toStdString();
}

// The providers of the script's global functions that compute nothing from numbers of data, each
// with its reason; every function of the other providers is a row of the net or on the list below.
const QMap<QString, QString> &ProvidersWithoutStatistics() {
  static const QMap<QString, QString> providers = {
      {"library arrays", "create, fill, copy, convert, mask, shuffle and sort arrays"},
      {"library colours", "colour conversions of the components given"},
      {"library texts", "texts"},
      {"library registry", "settings"},
      {"library files", "files and folders"},
      {"library date, time and system", "dates, times and the system"},
      {"library output", "the output window"},
      {"library types", "types and constants"},
      {"dialog functions", "dialogs"},
      {"script dialog", "dialogs"},
      {"Python bridge", "runs Python"},
      {"host variable-set repository", "stores variable sets"},
      {"host standard classes", "the standard classes and COM objects"},
      {"host data set and files", "loads and saves the data set and matrices, files and settings"},
      {"host types", "types and constants"},
      {"window classes", "the analysis windows, netted as windows"},
      {"extender classes", "the classes of the extender, netted as the table's members"},
      {"chart classes", "charts"}};
  return providers;
}

// Functions of the other providers that are no row of the net, by reason.
const std::vector<std::pair<const char *, QStringList>> &FunctionsWithoutData() {
  static const std::vector<std::pair<const char *, QStringList>> lists = {
      {"distributions, critical values and special functions of their arguments, not of data",
       {"BinomCoeff",
        "BinomDistriDensity",
        "BinomDistriIntegral",
        "BinomDistriQuantile",
        "Chi2DistriDensity",
        "Chi2DistriIntegral",
        "Chi2DistriQuantile",
        "FDistriDensity",
        "FDistriIntegral",
        "FDistriQuantile",
        "LillieforsPValue",
        "LillieforsQuantile",
        "LnBinomCoeff",
        "nDistriDensity",
        "nDistriIntegral",
        "nDistriQuantile",
        "ShapiroWilkIntegral",
        "tDistriDensity",
        "tDistriIntegral",
        "tDistriQuantile",
        "UDistriDensity",
        "UDistriIntegral",
        "UDistriQuantile",
        "Erf",
        "ErfApprox",
        "FisherTransform",
        "FisherTransformInv",
        "HyperGeoDistriDensity",
        "IncompleteBeta",
        "IncompleteGamma",
        "LnBeta",
        "LnGamma",
        "Squash",
        "DeanDixonCriticalValues",
        "DurbinWatsonCrit5pct",
        "GrubbsCriticalValues",
        "KSPValue",
        "KSQuantile"}},
      {"counts, Booleans and colour channels, which have no scale",
       {"AdjustedRandIx", "BinomSigntest", "Chi2OfContTab", "Chi2OfContTabYates", "FisherExactTest",
        "GoodmanLambda", "Prob2x2Contingency", "RunsTest", "PerformChi2DistComp", "MatrixSumInt",
        "ConvertRGBtoHSI"}},
      {"generators: numbers from parameters or random draws",
       {"RandomFillIntArray", "ResampleMatrix", "CalcSincBPKernel", "CalcSincBSKernel",
        "CalcSincHPKernel", "CalcSincLPKernel", "CreateGaussianPeaks", "CreateGaussianRBF",
        "CreateSigmoidArray"}},
      {"discarded: a call stops the run", {"ScaleMatrix", "ScaleVector"}},
      {"element by element, products of the values with given weights or of two arrays, and "
       "the inverse transform: no sums of powers",
       {"AccumulateMatrix",
        "AccumulateVector",
        "MatrixAbs",
        "MatrixDivElem",
        "MatrixMult",
        "MatrixMultElem",
        "MatrixMultScalar",
        "MatrixSqrt",
        "MatrixSum",
        "MatrixTranspose",
        "PermuteMatrix",
        "VectorAbs",
        "VectorMultiply",
        "KernelConvolve",
        "ApplyCompassKernel",
        "ApplyKirschKernel",
        "InterpolXYTable",
        "FFT2",
        "FFTInv",
        "FFTInv2"}}};
  return lists;
}

TEST(ScaledNetScript, EveryGlobalFunctionComputingFromNumbersIsInTheNetOrListed) {
  // The program's whole table, as the help pages list it.
  AddScriptHostApi();
  AddScriptBindingsApi();
  RegisterScriptingWindows();
  RegisterWindowBindings();
  RegisterPythonScripting();
  const QSet<QString> netted = NettedScriptFunctions();
  QSet<QString> listed, seen, providers;
  for (const auto &[reason, names] : FunctionsWithoutData())
    for (const QString &name : names) listed.insert(name);
  for (const auto &[provider, routines] : ScriptProviderRoutines()) {
    providers.insert(provider);
    if (ProvidersWithoutStatistics().contains(provider)) continue;
    for (const QString &name : routines) {
      seen.insert(name);
      EXPECT_EQ(int(netted.contains(name)) + int(listed.contains(name)), 1)
          << name.toStdString() << " of " << provider.toStdString()
          << ": a row of the net, or on exactly one list with its reason";
    }
  }
  for (const QString &name : netted + listed)
    EXPECT_TRUE(seen.contains(name)) << name.toStdString() << " is no function of the script";
  for (const QString &provider : ProvidersWithoutStatistics().keys())
    EXPECT_TRUE(providers.contains(provider)) << provider.toStdString() << " provides nothing";
}

// Each script of the rows compiles and runs to its end, showing what it computed.
TEST(ScaledNetScript, EveryCallRunsAndShowsItsResults) {
  const auto table = NetTable(0);
  for (const TNetRow &row : ScriptFunctionRows()) {
    const QStringList lines = row.run(*table).split(u'\n');
    EXPECT_EQ(lines.value(0), QStringLiteral("0"))
        << row.name << ": " << lines.join(u' ').toStdString();
    EXPECT_GT(lines.size(), 1) << row.name;
  }
}

// scikit-learn's trees take their data as 32-bit floats, which cannot hold the net's table times
// 2^-520 or 2^500, nor tell its values apart far from the origin: such descriptors and targets
// reach Python from their smallest value and near 1 by a power of two. So the fit of the table
// times 2^-520 is that of the table times 2^500, scaled, and the fit of the table plus 2^30 that
// of the table plus 2^31, shifted.
TEST(ScaledNetAdaBoost, TinyHugeAndFarDataGetOneFit) {
  const std::vector<TNetRow> rows = NetRows();
  const auto row = std::find_if(rows.begin(), rows.end(),
                                [](const TNetRow &r) { return r.name == "TrainAdaBoost"; });
  ASSERT_NE(row, rows.end());
  if (Tokens(row->run(*ScaledTable(*row, 1))).value(0) == QStringLiteral("no"))
    GTEST_SKIP() << "no interpreter with scikit-learn";
  const auto fit = [&](double Factor, double Offset) {
    return Tokens(row->run(*MappedTable(*row, [&](double x) { return x * Factor + Offset; })));
  };
  const struct {
    double Factor[2], Offset[2];
  } pairs[] = {{{Factors[0], Factors[1]}, {0, 0}}, {{1, 1}, {Shift, 2 * Shift}}};
  for (const auto &p : pairs) {
    const QStringList a = fit(p.Factor[0], p.Offset[0]), b = fit(p.Factor[1], p.Offset[1]);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_GE(a.size(), 24) << a.join(u' ').toStdString();
    // The fitted values (less the offset) and the residuals, in the unscaled unit.
    for (int i = 0; i < 24; ++i) {
      const double x = (Shown(a[i]).Value - (i < 12 ? p.Offset[0] : 0)) / p.Factor[0];
      const double y = (Shown(b[i]).Value - (i < 12 ? p.Offset[1] : 0)) / p.Factor[1];
      EXPECT_NEAR(x, y, 1e-6) << i << " " << a[i].toStdString() << " " << b[i].toStdString();
    }
  }
}

// The powers of the factors, the digits shown, and results that are no normal doubles.
TEST(ScaledNetTokens, OnePowerOfBothFactorsAndTheDigitsShown) {
  const auto diff = [](double Got0, double Got1, const QString &Want, int Digits = 17) {
    const QString got[2] = {QStringLiteral("x 3 ") + QString::number(Got0, 'g', Digits),
                            QStringLiteral("x 3 ") + QString::number(Got1, 'g', Digits)};
    return FirstDifference(got, QStringLiteral("x 3 ") + Want);
  };
  const double a = Factors[0], b = Factors[1];
  EXPECT_TRUE(diff(2.5 * a, 2.5 * b, QStringLiteral("2.5")).isEmpty());
  EXPECT_TRUE(diff(1.234 * a, 1.234 * b, QStringLiteral("1.234"), 4).isEmpty());
  EXPECT_TRUE(diff(2.5 / a, 2.5 / b, QStringLiteral("2.5")).isEmpty());
  // A variance that is no normal double may come back as 0; a mean may not.
  EXPECT_TRUE(diff(0, 0.5 * b * b, QStringLiteral("0.5")).isEmpty());
  EXPECT_FALSE(diff(0, 0.5 * b, QStringLiteral("0.5")).isEmpty());
  EXPECT_FALSE(diff(2.5 * a, 2.5 * b * b, QStringLiteral("2.5")).isEmpty());
  EXPECT_FALSE(diff(1.2351 * a, 1.2351 * b, QStringLiteral("1.234")).isEmpty());
  EXPECT_FALSE(diff(1.2 * a, 1.2 * b, QStringLiteral("1.234"), 2).isEmpty());
  const QString words[2] = {QStringLiteral("x"), QStringLiteral("x y")};
  EXPECT_FALSE(FirstDifference(words, QStringLiteral("x")).isEmpty());
}

}  // namespace
