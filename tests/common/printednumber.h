// Whether a number as a report prints it is a reference value at the digits it shows.
#pragma once

#include <QString>

#include <gtest/gtest.h>

#include <cmath>

// The first word of Text, in the fixed or the exponent form, equals Ref to half a unit of its
// last digit.
inline testing::AssertionResult Printed(const QString &Text, double Ref) {
  const QString number = Text.trimmed().section(u' ', 0, 0);
  const QString mantissa = number.section(u'E', 0, 0);
  const int exponent = number.contains(u'E') ? number.section(u'E', 1).toInt() : 0;
  const qsizetype dot = mantissa.indexOf(u'.');
  const int decimals = dot < 0 ? 0 : static_cast<int>(mantissa.size() - dot - 1);
  bool ok = false;
  const double value = number.toDouble(&ok);
  if (ok && std::fabs(value - Ref) <= 0.5 * std::pow(10.0, exponent - decimals) * (1 + 1e-9))
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << '"' << Text.toStdString() << "\" is not " << Ref;
}
