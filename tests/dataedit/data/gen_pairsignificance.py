# Pearson's and Spearman's coefficients with scipy's two-sided p values, each pair over its own
# complete rows, for the table FillAirSample of tablefixtures.h. Run by hand:
#   python3 gen_pairsignificance.py
import numpy as np
from scipy import stats

nan = np.nan
D = np.array([[41, 16, 12, 38, nan, 28, 23, 14, nan, nan, 9, nan, nan, nan],
              [190, 118, 149, 313, nan, nan, 299, 99, 19, 194, nan, 256, 290, 274],
              [57, 62, 64, 60, 66, 66, 65, 69, 71, 79, 74, 79, 76, 78],
              [5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7, 8, 8]], dtype=float)
for i in range(4):
    for j in range(i):
        ok = ~np.isnan(D[i]) & ~np.isnan(D[j])
        r, p = stats.pearsonr(D[i][ok], D[j][ok])
        rs, ps = stats.spearmanr(D[i][ok], D[j][ok])
        print("{%d, %d, %d, %.10g, %.6g, %.10g, %.6g}," % (i + 1, j + 1, ok.sum(), r, p, rs, ps))
