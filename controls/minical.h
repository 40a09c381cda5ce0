// TMiniCal, the month calendar: title row with navigation, weekday row, six weeks of days and a
// column of ISO week numbers; marks today, the selected day, weekends and holidays.
#pragma once

#include "controls/drawing/controlprops.h"
#include "controls/minicalmodel.h"
#include "foundation/scanning.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <functional>

// Keeps one selected date and lets callers move it by day, month or year. Day, Month and Year are
// all read back from SelectedDate, so the parts always belong to the same date. The month steps
// hand a computed date to MoveTo, and the year steps go through StepYear. Holiday queries go to
// the FHolidays list, together with the current language and the movable-feast setting.
class TMiniCal : public QWidget {
  Q_OBJECT

 public:
  explicit TMiniCal(QWidget *owner = nullptr);

  TDateTime Date() const { return FDate; }
  void SetDate(TDateTime Value);
  QDate SelectedDate() const;
  int Day() const { return SelectedDate().day(); }
  int Month() const { return SelectedDate().month(); }
  int Year() const { return SelectedDate().year(); }
  // A part that gives no valid date leaves the date unchanged; OnChange fires either way.
  void SetDay(int Value);
  void SetMonth(int Value);
  void SetYear(int Value);
  // QDate::addMonths falls back to the last day of a shorter month: from 31 March it gives 28 or
  // 29 February. The earlier day is not remembered, so stepping forward again starts from the 28th
  // or 29th.
  void PrevMonth() { MoveTo(SelectedDate().addMonths(-1)); }
  void NextMonth() { MoveTo(SelectedDate().addMonths(1)); }
  void PrevYear() { StepYear(-1); }
  void NextYear() { StepYear(1); }
  // For a date in February 2024 this passes 29. An invalid selected date has 0 days in its month,
  // which SetDay treats as a part that gives no valid date.
  void LastDayOfMonth() { SetDay(SelectedDate().daysInMonth()); }

  bool AutoSwitch() const { return FAutoSwitch; }
  // Stored without a repaint, unlike the setters that go through StoreAndUpdate.
  void SetAutoSwitch(bool Value) { FAutoSwitch = Value; }
  TDayOfWeek FirstDayOfWeek() const { return F1stDayWeek; }
  void SetFirstDayOfWeek(TDayOfWeek Value);
  TLanguage Language() const { return FLanguage; }
  // Resets the holidays to the built-in ones in the new language.
  void SetLanguage(TLanguage Value);
  bool IndicateHolidays() const { return FIndicateHolid; }
  void SetIndicateHolidays(bool Value);
  bool ShowMovableHolidays() const { return FShowMovHdays; }
  void SetShowMovableHolidays(bool Value);
  bool ShowHolidayHint() const { return FShowHDayHint; }
  void SetShowHolidayHint(bool Value);
  bool MarkToday() const { return FMarkToday; }
  void SetMarkToday(bool Value) { StoreAndUpdate(this, FMarkToday, Value); }
  bool ShowMonthShort() const { return FMonthShort; }
  void SetShowMonthShort(bool Value) { StoreAndUpdate(this, FMonthShort, Value); }
  // Day indexes the array unchecked, so it must be one of dwMon..dwSun.
  TColor GetDayColors(TDayOfWeek Day) const { return FDayColors[Day]; }
  void SetDayColors(TDayOfWeek Day, TColor Color);
  TColor ColorSelectedBg() const { return FColorSelBg; }
  void SetColorSelectedBg(TColor Value) { StoreAndUpdate(this, FColorSelBg, Value); }
  TColor ColorHolidayBg() const { return FColorHdayBg; }
  void SetColorHolidayBg(TColor Value) { StoreAndUpdate(this, FColorHdayBg, Value); }
  TColor ColorToday() const { return FColorToday; }
  void SetColorToday(TColor Value) { StoreAndUpdate(this, FColorToday, Value); }

  // Does not look at FIndicateHolid, so it answers even while holidays are not indicated. A listed
  // holiday gives its stored caption, a movable feast one in the current language; with no match
  // Caption comes back empty.
  bool CheckHoliday(int Year, int Month, int Day, QString &Caption) const {
    return FHolidays.Check(Year, Month, Day, FShowMovHdays, FLanguage, Caption);
  }
  void ClearHolidayList();
  void AddHoliday(int day, int mon, int year, const QString &Caption);
  void AddRepeatHoliday(int day, int mon, const QString &Caption);
  bool RetrieveHoliday(int HDIndex, int &Day, int &Month, int &Year, bool &IsRepeatHDay,
                       QString &Description) const;
  // Counts listed holidays only. Movable feasts are computed on each check and never enter the
  // list, so the built-in set alone gives 8.
  int NumHolidays() const { return FHolidays.Count(); }

  // The cell under a point (column, row), or (-1, -1).
  QPoint CellAt(QPoint pos) const;
  QRect CellRect(int Col, int Row) const;
  // The text a cell shows.
  QString CellText(int Col, int Row) const;
  QImage RenderImage(qreal dpr) const;

  // Both start empty, and calling an empty std::function throws, so test them before the call.
  std::function<void(QObject *Sender)> OnChange, OnDblClick;

 protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;

 private:
  void Changed();
  void UpdateCalendar();
  void MoveTo(const QDate &Date);
  void StepYear(int Delta);
  void PaintCell(QPainter &p, int Col, int Row) const;
  int GridLayout(int &col0, int &colW, int &row0, int &rowH) const;

  bool FAutoSwitch = true;
  TColor FColorActMon, FColorInactMon, FColorWknBg, FColorWknFg, FColorDayIdBg, FColorDayIdFg;
  TColor FColorSelBg, FColorSelFg, FColorHdayBg, FColorHdayFg, FColorToday;
  bool FShowHDayHint = true, FIndicateHolid = true, FShowMovHdays = true;
  TCalHolidays FHolidays;
  TDateTime FDate = 0;
  std::array<TColor, 7> FDayColors;
  TLanguage FLanguage = lgEnglish;
  bool FMarkToday = true;
  int FMonOfs = 0;
  bool FMonthShort = true;
  TDayOfWeek F1stDayWeek = dwMon;
  // Starts as the "no cell" value that CellAt returns.
  QPoint FGridCell{-1, -1};
};
