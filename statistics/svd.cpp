// Least squares through the singular value decomposition, and both on the matrix objects.
#include "statistics/svd.h"

#include "foundation/numerics.h"
#include "foundation/spreadsums.h"
#include "matrix/matrix.h"
#include "matrix/vector.h"

#include <algorithm>
#include <cmath>

namespace {

// Copies src into the vector, resizing it when its count differs; then OnChange.
void StoreVector(TVector *dst, const TDoubleArray &src) {
  if (dst->NrOfElem() != static_cast<int>(src.size())) dst->Resize(static_cast<int>(src.size()));
  std::copy_n(src.begin(), std::min<size_t>(src.size(), dst->NrOfElem()), dst->Values());
  dst->Changed();
}

void StoreMatrix(TMatrix *dst, const TDouble2DArray &src) {
  const int n = static_cast<int>(src.size());
  if (dst->NrOfColumns() != n || dst->NrOfRows() != n) dst->Resize(n, n);
  for (int c = 0; c < n && c < dst->NrOfColumns(); ++c) dst->Mat[c] = src[c];
  dst->Changed();
}

// A power of two near 1 / norm for each column (1 for a column of zeros or one holding NaN):
// columns of about unit length let the decomposition resolve badly scaled designs, and the exact
// factor changes nothing else.
TDoubleArray ColumnScales(const TDouble2DArray &a) {
  TDoubleArray scale(a.size(), 1.0);
  for (size_t j = 0; j < a.size(); ++j) {
    double largest = 0.0;
    for (double x : a[j]) largest = std::max(largest, std::fabs(x));
    if (!(largest > 0.0) || std::isinf(largest)) continue;
    double sum = 0.0;
    for (double x : a[j]) sum += (x / largest) * (x / largest);
    const double s = std::ldexp(1.0, -BinaryExponent(largest * std::sqrt(sum)));
    if (std::isfinite(s) && s > 0.0) scale[j] = s;
  }
  return scale;
}

// Least squares through the decomposition of InData, whose column i was multiplied by scale[i];
// coeffs and deltacoeffs are returned for the columns as they were. Form, when given, receives
// g' (A'A)^+ g of its vector g for the columns A as they were, taken as the length of
// W^-1 V' (scale g) so that it neither overflows nor underflows where (A'A)^+ would.
struct TQuadraticForm {
  const TDoubleArray &g;
  double Value = 0;
};

bool SolveByDecomposition(TDouble2DArray &InData, const TDoubleArray &TargetVector,
                          const TDoubleArray &scale, TDoubleArray &coeffs,
                          TDoubleArray *deltacoeffs, bool &NearSingular,
                          TQuadraticForm *Form = nullptr) {
  NearSingular = false;
  TDouble2DArray v;
  TDoubleArray w;
  if (!SingularValueDecomp(InData, v, w)) return false;
  const size_t n = w.size();
  const double wmax = std::max(0.0, n ? *std::max_element(w.begin(), w.end()) : 0.0);
  for (double &wj : w)
    if (wj < 1e-14 * wmax || wj == 0.0) {
      wj = 0.0;
      NearSingular = true;
    }
  TDoubleArray t(n, 0.0);
  for (size_t j = 0; j < n; ++j) {
    if (w[j] == 0.0) continue;
    const TDoubleArray &u = InData[j];
    double sum = 0.0;
    for (size_t i = 0; i < u.size() && i < TargetVector.size(); ++i) sum += u[i] * TargetVector[i];
    t[j] = sum / w[j];
  }
  coeffs.assign(n, 0.0);
  for (size_t j = 0; j < n; ++j)
    for (size_t i = 0; i < n; ++i) coeffs[i] += v[j][i] * t[j];
  for (size_t i = 0; i < n; ++i) coeffs[i] *= scale[i];
  if (deltacoeffs) {
    deltacoeffs->assign(n, 0.0);
    for (size_t j = 0; j < n; ++j) {
      if (w[j] == 0.0) continue;
      for (size_t i = 0; i < n; ++i) (*deltacoeffs)[i] += v[j][i] * v[j][i] / (w[j] * w[j]);
    }
    for (size_t i = 0; i < n; ++i) (*deltacoeffs)[i] = scale[i] * std::sqrt((*deltacoeffs)[i]);
  }
  if (Form) {
    Form->Value = 0;
    for (size_t j = 0; j < n; ++j) {
      if (w[j] == 0.0) continue;
      double a = 0;
      for (size_t i = 0; i < n; ++i) a += v[j][i] * scale[i] * Form->g[i];
      Form->Value += (a / w[j]) * (a / w[j]);
    }
  }
  return true;
}

bool SolveScaled(TDouble2DArray &InData, const TDoubleArray &TargetVector, TDoubleArray &coeffs,
                 TDoubleArray *deltacoeffs, bool &NearSingular, TQuadraticForm *Form) {
  const TDoubleArray scale = ColumnScales(InData);
  TDouble2DArray original = InData;
  for (size_t j = 0; j < InData.size(); ++j)
    for (double &x : InData[j]) x *= scale[j];
  if (!SolveByDecomposition(InData, TargetVector, scale, coeffs, deltacoeffs, NearSingular, Form))
    return false;
  if (!NearSingular) return true;
  // The minimum-norm solution of a rank-deficient problem is that of the columns as given.
  InData = std::move(original);
  return SolveByDecomposition(InData, TargetVector, TDoubleArray(InData.size(), 1.0), coeffs,
                              deltacoeffs, NearSingular, Form);
}

}  // namespace

bool MultiLinReg(TDouble2DArray &InData, const TDoubleArray &TargetVector, TDoubleArray &coeffs,
                 TDoubleArray *deltacoeffs, bool &NearSingular) {
  return SolveScaled(InData, TargetVector, coeffs, deltacoeffs, NearSingular, nullptr);
}

bool MultiLinRegWithConstant(TDouble2DArray &InData, const TDoubleArray &TargetVector,
                             TDoubleArray &coeffs, TDoubleArray *deltacoeffs, bool &NearSingular,
                             TDoubleArray *Residuals) {
  NearSingular = false;
  const size_t k = InData.size(), n = TargetVector.size();
  const TDouble2DArray original = InData;
  TDoubleArray means(k), y = TargetVector;
  const double meanY = CentreOnMean(y);
  for (size_t j = 0; j < k; ++j) means[j] = CentreOnMean(InData[j]);
  const TDouble2DArray centred = Residuals ? InData : TDouble2DArray();
  TQuadraticForm form{means};
  coeffs.clear();
  if (deltacoeffs) deltacoeffs->clear();
  if (k > 0 && !SolveScaled(InData, y, coeffs, deltacoeffs, NearSingular, &form)) return false;
  if (NearSingular) {
    // A rank-deficient problem keeps the minimum-norm solution of the design as given, with its
    // column of ones.
    InData = original;
    InData.emplace_back(n, 1.0);
    if (!SolveScaled(InData, TargetVector, coeffs, deltacoeffs, NearSingular, nullptr))
      return false;
    if (Residuals) {
      Residuals->assign(n, 0.0);
      for (size_t i = 0; i < n; ++i) {
        double fit = coeffs[k] - TargetVector[i];
        for (size_t j = 0; j < k; ++j) fit += coeffs[j] * original[j][i];
        (*Residuals)[i] = fit;
      }
    }
    return true;
  }
  // The constant from the means: its uncertainty factor is that of the mean of y and of the
  // slopes at the descriptors' means, which are uncorrelated about the means.
  double constant = meanY;
  for (size_t j = 0; j < k; ++j) constant -= coeffs[j] * means[j];
  coeffs.push_back(constant);
  if (deltacoeffs) deltacoeffs->push_back(n > 0 ? std::sqrt(1.0 / double(n) + form.Value) : 0.0);
  if (Residuals) {
    Residuals->resize(n);
    for (size_t i = 0; i < n; ++i) {
      double fit = 0;
      for (size_t j = 0; j < k; ++j) fit += coeffs[j] * centred[j][i];
      (*Residuals)[i] = fit - y[i];
    }
  }
  return true;
}

bool SingularValueDecomp(TMatrix *A, TMatrix *V, TVector *W) {
  if (!A || !V || !W) return false;
  TDouble2DArray v;
  TDoubleArray w;
  const bool ok = SingularValueDecomp(A->Mat, v, w);
  A->Changed();
  StoreMatrix(V, v);
  StoreVector(W, w);
  return ok;
}

bool MultiLinReg(TMatrix *InData, const TVector *TargetVector, TVector *coeffs,
                 TVector *deltacoeffs, bool &NearSingular) {
  NearSingular = false;
  if (!InData || !TargetVector || !coeffs) return false;
  TDoubleArray target(TargetVector->Values(), TargetVector->Values() + TargetVector->NrOfElem());
  TDoubleArray c, d;
  const bool ok = MultiLinReg(InData->Mat, target, c, deltacoeffs ? &d : nullptr, NearSingular);
  InData->Changed();
  if (!ok) return false;
  StoreVector(coeffs, c);
  if (deltacoeffs) StoreVector(deltacoeffs, d);
  return true;
}
