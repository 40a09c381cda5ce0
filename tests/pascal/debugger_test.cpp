// A debugging session: breakpoints by file and line, stepping, run to a line, the call stack, the
// variables in scope and watch expressions.
#include "platform/pascal/psdebugger.h"

#include <gtest/gtest.h>

namespace {

// Runs short scripts under the debugger, whose callbacks fire inside Execute, and compares the
// text noted at the stops with an expected list. A test sets breakpoints or asks for a step, a
// callback reads row and variables and then asks how to go on, and the expectations follow once
// Execute returns. Rows count from 1, as the numbers beside the lines show. In this script the
// loop adds 2, 4 and 6, so total reads 0, 2 and 6 on reaching row 9 and 12 on reaching row 10; a
// changed or moved line alters nearly all the expected traces.
const QStringList kScript{"var i, total: Integer;",                // 1
                          "function Twice(x: Integer): Integer;",  // 2
                          "begin",                                 // 3
                          "  Result := x * 2;",                    // 4
                          "end;",                                  // 5
                          "begin",                                 // 6
                          "  total := 0;",                         // 7
                          "  for i := 1 to 3 do",                  // 8
                          "    total := total + Twice(i);",        // 9
                          "  total := total + 1;",                 // 10
                          "end."};                                 // 11

// Breakpoints match on this name as well as on the row. The text itself is handed over in Script,
// so the name given to SetBreakPoint has to equal MainFileName.
const QString kFile = "/scripts/sum.iscr";

// GoogleTest builds a new fixture for each test, so breakpoints, the trace and pending step
// requests do not carry over. The script is already compiled when a test body starts.
class DebuggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Debugger.Script = kScript;
    Debugger.MainFileName = kFile;
    ASSERT_TRUE(Debugger.Compile());
  }
  // Each pause records "row:total" and answers with the next request of the plan.
  void RunWith(std::vector<std::function<void(TPSScriptDebugger &)>> plan) {
    // The callback below holds plan and step by reference, so it is good only during this call. A
    // second Execute needs another RunWith.
    size_t step = 0;
    Debugger.OnIdle = [&](TPSScriptDebugger &d) {
      // Noted before the request is made, so total is its value before the statement on that row
      // has run.
      Trace << QString("%1:%2").arg(d.Row()).arg(d.GetVarContents("total"));
      // Once the plan is used up, later stops are still recorded but simply resumed; with an empty
      // plan the trace lists the breakpoint hits alone. step moves on before the request is
      // called.
      if (step < plan.size()) {
        plan[step++](d);
      } else {
        d.Resume();
      }
    };
    // Returns true for a run ended by Stop as well, which StopWhilePausedEndsTheRun relies on.
    ASSERT_TRUE(Debugger.Execute());
  }
  TPSScriptDebugger Debugger;
  QStringList Trace;
};

TEST_F(DebuggerTest, BreakpointStopsEachTimeTheLineIsReached) {
  Debugger.SetBreakPoint(kFile, 9);
  Debugger.SetBreakPoint("/scripts/other.iscr", 10);
  EXPECT_TRUE(Debugger.HasBreakPoint(kFile, 9));
  // Row 10 is marked in the other file only. If the file name were ignored, the trace would also
  // end with "10:12".
  EXPECT_FALSE(Debugger.HasBreakPoint(kFile, 10));
  RunWith({});
  // the other file's breakpoint does not apply to this script
  EXPECT_EQ(Trace, QStringList({"9:0", "9:2", "9:6"}));
}

// The breakpoint on row 9 would stop at "9:2" and "9:6" anyway. What proves StepOver is that row 4
// does not show up again: stepping into Twice on the second and third pass would add "4:2" and
// "4:6".
TEST_F(DebuggerTest, StepIntoEntersTheFunctionStepOverDoesNot) {
  Debugger.SetBreakPoint(kFile, 9);
  auto into = [](TPSScriptDebugger &d) { d.StepInto(); };
  auto over = [](TPSScriptDebugger &d) { d.StepOver(); };
  auto stop = [](TPSScriptDebugger &d) {
    d.ClearBreakPoints();
    d.Resume();
  };
  RunWith({into, into, over, over, stop});
  // into Twice, back to the loop body, then over the calls to the next statements
  EXPECT_EQ(Trace, QStringList({"9:0", "4:0", "9:2", "9:6", "10:12"}));
}

TEST_F(DebuggerTest, StepIntoBeforeExecutePausesAtTheFirstStatement) {
  // Asked before the run, the step takes effect at the first statement executed, row 7, and not at
  // the declarations in rows 1 and 2. RunToLine then passes the whole loop, as no breakpoint is
  // set.
  Debugger.StepInto();
  RunWith({[](TPSScriptDebugger &d) { d.RunToLine(10); }});
  EXPECT_EQ(Trace, QStringList({"7:0", "10:12"}));
}

// The breakpoint in Twice is met before row 10, giving "4:0". That stop also cancels the pending
// target: after the plain Resume the script still passes row 10, and a remembered target would add
// "10:12".
TEST_F(DebuggerTest, RunToLineStopsAtABreakpointOnTheWayAndIsThenForgotten) {
  Debugger.SetBreakPoint(kFile, 4);
  Debugger.StepInto();
  auto runTo10 = [](TPSScriptDebugger &d) { d.RunToLine(10); };
  auto clear = [](TPSScriptDebugger &d) {
    d.ClearBreakPoint(kFile, 4);
    d.Resume();
  };
  RunWith({runTo10, clear});
  EXPECT_EQ(Trace, QStringList({"7:0", "4:0"}));
}

TEST_F(DebuggerTest, CallStackAndLocalsOfEachFrame) {
  Debugger.SetBreakPoint(kFile, 4);
  QStringList seen;
  // This callback only looks; the request to go on comes from the plan given to RunWith, through
  // OnIdle. The plan clears the breakpoint at the first stop, so seen gets one line although Twice
  // is called three times.
  Debugger.OnBreakpoint = [&seen](TPSScriptDebugger &d) {
    auto stack = d.CallStack();
    // Frame 0 is the innermost. The caller's frame reports the row of the call, 9, while Twice
    // stands at 4.
    ASSERT_EQ(stack.size(), 2u);
    QString line = QString("%1@%2 %3@%4")
                       .arg(stack[0].Routine)
                       .arg(stack[0].Row)
                       .arg(stack[1].Routine)
                       .arg(stack[1].Row);
    // Parameters and Result are listed as locals, with their names in upper case. Result is still
    // 0 because row 4 has not run yet.
    for (const TPsVarInfo &v : d.Locals(0)) line += " " + v.Name + ":" + v.TypeName + "=" + v.Value;
    EXPECT_TRUE(d.Locals(1).empty());  // the main block has no locals
    seen << line;
  };
  RunWith({[](TPSScriptDebugger &d) {
    d.ClearBreakPoints();
    d.Resume();
  }});
  EXPECT_EQ(seen, QStringList({"Twice@4 (main)@9 X:Integer=1 RESULT:Integer=0"}));
  EXPECT_TRUE(Debugger.CallStack().empty());  // not running any more
}

TEST_F(DebuggerTest, PauseAskedWhileRunningStopsAtTheNextStatement) {
  Debugger.OnLineInfo = [](TPSScriptDebugger &d) {
    // Picks the second call, where x is 2. The pause takes hold on this same row before its
    // statement runs, and the 2 in "4:2" is total after the first pass, not x.
    if (d.Row() == 4 && d.GetVarContents("x") == "2") d.Pause();
  };
  RunWith({});
  EXPECT_EQ(Trace, QStringList({"4:2"}));
}

TEST_F(DebuggerTest, StopWhilePausedEndsTheRun) {
  Debugger.SetBreakPoint(kFile, 7);
  RunWith({[](TPSScriptDebugger &d) { d.Stop(); }});
  // Stopped tells a run that was broken off from one that reached its end; Execute reports success
  // for both.
  EXPECT_TRUE(Debugger.Exec()->Stopped());
  EXPECT_EQ(Trace, QStringList({"7:0"}));
}

// Loops whose bodies call nothing: each pass reaches the body's line anew, whether the loop, its
// body or both stand on one line; statements side by side on a line stop there once a pass.
TEST(DebuggerLoops, BreakpointAndRunToLineStopEveryPass) {
  // Traced by hand: row 6 leaves total 6 and k 3, row 8 raises k to 5, row 9 counts total down to
  // 3 and row 10 doubles it twice. The cases below depend on these values, so a change in one row
  // shifts the stops expected in later ones.
  const QStringList script{"var i, k, total: Integer;",                           // 1
                           "begin",                                               // 2
                           "  total := 0; k := 0;",                               // 3
                           "  for i := 1 to 3 do",                                // 4
                           "  begin",                                             // 5
                           "    total := total + i; k := k + 1;",                 // 6
                           "  end;",                                              // 7
                           "  while k < 5 do k := k + 1;",                        // 8
                           "  repeat total := total - 1; until total < 4;",       // 9
                           "  for i := 1 to 2 do total := total * 2;",            // 10
                           "end."};                                               // 11
  const struct {
    int Line;
    bool RunTo;  // F4 on the line each time instead of a breakpoint
    // Row 6 holds two statements but stops once a pass, so there is no "6:1/0" between them. Row 8
    // has no "8:6/5" either: the test that ends the loop is not a stop.
    const char *Stops;  // row:total/k at each stop
  } cases[] = {
      {6, false, "6:0/0 6:1/1 6:3/2"}, {8, false, "8:6/3 8:6/4"},
      {9, false, "9:6/5 9:5/5 9:4/5"}, {10, false, "10:3/5 10:6/5"},
      {6, true, "6:0/0 6:1/1 6:3/2"},  {8, true, "8:6/3 8:6/4"},
  };
  for (const auto &c : cases) {
    TPSScriptDebugger d;
    d.Script = script;
    d.MainFileName = kFile;
    ASSERT_TRUE(d.Compile());
    // Each case gets its own debugger, so one case's breakpoint or target cannot stop another.
    // RunToLine is asked here before Execute, as StepInto is in an earlier test.
    if (c.RunTo)
      d.RunToLine(c.Line);
    else
      d.SetBreakPoint(kFile, c.Line);
    QStringList stops;
    d.OnIdle = [&](TPSScriptDebugger &x) {
      stops << QString("%1:%2/%3").arg(x.Row()).arg(x.GetVarContents("total"), x.GetVarContents("k"));
      // A target is used up by the stop it causes, so it is asked for again each time. The Resume
      // after it keeps the new target, or the row 6 case would stop just once.
      if (c.RunTo) x.RunToLine(c.Line);
      x.Resume();
    };
    ASSERT_TRUE(d.Execute());
    EXPECT_EQ(stops.join(u' '), QString::fromLatin1(c.Stops)) << c.Line << (c.RunTo ? " F4" : "");
  }
}

// A host class whose objects a paused script shows property by property.
struct TGadget {
  // These defaults are the values the watches expect as "2.5" and 'beta'.
  double Level = 2.5;
  QStringList Names{"alpha", "beta"};
};

// Stops a script inside Show, where a parameter, a local and the globals can all be read. The
// class is bound in two halves: OnCompImport declares its properties to the compiler, OnExecImport
// supplies the getters for the run. The names must agree in both.
class DebuggerWatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    D.MainFileName = "w.iscr";
    // The stop at row 7 comes after rows 10 to 12 have filled the globals, with n at 3 and k still
    // 0. pts[0] keeps its defaults and nothing stays nil, which gives the tests their empty cases.
    D.Script =
        QStringList{"type TPt = record X, Y: Double; Tag: string; end;",  // 1
                    "var pts: array of TPt; grid: array[1..2, 0..1] of Integer; nothing: TGadget;",
                    "  s: string; mode: TMode; flags: set of TMode;",                          // 3
                    "procedure Show(const p: TPt; n: Integer);",                               // 4
                    "var k: Integer;",                                                         // 5
                    "begin",                                                                   // 6
                    "  k := n * 10;",                                                          // 7
                    "end;",                                                                    // 8
                    "begin",                                                                   // 9
                    "  SetLength(pts, 2); pts[1].X := 1.5; pts[1].Tag := 'it''s';",            // 10
                    "  grid[2, 1] := 7; s := 'abc'; mode := mdTwo; flags := [mdOne, mdTwo];",  // 11
                    "  Show(pts[1], 3);",                                                      // 12
                    "end."};                                                                   // 13
    D.OnCompImport = [](TPSScript &, TPSPascalCompiler &c) {
      c.AddTypeS("TMode", "(mdOne, mdTwo)");
      TPsClass *k = c.AddClassN(nullptr, "TGadget");
      k->RegisterProperty("Level", "double", iptRW);
      // The type text gives the value type first and then the index type: Names[1] takes an
      // integer and yields a string.
      k->RegisterProperty("Names", "string integer", iptR);
      // Its getter throws, to show that a failing property gives a message in place of a value.
      k->RegisterProperty("Broken", "integer", iptR);
    };
    D.OnCompile = [](TPSScript &s) { s.AddRegisteredVariable("G", "TGadget"); };
    D.OnExecImport = [](TPSScript &, TPSExec &, TPSRuntimeClassImporter &imp) {
      auto *k = imp.Add("TGadget");
      // Self is the pointer handed to SetVarToInstance below, so the cast holds only while that is
      // a TGadget.
      auto self = [](TPsCall &c) { return static_cast<TGadget *>(c.Self); };
      k->RegisterPropertyHelper(
          "Level", [self](TPsCall &c) { c.SetReal(self(c)->Level); }, nullptr);
      k->RegisterPropertyHelper(
          "Names",
          [self](TPsCall &c) {
            int i = int(c.Int(0));
            // The exception's own text becomes the watch result, "(List index)" for g.Names[5].
            if (i < 0 || i >= self(c)->Names.size()) throw std::out_of_range("List index");
            c.SetStr(self(c)->Names[i]);
          },
          nullptr);
      k->RegisterPropertyHelper(
          "Broken", [](TPsCall &) { throw std::runtime_error("no way"); }, nullptr);
    };
    // The variable exists from compilation on but gets its object only as the run starts. It was
    // registered as "G" and is found as "g": names ignore case.
    D.OnExecute = [this](TPSScript &s) { s.SetVarToInstance("g", &Gadget); };
    ASSERT_TRUE(D.Compile()) << qPrintable(D.CompilerErrorToStr(0));
    D.SetBreakPoint("w.iscr", 7);
  }
  TPSScriptDebugger D;
  TGadget Gadget;
};

TEST_F(DebuggerWatchTest, WatchesReadLocalsParametersGlobalsAndProperties) {
  // Text is compared with Value whether the watch succeeds or not. On failure Value holds the
  // reason in parentheses and EvaluateWatch returns false.
  struct TCase {
    const char *Expr, *Text;
    bool Ok;
  };
  const TCase cases[] = {
      {"n", "3", true},
      {"k", "0", true},
      {"p", "(X: 1.5; Y: 0; Tag: 'it''s')", true},
      {"p.tag", "'it''s'", true},
      {"pts[1].X", "1.5", true},
      {"pts[n]", "(invalid parameter)", false},
      {"grid", "[[0, 0], [0, 7]]", true},
      {"grid[2, 1]", "7", true},
      {"grid[2][1]", "7", true},
      {"grid[0, 1]", "(invalid parameter)", false},
      {"s[2]", "'b'", true},
      {"mode", "mdTwo", true},
      {"flags", "[mdOne, mdTwo]", true},
      {"g", "class TGADGET", true},
      {"g.level", "2.5", true},
      {"g.Names[1]", "'beta'", true},
      {"g.Names[5]", "(List index)", false},
      {"g.Names", "(syntax error)", false},
      {"g.Broken", "(no way)", false},
      {"g.Weight", "(unknown property)", false},
      {"nothing", "nil", true},
      {"nothing.Level", "(nil object)", false},
      {"missing", "(unknown identifier)", false},
      {"pts[1", "(syntax error)", false},
      {"s.x", "(syntax error)", false},
      {"'", "(syntax error)", false},
  };
  // The comparisons sit in the callback and would be skipped without a word if the breakpoint were
  // missed; the count at the end rules that out.
  int hits = 0;
  D.OnIdle = [&](TPSScriptDebugger &d) {
    ++hits;
    for (const TCase &c : cases) {
      TPsVarInfo v;
      bool ok = d.EvaluateWatch(c.Expr, v);
      EXPECT_EQ(v.Value, c.Text) << c.Expr;
      EXPECT_EQ(ok, c.Ok) << c.Expr;
    }
    // the caller's frame sees its own names only
    TPsVarInfo v;
    // The last argument picks the frame. k belongs to Show and is unknown from the main block,
    // while the global s is found there.
    EXPECT_FALSE(d.EvaluateWatch("k", v, 1));
    EXPECT_TRUE(d.EvaluateWatch("s", v, 1));
    d.Resume();
  };
  ASSERT_TRUE(D.Execute()) << qPrintable(D.ExecErrorToString());
  EXPECT_EQ(hits, 1);
}

TEST_F(DebuggerWatchTest, RecordsArraysAndObjectsOpenPartByPart) {
  QStringList shown;
  // The trailing "+" marks a value that can be opened further, as HasChildren tells.
  auto show = [&shown](const std::vector<TPsVarInfo> &vars) {
    for (const TPsVarInfo &v : vars)
      shown << QString("%1 %2 = %3%4").arg(v.Name, v.TypeName, v.Value, v.HasChildren ? " +" : "");
  };
  D.OnIdle = [&](TPSScriptDebugger &d) {
    std::vector<TPsVarInfo> globals = d.Globals();
    // G plus the six script variables make seven, in order of declaration. So index 1 is PTS and
    // index 3 is NOTHING.
    ASSERT_GE(globals.size(), 7u);
    show({globals[0], globals[1]});  // the registered G comes first
    show(PsChildren(*d.Exec(), globals[1]));
    show(PsChildren(*d.Exec(), PsChildren(*d.Exec(), globals[1])[1]));
    // NAMES is absent from the parts because it needs an index, whereas BROKEN is listed with its
    // message.
    show(PsChildren(*d.Exec(), globals[0]));
    show(PsChildren(*d.Exec(), globals[3]));  // nil has no parts
    QString cls;
    EXPECT_EQ(d.GetObjectByName("g", cls), &Gadget);
    EXPECT_EQ(cls, "TGADGET");
    EXPECT_EQ(d.GetObjectByName("nothing", cls), nullptr);
    // A string is no object: the result is null, and cls, which held "TGADGET" before, ends up
    // empty.
    EXPECT_EQ(d.GetObjectByName("s", cls), nullptr);
    EXPECT_TRUE(cls.isEmpty());
    d.Resume();
  };
  ASSERT_TRUE(D.Execute());
  EXPECT_EQ(shown, QStringList({
                       "G TGadget = class TGADGET +",
                       "PTS array of TPt = [(X: 0; Y: 0; Tag: ''), (X: 1.5; Y: 0; Tag: 'it''s')] +",
                       "PTS[0] TPt = (X: 0; Y: 0; Tag: '') +",
                       "PTS[1] TPt = (X: 1.5; Y: 0; Tag: 'it''s') +",
                       "PTS[1].X Double = 1.5",
                       "PTS[1].Y Double = 0",
                       "PTS[1].TAG String = 'it''s'",
                       "G.LEVEL Double = 2.5",
                       "G.BROKEN Integer = (no way)",
                   }));
}

}  // namespace

namespace {

// A static array passed for an open array shows from index 0, as the routine indexes it.
TEST(DebuggerOpenArrays, ElementsCountFromZero) {
  // s runs from 1 to 3 but the routine sees a[0] to a[2], so s[3] = 7 has to appear as a[2], and
  // a[3] is out of range.
  TPSScriptDebugger d;
  d.MainFileName = "o.iscr";
  d.Script = QStringList{"procedure Show(var a: array of Integer);",  // 1
                         "begin",                                     // 2
                         "  a[0] := 5;",                              // 3
                         "end;",                                      // 4
                         "var s: array[1..3] of Integer;",            // 5
                         "begin",                                     // 6
                         "  s[3] := 7;",                              // 7
                         "  Show(s);",                                // 8
                         "end."};                                     // 9
  ASSERT_TRUE(d.Compile()) << qPrintable(d.CompilerErrorToStr(0));
  d.SetBreakPoint("o.iscr", 3);
  QStringList seen;
  d.OnIdle = [&seen](TPSScriptDebugger &x) {
    TPsVarInfo v;
    // Success as 1 or 0 is joined to the value: "17" means found, with value 7.
    seen << QString::number(x.EvaluateWatch("a[2]", v)) + v.Value;
    seen << QString::number(x.EvaluateWatch("a[3]", v)) + v.Value;
    std::vector<TPsVarInfo> locals = x.Locals();
    if (!locals.empty()) {
      // Row 3 has not run at the stop, so A[0] still shows 0 and not 5.
      for (const TPsVarInfo &c : PsChildren(*x.Exec(), locals[0])) seen << c.Name + "=" + c.Value;
    }
    x.Resume();
  };
  ASSERT_TRUE(d.Execute()) << qPrintable(d.ExecErrorToString());
  EXPECT_EQ(seen, QStringList({"17", "0(invalid parameter)", "A[0]=0", "A[1]=0", "A[2]=7"}));
}

}  // namespace
