// The distribution, test and special functions called from scripts against scipy and
// statsmodels (data/gen_statfunctions.py wrote the fixture): one call per family.
#include "stattest_helpers.h"
#include "tests/common/testpaths.h"

#include <QFile>

namespace {

// One fixture line, split: the statements to run first, the call, the expressions to show
// afterwards, their expected values in the same order, and the tolerance used for each of them.
struct TReferenceCase {
  QString Setup, Call;
  QStringList Shown;
  TValues Expected;
  double Tolerance = 0;
};

std::vector<TReferenceCase> ReferenceCases() {
  QFile f((VareloTestData() + QStringLiteral("/statfunctions.txt")));
  // A missing fixture gives an empty list, which the size check in the test turns into a failure.
  if (!f.open(QIODevice::ReadOnly)) return {};
  std::vector<TReferenceCase> cases;
  for (const QByteArray &line : f.readAll().split('\n')) {
    const QStringList fields = QString::fromUtf8(line).split(u'\t');
    // Skips the empty piece after a final newline along with any line that lacks exactly five
    // tab-separated fields.
    if (fields.size() != 5) continue;
    TReferenceCase c{fields[0], fields[1], fields[2].split(u','), {}, ShownValue(fields[4])};
    for (const QString &v : fields[3].split(u' ')) c.Expected.push_back(ShownValue(v));
    cases.push_back(c);
  }
  return cases;
}

TEST_F(RunnerTest, StatisticsFunctionsAgreeWithScipy) {
  const std::vector<TReferenceCase> cases = ReferenceCases();
  ASSERT_GE(cases.size(), 60u);
  for (const TReferenceCase &c : cases) {
    SCOPED_TRACE(c.Call.toStdString());
    ASSERT_EQ(Run(CallScript(c.Setup, c.Call, c.Shown)), 0) << Output.Text().toStdString();
    const QStringList lines = Output.Lines();
    ASSERT_EQ(lines.size(), c.Shown.size());
    for (int i = 0; i < lines.size(); ++i) {
      const double got = ShownValue(lines[i]), want = c.Expected[size_t(i)];
      // The tolerance is relative, so 1E-9 allows 2E-7 around 200; an expected zero takes it as an
      // absolute bound. A NaN result fails, because comparisons with NaN are false.
      EXPECT_LE(std::abs(got - want), c.Tolerance * (want == 0 ? 1.0 : std::abs(want)))
          << c.Shown[i].toStdString() << ": " << got << " vs " << want;
    }
  }
}

}  // namespace
