// The range notes of the number fields.
#include "controls/numrange.h"

#include "controls/numiotext.h"
#include "controls/translator.h"
#include "foundation/formatting.h"

#include <QHelpEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

#include <cmath>

namespace {

// Fixed decimals for moderate limits; four significant digits with an exponent for huge ones
// (the open ranges of 1e300) and for fields of no fixed decimals, trailing zeros dropped.
QString LimitText(double Value, int Decimals) {
  if (Decimals >= 0 && std::abs(Value) < 1e9) return strff(Value, 1, Decimals);
  if (std::abs(Value) >= 1e9) return FormatFloatFitWhole(Value, 10, 4).trimmed();
  QString s = strff(Value, 1, 6);
  while (s.endsWith(u'0')) s.chop(1);
  if (s.endsWith(u'.')) s.chop(1);
  return s;
}

constexpr int NoteMilliseconds = 6000;

// The note: a window of its own above the field's window, which takes neither focus nor clicks.
class TNumberNote : public QLabel {
 public:
  explicit TNumberNote(QWidget *Window)
      : QLabel(Window, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                           Qt::WindowDoesNotAcceptFocus) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setTextFormat(Qt::PlainText);
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
    setAutoFillBackground(true);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setMargin(3);
    FTimer.setSingleShot(true);
    FTimer.setInterval(NoteMilliseconds);
    connect(&FTimer, &QTimer::timeout, this, &QWidget::hide);
  }
  QPointer<QWidget> Field;
  QTimer FTimer;
};

QPointer<TNumberNote> &CurrentNote() {
  static QPointer<TNumberNote> note;
  return note;
}

// The frame the field's window shows on the screen (a sub-window of the main window, or the
// window itself).
QWidget *FrameOf(QWidget *Field) {
  for (QWidget *w = Field->parentWidget(); w; w = w->parentWidget())
    if (qobject_cast<QMdiSubWindow *>(w)) return w;
  return Field->window();
}

QRect GlobalRect(const QWidget *W) {
  return W->visibleRegion().boundingRect().translated(W->mapToGlobal(QPoint(0, 0)));
}

// The controls a note must leave uncovered: every shown widget of the field's window but the field,
// what holds it and the bare panels, whose controls count one by one.
bool BarePanel(const QWidget *W) {
  const QMetaObject *kind = W->metaObject();
  return kind == &QWidget::staticMetaObject || kind == &QFrame::staticMetaObject ||
         kind == &QStackedWidget::staticMetaObject || kind == &QScrollArea::staticMetaObject;
}

QList<QRect> OtherControls(QWidget *Field) {
  QList<QRect> rects;
  for (QWidget *w : Field->window()->findChildren<QWidget *>()) {
    if (!w->isVisible() || w->isWindow() || w == Field || Field->isAncestorOf(w) ||
        w->isAncestorOf(Field) || BarePanel(w))
      continue;
    if (const QRect r = GlobalRect(w); !r.isEmpty()) rects.append(r);
  }
  return rects;
}

qint64 CoveredArea(const QRect &Note, const QList<QRect> &Controls) {
  qint64 area = 0;
  for (const QRect &r : Controls) {
    const QRect common = Note.intersected(r);
    if (!common.isEmpty()) area += qint64(common.width()) * common.height();
  }
  return area;
}

// Below the field, beside it, above it, then outside the frame of its window (below, right, above,
// left): the first place that covers no control, else the one that covers least.
QPoint NotePlace(QWidget *Field, QSize Size) {
  const QRect f(Field->mapToGlobal(QPoint(0, 0)), Field->size());
  const QRect frame = FrameOf(Field)->frameGeometry().translated(
      FrameOf(Field)->isWindow() ? QPoint()
                                 : FrameOf(Field)->parentWidget()->mapToGlobal(QPoint(0, 0)));
  const int midY = f.top() + (f.height() - Size.height()) / 2;
  const QPoint places[] = {{f.left(), f.bottom() + 3},
                           {f.right() + 5, midY},
                           {f.left(), f.top() - Size.height() - 3},
                           {f.left() - Size.width() - 5, midY},
                           {f.left(), frame.bottom() + 3},
                           {frame.right() + 5, midY},
                           {f.left(), frame.top() - Size.height() - 3},
                           {frame.left() - Size.width() - 5, midY}};
  const QList<QRect> controls = OtherControls(Field);
  QPoint best = places[0];
  qint64 least = -1;
  for (const QPoint &p : places) {
    const qint64 covered = CoveredArea(QRect(p, Size), controls);
    if (covered == 0) return p;
    if (least < 0 || covered < least) {
      least = covered;
      best = p;
    }
  }
  return best;
}

void ShowNote(QWidget *Field, const QString &Text) {
  QPointer<TNumberNote> &note = CurrentNote();
  if (note && note->parentWidget() != Field->window()) delete note;
  if (!note) note = new TNumberNote(Field->window());
  note->Field = Field;
  note->setText(Text);
  note->adjustSize();
  note->move(NotePlace(Field, note->size()));
  note->show();
  note->raise();
  note->FTimer.start();
  QObject::connect(Field, &QObject::destroyed, note, &QWidget::hide, Qt::UniqueConnection);
}

}  // namespace

QString NumberRangeText(double Low, double High, int Decimals) {
  return Translator->Translate(
      QLatin1String(Decimals == 0 ? "MSG_NUMBER_FIELD_WHOLE" : "MSG_NUMBER_FIELD_RANGE"),
      {LimitText(InsideWhenWritten(Low, Low, High, Decimals), Decimals),
       LimitText(InsideWhenWritten(High, Low, High, Decimals), Decimals)});
}

void TellNumberRange(QWidget *Field, double Low, double High, int Decimals) {
  ShowNote(Field, NumberRangeText(Low, High, Decimals));
}

QString RefusedKeyText(const QString &Typed, double Low, double High, int Decimals) {
  return Translator->Translate(QStringLiteral("MSG_NUMBER_FIELD_REFUSED"),
                               {Typed, NumberRangeText(Low, High, Decimals)});
}

void TellRefusedKey(QWidget *Field, const QString &Typed, double Low, double High, int Decimals) {
  ShowNote(Field, RefusedKeyText(Typed, Low, High, Decimals));
}

void TellFieldNote(QWidget *Field, const QString &Text) {
  ShowNote(Field, Text);
}

const QLabel *NumberNote() {
  const QPointer<TNumberNote> &note = CurrentNote();
  return note && note->isVisible() ? note.data() : nullptr;
}

const QWidget *NumberNoteField() {
  const QPointer<TNumberNote> &note = CurrentNote();
  return note && note->isVisible() ? note->Field.data() : nullptr;
}

void HideNumberNote() {
  if (QPointer<TNumberNote> &note = CurrentNote()) note->hide();
}

bool ShowRangeHint(QWidget *Field, const QHelpEvent &Event, double Low, double High, int Decimals) {
  if (!Field->toolTip().isEmpty()) return false;
  QToolTip::showText(Event.globalPos(), NumberRangeText(Low, High, Decimals), Field);
  return true;
}
