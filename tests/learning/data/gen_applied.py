#!/usr/bin/python3
"""Writes applied_ref.txt, what the applicators must give on the sample wine.asc:
- lin_<name>: numpy's estimates of every row from the numbers of wine_<name>.mlb (the constant
  plus coefficient times value, or times (value - mean) / sqrt(variance) for standardised
  coefficients); lin_lda_classes: DichoV2 above the threshold, else DichoV1. The .mlb files were
  stored by the regression window (with constant, through the origin), its discriminant mode
  (target Cultivar1) and the ridge window (lambda 0.1, raw and standardised) on the descriptors
  Alcohol, Malic acid, Flavanoids, Color intensity and the target Proline.
- mbl_<scaling>: scikit-learn's KNeighborsRegressor (5 neighbours, Euclidean, plain average) of
  Proline from those four descriptors, fitted to the memory of the odd rows 1, 3, ..., 177, for
  every row; standardised with the memory's means and sample deviations. mbl_<scaling>_ties:
  rows whose fifth and sixth neighbour lie equally far (the test leaves them out).
Run by hand from this folder with Debian's /usr/bin/python3; the test reads the committed file."""
import struct

import numpy as np
from sklearn.neighbors import KNeighborsRegressor, NearestNeighbors

from gen_rbfnet import read_wine

DESCRIPTORS, PROLINE, K = [1, 2, 7, 10], 13, 5


def read_mlb(fname):
    with open(fname, "rb") as f:
        data = f.read()
    head = struct.unpack_from("<12d", data, 0)
    p = int(head[1])
    at = 12 * 8 + (p + 1) * 56
    coeffs = np.array(struct.unpack_from("<%dd" % (p + 1), data, at))
    stats = np.array(struct.unpack_from("<%dd" % (4 * (p + 1)), data, at + (p + 1) * 8))
    stats = stats.reshape(p + 1, 4)
    return {"std": head[7] != 0, "lda": head[8] != 0, "thresh": head[9], "v1": head[10],
            "v2": head[11], "coeffs": coeffs, "mean": stats[:p, 0], "var": stats[:p, 1]}


def out(f, name, values):
    f.write(name + " " + " ".join(repr(float(v)) for v in values) + "\n")


data = read_wine()
X = data[:, [c - 1 for c in DESCRIPTORS]]
with open("applied_ref.txt", "w") as f:
    for name in ["mlr_const", "mlr_origin", "lda", "ridge_raw", "ridge_std"]:
        m = read_mlb("wine_%s.mlb" % name)
        b, c = m["coeffs"][:-1], m["coeffs"][-1]
        z = (X - m["mean"]) / np.sqrt(m["var"]) if m["std"] else X
        est = c + z @ b
        out(f, "lin_" + name, est)
        if m["lda"]:
            out(f, "lin_lda_classes", np.where(est > m["thresh"], m["v2"], m["v1"]))
    memory = X[0::2]
    y = data[0::2, PROLINE - 1]
    for scaling in ["unscaled", "standardized"]:
        mean = memory.mean(axis=0) if scaling == "standardized" else 0.0
        sd = memory.std(axis=0, ddof=1) if scaling == "standardized" else 1.0
        mem, query = (memory - mean) / sd, (X - mean) / sd
        knn = KNeighborsRegressor(n_neighbors=K, algorithm="brute").fit(mem, y)
        out(f, "mbl_" + scaling, knn.predict(query))
        dist, _ = NearestNeighbors(n_neighbors=K + 1, algorithm="brute").fit(mem).kneighbors(query)
        ties = [r + 1 for r in range(len(X)) if dist[r, K] - dist[r, K - 1] < 1e-9]
        out(f, "mbl_%s_ties" % scaling, ties or [0])
