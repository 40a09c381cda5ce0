// The multi-class discriminant analysis.
#include "learning/multiclasslda.h"

#include "foundation/openarrays_lu.h"
#include "foundation/openarrays_rescale.h"
#include "foundation/spreadsums.h"
#include "statistics/covariance.h"

#include <libalglib/linalg.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A = SWinv * SB in ALGLIB's row order; both tables are [column][row] and symmetric in theory,
// so the element (i, j) is taken as row i, column j of each.
alglib::real_2d_array Product(const TDouble2DArray &SWinv, const TDouble2DArray &SB) {
  const int n = int(SB.size());
  alglib::real_2d_array a;
  a.setlength(n, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      double s = 0.0;
      for (int k = 0; k < n; ++k) s += SWinv[k][i] * SB[j][k];
      a(i, j) = s;
    }
  return a;
}

bool Decompose(const alglib::real_2d_array &a, int n, TDouble2DArray &Dirs, TDoubleArray &Eig) {
  alglib::real_1d_array wr, wi;
  alglib::real_2d_array vl, vr;
  try {
    // Only the right eigenvectors are used; asking for the left ones changes nothing in them.
    if (!alglib::rmatrixevd(a, n, 1, wr, wi, vl, vr)) return false;
  } catch (const alglib::ap_error &) {
    return false;
  }
  Eig.assign(n, 0.0);
  Dirs.assign(n, TDoubleArray(n, 0.0));
  for (int d = 0; d < n; ++d) {
    Eig[d] = wr[d];
    for (int v = 0; v < n; ++v) Dirs[v][d] = vr(v, d);
  }
  return true;
}

// Selection by strictly greater value with 0 as the starting bar: positive eigenvalues move to
// the front in falling order, the others stay behind as the swaps leave them.
void SortByEigenvalue(TDouble2DArray &Dirs, TDoubleArray &Eig) {
  const size_t n = Eig.size();
  for (size_t i = 0; i < n; ++i) {
    size_t cand = i;
    double best = 0.0;
    for (size_t k = i; k < n; ++k)
      if (Eig[k] > best) {
        best = Eig[k];
        cand = k;
      }
    if (cand == i) continue;
    std::swap(Eig[i], Eig[cand]);
    for (TDoubleArray &row : Dirs) std::swap(row[i], row[cand]);
  }
}

// Each direction to unit length, taken near 1 by a power of two first: the directions of tiny or
// huge variables would square beyond the doubles' range.
void ScaleColumns(TDouble2DArray &Dirs) {
  const size_t n = Dirs.size();
  for (size_t d = 0; d < n; ++d) {
    double largest = 0.0;
    for (size_t v = 0; v < n; ++v) largest = std::max(largest, std::fabs(Dirs[v][d]));
    const double f = std::ldexp(1.0, -MomentScale(largest));
    double s = 0.0;
    for (size_t v = 0; v < n; ++v) s += (Dirs[v][d] * f) * (Dirs[v][d] * f);
    if (s <= 0.0) continue;
    s = std::sqrt(s);
    for (size_t v = 0; v < n; ++v) Dirs[v][d] = Dirs[v][d] * f / s;
  }
}

}  // namespace

int MultiClassLDA(TDouble2DArray &InData, const TIntArray &ClassVec, int &NClasses,
                  TIntArray &ClCnt, TDouble2DArray &ClMeans, TDouble2DArray &ClVars,
                  TDouble2DArray &DiscrimDirs, TDoubleArray &EigenVals) {
  const size_t n = InData.empty() ? ClassVec.size() : InData[0].size();
  if (ClassVec.size() != n) return mclLengthMismatch;
  for (const TDoubleArray &v : InData)
    if (v.size() != n) return mclLengthMismatch;
  TDoubleArray means;
  MeanCenterColumnsOfMatrix(InData, means);
  // Each variable times the power of two that brings it near 1, so that the scatter of tiny or
  // huge data neither underflows nor overflows; the eigenvalues do not change, the directions,
  // class means and variances are taken back to the variables' units.
  const int nv = int(InData.size());
  TDoubleArray f(static_cast<size_t>(nv));
  for (int v = 0; v < nv; ++v) f[size_t(v)] = std::ldexp(1.0, -ScaleNearOne(InData[size_t(v)]));
  const auto unscale = [&] {
    for (int v = 0; v < nv; ++v) {
      const double u = f[size_t(v)];
      for (double &x : InData[size_t(v)]) x /= u;
      if (size_t(v) < ClMeans.size())
        for (double &m : ClMeans[size_t(v)]) m /= u;
      if (size_t(v) < ClVars.size())
        for (double &q : ClVars[size_t(v)]) q = q / u / u;
    }
  };
  TDouble2DArray sb, sw;
  const int r = ClassScatterMatrices(InData, ClassVec, NClasses, ClCnt, ClMeans, ClVars, sb, sw);
  unscale();
  if (r != 0) return r;
  if (nv == 0 || InvertMatrix(sw) != 0) return mclSingular;
  if (!Decompose(Product(sw, sb), nv, DiscrimDirs, EigenVals)) return mclEigenFailed;
  for (int v = 0; v < nv; ++v)
    for (double &d : DiscrimDirs[size_t(v)]) d *= f[size_t(v)];
  SortByEigenvalue(DiscrimDirs, EigenVals);
  ScaleColumns(DiscrimDirs);
  return mclOk;
}

double DiscriminantScore(const TDouble2DArray &DiscrimDirs, int d, const TDoubleArray &x) {
  double s = 0.0;
  for (size_t v = 0; v < x.size() && v < DiscrimDirs.size(); ++v) s += DiscrimDirs[v][d] * x[v];
  return s;
}
