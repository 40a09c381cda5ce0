// The run driver: result codes and the texts of both memos, the bar geometry, abort, the event
// throttle, the program's types and constants, the host classes and the built-in routines.
#include "scripting_helpers.h"

#include "foundation/random.h"
#include "scripting/library/scriptapi.h"
#include "scripting/library/scriptstate.h"
#include "shell/scriptservice.h"

namespace {

// One script with the code and the memo lines it must produce. The codes are 0 for completed, -1
// for a run-time error and -2 for a compile error; Suppress asks for a run that leaves out the
// error texts and some of the progress lines.
struct TRunCase {
  const char *Name;
  const char *Source;
  bool Suppress;
  int Result;
  QStringList Compiler;  // exact lines; a line ending in "*" matches as a prefix
  QStringList Output;
};

void ExpectLines(const QStringList &actual, const QStringList &expected) {
  // Stops here when the counts differ, as the loop indexes both lists by the expected length.
  ASSERT_EQ(actual.size(), expected.size()) << actual.join(" | ").toStdString();
  for (int i = 0; i < expected.size(); ++i) {
    // The star itself is cut off before comparing: "Division by zero at 0.*" accepts any text
    // after "0.", so the tests do not depend on the position given there.
    if (expected[i].endsWith(u'*'))
      EXPECT_TRUE(actual[i].startsWith(expected[i].chopped(1))) << actual[i].toStdString();
    else
      EXPECT_EQ(actual[i], expected[i]);
  }
}

// Compiler memo of a successful run without suppression. It must stand before RunCases, which
// copies it while the variables of this file are initialized from top to bottom.
const QStringList Ran = {"compiling script...", "compiled successfully", "executing script...",
                         "successfully executed"};

// Some expectations are easy to misread. In FuncMonSwitch the calls A and B leave no line because
// monitoring is off around them. The variant array has 14 elements, but cout prints 12 and then
// three dots. An unassigned variant prints as an unknown type, unlike Null. MMOutPut is the same
// memo that couts writes to, so clearing it removes earlier output. The plot click handler is
// recognized in any letter case, and only its parameter types and result decide whether it is
// accepted.
const TRunCase RunCases[] = {
    {"Completed",
     "begin couts('hello'); cout('x =', 1.5); end.",
     false,
     0,
     Ran,
     {"hello", "x = 1.50000E+00"}},
    {"CompileError",
     "begin\n  x := 1;\nend.",
     false,
     -2,
     {"compiling script...", "Compiler: [Error] (2:3): Unknown identifier 'x'", "compiling failed"},
     {}},
    {"RunTimeErrorInFirstStatement",
     "var a, b: integer; begin b := 0; a := 1 div b; end.",
     false,
     -1,
     {"compiling script...", "compiled successfully", "executing script...", "execution failed"},
     {"Division by zero at 0.*"}},
    {"OutputBeforeTheErrorStays",
     "var a: integer; begin couts('before'); a := StrToInt('x'); end.",
     false,
     -1,
     {"compiling script...", "compiled successfully", "executing script...", "execution failed"},
     {"before", "'x' is not a valid integer value at 0.*"}},
    {"SuppressedError",
     "var a: integer; begin couts('mine'); a := StrToInt('x'); end.",
     true,
     -1,
     {"compiling script...", "execution failed"},
     {"mine"}},
    {"SuppressedCompileError",
     "begin x := 1; end.",
     true,
     -2,
     {"compiling script...", "compiling failed"},
     {}},
    {"SuppressedSuccess",
     "begin couts('only'); end.",
     true,
     0,
     {"compiling script...", "successfully executed"},
     {"only"}},
    {"PlotClickHeaderMatches",
     "function On2DImgCPlotClick(x, y: double): boolean; begin Result := x > y; end; begin end.",
     false,
     0,
     Ran,
     {}},
    {"PlotClickHeaderWrong",
     "function ON2DIMGCPLOTCLICK(x: double; y: integer): boolean; begin end; begin end.",
     false,
     -2,
     {"compiling script...",
      "Compiler: [Error] (1:10): Function header for ON2DIMGCPLOTCLICK does not match.",
      "compiling failed"},
     {}},
    {"PlotClickAsProcedure",
     "procedure on2dimgcplotclick(x, y: double); begin end; begin end.",
     false,
     -2,
     {"compiling script...",
      "Compiler: [Error] (1:11): Function header for ON2DIMGCPLOTCLICK does not match.",
      "compiling failed"},
     {}},
    {"UnknownDirectiveFails",
     "{$R+} begin end.",
     false,
     -2,
     {"compiling script...", "Compiler: *", "compiling failed"},
     {}},
    {"ConstantsAndTypes",
     "var d: TDims; v: TVrloDir; p: TDataPoint; begin couts(IntToStr(MAXCLASSES) + ' ' + "
     "IntToStr(MAXPOLYFITORDER) + ' ' + IntToStr(Ord(dimT)) + ' ' + IntToStr(Ord(ddSysTemp))); "
     "couts(IntToStr(csAll) + ' ' + IntToStr(csMarkedA or csNAN) + ' ' + "
     "IntToStr(MaxNameDTWidth)); "
     "p.ClassIx := 3; couts(IntToStr(p.ClassIx)); end.",
     false,
     0,
     Ran,
     {"127 10 3 5", "255 65 50", "3"}},
    {"ExtendedBoundsAreFinite",
     "var x: extended; begin x := 1 / uc_MinExtended; couts(BoolToStr(uc_MaxExtended > 1E308, 0));"
     " couts(BoolToStr(uc_MinExtended > 0, 0)); couts(FloatToStr(uc_MaxDouble)); end.",
     false,
     0,
     Ran,
     {"TRUE", "TRUE", "1.7E308"}},
    {"FuncMonSwitch",
     "begin FuncMonOut('A', [1], 0); FuncMon(true); FuncMonOut('Check', [], 0);"
     " FuncMonOut('Smooth', [5, 0.25, 'abc', true], 0); FuncMon(false); FuncMonOut('B', [], 1); "
     "end.",
     false,
     0,
     Ran,
     {"FuncMon(TRUE)", "Check (): 0", "Smooth (5,2.50000E-01,abc,TRUE): 0", "FuncMon(FALSE)"}},
    {"CoutOfEachVariantKind",
     "var v: variant; begin cout('s:', 'abc'); cout('b:', true); cout('i:', 42); cout('r:', -2.5);"
     " cout('n:', Null); cout('e:', v); end.",
     false,
     0,
     Ran,
     {"s:abc", "b:TRUE", "i:42", "r:-2.50000E+00", "n:NULL", "e:(unknown type: 0)"}},
    {"CoutOfAVariantArray",
     "var a: TVariantArray; i: integer; begin a := VarArrayCreate(0, 13);"
     " for i := 0 to 13 do a[i] := i; cout('a', a); end.",
     false,
     0,
     Ran,
     {"aArray[0,13]:", "0,1,2,3,4,5,6,7,8,9,10,11..."}},
    {"MemoOfTheOutput",
     "begin MMOutPut.Lines.Add('one'); MMOutPut.Lines.Add('two');"
     " couts(IntToStr(MMOutPut.Lines.Count) + MMOutPut.Lines[1]); end.",
     false,
     0,
     Ran,
     {"one", "two", "2two"}},
    {"MemoCleared",
     "begin couts('gone'); MMOutPut.Clear; MMOutPut.Lines.Text := 'a'; end.",
     false,
     0,
     Ran,
     {"a"}},
    {"ApplicationAndSelf",
     "begin couts(Application.Title); couts(BoolToStr(self = nil, 0)); end.",
     false,
     0,
     Ran,
     {"Varelo", "TRUE"}},
    {"ColoursAndModalResults",
     "begin couts(IntToStr(clRed) + ' ' + IntToStr(mrOk) + ' ' + IntToStr(mrClose) + ' ' +"
     " IntToStr(Ord(wsMaximized)) + ' ' + IntToStr(Ord(taCenter))); end.",
     false,
     0,
     Ran,
     {"255 1 11 2 2"}},
    {"ComHelpersAreMissingHere",
     "begin try CreateOleObject('Excel.Application'); except couts(ExceptionMessage); end; end.",
     false,
     0,
     Ran,
     {"CreateOleObject: not supported on this platform"}},
    {"NilMemoIsARunTimeError",
     "var m: TMemo; begin m.Clear; end.",
     false,
     -1,
     {"compiling script...", "compiled successfully", "executing script...", "execution failed"},
     {"Nil object reference calling TCUSTOMMEMO.CLEAR at 0.*"}},
    {"NilFontIsARunTimeError",
     "var f: TFont; begin f.Size := 3; end.",
     false,
     -1,
     {"compiling script...", "compiled successfully", "executing script...", "execution failed"},
     {"Nil object reference calling TFONT.SIZE@W at 0.*"}},
    {"BuiltIns",
     "begin couts(FloatToStr(Sqr(-3)) + ' ' + FloatToStr(Power(2, 10)) + ' ' +"
     " FloatToStr(Power(9, 0.5)) + ' ' + FloatToStr(Rand(0)) + ' ' + FloatToStr(NRand(0))); end.",
     false,
     0,
     Ran,
     {"9 1024 3 0 0"}},
};

class RunCaseTest : public RunnerTest, public ::testing::WithParamInterface<TRunCase> {};

TEST_P(RunCaseTest, CodeAndMemoTexts) {
  const TRunCase &c = GetParam();
  EXPECT_EQ(Run(QString::fromUtf8(c.Source), c.Suppress), c.Result);
  ExpectLines(Compiler.Lines(), c.Compiler);
  ExpectLines(Output.Lines(), c.Output);
  // Holds for failed runs too: no script stays active, and the run state goes on once and off once
  // even when compiling fails.
  EXPECT_EQ(ActiveScript, nullptr);
  EXPECT_EQ(Status.RunStates, (std::vector<bool>{true, false}));
}

// The case name becomes part of the test name, so it has to be unique and free of blanks and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Scripts, RunCaseTest, ::testing::ValuesIn(RunCases),
                         [](const auto &info) { return std::string(info.param.Name); });

TEST_F(RunnerTest, CompileErrorPutsTheCaretOnIt) {
  EXPECT_EQ(Run("begin\n  couts('a');\n  y := 2;\nend."), -2);
  EXPECT_EQ(Status.GotoRow, 3);
  EXPECT_EQ(Status.GotoCol, 3);
  // The bars are rearranged only for a script that really executes; a compile error leaves them
  // alone.
  EXPECT_TRUE(Status.Placements.empty());
}

// A run-time error names its line and column, as a compiler message does, and the caret goes there.
TEST_F(RunnerTest, RunTimeErrorNamesItsPlaceAndPutsTheCaretOnIt) {
  EXPECT_EQ(Run("var a, b: integer;\nbegin\n  b := 0;\n  a := 1;\n  a := a div b;\nend."), -1);
  ASSERT_EQ(Output.Lines().size(), 1);
  // Only the start and the end of the message are compared; the digits between them may vary.
  EXPECT_TRUE(Output.Lines()[0].startsWith(QStringLiteral("Division by zero at 0.")));
  EXPECT_TRUE(Output.Lines()[0].endsWith(QStringLiteral(" (5:3)"))) << Output.Lines()[0].toStdString();
  EXPECT_EQ(Status.GotoRow, 5);
  EXPECT_EQ(Status.GotoCol, 3);
}

TEST_F(RunnerTest, BarGeometryDuringAndAfterTheRun) {
  ASSERT_EQ(Run("begin end."), 0);
  // One placement when execution starts and one when it ends. The widths 235 and 494 are those
  // that the next test computes for 600 and 100. AbortLeft is 573, a gap of 3 behind the script
  // bar, which ends at 338 + 232 = 570.
  ASSERT_EQ(Status.Placements.size(), 2u);
  const auto &[shown, during] = Status.Placements[0];
  EXPECT_TRUE(shown);
  EXPECT_EQ(during.MainWidth, 235);
  EXPECT_EQ(during.ScriptLeft, 338);
  EXPECT_EQ(during.ScriptWidth, 232);
  EXPECT_EQ(during.AbortLeft, 573);
  EXPECT_FALSE(Status.Placements[1].first);
  EXPECT_EQ(Status.Placements[1].second.MainWidth, 494);
}

TEST(ScriptBar, DivisionTruncatesTowardZero) {
  // (600 - 100 - 24) / 2 - 3 = 238 - 3 = 235.
  EXPECT_EQ(ScriptBarDuringRun(600, 100, 24).MainWidth, 235);
  EXPECT_EQ(ScriptBarDuringRun(101, 100, 24).MainWidth, (101 - 100 - 24) / 2 - 3);
  // The odd negative case: -23 / 2 is cut to -11, and less 3 gives -14. Rounding down would give
  // -12 and therefore -15.
  EXPECT_EQ(ScriptBarDuringRun(101, 100, 24).MainWidth, -14);
  EXPECT_EQ(MainBarWidthAfterRun(600, 100), 494);
}

TEST_F(RunnerTest, AbortBetweenStatementsEndsAsAborted) {
  qint64 now = 0;
  // Each look at the clock moves it by 20 ms, more than the 15 ms between event passes, so events
  // get through at the first opportunity. The handler then aborts; without that the endless loop
  // would never finish.
  Runner.Clock = [&now] { return now += 20; };
  Status.OnEvents = [this] { Runner.Abort(); };
  EXPECT_EQ(Run("var i: integer; begin i := 0; while true do i := i + 1; end."), -3);
  EXPECT_EQ(Compiler.Lines().last(), "aborted by user");
  // Both abort flags are still set after the run has ended, and the bars were put back as after a
  // normal end.
  EXPECT_TRUE(ScriptAbortFlag);
  EXPECT_TRUE(GlobalAbortFlag);
  EXPECT_EQ(Status.Placements.size(), 2u);
}

TEST_F(RunnerTest, EventsPassAtMostEvery15Milliseconds) {
  qint64 now = 0;
  // The clock reads the local variable by reference, so the test controls how much time passes for
  // the runner.
  Runner.Clock = [&now] { return now; };
  Status.OnEvents = [] {};
  // the clock stands still: no statement lets events through
  EXPECT_EQ(Run("var i, k: integer; begin for i := 1 to 100000 do k := i; end."), 0);
  const int standing = Status.Events;
  EXPECT_LE(standing, 1);  // the listing of compiler messages
  // From here on time passes only by being looked at, 1 ms per look.
  Runner.Clock = [&now] { return now += 1; };
  Status.Events = 0;
  EXPECT_EQ(Run("var i, k: integer; begin for i := 1 to 100000 do k := i; end."), 0);
  // one clock look per 256 statements, 1 ms each: about 100000 / 256 / 15 passes
  EXPECT_GT(Status.Events, 10);
  EXPECT_LT(Status.Events, 200);
}

TEST_F(RunnerTest, DataChangeIsBroadcastOnceUnlessSwitchedOff) {
  // Two procedures for the scripts below, each setting one of the flags that the runner consults
  // after the run.
  TScriptApiProvider p;
  p.Name = "test data change";
  p.HostHeads = {{"procedure ChangeData;", [](TPsCall &) { DataChangedByScript = true; }},
                 {"procedure NoBroadcast;", [](TPsCall &) { BroadcastAfterRun = false; }}};
  AddScriptApiProvider(p);
  EXPECT_EQ(Run("begin ChangeData; end."), 0);
  EXPECT_EQ(Status.Broadcasts, 1);
  // NoBroadcast holds for its own run only: the next script changes data without it and is
  // broadcast again.
  EXPECT_EQ(Run("begin ChangeData; NoBroadcast; end."), 0);
  EXPECT_EQ(Status.Broadcasts, 1);
  // Two changes in one run still give a single broadcast.
  EXPECT_EQ(Run("begin ChangeData; ChangeData; end."), 0);
  EXPECT_EQ(Status.Broadcasts, 2);
  // A script that fails after changing data is broadcast as well, since the change made before the
  // error remains.
  EXPECT_EQ(Run("var a: integer; begin ChangeData; a := StrToInt('x'); end."), -1);
  EXPECT_EQ(Status.Broadcasts, 3);
  // Providers outlive the test, so this one is removed to keep its procedures out of other
  // scripts.
  RemoveScriptApiProvider("test data change");
}

TEST_F(RunnerTest, MonitorStartsFromTheCheckBoxAtEveryRun) {
  // Runner.MonitorCalls is copied to FuncMonOn when a run starts. FuncMon(false) in the first
  // script switches off only that run, so B is traced in the second.
  Runner.MonitorCalls = true;
  EXPECT_EQ(Run("begin FuncMonOut('A', [], 0); FuncMon(false); end."), 0);
  EXPECT_FALSE(FuncMonOn);
  EXPECT_EQ(Run("begin FuncMonOut('B', [], 0); end."), 0);
  // A single line also shows that the memo starts empty for the new run.
  EXPECT_EQ(Output.Lines(), QStringList({"B (): 0"}));
  Runner.MonitorCalls = false;
  EXPECT_EQ(Run("begin FuncMonOut('C', [], 0); end."), 0);
  EXPECT_TRUE(Output.Lines().isEmpty());
}

TEST_F(RunnerTest, RandAndNRandDrawFromTheProgramGenerator) {
  // Draws the number that the script will get, then sets the same seed again. Rand(2) has to be (u
  // - 0.5) * 2, so u = 0.75 would give 0.5.
  SetRandSeed(77);
  const double u = Random();
  SetRandSeed(77);
  ASSERT_EQ(Run("begin cout('', Rand(2)); end."), 0);
  ASSERT_EQ(Output.LineCount(), 1);
  // cout prints five decimals, which limits how exact this comparison can be.
  EXPECT_NEAR(Output.Line(0).trimmed().toDouble(), (u - 0.5) * 2, 1e-5);
}

TEST_F(RunnerTest, RandOfZeroStillAdvancesTheGenerator) {
  // Remembers the second number of the sequence. Rand(0) yields 0 but must use up the first one,
  // so the draw after the script has to match the second exactly.
  SetRandSeed(5);
  Random();
  const double second = Random();
  SetRandSeed(5);
  ASSERT_EQ(Run("begin Rand(0); end."), 0);
  EXPECT_EQ(Random(), second);
}

TEST_F(RunnerTest, ProgressLetsEventsThroughAtMostEvery15Milliseconds) {
  qint64 now = 0;
  Runner.Clock = [&now] { return now; };
  // At time 0 no interval has passed, so neither call lets events through. At exactly 15 ms the
  // next one does.
  Runner.OnProgress(10);
  Runner.OnProgress(20);
  EXPECT_EQ(Status.Events, 0);
  now = 15;
  Runner.OnProgress(30);
  EXPECT_EQ(Status.Events, 1);
}

TEST_F(RunnerTest, RandRangesAndSysTime) {
  // The script prints only when a value is out of range, so an empty memo means success. With u
  // from 0 up to but not including 1, Rand(2) can reach -1 but not 1; the negative argument
  // mirrors this, and Rand(-2) can reach 1 but not -1. SysTime has to stay from 0 to below 1.
  ASSERT_EQ(Run("var i: integer; x, t1, t2: extended; begin for i := 1 to 2000 do begin"
                " x := Rand(2); if (x < -1) or (x >= 1) then couts('out ' + FloatToStr(x));"
                " x := Rand(-2); if (x <= -1) or (x > 1) then couts('out ' + FloatToStr(x)); end;"
                " t1 := SysTime; t2 := SysTime; if (t2 < t1) or (t2 >= 1) or (t1 < 0) then"
                " couts('bad time'); end."),
            0);
  EXPECT_TRUE(Output.Lines().isEmpty()) << Output.Text().toStdString();
}

TEST_F(RunnerTest, FreshVariablesAtEveryCompile) {
  TScriptApiProvider p;
  p.Name = "test late variable";
  // FrmLate is known to the compiler from the start but refers to nothing until BindLate is called
  // during the run.
  p.Variables = {{"FrmLate", "TObject", true, {}}};
  p.HostHeads = {{"procedure BindLate;", [](TPsCall &c) {
                    // Only its address is used, to have something other than nil. It is static so
                    // that the address stays valid after the call returns.
                    static int dummy;
                    ActiveScript->SetVarToInstance("FrmLate", &dummy);
                  }}};
  AddScriptApiProvider(p);
  // The binding takes effect in the middle of the run, so the same comparison gives TRUE before
  // the call and FALSE after it.
  EXPECT_EQ(Run("begin couts(BoolToStr(FrmLate = nil, 0)); BindLate;"
                " couts(BoolToStr(FrmLate = nil, 0)); end."),
            0);
  EXPECT_EQ(Output.Lines(), QStringList({"TRUE", "FALSE"}));
  // A new compile creates the variable afresh: the instance bound in the previous run is not
  // carried over.
  EXPECT_EQ(Run("begin couts(BoolToStr(FrmLate = nil, 0)); end."), 0);
  EXPECT_EQ(Output.Lines(), QStringList({"TRUE"}));
  RemoveScriptApiProvider("test late variable");
}

}  // namespace
