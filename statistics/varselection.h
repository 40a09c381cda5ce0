// Variable selection engines: simulated annealing over variable subsets and level-wise forward
// selection. Neither touches data: every candidate set goes to the caller's cost event.
#pragma once

#include "foundation/basetypes.h"
#include "foundation/bitfield.h"

#include <QObject>
#include <QStringList>

#include <functional>

enum TSimAnnCoolMode : int { cmLinear = 0, cmExponential = 1 };

// The caller writes the cost of VarSet (lower is better).
using TOnEvalCostSimAnneal = std::function<void(QObject *Sender, TBitFld *VarSet, double &Cost)>;
// Writes a neighbour of CurrentVarSet into NextVarSet; Finished := true ends the search.
using TOnFindNbStateVarSel = std::function<void(QObject *Sender, TBitFld *CurrentVarSet,
                                                TBitFld *NextVarSet, bool &Finished)>;

// Variables are the bits 1..NVars of the sets; bit 0 never belongs to a selection.
class TSimAnnealVarSel : public QObject {
  Q_OBJECT

 public:
  explicit TSimAnnealVarSel(QObject *owner = nullptr);

  int NVars() const { return FVarSet->Size(); }
  // Values <= 0 are ignored; the sets are resized and cleared and MaxNVars := Value.
  void SetNVars(int Value);
  int MaxNVars() const { return FMaxNVars; }
  void SetMaxNVars(int Value);
  double InitialT() const { return FInitialT; }
  void SetInitialT(double Value);
  double FinalT() const { return FFinalT; }
  void SetFinalT(double Value);
  double Alpha() const { return FAlpha; }
  void SetAlpha(double Value);
  TSimAnnCoolMode CoolMode() const { return FCoolMode; }
  void SetCoolMode(TSimAnnCoolMode Value) { FCoolMode = Value; }
  bool AlwaysIncludeVar(int ix) const;
  void SetAlwaysIncludeVar(int ix, bool Value);
  bool AlwaysExcludeVar(int ix) const;
  void SetAlwaysExcludeVar(int ix, bool Value);
  // 100 at the start of a run, falling towards 0 at its end.
  double PercentDone() const;
  // The accepted set of the last run.
  const TBitFld *VarSet() const { return FVarSet; }

  TOnEvalCostSimAnneal OnEvalCost;
  TOnFindNbStateVarSel OnFindNbState;

  // One variable more or fewer, never a set met before (up to 100 tries; Finished after the
  // 100th). A set with nothing to add or remove is returned unchanged with Finished set.
  void DefaultNextNbStateHandler(QObject *Sender, TBitFld *CurrentVarSet, TBitFld *NextVarSet,
                                 bool &Finished);
  // Runs the search; returns the number of steps made.
  int Execute();

 private:
  // Sets the forced variables and clears the excluded ones of Set.
  void ApplyForcedVars(TBitFld *Set) const;

  double FInitialT = 1.0;
  double FFinalT = 0.05;
  double FAlpha = 0.01;
  double FCurrentT = 1.0;
  int FMaxNVars = 1;
  TSimAnnCoolMode FCoolMode = cmLinear;
  TBitFld *FVarSet;
  TBitFld *FIncludeVars;
  TBitFld *FExcludeVars;
  // Digests of the sets visited, kept over runs.
  QStringList FHashList;
};

enum TVarSelMode : int { vsmForward = 0, vsmStepwise = 1, vsmBackElim = 2, vsmComplete = 3 };

// The caller writes the NCostParams cost values of the model on the variables marked above 0.
using TOnEvalCostVarSel = std::function<void(QObject *Sender, const TIntArray &InVarSet,
                                             int TargetVarix, TDoubleArray &Cost)>;
// A finished level.
using TOnProgressVarSel =
    std::function<void(QObject *Sender, int Level, const TIntArray &VarSet, TDoubleArray &Cost)>;

// Marks per variable (element j-1 for variable j): 0 free, 1 forced in, -1 excluded, 2 selected.
class TVarSelEngine : public QObject {
  Q_OBJECT

 public:
  explicit TVarSelEngine(QObject *owner = nullptr);

  int NVars() const { return int(FVarSet.size()); }
  // Values <= 0 are ignored; all marks become 0.
  void SetNVars(int Value);
  bool AlwaysIncludeVar(int ix) const;
  void SetAlwaysIncludeVar(int ix, bool Value);
  bool AlwaysExcludeVar(int ix) const;
  void SetAlwaysExcludeVar(int ix, bool Value);
  int NCostParams() const { return int(FCostParams.size()); }
  // Only 1..9 are taken; every cost value becomes minimised.
  void SetNCostParams(int Value);
  // Whether cost value ix (from 1) is minimised; true outside 1..NCostParams.
  bool CostMin(int ix) const;
  void SetCostMin(int ix, bool Value);
  int TargetVarix() const { return FTargetVarix; }
  void SetTargetVarix(int Value);
  TVarSelMode VarSelMode() const { return FSelMode; }
  void SetVarSelMode(TVarSelMode Value) { FSelMode = Value; }
  double PercentDone() const { return 100; }
  // The marks of the last run.
  const TIntArray &VarSet() const { return FVarSet; }

  TOnEvalCostVarSel OnEvalCost;
  TOnProgressVarSel OnProgress;
  // Never raised: the forward search needs no neighbour step.
  TOnFindNbStateVarSel OnFindNbState;
  TOnCheckAbortEvent OnCheckAbort;

  void DefaultNextNbStateHandler(QObject *, TBitFld *, TBitFld *, bool &) {}
  // Forward selection deciding on cost value CostIx (from 1); 0, or -1 for a CostIx outside
  // 1..NCostParams (nothing done). A level at which no free variable beats the best keeps the set.
  int Execute(int CostIx);

 private:
  // A copy of the working set with variable j selected, if its cost beats Best.
  bool TryVariable(int j, TDoubleArray &Best, TDoubleArray &Trial);
  void ResetBest(TDoubleArray &Best) const;

  TVarSelMode FSelMode = vsmForward;
  int FSelCrit = 0;
  TIntArray FIniVarSet{0};
  TIntArray FVarSet{0};
  int FTargetVarix = 0;
  TBoolArray FCostMin{true};
  TDoubleArray FCostParams = TDoubleArray(1);
};
