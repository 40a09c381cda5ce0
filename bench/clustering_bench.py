#!/usr/bin/python3
# Times scipy.cluster.hierarchy.linkage and sklearn's KNeighborsRegressor on the data of
# clustering_bench.cpp and runs our benchmarks of the same sizes, printing both and the growth of
# the linkage's time with the rows; each side the best of three runs.
# Usage: bench/clustering_bench.py [build folder]  (needs python3-scipy and python3-sklearn)
import sys

import numpy as np
import scipy
import sklearn
from scipy.cluster.hierarchy import linkage
from sklearn.neighbors import KNeighborsRegressor

from benchjson import run_benchmarks
from growth import print_growth
from statistics_bench import best_of

SIZES = (1000, 2000, 4000, 8000)
# Our methods in their order with the scipy method beside each (flexible has none: weighted).
METHODS = (("single", "single"), ("complete", "complete"), ("ward", "ward"),
           ("average linkage", "weighted"), ("flexible", "weighted"),
           ("unweighted pair group", "average"))


def data(rows, cols, first=0):
    r = np.arange(first, first + rows, dtype=np.int64)[:, None]
    c = np.arange(cols, dtype=np.int64)[None, :]
    return 10 * np.sin(0.37 * (r * 3 + c)) + ((r * 7919 + c * 104729) % 1000) / 100


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    print("scipy %s, sklearn %s" % (scipy.__version__, sklearn.__version__))
    linked = {}
    for n in SIZES:
        x = data(n, 3)
        for method in ("single", "complete", "ward", "weighted", "average"):
            linked[method, n] = best_of(lambda: linkage(x, method=method))
            print("scipy linkage %-8s %5d: %8.2f ms" % (method, n, linked[method, n]))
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
    # Ours the best of three runs too: on a machine whose new memory is slow to map, a first run
    # of the largest size pays for its distance matrix's pages as scipy's later runs do not.
    ours = run_benchmarks(build, "HierarchicalClustering|EstimateByNearestNb|MBLNeighbourLists",
                          show=True, extra=["--benchmark_repetitions=3"])
    ours = {name: b["ms"] for name, b in ours.items()}
    for number, (name, peer) in enumerate(METHODS):
        times = [ours["BM_HierarchicalClustering/%d/%d" % (n, number)] for n in SIZES]
        print_growth("hierarchical %s" % name, SIZES, times,
                     [linked[peer, n] for n in SIZES], "scipy " + peer)


if __name__ == "__main__":
    main()
