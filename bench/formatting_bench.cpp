// Speed of strff and FormatFloatSig, the most-called routines of the program, and of the form the
// data files write, on a million values.
#include "foundation/formatting.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int NValues = 1000000;

const std::vector<double> &Values() {
  static const std::vector<double> values = [] {
    std::mt19937_64 gen(12345);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::uniform_int_distribution<int> exponent(-8, 8);
    std::vector<double> v(NValues);
    for (double &x : v) x = mantissa(gen) * std::pow(10.0, exponent(gen));
    return v;
  }();
  return values;
}

// Counts and indices, as tables and reports hold many of them.
const std::vector<double> &WholeValues() {
  static const std::vector<double> values = [] {
    std::vector<double> v(NValues);
    for (int i = 0; i < NValues; ++i) v[i] = double(i % 5000);
    return v;
  }();
  return values;
}

void RunStrff(benchmark::State &state, int width, int decp,
              const std::vector<double> &values = Values()) {
  for (auto _ : state)
    for (double x : values) benchmark::DoNotOptimize(strff(x, width, decp));
  state.SetItemsProcessed(state.iterations() * NValues);
}

void BM_StrffFixed(benchmark::State &state) {
  RunStrff(state, 12, 4);
}
void BM_StrffExponent(benchmark::State &state) {
  RunStrff(state, 12, -2);
}
void BM_StrffWholeNumbers(benchmark::State &state) {
  RunStrff(state, 8, 0, WholeValues());
}

// The cells of the ASC and XML files at the default setting, at 20 digits (the shortest text
// decides there) and whole numbers.
void RunKeeping(benchmark::State &state, int decp, const std::vector<double> &values = Values()) {
  for (auto _ : state)
    for (double x : values) benchmark::DoNotOptimize(strffKeepingDigits(x, 12, decp));
  state.SetItemsProcessed(state.iterations() * NValues);
}

void BM_StrffKeepingDigits(benchmark::State &state) {
  RunKeeping(state, 6);
}
void BM_StrffKeepingTwentyDigits(benchmark::State &state) {
  RunKeeping(state, 20);
}
void BM_StrffKeepingWholeNumbers(benchmark::State &state) {
  RunKeeping(state, 6, WholeValues());
}

void BM_FormatFloatSig(benchmark::State &state) {
  const std::vector<double> &values = Values();
  for (auto _ : state)
    for (double x : values) benchmark::DoNotOptimize(FormatFloatSig(x, 6));
  state.SetItemsProcessed(state.iterations() * NValues);
}

}  // namespace

BENCHMARK(BM_StrffFixed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrffExponent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrffWholeNumbers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrffKeepingDigits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrffKeepingTwentyDigits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrffKeepingWholeNumbers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatFloatSig)->Unit(benchmark::kMillisecond);
