// The month calendar: ISO weeks against Python's isocalendar, Easter feasts, grid offsets,
// navigation, clicks, holiday list and names.
#include "controls/minical.h"
#include "foundation/platformtext.h"

#include "screenshot.h"
#include "tests/common/testpaths.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Checks the calendar in two layers: the functions and holiday table that turn a year and month
// into weeks, feasts, grid cells and names, then the TMiniCal widget, driven through its setters
// and clicks on its cell rectangles. Dates enter the widget as a TDateTime, made here from
// midnight UTC, and are read back as a QDate. Each test builds its own calendar or table, so
// nothing carries over between tests.
TDateTime At(int y, int m, int d) {
  return QDateTimeToDateTime(QDate(y, m, d).startOfDay(Qt::UTC));
}

TEST(MiniCalModel, WeekNumbersMatchIsoCalendar) {
  QFile f((VareloTestData() + QStringLiteral("/isoweeks.txt")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  int lines = 0;
  while (!f.atEnd()) {
    const QList<QByteArray> parts = f.readLine().trimmed().split(' ');
    ASSERT_EQ(parts.size(), 2);
    const QDate d = QDate::fromString(QString::fromLatin1(parts[0]), Qt::ISODate);
    ASSERT_TRUE(d.isValid());
    // A first of the month goes through GridWeekNumber, where 2 is the grid row holding day 1;
    // other days are counted on from the first and checked through QDate.
    if (d.day() == 1)  // the week column's first row
      EXPECT_EQ(GridWeekNumber(d.year(), d.month(), 2), parts[1].toInt()) << parts[0].data();
    else
      EXPECT_EQ(QDate(d.year(), d.month(), 1).addDays(d.day() - 1).weekNumber(), parts[1].toInt());
    ++lines;
  }
  // An empty or cut file would run through the loop without a failure, so the number of lines is
  // checked too.
  EXPECT_EQ(lines, 3819);
}

TEST(MiniCalModel, EasterSundays) {
  const std::pair<int, QDate> cases[] = {{2024, {2024, 3, 31}}, {2025, {2025, 4, 20}},
                                         {1900, {1900, 4, 15}}, {2000, {2000, 4, 23}},
                                         {2038, {2038, 4, 25}}, {2008, {2008, 3, 23}}};
  for (const auto &[year, date] : cases) EXPECT_EQ(EasterSunday(year), date) << year;
}

TEST(MiniCalModel, MovableFeastsOf2024) {
  // Easter 2024 is 31 March and the other feasts lie 1, 39, 49, 50 and 60 days after it: 31 March
  // + 39 days is 9 May.
  TCalHolidays h;
  h.LoadBuiltIn(lgEnglish);
  const struct {
    int m, d;
    const char *name;
  } feasts[] = {{3, 31, "Easter Day"}, {4, 1, "Easter Monday"}, {5, 9, "Ascension Day"},
                {5, 19, "Pentecost"},  {5, 20, "Whit Monday"},  {5, 30, "Corpus Christi"}};
  for (const auto &f : feasts) {
    QString caption;
    EXPECT_TRUE(h.Check(2024, f.m, f.d, true, lgEnglish, caption));
    EXPECT_EQ(caption, f.name);
    EXPECT_FALSE(h.Check(2024, f.m, f.d, false, lgEnglish, caption));
    // The caption held the feast's name from the call before, so a failing check has to empty it.
    EXPECT_TRUE(caption.isEmpty());
  }
  QString caption;
  EXPECT_FALSE(h.Check(2024, 5, 10, true, lgEnglish, caption));
  EXPECT_TRUE(h.Check(2024, 5, 1, true, lgGerman, caption));
}

TEST(MiniCalModel, GridOffsets) {
  // April 2024 starts on a Monday, September 2024 on a Sunday.
  const int apr = MonthGridOffset(2024, 4, dwMon), sep = MonthGridOffset(2024, 9, dwMon);
  EXPECT_EQ(GridDayNumber(apr, 1, 2), 1);
  EXPECT_EQ(GridDayNumber(sep, 7, 2), 1);
  EXPECT_EQ(GridDayNumber(MonthGridOffset(2024, 9, dwSun), 1, 2), 1);
}

TEST(MiniCalModel, NamesMendedAndUnknown) {
  EXPECT_EQ(CalMonthName(lgSpanish, 5, false), "mayo");
  EXPECT_EQ(CalMonthName(lgFrench, 2, false), QString::fromUtf8("février"));
  EXPECT_EQ(CalMonthName(lgUnknown, 3, true), "M03");
  // Day indexes start at 0 for Monday, so 6 is Sunday and falls back to D07; months start at 1.
  EXPECT_EQ(CalDayName(lgUnknown, 6), "D07");
  EXPECT_EQ(CalDayName(lgGerman, 6), "So");
  EXPECT_EQ(CalTodayWord(lgFrench), "auj.");
}

TEST(MiniCal, NavigationKeepsDayClipped) {
  TMiniCal cal;
  int changes = 0;
  cal.OnChange = [&](QObject *) { ++changes; };
  cal.SetDate(At(2024, 3, 31));
  cal.NextMonth();
  EXPECT_EQ(cal.SelectedDate(), QDate(2024, 4, 30));
  cal.SetDate(At(2024, 2, 29));
  cal.NextYear();
  EXPECT_EQ(cal.SelectedDate(), QDate(2025, 2, 28));
  cal.SetDate(At(2024, 1, 31));
  cal.SetMonth(2);  // 31 February does not exist: unchanged
  EXPECT_EQ(cal.SelectedDate(), QDate(2024, 1, 31));
  cal.LastDayOfMonth();
  EXPECT_EQ(cal.Day(), 31);
  // Five calls move the date: three SetDate, NextMonth and NextYear. Six therefore needs a
  // notification beyond those, and the test sets a lower bound, not an exact count.
  EXPECT_GE(changes, 6);
}

TEST(MiniCal, ClickOnNextMonthDayFollowsAutoSwitch) {
  TMiniCal cal;
  cal.SetDate(At(2024, 9, 10));  // September 2024: day 1 in row 2 column 7
  // Row 7 column 7 is day 36 - 30 = 6 October.
  const QPoint cell = cal.CellRect(7, 7).center();
  EXPECT_EQ(cal.CellText(7, 7), "6");
  cal.SetAutoSwitch(false);
  QTest::mouseClick(&cal, Qt::LeftButton, {}, cell);
  EXPECT_EQ(cal.SelectedDate(), QDate(2024, 9, 10));
  cal.SetAutoSwitch(true);
  QTest::mouseClick(&cal, Qt::LeftButton, {}, cell);
  EXPECT_EQ(cal.SelectedDate(), QDate(2024, 10, 6));
  // This click goes back one month and keeps day 6.
  QTest::mouseClick(&cal, Qt::LeftButton, {}, cal.CellRect(2, 0).center());
  EXPECT_EQ(cal.SelectedDate(), QDate(2024, 9, 6));
  int dbl = 0;
  cal.OnDblClick = [&](QObject *) { ++dbl; };
  QTest::mouseDClick(&cal, Qt::LeftButton, {}, cal.CellRect(3, 4).center());
  EXPECT_EQ(dbl, 1);
}

TEST(MiniCal, HolidayList) {
  TMiniCal cal;
  EXPECT_EQ(cal.NumHolidays(), 8);
  cal.AddHoliday(3, 10, 2023, "Once");
  cal.AddRepeatHoliday(4, 10, "Every year");
  QString c;
  EXPECT_TRUE(cal.CheckHoliday(2023, 10, 3, c));
  EXPECT_FALSE(cal.CheckHoliday(2024, 10, 3, c));
  EXPECT_TRUE(cal.CheckHoliday(2024, 10, 4, c));
  int d, m, y;
  bool repeat;
  QString desc;
  // Indexes start at 1: the 8 built-in entries come first, the two added ones are 9 and 10.
  EXPECT_FALSE(cal.RetrieveHoliday(0, d, m, y, repeat, desc));
  ASSERT_TRUE(cal.RetrieveHoliday(10, d, m, y, repeat, desc));
  EXPECT_EQ(y, EveryYear);
  EXPECT_TRUE(repeat);
  cal.SetLanguage(lgFrench);
  // A language change loads the built-in list anew, so the two added entries are gone and the
  // count is 8, not 10.
  EXPECT_EQ(cal.NumHolidays(), 8);
  EXPECT_TRUE(cal.CheckHoliday(2024, 12, 25, c));
  EXPECT_EQ(c, QString::fromUtf8("Noël"));
  cal.ClearHolidayList();
  EXPECT_EQ(cal.NumHolidays(), 0);
}

TEST(MiniCal, Screenshots) {
  TMiniCal cal;
  cal.SetDate(At(2024, 5, 20));
  // With a fixed date and no mark on today, the pictures do not depend on the day of the run.
  cal.SetMarkToday(false);
  SaveScreenshots(cal, "minical-en");
  cal.SetLanguage(lgSpanish);
  cal.SetShowMonthShort(false);
  SaveScreenshots(cal, "minical-es");
}

}  // namespace
