#!/usr/bin/python3
"""Writes statfunctions.txt: one script call per distribution, test and special function with
the value scipy 1.10 / statsmodels give for it. Run by hand: /usr/bin/python3 gen_statfunctions.py

Each line holds five tab-separated fields: the statements that fill the script's arrays, the
call, the shown expressions (comma-separated), the expected values (blank-separated) and the
relative tolerance. Variables are those of the test's call script (X1..X8, R, I1..I4, B1,
D1..D3, N1, N2, Q1, M1, M2, C1)."""

import math
import os

import numpy as np
import statsmodels.api as sm
from scipy import special, stats
from statsmodels.stats.diagnostic import lilliefors
from statsmodels.stats.stattools import durbin_watson

A = [4.2, 5.1, 3.9, 6.3, 5.5, 4.8, 5.9, 4.4, 5.0, 6.1, 3.7, 5.3]
B = [5.6, 6.2, 4.9, 7.1, 6.0, 5.8, 6.6, 5.2, 6.9, 6.4]
GROUPS = [1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3]
LONG = [10 + 3 * math.sin(1.7 * i) + 0.1 * i for i in range(24)]
NEAR_NORMAL = [-1.21, 0.35, 0.82, -0.47, 1.63, -0.09, 0.51, -1.88, 0.27, 1.02, -0.66, 0.14]
BLOCKS = [[7.0, 9.9, 8.5, 5.1, 10.3, 7.7, 6.2], [5.3, 5.7, 4.7, 3.5, 7.7, 6.1, 5.0],
          [4.9, 7.6, 5.5, 2.8, 8.4, 6.6, 4.8]]
TABLE = [[12, 5, 7], [4, 10, 6]]
XS = list(range(1, 11))
YS = [2.1, 3.9, 6.2, 7.8, 10.1, 12.2, 13.8, 16.1, 18.3, 19.7]

lines = []


def arr(name, values):
    s = f"SetLength({name}, {len(values)}); "
    for i, v in enumerate(values):
        if isinstance(v, list):
            s += arr(f"{name}[{i}]", v)
        elif isinstance(v, bool):
            s += f"{name}[{i}] := {'true' if v else 'false'}; "
        else:
            s += f"{name}[{i}] := {v!r}; "
    return s


def case(setup, call, shown, expected, tol=1e-9):
    values = " ".join(repr(float(x)) for x in expected)
    lines.append("\t".join([setup, call, ",".join(shown), values, repr(tol)]))


def with_margins(t):
    rows = [r + [sum(r)] for r in t]
    return rows + [[sum(c) for c in zip(*rows)]]


def u_counts(m, n):
    """Number of arrangements of m and n items for each U = 0 .. m*n (exact)."""
    f = {(0, 0): [1]}

    def counts(a, b):
        if (a, b) in f:
            return f[(a, b)]
        res = [0] * (a * b + 1)
        if a > 0:
            for u, c in enumerate(counts(a - 1, b)):
                res[u + b] += c
        if b > 0:
            for u, c in enumerate(counts(a, b - 1)):
                res[u] += c
        f[(a, b)] = res
        return res

    return counts(m, n)


def distributions():
    case("", "R := nDistriDensity(0.7);", ["R"], [stats.norm.pdf(0.7)])
    case("", "R := nDistriIntegral(0.7);", ["R"], [stats.norm.cdf(0.7)])
    case("", "R := nDistriQuantile(0.83);", ["R"], [stats.norm.ppf(0.83)])
    case("", "R := tDistriDensity(1.3, 9);", ["R"], [stats.t.pdf(1.3, 9)])
    case("", "R := tDistriIntegral(1.3, 9);", ["R"], [stats.t.cdf(1.3, 9)])
    case("", "R := tDistriQuantile(0.975, 9);", ["R"], [stats.t.ppf(0.975, 9)])
    case("", "R := Chi2DistriDensity(3.2, 4);", ["R"], [stats.chi2.pdf(3.2, 4)])
    case("", "R := Chi2DistriIntegral(3.2, 4);", ["R"], [stats.chi2.cdf(3.2, 4)])
    case("", "R := Chi2DistriQuantile(0.9, 4);", ["R"], [stats.chi2.ppf(0.9, 4)])
    case("", "R := FDistriDensity(2.1, 3, 12);", ["R"], [stats.f.pdf(2.1, 3, 12)])
    case("", "R := FDistriIntegral(2.1, 3, 12);", ["R"], [stats.f.cdf(2.1, 3, 12)])
    case("", "R := FDistriQuantile(0.95, 3, 12);", ["R"], [stats.f.ppf(0.95, 3, 12)])
    case("", "R := BinomDistriDensity(20, 0.3, 5);", ["R"], [stats.binom.pmf(5, 20, 0.3)])
    case("", "R := BinomDistriIntegral(20, 0.3, 5);", ["R"], [stats.binom.cdf(5, 20, 0.3)])
    k = stats.binom.ppf(0.6, 20, 0.3)
    case("", "I1 := BinomDistriQuantile(20, 0.3, 0.6, X1);", ["I1", "X1"],
         [k, stats.binom.cdf(k, 20, 0.3)])
    counts = u_counts(6, 8)
    total = sum(counts)
    cum = np.cumsum(counts) / total
    case("", "R := UDistriDensity(20, 6, 8);", ["R"], [counts[20] / total])
    case("", "R := UDistriIntegral(20, 6, 8);", ["R"], [cum[20]])
    case("", "I1 := UDistriQuantile(6, 8, 0.3);", ["I1"], [int(np.argmax(cum >= 0.3)) - 1])
    case("", "R := HyperGeoDistriDensity(0.4, 50, 10, 3);", ["R"],
         [stats.hypergeom.pmf(3, 50, 20, 10)])
    case("", "R := ConfidenceInterval(0.05, 1.3, 12);", ["R"],
         [stats.norm.ppf(0.975) * 1.3 / math.sqrt(12)])


def special_functions():
    case("", "R := Erf(0.4);", ["R"], [special.erf(0.4)])
    # a rational approximation with an absolute error below 1.2e-7
    case("", "R := ErfApprox(0.4);", ["R"], [special.erf(0.4)], 3e-7)
    case("", "R := IncompleteGamma(2.5, 3);", ["R"], [special.gammainc(3, 2.5)])
    case("", "R := IncompleteBeta(0.3, 2.5, 4);", ["R"], [special.betainc(2.5, 4, 0.3)])
    # the six-term Lanczos series: absolute error below 3e-10
    case("", "R := LnGamma(4.7);", ["R"], [special.gammaln(4.7)], 1e-8)
    case("", "R := LnBeta(2.5, 3.5);", ["R"], [special.betaln(2.5, 3.5)], 1e-8)
    case("", "R := FisherTransform(0.3);", ["R"], [math.atanh(0.3)])
    case("", "R := FisherTransformInv(0.3);", ["R"], [math.tanh(0.3)])
    case("", "I1 := BinomCoeff(20, 7);", ["I1"], [math.comb(20, 7)])
    case("", "R := LnBinomCoeff(40, 13);", ["R"], [math.log(math.comb(40, 13))], 1e-8)


def mean_tests():
    a, b = np.array(A), np.array(B)
    r = stats.ttest_1samp(a, 5.2)
    case(arr("D1", A), "R := Perform1SampleTTest(D1, 5.2, false, X1, X2, X3, I1);",
         ["R", "X1", "X2", "X3", "I1"], [r.pvalue, a.mean(), a.std(ddof=1), r.statistic, 11])
    for version, equal in (("ttHomoScedastic", True), ("ttHeteroScedastic", False)):
        r = stats.ttest_ind(a, b, equal_var=equal)
        case(arr("D1", A) + arr("D2", B),
             f"R := Perform2SampleTTest(D1, D2, {version}, false, X1, X2, X3, X4, X5, X6, X7, I1);",
             ["R", "Abs(X7)"], [r.pvalue, abs(r.statistic)])
    r = stats.ttest_rel(a[:10], b)
    case(arr("D1", A[:10]) + arr("D2", B),
         "R := Perform2SampleTTest(D1, D2, ttPaired, false, X1, X2, X3, X4, X5, X6, X7, I1);",
         ["R", "Abs(X7)"], [r.pvalue, abs(r.statistic)])
    chi = 11 * a.var(ddof=1) / 0.8 ** 2
    case(arr("D1", A), "R := Perform1SampleChi2Test(D1, 0.8, false, X1, X2, X3, I1);",
         ["R", "X3", "I1"],
         [2 * min(stats.chi2.cdf(chi, 11), stats.chi2.sf(chi, 11)), chi, 11])
    va, vb = a.var(ddof=1), b.var(ddof=1)
    fs, d1, d2 = (va / vb, 11, 9) if va > vb else (vb / va, 9, 11)
    case(arr("D1", A) + arr("D2", B), "R := PerformFTest(D1, D2, true, X1, X2, X3, X4, X5, I1, I2);",
         ["R", "X5"], [stats.f.sf(fs, d1, d2), fs])
    r = stats.bartlett(*BLOCKS)
    case(arr("M1", BLOCKS) + arr("N1", [7, 7, 7]), "R := BartlettTest(M1, N1, X1);", ["R", "X1"],
         [r.pvalue, r.statistic])
    groups = [a[np.array(GROUPS) == g] for g in (1, 2, 3)]
    r = stats.levene(*groups, center="mean")
    case(arr("D1", A) + arr("N1", GROUPS), "R := LeveneTest(D1, N1, X1);", ["R", "X1"],
         [r.pvalue, r.statistic])
    r = stats.f_oneway(*groups)
    case(arr("D1", A) + arr("N1", GROUPS), "R := Anova1F(D1, N1, X1, X2, X3, I1, I2, I3, X4);",
         ["R", "X4", "I1", "I2"], [r.pvalue, r.statistic, 2, 9])


def rank_tests():
    r = stats.mannwhitneyu(A, B, method="exact")
    u = min(r.statistic, len(A) * len(B) - r.statistic)
    case(arr("D1", A) + arr("D2", B), "R := PerformMannWhitneyUTest(D1, D2, false, X1);",
         ["R", "X1"], [r.pvalue, u])
    chi, p, _, table = stats.median_test(A, B, ties="below", correction=False)
    chiy, py, _, _ = stats.median_test(A, B, ties="below", correction=True)
    case(arr("D1", A) + arr("D2", B), "I1 := MedianTest(D1, D2, X1, X2, X3, X4, X5);",
         ["I1", "X1", "X2", "X3", "X4", "X5"],
         [0, chi, p, chiy, py, stats.fisher_exact(table)[1]])
    r = stats.friedmanchisquare(*BLOCKS)
    case(arr("M1", BLOCKS), "R := FriedmanTest(M1, X1);", ["R", "X1"], [r.pvalue, r.statistic])
    x = np.array([10 + math.sin(0.9 * i) + 0.1 * i for i in range(12)])
    y = np.array([10 + 1.3 * math.sin(0.4 * i) + 0.1 * i for i in range(12)])
    d = x - y
    d = d[d != 0]
    ranks = stats.rankdata(np.abs(d))
    case(arr("D1", list(x)) + arr("D2", list(y)),
         "I1 := WilcoxonSignedRankTest(D1, D2, 0.05, false, X1, X2, X3, X4);", ["I1", "X1", "X2"],
         [0, np.median(d), ranks[d > 0].sum()])
    case(arr("Q1", [True, False, True, True, False, False, True, False, True, True, False, True]),
         "R := BinomSigntest(Q1, 0.5);", ["R"], [stats.binom.pmf(7, 12, 0.5)])


def normality_tests():
    case(arr("D1", NEAR_NORMAL), "R := PerformKSNormalityTest(D1, false);", ["R"],
         [stats.kstest(NEAR_NORMAL, "norm").statistic], 1e-12)
    case("", "R := KSPValue(12, 0.25);", ["R"], [stats.kstwo.sf(0.25, 12)])
    case(arr("D1", NEAR_NORMAL), "R := PerformLillieforsTest(D1, false);", ["R"],
         [lilliefors(NEAR_NORMAL, "norm")[0]], 1e-12)
    # scipy's AS R94 works in single precision
    w, p = stats.shapiro(A)
    case(arr("D1", A), "I1 := ShapiroWilkTest(D1, 0, X1, X2);", ["I1", "X2", "X1"], [0, w, p], 1e-4)
    r = stats.skewtest(LONG)
    case(arr("D1", LONG), "R := CalcAndTestSkewness(D1, false, X1, X2, X3);", ["R", "Abs(X3)"],
         [r.pvalue, abs(r.statistic)])
    r = stats.kurtosistest(LONG)
    case(arr("D1", LONG), "R := CalcAndTestKurtosis(D1, false, X1, X2, X3);", ["R", "Abs(X3)"],
         [r.pvalue, abs(r.statistic)])


def tables_and_regression():
    chi, p, _, _ = stats.chi2_contingency(TABLE, correction=False)
    case(arr("C1", with_margins(TABLE)), "I1 := Chi2OfContTab(C1, X1, X2);", ["I1", "X1", "X2"],
         [0, chi, p])
    two = [[12, 5], [4, 10]]
    chi, p, _, _ = stats.chi2_contingency(two, correction=True)
    case(arr("C1", with_margins(two)), "I1 := Chi2OfContTabYates(C1, X1, X2);",
         ["I1", "X1", "X2"], [0, chi, p])
    small = [[8, 2], [1, 5]]
    case(arr("C1", small), "I1 := FisherExactTest(C1, X1, X2, X3);", ["I1", "X3"],
         [0, stats.fisher_exact(small)[1]])
    case(arr("C1", small), "I1 := Prob2x2Contingency(C1, X1);", ["I1", "X1"],
         [0, stats.hypergeom.pmf(8, 16, 9, 10)])
    r = stats.pearsonr(A[:10], B)
    case(arr("D1", A[:10]) + arr("D2", B), "I1 := PearsonCorrCoeff(D1, D2, X1);", ["I1", "X1"],
         [0, r.statistic])
    case(arr("D1", A), "R := DurbinWatsonTest(D1);", ["R"], [durbin_watson(np.array(A))])
    n = 12
    t = stats.t.ppf(1 - 0.05 / (2 * n), n - 2)
    case("", "R := GrubbsCriticalValues(12, 0.05, true);", ["R"],
         [(n - 1) / math.sqrt(n) * math.sqrt(t * t / (n - 2 + t * t))])
    a = np.array(A)
    case(arr("D1", A), "R := GiniCoeff(D1);", ["R"],
         [np.abs(a[:, None] - a[None, :]).sum() / (2 * len(a) * a.sum())])
    case(arr("D1", A), "R := MeanAbsDevVector(D1, 0, X1);", ["R", "X1"],
         [np.abs(a - a.mean()).mean(), a.mean()])
    res = stats.theilslopes(YS, XS)
    case(arr("D1", XS) + arr("D2", YS), "I1 := TheilSenEstimator(D1, D2, X1, X2, X3, X4, X5, X6);",
         ["X1"], [res.slope])
    fit = stats.linregress(XS, YS)
    resid = np.array(YS) - fit.intercept - fit.slope * np.array(XS)
    case(arr("D1", XS) + arr("D2", YS), "I1 := LinReg(D1, D2, X1, X2, X3, X4);",
         ["I1", "X1", "X2", "X3"], [0, fit.slope, fit.intercept, resid.std(ddof=1)])
    x1 = list(range(1, 11))
    x2 = [3, 1, 4, 1, 5, 9, 2, 6, 5, 3]
    target = [2 + 0.5 * u - 1.5 * v + 0.1 * (i % 3) for i, (u, v) in enumerate(zip(x1, x2))]
    ols = sm.OLS(target, sm.add_constant(np.column_stack([x1, x2]))).fit()
    # the routine's uncertainties are sqrt(diag((X'X)^-1)): statsmodels' standard errors at a
    # residual variance of 1
    unit = np.sqrt(np.diag(ols.normalized_cov_params))
    case(arr("M1", [x1, x2]) + arr("D1", target), "I1 := MultiLinReg(M1, D1, D2, D3);",
         ["I1", "D2[0]", "D2[1]", "D2[2]", "D3[0]", "D3[1]", "D3[2]"],
         [0, *ols.params, *unit])


distributions()
special_functions()
mean_tests()
rank_tests()
normality_tests()
tables_and_regression()
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "statfunctions.txt"), "w") as f:
    f.write("\n".join(lines) + "\n")
