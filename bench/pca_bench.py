#!/usr/bin/python3
# Times numpy's cov + eigh + projection on the data of pca_bench.cpp (10^4 x 500, 2000 x 500 and
# 500 x 2000, standardised variables) beside our benchmark of the same work, in rounds, printing
# each round's ratios and their medians; each side the mean of three runs. Then the report and
# the 3D rotation window's frame.
# Usage: bench/pca_bench.py [build folder] [rounds]
import subprocess
import sys
import time

import numpy as np

from benchjson import run_benchmarks, side_by_side

SIZES = ((10000, 500), (2000, 500), (500, 2000))


def data(rows, cols):
    r = np.arange(rows, dtype=np.int64)[:, None]
    c = np.arange(cols, dtype=np.int64)[None, :]
    return 10 * np.sin(0.37 * (r * 3 + c)) + ((r * 7919 + c * 104729) % 1000) / 100


def pca(x):
    z = (x - x.mean(axis=0)) / x.std(axis=0, ddof=1)
    w, v = np.linalg.eigh(np.cov(z, rowvar=False))
    return z @ v[:, ::-1]


def mean_of(runs, f):
    start = time.perf_counter()
    for _ in range(runs):
        f()
    return 1000 * (time.perf_counter() - start) / runs


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    print("numpy %s" % np.__version__)
    inputs = {size: data(*size) for size in SIZES}

    def measure():
        peers = {size: mean_of(3, lambda: pca(inputs[size])) for size in SIZES}
        ours = run_benchmarks(build, "BM_PCACalculation")
        return [("PCA %d x %d" % size,
                 next(v["ms"] for k, v in ours.items()
                      if k.startswith("BM_PCACalculation/%d/%d/" % size)),
                 peers[size]) for size in SIZES]

    side_by_side(rounds, measure)
    subprocess.run([build + "/bench/varelo_bench", "--benchmark_filter=BM_PCAReport|BM_Rot3DWindow"],
                   check=True)


if __name__ == "__main__":
    main()
