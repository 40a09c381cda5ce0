// The standard normal quantile for many probabilities at once (the positions of a normal
// probability plot): Wichura's algorithm AS 241, rational approximations accurate to about
// 1e-16, about a thousand times faster than the bisection of nDistriQuantile.
#pragma once

// The z with Phi(z) = p; 0 outside 0 < p < 1 (as nDistriQuantile).
double NormalQuantileAS241(double p);
