// The details report and the estimates of the univariate regression.
#include "exploration/univregreport.h"

#include "foundation/formatting.h"
#include "foundation/spreadsums.h"
#include "foundation/stringutils.h"
#include "matrix/intvector.h"
#include "matrix/vector.h"
#include "statistics/continuousdistributions.h"
#include "statistics/curvefit.h"
#include "statistics/durbinwatsonreport.h"
#include "statistics/meantests.h"
#include "statistics/normalitytests.h"
#include "statistics/serialcorr.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// Writes the details of a regression and the estimate at one x as lines of text collected in a
// TTestReport. RegressionDetails prints the function and its coefficients, computes the residuals
// of the pairs, runs the residual tests unless the residuals vanish, and ends with the ANOVA table
// where the type has one. RegressionEstimate prints the model value at X0, with limits for types
// other than the splines. Both evaluate the model through CalcModelValue, so Fit and Stats must
// belong to the same fit and Data must hold its pairs.
constexpr int DurbinWatsonLimit = 2000;
const QString Indent = QStringLiteral("   ");

QString E12(double v) {
  return strffShowing(v, 12, -2);
}

QString Coefficient(const char *Label, double v) {
  return Indent + QLatin1String(Label) + QStringLiteral(" = ") + E12(v);
}

// The intercept of the lower slope limit is the upper intercept limit for positive x: the
// limits are printed in ascending order whichever they are.
QString Interval(double a, double b) {
  return QStringLiteral(" [") + E12(std::min(a, b)) + QLatin1Char(',') + E12(std::max(a, b)) +
         QLatin1Char(']');
}

bool IsPolynomial(TRegType t) {
  return t == rtPolynom || t == rtShiftedPoly;
}

// The terms from k2 on are appended with a trailing blank: order 3 gives "y = k0+k1*x+k2*x^2
// +k3*x^3 ". Order 1 leaves the loop unused.
QString PolynomialEquation(const TUnivRegFit &Fit) {
  const bool shifted = Fit.RegType == rtShiftedPoly;
  QString e = shifted ? QStringLiteral("y = k0+k1*(x-x0)") : QStringLiteral("y = k0+k1*x");
  for (int i = 2; i <= Fit.PolyOrder; ++i)
    e += QStringLiteral("+k") + QString::number(i) +
         (shifted ? QStringLiteral("*(x-x0)^") : QStringLiteral("*x^")) + QString::number(i) +
         QLatin1Char(' ');
  return e;
}

void FunctionLines(TTestReport &R, const TUnivRegFit &Fit) {
  // Indexed by TRegType, so the entries must follow the order of the enum. The null entries belong
  // to the polynomials and splines, which return before the lookup.
  static const char *const equations[] = {": y = k*x + d",
                                          ": y = k0 + k1*x + k2*x^2",
                                          ": y = k0 + k1*ln(x)",
                                          ": y = k0 + k1/x",
                                          ": y = 1/(k0 + k1*x)",
                                          nullptr,
                                          nullptr,
                                          ": y = k0*exp(k1*x)",
                                          ": y = k0*exp(-sqr(x-k1)/k2)",
                                          ": y = k0 * k1^x * x^k2",
                                          nullptr,
                                          nullptr,
                                          ": y = k*x + d"};
  const TRegType t = Fit.RegType;
  // A spline has no single equation to print, so the report goes straight on to the residuals.
  if (t == rtNaturalSpline || t == rtSmoothedSpline) return;
  const QString function = Indent + R.Tr(QStringLiteral("Function"));
  if (IsPolynomial(t)) {
    R.Add(function + QStringLiteral(": ") + PolynomialEquation(Fit));
    if (t == rtShiftedPoly) R.Add(Coefficient("x0", Fit.PolyXShift));
    // Relies on PolyK and Alpha having at least PolyOrder + 1 entries, which FitPolynomial ensures
    // by padding them to 11.
    for (int i = 0; i <= Fit.PolyOrder; ++i)
      R.Add(Indent + QStringLiteral("k") + QString::number(i) + QStringLiteral(" = ") +
            E12(Fit.PolyK[size_t(i)]) + QStringLiteral("   p = ") +
            strffShowing(Fit.Alpha[size_t(i)], 1, 5));
    return;
  }
  R.Add(function + QLatin1String(equations[t]));
  switch (t) {
    case rtLinear:
      R.Add(Coefficient("k", Fit.k1));
      R.Add(Coefficient("d", Fit.k0));
      return;
    case rtTheilSen:
      R.Add(Coefficient("k", Fit.SenSlope) + Interval(Fit.SenSlopeLL, Fit.SenSlopeUL));
      R.Add(Coefficient("d", Fit.SenIcept) + Interval(Fit.SenIceptLL, Fit.SenIceptUL));
      return;
    default:
      R.Add(Coefficient("k0", Fit.k0));
      R.Add(Coefficient("k1", Fit.k1));
      // Just these three of the remaining types set k2; for the others it may still hold the value
      // of an earlier model.
      if (t == rtParabol || t == rtGauss || t == rtHoerl) R.Add(Coefficient("k2", Fit.k2));
  }
}

// The adjusted sample skewness, which the moments of the curve fit leave at 0 for three values.
double SkewnessOfThree(const TDoubleArray &Values) {
  const TDeviationSums p = DeviationSums(Values);
  // For n = 3 the factor n / ((n - 1) * (n - 2)) is 3 / 2. The formula needs at least three
  // values. Equal values make the variance 0 and the quotient meaningless; the caller then prints
  // "(undefined)" because the standard deviation is 0.
  return p.n * p.S3 / ((p.n - 1) * (p.n - 2) * std::pow(p.Variance, 1.5));
}

// Prints the Durbin-Watson statistic with its critical values, then the spread and shape of the
// same residuals. The residuals are taken in the order of the pairs, since serial correlation
// depends on that order.
void DurbinWatsonLines(TTestReport &R, const TUnivRegData &Data, const TUnivRegFit &Fit,
                       TCurveFit &Stats) {
  TCurveFit moments;
  TDoubleArray residuals;
  for (const TRegPair &p : Data.Pairs) {
    // Stops at the first 2000 pairs, so the deviation, skewness and kurtosis below describe these
    // residuals too and not the whole of a longer data set.
    if (int(residuals.size()) == DurbinWatsonLimit) break;
    residuals.push_back(p.Y - CalcModelValue(Fit, Stats, p.X));
    // The residual is entered as the x value, which is why the moments are read from the X
    // functions below.
    moments.EnterStatValue(residuals.back(), 0);
  }
  const double d = UnivRegDurbinWatson(residuals);
  R.Add();
  TDurbinWatsonReport dw;
  // The critical values depend on the number of residuals and of regressors. When they cannot be
  // had, one line says so and the moments still follow.
  if (!DurbinWatsonReport(d, int(residuals.size()), RegressorCount(Fit), dw)) {
    R.Add(R.Tr(QStringLiteral("Cannot calculate Durbin-Watson Statistic")));
  } else {
    R.Add(R.Tr(QStringLiteral("Durbin-Watson Statistic")) + QStringLiteral(": ") + dw.Statistic);
    R.Add(Indent + R.Tr(QStringLiteral("Critical values (alpha=0.05)")) + QStringLiteral(": DL=") +
          strffShowing(dw.dL, 1, 5) + QStringLiteral("  DU=") + strffShowing(dw.dU, 1, 5));
    R.Add(QStringLiteral("   *** ") + R.Tr(QLatin1String(dw.Verdict)));
    if (int(residuals.size()) == DurbinWatsonLimit)
      R.Add(QStringLiteral("   *** ") + R.Tr(QStringLiteral("MSG_DURBINWATSON_FIRST2000")));
  }
  R.Add();
  const int n = int(residuals.size());
  const double sd = moments.StdDevX();
  // Chosen by the exact count, since just three values need the separate formula; whether the
  // result is printed is decided by the flags in the table below.
  const double skew = n == 3 ? SkewnessOfThree(residuals) : moments.SkewnessX();
  // The deviation needs two values, the skewness three, the kurtosis four, both a spread.
  const std::tuple<const char *, double, bool> stats[] = {
      {"Std.Dev. of Residuals", sd, n >= 2},
      {"Skewness of Residuals", skew, n >= 3 && sd > 0},
      {"Kurtosis of Residuals", moments.KurtosisX(), n >= 4 && sd > 0}};
  // An undefined figure keeps its line and label, so the report has the same three lines for small
  // samples.
  for (const auto &[label, value, defined] : stats)
    R.Add(R.Tr(QLatin1String(label)) + QStringLiteral(": ") +
          (defined ? strffShowing(value, 1, 5) : R.Tr(QStringLiteral("(undefined)"))));
}

void LillieforsLines(TTestReport &R, const TDoubleArray &Residuals) {
  R.Add();
  R.Add(R.Tr(QStringLiteral("Lilliefors test")) + QLatin1Char(':'));
  TVector v;
  // The vector gets at least one element even without residuals; the statistic is then not
  // computed and stays 0.
  v.Resize(std::max<int>(int(Residuals.size()), 1));
  for (size_t i = 0; i < Residuals.size(); ++i) v.Values()[i] = Residuals[i];
  const double lf = Residuals.empty() ? 0 : KSNormalityStatistic(v, false);
  const double p = LillieforsPValue(int(Residuals.size()), lf);
  // A negative p means that there are too few residuals for the test, so the statistic is not
  // printed either.
  if (p < 0) {
    R.Add(Indent + R.Tr(QStringLiteral("MSG_RESIDUALS_TOOFEW"), {QStringLiteral("6")}));
    return;
  }
  R.Add(Indent + R.Tr(QStringLiteral("LF statistic")) + QStringLiteral(": ") + strffShowing(lf, 1, 4) +
        QStringLiteral(" (P=") + strffShowing(p, 1, 4) + QLatin1Char(')'));
  R.Add(QStringLiteral("   *** ") +
        R.Tr(QLatin1String(p < 0.05 ? "MSG_NONNORMAL_RESIDUALS" : "MSG_NORMAL_RESIDUALS")));
}

// Compares the spread of the residuals between up to four blocks of consecutive pairs. The blocks
// follow the order of the pairs and not the size of x.
void LeveneLines(TTestReport &R, const TDoubleArray &Residuals) {
  R.Add();
  R.Add(R.Tr(QStringLiteral("Levene's test for homoscedasticity")) + QLatin1Char(':'));
  const int n = int(Residuals.size());
  // -5 is the code reported as "too little data" below, so fewer than 8 residuals take the same
  // error path as a refusal by LeveneTest.
  double result = -5, f = 0;
  if (n >= 8) {
    TVector data;
    TIntVector groups;
    data.Resize(n);
    groups.Resize(n);
    // g exceeds n / 4, so j / g is at most 3 and the group numbers stay within 1..4. For n = 20, g
    // is 6: entries 1-5 form group 1, 6-11 group 2, 12-17 group 3 and 18-20 group 4. For n = 8, g
    // is 3 and there are just three groups.
    const int g = n / 4 + 1;
    for (int j = 1; j <= n; ++j) {
      data.Values()[j - 1] = Residuals[size_t(j - 1)];
      groups.Values()[j - 1] = j / g + 1;
    }
    result = LeveneTest(data, groups, f);
  }
  // One number carries both outcomes: a value of 0 or more is the p of the test, a negative one an
  // error code.
  if (result < 0) {
    const int code = int(std::lround(std::fabs(result)));
    const QString reason = code == 2   ? QStringLiteral("too many groups defined")
                           : code == 3 ? QStringLiteral("F value undefined")
                           : code == 5 ? QStringLiteral("too little data")
                                       : QStringLiteral("error -") + QString::number(code);
    R.Add(Indent + R.Tr(QStringLiteral("MSG_LEVENE_ERROR"), {reason}));
    return;
  }
  R.Add(Indent + R.Tr(QStringLiteral("F value")) + QStringLiteral(": ") + strffShowing(f, 1, 4) +
        QStringLiteral(" (p=") + PValueShowing(result, 4) + QLatin1Char(')'));
  R.Add(QStringLiteral("   *** ") +
        R.Tr(QLatin1String(result < 0.05 ? "MSG_HETEROSCEDASTIC_RESIDUALS"
                                         : "MSG_HOMOSCEDASTIC_RESIDUALS")));
}

// Residuals within rounding of the data (an interpolating spline, a perfect fit) carry no
// serial correlation, spread or shape to test.
bool ResidualsVanish(const TUnivRegData &Data, const TDoubleArray &Residuals) {
  // The bound is relative to the largest |y|: with 500 as the largest, residuals up to 5e-8 count
  // as zero. If every y is 0, the residuals must be exactly 0. An empty list counts as vanished.
  double scale = 0;
  for (const TRegPair &p : Data.Pairs) scale = std::max(scale, std::fabs(p.Y));
  return std::all_of(Residuals.begin(), Residuals.end(),
                     [scale](double e) { return std::fabs(e) <= 1e-10 * scale; });
}

// Draws just the top of the table; the caller adds its rows and the closing rule.
void AnovaFrame(TTestReport &R) {
  R.Add();
  R.Dashes(53);
  R.Add(R.Tr(QStringLiteral("MSG_Regr_ANOVA_Header")));
  R.Dashes(53);
}

void AnovaLines(TTestReport &R, const TUnivRegData &Data, const TUnivRegFit &Fit,
                TCurveFit &Stats) {
  // Categorical data get the frame with a notice in place of the sums, and no ANOVA is computed.
  if (Data.Categorical) {
    AnovaFrame(R);
    R.Add(R.Tr(QStringLiteral("MSG_REGR_ANOVA_CATVARS")));
    R.Dashes(53);
    return;
  }
  TRegAnova a;
  // For a type without an ANOVA nothing is printed, not even the frame, which is why the frame
  // comes after this call.
  if (!RegressionAnova(Data, Fit, Stats, a)) return;
  AnovaFrame(R);
  // Without error degrees of freedom neither F nor its p exist, however well the curve fits.
  const QString undefined = R.Tr(QStringLiteral("(undefined)"));
  // 1e10 is the value RegressionAnova sets for a perfect fit, not a computed ratio, so it is shown
  // as a bound, padded to the 8 characters of the F column.
  const bool huge = a.F >= 1e10;
  const QString f = a.dfErr <= 0 ? undefined.rightJustified(8)
                    : huge       ? QStringLiteral("  >1E+09")
                                 : strffShowing(a.F, 8, 2);
  R.Add(R.Tr(QStringLiteral("MSG_regression")) + strff(a.dfReg, 3, 0) + QLatin1Char(' ') +
        strffShowing(a.SSR, 10, -2) + QLatin1Char(' ') + strffShowing(a.SSR / a.dfReg, 10, -2) +
        QLatin1Char(' ') + f + QStringLiteral("  ") +
        (a.dfErr <= 0 ? undefined : strffShowing(a.p, 1, 4)));
  R.Add(R.Tr(QStringLiteral("MSG_error")) + strff(a.dfErr, 3, 0) + QLatin1Char(' ') +
        strffShowing(a.SSE, 10, -2) + QLatin1Char(' ') +
        (a.dfErr <= 0 ? undefined.rightJustified(10) : strffShowing(a.SSE / a.dfErr, 10, -2)));
  // The degrees of freedom add up to n - 1, as dfErr is n - dfReg - 1.
  R.Add(R.Tr(QStringLiteral("MSG_total")) + strff(a.dfReg + a.dfErr, 3, 0) + QLatin1Char(' ') +
        strffShowing(a.SST, 10, -2));
  R.Dashes(53);
}

}  // namespace

// The number of terms besides the constant, as the Durbin-Watson critical values need it. Types
// without a count of their own, such as the splines, are entered as 1.
int RegressorCount(const TUnivRegFit &Fit) {
  if (Fit.RegType == rtParabol || Fit.RegType == rtHoerl) return 2;
  if (IsPolynomial(Fit.RegType)) return Fit.PolyOrder;
  return 1;
}

double UnivRegDurbinWatson(const TDoubleArray &Residuals) {
  double num, den;
  // The limit is applied here as well, so a caller may pass a longer list. num and den have no
  // initial values and are filled by this call.
  DurbinWatsonSums(Residuals.data(), std::min<size_t>(Residuals.size(), DurbinWatsonLimit), num,
                   den);
  // The ratio lies between 0 and 4. Residuals that are all 0 leave both sums at 0 and give 0
  // instead of NaN. For residuals 1, -1, 1, -1 num is 12 and den is 4, which gives 3.
  if (den == 0) return num != 0 ? 4 : 0;
  return num / den;
}

bool RegressionAnova(const TUnivRegData &Data, const TUnivRegFit &Fit, TCurveFit &Stats,
                     TRegAnova &A) {
  const TRegType t = Fit.RegType;
  // Depends on the order of TRegType: the bell curve, Hoerl, the splines and Theil-Sen come after
  // rtExponential and have no ANOVA here. A type inserted before it would be let through.
  if (t > rtExponential) return false;
  // The sums are formed on the scale where the model is linear in its coefficients: 1/y for the
  // reciprocal, ln y for the exponential and y itself otherwise. The sums of squares in the report
  // are on that scale too.
  const auto observed = [t](double y) {
    return t == rtRecip ? 1 / y : (t == rtExponential ? std::log(y) : y);
  };
  const auto fitted = [&](double x) {
    // On the 1/y scale the fitted value is the straight line itself, so the pole of the reciprocal
    // never enters the sums.
    if (t == rtRecip) return Fit.k1 * x + Fit.k0;
    const double f = CalcModelValue(Fit, Stats, x);
    return t == rtExponential ? std::log(f) : f;
  };
  A = {};
  // The sums are taken of the values times 2^-k, near 1 for tiny or huge data (ordinary data have
  // k = 0), whose squares are no normal doubles; the bound of a perfect fit holds at that scale.
  double largest = 0;
  for (const TRegPair &p : Data.Pairs) largest = std::max(largest, std::fabs(observed(p.Y)));
  const int k = MomentScale(largest);
  const double scale = std::ldexp(1.0, -k);
  double mean = 0, sse = 0, sst = 0;
  for (const TRegPair &p : Data.Pairs) mean += observed(p.Y) * scale;
  A.n = int(Data.Pairs.size());
  if (A.n > 0) mean /= A.n;
  for (const TRegPair &p : Data.Pairs) {
    const double f = fitted(p.X);
    // A pair without a defined model value is left out of both sums together, so that their
    // difference compares the same pairs.
    if (!ModelValueDefined(f)) continue;
    const double o = observed(p.Y) * scale;
    sse += (o - f * scale) * (o - f * scale);
    sst += (o - mean) * (o - mean);
  }
  A.dfReg = t == rtParabol ? 2 : (IsPolynomial(t) ? Fit.PolyOrder : 1);
  // Ten pairs and a parabola leave 10 - 2 - 1 = 7 degrees of freedom for the error.
  A.dfErr = A.n - A.dfReg - 1;
  // Squares of values scaled by 2^-k carry 2^-2k, so the sums are scaled back by 2^2k: k = 3
  // divides the values by 8 and multiplies the sums by 64.
  A.SSE = std::ldexp(sse, 2 * k);
  A.SST = std::ldexp(sst, 2 * k);
  A.SSR = std::ldexp(sst - sse, 2 * k);
  // F is the ratio of the mean squares; the scale cancels, so the scaled sums are used. With sst =
  // 10, sse = 2, dfErr = 8 and dfReg = 1 it is 8 * 8 / 2 / 1 = 32. A vanishing sse or dfErr = 0
  // would divide by zero or leave no error estimate, and gets the mark 1e10 instead.
  A.F = (sse < 1e-10 || A.dfErr == 0) ? 1e10 : A.dfErr * (sst - sse) / sse / A.dfReg;
  // 1 - FDistriIntegral, without the cancellation that gives 0 for small p.
  A.p = A.F >= 1e10 ? 0 : FDistriUpperTail(A.F, A.dfReg, A.dfErr);
  return true;
}

QStringList RegressionDetails(const TUnivRegData &Data, const TUnivRegFit &Fit, TCurveFit &Stats,
                              const TTranslate &Translate) {
  TTestReport R(Translate);
  R.Add(R.Tr(QStringLiteral("Independent variable (X):")) + QLatin1Char(' ') + Data.XName);
  R.Add(R.Tr(QStringLiteral("Dependent variable (Y):")) + QLatin1Char(' ') + Data.YName);
  R.Add(R.Tr(QStringLiteral("Applied regression type: <%1%>"),
             {QLatin1String(RegTypeNames[Fit.RegType])}));
  R.Add();
  FunctionLines(R, Fit);
  TDoubleArray residuals;
  residuals.reserve(Data.Pairs.size());
  // One residual for each pair, in pair order, which the blocks of the Levene test rely on.
  for (const TRegPair &p : Data.Pairs) residuals.push_back(p.Y - CalcModelValue(Fit, Stats, p.X));
  if (ResidualsVanish(Data, residuals)) {
    R.Add();
    // The memo does not wrap: the sentence is broken to the width of the report's rules.
    for (const QString &line : WrapAtBlanks(R.Tr(QStringLiteral("MSG_RESIDUALS_ALLZERO")), 53))
      R.Add(line);
  } else {
    // Theil-Sen skips this block and with it the deviation, skewness and kurtosis lines; the two
    // tests below still run.
    if (Fit.RegType != rtTheilSen) DurbinWatsonLines(R, Data, Fit, Stats);
    LillieforsLines(R, residuals);
    LeveneLines(R, residuals);
  }
  R.Add();
  // Called for vanished residuals as well, where F shows as a bound if error degrees of freedom
  // are left.
  AnovaLines(R, Data, Fit, Stats);
  return R.Lines;
}

// CL is the confidence level in percent, such as 95. It applies to the limits from the t
// distribution; the Theil-Sen limits were fixed by the fit.
QStringList RegressionEstimate(const TUnivRegData &Data, const TUnivRegFit &Fit, TCurveFit &Stats,
                               double X0, double CL, const TTranslate &Translate) {
  TTestReport R(Translate);
  const int n = int(Data.Pairs.size());
  double xbar = 0;
  for (const TRegPair &p : Data.Pairs) xbar += p.X;
  if (n > 0) xbar /= n;
  double sse = 0, sxx = 0;
  for (const TRegPair &p : Data.Pairs) {
    const double f = CalcModelValue(Fit, Stats, p.X);
    // Left out of both sums, so an undefined model value cannot swamp the error.
    if (!ModelValueDefined(f)) continue;
    sse += (p.Y - f) * (p.Y - f);
    sxx += (p.X - xbar) * (p.X - xbar);
  }
  // The residual standard deviation with the n - 2 degrees of freedom of a two-parameter model;
  // the t quantile below uses the same count.
  const double s = std::sqrt(sse / (n - 2));
  // The squared distance of X0 from the mean of x relative to the spread of x: the limits are
  // narrowest at the mean and widen away from it.
  const double dx2 = (X0 - xbar) * (X0 - xbar) / sxx;
  const double c = std::sqrt(1.0 / n + dx2);
  // c serves the mean of y at X0 and h a single new observation, whose own scatter adds the 1. At
  // X0 = xbar with n = 10, c is 0.316 and h is 1.049.
  const double h = std::sqrt(dx2 + 1.0 / n + 1);
  const TRegType t = Fit.RegType;
  QString header = R.Tr(QStringLiteral("Function")) + QStringLiteral(": ") +
                   R.Tr(QLatin1String(RegTypeNames[t]));
  if (IsPolynomial(t))
    header += QStringLiteral(" (") + R.Tr(QStringLiteral("order")) + QLatin1Char(' ') +
              QString::number(Fit.PolyOrder) + QLatin1Char(')');
  if (t == rtSmoothedSpline)
    header += QStringLiteral(" (") + R.Tr(QStringLiteral("Smoothing Factor")) +
              QStringLiteral(": ") + strff(Fit.SmoothingFactor, 1, 3) + QLatin1Char(')');
  R.Add(header);
  R.Add(QStringLiteral("x = ") + FormatFloatSig(X0, 6) + QLatin1Char(' '));
  const double y = CalcModelValue(Fit, Stats, X0);
  const QString level = QStringLiteral(" (P=") + strff(CL, 1, 2) + QStringLiteral("%)");
  const QString yHat = R.Tr(QStringLiteral("y-hat")) + QStringLiteral(" = ") + FormatFloatSig(y, 8);
  // Tested before the type, because an undefined value leaves nothing to print for any of them.
  if (!ModelValueDefined(y)) {
    R.Add(R.Tr(QStringLiteral("MSG_undefined_result")));
  } else if (t == rtNaturalSpline || t == rtSmoothedSpline) {
    // A spline is estimated just within the x range of the data, ends included, and gets no
    // limits.
    R.Add(X0 < Stats.MinX() || X0 > Stats.MaxX() ? R.Tr(QStringLiteral("x value out of range"))
                                                 : yHat);
  } else if (t == rtTheilSen) {
    // Each limit slope goes with its own intercept. The two lines can cross, so which one is lower
    // depends on X0 and they are swapped when needed.
    double lo = X0 * Fit.SenSlopeLL + Fit.SenIceptLL, hi = X0 * Fit.SenSlopeUL + Fit.SenIceptUL;
    if (lo > hi) std::swap(lo, hi);
    R.Add(yHat + QStringLiteral(" [") + FormatFloatSig(lo, 8) + QLatin1Char(',') +
          FormatFloatSig(hi, 8) + QStringLiteral("] (P=95%)"));
  } else {
    // Two-sided: CL = 95 asks for the quantile at 0.025, which is negative, hence the fabs. With n
    // = 12 there are 10 degrees of freedom and q is about 2.228.
    const double q = std::fabs(tDistriQuantile((1 - CL / 100) / 2, n - 2));
    R.Add(R.Tr(QStringLiteral("y-bar")) + QStringLiteral(" = ") + FormatFloatSig(y, 8) +
          QStringLiteral(" +/- ") + FormatFloatSig(s * c * q, 6) + level);
    // Same centre as the y-bar line but with h for c, so these limits are the wider ones.
    R.Add(yHat + QStringLiteral(" +/- ") + FormatFloatSig(q * s * h, 6) + level);
  }
  R.Add();
  return R.Lines;
}
