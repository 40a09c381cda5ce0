// PLS-DA counts, ROC curve and metrics.
#include "regression/plsclassif.h"

#include "foundation/formatting.h"
#include "statistics/cfevaluator.h"

#include <algorithm>
#include <numeric>

// Compares 0/1 responses with their estimates and delivers the band chart's counts, the ROC curve,
// the metrics and their texts. Arrays of unequal length are read up to the end of the shorter one.
// The counts take an estimate at the threshold as correct for either class, while the operating
// point of the curve takes it as predicted negative, so the two can differ for the same data. The
// metrics do not use the caller's threshold but one found by the evaluator.
TBandCounts CountBand(const TDoubleArray &Actual, const TDoubleArray &Estimate, double Threshold) {
  TBandCounts c;
  for (size_t i = 0; i < Actual.size() && i < Estimate.size(); ++i) {
    const bool right = BandCorrect(Actual[i], Estimate[i], Threshold);
    if (ActualPositive(Actual[i]))
      ++(right ? c.TruePos : c.FalseNeg);
    else
      ++(right ? c.TrueNeg : c.FalsePos);
  }
  return c;
}

QString BandLabel(const QString &Name) {
  QString out = Name;
  // Stops one short of the end because it looks at the next character: in "a.b. c" the first dot
  // becomes a break, while the second stays, as a blank follows.
  for (qsizetype i = 0; i + 1 < out.size(); ++i)
    if (out[i] == u'.' && out[i + 1].isLetterOrNumber()) out[i] = u'\n';
  return out;
}

TPLSROC PLSROCCurve(const TDoubleArray &Actual, const TDoubleArray &Estimate, double Threshold) {
  TPLSROC roc;
  const size_t n = std::min(Actual.size(), Estimate.size());
  std::vector<size_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  // Equal estimates keep their row order, so the curve is the same each time.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return Estimate[a] < Estimate[b]; });
  int P = 0, N = 0, tp = 0, fp = 0, tn = 0, fn = 0;
  for (size_t i = 0; i < n; ++i) {
    (Actual[i] != 0 ? P : N) += 1;
    const bool pos = ActualPositive(Actual[i]);
    if (Estimate[i] - Threshold <= 0)
      ++(pos ? fn : tn);
    else
      ++(pos ? tp : fp);
  }
  roc.Points.assign(2, {});
  int p = 0, q = 0;
  for (size_t i : order) {
    (Actual[i] != 0 ? p : q) += 1;
    // Each point gives the shares of both classes not yet passed. For the order negative,
    // positive, negative, positive they are (0.5, 1), (0.5, 0.5), (0, 0.5) and (0, 0). A class
    // without rows gives 0 instead of a division by zero.
    roc.Points[0].push_back(N > 0 ? 1.0 - double(q) / N : 0.0);
    roc.Points[1].push_back(P > 0 ? 1.0 - double(p) / P : 0.0);
  }
  // The operating point goes into its own fields and is not appended to Points.
  roc.OperatingFP = fp + tn > 0 ? double(fp) / (fp + tn) : 0.0;
  roc.OperatingTP = tp + fn > 0 ? double(tp) / (tp + fn) : 0.0;
  return roc;
}

const QStringList &MetricsLabels() {
  // The order must match the values array in PLSMetrics, since the clipboard text pairs both by
  // index.
  static const QStringList labels = {
      QStringLiteral("Threshold"),      QStringLiteral("TP Rate"), QStringLiteral("FP Rate"),
      QStringLiteral("TN Rate"),        QStringLiteral("FN Rate"), QStringLiteral("Gini G1"),
      QStringLiteral("Accuracy"),       QStringLiteral("AUC"),     QStringLiteral("Matthews CC"),
      QStringLiteral("BM Informedness")};
  return labels;
}

TPLSMetrics PLSMetrics(const TDoubleArray &Actual, const TDoubleArray &Estimate) {
  TPLSMetrics m;
  TCFEvaluator ev;
  const int n = int(std::min(Actual.size(), Estimate.size()));
  if (n < 1) return m;
  ev.SetNData(n);
  for (int i = 1; i <= n; ++i) {
    ev.SetTrueData(i, Actual[size_t(i - 1)]);
    ev.SetEstimData(i, Estimate[size_t(i - 1)]);
  }
  TDouble2DArray coords;
  int best = 0;
  double auc = 0, tMCC = 0, tAcc = 0, tInf = 0;
  if (ev.OptimizeThresholds(coords, best, auc, tMCC, tAcc, tInf) != 0) return m;
  // Recomputes the counts at the threshold with the best MCC, so the rates and the accuracy in the
  // grid belong to it and not to tAcc or tInf. Should either evaluator call report something other
  // than 0, the result stays invalid.
  if (ev.CalcConfusionMatrix(tMCC) != 0) return m;
  const double values[10] = {ev.Threshold(),    ev.TpRate(),      ev.FpRate(),   ev.TnRate(),
                             ev.FnRate(),       2 * auc - 1,      ev.Accuracy(), auc,
                             ev.MatthewsCorr(), ev.Informedness()};
  std::copy(std::begin(values), std::end(values), m.Values);
  m.Valid = true;
  return m;
}

QStringList MetricsTexts(const TPLSMetrics &M) {
  QStringList out;
  // An invalid result still yields ten texts, all empty, so that callers can index them like the
  // labels.
  for (double v : M.Values) out << (M.Valid ? strffShowing(v, 1, 4) : QString());
  return out;
}

QString MetricsClipboardText(const TPLSMetrics &M) {
  const QStringList values = MetricsTexts(M);
  QString out;
  for (int i = 0; i < 10; ++i)
    out += MetricsLabels()[i] + u'\t' + values[i] + QStringLiteral("\r\n");
  return out;
}
