# The reference of BM_ForwardSelection: numpy lstsq over the same sub-models (forward selection
# by RMS over 50 candidates on 10^4 rows), single-threaded (OMP/OpenBLAS threads 1).
import os
os.environ.setdefault('OPENBLAS_NUM_THREADS', '1')
os.environ.setdefault('OMP_NUM_THREADS', '1')
import time
import numpy as np

rng = np.random.default_rng(5)
n, p = 10_000, 50
X = rng.random((n, p)) - 0.5
y = X @ np.arange(1, p + 1) + rng.random(n) - 0.5
chosen, free = [], list(range(p))
start = time.perf_counter()
while free:
    best, best_rms = None, None
    for c in free:
        A = np.column_stack([X[:, chosen + [c]], np.ones(n)])
        b, *_ = np.linalg.lstsq(A, y, rcond=None)
        e = A @ b - y
        rms = np.sqrt(e @ e / (n - len(chosen) - 2))
        if best_rms is None or rms <= best_rms:
            best, best_rms = c, rms
    chosen.append(best)
    free.remove(best)
print('forward selection, numpy lstsq: %.2f s' % (time.perf_counter() - start))
