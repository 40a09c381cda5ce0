// Global script functions against the routines they call: an FFT of 2^20 values and the product
// of two 500 x 500 matrices, called from a script (only the call is timed) and directly (target:
// the script call within 1.2 times the direct one).
#include "bench/quietstatus.h"
#include "foundation/openarrays.h"
#include "scripting/host/scriptrun.h"
#include "scripting/library/scriptapi.h"
#include "statistics/fastfourier.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

namespace {

// Compares two library routines called from a script with the same work done directly in C++.
// TTimedScript adds two clock procedures to the script API; the script fills its arrays, then
// brackets the call with them, and Run reports the difference as the time of the pass. The direct
// benchmarks take their input from Signal and Square instead. The sizes here are repeated as
// literals in the script texts (1048576 and 500), so both must change together.
constexpr int FourierSize = 1 << 20;
constexpr int MatrixSize = 500;

// Noise of a small linear congruential generator, the same for every run.
TDoubleArray Signal(int n, uint32_t seed) {
  TDoubleArray v(static_cast<size_t>(n));
  for (double &x : v) {
    // Unsigned arithmetic wraps modulo 2^32, and the division maps the seed to -0.5 up to, but not
    // including, 0.5. Seed 1 becomes 1015568748, which gives about -0.264.
    seed = seed * 1664525u + 1013904223u;
    x = double(seed) / 4294967296.0 - 0.5;
  }
  return v;
}

TDouble2DArray Square(int n, uint32_t seed) {
  TDouble2DArray m(static_cast<size_t>(n));
  // Each column has its own seed. The two 500-column matrices start at 1000 and 2000, so their
  // seeds, 1000 to 1499 and 2000 to 2499, do not overlap.
  for (int c = 0; c < n; ++c) m[size_t(c)] = Signal(n, seed + uint32_t(c));
  return m;
}

// The script fills its arrays and marks the timed call with StartClock and StopClock.
struct TTimedScript {
  using TClock = std::chrono::steady_clock;
  TClock::time_point Start, Stop;
  // The handlers capture this, so the object must stay at its address while the provider is
  // registered.
  TTimedScript() {
    TScriptApiProvider p;
    p.Name = QStringLiteral("bench timing");
    p.LibraryHeads = {
        {"procedure StartClock;", [this](TPsCall &) { Start = TClock::now(); }, ""},
        {"procedure StopClock;", [this](TPsCall &) { Stop = TClock::now(); }, ""},
    };
    AddScriptApiProvider(std::move(p));
  }
  // Must use the name given in the constructor; a provider left behind would write its clock
  // values into a destroyed object.
  ~TTimedScript() { RemoveScriptApiProvider(QStringLiteral("bench timing")); }

  // Compiles and runs the whole script in every pass, but hands over only Stop - Start, so filling
  // the arrays and compiling do not count. This needs UseManualTime on the benchmark. A failed
  // script ends the benchmark with an error.
  void Run(benchmark::State &state, const char *script) {
    TScriptOutput compiler, output;
    TQuietStatus status;
    TScriptRunner runner(compiler, output, status);
    const QStringList lines{QString::fromLatin1(script)};
    for (auto _ : state) {
      if (runner.CompileAndExecuteScript(QString(), lines, true) != srCompleted)
        return state.SkipWithError("script failed");
      state.SetIterationTime(std::chrono::duration<double>(Stop - Start).count());
    }
  }
};

void ScriptFFT2e20(benchmark::State &state) {
  TTimedScript t;
  t.Run(state,
        "var Re, Im: TDoubleArray; i, r: integer; begin SetLength(Re, 1048576);"
        " SetLength(Im, 1048576); for i := 0 to High(Re) do begin Re[i] := Random - 0.5;"
        " Im[i] := Random - 0.5; end; StartClock;"
        " r := FFT(Re, Im, fwHamming); StopClock; end.");
}
BENCHMARK(ScriptFFT2e20)->UseManualTime()->Unit(benchmark::kMillisecond);

void DirectFFT2e20(benchmark::State &state) {
  const TDoubleArray re0 = Signal(FourierSize, 1), im0 = Signal(FourierSize, 2);
  TDoubleArray re, im;
  for (auto _ : state) {
    // The results overwrite re and im, so every pass needs the original input again; the copying
    // is kept out of the time.
    state.PauseTiming();
    re = re0;
    im = im0;
    state.ResumeTiming();
    TFastFourier ff;
    ff.SetSpectrumSize(FourierSize);
    ff.SetTukeyAlpha(0.5);
    ff.SetWeightingWindow(fwHamming);
    ff.Clear();
    for (int k = 0; k < FourierSize; ++k) {
      // The spectrum counts from 1 and the arrays from 0, here and when reading back.
      ff.SetRealSpec(k + 1, re[size_t(k)]);
      ff.SetImagSpec(k + 1, im[size_t(k)]);
    }
    ff.Transform();
    for (int k = 0; k < FourierSize; ++k) {
      re[size_t(k)] = ff.RealSpec(k + 1);
      im[size_t(k)] = ff.ImagSpec(k + 1);
    }
    benchmark::DoNotOptimize(re.data());
  }
}
BENCHMARK(DirectFFT2e20)->Unit(benchmark::kMillisecond);

void ScriptMatrixMult500(benchmark::State &state) {
  TTimedScript t;
  t.Run(state,
        "var A, B, T: TDouble2DArray; i, j, r: integer; begin SetLength(A, 500, 500);"
        " SetLength(B, 500, 500); for i := 0 to 499 do for j := 0 to 499 do begin"
        " A[i][j] := Random - 0.5; B[i][j] := Random - 0.5; end; StartClock;"
        " r := MatrixMult(A, B, T); StopClock; end.");
}
BENCHMARK(ScriptMatrixMult500)->UseManualTime()->Unit(benchmark::kMillisecond);

void DirectMatrixMult500(benchmark::State &state) {
  const TDouble2DArray a = Square(MatrixSize, 1000), b = Square(MatrixSize, 2000);
  for (auto _ : state) {
    // Declared inside the loop so that every pass starts with an empty result, as T does in the
    // script.
    TDouble2DArray t;
    MatrixMult(a, b, t);
    benchmark::DoNotOptimize(t.data());
  }
}
BENCHMARK(DirectMatrixMult500)->Unit(benchmark::kMillisecond);

}  // namespace
