// The general real-to-text form of the program's XML files: shortest text of at most 15
// significant digits, always with "." as the decimal point.
#pragma once

#include <QString>

// Fixed notation for magnitudes from 0.00001 up to below 1E15 ("1.5", "-2", "0.00001",
// "123456789012345"), otherwise scientific with an upper-case E, a sign only for negative
// exponents and no leading exponent zeros ("1E20", "1.5E-7"). 0 gives "0"; infinities and NaN
// give "INF", "-INF" and "NAN".
QString FloatToStr(double value);
