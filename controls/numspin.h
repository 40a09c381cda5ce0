// The spin fields of the windows: a QSpinBox and a QDoubleSpinBox that type as every number field
// of the program types. A double click selects the whole number; a typed number is held, of any
// length and outside the range too (in the warning colours), until Enter or leaving the field
// takes it; a key no number can follow is refused with a note, and so is typing on after it; the
// value taken is limited to the range, with a note naming the range, and a text that is no
// number, or one typed after a refused key, gives way to the value before. Escape while typing
// gives the value before back. The window hears of the value only when it is taken; the arrow
// keys and the buttons step.
#pragma once

#include <QDoubleSpinBox>
#include <QSpinBox>

#include <utility>

template <class Box>
class TNumberSpin : public Box {
 public:
  explicit TNumberSpin(QWidget *Parent = nullptr);

  // Typed and not yet taken, or refusing.
  bool Editing() const;
  // The warning colours are shown.
  bool Warning() const { return FWarning; }

 protected:
  void keyPressEvent(QKeyEvent *Event) override;
  void focusOutEvent(QFocusEvent *Event) override;
  bool event(QEvent *Event) override;
  QValidator::State validate(QString &Input, int &Pos) const override;
  void fixup(QString &Input) const override;
  // Read with the program's scanner, so any number of decimals is taken (and then rounded).
  decltype(std::declval<Box>().value()) valueFromText(const QString &Text) const override;

 private:
  QString NumberText() const;
  QString ValueText() const;
  void Restore();
  void Refuse(const QString &Typed);
  void ShowWarning();
  // What the refused key would have typed, while refusing; taking the text clears it.
  mutable QString FRefused;
  bool FWarning = false;
};

using TSpinField = TNumberSpin<QSpinBox>;
using TRealSpinField = TNumberSpin<QDoubleSpinBox>;
