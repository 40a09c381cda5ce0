#!/usr/bin/python3
"""Reference numbers of the one-way ANOVA, contingency, classifier metrics, distribution
calculator and multicollinearity windows on wine.asc, from scipy, sklearn and statsmodels.
Run by hand from this folder with Debian's python3 (python3-scipy, python3-sklearn,
python3-statsmodels): /usr/bin/python3 gen_windowstats.py; writes windowstats_py.txt
("name value" lines). gen_windowstats.R adds R's oneway.test and fisher.test (windowstats_r.txt).

Columns are numbered as in the program (1 Alcohol .. 13 Proline, 14 Cultivar); the class numbers
of the rows are the cultivars.
- anova.<col>.{sstm,sserr,sstot,f,p}: f_oneway of the column by cultivar; levabs.{f,p}:
  levene(center='mean'); levsq.{f,p}: f_oneway of the squared deviations from the group means.
- cont.<name>.*: tables of nominal columns made from wine.asc: c2x2 = (Alcohol > thr1) x
  (Flavanoids > thr7), coded 1/2 with the medians as thresholds (cont.thr.<col>); c3x3 = Cultivar
  x tertile of Color intensity (coded 1..3 by x > thr10a, x > thr10b).
- cf.*: target "cultivar 1" (1/0) and the score Proline: confusion matrices and metrics at fixed
  thresholds, the ROC curve (drop_intermediate=False) and its AUC.
- dist.*: sf and ppf of norm, t, chi2, f, binom at the calculator's examples.
- vif.<set>.<col>: statsmodels variance_inflation_factor with a constant column.
"""
import numpy as np
from scipy import stats
from scipy.stats import contingency
from sklearn import metrics
import statsmodels.api as sm
from statsmodels.stats.outliers_influence import variance_inflation_factor

out = []


def put(name, value):
    out.append("%s %.12g" % (name, float(value)))


def wine():
    with open("../../../resources/samples/wine.asc") as f:
        lines = f.read().splitlines()
    rows = [l.split("\t") for l in lines[5:5 + 178]]
    return np.array([[float(x) for x in r[2:16]] for r in rows])


W = wine()
col = lambda c: W[:, c - 1]
cult = col(14).astype(int)

# ---- one-way ANOVA
for c in (1, 7, 10):
    y = col(c)
    groups = [y[cult == g] for g in (1, 2, 3)]
    f, p = stats.f_oneway(*groups)
    grand = y.mean()
    sstm = sum(len(g) * (g.mean() - grand) ** 2 for g in groups)
    sserr = sum(((g - g.mean()) ** 2).sum() for g in groups)
    put("anova.%d.sstm" % c, sstm)
    put("anova.%d.sserr" % c, sserr)
    put("anova.%d.sstot" % c, ((y - grand) ** 2).sum())
    put("anova.%d.f" % c, f)
    put("anova.%d.p" % c, p)
    f, p = stats.levene(*groups, center="mean")
    put("anova.%d.levabs.f" % c, f)
    put("anova.%d.levabs.p" % c, p)
    f, p = stats.f_oneway(*[(g - g.mean()) ** 2 for g in groups])
    put("anova.%d.levsq.f" % c, f)
    put("anova.%d.levsq.p" % c, p)


# ---- contingency
def goodman_lambda(t):
    """(lambda predicting the row variable from the columns, predicting the column variable)."""
    n = t.sum()
    rows_max, cols_max = t.sum(axis=1).max(), t.sum(axis=0).max()
    pred_row = (t.max(axis=0).sum() - rows_max) / (n - rows_max)
    pred_col = (t.max(axis=1).sum() - cols_max) / (n - cols_max)
    return pred_row, pred_col


thr1, thr7 = np.median(col(1)), np.median(col(7))
thr10a, thr10b = np.quantile(col(10), [1 / 3, 2 / 3])
put("cont.thr.1", thr1)
put("cont.thr.7", thr7)
put("cont.thr.10a", thr10a)
put("cont.thr.10b", thr10b)
cases = {
    "c2x2": (1 + (col(1) > thr1), 1 + (col(7) > thr7)),
    "c3x3": (cult, 1 + (col(10) > thr10a) + (col(10) > thr10b)),
}
for name, (a, b) in cases.items():
    a, b = a.astype(int), b.astype(int)
    ka, kb = a.max(), b.max()
    t = np.zeros((ka, kb), dtype=int)
    for i, j in zip(a, b):
        t[i - 1, j - 1] += 1
    for i in range(ka):
        for j in range(kb):
            put("cont.%s.n.%d.%d" % (name, i + 1, j + 1), t[i, j])
    chi2, p, _, _ = stats.chi2_contingency(t, correction=False)
    put("cont.%s.chi2" % name, chi2)
    put("cont.%s.p" % name, p)
    put("cont.%s.cramer" % name, contingency.association(t, method="cramer"))
    put("cont.%s.pearson" % name, contingency.association(t, method="pearson"))
    put("cont.%s.ari" % name, metrics.adjusted_rand_score(a, b))
    lam_row, lam_col = goodman_lambda(t)
    put("cont.%s.lambda1" % name, lam_row)
    put("cont.%s.lambda2" % name, lam_col)
    if t.shape == (2, 2):
        chi2y, py, _, _ = stats.chi2_contingency(t, correction=True)
        put("cont.%s.chi2y" % name, chi2y)
        put("cont.%s.py" % name, py)
        put("cont.%s.phi" % name, np.sqrt(chi2 / t.sum()))
        put("cont.%s.ptable" % name,
            stats.hypergeom.pmf(t[0, 0], t.sum(), t[0].sum(), t[:, 0].sum()))
        put("cont.%s.fisher.less" % name, stats.fisher_exact(t, alternative="less")[1])
        put("cont.%s.fisher.greater" % name, stats.fisher_exact(t, alternative="greater")[1])
        put("cont.%s.fisher.two" % name, stats.fisher_exact(t)[1])

# ---- classifier metrics
y = (cult == 1).astype(int)
score = col(13)
for th in (680.0, 760.0, 1000.0):
    pred = (score >= th).astype(int)
    tn, fp, fn, tp = metrics.confusion_matrix(y, pred).ravel()
    key = "cf.%d" % th
    for k, v in (("tp", tp), ("fp", fp), ("tn", tn), ("fn", fn)):
        put("%s.%s" % (key, k), v)
    put(key + ".mcc", metrics.matthews_corrcoef(y, pred))
    put(key + ".f1", metrics.f1_score(y, pred))
    put(key + ".precision", metrics.precision_score(y, pred))
fpr, tpr, _ = metrics.roc_curve(y, score, drop_intermediate=False)
put("cf.roc.count", len(fpr))
for i, (a, b) in enumerate(zip(fpr, tpr)):
    put("cf.roc.fpr.%d" % i, a)
    put("cf.roc.tpr.%d" % i, b)
put("cf.auc", metrics.roc_auc_score(y, score))

# ---- distribution calculator
put("dist.norm.sf.1", stats.norm.sf(1.0))
put("dist.norm.ppf.95", stats.norm.ppf(0.95))
put("dist.norm.ppf.975", stats.norm.ppf(0.975))
put("dist.t5.sf.2", stats.t.sf(2.0, 5))
put("dist.t5.ppf.95", stats.t.ppf(0.95, 5))
put("dist.t5.ppf.975", stats.t.ppf(0.975, 5))
put("dist.chi5.sf.2", stats.chi2.sf(2.0, 5))
put("dist.chi5.ppf.95", stats.chi2.ppf(0.95, 5))
put("dist.chi5.ppf.975", stats.chi2.ppf(0.975, 5))
put("dist.chi5.ppf.025", stats.chi2.ppf(0.025, 5))
put("dist.f55.sf.2", stats.f.sf(2.0, 5, 5))
put("dist.f55.ppf.95", stats.f.ppf(0.95, 5, 5))
put("dist.f55.ppf.975", stats.f.ppf(0.975, 5, 5))
put("dist.f55.ppf.025", stats.f.ppf(0.025, 5, 5))
put("dist.binom15.sf.5", stats.binom.sf(5, 15, 0.5))
put("dist.binom15.ppf.95", stats.binom.ppf(0.95, 15, 0.5))
put("dist.binom15.ppf.975", stats.binom.ppf(0.975, 15, 0.5))
put("dist.binom15.ppf.025", stats.binom.ppf(0.025, 15, 0.5))


# ---- multicollinearity
def vifs(cols):
    X = sm.add_constant(np.column_stack([col(c) for c in cols]))
    return [variance_inflation_factor(X, i + 1) for i in range(len(cols))]


for name, cols in (("all", list(range(1, 14))), ("some", [1, 4, 6, 7, 12])):
    for c, v in zip(cols, vifs(cols)):
        put("vif.%s.%d" % (name, c), v)

with open("windowstats_py.txt", "w") as f:
    f.write("\n".join(out) + "\n")
