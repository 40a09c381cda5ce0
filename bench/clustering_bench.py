#!/usr/bin/python3
# Times scipy.cluster.hierarchy.linkage and sklearn's KNeighborsRegressor on the data of
# clustering_bench.cpp and runs our benchmarks of the same sizes, printing both.
# Usage: bench/clustering_bench.py [build folder]  (needs python3-scipy and python3-sklearn)
import subprocess
import sys

import numpy as np
import scipy
import sklearn
from scipy.cluster.hierarchy import linkage
from sklearn.neighbors import KNeighborsRegressor

from statistics_bench import best_of


def data(rows, cols, first=0):
    r = np.arange(first, first + rows, dtype=np.int64)[:, None]
    c = np.arange(cols, dtype=np.int64)[None, :]
    return 10 * np.sin(0.37 * (r * 3 + c)) + ((r * 7919 + c * 104729) % 1000) / 100


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    print("scipy %s, sklearn %s" % (scipy.__version__, sklearn.__version__))
    # Our methods 0..5 are single, complete, ward, weighted (our average linkage), flexible (no
    # peer: weighted stands beside it) and average (our unweighted pair group).
    for n in (1000, 2000, 4000, 8000):
        x = data(n, 3)
        for method in ("single", "complete", "ward", "weighted", "average"):
            ms = best_of(lambda: linkage(x, method=method))
            print("scipy linkage %-8s %5d: %8.2f ms" % (method, n, ms))
    n = 100000
    train = data(n, 2)
    values = data(n, 8)[:, 7]
    queries = data(1000, 2, n)

    def knn():
        KNeighborsRegressor(n_neighbors=5).fit(train, values).predict(queries)

    print("sklearn KNeighborsRegressor fit+predict %d x 1000: %8.2f ms" % (n, best_of(knn)))
    # The learner's lists: 100 neighbours of each of 20000 objects in 3 variables.
    n = 20000
    x = data(n, 4)
    train, values = x[:, :3], x[:, 3]
    vi = np.linalg.inv(np.cov(train, rowvar=False))
    for name, kw in (("euclidean", {}), ("manhattan", {"metric": "manhattan"}),
                     ("mahalanobis", {"metric": "mahalanobis", "metric_params": {"VI": vi},
                                      "algorithm": "ball_tree"})):
        def lists():
            KNeighborsRegressor(n_neighbors=100, **kw).fit(train, values).predict(train)

        print("sklearn KNeighborsRegressor k=100 %-11s %d x %d: %8.2f ms" %
              (name, n, n, best_of(lists)))
    sys.stdout.flush()
    subprocess.run([build + "/bench/varelo_bench",
                    "--benchmark_filter=HierarchicalClustering|EstimateByNearestNb|MBLNeighbourLists"], check=True)


if __name__ == "__main__":
    main()
