// The one-argument functions of the evaluator that give reals of reals (all but "sign",
// "round", "not" and "rand"), unary minus included: the value and, outside the function's
// domain, the error number. Every evaluation of them goes through here, one value at a time or
// in the loops over columns, which is why it is inline.
#pragma once

#include "foundation/numerics.h"
#include "statistics/continuousdistributions.h"
#include "statistics/expreval_program.h"

#include <cmath>

inline double MexRealUnary(TMexToken t, double x, int &error) {
  const auto domain = [&error](bool bad, int code, double r) {
    if (bad) error = code;
    return r;
  };
  switch (t) {
    case mtUnaryMinus:
      return -x;
    case mtSin:
      return std::sin(x);
    case mtCos:
      return std::cos(x);
    case mtTan:
      return Tangent(x);
    case mtArcSin:
      return domain(std::fabs(x) > 1, 104, std::asin(x));
    case mtArcCos:
      return domain(std::fabs(x) > 1, 105, std::acos(x));
    case mtArcTan:
      return std::atan(x);
    case mtAbs:
      return std::fabs(x);
    case mtSqrt:
      return domain(x < 0, 109, std::sqrt(x));
    case mtSqr:
      return x * x;
    case mtNdInt:
      return nDistriIntegral(x);
    case mtNdQuant:
      return domain(x <= 0 || x >= 1, 106, nDistriQuantile(x));
    case mtNdDens:
      return nDistriDensity(x);
    case mtExp:
      return std::exp(x);
    case mtLn:
      return domain(x <= 0, 107, std::log(x));
    case mtLg:
      return domain(x <= 0, 108, std::log(x) / std::log(10.0));
    case mtFrac:
      return x - std::trunc(x);
    default:
      return std::trunc(x);  // "int"
  }
}
