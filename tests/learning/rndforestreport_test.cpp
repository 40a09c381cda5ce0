// The random forest window's list rules and its report text.
#include "learning/rndforestreport.h"

#include <gtest/gtest.h>

namespace {

TEST(RndForestLists, LineWidthsCrossHairAndShiftClicks) {
  struct Case {
    int Descriptors, Width;
  };
  for (const Case &c :
       {Case{1, 3}, Case{9, 3}, Case{10, 2}, Case{12, 2}, Case{49, 2}, Case{50, 1}, Case{200, 1}})
    EXPECT_EQ(ImportanceLineWidth(c.Descriptors), c.Width) << c.Descriptors;
  EXPECT_EQ(RowsAboveHeight({0.2, 0.5, 0.51, 1.0}, 0.5),
            (std::vector<bool>{false, false, true, true}));
  std::vector<bool> checked(6, false);
  CheckRowRange(checked, 5, 2);
  EXPECT_EQ(checked, (std::vector<bool>{false, true, true, true, true, false}));
  CheckRowRange(checked, 6, 9);
  EXPECT_TRUE(checked[5]);
  EXPECT_EQ(ImportanceEntry({3, QStringLiteral("Interval"), QStringLiteral("Ash")}),
            QStringLiteral("Interval - Ash"));
  EXPECT_EQ(ImportanceText(0.456), QStringLiteral("  0.46"));
}

TRFReportInput Input(bool Classifier) {
  TRFReportInput in;
  in.DataFileName = QStringLiteral("/data/wine.asc");
  in.Descriptors = {{1, QStringLiteral("Interval"), QStringLiteral("Alcohol")},
                    {10, QStringLiteral("Ratio"), QStringLiteral("Color")}};
  in.Target = {15, QStringLiteral("Interval"), QStringLiteral("Cultivar1")};
  in.IsClassifier = Classifier;
  in.Errors = {0.01, 0.2, 0.1, 0.05, 0.06, 0.03, 0.4, 0.2, 0.1, 0.12};
  in.TPRate = 0.95;
  in.FPRate = 0.02;
  in.AUC = 0.99;
  in.Importance = {{QStringLiteral("Interval - Alcohol"), QStringLiteral("  1.00")},
                   {QStringLiteral("Ratio - Color"), QStringLiteral("  0.25")}};
  return in;
}

QString Tr(const QString &Key) {
  return Key == u"MSG_RF_PerfMetrics" ? QStringLiteral("Performance Metrics")
                                      : QStringLiteral("Variable Importance");
}

TEST(RndForestReport, ClassifierReportHasEveryLine) {
  const QStringList lines = RandomForestReport(Input(true), Tr).split(QStringLiteral("\r\n"));
  const QStringList expected = {QString(80, QLatin1Char('=')),
                                QStringLiteral("Random Forest: /data/wine.asc"),
                                QString(80, QLatin1Char('=')),
                                QString(),
                                QStringLiteral("Descriptors:"),
                                QStringLiteral("  001  Alcohol"),
                                QStringLiteral("  010  Color"),
                                QString(),
                                QStringLiteral("Target Variable:"),
                                QStringLiteral("  015  Cultivar1"),
                                QString(),
                                QStringLiteral("********** Performance Metrics **********"),
                                QString(),
                                QStringLiteral("Errors   Training  OOB Test"),
                                QStringLiteral("RelCls   0.0100    0.0300  "),
                                QStringLiteral("AvgCE    0.2000    0.4000  "),
                                QStringLiteral("RMS      0.1000    0.2000  "),
                                QStringLiteral("Avg      0.0500    0.1000  "),
                                QStringLiteral("AvgRel   0.0600    0.1200  "),
                                QString(),
                                QStringLiteral("TP rate  0.9500  "),
                                QStringLiteral("FP rate  0.0200  "),
                                QStringLiteral("AUC      0.9900  "),
                                QString(),
                                QStringLiteral("********** Variable Importance **********"),
                                QString(),
                                QStringLiteral("##    Variable         Type       Var.Imp"),
                                QStringLiteral("001   Alcohol          Interval     1.00  "),
                                QStringLiteral("002   Color            Ratio        0.25  "),
                                QString()};
  EXPECT_EQ(lines, expected);
}

TEST(RndForestReport, RegressionReportHasOnlyTheThreeRegressionErrors) {
  const QString report = RandomForestReport(Input(false), Tr);
  EXPECT_FALSE(report.contains(QStringLiteral("RelCls")));
  EXPECT_FALSE(report.contains(QStringLiteral("AvgCE")));
  EXPECT_FALSE(report.contains(QStringLiteral("AUC")));
  EXPECT_TRUE(report.contains(QStringLiteral("\r\nRMS      0.1000    0.2000  \r\nAvg      ")));
}

}  // namespace
