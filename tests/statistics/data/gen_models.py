#!/usr/bin/python3
# Writes models.txt: data and reference results for the regression, ridge, VIF, SIMPLS,
# contingency-table and classifier-evaluation tests.
# References: statsmodels OLS and variance_inflation_factor; sklearn Ridge on standardised X
# (deviations with divisor n - 1), roc_auc_score, matthews_corrcoef, confusion_matrix and
# adjusted_rand_score; scipy.stats chi2_contingency and fisher_exact. R is not at hand, so the
# PLS coefficients come from the textbook SIMPLS of de Jong (1993) written out below in numpy.
# Block format as linalg.txt: a line "name columns rows", then one line per column.
# Run by hand: /usr/bin/python3 gen_models.py > models.txt
import numpy as np
import scipy.stats as st
import statsmodels.api as sm
from sklearn.linear_model import Ridge
from sklearn.metrics import (adjusted_rand_score, confusion_matrix, matthews_corrcoef,
                             roc_auc_score)
from statsmodels.stats.outliers_influence import variance_inflation_factor

rng = np.random.default_rng(20261215)
blocks = []


def put(name, m):
    m = np.asarray(m, dtype=float)
    if m.ndim == 1:
        m = m.reshape(-1, 1)
    rows, cols = m.shape
    lines = ["%s %d %d" % (name, cols, rows)]
    for c in range(cols):
        lines.append(" ".join(repr(float(v)) for v in m[:, c]))
    blocks.append("\n".join(lines))


# Multiple regression of column 4 on columns 1..3 with intercept.
X = rng.normal(size=(40, 3))
y = 1.0 + X @ np.array([2.0, -1.0, 0.5]) + rng.normal(scale=0.7, size=40)
put("mlr_data", np.column_stack([X, y]))
ols = sm.OLS(y, sm.add_constant(X, prepend=False)).fit()
put("mlr_coeffs", ols.params)
put("mlr_se", ols.bse)
put("mlr_stats", [np.sqrt(ols.rsquared), ols.fvalue, ols.ssr, np.std(ols.resid, ddof=1)])

pr = st.pearsonr(X[:, 2], y)
put("pearson_result", [pr[0], pr[1]])

# Variance inflation factors of four correlated columns (intercept in every auxiliary fit).
Z = rng.normal(size=(50, 4))
Z[:, 2] = Z[:, 0] + 0.5 * Z[:, 1] + rng.normal(scale=0.3, size=50)
Z[:, 3] = Z[:, 3] + 0.4 * Z[:, 0]
put("vif_data", Z)
exog = sm.add_constant(Z, prepend=False)
put("vif_values", [variance_inflation_factor(exog, i) for i in range(4)])

# Ridge regression on standardised columns.
R = rng.normal(loc=3.0, scale=2.0, size=(30, 3))
ry = R @ np.array([0.7, -1.2, 0.3]) + 4.0 + rng.normal(scale=0.5, size=30)
lam = 2.5
mu, sd = R.mean(axis=0), R.std(axis=0, ddof=1)
Rs = (R - mu) / sd
rid = Ridge(alpha=lam, fit_intercept=True).fit(Rs, ry)
put("ridge_data", np.column_stack([R, ry]))
put("ridge_lambda", [lam])
put("ridge_std_coeffs", np.append(rid.coef_, ry.mean()))
orig = rid.coef_ / sd
put("ridge_coeffs", np.append(orig, ry.mean() - orig @ mu))


def simpls(X, Y, A, standardise):
    mx = X.mean(axis=0)
    sx = X.std(axis=0, ddof=1)
    X0 = (X - mx) / sx if standardise else X - mx
    my = Y.mean(axis=0)
    Y0 = Y - my
    S = X0.T @ Y0
    m = X.shape[1]
    Rw, Qy, V = np.zeros((m, A)), np.zeros((Y.shape[1], A)), np.zeros((m, A))
    for a in range(A):
        u_, s_, vt_ = np.linalg.svd(S, full_matrices=False)
        r = u_[:, 0]
        t = X0 @ r
        tn = np.linalg.norm(t)
        t /= tn
        r /= tn
        p = X0.T @ t
        q = Y0.T @ t
        v = p - V[:, :a] @ (V[:, :a].T @ p)
        v /= np.linalg.norm(v)
        S = S - np.outer(v, v @ S)
        Rw[:, a], Qy[:, a], V[:, a] = r, q, v
    B = Rw @ Qy.T
    if standardise:
        B = B / sx[:, None]
    return np.vstack([B, my - mx @ B])


PX = rng.normal(size=(30, 6))
PX[:, 5] = PX[:, 0] - PX[:, 1] + rng.normal(scale=0.2, size=30)
PY = np.column_stack([PX @ np.array([1.0, 0.5, -0.5, 0.0, 0.2, 0.3]),
                      PX @ np.array([-0.3, 0.0, 0.8, 0.4, 0.0, 0.1])]) + rng.normal(scale=0.3, size=(30, 2))
PX = PX * np.array([1.0, 10.0, 0.1, 2.0, 5.0, 1.0]) + 2.0
put("simpls_x", PX)
put("simpls_y", PY)
put("simpls_center_3", simpls(PX, PY, 3, False))
put("simpls_std_3", simpls(PX, PY, 3, True))

# Contingency tables (rows of the table as rows of the block).
T = np.array([[12, 5, 9, 3], [7, 14, 4, 8], [2, 6, 11, 10]])
put("chi2_table", T)
c2 = st.chi2_contingency(T, correction=False)
put("chi2_result", [c2[0], c2[1]])
T2 = np.array([[21, 9], [6, 19]])
put("yates_table", T2)
y1 = st.chi2_contingency(T2, correction=True)
y0 = st.chi2_contingency(T2, correction=False)
put("yates_result", [y1[0], y1[1], y0[0], y0[1]])

# Fisher's exact test: a, b, c, d, two-sided, P(a <= a_obs), P(a >= a_obs). The tables with a
# one-sided reference have a column or the first row as smallest margin (the enumerated cell is a).
fish = []
for a, b, c, d in [(3, 1, 1, 3), (1, 9, 11, 3), (10, 2, 3, 15), (0, 5, 6, 4), (7, 12, 0, 5)]:
    tab = [[a, b], [c, d]]
    fish.append([a, b, c, d, st.fisher_exact(tab)[1], st.fisher_exact(tab, "less")[1],
                 st.fisher_exact(tab, "greater")[1]])
put("fisher", np.array(fish))

# Adjusted Rand index of two labelings.
la = rng.integers(0, 3, size=40)
lb = np.where(rng.random(40) < 0.7, la, rng.integers(0, 4, size=40))
put("ari_labels", np.column_stack([la, lb]))
put("ari_value", [adjusted_rand_score(la, lb)])

# Classifier evaluation: estimates with ties, predicted positive at estimate >= 0.5.
yt = rng.integers(0, 2, size=60)
sc = np.round(np.clip(0.35 * yt + rng.normal(0.35, 0.25, size=60), 0, 1), 1)
put("roc_data", np.column_stack([yt, sc]))
pred = (sc >= 0.5).astype(int)
tn, fp, fn, tp = confusion_matrix(yt, pred).ravel()
put("roc_result", [roc_auc_score(yt, sc), tp, fp, tn, fn, matthews_corrcoef(yt, pred)])

print("\n".join(blocks))
