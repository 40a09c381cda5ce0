#!/usr/bin/python3
# Times sklearn's single-threaded random forests (100 trees, max_features = 0.5,
# max_samples = 0.5) on the data of rndforest_bench.cpp at three sizes and runs our benchmark,
# printing both and the growth of the time with the rows.
# Usage: bench/rndforest_bench.py [build folder]  (needs python3-sklearn)
import sys
import time

import numpy as np
import sklearn
from sklearn.ensemble import RandomForestClassifier, RandomForestRegressor

from benchjson import run_benchmarks
from growth import print_growth

ROWS = 100000
SIZES = (ROWS // 4, ROWS // 2, ROWS)


def data(rows, cols):
    r = np.arange(rows, dtype=np.int64)[:, None]
    c = np.arange(cols, dtype=np.int64)[None, :]
    return 10 * np.sin(0.37 * (r * 3 + c)) + ((r * 7919 + c * 104729) % 1000) / 100


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    print("sklearn %s" % sklearn.__version__)
    x = data(ROWS, 20)
    s = x[:, 0] + 0.5 * x[:, 3] - 0.25 * x[:, 7]
    common = dict(n_estimators=100, max_features=0.5, max_samples=0.5, bootstrap=True,
                  oob_score=True, n_jobs=1, random_state=1)
    peer = {}
    for name, kind, model, y in (
            ("classifier", 1, RandomForestClassifier(**common), (s > 3).astype(float)),
            ("regressor", 0, RandomForestRegressor(**common), s)):
        for rows in SIZES:
            start = time.perf_counter()
            model.fit(x[:rows], y[:rows])
            peer[kind, rows] = 1000 * (time.perf_counter() - start)
            print("sklearn %s %d rows: %.2f s" % (name, rows, peer[kind, rows] / 1000))
    sys.stdout.flush()
    ours = run_benchmarks(build, "BM_RandomForest", show=True)
    ours = {name: b["ms"] for name, b in ours.items()}
    for name, kind in (("classifier", 1), ("regressor", 0)):
        times = [ours["BM_RandomForestTraining/%d/1/%d/iterations:1" %
                      (kind, 0 if rows == ROWS else rows)] for rows in SIZES]
        print_growth("forest %s, one thread" % name, SIZES, times,
                     [peer[kind, rows] for rows in SIZES], "sklearn")


if __name__ == "__main__":
    main()
