#!/usr/bin/python3
"""Reference numbers of the data-table cell statistics, written once to cellstats.json.

Quartiles follow R's quantile type 6 (numpy method 'weibull'), percentiles R's type 7 (numpy
'linear'); the covariance-type matrices come from numpy.cov, numpy.corrcoef and plain sums.
Run by hand: /usr/bin/python3 gen_cellstats.py
"""
import json
import numpy as np

rng = np.random.default_rng(20261215)
out = {"quantiles": [], "covar": {}}

samples = [
    [3.5],
    [2.0, -1.0],
    [5.0, 1.0, 4.0],
    list(np.round(rng.normal(10, 3, 7), 3)),
    list(np.round(rng.exponential(2.0, 24), 4)),
    list(np.round(rng.uniform(-50, 50, 101), 2)),
    [1.0, 1.0, 2.0, 2.0, 2.0, 9.0, 9.0, 9.0, 9.0, 12.0],
]
probs = [0, 5, 10, 25, 33.3, 50, 75, 90, 99, 100]
for s in samples:
    x = np.array(s, dtype=float)
    q = np.quantile(x, [0.25, 0.5, 0.75], method="weibull")
    p = [float(np.percentile(x, pr, method="linear")) for pr in probs]
    out["quantiles"].append({
        "values": [float(v) for v in x],
        "quartiles": [float(v) for v in q],
        "probs": probs,
        "percentiles": p,
    })

n, k = 30, 4
X = np.round(rng.normal(0, 1, (n, k)) @ rng.normal(0, 1, (k, k)) + 5, 3)
cross = X.T @ X / (n - 1)
dist = np.array([[((X[:, i] - X[:, j]) ** 2).sum() / (n - 1) for j in range(k)] for i in range(k)])
out["covar"] = {
    "columns": [[float(v) for v in X[:, j]] for j in range(k)],
    "mode0": cross.tolist(),
    "mode1": np.cov(X, rowvar=False, ddof=1).tolist(),
    "mode2": np.corrcoef(X, rowvar=False).tolist(),
    "mode4": dist.tolist(),
}

with open("cellstats.json", "w") as f:
    json.dump(out, f, indent=1)
