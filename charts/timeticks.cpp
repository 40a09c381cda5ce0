// Time and date-time tick choice: step tables, calendar alignment and label patterns.
#include "charts/timeticks.h"

#include "foundation/numerics.h"
#include "foundation/platformtext.h"

#include <QDate>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace {

// Every run of candidates stops here, as the numeric ticks do.
constexpr int MaxTickCandidates = 20000;
// Day numbers of 1 January of the year 1 and of 31 December 9999.
constexpr double FirstDay = -693593;
constexpr double LastDay = 2958465;
// Range ends are accepted somewhat past LastDay; the tick loops stop at the end of the year 9999
// by themselves.
constexpr double LastDayRange = 3000000;
// Candidates this close below the range start still count as inside it (the range end allows
// the same).
constexpr double DayTolerance = 1e-8;

// Long tick steps in seconds. The first and last entries are sentinels: when the search ends on
// one of them, TimeTicks declines the range.
constexpr std::array<double, 29> TimeSteps = {
    0,  0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1,  0.2,  0.5,  1,     2,     5,     10,   20,
    30, 60,    120,   180,   300,  600,  1200, 1800, 3600, 7200, 14400, 21600, 43200, 86400};
// Number of parts a long step is divided into, under the same index as TimeSteps: 30 s has 6
// parts, so short ticks come every 5 s. Both tables must be changed together.
constexpr std::array<int, 29> TimeSubSteps = {1, 5, 4, 5, 5, 4, 5, 5, 4, 5, 5, 4, 5, 5, 4,
                                              6, 6, 6, 6, 5, 5, 6, 6, 6, 4, 4, 6, 6, 6};

// The values index SubDaySteps, so the order here must match its rows.
enum TSubDayUnit { sduHours, sduMinutes, sduSeconds, sduHundredths };

// Steps and Subs are both counted in the unit of which PerDay make a day. Subs is the distance
// between short ticks, not a number of parts: 12 hours go with short ticks every 3 hours.
struct TUnitSteps {
  double PerDay;
  std::array<int, 6> Steps, Subs;
};

constexpr std::array<TUnitSteps, 4> SubDaySteps = {{
    {24, {1, 2, 3, 6, 8, 12}, {1, 1, 1, 2, 2, 3}},
    {1440, {1, 2, 5, 10, 20, 30}, {1, 1, 1, 2, 5, 10}},
    {86400, {1, 2, 5, 10, 20, 30}, {1, 1, 1, 2, 5, 10}},
    {8640000, {1, 2, 5, 10, 20, 50}, {1, 1, 1, 5, 10, 10}},
}};

// A separator character as quoted pattern text, copied unchanged.
QString Quoted(QChar c) {
  // The quote character cannot stand inside double quotes, so it is wrapped in single ones.
  if (c == QLatin1Char('"')) return QStringLiteral("'\"'");
  return QLatin1Char('"') + QString(c) + QLatin1Char('"');
}

QDate DateOf(double v) {
  return DateTimeToQDateTime(v).date();
}

double DayNumber(int year, int month, int day) {
  // Day 0 of the day numbers. Earlier dates come out negative, and 1 January 1900 is 2.
  static const QDate zero(1899, 12, 30);
  return double(zero.daysTo(QDate(year, month, day)));
}

int PositiveMod(long long x, int m) {
  // The % operator keeps the sign of x, which would split one grid into two residues around day 0:
  // -3 % 7 is -3, while this gives 4.
  return int(((x % m) + m) % m);
}

QString YearToken(TYearLength yl) {
  switch (yl) {
    case ylYY:
      return QStringLiteral("yy");
    case ylYYYY:
      return QStringLiteral("yyyy");
    default:
      // An empty token means that no year is shown; the date and month patterns then leave out its
      // separator too.
      return QString();
  }
}

QString MonthToken(const TDTLabel &f) {
  return f.MonthName() ? QStringLiteral("mmm") : QStringLiteral("mm");
}

QString DatePattern(const TDTLabel &f) {
  const QString s = Quoted(f.DateSeparator()), M = MonthToken(f), Y = YearToken(f.YearLength());
  const QString d = QStringLiteral("dd");
  switch (f.DateOrder()) {
    case doDDMMYY:
      return Y.isEmpty() ? d + s + M : d + s + M + s + Y;
    case doYYMMDD:
      return Y.isEmpty() ? M + s + d : Y + s + M + s + d;
    default:
      return Y.isEmpty() ? M + s + d : M + s + d + s + Y;
  }
}

QString MonthPattern(const TDTLabel &f) {
  const QString s = Quoted(f.DateSeparator()), M = MonthToken(f), Y = YearToken(f.YearLength());
  if (Y.isEmpty()) return M;
  return f.DateOrder() == doYYMMDD ? Y + s + M : M + s + Y;
}

QString TimePattern(TSubDayUnit unit, const TDTLabel &f) {
  // Minutes are written nn because mm is the month in these patterns.
  const QString t = Quoted(f.TimeSeparator());
  const QString ampm = QStringLiteral("am/pm");
  switch (f.TimeFormat()) {
    case tfHHhMM: {
      const QString hm = QStringLiteral("h\"h\"");
      if (unit == sduHours) return hm;
      if (unit == sduMinutes) return hm + QStringLiteral("nn");
      return hm + QStringLiteral("nn") + t + QStringLiteral("ss") +
             (unit == sduHundredths ? QStringLiteral(".zz") : QString());
    }
    case tfAMPM:
      if (unit == sduHours) return QStringLiteral("h") + ampm;
      if (unit == sduMinutes) return QStringLiteral("h") + t + QStringLiteral("nn") + ampm;
      return QStringLiteral("h") + t + QStringLiteral("nn\".\"ss") +
             (unit == sduHundredths ? QStringLiteral(".zz") : QString()) + ampm;
    default:
      if (unit == sduHours || unit == sduMinutes)
        return QStringLiteral("hh") + t + QStringLiteral("nn");
      return QStringLiteral("hh") + t + QStringLiteral("nn") + t + QStringLiteral("ss") +
             (unit == sduHundredths ? QStringLiteral(".zz") : QString());
  }
}

// Which long ticks of a sub-day axis carry the date below their time.
class TDateLines {
 public:
  // Wanted keeps state between calls, so one object serves one run of ticks, and it has to be
  // asked in ascending order and just for long ticks.
  explicit TDateLines(TDateForTime mode) : FMode(mode) {}
  bool Wanted(double v) {
    const int day = DateOf(v).day();
    bool want = false;
    switch (FMode) {
      case dtOnePedEridi:
        want = FLastDay == 0;
        break;
      case dtOnePerDay:
        // The day of the month is enough to tell days apart, since neighbouring long ticks of a
        // sub-day axis are at most 12 hours apart.
        want = day != FLastDay;
        break;
      case dtAllTicks:
        want = true;
        break;
      default:
        break;
    }
    if (want) FLastDay = day;
    return want;
  }

 private:
  TDateForTime FMode;
  int FLastDay = 0;  // day of the month of the last date line, 0 before the first
};

TTimeTick LongTick(double v, const QString &label) {
  TTimeTick t;
  t.Value = v;
  t.Long = true;
  t.Label = label;
  return t;
}

TTimeTick ShortTick(double v) {
  TTimeTick t;
  t.Value = v;
  return t;
}

void SubDayTicks(TSubDayUnit unit, double lo, double hi, double interval, bool shortTicks,
                 const TDTLabel &f, std::vector<TTimeTick> &out) {
  const TUnitSteps &u = SubDaySteps[size_t(unit)];
  const double c = u.PerDay;
  // Takes the largest step that fits into the interval. At 0.2 days, which is 4.8 hours, the step
  // is 3 hours with short ticks every hour.
  size_t ix = 0;
  for (size_t i = 0; i < u.Steps.size(); ++i)
    if (u.Steps[i] <= c * interval) ix = i;
  const double T = u.Steps[ix], step = T / c, sub = u.Subs[ix] / c;
  // The grid is counted from midnight. The steps in the table divide a day evenly, so it runs on
  // across later midnights without a break.
  const double day = FloorInt(lo);
  // The first tick on the step grid of lo's day at or after lo; a hundredth of a unit of
  // rounding in lo does not push it one step on.
  const double q = T * std::ceil((c * (lo - day) - 0.01) / T);
  double first = day + q / c;
  // Goes back from the first long tick to lo or just before it, so that the short ticks ahead of
  // that long tick are found too.
  if (shortTicks)
    for (int n = 0; n < MaxTickCandidates && first > lo; ++n) first -= sub;
  const double advance = shortTicks ? sub : step;
  const QString pattern = TimePattern(unit, f);
  TDateLines dateLines(f.DateForTime());
  for (int k = 0; k < MaxTickCandidates; ++k) {
    // Computed from k instead of by repeated adding, so rounding errors do not build up over a
    // long run.
    const double v = first + k * advance;
    // The bound is LastDay + 1 because the hours of the last day still belong to the calendar.
    if (v - hi >= DayTolerance || v >= LastDay + 1) break;
    if (v - lo <= -DayTolerance) continue;
    const double r = v / step;
    // A long tick is a whole multiple of the step. Short ticks lie at least a fifth of a step away
    // from one, so a tolerance of 0.1 absorbs rounding without mixing the two.
    if (shortTicks && std::abs(r - std::nearbyint(r)) > 0.1) {
      out.push_back(ShortTick(v));
      continue;
    }
    TTimeTick t = LongTick(v, FormatDateTimeLabel(pattern, v));
    if (dateLines.Wanted(v)) {
      t.HasDateLine = true;
      t.DateLine = DateLabelText(f, v);
    }
    out.push_back(t);
  }
}

void DayTicks(double lo, double hi, double interval, bool shortTicks, const TDTLabel &f,
              std::vector<TTimeTick> &out) {
  int D = 1;
  for (int d : {1, 2, 3, 7, 14, 28})
    if (d <= interval) D = d;
  // Short ticks mark single days up to a step of a week, and weeks for steps of 14 and 28 days.
  const int spacing = D <= 7 ? 1 : 7;
  const double y0 = DayNumber(DateOf(lo).year(), 1, 1);
  // The grid starts on 1 January of lo's year, and the division rounds down to it. With D = 7 and
  // lo 17.5 days into the year, the run begins at day 14 and the loop skips what lies before lo.
  const double first = y0 + double((long long)(lo - y0) / D * D);
  // Residue shared by the long ticks. Day numbers are not multiples of D on this grid, so ticks
  // are compared with r instead of 0.
  const int r = PositiveMod(std::llround(first), D);
  const QString pattern = DatePattern(f);
  const int advance = shortTicks ? spacing : D;
  for (int k = 0; k < MaxTickCandidates; ++k) {
    const double v = first + double(k) * advance;
    if (v - hi >= DayTolerance || v > LastDay) break;
    if (v - lo <= -DayTolerance) continue;
    if (shortTicks && PositiveMod(std::llround(v), D) != r)
      out.push_back(ShortTick(v));
    else
      out.push_back(LongTick(v, FormatDateTimeLabel(pattern, v)));
  }
}

void MonthTicks(double lo, double hi, double interval, bool shortTicks, const TDTLabel &f,
                std::vector<TTimeTick> &out) {
  // 30.4375 days is an average month. A year of 365 days with 4 ticks gives 91.25 days, just short
  // of 3 months, so M becomes 2. The choices divide 12, so long ticks fall on the same months in
  // each year.
  int M = 1;
  for (int m : {1, 2, 3, 4, 6})
    if (m <= interval / 30.4375) M = m;
  const QDate start = DateOf(lo);
  int year = start.year(), month = start.month();
  auto next = [&year, &month](int n) {
    month += n;
    while (month > 12) month -= 12, ++year;
  };
  // Without short ticks the loop advances by M and has to start on a long tick, for M = 3 in
  // January, April, July or October. M = 1 is left out because month % 1 is 0 and the search would
  // not end.
  if (M > 1 && !shortTicks)
    while (month % M != 1) next(1);
  const QString pattern = MonthPattern(f);
  for (int k = 0; k < MaxTickCandidates && year <= 9999; ++k, next(shortTicks ? 1 : M)) {
    const double v = DayNumber(year, month, 1);
    if (v - hi >= DayTolerance) break;
    if (v - lo <= -DayTolerance) continue;
    if (shortTicks && M != 1 && month % M != 1)
      out.push_back(ShortTick(v));
    else
      out.push_back(LongTick(v, FormatDateTimeLabel(pattern, v)));
  }
}

QString YearLabel(TYearLength yl, double v) {
  if (yl == ylNone) return QString();
  const QString text = FormatDateTimeLabel(YearToken(yl), v);
  if (yl == ylYY) return text;
  // Early years lose their leading zeros, so 0800 reads 800. Two-digit years returned above keep
  // theirs.
  qsizetype zeros = 0;
  while (zeros < text.size() && text[zeros] == QLatin1Char('0')) ++zeros;
  return text.mid(zeros);
}

void YearTicks(double lo, double hi, int minTicks, bool shortTicks, const TDTLabel &f,
               std::vector<TTimeTick> &out) {
  // Years per long tick, at least 1, which also keeps the logarithm from going negative.
  const double r = std::max((hi - lo) / 365.25 / minTicks, 1.0);
  const double L = std::log10(r);
  const double mant = std::pow(10.0, L - std::trunc(L));
  // Rounds down to 1, 2 or 5 times a power of ten: 30 years per tick give a mantissa of 3, factor
  // 2 and P = 20, with short ticks every S = 10 years.
  const int factor = mant < 2 ? 1 : mant < 5 ? 2 : 5;
  const long long P = std::llround(std::trunc(std::pow(10.0, std::trunc(L))) * factor);
  long long S = P;
  if (shortTicks && P > 1) S = std::llround(double(P) / (factor == 5 ? 5 : 2));
  const int y0 = DateOf(lo).year();
  // Rounds up to a multiple of S: 1987 with S = 10 starts at 1990. When lo's own year is such a
  // multiple but lo is past 1 January, the next one is taken.
  long long year = (y0 + S - 1) / S * S;
  if (year == y0 && FloorInt(lo) > DayNumber(y0, 1, 1)) year += S;
  for (int k = 0; k < MaxTickCandidates; ++k, year += S) {
    const bool last = year > 9999;
    // A run that passes the year 9999 is closed by one tick on its last day, and then the loop
    // ends.
    if (last) year = 9999;
    const double v = last ? LastDay : DayNumber(int(year), 1, 1);
    if (v - hi >= DayTolerance) break;
    if (shortTicks && year % P != 0)
      out.push_back(ShortTick(v));
    else
      out.push_back(LongTick(v, YearLabel(f.YearLength(), v)));
    if (last) break;
  }
}

}  // namespace

QString TimeLabelText(double x, bool WithMilliSeconds) {
  // Rounded to milliseconds before it is split, so 59.9996 s carries over to 00:01:00. A negative
  // value that rounds to 0 gets a space instead of a minus. Hours are not wrapped at 24.
  const long long total = std::llround(std::abs(x) * 1000);
  const long long h = total / 3600000, m = total / 60000 % 60, s = total / 1000 % 60;
  QString text(QLatin1Char(x < 0 && total != 0 ? '-' : ' '));
  text += QString::asprintf("%02lld:%02lld:%02lld", h, m, s);
  if (WithMilliSeconds) text += QString::asprintf(".%03lld", total % 1000);
  return text;
}

// Values within 1e-8 of day 0 are taken as 0, so a rounding residue below it does not fall into
// the previous day.
QString FormatDateTimeLabel(const QString &pattern, double v) {
  // Day numbers run on one straight line, also before the epoch, so the value needs no
  // re-encoding before it is split into date and time.
  return FormatDateTimeText(pattern, std::abs(v) < 1e-8 ? 0 : v);
}

QString DateLabelText(const TDTLabel &Format, double v) {
  return FormatDateTimeLabel(DatePattern(Format), v);
}

TTimeTickSet TimeTicks(double RangeLow, double RangeHigh, int MinTicks, bool ShortTicks) {
  TTimeTickSet set;
  const double lo = RangeLow, hi = RangeHigh;
  // A reversed range is allowed here: the sign goes into step and sub, and the ticks then run
  // downwards from lo to hi.
  const double dir = hi > lo ? 1 : -1;
  const double per = std::abs(hi - lo) / std::max(MinTicks, 1);
  size_t i = 0;
  for (size_t j = 0; j < TimeSteps.size(); ++j)
    if (TimeSteps[j] <= per) i = j;
  // An empty or undefined range ends up here as well, since no step above 0 fits into it.
  if (i == 0 || i == TimeSteps.size() - 1) {
    set.Outcome = ttoDeclined;
    return set;
  }
  const double step = dir * TimeSteps[i], sub = step / TimeSubSteps[i];
  const long long count = std::min<long long>((long long)((hi - lo) / sub) + 5, MaxTickCandidates);
  // Starts on the step at or before lo in the running direction: 0 for 10..100 with step 30, and
  // 120 for 100..0 with step -30. The factor lets a lo slightly short of a multiple count as on
  // it.
  const double first = FloorInt(lo / step / 0.999999999) * step;
  // The range widened a little on both sides, whichever way it runs.
  const double mn = std::min(lo, hi), mx = std::max(lo, hi);
  const double mnW = mn < 0 ? mn / 0.999999999 : mn * 0.999999999;
  const double mxW = mx <= 0 ? mx * 0.999999999 : mx / 0.999999999;
  auto inside = [&](double v) { return mnW <= v && v <= mxW; };
  // This pass puts short ticks on the long positions too. The long ones are added after it, so the
  // set is not sorted by value.
  if (ShortTicks)
    for (long long k = 0; k <= count; ++k) {
      const double v = first + k * sub;
      if (inside(v)) set.Ticks.push_back(ShortTick(v));
    }
  for (long long k = 0; k <= count; ++k) {
    const double v = first + k * sub;
    const double r = v / step;
    if (!inside(v) || std::abs(r - std::round(r)) >= 0.01) continue;
    // Index 9 is the step of 0.5 s; steps below a second need the milliseconds to tell their
    // labels apart.
    TTimeTick t = LongTick(v, TimeLabelText(v, i <= 9));
    t.Recorded = !ShortTicks;
    set.Ticks.push_back(t);
  }
  return set;
}

TTimeTickSet DateTimeTicks(double RangeLow, double RangeHigh, int MinTicks, bool ShortTicks,
                           bool Vertical, const TDTLabel &Format) {
  TTimeTickSet set;
  const double lo = RangeLow, hi = RangeHigh;
  // Written as a negated condition so that an undefined end (NaN) counts as invalid too. Unlike
  // TimeTicks, a reversed range is refused.
  if (!(hi >= lo && lo >= FirstDay && hi <= LastDayRange)) {
    set.Outcome = ttoInvalidRange;
    return set;
  }
  const int minTicks = std::max(MinTicks, 1);
  const double interval = (hi - lo) / minTicks;
  // The limits are days per long tick: about 0.01 s on a vertical axis and 1 s on a horizontal
  // one. An empty range has interval 0 and also ends here.
  if (interval <= (Vertical ? 1.1574074074074074e-7 : 1.1574e-5)) {
    set.Outcome = ttoBelowSecond;
    return set;
  }
  std::vector<TTimeTick> &out = set.Ticks;
  // The limits rise from branch to branch, so the first match gives the finest unit that suits the
  // interval. Ten days with 5 ticks give 2 days and go to DayTicks.
  if (interval <= 1.0 / 86400)
    SubDayTicks(sduHundredths, lo, hi, interval, ShortTicks, Format, out);
  else if (interval <= (Vertical ? 1.0 / 1440 : 6.9444e-4))
    SubDayTicks(sduSeconds, lo, hi, interval, ShortTicks, Format, out);
  else if (interval <= 0.041667)
    SubDayTicks(sduMinutes, lo, hi, interval, ShortTicks, Format, out);
  else if (interval <= 1)
    SubDayTicks(sduHours, lo, hi, interval, ShortTicks, Format, out);
  else if (interval <= 30)
    DayTicks(lo, hi, interval, ShortTicks, Format, out);
  else if (interval <= 366)
    MonthTicks(lo, hi, interval, ShortTicks, Format, out);
  else
    YearTicks(lo, hi, minTicks, ShortTicks, Format, out);
  return set;
}
