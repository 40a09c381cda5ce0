// Natives that hand a script call straight to a C++ routine of the same parameter list: value
// arguments are read into the routine's types (scalars, enumerations by ordinal, arrays as
// vectors), the result is passed back, and the routine's reference parameters that the head
// declares "var" are written back into the script's variables.
#pragma once

#include "scripting/library/arrayargs.h"
#include "scripting/library/scriptapi.h"

#include <QString>

#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

// Per parameter of a Pascal head: declared "var" (or "out").
std::vector<bool> HeadVarParams(const QString &Head);

// Argument i of a call in the type T a routine takes.
template <class T>
T ForwardedArg(const TPsCall &c, int i) {
  if constexpr (psarrays_detail::IsVector<T>::value) {
    return ArgArray<T>(c, i);
  } else if constexpr (std::is_same_v<T, bool>) {
    return c.Bool(i);
  } else if constexpr (std::is_floating_point_v<T>) {
    return T(c.Real(i));
  } else {
    return T(c.Int(i));
  }
}

// The var parameter i of a call receives x.
template <class T>
void SetScriptVar(const TPsCall &c, int i, const T &x) {
  if constexpr (psarrays_detail::IsVector<T>::value) {
    StoreArray(c.Arg(i), x);
  } else {
    arrayargs_detail::StoreScalar(c.Arg(i), x);
  }
}

template <class T>
void SetScriptResult(const TPsCall &c, const T &x) {
  if constexpr (std::is_same_v<T, bool>) {
    c.SetBool(x);
  } else if constexpr (std::is_floating_point_v<T>) {
    c.SetReal(double(x));
  } else {
    c.SetInt(int64_t(x));
  }
}

namespace nativeforward_detail {

template <class A>
constexpr bool IsOutput =
    std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>;

template <class R, class... A, size_t... I>
void Call(R (*fn)(A...), const TPsCall &c, const std::vector<bool> &var,
          std::index_sequence<I...>) {
  ClearUpperVectorState();
  std::tuple<std::decay_t<A>...> args{ForwardedArg<std::decay_t<A>>(c, int(I))...};
  if constexpr (std::is_void_v<R>) {
    fn(std::get<I>(args)...);
  } else {
    SetScriptResult(c, fn(std::get<I>(args)...));
  }
  auto store = [&](auto output, int i, const auto &x) {
    if constexpr (decltype(output)::value) {
      if (var[size_t(i)]) SetScriptVar(c, i, x);
    }
  };
  (store(std::bool_constant<IsOutput<A>>(), int(I), std::get<I>(args)), ...);
}

template <class R, class... A>
constexpr size_t Arity(R (*)(A...)) {
  return sizeof...(A);
}

}  // namespace nativeforward_detail

// The row of a head whose native forwards to Fn; Fn takes the head's parameters in its order.
// A head whose parameter count is not Fn's raises std::logic_error at program start.
template <auto Fn>
TScriptHead ForwardRow(const QString &Head, const QString &Trace) {
  constexpr size_t arity = nativeforward_detail::Arity(Fn);
  const std::vector<bool> var = HeadVarParams(Head);
  if (var.size() != arity)
    throw std::logic_error(("parameters differ from the routine's: " + Head).toStdString());
  TPsNative native = [var](TPsCall &c) {
    nativeforward_detail::Call(Fn, c, var, std::make_index_sequence<arity>());
  };
  return {Head, native, Trace};
}
