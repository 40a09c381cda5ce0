// The spin fields: typing, taking and the double click.
#include "controls/numspin.h"

#include "controls/numcommit.h"
#include "controls/numiotext.h"
#include "controls/numrange.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <cmath>
#include <functional>
#include <type_traits>

namespace {

// The number between the box's prefix and suffix.
QString NumberPart(const QString &Input, const QString &Prefix, const QString &Suffix) {
  QString s = Input;
  if (!Prefix.isEmpty() && s.startsWith(Prefix)) s.remove(0, Prefix.size());
  if (!Suffix.isEmpty() && s.endsWith(Suffix)) s.chop(Suffix.size());
  return s.trimmed();
}

// A point or a comma, as in every number field.
int Mode(const QAbstractSpinBox &) {
  return SeparatorMode(dsBoth);
}

QValidator::State State(const QAbstractSpinBox &Box, const QString &Number, TInFormat Format,
                        double Low, double High) {
  if (!NumTypingText(Number, Format, Mode(Box))) return QValidator::Invalid;
  const TNumTaken taken = TakeNumber(Number, Format, Mode(Box), Low, High);
  return taken.IsNumber && !taken.Clamped ? QValidator::Acceptable : QValidator::Intermediate;
}

int Decimals(const QAbstractSpinBox &Box) {
  auto *real = qobject_cast<const QDoubleSpinBox *>(&Box);
  return real ? real->decimals() : 0;
}

// A number outside the range becomes the text of its limit, with the note; a text that is no
// number stays, and the box returns to its value before.
void Fixup(const QAbstractSpinBox &Box, QString &Input, const QString &Number, TInFormat Format,
           double Low, double High, const std::function<QString(double)> &Write) {
  const TNumTaken taken = TakeNumber(Number, Format, Mode(Box), Low, High);
  if (taken.IsNumber) Input = Write(taken.Value);
  TellNumberRange(const_cast<QAbstractSpinBox *>(&Box), Low, High, Decimals(Box));
}

// Selects the whole number of a box's line edit on a double click.
class TSelectOnDoubleClick : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject *Watched, QEvent *Event) override {
    if (Event->type() != QEvent::MouseButtonDblClick) return false;
    static_cast<QLineEdit *>(Watched)->selectAll();
    return true;
  }
};

void Prepare(QAbstractSpinBox *Box) {
  Box->setKeyboardTracking(false);
  Box->setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
  CommitNumberFieldsOnPresses();
  if (QLineEdit *edit = Box->findChild<QLineEdit *>())
    edit->installEventFilter(new TSelectOnDoubleClick(Box));
}

template <class Box>
constexpr TInFormat FormatOf = std::is_same_v<Box, QSpinBox> ? itInt : itFloat;

}  // namespace

template <class Box>
TNumberSpin<Box>::TNumberSpin(QWidget *Parent) : Box(Parent) {
  Prepare(this);
  QObject::connect(this->lineEdit(), &QLineEdit::textChanged, this, [this] { ShowWarning(); });
}

template <class Box>
QString TNumberSpin<Box>::NumberText() const {
  return NumberPart(this->lineEdit()->text(), this->prefix(), this->suffix());
}

template <class Box>
QString TNumberSpin<Box>::ValueText() const {
  return this->textFromValue(this->value());
}

template <class Box>
bool TNumberSpin<Box>::Editing() const {
  return !FRefused.isEmpty() || NumberText() != ValueText();
}

template <class Box>
void TNumberSpin<Box>::Restore() {
  FRefused.clear();
  this->setValue(this->value());
  this->selectAll();
  ShowWarning();
}

template <class Box>
void TNumberSpin<Box>::ShowWarning() {
  QString text = this->lineEdit()->text();
  int pos = 0;
  const bool warn = !FRefused.isEmpty() || validate(text, pos) != QValidator::Acceptable;
  if (warn == FWarning) return;
  FWarning = warn;
  this->setStyleSheet(
      warn ? QStringLiteral("QAbstractSpinBox { color: red; background: rgb(240, 255, 136); }")
           : QString());
}

template <class Box>
void TNumberSpin<Box>::keyPressEvent(QKeyEvent *Event) {
  const int key = Event->key();
  // A note of a number taken before speaks of what is no longer being typed.
  HideNumberNote();
  // The first Escape gives back the value taken before; the next one is the window's.
  if (key == Qt::Key_Escape) {
    if (!Editing()) return Event->ignore();
    return Restore();
  }
  const QString typed = Event->text();
  const bool command = Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
  QLineEdit *edit = this->lineEdit();
  if (!command && !typed.isEmpty() && typed[0].isPrint()) {
    // Typing on after a refused key is refused as well; typing over a selection starts afresh.
    const bool over = edit->hasSelectedText();
    if (!FRefused.isEmpty() && !over) return Refuse(FRefused);
    QString next = edit->text();
    const int at = over ? edit->selectionStart() : edit->cursorPosition();
    if (over) next.remove(at, edit->selectedText().size());
    next.insert(at, typed);
    FRefused.clear();
    if (!NumTypingText(NumberPart(next, this->prefix(), this->suffix()), FormatOf<Box>,
                       Mode(*this)))
      return Refuse(typed);
  } else if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Shift &&
             key != Qt::Key_Control && key != Qt::Key_Alt && key != Qt::Key_Meta) {
    FRefused.clear();
  }
  Box::keyPressEvent(Event);
  ShowWarning();
}

template <class Box>
void TNumberSpin<Box>::focusOutEvent(QFocusEvent *Event) {
  Box::focusOutEvent(Event);
  ShowWarning();
}

template <class Box>
void TNumberSpin<Box>::Refuse(const QString &Typed) {
  FRefused = Typed;
  ShowWarning();
  TellRefusedKey(this, Typed, this->minimum(), this->maximum(), Decimals(*this));
}

template <class Box>
bool TNumberSpin<Box>::event(QEvent *Event) {
  if (Event->type() == QEvent::ShortcutOverride &&
      static_cast<QKeyEvent *>(Event)->key() == Qt::Key_Escape && Editing()) {
    Event->accept();
    return true;
  }
  return Box::event(Event);
}

template <class Box>
QValidator::State TNumberSpin<Box>::validate(QString &Input, int &) const {
  if (!FRefused.isEmpty()) return QValidator::Intermediate;
  return State(*this, NumberPart(Input, this->prefix(), this->suffix()), FormatOf<Box>,
               this->minimum(), this->maximum());
}

template <class Box>
void TNumberSpin<Box>::fixup(QString &Input) const {
  // The box writes the text taken without a signal: the colours follow it then.
  auto *self = const_cast<TNumberSpin *>(this);
  QTimer::singleShot(0, self, [self] { self->ShowWarning(); });
  // Typed after a refused key: the value before comes back, with the note.
  if (!FRefused.isEmpty()) {
    FRefused.clear();
    Input = this->prefix() + ValueText() + this->suffix();
    return TellNumberRange(self, this->minimum(), this->maximum(), Decimals(*this));
  }
  Fixup(*this, Input, NumberPart(Input, this->prefix(), this->suffix()), FormatOf<Box>,
        this->minimum(), this->maximum(), [this](double v) {
          using TValue = decltype(this->value());
          return this->prefix() + this->textFromValue(TValue(v)) + this->suffix();
        });
}

template <class Box>
decltype(std::declval<Box>().value()) TNumberSpin<Box>::valueFromText(const QString &Text) const {
  using TValue = decltype(this->value());
  int decimals = 0;
  if constexpr (std::is_same_v<Box, QDoubleSpinBox>) decimals = this->decimals();
  const TNumTaken taken =
      TakeNumber(NumberPart(Text, this->prefix(), this->suffix()), FormatOf<Box>, Mode(*this),
                 this->minimum(), this->maximum(), decimals);
  if (!taken.IsNumber) return this->value();
  const double unit = std::pow(10.0, decimals);
  return TValue(std::nearbyint(taken.Value * unit) / unit);
}

template class TNumberSpin<QSpinBox>;
template class TNumberSpin<QDoubleSpinBox>;
