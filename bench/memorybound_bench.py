#!/usr/bin/python3
# The five pairs whose work only moves memory, side by side in rounds: a linear model applied to
# 10^6 x 50 on one thread against numpy's x @ b, the rows of 10^6 x 20 shuffled against m[perm],
# a moving average of 11 over 20 x 10^6 against numpy.convolve, the rows of 10^6 x 20 sorted by
# one column against pandas sort_values, and a MAT file of 10^6 x 20 read against scipy loadmat.
# Each peer is timed as the script of its own benchmarks times it. Prints each round's ratios,
# their medians and our fraction of the memory bandwidth (against a copy of as many bytes).
# Usage: bench/memorybound_bench.py [build folder] [rounds]
import os
import statistics
import sys

os.environ["OMP_NUM_THREADS"] = "1"
import numpy as np
import scipy.io as sio

from benchjson import bench_dir, run_benchmarks
from datatools_bench import wide_table
from matrixscaling_bench import best_of
from modelapply_bench import data, mean_of
from signaltools_bench import bench_values

PAIRS = (("linear model 10^6 x 50, 1 thread", "BM_ApplyLinearModel/1/", "x @ b"),
         ("shuffle 10^6 x 20 rows", "BM_ShuffleRows", "m[perm]"),
         ("moving average 11, 20 x 10^6", "BM_PerformFiltering/2/11/", "convolve"),
         ("sort 10^6 x 20 rows by one column", "BM_SortRowsByOneColumn", "sort_values"),
         ("read MAT 10^6 x 20", "BM_MatRead/", "loadmat"))


def peers():
    x, b = data(1_000_000, 50), 0.01 * np.arange(1, 51)
    m, df, perm = wide_table()
    cols = [np.ascontiguousarray(c) for c in bench_values(1_000_000, 20).T]
    ma = np.ones(11) / 11
    mat = os.path.join(bench_dir(), "varelo_bench.mat")
    r, c = np.arange(1_000_000)[:, None], np.arange(20)[None, :]
    sio.savemat(mat, {"big": ((r * 7 + c) % 1000) * 0.5})
    return {"x @ b": lambda: mean_of(3, lambda: 3 + x @ b),
            "m[perm]": lambda: best_of(lambda: m[perm]),
            "convolve": lambda: best_of(lambda: [np.convolve(v, ma, mode="same") for v in cols]),
            "sort_values": lambda: best_of(lambda: df.sort_values(0)),
            "loadmat": lambda: best_of(lambda: sio.loadmat(mat))}


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    timers = peers()
    pattern = "BM_ApplyLinearModel/1/|BM_ShuffleRows|BM_PerformFiltering/2/11/|" \
              "BM_SortRowsByOneColumn|BM_MatRead/"
    ratios, fractions = {}, {}
    for n in range(rounds):
        theirs = {peer: timer() for peer, timer in timers.items()}
        ours = run_benchmarks(build, pattern)
        for label, bench, peer in PAIRS:
            b = next(v for k, v in ours.items() if k.startswith(bench))
            ratios.setdefault(label, []).append(b["ms"] / theirs[peer])
            fractions.setdefault(label, []).append(b["bw_fraction"])
            print("round %d  %-34s ours %7.1f ms, %-11s %7.1f ms: %.2fx, %.0f MB at %.2f of a copy"
                  % (n + 1, label, b["ms"], peer, theirs[peer], ratios[label][-1],
                     b["bytes"] / 1e6, b["bw_fraction"]), flush=True)
    print("cores %d, load %s" % (len(os.sched_getaffinity(0)), os.getloadavg()))
    for label, _, peer in PAIRS:
        print("%-34s vs %-11s %s  median %.2fx, bandwidth fraction %.2f"
              % (label, peer, " ".join("%.2f" % r for r in ratios[label]),
                 statistics.median(ratios[label]), statistics.median(fractions[label])))


if __name__ == "__main__":
    main()
