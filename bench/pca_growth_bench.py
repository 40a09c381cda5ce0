#!/usr/bin/python3
# How the time of a PCA (covariance + all eigenvectors) grows with the number of variables, ours
# beside numpy's cov + eigh on the same data (bench_data of statistics_bench.py, 2000 rows): the
# exponent b of time ~ variables^b fitted by least squares on the logarithms. Ours should grow no
# faster than numpy's + 0.1. Two rounds, the faster time of each size counts.
# Usage: bench/pca_growth_bench.py [build folder]
import json
import math
import subprocess
import sys

import numpy as np

from statistics_bench import bench_data, best_of, blas_name

ROWS = 2000
SIZES = [250, 500, 750, 1000]


def exponent(sizes, times):
    xs = [math.log(s) for s in sizes]
    ys = [math.log(t) for t in times]
    mx, my = sum(xs) / len(xs), sum(ys) / len(ys)
    return sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sum((x - mx) ** 2 for x in xs)


def numpy_times():
    times = []
    for cols in SIZES:
        x = bench_data(ROWS, cols)
        times.append(best_of(lambda: np.linalg.eigh(np.cov(x, rowvar=False))))
    return times


def our_times(build):
    out = subprocess.run([build + "/bench/varelo_bench", "--benchmark_filter=^BM_PCAGrowth/",
                          "--benchmark_repetitions=3", "--benchmark_format=json"],
                         check=True, capture_output=True, text=True)
    best = {}
    for b in json.loads(out.stdout)["benchmarks"]:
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
    mine, peer = exponent(SIZES, ours), exponent(SIZES, theirs)
    verdict = "within" if mine <= peer + 0.1 else "above"
    print("exponent ours %.2f, numpy %.2f: %s numpy's + 0.1" % (mine, peer, verdict))


if __name__ == "__main__":
    main()
