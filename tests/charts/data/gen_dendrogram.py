# Leaf orders, merge heights and cuts of scipy's hierarchical clustering, arranged as the
# dendrogram orders a tree. Run by hand: /usr/bin/python3 gen_dendrogram.py > dendrogram.txt
import numpy as np
from scipy.cluster.hierarchy import dendrogram, fcluster, linkage

rng = np.random.default_rng(45)
X = np.round(rng.normal(0, 4, (14, 2)), 3)
n = len(X)
# scipy method, our method number, our distance mode number, squared heights
methods = [("single", 0, 2, False), ("complete", 1, 2, False), ("average", 5, 2, False),
           ("weighted", 3, 2, False), ("ward", 2, 3, True)]

print(n)
for x in X:
    print(repr(float(x[0])), repr(float(x[1])))
for name, method, mode, squared in methods:
    Z = linkage(X, name)
    largest = {i: i for i in range(n)}
    for k, row in enumerate(Z):
        a, b = int(row[0]), int(row[1])
        if largest[a] > largest[b]:
            a, b = b, a
        largest[n + k] = largest[b]
        # our first member is the one whose largest object is smaller; every merge but the
        # root lists its second member's leaves first
        Z[k, 0], Z[k, 1] = (a, b) if k == n - 2 else (b, a)
    leaves = dendrogram(Z, no_plot=True)["leaves"]
    heights = Z[:, 2] ** 2 if squared else Z[:, 2]
    print(method, mode)
    print(" ".join(str(i + 1) for i in leaves))
    print(" ".join(repr(float(h)) for h in heights))
    for lo, hi in [(2, 3), (6, 7), (9, 10)]:
        t = (Z[lo, 2] + Z[hi, 2]) / 2
        cut = t * t if squared else t
        print(repr(float(cut)), " ".join(str(c) for c in fcluster(Z, t, "distance")))
