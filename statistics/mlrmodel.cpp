// TMLRModel: least squares with a constant term and its F statistic.
#include "statistics/mlrmodel.h"

#include "foundation/calcprogress.h"
#include "matrix/matrix.h"
#include "matrix/vector.h"
#include "statistics/curvefit.h"
#include "statistics/svd.h"

namespace {

constexpr int kMaxNameLength = 50;

}  // namespace

TMLRModel::TMLRModel(QObject *owner)
    : QObject(owner),
      MLRTRange(new TMatrix(this)),
      FXData(new TMatrix(this)),
      FYData(new TVector(this)) {}

void TMLRModel::SetXData(const TMatrix *value) {
  FXData->Clone(value);
}
void TMLRModel::SetYData(const TVector *value) {
  FYData->Clone(value);
}

// The stored count changes only here: SetXData and SetYData leave it alone, and CalculateModel
// takes its number of observations from the matrix instead.
void TMLRModel::SetNumData(int value) {
  if (value <= 0) return;
  FNData = value;
  FXData->SetNrOfRows(value);
  FYData->SetNrOfElem(value);
}

QString TMLRModel::GetInVarName(int varix) const {
  // Variables count from 1 but the list from 0, so varix 1 reads entry 0.
  return varix >= 1 && varix <= FNrInVars ? FInVarNames[varix - 1] : QString();
}

void TMLRModel::SetInVarName(int varix, const QString &value) {
  if (varix >= 1 && varix <= FNrInVars) FInVarNames[varix - 1] = value.left(kMaxNameLength);
}

double TMLRModel::GetWeight(int varix) const {
  return varix >= 0 && varix <= FNrInVars ? FWeights[varix] : 0.0;
}

// Sensor must hold at least NrInVars elements, in the column order of XData; the constant term is
// added even when no variable contributes.
double TMLRModel::ApplyModel(const TVector *Sensor) const {
  double y = FWeights[0];
  for (int i = 1; i <= FNrInVars; ++i) y += Sensor->GetVal(i) * FWeights[i];
  return y;
}

int TMLRModel::CalculateModel() {
  const int n = FXData->NrOfRows();
  if (n != FYData->NrOfElem()) return -1;
  const int k = FNrInVars, c = FForceZeroIcpt ? 0 : 1;
  // Every column starts as ones and the loop overwrites the first k, so the constant's column
  // comes last. With k = 1 and a constant, b[0] is the slope and b[1] the constant, which move to
  // FWeights[1] and FWeights[0].
  TDouble2DArray design(k + c, TDoubleArray(n, 1.0));
  for (int j = 0; j < k; ++j)
    for (int r = 0; r < n; ++r) design[j][r] = FXData->GetVal(j + 1, r + 1);
  const TDoubleArray y(FYData->Values(), FYData->Values() + n);
  CalcAbort = false;
  TDoubleArray b;
  bool nearSingular = false;
  if (!MultiLinReg(design, y, b, nullptr, nearSingular)) return 0;
  FWeights[0] = c ? b[k] : 0.0;
  for (int j = 0; j < k; ++j) FWeights[j + 1] = b[j];
  TCurveFit fit;
  for (int r = 0; r < n; ++r) {
    double yhat = FWeights[0];
    for (int j = 1; j <= k; ++j) yhat += FWeights[j] * FXData->GetVal(j, r + 1);
    // CalcAnovaReg takes the pairs as (observed, fitted).
    fit.EnterStatValue(y[r], yhat);
  }
  // The squared correlation of observed and fitted values; for least squares with a constant this
  // equals the explained share of the variance.
  FFitR2 = fit.CorrCoeff() * fit.CorrCoeff();
  int dfreg, dfres, dftotal;
  double SSE, SSR, SST, MSE, MSR;
  // Only the F statistic outlives the call; the degrees of freedom and sums of squares are
  // dropped.
  fit.CalcAnovaReg(k, c == 1, dfreg, dfres, dftotal, SSE, SSR, SST, MSE, MSR, FStatistic);
  return 0;
}

bool TMLRModel::StoreModel(const QString &) const {
  return false;
}
bool TMLRModel::LoadModel(const QString &) {
  return false;
}
