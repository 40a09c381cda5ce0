// Density, cumulative probability ("integral"), upper tail and quantile of the standard normal,
// Student t, chi-square and F distributions, the Weibull density and the confidence interval of a
// mean. Out-of-domain arguments give the neutral values stated; a search that fails gives NaN.
#pragma once

#include <cstdint>

double nDistriDensity(double u);
double nDistriIntegral(double u);
// The upper tails P(X > x) of the four distributions, computed directly (never as 1 - integral),
// so that p values keep a relative precision of about 1e-13 down to the smallest normal double.
double nDistriUpperTail(double u);
// 0 for p <= 0 or p >= 1.
double nDistriQuantile(double p);

double tDistriDensity(double t, int32_t df);
double tDistriIntegral(double t, int32_t df);
// df may be fractional (Welch's test).
double tDistriUpperTail(double t, double df);
// 0 for p <= 0, p >= 1 or df < 1.
double tDistriQuantile(double p, int32_t df);
// The same for a fractional df (Welch's test); 0 for p <= 0, p >= 1 or df < 1.
double tDistriQuantileReal(double p, double df);

// 0 for chi2 <= 0.
double Chi2DistriDensity(double chi2, int32_t df);
double Chi2DistriIntegral(double chi2, int32_t df);
// 1 for chi2 <= 0.
double Chi2DistriUpperTail(double chi2, int32_t df);
// 0 for p <= 0, p >= 1 or df < 1.
double Chi2DistriQuantile(double p, int32_t df);

// 0 for F <= 0.
double FDistriDensity(double F, int32_t df1, int32_t df2);
double FDistriIntegral(double F, int32_t df1, int32_t df2);
// 1 for F <= 0.
double FDistriUpperTail(double F, int32_t df1, int32_t df2);
// 0 for p <= 0, p >= 1, df1 < 1 or df2 < 1.
double FDistriQuantile(double p, int32_t df1, int32_t df2);

// Density of shape beta and scale eta; 0 for x <= 0 or eta <= 0.
double WeibullDistriDensity(double x, double beta, double eta);

// Half width of the (1 - alpha) confidence interval of a mean; 0 for NumData <= 0.
double ConfidenceInterval(double alpha, double StdDev, int32_t NumData);
