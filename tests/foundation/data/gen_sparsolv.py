#!/usr/bin/python3
# Reference solutions of sparse systems by scipy.sparse.linalg.spsolve, written to sparsolv.json.
# Run by hand once: /usr/bin/python3 gen_sparsolv.py
import json
import numpy as np
import scipy.sparse as sp
import scipy.sparse.linalg as spla

rng = np.random.default_rng(20261215)


def system(name, a):
    a = sp.coo_matrix(a)
    n = a.shape[0]
    b = rng.uniform(-10, 10, n)
    x = spla.spsolve(sp.csc_matrix(a), b)
    return {"name": name, "n": n,
            "rows": (a.row + 1).tolist(), "cols": (a.col + 1).tolist(),
            "vals": [float(v) for v in a.data], "rhs": b.tolist(), "x": x.tolist()}


def dominant(n, density):
    a = sp.random(n, n, density=density, random_state=rng, data_rvs=lambda k: rng.uniform(-1, 1, k))
    return a + sp.diags(rng.uniform(2, 4, n) * np.sign(rng.uniform(-1, 1, n)))


def shuffled_and_scaled(n, density):
    a = dominant(n, density).tocsr()
    perm = rng.permutation(n)
    scale = 10.0 ** rng.uniform(-6, 6, n)
    return sp.diags(scale) @ a[perm, :]


def tridiagonal(n):
    return sp.diags([rng.uniform(-1, 1, n - 1), rng.uniform(3, 4, n), rng.uniform(-1, 1, n - 1)],
                    [-1, 0, 1])


cases = [system("Dominant50", dominant(50, 0.1)),
         system("ShuffledScaled200", shuffled_and_scaled(200, 0.03)),
         system("Tridiagonal1000", tridiagonal(1000)),
         system("Dense12", rng.uniform(-1, 1, (12, 12)) + 3 * np.eye(12))]
with open("sparsolv.json", "w") as f:
    f.write("[\n" + ",\n".join(json.dumps(c) for c in cases) + "\n]\n")
