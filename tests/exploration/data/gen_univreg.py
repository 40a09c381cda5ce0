"""Reference values of the univariate regression on wine.asc and on a synthetic set (run by hand
with Debian's python3-statsmodels, python3-scipy and python3-numpy; writes univreg_py.txt beside
it).

Pairs (columns of wine.asc): x = Alcohol (1), y = Proline (13), all 178 rows.
  lin.*    straight line: ANOVA (ess, ssr, F, p), Durbin-Watson, the intervals at x0 = 13
           (mean_ci and obs_ci half-widths at 95 %), the leverage of rows 1 and 100
  poly3.*  polynomial of order 3 on the powers of x
  recip.*  1/y on x; expo.* ln y on x
  res.*    of the straight line's residuals: Lilliefors (statsmodels), Levene by position groups
           (g = n div 4 + 1, residual j in group j div g + 1) with center='mean', moments
  few3.*, few4.*  moments of the residuals of a straight line through 3 and 4 points
Synthetic: syn.x and syn.y (40 pairs, seed 7, written here); ts.* scipy.stats.theilslopes;
alt.dw the Durbin-Watson statistic of a line with alternating residuals.
"""
import os

import numpy as np
import statsmodels.api as sm
from scipy import stats
from statsmodels.stats.diagnostic import lilliefors
from statsmodels.stats.outliers_influence import OLSInfluence
from statsmodels.stats.stattools import durbin_watson

HERE = os.path.dirname(os.path.abspath(__file__))
ASC = os.path.join(HERE, "..", "..", "..", "resources", "samples", "wine.asc")


def load():
    lines = open(ASC, encoding="cp1252").read().splitlines()[5:]
    rows = [l.split("\t") for l in lines if l.count("\t") > 5]
    return np.array([[float(v) for v in r[2:]] for r in rows])


out = []


def put(name, value):
    out.append("%s %.15g" % (name, value))


def anova(prefix, fit):
    put(prefix + ".ess", fit.ess)
    put(prefix + ".ssr", fit.ssr)
    put(prefix + ".F", fit.fvalue)
    put(prefix + ".p", fit.f_pvalue)


data = load()
x, y = data[:, 0], data[:, 12]
X = sm.add_constant(x)
lin = sm.OLS(y, X).fit()
anova("lin", lin)
put("lin.k", lin.params[1])
put("lin.d", lin.params[0])
put("lin.dw", durbin_watson(lin.resid))
frame = lin.get_prediction(np.array([[1.0, 13.0]])).summary_frame(alpha=0.05)
put("lin.yhat13", frame["mean"].iloc[0])
put("lin.mean_ci13", frame["mean_ci_upper"].iloc[0] - frame["mean"].iloc[0])
put("lin.obs_ci13", frame["obs_ci_upper"].iloc[0] - frame["mean"].iloc[0])
hat = OLSInfluence(lin).hat_matrix_diag
put("lin.h1", hat[0])
put("lin.h100", hat[99])

powers = np.column_stack([x ** k for k in range(4)])
anova("poly3", sm.OLS(y, powers).fit())
anova("recip", sm.OLS(1 / y, X).fit())
anova("expo", sm.OLS(np.log(y), X).fit())

e = lin.resid
lf, lfp = lilliefors(e, dist="norm", pvalmethod="approx")
put("res.lf", lf)
put("res.lfp", lfp)
n = len(e)
g = n // 4 + 1
groups = np.array([j // g + 1 for j in range(1, n + 1)])
F, p = stats.levene(*[e[groups == k] for k in np.unique(groups)], center="mean")
put("res.leveneF", F)
put("res.leveneP", p)
put("res.sd", np.std(e, ddof=1))
put("res.skew", stats.skew(e, bias=False))
put("res.kurt", stats.kurtosis(e, bias=False))

# Few residuals: the moments of the straight line through three and four points.
for name, fy in (("few3", [1, 3, 2]), ("few4", [1, 3, 2, 5])):
    fx = np.arange(1.0, len(fy) + 1)
    fe = sm.OLS(np.array(fy, float), sm.add_constant(fx)).fit().resid
    put(name + ".sd", np.std(fe, ddof=1))
    put(name + ".skew", stats.skew(fe, bias=False))
    if len(fe) > 3:
        put(name + ".kurt", stats.kurtosis(fe, bias=False))

rng = np.random.default_rng(7)
sx = np.round(np.sort(rng.uniform(0, 10, 40)), 4)
sy = np.round(2 + 0.5 * sx + rng.standard_t(3, 40), 4)
out.append("syn.x " + " ".join("%.4f" % v for v in sx))
out.append("syn.y " + " ".join("%.4f" % v for v in sy))
slope, icept, lo, hi = stats.theilslopes(sy, sx, alpha=0.95)
put("ts.slope", slope)
put("ts.icept", icept)
put("ts.lo", lo)
put("ts.hi", hi)

# A line with alternating residuals, x = 1..20 and y = x + 1 for odd x, x - 1 for even x: its
# Durbin-Watson statistic lies above 2.
ax = np.arange(1, 21, dtype=float)
ay = ax + np.where(ax % 2 == 1, 1.0, -1.0)
put("alt.dw", durbin_watson(sm.OLS(ay, sm.add_constant(ax)).fit().resid))

with open(os.path.join(HERE, "univreg_py.txt"), "w") as f:
    f.write("\n".join(out) + "\n")
