// The five variable selection searches and the scores of their sub-models.
#include "regression/varselcalc.h"

#include "datatable/datatable.h"
#include "foundation/calcprogress.h"
#include "foundation/combinations.h"
#include "foundation/formatting.h"
#include "foundation/spreadsums.h"
#include "foundation/stringutils.h"
#include "matrix/matrix.h"
#include "matrix/workpool.h"
#include "regression/mlrcalc.h"
#include "regression/varselcalcforward.h"
#include "statistics/continuousdistributions.h"
#include "statistics/svd.h"
#include "statistics/varselection.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Searches the columns of a data set for sub-models that explain a target by linear regression,
// and reports each one as a row of texts and scores. VarSelProblemOf builds the problem, and
// RunVarSelSearch hands it to a TSearch, which holds the columns no longer open as candidates and
// the rows written so far. A strategy turns that state into lists of columns, has them fitted
// through FitSubModel and appends the chosen ones with Write. Pool jobs touch neither that state
// nor the listener. ChooseBestVarSelRow then judges the finished rows.
constexpr int MaxCellText = 255;
// Combinations fitted together on the threads.
constexpr int CombinationBlock = 512;

QString StatText(double Value, int Digits) {
  return FormatFloatFit(Value, 10, Digits).trimmed();
}

bool Aborted() {
  return CalcAbort.load();
}

// The fit of Y on Columns of P.
TSubModelFit FitOn(const TVarSelProblem &P, const TDoubleArray &Y, const std::vector<int> &Columns);

// One search: its state, the rows written and the fit counter.
class TSearch {
 public:
  // P and L are kept by reference and must outlive the search. FTaken has one extra entry so that
  // the 1-based column number can index it; entry 0 stays unused. P.Excluded must hold NV entries.
  // With NV = 5, column 5 excluded and column 2 included, the candidates are 1, 3 and 4.
  TSearch(const TVarSelProblem &P, const TVarSelListener &L) : FP(P), FL(L) {
    FTaken.assign(size_t(P.NV) + 1, false);
    for (int c = 1; c <= P.NV; ++c)
      if (P.Excluded[size_t(c - 1)]) FTaken[size_t(c)] = true;
    for (int c : P.Included) FTaken[size_t(c)] = true;
  }

  std::vector<TVarSelRow> Rows;

  void Forward(int Criterion);
  void Backward();
  void Stepwise();
  void Combinations();
  void Annealing(double Alpha);

 private:
  // Excluded and forced-in columns count too, so the result reaches NV exactly when no candidate
  // is left, which ends the step searches.
  int TakenCount() const { return int(std::count(FTaken.begin() + 1, FTaken.end(), true)); }
  int ModLevel() const { return int(Rows.size()); }
  // Counts rows, not variables: the row of the included columns and the row after a stepwise
  // removal each use up a level. With n = 10 the test passes while there are at most 8 rows.
  bool LevelRoom() const { return ModLevel() < FP.n - 1; }
  // The ascending order decides ties: forward selection takes the last of equal candidates,
  // stepwise the first.
  std::vector<int> FreeCandidates() const {
    std::vector<int> free;
    for (int c = 1; c <= FP.NV; ++c)
      if (!FTaken[size_t(c)]) free.push_back(c);
    return free;
  }
  TSubModelFit Fit(const std::vector<int> &Columns) {
    TSubModelFit f = FitSubModel(FP, Columns);
    Counted(1);
    return f;
  }
  // The fits of Models, each on its own thread's work vectors, in the models' order.
  std::vector<TSubModelFit> FitAll(const std::vector<std::vector<int>> &Models);
  // Runs after a batch is finished and not inside the pool jobs, so FFits needs no lock. The
  // tie-breaking refits of ChooseForward and the fits of TRowFits are not counted.
  void Counted(int Fits) {
    FFits += Fits;
    if (FL.OnProgress) FL.OnProgress(FFits);
  }
  // The listener gets a reference into Rows, which the next push_back may invalidate; it must copy
  // what it wants to keep.
  void Write(const std::vector<int> &Columns, const TSubModelFit &Fit, bool StepRow,
             bool Annealing = false) {
    Rows.push_back(MakeVarSelRow(Columns, Fit, StepRow, Annealing));
    if (FL.OnRow) FL.OnRow(Rows.back());
  }
  // The forced-in columns alone form the first row, written even when their fit failed.
  void WriteIncluded() {
    if (FP.Included.empty()) return;
    Write(FP.Included, Fit(FP.Included), false);
  }
  void ScoreStep(TForwardUpdates *Updates, const std::vector<int> &Free,
                 const std::vector<std::vector<int>> &Models, int Criterion,
                 std::vector<TSubModelFit> &Fits, std::vector<char> &Exact);
  int ChooseForward(const std::vector<std::vector<int>> &Models, int Criterion,
                    std::vector<TSubModelFit> &Fits, std::vector<char> &Exact);
  // Writes the rows of Fits that are ready (all when Wait) until an abort.
  void WriteFitted(TRowFits &Fits, bool Wait);
  // The position in Model of its free variable with the smallest |t| (the first of equal
  // values), -1 when all are included.
  int WeakestFree(const std::vector<int> &Model, const TSubModelFit &F) const;

  const TVarSelProblem &FP;
  const TVarSelListener &FL;
  // Stepwise clears the entry of a variable it drops, which makes it a candidate again, and sets
  // all entries to end its loop.
  std::vector<bool> FTaken;  // index = column; set: not a candidate
  int FFits = 0;
  bool FEnded = false;  // a chosen sub-model could not be fitted
};

// Results are stored by index, so the order in which the threads finish does not matter. Entries
// left out by an abort stay unfitted, which is why callers test Aborted before they choose among
// them.
std::vector<TSubModelFit> TSearch::FitAll(const std::vector<std::vector<int>> &Models) {
  std::vector<TSubModelFit> fits(Models.size());
  const int n = int(Models.size());
  if (FP.Threads <= 1 || n < 2) {
    for (int i = 0; i < n && !Aborted(); ++i) fits[size_t(i)] = FitSubModel(FP, Models[size_t(i)]);
  } else {
    TWorkPool pool(n, [&](int i) { fits[size_t(i)] = FitSubModel(FP, Models[size_t(i)]); });
    pool.Run(std::min(FP.Threads, n), true);
  }
  Counted(n);
  return fits;
}

// F must be the fit of this very Model, because AbsT is read by position. With AbsT = {0.5, 0.8,
// 0.8} and the first column forced in, the result is 1.
int TSearch::WeakestFree(const std::vector<int> &Model, const TSubModelFit &F) const {
  int weakest = -1;
  for (size_t j = 0; j < Model.size(); ++j) {
    if (std::find(FP.Included.begin(), FP.Included.end(), Model[j]) != FP.Included.end()) continue;
    if (weakest < 0 || F.AbsT[j] < F.AbsT[size_t(weakest)]) weakest = int(j);
  }
  return weakest;
}

// Model with each candidate in its last place.
std::vector<std::vector<int>> Extensions(const std::vector<int> &Model,
                                         const std::vector<int> &Candidates) {
  // models[i] belongs to Candidates[i], so the callers use one index for both lists.
  std::vector<std::vector<int>> models;
  for (int c : Candidates) {
    models.push_back(Model);
    models.back().push_back(c);
  }
  return models;
}

// Makes smaller mean better for each criterion, so the smallest |t|, F and r2 are negated.
double CriterionValue(const TSubModelFit &F, int Criterion) {
  switch (Criterion) {
    case 0:
      return F.RMS;
    case 1:
      return -F.MinT;
    case 2:
      return F.AIC;
    case 3:
      return F.BIC;
    case 4:
      return -F.F;
    default:
      return -F.R2;
  }
}

// How far a candidate's updated value may lie above the step's smallest one and still count as
// a tie, to be settled by the full fits with the comparison of the search.
double TieBand(double Smallest, int Criterion, int n) {
  const double band = 1e-7 * std::fabs(Smallest);
  switch (Criterion) {
    case 2:
    case 3:
      // AIC and BIC contain n times a logarithm, so a relative error in the sum of squares becomes
      // an absolute one that grows with n, even where the criterion is near 0. For n = 200 and a
      // smallest value of 50 the band is 5e-6 + 2e-7.
      return band + 1e-9 * n;
    case 5:
      // r2 can be close to 0, where the relative band vanishes.
      return band + 1e-12;
    default:
      return band;
  }
}

// Exact marks the candidates whose scores come from a full fit. Jobs may run side by side because
// each brings only its own tracked column up to date and writes its own elements. Exact holds
// char, since neighbouring elements of a vector<bool> share memory.
void TSearch::ScoreStep(TForwardUpdates *Updates, const std::vector<int> &Free,
                        const std::vector<std::vector<int>> &Models, int Criterion,
                        std::vector<TSubModelFit> &Fits, std::vector<char> &Exact) {
  const int n = int(Free.size());
  Fits.assign(size_t(n), TSubModelFit());
  Exact.assign(size_t(n), 0);
  const auto job = [&](int i) {
    // The t values cost extra work in Score, so they are requested only when the smallest |t| is
    // the criterion.
    if (Updates && Updates->Score(Free[size_t(i)], Criterion == 1, Fits[size_t(i)])) return;
    Fits[size_t(i)] = FitSubModel(FP, Models[size_t(i)]);
    Exact[size_t(i)] = 1;
  };
  // Updated scores cost a few passes over the rows each: below this many cells the threads cost
  // more to start than they save (and the full fits of the chosen sub-models run beside).
  const bool light = Updates && double(n) * FP.n < 4e6;
  // 50 candidates on 10000 rows make 5e5 cells and stay on this thread; 100 candidates on 50000
  // rows make 5e6 and go to the pool.
  if (FP.Threads <= 1 || n < 2 || light) {
    for (int i = 0; i < n && !Aborted(); ++i) job(i);
  } else {
    TWorkPool pool(n, job);
    pool.Run(std::min(FP.Threads, n), true);
  }
  Counted(n);
}

// The smallest value sets a limit, and the candidates within it are then compared. A clear winner
// keeps its updated score and costs no full fit here. The result is -1 when nothing was fitted, or
// when the full fits of all near candidates fail.
int TSearch::ChooseForward(const std::vector<std::vector<int>> &Models, int Criterion,
                           std::vector<TSubModelFit> &Fits, std::vector<char> &Exact) {
  double smallest = 0;
  int fitted = 0;
  for (const TSubModelFit &f : Fits)
    if (f.Fitted)
      smallest = fitted++ ? std::min(smallest, CriterionValue(f, Criterion))
                          : CriterionValue(f, Criterion);
  if (fitted == 0) return -1;
  const double limit = smallest + TieBand(smallest, Criterion, FP.n);
  std::vector<size_t> near;
  for (size_t i = 0; i < Fits.size(); ++i)
    if (Fits[i].Fitted && CriterionValue(Fits[i], Criterion) <= limit) near.push_back(i);
  // If columns 3 and 7 are identical, their updated values may differ by rounding alone. Both get
  // full fits, so the winner does not depend on that rounding.
  if (near.size() > 1)
    for (size_t i : near)
      if (!Exact[i]) {
        Fits[i] = FitSubModel(FP, Models[i]);
        Exact[i] = 1;
      }
  int best = -1;
  double bestValue = 0;
  for (size_t i : near) {
    // A full fit can fail for a candidate that had a usable updated score.
    if (!Fits[i].Fitted) continue;
    const double v = CriterionValue(Fits[i], Criterion);
    // Among equal values the last candidate wins.
    if (best < 0 || v <= bestValue) {
      best = int(i);
      bestValue = v;
    }
  }
  return best;
}

// Rows come out in the order in which the steps were added. Without Wait it stops at the first fit
// that is not ready, so the search can go on meanwhile.
void TSearch::WriteFitted(TRowFits &Fits, bool Wait) {
  std::vector<int> model;
  TSubModelFit fit;
  while (!Aborted() && Fits.Next(Wait, model, fit)) {
    // A chosen sub-model whose full fit fails ends the list there.
    if (!fit.Fitted) {
      FEnded = true;
      return;
    }
    // The final call in Forward may still fetch models that were added after the failed one; they
    // are dropped here.
    if (!FEnded) Write(model, fit, true);
  }
}

// The candidates of a step are scored from the updated basis of the chosen columns; near-ties
// and columns close to the chosen ones get full fits, as do the chosen sub-models (on background
// threads; their rows follow in step order).
void TSearch::Forward(int Criterion) {
  std::vector<int> model = FP.Included;
  WriteIncluded();
  // Each column that Take or Score will be asked for has to be tracked from the start.
  std::vector<int> tracked = FP.Included;
  for (int c : FreeCandidates()) tracked.push_back(c);
  std::optional<TForwardUpdates> updates(std::in_place, FP, tracked);
  for (int c : FP.Included)
    if (!updates->Take(c)) {
      // A forced-in column nearly depends on those before it. The basis is given up, and the steps
      // below use full fits throughout.
      updates.reset();
      break;
    }
  TRowFits rows(FP, FP.Threads);
  // -1 means that no stop is pending. Once the smallest |t| falls below 1.3 this becomes 5, and
  // the loop makes five more steps (5 to 4, down to 1 to 0) before it ends. A later rise of |t|
  // does not cancel the stop.
  int countdown = -1;
  // Rows still being fitted in the background count as levels too; without Outstanding the search
  // would run past the limit of n - 1 rows.
  while (TakenCount() < FP.NV && countdown != 0 && ModLevel() + rows.Outstanding() < FP.n - 1 &&
         !Aborted() && !FEnded) {
    if (countdown > 0) --countdown;
    const std::vector<int> free = FreeCandidates();
    const std::vector<std::vector<int>> models = Extensions(model, free);
    std::vector<TSubModelFit> fits;
    std::vector<char> exact;
    ScoreStep(updates ? &*updates : nullptr, free, models, Criterion, fits, exact);
    WriteFitted(rows, false);
    // An abort can leave fits incomplete, so no choice is made from them.
    if (Aborted()) break;
    const int best = ChooseForward(models, Criterion, fits, exact);
    if (best < 0) break;
    const int chosen = free[size_t(best)];
    FTaken[size_t(chosen)] = true;
    model = models[size_t(best)];
    std::optional<TSubModelFit> known;
    if (exact[size_t(best)]) known = fits[size_t(best)];
    double minT = known ? known->MinT : 0;
    // Without a full fit the score came from the updates, so they still exist here. The t values
    // must be fetched before Take, which removes the column from the tracked ones.
    if (!known) {
      TSubModelFit withT;
      updates->Score(chosen, true, withT);
      minT = withT.MinT;
      // Close to the stop threshold the full fit decides.
      if (std::fabs(minT - 1.3) < 1e-6) {
        // An updated value of 1.3000002 is too close to tell on which side of 1.3 it lies. The fit
        // made here is passed on as known, so the background does not repeat it.
        known = FitSubModel(FP, model);
        minT = known->MinT;
      }
    }
    // If the basis refuses the chosen column, it no longer matches the model and must not score
    // later steps.
    if (updates && !updates->Take(chosen)) updates.reset();
    rows.Add(model, known);
    if (minT < 1.3 && countdown < 0) countdown = 5;
    WriteFitted(rows, false);
  }
  WriteFitted(rows, true);
}

// Each pass fits the columns still in play, writes them, and marks the weakest as taken so that
// the next pass leaves it out. Forced-in columns are marked from the start and are therefore added
// back by looking them up in Included. If 2 and then 3 are the weakest of the candidates 1, 2 and
// 3, the rows are {1,2,3}, {1,3} and {1}.
void TSearch::Backward() {
  while (TakenCount() < FP.NV && !Aborted()) {
    std::vector<int> model;
    for (int c = 1; c <= FP.NV; ++c)
      if (!FTaken[size_t(c)] ||
          std::find(FP.Included.begin(), FP.Included.end(), c) != FP.Included.end())
        model.push_back(c);
    const TSubModelFit f = Fit(model);
    if (!f.Fitted) return;
    const int weakest = WeakestFree(model, f);
    if (weakest < 0) return;
    FTaken[size_t(model[size_t(weakest)])] = true;
    Write(model, f, true);
  }
}

// Each round adds the candidate with the smallest RMS and writes the model, then drops free
// variables while the weakest one has |t| below 1.2.
void TSearch::Stepwise() {
  std::vector<int> model = FP.Included;
  WriteIncluded();
  while (TakenCount() < FP.NV && LevelRoom() && !Aborted()) {
    const std::vector<int> free = FreeCandidates();
    const std::vector<std::vector<int>> models = Extensions(model, free);
    const std::vector<TSubModelFit> fits = FitAll(models);
    if (Aborted()) return;
    int best = -1;
    double bestRMS = VarSelHuge;
    for (size_t i = 0; i < fits.size(); ++i)
      if (fits[i].Fitted && fits[i].RMS < bestRMS) {
        best = int(i);
        bestRMS = fits[i].RMS;
      }
    if (best < 0) return;
    FTaken[size_t(free[size_t(best)])] = true;
    model = models[size_t(best)];
    Write(model, fits[size_t(best)], true);
    if (model.size() <= 2) continue;
    bool removed = false;
    TSubModelFit last;
    double lastT = 0;
    do {
      last = Fit(model);
      if (!last.Fitted || Aborted()) return;
      const int weakest = WeakestFree(model, last);
      // Only forced-in columns are left, and these may not be dropped.
      if (weakest < 0) break;
      lastT = last.AbsT[size_t(weakest)];
      if (lastT < 1.2 && model.size() > 1) {
        FTaken[size_t(model[size_t(weakest)])] = false;
        model.erase(model.begin() + weakest);
        removed = true;
      }
    } while (lastT < 1.2 && model.size() != 1);
    if (!removed) continue;
    const bool known = std::any_of(Rows.begin(), Rows.end(),
                                   [&](const TVarSelRow &r) { return r.Columns == model; });
    // Coming back to a listed model would repeat the same additions and removals forever. Marking
    // all columns as taken ends the outer loop, as it does after a practically perfect fit; the
    // row itself is still written.
    if (known || last.RMS < 1e-9) std::fill(FTaken.begin() + 1, FTaken.end(), true);
    Write(model, last, true);
  }
}

// Writes one row per size s, the best selection of s candidates with the forced-in columns in
// front. RMS is enough to compare them, because sub-models of one size share the same degrees of
// freedom.
void TSearch::Combinations() {
  const std::vector<int> free = FreeCandidates();
  const int q = int(free.size());
  WriteIncluded();
  long long counted = 0;
  // The selection is kept in bytes with its size in entry 0, hence the limit of 255. With more
  // than 255 candidates the loop does not run at all.
  for (int s = 1; s <= q && s <= 255 && q <= 255 && LevelRoom() && !Aborted(); ++s) {
    std::vector<uint8_t> comb(size_t(s) + 1);
    comb[0] = uint8_t(s);
    // The entries are positions in free, not column numbers: with free = {2, 5, 7} the selection
    // 1, 3 stands for columns 2 and 7.
    for (int i = 1; i <= s; ++i) comb[size_t(i)] = uint8_t(i);
    int best = -1;
    double bestRMS = VarSelHuge;
    std::vector<int> bestModel;
    TSubModelFit bestFit;
    bool more = true;
    // Blocks bound the memory needed: 10 out of 20 candidates give 184756 selections, fitted in
    // 361 blocks.
    while (more && !Aborted()) {
      std::vector<std::vector<int>> models;
      while (more && int(models.size()) < CombinationBlock) {
        std::vector<int> m = FP.Included;
        for (int i = 1; i <= s; ++i) m.push_back(free[size_t(comb[size_t(i)] - 1)]);
        if (++counted % 1000 == 0 && FL.OnCombination) FL.OnCombination(m);
        models.push_back(std::move(m));
        more = NextCombination(comb.data(), q);
      }
      const std::vector<TSubModelFit> fits = FitAll(models);
      // An abort within a size writes no row for it, since its best selection is not yet known.
      if (Aborted()) return;
      for (size_t i = 0; i < fits.size(); ++i)
        if (fits[i].Fitted && fits[i].RMS < bestRMS) {
          // best only tells that something was found. The model and its fit are copied, because
          // the lists of this block are gone when the next one starts.
          best = int(i);
          bestRMS = fits[i].RMS;
          bestModel = models[i];
          bestFit = fits[i];
        }
    }
    if (best < 0) return;
    Write(bestModel, bestFit, true);
  }
}

// The engine proposes sets of columns, and each set it has evaluated becomes a row. FTaken plays
// no part here; the engine is told directly which columns are forced in or excluded.
void TSearch::Annealing(double Alpha) {
  TSimAnnealVarSel engine;
  engine.SetNVars(FP.NV);
  for (int c = 1; c <= FP.NV; ++c)
    if (FP.Excluded[size_t(c - 1)]) engine.SetAlwaysExcludeVar(c, true);
  for (int c : FP.Included) engine.SetAlwaysIncludeVar(c, true);
  // With 8 rows and 12 columns at most 6 variables are allowed, which leaves one residual degree
  // of freedom beside the constant. With 20 rows the limit is 11, all columns but one.
  engine.SetMaxNVars(FP.n <= FP.NV ? FP.n - 2 : FP.NV - 1);
  engine.SetCoolMode(cmExponential);
  engine.SetAlpha(Alpha);
  engine.OnEvalCost = [&](QObject *, TBitFld *Set, double &Cost) {
    std::vector<int> model;
    for (int c = 1; c <= FP.NV; ++c)
      if (Set->GetBit(c)) model.push_back(c);
    const TSubModelFit f = Fit(model);
    Write(model, f, false, true);
    if (FL.OnAnnealProgress) FL.OnAnnealProgress(engine.PercentDone());
    // A set that cannot be fitted costs VarSelHuge and so compares worse than an ordinary fit.
    Cost = f.RMS;
  };
  // An abort ends the run at its next evaluation.
  engine.OnFindNbState = [&](QObject *Sender, TBitFld *Current, TBitFld *Next, bool &Finished) {
    engine.DefaultNextNbStateHandler(Sender, Current, Next, Finished);
    // Set after the default handler has run, so that the handler cannot overwrite it.
    if (Aborted()) Finished = true;
  };
  engine.Execute();
  // The listener has heard the rows in the order of evaluation; only the returned list is sorted,
  // and rows with equal F keep that order.
  std::stable_sort(Rows.begin(), Rows.end(),
                   [](const TVarSelRow &a, const TVarSelRow &b) { return a.Fit.F > b.Fit.F; });
}

}  // namespace

// X holds all columns, excluded ones too, so that data column numbers index it directly. Rows are
// closed up: if the target lacks row 2, index 1 holds row 3. Threads keeps its default of 1 until
// the caller changes it.
TVarSelProblem VarSelProblemOf(const TDataTable &Data, int Target, const std::vector<int> &Included,
                               const std::vector<bool> &Excluded, bool ThroughOrigin) {
  TVarSelProblem p;
  p.NV = Data.NrOfColumns();
  p.ThroughOrigin = ThroughOrigin;
  p.Included = Included;
  p.Excluded = Excluded;
  p.Excluded.resize(size_t(p.NV), false);
  std::vector<int> rows;
  for (int r = 1; r <= Data.NrOfRows(); ++r)
    if ((Data.CellState(Target, r) & NoNumberBits) == 0) rows.push_back(r);
  p.n = int(rows.size());
  const TMatrix &m = *Data.NumericData();
  p.X.assign(size_t(p.NV), TDoubleArray(rows.size()));
  p.Y.resize(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    for (int c = 1; c <= p.NV; ++c) p.X[size_t(c - 1)][i] = m.GetVal(c, rows[i]);
    p.Y[i] = m.GetVal(Target, rows[i]);
  }
  return p;
}

TSubModelFit FitSubModel(const TVarSelProblem &P, const std::vector<int> &Columns) {
  return FitOn(P, P.Y, Columns);
}

namespace {

// With a constant the columns and the target are taken about their means (the constant's
// coefficient is then near 0 and a large common offset costs no digits), and every one near 1 by
// a power of two: the slopes' t values and r do not change, RMS, AIC and BIC get their scale back.
TSubModelFit FitOn(const TVarSelProblem &P, const TDoubleArray &Y,
                   const std::vector<int> &Columns) {
  TSubModelFit f;
  const int k = int(Columns.size()), c = P.ThroughOrigin ? 0 : 1, n = P.n;
  // The unfitted default is returned when no residual degree of freedom is left. With a constant,
  // 10 rows allow at most 8 columns.
  if (n - k - c <= 0) return f;
  // Works on a copy, so P stays unchanged and several threads can fit from it at once.
  const auto prepared = [&](TDoubleArray v, int &Scale) {
    v.resize(size_t(n), 0.0);
    if (c) {
      const double mean = ArraySpreadSums(v.data(), n).MeanX;
      for (double &x : v) x -= mean;
    }
    Scale = ScaleNearOne(v);
    return v;
  };
  // ky is needed to give the scores their scale back. kx is overwritten by each column and not
  // used further, as t and the fitted values do not depend on a column's scale.
  int ky, kx;
  const TDoubleArray y = prepared(Y, ky);
  TDoubleArray yhat(size_t(n), 0.0);
  TDoubleArray b, db;
  if (k + c > 0) {
    TDouble2DArray columns(size_t(k + c));
    for (int j = 0; j < k; ++j)
      columns[size_t(j)] = prepared(P.X[size_t(Columns[size_t(j)] - 1)], kx);
    // The constant goes last, so the first k coefficients belong to Columns and SetSubModelT can
    // read just those.
    if (c) columns[size_t(k)].assign(size_t(n), 1.0);
    // The solver gets a copy, because the columns are needed again for the fitted values.
    TDouble2DArray work = columns;
    bool nearSingular = false;
    if (!MultiLinReg(work, y, b, &db, nearSingular)) return f;
    for (size_t j = 0; j < columns.size(); ++j)
      for (int r = 0; r < n; ++r) yhat[size_t(r)] += b[j] * columns[j][size_t(r)];
  }
  double sse = 0;
  for (int r = 0; r < n; ++r)
    sse += (yhat[size_t(r)] - y[size_t(r)]) * (yhat[size_t(r)] - y[size_t(r)]);
  // Correlates fitted with actual values, so that R2 is a squared correlation through the origin
  // as well.
  const double r = PairSpreadSums([&](auto visit) {
                     for (int i = 0; i < n; ++i) visit(yhat[size_t(i)], y[size_t(i)]);
                   }).Correlation();
  // The scores must come first, since SetSubModelT reads the RMS they set.
  SetSubModelScores(f, n, k, c, sse, r, ky);
  SetSubModelT(f, b.data(), db.data(), k, ky);
  return f;
}

}  // namespace

TVarSelRow MakeVarSelRow(const std::vector<int> &Columns, const TSubModelFit &Fit, bool StepRow,
                         bool Annealing) {
  TVarSelRow row;
  row.Columns = Columns;
  row.Fit = Fit;
  // Only the text is sorted. row.Columns keeps the order given, which AbsT follows: columns 5, 2,
  // 9 read "5, 2, 9" in a step row and "2,5,9" in an annealing row.
  std::vector<int> shown = Columns;
  if (Annealing) std::sort(shown.begin(), shown.end());
  QStringList numbers;
  for (int c : shown) numbers << QString::number(c);
  row.Cells
      << numbers.join(Annealing ? QStringLiteral(",") : QStringLiteral(", ")).left(MaxCellText);
  row.Cells << StatText(Fit.RMS, StepRow ? 5 : 4) << StatText(Fit.MinT, 4) << StatText(Fit.AIC, 4)
            << StatText(Fit.BIC, 4);
  row.Cells << (Annealing ? AlignAtChar(SigDigStr(Fit.F, 10, 4, true), u'.', 6)
                          : StatText(Fit.F, 4));
  row.Cells << StatText(Fit.R2, 4);
  return row;
}

// An abort still returns the rows written up to then. CalcAbort is read here but not cleared, so a
// flag left set would stop the next search as well.
std::vector<TVarSelRow> RunVarSelSearch(const TVarSelProblem &P, TVarSelSearch Mode, int Criterion,
                                        double Alpha, const TVarSelListener &Listener,
                                        bool &WasAborted) {
  TSearch search(P, Listener);
  switch (Mode) {
    case vssForward:
      search.Forward(Criterion);
      break;
    case vssBackward:
      search.Backward();
      break;
    case vssStepwise:
      search.Stepwise();
      break;
    case vssCombinations:
      search.Combinations();
      break;
    case vssAnnealing:
      search.Annealing(Alpha);
      break;
  }
  WasAborted = Aborted();
  return std::move(search.Rows);
}

// Compares each row's smallest |t| with the two-sided 5% limit of the t distribution, except for
// annealing, which goes by F.
int ChooseBestVarSelRow(TVarSelSearch Mode, const std::vector<TVarSelRow> &Rows, int n) {
  const int count = int(Rows.size());
  if (count == 0) return -1;
  const auto passes = [&](int i, bool OrEqual) {
    const TVarSelRow &r = Rows[size_t(i)];
    if (!r.Fit.Fitted) return false;
    const bool firstFixed = i == 0 && (Mode == vssForward || Mode == vssCombinations);
    const int df = firstFixed ? n - 1 : n - int(r.Columns.size());
    // The 0.025 quantile is negative, hence fabs. For n = 22 and two columns df is 20 and the
    // limit about 2.086.
    const double crit = df < 1 ? 0.0 : std::fabs(tDistriQuantile(0.025, df));
    return OrEqual ? r.Fit.MinT >= crit : r.Fit.MinT > crit;
  };
  switch (Mode) {
    case vssForward:
    case vssCombinations: {
      // Takes the last row before the first failure. If the rows pass, pass, fail, pass, the
      // result is 1; if row 0 fails, it is -1.
      int i = 0;
      while (i < count && passes(i, false)) ++i;
      return i - 1;
    }
    case vssBackward: {
      // Models shrink down the list, so this climbs from the smallest one and takes the largest of
      // the unbroken passing run at the end. If rows 3 and 4 of five pass and row 2 fails, the
      // result is 3.
      int i = count - 1;
      while (i >= 0 && passes(i, false)) --i;
      return i == count - 1 ? -1 : i + 1;
    }
    case vssStepwise: {
      // The last passing row wins, whatever failed before it; row 0 is the fallback.
      for (int i = count - 1; i >= 0; --i)
        if (passes(i, true)) return i;
      return 0;
    }
    case vssAnnealing: {
      int best = 0;
      double bestF = 0;
      for (int i = 0; i < count; ++i)
        if (Rows[size_t(i)].Fit.Fitted && Rows[size_t(i)].Fit.F > bestF) {
          best = i;
          bestF = Rows[size_t(i)].Fit.F;
        }
      return best;
    }
  }
  return -1;
}

// Forward steps score k, k - 1, ... 1 candidates, hence k(k + 1) / 2: for k = 4, a = 1 and n = 50
// the estimate is 10 + 5 = 15. Combinations with k = 3 and a = 1 give 8 + 4 = 12.
int VarSelProgressMax(TVarSelSearch Mode, int k, int a, int n) {
  long long m = 111;
  switch (Mode) {
    case vssForward:
      m = n < k + a ? (long long)(k - n) * n + k + a : (long long)k * (k + 1) / 2 + k + a;
      break;
    case vssBackward:
      m = 2LL * k + a;
      break;
    case vssStepwise:
      m = (long long)k * (k + 1) / 2 + 2LL * k + a;
      break;
    case vssCombinations:
      // The shift is capped so that the sum stays within long long.
      m = (k >= 62 ? (1LL << 62) : (1LL << k)) + k + a;
      break;
    case vssAnnealing:
      m = 111;
      break;
  }
  return int(std::clamp(m, 1LL, (long long)INT32_MAX));
}

// The missing-value bits themselves are compared, so cells missing in different ways differ too.
// One such row is enough to list the column.
std::vector<int> MismatchedMissingColumns(const TDataTable &Data, int Target,
                                          const std::vector<bool> &Excluded) {
  std::vector<int> columns;
  for (int c = 1; c <= Data.NrOfColumns(); ++c) {
    if (c == Target || (size_t(c - 1) < Excluded.size() && Excluded[size_t(c - 1)])) continue;
    for (int r = 1; r <= Data.NrOfRows(); ++r)
      if ((Data.CellState(c, r) & NoNumberBits) != (Data.CellState(Target, r) & NoNumberBits)) {
        columns.push_back(c);
        break;
      }
  }
  return columns;
}

QString HandOverInVars(const std::vector<int> &Columns, bool Annealing) {
  QStringList numbers;
  for (int c : Columns) numbers << QString::number(c);
  return numbers.join(Annealing ? QStringLiteral(" ") : QStringLiteral("  "));
}

TDoubleArray CollinearitySurvey(const TVarSelProblem &P, const TVarSelListener &Listener) {
  TDoubleArray r2(size_t(P.NV), std::nan(""));
  std::vector<int> open;
  for (int c = 1; c <= P.NV; ++c)
    if (!P.Excluded[size_t(c - 1)]) open.push_back(c);
  // Each job writes only its own element of r2, so no lock is needed. Entries that an abort leaves
  // uncomputed stay NaN.
  const auto job = [&](int i) {
    const int col = open[size_t(i)];
    std::vector<int> others;
    for (int c : open)
      if (c != col) others.push_back(c);
    r2[size_t(col - 1)] = FitOn(P, P.X[size_t(col - 1)], others).R2;
  };
  const int n = int(open.size());
  if (P.Threads <= 1) {
    for (int i = 0; i < n && !Aborted(); ++i) job(i);
  } else {
    TWorkPool pool(n, job);
    pool.Run(std::min(P.Threads, std::max(n, 1)), true);
  }
  if (Listener.OnProgress) Listener.OnProgress(n);
  return r2;
}
