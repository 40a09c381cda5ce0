// The script functions for date, time and the machine and the broadcast switch: results, var
// outputs and trace lines, and EncodeDateTime and DecodeDateTime against Python's datetime.
#include "scriptcases.h"

#include "foundation/processors.h"
#include "foundation/sysinfo.h"
#include "scripting/library/scriptapi.h"
#include "scripting/library/scriptstate.h"
#include "shell/pythonfind.h"
#include "tests/common/filetesthelpers.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QScreen>

namespace {

// Keep(x) hands a real to the test unrounded; ChangeData marks the data changed.
class SystemFunctions : public ScriptCaseTest {
 protected:
  void SetUp() override {
    ScriptCaseTest::SetUp();
    TScriptApiProvider p;
    p.Name = "test keep";
    // The first lambda captures this fixture and writes to its Kept, so the provider must not
    // outlive the test object.
    p.LibraryHeads = {
        {"procedure Keep (x: double);", [this](TPsCall &c) { Kept.push_back(c.Real(0)); }},
        {"procedure ChangeData;", [](TPsCall &) { DataChangedByScript = true; }},
    };
    AddScriptApiProvider(p);
  }
  void TearDown() override {
    // Must name the provider exactly as SetUp did; otherwise the next test would register a second
    // one while the old lambda still pointed to a destroyed fixture.
    RemoveScriptApiProvider("test keep");
    ScriptCaseTest::TearDown();
  }
  // Values in the order the script passed them. Nothing clears it between runs, but each test
  // starts with a new fixture and so an empty list.
  std::vector<double> Kept;
};

// Each invalid date breaks one field only: 30 February, month 13, hour 24, millisecond 1000.
// Serials count days from 1899-12-30 with the time as a fraction: 0.34375 * 24 = 8.25 hours, hence
// 8:15, and 0.573266782405 * 86400 = 49530.25 seconds, hence 13:45:30.250. The last number in the
// ScanDateTime brackets is the error output, 0 or -3. MonitorZero presets its variables to 5, so
// the zeros in the trace show that a rejected monitor number overwrites them.
const TScriptCase SystemCases[] = {
    {"InvalidDateTimes",
     "begin EncodeDateTime(2023, 2, 30, 0, 0, 0, 0); EncodeDateTime(2023, 13, 1, 0, 0, 0, 0);"
     " EncodeDateTime(2023, 1, 1, 24, 0, 0, 0); EncodeDateTime(2023, 1, 1, 0, 0, 0, 1000); end.",
     {"EncodeDateTime ([2023,2,30,0,0,0,0]): -1.00E+06",
      "EncodeDateTime ([2023,13,1,0,0,0,0]): -1.00E+06",
      "EncodeDateTime ([2023,1,1,24,0,0,0]): -1.00E+06",
      "EncodeDateTime ([2023,1,1,0,0,0,1000]): -1.00E+06"}},
    {"DecodeTrace",
     "var y, mo, d, h, mi, s, ms: word; begin DecodeDateTime(44985.34375, y, mo, d, h, mi, s, ms);"
     " end.",
     {"DecodeDateTime (4.50E+04,2023,2,28,8,15,0,0);"}},
    {"FormatAndScan",
     "var e: integer; begin FuncMon(false);"
     " couts(FormatDateTime('yyyy-mm-dd hh:nn:ss.zzz', 36585.573266782405)); FuncMon(true);"
     " ScanDateTime('2023-02-28', 'yyyy-MM-dd', lgEnglish, e);"
     " ScanDateTime('x', 'yyyy', lgGerman, e); end.",
     {"FuncMon(FALSE)", "2000-02-29 13:45:30.250", "FuncMon(TRUE)",
      "ScanDateTime (\"2023-02-28\",\"yyyy-MM-dd\",1,0): 44985.00000",
      "ScanDateTime (\"x\",\"yyyy\",2,-3):    0.00000"}},
    {"MonitorZero",
     "var l, t, w, h: integer; begin l := 5; t := 5; w := 5; h := 5;"
     " GetMonitorParams(0, l, t, w, h); GetMonitorParams(99, l, t, w, h); end.",
     {"GetMonitorParams ([0,0,0,0,0]): -1", "GetMonitorParams ([99,0,0,0,0]): -1"}},
};

TEST_F(SystemFunctions, Cases) {
  for (const TScriptCase &c : SystemCases) Check(c);
}

// The expected lines are built from what the same machine reports to C++, so the test holds on any
// host with a screen.
TEST_F(SystemFunctions, MachineFacts) {
  // Scripts number monitors from 1, so their monitor 1 is the screen at index 0 here.
  const QRect g = QGuiApplication::screens().at(0)->geometry();
  int64_t total = 0, available = 0;
  // Only success is compared with the script: the amount of available memory can change between
  // the two calls, so the expected trace line stops at the opening bracket.
  ASSERT_TRUE(GetMemoryStatus(total, available));
  QString folder, version;
  int code = 0;
  bool is64 = false;
  // The outputs are passed on whether or not an installation turns up; an empty folder makes the
  // expected script result FALSE.
  FindPythonInstallation(folder, version, code, is64);
  Check(
      {"Machine",
       "var l, t, w, h: integer; tm, am: Int64; d, v: string; b: boolean;"
       " begin CPUCount; GetMonitorParams(1, l, t, w, h); couts(IntToStr(NumMonitors));"
       " GetMemoryStatus(tm, am); GetPythonInfo(d, v, b); end.",
       {QStringLiteral("CPUCount():%1").arg(UsableProcessorCount()),
        QStringLiteral("GetMonitorParams ([1,%1,%2,%3,%4]): 0")
            .arg(g.left())
            .arg(g.top())
            .arg(g.width())
            .arg(g.height()),
        QString::number(QGuiApplication::screens().size()), "GetMemoryStatus (*",
        QStringLiteral("GetPythonInfo (\"%1\",\"%2\",%3): %4")
            .arg(folder, version, is64 ? "TRUE" : "FALSE", folder.isEmpty() ? "FALSE" : "TRUE")}});
  EXPECT_TRUE(Output.Line(3).endsWith(": TRUE")) << Output.Line(3).toStdString();
}

// Each fixture line holds seven date and time parts, then the serial. One script handles all
// lines, encoding the parts and decoding the serial independently, so an error in one direction
// cannot cancel an error in the other.
TEST_F(SystemFunctions, EncodeAndDecodeAgreeWithPython) {
  const QStringList lines =
      QString::fromLatin1(Golden("datetimes.txt")).split(u'\n', Qt::SkipEmptyParts);
  QString source = QStringLiteral("var y, mo, d, h, mi, s, ms: word; begin FuncMon(false);");
  std::vector<std::vector<double>> cases;
  for (const QString &line : lines) {
    const QStringList f = line.split(u' ');
    ASSERT_EQ(f.size(), 8);
    cases.push_back({});
    for (const QString &x : f) cases.back().push_back(x.toDouble());
    source += QStringLiteral(" Keep(EncodeDateTime(%1));").arg(f.mid(0, 7).join(u','));
    // The serial goes in as the fixture's own text, so no digits are lost by formatting it again.
    source += QStringLiteral(
                  " DecodeDateTime(%1, y, mo, d, h, mi, s, ms);"
                  " Keep(y); Keep(mo); Keep(d); Keep(h); Keep(mi); Keep(s); Keep(ms);")
                  .arg(f[7]);
  }
  ASSERT_EQ(Run(source + QStringLiteral(" end.")), 0) << Compiler.Text().toStdString();
  // Eight values per line: the encoded serial, then the seven decoded parts. The second line
  // therefore fills Kept[8] to Kept[15]. This check also keeps the indexing below within bounds.
  ASSERT_EQ(Kept.size(), cases.size() * 8);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(lines[int(i)].toStdString());
    // The bound grows with the serial but never drops below 1E-9 day; the decoded parts must match
    // exactly.
    EXPECT_NEAR(Kept[i * 8], cases[i][7], 1E-9 * std::max(1.0, std::fabs(cases[i][7])));
    for (size_t k = 0; k < 7; ++k) EXPECT_EQ(Kept[i * 8 + 1 + k], cases[i][k]) << k;
  }
}

TEST_F(SystemFunctions, CurrentTimeIsNow) {
  ASSERT_EQ(Run("begin Keep(CurrentTime); end."), 0);
  const QDateTime now = QDateTime::currentDateTime();
  // Date and time come from the same reading, so midnight cannot fall between them. At 06:00 the
  // fraction is 0.25.
  const double expected = double(QDate(1899, 12, 30).daysTo(now.date())) +
                          now.time().msecsSinceStartOfDay() / 86400000.0;
  ASSERT_EQ(Kept.size(), 1u);
  // The clock is read after the script has run, so the allowance of five seconds covers the delay.
  EXPECT_NEAR(Kept[0], expected, 5.0 / 86400);
}

// Broadcasts adds up over the three runs, so the expected counts depend on their order.
TEST_F(SystemFunctions, BroadcastChangesSwitchesTheAnnouncementOffForOneRun) {
  Check({"Off", "begin ChangeData; BroadcastChanges(false); end.", {"BroadcastChanges(FALSE)"}});
  EXPECT_EQ(Status.Broadcasts, 0);
  // This run never touches the switch, yet it broadcasts: turning it off in the previous run did
  // not carry over.
  Check({"Again", "begin ChangeData; end.", {}});
  EXPECT_EQ(Status.Broadcasts, 1);
  // The change is made while the switch is off and is still announced, so what counts is the state
  // when the script ends.
  Check({"OffAndOn",
         "begin BroadcastChanges(false); ChangeData; BroadcastChanges(true); end.",
         {"BroadcastChanges(FALSE)", "BroadcastChanges(TRUE)"}});
  EXPECT_EQ(Status.Broadcasts, 2);
}

}  // namespace
