// Vector and matrix bulk operations against the same work as plain loops over a std::vector.
#include "matrix/matrix.h"
#include "matrix/vector.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// Both sizes give 10^7 doubles (5000 * 2000 = 10,000,000), or 80 MB, so the item rates of the
// vector, matrix and plain benchmarks compare directly. Changing one size alone breaks that.
constexpr int VecSize = 10'000'000;
constexpr int MatCols = 5000, MatRows = 2000;

// The values repeat every 1000 elements from 0 to 0.999: element 1234 gets 234 * 0.001 = 0.234.
std::vector<double> PlainData(size_t n) {
  std::vector<double> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<double>(i % 1000) * 0.001;
  return v;
}

// Built on the first call and kept until the process ends. The benchmarks fetch it ahead of their
// timed loops, so filling it is not measured. They share one object, so what one writes the next
// one reads.
TVector &BenchVector() {
  static TVector *v = [] {
    auto *vec = new TVector;
    vec->Resize(VecSize);
    vec->FillSerial(0, 1e-7);
    return vec;
  }();
  return *v;
}

// Shared in the same way as BenchVector: one matrix, made on first use and not freed, whose
// contents carry over from benchmark to benchmark.
TMatrix &BenchMatrix() {
  static TMatrix *m = [] {
    auto *mat = new TMatrix;
    mat->Resize(MatCols, MatRows);
    mat->FillRandomUniform(0, 1);
    return mat;
  }();
  return *m;
}

// Call it after the timed loop, when the iteration count is final. The 64-bit product matters: 300
// iterations of 10^7 items are 3 * 10^9, more than a 32-bit int holds.
void SetItems(benchmark::State &state, int64_t n) {
  state.SetItemsProcessed(state.iterations() * n);
}
}  // namespace

// Baselines: plain loops over 10^7 doubles.
static void BM_PlainFill(benchmark::State &state) {
  std::vector<double> v(VecSize);
  for (auto _ : state) {
    std::fill(v.begin(), v.end(), 1.5);
    // A compiler barrier: writes to reachable memory have to be done by here, so a pass cannot be
    // put off or merged with the next.
    benchmark::ClobberMemory();
  }
  SetItems(state, VecSize);
}
BENCHMARK(BM_PlainFill);

static void BM_PlainCopy(benchmark::State &state) {
  const std::vector<double> src = PlainData(VecSize);
  // Allocated and zeroed before the loop, so the timing covers the copy alone.
  std::vector<double> dst(VecSize);
  for (auto _ : state) {
    std::copy(src.begin(), src.end(), dst.begin());
    benchmark::ClobberMemory();
  }
  SetItems(state, VecSize);
}
BENCHMARK(BM_PlainCopy);

static void BM_PlainSum(benchmark::State &state) {
  const std::vector<double> v = PlainData(VecSize);
  for (auto _ : state) {
    double s = 0;
    for (double x : v) s += x;
    // Without a use of the sum the compiler could drop the whole loop.
    benchmark::DoNotOptimize(s);
  }
  SetItems(state, VecSize);
}
BENCHMARK(BM_PlainSum);

static void BM_PlainMeanVar(benchmark::State &state) {
  const std::vector<double> v = PlainData(VecSize);
  for (auto _ : state) {
    double sx = 0, sxx = 0;
    // One pass gathers both sums; the comma keeps the two additions in the one loop body. For the
    // values 1, 2, 3 they are 6 and 14, which gives the variance (14 - 36 / 3) / 2 = 1.
    for (double x : v) sx += x, sxx += x * x;
    const double mean = sx / VecSize, var = (sxx - sx * sx / VecSize) / (VecSize - 1);
    benchmark::DoNotOptimize(mean);
    benchmark::DoNotOptimize(var);
  }
  SetItems(state, VecSize);
}
BENCHMARK(BM_PlainMeanVar);

static void BM_VectorFill(benchmark::State &state) {
  TVector &v = BenchVector();
  for (auto _ : state) {
    // Overwrites the shared vector: benchmarks that run later in the same process see 1.5
    // everywhere instead of the serial values.
    v.Fill(1.5);
    benchmark::ClobberMemory();
  }
  SetItems(state, VecSize);
}
BENCHMARK(BM_VectorFill);

static void BM_VectorClone(benchmark::State &state) {
  TVector &src = BenchVector();
  TVector dst;
  // Sized up front so that the first timed Clone already meets a destination of the source's
  // length.
  dst.Resize(VecSize);
  for (auto _ : state) {
    dst.Clone(&src);
    benchmark::ClobberMemory();
  }
  SetItems(state, VecSize);
}
BENCHMARK(BM_VectorClone);

static void BM_VectorSum(benchmark::State &state) {
  TVector &v = BenchVector();
  // The rate credits each call with VecSize elements, so it holds only while the arguments 0, 0
  // cover the whole vector.
  for (auto _ : state) benchmark::DoNotOptimize(v.Sum(0, 0));
  SetItems(state, VecSize);
}
BENCHMARK(BM_VectorSum);

// Element by element through the 1-based, bounds-checked accessor.
static void BM_VectorElemSum(benchmark::State &state) {
  TVector &v = BenchVector();
  for (auto _ : state) {
    double s = 0;
    // Runs up to and including VecSize because the index starts at 1. Set against BM_VectorSum on
    // the same data, the difference is the cost of the access by element.
    for (int i = 1; i <= VecSize; ++i) s += v.Elem(i);
    benchmark::DoNotOptimize(s);
  }
  SetItems(state, VecSize);
}
BENCHMARK(BM_VectorElemSum);

static void BM_VectorMeanVar(benchmark::State &state) {
  TVector &v = BenchVector();
  for (auto _ : state) {
    double mean, var;
    // Both results come back through references, and both are consumed below, as in
    // BM_PlainMeanVar.
    v.MeanVar(0, 0, mean, var);
    benchmark::DoNotOptimize(mean);
    benchmark::DoNotOptimize(var);
  }
  SetItems(state, VecSize);
}
BENCHMARK(BM_VectorMeanVar);

// The three quartiles of 10^7 values in no order (those of matrixscaling_bench.cpp).
static void BM_VectorQuartiles(benchmark::State &state) {
  // A vector of its own, since the shared one holds serial or constant values, which would not
  // test unordered input.
  TVector v;
  v.Resize(VecSize);
  // The index is 64-bit because i * 7919 reaches about 7.9 * 10^10. For i = 2 the second term is
  // 15838 mod 1000 = 838, thus 0.838.
  for (int64_t i = 0; i < VecSize; ++i)
    v.Values()[i] = std::sin(0.37 * i) + ((i * 7919) % 1000) / 1000.0;
  for (auto _ : state) {
    double q1, q2, q3;
    v.Quartiles(0, 0, q1, q2, q3);
    benchmark::DoNotOptimize(q2);
  }
  SetItems(state, VecSize);
}
BENCHMARK(BM_VectorQuartiles)->Unit(benchmark::kMillisecond);

static void BM_MatrixFill(benchmark::State &state) {
  TMatrix &m = BenchMatrix();
  for (auto _ : state) {
    // Replaces the random values of the shared matrix for the benchmarks that follow.
    m.Fill(1.5);
    benchmark::ClobberMemory();
  }
  // The cast widens the first factor before multiplying, so larger dimensions would not overflow
  // an int.
  SetItems(state, int64_t(MatCols) * MatRows);
}
BENCHMARK(BM_MatrixFill);

static void BM_MatrixClone(benchmark::State &state) {
  TMatrix &src = BenchMatrix();
  TMatrix dst;
  dst.Resize(MatCols, MatRows);
  for (auto _ : state) {
    dst.Clone(&src);
    benchmark::ClobberMemory();
  }
  SetItems(state, int64_t(MatCols) * MatRows);
}
BENCHMARK(BM_MatrixClone);

static void BM_MatrixCopyFrom(benchmark::State &state) {
  TMatrix &src = BenchMatrix();
  TMatrix dst;
  dst.Resize(MatCols, MatRows);
  for (auto _ : state) {
    // With the full extents and 1, 1 as origins this covers the same cells as BM_MatrixClone, but
    // through the range interface.
    dst.CopyFrom(&src, 1, 1, MatCols, MatRows, 1, 1);
    benchmark::ClobberMemory();
  }
  SetItems(state, int64_t(MatCols) * MatRows);
}
BENCHMARK(BM_MatrixCopyFrom);

// Column by column through Elem(c, r), rows fastest.
static void BM_MatrixElemSum(benchmark::State &state) {
  TMatrix &m = BenchMatrix();
  for (auto _ : state) {
    double s = 0;
    // Columns are the outer loop because Mat holds one array per column: the inner loop then walks
    // adjacent doubles, where the other order would change arrays at each step.
    for (int c = 1; c <= MatCols; ++c)
      for (int r = 1; r <= MatRows; ++r) s += m.Elem(c, r);
    benchmark::DoNotOptimize(s);
  }
  SetItems(state, int64_t(MatCols) * MatRows);
}
BENCHMARK(BM_MatrixElemSum);

static void BM_MatrixElemMeanVar(benchmark::State &state) {
  TMatrix &m = BenchMatrix();
  // Kept as a double, so that the divisions and n - 1 below are done in floating point.
  const double n = double(MatCols) * MatRows;
  for (auto _ : state) {
    double sx = 0, sxx = 0;
    for (int c = 1; c <= MatCols; ++c)
      for (int r = 1; r <= MatRows; ++r) {
        const double x = m.Elem(c, r);
        sx += x, sxx += x * x;
      }
    benchmark::DoNotOptimize(sx / n);
    benchmark::DoNotOptimize((sxx - sx * sx / n) / (n - 1));
  }
  SetItems(state, int64_t(MatCols) * MatRows);
}
BENCHMARK(BM_MatrixElemMeanVar);

// Summing through the column runs of Mat, as the matrix's own bulk routines do.
static void BM_MatrixColumnRunSum(benchmark::State &state) {
  TMatrix &m = BenchMatrix();
  for (auto _ : state) {
    double s = 0;
    // Bound by reference: a copy would add an allocation and 2000 doubles per column to the
    // timing.
    for (const TDoubleArray &column : m.Mat)
      for (double x : column) s += x;
    benchmark::DoNotOptimize(s);
  }
  SetItems(state, int64_t(MatCols) * MatRows);
}
BENCHMARK(BM_MatrixColumnRunSum);
