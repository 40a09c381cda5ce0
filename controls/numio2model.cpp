// The value model of TNumIO2.
#include "controls/numio2model.h"

#include "foundation/stringutils.h"

#include <algorithm>
#include <cmath>

// A refused text leaves the buffer, the caret and a pending refusal as they were. An accepted one
// also becomes FTaken, so Editing() is false afterwards and Commit() leaves it alone, even outside
// the range.
bool TNumIO2Model::SetText(const QString &Value) {
  if (!Value.isEmpty() && !CheckValidity(Value)) return false;
  FRefused.clear();
  FInBuffer = FTaken = Value;
  FCaretPos = FSelBegin = FSelEnd = 0;
  return true;
}

// The new text may be shorter than the old one, leaving caret and selection ends behind its end.
// HasSelection, DeleteSelection and Edit therefore limit them to the length before use.
void TNumIO2Model::SetValue(double Value) {
  FRefused.clear();
  FInBuffer = FTaken = NumIO2ValueText(Value, FInputFormat, FSigDig, FDecP);
}

bool TNumIO2Model::CheckValidity(const QString &Instring) const {
  return NumIO2CheckValidity(Instring, FInputFormat, SeparatorMode(FDecPSep), FDecP);
}

bool TNumIO2Model::OutOfRange() const {
  const double v = Value();
  return v < FMinimum || v > FMaximum;
}

bool TNumIO2Model::HoldsNumber() const {
  double number = 0;
  return NumCompleteText(FInBuffer, FInputFormat, SeparatorMode(FDecPSep), number);
}

// Also the precision to which Commit keeps a limited number inside the range; -1 switches that
// step off, as the exponent form has no fixed number of decimals.
int TNumIO2Model::WrittenDecimals() const {
  if (FInputFormat == itFloat || FInputFormat == itFixPoint) return FDecP;
  return FInputFormat == itExp ? -1 : 0;
}

bool TNumIO2Model::Restore() {
  if (!Editing()) return false;
  FRefused.clear();
  FInBuffer = FTaken;
  SelectAll();
  return true;
}

TNumCommitOutcome TNumIO2Model::Commit() {
  // Must come before the comparison with FTaken: after a refused first key the buffer equals
  // FTaken again, and the commit would pass as untouched instead of refused.
  if (Refusing()) {
    Restore();
    return {false, false, true};
  }
  // Nothing typed: a text the window wrote stays as it is.
  if (FInBuffer == FTaken) {
    SelectAll();
    return {};
  }
  const QString before = FTaken;
  // Without the limit the infinite bounds let every finite number through unchanged. With the
  // range 0 to 1000, "1234" is taken as 1000 and reported as Clamped.
  const TNumTaken taken =
      FLimitOnCommit ? TakeNumber(FInBuffer, FInputFormat, SeparatorMode(FDecPSep), FMinimum,
                                  FMaximum, WrittenDecimals())
                     : TakeNumber(FInBuffer, FInputFormat, SeparatorMode(FDecPSep), -HUGE_VAL,
                                  HUGE_VAL);
  TNumCommitOutcome outcome;
  if (taken.IsNumber) {
    SetValue(taken.Value);
    outcome.Clamped = taken.Clamped;
  } else {
    FInBuffer = FTaken;
    outcome.Refused = true;
  }
  SelectAll();
  // Compares the written texts, not the typed one: in itInt "007" typed over "7" is written as "7"
  // again and counts as no change.
  outcome.Changed = FTaken != before;
  return outcome;
}

void TNumIO2Model::SetInputFormat(TInFormat Value) {
  if (Value == FInputFormat) return;
  // Read before the format changes, since the same text means another number afterwards: "10" is
  // ten in itInt but sixteen in itHex.
  const double v = this->Value();
  FInputFormat = Value;
  SetValue(v);
}

void TNumIO2Model::SetDecPlaceSep(TDecPSep Value) {
  if (Value == FDecPSep) return;
  // dsBoth accepts either character, so changing to it needs no rewriting.
  if (Value != dsBoth) {
    const QChar to = SeparatorChar(Value);
    // Coming from dsBoth the buffer may hold either character, so both are mapped to the new one.
    if (FDecPSep == dsBoth) {
      FInBuffer = ReplaceCharInString(ReplaceCharInString(FInBuffer, u'.', to), u',', to);
    } else if (const QChar from = SeparatorChar(FDecPSep); from != to) {
      FInBuffer = ReplaceCharInString(FInBuffer, from, to);
    }
  }
  FDecPSep = Value;
}

// Values below 1 are ignored and those above 15 become 15. The number passes through its text, so
// decimals cut off are lost: 1.23 set to one decimal and back to two gives 1.20.
void TNumIO2Model::SetFixPointDecPlaces(int Value) {
  if (Value == FDecP || Value < 1) return;
  const double v = this->Value();
  FDecP = std::min(Value, 15);
  SetValue(v);
}

void TNumIO2Model::SetSignificantDigits(int Value) {
  if (Value == FSigDig || Value < 1) return;
  const double v = this->Value();
  FSigDig = std::min(Value, 15);
  SetValue(v);
}

// Moves the other limit along, as std::clamp needs low <= high: with 0 to 1000, a low limit of
// 2000 gives 2000 to 2000. The buffer is not adjusted.
void TNumIO2Model::SetRangeLow(double Value) {
  FMinimum = Value;
  if (FMinimum > FMaximum) FMaximum = Value;
}

void TNumIO2Model::SetRangeHigh(double Value) {
  FMaximum = Value;
  if (FMaximum < FMinimum) FMinimum = Value;
}

// The caret follows the end that was set, and the other end gives way so that begin never passes
// end; SetSelEnd mirrors this.
void TNumIO2Model::SetSelBegin(int Value) {
  FSelBegin = FCaretPos = std::clamp(Value, 0, int(FInBuffer.size()));
  FSelEnd = std::max(FSelEnd, FSelBegin);
}

void TNumIO2Model::SetSelEnd(int Value) {
  FSelEnd = FCaretPos = std::clamp(Value, 0, int(FInBuffer.size()));
  FSelBegin = std::min(FSelBegin, FSelEnd);
}

void TNumIO2Model::SelectAll() {
  FRefused.clear();
  FSelBegin = 0;
  FSelEnd = FCaretPos = int(FInBuffer.size());
}

void TNumIO2Model::PlaceCaret(int index) {
  FCaretPos = std::clamp(index, 0, int(FInBuffer.size()));
  FSelBegin = FSelEnd = FCaretPos;
}

bool TNumIO2Model::HasSelection() const {
  const int len = int(FInBuffer.size());
  // Both ends are cut to the length, so a selection 3 to 6 left over a two-character buffer counts
  // as none.
  return std::min(FSelBegin, len) < std::min(FSelEnd, len);
}

QString TNumIO2Model::SelectedText() const {
  if (!HasSelection()) return QString();
  return FInBuffer.mid(FSelBegin, std::min(FSelEnd, int(FInBuffer.size())) - FSelBegin);
}

// Lets Edit change the buffer first and judges the result, so typing, pasting and deleting share
// one check. A failed check puts back text, caret and selection together.
TNumEditOutcome TNumIO2Model::ApplyKey(TNumEditKey key, const QString &text) {
  const bool typing = key == ekChar || key == ekPaste;
  // Typing on after a refused key is refused as well; typing over a selection starts afresh.
  if (typing && Refusing() && !HasSelection()) return {false, true, FRefused};
  FRefused.clear();
  const QString oldBuffer = FInBuffer;
  const int oldCaret = FCaretPos, oldSelBegin = FSelBegin, oldSelEnd = FSelEnd;
  TNumEditOutcome outcome;
  outcome.Changed = Edit(key, text);
  if (outcome.Changed && !NumTypingText(FInBuffer, FInputFormat, SeparatorMode(FDecPSep))) {
    FInBuffer = oldBuffer;
    FCaretPos = oldCaret;
    FSelBegin = oldSelBegin;
    FSelEnd = oldSelEnd;
    // A deletion that was put back is Rejected too, but leaves FRefused empty, so the keys after
    // it are not blocked.
    outcome = {false, true, typing ? text : QString()};
    FRefused = outcome.Refused;
  }
  return outcome;
}

bool TNumIO2Model::Edit(TNumEditKey key, const QString &text) {
  const int len = int(FInBuffer.size());
  FCaretPos = std::clamp(FCaretPos, 0, len);
  switch (key) {
    case ekChar:
      if (HasSelection()) DeleteSelection();
      Insert(text);
      return true;
    case ekBackspace:
    case ekDelete:
    case ekCut:
      if (HasSelection()) {
        DeleteSelection();
        return true;
      }
      if (key == ekBackspace && FCaretPos > 0) {
        FInBuffer.remove(--FCaretPos, 1);
        return true;
      }
      if (key == ekDelete && FCaretPos < len) {
        FInBuffer.remove(FCaretPos, 1);
        return true;
      }
      return false;
    // Moving the caret ends a selection, so the next key edits at the caret.
    case ekHome:
      PlaceCaret(0);
      return false;
    case ekEnd:
      PlaceCaret(len);
      return false;
    case ekLeft:
      PlaceCaret(FCaretPos - 1);
      return false;
    case ekRight:
      PlaceCaret(FCaretPos + 1);
      return false;
    case ekPaste:
      if (text.isEmpty()) return false;
      if (HasSelection()) DeleteSelection();
      Insert(text);
      // Old ends lying behind the former text would become a selection once the pasted text
      // reaches them.
      FSelBegin = FSelEnd = 0;
      return true;
  }
  return false;
}

void TNumIO2Model::DeleteSelection() {
  const int len = int(FInBuffer.size());
  const int b = std::min(FSelBegin, len), e = std::min(FSelEnd, len);
  FInBuffer.remove(b, e - b);
  FCaretPos = FSelBegin = FSelEnd = b;
}

void TNumIO2Model::Insert(const QString &text) {
  FInBuffer.insert(FCaretPos, text);
  FCaretPos += int(text.size());
}

// With equal distances the lower index wins: between 10 and 20, 15 gives 10. Callers check for an
// empty list before using the index.
int TNumIO2Model::NearestPivot(double v) const {
  int best = 0;
  for (int i = 1; i < int(ButtonPivots.size()); ++i)
    if (std::abs(ButtonPivots[i] - v) < std::abs(ButtonPivots[best] - v)) best = i;
  return best;
}

double TNumIO2Model::SpinTarget(bool up) const {
  const double v = Value();
  if (ButtonPivots.empty())
    return std::clamp(up ? v + FButIncrem : v - FButIncrem, FMinimum, FMaximum);
  const int i = NearestPivot(v), last = int(ButtonPivots.size()) - 1;
  // One unit of the last decimal as tolerance, because the value is read back from rounded text. A
  // pivot 0.333 shown as 0.33 still counts as reached, so the next step moves on.
  const double e = std::pow(10.0, -FDecP);
  // Steps past the nearest pivot only if the value has reached it. With pivots 1, 2, 5 and two
  // decimals, up from 1.7 gives 2 and up from 2 gives 5; the last pivot stays.
  if (up) return ButtonPivots[ButtonPivots[i] - e <= v && i < last ? i + 1 : i];
  return ButtonPivots[ButtonPivots[i] + e >= v && i > 0 ? i - 1 : i];
}

double TNumIO2Model::GaugeTarget(double fraction) const {
  double v = FMinimum + fraction * (FMaximum - FMinimum);
  if (!ButtonPivots.empty()) v = ButtonPivots[NearestPivot(v)];
  // Limited after snapping, since a pivot may lie outside the range.
  return std::clamp(v, FMinimum, FMaximum);
}

double TNumIO2Model::GaugeFraction() const {
  // Equal limits would divide by zero below.
  if (FMaximum == FMinimum) return 1.0;
  return std::clamp((Value() - FMinimum) / (FMaximum - FMinimum), 0.0, 1.0);
}
