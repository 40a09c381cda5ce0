// Metrics diagram, confusion matrix and metrics table of a two-class classifier.
#include "exploration/cfmetricscalc.h"

#include "datatable/datatable.h"
#include "foundation/formatting.h"
#include "matrix/matrix.h"
#include "statistics/cfevaluator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Turns the results of a two-class evaluator into a diagram, a confusion matrix with sums and a
// table of formatted metrics. CalcMetricsDiagram first lets the evaluator optimize its thresholds,
// then takes the ROC coordinates or sweeps thresholds itself. It ends by setting the evaluator's
// confusion matrix to the diagram's threshold, and ConfusionCells and MetricsRows read that shared
// state, so they describe the threshold calculated last. The captions here are indexed by
// TMetricKind and must keep the order of that enum up to mkInformedness.
const char *const MetricCaptions[7] = {
    "True Positive Rate",  "True Negative Rate", "False Positive Rate",
    "False Negative Rate", "Accuracy",           "Matthews Correlation Coefficient",
    "Informedness"};

// Reads the matrix Eval calculated last, so CalcConfusionMatrix has to run first. The default
// branch serves mkInformedness; mkROC has no single value and is branched off before in
// CalcMetricsDiagram.
double MetricOf(const TCFEvaluator &e, TMetricKind Kind) {
  switch (Kind) {
    case mkTpRate:
      return e.TpRate();
    case mkTnRate:
      return e.TnRate();
    case mkFpRate:
      return e.FpRate();
    case mkFnRate:
      return e.FnRate();
    case mkAccuracy:
      return e.Accuracy();
    case mkMatthews:
      return e.MatthewsCorr();
    default:
      return e.Informedness();
  }
}

// Needs d.ROCCoords filled: entry 0 holds the x values, entry 1 the y values and entry 2 the
// thresholds, in parallel.
void FillROC(TMetricsDiagram &d, int BestROC) {
  d.Points.emplace_back(0.0, 0.0);
  for (size_t i = 0; i < d.ROCCoords[0].size(); ++i)
    d.Points.emplace_back(d.ROCCoords[0][i], d.ROCCoords[1][i]);
  d.XCaption = QStringLiteral("false positive rate");
  d.YCaption = QStringLiteral("true positive rate");
  // BestROC counts from 0 in ROCCoords, while Points starts with the added (0, 0). A best entry 3
  // is therefore point 4, and ROCThreshold subtracts the 1 again.
  d.CrossPoint = BestROC + 1;
  d.Threshold = ROCThreshold(d, d.CrossPoint);
}

}  // namespace

std::vector<double> SweepThresholds(double Lowest, double Highest) {
  const double step = (Highest - Lowest) * 0.01;
  // Written as a negation so that a NaN step also ends here; a step of 0 would never reach the
  // upper limit in the loop below.
  if (!(step > 0)) return {Lowest};
  const double lo = Lowest - 5 * step, hi = Highest + 5 * step;
  std::vector<double> t;
  // Each threshold is calculated from k instead of by repeated addition, so rounding errors do not
  // pile up. Estimates from 0 to 1 give a step of 0.01 and about 110 thresholds from -0.05 up to
  // 1.05.
  for (int k = 0; lo + k * step < hi; ++k) t.push_back(lo + k * step);
  return t;
}

TMetricsDiagram CalcMetricsDiagram(TCFEvaluator &Eval, TMetricKind Kind, double CrossX) {
  TMetricsDiagram d;
  int best = 0;
  double thMCC = 0, thAcc = 0, thInf = 0;
  d.Code = Eval.OptimizeThresholds(d.ROCCoords, best, d.AUC, thMCC, thAcc, thInf);
  // On failure only Code tells what happened; Valid stays false and Points stays empty.
  if (d.Code != 0) return d;
  d.Valid = true;
  if (Kind == mkROC) {
    FillROC(d, best);
  } else {
    // Starting from the opposite extremes lets the first estimate replace both limits.
    double lo = std::numeric_limits<double>::max(), hi = -lo;
    for (int i = 1; i <= Eval.NData(); ++i)
      lo = std::min(lo, Eval.EstimData(i)), hi = std::max(hi, Eval.EstimData(i));
    for (double t : SweepThresholds(lo, hi)) {
      // MetricOf reads the evaluator's current matrix, so this has to come before it for every
      // threshold.
      Eval.CalcConfusionMatrix(t);
      d.Points.emplace_back(t, MetricOf(Eval, Kind));
    }
    d.XCaption = QStringLiteral("threshold");
    d.YCaption = QLatin1String(MetricCaptions[Kind]);
    // Three metrics have an optimum from OptimizeThresholds; the four plain rates have none and
    // use the crosshair's position.
    d.Threshold = Kind == mkAccuracy       ? thAcc
                  : Kind == mkMatthews     ? thMCC
                  : Kind == mkInformedness ? thInf
                                           : CrossX;
  }
  // The sweep leaves the matrix at its last threshold, so it is recalculated here for the one
  // reported in the diagram.
  Eval.CalcConfusionMatrix(d.Threshold);
  return d;
}

// Starts at point 1 because the added (0, 0) has no threshold. Squared distances suffice for
// comparing, and of equally near points the first wins.
int NearestROCPoint(const TMetricsDiagram &Diagram, double x, double y) {
  int best = -1;
  double bestDist = std::numeric_limits<double>::max();
  for (size_t i = 1; i < Diagram.Points.size(); ++i) {
    const double dx = Diagram.Points[i].x() - x, dy = Diagram.Points[i].y() - y;
    if (dx * dx + dy * dy < bestDist) bestDist = dx * dx + dy * dy, best = int(i);
  }
  return best;
}

double ROCThreshold(const TMetricsDiagram &Diagram, int Index) {
  // The conditional yields a temporary array, which the const reference keeps alive to the end of
  // the function. Without three coordinate rows it is empty, and any Index then gives 0.
  const TDoubleArray &th = Diagram.ROCCoords.size() == 3 ? Diagram.ROCCoords[2] : TDoubleArray{};
  return Index >= 1 && Index <= int(th.size()) ? th[size_t(Index - 1)] : 0.0;
}

std::vector<std::vector<int>> ConfusionCells(const TCFEvaluator &Eval) {
  int tp = 0, fp = 0, tn = 0, fn = 0;
  double thresh = 0;
  Eval.GetConfMatValues(tp, fp, tn, fn, thresh);
  // With tp 40, fp 10, tn 45 and fn 5 the rows are 40, 10, 50 and 5, 45, 50 and 45, 55, 100.
  return {{tp, fp, tp + fp}, {fn, tn, fn + tn}, {tp + fn, fp + tn, tp + fp + tn + fn}};
}

TResultRows MetricsRows(const TCFEvaluator &Eval, double AUC, const TTextTr &Tr) {
  const auto f = [](double v) { return ReportNumber(v, 4); };
  const auto cells = ConfusionCells(Eval);
  // A ratio whose denominator counts no object (no predicted positive for the precision, say) is
  // not defined; the evaluator's 0 would read as a worst score.
  const QString none = TrText(Tr, QStringLiteral("not defined"));
  const auto ratio = [&](double v, int Denominator) { return Denominator > 0 ? f(v) : none; };
  const int tp = cells[0][0], fp = cells[0][1], fn = cells[1][0], tn = cells[1][1];
  // The captions are untranslated keys until the loop below. Informedness needs objects of both
  // classes, hence the smaller class size as its denominator. An AUC of 0.9 gives a Gini
  // coefficient of 0.8.
  TResultRows rows{{QStringLiteral("No. of Data"), QString::number(cells[2][2])},
                   {QStringLiteral("Threshold"), f(Eval.Threshold())},
                   {QStringLiteral("True Positive Rate"), ratio(Eval.TpRate(), tp + fn)},
                   {QStringLiteral("True Negative Rate"), ratio(Eval.TnRate(), tn + fp)},
                   {QStringLiteral("False Positive Rate"), ratio(Eval.FpRate(), tn + fp)},
                   {QStringLiteral("False Negative Rate"), ratio(Eval.FnRate(), tp + fn)},
                   {QStringLiteral("Precision (PPV)"), ratio(Eval.Precision(), tp + fp)},
                   {QStringLiteral("Neg.Pred.Value (NPV)"), ratio(Eval.NegPredVal(), tn + fn)},
                   {QStringLiteral("Acurracy"), ratio(Eval.Accuracy(), cells[2][2])},
                   {QStringLiteral("Matthews CC"), f(Eval.MatthewsCorr())},
                   {QStringLiteral("Informedness"),
                    ratio(Eval.Informedness(), std::min(tp + fn, tn + fp))},
                   {QStringLiteral("Threat Score"), ratio(Eval.ThreatScore(), tp + fn + fp)},
                   {QStringLiteral("F1 Score"), ratio(Eval.F1Score(), 2 * tp + fn + fp)},
                   {QStringLiteral("Uncertainty Coeff."), f(Eval.UncertCoeff())},
                   {QStringLiteral("AUC"), f(AUC)},
                   {QStringLiteral("Gini Coefficient"), f(2 * AUC - 1)}};
  for (auto &row : rows) row.first = TrText(Tr, row.first);
  return rows;
}

void CompletePairColumns(const TDataTable &Data, int Actual, int Estimated, TMatrix &Out) {
  std::vector<int> rows;
  // A column number below 1 puts no condition on the row, so with Estimated 0 the actual column
  // alone decides.
  const auto holds = [&](int Col, int Row) {
    return Col < 1 || (Data.IsNumber(Col, Row) && !Data.IsEmpty(Col, Row));
  };
  for (int r = 1; r <= Data.NrOfRows(); ++r)
    if (holds(Actual, r) && holds(Estimated, r)) rows.push_back(r);
  const int cols = Estimated > 0 ? 2 : 1;
  Out.SetNrOfColumns(cols);
  Out.SetNrOfRows(int(rows.size()));
  // Closes the gaps: if data rows 1, 3 and 4 are complete, they become matrix rows 1, 2 and 3.
  for (int i = 1; i <= int(rows.size()); ++i) {
    Out.SetElem(1, i, Data.Elem(Actual, rows[size_t(i - 1)]));
    if (cols == 2) Out.SetElem(2, i, Data.Elem(Estimated, rows[size_t(i - 1)]));
  }
}
