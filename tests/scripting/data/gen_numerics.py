#!/usr/bin/python3
"""Reference values for the global script functions of linear algebra, distances, VIFs, Fourier
transforms, kernel convolution and table interpolation.

Run by hand once from this folder: /usr/bin/python3 gen_numerics.py
Writes numerics.txt: one array per line, "name cols rows v..." with the values column by column
(the scripts' A[c][r] order); a vector is one column.
"""
import numpy as np
import scipy.linalg
import scipy.ndimage
import scipy.spatial.distance as dist
from statsmodels.stats.outliers_influence import variance_inflation_factor

rng = np.random.default_rng(85)
out = []


def put(name, a):
    a = np.asarray(a, dtype=float)
    if a.ndim == 1:
        a = a[None, :]  # one column
    else:
        a = a.T  # rows of the lines are columns of the scripts
    cols, rows = a.shape
    out.append("%s %d %d %s" % (name, cols, rows, " ".join(repr(float(v)) for v in a.ravel())))


# matrices as mathematics has them (row, column); put() turns them into A[c][r]
A = rng.uniform(-2, 2, (4, 4))
B = rng.uniform(-2, 2, (4, 3))
put("A", A)
put("B", B)
put("det", [np.linalg.det(A)])
put("inv", np.linalg.inv(A))
put("AB", A @ B)
P, L, U = scipy.linalg.lu(A)
put("L", L)
put("U", U)
S = A + A.T
put("S", S)
w, v = np.linalg.eigh(S)
order = np.argsort(-w)  # descending, as SortEV gives them
put("eigval", w[order])
# EigenVectors[m][k]: component m of vector k, that is the matrix v itself in [c][r] = v[k][m]
put("eigvec", v[:, order].T)

# distances between objects (rows) 1 and 3 over features (columns) 0..3
X = rng.uniform(0, 5, (5, 4))
put("X", X)
put("manhattan", [dist.cityblock(X[1], X[3])])
put("euclid", [dist.euclidean(X[1], X[3])])
put("euclidsqr", [dist.sqeuclidean(X[1], X[3])])

# VIFs of columns 0, 1, 3 among themselves, with an intercept
V = rng.normal(0, 1, (12, 4))
V[:, 3] = V[:, 0] + 0.5 * V[:, 1] + rng.normal(0, 0.3, 12)
put("V", V)
sub = np.column_stack([np.ones(12), V[:, [0, 1, 3]]])
put("vif", [variance_inflation_factor(sub, i) for i in (1, 2, 3)])

# Fourier: forward X_k = sum x_n e^{+2 pi i kn/N} after the window, inverse the backward
# transform divided by N without a window; the windows of the library at i = 1..N
N = 16
re = rng.normal(0, 1, N)
im = rng.normal(0, 1, N)
put("re", re)
put("im", im)
i = np.arange(1, N + 1)
c = 2 * np.pi * (i - N / 2) / N


def tukey(alpha):
    edge = alpha * N / 2
    w = np.ones(N)
    lo = i < edge
    hi = i > N - edge
    w[lo] = 0.5 * (1 - np.cos(2 * np.pi * i[lo] / (alpha * N)))
    w[hi] = 0.5 * (1 - np.cos(2 * np.pi * (N - i[hi]) / (alpha * N)))
    return w


tri = np.empty(N)
tri[: N // 2] = 2.0 * i[: N // 2] / N
tri[N // 2:] = tri[: N // 2][::-1]
windows = [
    np.ones(N),
    tri,
    np.cos(c / 2) ** 2,
    np.exp(-0.5 * (6 * (i - N / 2) / N) ** 2),
    0.543478261 + 0.456521739 * np.cos(c),
    0.42659 + 0.49656 * np.cos(c) + 0.076848 * np.cos(2 * c),
    0.35875 + 0.48829 * np.cos(c) + 0.14128 * np.cos(2 * c) + 0.01168 * np.cos(3 * c),
    0.3635819 + 0.4891775 * np.cos(c) + 0.1365995 * np.cos(2 * c) + 0.0106411 * np.cos(3 * c),
    tukey(0.5),
]
for k, w in enumerate(windows):
    spec = N * np.fft.ifft((re + 1j * im) * w)
    put("fft%d_re" % k, spec.real)
    put("fft%d_im" % k, spec.imag)
spec = N * np.fft.ifft((re + 1j * im) * tukey(0.3))
put("tukey_re", spec.real)
put("tukey_im", spec.imag)
back = np.fft.fft(re + 1j * im) / N
put("inv_re", back.real)
put("inv_im", back.imag)

# kernel convolution: the kernel correlated with the data (not flipped), edges repeated
K = rng.uniform(-1, 1, (3, 3))
D = rng.uniform(0, 10, (5, 6))
put("K", K.T)  # K and D are given as [c][r] directly
put("D", D.T)
put("conv", scipy.ndimage.convolve(D, K[::-1, ::-1], mode="nearest").T)

# table interpolation, extrapolated beyond the outer pivots by their segments
x = np.array([1.0, 2.0, 4.0, 7.0])
y = np.array([3.0, 1.0, 5.0, 6.0])
args = np.array([0.0, 1.5, 3.0, 7.0, 9.0])
vals = np.interp(args, x, y)
lo, hi = args < x[0], args > x[-1]
vals[lo] = y[0] + (args[lo] - x[0]) * (y[1] - y[0]) / (x[1] - x[0])
vals[hi] = y[-1] + (args[hi] - x[-1]) * (y[-1] - y[-2]) / (x[-1] - x[-2])
put("xytable", np.column_stack([x, y]))
put("interp_args", args)
put("interp", vals)

with open("numerics.txt", "w") as f:
    f.write("\n".join(out) + "\n")
