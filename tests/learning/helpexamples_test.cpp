// The worked examples of the learning pages: every number an example gives is the text that the
// window's own calculation prints for the bundled sample data (the numbers recomputed with numpy
// agree).
#include "learning/mcldacalc.h"

#include "tests/common/helpexamples.h"
#include "tests/common/rowname.h"
#include "tests/regression/regressionfixture.h"

namespace helpexamples {

// The report of the discriminant functions of the three cultivars over the 13 measured columns.
QStringList MultiClassLDANumbers() {
  TDataTable data;
  EXPECT_TRUE(LoadWineWithCultivarOne(data));
  std::vector<int> columns;
  for (int c = 1; c <= 13; ++c) columns.push_back(c);
  const TMCLDAResult result = CalcMCLDA(data, columns);
  const QString report = MCLDAReport(data, columns, result, [](const QString &Key) { return Key; });
  const QStringList eigenvalues =
      Captured(report, "Eigenvalues \\*+\\s*\\n.*\\n\\s*(\\S+\\s+\\S+)\\s*$").split(u' ', Qt::SkipEmptyParts);
  return {eigenvalues.value(0), eigenvalues.value(1), Captured(report, "^\\s+DC-1\\s+(\\S+)"),
          Captured(report, "^\\s+DC-2\\s+(\\S+)")};
}

INSTANTIATE_TEST_SUITE_P(
    Pages, HelpExamples,
    testing::Values(TExampleRow{"MultiClassLDA", "multiclass_lda",
                                "two DCs with eigenvalues {} and {}, that is {} % and {} % of the "
                                "separation.",
                                MultiClassLDANumbers}),
    RowName<TExampleRow>);

}  // namespace helpexamples
