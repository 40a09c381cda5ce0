# Writes bivariate.txt: 2001 pairs (x y marked) and the golden bivariate blocks of two columns
# (Kendall's tau and Kruskal's gamma beyond 2000 pairs: "too many data") and of two rows (no
# limit), each with the section of the 40 marked pairs. Numbers by scipy's pearsonr, spearmanr,
# kendalltau (asymptotic p, corrected for ties), linregress and a numpy count of the pairs for
# gamma.
# Run with Debian's python3 (numpy, scipy) in this folder.
import numpy as np
from scipy import stats

rng = np.random.default_rng(2001)
n = 2001
x = rng.normal(10, 3, n)
y = 0.4 * x + rng.normal(0, 2.5, n)
marked = np.arange(1, n + 1) % 50 == 0

TABLE = "<table align=center border=0 cellspacing=1 cellpadding=4>"


def row(label, value):
    return f"<tr><td>{label}</td><td>{value}</td></tr>"


def gamma(a, b):
    s = np.sign(a[:, None] - a[None, :]) * np.sign(b[:, None] - b[None, :])
    c, d = (s > 0).sum() / 2, (s < 0).sum() / 2
    return (c - d) / (c + d)


def shown(v, decimals):
    # As the program writes a number: with its decimals where they show four significant
    # digits (or it is 0), else in exponent form with four.
    if v == 0 or np.floor(np.log10(abs(float(f"{v:.3E}")))) + decimals + 1 >= 4:
        return f"{v:.{decimals}f}"
    return f"{v:.3E}"


def section(a, b, limit, marked_section):
    out = row("No. of Data Pairs", f"{len(a)}")
    if marked_section and len(a) <= 2:
        return out
    out += row("Pearson's Correlation", shown(stats.pearsonr(a, b)[0], 5))
    out += row("Spearman's Rank Correlation", shown(stats.spearmanr(a, b)[0], 5))
    if limit and len(a) > 2000:
        out += row("Kendall's Tau", "too many data") + row("Kruskal's Gamma", "too many data")
    else:
        tau = stats.kendalltau(a, b, method="asymptotic")
        out += row("Kendall's Tau", f"{shown(tau[0], 5)} (p={shown(tau[1], 4)})")
        out += row("Kruskal's Gamma", shown(gamma(a, b), 5))
    fit = stats.linregress(a, b)
    k, d = f"k = {shown(fit.slope, 5)}", f"d = {shown(fit.intercept, 5)}"
    r2 = f"r<sup>2</sup> = {shown(fit.rvalue ** 2, 5)}"
    out += row("Linear Regression", f"{r2}<br>{k}<br>{d}" if marked_section else f"{k}<br>{d}<br>{r2}")
    return out


def block(what, names, limit):
    return (f"Bivariate Descriptors - {what}: {names[0]} / {names[1]}<p>"
            f"<b>All Data:</b><br>{TABLE}{section(x, y, limit, False)}</table>"
            f"<b>Marked Data Only:</b><br>{TABLE}{section(x[marked], y[marked], limit, True)}</table>")


with open("bivariate.txt", "w") as f:
    for xi, yi, m in zip(x, y, marked):
        f.write(f"{xi!r} {yi!r} {int(m)}\n")
    f.write("columns " + block("Variables", ("C-1", "C-2"), True) + "\n")
    f.write("rows " + block("Rows", ("R-1", "R-2"), False) + "\n")
