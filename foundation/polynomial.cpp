/*
 * Evaluates polynomials by Horner's rule; the shifted form moves x and then passes through the
 * same order check.
 */
#include "foundation/polynomial.h"

#include "foundation/errors.h"

double EvalPolynomial(std::span<const double> Coeffs, int Order, double x) {
  if (Order < 0 || Order >= static_cast<int>(Coeffs.size()))
    throw EQKTMath1Error(RoutineErrorMessage(QStringLiteral("Polynomial"),
                                             QStringLiteral("invalid order of polynomial")));
  double r = Coeffs[Order];
  // Coefficients 1, 2, 3 at x = 2 give 3, 8, 17.
  for (int i = Order - 1; i >= 0; --i) r = r * x + Coeffs[i];
  return r;
}

double EvalPolynomialShifted(std::span<const double> Coeffs, int Order, double x, double x0) {
  return EvalPolynomial(Coeffs, Order, x - x0);
}
