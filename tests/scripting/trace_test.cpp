// Trace templates, the texts of the output procedures, deprecated and discarded routines and the
// flags the completion list shows.
#include "scripting_helpers.h"

#include "../common/filetesthelpers.h"

#include "foundation/formatting.h"
#include "scripting/library/functrace.h"
#include "scripting/library/scriptapi.h"
#include "scripting/library/scriptstate.h"

#include <cmath>

#include <unistd.h>

namespace {

// With three digits, zero and magnitudes above 0.1 and below 100 take the fixed form; others take
// an exponent, 0.1 itself included. The form is chosen before rounding: -99.96 counts as below
// 100, gets one decimal and so becomes "-100.0" instead of switching to an exponent. An exponent
// of three digits, as in 1E-120, gives asterisks.
TEST(FormatFloatSig, TheTraceRule) {
  const std::pair<double, const char *> cases[] = {
      {0, "0.00"},           {0.1, "1.00E-01"},  {99.9, "99.9"},       {100, "1.00E+02"},
      {1E-120, "*********"}, {1.5, "1.50"},      {12.345, "12.3"},     {0.5, "0.50"},
      {0.123, "0.12"},       {-99.96, "-100.0"}, {1234.5, "1.23E+03"}, {0.05, "5.00E-02"},
      {-0.001, "-1.00E-03"}, {NAN, "Nan"},       {INFINITY, "+Inf"},   {-INFINITY, "-Inf"}};
  for (const auto &[x, text] : cases) EXPECT_EQ(FormatFloatSig(x, 3), text) << x;
}

// Registers a provider of small routines whose templates exercise the trace markers, and takes it
// out again after each test, because the provider list is shared by the whole program and would
// otherwise carry over into other tests.
class TemplateTest : public RunnerTest {
 protected:
  void SetUp() override {
    RunnerTest::SetUp();
    TScriptApiProvider p;
    p.Name = "test traced";
    // With this type declared, Probe can take an enum argument, which the trace shows by name
    // (tmSecond) and not by number.
    p.Types = {{"TTestMode", "(tmFirst, tmSecond, tmThird)"}};
    // Each entry gives the Pascal head, the native routine, the trace template and optionally the
    // flags deprecated and discarded. Text outside braces is copied as it stands, so "Vec,Src" is
    // literal. The {y} of Unknown matches no parameter.
    p.LibraryHeads = {
        {"function AccumulateVector (var Vec: TDoubleArray; Src: TDoubleArray; Wgt: double): "
         "integer;",
         [](TPsCall &c) { c.SetInt(0); }, "AccumulateVector (Vec,Src,{Wgt:r}): {R}"},
        {"function Probe (n: integer; x: double; b: boolean; s: string; m: TTestMode; "
         "a: TDoubleArray; var k: integer): double;",
         [](TPsCall &c) {
           // Arguments count from 0, so 6 is the var parameter k. For n = 255 and x = 1.5 the
           // routine sets k to 510 and returns 15; the trace shows both, so it has to be built
           // after the native routine has run.
           c.Arg(6) = TPsValue::Int(c.Int(0) * 2);
           c.SetReal(c.Real(1) * 10);
         },
         "Probe({n},{x:r4},{b:b},{b:b1},\"{s:s40}\",{m},{a:list},{a:all},{k},{n:h2},{n,k}): "
         "{R:r2}"},
        {"procedure Names (s: string; p: string);", [](TPsCall &) {},
         "Names {s:c10}|{s:u}|{p:p60}|{s:s60}"},
        {"function Unknown (x: integer): integer;", [](TPsCall &c) { c.SetInt(1); },
         "Unknown ({y}): {R}"},
        {"function Raising (x: integer): integer;",
         [](TPsCall &) { throw EPsScriptError("Exception", "no"); }, "Raising ({x}): {R}"},
        {"function CopyArrayRow (x: integer): integer;", [](TPsCall &c) { c.SetInt(c.Int(0)); },
         "CopyArrayRow ({x}): {R}", true, false},
    };
    AddScriptApiProvider(p);
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp, while the base fixture is still in place.
    RemoveScriptApiProvider("test traced");
    RunnerTest::TearDown();
  }
};

TEST_F(TemplateTest, TraceLinesOnlyWhileTheMonitorIsOn) {
  Runner.MonitorCalls = true;
  ASSERT_EQ(Run("var v, w: TDoubleArray; i, k: integer; begin SetLength(v, 12);"
                " for i := 0 to 11 do v[i] := i; SetLength(w, 0);"
                " AccumulateVector(v, w, 0.5);"
                " Probe(255, 1.5, true, 'abc', tmSecond, v, k);"
                " Probe(3, 0.001, false, StringOfChar('x', 45), tmThird, w, k);"
                " Names('abcdefghijkl'#9'z', "
                "'/a/bbbbbbbbbbbbbbbbbbbbbbbbbbb/cccccccccccccccccccccccccc/file.txt');"
                " Unknown(3); FuncMon(false); Probe(1, 1, true, '', tmFirst, w, k); end."),
            0);
  // The marker list stops after ten elements where all shows the twelve; h2 pads, so 3 becomes 03;
  // s40 cuts 45 characters to 38 and "..". With r2 the value 15 already needs an exponent. In
  // Names, c10 keeps ten characters, u turns the tab into an underscore, p60 replaces leading
  // folders by "..", and s60 leaves the tab alone. An unknown marker stays as written. The last
  // Probe leaves nothing, as the monitor is off by then.
  EXPECT_EQ(
      Output.Lines(),
      QStringList({
          "AccumulateVector (Vec,Src,0.50): 0",
          "Probe(255,1.500,TRUE,1,\"abc\",tmSecond,[0.00,1.00,2.00,3.00,4.00,5.00,6.00,7.00,"
          "8.00,9.00,...],[0.00,1.00,2.00,3.00,4.00,5.00,6.00,7.00,8.00,9.00,10.0,11.0],510,FF,"
          "255,510): 1.5E+01",
          "Probe(3,1.000E-03,FALSE,0,\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx..\",tmThird,[],[],"
          "6,03,3,6): 1.0E-02",
          "Names abcdefghij|abcdefghijkl_z|/../../cccccccccccccccccccccccccc/file.txt|"
          "abcdefghijkl\tz",
          "Unknown ({y}): 1",
          "FuncMon(FALSE)",
      }));
}

TEST_F(TemplateTest, ARaisingRoutineWritesNoTraceLine) {
  Runner.MonitorCalls = true;
  // The exception leaves the routine before there is a result to show, and the script catches it,
  // so the run itself still succeeds.
  EXPECT_EQ(Run("begin try Raising(1); except couts('caught'); end; end."), 0);
  EXPECT_EQ(Output.Lines(), QStringList({"caught"}));
}

TEST_F(TemplateTest, DeprecatedWarnsAtEveryCallBeforeItsTrace) {
  const QString warning =
      "CopyArrayRow:  ***** WARNING: Function deprecated, see help for replacement *****";
  // The warning does not depend on the monitor: this run shows it without a trace line, the next
  // one shows both for each call.
  EXPECT_EQ(Run("begin couts(IntToStr(CopyArrayRow(4))); end."), 0);
  EXPECT_EQ(Output.Lines(), QStringList({warning, "4"}));
  Runner.MonitorCalls = true;
  EXPECT_EQ(Run("begin CopyArrayRow(5); CopyArrayRow(6); end."), 0);
  EXPECT_EQ(Output.Lines(),
            QStringList({warning, "CopyArrayRow (5): 5", warning, "CopyArrayRow (6): 6"}));
}

TEST_F(TemplateTest, DiscardedStopsTheRunAsAborted) {
  // ScaleVector is not among the heads added in SetUp. The call ends the whole script, so neither
  // couts is reached, and Run gives -3, unlike the -1 of a run-time error.
  EXPECT_EQ(
      Run("var r: integer; d: TDoubleArray; p1, p2: double; begin"
          " r := ScaleVector(d, sctMeanCenter, p1, p2); couts(IntToStr(r)); couts('after'); end."),
      -3);
  // value(0) gives an empty string when there is no output, so the test fails cleanly instead of
  // reading past the end.
  EXPECT_EQ(Output.Lines().value(0),
            "ScaleVector ***** ERROR: Function discarded, see help for replacement *****");
  EXPECT_FALSE(Output.Lines().contains("after"));
  EXPECT_EQ(Compiler.Lines().last(), "aborted by user");
  EXPECT_TRUE(ScriptAbortFlag);
}

TEST_F(TemplateTest, CompletionMarksFlaggedHeads) {
  const auto &lib = ScriptHeads(hlLibrary);
  const auto &host = ScriptHeads(hlHost);
  // The flag queries take a position in the head list, which shifts with the registered providers,
  // so positions are looked up by name; -1 means not found.
  auto pos = [](const auto &list, const char *name) {
    for (size_t i = 0; i < list.size(); ++i)
      if (HeadRoutineName(list[i]->Head) == name) return int(i);
    return -1;
  };
  // Neighbours are compared without regard to case; equal names are allowed.
  for (size_t i = 1; i < lib.size(); ++i)
    EXPECT_LE(HeadRoutineName(lib[i - 1]->Head)
                  .compare(HeadRoutineName(lib[i]->Head), Qt::CaseInsensitive),
              0);
  const int copyRow = pos(lib, "CopyArrayRow");
  const int scale = pos(host, "ScaleVector");
  EXPECT_TRUE(IsFuncDeprecated(copyRow));
  EXPECT_FALSE(IsFuncDiscarded(copyRow));
  EXPECT_TRUE(IsHostFuncDiscarded(scale));
  EXPECT_FALSE(IsHostFuncDeprecated(scale));
  // The mark goes between the keyword and the name. A head without flags, like Probe below, comes
  // back unchanged.
  EXPECT_TRUE(CompletionHead(hlLibrary, copyRow).startsWith("function [deprecated].CopyArrayRow"));
  EXPECT_TRUE(CompletionHead(hlHost, scale).startsWith("function [discarded].ScaleVector"));
  EXPECT_EQ(CompletionHead(hlLibrary, pos(lib, "Probe")), lib[size_t(pos(lib, "Probe"))]->Head);
}

TEST(HeadParams, NamesTypesAndResult) {
  // A and B share one type, which must be repeated for each. The semicolon inside the default
  // value must not end the parameter, and neither modifiers nor defaults may show up in names or
  // types.
  const THeadParams p = ParseHeadParams(
      "function F (var A, B: TDoubleArray; const S: string = 'a;b'; out N: integer): double;");
  EXPECT_EQ(p.Names, QStringList({"A", "B", "S", "N"}));
  EXPECT_EQ(p.TypeNames, QStringList({"TDoubleArray", "TDoubleArray", "string", "integer"}));
  EXPECT_EQ(p.ResultType, "double");
  EXPECT_EQ(ParseHeadParams("procedure Pause;").Names, QStringList());
  EXPECT_EQ(ParseHeadParams("function SysTime: double;").ResultType, "double");
}

TEST(CoutTexts, MatricesAndVectorsAreCut) {
  // Column comes first and both count from 1, so the rows read 1,2 and 3,4. With the arguments
  // swapped they would read 1,3 and 2,4.
  auto elem = [](int c, int r) { return double(c + 2 * (r - 1)); };
  EXPECT_EQ(CoutMatText("A", "TMatrix", 2, 2, elem).split("\r\n"),
            QStringList({"A (TMatrix[2,2]):", "1.000,2.000,", "3.000,4.000,"}));
  const QStringList big = CoutMatText("B", "TMatrix", 12, 12, elem).split("\r\n");
  // One heading, ten of the twelve rows and a closing line of dots; asserted because the lines are
  // indexed below.
  ASSERT_EQ(big.size(), 12);
  EXPECT_EQ(big[0], "B (TMatrix[12,12]):");
  for (int r = 1; r <= 10; ++r) EXPECT_TRUE(big[r].endsWith(",...")) << big[r].toStdString();
  EXPECT_EQ(big[11], " ...");
  EXPECT_TRUE(CoutMatText("T", "TDataTable0", 1, 1, elem).startsWith("T (TDataTable0[1,1]):"));
  auto vec = [](int i) { return double(i); };
  EXPECT_EQ(CoutVecText("v", 12, vec),
            "v (TVector[12]):\r\n1.000,2.000,3.000,4.000,5.000,6.000,7.000,8.000,9.000,10.00,...");
  // An empty vector still prints one number, 0.000.
  EXPECT_EQ(CoutVecText("e", 0, vec), "e (TVector[0]):\r\n0.000");
}

TEST(ScriptOutput, KeepsItsLastLinesAndHandsThemOnInBatches) {
  TScriptOutput out;
  QStringList seen;
  int batches = 0;
  out.OnFlush = [&](const QStringList &added) {
    seen += added;
    ++batches;
  };
  // A line break inside the text splits it, so this call adds two lines.
  out.Append("a\r\nb");
  out.Append("c");
  out.Flush();
  // With nothing new to hand on, a second flush must not call OnFlush, hence the single batch
  // below.
  out.Flush();
  EXPECT_EQ(seen, QStringList({"a", "b", "c"}));
  EXPECT_EQ(batches, 1);
  // With a, b and c this makes eight lines more than the limit. The oldest eight go, namely a, b,
  // c and 0 to 4, so "5" is now first.
  for (int i = 0; i < TScriptOutput::DefaultMaxLines + 5; ++i) out.Append(QString::number(i));
  EXPECT_EQ(out.LineCount(), TScriptOutput::DefaultMaxLines);
  EXPECT_EQ(out.Line(0), "5");
}

TEST_F(RunnerTest, MonitorLogOnDiskHoldsTheOutput) {
  Runner.MonitorCalls = true;
  Runner.MonitorToDisk = true;
  ASSERT_EQ(Run("begin couts('one'); FuncMonOut('F', [1], 2); end."), 0);
  QFile f(FuncMonLogFileName());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "one\r\nF (1): 2\r\n");
  // Closed so that the same QFile can be opened again after the next run, which starts the log
  // afresh instead of appending to it.
  f.close();
  ASSERT_EQ(Run("begin couts('two'); end."), 0);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "two\r\n");
}

// A link, or a second hard link, that another user of the work folder puts at the monitor log's
// name gets none of the output, and the run goes on.
TEST_F(RunnerTest, ALinkAtTheMonitorLogsNameReceivesNothing) {
  Runner.MonitorCalls = true;
  Runner.MonitorToDisk = true;
  for (const bool hard : {false, true}) {
    SCOPED_TRACE(hard ? "hard link" : "symbolic link");
    const QString victim = Dir.filePath(hard ? "victim-hard.sh" : "victim.sh");
    WriteBytes(victim, "#!/bin/sh\n");
    // Neither kind of link can be created while the name is taken, and the first pass may leave
    // something there. Removing a symbolic link leaves its target alone.
    QFile::remove(FuncMonLogFileName());
    if (hard)
      ASSERT_EQ(::link(QFile::encodeName(victim).constData(),
                       QFile::encodeName(FuncMonLogFileName()).constData()),
                0);
    else
      ASSERT_TRUE(QFile::link(victim, FuncMonLogFileName()));
    EXPECT_EQ(Run("begin couts('rm -rf ~'); end."), 0);
    // The output in memory is complete even though the log on disk could not take it.
    EXPECT_EQ(Output.Lines(), QStringList({"rm -rf ~"}));
    EXPECT_EQ(ReadBytes(victim), "#!/bin/sh\n");
  }
}

TEST_F(RunnerTest, AHeadWithoutItsNativeIsNotRegistered) {
  TScriptApiProvider p;
  p.Name = "test no native";
  // A head with a null routine must be left out of the list, so that a script calling it fails to
  // compile (-2) and never reaches the null pointer.
  p.HostHeads = {{"procedure Lonely;", nullptr}};
  AddScriptApiProvider(p);
  for (const TScriptHead *h : ScriptHeads(hlHost)) EXPECT_NE(HeadRoutineName(h->Head), "Lonely");
  EXPECT_EQ(Run("begin Lonely; end."), -2);
  // The checks above are EXPECT, not ASSERT, so a failure still gets here and the provider does
  // not stay registered for later tests.
  RemoveScriptApiProvider("test no native");
}

}  // namespace
