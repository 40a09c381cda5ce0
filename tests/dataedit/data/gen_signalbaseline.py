#!/usr/bin/python3
# Writes signalbaseline.txt: reference numbers for the baseline estimation (numpy.polyfit on the
# pivots' moving averages, centred on the pivots' mean; the iterative polynomial clipping;
# asymmetric least squares with scipy.sparse), the running integrals (numpy.cumsum, baseline
# subtracted, empty cells skipped), the sliding Grubbs spikes (scipy.stats.t for the critical
# value) and interpolation (numpy.polyfit through the reference points).
# Each line: a key, then numbers ("nan" for an empty cell). Run by hand: ./gen_signalbaseline.py
import numpy as np
from scipy import sparse, stats
from scipy.sparse.linalg import spsolve

rng = np.random.default_rng(60)
out = []


def put(key, values):
    out.append(key + " " + " ".join("nan" if np.isnan(v) else repr(float(v)) for v in values))


def movavg(x, k, n, lo, hi):
    idx = np.clip(np.arange(k - n, k + n + 1), lo, hi)
    return x[idx].sum() / (2 * n + 1)


def centred_fit(xs, ys, order):
    shift = xs.mean()
    return np.polyfit(xs - shift, ys, order), shift


# A spectrum of 200 points: a curved baseline, two peaks and noise.
L = 200
i = np.arange(L)
base = 2 + 0.01 * i + 3e-5 * (i - 80) ** 2
peaks = 4 * np.exp(-((i - 60) / 5) ** 2) + 2.5 * np.exp(-((i - 140) / 8) ** 2)
spec = base + peaks + rng.normal(0, 0.02, L)
put("spectrum", spec)

# Polynomial through pivots, range 10..189 (from 0), NbHood 3, order 3.
first, last, nb, order = 10, 189, 3, 3
piv = np.array([10, 30, 45, 90, 110, 170, 189])
put("poly_pivots", piv)
h = np.array([movavg(spec, p, nb, first, last) for p in piv])
c, sh = centred_fit(piv.astype(float), h, order)
bl = np.zeros(L)
bl[first:last + 1] = np.polyval(c, i[first:last + 1] - sh)
put("poly_baseline", bl)

# Lieber: range 5..194, order 2, 6 iterations; x = 1..L' centred on its mean.
first, last, order, niter = 5, 194, 2, 6
v = spec[first:last + 1].copy()
k = np.arange(1, len(v) + 1, dtype=float)
for _ in range(niter):
    c, sh = centred_fit(k, v, order)
    v = np.minimum(v, np.polyval(c, k - sh))
c, sh = centred_fit(k, v, order)
bl = np.zeros(L)
bl[first:last + 1] = np.polyval(c, k - sh)
put("lieber_baseline", bl)


# Eilers: whole spectrum (fewer than 600 points: one block), p 0.01, lambda 1000, 8 passes.
def als(y, lam, p, niter, upper):
    n = len(y)
    D = sparse.diags([1, -2, 1], [0, 1, 2], shape=(n - 2, n))
    P = lam * (D.T @ D)
    w = np.ones(n)
    z = np.zeros(n)
    for _ in range(niter):
        z = spsolve((P + sparse.diags(w)).tocsc(), w * y)
        w = np.where(y > z, 1 - p, p) if upper else np.where(y >= z, p, 1 - p)
    return z


put("eilers_baseline", als(spec, 1000.0, 0.01, 8, False))
put("eilers_negpeaks", als(-spec, 1000.0, 0.01, 8, True))

# Integration: a column of 30 rows with empty cells, rows 4..25, baseline through (4, 1) and
# (25, 2).
col = np.sin(np.arange(1, 31) * 0.4) * 3 + 2
col[[7, 15, 16]] = np.nan
put("int_column", col)
rows = np.arange(1, 31)
line = 1 + (rows - 4) * (2 - 1) / (25 - 4)
inside = (rows >= 4) & (rows <= 25)
for key, b in (("int_none", 0 * line), ("int_line", line)):
    d = np.where(inside & ~np.isnan(col), col - b, 0.0)
    run = np.cumsum(d)
    put(key, np.where(inside, run, 0.0))

# Spikes: 4 columns of 300 noisy values with injected spikes, width 7, alpha 0.01.
n, alpha = 7, 0.01
t = stats.t.ppf(1 - alpha / (2 * n), n - 2)
crit = (n - 1) / np.sqrt(n) * np.sqrt(t * t / (n - 2 + t * t))
put("spike_crit", [crit])
for c in range(4):
    x = np.sin(np.arange(300) * 0.05 * (c + 1)) + rng.normal(0, 0.1, 300)
    at = rng.choice(np.arange(10, 290), 5, replace=False)
    x[at] += rng.choice([-1, 1], 5) * rng.uniform(1.5, 3, 5)
    put(f"spike_x{c}", x)
    for rel in (0, 1):
        win = np.lib.stride_tricks.sliding_window_view(x, n)
        m = win.mean(axis=1)
        s = win.std(axis=1, ddof=1)
        centre = win[:, n // 2]
        if rel:
            m = (n * m - centre) / (n - 1)
        hit = np.nonzero((s > 0) & (np.abs(centre - m) / np.where(s > 0, s, 1) > crit))[0]
        put(f"spike_at{c}_{rel}", hit + n // 2)

# Interpolation: a parabola through three points read at several x.
px = np.array([1.0, 4.0, 6.5])
py = np.array([2.0, -1.0, 3.5])
xs = np.array([-2.0, 0.0, 2.5, 5.0, 9.0])
put("quad_points", np.concatenate([px, py]))
put("quad_x", xs)
put("quad_y", np.polyval(np.polyfit(px, py, 2), xs))
put("lin_y", np.polyval(np.polyfit(px[:2], py[:2], 1), xs))

with open("signalbaseline.txt", "w") as f:
    f.write("\n".join(out) + "\n")
