// TMiniCal: date, holidays, grid layout, painting and mouse.
#include "controls/minical.h"

#include "controls/drawing/controlcolors.h"
#include "controls/drawing/pixelpaint.h"
#include "foundation/colors.h"
#include "foundation/platformtext.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

using namespace VclColors;

namespace {

// Keeps one date with its time of day in FDate and shows its month as a grid of 8 by 8 cells:
// navigation on top, day names below, week numbers at the left and days in the rest. Setters
// change their field and then call UpdateCalendar, which refreshes the month offset and the tool
// tip; several also report through Changed. Painting and clicks read that offset, so
// UpdateCalendar has to follow a change of date or first weekday. Both find their cells through
// CellRect, so clicks land on the cells as drawn.
constexpr int LineWidth = 1, Ctl3DExtra = 2;

// Joins the new day with the time of day of keepTime: 45000.75 contributes 0.75. The start of day
// is taken in UTC, where no clock change can move midnight.
TDateTime ToDateTime(const QDate &d, TDateTime keepTime) {
  const double time = keepTime - std::floor(keepTime);
  return QDateTimeToDateTime(d.startOfDay(Qt::UTC)) + time;
}

void RaisedBorder(QPainter &p, const QRect &r) {
  // QRect's right and bottom name the last pixel inside, so 1 is added to get the edges.
  const int x1 = r.left(), y1 = r.top(), x2 = r.right() + 1, y2 = r.bottom() + 1;
  PixelPolyline(p, {{x1, y2 - 1}, {x1, y1}, {x2, y1}}, Qt::white);
  PixelPolyline(p, {{x1, y2 - 1}, {x2 - 1, y2 - 1}, {x2 - 1, y1 - 1}}, QColor(0x68, 0x68, 0x68));
  PixelPolyline(p, {{x1 + 1, y2 - 2}, {x2 - 2, y2 - 2}, {x2 - 2, y1}}, QColor(0xA5, 0xA0, 0x9C));
  PixelPolyline(p, {{x1 + 1, y2 - 2}, {x1 + 1, y1 + 1}, {x2 - 1, y1 + 1}},
                QColor(0xE2, 0xE2, 0xE6));
}

}  // namespace

TMiniCal::TMiniCal(QWidget *owner)
    : QWidget(owner),
      FColorActMon(clBlack),
      FColorInactMon(clSilver),
      FColorWknBg(clSilver),
      FColorWknFg(clBlack),
      FColorDayIdBg(clSilver),
      FColorDayIdFg(clBlack),
      FColorSelBg(0xD0A040),
      FColorSelFg(clWhite),
      FColorHdayBg(0x9BD8F1),
      FColorHdayFg(0x0000C0),
      FColorToday(clRed),
      FDayColors{0xF8F8F8, 0xF8F8F8, 0xF8F8F8, 0xF8F8F8, 0xF8F8F8, 0xBBDDEE, 0xCCEEFF} {
  resize(300, 180);
  FHolidays.LoadBuiltIn(FLanguage);
  FDate = QDateTimeToDateTime(QDateTime::currentDateTimeUtc());
  UpdateCalendar();
}

QDate TMiniCal::SelectedDate() const {
  return DateTimeToQDateTime(FDate).date();
}

void TMiniCal::Changed() {
  if (OnChange) OnChange(this);
}

void TMiniCal::SetDate(TDateTime Value) {
  FDate = Value;
  UpdateCalendar();
  Changed();
}

void TMiniCal::MoveTo(const QDate &Date) {
  // An invalid date is dropped without a call of OnChange.
  if (Date.isValid()) SetDate(ToDateTime(Date, FDate));
}

// A day that the month lacks leaves the date alone, yet OnChange is still called. SetMonth and
// SetYear work the same way: month 4 set on 31 March asks for 31 April, so the date stays.
void TMiniCal::SetDay(int Value) {
  const QDate d = SelectedDate();
  const QDate n(d.year(), d.month(), Value);
  if (n.isValid()) FDate = ToDateTime(n, FDate);
  UpdateCalendar();
  Changed();
}

void TMiniCal::SetMonth(int Value) {
  const QDate d = SelectedDate();
  const QDate n(d.year(), Value, d.day());
  if (n.isValid()) FDate = ToDateTime(n, FDate);
  UpdateCalendar();
  Changed();
}

void TMiniCal::SetYear(int Value) {
  const QDate d = SelectedDate();
  const QDate n(Value, d.month(), d.day());
  // QDate accepts negative years, so the lower bound is tested apart from isValid.
  if (Value >= 1 && n.isValid()) FDate = ToDateTime(n, FDate);
  UpdateCalendar();
  Changed();
}

// 29 February is first moved to the 28th, since SetYear would refuse it in a common year: 29
// February 2024 plus 1 ends at 28 February 2025. That path calls OnChange twice.
void TMiniCal::StepYear(int Delta) {
  const QDate d = SelectedDate();
  if (d.month() == 2 && d.day() == 29) SetDay(28);
  SetYear(Year() + Delta);
}

void TMiniCal::SetFirstDayOfWeek(TDayOfWeek Value) {
  if (Value == F1stDayWeek) return;
  F1stDayWeek = Value;
  UpdateCalendar();
  Changed();
}

void TMiniCal::SetLanguage(TLanguage Value) {
  FLanguage = Value;
  FHolidays.LoadBuiltIn(Value);
  UpdateCalendar();
}

void TMiniCal::SetIndicateHolidays(bool Value) {
  FIndicateHolid = Value;
  UpdateCalendar();
}

void TMiniCal::SetShowMovableHolidays(bool Value) {
  FShowMovHdays = Value;
  UpdateCalendar();
}

void TMiniCal::SetShowHolidayHint(bool Value) {
  FShowHDayHint = Value;
  // UpdateCalendar touches the tool tip only while hints are on, so switching them off has to
  // clear the last text here.
  setToolTip({});
  UpdateCalendar();
}

// Colours belong to weekdays, not columns, so they move along when the first day of the week
// changes.
void TMiniCal::SetDayColors(TDayOfWeek Day, TColor Color) {
  FDayColors[Day] = Color;
  UpdateCalendar();
  Changed();
}

void TMiniCal::ClearHolidayList() {
  FHolidays.Clear();
  UpdateCalendar();
}

void TMiniCal::AddHoliday(int day, int mon, int year, const QString &Caption) {
  FHolidays.Add(day, mon, year, Caption);
  UpdateCalendar();
}

void TMiniCal::AddRepeatHoliday(int day, int mon, const QString &Caption) {
  AddHoliday(day, mon, EveryYear, Caption);
}

// On failure the output arguments keep their former values.
bool TMiniCal::RetrieveHoliday(int HDIndex, int &Day, int &Month, int &Year, bool &IsRepeatHDay,
                               QString &Description) const {
  THoliday h;
  if (!FHolidays.Retrieve(HDIndex, h)) return false;
  Day = h.Day;
  Month = h.Month;
  Year = h.Year;
  IsRepeatHDay = h.Year == EveryYear;
  Description = h.Caption;
  return true;
}

void TMiniCal::UpdateCalendar() {
  const QDate d = SelectedDate();
  FMonOfs = MonthGridOffset(d.year(), d.month(), F1stDayWeek);
  if (FShowHDayHint) {
    QString caption;
    const bool holiday = FIndicateHolid && CheckHoliday(d.year(), d.month(), d.day(), caption);
    setToolTip(holiday ? caption : QString());
  }
  update();
}

// The first column and row take up what the division leaves over. Width 300 gives colW 36 and col0
// 36, width 302 gives 36 and 38; the grid ends 5 pixels before the right edge both times.
int TMiniCal::GridLayout(int &col0, int &colW, int &row0, int &rowH) const {
  colW = (width() - 7 * LineWidth) / 8;
  rowH = (height() - 7 * LineWidth) / 8;
  row0 = height() - 7 * (rowH + LineWidth + 1) + Ctl3DExtra;
  col0 = width() - 7 * (colW + LineWidth + 1) + Ctl3DExtra;
  return LineWidth;
}

// The lw gaps between cells show the grey base of RenderImage and so form the grid lines.
QRect TMiniCal::CellRect(int Col, int Row) const {
  int col0, colW, row0, rowH;
  const int lw = GridLayout(col0, colW, row0, rowH);
  const int x = Col == 0 ? 0 : col0 + lw + (Col - 1) * (colW + lw);
  const int y = Row == 0 ? 0 : row0 + lw + (Row - 1) * (rowH + lw);
  return QRect(x, y, Col == 0 ? col0 : colW, Row == 0 ? row0 : rowH);
}

QPoint TMiniCal::CellAt(QPoint pos) const {
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c)
      if (CellRect(c, r).contains(pos)) return {c, r};
  // Reached for points outside the grid and for those on a grid line.
  return {-1, -1};
}

QString TMiniCal::CellText(int Col, int Row) const {
  const QDate sel = SelectedDate();
  if (Row == 0) {
    static const char *nav[] = {"", "<<", "<", "", "", "", ">", ">>"};
    if (Col != 5) return QString::fromLatin1(nav[Col]);
    const QString name =
        (CalMonthName(FLanguage, sel.month(), FMonthShort) + ' ').left(FMonthShort ? 5 : 11);
    return name + QString::number(sel.year());
  }
  if (Row == 1)
    return Col == 0 ? CalTodayWord(FLanguage)
                    : CalDayName(FLanguage, (int(F1stDayWeek) + Col - 1) % 7);
  if (Col == 0) return QString::number(GridWeekNumber(sel.year(), sel.month(), Row));
  // Numbers below 1 belong to the previous month and those above len to the next: 0 after a month
  // of 31 days shows 31, and 32 in a month of 31 shows 1.
  const int d = GridDayNumber(FMonOfs, Col, Row), len = sel.daysInMonth();
  if (d < 1) return QString::number(d + sel.addMonths(-1).daysInMonth());
  return QString::number(d > len ? d - len : d);
}

void TMiniCal::PaintCell(QPainter &p, int Col, int Row) const {
  QRect r = CellRect(Col, Row);
  // The title stretches left over columns 3 to 5 and the today button up over row 0; the cells
  // they swallow are skipped below.
  if (Row == 0 && Col == 5) r.setLeft(CellRect(3, 0).left());
  if (Row == 1 && Col == 0) r.setTop(0);
  if ((Row == 0 && (Col == 3 || Col == 4)) || (Row == 0 && Col == 0)) return;
  QColor bg, fg = Qt::black;
  const bool raised = Row == 0 || (Row == 1 && Col == 0);
  const QDate sel = SelectedDate();
  if (raised) {
    bg = ToQColor(clBtnFace);
  } else if (Row == 1) {
    bg = ToQColor(FColorDayIdBg);
    fg = ToQColor(FColorDayIdFg);
  } else if (Col == 0) {
    bg = ToQColor(FColorWknBg);
    fg = ToQColor(FColorWknFg);
  } else {
    bg = ToQColor(FDayColors[(int(F1stDayWeek) + Col - 1) % 7]);
    const int d = GridDayNumber(FMonOfs, Col, Row);
    fg = ToQColor(FColorInactMon);
    if (d >= 1 && d <= sel.daysInMonth()) {
      fg = ToQColor(FColorActMon);
      QString caption;
      const bool holiday = FIndicateHolid && CheckHoliday(sel.year(), sel.month(), d, caption);
      if (holiday) {
        bg = ToQColor(FColorHdayBg);
        fg = ToQColor(FColorHdayFg);
      }
      if (d == sel.day()) {
        // A selected holiday mixes both colours so that it stays recognisable.
        bg = ToQColor(holiday ? MeanColor(FColorSelBg, FColorHdayBg) : FColorSelBg);
        fg = ToQColor(FColorSelFg);
      }
      if (FMarkToday && QDate(sel.year(), sel.month(), d) == QDate::currentDate()) {
        // The background has to go in before the ring, and bg is then made invalid so that the
        // fill further down does not wipe the ring out.
        p.fillRect(r, bg);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(ToQColor(FColorToday));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(r).adjusted(2.5, 2.5, -2.5, -2.5));
        p.setRenderHint(QPainter::Antialiasing, false);
        bg = QColor();
      }
    }
  }
  if (bg.isValid()) p.fillRect(r, bg);
  if (raised) RaisedBorder(p, r);
  p.setPen(fg);
  p.drawText(r, Qt::AlignCenter, CellText(Col, Row));
}

QImage TMiniCal::RenderImage(qreal dpr) const {
  QImage image = NewPicture(size(), dpr, ToQColor(clGray));
  QPainter p(&image);
  p.setFont(font());
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) PaintCell(p, c, r);
  return image;
}

void TMiniCal::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.drawImage(0, 0, RenderImage(devicePixelRatioF()));
}

void TMiniCal::mousePressEvent(QMouseEvent *event) {
  QWidget::mousePressEvent(event);
  const QPoint cell = CellAt(event->position().toPoint());
  if (event->button() != Qt::LeftButton || cell.x() < 0) return;
  FGridCell = cell;
  const int col = cell.x(), row = cell.y();
  if (col >= 1 && row >= 2) {
    // FMonOfs still belongs to the month on display here; MoveTo may change it. An invalid result
    // leaves the date as it is.
    const QDate d = ClickedDate(Year(), Month(), GridDayNumber(FMonOfs, col, row), FAutoSwitch);
    if (d.isValid()) MoveTo(d);
    UpdateCalendar();
  } else if (row == 0 || (row == 1 && col == 0)) {
    switch (col) {
      // Column 0 stands for both rows of the today button.
      case 0:
        SetDate(QDateTimeToDateTime(QDateTime::currentDateTimeUtc()));
        break;
      case 1:
        PrevYear();
        break;
      case 2:
        PrevMonth();
        break;
      case 6:
        NextMonth();
        break;
      case 7:
        NextYear();
        break;
      default:
        break;
    }
  }
}

void TMiniCal::mouseDoubleClickEvent(QMouseEvent *event) {
  // The base class passes a double click on to mousePressEvent, so the second click also acts as a
  // press, and a left click on a cell updates FGridCell before it is tested.
  QWidget::mouseDoubleClickEvent(event);
  if (FGridCell.x() >= 1 && FGridCell.y() >= 2 && OnDblClick) OnDblClick(this);
}
