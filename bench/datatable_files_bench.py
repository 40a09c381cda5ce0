#!/usr/bin/python3
# Times pandas.read_csv on the CSV files of datatable_files_bench.cpp (ten numbers a row, at
# 10^5 to 10^7 rows) beside our imports of the same files; the target is ours / pandas <= 1.0 at
# every size (pandas' fixed cost bends its curve, so no growth exponent is compared). The
# benchmark makes the files first (1.2 GB at 10^7 rows). Needs python3-pandas.
# Usage: bench/datatable_files_bench.py [build folder]
import os
import sys

import pandas as pd

from benchjson import bench_dir, run_benchmarks
from matrixscaling_bench import best_of

SIZES = [100_000, 1_000_000, 10_000_000]
TARGET = 1.0


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    folder = bench_dir()
    ours = run_benchmarks(build, "DataTableImport")
    print("cores %d, load %s, pandas %s" % (os.cpu_count(), os.getloadavg(), pd.__version__))
    for name, b in ours.items():
        print("%-45s %8.0f ms" % (name, b["ms"]))
    for rows in SIZES:
        name = ("varelo_bench_1e6x10.csv" if rows == 1_000_000
                else "varelo_bench_%dx10.csv" % rows)
        peer = best_of(lambda: pd.read_csv(os.path.join(folder, name)))
        mine = next(v["ms"] for k, v in ours.items()
                    if k.startswith("BM_DataTableImportCSVRows/%d/" % rows))
        print("%8d x 10: ours %6.0f ms, pandas read_csv %6.0f ms: %.2fx (target %.1fx)"
              % (rows, mine, peer, mine / peer, TARGET))


if __name__ == "__main__":
    main()
