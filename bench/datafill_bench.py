#!/usr/bin/python3
# Times pandas and numpy on the table of datafill_bench.cpp (10^6 x 20, 10 % empty cells):
# fillna with the column means, interpolate (then the ends filled), and numpy.median with
# numpy.where on every column; then runs our benchmarks of the same cases. Usage:
#   bench/datafill_bench.py [build folder]
import subprocess
import sys

import numpy as np
import pandas as pd

from matrixscaling_bench import best_of


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    r = np.arange(1_000_000).reshape(-1, 1)
    c = np.arange(20).reshape(1, -1)
    m = np.sin(0.37 * r + 0.011 * c * c) + ((r * 7919 + c * 104729) % 1000) / 1000.0 + 1.5
    m[(r * 7919 + c * 104729) % 10 == 0] = np.nan
    df = pd.DataFrame(m)
    full = np.nan_to_num(m)
    cases = {
        "fillna mean": lambda: df.fillna(df.mean()),
        "interpolate": lambda: df.interpolate(limit_direction="both"),
        "median + where": lambda: np.where(full > np.median(full, axis=0), 1.0, 0.0),
    }
    print("numpy %s, pandas %s" % (np.__version__, pd.__version__))
    for name, fn in cases.items():
        print("10^6 x 20 %s: %.1f ms" % (name, best_of(fn)))
    sys.stdout.flush()
    subprocess.run([build + "/bench/varelo_bench",
                    "--benchmark_filter=BM_Impute|DichotomizeColumnsAtMedian|RandomNumbersInto"],
                   check=True)


if __name__ == "__main__":
    main()
