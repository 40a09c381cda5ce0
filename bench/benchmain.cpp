// The benchmark run: the benchmarks, then the end of the worlds built on the application and of
// the application itself, before the statics go.
#include "benchapp.h"
#include "shell/freedmemory.h"

#include <benchmark/benchmark.h>

int main(int argc, char **argv) {
  SetUpAllocator();  // the benchmarks measure the program as it runs
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  EndBenchApp();
  return 0;
}
