// The time from an abort to the end of a long computation: Work runs on a thread, CalcAbort is
// set after Delay, and the seconds from then until Work returns are the iteration's time.
#pragma once

#include "foundation/calcprogress.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <thread>

inline void MeasureStopTime(benchmark::State &state, const std::function<void()> &Work,
                            std::chrono::milliseconds Delay) {
  for (auto _ : state) {
    CalcAbort = false;
    std::thread worker(Work);
    std::this_thread::sleep_for(Delay);
    const auto aborted = std::chrono::steady_clock::now();
    CalcAbort = true;
    worker.join();
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - aborted).count());
    CalcAbort = false;
  }
}
