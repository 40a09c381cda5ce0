#!/usr/bin/python3
# Times sklearn's KNeighborsRegressor (k = 7, fit and predict) on the data and the 100 x 100 grid
# of BM_SurfaceGrid (xyzplots_bench.cpp, x and y standardized as the surface does) beside our
# weighted-average surface, in rounds, printing each round's ratio and their median (each side the
# best of its runs); then the rest of our benchmarks of the file.
# Usage: bench/xyzplots_bench.py [build folder] [rounds]  (needs python3-sklearn)
import subprocess
import sys

import numpy as np
from sklearn.neighbors import KNeighborsRegressor

from benchjson import run_benchmarks, side_by_side
from clustering_bench import data
from statistics_bench import best_of


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    d = data(100000, 3)
    xy, z = d[:, :2], d[:, 2]
    m, s = xy.mean(axis=0), xy.std(axis=0, ddof=1)
    gx = np.linspace(xy[:, 0].min(), xy[:, 0].max(), 100)
    gy = np.linspace(xy[:, 1].min(), xy[:, 1].max(), 100)
    nodes = (np.array([(a, b) for a in gx for b in gy]) - m) / s

    def knn():
        KNeighborsRegressor(n_neighbors=7).fit((xy - m) / s, z).predict(nodes)

    def measure():
        peer = best_of(knn)
        ours = run_benchmarks(build, "BM_SurfaceGrid/100000/0")
        return [("surface 100 x 100, 10^5 points / sklearn kNN",
                 next(iter(ours.values()))["ms"], peer)]

    side_by_side(rounds, measure)
    subprocess.run([build + "/bench/varelo_bench",
                    "--benchmark_filter=SurfaceGrid|ScatterMatrixRedraw"], check=True)


if __name__ == "__main__":
    main()
