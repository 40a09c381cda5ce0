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

// The texts of an HTML report, each run between two tags a line, entities decoded, so that
// ShortNumbers reads it as it reads a text report.
inline QStringList HtmlTextLines(const QString &Html) {
  QStringList lines;
  for (QString text : Html.split(QRegularExpression(QStringLiteral("<[^>]*>")))) {
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    if (!text.trimmed().isEmpty()) lines << text;
  }
  return lines;
}

// "index: number" for each number of Lines (index from 0) that shows a point but no digit other
// than 0 ("0.0000"): a value that can hide in a fixed form. Skip as for ShortNumbers.
inline QStringList ZeroNumbers(const QStringList &Lines, const QStringList &Skip = {}) {
  static const QRegularExpression number(QStringLiteral("(?<![\\w.])[-+]?0*\\.0*(?![\\d.eE])"));
  QStringList found;
  for (qsizetype i = 0; i < Lines.size(); ++i) {
    QString line = Lines[i];
    for (const QString &s : Skip) line.replace(s, QStringLiteral(" "));
    for (auto it = number.globalMatch(line); it.hasNext();) {
      const QString n = it.next().captured(0);
      if (n.contains(u'.') && n.size() > 1) found << QString::number(i) + QStringLiteral(": ") + n;
    }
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

// The ZeroNumbers of a report on scaled data that its report on the data unscaled does not show
// as 0 (a p beyond the doubles or a statistic of balanced data is 0 at every scale).
inline QStringList HiddenZeros(const QStringList &Scaled, const QStringList &Unscaled,
                               const QStringList &Skip = {}) {
  const QStringList zeros = ZeroNumbers(Unscaled, Skip);
  QStringList hidden;
  for (const QString &zero : ZeroNumbers(Scaled, Skip))
    if (!zeros.contains(zero)) hidden << zero;
  return hidden;
}
