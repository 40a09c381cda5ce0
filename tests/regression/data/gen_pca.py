# Reference numbers of the principal component analysis on the sample wine.asc (columns 1..13)
# and on seeded random data (40 rows, 4 columns, written to pca_random.txt as the input):
# eigenvalues and loadings by numpy (eigh of X'X/(n-1), of the covariance and of the
# correlation matrix; each eigenvector's largest component positive), scores by scikit-learn's
# PCA (on standardised data with ddof=1 for scaling 2, centred data for scaling 1) with the same
# signs, communalities and the score copy's column shares. Run by hand in this folder:
# python3 gen_pca.py > pca_ref.txt
import numpy as np
from sklearn.decomposition import PCA


def read_wine():
    rows = []
    with open('../../../resources/samples/wine.asc') as f:
        lines = f.read().splitlines()[5:]
    for line in lines:
        parts = line.split('\t')
        if len(parts) >= 16:
            rows.append([float(v) for v in parts[2:15]])
    return np.array(rows)


def out(name, values):
    print(name, ' '.join('%.17g' % v for v in np.atleast_1d(values).ravel()))


def analyse(tag, X, scaling, score_rows):
    n = X.shape[0]
    if scaling == 0:
        m = X.T @ X / (n - 1)
    elif scaling == 1:
        m = np.cov(X, rowvar=False)
    else:
        m = np.corrcoef(X, rowvar=False)
    w, v = np.linalg.eigh(m)
    order = np.argsort(-w, kind='stable')
    w, v = w[order], v[:, order]
    for k in range(v.shape[1]):
        big = np.argmax(np.abs(v[:, k]))
        if v[big, k] < 0:
            v[:, k] = -v[:, k]
    out('%s_s%d_eigenvalues' % (tag, scaling), w)
    out('%s_s%d_loadings' % (tag, scaling), v)  # row j = variable j, column k = component k
    out('%s_s%d_communalities' % (tag, scaling), np.cumsum(v ** 2 * w, axis=1))
    out('%s_s%d_shares' % (tag, scaling), 100 / w.sum() * w)
    if scaling == 0:
        scores = X @ v
    else:
        Z = X - X.mean(axis=0)
        if scaling == 2:
            Z = Z / X.std(axis=0, ddof=1)
        pca = PCA().fit(Z)
        scores = pca.transform(Z)
        # scikit-learn's signs are its own: take ours
        for k in range(scores.shape[1]):
            if np.dot(pca.components_[k], v[:, k]) < 0:
                scores[:, k] = -scores[:, k]
    out('%s_s%d_scores' % (tag, scaling), scores[:score_rows])  # row by row


wine = read_wine()
rng = np.random.default_rng(72)
rand = rng.normal(size=(40, 4)) @ np.array([[2, 0, 0, 0], [1, 1, 0, 0], [0, 0.5, 3, 0],
                                            [0.2, 0, 0, 0.1]]) + np.array([5, -2, 10, 1])
with open('pca_random.txt', 'w') as f:
    for row in rand:
        f.write(' '.join('%.17g' % x for x in row) + '\n')
for s in range(3):
    analyse('wine', wine, s, 12)
    analyse('random', rand, s, 40)
