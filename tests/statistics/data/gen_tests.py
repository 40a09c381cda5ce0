#!/usr/bin/python3
# Writes hypothesistests.json: reference results of the outlier, normality, mean, rank and serial
# tests and of the Savitzky-Golay derivatives, from scipy 1.10 and statsmodels 0.13 (Debian 12).
# R is not at hand; its routines are reproduced here:
#   ks.test exact (one sample)  -> scipy.stats.kstwo (the exact distribution of D)
#   nortest::lillie.test        -> statsmodels lilliefors(pvalmethod="approx"), the same
#                                  Dallal-Wilkinson formula, compared where p < 0.1
#   var.test                    -> F ratio and 2 * min tail of scipy.stats.f
#   pwilcox, psignrank          -> exact enumeration of the null distributions below
# Run by hand: /usr/bin/python3 gen_tests.py > hypothesistests.json
import itertools
import json
import math

import numpy as np
from scipy import signal, stats
from statsmodels.stats.diagnostic import lilliefors
from statsmodels.stats.stattools import durbin_watson

from gen_wilcoxon import counts

rng = np.random.default_rng(20261215)
out = {}


def sample(n, kind="normal"):
    if kind == "normal":
        return [round(float(v), 6) for v in rng.normal(10, 2, n)]
    if kind == "skewed":
        return [round(float(v), 6) for v in rng.exponential(3, n)]
    return [round(float(v), 6) for v in rng.uniform(0, 5, n)]


def f(x):
    return float(x)


# ---- normality
out["kspvalue"] = [{"n": n, "d": d, "p": f(stats.kstwo.sf(d, n))}
                   for n in (1, 3, 5, 10, 20, 50, 99, 100, 250, 1000)
                   for d in (0.02, 0.05, 0.1, 0.2, 0.3, 0.5)
                   if d * d * n <= 3.76 or (d * d * n <= 7.24 and n < 100)]
out["ksstat"] = []
for n, kind in ((8, "normal"), (25, "uniform"), (60, "skewed")):
    x = [v / 10 - 1 for v in sample(n, kind)]
    out["ksstat"].append({"x": x, "d": f(stats.kstest(x, "norm").statistic)})
out["lilliefors"] = []
for n, kind in ((12, "skewed"), (30, "uniform"), (80, "skewed"), (150, "skewed"), (40, "normal")):
    x = sample(n, kind)
    d, p = lilliefors(x, dist="norm", pvalmethod="approx")
    out["lilliefors"].append({"x": x, "d": f(d), "p": f(p)})
out["shapiro"] = []
for n, kind in ((3, "normal"), (4, "skewed"), (5, "uniform"), (7, "normal"), (11, "skewed"),
                (12, "normal"), (25, "uniform"), (60, "skewed"), (300, "normal")):
    x = sample(n, kind)
    w, p = stats.shapiro(x)
    out["shapiro"].append({"x": x, "w": f(w), "p": f(p)})
out["moments"] = []
for n, kind in ((20, "skewed"), (35, "normal"), (100, "uniform"), (250, "skewed")):
    x = sample(n, kind)
    zs, ps = stats.skewtest(x)
    zk, pk = stats.kurtosistest(x)
    out["moments"].append({"x": x, "skew": f(stats.skew(x, bias=False)), "zs": f(zs), "ps": f(ps),
                           "kurt": f(stats.kurtosis(x, bias=False)), "zk": f(zk), "pk": f(pk)})

# ---- means and variances
a, b, c = sample(12), sample(15), sample(9, "uniform")
b = [v + 1.5 for v in b]
out["ttest1"] = [{"x": a, "mu": 9.0, "t": f(stats.ttest_1samp(a, 9.0).statistic),
                  "p": f(stats.ttest_1samp(a, 9.0).pvalue)},
                 {"x": [3.0, 4.0], "mu": 1.0, "t": f(stats.ttest_1samp([3.0, 4.0], 1.0).statistic),
                  "p": f(stats.ttest_1samp([3.0, 4.0], 1.0).pvalue)}]
out["ttest2"] = []
for x, y in ((a, b), (a, c), ([1.0, 2.0], [4.0, 7.0])):
    for equal in (True, False):
        r = stats.ttest_ind(x, y, equal_var=equal)
        out["ttest2"].append({"x": x, "y": y, "equal": equal, "t": f(r.statistic), "p": f(r.pvalue)})
b12 = [v + rng.normal(0.3, 0.5) for v in a]
r = stats.ttest_rel(a, b12)
out["ttestrel"] = {"x": a, "y": b12, "t": f(r.statistic), "p": f(r.pvalue)}
out["vartest"] = []
for x, y in ((a, b), (c, a)):
    v1, v2 = np.var(x, ddof=1), np.var(y, ddof=1)
    F = max(v1, v2) / min(v1, v2)
    d1, d2 = (len(x) - 1, len(y) - 1) if v1 > v2 else (len(y) - 1, len(x) - 1)
    out["vartest"].append({"x": x, "y": y, "F": f(F), "df1": d1, "df2": d2,
                           "p": f(2 * min(stats.f.cdf(v1 / v2, len(x) - 1, len(y) - 1),
                                          stats.f.sf(v1 / v2, len(x) - 1, len(y) - 1)))})
chi = (len(a) - 1) * np.var(a, ddof=1) / 1.5 ** 2
out["chi2sd"] = {"x": a, "sd": 1.5, "chi2": f(chi),
                 "p": f(min(stats.chi2.cdf(chi, len(a) - 1), stats.chi2.sf(chi, len(a) - 1)))}
groups = [sample(8), [v * 1.8 for v in sample(10)], sample(7, "uniform")]
out["bartlett"] = {"groups": groups, "chi2": f(stats.bartlett(*groups).statistic),
                   "p": f(stats.bartlett(*groups).pvalue)}
r = stats.levene(*groups, center="mean")
out["levene"] = {"groups": groups, "F": f(r.statistic), "p": f(r.pvalue)}
r = stats.f_oneway(*groups)
out["anova"] = {"groups": groups, "F": f(r.statistic), "p": f(r.pvalue)}


# ---- rank and sign tests
def u_counts(m, n):
    # number of arrangements with U = u (R's cwilcox), by the recursion over the largest value
    from functools import lru_cache

    @lru_cache(maxsize=None)
    def cnt(u, m, n):
        if u < 0 or u > m * n:
            return 0
        if m == 0 or n == 0:
            return 1 if u == 0 else 0
        return cnt(u - n, m - 1, n) + cnt(u, m, n - 1)
    return [cnt(u, m, n) for u in range(m * n + 1)]


out["pwilcox"] = []
for m, n in ((1, 1), (3, 3), (4, 7), (10, 12), (20, 25)):
    cts = u_counts(m, n)
    tot = sum(cts)
    for u in sorted({0, 1, m * n // 3, m * n // 2, m * n - 1, m * n}):
        out["pwilcox"].append({"m": m, "n": n, "u": u, "d": cts[u] / tot,
                               "p": sum(cts[: u + 1]) / tot})
out["mannwhitney"] = []
for x, y in ((sample(9), [v + 1 for v in sample(11)]), (sample(5, "uniform"), sample(6, "skewed")),
             (sample(30), sample(28))):
    two = stats.mannwhitneyu(x, y, alternative="two-sided", method="exact")
    u = min(two.statistic, len(x) * len(y) - two.statistic)
    one = stats.mannwhitneyu(x, y, alternative="less" if two.statistic == u else "greater",
                             method="exact")
    out["mannwhitney"].append({"x": x, "y": y, "u": f(u), "p2": f(two.pvalue), "p1": f(one.pvalue)})
out["wilcoxon"] = []
for n in (9, 15, 40):
    x = sample(n)
    y = [v + rng.normal(0.5, 1.0) for v in x]
    d = np.array(x) - np.array(y)
    out["wilcoxon"].append({"x": x, "y": y,
                            "w": f(stats.wilcoxon(d, alternative="greater").statistic),
                            "median": f(np.median(d))})


out["psignrank"] = []
for n in (8, 13, 27, 64, 99):
    cts = counts(n)
    for level in (0.10, 0.05, 0.02, 0.01, 0.001):
        t, cum = -1, 0
        for w, k in enumerate(cts):
            cum += k
            if cum / 2 ** n > level / 2:
                break
            t = w
        out["psignrank"].append({"n": n, "level": level, "t": max(t, 0)})
block = rng.integers(1, 6, size=(10, 4)).astype(float)
r = stats.friedmanchisquare(*block.T)
out["friedman"] = {"rows": block.tolist(), "chi2": f(r.statistic), "p": f(r.pvalue)}
bools = [bool(v) for v in rng.integers(0, 2, 17)]
out["binomsign"] = {"x": bools, "p1": 0.3,
                    "p": f(stats.binom.pmf(sum(bools), len(bools), 0.3))}

# ---- serial correlation and robust line
res = [round(float(v), 6) for v in np.cumsum(rng.normal(0, 1, 40)) * 0.3 + rng.normal(0, 1, 40)]
out["durbinwatson"] = {"e": res, "d": f(durbin_watson(res))}
xs = [float(v) for v in range(1, 16)]
ys = [round(2.0 + 0.7 * v + float(rng.normal(0, 0.8)), 6) for v in xs]
ys[4] += 6
ts = stats.theilslopes(ys, xs, alpha=0.95)
out["theilsen"] = {"x": xs, "y": ys, "slope": f(ts.slope), "low": f(ts.low_slope),
                   "high": f(ts.high_slope)}


def runs_cdf(n1, n0, r):
    # brute force over all distinct arrangements
    total = hits = 0
    for ones in itertools.combinations(range(n1 + n0), n1):
        seq = [0] * (n1 + n0)
        for i in ones:
            seq[i] = 1
        runs = 1 + sum(seq[i] != seq[i - 1] for i in range(1, len(seq)))
        total += 1
        hits += runs <= r
    return hits / total


out["runs"] = [{"n1": n1, "n0": n0, "r": r, "p": runs_cdf(n1, n0, r)}
               for n1, n0, r in ((4, 4, 4), (3, 6, 3), (5, 7, 6), (6, 6, 2), (8, 5, 9), (7, 7, 14))]
g = sample(25, "skewed")
out["gini"] = {"x": g, "g": f(np.abs(np.subtract.outer(g, g)).sum() / (2 * len(g) ** 2 * np.mean(g)))}

# ---- Savitzky-Golay derivatives of a smooth signal
y = [round(math.sin(i / 7) * 3 + 0.01 * i * i, 6) for i in range(1, 61)]
out["savgol"] = {"y": y, "rows": []}
for L in range(5, 27, 2):
    c1 = signal.savgol_coeffs(L, 2, deriv=1, use="dot")
    c2 = signal.savgol_coeffs(L, 2, deriv=2, use="dot")
    m = L // 2
    out["savgol"]["rows"].append({
        "L": L,
        "d1": [f(np.dot(c1, y[i - m:i + m + 1])) for i in range(m, len(y) - m)],
        "d2": [f(np.dot(c2, y[i - m:i + m + 1])) for i in range(m, len(y) - m)]})

# ---- median test (own generator so that the rows above keep their values)
mrng = np.random.default_rng(20261216)
out["mediantest"] = []
for x, y in (([round(float(v), 6) for v in mrng.normal(10, 2, 12)],
              [round(float(v), 6) for v in mrng.normal(12, 2, 15)]),
             ([float(v) for v in mrng.integers(1, 8, 14)], [float(v) for v in mrng.integers(3, 10, 11)]),
             ([5.0], [1.0, 2.0, 3.0, 4.0, 6.0, 7.0, 8.0])):
    plain = stats.median_test(x, y, correction=False)
    yates = stats.median_test(x, y, correction=True)
    table = plain[3]
    n = table.sum()
    # scipy stops the correction at |O - E|; the classic formula agrees only beyond that
    assert abs(table[0, 0] * table[1, 1] - table[0, 1] * table[1, 0]) >= n / 2
    out["mediantest"].append({"x": x, "y": y, "chi2": f(plain[0]), "p": f(plain[1]),
                              "chi2yates": f(yates[0]), "pyates": f(yates[1]),
                              "pexact": f(stats.fisher_exact(table)[1])})

print(json.dumps(out, indent=1))
