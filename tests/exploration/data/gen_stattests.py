"""Reference values of the statistical tests window on wine.asc (run by hand with Debian's
python3-scipy, python3-statsmodels and python3-numpy; writes stattests_py.txt beside it).

Blocks (data columns and rows of wine.asc):
  means:    A = Alcohol (1) of cultivar 1 (rows 1-59), B = Alcohol of cultivar 2 (rows 60-130)
  pairs:    A = Flavanoids (7), B = Total phenols (6), both of cultivar 1
  outliers: A = Magnesium (5) of cultivar 2
  bartlett: A = Alcohol, B = Magnesium, all rows, grouped by cultivar
  utest:    A = Flavanoids rows 1-12, B = Flavanoids rows 60-71 (no ties)
  gof:      A = Alcohol rows 60-95 observed, B = Alcohol rows 96-130 expected (binned)
  freq:     A = Magnesium (5) rows 1-30 observed, B = Proline (13) rows 1-30 expected
One-sided t p values are half the two-sided ones (the observed direction). Welch's degrees of
freedom are the Welch-Satterthwaite value with its decimals, its critical values taken there; the
z of skewness and kurtosis keeps its sign. The means blocks also
serve Welch, the median test, Shapiro-Wilk, skewness and kurtosis;
the pairs blocks the correlation, Wilcoxon and the Shapiro-Wilk differences; the outlier block
Grubbs; the utest blocks Siegel-Tukey.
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


def goodness(obs, exp):
    """Chi-square of two count arrays, bins merged from the first on: a group closes at bin i
    when its expected sum reached 6 and bin i + 1 expects something; the last bin closes the
    rest. Counts are scaled to each other's totals."""
    sa, sb = obs.sum(), exp.sum()
    groups, g, f = [], 0, 0
    for i in range(len(obs)):
        g, f = g + obs[i], f + exp[i]
        if f >= 6 and i + 1 < len(obs) and exp[i + 1] != 0:
            groups.append((g, f))
            g, f = 0, 0
    groups.append((g, f))
    chi2 = sum((g * np.sqrt(sb / sa) - f * np.sqrt(sa / sb)) ** 2 / f for g, f in groups if f > 0)
    df = len(groups) - 1
    return chi2, df, stats.chi2.sf(chi2, df)


def binned(a, b):
    pooled = np.concatenate([a, b])
    m, s = pooled.mean(), pooled.std(ddof=1)
    k = np.clip(np.trunc((pooled - (m - 3 * s)) / (0.3 * s)), 0, 20).astype(int)
    obs = np.bincount(k[: len(a)], minlength=21)
    exp = np.bincount(k[len(a):], minlength=21)
    return goodness(obs, exp)


def siegel_tukey_scores(n):
    # 1 the smallest, 2 and 3 the two largest, 4 and 5 the next smallest, ...; odd n: the middle
    # value last.
    score = np.zeros(n)
    lo, hi, r, from_low = 0, n - 1, 1, True
    while lo <= hi:
        for _ in range(1 if r == 1 else 2):
            if lo > hi:
                break
            if from_low:
                score[lo], lo = r, lo + 1
            else:
                score[hi], hi = r, hi - 1
            r += 1
        from_low = not from_low
    return score


def more(cls, x, put):
    a, b = x[cls == 1, 0], x[cls == 2, 0]
    w = stats.ttest_ind(a, b, equal_var=False)
    va, vb = a.var(ddof=1) / len(a), b.var(ddof=1) / len(b)
    nu = (va + vb) ** 2 / (va ** 2 / (len(a) - 1) + vb ** 2 / (len(b) - 1))
    put("welch.t", w.statistic), put("welch.p", w.pvalue / 2), put("welch.df", nu)
    put("welch.crit05", stats.t.ppf(0.95, nu)), put("welch.crit001", stats.t.ppf(0.999, nu))
    for corr in (False, True):
        res = stats.median_test(a, b, ties="below", correction=corr)
        put("median.%s.chi2" % ("yates" if corr else "plain"), res.statistic)
        put("median.%s.p" % ("yates" if corr else "plain"), res.pvalue)
    put("median.exact", stats.fisher_exact(res.table)[1])
    put("median.A.q2", np.median(a)), put("median.B.q2", np.median(b))
    chi2, df, p = binned(x[59:95, 0], x[95:130, 0])
    put("chi2bin.chi2", chi2), put("chi2bin.df", df), put("chi2bin.p", p)
    mg, pr = np.rint(x[0:30, 4]).astype(int), np.rint(x[0:30, 12]).astype(int)
    chi2, df, p = goodness(mg, pr)
    put("chi2fq.chi2", chi2), put("chi2fq.df", df), put("chi2fq.p", p)
    for name, v in (("A", a), ("B", b)):
        sw = stats.shapiro(v)
        put("sw.%s.W" % name, sw.statistic), put("sw.%s.p" % name, sw.pvalue)
        put("skew.%s.m3" % name, stats.kstat(v, 3)), put("skew.%s.g" % name, stats.skew(v, bias=False))
        z, p = stats.skewtest(v)
        put("skew.%s.z" % name, z), put("skew.%s.p" % name, p)
        put("kurt.%s.m4" % name, stats.kstat(v, 4))
        put("kurt.%s.g" % name, stats.kurtosis(v, bias=False))
        z, p = stats.kurtosistest(v)
        put("kurt.%s.z" % name, z), put("kurt.%s.p" % name, p)
    fl, tp = x[cls == 1, 6], x[cls == 1, 5]
    for name, v in (("PA", fl), ("PB", tp), ("PD", fl - tp)):
        sw = stats.shapiro(v)
        put("sw.%s.W" % name, sw.statistic), put("sw.%s.p" % name, sw.pvalue)
    r = np.corrcoef(fl, tp)[0, 1]
    n = len(fl)
    put("corr.r", r)
    for name, r0 in (("r0", 0.0), ("r05", 0.5)):
        t = np.sqrt(n - 2) * (r - r0) / np.sqrt((1 - r0 ** 2) * (1 - r ** 2))
        put("corr.%s.t" % name, t), put("corr.%s.p" % name, stats.t.sf(abs(t), n - 2))
    d = fl - tp
    d = d[d != 0]
    ranks = stats.rankdata(np.abs(d))
    V, m = ranks[d > 0].sum(), len(d)
    put("wilcox.m", m), put("wilcox.W", V), put("wilcox.mdiff", np.median(d))
    mg2 = x[cls == 2, 4]
    dev = np.abs(mg2 - mg2.mean()) / mg2.std(ddof=1)
    n = len(mg2)
    put("grubbs.G", dev.max()), put("grubbs.row", np.argmax(dev) + 60)
    for alpha in (0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1):
        t = stats.t.ppf(1 - alpha / (2 * n), n - 2)
        put("grubbs.crit%g" % alpha, (n - 1) / np.sqrt(n) * np.sqrt(t * t / (n - 2 + t * t)))
    ua, ub = x[0:12, 6], x[59:71, 6]
    pooled = np.concatenate([ua, ub])
    order = np.argsort(pooled, kind="stable")
    scores = np.empty(len(pooled))
    scores[order] = siegel_tukey_scores(len(pooled))
    sa, sb = scores[:12], scores[12:]
    u1 = sa.sum() - 12 * 13 / 2
    alt = "less" if u1 <= 72 else "greater"
    put("st.U", min(u1, 144 - u1))
    put("st.p", stats.mannwhitneyu(sa, sb, method="exact", alternative=alt).pvalue)
    # A median-test table whose |ad - bc| stays below N/2: Yates' statistic is 0.
    res = stats.median_test([1, 2, 8, 9], [3, 4, 5, 7, 10], ties="below",
                            correction=True)
    put("median.small.yates", res.statistic), put("median.small.yp", res.pvalue)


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
    more(cls, x, put)
    with open(os.path.join(HERE, "stattests_py.txt"), "w") as f:
        f.write("\n".join(out) + "\n")


main()
