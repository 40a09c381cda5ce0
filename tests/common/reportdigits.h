// The numbers of a report that show fewer significant digits than a report must: every number with
// a point or an exponent, unless it is zero. Whole numbers without a point are counts or labels.
#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

inline int ShownSignificantDigits(const QString &Number) {
  QString mantissa = Number.section(QRegularExpression(QStringLiteral("[eE]")), 0, 0);
  mantissa.remove(QRegularExpression(QStringLiteral("[-+.]")));
  const int lead = int(mantissa.indexOf(QRegularExpression(QStringLiteral("[1-9]"))));
  return lead < 0 ? -1 : int(mantissa.size()) - lead;  // -1: zero, as many digits as it needs
}

// "line: number" for each number of Lines with fewer than Least significant digits; Skip holds
// texts of the report's own labels that look like numbers ("alpha=0.05").
inline QStringList ShortNumbers(const QStringList &Lines, int Least = 4,
                                const QStringList &Skip = {}) {
  static const QRegularExpression number(
      QStringLiteral("(?<![\\w.])[-+]?(\\d+\\.\\d*|\\.\\d+|\\d+(?=[eE]))([eE][-+]?\\d+)?"));
  QStringList found;
  for (QString line : Lines) {
    for (const QString &s : Skip) line.replace(s, QStringLiteral(" "));
    for (auto it = number.globalMatch(line); it.hasNext();) {
      const QString n = it.next().captured(0);
      const int digits = ShownSignificantDigits(n);
      if (digits >= 0 && digits < Least) found << line.trimmed() + QStringLiteral(": ") + n;
    }
  }
  return found;
}

// The lines of Lines that show a number with a point as zero ("0.0000", "-0.000"): on data
// without exact zeros, the digits a fixed form lost. Skip as in ShortNumbers.
inline QStringList ZeroNumbers(const QStringList &Lines, const QStringList &Skip = {}) {
  static const QRegularExpression zero(
      QStringLiteral("(?<![\\w.])[-+]?(0+\\.0*|\\.0+)(?![\\deE])"));
  QStringList found;
  for (QString line : Lines) {
    for (const QString &s : Skip) line.replace(s, QStringLiteral(" "));
    if (line.contains(zero)) found << line.trimmed();
  }
  return found;
}

class TDataTable;
// One report of the tests that run reports on scaled data: the lines it gives on a table whose
// values were multiplied by scale.
struct TScaledReport {
  const char *name;
  double scale;
  QStringList (*lines)(const TDataTable &);
  bool exactZeros = false;  // it may show true zeros (rates and counts of a classification)
};
// What a report on scaled data must not show: ShortNumbers, and unless it may show true zeros
// ZeroNumbers.
inline QStringList ScaledReportFindings(const TScaledReport &Report, const QStringList &Lines,
                                        const QStringList &Skip = {}) {
  return ShortNumbers(Lines, 4, Skip) +
         (Report.exactZeros ? QStringList() : ZeroNumbers(Lines, Skip));
}
