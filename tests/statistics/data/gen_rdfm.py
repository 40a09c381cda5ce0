#!/usr/bin/env python3
"""Writes the golden random forest model files: a hand-made forest of two trees on a small
two-class training set, as text (rdfm_golden.rdfm) and binary (rdfm_golden_bin.rdfm) variants.
Run by hand from this folder; the test reads the committed files."""
import struct

X = [[0.25, 1.5], [0.75, 2.5], [0.125, 3.0], [0.875, 1.0], [0.5, 2.0]]
Y = [0.0, 1.0, 1.0, 1.0, 0.0]
NAMES = ["alpha", "beta"]
# Tree: its length, then nodes; inner (var, threshold, right child from the tree's start), leaf (-1, value).
TREES = [[8, 0, 0.5, 6, -1, 0, -1, 1],
         [13, 1, 2.25, 11, 0, 0.125, 9, -1, 1, -1, 0, -1, 1]]
VARIMP = [1.0, 1.0 / 3.0]


def real(v):
    if abs(v) < 1e-99:
        v = 0.0
    text = "%.9E" % v
    return text if text.startswith("-") else " " + text


def mean_var(values):
    n = len(values)
    mean = sum(values) / n
    if n < 3:
        return mean, 1.0
    return mean, sum((v - mean) ** 2 for v in values) / (n - 1)


def header(first):
    lines = [first, "#version 1", "#datetime 2024-03-05 14:07:09", "#author Ann Example",
             "#caption two trees", "#scripttype rdf", "#comment hand made", "#ntree 2",
             "#rpar " + real(0.5), "#clthresh " + real(0.4), "#invars 2"]
    for j, name in enumerate(NAMES):
        col = [row[j] for row in X]
        mean, var = mean_var(col)
        lines.append("|".join([name] + [real(v) for v in (min(col), max(col), mean, var)]))
    mean, var = mean_var(Y)
    lines.append("#outvar " + "|".join(["class"] + [real(v) for v in (min(Y), max(Y), mean, var)]
                                       + ["TRUE"]))
    lines.append("#varimp 2")
    lines += [real(v) for v in VARIMP]
    return "".join(line + "\r\n" for line in lines)


def forest_array():
    buf = [v for tree in TREES for v in tree]
    return [8, 2, 2, len(TREES), len(buf)] + buf


ra = forest_array()
with open("rdfm_golden.rdfm", "wb") as f:
    text = header("#TXT") + "#rdf 1 %d\r\n" % len(ra) + "".join(real(v) + "\r\n" for v in ra)
    f.write(text.encode("cp1252"))
with open("rdfm_golden_bin.rdfm", "wb") as f:
    head = header("#BINARY").encode("latin-1")
    head += b"\0" * (-len(head) % 4096)
    values = [float(len(ra))] + [float(v) for v in ra]
    values += [0.0] * (-len(values) % 512)
    f.write(head + struct.pack("<%dd" % len(values), *values))
