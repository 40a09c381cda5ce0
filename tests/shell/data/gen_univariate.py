# Writes univariate.txt: reference statistics of x_i = ((37 i) mod 101) / 4, i = 1..n.
# Columns: n sum mean var popsd skew kurt q1 q2 q3 halfwidth95 pskew pkurt (p -1: not available).
import numpy as np
from scipy import stats

def values(n):
    return np.array([((37 * i) % 101) / 4.0 for i in range(1, n + 1)])

with open("univariate.txt", "w") as out:
    for n in [1, 2, 7, 8, 19, 20, 25, 10000]:
        x = values(n)
        var = x.var(ddof=1) if n > 1 else 0.0
        skew = stats.skew(x, bias=False) if n > 2 else 0.0
        kurt = stats.kurtosis(x, bias=False) if n > 3 else 0.0
        q = np.percentile(x, [25, 50, 75], method="weibull")
        h = stats.t.ppf(1 - 0.05 / 2, n - 1) * np.sqrt(var / n) if n > 1 else 0.0
        ps = stats.skewtest(x).pvalue if n >= 8 else -1
        pk = stats.kurtosistest(x).pvalue if n >= 20 else -1
        row = [n, x.sum(), x.mean(), var, x.std(), skew, kurt, *q, h, ps, pk]
        out.write(" ".join(repr(float(v)) for v in row) + "\n")
