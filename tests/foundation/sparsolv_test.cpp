// The sparse solver: reference systems solved by scipy, error codes and the calling order.
#include "foundation/sparsolv.h"
#include "tests/common/testpaths.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <tuple>

namespace {

// n1 is the error code; what n2 and n3 hold, such as a row, a column or a limit, depends on that
// code.
struct TError {
  QString reason;
  int n1 = 0, n2 = 0, n3 = 0;
};

TError ErrorOf(const TSparseMatSolver &s) {
  TError e;
  s.GetErrorMsg(e.reason, e.n1, e.n2, e.n3);
  return e;
}

// As a macro it reports failures at the line of the calling test. The do-while makes it one
// statement, so it needs a semicolon like a function call.
#define EXPECT_ERROR(solver, code, text, detail2, detail3) \
  do {                                                     \
    const TError e_ = ErrorOf(solver);                     \
    EXPECT_EQ(e_.n1, code);                                \
    EXPECT_EQ(e_.reason, QString::fromLatin1(text));       \
    EXPECT_EQ(e_.n2, detail2);                             \
    EXPECT_EQ(e_.n3, detail3);                             \
  } while (false)

// (row, column, value) of the left-hand side; column 0 means the right-hand side.
using Entry = std::tuple<int, int, double>;

// The add call stands left of "&& ok", so it runs even after an earlier refusal: each entry is
// offered to the solver, and the result is true only if none was refused.
bool Build(TSparseMatSolver &s, int n, const std::vector<Entry> &entries) {
  bool ok = s.InitStruc(n);
  for (const auto &[r, c, v] : entries) ok = (c == 0 ? s.AddRHS(r, v) : s.AddLHS(r, c, v)) && ok;
  return ok;
}

// The system is 2x + y = 3 and x + 3y = 5, so x = 0.8 and y = 1.4. Its six entries are added in
// each of their 720 orders, as the solver must not depend on rows or columns arriving sorted.
TEST(SparseMatSolver, SmallSystemInAnyOrder) {
  const std::vector<Entry> entries{{1, 1, 2}, {1, 2, 1}, {1, 0, 3},
                                   {2, 1, 1}, {2, 2, 3}, {2, 0, 5}};
  std::vector<int> idx(entries.size());
  // next_permutation stops after the highest order, so it visits all of them only when it starts
  // from ascending indexes.
  std::iota(idx.begin(), idx.end(), 0);
  do {
    std::vector<Entry> shuffled;
    for (int i : idx) shuffled.push_back(entries[i]);
    TSparseMatSolver s;
    ASSERT_TRUE(Build(s, 2, shuffled));
    ASSERT_TRUE(s.Solve1());
    double x = 0, y = 0;
    ASSERT_TRUE(s.GetAnswer(1, x));
    ASSERT_TRUE(s.GetAnswer(2, y));
    EXPECT_NEAR(x, 0.8, 1e-15);
    EXPECT_NEAR(y, 1.4, 1e-15);
  } while (std::next_permutation(idx.begin(), idx.end()));
}

TEST(SparseMatSolver, RepeatedElementsAddAndZeroStoresNothing) {
  TSparseMatSolver s;
  // 1 + 1 = 2 and 1.5 + 1.5 = 3 give the small system from above again, with the same answer for
  // x.
  ASSERT_TRUE(Build(s, 2,
                    {{1, 1, 1},
                     {1, 1, 1},
                     {1, 2, 1},
                     {1, 0, 1.5},
                     {1, 0, 1.5},
                     {2, 1, 1},
                     {2, 2, 3},
                     {2, 0, 5}}));
  ASSERT_TRUE(s.Solve1());
  double x = 0;
  ASSERT_TRUE(s.GetAnswer(1, x));
  EXPECT_NEAR(x, 0.8, 1e-15);

  TSparseMatSolver z;
  // Adding a zero succeeds but creates no element, so column 2 counts as empty.
  ASSERT_TRUE(Build(z, 2, {{1, 1, 1}, {1, 2, 0}, {1, 0, 1}, {2, 1, 1}, {2, 0, 1}}));
  EXPECT_FALSE(z.Solve1());
  EXPECT_ERROR(z, 19, "Empty Col", 2, 0);
}

// The entries are each accepted when added, and code, n2 and n3 are what Solve1 must report. Codes
// 20 and 21 show the difference between structure and value: a row with just a right-hand side has
// no variables, while one that holds 1 and -1 at the same place has an element whose sum is zero.
struct FailCase {
  const char *name;
  int n;
  std::vector<Entry> entries;
  int code;
  const char *reason;
  int n2;
  int n3;
};

void PrintTo(const FailCase &c, std::ostream *os) {
  *os << c.name;
}

// The cases range from faults visible in the structure, such as an empty row, to ones that show up
// during elimination. With two equal rows, subtracting one from the other leaves no pivot for the
// second unknown, which gives the numerically singular code.
class SolveFailureTest : public ::testing::TestWithParam<FailCase> {};

TEST_P(SolveFailureTest, GivesCodeAndDetails) {
  const FailCase &c = GetParam();
  TSparseMatSolver s;
  ASSERT_TRUE(Build(s, c.n, c.entries));
  EXPECT_FALSE(s.Solve1());
  EXPECT_ERROR(s, c.code, c.reason, c.n2, c.n3);
  // Solving again without a change must fail with the same code, not pass as solved or turn into
  // another error.
  EXPECT_FALSE(s.Solve1());
  EXPECT_EQ(ErrorOf(s).n1, c.code);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    SparseMatSolver, SolveFailureTest,
    ::testing::Values(
        FailCase{"EmptyRow", 2, {{1, 1, 1}, {1, 2, 1}, {1, 0, 1}}, 16, "Empty Row", 2, 0},
        FailCase{"NoRHS", 2, {{1, 1, 1}, {1, 2, 1}, {2, 1, 1}, {2, 0, 1}}, 18, "No RHS", 2, 0},
        FailCase{"EmptyCol", 2, {{1, 1, 1}, {1, 0, 1}, {2, 1, 1}, {2, 0, 1}}, 19, "Empty Col", 2, 0},
        FailCase{"RowWithoutVariables", 2, {{1, 1, 1}, {1, 2, 1}, {1, 0, 1}, {2, 0, 1}},
                 20, "Row without Variables", 2, 0},
        FailCase{"AllZeroRow", 2, {{1, 1, 1}, {1, 1, -1}, {1, 0, 1}, {2, 1, 1}, {2, 2, 1}, {2, 0, 1}},
                 21, "All-Zero Row", 1, 0},
        FailCase{"AllZeroColumn", 2, {{1, 1, 1}, {1, 2, 1}, {1, 2, -1}, {1, 0, 1},
                                      {2, 1, 2}, {2, 2, 1}, {2, 2, -1}, {2, 0, 1}},
                 22, "All-Zero Column", 2, 0},
        FailCase{"TwoSingles", 3, {{1, 1, 1}, {1, 2, 1}, {1, 0, 1}, {2, 3, 1}, {2, 0, 1},
                                   {3, 3, 2}, {3, 0, 1}},
                 23, "Two Singles", 1, 2},
        FailCase{"EqualRows", 2, {{1, 1, 1}, {1, 2, 1}, {1, 0, 3}, {2, 1, 1}, {2, 2, 1}, {2, 0, 3}},
                 24, "Numerically Singular", 2, 0},
        // Column 2 keeps only a cancelled element once row 1 is eliminated: singular.
        FailCase{"ZeroSingleton", 3, {{1, 1, 1}, {1, 2, 1}, {1, 3, 1}, {1, 0, 1},
                                      {2, 2, 1}, {2, 2, -1}, {2, 3, 1}, {2, 0, 1},
                                      {3, 3, 1}, {3, 0, 1}},
                 24, "Numerically Singular", 2, 0},
        // Columns 1-3 live in rows 1 and 2 only; eliminating row 3 empties row 4.
        FailCase{"StructurallySingular", 4, {{1, 1, 1}, {1, 2, 2}, {1, 3, 3}, {1, 4, 1}, {1, 0, 1},
                                             {2, 1, 2}, {2, 2, 1}, {2, 3, 1}, {2, 0, 1},
                                             {3, 4, 1}, {3, 0, 1}, {4, 4, 2}, {4, 0, 1}},
                 26, "Structurally Singular", 4, 0}),
    [](const auto &info) { return std::string(info.param.name); });
// clang-format on

TEST(SparseMatSolver, AddingOutsideTheSystem) {
  TSparseMatSolver s;
  // Before InitStruc there is no size to check the indexes against, so both add functions refuse
  // with code 1.
  EXPECT_FALSE(s.AddLHS(1, 1, 1));
  EXPECT_ERROR(s, 1, "InitStruc must be called", 0, 0);
  EXPECT_FALSE(s.AddRHS(1, 1));
  EXPECT_EQ(ErrorOf(s).n1, 1);
  ASSERT_TRUE(s.InitStruc(3));
  EXPECT_FALSE(s.AddLHS(0, 2, 1));
  // The details depend on the check: for a row below 1 they are row and column, for a row above
  // the limit the row and the number of equations.
  EXPECT_ERROR(s, 7, "Row < 1", 0, 2);
  EXPECT_FALSE(s.AddLHS(4, 2, 1));
  EXPECT_ERROR(s, 8, "Row > Neq", 4, 3);
  EXPECT_FALSE(s.AddRHS(5, 1));
  EXPECT_ERROR(s, 8, "Row > Neq", 5, 3);
  EXPECT_FALSE(s.AddLHS(2, 0, 1));
  EXPECT_ERROR(s, 10, "Col < 1", 2, 0);
  EXPECT_FALSE(s.AddLHS(2, 4, 1));
  // Here the second detail is the column 4, not the limit 3.
  EXPECT_ERROR(s, 11, "Col > Neq", 2, 4);
}

// Takes one solver through its states: without structure, filled, solved, released and filled
// again. A call that doesn't fit the state returns false, sets its own code and leaves the state
// as it was.
TEST(SparseMatSolver, CallingOrder) {
  TSparseMatSolver s;
  double x = 0;
  EXPECT_FALSE(s.Solve1());
  EXPECT_ERROR(s, 1, "InitStruc must be called", 0, 0);
  EXPECT_FALSE(s.InitStruc(45001));
  EXPECT_ERROR(s, 3, "Too many equations ", 45001, 0);
  // A refused size leaves the solver uninitialized, so a valid InitStruc can follow directly.
  EXPECT_FALSE(s.Initialized());
  EXPECT_FALSE(s.InitStruc(0));
  EXPECT_ERROR(s, 4, "Too few equations ", 0, 0);

  // The right-hand side of row 2 is left out on purpose and added after the refused InitStruc.
  ASSERT_TRUE(Build(s, 2, {{1, 1, 2}, {1, 2, 1}, {1, 0, 3}, {2, 1, 1}, {2, 2, 3}}));
  // An existing structure must be released first; a second InitStruc doesn't replace it.
  EXPECT_FALSE(s.InitStruc(5));
  EXPECT_ERROR(s, 2, "Initialize without releasing ", 0, 0);
  ASSERT_TRUE(s.AddRHS(2, 5));  // the first system stays usable
  EXPECT_FALSE(s.GetAnswer(1, x));
  EXPECT_ERROR(s, 12, "System not solved", 0, 0);
  ASSERT_TRUE(s.Solve1());
  EXPECT_TRUE(s.Solved());
  EXPECT_FALSE(s.Solve1());
  EXPECT_ERROR(s, 15, "System already solved", 0, 0);
  // Once solved, the system takes no more elements; adding gives the same code as solving twice.
  EXPECT_FALSE(s.AddLHS(1, 1, 1));
  EXPECT_EQ(ErrorOf(s).n1, 15);
  // Unknowns are numbered from 1, so 0 and n + 1 are the nearest invalid numbers.
  EXPECT_FALSE(s.GetAnswer(0, x));
  EXPECT_ERROR(s, 13, "VarNo < 1", 0, 0);
  EXPECT_FALSE(s.GetAnswer(3, x));
  EXPECT_ERROR(s, 14, "VarNo >Neq", 3, 2);
  ASSERT_TRUE(s.GetAnswer(2, x));
  EXPECT_NEAR(x, 1.4, 1e-15);

  EXPECT_GT(s.SparMemUsed(), 0);
  // The maximum is a peak value and can't lie below what is in use now.
  EXPECT_GE(s.MaxMemUsed(), s.SparMemUsed());
  // After the release the solver is back at its start: the answers are gone and a system of
  // another size can be built.
  s.ReleaseStruc();
  EXPECT_FALSE(s.Initialized());
  EXPECT_EQ(s.SparMemUsed(), 0);
  EXPECT_FALSE(s.GetAnswer(1, x));
  EXPECT_EQ(ErrorOf(s).n1, 1);
  ASSERT_TRUE(Build(s, 1, {{1, 1, 4}, {1, 0, 2}}));
  ASSERT_TRUE(s.Solve1());
  ASSERT_TRUE(s.GetAnswer(1, x));
  // 4x = 2 has an exact binary result, so no tolerance is needed.
  EXPECT_EQ(x, 0.5);
}

// A missing right-hand side is found before the elimination changes anything, so the caller can
// add it and call Solve1 again on the same structure.
TEST(SparseMatSolver, StructureErrorAllowsCompletingTheSystem) {
  TSparseMatSolver s;
  ASSERT_TRUE(Build(s, 2, {{1, 1, 2}, {1, 2, 1}, {1, 0, 3}, {2, 1, 1}, {2, 2, 3}}));
  EXPECT_FALSE(s.Solve1());
  EXPECT_EQ(ErrorOf(s).n1, 18);
  ASSERT_TRUE(s.AddRHS(2, 5));
  ASSERT_TRUE(s.Solve1());
}

// entries holds matrix and right-hand side together in the form Build expects; x holds the
// expected solution, counted from 0.
struct Reference {
  QString name;
  int n = 0;
  std::vector<Entry> entries;
  std::vector<double> x;
};

std::vector<Reference> LoadReferences() {
  QFile f((VareloTestData() + QStringLiteral("/sparsolv.json")));
  // An unreadable file gives an empty list, which the size check in AgreesWithScipy turns into a
  // failure.
  if (!f.open(QIODevice::ReadOnly)) return {};
  std::vector<Reference> refs;
  for (const QJsonValue &v : QJsonDocument::fromJson(f.readAll()).array()) {
    const QJsonObject o = v.toObject();
    Reference r;
    r.name = o[QStringLiteral("name")].toString();
    r.n = o[QStringLiteral("n")].toInt();
    const QJsonArray rows = o[QStringLiteral("rows")].toArray();
    const QJsonArray cols = o[QStringLiteral("cols")].toArray();
    const QJsonArray vals = o[QStringLiteral("vals")].toArray();
    // Rows and columns are passed on unchanged, so the file has to number them from 1 as the
    // solver does.
    for (qsizetype i = 0; i < rows.size(); ++i)
      r.entries.emplace_back(rows[i].toInt(), cols[i].toInt(), vals[i].toDouble());
    const QJsonArray rhs = o[QStringLiteral("rhs")].toArray();
    // The right-hand side is a plain array counted from 0: element i becomes an entry of row i + 1
    // with column 0, the mark that sends it to AddRHS.
    for (qsizetype i = 0; i < rhs.size(); ++i)
      r.entries.emplace_back(int(i) + 1, 0, rhs[i].toDouble());
    for (const QJsonValue &x : o[QStringLiteral("x")].toArray()) r.x.push_back(x.toDouble());
    refs.push_back(std::move(r));
  }
  return refs;
}

TEST(SparseMatSolver, AgreesWithScipy) {
  const std::vector<Reference> refs = LoadReferences();
  // Stops here if a system is missing, as the loop below would pass with nothing to compare.
  ASSERT_EQ(refs.size(), 4u);
  // The fixed seed repeats the same shuffles on each run with the same standard library.
  std::mt19937 gen(5);
  // Taken by value, because the entries are shuffled in place.
  for (Reference r : refs) {
    SCOPED_TRACE(r.name.toStdString());
    std::shuffle(r.entries.begin(), r.entries.end(), gen);
    TSparseMatSolver s;
    ASSERT_TRUE(Build(s, r.n, r.entries));
    ASSERT_TRUE(s.Solve1()) << ErrorOf(s).reason.toStdString();
    // The tolerance follows the largest magnitude in the solution: with a largest value of 200,
    // each unknown may be off by 2e-9. Small unknowns are thus measured against the whole vector,
    // not against themselves. The maximum needs at least one element in x.
    const double scale = std::abs(*std::max_element(
        r.x.begin(), r.x.end(), [](double a, double b) { return std::abs(a) < std::abs(b); }));
    for (int i = 1; i <= r.n; ++i) {
      double x = 0;
      ASSERT_TRUE(s.GetAnswer(i, x));
      // The solver counts unknowns from 1 and the vector from 0.
      EXPECT_NEAR(x, r.x[i - 1], 1e-11 * scale) << "unknown " << i;
    }
    // Fill-ins are elements that elimination creates where the matrix had none; this system must
    // produce some. The check hangs on the name in the data file and is passed over silently if
    // that name changes.
    if (r.name == QLatin1String("ShuffledScaled200")) {
      EXPECT_GT(s.FillIns(), 0);
    }
  }
}

}  // namespace
