#!/usr/bin/python3
"""Reference numbers for the Fourier tests: numpy.fft and scipy.signal.windows.

Run by hand once: /usr/bin/python3 gen_fastfourier.py > fastfourier.txt
The forward transform uses the positive exponent, so it equals numpy.fft.ifft(x) * N.
Our windows are evaluated at positions 1..N with the centre at N/2, which is scipy's periodic
window (sym=False) shifted by one sample: ours[i] = scipy[i mod N].
Each block is a header "name count" followed by count lines of numbers.
"""
import numpy as np
from scipy.signal import windows

rng = np.random.default_rng(20261215)
out = []


def block(name, rows):
    out.append(f"{name} {len(rows)}")
    for r in rows:
        out.append(" ".join(f"{v:.17g}" for v in np.atleast_1d(r)))


for n in (1, 2, 8, 1024):
    x = rng.standard_normal(n) + 1j * rng.standard_normal(n)
    big = np.fft.ifft(x) * n
    block(f"input{n}", np.column_stack([x.real, x.imag]))
    block(f"forward{n}", np.column_stack([big.real, big.imag]))

# Spectrum readers of the 1024-point transform above, written from numpy's X directly.
n = 1024
X = big
k = np.arange(1, n // 2 + 1)
power = np.concatenate([[abs(X[0]) ** 2], abs(X[k]) ** 2 + abs(X[n - k]) ** 2]) / n
magni = np.concatenate([[abs(X[0])], abs(X[k] + np.conj(X[n - k]))]) / n
phase = np.concatenate([[0.0], np.angle(X[k])])
block("power1024", power)
block("magnitude1024", magni)
block("phase1024", phase)

m = 64
shift = lambda w: np.roll(w, -1)
block("cos2_64", shift(windows.hann(m, sym=False)))
block("gauss_64", shift(windows.gaussian(m, std=m / 6, sym=False)))
block("hamming_64", shift(windows.general_hamming(m, 0.543478261, sym=False)))
block("blackman_64", shift(windows.general_cosine(m, [0.42659, 0.49656, 0.076848], sym=False)))
block("blkmharris_64", shift(windows.blackmanharris(m, sym=False)))
block("blkmnuttall_64", shift(windows.nuttall(m, sym=False)))
block("tukey50_64", shift(windows.tukey(m, 0.5, sym=False)))
block("tukey100_64", shift(windows.tukey(m, 1.0, sym=False)))

print("\n".join(out))
