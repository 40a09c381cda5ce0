// T2DArrayStack: slots are reused by later pushes, so a popped slot keeps its storage.
#include "foundation/arraystack.h"

#include "foundation/stringutils.h"

#include <algorithm>

namespace {

// Dest becomes Src.size() rows of the length of Src's first row.
void CopyRectangular(const TDouble2DArray &Src, TDouble2DArray &Dest) {
  // The first row fixes the width: rows of 3, 1 and 5 values all come out with 3, the second
  // padded with two zeros, the third cut.
  const size_t cols = Src.empty() ? 0 : Src.front().size();
  Dest.resize(Src.size());
  for (size_t r = 0; r < Src.size(); ++r) {
    const size_t n = std::min(cols, Src[r].size());
    Dest[r].assign(Src[r].begin(), Src[r].begin() + ptrdiff_t(n));
    Dest[r].resize(cols, 0.0);
  }
}

}  // namespace

T2DArrayStack::T2DArrayStack(QObject *owner) : QObject(owner) {
  // Gives FData and FNames their slots; the field defaults leave no room for a Push.
  SetMaxSize(20);
}

void T2DArrayStack::SetMaxSize(int Value) {
  if (Value < 1 || Value > 999) return;
  FStackSize = Value;
  FData.resize(size_t(Value));
  FNames.resize(size_t(Value));
  // Only the count is reset. Tables left in the slots are out of reach, because Valid tests
  // against it, and later pushes overwrite them.
  FStackPoi = 0;
}

QString T2DArrayStack::GetArrayName(int idx) const {
  return Valid(idx) ? FNames[idx - 1] : QString();
}

void T2DArrayStack::SetArrayName(int idx, const QString &value) {
  if (Valid(idx)) FNames[idx - 1] = value;
}

int T2DArrayStack::Push(const TDouble2DArray &Arr, const QString &Name) {
  if (FStackPoi >= FStackSize) return -1;
  // FStackPoi is both the number of entries and the zero-based index of the next free slot, so
  // entry k lives in slot k - 1.
  CopyRectangular(Arr, FData[FStackPoi]);
  FNames[FStackPoi] = Name;
  return ++FStackPoi;
}

int T2DArrayStack::Pop(TDouble2DArray &Arr, QString &Name) {
  if (FStackPoi < 1) {
    Arr.clear();
    Name.clear();
    return -1;
  }
  CopyRectangular(FData[FStackPoi - 1], Arr);
  Name = FNames[FStackPoi - 1];
  --FStackPoi;
  return 0;
}

int T2DArrayStack::Pop(TDouble2DArray &Arr) {
  QString name;
  return Pop(Arr, name);
}

int T2DArrayStack::CloneArray(int ix, TDouble2DArray &Arr) const {
  if (!Valid(ix)) {
    Arr.clear();
    return -1;
  }
  CopyRectangular(FData[ix - 1], Arr);
  return 0;
}

int T2DArrayStack::FindByName(const QString &Name) const {
  // Slots above FStackPoi may still hold the names of popped entries; this bound keeps them out of
  // the search.
  for (int k = 1; k <= FStackPoi; ++k)
    if (SameTextAscii(FNames[k - 1], Name)) return k;
  return 0;
}
