// Simulated annealing and forward selection of variable subsets.
#include "statistics/varselection.h"

#include "foundation/checksums.h"
#include "foundation/random.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kNbTries = 100;
constexpr double kBigCost = 1.7e38;

// A uniformly chosen bit above 0 in the state State; -1 when there is none.
int RandomVarBit(const TBitFld &Set, bool State) {
  // Bits run from 0 to Size(), hence the + 1: with Size() 5 and 2 bits set, 4 are clear.
  const int inState = State ? Set.CountTrueBits() : Set.Size() + 1 - Set.CountTrueBits();
  const int zeroInState = Set.GetBit(0) == State ? 1 : 0;
  // Bit 0 is no variable and is drawn again below; without this test the loop would not end when
  // bit 0 alone has the wanted state.
  if (inState - zeroInState <= 0) return -1;
  int bit;
  do bit = Set.SelectRandomBit(State);
  while (bit <= 0);
  return bit;
}

double ClampTemperature(double Value) {
  if (!(Value <= 1)) return 1;  // also NaN
  return Value <= 0 ? 0 : Value;
}

}  // namespace

TSimAnnealVarSel::TSimAnnealVarSel(QObject *owner)
    : QObject(owner),
      FVarSet(new TBitFld(this)),
      FIncludeVars(new TBitFld(this)),
      FExcludeVars(new TBitFld(this)) {
  for (TBitFld *b : {FVarSet, FIncludeVars, FExcludeVars}) b->SetSize(1);
}

void TSimAnnealVarSel::SetNVars(int Value) {
  if (Value <= 0) return;
  for (TBitFld *b : {FVarSet, FIncludeVars, FExcludeVars}) {
    b->SetSize(Value);
    b->Clear();
  }
  FMaxNVars = Value;
}

void TSimAnnealVarSel::SetMaxNVars(int Value) {
  if (Value < 0) Value = 1;
  FMaxNVars = std::min(Value, NVars());
}

// Held at or above FFinalT, so the order of calls counts: with a final temperature of 0.05, asking
// for 0.01 gives 0.05. To move both lower, set the final one first.
void TSimAnnealVarSel::SetInitialT(double Value) {
  FInitialT = std::max(ClampTemperature(Value), FFinalT);
}

void TSimAnnealVarSel::SetFinalT(double Value) {
  FFinalT = std::min(ClampTemperature(Value), FInitialT);
}

// Keeps the step within 0.001 .. 0.1, NaN giving 0.1. The lower bound limits linear cooling from 1
// to 0 to about 1000 steps.
void TSimAnnealVarSel::SetAlpha(double Value) {
  if (!(Value <= 0.1)) Value = 0.1;
  FAlpha = std::max(Value, 0.001);
}

bool TSimAnnealVarSel::AlwaysIncludeVar(int ix) const {
  return ix >= 1 && ix <= NVars() && FIncludeVars->GetBit(ix);
}

void TSimAnnealVarSel::SetAlwaysIncludeVar(int ix, bool Value) {
  if (ix >= 1 && ix <= NVars()) FIncludeVars->SetBit(ix, Value);
}

bool TSimAnnealVarSel::AlwaysExcludeVar(int ix) const {
  return ix >= 1 && ix <= NVars() && FExcludeVars->GetBit(ix);
}

void TSimAnnealVarSel::SetAlwaysExcludeVar(int ix, bool Value) {
  if (ix >= 1 && ix <= NVars()) FExcludeVars->SetBit(ix, Value);
}

double TSimAnnealVarSel::PercentDone() const {
  // A run between equal temperatures makes no step: nothing is left to do.
  if (FInitialT == FFinalT) return 0;
  return (FCurrentT - FFinalT) * 100 / (FInitialT - FFinalT);
}

// The order decides for a variable marked both ways: it is cleared first and then set, so
// inclusion wins.
void TSimAnnealVarSel::ApplyForcedVars(TBitFld *Set) const {
  Set->CombineWith(FExcludeVars, loANDNot);
  Set->CombineWith(FIncludeVars, loOR);
}

void TSimAnnealVarSel::DefaultNextNbStateHandler(QObject *, TBitFld *CurrentVarSet,
                                                 TBitFld *NextVarSet, bool &Finished) {
  int tries = 0;
  QString hash;
  bool known;
  do {
    ++tries;
    const int n = CurrentVarSet->CountTrueBits();
    // With FMaxNVars 5, a set of 1 grows, a set of 5 shrinks and a set of 3 does either by a coin
    // toss.
    const bool add = n <= 1 ? true : n == FMaxNVars ? false : Random(2) == 0;
    NextVarSet->Clone(CurrentVarSet);
    const int bit = RandomVarBit(*NextVarSet, !add);
    if (bit < 0) {  // nothing to add or to remove: the search cannot go on
      Finished = true;
      return;
    }
    NextVarSet->SetBit(bit, add);
    // This may undo the flip, for instance when a forced-in variable was removed, so the digest is
    // taken after it.
    ApplyForcedVars(NextVarSet);
    hash = SHA1DigestToHex(NextVarSet->Hash());
    known = FHashList.contains(hash);
  } while (known && tries < kNbTries);
  Finished = tries == kNbTries;
  if (!Finished) FHashList.append(hash);
}

// FVarSet ends as the last accepted set, which may cost more than one met earlier. A candidate
// that comes with finished set is still evaluated and may be accepted.
int TSimAnnealVarSel::Execute() {
  FCurrentT = FInitialT;
  double cost = 0, nbCost = 0;
  FVarSet->RandomFill(int(FMaxNVars / 2));
  // Marks bit 0 as excluded, so that ApplyForcedVars strips it from the start set and the default
  // neighbours.
  FExcludeVars->SetBit(0, true);
  ApplyForcedVars(FVarSet);
  TBitFld next;
  next.SetSize(NVars());
  if (OnEvalCost) OnEvalCost(this, FVarSet, cost);
  bool finished = false;
  int steps = 0;
  while (FCurrentT > FFinalT && !finished) {
    if (OnFindNbState)
      OnFindNbState(this, FVarSet, &next, finished);
    else
      DefaultNextNbStateHandler(this, FVarSet, &next, finished);
    if (OnEvalCost) OnEvalCost(this, &next, nbCost);
    // A worse set is taken with probability exp(-increase / temperature): an increase of 0.1
    // passes at about 0.90 when the temperature is 1, but at about 0.14 when it is 0.05.
    if (nbCost < cost || Random() < std::exp(-(nbCost - cost) / FCurrentT)) {
      FVarSet->Clone(&next);
      cost = nbCost;
    }
    FCurrentT = FCoolMode == cmLinear ? FCurrentT - FAlpha : FCurrentT * (1 - FAlpha);
    ++steps;
  }
  return steps;
}

TVarSelEngine::TVarSelEngine(QObject *owner) : QObject(owner) {}

void TVarSelEngine::SetNVars(int Value) {
  if (Value <= 0) return;
  FVarSet.assign(Value, 0);
  FIniVarSet.assign(Value, 0);
}

bool TVarSelEngine::AlwaysIncludeVar(int ix) const {
  return ix >= 1 && ix <= NVars() && FIniVarSet[ix - 1] == 1;
}

// A variable has one mark here, so including it replaces an exclusion, and Value false frees it
// whichever way it was forced.
void TVarSelEngine::SetAlwaysIncludeVar(int ix, bool Value) {
  if (ix >= 1 && ix <= NVars()) FIniVarSet[ix - 1] = Value ? 1 : 0;
}

bool TVarSelEngine::AlwaysExcludeVar(int ix) const {
  return ix >= 1 && ix <= NVars() && FIniVarSet[ix - 1] == -1;
}

void TVarSelEngine::SetAlwaysExcludeVar(int ix, bool Value) {
  if (ix >= 1 && ix <= NVars()) FIniVarSet[ix - 1] = Value ? -1 : 0;
}

void TVarSelEngine::SetNCostParams(int Value) {
  if (Value < 1 || Value > 9) return;
  FCostParams.assign(Value, 0.0);
  FCostMin.assign(Value, true);
}

bool TVarSelEngine::CostMin(int ix) const {
  return ix < 1 || ix > NCostParams() || FCostMin[ix - 1];
}

void TVarSelEngine::SetCostMin(int ix, bool Value) {
  if (ix >= 1 && ix <= NCostParams()) FCostMin[ix - 1] = Value;
}

void TVarSelEngine::SetTargetVarix(int Value) {
  if (Value > 0) FTargetVarix = Value;
}

void TVarSelEngine::ResetBest(TDoubleArray &Best) const {
  for (size_t i = 0; i < Best.size(); ++i) Best[i] = FCostMin[i] ? kBigCost : -kBigCost;
}

// Evaluates a copy, leaving FVarSet alone. Cost value FSelCrit decides, but Best takes over all
// values of the trial. On a tie a minimised cost goes to the later variable, a maximised one stays
// with the earlier.
bool TVarSelEngine::TryVariable(int j, TDoubleArray &Best, TDoubleArray &Trial) {
  TIntArray trialSet = FVarSet;
  trialSet[j - 1] = 2;
  if (OnEvalCost) OnEvalCost(this, trialSet, FTargetVarix, Trial);
  const int c = FSelCrit;
  const bool better = FCostMin[c] ? !(Trial[c] > Best[c]) : Trial[c] > Best[c];
  if (better) Best = Trial;
  return better;
}

int TVarSelEngine::Execute(int CostIx) {
  if (CostIx < 1 || CostIx > NCostParams()) return -1;
  FSelCrit = CostIx - 1;
  bool finished = false;
  TDoubleArray best(NCostParams()), trial(NCostParams());
  FVarSet = FIniVarSet;
  if (FSelMode == vsmBackElim) std::replace(FVarSet.begin(), FVarSet.end(), 0, 2);
  if (OnEvalCost) OnEvalCost(this, FVarSet, FTargetVarix, best);
  int level = 0;
  // Forced-in variables make the starting model a level of its own, reported before the search.
  if (std::any_of(FIniVarSet.begin(), FIniVarSet.end(), [](int m) { return m >= 1 && m <= 10; })) {
    level = 1;
    if (OnProgress) OnProgress(this, 1, FVarSet, best);
  }
  int choice = 0;
  while (!finished) {
    if (OnCheckAbort) OnCheckAbort(this, finished);
    ++level;
    if (FSelMode == vsmForward)
      for (int j = 1; j <= NVars(); ++j)
        if (FVarSet[j - 1] == 0 && TryVariable(j, best, trial)) choice = j;
    // When a level found nothing, choice still names an earlier variable, and marking that again
    // changes nothing.
    if (choice > 0) FVarSet[choice - 1] = 2;
    if (OnProgress) OnProgress(this, level, FVarSet, best);
    // In the first level best holds the starting model's cost, which a variable has to compete
    // with. Later levels start from kBigCost and so compare just their own candidates.
    ResetBest(best);
    // An abort raised above still lets its level complete. With 5 variables and none forced in,
    // the search ends after level 4.
    if (!finished) finished = level >= NVars() - 1;
  }
  return 0;
}
