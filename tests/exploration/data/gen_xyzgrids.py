"""Reference grids of the surface and contour plots on wine.asc (run by hand with Debian's
python3-numpy; writes xyzgrids_py.txt beside it). A brute-force nearest-neighbour estimator:
x and y standardized (mean, deviation with n - 1), the k nearest rows by Euclidean distance in
that plane (of equal distances the later row first), then

  gauss  sum w z / sum w with w = exp(-(s d / dbar)^2), dbar the mean distance (0.001 for 0)
  mean   the plain mean; median: numpy's median of the k values
  quad   least squares (numpy.linalg.lstsq) of z on 1, x, y, x^2, y^2, x y at the k rows,
         evaluated at the node

Surface (x Alcohol = 1, y Proline = 13, z Color intensity = 10, res 10, k 7): nodes
min + (max - min) (i - 1) / 9; lines "surf.<mode>.<i>.<j> estimate distance".
Contour (same columns, R 8, k 5, smoothing 1.5): ranges min/max -+ 2 % of the span, nodes
low + (high - low) i / R; lines "cont.<mode>.<i>.<j> estimate"; the interquartile colour range
(quantiles by the (n + 1) p rule, numpy's method "weibull") as "cont.iqr low high", and the colour
of each gauss estimate by the three standard colours over min/max z as "col.<i>.<j> value".
"""
import os

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
ASC = os.path.join(HERE, "..", "..", "..", "resources", "samples", "wine.asc")


def load():
    lines = open(ASC, encoding="cp1252").read().splitlines()[5:]
    rows = [l.split("\t") for l in lines if l.count("\t") > 5]
    return np.array([[float(v) for v in r[2:]] for r in rows])


def neighbours(P, q, k):
    d = np.sqrt((P[:, 0] - q[0]) ** 2 + (P[:, 1] - q[1]) ** 2)
    order = np.lexsort((-np.arange(len(d)), d))[:k]
    return order, d[order]


def estimate(P, z, q, k, mode, s):
    idx, d = neighbours(P, q, k)
    dbar = d.mean()
    D = 0.001 if dbar == 0 else dbar
    if mode == "gauss":
        w = np.exp(-((s * d / D) ** 2))
        e = (w * z[idx]).sum() / w.sum()
    elif mode == "mean":
        e = z[idx].mean()
    elif mode == "median":
        e = np.median(z[idx])
    else:
        x, y = P[idx, 0], P[idx, 1]
        A = np.column_stack([np.ones(k), x, y, x * x, y * y, x * y])
        c = np.linalg.lstsq(A, z[idx], rcond=None)[0]
        e = c @ np.array([1, q[0], q[1], q[0] ** 2, q[1] ** 2, q[0] * q[1]])
    return e, dbar


def rgb(c):
    return c & 255, (c >> 8) & 255, (c >> 16) & 255


def blend(c1, c2, f):
    a, b = rgb(c1), rgb(c2)
    ch = [int(np.floor(a[i] + f * (b[i] - a[i]) + 0.5)) for i in range(3)]
    return ch[0] + 256 * ch[1] + 65536 * ch[2]


def color_of(z, lo, hi, low=0xFF8080, mid=0x80FF80, high=0x8080FF):
    t = (min(max(z, lo), hi) - lo) / (hi - lo)
    return blend(mid, high, 2 * (t - 0.5)) if t >= 0.5 else blend(low, mid, 2 * t)


data = load()
x, y, z = data[:, 0], data[:, 12], data[:, 9]
m = np.array([x.mean(), y.mean()])
sd = np.array([x.std(ddof=1), y.std(ddof=1)])
P = (np.column_stack([x, y]) - m) / sd
out = []
res = 10
for mode, s in (("quad", 1.0), ("gauss", 1.0)):
    for i in range(1, res + 1):
        for j in range(1, res + 1):
            nx = x.min() + (x.max() - x.min()) * (i - 1) / (res - 1)
            ny = y.min() + (y.max() - y.min()) * (j - 1) / (res - 1)
            e, dist = estimate(P, z, (np.array([nx, ny]) - m) / sd, 7, mode, s)
            out.append("surf.%s.%d.%d %.17g %.17g" % (mode, i, j, e, dist))
R = 8
xl, xh = x.min() - 0.02 * np.ptp(x), x.max() + 0.02 * np.ptp(x)
yl, yh = y.min() - 0.02 * np.ptp(y), y.max() + 0.02 * np.ptp(y)
for mode in ("gauss", "mean", "median"):
    for i in range(1, R + 1):
        for j in range(1, R + 1):
            nx, ny = xl + (xh - xl) * i / R, yl + (yh - yl) * j / R
            e, _ = estimate(P, z, (np.array([nx, ny]) - m) / sd, 5, mode, 1.5)
            out.append("cont.%s.%d.%d %.17g" % (mode, i, j, e))
            if mode == "gauss":
                out.append("col.%d.%d %d" % (i, j, color_of(e, z.min(), z.max())))
q1, q2, q3 = np.percentile(z, [25, 50, 75], method="weibull")
out.append("cont.iqr %.17g %.17g" % (q2 - abs(q3 - q1), q2 + abs(q3 - q1)))
open(os.path.join(HERE, "xyzgrids_py.txt"), "w").write("\n".join(out) + "\n")
