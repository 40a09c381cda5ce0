#!/usr/bin/python3
# Times scipy.io.savemat and loadmat on a 10^6 x 20 double array (plain, and compressed reading)
# and runs our benchmarks of the same files, printing both. Usage: bench/matfile_bench.py [build folder]
import os
import subprocess
import sys
import time

import numpy as np
import scipy
import scipy.io as sio

from benchjson import bench_dir


def best_of(f, n=3):
    best = float("inf")
    for _ in range(n):
        t = time.perf_counter()
        f()
        best = min(best, time.perf_counter() - t)
    return best * 1000


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    tmp = bench_dir()
    plain = os.path.join(tmp, "varelo_bench.mat")
    packed = os.path.join(tmp, "varelo_bench_z.mat")
    r = np.arange(1000000)[:, None]
    c = np.arange(20)[None, :]
    big = ((r * 7 + c) % 1000) * 0.5
    print("scipy %s" % scipy.__version__)
    print("scipy savemat        10^6 x 20: %8.1f ms" % best_of(lambda: sio.savemat(plain, {"big": big})))
    print("scipy loadmat        10^6 x 20: %8.1f ms" % best_of(lambda: sio.loadmat(plain)))
    sio.savemat(packed, {"big": big}, do_compression=True)
    print("scipy loadmat (zlib) 10^6 x 20: %8.1f ms" % best_of(lambda: sio.loadmat(packed)))
    sys.stdout.flush()
    subprocess.run([build + "/bench/varelo_bench", "--benchmark_filter=BM_Mat(Write|Read)"], check=True)


if __name__ == "__main__":
    main()
