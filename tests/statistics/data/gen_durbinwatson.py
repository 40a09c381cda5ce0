#!/usr/bin/python3
# Prints the 5 % bounds of the Durbin-Watson statistic used by statistics/serialcorrtables.cpp.
# The bounds are computed exactly: dL and dU are the 5 % points of sum(nu_i z_i^2)/sum(z_i^2)
# over the n - k - 1 smallest (dL) or largest-shifted (dU) non-zero eigenvalues
# nu_j = 2(1 - cos(pi j / n)) of the Durbin-Watson matrix (k regressors besides the intercept),
# the distribution taken by Imhof's integral. Rows n = 6..100 are rounded to 3 decimals and
# checked against the published Savin-White rows (n = 6, 7, 10, 20, 30, 50, 100). Beyond n = 100
# the correction terms to e = 2 + z sqrt(4/n), z the 5 % normal quantile, are least-squares fits
# of the exact bounds: degree 6 in (n - 150) on 101..200, in (n - 350) on 201..500, and
# 1/(c + d n) on 501..2000. For k = 1 the published coefficients are kept.
# Run by hand: /usr/bin/python3 gen_durbinwatson.py > durbinwatson.txt
import math
import numpy as np
from scipy import integrate, optimize, stats


def cdf(lams, d):
    lam = np.asarray(lams) - d

    def f(u):
        th = 0.5 * np.sum(np.arctan(lam * u))
        rho = np.exp(0.25 * np.sum(np.log1p((lam * u) ** 2)))
        return math.sin(th) / (u * rho)
    val, _ = integrate.quad(f, 0, np.inf, limit=2000, epsabs=1e-11)
    return 0.5 - val / math.pi


def bounds(n, k):
    nu = np.sort(2 * (1 - np.cos(np.pi * np.arange(1, n) / n)))
    kp = k + 1
    low, up = nu[: n - kp], nu[kp - 1: n - 1]
    dl = optimize.brentq(lambda d: cdf(low, d) - 0.05, low[0] + 1e-9, low[-1] - 1e-9, xtol=1e-9)
    du = optimize.brentq(lambda d: cdf(up, d) - 0.05, up[0] + 1e-9, up[-1] - 1e-9, xtol=1e-9)
    return dl, du


PUBLISHED = {  # Savin and White (1977), n: {k: (dL, dU)}
    6: {1: (0.610, 1.400)}, 7: {1: (0.700, 1.356), 2: (0.467, 1.896)},
    10: {1: (0.879, 1.320), 2: (0.697, 1.641), 3: (0.525, 2.016), 5: (0.243, 2.822)},
    20: {1: (1.201, 1.411), 2: (1.100, 1.537), 3: (0.998, 1.676), 5: (0.792, 1.991),
         10: (0.336, 2.885)},
    30: {1: (1.352, 1.489), 2: (1.284, 1.567), 3: (1.214, 1.650), 5: (1.071, 1.833),
         10: (0.712, 2.363), 20: (0.156, 3.465)},
    50: {1: (1.503, 1.585), 2: (1.462, 1.628), 3: (1.421, 1.674), 5: (1.335, 1.771),
         10: (1.110, 2.044), 20: (0.660, 2.675)},
    100: {1: (1.654, 1.694), 2: (1.634, 1.715), 3: (1.613, 1.736), 5: (1.571, 1.780),
          10: (1.462, 1.898), 20: (1.229, 2.164)},
}
K1 = {
    "a1L": [-0.0117024, 7.2534e-05, -4.54802e-07, 2.77802e-09, -1.82713e-11, 1.61046e-13,
            -7.61412e-16],
    "a1U": [0.0151178, -0.000107384, 7.55664e-07, -5.1175e-09, 3.34293e-11, -3.20797e-13,
            2.07179e-15],
    "a2L": [-0.00525713, 1.44105e-05, -3.98053e-08, 1.03049e-10, -2.97636e-13, 1.21302e-15,
            -3.1876e-18],
    "a2U": [0.00620392, -1.84247e-05, 5.21889e-08, -1.6064e-10, 6.66099e-13, -1.62429e-15,
            -4.63633e-19],
    "c": [-12.4106, -0.512356, -13.3122, 0.490158],
}
z = stats.norm.ppf(0.05)


def centre(n):
    return 2 + z * math.sqrt(4 / n)


def polyfit(ns, ks, shift):
    out = {}
    for k in ks:
        b = np.array([bounds(n, k) for n in ns])
        e = np.array([centre(n) for n in ns])
        x = (np.array(ns) - shift) / 100.0
        scale = 100.0 ** -np.arange(7)
        out[k] = [np.polynomial.polynomial.polyfit(x, b[:, i] - e, 6) * scale for i in (0, 1)]
    return out


print("# table n k dL dU")
for n in range(6, 101):
    for k in range(1, 21):
        if n - k < 5:
            continue
        dl, du = bounds(n, k)
        dl, du = round(dl, 3), round(du, 3)
        if n in PUBLISHED and k in PUBLISHED[n]:
            assert (dl, du) == PUBLISHED[n][k], (n, k, dl, du, PUBLISHED[n][k])
        print("T", n, k, "%.3f" % dl, "%.3f" % du, flush=True)

ks = range(2, 21)
fit1 = polyfit(list(range(101, 201)), ks, 150)
fit2 = polyfit(list(range(201, 501, 3)) + [500], ks, 350)
print("A1", 1, *K1["a1L"], *K1["a1U"])
for k in ks:
    print("A1", k, *("%.6g" % v for v in fit1[k][0]), *("%.6g" % v for v in fit1[k][1]))
print("A2", 1, *K1["a2L"], *K1["a2U"])
for k in ks:
    print("A2", k, *("%.6g" % v for v in fit2[k][0]), *("%.6g" % v for v in fit2[k][1]))
print("C", 1, *K1["c"])
big = list(range(501, 2001, 50)) + [2000]
for k in ks:
    b = np.array([bounds(n, k) for n in big])
    e = np.array([centre(n) for n in big])
    cl = np.polynomial.polynomial.polyfit(big, 1 / (b[:, 0] - e), 1)
    cu = np.polynomial.polynomial.polyfit(big, 1 / (b[:, 1] - e), 1)
    print("C", k, "%.6g %.6g %.6g %.6g" % (cl[0], cl[1], cu[0], cu[1]), flush=True)
