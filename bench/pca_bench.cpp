// The PCA window's work on 10^4 rows x 500 variables, 2000 x 500 and 500 x 2000 (more variables
// than rows): the column copy, the analysis and all scores (compare pca_bench.py: numpy's cov +
// eigh + projection on the same data, at most as long), and the report of the first analysis
// (under 3 s). The 3D rotation window's frame of 10^5
// points after an auto-rotation tick should stay within its 20 ms tick.
#include "bench/benchapp.h"
#include "charts/rot3d.h"
#include "datatable/datatable.h"
#include "matrix/matrix.h"
#include "regression/pcacalc.h"
#include "regression/pcareport.h"
#include "regression/rot3ddata.h"
#include "shell/componentprojection.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int Rows = 10'000;
constexpr int Vars = 500;

// The data of pca_bench.py.
const TDataTable &BigTable(int rows, int cols) {
  static TDataTable *t = nullptr;
  if (t && t->NrOfRows() == rows && t->NrOfColumns() == cols) return *t;
  delete t;
  t = new TDataTable;
  t->Resize(cols, rows);
  for (int c = 1; c <= cols; ++c)
    for (int r = 1; r <= rows; ++r) {
      const long long r0 = r - 1, c0 = c - 1;
      t->SetElem(c, r,
                 10 * std::sin(0.37 * double(r0 * 3 + c0)) +
                     double((r0 * 7919 + c0 * 104729) % 1000) / 100);
      t->SetCellState(c, r, 0);
    }
  return *t;
}

std::vector<int> AllColumns(int n) {
  std::vector<int> cols(static_cast<size_t>(n));
  for (int c = 1; c <= n; ++c) cols[size_t(c - 1)] = c;
  return cols;
}

// Args: rows, variables.
void BM_PCACalculation(benchmark::State &state) {
  const int rows = int(state.range(0)), vars = int(state.range(1));
  const TDataTable &t = BigTable(rows, vars);
  for (auto _ : state) {
    TPCARun run;
    run.Columns = AllColumns(vars);
    run.Scaling = pcaStandardize;
    const TDouble2DArray matD = PCAWorkMatrix(t, run.Columns);
    if (!CalcPCARun(matD, run)) state.SkipWithError("the analysis failed");
    TMatrix scores;
    ProjectOntoLoadings(*t.NumericData(), scores, run.Scaling, run.Eigen, run.Columns);
    benchmark::DoNotOptimize(scores.Mat.data());
  }
}
BENCHMARK(BM_PCACalculation)
    ->Args({Rows, Vars})
    ->Args({2000, 500})
    ->Args({500, 2000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

void BM_PCAReport(benchmark::State &state) {
  const TDataTable &t = BigTable(Rows, Vars);
  TPCARun run;
  run.Columns = AllColumns(Vars);
  run.Scaling = pcaStandardize;
  CalcPCARun(PCAWorkMatrix(t, run.Columns), run);
  TMatrix scores;
  ProjectOntoLoadings(*t.NumericData(), scores, run.Scaling, run.Eigen, run.Columns);
  TPCAReportInput in;
  in.Eigen = &run.Eigen;
  for (int c = 1; c <= Vars; ++c) in.VarNames.push_back(t.ColName(c));
  for (int r = 1; r <= Rows; ++r) in.RowNames.push_back(t.RowName(r));
  in.Scores = &scores;
  for (auto _ : state) {
    const QString report = CreatePCAProtocString(in, u' ', u'.');
    benchmark::DoNotOptimize(report.constData());
  }
}
BENCHMARK(BM_PCAReport)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_Rot3DWindowFrame(benchmark::State &state) {
  BenchApp();
  const TDataTable &t = BigTable(100'000, 3);
  TRot3D display;
  display.SetSize(800, 600);
  ExtractRot3DData(display, t, {1, 2, 3}, {});
  TAutoRotation rotation;
  for (auto _ : state) {
    rotation.Tick(7, 11);
    const std::array<double, 3> a = rotation.ViewAngles(false);
    display.SetViewAngles(a[0], a[1], a[2]);
    benchmark::DoNotOptimize(display.Picture().constBits());
  }
}
BENCHMARK(BM_Rot3DWindowFrame)->Unit(benchmark::kMillisecond);

}  // namespace
