// TNumIO, the simple numeric edit field: a line edit that holds a number as it is typed (a key
// that no number can follow is undone), warns while the text is no number or lies outside the
// range, and takes it at Enter or when the focus leaves.
#pragma once

#include "controls/numiotext.h"

#include <QLineEdit>

#include <optional>

class TNumIO : public QLineEdit {
  Q_OBJECT

 public:
  // Made at run time the range is 0..0: only 0 passes until the window sets a range.
  explicit TNumIO(QWidget *owner = nullptr);

  TInFormat InputFormat() const { return FInFormat; }
  void SetInputFormat(TInFormat Value);
  // A new value below RangeHigh becomes RangeLow; otherwise the two ends are swapped into order.
  double RangeLow() const { return FMinimum; }
  void SetRangeLow(double Value);
  double RangeHigh() const { return FMaximum; }
  void SetRangeHigh(double Value);
  TDecPSep DecPlaceSep() const { return FDecPSep; }
  void SetDecPlaceSep(TDecPSep Value);
  // 1..8.
  int FixPointDecPlaces() const { return FFixPDecPl; }
  void SetFixPointDecPlaces(int Value) { FFixPDecPl = std::clamp(Value, 1, 8); }
  bool Beep() const { return FBeep; }
  void SetBeep(bool Value) { FBeep = Value; }

  // The text's number (a comma taken as a point); 0 when the text is no number.
  double Value() const { return Number().value_or(0.0); }
  // The same number, or none when the text is blank or no number, for callers that must refuse
  // such a text rather than compute with 0.
  std::optional<double> Number() const;
  // Shows the number in the input format; the text is not checked and OnChange does not fire.
  void SetValue(double Value);

  // Copies format, Beep, range and separator mode of another TNumIO.
  void Assign(const TNumIO &Source);

  // Takes the typed text: a number limited to the range (the fixed-point format writes its
  // decimals), with a note naming the range when the limit changed it; a text that is no number,
  // or one typed after a refused key, gives way to the text taken before, with that note.
  // OnChange fires when the text taken changed.
  void Commit();
  // A key was refused: typing on is refused too until the person edits, moves or selects.
  bool Refusing() const { return !FRefused.isEmpty(); }
  // The warning colours are shown: a text that is no number, outside the range or refusing.
  bool Warning() const { return FWarning; }
  // Typed and not yet taken (or refusing); a text the window wrote is not being typed.
  bool Editing() const { return Refusing() || (isModified() && text() != FOldText); }

  // Fires when the user's text has been taken.
  TNotifyEvent OnChange;

 protected:
  // Selects the whole text rather than a word, so a typed number replaces the old one.
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  bool event(QEvent *event) override;

 private:
  void TextChanged();
  void CheckAfresh();
  void AssignInternally(const QString &text);
  void ShowWarning();
  void Refuse(const QString &Typed);
  void Restore();
  // The decimals of the text the field writes when it takes a number (-1: not fixed), and those
  // its range is told with.
  int WrittenDecimals() const;
  int RangeDecimals() const;

  TInFormat FInFormat = itDynamic;
  int FFixPDecPl = 2;
  QString FOldText;  // the text last taken
  QString FTyped;    // the text as typed, for undoing a key no number can follow
  QString FRefused;  // what the refused key would have typed, while refusing
  bool FWarning = false;
  bool FInternalChg = false;
  bool FBeep = false;
  double FMinimum = 0.0;
  double FMaximum = 0.0;
  TDecPSep FDecPSep = dsBoth;
};

// A number field of a window's parameter strip: its name, input format, range, the value it
// starts with (none: the caller sets it), fixed-point decimals and the widest it grows.
TNumIO *NewNumField(QWidget *Parent, const char *Name, TInFormat Format, double Low, double High,
                    std::optional<double> Value = {}, int Decimals = 2, int MaxWidth = 70);
