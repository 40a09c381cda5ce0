// Simulated annealing and forward selection of variables, driven through their events.
#include "statistics/varselection.h"

#include "foundation/checksums.h"
#include "foundation/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

TEST(TSimAnnealVarSel, PropertyLimits) {
  TSimAnnealVarSel sa;
  EXPECT_EQ(sa.NVars(), 1);
  sa.SetNVars(0);
  EXPECT_EQ(sa.NVars(), 1);
  sa.SetNVars(12);
  EXPECT_EQ(sa.MaxNVars(), 12);
  sa.SetMaxNVars(40);
  EXPECT_EQ(sa.MaxNVars(), 12);
  sa.SetMaxNVars(-3);
  EXPECT_EQ(sa.MaxNVars(), 1);
  sa.SetMaxNVars(0);
  EXPECT_EQ(sa.MaxNVars(), 0);
  sa.SetFinalT(0.5);
  sa.SetInitialT(0.2);
  EXPECT_EQ(sa.InitialT(), 0.5);  // not below FinalT
  sa.SetInitialT(NAN);
  EXPECT_EQ(sa.InitialT(), 1);
  sa.SetFinalT(3);
  EXPECT_EQ(sa.FinalT(), 1);  // not above InitialT
  sa.SetFinalT(-1);
  EXPECT_EQ(sa.FinalT(), 0);
  sa.SetAlpha(0.5);
  EXPECT_EQ(sa.Alpha(), 0.1);
  sa.SetAlpha(0);
  EXPECT_EQ(sa.Alpha(), 0.001);
  sa.SetAlwaysIncludeVar(13, true);
  EXPECT_FALSE(sa.AlwaysIncludeVar(13));
  sa.SetAlwaysIncludeVar(12, true);
  EXPECT_TRUE(sa.AlwaysIncludeVar(12));
}

// Counts the cost events and collects the evaluated sets as bit lists.
struct TCostProbe {
  int calls = 0;
  std::vector<TIntArray> sets;
  void Attach(TSimAnnealVarSel &sa, std::function<double(const TIntArray &)> cost) {
    sa.OnEvalCost = [this, cost](QObject *, TBitFld *set, double &c) {
      TIntArray bits;
      set->MakeListOfBits(bits, true);
      sets.push_back(bits);
      ++calls;
      c = cost(bits);
    };
  }
};

TEST(TSimAnnealVarSel, DefaultsMake95Steps) {
  SetRandSeed(5);
  TSimAnnealVarSel sa;
  sa.SetNVars(30);
  TCostProbe probe;
  probe.Attach(sa, [](const TIntArray &) { return 0.0; });  // a free walk never runs dry here
  EXPECT_EQ(sa.Execute(), 95);
  EXPECT_EQ(probe.calls, 96);  // the start set and one neighbour per step
  EXPECT_LT(sa.PercentDone(), 1e-9);
  // Every step is accepted at equal cost: each set is one variable away from the one before,
  // and bit 0 never belongs to a set.
  for (size_t i = 0; i < probe.sets.size(); ++i) {
    EXPECT_TRUE(probe.sets[i].empty() || probe.sets[i].front() > 0);
    if (i > 0) {
      const long d = long(probe.sets[i].size()) - long(probe.sets[i - 1].size());
      EXPECT_EQ(std::abs(d), 1) << i;
    }
  }
}

TEST(TSimAnnealVarSel, EqualTemperaturesEvaluateOnlyTheStartSet) {
  TSimAnnealVarSel sa;
  sa.SetNVars(10);
  sa.SetFinalT(1);
  TCostProbe probe;
  probe.Attach(sa, [](const TIntArray &) { return 0.0; });
  EXPECT_EQ(sa.Execute(), 0);
  EXPECT_EQ(probe.calls, 1);
}

TEST(TSimAnnealVarSel, ForcedWinsOverExcludedAndNoSetIsVisitedTwice) {
  SetRandSeed(11);
  TSimAnnealVarSel sa;
  sa.SetNVars(8);
  sa.SetMaxNVars(4);
  sa.SetAlwaysIncludeVar(3, true);
  sa.SetAlwaysExcludeVar(3, true);
  sa.SetAlwaysExcludeVar(5, true);
  TCostProbe probe;
  probe.Attach(sa, [](const TIntArray &b) { return -double(b.size()); });
  sa.Execute();
  std::set<TIntArray> seen;
  for (size_t i = 0; i < probe.sets.size(); ++i) {
    const TIntArray &s = probe.sets[i];
    EXPECT_TRUE(std::count(s.begin(), s.end(), 3)) << i;
    EXPECT_FALSE(std::count(s.begin(), s.end(), 5)) << i;
    if (i > 1 && i + 1 < probe.sets.size()) {
      EXPECT_TRUE(seen.insert(s).second) << i;
    }
  }
}

TEST(TSimAnnealVarSel, CostsDriveTheAcceptance) {
  // Only sets holding variable 2 are cheap: the accepted set ends up holding it; a neighbour of
  // equal cost is always accepted.
  SetRandSeed(3);
  TSimAnnealVarSel sa;
  sa.SetNVars(6);
  sa.SetCoolMode(cmExponential);
  sa.SetAlpha(0.05);
  TCostProbe probe;
  probe.Attach(sa,
               [](const TIntArray &b) { return std::count(b.begin(), b.end(), 2) ? 0.0 : 50.0; });
  sa.Execute();
  EXPECT_TRUE(sa.VarSet()->GetBit(2));
}

TEST(TSimAnnealVarSel, OwnNeighbourEventEndsTheSearch) {
  TSimAnnealVarSel sa;
  sa.SetNVars(4);
  int asked = 0;
  sa.OnFindNbState = [&](QObject *, TBitFld *cur, TBitFld *next, bool &finished) {
    next->Clone(cur);
    finished = ++asked == 3;
  };
  EXPECT_EQ(sa.Execute(), 3);
}

TEST(TSimAnnealVarSel, NeighbourStepWithNothingToAddFinishes) {
  TSimAnnealVarSel sa;
  sa.SetNVars(1);
  TBitFld cur, next;
  cur.SetSize(1);
  cur.SetBit(1, true);
  bool finished = false;
  sa.DefaultNextNbStateHandler(&sa, &cur, &next, finished);
  EXPECT_TRUE(finished);
  EXPECT_TRUE(next.GetBit(1));
}

// A model whose cost falls with the variables taken: cost = 10 - sum of their weights.
struct TForwardCase {
  const char *name;
  std::vector<int> marks;  // start marks, 1 forced, -1 excluded
  bool minimise;
  std::vector<int> levels;  // the levels reported
  TIntArray final;          // final marks
};

class ForwardSelection : public testing::TestWithParam<TForwardCase> {};

TEST_P(ForwardSelection, LevelsAndFinalSet) {
  const TForwardCase &c = GetParam();
  const TDoubleArray weight = {1, 4, 2, 3};
  TVarSelEngine e;
  e.SetNVars(4);
  e.SetNCostParams(2);
  e.SetCostMin(1, c.minimise);
  e.SetTargetVarix(7);
  for (int j = 1; j <= 4; ++j) {
    if (c.marks[j - 1] == 1) e.SetAlwaysIncludeVar(j, true);
    if (c.marks[j - 1] == -1) e.SetAlwaysExcludeVar(j, true);
  }
  int target = 0;
  e.OnEvalCost = [&](QObject *, const TIntArray &set, int t, TDoubleArray &cost) {
    target = t;
    double s = 0;
    for (int j = 0; j < 4; ++j)
      if (set[j] > 0) s += weight[j];
    cost[0] = c.minimise ? 10 - s : s;
    cost[1] = 0;
  };
  std::vector<int> levels;
  e.OnProgress = [&](QObject *, int level, const TIntArray &, TDoubleArray &) {
    levels.push_back(level);
  };
  ASSERT_EQ(e.Execute(1), 0);
  EXPECT_EQ(target, 7);
  EXPECT_EQ(levels, c.levels);
  EXPECT_EQ(e.VarSet(), c.final);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ForwardSelection,
    testing::Values(
        // Levels 1..3 add 2, 4, 3 (each the best free one); level 3 = NVars - 1 ends it.
        TForwardCase{"Minimise", {0, 0, 0, 0}, true, {1, 2, 3}, {0, 2, 2, 2}},
        TForwardCase{"Maximise", {0, 0, 0, 0}, false, {1, 2, 3}, {0, 2, 2, 2}},
        // The forced start set is level 1, the first added variable level 2.
        TForwardCase{"Forced", {0, 1, 0, 0}, true, {1, 2, 3}, {0, 1, 2, 2}},
        TForwardCase{"Excluded", {0, -1, 0, 0}, true, {1, 2, 3}, {2, -1, 2, 2}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TVarSelEngine, EqualCostsPickTheLaterUnderMinimisation) {
  TVarSelEngine e;
  e.SetNVars(3);
  e.OnEvalCost = [](QObject *, const TIntArray &, int, TDoubleArray &cost) { cost[0] = 1; };
  std::vector<TIntArray> reported;
  e.OnProgress = [&](QObject *, int, const TIntArray &set, TDoubleArray &) {
    reported.push_back(set);
  };
  e.Execute(1);
  ASSERT_EQ(reported.size(), 2u);
  EXPECT_EQ(reported[0], (TIntArray{0, 0, 2}));
  EXPECT_EQ(reported[1], (TIntArray{0, 2, 2}));
}

TEST(TVarSelEngine, NoImprovementKeepsTheSet) {
  // Every trial is worse than the start set: the first level adds nothing.
  TVarSelEngine e;
  e.SetNVars(3);
  int calls = 0;
  e.OnEvalCost = [&](QObject *, const TIntArray &, int, TDoubleArray &cost) {
    cost[0] = calls++ == 0 ? 0 : 5;
  };
  std::vector<TIntArray> reported;
  e.OnProgress = [&](QObject *, int, const TIntArray &set, TDoubleArray &) {
    reported.push_back(set);
  };
  e.Execute(1);
  ASSERT_EQ(reported.size(), 2u);
  EXPECT_EQ(reported[0], (TIntArray{0, 0, 0}));
  EXPECT_EQ(reported[1], (TIntArray{0, 0, 2}));  // the reset best is beaten from level 2 on
}

TEST(TVarSelEngine, RefusalsAndAbort) {
  TVarSelEngine e;
  e.SetNCostParams(10);
  EXPECT_EQ(e.NCostParams(), 1);
  e.SetNCostParams(3);
  EXPECT_TRUE(e.CostMin(0));
  e.SetCostMin(2, false);
  EXPECT_FALSE(e.CostMin(2));
  bool raised = false;
  e.OnEvalCost = [&](QObject *, const TIntArray &, int, TDoubleArray &) { raised = true; };
  EXPECT_EQ(e.Execute(0), -1);
  EXPECT_EQ(e.Execute(4), -1);
  EXPECT_FALSE(raised);
  e.SetNVars(6);
  int levels = 0;
  e.OnProgress = [&](QObject *, int, const TIntArray &, TDoubleArray &) { ++levels; };
  e.OnCheckAbort = [](QObject *, bool &abort) { abort = true; };
  EXPECT_EQ(e.Execute(3), 0);
  EXPECT_EQ(levels, 1);  // the level of the request is completed and reported
  e.SetTargetVarix(0);
  EXPECT_EQ(e.TargetVarix(), 0);
  e.SetAlwaysIncludeVar(2, true);
  e.SetAlwaysExcludeVar(2, false);
  EXPECT_FALSE(e.AlwaysIncludeVar(2));
}

}  // namespace
