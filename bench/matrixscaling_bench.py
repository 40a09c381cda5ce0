#!/usr/bin/python3
# Times numpy and scipy on the data of matrixscaling_bench.cpp (mean, var and percentile of 10^7
# values; Kendall's tau of 10^5 tied pairs; the scalings of 10^6 x 20) and runs our benchmarks of
# the same cases, printing both. Usage: bench/matrixscaling_bench.py [build folder]
import subprocess
import sys
import time

import numpy as np
from scipy import stats


def bench_values(rows, cols):
    r = np.arange(rows).reshape(-1, 1)
    c = np.arange(cols).reshape(1, -1)
    return np.sin(0.37 * r + 0.011 * c * c) + ((r * 7919 + c * 104729) % 1000) / 1000.0


def best_of(fn, repeats=3):
    best = float("inf")
    for _ in range(repeats):
        start = time.perf_counter()
        fn()
        best = min(best, time.perf_counter() - start)
    return best * 1000.0


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    print("numpy %s" % np.__version__)
    x = bench_values(10_000_000, 1)[:, 0]
    ms = [best_of(f) for f in (x.mean, lambda: x.var(ddof=1),
                               lambda: np.percentile(x, [25, 50, 75]))]
    print("numpy 10^7 values: mean %.1f ms, var %.1f ms, percentile %.1f ms, together %.1f ms"
          % (*ms, sum(ms)))
    a = np.floor(8 * bench_values(100_000, 2)[:, 1])
    b = np.floor(50 * bench_values(100_000, 8)[:, 7])
    print("scipy kendalltau 10^5 tied pairs: %.1f ms" % best_of(lambda: stats.kendalltau(a, b)))
    m = bench_values(1_000_000, 20)
    one_liners = {
        "centre": lambda: m - m.mean(axis=0),
        "standardise": lambda: (m - m.mean(axis=0)) / m.std(axis=0, ddof=1),
        "range": lambda: (m - m.min(axis=0)) / (m.max(axis=0) - m.min(axis=0)),
        "q normalisation": lambda: (m - np.median(m, axis=0))
        / np.abs(np.median(m, axis=0) - np.percentile(m, 75, axis=0)),
        "squash": lambda: np.tanh(0.5 * (m - 1)),
    }
    for name, fn in one_liners.items():
        print("numpy 10^6 x 20 %s: %.1f ms" % (name, best_of(fn)))
    sys.stdout.flush()
    subprocess.run([build + "/bench/varelo_bench",
                    "--benchmark_filter=TransformMatrixData|ColumnStatsPasses|KendallAndGamma"],
                   check=True)


if __name__ == "__main__":
    main()
