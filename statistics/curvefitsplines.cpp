// TCurveFit splines: the interpolating cubic spline and Reinsch's smoothing spline.
#include "statistics/curvefit.h"

#include "foundation/errors.h"
#include "foundation/spreadsums.h"
#include "matrix/matrix.h"
#include "matrix/vector.h"
#include "statistics/curvefitshared.h"
#include "statistics/errors.h"

#include <algorithm>
#include <cmath>

using namespace curvefit;

namespace {

// Builds two kinds of cubic spline through the data pairs and evaluates them at any x. Each is
// prepared on first use: the pairs are sorted by x, the coefficients computed and a valid flag
// set, which the setters clear again. Both share SplSortedX and SplSortedY, and preparing one
// clears the other's flag, so alternating between them repeats the preparation. The interpolating
// spline keeps second derivatives at the knots, the smoothing one four coefficients per piece. Bad
// input such as repeated x values ends in an exception.
[[noreturn]] void Raise(const char *text) {
  throw EQKTMath2Error(QString::fromLatin1(text));
}

// Entry i belongs to knot i, counted from 1: a is the value there and c half the second
// derivative. The last knot starts no piece.
struct TSmoothingSpline {
  TDoubleArray a, b, c, d;
};

// Reinsch (Numer. Math. 10, 1967) over the points 1..n of x and y (index 0 unused), all weights
// 1: the spline of least integral of f''^2 whose residual sum of squares does not exceed S,
// found by Newton steps on the Lagrange parameter. Piece i is ((d h + c) h + b) h + a.
TSmoothingSpline PenalizedCubicSpline(const TDoubleArray &x, const TDoubleArray &y, double S) {
  const int n1 = 1, n2 = static_cast<int>(x.size()) - 1;
  if (n2 - n1 < 1) Raise("PenalizedCubicSpline: n1 must not be greater than n2");
  for (int i = n1; i < n2; ++i) {
    if (x[i + 1] == x[i]) Raise("PenalizedCubicSpline: two or more x-values are identical");
    if (x[i + 1] < x[i]) Raise("PenalizedCubicSpline: x-values must be increasing");
  }
  // The recurrences reach from index i - 2 to i + 2, that is from 0 to n2 + 1, and count on the
  // zeros the arrays start with.
  const size_t size = n2 + 2;
  TDoubleArray r(size), r1(size), r2(size), t(size), t1(size), u(size), v(size);
  TSmoothingSpline s{TDoubleArray(size), TDoubleArray(size), TDoubleArray(size),
                     TDoubleArray(size)};
  // Until the final loops these serve as work space: a holds the changes of slope, b, c and d the
  // bands of a symmetric matrix.
  TDoubleArray &a = s.a, &b = s.b, &c = s.c, &d = s.d;
  const int m1 = n1 + 1, m2 = n2 - 1;
  double h = x[m1] - x[n1], f = (y[m1] - y[n1]) / h, g = 0, e = 0, p = 0;
  for (int i = m1; i <= m2; ++i) {
    g = h;
    h = x[i + 1] - x[i];
    e = f;
    f = (y[i + 1] - y[i]) / h;
    a[i] = f - e;
    t[i] = 2 * (g + h) / 3;
    t1[i] = h / 3;
    r2[i] = 1 / g;
    r[i] = 1 / h;
    r1[i] = -1 / g - 1 / h;
  }
  for (int i = m1; i <= m2; ++i) {
    b[i] = r[i] * r[i] + r1[i] * r1[i] + r2[i] * r2[i];
    c[i] = r[i] * r1[i + 1] + r1[i] * r2[i + 1];
    d[i] = r[i] * r2[i + 2];
  }
  double f2 = -S;
  // Newton's steps converge in a few passes; the bound only stops a run-away.
  bool converged = false;
  for (int pass = 0; pass < 200; ++pass) {
    for (int i = m1; i <= m2; ++i) {
      // At the first interior points the r entries read here are still 0, which cancels whatever
      // f, g and h hold from before the pass.
      r1[i - 1] = f * r[i - 1];
      r2[i - 2] = g * r[i - 2];
      r[i] = 1 / (p * b[i] + t[i] - f * r1[i - 1] - g * r2[i - 2]);
      u[i] = a[i] - r1[i - 1] * u[i - 1] - r2[i - 2] * u[i - 2];
      f = p * c[i] + t1[i] - h * r1[i - 1];
      g = h;
      h = d[i] * p;
    }
    // Back substitution. u stays 0 at both end knots, so the spline has no curvature there.
    for (int i = m2; i >= m1; --i) u[i] = r[i] * u[i] - r1[i] * u[i + 1] - r2[i] * u[i + 2];
    e = h = 0;
    for (int i = n1; i <= m2; ++i) {
      g = h;
      h = (u[i + 1] - u[i]) / (x[i + 1] - x[i]);
      v[i] = h - g;
      e += v[i] * (h - g);
    }
    g = -h;
    v[n2] = g;
    e -= g * h;
    g = f2;
    // The residuals are p * v and e is the sum of v squared, so this is the residual sum of
    // squares: e = 3 and p = 2 give 12. The first pass has p = 0, the interpolating spline, and
    // ends at once if S is 0.
    f2 = e * p * p;
    converged = f2 >= S || f2 <= g;
    if (converged) break;
    f = 0;
    h = (v[m1] - v[n1]) / (x[m1] - x[n1]);
    for (int i = m1; i <= m2; ++i) {
      g = h;
      h = (v[i + 1] - v[i]) / (x[i + 1] - x[i]);
      g = h - g - r1[i - 1] * r[i - 1] - r2[i - 2] * r[i - 2];
      f += g * r[i] * g;
      // Overwrites r, which the next pass computes afresh from the bands.
      r[i] = g;
    }
    h = e - p * f;
    // Also catches points on a straight line, where e is 0, before the step divides by it.
    converged = h <= 0;
    if (converged) break;
    // In the first step p = 0 and h = e, so S = 8 and e = 2 give 8 / ((2 + 0) * 2) = 2.
    p += (S - f2) / ((std::sqrt(S / e) + p) * h);
  }
  if (!converged) Raise("PenalizedCubicSpline: the smoothing parameter does not converge");
  for (int i = n1; i <= n2; ++i) {
    a[i] = y[i] - p * v[i];
    c[i] = u[i];
  }
  for (int i = n1; i < n2; ++i) {
    h = x[i + 1] - x[i];
    d[i] = (c[i + 1] - c[i]) / (3 * h);
    // Chosen so that piece i ends at a[i + 1]; a and c must already be final.
    b[i] = (a[i + 1] - a[i]) / h - (h * d[i] + c[i]) * h;
  }
  b[n2] = d[n2] = 0;
  return s;
}

}  // namespace

void TCurveFit::SetSplineNatural1(bool value) {
  FNatural1 = value;
  FSplineValid = false;
}

void TCurveFit::SetSplineNaturalN(bool value) {
  FNaturalN = value;
  FSplineValid = false;
}

// Takes effect only while FNatural1 is off.
void TCurveFit::SetSplineDerivY1(double value) {
  FY1Dash = value;
  FSplineValid = false;
}

void TCurveFit::SetSplineDerivYN(double value) {
  FYNDash = value;
  FSplineValid = false;
}

void TCurveFit::SetSplineSmoothingFactor(double value) {
  FPSplineSmooth = value;
  FPenSplineValid = false;
}

// The pairs into SplSortedX/SplSortedY, ascending in x; y follows every exchange of the sort.
void TCurveFit::SortedPairs() {
  const int n = std::max(FNumData, 1);
  SplSortedX->SetNrOfElem(n);
  SplSortedY->SetNrOfElem(n);
  std::copy_n(FData->Mat[0].begin(), n, SplSortedX->Values());
  std::copy_n(FData->Mat[1].begin(), n, SplSortedY->Values());
  double *ys = SplSortedY->Values();
  // The sort reports 1-based positions. The captured pointer is valid for this buffer only, so the
  // handler is removed after the sort.
  SplSortedX->OnSortExchange = [ys](QObject *, uint8_t, int i, int j, int, int) {
    std::swap(ys[i - 1], ys[j - 1]);
  };
  SplSortedX->SortElems(true, 0, 0);
  SplSortedX->OnSortExchange = nullptr;
}

void TCurveFit::PrepareCubicSpline() {
  const int n = FNumData;
  if (n < 2) Raise("CubicSpline: not enough data points");
  SortedPairs();
  const double *x = SplSortedX->Values() - 1, *y = SplSortedY->Values() - 1;
  for (int i = 1; i < n; ++i)
    if (x[i] == x[i + 1]) Raise("CubicSpline: two or more x-values are identical");
  Spl2Deriv->SetNrOfElem(n);
  double *y2 = Spl2Deriv->Values() - 1;
  TDoubleArray u(n + 1, 0.0);
  // A natural end has zero second derivative; otherwise the slope at the end is held at FY1Dash.
  if (FNatural1) {
    y2[1] = u[1] = 0;
  } else {
    y2[1] = -0.5;
    u[1] = 3 / (x[2] - x[1]) * ((y[2] - y[1]) / (x[2] - x[1]) - FY1Dash);
  }
  for (int i = 2; i < n; ++i) {
    // Forward elimination, with y2 holding factors for now. The points (0,0), (1,1), (2,0) with
    // natural ends give sig = 0.5, p = 2 and u = -3, which becomes the second derivative at the
    // middle knot.
    const double sig = (x[i] - x[i - 1]) / (x[i + 1] - x[i - 1]);
    const double p = sig * y2[i - 1] + 2;
    y2[i] = (sig - 1) / p;
    u[i] = (6 * ((y[i + 1] - y[i]) / (x[i + 1] - x[i]) - (y[i] - y[i - 1]) / (x[i] - x[i - 1])) /
                (x[i + 1] - x[i - 1]) -
            sig * u[i - 1]) /
           p;
    if (!std::isfinite(u[i])) u[i] = kSubst;
  }
  double qn = 0, un = 0;
  if (!FNaturalN) {
    qn = 0.5;
    un = 3 / (x[n] - x[n - 1]) * (FYNDash - (y[n] - y[n - 1]) / (x[n] - x[n - 1]));
  }
  y2[n] = (un - qn * u[n - 1]) / (qn * y2[n - 1] + 1);
  // Runs downwards, since each factor is replaced by the second derivative that the next lower
  // knot needs.
  for (int k = n - 1; k >= 1; --k) y2[k] = y2[k] * y2[k + 1] + u[k];
  FSplineValid = true;
  FPenSplineValid = false;
}

double TCurveFit::CubicSpline(double x) {
  if (!FSplineValid) PrepareCubicSpline();
  const double *X = SplSortedX->Values() - 1, *Y = SplSortedY->Values() - 1;
  const double *y2 = Spl2Deriv->Values() - 1;
  int lo = 1, hi = FNumData;
  // Bisection for the piece around x. Beyond the data lo and hi end on the outermost piece, whose
  // cubic is then extrapolated.
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    if (x < X[mid])
      hi = mid;
    else
      lo = mid;
  }
  const double h = X[hi] - X[lo];
  if (h < 1e-100)
    RaiseComponentError<EQKTMath2Error>(this, "the tabulated values are not distinct");
  const double a = (X[hi] - x) / h, b = (x - X[lo]) / h;
  return a * Y[lo] + b * Y[hi] + ((a * a * a - a) * y2[lo] + (b * b * b - b) * y2[hi]) * h * h / 6;
}

void TCurveFit::PreparePenalizedSpline() {
  SortedPairs();
  double k, d, q;
  CalcLinFit(k, d, q);
  const int n = FNumData;
  TDoubleArray x(n + 1), y(n + 1);
  std::copy_n(SplSortedX->Values(), n, x.begin() + 1);
  std::copy_n(SplSortedY->Values(), n, y.begin() + 1);
  long double sse = 0;
  for (int i = 1; i <= n; ++i) sse += (y[i] - k * x[i] - d) * (y[i] - k * x[i] - d);
  // The allowed residual sum is a share of that of the straight line: a sum of 8 and a factor of
  // 0.25 give S = 4. A factor of 0 interpolates.
  const double S = static_cast<double>(sse) * std::sqrt(FPSplineSmooth);
  TSmoothingSpline s = PenalizedCubicSpline(x, y, S);
  long double rss = 0;
  for (int i = 1; i <= n; ++i) rss += (y[i] - s.a[i]) * (y[i] - s.a[i]);
  const long double tss = ArraySpreadSums(y.data() + 1, n).Sxx;
  // The share of the variation of y explained; for constant y, the residual sum itself.
  FPSplineFQ = static_cast<double>(tss == 0 ? rss : 1 - rss / tss);
  PSplA = std::move(s.a);
  PSplB = std::move(s.b);
  PSplC = std::move(s.c);
  PSplD = std::move(s.d);
  FPenSplineValid = true;
  FSplineValid = false;
}

double TCurveFit::SmoothedSpline(double x, double &FitQual, bool &valid) {
  if (!FPenSplineValid) PreparePenalizedSpline();
  FitQual = FPSplineFQ;
  valid = false;
  const int n = FNumData;
  const double *X = SplSortedX->Values() - 1;
  // Written negated so that NaN is rejected too. FitQual is set even then.
  if (!(x >= X[1] && x <= X[n])) return 0;
  // The last knot not above x: for knots 1, 2, 4 and x = 2 the first greater one is number 3, so i
  // = 2 and h = 0. At the last knot i = n and the result is a[n].
  const int i = static_cast<int>(std::upper_bound(X + 1, X + n + 1, x) - X) - 1;
  const double h = x - X[i];
  valid = true;
  return ((PSplD[i] * h + PSplC[i]) * h + PSplB[i]) * h + PSplA[i];
}
