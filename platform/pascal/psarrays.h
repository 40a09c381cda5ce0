// Conversions between script arrays (dynamic and open arrays of any depth) and std::vector, for
// natives that take or return TDoubleArray, TInt2DArray, TStrArray and the like.
#pragma once

#include "platform/pascal/psvalue.h"

#include <QString>

#include <cstdint>
#include <type_traits>
#include <vector>

namespace psarrays_detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
T Scalar(const TPsValue &v) {
  if constexpr (std::is_same_v<T, QString>) {
    return v.K == vkChar ? QString(QChar(char16_t(v.I))) : v.S;
  } else if constexpr (std::is_same_v<T, bool>) {
    return v.I != 0;
  } else if constexpr (std::is_floating_point_v<T>) {
    return v.K == vkReal ? T(v.R) : T(v.I);
  } else {
    return T(v.K == vkReal ? int64_t(v.R) : v.I);
  }
}

template <class T>
TPsValue FromScalar(const T &x) {
  if constexpr (std::is_same_v<T, QString>) {
    return TPsValue::Str(x);
  } else if constexpr (std::is_same_v<T, bool>) {
    return TPsValue::Bool(x);
  } else if constexpr (std::is_floating_point_v<T>) {
    return TPsValue::Real(double(x));
  } else {
    return TPsValue::Int(int64_t(x));
  }
}

}  // namespace psarrays_detail

// A script array as a vector (nested vectors for arrays of arrays); an unset array is empty.
template <class V>
V PsToVector(const TPsValue &value) {
  const TPsValue &v = PsDeref(const_cast<TPsValue &>(value));
  V out;
  if (!v.B) return out;
  out.reserve(v.B->Items.size());
  for (const TPsValue &item : v.B->Items) {
    if constexpr (psarrays_detail::IsVector<typename V::value_type>::value) {
      out.push_back(PsToVector<typename V::value_type>(item));
    } else {
      out.push_back(psarrays_detail::Scalar<typename V::value_type>(item));
    }
  }
  return out;
}

// A vector as a script dynamic array (indexed from 0).
template <class V>
TPsValue PsFromVector(const V &vec) {
  TPsValue r;
  r.K = vkBlock;
  r.B = std::make_shared<TPsBlock>();
  r.B->Items.reserve(vec.size());
  for (const auto &x : vec) {
    if constexpr (psarrays_detail::IsVector<typename V::value_type>::value) {
      r.B->Items.push_back(PsFromVector(x));
    } else {
      r.B->Items.push_back(psarrays_detail::FromScalar(static_cast<typename V::value_type>(x)));
    }
  }
  return r;
}
