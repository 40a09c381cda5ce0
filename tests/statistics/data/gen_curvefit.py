#!/usr/bin/python3
# Writes curvefit.txt: reference values of the curve-fit tests. Each line is a key followed by
# numbers separated by blanks.
#   numpy.polyfit: straight line, parabola, polynomial and the linearised models (fitted on their
#   transformed scale), lstsq for the Hoerl model and the algebraic circle;
#   scipy.stats: pearsonr, spearmanr, kendalltau (asymptotic p value), skew and kurtosis (bias=False);
#   scipy.interpolate: CubicSpline (natural and clamped ends) and make_smoothing_spline.
# R is not at hand here: the intervals of lm's predict(interval = "confidence"/"prediction") for
# the straight line and the quadratic are computed from the textbook formulas instead:
#   h = x0' (X'X)^-1 x0, s^2 = SSE / (n - p), t = t_{1-(1-level)/2, n-p},
#   confidence half-width = t s sqrt(h), prediction half-width = t s sqrt(1 + h),
# which is what predict.lm computes. The exponential model's intervals are those of its line on
# the ln y scale, carried to the y scale through the slope of exp (the delta method).
# Run by hand: /usr/bin/python3 gen_curvefit.py > curvefit.txt
import numpy as np
from scipy import interpolate, stats

rng = np.random.default_rng(20261215)
out = []


def put(key, values):
    out.append(key + " " + " ".join(repr(float(v)) for v in np.atleast_1d(values)))


# Positive, tie-free data for the bivariate statistics and every model.
n = 25
x = np.round(np.sort(rng.uniform(0.5, 10.0, n)), 6)
y = np.round(2.0 * np.exp(0.25 * x) * (1 + rng.normal(0, 0.08, n)), 6)
put("x", x)
put("y", y)
put("pearson", stats.pearsonr(x, y)[0])
put("spearman", stats.spearmanr(x, y)[0])
tau = stats.kendalltau(x, y, method="asymptotic")
put("kendall", [tau[0], tau[1]])
put("skewkurt", [stats.skew(x, bias=False), stats.kurtosis(x, bias=False),
                 stats.skew(y, bias=False), stats.kurtosis(y, bias=False)])

# Data with ties in x and in y.
xt = np.array([1, 2, 2, 3, 4, 4, 4, 5, 6, 7, 7, 8], dtype=float)
yt = np.array([2, 1, 3, 3, 5, 4, 6, 6, 6, 8, 9, 9], dtype=float)
put("xt", xt)
put("yt", yt)
put("spearman_t", stats.spearmanr(xt, yt)[0])
put("kendall_t", stats.kendalltau(xt, yt, method="asymptotic")[:2])


def r2(obs, fit):
    return 1 - np.sum((obs - fit) ** 2) / np.sum((obs - obs.mean()) ** 2)


def line(X, Y):
    k1, k0 = np.polyfit(X, Y, 1)
    return k0, k1, r2(Y, k0 + k1 * X)


k0, k1, q = line(x, y)
put("fit_linear", [k1, k0, q])
c = np.polyfit(x, y, 2)
put("fit_parabolic", [c[2], c[1], c[0], r2(y, np.polyval(c, x))])
for key, X, Y in [("fit_recilin", x, 1 / y), ("fit_hyperbolic", 1 / x, y),
                  ("fit_recihyperbolic", 1 / x, 1 / y), ("fit_log", np.log(x), y),
                  ("fit_recilog", np.log(x), 1 / y)]:
    put(key, line(X, Y))
for key, X in [("fit_power", np.log(x)), ("fit_expo", x)]:
    a, k1, q = line(X, np.log(y))
    put(key, [np.exp(a), k1, q])
# The Gaussian on a bell of its own.
gx = np.round(np.linspace(1, 7, 13), 6)
gy = np.round(5 * np.exp(-(gx - 4) ** 2 / 3) * (1 + rng.normal(0, 0.03, 13)), 6)
put("gx", gx)
put("gy", gy)
u = gx - gx.mean()
g = np.polyfit(u, np.log(gy), 2)
c2, c1, c0 = g
put("fit_gauss", [np.exp(c0 - c1 * c1 / (4 * c2)), gx.mean() - c1 / (2 * c2), -1 / c2,
                  r2(np.log(gy), np.polyval(g, u))])
H = np.column_stack([np.ones(n), x, np.log(x)])
a, b, cc = np.linalg.lstsq(H, np.log(y), rcond=None)[0]
put("fit_hoerl", [np.exp(a), np.exp(b), cc, r2(np.log(y), H @ [a, b, cc])])

# Polynomial of order 3 with the two-sided p values of its coefficients.
X3 = np.column_stack([x ** k for k in range(4)])
b3, res, _, _ = np.linalg.lstsq(X3, y, rcond=None)
df3 = n - 4
s3 = np.sqrt(np.sum((X3 @ b3 - y) ** 2) / df3)
se3 = s3 * np.sqrt(np.diag(np.linalg.inv(X3.T @ X3)))
put("poly3", b3)
put("poly3_alpha", 2 * stats.t.sf(np.abs(b3 / se3), df3))
put("poly3_r2", np.corrcoef(X3 @ b3, y)[0, 1] ** 2)
put("poly3_check", np.polyfit(x, y, 3)[::-1])

# Circle: x^2 + y^2 = 2a x + 2b y + c by least squares.
phi = np.sort(rng.uniform(0, 2 * np.pi, 15))
cx = np.round(3 + 5 * np.cos(phi) + rng.normal(0, 0.1, 15), 6)
cy = np.round(-2 + 5 * np.sin(phi) + rng.normal(0, 0.1, 15), 6)
A = np.column_stack([2 * cx, 2 * cy, np.ones(15)])
ca, cb, c0 = np.linalg.lstsq(A, cx ** 2 + cy ** 2, rcond=None)[0]
put("cx", cx)
put("cy", cy)
put("circle", [np.sqrt(c0 + ca * ca + cb * cb), ca, cb])

# Intervals at these x for the levels 0.95 and 0.90: x0, level, value, prediction, confidence.
x0s = [0.0, x.mean(), 4.2, 12.0]


def intervals(key, design, obs, transform=lambda v: v, slope=lambda v: 1.0):
    X = np.column_stack([f(x) for f in design])
    beta = np.linalg.lstsq(X, obs, rcond=None)[0]
    df = n - X.shape[1]
    s = np.sqrt(np.sum((X @ beta - obs) ** 2) / df)
    inv = np.linalg.inv(X.T @ X)
    rows = []
    for level in (0.95, 0.90):
        t = stats.t.ppf(1 - (1 - level) / 2, df)
        for x0 in x0s:
            f0 = np.array([f(np.array(x0)) for f in design], dtype=float)
            h = f0 @ inv @ f0
            fit = transform(f0 @ beta)
            k = slope(fit)
            rows += [x0, level, fit, k * t * s * np.sqrt(1 + h), k * t * s * np.sqrt(h)]
    put(key, rows)


one = lambda v: np.ones_like(v, dtype=float)
intervals("predict_linear", [one, lambda v: v], y)
intervals("predict_quadratic", [one, lambda v: v, lambda v: v ** 2], y)
intervals("predict_expo", [one, lambda v: v], np.log(y), np.exp, lambda fit: fit)

# Splines through unevenly spaced points.
sx = np.array([0.0, 0.7, 1.5, 2.0, 3.4, 4.1, 5.0, 6.6])
sy = np.array([1.0, 2.1, 1.7, 0.4, -0.8, 0.3, 2.2, 1.9])
ev = np.array([-0.5, 0.0, 0.35, 1.1, 2.0, 2.9, 4.5, 6.0, 6.6, 7.2])
put("spl_x", sx)
put("spl_y", sy)
put("spl_at", ev)
put("spl_natural", interpolate.CubicSpline(sx, sy, bc_type="natural")(ev))
put("spl_clamped", interpolate.CubicSpline(sx, sy, bc_type=((1, 0.5), (1, -1.0)))(ev))

# Smoothing spline: for a penalty lam the smoothest spline's residual sum of squares S is the
# bound under which Reinsch's spline is the same curve; the smoothing factor gives that bound as
# S = SSE(straight line) * sqrt(factor).
lam = 0.05
smooth = interpolate.make_smoothing_spline(sx, sy, lam=lam)
S = np.sum((smooth(sx) - sy) ** 2)
k1, k0 = np.polyfit(sx, sy, 1)
sse_line = np.sum((sy - k0 - k1 * sx) ** 2)
inside = ev[(ev >= sx[0]) & (ev <= sx[-1])]
put("smooth_factor", (S / sse_line) ** 2)
put("smooth_at", inside)
put("smooth_values", smooth(inside))
put("smooth_fitqual", 1 - S / np.sum((sy - sy.mean()) ** 2))

# Heavy ties in both: five classes of x against rounded counts on a large offset.
rk = np.random.default_rng(20261225)
xk = np.repeat([5.0, 6.0, 7.0, 8.0, 9.0], 9)
yk = 1e6 + np.round(rk.normal(30 + 2 * (xk - 5), 12, xk.size) / 5) * 5
put("xk", xk)
put("yk", yk)
put("kendall_k", stats.kendalltau(xk, yk, method="asymptotic")[:2])

print("\n".join(out))
