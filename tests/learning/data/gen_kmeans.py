#!/usr/bin/env python3
"""Writes kmeans_ref.txt: sklearn's KMeans (init = the first K rows, n_init = 1, algorithm =
"lloyd", tol = 0) on the 13 constituents of the wine sample, raw and standardised (sample
deviation), K = 3 and 5: the inertia, every object's cluster renumbered by decreasing size (the
routine's numbering), the centres in that order and the distance table in numpy (diagonal: summed
distance of a cluster's objects to its centre over all objects; elsewhere the distance between
centres). Run by hand from this folder with Debian's /usr/bin/python3; the test reads the
committed file."""
import numpy as np
from sklearn.cluster import KMeans


def wine():
    rows = []
    with open("../../../resources/samples/wine.asc", encoding="cp1252") as f:
        for line in f.read().splitlines()[5:]:
            fields = line.split("\t")
            if len(fields) >= 16:
                rows.append([float(v) for v in fields[2:15]])
    return np.array(rows)


def fmt(v):
    return " ".join(repr(float(x)) for x in np.ravel(v))


out = []
raw = wine()
for scaled in (False, True):
    X = (raw - raw.mean(axis=0)) / raw.std(axis=0, ddof=1) if scaled else raw
    for k in (3, 5):
        km = KMeans(n_clusters=k, init=X[:k], n_init=1, algorithm="lloyd", tol=0, max_iter=1000)
        km.fit(X)
        sizes = np.bincount(km.labels_, minlength=k)
        order = sorted(range(k), key=lambda c: (-sizes[c], c))
        assert len(set(sizes)) == k
        new = {c: i + 1 for i, c in enumerate(order)}
        labels = np.array([new[c] for c in km.labels_])
        centers = km.cluster_centers_[order]
        table = np.zeros((k, k))
        for a in range(k):
            table[a, a] = np.linalg.norm(X[labels == a + 1] - centers[a], axis=1).sum() / len(X)
            for b in range(a + 1, k):
                table[a, b] = table[b, a] = np.linalg.norm(centers[a] - centers[b])
        tag = "%s_k%d" % ("std" if scaled else "raw", k)
        out += [("inertia_" + tag, [km.inertia_]), ("labels_" + tag, labels),
                ("centers_" + tag, centers), ("dist_" + tag, table)]
with open("kmeans_ref.txt", "w") as f:
    for name, v in out:
        f.write(name + " " + fmt(v) + "\n")
