// The AdaBoost scripts against python3 outside the program, their texts, and Python run from
// VrloPascal (ExecutePyScript and RunPyScript), asked for once a run.
#include "controls/messagedialog.h"
#include "controls/translator.h"
#include "datatable/datatable.h"
#include "foundation/scanning.h"
#include "scripting/python/frmpyscript.h"
#include "scripting/python/pythonapi.h"
#include "scripting/python/pythonbridge.h"
#include "scripting/python/pythontexts.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/pythonfind.h"
#include "shell/scriptservice.h"
#include "tests/scripting/scripting_helpers.h"
#include "tests/common/testpaths.h"

#include <QBuffer>
#include <QFile>
#include <QPushButton>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Columns x1 x2 class target classprediction targetprediction (gen_adaboost.py).
std::vector<TDoubleArray> ReadAdaBoostFixture() {
  QFile f((VareloTestData() + QStringLiteral("/adaboost_20.txt")));
  // EXPECT and not ASSERT, because googletest's ASSERT macros return without a value and so only
  // fit void functions.
  EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
  std::vector<TDoubleArray> cols(6);
  // Skipping empty parts keeps the line end of the last row from adding a 21st one.
  for (const QString &line : QString::fromLatin1(f.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
    const QStringList v = line.split(u' ');
    // The values are stored column by column, as the data matrices of the scripts want them;
    // value(k) gives an empty string for a missing field instead of reading past the list.
    for (int k = 0; k < 6; ++k) cols[size_t(k)].push_back(ParseFloat(v.value(k)));
  }
  return cols;
}

TEST(AdaBoostScripts, PredictAsPythonOutsideTheProgram) {
  ASSERT_TRUE(SklearnPresent);
  const std::vector<TDoubleArray> f = ReadAdaBoostFixture();
  ASSERT_EQ(f[0].size(), 20u);
  CurrentDataTable().Resize(2, 20);
  const TDouble2DArray x = {f[0], f[1]};
  // Target and Prediction are column numbers in the fixture: the classifier learns column 2 and is
  // compared with column 4, the regressor learns 3 and is compared with 5.
  struct TCase {
    decltype(&AdaBoostClassifierScript) Script;
    int Target, Prediction;
  };
  for (const TCase &c :
       {TCase{AdaBoostClassifierScript, 2, 4}, TCase{AdaBoostRegressorScript, 3, 5}}) {
    TDouble2DArray res, none;
    QString error;
    // scikit-learn draws from numpy's global generator unless told otherwise. Seeding it in a run
    // of its own works because the interpreter keeps its state between runs, and it is done for
    // each case so that the second does not depend on the draws of the first.
    ASSERT_EQ(ExecutePyScript(QStringLiteral("import numpy as np\nnp.random.seed(0)\n"), nullptr,
                              true, {}, {}, {}, none, error),
              0);
    ASSERT_EQ(c.Script(10, 3, x, 0.5, {f[size_t(c.Target)]}, res, error), 0) << error.toStdString();
    ASSERT_EQ(res.size(), 1u);
    // Exact equality, so the fixture has to be written with enough digits to give the same doubles
    // again.
    EXPECT_EQ(res[0], f[size_t(c.Prediction)]);
  }
}

TEST(AdaBoostScripts, TemplatesTakeDepthTreesAndTwoDecimals) {
  // The learning rate is written with two decimals, 0.123 as 0.12 and in the regressor below 1 as
  // 1.00. The texts use Windows line ends.
  const QString c = AdaBoostClassifierText(3, 50, 0.123);
  EXPECT_TRUE(c.contains(QStringLiteral(
      "bdt = AdaBoostClassifier(DecisionTreeClassifier(max_depth=3), algorithm=\"SAMME\", "
      "n_estimators=50, learning_rate=0.12)\r\n")));
  EXPECT_TRUE(c.startsWith(QStringLiteral("import varelo as vr\r\nfrom varelo import *\r\n")));
  EXPECT_TRUE(c.endsWith(QStringLiteral("vr.resmat = Z\r\n")));
  const QString r = AdaBoostRegressorText(2, 7, 1);
  EXPECT_TRUE(r.contains(
      QStringLiteral("bdt = AdaBoostRegressor(DecisionTreeRegressor(max_depth=2), n_estimators=7, "
                     "learning_rate=1.00)\r\n")));
  EXPECT_TRUE(r.endsWith(QStringLiteral("vr.resmat = Z")));
}

TEST(PythonTexts, CommentAndShapes) {
  EXPECT_EQ(CommentFromScript(QStringLiteral(" abc ")), QStringLiteral("<p>abc</p>"));
  EXPECT_EQ(CommentFromScript(QStringLiteral("<p>a</p>")), QStringLiteral("<p>a</p>"));
  // Written as Python writes a tuple: a single dimension keeps its comma.
  EXPECT_EQ(ShapeText({5}), QStringLiteral("(5,)"));
  EXPECT_EQ(ShapeText({2, 3}), QStringLiteral("(2, 3)"));
}

// Runs VrloPascal scripts that call Python, with the consent question replaced by a recorder, so
// no dialog opens.
class PascalPythonTest : public RunnerTest {
 protected:
  void SetUp() override {
    // The base class goes first here and last in TearDown, so its runner is there as long as this
    // class uses it.
    RunnerTest::SetUp();
    RegisterPythonScripting();
    CurrentDataTable().Resize(2, 3);
    QString folder, version;
    int code = 0;
    bool is64 = false;
    FindPythonInstallation(folder, version, code, is64);
    // RunPyScript needs this folder; with an empty one it returns -1 instead of running the file.
    PythonDir = folder;
    PythonVersion = version;
    // Notes which script asked and gives the prepared answer. It captures this, so TearDown has to
    // remove it before the fixture is destroyed.
    AskPythonForScript = [this](const QString &Name) {
      Asked << Name;
      return Answer;
    };
  }
  void TearDown() override {
    AskPythonForScript = nullptr;
    PythonDir.clear();
    RunnerTest::TearDown();
  }

  QStringList Asked;
  bool Answer = true;
};

TEST_F(PascalPythonTest, ExecutePyScriptFillsTheResultMatrix) {
  // The table has 3 rows, so the script fills resmat[:, 0] with 3 values and Pascal reads the last
  // as res[0][2], column first. The KeyError does not stop the Pascal script: the call returns -1
  // with the text in err, and the script completes.
  ASSERT_EQ(Run("var p: TDoubleArray; mx, my, res: TDouble2DArray; err: string; r: integer;\n"
                "begin SetLength(res, 1, 3); SetLength(p, 2); p[1] := 2.5;\n"
                "r := ExecutePyScript('import varelo as vr'#10'from varelo import *'#10"
                "'print(vr.params[1])'#10'vr.resmat[:, 0] = [1, 2, 3]', MMOutPut, false, p, mx, "
                "my, res, err);\n"
                "couts(IntToStr(r) + ' ' + FloatToStr(res[0][2]));\n"
                "r := ExecutePyScript('raise KeyError(5)', nil, true, p, mx, my, res, err);\n"
                "couts(IntToStr(r) + ' ' + err); end."),
            srCompleted)
      << Compiler.Text().toStdString();
  EXPECT_EQ(Output.Lines(), QStringList({"2.5", "0 3", "-1 KeyError: 5"}));
}

TEST_F(PascalPythonTest, RunPyScriptRunsTheFileAndNeedsPythonFolder) {
  const QString file = Dir.filePath("work/double.py");
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // params[0] is the 3 set in the Pascal script, so the 4 in column 2, row 3 becomes 12.
  f.write("import varelo as vr\nfrom varelo import *\nvr.dstore *= vr.params[0]\n");
  f.close();
  CurrentDataTable().SetElem(2, 3, 4);
  const QString script =
      "var p: TDoubleArray; begin SetLength(p, 1); p[0] := 3;\n"
      "couts(IntToStr(RunPyScript('" +
      file + "', p))); end.";
  ASSERT_EQ(Run(script), srCompleted) << Compiler.Text().toStdString();
  EXPECT_EQ(CurrentDataTable().Elem(2, 3), 12.0);
  // A file that does not exist is a run-time error that ends the script, unlike the missing Python
  // folder below, which only gives -1.
  EXPECT_EQ(Run("var p: TDoubleArray; begin RunPyScript('/no/such/file.py', p); end."), srRunError);
  PythonDir.clear();
  Output.Clear();
  ASSERT_EQ(Run(script), srCompleted);
  EXPECT_EQ(Output.Lines(), QStringList({"-1"}));
}

// Python acts with all of the user's rights, which a VrloPascal script's own functions do not
// have: the user is asked once a run, and a No, or a run that no one can be asked about (the start
// script, a hand-over, a command script), ends the script before any Python runs.
struct TConsentCase {
  const char *Name;
  // Unattended stands for a run with nobody at the screen.
  bool Answer, Unattended;
  int Result;
  int Asked;
  bool PythonRan;
};

TEST_F(PascalPythonTest, PythonFromAScriptIsAskedForOnceARun) {
  const QString marker = Dir.filePath("work/ran.txt");
  const QString file = Dir.filePath("work/append.py");
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The file is opened for appending, so each Python call leaves one letter: f for this file, t
  // for a direct call. CPython closes the file as soon as the expression is done, so the letters
  // arrive in order.
  f.write(("open(r'" + marker + "', 'a').write('f')\n").toUtf8());
  f.close();
  const QString script =
      "var p: TDoubleArray; mx, my, res: TDouble2DArray; err: string; begin\n"
      "ExecutePyScript('open(r\"" + marker + "\", \"a\").write(\"t\")', nil, true, p, mx, my, "
      "res, err);\n"
      "RunPyScript('" + file + "', p);\n"
      "ExecutePyScript('open(r\"" + marker + "\", \"a\").write(\"t\")', nil, true, p, mx, my, "
      "res, err);\n"
      "couts('after'); end.";
  // In the last case Answer is true on purpose: the question must not be put at all, so a prepared
  // Yes must not count.
  const TConsentCase cases[] = {
      {"yes", true, false, srCompleted, 1, true},
      {"no", false, false, srAborted, 1, false},
      {"no one to ask", true, true, srAborted, 0, false},
  };
  for (const TConsentCase &c : cases) {
    SCOPED_TRACE(c.Name);
    // A marker left by the case before would make Python seem to have run.
    QFile::remove(marker);
    Asked.clear();
    Answer = c.Answer;
    // Marks the run as unattended while the object exists; the optional creates it only for the
    // case that needs it and ends it with this pass of the loop.
    std::optional<TUnattendedScriptRun> unattended;
    if (c.Unattended) unattended.emplace();
    EXPECT_EQ(Run(script), c.Result) << Compiler.Text().toStdString();
    // A list of Asked copies of the name, so 0 gives an empty list. Three Python calls in the
    // script must lead to one question.
    EXPECT_EQ(Asked, QStringList(c.Asked, QStringLiteral("test.iscr")));
    EXPECT_EQ(QFile::exists(marker), c.PythonRan);
    // A refusal ends the script at its first Python call, so "after" is printed only when consent
    // was given.
    EXPECT_EQ(Output.Lines().contains("after"), c.PythonRan) << Output.Text().toStdString();
    if (c.PythonRan) {
      QFile ran(marker);
      ASSERT_TRUE(ran.open(QIODevice::ReadOnly));
      // The direct call, the file and the direct call again, each run once and in the order of the
      // script.
      EXPECT_EQ(ran.readAll(), "tft");
    } else {
      EXPECT_TRUE(Output.Line(0).startsWith("*** Python refused")) << Output.Text().toStdString();
    }
  }
}

// The question goes through the program's message dialog: it names the script and what Python
// may do, and only Yes allows.
TEST(PythonQuestion, NamesTheScriptAndAllowsOnlyOnYes) {
  // The check below looks for English words, so the English texts are loaded first.
  QFile english(VareloSourceDir() + QStringLiteral("/resources/lang/varelo-eng.itl"));
  ASSERT_TRUE(english.open(QIODevice::ReadOnly));
  Translator->LoadFromStream(english);
  for (const TMsgDlgBtn button : {mbYes, mbNo}) {
    QString text;
    // Called when the dialog appears; the click closes it, without which the question would wait
    // for a user. The text is read before the click, while the form is still open.
    OnMsgDialogShown = [&](TMessageForm &form) {
      text = form.MessageText();
      form.Button(button)->click();
    };
    EXPECT_EQ(AskPythonForVrloScript(QStringLiteral("/scripts/tool.iscr")), button == mbYes);
    EXPECT_TRUE(text.contains("/scripts/tool.iscr")) << text.toStdString();
    EXPECT_TRUE(text.contains("files and settings")) << text.toStdString();
  }
  // The handler refers to a local variable of the loop and must not be called after it.
  OnMsgDialogShown = nullptr;
  QBuffer none;
  none.open(QIODevice::ReadOnly);
  Translator->LoadFromStream(none);
}

}  // namespace
