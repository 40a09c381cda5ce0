#!/usr/bin/python3
# Prints the rows of the Dean-Dixon table in statistics/outliertables.cpp (n = 3..100, levels
# 0.001 .. 0.5, one tail). The published rows (Dixon's r10 n 3..7, r11 8..10, r21 11..13 and the
# r22 rows n = 14, 15, 20, 25, 30, 40, ..., 100) are kept as published; the other r22 rows are
# computed from the exact null distribution of the ratio for normal samples: the joint density of
# the order statistics x(3), x(n-2) and x(n), the inner integral over x(n-2) in closed form
# (incomplete beta), the outer two by Gauss-Legendre quadrature, the level found by root search.
# On the published rows the computation agrees within 0.002.
# Run by hand: /usr/bin/python3 gen_dixon.py
import math
import numpy as np
from scipy import optimize, special, stats

LEVELS = [0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5]
PUBLISHED = {
    3: "0.999 0.998 0.994 0.988 0.976 0.941 0.886 0.782 0.501",
    4: "0.964 0.949 0.921 0.889 0.847 0.766 0.679 0.561 0.324",
    5: "0.895 0.869 0.824 0.782 0.729 0.643 0.559 0.452 0.251",
    6: "0.822 0.792 0.744 0.698 0.646 0.563 0.484 0.387 0.210",
    7: "0.763 0.731 0.681 0.636 0.587 0.507 0.433 0.344 0.184",
    8: "0.799 0.769 0.724 0.682 0.633 0.554 0.480 0.386 0.211",
    9: "0.750 0.720 0.675 0.634 0.586 0.512 0.441 0.352 0.190",
    10: "0.713 0.683 0.637 0.597 0.551 0.477 0.409 0.325 0.174",
    11: "0.770 0.746 0.708 0.674 0.636 0.575 0.518 0.445 0.304",
    12: "0.739 0.714 0.676 0.643 0.605 0.546 0.489 0.420 0.284",
    13: "0.713 0.687 0.649 0.617 0.580 0.522 0.467 0.399 0.269",
    14: "0.732 0.708 0.672 0.640 0.603 0.546 0.491 0.422 0.287",
    15: "0.708 0.685 0.648 0.617 0.582 0.524 0.470 0.403 0.272",
    20: "0.627 0.604 0.568 0.538 0.503 0.450 0.401 0.339 0.224",
    25: "0.574 0.550 0.517 0.489 0.457 0.406 0.359 0.302 0.197",
    30: "0.539 0.517 0.484 0.456 0.425 0.376 0.332 0.278 0.179",
    40: "0.490 0.469 0.438 0.412 0.382 0.337 0.295 0.246 0.157",
    50: "0.460 0.439 0.410 0.384 0.355 0.312 0.272 0.226 0.143",
    60: "0.437 0.417 0.388 0.363 0.336 0.294 0.256 0.211 0.133",
    70: "0.422 0.403 0.374 0.349 0.321 0.280 0.244 0.201 0.125",
    80: "0.408 0.389 0.360 0.337 0.310 0.270 0.234 0.192 0.119",
    90: "0.397 0.377 0.350 0.326 0.300 0.261 0.226 0.185 0.115",
    100: "0.387 0.368 0.341 0.317 0.292 0.253 0.219 0.179 0.111",
}


def grid(lo, hi, k):
    x, w = np.polynomial.legendre.leggauss(k)
    return 0.5 * (hi - lo) * x + 0.5 * (hi + lo), 0.5 * (hi - lo) * w


def r22_tail(n, nodes=300):
    """P((x(n) - x(n-2)) / (x(n) - x(3)) > r) for n standard normal values."""
    p, m, j = 3, n - 6, 1  # below x(3): 2, between x(3) and x(n-2): n-6, between x(n-2), x(n): 1
    logc = math.lgamma(n + 1) - math.lgamma(p) - math.lgamma(m + 1) - math.lgamma(j + 1)
    xa, wa = grid(-8.5, 5.0, nodes)
    xc, wc = grid(-5.0, 8.5, nodes)
    A, C = np.meshgrid(xa, xc, indexing="ij")
    W = np.outer(wa * stats.norm.pdf(xa), wc * stats.norm.pdf(xc))
    FA, FC = stats.norm.cdf(A), stats.norm.cdf(C)
    inside = C > A
    U = np.where(inside, FC - FA, 0.0)
    base = np.where(inside, W * np.exp(logc + (p - 1) * np.log(np.maximum(FA, 1e-300)) +
                                       (m + j + 1) * np.log(np.maximum(U, 1e-300))), 0.0)
    base *= special.beta(m + 1, j + 1)

    def tail(r):
        ub = np.clip(stats.norm.cdf(C - r * (C - A)) - FA, 0, None)
        frac = np.where(inside, np.clip(ub / np.maximum(U, 1e-300), 0, 1), 0.0)
        return float(np.sum(base * special.betainc(m + 1, j + 1, frac)))
    return tail


for n in range(3, 101):
    if n in PUBLISHED:
        row = [float(v) for v in PUBLISHED[n].split()]
        if n >= 14:
            tail = r22_tail(n)
            exact = [optimize.brentq(lambda r: tail(r) - a, 1e-6, 1 - 1e-9) for a in LEVELS]
            assert max(abs(a - b) for a, b in zip(row, exact)) < 0.0025, (n, exact)
    else:
        tail = r22_tail(n)
        row = [round(optimize.brentq(lambda r: tail(r) - a, 1e-6, 1 - 1e-9), 3) for a in LEVELS]
    print("    {" + ", ".join("%.3f" % v for v in row) + "},  // %d" % n)
