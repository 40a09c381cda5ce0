#!/usr/bin/python3
# Times scikit-learn's predictions on the data of modelapply_bench.cpp on one thread: a
# RandomForestClassifier (100 trees, max_features = 0.5, max_samples = 0.5) fitted to the first
# 10^4 rows predicting 10^6 x 20 rows, and a KNeighborsRegressor (k = 5) fitted to the odd rows
# below 20000 predicting 10^5 x 10 rows; numpy's product for the linear model; then runs our
# benchmarks and prints each beside its peer: the mean of as many runs on the same data as ours
# makes (Google Benchmark's iterations), in rounds, with each round's ratios and their medians.
# Usage: bench/modelapply_bench.py [build folder] [rounds]  (needs python3-sklearn)
import os
import sys
import time

os.environ["OMP_NUM_THREADS"] = "1"
import numpy as np
import sklearn
from sklearn.ensemble import RandomForestClassifier
from sklearn.neighbors import KNeighborsRegressor

from benchjson import run_benchmarks, side_by_side


def data(rows, cols):
    r = np.arange(rows, dtype=np.int64)[:, None]
    c = np.arange(cols, dtype=np.int64)[None, :]
    return 10 * np.sin(0.37 * (r * 3 + c)) + ((r * 7919 + c * 104729) % 1000) / 100


def mean_of(runs, f):
    start = time.perf_counter()
    for _ in range(runs):
        f()
    return 1000 * (time.perf_counter() - start) / runs


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    print("sklearn %s, numpy %s" % (sklearn.__version__, np.__version__))
    x = data(1_000_000, 50)
    b = 0.01 * np.arange(1, 51)
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    xs = np.ascontiguousarray(x[:, :20])
    s = xs[:10_000, 0] + 0.5 * xs[:10_000, 3] - 0.25 * xs[:10_000, 7]
    forest = RandomForestClassifier(n_estimators=100, max_features=0.5, max_samples=0.5,
                                    n_jobs=1, random_state=1).fit(xs[:10_000], s > 3)
    memory = xs[1:20_000:2, :10]
    knn = KNeighborsRegressor(n_neighbors=5, n_jobs=1).fit(memory, memory.sum(axis=1))
    query = np.ascontiguousarray(xs[:100_000, :10])
    rows = (("linear model, 10^6 x 50", "BM_ApplyLinearModel/1", "numpy x @ b"),
            ("  the same on 8 threads", "BM_ApplyLinearModel/8", "numpy x @ b"),
            ("forest, 10^6 x 20", "BM_ApplyForest", "sklearn predict_proba"),
            ("k nearest, 10^5 x 10", "BM_ApplyMemoryBasedLearner", "sklearn KNeighbors predict"))

    def measure():
        peers = {"BM_ApplyLinearModel": mean_of(3, lambda: 3 + x @ b),
                 "BM_ApplyForest": mean_of(2, lambda: forest.predict_proba(xs)),
                 "BM_ApplyMemoryBasedLearner": mean_of(2, lambda: knn.predict(query))}
        ours = run_benchmarks(build, "BM_Apply")
        return [("%s / %s" % (label, peer),
                 next(v for k, v in ours.items() if k.startswith(bench + "/"))["ms"],
                 peers[bench.split("/")[0]]) for label, bench, peer in rows]

    side_by_side(rounds, measure)


if __name__ == "__main__":
    main()
