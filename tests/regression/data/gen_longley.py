# Reference numbers of the regression and ridge reports on the NIST StRD Longley data (the copy
# that statsmodels ships): statsmodels OLS for the adjusted r2, the Durbin-Watson statistic and
# the constant's standard error, t and p; at a ridge parameter above 0 the same figures of the
# constant computed here with numpy from the ridge problem on descriptors standardised with
# ddof = 1 (its uncertainty factor sqrt(1/n + g' (Z'Z + lambda I)^-1 g), g the descriptor means
# over their deviations). Run by hand: python3 gen_longley.py > longley.txt (in this folder).
# Lines: a name and its numbers; the data columns first.
import numpy as np
import statsmodels.api as sm
from scipy import stats
from statsmodels.stats.stattools import durbin_watson

data = sm.datasets.longley.load_pandas()
X = data.exog.to_numpy(dtype=float)
y = data.endog.to_numpy(dtype=float)
n, k = X.shape


def out(name, values):
    print(name, ' '.join('%.17g' % v for v in np.atleast_1d(values)))


for j, name in enumerate(data.exog.columns):
    out('col.' + name, X[:, j])
out('col.' + data.endog.name, y)

fit = sm.OLS(y, sm.add_constant(X)).fit()
out('mlr.r2', fit.rsquared)
out('mlr.r2adj', fit.rsquared_adj)
out('mlr.dw', durbin_watson(fit.resid))
out('mlr.const', [fit.params[0], fit.bse[0], fit.tvalues[0], fit.pvalues[0]])


def ridge_constant(lam):
    mean, sd = X.mean(axis=0), X.std(axis=0, ddof=1)
    Z = (X - mean) / sd
    inv = np.linalg.inv(Z.T @ Z + lam * np.eye(k))
    b = inv @ Z.T @ (y - y.mean())
    raw = b / sd
    b0 = y.mean() - raw @ mean
    res = X @ raw + b0 - y
    df = n - k - 1
    s = np.sqrt(res @ res / df)
    g = mean / sd
    se = s * np.sqrt(1 / n + g @ inv @ g)
    t = b0 / se
    r2 = np.corrcoef(y, y + res)[0, 1] ** 2
    return [b0, se, t, 2 * stats.t.sf(abs(t), df)], 1 - (1 - r2) * (n - 1) / df, durbin_watson(res)


for lam in (0.0, 0.01):
    const, r2adj, dw = ridge_constant(lam)
    tag = 'ridge%g' % lam
    out(tag + '.const', const)
    out(tag + '.r2adj', r2adj)
    out(tag + '.dw', dw)

# Cook's distances of the model with a constant and of the one through the origin, each by its
# own parameter count and leverages.
out('mlr.const.cooks', fit.get_influence().cooks_distance[0])
out('mlr.origin.cooks', sm.OLS(y, X).fit().get_influence().cooks_distance[0])

# The fit with a constant as the ridge report gives it at lambda 0 in both modes: the residual
# degrees of freedom, the residuals' standard deviation, F and its p, and the descriptors' t.
out('mlr.fit', [fit.df_resid, np.sqrt(fit.scale), fit.fvalue, fit.f_pvalue])
out('mlr.t', fit.tvalues[1:])
