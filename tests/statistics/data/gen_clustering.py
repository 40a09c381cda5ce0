#!/usr/bin/python3
"""Reference numbers for the clustering, nearest-neighbour and polygon tests.

Run by hand once: /usr/bin/python3 gen_clustering.py > clustering.txt
Each line: a name, the number of values, the values (blank-separated).
"""
import numpy as np
from scipy.cluster.hierarchy import linkage
from sklearn.cluster import KMeans
from sklearn.neighbors import KNeighborsRegressor, NearestNeighbors
from matplotlib.path import Path

rng = np.random.default_rng(20261215)


def put(name, values):
    values = np.asarray(values, dtype=float).ravel()
    print(name, len(values), " ".join(repr(float(v)) for v in values))


# Hierarchical clustering: 14 objects with 3 variables, row by row.
h = rng.uniform(0, 10, size=(14, 3))
put("hier_data", h)
for method in ["single", "complete", "average", "weighted", "ward"]:
    z = linkage(h, method=method, metric="euclidean")
    put("hier_" + method + "_pairs", z[:, :2] + 1)  # our leaves count from 1
    put("hier_" + method + "_heights", z[:, 2])

# k-means: 40 objects in 2 variables around three centres, started from the first 3 rows.
km = np.vstack([rng.normal(c, 0.8, size=(13 + i, 2)) for i, c in enumerate([(0, 0), (5, 1), (2, 6)])])
rng.shuffle(km)
put("kmeans_data", km)
fit = KMeans(n_clusters=3, init=km[:3], n_init=1, tol=0, max_iter=1000, algorithm="lloyd").fit(km)
put("kmeans_inertia", [fit.inertia_])
put("kmeans_labels", fit.labels_)
put("kmeans_centres", fit.cluster_centers_)

# Nearest neighbours: 60 training points in 2 variables, 6 queries, k = 5 (no ties).
tx = rng.uniform(-3, 3, size=(60, 2))
ty = np.sin(tx[:, 0]) + 0.5 * tx[:, 1] ** 2
q = rng.uniform(-2.5, 2.5, size=(6, 2))
put("knn_train", tx)
put("knn_values", ty)
put("knn_queries", q)
dist, idx = NearestNeighbors(n_neighbors=5).fit(tx).kneighbors(q)
put("knn_dist", dist)
put("knn_index", idx + 1)
put("knn_mean", KNeighborsRegressor(n_neighbors=5).fit(tx, ty).predict(q))

# Point in polygon: a concave polygon and points away from its boundary.
poly = np.array([(0, 0), (6, 0), (6, 5), (3, 2), (0, 5)], dtype=float)
pts = rng.uniform(-1, 7, size=(40, 2))
put("poly", poly)
put("poly_points", pts)
put("poly_inside", Path(poly).contains_points(pts))
