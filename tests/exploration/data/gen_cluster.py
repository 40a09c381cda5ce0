"""Reference trees of the cluster analysis windows on wine.asc (run by hand with Debian's
python3-scipy and python3-numpy: /usr/bin/python3 gen_cluster.py > cluster_py.txt).

Objects: the 178 wines over the 13 constituents (columns 1..13), each column standardized
(ddof 1). For each method: the merge heights, the Newick text (branch lengths as the window
writes them, names quoted as it quotes them) and a cut between merges n - 8 and n - 7 with its
fcluster partition and the sum of squared distances from the class means.
Variables: the 14 columns over wines 41..100, each profile standardized; the correlations and the
Ward tree of the profiles (heights squared, as the window's squared Euclidean distance gives).

Our first member of a merge is the one whose largest object is smaller.
"""
import os

import numpy as np
from scipy.cluster.hierarchy import fcluster, linkage

HERE = os.path.dirname(os.path.abspath(__file__))
ASC = os.path.join(HERE, "..", "..", "..", "resources", "samples", "wine.asc")


def load():
    lines = open(ASC, encoding="cp1252").read().splitlines()
    header = lines[4].split("\t")[1:]
    names = [h.strip('"') for h in header]
    rows = [l.split("\t") for l in lines[5:] if l.count("\t") > 5]
    return names, [r[1] for r in rows], np.array([[float(v) for v in r[2:]] for r in rows])


def length(v):
    return "0.0000" if v == 0 else "%.4E" % v


def leaf(name):
    name = name.replace(" ", "_")
    if any(c in name for c in "(),:;'"):
        return "'" + name.replace("'", "''") + "'"
    return name


def ordered(Z, n):
    largest = {i: i for i in range(n)}
    merges = []
    for k, row in enumerate(Z):
        a, b = int(row[0]), int(row[1])
        if largest[a] > largest[b]:
            a, b = b, a
        largest[n + k] = largest[b]
        merges.append((a, b))
    return merges


def newick(merges, heights, names):
    n = len(names)
    parent = {}
    for k, (a, b) in enumerate(merges):
        parent[a] = parent[b] = k

    def item(i):
        h = heights[parent[i]] if i in parent else 0.0
        if i < n:
            return leaf(names[i]) + ":" + length(h)
        k = i - n
        a, b = merges[k]
        s = "(" + item(a) + "," + item(b) + ")"
        if i in parent:
            s += ":" + length(abs(h - heights[k]))
        return s

    import sys
    sys.setrecursionlimit(10000)
    return ("(" + item(2 * n - 2) + ");").replace(",(", ",|(")


def main():
    names, rows, X = load()
    Z13 = X[:, :13]
    S = (Z13 - Z13.mean(axis=0)) / Z13.std(axis=0, ddof=1)
    n = len(S)
    print("objects", n)
    # scipy method, our method number, our distance mode number, squared heights
    for name, method, mode, squared in [("single", 0, 2, False), ("complete", 1, 2, False),
                                        ("average", 5, 2, False), ("weighted", 3, 2, False),
                                        ("ward", 2, 3, True)]:
        Z = linkage(S, name)
        heights = Z[:, 2] ** 2 if squared else Z[:, 2]
        print("method", method, mode)
        print("heights", " ".join(repr(float(h)) for h in heights))
        print("newick", newick(ordered(Z, n), heights, rows))
        t = (Z[n - 9, 2] + Z[n - 8, 2]) / 2
        labels = fcluster(Z, t, "distance")
        ss = sum(((S[labels == c] - S[labels == c].mean(axis=0)) ** 2).sum()
                 for c in np.unique(labels))
        print("cut", repr(float(t * t if squared else t)), " ".join(str(c) for c in labels))
        print("ss", repr(float(ss)))
    P = X[40:100, :].T
    m = P.shape[1]
    V = (P - P.mean(axis=1, keepdims=True)) / P.std(axis=1, ddof=1, keepdims=True)
    r = np.corrcoef(P)
    print("profiles", m, len(names))
    print("corr", " ".join(repr(float(r[i, j])) for i in range(len(names))
                           for j in range(i + 1, len(names))))
    Z = linkage(V, "ward")
    heights = Z[:, 2] ** 2
    print("heights", " ".join(repr(float(h)) for h in heights))
    print("newick", newick(ordered(Z, len(names)), heights, names))


main()
