# Reference numbers of the ridge regression on the sample wine.asc and on a small collinear set
# (scikit-learn Ridge on columns standardised with ddof = 1, numpy, statsmodels, scipy), and the
# golden .mlb files of two ridge models. Run by hand: python3 gen_ridge.py > ridge_ref.txt
# (in this folder). Lines: a name and its numbers.
import math
import struct

import numpy as np
import statsmodels.api as sm
from scipy import stats
from sklearn.linear_model import Ridge
from sklearn.model_selection import LeaveOneOut
from statsmodels.stats.stattools import durbin_watson

rows = []
with open('../../../resources/samples/wine.asc') as f:
    lines = f.read().splitlines()[5:]
for line in lines:
    parts = line.split('\t')
    if len(parts) >= 16:
        rows.append([float(v) for v in parts[2:16]])
wine = np.array(rows)
DESCRIPTORS = [1, 2, 7, 10]  # Alcohol, Malic acid, Flavanoids, Color intensity
NAMES = ['Alcohol', 'Malic acid', 'Flavanoids', 'Color intensity', 'Proline']
LAMBDA = 0.1


def out(name, values):
    print(name, ' '.join('%.17g' % v for v in np.atleast_1d(values)))


def grid():
    g, lam = [], 0.0
    while lam < 1:
        g.append(lam)
        lam += (round(lam / 0.05) + 1) * 0.001
    return g


def standardise(X):
    mean, sd = X.mean(axis=0), X.std(axis=0, ddof=1)
    return (X - mean) / sd, mean, sd


def ridge(X, y, lam, standardized):
    Z, mean, sd = standardise(X)
    b = Ridge(alpha=lam, solver='svd').fit(Z, y).coef_
    if standardized:
        return np.append(b, y.mean()), Z @ b + y.mean()
    raw = b / sd
    return np.append(raw, y.mean() - raw @ mean), X @ raw + (y.mean() - raw @ mean)


# Both modes fit the constant (the standardized one as the target's mean): the analysis of
# variance about the mean, n - p - 1 degrees of freedom, in both.
def fit(tag, X, y, lam, standardized):
    n, p = X.shape
    coeffs, est = ridge(X, y, lam, standardized)
    res = est - y
    sse = np.sum(res ** 2)
    ssr = np.sum((est - y.mean()) ** 2)
    dfres = n - 1 - p
    mse = sse / dfres
    F = (ssr / p) / mse
    # The leverages of the least-squares design with its constant (statsmodels' OLS influence).
    h = sm.OLS(y, sm.add_constant(X, prepend=False)).fit().get_influence().hat_matrix_diag
    cooks = h * res ** 2 / ((1 - h) ** 2 * (sse / (n - p - 1)) * (p + 1))
    out(tag + '_coeffs', coeffs)
    out(tag + '_est', est)
    out(tag + '_F', F)
    out(tag + '_pF', 1 - stats.f.cdf(F, p, dfres))
    out(tag + '_cooks', cooks)
    out(tag + '_dw', durbin_watson(res))
    out(tag + '_r2', np.corrcoef(y, est)[0, 1] ** 2)
    return coeffs, est, sse


def trace(tag, X, y, standardized):
    n, p = X.shape
    ofs = 1
    Z, mean, sd = standardise(X)
    coeffs, pvalues = [], []
    for lam in grid():
        b, est = ridge(X, y, lam, standardized)
        s = math.sqrt(np.sum((est - y) ** 2) / (n - p - ofs))
        delta = np.sqrt(np.diag(np.linalg.inv(Z.T @ Z + lam * np.eye(p))))
        t = (b[:p] * (1 if standardized else sd)) / s / delta
        coeffs.extend(b[:p])
        pvalues.extend(np.maximum(1e-15, 2 * (1 - stats.t.cdf(np.abs(t), n - p - ofs))))
    out(tag + '_trace_coeffs', coeffs)
    out(tag + '_trace_p', pvalues)


def loo_rmsep(X, y, lam):
    press = 0.0
    for train, test in LeaveOneOut().split(X):
        Z, mean, sd = standardise(X[train])
        model = Ridge(alpha=lam, solver='svd').fit(Z, y[train])
        press += (model.predict((X[test] - mean) / sd)[0] - y[test][0]) ** 2
    return math.sqrt(press / len(y))


def mlb(fname, X, y, lam, standardized, coeffs, sse):
    n, p = X.shape
    r2 = np.corrcoef(y, ridge(X, y, lam, standardized)[1])[0, 1] ** 2
    est = ridge(X, y, lam, standardized)[1]
    F = (np.sum((est - y.mean()) ** 2) / p) / (sse / (n - p - 1))
    head = [4.0, p, r2, math.sqrt(sse / (n - p - 1)), F, n, lam, 1.0 if standardized else 0.0,
            0.0, 0.0, 0.0, 0.0]
    data = struct.pack('<12d', *head)
    for name in NAMES:
        raw = name.encode('cp1252')
        data += bytes([len(raw)]) + raw + bytes(55 - len(raw))
    data += struct.pack('<%dd' % (p + 1), *coeffs)
    for j in range(p):
        col = X[:, j]
        data += struct.pack('<4d', col.mean(), col.var(ddof=1), col.min(), col.max())
    data += struct.pack('<4d', y.mean(), y.var(ddof=1), y.min(), y.max())
    with open(fname, 'wb') as f:
        f.write(data)


out('grid', grid())
X = wine[:, [c - 1 for c in DESCRIPTORS]]
y = wine[:, 12]
for tag, standardized in (('std', True), ('raw', False)):
    coeffs, est, sse = fit('wine_' + tag, X, y, LAMBDA, standardized)
    mlb('ridge_wine_%s.mlb' % tag, X, y, LAMBDA, standardized, coeffs, sse)
    trace('wine_' + tag, X, y, standardized)
# Lambda 0: ordinary least squares on the standardised columns.
Z = standardise(X)[0]
out('wine_ols_coeffs', sm.OLS(y, np.column_stack([Z, np.ones(len(y))])).fit().params)
# Lambda 0 in the raw mode: least squares with a constant, Cook's distances of statsmodels.
out('wine_ols_cooks', sm.OLS(y, sm.add_constant(X, prepend=False)).fit().get_influence().cooks_distance[0])

# A collinear set: x3 is nearly x1 + x2.
rng = np.random.default_rng(75)
n = 24
x1 = rng.normal(5, 2, n)
x2 = rng.normal(-1, 1, n)
x3 = x1 + x2 + rng.normal(0, 0.01, n)
yc = 2 * x1 - x2 + 0.5 * x3 + rng.normal(0, 0.5, n)
Xc = np.column_stack([x1, x2, x3])
for j in range(3):
    out('collinear_x%d' % (j + 1), Xc[:, j])
out('collinear_y', yc)
fit('collinear_raw', Xc, yc, 0.05, False)
trace('collinear_raw', Xc, yc, False)
out('collinear_cv', [loo_rmsep(Xc, yc, lam) for lam in grid()])

# Longley (16 rows, 6 descriptors on large offsets, from ../../regression/data/longley.txt):
# statsmodels' Cook's distances of least squares with a constant.
cols = {}
with open('../../regression/data/longley.txt') as f:
    for line in f:
        parts = line.split()
        if parts and parts[0].startswith('col.'):
            cols[parts[0][4:]] = [float(v) for v in parts[1:]]
XL = np.column_stack([cols[c] for c in ('GNPDEFL', 'GNP', 'UNEMP', 'ARMED', 'POP', 'YEAR')])
yl = np.array(cols['TOTEMP'])
out('longley_ols_cooks',
    sm.OLS(yl, sm.add_constant(XL, prepend=False)).fit().get_influence().cooks_distance[0])
