// The rows of the empty-cell net and of the scaled net: every calculation the windows and the
// script reach, each run on a table and turned into a text of its results.
#include "netrows.h"

#include "app/programwindows.h"
#include "charts/dendrogramdata.h"
#include "charts/rot3d.h"
#include "dataedit/baselinecorr.h"
#include "dataedit/classnumbers.h"
#include "dataedit/columntoheadings.h"
#include "dataedit/corrfunc.h"
#include "dataedit/corrtable.h"
#include "dataedit/crossterms.h"
#include "dataedit/dichotomize.h"
#include "dataedit/emptycells.h"
#include "dataedit/filterengine.h"
#include "dataedit/imputation.h"
#include "dataedit/indicatorblocks.h"
#include "dataedit/matclipboardops.h"
#include "dataedit/mathtransform.h"
#include "dataedit/matrixwindowops.h"
#include "dataedit/scalingchoice.h"
#include "dataedit/shuffle.h"
#include "dataedit/signalintegration.h"
#include "dataedit/spikedetect.h"
#include "dataedit/textexport.h"
#include "datatable/datatable.h"
#include "exploration/anovacalc.h"
#include "exploration/cfmetricscalc.h"
#include "exploration/clustertables.h"
#include "exploration/contingencycalc.h"
#include "exploration/plotcalc.h"
#include "exploration/plotparams.h"
#include "exploration/scattermatrix.h"
#include "exploration/stattests.h"
#include "exploration/univregmodel.h"
#include "exploration/univregreport.h"
#include "exploration/univstats.h"
#include "exploration/vifcalc.h"
#include "exploration/xyzgridding.h"
#include "foundation/comparemode.h"
#include "foundation/random.h"
#include "learning/adaboostcalc.h"
#include "learning/grownet.h"
#include "learning/kmeanscalc.h"
#include "learning/kohonen.h"
#include "learning/mcldacalc.h"
#include "learning/modelapply.h"
#include "learning/rbfcalc.h"
#include "learning/ridgecalc.h"
#include "matrix/matrix.h"
#include "matrix/vector.h"
#include "regression/mlbfile.h"
#include "regression/mlrcalc.h"
#include "regression/pcacalc.h"
#include "regression/plscalc.h"
#include "regression/rot3ddata.h"
#include "regression/varselcalc.h"
#include "scripting/bindings/classtables.h"
#include "scripting/bindings/datatablebinding.h"
#include "scripting/library/scriptoutput.h"
#include "scripting/python/pythonapi.h"
#include "scripting/python/pythonbridge.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/matrixscaling.h"
#include "shell/scriptservice.h"
#include "shell/windowregistry.h"
#include "statistics/cfevaluator.h"
#include "statistics/curvefit.h"
#include "statistics/expreval.h"
#include "statistics/mblearner.h"
#include "statistics/plsmodel.h"
#include "statistics/rndforest.h"

#include <QDateTime>
#include <QFile>
#include <QPointF>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace netrows {

// Builds the table of five columns and twelve rows on which the net runs. Two tables that differ
// only in Stored must give the same result text, because a number under the empty state does not
// count. Column 3 holds three groups of four rows, the row attributes run 1, 2, 3, 1 and so on,
// column 1 is marked as block A and column 2 as block B.
std::unique_ptr<TDataTable> NetTable(double Stored) {
  // Each inner list is one column, so the number of column c and row r stands at values[c - 1][r -
  // 1], while the table itself counts both from 1.
  static const double values[5][12] = {
      {5.1, 4.9, 6.3, 5.8, 7.1, 6.5, 5.5, 4.7, 6.9, 6.0, 5.2, 6.7},
      {3.5, 3.0, 3.3, 0, 3.0, 2.8, 2.6, 3.2, 3.1, 2.2, 3.4, 3.0},
      {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3},
      {1.4, 1.3, 6.0, 5.1, 5.9, 4.6, 4.0, 1.6, 5.4, 5.0, 1.5, 5.2},
      {0.2, 0.4, 2.5, 1.9, 2.1, 1.5, 1.3, 0.2, 2.3, 1.5, 0.1, 2.3}};
  auto table = std::make_unique<TDataTable>();
  TDataTable &t = *table;
  t.Resize(5, 12);
  for (int c = 1; c <= 5; ++c) {
    t.SetColName(c, QStringLiteral("V") + QString::number(c));
    for (int r = 1; r <= 12; ++r) t.SetElem(c, r, values[c - 1][r - 1]);
  }
  for (int r = 1; r <= 12; ++r) {
    t.SetRowName(r, QStringLiteral("R") + QString::number(r));
    t.SetRowAttrib(r, (r - 1) % 3 + 1);
    t.SetCellState(1, r, csMarkA);
    t.SetCellState(2, r, csMarkB);
  }
  // The number goes in before the state, so the cell ends up empty whatever SetElem does to
  // states. The B mark stays on it, which puts the empty cell inside block B: routines over marked
  // cells meet it and have to pass over it by its state.
  t.SetElem(EmptyCol, EmptyRow, Stored);
  t.SetCellState(EmptyCol, EmptyRow, csMarkB | csEmpty);
  return table;
}

// Seventeen significant digits tell any two different doubles apart, so a change in the last bit
// already makes two result texts differ. A leaked 1e300 comes out with the e+300 that the test
// searches for.
QString Number(double v) {
  return QString::number(v, 'g', 17);
}

// Goes through the matrix row by row although Elem takes the column first; both indices start at
// 1. A matrix without rows or columns gives an empty text.
QString Numbers(const TMatrix &m) {
  QStringList out;
  for (int r = 1; r <= m.NrOfRows(); ++r)
    for (int c = 1; c <= m.NrOfColumns(); ++c) out << Number(m.Elem(c, r));
  return out.join(u' ');
}

// Keeps the message key and its parameters untranslated. For rows under ruRefuses the test
// searches the text for the column and row of the empty cell, so the parameters have to be part of
// it.
QString RefusalText(const TInputRefusal &Refusal) {
  return Refusal.Key + u' ' + Refusal.Params.join(u' ');
}

// Runs one statistical test and joins what it hands back: the start check's answer, the error, the
// report, the marked cells and the chart points. A stored number that reached only one of these
// still changes the text.
QString StatTestText(const TStatTestDef &Def, const TDataTable &Data) {
  TStatTestInput input;
  input.Data = &Data;
  // In the data's unit: the first cell holds 5.1 on the net's table.
  const double unit = Data.Elem(1, 1) / 5.1;
  // A mean or a standard deviation asked for as reference grows with the data and is multiplied by
  // the unit; the other kinds get the plain 0.3. On a table scaled by 1000 the first cell is 5100,
  // the unit 1000 and the reference mean 5500 instead of 5.5.
  input.RefValue = Def.Ask == riMean ? 5.5 * unit : Def.Ask == riStdDev ? 0.8 * unit : 0.3;
  input.MarkOutliers = true;
  const TStatTestResult r = Def.Run(input);
  // StartError only adds its text here and stops nothing: the test has already run above, so both
  // answers stand side by side.
  QStringList out{RefusalText(StartError(Def, Data)), r.ErrorKey, r.ErrorParams.join(u' ')};
  out << r.Report.Lines;
  for (const auto &[c, row] : r.MarkA) out << QString::number(c) + u',' + QString::number(row);
  for (const QPointF &p : r.ChartPoints) out << Number(p.x()) + u',' + Number(p.y());
  return out.join(u'\n');
}

// The tests whose pairs are A and B side by side; the others take each block's values.
bool PairedTest(const TStatTestDef &Def) {
  // NetRows takes both the rule and the comparison with the shortened table from this answer.
  // Where A and B are paired, the row of the empty cell drops out whole, so removing it must not
  // change the result. A test on separate blocks loses only B's value and still counts A's value
  // of that row.
  const QString b = QLatin1String(Def.Button);
  return b == "SBMatchedP" || b == "SButWilcoxonPairDiff" || b == "SButCorr" ||
         b == "SbutChi2TestFq";
}

// The analysis is held back while the rows are loaded and the method and distance are chosen, and
// is let go before ClustDist is read. The distances show the numbers used, the row names show
// which rows took part and in what order.
QString ClusterText(const TDataTable &Data) {
  TDendrogramData d;
  d.SetSuppressClustAnal(true);
  const std::vector<int> rows = LoadHCATable(*d.Data, Data, {1, 2, 4}, true);
  d.SetClusterMethod(cmWard);
  d.SetDistMeasure(dmEuclid);
  d.SetSuppressClustAnal(false);
  QStringList out;
  for (int k = 1; k <= d.ClustDist().NrOfElem(); ++k) out << Number(d.ClustDist().Elem(k));
  for (int k = 1; k <= d.Data->NrOfRows(); ++k) out << d.Data->RowName(k);
  return out.join(u' ');
}

// Takes each pair of columns a < b once, first without and then with the squared flag: five
// columns give 10 pairs and 20 numbers. All rows are offered, so it is left to
// PairwiseProfileDistance to pass over a row where one of the two cells is empty.
QString CorrStructText(const TDataTable &Data) {
  std::vector<int> rows;
  for (int r = 1; r <= Data.NrOfRows(); ++r) rows.push_back(r);
  QStringList out;
  for (bool squared : {false, true})
    for (int a = 1; a <= Data.NrOfColumns(); ++a)
      for (int b = a + 1; b <= Data.NrOfColumns(); ++b)
        out << Number(PairwiseProfileDistance(Data, rows, a, b, squared));
  return out.join(u' ');
}

QString AnovaText(const TDataTable &Data, int TreatCol, int DepCol) {
  // The counts of groups and of used values are written beside the sums of squares, F and p of
  // both tables, so a row counted by mistake shows even where the sums hardly move.
  const TAnovaResult r = CalcAnova(Data, TreatCol, DepCol, lkAbsolute);
  QStringList out{r.ErrorKey, QString::number(r.NGroups), QString::number(r.NUsed)};
  for (const TAnovaTable *t : {&r.Anova, &r.Levene}) {
    for (double ss : t->SS) out << Number(ss);
    out << Number(t->F) << Number(t->p);
  }
  return out.join(u' ');
}

QString CorrTableText(const TDataTable &Data, int Mode) {
  // The routine takes a table it may prepare; the net's table stays as it is.
  TDataTable copy;
  copy.CopyContentsFrom(&Data);
  TMatrix out;
  // A false result means that there is no finished table. The fixed word then takes its place, so
  // the contents of an unfinished matrix are not compared.
  if (!CalcCorrelationTable(copy, Mode, out)) return QStringLiteral("aborted");
  return Numbers(out);
}

// Takes the place of the message lookup: the report routines receive it as a function and get back
// the key followed by its parameters, so no translation enters the results. A key MSG_X with the
// parameters 3 and 7 gives "MSG_X 3 7". The test relies on this form when it drops lines that
// begin with a message key.
QString Key(const QString &Key, const QStringList &Params) {
  return (QStringList(Key) + Params).join(u' ');
}

QString UniVarStatText(const TDataTable &Data) {
  // One request serves the descriptors and the frequency lines, so both parts of the text cover
  // the same columns. V1 and V4 keep their numbers in the row of the empty cell, which is why this
  // result is not compared with the table without that row.
  TUnivStatsRequest request;
  request.Columns = {1, 2, 4};
  return UnivariateDescriptorsHtml(Data, request, Key) + u'\n' +
         FrequencyLines(Data, request, Key).join(u'\n');
}

QString ContingencyText(const TDataTable &Data) {
  // The scale types can only be set on a copy, since Data is const. Both columns are made ordinal
  // before the analysis reads them; column 3 brings the levels 1 to 3.
  TDataTable copy;
  copy.CopyContentsFrom(&Data);
  copy.SetMScaleType(EmptyCol, stOrdinal);
  copy.SetMScaleType(3, stOrdinal);
  TContingencyResult r;
  // The analysis runs while the list is being initialised, so r is filled before the loops below
  // read it. Its return value stands first in the text.
  QStringList out{QString::number(AnalyzeContingency(copy, 3, EmptyCol, r, Key))};
  for (const auto &line : r.Table)
    for (int n : line) out << QString::number(n);
  for (const auto &[label, value] : r.Rows) out << label + u' ' + value;
  return out.join(u'\n');
}

QString VIFText(const TDataTable &Data) {
  // The abort flag stays false and the progress callback does nothing, so nothing here cuts the
  // calculation short. The numbers of included columns and objects are written as well, because
  // they show a row taken in by mistake directly.
  const std::atomic<bool> abort{false};
  const TVIFResult r = CalcVIFs(Data, {1, 2, 4, 5}, {true, true, true, true}, abort, [](int) {});
  QStringList out{QString::number(r.NIncluded), QString::number(r.NObjects)};
  for (const TVIFEntry &e : r.Entries) out << QString::number(e.State) + u' ' + Number(e.R2);
  return out.join(u' ');
}

QString XYZText(const TDataTable &Data) {
  // V1 serves as x, the empty cell's column as y and V4 as z. Coordinates and moments are both
  // written: a row that is missing from the points but still counted in the means would only show
  // in the means.
  TXYZSample x;
  QStringList out{QString::number(GatherXYZSample(Data, 1, EmptyCol, 4, x))};
  for (const TDoubleArray *v : {&x.X, &x.Y, &x.Z})
    for (double d : *v) out << Number(d);
  out << Number(x.MeanX) << Number(x.MeanY) << Number(x.SdX) << Number(x.SdY);
  return out.join(u' ');
}

QString SpikesText(const TDataTable &Data) {
  // Each spike is written as value:count. An empty cell that was sorted in would add a spike or
  // raise the count of one.
  QStringList out;
  for (const TSpike &spike : DiagonalSpikes(Data, EmptyCol))
    out << Number(spike.Value) + u':' + QString::number(spike.Count);
  return out.join(u' ');
}

QString RegressionPairsText(const TDataTable &Data) {
  // Writes the pairs in the order in which CompletePairs returns them. The same pairs are the
  // input of RegressionDetailsText, so a difference there can be traced to the selection or to the
  // fit.
  QStringList out;
  for (const TRegPair &p : CompletePairs(Data, 1, EmptyCol))
    out << Number(p.X) + u',' + Number(p.Y);
  return out.join(u' ');
}

// The details report of the straight line of the empty cell's column on V1: coefficients,
// residual tests and the analysis of variance.
QString RegressionDetailsText(const TDataTable &Data) {
  TUnivRegData data;
  data.Pairs = CompletePairs(Data, 1, EmptyCol);
  TCurveFit stats;
  stats.Init();
  // The sums of the fit are fed from the very pairs that go into the report's data. If a pair
  // entered only one of the two, the residuals and the coefficients would belong to different
  // samples.
  for (const TRegPair &p : data.Pairs) stats.EnterStatValue(p.X, p.Y);
  TUnivRegFit fit;
  if (!FitUnivReg(stats, rtLinear, 1, 0, fit)) return QStringLiteral("no fit");
  QStringList lines = RegressionDetails(data, fit, stats);
  // The intercept depends on the origin by nature.
  const qsizetype d = lines.indexOf(QRegularExpression(QStringLiteral("\\s*d = .*")));
  // The search matches a whole line. That line is taken out of the list and put behind OriginPart,
  // so the part in front holds nothing of the intercept; if there is no such line, nothing follows
  // the separator.
  const QString intercept = d >= 0 ? lines.takeAt(d) : QString();
  return lines.join(u'\n') + OriginPart + intercept;
}

QString PlotText(const TDataTable &Data) {
  // Both plots get the same block, rows 1 to 12 of the empty cell's column. Of the histogram only
  // bins with a count above 0 are written, each with its number, so a value that moves to another
  // bin changes the text although the total stays.
  const TPlotBlock block{EmptyCol, 1, EmptyCol, 12};
  const TNProbResult n = CalcNProbPlot(Data, block, false);
  QStringList out{Number(n.Mean), Number(n.StdDev), Number(n.Slope)};
  for (const TNProbPoint &p : n.Points) out << Number(p.Value) + u',' + Number(p.Z);
  TPlotParams params;
  THistoData histo;
  CalcHistogram(Data, params, block, false, histo);
  out << QString::number(histo.NData) << Number(histo.HistoMean) << Number(histo.HistoVari);
  for (int b = 0; b <= 1001; ++b)
    if (const int count = histo.HistoBinCount(b); count > 0)
      out << QString::number(b) + u':' + QString::number(count);
  // The probability plot's intercept is the mean over the deviation.
  return out.join(u' ') + OriginPart + Number(n.Intercept);
}

// Strings the arrays together without marking where one ends: {1, 2} and {3} give the same "1 2 3"
// as {1} and {2, 3}. The order in which a caller lists its arrays is therefore the only key to the
// text.
QString ArraysText(const TDouble2DArray &Arrays) {
  QStringList out;
  for (const TDoubleArray &a : Arrays)
    for (double v : a) out << Number(v);
  return out.join(u' ');
}

// Tells FitText which side of OriginPart the constant belongs to: ShiftedConstant leaves it among
// the other numbers, RawConstant puts it behind the separator.
enum TConstant { ShiftedConstant, RawConstant };

// The coefficients with their uncertainty factors, the residuals and the statistics of a fit with
// a constant last; a raw constant depends on the data's origin, as does its factor.
QString FitText(const TMLRSetup &Setup, const TMLRResult &Fit, TConstant Constant) {
  const size_t k = Setup.SelColumns.size();
  // Both vectors need k slopes plus the constant, because the lines below read index k. With three
  // descriptors the size must be 4 and the constant stands at index 3; any other size ends here,
  // before an index can run past the end.
  if (!Fit.Valid || Fit.vecX.size() != k + 1 || Fit.VecdX.size() != k + 1)
    return QStringLiteral("invalid");
  TDoubleArray slopes(Fit.vecX.begin(), Fit.vecX.begin() + long(k));
  TDoubleArray factors(Fit.VecdX.begin(), Fit.VecdX.begin() + long(k));
  QStringList out{ArraysText({slopes, factors, Fit.Residuals})};
  for (const double v : {Fit.RXY, Fit.SSE, Fit.SSR, Fit.SST, Fit.MSE, Fit.MSR, Fit.FStatistic,
                         Fit.StdDevY, Fit.StdDevEst, Fit.DurbinWatson, Fit.MeanY, Fit.MeanEst})
    out << Number(v);
  for (const double d : Fit.CooksDist) out << Number(d);
  const QString constant = Number(Fit.vecX[k]) + u' ' + Number(Fit.VecdX[k]);
  if (Constant == RawConstant) return out.join(u' ') + OriginPart + constant;
  return out.join(u' ') + u' ' + constant;
}

// The regression refuses a target or descriptor whose empty cells lie in other rows than those of
// the rest.
QString MLRText(const TDataTable &Data, const std::vector<int> &Descriptors, int Target) {
  // The check comes first, as the setup and the fit are only made from input that has passed it. A
  // refusal consists of the key and the parameters alone.
  const TMLRCheck c = CheckMLRInput(Data, Descriptors, Target);
  if (!c.Passed()) return c.ErrorKey + u' ' + c.ErrorParams.join(u' ');
  const TMLRSetup setup = TakeMLRSetup(Data, Descriptors, Target, false, false);
  // The data and rows taken are written ahead of the fit, so a difference between two texts can be
  // traced to the selection of rows or to the calculation.
  QStringList out{ArraysText(setup.X), ArraysText({setup.Y})};
  for (int r : setup.UsedRows) out << QString::number(r);
  // The fit itself, where the input passes.
  return out.join(u' ') + u' ' + FitText(setup, CalcMLR(setup), RawConstant);
}

// A ridge fit in both modes: the standardized one's constant is the target's mean.
QString RidgeText(const TDataTable &Data, const std::vector<int> &Descriptors, int Target) {
  const TMLRCheck c = CheckMLRInput(Data, Descriptors, Target);
  if (!c.Passed()) return c.ErrorKey + u' ' + c.ErrorParams.join(u' ');
  QStringList out;
  for (const bool standardized : {true, false}) {
    // The setup is taken anew for each mode, because the standardizing is chosen in TakeMLRSetup
    // and not in CalcRidge. The same setup must then go to the fit, the coefficient tests and
    // FitText.
    const TMLRSetup setup = TakeMLRSetup(Data, Descriptors, Target, standardized, false);
    const TRidgeResult fit = CalcRidge(setup, 0.05);
    QStringList tests;
    for (int j = 0; j < int(Descriptors.size()); ++j) {
      // The index j counts the descriptors from 0 and stops before the constant, so the constant
      // gets no test in the text.
      const TCoeffTest t = RidgeCoeffTest(setup, fit, j);
      tests << Number(t.t) << Number(t.p);
    }
    out << tests.join(u' ') + u' ' +
               FitText(setup, fit, standardized ? ShiftedConstant : RawConstant);
  }
  return out.join(u'\n');
}

// The builders that train on every row refuse an empty cell of their columns.
QString ChosenCellsText(const TDataTable &Data, const std::vector<int> &Columns) {
  // Where no chosen column has an empty cell the text is only "passed". A net row under ruRefuses
  // fails then, since the test finds no cell named in it.
  const TInputRefusal refusal = Data.RefuseEmptyCell(Columns);
  return refusal.Passed() ? QStringLiteral("passed") : RefusalText(refusal);
}

// The work matrix and, where the input passes, the components of the standardised columns.
QString PCAText(const TDataTable &Data, const std::vector<int> &Columns) {
  const TInputRefusal error = CheckPCAInput(Data, Columns);
  if (!error.Passed()) return RefusalText(error);
  // The matrix is written together with the components calculated from it, so a wrong number can
  // be told from a wrong decomposition.
  const TDouble2DArray work = PCAWorkMatrix(Data, Columns);
  TPCARun run;
  // CalcPCARun is told its columns through the run, so they are entered before the call.
  run.Columns = Columns;
  const bool done = CalcPCARun(work, run);
  return ArraysText(work) + u' ' + QString::number(done) + u' ' +
         ArraysText({run.Eigen.Values, run.Eigen.Vectors});
}

// The regression on the components refuses an empty cell of the target as well.
QString PCRText(const TDataTable &Data, int Target) {
  // The components are taken from V1 and V4, which hold numbers in every row of the net's table.
  // With the empty cell's column as target, a refusal in the text can therefore only come from the
  // target.
  return PCAText(Data, {1, 4}) + u'\n' + ChosenCellsText(Data, {Target});
}

QString AdaBoostText(const TDataTable &Data, const std::vector<int> &Descriptors, int Target) {
  // Covers the checked input only and trains nothing; the fit itself is run by
  // AdaBoostTrainedText.
  const TAdaBoostInput in = CheckAdaBoostInput(Data, Descriptors, Target);
  if (in.Check != abcOK) return QString::number(in.Check) + u' ' + RefusalText(in.EmptyCell);
  const TAdaBoostData d = AdaBoostData(Data, in);
  // The descriptors as parts of their range: a descriptor beyond the range of 32-bit floats or
  // far from the origin goes from its smallest value and near 1.
  TDouble2DArray x = d.X;
  for (TDoubleArray &c : x) {
    const auto [lo, hi] = std::minmax_element(c.begin(), c.end());
    // Copies the two numbers before the loop rewrites the column: lo and hi point into c, so *lo
    // would read 0 once the smallest element has been changed. V1 runs from 4.7 to 7.1, which
    // turns 5.5 into 0.8 / 2.4, about 0.333. A constant column has the span 0 and becomes all 0
    // instead of dividing by 0.
    const double low = *lo, span = *hi - *lo;
    for (double &v : c) v = span > 0 ? (v - low) / span : 0;
  }
  return ArraysText(x) + u' ' + ArraysText(d.Y);
}

QString PLSText(const TDataTable &Data) {
  // V1, the empty cell's column and V4 are the inputs, V5 is the response. Only the X and Y of the
  // setup are written here; a model is calculated in PLSApplyText.
  const TPLSCheck c = CheckPLSInput(Data, {1, EmptyCol, 4}, {5}, false);
  if (!c.Passed()) return c.ErrorKey + u' ' + c.ErrorParams.join(u' ');
  const TPLSSetup setup = TakePLSSetup(Data, {1, EmptyCol, 4}, {5}, 2, scmCenter, false);
  return ArraysText(setup.X) + u' ' + ArraysText(setup.Y);
}

QString MCLDAText(const TDataTable &Data) {
  const std::vector<int> columns = {1, EmptyCol, 4};
  const TInputRefusal error = CheckMCLDAInput(Data, columns);
  if (!error.Passed()) return RefusalText(error);
  const TMCLDAResult r = CalcMCLDA(Data, columns);
  // The class statistics and the functions' eigenvalues and tests (the eigenvalues beyond them are
  // rounding about 0); the scores are linear in the values as they stand.
  const TDoubleArray eigenvalues(r.Eigenvals.begin(), r.Eigenvals.begin() + r.NrFunctions);
  return QString::number(r.Code) + u' ' + ArraysText(r.ClassMeans) + u' ' +
         ArraysText(r.ClassVars) + u' ' + ArraysText({eigenvalues, r.Shares, r.F, r.P}) +
         OriginPart + ArraysText(r.Scores);
}

QString KMeansText(const TDataTable &Data) {
  const std::vector<int> columns = {1, EmptyCol, 4};
  // The refusal is asked for before KMeansData builds the table of the run, so the clustering does
  // not start when one of the three columns has an empty cell.
  if (const TInputRefusal r = Data.RefuseEmptyCell(columns); !r.Passed()) return RefusalText(r);
  const TKMeansResult r = KMeansRun(*KMeansData(Data, columns, true), 2, 7);
  QStringList out{Number(r.SumSq)};
  // The members are written beside the sum of squares because two different groupings can share
  // the same sum.
  for (int m : r.Members) out << QString::number(m);
  return out.join(u' ');
}

// Writes the word empty in place of the number, so the stored 0 or 1e300 does not make two texts
// differ by itself. A tool that loses the empty state, or that works out another cell from the
// stored number, does change the text.
QString CellsText(const TDataTable &t) {
  QStringList out;
  for (int r = 1; r <= t.NrOfRows(); ++r)
    for (int c = 1; c <= t.NrOfColumns(); ++c)
      out << (t.IsEmpty(c, r) ? QStringLiteral("empty") : Number(t.Elem(c, r)));
  return out.join(u' ');
}

// The variable selection leaves out the candidates that miss numbers in other rows than the
// target, as its window does, and the rows where the target and the candidates hold none.
QString VarSelText(const TDataTable &Data, std::vector<bool> Excluded) {
  QStringList out;
  for (int c : MismatchedMissingColumns(Data, EmptyCol, Excluded)) {
    out << QString::number(c);
    // Columns are counted from 1 and the flags from 0, hence c - 1. Excluded is this function's
    // own copy, so the caller's list stays as it is. The problem is set up only after the loop,
    // when all mismatched candidates carry their flag.
    Excluded[size_t(c - 1)] = true;
  }
  const TVarSelProblem p = VarSelProblemOf(Data, EmptyCol, {}, Excluded, false);
  return out.join(u' ') + u' ' + QString::number(p.n) + u' ' + ArraysText({p.Y}) + u' ' +
         ArraysText(p.X);
}

// The applicators estimate every row from the model's inputs, V1 and the empty cell's column; a
// row with an empty input gets no estimate.
QString EstimatesText(const TDataTable &Data, const TBlockEstimator &Estimator, int Results = 1) {
  // Results is the number of values that the estimator gives per row; they are simply named 1, 2
  // and so on.
  QStringList names;
  for (int j = 1; j <= Results; ++j) names << QString::number(j);
  const TModelEstimates e = EstimateRows(Data, {1, EmptyCol}, names, Estimator, 2);
  QStringList out;
  // Rows count from 0 here. A row without an estimate is written as "none" and its entry in Values
  // is not looked at, so whatever stands there has no influence. All results of one row stand
  // together.
  for (int r = 0; r < e.Rows(); ++r)
    for (const TDoubleArray &v : e.Values)
      out << (e.Estimated[size_t(r)] ? Number(v[size_t(r)]) : QStringLiteral("none"));
  return out.join(u' ');
}

// The net's table with an ordinary 3.3 where the empty cell was; the state 0 takes away the B mark
// along with the empty state. The rows that apply a model train on it, so both runs use the same
// model and only the table it is applied to has the empty cell.
std::unique_ptr<TDataTable> FilledNetTable() {
  auto t = NetTable(3.3);
  t->SetCellState(EmptyCol, EmptyRow, 0);
  return t;
}

QString LinearApplyText(const TDataTable &Data) {
  // The coefficients are set by hand instead of being fitted, so a difference between two texts
  // can only come from applying the model.
  MLRMod m = CreateMLRModel(2);
  SetMLRCoeff(m, 1, 2.0);
  SetMLRCoeff(m, 2, -0.5);
  SetMLRCoeff(m, 3, 1.25);
  return EstimatesText(Data, LinearEstimator(m, false));
}

// The models below are trained on V1 and the empty cell's column as inputs and V4 as target of
// Train: the applicators' rows train on the filled table and apply the model to the table given;
// the training rows train on the table given and apply the model to it.
QString PLSApplyText(const TDataTable &Data, const TDataTable &Train, TPLSSclMode Scaling) {
  TPLSModel m;
  // The sizes are fixed, so Train has to bring twelve rows and at least four columns. Matrix
  // columns 1 and 2 take the inputs in the order in which EstimatesText later hands them to the
  // model: V1, then the empty cell's column.
  m.XMat()->Resize(2, 12);
  m.YMat()->Resize(1, 12);
  for (int r = 1; r <= 12; ++r) {
    m.XMat()->SetVal(1, r, Train.Elem(1, r));
    m.XMat()->SetVal(2, r, Train.Elem(EmptyCol, r));
    m.YMat()->SetVal(1, r, Train.Elem(4, r));
  }
  // The factors and the scaling are settled before CalculateModel, because the estimator below
  // works with the model as it was calculated.
  m.SetFactors(1);
  m.SetScalingMode(Scaling);
  m.CalculateModel();
  return EstimatesText(Data, PLSEstimator(m, false));
}

QString ForestApplyText(const TDataTable &Data, const TDataTable &Train) {
  // Growing a forest draws random numbers. The fixed seed makes both runs of the net draw the same
  // ones; without it their texts could differ although the empty cell was handled properly.
  SetRandSeed(7);
  TRndForest f;
  f.ResizeTrnData(2, 12);
  for (int r = 1; r <= 12; ++r) {
    // Inputs 1 and 2 must be in the same order as the columns that EstimatesText passes on, or the
    // trees would split one variable by the limits of the other.
    f.TrnDataX()->SetElem(1, r, Train.Elem(1, r));
    f.TrnDataX()->SetElem(2, r, Train.Elem(EmptyCol, r));
    f.SetTrnDataY(r, Train.Elem(4, r));
  }
  f.SetNTrees(5);
  f.SetRPar(0.6);
  // A training that fails gives a fixed text, and no estimates are taken from such a forest.
  if (f.TrainRF() != rftOK) return QStringLiteral("not trained");
  return EstimatesText(Data, ForestEstimator(f, false));
}

QString LearnerApplyText(const TDataTable &Data, const TDataTable &Train) {
  TMemBasedLearner l;
  l.ModelData->Clone(&Train);
  // Ignoring all variables has to come first, as it would otherwise undo the three roles set
  // below. V3 and V5 stay out of the model this way.
  l.SetAllVars(mblVarIgnore);
  l.SetVarType(1, mblVarIndep);
  l.SetVarType(EmptyCol, mblVarIndep);
  l.SetVarType(4, mblVarTarget);
  l.SetNumNearestNb(3);
  return EstimatesText(Data, MBLEstimator(l));
}

// A map of 3 x 2 neurons trained on V1, the empty cell's column and V4: the neuron of each row
// with its distance (in standardised units), and the weights in the data's units.
QString KohonenText(const TDataTable &Data, const TDataTable &) {
  // Collects the three columns in a matrix of their own, numbered 1 to 3, so weight w of a neuron
  // belongs to columns[w - 1]. The second table of the signature stays unnamed: the parameter is
  // only there so that all trained runs have one form, and TrainedText passes the same table
  // twice.
  TMatrix train;
  train.Resize(3, 12);
  const int columns[3] = {1, EmptyCol, 4};
  for (int c = 0; c < 3; ++c)
    for (int r = 1; r <= 12; ++r) train.SetVal(c + 1, r, Data.Elem(columns[c], r));
  // The seed is set before the map is made and trained, so the random part of the training repeats
  // from run to run.
  SetRandSeed(3);
  TKohonen map;
  map.SetSizeX(3);
  map.SetSizeY(2);
  map.SetTrainData(train);
  // The order counts: the data must be there before they are standardized, and Trainit has to
  // follow, so that columns with a large spread do not dominate the distances.
  map.StandardizeData();
  map.SetNrOfTrnSteps(40);
  map.Trainit();
  QStringList out;
  for (int r = 1; r <= 12; ++r) {
    int x = 0, y = 0;
    double distance = 0;
    // ApplyIt gets the three numbers of the row in the column order of the training matrix and
    // fills x, y and distance.
    map.ApplyIt({train.GetVal(1, r), train.GetVal(2, r), train.GetVal(3, r)}, x, y, distance);
    out << QString::number(x) + u',' + QString::number(y) + u' ' + Number(distance);
  }
  for (int x = 1; x <= 3; ++x)
    for (int y = 1; y <= 2; ++y)
      for (int w = 1; w <= 3; ++w) out << Number(map.GetWeight(x, y, w));
  return out.join(u' ');
}

// Shared by RbfText and GrowText, so a single net and every step of the growing are written in the
// same form.
QString RbfFitText(const TRbfFit &Fit) {
  return ArraysText({Fit.Estimated}) + u' ' + Number(Fit.StdDev) + u' ' + Number(Fit.Corr);
}

// A net of four hidden neurons on V1 and the empty cell's column for V4.
QString RbfText(const TDataTable &Data, const TDataTable &) {
  SetRandSeed(5);
  TRbfNet net;
  // TableColumns returns one array for each column asked for, so V4 alone is element 0. The input
  // names that follow have to keep the order of the input columns.
  const TRbfFit fit =
      TrainRbf(net, TableColumns(Data, {1, EmptyCol}), TableColumns(Data, {4})[0],
               {QStringLiteral("V1"), QStringLiteral("V2")}, QStringLiteral("V4"), {4, 0.1, 0.5});
  return QString::number(fit.Valid) + u' ' + RbfFitText(fit);
}

// The forward selection of inputs for V4 among the other columns, one net per candidate.
QString GrowText(const TDataTable &Data, const TDataTable &) {
  TGrowSetup setup;
  // Passing columns 1 to 5 in order makes position and column number agree, so the target 4 is V4
  // either way.
  setup.Columns = TableColumns(Data, {1, 2, 3, 4, 5});
  setup.Target = 4;
  setup.Net = {4, 0.0, 0.01};
  // One thread leaves no scheduling that could change the order of the work, and with it the
  // random draws, between two runs with the same seed.
  setup.Threads = 1;
  SetRandSeed(5);
  QStringList out;
  for (const TGrowStep &step : GrowNetwork(setup, {}))
    out << QString::number(step.Column) + u' ' + Number(step.Sigma) + u' ' + Number(step.R2) +
               u' ' + RbfFitText(step.Fit);
  return out.join(u'\n');
}

// AdaBoost's regression trees (scikit-learn through the interpreter, numpy's generator seeded) on
// V1, the empty cell's column and V4 for V5: the fitted values and their statistics.
QString AdaBoostTrainedText(const TDataTable &Data) {
  const TAdaBoostInput in = CheckAdaBoostInput(Data, {1, EmptyCol, 4}, 5);
  // This check stands before the look for the interpreter, so the refusal is also tested on a
  // machine without Python.
  if (in.Check != abcOK) return QString::number(in.Check) + u' ' + RefusalText(in.EmptyCell);
  if (!PythonEngineLoaded || !SklearnPresent) return QStringLiteral("no interpreter");
  RegisterPythonScripting();
  // The fit hands its values back through the current data set's result matrix.
  TDataTable &current = CurrentDataTable();
  // Keeps the program's current data set aside, since the fit works on it and code that runs later
  // expects to find it as it was.
  TDataTable kept;
  kept.Clone(&current);
  current.Clone(&Data);
  TDouble2DArray none;
  QString error;
  // Seeds numpy in a script of its own ahead of the fit. This works because numpy's global
  // generator keeps its state in the interpreter between two scripts.
  ExecutePyScript(QStringLiteral("import numpy as np\nnp.random.seed(0)\n"), nullptr, true, {}, {},
                  {}, none, error);
  TAdaBoostResults r;
  const bool done = CalculateAdaBoost(r, ScriptService().AdaBoostRegressor, AdaBoostData(Data, in),
                                      {10, 2, 1.0}, 3, false, error);
  // The current data set is restored before the outcome is looked at, so a failed fit gives it
  // back as well.
  current.Clone(&kept);
  if (!done) return error;
  return ArraysText({r.EstY, r.ResidVec}) + u' ' + Number(r.RXY) + u' ' + Number(r.SSE) + u' ' +
         Number(r.FStatistic);
}

// A model trained on the table itself, which refuses the empty cell among the inputs.
QString TrainedText(const TDataTable &Data,
                    const std::function<QString(const TDataTable &, const TDataTable &)> &Apply) {
  // Asks for the three columns that the trained runs read. One table serves for training and for
  // applying, so one check covers both uses; on the net's table it ends in the refusal, and on a
  // table without empty cells the model is trained.
  const TInputRefusal refusal = Data.RefuseEmptyCell({1, EmptyCol, 4});
  return refusal.Passed() ? Apply(Data, Data) : RefusalText(refusal);
}

// The points of the rotating scatter, each with its row.
QString Rot3DText(const TDataTable &Data) {
  TRot3D display;
  // The answer of ExtractRot3DData goes first, followed by the points, which count from 0. The row
  // of the empty cell must give no point, because the result is also compared with the table
  // without that row.
  QStringList out{QString::number(ExtractRot3DData(display, Data, {1, EmptyCol, 4}, {}))};
  for (int k = 0; k < display.NumItems(); ++k) {
    const Tr3ChartItem item = display.GetChartItem(k);
    out << Number(item.x) + u',' + Number(item.y) + u',' + Number(item.z);
  }
  return out.join(u' ');
}

// The raster's range of the empty cell's column: its extremes, as the window takes them.
QString RasterRangeText(const TDataTable &Data) {
  // The numbers of the column run from 2.2 to 3.5. A stored 0 taken in would pull the lower end
  // down to 0, a stored 1e300 would push the upper end up to it, and the two texts would part.
  double lo = 0, hi = 0;
  Data.MinMaxOfNumCells(EmptyCol, 1, EmptyCol, Data.NrOfRows(), lo, hi);
  return Number(lo) + u' ' + Number(hi);
}

// The class editor's classes taken from the empty cell's column.
QString ClassesFromColumnText(const TDataTable &Data) {
  TDataTable classes;
  // The target gets one column and as many rows as the data before the classes are extracted into
  // it. The returned number is written ahead of the cells, so a row dropped without notice shows
  // there too.
  classes.Resize(1, Data.NrOfRows());
  const int kept = ExtractClasses(classes, Data, EmptyCol, ClassMappingOf(Data, EmptyCol, 1, 5));
  return QString::number(kept) + u' ' + CellsText(classes);
}

// The writers' files, read back; the place of the file is left out.
QString WrittenText(const std::function<QStringList(const QString &Dir)> &Write) {
  // The directory and its files vanish when dir goes out of scope, so they are read back inside
  // this function. Its name is a new one on every run, which is why the path is replaced by a dot
  // in the contents.
  QTemporaryDir dir;
  QStringList out;
  // Write returns the outcome first and then the names of the files within the directory. The list
  // must have at least one entry, because front() is called without a check.
  const QStringList written = Write(dir.path());
  out << written.front();
  for (const QString &name : written.mid(1)) {
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("unreadable ") + name;
    // Latin-1 turns each byte into one character, so no byte gets lost in decoding and any
    // difference between two files reaches the text.
    out << name << QString::fromLatin1(file.readAll()).replace(dir.path(), QStringLiteral("."));
  }
  return out.join(u'\n');
}

QString AscFileText(const TDataTable &Data) {
  return WrittenText([&Data](const QString &Dir) {
    // The export is called on a copy, since Data is const here. The list then follows the order
    // that WrittenText expects: the outcome, then the file's name relative to the directory.
    TDataTable copy;
    copy.CopyContentsFrom(&Data);
    return QStringList{copy.ExportAsASC(Dir + QStringLiteral("/net.asc"), 3),
                       QStringLiteral("net.asc")};
  });
}

QString CsvFileText(const TDataTable &Data) {
  return WrittenText([&Data](const QString &Dir) {
    TDataTable copy;
    copy.CopyContentsFrom(&Data);
    return QStringList{
        copy.ExportAsCSV(Dir + QStringLiteral("/net.csv"), 3, csvSemicolon, true, true, true, true),
        QStringLiteral("net.csv")};
  });
}

QString SplitFilesText(const TDataTable &Data) {
  return WrittenText([&Data](const QString &Dir) {
    TDataTable copy;
    copy.CopyContentsFrom(&Data);
    QStringList files;
    // SplitDataSet fills the list of the files it wrote, so the list is put behind the result only
    // after the call has returned. The number of parts need not be known here.
    const int result = copy.SplitDataSet(splitRows, selmBlocked, 3, false,
                                         Dir + QStringLiteral("/part.asc"), true, &files);
    return QStringList{QString::number(result)} + files;
  });
}

// Whether column 1 exceeds 5.8 as the actual class, the empty cell's column as the estimate.
QString ClassifierMetricsText(const TDataTable &Data) {
  TDataTable copy;
  copy.CopyContentsFrom(&Data);
  // Puts the actual class into column 3: a V1 of 6.3 gives 1, while 5.8 itself gives 0, as the
  // comparison is strict. Six of the twelve rows become 1. This has to precede
  // CompletePairColumns, which reads the column.
  for (int r = 1; r <= copy.NrOfRows(); ++r) copy.SetElem(3, r, copy.Elem(1, r) > 5.8 ? 1 : 0);
  TMatrix pairs;
  CompletePairColumns(copy, 3, EmptyCol, pairs);
  TCFEvaluator eval;
  // A braced list works out its entries from left to right, so both columns are copied before the
  // confusion matrix is calculated. Changing the order of the entries would calculate it from
  // missing values.
  QStringList out{QString::number(eval.CopyTrueFromMatrix(1, &pairs)),
                  QString::number(eval.CopyEstFromMatrix(2, &pairs)),
                  QString::number(eval.CalcConfusionMatrix(3.0))};
  for (const auto &line : ConfusionCells(eval))
    for (int n : line) out << QString::number(n);
  return out.join(u' ');
}

// A tool that rewrites a copy of the table, and the cells it leaves.
QString ToolText(const TDataTable &Data, const std::function<QString(TDataTable &)> &Tool) {
  TDataTable copy;
  copy.CopyContentsFrom(&Data);
  // The outcome gets a variable of its own so that the tool has finished before the cells are
  // written. Within one expression the order of the two calls would be left open.
  const QString outcome = Tool(copy);
  return outcome + u'\n' + CellsText(copy);
}

// The signal tools along the empty cell's column, and the tools that read one column.
QString FilterText(const TDataTable &Data, TLZIFilterMode Mode) {
  return ToolText(Data, [=](TDataTable &t) {
    TDataTable coeffs;
    SetFilterCoeffs(Mode, 5, coeffs);
    // The job runs over V1, which has no gap, and the empty cell's column, both over rows 1 to 12.
    // This shows that a gap in one series leaves the other series alone.
    TFilterJob job;
    job.Filter = Mode;
    job.VarList = {1, EmptyCol};
    job.First = 1;
    job.Last = 12;
    job.OverWriteMode = 1;
    int gaps = 0;
    const int series = PerformFiltering(job, t, nullptr, coeffs, {}, 1, &gaps);
    // Both counts go into the text: gaps is set through the pointer during the call, so it is read
    // only afterwards.
    return QString::number(series) + u' ' + QString::number(gaps);
  });
}

QString SpectrumRefusalText(const TDataTable &Data) {
  // The result is tested before it is dereferenced, as there is no cell to name when the range has
  // none empty. The text "no refusal" then makes the net's row fail, because the test looks for
  // the cell's name.
  const auto cell = FirstEmptyCell(Data, EmptyCol, 1, EmptyCol, 12);
  return cell ? EmptyCellParams(Data, *cell).join(u' ') : QStringLiteral("no refusal");
}

QString BaselineRefusalText(const TDataTable &Data) {
  QStringList out;
  TBLSettings settings;
  settings.First = 1;
  settings.Last = 12;
  // V1 comes first and has no empty cell, so the search has to go on to the second spectrum to
  // find one. Rows 1 to 12 are set above and take in the whole column.
  const auto cell = FirstEmptyOfSpectra(Data, {1, EmptyCol}, settings);
  out << (cell ? EmptyCellParams(Data, *cell).join(u' ') : QStringLiteral("no refusal"));
  return out.join(u'\n');
}

QString IntegralText(const TDataTable &Data) {
  // The range from 2 to 11 stops short of both ends of the column and still holds the empty cell.
  // The running values are written beside the total, since an error at one point that later
  // cancels out would not show in the total.
  const TIntegral i = IntegrateColumn(Data, EmptyCol, 2, 11, ibNone, {});
  return Number(i.Total) + u' ' + QString::number(i.LeftOut) + u' ' + ArraysText({i.Running});
}

QString SpikeText(const TDataTable &Data) {
  return ToolText(Data, [](TDataTable &t) {
    // With RemoveSpikes set the detection may change cells, and ToolText writes the cells
    // afterwards. So the text also shows what was put in place of a spike, not only how many were
    // found.
    TSpikeSettings settings;
    settings.Width = 3;
    settings.Alpha = 0.1;
    settings.RemoveSpikes = true;
    return QString::number(UntestedSpikeWindows(t, settings)) + u' ' +
           QString::number(DetectSpikes(t, settings));
  });
}

QString CorrelationFunctionText(const TDataTable &Data) {
  // V1 is the first signal and the empty cell's column the second. The uncounted cells and the
  // coefficients are both worked out from this one pair. At different shifts the empty cell meets
  // different rows of V1, so each coefficient has to leave out another partner.
  const TSignalPair pair = ReadSignalPair(Data, 1, EmptyCol);
  const TUncounted uncounted = UncountedCells(pair, 1, 12);
  std::vector<double> r;
  CorrCoeffsAtShifts(pair, TableShifts(pair.N), 1, 12, r, {}, 1);
  return QString::number(uncounted.X) + u' ' + QString::number(uncounted.Y) + u' ' +
         ArraysText({r});
}

QString TextExportText(const TDataTable &Data) {
  QStringList lines;
  // The date and time are fixed, as the current ones could differ between two runs. The lines are
  // collected in the callback, which returns true each time.
  WriteFormattedText(Data, QStringLiteral("net.txt"), {1, EmptyCol}, {8, 8, 8, 8, 8},
                     {2, 2, 2, 2, 2}, QDateTime(QDate(2026, 1, 1), QTime(0, 0)),
                     [&lines](const QString &Line) {
                       lines << Line;
                       return true;
                     });
  return lines.join(u'\n');
}

QString CrossTermsText(const TDataTable &Data) {
  TDataTable terms;
  // The terms go into a table of their own. A product that took the stored number would be 0 in
  // one run and around 1e300 or more in the other, so a term with an empty factor has to stay
  // empty; the returned number is written ahead of the cells.
  const int leftEmpty = MakeCrossTerms(Data, {1, EmptyCol}, 7, terms);
  return QString::number(leftEmpty) + u' ' + CellsText(terms);
}

QString ClassNumbersText(const TDataTable &Data) {
  const TClassMapping m = ClassMappingOf(Data, EmptyCol, 1, 5);
  // The limits of the mapping are written with the counts. A limit stretched by the stored number
  // would move the classes of all the other rows as well, as every class is placed between Min and
  // Max.
  QStringList out{Number(m.Min), Number(m.Max)};
  for (int n : MappedClassCounts(Data, EmptyCol, m)) out << QString::number(n);
  return out.join(u' ');
}

QString RowHeadingsText(const TDataTable &Data) {
  TRowHeadingFormat format;
  // The brackets show where a heading begins and ends, so blanks at its ends can be seen in the
  // joined text.
  format.Leading = QStringLiteral("<");
  format.Trailing = QStringLiteral(">");
  QStringList out;
  for (int r = 1; r <= Data.NrOfRows(); ++r) out << RowHeadingOf(Data, EmptyCol, r, format);
  return out.join(u' ');
}

QString DichotomizeText(const TDataTable &Data, TDichoData Part, TDichoThreshold Threshold) {
  return ToolText(Data, [=](TDataTable &t) {
    TDichoOptions options;
    options.Data = Part;
    // The index picks the empty cell's column for the run on a single column; NetRows also calls
    // this function with ddAllColwise, where all columns are treated.
    options.Index = EmptyCol;
    options.Threshold = Threshold;
    const TDichoResult r = Dichotomize(t, options);
    // The error and the skipped columns are part of the text, so a column that the tool passed
    // over is not mistaken for one whose cells happened to stay equal.
    return r.Error + u' ' + r.Skipped.join(u' ');
  });
}

QString FormulaText(const TDataTable &Data) {
  // The formula reads the empty cell's column and writes to column 5: row 1 gives 3.5 * 2 + 5.1 =
  // 12.1. In the row of the empty cell a stored 0 would give just the number of V1, a stored 1e300
  // about 2e300, so the result there may not be calculated from either.
  return ToolText(Data, [](TDataTable &t) {
    TMathExpression expression;
    QString error;
    return QString::number(
               ExecuteFormula(QStringLiteral("C5 = C2 * 2 + C1"), error, t, expression)) +
           u' ' + error;
  });
}

QString ScalingText(const TDataTable &Data, int Mode, int Type) {
  return ToolText(Data, [=](TDataTable &t) {
    // Mode and type pass through ScalingArguments first, so the net covers this translation as
    // well as the scaling itself.
    const TScalingArguments a = ScalingArguments(t, Mode, Type, 1, 2);
    return QString::number(TransformMatrixData(a.Mode, a.ScalingType, a.Items, a.ParA, a.ParB, t));
  });
}

QString ImputationText(const TDataTable &Data, TImputeMethod Method) {
  return ToolText(Data, [=](TDataTable &t) {
    // Of the three columns only the empty cell's has a gap on the net's table. The filled number
    // may come from the other cells alone, so it has to be the same for both stored numbers.
    TImputeOptions options;
    options.Method = Method;
    QStringList out;
    for (int line : ImputeTable(t, {1, EmptyCol, 3}, options)) out << QString::number(line);
    return out.join(u' ');
  });
}

QString IndicatorText(const TDataTable &Data) {
  return ToolText(Data, [](TDataTable &t) {
    // The column becomes ordinal before the blocks are made. This touches only the copy that
    // ToolText hands in.
    t.SetMScaleType(EmptyCol, stOrdinal);
    return QString::number(CreateIndicatorBlocks(t, {EmptyCol, 3}));
  });
}

// The statistics members of the script's TDataTable, by name, each over the whole table and over
// the empty cell's column; the script's call forwards to the table's routine of the same name.

QString Pair(int n, double a, double b) {
  // Writes the count first and then two numbers. Members with a single result pass 0 as the
  // second, so all these texts have one form.
  return QString::number(n) + u' ' + Number(a) + u' ' + Number(b);
}

QString VectorText(const TVector &v) {
  QStringList out;
  for (int i = 1; i <= v.NrOfElem(); ++i) out << Number(v.Elem(i));
  return out.join(u' ');
}

// Members of one shape: a value and the count; two values and the count; over block B's marks.
TMemberRun Counted(double (TDataTable::*Op)(int, int, int, int, int &) const) {
  // Op points to a member function, so one wrapper serves all routines of this shape. The call
  // gets a statement of its own because it also sets n; as an argument of Pair beside n, the order
  // of the two would be open. For the sum of the empty cell's column this gives the count 11 and
  // about 33.1.
  return [Op](TDataTable &t, int a, int b) {
    int n = 0;
    const double v = (t.*Op)(a, 1, b, 12, n);
    return Pair(n, v, 0);
  };
}

TMemberRun CountedMarked(double (TDataTable::*Op)(int, int, int, int, uint8_t, int &) const) {
  // Asks for the cells with mark B. The empty cell carries that mark too, so nothing but its empty
  // state can keep it out of the result.
  return [Op](TDataTable &t, int a, int b) {
    int n = 0;
    const double v = (t.*Op)(a, 1, b, 12, csMarkB, n);
    return Pair(n, v, 0);
  };
}

TMemberRun TwoReals(int (TDataTable::*Op)(int, int, int, int, double &, double &) const) {
  // The routine returns the count and fills the two numbers by reference. The mean of the column's
  // eleven numbers is 33.1 / 11, about 3.009; with a stored 0 counted in it would be 33.1 / 12,
  // about 2.758.
  return [Op](TDataTable &t, int a, int b) {
    double x = 0, y = 0;
    const int n = (t.*Op)(a, 1, b, 12, x, y);
    return Pair(n, x, y);
  };
}

TMemberRun TwoMarkedReals(int (TDataTable::*Op)(int, int, int, int, uint8_t, double &, double &)
                              const) {
  // Differs from TwoReals only in the mark handed over, which narrows columns 1 to 5 down to the
  // cells of block B.
  return [Op](TDataTable &t, int a, int b) {
    double x = 0, y = 0;
    const int n = (t.*Op)(a, 1, b, 12, csMarkB, x, y);
    return Pair(n, x, y);
  };
}

// Links the script's name of a member to a run over columns a to b. NetRows makes rows of the
// entries, and the test compares the names with the script's declarations: a name has to stand
// either here or with the writers, or in ScriptMembersWithoutStatistics, but not in both places.
// The list is built once and handed out by reference.
const std::vector<std::pair<const char *, TMemberRun>> &ScriptMembers() {
  static const std::vector<std::pair<const char *, TMemberRun>> members = {
      {"CountNumCells",
       [](TDataTable &t, int a, int b) { return QString::number(t.CountNumCells(a, 1, b, 12)); }},
      {"CountValidCells",
       [](TDataTable &t, int a, int b) { return QString::number(t.CountValidCells(a, 1, b, 12)); }},
      {"CountEmptyCells",
       [](TDataTable &t, int a, int b) { return QString::number(t.CountEmptyCells(a, 1, b, 12)); }},
      {"CountImputedCells",
       [](TDataTable &t, int a, int b) {
         return QString::number(t.CountImputedCells(a, 1, b, 12));
       }},
      {"FindCells",
       [](TDataTable &t, int a, int b) {
         // The bounds -1 and 1 enclose a stored 0 but not 1e300, so a search that looked at the
         // stored number would not find the same cells in both runs. FindCells fills the array
         // while the list is initialised, before the loop reads it.
         TInt2DArray cells;
         QStringList out{QString::number(t.FindCells(-1, 1, cmLE, a, 1, b, 12, cells))};
         for (size_t k = 0; k < cells.size(); ++k)
           for (int v : cells[k]) out << QString::number(v);
         return out.join(u' ');
       }},
      {"IsConstantColumn",
       [](TDataTable &t, int a, int) {
         // Every number of the column 0, as 0 may be stored under the empty cell.
         for (int r = 1; r <= 12; ++r)
           if (t.IsNumber(a, r)) t.SetElem(a, r, 0);
         // With all other numbers 0, a check that read the stored number would call the column
         // constant for 0 and not constant for 1e300. The value v is written only when the answer
         // is yes, since otherwise it says nothing about the column.
         double v = 0;
         const bool constant = t.IsConstantColumn(a, v);
         return QString::number(constant) + u' ' + Number(constant ? v : 0);
       }},
      {"IsConstantRow",
       [](TDataTable &t, int, int) {
         // Sets the other cells of the empty cell's row to 0 and skips column 2, the empty one, so
         // its state and stored number stay as NetTable made them.
         t.SetElem(1, EmptyRow, 0);
         for (int c = 3; c <= 5; ++c) t.SetElem(c, EmptyRow, 0);
         double v = 0;
         const bool constant = t.IsConstantRow(EmptyRow, v);
         return QString::number(constant) + u' ' + Number(constant ? v : 0);
       }},
      {"CreateContingencyTable",
       [](TDataTable &t, int a, int) {
         // Both columns are made ordinal before the table is built, as in ContingencyText. The run
         // may change t, because NetRows hands it a copy.
         t.SetMScaleType(3, stOrdinal);
         t.SetMScaleType(a, stOrdinal);
         TInt2DArray table;
         QStringList out{QString::number(t.CreateContingencyTable(3, a, 1, 12, table))};
         for (const auto &line : table)
           for (int n : line) out << QString::number(n);
         return out.join(u' ');
       }},
      {"GeometricMeanOfNumCells", Counted(&TDataTable::GeometricMeanOfNumCells)},
      {"HarmonicMeanOfNumCells", Counted(&TDataTable::HarmonicMeanOfNumCells)},
      {"MeanVarOfMarkedCells", TwoMarkedReals(&TDataTable::MeanVarOfMarkedCells)},
      {"MeanVarOfNumCells", TwoReals(&TDataTable::MeanVarOfNumCells)},
      {"MinMaxOfMarkedCells", TwoMarkedReals(&TDataTable::MinMaxOfMarkedCells)},
      {"MinMaxOfNumCells", TwoReals(&TDataTable::MinMaxOfNumCells)},
      {"MinMaxOfValidCells", TwoReals(&TDataTable::MinMaxOfValidCells)},
      {"PercentileOfMarkedCells",
       [](TDataTable &t, int a, int b) {
         int n = 0;
         const double p = t.PercentileOfMarkedCells(90, a, 1, b, 12, csMarkB, n);
         return Pair(n, p, 0);
       }},
      {"PercentileOfNumCells",
       [](TDataTable &t, int a, int b) {
         int n = 0;
         const double p = t.PercentileOfNumCells(90, a, 1, b, 12, n);
         return Pair(n, p, 0);
       }},
      {"QuartilesOfMarkedCells",
       [](TDataTable &t, int a, int b) {
         double q1 = 0, q2 = 0, q3 = 0;
         int n = 0;
         // In this call the mark follows the three quartiles, while the percentile, the sum and
         // the extremes of marked cells take it right after the range.
         t.QuartilesOfMarkedCells(a, 1, b, 12, q1, q2, q3, csMarkB, n);
         return Pair(n, q1, q2) + u' ' + Number(q3);
       }},
      {"QuartilesOfNumCells",
       [](TDataTable &t, int a, int b) {
         double q1 = 0, q2 = 0, q3 = 0;
         int n = 0;
         t.QuartilesOfNumCells(a, 1, b, 12, q1, q2, q3, n);
         return Pair(n, q1, q2) + u' ' + Number(q3);
       }},
      {"SumOfMarkedCells", CountedMarked(&TDataTable::SumOfMarkedCells)},
      {"SumOfNumCells", Counted(&TDataTable::SumOfNumCells)},
      {"SortRows",
       [](TDataTable &t, int, int) {
         // The order of the rows is read from their names, and the cells show that numbers and
         // states moved together. The row of the sort window passes false as second argument, so
         // the net runs both settings of this flag.
         t.SortRows(EmptyCol, true, 1, 1, t.NrOfColumns(), t.NrOfRows(), true);
         return RowNamesOf(t).join(u' ') + u' ' + CellsText(t);
       }},
      {"SortCols",
       [](TDataTable &t, int, int) {
         // Sorts the columns by the row that holds the empty cell, so its column has to find a
         // place without its number being compared.
         t.SortCols(EmptyRow, false, 1, 1, t.NrOfColumns(), t.NrOfRows(), true);
         QStringList names;
         for (int c = 1; c <= t.NrOfColumns(); ++c) names << t.ColName(c);
         return names.join(u' ') + u' ' + CellsText(t);
       }},
      {"MeanCenterNumCellColumns",
       [](TDataTable &t, int, int) {
         TVector means;
         // The means show what was subtracted and the cells show the result. Both are needed,
         // since a mean that counted the stored number would shift all other cells of its column.
         t.MeanCenterNumCellColumns(&means);
         return VectorText(means) + u' ' + CellsText(t);
       }},
      {"MeanCenterNumCellRows",
       [](TDataTable &t, int, int) {
         TVector means;
         t.MeanCenterNumCellRows(&means);
         return VectorText(means) + u' ' + CellsText(t);
       }},
      {"StandardizeNumCellColumns",
       [](TDataTable &t, int, int) {
         TVector means, devs;
         // The deviations are written apart from the means: a stored number may disturb only one
         // of the two, and the cells are divided by the deviation.
         t.StandardizeNumCellColumns(&means, &devs);
         return VectorText(means) + u' ' + VectorText(devs) + u' ' + CellsText(t);
       }},
      {"StandardizeNumCellRows",
       [](TDataTable &t, int, int) {
         TVector means, devs;
         t.StandardizeNumCellRows(&means, &devs);
         return VectorText(means) + u' ' + VectorText(devs) + u' ' + CellsText(t);
       }},
  };
  return members;
}

// A column of 0 and 1 apart from the empty cell, as 0 or 1 may be stored there.
void ZerosAndOnes(TDataTable &t, int Col) {
  // Odd rows get 1 and even rows 0, so both values occur. The check for a number keeps the loop
  // from writing into the empty cell; a stored 1e300 read as a value would be a third one and make
  // the column fail the test for two values.
  for (int r = 1; r <= 12; ++r)
    if (t.IsNumber(Col, r)) t.SetElem(Col, r, r % 2);
}

QString NumbersOf(int Result, const TDoubleArray &Values) {
  // The callers pass the call that fills an array together with the array itself. Result is a
  // number and Values a reference, so the array is read only here, after that call has returned,
  // whichever argument was worked out first.
  return QString::number(Result) + u' ' + ArraysText({Values});
}

// A property of the script's table read through its binding, over the cells of columns a..b.
QString PropertyText(const TDataTable &t, const char *Name, int a, int b) {
  const auto &props = TDataTableBinding().Properties;
  const auto prop = std::find_if(props.begin(), props.end(), [Name](const TPropertyRow &p) {
    return p.Name == QLatin1String(Name);
  });
  // A name that the binding lacks ends here with a fixed text, before the end of the list could be
  // dereferenced.
  if (prop == props.end()) return QStringLiteral("no property");
  QStringList out;
  for (int c = a; c <= b; ++c)
    for (int r = 1; r <= t.NrOfRows(); ++r) {
      // The arguments and the result are made anew for each cell, with the column before the row.
      // The call holds only pointers to them, which are valid for this pass of the loop.
      TPsValue col = TPsValue::Int(c), row = TPsValue::Int(r), result;
      TPsValue *args[] = {&col, &row};
      TPsCall call;
      call.Args = args;
      call.Count = 2;
      call.Result = &result;
      // Self wants a pointer to a table that may be changed, hence the cast. Only the property's
      // Read is called here.
      call.Self = const_cast<TDataTable *>(&t);
      prop->Read(call);
      // The same function serves properties that give a text and those that give a number; K tells
      // which field of the result to read.
      out << (result.K == vkString ? result.S : Number(result.R));
    }
  return out.join(u' ');
}

// The members that copy the cells out of the table or into another one, and those that read the
// values of a column.
const std::vector<std::pair<const char *, TMemberRun>> &ScriptCellMembers() {
  // The counterpart of ScriptMembers for the part with the cells and for the properties. The test
  // wants each name of that part either here or in ScriptCellMembersReadingNoValues. The runs
  // write the copied target, so the text shows what a copy makes of an empty cell.
  static const std::vector<std::pair<const char *, TMemberRun>> members = {
      {"CheckDichotomousColumn",
       [](TDataTable &t, int a, int) {
         ZerosAndOnes(t, a);
         double v1 = -1, v2 = -1;
         const bool two = t.CheckDichotomousColumn(a, v1, v2);
         return Pair(two, v1, v2);
       }},
      {"IsDichotomousColumn",
       [](TDataTable &t, int a, int) {
         ZerosAndOnes(t, a);
         return QString::number(t.IsDichotomousColumn(a));
       }},
      {"CopyDataColTo1DArray",
       [](TDataTable &t, int a, int) {
         // The array starts with -1, a number that the table does not hold, so an element that the
         // copying leaves alone can be told from a copied one.
         TDoubleArray d(12, -1);
         return NumbersOf(t.CopyDataColumnToArray(d, a, 1, 12, 0), d);
       }},
      {"CopyDataColToVector",
       [](TDataTable &t, int a, int) {
         TVector v;
         v.Resize(12);
         return QString::number(t.CopyDataColumnToVector(&v, a, 1, 12, 1)) + u' ' + VectorText(v);
       }},
      {"CopyDataRowTo1DArray",
       [](TDataTable &t, int a, int b) {
         TDoubleArray d(5, -1);
         return NumbersOf(t.CopyDataRowToArray(d, EmptyRow, a, b, 0), d);
       }},
      {"CopyDataRowToVector",
       [](TDataTable &t, int a, int b) {
         TVector v;
         v.Resize(5);
         return QString::number(t.CopyDataRowToVector(&v, EmptyRow, a, b, 1)) + u' ' +
                VectorText(v);
       }},
      {"CopyDataTo2DArray",
       [](TDataTable &t, int a, int b) {
         // The target has room for the whole table even when only one column is copied; what was
         // not written stays -1 and appears in the text.
         TDouble2DArray d(5, TDoubleArray(12, -1));
         return QString::number(t.CopyDataToArray(d, a, 1, b, 12, 0, 0)) + u' ' + ArraysText(d);
       }},
      {"CopyDataToMatrix",
       [](TDataTable &t, int a, int b) {
         TMatrix m;
         m.Resize(5, 12);
         return QString::number(t.CopyDataToMatrix(&m, a, 1, b, 12, 1, 1)) + u' ' + Numbers(m);
       }},
      {"DuplicateDataAsArray",
       [](TDataTable &t, int, int) {
         TDouble2DArray d(5, TDoubleArray(12));
         return QString::number(t.DuplicateDataAsArray(d)) + u' ' + ArraysText(d);
       }},
      {"SliceCol",
       [](TDataTable &t, int a, int) {
         TDoubleArray d;
         return NumbersOf(t.SliceCol(a, 1, 12, 1, d), d);
       }},
      {"SliceRow",
       [](TDataTable &t, int a, int b) {
         TDoubleArray d;
         return NumbersOf(t.SliceRow(EmptyRow, a, b, 1, d), d);
       }},
      {"CopyFrom",
       [](TDataTable &t, int a, int b) {
         TDataTable dest;
         // The target is as large as the whole table, so after copying a single column the cells
         // that were left alone are in the text too.
         dest.Resize(5, 12);
         dest.CopyFrom(&t, a, 1, b, 12, 1, 1);
         return CellsText(dest);
       }},
      {"CopyColumnFrom",
       [](TDataTable &t, int a, int) {
         TDataTable dest;
         dest.Resize(1, 12);
         return QString::number(dest.CopyColumnFrom(&t, a, 1)) + u' ' + CellsText(dest);
       }},
      {"Clone",
       [](TDataTable &t, int, int) {
         TDataTable dest;
         dest.Clone(&t);
         return CellsText(dest);
       }},
      {"Assign",
       [](TDataTable &t, int, int) {
         TDataTable dest;
         dest.Assign(&t);
         return CellsText(dest);
       }},
      {"Elem", [](TDataTable &t, int a, int b) { return PropertyText(t, "Elem", a, b); }},
      {"ElemNominal",
       [](TDataTable &t, int a, int b) {
         // Gives the numbers 0 to 7 the names id0 to id7 in each column asked for. A reader that
         // looked below the empty state would return id0 for the stored 0.
         for (int c = a; c <= b; ++c) {
           t.SetMScaleType(c, stNominal);
           for (int k = 0; k <= 7; ++k)
             t.SetNominalID(c, k, QStringLiteral("id") + QString::number(k));
         }
         return PropertyText(t, "ElemNominal", a, b);
       }},
  };
  return members;
}

// Members of the same table part that compute no statistic: sorting the names and attributes,
// counting marks, reading files into the table and writing it to a stream.
const QSet<QString> ScriptMembersWithoutStatistics = {"Serialize",
                                                      "SortColAttributes",
                                                      "SortColNames",
                                                      "SortRowAttributes",
                                                      "SortRowNames",
                                                      "CountMarkedCellsInColumn",
                                                      "CountMarkedCellsInRow",
                                                      "ImportASCFile",
                                                      "ImportCSVFile",
                                                      "ReadFromASC"};

// Members and properties of the cells part that read no stored value: construction, filling and
// writing cells, moving and removing whole rows and columns with their states, cell states,
// names, attributes, scales and nominal identifiers. NumericData hands out the table's own value
// store, in which the states are not seen.
const QSet<QString> ScriptCellMembersReadingNoValues = {"Create",
                                                        "Free",
                                                        "AddNominalID",
                                                        "Clear",
                                                        "ClearNominalIDs",
                                                        "ColAttribLevels",
                                                        "CopyCellStatesFrom",
                                                        "CopyDataFrom1DArray",
                                                        "CopyDataFrom2DArray",
                                                        "CopyDataFromMatrix",
                                                        "CopyDataFromVector",
                                                        "CopyRowAttFromArray",
                                                        "CopyRowAttToArray",
                                                        "CountNominalIDs",
                                                        "ExchangeColumns",
                                                        "ExchangeMarkings",
                                                        "ExchangeRows",
                                                        "Fill",
                                                        "FillMarkedCells",
                                                        "FillRandomNormal",
                                                        "FindColIndex",
                                                        "FindHighestMLevel",
                                                        "FindLowestMLevel",
                                                        "FindRowIndex",
                                                        "IfAnyCellHasCellState",
                                                        "IfColHasCellState",
                                                        "IfRowHasCellState",
                                                        "InsertColumn",
                                                        "InsertRow",
                                                        "InvertCellStates",
                                                        "ListOfCategorialVars",
                                                        "MaxColAttrib",
                                                        "MaxColNameLength",
                                                        "MaxRowAttrib",
                                                        "MaxRowNameLength",
                                                        "MinColAttrib",
                                                        "MinRowAttrib",
                                                        "MirrorColumns",
                                                        "MirrorRows",
                                                        "OrdinalOfNominalID",
                                                        "RemoveColumn",
                                                        "RemoveMarkedColumns",
                                                        "RemoveMarkedRows",
                                                        "RemoveUnmarkedColumns",
                                                        "RemoveUnmarkedRows",
                                                        "RemoveRow",
                                                        "RemoveRows",
                                                        "Resize",
                                                        "RowAttribLevels",
                                                        "SetAllCellStates",
                                                        "SetCellStates",
                                                        "SetColAttributes",
                                                        "SetRowAttributes",
                                                        "UnmarkAllCells",
                                                        "CellState",
                                                        "ColAttrib",
                                                        "ColName",
                                                        "Comment",
                                                        "IsNumber",
                                                        "IsEmpty",
                                                        "IsImputed",
                                                        "MScaleType",
                                                        "NominalID",
                                                        "NrOfColumns",
                                                        "NrOfRows",
                                                        "NumericData",
                                                        "RowAttrib",
                                                        "RowName"};

// A Python script reads the data set as the array vr.dstore (and writes it back after the run).
QString PythonText(const TDataTable &Data) {
  // Without the interpreter or numpy both runs give this same text, so the row then compares
  // nothing of the data.
  if (!PythonEngineLoaded || !NumpyPresent) return QStringLiteral("no interpreter");
  TDataTable &current = CurrentDataTable();
  TDataTable kept;
  // A script sees the program's current data set, so the table under test is put in its place and
  // the former one kept aside.
  kept.Clone(&current);
  current.Clone(&Data);
  TScriptOutput out{100};
  TDouble2DArray result = DataSetResultMatrix();
  QString error;
  const int code =
      ExecutePyScript(QStringLiteral("import varelo as vr\nfrom varelo import "
                                     "*\nprint(vr.dstore.tolist())\nprint(vr.dstore.sum(0))\n"),
                      &out, false, {}, {}, {}, result, error);
  // The text is made before the former data set returns, because the cells written back by the run
  // are part of the result: the empty cell must still be empty after the way through Python and
  // back.
  const QString text =
      QString::number(code) + u' ' + error + u'\n' + out.Text() + u'\n' + CellsText(current);
  current.Clone(&kept);
  return text;
}

// These two take the table alone and no range of columns, so they have the type of a net row's run
// and a list of their own. The test counts their names among the members of the statistics part.
const std::vector<std::pair<const char *, TNetRun>> &ScriptWriters() {
  static const std::vector<std::pair<const char *, TNetRun>> writers = {
      {"ExportAsASCFile", AscFileText}, {"ExportAsCSVFile", CsvFileText}};
  return writers;
}

// A row consists of its name, the window's class or an empty text for the script, the rule,
// whether the result must equal that of the table without the empty cell's row, and the run. The
// test runs it with both stored numbers; under ruRefuses the text must also name the cell. The
// names become names of tests and have to be unique.
std::vector<TNetRow> NetRows() {
  std::vector<TNetRow> rows;
  // The run keeps a reference to the definition, so the list behind StatTests() must outlive the
  // rows.
  for (const TStatTestDef &def : StatTests())
    rows.push_back({std::string("StatTests_") + def.Button, "TFrmStatTests",
                    PairedTest(def) ? ruPairwise : ruListwise, PairedTest(def),
                    [&def](const TDataTable &d) { return StatTestText(def, d); }});
  rows.push_back({"ClusterAnalysis", "TFrmHCA", ruListwise, true, ClusterText});
  // Not compared with the shortened table: pairs of columns without the empty cell's column still
  // use that row.
  rows.push_back({"CorrelationStructure", "TFrmVCorrStruct", ruPairwise, false, CorrStructText});
  rows.push_back({"AnovaByColumn", "TFrmAnova1F", ruListwise, true,
                  [](const TDataTable &d) { return AnovaText(d, 3, 2); }});
  // The treatment 0 is no column number and asks for the groups by class instead.
  rows.push_back({"AnovaByClass", "TFrmAnova1F", ruListwise, true,
                  [](const TDataTable &d) { return AnovaText(d, 0, 2); }});
  // Here the empty cell lies in the column of the groups: the row has a value but no group and
  // must drop out all the same.
  rows.push_back({"AnovaEmptyTreatment", "TFrmAnova1F", ruListwise, true,
                  [](const TDataTable &d) { return AnovaText(d, 2, 1); }});
  rows.push_back({"UnivariateStatistics", "TFrmUniVarStat", ruListwise, false, UniVarStatText});
  rows.push_back({"Contingency", "TFrmContingency", ruListwise, true, ContingencyText});
  rows.push_back({"VarianceInflation", "TFrmMultiCollin", ruListwise, true, VIFText});
  rows.push_back({"SurfaceSample", "TFrmSurf3D", ruListwise, true, XYZText});
  rows.push_back({"ContourSample", "TFrmContourPlot", ruListwise, true, XYZText});
  rows.push_back({"ScatterMatrixSpikes", "TFrmScatterPlots", ruListwise, true, SpikesText});
  rows.push_back(
      {"UnivariateRegressionPairs", "TFrmUnivReg", ruPairwise, true, RegressionPairsText});
  rows.push_back(
      {"UnivariateRegressionDetails", "TFrmUnivReg", ruPairwise, true, RegressionDetailsText});
  rows.push_back({"PlotDistributions", "TFrmPlots", ruListwise, true, PlotText});
  // The regressions refuse an empty cell where the rest of its row holds numbers.
  using TRegressionText = QString (*)(const TDataTable &, const std::vector<int> &, int);
  for (const auto &[name, window, text] :
       {std::tuple{"MultipleRegression", "TFrmMLR", TRegressionText(MLRText)},
        std::tuple{"RidgeRegression", "TFrmRidgeReg", TRegressionText(RidgeText)},
        std::tuple{"AdaBoost", "TFrmAdaBoost", TRegressionText(AdaBoostText)}}) {
    // Each builder gets two rows, with the empty cell once in the target and once among the
    // descriptors. The function is copied into the lambda, because the lambda lives on after the
    // loop's tuple is gone.
    rows.push_back({std::string(name) + "EmptyTarget", window, ruRefuses, false,
                    [text = text](const TDataTable &d) {
                      return text(d, {1, 4, 5}, EmptyCol);
                    }});
    rows.push_back({std::string(name) + "EmptyDescriptor", window, ruRefuses, false,
                    [text = text](const TDataTable &d) {
                      return text(d, {1, EmptyCol, 4}, 5);
                    }});
  }
  for (const auto &[name, window] :
       {std::pair{"PrincipalComponents", "TFrmPCA"},
        std::pair{"ComponentRegressionEmptyDescriptor", "TFrmPCRCalc"}})
    rows.push_back({name, window, ruRefuses, false, [](const TDataTable &d) {
                      return PCAText(d, {1, EmptyCol, 4});
                    }});
  rows.push_back({"ComponentRegressionEmptyTarget", "TFrmPCRCalc", ruRefuses, false,
                  [](const TDataTable &d) { return PCRText(d, EmptyCol); }});
  // Trained on every row: the descriptors and the target, or every column of the table.
  for (const auto &[name, window, columns] :
       {std::tuple{"RandomForest", "TFrmDecisionForest", std::vector<int>{1, EmptyCol, 4, 5}},
        std::tuple{"KohonenMap", "TFrmKohonen", std::vector<int>{1, EmptyCol, 4}},
        std::tuple{"RBFNetwork", "TFrmRBFNet", std::vector<int>{1, EmptyCol, 4, 5}},
        std::tuple{"MemoryBasedLearner", "TFrmMBL", std::vector<int>{1, 4, EmptyCol}},
        std::tuple{"GrowingNetwork", "TFrmGrownet", std::vector<int>{1, 2, 3, 4, 5}}})
    rows.push_back({name, window, ruRefuses, false, [columns = columns](const TDataTable &d) {
                      return ChosenCellsText(d, columns);
                    }});
  rows.push_back({"PartialLeastSquares", "TFrmPLS", ruRefuses, false, PLSText});
  rows.push_back({"TrainAdaBoost", "TFrmAdaBoost", ruRefuses, false, AdaBoostTrainedText});
  // The growing network takes every column; it refuses the empty cell as its window does.
  rows.push_back({"TrainGrowingNetwork", "TFrmGrownet", ruRefuses, false, [](const TDataTable &d) {
                    // The check is made here and not by TrainedText, whose check covers three
                    // columns only, while the growing network takes all five.
                    const TInputRefusal refusal = d.RefuseEmptyCell({1, 2, 3, 4, 5});
                    return refusal.Passed() ? GrowText(d, d) : RefusalText(refusal);
                  }});
  rows.push_back({"DiscriminantAnalysis", "TFrmMClassLDA", ruRefuses, false, MCLDAText});
  rows.push_back({"KMeans", "TFrmkMeans", ruRefuses, false, KMeansText});
  rows.push_back({"DichotomizeColumnAtItsMean", "TFrmDichotomize", ruEmptyOutput, false,
                  [](const TDataTable &d) { return DichotomizeText(d, ddColumn, dtMean); }});
  rows.push_back(
      {"DichotomizeColumnsAtTheirMedians", "TFrmDichotomize", ruEmptyOutput, false,
       [](const TDataTable &d) { return DichotomizeText(d, ddAllColwise, dtQuantile); }});
  rows.push_back({"Formula", "TFrmMathTransform", ruEmptyOutput, false, FormulaText});
  for (const auto &[name, mode, type] :
       {std::tuple{"ScaleColumns", sgColumns, 1}, std::tuple{"ScaleRows", sgRows, 1},
        std::tuple{"ScaleTableToRange", sgTable, 5}})
    rows.push_back(
        {name, "TFrmScaleData", ruEmptyOutput, false,
         [mode = mode, type = type](const TDataTable &d) { return ScalingText(d, mode, type); }});
  rows.push_back({"ImputeByMean", "TFrmDataImputation", ruListwise, false,
                  [](const TDataTable &d) { return ImputationText(d, imMeanFill); }});
  rows.push_back({"ImputeLinearly", "TFrmDataImputation", ruListwise, false,
                  [](const TDataTable &d) { return ImputationText(d, imLinear); }});
  rows.push_back({"IndicatorVariables", "TFrmCreateIndiVars", ruEmptyOutput, false, IndicatorText});
  rows.push_back({"VariableSelection", "TFrmMLRVarsel", ruListwise, false, [](const TDataTable &d) {
                    return VarSelText(d, {false, false, false, false, false});
                  }});
  rows.push_back({"VariableSelectionOverEqualGaps", "TFrmMLRVarsel", ruListwise, false,
                  [](const TDataTable &d) {
                    TDataTable gaps;
                    gaps.CopyContentsFrom(&d);
                    // The whole row empty, every cell storing what the net's empty cell stores.
                    for (int c : {1, 3, 4, 5}) {
                      // The same row becomes empty in the other columns too, so no candidate
                      // misses a number in a row where the target has one. As in NetTable, the
                      // number is stored before the state is set.
                      gaps.SetElem(c, EmptyRow, d.Elem(EmptyCol, EmptyRow));
                      gaps.SetCellState(c, EmptyRow, csEmpty);
                    }
                    return VarSelText(gaps, {false, false, false, false, false});
                  }});
  for (const bool columns : {false, true})
    rows.push_back({columns ? "ShuffleColumns" : "ShuffleRows", "TFrmShuffle", ruEmptyOutput, false,
                    [columns](const TDataTable &d) {
                      return ToolText(d, [columns](TDataTable &t) {
                        // The seed is set inside the tool, so every run shuffles into the same
                        // order and the row names can be compared.
                        SetRandSeed(3);
                        ShuffleTable(t, columns);
                        return RowNamesOf(t).join(u' ');
                      });
                    }});
  rows.push_back({"DeleteRows", "TFrmMatrix", ruEmptyOutput, false, [](const TDataTable &d) {
                    return ToolText(d, [](TDataTable &t) {
                      // The deleted rows lie above the empty cell, so its row moves up and the
                      // state has to move along with the number.
                      const bool deleted = DeleteRowRange(t, 1, 2);
                      return QString::number(deleted) + u' ' + RowNamesOf(t).join(u' ');
                    });
                  }});
  rows.push_back(
      {"ReplaceByMarkedCells", "TFrmAuxmats", ruEmptyOutput, false, [](const TDataTable &d) {
         TDataTable data;
         ReplaceByMarkedCells(data, d);
         return CellsText(data);
       }});
  rows.push_back({"RotatingScatter", "TFrmRot3D", ruListwise, true, Rot3DText});
  rows.push_back({"RasterRange", "TFrmRasterizer", ruListwise, true, RasterRangeText});
  rows.push_back({"ClassesFromAColumn", "TFrmClassEdit", ruListwise, false, ClassesFromColumnText});
  rows.push_back({"SplitIntoFiles", "TFrmSplit", ruEmptyOutput, false, SplitFilesText});
  rows.push_back({"ExportCsv", "TFrmExportCsv", ruEmptyOutput, false, CsvFileText});
  for (const auto &[member, run] : ScriptWriters())
    rows.push_back({std::string("Script_") + member, "", ruEmptyOutput, false, run});
  rows.push_back({"Script_PythonDataSet", "", ruEmptyOutput, false, PythonText});
  // Each run is wrapped in TNetRun because the entries of the list must share one type, while
  // every lambda has its own.
  for (const auto &[name, window, run] :
       {std::tuple{"ApplyLinearModel", "TFrmMLRmod", TNetRun(LinearApplyText)},
        std::tuple{"ApplyPLSModel", "TFrmApplyPLS", TNetRun([](const TDataTable &d) {
                     // The filled table is a temporary that lives until the call has returned.
                     // That is long enough, as only a text comes back.
                     return PLSApplyText(d, *FilledNetTable(), scmCenter);
                   })},
        std::tuple{"ApplyRandomForest", "TFrmRFmod", TNetRun([](const TDataTable &d) {
                     return ForestApplyText(d, *FilledNetTable());
                   })},
        std::tuple{"ApplyMemoryBasedLearner", "TFrmMBLmod", TNetRun([](const TDataTable &d) {
                     return LearnerApplyText(d, *FilledNetTable());
                   })}})
    rows.push_back({name, window, ruEmptyOutput, false, run});
  using TApply = std::function<QString(const TDataTable &, const TDataTable &)>;
  // These rows train on the table given, unlike the rows above, which train on the filled one.
  // With the empty cell among the inputs TrainedText answers with the refusal, and the result must
  // name the cell.
  for (const auto &[name, window, apply] :
       {std::tuple{"TrainPLSCentred", "TFrmPLS",
                   TApply([](const TDataTable &d, const TDataTable &t) {
                     return PLSApplyText(d, t, scmCenter);
                   })},
        std::tuple{"TrainPLSStandardized", "TFrmPLS",
                   TApply([](const TDataTable &d, const TDataTable &t) {
                     return PLSApplyText(d, t, scmStandardize);
                   })},
        std::tuple{"TrainRandomForest", "TFrmDecisionForest", TApply(ForestApplyText)},
        std::tuple{"TrainMemoryBasedLearner", "TFrmMBL", TApply(LearnerApplyText)},
        std::tuple{"TrainKohonenMap", "TFrmKohonen", TApply(KohonenText)},
        std::tuple{"TrainRBFNetwork", "TFrmRBFNet", TApply(RbfText)}})
    rows.push_back({name, window, ruRefuses, false,
                    [apply = apply](const TDataTable &d) { return TrainedText(d, apply); }});
  rows.push_back({"ClassifierMetrics", "TFrmCfMetrics", ruPairwise, true, ClassifierMetricsText});
  rows.push_back(
      {"SortRowsByTheEmptyCellsColumn", "TFrmSort", ruEmptyOutput, false, [](const TDataTable &d) {
         return ToolText(d, [](TDataTable &t) {
           t.SortRows(EmptyCol, false, 1, 1, t.NrOfColumns(), t.NrOfRows(), true);
           return RowNamesOf(t).join(u' ');
         });
       }});
  rows.push_back({"MovingAverageFilter", "TFrmFilter", ruEmptyOutput, false,
                  [](const TDataTable &d) { return FilterText(d, fltMavg); }});
  rows.push_back({"FourierRefusal", "TFrmFFT", ruRefuses, false, SpectrumRefusalText});
  rows.push_back({"BaselineRefusal", "TFrmBLManual", ruRefuses, false, BaselineRefusalText});
  rows.push_back({"Integration", "TFrmIntegrate", ruListwise, false, IntegralText});
  rows.push_back({"SpikeDetection", "TFrmSpikeDetect", ruEmptyOutput, false, SpikeText});
  rows.push_back(
      {"CorrelationFunction", "TFrmCorrFunc", ruPairwise, false, CorrelationFunctionText});
  rows.push_back({"TextExport", "TFrmTextExport", ruEmptyOutput, false, TextExportText});
  rows.push_back({"CrossTerms", "TFrmCrossTerms", ruEmptyOutput, false, CrossTermsText});
  rows.push_back({"ClassNumbers", "TFrmClassVars", ruListwise, false, ClassNumbersText});
  rows.push_back({"RowHeadings", "TFrmCopyColToHd", ruEmptyOutput, false, RowHeadingsText});
  // The names are picked by the number of the mode, so they have to keep the order of the modes
  // from cmScatter, which must be 0, to cmRankCorr.
  const char *modes[] = {"Scatter", "Covariance", "Pearson", "RSquared", "SquaredDiff", "Spearman"};
  for (int mode = cmScatter; mode <= cmRankCorr; ++mode)
    rows.push_back({std::string("CorrelationTable_") + modes[mode], "TFrmCorrTab", ruPairwise,
                    false, [mode](const TDataTable &d) { return CorrTableText(d, mode); }});
  // The loop moves the rows out of the returned list, which is not used again.
  for (TNetRow &row : ScriptFunctionRows()) rows.push_back(std::move(row));
  // Each member is run over the empty cell's column alone and over columns 1 to 5. Members that
  // ignore the range give the same text both times; the others must pass over the cell in a single
  // column as well as in a block.
  for (const auto *members : {&ScriptMembers(), &ScriptCellMembers()})
    for (const auto &[member, run] : *members)
      for (const bool column : {true, false})
        rows.push_back({std::string("Script_") + member + (column ? "_OfTheColumn" : "_OfTheTable"),
                        "", ruListwise, false, [run = run, column](const TDataTable &d) {
                          // Every run gets a copy of its own, since many members sort, centre or
                          // rescale the table or change its scale types.
                          TDataTable copy;
                          copy.CopyContentsFrom(&d);
                          return column ? run(copy, EmptyCol, EmptyCol) : run(copy, 1, 5);
                        }});
  return rows;
}

}  // namespace netrows
