/*
 * Checks polynomials whose coefficients stand in ascending powers, evaluated up to a chosen order,
 * plainly or around a shifted origin.
 */
#include "foundation/polynomial.h"

#include "foundation/errors.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Polynomial, EvaluatesUpToTheOrder) {
  const std::vector<double> c{1, -2, 3, 100};  // 1 - 2x + 3x^2 (+ 100x^3 beyond order 2)
  // 1 - 4 + 12 = 9; the coefficient 100 is left out.
  EXPECT_EQ(EvalPolynomial(c, 2, 2.0), 9);
  EXPECT_EQ(EvalPolynomial(c, 0, 5.0), 1);
  EXPECT_EQ(EvalPolynomial(c, 3, -1.0), 1 + 2 + 3 - 100);
  // The shift is subtracted first: 5 - 3 = 2, hence 9 again.
  EXPECT_EQ(EvalPolynomialShifted(c, 2, 5.0, 3.0), 9);
  EXPECT_EQ(EvalPolynomialShifted(c, 1, 3.0, 3.0), 1);
}

TEST(Polynomial, InvalidOrderRaises) {
  const std::vector<double> c{1, 2};
  // Two coefficients allow orders 0 and 1.
  for (int order : {-1, 2}) {
    try {
      EvalPolynomial(c, order, 1.0);
      ADD_FAILURE() << order;
    } catch (const EQKTMath1Error &e) {
      EXPECT_EQ(e.Message(), "Polynomial: invalid order of polynomial");
    }
    EXPECT_THROW(EvalPolynomialShifted(c, order, 1.0, 0.0), EQKTMath1Error);
  }
  EXPECT_THROW(EvalPolynomial({}, 0, 1.0), EQKTMath1Error);
}
