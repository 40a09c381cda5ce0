// A kept registration (declarations parsed at the first compile only) and line events at an
// interval.
#include "platform/pascal/psscript.h"

#include <gtest/gtest.h>

namespace {

TEST(KeptRegistration, EventsFireOnceAndEveryCompileSeesTheDeclarations) {
  TPSScript s;
  s.KeepRegistration = true;
  int registrations = 0;
  QStringList out;
  s.OnCompImport = [&](TPSScript &, TPSPascalCompiler &c) {
    ++registrations;
    c.AddTypeS("TMode", "(mdA, mdB)");
  };
  s.OnCompile = [&](TPSScript &sc) {
    sc.AddFunction("procedure Put(const S: string);", [&](TPsCall &c) { out << c.Str(0); });
    sc.AddRegisteredVariable("Thing", "TObject");
  };
  // Both scripts declare TLocal, once as a record and once as an enumeration. The second compiles
  // only if a script's own types are dropped while TMode, Put and Thing stay.
  const char *scripts[] = {
      "type TLocal = record a: integer; end; var r: TLocal; begin r.a := Ord(mdB); "
      "Put(IntToStr(r.a)); end.",
      "type TLocal = (x, y, z); var m: TMode; begin m := mdA; Put(IntToStr(Ord(z) + Ord(m))); "
      "Put(BoolToStr(Thing = nil)); end."};
  for (const char *src : scripts) {
    s.Script = QStringList{src};
    ASSERT_TRUE(s.Compile()) << s.CompilerErrorToStr(0).toStdString();
    ASSERT_TRUE(s.Execute());
  }
  EXPECT_EQ(registrations, 1);
  EXPECT_EQ(out, QStringList({"1", "2", "True"}));
  // After the drop the next compile has to ask for the declarations again, so the counter goes
  // from 1 to 2.
  s.DropRegistration();
  ASSERT_TRUE(s.Compile());
  EXPECT_EQ(registrations, 2);
}

// A compile that fails inside a with statement or inside an argument leaves neither the with nor
// the argument's expected type to the next compile of the same engine.
TEST(KeptRegistration, AFailedCompileLeavesNothingToTheNext) {
  TPSScript s;
  s.KeepRegistration = true;
  QStringList out;
  s.OnCompile = [&](TPSScript &sc) {
    sc.AddFunction("procedure Put(const S: string);", [&](TPsCall &c) { out << c.Str(0); });
    sc.AddFunction("procedure Take(const A: array of string);", [](TPsCall &) {});
  };
  struct TCase {
    const char *Failing, *Next, *Output;
  };
  // In the first pair a leftover with would let Count mean the list's member instead of the
  // variable. In the second, a leftover array of string would be expected where [1, 2] has to be a
  // set.
  for (const TCase &c :
       {TCase{"var l: TStringList; begin with l do Put(1); end.",
              "var Count: integer; begin Count := 2; Put(IntToStr(Count)); end.", "2"},
        TCase{"begin Take([1 + 'x']); end.",
              "const S = [1, 2]; begin if 2 in S then Put('in'); end.", "in"}}) {
    s.Script = QStringList{c.Failing};
    ASSERT_FALSE(s.Compile()) << c.Failing;
    s.Script = QStringList{c.Next};
    ASSERT_TRUE(s.Compile()) << c.Next << ": " << s.CompilerErrorToStr(0).toStdString();
    // Both pairs share one list, so the output of the first must not count for the second.
    out.clear();
    ASSERT_TRUE(s.Execute());
    EXPECT_EQ(out, QStringList{c.Output}) << c.Next;
  }
}

TEST(LineInterval, EventsAtEveryNthStatementStopsAtTheNext) {
  TPSScript s;
  int lines = 0;
  s.OnLine = [&](TPSScript &sc) {
    if (++lines == 3) sc.Stop();
  };
  // One event for ten statements: the third comes early in the 1000 rounds, and a stop that took
  // no effect would let the count pass 3.
  s.Exec()->LineInterval = 10;
  s.Script = QStringList{"var i, k: integer; begin for i := 1 to 1000 do k := i; end."};
  ASSERT_TRUE(s.Compile());
  ASSERT_TRUE(s.Execute());
  EXPECT_EQ(lines, 3);
}

}  // namespace
