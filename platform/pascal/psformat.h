// Number texts of the VrloPascal run-time library: FloatToStr, Format and FormatFloat (always "."
// as decimal separator). Rounding is half away from zero on the exact decimal expansion.
#pragma once

#include "platform/pascal/psvalue.h"

#include <QString>

#include <vector>

// Shortest form with 15 significant digits: "3.5", "1E20", "1.5E-7".
QString PsFloatToStr(double x);
// "%[index:][-][width][.prec]type" with types d u e f g n m s x p; raises EConvertError on a
// specifier that does not fit its argument.
QString PsFormat(const QString &fmt, const std::vector<TPsValue> &args);
// Patterns of "0", "#", "." and "," (grouping), e.g. "0.00", "#,##0.0".
QString PsFormatFloat(const QString &fmt, double x);
