// What the exchange with Python adds to an AdaBoost fit on 10^5 rows x 50 descriptors (target
// below 50 ms): AdaBoostExchange1e5x50 builds the arrays from the data set, hands X and y to the
// interpreter with the data set and reads the result back, through the AdaBoost scripts' path
// with the fit left out; AdaBoostBaseline1e5x50 is the same run without X and y (the data set's
// own round trip, which every Python run makes). The difference is what AdaBoost adds.
#include "bench/benchapp.h"
#include "datatable/datatable.h"
#include "learning/adaboostcalc.h"
#include "scripting/python/pythonbridge.h"
#include "shell/currentdataset.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Descriptors = 50, Rows = 100000;
const QString Head =
    QStringLiteral("import varelo as vr\r\nfrom varelo import *\r\nimport numpy as np\r\n");
// The classifier script around the fit, with the target as its result.
const QString Exchange =
    Head + QStringLiteral("X = vr.matx\r\ny = np.ravel(vr.maty)\r\nvr.resmat = y\r\n");

bool Ready(benchmark::State &state) {
  BenchApp();
  static const bool ready = StartPythonEngine().Loaded;
  if (!ready) state.SkipWithError("the embedded interpreter did not start");
  TDataTable &t = CurrentDataTable();
  t.Resize(Descriptors + 1, Rows);
  TDoubleArray column(static_cast<size_t>(Rows));
  for (int c = 1; c <= Descriptors + 1; ++c) {
    for (int r = 0; r < Rows; ++r) column[size_t(r)] = c * 0.25 + (r % 97);
    t.CopyDataColumnFromArray(c, column);
  }
  return ready;
}

void AdaBoostExchange1e5x50(benchmark::State &state) {
  if (!Ready(state)) return;
  std::vector<int> descriptors;
  for (int c = 1; c <= Descriptors; ++c) descriptors.push_back(c);
  const TAdaBoostInput in = CheckAdaBoostInput(CurrentDataTable(), descriptors, Descriptors + 1);
  const TAdaBoostFit exchangeOnly = [](int, int, const TDouble2DArray &X, double,
                                       const TDouble2DArray &Y, TDouble2DArray &ResMat,
                                       QString &Msg) {
    ResMat = DataSetResultMatrix();
    return ExecutePyScript(Exchange, nullptr, false, {}, X, Y, ResMat, Msg);
  };
  for (auto _ : state) {
    const TAdaBoostData data = AdaBoostData(CurrentDataTable(), in);
    TDoubleArray fitted;
    QString error;
    if (RunAdaBoostFit(exchangeOnly, data, {}, fitted, error) != 0)
      state.SkipWithError(error.toUtf8().constData());
    benchmark::DoNotOptimize(fitted.data());
  }
}
BENCHMARK(AdaBoostExchange1e5x50)->Unit(benchmark::kMillisecond);

void AdaBoostBaseline1e5x50(benchmark::State &state) {
  if (!Ready(state)) return;
  for (auto _ : state) {
    TDouble2DArray res = DataSetResultMatrix();
    QString error;
    if (ExecutePyScript(Head, nullptr, false, {}, {}, {}, res, error) != 0)
      state.SkipWithError(error.toUtf8().constData());
  }
}
BENCHMARK(AdaBoostBaseline1e5x50)->Unit(benchmark::kMillisecond);

}  // namespace
