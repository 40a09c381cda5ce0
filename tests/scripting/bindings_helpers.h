// Runs scripts with the class bindings and a "Keep" procedure that hands reals to the test at
// full precision.
#pragma once

#include "scripting_helpers.h"

#include "scripting/bindings/classtables.h"
#include "scripting/library/scriptapi.h"
#include "scripting/library/scriptstate.h"

#include <QFile>

#include <vector>

// The text of a test data file.
inline QString TestData(const QString &name) {
  QFile f(QStringLiteral(VARELO_TEST_DATA "/") + name);
  if (!f.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(f.readAll());
}

class BindingsTest : public RunnerTest {
 protected:
  BindingsTest() {
    AddScriptBindingsApi();
    TScriptApiProvider p;
    p.Name = QStringLiteral("bindings test");
    p.LibraryHeads = {{"procedure Keep (x: double);",
                       [this](TPsCall &c) { Kept.push_back(c.Real(0)); }, QString()}};
    AddScriptApiProvider(std::move(p));
  }
  ~BindingsTest() override { RemoveScriptApiProvider(QStringLiteral("bindings test")); }

  // Runs with the monitor on (or off) and expects the run to complete.
  void RunOk(const QString &source, bool monitor = true) {
    Kept.clear();
    Runner.MonitorCalls = monitor;
    ASSERT_EQ(Run(source), 0) << Output.Text().toStdString() << Compiler.Text().toStdString();
  }

  // The run's output followed by the kept reals must equal data/<name>.golden; the output of
  // the run goes beside the build, for comparing with the golden text.
  void ExpectGoldenOutput(const QString &name) {
    QStringList lines = Output.Lines();
    QStringList kept;
    for (double x : Kept) kept << QString::number(x, 'g', 17);
    lines << QStringLiteral("kept: ") + kept.join(u' ');
    QFile out(QStringLiteral(VARELO_TEST_OUTPUT "/") + name + QStringLiteral(".out"));
    if (out.open(QIODevice::WriteOnly)) out.write((lines.join(u'\n') + u'\n').toUtf8());
    EXPECT_EQ(lines.join(u'\n') + u'\n', TestData(name + QStringLiteral(".golden")))
        << out.fileName().toStdString();
  }

  std::vector<double> Kept;
};
