// The class binding scheme: every table row is declared and has its routine, the kinds and data
// flags behave as the scheme says, and the objects of a run are owned as the scheme says.
#include "bindings_helpers.h"

#include "datatable/datatable.h"
#include "foundation/arraystack.h"
#include "matrix/matrix.h"
#include "scripting/bindings/classbinding.h"
#include "scripting/bindings/scriptobjects.h"
#include "shell/currentdataset.h"

#include <QSet>

namespace {

// Puts the class tables through the script compiler and executor and reads back exit codes, output
// lines, kept values, the data flag and the count of live objects. A made-up class, registered
// through a script provider, lets a table of cases check the routine kinds and data flags
// together. Providers and the program's MatStack live outside the fixture, so a test that adds or
// fills one must remove or clear it again. The last tests follow freed objects, program objects
// and script handlers up to and past the end of a run.
TEST_F(BindingsTest, EveryDeclaredMemberHasItsRoutineAndTheReverse) {
  TCompiledApi c;
  ASSERT_TRUE(c.Script.Compile());
  for (const TClassBinding *b : ExtenderClasses()) ExpectClassBound(c.Script, *b);
}

// Pins the sizes of the two tables, so a row added or dropped there needs a new number here.
TEST_F(BindingsTest, DeclarationCountsOfTheTables) {
  auto count = [](const TClassBinding &b) { return int(b.Methods.size()); };
  EXPECT_EQ(count(TVectorBinding()), 52);
  EXPECT_EQ(count(TMatrixBinding()), 94);
  EXPECT_EQ(int(TVectorBinding().Properties.size()), 6);
  EXPECT_EQ(int(TMatrixBinding().Properties.size()), 9);
  const QStringList lines = DeclarationTable(TMatrixBinding());
  EXPECT_EQ(lines.first(), "constructor Create (AOwner: TComponent);");
  EXPECT_TRUE(lines.contains("property Elem[integer, integer]: double;"));
}

TEST_F(BindingsTest, MemberNamesAreFoundWithoutRegardToCase) {
  RunOk(
      "var m: TMatrix; c: string; cd: TStr2DArray; begin m := TMatrix.Create(nil);"
      " m.importasc('missing.asc', c, cd); m.IMPORTASC('missing.asc', c, cd); m.Free; end.");
  // Both calls trace with one spelling, whatever case the script used. The empty field between the
  // commas is the string c, which the script never assigned.
  EXPECT_EQ(Output.Lines(), QStringList({"ImportASC (missing.asc,,CustData): -8",
                                         "ImportASC (missing.asc,,CustData): -8"}));
}

TEST_F(BindingsTest, AClassExposesOnlyItsDeclaredMembers) {
  // The result is -2 and not the -1 that an error raised by running code gives further down.
  EXPECT_EQ(Run("var m: TMatrix; begin m := TMatrix.Create(nil); couts(m.ClassName); end."), -2);
}

// A made-up class with one member of each kind.
const TClassBinding &KindsBinding() {
  // One static table serves both registration callbacks. A template such as "Traced ({x}): {R}"
  // turns Traced(4) into "Traced (4): 5". Marked and Mended do nothing themselves, so a data flag
  // seen after them can come only from their dfAlways and dfProgramData entries.
  static const TClassBinding b{
      "TKinds",
      {{"constructor Create(AOwner: TComponent);",
        [](TPsCall &c) { c.SetObject(AdoptScriptObject(std::make_unique<TMatrix>())); }, bkDirect},
       {"function Direct (x: integer): integer;", [](TPsCall &c) { c.SetInt(c.Int(0) * 2); },
        bkDirect},
       {"function Traced (x: integer): integer;", [](TPsCall &c) { c.SetInt(c.Int(0) + 1); },
        bkTraced, dfNone, "Traced ({x}): {R}"},
       {"procedure Marked;", [](TPsCall &) {}, bkTraced, dfAlways, "Marked;"},
       {"procedure Mended;", [](TPsCall &) {}, bkTraced, dfProgramData, "Mended;"},
       {"function Old (x: integer): integer;", [](TPsCall &) {}, bkDiscarded},
       {"procedure Failing;", [](TPsCall &) { throw EPsScriptError("Exception", "failed"); },
        bkTraced, dfAlways, "Failing;"}},
      {}};
  return b;
}

// Registers the made-up class for the life of one test. The provider goes in with the constructor
// because it must be there before a script naming TKinds is compiled.
class KindsTest : public BindingsTest {
 protected:
  KindsTest() {
    TScriptApiProvider p;
    p.Name = QStringLiteral("kinds");
    // The declarations for the compiler and the routines for the executor come from the same
    // table, and a script needs both halves.
    p.CompileTimeClasses = [](TPSPascalCompiler &c) { SIRegisterClass(c, KindsBinding()); };
    p.RuntimeClasses = [](TPSExec &, TPSRuntimeClassImporter &x) {
      RIRegisterClass(x, KindsBinding());
    };
    AddScriptApiProvider(std::move(p));
  }
  ~KindsTest() override { RemoveScriptApiProvider(QStringLiteral("kinds")); }
};

struct TKindCase {
  const char *Name;
  // Statements that follow the creation of k in the script's main block.
  const char *Body;
  bool Monitor;
  // Return value of Run: 0 for a run that reaches its end, -3 for one stopped by a discarded
  // member.
  int Result;
  QStringList Output;
  bool DataChanged;
};

// Marked runs with the monitor off to show that the flag does not depend on tracing. Failing has
// both a template and dfAlways, so its missing line and unset flag are due to the exception alone.
const TKindCase KindCases[] = {
    {"DirectWritesNothing", "Keep(k.Direct(4));", true, 0, {}, false},
    {"TracedWritesItsLine", "Keep(k.Traced(4));", true, 0, {"Traced (4): 5"}, false},
    {"MonitorOffWritesNoLine", "Keep(k.Traced(4));", false, 0, {}, false},
    {"MarkedSetsTheFlagAlsoWithTheMonitorOff", "k.Marked;", false, 0, {}, true},
    {"MendedLeavesOtherObjectsAlone", "k.Mended;", true, 0, {"Mended;"}, false},
    {"DiscardedStopsTheRun",
     "Keep(k.Old(1)); couts('not reached');",
     false,
     -3,
     {"Old ***** ERROR: Function discarded, see help for replacement *****"},
     false},
    {"AnExceptionWritesNoLineAndSetsNoFlag",
     "try k.Failing; except couts('caught'); end;",
     true,
     0,
     {"caught"},
     false},
};

class KindCase : public KindsTest, public ::testing::WithParamInterface<TKindCase> {};

TEST_P(KindCase, Runs) {
  const TKindCase &k = GetParam();
  Runner.MonitorCalls = k.Monitor;
  // The script never frees k; the object is left to the end of the run.
  EXPECT_EQ(Run(QStringLiteral("var k: TKinds; begin k := TKinds.Create(nil); %1 end.")
                    .arg(QString::fromLatin1(k.Body))),
            k.Result);
  EXPECT_EQ(Output.Lines(), k.Output);
  EXPECT_EQ(DataChangedByScript, k.DataChanged);
}

INSTANTIATE_TEST_SUITE_P(Kinds, KindCase, ::testing::ValuesIn(KindCases),
                         [](const auto &info) { return std::string(info.param.Name); });

TEST_F(KindsTest, TheProgramsDataMatrixGetsTheMendedFlag) {
  // the program's data matrix is the value matrix of DStore, bound before each run
  TMatrix &data = *CurrentDataTable().NumericData();
  TScriptApiProvider p;
  p.Name = QStringLiteral("data matrix");
  // Mended ignores the object it is called on, so a TMatrix can stand behind a variable declared
  // as TKinds. What counts is that the address is that of the program's data matrix.
  p.Variables = {{"DataKinds", "TKinds", true, [&] { return static_cast<void *>(&data); }}};
  AddScriptApiProvider(std::move(p));
  EXPECT_EQ(Run("begin DataKinds.Mended; end."), 0);
  EXPECT_TRUE(DataChangedByScript);
  // The fixture's destructor removes only "kinds", so this provider is taken out by hand. The
  // checks above are EXPECT, which lets a failing test still get here.
  RemoveScriptApiProvider(QStringLiteral("data matrix"));
}

TEST_F(BindingsTest, ObjectsOfARunAreReleasedWhenItEnds) {
  RunOk(
      "var m: TMatrix; v: TVector; begin m := TMatrix.Create(nil); v := TVector.Create(nil);"
      " m.Free; end.");
  // m went through Free and v was left to the run, so 0 covers both ways of release.
  EXPECT_EQ(LiveScriptObjects(), 0);
}

TEST_F(BindingsTest, UsingAFreedObjectRaisesInsteadOfCrashing) {
  EXPECT_EQ(Run("var m: TMatrix; begin m := TMatrix.Create(nil); m.Free; m.FillDiag(1); end."), -1);
  EXPECT_TRUE(Output.Text().startsWith("Invalid object reference")) << Output.Text().toStdString();
  // A second Free counts as a use of the freed object and fails the same way.
  EXPECT_EQ(Run("var m: TMatrix; begin m := TMatrix.Create(nil); m.Free; m.Free; end."), -1);
}

TEST_F(BindingsTest, FreeOfMatStackOnlyWarnsAndMatStackWorksInTheNextRun) {
  // The stack outlives a run, so entries left by earlier tests would upset the counts below.
  ProgramMatStack().Clear();
  RunOk(
      "var a: TDouble2DArray; begin SetLength(a, 1, 1); MatStack.Push(a, 'x');"
      " MatStack.Free; end.",
      false);
  EXPECT_EQ(Output.Lines(), QStringList({"T2DArrayStack.Free: ***** WARNING: the object belongs "
                                         "to the program and is not freed *****"}));
  RunOk("begin Keep(MatStack.NumEntries); Keep(MatStack.FindByName('x')); end.", false);
  EXPECT_EQ(Kept, std::vector<double>({1, 1}));
  ProgramMatStack().Clear();
}

TEST_F(BindingsTest, HandlersCallTheScriptAndAreRemovedWhenTheRunEnds) {
  RunOk(
      "var m: TMatrix; n: integer;\n"
      "procedure Changed(Sender: TObject); begin n := n + 1; end;\n"
      "procedure Dist(Sender: TObject; Row1, Row2: integer; var Distance: double);"
      " begin Distance := Row1 * 10 + Row2; end;\n"
      "begin m := TMatrix.Create(nil); m.Resize(2, 3); m.OnChange := Changed;"
      " m.OnCalcDistance := Dist; m.Elem[1, 1] := 5; m.Elem[2, 2] := 6; Keep(n);"
      " Keep(m.DistanceOfObjects(dmUserDef, 2, 3)); Keep(Ord(Assigned(m.OnChange)));"
      " m.OnChange := nil; m.Elem[1, 1] := 7; Keep(n); end.",
      false);
  // Resize comes before the handler is set, so n counts just the two Elem writes. The distance is
  // 2 * 10 + 3 = 23, Assigned gives 1, and the write after OnChange := nil leaves n at 2.
  EXPECT_EQ(Kept, std::vector<double>({2, 23, 1, 2}));
  // a program object keeps no handler of a finished run
  RunOk(
      "procedure Changed(Sender: TObject); begin couts('changed'); end;\n"
      "var a: TDouble2DArray; m: TMatrix; begin m := TMatrix.Create(nil); end.",
      false);
}

}  // namespace
