# Writes xyprotocol.txt: the bivariate block of the report of two columns, for columns 1 and 2
# of the wine sample and for pairs of the small table below (ties, an ordinal column, marked
# rows 2, 5 and 7). Correlations and the regression by scipy; Kruskal's gamma by counting
# pairs; the p of Kendall's tau by the normal approximation, corrected for ties.
# Run from this folder: python3 gen_xyprotocol.py
import itertools
import numpy as np
from scipy import stats

SMALL = {  # columns x, y, o (ordinal), n (nominal); rows 1..8
    "x": [1.0, 2.0, 2.0, 3.5, 4.0, 4.0, 6.0, 7.5],
    "y": [2.0, 1.5, 3.0, 3.0, 5.0, 4.5, 4.5, 9.0],
    "o": [1, 2, 2, 3, 1, 3, 4, 4],
}
MARKED = [2, 5, 7]


def wine():
    rows = open("../../../resources/samples/wine.asc").read().splitlines()[5:]
    vals = [r.split("\t")[2:] for r in rows[:178]]
    return {"Alcohol": [float(v[0]) for v in vals], "Malic acid": [float(v[1]) for v in vals]}


def f5(v):
    # As the program writes a number: five decimals where they show four significant digits
    # (or it is 0), else the exponent form with four.
    if v == 0 or np.floor(np.log10(abs(float(f"{v:.3E}")))) + 6 >= 4:
        return f"{v:.5f}"
    return f"{v:.3E}"


def gamma(x, y):
    c = d = 0
    for i, j in itertools.combinations(range(len(x)), 2):
        s = (x[i] - x[j]) * (y[i] - y[j])
        c += s > 0
        d += s < 0
    return (c - d) / (c + d)


def block(x, y, pearson):
    x, y = np.array(x), np.array(y)
    n = len(x)
    tau, p = stats.kendalltau(x, y, method="asymptotic")
    lr = stats.linregress(x, y)
    lines = ["  No. of Data: " + str(n)]
    if pearson:
        lines.append("  Pearson's Correlation: " + f5(stats.pearsonr(x, y).statistic))
    lines.append("  Spearman's Rank Correlation: " + f5(stats.spearmanr(x, y).statistic))
    lines.append("  Kendall's Tau: " + f5(tau) + " (p=" + f5(p) + ")")
    lines.append("  Kruskal's Gamma: " + f5(gamma(x, y)))
    lines.append("  Linear Regression: k=" + f5(lr.slope) + ", d=" + f5(lr.intercept) +
                 ", r2=" + f5(lr.rvalue ** 2))
    return lines + [""]


def section(name, xs, ys, xname, yname, pearson, marked):
    out = ["=" * 40, "Bivariate Descriptors", "=" * 40, "", "Variables: " + xname + " / " + yname,
           "-" * 40, "*** All Data:"] + block(xs, ys, pearson)
    if marked:
        mx = [xs[r - 1] for r in marked]
        my = [ys[r - 1] for r in marked]
        out += ["*** Marked Data Only:"] + block(mx, my, pearson)
    return ["## " + name] + out + [""]


w = wine()
cases = section("wine", w["Alcohol"], w["Malic acid"], "Alcohol", "Malic acid", True, [])
cases += section("small_xy", SMALL["x"], SMALL["y"], "x", "y", True, MARKED)
cases += section("small_xo", SMALL["x"], SMALL["o"], "x", "o", False, MARKED)
with open("xyprotocol.txt", "w", newline="\n") as out:
    out.write("\n".join(cases) + "\n")
