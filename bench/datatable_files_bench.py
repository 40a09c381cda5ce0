#!/usr/bin/python3
# Times pandas.read_csv on the CSV files of datatable_files_bench.cpp (ten numbers a row, at
# 125,000 to a million rows) beside our imports of the same files, and the exponent of time
# against size fitted over the four sizes for both. The benchmark makes the files first. Needs
# python3-pandas. Usage: bench/datatable_files_bench.py [build folder]
import os
import sys

import pandas as pd

from benchjson import bench_dir, run_benchmarks
from growth import print_growth
from matrixscaling_bench import best_of

SIZES = [125_000, 250_000, 500_000, 1_000_000]


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    folder = bench_dir()
    ours = run_benchmarks(build, "DataTableImport")
    print("cores %d, load %s, pandas %s" % (os.cpu_count(), os.getloadavg(), pd.__version__))
    for name, b in ours.items():
        print("%-45s %8.0f ms" % (name, b["ms"]))
    ours_t, peer_t = [], []
    for rows in SIZES:
        name = ("varelo_bench_1e6x10.csv" if rows == SIZES[-1]
                else "varelo_bench_%dx10.csv" % rows)
        peer_t.append(best_of(lambda: pd.read_csv(os.path.join(folder, name))))
        ours_t.append(next(v["ms"] for k, v in ours.items()
                           if k.startswith("BM_DataTableImportCSVRows/%d/" % rows)))
        print("%8d x 10: ours %6.0f ms, pandas read_csv %6.0f ms: %.2fx"
              % (rows, ours_t[-1], peer_t[-1], ours_t[-1] / peer_t[-1]))
    print_growth("CSV import", SIZES, ours_t, peer_t, "pandas read_csv")


if __name__ == "__main__":
    main()
