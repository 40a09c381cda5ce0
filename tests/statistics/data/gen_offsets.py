"""Data with a large common offset and small differences, built as the accuracy benchmarks of
statistical software build them, with exact results (offsets.json).

anova: groups of values prefix + digit: a group's first value has its centre digit, the others
alternate one below and one above it. The exact sums of squares are those of the decimal values;
refDigits are the digits a corrected two-pass computation on the doubles keeps.
corr: series of decimal texts; r is Pearson's r of the pairs (x[i], x[i + shift]) of the doubles,
in exact rational arithmetic.
"""
import json
from fractions import Fraction
from math import log10

import numpy as np

CENTRES = [4, 3, 5, 3, 5, 3, 5, 3, 5]


def group_texts(prefix, centre, n):
    digits = [centre] + [centre - 1 if i % 2 == 0 else centre + 1 for i in range(n - 1)]
    return [prefix + str(d) for d in digits]


def exact_anova(groups):
    fr = [[Fraction(t) for t in g] for g in groups]
    allv = [v for g in fr for v in g]
    grand = sum(allv) / len(allv)
    means = [sum(g) / len(g) for g in fr]
    ssb = sum(len(g) * (m - grand) ** 2 for g, m in zip(fr, means))
    ssw = sum((v - m) ** 2 for g, m in zip(fr, means) for v in g)
    dfb, dfw = len(groups) - 1, len(allv) - len(groups)
    return {"ssb": float(ssb), "ssw": float(ssw), "msw": float(ssw / dfw),
            "F": float((ssb / dfb) / (ssw / dfw))}


def corrected_mean(x):
    c = x.sum() / len(x)
    return c + (x - c).sum() / len(x)


def two_pass_anova(groups):
    gs = [np.array([float(t) for t in g]) for g in groups]
    allv = np.concatenate(gs)
    grand = corrected_mean(allv)
    means = [corrected_mean(g) for g in gs]
    ssb = sum(len(g) * (m - grand) ** 2 for g, m in zip(gs, means))
    ssw = 0.0
    for g, m in zip(gs, means):
        d = g - m
        ssw += (d * d).sum() - d.sum() ** 2 / len(g)
    dfb, dfw = len(gs) - 1, len(allv) - len(gs)
    return {"ssb": ssb, "ssw": ssw, "msw": ssw / dfw, "F": (ssb / dfb) / (ssw / dfw)}


def digits(value, exact):
    if value == exact:
        return 15.0
    return min(15.0, -log10(abs(value - exact) / abs(exact)))


def anova_case(name, prefix, n):
    groups = [group_texts(prefix, c, n) for c in CENTRES]
    exact = exact_anova(groups)
    ref = two_pass_anova(groups)
    return {"name": name, "prefix": prefix, "perGroup": n, "centres": CENTRES, **exact,
            "refDigits": {k: digits(ref[k], exact[k]) for k in exact}}


def exact_r(texts, shift):
    x = [Fraction(float(t)) for t in texts]
    a, b = x[:len(x) - shift], x[shift:]
    n = len(a)
    ma, mb = sum(a) / n, sum(b) / n
    sab = sum((p - ma) * (q - mb) for p, q in zip(a, b))
    saa = sum((p - ma) ** 2 for p in a)
    sbb = sum((q - mb) ** 2 for q in b)
    return float(sab / Fraction(np.sqrt(float(saa * sbb))))


def corr_case(name, texts, shift):
    return {"name": name, "values": texts, "shift": shift, "r": exact_r(texts, shift)}


def main():
    anova = [anova_case("Offset1e12", "1000000000000.", 2001),
             anova_case("Offset1e6", "1000000.", 2001),
             anova_case("SmallSteps", "107.8700", 201)]
    alternating = ["1000000000001" if i % 2 == 0 else "1000000000002" for i in range(200)]
    narrow = ["%.4f" % (2.0013 + 0.0001 * ((i * i + 3 * i) % 15)) for i in range(300)]
    corr = [corr_case("AlternatingNear1e12", alternating, 1),
            corr_case("NarrowNear2", narrow, 1),
            corr_case("NarrowNear2Shift7", narrow, 7)]
    with open("offsets.json", "w") as f:
        json.dump({"anova": anova, "corr": corr}, f, indent=1)


main()
