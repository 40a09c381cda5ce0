// The spin fields of the windows: a QSpinBox and a QDoubleSpinBox that type as every number field
// of the program types. A double click selects the whole number; a typed number is held, of any
// length and outside the range too, until Enter or leaving the field takes it (a key no number
// can follow is refused); the value taken is limited to the range, with a note naming the range,
// and a text that is no number gives way to the value before. The window hears of the value only
// when it is taken; the arrow keys and the buttons step.
#pragma once

#include <QDoubleSpinBox>
#include <QSpinBox>

#include <utility>

template <class Box>
class TNumberSpin : public Box {
 public:
  explicit TNumberSpin(QWidget *Parent = nullptr);

 protected:
  QValidator::State validate(QString &Input, int &Pos) const override;
  void fixup(QString &Input) const override;
  // Read with the program's scanner, so any number of decimals is taken (and then rounded).
  decltype(std::declval<Box>().value()) valueFromText(const QString &Text) const override;
};

using TSpinField = TNumberSpin<QSpinBox>;
using TRealSpinField = TNumberSpin<QDoubleSpinBox>;
