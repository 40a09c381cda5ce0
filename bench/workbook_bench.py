#!/usr/bin/python3
# Writes an .xlsx of 10^6 numeric cells (100,000 x 10, openpyxl) and an .xls of 65,536 x 10 cells
# (xlwt), times openpyxl's read-only reading of the .xlsx and runs our benchmarks of both files,
# printing the times. Usage: /usr/bin/python3 bench/workbook_bench.py [build folder]
import os
import subprocess
import sys
import time

import openpyxl
import xlwt

from benchjson import bench_dir


def best_of(f, n=3):
    best = float("inf")
    for _ in range(n):
        t = time.perf_counter()
        f()
        best = min(best, time.perf_counter() - t)
    return best * 1000


def read_openpyxl(path):
    wb = openpyxl.load_workbook(path, read_only=True)
    n = 0
    for row in wb.active.iter_rows(values_only=True):
        n += len(row)
    wb.close()
    return n


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    tmp = bench_dir()
    xlsx = os.path.join(tmp, "varelo_bench_cells.xlsx")
    xls = os.path.join(tmp, "varelo_bench_cells.xls")
    wb = openpyxl.Workbook(write_only=True)
    ws = wb.create_sheet("cells")
    for r in range(100000):
        ws.append([r * 0.5 + c / 7 for c in range(10)])
    wb.save(xlsx)
    book = xlwt.Workbook()
    sheet = book.add_sheet("cells")
    for r in range(65536):
        row = sheet.row(r)
        for c in range(10):
            row.write(c, r * 0.25 + c)
        if r % 1000 == 0:
            sheet.flush_row_data()
    book.save(xls)
    print("openpyxl read-only, 10^6 cells: %.0f ms" % best_of(lambda: read_openpyxl(xlsx)))
    subprocess.run([os.path.join(build, "bench", "varelo_bench"),
                    "--benchmark_filter=BM_ReadXls"], check=True)


if __name__ == "__main__":
    main()
