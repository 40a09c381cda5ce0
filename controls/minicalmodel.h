// The month calendar's arithmetic and texts: month layout, ISO weeks, Easter, the holiday list
// and the names of months, weekdays and holidays in the four languages.
#pragma once

#include "foundation/basetypes.h"

#include <QDate>
#include <QString>

#include <vector>

enum TDayOfWeek : int { dwMon = 0, dwTue, dwWed, dwThu, dwFri, dwSat, dwSun };

// Year of a holiday that comes every year.
inline constexpr int EveryYear = -99999;

struct THoliday {
  int Day, Month, Year;
  QString Caption;
};

// Offset of the month's first day in the grid: the day number of a day cell (column 1..7,
// row 2..7) is offset + column + 7 * row - 15.
int MonthGridOffset(int Year, int Month, TDayOfWeek FirstDayOfWeek);
inline int GridDayNumber(int Offset, int Col, int Row) {
  return Offset + Col + 7 * Row - 15;
}
// ISO 8601 week shown in row 2..7 of the week column.
int GridWeekNumber(int Year, int Month, int Row);
// Easter Sunday of the Gregorian calendar (Gauss, in Lichtenberg's form).
QDate EasterSunday(int Year);

QString CalMonthName(TLanguage Language, int Month, bool Short);
// Weekday 0 = Monday .. 6 = Sunday.
QString CalDayName(TLanguage Language, int Day);
QString CalTodayWord(TLanguage Language);

class TCalHolidays {
 public:
  // The eight fixed holidays of every year with captions in the language.
  void LoadBuiltIn(TLanguage Language);
  void Clear() { FList.clear(); }
  void Add(int Day, int Month, int Year, const QString &Caption) {
    FList.push_back({Day, Month, Year, Caption});
  }
  int Count() const { return int(FList.size()); }
  // 1-based; false outside 1..Count.
  bool Retrieve(int Index, THoliday &Holiday) const;
  // The first listed holiday of that day, else (with Movable, March to June) a feast that
  // depends on Easter.
  bool Check(int Year, int Month, int Day, bool Movable, TLanguage Language,
             QString &Caption) const;

 private:
  std::vector<THoliday> FList;
};

// The date a click on day number d of the shown month selects: days of the neighbouring months
// only with AutoSwitch; invalid when none.
QDate ClickedDate(int Year, int Month, int d, bool AutoSwitch);
