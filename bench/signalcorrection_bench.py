#!/usr/bin/python3
# Times the sliding-window Grubbs spike test with numpy (sliding_window_view, mean and sample
# standard deviation, scipy.stats.t for the critical value) over 20 columns of 10^6 rows of the
# data signalcorrection_bench.cpp builds (width 5, 1 %), then runs our benchmarks, printing both.
# Usage: bench/signalcorrection_bench.py [build folder]
import subprocess
import sys
import time

import numpy as np
from scipy import stats


def bench_values(rows, cols):
    r = np.arange(rows).reshape(-1, 1)
    c = np.arange(1, cols + 1).reshape(1, -1)
    return (np.sin(0.01 * r + c) + ((r * 7919 + c * 104729) % 1000) / 1000.0
            + np.where(r % 997 == 500, 25.0, 0.0))


def spikes(x, n=5, alpha=0.01):
    t = stats.t.ppf(1 - alpha / (2 * n), n - 2)
    crit = (n - 1) / np.sqrt(n) * np.sqrt(t * t / (n - 2 + t * t))
    win = np.lib.stride_tricks.sliding_window_view(x, n, axis=0)
    m = win.mean(axis=-1)
    s = win.std(axis=-1, ddof=1)
    centre = win[..., n // 2]
    return int(((s > 0) & (np.abs(centre - m) > crit * s)).sum())


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    x = bench_values(1_000_000, 20)
    best = float("inf")
    for _ in range(3):
        start = time.perf_counter()
        found = spikes(x)
        best = min(best, time.perf_counter() - start)
    print(f"numpy spike detection 20 x 10^6 (width 5): {best * 1000:.0f} ms, {found} spikes")
    subprocess.run([f"{build}/bench/varelo_bench", "--benchmark_filter=EilersCorrection|SpikeDetection"],
                   check=True)


if __name__ == "__main__":
    main()
