// Tables of the 5 % bounds of the Durbin-Watson statistic for k = 1..20 regressors.
#pragma once

// dL and dU for n = 6..100 (row n - 6) and k = 1..20 (column k - 1); 0 where n - k < 5.
extern const double DurbinWatsonLower[95][20];
extern const double DurbinWatsonUpper[95][20];
// Coefficients of the corrections sum c_j (n - 150)^j for 101 <= n <= 200 and sum c_j (n - 350)^j
// for 201 <= n <= 500, added to the centre 2 + z sqrt(4/n).
extern const double DurbinWatsonNear150Lower[20][7];
extern const double DurbinWatsonNear150Upper[20][7];
extern const double DurbinWatsonNear350Lower[20][7];
extern const double DurbinWatsonNear350Upper[20][7];
// cL, dL, cU, dU of the corrections 1/(c + d n) for n > 500.
extern const double DurbinWatsonFar[20][4];
