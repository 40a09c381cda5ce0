// The principal component regression against scikit-learn (gen_varsel.py): fitted values and r2
// for k = 1..5 on standardised data; the proposed k, the progress total, the report's rules.
#include "regression/pcrcalc.h"

#include "datatable/datatable.h"
#include "foundation/scanning.h"
#include "matrix/matrix.h"
#include "regression/pcacalc.h"
#include "regressionfixture.h"
#include "tests/common/testpaths.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Reads six columns: 1 to 5 become the predictors and 6 the target. Lines without exactly six
// fields are skipped.
bool LoadData(TDataTable &Table) {
  QFile f((VareloTestData() + QStringLiteral("/varsel_data.txt")));
  if (!f.open(QIODevice::ReadOnly)) return false;
  std::vector<std::vector<double>> cols(6);
  for (const QByteArray &line : f.readAll().split('\n')) {
    const QStringList parts = QString::fromLatin1(line).split(u' ', Qt::SkipEmptyParts);
    if (parts.size() != 6) continue;
    for (int c = 0; c < 6; ++c) cols[size_t(c)].push_back(ParseFloat(parts[c]));
  }
  FillTable(Table, cols);
  return true;
}

// The analysis is handed to PCRInputOf directly instead of being installed. In refers to Scores,
// so both are members and live through the test.
class PCRReference : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadData(Table));
    Analysis.Columns = {1, 2, 3, 4, 5};
    Analysis.Scaling = pcaStandardize;
    ASSERT_TRUE(CalcPCARun(PCAWorkMatrix(Table, Analysis.Columns), Analysis));
    In = PCRInputOf(Table, Analysis, 6, Scores);
  }
  TDataTable Table;
  TPCARun Analysis;
  TMatrix Scores;
  TPCRInput In;
};

TEST_F(PCRReference, FittedValuesMatchScikitLearn) {
  const auto ref = ReadReference("varsel_ref.txt");
  for (int k = 1; k <= 5; ++k) {
    const TPCRResult r = CalcPCR(In, k);
    ASSERT_TRUE(r.Valid);
    const std::vector<double> &fit = ref[QStringLiteral("pcr_fit_%1").arg(k)];
    ASSERT_EQ(fit.size(), r.Est.size());
    for (size_t i = 0; i < fit.size(); ++i) EXPECT_NEAR(r.Est[i], fit[i], 1e-9) << k;
    // RXY is a correlation, so its square is compared with the reference r2.
    EXPECT_NEAR(r.RXY * r.RXY, ref[QStringLiteral("pcr_r2_%1").arg(k)][0], 1e-9) << k;
    const double r2 = r.RXY * r.RXY;
    // F = r2 / (1 - r2) · (n - k - 1) / k with n = 30 rows; for k = 2 the last factors are 27 / 2.
    EXPECT_NEAR(r.FStatistic, r2 / (1 - r2) * (30 - k - 1) / k, 1e-6 * r.FStatistic);
    // There is one coefficient per predictor, however few components are used.
    EXPECT_EQ(r.Beta.size(), 5u);
  }
}

TEST_F(PCRReference, ReportLayout) {
  const TPCRResult r = CalcPCR(In, 2);
  TPCRReportNames names;
  names.DataFileName = QStringLiteral("data.asc");
  names.TargetColumn = 6;
  names.TargetName = QStringLiteral("y");
  names.Columns = {1, 2, 3, 4, 5};
  names.ColumnNames = {"a", "b", "c", "d", "e"};
  // Without loaded texts the message keys themselves appear in the report, which is why the
  // expected lines begin with MSG_PCR_.
  const QStringList lines = PCRReport(In, r, names, TReportTexts()).split(QStringLiteral("\r\n"));
  EXPECT_EQ(lines[0], QString(67, u'='));
  EXPECT_EQ(lines[1], QStringLiteral("MSG_PCR_Headerdata.asc"));
  EXPECT_EQ(lines[7], QStringLiteral("MSG_PCR_targetvar[6]  y"));
  // Header, 2 components, variables and one line per row.
  EXPECT_EQ(lines.size(), 4 + 5 + 8 + 3 + 1 + 2 + 1 + 4 + 5 + 1 + 3 + 30 + 1);
}

TEST(PCRRules, ProposedComponentsAndProgressTotal) {
  // Counts the leading eigenvalues above 1. Exactly 1.0 does not count, and counting stops at the
  // first that fails: in {3, 2, 0.5, 1.5} the 1.5 no longer matters.
  EXPECT_EQ(PCRProposedComponents({1.9, 0.8, 0.3}), 1);
  EXPECT_EQ(PCRProposedComponents({1.0, 0.8}), 0);
  EXPECT_EQ(PCRProposedComponents({3, 2, 0.5, 1.5}), 2);
  EXPECT_EQ(PCRProgressTotal(12), 1000);
  // The sum is 77149.573, rounded to 77150; for 12 rows the floor of 1000 applies.
  EXPECT_EQ(PCRProgressTotal(100), int(std::lround(503.28373 * 100 - 23527 + 45928.2 + 4420)));
}

TEST(PCRRules, ConstantTargetWidensItsRangeAndPerfectFitHasNoF) {
  TMatrix scores;
  scores.Resize(1, 4);
  for (int r = 1; r <= 4; ++r) scores.SetElem(1, r, r);
  TPCRInput in;
  in.Scores = &scores;
  in.Y = {5, 5, 5, 5};
  in.Eigenvalues = {1};
  in.Loadings = {{1}};
  TPCRResult r = CalcPCR(in, 1);
  ASSERT_TRUE(r.Valid);
  // A constant target of 5 has no extent, so the range is widened by 0.1 on either side.
  EXPECT_DOUBLE_EQ(r.TargMin, 4.9);
  EXPECT_DOUBLE_EQ(r.TargMax, 5.1);
  // Now the target is exactly twice the score, so r2 is 1 and the F formula would divide by zero.
  // A fixed large value stands in for F, and the report prints tildes in its place.
  in.Y = {2, 4, 6, 8};
  r = CalcPCR(in, 1);
  EXPECT_EQ(r.FStatistic, 99999999.0);
  const QString report = PCRReport(in, r, {}, TReportTexts());
  EXPECT_TRUE(report.contains(QStringLiteral("MSG_PCR_Fstat~~~~~~")));
}

}  // namespace
