// The discriminant window's calculation on a data table: input checks, the progress count, the
// error texts, the scores and analysis of variance, and the report against its golden text.
#include "learning/mcldacalc.h"

#include "datatable/datatable.h"
#include "tests/common/testpaths.h"
#include "tests/regression/regressionfixture.h"

#include <QDir>
#include <QFile>

#include <cmath>

namespace {

// The class is not in this list; CalcMCLDA takes it from the row attributes.
const std::vector<int> WineConstituents = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};

// Three columns, six rows of classes 1, 1, 2, 2, 3, 3.
void SmallTable(TDataTable &t) {
  FillTable(t, {{1, 2, 5, 6, 9, 9.5}, {3, 1, 2, 4, 0, 1}, {7, 7, 8, 6, 5, 6}});
  // Integer division pairs the rows: 1 and 2 give class 1, 3 and 4 class 2, 5 and 6 class 3.
  for (int r = 1; r <= 6; ++r) t.SetRowAttrib(r, (r + 1) / 2);
}

// Zero in Col or ClassRow means that the table stays as SmallTable made it. The class needs a row
// number as its switch because 0 is itself a class to be tested.
struct TCheckCase {
  const char *Name;
  std::vector<int> Columns;
  int Col, Row;
  uint8_t State;
  const char *Key;
  QStringList Params = {};  // of the refusal
  int ClassRow = 0, Class = 0;
};

class MCLDAInputCheck : public testing::TestWithParam<TCheckCase> {};

// An empty key means that the input is accepted. Params must match as well, since they name the
// place in the message.
TEST_P(MCLDAInputCheck, GivesTheKey) {
  TDataTable t;
  SmallTable(t);
  if (GetParam().Col) t.SetCellState(GetParam().Col, GetParam().Row, GetParam().State);
  if (GetParam().ClassRow) t.SetRowAttrib(GetParam().ClassRow, GetParam().Class);
  const TInputRefusal check = CheckMCLDAInput(t, GetParam().Columns);
  EXPECT_EQ(check.Key, QLatin1String(GetParam().Key));
  EXPECT_EQ(check.Params, GetParam().Params);
}

// Cell states count in the chosen columns only. Class numbers must lie between 1 and the number of
// rows: with six rows 0 and 7 are refused, with the limit, the row and the number as parameters. A
// 6 passes although classes 4 and 5 are absent; such gaps are found by the calculation itself,
// with code -3.
INSTANTIATE_TEST_SUITE_P(
    Cases, MCLDAInputCheck,
    testing::Values(TCheckCase{"NoColumn", {}, 0, 0, 0, "MSG_MCLDA_NODESCRIPTOR"},
                    TCheckCase{"Fine", {1, 2, 3}, 0, 0, 0, ""},
                    TCheckCase{
                        "EmptyCell", {1, 3}, 3, 4, csEmpty, "MSG_CHOSEN_CELL_EMPTY", {"r4", "v3"}},
                    TCheckCase{"EmptyCellOfAnotherColumn", {1, 3}, 2, 4, csEmpty, ""},
                    TCheckCase{"NaNInOneColumn", {1, 3}, 3, 2, csNaN, "MSG_MCLDA_NONEQUALROWS"},
                    TCheckCase{"MarkDoesNotCount", {1, 3}, 3, 2, csMarkA, ""},
                    TCheckCase{"ClassZero",
                               {1, 3},
                               0,
                               0,
                               0,
                               "MSG_MCLDA_CLASSNUMBERS",
                               {"6", "r3", "0"},
                               3,
                               0},
                    TCheckCase{"ClassAboveTheRows",
                               {1, 3},
                               0,
                               0,
                               0,
                               "MSG_MCLDA_CLASSNUMBERS",
                               {"6", "r2", "7"},
                               2,
                               7},
                    TCheckCase{"ClassOfTheLastRow", {1, 3}, 0, 0, 0, "", {}, 6, 6}),
    [](const auto &Info) { return std::string(Info.param.Name); });

TEST(MCLDACalc, ExpectedProgressCount) {
  EXPECT_EQ(MCLDAExpectedCount(200, 10), 1000);   // 330, raised
  EXPECT_EQ(MCLDAExpectedCount(10000, 5), 1000);  // the square of n drives it below 0
  // The terms add up to 783897, well above the lower limit of 1000 that decides the two cases
  // before.
  EXPECT_EQ(MCLDAExpectedCount(1000, 40), 480000 + 12677 - 296240 + 631760 - 44300);
}

// The calculation is called without the input check, so class numbers the check would refuse get
// through to it. In the last case every class has a single row, which leaves no scatter within the
// classes and nothing to invert.
TEST(MCLDACalc, ErrorCodesOfTheTable) {
  struct TCase {
    std::vector<int> Classes;
    int Code;
    const char *Text;
  };
  const TCase cases[] = {
      {{1, 1, 0, 2, 2, 2}, -2, "class vector contains invalid class numbers"},
      {{1, 1, 2, 2, 4, 4}, -3, "class vector does not contain contiguous class numbers (1..NCls)"},
      {{1, 2, 3, 4, 5, 6}, -4, "class matrix is not invertible"}};
  for (const TCase &c : cases) {
    TDataTable t;
    SmallTable(t);
    for (int r = 1; r <= 6; ++r) t.SetRowAttrib(r, c.Classes[size_t(r - 1)]);
    const TMCLDAResult r = CalcMCLDA(t, {1, 2});
    EXPECT_FALSE(r.Valid);
    EXPECT_EQ(r.Code, c.Code);
    EXPECT_EQ(MCLDAErrorText(r.Code), QLatin1String(c.Text));
  }
  // These two codes are not provoked by a table here; just their texts are checked.
  EXPECT_EQ(MCLDAErrorText(-1), QStringLiteral("lengths of InData and ClassVec do not match"));
  EXPECT_EQ(MCLDAErrorText(-5), QStringLiteral("cannot perform eigenanalysis"));
}

TEST(MCLDACalc, ScoresSharesAndFunctions) {
  TDataTable t;
  SmallTable(t);
  const TMCLDAResult r = CalcMCLDA(t, {1, 2, 3});
  ASSERT_TRUE(r.Valid);
  EXPECT_EQ(r.NClasses, 3);
  // Three classes allow at most 3 - 1 = 2 functions. The same rule gives 1 for two classes and 0
  // for one class further down.
  EXPECT_EQ(r.NrFunctions, 2);
  // The shares are percentages over the functions.
  EXPECT_NEAR(r.Shares[0] + r.Shares[1], 100.0, 1e-9);
  // Scores from the raw values, not the centred ones.
  EXPECT_NEAR(r.Scores[0][0],
              r.DiscrimDirs[0][0] * 1 + r.DiscrimDirs[1][0] * 3 + r.DiscrimDirs[2][0] * 7, 1e-12);
  ASSERT_EQ(r.F.size(), 2u);
  // The functions are ordered by how well they separate the classes, the best one first.
  EXPECT_GT(r.F[0], r.F[1]);
  TDataTable two;
  SmallTable(two);
  for (int r2 = 1; r2 <= 6; ++r2) two.SetRowAttrib(r2, r2 <= 3 ? 1 : 2);
  EXPECT_EQ(CalcMCLDA(two, {1, 2, 3}).NrFunctions, 1);
  for (int r2 = 1; r2 <= 6; ++r2) two.SetRowAttrib(r2, 1);
  // A single class is no error: the result comes back with no functions, and callers have to cope
  // with that.
  const TMCLDAResult one = CalcMCLDA(two, {1, 2});
  EXPECT_EQ(one.NClasses, 1);
  EXPECT_EQ(one.NrFunctions, 0);
}

// The functions' analysis of variance far from the origin: the scores carry the rounding of their
// offset there, the test of each function by class does not.
TEST(MCLDACalc, FunctionTestsHoldFarFromTheOrigin) {
  TDataTable plain, far;
  SmallTable(plain);
  SmallTable(far);
  // Adding 2 to the 30th power is exact for these small whole and half numbers, so the differences
  // between rows stay the same and any change in F or P comes from the calculation.
  for (int c = 1; c <= 3; ++c)
    for (int r = 1; r <= far.NrOfRows(); ++r) far.SetElem(c, r, far.Elem(c, r) + 0x1p30);
  const TMCLDAResult a = CalcMCLDA(plain, {1, 2, 3}), b = CalcMCLDA(far, {1, 2, 3});
  ASSERT_TRUE(a.Valid && b.Valid);
  ASSERT_EQ(b.F.size(), a.F.size());
  for (size_t d = 0; d < a.F.size(); ++d) {
    // F is compared relative to its size, P absolutely because it lies between 0 and 1.
    EXPECT_NEAR(b.F[d], a.F[d], 1e-9 * a.F[d]) << d;
    EXPECT_NEAR(b.P[d], a.P[d], 1e-9) << d;
  }
}

TEST(MCLDACalc, ReportMatchesTheGoldenText) {
  TDataTable t;
  ASSERT_TRUE(LoadWineWithCultivarOne(t));
  const TMCLDAResult r = CalcMCLDA(t, WineConstituents);
  ASSERT_TRUE(r.Valid);
  // The translator returns the key itself, so the golden text does not depend on a language.
  const QString text = MCLDAReport(t, WineConstituents, r, [](const QString &k) { return k; });
  const QString name = QStringLiteral("wine_mclda_report.txt");
  QDir().mkpath(VareloTestOutput());
  // The report is written out before the comparison, so that after a failure the new text is there
  // to set beside the golden one. Neither file is opened in text mode, so line ends are compared
  // byte for byte.
  QFile out((VareloTestOutput() + QStringLiteral("/")) + name);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(text.toLatin1());
  QFile golden((VareloTestData() + QStringLiteral("/")) + name);
  ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << name.toStdString();
  EXPECT_EQ(text.toLatin1(), golden.readAll()) << "see test-output/" << name.toStdString();
}

}  // namespace
