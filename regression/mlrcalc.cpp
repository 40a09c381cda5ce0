// The regression window's calculation.
#include "regression/mlrcalc.h"

#include "datatable/datatable.h"
#include "foundation/calcprogress.h"
#include "foundation/spreadsums.h"
#include "statistics/cfevaluator.h"
#include "statistics/curvefit.h"
#include "statistics/serialcorr.h"
#include "statistics/svd.h"

#include <algorithm>
#include <cmath>

namespace {

// Takes a regression from a checked data table to a fitted result and a storable model.
// CheckMLRInput vets the columns, TakeMLRSetup copies them, CalcMLR works on that copy alone, and
// MLRModelOfResult goes back to the table for names and descriptor statistics. Two index systems
// meet here: X, Y and the leverages are dense over the used rows, while the arrays of the result
// have one element per table row, and UsedRows leads from the first to the second. Within CalcMLR
// the estimates must be stored before the classifier figures and FitStatistics, and FitStatistics
// must set StdError before CooksDistances divides by it.
bool HoldsNumber(const TDataTable &Data, int Col, int Row) {
  return (Data.CellState(Col, Row) & NoNumberBits) == 0;
}

// The diagonal of X (X'X)^+ X' from the orthonormal columns of U that belong to non-zero
// singular values: after a regular solve all of MultiLinReg's U; after a near-singular one the
// decomposition is made again to know which columns count.
// With a constant U is that of the centred descriptors, and the constant adds 1/n.
TDoubleArray HatDiagonal(const TDouble2DArray &U, const TMLRSetup &S, int ofs, bool NearSingular) {
  if (NearSingular) return DesignHatDiagonal(S, ofs);
  const size_t n = S.UsedRows.size();
  // The constant's share is the same for every row: with 4 used rows each leverage starts at 0.25.
  TDoubleArray h(n, ofs == 1 && n > 0 ? 1.0 / double(n) : 0.0);
  for (const TDoubleArray &col : U)
    for (size_t i = 0; i < h.size(); ++i) h[i] += col[i] * col[i];
  return h;
}

// Feeds the measured and estimated values of the used rows to the evaluator, whose items count
// from 1. When no thresholds can be found, the classifier figures after this call keep their
// defaults.
void Evaluate(const TMLRSetup &S, TMLRResult &R) {
  TCFEvaluator eval;
  eval.SetNData(int(S.UsedRows.size()));
  for (size_t i = 0; i < S.UsedRows.size(); ++i) {
    eval.SetTrueData(int(i + 1), S.Y[i]);
    // UsedRows holds table rows counted from 1, EstY counts from 0: the estimate of row 5 is
    // element 4.
    eval.SetEstimData(int(i + 1), R.EstY[size_t(S.UsedRows[i] - 1)]);
  }
  if (eval.OptimizeThresholds(R.ROCCoords, R.BestROC, R.AUC, R.ThreshMMC, R.ThreshAccuracy,
                              R.ThreshInfo) != 0)
    return;
  R.DichoV1 = eval.DichoV1();
  R.DichoV2 = eval.DichoV2();
  R.OptThresh = R.ThreshMMC;
  // The rates, accuracy and MCC read below belong to this one threshold, so the matrix is
  // calculated first.
  eval.CalcConfusionMatrix(R.OptThresh);
  R.TPRate = eval.TpRate();
  R.FPRate = eval.FpRate();
  R.Accuracy = eval.Accuracy();
  R.MCC = eval.MatthewsCorr();
}

}  // namespace

// In the discriminant mode the target is examined even when a list is empty, so the complaint does
// not depend on the row counts. In the regression mode the flag stays false.
bool MLRCalcAllowed(const TDataTable &Data, bool Discriminant, int TargetRows, int InputRows,
                    int Target, bool &TargetNotDichotomous) {
  TargetNotDichotomous = false;
  const bool rows = TargetRows > 0 && InputRows > 0;
  if (!Discriminant) return rows;
  double v1 = 0, v2 = 0;
  TargetNotDichotomous = !Data.CheckDichotomousColumn(Target, v1, v2);
  return rows && !TargetNotDichotomous;
}

// The tests run from cheap to costly and the first failure is the one reported. A target among the
// descriptors is merely noted and stops nothing.
TMLRCheck CheckMLRInput(const TDataTable &Data, const std::vector<int> &SelColumns, int OutColumn) {
  TMLRCheck c;
  if (SelColumns.empty()) {
    c.ErrorKey = QStringLiteral("MSG_MLR_NODESCRIPTOR");
    return c;
  }
  c.TargetAmongDescriptors =
      std::find(SelColumns.begin(), SelColumns.end(), OutColumn) != SelColumns.end();
  // The descriptor with the fewest valid cells sets the limit; row arguments of 0 stand for the
  // whole column.
  c.numcellsmin = Data.NrOfRows();
  for (int col : SelColumns)
    c.numcellsmin = std::min(c.numcellsmin, Data.CountValidCells(col, 0, col, 0));
  const int k = int(SelColumns.size());
  if (c.numcellsmin < 3) {
    // No descriptor at all would fit: "at most 0 (or -1) descriptors" would not say why.
    c.ErrorKey = QStringLiteral("MSG_MLR_TOOFEWROWS");
    // With 2 valid cells and 1 descriptor the parameters are 2, 1 and the 3 rows needed.
    c.ErrorParams = {QString::number(c.numcellsmin), QString::number(k), QString::number(k + 2)};
  } else if (c.numcellsmin < k + 2) {
    c.ErrorKey = QStringLiteral("MSG_MLR_TOOMANYVARS");
    // Two rows more than descriptors are required, so the first parameter is the largest number
    // that would fit: 5 valid cells with 4 descriptors give 3 and 4.
    c.ErrorParams = {QString::number(c.numcellsmin - 2), QString::number(k)};
  } else if (OutColumn < 1 || OutColumn > Data.NrOfColumns()) {
    // This must be settled before the loop below, which reads cells of OutColumn.
    c.ErrorKey = QStringLiteral("MSG_MLR_NOTARGET");
  } else {
    // A row where descriptor and target lack a number in the same way passes. TakeMLRSetup relies
    // on this agreement when it picks rows by the target alone.
    for (int col : SelColumns)
      for (int r = 1; r <= Data.NrOfRows(); ++r)
        if ((Data.CellState(col, r) & NoNumberBits) !=
            (Data.CellState(OutColumn, r) & NoNumberBits)) {
          // Named is the cell of the pair that holds no number.
          const int missing = HoldsNumber(Data, col, r) ? OutColumn : col;
          c.ErrorKey = QStringLiteral("MSG_MLR_NONEQUALROWS");
          c.ErrorParams = {Data.RowName(r), Data.ColName(missing)};
          return c;
        }
  }
  return c;
}

TMLRSetup TakeMLRSetup(const TDataTable &Data, const std::vector<int> &SelColumns, int OutColumn,
                       bool ThroughOrigin, bool Discriminant) {
  TMLRSetup s;
  s.Rows = Data.NrOfRows();
  s.SelColumns = SelColumns;
  s.OutColumn = OutColumn;
  // The discriminant mode is always fitted with a constant, whatever the caller asks for.
  s.ThroughOrigin = ThroughOrigin && !Discriminant;
  s.Discriminant = Discriminant;
  s.TargetEmptyCells = Data.CountEmptyCells(OutColumn, 0, OutColumn, 0);
  // Going upwards keeps UsedRows ascending, the order in which the report later walks through Y.
  for (int r = 1; r <= s.Rows; ++r)
    if (HoldsNumber(Data, OutColumn, r)) s.UsedRows.push_back(r);
  s.X.assign(SelColumns.size(), TDoubleArray(s.UsedRows.size()));
  s.Y.resize(s.UsedRows.size());
  for (size_t i = 0; i < s.UsedRows.size(); ++i) {
    s.Y[i] = Data.Elem(OutColumn, s.UsedRows[i]);
    for (size_t k = 0; k < SelColumns.size(); ++k)
      s.X[k][i] = Data.Elem(SelColumns[k], s.UsedRows[i]);
  }
  return s;
}

// Valid stays false on each early return, but the per-row arrays already have their full length by
// then, so they can be indexed by any table row.
TMLRResult CalcMLR(const TMLRSetup &S, const std::function<void(int)> &Progress) {
  TMLRResult R;
  R.ofs = S.ThroughOrigin ? 0 : 1;
  const size_t k = S.SelColumns.size();
  const size_t n = S.UsedRows.size();
  // The solver works in this copy and leaves U in it for HatDiagonal. S.X must survive, as the
  // estimates through the origin and DesignHatDiagonal still need the descriptors.
  TDouble2DArray design = S.X;
  R.EstY.assign(size_t(S.Rows), 0.0);
  R.Residuals.assign(size_t(S.Rows), 0.0);
  R.CooksDist.assign(size_t(S.Rows), 0.0);
  R.Used.assign(size_t(S.Rows), false);
  if (Progress) Progress(20);
  if (n == 0) return R;
  // With a constant the fit is made about the means, and so are the residuals.
  TDoubleArray residuals(n, 0.0);
  const bool solved = R.ofs == 1 ? MultiLinRegWithConstant(design, S.Y, R.vecX, &R.VecdX,
                                                           R.NearSingular, &residuals)
                                 : MultiLinReg(design, S.Y, R.vecX, &R.VecdX, R.NearSingular);
  if (!solved || CalcAbort) return R;
  for (size_t i = 0; i < n; ++i) {
    if (R.ofs == 0) {
      double est = 0;
      for (size_t j = 0; j < k; ++j) est += R.vecX[j] * S.X[j][i];
      // Estimate less target: an estimate of 4.2 for a target of 4 gives 0.2. SetEstimate adds
      // this back to the target, so the sign must match.
      residuals[i] = est - S.Y[i];
    }
    SetEstimate(S, i, residuals[i], R);
  }
  if (S.Discriminant) Evaluate(S, R);
  FitStatistics(S, R);
  CooksDistances(S, HatDiagonal(design, S, R.ofs, R.NearSingular), R);
  R.DurbinWatson = DurbinWatsonTest(R.Residuals);
  if (Progress) Progress(50);
  // An abort requested during the statistics also makes the result invalid.
  R.Valid = !CalcAbort;
  return R;
}

// The residual range starts inverted, its maximum far below its minimum, so the first residual
// sets both ends.
void SetEstimate(const TMLRSetup &S, size_t i, double Residual, TMLRResult &R) {
  const size_t row = size_t(S.UsedRows[i] - 1);
  R.EstY[row] = S.Y[i] + Residual;
  R.Residuals[row] = Residual;
  R.Used[row] = true;
  R.MinResid = std::min(R.MinResid, R.Residuals[row]);
  R.MaxResid = std::max(R.MaxResid, R.Residuals[row]);
}

// For h = 0.5, a residual of 2, StdError 1 and two parameters, the squared scaled residual is 4 /
// 0.5 = 8 and the distance 0.5 * 8 / 2 / 0.5 = 4.
void CooksDistances(const TMLRSetup &S, const TDoubleArray &h, TMLRResult &R) {
  // The model's own number of parameters: a model through the origin has no constant.
  const double k1 = double(S.SelColumns.size()) + R.ofs;
  for (size_t i = 0; i < S.UsedRows.size(); ++i) {
    const size_t row = size_t(S.UsedRows[i] - 1);
    const double lever = 1 - h[i];
    // The negated comparisons also catch NaN. Such a row, like one with leverage 1, keeps the 0
    // that CalcMLR put there.
    if (!(R.StdError > 0) || !(lever > 0)) continue;
    const double r = R.Residuals[row] / R.StdError / std::sqrt(lever);
    R.CooksDist[row] = h[i] * r * r / k1 / lever;
  }
}

TDoubleArray DesignHatDiagonal(const TMLRSetup &S, int ofs) {
  const size_t n = S.UsedRows.size();
  // With a constant: the centred descriptors, and 1/n for the constant.
  TDoubleArray h(n, ofs == 1 && n > 0 ? 1.0 / double(n) : 0.0);
  TDouble2DArray u = S.X;
  if (ofs == 1)
    for (TDoubleArray &column : u) CentreOnMean(column);
  TDouble2DArray V;
  TDoubleArray W;
  // If the decomposition fails, the leverages hold no more than the constant's share.
  if (!SingularValueDecomp(u, V, W)) return h;
  const double wmax = W.empty() ? 0.0 : *std::max_element(W.begin(), W.end());
  for (size_t j = 0; j < W.size() && j < u.size(); ++j) {
    // With a largest singular value of 100, those below 1e-12 are dropped. Without the test for
    // wmax > 0, descriptors that are all zero would pass as 0 >= 0.
    if (!(wmax > 0 && W[j] >= 1e-14 * wmax)) continue;
    for (size_t i = 0; i < n; ++i) h[i] += u[j][i] * u[j][i];
  }
  return h;
}

void FitStatistics(const TMLRSetup &S, TMLRResult &R) {
  // With a constant the pairs are taken about the target's mean and the fitted values are the
  // centred target plus the residuals: far from the origin the estimates themselves carry the
  // rounding of their size. The means get the target's mean back.
  TDoubleArray y = S.Y;
  // CentreOnMean shifts y in place and returns the mean, which is added back to both means below;
  // deviations and correlation do not change with the shift.
  const double mean = R.ofs == 1 ? CentreOnMean(y) : 0.0;
  TCurveFit stats;
  for (size_t i = 0; i < S.UsedRows.size(); ++i)
    stats.EnterStatValue(y[i], y[i] + R.Residuals[size_t(S.UsedRows[i] - 1)]);
  int n = 0;
  stats.CalcStatistics(n, R.MeanY, R.MeanEst, R.StdDevY, R.StdDevEst, R.MeanDiff, R.StdDevDiff,
                       R.RXY);
  R.MeanY += mean;
  R.MeanEst += mean;
  // Works on the pairs entered above and supplies dfres, which the standard error needs.
  stats.CalcAnovaReg(int(S.SelColumns.size()), R.ofs == 1, R.dfreg, R.dfres, R.dftotal, R.SSE,
                     R.SSR, R.SST, R.MSE, R.MSR, R.FStatistic);
  TDoubleArray e;
  // Just the used rows are collected, since Residuals also holds zeros for the others.
  for (const int row : S.UsedRows) e.push_back(R.Residuals[size_t(row - 1)]);
  R.StdError = R.dfres > 0 ? RootOfSquaresOver(std::move(e), R.dfres) : 0.0;
}

// Through the origin, SSE 2 and SST 10 give 0.8; an SST of 0 gives 0 instead of a division by
// zero.
double RSquared(const TMLRResult &R, int Constant) {
  if (Constant == 1) return R.RXY * R.RXY;
  return R.SST > 0 ? 1 - R.SSE / R.SST : 0.0;
}

// n must exceed k + Constant, or the divisor is 0 or negative. For r2 = 0.9, n = 12, k = 2 and a
// constant: 1 - 0.1 * 11 / 9 = 0.878.
double AdjustedRSquared(double r2, int n, int k, int Constant) {
  return 1 - (1 - r2) * (n - Constant) / double(n - k - Constant);
}

// R must come from a completed fit of S, because vecX is read without a length check. Lambda and
// StdCoeffs keep their 0, which marks an ordinary model with unstandardized coefficients.
MLRMod MLRModelOfResult(const TDataTable &Data, const TMLRSetup &S, const TMLRResult &R) {
  const int k = int(S.SelColumns.size());
  MLRMod m = CreateMLRModel(k);
  m.RSqr = RSquared(R, R.ofs);
  m.FStat = R.FStatistic;
  m.NrObj = S.Rows;
  const double df = double(S.Rows) - k - 1;
  m.StdDev = df > 0 ? std::sqrt(R.SSE / df) : 0.0;
  m.IsLDA = S.Discriminant;
  m.OptThresh = R.OptThresh;
  m.DichoV1 = R.DichoV1;
  m.DichoV2 = R.DichoV2;
  for (int i = 1; i <= k; ++i) {
    const int col = S.SelColumns[size_t(i - 1)];
    SetMLRCoeff(m, i, R.vecX[size_t(i - 1)]);
    SetMLRVarName(m, i, Data.ColName(col));
    double mean = 0, var = 0, lo = 0, hi = 0;
    Data.MeanVarOfNumCells(col, 0, col, 0, mean, var);
    Data.MinMaxOfValidCells(col, 0, col, 0, lo, hi);
    SetMLRVarMeanVar(m, i, mean, var);
    SetMLRVarRange(m, i, lo, hi);
  }
  // Entry k + 1 is the constant. Through the origin vecX ends after the k coefficients, so 0 is
  // stored and element k is not read.
  SetMLRCoeff(m, k + 1, R.ofs == 1 ? R.vecX[size_t(k)] : 0.0);
  SetMLRTargetName(m, Data.ColName(S.OutColumn));
  // Without values there is no minimum to dereference, and the target keeps the statistics
  // CreateMLRModel gave it.
  if (!S.Y.empty()) {
    const auto [lo, hi] = std::minmax_element(S.Y.begin(), S.Y.end());
    const TSpreadSums y = ArraySpreadSums(S.Y.data(), long(S.Y.size()));
    SetMLRTargetMeanVar(m, y.MeanX, y.VarianceX());
    SetMLRTargetRange(m, *lo, *hi);
  }
  return m;
}
