// Runs scripts with the class bindings and a "Keep" procedure that hands reals to the test at
// full precision.
#pragma once

#include "scripting_helpers.h"

#include "scripting/bindings/classbinding.h"
#include "scripting/bindings/classtables.h"
#include "scripting/library/scriptapi.h"
#include "scripting/library/scriptstate.h"
#include "tests/common/testpaths.h"

#include <QFile>
#include <QSet>

#include <algorithm>

#include <vector>

// The text of a test data file.
inline QString TestData(const QString &name) {
  QFile f((VareloTestData() + QStringLiteral("/")) + name);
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

  // The run's output followed by the kept reals must equal data/<name>.golden, the work
  // directory written as "WORK/"; the output of the run goes beside the build, for comparing
  // with the golden text.
  void ExpectGoldenOutput(const QString &name) {
    QStringList lines = Output.Lines();
    lines.replaceInStrings(WorkDir, QStringLiteral("WORK/"));
    QStringList kept;
    for (double x : Kept) kept << QString::number(x, 'g', 17);
    lines << QStringLiteral("kept: ") + kept.join(u' ');
    QFile out((VareloTestOutput() + QStringLiteral("/")) + name + QStringLiteral(".out"));
    if (out.open(QIODevice::WriteOnly)) out.write((lines.join(u'\n') + u'\n').toUtf8());
    EXPECT_EQ(lines.join(u'\n') + u'\n', TestData(name + QStringLiteral(".golden")))
        << out.fileName().toStdString();
  }

  std::vector<double> Kept;
};

// A compile with the whole API, for looking at what the compiler and the run time received.
struct TCompiledApi {
  TPSScript Script;
  TCompiledApi() {
    AttachScriptApi(Script);
    Script.Script = QStringList{"begin end."};
  }
};

// Every row of the table is declared to the compiler and has its run-time routine, and the
// compiler knows no member the table lacks.
inline void ExpectClassBound(TPSScript &Script, const TClassBinding &b) {
  const TPsClass *cls = Script.Comp()->FindClass(b.Name);
  ASSERT_NE(cls, nullptr) << b.Name.toStdString();
  EXPECT_EQ(cls->Parent, nullptr) << b.Name.toStdString();
  QSet<QString> declared;
  for (const auto &m : cls->Methods) declared << m.Name.toUpper();
  QSet<QString> routines;
  for (const TBindingRow &row : b.Methods) {
    const QString name = BindingMemberName(row.Decl).toUpper();
    const TPsNative n = Script.Exec()->FindMember(b.Name, name);
    if (row.Native) {
      EXPECT_TRUE(declared.contains(name)) << (b.Name + u'.' + name).toStdString();
      EXPECT_TRUE(bool(n)) << (b.Name + u'.' + name).toStdString();
      routines << name;
    } else {
      // only heads naming a type the language lacks (TextFile) come without a routine
      EXPECT_TRUE(row.Decl.contains(QStringLiteral("TextFile"))) << row.Decl.toStdString();
      EXPECT_FALSE(declared.contains(name)) << row.Decl.toStdString();
    }
  }
  EXPECT_EQ(declared, routines) << b.Name.toStdString();
  for (const TPropertyRow &p : b.Properties) {
    const TPsClass::TProperty *prop = cls->FindProperty(p.Name.toUpper());
    const QString what = (b.Name + u'.' + p.Name);
    if (!p.Read) {
      // a property of a type the language lacks (pointer) is dropped by the compiler; any other
      // is known to the compiler only, and a script using it is refused when it loads
      if (p.TypeText == "pointer")
        EXPECT_EQ(prop, nullptr) << what.toStdString();
      else
        EXPECT_NE(prop, nullptr) << what.toStdString();
      EXPECT_FALSE(bool(Script.Exec()->FindMember(b.Name, p.Name + QStringLiteral("@R"))))
          << what.toStdString();
      continue;
    }
    if (!prop) {
      ADD_FAILURE() << "property not declared: " << what.toStdString();
      continue;
    }
    EXPECT_EQ(prop->Access, p.Write ? iptRW : iptR) << what.toStdString();
    EXPECT_TRUE(bool(Script.Exec()->FindMember(b.Name, p.Name + QStringLiteral("@R"))));
  }
  EXPECT_EQ(int(cls->Properties.size()),
            int(std::count_if(b.Properties.begin(), b.Properties.end(), [](const TPropertyRow &p) {
              return p.Read || p.TypeText != "pointer";
            })))
      << b.Name.toStdString();
}
