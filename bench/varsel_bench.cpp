// Forward selection over 50 candidates on 10^4 rows on one thread and on all cores (candidates
// scored by updates, the full fits of the chosen sub-models in parallel; compare with
// varsel_bench.py, numpy lstsq over the same sub-models),
// and a principal component regression refit for a new k on 10^4 x 500 scores (k = 30), which
// should stay under 100 ms.
#include "bench/benchapp.h"
#include "foundation/calcprogress.h"
#include "foundation/processors.h"
#include "foundation/random.h"
#include "matrix/matrix.h"
#include "regression/pcrcalc.h"
#include "regression/varselcalc.h"

#include <benchmark/benchmark.h>

#include <thread>

namespace {

constexpr int Rows = 10'000;
constexpr int Candidates = 50;

// Every candidate carries weight, so the search makes all its steps.
const TVarSelProblem &Problem() {
  static const TVarSelProblem *p = [] {
    auto *q = new TVarSelProblem;
    SetRandSeed(5);
    q->NV = Candidates + 1;
    q->n = Rows;
    q->X.assign(size_t(q->NV), TDoubleArray(size_t(Rows)));
    q->Y.assign(size_t(Rows), 0.0);
    for (int c = 0; c < Candidates; ++c)
      for (int r = 0; r < Rows; ++r) {
        q->X[size_t(c)][size_t(r)] = Random() - 0.5;
        q->Y[size_t(r)] += (c + 1) * q->X[size_t(c)][size_t(r)];
      }
    for (int r = 0; r < Rows; ++r) q->Y[size_t(r)] += Random() - 0.5;
    q->X[size_t(Candidates)] = q->Y;
    q->Excluded.assign(size_t(q->NV), false);
    q->Excluded[size_t(Candidates)] = true;
    return q;
  }();
  return *p;
}

void BM_ForwardSelection(benchmark::State &state) {
  TVarSelProblem p = Problem();
  p.Threads =
      int(state.range(0)) == 0 ? UsableProcessorCount() : int(state.range(0));
  for (auto _ : state) {
    CalcAbort = false;
    bool aborted = false;
    const std::vector<TVarSelRow> rows = RunVarSelSearch(p, vssForward, 0, 0, {}, aborted);
    benchmark::DoNotOptimize(rows.data());
  }
  state.counters["threads"] = p.Threads;
}
BENCHMARK(BM_ForwardSelection)->Arg(1)->Arg(0)->Unit(benchmark::kSecond)->Iterations(1);

void BM_PCRRefit(benchmark::State &state) {
  constexpr int Vars = 500, k = 30;
  static TMatrix *scores = [] {
    auto *m = new TMatrix;
    m->Resize(Vars, Rows);
    SetRandSeed(9);
    for (int c = 1; c <= Vars; ++c)
      for (int r = 1; r <= Rows; ++r) m->SetElem(c, r, Random() - 0.5);
    return m;
  }();
  TPCRInput in;
  in.Scores = scores;
  in.Y.resize(Rows);
  for (int r = 0; r < Rows; ++r) in.Y[size_t(r)] = Random();
  in.Loadings.assign(Vars, TDoubleArray(Vars, 0.01));
  in.Eigenvalues.assign(Vars, 1.0);
  for (auto _ : state) {
    const TPCRResult r = CalcPCR(in, k);
    benchmark::DoNotOptimize(r.Est.data());
  }
}
BENCHMARK(BM_PCRRefit)->Unit(benchmark::kMillisecond);

}  // namespace
