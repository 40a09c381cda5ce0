#!/usr/bin/python3
# Times numpy's cov + eigh + projection on the data of pca_bench.cpp (10^4 rows x 500 standardised
# variables) and runs our benchmark of the same work, printing both.
# Usage: bench/pca_bench.py [build folder]
import subprocess
import sys
import time

import numpy as np


def data(rows, cols):
    r = np.arange(rows, dtype=np.int64)[:, None]
    c = np.arange(cols, dtype=np.int64)[None, :]
    return 10 * np.sin(0.37 * (r * 3 + c)) + ((r * 7919 + c * 104729) % 1000) / 100


def pca(x):
    z = (x - x.mean(axis=0)) / x.std(axis=0, ddof=1)
    w, v = np.linalg.eigh(np.cov(z, rowvar=False))
    return z @ v[:, ::-1]


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    x = data(10000, 500)
    best = min(timeit(lambda: pca(x)) for _ in range(3))
    print("numpy cov + eigh + projection 10000 x 500: %8.1f ms" % best)
    subprocess.run([build + "/bench/varelo_bench", "--benchmark_filter=BM_PCA|BM_Rot3DWindow"],
                   check=True)


def timeit(f):
    t = time.perf_counter()
    f()
    return (time.perf_counter() - t) * 1000


if __name__ == "__main__":
    main()
