// The host's side of a call: var write-back, arrays handed over without copies, results in the
// declared type, exceptions in both directions, indexed properties and events with var parameters.
#include "pascal_helpers.h"

#include <gtest/gtest.h>

namespace {

struct TGrid {
  // Column first, then row, both counted from 0 here and from 1 in scripts.
  double Cells[3][2] = {};
  int Onmeasure = -1;  // script routine of the event
};

class HostInterfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Script.OnCompImport = [](TPSScript &, TPSPascalCompiler &c) {
      c.AddTypeS("TDoubleArray", "array of double");
      c.AddTypeS("TDataPoint", "record XPos: double; YPos: double; ClassIx: integer; end;");
      // Measure has to pass its RunProc arguments in this order, with the last one as a reference.
      c.AddTypeS("TOnCalcDistanceEvent",
                 "procedure (Sender: TObject; Row1, Row2: integer; var Distance: double)");
      TPsClass *k = c.AddClassN(c.FindClass("TGrid"), "TGrid");
      // Type of the property first, then one type for each index.
      k->RegisterProperty("Cell", "double integer integer", iptRW);
      k->RegisterProperty("OnCalcDistance", "TOnCalcDistanceEvent", iptW);
      k->RegisterMethod("function Measure (r1, r2: integer): double;");
    };
    Script.OnCompile = [this](TPSScript &s) {
      s.AddFunction("procedure Print(const S: string);",
                    [this](TPsCall &c) { Output << c.Str(0); });
      // answers in neighbouring kinds on purpose: the engine brings them to the declared types
      s.AddFunction(
          "procedure Fill (var d: double; var b: byte; var s: string; var n: integer; var ok: "
          "boolean);",
          [](TPsCall &c) {
            c.Arg(0) = TPsValue::Int(3);
            // Does not fit a byte: 300 - 256 leaves 44 in the script's variable.
            c.Arg(1) = TPsValue::Int(300);
            c.Arg(2) = TPsValue::Char('z');
            // Cut to 7 for the integer parameter, not rounded to 8.
            c.Arg(3) = TPsValue::Real(7.9);
            c.Arg(4) = TPsValue::Int(5);
          });
      // The division is done on integers, so 7 gives 3, which then becomes the double 3.0.
      s.AddFunction("function Half (n: integer): double;",
                    [](TPsCall &c) { c.SetInt(c.Int(0) / 2); });
      // Sets no result; the script must then read 0, so Nothing + 1 prints 1.
      s.AddFunction("function Nothing: double;", [](TPsCall &) {});
      s.AddFunction("procedure Grow (var a: TDoubleArray; n: integer);", [](TPsCall &c) {
        TPsValue &a = c.Arg(0);
        a = PsFromVectorOfSize(size_t(c.Int(1)));
      });
      s.AddFunction("function Seen (const a: array of double): integer;", [this](TPsCall &c) {
        // Keeps the bare address for a later comparison and holds no share in the block.
        SeenBlocks.push_back(c.Arg(0).B.get());
        c.SetInt(int64_t(c.Arg(0).B->Items.size()));
      });
      s.AddFunction("function Addr (const a: TDoubleArray): integer;", [this](TPsCall &c) {
        SeenBlocks.push_back(c.Arg(0).B.get());
        c.SetInt(0);
      });
      // Three kinds of throw: one naming a script exception class, a standard exception with a
      // text, and a value that carries no text at all.
      s.AddFunction("procedure Fail (kind: integer);", [](TPsCall &c) {
        switch (c.Int(0)) {
          case 0:
            throw EPsScriptError("EConvertError", "'x' is not a number");
          case 1:
            throw std::runtime_error("disk full");
          default:
            throw 42;
        }
      });
      s.AddRegisteredVariable("Grid", "TGrid");
    };
    Script.OnExecImport = [](TPSScript &, TPSExec &, TPSRuntimeClassImporter &imp) {
      auto *k = imp.Add("TGrid");
      auto self = [](TPsCall &c) { return static_cast<TGrid *>(c.Self); };
      // The explicit reference return lets getter and setter share one range check; a deduced
      // return type would be a plain double, and the write would be lost.
      auto cell = [self](TPsCall &c) -> double & {
        int64_t col = c.Int(0), row = c.Int(1);
        if (col < 1 || col > 3 || row < 1 || row > 2)
          throw EPsScriptError("ERangeError", "Cell index out of range");
        return self(c)->Cells[col - 1][row - 1];
      };
      // The indices come first in the argument list, so the setter finds the new value at position
      // 2.
      k->RegisterPropertyHelper(
          "cell", [cell](TPsCall &c) { c.SetReal(cell(c)); },
          [cell](TPsCall &c) { cell(c) = c.Real(2); });
      k->RegisterPropertyHelper("ONCALCDISTANCE", nullptr,
                                [self](TPsCall &c) { self(c)->Onmeasure = int(c.Arg(0).I); });
      k->RegisterMethod("measure", [self](TPsCall &c) {
        // Lives on the stack of this call, which is enough because RunProc returns before it goes
        // out of scope. The -1 would show that the handler never wrote to it.
        TPsValue distance = TPsValue::Real(-1);
        c.Exec->RunProc(self(c)->Onmeasure, {TPsValue::Object(c.Self), TPsValue::Int(c.Int(0)),
                                             TPsValue::Int(c.Int(1)), TPsValue::Ref(&distance)});
        c.SetReal(distance.R);
      });
    };
    Script.OnExecute = [this](TPSScript &s) { s.SetVarToInstance("GRID", &Grid); };
  }

  // Builds a block by hand with the values 0, 0.5, 1 and so on. Kind and block must be set
  // together, as Grow puts the result in place of the whole var argument.
  static TPsValue PsFromVectorOfSize(size_t n) {
    TPsValue r;
    r.K = vkBlock;
    r.B = std::make_shared<TPsBlock>();
    for (size_t i = 0; i < n; ++i) r.B->Items.push_back(TPsValue::Real(double(i) / 2));
    return r;
  }

  bool Run(const QString &src) { return CompileAndExecute(Script, src, Error); }

  TPSScript Script;
  TGrid Grid;
  QStringList Output;
  QString Error;
  std::vector<const TPsBlock *> SeenBlocks;
};

// Passes plain variables first, then a record field and an array element, so the write-back is
// checked for each kind of target. The 3 stored in p.XPos prints as 3.5 after adding 0.5.
TEST_F(HostInterfaceTest, VarParametersAndResultsComeBackInTheirDeclaredTypes) {
  ASSERT_TRUE(
      Run("var d: double; b: byte; s: string; n: integer; ok: boolean; p: TDataPoint;"
          " a: array[1..2] of double;"
          "begin Fill(d, b, s, n, ok); Print(FloatToStr(d / 2) + ' ' + IntToStr(b) + ' ' + s +"
          " ' ' + IntToStr(n) + ' ' + BoolToStr(ok));"
          " Fill(p.XPos, b, s, p.ClassIx, ok); Fill(a[2], b, s, n, ok);"
          " Print(FloatToStr(p.XPos + 0.5) + ' ' + IntToStr(p.ClassIx) + ' ' + FloatToStr(a[2]));"
          " Print(FloatToStr(Half(7) + 0.25) + ' ' + FloatToStr(Nothing + 1)); end."))
      << qPrintable(Error);
  EXPECT_EQ(Output, QStringList({"1.5 44 z 7 True", "3.5 7 3", "3.25 1"}));
}

// Grow(d, 3) makes d[2] equal to 1. The recorded addresses must match the blocks that the
// variables still hold after the run, which rules out a copy.
TEST_F(HostInterfaceTest, ArraysReachTheNativeWithoutACopyAndComeBackResized) {
  ASSERT_TRUE(
      Run("var d: TDoubleArray; s: array[1..4] of double; begin"
          " Grow(d, 3); Print(FloatToStr(d[2]) + ' ' + IntToStr(Seen(d)) + ' ' +"
          " IntToStr(Seen(s)) + ' ' + IntToStr(Addr(d))); Seen([1, 2]); end."))
      << qPrintable(Error);
  EXPECT_EQ(Output, QStringList({"1 3 4 0"}));
  // Stops the test before the indexing below. The fourth address comes from the literal [1, 2],
  // which has no variable to compare with.
  ASSERT_EQ(SeenBlocks.size(), 4u);
  const TPsValue *d = Script.Exec()->GetVar("d");
  const TPsValue *s = Script.Exec()->GetVar("s");
  EXPECT_EQ(SeenBlocks[0], d->B.get());
  EXPECT_EQ(SeenBlocks[1], s->B.get());
  EXPECT_EQ(SeenBlocks[2], d->B.get());
}

TEST_F(HostInterfaceTest, NativeExceptionsAreCatchableByClass) {
  ASSERT_TRUE(
      Run("var i: integer; begin for i := 0 to 2 do"
          " try Fail(i); except on E: EConvertError do Print('convert: ' + E.Message);"
          " on E: Exception do Print(E.ClassName + ': ' + E.Message); end; end."))
      << qPrintable(Error);
  EXPECT_EQ(Output, QStringList({"convert: 'x' is not a number", "Exception: disk full",
                                 "Exception: Unknown exception in a native routine"}));
}

// Check(1) passes and Check(2) raises at row 4, column 5, behind four blanks. The reported place
// is the raise inside Check, not the call in the main block.
TEST_F(HostInterfaceTest, UncaughtScriptExceptionReachesTheHostWithTextAndPlace) {
  EXPECT_FALSE(
      Run("procedure Check(x: integer);\nbegin\n  if x > 1 then\n"
          "    raise Exception.Create('x too large: ' + IntToStr(x));\nend;\n"
          "begin\n  Check(1);\n  Check(2);\nend."));
  EXPECT_EQ(Error, "x too large: 2");
  EXPECT_EQ(Script.ExecErrorClassName(), "Exception");
  EXPECT_EQ(Script.ExecErrorProcNo(), 1);
  int row = 0, col = 0;
  ASSERT_TRUE(Script.ExecErrorPosition(row, col));
  EXPECT_EQ(row, 4);
  EXPECT_EQ(Script.ExecErrorLine(),
            QString("x too large: 2 at 1.%1 (4:5)").arg(Script.ExecErrorByteCodePosition()));
  // a native failure that nobody catches ends the run the same way
  EXPECT_FALSE(Run("begin\n  Fail(1);\nend."));
  EXPECT_EQ(Error, "disk full");
  ASSERT_TRUE(Script.ExecErrorPosition(row, col));
  EXPECT_EQ(row, 2);
}

TEST_F(HostInterfaceTest, IndexedPropertyReadsAndWritesWithBothIndices) {
  ASSERT_TRUE(
      Run("begin Grid.Cell[3, 1] := 2.5; Grid.Cell[1, 2] := Grid.Cell[3, 1] * 2;"
          " Print(FloatToStr(Grid.Cell[1, 2])); try Grid.Cell[4, 1] := 1; except"
          " Print(ExceptionMessage); end; end."))
      << qPrintable(Error);
  EXPECT_EQ(Output, QStringList({"5", "Cell index out of range"}));
  EXPECT_EQ(Grid.Cells[2][0], 2.5);
  EXPECT_EQ(Grid.Cells[0][1], 5.0);
  // With one index given, the parser stops at the closing bracket in column 18, where it wants the
  // comma before the second.
  EXPECT_FALSE(Run("begin Grid.Cell[1] := 1; end."));
  EXPECT_EQ(Error, "[Error] (1:18): ',' expected");
}

// Measure(2, 6) calls Dist, which stores |2 - 6| * 1.5 = 6 in the native variable behind Distance.
TEST_F(HostInterfaceTest, EventHandlerWritesItsVarParameterBackToTheHost) {
  ASSERT_TRUE(
      Run("procedure Dist(Sender: TObject; Row1, Row2: integer; var Distance: double);"
          " begin Distance := Abs(Row1 - Row2) * 1.5; end;"
          " begin Grid.OnCalcDistance := Dist; Print(FloatToStr(Grid.Measure(2, 6))); end."))
      << qPrintable(Error);
  EXPECT_EQ(Output, QStringList({"6"}));
}

}  // namespace
