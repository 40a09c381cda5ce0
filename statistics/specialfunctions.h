// Special functions of statistics: error function, incomplete gamma and beta, log-gamma and
// log-beta, binomial coefficients, Fisher z transform and small helpers built on them.
#pragma once

#include <cstdint>

// Error function; odd in x.
double Erf(double x);
// Rational-exponential approximation of the error function (absolute error below 1.2e-7).
double ErfApprox(double x);

// Regularised lower incomplete gamma P(a, x); 0 for x <= 0 or a <= 0; NaN when its series or
// continued fraction does not converge. Both tails keep their relative precision (about 1e-13)
// down to the smallest normal double.
double IncompleteGamma(double x, double a);
// Its complement Q(a, x) = 1 - P(a, x), computed directly where P is close to 1; 1 for x <= 0
// or a <= 0.
double IncompleteGammaCompl(double x, double a);
// Regularised incomplete beta I_x(a, b); 0 for x < 0, 1 for x > 1; NaN when it does not converge.
double IncompleteBeta(double x, double a, double b);
// I_x(a, b) with y = 1 - x passed on its own, so that a y computed without the subtraction keeps
// its digits; the complement 1 - I_x(a, b) is IncompleteBetaXY(y, x, b, a). 0 for x <= 0, 1 for
// y <= 0.
double IncompleteBetaXY(double x, double y, double a, double b);

// ln Gamma(x) by the six-term Lanczos series (absolute error below 3e-10); 0 for x <= 0.
double LnGamma(double x);
// ln Beta(z, w); 0 when z or w is negative.
double LnBeta(double z, double w);

// C(n, k) rounded to an integer; 0 for n < 0, k < 0 or k > n; -1 when above 2147483647.
int32_t BinomCoeff(int32_t n, int32_t k);
// ln C(n, k); -1 for n < 0, k < 0 or k > n.
double LnBinomCoeff(int32_t n, int32_t k);

// Fisher z = atanh(x); raises EQKTStatisError for x <= -1 or x >= 1.
double FisherTransform(double x);
double FisherTransformInv(double x);

// (m1 - m2)^2 / (s1^2 + s2^2), the denominator kept at 1e-6 or more.
double CalcFishQ(double m1, double m2, double s1, double s2);
