#!/usr/bin/python3
"""Reference numbers for the vector statistics tests, written to vectorstats.json.

Run once by hand with Debian's python3 (python3-numpy, python3-scipy); the tests read only the
JSON. Quartiles are R's type 6 (numpy 'weibull'), percentiles R's type 7 (numpy 'linear').
SkewKurt divides the third and fourth central moment sums by m but scales them with the sample
deviation (m - 1 in the variance); scipy's biased moments use m, so they are rescaled here by
((m - 1) / m)^(3/2) and ((m - 1) / m)^2. SkewKurtSample equals scipy's bias-corrected forms.
"""
import json
import os

import numpy as np
from numpy.polynomial import Polynomial
from scipy import stats

rng = np.random.default_rng(20261215)


def describe(values, integer=False):
    x = np.asarray(values, dtype=float)
    m = len(x)
    case = {
        "values": [int(v) for v in values] if integer else list(map(float, values)),
        "sum": float(np.sum(x)),
        "mean": float(np.mean(x)),
        "variance": float(np.var(x, ddof=1)) if m >= 2 else 1.0,
        "quartiles": [float(np.quantile(x, p, method="weibull")) for p in (0.25, 0.5, 0.75)],
        "percentiles": [[p, float(np.percentile(x, p, method="linear"))]
                        for p in (0, 5, 25, 33.3, 50, 90, 99.9, 100)],
        "mode": float(stats.mode(x, keepdims=False).mode),
    }
    if m >= 4:
        f = (m - 1) / m
        case["skew"] = float(stats.skew(x, bias=True) * f ** 1.5)
        case["kurt"] = float(stats.kurtosis(x, fisher=False, bias=True) * f ** 2 - 3)
        case["skewSample"] = float(stats.skew(x, bias=False))
        case["kurtSample"] = float(stats.kurtosis(x, fisher=True, bias=False))
    if np.all(x > 0):
        case["geometric"] = float(stats.gmean(x))
        case["harmonic"] = float(stats.hmean(x))
    return case


def histogram(values, first, last, width):
    x = np.asarray(values, dtype=float)
    nbins = int(round(abs(last - first) / width)) + 1
    edges = first + width * np.arange(nbins + 1)
    # Values past the last bin's upper edge count as overflow, even below last + width.
    top = min(edges[-1], last + width)
    counts, _ = np.histogram(x[(x >= first) & (x < top)], bins=edges)
    return {"values": list(map(float, values)), "first": first, "last": last, "width": width,
            "counts": [int(c) for c in counts], "underflow": int(np.sum(x < first)),
            "overflow": int(np.sum(x >= top))}


def integrals(y, lo, hi):
    """Trapezoid of the straight lines through the samples, Simpson-family rules whole inside."""
    n = len(y)
    xs = np.arange(1, n + 1, dtype=float)
    d, e = int(np.ceil(lo)), int(np.floor(hi))
    pts = np.concatenate(([lo], xs[d - 1:e], [hi]))
    trap = float(np.trapz(np.interp(pts, xs, y), pts))
    ends = float(np.trapz(np.interp([lo, d], xs, y), [lo, d]) +
                 np.trapz(np.interp([e, hi], xs, y), [e, hi]))
    return {"lo": lo, "hi": hi, "simple": float(np.mean(y[d - 1:e]) * (hi - lo)),
            "trapezoidal": trap, "ends": ends}


cases = {
    "four": describe([1, 2, 3, 4]),
    "seven": describe([3.5, -1.25, 8, 2, 2, 0.5, 11]),
    "normal50": describe(rng.normal(10, 3, 50).round(6)),
    "lognormal1000": describe(rng.lognormal(1, 0.7, 1000).round(6)),
    "ties": describe([3, 1, 3, 2, 2, 5, 5, 5, 1, 1, 1, 7]),
    "integers": describe(rng.integers(-50, 200, 301), integer=True),
}

spread = rng.uniform(-3, 14, 400).round(4) + 0.00005
hist = [histogram(spread, 0, 10, 0.5), histogram(spread, -2, 9, 1.5), histogram(spread, 0, 12, 3),
        histogram(spread, 0, 10.2, 0.75)]

cubic = Polynomial([2, -1.5, 0.25, 0.125])
samples = cubic(np.arange(1, 31, dtype=float))
integ = {"samples": list(map(float, samples)),
         "fractional": [integrals(samples, lo, hi) for lo, hi in
                        ((1.3, 7.8), (2.5, 3.5), (4.0, 17.0), (1, 30), (5.25, 20.75))],
         # The Simpson family is exact for cubics: the integral over whole samples d..e.
         "simpsonWhole": [[d, e, float(cubic.integ()(e) - cubic.integ()(d))]
                          for d, e in ((3, 5), (3, 6), (3, 7), (3, 8), (2, 13), (1, 30))],
         "cubicIntegral": [[lo, hi, float(cubic.integ()(hi) - cubic.integ()(lo))]
                           for lo, hi in ((1.3, 7.8), (5.25, 20.75))]}

out = {"describe": cases, "histogram": hist, "integrate": integ}
path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "vectorstats.json")
with open(path, "w") as f:
    json.dump(out, f, indent=1)
    f.write("\n")
