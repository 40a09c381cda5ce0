// Small numeric helpers: sigmoid squashing, table interpolation, checked logarithm, binary
// exponent and tangent, sign, range test and integer floor and ceiling.
#pragma once

#include "foundation/basetypes.h"

// amplitude*(2/(1+exp(e)) - 1) with e = -2*slope*(x - offset)/amplitude; +-amplitude where
// |e| >= 200.
double Squash(double x, double offset, double slope, double amplitude);

// Linear interpolation in XYTable[0] (X pivots, ascending or descending) and XYTable[1] (Y).
// Outside the pivots: the line through the two outer pivots when Extrapolate, else 0.
// EQKTMath1Error for fewer than 2 pivots, a table without exactly 2 columns, or fewer Y than X.
double InterpolXYTable(const TDouble2DArray &XYTable, bool Extrapolate, double Arg);

// Decimal logarithm; 0 for x <= 0.
double Log10Checked(double x);

// The binary exponent std::ilogb(x) of a finite x other than 0; 0 for 0, infinity and NaN, whose
// ilogb lies at an end of the int range, where any offset from it overflows.
int BinaryExponent(double x);

// sin(x)/cos(x); 0 where cos(x) is exactly 0.
double Tangent(double x);

// -1 for x < 0, else 1 (also for 0).
int SignAsInt(double x);

// True when x lies in the closed interval between the bounds, given in either order.
bool IsInRange(double x, double Bound1, double Bound2);

// Largest integer <= x and smallest integer >= x; EIntOverflow outside the 32-bit range (also NaN).
int FloorInt(double x);
int CeilInt(double x);
