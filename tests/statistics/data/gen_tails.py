#!/usr/bin/python3
# Writes tails.json: p values far out in the tails, from mpmath at 50 digits (the largest relative
# difference of scipy 1.10 from them, above 1e-290, goes to stderr).
#   "distributions": upper and lower tails of the normal, t, chi-square and F distributions at
#                    statistics whose p values run from 0.1 down to about 1e-307;
#   the test sections: samples with extreme statistics, each statistic and its p value computed
#                    from the exact double values of the data at 50 digits;
#   "shapiro":       Royston's normal approximation of the Shapiro-Wilk p value for given W.
# Run by hand: /usr/bin/python3 gen_tails.py > tails.json
import json
import sys

import mpmath as mp
import numpy as np
from scipy import stats

mp.mp.dps = 50
M = mp.mpf
rng = np.random.default_rng(36)


def normal_upper(u):
    return mp.erfc(M(u) / mp.sqrt(2)) / 2


def t_upper(t, nu):
    t, nu = M(t), M(nu)
    half = mp.betainc(nu / 2, M(1) / 2, 0, nu / (nu + t * t), regularized=True) / 2
    return half if t >= 0 else 1 - half


def chi2_upper(x, df):
    return mp.gammainc(M(df) / 2, M(x) / 2, mp.inf, regularized=True)


def chi2_lower(x, df):
    return mp.gammainc(M(df) / 2, 0, M(x) / 2, regularized=True)


def f_upper(F, d1, d2):
    F = M(F)
    return mp.betainc(M(d2) / 2, M(d1) / 2, 0, d2 / (d2 + d1 * F), regularized=True)


def f_lower(F, d1, d2):
    F = M(F)
    return mp.betainc(M(d1) / 2, M(d2) / 2, 0, d1 * F / (d2 + d1 * F), regularized=True)


def solve(p_of, target, lo, hi, decreasing):
    """A statistic (8 significant digits) whose p is about target, by bisection in log space."""
    lo, hi = mp.log(lo), mp.log(hi)
    for _ in range(200):
        mid = (lo + hi) / 2
        above = p_of(float(mp.exp(mid))) > target
        if above == decreasing:
            lo = mid
        else:
            hi = mid
    return float("%.8g" % float(mp.exp((lo + hi) / 2)))


rows = []
compare = []


def add(name, args, p, scipy_p=None):
    p = mp.mpf(p)
    assert p > 0, (name, args)
    rows.append({"f": name, "args": args, "p": float(p)})
    if scipy_p is not None and scipy_p > 1e-290:
        compare.append(abs(scipy_p - float(p)) / float(p))


targets = [0.1, 1e-5, 1e-15, 1e-16, 1e-30, 1e-50, 1e-100, 1e-200, 1e-300, 1e-307]

for target in targets:
    u = solve(normal_upper, target, 1e-3, 40, True)
    add("nDistriUpperTail", [u], normal_upper(u), stats.norm.sf(u))
    add("nDistriIntegral", [-u], normal_upper(u), stats.norm.cdf(-u))
add("nDistriUpperTail", [-3.5], normal_upper(-3.5))

for nu in [1, 2, 3, 5, 10, 29.3, 100, 147, 1000, 10000]:
    for target in targets:
        t = solve(lambda s: t_upper(s, nu), target, 1e-3, 1e300, True)
        add("tDistriUpperTail", [t, nu], t_upper(t, nu), stats.t.sf(t, nu))
        if nu == int(nu):
            add("tDistriIntegral", [-t, int(nu)], t_upper(t, nu), stats.t.cdf(-t, nu))
    add("tDistriUpperTail", [-2.5, nu], t_upper(-2.5, nu))

for df in [1, 2, 3, 4, 10, 50, 100, 1000, 10000, 100000]:
    for target in targets:
        x = solve(lambda s: chi2_upper(s, df), target, 1e-3, 1e6, True)
        add("Chi2DistriUpperTail", [x, df], chi2_upper(x, df), stats.chi2.sf(x, df))
        if df <= 100:
            x = solve(lambda s: chi2_lower(s, df), target, 1e-300, 1e3, False)
            add("Chi2DistriIntegral", [x, df], chi2_lower(x, df), stats.chi2.cdf(x, df))

for d1, d2 in [(1, 1), (1, 10), (2, 147), (3, 30), (10, 10), (49, 49), (99, 99), (1, 1000),
               (20, 5000), (1000, 1000)]:
    for target in targets:
        F = solve(lambda s: f_upper(s, d1, d2), target, 1e-3, 1e300, True)
        add("FDistriUpperTail", [F, d1, d2], f_upper(F, d1, d2), stats.f.sf(F, d1, d2))
        if d1 <= 10 and d2 <= 147:
            F = solve(lambda s: f_lower(s, d1, d2), target, 1e-300, 1e3, False)
            add("FDistriIntegral", [F, d1, d2], f_lower(F, d1, d2), stats.f.cdf(F, d1, d2))

out = {"distributions": rows}


def rounded(values, digits):
    return [round(float(v), digits) for v in values]


def mean_var(x):
    x = [M(v) for v in x]
    m = mp.fsum(x) / len(x)
    return m, mp.fsum((v - m) ** 2 for v in x) / (len(x) - 1)


def oneway(groups):
    allv = [M(v) for g in groups for v in g]
    n, k = len(allv), len(groups)
    grand = mp.fsum(allv) / n
    between = mp.fsum(len(g) * (mean_var(g)[0] - grand) ** 2 for g in groups)
    within = mp.fsum((len(g) - 1) * mean_var(g)[1] for g in groups)
    F = (between / (k - 1)) / (within / (n - k))
    return F, f_upper(F, k - 1, n - k)


anova = [rounded(rng.normal(m, s, 50), 1) for m, s in ((1.46, 0.17), (4.26, 0.47), (5.55, 0.55))]
F, p = oneway(anova)
out["anova"] = {"groups": anova, "F": float(F), "p": float(p)}

levene = [rounded(rng.normal(5, s, 60), 3) for s in (0.1, 1, 10)]
deviations = []
for g in levene:
    m = mean_var(g)[0]
    deviations.append([abs(M(v) - m) for v in g])
F, p = oneway(deviations)
out["levene"] = {"groups": levene, "F": float(F), "p": float(p)}

out["ttest"] = []
for (n1, m1, s1), (n2, m2, s2) in (((40, 0, 1), (60, 8, 2)), ((5, 0, 0.001), (6, 1000, 0.002)),
                                   ((300, 10, 1), (200, 12, 3))):
    x, y = rounded(rng.normal(m1, s1, n1), 4), rounded(rng.normal(m2, s2, n2), 4)
    (mx, vx), (my, vy) = mean_var(x), mean_var(y)
    sp = mp.sqrt(((n1 - 1) * vx + (n2 - 1) * vy) / (n1 + n2 - 2))
    tp = (mx - my) / (sp * mp.sqrt(M(1) / n1 + M(1) / n2))
    a, b = vx / n1, vy / n2
    tw = abs(mx - my) / mp.sqrt(a + b)
    nu = (a + b) ** 2 / (a * a / (n1 - 1) + b * b / (n2 - 1))
    out["ttest"].append({"x": x, "y": y, "pooled_t": float(tp),
                         "pooled_p": float(2 * t_upper(abs(tp), n1 + n2 - 2)),
                         "welch_t": float(tw), "welch_p": float(2 * t_upper(tw, nu))})

fx, fy = rounded(rng.normal(0, 1, 100), 4), rounded(rng.normal(0, 10, 120), 4)
F = mean_var(fy)[1] / mean_var(fx)[1]
out["ftest"] = {"x": fx, "y": fy, "F": float(F), "p": float(2 * f_upper(F, 119, 99))}

bartlett = [rounded(rng.normal(0, s, 30), 4) for s in (1, 3, 10, 30)]
k, N = len(bartlett), sum(len(g) for g in bartlett)
S = mp.fsum((len(g) - 1) * mean_var(g)[1] for g in bartlett)
L = mp.fsum((len(g) - 1) * mp.log(mean_var(g)[1]) for g in bartlett)
chi2 = ((N - k) * mp.log(S / (N - k)) - L) / (
    1 + (mp.fsum(M(1) / (len(g) - 1) for g in bartlett) - M(1) / (N - k)) / (3 * (k - 1)))
out["bartlett"] = {"groups": bartlett, "chi2": float(chi2), "p": float(chi2_upper(chi2, k - 1))}


def with_margins(cells):
    rows_ = [r + [sum(r)] for r in cells]
    return rows_ + [[sum(c) for c in zip(*rows_)]]


out["contingency"] = []
for cells in ([[120, 10, 5], [8, 110, 12], [6, 9, 130]], [[90, 10], [12, 88]],
              [[100, 30, 20, 25], [25, 110, 20, 15], [20, 25, 120, 30]]):
    R, C, N = len(cells), len(cells[0]), sum(map(sum, cells))
    rs, cs = [sum(r) for r in cells], [sum(c) for c in zip(*cells)]
    chi2 = mp.fsum((cells[i][j] - M(rs[i]) * cs[j] / N) ** 2 / (M(rs[i]) * cs[j] / N)
                   for i in range(R) for j in range(C))
    entry = {"table": with_margins(cells), "chi2": float(chi2),
             "p": float(chi2_upper(chi2, (R - 1) * (C - 1)))}
    if R == 2 and C == 2:
        (a, b), (c, d) = cells
        yates = (abs(M(a) * d - M(b) * c) - M(N) / 2) ** 2 * N / (M(rs[0]) * rs[1] * cs[0] * cs[1])
        entry["yates_chi2"], entry["yates_p"] = float(yates), float(chi2_upper(yates, 1))
    out["contingency"].append(entry)


def poly(c, x):
    return mp.fsum(M(ci) * M(x) ** i for i, ci in enumerate(c))


def shapiro_p(w, n):
    y = mp.log(1 - M(w))
    if n <= 11:
        gamma = M(-2.273) + M(0.459) * n
        y = -mp.log(gamma - y)
        mu = poly([0.544, -0.39978, 0.025054, -0.0006714], n)
        sigma = mp.exp(poly([1.3822, -0.77857, 0.062767, -0.0020322], n))
    else:
        xx = float(mp.log(n))
        mu = poly([-1.5861, -0.31082, -0.083751, 0.0038915], xx)
        sigma = mp.exp(poly([-0.4803, -0.082676, 0.0030302], xx))
    return normal_upper((y - mu) / sigma)


out["shapiro"] = [{"n": n, "w": w, "p": float(shapiro_p(w, n))}
                  for n, ws in ((4, (0.65, 0.75, 0.9)), (7, (0.45, 0.6, 0.8)),
                                (11, (0.35, 0.5, 0.8)), (12, (0.3, 0.5, 0.9)),
                                (50, (0.1, 0.3, 0.5, 0.8, 0.95)), (300, (0.2, 0.5, 0.8, 0.97)),
                                (5000, (0.9, 0.98, 0.995)))
                  for w in ws]

print("largest relative difference of scipy from mpmath: %.3g" % max(compare), file=sys.stderr)
# One distribution row and one test section per line.
print('{"distributions": [')
print(",\n".join(json.dumps(row) for row in out.pop("distributions")) + "],")
print(",\n".join("%s: %s" % (json.dumps(key), json.dumps(value)) for key, value in out.items()))
print("}")
