// Reference numbers of the curve-fit tests (curvefit.txt) and helpers that fill a TCurveFit.
#pragma once

#include "foundation/basetypes.h"

#include <string>

class TCurveFit;

// The numbers of the line with that key; empty when absent.
TDoubleArray CurveFitRef(const std::string &key);
// Enters the pairs (x[i], y[i]).
void EnterPairs(TCurveFit &fit, const TDoubleArray &x, const TDoubleArray &y);
// Enters the pairs of the two reference lines.
void EnterRefPairs(TCurveFit &fit, const std::string &xKey, const std::string &yKey);
// |value - expected| / max(1, |expected|).
double RelErr(double value, double expected);
