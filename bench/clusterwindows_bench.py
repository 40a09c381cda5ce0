#!/usr/bin/python3
# Times scipy.cluster.hierarchy.linkage (Ward) on the data of clusterwindows_bench.cpp and runs our
# benchmark of the cluster analysis window beside it. Usage: bench/clusterwindows_bench.py [build]
import subprocess
import sys
import time

import numpy as np
from scipy.cluster.hierarchy import linkage


def data(rows, cols):
    r = np.arange(rows, dtype=np.int64)[:, None]
    c = np.arange(cols, dtype=np.int64)[None, :]
    return 10 * np.sin(0.37 * (r * 3 + c)) + ((r * 7919 + c * 104729) % 1000) / 100


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    x = data(5000, 13)
    best = min(timed(lambda: linkage(x, "ward")) for _ in range(3))
    print("scipy ward 5000 x 13: %.1f ms" % (best * 1000))
    subprocess.run([build + "/bench/varelo_bench", "--benchmark_filter=BM_HCAWindowWard"],
                   check=True)


def timed(f):
    start = time.perf_counter()
    f()
    return time.perf_counter() - start


main()
