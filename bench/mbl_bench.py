#!/usr/bin/python3
# Times scikit-learn beside bench/mbl_bench.cpp on one thread: leave-one-out estimates of
# 10^4 x 20 with k = 7 as kneighbors(k + 1, kd tree) plus the averaging without the object, and
# KMeans(init="random", n_init=20, algorithm="lloyd") with k = 10 on 10^5 x 20; then runs our
# benchmarks. Usage: bench/mbl_bench.py [build folder]
import os
import subprocess
import sys
import time

os.environ["OMP_NUM_THREADS"] = "1"
import numpy as np
from sklearn.cluster import KMeans
from sklearn.neighbors import NearestNeighbors


def best_of(n, f):
    t = float("inf")
    for _ in range(n):
        start = time.perf_counter()
        f()
        t = min(t, time.perf_counter() - start)
    return t * 1000


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    rng = np.random.default_rng(78)
    x = rng.random((10000, 20))
    y = x.sum(axis=1) + 0.1 * rng.random(10000)

    def loo():
        nn = NearestNeighbors(n_neighbors=8, algorithm="kd_tree", n_jobs=1).fit(x)
        _, idx = nn.kneighbors(x)
        return (y[idx].sum(axis=1) - y) / 7

    print("sklearn kneighbors(8, kd tree) + averaging 10000 x 20: %8.1f ms" % best_of(3, loo))
    z = rng.random((100000, 20))
    km = lambda: KMeans(10, init="random", n_init=20, algorithm="lloyd").fit(z)
    print("sklearn KMeans(random, n_init=20, lloyd) 100000 x 20, k=10: %8.1f ms" % best_of(1, km))
    sys.stdout.flush()
    subprocess.run([build + "/bench/varelo_bench", "--benchmark_filter=MBL|KMeansOptimize"],
                   check=True)


if __name__ == "__main__":
    main()
