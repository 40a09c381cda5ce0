#!/usr/bin/python3
# Writes distributions.txt: reference values of the special functions and distributions from
# scipy. Each line: routine name, its arguments in call order, the expected result.
# Run by hand: /usr/bin/python3 gen_distributions.py > distributions.txt
import math
from scipy import special, stats

rows = []


def add(name, *args):
    rows.append(name + " " + " ".join(repr(float(a)) if not isinstance(a, int) else str(a)
                                      for a in args))


pgrid = [1e-12, 1e-6, 0.0005, 0.001, 0.01, 0.025, 0.05, 0.1, 0.3, 0.5, 0.7, 0.9, 0.95, 0.975,
         0.99, 0.999, 0.9995, 1 - 1e-6]

for i in range(-24, 25):
    x = i / 6
    add("Erf", x, special.erf(x))
    add("ErfApprox", x, special.erf(x))

for a in [0.5, 1, 2.5, 5, 10, 30, 100, 500, 5000]:
    for f in [0.01, 0.1, 0.5, 0.9, 1, 1.1, 1.5, 2, 3]:
        add("IncompleteGamma", a * f, a, special.gammainc(a, a * f))
    add("IncompleteGamma", a + 1, a, special.gammainc(a, a + 1))

for a in [0.5, 1, 2, 5, 20, 100, 1000]:
    for b in [0.5, 1, 3, 20, 300]:
        for x in [0.001, 0.1, 0.3, 0.5, 0.7, 0.9, 0.999]:
            add("IncompleteBeta", x, a, b, special.betainc(a, b, x))

for x in [0.01, 0.1, 0.5, 1, 1.5, 2, 3.7, 10, 55.5, 100, 1000, 1e5]:
    add("LnGamma", x, special.gammaln(x))
for z, w in [(0.5, 0.5), (1, 1), (2, 3), (10, 0.1), (50, 70), (1000, 3)]:
    add("LnBeta", z, w, special.betaln(z, w))
for n in range(0, 35):
    for k in range(0, n + 1):
        c = math.comb(n, k)
        add("BinomCoeff", n, k, c if c <= 2147483647 else -1)
    for k in range(0, n + 1, 3):
        add("LnBinomCoeff", n, k, special.gammaln(n + 1) - special.gammaln(k + 1)
            - special.gammaln(n - k + 1))
for n in [100, 1000, 100000]:
    for k in [1, n // 3, n // 2]:
        add("LnBinomCoeff", n, k, special.gammaln(n + 1) - special.gammaln(k + 1)
            - special.gammaln(n - k + 1))

for x in [-0.999, -0.9, -0.5, -0.1, 0, 0.2, 0.75, 0.99, 0.999999]:
    add("FisherTransform", x, math.atanh(x))
for x in [-20, -3, -0.5, 0, 0.1, 1, 4, 20, 400]:
    add("FisherTransformInv", x, math.tanh(x))

for i in range(-32, 33):
    u = i / 4
    add("nDistriDensity", u, stats.norm.pdf(u))
    add("nDistriIntegral", u, stats.norm.cdf(u))
for p in [1e-300, 1e-100] + pgrid:
    add("nDistriQuantile", p, stats.norm.ppf(p))
for alpha in [0.001, 0.01, 0.05, 0.1, 0.5]:
    for sd, n in [(1, 1), (2.5, 10), (0.1, 1000)]:
        add("ConfidenceInterval", alpha, sd, n, stats.norm.ppf(1 - alpha / 2) * sd / math.sqrt(n))

for df in [1, 2, 3, 5, 10, 30, 100, 1000, 100000]:
    for t in [-50, -20, -5, -2, -1, -0.5, 0, 0.3, 1, 2.5, 6, 50]:
        add("tDistriDensity", t, df, stats.t.pdf(t, df))
        add("tDistriIntegral", t, df, stats.t.cdf(t, df))
    for p in pgrid[2:-1]:
        add("tDistriQuantile", p, df, stats.t.ppf(p, df))

for df in [1, 2, 3, 5, 10, 30, 100, 500, 100000]:
    for f in [0.01, 0.1, 0.5, 0.9, 1, 1.2, 2, 4]:
        add("Chi2DistriDensity", df * f, df, stats.chi2.pdf(df * f, df))
        add("Chi2DistriIntegral", df * f, df, stats.chi2.cdf(df * f, df))
    for p in pgrid[2:-1]:
        add("Chi2DistriQuantile", p, df, stats.chi2.ppf(p, df))

for d1, d2 in [(1, 1), (1, 10), (2, 5), (5, 2), (10, 10), (3, 30), (30, 3), (20, 100), (100, 100)]:
    for F in [0.01, 0.1, 0.5, 1, 1.5, 3, 10, 100]:
        add("FDistriDensity", F, d1, d2, stats.f.pdf(F, d1, d2))
        add("FDistriIntegral", F, d1, d2, stats.f.cdf(F, d1, d2))
    for p in pgrid[1:-1]:
        add("FDistriQuantile", p, d1, d2, stats.f.ppf(p, d1, d2))

for x in [0.01, 0.5, 1, 2, 7.5]:
    for beta, eta in [(0.5, 1), (1, 2), (2.5, 1.5), (8, 3)]:
        add("WeibullDistriDensity", x, beta, eta, stats.weibull_min.pdf(x, beta, scale=eta))

# n = 3000 has terms whose powers alone underflow.
for n in [1, 5, 10, 50, 200, 3000]:
    for frac in [0.0, 0.01, 0.3, 0.5, 0.9, 1.0]:
        for k in sorted({0, 1, n // 4, n // 2, n - 1, n}):
            add("BinomDistriDensity", n, frac, k, stats.binom.pmf(k, n, frac))
            add("BinomDistriIntegral", n, frac, k, stats.binom.cdf(k, n, frac))
# Targets sit away from the cumulative steps, where the summed and the reference probabilities
# could fall on different sides.
for n, frac in [(10, 0.5), (50, 0.3), (200, 0.01), (3000, 0.6)]:
    for p in [0.001, 0.05, 0.3, 0.5, 0.77, 0.99]:
        k = int(stats.binom.ppf(p, n, frac))
        if min(abs(stats.binom.cdf(k, n, frac) - p), abs(stats.binom.cdf(k - 1, n, frac) - p)) > 1e-9:
            add("BinomDistriQuantile", n, frac, p, k)

for p, npop, nsample in [(0.5, 10, 4), (0.3, 50, 20), (0.05, 1000, 100), (0.9, 200, 150),
                         (0.25, 8, 8)]:
    m = round(p * npop)
    for k in range(0, nsample + 1, max(1, nsample // 10)):
        add("HyperGeoDistriDensity", p, npop, nsample, k, stats.hypergeom.pmf(k, npop, m, nsample))

print("\n".join(rows))
