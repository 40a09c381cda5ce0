#!/usr/bin/python3
# Times sklearn's KNeighborsRegressor (k = 7, fit and predict) on the data and the 100 x 100 grid
# of BM_SurfaceGrid (xyzplots_bench.cpp, x and y standardized as the surface does) and runs our
# benchmarks, printing both.
# Usage: bench/xyzplots_bench.py [build folder]  (needs python3-sklearn)
import subprocess
import sys

import numpy as np
from sklearn.neighbors import KNeighborsRegressor

from clustering_bench import data
from statistics_bench import best_of


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    d = data(100000, 3)
    xy, z = d[:, :2], d[:, 2]
    m, s = xy.mean(axis=0), xy.std(axis=0, ddof=1)
    gx = np.linspace(xy[:, 0].min(), xy[:, 0].max(), 100)
    gy = np.linspace(xy[:, 1].min(), xy[:, 1].max(), 100)
    nodes = (np.array([(a, b) for a in gx for b in gy]) - m) / s

    def knn():
        KNeighborsRegressor(n_neighbors=7).fit((xy - m) / s, z).predict(nodes)

    print("sklearn KNeighborsRegressor k=7 fit+predict 100000 rows, 100 x 100 grid: %8.2f ms"
          % best_of(knn))
    sys.stdout.flush()
    subprocess.run([build + "/bench/varelo_bench",
                    "--benchmark_filter=SurfaceGrid|ScatterMatrixRedraw"], check=True)


if __name__ == "__main__":
    main()
