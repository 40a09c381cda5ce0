// The random forest window's list rules and its report text.
#include "learning/rndforestreport.h"

#include "foundation/formatting.h"

#include <algorithm>

namespace {

// Turns the random forest's results into fixed-width text and into the small rules behind the
// importance list. RandomForestReport collects lines in one QStringList, to which the section
// helpers append in reading order, and joins them at the end. The importance rows arrive as text
// in the form ImportanceEntry builds and are taken apart again here, so both must agree on the
// separator. CrossValidationTable builds its cells apart from the layout, and the report then pads
// them into columns.
QString Banner(const QString &Title) {
  const QString stars(10, QLatin1Char('*'));
  return stars + QLatin1Char(' ') + Title + QLatin1Char(' ') + stars;
}

QString VariableLine(const TRFVariable &V) {
  // Pads the column number to three digits, so 7 becomes 007; a longer number is kept whole.
  return QStringLiteral("  ") + QString::number(V.Column).rightJustified(3, QLatin1Char('0')) +
         QStringLiteral("  ") + V.Name;
}

QString Value(double v) {
  return strffShowing(v, 1, 4).trimmed();
}

// One scan's table: a row per step, its parameter and the ten measures' means.
void ScanTable(QStringList &l, const QString &Title, const QString &Head, const TRFScan &Scan,
               const std::function<QString(double)> &Parameter) {
  l << QString() << Banner(Title) << QString() << Head;
  for (int step = 1; step <= Scan.Steps(); ++step) {
    // The parameter takes 8 + 4 characters and each measure 9 + 1, the grid to which the heading
    // strings in RandomForestReport are spaced. Change the widths and the headings together.
    QString line = Parameter(Scan.X[size_t(step - 1)]).leftJustified(8) + QStringLiteral("    ");
    for (int m = 1; m <= RFErrorMeasures; ++m)
      line += SigDigStr(Scan.Mean(step, m), 8, 4, true).leftJustified(9) + QLatin1Char(' ');
    l << line;
  }
  l << QString();
}

void CrossValidationSection(QStringList &l, const QString &Title, const TRFCrossValidation &Cvd) {
  const TRFCvdTable table = CrossValidationTable(Cvd);
  l << QString() << Banner(Title) << QString();
  const auto line = [](const QStringList &Cells) {
    QString text;
    // Padding does not cut, so a cell of more than 10 characters shifts the rest of its row.
    for (const QString &cell : Cells) text += cell.leftJustified(10);
    return text.trimmed();
  };
  l << line(table.Heads);
  for (const QStringList &row : table.Rows) l << line(row);
  l << QString();
}

}  // namespace

QString ImportanceEntry(const TRFVariable &V) {
  return V.Scale + QStringLiteral(" - ") + V.Name;
}

QString ImportanceText(double Importance) {
  return strffShowing(Importance, 6, 4);
}

int ImportanceLineWidth(int Descriptors) {
  return Descriptors <= 9 ? 3 : (Descriptors <= 49 ? 2 : 1);
}

std::vector<bool> RowsAboveHeight(const TDoubleArray &Importance, double Height) {
  std::vector<bool> rows;
  // The comparison is strict: an importance equal to Height stays unchecked.
  for (double v : Importance) rows.push_back(v > Height);
  return rows;
}

void CheckRowRange(std::vector<bool> &Checked, int Last, int Current) {
  // Both ends are clamped to the existing rows: with 5 rows, Last = 7 and Current = 3 check rows 3
  // to 5. An empty list gives high = 0 and the loop does not run. Marks outside the range are left
  // as they are.
  const int low = std::max(1, std::min(Last, Current));
  const int high = std::min(int(Checked.size()), std::max(Last, Current));
  for (int r = low; r <= high; ++r) Checked[size_t(r - 1)] = true;
}

QString RandomForestReport(const TRFReportInput &In,
                           const std::function<QString(const QString &)> &Tr) {
  QStringList l;
  const QString rule(80, QLatin1Char('='));
  l << rule << QStringLiteral("Random Forest: ") + In.DataFileName << rule << QString();
  l << QStringLiteral("Descriptors:");
  for (const TRFVariable &v : In.Descriptors) l << VariableLine(v);
  l << QString() << QStringLiteral("Target Variable:") << VariableLine(In.Target) << QString();
  l << Banner(Tr(QStringLiteral("MSG_RF_PerfMetrics"))) << QString()
    << QStringLiteral("Errors   Training  OOB Test");
  const TRFReport &e = In.Errors;
  const auto pair = [&](const char *Label, double Training, double OOB) {
    // An exponent form takes one of the two blanks, so the second column stays in place.
    l << QLatin1String(Label) + Value(Training).leftJustified(9) + u' ' +
             Value(OOB).leftJustified(8);
  };
  // Classification error and cross entropy are listed for classifiers alone; the three probability
  // or value errors below appear for regression too.
  if (In.IsClassifier) {
    pair("RelCls   ", e.RelClsError, e.OOBRelClsError);
    pair("AvgCE    ", e.AvgCE, e.OOBAvgCE);
  }
  pair("RMS      ", e.RMSError, e.OOBRMSError);
  pair("Avg      ", e.AvgError, e.OOBAvgError);
  pair("AvgRel   ", e.AvgRelError, e.OOBAvgRelError);
  if (In.IsClassifier) {
    l << QString() << QStringLiteral("TP rate  ") + Value(In.TPRate).leftJustified(8)
      << QStringLiteral("FP rate  ") + Value(In.FPRate).leftJustified(8)
      << QStringLiteral("AUC      ") + Value(In.AUC).leftJustified(8);
  }
  l << QString() << Banner(Tr(QStringLiteral("MSG_RF_Varimp"))) << QString()
    << QStringLiteral("##    Variable         Type       Var.Imp");
  for (size_t i = 0; i < In.Importance.size(); ++i) {
    const QString &entry = In.Importance[i].first;
    // Splits at the first hyphen, so hyphens in the column name survive. "ratio - logP" gives
    // "ratio " as the type and " logP" as the variable, blanks included in the padded widths. An
    // entry without a hyphen becomes the variable, with an empty type.
    const qsizetype dash = entry.indexOf(QLatin1Char('-'));
    const QString after = dash < 0 ? entry : entry.mid(dash + 1);
    const QString before = dash < 0 ? QString() : entry.left(dash);
    l << QString::number(i + 1).rightJustified(3, QLatin1Char('0')) + QStringLiteral("  ") +
             after.leftJustified(16) + QStringLiteral("  ") + before.leftJustified(10) +
             QLatin1Char(' ') + In.Importance[i].second + QStringLiteral("  ");
  }
  // A null pointer means there is no scan to report. The step values are stored as doubles and are
  // turned back into whole numbers of trees for printing.
  if (In.TreeScan && In.TreeScan->Steps() > 1)
    ScanTable(l, Tr(QStringLiteral("MSG_RF_TreeScan")),
              QStringLiteral("  NTrees    RelCl     AvgCE     RMSProb   AvgProb   AvgRelPr  "
                             "OOBRelCl  OOBAvgCE  OOBRMSPr  OOBAvgPr  OOBAvgRelPr"),
              *In.TreeScan, [](double t) { return QString::number(int(t)); });
  if (In.RScan && In.RScan->Steps() > 1)
    ScanTable(l, Tr(QStringLiteral("MSG_RF_RScan")),
              QStringLiteral("  R         RelCl     AvgCE     RMSProb   AvgProb   AvgRelPr  "
                             "OOBRelCl  OOBAvgCE  OOBRMSPr  OOBAvgPr  OOBAvgRelPr"),
              *In.RScan, [](double r) { return strff(r, 1, 3); });
  if (In.CrossValidation && !In.CrossValidation->Runs.empty())
    CrossValidationSection(l, Tr(QStringLiteral("MSG_RF_CrossVal")), *In.CrossValidation);
  // join puts line ends between the lines, so the last one needs its own.
  return l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

TRFCvdTable CrossValidationTable(const TRFCrossValidation &Cvd) {
  static const char *const heads[] = {"Run",       "\u00b5 RMS(CV)", "s RMS(CV)", "\u00b5 TP-Rate",
                                      "s TP-Rate", "\u00b5 FP-Rate", "s FP-Rate", "\u00b5 MCC",
                                      "s MCC"};
  // Measure m owns heads 2m - 1 and 2m, after "Run" at 0. Regression shows the RMS error alone and
  // uses the first three heads; a classifier uses all nine.
  const int measures = Cvd.Classifier ? 4 : 1;
  const auto text = [](double v) { return strffShowing(v, 8, 4).trimmed(); };
  TRFCvdTable table;
  for (int c = 0; c < 1 + 2 * measures; ++c) table.Heads << QString::fromUtf8(heads[c]);
  QStringList overall{QStringLiteral("Overall")};
  for (int m = 1; m <= measures; ++m) {
    double mean = 0, sd = 0;
    // With no completed runs this yields zeros, so the "Overall" row exists even then.
    CvdSummary(Cvd.Runs, m, mean, sd);
    overall << text(mean) << SpreadShowing(sd, Cvd.Runs.size(), 2);
  }
  table.Rows.push_back(overall);
  for (size_t k = 0; k < Cvd.Runs.size(); ++k) {
    QStringList row{QString::number(k + 1)};
    // A single run has no deviation; the dash fills that column so the row stays as long as the
    // heads.
    for (int m = 0; m < measures; ++m) row << text(Cvd.Runs[k][size_t(m)]) << QStringLiteral("-");
    table.Rows.push_back(row);
  }
  return table;
}
