// Time and date-time axis ticks: the committed table of ranges (expected ticks from Python's
// datetime), clock texts, date texts, and the ticks painted, recorded and reported by the scale
// and by the chart.
#include "charts/timeticks.h"
#include "charts/deridi.h"
#include "charts/scale.h"
#include "foundation/datenames.h"
#include "foundation/platformtext.h"

#include "scalerecorder.h"
#include "tests/common/testpaths.h"

#include <QFile>
#include <QFontDatabase>
#include <QTextStream>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The tick calculation is checked first without any painting: a tab-separated table supplies
// ranges, formats and expected ticks, and SetFormat turns its words into label settings. Further
// tests cover clock texts, date texts and limits. The later tests paint a scale through
// ScaleRecorder, or a whole chart, and compare the events and the stored tick positions, which are
// there to read only after painting.
struct TExpectedTick {
  double value;
  QString label, dateLine;
};

// A kind of "time" selects TimeTicks, and any other DateTimeTicks, which alone uses vertical and
// format. The list of ticks holds the long, labelled ones; short ones are only counted in
// shortCount.
struct TTickCase {
  QString name, kind, outcome;
  double lo = 0, hi = 0;
  int minTicks = 3, shortCount = 0;
  bool shortTicks = true, vertical = false;
  QStringList format;  // time format, order, year length, month names, date lines, separators
  std::vector<TExpectedTick> ticks;
};

// A tick line belongs to the case line last read, so a case must come before its ticks. Lines that
// begin with any other word are skipped.
std::vector<TTickCase> ReadCases() {
  QFile f((VareloTestData() + QStringLiteral("/timeticks.txt")));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
  std::vector<TTickCase> cases;
  QTextStream in(&f);
  while (!in.atEnd()) {
    const QStringList fields = in.readLine().split(QLatin1Char('\t'));
    if (fields[0] == QLatin1String("case")) {
      TTickCase c;
      c.name = fields[1];
      c.kind = fields[2];
      c.lo = fields[3].toDouble();
      c.hi = fields[4].toDouble();
      c.minTicks = fields[5].toInt();
      c.shortTicks = fields[6] == QLatin1String("1");
      c.vertical = fields[7] == QLatin1String("1");
      // Columns 8 to 14, the seven entries that SetFormat reads by index.
      c.format = fields.mid(8, 7);
      c.outcome = fields[15];
      c.shortCount = fields[16].toInt();
      cases.push_back(c);
    } else if (fields[0] == QLatin1String("tick")) {
      // The date line may be left out of a row: value(3) then gives an empty string, where an
      // index would be out of range.
      cases.back().ticks.push_back({fields[1].toDouble(), fields[2], fields.value(3)});
    }
  }
  return cases;
}

// A word not listed takes the last choice of its row, for example day-month-year for the order.
// The separators are read as first characters, so neither entry may be empty.
void SetFormat(TDTLabel &f, const QStringList &s) {
  f.SetTimeFormat(s[0] == "hhhmm" ? tfHHhMM : s[0] == "ampm" ? tfAMPM : tfHHMMSS);
  f.SetDateOrder(s[1] == "mdy" ? doMMDDYY : s[1] == "ymd" ? doYYMMDD : doDDMMYY);
  f.SetYearLength(s[2] == "none" ? ylNone : s[2] == "yy" ? ylYY : ylYYYY);
  f.SetMonthName(s[3] == "1");
  f.SetDateForTime(s[4] == "none"  ? dtNone
                   : s[4] == "one" ? dtOnePedEridi
                   : s[4] == "all" ? dtAllTicks
                                   : dtOnePerDay);
  f.SetDateSeparator(s[5][0]);
  f.SetTimeSeparator(s[6][0]);
}

const char *OutcomeName(TTimeTickOutcome o) {
  switch (o) {
    case ttoDeclined:
      return "declined";
    case ttoInvalidRange:
      return "invalid";
    case ttoBelowSecond:
      return "belowsecond";
    default:
      return "ticks";
  }
}

TEST(TimeTicksTest, TableOfRangesMatchesTheCalendar) {
  const std::vector<TTickCase> cases = ReadCases();
  // A table that is absent or cut short would otherwise pass with few or no comparisons.
  ASSERT_GT(cases.size(), 40u);
  for (const TTickCase &c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    TDTLabel f;
    SetFormat(f, c.format);
    const TTimeTickSet set =
        c.kind == "time" ? TimeTicks(c.lo, c.hi, c.minTicks, c.shortTicks)
                         : DateTimeTicks(c.lo, c.hi, c.minTicks, c.shortTicks, c.vertical, f);
    EXPECT_EQ(OutcomeName(set.Outcome), c.outcome.toStdString());
    // The pointers lead into set.Ticks, which stays unchanged until the end of this pass.
    std::vector<const TTimeTick *> longs;
    int shorts = 0;
    for (const TTimeTick &t : set.Ticks) {
      if (t.Long)
        longs.push_back(&t);
      else
        ++shorts;
    }
    EXPECT_EQ(shorts, c.shortCount);
    // Stops here on a different count, since the loop below indexes both lists by the same i.
    ASSERT_EQ(longs.size(), c.ticks.size());
    for (size_t i = 0; i < longs.size(); ++i) {
      // The tolerance is absolute up to 1 and relative above it: at day 45296 it is about 4.5e-5
      // days, or four seconds. The label comparison is the stricter check there.
      EXPECT_NEAR(longs[i]->Value, c.ticks[i].value,
                  1e-9 * std::max(1.0, std::abs(c.ticks[i].value)));
      EXPECT_EQ(longs[i]->Label, c.ticks[i].label);
      EXPECT_EQ(longs[i]->HasDateLine, !c.ticks[i].dateLine.isEmpty());
      EXPECT_EQ(longs[i]->DateLine, c.ticks[i].dateLine);
    }
  }
}

TEST(TimeTicksTest, ClockTextsRoundToWholeMilliseconds) {
  struct TCase {
    double x;
    bool ms;
    const char *text;
  };
  // The time is rounded to milliseconds first and then cut to seconds if they are not shown:
  // 59.9999999 becomes a full minute, but 59.6 stays at 59. The first character is a minus or a
  // space, and -1e-12 rounds to zero and loses its sign. Hours run on past 24: 400000 seconds are
  // 111 hours, 6 minutes and 40 seconds.
  for (const TCase c :
       {TCase{0.9999999, true, " 00:00:01.000"}, TCase{59.9999999, false, " 00:01:00"},
        TCase{59.6, false, " 00:00:59"}, TCase{0.2, true, " 00:00:00.200"},
        TCase{-20, false, "-00:00:20"}, TCase{-1e-12, true, " 00:00:00.000"},
        TCase{3723.5, true, " 01:02:03.500"}, TCase{400000, false, " 111:06:40"}})
    EXPECT_EQ(TimeLabelText(c.x, c.ms), QString::fromLatin1(c.text)) << c.x;
}

TEST(TimeTicksTest, DateTextsOfDayNumbers) {
  TDTLabel f;
  ResetScaleDateFormat(f);
  // The day is the next whole number below and the fraction counts forward from it: -1.25 is day
  // -2 plus 0.75, so 28 December at 18:00. A value as close to zero as -1e-9 still counts as day
  // 0.
  EXPECT_EQ(DateLabelText(f, -1.25), "28-Dec-1899");
  EXPECT_EQ(FormatDateTimeLabel(QStringLiteral("hh:nn"), -1.25), "18:00");
  EXPECT_EQ(DateLabelText(f, -1e-9), "30-Dec-1899");
  f.SetDateOrder(doYYMMDD);
  f.SetYearLength(ylNone);
  // Even a quote mark must come out as an ordinary separator. Without a year only one separator
  // remains.
  f.SetDateSeparator(QLatin1Char('"'));
  EXPECT_EQ(DateLabelText(f, 45296), "Jan\"05");
}

TEST(TimeTicksTest, MonthNamesFollowTheProgramsLanguage) {
  TDTLabel f;
  ResetScaleDateFormat(f);
  const QString jan = ShortMonthNamesTr[0];
  ShortMonthNamesTr[0] = QStringLiteral("Jän");
  const TTimeTickSet set = DateTimeTicks(45294, 45304, 5, false, false, f);
  // The names are shared by the whole program, so the old one is put back before the assertions,
  // which could leave the test early.
  ShortMonthNamesTr[0] = jan;
  ASSERT_FALSE(set.Ticks.empty());
  EXPECT_EQ(set.Ticks[0].Label, "03-Jän-2024");
}

TEST(TimeTicksTest, MinTicksBelowOneCountsAsOne) {
  const TTimeTickSet time = TimeTicks(0, 3600, 0, false);
  ASSERT_EQ(time.Ticks.size(), 2u);
  EXPECT_EQ(time.Ticks[1].Label, " 01:00:00");
  TDTLabel f;
  ResetScaleDateFormat(f);
  const TTimeTickSet days = DateTimeTicks(45294, 45304, -3, false, false, f);
  // The range runs from 3 to 13 January, so of the weekly steps 1, 8 and 15 only the 8th lies
  // inside.
  ASSERT_EQ(days.Ticks.size(), 1u);  // weeks counted from 1 January
  EXPECT_EQ(days.Ticks[0].Label, "08-Jan-2024");
}

TEST(TimeTicksTest, CandidateRunsStayBounded) {
  TDTLabel f;
  ResetScaleDateFormat(f);
  // One day in hours has at most 25 ticks, counting both midnights.
  const TTimeTickSet set = DateTimeTicks(0, 1, 10, true, true, f);  // hours
  EXPECT_LE(set.Ticks.size(), 25u);
  const TTimeTickSet wide = DateTimeTicks(-693593, 3000000, 10, true, false, f);
  EXPECT_LE(wide.Ticks.size(), 20000u);
  // The range reaches beyond the last day of the year 9999, and the ticks end on that day.
  EXPECT_EQ(wide.Ticks.back().Value, 2958465);
}

// --- the scale painting them

struct TimeScaleTest : ::testing::Test {
  TScale s;
  ScaleRecorder rec;
  void SetUp() override {
    s.SetFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    s.SetIsHelperComponent(true);
    // Lets the recorder's white image show through, the background against which Ink looks for
    // dark pixels.
    s.SetTransparent(true);
    s.SetBounds(0, 0, 600, 120);
  }
};

TEST_F(TimeScaleTest, EachDrawnTickIsRecordedOnceAndReported) {
  s.SetLabelType(ftDateTime);
  // UTC keeps the local time zone and its clock changes out of the range.
  s.SetRange(QDateTimeToDateTime(QDateTime(QDate(2024, 1, 5), QTime(6, 0), Qt::UTC)),
             QDateTimeToDateTime(QDateTime(QDate(2024, 1, 7), QTime(6, 0), Qt::UTC)));
  s.SetMinTicks(4);
  rec.Paint(s);
  // The same calculation with the scale's own limits and format, so the painted ticks can be
  // compared with it one for one.
  const TTimeTickSet set =
      DateTimeTicks(s.RangeLow(), s.RangeHigh(), 4, true, false, s.DateFormat());
  ASSERT_EQ(rec.ticks.size(), set.Ticks.size());
  ASSERT_EQ(s.NumTicks(), int(set.Ticks.size()));
  // GetTickPos counts from 1, the recorder's list from 0.
  for (int i = 1; i <= s.NumTicks(); ++i) EXPECT_EQ(s.GetTickPos(i), rec.ticks[size_t(i - 1)]);
  // A date line is reported as a label of its own, right after the clock text of the first tick of
  // its day; the second 12:00 therefore has none.
  EXPECT_EQ(rec.Texts(), QStringList({"12:00", "05-Jan-2024", "00:00", "06-Jan-2024", "12:00",
                                      "00:00", "07-Jan-2024"}));
}

// Time axes draw in two passes, and a labelled position gets an event in each, but only the short
// pass is stored for GetTickPos. With short ticks off, the labelled ticks are stored instead.
TEST_F(TimeScaleTest, TimeTicksRecordTheShortPassOnly) {
  s.SetLabelType(ftTime);
  s.SetRange(0, 3600);
  rec.Paint(s);
  EXPECT_EQ(rec.ticks.size(), 19u + 4u);  // every short mark, then the four labelled ones
  EXPECT_EQ(s.NumTicks(), 19);
  EXPECT_EQ(rec.Texts(), QStringList({" 00:00:00", " 00:20:00", " 00:40:00", " 01:00:00"}));
  s.SetShortTicks(false);
  rec.Paint(s);
  EXPECT_EQ(s.NumTicks(), 4);
  EXPECT_EQ(s.GetTickPos(4), 3600);
}

// On both orientations the label (and its date line) comes before the tick event.
TEST_F(TimeScaleTest, LabelsComeBeforeTheTickEvent) {
  for (TScaleType type : {sctXT, sctYL}) {
    s.SetScaleType(type);
    s.SetBounds(0, 0, type == sctXT ? 600 : 120, type == sctXT ? 120 : 600);
    s.SetLabelType(ftDateTime);
    s.SetRange(45296.25, 45297.25);
    // Short ticks would put events without labels into the sequence.
    s.SetShortTicks(false);
    QStringList order;
    s.OnBeforeTickLabel = [&](QObject *, TScaleType, double, QString &label) { order << label; };
    s.OnScaleTickDrawn = [&](QObject *, QPainter &, TScaleType, double, int, int) {
      order << QStringLiteral("tick");
    };
    // Painted by hand because ScaleRecorder would replace both handlers with its own.
    QImage img(s.Width(), s.Height(), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    s.UseForeignCanvas(&p, 0, 0);
    s.ForcePaint();
    // The scale must let go of the painter before it is destroyed at the end of this pass.
    s.UseForeignCanvas(nullptr, 0, 0);
    ASSERT_GE(order.size(), 4);
    EXPECT_EQ(order.mid(0, 4), QStringList({"08:00", "05-Jan-2024", "tick", "16:00"}));
  }
}

// The range is a little over 83 hours long, and its labels are plain numbers instead of clock
// texts.
TEST_F(TimeScaleTest, WideTimeRangesFallBackToNumbers) {
  s.SetLabelType(ftTime);
  s.SetRange(0, 300000);
  rec.Paint(s);
  ASSERT_FALSE(rec.labels.empty());
  EXPECT_EQ(rec.labels.front().text, "0.0");
  EXPECT_EQ(rec.labels.back().text, "300000.0000");
}

// Darkest column band of the label area: where the message was written.
QRect Ink(const QImage &img) {
  // Starts out empty: the first dark pixel becomes the box and later ones enlarge it. An image
  // without dark pixels gives an invalid rectangle, which the caller checks for.
  QRect box;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qGray(img.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
  return box;
}

TEST_F(TimeScaleTest, UnshowableRangesWriteAMessageInsteadOfTicks) {
  struct TCase {
    TScaleType type;
    double lo, hi;
  };
  // In turn: limits in reverse order, a span of 1.7 seconds, a start before the year 1, and a span
  // of about 9 milliseconds.
  for (const TCase c : {TCase{sctXT, 45301, 45292}, TCase{sctXT, 45296.5, 45296.50002},
                        TCase{sctYL, -700000, 0}, TCase{sctYR, 45296.5, 45296.5000001}}) {
    const bool horiz = c.type == sctXT;
    s.SetScaleType(c.type);
    s.SetBounds(0, 0, horiz ? 600 : 200, horiz ? 120 : 600);
    s.SetLabelType(ftDateTime);
    s.SetRange(c.lo, c.hi);
    // The base line is dark as well and would be measured as part of the message.
    s.SetShowBaseLine(false);
    rec.Paint(s);
    EXPECT_TRUE(rec.ticks.empty());
    EXPECT_EQ(s.NumTicks(), 0);
    const QRect ink = Ink(rec.image);
    ASSERT_TRUE(ink.isValid());
    const int mid = s.ConvertToPixelCoords((c.lo + c.hi) / 2);
    // Across a horizontal axis the message is centred on the middle of the range. On a vertical
    // axis it begins above the middle and runs on below it, and keeps two pixels from the margin
    // on its own side.
    if (horiz) {
      EXPECT_NEAR(ink.center().x(), mid, 3);
      EXPECT_GE(ink.top(), s.MarginTop() + 7);
    } else {
      EXPECT_LT(ink.top(), mid);
      EXPECT_GT(ink.bottom(), mid + 10);
      if (c.type == sctYL)
        EXPECT_GE(ink.left(), s.MarginLeft() + 2);
      else
        EXPECT_LE(ink.right(), s.Width() - s.MarginRight() - 1 - 2);
    }
  }
}

TEST(TimeChartTest, ChartForwardsTheTickEventsOfDateTimeAxes) {
  TDEridi c;
  c.SetBounds(0, 0, 640, 400);
  c.ScalePropsX(1)->SetLabelType(ftDateTime);
  c.ScalePropsY(1)->SetLabelType(ftTime);
  c.SetRange(1, 45292, 0, 45383, 7200);
  std::vector<double> xs, ys;
  QStringList labels;
  c.OnScaleTickDrawn = [&](QObject *sender, QPainter &, TScaleType type, double v, int, int) {
    // Listeners must see the chart as the sender, not the scale inside it that draws the tick.
    EXPECT_EQ(sender, &c);
    (type == sctXT || type == sctXB ? xs : ys).push_back(v);
  };
  c.OnBeforeTickLabel = [&](QObject *, TScaleType, double, QString &label) { labels << label; };
  // Painting fires the events and fills the tick positions read below.
  c.ToImage();
  ASSERT_FALSE(xs.empty());
  ASSERT_FALSE(ys.empty());
  EXPECT_TRUE(labels.contains("Feb-2024"));
  EXPECT_TRUE(labels.contains(" 02:00:00"));
  // The range runs from 1 January to 1 April 2024 with a tick on the first of each month, so the
  // second lies 31 days after the first.
  EXPECT_EQ(c.GetTickPosX(1), 45292);
  EXPECT_EQ(c.GetTickPosX(2), 45323);
  EXPECT_EQ(c.GetTickPosY(1), 0);
}

}  // namespace

namespace {

TEST(TimeChartTest, ScreenshotOfDateTimeAndTimeAxes) {
  TDEridi c;
  c.SetBounds(0, 0, 720, 460);
  c.SetMarginLeft(90);
  c.SetMarginBottom(70);
  c.SetCaption(QStringLiteral("Reactor log: batch duration over two days"));
  c.ScalePropsX(1)->SetLabelType(ftDateTime);
  c.ScalePropsX(1)->SetCaption(QStringLiteral("start of batch"));
  c.ScalePropsY(1)->SetLabelType(ftTime);
  c.ScalePropsY(1)->SetCaption(QStringLiteral("duration"));
  const double t0 = QDateTimeToDateTime(QDateTime(QDate(2024, 3, 4), QTime(6, 0), Qt::UTC));
  c.SetGridStyle(gsDotLines);
  c.SetGridColor(0xC0C0C0);
  c.SetDataColor(0xB4772D);
  c.SetFillColor(0xB4772D);
  // Steps of 0.05 days put the last mark 1.95 days after the start, and the heights stay between
  // 900 and 4260, so every mark lies inside the range set next.
  for (int i = 0; i < 40; ++i) c.MarkAt(t0 + i * 0.05, 1800 + 900 * std::sin(i * 0.4) + i * 40, 24);
  c.SetRange(1, t0, 0, t0 + 2, 5400);
  const QImage img = c.ToImage();
  ASSERT_FALSE(img.isNull());
  img.save((VareloTestOutput() + QStringLiteral("/timeaxes_chart.png")));
}

}  // namespace
