// The variable selection searches against numpy (gen_varsel.py) on seeded collinear data: the
// scores of sub-models, the best combination per size, backward elimination's order; the tie,
// stop and unfittable cases, the same rows for any thread count, annealing's row counts, the
// choice of the best row, the hand-over text and the report table.
#include "regression/varselcalc.h"
#include "regression/varselcalcforward.h"

#include "datatable/datatable.h"
#include "foundation/calcprogress.h"
#include "foundation/random.h"
#include "foundation/scanning.h"
#include "regression/varselreport.h"
#include "regressionfixture.h"
#include "tests/common/scaledsamples.h"
#include "tests/common/testpaths.h"

#include <QFile>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <tuple>

namespace {

// Columns 1..5 descriptors, 6 the target.
TVarSelProblem LoadProblem(int Threads = 1) {
  // EXPECT is used here because ASSERT returns without a value and does not compile in a function
  // that returns one. If the file cannot be opened, the loading goes on with empty columns.
  QFile f((VareloTestData() + QStringLiteral("/varsel_data.txt")));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  std::vector<std::vector<double>> cols(6);
  for (const QByteArray &line : f.readAll().split('\n')) {
    const QStringList parts = QString::fromLatin1(line).split(u' ', Qt::SkipEmptyParts);
    // The piece after the last line break splits into zero parts and is skipped here, as is a line
    // with a different number of fields.
    if (parts.size() != 6) continue;
    for (int c = 0; c < 6; ++c) cols[size_t(c)].push_back(ParseFloat(parts[c]));
  }
  TDataTable table;
  FillTable(table, cols);
  std::vector<bool> excluded(6, false);
  // The target has to be kept out of the candidates, or a search would explain it by itself.
  excluded[5] = true;
  TVarSelProblem p = VarSelProblemOf(table, 6, {}, excluded, false);
  p.Threads = Threads;
  return p;
}

// Runs a search to its end without a listener. CalcAbort is shared by the whole program, so it is
// cleared first; a value left over from another test would stop this search early.
std::vector<TVarSelRow> Search(const TVarSelProblem &P, TVarSelSearch Mode, int Criterion = 1,
                               double Alpha = 0.02) {
  CalcAbort = false;
  bool aborted = false;
  std::vector<TVarSelRow> rows = RunVarSelSearch(P, Mode, Criterion, Alpha, {}, aborted);
  EXPECT_FALSE(aborted);
  return rows;
}

// The tolerance is relative above 1 and absolute below: an expected 250 allows 2.5e-7, an expected
// 0.01 allows 1e-9.
void ExpectNear(double Expected, double Actual, const char *What) {
  EXPECT_NEAR(Actual, Expected, 1e-9 * std::max(1.0, std::fabs(Expected))) << What;
}

TEST(VarSelFit, ScoresMatchNumpy) {
  const auto ref = ReadReference("varsel_ref.txt");
  const TVarSelProblem p = LoadProblem();
  const std::vector<std::vector<int>> models = {{1}, {1, 3}, {3, 1, 5}, {1, 2, 3, 4, 5}};
  for (const std::vector<int> &m : models) {
    // The key keeps the order of the columns, so {3, 1, 5} looks up "fit_3_1_5" and the unsorted
    // model is compared with a reference of its own.
    QString name = QStringLiteral("fit");
    for (int c : m) name += u'_' + QString::number(c);
    const std::vector<double> &r = ref[name];
    // This has to stay an ASSERT: a name without six reference values would make the reads of r[0]
    // to r[5] below run past the end.
    ASSERT_EQ(r.size(), 6u) << name.toStdString();
    const TSubModelFit f = FitSubModel(p, m);
    ASSERT_TRUE(f.Fitted);
    ExpectNear(r[0], f.RMS, "RMS");
    ExpectNear(r[1], f.MinT, "min|t|");
    ExpectNear(r[2], f.AIC, "AIC");
    ExpectNear(r[3], f.BIC, "BIC");
    ExpectNear(r[4], f.F, "F");
    ExpectNear(r[5], f.R2, "r2");
  }
}

TEST(VarSelSearch, AllCombinationsFindTheBestRMSPerSize) {
  const auto ref = ReadReference("varsel_ref.txt");
  const std::vector<TVarSelRow> rows = Search(LoadProblem(4), vssCombinations);
  ASSERT_EQ(rows.size(), 5u);
  for (size_t s = 1; s <= 5; ++s) {
    // Row s - 1 is expected to hold the best model of s columns. The reference stores the column
    // numbers as doubles, so they are converted before the comparison.
    const std::vector<double> &best = ref[QStringLiteral("comb_%1").arg(s)];
    std::vector<int> expected(best.begin(), best.end());
    EXPECT_EQ(rows[s - 1].Columns, expected) << s;
  }
}

// Replays the elimination with independent fits: from the full model on, each next row must be the
// previous one without its column of smallest |t|. With five candidates this gives models of 5, 4,
// 3, 2 and 1 columns.
TEST(VarSelSearch, BackwardEliminationDropsTheSmallestT) {
  const TVarSelProblem p = LoadProblem();
  const std::vector<TVarSelRow> rows = Search(p, vssBackward);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].Columns, (std::vector<int>{1, 2, 3, 4, 5}));
  for (size_t i = 0; i + 1 < rows.size(); ++i) {
    const TSubModelFit f = FitSubModel(p, rows[i].Columns);
    // AbsT runs parallel to Columns, so the position of the smallest value is also the position of
    // the column to erase. Of equal values min_element gives the first.
    const size_t weakest = size_t(std::min_element(f.AbsT.begin(), f.AbsT.end()) - f.AbsT.begin());
    std::vector<int> next = rows[i].Columns;
    next.erase(next.begin() + long(weakest));
    EXPECT_EQ(rows[i + 1].Columns, next) << i;
  }
  EXPECT_EQ(rows.back().Columns.size(), 1u);
}

TEST(VarSelSearch, IncludedColumnsStayAndStartTheList) {
  TVarSelProblem p = LoadProblem();
  p.Included = {2};
  for (TVarSelSearch mode : {vssForward, vssStepwise, vssCombinations}) {
    const std::vector<TVarSelRow> rows = Search(p, mode);
    ASSERT_FALSE(rows.empty());
    // The forced column on its own forms the first row, before a candidate is added.
    EXPECT_EQ(rows[0].Columns, std::vector<int>{2}) << mode;
    for (const TVarSelRow &r : rows) EXPECT_EQ(r.Columns.front(), 2) << mode;
  }
  // Backward elimination starts from the full model, so the forced column need not stand first; it
  // just has to survive each step.
  const std::vector<TVarSelRow> back = Search(p, vssBackward);
  for (const TVarSelRow &r : back)
    EXPECT_NE(std::find(r.Columns.begin(), r.Columns.end(), 2), r.Columns.end());
}

TEST(VarSelSearch, SameRowsForAnyThreadCount) {
  for (TVarSelSearch mode : {vssForward, vssStepwise, vssCombinations}) {
    const std::vector<TVarSelRow> one = Search(LoadProblem(1), mode);
    const std::vector<TVarSelRow> many = Search(LoadProblem(8), mode);
    ASSERT_EQ(one.size(), many.size()) << mode;
    // Comparing the formatted cells requires identical texts, so a tie resolved differently by the
    // order in which threads finish would show up here.
    for (size_t i = 0; i < one.size(); ++i) EXPECT_EQ(one[i].Cells, many[i].Cells) << mode;
  }
}

TEST(VarSelSearch, ForwardTieTakesTheHigherColumn) {
  TVarSelProblem p = LoadProblem();
  p.X[4] = p.X[0];  // column 5 equals column 1
  // Criterion 0 ranks by RMS, which is the same for the two identical columns. The search has to
  // let the later one win, as the "<=" in PlainForward does.
  const std::vector<TVarSelRow> rows = Search(p, vssForward, 0);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0].Columns, std::vector<int>{5});
}

// Forward selection by full fits of every candidate, the last of equal values winning.
std::vector<std::vector<int>> PlainForward(const TVarSelProblem &P, int Criterion) {
  std::vector<std::vector<int>> models;
  std::vector<int> model = P.Included;
  std::vector<bool> taken = P.Excluded;
  for (int c : P.Included) taken[size_t(c - 1)] = true;
  // The countdown has three states: -1 until a weak model turns up, then 5 down to 1 while further
  // columns are still added, and 0 to stop.
  int countdown = -1;
  // The loop ends when no candidate is left, when the countdown has run out, or when the list has
  // n - 1 rows. The row of the forced columns counts as one: with n = 30 and forced columns, at
  // most 28 models are added here.
  while (std::count(taken.begin(), taken.end(), true) < P.NV && countdown != 0 &&
         int(models.size() + !P.Included.empty()) < P.n - 1) {
    if (countdown > 0) --countdown;
    int best = -1;
    double bestValue = 0;
    TSubModelFit bestFit;
    for (int c = 1; c <= P.NV; ++c) {
      if (taken[size_t(c - 1)]) continue;
      std::vector<int> m = model;
      m.push_back(c);
      const TSubModelFit f = FitSubModel(P, m);
      // A candidate that cannot be fitted, for example one collinear with the model, is passed
      // over but not marked as taken, so it is tried again in the next round.
      if (!f.Fitted) continue;
      // The values where larger is better are negated, so that the smallest wins for each
      // criterion. The order is that of the criterion numbers 0 to 5.
      const double v = std::array{f.RMS, -f.MinT, f.AIC, f.BIC, -f.F, -f.R2}[size_t(Criterion)];
      // The "<=" lets the higher column number win a tie; "<" would keep the lower one and no
      // longer match the search.
      if (best < 0 || v <= bestValue) {
        best = c;
        bestValue = v;
        bestFit = f;
      }
    }
    // Without this stop, a round in which no candidate can be fitted would index taken with -2.
    if (best < 0) break;
    taken[size_t(best - 1)] = true;
    model.push_back(best);
    models.push_back(model);
    // The first model with a min|t| below 1.3 starts the countdown, and later weak ones do not
    // restart it. Set to 5, it lets five more rounds run: they enter with 5, 4, 3, 2 and 1, and
    // the sixth is refused at 0.
    if (bestFit.MinT < 1.3 && countdown < 0) countdown = 5;
  }
  return models;
}

// The updated scores choose as full fits do: every criterion, with and without the constant and
// forced columns (collinear ones too), on data with a duplicate, a nearly collinear and a constant
// column.
TEST(VarSelSearch, ForwardChoosesAsFullFitsDo) {
  TVarSelProblem base = LoadProblem();
  // The fixed seed gives the same noise in each run, so a failure can be repeated.
  SetRandSeed(11);
  TDoubleArray noise(size_t(base.n)), constant(size_t(base.n), 2.5), nearCopy = base.X[2];
  for (double &v : noise) v = Random() - 0.5;
  for (double &v : nearCopy) v += 1e-9 * (Random() - 0.5);
  // The braces copy the four columns into a list of their own before the loop starts. That makes
  // it possible to append to base.X while going through a copy of its first column.
  for (const TDoubleArray &x : {base.X[0], nearCopy, constant, noise}) base.X.push_back(x);
  // Columns unrelated to the target leave the search something to add after the useful ones, so
  // that the stopping rule can come into play.
  for (int i = 0; i < 12; ++i) {
    for (double &v : noise) v = Random() - 0.5;
    base.X.push_back(noise);
  }
  base.NV = int(base.X.size());
  // The resize keeps the flags already there and makes just the newly added positions candidates.
  // NV, X and Excluded have to agree in size.
  base.Excluded.resize(size_t(base.NV), false);
  // Two constants settings, three forced sets, six criteria and two thread counts make 72
  // searches, each compared with PlainForward.
  for (bool origin : {false, true})
    for (const std::vector<int> &included :
         {std::vector<int>{}, std::vector<int>{4}, std::vector<int>{1, 7}})
      for (int criterion = 0; criterion <= 5; ++criterion)
        for (int threads : {1, 4}) {
          TVarSelProblem p = base;
          p.ThroughOrigin = origin;
          p.Included = included;
          p.Threads = threads;
          const std::vector<TVarSelRow> rows = Search(p, vssForward, criterion);
          const std::vector<std::vector<int>> expected = PlainForward(p, criterion);
          // The search lists the forced columns alone as its first row, which PlainForward leaves
          // out, so its rows are shifted by one in that case.
          const size_t skip = included.empty() ? 0 : 1;
          ASSERT_EQ(rows.size(), expected.size() + skip) << origin << criterion << threads;
          for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(rows[i + skip].Columns, expected[i]) << origin << criterion << i;
            // The cells must be those of a full fit of the chosen columns, so the digits shown do
            // not depend on the updating.
            EXPECT_EQ(rows[i + skip].Cells,
                      MakeVarSelRow(expected[i], FitSubModel(p, expected[i]), true, false).Cells);
          }
        }
}

// The updated scores of every candidate and its full fit where raw power sums or residuals lose
// their digits: a target far from the origin and data whose squares underflow or overflow. R²
// and t are those of the unscaled data, RMS, AIC and BIC the scaled ones.
TEST(VarSelSearch, ScoresHoldFarFromTheOriginAndAtAnyScale) {
  // The factors are powers of two, so scaling changes the exponent and not the digits. The square
  // of 2^-520 is 2^-1040, below the smallest normal double 2^-1022, where digits get lost; the
  // square of 2^500 is 2^1000, close to the upper limit of 2^1024.
  const struct {
    double Offset, FactorX, FactorY;
  } cases[] = {{1e8, 1, 1},
               {0, std::ldexp(1.0, -520), std::ldexp(1.0, 500)},
               {0, std::ldexp(1.0, 500), std::ldexp(1.0, -520)}};
  for (const bool origin : {true, false})
    for (const auto &c : cases) {
      SCOPED_TRACE(testing::Message() << origin << " " << c.Offset << " " << c.FactorY);
      TVarSelProblem plain = LoadProblem();
      plain.ThroughOrigin = origin;
      // The offset leaves a fit with a constant as it is: its reference has the target as the
      // offset rounds it, the offset taken off again (exact).
      TVarSelProblem ref = plain, p = plain;
      // Through the origin the offset changes the model itself, so the reference keeps it. With a
      // constant just its rounding matters: doubles near 1e8 lie about 1.5e-8 apart.
      for (double &y : ref.Y) y = origin ? y + c.Offset : (y + c.Offset) - c.Offset;
      for (TDoubleArray &x : p.X)
        for (double &v : x) v *= c.FactorX;
      for (double &y : p.Y) y = (y + c.Offset) * c.FactorY;
      std::vector<int> columns;
      for (int j = 1; j <= p.NV; ++j) columns.push_back(j);
      TForwardUpdates updates(p, columns);
      // Column 2 has to be taken before the scores are asked for, since they are compared with
      // fits of {2, j}. That is also why the loop below leaves out 2.
      ASSERT_TRUE(updates.Take(2));
      // AIC holds n times the logarithm of the residual sum of squares, so a target scaled by a
      // factor adds n·ln(factor²). For 2^500 that is 1000·ln 2, about 693.1 per row. The product
      // stays finite for both factors.
      const double shift = p.n * std::log(c.FactorY * c.FactorY);
      for (int j : {1, 3, 4, 5}) {
        const TSubModelFit want = FitSubModel(ref, {2, j});
        TSubModelFit score;
        ASSERT_TRUE(updates.Score(j, true, score));
        // Both ways to the same model are checked, the updated score first and then the full fit
        // of the scaled data.
        for (const TSubModelFit &got : {score, FitSubModel(p, {2, j})}) {
          EXPECT_NEAR(got.R2, want.R2, 1e-12) << j;
          EXPECT_TRUE(ScaledNear(got.RMS, want.RMS, c.FactorY, 1e-12)) << j;
          // The tolerance grows with the shift, whose own rounding would exceed a fixed bound;
          // without scaling the shift is 0 and 1e-9 remains.
          EXPECT_NEAR(got.AIC, want.AIC + shift, 1e-12 * std::fabs(shift) + 1e-9) << j;
          EXPECT_NEAR(got.MinT, want.MinT, 1e-10 * want.MinT) << j;
        }
      }
    }
}

TEST(VarSelSearch, SubModelsWithoutDegreesOfFreedomEndTheSearch) {
  TVarSelProblem p = LoadProblem();
  // The row count, the descriptors and the target have to be shortened together. With a constant,
  // three columns need four coefficients, as many as there are rows, which leaves no degrees of
  // freedom.
  p.n = 4;
  for (TDoubleArray &x : p.X) x.resize(4);
  p.Y.resize(4);
  EXPECT_FALSE(FitSubModel(p, {1, 2, 3}).Fitted);
  // An unfittable model reports a huge RMS, so it cannot win a comparison in which the smallest
  // value counts.
  EXPECT_EQ(FitSubModel(p, {1, 2, 3}).RMS, VarSelHuge);
  for (TVarSelSearch mode : {vssForward, vssStepwise, vssCombinations}) {
    const std::vector<TVarSelRow> rows = Search(p, mode);
    for (const TVarSelRow &r : rows) EXPECT_TRUE(r.Fit.Fitted) << mode;
    EXPECT_LE(int(rows.size()), p.n - 1) << mode;
  }
}

TEST(VarSelSearch, AnnealingRowCountsFollowTheCoolingRate) {
  TVarSelProblem p = LoadProblem();
  // 20 more noise columns give the annealing room for unvisited sets.
  SetRandSeed(7);
  for (int c = 0; c < 20; ++c) {
    TDoubleArray x(size_t(p.n));
    for (double &v : x) v = Random();
    p.X.push_back(x);
  }
  p.NV = int(p.X.size());
  p.Excluded.resize(size_t(p.NV), false);
  // The expected counts are 3 / alpha: 3 / 0.02 = 150, 3 / 0.01 = 300 and 3 / 0.1 = 30.
  const std::pair<double, size_t> cases[] = {{0.02, 150}, {0.01, 300}, {0.1, 30}};
  for (auto [alpha, count] : cases) {
    // Seeding again before each search makes its random moves independent of the cases that ran
    // earlier.
    SetRandSeed(73);
    const std::vector<TVarSelRow> rows = Search(p, vssAnnealing, 0, alpha);
    EXPECT_EQ(rows.size(), count) << alpha;
    // The rows come back ordered by falling F, whatever order the annealing visited them in.
    for (size_t i = 1; i < rows.size(); ++i) EXPECT_GE(rows[i - 1].Fit.F, rows[i].Fit.F);
    EXPECT_FALSE(rows[0].Cells[0].contains(u' '));
  }
}

// The listener raises the flag while the first row is being reported. The search must then say it
// was aborted and still hand back the row it had finished. Search() is not used because it expects
// a run without an abort.
TEST(VarSelSearch, AbortStopsAtTheNextFit) {
  const TVarSelProblem p = LoadProblem();
  CalcAbort = false;
  bool aborted = false;
  TVarSelListener l;
  l.OnRow = [](const TVarSelRow &) { CalcAbort = true; };
  const std::vector<TVarSelRow> rows = RunVarSelSearch(p, vssForward, 1, 0.02, l, aborted);
  EXPECT_TRUE(aborted);
  EXPECT_EQ(rows.size(), 1u);
  // Leaves the shared flag clear for whatever runs next.
  CalcAbort = false;
}

// Rows of k variables with the given min|t| for n = 30 (critical t about 2.05).
std::vector<TVarSelRow> RowsWithT(const std::vector<double> &MinT) {
  std::vector<TVarSelRow> rows;
  for (size_t i = 0; i < MinT.size(); ++i) {
    TVarSelRow r;
    // The number of columns is what matters here, as it sets the degrees of freedom; the column
    // numbers themselves are placeholders.
    r.Columns.assign(i + 1, 1);
    r.Fit.Fitted = true;
    r.Fit.MinT = MinT[i];
    // F repeats min|t|, so one list of numbers serves the annealing cases, which choose by F, as
    // well as the others.
    r.Fit.F = MinT[i];
    rows.push_back(r);
  }
  return rows;
}

TEST(VarSelChoice, RulesPerMode) {
  struct TCase {
    const char *name;
    TVarSelSearch mode;
    std::vector<double> minT;
    int chosen;
  };
  // The chosen index counts from 0 and -1 means none, while the names count rows from 1. Forward
  // on {9, 5, 1, 8} passes 9 and 5, fails at 1 and gives index 1 without looking at 8. Backward on
  // {3, 1, 4, 5} comes from the end, passes 5 and 4, fails at 1 and gives index 2.
  const TCase cases[] = {
      {"forward stops before the first failing row", vssForward, {9, 5, 1, 8}, 1},
      {"forward all significant takes the last", vssForward, {9, 5, 4, 3}, 3},
      {"forward first failing takes none", vssForward, {1, 5}, -1},
      {"combinations as forward", vssCombinations, {9, 1, 9}, 0},
      {"backward all significant takes the first", vssBackward, {3, 4, 5}, 0},
      {"backward last failing takes none", vssBackward, {3, 4, 1}, -1},
      {"backward stops going up", vssBackward, {3, 1, 4, 5}, 2},
      {"stepwise takes the lowest significant", vssStepwise, {3, 4, 1, 1}, 1},
      {"stepwise none takes row 1", vssStepwise, {1, 1}, 0},
      {"annealing largest F, first of equal", vssAnnealing, {3, 7, 7, 2}, 1},
      {"annealing no F above 0 takes row 1", vssAnnealing, {0, 0}, 0},
  };
  for (const TCase &c : cases)
    EXPECT_EQ(ChooseBestVarSelRow(c.mode, RowsWithT(c.minT), 30), c.chosen) << c.name;
  // Around scipy.stats.t.ppf(0.975, 28): the critical value of a two-variable row.
  const double crit = 2.0484071417952445;
  // A min|t| just above the critical value passes and index 1 is chosen; just below, the choice
  // falls back to index 0. This pins the computed critical value to within 1e-9.
  for (auto [delta, forward, stepwise] : {std::tuple{1e-9, 1, 1}, std::tuple{-1e-9, 0, 0}}) {
    const std::vector<TVarSelRow> rows = RowsWithT({9, crit + delta});
    EXPECT_EQ(ChooseBestVarSelRow(vssForward, rows, 30), forward) << delta;
    EXPECT_EQ(ChooseBestVarSelRow(vssStepwise, rows, 30), stepwise) << delta;
  }
}

TEST(VarSelTexts, RowsHandOverAndReport) {
  TSubModelFit f;
  f.Fitted = true;
  f.RMS = 0.123456789;
  f.F = 12.5;
  const TVarSelRow step = MakeVarSelRow({3, 12, 7}, f, true, false);
  EXPECT_EQ(step.Cells[0], QStringLiteral("3, 12, 7"));
  const TVarSelRow ann = MakeVarSelRow({12, 3, 7}, f, false, true);
  // The annealing form sorts the columns and joins them without blanks, so {12, 3, 7} reads
  // "3,7,12"; the step form above keeps the order of entry.
  EXPECT_EQ(ann.Cells[0], QStringLiteral("3,7,12"));
  // In "12.5" the point has index 2, so three characters of padding must precede the number.
  EXPECT_EQ(ann.Cells[5].indexOf(u'.'), 5);
  EXPECT_EQ(HandOverInVars({3, 12, 7}, false), QStringLiteral("3  12  7"));
  EXPECT_EQ(HandOverInVars({3, 7, 12}, true), QStringLiteral("3 7 12"));
  std::vector<int> many(200);
  for (int i = 0; i < 200; ++i) many[size_t(i)] = 100 + i;
  // The full text would have 200 · 3 digits and 199 · 2 separators, 998 characters; it is cut at
  // 255.
  EXPECT_EQ(MakeVarSelRow(many, f, true, false).Cells[0].size(), 255);
  const TReportTexts tr;
  const QStringList lines = VarSelTableLines(
      tr, vssStepwise, {"Model Variables", "RMS", "min|t|", "AIC", "BIC", "F", "r2"}, {step}, 0, {},
      {});
  // A first column of 30 characters and six value columns of 10 give 90.
  EXPECT_EQ(lines[0].size(), 30 + 6 * 10);
  EXPECT_TRUE(lines[2].startsWith(QStringLiteral("3,12,7 ")));
  EXPECT_EQ(lines.last(), QStringLiteral("The best model uses the following variables: 3, 12, 7"));
}

// For ten candidates, 55 is 10 + 9 + ... + 1, the fits of a search that adds one column per round,
// and 1024 is 2^10, the number of subsets.
TEST(VarSelProgress, EstimatesPerMode) {
  EXPECT_EQ(VarSelProgressMax(vssForward, 10, 2, 100), 55 + 12);
  EXPECT_EQ(VarSelProgressMax(vssBackward, 10, 2, 100), 22);
  EXPECT_EQ(VarSelProgressMax(vssStepwise, 10, 2, 100), 55 + 22);
  EXPECT_EQ(VarSelProgressMax(vssCombinations, 10, 2, 100), 1024 + 12);
  EXPECT_EQ(VarSelProgressMax(vssAnnealing, 10, 2, 100), 111);
}

// Rows where the target and the candidates hold no number are left out, whatever they store.
TEST(VarSelMissing, RowsWithoutANumberAreLeftOut) {
  // The same result for 0 and 1e300 shows that the cell state decides and not the number stored
  // under an empty cell.
  for (double stored : {0.0, 1e300}) {
    TDataTable table;
    FillTable(table, {{1, stored, 3, 4, 2}, {2, stored, 1, 5, 3}, {1, stored, 2, 3, 5}});
    for (int c = 1; c <= 3; ++c) table.SetCellState(c, 2, csEmpty);
    const TVarSelProblem p = VarSelProblemOf(table, 3, {}, {false, false, false}, false);
    // Row 2 is empty in the three columns, so four of the five rows remain, and target and
    // descriptors stay aligned.
    EXPECT_EQ(p.n, 4);
    EXPECT_EQ(p.Y, (TDoubleArray{1, 2, 3, 5}));
    EXPECT_EQ(p.X[0], (TDoubleArray{1, 3, 4, 2}));
  }
}

TEST(VarSelMissing, MismatchedColumnsAreFound) {
  TDataTable table;
  FillTable(table, {{1, 2, 3}, {1, 2, 3}, {4, 5, 6}});
  table.SetCellState(1, 2, csEmpty | csNotNumber);
  table.SetCellState(3, 2, csEmpty | csNotNumber);
  // In row 2 the target and column 1 are both empty and agree; column 2 holds a number there and
  // is reported, counted from 1.
  EXPECT_EQ(MismatchedMissingColumns(table, 3, {false, false, true}), std::vector<int>{2});
}

}  // namespace
