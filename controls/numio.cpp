// TNumIO: change checking of the numeric edit field.
#include "controls/numio.h"

#include "controls/numcommit.h"
#include "controls/numrange.h"
#include "foundation/formatting.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <cmath>

TNumIO::TNumIO(QWidget *owner) : QLineEdit(owner) {
  connect(this, &QLineEdit::textChanged, this, [this] { TextChanged(); });
  connect(this, &QLineEdit::editingFinished, this, [this] { Commit(); });
  CommitNumberFieldsOnPresses();
}

void TNumIO::SetInputFormat(TInFormat Value) {
  if (Value == FInFormat) return;
  FInFormat = Value;
  CheckAfresh();
}

void TNumIO::SetRangeLow(double Value) {
  if (Value < FMaximum) {
    FMinimum = Value;
  } else {
    FMinimum = FMaximum;
    FMaximum = Value;
  }
  CheckAfresh();
}

void TNumIO::SetRangeHigh(double Value) {
  if (Value > FMinimum) {
    FMaximum = Value;
  } else {
    FMaximum = FMinimum;
    FMinimum = Value;
  }
  CheckAfresh();
}

void TNumIO::SetDecPlaceSep(TDecPSep Value) {
  if (Value == FDecPSep) return;
  FDecPSep = Value;
  CheckAfresh();
}

namespace {

// The first comma read as a point, a closing point as ".0".
QString NumberText(QString s) {
  if (const qsizetype comma = s.indexOf(u','); comma >= 0) s[comma] = u'.';
  if (s.endsWith(u'.')) s += u'0';
  return s;
}

}  // namespace

std::optional<double> TNumIO::Number() const {
  const TNumTaken taken =
      TakeNumber(NumberText(text()), FInFormat, SeparatorMode(FDecPSep), -HUGE_VAL, HUGE_VAL);
  if (!taken.IsNumber) return std::nullopt;
  return taken.Value;
}

void TNumIO::Commit() {
  if (Refusing()) {
    if (FBeep) QApplication::beep();
    Restore();
    return TellNumberRange(this, FMinimum, FMaximum, RangeDecimals());
  }
  const QString now = text();
  if (now == FOldText) return;
  const TNumTaken taken = TakeNumber(NumberText(now), FInFormat, SeparatorMode(FDecPSep), FMinimum,
                                     FMaximum, WrittenDecimals());
  QString shown = taken.IsNumber ? now : FOldText;
  if (taken.Clamped || (taken.IsNumber && FInFormat == itFixPoint))
    shown = NumIOValueText(taken.Value, FInFormat, FFixPDecPl).trimmed();
  if (taken.Clamped || !taken.IsNumber) {
    if (FBeep) QApplication::beep();
    TellNumberRange(this, FMinimum, FMaximum, RangeDecimals());
  }
  const bool changed = shown != FOldText;
  FOldText = FTyped = shown;
  AssignInternally(shown);
  if (changed && OnChange) OnChange(this);
}

int TNumIO::WrittenDecimals() const {
  return FInFormat == itFixPoint ? FFixPDecPl : FInFormat == itFloat ? 8 : -1;
}

int TNumIO::RangeDecimals() const {
  return FInFormat == itInt ? 0 : FInFormat == itFixPoint ? FFixPDecPl : -1;
}

// The text taken before, the caret behind it.
void TNumIO::Restore() {
  FRefused.clear();
  FTyped = FOldText;
  AssignInternally(FOldText);
  selectAll();
}

void TNumIO::Refuse(const QString &Typed) {
  FRefused = Typed;
  if (FBeep) QApplication::beep();
  ShowWarning();
  TellRefusedKey(this, Typed, FMinimum, FMaximum, RangeDecimals());
}

void TNumIO::keyPressEvent(QKeyEvent *event) {
  const int key = event->key();
  // A note of a number taken before speaks of what is no longer being typed.
  HideNumberNote();
  // The first Escape gives back the text taken before; the next one is the window's.
  if (key == Qt::Key_Escape) {
    if (!Editing()) return event->ignore();
    return Restore();
  }
  const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
  const bool typing = !command && !event->text().isEmpty() && event->text()[0].isPrint();
  // Typing on after a refused key is refused as well; typing over a selection starts afresh.
  if (typing && Refusing() && !hasSelectedText()) return Refuse(FRefused);
  const bool modifierOnly = key == Qt::Key_Shift || key == Qt::Key_Control ||
                            key == Qt::Key_Alt || key == Qt::Key_Meta;
  if (!modifierOnly && key != Qt::Key_Return && key != Qt::Key_Enter && Refusing()) {
    FRefused.clear();
    ShowWarning();
  }
  QLineEdit::keyPressEvent(event);
}

bool TNumIO::event(QEvent *event) {
  if (event->type() == QEvent::ShortcutOverride &&
      static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && Editing()) {
    event->accept();
    return true;
  }
  if (event->type() == QEvent::ToolTip &&
      ShowRangeHint(this, *static_cast<QHelpEvent *>(event), FMinimum, FMaximum, RangeDecimals()))
    return true;
  return QLineEdit::event(event);
}

void TNumIO::mouseDoubleClickEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton) return QLineEdit::mouseDoubleClickEvent(event);
  selectAll();
  event->accept();
}

// The written text also becomes the taken one.
void TNumIO::SetValue(double Value) {
  FRefused.clear();
  FOldText = FTyped = NumIOValueText(Value, FInFormat, FFixPDecPl);
  AssignInternally(FOldText);
}

void TNumIO::Assign(const TNumIO &Source) {
  FInFormat = Source.FInFormat;
  FBeep = Source.FBeep;
  FMinimum = Source.FMinimum;
  FMaximum = Source.FMaximum;
  FDecPSep = Source.FDecPSep;
}

// A changed setting keeps the text when it can still grow into a number of the new setting,
// else empties it; the warning follows the new range.
void TNumIO::CheckAfresh() {
  FRefused.clear();
  if (!NumTypingText(text(), FInFormat, SeparatorMode(FDecPSep))) AssignInternally(QString());
  FOldText = FTyped = text();
  ShowWarning();
}

void TNumIO::AssignInternally(const QString &text) {
  if (text == this->text()) return ShowWarning();
  FInternalChg = true;
  setText(text);
}

// A key that no number can follow is undone; any other text is held as typed.
void TNumIO::TextChanged() {
  if (FInternalChg) {
    FInternalChg = false;
    return ShowWarning();
  }
  const QString now = text();
  if (NumTypingText(now, FInFormat, SeparatorMode(FDecPSep))) {
    FTyped = now;
    return ShowWarning();
  }
  // What the key or the paste put in: the text between the parts the two texts share.
  qsizetype head = 0, tail = 0;
  while (head < now.size() && head < FTyped.size() && now[head] == FTyped[head]) ++head;
  while (tail < now.size() - head && tail < FTyped.size() - head &&
         now[now.size() - 1 - tail] == FTyped[FTyped.size() - 1 - tail])
    ++tail;
  const QString typed = now.mid(head, now.size() - head - tail);
  const int caret = int(std::min(head, FTyped.size()));
  AssignInternally(FTyped);
  setCursorPosition(caret);
  if (!typed.isEmpty()) Refuse(typed);
}

// The warning colours while the text is no number or lies outside the range (an untouched
// empty field does not warn).
void TNumIO::ShowWarning() {
  const QString now = text();
  const TNumTaken taken =
      TakeNumber(NumberText(now), FInFormat, SeparatorMode(FDecPSep), FMinimum, FMaximum);
  const bool warn = Refusing() || taken.Clamped || (!taken.IsNumber && now != FOldText);
  FWarning = warn;
  setStyleSheet(warn ? QStringLiteral("QLineEdit { color: red; background: rgb(240, 255, 136); }")
                     : QString());
}

TNumIO *NewNumField(QWidget *Parent, const char *Name, TInFormat Format, double Low, double High,
                    std::optional<double> Value, int Decimals, int MaxWidth) {
  auto *input = new TNumIO(Parent);
  input->setObjectName(QLatin1String(Name));
  input->SetInputFormat(Format);
  input->SetFixPointDecPlaces(Decimals);
  // The low end once more: set first against the run-time range 0..0, it can have become 0.
  input->SetRangeLow(Low);
  input->SetRangeHigh(High);
  input->SetRangeLow(Low);
  if (Value) input->SetValue(*Value);
  input->setMaximumWidth(MaxWidth);
  return input;
}
