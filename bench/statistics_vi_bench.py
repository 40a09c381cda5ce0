#!/usr/bin/python3
# Times numpy.fft on the signal of statistics_vi_bench.cpp (our forward transform has the positive
# exponent, which is numpy's ifft times N) and runs our benchmark of the same sizes, printing both.
# Usage: bench/statistics_vi_bench.py [build folder]
import subprocess
import sys

import numpy as np

from statistics_bench import best_of


def signal(n):
    i = np.arange(1, n + 1)
    return np.sin(0.001 * i) + ((i * 7919) % 1000) / 1000.0


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    print("numpy %s" % np.__version__)
    for n in (1 << 10, 1 << 13, 1 << 16, 1 << 20, 1 << 22):
        x = signal(n).astype(complex)
        print("numpy ifft*N %8d: %8.3f ms" % (n, best_of(lambda: np.fft.ifft(x) * n, 10)))
        print("numpy fft    %8d: %8.3f ms" % (n, best_of(lambda: np.fft.fft(x), 10)))
    sys.stdout.flush()
    subprocess.run([build + "/bench/varelo_bench",
                    "--benchmark_filter=FastFourierTransform|FormulaOverRows"], check=True)


if __name__ == "__main__":
    main()
