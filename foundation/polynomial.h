// Evaluation of polynomials given by their coefficients (constant term first).
#pragma once

#include <span>

// Sum of Coeffs[i]*x^i for i = 0..Order; EQKTMath1Error when Order < 0 or beyond the last
// coefficient.
double EvalPolynomial(std::span<const double> Coeffs, int Order, double x);

// Sum of Coeffs[i]*(x - x0)^i, same check.
double EvalPolynomialShifted(std::span<const double> Coeffs, int Order, double x, double x0);
