#!/usr/bin/python3
# Times numpy on the data of statistics_bench.cpp (covariance, eigh) and runs our benchmark of
# the same cases, printing both and their ratio; each side the best of three runs.
# Usage: bench/statistics_bench.py [build folder]
import os
import subprocess
import sys
import time

import numpy as np

from benchjson import run_benchmarks


def bench_data(rows, cols):
    r = np.arange(rows).reshape(-1, 1)
    c = np.arange(cols).reshape(1, -1)
    return np.sin(0.37 * r + 0.011 * c * c) + ((r * 7919 + c * 104729) % 1000) / 1000.0


def best_of(fn, repeats=3):
    best = float("inf")
    for _ in range(repeats):
        start = time.perf_counter()
        fn()
        best = min(best, time.perf_counter() - start)
    return best * 1000.0


REFERENCE_BLAS = "/usr/lib/x86_64-linux-gnu/blas:/usr/lib/x86_64-linux-gnu/lapack"


def blas_name():
    """Which BLAS numpy's matrix products run on: installing OpenBLAS (the PCA links it) turns the
    system's libblas.so.3 into OpenBLAS, so numpy gets faster beside us."""
    with open("/proc/self/maps") as maps:
        libs = {line.split()[-1] for line in maps if "blas" in line}
    return "OpenBLAS" if any("openblas" in lib for lib in libs) else "reference BLAS"


def again_on_reference_blas(script):
    """Runs the script's numpy half once more on Debian's reference BLAS (the BLAS numpy had here
    before OpenBLAS came), when this run is not that one already and the library is installed."""
    if os.environ.get("VARELO_BENCH_REFERENCE") or not os.path.isdir(REFERENCE_BLAS.split(":")[0]):
        return
    env = dict(os.environ, LD_LIBRARY_PATH=REFERENCE_BLAS, VARELO_BENCH_REFERENCE="1")
    subprocess.run([sys.executable, script], env=env, check=True)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    print("numpy %s on %s" % (np.__version__, blas_name()))
    theirs = {}
    for rows, cols in [(2000, 500), (500, 2000)]:
        x = bench_data(rows, cols)
        theirs[("CalcCovCorrMatrix", rows, cols)] = best_of(lambda: np.cov(x, rowvar=False))
        theirs[("CalcPCA", rows, cols)] = best_of(lambda: np.linalg.eigh(np.cov(x, rowvar=False)))
    for (what, rows, cols), ms in theirs.items():
        label = "cov" if what == "CalcCovCorrMatrix" else "PCA"
        print("numpy %-4s %4d x %4d: %9.1f ms%s" % (label, rows, cols, ms,
                                                  "  (cov + eigh)" if label == "PCA" else ""))
    sys.stdout.flush()
    if os.environ.get("VARELO_BENCH_REFERENCE"):
        return
    again_on_reference_blas(__file__)
    runs = run_benchmarks(build, "BM_CalcPCA|BM_CalcCovCorrMatrix",
                          extra=["--benchmark_repetitions=3"])
    print("ours, each beside numpy on OpenBLAS:")
    for b in runs.values():
        what, rows, cols = b["run_name"].split("/")[:3]
        what = what[3:]
        key = (what, int(rows), int(cols))
        if b.get("run_type") != "iteration" or key not in theirs:
            continue
        print("ours  %-17s %4s x %4s: %9.1f ms  %5.2fx numpy" % (what, rows, cols, b["ms"],
                                                                 b["ms"] / theirs[key]))


if __name__ == "__main__":
    main()
