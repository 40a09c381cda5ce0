#!/usr/bin/python3
# Times numpy.percentile on the data of dendrogram_bench.cpp's box statistics (10 columns x 10^6
# rows) and runs our benchmarks, printing both. Usage: bench/boxplot_bench.py [build folder]
import subprocess
import sys

import numpy as np

from statistics_bench import best_of


def data(rows, cols):
    r = np.arange(rows, dtype=np.int64)[:, None]
    c = np.arange(cols, dtype=np.int64)[None, :]
    return 10 * np.sin(0.37 * (r * 3 + c)) + ((r * 7919 + c * 104729) % 1000) / 100


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    print("numpy %s" % np.__version__)
    x = data(1000000, 10)

    def percentiles():
        np.percentile(x, [25, 50, 75], axis=0, method="weibull")
        np.percentile(x, [10, 90], axis=0)

    def everything():
        percentiles()
        x.min(axis=0), x.max(axis=0), x.mean(axis=0)

    print("numpy.percentile quartiles + P10/P90, 10 x 10^6: %8.1f ms" % best_of(percentiles))
    print("  with minimum, maximum and mean:                 %8.1f ms" % best_of(everything))
    sys.stdout.flush()
    subprocess.run([build + "/bench/varelo_bench",
                    "--benchmark_filter=BoxStatistics|DendrogramRepaint"], check=True)


if __name__ == "__main__":
    main()
