// TNumIO: change checking of the numeric edit field.
#include "controls/numio.h"

#include "foundation/formatting.h"

#include <QApplication>
#include <QMouseEvent>

#include <cmath>

TNumIO::TNumIO(QWidget *owner) : QLineEdit(owner) {
  connect(this, &QLineEdit::textChanged, this, [this] { TextChanged(true); });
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

std::optional<double> TNumIO::Number() const {
  QString s = text();
  if (s.trimmed().isEmpty()) return std::nullopt;
  if (const qsizetype comma = s.indexOf(u','); comma >= 0) s[comma] = u'.';
  if (s.endsWith(u'.')) s += u'0';
  double number = 0;
  if (!NumIOTextCheck(s, FInFormat, SeparatorMode(FDecPSep), number) || !std::isfinite(number))
    return std::nullopt;
  return number;
}

void TNumIO::mouseDoubleClickEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton) return QLineEdit::mouseDoubleClickEvent(event);
  selectAll();
  event->accept();
}

// The written text also becomes the last accepted one, so a refused key returns to it.
void TNumIO::SetValue(double Value) {
  FOldText = NumIOValueText(Value, FInFormat, FFixPDecPl);
  AssignInternally(FOldText);
}

void TNumIO::Assign(const TNumIO &Source) {
  FInFormat = Source.FInFormat;
  FBeep = Source.FBeep;
  FMinimum = Source.FMinimum;
  FMaximum = Source.FMaximum;
  FDecPSep = Source.FDecPSep;
}

// A changed setting forgets the last accepted text and checks the current one at once.
void TNumIO::CheckAfresh() {
  FOldText.clear();
  TextChanged(false);
}

void TNumIO::AssignInternally(const QString &text) {
  if (text == this->text()) return;
  FInternalChg = true;
  setText(text);
}

void TNumIO::TextChanged(bool byUser) {
  if (FInternalChg) {
    FInternalChg = false;
    return;
  }
  const QString now = text();
  int selStart = cursorPosition();
  if (FInFormat == itFixPoint) {
    const int oldPoint = int(FOldText.indexOf(u'.')) + 1;
    const qsizetype point = now.indexOf(u'.');
    if (point < 0)
      selStart = oldPoint > 1 ? oldPoint - 1 : oldPoint;
    else if (now.indexOf(u'.', point + 1) > point)
      selStart = oldPoint;
  }
  double number = 0;
  bool accepted = NumIOTextCheck(now, FInFormat, SeparatorMode(FDecPSep), number);
  QString replacement = now;
  if (accepted) {
    if (FInFormat == itFixPoint) replacement = strff(number, 1, FFixPDecPl);
    accepted = (number >= FMinimum && number <= FMaximum) || number == 0;
  }
  if (accepted) {
    FOldText = replacement;
    if (byUser && OnChange) OnChange(this);
  } else {
    replacement = FOldText;
    selStart = std::max(selStart - 1, 0);
    if (FBeep) QApplication::beep();
  }
  if (replacement != now) {
    AssignInternally(replacement);
    setCursorPosition(selStart);
  }
}

TNumIO *NewNumField(QWidget *Parent, const char *Name, TInFormat Format, double Low, double High,
                    std::optional<double> Value, int Decimals, int MaxWidth) {
  auto *input = new TNumIO(Parent);
  input->setObjectName(QLatin1String(Name));
  input->SetInputFormat(Format);
  input->SetFixPointDecPlaces(Decimals);
  input->SetRangeLow(Low);
  input->SetRangeHigh(High);
  if (Value) input->SetValue(*Value);
  input->setMaximumWidth(MaxWidth);
  return input;
}
