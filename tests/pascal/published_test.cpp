// Properties of QObject-based host classes served without helpers, and directives a host accepts.
#include "pascal_helpers.h"

#include <QObject>

#include <gtest/gtest.h>

namespace {

// Checks that a script can read and write the Qt properties of a host object with no accessor
// functions registered, and that a host callback decides whether an unknown compiler directive is
// accepted. The gauge's fields are public so the test can compare them directly after the script
// has changed them through the property system.
class TGauge : public QObject {
  Q_OBJECT
  Q_PROPERTY(double Level READ Level WRITE SetLevel)
  Q_PROPERTY(QString Caption MEMBER FCaption)
  Q_PROPERTY(bool Active MEMBER FActive)

 public:
  double Level() const { return FLevel; }
  void SetLevel(double v) { FLevel = v; }
  double FLevel = 0.5;
  QString FCaption = "gauge";
  bool FActive = false;
};

TEST(PublishedProperties, ServeDeclaredPropertiesWithoutHelpers) {
  TGauge gauge;
  QStringList out;
  TPSScript s;
  s.Script = QStringList{"begin Print(FloatToStr(G.Level) + G.Caption); G.level := 2.25;",
                         " G.Caption := 'set'; G.Active := not G.Active; end."};
  // The compiler learns names and types here; the run-time importer below registers the same class
  // name, with Published set in place of accessors.
  s.OnCompImport = [](TPSScript &, TPSPascalCompiler &c) {
    TPsClass *k = c.AddClassN(nullptr, "TGauge");
    k->RegisterProperty("Level", "double", iptRW);
    k->RegisterProperty("Caption", "string", iptRW);
    k->RegisterProperty("Active", "boolean", iptRW);
  };
  s.OnExecImport = [](TPSScript &, TPSExec &, TPSRuntimeClassImporter &imp) {
    imp.Add("TGauge")->Published = true;
  };
  s.OnCompile = [&out](TPSScript &sc) {
    sc.AddFunction("procedure Print(const S: string);", [&out](TPsCall &c) { out << c.Str(0); });
    sc.AddRegisteredVariable("G", "TGauge");
  };
  // The instance is bound under "g" although declared as "G", so the lookup must ignore case, as
  // for G.level in the script.
  s.OnExecute = [&gauge](TPSScript &sc) { sc.SetVarToInstance("g", &gauge); };
  ASSERT_TRUE(s.Compile()) << qPrintable(s.CompilerErrorToStr(0));
  ASSERT_TRUE(s.Execute()) << qPrintable(s.ExecErrorToString());
  EXPECT_EQ(out, QStringList({"0.5gauge"}));
  EXPECT_EQ(gauge.FLevel, 2.25);
  EXPECT_EQ(gauge.FCaption, "set");
  EXPECT_TRUE(gauge.FActive);
}

TEST(Directives, HostMayAcceptADirective) {
  TPSScript s;
  s.Script = QStringList{"{$R+}", "begin end."};
  EXPECT_FALSE(s.Compile());
  EXPECT_EQ(s.CompilerErrorToStr(0), "[Error] (1:1): Unknown compiler directive 'R+'");
  // The callback gets the text without braces and dollar sign, here "R+"; returning true lets the
  // same script compile.
  s.OnUnknownDirective = [](TPSScript &, const QString &d) { return d == "R+"; };
  EXPECT_TRUE(s.Compile());
}

}  // namespace

#include "published_test.moc"
