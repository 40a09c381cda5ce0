#!/usr/bin/python3
"""Reference numbers for the matrix linear algebra, statistics and distance tests: matrixlinalg.json.

Run once by hand with Debian's python3 (python3-numpy, python3-scipy); the tests read only the
JSON. Every matrix is stored as a list of columns (cols[c][r] is the element in row r, column c).
Singular values are sorted descending (numpy's order); the test sorts its own values likewise.
Skewness and kurtosis: the matrix divides the third and fourth moment sums by n but scales them
with the sample deviation, so scipy's biased values are rescaled by ((n - 1) / n)^(3/2) and
((n - 1) / n)^2.
"""
import json
import os

import numpy as np
from scipy import stats
from scipy.spatial.distance import pdist, squareform

rng = np.random.default_rng(20261215)


def cols(a):
    """Columns of a 2-D array (rows x columns) as lists."""
    return [list(map(float, a[:, c])) for c in range(a.shape[1])]


def svd_case(rows, columns):
    a = rng.normal(size=(rows, columns))
    return {"matrix": cols(a), "singular": list(map(float, np.linalg.svd(a, compute_uv=False)))}


def square_case(n, exchange):
    a = rng.uniform(-2, 2, size=(n, n))
    if exchange:
        a[0, 0] = 0.0  # a zero leading pivot: factorisation needs a row exchange
    return {"matrix": cols(a), "inverse": cols(np.linalg.inv(a)), "determinant": float(np.linalg.det(a))}


def norm_case(rows, columns):
    a = rng.normal(size=(rows, columns))
    return {
        "matrix": cols(a),
        "colwise": float(np.linalg.norm(a, 1)),
        "rowwise": float(np.linalg.norm(a, np.inf)),
        "spectral": float(np.linalg.norm(a, 2)),
        "frobenius": float(np.linalg.norm(a, "fro")),
    }


def distance_case(rows, columns):
    a = rng.normal(size=(rows, columns))
    a[3, :] = 0.0  # an all-zero object
    dot = a @ a.T
    sq = np.diag(dot)
    with np.errstate(invalid="ignore", divide="ignore"):
        jaccard = dot / (sq[:, None] + sq[None, :] - dot)
        dice = 2 * dot / (sq[:, None] + sq[None, :])
    for m in (jaccard, dice):
        m[~np.isfinite(m)] = 0.0
        np.fill_diagonal(m, 0.0)
    return {
        "matrix": cols(a),
        "euclidean": cols(squareform(pdist(a, "euclidean"))),
        "cityblock": cols(squareform(pdist(a, "cityblock"))),
        "sqeuclidean": cols(squareform(pdist(a, "sqeuclidean"))),
        "jaccard": cols(jaccard),
        "dice": cols(dice),
    }


def stats_case(rows, columns):
    a = rng.gamma(2.0, 1.5, size=(rows, columns))
    b = a + rng.normal(scale=0.7, size=(rows, columns))
    x = a.T.ravel()  # columns outer, rows inner
    n = len(x)
    f = (n - 1) / n
    return {
        "matrix": cols(a),
        "other": cols(b),
        "mean": float(np.mean(x)),
        "variance": float(np.var(x, ddof=1)),
        "quartiles": [float(np.quantile(x, p, method="weibull")) for p in (0.25, 0.5, 0.75)],
        "skew": float(stats.skew(x, bias=True) * f ** 1.5),
        "kurt": float(stats.kurtosis(x, fisher=False, bias=True) * f ** 2 - 3),
        "skewSample": float(stats.skew(x, bias=False)),
        "kurtSample": float(stats.kurtosis(x, fisher=True, bias=False)),
        "geometric": float(stats.gmean(x)),
        "harmonic": float(stats.hmean(x)),
        "correlation": float(np.corrcoef(x, b.T.ravel())[0, 1]),
        "columnMeans": list(map(float, a.mean(axis=0))),
        "columnStdDevs": list(map(float, a.std(axis=0, ddof=1))),
        "square": cols(a.T @ a / 3.0),
    }


fixture = {
    "svd": [svd_case(40, 25) for _ in range(3)] + [svd_case(10, 15)],
    "square": [square_case(6, False), square_case(7, True), square_case(12, False)],
    "norms": [norm_case(9, 5), norm_case(4, 11)],
    "distances": distance_case(12, 5),
    "stats": stats_case(30, 7),
}

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "matrixlinalg.json")
with open(out, "w") as f:
    json.dump(fixture, f, indent=0)
    f.write("\n")
