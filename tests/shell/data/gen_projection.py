# Writes projection.txt: data matrices (column 1 an object number outside the analysis) and their
# scores on the principal components of columns 2..5 by scikit-learn's PCA (numpy's SVD gives the
# same components): type 0 uncentred, type 1 centred on the projected data, type 2 standardised
# with the sample standard deviation, a constant column dropping out. Signs are normalised by the
# test. Run with Debian's python3 (numpy, scikit-learn) in this folder.
import numpy as np
from sklearn.decomposition import PCA

rng = np.random.default_rng(46)
mix = np.array([[1.0, 0.5, 0.2, 0.0], [0.0, 1.0, 0.7, 0.3], [0.0, 0.0, 1.0, 0.9],
                [0.0, 0.0, 0.0, 0.4]])
X = rng.normal(size=(30, 4)) @ mix + [3.0, -1.0, 0.5, 8.0]
Y = rng.normal(size=(12, 4)) @ mix + [2.0, 0.0, 1.0, 7.0]
X2 = X.copy()
X2[:, 2] = 4.25

pca = PCA().fit(X)
W = pca.components_  # rows: components
scores0 = X @ W.T
scores1 = pca.transform(X)
scores1y = (Y - Y.mean(axis=0)) @ W.T
sd = X2.std(axis=0, ddof=1)
Z = np.where(sd > 0, (X2 - X2.mean(axis=0)) / np.where(sd > 0, sd, 1), 0.0)
scores2 = PCA().fit_transform(Z)


def with_numbers(m):
    return np.column_stack([np.arange(1, len(m) + 1), m])


with open("projection.txt", "w") as f:
    for name, m in [("X", with_numbers(X)), ("Y", with_numbers(Y)), ("X2", with_numbers(X2)),
                    ("S0", scores0), ("S1", scores1), ("S1Y", scores1y), ("S2", scores2)]:
        f.write(f"{name} {m.shape[0]} {m.shape[1]}\n")
        for row in m:
            f.write(" ".join(repr(float(v)) for v in row) + "\n")
