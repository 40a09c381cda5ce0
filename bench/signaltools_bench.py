#!/usr/bin/python3
# Times numpy.convolve (moving average L = 11, POL 25 as a convolution with savgol_coeffs) and
# scipy.signal.medfilt (L = 11) over 20 columns of 10^6 rows of the data signaltools_bench.cpp
# builds, then runs our benchmarks of the same cases, printing both.
# Usage: bench/signaltools_bench.py [build folder]
import subprocess
import sys
import time

import numpy as np
from scipy import signal


def bench_values(rows, cols):
    r = np.arange(rows).reshape(-1, 1)
    c = np.arange(cols).reshape(1, -1)
    return np.sin(0.01 * r + c) + ((r * 7919 + c * 104729) % 1000) / 1000.0


def best_of(fn, repeats=3):
    best = float("inf")
    for _ in range(repeats):
        start = time.perf_counter()
        fn()
        best = min(best, time.perf_counter() - start)
    return best * 1000.0


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    data = bench_values(1000000, 20)
    cols = [np.ascontiguousarray(data[:, c]) for c in range(20)]
    ma = np.ones(11) / 11
    pol = signal.savgol_coeffs(25, 2, use="dot")
    print("numpy %s, scipy %s" % (np.__version__, __import__("scipy").__version__))
    print("numpy.convolve MA11, 20 x 10^6: %.1f ms" %
          best_of(lambda: [np.convolve(x, ma, mode="same") for x in cols]))
    print("numpy.convolve POL25, 20 x 10^6: %.1f ms" %
          best_of(lambda: [np.convolve(x, pol, mode="same") for x in cols]))
    print("scipy.signal.medfilt 11, 20 x 10^6: %.1f ms" %
          best_of(lambda: [signal.medfilt(x, 11) for x in cols]))
    subprocess.run([build + "/bench/varelo_bench",
                    "--benchmark_filter=BM_PerformFiltering|BM_CorrFunction"], check=True)


if __name__ == "__main__":
    main()
