"""Reference percentiles and frequency runs of the univariate statistics window on wine.asc (run by
hand with Debian's python3-numpy: /usr/bin/python3 gen_univstats.py > univstats_py.txt).

For columns 1 (Alcohol), 5 (Magnesium, many ties) and 14 (Cultivar): the percentiles 5, 10, ..,
100 (numpy.percentile, method 'linear'), then the distinct values with their counts
(numpy.unique); the values of wine.asc differ by far more than the window's 1e-5 tolerance.
"""
import os

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
ASC = os.path.join(HERE, "..", "..", "..", "resources", "samples", "wine.asc")


def load():
    lines = open(ASC, encoding="cp1252").read().splitlines()[5:]
    rows = [l.split("\t") for l in lines if l.count("\t") > 5]
    return np.array([[float(v) for v in r[2:]] for r in rows])


X = load()
for col in (1, 5, 14):
    v = X[:, col - 1]
    print("column", col)
    print("percentiles", " ".join(repr(float(np.percentile(v, p, method="linear")))
                                  for p in range(5, 101, 5)))
    values, counts = np.unique(v, return_counts=True)
    print("values", " ".join(repr(float(x)) for x in values))
    print("counts", " ".join(str(c) for c in counts))
