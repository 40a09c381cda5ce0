// The variable selection report.
#include "regression/varselreport.h"

#include "foundation/formatting.h"
#include "foundation/stringutils.h"

#include <cmath>

namespace {

// Builds the report as blocks of text lines, one function per block, for the caller to put
// together. Each phrase handed to Tr must also stand in VarSelReportKeys, which names the texts to
// translate. Columns carry numbers from 1, while names, exclusion flags and R2 values are indexed
// from 0, so their lookups subtract 1.
constexpr int TableWidth = 87;

QString Repeat(QChar c, int n) {
  return QString(n, c);
}

}  // namespace

// Built on the first call and shared afterwards. The texts must match those passed to Tr letter by
// letter, including the trailing colon and space of the criterion text.
const QStringList &VarSelReportKeys() {
  static const QStringList keys = {QStringLiteral("Variable Selection"),
                                   QStringLiteral("MSG_MLRforw_proto_numobj"),
                                   QStringLiteral("MSG_MLRforw_proto_numvar"),
                                   QStringLiteral("MSG_MLRforw_proto_target"),
                                   QStringLiteral("MSG_varsel_varstruc1"),
                                   QStringLiteral("MSG_varsel_varsurvey"),
                                   QStringLiteral("excl."),
                                   QStringLiteral("incl."),
                                   QStringLiteral("infinite"),
                                   QStringLiteral("List of best sub-models"),
                                   QStringLiteral("Selection mode"),
                                   QStringLiteral("forward selection"),
                                   QStringLiteral("backward elimination"),
                                   QStringLiteral("stepwise regression"),
                                   QStringLiteral("all possible combinations"),
                                   QStringLiteral("simulated annealing"),
                                   QStringLiteral("variable selection aborted"),
                                   QStringLiteral("Selection Criterion: "),
                                   QStringLiteral("The best model uses the following variables")};
  return keys;
}

QStringList VarSelReportHead(const TReportTexts &Tr, const QString &DataFileName, int n,
                             int NumColumns, int Target, const QString &TargetName) {
  // The target is itself one of the columns, so 12 columns are reported as 11 variables.
  return {
      Repeat(u'=', 76),
      Tr(QStringLiteral("Variable Selection")) + QStringLiteral(": ") + DataFileName,
      Repeat(u'-', 76),
      QString(),
      Tr(QStringLiteral("MSG_MLRforw_proto_numobj")) + QStringLiteral(": ") + QString::number(n),
      Tr(QStringLiteral("MSG_MLRforw_proto_numvar")) + QStringLiteral(": ") +
          QString::number(NumColumns - 1),
      Tr(QStringLiteral("MSG_MLRforw_proto_target")) + QStringLiteral(": #") +
          QString::number(Target) + u' ' + TargetName,
      QString()};
}

QStringList VarSelMissingLines(const TReportTexts &Tr, const std::vector<int> &Columns,
                               const std::vector<QString> &Names) {
  // With nothing to list, the heading and its blank line are left out too.
  if (Columns.empty()) return {};
  QStringList lines = {QString(), Tr(QStringLiteral("MSG_varsel_varstruc1"))};
  // Each number must lie between 1 and the count of names: column 4 takes Names[3].
  for (int c : Columns)
    lines << QStringLiteral("   ") + RightString(QString::number(c), 3) + QStringLiteral("  ") +
                 Names[size_t(c - 1)];
  return lines;
}

QStringList VarSelSurveyLines(const TReportTexts &Tr, const TVarSelProblem &P, int Target,
                              const TDoubleArray &R2, const std::vector<QString> &Names) {
  // The fields of a full line ask for 3 + 2 + 20 + 1 + 5 + 1 + 8 characters, which add up to the
  // 40 of this rule.
  QStringList lines = {QString(), Tr(QStringLiteral("MSG_varsel_varsurvey")), Repeat(u'-', 40)};
  for (int i = 1; i <= P.NV; ++i) {
    if (i == Target) continue;
    QString line =
        strff(i, 3, 0) + QStringLiteral("  ") + LeftString(Names[size_t(i - 1)], 20) + u' ';
    // Exclusion wins over inclusion, and such a line ends without an inflation factor.
    if (P.Excluded[size_t(i - 1)]) {
      lines << line + LeftString(Tr(QStringLiteral("excl.")), 5);
      continue;
    }
    // Included holds column numbers and has to be searched, unlike Excluded, which has a flag per
    // column.
    const bool included = std::find(P.Included.begin(), P.Included.end(), i) != P.Included.end();
    line += included ? LeftString(Tr(QStringLiteral("incl.")), 5) : QStringLiteral("  -  ");
    const double r2 = R2[size_t(i - 1)];
    // Must come before the comparison below: NaN > 0.999999 is false, so a column without a value
    // would go on to be formatted as a number.
    if (std::isnan(r2)) {
      lines << line;
      continue;
    }
    line += u' ';
    // An R2 of 0.75 gives a factor of 4, and 0.9 gives 10. The limit keeps R2 = 1 from dividing by
    // zero; at the limit itself the factor is already a million.
    line += r2 > 0.999999 ? Tr(QStringLiteral("infinite")) : strff(1.0 / (1.0 - r2), 8, 3);
    lines << line;
  }
  return lines;
}

QStringList VarSelTableTitle(const TReportTexts &Tr, TVarSelSearch Mode) {
  // Indexed by Mode itself, so the names must follow the order of TVarSelSearch's values.
  static const char *const modes[] = {"forward selection", "backward elimination",
                                      "stepwise regression", "all possible combinations",
                                      "simulated annealing"};
  return {QString(), Repeat(u'-', TableWidth),
          CenterString(Tr(QStringLiteral("List of best sub-models")), TableWidth),
          CenterString(Tr(QStringLiteral("Selection mode")) + QStringLiteral(": ") +
                           Tr(QLatin1String(modes[Mode])),
                       TableWidth)};
}

QStringList VarSelAbortLines(const TReportTexts &Tr) {
  return {QString(), u'(' + Tr(QStringLiteral("variable selection aborted")) + u')'};
}

QStringList VarSelTableLines(const TReportTexts &Tr, TVarSelSearch Mode, const QStringList &Headers,
                             const std::vector<TVarSelRow> &Rows, int Chosen,
                             const QString &CriterionText, const QString &CoolingText) {
  QStringList lines;
  if (Mode == vssAnnealing)
    lines << CenterString(Tr(QStringLiteral("Selection Criterion: ")) + CriterionText +
                              QStringLiteral(", cooling rate: ") + CoolingText,
                          TableWidth);
  // For a missing header or cell value() yields an empty string, so a short list leaves blank
  // columns.
  QString head = LeftString(Headers.value(0), 30);
  for (int c = 1; c < 7; ++c) head += u' ' + RightString(Headers.value(c), 9);
  lines << head << Repeat(u'-', TableWidth);
  for (const TVarSelRow &r : Rows) {
    QString list = r.Cells.value(0);
    // Dropping the blanks, as from "3, 5, 12" to "3,5,12", lets more of the list fit into 30
    // characters. This works on a copy, so the closing line still shows the cell in full.
    list.replace(QStringLiteral(", "), QStringLiteral(","));
    QString line = LeftString(ShortenWithDots(list, 30), 30);
    for (int c = 1; c < 7; ++c) line += u' ' + RightString(r.Cells.value(c), 9);
    lines << line;
  }
  lines << Repeat(u'-', TableWidth) << QString();
  // A Chosen outside Rows, such as -1, leaves nothing after the colon.
  lines << Tr(QStringLiteral("The best model uses the following variables")) +
               QStringLiteral(": ") +
               (Chosen >= 0 && Chosen < int(Rows.size()) ? Rows[size_t(Chosen)].Cells.value(0)
                                                         : QString());
  return lines;
}
