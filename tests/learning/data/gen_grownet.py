# Reference run of the growing-network selection on the sample wine.asc by the independent path
# of gen_rbfnet.py (scipy centroid linkage, numpy lstsq): target Proline, 5 hidden neurons,
# R = 0.5, S = 0.5; per step the chosen column (1-based), sigma and r2.
# Run by hand in this folder: /usr/bin/python3 gen_grownet.py > grownet_ref.txt
import numpy as np

from gen_rbfnet import fit, out, read_wine

wine = read_wine()
target = 13
y = wine[:, [target - 1]]
chosen, steps = [], []
ncols = wine.shape[1]
for k in range(1, min(32, ncols - 1) + 1):
    best = (0, 0.0, 0.0)
    for c in range(1, ncols + 1):
        if c == target or c in chosen:
            continue
        est = fit(wine[:, [i - 1 for i in chosen + [c]]], y, 5, 1, 0.5, 0.5)['outputs'][:, 0]
        r2 = np.corrcoef(y[:, 0], est)[0, 1] ** 2
        if r2 > best[2]:
            best = (c, np.std(est - y[:, 0], ddof=1), r2)
    chosen.append(best[0])
    steps += list(best)
out('wine_grow_steps', steps)
