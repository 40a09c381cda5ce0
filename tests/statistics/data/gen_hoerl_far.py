"""Hoerl fits ln y = a + b x + c ln x of twelve pairs moved away from the origin in x and scaled
in y, solved in 60-digit decimal arithmetic on the doubles' exact values; prints the rows of the
table in curvefitfits_test.cpp (k0 = exp a, k1 = exp b, k2 = c, R^2 of ln y).
"""
from decimal import Decimal as D, getcontext

getcontext().prec = 60

X = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12]
Y = [1.8, 3.1, 2.4, 3.6, 2.9, 3.9, 3.2, 4.4, 3.5, 4.9, 4.1, 4.8]


def solve(a, b):
    n = len(b)
    m = [row[:] + [b[i]] for i, row in enumerate(a)]
    for i in range(n):
        for j in range(i + 1, n):
            f = m[j][i] / m[i][i]
            for k in range(i, n + 1):
                m[j][k] -= f * m[i][k]
    x = [D(0)] * n
    for i in reversed(range(n)):
        x[i] = (m[i][n] - sum(m[i][k] * x[k] for k in range(i + 1, n))) / m[i][i]
    return x


def hoerl(x, y):
    rows = [[D(1), D(v), D(v).ln()] for v in x]
    ly = [D(v).ln() for v in y]
    a = [[sum(r[i] * r[j] for r in rows) for j in range(3)] for i in range(3)]
    b = [sum(rows[k][i] * ly[k] for k in range(len(x))) for i in range(3)]
    s = solve(a, b)
    fit = [sum(r[k] * s[k] for k in range(3)) for r in rows]
    m = sum(ly) / len(ly)
    q = sum((f - m) ** 2 for f in fit) / sum((v - m) ** 2 for v in ly)
    return [s[0].exp(), s[1].exp(), s[2], q]


for offset, scale in [(30, 1.0), (100, 1.0), (0, 2.0**500)]:
    x = [v + offset for v in X]
    y = [v * scale for v in Y]
    print("{%d, %r, {%s}}," % (offset, scale, ", ".join("%.17g" % v for v in hoerl(x, y))))
