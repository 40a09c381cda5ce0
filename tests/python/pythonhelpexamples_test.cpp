// The examples of the Python help pages, each the first script of a fresh interpreter, as a user
// meets them: the test runs its own program once per example.
#include "datatable/datatable.h"
#include "scripting/library/scriptoutput.h"
#include "scripting/python/pythonbridge.h"
#include "scripting/python/pythonengine.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "tests/common/testpaths.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

struct TExample {
  const char *Page;      // under docs/help
  const char *Output;    // what the page says the output shows, line by line
};

// The pages' own words: python_scripts.md names the 14 columns from Alcohol to Cultivar,
// python_script_editor.md the size and the mean alcohol.
const TExample Examples[] = {
    {"python_scripts.md", "\\['Alcohol', .*'Cultivar'\\]"},
    {"python_script_editor.md", "178 14\n13.00061797752809"},
    {"python_script_editor.md#2", "178 14\n13.00061797752809"},
};

// The n-th fenced block of a page ("page.md#n", n from 1).
QString CodeBlock(const QString &PageRef) {
  const QStringList parts = PageRef.split(u'#');
  const int n = parts.size() > 1 ? parts[1].toInt() : 1;
  QFile f(VareloSourceDir() + QStringLiteral("/docs/help/") + parts[0]);
  if (!f.open(QIODevice::ReadOnly)) return {};
  static const QRegularExpression fence(QStringLiteral("```[a-z]*\\n(.*?)```"),
                                        QRegularExpression::DotMatchesEverythingOption);
  auto it = fence.globalMatch(QString::fromUtf8(f.readAll()));
  for (int k = 1; it.hasNext(); ++k) {
    const QRegularExpressionMatch m = it.next();
    if (k == n) return m.captured(1);
  }
  return {};
}

constexpr const char *ExampleVariable = "VARELO_HELP_EXAMPLE";

// Run by the test below in a program of its own, which has started no script before.
TEST(PythonHelpExamples, OneInAFreshInterpreter) {
  if (qEnvironmentVariableIsEmpty(ExampleVariable)) GTEST_SKIP() << "run by AllRunAsWritten";
  ASSERT_TRUE(PythonEngineLoaded);
  const TExample &e = Examples[qEnvironmentVariableIntValue(ExampleVariable)];
  bool cut = false;
  const QString wine = VareloSourceDir() + QStringLiteral("/resources/samples/wine.asc");
  ASSERT_EQ(CurrentDataTable().ImportASC(wine, MaxDataCells, cut), 0);
  const QString code = CodeBlock(QString::fromLatin1(e.Page));
  ASSERT_FALSE(code.isEmpty()) << "no example on " << e.Page;
  TScriptOutput out{TPythonEngine::MaxOutputLines};
  TDouble2DArray res = DataSetResultMatrix();
  QString error;
  ASSERT_EQ(ExecutePyScript(code, &out, false, {}, {}, {}, res, error), 0)
      << e.Page << ": " << error.toStdString();
  const QRegularExpression expected(QStringLiteral("^") + QString::fromLatin1(e.Output) +
                                    QStringLiteral("$"));
  EXPECT_TRUE(expected.match(out.Lines().join(u'\n')).hasMatch())
      << e.Page << " printed " << out.Text().toStdString();
}

TEST(PythonHelpExamples, AllRunAsWritten) {
  if (!qEnvironmentVariableIsEmpty(ExampleVariable)) GTEST_SKIP();
  for (size_t i = 0; i < std::size(Examples); ++i) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(ExampleVariable), QString::number(i));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=PythonHelpExamples.OneInAFreshInterpreter")});
    ASSERT_TRUE(p.waitForFinished(-1));
    EXPECT_EQ(p.exitCode(), 0) << Examples[i].Page << "\n" << p.readAll().toStdString();
  }
}

}  // namespace
