// The searches of the variable selection window: the fit and scores of one sub-model, forward
// selection, backward elimination, stepwise regression, all possible combinations and simulated
// annealing, the rows they report, the choice of the best row and the progress estimate. Worker
// safe: a search reads only its problem and stops at the next fit once CalcAbort is set.
#pragma once

#include "foundation/basetypes.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <vector>

class TDataTable;

enum TVarSelSearch : int {
  vssForward = 0,
  vssBackward = 1,
  vssStepwise = 2,
  vssCombinations = 3,
  vssAnnealing = 4
};

// The cost and text of a sub-model without residual degrees of freedom.
inline constexpr double VarSelHuge = 1.7e38;

// What a search works on. Columns are data column numbers 1..NV.
struct TVarSelProblem {
  int NV = 0;
  int n = 0;
  bool ThroughOrigin = false;
  TDouble2DArray X;            // X[col - 1][row - 1]
  TDoubleArray Y;              // the target, all rows
  std::vector<int> Included;   // forced in, list order
  std::vector<bool> Excluded;  // per column (index col - 1), the target among them
  int Threads = 1;             // fits of one step run on this many threads
};
// The problem of a data table: all columns over the rows where the target holds a number (the
// window has checked that the candidate columns miss their numbers in the same rows).
TVarSelProblem VarSelProblemOf(const TDataTable &Data, int Target, const std::vector<int> &Included,
                               const std::vector<bool> &Excluded, bool ThroughOrigin);

// The scores of one sub-model; not Fitted when n - k' - c <= 0 or the solver failed (RMS
// VarSelHuge, MinT 0).
struct TSubModelFit {
  bool Fitted = false;
  double RMS = VarSelHuge, MinT = 0, AIC = 0, BIC = 0, F = 0, R2 = 0;
  TDoubleArray AbsT;  // |t| per variable of the sub-model, in its order
};
TSubModelFit FitSubModel(const TVarSelProblem &P, const std::vector<int> &Columns);

// One row of the result list: the full column list, the texts of its seven cells (column 1 cut
// to 255 characters), and its scores.
struct TVarSelRow {
  std::vector<int> Columns;
  QStringList Cells;
  TSubModelFit Fit;
};
// The row of a fit. StepRow gives the RMS 5 decimals; Annealing joins the ascending columns
// with "," and aligns F at its decimal point.
TVarSelRow MakeVarSelRow(const std::vector<int> &Columns, const TSubModelFit &Fit, bool StepRow,
                         bool Annealing);

// The progress of a search, called on the searching thread after every step: the number of fits
// so far, and the rows written so far. Feedback (may be empty) hears the columns of every
// 1000th combination.
struct TVarSelListener {
  std::function<void(int Fits)> OnProgress;
  std::function<void(const TVarSelRow &Row)> OnRow;
  std::function<void(const std::vector<int> &Columns)> OnCombination;
  std::function<void(double PercentDone)> OnAnnealProgress;
};

// Runs a search; Criterion (0..5: RMS, min|t|, AIC, BIC, F, r2) steers forward selection, Alpha
// the cooling of simulated annealing. The rows in list order (annealing's sorted by F, largest
// first). Aborted is set when CalcAbort stopped it.
std::vector<TVarSelRow> RunVarSelSearch(const TVarSelProblem &P, TVarSelSearch Mode, int Criterion,
                                        double Alpha, const TVarSelListener &Listener,
                                        bool &Aborted);

// The index of the best row (0-based), -1 for none.
int ChooseBestVarSelRow(TVarSelSearch Mode, const std::vector<TVarSelRow> &Rows, int n);

// The estimated number of fits of a search with k free candidates and a included columns.
int VarSelProgressMax(TVarSelSearch Mode, int k, int a, int n);

// Columns whose missing cells (not a number, empty) differ from the target's in any row, among
// those not excluded.
std::vector<int> MismatchedMissingColumns(const TDataTable &Data, int Target,
                                          const std::vector<bool> &Excluded);

// The hand-over's "MLRInVars" of a row: the numbers of its list text with every "," turned into
// a blank (two blanks between the numbers of a step row, one for an annealing row).
QString HandOverInVars(const std::vector<int> &Columns, bool Annealing);

// The squared correlation of every column on the other columns that are not excluded (NaN for
// the excluded ones, the target among them), fitted on the problem's threads.
TDoubleArray CollinearitySurvey(const TVarSelProblem &P, const TVarSelListener &Listener);
