#!/usr/bin/python3
# Writes longley.json: the Longley data (J. W. Longley, JASA 62, 1967) with the certified values of
# its linear regression from NIST StRD (Statistical Reference Datasets, linear regression,
# dataset "Longley", certified to 15 significant digits), in two unit systems:
#   "NIST": the data as NIST publishes them (employment, GNP, unemployed, armed forces and
#           population in thousands, GNP in millions of dollars);
#   "R":    the same data in the units of R's datasets::longley (GNP in billions, unemployed and
#           armed forces in hundreds of thousands, population and employment in millions); the
#           certified values move by the same powers of ten.
# Before writing, the script checks that the data reproduce the certified values: it solves the
# normal equations exactly in rational arithmetic and compares at 50 digits.
# Run by hand: /usr/bin/python3 gen_longley.py > longley.json
import json
import sys
from decimal import Decimal
from fractions import Fraction

import mpmath as mp

mp.mp.dps = 50

SOURCE = ('NIST StRD, Statistical Reference Datasets, linear least squares regression, dataset '
          '"Longley" (J. W. Longley, JASA 62, 1967, 819-841); certified values to 15 digits')

# y (total employment), then GNP deflator, GNP, unemployed, armed forces, population, year.
ROWS = """
60323  83.0 234289 2356 1590 107608 1947
61122  88.5 259426 2325 1456 108632 1948
60171  88.2 258054 3682 1616 109773 1949
61187  89.5 284599 3351 1650 110929 1950
63221  96.2 328975 2099 3099 112075 1951
63639  98.1 346999 1932 3594 113270 1952
64989  99.0 365385 1870 3547 115094 1953
63761 100.0 363112 3578 3350 116219 1954
66019 101.2 397469 2904 3048 117388 1955
67857 104.6 419180 2822 2857 118734 1956
68169 108.4 442769 2936 2798 120445 1957
66513 110.8 444546 4681 2637 121950 1958
68655 112.6 482704 3813 2552 123366 1959
69564 114.2 502601 3931 2514 125368 1960
69331 115.7 518173 4806 2572 127852 1961
70551 116.9 554894 4007 2827 130081 1962
"""

# Intercept first, then the six predictors in the order above.
CERTIFIED = {
    "coefficients": ["-3482258.63459582", "15.0618722713733", "-0.358191792925910E-01",
                     "-2.02022980381683", "-1.03322686717359", "-0.511041056535807E-01",
                     "1829.15146461355"],
    "stderrs": ["890420.383607373", "84.9149257747669", "0.334910077722432E-01",
                "0.488399681651699", "0.214274163161675", "0.226073200069370",
                "455.478499142212"],
    "residual_sd": "304.854073561965",
    "r2": "0.995479004577296",
}

NAMES = ["GNP deflator", "GNP", "Unemployed", "Armed forces", "Population", "Year"]
# Divisors of y and of each predictor that turn the NIST units into those of R.
R_Y = Decimal(1000)
R_X = [Decimal(1), Decimal(1000), Decimal(10), Decimal(10), Decimal(1000), Decimal(1)]


def solve(A, b):
    """Gauss-Jordan elimination in exact rational arithmetic; returns x and A^-1."""
    n = len(A)
    M = [row[:] + [b[i]] + [Fraction(int(i == j)) for j in range(n)] for i, row in enumerate(A)]
    for c in range(n):
        pivot = next(r for r in range(c, n) if M[r][c] != 0)
        M[c], M[pivot] = M[pivot], M[c]
        M[c] = [v / M[c][c] for v in M[c]]
        for r in range(n):
            if r != c and M[r][c] != 0:
                f = M[r][c]
                M[r] = [v - f * w for v, w in zip(M[r], M[c])]
    return [M[i][n] for i in range(n)], [M[i][n + 1:] for i in range(n)]


def check(y, x, certified):
    """Exact least squares of y on [1, x]; each result must match its certified value."""
    n, p = len(y), len(x) + 1
    X = [[Fraction(1)] + [Fraction(col[i]) for col in x] for i in range(n)]
    Y = [Fraction(v) for v in y]
    XtX = [[sum(X[i][j] * X[i][k] for i in range(n)) for k in range(p)] for j in range(p)]
    XtY = [sum(X[i][j] * Y[i] for i in range(n)) for j in range(p)]
    beta, inverse = solve(XtX, XtY)
    res = [Y[i] - sum(X[i][j] * beta[j] for j in range(p)) for i in range(n)]
    rss = sum(r * r for r in res)
    mean = sum(Y) / n
    tss = sum((v - mean) ** 2 for v in Y)
    s2 = rss / (n - p)
    found = {
        "coefficients": [mp.mpf(b.numerator) / b.denominator for b in beta],
        "stderrs": [mp.sqrt(mp.mpf((s2 * inverse[j][j]).numerator) / (s2 * inverse[j][j]).denominator)
                    for j in range(p)],
        "residual_sd": [mp.sqrt(mp.mpf(s2.numerator) / s2.denominator)],
        "r2": [mp.mpf((1 - rss / tss).numerator) / (1 - rss / tss).denominator],
    }
    for key, values in found.items():
        wanted = certified[key] if isinstance(certified[key], list) else [certified[key]]
        for v, w in zip(values, wanted):
            error = abs(v - mp.mpf(str(w))) / abs(mp.mpf(str(w)))
            assert error < 1e-14, (key, mp.nstr(v, 20), w, error)


def text(d):
    return float(d)


def numbers(certified):
    return {key: [float(v) for v in value] if isinstance(value, list) else float(value)
            for key, value in certified.items()}


table = [[Decimal(v) for v in line.split()] for line in ROWS.strip().splitlines()]
y = [row[0] for row in table]
x = [[row[j + 1] for row in table] for j in range(6)]
units = [{"name": "NIST", "y": [text(v) for v in y], "x": [[text(v) for v in col] for col in x],
          **numbers(CERTIFIED)}]
check(y, x, CERTIFIED)

ry = [v / R_Y for v in y]
rx = [[v / d for v in col] for col, d in zip(x, R_X)]
shift = [Decimal(1) / R_Y] + [d / R_Y for d in R_X]
r_certified = {
    "coefficients": [str(Decimal(c) * s) for c, s in zip(CERTIFIED["coefficients"], shift)],
    "stderrs": [str(Decimal(c) * s) for c, s in zip(CERTIFIED["stderrs"], shift)],
    "residual_sd": str(Decimal(CERTIFIED["residual_sd"]) / R_Y),
    "r2": CERTIFIED["r2"],
}
check(ry, rx, r_certified)
units.append({"name": "R", "y": [text(v) for v in ry], "x": [[text(v) for v in col] for col in rx],
              **numbers(r_certified)})

# One line per array, so that the file reads like the published table.
print('{"source": %s,\n "predictors": %s,\n "units": [' % (json.dumps(SOURCE), json.dumps(NAMES)))
for i, unit in enumerate(units):
    fields = ",\n".join('  "%s": %s' % (key, json.dumps(value)) for key, value in unit.items())
    print(" {\n%s\n }%s" % (fields, "," if i + 1 < len(units) else ""))
print("]}")
