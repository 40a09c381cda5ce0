/*
 * Turns finished univariate results into memo lines or an HTML table, and computes and formats the
 * correlation and regression of two columns or two rows. The univariate formatters only read a
 * TUnivariateResult, so both calculation passes must have run before them; DefinedOf decides from
 * the count and the spread which figures may be shown. The bivariate functions choose the wording
 * and the measures in a TPairing and hand BivariateBlock a callback that enters the value pairs
 * into a TCurveFit. BivariateBlock runs that callback once for all data and, when marks are found,
 * again for the marked data, and CorrelationRows formats the fit each time.
 */
#include "shell/statisticstexts.h"

#include "controls/translator.h"
#include "datatable/datatable.h"
#include "foundation/errors.h"
#include "foundation/formatting.h"
#include "shell/commdata.h"
#include "statistics/continuousdistributions.h"
#include "statistics/curvefit.h"

#include <cmath>

namespace {

constexpr uint8_t csMarkedAny = csMarkA | csMarkB;
// Alphas and LevelTexts share one index and must keep the same order: index 1 is 0.05 and "95 %",
// index 5 is 0.001 and "99,9%".
constexpr double Alphas[NumConfidenceLevels] = {0.1, 0.05, 0.025, 0.01, 0.005, 0.001, 0.0001};
const char *const LevelTexts[NumConfidenceLevels] = {"90 %",   "95 %",  "97,5 %", "99 %",
                                                     "99,5 %", "99,9%", "99,99 %"};

QString Tr(const char *key) {
  return Translator->Translate(QString::fromLatin1(key));
}
QString Count(double v) {
  return strff(v, 1, 0);
}
QString Stat(double v) {
  return ReportNumber(v, 5);
}
QString Prob(double v) {
  return PValueShowing(v, 4);
}

// Clamps instead of failing, so an index outside the tables still gives a level: -1 becomes 0 and
// 9 becomes 6.
int LevelIx(int ConfIx) {
  return ConfIx < 0 ? 0 : (ConfIx >= NumConfidenceLevels ? NumConfidenceLevels - 1 : ConfIx);
}

// Through the standard deviation, which stays finite where the variance overflows.
double StdError(const TUnivariateResult &R) {
  return R.StdDev / std::sqrt(R.NumData);
}

QString MeanText(const TUnivariateResult &R, int ConfIx) {
  const double n = R.NumData;
  // The interval is two-sided, so half of alpha goes to each tail: level index 1 with 10 values
  // asks for the 0.975 quantile at 9 degrees of freedom. At least two values are needed, which the
  // callers ensure through TDefined::Spread.
  const double t = tDistriQuantile(1 - ConfidenceAlpha(ConfIx) / 2, static_cast<int>(n) - 1);
  return Stat(R.Mean) + "+/-" + Stat(t * StdError(R)) +
         " [P=" + ConfidenceText(ConfIx) + "]";
}

double PopulationVariance(const TUnivariateResult &R) {
  // Turns the n - 1 divisor of the sample variance into n: a variance of 2.5 from 5 values gives 4
  // * 2.5 / 5 = 2.
  return (R.NumData - 1) * R.Variance / R.NumData;
}

// The population value is scaled from StdDev and not taken as the root of PopulationVariance, so
// it stays finite where the variance overflows.
QString StdDevText(const TUnivariateResult &R) {
  return Stat(R.StdDev) + " (" + Tr("Population") + ": " +
         Stat(R.StdDev * std::sqrt((R.NumData - 1) / R.NumData)) + ")";
}

// What one value, or values without spread, leave undefined: the spread of fewer than two values,
// the skewness of fewer than three, the kurtosis of fewer than four, and both shape measures of
// equal values.
struct TDefined {
  bool Spread, Skewness, Kurtosis;
};

// Spread depends on the count alone, because equal values have a valid spread of 0. Three values
// that differ give spread and skewness but no kurtosis.
TDefined DefinedOf(const TUnivariateResult &R) {
  const bool shape = R.StdDev != 0;
  return {R.NumData >= 2, shape && R.NumData >= 3, shape && R.NumData >= 4};
}

QString NotDefined() {
  return Tr("not defined");
}

// A negative p means that the test gave no result, so the figure then stands without a suffix.
QString TestSuffix(double p, const char *hypothesis) {
  return p >= 0 ? QStringLiteral(" ... p[H0:%1]=").arg(QLatin1String(hypothesis)) + Prob(p)
                : QString();
}

// Label and value go in as HTML, which lets the line breaks and superscripts of FitText through.
QString Row(const QString &label, const QString &value) {
  return "<tr><td>" + label + "</td><td>" + value + "</td></tr>";
}

// Holds only the opening tag; whoever starts a table with it has to append the closing one.
const QString TableStart =
    QStringLiteral("<table align=center border=0 cellspacing=1 cellpadding=4>");

// What differs between the bivariate blocks of columns and of rows.
struct TPairing {
  // False when an ordinal column takes part; the rank measures are shown either way.
  bool Pearson;
  // Replaces Kendall's Tau and Kruskal's Gamma by a note above 2000 pairs; exactly 2000 are still
  // computed.
  bool KendallLimit;
  // Shown for a failed fit over all data; the marked section uses NotAvailableFitMarked instead.
  QString AllFitError;
};

// The order of the lines follows FitText: slope, intercept and then r² for all data, but r² first
// for marked data. A change of order there has to be made here too.
const QString NotAvailableFit = QStringLiteral("k = n/a<br>d = n/a<br>r<sup>2</sup> = n/a");
const QString NotAvailableFitMarked = QStringLiteral("r<sup>2</sup> = n/a<br>k = n/a<br>d = n/a");
const QString UndefinedFit =
    QStringLiteral("k = ~ (undefined)<br>d = ~ (undefined)<br>r<sup>2</sup> = ~ (undefined)");

QString FitText(TCurveFit &fit, bool Marked, const QString &ErrorText) {
  double k = 0, d = 0, q = 0;
  try {
    // A fit that cannot be computed throws, and the caller's text then fills the table cell, so
    // the rest of the block is still produced.
    fit.CalcLinFit(k, d, q);
  } catch (const EQKTError &) {
    return ErrorText;
  }
  const QString r2 = "r<sup>2</sup> = " + Stat(q);
  const QString kd = "k = " + Stat(k) + "<br>d = " + Stat(d);
  return Marked ? r2 + "<br>" + kd : kd + "<br>" + r2;
}

QString CorrelationRows(TCurveFit &fit, const TPairing &How, bool Marked) {
  QString s;
  if (How.Pearson) s += Row(Tr("Pearson's Correlation"), Stat(fit.CorrCoeff()));
  s += Row(Tr("Spearman's Rank Correlation"), Stat(fit.SpearmanRankCorr()));
  if (How.KendallLimit && fit.NumData() > 2000) {
    s += Row(Tr("Kendall's Tau"), QStringLiteral("too many data"));
    s += Row(Tr("Kruskal's Gamma"), QStringLiteral("too many data"));
  } else {
    // KendallsTau also fills p; a negative value is shown as "n/a" and not as a probability.
    double p = 0;
    const double tau = fit.KendallsTau(p);
    s += Row(Tr("Kendall's Tau"), Stat(tau) + " (p=" + (p < 0 ? "n/a" : Prob(p)) + ")");
    s += Row(Tr("Kruskal's Gamma"), Stat(fit.KruskalGamma()));
  }
  // With fewer than two pairs the all-data section leaves this row out. The marked section needs
  // no test here, because BivariateBlock calls this for it only with more than two pairs.
  if (Marked || fit.NumData() > 1)
    s += Row(Tr("Linear Regression"),
             FitText(fit, Marked, Marked ? NotAvailableFitMarked : How.AllFitError));
  return s;
}

// Pairs(fit, markedOnly) enters the pairs of a section.
template <class F>
QString BivariateBlock(const QString &Heading, const TDataTable &t, const TPairing &How, F Pairs) {
  TCurveFit fit;
  QString s = Heading + "<p><b>" + Tr("All Data") + ":</b><br>" + TableStart;
  // The pairs must be entered before the next statement, which reads both their number and the
  // measures from the fit.
  Pairs(fit, false);
  s += Row(Tr("No. of Data Pairs"), Count(fit.NumData())) + CorrelationRows(fit, How, false) +
       "</table>";
  if (!t.IfAnyCellHasCellState(0, 0, 0, 0, csMarkedAny)) return s;
  // The same fit object still holds the pairs of all data, so it is reset before the marked ones
  // go in.
  fit.Init();
  s += "<b>" + Tr("Marked Data Only") + ":</b><br>" + TableStart;
  Pairs(fit, true);
  s += Row(Tr("No. of Data Pairs"), Count(fit.NumData()));
  // One or two marked pairs show only their number.
  if (fit.NumData() > 2) s += CorrelationRows(fit, How, true);
  return s + "</table>";
}

QString Heading(const char *What, const QString &Name1, const QString &Name2) {
  return Tr("Bivariate Descriptors") + " - " + Tr(What) + ": " + Name1 + " / " + Name2;
}

}  // namespace

double ConfidenceAlpha(int ConfIx) {
  return Alphas[LevelIx(ConfIx)];
}

QString ConfidenceText(int ConfIx) {
  return QString::fromLatin1(LevelTexts[LevelIx(ConfIx)]);
}

void FormatUnivariateStats(QStringList &Memo, int ConfIx, int MScale, const TUnivariateResult &R) {
  const bool empty = R.NumData == 0;
  const bool metric = MScale == 3 || MScale == 4;
  Memo.append(Tr("No. of Data") + ": " + Count(R.NumData));
  // Scale 1 gets nothing but the count. Scales 3 and 4 get all lines, the others only extremes,
  // quartiles and mode.
  if (MScale == 1) return;
  auto line = [&](const char *label, const QString &value) {
    // The value is already built when this runs, even for empty data, where it is dropped for a
    // dash. The arguments must therefore be harmless to compute with a count of 0; DefinedOf then
    // gives false throughout, which keeps StdError from dividing by zero.
    Memo.append(Tr(label) + (empty ? QStringLiteral(" -") : " " + value));
  };
  const TDefined defined = DefinedOf(R);
  line("Minimum:", Stat(R.Minimum));
  line("Maximum:", Stat(R.Maximum));
  if (metric) {
    line("Sum:", Stat(R.Sum));
    line("Mean:", empty ? QString() : defined.Spread ? MeanText(R, ConfIx) : Stat(R.Mean));
    line("Std. Dev.:", empty ? QString() : defined.Spread ? StdDevText(R) : NotDefined());
    line("Variance:", defined.Spread ? Stat(R.Variance) : NotDefined());
    line("S.E. Mean:", defined.Spread ? Stat(StdError(R)) : NotDefined());
  }
  line("Quartiles:", "Q1 = " + Stat(R.Q1));
  // For empty data the single dash of the "Quartiles:" line stands for all three.
  if (!empty) {
    Memo.append(Tr("Q2:") + Stat(R.Q2) + " (Median)");
    Memo.append(Tr("Q3:") + Stat(R.Q3));
  }
  // Pass 2 leaves Mode at 0 when UnivDenseEst is off, so a text is shown rather than a false mode
  // of 0.
  line("Mode:", UnivDenseEst ? Stat(R.Mode) : Tr("not estimated"));
  if (metric) {
    line("Skewness:", defined.Skewness
                          ? Stat(R.Skewness) + TestSuffix(R.PSkewness, "symmetric")
                          : NotDefined());
    line("Kurtosis:", defined.Kurtosis
                          ? Stat(R.Kurtosis) + TestSuffix(R.PKurtosis, "mesokurtic")
                          : NotDefined());
  }
}

// Takes no measurement scale, so every figure is listed whatever the scale of the data.
QString FormatUnivariateStatsHtml(int ConfIx, const TUnivariateResult &R) {
  QString s = TableStart + Row(Tr("No. of Data"), Count(R.NumData));
  if (R.NumData == 0) {
    for (const char *label : {"Minimum", "Maximum", "Sum", "Mean", "Std. Dev.", "Variance",
                              "S.E. Mean", "Quartiles", "Mode", "Skewness", "Kurtosis"})
      s += Row(Tr(label), QStringLiteral("-"));
    return s + "</table>";
  }
  const TDefined defined = DefinedOf(R);
  const QString none = NotDefined();
  s += Row(Tr("Minimum"), Stat(R.Minimum)) + Row(Tr("Maximum"), Stat(R.Maximum)) +
       Row(Tr("Sum"), Stat(R.Sum)) +
       Row(Tr("Mean"), defined.Spread ? MeanText(R, ConfIx) : Stat(R.Mean)) +
       Row(Tr("Std. Dev."), defined.Spread ? StdDevText(R) : none) +
       Row(Tr("Variance"), defined.Spread ? Stat(R.Variance) + " (" + Tr("Population") + ": " +
                                                Stat(PopulationVariance(R)) + ")"
                                          : none) +
       Row(Tr("S.E. Mean"), defined.Spread ? Stat(StdError(R)) : none) +
       Row(Tr("Quartiles"), "Q1=" + Stat(R.Q1)) + Row(QString(), "Q2=" + Stat(R.Q2) + " (Median)") +
       Row(QString(), "Q3=" + Stat(R.Q3)) +
       Row(Tr("Mode"), UnivDenseEst ? Stat(R.Mode) : "(" + Tr("not estimated") + ")") +
       Row(Tr("Skewness"), defined.Skewness
                               ? Stat(R.Skewness) + TestSuffix(R.PSkewness, "symmetric")
                               : none) +
       Row(Tr("Kurtosis"), defined.Kurtosis
                               ? Stat(R.Kurtosis) + TestSuffix(R.PKurtosis, "mesokurtic")
                               : none);
  return s + "</table>";
}

QString FormatBivariateStatsHtml(int Col1, int Col2, const TDataTable &Table) {
  if (Col1 == Col2 || Table.MScaleType(Col1) == stNominal || Table.MScaleType(Col2) == stNominal)
    return {};
  // One ordinal column is enough to drop Pearson's coefficient, which relies on distances between
  // values and not just on their order.
  const bool ordinal = Table.MScaleType(Col1) == stOrdinal || Table.MScaleType(Col2) == stOrdinal;
  const TPairing how{!ordinal, true, NotAvailableFit};
  return BivariateBlock(Heading("Variables", Table.ColName(Col1), Table.ColName(Col2)), Table, how,
                        [&](TCurveFit &fit, bool MarkedOnly) {
                          // A pair counts only when both cells hold numbers, so a gap in either
                          // column drops the row. The mark test is asked of the row and not of the
                          // two cells.
                          for (int r = 1; r <= Table.NrOfRows(); ++r)
                            if (Table.IsNumber(Col1, r) && Table.IsNumber(Col2, r) &&
                                (!MarkedOnly || Table.IfRowHasCellState(r, csMarkedAny)))
                              fit.EnterStatValue(Table.Elem(Col1, r), Table.Elem(Col2, r));
                        });
}

QString FormatBivariateStatsHtmlRows(int Row1, int Row2, const TDataTable &Table) {
  if (Row1 == Row2) return {};
  // Rows cross columns that may differ in scale; no scale is tested here, Pearson's coefficient is
  // always shown and the limit of 2000 pairs does not apply.
  const TPairing how{true, false, UndefinedFit};
  return BivariateBlock(Heading("Rows", Table.RowName(Row1), Table.RowName(Row2)), Table, how,
                        [&](TCurveFit &fit, bool MarkedOnly) {
                          for (int c = 1; c <= Table.NrOfColumns(); ++c)
                            if (Table.IsNumber(c, Row1) && Table.IsNumber(c, Row2) &&
                                (!MarkedOnly || Table.IfColHasCellState(c, csMarkedAny)))
                              fit.EnterStatValue(Table.Elem(c, Row1), Table.Elem(c, Row2));
                        });
}
