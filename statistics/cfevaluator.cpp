// TCFEvaluator: confusion matrix, metrics, ROC curve and threshold optimisation.
#include "statistics/cfevaluator.h"

#include "foundation/combsortby.h"
#include "foundation/openarrays_search.h"
#include "matrix/matrix.h"
#include "statistics/contingency.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Scores a two-class classifier from paired true values and estimates. The setters and matrix
// copies fill two parallel arrays and mark the cached class values or the sort order as out of
// date. CalcConfusionMatrix sorts the pairs by falling estimate and counts the four outcomes at
// one threshold; the metric methods work from these counts, so it has to run before them.
// OptimizeThresholds walks the same sorted pairs to build the ROC curve and to try the cuts
// between distinct estimates.
double Ratio(double num, double den) {
  return den == 0 ? 0.0 : num / den;
}

// -sum (x/N) ln(x/N) over the non-zero counts.
double Entropy(std::initializer_list<double> counts, double N) {
  double h = 0.0;
  // Zero counts are skipped because 0 * log(0) would be NaN and spoil the sum.
  for (double x : counts)
    if (x > 0) h -= (x / N) * std::log(x / N);
  return h;
}

// Tracks the best value of one metric over the threshold scan, averaging plateaus.
// The best of a metric over thresholds offered in ascending order: the first run of neighbouring
// thresholds with the best value gives the middle of its first and last threshold, so the output
// lies where the metric is best. A metric that never exceeds 0 leaves the output unchanged.
struct TBestThreshold {
  double best = 0.0, first = 0.0, &out;
  bool open = false;
  // Values 0.5, 0.8, 0.8, 0.6, 0.8 offered at thresholds 1 to 5 set the output to 1, then 2, then
  // 2.5; the 0.6 closes the run, so the last 0.8 changes nothing.
  void Offer(double value, double t) {
    if (value > best) {
      best = value, first = t, out = t, open = true;
    } else if (value == best && open) {
      out = (first + t) / 2;
    } else if (value < best) {
      open = false;
    }
  }
};

}  // namespace

TCFEvaluator::TCFEvaluator(QObject *owner) : QObject(owner) {}

int TCFEvaluator::NData() const {
  return FTrueVec.size() == FEstVec.size() ? static_cast<int>(FTrueVec.size()) : -1;
}

void TCFEvaluator::SetNData(int value) {
  if (value <= 0) return;
  FTrueVec.resize(value, 0.0);
  FEstVec.resize(value, 0.0);
  FDichoStale = true;
  FIsSorted = false;
}

double TCFEvaluator::TrueData(int ix) const {
  return ix >= 1 && ix <= static_cast<int>(FTrueVec.size()) ? FTrueVec[ix - 1] : 0.0;
}
double TCFEvaluator::EstimData(int ix) const {
  return ix >= 1 && ix <= static_cast<int>(FEstVec.size()) ? FEstVec[ix - 1] : 0.0;
}

void TCFEvaluator::SetTrueData(int ix, double value) {
  if (ix < 1 || ix > static_cast<int>(FTrueVec.size())) return;
  FTrueVec[ix - 1] = value;
  FDichoStale = true;
}

void TCFEvaluator::SetEstimData(int ix, double value) {
  if (ix < 1 || ix > static_cast<int>(FEstVec.size())) return;
  FEstVec[ix - 1] = value;
  FIsSorted = false;
}

void TCFEvaluator::UpdateDicho() const {
  if (!FDichoStale) return;
  FIsDicho = IsDichotomousArray(FTrueVec, FDichoV1, FDichoV2);
  FDichoStale = false;
}

bool TCFEvaluator::IsDicho() const {
  UpdateDicho();
  return FIsDicho;
}

double TCFEvaluator::DichoV1() const {
  UpdateDicho();
  return FDichoV1;
}
double TCFEvaluator::DichoV2() const {
  UpdateDicho();
  return FDichoV2;
}

int TCFEvaluator::CopyTrueFromMatrix(int Col, const TMatrix *SrcMat) {
  if (!SrcMat || Col < 1 || Col > SrcMat->NrOfColumns()) return -1;
  // The whole column replaces the array, so its length follows the matrix, and it stays in place
  // even when -2 is returned.
  FTrueVec = SrcMat->Mat[Col - 1];
  FIsSorted = false;
  FDichoStale = true;
  return IsDicho() ? 0 : -2;
}

int TCFEvaluator::CopyEstFromMatrix(int Col, const TMatrix *SrcMat) {
  if (!SrcMat || Col < 1 || Col > SrcMat->NrOfColumns()) return -1;
  FEstVec = SrcMat->Mat[Col - 1];
  FIsSorted = false;
  return 0;
}

bool TCFEvaluator::GetActualDichoValues(double &v1, double &v2) const {
  v1 = v2 = 0.0;
  if (FTrueVec.size() < 2) return false;
  const double first = FTrueVec[0];
  bool found = false;
  double second = 0.0;
  for (double v : FTrueVec) {
    if (v == first) continue;
    if (!found) {
      second = v, found = true;
    } else if (v != second) {
      return false;
    }
  }
  if (!found) return false;
  v1 = std::min(first, second);
  v2 = std::max(first, second);
  return true;
}

// One order, computed from the estimates, is applied to both arrays so that each true value stays
// with its estimate; arrays of different length are therefore left alone. Afterwards TrueData and
// EstimData read the sorted order, not the order of entry.
void TCFEvaluator::SortIfNeeded() {
  if (FIsSorted || FTrueVec.size() != FEstVec.size()) return;
  const std::vector<int32_t> order =
      CombSortOrder(std::span<const double>(FEstVec),
                    [](double a, double b) { return KeyOutOfOrder(false, a, b); });
  ApplyOrder(FEstVec.data(), order);
  ApplyOrder(FTrueVec.data(), order);
  FIsSorted = true;
}

int TCFEvaluator::CalcConfusionMatrix(double CFThresh) {
  // IsDicho comes first because it refreshes the class values whose midpoint IsPositive uses: with
  // classes 1 and 2, a value above 1.5 is positive. Both error returns leave the earlier counts
  // unchanged.
  if (!IsDicho()) return -2;
  if (FTrueVec.size() != FEstVec.size()) return -1;
  Ftp = Ffp = Ftn = Ffn = 0;
  FCFThresh = CFThresh;
  SortIfNeeded();
  for (size_t i = 0; i < FTrueVec.size(); ++i) {
    const bool predicted = FEstVec[i] >= CFThresh;
    if (IsPositive(FTrueVec[i]))
      ++(predicted ? Ftp : Ffn);
    else
      ++(predicted ? Ffp : Ftn);
  }
  return 0;
}

int TCFEvaluator::GetConfMatValues(int &tp, int &fp, int &tn, int &fn, double &Thresh) const {
  if (!IsDicho()) return -2;
  if (!FIsSorted) return -1;
  tp = static_cast<int>(Ftp), fp = static_cast<int>(Ffp);
  tn = static_cast<int>(Ftn), fn = static_cast<int>(Ffn);
  Thresh = FCFThresh;
  return 0;
}

// The metric's formula on the counts, or its code when no confusion matrix may be read.
template <class F>
double TCFEvaluator::Metric(double notDicho, double notSorted, F &&formula) const {
  if (!IsDicho()) return notDicho;
  if (!FIsSorted) return notSorted;
  return formula(double(Ftp), double(Ffp), double(Ftn), double(Ffn));
}

double TCFEvaluator::TpRate() const {
  return Metric(-2, -1, [](double tp, double, double, double fn) { return Ratio(tp, tp + fn); });
}
double TCFEvaluator::FnRate() const {
  return Metric(-2, -1, [](double tp, double, double, double fn) { return Ratio(fn, tp + fn); });
}
double TCFEvaluator::TnRate() const {
  return Metric(-2, -1, [](double, double fp, double tn, double) { return Ratio(tn, tn + fp); });
}
double TCFEvaluator::FpRate() const {
  return Metric(-2, -1, [](double, double fp, double tn, double) { return Ratio(fp, tn + fp); });
}
double TCFEvaluator::Precision() const {
  return Metric(-2, -1, [](double tp, double fp, double, double) { return Ratio(tp, tp + fp); });
}
double TCFEvaluator::NegPredVal() const {
  return Metric(-2, -1, [](double, double, double tn, double fn) { return Ratio(tn, tn + fn); });
}
double TCFEvaluator::ThreatScore() const {
  return Metric(-2, -1,
                [](double tp, double fp, double, double fn) { return Ratio(tp, tp + fn + fp); });
}
double TCFEvaluator::F1Score() const {
  return Metric(-2, -1, [](double tp, double fp, double, double fn) {
    return Ratio(2 * tp, 2 * tp + fn + fp);
  });
}
double TCFEvaluator::Accuracy() const {
  return Metric(-2, -1, [](double tp, double fp, double tn, double fn) {
    return Ratio(tp + tn, tp + tn + fn + fp);
  });
}
double TCFEvaluator::Informedness() const {
  // Informedness can itself be -1, when every prediction is wrong, so its codes are -3 and -2.
  return Metric(-3, -2, [](double tp, double fp, double tn, double fn) {
    return Ratio(tp, tp + fn) + Ratio(tn, tn + fp) - 1.0;
  });
}
double TCFEvaluator::MatthewsCorr() const {
  return Metric(-2, -3,
                [this](double, double, double, double) { return CalcMCC(Ftp, Ffp, Ftn, Ffn); });
}

double TCFEvaluator::UncertCoeff() const {
  return Metric(-2, -1, [](double tp, double fp, double tn, double fn) {
    const double N = tp + fp + tn + fn;
    if (N == 0) return 0.0;
    const double Hp = Entropy({tp + fp, fn + tn}, N), Ha = Entropy({tp + fn, fp + tn}, N);
    const double Hj = Entropy({tp, tn, fp, fn}, N);
    // Twice the shared entropy over the sum of both: tp = tn = 5 without errors gives 1, four
    // equal counts give 0. The tiny addend avoids 0 / 0 when all objects fall into one cell.
    return 2.0 * (Hp + Ha - Hj) / (Hp + Ha + 1e-15);
  });
}

int TCFEvaluator::OptimizeThresholds(TDouble2DArray &ROCCoords, int &BestROC, double &AUC,
                                     double &ThreshMMC, double &ThreshAccuracy,
                                     double &ThreshInformedness) {
  SortIfNeeded();
  int rc = IsDicho() ? 0 : -1;
  if (FTrueVec.size() != FEstVec.size()) rc = -3;
  if (rc != 0) return rc;
  const size_t n = FTrueVec.size();
  // Room for the largest case, n distinct estimates and the closing point; the rows are cut to the
  // points used later.
  ROCCoords.assign(3, TDoubleArray(n + 1, 0.0));
  const double P = static_cast<double>(
      std::count_if(FTrueVec.begin(), FTrueVec.end(), [this](double v) { return IsPositive(v); }));
  const double Q = n - P;
  if (P == 0 || Q == 0) return -2;
  AUC = 0.0;
  BestROC = 0;
  double bestDist = 0.0, tp = 0, fp = 0;
  size_t s = 0;
  auto addPoint = [&](double estimate) {
    ROCCoords[0][s] = fp / Q, ROCCoords[1][s] = tp / P, ROCCoords[2][s] = estimate;
    ++s;
  };
  // Equal estimates are counted together, since no threshold can separate them. Positives at 0.9
  // and 0.5 and negatives at 0.5 and 0.1 add trapezoids of 0, 0.375 and 0.5, an AUC of 0.875.
  for (size_t i = 0; i < n;) {
    const double estimate = FEstVec[i], tp0 = tp, fp0 = fp;
    for (; i < n && FEstVec[i] == estimate; ++i) ++(IsPositive(FTrueVec[i]) ? tp : fp);
    addPoint(estimate);
    // The distance from the diagonal counts on either side of it, and the first of equal distances
    // wins. BestROC is a 0-based column of ROCCoords.
    if (std::fabs(fp / Q - tp / P) > bestDist) {
      bestDist = std::fabs(fp / Q - tp / P);
      BestROC = static_cast<int>(s) - 1;
    }
    AUC += (fp - fp0) * (tp + tp0) / 2.0 / Q / P;
  }
  // All objects are counted by now, so this repeats the point (1, 1) with the smallest estimate.
  addPoint(FEstVec[n - 1]);
  for (TDoubleArray &row : ROCCoords) row.resize(s);

  // Every cut there is, not a grid of thresholds that may step over the best one: the middle of
  // each gap between two distinct estimates, and beyond both ends (by 5 % of their range).
  const double mx = FEstVec.front(), mn = FEstVec.back();
  // With all estimates equal the range is 0, so the gap comes from their magnitude and the two
  // outer cuts still differ.
  const double gap = mx > mn ? (mx - mn) * 0.05 : std::max(1.0, std::fabs(mx)) * 0.05;
  struct TCut {
    double t, tp, fp;  // the threshold and the positives at or above it
  };
  std::vector<TCut> cuts{{mx + gap, 0, 0}};
  tp = fp = 0;
  for (size_t i = 0; i < n;) {
    const double estimate = FEstVec[i];
    for (; i < n && FEstVec[i] == estimate; ++i) ++(IsPositive(FTrueVec[i]) ? tp : fp);
    // i already stands on the next distinct estimate. Estimates 0.9, 0.5, 0.5, 0.1 give cuts at
    // 0.94, 0.7, 0.3 and 0.06.
    cuts.push_back({i < n ? (estimate + FEstVec[i]) / 2 : mn - gap, tp, fp});
  }
  TBestThreshold mcc{.out = ThreshMMC}, acc{.out = ThreshAccuracy}, inf{.out = ThreshInformedness};
  // The cuts were built from high to low, but Offer needs ascending thresholds, hence the reverse
  // walk. In the example above accuracy is 0.5, 0.75, 0.75, 0.5, so its threshold becomes (0.3 +
  // 0.7) / 2 = 0.5.
  for (auto c = cuts.rbegin(); c != cuts.rend(); ++c) {
    const double tn = Q - c->fp, fn = P - c->tp;
    mcc.Offer(CalcMCC(int64_t(c->tp), int64_t(c->fp), int64_t(tn), int64_t(fn)), c->t);
    acc.Offer((c->tp + tn) / double(n), c->t);
    inf.Offer(c->tp / P + tn / Q - 1.0, c->t);
  }
  // This replaces the counts of any earlier call; for the metrics at one of the thresholds found,
  // CalcConfusionMatrix has to be called again with it.
  CalcConfusionMatrix(cuts.front().t);
  return 0;
}
