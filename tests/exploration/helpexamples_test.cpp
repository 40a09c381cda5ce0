// The worked examples of the statistics, exploration and data tool pages: every number an example
// gives is the text that the window's own calculation prints for the bundled sample data (the
// numbers recomputed with scipy agree).
#include "charts/dendrogramdata.h"
#include "controls/numlabtext.h"
#include "dataedit/corrfunc.h"
#include "dataedit/corrtable.h"
#include "dataedit/crossterms.h"
#include "dataedit/dichotomize.h"
#include "dataedit/fftspectrum.h"
#include "dataedit/filterengine.h"
#include "dataedit/imputation.h"
#include "dataedit/interpolation.h"
#include "dataedit/signalintegration.h"
#include "dataedit/spikedetect.h"
#include "datatable/datatable.h"
#include "datatable/grid/gridtext.h"
#include "exploration/anovacalc.h"
#include "exploration/cfmetricscalc.h"
#include "exploration/clustertables.h"
#include "exploration/contingencycalc.h"
#include "exploration/distcalc.h"
#include "exploration/plotcalc.h"
#include "exploration/plotstatsview.h"
#include "exploration/stattests.h"
#include "exploration/univregreport.h"
#include "exploration/univstats.h"
#include "exploration/vifcalc.h"
#include "foundation/formatting.h"
#include "matrix/matrix.h"
#include "shell/commdata.h"
#include "shell/protocolreport.h"
#include "statistics/cfevaluator.h"
#include "statistics/curvefit.h"
#include "statistics/fastfourier.h"

#include "explorationfixture.h"
#include "tests/common/helpexamples.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <memory>

namespace helpexamples {

// The calculations' texts in English: a "BF_" key is its English text.
QString English(const QString &Key, const QStringList &Params) {
  // Texts without the "BF_" prefix pass through unchanged. The parameters are numbered from 1 in
  // the text, so Params[0] replaces "<%1%>".
  QString text = Key.startsWith(QLatin1String("BF_")) ? Key.mid(3) : Key;
  for (int i = 0; i < Params.size(); ++i)
    text.replace(QStringLiteral("<%") + QString::number(i + 1) + QStringLiteral("%>"), Params[i]);
  return text;
}

// The table is loaded at the first call and shared by the examples after that. It is handed out as
// const; an example that marks, fills or appends cells loads its own copy, so that the order of
// the tests does not matter.
const TDataTable &Wine() {
  static const std::unique_ptr<TDataTable> wine = [] {
    auto t = std::make_unique<TDataTable>();
    EXPECT_TRUE(LoadWine(*t));
    return t;
  }();
  return *wine;
}

// Columns are counted from 1. The 13 measured variables come first and Cultivar is the class
// column behind them, which is why loops over the variables stop before Cultivar.
constexpr int Alcohol = 1, Proline = 13, Cultivar = 14;

// ---- the distribution calculator: its labels show 5 decimals for probabilities and the
// critical z, 4 for the other critical values.

QString Shown(double Value, int Decimals) {
  // Formats through the same routine as the number labels, so rounding and notation are those of
  // the label and not of a separate print call.
  TNumLabFormat format;
  format.Precision = Decimals;
  return NumLabValueText(Value, format);
}

QString UpperTail(TDistKind Kind, const TDistArgs &Args) {
  // The limits of the distribution's own page go into the calculation, here and in Critical, so
  // both work over the same range as the calculator.
  const TDistRange r = PageRange(Kind);
  return Shown(ProbabilityHalf(Kind, Args, r.XLow, r.XHigh).Result, 5);
}

TDistHalf Critical(TDistKind Kind, const TDistArgs &Args) {
  const TDistRange r = PageRange(Kind);
  return CriticalHalf(Kind, Args, r.XLow, r.XHigh);
}

// The order of the returned texts is the order of the gaps in the help sentence: the probability
// of 1.96, both critical z values, the critical t, the critical F, the binomial probability.
QStringList DistributionNumbers() {
  TDistArgs normal;
  normal.Value = 1.96;
  normal.Alpha = 0.05;
  normal.TwoSided = true;
  const TDistHalf z = Critical(dkNormal, normal);
  // The copy keeps alpha 0.05 and the two-sided setting; df 176 is the 178 wines minus 2.
  TDistArgs t = normal;
  t.Df1 = 176;
  // A fresh set of arguments, so nothing two-sided is carried over from the normal case. The
  // degrees of freedom are 3 - 1 = 2 for the cultivars and 178 - 3 = 175 for the wines.
  TDistArgs f;
  f.Df1 = 2;
  f.Df2 = 175;
  f.Alpha = 0.05;
  TDistArgs binom;
  binom.SampleSize = 15;
  // The probability is given in percent: 50 means 0.5.
  binom.PPercent = 50;
  binom.Value = 10;
  return {UpperTail(dkNormal, normal),
          Shown(z.Upper, 5),
          Shown(z.Lower, 5),
          Shown(Critical(dkStudentT, t).Upper, 4),
          Shown(Critical(dkF, f).Upper, 4),
          UpperTail(dkBinomial, binom)};
}

// ---- the univariate statistics window's pages

TUnivStatsRequest AlcoholColumn() {
  TUnivStatsRequest r;
  r.Columns = {Alcohol};
  return r;
}

QStringList Percentiles() {
  // The lines are joined into one text, so a single pattern can search the whole page.
  const QString lines = FrequencyLines(Wine(), AlcoholColumn(), English).join(u'\n');
  QStringList printed;
  // The word boundary in front of the number keeps "5:" from matching inside "25:" or "95:", as
  // there is no boundary between two digits.
  for (const char *p : {"5", "25", "50", "95"})
    printed << Captured(lines,
                        QStringLiteral("\\b") + QLatin1String(p) + QStringLiteral(":\\s+(\\S+)"));
  return printed;
}

QStringList FrequencyRows() {
  const QString lines = FrequencyLines(Wine(), AlcoholColumn(), English).join(u'\n');
  QStringList printed;
  for (const char *value : {"11.030", "11.410", "11.450"}) {
    // The value is escaped because its decimal point would otherwise match any character.
    const QString row = QStringLiteral("^\\s+") + QRegularExpression::escape(value);
    printed << Captured(lines, row + QStringLiteral("\\s+(\\d+)"))
            << Captured(lines, row + QStringLiteral("\\s+\\d+\\s+(\\S+)"));
  }
  // the most frequent values: every row of the largest count, with that count and share
  static const QRegularExpression row(QStringLiteral("^\\s+(\\d\\S*)\\s+(\\d+)\\s+(\\S+)"),
                                      QRegularExpression::MultilineOption);
  // The help sentence has room for two most frequent values. If the data gave another number of
  // them, the list would no longer fit the gaps and the example would fail.
  QStringList modes;
  int most = 0;
  QString share;
  for (const QRegularExpressionMatch &m : row.globalMatch(lines)) {
    const int count = m.captured(2).toInt();
    // A larger count throws away the values collected so far before the next line adds the current
    // one. Counts 3, 6, 6 leave the second and third value; the order of the two lines matters.
    if (count > most) modes.clear(), most = count, share = m.captured(3);
    if (count == most) modes << m.captured(1);
  }
  return printed << modes << QString::number(most) << share;
}

QStringList Descriptors() {
  const QString page = UnivariateDescriptorsHtml(Wine(), AlcoholColumn(), English);
  // The table's labels go through the program's translator, which an earlier test of the same run
  // may have loaded: its English records give "minimum" for "Minimum".
  const auto cell = [&](const char *Label) {
    const QRegularExpression pattern(
        QStringLiteral("<td>") + QLatin1String(Label) + QStringLiteral("</td><td>([^<]*)</td>"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = pattern.match(page);
    // A label that is not found gives a question mark in place of a number, so the missing cell is
    // visible in the failed comparison.
    return m.hasMatch() ? m.captured(1) : QStringLiteral("?");
  };
  // The cell labelled Quartiles is followed by cells for Q2 and Q3 that have no label of their
  // own, so these two are found by their content. The guided tour example takes entries 3 and 4 of
  // this list, Mean and Std. Dev., so their position must not change.
  return {cell("Minimum"),
          cell("Maximum"),
          cell("Sum"),
          cell("Mean"),
          cell("Std. Dev."),
          cell("S.E. Mean"),
          cell("Quartiles"),
          Captured(page, "<td>(Q2=[^<]*)</td>"),
          Captured(page, "<td>(Q3=[^<]*)</td>"),
          cell("Skewness"),
          cell("Kurtosis")};
}

// ---- one-way ANOVA by cultivar

QStringList AnovaNumbers() {
  // Takes the grouping column first and the measured column second; lkAbsolute selects Levene's
  // test on the absolute differences.
  const TAnovaResult a = CalcAnova(Wine(), Cultivar, Alcohol, lkAbsolute);
  const auto cells = AnovaCells(a.Anova, true, English);
  const auto levene = AnovaCells(a.Levene, true, English);
  // Row 0 of the cells is the treatments and row 1 the error. The columns used are 1 for the sum
  // of squares, 2 for DF, 3 for the mean square, 4 for F and 5 for p. The texts are picked in the
  // order of the sentence, not of the table.
  return {cells[0][1],  cells[0][2], cells[1][1],
          cells[1][2],  cells[0][3], cells[1][3],
          cells[0][4],  cells[0][5], Shown(CriticalF(5, a.NGroups, a.NUsed), 3),
          levene[0][4], levene[0][5]};
}

// ---- the statistical tests on marked cells

QStringList TestLines(const char *Button, const std::vector<std::pair<int, int>> &RowsA,
                      const std::vector<std::pair<int, int>> &RowsB, double Ref = 0) {
  // The marks are part of the cell states, so the test works on its own copy and the shared table
  // stays unmarked.
  TDataTable data;
  EXPECT_TRUE(LoadWine(data));
  // Sample A and sample B differ by the mark their rows receive. The mark is added with OR, which
  // keeps the other bits of the state. An empty list for B leaves no B marks, as the one-sample
  // test needs.
  for (const auto &[rows, mark] : {std::pair{&RowsA, csMarkA}, std::pair{&RowsB, csMarkB}})
    for (const auto &[first, last] : *rows)
      for (int r = first; r <= last; ++r)
        data.SetCellState(Alcohol, r, data.CellState(Alcohol, r) | mark);
  TStatTestInput input;
  input.Data = &data;
  input.RefValue = Ref;
  input.Translate = English;
  // The test is looked up by the name of its button and the result is used without a check, so the
  // name must exist.
  return FindStatTest(QLatin1String(Button))->Run(input).Report.Lines;
}

// Nth counts from 0. The same label can appear once per sample, so 1 fetches the mean of the
// second one. Too large an index ends in a question mark.
QString Labelled(const QStringList &Lines, const char *Label, int Nth = 0) {
  const QString text = Lines.join(u'\n');
  const QRegularExpression re(
      QStringLiteral("^\\s*") + QRegularExpression::escape(Label) + QStringLiteral(": (.*)$"),
      QRegularExpression::MultilineOption);
  auto it = re.globalMatch(text);
  for (int i = 0; i < Nth && it.hasNext(); ++i) it.next();
  return it.hasNext() ? it.next().captured(1) : QStringLiteral("?");
}

QStringList TTestNumbers() {
  // Rows 1 to 59 are one cultivar and rows 131 to 178 another, 59 against 48 wines; the rows
  // between them stay unmarked and take no part.
  const QStringList two = TestLines("SB2samplettest", {{1, 59}}, {{131, 178}});
  const QStringList welch = TestLines("SBWelchTest", {{1, 59}}, {{131, 178}});
  // One sample of all 178 rows against the reference value 13.0; RefValue stays at 0 for the two
  // calls above.
  const QStringList one = TestLines("SBtTest", {{1, 178}}, {}, 13.0);
  return {Labelled(two, "Mean"),           Labelled(two, "Mean", 1),
          Labelled(two, "t-statistic"),    Labelled(two, "p(t), 1-sided"),
          Labelled(two, "deg. freedom"),   Labelled(welch, "t-statistic"),
          Labelled(welch, "deg. freedom"), Labelled(one, "t-statistic"),
          Labelled(one, "p(t), 1-sided")};
}

// ---- the contingency table of cultivar and Proline above its median

QStringList ContingencyNumbers() {
  TDataTable data;
  EXPECT_TRUE(LoadWine(data));
  // The index of the new column is fixed before the table grows, so the old columns keep their
  // numbers.
  const int col = data.NrOfColumns() + 1;
  data.SetNrOfColumns(col);
  std::vector<double> proline;
  for (int r = 1; r <= data.NrOfRows(); ++r) proline.push_back(data.Elem(Proline, r));
  std::sort(proline.begin(), proline.end());
  // Of 178 sorted values the 89th and 90th are the middle ones, at the indices 88 and 89. These
  // fixed indices belong to this table size.
  const double median = (proline[88] + proline[89]) / 2;
  for (int r = 1; r <= data.NrOfRows(); ++r) {
    // The comparison is strict, so a wine exactly at the median counts as not above it.
    data.SetElem(col, r, data.Elem(Proline, r) > median ? 1 : 0);
    data.SetCellState(col, r, 0);
  }
  // The scale type is set before the analysis, which reads the new 0/1 column as classes.
  data.SetMScaleType(col, stOrdinal);
  TContingencyResult res;
  // A nonzero return is an error. The empty list then leaves the gaps of the sentence unfilled.
  if (AnalyzeContingency(data, Cultivar, col, res, English) != 0) return {};
  QStringList printed;
  for (int c = 0; c < 3; ++c)
    printed << QString::number(res.Table[c][0]) + QStringLiteral(" / ") +
                   QString::number(res.Table[c][1]);
  // The outer loop runs over the wanted labels, so the values come out in the order of the
  // sentence whatever the order of the result's rows.
  for (const char *label : {"Pearson's Chi2", "Cramer's V", "Contingency Coefficient"})
    for (const auto &[name, value] : res.Rows)
      if (name == QLatin1String(label)) printed << value.simplified();  // as the page shows it
  return printed;
}

// ---- the correlation tables (4 decimals in the grid), the variance inflation factors and the
// univariate regression

// The table of Mode at (column A, column B), as the grid shows it.
QString TableCell(int Mode, int A, int B) {
  TDataTable data;
  EXPECT_TRUE(LoadWine(data));
  TMatrix values;
  EXPECT_TRUE(CalcCorrelationTable(data, Mode, values));
  TDataTable tab;
  FillCorrelationTable(tab, values, data);
  // The smaller index is used as the column and the larger as the row, so the order of A and B
  // does not matter. Malic acid and Hue are read at column 2, row 11.
  return strff(tab.Elem(std::min(A, B), std::max(A, B)), 1, 4);
}

// Positions of the named variables in the wine table, counted from 1 like the columns above.
constexpr int MalicAcid = 2, Magnesium = 5, TotalPhenols = 6, Flavanoids = 7, Hue = 11, OD280 = 12;

QStringList VIFNumbers() {
  std::vector<int> columns;
  for (int c = 1; c < Cultivar; ++c) columns.push_back(c);
  // Stays false: the calculation can be stopped through this flag and takes a progress callback,
  // and neither is needed here.
  const std::atomic<bool> abort = false;
  const TVIFResult vif =
      CalcVIFs(Wine(), columns, std::vector<bool>(columns.size(), true), abort, [](int) {});
  QStringList printed;
  // The entries follow the list of columns from index 0. As that list is 1, 2, 3 and so on without
  // a gap, variable c has the entry c - 1.
  for (int c : {Flavanoids, TotalPhenols, OD280, Magnesium})
    printed << VIFText(vif.Entries[c - 1], English).trimmed();
  return printed;
}

QStringList RegressionNumbers() {
  TUnivRegData data;
  // Total phenols is x and Flavanoids is y; swapping them would change slope and intercept, though
  // not r.
  data.Pairs = CompletePairs(Wine(), TotalPhenols, Flavanoids);
  TCurveFit stats;
  stats.Init();
  // The fit works from the values collected here, so the pairs have to be entered after Init and
  // before FitUnivReg.
  for (const TRegPair &p : data.Pairs) stats.EnterStatValue(p.X, p.Y);
  TUnivRegFit fit;
  // Without a fit there is nothing to print, and the empty list makes the example fail.
  if (!FitUnivReg(stats, rtLinear, 3, 0, fit)) return {};
  // Details and estimate are two separate reports on the same fit; 2.5 is the x value of the help
  // sentence.
  const QString details = RegressionDetails(data, fit, stats, English).join(u'\n');
  const QString estimate = RegressionEstimate(data, fit, stats, 2.5, 95, English).join(u'\n');
  // The window shows the quality of fit with 4 decimals; r is the Pearson table's.
  return {Captured(details, "k = +(\\S+)"),
          Captured(details, "d = +(\\S+)"),
          strff(fit.FitQual, 1, 4),
          TableCell(cmCorr, TotalPhenols, Flavanoids),
          Captured(details, "Durbin-Watson Statistic: (\\S+)"),
          Captured(estimate, "y-hat = (\\S+)")};
}

// ---- the binary classifier metrics of Proline for the Barolo wines

QStringList ClassifierNumbers() {
  TDataTable data;
  EXPECT_TRUE(LoadWine(data));
  const int barolo = data.NrOfColumns() + 1;
  data.SetNrOfColumns(barolo);
  for (int r = 1; r <= data.NrOfRows(); ++r) {
    // The true class is a 0/1 column built from the cultivar: 1 for cultivar 1, Barolo, and 0 for
    // the two others.
    data.SetElem(barolo, r, data.Elem(Cultivar, r) == 1 ? 1 : 0);
    data.SetCellState(barolo, r, 0);
  }
  TCFEvaluator eval;
  eval.CopyTrueFromMatrix(barolo, data.NumericData());
  // The raw Proline values serve as the estimate, so the threshold found below is on the scale of
  // Proline.
  eval.CopyEstFromMatrix(Proline, data.NumericData());
  const TMetricsDiagram roc = CalcMetricsDiagram(eval, mkROC, 0);
  QStringList printed;
  // The values are appended in the order in which MetricsRows lists them, so AUC has to come
  // before the Gini coefficient to match the sentence.
  for (const auto &[label, value] : MetricsRows(eval, roc.AUC, English))
    if (label == QLatin1String("AUC") || label == QLatin1String("Gini Coefficient"))
      printed << value;
  // The order of the calls matters: ConfusionCells is given no threshold and takes what it needs
  // from eval, so it has to follow the Matthews diagram and not the ROC one.
  const TMetricsDiagram mcc = CalcMetricsDiagram(eval, mkMatthews, 0);
  const auto cells = ConfusionCells(eval);
  // Per class the correct count is followed by the total: cells[0][0] of cells[2][0] for the
  // Barolos, cells[1][1] of cells[2][1] for the other wines.
  return printed << strff(mcc.Threshold, 1, 4) << QString::number(cells[0][0])
                 << QString::number(cells[2][0]) << QString::number(cells[1][1])
                 << QString::number(cells[2][1]);
}

// ---- the cluster analysis: Ward, Euclidean, standardized (the window's defaults)

// The cut into three classes: for Barolo, Grignolino and Barbera the size of the class that
// holds most of that cultivar's wines, and how many of them it holds.
QStringList ClusterNumbers() {
  std::vector<int> columns;
  for (int c = 1; c < Cultivar; ++c) columns.push_back(c);
  TDendrogramData tree;
  // Data and both settings are put in place before the analysis is released, so the tree is built
  // from the final state.
  tree.SetSuppressClustAnal(true);
  LoadHCATable(*tree.Data, Wine(), columns, true);
  tree.SetClusterMethod(cmWard);
  tree.SetDistMeasure(dmEuclid);
  tree.SetSuppressClustAnal(false);
  std::vector<double> heights;
  for (int k = 1; k <= tree.ClustDist().NrOfElem(); ++k)
    heights.push_back(tree.ClustDist().Elem(k));
  // Sorting through reverse iterators puts the largest height first.
  std::sort(heights.rbegin(), heights.rend());
  // The cut lies halfway between the second and third largest height. Two merges are then above
  // it, and two merges above a cut leave three classes.
  tree.CalcClasses((heights[1] + heights[2]) / 2);
  std::array<int, 3> sizes{};
  std::array<std::array<int, 3>, 3> counts{};  // [cultivar][class]
  for (int r = 1; r <= Wine().NrOfRows(); ++r) {
    // Turns the class 1..3 into an index 0..2; the clamp keeps an unexpected number inside the
    // arrays.
    const int cls = std::clamp(tree.Data->RowAttrib(r), 1, 3) - 1;
    ++sizes[cls];
    ++counts[std::clamp(int(Wine().Elem(Cultivar, r)), 1, 3) - 1][cls];
  }
  QStringList printed;
  for (const auto &cultivar : counts) {
    // The class that holds most wines of a cultivar stands for it. The distance from begin() is
    // the index of that class, which fetches its total size, wines of other cultivars included.
    const auto most = std::max_element(cultivar.begin(), cultivar.end());
    printed << QString::number(*most) << QString::number(sizes[most - cultivar.begin()]);
  }
  return printed;
}

// ---- the signal tools

QStringList InterpolationNumbers() {
  // At x = 13 the line through the first two points gives 2 + (3 - 2) / 2 = 2.5. The parabola
  // through all three is 2.8 + 0.5u - 0.3u² with u = x - 13, which gives 2.975 at 13.5.
  const TRefPoint p1{12, 2}, p2{14, 3}, p3{13, 2.8};
  double linear = 0, quadratic = 0;
  QString message;
  EstimateLinear(p1, p2, 13, linear, message);
  EstimateQuadratic(p1, p2, p3, 13.5, quadratic, message);
  TNumLabFormat shown;  // the estimate's label
  shown.DisplayType = dtFloat;
  shown.Precision = EstimateDigits;
  return {NumLabValueText(linear, shown), NumLabValueText(quadratic, shown)};
}

QStringList IntegrationNumbers() {
  TBasePoints base;
  // Fills the baseline point at row 18, the next call the one at row 160. Both must be set before
  // the integration with ibAutomatic, which is handed this base.
  AutoBasePoint(Wine(), Alcohol, 18, false, base.P1x, base.P1y);
  AutoBasePoint(Wine(), Alcohol, 160, false, base.P2x, base.P2y);
  // The first total is taken without a baseline, the last one with it; the two baseline heights
  // are printed between them, as in the sentence.
  return {Shown(IntegrateColumn(Wine(), Alcohol, 18, 160, ibNone, base).Total, 3),
          strff(base.P1y, 1, 2), strff(base.P2y, 1, 2),
          Shown(IntegrateColumn(Wine(), Alcohol, 18, 160, ibAutomatic, base).Total, 3)};
}

QStringList AutocorrelationNumbers() {
  // The same column is given for both signals, which turns the cross correlation into the
  // autocorrelation.
  const TSignalPair flavanoids = ReadSignalPair(Wine(), Flavanoids, Flavanoids);
  QStringList printed;
  for (int shift : {1, 10, 50, 80})
    printed << Shown(CorrCoeffAtShift(flavanoids, shift, 1, Wine().NrOfRows()), 5);
  return printed;
}

// The Details table's Magnitude column at lines 0, 1 and 2.
QStringList SpectrumNumbers() {
  TFastFourier fourier;
  // The spectrum size is set before the segment is loaded, because it determines how many rows go
  // into it. The help page gives 128 for the 178 rows, so the rows behind 128 are not used.
  fourier.SetSpectrumSize(DefaultSpectrumSize(Wine().NrOfRows()));
  LoadSegment(fourier, Wine(), Flavanoids, 1);
  fourier.Transform();
  const QStringList lines = SpectrumTableLines(fourier);
  QStringList printed{QString::number(fourier.SpectrumSize())};
  for (int k = 0; k < 3; ++k) printed << lines[k + 1].split(u' ', Qt::SkipEmptyParts).value(7);
  return printed;
}

// ---- the data tools, whose results the data editor shows with its 3 decimals

QString InEditor(double Value) {
  // Uses the formatter of the grid, so the numbers are rounded as the data editor shows them.
  return FormatGridNumber(Value, 1, 3);
}

QStringList FilterNumbers() {
  TDataTable data;
  EXPECT_TRUE(LoadWine(data));
  TDataTable coeffs;
  // A moving average over 11 points reaches five rows to either side, so row 7 is the mean of rows
  // 2 to 12.
  SetFilterCoeffs(fltMavg, 11, coeffs);
  TFilterJob job;
  job.VarList = {Alcohol};
  job.Last = data.NrOfRows();
  // In this mode the result goes into a new column and the source column stays as it is.
  job.OverWriteMode = 1;
  PerformFiltering(job, data, nullptr, coeffs, {}, 1);
  // Read after the filtering: the count has grown by the new column, which is the last one.
  const int col = data.NrOfColumns();
  // The statement on the empty rows is derived from the rows at the borders, 6, 172 and 173. If a
  // border moves, another text is returned and the example fails.
  return {data.ColName(col), InEditor(data.Elem(col, 7)),
          data.IsEmpty(col, 6) && data.IsEmpty(col, 173) && !data.IsEmpty(col, 172)
              ? QStringLiteral("rows 1 to 6 and 173 to 178 are empty")
              : QStringLiteral("other rows are empty")};
}

QStringList ImputationNumbers() {
  QStringList printed;
  for (TImputeMethod method : {imLinear, imMeanFill, imPropagateDown}) {
    // Imputation fills the gaps in the table itself, so each method starts from a freshly loaded
    // copy.
    TDataTable data;
    EXPECT_TRUE(LoadWine(data));
    // The neighbours of the gap are the same for all methods and are printed in the first pass
    // alone, before anything is emptied.
    if (printed.isEmpty())
      printed << InEditor(data.Elem(Alcohol, 4)) << InEditor(data.Elem(Alcohol, 7));
    // With rows 5 and 6 empty, 176 of the 178 wines remain for the mean.
    data.SetIsEmpty(Alcohol, 5, true);
    data.SetIsEmpty(Alcohol, 6, true);
    TImputeOptions options;
    options.Method = method;
    ImputeTable(data, {Alcohol}, options);
    printed << InEditor(data.Elem(Alcohol, 5));
    // Linear interpolation gives two different values for the two rows. The other two methods fill
    // the same value twice, so row 5 is enough for them.
    if (method == imLinear) printed << InEditor(data.Elem(Alcohol, 6));
  }
  return printed;
}

QStringList CrossTermNumbers() {
  TDataTable terms;
  // Three variables give three squares and three mixed products, six terms in all.
  MakeCrossTerms(Wine(), {Alcohol, MalicAcid, 3}, ctSquares | ctMixed, terms);
  QStringList printed{QString::number(terms.NrOfColumns())};
  // The help pages are Markdown, where a bare asterisk would start emphasis, so the page and the
  // expected names both carry a backslash before it.
  for (int c = 1; c <= terms.NrOfColumns(); ++c)
    printed << terms.ColName(c).replace(u'*', QStringLiteral("\\*"));
  // Column 4 is the first mixed term after the three squares: Alcohol times Malic acid, 14.23 ·
  // 1.71 = 24.333 in row 1.
  return printed << InEditor(terms.Elem(4, 1));
}

// How many cells become 1.
int Ones(TDichoOptions Options) {
  TDataTable data;
  EXPECT_TRUE(LoadWine(data));
  // The column is overwritten with 0 and 1 in place, so a copy is loaded for each count.
  Dichotomize(data, Options);
  int ones = 0;
  // The comparison yields 0 or 1, so the sum is the number of cells that became 1.
  for (int r = 1; r <= data.NrOfRows(); ++r) ones += data.Elem(Options.Index, r) == 1;
  return ones;
}

QStringList DichotomizeNumbers() {
  // Threshold and quantile stay at their defaults, which the help page describes as the median of
  // 13.05. The second set changes the kind of threshold to the mean, the third keeps the kind and
  // moves the quantile to 0.75.
  TDichoOptions median;
  median.Index = Alcohol;
  TDichoOptions mean = median;
  mean.Threshold = dtMean;
  TDichoOptions proline;
  proline.Index = Proline;
  proline.Quantile = 0.75;
  return {QString::number(Ones(median)), QString::number(Ones(mean)),
          QString::number(Ones(proline))};
}

QStringList SpikeNumbers() {
  QStringList printed;
  // The order is that of the sentence: first the count at 1 %, then the one at 5 %. Each level
  // works on a fresh table, since the detection leaves marks in the cells.
  for (double alpha : {0.01, 0.05}) {
    TDataTable data;
    EXPECT_TRUE(LoadWine(data));
    TSpikeSettings settings;
    settings.Alpha = alpha;
    const int spikes = DetectSpikes(data, settings);
    printed << QString::number(spikes);
    // The cells that the sentence names are checked at the 1 % level. For one without the mark an
    // extra text is added, which upsets the list and makes the example fail.
    if (alpha == 0.01)
      for (const auto &[col, row] : {std::pair{MalicAcid, 106}, {Magnesium, 26}, {4, 60}, {4, 175}})
        if (!(data.CellState(col, row) & csMarkA)) printed << QStringLiteral("unmarked cell");
  }
  return printed;
}

// ---- the plot windows and the bivariate report

// A plot window's double click on its column: mean and standard deviation of the page it shows.
QStringList PlotStatisticsNumbers() {
  TPlotParams params;
  // Sets the defaults of a new plot window and must come first, as it would overwrite the settings
  // made below.
  SetNewWindowParams(params);
  params.DataRange = hrColumn;
  params.DispIx[1] = Magnesium;
  // The page is for a column plot, so the histogram argument is passed empty.
  const QString page = PlotStatisticsHtml(params, Wine(), THistoData());
  // The first pattern stops at a plus sign or at the end of the cell, so whatever follows the mean
  // behind a plus is left out.
  return {Captured(page, "<td>Mean</td><td>([^+<]*)"),
          Captured(page, "<td>Std. Dev.</td><td>(\\S+)")};
}

// The histogram of Alcohol with the automatic bins.
QStringList HistogramNumbers() {
  TPlotParams params;
  SetNewWindowParams(params);
  params.DataRange = hrColumn;
  params.KindOfDisp = kdHisto;
  // The number of bins is left to the program; HistBinMode has to be set before CalcHistogram,
  // which returns the bins it used.
  params.HistBinMode = hbmOpti;
  THistoData histo;
  // The range is one column over all rows, given as first column, first row, last column, last
  // row.
  CalcHistogram(Wine(), params, {Alcohol, 1, Alcohol, Wine().NrOfRows()}, false, histo);
  return {QString::number(histo.NData), QString::number(histo.NumBins)};
}

// The bivariate report of two columns: its count and Pearson's r.
QStringList BivariateNumbers(int X, int Y) {
  // Both numbers are taken from one report, so count and correlation belong to the same pairs. The
  // scatter plot example drops the count with mid(1).
  const QString lines = XYProtocolLines(X, Y, Wine()).join(u'\n');
  return {Captured(lines, "No. of Data: (\\S+)"), Captured(lines, "Pearson's Correlation: (\\S+)")};
}

// The classified box plots of Alcohol: the box names and the whiskers of class 2.
QStringList BoxNumbers() {
  TUnivStatsRequest request = AlcoholColumn();
  // Splits the one column into several boxes. The help page counts four of them: one for all
  // wines, followed by one for each of the three classes.
  request.Classified = true;
  TDataTable boxes;
  FillColumnBoxes(boxes, Wine(), request);
  QStringList printed;
  // The sentence names the first box and the range from the second to the fourth, so the third
  // name is not printed.
  for (int c : {1, 2, 4}) printed << boxes.ColName(c);
  // Class 2 is in column 3, behind the box of all wines. Its whisker ends are the smallest and
  // largest value of that column.
  const TNumCellsSummary grignolino = boxes.SummaryOfNumCells(3, 1, 3, boxes.NrOfRows());
  return printed << strff(grignolino.Minimum, 1, 2) << strff(grignolino.Maximum, 1, 2);
}

// A row holds the test's name, the help page, a passage of that page with {} for each number, and
// the function that returns the texts. They fill the gaps from left to right, so a change to a
// sentence has to be matched in the order and the number of texts its function returns.
INSTANTIATE_TEST_SUITE_P(
    Pages, HelpExamples,
    testing::Values(
        TExampleRow{"DistributionCalculator", "statistical_tables",
                    "Normal: the value 1.96 gives the probability {}; alpha 0.05 two-sided gives "
                    "the critical z value {} and {}. Student's t with df 176 and alpha 0.05 "
                    "two-sided: {} — the critical t of a correlation test on the 178 wines of "
                    "`samples/wine.asc`. F with df 2 and df2 175, alpha 0.05 one-sided: {}, the "
                    "critical F of a [one-way ANOVA](one_way_anova.md) of the three cultivars. "
                    "Binomial with n 15, p 50 %, k 10: {} = P(X > 10)",
                    DistributionNumbers},
        TExampleRow{"Percentiles", "frequencies",
                    "the 5th percentile reads {}, the 25th {} (Q1 on the descriptors page: "
                    "12.35500), the 50th {} and the 95th {}.",
                    Percentiles},
        TExampleRow{"FrequencyTable", "frequencies",
                    "The frequency table starts with 11.030 (count {}, {} %), 11.410 (count {}, "
                    "{} %) and 11.450 (count {}, {} %); the most frequent values are {} and {} "
                    "(count {} each, {} %)",
                    FrequencyRows},
        TExampleRow{"Descriptors", "univariate_descriptors",
                    "Minimum {}, Maximum {}, Sum {}, Mean {}, Std. Dev. {}, S.E. Mean {}, "
                    "Quartiles {}, {}, {} (a spreadsheet gives 12.3625 and 13.6775), Skewness {} "
                    "(no evidence of asymmetry), Kurtosis {} (flatter",
                    Descriptors},
        TExampleRow{"TourDescriptors", "guided_tour",
                    "give its mean {}, standard deviation {} and the other descriptors",
                    [] { return Descriptors().mid(3, 2); }},
        TExampleRow{"OneWayAnova", "one_way_anova",
                    "SS Treatments {} (DF {}), Error {} (DF {}), MSS {} and {}, F-Value {}, "
                    "p-Value {}; the critical F at 5 % is {}. Levene's test (absolute "
                    "differences) gives F = {}, p = {}",
                    AnovaNumbers},
        TExampleRow{"TTests", "statistical_tests",
                    "means {} and {}, t-statistic {}, p(t), 1-sided {} with {} degrees of "
                    "freedom (p is far below 0.0001). The Welch-Test gives t = {} with {} degrees "
                    "of freedom. A 1-Sample "
                    "t-Test of all 178 wines against 13.0 gives t = {} and p(t), 1-sided = {}",
                    TTestNumbers},
        TExampleRow{"Contingency", "contingency_analysis",
                    "the table is Barolo {}, Grignolino {}, Barbera {}. Pearson's Chi2 {}, "
                    "Cramer's V {}, Contingency Coefficient {}",
                    ContingencyNumbers},
        TExampleRow{"ClassifierMetrics", "classifier_metrics",
                    "the AUC is {} (Gini {}) — Proline alone recognises Barolo wines very well. "
                    "With Matthews CC chosen the threshold moves to {}, where {} of the {} Barolos "
                    "and {} of the {} other wines are classified correctly.",
                    ClassifierNumbers},
        TExampleRow{"Clusters", "cluster_analysis",
                    "{} of the {} are Barolo, {} of the {} Grignolino and {} of the {} Barbera",
                    ClusterNumbers},
        TExampleRow{"Covariance", "covariance_matrix",
                    "the covariance of Alcohol and Malic acid of the wine data is {}.",
                    [] { return QStringList{TableCell(cmCovar, Alcohol, MalicAcid)}; }},
        TExampleRow{"Pearson", "cross_correlation_table",
                    "the Pearson table gives {} for Total phenols and Flavanoids and {} for Malic "
                    "acid and Hue",
                    [] {
                      // Two cells of the same table, each calculated from a newly loaded copy of
                      // the data.
                      return QStringList{TableCell(cmCorr, TotalPhenols, Flavanoids),
                                         TableCell(cmCorr, MalicAcid, Hue)};
                    }},
        TExampleRow{"Spearman", "cross_correlation_table_spearman",
                    "the rank correlation of Total phenols and Flavanoids is {} (Pearson's r {})",
                    [] {
                      // The rank correlation comes first and Pearson's r second, in the order of
                      // the sentence; swapped, the two texts would land in each other's gap.
                      return QStringList{TableCell(cmRankCorr, TotalPhenols, Flavanoids),
                                         TableCell(cmCorr, TotalPhenols, Flavanoids)};
                    }},
        TExampleRow{"Determination", "squared_correlation_matrix",
                    "Total phenols and Flavanoids of the wine data give r² = {}",
                    [] { return QStringList{TableCell(cmDeter, TotalPhenols, Flavanoids)}; }},
        TExampleRow{"Scatter", "scatter_matrix",
                    "Alcohol and Malic acid of the wine data give Σxy / 177 = {}.",
                    [] { return QStringList{TableCell(cmScatter, Alcohol, MalicAcid)}; }},
        TExampleRow{"VarianceInflation", "mlr_multicollinearity",
                    "Flavanoids has the largest VIF, {}, followed by Total phenols ({}) and "
                    "OD280/OD315 ({}); Magnesium has the smallest, {}.",
                    VIFNumbers},
        TExampleRow{"SimpleRegression", "simple_regression",
                    "Linear: k = {}, d = {}, quality of fit {} (r = {}). The "
                    "Durbin-Watson statistic is {}: the residuals of neighbouring rows are "
                    "correlated, because the wines are sorted by cultivar. For x = 2.5 the "
                    "estimate is y-hat = {}.",
                    RegressionNumbers},
        TExampleRow{"Interpolation", "interpolate",
                    "the linear estimate at x-value 13 is {}. Add Point 3 (13, 2.8) and choose "
                    "quadratic: the parabola now passes through 2.8 at 13 and gives {} at 13.5.",
                    InterpolationNumbers},
        TExampleRow{"Integration", "integration",
                    "Integral shows {}. With the automatic baseline (from {} at row 18 to {} at "
                    "row 160) it is {}:",
                    IntegrationNumbers},
        TExampleRow{"Autocorrelation", "correlation_function",
                    "The correlation is {} at shift 1, {} at 10 and {} at 50, and rises again to "
                    "{} at 80",
                    AutocorrelationNumbers},
        TExampleRow{"Spectrum", "fft",
                    "N is {} (178 rows), rectangle window. The magnitude at frequency 0 is {}, "
                    "the mean of rows 1–128; the next lines are {} (1/128) and {} (2/128).",
                    SpectrumNumbers},
        TExampleRow{"Filter", "filter",
                    "a column \"{}\" is added. Its row 7 is the mean of rows 2 to 12, {} (the data "
                    "editor shows three decimals); {}.",
                    FilterNumbers},
        TExampleRow{"Imputation", "data_imputation",
                    "(rows 4 and 7 hold {} and {}). Linear Interpolation fills {} and {}; Mean "
                    "Fill fills {} twice, the mean of the other 176 wines; Propagate Down fills "
                    "{} twice.",
                    ImputationNumbers},
        TExampleRow{"CrossTerms", "cross_terms",
                    "{} terms. The appended columns are {}, {}, {}, {}, {} and {}; in row 1, "
                    "Alcohol\\*Malic acid is 14.23 · 1.71 = {}.",
                    CrossTermNumbers},
        TExampleRow{"Dichotomize", "dichotomize",
                    "the threshold is 13.05 and {} of the 178 wines get 1. With Mean (13.00062) {} "
                    "wines get 1. For Proline at the quantile 0.75 (985) {} wines get 1.",
                    DichotomizeNumbers},
        TExampleRow{"Spikes", "spike_detection",
                    "width 5, 1 %, columnwise: {} cells are marked, for instance row 106 of Malic "
                    "acid, row 26 of Magnesium and rows 60 and 175 of Alcalinity of ash. At 5 % "
                    "there are {}.",
                    SpikeNumbers},
        TExampleRow{"PlotStatistics", "plot_window",
                    "a double click shows its Mean {} and Std. Dev. {} for the 178 wines.",
                    PlotStatisticsNumbers},
        TExampleRow{"AutomaticBins", "plot_options",
                    "choose Histogram, Column, Automatic: the {} values of Alcohol fall into {} "
                    "bins.",
                    HistogramNumbers},
        TExampleRow{"BivariateReport", "protocol_window",
                    "the report gives No. of Data {} and Pearson's Correlation {}, and",
                    [] { return BivariateNumbers(TotalPhenols, Flavanoids); }},
        TExampleRow{"ScatterMatrixPair", "scatter_plots",
                    "Double-clicking the cell Alcohol/Proline reports Pearson's Correlation {}.",
                    [] { return BivariateNumbers(Alcohol, Proline).mid(1); }},
        TExampleRow{"ClassifiedBoxes", "boxplots",
                    "four boxes, \"{}\" and \"{}\" to \"{}\". The box of class 1 (Barolo) lies "
                    "highest, that of class 2 (Grignolino) lowest, with whiskers reaching from {} "
                    "to {}.",
                    BoxNumbers}),
    RowName<TExampleRow>);

}  // namespace helpexamples
