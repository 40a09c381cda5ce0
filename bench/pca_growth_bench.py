#!/usr/bin/python3
# How the time of a PCA (covariance + all eigenvectors) grows with the number of variables, ours
# beside numpy's cov + eigh on the same data (bench_data of statistics_bench.py, 2000 rows): the
# exponent b of time ~ variables^b fitted by least squares on the logarithms. Ours should grow no
# faster than numpy's + 0.1. Two rounds, the faster time of each size counts.
# Usage: bench/pca_growth_bench.py [build folder]
import sys

import numpy as np

from benchjson import run_benchmarks
from growth import print_growth
from statistics_bench import bench_data, best_of, blas_name

ROWS = 2000
SIZES = [250, 500, 750, 1000]



def numpy_times():
    times = []
    for cols in SIZES:
        x = bench_data(ROWS, cols)
        times.append(best_of(lambda: np.linalg.eigh(np.cov(x, rowvar=False))))
    return times


def our_times(build):
    runs = run_benchmarks(build, "^BM_PCAGrowth/", extra=["--benchmark_repetitions=3"])
    best = {}
    for b in runs.values():
        if b.get("run_type") == "iteration":
            cols = int(b["run_name"].split("/")[2])
            best[cols] = min(best.get(cols, float("inf")), b["real_time"])
    return [best[c] for c in SIZES]


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    print("numpy %s on %s; PCA of %d rows" % (np.__version__, blas_name(), ROWS))
    ours, theirs = [float("inf")] * len(SIZES), [float("inf")] * len(SIZES)
    for _ in range(2):
        theirs = [min(a, b) for a, b in zip(theirs, numpy_times())]
        ours = [min(a, b) for a, b in zip(ours, our_times(build))]
    print("%9s %10s %10s %8s" % ("variables", "ours ms", "numpy ms", "ratio"))
    for cols, a, b in zip(SIZES, ours, theirs):
        print("%9d %10.1f %10.1f %8.2f" % (cols, a, b, a / b))
    print_growth("PCA of %d rows" % ROWS, SIZES, ours, theirs, "numpy")


if __name__ == "__main__":
    main()
