#!/usr/bin/python3
# Times sklearn's single-threaded random forests (100 trees, max_features = 0.5,
# max_samples = 0.5) on the data of rndforest_bench.cpp and runs our benchmark, printing both.
# Usage: bench/rndforest_bench.py [build folder]  (needs python3-sklearn)
import subprocess
import sys
import time

import numpy as np
import sklearn
from sklearn.ensemble import RandomForestClassifier, RandomForestRegressor


def data(rows, cols):
    r = np.arange(rows, dtype=np.int64)[:, None]
    c = np.arange(cols, dtype=np.int64)[None, :]
    return 10 * np.sin(0.37 * (r * 3 + c)) + ((r * 7919 + c * 104729) % 1000) / 100


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    print("sklearn %s" % sklearn.__version__)
    x = data(100000, 20)
    s = x[:, 0] + 0.5 * x[:, 3] - 0.25 * x[:, 7]
    common = dict(n_estimators=100, max_features=0.5, max_samples=0.5, bootstrap=True,
                  oob_score=True, n_jobs=1, random_state=1)
    for name, model, y in (("classifier", RandomForestClassifier(**common), (s > 3).astype(float)),
                           ("regressor", RandomForestRegressor(**common), s)):
        start = time.perf_counter()
        model.fit(x, y)
        print("sklearn %s: %.2f s" % (name, time.perf_counter() - start))
    subprocess.run([build + "/bench/varelo_bench", "--benchmark_filter=BM_RandomForest"], check=True)


if __name__ == "__main__":
    main()
