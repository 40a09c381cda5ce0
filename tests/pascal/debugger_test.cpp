// Breakpoints, stepping and watches of the debugging script component.
#include "platform/pascal/psdebugger.h"

#include <gtest/gtest.h>

namespace {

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

class DebuggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Debugger.Script = kScript;
    ASSERT_TRUE(Debugger.Compile());
  }
  // Each pause records "row:total" and answers with the next request of the plan.
  void RunWith(std::vector<std::function<void(TPSScriptDebugger &)>> plan) {
    size_t step = 0;
    Debugger.OnIdle = [&](TPSScriptDebugger &d) {
      Trace << QString("%1:%2").arg(d.Row()).arg(d.GetVarContents("total")->I);
      if (step < plan.size()) {
        plan[step++](d);
      } else {
        d.Resume();
      }
    };
    ASSERT_TRUE(Debugger.Execute());
  }
  TPSScriptDebugger Debugger;
  QStringList Trace;
};

TEST_F(DebuggerTest, BreakpointStopsEachTimeTheLineIsReached) {
  Debugger.SetBreakPoint(9);
  RunWith({});
  EXPECT_EQ(Trace, QStringList({"9:0", "9:2", "9:6"}));
}

TEST_F(DebuggerTest, StepIntoEntersTheFunctionStepOverDoesNot) {
  Debugger.SetBreakPoint(9);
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

TEST_F(DebuggerTest, WatchSeesParametersOfTheCurrentRoutine) {
  Debugger.SetBreakPoint(4);
  QStringList xs;
  Debugger.OnBreakpoint = [&xs](TPSScriptDebugger &d) {
    xs << QString::number(d.GetVarContents("x")->I);
  };
  RunWith({});
  EXPECT_EQ(xs, QStringList({"1", "2", "3"}));
}

TEST_F(DebuggerTest, StopWhilePausedEndsTheRun) {
  Debugger.SetBreakPoint(7);
  RunWith({[](TPSScriptDebugger &d) { d.Stop(); }});
  EXPECT_TRUE(Debugger.Exec()->Stopped());
  EXPECT_EQ(Trace, QStringList({"7:0"}));
}

}  // namespace
