#!/usr/bin/python3
# Writes signaltools.txt: reference numbers for the filter engine (scipy.signal.savgol_coeffs,
# numpy.convolve, scipy.signal.medfilt, scipy.signal.lfilter), the spectra of a weighted
# segment (numpy.fft) and the correlation function (Pearson's r of the overlapping pairs, as
# pandas' Series.corr(other.shift(-k)) computes it, written out with numpy).
# Each line: a key, then numbers ("nan" for a missing cell). Run by hand: ./gen_signaltools.py
from decimal import Decimal, ROUND_HALF_UP

import numpy as np
from scipy import signal

rng = np.random.default_rng(59)
out = []


def put(key, values):
    out.append(key + " " + " ".join("nan" if np.isnan(v) else repr(float(v)) for v in values))


# Filters: one series of 60 values.
x = np.sin(np.arange(1, 61) * 0.3) * 5 + rng.normal(0, 1, 60)
put("series", x)
for n in (5, 11, 25):
    put(f"pol{n}", signal.savgol_coeffs(n, 2, use="dot"))
    put(f"d1v{n}", signal.savgol_coeffs(n, 1, deriv=1, use="dot"))
    put(f"d2v{n}", signal.savgol_coeffs(n, 2, deriv=2, use="dot"))
# Moving average L = 11: outputs at positions 6..55 (window inside 1..60).
put("ma11", np.convolve(x, np.ones(11) / 11, mode="valid"))
# Median L = 11 where the window lies inside the range: positions 6..55.
put("md11", signal.medfilt(x, 11)[5:55])
# IIR, L = 5 (q = 3): a only in rows 1..3 (offsets -2..0), b in rows 1..2, over positions 4..50.
a = [0.2, 0.3, 0.5, 0, 0]
b = [0.1, -0.4, 0, 0, 0]
put("iir_a", a)
put("iir_b", b)
put("iir", signal.lfilter([a[2], a[1], a[0]], [1, b[1], b[0]], x[3:50]))

# Spectra of a 64-point segment from row 5 of a noisy sine, weighted as TFastFourier weighs
# (x = j - N/2 for j = 1..N); the component's transform runs with e^{+2 pi i kn/N}, so its
# spectrum is numpy's conjugate.
s = np.sin(np.arange(1, 101) * 2 * np.pi * 6 / 64) * 3 + rng.normal(0, 0.5, 100)
put("fftdata", s)
N = 64
seg = s[4:4 + N]
j = np.arange(1, N + 1)
c = 2 * np.pi * (j - N / 2) / N
windows = {
    "rectangle": np.ones(N),
    "hamming": 0.543478261 + 0.456521739 * np.cos(c),
    "blkmharris": 0.35875 + 0.48829 * np.cos(c) + 0.14128 * np.cos(2 * c) + 0.01168 * np.cos(3 * c),
}
for name, w in windows.items():
    X = np.conj(np.fft.fft(seg * w))
    k = np.arange(0, N // 2 + 1)
    neg = (N - k) % N
    re, im = X.real, X.imag
    mag = np.sqrt((re[k] + re[neg]) ** 2 + (im[k] - im[neg]) ** 2) / N
    mag[0] = abs(X[0]) / N
    power = (abs(X[k]) ** 2 + abs(X[neg]) ** 2) / N
    power[0] = abs(X[0]) ** 2 / N
    cos = (re[k] + re[neg]) / N
    cos[0] = re[0] / N
    sin = (im[k] - im[neg]) / N
    sin[0] = 0
    put(f"{name}_magnitude", mag)
    put(f"{name}_power", power)
    put(f"{name}_phase", np.arctan2(im[k], re[k]))
    put(f"{name}_cosine", cos)
    put(f"{name}_sine", sin)
    put(f"{name}_real", re[k])
    put(f"{name}_imag", im[k])
# One band line k = 6 (rectangle): numpy's irfft of the spectrum with only that line.
R = np.fft.rfft(seg)
mask = np.zeros_like(R)
mask[6] = R[6]
put("band6", np.fft.irfft(mask, N))
# A band from frequency 0 to line 3 passes the mean (line 0) too.
mask = np.zeros_like(R)
mask[0:4] = R[0:4]
put("band0to3", np.fft.irfft(mask, N))


# Correlation function: two columns with empty cells, the stretch rows 3..N-2.
def corr_at(x, y, k, first, last):
    n = len(x)
    pairs = [(x[r - 1], y[r + k - 1]) for r in range(first, last + 1)
             if 1 <= r + k <= n and not np.isnan(x[r - 1]) and not np.isnan(y[r + k - 1])]
    if len(pairs) < 2:
        return 0.0
    p = np.array(pairs)
    if np.all(p[:, 0] == p[0, 0]) or np.all(p[:, 1] == p[0, 1]):
        return 0.0
    return float(np.corrcoef(p[:, 0], p[:, 1])[0, 1])


for n in (40, 41):
    t = np.arange(1, n + 1)
    x = np.sin(t * 0.4) + rng.normal(0, 0.3, n)
    y = np.roll(x, 3) * 2 + rng.normal(0, 0.3, n)
    x[[4, 17]] = np.nan
    y[[9, 30]] = np.nan
    put(f"corr{n}_x", x)
    put(f"corr{n}_y", y)
    h = n // 2
    put(f"corr{n}_r", [corr_at(x, y, k, 3, n - 2) for k in range(-h, h + 1)])

with open("signaltools.txt", "w") as f:
    f.write("\n".join(out) + "\n")

# The report's spectral table of an 8-point segment (rectangle), as the window writes it.
seg = np.array([1, -2, 3, 0.5, 2, -1, 0, 4.0])
N = 8
X = np.conj(np.fft.fft(seg))
lines = ["        Freq     RealSpec     ImagSpec     CosCoeff     SinCoeff       Power     "
         "Magnitude     Phase"]


def f(v, w, d):
    # The program rounds halves away from zero on 18 significant digits; a zero has no sign.
    q = Decimal("%.17e" % v).quantize(Decimal(1).scaleb(-d), rounding=ROUND_HALF_UP)
    if q == 0:
        q = abs(q)
    return ("%s" % q).rjust(w)


for k in range(N + 1):
    inside = k <= N // 2
    re = X[k].real if k < N else 0.0
    im = X[k].imag if k < N else 0.0
    if inside:
        neg = (N - k) % N
        cos = X[0].real / N if k == 0 else (X[k].real + X[neg].real) / N
        sin = 0.0 if k == 0 else (X[k].imag - X[neg].imag) / N
        power = abs(X[0]) ** 2 / N if k == 0 else (abs(X[k]) ** 2 + abs(X[neg]) ** 2) / N
        mag = abs(X[0]) / N if k == 0 else np.hypot(X[k].real + X[neg].real,
                                                     X[k].imag - X[neg].imag) / N
        phase = np.arctan2(X[k].imag, X[k].real)
    else:
        cos = sin = power = mag = phase = 0.0
    lines.append(" ".join([f(k, 4, 0), f(k / N if inside else 0, 8, 2), f(re, 12, 4),
                           f(im, 12, 4), f(cos, 12, 4), f(sin, 12, 4), f(power, 12, 4),
                           f(mag, 12, 4), f(phase, 10, 4)]))
lines.append("")
with open("spectrumtable8.txt", "w") as out8:
    out8.write("\n".join(lines) + "\n")
