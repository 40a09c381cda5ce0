// The data structures on large contents: pool-backed string table, keyed lookups, bit counting.
#include "foundation/assocarray.h"
#include "foundation/bitfield.h"
#include "foundation/stringtable.h"

#include <benchmark/benchmark.h>

namespace {

// Times three containers at sizes set by Arg. The string table and the associative array are built
// anew in each timed round, so filling them counts too, while the bit field is filled once
// beforehand and only read in the loop.
void StringTableFillAndSort(benchmark::State &state) {
  const int rows = int(state.range(0));
  for (auto _ : state) {
    TStringArray t;
    t.Resize(3, rows);
    // The modulo scatters the keys so that the sort meets unordered rows; at r = 100000 the
    // product is 791,900,000, which still fits an int.
    for (int r = 1; r <= rows; ++r)
      for (int c = 1; c <= 3; ++c) t.SetString(c, r, QString::number((r * 7919 + c) % 100003));
    t.Sort(1, 2, true);
    benchmark::DoNotOptimize(t.GetString(1, 1));
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * rows * 3);
}
BENCHMARK(StringTableFillAndSort)->Arg(100000);

// Lookups stay flat per key as the array grows, thanks to the hash index.
void AssocArrayAddAndResolve(benchmark::State &state) {
  const int n = int(state.range(0));
  for (auto _ : state) {
    TAssocArray a;
    for (int i = 0; i < n; ++i) a.Add(QStringLiteral("Key%1").arg(i), i);
    int64_t sum = 0;
    // Asks for "key7" where "Key7" was added, so a hit depends on the array ignoring case.
    for (int i = 0; i < n; ++i) sum += a.ResolveAsInt(QStringLiteral("key%1").arg(i));
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * n);
}
BENCHMARK(AssocArrayAddAndResolve)->Arg(1000)->Arg(100000);

void BitFieldCountAndList(benchmark::State &state) {
  TBitFld b;
  b.SetSize(int(state.range(0)));
  b.RandomFill(30.0);
  TIntArray list;
  for (auto _ : state) {
    benchmark::DoNotOptimize(b.CountTrueBits());
    b.MakeListOfBits(list, true);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0) / 8);
}
BENCHMARK(BitFieldCountAndList)->Arg(10000000);

}  // namespace
