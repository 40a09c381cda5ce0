#!/usr/bin/python3
# Times numpy and pandas on the table of datatools_bench.cpp (10^6 x 20): ln(C1) + 2*C2,
# column-wise standardisation, sort_values by one column, indexing by a permutation, corrcoef and
# DataFrame.corr(spearman); then runs our benchmarks of the same cases. Usage:
#   bench/datatools_bench.py [build folder]
import subprocess
import sys

import numpy as np
import pandas as pd

from matrixscaling_bench import best_of


def wide_table():
    """The table of bench/widetable.h as an array, a DataFrame and a permutation of its rows."""
    r = np.arange(1_000_000).reshape(-1, 1)
    c = np.arange(20).reshape(1, -1)
    m = np.sin(0.37 * r + 0.011 * c * c) + ((r * 7919 + c * 104729) % 1000) / 1000.0 + 1.5
    return m, pd.DataFrame(m), np.random.default_rng(56).permutation(len(m))


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    m, df, perm = wide_table()
    cases = {
        "ln(C1) + 2*C2": lambda: np.log(m[:, 0]) + 2 * m[:, 1],
        "standardise columns": lambda: (m - m.mean(axis=0)) / m.std(axis=0, ddof=1),
        "sort_values by one column": lambda: df.sort_values(0),
        "rows indexed by a permutation": lambda: m[perm],
        "corrcoef": lambda: np.corrcoef(m, rowvar=False),
        "corr spearman": lambda: df.corr(method="spearman"),
    }
    print("numpy %s, pandas %s" % (np.__version__, pd.__version__))
    for name, fn in cases.items():
        print("10^6 x 20 %s: %.1f ms" % (name, best_of(fn)))
    sys.stdout.flush()
    subprocess.run([build + "/bench/varelo_bench",
                    "--benchmark_filter=LnPlusTwice|StandardiseColumns|SortRowsByOneColumn|"
                    "ShuffleRows|CorrelationTable"], check=True)


if __name__ == "__main__":
    main()
