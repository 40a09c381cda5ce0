#!/usr/bin/python3
# Runs the File menu benchmarks of filemenu_bench.cpp (the main window's CSV load, .idt save and
# load, the grid's copy of 10^5 rows) and the row sort and shuffle of datatools_bench.cpp, and
# times their peers side by side: pandas.read_csv of the same CSV, copying the saved .idt file
# (also with the copy synced to the disk, as our save syncs before its rename), sort_values by one
# column and numpy's rows indexed by a permutation. Needs python3-pandas.
# Usage: bench/filemenu_bench.py [build folder]
import os
import shutil
import sys

import pandas as pd

from benchjson import bench_dir, run_benchmarks
from datatools_bench import wide_table
from matrixscaling_bench import best_of


def synced_copy(source, target):
    shutil.copyfile(source, target)
    with open(target, "rb+") as f:
        os.fsync(f.fileno())


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    folder = bench_dir()
    # The window's run first and alone, so that its resident memory holds no other table.
    ours = run_benchmarks(build, "FileMenu|GridCopyRows")
    ours.update(run_benchmarks(build, "SortRowsByOneColumn|ShuffleRows"))
    csv = os.path.join(folder, "varelo_bench_1000000x20.csv")
    idt = os.path.join(folder, "varelo_bench_menu.idt")
    copy = idt + ".copy"
    peers = {"read_csv": best_of(lambda: pd.read_csv(csv), 2),
             "copy": best_of(lambda: shutil.copyfile(idt, copy)),
             "synced copy": best_of(lambda: synced_copy(idt, copy))}
    os.remove(copy)
    m, df, perm = wide_table()
    peers["sort_values"] = best_of(lambda: df.sort_values(0))
    peers["permutation"] = best_of(lambda: m[perm])
    print("cores %d, load %s, pandas %s" % (os.cpu_count(), os.getloadavg(), pd.__version__))
    # The save keeps its sync before the rename: its target is against the synced copy, the
    # plain copy is shown beside it.
    rows = [("File, Load, CSV 10^6 x 20", "BM_FileMenuLoadCSV", "read_csv", 1.5),
            ("File, Save .idt", "BM_FileMenuSaveIDT", "copy", None),
            ("File, Save .idt", "BM_FileMenuSaveIDT", "synced copy", 1.5),
            ("File, Load .idt", "BM_FileMenuLoadIDT", "copy", 2.5),
            ("sort 10^6 x 20 rows by one column", "BM_SortRowsByOneColumn", "sort_values", 1.0),
            ("shuffle 10^6 x 20 rows", "BM_ShuffleRows", "permutation", 1.0)]
    for label, bench, peer, target in rows:
        b = next(v for k, v in ours.items() if k.startswith(bench))
        pause = b.get("longest_pause_ms")
        print("%-36s ours %7.0f ms, %-11s %7.0f ms: %.2fx%s%s"
              % (label, b["ms"], peer, peers[peer], b["ms"] / peers[peer],
                 "" if target is None else " (target %.1fx)" % target,
                 "" if pause is None else ", longest pause of the window %.0f ms" % pause))
    load = next(v for k, v in ours.items() if k.startswith("BM_FileMenuLoadIDT"))
    print("resident after the .idt load %.0f MB (%.0f MB without data), data's doubles %.0f MB: "
          "%.2fx (target 2x)" % (load["resident_MB"], load["without_data_MB"], load["doubles_MB"],
                                 load["resident_MB"] / load["doubles_MB"]))
    copy_rows = next(v for k, v in ours.items() if k.startswith("BM_GridCopyRows"))
    print("grid copy of 10^5 x 20 to the clipboard %.0f ms (target 500 ms)" % copy_rows["ms"])


if __name__ == "__main__":
    main()
