# Reference numbers of the random generator tables, imputation, dichotomization, indicator
# variables, cross terms and the raster. Run by hand from this folder with Debian's python:
#   /usr/bin/python3 gen_dataedit_fill.py > dataedit_fill.txt
# Lines are "key value value ...", nan for an empty cell.
import itertools
import numpy as np
import pandas as pd
from scipy import stats

def out(key, values):
    print(key, " ".join("nan" if np.isnan(v) else repr(float(v)) for v in values))

# Truncated distribution functions at every 25th bin edge of 500 bins.
dists = {
    "normal": (stats.norm(0.2, 0.3), -1, 1),
    "t5": (stats.t(5), -4, 4),
    "f5_10": (stats.f(5, 10), 0, 5),
    "chi2_4": (stats.chi2(4), 0, 20),
    "weibull": (stats.weibull_min(1.5, scale=1), 0, 4),
}
for key, (d, lo, hi) in dists.items():
    edges = lo + (hi - lo) * np.arange(0, 501, 25) / 500
    out("cdf_" + key, (d.cdf(edges) - d.cdf(lo)) / (d.cdf(hi) - d.cdf(lo)))

# Columns of 40 values with random gaps (never fewer than two values).
rng = np.random.default_rng(62)
for k in range(4):
    x = np.round(rng.normal(5, 2, 40), 3)
    gaps = rng.random(40) < 0.3
    if k == 0: gaps[:3] = True
    if k == 1: gaps[-4:] = True
    x[gaps] = np.nan
    s = pd.Series(x)
    out("impute_in%d" % k, x)
    out("impute_mean%d" % k, s.fillna(s.mean()))
    out("impute_down%d" % k, s.ffill().bfill())
    out("impute_up%d" % k, s.bfill().ffill())
    lin = s.interpolate(limit_area="inside").to_numpy()
    idx = np.flatnonzero(~np.isnan(lin))
    f1, f2, l0, l1 = idx[0], idx[1], idx[-2], idx[-1]
    pos = np.arange(40)
    lead = pos < f1
    lin[lead] = lin[f1] + (pos[lead] - f1) * (lin[f2] - lin[f1]) / (f2 - f1)
    trail = pos > l1
    lin[trail] = lin[l0] + (pos[trail] - l0) * (lin[l1] - lin[l0]) / (l1 - l0)
    out("impute_linear%d" % k, lin)

# Dichotomization of one column at its mean, median and the 0.2 quantile (numpy's linear rule,
# which is the data table's percentile rule).
d = np.round(rng.normal(0, 1, 30), 4)
out("dicho_in", d)
out("dicho_mean", np.where(d > d.mean(), 1, 0))
out("dicho_median", np.where(d > np.median(d), 1, 0))
out("dicho_q20", np.where(d > np.percentile(d, 20), 1, 0))

# Indicator variables: levels in order of first appearance as pandas.get_dummies columns.
lev = rng.integers(1, 6, 25)
out("indi_in", lev)
dummies = pd.get_dummies(pd.Series(lev)).astype(float)
order = list(dict.fromkeys(lev))
for v in order:
    out("indi_col%d" % v, dummies[v])

# Cross terms of three columns in the window's order.
X = np.round(rng.normal(0, 1, (3, 8)), 3)
for i in range(3):
    out("cross_in%d" % i, X[i])
terms = [X[i] * X[i] for i in range(3)]
terms += [X[i] * X[j] for i in range(3) for j in range(i + 1, 3)]
terms += [X[i] * X[j] * X[k] for i in range(3) for j in range(i, 3) for k in range(j, 3)]
for t, v in enumerate(terms):
    out("cross_term%d" % (t + 1), v)

# Raster: 3 variables, the first varying fastest (itertools.product varies the last fastest).
axes = [np.linspace(0, 1, 3), np.linspace(10, 20, 4), np.linspace(-1, 1, 2)]
pts = np.array([p[::-1] for p in itertools.product(*axes[::-1])])
for i in range(3):
    out("raster_col%d" % (i + 1), pts[:, i])
