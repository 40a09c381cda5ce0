// Script arrays and scalars of the global functions.
#include "scripting/library/arrayargs.h"

#include "scripting/library/scriptstate.h"

#include <immintrin.h>

#include <array>

namespace {
// Values a trace line shows instead of the script's own (one per argument position).
std::array<TPsValue, 33> Shown;
}  // namespace

// The target attribute allows the AVX instruction in this one function without building the rest
// for AVX, so it may run only after the processor check below.
[[gnu::target("avx")]] static void ZeroUpper() {
  _mm256_zeroupper();
}

void ClearUpperVectorState() {
  static const bool avx = __builtin_cpu_supports("avx");
  if (avx) ZeroUpper();
}

void SetVarInt(const TPsCall &c, int i, int64_t x) {
  arrayargs_detail::StoreScalar(c.Arg(i), x);
}

void SetVarReal(const TPsCall &c, int i, double x) {
  arrayargs_detail::StoreScalar(c.Arg(i), x);
}

const std::vector<TPsValue> &Items(const TPsValue &array) {
  static const std::vector<TPsValue> none;
  const TPsValue &a = PsDeref(const_cast<TPsValue &>(array));
  return a.B ? a.B->Items : none;
}

// The fallback for nil is shared by all callers and emptied on each call, so elements added to it
// by one caller don't reach the next.
std::vector<TPsValue> &MutableItems(const TPsValue &array) {
  static std::vector<TPsValue> none;
  none.clear();
  TPsValue &a = PsDeref(const_cast<TPsValue &>(array));
  return a.B ? a.B->Items : none;
}

int ColsOf(const TPsValue &array) {
  return int(Items(array).size());
}

// Looks at the first column only; use RequireRectangular where the others must agree.
int RowsOf(const TPsValue &array) {
  const auto &cols = Items(array);
  return cols.empty() ? 0 : int(Items(cols[0]).size());
}

void RequireRectangular(const TPsValue &array) {
  const size_t rows = size_t(RowsOf(array));
  for (const TPsValue &col : Items(array)) {
    if (Items(col).size() != rows)
      throw EPsScriptError(QStringLiteral("Exception"), QStringLiteral("array is not rectangular"));
  }
}

// ScriptProgress is tested at each report, not here, so it may be set or cleared later.
TOnPercentDoneEvent ScriptProgressEvent(bool Feedback) {
  if (!Feedback) return {};
  return [](QObject *, int PercentDone) {
    if (ScriptProgress) ScriptProgress(PercentDone);
  };
}

void ShowInTrace(TPsCall &c, int i, const TPsValue &x) {
  Shown[size_t(i)] = x;
  c.Args[i] = &Shown[size_t(i)];
}

// The last of the 33 places is kept for the result, so argument positions must stay below 32.
void ShowResultInTrace(TPsCall &c, int64_t code) {
  Shown.back() = TPsValue::Int(code);
  c.Result = &Shown.back();
}
