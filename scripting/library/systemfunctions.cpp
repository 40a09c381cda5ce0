// The script functions for date and time, the machine (processors, memory, screens, Python) and
// the broadcast after the run.
#include "foundation/platformtext.h"
#include "foundation/processors.h"
#include "foundation/scanning.h"
#include "foundation/sysinfo.h"
#include "scripting/library/libraryapi.h"
#include "scripting/library/scriptapi.h"
#include "scripting/library/scriptargs.h"
#include "scripting/library/scriptstate.h"
#include "shell/pythonfind.h"

#include <QDate>
#include <QDateTime>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace {

using C = TPsCall;

// Dates travel as a real number of days, so a time of day is its milliseconds divided by this:
// 06:00 is 21600000 / 86400000 = 0.25.
constexpr double MsPerDay = 86400000.0;
// Lies below every date that can be encoded (1 January of year 1 is day -693593), so a script can
// tell it from a real result.
constexpr double InvalidDateTime = -999999;
// Day 0 of the count; encoding, decoding and CurrentTime must all measure from this same date.
const QDate DateOrigin(1899, 12, 30);

// Before the origin the date counts backwards and the time of day forwards, as TDateTime does.
double EncodeDateTimeParts(int y, int mo, int d, int h, int mi, int s, int ms) {
  const QDate date(y, mo, d);
  // Parts out of range are refused, not carried over: hour 24 or 30 February gives
  // InvalidDateTime, not the following day.
  if (y < 1 || y > 9999 || !date.isValid() || h > 23 || mi > 59 || s > 59 || ms > 999)
    return InvalidDateTime;
  const double days = double(DateOrigin.daysTo(date));
  const double time = (((h * 60.0 + mi) * 60 + s) * 1000 + ms) / MsPerDay;
  // For 29 December 1899, 06:00, days is -1 and time 0.25, which gives -1.25; adding instead would
  // give -0.75, which decodes as 18:00 on day 0.
  return days >= 0 ? days + time : days - time;
}

// Takes apart what EncodeDateTimeParts builds. The order in parts is year, month, day, hour,
// minute, second, millisecond, and the DecodeDateTime head relies on it.
void DecodeDateTimeParts(double dt, int parts[7]) {
  // Cuts towards zero because the fraction counts forwards on both sides of the origin: -1.25 is
  // day -1 at 06:00, where rounding down would give day -2.
  int64_t days = int64_t(std::trunc(dt));
  // Rounding to whole milliseconds absorbs the small error of a binary fraction, which plain
  // truncation would turn into a time one millisecond early.
  int64_t ms = std::llround(std::fabs(dt - double(days)) * MsPerDay);
  // The rounding can reach a full day: 1.9999999999 gives 86400000 ms, which becomes day 2 at
  // 00:00 instead of an hour of 24.
  if (ms >= int64_t(MsPerDay)) {
    ms -= int64_t(MsPerDay);
    days += dt < 0 ? -1 : 1;
  }
  const QDate date = DateOrigin.addDays(days);
  parts[0] = date.year();
  parts[1] = date.month();
  parts[2] = date.day();
  parts[3] = int(ms / 3600000);
  parts[4] = int(ms / 60000 % 60);
  parts[5] = int(ms / 1000 % 60);
  parts[6] = int(ms % 1000);
}

// The cast yields null both without an application object and with one that has no GUI; the list
// is then empty, so NumMonitors returns 0 and GetMonitorParams returns -1.
QList<QScreen *> Screens() {
  return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::screens()
                                                                       : QList<QScreen *>();
}

// Each entry joins a Pascal head to the lambda that carries it out. The lambdas fetch arguments by
// position from 0, so a change to the parameter order of a head needs the same change in its
// lambda.
std::vector<TScriptHead> DateTimeHeads() {
  return {
      {"function CurrentTime: TDateTime;",
       [](C &c) {
         // The clock is read once for both date and time; two readings around midnight could pair
         // the old date with the new time.
         const QDateTime now = QDateTime::currentDateTime();
         c.SetReal(double(DateOrigin.daysTo(now.date())) +
                   now.time().msecsSinceStartOfDay() / MsPerDay);
       }},
      {"procedure DecodeDateTime (const dt: TDateTime; var AYear, AMonth, ADay, AHour, AMinute, "
       "ASecond, AMilliSecond: Word);",
       [](C &c) {
         int parts[7];
         DecodeDateTimeParts(c.Real(0), parts);
         // Argument 0 is dt, so part i belongs to the var parameter at i + 1.
         for (int i = 0; i < 7; ++i) SetVarArg(c, i + 1, TPsValue::Int(parts[i]));
       },
       "DecodeDateTime ({dt:r},{AYear,AMonth,ADay,AHour,AMinute,ASecond,AMilliSecond});"},
      {"function EncodeDateTime (const AYear, AMonth, ADay, AHour, AMinute, ASecond, "
       "AMilliSecond: Word): TDateTime;",
       [](C &c) {
         c.SetReal(EncodeDateTimeParts(int(c.Int(0)), int(c.Int(1)), int(c.Int(2)), int(c.Int(3)),
                                       int(c.Int(4)), int(c.Int(5)), int(c.Int(6))));
       },
       "EncodeDateTime ([{AYear,AMonth,ADay,AHour,AMinute,ASecond,AMilliSecond}]): {R:r}"},
      {"function FormatDateTime (Format: string; Date: TDateTime): string;",
       [](C &c) { c.SetStr(FormatDateTimeText(c.Str(0), c.Real(1))); }},
      {"function ScanDateTime (InString, Format: string; Language: TLanguage; var error: "
       "integer): TDateTime;",
       [](C &c) {
         int error = 0;
         c.SetReal(ScanDateTime(c.Str(0), c.Str(1), TLanguage(c.Int(2)), error));
         SetVarArg(c, 3, TPsValue::Int(error));
       },
       "ScanDateTime (\"{InString}\",\"{Format}\",{Language:ord},{error}): {R:f10.5}"},
  };
}

std::vector<TScriptHead> MachineHeads() {
  return {
      {"procedure BroadcastChanges (Active: boolean);", [](C &c) { BroadcastAfterRun = c.Bool(0); },
       "BroadcastChanges({Active:b})"},
      {"function CPUCount: integer", [](C &c) { c.SetInt(UsableProcessorCount()); },
       "CPUCount():{R}"},
      {"function GetMemoryStatus (var TotalMem, AvailableMem: Int64): boolean;",
       [](C &c) {
         int64_t total = 0, available = 0;
         c.SetBool(GetMemoryStatus(total, available));
         SetVarArg(c, 0, TPsValue::Int(total));
         SetVarArg(c, 1, TPsValue::Int(available));
       },
       "GetMemoryStatus ({TotalMem},{AvailableMem}): {R:b}"},
      {"function GetMonitorParams (MonIx: integer; var Left, Top, Width, Height: integer): "
       "integer;",
       [](C &c) {
         const QList<QScreen *> screens = Screens();
         const int ix = int(c.Int(0));
         // Scripts count monitors from 1. For 0 or a number past the last one, the four var
         // parameters are still written, as zeros, and the result is -1.
         const bool ok = ix >= 1 && ix <= screens.size();
         const QRect r = ok ? screens[ix - 1]->geometry() : QRect(0, 0, 0, 0);
         for (auto [i, v] : {std::pair{1, r.left()}, {2, r.top()}, {3, r.width()}, {4, r.height()}})
           SetVarArg(c, i, TPsValue::Int(v));
         c.SetInt(ok ? 0 : -1);
       },
       "GetMonitorParams ([{MonIx,Left,Top,Width,Height}]): {R}"},
      {"function GetPythonInfo (var InstallDir, Version: string; var Is64Bit: boolean): boolean;",
       [](C &c) {
         QString folder, version;
         int code = 0;
         bool is64 = false;
         // The var parameters are set whether or not an installation was found; a non-empty folder
         // alone decides the result, and code is not handed to the script.
         FindPythonInstallation(folder, version, code, is64);
         SetVarArg(c, 0, TPsValue::Str(folder));
         SetVarArg(c, 1, TPsValue::Str(version));
         SetVarArg(c, 2, TPsValue::Bool(is64));
         c.SetBool(!folder.isEmpty());
       },
       "GetPythonInfo (\"{InstallDir}\",\"{Version}\",{Is64Bit:b}): {R:b}"},
      {"function NumMonitors: integer;", [](C &c) { c.SetInt(Screens().size()); }},
  };
}

}  // namespace

// Joins both tables into one provider and registers it; a new head added to either table needs no
// further step here.
void AddScriptSystemApi() {
  TScriptApiProvider p;
  p.Name = QStringLiteral("library date, time and system");
  for (auto heads : {DateTimeHeads(), MachineHeads()})
    p.LibraryHeads.insert(p.LibraryHeads.end(), heads.begin(), heads.end());
  AddScriptApiProvider(std::move(p));
}
