// The PCA report against golden texts: the blank layout with its 12-character names and the 13
// and 18 blanks before eigenvalues and headers, and the ";" layout with the program's decimal
// separator.
#include "regression/pcareport.h"

#include "matrix/matrix.h"
#include "statistics/pca.h"
#include "tests/common/testpaths.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

class PCAReport : public testing::Test {
 protected:
  void SetUp() override {
    Eigen.Valid = true;
    Eigen.Dim = 2;
    Eigen.Values = {2.5, 0.5};
    // row j = variable j, column k = component k
    Eigen.Vectors = {0.8, -0.6, 0.6, 0.8};
    Scores.Mat = {{1.25, -3.5, 0}, {0.125, 2, -1}};
    Scores.SetMatExtentsAfterExternalMatChange();
    In.Eigen = &Eigen;
    In.VarNames = {QStringLiteral("Mass"), QStringLiteral("AVeryLongColumnName")};
    In.RowNames = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    In.Scores = &Scores;
    In.Titles[0] = QStringLiteral("Eigenvalues");
    In.Titles[1] = QStringLiteral("Loadings");
    In.Titles[2] = QStringLiteral("Communalities");
    In.Titles[3] = QStringLiteral("Scores");
  }
  static QString Golden(const char *File) {
    QFile f((VareloTestData() + QStringLiteral("/")) + QLatin1String(File));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
  }
  TEigenResult Eigen;
  TMatrix Scores;
  TPCAReportInput In;
};

TEST_F(PCAReport, BlankSeparatedMatchesTheGoldenText) {
  const QString text = CreatePCAProtocString(In, u' ', u',');
  EXPECT_EQ(text, Golden("pca_report_blank.txt"));
  EXPECT_TRUE(text.contains(QStringLiteral("\r\n        Mass: ")));
  EXPECT_TRUE(text.contains(QStringLiteral("\r\nAVeryLongCol: ")));
}

TEST_F(PCAReport, SemicolonSeparatedTakesTheDecimalSeparator) {
  EXPECT_EQ(CreatePCAProtocString(In, u';', u','), Golden("pca_report_semicolon.txt"));
}

TEST(PCAScoreColumnNames, ShareOfEachComponent) {
  const std::vector<QString> names = PCAScoreColumnNames({3, 1});
  EXPECT_EQ(names, (std::vector<QString>{"PC-1 (75.00%)", "PC-2 (25.00%)"}));
}

}  // namespace
