#!/usr/bin/python3
# Times numpy on the data of statistics_bench.cpp (covariance, eigh) and runs our benchmark of
# the same cases, printing both. Usage: bench/statistics_bench.py [build folder]
import subprocess
import sys
import time

import numpy as np


def bench_data(rows, cols):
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
    for rows, cols in [(2000, 500), (500, 2000)]:
        x = bench_data(rows, cols)
        cov_ms = best_of(lambda: np.cov(x, rowvar=False))
        pca_ms = best_of(lambda: np.linalg.eigh(np.cov(x, rowvar=False)))
        print("numpy cov  %4d x %4d: %9.1f ms" % (rows, cols, cov_ms))
        print("numpy PCA  %4d x %4d: %9.1f ms  (cov + eigh)" % (rows, cols, pca_ms))
    sys.stdout.flush()
    subprocess.run([build + "/bench/varelo_bench", "--benchmark_filter=CalcPCA|CalcCovCorrMatrix"],
                   check=True)


if __name__ == "__main__":
    main()
