// Formula transforms: a table of formulas on wine.asc against numpy (data/gen_formulas.py), the
// target syntax, the result codes and their order, empty cells, marks, the value range and the
// formula history.
#include "dataedit/mathtransform.h"

#include "datatable/datatable.h"
#include "shell/commdata.h"
#include "statistics/expreval.h"
#include "tablefixtures.h"
#include "tests/common/rowname.h"
#include "tests/common/testpaths.h"

#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <map>

namespace {

// Formulas are executed on tables with known contents, and afterwards the result code, the
// message, the cells and the stop record are compared. The wine cases take their expectations from
// a text file; the others compute them from the numbering c*100 + r that FillNumbered gives the
// cells. Parameterized groups run small tables with empty cells and tables of 2500 rows, where
// results must agree whether rows are evaluated in blocks or one cell at a time. The formula
// history is global state shared by all runs, so the fixture clears it before each of its tests.
const QString WineFile = (VareloSourceDir() + QStringLiteral("/resources/samples/wine.asc"));

// Cells lists the cells the formula changes; a cell that is not in it must equal the original
// table. StopCol 0 means that no stopping cell is expected.
struct TExpectedFormula {
  QString Formula;
  int Code = 0, StopCol = 0, StopRow = 0;
  std::map<std::pair<int, int>, QString> Cells{};  // "EMPTY" or the value
};

// Fields are separated by tabs and the first one names the kind of line. A FORMULA line opens a
// case and the other kinds write into the last one opened, so they have to come after it.
std::vector<TExpectedFormula> ReadExpected() {
  QFile file((VareloTestData() + QStringLiteral("/formulas_wine.txt")));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
  std::vector<TExpectedFormula> cases;
  QTextStream in(&file);
  in.setEncoding(QStringConverter::Utf8);
  while (!in.atEnd()) {
    const QStringList f = in.readLine().split(u'\t');
    if (f[0] == u"FORMULA") cases.push_back({f[1]});
    if (f[0] == u"CODE") cases.back().Code = f[1].toInt();
    if (f[0] == u"STOP") cases.back().StopCol = f[1].toInt(), cases.back().StopRow = f[2].toInt();
    if (f[0] == u"CELL") cases.back().Cells[{f[1].toInt(), f[2].toInt()}] = f[3];
  }
  return cases;
}

class Formulas : public testing::Test {
 protected:
  void SetUp() override {
    // Without this, formulas run by an earlier test in the same process would show up in the
    // history checks.
    FormulaHistory.fill(QString());
    FormulaHistoryIndex = 1;
    FillNumbered(T, 5, 8);
  }
  // With both limits 0 the results are not clamped: values such as 7 or 602 arrive in the table
  // unchanged.
  int Run(const QString &formula) { return ExecuteFormula(formula, Msg, T, Exp, 0, 0, &Stop); }

  TDataTable T;
  TMathExpression Exp;
  QString Msg;
  TFormulaStop Stop;
};

TEST_F(Formulas, WineFormulasMatchNumpy) {
  TDataTable wine;
  ASSERT_EQ(wine.ImportASC(WineFile), 0);
  const std::vector<TExpectedFormula> cases = ReadExpected();
  ASSERT_EQ(cases.size(), 13u);
  for (const TExpectedFormula &c : cases) {
    SCOPED_TRACE(c.Formula.toStdString());
    // Each formula starts from the original values, as the one before has overwritten some of
    // them.
    T.Clone(&wine);
    EXPECT_EQ(ExecuteFormula(c.Formula, Msg, T, Exp), c.Code) << Msg.toStdString();
    if (c.StopCol > 0) {
      EXPECT_TRUE(Msg.endsWith(
          QStringLiteral(" when calculating cell [%1,%2]").arg(c.StopCol).arg(c.StopRow)))
          << Msg.toStdString();
    }
    for (int col = 1; col <= wine.NrOfColumns(); ++col)
      for (int row = 1; row <= wine.NrOfRows(); ++row) {
        const auto it = c.Cells.find({col, row});
        if (it == c.Cells.end()) {
          ASSERT_EQ(T.Elem(col, row), wine.Elem(col, row)) << col << "," << row;
          ASSERT_EQ(T.CellState(col, row), wine.CellState(col, row));
        } else if (it->second == u"EMPTY") {
          // An empty cell holds the value 0 as well as the state, so both are compared.
          ASSERT_EQ(T.Elem(col, row), 0);
          ASSERT_EQ(T.CellState(col, row), csEmpty);
        } else {
          const double expected = it->second.toDouble();
          // The tolerance grows with the value: 1e-12 up to magnitude 1, and 5e-10 for an expected
          // 500.
          ASSERT_NEAR(T.Elem(col, row), expected, 1e-12 * std::max(1.0, std::fabs(expected)))
              << col << "," << row;
        }
      }
  }
}

TEST_F(Formulas, TargetsAndResultCodes) {
  struct TCase {
    const char *Formula;
    int Code;
    const char *Msg;
  };
  // Some cases fix which check comes first. "(C1) = (2" breaks two rules and reports the
  // unbalanced parentheses, so balance is tested before the left side. "C1 = 2)(" has as many
  // opening as closing ones, so equal counts are not enough.
  const TCase cases[] = {
      {"C1 2", frNoAssignment, "MSG_missing_assignment"},
      {"C1 = sum(ALL)", frAllOnRight, "MSG_RIGHTVAR_ALL"},
      {"CX$$ = 1 + C1", frUndefinedTarget, "MSG_target_undefined"},
      {"X = 1", frBadTarget, "MSG_formula_wrongid"},
      {"C6 = 1", frBadTarget, "MSG_formula_wrongid"},  // first bound beyond the table
      {"C0 = 1", frBadTarget, "MSG_formula_wrongid"},
      {"C2:C0 = 1", frBadTarget, "MSG_formula_wrongid"},
      {"MARKEDR5 = 1", frBadTarget, "MSG_formula_wrongid"},  // the R belongs to MARKED
      {"(C1) = 2", frLeftParens, "MSG_formula_left_side"},
      {"C1 = (2", frUnbalanced, "MSG_formula_parantheses"},
      {"(C1) = (2", frUnbalanced, "MSG_formula_parantheses"},
      {"C1 = 2)(", frUnbalanced, "MSG_formula_parantheses"},
  };
  TDataTable before;
  before.Clone(&T);
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Formula);
    EXPECT_EQ(Run(c.Formula), c.Code);
    EXPECT_EQ(Msg, c.Msg);
    EXPECT_EQ(T.Elem(1, 1), before.Elem(1, 1));
  }
  // A formula that was refused does not enter the history.
  EXPECT_TRUE(FormulaHistoryNewestFirst().isEmpty());
}

TEST_F(Formulas, RangesAssignmentsAndBlanks) {
  struct TCase {
    const char *Formula;
    int C1, R1, C2, R2;  // the cells that become 7
  };
  // A part left out of a bound stands for the whole extent: "C3R2:R4" runs to the last column. An
  // end beyond the table is cut, so C99 becomes 5. The reversed "C4:C2" is accepted and touches no
  // cell, which the rectangle 0, 0, -1, -1 expresses.
  const TCase cases[] = {
      {"c1 = 7", 1, 1, 1, 8},        {"C1:=7", 1, 1, 1, 8},       {" C 2 R 3 = 7 ", 2, 3, 2, 3},
      {"R5 = 7", 1, 5, 5, 5},        {"C2:C4 = 7", 2, 1, 4, 8},   {"R2:R3 = 7", 1, 2, 5, 3},
      {"C2R3:C3R5 = 7", 2, 3, 3, 5}, {"C4:C99 = 7", 4, 1, 5, 8},  {"ALL = 7", 1, 1, 5, 8},
      {"C3R2:R4 = 7", 3, 2, 5, 4},   {"C4:C2 = 7", 0, 0, -1, -1},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Formula);
    // Restores the cells that the previous case set to 7.
    FillNumbered(T, 5, 8);
    EXPECT_EQ(Run(c.Formula), frOK) << Msg.toStdString();
    for (int col = 1; col <= 5; ++col)
      for (int row = 1; row <= 8; ++row) {
        const bool in = col >= c.C1 && col <= c.C2 && row >= c.R1 && row <= c.R2;
        EXPECT_EQ(T.Elem(col, row), in ? 7 : col * 100 + row) << col << "," << row;
      }
  }
}

TEST_F(Formulas, ANominalTargetChangesNothing) {
  T.SetMScaleType(3, stNominal);
  // The nominal column 3 lies in the middle of the range, yet column 2 in front of it stays as it
  // was, so the scale types are checked before the first cell is written.
  EXPECT_EQ(Run("C2:C4 = 1"), frCategorialTarget);
  EXPECT_EQ(Msg, "MSG_categorial_target_vars");
  EXPECT_EQ(T.Elem(2, 1), 201);
  EXPECT_EQ(Run("C2 = C3 + 1"), frOK);  // reading a nominal column is allowed
  EXPECT_EQ(T.Elem(2, 1), 302);
}

TEST_F(Formulas, EmptyCellsMarksAndTheCellItself) {
  T.SetIsEmpty(1, 4, true);
  T.SetCellState(2, 2, csMarkA | csNotNumber);
  EXPECT_EQ(Run("C2 = C1 + 1"), frOK);
  // C1 is empty in row 4, so the target there becomes empty with value 0 and is counted in
  // LeftEmpty, while the run still returns frOK.
  EXPECT_EQ(T.Elem(2, 4), 0);
  EXPECT_EQ(T.CellState(2, 4), csEmpty);
  EXPECT_EQ(Stop.LeftEmpty, 1);
  EXPECT_EQ(T.Elem(2, 3), 104);
  EXPECT_EQ(T.CellState(2, 2), csMarkA);  // the mark stays, the not-a-number bit goes
  T.SetCellState(3, 5, csMarkB);
  // Either mark makes a cell a target: [2,2] carries csMarkA and [3,5] csMarkB. Its unmarked
  // neighbour [3,4] keeps 304.
  EXPECT_EQ(Run("MARKED = 0"), frOK);
  EXPECT_EQ(T.Elem(2, 2), 0);
  EXPECT_EQ(T.Elem(3, 5), 0);
  EXPECT_EQ(T.Elem(3, 4), 304);
  // The degree sign reads the target cell itself, so 301 becomes 602.
  EXPECT_EQ(Run("C3 = \u00B0*2"), frOK);
  EXPECT_EQ(T.Elem(3, 1), 602);
  EXPECT_EQ(Run("C4 = C1R4 + C9"), frOK);  // an empty cell and one outside the table
  EXPECT_EQ(T.CellState(4, 1), csEmpty);
  // The empty C1R4 is read for every row of the target, so all rows end up empty and are counted.
  EXPECT_EQ(Stop.LeftEmpty, T.NrOfRows());
  EXPECT_EQ(Run("C5 = rix + 10*cix + NRow + NCol/100"), frOK);
  // rix is the row and cix the column of the target cell; with 8 rows and 5 columns this gives
  // 61.05 in row 3.
  EXPECT_DOUBLE_EQ(T.Elem(5, 3), 3 + 50 + 8 + 0.05);
}

TEST_F(Formulas, AnEvaluationErrorStopsAtItsCell) {
  T.SetElem(2, 7, 0);
  EXPECT_EQ(Run("C5 = C1/C2"), frEvaluation);
  EXPECT_TRUE(Msg.endsWith(" when calculating cell [5,7]")) << Msg.toStdString();
  EXPECT_FALSE(Msg.startsWith("Component"));
  // Rows before the stop keep their new quotients, while the failing cell and those after it keep
  // the old values, as 507 in row 7 shows.
  EXPECT_DOUBLE_EQ(T.Elem(5, 6), 106.0 / 206.0);
  EXPECT_EQ(T.Elem(5, 7), 507);
  EXPECT_TRUE(FormulaHistoryNewestFirst().isEmpty());
  EXPECT_EQ(Run("C5 = C1 +* 2"), frEvaluation);
  // A malformed expression is reported at the first target cell, since it fails as soon as that
  // cell is evaluated.
  EXPECT_TRUE(Msg.endsWith(" when calculating cell [5,1]")) << Msg.toStdString();
  EXPECT_EQ(Run("C5 = nosuchname"), frEvaluation);
}

// A small table with missing measurements: C1 is empty in row 5 and C2 in row 4. Both the
// evaluation of blocks of rows and the one cell by cell (which rix forces) take a row that reads
// an empty cell as empty, also where the 0 it reads is no valid argument, and go on; a real error
// stops the run, the rows before it keeping their values.
struct TEmptyInputCase {
  const char *Name, *Formula;
  int Code, StopRow;                     // StopRow: the row of column 3 where an error stops
  std::function<double(int row)> Value;  // of C3 in the rows that hold a number afterwards
};

// GoogleTest finds this overload through the namespace of the type and prints the name; otherwise
// a failure would show the raw bytes of the struct.
void PrintTo(const TEmptyInputCase &c, std::ostream *os) {
  *os << c.Name;
}

class EmptyInputs : public testing::TestWithParam<TEmptyInputCase> {};

TEST_P(EmptyInputs, GiveEmptyCellsAndTheRunGoesOn) {
  const TEmptyInputCase &c = GetParam();
  TDataTable t;
  FillNumbered(t, 3, 6);
  t.SetIsEmpty(1, 5, true);
  t.SetIsEmpty(2, 4, true);
  TMathExpression exp;
  QString msg;
  TFormulaStop stop;
  ASSERT_EQ(ExecuteFormula(c.Formula, msg, t, exp, 0, 0, &stop), c.Code) << msg.toStdString();
  // The last row that was finished: 5 when the run stops in row 6, and all 6 rows when it does not
  // stop.
  const int last = c.StopRow > 0 ? c.StopRow - 1 : 6;
  for (int row = 1; row <= last; ++row) {
    SCOPED_TRACE(row);
    if (row == 4 || row == 5) {
      EXPECT_EQ(t.CellState(3, row), csEmpty);
    } else {
      EXPECT_EQ(t.CellState(3, row), 0);
      EXPECT_DOUBLE_EQ(t.Elem(3, row), c.Value(row));
    }
  }
  // From the stopping row on, column 3 still has its original numbers.
  for (int row = last + 1; row <= 6; ++row) EXPECT_EQ(t.Elem(3, row), 300 + row);
  if (c.StopRow == 0) return;
  EXPECT_TRUE(msg.endsWith(QStringLiteral(" when calculating cell [3,%1]").arg(c.StopRow)))
      << msg.toStdString();
  EXPECT_EQ(stop.Col, 3);
  EXPECT_EQ(stop.Row, c.StopRow);
}

// Each formula comes in two versions; adding 0*rix leaves the value alone but forces evaluation
// cell by cell. In ln(104 - C1), row 1 gives ln(3), row 4 gives ln(0) but has an empty C2, and row
// 6 gives ln(-2) with both inputs filled, which is a real error.
INSTANTIATE_TEST_SUITE_P(
    Cases, EmptyInputs,
    testing::Values(
        TEmptyInputCase{"LogarithmOfEmptyCellInBlocks", "C3 = ln(C1) + 2*C2", frOK, 0,
                        [](int r) { return std::log(100.0 + r) + 2 * (200.0 + r); }},
        TEmptyInputCase{"LogarithmOfEmptyCellCellByCell", "C3 = ln(C1) + 2*C2 + 0*rix", frOK, 0,
                        [](int r) { return std::log(100.0 + r) + 2 * (200.0 + r); }},
        // Row 4 fails on ln(0) before it reads the empty C2; row 6 fails on numbers alone.
        TEmptyInputCase{"RealErrorAfterEmptyRowsInBlocks", "C3 = ln(104 - C1) + C2", frEvaluation,
                        6, [](int r) { return std::log(4.0 - r) + 200 + r; }},
        TEmptyInputCase{"RealErrorAfterEmptyRowsCellByCell", "C3 = ln(104 - C1) + C2 + 0*rix",
                        frEvaluation, 6, [](int r) { return std::log(4.0 - r) + 200 + r; }}),
    [](const auto &info) { return std::string(info.param.Name); });

TEST(FormulaStop, NamesTheColumnsAndRowsChangedBeforeIt) {
  TDataTable t;
  FillNumbered(t, 4, 6);
  TMathExpression exp;
  QString msg;
  TFormulaStop stop;
  // Column 2 never divides by zero, column 3 does in row 2.
  ASSERT_EQ(ExecuteFormula("C2:C3 = 1/(10*cix - 30 + rix - 2)", msg, t, exp, 0, 0, &stop),
            frEvaluation);
  EXPECT_DOUBLE_EQ(t.Elem(2, 6), 1.0 / (6 - 12));
  EXPECT_DOUBLE_EQ(t.Elem(3, 1), -1);
  EXPECT_EQ(t.Elem(3, 2), 302);
  std::vector<TFormulaText> texts = ChangedBeforeStop(stop);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].Key, "MSG_formula_changed_columns");
  // First and last column, then first and last row of the finished columns.
  EXPECT_EQ(texts[0].Params, QStringList({"2", "2", "1", "6"}));
  EXPECT_EQ(texts[1].Key, "MSG_formula_changed_rows");
  // First and last row, then the column that was left unfinished.
  EXPECT_EQ(texts[1].Params, QStringList({"1", "1", "3"}));
  // Column 3 gets -1 in rows 3 to 6, and column 4 fails in its first target row. No column is
  // partly done, so the text about rows is missing.
  ASSERT_EQ(ExecuteFormula("C3R3:C4R6 = 1/(cix - 4)", msg, t, exp, 0, 0, &stop), frEvaluation);
  texts = ChangedBeforeStop(stop);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Key, "MSG_formula_changed_columns");
  EXPECT_EQ(texts[0].Params, QStringList({"3", "3", "3", "6"}));
  // The very first cell fails, so there is nothing to report.
  ASSERT_EQ(ExecuteFormula("C2 = 1/0", msg, t, exp, 0, 0, &stop), frEvaluation);
  EXPECT_TRUE(ChangedBeforeStop(stop).empty());
  // The same stop record is passed again; after a run without error it must not report the cells
  // of an earlier one.
  ASSERT_EQ(ExecuteFormula("C2 = 1", msg, t, exp, 0, 0, &stop), frOK);
  EXPECT_TRUE(ChangedBeforeStop(stop).empty());
}

TEST_F(Formulas, ValuesAreClampedToTheGridRange) {
  // Column 1 holds 101 to 108 and the limits are 102 and 105: 101 is raised, 104 passes and 108 is
  // lowered.
  EXPECT_EQ(ExecuteFormula("C1 = C1", Msg, T, Exp, 102, 105), frOK);
  EXPECT_EQ(T.Elem(1, 1), 102);
  EXPECT_EQ(T.Elem(1, 4), 104);
  EXPECT_EQ(T.Elem(1, 8), 105);
}

TEST_F(Formulas, HistoryKeepsSixteenDistinctFormulasNewestFirst) {
  EXPECT_EQ(Run("C1 = 1"), frOK);
  // Repeating the newest formula adds no second entry.
  EXPECT_EQ(Run("C1 = 1"), frOK);
  EXPECT_EQ(FormulaHistoryNewestFirst(), QStringList({"C1 = 1"}));
  // Together with "C1 = 1" these make 17 different formulas, one more than the history holds, so
  // the oldest drops out.
  for (int i = 2; i <= 17; ++i) ASSERT_EQ(Run(QStringLiteral("C1 = %1").arg(i)), frOK);
  QStringList h = FormulaHistoryNewestFirst();
  ASSERT_EQ(h.size(), 16);
  EXPECT_EQ(h.first(), "C1 = 17");
  EXPECT_EQ(h.last(), "C1 = 2");
  EXPECT_EQ(Run("C1 = 5"), frOK);  // an older one moves to the front, the order stays
  h = FormulaHistoryNewestFirst();
  ASSERT_EQ(h.size(), 16);
  EXPECT_EQ(h[0], "C1 = 5");
  EXPECT_EQ(h[1], "C1 = 17");
  EXPECT_EQ(h.last(), "C1 = 2");
  EXPECT_EQ(h.count("C1 = 5"), 1);
}

// Tables longer than the rows the formula evaluates at once: cells that read cells written
// before them, the evaluator's own errors and substitutes, and results of other kinds than reals.
struct TLongCase {
  const char *Name, *Formula;
  // When set, a domain error puts the evaluator's error value into the cell instead of stopping
  // the run.
  bool BlockExceptions;
  int Code, StopRow;  // StopRow: the cell [5, StopRow] where an error stops, else 0
  std::function<double(int col, int row)> Value;  // of every cell afterwards
};

void PrintTo(const TLongCase &c, std::ostream *os) {
  *os << c.Name;
}

// The table's cells before the formula: FillNumbered with a 0 in [2,1500].
double Numbered(int col, int row) {
  return col == 2 && row == 1500 ? 0 : col * 100 + row;
}

class LongFormulas : public testing::TestWithParam<TLongCase> {};

TEST_P(LongFormulas, KeepTheCellByCellResults) {
  const TLongCase &c = GetParam();
  TDataTable t;
  FillNumbered(t, 5, 2500);
  t.SetElem(2, 1500, 0);
  TMathExpression exp;
  exp.SetBlockExceptions(c.BlockExceptions);
  // An error value other than 0 can be told apart from an ordinary zero result.
  exp.SetErrorValue(-1.0);
  QString msg;
  ASSERT_EQ(ExecuteFormula(c.Formula, msg, t, exp), c.Code) << msg.toStdString();
  if (c.StopRow > 0) EXPECT_TRUE(msg.endsWith(QStringLiteral("[5,%1]").arg(c.StopRow)));
  for (int col = 1; col <= 5; ++col)
    for (int row = 1; row <= 2500; ++row) {
      const double want = c.Value(col, row);
      // Comparing the bits demands the same rounding in both ways of evaluating and tells -0.0
      // from 0.0, which a plain comparison takes as equal.
      ASSERT_EQ(std::bit_cast<uint64_t>(t.Elem(col, row)), std::bit_cast<uint64_t>(want))
          << col << "," << row << ": " << t.Elem(col, row) << " against " << want;
      ASSERT_EQ(t.CellState(col, row), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LongFormulas,
    testing::Values(TLongCase{"ACellWrittenBefore", "C2 = C2R1 + 1", false, frOK, 0,
                              [](int col, int row) {
                                // Row 1 computes 201 + 1 = 202. The rows below read that new value
                                // and become 203; with the old one they would become 202.
                                return col != 2 ? Numbered(col, row) : row == 1 ? 202 : 203;
                              }},
                    TLongCase{"ARowWrittenBefore", "R2:R3 = R2 + 1", false, frOK, 0,
                              [](int col, int row) {
                                // In column 1, row 2 becomes 103, and row 3 reads it and becomes
                                // 104. Had it read the old 102, row 3 would come out as 103, its
                                // original value.
                                return row == 2 || row == 3 ? Numbered(col, row) + 1
                                                            : Numbered(col, row);
                              }},
                    TLongCase{"AColumnWrittenBefore", "C3:C4 = C3 + C4", false, frOK, 0,
                              [](int col, int row) {
                                const double c3 = Numbered(3, row), c4 = Numbered(4, row);
                                // Column 4 reads column 3 after it was rewritten: in row 1, 301 +
                                // 401 = 702, then 702 + 401 = 1103.
                                return col == 3   ? c3 + c4
                                       : col == 4 ? (c3 + c4) + c4
                                                  : Numbered(col, row);
                              }},
                    TLongCase{"DivisionByZeroStops", "C5 = C1 / C2", false, frEvaluation, 1500,
                              [](int col, int row) {
                                // [2,1500] is 0, so column 5 has quotients up to row 1499 and its
                                // original numbers from there on.
                                return col == 5 && row < 1500 ? Numbered(1, row) / Numbered(2, row)
                                                              : Numbered(col, row);
                              }},
                    TLongCase{"DomainErrorsGiveTheErrorValue", "C5 = ln(C1 - 1000)", true, frOK, 0,
                              [](int col, int row) {
                                // C1 - 1000 is row - 900: up to row 900 the argument is 0 or
                                // negative and gives the error value, and row 901 gives ln(1) = 0.
                                return col != 5     ? Numbered(col, row)
                                       : row <= 900 ? -1
                                                    : std::log(100.0 + row - 1000);
                              }},
                    TLongCase{"PowersOfNegativeAndZeroBases", "C5 = -(C1 - 1200)^1 + (C1 - 1200)^2",
                              false, frOK, 0, [](int col, int row) {
                                // The base is 0 in row 1100 and negative above it. In row 1099 it
                                // is -1, so the powers are -1 and 1 and the result is 1 + 1 = 2.
                                const double a = 100.0 + row - 1200;
                                if (col != 5) return Numbered(col, row);
                                if (a == 0) return 0.0;  // integer 0 and 0: no negative zero
                                // Powers are expected as exp(n * ln|a|) with the sign put back for
                                // the odd exponent. Since bits are compared, a * a would not do:
                                // it may round differently in the last place.
                                const double p1 = std::exp(1 * std::log(std::fabs(a))),
                                             p2 = std::exp(2 * std::log(std::fabs(a)));
                                return -(a < 0 ? -p1 : p1) + p2;
                              }}));

}  // namespace
