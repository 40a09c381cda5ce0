# Box summaries of a few columns: numpy quartiles (weibull rule), numpy's default percentiles
# for P10/P90. Run by hand: /usr/bin/python3 gen_boxstats.py > boxstats.txt
import numpy as np

rng = np.random.default_rng(45)
columns = [
    [4.0],
    [3.0, 1.0],
    [1.0, 2.0, 3.0],
    list(np.round(rng.normal(10, 3, 17), 3)),
    list(np.round(rng.exponential(2, 40), 3)),
]
for x in columns:
    a = np.array(x)
    q = np.quantile(a, [0.25, 0.5, 0.75], method="weibull")
    p = np.percentile(a, [10, 90])
    print(len(a), " ".join(repr(float(v)) for v in a))
    print(" ".join(repr(float(v)) for v in [a.min(), a.max(), a.mean(), *q, *p]))
