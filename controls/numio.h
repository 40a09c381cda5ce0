// TNumIO, the simple numeric edit field: a line edit that checks every change of its text
// against an input format and a range and puts the last accepted text back when one fails.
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

  // Fires for accepted changes made by the user.
  TNotifyEvent OnChange;

 protected:
  // Selects the whole text rather than a word, so a typed number replaces the old one.
  void mouseDoubleClickEvent(QMouseEvent *event) override;

 private:
  // byUser: a change of the text rather than of a setting; only those are announced.
  void TextChanged(bool byUser);
  void CheckAfresh();
  void AssignInternally(const QString &text);

  TInFormat FInFormat = itDynamic;
  int FFixPDecPl = 2;
  QString FOldText;
  bool FInternalChg = false;
  bool FBeep = false;
  double FMinimum = 0.0;
  double FMaximum = 0.0;
  TDecPSep FDecPSep = dsSystem;
};

// A number field of a window's parameter strip: its name, input format, range, the value it
// starts with (none: the caller sets it), fixed-point decimals and the widest it grows.
TNumIO *NewNumField(QWidget *Parent, const char *Name, TInFormat Format, double Low, double High,
                    std::optional<double> Value = {}, int Decimals = 2, int MaxWidth = 70);
