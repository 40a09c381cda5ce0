# Sort orders of distinct keys by numpy.argsort: a column of 40 distinct values and the rows
# 5..30 of it sorted ascending and descending. Run by hand from this folder:
#   python3 gen_sortkeys.py > sortkeys.txt
import numpy as np

rng = np.random.default_rng(56)
keys = rng.permutation(1000)[:40] / 7.0 - 50
print("KEYS\t" + "\t".join(repr(float(k)) for k in keys))
block = keys[4:30]
print("ASC\t" + "\t".join(str(5 + i) for i in np.argsort(block, kind="stable")))
print("DESC\t" + "\t".join(str(5 + i) for i in np.argsort(-block, kind="stable")))
