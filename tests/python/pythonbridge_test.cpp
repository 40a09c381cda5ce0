// The Python bridge against the real interpreter: the round trip of the data set, the mends of
// the read-back, output, input, abort, the refused second run and the package checks.
#include "scripting/python/pythonbridge.h"

#include "datatable/datatable.h"
#include "foundation/calcprogress.h"
#include "scripting/library/scriptoutput.h"
#include "scripting/python/pythonengine.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/progdirs.h"
#include "tests/common/testpaths.h"
#include "tests/python/boundedscripts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Runs short Python scripts through ExecutePyScript against one embedded interpreter and checks
// what comes back: the current table, the result matrix, the output lines and the error text. The
// fixture gives each test a fresh table, but the interpreter lives on, so modules and names of the
// main namespace pass from one run to the next, and some tests build on that. The table counts
// from 1 and takes the column first, while a script's arrays count from 0 and take the row first,
// so Elem(2, 3) is dstore[2, 1].
const QString Wine = (VareloSourceDir() + QStringLiteral("/resources/samples/wine.asc"));
const QString Head =
    QStringLiteral("import varelo as vr\nfrom varelo import *\nimport numpy as np\n");

class PythonBridgeTest : public ::testing::Test {
 protected:
  // A test that needs a new start in its middle calls this again. It leaves column and row names
  // alone, so a test that compares names has to set them itself.
  void SetUp() override {
    ASSERT_TRUE(PythonEngineLoaded) << "the embedded interpreter did not start";
    ASSERT_TRUE(NumpyPresent);
    Table().Resize(3, 4);
    // Class number 0 everywhere lets a test tell an untouched row from one a script wrote to.
    Table().SetRowAttributes(0);
    for (int c = 1; c <= 3; ++c)
      for (int r = 1; r <= 4; ++r) {
        // Each cell gets its own value, column 2 row 3 being 23, so swapped or shifted indices
        // show up in a comparison.
        Table().SetElem(c, r, c * 10 + r);
        Table().SetCellState(c, r, 0);
      }
    CurrentDataComment.clear();
    // Has to follow the Resize, as the matrix takes its row count from the current table: here one
    // column of 4 values.
    Res = DataSetResultMatrix();
  }

  static TDataTable &Table() { return CurrentDataTable(); }

  // With Protect false the script's changes are read back into the table and Res. Out is not
  // cleared here, so within one test the lines of several runs add up.
  int Run(const QString &Script, bool Protect = false, const TDouble2DArray &MatX = {}) {
    return ExecutePyScript(Script, &Out, Protect, {}, MatX, {}, Res, Error);
  }

  TScriptOutput Out{TPythonEngine::MaxOutputLines};
  // Outer index is the column: {{1, 2, 3, 4}} is one column of four rows, which a script sees as
  // shape (4, 1).
  TDouble2DArray Res;
  QString Error;
};

// The comment as the loader keeps it, without "<p>": storing it wrapped would announce a new
// setup of the table, which the data editor passes on as a change of everything.
TEST_F(PythonBridgeTest, NoOpRoundTripOfWineKeepsEverythingAndAnnouncesNothing) {
  bool cut = false;
  ASSERT_EQ(Table().ImportASC(Wine, MaxDataCells, cut), 0);
  CurrentDataComment = Table().Comment();
  const QString comment = CurrentDataComment;
  TDataTable before;
  before.Clone(&Table());
  // The matrix from SetUp was made for 4 rows; the imported table has 178, so it is built again.
  Res = DataSetResultMatrix();
  int announced = 0;
  // Connected only after the import, so that the import's own signals are not counted.
  const QMetaObject::Connection c =
      QObject::connect(&Table(), &TDataTable::Changed, [&announced] { ++announced; });
  // The script does nothing but import, yet the run is not write-protected, so the whole read-back
  // takes place and has to find nothing changed.
  ASSERT_EQ(Run(Head), 0) << Error.toStdString();
  // The lambda holds a reference to the local counter while the table outlives this test; left
  // connected, a later change of the table would write to a counter that is gone.
  QObject::disconnect(c);
  EXPECT_EQ(announced, 0);
  ASSERT_EQ(Table().NrOfColumns(), before.NrOfColumns());
  ASSERT_EQ(Table().NrOfRows(), 178);
  for (int c = 1; c <= before.NrOfColumns(); ++c) {
    EXPECT_EQ(Table().ColName(c), before.ColName(c));
    for (int r = 1; r <= before.NrOfRows(); ++r) {
      // Compared without tolerance: the values go to Python and back as doubles and must not lose
      // a digit.
      EXPECT_EQ(Table().Elem(c, r), before.Elem(c, r));
      EXPECT_EQ(Table().CellState(c, r), before.CellState(c, r));
    }
  }
  for (int r = 1; r <= before.NrOfRows(); ++r) {
    EXPECT_EQ(Table().RowName(r), before.RowName(r));
    EXPECT_EQ(Table().RowAttrib(r), before.RowAttrib(r));
  }
  EXPECT_EQ(CurrentDataComment, comment);
  EXPECT_EQ(Table().Comment(), comment);
}

TEST_F(PythonBridgeTest, ScriptSeesTheDataSetRowsFirst) {
  Table().SetColName(2, QStringLiteral("Second"));
  Table().SetRowAttrib(3, 7);
  // dstore[2, 1] is row 3 of column 2, hence 2 * 10 + 3 = 23. The shape (4, 3) gives the rows
  // first, although the table was sized as 3 columns by 4 rows.
  ASSERT_EQ(Run(Head + "print(vr.nrofrows, vr.nrofcolumns, vr.dstore.shape, vr.dstore[2, 1])\n"
                       "print(colname[1], rowattrib[2], vr.resmat.shape)\n"),
            0)
      << Error.toStdString();
  EXPECT_EQ(Out.Lines(), QStringList({"4 3 (4, 3) 23.0", "Second 7 (4, 1)"}));
}

TEST_F(PythonBridgeTest, NamesChangedBetweenRunsReachTheNextRun) {
  ASSERT_EQ(Run(Head + "print(rowname[1], colname[2])\n"), 0) << Error.toStdString();
  Table().SetRowName(2, QStringLiteral("Zweite"));
  Table().SetColName(3, QStringLiteral("Säure"));
  // The first run left rowname and colname bound in the main namespace; this one must get lists
  // made from the table as it is now, umlaut included.
  ASSERT_EQ(Run(Head + "print(rowname[1], colname[2])\n"), 0);
  EXPECT_EQ(Out.Lines().value(1), QStringLiteral("Zweite Säure"));
}

// Empty cells, those of a nominal column too (whose stored 0 is the code of its first
// identifier), reach the script as NaN, as cells without a number do.
TEST_F(PythonBridgeTest, NaNMarksGoBothWaysAndEmptyCellsStay) {
  Table().SetCellState(1, 1, csNaN);
  Table().SetCellState(3, 1, csNaN);
  // Two empty cells in column 2, at rows 2 and 3: the script leaves the first alone and writes 7
  // into the second, so both outcomes are seen in one run.
  Table().SetCellState(2, 2, csEmpty);
  Table().SetCellState(2, 3, csEmpty);
  ASSERT_EQ(Table().AddNominalID(3, QStringLiteral("x")), 0);
  // Rows 2 and 3 of the nominal column both store 0, but only row 3 is marked empty. The script
  // must therefore read 0.0 for one and NaN for the other, which the cell state alone decides.
  Table().SetElem(3, 2, 0);
  Table().SetElem(3, 3, 0);
  Table().SetCellState(3, 3, csEmpty);
  ASSERT_EQ(Run(Head + "print(np.isnan(vr.dstore[0, 0]), np.isnan(vr.dstore[1, 1]))\n"
                       "print(vr.dstore[1, 2], np.isnan(vr.dstore[2, 2]))\n"
                       "vr.dstore[0, 0] = 5.5\n"
                       "vr.dstore[3, 2] = np.nan\n"
                       "vr.dstore[2, 1] = 7.0\n"),
            0)
      << Error.toStdString();
  EXPECT_EQ(Out.Lines(), QStringList({"True True", "0.0 True"}));
  // A number written over a NaN mark replaces the value and also sets the state back to 0.
  EXPECT_EQ(Table().Elem(1, 1), 5.5);
  EXPECT_EQ(Table().CellState(1, 1), 0);
  // dstore[3, 2] is column 3, row 4, which held 34 before the script put NaN there.
  EXPECT_EQ(Table().CellState(3, 4), csNaN);
  // NaN back in an empty cell or one without a number keeps it so, with the value stored there.
  EXPECT_EQ(Table().CellState(2, 2), csEmpty);
  EXPECT_EQ(Table().Elem(2, 2), 22.0);
  EXPECT_EQ(Table().CellState(3, 3), csEmpty);
  EXPECT_EQ(Table().CellState(3, 1), csNaN);
  EXPECT_EQ(Table().Elem(3, 1), 31.0);
  // A number written into an empty cell fills it.
  EXPECT_EQ(Table().Elem(2, 3), 7.0);
  EXPECT_EQ(Table().CellState(2, 3), 0);
}

// Covers three ways to change a list: in place, by binding the imported name anew, and by binding
// the module's attribute anew. The new rowname has two entries for four rows, so a list shorter
// than the table is accepted.
TEST_F(PythonBridgeTest, NamesAndClassNumbersComeFromTheMainNamespace) {
  ASSERT_EQ(Run(Head + "colname[0] = 'First'\n"
                       "rowname = ['a', 'b']\n"
                       "rowattrib[3] = 9\n"
                       "vr.rowattrib = [1, 1, 1, 1]\n"),
            0)
      << Error.toStdString();
  EXPECT_EQ(Table().ColName(1), QStringLiteral("First"));
  EXPECT_EQ(Table().RowName(1), QStringLiteral("a"));
  EXPECT_EQ(Table().RowName(2), QStringLiteral("b"));
  EXPECT_EQ(Table().RowAttrib(4), 9);
  // Assigning vr.rowattrib does not touch the rowattrib that the star import bound in the main
  // namespace. That one is read back, with its 9 in row 4 and still 0 in row 1, so the four ones
  // are ignored.
  EXPECT_EQ(Table().RowAttrib(1), 0);
}

TEST_F(PythonBridgeTest, ClassNumberOutOfRangeFailsAfterTheData) {
  // The read-back is not undone on failure: the cells are stored before the class numbers are
  // checked, so the run returns -1 and -1.0 still stands in the table.
  ASSERT_EQ(Run(Head + "vr.dstore[0, 0] = -1\nrowattrib[1] = 300\n"), -1);
  EXPECT_TRUE(Error.contains(QStringLiteral("300"))) << Error.toStdString();
  EXPECT_EQ(Table().Elem(1, 1), -1.0);
  EXPECT_EQ(Table().RowAttrib(2), 0);
}

struct TCommentCase {
  const char *Name, *Comment, *Expected;
};

class CommentTest : public PythonBridgeTest, public ::testing::WithParamInterface<TCommentCase> {};

TEST_P(CommentTest, ComesBackWrapped) {
  // The text is pasted between single quotes of a Python literal, so a case must not contain a
  // quote or a backslash.
  ASSERT_EQ(Run(Head + "vr.comment = '" + GetParam().Comment + "'\n"), 0) << Error.toStdString();
  EXPECT_EQ(CurrentDataComment, QString::fromUtf8(GetParam().Expected));
  EXPECT_EQ(Table().Comment(), QString::fromUtf8(GetParam().Expected));
}

// Blanks at both ends are cut before wrapping, and a comment already in "<p>" is not wrapped a
// second time. The Name of a case becomes part of the test name, where googletest takes only
// letters, digits and underscores and wants no duplicates.
INSTANTIATE_TEST_SUITE_P(Cases, CommentTest,
                         ::testing::Values(TCommentCase{"Plain", "abc", "<p>abc</p>"},
                                           TCommentCase{"Wrapped", "<p>abc</p>", "<p>abc</p>"},
                                           TCommentCase{"Blanks", "  x  ", "<p>x</p>"}),
                         [](const auto &info) { return std::string(info.param.Name); });

TEST_F(PythonBridgeTest, WriteProtectedRunChangesNothing) {
  // Values other than the 9 the script writes, so that a read-back of the matrix would be noticed.
  Res[0] = {1, 2, 3, 4};
  CurrentDataComment = QStringLiteral("<p>keep</p>");
  // Writing is no error in a protected run: the script works on its arrays and ends with 0, and
  // its changes are simply not taken over.
  ASSERT_EQ(Run(Head + "vr.dstore[:] = 0\ncolname[0] = 'x'\nrowattrib[0] = 4\n"
                       "vr.comment = 'new'\nvr.resmat[:] = 9\n",
                true),
            0)
      << Error.toStdString();
  EXPECT_EQ(Table().Elem(1, 1), 11.0);
  EXPECT_NE(Table().ColName(1), QStringLiteral("x"));
  EXPECT_EQ(Table().RowAttrib(1), 0);
  EXPECT_EQ(CurrentDataComment, QStringLiteral("<p>keep</p>"));
  EXPECT_EQ(Res, TDouble2DArray({{1, 2, 3, 4}}));
}

TEST_F(PythonBridgeTest, ResultMatrixInAnyOrderAndAsOneDimension) {
  ASSERT_EQ(Run(Head + "vr.resmat = np.asfortranarray(np.arange(4.0).reshape(4, 1))\n"), 0)
      << Error.toStdString();
  EXPECT_EQ(Res, TDouble2DArray({{0, 1, 2, 3}}));
  // An array with one dimension counts as a single column, and its integers are converted to
  // doubles.
  ASSERT_EQ(Run(Head + "vr.resmat = np.array([4, 3, 2, 1])\n"), 0) << Error.toStdString();
  EXPECT_EQ(Res, TDouble2DArray({{4, 3, 2, 1}}));
  Res = {{0, 0}, {0, 0}, {0, 0}};
  // Transposing, copying and transposing back gives [[0, 1, 2], [3, 4, 5]] stored column by
  // column, so memory holds 0, 3, 1, 4, 2, 5. Reading that memory as rows would mix up the values;
  // the columns must still come out as {0, 3}, {1, 4} and {2, 5}.
  ASSERT_EQ(Run(Head + "vr.resmat = np.arange(6.0).reshape(2, 3).T.copy().T\n"), 0)
      << Error.toStdString();
  EXPECT_EQ(Res, TDouble2DArray({{0, 3}, {1, 4}, {2, 5}}));
}

TEST_F(PythonBridgeTest, ReshapedArraysAreRefusedNamingBothShapes) {
  // Shape (2, 6) has the same 12 elements as (4, 3), so a check of the element count alone would
  // let it pass.
  ASSERT_EQ(Run(Head + "vr.dstore = vr.dstore.reshape(2, 6) * 0\n"), -1);
  EXPECT_TRUE(Error.contains(QStringLiteral("(2, 6)"))) << Error.toStdString();
  EXPECT_TRUE(Error.contains(QStringLiteral("(4, 3)"))) << Error.toStdString();
  // A refusal by the bridge is printed to the output too, not only returned in Error.
  EXPECT_EQ(Out.Lines().value(0), Error);
  // The zeros of the refused array must not have reached the table.
  EXPECT_EQ(Table().Elem(3, 4), 34.0);
  ASSERT_EQ(Run(Head + "vr.resmat = np.zeros(5)\n"), -1);
  EXPECT_TRUE(Error.contains(QStringLiteral("(5,)"))) << Error.toStdString();
  EXPECT_TRUE(Error.contains(QStringLiteral("(4, 1)"))) << Error.toStdString();
  ASSERT_EQ(Run(Head + "vr.dstore = 'text'\n"), -1);
  EXPECT_TRUE(Error.contains(QStringLiteral("dstore"))) << Error.toStdString();
}

TEST_F(PythonBridgeTest, MatXStaysFromAnEarlierRun) {
  ASSERT_EQ(Run(Head, false, {{1, 2, 3}, {4, 5, 6}}), 0) << Error.toStdString();
  // This run passes an empty MatX, which leaves the module's array from the run before in place.
  // Its two columns of three values have shape (3, 2), and matx[2, 1] is the last value of the
  // second column, 6.
  ASSERT_EQ(Run(Head + "print(vr.matx.shape, vr.matx[2, 1])\n"), 0) << Error.toStdString();
  EXPECT_EQ(Out.Lines(), QStringList({"(3, 2) 6.0"}));
}

// Each way of importing the module, or none, reads back what the script changed; a binding an
// earlier run left in the namespace does not bring that run's names back.
TEST_F(PythonBridgeTest, AnyImportStyleReadsBack) {
  const struct {
    const char *Script;
    const char *Name;  // of column 1 afterwards
  } cases[] = {
      {"import varelo as vr\nvr.colname[0] = 'A'\nvr.dstore[0, 0] = -5\n", "A"},
      {"from varelo import *\ncolname[0] = 'B'\ndstore[0, 0] = -5\n", "B"},
      {"import varelo\nvarelo.colname[0] = 'C'\nvarelo.dstore[0, 0] = -5\n", "C"},
      {"from varelo import colname, dstore\ncolname = ['D']\ndstore[0, 0] = -5\n", "D"},
      {"globals().pop('vr', None)\nimport varelo as vr\nvr.colname[0] = 'E'\n"
       "vr.dstore[0, 0] = -5\n",
       "E"},
  };
  for (const auto &c : cases) {
    // Each case needs the table anew, since the case before wrote -5 into the cell that is
    // checked.
    SetUp();
    // Leaves colname and its companions bound in the main namespace, as an earlier script of the
    // user would.
    ASSERT_EQ(Run(QStringLiteral("from varelo import *\n")), 0) << Error.toStdString();
    // Renamed after that run, so the leftover list is out of date; reading it back would be seen
    // as a wrong name.
    Table().SetColName(1, QStringLiteral("before"));
    ASSERT_EQ(Run(QString::fromLatin1(c.Script)), 0) << c.Script << Error.toStdString();
    EXPECT_EQ(Table().ColName(1), QString::fromLatin1(c.Name)) << c.Script;
    EXPECT_EQ(Table().Elem(1, 1), -5.0) << c.Script;
  }
  SetUp();
  Table().SetColName(1, QStringLiteral("kept"));
  // Without an import the script has no names of its own to give back, and the leftovers of the
  // loop above must not overwrite "kept".
  ASSERT_EQ(Run(QStringLiteral("print('no import')\n")), 0) << Error.toStdString();
  EXPECT_EQ(Table().ColName(1), QStringLiteral("kept"));
  EXPECT_EQ(Out.Lines().value(0), QStringLiteral("no import"));
}

TEST_F(PythonBridgeTest, ScriptErrorsPrintTheirTraceback) {
  ASSERT_EQ(Run(QStringLiteral("x = 1\nraise ValueError('bad value')\n")), -1);
  // Error holds just the last line of the traceback, kind and message; the traceback itself goes
  // to the output.
  EXPECT_EQ(Error, QStringLiteral("ValueError: bad value"));
  EXPECT_TRUE(Out.Text().contains(QStringLiteral("Traceback"))) << Out.Text().toStdString();
  ASSERT_EQ(Run(QStringLiteral("if True\n")), -1);
  EXPECT_TRUE(Error.startsWith(QStringLiteral("SyntaxError"))) << Error.toStdString();
  // SystemExit is reported as a failed run like other exceptions; it must not end the program that
  // hosts the interpreter.
  ASSERT_EQ(Run(QStringLiteral("raise SystemExit(3)\n")), -1);
  EXPECT_TRUE(Error.startsWith(QStringLiteral("SystemExit"))) << Error.toStdString();
}

// An error in line 3 is reported in line 3, under the script's file name when there is one.
TEST_F(PythonBridgeTest, ErrorsAtTheirOwnLineAndFile) {
  // No such file has to exist: the script is handed over as text and the path only names it in
  // messages.
  const QString file = QStringLiteral("/scripts/lines.py");
  const struct {
    const char *Script;
    bool Named;
    const char *Error;
  } cases[] = {
      {"x = 1\ny = 2\nraise ValueError('bad')\n", true, "ValueError: bad"},
      {"x = 1\r\ny = 2\r\nraise ValueError('bad')\r\n", false, "ValueError: bad"},
      {"x = 1\ny = 2\nif True\n", true, "SyntaxError: expected ':' (lines.py, line 3)"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Script);
    Out.Clear();
    ASSERT_EQ(ExecutePyScript(QLatin1String(c.Script), &Out, true, {}, {}, {}, Res, Error,
                              c.Named ? file : QString()),
              -1);
    EXPECT_EQ(Error, QLatin1String(c.Error));
    const QString place =
        QStringLiteral("File \"%1\", line 3").arg(c.Named ? file : QStringLiteral("<string>"));
    EXPECT_TRUE(Out.Text().contains(place)) << Out.Text().toStdString();
  }
  // The timer can only fire because ExecutePyScript keeps handling events on this thread while the
  // script runs.
  QTimer::singleShot(50, [] { AbortPythonScript(); });
  Out.Clear();
  ASSERT_EQ(ExecutePyScript(LoopUntilAborted, &Out, true, {}, {}, {}, Res, Error, file), -1);
  EXPECT_TRUE(Error.startsWith(QLatin1String("KeyboardInterrupt"))) << Error.toStdString();
  EXPECT_TRUE(Out.Text().contains(QStringLiteral("File \"/scripts/lines.py\", line 3")))
      << Out.Text().toStdString();
}

TEST_F(PythonBridgeTest, OutputKeepsTheLast1000Lines) {
  // 5001 lines are printed and the last 1000 kept: 4001 to 4999 are 999 of them, and the text
  // without a line end is the last.
  ASSERT_EQ(Run(QStringLiteral("for i in range(5000): print(i)\nprint('no end', end='')\n"), true),
            0);
  ASSERT_EQ(Out.LineCount(), 1000);
  EXPECT_EQ(Out.Line(0), QStringLiteral("4001"));
  EXPECT_EQ(Out.Line(999), QStringLiteral("no end"));
}

TEST_F(PythonBridgeTest, InputIsAskedOnTheUserInterfaceThread) {
  QStringList asked;
  // The query gets no prompt, only a place for the answer; the prompt appears in the output as a
  // line of its own. Returning false means no answer, which the script meets as EOFError.
  SetPythonInputQuery([&asked](QString &answer) {
    asked << QStringLiteral("asked");
    answer = QStringLiteral("42");
    return true;
  });
  ASSERT_EQ(Run(QStringLiteral("x = input('Number? ')\nprint(int(x) + 1)\n"), true), 0)
      << Error.toStdString();
  EXPECT_EQ(asked.size(), 1);
  EXPECT_EQ(Out.Lines(), QStringList({"Number? ", "43"}));
  SetPythonInputQuery([](QString &) { return false; });
  ASSERT_EQ(Run(QStringLiteral("input()\n"), true), -1);
  EXPECT_TRUE(Error.startsWith(QStringLiteral("EOFError"))) << Error.toStdString();
  // The query is kept beyond the test, so it is taken away again and cannot answer a later script.
  SetPythonInputQuery(nullptr);
}

TEST_F(PythonBridgeTest, AbortEndsARunawayScriptAndTheNextRunWorks) {
  QString second;
  TDouble2DArray res;
  QTimer::singleShot(50, [&] {
    EXPECT_TRUE(PythonRunning());
    // Started from the event loop in the middle of the outer run, so it must be refused. It has
    // its own result and error variables, as the outer run is still to fill Res and Error.
    ExecutePyScript(QStringLiteral("pass"), nullptr, true, {}, {}, {}, res, second);
    AbortPythonScript();
  });
  ASSERT_EQ(Run(LoopUntilAborted), -1);
  EXPECT_TRUE(Error.startsWith(QStringLiteral("KeyboardInterrupt"))) << Error.toStdString();
  EXPECT_TRUE(Out.Text().contains(QStringLiteral("KeyboardInterrupt")));
  EXPECT_EQ(second, QStringLiteral("MSG_SCRIPT_ALREADY_RUNNING"));
  EXPECT_FALSE(PythonRunning());
  // An interrupt left over from the abort would strike in this run; the short sleep gives it time
  // to do so.
  ASSERT_EQ(Run(QStringLiteral("import time\ntime.sleep(0.01)\n"), true), 0) << Error.toStdString();
}

// Clicked at once, the abort can come before the interpreter thread has taken up the run.
TEST_F(PythonBridgeTest, AnAbortRightAfterTheStartStopsTheRun) {
  // Whether the abort comes before or after the script has begun depends on timing, so it is tried
  // several times.
  for (int i = 0; i < 5; ++i) {
    QTimer::singleShot(0, [] { AbortPythonScript(); });
    ASSERT_EQ(Run(LoopUntilAborted), -1);
    EXPECT_TRUE(Error.startsWith(QStringLiteral("KeyboardInterrupt"))) << Error.toStdString();
  }
  ASSERT_EQ(Run(QStringLiteral("x = 1\n"), true), 0) << Error.toStdString();
}

TEST_F(PythonBridgeTest, PackageMissingWhenItsImportFails) {
  TPythonEngine &engine = TPythonEngine::Instance();
  QString error;
  EXPECT_TRUE(engine.PackageImportable(QStringLiteral("numpy"), error));
  // Python raises an import error for a module whose entry in sys.modules is None, so numpy
  // appears missing without being touched on disk. The real module waits in _kept.
  ASSERT_EQ(Run(QStringLiteral("import sys\n_kept = sys.modules['numpy']\n"
                               "sys.modules['numpy'] = None\n"),
                true),
            0);
  EXPECT_FALSE(engine.PackageImportable(QStringLiteral("numpy"), error));
  EXPECT_TRUE(error.contains(QStringLiteral("numpy"))) << error.toStdString();
  // Uses sys and _kept from the main namespace of the earlier run. Without this step the later
  // tests of the process could not import numpy.
  ASSERT_EQ(Run(QStringLiteral("sys.modules['numpy'] = _kept\n"), true), 0);
  EXPECT_TRUE(engine.PackageImportable(QStringLiteral("numpy"), error));
}

// A script imports its own modules during its own run only. A module planted in the script folder
// ("skops.py", written there by another script or a package) is no longer found by a later run,
// neither through sys.path nor through the module cache of the shared interpreter.
TEST_F(PythonBridgeTest, AScriptsFolderServesItsOwnRunOnly) {
  QTemporaryDir scripts;
  const QString folder = QDir::cleanPath(scripts.path());
  ScriptDir = folder + u'/';
  QFile planted(folder + QStringLiteral("/vrlo_planted.py"));
  ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
  planted.write("VALUE = 7\n");
  planted.close();
  // main.py is never written; its path only serves to derive the import folder for this run.
  const QString file = folder + QStringLiteral("/main.py");
  ASSERT_EQ(ExecutePyScript(QStringLiteral("import vrlo_planted\nprint(vrlo_planted.VALUE)\n"), &Out,
                            true, {}, {}, {}, Res, Error, file, ScriptImportFolder(file)),
            0)
      << Error.toStdString();
  const QString later = QStringLiteral(
                            "import sys\nprint(r'%1' in sys.path)\ntry:\n    import vrlo_planted\n"
                            "    print('found')\nexcept ImportError:\n    print('gone')\n")
                            .arg(folder);
  // Run passes no import folder. The script prints whether the old one is still in sys.path and
  // then tries the import, which would also succeed if the module were still cached in
  // sys.modules.
  ASSERT_EQ(Run(later, true), 0) << Error.toStdString();
  ScriptDir.clear();
  // The 7 comes from the first run, whose output is still in Out.
  EXPECT_EQ(Out.Lines(), QStringList({"7", "False", "gone"}));
}

}  // namespace
