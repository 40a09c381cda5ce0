#!/usr/bin/python3
# Writes linalg.txt: data matrices and numpy's reference results for the SVD, least squares,
# covariance/correlation, eigen decomposition, PCA and class scatter tests.
# Block format: a line "name columns rows", then one line per column with its values; matrices
# indexed [variable][class] are written with the classes as rows.
# Run by hand: /usr/bin/python3 gen_linalg.py > linalg.txt
import numpy as np

rng = np.random.default_rng(20261215)
blocks = []


def put(name, m):
    m = np.asarray(m, dtype=float)
    rows, cols = m.shape
    lines = ["%s %d %d" % (name, cols, rows)]
    for c in range(cols):
        lines.append(" ".join(repr(float(v)) for v in m[:, c]))
    blocks.append("\n".join(lines))


def vec(name, v):
    put(name, np.asarray(v, dtype=float).reshape(-1, 1))


# SVD: singular values in decreasing order (our routine leaves them unsorted).
A = rng.normal(size=(9, 5))
put("svd_a", A)
vec("svd_a_w", np.linalg.svd(A, compute_uv=False))
B = rng.normal(size=(6, 6))
B[:, 5] = B[:, 0] - 2 * B[:, 3]
put("svd_rankdef", B)
vec("svd_rankdef_w", np.linalg.svd(B, compute_uv=False))

# Least squares, its standard-error factors, and a collinear design (minimum-norm solution).
X = rng.normal(size=(25, 4))
y = X @ np.array([1.5, -2.0, 0.25, 3.0]) + rng.normal(scale=0.1, size=25)
put("mlr_x", X)
vec("mlr_y", y)
vec("mlr_coeffs", np.linalg.lstsq(X, y, rcond=None)[0])
vec("mlr_delta", np.sqrt(np.diag(np.linalg.inv(X.T @ X))))
C = X.copy()
C[:, 3] = C[:, 0] + C[:, 1]
put("mlr_collinear_x", C)
vec("mlr_collinear_coeffs", np.linalg.lstsq(C, y, rcond=1e-12)[0])

# Cross-product matrices of a block: columns 2..6, rows 3..18 of a 20 x 7 data matrix.
D = rng.normal(loc=5.0, scale=2.0, size=(20, 7))
D[:, 2] *= 1e3
put("cov_data", D)
S = D[2:18, 1:6]
n = S.shape[0]
put("cov_mode0", S.T @ S / (n - 1))
put("cov_mode1", np.cov(S, rowvar=False))
put("cov_mode2", np.corrcoef(S, rowvar=False))
put("cov_mode3", np.corrcoef(S, rowvar=False) ** 2)
put("cov_mode4", np.array([[np.sum((S[:, i] - S[:, k]) ** 2) for k in range(5)]
                           for i in range(5)]) / (n - 1))

# Eigen decomposition of a symmetric matrix and PCA of a data matrix (R's prcomp: the squared
# standard deviations are the eigenvalues of the covariance; numpy's SVD of the centred data
# gives the same). Vectors are compared up to sign.
E = rng.normal(size=(8, 8))
E = E + E.T
put("eig_m", E)
vals, vecs = np.linalg.eigh(E)
vec("eig_values", vals)
put("eig_vectors", vecs)
P = rng.normal(size=(40, 6)) @ rng.normal(size=(6, 6))
put("pca_data", P)
for mode, mat in [(0, P.T @ P / (P.shape[0] - 1)), (1, np.cov(P, rowvar=False)),
                  (2, np.corrcoef(P, rowvar=False))]:
    vals, vecs = np.linalg.eigh(mat)
    vec("pca_values_mode%d" % mode, vals[::-1])
    put("pca_vectors_mode%d" % mode, vecs[:, ::-1])
Pc = P - P.mean(axis=0)
u, s, vt = np.linalg.svd(Pc, full_matrices=False)
vec("prcomp_sdev", s / np.sqrt(P.shape[0] - 1))
put("prcomp_rotation", vt.T)

# Class scatter matrices of 3 variables, 12 objects in 3 classes.
Q = rng.normal(size=(12, 3))
cls = np.array([1, 2, 3, 1, 2, 3, 1, 1, 2, 3, 3, 3])
put("scatter_data", Q)
vec("scatter_classes", cls)
grand = Q.mean(axis=0)
means = np.array([Q[cls == k].mean(axis=0) for k in (1, 2, 3)]).T
put("scatter_means", means.T)
put("scatter_vars", np.array([Q[cls == k].var(axis=0, ddof=1) for k in (1, 2, 3)]))
sb = sum((cls == k).sum() * np.outer(means[:, k - 1] - grand, means[:, k - 1] - grand)
         for k in (1, 2, 3))
sw = sum(np.outer(Q[i] - means[:, cls[i] - 1], Q[i] - means[:, cls[i] - 1]) for i in range(12))
put("scatter_between", sb)
put("scatter_within", sw)

print("\n".join(blocks))
