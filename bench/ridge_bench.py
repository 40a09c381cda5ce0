#!/usr/bin/python3
# Times scikit-learn's Ridge(solver="svd") looped over the 157 lambda values of the ridge trace
# on the data shape of ridge_bench.cpp (10^4 x 50, standardised columns), then runs our trace
# benchmark on one thread and on all cores. Usage: bench/ridge_bench.py [build folder]
import subprocess
import sys
import time

import numpy as np
from sklearn.linear_model import Ridge


def grid():
    g, lam = [], 0.0
    while lam < 1:
        g.append(lam)
        lam += (round(lam / 0.05) + 1) * 0.001
    return g


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    rng = np.random.default_rng(75)
    x = rng.random((10000, 50))
    y = x @ np.arange(1, 51) + rng.random(10000)
    z = (x - x.mean(axis=0)) / x.std(axis=0, ddof=1)
    best = float("inf")
    for _ in range(3):
        start = time.perf_counter()
        for lam in grid():
            Ridge(alpha=lam, solver="svd").fit(z, y)
        best = min(best, time.perf_counter() - start)
    print("sklearn Ridge(svd) over 157 lambdas 10000 x 50: %8.1f ms" % (best * 1000))
    sys.stdout.flush()
    subprocess.run([build + "/bench/varelo_bench", "--benchmark_filter=RidgeTrace"], check=True)


if __name__ == "__main__":
    main()
