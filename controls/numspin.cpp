// The spin fields: typing, taking and the double click.
#include "controls/numspin.h"

#include "controls/numcommit.h"
#include "controls/numiotext.h"
#include "controls/numrange.h"

#include <QEvent>
#include <QLineEdit>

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

int Mode(const QAbstractSpinBox &Box) {
  return Box.locale().decimalPoint() == QStringLiteral(",") ? 2 : 1;
}

QValidator::State State(const QAbstractSpinBox &Box, const QString &Number, TInFormat Format,
                        double Low, double High) {
  if (!NumTypingText(Number, Format, Mode(Box))) return QValidator::Invalid;
  const TNumTaken taken = TakeNumber(Number, Format, Mode(Box), Low, High);
  return taken.IsNumber && !taken.Clamped ? QValidator::Acceptable : QValidator::Intermediate;
}

// A number outside the range becomes the text of its limit, with the note; a text that is no
// number stays, and the box returns to its value before.
void Fixup(const QAbstractSpinBox &Box, QString &Input, const QString &Number, TInFormat Format,
           double Low, double High, const std::function<QString(double)> &Write) {
  const TNumTaken taken = TakeNumber(Number, Format, Mode(Box), Low, High);
  if (taken.IsNumber) Input = Write(taken.Value);
  int decimals = 0;
  if (auto *real = qobject_cast<const QDoubleSpinBox *>(&Box)) decimals = real->decimals();
  TellNumberRange(const_cast<QAbstractSpinBox *>(&Box), Low, High, decimals);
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
}

template <class Box>
QValidator::State TNumberSpin<Box>::validate(QString &Input, int &) const {
  return State(*this, NumberPart(Input, this->prefix(), this->suffix()), FormatOf<Box>,
               this->minimum(), this->maximum());
}

template <class Box>
void TNumberSpin<Box>::fixup(QString &Input) const {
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
