"""Reference values of the statistical tests window on wine.asc (run by hand with Debian's
python3-scipy, python3-statsmodels and python3-numpy; writes stattests_py.txt beside it).

Blocks (data columns and rows of wine.asc):
  means:    A = Alcohol (1) of cultivar 1 (rows 1-59), B = Alcohol of cultivar 2 (rows 60-130)
  pairs:    A = Flavanoids (7), B = Total phenols (6), both of cultivar 1
  outliers: A = Magnesium (5) of cultivar 2
  bartlett: A = Alcohol, B = Magnesium, all rows, grouped by cultivar
  utest:    A = Flavanoids rows 1-12, B = Flavanoids rows 60-71 (no ties)
One-sided t p values are half the two-sided ones (the observed direction).
"""
import os

import numpy as np
from scipy import stats
from statsmodels.stats.diagnostic import lilliefors

HERE = os.path.dirname(os.path.abspath(__file__))
ASC = os.path.join(HERE, "..", "..", "..", "resources", "samples", "wine.asc")
MU0, S0 = 13.0, 0.5


def load():
    lines = open(ASC, encoding="cp1252").read().splitlines()[5:]
    rows = [l.split("\t") for l in lines if l.count("\t") > 5]
    cls = np.array([int(r[0]) for r in rows])
    x = np.array([[float(v) for v in r[2:]] for r in rows])
    return cls, x


def dixon_q(values):
    # r10, r11, r21, r22 by n; the larger of the low and the high ratio.
    x = np.sort(values)
    n = len(x)
    at = lambda i: x[i - 1]
    if n <= 7:
        lo, hi = (at(2) - at(1)) / (at(n) - at(1)), (at(n) - at(n - 1)) / (at(n) - at(1))
    elif n <= 10:
        lo, hi = (at(2) - at(1)) / (at(n - 1) - at(1)), (at(n) - at(n - 1)) / (at(n) - at(2))
    elif n <= 13:
        lo, hi = (at(3) - at(1)) / (at(n - 1) - at(1)), (at(n) - at(n - 2)) / (at(n) - at(2))
    else:
        lo, hi = (at(3) - at(1)) / (at(n - 2) - at(1)), (at(n) - at(n - 2)) / (at(n) - at(3))
    return max(lo, hi)


def main():
    cls, x = load()
    out = []
    put = lambda name, value: out.append("%s %.12g" % (name, value))
    a, b = x[cls == 1, 0], x[cls == 2, 0]
    t1 = stats.ttest_1samp(a, MU0)
    put("t1.A.t", t1.statistic), put("t1.A.p", t1.pvalue / 2)
    t1 = stats.ttest_1samp(b, MU0)
    put("t1.B.t", t1.statistic), put("t1.B.p", t1.pvalue / 2)
    t2 = stats.ttest_ind(a, b, equal_var=True)
    put("t2.t", t2.statistic), put("t2.p", t2.pvalue / 2)
    sp = np.sqrt(((len(a) - 1) * a.var(ddof=1) + (len(b) - 1) * b.var(ddof=1)) / (len(a) + len(b) - 2))
    put("t2.sp", sp)
    for name, v in (("A", a), ("B", b)):
        x2 = (len(v) - 1) * v.var(ddof=1) / S0 ** 2
        put("chi2.%s.x2" % name, x2)
        put("chi2.%s.p" % name, min(stats.chi2.cdf(x2, len(v) - 1), stats.chi2.sf(x2, len(v) - 1)))
    va, vb = a.var(ddof=1), b.var(ddof=1)
    F, d1, d2 = (va / vb, len(a) - 1, len(b) - 1) if va > vb else (vb / va, len(b) - 1, len(a) - 1)
    put("f.F", F), put("f.p", stats.f.sf(F, d1, d2)), put("f.df1", d1), put("f.df2", d2)
    u = stats.mannwhitneyu(a, b).statistic
    put("u.means.U", min(u, len(a) * len(b) - u))

    def normality(prefix, v):
        put(prefix + ".ks", stats.kstest(v, "norm", method="exact").statistic)
        put(prefix + ".ksp", stats.kstest(v, "norm", method="exact").pvalue)
        d, p = lilliefors(v, dist="norm", pvalmethod="approx")
        put(prefix + ".lf", d), put(prefix + ".lfp", p)

    normality("ks.A", a)
    normality("ks.B", b)
    fl, tp = x[cls == 1, 6], x[cls == 1, 5]
    tr = stats.ttest_rel(fl, tp)
    put("tp.t", tr.statistic), put("tp.p", tr.pvalue / 2)
    normality("ks.D", fl - tp)
    mg = x[cls == 2, 4]
    q1, q2, q3 = np.percentile(mg, [25, 50, 75], method="weibull")
    m, s = mg.mean(), mg.std(ddof=1)
    put("out.q1", q1), put("out.q2", q2), put("out.q3", q3)
    limits = [(m - 2.5 * s, m + 2.5 * s), (m - 4 * s, m + 4 * s), (q1 - 1.5 * (q3 - q1), q3 + 1.5 * (q3 - q1))]
    for i, (lo, hi) in enumerate(limits):
        put("out.lim%d.lo" % i, lo), put("out.lim%d.hi" % i, hi)
    rows = np.where(cls == 2)[0] + 1
    flagged = [(r, v) for r, v in zip(rows, mg) if any(v < lo or v > hi for lo, hi in limits)]
    put("out.count", len(flagged))
    for r, v in flagged:
        put("out.row%d" % r, sum(v < lo or v > hi for lo, hi in limits))
    put("dixon.Q", dixon_q(mg))
    alc, mag = x[:, 0], x[:, 4]
    put("bart.A", stats.bartlett(*[alc[cls == k] for k in (1, 2, 3)]).statistic)
    put("bart.A.p", stats.bartlett(*[alc[cls == k] for k in (1, 2, 3)]).pvalue)
    put("bart.B", stats.bartlett(*[mag[cls == k] for k in (1, 2, 3)]).statistic)
    put("bart.B.p", stats.bartlett(*[mag[cls == k] for k in (1, 2, 3)]).pvalue)
    ua, ub = x[0:12, 6], x[59:71, 6]
    res = stats.mannwhitneyu(ua, ub, method="exact")
    put("u.exact.U", min(res.statistic, 144 - res.statistic)), put("u.exact.p", res.pvalue)
    with open(os.path.join(HERE, "stattests_py.txt"), "w") as f:
        f.write("\n".join(out) + "\n")


main()
