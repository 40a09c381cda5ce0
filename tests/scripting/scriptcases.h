// Tables of scripts with the lines they write (results, var outputs and trace lines), run with
// the function monitor on in the test's own work, scratch and script folders.
#pragma once

#include "scripting_helpers.h"

#include <QFile>

struct TScriptCase {
  const char *Name;
  const char *Source;
  QStringList Output;  // exact lines; a line ending in "*" matches as a prefix
  int Result = 0;
};

class ScriptCaseTest : public RunnerTest {
 protected:
  void SetUp() override {
    RunnerTest::SetUp();
    Runner.MonitorCalls = true;
  }

  void Check(const TScriptCase &c) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Run(QString::fromUtf8(c.Source)), c.Result) << Compiler.Text().toStdString();
    const QStringList actual = Output.Lines();
    ASSERT_EQ(actual.size(), c.Output.size()) << actual.join(" | ").toStdString();
    for (int i = 0; i < c.Output.size(); ++i) {
      if (c.Output[i].endsWith(u'*'))
        EXPECT_TRUE(actual[i].startsWith(c.Output[i].chopped(1))) << actual[i].toStdString();
      else
        EXPECT_EQ(actual[i], c.Output[i]);
    }
  }

  QString Work(const QString &name) const { return Dir.filePath(QStringLiteral("work/") + name); }
  QByteArray ReadWork(const QString &name) const {
    QFile f(Work(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  void WriteWork(const QString &name, const QByteArray &bytes) const {
    QFile f(Work(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
};
