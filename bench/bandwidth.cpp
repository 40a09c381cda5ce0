// The copy that gives benchmarks the machine's memory bandwidth.
#include "bandwidth.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>

namespace {

// Seconds of the fastest of a few memcpy of Size bytes between buffers already mapped: the first
// touch of fresh pages is not what the copy should measure.
double CopySeconds(size_t Size) {
  const std::unique_ptr<char[]> from(new char[Size]), to(new char[Size]);
  std::memset(from.get(), 1, Size);
  std::memset(to.get(), 2, Size);
  double best = 1e300;
  for (int round = 0; round < 3; ++round) {
    const auto start = std::chrono::steady_clock::now();
    std::memcpy(to.get(), from.get(), Size);
    benchmark::DoNotOptimize(to.get());
    benchmark::ClobberMemory();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
                              .count());
  }
  return best;
}

}  // namespace

void SetBandwidthCounters(benchmark::State &State, double Bytes) {
  // A copy of half the bytes reads one half and writes the other.
  const double copy = CopySeconds(std::max<size_t>(size_t(Bytes / 2), 1));
  State.counters["bytes"] = Bytes;
  State.counters["copy_ms"] = copy * 1000;
  // A rate counter divides by the run's seconds: the copy's seconds per iteration over the
  // work's.
  State.counters["bw_fraction"] =
      benchmark::Counter(copy * double(State.iterations()), benchmark::Counter::kIsRate);
}
