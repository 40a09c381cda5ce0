// Formula transforms of the data matrix: a target on the left ("C3", "R1:R10", "MARKED", ...),
// an expression of the evaluator on the right, cells recomputed one by one; and the formula
// history the successful formulas enter.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class TDataTable;
class TMathExpression;

enum TFormulaResult : int {
  frOK = 0,
  frNoAssignment = -1,      // "MSG_missing_assignment"
  frBadTarget = -2,         // "MSG_formula_wrongid"
  frLeftParens = -3,        // "MSG_formula_left_side"
  frUnbalanced = -4,        // "MSG_formula_parantheses"
  frEvaluation = -5,        // the evaluator's text and the cell
  frUndefinedTarget = -6,   // "MSG_target_undefined"
  frAllOnRight = -7,        // "MSG_RIGHTVAR_ALL"
  frCategorialTarget = -8,  // "MSG_categorial_target_vars"
};

// The cells a formula writes, 1-based and inclusive; empty when a last bound lies before its
// first.
struct TFormulaTarget {
  int FirstCol = 1, FirstRow = 1, LastCol = 0, LastRow = 0;
  bool MarkedOnly = false;
};

enum TTargetParse : int {
  tpOK,
  tpUnreadable,  // no bound at all: the target spans the whole table for the scale check
  tpOutside      // a bound of 0, or a first bound beyond the table
};

// Reads the normalised (upper case, no blanks) left side against a table of NCols x NRows.
// "ALL" and "MARKED" alone are the whole table; last bounds beyond the table are lowered to its
// end.
TTargetParse ParseFormulaTarget(const QString &Left, int NCols, int NRows, TFormulaTarget &Target);

// Where an evaluation error stopped a formula: the target it ran over and the cell (Col 0 when
// it did not stop there).
struct TFormulaStop {
  TFormulaTarget Target;
  int Col = 0, Row = 0;
  // The target cells the run left empty because the formula read a cell without a number.
  int LeftEmpty = 0;
};

// Computes the target cells of Table from the formula fstr ("C3 = ln(C1) + 2*C2") with MathExp,
// column by column, row by row. Cells whose formula reads a cell without a number (or outside
// the table) become 0 in the empty state, also where the 0 read makes the formula fail (ln(0));
// the others get the value, clamped to [VRangeLow, VRangeHigh] unless both are 0, and lose their
// not-a-number and empty bits. A TFormulaResult; errmsg tells why (an evaluation error stops at
// its cell, given in Stop; the cells before it keep their new values). On success the formula
// enters the history. Announces one change of the data when cells were written; sends no
// broadcast.
int ExecuteFormula(const QString &fstr, QString &errmsg, TDataTable &Table,
                   TMathExpression &MathExp, double VRangeLow = 0, double VRangeHigh = 0,
                   TFormulaStop *Stop = nullptr);

// A text to be translated: its key and the parameters.
struct TFormulaText {
  QString Key;
  QStringList Params;
};

// What a stopped formula changed before its stop: the whole columns before the stopping one,
// then the rows before the stopping row in it; nothing when it stopped at its first cell.
std::vector<TFormulaText> ChangedBeforeStop(const TFormulaStop &Stop);

// The formula becomes the newest entry of the history: a stored equal one moves there (the
// entries after it move one step back), else it overwrites the oldest.
void AddToFormulaHistory(const QString &Formula);
// The entries of the history, newest first, empty slots left out.
QStringList FormulaHistoryNewestFirst();
