#!/usr/bin/python3
# Times pandas.read_csv on the 100 MB CSV of datatable_files_bench.cpp (a million rows by ten
# numbers) and runs our imports of the same file, printing both. The benchmark makes the file
# first. Needs python3-pandas. Usage: bench/datatable_files_bench.py [build folder]
import os
import subprocess
import sys
import time

import pandas as pd


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    folder = os.environ.get("VARELO_BENCH_DIR", "/tmp")
    subprocess.run([build + "/bench/varelo_bench", "--benchmark_filter=DataTableImport"],
                   check=True)
    path = os.path.join(folder, "varelo_bench_1e6x10.csv")
    best = float("inf")
    for _ in range(3):
        start = time.perf_counter()
        frame = pd.read_csv(path)
        best = min(best, time.perf_counter() - start)
    print("pandas %s read_csv %d x %d: %.0f ms (%.0f MB)"
          % (pd.__version__, frame.shape[0], frame.shape[1], best * 1000.0,
             os.path.getsize(path) / 1e6))


if __name__ == "__main__":
    main()
