#!/usr/bin/python3
# Times numpy/scipy on the data of matrix_linalg_bench.cpp (X'X, SVD, distance matrix) and runs
# our benchmarks of the same cases, printing both. Usage: bench/matrix_linalg_bench.py [build folder]
import os
import subprocess
import sys

import numpy as np
from scipy.spatial.distance import pdist, squareform

from statistics_bench import again_on_reference_blas, bench_data, best_of, blas_name


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    print("numpy %s on %s" % (np.__version__, blas_name()))
    x = bench_data(20000, 200)
    print("numpy X'X          20000 x 200: %8.1f ms" % best_of(lambda: x.T @ x))
    x = bench_data(500, 200)
    print("numpy SVD (values)   500 x 200: %8.1f ms" % best_of(lambda: np.linalg.svd(x, compute_uv=False)))
    print("numpy SVD (U, s, V)  500 x 200: %8.1f ms" % best_of(lambda: np.linalg.svd(x, full_matrices=False)))
    x = bench_data(2000, 50)
    # Our modes 0..4 are Jaccard and Dice similarities of real values (scipy's jaccard and dice are
    # for booleans; cosine is the measure of the same sums beside them), city block, Euclidean and
    # squared Euclidean distances.
    for metric in ("cosine", "cityblock", "euclidean", "sqeuclidean"):
        print("scipy pdist + squareform 2000 x 50 %-11s: %8.1f ms" %
              (metric, best_of(lambda: squareform(pdist(x, metric)))))
    sys.stdout.flush()
    if os.environ.get("VARELO_BENCH_REFERENCE"):
        return
    again_on_reference_blas(__file__)
    subprocess.run([build + "/bench/varelo_bench",
                    "--benchmark_filter=MatrixSquare|MatrixSpectralNorm|MatrixCalcDistMat"], check=True)


if __name__ == "__main__":
    main()
