# Reference numbers of the multi-class discriminant analysis on the sample wine.asc (13
# constituents, 3 cultivars) and on a synthetic set of 5 classes (the set is written out too):
# eigenvalues of SW^-1 SB (scipy.linalg.eig), shares (scikit-learn LinearDiscriminantAnalysis,
# solver "eigen"), directions (its scalings_, unit length, sign fixed by the largest component),
# class means of the centred data and class variances (numpy), F and p of every function's
# scores (scipy.stats.f_oneway). Run by hand: python3 gen_mclda.py > mclda_ref.txt
import numpy as np
import scipy.linalg
from scipy import stats
from sklearn.discriminant_analysis import LinearDiscriminantAnalysis


def out(name, values):
    print(name, ' '.join('%.17g' % v for v in np.atleast_1d(values).ravel()))


def wine():
    rows = []
    with open('../../../resources/samples/wine.asc') as f:
        for line in f.read().splitlines()[5:]:
            parts = line.split('\t')
            if len(parts) >= 16:
                rows.append([float(v) for v in parts[2:16]])
    a = np.array(rows)
    return a[:, :13], a[:, 13].astype(int)


def synthetic():
    rng = np.random.default_rng(79)
    centres = rng.normal(0, 3, size=(5, 4))
    y = np.repeat(np.arange(1, 6), [9, 12, 10, 8, 11])
    X = centres[y - 1] + rng.normal(0, 1, size=(len(y), 4)) @ np.diag([1, 2, 0.5, 1.5])
    return np.round(X, 6), y


def reference(tag, X, y):
    n, p = X.shape
    K = y.max()
    D = min(K - 1, p)
    Xc = X - X.mean(axis=0)
    SW = np.zeros((p, p))
    SB = np.zeros((p, p))
    for k in range(1, K + 1):
        Z = Xc[y == k]
        m = Z.mean(axis=0)
        SW += (Z - m).T @ (Z - m)
        SB += len(Z) * np.outer(m, m)
    ev = np.sort(np.real(scipy.linalg.eig(np.linalg.inv(SW) @ SB)[0]))[::-1]
    lda = LinearDiscriminantAnalysis(solver='eigen').fit(X, y)
    dirs = lda.scalings_[:, :D] / np.linalg.norm(lda.scalings_[:, :D], axis=0)
    dirs *= np.sign(dirs[np.argmax(np.abs(dirs), axis=0), range(D)])
    out(tag + '_eigenvalues', ev[:D])
    out(tag + '_shares', lda.explained_variance_ratio_[:D])
    out(tag + '_dirs', dirs.T)  # function by function
    out(tag + '_counts', [np.sum(y == k) for k in range(1, K + 1)])
    out(tag + '_means', [Xc[y == k].mean(axis=0) for k in range(1, K + 1)])  # class by class
    out(tag + '_vars', [Xc[y == k].var(axis=0, ddof=1) for k in range(1, K + 1)])
    for d in range(D):
        s = X @ dirs[:, d]
        f, pv = stats.f_oneway(*[s[y == k] for k in range(1, K + 1)])
        out('%s_anova_%d' % (tag, d + 1), [f, pv])


X, y = wine()
reference('wine', X, y)
X, y = synthetic()
out('synth_classes', y)
for v in range(X.shape[1]):
    out('synth_x%d' % (v + 1), X[:, v])
reference('synth', X, y)
