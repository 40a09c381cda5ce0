// The value model of the numeric input TNumIO2: the input buffer with caret and selection, the
// format settings, the range, and the editing steps of its keys, spin buttons and gauge.
// Pure logic; the widget draws it and feeds it keys and clicks.
#pragma once

#include "controls/numiotext.h"

#include <QString>

// What an editing key does to the buffer; ekChar and ekPaste take a text.
enum TNumEditKey { ekChar, ekBackspace, ekDelete, ekHome, ekEnd, ekLeft, ekRight, ekCut, ekPaste };

struct TNumEditOutcome {
  bool Changed = false;   // the buffer took the edit
  bool Rejected = false;  // the typing check put the buffer back
  QString Refused;        // what the key refused first would have put in, while refusing
};

// What committing the typed text did.
struct TNumCommitOutcome {
  bool Changed = false;  // the value taken differs from the one taken before: announce it
  bool Clamped = false;  // the number lay outside the range and was limited to it
  bool Refused = false;  // the text was no number: the value taken before is back
};

class TNumIO2Model {
 public:
  // Buffer as text and as number.
  const QString &Text() const { return FInBuffer; }
  // Taken when CheckValidity accepts it or it is empty; caret and selection go to 0.
  bool SetText(const QString &Value);
  double Value() const { return NumIO2TextValue(FInBuffer, FInputFormat); }
  // Formats into the buffer, which becomes the taken text; caret and selection stay as they were.
  void SetValue(double Value);
  bool CheckValidity(const QString &Instring) const;
  bool OutOfRange() const;
  // The buffer holds a whole number of the format (not "", "-" or "1.2.").
  bool HoldsNumber() const;
  // Not a number, outside the range, or after a refused key: the warning colours.
  bool Warning() const { return Refusing() || !HoldsNumber() || OutOfRange(); }
  // A key was refused: the keys typed after it are refused too, until the person edits, moves
  // the caret or selects, so that no number is made of what is left; committing then refuses.
  bool Refusing() const { return !FRefused.isEmpty(); }
  const QString &RefusedText() const { return FRefused; }
  // Typed and not yet taken (or refusing).
  bool Editing() const { return Refusing() || FInBuffer != FTaken; }
  // Gives the buffer back the text taken before; false when nothing was being typed.
  bool Restore();
  // Takes the typed text: a number is limited to the range and written in the format; a text
  // that is no number, or one typed after a refused key, gives way to the text taken before.
  // An untouched text stays.
  TNumCommitOutcome Commit();
  // False: the range only colours the text (a field whose range follows its value), and Commit
  // takes any number.
  bool LimitOnCommit() const { return FLimitOnCommit; }
  void SetLimitOnCommit(bool Value) { FLimitOnCommit = Value; }
  // The decimals the buffer is written with: those of the fixed formats, 0 for whole numbers,
  // -1 for the exponent form.
  int WrittenDecimals() const;

  TInFormat InputFormat() const { return FInputFormat; }
  void SetInputFormat(TInFormat Value);
  TDecPSep DecPlaceSep() const { return FDecPSep; }
  void SetDecPlaceSep(TDecPSep Value);
  int FixPointDecPlaces() const { return FDecP; }
  void SetFixPointDecPlaces(int Value);
  int SignificantDigits() const { return FSigDig; }
  void SetSignificantDigits(int Value);
  double RangeLow() const { return FMinimum; }
  void SetRangeLow(double Value);
  double RangeHigh() const { return FMaximum; }
  void SetRangeHigh(double Value);
  double ButIncrem() const { return FButIncrem; }
  void SetButIncrem(double Value) { FButIncrem = Value; }

  int CaretPos() const { return FCaretPos; }
  int SelBegin() const { return FSelBegin; }
  int SelEnd() const { return FSelEnd; }
  void SetSelBegin(int Value);
  void SetSelEnd(int Value);
  void SelectAll();
  // Caret and both selection ends to index (a mouse press).
  void PlaceCaret(int index);
  bool HasSelection() const;
  QString SelectedText() const;

  // Runs one editing key; the buffer keeps what can still grow into a number, of any length.
  TNumEditOutcome ApplyKey(TNumEditKey key, const QString &text = QString());

  // Spin step from the current value: with pivots to the neighbouring pivot, else by ButIncrem
  // within the range.
  double SpinTarget(bool up) const;
  // The value of a gauge position (0..1 of its width): nearest pivot when there are pivots,
  // limited to the range.
  double GaugeTarget(double fraction) const;
  // Filled share 0..1 of the gauge (1 when both limits are equal).
  double GaugeFraction() const;

  // Ascending values the spin buttons and the gauge snap to.
  TDoubleArray ButtonPivots;

 private:
  bool Edit(TNumEditKey key, const QString &text);
  void DeleteSelection();
  void Insert(const QString &text);
  int NearestPivot(double v) const;

  QString FInBuffer;
  QString FTaken;  // the text last written or committed
  QString FRefused;  // what the refused key would have typed, while refusing
  int FCaretPos = 0;
  int FSelBegin = 0;
  int FSelEnd = 0;
  TInFormat FInputFormat = itFloat;
  TDecPSep FDecPSep = dsBoth;
  int FDecP = 2;
  int FSigDig = 6;
  double FMinimum = 0.0;
  double FMaximum = 1000.0;
  double FButIncrem = 1.0;
  bool FLimitOnCommit = true;
};
