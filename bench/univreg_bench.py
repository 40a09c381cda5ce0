#!/usr/bin/python3
# Times scipy.stats.theilslopes on the 5000 pairs of univreg_bench.cpp and runs our benchmarks,
# printing both. Usage: bench/univreg_bench.py [build folder]  (needs python3-scipy)
import subprocess
import sys

import numpy as np
import scipy
from scipy import stats

from statistics_bench import best_of


def pairs(n):
    i = np.arange(1, n + 1, dtype=float)
    x = 10.0 * i / n + 0.3 * np.sin(1.7 * i)
    return x, 2 + 0.5 * x + np.sin(0.91 * i) + 0.5 * np.cos(2.3 * i)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    print("scipy %s" % scipy.__version__)
    x, y = pairs(5000)
    print("scipy.stats.theilslopes 5000 pairs: %.1f ms" % best_of(lambda: stats.theilslopes(y, x)))
    subprocess.run([build + "/bench/varelo_bench", "--benchmark_filter=UnivReg"], check=True)


if __name__ == "__main__":
    main()
