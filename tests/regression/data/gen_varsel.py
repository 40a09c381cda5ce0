# Reference numbers of the variable selection and principal component regression on seeded
# collinear data (30 rows; columns 1..5 descriptors, 4 = 1 + 2 + noise, 6 the target), written
# to varsel_data.txt as the input. OLS by numpy lstsq: RMS, min|t|, AIC, BIC, F, r2 of chosen
# sub-models; the best RMS per size over all combinations; PCR by scikit-learn (standardised
# with ddof=1, PCA + LinearRegression) fitted values for k = 1..5. Run by hand in this folder:
# python3 gen_varsel.py > varsel_ref.txt
import itertools
import numpy as np
from sklearn.decomposition import PCA
from sklearn.linear_model import LinearRegression

rng = np.random.default_rng(73)
n = 30
X = rng.normal(size=(n, 5))
X[:, 3] = X[:, 0] + X[:, 1] + 0.05 * rng.normal(size=n)
y = 2 * X[:, 0] - X[:, 2] + 0.5 * X[:, 4] + 0.3 * rng.normal(size=n)
with open('varsel_data.txt', 'w') as f:
    for r in range(n):
        f.write(' '.join('%.17g' % v for v in list(X[r]) + [y[r]]) + '\n')


def fit(cols):
    A = np.column_stack([X[:, c - 1] for c in cols] + [np.ones(n)])
    b, *_ = np.linalg.lstsq(A, y, rcond=None)
    e = A @ b - y
    sse = e @ e
    k = len(cols)
    rms = np.sqrt(sse / (n - k - 1))
    cov = np.linalg.inv(A.T @ A)
    t = np.abs(b[:k]) / (rms * np.sqrt(np.diag(cov)[:k]))
    r2 = np.corrcoef(A @ b, y)[0, 1] ** 2
    aic = n * np.log(sse / n) + 2 * (k + 1)
    bic = n * np.log(sse / n) + np.log(n) * (k + 1)
    F = r2 / (1 - r2) * (n - k - 1) / k
    return [rms, t.min(), aic, bic, F, r2]


def out(name, values):
    print(name, ' '.join('%.17g' % v for v in np.atleast_1d(values).ravel()))


for cols in ([1], [1, 3], [3, 1, 5], [1, 2, 3, 4, 5]):
    out('fit_' + '_'.join(map(str, cols)), fit(cols))
for s in range(1, 6):
    best = min(itertools.combinations(range(1, 6), s), key=lambda c: fit(list(c))[0])
    out('comb_%d' % s, list(best))
Z = (X - X.mean(0)) / X.std(0, ddof=1)
scores = PCA().fit_transform(Z)
for k in range(1, 6):
    lr = LinearRegression().fit(scores[:, :k], y)
    out('pcr_fit_%d' % k, lr.predict(scores[:, :k]))
    out('pcr_r2_%d' % k, lr.score(scores[:, :k], y))
