// T2DArrayStack, a bounded stack of named tables of reals that copies on the way in and out.
#pragma once

#include "foundation/basetypes.h"

#include <QObject>
#include <QString>

#include <vector>

// Entries 1 (bottom, pushed first) .. NumEntries() (top). Each entry is stored rectangular:
// as many rows as the pushed array has, each as long as its first row (shorter rows are filled
// up with zeros); an array without rows is stored, and comes back, empty.
class T2DArrayStack : public QObject {
  Q_OBJECT

 public:
  // Capacity 20, empty.
  explicit T2DArrayStack(QObject *owner = nullptr);

  int MaxSize() const { return FStackSize; }
  // Accepts 1..999 and then empties the stack, even for the current capacity; else ignored.
  void SetMaxSize(int Value);
  int NumEntries() const { return FStackPoi; }

  // The empty text outside 1..NumEntries; the setter ignores such indices.
  QString ArrayName(int idx) const { return GetArrayName(idx); }
  QString GetArrayName(int idx) const;
  void SetArrayName(int idx, const QString &value);

  void Clear() { FStackPoi = 0; }
  // The new NumEntries, or -1 when the stack is full (nothing stored).
  int Push(const TDouble2DArray &Arr, const QString &Name);
  int Push(const TDouble2DArray &Arr) { return Push(Arr, QString()); }
  // 0 with the top entry moved to Arr and Name; -1 on an empty stack (Arr and Name empty).
  int Pop(TDouble2DArray &Arr, QString &Name);
  int Pop(TDouble2DArray &Arr);
  // 0 with a copy of entry ix in Arr; -1 (Arr empty) outside 1..NumEntries.
  int CloneArray(int ix, TDouble2DArray &Arr) const;
  // The lowest entry whose name equals Name, A-Z compared without case; 0 when none.
  int FindByName(const QString &Name) const;

 private:
  bool Valid(int idx) const { return idx >= 1 && idx <= FStackPoi; }

  int FStackSize = 0;
  std::vector<TDouble2DArray> FData;
  TStrArray FNames;
  int FStackPoi = 0;
};
