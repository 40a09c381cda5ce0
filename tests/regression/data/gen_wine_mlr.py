# Reference numbers of the regression window on the sample wine.asc (statsmodels OLS and
# OLSInfluence, Durbin-Watson; scikit-learn AUC and Matthews correlation). Run by hand:
# python3 gen_wine_mlr.py > wine_mlr.txt (in this folder). Lines: a name and its numbers.
import numpy as np
import statsmodels.api as sm
from sklearn.metrics import matthews_corrcoef, roc_auc_score
from statsmodels.stats.outliers_influence import OLSInfluence
from statsmodels.stats.stattools import durbin_watson

rows = []
with open('../../../resources/samples/wine.asc') as f:
    lines = f.read().splitlines()[5:]
for line in lines:
    parts = line.split('\t')
    if len(parts) >= 16:
        rows.append([float(v) for v in parts[2:16]])
data = np.array(rows)
DESCRIPTORS = [1, 2, 7, 10]  # Alcohol, Malic acid, Flavanoids, Color intensity
X = data[:, [c - 1 for c in DESCRIPTORS]]
proline = data[:, 12]
cultivar1 = (data[:, 13] == 1).astype(float)


def out(name, values):
    print(name, ' '.join('%.17g' % v for v in np.atleast_1d(values)))


def regression(tag, y, constant):
    design = np.column_stack([X, np.ones(len(y))]) if constant else X
    fit = sm.OLS(y, design).fit()
    k = X.shape[1]
    est = fit.fittedvalues
    out(tag + '_coeffs', fit.params)
    out(tag + '_stderr', fit.bse)
    out(tag + '_t', fit.tvalues)
    out(tag + '_p', fit.pvalues)
    out(tag + '_r2', np.corrcoef(y, est)[0, 1] ** 2)
    # Uncentred without a constant.
    out(tag + '_rsquared', [fit.rsquared, fit.rsquared_adj])
    ss_res = np.sum((y - est) ** 2)
    mean = y.mean() if constant else 0.0
    ssr = np.sum((est - mean) ** 2)
    dfres = len(y) - k - (1 if constant else 0)
    out(tag + '_F', (ssr / k) / (ss_res / dfres))
    cooks = OLSInfluence(fit).cooks_distance[0]
    out(tag + '_cooks', cooks)
    out(tag + '_dw', durbin_watson(est - y))
    return est


regression('const', proline, True)
regression('origin', proline, False)
est = regression('discrim', cultivar1, True)
out('discrim_auc', roc_auc_score(cultivar1, est))
mccs = [matthews_corrcoef(cultivar1, (est >= t).astype(float)) for t in np.unique(est)]
out('discrim_best_mcc', max(mccs))
