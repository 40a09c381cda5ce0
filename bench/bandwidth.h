// How near a benchmark's work comes to the machine's memory bandwidth: the bytes it must read and
// write, against a plain copy that reads and writes as many in the same process, so that the
// fraction holds on any machine. Benchmarks that set it measure real time.
#pragma once

#include <benchmark/benchmark.h>

// Sets the counters "bytes" (read plus written by one run of the work) and "bw_fraction" (the
// copy's time over the work's time: 1 moves data as fast as memcpy, 0.5 at half its speed).
void SetBandwidthCounters(benchmark::State &State, double Bytes);
