#!/usr/bin/python3
# Statistics of resources/samples/wine.asc that DStore must reproduce: mean and variance
# (ddof=1), percentiles at position 1 + (n - 1) p / 100 (numpy's linear rule) and the counts of
# the cultivars. Writes winestats.txt beside this script: one "key value" line each.
import os
import numpy as np

here = os.path.dirname(os.path.abspath(__file__))
asc = os.path.join(here, "..", "..", "..", "resources", "samples", "wine.asc")
rows = []
with open(asc, encoding="latin-1") as f:
    lines = f.read().splitlines()
for line in lines[5:]:
    if line.startswith("<"):
        break
    rows.append([float(x) for x in line.split("\t")[2:]])
data = np.array(rows)
out = []
for col in (1, 13):
    x = data[:, col - 1]
    out.append(f"mean{col} {x.mean():.17g}")
    out.append(f"var{col} {x.var(ddof=1):.17g}")
    for p in (10, 25, 50, 90):
        out.append(f"p{p}_{col} {np.percentile(x, p):.17g}")
cult = data[:, 13].astype(int)
for k in (1, 2, 3):
    out.append(f"count{k} {int((cult == k).sum())}")
with open(os.path.join(here, "winestats.txt"), "w") as f:
    f.write("\n".join(out) + "\n")
