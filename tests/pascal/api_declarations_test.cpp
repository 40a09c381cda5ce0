// The program's script API texts (type definitions and function heads) must all be accepted.
#include "pascal_helpers.h"
#include "tests/common/testpaths.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

QStringList DataLines(const char *name) {
  QFile f(VareloTestData() + "/" + name);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
  QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
  return lines;
}

// The program classes the heads name (the engine declares TStream and TStringList itself); their
// bindings declare them before the functions.
void DeclareProgramClasses(TPSPascalCompiler &c) {
  for (const char *n : {"TAssocArray", "TCustomMemo", "TDataTable", "TFrmPlots", "TMatrix",
                        "TMixedFStream", "TVector"})
    c.AddClassN(nullptr, n);
}

TEST(ScriptApi, AllTypeTextsParseInOrder) {
  TPSPascalCompiler c;
  QStringList failed;
  for (const QString &line : DataLines("api_types.txt")) {
    QStringList parts = line.split('\t');
    ASSERT_EQ(parts.size(), 2) << qPrintable(line);
    if (!c.AddTypeS(parts[0], parts[1])) failed << parts[0];
  }
  EXPECT_EQ(DataLines("api_types.txt").size(), 97);
  EXPECT_TRUE(failed.isEmpty()) << qPrintable(failed.join(", "));
  // enumerators keep their order: scripts and the program exchange them by ordinal
  TPsType *t = c.FindType("TKindOfDisp");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->EnumNames.indexOf("kdPareto"), 7);
  EXPECT_EQ(c.FindType("TNameStrType")->MaxLength, 50);
  EXPECT_EQ(c.FindType("TColorPalette")->High, 500);
  EXPECT_EQ(c.FindType("TDouble4DArray")->Base->Base->Base->Base->Kind, TPsKind::Real);
}

TEST(ScriptApi, AllFunctionHeadsParseExceptTheMalformedGiniCoeff) {
  TPSPascalCompiler c;
  for (const QString &line : DataLines("api_types.txt"))
    c.AddTypeS(line.section('\t', 0, 0), line.section('\t', 1));
  DeclareProgramClasses(c);
  QStringList heads = DataLines("api_heads.txt");
  EXPECT_EQ(heads.size(), 331);
  QStringList failed;
  for (const QString &h : heads) {
    if (!c.AddFunction(h, [](TPsCall &) {})) failed << h;
  }
  // "function GiniCoeff (Data: TDoubleArray): double);" has a stray ")": that one function stays
  // missing without a message, as for every head the compiler cannot parse
  EXPECT_EQ(failed, QStringList({"function GiniCoeff (Data: TDoubleArray): double);"}));
}

// Variables and a call for one head: "Name(A12_0, A12_1);" with A12_i declared of the parameter's
// type (Variant when the head leaves it untyped).
struct THeadCall {
  QString Name;
  QStringList Declarations;
  QString Call;
  int Params = 0;
};

THeadCall CallOf(const QString &head, int index) {
  THeadCall r;
  QString rest = head.section(' ', 1).trimmed();
  int open = rest.indexOf('('), stop = rest.indexOf(QRegularExpression("[(:;]"));
  r.Name = rest.left(stop).trimmed();
  QStringList args;
  if (open == stop) {
    QString params = rest.mid(open + 1, rest.indexOf(')') - open - 1);
    for (QString group : params.split(';', Qt::SkipEmptyParts)) {
      group = group.trimmed().remove(
          QRegularExpression("^(var|const|out)\\s+", QRegularExpression::CaseInsensitiveOption));
      QString type = group.contains(':') ? group.section(':', 1).trimmed() : "Variant";
      for (int n = 0; n < group.section(':', 0, 0).split(',').size(); ++n) {
        QString var = QString("A%1_%2").arg(index).arg(r.Params++);
        r.Declarations << var + ": " + type + ";";
        args << var;
      }
    }
  }
  r.Call = r.Name + (args.isEmpty() ? "" : "(" + args.join(", ") + ")") + ";";
  return r;
}

// Every registered head is called once from a script and reaches its own dummy routine with all
// its arguments; the one malformed head stays unregistered and uncalled.
TEST(ScriptApi, EveryRegisteredHeadCallsItsNativeRoutine) {
  QStringList heads = DataLines("api_heads.txt");
  std::vector<int> calls(size_t(heads.size()), 0), counts(size_t(heads.size()), -1);
  std::vector<bool> registered(size_t(heads.size()), false);
  TPSScript s;
  s.OnCompImport = [](TPSScript &, TPSPascalCompiler &c) {
    for (const QString &line : DataLines("api_types.txt"))
      c.AddTypeS(line.section('\t', 0, 0), line.section('\t', 1));
    DeclareProgramClasses(c);
  };
  s.OnCompile = [&](TPSScript &sc) {
    for (int i = 0; i < heads.size(); ++i) {
      registered[size_t(i)] = sc.AddFunction(heads[i], [&calls, &counts, i](TPsCall &c) {
        ++calls[size_t(i)];
        counts[size_t(i)] = c.Count;
      });
    }
  };
  QStringList vars, body;
  std::vector<THeadCall> expected;
  for (int i = 0; i < heads.size(); ++i) {
    THeadCall call = CallOf(heads[i], i);
    expected.push_back(call);
    if (call.Name == "GiniCoeff") continue;
    vars << call.Declarations;
    body << call.Call;
  }
  EXPECT_EQ(body.size(), 330);
  s.Script = QStringList{"var"} + vars + QStringList{"begin"} + body + QStringList{"end."};
  ASSERT_TRUE(s.Compile()) << qPrintable(s.CompilerErrorToStr(0));
  ASSERT_TRUE(s.Execute()) << qPrintable(s.ExecErrorToString());
  QStringList wrong;
  for (int i = 0; i < heads.size(); ++i) {
    bool gini = expected[size_t(i)].Name == "GiniCoeff";
    EXPECT_EQ(registered[size_t(i)], !gini) << qPrintable(heads[i]);
    if (gini) continue;
    if (calls[size_t(i)] != 1 || counts[size_t(i)] != expected[size_t(i)].Params) wrong << heads[i];
  }
  EXPECT_TRUE(wrong.isEmpty()) << qPrintable(wrong.join("\n"));
}

TEST(ScriptApi, RegisteredHeadIsCallableWithItsParameterNames) {
  TScriptRun r;
  TPSScript s;
  s.Script = QStringList{"var a: TDoubleArray; n: integer;",
                         "begin SetLength(a, 3); n := CopyArr(a, 2); Print(IntToStr(n)); end."};
  s.OnCompile = [&r](TPSScript &sc) {
    sc.AddFunction("procedure Print(const S: string);", [&r](TPsCall &c) { r.Output << c.Str(0); });
    sc.AddFunction("function CopyArr (var Data: TDoubleArray; NumElem: integer): integer;",
                   [](TPsCall &c) { c.SetInt(int64_t(c.Arg(0).B->Items.size()) * c.Int(1)); });
  };
  s.OnCompImport = [](TPSScript &, TPSPascalCompiler &c) {
    c.AddTypeS("TDoubleArray", "array of double");
  };
  ASSERT_TRUE(s.Compile()) << qPrintable(s.CompilerErrorToStr(0));
  ASSERT_TRUE(s.Execute());
  EXPECT_EQ(r.Output, QStringList({"6"}));
}

}  // namespace
