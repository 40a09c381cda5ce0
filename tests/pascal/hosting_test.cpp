// What a host registers: functions with Pascal heads, types, constants, classes with methods and
// properties, global variables bound to its objects, events calling back into the script.
#include "pascal_helpers.h"

#include <gtest/gtest.h>

namespace {

// Native side of the script class TCounter. The run-time lambdas in SetUp cast the Self pointer of
// a call to this struct, so a test can read here what the script changed.
struct TCounter {
  int64_t Value = 0;
  QStringList Names{"a", "b", "c"};
  // -1 means that no handler is set; ADD tests for it before calling back.
  int Onchange = -1;  // script routine of the event
  // Set by the script's Free in place of a delete, so a test can still read the object afterwards.
  bool Freed = false;
};

class HostingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Script.OnCompImport = [](TPSScript &, TPSPascalCompiler &c) {
      // The field order is a contract with the Fill lambda, which writes by position: XPos is item
      // 0, YPos item 1, ClassIx item 2.
      c.AddTypeS("TDataPoint", "record XPos: double; YPos: double; ClassIx: integer; end;");
      c.AddTypeS("TMode", "(mdOne, mdTwo, mdThree)");
      c.AddConstant("MAXCLASSES", "integer", TPsValue::Int(127));
      c.AddTypeS("TNotify", "procedure (Sender: TObject; Amount: integer)");
      TPsClass *k = c.AddClassN(c.FindClass("TCounterBase"), "TCounter");
      k->RegisterMethod("constructor Create(AOwner: TComponent);");
      k->RegisterMethod("procedure Free;");
      k->RegisterMethod("function Add (n: integer): integer;");
      k->RegisterMethod("function Add (n: integer): integer;");
      k->RegisterMethod("procedure Fill(var p: TDataPoint; Mode: TMode);");
      k->RegisterProperty("Value", "Int64", iptRW);
      // The first word is the type of the property, the second that of its index.
      k->RegisterProperty("Names", "string integer", iptR);
      k->SetDefaultProperty("Names");
      k->RegisterProperty("OnChange", "TNotify", iptRW);
      // A head naming an unknown type is refused with false and adds no member, so
      // UnknownMemberAndNilObject can expect 'Broken' to be unknown.
      EXPECT_FALSE(k->RegisterMethod("function Broken(x: TUnknown): integer;"));
    };
    Script.OnCompile = [this](TPSScript &s) {
      s.AddFunction("procedure Print(const S: string);",
                    [this](TPsCall &c) { Output << c.Str(0); });
      s.AddFunction("function Sum(const a: array of double; var n: integer): double;",
                    [](TPsCall &c) {
                      double r = 0;
                      const auto &items = c.Arg(0).B->Items;
                      // Reads v.R without a look at the kind, as the elements arrive converted to
                      // double: [1, 2, 3.5] adds up to 6.5.
                      for (const TPsValue &v : items) r += v.R;
                      c.Arg(1) = TPsValue::Int(int64_t(items.size()));
                      c.SetReal(r);
                    });
      s.AddFunction("procedure Pause;", [](TPsCall &c) { c.Exec->Stop(); });
      // A handler arrives as the number of a script routine. RunProc enters the engine again from
      // inside this native call, with the arguments in the order of TNotify.
      s.AddFunction("procedure Notify(Handler: TNotify; n: integer);", [](TPsCall &c) {
        c.Exec->RunProc(int(c.Arg(0).I), {TPsValue::Object(nullptr), TPsValue::Int(c.Int(1))});
      });
      s.AddRegisteredVariable("Counter", "TCounter");
    };
    Script.OnExecImport = [this](TPSScript &, TPSExec &, TPSRuntimeClassImporter &imp) {
      auto *k = imp.Add("TCounter");
      // The cast is unchecked, so Self must point to a TCounter. The helper is copied into the
      // lambdas below because they run after this callback has returned.
      auto self = [](TPsCall &c) { return static_cast<TCounter *>(c.Self); };
      // Created owns the counters through unique_ptr, so the raw pointer handed to the script
      // stays valid when the vector grows.
      k->RegisterConstructor("Create", [this](TPsCall &c) {
        Created.push_back(std::make_unique<TCounter>());
        c.SetObject(Created.back().get());
      });
      k->RegisterMethod("free", [self](TPsCall &c) { self(c)->Freed = true; });
      k->RegisterMethod("ADD", [self](TPsCall &c) {
        self(c)->Value += c.Int(0);
        c.SetInt(self(c)->Value);
        // The handler runs after Value has changed and receives the added amount, not the new
        // total.
        if (self(c)->Onchange >= 0) {
          c.Exec->RunProc(self(c)->Onchange, {TPsValue::Object(c.Self), TPsValue::Int(c.Int(0))});
        }
      });
      k->RegisterMethod("Fill", [](TPsCall &c) {
        // Bound by reference, since writes to a copy of the items would not reach the script's
        // record. With mdTwo, item 2 becomes 1.
        auto &f = c.Arg(0).B->Items;
        f[0] = TPsValue::Real(1.5);
        f[2] = TPsValue::Int(c.Int(1));
      });
      k->RegisterPropertyHelper(
          "Value", [self](TPsCall &c) { c.SetInt(self(c)->Value); },
          [self](TPsCall &c) { self(c)->Value = c.Int(0); });
      // value() yields an empty string for an index out of range instead of failing.
      k->RegisterPropertyHelper(
          "Names", [self](TPsCall &c) { c.SetStr(self(c)->Names.value(int(c.Int(0)))); }, nullptr);
      k->RegisterPropertyHelper("OnChange", nullptr,
                                [self](TPsCall &c) { self(c)->Onchange = int(c.Arg(0).I); });
    };
    // Binds the declared global to the fixture's own counter, which is separate from those in
    // Created.
    Script.OnExecute = [this](TPSScript &s) { EXPECT_TRUE(s.SetVarToInstance("COUNTER", &Bound)); };
  }

  bool Run(const QString &src) { return CompileAndExecute(Script, src, Error); }

  TPSScript Script;
  TCounter Bound;
  std::vector<std::unique_ptr<TCounter>> Created;
  QStringList Output;
  QString Error;
};

// The second Print depends on evaluation from left to right: Sum has to store 3 in n before
// IntToStr(n) reads it, which gives "6.5 3".
TEST_F(HostingTest, RegisteredTypesConstantsAndFunctions) {
  ASSERT_TRUE(Run(
      "var p: TDataPoint; n: integer; begin p.ClassIx := MAXCLASSES; Print(IntToStr(p.ClassIx));"
      " Print(FloatToStr(Sum([1, 2, 3.5], n)) + ' ' + IntToStr(n)); Print(IntToStr(Ord(mdThree))); "
      "end."))
      << qPrintable(Error);
  EXPECT_EQ(Output, QStringList({"127", "6.5 3", "2"}));
}

// 2 + 3 gives 5, the setter gives 10, Names[1] and the default property c[2] give "bc", and XPos
// 1.5 followed by ClassIx 1 gives "1.51".
TEST_F(HostingTest, ClassMembersAndBoundVariable) {
  ASSERT_TRUE(
      Run("var c: TCounter; p: TDataPoint; begin c := TCounter.Create(nil); c.Add(2); c.add(3);"
          " Print(IntToStr(c.Value)); c.Value := 10; Print(IntToStr(c.Value)); Print(c.Names[1] + "
          "c[2]);"
          " c.Fill(p, mdTwo); Print(FloatToStr(p.XPos) + IntToStr(p.ClassIx)); c.Free;"
          " Counter.Add(7); with Counter do Add(1); end."))
      << qPrintable(Error);
  EXPECT_EQ(Output, QStringList({"5", "10", "bc", "1.51"}));
  ASSERT_EQ(Created.size(), 1u);
  EXPECT_TRUE(Created[0]->Freed);
  // 7 from the direct call plus 1 from the call inside the with statement.
  EXPECT_EQ(Bound.Value, 8);
}

TEST_F(HostingTest, EventPropertyCallsScriptRoutine) {
  ASSERT_TRUE(
      Run("procedure Changed(Sender: TObject; Amount: integer); begin Print('changed by ' + "
          "IntToStr(Amount)); end;"
          " begin Counter.OnChange := Changed; Counter.Add(4); end."))
      << qPrintable(Error);
  EXPECT_EQ(Output, QStringList({"changed by 4"}));
}

// The division fails in a handler started by a native routine. The error has to pass through
// Notify and end the outer script too, so neither Print is reached.
TEST_F(HostingTest, ErrorInEventHandlerEndsTheRun) {
  EXPECT_FALSE(
      Run("procedure Bad(Sender: TObject; Amount: integer); var z: integer; begin z := 0;"
          " Print(IntToStr(Amount div z)); end; begin Notify(Bad, 1); Print('not reached'); end."));
  EXPECT_EQ(Error, "Division by zero");
  EXPECT_TRUE(Output.isEmpty());
  EXPECT_FALSE(Script.Running());
}

// Each level goes from script to native code and back, so the nesting must end in a script error,
// after which the same engine can run again.
TEST_F(HostingTest, EventsCallingThemselvesEndInStackOverflow) {
  EXPECT_FALSE(
      Run("procedure Again(Sender: TObject; Amount: integer); begin Notify(Again, Amount + 1);"
          " end; begin Notify(Again, 0); end."));
  EXPECT_EQ(Error, "Stack overflow");
  EXPECT_FALSE(Script.Running());
  EXPECT_TRUE(Run("begin Print('runs again'); end.")) << qPrintable(Error);
}

TEST_F(HostingTest, MemberWithoutRunTimeRoutineRefusesToLoad) {
  // The heads stay known to the compiler but no lambda stands behind them, so loading fails before
  // any statement runs.
  Script.OnExecImport = nullptr;
  EXPECT_FALSE(Run("begin Counter.Add(1); end."));
  EXPECT_EQ(Error, "[Error] (1:1): Cannot import TCOUNTER.ADD");
}

TEST_F(HostingTest, UnknownMemberAndNilObject) {
  EXPECT_FALSE(Run("var c: TCounter; begin c.Broken(1); end."));
  EXPECT_EQ(Error, "[Error] (1:26): Unknown identifier 'Broken'");
  EXPECT_FALSE(Run("var c: TCounter; begin c.Add(1); end."));
  EXPECT_EQ(Error, "Nil object reference calling TCOUNTER.ADD");
  // The lambda for Free would write through a null Self, so the engine has to skip it for a nil
  // object.
  EXPECT_TRUE(Run("var c: TCounter; begin c.Free; Print('free of nil is harmless'); end."));
}

TEST_F(HostingTest, StopFromNativeEndsRunAfterTheCall) {
  EXPECT_TRUE(Run("begin Print('a'); Pause; Print('b'); end."));
  // A stop is no error: Run returns true, and this flag alone tells the two endings apart.
  EXPECT_TRUE(Script.Exec()->Stopped());
  EXPECT_EQ(Output, QStringList({"a"}));
}

TEST_F(HostingTest, LineEventCanStopALoop) {
  int lines = 0;
  Script.OnLine = [&lines](TPSScript &s) {
    // Without this stop the loop would run forever. The count must stay at exactly 50, so no event
    // may follow it.
    if (++lines == 50) s.Stop();
  };
  EXPECT_TRUE(Run("var i: integer; begin i := 0; while true do i := i + 1; end."));
  EXPECT_TRUE(Script.Exec()->Stopped());
  EXPECT_EQ(lines, 50);
}

TEST_F(HostingTest, VerifyProcRejectsWrongHeader) {
  Script.OnVerifyProc = [](TPSScript &, const QString &name, const TPsSignature &sig,
                           QString &err) {
    if (name.toUpper() != "ON2DIMGCPLOTCLICK") return true;
    // Result is tested before Kind is read, as a procedure has none. The types of the parameters
    // are not looked at, just their number.
    bool ok = sig.Params.size() == 2 && sig.Result && sig.Result->Kind == TPsKind::Boolean;
    if (!ok) err = "Function header for ON2DIMGCPLOTCLICK does not match.";
    return ok;
  };
  EXPECT_FALSE(Run("function On2DimGCPlotClick(x: double): boolean; begin end; begin end."));
  EXPECT_EQ(Error, "[Error] (1:10): Function header for ON2DIMGCPLOTCLICK does not match.");
  EXPECT_TRUE(Run("function on2dimgcplotclick(x, y: double): boolean; begin end; begin end."));
}

TEST_F(HostingTest, NativeExceptionBecomesCatchableScriptError) {
  Script.OnCompile = [this](TPSScript &s) {
    s.AddFunction("procedure Print(const S: string);", [this](TPsCall &c) { Output << c.Str(0); });
    s.AddFunction("procedure Boom;", [](TPsCall &) { throw std::runtime_error("native failure"); });
  };
  // The replaced OnCompile no longer declares Counter, so there is nothing to bind.
  Script.OnExecute = nullptr;
  EXPECT_FALSE(Run("begin try Boom; except Print(ExceptionMessage); end; Boom; end."));
  EXPECT_EQ(Output, QStringList({"native failure"}));
  EXPECT_EQ(Error, "native failure");
}

}  // namespace

namespace {

// What a debugger needs: the row of each statement, the call depth and the variables in scope.
TEST(Debugging, LineEventSeesRowsDepthAndVariables) {
  TPSScript s;
  s.Script = QStringList{"var g: Integer;",
                         "procedure P(var a: Integer);",
                         "var loc: string;",
                         "begin",
                         "  loc := 'in P';",
                         "  a := a + 1;",
                         "end;",
                         "begin",
                         "  g := 41;",
                         "  P(g);",
                         "end."};
  QStringList trace;
  // The event comes before its statement runs: at row 9 g is still 0, and the 41 shows up at row
  // 10.
  s.OnLine = [&trace](TPSScript &sc) {
    TPSExec *e = sc.Exec();
    int row = 0, col = 0;
    e->TranslatePosition(e->CurrentProc(), e->CurrentPos(), row, col);
    QString locals;
    // The lookup gives null in the main block, which has no such local. For a var parameter it
    // shows the caller's value, here the 41 of g.
    if (TPsValue *a = e->GetLocalVar("A")) locals += QString(" a=%1").arg(a->I);
    if (TPsValue *l = e->GetLocalVar("loc")) locals += " loc=" + l->S;
    trace << QString("%1 depth %2 g=%3%4")
                 .arg(row)
                 .arg(e->CallDepth())
                 .arg(e->GetVar("G")->I)
                 .arg(locals);
  };
  ASSERT_TRUE(s.Compile());
  ASSERT_TRUE(s.Execute());
  EXPECT_EQ(trace, QStringList({"9 depth 0 g=0", "10 depth 0 g=41",
                                "5 depth 1 g=41 a=41 loc=", "6 depth 1 g=41 a=41 loc=in P"}));
}

}  // namespace

#include "platform/pascal/psarrays.h"

namespace {

TEST(ScriptArrays, NativesTakeAndReturnVectors) {
  TPSScript s;
  QStringList out;
  s.Script = QStringList{
      "var m: TDouble2DArray; names: TStrArray;",
      "begin SetLength(m, 2, 2); m[1][0] := 3; m := Transposed(m); Print(FloatToStr(m[0][1]));",
      "  names := Split('a,b'); Print(names[1] + IntToStr(Length(names))); end."};
  s.OnCompImport = [](TPSScript &, TPSPascalCompiler &c) {
    c.AddTypeS("TDouble2DArray", "array of array of double");
    c.AddTypeS("TStrArray", "array of string");
  };
  s.OnCompile = [&out](TPSScript &sc) {
    sc.AddFunction("procedure Print(const S: string);", [&out](TPsCall &c) { out << c.Str(0); });
    sc.AddFunction("function Transposed(const A: TDouble2DArray): TDouble2DArray;", [](TPsCall &c) {
      auto a = PsToVector<std::vector<std::vector<double>>>(c.Arg(0));
      // Needs at least one row, because a[0] supplies the column count, and rows of equal length.
      // Entry [1][0] moves to [0][1].
      std::vector<std::vector<double>> t(a[0].size(), std::vector<double>(a.size()));
      for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < a[i].size(); ++j) t[j][i] = a[i][j];
      *c.Result = PsFromVector(t);
    });
    sc.AddFunction("function Split(const S: string): TStrArray;", [](TPsCall &c) {
      QStringList parts = c.Str(0).split(',');
      *c.Result = PsFromVector(std::vector<QString>(parts.begin(), parts.end()));
    });
  };
  ASSERT_TRUE(s.Compile()) << qPrintable(s.CompilerErrorToStr(0));
  ASSERT_TRUE(s.Execute()) << qPrintable(s.ExecErrorToString());
  EXPECT_EQ(out, QStringList({"3", "b2"}));
  EXPECT_EQ(PsToVector<std::vector<int>>(PsFromVector(std::vector<int>{4, 5})),
            (std::vector<int>{4, 5}));
  // std::vector<bool> hands out proxies instead of references to its elements, so it gets a check
  // of its own.
  EXPECT_EQ(PsToVector<std::vector<bool>>(PsFromVector(std::vector<bool>{true, false})),
            (std::vector<bool>{true, false}));
}

}  // namespace
