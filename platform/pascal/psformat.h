// Format and FormatFloat of the VrloPascal run-time library (always "." as decimal separator).
#pragma once

#include "platform/pascal/psvalue.h"

#include <QString>

#include <vector>

// "%[index:][-][width][.prec]type" with types d u e f g n m s x p; raises EConvertError on a
// specifier that does not fit its argument.
QString PsFormat(const QString &fmt, const std::vector<TPsValue> &args);
// Patterns of "0", "#", "." and "," (grouping), e.g. "0.00", "#,##0.0".
QString PsFormatFloat(const QString &fmt, double x);
