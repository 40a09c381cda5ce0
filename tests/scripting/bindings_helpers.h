// Runs scripts with the class bindings and a "Keep" procedure that hands reals to the test at
// full precision.
#pragma once

#include "scripting_helpers.h"

#include "scripting/bindings/classtables.h"
#include "scripting/library/scriptapi.h"
#include "scripting/library/scriptstate.h"

#include <QFile>

#include <vector>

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

  std::vector<double> Kept;
};

// The text of a test data file.
inline QString TestData(const QString &name) {
  QFile f(QStringLiteral(VARELO_TEST_DATA "/") + name);
  if (!f.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(f.readAll());
}
