#!/usr/bin/python3
# Reference results of the asymmetric Whittaker smoother, each pass solved by
# scipy.sparse.linalg.spsolve, written to whittaker.json. Run by hand once:
# /usr/bin/python3 gen_whittaker.py
import json
import numpy as np
import scipy.sparse as sp
import scipy.sparse.linalg as spla

rng = np.random.default_rng(1215)


def smooth_block(y, upper, p, lam, num_iter):
    n = len(y)
    d = sp.diags([1.0, -2.0, 1.0], [0, 1, 2], shape=(n - 2, n))
    penalty = lam * (d.T @ d)
    w = np.ones(n)
    z = np.zeros(n)
    for _ in range(num_iter):
        z = spla.spsolve(sp.csc_matrix(penalty + sp.diags(w)), w * y)
        if upper:
            w = np.where(y > z, 1 - p, p)
        else:
            w = np.where(y >= z, p, 1 - p)
    return z


def smooth(y, upper, p, lam, num_iter):
    n = len(y)
    if n < 600:
        return smooth_block(y, upper, p, lam, num_iter)
    z = np.zeros(n)
    start = 0
    while start < n:
        last = start >= n - 600
        end = n if last else start + 400
        r = smooth_block(y[start:end], upper, p, lam, num_iter)
        if start == 0:
            z[:end] = r
        else:
            for j in range(50, 149):
                t = (j - 50) / 100
                z[start + j] = (1 - t) * z[start + j] + t * r[j]
            z[start + 149:end] = r[149:]
        start = n if last else start + 200
    return z


def signal(n):
    x = np.linspace(0, 1, n)
    peaks = sum(a * np.exp(-((x - c) / 0.01) ** 2) for a, c in [(5, 0.2), (3, 0.5), (8, 0.83)])
    return 2 + np.sin(3 * x) + peaks + rng.normal(0, 0.05, n)


def case(name, n, upper, p, lam, num_iter):
    y = signal(n)
    return {"name": name, "upper": upper, "p": p, "lambda": lam, "iter": num_iter,
            "y": y.tolist(), "z": smooth(y, upper, p, lam, num_iter).tolist()}


cases = [case("Lower200", 200, False, 0.01, 1e3, 6),
         case("Upper150", 150, True, 0.05, 50.0, 3),
         case("Plain80", 80, False, 0.5, 10.0, 1),
         case("Three", 3, False, 0.1, 2.0, 2),
         case("Blocks1000", 1000, False, 0.02, 1e4, 4),
         case("Blocks1750Upper", 1750, True, 0.03, 300.0, 3)]
with open("whittaker.json", "w") as f:
    f.write("[\n" + ",\n".join(json.dumps(c) for c in cases) + "\n]\n")
