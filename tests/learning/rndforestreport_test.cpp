// The random forest window's list rules and its report text.
#include "learning/rndforestreport.h"

#include <gtest/gtest.h>

namespace {

// Checks the small list rules of the random forest window and the layout of its report down to
// single blanks. Input builds one fixed report input, to which cases attach scans or a cross
// validation by pointer, and RandomForestReport turns it into text. Tr cuts the keys down to short
// words, so the expected lines need no translation, and TailFrom cuts the text at a section's
// banner. The figures are chosen so that each expected mean or deviation can be worked out by
// hand.
TEST(RndForestLists, LineWidthsCrossHairAndShiftClicks) {
  struct Case {
    int Descriptors, Width;
  };
  // The cases sit on both sides of each step: width 3 up to 9 descriptors, 2 from 10 to 49, and 1
  // from 50 on.
  for (const Case &c :
       {Case{1, 3}, Case{9, 3}, Case{10, 2}, Case{12, 2}, Case{49, 2}, Case{50, 1}, Case{200, 1}})
    EXPECT_EQ(ImportanceLineWidth(c.Descriptors), c.Width) << c.Descriptors;
  // The comparison is strict: a value equal to the height of 0.5 stays false.
  EXPECT_EQ(RowsAboveHeight({0.2, 0.5, 0.51, 1.0}, 0.5),
            (std::vector<bool>{false, false, true, true}));
  std::vector<bool> checked(6, false);
  // Rows count from one and the ends may come in either order, so 5 and 2 check indexes 1 to 4.
  CheckRowRange(checked, 5, 2);
  EXPECT_EQ(checked, (std::vector<bool>{false, true, true, true, true, false}));
  // The range runs past the six rows; the part inside the list, row 6, is still checked.
  CheckRowRange(checked, 6, 9);
  EXPECT_TRUE(checked[5]);
  EXPECT_EQ(ImportanceEntry({3, QStringLiteral("Interval"), QStringLiteral("Ash")}),
            QStringLiteral("Interval - Ash"));
  // Values below 0.1 switch to an exponent form, so small importances keep their significant
  // digits.
  EXPECT_EQ(ImportanceText(0.456), QStringLiteral("0.4560"));
  EXPECT_EQ(ImportanceText(0.0456), QStringLiteral(" 4.560E-02"));
}

TRFReportInput Input(bool Classifier) {
  TRFReportInput in;
  in.DataFileName = QStringLiteral("/data/wine.asc");
  in.Descriptors = {{1, QStringLiteral("Interval"), QStringLiteral("Alcohol")},
                    {10, QStringLiteral("Ratio"), QStringLiteral("Color")}};
  in.Target = {15, QStringLiteral("Interval"), QStringLiteral("Cultivar1")};
  in.IsClassifier = Classifier;
  // The first five are training errors and the last five their out-of-bag partners, so entry i is
  // printed beside entry i + 5: RelCls shows 0.01 and 0.03.
  in.Errors = {0.01, 0.2, 0.1, 0.05, 0.06, 0.03, 0.4, 0.2, 0.1, 0.12};
  in.TPRate = 0.95;
  in.FPRate = 0.02;
  in.AUC = 0.99;
  // The report takes each entry apart at the dash, giving variable "Alcohol" and type "Interval".
  // Its rows are numbered by position, so Color is 002 here although its column is 10.
  in.Importance = {{QStringLiteral("Interval - Alcohol"), QStringLiteral("  1.00")},
                   {QStringLiteral("Ratio - Color"), QStringLiteral("  0.25")}};
  return in;
}

// Dropping the first seven characters leaves words such as "PerfMetrics", on which the expected
// banners and the calls of TailFrom rely.
QString Tr(const QString &Key) {
  return Key.mid(7);
}

TEST(RndForestReport, ClassifierReportHasEveryLine) {
  const QStringList lines = RandomForestReport(Input(true), Tr).split(QStringLiteral("\r\n"));
  // An exponent form keeps the second column in place.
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
                                QStringLiteral("********** PerfMetrics **********"),
                                QString(),
                                QStringLiteral("Errors   Training  OOB Test"),
                                QStringLiteral("RelCls   1.000E-02 3.000E-02"),
                                QStringLiteral("AvgCE    0.2000    0.4000  "),
                                QStringLiteral("RMS      0.1000    0.2000  "),
                                QStringLiteral("Avg      5.000E-02 0.1000  "),
                                QStringLiteral("AvgRel   6.000E-02 0.1200  "),
                                QString(),
                                QStringLiteral("TP rate  0.9500  "),
                                QStringLiteral("FP rate  2.000E-02"),
                                QStringLiteral("AUC      0.9900  "),
                                QString(),
                                QStringLiteral("********** Varimp **********"),
                                QString(),
                                QStringLiteral("##    Variable         Type       Var.Imp"),
                                QStringLiteral("001   Alcohol          Interval     1.00  "),
                                QStringLiteral("002   Color            Ratio        0.25  "),
                                QString()};
  // The whole list is compared, so an extra or lost blank line fails too. The last empty entry
  // stands for the line end that closes the text.
  EXPECT_EQ(lines, expected);
}

TEST(RndForestReport, RegressionReportHasOnlyTheThreeRegressionErrors) {
  const QString report = RandomForestReport(Input(false), Tr);
  EXPECT_FALSE(report.contains(QStringLiteral("RelCls")));
  EXPECT_FALSE(report.contains(QStringLiteral("AvgCE")));
  EXPECT_FALSE(report.contains(QStringLiteral("AUC")));
  // The blanks after "Avg" rule out AvgCE and AvgRel, so this also shows that the plain average
  // follows RMS directly.
  EXPECT_TRUE(report.contains(QStringLiteral("\r\nRMS      0.1000    0.2000  \r\nAvg      ")));
}

// A scan whose measure m of step s, repetition k is Base[s] * m + k (means Base[s] * m + 1.5).
TRFScan Scan(const std::vector<double> &X, const std::vector<double> &Base) {
  TRFScan scan;
  scan.X = X;
  for (double b : Base) {
    std::vector<TRFReport> reps;
    // Two repetitions per step make the table's averaging visible: a base of 0.01 gives 1.01 and
    // 2.01 for the first measure, printed as 1.510.
    for (int k = 1; k <= 2; ++k)
      reps.push_back({b + k, 2 * b + k, 3 * b + k, 4 * b + k, 5 * b + k, 6 * b + k, 7 * b + k,
                      8 * b + k, 9 * b + k, 10 * b + k});
    scan.Reports.push_back(reps);
  }
  return scan;
}

// The banner is entry 0, a blank line entry 1, the heads entry 2 and the first table row entry 3.
// A missing section gives an empty list, which the callers' size checks catch.
QStringList TailFrom(const QString &Report, const QString &Banner) {
  const QStringList lines = Report.split(QStringLiteral("\r\n"));
  const qsizetype at =
      lines.indexOf(QStringLiteral("********** ") + Banner + QStringLiteral(" **********"));
  return at < 0 ? QStringList() : lines.mid(at);
}

TEST(RndForestReport, ScanTablesFollowTheImportance) {
  TRFReportInput in = Input(false);
  const TRFScan trees = Scan({1, 12}, {0.01, 0.125});
  // The second x carries the rounding error of repeated addition and must still print as 0.080.
  // The bases cover a negative value and one large enough to lose its decimals.
  const TRFScan rs = Scan({0.06, 0.08000000000000002}, {-0.05, 1234.5});
  in.TreeScan = &trees;
  in.RScan = &rs;
  const QString report = RandomForestReport(in, Tr);
  const QStringList tree = TailFrom(report, QStringLiteral("TreeScan"));
  ASSERT_GE(tree.size(), 6);
  EXPECT_EQ(tree[1], QString());
  EXPECT_EQ(tree[2], QStringLiteral("  NTrees    RelCl     AvgCE     RMSProb   AvgProb   AvgRelPr  "
                                    "OOBRelCl  OOBAvgCE  OOBRMSPr  OOBAvgPr  OOBAvgRelPr"));
  // The ten means run from 0.01 + 1.5 = 1.510 to 10 * 0.01 + 1.5 = 1.600, so two swapped columns
  // would show.
  EXPECT_EQ(tree[3], QStringLiteral("1           1.510     1.520     1.530     1.540     1.550     "
                                    "1.560     1.570     1.580     1.590     1.600     "));
  EXPECT_EQ(tree[4].left(32), QStringLiteral("12          1.625     1.750     "));
  EXPECT_EQ(tree[5], QString());
  EXPECT_EQ(tree[6], QString());
  const QStringList r = TailFrom(report, QStringLiteral("RScan"));
  ASSERT_GE(r.size(), 6);
  EXPECT_EQ(r[2].left(20), QStringLiteral("  R         RelCl   "));
  EXPECT_EQ(r[3].left(32), QStringLiteral("0.060       1.450     1.400     "));
  // Four significant digits are kept: 1234.5 + 1.5 gives 1236, and 2 * 1234.5 + 1.5 = 2470.5 is
  // rounded up to 2471.
  EXPECT_EQ(r[4].left(42), QStringLiteral("0.080       1236      2471      3705      "));
  EXPECT_EQ(r[5], QString());
  EXPECT_LT(report.indexOf(QStringLiteral("Varimp")), report.indexOf(QStringLiteral("TreeScan")));
  EXPECT_LT(report.indexOf(QStringLiteral("TreeScan")), report.indexOf(QStringLiteral("RScan")));
}

TEST(RndForestReport, AScanOfOneStepAndAnEmptyValidationAreLeftOut) {
  TRFReportInput in = Input(true);
  const TRFScan one = Scan({5}, {0.5});
  const TRFCrossValidation none;
  in.TreeScan = &one;
  in.RScan = &one;
  in.CrossValidation = &none;
  // A scan of one step and a validation without runs must leave the text exactly as if their
  // pointers had not been set, with no stray banner or blank line.
  EXPECT_EQ(RandomForestReport(in, Tr), RandomForestReport(Input(true), Tr));
}

TEST(RndForestReport, CrossValidationTableOfAClassifierAndARegression) {
  TRFCrossValidation cvd;
  cvd.Classifier = true;
  cvd.Runs = {{0.2, 0.9, 0.1, 0.8}, {0.3, 0.8, 0.05, 0.7}};
  const TRFCvdTable table = CrossValidationTable(cvd);
  // One head for the run, then mean and deviation for each of the four measures.
  EXPECT_EQ(table.Heads.size(), 9);
  EXPECT_EQ(table.Heads[1], QStringLiteral("\u00b5 RMS(CV)"));
  EXPECT_EQ(table.Heads[8], QStringLiteral("s MCC"));
  ASSERT_EQ(table.Rows.size(), 3u);
  // The deviation divides by n - 1: for 0.2 and 0.3 it is 0.1 / sqrt(2) = 0.07071, beside a mean
  // of 0.25.
  EXPECT_EQ(table.Rows[0], (QStringList{"Overall", "0.2500", "7.071E-02", "0.8500", "7.071E-02",
                                        "7.500E-02", "3.536E-02", "0.7500", "7.071E-02"}));
  // A single run has no deviation, so a dash takes its place.
  EXPECT_EQ(table.Rows[2],
            (QStringList{"2", "0.3000", "-", "0.8000", "-", "5.000E-02", "-", "0.7000", "-"}));

  // A regression shows only the first measure of a run. With one run left, even the overall row
  // has a dash for the deviation.
  cvd.Classifier = false;
  cvd.Runs.resize(1);
  const TRFCvdTable one = CrossValidationTable(cvd);
  EXPECT_EQ(one.Heads, (QStringList{"Run", "\u00b5 RMS(CV)", "s RMS(CV)"}));
  EXPECT_EQ(one.Rows[0], (QStringList{"Overall", "0.2000", "-"}));

  TRFReportInput in = Input(false);
  in.CrossValidation = &cvd;
  const QStringList lines = TailFrom(RandomForestReport(in, Tr), QStringLiteral("CrossVal"));
  // The exact count shows that no other section follows; the heads are at 2, the overall row at 3
  // and the only run at 4.
  ASSERT_EQ(lines.size(), 7);
  // Columns are ten characters wide, and the last one is not padded.
  EXPECT_EQ(lines[2], QStringLiteral("Run       \u00b5 RMS(CV) s RMS(CV)"));
  EXPECT_EQ(lines[3], QStringLiteral("Overall   0.2000    -"));
  EXPECT_EQ(lines[4], QStringLiteral("1         0.2000    -"));
}

}  // namespace
