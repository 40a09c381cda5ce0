// The random forest window's list rules and its report text.
#include "learning/rndforestreport.h"

#include "foundation/formatting.h"

#include <algorithm>

namespace {

QString Banner(const QString &Title) {
  const QString stars(10, QLatin1Char('*'));
  return stars + QLatin1Char(' ') + Title + QLatin1Char(' ') + stars;
}

QString VariableLine(const TRFVariable &V) {
  return QStringLiteral("  ") + QString::number(V.Column).rightJustified(3, QLatin1Char('0')) +
         QStringLiteral("  ") + V.Name;
}

QString Value(double v) {
  return strff(v, 1, 4).leftJustified(8);
}

}  // namespace

QString ImportanceEntry(const TRFVariable &V) {
  return V.Scale + QStringLiteral(" - ") + V.Name;
}

QString ImportanceText(double Importance) {
  return strff(Importance, 6, 2);
}

int ImportanceLineWidth(int Descriptors) {
  return Descriptors <= 9 ? 3 : (Descriptors <= 49 ? 2 : 1);
}

std::vector<bool> RowsAboveHeight(const TDoubleArray &Importance, double Height) {
  std::vector<bool> rows;
  for (double v : Importance) rows.push_back(v > Height);
  return rows;
}

void CheckRowRange(std::vector<bool> &Checked, int Last, int Current) {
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
    l << QLatin1String(Label) + Value(Training) + QStringLiteral("  ") + Value(OOB);
  };
  if (In.IsClassifier) {
    pair("RelCls   ", e.RelClsError, e.OOBRelClsError);
    pair("AvgCE    ", e.AvgCE, e.OOBAvgCE);
  }
  pair("RMS      ", e.RMSError, e.OOBRMSError);
  pair("Avg      ", e.AvgError, e.OOBAvgError);
  pair("AvgRel   ", e.AvgRelError, e.OOBAvgRelError);
  if (In.IsClassifier) {
    l << QString() << QStringLiteral("TP rate  ") + Value(In.TPRate)
      << QStringLiteral("FP rate  ") + Value(In.FPRate)
      << QStringLiteral("AUC      ") + Value(In.AUC);
  }
  l << QString() << Banner(Tr(QStringLiteral("MSG_RF_Varimp"))) << QString()
    << QStringLiteral("##    Variable         Type       Var.Imp");
  for (size_t i = 0; i < In.Importance.size(); ++i) {
    const QString &entry = In.Importance[i].first;
    const qsizetype dash = entry.indexOf(QLatin1Char('-'));
    const QString after = dash < 0 ? entry : entry.mid(dash + 1);
    const QString before = dash < 0 ? QString() : entry.left(dash);
    l << QString::number(i + 1).rightJustified(3, QLatin1Char('0')) + QStringLiteral("  ") +
             after.leftJustified(16) + QStringLiteral("  ") + before.leftJustified(10) +
             QLatin1Char(' ') + In.Importance[i].second + QStringLiteral("  ");
  }
  return l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}
