// Scripts that call one statistics function on given arrays and show its result and outputs
// with all their digits, for comparing the script path with the library's own call.
#pragma once

#include "scripting_helpers.h"

#include "foundation/basetypes.h"

#include <QString>
#include <QStringList>

#include <cmath>
#include <vector>

using TValues = std::vector<double>;

// Statements that give the script array Name the values (SetLength and one assignment each).
inline QString ArrayCode(const QString &Name, const TDoubleArray &v) {
  QString s = QStringLiteral("SetLength(%1, %2); ").arg(Name).arg(v.size());
  for (size_t i = 0; i < v.size(); ++i)
    s += QStringLiteral("%1[%2] := %3; ").arg(Name).arg(i).arg(QString::number(v[i], 'g', 17));
  return s;
}
inline QString ArrayCode(const QString &Name, const TIntArray &v) {
  QString s = QStringLiteral("SetLength(%1, %2); ").arg(Name).arg(v.size());
  for (size_t i = 0; i < v.size(); ++i)
    s += QStringLiteral("%1[%2] := %3; ").arg(Name).arg(i).arg(v[i]);
  return s;
}
inline QString ArrayCode(const QString &Name, const TBoolArray &v) {
  QString s = QStringLiteral("SetLength(%1, %2); ").arg(Name).arg(v.size());
  for (size_t i = 0; i < v.size(); ++i)
    s += QStringLiteral("%1[%2] := %3; ").arg(Name).arg(i).arg(v[i] ? "true" : "false");
  return s;
}
template <class V>
QString ArrayCode(const QString &Name, const std::vector<V> &cols) {
  QString s = QStringLiteral("SetLength(%1, %2); ").arg(Name).arg(cols.size());
  for (size_t c = 0; c < cols.size(); ++c)
    s += ArrayCode(QStringLiteral("%1[%2]").arg(Name).arg(c), cols[c]);
  return s;
}

// The variables every call script has: reals X1 .. X8 and R, integers I1 .. I4, a Boolean B1,
// real arrays D1 .. D3, integer arrays N1, N2, a Boolean array Q1, tables M1, M2 (reals) and C1
// (integers).
inline QString CallScript(const QString &Setup, const QString &Call, const QStringList &Shown) {
  QString s = QStringLiteral(
      "var R, X1, X2, X3, X4, X5, X6, X7, X8: double; I1, I2, I3, I4: integer; B1: boolean;"
      " D1, D2, D3: TDoubleArray; N1, N2: TIntArray; Q1: TBoolArray; M1, M2: TDouble2DArray;"
      " C1: TInt2DArray;\n"
      "procedure Show(x: double); begin couts(Format('%.17g', [x])); end;\n"
      "begin\n");
  s += Setup + u'\n' + Call + u'\n';
  for (const QString &e : Shown) s += QStringLiteral("Show(%1);\n").arg(e);
  return s + QStringLiteral("end.");
}

inline double ShownValue(const QString &text) {
  if (text == u"NAN") return NAN;
  if (text == u"INF") return INFINITY;
  if (text == u"-INF") return -INFINITY;
  bool ok = false;
  const double x = text.toDouble(&ok);
  return ok ? x : NAN;
}

// Equal values, NaN equal to NaN.
inline bool SameValue(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) || a == b;
}
