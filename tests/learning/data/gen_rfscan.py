# The step lists of the random forest's scans, transcribed from their rule, and Python's mean and
# standard deviation (n - 1) of a fixed list of run values. Writes rfscan_ref.txt.
import math

import statistics

r, rsteps = 0.04, []
while r <= 0.7:
    r += 0.02
    rsteps.append(r)

t, trees = 1, []
while t < 200:
    trees.append(t)
    t = t + 1 if t <= 9 else t + int(math.floor(math.log(t) + 0.5))

runs = [0.2113, 0.1987, 0.2256, 0.2049, 0.2171]
with open("rfscan_ref.txt", "w") as f:
    f.write("rsteps " + " ".join(repr(v) for v in rsteps) + "\n")
    f.write("treesteps " + " ".join(str(v) for v in trees) + "\n")
    f.write("runs " + " ".join(repr(v) for v in runs) + "\n")
    f.write("summary %r %r\n" % (statistics.fmean(runs), statistics.stdev(runs)))
