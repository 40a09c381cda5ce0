// Script arrays and scalars as the global functions exchange them with the numeric routines: read
// into the routines' vector forms, written back into the script's own blocks, so that every
// other reference to a dynamic array sees the new elements (dynamic arrays are shared).
#pragma once

#include "foundation/basetypes.h"
#include "platform/pascal/psarrays.h"
#include "platform/pascal/pscall.h"

#include <QString>

// Library code run before a native (string and memory routines of the C library) may leave the
// upper halves of the vector registers in use; plain SSE code, as most of the numeric routines
// are, then runs several times slower until they are cleared. Natives clear them on entry.
void ClearUpperVectorState();

// The elements of a script array (empty for nil); the mutable ones are the script's own.
const std::vector<TPsValue> &Items(const TPsValue &array);
std::vector<TPsValue> &MutableItems(const TPsValue &array);

inline double RealOf(const TPsValue &v) {
  return v.K == vkReal ? v.R : double(v.I);
}
inline void PutReal(TPsValue &item, double x) {
  item.K = vkReal;
  item.R = x;
}

namespace arrayargs_detail {

// Arrays of reals, the bulk of the numeric data, go without the general conversion.
inline TDoubleArray Reals(const TPsValue &array) {
  const auto &items = Items(array);
  TDoubleArray v(items.size());
  for (size_t k = 0; k < items.size(); ++k) v[k] = RealOf(items[k]);
  return v;
}

template <class V>
V ToVector(const TPsValue &array) {
  if constexpr (std::is_same_v<V, TDoubleArray>) {
    return Reals(array);
  } else if constexpr (std::is_same_v<V, TDouble2DArray>) {
    const auto &cols = Items(array);
    TDouble2DArray v(cols.size());
    for (size_t k = 0; k < cols.size(); ++k) v[k] = Reals(cols[k]);
    return v;
  } else {
    return PsToVector<V>(array);
  }
}

}  // namespace arrayargs_detail

// Argument i of a call as the vector form V (TDoubleArray, TInt2DArray, TBool2DArray ...).
template <class V>
V ArgArray(const TPsCall &c, int i) {
  ClearUpperVectorState();
  return arrayargs_detail::ToVector<V>(c.Arg(i));
}

namespace arrayargs_detail {

template <class T>
void StoreScalar(TPsValue &item, const T &x) {
  if constexpr (std::is_same_v<T, QString>) {
    item = TPsValue::Str(x);
  } else if constexpr (std::is_same_v<T, bool>) {
    item.K = vkBool;
    item.I = x ? 1 : 0;
  } else if constexpr (std::is_floating_point_v<T>) {
    item.K = vkReal;
    item.R = double(x);
  } else {
    item.K = vkInt;
    item.I = int64_t(x);
  }
}

}  // namespace arrayargs_detail

// Writes v into the array held by slot: element by element where the lengths agree (the block
// stays the same, so aliases see the values), as a new block where they do not.
template <class V>
void StoreArray(TPsValue &slot, const V &v) {
  TPsValue &s = PsDeref(slot);
  if (!s.B && v.empty()) {
    s.K = vkBlock;  // stays nil
    return;
  }
  if (!s.B || s.B->Items.size() != v.size()) {
    s.K = vkBlock;
    s.B = std::make_shared<TPsBlock>();
    s.B->Items.resize(v.size());
  }
  for (size_t k = 0; k < v.size(); ++k) {
    if constexpr (psarrays_detail::IsVector<typename V::value_type>::value) {
      StoreArray(s.B->Items[k], v[k]);
    } else {
      arrayargs_detail::StoreScalar(s.B->Items[k], static_cast<typename V::value_type>(v[k]));
    }
  }
}

// Integer argument i.
inline int ArgI(const TPsCall &c, int i) {
  return int(c.Int(i));
}

// The var parameter i of a call receives x.
void SetVarInt(const TPsCall &c, int i, int64_t x);
void SetVarReal(const TPsCall &c, int i, double x);

// Raises the script error "array is not rectangular" unless every inner array of a
// two-dimensional script array is as long as the first.
void RequireRectangular(const TPsValue &array);
// Columns, and rows of the first column, of a two-dimensional script array.
int ColsOf(const TPsValue &array);
int RowsOf(const TPsValue &array);

// The run driver's progress handler when Feedback is set, else none.
TOnPercentDoneEvent ScriptProgressEvent(bool Feedback);

// The trace line shows x for the value parameter i (the script's own value is left alone), or
// code as the result of a procedure: the call's argument pointers are redirected to values held
// here until the next call.
void ShowInTrace(TPsCall &c, int i, const TPsValue &x);
void ShowResultInTrace(TPsCall &c, int64_t code);
